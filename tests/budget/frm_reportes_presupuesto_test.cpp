// The budget report windows: the workbook window (its remembered level boxes, padding and the
// saved workbook) and the ledger report window (its period and printout).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "base_contable.h"
#include "budget/forms/frm_reporte_presupuestos.h"
#include "budget/forms/vd_frm_reporte_solic_pago.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Drives two budget report windows from their level boxes to the file they produce, a workbook in
// one test and a PDF in the other. SetUp() points PROVEXA_DIR at a temporary folder, where the
// workbook must land, and sets the user and the remembering flag, globals that outlive a test.
// TearDown() resets those globals and detaches the printer before the base fixture is taken down.
class FrmReportesPresupuesto : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip raised in the base SetUp() returns from that function alone, so it is checked
        // here before going on.
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        ASSERT_TRUE(carpeta_.isValid());
        // The environment belongs to the whole process, so the earlier value is kept for
        // TearDown().
        anterior_ = qgetenv("PROVEXA_DIR");
        qputenv("PROVEXA_DIR", carpeta_.path().toUtf8());
        gUsuarioID = 4;
        gRecordarUltimaCaptura = false;
    }
    void TearDown() override
    {
        qputenv("PROVEXA_DIR", anterior_);
        gImpresora.EstableceDestino(nullptr);
        gUsuarioID = 0;
        gRecordarUltimaCaptura = false;
        PruebaContable::TearDown();
    }
    static void Teclea(controles::sText* c, const QString& t)
    {
        c->setFocus();
        QTest::keyClicks(c, t);
        QTest::keyClick(c, Qt::Key_Return);
    }
    // Removed with its contents when the fixture object is destroyed, which happens after
    // TearDown().
    QTemporaryDir carpeta_;
    QByteArray anterior_;
};

TEST_P(FrmReportesPresupuesto, LibroDesdeLaVentana)
{
    auto* f = new frmReportePresupuestos;
    f->abreLibro = false;
    f->show();
    ASSERT_EQ(f->sText2.size(), 3);
    EXPECT_EQ(f->txtAncho->CurrentText(), QStringLiteral("3"));
    struct Caso {
        int caja;
        const char *tecleado, *queda;
    };
    // In the first box 7 is padded to 0007, "1,3" keeps its leading number and becomes 0001, and a
    // lone 0 stays as it is; the third box keeps its range as typed. 5101 comes last because the
    // second window below expects it as the remembered level.
    const Caso casos[] = {{0, "7", "0007"}, {0, "1,3", "0001"}, {0, "0", "0"}, {2, "5-1", "5-1"}, {0, "5101", "5101"}};
    for (const Caso& c : casos) {
        // Typed keys add to what the box holds, so the text of the previous case is cleared first.
        f->sText2[c.caja]->setText(QString());
        Teclea(f->sText2[c.caja], QString::fromLatin1(c.tecleado));
        EXPECT_EQ(f->sText2[c.caja]->CurrentText(), QString::fromLatin1(c.queda)) << c.tecleado;
    }
    // The 5-1 left by the cases would otherwise stay in the filter of the workbook.
    f->sText2[2]->setText(QString());
    const QString archivo = f->GenerarReportePresupuestos();
    ASSERT_FALSE(archivo.isEmpty());
    EXPECT_TRUE(QFile::exists(archivo));
    EXPECT_EQ(QFileInfo(archivo).absolutePath(), QDir(carpeta_.path()).absolutePath());
    delete f;

    // The level typed last is offered again to this user.
    gRecordarUltimaCaptura = true;
    // 5101 was typed while the flag was off, so storing a level does not depend on it. The flag is
    // on before the window is built because the box is read straight after construction.
    auto* g = new frmReportePresupuestos;
    EXPECT_EQ(g->sText2[0]->CurrentText(), QStringLiteral("5101"));
    // An empty txtAlto makes the generation fail, which returns an empty file name and shows the
    // error in a dialog.
    g->txtAlto->setText(QString());
    EXPECT_TRUE(g->GenerarReportePresupuestos().isEmpty());
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_TRUE(dialogos.mostrados.back().texto.startsWith(QStringLiteral("Error: ")));
    delete g;
}

TEST_P(FrmReportesPresupuesto, ReporteDeCompromisosDesdeLaVentana)
{
    const QString pdf = carpeta_.filePath(QStringLiteral("r.pdf"));
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    // The date is bound to today so that the row falls in the current month, the period the window
    // opens with.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral(
        "INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, QPC_Tipo, "
        "QPC_FechaComprometido, QPC_Comprometido, QPC_Saldo) VALUES ('5101 01 001', '01 02 03', '001', 1, 2, ?, 10, 10)"),
        {QDate::currentDate()}));
    auto* f = new VDfrmReporteSolicPago;
    f->show();
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(f->txtFechaIni->Text().toDate(), QDate(hoy.year(), hoy.month(), 1));
    EXPECT_EQ(f->txtFechaFin->Text().toDate(), QDate(hoy.year(), hoy.month(), hoy.daysInMonth()));
    ASSERT_EQ(f->sText2.size(), 3);
    f->sText2[0]->setText(QStringLiteral("5101"));
    f->sText2[1]->setText(QStringLiteral("01"));
    // The first two levels are set directly and just the last is typed; after its Enter the label
    // names the whole account 5101 01 001.
    Teclea(f->sText2[2], QStringLiteral("1"));
    EXPECT_EQ(f->lblCuenta->text(), QStringLiteral("PAPELERIA"));
    f->CentroCosto[0]->setText(QStringLiteral("01"));
    f->CentroCosto[1]->setText(QStringLiteral("02"));
    Teclea(f->CentroCosto[2], QStringLiteral("3"));
    EXPECT_EQ(f->lblCCosto->text(), QStringLiteral("CAJA GENERAL"));
    f->btnIMPRIMIR->click();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    delete f;
}

PROVEXA_INSTANCIA_MOTORES(FrmReportesPresupuesto);

}  // namespace
