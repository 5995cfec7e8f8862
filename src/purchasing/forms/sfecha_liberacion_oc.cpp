/*
 * Lets the user set the release date of a purchase order. The date field opens when an order is
 * shown, and MuestraLiberacion fills it with the stored date or, for an order not yet released,
 * with today's. Edits by the user set cambiado_, which makes AntesDeDejar offer to save before the
 * order is left. Graba does the saving and turns each result of the write into a message and a
 * window state.
 */
#include "purchasing/forms/sfecha_liberacion_oc.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>

#include "core/cuerpo_detalle.h"
#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::compras {

using controles::sButton;
using controles::sLabel;
using controles::sText;
namespace tsg = seguimiento::textos;

SFechaLiberacionOC::SFechaLiberacionOC(QWidget* padre)
    : MarcoSeguimientoOC(Ventana::Liberacion, QStringLiteral("Fecha de Liberación de la ORDEN DE COMPRA"),
                         QStringLiteral("SFechaLiberacionOC"), padre)
{
    auto* caption = new sLabel(this);
    caption->setCaption(QStringLiteral("FECHA DE LIBERACION"));
    txtFechaLiberacion = new sText(this, QStringLiteral("txtFechaLiberacion"), sText::Fecha);
    txtFechaLiberacion->setAlineacion(1);
    txtFechaLiberacion->setHelp(QStringLiteral("Fecha de liberación de la Orden de Compra"));
    txtFechaLiberacion->setMaximumWidth(110);
    txtFechaLiberacion->setEnabled(false);
    lblLiberada = new sLabel(this, QStringLiteral("lblLiberada"));
    lblLiberada->setCaption(QStringLiteral("**LIBERADA**"));
    QFont negrita = lblLiberada->font();
    negrita.setBold(true);
    lblLiberada->setFont(negrita);
    lblLiberada->setVisible(false);
    ZonaPropia()->addWidget(caption);
    ZonaPropia()->addWidget(txtFechaLiberacion);
    ZonaPropia()->addWidget(lblLiberada);
    ZonaPropia()->addStretch();
    // Despite its name this is the save button: it reads "Grabar" and runs Graba.
    btnCANCELAR = new sButton(QStringLiteral("Grabar"), this, QStringLiteral("btnCANCELAR"));
    btnCANCELAR->setEnabled(false);
    PonAccion(btnCANCELAR);

    // Changes made while an order is loading are not the user's and must not lead to the question
    // about saving.
    connect(txtFechaLiberacion, &sText::Cambio, this, [this] {
        if (!Cargando()) cambiado_ = true;
    });
    connect(txtFechaLiberacion, &sText::LostFocus, this, [this] { SaleFechaLiberacion(); });
    connect(btnCANCELAR, &QPushButton::clicked, this, [this] { Graba(); });
    // Only opens the field. Closing it again is left to LimpiaPropios and AlCancelada.
    connect(this, &MarcoSeguimientoOC::OrdenMostrada, this, [this](bool hay) {
        if (hay) txtFechaLiberacion->setEnabled(true);
    });
}

void SFechaLiberacionOC::MuestraLiberacion()
{
    // A failed read was reported; the window goes on with what it shows.
    const auto e = seguimiento::LeeLiberacion(gConexion, Folio());
    // The read result is tested before its content, so after a failed read the order is shown as
    // not released.
    const bool liberada = e && e->liberada;
    // Setting the text can raise Cambio, which would set cambiado_. Restoring the earlier value
    // keeps a proposed date from counting as an edit, so leaving an untouched order asks nothing.
    const bool antes = cambiado_;
    txtFechaLiberacion->setText(liberada ? e->fecha : QDate::currentDate());
    cambiado_ = antes;
    lblLiberada->setVisible(liberada);
    PonFoco(btnOTRO);
}

