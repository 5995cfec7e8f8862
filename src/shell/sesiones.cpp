#include "shell/sesiones.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>
#include <QTimer>

#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/sesiones_servidor.h"

namespace provexa {

using sql::LlamadaProcedimiento;

namespace {

// Both engines take this form of "insert, or update the row already there". A sign of life
// keeps the session's start and a pending request to leave; a new session starts afresh.
const QString kRegistraSesion = QStringLiteral(
    "INSERT INTO AU_Usuario_Hostname (Usuario_ID, HostName, UltimaActividad, InicioSesion) VALUES (?, ?, GETDATE(), "
    "GETDATE()) ON CONFLICT (Usuario_ID, HostName) DO UPDATE SET UltimaActividad = excluded.UltimaActividad");
const QString kIniciaSesion = QStringLiteral(
    "INSERT INTO AU_Usuario_Hostname (Usuario_ID, HostName, UltimaActividad, InicioSesion) VALUES (?, ?, GETDATE(), "
    "GETDATE()) ON CONFLICT (Usuario_ID, HostName) DO UPDATE SET UltimaActividad = excluded.UltimaActividad, "
    "InicioSesion = excluded.InicioSesion, SalidaPedida = NULL");
// A database not yet brought to the install script that added those columns.
const QString kRegistraSesionAnterior = QStringLiteral(
    "INSERT INTO AU_Usuario_Hostname (Usuario_ID, HostName, UltimaActividad) VALUES (?, ?, GETDATE()) "
    "ON CONFLICT (Usuario_ID, HostName) DO UPDATE SET UltimaActividad = excluded.UltimaActividad");

// Runs the statement of today's table, or the one of a table without the newer columns.
bool RegistraFila(sql::Conexion& con, const QString& sentencia, const QVariantList& valores)
{
    if (con.Atomico([&] { return con.EjecutaCambio(sentencia, valores) >= 0; })) return true;
    return con.Atomico([&] { return con.EjecutaCambio(kRegistraSesionAnterior, valores) >= 0; });
}

const QString kFormatoDesde = QStringLiteral("dd/MM/yyyy HH:mm");

QString EstacionDe(const LlamadaProcedimiento& p)
{
    const QString estacion = p.Arg(1).toString().trimmed();
    return estacion.isEmpty() ? EstacionActual() : estacion;
}

bool IniciaSesion(LlamadaProcedimiento& p)
{
    return RegistraFila(p.con, kIniciaSesion, {p.Arg(0).toLongLong(), EstacionDe(p)});
}

bool CierraSesion(LlamadaProcedimiento& p)
{
    return p.Ejecuta(QStringLiteral("DELETE FROM AU_Usuario_Hostname WHERE Usuario_ID = ? AND HostName = ?"),
                     {p.Arg(0).toLongLong(), EstacionDe(p)}) != nullptr;
}

}  // namespace

QString EstacionActual()
{
    const QString nombre = gNombreComputadora.trimmed();
    return nombre.isEmpty() ? QSysInfo::machineHostName().left(30) : nombre;
}

void RegistraProcedimientosSesion()
{
    sql::RegistraProcedimiento(QStringLiteral("AU_IniciaSesion"), IniciaSesion);
    sql::RegistraProcedimiento(QStringLiteral("AU_CierraSesion"), CierraSesion);
}

bool RefrescaSesion(sql::Conexion& con, long usuario, const QString& estacion)
{
    return RegistraFila(con, kRegistraSesion, {qlonglong(usuario), estacion});
}

std::vector<SesionConectada> SesionesConectadas(sql::Conexion& con, int vigencia, bool* ok)
{
    std::vector<SesionConectada> r;
    // Times compared on the server's clock alone (the workstations' clocks may differ), both as
    // the wall-clock time the column keeps: PostgreSQL's GETDATE() carries a time zone, which
    // the workstation would read in its own.
    const QString ahora = sql::RelojLocalSQL(con.motor());
    // Every column: a database not yet brought to the current script lacks the newer ones.
    const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT AU_Usuario_Hostname.*, %1 AS Ahora "
                                                            "FROM AU_Usuario_Hostname ORDER BY HostName, Usuario_ID")
                                                 .arg(ahora));
    if (ok) *ok = rs != nullptr;
    if (!rs) return r;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QDateTime ultima = rs->Campo(QStringLiteral("UltimaActividad")).toDateTime();
        const QDateTime ahora = rs->Campo(QStringLiteral("Ahora")).toDateTime();
        if (!ultima.isValid() || !ahora.isValid() || ultima.secsTo(ahora) > vigencia) continue;
        const QDateTime inicio = rs->TieneColumna(QStringLiteral("InicioSesion"))
                                     ? rs->Campo(QStringLiteral("InicioSesion")).toDateTime()
                                     : QDateTime();
        r.push_back({long(NuloALargo(rs->Campo(QStringLiteral("Usuario_ID")))),
                     NuloATexto(rs->Campo(QStringLiteral("HostName"))).trimmed(), ultima, inicio});
    }
    return r;
}

