#pragma once
// The last value each user captured in a field of a window, offered again next time.

#include <QString>

#include "core/sesion.h"

namespace provexa {

namespace modo_recuerda {
constexpr long kGuarda = 1;
constexpr long kLee = 4;
}  // namespace modo_recuerda

// Mode 4: the value remembered for `usuario`, the form and the key ("" when none). Mode 1:
// stores the value with today's date ("yyyyMMdd") and returns "". Other modes do nothing.
// Database failures go to the central error handler and give "".
QString RecuerdaUltimaCaptura(const ConexionRef& con, long usuario, const QString& forma, const QString& clave,
                              long modo, const QString& valor = {});

}  // namespace provexa
