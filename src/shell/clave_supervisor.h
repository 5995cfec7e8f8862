#pragma once
// The company's supervisor password and the process date, as the database keeps them.
//
// The supervisor password is kept in GEN_Empresa.EMP_ClaveSupervisorBodega (the session's
// company, gEmpClave) as an Argon2id hash. A new company has none: an administrator of the
// company sets it with "provexa --clave Almacen/ClaveSupervisor", and until then nothing opens
// what it guards. The workstations' login of a server company only reads it: the command and
// the change window write it over the owner's login (ConexionDerechos). A value written by an older version (the program's cipher under the supervisor
// key of an earlier installation's settings, "Cifrado/Supervisor"; none ships) is still
// accepted, and is replaced by the hash at the first password that matches it; the value those
// versions gave every new company (that key itself) opens nothing and is removed when typed. The process date is the
// latest row of GEN_FechaProceso, each row a change with its reason.
//
// Procedures (run through EjecutaSP, values by position):
// - GEN_ComparaClaveSupervisor (password, company): one row with the column `result`, true when it is the
//   supervisor password; no row when the company has no row.
// - GEN_NuevaClaveSupervisor (new password, company): stores it; refused when shorter than the minimum.
// - GEN_NuevaFechaProceso (new date, reason, date of the change): records the new date.
// The passwords reach them as typed: the procedures run inside the program, and only hashes are
// written to the database.

#include <QDate>
#include <QString>
#include <functional>

#include "accountinglink/contexto_sesion.h"
#include "platform/sql/conexion.h"

class QTextStream;

namespace provexa {

void RegistraProcedimientosSupervisor();

constexpr int kLongitudMinimaClaveSupervisor = 5;

// The name administrators give it on the command line.
inline const QString kNombreClaveSupervisorBodega = QStringLiteral("Almacen/ClaveSupervisor");

// Whether the context's company has a supervisor password (*ok false when it could not be read).
bool ClaveSupervisorFijada(const ContextoSesion& ctx, bool* ok = nullptr);
// The stored value of company `empresa` ("" when none); ok false when the read failed.
QString LeeClaveSupervisorAlmacenada(sql::Conexion& con, long empresa, bool& ok);
// "provexa --clave Almacen/ClaveSupervisor" (or --restablece-clave) once the administrator `admin`
// was checked: the current value when one is set (not when resetting), then the new one twice.
// The program's exit code (0 written).
int ComandoClaveSupervisor(sql::Conexion& con, long empresa, long admin, bool restablece,
                           const std::function<QString(const QString&)>& lee, QTextStream& salida);

// Whether `clave` is the supervisor password of the context's company, checked on its company
// connection. A failure has been reported
// through the database-error handler, sets *ok to false and answers false.
bool ComparaClaveSupervisor(const ContextoSesion& ctx, const QString& clave, bool* ok = nullptr);

// Whether a password is long enough to become the supervisor password.
bool LongitudClaveSupervisorValida(const QString& clave);

enum class CambioClaveSupervisor {
    Cambiada,
    ActualIncorrecta,  // the current password is wrong: nothing changed
    SinFijar,          // the company has none yet: an administrator sets it (kClaveSupervisorSinFijar)
    NoCoinciden,       // the new password and its confirmation differ: nothing changed
    MuyCorta,          // the new password is shorter than the minimum: nothing changed
    Fallo,             // a statement failed (reported): nothing changed
};
// Makes `nueva` the supervisor password when `actual` is the current one and `confirmacion`
// repeats `nueva`.
CambioClaveSupervisor CambiaClaveSupervisor(const ContextoSesion& ctx, const QString& actual, const QString& nueva,
                                            const QString& confirmacion);

// The process date stored in the database (through GEN_ObtenerFechaProceso, which the session
// start registers); an invalid date when none was ever set or the read failed (*ok false,
// reported).
QDate LeeFechaProceso(bool* ok = nullptr);

// The date a process date field keeps when `fecha` is typed: a date after `hoy` becomes `hoy`.
QDate FechaProcesoPermitida(const QDate& fecha, const QDate& hoy = QDate::currentDate());

enum class CambioFechaProceso {
    Cambiada,         // recorded, and gFechaProceso holds the new date
    ClaveIncorrecta,  // nothing changed
    Fallo,            // a statement failed (reported): nothing changed
};
// Moves the process date to `fecha` for the reason given, under the supervisor password.
CambioFechaProceso CambiaFechaProceso(const ContextoSesion& ctx, const QDate& fecha, const QString& motivo,
                                      const QString& clave);

namespace textos {
inline const QString kClaveSupervisorLongitud =
    QStringLiteral("La contraseña debe tener un mínimo de 5 caracteres y un máximo de 15");
inline const QString kClaveSupervisorSinFijar = QStringLiteral(
    "Esta empresa aún no tiene contraseña de supervisor. La fija un administrador de la empresa con: provexa --clave "
    "Almacen/ClaveSupervisor");
}  // namespace textos

}  // namespace provexa