QStringList OtrasEstacionesConectadas(sql::Conexion& con, bool* ok)
{
    QStringList r;
    const QString esta = EstacionActual();
    for (const SesionConectada& s : SesionesConectadas(con, kSegundosVigenciaSesion, ok))
        if (s.estacion.compare(esta, Qt::CaseInsensitive) != 0 && !r.contains(s.estacion, Qt::CaseInsensitive))
            r << s.estacion;
    return r;
}

QString NombreEstacionEnServidor(const QString& estacion)
{
    QString n = estacion.trimmed();
    n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")));
    return n.left(63).toLower();
}

namespace {

struct SesionServidor {
    int proceso = 0;
    QString programa;  // the application name: a workstation of this program, or another client
    QString login;
    QString equipo;
    QDateTime inicio;
};

// The client connections the server lists on the database of `con`, this one included.
bool SesionesServidorDeBase(sql::Conexion& con, std::vector<SesionServidor>& sesiones)
{
    sesiones.clear();
    if (!sql::ServidorListaSesiones(con.motor())) return true;
    const sql::RecordsetRef rs = con.Ejecuta(QStringLiteral(
        "SELECT pid, COALESCE(application_name, '') AS programa, COALESCE(usename, '') AS login, "
        "COALESCE(client_hostname, host(client_addr), 'localhost') AS equipo, backend_start AS inicio "
        "FROM pg_stat_activity WHERE datname = current_database() AND backend_type = 'client backend' ORDER BY pid"));
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext())
        sesiones.push_back({rs->Campo(QStringLiteral("pid")).toInt(), rs->Campo(QStringLiteral("programa")).toString(),
                            rs->Campo(QStringLiteral("login")).toString(), rs->Campo(QStringLiteral("equipo")).toString(),
                            rs->Campo(QStringLiteral("inicio")).toDateTime().toLocalTime()});
    return true;
}

bool TieneSesionServidor(const std::vector<SesionServidor>& servidor, const QString& estacion)
{
    // The session rows keep 30 characters of the host name, the server the whole of it.
    const QString nombre = NombreEstacionEnServidor(estacion);
    const bool cortado = estacion.trimmed().size() >= 30;
    return std::any_of(servidor.begin(), servidor.end(), [&](const SesionServidor& s) {
        const QString programa = s.programa.toLower();
        return programa == nombre || (cortado && programa.startsWith(nombre));
    });
}

QString NombreDeUsuario(sql::Conexion& con, long usuario)
{
    const sql::RecordsetRef rs =
        con.Ejecuta(QStringLiteral("SELECT Usuario_Nombre FROM AU_Usuario WHERE Usuario_ID = ?"), {qlonglong(usuario)});
    const QString nombre = rs && !rs->EOF_() ? NuloATexto(rs->Campo(0)).trimmed() : QString();
    return nombre.isEmpty() ? QStringLiteral("Usuario %1").arg(usuario) : nombre;
}

}  // namespace

std::vector<SesionConectada> SesionesVivas(sql::Conexion& con, bool* ok)
{
    bool leidas = false;
    std::vector<SesionConectada> filas = SesionesConectadas(con, kSegundosVigenciaSesion, &leidas);
    std::vector<SesionServidor> servidor;
    leidas = leidas && SesionesServidorDeBase(con, servidor);
    if (ok) *ok = leidas;
    if (!leidas) return {};
    if (!sql::ServidorListaSesiones(con.motor())) return filas;
    // The server ended its connections: the workstation is gone, whatever its last sign of life.
    std::erase_if(filas, [&](const SesionConectada& s) { return !TieneSesionServidor(servidor, s.estacion); });
    return filas;
}

