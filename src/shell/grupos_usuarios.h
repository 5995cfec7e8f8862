#pragma once
// User groups: AU_GrupoUsuarios, each user's group (AU_Usuario.Grupo_ID) and the rights a
// member receives when the groups are saved. A group's privilege marker is kept enciphered
// under the group number: the administrators' marker gives its members every option (they
// keep no rights rows); the members of any other group share the rights of the group's
// reference member, the lowest-numbered member that holds rights.

#include <QString>
#include <vector>

#include "core/sesion.h"

namespace provexa {

struct MiembroGrupo {
    long id = 0;
    QString nombre;
};

struct GrupoUsuarios {
    long id = 0;
    QString nombre;
    // The plain marker: kMarcaAdministradores, kMarcaGrupoComun, or empty (stored Null).
    QString marca;
    std::vector<MiembroGrupo> miembros;

    bool EsAdministradores() const;
};

// The groups by name, each with its members by name; a marker that deciphers to anything but
// the administrators' one reads as the common marker. *ok false after a (reported) failure.
std::vector<GrupoUsuarios> CargaGruposUsuarios(const ConexionRef& con, bool* ok = nullptr);
// The users without a group, by number.
std::vector<MiembroGrupo> CargaUsuariosSinGrupo(const ConexionRef& con, bool* ok = nullptr);

// A member's text in the lists ("number, two blanks, name") and the number read back from one.
QString TextoMiembro(const MiembroGrupo& m);
long NumeroDeTextoMiembro(const QString& texto);

// The number of a new group: one more than the highest of `maximoEnPantalla` and the table's;
// 2 when both are 0 (1 stays for "Supervisores"). 0 when the read failed.
long SiguienteNumeroGrupo(const ConexionRef& con, long maximoEnPantalla);

// The reference member of group `g` as stored: the lowest-numbered member holding rights; 0
// when none does; -1 when the read failed.
long MiembroReferencia(sql::Conexion& con, long g);

// The rights user `u` receives as member of group `g`: none for an administrators' group;
// "NEGAR" for every option when no member holds rights; otherwise a copy of the reference
// member's rights (nothing changes when u is the reference member, or when the reference
// member's rows vanished meanwhile). False when a statement failed.
bool SincronizaDerechosMiembro(sql::Conexion& con, long u, long g, bool administradores);

// Saves the edited groups in one transaction: each group inserted or updated (name cut to 100
// characters, marker enciphered), its members' rights synchronised and their group set in
// order; the users of `sinGrupo` leave their group; the groups not in `grupos` are deleted
// (their former members' rights stay). Users that no longer exist are skipped. A failure is
// reported through the database-error handler and nothing is saved.
bool GuardaGrupos(const ConexionRef& con, const std::vector<GrupoUsuarios>& grupos, const std::vector<long>& sinGrupo);

namespace textos {
inline const QString kNuevoGrupo = QStringLiteral("Nuevo grupo");
inline const QString kGrupoConMiembros =
    QStringLiteral("No se pudieron grabar los grupos: un grupo eliminado tiene usuarios asignados desde otra estación.");
inline QString EliminarGrupo(const QString& nombre) { return QStringLiteral("¿Desea eliminar el grupo ") + nombre + QStringLiteral("?"); }
inline QString GrupoNoSePuedeEliminar()
{
    return QStringLiteral("El grupo ") + QStringLiteral("Supervisores") + QStringLiteral(" no puede ser eliminado");
}
inline QString SupervisorNoDejaSuGrupo()
{
    return QStringLiteral("El usuario ") + QStringLiteral("Supervisor") +
           QStringLiteral(" no puede dejar de pertenecer al grupo ") + QStringLiteral("Supervisores");
}
inline QString NoSeQuitanPrivilegios()
{
    return QStringLiteral("No se pueden quitar los privilegios de administrador al grupo ") + QStringLiteral("Supervisores");
}
}  // namespace textos

}  // namespace provexa
