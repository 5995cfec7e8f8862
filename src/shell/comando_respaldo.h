#pragma once
// The command "--respaldos-programados EMPRESA" the user's backup timer runs: opens the company
// of the list by its stored login and makes its scheduled backup when today is due.

#include <QString>
#include <QTextStream>

namespace provexa {

// Says what happened on `salida` (and in the program log). The exit code: 0 done or not due,
// 1 the company could not be opened or the backup failed.
int ComandoRespaldosProgramados(const QString& empresa, QTextStream& salida);

}  // namespace provexa
