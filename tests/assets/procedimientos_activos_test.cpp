// The asset procedures: the classifications' list and upsert and the reclassification checks;
// the group and subgroup writers (lists in both orders, new rows, descriptions, key moves that
// reach subgroups and assets, deletes refused by assets, a new key stored meanwhile elsewhere).

#include <gtest/gtest.h>

#include "base_activos.h"
#include "platform/sql/errores.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class ProcedimientosActivos : public PruebaActivos {
protected:
    sql::RecordsetRef Sp(const char* nombre, const QVariantList& v, sql::ConexionRef c = {})
    {
        return sql::EjecutaProcedimiento(c ? *c : *con, QString::fromLatin1(nombre), v);
    }
    QStringList Lista(const sql::RecordsetRef& rs)
    {
        QStringList filas;
        for (; rs && !rs->EOF_(); rs->MoveNext())
            filas << QStringLiteral("%1|%2").arg(rs->Campo(0).toLongLong()).arg(rs->Campo(1).toString());
        return filas;
    }
    // Groups 1 and 2 with subgroups, and an asset of group 1, subgroup 10.
    void Grupos()
    {
        Ejecuta(QStringLiteral(
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (0, '', 0);"
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (1, 'MOBILIARIO', 1);"
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (2, 'ÁRBOLES', 1);"
            "INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion, LIN_Activo) VALUES (3, 'VEHICULOS', 0);"
            "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion, SLI_Activo) VALUES (1, 10, 'SILLAS', 1);"
            "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion, SLI_Activo) VALUES (1, 11, 'MESAS', 1);"
            "INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion, SLI_Activo) VALUES (2, 10, 'PINOS', 1);"
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion, LIN_Clave, SLI_Clave, CLS_Clave) "
            "VALUES (40000, 'SILLA SECRETARIAL', 1, 10, 1)"));
    }
};

TEST_P(ProcedimientosActivos, Clasificaciones)
{
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, CLS_Restaurable, "
                                          "CLS_Default FROM INV_Clasificacion ORDER BY CLS_Clave")),
              (QStringList{"1|ACTIVO|1|1|0|1", "2|VENDIDO|0|0|0|1", "3|ROBADO|0|0|0|1", "4|PERDIDO|0|0|1|1",
                           "5|OBSOLETO|0|1|0|1", "6|DESCOMPUESTO|0|0|1|1"}));
    auto rs = Sp("ACT_ListaClasificaciones", {});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 6);
    EXPECT_EQ(rs->Columnas().size(), 6);

    // -1 and 0 stored as 1 and 0; a key not stored is inserted, a stored one updated.
    ASSERT_TRUE(Sp("ACT_ActualizaClasificaciones", {7, QStringLiteral("EN REPARACION"), 0, 0, -1}));
    ASSERT_TRUE(Sp("ACT_ActualizaClasificaciones", {7, QStringLiteral("EN TALLER"), 0, -1, 0}));
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT CLS_Descripcion, CLS_Base, CLS_Utilizable, CLS_Restaurable, CLS_Default "
                                          "FROM INV_Clasificacion WHERE CLS_Clave = 7")),
              QStringList{"EN TALLER|0|1|0|0"});

    // Reclassification: an active asset of a restorable classification only.
    Ejecuta(QStringLiteral(
        "INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion, CLS_Clave, ACT_Eliminado) VALUES (1, 'A', 4, 0);"
        "INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion, CLS_Clave, ACT_Eliminado) VALUES (2, 'B', 4, 1);"
        "INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion, CLS_Clave, ACT_Eliminado) VALUES (3, 'C', 1, 0)"));
    for (const auto& [activo, filas] : std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {3, 0}, {99, 0}}) {
        auto r = Sp("ACT_HabilitarReclasificacion", {activo});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->RecordCount(), filas) << activo;
    }
    auto permitidas = Sp("ACT_ClasificacionesPermitidas", {1});
    ASSERT_TRUE(permitidas);
    EXPECT_EQ(permitidas->Campo(QStringLiteral("Restriccion")).toString(), QStringLiteral("CLS_Utilizable = 1"));
}

// Lists by key and, in Spanish order, by description; the reserved row never listed.
TEST_P(ProcedimientosActivos, ListasDeGruposYSubgrupos)
{
    Grupos();
    EXPECT_EQ(Lista(Sp("GEN_SP_Grupo", {0, 0, 0, QString(), false, 0})),
              (QStringList{"1|MOBILIARIO", "2|ÁRBOLES", "3|VEHICULOS"}));
    EXPECT_EQ(Lista(Sp("GEN_SP_Grupo", {10, 0, 0, QString(), false, 1})),
              (QStringList{"2|ÁRBOLES", "1|MOBILIARIO", "3|VEHICULOS"}));
    EXPECT_EQ(Lista(Sp("GEN_SP_SGrupo", {10, 0, 0, 1, QString(), false, 1})), (QStringList{"11|MESAS", "10|SILLAS"}));
    EXPECT_EQ(Lista(Sp("GEN_SP_SGrupo", {0, 0, 0, 3, QString(), false, 0})), QStringList{});
}

