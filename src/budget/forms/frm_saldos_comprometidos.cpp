/*
 * Runs the available-budget enquiry into a grid and prints its rows. The constructor lays out the
 * controls, builds one box per level from the account and cost-centre masks, connects them and
 * restores the remembered filter. ConsultarPresupuestoDisponible receives the rows one at a time
 * through a callback that fills both the grid and renglones_, and Imprime later works from
 * renglones_. The callback also processes pending events, so the user can cancel or close in
 * mid-run; ocupado_, detener_ and cerrarAlTerminar_ coordinate that.
 */
#include "budget/forms/frm_saldos_comprometidos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/recuerda_captura.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"

namespace provexa {

using controles::sButton;
using controles::sCheck;
using controles::sLabel;
using controles::sText;

namespace {

// Serves both as the object name and as the form key of the remembered filters; with another text,
// the captures already stored would no longer be found.
const QString kFormaSaldos = QStringLiteral("frmSaldosComprometidos");

// From the exact amount: a double shows the widest figures a column holds with other cents.
QString Dinero(const Moneda& m) { return impresion::FormatoImagen(QVariant(m.Texto()), QStringLiteral("#,##0.00")); }

}  // namespace

// Builds the key of one remembered level, with the index in two digits: "NivCta" and 3 give
// "NivCta03". Saving and reading both go through here, so their keys agree.
QString frmSaldosComprometidos::Clave(const QString& prefijo, int i)
{
    return prefijo + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
}

frmSaldosComprometidos::frmSaldosComprometidos(QWidget* padre) : QWidget(padre)
{
    setObjectName(kFormaSaldos);
    setWindowTitle(QStringLiteral("Presupuesto disponible"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(QStringLiteral("Presupuesto Disponible"));
    raiz->addWidget(NewSkin1);

    auto* filtros = new QHBoxLayout;
    frCuentas = new QGroupBox(QStringLiteral("CUENTAS"), this);
    (new QVBoxLayout(frCuentas))->addWidget(AreaCajasNivelesConEtiquetas(frCuentas, sText2, lblCuenta, QStringLiteral("sText2"),
                                                      QStringLiteral("lblCuenta")));
    // Brings the frame's mouse events to eventFilter, where a double click opens the form for the
    // level names.
    frCuentas->installEventFilter(this);
    filtros->addWidget(frCuentas);
    auto* frCC = new QGroupBox(QStringLiteral("CENTRO DE COSTO"), this);
    (new QVBoxLayout(frCC))->addWidget(AreaCajasNivelesConEtiquetas(frCC, CentroCosto, lblCCosto, QStringLiteral("CentroCosto"),
                                                 QStringLiteral("lblCCosto")));
    filtros->addWidget(frCC);

    auto* derecha = new QVBoxLayout;
    auto* frProceso = new QGroupBox(QStringLiteral("PROCESO"), this);
    auto* gp = new QGridLayout(frProceso);
    gp->addWidget(new QLabel(QStringLiteral("Mes"), frProceso), 0, 0);
    txtMesProceso = new sText(frProceso, QStringLiteral("txtMesProceso"));
    txtMesProceso->setMaxLength(2);
    gp->addWidget(txtMesProceso, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Año"), frProceso), 1, 0);
    txtAnoProceso = new sText(frProceso, QStringLiteral("txtAnoProceso"));
    // The year cannot be typed: the constructor puts the current one here, and the enquiry's
    // filter takes just the month from this frame.
    txtAnoProceso->setEnabled(false);
    gp->addWidget(txtAnoProceso, 1, 1);
    derecha->addWidget(frProceso);
    frOrdenado = new QGroupBox(QStringLiteral("Ordenado por"), this);
    frOrdenado->setObjectName(QStringLiteral("frOrdenado"));
    auto* vo = new QVBoxLayout(frOrdenado);
    opOrdenado0 = new QRadioButton(QStringLiteral("Cuenta/C. Costo"), frOrdenado);
    opOrdenado0->setObjectName(QStringLiteral("opOrdenado(0)"));
    opOrdenado1 = new QRadioButton(QStringLiteral("C. Costo/Cuenta"), frOrdenado);
    opOrdenado1->setObjectName(QStringLiteral("opOrdenado(1)"));
    opOrdenado0->setChecked(true);
    vo->addWidget(opOrdenado0);
    vo->addWidget(opOrdenado1);
    derecha->addWidget(frOrdenado);
    filtros->addLayout(derecha);
    raiz->addLayout(filtros);

    FG = new QTableWidget(0, 6, this);
    FG->setObjectName(QStringLiteral("FG"));
    FG->setHorizontalHeaderLabels({QStringLiteral("CUENTA"), QStringLiteral("C. COSTO"), QStringLiteral("ASIGNADO"),
                                   QStringLiteral("EJERCIDO"), QStringLiteral("COMPROMETIDO"),
                                   QStringLiteral("DISPONIBLE")});
    FG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FG->verticalHeader()->setVisible(false);
    // Widths in twips, at 15 to the pixel: 2295 gives 153 pixels and 1950 gives 130.
    const int anchos[] = {2295, 2295, 1950, 1950, 1950, 1950};
    for (int i = 0; i < 6; ++i) FG->setColumnWidth(i, anchos[i] / 15);
    raiz->addWidget(FG, 1);

    auto* pie = new QHBoxLayout;
    chkRecordarUltimaConsulta = new sCheck(QStringLiteral("Ultima Consulta"), this, QStringLiteral("chkRecordarUltimaConsulta"));
    chkResumen = new sCheck(QStringLiteral("Resumen al Imprimir"), this, QStringLiteral("chkResumen"));
    pie->addWidget(chkRecordarUltimaConsulta);
    pie->addWidget(chkResumen);
    pie->addWidget(new QLabel(QStringLiteral("Registros:"), this));
    lblRegistros = new sLabel(this, QStringLiteral("lblRegistros"));
    pie->addWidget(lblRegistros);
    pie->addStretch();
    btnGenerar = new sButton(QStringLiteral("&Generar"), this, QStringLiteral("btnGenerar"));
    btnCancelar = new sButton(QStringLiteral("&Cancelar"), this, QStringLiteral("btnCancelar"));
    btnImprimir = new sButton(QStringLiteral("&Imprimir"), this, QStringLiteral("btnImprimir"));
    btnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("btnSalir"));
    for (sButton* b : {btnGenerar, btnCancelar, btnImprimir, btnSalir}) pie->addWidget(b);
    raiz->addLayout(pie);
    // Cancel appears during a run, while printing and the summary option become available once a
    // run has ended.
    btnCancelar->setVisible(false);
    btnImprimir->setEnabled(false);
    chkResumen->setVisible(false);

    connect(btnGenerar, &QPushButton::clicked, this, &frmSaldosComprometidos::ConsultarPresupuestoDisponible);
    // Cancelling just raises the flag; the row callback reads it after the current row and ends
    // the enquiry.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        detener_ = true;
        btnCancelar->setVisible(false);
    });
    connect(btnImprimir, &QPushButton::clicked, this, &frmSaldosComprometidos::Imprime);
    connect(btnSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(chkRecordarUltimaConsulta, &QCheckBox::clicked, this, [this](bool si) { RecuerdaFiltro(si); });
    connect(txtMesProceso, &sText::KeyPress, this, [](int* k) {
        if (!((*k >= '0' && *k <= '9') || *k == 8 || *k == 13)) *k = 0;
    });
    // A month from 1 to 12 is shown in two digits, so "3" becomes "03"; "13" or "0" empties the
    // box, and an empty box is left alone.
    connect(txtMesProceso, &sText::Modificado, this, [this] {
        const QString t = txtMesProceso->CurrentText().trimmed();
        const int m = t.toInt();
        if (t.isEmpty()) return;
        if (m < 1 || m > 12) txtMesProceso->setText(QString());
        else txtMesProceso->setText(RellenaCeros(m, 2));
    });

    const QDate hoy = QDate::currentDate();
    txtAnoProceso->setText(QString::number(hoy.year()));
    ContextoSesion ctx;
    ctx.AbreContable();
    // Without an account mask the constructor ends early: each list keeps its single first box
    // with no handlers connected, and the month stays empty.
    const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
    if (mascara.isEmpty()) {
        Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"),
                Icono::Informacion, windowTitle());
        return;
    }
    // Adds the boxes of the deeper levels to both lists, so it has to run before PreparaCajas,
    // which connects just the boxes it finds there. The controls created above must exist by now
    // as well, because the call also arranges the window's tab order.
    DisponeCajasCuentaYCCosto(ctx.contable, mascara, sText2, lblCuenta, CentroCosto, lblCCosto, frOrdenado);

    PreparaCajas(sText2, kTipoCuenta, QStringLiteral("NivCta"));
    PreparaCajas(CentroCosto, kTipoCCosto, QStringLiteral("NivCCto"));
    // setChecked does not emit clicked, the signal connected above, so the filter has to be
    // restored by a direct call.
    if (gRecordarUltimaCaptura) {
        chkRecordarUltimaConsulta->setChecked(true);
        RecuerdaFiltro(true);
    }
    txtMesProceso->setText(RellenaCeros(hoy.month(), 2));
}

frmSaldosComprometidos::~frmSaldosComprometidos() { controles::MuestraAyuda(QString()); }

// Connects each box of one list: it limits the keys, pads a lone number to the width of its level
// when the focus leaves, and stores the text when a change is taken. i is the level counted from
// 0, used for both the width and the key.
void frmSaldosComprometidos::PreparaCajas(const QList<sText*>& cajas, int tipo, const QString& prefijo)
{
    for (int i = 0; i < cajas.size(); ++i) {
        sText* c = cajas[i];
        connect(c, &sText::KeyPress, this, [](int* k) {
            if (!((*k >= '0' && *k <= '9') || *k == 8 || *k == 13 || *k == ',' || *k == '-')) *k = 0;
        });
        connect(c, &sText::LostFocus, this, [c, tipo, i] { RellenaNivel(c, AnchoNivel(tipo, i)); });
        // Padding comes before saving, so the stored text is the padded one. The capture is stored
        // whether or not the check box is ticked; the box decides just whether it is read back.
        connect(c, &sText::Modificado, this, [c, tipo, i, prefijo] {
            RellenaNivel(c, AnchoNivel(tipo, i));
            ContextoSesion ctx;
            RecuerdaUltimaCaptura(ctx.empresa, ctx.usuario, kFormaSaldos, Clave(prefijo, i), modo_recuerda::kGuarda,
                                  c->CurrentText());
        });
    }
}

// Reads each level under the keys that PreparaCajas writes, "NivCta00" being the first account
// level. The loops follow the boxes present, so a capture stored for a level that has no box is
// not read.
void frmSaldosComprometidos::RecuerdaFiltro(bool recordar)
{
    ContextoSesion ctx;
    const auto recordado = [&](const QString& prefijo, int i) {
        return recordar ? RecuerdaUltimaCaptura(ctx.empresa, ctx.usuario, kFormaSaldos, Clave(prefijo, i), modo_recuerda::kLee)
                        : QString();
    };
    for (int i = 0; i < sText2.size(); ++i) sText2[i]->setText(recordado(QStringLiteral("NivCta"), i));
    for (int i = 0; i < CentroCosto.size(); ++i) CentroCosto[i]->setText(recordado(QStringLiteral("NivCCto"), i));
}

// Returning true consumes the double click; everything else goes on to the base class.
bool frmSaldosComprometidos::eventFilter(QObject* o, QEvent* e)
{
    if (o == frCuentas && e->type() == QEvent::MouseButtonDblClick) {
        AbreForma(QStringLiteral("frmPersonalizarNombreNiveles"), {}, {}, Presentacion::Modal);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// During a run the close is refused and postponed, because the callback still uses this object and
// an accepted close would delete it. detener_ makes the callback stop, and cerrarAlTerminar_ makes
// the enquiry call close() again at its end.
void frmSaldosComprometidos::closeEvent(QCloseEvent* e)
{
    detener_ = true;
    if (ocupado_) {
        // The run ends after the current row; the window closes then.
        cerrarAlTerminar_ = true;
        e->ignore();
        return;
    }
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

void frmSaldosComprometidos::ConsultarPresupuestoDisponible()
{
    // The callback processes events, so a second click can arrive while the first run is still on
    // the stack; this test turns it away.
    if (ocupado_) return;
    ocupado_ = true;
    chkResumen->setVisible(false);
    chkResumen->setChecked(false);
    btnCancelar->setVisible(true);
    btnImprimir->setEnabled(false);
    detener_ = false;
    // Grid and renglones_ are emptied together and grow together, so row n of one is element n of
    // the other.
    FG->setRowCount(0);
    renglones_.clear();
    lblRegistros->setText(QString());
    QApplication::setOverrideCursor(Qt::WaitCursor);

    FiltroPresupuestoDisponible f;
    for (sText* c : sText2) f.nivelesCuenta << c->CurrentText();
    for (sText* c : CentroCosto) f.nivelesCCosto << c->CurrentText();
    f.mes = txtMesProceso->CurrentText().trimmed().toInt();
    f.porCCosto = opOrdenado1->isChecked();
    ContextoSesion ctx;
    ctx.AbreContable();
    // The namespace is needed: inside the class the bare name would find this method and not the
    // free function that does the query.
    provexa::ConsultarPresupuestoDisponible(ctx, f, [this](const RenglonDisponible& r) {
        const int fila = FG->rowCount();
        FG->insertRow(fila);
        const QString textos[] = {r.cuenta, r.ccosto, Dinero(r.asignado), Dinero(r.ejercido), Dinero(r.comprometido),
                                  Dinero(r.disponible)};
        // The texts follow the header order; the two keys are centred and the four amounts aligned
        // to the right.
        for (int i = 0; i < 6; ++i) {
            auto* item = new QTableWidgetItem(textos[i]);
            item->setTextAlignment(i < 2 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
            FG->setItem(fila, i, item);
        }
        // The row is kept before events are processed, so a cancelled run still holds the row just
        // shown. Processing events is what lets a click on Cancel or on the window's close button
        // set detener_; the false returned then ends the enquiry.
        renglones_.push_back(r);
        QApplication::processEvents();
        return !detener_;
    });
    QApplication::restoreOverrideCursor();
    if (renglones_.empty()) {
        Mensaje(QStringLiteral("No se encontraron coincidencias para mostrar"), Icono::Informacion, windowTitle());
        chkResumen->setChecked(false);
    }
    lblRegistros->setText(QString::number(renglones_.size()));
    chkResumen->setVisible(true);
    detener_ = false;
    btnCancelar->setVisible(false);
    btnImprimir->setEnabled(true);
    ocupado_ = false;
    // Has to come last: with ocupado_ still set closeEvent would refuse again, and after an
    // accepted close the window is due for deletion.
    if (cerrarAlTerminar_) close();
}

// Prints the rows kept from the last run without querying again. The test for no rows matters
// because the button is enabled even after a run that found nothing.
void frmSaldosComprometidos::Imprime()
{
    if (renglones_.empty()) return;
    ContextoSesion ctx;
    ctx.AbreContable();
    ImprimirPresupuestoDisponible(ctx.contable, renglones_, chkResumen->isChecked(), opOrdenado1->isChecked(),
                                  txtMesProceso->CurrentText());
}

}  // namespace provexa
