/*
 * Shows a small window that asks for a period, an account and an optional cost centre and prints
 * the commitments report for them. The constructor lays out the controls, fills in the current
 * month and hands both rows of level boxes to PreparaCajasClave. Imprime later joins the typed
 * levels into keys and passes them with the dates to ImprimirReporteCompromisos. The constructor
 * and Imprime each open an accounting connection of their own, so none is held while the window
 * waits.
 */
#include "budget/forms/vd_frm_reporte_solic_pago.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/cajas_clave.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "budget/reporte_compromisos.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"

namespace provexa {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

const QString kCaptionSolicPago = QStringLiteral("Reporte de Compromisos");

// A box without a valid date gives an empty text, because an invalid QDate formats to nothing; 5
// March 2024 gives "05/03/2024".
QString TextoFecha(const sText* caja) { return caja->Text().toDate().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

VDfrmReporteSolicPago::VDfrmReporteSolicPago(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("VDfrmReporteSolicPago"));
    setWindowTitle(kCaptionSolicPago);
    // Closing destroys the window, so it must be created with new, and a pointer kept to it
    // dangles after Salir.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(kCaptionSolicPago);
    raiz->addWidget(NewSkin1);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Fecha       del"), this), 0, 0);
    txtFechaIni = new sText(this, QStringLiteral("txtFechaIni"), sText::Fecha);
    g->addWidget(txtFechaIni, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Al"), this), 0, 2);
    txtFechaFin = new sText(this, QStringLiteral("txtFechaFin"), sText::Fecha);
    g->addWidget(txtFechaFin, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Cuenta:"), this), 1, 0);
    // This puts just element 0 of each row in the layout, so the lists must be filled here before
    // PreparaCajasClave receives them below.
    g->addWidget(AreaCajasNiveles(this, sText2, QStringLiteral("sText2")), 1, 1, 1, 3);
    lblCuenta = new sLabel(this, QStringLiteral("lblCuenta"));
    g->addWidget(lblCuenta, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Centro de Costo"), this), 3, 0);
    g->addWidget(AreaCajasNiveles(this, CentroCosto, QStringLiteral("CentroCosto")), 3, 1, 1, 3);
    lblCCosto = new sLabel(this, QStringLiteral("lblCCosto"));
    g->addWidget(lblCCosto, 4, 1, 1, 3);
    raiz->addLayout(g);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnIMPRIMIR = new sButton(QStringLiteral("Impimir"), this, QStringLiteral("btnIMPRIMIR"));
    btnSALIR = new sButton(QStringLiteral("Salir"), this, QStringLiteral("btnSALIR"));
    botones->addWidget(btnIMPRIMIR);
    botones->addWidget(btnSALIR);
    raiz->addLayout(botones);
    raiz->addStretch();
    connect(btnIMPRIMIR, &QPushButton::clicked, this, &VDfrmReporteSolicPago::Imprime);
    connect(btnSALIR, &QPushButton::clicked, this, &QWidget::close);

    const QDate hoy = QDate::currentDate();
    // The period starts as the whole current month: in February 2024, from the 1st to the 29th.
    txtFechaIni->setText(QDate(hoy.year(), hoy.month(), 1));
    txtFechaFin->setText(QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
    ContextoSesion ctx;
    ctx.AbreContable();
    PreparaCajasClave(ctx.contable, this, sText2, lblCuenta, CentroCosto, lblCCosto, kCaptionSolicPago, false);
}

VDfrmReporteSolicPago::~VDfrmReporteSolicPago() { controles::MuestraAyuda(QString()); }

void VDfrmReporteSolicPago::Imprime()
{
    // The button stays disabled while the report runs, so a second click cannot start another one.
    btnIMPRIMIR->setEnabled(false);
    ContextoSesion ctx;
    ctx.AbreContable();
    ImprimirReporteCompromisos(ctx, ObtenCuentaDeNiveles(ctx.contable, sText2, kTipoCuenta).trimmed(),
                               ObtenCuentaDeNiveles(ctx.contable, CentroCosto, kTipoCCosto).trimmed(),
                               TextoFecha(txtFechaIni), TextoFecha(txtFechaFin));
    btnIMPRIMIR->setEnabled(true);
}

}  // namespace provexa
