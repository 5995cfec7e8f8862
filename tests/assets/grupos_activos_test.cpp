// The asset group and subgroup windows over their rules: key changes asked only when subgroups
// or assets name the key (No writes nothing, Yes carries the key along), deletes refused by an
// asset or declined at the second question, a group deleted with its subgroups, the subgroup
// window under its group, and a lost connection in the middle of a save.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "assets/forms/frm_activo_grupo.h"
#include "base_activos.h"
#include "catalogs/rejilla_datos.h"
#include "core/sesion.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class GruposDeActivos : public PruebaActivos {
protected:
    void SetUp() override
    {
        PruebaActivos::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        gNomSLinea = QStringLiteral("PARTIDA");
        gNomSSLinea = QStringLiteral("SUBPARTIDA");
        gNomSSSLinea = QStringLiteral("CLASE");
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (1, 'MOBILIARIO', 1);"
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (2, 'ARBOLES', 1);"
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (3, 'VEHICULOS', 1);"
            "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion, SLI_Activo) VALUES (1, 10, 'SILLAS', 1);"
            "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion, SLI_Activo) VALUES (2, 5, 'PINOS', 1);"
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion, LIN_Clave, SLI_Clave, CLS_Clave) "
            "VALUES (40000, 'SILLA SECRETARIAL', 1, 10, 1)"));
        ventana = std::make_unique<frmActivo_Grupo>();
        ventana->resize(760, 560);
        ventana->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ventana.reset();
        PruebaActivos::TearDown();
    }
    catalogos::RejillaDatos& g() { return ventana->Controlador().Rejilla(); }
    QStringList Estado()
    {
        QStringList e;
        e << FilasActivos(QStringLiteral("SELECT LIN_Clave FROM GEN_Grupo WHERE LIN_Clave <> 0 ORDER BY LIN_Clave"))
                 .join(QLatin1Char(','));
        e << FilasActivos(QStringLiteral("SELECT LIN_Clave, SLI_Clave FROM GEN_SubGrupo ORDER BY LIN_Clave, SLI_Clave"))
                 .join(QLatin1Char(','));
        e << FilasActivos(QStringLiteral("SELECT LIN_Clave, SLI_Clave FROM INV_Activo")).join(QLatin1Char(','));
        return e;
    }
    // Types a new key over a stored row's key cell.
    bool CambiaClave(int fila, const QString& nueva)
    {
        g().PonCursor(fila, 0);
        return g().EscribeEnCelda(nueva);
    }

    std::unique_ptr<frmActivo_Grupo> ventana;
};

TEST_P(GruposDeActivos, CambioDeClave)
{
    ASSERT_EQ(g().Celda(2, 0), QStringLiteral("3"));
    // Nothing names group 3: no question.
    CambiaClave(2, QStringLiteral("4"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Estado(), (QStringList{"1,2,4", "1|10,2|5", "1|10"}));
    EXPECT_EQ(g().Celda(2, 3), QStringLiteral("4"));
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              QStringLiteral("Clave 4 «VEHICULOS» guardada en el catálogo (Mantenimiento de Grupos de Activos)."));

    const QString pregunta = QStringLiteral(
        "La clave 1 sera cambiada por la clave 7 y todos los datos que se relacionen con dicha clave (PARTIDA, "
        "SUBPARTIDA, CLASE y Productos). ¿DESEA REALIZAR EL CAMBIO? ");
    // Group 1 has a subgroup and an asset: asked; No leaves everything and shows the old key.
    dialogos.respuestas = {Respuesta::No};
    CambiaClave(0, QStringLiteral("7"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, pregunta);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("CAMBIO"));
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Estado(), (QStringList{"1,2,4", "1|10,2|5", "1|10"}));
    EXPECT_EQ(g().Celda(0, 0), QStringLiteral("1"));

    // Yes: the subgroup and the asset carry the new key.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    CambiaClave(0, QStringLiteral("7"));
    EXPECT_EQ(dialogos.Textos(), QStringList{pregunta});
    EXPECT_EQ(Estado(), (QStringList{"2,4,7", "2|5,7|10", "7|10"}));
}

