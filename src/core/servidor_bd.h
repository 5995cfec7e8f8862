#pragma once
// What a database server holds and who uses it: the database names of the server a connection
// reaches, and the workstations connected to one database. Used by the company settings (choice
// of the accounting database), the new-company wizard and the database maintenance.
//
// On PostgreSQL the server is the cluster the connection reaches. An embedded (SQLite) company
// has no server: its "server" is the folder of its database file, whose databases are the
// SQLite files in that folder, and the only session known is this workstation's own.

#include "core/sesion.h"

#include <QStringList>
#include <QVariant>

namespace provexa {

// True for the names of the server's own databases, compared without regard to case: those of
// the reserved list (MASTER, MODEL, MSDB, NORTHWIND, PUBS, TEMPDB) and those of
// PostgreSQL (POSTGRES, TEMPLATE0, TEMPLATE1).
bool EsBaseDatosSistema(const QString& nombre);

// The database names of the server, in name order, without the system databases unless
// `incluirSistema`; with `soloAccesibles` only those the login may connect to. The scratch
// objects are released first. `ok` (optional) false, and an empty list, when the server could
// not be asked (the description is in the connection's error list).
QStringList NombresBasesDatos(const ConexionRef& con, bool incluirSistema, bool soloAccesibles,
                              bool* ok = nullptr);

// The workstations with a session on database `nombreBD` (compared in upper case), each once:
// a name already contained in the list built so far (ignoring case) is not added again. Joined
// by ", ", or with every "," turned into a line break when `unoPorLinea` (the blank after it
// stays). Empty when nobody uses the database or the server could not be asked; a failure
// leaves its error in the connection's error list for the caller. The first argument is not
// used.
QString UsuariosConectadosBD(const QVariant& noUsado, const QString& nombreBD, const ConexionRef& con,
                             bool unoPorLinea);

}  // namespace provexa
