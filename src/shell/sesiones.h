#pragma once
// The open sessions of a company: one row of AU_Usuario_Hostname per user and workstation,
// written when a session starts (AU_IniciaSesion), removed when it ends (AU_CierraSesion), and
// stamped with the server's time at every sign of life while it lasts. A workstation whose
// row was not refreshed for a while ended without closing its session (a power cut, a killed
// program): it no longer counts as connected. This works alike on an embedded database,
// which has no server list of sessions to look at; on PostgreSQL a workstation whose
// connections the server no longer lists is gone at once.
//
// An administrator may ask a workstation to leave (before an update, say): its session sees
// the request at its next sign of life, tells its user and ends as when the user closes it.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <vector>

#include "platform/sql/conexion.h"

class QTimer;

namespace provexa {

// How often an open session refreshes its row, and how long a row stays counted without one.
constexpr int kSegundosLatidoSesion = 60;
constexpr int kSegundosVigenciaSesion = 3 * kSegundosLatidoSesion;

// This workstation's name as the session rows carry it: gNombreComputadora, or the machine's
// host name before the login has set it.
QString EstacionActual();

// Registers the procedures AU_IniciaSesion and AU_CierraSesion. Both take the user number
// and, optionally, the workstation (this one when not given).
void RegistraProcedimientosSesion();

// The session's sign of life: its row gets the server's time (written again when another
// workstation removed it). False when the statement failed.
bool RefrescaSesion(sql::Conexion& con, long usuario, const QString& estacion = EstacionActual());

struct SesionConectada {
    long usuario = 0;
    QString estacion;
    QDateTime ultimaActividad;
    QDateTime inicio;  // invalid for a row written before the column existed
};

// The sessions refreshed within the last `vigencia` seconds of the server's clock, by user and
// workstation. *ok is false when the statement failed.
std::vector<SesionConectada> SesionesConectadas(sql::Conexion& con, int vigencia = kSegundosVigenciaSesion,
                                                bool* ok = nullptr);
// The workstations other than this one with a live session, without repetitions, in order.
QStringList OtrasEstacionesConectadas(sql::Conexion& con, bool* ok = nullptr);

// The name under which a workstation's connections appear on the server (its connections
// declare their host name with the characters a connection option allows).
QString NombreEstacionEnServidor(const QString& estacion);

// The sessions that count as connected now: refreshed within kSegundosVigenciaSesion and, on a
// server that lists its sessions, with a connection of their workstation to this database.
std::vector<SesionConectada> SesionesVivas(sql::Conexion& con, bool* ok = nullptr);

// Who else is on the database of `con`: each live session of another workstation (the user's
// name, the workstation, since when), then, on PostgreSQL, every other client connection that
// no live session accounts for (a backup, a client program: its database login, its program or
// host, since when). *ok false when it could not be read.
struct OcupanteBase {
    QString usuario;
    QString estacion;
    QDateTime desde;
    bool sesion = false;  // a session of this program, which can be asked to leave
};
std::vector<OcupanteBase> OcupantesDeBase(sql::Conexion& con, bool* ok = nullptr);
// One line a person per occupant: who, where and since when.
QString DescribeOcupantes(const std::vector<OcupanteBase>& ocupantes);

// Asks workstation `estacion` to leave: each of its sessions sees it at its next sign of life.
// False when the statement failed.
bool PideSalidaEstacion(sql::Conexion& con, const QString& estacion);
// Whether this session was asked to leave. *ok false when it could not be read.
bool SalidaPedida(sql::Conexion& con, long usuario, const QString& estacion = EstacionActual(), bool* ok = nullptr);

namespace textos {
inline const QString kOcupanteSesion = QStringLiteral("%1 en la estación %2, desde el %3");
inline const QString kOcupanteSesionSinInicio = QStringLiteral("%1 en la estación %2");
inline const QString kOcupanteServidor = QStringLiteral("Conexión de %2 (usuario de la base de datos %1), desde el %3");
inline const QString kSalidaPedida = QStringLiteral(
    "El administrador pidió que todas las estaciones salgan del sistema (por ejemplo, para actualizar la base de "
    "datos). Su sesión se cerró y esta estación se desconectó de la empresa. Salga del programa (o, si tiene la "
    "empresa abierta en otra ventana del programa, ciérrela) y no vuelva a entrar hasta que el administrador "
    "termine.");
inline const QString kSalidaPedidaPendiente = QStringLiteral(
    "El administrador pidió que todas las estaciones salgan del sistema (por ejemplo, para actualizar la base de "
    "datos). Grabe lo que esté haciendo y cierre las ventanas abiertas: su sesión se cerrará en cuanto lo haga. "
    "Después salga del programa y no vuelva a entrar hasta que el administrador termine.");
inline const QString kTituloSalidaPedida = QStringLiteral("Aviso del administrador");
}  // namespace textos

// Refreshes the logged user's session row on gConexion every kSegundosLatidoSesion seconds
// while it exists (the main window owns one). A failed refresh is only logged: the session
// goes on, and the next one tries again.
// At each beat it also looks whether an administrator asked this workstation to leave: then it
// ends the session as the user's close does (gDescargaVentanaPrincipal) and tells the user; a
// window that keeps unsaved work keeps the session open, and the user is told to save and close.
class LatidoSesion : public QObject {
public:
    explicit LatidoSesion(QObject* padre = nullptr);
    void Late();
    QTimer* Temporizador() const { return timer_; }

private:
    QTimer* timer_;
};

}  // namespace provexa