TEST_P(GruposDeActivos, Borrar)
{
    const QString activos = DiferenciasDeGrupo(1).mensajeActivos;
    // Group 1: refused by its asset after the first question.
    g().PonCursor(0, 0);
    dialogos.respuestas = {Respuesta::Si};
    ventana->Controlador().Borra();
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[1].texto, activos);
    EXPECT_EQ(dialogos.mostrados[1].titulo, QStringLiteral("ERROR"));
    EXPECT_EQ(g().Celda(0, 0), QStringLiteral("1"));

    // Group 2: No at the second question deletes nothing; Yes takes its subgroup along.
    const QString segunda = QStringLiteral("La clave 2 va a ser eliminada incluyendo los datos de Sub Grupos que se "
                                           "relacionan con dicha clave. ¿DESEA ELIMINAR EL REGISTRO? ");
    for (const Respuesta r : {Respuesta::No, Respuesta::Si}) {
        dialogos.Limpia();
        g().PonCursor(1, 0);
        dialogos.respuestas = {Respuesta::Si, r};
        ventana->Controlador().Borra();
        ASSERT_EQ(dialogos.mostrados.size(), 2u);
        EXPECT_EQ(dialogos.mostrados[1].texto, segunda);
        EXPECT_EQ(dialogos.mostrados[1].titulo, QStringLiteral("BORRAR"));
    }
    EXPECT_EQ(Estado(), (QStringList{"1,3", "1|10", "1|10"}));
    EXPECT_EQ(ventana->TotalREG->text(), QStringLiteral("2"));
}

// The subgroup window lists only its group's rows, proposes key 1 for an empty group, saves
// under the group, and shows the group window again when it closes.
TEST_P(GruposDeActivos, SubgruposDeUnGrupo)
{
    frmActivo_SubGrupo sub;
    sub.lee_LINEA(3, QStringLiteral("VEHICULOS"));
    sub.show();
    QApplication::processEvents();
    EXPECT_EQ(sub.lblLINEA->text(), QStringLiteral("003"));
    EXPECT_EQ(sub.lblLDescripcion->text(), QStringLiteral("VEHICULOS"));
    EXPECT_EQ(sub.Controlador().Registros(), 0);
    catalogos::RejillaDatos& s = sub.Controlador().Rejilla();
    sub.Controlador().Nuevo();
    EXPECT_EQ(s.Celda(0, 0), QStringLiteral("1"));
    ASSERT_TRUE(s.PasoAdelante());
    ASSERT_TRUE(s.EscribeEnCelda(QStringLiteral("SEDANES")));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT LIN_Clave, SLI_Clave, SLI_Descripcion FROM GEN_SubGrupo WHERE "
                                          "LIN_Clave = 3")),
              QStringList{"3|1|SEDANES"});

    sub.lee_LINEA(1, QStringLiteral("MOBILIARIO"));
    EXPECT_EQ(sub.Controlador().Registros(), 1);
    EXPECT_EQ(s.Celda(0, 0), QStringLiteral("10"));
    // A subgroup an asset names: the key change asks in the subgroup's words.
    dialogos.respuestas = {Respuesta::Si};
    s.PonCursor(0, 0);
    s.EscribeEnCelda(QStringLiteral("12"));
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("La clave 10 sera cambiada por la clave 12 y todos los datos que se relacionen "
                                         "con dicha clave (Activos). ¿DESEA REALIZAR EL CAMBIO? ")});
    EXPECT_EQ(Estado().value(2), QStringLiteral("1|12"));
}

// The server process ended between the key move and the row's save: the whole save runs
// again on a new session, once asked.
TEST_P(GruposDeActivos, ConexionPerdidaEnUnCambioDeClave)
{
    if (!EsPostgres()) GTEST_SKIP() << "una conexión sólo se pierde con un servidor";
    int llamadas = 0;
    sql::RegistraProcedimiento(QStringLiteral("GEN_SP_Grupo"), [&](sql::LlamadaProcedimiento& p) {
        if (p.Arg(0).toInt() == 3 && ++llamadas == 1) TerminaServidorActivos(con);
        RegistraProcedimientosActivos();
        return sql::EjecutaProcedimiento(p.con, QStringLiteral("GEN_SP_Grupo"), p.args) != nullptr ||
               p.con.Errors().isEmpty();
    });
    dialogos.respuestas = {Respuesta::Si};
    CambiaClave(0, QStringLiteral("7"));
    EXPECT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(QLatin1Char('\n')).toStdString();
    auto otra = base->Abre();
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT LIN_Clave, SLI_Clave FROM INV_Activo"), {}, otra), QStringList{"7|10"});
    EXPECT_EQ(g().Celda(0, 3), QStringLiteral("7"));
}

PROVEXA_INSTANCIA_MOTORES(GruposDeActivos);

}  // namespace
