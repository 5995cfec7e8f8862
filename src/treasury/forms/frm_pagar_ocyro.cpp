/*
 * Pays the purchase orders and official receipts of the policies of one type within a range of
 * dates, showing each policy and document as it goes. Procesar gathers the filters, has
 * RevisaPagoPolizas check them and then runs PagarOCyRO on the window's own thread, with callbacks
 * that write the progress labels. The flag procesando_ marks the run: while it is set, closing, a
 * second start and the check of the type are all turned away. A refusal, before or during the run,
 * names the field that gets the focus.
 */
#include "treasury/forms/frm_pagar_ocyro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/forms/formas.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/seguimiento_orden.h"
#include "treasury/marcas/pagar_ocyro.h"
#include "ui/forms/ayudas_forma.h"
#include "purchasing/forms/tipo_poliza_ventana.h"

namespace provexa::marcas {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

const QString kCaptionPagarOCyRO = QStringLiteral("Pagar ordenes de compra y recibos oficiales");

// A date field left blank reads as a day before 1900: no date.
QDate FechaPagarOCyRO(const sText* campo)
{
    const QDate f = campo->Text().toDate();
    // The limit is inclusive: 1 January 1900 is kept, while the day before it becomes an invalid
    // QDate, the same as an empty field.
    return f.isValid() && f.year() >= 1900 ? f : QDate();
}

// Changes the key in place before the field takes it: 'd' (100) becomes 'D' (68). Zero and
// negative values are left as they are.
void MayusculasPagarOCyRO(int* tecla)
{
    if (*tecla > 0) *tecla = int(QChar(char16_t(*tecla)).toUpper().unicode());
}

}  // namespace

frmPagarOCyRO::frmPagarOCyRO(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmPagarOCyRO"));
    setWindowTitle(kCaptionPagarOCyRO);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    Encabezado1 = new controles::NewSkin(this, QStringLiteral("Encabezado1"));
    Encabezado1->setCaption(kCaptionPagarOCyRO);
    raiz->addWidget(Encabezado1);

    auto* filtros = new controles::sFrame(QStringLiteral("Filtros:"), this, QStringLiteral("Frame1"));
    auto* g = new QGridLayout(filtros);
    txtFechaIni = new sText(filtros, QStringLiteral("txtFechaIni"), sText::Fecha);
    txtFechaFin = new sText(filtros, QStringLiteral("txtFechaFin"), sText::Fecha);
    txtTipoPoliza = new sText(filtros, QStringLiteral("txtTipoPoliza"), sText::Texto);
    txtTipoPoliza->setMaxLength(1);
    txtTipoPoliza->setFixedWidth(36);
    connect(txtTipoPoliza, &sText::KeyPress, this, &MayusculasPagarOCyRO);
    connect(txtTipoPoliza, &sText::LostFocus, this, &frmPagarOCyRO::SaleTipo);
    lblTipo = new sLabel(filtros, QStringLiteral("lblTipo"));
    ui::Par(g, 0, 0, QStringLiteral("Fecha inicial"), txtFechaIni);
    ui::Par(g, 1, 0, QStringLiteral("Fecha final"), txtFechaFin);
    auto* rotuloTipo = ui::Rotulo(filtros, QStringLiteral("Tipo de póliza"));
    rotuloTipo->setBuddy(txtTipoPoliza);
    g->addWidget(rotuloTipo, 2, 0);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(txtTipoPoliza);
    tipo->addWidget(lblTipo, 1);
    g->addLayout(tipo, 2, 1);
    btnPROCESAR = new sButton(QStringLiteral("Procesar"), filtros, QStringLiteral("btnPROCESAR"));
    btnCERRAR = new sButton(QStringLiteral("Salir"), filtros, QStringLiteral("btnCERRAR"));
    g->addWidget(btnPROCESAR, 0, 2);
    g->addWidget(btnCERRAR, 1, 2);
    g->setColumnStretch(1, 1);
    connect(btnPROCESAR, &QPushButton::clicked, this, &frmPagarOCyRO::Procesar);
    connect(btnCERRAR, &QPushButton::clicked, this, &QWidget::close);
    raiz->addWidget(filtros);

    auto* proceso = new controles::sFrame(QStringLiteral("Proceso:"), this, QStringLiteral("Frame2"));
    auto* p = new QVBoxLayout(proceso);
    // Builds one progress line. The fixed-width font is what makes the values line up, since
    // Procesar pads the prefixes with spaces; in a proportional font the columns would drift. The
    // text is read as UTF-8 because of its accents.
    const auto progreso = [proceso, p](const char* nombre, const char* texto) {
        auto* l = ui::Etiqueta(proceso, QString::fromLatin1(nombre), QString::fromUtf8(texto));
        QFont f = l->font();
        f.setFamily(QStringLiteral("Liberation Mono"));
        l->setFont(f);
        p->addWidget(l);
        return l;
    };
    lblTipoPoliza = progreso("lblTipoPoliza", "Tipo:");
    lblNoPoliza = progreso("lblNoPoliza", "Póliza:");
    lblFechaPoliza = progreso("lblFechaPoliza", "Fecha:");
    auto* pagando = ui::Etiqueta(proceso, QStringLiteral("Label5"), QStringLiteral("Pagando..."));
    p->addWidget(pagando);
    lblTipoDoc = progreso("lblTipoDoc", "Tipo:");
    lblNoDoc = progreso("lblNoDoc", "Número:");
    raiz->addWidget(proceso);
    raiz->addStretch();
    resize(480, sizeHint().height());

    // Both ends start at today, so an untouched window covers a single day.
    const QDate hoy = QDate::currentDate();
    txtFechaIni->setText(hoy);
    txtFechaFin->setText(hoy);
}

