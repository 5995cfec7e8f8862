#include <gtest/gtest.h>

#include "platform/sql/conexion.h"
#include "support/base_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

class ConexionBasica : public PruebaConMotor {};

TEST_P(ConexionBasica, GuardaYLeeValoresPorNombreSinImportarMayusculas)
{
    Ejecuta(QStringLiteral("CREATE TABLE GEN_Prueba (PRU_Clave INT PRIMARY KEY, PRU_Nombre VARCHAR(40), "
                           "PRU_Importe NUMERIC(18,4), PRU_Fecha DATETIME)"));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Prueba VALUES (?, ?, ?, ?)"),
                             {1, QStringLiteral("Clave con blancos   "), 12.5, QDate(2026, 2, 28)}));
    auto rs = con->Ejecuta(QStringLiteral("SELECT * FROM GEN_Prueba WHERE PRU_Nombre = ?"),
                           {QStringLiteral("Clave con blancos")});
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Campo(QStringLiteral("pru_clave")).toInt(), 1);
    EXPECT_DOUBLE_EQ(rs->Campo(QStringLiteral("PRU_IMPORTE")).toDouble(), 12.5);
    EXPECT_EQ(rs->Campo(QStringLiteral("PRU_Fecha")).toDateTime(), QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
}

PROVEXA_INSTANCIA_MOTORES(ConexionBasica);
