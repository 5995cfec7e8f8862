#include "support/base_prueba.h"

#include <QRandomGenerator>

#include "platform/sql/guion.h"

namespace provexa::pruebas {

std::vector<sql::Motor> MotoresDePrueba()
{
    return {sql::Motor::SQLite, sql::Motor::PostgreSQL};
}

bool HayPostgres()
{
    return !qEnvironmentVariableIsEmpty("PROVEXA_PG");
}

std::string NombreMotor(const ::testing::TestParamInfo<sql::Motor>& info)
{
    return info.param == sql::Motor::SQLite ? "sqlite" : "pg";
}

sql::ConexionRef ConexionAdministrativaPG()
{
    auto c = std::make_shared<sql::Conexion>(sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG")));
    if (!c->Abre()) return nullptr;
    return c;
}

BaseDePrueba::BaseDePrueba(sql::Motor motor)
{
    if (motor == sql::Motor::SQLite) {
        datos_ = sql::DatosConexion::SQLite(carpeta_.filePath(QStringLiteral("prueba.db")));
        return;
    }
    datos_ = sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG"));
    esquema_ = QStringLiteral("p_%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    auto admin = ConexionAdministrativaPG();
    if (admin) admin->Ejecuta(QStringLiteral("CREATE SCHEMA ") + esquema_);
    datos_.opciones = QStringLiteral("options=-csearch_path=") + esquema_;
}

BaseDePrueba::~BaseDePrueba()
{
    if (esquema_.isEmpty()) return;
    if (auto admin = ConexionAdministrativaPG()) admin->Ejecuta(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(esquema_));
}

sql::ConexionRef BaseDePrueba::Abre() const
{
    auto c = std::make_shared<sql::Conexion>(datos_);
    if (!c->Abre()) {
        ADD_FAILURE() << "no se pudo abrir la base de prueba: "
                      << (c->Errors().isEmpty() ? std::string() : c->Errors().first().descripcion.toStdString());
        return nullptr;
    }
    return c;
}

void PruebaConMotor::SetUp()
{
    if (EsPostgres() && !HayPostgres()) GTEST_SKIP() << "PROVEXA_PG no indica un servidor PostgreSQL";
    base = std::make_unique<BaseDePrueba>(GetParam());
    con = base->Abre();
    ASSERT_TRUE(con);
}

void PruebaConMotor::TearDown()
{
    con.reset();
    base.reset();
}

void PruebaConMotor::Ejecuta(const QString& guion)
{
    if (IsSkipped()) return;
    const auto r = sql::EjecutaGuion(*con, guion);
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
}

}  // namespace provexa::pruebas
