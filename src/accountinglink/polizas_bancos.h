#pragma once
// Journal-entry numbers of the accounting database and the cheque and transfer counters of its
// bank accounts, read and written on the accounting connection given, as it is: never opened or
// closed here (the caller may hold a transaction on it). A database failure goes to ManejaErrorBD with the accounting
// connection and the answer is 0 (numbers) or false.

#include <QDate>
#include <QString>

#include "core/sesion.h"

namespace provexa {

namespace sql {
class Conexion;
}

// The next entry number of a journal type in the month of the date: one more than the
// greatest PNPOL of that type and month number (any year) in [Polizas Diario] and in
// [Polizas Ejercicio]; 1 when there is none.
long SiguienteNumeroPoliza(const ConexionRef& contable, const QString& tipo, const QDate& fecha);
// The entry (number, type, day) is in [Polizas Ejercicio].
bool ExistePolizaEjercicio(const ConexionRef& contable, long numero, const QString& tipo, const QDate& fecha);

// The next transfer number (FOLIOT) or cheque number (FOLIO) of the bank account, as shown
// before a save; 1 when the bank account has no row.
long ObtenFolioBanco(const ConexionRef& contable, const QString& cuenta, bool transferencia);
// Takes the next transfer or cheque number at save time: one statement reads the number and
// advances the counter, so two workstations never take the same number. 1 when the bank
// account has no row (no counter is kept for it). A counter below `minimo` (a number the
// company's payouts already hold) gives `minimo` and goes on from there.
long TomaFolioBanco(const ConexionRef& contable, const QString& cuenta, bool transferencia, long minimo = 0);
// The same statement on a connection given (a workstation's own); 0 on failure, the error left
// on the connection.
long TomaFolioBancoEn(sql::Conexion& con, const QString& cuenta, bool transferencia, long minimo = 0);
// Stores `numero` + 1 as the next number and leaves it in `numero`; a counter already past that
// number (another workstation took numbers meanwhile) is never moved back. A bank account
// without row changes nothing.
void ActualizaFolioBanco(const ConexionRef& contable, const QString& cuenta, long& numero, bool transferencia);

}  // namespace provexa
