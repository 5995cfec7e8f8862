#pragma once
// Numbers written with a fixed count of decimals the way the program has always written
// amounts: rounded on the number's 15 significant digits, halves away from zero (2.675 gives
// "2.68", not the "2.67" of its binary value), so a printed or shown amount never differs by a
// cent from what the rounding helpers store.

#include <QString>

namespace provexa {

// `agrupa` puts "," between thousands. A minus sign stands only before a non-zero result.
// Infinite and NaN values are written as QString::number writes them.
QString TextoDecimal(double valor, int decimales, bool agrupa = false);

}  // namespace provexa
