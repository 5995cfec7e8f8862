#pragma once
// The login a link to another database uses (the accounting database, the previous year's) is
// kept on every workstation that uses the link: it must be one that reaches only what the link
// needs. A superuser, a login that may create roles, the owner of a database of that server, or
// a login that runs programs or reads and writes files on the server's machine could, in the
// hands of any workstation's OS user, take the whole server (a CREATEROLE login grants itself
// the right to run programs there). Such a login is refused when the link is set up.

#include <QString>

#include "platform/sql/conexion.h"

namespace provexa {

// Why the login of `datos` is too wide for a link ("es superusuario del servidor", ...); empty
// when it is not, when the link is no server's or names no login, or when the server cannot be
// asked (the link's own test of the connection then tells that it does not answer).
QString MotivoLoginEnlaceAmplio(const sql::DatosConexion& datos);

// The message of a refused link login: `usuario` and the reason.
QString MensajeLoginEnlaceAmplio(const QString& usuario, const QString& motivo);

}  // namespace provexa