TEST_P(ProcedimientosActivos, GuardaYBorraGruposYSubgrupos)
{
    Grupos();
    const auto grupos = [&] {
        return FilasActivos(QStringLiteral("SELECT LIN_Clave, LIN_Descripcion, LIN_Activo FROM GEN_Grupo WHERE "
                                           "LIN_Clave <> 0 ORDER BY LIN_Clave"));
    };
    const auto subgrupos = [&] {
        return FilasActivos(QStringLiteral("SELECT LIN_Clave, SLI_Clave, SLI_Descripcion FROM GEN_SubGrupo ORDER BY "
                                           "LIN_Clave, SLI_Clave"));
    };
    const auto activo = [&] {
        return FilasActivos(QStringLiteral("SELECT LIN_Clave, SLI_Clave FROM INV_Activo WHERE ACT_Clave = 40000"));
    };
    // New, and a description and flag under the same key.
    ASSERT_TRUE(Sp("GEN_SP_Grupo", {3, 9999, 0, QStringLiteral("EQUIPO DE COMPUTO  "), true, 0}));
    ASSERT_TRUE(Sp("GEN_SP_Grupo", {3, 3, 3, QStringLiteral("VEHÍCULOS"), true, 0}));
    ASSERT_TRUE(Sp("GEN_SP_SGrupo", {3, 1, 0, 3, QStringLiteral("SEDANES"), true, 0}));
    EXPECT_EQ(grupos(), (QStringList{"1|MOBILIARIO|1", "2|ÁRBOLES|1", "3|VEHÍCULOS|1", "9999|EQUIPO DE COMPUTO|1"}));

    // A key outside 1..9999 is refused.
    EXPECT_FALSE(Sp("GEN_SP_Grupo", {3, 10000, 0, QStringLiteral("X"), true, 0}));

    // A key move carries the subgroups and the asset along.
    ASSERT_TRUE(Sp("GEN_SP_Grupo", {3, 7, 1, QStringLiteral("MUEBLES"), false, 0}));
    ASSERT_TRUE(Sp("GEN_SP_SGrupo", {3, 12, 10, 7, QStringLiteral("SILLAS"), true, 0}));
    EXPECT_EQ(activo(), QStringList{"7|12"});
    EXPECT_EQ(subgrupos(), (QStringList{"2|10|PINOS", "3|1|SEDANES", "7|11|MESAS", "7|12|SILLAS"}));
    EXPECT_EQ(grupos().value(2), QStringLiteral("7|MUEBLES|0"));

    // Deletes: refused (547) while an asset uses the key; a group goes with its subgroups.
    EXPECT_FALSE(Sp("GEN_SP_Grupo", {4, 7, 7, QString(), false, 0}));
    EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia);
    EXPECT_FALSE(Sp("GEN_SP_SGrupo", {4, 12, 12, 7, QString(), false, 0}));
    EXPECT_EQ(Nativo(), sql::nativo::kConflictoReferencia);
    ASSERT_TRUE(Sp("GEN_SP_SGrupo", {4, 11, 11, 7, QString(), false, 0}));
    ASSERT_TRUE(Sp("GEN_SP_Grupo", {4, 2, 2, QString(), false, 0}));
    EXPECT_EQ(subgrupos(), (QStringList{"3|1|SEDANES", "7|12|SILLAS"}));
    EXPECT_EQ(grupos(), (QStringList{"3|VEHÍCULOS|1", "7|MUEBLES|0", "9999|EQUIPO DE COMPUTO|1"}));
}

// Two workstations type the same new key: the second save fails as a duplicate and never
// overwrites the row the first stored.
TEST_P(ProcedimientosActivos, DosEstacionesUnaClaveNueva)
{
    auto otra = base->Abre();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(Sp("GEN_SP_Grupo", {3, 5, 0, QStringLiteral("HERRAMIENTAS"), true, 0}, otra));
    EXPECT_FALSE(Sp("GEN_SP_Grupo", {3, 5, 0, QStringLiteral("EQUIPO MEDICO"), true, 0}));
    EXPECT_EQ(Nativo(), sql::nativo::kClaveDuplicada);
    EXPECT_EQ(FilasActivos(QStringLiteral("SELECT LIN_Descripcion FROM GEN_Grupo WHERE LIN_Clave = 5")),
              QStringList{"HERRAMIENTAS"});
}

PROVEXA_INSTANCIA_MOTORES(ProcedimientosActivos);

}  // namespace
