#pragma once
// The workstations' login of a PostgreSQL company: what the program's daily work needs and no
// more. The rights live with a group role of the company database (`<base>_estaciones`,
// NOLOGIN) that may read and write the rows of the database's tables and use its sequences and
// functions, but owns nothing: it cannot alter, drop or create a table. Each workstation logs in
// with a login role of its own, member of that group, whose random password only that
// workstation's company list holds; a workstation added again gets a new password, and no other
// workstation's login changes.
//
// The rights of the users and the company's passwords (the tables of `TablasDeDerechos()`) are
// the exception: the group reads them, and may only add rows to the password log; they are
// changed over a login the workstations do not share, the database owner's, asked for when an
// administrator changes them (`ConexionDerechos`). So is the supervisor password's hash, kept in
// the company's row: the group may change every other column of GEN_Empresa, but neither that
// one nor add or delete a row there.
//
// The database itself is reached only by the group and its owner: PUBLIC keeps no CONNECT or
// TEMPORARY on it, so another company's workstation cannot even open it.
//
// The roles are made, and the rights granted, by the database owner (the new-company wizard,
// the move of an existing company to the workstations' login); every rebuild and every restore
// grants the rights again on the tables it made. An embedded (SQLite) company has no roles.

#include "platform/sql/conexion.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace provexa {

// The group role of database `base` and the login role of workstation `estacion` in it: lower
// case, letters, digits and "_", at most 63 characters (long names keep their beginning and a
// short hash of the whole name).
QString RolEstaciones(const QString& base);
QString LoginEstacion(const QString& base, const QString& estacion);

// Whether the group role of the database `con` reaches exists. `ok` false when it could not be
// asked.
bool ExisteRolEstaciones(sql::Conexion& con, bool* ok = nullptr);

// Grants the group role of company database `base` (empty: the database `con` reaches) the
// daily work's rights on everything of the database `con` reaches (connected as its owner), in
// its current schema: a rebuild grants them on its new copy before it takes the company's name.
// Nothing is done when the group role does not exist (a company still on the owner's login).
// False, with the error in the connection's list, when a grant failed.
bool OtorgaDerechosEstaciones(sql::Conexion& con, const QString& base = {});

// The users, groups, rights, company passwords and password log: what the workstations' group
// reads but does not change.
const QStringList& TablasDeDerechos();

// Whether the login of `con` may change those tables and the supervisor password's hash
// (always on an embedded company). `ok`
// false when it could not be asked.
bool PuedeCambiarDerechos(sql::Conexion& con, bool* ok = nullptr);

// The first user of a server company without users, made on the workstations' login (user 1,
// named `nombre` with the stored password `clave`, in group 1, which is made as `grupo` with
// the enciphered marker `marca` when missing). True when made, false when the company had users
// already; nothing when the server refused (the error is in the connection's list).
std::optional<bool> CreaPrimerUsuarioEnServidor(sql::Conexion& con, const QString& nombre, const QString& clave,
                                                const QString& grupo, const QString& marca);

struct LoginBD {
    QString usuario;
    QString contrasena;
};

// Makes the group role when missing, grants its rights, and makes (or gives a new password to)
// this workstation's login role, member of the group: its login. `con` reaches the company
// database as its owner (who must be allowed to make roles). Nothing when a statement failed;
// the error is in the connection's list.
std::optional<LoginBD> PreparaLoginEstacion(sql::Conexion& con, const QString& estacion);

}  // namespace provexa
