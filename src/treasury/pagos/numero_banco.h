#pragma once
// The cheque or transfer number of a payout from a bank account (a cheque, a cash-office
// replenishment). The counter lives in the accounting database and the payouts in the company
// one, and no transaction spans both, so the number is taken inside the payout's save, after
// its other writes and just before its commit, under the payout turn:
//  - the counter's own statement takes it, so two workstations never take one number;
//  - it is never at or below a number that a live payout of the account already holds from
//    that counter (as far as the stored payout tells which counter it used), so a
//    counter left behind (a workstation killed after the company commit of an earlier way of
//    saving, an accounting database restored) cannot give a held number again;
//  - a save that fails after the take has used the number up: the counter has moved on and the
//    number is never given, a gap in the account's series rather than a repeat.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/sql/conexion.h"

namespace provexa::pagos {

// Takes the next number of `cuenta` (transfers when `transferencia`), never below `minimo`; 0
// after a failure it has reported.
using TomaNumeroBanco = std::function<long(const QString& cuenta, bool transferencia, long minimo)>;
// The counter of the accounting database on `contable`, the connection the save holds.
TomaNumeroBanco TomaNumeroBancoContable(const sql::ConexionRef& contable);

// The number a payout gets inside its save: not below `tecleado` (a number typed above the
// counter is kept) nor at or below the highest one that a cheque or replenishment of the account
// holds for that counter, the payout being saved aside (`folioCheque` or `folioReposicion`).
// Nothing after a failure (errors on `con`, or told by the take).
std::optional<int32_t> NumeroBancoDePago(sql::Conexion& con, const QString& cuenta, bool transferencia,
                                         int32_t tecleado, const TomaNumeroBanco& toma, int32_t folioCheque,
                                         int32_t folioReposicion);

// Told after a save whose number was no longer free; empty when it was kept.
QString NotaNumeroBancoTomado(int32_t tecleado, int32_t guardado);

}  // namespace provexa::pagos
