/*
 * Collects an account and a cost centre from level boxes, runs RegeneraSaldos on them and shows
 * its progress. The run is synchronous: its callback updates the bar and pumps the event loop, so
 * clicks and close requests can arrive in the middle of Regenera. procesando_ guards against both,
 * in Regenera and in closeEvent, while Habilita locks the controls. cajasCCosto_, settled once in
 * the constructor, decides whether the cost-centre boxes are enabled and read.
 */
#include "budget/forms/frm_regenerar_saldos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

#include "accountinglink/contexto_sesion.h"
#include "budget/forms/cajas_clave.h"
#include "budget/forms/niveles_contables.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "budget/regenera_saldos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/ayuda.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

using controles::sButton;
using controles::sLabel;
using controles::sText;

namespace {

const QString kCaption = QStringLiteral("Regeneración de saldos");

}  // namespace

frmRegenerarSaldos::frmRegenerarSaldos(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("frmRegenerarSaldos"));
    setWindowTitle(kCaption);
    // Closing also destroys the form, so it has to be created with new and must not be used after
    // a close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    NewSkin1 = new controles::NewSkin(this, QStringLiteral("NewSkin1"));
    NewSkin1->setCaption(kCaption);
    raiz->addWidget(NewSkin1);

    auto* datos = new QGroupBox(QStringLiteral("Datos a Procesar"), this);
    auto* g = new QGridLayout(datos);
    g->addWidget(new QLabel(QStringLiteral("CUENTA"), datos), 0, 0);
    g->addWidget(AreaCajasNiveles(datos, sText2, QStringLiteral("sText2")), 0, 1);
    sLblCuenta = new sLabel(datos, QStringLiteral("sLblCuenta"));
    g->addWidget(sLblCuenta, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("C. COSTO"), datos), 2, 0);
    g->addWidget(AreaCajasNiveles(datos, CentroCosto, QStringLiteral("CentroCosto")), 2, 1);
    sLblCCosto = new sLabel(datos, QStringLiteral("sLblCCosto"));
    g->addWidget(sLblCCosto, 3, 1);
    raiz->addWidget(datos);

    frProceso = new QGroupBox(QStringLiteral("Procesando "), this);
    auto* p = new QVBoxLayout(frProceso);
    PBMenu = new QProgressBar(frProceso);
    PBMenu->setObjectName(QStringLiteral("PBMenu"));
    PBMenu->setRange(0, 100);
    p->addWidget(PBMenu);
    lblProceso = new sLabel(frProceso, QStringLiteral("lblProceso"));
    lblCuenta = new sLabel(frProceso, QStringLiteral("lblCuenta"));
    lblCCosto = new sLabel(frProceso, QStringLiteral("lblCCosto"));
    lblPartida = new sLabel(frProceso, QStringLiteral("lblPartida"));
    for (QLabel* l : {static_cast<QLabel*>(lblProceso), static_cast<QLabel*>(lblCuenta),
                      static_cast<QLabel*>(lblCCosto), static_cast<QLabel*>(lblPartida)})
        p->addWidget(l);
    raiz->addWidget(frProceso);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnAceptar = new sButton(QStringLiteral("&Aceptar"), this, QStringLiteral("btnAceptar"));
    sbtnSalir = new sButton(QStringLiteral("&Salir"), this, QStringLiteral("sbtnSalir"));
    botones->addWidget(btnAceptar);
    botones->addWidget(sbtnSalir);
    raiz->addLayout(botones);
    raiz->addStretch();
    // Hides the bar until the first run shows it.
    LimpiaProgreso();

    connect(btnAceptar, &QPushButton::clicked, this, &frmRegenerarSaldos::Regenera);
    connect(sbtnSalir, &QPushButton::clicked, this, &QWidget::close);

    ContextoSesion ctx;
    ctx.AbreContable();
    // PreparaCajasClave sits on the left of && so that it runs in both cases; with the operands
    // swapped, EMP_PttosValidarSoloCuenta would skip the preparation of the account boxes too.
    cajasCCosto_ = PreparaCajasClave(ctx.contable, this, sText2, sLblCuenta, CentroCosto, sLblCCosto, kCaption, true) &&
                   !Parametros().EMP_PttosValidarSoloCuenta;
}

