// The asset query window: its boxes over the rules, a query into the grid with its total,
// print and export enabled by a query and disabled by a typed change, the export's save dialog
// cancelled and answered, the deletion date required, Esc asked, and the window on a 1366x768
// screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "assets/forms/frm_activos_consulta.h"
#include "base_activos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "pantalla_activos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

using C = CasillaConsultaActivos;

// Three assets, none deleted: asset 1 has two holders, 2 and 3 have none. The one data set serves
// the repeated row, the unassigned filter and the total.
class VentanaConsultaActivos : public PruebaActivos {
protected:
    void SetUp() override
    {
        PruebaActivos::SetUp();
        // A return inside the base SetUp leaves only that function, so a failed or skipped start
        // has to be checked again before the inserts run.
        if (HasFatalFailure() || IsSkipped()) return;
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES "
            "(3, 0, 'DIRECCION DE OBRAS'), (3, 12, 'PAVIMENTOS');"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (10, 'JUAN PEREZ'), (11, 'ANA NUÑEZ');"
            "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (10, 3, '000012'), "
            "(11, 3, '000012');"
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_Marca, ACT_Importe, ACT_Cuenta, "
            "CLS_Clave, ACT_Eliminado, ACT_NResguardo) VALUES "
            "(1, 'INV-1', 'ESCRITORIO EJECUTIVO', 'LOZANO', 1500.50, '005-01', 1, 0, 4),"
            "(2, 'INV-2', 'ARCHIVERO METALICO', 'PROMAX', 99.99, '005-02', 1, 0, 0),"
            "(3, 'INV-3', 'SILLA SECRETARIAL', 'OFFI', 850.00, '005-03', 1, 0, 0);"
            "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (1, 10), (1, 11)"));
        // The window's constructor is given no connection or settings, so these globals are set
        // before a test builds one.
        gConexion = con;
        Parametros().EMP_EnlaceContable = false;
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
    }
};

