#pragma once
// Maintenance of whole databases, apart from any window: the databases a server (or, for the
// embedded engine, a company folder) holds, and their backup into a file.
//
// A SQLite database is copied through the engine's online backup on a handle of its own: a
// consistent copy of a live database, whatever other connections write meanwhile, never a copy
// of the file. A PostgreSQL database is dumped by the server's own major version of pg_dump,
// in its custom format. Either way the backup file is written whole: a failed or cut backup
// leaves an earlier file of that name as it was. Database names never enter a command text:
// they are checked, and a child program gets them as separate arguments, the password only in
// its environment.

#include "platform/sql/conexion.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace provexa::sql {

// A database name the maintenance accepts: a letter or "_" first, then letters, digits and
// "_" (at most 63 on PostgreSQL, its limit). A SQLite database is named by its file name,
// which may add one extension of the same characters ("muni.db").
bool NombreBaseDatosValido(Motor motor, const QString& nombre);
// A name every engine accepts for a company database (the server's rule, the stricter).
bool NombreBaseDatosValidoEnTodoMotor(const QString& nombre);

// True for the names of the servers' own databases, compared without regard to case: those of
// the reserved list (MASTER, MODEL, MSDB, NORTHWIND, PUBS, TEMPDB) and those of
// PostgreSQL (POSTGRES, TEMPLATE0, TEMPLATE1).
bool EsBaseDatosDelSistema(const QString& nombre);

// The SQLite database files of the folder of `archivoPropio` by name, without regard to case:
// the files that start with the engine's header, and `archivoPropio` itself; with
// `soloLegibles` only those this user may read.
QStringList ArchivosBaseDatosDeCarpeta(const QString& archivoPropio, bool soloLegibles);

// The names of the databases the server of open connection `con` holds, in name order, system
// ones included: the database files of its folder (SQLite), or the databases of the server
// (PostgreSQL). With `soloAccesibles` only those this user may open (read, connect to).
// `ok` false after a failed read.
QStringList NombresDeBases(Conexion& con, bool soloAccesibles, bool* ok);

// The databases of the company's server, in name order, without the system ones: the database
// files of the folder of `datos.archivo` (SQLite), or the databases of the server `datos`
// reaches that accept connections (PostgreSQL; connected to `datos.base`, or "postgres" when
// empty). A name the maintenance does not accept is left out. `ok` false, with the reason in
// `error`, when the server could not be asked.
QStringList BasesDeDatos(const DatosConexion& datos, bool* ok = nullptr, QString* error = nullptr);

// The connection data of database `nombre` of the same server (SQLite: the file of that name in
// the same folder), with the same login.
DatosConexion DatosDeBase(const DatosConexion& datos, const QString& nombre);

// The name of the database `datos` reaches: its file name (SQLite) or the database's name.
QString NombreDeBase(const DatosConexion& datos);

// Whether two connection data reach the same database: the same file, however the path is
// written (SQLite), or the same server, port and database.
bool MismaBaseDatos(const DatosConexion& a, const DatosConexion& b);

// The file of database `nombre` (trimmed) beside the database of `actual`: SQLite's; "" on a
// server, which keeps its own files, and for a blank name or one the maintenance does not
// accept.
QString ArchivoDeBase(const DatosConexion& actual, const QString& nombre);

// Whether database `nombre` of the server of `actual` exists (SQLite: its file is there). `ok`
// false when the server could not be asked.
bool ExisteBaseDatos(const DatosConexion& actual, const QString& nombre, bool* ok);

// The name of a database as the user typed it (trimmed), completed: a SQLite database is a
// file, and a name without an extension takes ".db".
QString NombreBaseDatosCompleto(Motor motor, const QString& tecleado);

// The major version of the PostgreSQL server of the open connection (15 for 15.4); 0 when it
// could not be read.
int VersionMayorServidor(Conexion& con);

// The PostgreSQL client program `programa` ("pg_dump", "pg_restore") of major version
// `versionMayor`: the one of that version's folder under /usr/lib/postgresql, else one on the
// PATH that reports that version. Empty, with a message naming the version in `error`, when
// there is none.
QString ProgramaPostgreSQL(const QString& programa, int versionMayor, QString* error = nullptr);

