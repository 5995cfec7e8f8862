#pragma once
// What an update that died half-way leaves beside a company database: the half-built copy
// (a file of the company's folder with its journal files, or a database of the server), the
// lock file beside an embedded database, and, when it died between the swap and the end, the
// old database set aside under a name of its own. The next update or login of the company
// removes what holds nothing of value and names in the program log what it removed; an old
// database set aside is the company as it was before the update, so it is only named.
//
// The functions below but the last expect no update of that database to run meanwhile (their
// callers hold its turn); RetiraRestosActualizacion takes the turn itself.

#include <QString>
#include <QStringList>

#include "platform/sql/conexion.h"

namespace provexa::sql {

enum class RestoActualizacion { Ninguno, Copia, Apartada };

// Whether `nombre` (without a file's extension) is a copy an update of database `base` made
// (NombreCopiaBase of `base` at some moment) or the old database it set aside
// (NombreBaseApartada).
RestoActualizacion ClaseRestoActualizacion(const QString& base, const QString& nombre);

// Beside the embedded database file `archivo`, whose update lock the caller holds: removes the
// copies (with their "-wal", "-shm" and "-journal" files). `avisoDejado`: the lock file was
// there before the caller took it (its holder removes it when it lets it go). The files removed.
QStringList RetiraRestosSQLite(const QString& archivo, bool avisoDejado);

// In backup folder `carpeta`: the temporary files of backups of `base` that an update's run was
// writing when it died (a whole backup replaces its temporary file; one cut short leaves it,
// hidden, as large as what it had copied). The files removed.
QStringList RetiraRespaldosCortados(const QString& carpeta, const QString& base);

// On the server of `servidor` (a connection to its "postgres" database): drops the copies of
// database `nombre`; an old database set aside is named in the log and kept. The databases
// dropped. False in `ok` when the server could not be asked or a drop failed (logged).
QStringList RetiraRestosPG(Conexion& servidor, const QString& nombre, bool* ok = nullptr);

// Removes what an update of database `datos` that died half-way left behind, when no update of
// it runs (its turn is free), and names it in the program log: the copies beside an embedded
// file and its lock file, or the copies on the server. What was removed.
QStringList RetiraRestosActualizacion(const DatosConexion& datos);

}  // namespace provexa::sql