TEST_P(VentanaConsultaActivos, ConsultaYSalidas)
{
    frmActivos_Consulta f;
    f.show();
    QApplication::processEvents();
    // Nothing has been queried yet, so there is nothing to print or export.
    EXPECT_FALSE(f.cmdImprimir->isEnabled());
    EXPECT_FALSE(f.cmdExportar->isEnabled());
    EXPECT_FALSE(f.chk[size_t(C::Subgrupo)]->isEnabled());
    EXPECT_FALSE(f.txtDato[2]->isEnabled());

    QTest::mouseClick(f.cmdGenerar, Qt::LeftButton);
    // Three assets give four rows, because asset 1 is listed once for each of its two holders.
    EXPECT_EQ(f.Modelo().rowCount(), 4);
    // The amount of asset 1 counts once although it fills two rows: 1500.50 + 99.99 + 850.00 =
    // 2450.49.
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("2,450.49"));
    EXPECT_EQ(f.Modelo().index(1, 14).data().toString(), QStringLiteral("0"));
    EXPECT_TRUE(f.FG->isColumnHidden(3));
    EXPECT_TRUE(f.cmdImprimir->isEnabled());
    EXPECT_TRUE(f.cmdExportar->isEnabled());

    // "Sin Asignar" leaves the responsible boxes off.
    f.chk[size_t(C::SinAsignar)]->click();
    EXPECT_FALSE(f.chk[size_t(C::Usuario)]->isEnabled());
    QTest::mouseClick(f.cmdGenerar, Qt::LeftButton);
    // Assets 2 and 3, the ones without a row in INV_Asigna.
    EXPECT_EQ(f.Modelo().rowCount(), 2);

    // A typed change turns print and export off until the next query.
    f.chk[size_t(C::Descripcion)]->click();
    // The text box was disabled at the start; ticking its check box opens it, so the click must
    // come before the typing.
    EXPECT_TRUE(f.txtDato[2]->isEnabled());
    QTest::keyClicks(f.txtDato[2], QStringLiteral("silla"));
    // Typed letters turn to capitals, which is how the descriptions are stored.
    EXPECT_EQ(f.txtDato[2]->text(), QStringLiteral("SILLA"));
    EXPECT_FALSE(f.cmdImprimir->isEnabled());
    EXPECT_FALSE(f.cmdExportar->isEnabled());
    QTest::mouseClick(f.cmdGenerar, Qt::LeftButton);
    // "Sin Asignar" is still ticked and both conditions apply: of the unassigned assets 2 and 3,
    // only 3 has SILLA in its description. The assertion stops the test before a missing row is
    // read.
    ASSERT_EQ(f.Modelo().rowCount(), 1);
    EXPECT_EQ(f.Modelo().index(0, 8).data().toString(), QStringLiteral("SIN RESPONSABLE"));

    // The export: cancelled, then written and opened.
    QTemporaryDir dir;
    // The lambda below captures this by reference, so one hook serves both cases: empty it stands
    // for a cancelled dialog, and once assigned it gives the chosen path.
    std::optional<QString> elegido;
    QString abierto;
    f.ElegirArchivo = [&](const QString&, const QString&) { return elegido; };
    // Records the path in place of opening the file, so the test can check that the export hands
    // over the same file that was chosen.
    f.AbrirArchivo = [&](const QString& a) { abierto = a; };
    dialogos.Limpia();
    QTest::mouseClick(f.cmdExportar, Qt::LeftButton);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_consulta_activos::kFaltaArchivo});
    elegido = dir.filePath(QStringLiteral("activos.csv"));
    QTest::mouseClick(f.cmdExportar, Qt::LeftButton);
    EXPECT_EQ(abierto, *elegido);
    QFile csv(*elegido);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The query left a single row in the grid, so this exact count also covers the lines the
    // export writes besides it.
    EXPECT_EQ(csv.readAll().count("\r\n"), 6);
    // The finished export must leave the window ready for another: button enabled, progress bar
    // out of sight.
    EXPECT_TRUE(f.cmdExportar->isEnabled());
    EXPECT_TRUE(f.pbExportar->isHidden());

    // Deleted assets need their date.
    f.chk[size_t(C::Eliminados)]->click();
    // Ticking "Eliminados" clears "Sin Asignar" and proposes today's date.
    EXPECT_FALSE(f.chk[size_t(C::SinAsignar)]->isChecked());
    EXPECT_EQ(f.txtEliminados->Text().toDate(), QDate::currentDate());
    // The proposed date has to be removed by hand to reach the case of a ticked box with no date.
    f.txtEliminados->clear();
    dialogos.Limpia();
    QTest::mouseClick(f.cmdGenerar, Qt::LeftButton);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_consulta_activos::kFaltaFechaEliminacion});

    // Esc asks before leaving.
    dialogos.Limpia();
    // The answer is queued before the key is pressed, since the question is put and answered while
    // the key is being handled.
    dialogos.respuestas = {Respuesta::No};
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(dialogos.Textos(), QStringList{"¿Deseas Salir de consulta de activos?  "});
    EXPECT_TRUE(f.isVisible());
}

