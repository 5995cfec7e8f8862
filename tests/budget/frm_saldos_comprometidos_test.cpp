// The available-budget window: the enquiry into its grid, the stored filter of the user, the
// month box and the window without a cost-centre filter under validation by account only.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include "base_contable.h"
#include "budget/forms/frm_saldos_comprometidos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Runs the available-budget enquiry through its window and reads the result from the grid, the row
// counter and the captured dialogs. SetUp() adds an account to the base data, so the unfiltered
// list has two rows that the level boxes then narrow to one and to none. The first test goes on to
// a second window that must offer the range typed in the first, which ties both to the user and
// flag globals that TearDown() resets. The second test works on parameters set before the window
// is built and on the month box.
class FrmSaldosComprometidos : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        // The account starts with 1102, apart from the 5101 one already in the data, so a range on
        // the first level can keep one and drop the other.
        EjecutaContable(QStringLiteral("INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01, PPVAL02) VALUES "
                                       "('1102 01 001', 'P', 'S', 200, 200)"));
        gUsuarioID = 3;
        gRecordarUltimaCaptura = false;
    }
    void TearDown() override
    {
        gUsuarioID = 0;
        gRecordarUltimaCaptura = false;
        PruebaContable::TearDown();
    }
    // A grid cell that was never filled has no item; it reads as empty text, so a missing cell
    // fails its comparison instead of crashing the test.
    static QString Celda(const QTableWidget* g, int f, int c) { return g->item(f, c) ? g->item(f, c)->text() : QString(); }
};

TEST_P(FrmSaldosComprometidos, ConsultaYFiltroRecordado)
{
    QPointer<frmSaldosComprometidos> f = new frmSaldosComprometidos;
    f->show();
    ASSERT_EQ(f->sText2.size(), 3);
    EXPECT_FALSE(f->btnImprimir->isEnabled());
    f->txtMesProceso->setText(QStringLiteral("02"));
    f->btnGenerar->click();
    ASSERT_EQ(f->FG->rowCount(), 2);
    EXPECT_EQ(Celda(f->FG, 0, 0), QStringLiteral("1102 01 001"));
    // The account has 200 in PPVAL01 and 200 in PPVAL02; for month 02 this column shows 200.00 and
    // not their sum, 400.
    EXPECT_EQ(Celda(f->FG, 0, 2), QStringLiteral("200.00"));
    EXPECT_EQ(Celda(f->FG, 1, 0), QStringLiteral("5101 01 001"));
    EXPECT_EQ(Celda(f->FG, 1, 1), QStringLiteral("01 02 03"));
    EXPECT_EQ(Celda(f->FG, 1, 5), QStringLiteral("400.00"));
    EXPECT_EQ(f->lblRegistros->text(), QStringLiteral("2"));
    EXPECT_TRUE(f->btnImprimir->isEnabled());
    EXPECT_FALSE(f->btnCancelar->isVisible());
    // isVisible() is false for a child of a window that is not shown, so this check depends on the
    // show() above.
    EXPECT_TRUE(f->chkResumen->isVisible());

    // A range typed in the first level is stored for this user and narrows the list.
    f->sText2[0]->setFocus();
    // The x is refused, and the range 1000-2000 takes in 1102 and leaves out 5101, hence the
    // single row.
    QTest::keyClicks(f->sText2[0], QStringLiteral("1000-2000x"));
    QTest::keyClick(f->sText2[0], Qt::Key_Return);
    EXPECT_EQ(f->sText2[0]->CurrentText(), QStringLiteral("1000-2000"));
    f->btnGenerar->click();
    EXPECT_EQ(f->FG->rowCount(), 1);

    // Nothing matches: the message, count 0.
    f->sText2[1]->setText(QStringLiteral("99"));
    // Cleared so that the count of one dialog below belongs to this enquiry.
    dialogos.Limpia();
    f->btnGenerar->click();
    EXPECT_EQ(f->FG->rowCount(), 0);
    EXPECT_EQ(f->lblRegistros->text(), QStringLiteral("0"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("No se encontraron coincidencias para mostrar"));
    f->close();

    gRecordarUltimaCaptura = true;
    // The range was typed while the flag was off and is still offered; the flag only has to be on
    // when this window is built.
    auto* g = new frmSaldosComprometidos;
    EXPECT_TRUE(g->chkRecordarUltimaConsulta->isChecked());
    EXPECT_EQ(g->sText2[0]->CurrentText(), QStringLiteral("1000-2000"));
    // Unticking the box empties the restored filter in the open window.
    g->chkRecordarUltimaConsulta->click();
    EXPECT_TRUE(g->sText2[0]->CurrentText().isEmpty());
    delete g;
}

TEST_P(FrmSaldosComprometidos, MesYValidacionPorCuenta)
{
    // Set before the window is built, because the labels and the enabled state are checked
    // straight after construction.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    Parametros().EMP_CtaNivel[1] = QStringLiteral("Mayor");
    auto* f = new frmSaldosComprometidos;
    // The month is padded to two digits with a zero, so March reads 03, the same form a typed
    // month takes below.
    EXPECT_EQ(f->txtMesProceso->CurrentText(), QStringLiteral("%1").arg(QDate::currentDate().month(), 2, 10, QLatin1Char('0')));
    EXPECT_EQ(f->txtAnoProceso->CurrentText(), QString::number(QDate::currentDate().year()));
    for (auto* c : f->CentroCosto) EXPECT_FALSE(c->isEnabled());
    EXPECT_FALSE(f->frOrdenado->isEnabled());
    EXPECT_EQ(f->lblCuenta[0]->text(), QStringLiteral("Mayor"));
    f->show();
    struct Caso {
        const char *tecleado, *queda;
    };
    // 3 is padded to 03 and 12 stays; 13 and 0 lie outside 1 to 12 and leave the box empty.
    const Caso casos[] = {{"3", "03"}, {"13", ""}, {"0", ""}, {"12", "12"}};
    for (const Caso& c : casos) {
        f->txtMesProceso->setText(QString());
        f->txtMesProceso->setFocus();
        QTest::keyClicks(f->txtMesProceso, QString::fromLatin1(c.tecleado));
        QTest::keyClick(f->txtMesProceso, Qt::Key_Return);
        EXPECT_EQ(f->txtMesProceso->CurrentText(), QString::fromLatin1(c.queda)) << c.tecleado;
    }
    delete f;
}

PROVEXA_INSTANCIA_MOTORES(FrmSaldosComprometidos);

}  // namespace