// Compares the date with the order's own date and warns rather than forbids: yes keeps the date,
// no returns to the field. With an order of 10 March and a release typed as 8 March, the question
// appears. Graba does not ask it.
bool SFechaLiberacionOC::SaleFechaLiberacion()
{
    const QDate fecha = txtFechaLiberacion->Text().toDate();
    const QDate orden = Documento->Campo(QStringLiteral("ORDC_FechaELAB"))->ValorActual.toDate();
    if (!seguimiento::LiberacionAnteriorAOrden(fecha, orden)) return true;
    if (Pregunta(tsg::kLiberacionMenor, tsg::kTituloFechaCorrecta, Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si)
        return true;
    PonFoco(txtFechaLiberacion);
    return false;
}

bool SFechaLiberacionOC::Graba()
{
    // What is saved is read first: the click left the focus on "Grabar", and disabling it hands
    // the focus on to the next control, the folio field, whose entry empties the window.
    const int32_t folio = Folio();
    const QDate fecha = txtFechaLiberacion->Text().toDate();
    QWidget* foco = QApplication::focusWidget();
    // Giving the focus to the window itself first means that disabling the buttons below has no
    // focused button to move on from.
    if (foco && (foco == btnOTRO || foco == btnCANCELAR)) setFocus();
    if (btnOTRO) btnOTRO->setEnabled(false);
    btnCANCELAR->setEnabled(false);
    // The session's connection is dereferenced without a test, so it must exist before a save is
    // started.
    sql::Conexion& con = *gConexion;
    switch (seguimiento::GrabaLiberacion(con, folio, fecha, QDateTime::currentDateTime())) {
    case seguimiento::FinLiberacion::Grabada:
        // The window empties itself: the status line keeps what was stored.
        Aviso(QStringLiteral("Orden de compra %1 liberada el %2: fecha grabada.")
                  .arg(folio)
                  .arg(fecha.toString(QStringLiteral("dd/MM/yyyy"))));
        // The folio and date used in the message are local copies, so emptying the window does not
        // affect them.
        LimpiaPantalla();
        PonFoco(txtOrdenCompra);
        return true;
    // Here and after Falla the order and date stay on screen while both buttons remain disabled;
    // SinFecha enables them again, as a corrected date can be tried at once.
    case seguimiento::FinLiberacion::Cancelada:
        AvisaDocumentoModificado(windowTitle());
        return false;
    case seguimiento::FinLiberacion::Falla:
        Mensaje(tsg::kErrorLiberacion, Icono::Informacion, windowTitle());
        return false;
    case seguimiento::FinLiberacion::SinFecha:
        // Nothing was written: the date is asked for again.
        Mensaje(tsg::kFechaLiberacionInvalida, Icono::Informacion, windowTitle());
        if (btnOTRO) btnOTRO->setEnabled(true);
        btnCANCELAR->setEnabled(true);
        PonFoco(txtFechaLiberacion);
        return false;
    }
    // Not reached by the four results handled above; it gives the function a return value on the
    // remaining path.
    return false;
}

// Blocks editing and saving but leaves the date text in place, unlike LimpiaPropios, which also
// empties it.
void SFechaLiberacionOC::AlCancelada()
{
    lblLiberada->setVisible(false);
    btnCANCELAR->setEnabled(false);
    txtFechaLiberacion->setEnabled(false);
}

void SFechaLiberacionOC::LimpiaPropios()
{
    txtFechaLiberacion->setText(QString());
    txtFechaLiberacion->setEnabled(false);
    lblLiberada->setVisible(false);
}

// Ignores its argument, so the question about unsaved changes is asked on closing the window as
// well as on changing order.
bool SFechaLiberacionOC::AntesDeDejar(bool)
{
    const bool grabar =
        cambiado_ && Pregunta(tsg::kGrabarLiberacion, tsg::kTituloGrabar, Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si;
    // A refused save keeps the window with the order and the date typed.
    if (grabar && !Graba()) return false;
    // Reached after a successful save, a refusal to save or no change at all; clearing the flag
    // keeps an edit of this order from raising the question for the next one.
    cambiado_ = false;
    return true;
}

void RegistraSFechaLiberacionOC()
{
    // Each opening gets its own window, created without a parent, and the opening parameters are
    // ignored.
    RegistraForma(QStringLiteral("SFechaLiberacionOC"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new SFechaLiberacionOC;
    });
}

}  // namespace provexa::compras