// Amounts whose sum the money type cannot hold: the rows are listed and the total is left blank
// with the reason, never a figure short of an amount; one asset fewer, the total shows again
// (the asset with two holders counted once).
TEST_P(VentanaConsultaActivos, TotalQueExcedeElTipo)
{
    const QString grande = QStringLiteral("99999999999999");
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE INV_Activo SET ACT_Importe = ? WHERE ACT_Clave = 1"), {grande}),
              1);
    // Keys 20 to 28 add nine large assets to asset 1. Ten times 99,999,999,999,999 is
    // 999,999,999,999,990, which goes over the limit; nine times is 899,999,999,999,991, which
    // fits.
    for (int clave = 20; clave < 29; ++clave)
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, "
                                                    "ACT_Importe, ACT_Cuenta, CLS_Clave, ACT_Eliminado, ACT_NResguardo) "
                                                    "VALUES (?, ?, 'BIEN DE ALTO VALOR', ?, '005', 1, 0, 0)"),
                                     {clave, QStringLiteral("INV-%1").arg(clave), grande}),
                  1)
            << clave;
    QMainWindow ventana;
    auto* forma = new frmActivos_Consulta;
    MuestraActivosEn1366x768(ventana, forma);
    frmActivos_Consulta& f = *forma;
    QTest::mouseClick(f.cmdGenerar, Qt::LeftButton);
    // Twelve assets, with asset 1 listed twice for its two holders.
    EXPECT_EQ(f.Modelo().rowCount(), 13);
    EXPECT_EQ(f.lblTotal->text(), QString());
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_consulta_activos::kTotalExcedido});
    // Only the total is missing; the rows are there, so they can still be printed.
    EXPECT_TRUE(f.cmdImprimir->isEnabled());
    GuardaCapturaActivos(ventana.grab(), QStringLiteral("frmActivos_Consulta_TotalExcedido"));

    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM INV_Activo WHERE ACT_Clave = 28")), 1);
    // Removes the earlier warning, so that the empty list expected below speaks for the second
    // query alone.
    dialogos.Limpia();
    QTest::mouseClick(f.cmdGenerar, Qt::LeftButton);
    EXPECT_EQ(f.Modelo().rowCount(), 12);
    // Nine large amounts plus 99.99 and 850.00: 899,999,999,999,991 + 949.99. Counting asset 1
    // twice would go over the limit again.
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("900,000,000,000,940.99"));
    EXPECT_TRUE(dialogos.Textos().isEmpty());
    // Lets pending layout work finish before the label is measured.
    QApplication::processEvents();
    // The label must be at least as wide as its 22 characters in its own font, or the figure would
    // be shown cut.
    EXPECT_GE(f.lblTotal->contentsRect().width(), f.lblTotal->fontMetrics().horizontalAdvance(f.lblTotal->text()));
    GuardaCapturaActivos(ventana.grab(), QStringLiteral("frmActivos_Consulta_TotalGrande"));
}

TEST_P(VentanaConsultaActivos, EnUnaPantallaDe1366x768)
{
    if (EsPostgres()) GTEST_SKIP() << "la ventana no depende del motor";
    QMainWindow ventana;
    auto* f = new frmActivos_Consulta;
    QMdiSubWindow* sub = MuestraActivosEn1366x768(ventana, f);
    f->chk[size_t(C::Cuenta)]->click();
    // A leading part of the account is enough: 005 finds 005-01, 005-02 and 005-03, and with them
    // the four rows.
    f->txtCuenta->setText(QStringLiteral("005"));
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(f->Modelo().rowCount(), 4);
    // The whole subwindow has to lie inside the MDI area, with no edge beyond it; its size is
    // printed on failure.
    EXPECT_TRUE(sub->mdiArea()->rect().contains(sub->geometry())) << sub->width() << "x" << sub->height();
    // A width below 60 pixels means the layout squeezed a field to fit. Hidden fields are passed
    // over.
    for (auto* t : f->findChildren<controles::sText*>())
        if (t->isVisible()) {
            EXPECT_GE(t->width(), 60) << t->objectName().toStdString();
        }
    EXPECT_GE(f->FG->height(), 150);
    // Headings must not be cut. Hidden column 3 passes too, as Qt gives 0 both for its width and
    // for its size hint.
    for (int c = 0; c < 15; ++c)
        EXPECT_GE(f->FG->columnWidth(c), f->FG->horizontalHeader()->sectionSizeHint(c)) << c;
    GuardaCapturaActivos(ventana.grab(), QStringLiteral("frmActivos_Consulta"));
}

// TEST_P bodies run only through an instantiation; this one supplies the engines, which is why a
// test can ask EsPostgres().
PROVEXA_INSTANCIA_MOTORES(VentanaConsultaActivos);

}  // namespace
