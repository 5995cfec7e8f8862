// The personnel, movement and storage windows over their rules: the situations of the
// personnel window, the destinations of the movement window (what each enables), the storage
// grid's choice and return; each fits a 1366x768 screen inside the main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "assets/forms/frm_activo_bodega.h"
#include "assets/forms/frm_activo_movimientos.h"
#include "assets/forms/frm_activo_personal.h"
#include "assets/forms/frm_activo_resguardo_mtto.h"
#include "base_resguardos.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class VentanasPersonalMovimientos : public PruebaMovimientosActivos {
protected:
    // The window inside a 1366x768 main window: it fits, its fields are wide enough, and with
    // PROVEXA_CAPTURAS set a picture of the screen is saved there.
    void EnPantalla(QWidget* forma, const QString& archivo)
    {
        QMainWindow ventana;
        ventana.resize(1366, 768);
        auto* area = new QMdiArea(&ventana);
        ventana.setCentralWidget(area);
        QMdiSubWindow* sub = area->addSubWindow(forma);
        ventana.show();
        sub->show();
        QApplication::processEvents();
        EXPECT_TRUE(area->rect().contains(sub->geometry())) << sub->width() << "x" << sub->height();
        for (auto* t : forma->findChildren<controles::sText*>()) { EXPECT_GE(t->width(), 30) << t->objectName().toStdString(); }
        if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
            EXPECT_TRUE(ventana.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QLatin1Char('/') + archivo));
        }
    }
};

TEST_P(VentanasPersonalMovimientos, Personal)
{
    Ejecuta(QStringLiteral(
        "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 0, 'OBRAS PUBLICAS');"
        "INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES (3, 7, 'ALUMBRADO');"
        "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (1, 'ANA PEREZ');"
        "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre, CAT_Eliminado) VALUES (2, 'LUIS DIAZ', 1);"
        "INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES (1, 3, '000007')"));
    auto* f = new frmActivo_Personal;
    EXPECT_EQ(f->Modelo().rowCount(), 1);
    EXPECT_FALSE(f->txtClaveDire->isEnabled());
    EXPECT_FALSE(f->btnBorrar->isEnabled());

    // A withdrawn key: its message, nothing loaded.
    f->txtClave->setText(2);
    f->EnterClave();
    EXPECT_EQ(dialogos.Textos(), QStringList{"La clave corresponde al registro de un empleado que se ha dado de baja."});
    EXPECT_FALSE(f->EmpleadoCargado());

    // An employee shown from the list: name, direction and department with their names.
    f->CargaPersonal(1);
    EXPECT_TRUE(f->EmpleadoCargado());
    EXPECT_EQ(f->txtNombre->CurrentText(), QStringLiteral("ANA PEREZ"));
    EXPECT_EQ(f->txtClaveDepa->CurrentText(), QStringLiteral("7"));
    EXPECT_EQ(f->lblNomTitDepa->text(), QStringLiteral("ALUMBRADO"));
    EXPECT_TRUE(f->txtClaveDire->isEnabled());

    // A new key: asked, then the new employee saved and listed.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    f->txtClave->setText(5);
    f->EnterClave();
    EXPECT_TRUE(f->btnGrabar->isEnabled());
    f->txtNombre->setText(QStringLiteral("JOSE O'HARA"));
    // Tab leaves the name for the direction, as Enter does.
    EXPECT_FALSE(f->txtClaveDire->isEnabled());
    QTest::keyClick(f->txtNombre, Qt::Key_Tab);
    EXPECT_TRUE(f->txtClaveDire->isEnabled());
    EXPECT_TRUE(f->txtClaveDepa->isEnabled());
    f->Grabar();
    EXPECT_EQ(dialogos.Textos(), (QStringList{"El usuario no existe. ¿Desea Ingresarlo?",
                                              "Se ha registrado el Usuario JOSE O'HARA"}));
    EXPECT_EQ(f->Modelo().rowCount(), 2);
    EXPECT_FALSE(f->btnGrabar->isEnabled());
    EXPECT_TRUE(f->txtClave->CurrentText().isEmpty());
    EnPantalla(f, QStringLiteral("frmActivo_Personal.png"));
}

TEST_P(VentanasPersonalMovimientos, Movimientos)
{
    ActivoEnAlmacen(1);
    auto* f = new frmActivo_Movimientos;
    EXPECT_FALSE(f->txtObservaciones->isEnabled());
    f->txtClave->setText(1);
    f->CambiaClave();
    EXPECT_EQ(f->txtInven->CurrentText(), QStringLiteral("INV-1"));
    EXPECT_EQ(f->lblClasificacionActual->text(), QStringLiteral("ACTIVO"));
    // Without movements the warehouse may be chosen.
    EXPECT_TRUE(f->optAlmacen->isEnabled());
    EXPECT_TRUE(f->txtObservaciones->isEnabled());

    // Another place: the classification is forced and the reason waits for it.
    f->optOtro->setChecked(true);
    f->EligeDestino(DestinoMovimiento::Otro);
    EXPECT_TRUE(f->chkClasificacion->Value());
    EXPECT_TRUE(f->txtClasificacion->isEnabled());
    EXPECT_FALSE(f->txtObservaciones->isEnabled());
    EXPECT_EQ(f->txtClasificacion->CatRestriccion(), QStringLiteral("CLS_Utilizable = 0"));
    f->txtClasificacion->setText(6);
    f->CambiaClasificacion();
    EXPECT_TRUE(f->txtObservaciones->isEnabled());

    // To the warehouse with a new classification; afterwards the warehouse is not offered again.
    f->optAlmacen->setChecked(true);
    f->EligeDestino(DestinoMovimiento::Almacen);
    EXPECT_FALSE(f->chkClasificacion->Value());
    f->chkClasificacion->setValue(true);
    f->txtClasificacion->setText(5);
    f->txtObservaciones->setText(QStringLiteral("REVISADA"));
    f->Guardar();
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_TRUE(f->txtClave->CurrentText().isEmpty());
    f->txtClave->setText(1);
    f->CambiaClave();
    EXPECT_EQ(f->lblUbicacion->text(), QStringLiteral("ALMACEN"));
    EXPECT_FALSE(f->optAlmacen->isEnabled());
    EnPantalla(f, QStringLiteral("frmActivo_Movimientos.png"));
}

