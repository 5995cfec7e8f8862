#pragma once
// A company's automatic backup: its schedule row (GEN_RespaldoProgramado) and the user's
// systemd timer that starts the program's backup pass every day at the start time (the pass
// decides whether that day is due). The unit files are written whole; the service manager is
// reached through an interface the tests replace, and the program starts its commands with
// their arguments, never through a shell. No password goes into a unit file: the pass opens the
// company by the login the company list keeps.

#include <QString>
#include <QStringList>

#include "admin/programacion_respaldo.h"
#include "platform/sql/conexion.h"

namespace provexa::admin {

namespace textos_programador {
inline const QString kTitulo = QStringLiteral("Programador de respaldos");
inline const QString kSinServicios = QStringLiteral(
    "No se pudo programar el respaldo: el administrador de servicios del usuario no está disponible.");
inline const QString kSinDias = QStringLiteral("Debe seleccionar al menos un día de la semana.");
inline const QString kConfirmaElimina = QStringLiteral("¿Esta seguro que desea elminar esta programación?");
}  // namespace textos_programador

// What the schedule needs of the user's service manager.
class AdministradorServicios {
public:
    virtual ~AdministradorServicios() = default;
    // The user's service manager is running.
    virtual bool Disponible() = 0;
    // Checks unit files where a checker exists (true when there is none).
    virtual bool Verifica(const QStringList& archivos, QString* error) = 0;
    virtual bool Recarga(QString* error) = 0;
    // Enables and starts (or stops and disables) a timer.
    virtual bool Activa(const QString& unidad, QString* error) = 0;
    virtual bool Desactiva(const QString& unidad, QString* error) = 0;
};
// The one in use: systemctl --user (and systemd-analyze --user verify), unless a test installed
// another. Returns the previous one (nullptr: the real one).
AdministradorServicios* InstalaAdministradorServicios(AdministradorServicios* administrador);
AdministradorServicios& ServiciosDelUsuario();

// The folder of the user's units: $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
QString CarpetaUnidadesUsuario();
// "provexa-respaldo-" + the short name escaped as systemd escapes a name (letters, digits, "_"
// and "." kept, "." not first; every other byte as \xNN).
QString NombreUnidadRespaldo(const QString& nombreCorto);
// The service and timer files' text. `programa`: the program to run; `carpeta`: PROVEXA_DIR, or
// empty when not set.
QString TextoServicioRespaldo(const QString& programa, const QString& nombreCorto, const QString& carpeta);
QString TextoTemporizadorRespaldo(const QString& nombreCorto, int horaInicio);

// The stored schedule of database `nombreBD`; *hay false when there is none.
ProgramacionRespaldo LeeProgramacionRespaldo(sql::Conexion& con, const QString& nombreBD, bool* hay);

// Saves the schedule and its timer: the unit files written and checked, the manager reloaded,
// the timer enabled, then the row replaced. Any failure puts back what was there before (no
// files and no row for a first schedule, the earlier ones otherwise) and says why in `error`.
bool GrabaProgramacionRespaldo(sql::Conexion& con, const QString& nombreBD, const QString& nombreCorto,
                               const ProgramacionRespaldo& p, const QString& programa, QString* error);
// Removes the schedule: the timer stopped and disabled, the unit files and the row removed.
bool EliminaProgramacionRespaldo(sql::Conexion& con, const QString& nombreBD, const QString& nombreCorto, QString* error);

// The result of a scheduled run, stored with its moment.
bool RegistraEjecucionRespaldo(sql::Conexion& con, const QString& nombreBD, const QDateTime& momento,
                               const QString& resultado);

}  // namespace provexa::admin
