#pragma once
// Filters of typed characters and the size limits of numeric grid columns. A key character is
// its character code (Backspace 8, Enter 13); a filter returns the character when it may be
// typed and 0 when it must be refused. Key codes (for navigation) are the virtual-key numbers
// the forms use: Enter 13, Esc 27, Up 38, Down 40.

#include <QString>

namespace provexa {

namespace tecla {
constexpr int kRetroceso = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kEsc = 27;
constexpr int kArriba = 38;
constexpr int kAbajo = 40;
}  // namespace tecla

// Digits, Backspace, Enter or one of `extras` (compared without regard to case).
int ValidaTeclaNumero(int caracter, const QString& extras = {});
// The same with the letters A to Z instead of digits.
int ValidaTeclaMayuscula(int caracter, const QString& extras = {});
// The same with A to Z and digits.
int ValidaTeclaAlfaNum(int caracter, const QString& extras = {});
// Backspace, Enter and digits pass; letters a-z and A-Z only when `letras`; anything else
// becomes 0 (also in the caller's variable). Returns the result.
int ValidaTeclaAlfanumerica(int& caracter, bool letras);
// Digits, Backspace and Enter; "." while the current text has none.
int ValidaTeclaNumeroDecimal(const QString& textoActual, int caracter);

// Kinds of grid columns whose typed size is limited (the column's data type).
namespace tipoColumna {
constexpr int kEnteroCorto = 2;
constexpr int kEnteroLargo = 3;
constexpr int kMoneda = 6;
}  // namespace tipoColumna

// True when `texto`, being typed into a column of kind `tipo`, has reached the size the kind
// allows, so no further digit is taken: amounts without a point from 99999999999999 on, with
// a point beyond 13 characters; long integers at exactly 9 characters; short integers beyond
// 3 characters; other kinds never.
bool ExcedeLongitudTipo(int tipo, const QString& texto);

}  // namespace provexa