TEST_P(VentanasPersonalMovimientos, Bodega)
{
    ActivoEnAlmacen(1, 5);
    DatosMovimiento d;
    d.clave = 1;
    d.destino = DestinoMovimiento::Bodega;
    d.observaciones = QStringLiteral("SIN USO");
    ASSERT_EQ(GuardaMovimiento(*con, d), ResultadoMovimiento::Guardado);
    auto* f = new frmActivo_Bodega;
    ASSERT_EQ(f->Modelo().rowCount(), 1);
    EXPECT_FALSE(f->btnModificar->isEnabled());
    // A key the grid does not hold cannot be sent back.
    f->txtClave->setText(99);
    f->lblDescripcion->setText(QStringLiteral("OTRO"));
    f->CambiaClave();
    EXPECT_FALSE(f->chkEnviar->isEnabled());
    f->EligeFila(0);
    EXPECT_TRUE(f->chkEnviar->isEnabled());
    f->chkEnviar->setValue(true);
    EXPECT_TRUE(f->btnModificar->isEnabled());
    f->btnModificar->click();
    EXPECT_EQ(f->Modelo().rowCount(), 0);
    EXPECT_FALSE(f->chkEnviar->isEnabled());
    EXPECT_EQ(Valor(QStringLiteral("SELECT ACT_Eliminado FROM INV_Activo")).toInt(), 0);
    EnPantalla(f, QStringLiteral("frmActivo_Bodega.png"));
}

// The shared capture window: a new receipt with two holders, saved; the assets it held are let go
// when it closes unsaved.
TEST_P(VentanasPersonalMovimientos, CapturaDeResguardo)
{
    ActivoEnAlmacen(2);
    ActivoEnAlmacen(3);
    Ejecuta(kAreaYPersonalResguardos);
    {
        auto* f = new frmActivo_ResguardoMttoCompartidos;
        EXPECT_TRUE(f->lblNuevo->isVisibleTo(f));
        EXPECT_EQ(f->txtResguardo->Text().toInt(), 1);
        f->txtActivo->setText(2);
        f->AgregaActivo();
        for (int k : {40, 41}) {
            f->txtClaveResp->setText(k);
            f->CambiaResponsable();
            f->AgregaResponsable();
        }
        EXPECT_EQ(f->FGActivos->model()->rowCount(), 1);
        EXPECT_EQ(f->FG->model()->rowCount(), 2);
        f->Grabar();
        EXPECT_EQ(FilasActivos(QStringLiteral("SELECT INV_Resguardo, INV_Clave, INV_Usuario FROM INV_Resguardo ORDER BY "
                                              "INV_Usuario")),
                  (QStringList{"1|2|40", "1|2|41"}));
        EXPECT_EQ(f->txtResguardo->Text().toInt(), 2);
        f->txtActivo->setText(3);
        f->AgregaActivo();
        EnPantalla(f, QStringLiteral("frmActivo_ResguardoMttoCompartidos.png"));
    }
    EXPECT_TRUE(FilasActivos(QStringLiteral("SELECT RTM_Activo FROM INV_ActivosEnAsignacion")).isEmpty());
}

// Opening the capture window loads the highest receipt the assets hold; a higher number that
// only an emptied receipt's old lines carry is not offered as a receipt that does not exist.
TEST_P(VentanasPersonalMovimientos, CapturaAbreElUltimoResguardoConActivos)
{
    ActivoEnAlmacen(2);
    ActivoEnAlmacen(3);
    Ejecuta(kAreaYPersonalResguardos);
    Ejecuta(QStringLiteral(
        "UPDATE INV_Activo SET ACT_NResguardo = 5 WHERE ACT_Clave = 3;"
        "DELETE FROM INV_ActivoAlmacen WHERE ACT_Clave = 3;"
        "INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (3, 40);"
        "INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES (5, 3, 40);"
        "INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario, INV_FechaCambio) VALUES "
        "(9, 2, 41, '2026-01-02 00:00:00')"));
    dialogos.Limpia();
    std::unique_ptr<frmActivo_ResguardoMttoCompartidos> f(new frmActivo_ResguardoMttoCompartidos);
    EXPECT_EQ(dialogos.Textos(), QStringList());
    EXPECT_EQ(f->txtResguardo->Text().toInt(), 5);
    EXPECT_FALSE(f->lblNuevo->isVisibleTo(f.get()));
    EXPECT_EQ(f->FGActivos->model()->rowCount(), 1);
}

PROVEXA_INSTANCIA_MOTORES(VentanasPersonalMovimientos);

}  // namespace
