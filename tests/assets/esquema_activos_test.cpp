// The keys of the asset tables that the asset and custody screens rely on.

#include <gtest/gtest.h>

#include <QDate>

#include "core/base_nucleo.h"

using namespace provexa;
using namespace provexa::sql;
using namespace provexa::pruebas;

namespace {

class EsquemaActivos : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        Ejecuta(QStringLiteral(
            "INSERT INTO INV_Clasificacion (CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, CLS_Restaurable, "
            "CLS_Default) VALUES (1, 'ACTIVO', 1, 1, 0, 1);"
            "INSERT INTO INV_Clasificacion (CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, CLS_Restaurable, "
            "CLS_Default) VALUES (7, 'EN REPARACION', 0, 0, 1, 0);"
            "INSERT INTO INV_Clasificacion (CLS_Clave, CLS_Descripcion, CLS_Base, CLS_Utilizable, CLS_Restaurable, "
            "CLS_Default) VALUES (8, 'DONADO', 0, 0, 0, 0);"
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (11, 'MUEBLES DEL VALLE');"
            "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (12, 'OFICINAS DEL SUR');"
            "INSERT INTO INV_Ubicaciones (UBI_Clave, UBI_Descripcion) VALUES (21, 'PALACIO MUNICIPAL');"
            "INSERT INTO INV_Ubicaciones (UBI_Clave, UBI_Descripcion) VALUES (22, 'BODEGA NORTE');"
            "INSERT INTO INV_Activo (ACT_Clave, ACT_Descripcion, CLS_Clave, ACT_NResguardo, ACT_Proveedor, "
            "ACT_Ubicacion) VALUES (5, 'ESCRITORIO', 7, 3, 11, 21);"
            "INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (40, 'ANA PEREZ')"));
    }
};

// An asset added to a receipt on one workstation is blocked for the others: the second
// workstation's addition is refused even when both checked for a pending row at once.
TEST_P(EsquemaActivos, UnActivoEnCapturaNoSePuedeAgregarEnOtraEstacion)
{
    const QString agrega = QStringLiteral("INSERT INTO INV_ActivosEnAsignacion (RTM_Resguardo, RTM_Activo, RTM_Usuario, "
                                          "RTM_Fecha, RTM_Equipo) VALUES (?, 5, ?, ?, ?)");
    ASSERT_EQ(con->EjecutaCambio(agrega, {3, 1, QDate(2026, 3, 2), QStringLiteral("CAJA1")}), 1);
    auto otra = base->Abre();
    ASSERT_TRUE(otra);
    EXPECT_LT(otra->EjecutaCambio(agrega, {4, 2, QDate(2026, 3, 2), QStringLiteral("CAJA2")}), 0);
    ASSERT_FALSE(otra->Errors().isEmpty());
    EXPECT_EQ(otra->Errors().first().nativo, nativo::kClaveDuplicada);
}

// A custody line can be issued again: an asset that left a receipt and came back to it with the
// same holder gets a second line beside the stamped one.
TEST_P(EsquemaActivos, UnaLineaDeResguardoSePuedeEmitirOtraVez)
{
    const QString linea = QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario, INV_FechaCambio) "
                                         "VALUES (3, 5, 40, ?)");
    ASSERT_EQ(con->EjecutaCambio(linea, {QDateTime(QDate(2026, 1, 5), QTime(10, 0))}), 1);
    EXPECT_EQ(con->EjecutaCambio(linea, {QVariant()}), 1);
    // A receipt number given out again inherits a chain onto rows that carry that number.
    const QString cadena = QStringLiteral("INSERT INTO INV_ResguardoHistorial (INV_Resguardo, INV_Anterior, INV_Indice) "
                                          "VALUES (10, ?, 1)");
    ASSERT_EQ(con->EjecutaCambio(cadena, {6}), 1);
    EXPECT_EQ(con->EjecutaCambio(cadena, {8}), 1);
}

// A catalogue row that an asset still names cannot be deleted (a classification goes from its
// screen at once, outside any save), so no asset is left naming a row that does not exist; an
// unused row goes.
TEST_P(EsquemaActivos, LoQueUnActivoNombraNoSeElimina)
{
    struct Caso {
        const char* borra;
        int usado;
        int libre;
    };
    const Caso casos[] = {
        {"DELETE FROM INV_Clasificacion WHERE CLS_Clave = ?", 7, 8},
        {"DELETE FROM GEN_Proveedor WHERE PRO_Clave = ?", 11, 12},
        {"DELETE FROM INV_Ubicaciones WHERE UBI_Clave = ?", 21, 22},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.borra);
        const QString borra = QString::fromLatin1(c.borra);
        EXPECT_LT(con->EjecutaCambio(borra, {c.usado}), 0);
        EXPECT_EQ(Nativo(), nativo::kConflictoReferencia);
        EXPECT_EQ(con->EjecutaCambio(borra, {c.libre}), 1);
    }
}

// The holders of an asset are employees of the personnel catalogue, once each.
TEST_P(EsquemaActivos, UnResponsableTieneUnaSolaAsignacionPorActivo)
{
    const QString asigna = QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) VALUES (5, ?)");
    ASSERT_EQ(con->EjecutaCambio(asigna, {40}), 1);
    EXPECT_LT(con->EjecutaCambio(asigna, {40}), 0);
    EXPECT_EQ(Nativo(), nativo::kClaveDuplicada);
    EXPECT_LT(con->EjecutaCambio(asigna, {41}), 0);
    EXPECT_EQ(Nativo(), nativo::kConflictoReferencia);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(EsquemaActivos);
