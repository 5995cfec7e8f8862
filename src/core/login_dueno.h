#pragma once
// The database owner's login for the operations that need it on a PostgreSQL company (the
// update, a restore, a deletion, the initialisation, the opening of a database a killed update
// left shut). The company list keeps only the workstation's own login; the owner's is asked
// when the operation runs, through the dialogs interface, and is never kept: it lives in the
// returned connection data for the length of that operation.
//
// A stored login that already owns the database (an installation not yet moved to the
// workstations' login) is used as it is, without asking. An embedded company has no owner.

#include "platform/sql/conexion.h"

#include <QString>
#include <optional>

namespace provexa {

// Whether the login of `datos` owns database `base` of its server (or is a superuser); for a
// database that does not exist yet, whether it may create databases. Asked on the server's
// maintenance database, so a database shut to connections can still be asked about.
bool EsDuenoDeBase(const sql::DatosConexion& datos, const QString& base);

// `datos` with the login that owns database `base` (empty: `datos.base`) for the operation
// named `operacion` ("la actualización de la base de datos"): `datos` itself on SQLite or when
// its login already owns it, else the owner's login asked. Nothing when the user cancels, or
// when the login typed does not reach the server or does not own the database (said then).
// The password it holds is a text of its own: the caller wipes it (BorraAlSalir) when the
// operation ends.
std::optional<sql::DatosConexion> DatosDelDueno(const sql::DatosConexion& datos, const QString& operacion,
                                                const QString& base = {});
// The same, always asking, even when the stored login owns the database.
std::optional<sql::DatosConexion> PideDatosDelDueno(const sql::DatosConexion& datos, const QString& operacion,
                                                    const QString& base = {});

namespace textos {
inline const QString kTituloDueno = QStringLiteral("USUARIO PROPIETARIO DE LA BASE DE DATOS");
inline const QString kPideDueno = QStringLiteral(
    "Para %1 se necesita el usuario propietario de la base de datos %2 en el servidor. Escriba su usuario y su "
    "contraseña; no se guardan.");
inline const QString kNoEsDueno = QStringLiteral(
    "El usuario %1 no pudo entrar al servidor o no es el propietario de la base de datos %2; la operación no se llevó "
    "a cabo.");
}  // namespace textos

}  // namespace provexa
