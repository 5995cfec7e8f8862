#pragma once
// The legal amount line of cheques and purchase orders: the amount in Spanish words, in
// capitals, in parentheses, with the cents as a fraction:
//   1234.50 -> "(UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.)"

#include <QString>

#include "core/valores.h"

namespace provexa {

// The words of an exact amount: its whole pesos and its cents, the digits beyond the cents
// dropped. `unidad` empty: "(" words "PESOS " cents "/100 M.N.)". Otherwise "(" words unit " "
// cents "/100" suffix ")", where a unit "DOLARES/USD" splits at its first "/" into the unit and
// " USD", and a unit without "/" has no suffix. Negative amounts have no words: the empty text
// (and a note in the program log).
QString ImporteConLetra(Moneda importe, const QString& unidad = {});

}  // namespace provexa
