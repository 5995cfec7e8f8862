/*
 * Builds the window that gathers a warehouse, a date range and account levels, and passes them to
 * the requisitions report. The constructor creates the controls, connects their signals, then sets
 * both dates to today and loads the warehouses from the database. Imprime copies the entries into
 * a FiltroRequisiciones, opens the accounting connection through a session context and calls
 * ImprimirRequisicionesPorCuenta. The event handlers move the focus by keyboard and bring the
 * print button back, while imprimiendo_ keeps a second run from starting inside the first.
 */
#include "budget/forms/frm_reporte_requisiciones.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/reporte_requisiciones.h"
#include "core/basedatos.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"

namespace provexa {

using controles::sButton;
using controles::sText;

namespace {

const QString kCaptionRequisiciones = QStringLiteral("Reporte de comprometido");

}  // namespace

frmReporteRequisicionesporCuenta::frmReporteRequisicionesporCuenta(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmReporteRequisicionesporCuenta"));
    setWindowTitle(kCaptionRequisiciones);
    // Closing the window also deletes it, so it has to be created with new, and a pointer kept to
    // it is no longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(QStringLiteral("Reporte de requisiciones por dia y cuenta"));
    raiz->addWidget(NewSkin1);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("ALMACEN"), this), 0, 0);
    CboAlmacen = new QComboBox(this);
    CboAlmacen->setObjectName(QStringLiteral("CboAlmacen"));
    CboAlmacen->setPlaceholderText(QStringLiteral("Seleccione Almacen"));
    // The filter sees the combo's keys before the combo does, which lets Enter and Escape move the
    // focus instead.
    CboAlmacen->installEventFilter(this);
    g->addWidget(CboAlmacen, 0, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("FECHA"), this), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Del"), this), 1, 1);
    txtFechaINI = new sText(this, QStringLiteral("txtFechaINI"), sText::Fecha);
    txtFechaINI->setHelp(QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha."));
    g->addWidget(txtFechaINI, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("al"), this), 1, 3);
    txtFechaFIN = new sText(this, QStringLiteral("txtFechaFIN"), sText::Fecha);
    txtFechaFIN->setHelp(QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha."));
    g->addWidget(txtFechaFIN, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("CUENTA"), this), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("CENTRO DE COSTO"), this), 3, 0);
    // Column 0 holds the captions, so level i goes to column i + 1 in both rows: i = 0 lands in
    // column 1 and i = 3 in column 4. The order of sTxtCuenta is the level order that Imprime
    // passes on.
    for (int i = 0; i < 4; ++i) {
        auto* cuenta = new sText(this, QStringLiteral("sTxtCuenta(%1)").arg(i));
        g->addWidget(cuenta, 2, i + 1);
        sTxtCuenta << cuenta;
        auto* cc = new sText(this, QStringLiteral("sTxtCentroCosto(%1)").arg(i));
        g->addWidget(cc, 3, i + 1);
        sTxtCentroCosto << cc;
    }
    raiz->addLayout(g);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnIMPRIMIR = new sButton(QStringLiteral("Imprimir"), this, QStringLiteral("btnIMPRIMIR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    botones->addWidget(btnIMPRIMIR);
    botones->addWidget(btnSALIR);
    raiz->addLayout(botones);
    raiz->addStretch();
    btnIMPRIMIR->installEventFilter(this);
    btnSALIR->installEventFilter(this);
    connect(btnIMPRIMIR, &QPushButton::clicked, this, &frmReporteRequisicionesporCuenta::Imprime);
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);

    for (int i = 0; i < 4; ++i) {
        sText* c = sTxtCuenta[i];
        // Besides digits, comma and dash, codes 8 (backspace) and 13 (Enter) are let through;
        // another key is set to 0 through the pointer.
        connect(c, &sText::KeyPress, this, [](int* k) {
            if (!((*k >= '0' && *k <= '9') || *k == 8 || *k == 13 || *k == ',' || *k == '-')) *k = 0;
        });
        // A level taken moves on to the next one.
        if (i < 3) connect(c, &sText::Modificado, this, [this, i] { sTxtCuenta[i + 1]->setFocus(); });
    }

    // With both ends on today, an untouched form asks for a single day.
    const QDate hoy = QDate::currentDate();
    txtFechaINI->setText(hoy);
    txtFechaFIN->setText(hoy);
    // The reserved warehouse of key 0 is not offered.
    if (const RecordsetRef rs = EjecutaSP(gConexion, false,
                                          QStringLiteral("SELECT ALM_CLAVE, ALM_NOMBRE FROM INV_Almacen "
                                                         "WHERE ALM_CLAVE <> 0 ORDER BY ALM_CLAVE"))) {
        for (; !rs->EOF_(); rs->MoveNext()) {
            const int clave = NuloALargo(rs->Campo(QStringLiteral("ALM_CLAVE")));
            // The number goes in as item data, which Imprime reads back, so the caption can change
            // freely. Key 7 is shown as "0007 - " and the name.
            CboAlmacen->addItem(RellenaCerosIzquierda(clave, 4) + QStringLiteral(" - ") +
                                    NuloATexto(rs->Campo(QStringLiteral("ALM_NOMBRE"))),
                                clave);
        }
    }
    // With no warehouse loaded the index stays at -1 and Imprime returns at once.
    if (CboAlmacen->count() > 0) CboAlmacen->setCurrentIndex(0);
}

// Sends an empty help text, so that no hint of these boxes outlives the window.
frmReporteRequisicionesporCuenta::~frmReporteRequisicionesporCuenta() { controles::MuestraAyuda(QString()); }

// Activation can also come in the middle of a run, so imprimiendo_, and not the state of the
// button, is what holds back a second report.
bool frmReporteRequisicionesporCuenta::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) btnIMPRIMIR->setEnabled(true);
    return QWidget::event(e);
}

// Returning true consumes the key, so the control never acts on it. Enter on the combo goes
// forward; Escape goes back one step, from the exit button to the print button and from there to
// the final date. Other keys follow the normal path.
bool frmReporteRequisicionesporCuenta::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (o == CboAlmacen && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
        if (o == CboAlmacen && k == Qt::Key_Escape) {
            focusPreviousChild();
            return true;
        }
        if (o == btnIMPRIMIR && k == Qt::Key_Escape) {
            txtFechaFIN->setFocus();
            return true;
        }
        if (o == btnSALIR && k == Qt::Key_Escape) {
            btnIMPRIMIR->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmReporteRequisicionesporCuenta::Imprime()
{
    if (imprimiendo_ || CboAlmacen->currentIndex() < 0) return;
    imprimiendo_ = true;
    btnIMPRIMIR->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FiltroRequisiciones f;
    f.almacen = CboAlmacen->currentData().toInt();
    f.textoAlmacen = CboAlmacen->currentText();
    // An empty date box yields an invalid QDate, which is handed to the report as it is.
    f.fechaInicial = txtFechaINI->Text().toDate();
    f.fechaFinal = txtFechaFIN->Text().toDate();
    for (sText* c : sTxtCuenta) f.nivelesCuenta << c->CurrentText();
    {
        // The block ends the life of the context before the cursor and the button are restored.
        ContextoSesion ctx;
        ctx.AbreContable();
        ImprimirRequisicionesPorCuenta(ctx, f, kCaptionRequisiciones);
    }
    QApplication::restoreOverrideCursor();
    btnIMPRIMIR->setEnabled(true);
    imprimiendo_ = false;
}

}  // namespace provexa
