#pragma once
// The program log: warnings and notices that are not shown to the user (a skipped line of a
// file, a notice with no Linux counterpart). Never write a secret here.

#include <QString>

namespace provexa {

void EscribeLog(const QString& texto);

}  // namespace provexa
