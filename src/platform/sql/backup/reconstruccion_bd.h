#pragma once
// The engine's side of an update that rebuilds a whole database: a new database is made beside
// the old one and filled by the program, and then takes the old one's place; the old one is
// backed up. Each engine does it its own way:
//
// - SQLite: the old file is backed up first; the new file is filled while the old one's lock
//   file keeps other workstations out and the old file's change counter shows any save made
//   into it meanwhile; the new file then takes the old one's name in one rename.
// - A server: the old database is shut to new connections for the whole run; the new one is
//   filled from the old one read as of one moment; both names are swapped in one transaction,
//   the old one (set aside) is backed up and then dropped; without its backup the old one takes
//   its name back.
//
// The old database is never touched unless all of that worked: on any failure the new one is
// removed and the old one stays as it was. What the program decides and says (who else is on
// the database, where backups go, how the new database is filled) it answers through
// EtapasReconstruccion; the connection data and names are handed in as values.

#include <QDateTime>
#include <QString>

#include "platform/sql/backup/copia_tablas.h"
#include "platform/sql/backup/fallas_actualizacion.h"
#include "platform/sql/conexion.h"

namespace provexa::sql {

// The update could not keep the other workstations out of the server's database.
inline const QString kSinBloqueoEntradas = QStringLiteral(
    "No se pudo impedir que otras estaciones entren a la base de datos durante la actualización; "
    "el usuario de la base de datos debe ser su propietario.");
// Another program wrote into, or still holds, the old database at the end of the copy.
inline const QString kBaseUsadaDuranteCopia = QStringLiteral(
    "Otro programa usó la base de datos mientras se copiaba; la base de datos quedó como estaba.");

enum class EstadoReconstruccion { Ejecutada, Fallida, UsuariosConectados };

struct PlanReconstruccion {
    DatosConexion datos;      // the database rebuilt, on its owner's login
    QString base;             // what its copies and backups are named after (NombreBaseSinFecha)
    QDateTime momento;        // the stamp of the copy, of the old database set aside, of the backup
    QString carpetaPrograma;  // where the backup goes when the company's folder does not take it
};

// What the program does at each moment of the run.
class EtapasReconstruccion {
public:
    virtual ~EtapasReconstruccion() = default;
    // Opens the old database as the program's login does (with its checks).
    virtual bool AbreVieja(ConexionRef& vieja) = 0;
    // Whether someone else uses the old database; `ok` false when it could not be asked. Asked
    // first (`primera`: who they are is what the user is told) and, on a server, once the rows
    // are read.
    virtual bool OtrosConectados(Conexion& vieja, bool& ok, bool primera) = 0;
    // The folder the backup goes to.
    virtual QString CarpetaRespaldo(Conexion& vieja) = 0;
    // The backup did not go to that folder and goes to the program's instead: the user is told.
    virtual void RespaldoEnCarpetaPrograma() = 0;
    // Fills the new database from the old one. False, with what failed in `fallas`.
    virtual bool LlenaNueva(Conexion& vieja, Conexion& nueva, FallasActualizacion& fallas) = 0;
    // After the filling: a full disk among its failures is told naming `destino`, what could
    // not be written.
    virtual void AnotaDiscoLleno(const QString& destino, FallasActualizacion& fallas) = 0;
    virtual void Avanza(int porcentaje, const QString& etiqueta) = 0;
};

struct ResultadoReconstruccion {
    EstadoReconstruccion estado = EstadoReconstruccion::Fallida;
    QString respaldo;  // the backup file written
    // Refused because another program (a workstation back at its login screen that still holds
    // the file, say) had the embedded database open with no session to name: found before
    // anything was copied.
    bool archivoAbierto = false;
};

// Runs the rebuild of `plan.datos` as described above; what failed goes to `fallas`. Refused as
// UsuariosConectados when another program holds the update's turn or someone else is on it.
ResultadoReconstruccion ReconstruyeBD(const PlanReconstruccion& plan, EtapasReconstruccion& etapas,
                                      FallasActualizacion& fallas);

// Lets server database `base` take new connections or not, on `servidor` (a session of the
// server's "postgres" database). False, with the failure in `fallas`.
bool PermiteConexiones(Conexion& servidor, const QString& base, bool permite, FallasActualizacion& fallas);

}  // namespace provexa::sql