std::vector<OcupanteBase> OcupantesDeBase(sql::Conexion& con, bool* ok)
{
    std::vector<OcupanteBase> r;
    bool leidas = false;
    const std::vector<SesionConectada> vivas = SesionesVivas(con, &leidas);
    std::vector<SesionServidor> servidor;
    leidas = leidas && SesionesServidorDeBase(con, servidor);
    if (ok) *ok = leidas;
    if (!leidas) return r;
    const QString esta = EstacionActual();
    QStringList estaciones;
    for (const SesionConectada& s : vivas) {
        if (s.estacion.compare(esta, Qt::CaseInsensitive) == 0) continue;
        r.push_back({NombreDeUsuario(con, s.usuario), s.estacion, s.inicio, true});
        estaciones << NombreEstacionEnServidor(s.estacion);
    }
    const int propio = sql::ProcesoDeSesion(con);
    for (const SesionServidor& s : servidor) {
        if (s.proceso == propio || estaciones.contains(s.programa.toLower())) continue;
        r.push_back({s.login, s.programa.isEmpty() ? s.equipo : s.programa + QStringLiteral(" en ") + s.equipo, s.inicio,
                     false});
    }
    return r;
}

QString DescribeOcupantes(const std::vector<OcupanteBase>& ocupantes)
{
    QStringList lineas;
    for (const OcupanteBase& o : ocupantes) {
        const QString desde = o.desde.toString(kFormatoDesde);
        if (!o.sesion)
            lineas << textos::kOcupanteServidor.arg(o.usuario, o.estacion, desde);
        else if (o.desde.isValid())
            lineas << textos::kOcupanteSesion.arg(o.usuario, o.estacion, desde);
        else
            lineas << textos::kOcupanteSesionSinInicio.arg(o.usuario, o.estacion);
    }
    return lineas.join(QStringLiteral("\r\n"));
}

bool PideSalidaEstacion(sql::Conexion& con, const QString& estacion)
{
    return con.Atomico([&] {
        return con.EjecutaCambio(QStringLiteral("UPDATE AU_Usuario_Hostname SET SalidaPedida = GETDATE() WHERE HostName = ?"),
                                 {estacion.trimmed()}) >= 0;
    });
}

bool SalidaPedida(sql::Conexion& con, long usuario, const QString& estacion, bool* ok)
{
    const sql::RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT COUNT(*) FROM AU_Usuario_Hostname WHERE Usuario_ID = ? AND HostName = ? AND SalidaPedida IS NOT NULL"),
        {qlonglong(usuario), estacion});
    if (ok) *ok = rs != nullptr;
    return rs && !rs->EOF_() && NuloALargo(rs->Campo(0)) > 0;
}

LatidoSesion::LatidoSesion(QObject* padre) : QObject(padre), timer_(new QTimer(this))
{
    timer_->setInterval(kSegundosLatidoSesion * 1000);
    connect(timer_, &QTimer::timeout, this, &LatidoSesion::Late);
    timer_->start();
}

void LatidoSesion::Late()
{
    // The maintenance login keeps no session row; a save in progress is left alone.
    if (gUsuarioID <= 0 || !gConexion || !gConexion->EstaAbierta() || gConexion->EnTransaccion()) return;
    if (!RefrescaSesion(*gConexion, gUsuarioID))
        EscribeLog(QStringLiteral("No se pudo actualizar la sesión de la estación %1").arg(EstacionActual()));
    // A database not yet brought to the current script cannot ask: nothing to do then.
    bool leida = false;
    if (!SalidaPedida(*gConexion, gUsuarioID, EstacionActual(), &leida) || !leida) return;
    EscribeLog(QStringLiteral("El administrador pidió a la estación %1 que salga del sistema.").arg(EstacionActual()));
    // Closing the main window ends the session (its row goes); a window with unsaved work
    // keeps it open, and the next beat asks again.
    const auto conexion = gConexion;
    if (gDescargaVentanaPrincipal) gDescargaVentanaPrincipal();
    const bool cerrada = !conexion || !conexion->EstaAbierta() || !SalidaPedida(*conexion, gUsuarioID, EstacionActual());
    Mensaje(cerrada ? textos::kSalidaPedida : textos::kSalidaPedidaPendiente, Icono::Informacion, textos::kTituloSalidaPedida);
}

}  // namespace provexa