// Clears the help text on the way out, so that none set for this window's fields outlives it.
frmPagarOCyRO::~frmPagarOCyRO() { controles::MuestraAyuda(QString()); }

// "Salir" stays enabled during a run, but it is connected to close() and so meets the same guard
// as the window's own close button.
void frmPagarOCyRO::closeEvent(QCloseEvent* e)
{
    // The run ends first: it holds the accounting connection open.
    if (procesando_) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

// Looks up the type when its field is left. The message and the return of the focus can themselves
// move the focus and call this again, so revisandoTipo_ ignores the nested call; without it the
// message could repeat.
void frmPagarOCyRO::SaleTipo()
{
    if (revisandoTipo_ || procesando_) return;
    const QString tipo = txtTipoPoliza->CurrentText().trimmed().toUpper();
    if (tipo.isEmpty()) {
        // An empty type becomes D and is not looked up.
        txtTipoPoliza->setText(QStringLiteral("D"));
        return;
    }
    revisandoTipo_ = true;
    // Emptied first because the empty label is the test below: an unknown type and one whose name
    // is blank are both reported as nonexistent.
    lblTipo->setCaption(QString());
    if (const auto nombre = compras::seguimiento::NombreTipoPolizaVentana(tipo)) lblTipo->setCaption(*nombre);
    if (lblTipo->text().isEmpty()) {
        Mensaje(textos::kTipoPolizaNoExiste, Icono::Informacion, windowTitle());
        PonFoco(txtTipoPoliza);
    }
    revisandoTipo_ = false;
}

// Everything that can refuse the filters comes before procesando_, the button and the cursor are
// touched, so those early returns have nothing to restore.
void frmPagarOCyRO::Procesar()
{
    if (procesando_) return;
    // Each date field must accept its pending edit before its value is read; one refusal stops the
    // run here.
    for (sText* t : {txtFechaIni, txtFechaFin})
        if (!t->AceptaCambio()) return;
    DatosPagoPolizas d;
    d.inicio = FechaPagarOCyRO(txtFechaIni);
    d.fin = FechaPagarOCyRO(txtFechaFin);
    d.tipo = txtTipoPoliza->CurrentText().trimmed().toUpper();
    // Each prefix is ten characters wide.
    const auto muestra = [](sLabel* l, const QString& prefijo, const QString& valor) {
        // "Tipo:" has 5 characters and gets 5 spaces, "Póliza:" has 7 and gets 3, so each value
        // starts at the eleventh column.
        l->setCaption(prefijo.leftJustified(10, QLatin1Char(' ')) + valor);
        // The run occupies the thread that paints, so an ordinary update would wait until the end;
        // repaint draws the label at once.
        l->repaint();
    };
    AvancePagoPolizas avance;
    avance.poliza = [&](const PolizaEjercicio& p) {
        muestra(lblTipoPoliza, QStringLiteral("Tipo:"), p.tipo);
        muestra(lblNoPoliza, QStringLiteral("Póliza:"), QString::number(p.numero));
        muestra(lblFechaPoliza, QStringLiteral("Fecha:"), p.fecha.toString(QStringLiteral("dd/MM/yyyy")));
    };
    avance.documento = [&](bool orden, const QString& elemento) {
        muestra(lblTipoDoc, QStringLiteral("Tipo:"), orden ? QStringLiteral("O.C.") : QStringLiteral("R.O."));
        muestra(lblNoDoc, QStringLiteral("Número:"), elemento);
    };
    // Turns the field name in a result into focus. A name other than the two dates, an empty one
    // included, goes to the type.
    const auto enfoca = [&](const CorridaPagoPolizas& r) {
        if (r.foco == QLatin1String("txtFechaIni")) PonFoco(txtFechaIni);
        else if (r.foco == QLatin1String("txtFechaFin")) PonFoco(txtFechaFin);
        else PonFoco(txtTipoPoliza);
    };
    if (const auto rechazo = RevisaPagoPolizas(d, windowTitle())) return enfoca(*rechazo);
    procesando_ = true;
    btnPROCESAR->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared outside the block so the result outlives the context, which is destroyed before the
    // screen is given back.
    CorridaPagoPolizas r;
    {
        // The accounting connection for the run only.
        ContextoSesion ctx;
        ctx.AbreContable();
        r = PagarOCyRO(ctx, d, windowTitle(), avance);
    }
    // Override cursors stack, so this restore must match the one set above; a return added between
    // the two would leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    btnPROCESAR->setEnabled(true);
    procesando_ = false;
    if (r.fin != FinPagoPolizas::Rechazada) return;
    // Comes after the flag is cleared, so that leaving the type field is checked again from the
    // moment the focus is back.
    enfoca(r);
}

// Registers the factory under the same name the window takes as its object name. Both arguments of
// the factory are ignored, and the window is created without a parent.
void RegistraFrmPagarOCyRO()
{
    RegistraForma(QStringLiteral("frmPagarOCyRO"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new frmPagarOCyRO; });
}

}  // namespace provexa::marcas
