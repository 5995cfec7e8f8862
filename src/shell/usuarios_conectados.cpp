/*
 * Lists the users registered in the company's session rows and removes those of one workstation
 * that is no longer live. The removal asks two sources in turn: the refreshed session rows and
 * then, where the engine lists its connections, the server itself. Either one finding the
 * workstation stops the removal, and so does a failed read.
 */
#include "shell/usuarios_conectados.h"

#include "core/basedatos.h"
#include "core/valores.h"
#include "platform/sql/sesiones_servidor.h"
#include "shell/sesiones.h"
#include "shell/usuarios.h"

namespace provexa {

namespace {

bool ConectadaEnServidor(const ConexionRef& con, const QString& estacion, bool& ok)
{
    ok = true;
    // An engine that lists no sessions answers false with ok true, so the session rows alone
    // decide there.
    if (!sql::ServidorListaSesiones(con->motor())) return false;
    // The check's own connection is left out by its pid; another connection under the same
    // workstation name still counts.
    const sql::RecordsetRef rs = EjecutaSP(
        con, false,
        QStringLiteral("SELECT COUNT(*) AS Total FROM pg_stat_activity WHERE datname = current_database() "
                       "AND pid <> pg_backend_pid() AND LOWER(application_name) = LOWER(?)"),
        {NombreEstacionEnServidor(estacion)});
    ok = rs != nullptr;
    return rs && !rs->EOF_() && NuloALargo(rs->Campo(0)) > 0;
}

}  // namespace

std::vector<UsuarioConectado> UsuariosConectados(const ConexionRef& con, bool* ok)
{
    AsignaTablasMenu();
    std::vector<UsuarioConectado> r;
    const sql::RecordsetRef rs = EjecutaSP(
        con, false,
        QStringLiteral("SELECT U.Usuario_Nombre, UH.HostName FROM AU_Usuario_Hostname UH "
                       "INNER JOIN %1 U ON UH.Usuario_ID = U.Usuario_ID ORDER BY UH.HostName, U.Usuario_Nombre")
            .arg(gTablasMenu.Usuarios));
    if (ok) *ok = rs != nullptr;
    if (!rs) return r;
    for (; !rs->EOF_(); rs->MoveNext())
        r.push_back({NuloATexto(rs->Campo(QStringLiteral("Usuario_Nombre"))).trimmed(),
                     NuloATexto(rs->Campo(QStringLiteral("HostName"))).trimmed()});
    return r;
}

Desconexion DesconectaEstacion(const ConexionRef& con, const QString& estacion)
{
    bool ok = false;
    // On a server, a workstation whose connections the server ended is gone at once.
    for (const SesionConectada& s : SesionesVivas(*con, &ok))
        if (s.estacion.compare(estacion.trimmed(), Qt::CaseInsensitive) == 0) return Desconexion::Viva;
    if (!ok) {
        ManejaErrorBD(con);
        return Desconexion::Fallo;
    }
    if (ConectadaEnServidor(con, estacion, ok)) return Desconexion::Viva;
    if (!ok) return Desconexion::Fallo;
    // Zero rows deleted also counts as done, since the workstation is then no longer registered; a
    // negative result is a failure.
    if (!con->Atomico([&] {
            return con->EjecutaCambio(QStringLiteral("DELETE FROM AU_Usuario_Hostname WHERE HostName = ?"),
                                      {estacion.trimmed()}) >= 0;
        })) {
        ManejaErrorBD(con);
        return Desconexion::Fallo;
    }
    return Desconexion::Desconectada;
}

}  // namespace provexa
