#pragma once
// The accounting data of a company loaded from CSV files into its accounting database: the
// chart of accounts, the cost centres, the assigned budgets by month, the payees and the bank
// accounts. Every row is checked first (keys on the database's masks, upper levels present,
// accounts and cost centres of budgets and banks present, amounts with at most two decimals);
// one bad row loads nothing, and the load itself is one transaction. A key already in the
// database is brought up to the file's values; levels and posting levels follow the keys.
//
// Files of the folder (any may be missing; a header row names the columns, in any order):
//   cuentas.csv        cuenta, nombre, nombre_largo, naturaleza (D/A), usa_centro_costo (S/N)
//   centros_costo.csv  centro_costo, nombre
//   presupuestos.csv   cuenta, centro_costo, tipo (P/R), ene, feb, ... , dic
//   beneficiarios.csv  clave, nombre
//   bancos.csv         cuenta, folio_cheque, folio_transferencia
//   cuentas_orden.csv  tipo, cuenta_cargo, cuenta_abono: the debit and credit accounts of the
//                      daily entries of commitments (1), memorandum accounts (2), exercised (3)
//                      and paid (4); kept in the company database (CON_CuentasOrdenPoliza), so
//                      the load needs the company's connection for it

#include <QString>
#include <QStringList>

#include "core/sesion.h"

namespace provexa {

struct ResultadoImportacionContable {
    bool ok = false;
    // What went wrong, one line each: "archivo, línea N: motivo" for a bad row.
    QStringList errores;
    // What was loaded, one line per file: "cuentas.csv: 5 renglones".
    QStringList cargados;
};

ResultadoImportacionContable ImportaContable(sql::Conexion& contable, const QString& carpeta,
                                             sql::Conexion* empresa = nullptr);

}  // namespace provexa
