// The asset windows' error path: a failure is shown once per error and undone; a lost server
// connection runs the whole unit again, so a save is written whole or not at all.

#include <gtest/gtest.h>

#include "assets/unidad_activos.h"
#include "base_activos.h"

using namespace provexa;
using namespace provexa::activos;
using namespace provexa::pruebas;

namespace {

class UnidadDeActivos : public PruebaActivos {
protected:
    // Two groups in one transaction, the server process ended after the first on the attempts
    // listed in `cortes` (1 = the first attempt).
    PasoActivos DosGrupos(std::vector<int> cortes, int& intentos)
    {
        intentos = 0;
        return RepiteUnidadActivos(*con, [&](sql::Conexion& c) {
            ++intentos;
            if (!c.BeginTrans()) return PasoActivos::Fallido;
            if (c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) "
                                               "VALUES (1, 'MUEBLES', 1)")) < 0)
                return PasoActivos::Fallido;
            if (std::find(cortes.begin(), cortes.end(), intentos) != cortes.end()) TerminaServidorActivos(con);
            if (c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) "
                                               "VALUES (2, 'EQUIPO DE COMPUTO', 1)")) < 0)
                return PasoActivos::Fallido;
            return c.CommitTrans() ? PasoActivos::Hecho : PasoActivos::Fallido;
        });
    }
    QStringList Grupos(sql::ConexionRef c = {})
    {
        return FilasActivos(QStringLiteral("SELECT LIN_Clave FROM GEN_Grupo WHERE LIN_Clave <> 0 ORDER BY LIN_Clave"), {},
                            c);
    }
};

// A failing statement shows "Error número: N, ..." once under the title given and leaves
// nothing of the unit; a refusal shows nothing.
TEST_P(UnidadDeActivos, UnaFallaSeMuestraYSeDeshace)
{
    const bool hecho = UnidadActivos(*con, [](sql::Conexion& c) {
        if (!c.BeginTrans()) return PasoActivos::Fallido;
        c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion) VALUES (5, 'A')"));
        if (c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion) VALUES (5, 'B')")) < 0)
            return PasoActivos::Fallido;
        return c.CommitTrans() ? PasoActivos::Hecho : PasoActivos::Fallido;
    });
    EXPECT_FALSE(hecho);
    EXPECT_FALSE(con->EnTransaccion());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error número: 2627, ")))
        << dialogos.mostrados[0].texto.toStdString();
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    EXPECT_TRUE(Grupos().isEmpty());

    dialogos.Limpia();
    EXPECT_FALSE(UnidadActivos(*con, [](sql::Conexion& c) {
        c.BeginTrans();
        c.EjecutaCambio(QStringLiteral("INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion) VALUES (6, 'C')"));
        return PasoActivos::Rechazado;
    }));
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_TRUE(Grupos().isEmpty());
}

// The server process ended in the middle of a save: the save runs again from its start on a
// new session and is written whole; ended on every attempt, nothing is written and the lost
// connection is reported, after a bounded number of attempts.
TEST_P(UnidadDeActivos, ConexionPerdidaATodoONada)
{
    if (!EsPostgres()) GTEST_SKIP() << "una conexión sólo se pierde con un servidor";
    int intentos = 0;
    EXPECT_EQ(DosGrupos({1}, intentos), PasoActivos::Hecho);
    EXPECT_EQ(intentos, 2);
    auto otra = base->Abre();
    EXPECT_EQ(Grupos(otra), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Grupo")), 2);
    EXPECT_EQ(DosGrupos({1, 2, 3, 4}, intentos), PasoActivos::Fallido);
    EXPECT_EQ(intentos, kIntentosUnidadActivos);
    EXPECT_TRUE(ConexionPerdidaActivos(*con));
    EXPECT_TRUE(Grupos(otra).isEmpty());
    MuestraErroresActivos(*con);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error número: 0, ")));
    // The next operation reconnects and works.
    EXPECT_EQ(DosGrupos({}, intentos), PasoActivos::Hecho);
    EXPECT_EQ(Grupos(otra).size(), 2);
}

PROVEXA_INSTANCIA_MOTORES(UnidadDeActivos);

}  // namespace
