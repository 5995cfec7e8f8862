#include "support/base_prueba.h"

#include <QRandomGenerator>

#include "platform/sql/guion.h"

namespace provexa::pruebas {

std::vector<sql::Motor> MotoresDePrueba()
{
    const QString motores = qEnvironmentVariable("PROVEXA_MOTORES");
    std::vector<sql::Motor> r;
    if (motores != QLatin1String("pg")) r.push_back(sql::Motor::SQLite);
    if (!qEnvironmentVariableIsEmpty("PROVEXA_PG") && motores != QLatin1String("sqlite"))
        r.push_back(sql::Motor::PostgreSQL);
    return r;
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
    const auto r = sql::EjecutaGuion(*con, guion);
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
}

}  // namespace provexa::pruebas
