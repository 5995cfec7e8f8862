/*
 * Gathers the period, the kind of movement, the order and the level filters of a report and hands
 * them to the free function ImprimirComprometido. The constructor reads the account mask from
 * accounting, lays out one box per level and lets PreparaCajas connect them, so each box pads its
 * text and remembers it when modified. Printing reads the boxes as they stand at that moment into
 * a FiltroComprometido. imprimiendo_ keeps a second print from starting inside the first.
 */
#include "budget/forms/frm_reporte_comprometido.h"

#include <QApplication>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "budget/reporte_comprometido.h"
#include "core/parametros.h"
#include "core/recuerda_captura.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

using controles::sButton;
using controles::sText;

namespace {

const QString kForma = QStringLiteral("frmReporteComprometido");
const QString kCaptionComprometido = QStringLiteral("Reporte de comprometido");

// Builds the name a level's text is remembered under, with the index padded to two digits: prefix
// "NivCta" and level 0 give "NivCta00".
QString Clave(const QString& prefijo, int i) { return prefijo + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }

}  // namespace

frmReporteComprometido::frmReporteComprometido(QWidget* padre) : QWidget(padre)
{
    setObjectName(kForma);
    setWindowTitle(kCaptionComprometido);
    // Closing deletes the form, so it must live on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(QStringLiteral("Reporte de comprometidos"));
    raiz->addWidget(NewSkin1);

    auto* arriba = new QHBoxLayout;
    auto* frFecha = new QGroupBox(QStringLiteral("FECHA"), this);
    auto* gf = new QGridLayout(frFecha);
    gf->addWidget(new QLabel(QStringLiteral("del"), frFecha), 0, 0);
    txtFechaINI = new sText(frFecha, QStringLiteral("txtFechaINI"), sText::Fecha);
    txtFechaINI->setHelp(QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha."));
    gf->addWidget(txtFechaINI, 0, 1);
    gf->addWidget(new QLabel(QStringLiteral("al"), frFecha), 0, 2);
    txtFechaFIN = new sText(frFecha, QStringLiteral("txtFechaFIN"), sText::Fecha);
    txtFechaFIN->setHelp(QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha."));
    gf->addWidget(txtFechaFIN, 0, 3);
    OptComprometido = new QRadioButton(QStringLiteral("Comprometido"), frFecha);
    OptComprometido->setObjectName(QStringLiteral("OptComprometido"));
    optEjecido = new QRadioButton(QStringLiteral("Ejercido"), frFecha);
    optEjecido->setObjectName(QStringLiteral("optEjecido"));
    // The two buttons share frFecha as parent, which makes them exclude each other; one starts
    // checked so that there is a choice from the outset.
    OptComprometido->setChecked(true);
    gf->addWidget(OptComprometido, 1, 1);
    gf->addWidget(optEjecido, 1, 3);
    arriba->addWidget(frFecha);
    frOrdenado = new QGroupBox(QStringLiteral("Ordenado por"), this);
    frOrdenado->setObjectName(QStringLiteral("frOrdenado"));
    auto* vo = new QVBoxLayout(frOrdenado);
    const QString opciones[] = {QStringLiteral("Cuenta/C. Costo"), QStringLiteral("C. Costo/Cuenta"),
                                QStringLiteral("Resumen")};
    // The position in opOrdenado carries the meaning: ImprimirComprometido reads index 1 as cost
    // centre first and index 2 as summary. Reordering the captions means changing that test as
    // well.
    for (int i = 0; i < 3; ++i) {
        auto* op = new QRadioButton(opciones[i], frOrdenado);
        op->setObjectName(QStringLiteral("opOrdenado(%1)").arg(i));
        vo->addWidget(op);
        opOrdenado << op;
    }
    opOrdenado.first()->setChecked(true);
    arriba->addWidget(frOrdenado);
    raiz->addLayout(arriba);

    auto* filtros = new QHBoxLayout;
    auto* frCuenta = new QGroupBox(QStringLiteral("CUENTA"), this);
    (new QVBoxLayout(frCuenta))
        ->addWidget(AreaCajasNivelesConEtiquetas(frCuenta, sTxtCuenta, lblCuenta, QStringLiteral("sTxtCuenta"),
                                                 QStringLiteral("lblCuenta")));
    filtros->addWidget(frCuenta);
    auto* frCC = new QGroupBox(QStringLiteral("CENTRO DE COSTO"), this);
    (new QVBoxLayout(frCC))
        ->addWidget(AreaCajasNivelesConEtiquetas(frCC, sTxtCentroCosto, lblCCosto, QStringLiteral("sTxtCentroCosto"),
                                                 QStringLiteral("lblCCosto")));
    filtros->addWidget(frCC);
    raiz->addLayout(filtros);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnIMPRIMIR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    botones->addWidget(btnIMPRIMIR);
    botones->addWidget(btnSALIR);
    raiz->addLayout(botones);
    raiz->addStretch();
    // Both buttons go through eventFilter, which gives Escape its backward step.
    btnIMPRIMIR->installEventFilter(this);
    btnSALIR->installEventFilter(this);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, &frmReporteComprometido::ImprimirComprometido);
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);

    // The default period is the current day alone. It is set before the mask is read, so the dates
    // are filled in even if accounting is not available.
    const QDate hoy = QDate::currentDate();
    txtFechaINI->setText(hoy);
    txtFechaFIN->setText(hoy);
    ContextoSesion ctx;
    ctx.AbreContable();
    const QString mascara = LeeMascaraContable(ctx.contable, kTipoCuenta);
    // Without a mask there are no levels to lay out, so the constructor stops here, with the boxes
    // neither arranged nor connected.
    if (mascara.isEmpty()) {
        Mensaje(QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"),
                Icono::Informacion, kCaptionComprometido);
        return;
    }
    // Has to come before PreparaCajas, which connects only the boxes found in the lists when it is
    // called.
    DisponeCajasCuentaYCCosto(ctx.contable, mascara, sTxtCuenta, lblCuenta, sTxtCentroCosto, lblCCosto, frOrdenado);
    // Only the account boxes restrict the keys; the cost-centre boxes take other characters too.
    PreparaCajas(sTxtCuenta, kTipoCuenta, QStringLiteral("NivCta"), true);
    PreparaCajas(sTxtCentroCosto, kTipoCCosto, QStringLiteral("NivCCto"), false);
}

