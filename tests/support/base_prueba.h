#pragma once
// Throwaway databases for tests: a SQLite file, and, when PROVEXA_PG names a PostgreSQL
// server, a schema of its own on that server. Database tests are parameterised by engine and
// instantiated with PROVEXA_INSTANCIA_MOTORES so scripts/test can run them on each.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::pruebas {

// Both engines, always, so a test's name never depends on the environment; the PostgreSQL
// instance skips itself when PROVEXA_PG names no server (see PruebaConMotor::SetUp).
std::vector<sql::Motor> MotoresDePrueba();
// True when PROVEXA_PG names a server to run the PostgreSQL instances on.
bool HayPostgres();
std::string NombreMotor(const ::testing::TestParamInfo<sql::Motor>& info);

class BaseDePrueba {
public:
    explicit BaseDePrueba(sql::Motor motor);
    ~BaseDePrueba();

    // A new open connection to the database (each call is another workstation).
    sql::ConexionRef Abre() const;
    const sql::DatosConexion& Datos() const { return datos_; }
    // PostgreSQL only: the schema that holds this test's tables.
    const QString& Esquema() const { return esquema_; }

private:
    sql::DatosConexion datos_;
    QTemporaryDir carpeta_;
    QString esquema_;
};

// The server named by PROVEXA_PG, connected to its default database (for administrative
// statements in tests).
sql::ConexionRef ConexionAdministrativaPG();

// Two related tables for tests of keys and references: GEN_Padre with row 1 'uno', and
// GEN_Hijo whose PAD_Clave refers to it.
inline const QString kEsquemaPadreHijo = QStringLiteral(
    "CREATE TABLE GEN_Padre (PAD_Clave INT PRIMARY KEY, PAD_Nombre VARCHAR(20));"
    "CREATE TABLE GEN_Hijo (HIJ_Clave INT PRIMARY KEY, PAD_Clave INT NOT NULL "
    "REFERENCES GEN_Padre (PAD_Clave) DEFERRABLE INITIALLY IMMEDIATE);"
    "INSERT INTO GEN_Padre VALUES (1, 'uno')");

// A fixture that extends SetUp calls PruebaConMotor::SetUp() first and returns at once when
// the test was skipped:  PruebaConMotor::SetUp(); if (IsSkipped()) return;
class PruebaConMotor : public ::testing::TestWithParam<sql::Motor> {
protected:
    void SetUp() override;
    void TearDown() override;
    bool EsPostgres() const { return GetParam() == sql::Motor::PostgreSQL; }
    // Runs a script of ";"-separated statements; fails the test when one fails.
    void Ejecuta(const QString& guion);

    std::unique_ptr<BaseDePrueba> base;
    sql::ConexionRef con;
};

}  // namespace provexa::pruebas

#define PROVEXA_INSTANCIA_MOTORES(Suite)                                                       \
    INSTANTIATE_TEST_SUITE_P(Motores, Suite, ::testing::ValuesIn(::provexa::pruebas::MotoresDePrueba()), \
                             ::provexa::pruebas::NombreMotor)