// Sees the program and the arguments of every child program the maintenance starts, before it
// starts (for the tests). Returns the previous observer.
using ObservadorProcesos = std::function<void(const QString& programa, const QStringList& argumentos)>;
ObservadorProcesos InstalaObservadorProcesos(ObservadorProcesos observador);

// Backs up the database `datos` names into `archivo`, replacing that file only when the whole
// backup was written and synced. The file starts with a short text head (the engine, the size
// and the SHA-256 of what follows) and then holds the engine's copy or dump. False, with the reason in `error`, when it was not made.
// The file is readable by its OS user alone, or also by the folder's group where the folder
// hands its group to its files (set-group-id, as a backup folder shared with an operator is).
bool RespaldaBD(const DatosConexion& datos, const QString& archivo, QString* error = nullptr);

// The statement that creates PostgreSQL database `nombre` (already checked), quoted as an
// identifier: from template0, with a fixed collation and character type, so text sorts the
// same on every server.
QString SentenciaCreaBaseDatosPG(const QString& nombre);

// What a restore or a deletion found wrong, as the window tells them apart. ArchivoNoValido: a
// file that is no backup of the kind asked for; RespaldoDanado: a backup that is cut, altered or
// does not read whole.
enum class FallaMantenimiento { Ninguna, NombreNoValido, ArchivoNoValido, RespaldoDanado, YaExiste, NoExiste, EnUso, Otra };

struct ResultadoMantenimientoBD {
    bool ok = false;
    FallaMantenimiento falla = FallaMantenimiento::Ninguna;
    QString error;
};

// Says whether a restored database, open on `con` before it takes its name, is what the caller
// may put in place; false with the reason in `motivo`.
using VerificacionRestauracion = std::function<bool(Conexion& con, QString* motivo)>;

// Restores the backup `archivo` as database `nombre` of the server (or company folder) of
// `datos`. A backup carries the size and checksum of its content (see RespaldaBD); the content
// is read whole against them first, and a file that does not match is refused as
// RespaldoDanado before any database is touched. Bare copies and dumps, as backups were written
// before, are taken with the engine's own checks. The backup goes into a new database beside
// the target (SQLite: a temporary file, checked page by page; PostgreSQL: a database of a
// temporary name filled by the server's own pg_restore), which `verifica` then looks at, and
// only then takes the name. With `reemplaza` the restored database takes an existing one's
// name in one step (SQLite: one rename; PostgreSQL: both renames in one transaction), so a
// crash leaves a whole database under the name, and the old one is dropped only after; any
// failure before leaves it as it was.
// Without it an existing database is refused. A backup of the other engine, or a file that is
// none, is refused naming the file.
ResultadoMantenimientoBD RestauraBD(const DatosConexion& datos, const QString& archivo, const QString& nombre,
                                    bool reemplaza, const VerificacionRestauracion& verifica = {});

// Writes what backup `archivo` holds into the new file `destino`, for the engine's own tools:
// the SQLite database file (sqlite3 opens it) or the PostgreSQL custom-format dump (pg_restore
// reads it). The content is read whole against the size and checksum of the backup's head
// first; a cut or altered backup fails as RespaldoDanado and leaves no `destino`. An existing
// `destino` is never written over (YaExiste). `motor` receives the engine of the backup.
ResultadoMantenimientoBD ExtraeRespaldo(const QString& archivo, const QString& destino, Motor* motor = nullptr);
// What such a file of `motor` is and how it is opened, for the user ("la base de datos SQLite: se
// abre con sqlite3").
QString ContenidoDeRespaldo(Motor motor);

// Deletes database `nombre` of the server (or company folder) of `datos`: SQLite removes the
// file with its -wal and -shm, PostgreSQL drops it from a connection to the server's
// maintenance database. A database that is not there fails as NoExiste.
ResultadoMantenimientoBD EliminaBD(const DatosConexion& datos, const QString& nombre);

// Runs just before the restored database takes its name, the old one already held or set
// aside (for the tests, which make it fail or look at what a crash there would leave). Returns
// the previous one.
using PasoRestauracion = std::function<bool()>;
PasoRestauracion InstalaPasoTrasApartar(PasoRestauracion paso);

}  // namespace provexa::sql