frmReporteComprometido::~frmReporteComprometido() { controles::MuestraAyuda(QString()); }

// Connects the boxes of one key type. The index of a box in the list is its level: it selects both
// the padding width and the name its text is stored under.
void frmReporteComprometido::PreparaCajas(const QList<sText*>& cajas, int tipo, const QString& prefijo, bool filtraTeclas)
{
    for (int i = 0; i < cajas.size(); ++i) {
        sText* c = cajas[i];
        if (filtraTeclas)
            connect(c, &sText::KeyPress, this, [](int* k) {
                // Digits, comma and hyphen are what lists and ranges such as 1,3,5-9 need; 8 and
                // 13 are Backspace and Enter. Other codes are replaced by 0.
                if (!((*k >= '0' && *k <= '9') || *k == 8 || *k == 13 || *k == ',' || *k == '-')) *k = 0;
            });
        // The lambda copies c, tipo and i because it runs long after the loop has ended; a
        // reference to i would dangle.
        connect(c, &sText::LostFocus, this, [c, tipo, i] { RellenaNivel(c, AnchoNivel(tipo, i)); });
        // Padding comes first so that the remembered text is the padded one.
        connect(c, &sText::Modificado, this, [c, tipo, i, prefijo] {
            RellenaNivel(c, AnchoNivel(tipo, i));
            // A session of its own, since the one in the constructor is gone by the time this
            // runs.
            ContextoSesion ctx;
            RecuerdaUltimaCaptura(ctx.empresa, ctx.usuario, kForma, Clave(prefijo, i), modo_recuerda::kGuarda,
                                  c->CurrentText());
        });
    }
}

bool frmReporteComprometido::event(QEvent* e)
{
    // Coming back to the window makes the print button usable again. The event still goes on to
    // QWidget, which needs it for its own handling.
    if (e->type() == QEvent::WindowActivate) btnIMPRIMIR->setEnabled(true);
    return QWidget::event(e);
}

// Escape walks backwards through the form: from the exit button to the print button, and from
// there to the final date. Returning true consumes the key; everything else takes the normal
// route.
bool frmReporteComprometido::eventFilter(QObject* o, QEvent* e)
{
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

// Copies the form into a filter and prints it, with the wait cursor on for the whole call.
void frmReporteComprometido::ImprimirComprometido()
{
    // Ignores a request that arrives while a report is still being printed.
    if (imprimiendo_) return;
    imprimiendo_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FiltroComprometido f;
    f.fechaInicial = txtFechaINI->Text().toDate();
    f.fechaFinal = txtFechaFIN->Text().toDate();
    f.ejercido = optEjecido->isChecked();
    // Index 0 is the fallback and is not tested, so account first also applies if no option is
    // checked.
    f.orden = opOrdenado[2]->isChecked()   ? OrdenComprometido::Resumen
              : opOrdenado[1]->isChecked() ? OrdenComprometido::CCostoCuenta
                                           : OrdenComprometido::CuentaCCosto;
    // Blank boxes are added too, so the position in each list still tells the level.
    for (sText* c : sTxtCuenta) f.nivelesCuenta << c->CurrentText();
    for (sText* c : sTxtCentroCosto) f.nivelesCCosto << c->CurrentText();
    // The qualifier is required: unqualified, the name would find the member function, which takes
    // no arguments.
    provexa::ImprimirComprometido(f, kCaptionComprometido);
    QApplication::restoreOverrideCursor();
    imprimiendo_ = false;
    btnIMPRIMIR->setEnabled(true);
}

}  // namespace provexa
