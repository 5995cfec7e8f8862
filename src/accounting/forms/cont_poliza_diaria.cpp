/*
 * Builds the common dialog of a daily journal entry from a ClasePoliza descriptor and runs that
 * entry over the typed dates. A tool or its shortcut reaches Herramienta, which calls Nuevo,
 * GenerarPoliza or close. GenerarPoliza makes the fields accept their typing, asks ClaseCorrida
 * for the kind, gathers the values with Datos and hands both to the session's run, whose result
 * decides what happens to the fields. While generando_ is set, the tools, a second run and closing
 * are refused. Subclasses add rows to rejilla_ and override ClaseCorrida or Nuevo.
 */
#include "accounting/forms/cont_poliza_diaria.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "accounting/corrida_polizas_sesion.h"
#include "core/forms/formas.h"
#include "core/sesion.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/controls/teclas.h"
#include "purchasing/seguimiento_orden.h"
#include "ui/forms/ayudas_forma.h"
#include "purchasing/forms/tipo_poliza_ventana.h"

namespace provexa {

using controles::sLabel;
using controles::sText;

namespace {

// A whole number typed: digits and the editing keys only.
void SoloDigitosPolizaDiaria(int* tecla)
{
    // The key arrives by pointer, and setting it to 0 is how this filter rejects it; the accepted
    // keys return with the code untouched.
    const int t = *tecla;
    if ((t >= '0' && t <= '9') || t == controles::kTeclaRetroceso || t == controles::kTeclaEnter ||
        t == controles::kTeclaEsc)
        return;
    *tecla = 0;
}

void MayusculasPolizaDiaria(int* tecla)
{
    if (*tecla > 0) *tecla = int(QChar(char16_t(*tecla)).toUpper().unicode());
}

// A date field left blank reads as a day before 1900.
QDate FechaPolizaDiaria(const sText* campo)
{
    // Dates that are invalid or before 1900 become a null QDate, so the run gets one single form
    // of "no date": 30/12/1899 comes out null, 01/01/1900 stays.
    const QDate f = campo->Text().toDate();
    return f.isValid() && f.year() >= 1900 ? f : QDate();
}

}  // namespace

// The descriptor is read from the first line on, so it must not be null. It is shared and const,
// and stays alive as long as the window does.
ContPolizaDiaria::ContPolizaDiaria(std::shared_ptr<const ClasePoliza> clase, QWidget* padre) : QWidget(padre), clase_(std::move(clase))
{
    setObjectName(clase_->forma);

    auto* raiz = raiz_ = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    Barra = new QToolBar(QStringLiteral("Botones"), this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* nombre;
        QKeySequence tecla;
    } herramientas[] = {{"Nuevo", QKeySequence(Qt::CTRL | Qt::Key_N)},
                        {"Generar", QKeySequence(Qt::CTRL | Qt::Key_G)},
                        {"Salir", QKeySequence(Qt::CTRL | Qt::Key_S)}};
    for (const auto& h : herramientas) {
        const QString nombre = QString::fromLatin1(h.nombre);
        QAction* a = Barra->addAction(nombre);
        a->setObjectName(nombre);
        // The tip takes the shortcut's letter from the name, "Generar" giving "Generar (Ctrl+G)",
        // so a tool's key in the table above must be its initial. The name is also what
        // Herramienta compares.
        a->setToolTip(nombre + QStringLiteral(" (Ctrl+") + nombre.left(1) + QStringLiteral(")"));
        a->setShortcut(h.tecla);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The shortcut works from any field of this form, not from the other windows.
        addAction(a);
        connect(a, &QAction::triggered, this, [this, nombre] { Herramienta(nombre); });
    }
    raiz->addWidget(Barra);
    Encabezado1 = new controles::NewSkin(this, QStringLiteral("Encabezado1"));
    Encabezado1->setCaption(clase_->encabezado);
    raiz->addWidget(Encabezado1);
    // The banner may differ from the window's caption (the exercised kind's does).
    setWindowTitle(clase_->caption);

    txtTipo = ui::Campo(this, QStringLiteral("txtTipo"), sText::Texto,
                        QStringLiteral("Tipo de póliza (1 caracter) <F3> Buscar"));
    txtTipo->setMaxLength(1);
    // Set before Modificado is connected further down, so BuscaTipo does not run for it; the label
    // therefore gets its matching text directly.
    txtTipo->setText(QStringLiteral("D"));
    lblTipo = ui::Etiqueta(this, QStringLiteral("lblTipo"), QStringLiteral("DIARIO"));
    txtNumero = ui::Campo(this, QStringLiteral("txtNumero"), sText::Numero,
                          QStringLiteral("Numero de póliza (Numérico)"));
    txtConcepto = ui::Campo(this, QStringLiteral("txtConcepto"), sText::Texto,
                            QStringLiteral("Concepto general de la póliza (200 Caracteres)"));
    txtConcepto->setMaxLength(200);
    txtUsuario = ui::Campo(this, QStringLiteral("txtUsuario"), sText::Numero,
                           QStringLiteral("No. de usuario en Vantrel "));
    txtFechaIni = ui::Campo(this, QStringLiteral("txtFechaIni"), sText::Fecha,
                            QStringLiteral("Fecha de inicio de los movimientos (DD/MM/AAAA)"));
    txtFechaFin = ui::Campo(this, QStringLiteral("txtFechaFin"), sText::Fecha,
                            QStringLiteral("Fecha de final de los movimientos (DD/MM/AAAA)"));
    // Whole numbers that fit the journal's columns.
    for (sText* t : {txtNumero, txtUsuario}) CampoEntero(t);
    for (sText* t : {txtTipo, txtConcepto}) connect(t, &sText::KeyPress, this, &MayusculasPolizaDiaria);
    connect(txtTipo, &sText::Modificado, this, &ContPolizaDiaria::BuscaTipo);
    lblMensajeDes = ui::Etiqueta(this, QStringLiteral("lblMensajeDes"));
    lblMensajeDes->setVisible(false);

    auto* g = rejilla_ = new QGridLayout;
    auto* rotuloTipo = ui::Rotulo(this, QStringLiteral("Tipo póliza"));
    rotuloTipo->setBuddy(txtTipo);
    g->addWidget(rotuloTipo, 0, 0);
    auto* tipo = new QHBoxLayout;
    txtTipo->setFixedWidth(36);
    tipo->addWidget(txtTipo);
    tipo->addWidget(lblTipo, 1);
    g->addLayout(tipo, 0, 1);
    ui::Par(g, 0, 2, QStringLiteral("No. póliza"), txtNumero);
    ui::Par(g, 1, 0, QStringLiteral("Concepto"), txtConcepto, 3);
    ui::Par(g, 2, 0, QStringLiteral("Usuario"), txtUsuario);
    ui::Par(g, 3, 0, QStringLiteral("&Fecha inicio"), txtFechaIni);
    ui::Par(g, 3, 2, QStringLiteral("F&echa final"), txtFechaFin);
    g->addWidget(lblMensajeDes, 4, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    raiz->addLayout(g);
    raiz->addStretch();
    resize(560, sizeHint().height());

    // Inside this constructor the call reaches this class's Nuevo even when a subclass overrides
    // it. A subclass with fields of its own has to reset them in its own constructor.
    Nuevo();
}

ContPolizaDiaria::~ContPolizaDiaria() { controles::MuestraAyuda(QString()); }

void ContPolizaDiaria::closeEvent(QCloseEvent* e)
{
    // The run works inside a member function of this window and may let events through, so a close
    // accepted now could take the window away beneath it.
    if (generando_) {
        e->ignore();
        return;
    }
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

void ContPolizaDiaria::CampoEntero(sText* campo)
{
    campo->setAlineacion(1);
    campo->setEditPermiteSigno(false);
    // Nine digits give at most 999999999, below the int32_t limit of 2147483647, so the
    // conversions in Datos cannot overflow on typed input.
    campo->setMaxLength(9);
    connect(campo, &sText::KeyPress, this, &SoloDigitosPolizaDiaria);
}

void ContPolizaDiaria::Herramienta(const QString& nombre)
{
    // The toolbar is disabled during a run, but the actions also belong to the window itself and
    // their shortcuts can still fire.
    if (generando_) return;
    if (nombre == QLatin1String("Nuevo")) Nuevo();
    else if (nombre == QLatin1String("Generar")) GenerarPoliza();
    else if (nombre == QLatin1String("Salir")) close();
}

void ContPolizaDiaria::Nuevo()
{
    const QDate hoy = QDate::currentDate();
    txtFechaIni->setText(hoy);
    txtFechaFin->setText(hoy);
    // The user goes back to the session's accounting user, not to blank, so a number typed for one
    // run does not carry over to the next.
    txtUsuario->setText(int(gUsuarioContable));
    txtNumero->setText(QString());
    txtConcepto->setText(QString());
}

void ContPolizaDiaria::BuscaTipo()
{
    const QString tipo = txtTipo->text().trimmed().toUpper();
    if (tipo.isEmpty()) {
        txtTipo->setText(QStringLiteral("D"));
        return;
    }
    // Written back only when trimming or upper-casing changed something, so a text already in its
    // final form does not cause another modification.
    if (tipo != txtTipo->text()) txtTipo->setText(tipo);
    if (const std::optional<QString> nombre = compras::seguimiento::NombreTipoPolizaVentana(tipo)) lblTipo->setCaption(*nombre);
}

// Nothing is rejected here: an empty number or user converts to 0 and an unusable date to a null
// one, and the run is left to judge them.
DatosCorridaPolizas ContPolizaDiaria::Datos() const
{
    DatosCorridaPolizas d;
    d.inicio = FechaPolizaDiaria(txtFechaIni);
    d.fin = FechaPolizaDiaria(txtFechaFin);
    d.tipo = txtTipo->text().trimmed().toUpper();
    d.numero = int32_t(txtNumero->Text().toDouble());
    d.concepto = txtConcepto->text().toUpper();
    d.usuario = int32_t(txtUsuario->Text().toDouble());
    d.hoy = QDate::currentDate();
    return d;
}

void ContPolizaDiaria::GenerarPoliza()
{
    if (generando_) return;
    // A field still being typed in counts as typed.
    for (sText* t : {txtTipo, txtNumero, txtConcepto, txtUsuario, txtFechaIni, txtFechaFin})
        if (!t->AceptaCambio()) return;
    // Asked after the fields have accepted their typing, since an override may read them. A null
    // kind ends here, before the toolbar and cursor are touched, so there is nothing to restore.
    const std::shared_ptr<const ClasePoliza> clase = ClaseCorrida();
    if (!clase) return;
    // Raised before the run starts, because messages and progress shown during it can let other
    // events in, and these must find the window busy.
    generando_ = true;
    Barra->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Each message of the run is shown as it arises, among what the layers below report.
    const ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(*clase, Datos(), DialogoCorridaConMensajes());
    // The window is made usable again before the result is handled, so a focus change below
    // happens with the normal cursor and tools back.
    QApplication::restoreOverrideCursor();
    Barra->setEnabled(true);
    generando_ = false;
    // A finished run resets the fields through the virtual Nuevo, so a subclass's own fields are
    // reset too. A rejected or failed run keeps what was typed, letting the user correct it and
    // generate again.
    switch (r.fin) {
    case ResultadoCorridaPolizas::Fin::Terminada: Nuevo(); break;
    case ResultadoCorridaPolizas::Fin::Rechazada:
        if (r.foco == QLatin1String("txtFechaIni")) PonFoco(txtFechaIni);
        else if (r.foco == QLatin1String("txtNumero")) PonFoco(txtNumero);
        break;
    case ResultadoCorridaPolizas::Fin::Fallida: break;
    }
}

}  // namespace provexa
