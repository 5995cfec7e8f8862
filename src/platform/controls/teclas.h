#pragma once
// Key codes as the form handlers number them (the virtual-key codes: 13 Enter, 27 Esc,
// 113 F2, 114 F3 ...) and the shift state (1 Shift, 2 Ctrl, 4 Alt).

#include <Qt>

namespace provexa::controles {

constexpr int kTeclaRetroceso = 8;
constexpr int kTeclaTab = 9;
constexpr int kTeclaEnter = 13;
constexpr int kTeclaEsc = 27;
constexpr int kTeclaInsert = 45;
constexpr int kTeclaF2 = 113;
constexpr int kTeclaF3 = 114;
constexpr int kTeclaF7 = 118;
constexpr int kTeclaF8 = 119;
constexpr int kTeclaF9 = 120;

// The key code of a Qt key; 0 when it has none.
int CodigoTecla(int teclaQt);
int EstadoShift(Qt::KeyboardModifiers m);

}  // namespace provexa::controles
