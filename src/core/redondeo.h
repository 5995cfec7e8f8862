#pragma once
// The rounding every amount and quantity goes through. Halves round away from zero; the small
// excess over the half unit in each constant absorbs binary representation error, so 2.675
// rounds to 2.68. The constants are part of the stored figures: do not "tidy" them.

#include "core/valores.h"

namespace provexa {

double RedondeaEntero(double x);
double Redondea1(double x);
double Redondea2(double x);  // money amounts
double Redondea3(double x);
double Redondea4(double x);
double Redondea6(double x);
// To a multiple of 0.02.
double RedondeaCentavos2(double x);
// Two decimals on the currency type (the added half cent is itself a currency value, 0.0050).
Moneda Redondea2Moneda(Moneda x);
// Three decimals on the currency type, halves away from zero (0.0005).
Moneda Redondea3Moneda(Moneda x);
// The whole number nearest to `x`, halves to the even one (the running totals of quantities
// the audit texts give).
Moneda EnteroPar(Moneda x);

}  // namespace provexa
