#pragma once
// The names a rebuild of a database gives to what it makes beside it: the copy it builds, the
// old database it sets aside, its backup file and the lock file of an embedded database. One
// spelling, used by the rebuild, by what removes the rests of one that died, and by the login
// that finds one running.

#include <QDateTime>
#include <QString>

namespace provexa::sql {

// A database name up to its first "#" (older copies carried a time stamp after it).
QString NombreBaseSinFecha(const QString& nombre);
// The longest database name PostgreSQL keeps.
constexpr int kLargoMaximoNombreBase = 63;

// The name of the copy of database `base` made at `momento`: base + "_" + ddMMyyyy + "_" +
// hhmmss, a valid unquoted name (lower case, for PostgreSQL). A base too long for that keeps
// its beginning and a short hash of the whole name in its place, so the name always fits.
QString NombreCopiaBase(const QString& base, const QDateTime& momento);
// The name the old database `base` is set aside under during the swap.
QString NombreBaseApartada(const QString& base, const QDateTime& momento);
// The backup file: folder + "/" + base + "_" + ddMMyyyy + "_" + hhmmss + ".Bak".
QString ArchivoRespaldo(const QString& carpeta, const QString& base, const QDateTime& momento);

// The lock file a rebuild holds beside an embedded database file while it rebuilds it.
QString ArchivoAvisoActualizacion(const QString& archivoBase);

}  // namespace provexa::sql
