// The classification window: its grid over the rules (the hidden default column, check boxes),
// a default row that cannot be ticked, Del and the save button.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "assets/forms/frm_activo_clasificacion.h"
#include "base_activos.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class VentanaClasificaciones : public PruebaActivos {};

TEST_P(VentanaClasificaciones, RejillaYBotones)
{
    Ejecuta(QStringLiteral("INSERT INTO INV_Clasificacion (CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, "
                           "CLS_Restaurable, CLS_Default) VALUES (8, 'DONADO', 0, 0, 0, 0)"));
    frmActivo_Clasificacion f;
    f.show();
    QApplication::processEvents();
    ModeloClasificaciones& m = f.Modelo();
    ASSERT_EQ(m.rowCount(), 8);
    EXPECT_TRUE(f.FG->isColumnHidden(ReglasClasificaciones::kDefault));
    EXPECT_EQ(m.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Restaurable"));
    EXPECT_EQ(m.data(m.index(0, ReglasClasificaciones::kBase), Qt::CheckStateRole).toInt(), Qt::Checked);

    // A default row takes no tick; row 6 (DONADO) does, and the save stores it.
    EXPECT_FALSE(m.setData(m.index(1, ReglasClasificaciones::kUtilizable), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(m.setData(m.index(6, ReglasClasificaciones::kUtilizable), Qt::Checked, Qt::CheckStateRole));
    QTest::mouseClick(f.btnGuardar, Qt::LeftButton);
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT CLS_Utilizable FROM INV_Clasificacion WHERE CLS_Clave = 8")),
              QStringList{"1"});

    // Del on the row asks and deletes at once.
    dialogos.respuestas = {Respuesta::Si};
    f.FG->setCurrentIndex(m.index(6, 1));
    QKeyEvent supr(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(f.FG, &supr);
    EXPECT_EQ(m.rowCount(), 7);
    EXPECT_TRUE(FilasActivos(QStringLiteral("SELECT CLS_Clave FROM INV_Clasificacion WHERE CLS_Clave = 8")).isEmpty());
}

PROVEXA_INSTANCIA_MOTORES(VentanaClasificaciones);

}  // namespace
