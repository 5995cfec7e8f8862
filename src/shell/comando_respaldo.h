#pragma once
// The command "--respaldos-programados EMPRESA" the user's backup timer runs: opens the company
// of the list by its stored login and makes its scheduled backup when today is due. And the
// command "--extrae-respaldo RESPALDO DESTINO" an administrator runs to hand a backup to the
// database's own tools.

#include <QString>
#include <QTextStream>

namespace provexa {

// Says what happened on `salida` (and in the program log). The exit code: 0 done or not due,
// 1 the company could not be opened or the backup failed.
int ComandoRespaldosProgramados(const QString& empresa, QTextStream& salida);

// Checks backup `respaldo` and writes what it holds into the new file `destino`: the SQLite
// database file or the PostgreSQL dump. Says which, and with which tool it opens, on `salida`,
// or why nothing was written. The exit code: 0 written, 1 not.
int ComandoExtraeRespaldo(const QString& respaldo, const QString& destino, QTextStream& salida);

}  // namespace provexa
