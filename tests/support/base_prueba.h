#pragma once
// Throwaway databases for tests: a SQLite file, and, when PROVEXA_PG names a PostgreSQL
// server, a schema or a database of its own on that server. Database tests are parameterised
// by engine and instantiated with PROVEXA_INSTANCIA_MOTORES so scripts/test can run them on each.
//
// A test that starts from a built database (the installed company schema, an accounting
// database) gets a copy of a template instead of building it: ctest runs every test as a
// process of its own, and copying a file or a PostgreSQL database costs a fraction of running
// the script again. A template is built by the first test process that needs it and kept for
// later runs, under a name that hashes the statements its script runs on that engine, so a
// changed script or dialect builds a new one and a stale one is never used.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/esquema.h"
#include "platform/sql/conexion.h"
#include "platform/sql/guion.h"

namespace provexa::pruebas {

// Both engines, always, so a test's name never depends on the environment; the PostgreSQL
// instance skips itself when PROVEXA_PG names no server (see PruebaConMotor::SetUp).
std::vector<sql::Motor> MotoresDePrueba();
// True when PROVEXA_PG names a server to run the PostgreSQL instances on.
bool HayPostgres();
std::string NombreMotor(const ::testing::TestParamInfo<sql::Motor>& info);

// A database that tests copy instead of building.
struct Plantilla {
    QString nombre;  // a plain lower-case name ("empresa"), part of the template's name
    // Everything `construye` runs, as one script: the statements it sends to the engine decide
    // what the template holds, so their hash names it.
    QString guion;
    std::function<sql::ResultadoGuion(sql::Conexion&)> construye;
};

// The installed company schema.
inline Plantilla PlantillaEmpresa()
{
    return {QStringLiteral("empresa"), GuionInstalacion(), [](sql::Conexion& c) { return InstalaEsquema(c); }};
}

// The template's database name on PostgreSQL, its file on SQLite.
QString NombrePlantilla(sql::Motor motor, const Plantilla& plantilla);

struct CopiaPlantilla;

class BaseDePrueba {
public:
    // An empty database: a file in a folder of its own, or a schema of its own in the
    // PostgreSQL database named by PROVEXA_PG.
    explicit BaseDePrueba(sql::Motor motor);
    ~BaseDePrueba();

    // A fresh copy of the template, which is built first when no test process has built it
    // yet: a database of its own on PostgreSQL, a file in a folder of its own on SQLite. Many
    // processes may ask at once; one builds and the others wait for it.
    static CopiaPlantilla CopiaDe(sql::Motor motor, const Plantilla& plantilla);

    // A new open connection to the database (each call is another workstation).
    sql::ConexionRef Abre() const;
    const sql::DatosConexion& Datos() const { return datos_; }

private:
    BaseDePrueba() = default;

    sql::DatosConexion datos_;
    QTemporaryDir carpeta_;
    QString esquema_;      // PostgreSQL, empty database: the schema that holds the test's tables
    QString basePropia_;   // PostgreSQL, copy: the database of its own, dropped at the end
    sql::ConexionRef admin_;  // PostgreSQL, copy: the connection that created it
};

struct CopiaPlantilla {
    std::unique_ptr<BaseDePrueba> base;  // null when no copy could be made
    // How building the template went when this call built it (ok when it was already there);
    // on another failure, the statement and error that stopped the copy.
    sql::ResultadoGuion resultado;
};

// The server named by PROVEXA_PG, connected to its default database (for administrative
// statements in tests).
sql::ConexionRef ConexionAdministrativaPG();

// What a table's definition says of its storage beyond the columns: the server's options
// ("fillfactor=60"), or on SQLite whatever follows the closing parenthesis ("WITHOUT ROWID");
// empty when there is none. Nothing when the table was not found.
std::optional<QString> OpcionesTabla(sql::Conexion& con, const QString& tabla);

// Two related tables for tests of keys and references: GEN_Padre with row 1 'uno', and
// GEN_Hijo whose PAD_Clave refers to it.
inline const QString kEsquemaPadreHijo = QStringLiteral(
    "CREATE TABLE GEN_Padre (PAD_Clave INT PRIMARY KEY, PAD_Nombre VARCHAR(20));"
    "CREATE TABLE GEN_Hijo (HIJ_Clave INT PRIMARY KEY, PAD_Clave INT NOT NULL "
    "REFERENCES GEN_Padre (PAD_Clave) DEFERRABLE INITIALLY IMMEDIATE);"
    "INSERT INTO GEN_Padre VALUES (1, 'uno')");

// A fixture that extends SetUp calls PruebaConMotor::SetUp() first and returns at once when
// the test was skipped:  PruebaConMotor::SetUp(); if (IsSkipped()) return;
// One whose tests start from the installed company schema calls CopiaEsquemaInstalado() in
// place of PruebaConMotor::SetUp():
//   const auto r = CopiaEsquemaInstalado();
//   if (IsSkipped()) return;
//   ASSERT_TRUE(r.ok) << ...;
class PruebaConMotor : public ::testing::TestWithParam<sql::Motor> {
protected:
    // `base` and `con`: an empty database.
    void SetUp() override;
    void TearDown() override;
    bool EsPostgres() const { return GetParam() == sql::Motor::PostgreSQL; }
    // Runs a script of ";"-separated statements; fails the test when one fails.
    void Ejecuta(const QString& guion);

    // `base` and `con` become a fresh copy of the template (any database they held is dropped);
    // skips the test as SetUp() does. Returns how building the template went (see
    // CopiaPlantilla::resultado), not ok when there is no copy.
    sql::ResultadoGuion CopiaDePlantilla(const Plantilla& plantilla);
    sql::ResultadoGuion CopiaEsquemaInstalado() { return CopiaDePlantilla(PlantillaEmpresa()); }

    std::unique_ptr<BaseDePrueba> base;
    sql::ConexionRef con;

private:
    // False, after skipping the test, when it needs a server that PROVEXA_PG does not name.
    bool HayServidor();
};

}  // namespace provexa::pruebas

#define PROVEXA_INSTANCIA_MOTORES(Suite)                                                       \
    INSTANTIATE_TEST_SUITE_P(Motores, Suite, ::testing::ValuesIn(::provexa::pruebas::MotoresDePrueba()), \
                             ::provexa::pruebas::NombreMotor)
