#pragma once
// A company database (installed schema, main connection of the session) and an accounting
// database of the same engine built from the shipped script, each a fresh copy of its template:
// a database file on SQLite, a database of its own on the PostgreSQL server, dropped after the
// test.
// The company's link setting names it, so AbreConexionContable reaches it.
//
// Its contents:
//   masks        accounts "XXXX XX XXX" (4, 2, 3), cost centres "XX XX XX" (2, 2, 2)
//   CUENTAS      5101 MATERIALES Y SUMINISTROS > 5101 01 MATERIALES DE OFICINA >
//                5101 01 001 PAPELERIA (posting level, needs a cost centre, long name) and
//                5101 01 002 ARTICULOS DE LIMPIEZA (posting level, CCCTO 's', blank long name);
//                2101 PROVEEDORES > 2101 01 PROVEEDORES LOCALES (two levels only);
//                1102 BANCOS > 1102 01 BANCO DEL CENTRO > 1102 01 001 CUENTA DE CHEQUES
//   Centros      01 PRESIDENCIA > 01 02 TESORERIA > 01 02 03 CAJA GENERAL
//   Presupuestos P and R rows of 5101 01 001 by account and by cost centre 01 02 03
//   Saldos       monthly movements of 5101 01 001 by account and by cost centre
//   Directorio   7 PAPELERA DEL NORTE
//   BANCOS       1102 01 001: next cheque 150, next transfer 20

#include "accountinglink/base_contable.h"
#include "budget/procedimientos_presupuesto.h"
#include "core/esquema.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "support/base_prueba.h"
#include "support/dialogos_guion.h"

namespace provexa::pruebas {

class PruebaContable : public PruebaConMotor {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs statements (";"-separated) or one statement with values on the accounting database,
    // through the test's own connection (another workstation).
    void EjecutaContable(const QString& guion);
    void EjecutaContable(const QString& sql, const QVariantList& valores);
    QVariant ValorContable(const QString& sql, const QVariantList& valores = {});
    QVariant Valor(const QString& sql, const QVariantList& valores = {});
    // A new connection to the accounting database.
    sql::ConexionRef AbreContable() const;

    // Session values as a login with the accounting masks would leave them.
    static void CargaAnchosDePrueba();
    // Makes the accounts that the journal-entry tests' documents post to (their warehouses,
    // products, suppliers, company settings and memorandum kinds) posting-level accounts of the
    // chart, added when missing: a daily run refuses a day whose lines name any other key.
    void CatalogoDePolizas();
    // How many accounting-link messages ("Conexión con Vantrel") were shown.
    int MensajesDeEnlace() const;

    sql::DatosConexion datosContable;
    QString ajuste;  // the link setting that names the accounting database
    sql::ConexionRef contable;
    DialogosGuionados dialogos;

private:
    std::unique_ptr<BaseDePrueba> baseContable_;
};

}  // namespace provexa::pruebas
