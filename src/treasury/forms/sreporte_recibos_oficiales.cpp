/*
 * Builds the criteria window of the official-receipts report and turns what is typed in it into
 * the criteria handed to ImprimeRecibosOficiales. The constructor lays out the boxes, then reads
 * the account mask over the accounting connection; without a mask it stops before wiring the
 * account boxes and filling the type list. From then on control comes back through signals, the
 * event filter on the status boxes and buttons, and the activation hook. Imprime collects
 * everything through Criterios, and the status boxes' colours are repainted from their values by
 * PintaEstatus.
 */
#include "treasury/forms/sreporte_recibos_oficiales.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "core/sesion.h"
#include "core/forms/formas.h"
#include "core/teclas.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "treasury/recibos/recibo.h"
#include "ui/forms/activacion_ventana.h"

namespace provexa::recibos {

using controles::sButton;
using controles::sCheck;
using controles::sText;

namespace {

// Background of a status box: green while it has the focus, ticked or not; otherwise yellow if
// ticked and the pale colour if not.
const QColor kEstatusConFoco(Qt::green);
const QColor kEstatusMarcado(Qt::yellow);
const QColor kEstatusSinMarca(243, 250, 253);

void PintaCasilla(sCheck* c, const QColor& color)
{
    QPalette p = c->palette();
    p.setColor(QPalette::Window, color);
    // Without auto-fill a child widget shows its parent's background, and the Window colour set
    // here would not be seen.
    c->setAutoFillBackground(true);
    c->setPalette(p);
}

}  // namespace

// The order matters: the status boxes exist before PintaEstatus reads them, and AgregaBotones runs
// before its buttons are aliased and filtered. The part that depends on the company's accounts
// comes last, so the window is already complete enough to show when the mask is missing.
SReporteRecibosOficiales::SReporteRecibosOficiales(QWidget* padre)
    : compras::FormaReporteOrdenes(QStringLiteral("SReporteRecibosOficiales"), QStringLiteral("Reporte de Recibos Oficiales"),
                                   padre)
{
    // The accounting connection for the masks the level boxes are laid out by.
    ContextoSesion ctx;
    // Opened here because the same context serves both the mask reading and the level layout
    // further down.
    ctx.AbreContable();
    // The window keeps its own caption under the skin's title.
    setWindowTitle(QStringLiteral("Recibos Oficiales"));
    QVBoxLayout* raiz = raiz_;

    auto* arriba = new QHBoxLayout;
    auto* frEstado = new controles::sFrame(QStringLiteral("ESTADO DEL  RECIBO"), this, QStringLiteral("fraEstado"));
    auto* ve = new QVBoxLayout(frEstado);
    const QString estados[] = {QStringLiteral("Comprometidos"), QStringLiteral("Ejercidos"),
                               QStringLiteral("Cancelados/Baja")};
    // Check1 is used from 1 to 3 and slot 0 stays null, so loops over it must start at 1. For i =
    // 1 the caption is estados[0], "Comprometidos", and the object name "Check1(1)".
    for (int i = 1; i <= 3; ++i) {
        Check1[size_t(i)] = new sCheck(estados[i - 1], frEstado, QStringLiteral("Check1(%1)").arg(i));
        ve->addWidget(Check1[size_t(i)]);
        Check1[size_t(i)]->installEventFilter(this);
    }
    arriba->addWidget(frEstado);
    auto* frFecha = new controles::sFrame(QStringLiteral("FECHA"), this, QStringLiteral("fraFecha"));
    auto* ff = new QHBoxLayout(frFecha);
    txtFechaINI = CampoFecha(frFecha, ff, QStringLiteral("Del"), QStringLiteral("txtFechaINI"),
                             QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha."));
    txtFechaFIN = CampoFecha(frFecha, ff, QStringLiteral("al"), QStringLiteral("txtFechaFIN"),
                             QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha."));
    ff->addStretch();
    arriba->addWidget(frFecha);
    auto* frFormato = new controles::sFrame(QString(), this, QStringLiteral("fraFormato"));
    auto* vf = new QVBoxLayout(frFormato);
    CheckDetalle = new sCheck(QStringLiteral("Detalle de movimientos"), frFormato, QStringLiteral("CheckDetalle"));
    CheckSoporte = new sCheck(QStringLiteral("Soporte póliza"), frFormato, QStringLiteral("CheckSoporte"));
    vf->addWidget(CheckDetalle);
    vf->addWidget(CheckSoporte);
    arriba->addWidget(frFormato);
    arriba->addStretch();
    raiz->addLayout(arriba);

    auto* niveles = new QHBoxLayout;
    auto* frCuenta = new controles::sFrame(QStringLiteral("CUENTA"), this, QStringLiteral("fraCuenta"));
    (new QVBoxLayout(frCuenta))
        ->addWidget(AreaCajasNivelesConEtiquetas(frCuenta, sTxtCuenta, lblCuenta, QStringLiteral("sTxtCuenta"),
                                                 QStringLiteral("lblCuenta")));
    niveles->addWidget(frCuenta);
    auto* frCC = new controles::sFrame(QStringLiteral("CENTRO DE COSTO"), this, QStringLiteral("fraCentroCosto"));
    (new QVBoxLayout(frCC))
        ->addWidget(AreaCajasNivelesConEtiquetas(frCC, sTxtCentroCosto, lblCCosto, QStringLiteral("sTxtCentroCosto"),
                                                 QStringLiteral("lblCCosto")));
    niveles->addWidget(frCC);
    raiz->addLayout(niveles);

    auto* filtros = new QGridLayout;
    filtros->addWidget(new QLabel(QStringLiteral("FOLIOS"), this), 0, 0);
    txtFolio = new sText(this, QStringLiteral("txtFolio"), sText::Texto);
    filtros->addWidget(txtFolio, 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("BENEFICIARIO"), this), 1, 0);
    txtBeneficiario = new sText(this, QStringLiteral("txtBeneficiario"), sText::Texto);
    filtros->addWidget(txtBeneficiario, 1, 1);
    filtros->addWidget(new QLabel(QStringLiteral("TIPO"), this), 2, 0);
    cboTipo = new sText(this, QStringLiteral("cboTipo"), sText::ListaFija);
    filtros->addWidget(cboTipo, 2, 1);
    filtros->setColumnStretch(1, 1);
    raiz->addLayout(filtros);

    AgregaBotones(QStringLiteral("btnIMPRIMIR"), QStringLiteral("btnSALIR"));
    raiz->addStretch();
    // Both names point to the buttons the base form made; they are null until AgregaBotones has
    // run.
    btnIMPRIMIR = btnImprimir;
    btnSALIR = btnSalir;
    btnIMPRIMIR->installEventFilter(this);
    btnSALIR->installEventFilter(this);

    PintaEstatus();
    // On gaining activation the print button is enabled again and the focus goes to the first
    // account box; losing it does nothing. The emptiness test covers a window without level boxes,
    // where first() would not be valid.
    activacion_ = std::make_unique<ui::ActivacionVentana>(this, [this](bool activa) {
        if (!activa) return;
        btnIMPRIMIR->setEnabled(true);
        if (!sTxtCuenta.isEmpty()) PonFoco(sTxtCuenta.first(), true);
    });

    // An empty mask ends the constructor after the notice: the level boxes stay as created, with
    // no key filter and no reaction to changes, and the type list gets no entries.
    const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
    if (mascara.isEmpty()) {
        Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"), Icono::Ninguno,
                windowTitle());
        return;
    }
    // The level boxes, hidden, disabled and named as the company's levels say.
    DisponeCajasCuentaYCCosto(ctx.contable, mascara, sTxtCuenta, lblCuenta, sTxtCentroCosto, lblCCosto, nullptr);
    // Connected after the boxes are laid out, so nothing the layout does to them can reach
    // CambioCuenta. The index is captured by value because each box must report its own level.
    for (int i = 0; i < sTxtCuenta.size(); ++i) {
        sText* c = sTxtCuenta[i];
        connect(c, &sText::KeyPress, this, [](int* k) { *k = ValidaTeclaNumero(*k, QStringLiteral(",-")); });
        connect(c, &sText::Modificado, this, [this, i] { CambioCuenta(i); });
    }
    // The entry for no type filter goes in first and is the one selected. Selections are read as
    // starting at 1, since Criterios takes 0 or less as nothing chosen.
    cboTipo->AgregaElemento(QStringLiteral("Todos"), QString(), kTipoReciboTodos);
    for (const TipoRecibo& t : TiposRecibo()) cboTipo->AgregaElemento(t.texto, QString(), t.codigo);
    cboTipo->setSeleccion(1);
}

// Defined here and not in the header because the unique_ptr member needs the complete
// ActivacionVentana type to destroy it, and the header only declares that class.
SReporteRecibosOficiales::~SReporteRecibosOficiales() = default;

// Keeps the detail tick in step with the box that has just changed, without looking at the other
// levels, and leads the user onwards. From levels 0, 1 and 2 the focus moves to the next box if
// there is one; from level 3 on it stays, so a change at level 1 goes to box 2 and one at level 3
// moves nothing.
void SReporteRecibosOficiales::CambioCuenta(int nivel)
{
    sText* caja = sTxtCuenta[nivel];
    CheckDetalle->setValue(!caja->CurrentText().isEmpty());
    if (nivel <= 2 && nivel + 1 < sTxtCuenta.size()) PonFoco(sTxtCuenta[nivel + 1], true);
}

void SReporteRecibosOficiales::PintaEstatus()
{
    for (int i = 1; i <= 3; ++i) PintaCasilla(Check1[size_t(i)], Check1[size_t(i)]->Value() ? kEstatusMarcado : kEstatusSinMarca);
}

// Reads the window without changing it. A date box that holds no date gives an invalid QDate. The
// level lists take one text per box, empty ones included, so the position in the list is the
// level.
CriteriosRecibosOficiales SReporteRecibosOficiales::Criterios() const
{
    CriteriosRecibosOficiales c;
    c.comprometidos = Check1[1]->Value();
    c.ejercidos = Check1[2]->Value();
    c.cancelados = Check1[3]->Value();
    c.fechaInicial = txtFechaINI->Text().toDate();
    c.fechaFinal = txtFechaFIN->Text().toDate();
    for (const sText* t : sTxtCuenta) c.nivelesCuenta << t->CurrentText();
    for (const sText* t : sTxtCentroCosto) c.nivelesCCosto << t->CurrentText();
    c.folios = txtFolio->CurrentText();
    c.beneficiario = txtBeneficiario->CurrentText();
    const int seleccion = cboTipo->Seleccion();
    c.tipo = seleccion > 0 ? cboTipo->ClaveElemento(seleccion).toInt() : kTipoReciboTodos;
    // The voucher-support tick wins over the detail tick: with both set the layout is Soporte, and
    // Resumen is what remains with neither.
    c.formato = CheckSoporte->Value()   ? FormatoRecibosOficiales::Soporte
                : CheckDetalle->Value() ? FormatoRecibosOficiales::Detalle
                                        : FormatoRecibosOficiales::Resumen;
    return c;
}

void SReporteRecibosOficiales::Imprime()
{
    controles::MuestraAyuda(QString());
    // When the report answers that no status was chosen, the committed box is ticked and focused,
    // but nothing is printed until the user asks again. The focus comes after PintaEstatus so that
    // its green is painted over the yellow.
    if (ImprimeRecibosOficiales(gConexion, Criterios()) == FinReporteRecibos::SinEstatus) {
        Check1[1]->setValue(true);
        PintaEstatus();
        Check1[1]->setFocus();
    }
    btnIMPRIMIR->setEnabled(true);
}

bool SReporteRecibosOficiales::eventFilter(QObject* o, QEvent* e)
{
    for (int i = 1; i <= 3; ++i) {
        if (o != Check1[size_t(i)]) continue;
        // Qt sends FocusOut to the old widget before FocusIn to the new one, so the full repaint
        // on leaving a box does not wipe the green of the box just entered.
        if (e->type() == QEvent::FocusIn) PintaCasilla(Check1[size_t(i)], kEstatusConFoco);
        if (e->type() == QEvent::FocusOut) PintaEstatus();
        if (e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                focusNextChild();
                // Returning true consumes the key: Enter goes forward and Escape back through the
                // tab order. Other keys, such as the space bar, fall through and reach the box.
                return true;
            }
            if (tecla == Qt::Key_Escape) {
                focusPreviousChild();
                return true;
            }
        }
    }
    // Escape walks back from the buttons as well: from exit to print, and from print to the final
    // date.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        if (o == btnIMPRIMIR) {
            txtFechaFIN->setFocus();
            return true;
        }
        if (o == btnSALIR) {
            btnIMPRIMIR->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace provexa::recibos
