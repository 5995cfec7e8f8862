// The regeneration window: its level boxes from the masks, a run for the account typed with the
// closing question, and a window without accounting masks.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPointer>
#include <QTest>

#include "base_contable.h"
#include "budget/forms/frm_regenerar_saldos.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Runs the balance regeneration window over two seeded accounts and checks which stored balances
// change. Each account starts with a balance of 7 that differs from its committed amount, so a
// regenerated row is easy to tell from an untouched one. Parameters and accounting tables must be
// prepared before the window is constructed, because its level boxes and enabled fields are
// settled there.
class FrmRegenerarSaldos : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        Parametros().EMP_PttosNivelPartidaenCuenta = 1;
        Parametros().EMP_PttosNivelLineaenCuenta = 3;
        ASSERT_TRUE(con->Ejecuta(QStringLiteral(
            "INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
            "QPC_FechaComprometido, QPC_Comprometido, QPC_Liquidado, QPC_Saldo, QPC_Asignado) VALUES "
            "('5101 01 001', '01 02 03', '001', 1, '2026-03-01 00:00:00', 100, 0, 7, 1000), "
            "('5101 01 002', '01 02 03', '002', 1, '2026-03-01 00:00:00', 40, 0, 7, 1000)")));
    }
    double Saldo(const QString& cuenta)
    {
        // The seed has one row per account, so the account alone picks a single balance.
        return Valor(QStringLiteral("SELECT QPC_Saldo FROM COM_VDReporteSolicPago WHERE QPC_Cuenta = ?"), {cuenta}).toDouble();
    }
};

TEST_P(FrmRegenerarSaldos, RegeneraLaCuentaEscritaYPregunta)
{
    QPointer<frmRegenerarSaldos> f = new frmRegenerarSaldos;
    f->show();
    // The boxes are indexed from 0 to 2 below, so a wrong number of levels must stop the test
    // here.
    ASSERT_EQ(f->sText2.size(), 3);
    ASSERT_EQ(f->CentroCosto.size(), 3);
    EXPECT_FALSE(f->PBMenu->isVisible());

    // The account typed level by level; a short level is padded with zeros.
    f->sText2[0]->setText(QStringLiteral("5101"));
    f->sText2[1]->setText(QStringLiteral("01"));
    f->sText2[2]->setFocus();
    QTest::keyClicks(f->sText2[2], QStringLiteral("1"));
    QTest::keyClick(f->sText2[2], Qt::Key_Return);
    EXPECT_EQ(f->sText2[2]->CurrentText(), QStringLiteral("001"));
    EXPECT_EQ(f->sLblCuenta->text(), QStringLiteral("PAPELERIA"));

    // Run, then "Yes": another run may be made; the other account was left alone.
    dialogos.respuestas = {Respuesta::Si};
    f->btnAceptar->click();
    // Only the typed account moves from 7 to its committed 100; the second keeps 7 until the run
    // with empty boxes brings it to 40.
    EXPECT_DOUBLE_EQ(Saldo(QStringLiteral("5101 01 001")), 100);
    EXPECT_DOUBLE_EQ(Saldo(QStringLiteral("5101 01 002")), 7);
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(dialogos.mostrados.back().texto,
              QStringLiteral("Proceso concluido satisfactoriamente.\n\n Desea hacer otra Regeneracion de Saldos ? "));
    EXPECT_EQ(dialogos.mostrados.back().titulo, QStringLiteral("Regeneración de saldos"));
    // The pointer would be null had the window been destroyed, and the next lines dereference it.
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->btnAceptar->isEnabled());
    EXPECT_FALSE(f->Procesando());
    EXPECT_FALSE(f->PBMenu->isVisible());

    // Every account, then "No": the window closes.
    for (auto* c : f->sText2) c->setText(QString());
    dialogos.respuestas = {Respuesta::No};
    f->btnAceptar->click();
    EXPECT_DOUBLE_EQ(Saldo(QStringLiteral("5101 01 002")), 40);
    // Deferred deletions wait for an event loop that the test never enters, so they are delivered
    // by hand; the QPointer then reads null and no delete is needed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

TEST_P(FrmRegenerarSaldos, CentrosDeCostoApagadosPorCuenta)
{
    // The window is never shown, so the boxes must already be disabled by its constructor.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    auto* f = new frmRegenerarSaldos;
    for (auto* c : f->CentroCosto) EXPECT_FALSE(c->isEnabled());
    delete f;
}

TEST_P(FrmRegenerarSaldos, SinMascaraContable)
{
    // Removing the company configuration first makes the constructor itself report the problem;
    // one level box remains instead of three.
    EjecutaContable(QStringLiteral("DELETE FROM [Configuracion de Empresa]"));
    auto* f = new frmRegenerarSaldos;
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(dialogos.mostrados[0].texto,
              QStringLiteral("No hay conexion a contabilidad o la estructura de la Cuenta es Incorreta"));
    EXPECT_EQ(f->sText2.size(), 1);
    delete f;
}

PROVEXA_INSTANCIA_MOTORES(FrmRegenerarSaldos);

}  // namespace
