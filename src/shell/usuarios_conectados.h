#pragma once
// The users registered as connected to the company (the session rows), and the removal of the
// rows of a workstation that no longer has a live session. A workstation is live while its
// session rows are refreshed (on both engines) and, on PostgreSQL, while the server lists a
// connection of it to this database.

#include <QString>
#include <vector>

#include "core/sesion.h"

namespace provexa {

struct UsuarioConectado {
    QString nombre;
    QString estacion;
};

// Every registration, by workstation and user name; *ok false after a (reported) failure.
std::vector<UsuarioConectado> UsuariosConectados(const ConexionRef& con, bool* ok = nullptr);

enum class Desconexion { Desconectada, Viva, Fallo };
// Removes every registration of the workstation unless it is live (on PostgreSQL: while the
// server lists a connection of it; on SQLite: while it refreshes its rows).
Desconexion DesconectaEstacion(const ConexionRef& con, const QString& estacion);

namespace textos {
inline const QString kTotalUsuariosConectados = QStringLiteral("Total de usuarios conectados: ");
inline const QString kNoSePuedeDesconectar = QStringLiteral("No se puede desconetar.");
// A live workstation can be asked to leave instead.
inline const QString kPideSalidaEstacion = QStringLiteral(
    "La estación %1 sigue conectada. ¿Desea pedirle que salga del sistema? Verá un aviso y su sesión se cerrará en "
    "el próximo minuto.");
inline const QString kSalidaPedidaEstacion = QStringLiteral("Se pidió a la estación %1 que salga del sistema.");
}  // namespace textos

}  // namespace provexa
