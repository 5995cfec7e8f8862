#pragma once
// Who may enter a company and who is unrestricted: the check of a user name and password at
// login, the administrators' group and the maintenance login.
//
// User passwords are kept in AU_Usuario.Usuario_Password as Argon2id hashes. A value written
// by an older version (the program's cipher under the user number) is still accepted, and is
// replaced by the hash at the first password that matches it. The empty text means "no
// password" (only user 1 may have none), but nobody enters with every right without a
// password: a member of the administrators' group with an empty password is refused.
//
// The maintenance login (user 0, every option, the whole menu editor) has no built-in
// password: its Argon2id hash is the company's password "Usuarios/ClaveMantenimiento"
// (core/claves_empresa.h), set by an administrator of the company. While none is set there is
// no maintenance login in that company and nobody there is the maintenance user: the
// administrators of one company cannot change the menu file that every company of the
// installation reads.

#include <QString>
#include <cstdint>

#include "platform/sql/conexion.h"

namespace provexa {

// The user number that names nobody: what a failed login leaves in gUsuarioID and
// gUsuarioIDCorto, so that no right and no identity survive it.
constexpr long kSinUsuario = -1;

// The privilege markers of AU_GrupoUsuarios.grupo_su (enciphered under the group number).
inline const QString kMarcaAdministradores = QStringLiteral("EquipoMaxiGestores");
inline const QString kMarcaGrupoComun = QStringLiteral("EquipoComunOperativos");
// The built-in user and its group.
inline const QString kNombreSupervisor = QStringLiteral("Supervisor");
inline const QString kNombreGrupoSupervisores = QStringLiteral("Supervisores");

// Nobody is logged in and nothing is allowed: what every refused login leaves in the session's
// user values (gUsuarioID and gUsuarioIDCorto kSinUsuario, no cost centre, not current).
void QuitaIdentidadUsuario();

// gTablasMenu := the five table names; gConexionMenu := con.
void AsignaTablasMenu();
void AsignaConexionMenu(const sql::ConexionRef& con);

// The login's check, on a connection of its own to the current company (gEmpresaActual),
// closed before returning; a missing embedded database file is never created. True when the
// user may enter; the session's user values (gUsuarioID, gUsuarioIDCorto, gAlmacenUsuario,
// gCCostosUsuario, gRecordarUltimaCaptura, gUsuarioContable, gUsuarioVigente) are set in
// every outcome: a refusal leaves kSinUsuario and no rights.
//
// - The maintenance password (exactly as typed) enters as user 0 whatever the name.
// - A company without users: the first login creates user 1 with the name typed ("Supervisor"
//   when none) and the password typed, in group 1 "Supervisores" (the administrators), says so
//   and enters as that user. A blank password creates nothing and is refused.
// - Otherwise the name (trimmed, any letter case) must name a user whose password is the one
//   typed (trimmed, case-sensitive). A name that names nobody is checked against a hash all
//   the same, so the time of the refusal does not tell which names exist. Whether the user is current is left in gUsuarioVigente
//   for the login to check.
// When the database cannot be reached the message of the failure is shown and
// *terminaPrograma is set: the program cannot go on.
bool ValidaUsuario(const QString& nombre, const QString& clave, bool* terminaPrograma = nullptr);

// True when the name names a user whose password is `clave` (trimmed), on gConexionMenu. An
// older stored form is replaced by the hash, as at login.
bool ValidaClaveActual(const QString& nombre, const QString& clave);

// The stored form of a user's password: its Argon2id hash, or the empty text for a blank one.
QString ClaveUsuarioAlmacenada(const QString& clave);

// Whether the stored value `almacenado` of user `usuario` is the password `clave` (already
// trimmed). *reemplazar is set when the value matched in an older form that should now be
// replaced by ClaveUsuarioAlmacenada(clave).
bool ComparaClaveUsuario(const QString& almacenado, long usuario, const QString& clave, bool* reemplazar = nullptr);

// Administrator status of the logged user (gUsuarioID), on gConexionMenu: 1 unrestricted (the
// maintenance login, a company without users, or a member of an administrators' group); 2 the
// user belongs to group `grupo`; 3 otherwise (also with no user logged in).
uint8_t EsGrupoAdministrador(long grupo);

// Whether group `grupo` (a Null: no group) carries the administrators' marker; ok false when
// the read failed (the errors stay on the connection).
bool GrupoEsAdministrador(const sql::ConexionRef& con, const QVariant& grupo, bool& ok);

// Whether the logged user (gUsuarioID) is an administrator, as EsGrupoAdministrador's 1 says
// (the maintenance login, a company without users, a member of an administrators' group), read
// on `con`; false when it cannot be read.
bool UsuarioEsAdministrador(const sql::ConexionRef& con);

// Whether the stored marker of group `grupo` is the administrators' one.
bool EsMarcaAdministradores(const QVariant& grupoSu, long grupo);

// The administrators' group 1 "Supervisores", created when missing, and user 1 placed in it.
// False when a statement failed (the errors stay on the connection).
bool AseguraGrupoSupervisores(sql::Conexion& con);

// The user named `nombre` (trimmed, any letter case) when `clave` is the user's password, the
// user is current and belongs to an administrators' group of the company of `con`; kSinUsuario
// otherwise (also when a read failed). Nothing of the session changes. A name that names nobody
// is checked against a hash all the same, as at login.
long AdministradorDeEmpresa(const sql::ConexionRef& con, const QString& nombre, const QString& clave);

// Whether the logged user may maintain the whole menu and the shared menu file: only the
// maintenance login.
bool EsUsuarioMantenimiento();
// Whether the company of `con` has a maintenance password.
bool HayClaveMantenimiento(sql::Conexion& con);

namespace textos {
// Told once, by the login that made the first user of a company without users.
inline QString PrimerAdministradorCreado(const QString& nombre)
{
    return QStringLiteral("Esta empresa no tenía usuarios: se creó su administrador \"%1\" (grupo \"Supervisores\") "
                          "con la contraseña que escribió. En adelante sólo entra ese usuario con esa contraseña; "
                          "los demás usuarios se dan de alta en el menú de Usuarios.")
        .arg(nombre);
}
inline const QString kSinConexionValidacion = QStringLiteral(
    "Puede ser que no haya conexion de red  o No hay acceso al servidor de Datos, verifiquelo e intentelo de nuevo ");
}  // namespace textos

}  // namespace provexa