// Repeats the help reset of closeEvent because a form deleted along with its parent gets no close
// event.
frmRegenerarSaldos::~frmRegenerarSaldos() { controles::MuestraAyuda(QString()); }

void frmRegenerarSaldos::closeEvent(QCloseEvent* e)
{
    // A close accepted here would schedule the form for deletion while the progress callback is
    // still writing to its widgets.
    if (procesando_) {
        e->ignore();
        return;
    }
    controles::MuestraAyuda(QString());
    QWidget::closeEvent(e);
}

// The cost-centre boxes need cajasCCosto_ as well as si; otherwise unlocking the form after a run
// would open boxes the constructor had ruled out.
void frmRegenerarSaldos::Habilita(bool si)
{
    btnAceptar->setEnabled(si);
    sbtnSalir->setEnabled(si);
    for (sText* c : sText2) c->setEnabled(si);
    for (sText* c : CentroCosto) c->setEnabled(si && cajasCCosto_);
}

void frmRegenerarSaldos::LimpiaProgreso()
{
    PBMenu->setValue(0);
    PBMenu->setVisible(false);
    for (sLabel* l : {lblProceso, lblCuenta, lblCCosto, lblPartida}) l->setText(QString());
}

void frmRegenerarSaldos::Regenera()
{
    // The callback pumps events, so a second call could come in before the first one ends.
    if (procesando_) return;
    QString cuenta, ccosto;
    {
        // The keys are read on the accounting connection; the regeneration works on the company's alone.
        ContextoSesion ctx;
        ctx.AbreContable();
        cuenta = ObtenCuentaDeNiveles(ctx.contable, sText2, kTipoCuenta).trimmed();
        // Without usable cost-centre boxes ccosto stays empty and the run gets only the account.
        if (cajasCCosto_) ccosto = ObtenCuentaDeNiveles(ctx.contable, CentroCosto, kTipoCCosto).trimmed();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Habilita(false);
    // Set before the run starts, since the first progress call may already deliver a close
    // request.
    procesando_ = true;
    PBMenu->setVisible(true);
    lblCuenta->setText(QStringLiteral("Cuenta   : ") + cuenta);
    lblCCosto->setText(QStringLiteral("C. Costo : ") + ccosto);
    lblPartida->setText(QStringLiteral("Partida  : "));
    // QProgressBar ignores values outside its range, hence the clamp to 0..100; the label shows
    // the number as received, so 45 reads "45.00 %". Without processEvents neither would repaint
    // until the run ended.
    const ResultadoRegeneracion r = RegeneraSaldos(cuenta, ccosto, [this](int porcentaje, const QString&) {
        PBMenu->setValue(qBound(0, porcentaje, 100));
        lblProceso->setText(QStringLiteral("Avance   : %1 %").arg(QString::number(porcentaje, 'f', 2)));
        QApplication::processEvents();
    });
    QApplication::restoreOverrideCursor();
    // The question is asked only after a successful run. A failed one skips it and goes on to
    // unlock the form, as does any answer other than No.
    if (r.ok &&
        Pregunta(QStringLiteral("Proceso concluido satisfactoriamente.\n\n Desea hacer otra Regeneracion de Saldos ? "),
                 kCaption, Botones::SiNo, Icono::Informacion) == Respuesta::No) {
        // Must be cleared before close(), or closeEvent would refuse it.
        procesando_ = false;
        close();
        return;
    }
    // Reached after a failed run or to start another one: the controls are unlocked, the progress
    // is hidden and the typed keys remain in their boxes.
    procesando_ = false;
    Habilita(true);
    LimpiaProgreso();
    if (!sText2.isEmpty()) sText2.first()->setFocus();
}

}  // namespace provexa
