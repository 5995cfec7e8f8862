/*
 * Runs a window that captures a new numbered list of documents or shows a stored one read-only.
 * The state hangs on mostrada_: empty while a list is being captured, set to folio and version
 * while a stored one is on screen. Leaving the folio field decides between the two; Grabar writes
 * only in the first state and Cancelar acts only in the second, and both end in Nuevo, which
 * clears the window and proposes the next folio. The derived window supplies the checks through
 * Valida.
 */
#include "treasury/forms/ventana_lista_folio.h"

#include <QDate>
#include <QGridLayout>
#include <QSignalBlocker>

#include "accountinglink/contexto_sesion.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/folios.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/forms/campos_poliza_pago.h"

namespace provexa::pagos {

using controles::sButton;
using controles::sText;

// The list description is kept by reference, so it must outlive the window. Valida is pure virtual
// and must not be called from here, as the derived part does not exist yet.
VentanaListaFolio::VentanaListaFolio(const QString& nombre, const ListaDocumentosPago& lista, PoliticaGrid politica,
                                     const QString& ayudaFolio, const QString& ayudaFecha,
                                     const std::vector<FechaListaFolio>& fechas, QWidget* padre)
    : QWidget(padre), lista_(lista)
{
    setObjectName(nombre);
    setWindowTitle(lista.titulo);
    // Documents of any supplier go into one list.
    rejilla_ = std::make_unique<RejillaDocumentos>(gConexion, std::move(politica), lista.titulo, std::function<QString()>());

    txtFolio = new sText(this, QStringLiteral("txtFolio"), sText::Numero);
    txtFolio->setHelp(ayudaFolio);
    txtFecha = new sText(this, QStringLiteral("txtFecha"), sText::Fecha);
    txtFecha->setHelp(ayudaFecha);
    lblCancelado = EtiquetaCanceladoPago(this);

    auto* g = new QGridLayout;
    g->addWidget(EtiquetaPago(this, QStringLiteral("Folio")), 0, 0);
    g->addWidget(txtFolio, 0, 1);
    g->addWidget(EtiquetaPago(this, QStringLiteral("Fecha")), 0, 2);
    g->addWidget(txtFecha, 0, 3);
    // Each further date takes two columns from 4 on. With one date, its caption is in 4 and its
    // field in 5, the cancelled mark goes in 6 and column 7 takes the spare width.
    int columna = 4;
    for (const FechaListaFolio& f : fechas) {
        auto* t = new sText(this, f.nombre, sText::Fecha);
        t->setHelp(f.ayuda);
        // The order of this list matters: Muestra, Grabar and the field numbers of Valida match
        // the dates by position.
        fechasExtra_ << t;
        g->addWidget(EtiquetaPago(this, f.etiqueta), 0, columna++);
        g->addWidget(t, 0, columna++);
    }
    for (sText* t : fechasExtra_ + QList<sText*>{txtFolio, txtFecha}) t->setMaximumWidth(110);
    g->addWidget(lblCancelado, 0, columna);
    g->setColumnStretch(columna + 1, 1);

    btnNuevo = new sButton(QStringLiteral("Nuevo"), this, QStringLiteral("btnNuevo"));
    btnGrabar = new sButton(QStringLiteral("Grabar"), this, QStringLiteral("btnGrabar"));
    btnCancelar = new sButton(QStringLiteral("Cancelar"), this, QStringLiteral("btnCancelar"));
    btnSalir = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSalir"));
    // fg and lblTotal are null until this call fills them in.
    DisponeVentanaPago(this, g, *rejilla_, {btnNuevo, btnGrabar, btnCancelar, btnSalir}, fg, lblTotal);
    resize(900, 560);

    connect(btnGrabar, &QPushButton::clicked, this, &VentanaListaFolio::Grabar);
    connect(btnCancelar, &QPushButton::clicked, this, &VentanaListaFolio::Cancelar);
    connect(btnNuevo, &QPushButton::clicked, this, &VentanaListaFolio::Nuevo);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(txtFolio, &sText::LostFocus, this, &VentanaListaFolio::SaleFolio);

    // The same starting state as Nuevo, but without moving the focus.
    LimpiarCampos();
    ProponeFolio();
    HabilitarControles(true);
    btnNuevo->setEnabled(false);
    btnCancelar->setEnabled(false);
}

VentanaListaFolio::~VentanaListaFolio()
{
    // The grid's view reads the documents' rows until it goes: it goes first.
    delete fg;
}

// The folio column is named by the list's prefix plus "Folio". Signals are blocked so that the
// proposed number is not taken for one typed by the user.
void VentanaListaFolio::ProponeFolio()
{
    const QSignalBlocker s(txtFolio);
    txtFolio->setText(qlonglong(SiguienteFolioPago(gConexion, {lista_.cabeza, lista_.prefijoCabeza + QStringLiteral("Folio")})));
}

// The folio field is left out on purpose of the locking: another folio can still be typed while a
// stored list is shown.
void VentanaListaFolio::HabilitarControles(bool habilitar)
{
    txtFecha->setEnabled(habilitar);
    for (sText* t : fechasExtra_) t->setEnabled(habilitar);
    rejilla_->PonEditable(habilitar);
}

// Resetting mostrada_ is what turns the window back to capture. The folio is not touched, because
// SaleFolio needs the typed one to survive.
void VentanaListaFolio::LimpiarCampos()
{
    mostrada_.reset();
    txtFecha->setText(QDate::currentDate());
    for (sText* t : fechasExtra_) t->setText(QDate::currentDate());
    rejilla_->PonEditable(true);
    rejilla_->Limpia();
    lblCancelado->setVisible(false);
}

void VentanaListaFolio::Nuevo()
{
    LimpiarCampos();
    HabilitarControles(true);
    btnNuevo->setEnabled(false);
    btnCancelar->setEnabled(false);
    ProponeFolio();
    txtFolio->setFocus();
}

void VentanaListaFolio::SaleFolio()
{
    const int32_t folio = FolioTecleado(txtFolio->CurrentText());
    // Without a positive folio nothing is looked up. Valida is called with empty dates just to
    // obtain its message, and the focus goes back to the field.
    if (folio <= 0) {
        if (const auto r = Valida(folio, {}, {}, false)) Mensaje(r->mensaje, Icono::Informacion, windowTitle());
        txtFolio->setFocus();
        return;
    }
    // Passing through the field again with the same folio does not reload the list.
    if (mostrada_ && mostrada_->folio == folio) return;
    bool ok = false;
    const auto guardada = LeeListaDocumentosPago(gConexion, lista_, folio, ok);
    // A failed read is not the same as a folio not found: the window stays as it was.
    if (!ok) return;
    if (guardada) {
        Muestra(folio, *guardada);
        return;
    }
    // A list being captured keeps its rows under the folio typed.
    if (!mostrada_) return;
    // A stored list was on screen and the typed folio is free, so a blank capture starts under it.
    // Nuevo cannot be used here, since it would replace the typed folio with the proposed one.
    LimpiarCampos();
    HabilitarControles(true);
    btnNuevo->setEnabled(false);
    btnCancelar->setEnabled(false);
}

// The folio field already holds the number when SaleFolio calls this. The version is kept with it
// so that Cancelar can pass on which state of the list the user saw.
void VentanaListaFolio::Muestra(int32_t folio, const ListaPagoGuardada& g)
{
    mostrada_ = ListaMostrada{folio, g.version};
    txtFecha->setText(g.fecha);
    // Stops at the shorter of the two lists, so neither is read past its end.
    for (int i = 0; i < fechasExtra_.size() && i < int(g.fechasExtra.size()); ++i) fechasExtra_[i]->setText(g.fechasExtra[i]);
    lblCancelado->setVisible(g.estatus == QLatin1String("B"));
    rejilla_->Carga(g.documentos);
    btnNuevo->setEnabled(true);
    btnCancelar->setEnabled(true);
    // Locking comes last, once the documents are in the grid.
    HabilitarControles(false);
}

// A refusal by Valida or by the save, or a failed save, returns early and keeps what was captured.
void VentanaListaFolio::Grabar()
{
    int32_t folio = FolioTecleado(txtFolio->CurrentText());
    const QDate fecha = FechaCampoPago(txtFecha);
    std::vector<QDate> fechas;
    for (const sText* t : fechasExtra_) fechas.push_back(FechaCampoPago(t));
    if (const auto rechazo = Valida(folio, fecha, fechas, lblCancelado->isVisible())) {
        Mensaje(rechazo->mensaje, Icono::Informacion, windowTitle());
        // Field 0 is the folio, 1 the date, and from 2 on the further dates: 3 leads to
        // fechasExtra_[1]. A number beyond the list falls back to txtFecha.
        QWidget* foco = rechazo->campo == 0   ? static_cast<QWidget*>(txtFolio)
                        : rechazo->campo == 1 ? txtFecha
                                              : fechasExtra_.value(rechazo->campo - 2, txtFecha);
        if (foco->isEnabled()) foco->setFocus();
        return;
    }
    // A stored list is never written again.
    if (!mostrada_) {
        const ContextoSesion ctx;
        const ResultadoListaPago r = GuardaListaDocumentosPago(ctx.empresa, ctx.usuario, lista_, folio, fecha, fechas,
                                                               rejilla_->Documentos(), lblTotal->text());
        // A refusal comes with its reason, and the focus goes to the documents for correction.
        if (r.estado == ResultadoListaPago::Estado::Rechazada) {
            Mensaje(r.mensaje, Icono::Informacion, windowTitle());
            fg->setFocus();
            return;
        }
        if (r.estado == ResultadoListaPago::Estado::Falla) return;
        // A successful save can also carry a message.
        if (!r.mensaje.isEmpty()) Mensaje(r.mensaje, Icono::Informacion, windowTitle());
        // The window moves on to a new folio: the status line keeps what was stored.
        Aviso(QStringLiteral("%1: folio %2 guardado con %3 documento(s), total %4.")
                  .arg(windowTitle())
                  .arg(folio)
                  .arg(rejilla_->Documentos().size())
                  .arg(lblTotal->text()));
    }
    // Also reached with a stored list, which is just left behind. It must follow the status line
    // above, which still reads the document count and total that this call clears.
    Nuevo();
}

// Does nothing during a capture or on a list already marked as cancelled. If the cancellation does
// not go through, the list stays on screen.
void VentanaListaFolio::Cancelar()
{
    if (!mostrada_ || lblCancelado->isVisible()) return;
    const ContextoSesion ctx;
    if (!CancelaListaDocumentosPago(ctx.empresa, ctx.usuario, lista_, mostrada_->folio, mostrada_->version,
                                    lblTotal->text()))
        return;
    Nuevo();
}

}  // namespace provexa::pagos
