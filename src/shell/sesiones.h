#pragma once
// The open sessions of a company: one row of AU_Usuario_Hostname per user and workstation,
// written when a session starts (AU_IniciaSesion), removed when it ends (AU_CierraSesion), and
// stamped with the server's time at every sign of life while it lasts. A workstation whose
// row was not refreshed for a while ended without closing its session (a power cut, a killed
// program): it no longer counts as connected. This works alike on an embedded database,
// which has no server list of sessions to look at.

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
};

// The sessions refreshed within the last `vigencia` seconds of the server's clock, by user and
// workstation. *ok is false when the statement failed.
std::vector<SesionConectada> SesionesConectadas(sql::Conexion& con, int vigencia = kSegundosVigenciaSesion,
                                                bool* ok = nullptr);
// The workstations other than this one with a live session, without repetitions, in order.
QStringList OtrasEstacionesConectadas(sql::Conexion& con, bool* ok = nullptr);

// Refreshes the logged user's session row on gConexion every kSegundosLatidoSesion seconds
// while it exists (the main window owns one). A failed refresh is only logged: the session
// goes on, and the next one tries again.
class LatidoSesion : public QObject {
public:
    explicit LatidoSesion(QObject* padre = nullptr);
    void Late();
    QTimer* Temporizador() const { return timer_; }

private:
    QTimer* timer_;
};

}  // namespace provexa
