// The asset search dialog: by key (also above 32,767), by inventory fragment (first 9
// characters), by description (the whole text), wildcards and quotes taken literally, deleted
// assets listed, the not-found label, and the pick handed back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTableWidget>

#include "assets/busqueda_activos.h"
#include "assets/forms/frm_activo_buscar.h"
#include "base_activos.h"
#include "pantalla_activos.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

// Keeps four assets whose texts differ just enough to show which rule of the search found them.
class BusquedaDeActivos : public PruebaActivos {
protected:
    void SetUp() override
    {
        PruebaActivos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Assets 7 and 9 differ only by the percent sign. If it acted as a wildcard, "SILLA 100%
        // P" would find both instead of 7 alone.
        Ejecuta(QStringLiteral(
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_NResguardo, ACT_Eliminado) "
            "VALUES (40000, 'INV-000123', 'ESCRITORIO DE MADERA', 3, 0);"
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_NResguardo, ACT_Eliminado) "
            "VALUES (7, 'INV-000124', 'SILLA 100% PIEL', 0, 1);"
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_NResguardo, ACT_Eliminado) "
            "VALUES (8, 'B-9', 'MESA D''ORO', 0, 0);"
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, ACT_NResguardo, ACT_Eliminado) "
            "VALUES (9, 'B-10', 'SILLA 100 PIEL', 0, 0)"));
        // These globals outlive a test, so a pick left by an earlier one could pass for a result
        // of the next.
        gActivoBuscado = 0;
        gActivoBuscadoDesc.clear();
    }
    // Returns the keys in the order the search gave them, so comparisons check order as well as
    // content. The box text is copied out only when the caller passes a pointer.
    QStringList Claves(const QString& texto, QString* caja = nullptr)
    {
        const ResultadoBusquedaActivos r = BuscaActivos(*con, texto);
        EXPECT_TRUE(r.ok);
        if (caja) *caja = r.textoCaja;
        QStringList claves;
        for (const FilaBusquedaActivo& f : r.filas) claves << QString::number(f.clave);
        return claves;
    }
};

TEST_P(BusquedaDeActivos, PorClaveInventarioODescripcion)
{
    // "INV-00012" expects 40000 before 7, which follows the inventory numbers and not the keys.
    // "100_" expects nothing, although an underscore taken as a wildcard would match the
    // descriptions of assets 7 and 9.
    struct Caso {
        const char* texto;
        QStringList claves;
        const char* caja;
    } casos[] = {
        {"40000", {"40000"}, "40000"},
        {"8", {"8"}, "8"},
        {"INV-00012", {"40000", "7"}, "INV-00012"},
        // 12 characters: no inventory has the first 9, so the whole text searches descriptions.
        {"SILLA 100% P", {"7"}, "SILLA 100% P"},
        {"D'ORO", {"8"}, "D'ORO"},
        {"100_", {}, "100_"},
        {"NADA PARECIDO", {}, "NADA PARECIDO"},
    };
    for (const Caso& c : casos) {
        QString caja;
        EXPECT_EQ(Claves(QString::fromUtf8(c.texto), &caja), c.claves) << c.texto;
        EXPECT_EQ(caja, QString::fromUtf8(c.caja)) << c.texto;
    }
    // An inventory match keeps only the first 9 characters in the box.
    QString caja;
    // The 13 characters match no inventory as a whole. Cut to "INV-00012" they match both
    // INV-000123 and INV-000124.
    EXPECT_EQ(Claves(QStringLiteral("INV-000123XYZ"), &caja), (QStringList{"40000", "7"}));
    EXPECT_EQ(caja, QStringLiteral("INV-00012"));
}

TEST_P(BusquedaDeActivos, Dialogo)
{
    frmActivo_Buscar f;
    f.show();
    QApplication::processEvents();
    // isHidden looks at the label's own state, whereas isVisible would also depend on its parent
    // windows being shown.
    EXPECT_TRUE(f.lblNoEncontrado->isHidden());
    f.txtBuscar->setText(QStringLiteral("NADA PARECIDO"));
    f.Busca();
    EXPECT_FALSE(f.lblNoEncontrado->isHidden());
    EXPECT_EQ(f.FG->rowCount(), 0);

    f.txtBuscar->setText(QStringLiteral("40000"));
    f.Busca();
    EXPECT_TRUE(f.lblNoEncontrado->isHidden());
    ASSERT_EQ(f.FG->rowCount(), 1);
    // Column 2 holds the receipt number, which is 3 for asset 40000.
    EXPECT_EQ(f.FG->item(0, 2)->text(), QStringLiteral("3"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the grid, not to the dialog, and sendEvent returns only once it is handled,
    // so the result can be read at once. The test selects no row, so Enter acts on the grid as
    // Busca left it.
    QApplication::sendEvent(f.FG, &enter);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(gActivoBuscado, 40000);
    EXPECT_EQ(gActivoBuscadoDesc, QStringLiteral("ESCRITORIO DE MADERA"));

    // Cleared so that the 40000 picked above cannot be mistaken for a pick made by the cancelled
    // dialog.
    gActivoBuscado = 0;
    frmActivo_Buscar g;
    g.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&g, &esc);
    EXPECT_EQ(g.result(), QDialog::Rejected);
    EXPECT_EQ(gActivoBuscado, 0);
}

// Over a 1366x768 main window the dialog shows whole, its columns readable.
TEST_P(BusquedaDeActivos, EnUnaPantallaDe1366x768)
{
    // Leaves this layout check to run once, on the embedded engine.
    if (EsPostgres()) GTEST_SKIP() << "la ventana no depende del motor";
    QMainWindow ventana;
    ventana.resize(1366, 728);
    ventana.show();
    frmActivo_Buscar f(&ventana);
    f.show();
    // Lets the pending show and layout events run, so that the sizes measured later are the real
    // ones.
    QApplication::processEvents();
    f.txtBuscar->setText(QStringLiteral("SILLA"));
    f.Busca();
    QApplication::processEvents();
    // Assets 7 and 9 both match, the deleted one included.
    ASSERT_EQ(f.FG->rowCount(), 2);
    // Both are top-level windows, so their positions share screen coordinates and can be compared
    // directly. The dialog's frame counts too.
    EXPECT_TRUE(QRect(ventana.pos(), ventana.size()).contains(f.frameGeometry()))
        << f.frameGeometry().x() << "," << f.frameGeometry().y() << " " << f.width() << "x" << f.height();
    EXPECT_GE(f.FG->columnWidth(3), 400);
    // A column at least as wide as its header's size hint shows its title uncut.
    for (int c = 0; c < 4; ++c) EXPECT_GE(f.FG->columnWidth(c), f.FG->horizontalHeader()->sectionSizeHint(c)) << c;
    GuardaCapturaActivos(PantallaConDialogoActivos(ventana, f), QStringLiteral("frmActivo_Buscar"));
}

// Parameterized tests run only once instantiated, so without this line none of the cases above
// would be executed.
PROVEXA_INSTANCIA_MOTORES(BusquedaDeActivos);

}  // namespace
