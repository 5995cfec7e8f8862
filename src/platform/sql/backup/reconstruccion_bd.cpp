#include "platform/sql/backup/reconstruccion_bd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>

#include "platform/log.h"
#include "platform/sql/backup/mantenimiento_bd.h"
#include "platform/sql/backup/nombres_actualizacion.h"
#include "platform/sql/backup/restos_actualizacion.h"
#include "platform/sql/backup/turno_actualizacion.h"
#include "platform/sql/bloqueos.h"
#include "platform/sql/errores.h"
#include "platform/sql/estadisticas.h"
#include "platform/sql/recordset.h"
#include "platform/sql/transaccion.h"

namespace provexa::sql {

namespace {

// How often a statement on a whole database is tried while the server says the database is in
// use (its last sessions are still ending), 300 ms apart.
constexpr int kIntentosEnUso = 10;

// Another workstation still connected to the old database ends the run before anything is
// copied, and so does a failed look (told), the old connection closed. True when the run goes on.
bool NadieMasConectado(EtapasReconstruccion& etapas, Conexion& vieja, FallasActualizacion& errores,
                       ResultadoReconstruccion& r)
{
    bool ok = false;
    if (!etapas.OtrosConectados(vieja, ok, true) && ok) return true;
    if (!ok) errores.Agrega(QStringLiteral("AU_Usuario_Hostname"), vieja);
    r.estado = ok ? EstadoReconstruccion::UsuariosConectados : EstadoReconstruccion::Fallida;
    vieja.Cierra();
    return false;
}

// ---- SQLite ----

// The change counter of the database file as `con` sees it: it moves whenever another
// connection commits into the file. -1 when it could not be read.
long long VersionDatos(Conexion& con)
{
    const RecordsetRef rs = con.Ejecuta(QStringLiteral("PRAGMA data_version"));
    return rs && !rs->EOF_() ? rs->Campo(0).toLongLong() : -1;
}

// Whether no other connection (of this process or any other) holds the file open: a handle of
// its own asks for the file alone, which any open connection refuses, and lets go at once.
bool NadieMasAbreSQLite(const QString& archivo)
{
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

ResultadoReconstruccion ReconstruyeSQLite(const PlanReconstruccion& plan, EtapasReconstruccion& etapas,
                                          FallasActualizacion& errores)
{
    ResultadoReconstruccion r;
    const QString archivo = plan.datos.archivo;
    const QFileInfo info(archivo);
    const QString copia = info.dir().filePath(NombreCopiaBase(info.completeBaseName(), plan.momento) +
                                              (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix()));
    ConexionRef vieja;
    if (!etapas.AbreVieja(vieja)) {
        errores.Agrega(archivo, *vieja);
        return r;
    }
    // Other workstations stay out for the whole run: their login finds the lock file held. The
    // copy itself holds the old file's write lock while it reads, so another program's save
    // waits (and is refused with its message); one saved at any other moment moves the file's
    // change counter, and the old file is then kept as it is.
    const TurnoActualizacion turno(plan.datos);
    if (!turno.Tomado()) {
        r.estado = EstadoReconstruccion::UsuariosConectados;
        vieja->Cierra();
        return r;
    }
    RetiraRestosSQLite(archivo, turno.AvisoDejado());
    if (!NadieMasConectado(etapas, *vieja, errores, r)) return r;
    // Nobody has a live session; a program may still hold the file open without one. Its
    // journal would make the swap refuse the copy at the end, so nothing is copied now.
    vieja->Cierra();
    if (!NadieMasAbreSQLite(archivo)) {
        r.estado = EstadoReconstruccion::UsuariosConectados;
        r.archivoAbierto = true;
        return r;
    }
    if (!vieja->Abre()) {
        errores.Agrega(archivo, *vieja);
        return r;
    }
    const long long version = VersionDatos(*vieja);
    // The backup: a consistent copy of the old file, whatever its journal holds.
    const QString carpeta = etapas.CarpetaRespaldo(*vieja);
    RetiraRespaldosCortados(carpeta, plan.base);
    RetiraRespaldosCortados(plan.carpetaPrograma, plan.base);
    r.respaldo = ArchivoRespaldo(carpeta, plan.base, plan.momento);
    QString error;
    if (!QFileInfo(carpeta).isDir() || !RespaldaBD(vieja->datos(), r.respaldo, &error)) {
        etapas.RespaldoEnCarpetaPrograma();
        r.respaldo = ArchivoRespaldo(plan.carpetaPrograma, plan.base, plan.momento);
        if (!RespaldaBD(vieja->datos(), r.respaldo, &error)) {
            errores.Agrega(QStringLiteral("Respaldo ") + r.respaldo, 0, error);
            vieja->Cierra();
            r.respaldo.clear();
            return r;
        }
    }
    etapas.Avanza(5, QStringLiteral("Base de datos..."));
    QFile::remove(copia);
    auto nueva = std::make_shared<Conexion>(DatosConexion::SQLite(copia));
    bool ok = nueva->Abre() && etapas.LlenaNueva(*vieja, *nueva, errores);
    if (!ok && nueva->Errors().size() && errores.Vacio()) errores.Agrega(copia, *nueva);
    etapas.AnotaDiscoLleno(copia, errores);
    nueva->Cierra();
    // Anything saved into the old file since the check would not be in the copy.
    if (ok && (version < 0 || VersionDatos(*vieja) != version)) {
        errores.Agrega(archivo, nativo::kBaseDatosEnUso, kBaseUsadaDuranteCopia);
        ok = false;
    }
    vieja->Cierra();
    // The swap: the rebuilt file takes the old one's name in one step. A journal of the old
    // file still there means another program holds it: nothing is replaced then.
    if (ok && (QFile::exists(archivo + QStringLiteral("-wal")) || QFile::exists(copia + QStringLiteral("-wal")))) {
        errores.Agrega(archivo, nativo::kBaseDatosEnUso, kBaseUsadaDuranteCopia);
        ok = false;
    }
    if (ok && std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(archivo).constData()) != 0) {
        errores.Agrega(archivo, nativo::kBaseDatosEnUso, QStringLiteral("No se pudo reemplazar el archivo."));
        ok = false;
    }
    if (!ok) {
        for (const char* sufijo : {"", "-wal", "-shm", "-journal"}) QFile::remove(copia + QLatin1String(sufijo));
        return r;
    }
    etapas.Avanza(100, {});
    r.estado = EstadoReconstruccion::Ejecutada;
    return r;
}

// ---- PostgreSQL ----

// Runs a database-level statement on the server, tried again while the database is in use.
bool SentenciaServidor(Conexion& servidor, const QString& sentencia, FallasActualizacion& errores, bool reintenta)
{
    for (int intento = 0;; ++intento) {
        if (servidor.EjecutaCambio(sentencia) >= 0) return true;
        const bool enUso = !servidor.Errors().isEmpty() && servidor.Errors().constFirst().nativo == nativo::kBaseDatosEnUso;
        if (!reintenta || !enUso || intento + 1 >= kIntentosEnUso) {
            errores.Agrega(sentencia, servidor);
            return false;
        }
        QThread::msleep(300);
    }
}

QString Identificador(const QString& nombre) { return QLatin1Char('"') + nombre + QLatin1Char('"'); }

// Keeps every new connection out of the company's database (whatever it holds at the time)
// from its making until its end, on every way out of the run. A program that dies meanwhile
// leaves the database shut; the next login opens it (ReabreBaseCerrada).
class CierreEntradasPG {
public:
    CierreEntradasPG(Conexion& servidor, const QString& base, FallasActualizacion& errores)
        : servidor_(servidor), base_(base), errores_(errores)
    {
        cerrada_ = PermiteConexiones(servidor_, base_, false, errores_);
    }
    ~CierreEntradasPG()
    {
        if (cerrada_ && !PermiteConexiones(servidor_, base_, true, errores_))
            EscribeLog(QStringLiteral("La base de datos %1 quedó sin admitir conexiones tras la actualización.").arg(base_));
    }
    CierreEntradasPG(const CierreEntradasPG&) = delete;
    CierreEntradasPG& operator=(const CierreEntradasPG&) = delete;
    explicit operator bool() const { return cerrada_; }

private:
    Conexion& servidor_;
    QString base_;
    FallasActualizacion& errores_;
    bool cerrada_ = false;
};

bool RespaldaPG(const DatosConexion& datos, const QString& base, const QString& archivo, FallasActualizacion& errores)
{
    QString error;
    if (RespaldaBD(DatosDeBase(datos, base), archivo, &error)) return true;
    errores.Agrega(QStringLiteral("pg_dump ") + base, 0, error);
    return false;
}

// Renames `de` to `a` and `segunda` to `de` in one transaction: the server commits both or
// neither, so the company's name always names one whole database.
bool IntercambiaNombres(Conexion& servidor, const QString& de, const QString& a, const QString& segunda,
                        FallasActualizacion& errores)
{
    const QString renombra = QStringLiteral("ALTER DATABASE %1 RENAME TO %2");
    for (int intento = 0;; ++intento) {
        Transaccion t(servidor);
        bool ok = t && servidor.EjecutaCambio(renombra.arg(Identificador(de), Identificador(a))) >= 0 &&
                  servidor.EjecutaCambio(renombra.arg(Identificador(segunda), Identificador(de))) >= 0 && t.Confirma();
        if (ok) return true;
        const QList<ErrorBD> fallas = t.Errores().isEmpty() ? servidor.Errors() : t.Errores();
        t.Deshace();
        const bool enUso = !fallas.isEmpty() && fallas.constFirst().nativo == nativo::kBaseDatosEnUso;
        if (!enUso || intento + 1 >= kIntentosEnUso) {
            errores.Agrega(renombra.arg(Identificador(de), Identificador(a)), servidor);
            return false;
        }
        QThread::msleep(300);
    }
}

ResultadoReconstruccion ReconstruyePG(const PlanReconstruccion& plan, EtapasReconstruccion& etapas,
                                      FallasActualizacion& errores)
{
    ResultadoReconstruccion r;
    const QString nombre = plan.datos.base;
    const QString copia = NombreCopiaBase(plan.base, plan.momento);
    const QString apartada = NombreBaseApartada(plan.base, plan.momento);
    const auto valido = [](const QString& n) { return NombreBaseDatosValido(Motor::PostgreSQL, n); };
    if (!valido(nombre) || !valido(copia) || !valido(apartada)) {
        errores.Agrega(nombre, 0, QStringLiteral("Nombre de base de datos no válido."));
        return r;
    }
    // Held by this session until the run ends, however it ends: another workstation's update
    // of the same database waits its turn, and a login that finds the database shut can tell
    // a run going on from one that died.
    TurnoActualizacion turno(plan.datos);
    Conexion& servidor = *turno.Servidor();
    if (!turno.Preguntado()) {
        errores.Agrega(turno.Conectado() ? QStringLiteral("pg_try_advisory_lock") : QStringLiteral("postgres"), servidor);
        return r;
    }
    if (!turno.Tomado()) {
        r.estado = EstadoReconstruccion::UsuariosConectados;
        return r;
    }
    RetiraRestosPG(servidor, nombre);
    ConexionRef vieja;
    if (!etapas.AbreVieja(vieja)) {
        errores.Agrega(nombre, *vieja);
        return r;
    }
    // From here to the end no workstation enters: one that logs in meanwhile is told why, and
    // nothing can be saved into the old database after its rows were read. The sessions already
    // there are looked for once the door is shut, so none slips in between.
    const CierreEntradasPG cierre(servidor, nombre, errores);
    if (!cierre) {
        errores.Agrega(nombre, 0, kSinBloqueoEntradas);
        vieja->Cierra();
        return r;
    }
    if (!NadieMasConectado(etapas, *vieja, errores, r)) return r;
    const QString carpeta = etapas.CarpetaRespaldo(*vieja);
    RetiraRespaldosCortados(carpeta, plan.base);
    RetiraRespaldosCortados(plan.carpetaPrograma, plan.base);
    etapas.Avanza(5, QStringLiteral("Base de datos..."));
    if (!SentenciaServidor(servidor, SentenciaCreaBaseDatosPG(copia), errores, false)) {
        vieja->Cierra();
        return r;
    }
    bool ok = false;
    {
        Conexion nueva(DatosDeBase(plan.datos, copia));
        ok = nueva.Abre();
        if (!ok) errores.Agrega(copia, nueva);
        // Every table is read as of one moment, so a document's lines meet the state of its own
        // header.
        Transaccion lectura(*vieja);
        ok = ok && lectura && LeeDeUnMomento(*vieja);
        if (!ok && errores.Vacio()) errores.Agrega(nombre, *vieja);
        ok = ok && etapas.LlenaNueva(*vieja, nueva, errores);
        etapas.AnotaDiscoLleno(QStringLiteral("la base de datos %1 del servidor").arg(copia), errores);
        lectura.Deshace();
        nueva.Cierra();
    }
    // Nobody should have got in; a session found now would be left on a database about to go.
    bool preguntado = false;
    if (ok && (etapas.OtrosConectados(*vieja, preguntado, false) || !preguntado)) {
        errores.Agrega(nombre, nativo::kBaseDatosEnUso, kBaseUsadaDuranteCopia);
        ok = false;
    }
    vieja->Cierra();
    // The swap: the rebuilt database takes the name (still shut, like the old one) and the old
    // one steps aside, in one transaction.
    ok = ok && PermiteConexiones(servidor, copia, false, errores) && IntercambiaNombres(servidor, nombre, apartada, copia, errores);
    if (!ok) {
        SentenciaServidor(servidor, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Identificador(copia)), errores, true);
        return r;
    }
    // The backup of the old database, under the name nobody else knows. Without it the old
    // database takes its name back and the rebuilt one goes.
    ok = PermiteConexiones(servidor, apartada, true, errores);
    if (ok) {
        r.respaldo = ArchivoRespaldo(carpeta, plan.base, plan.momento);
        if (!QFileInfo(carpeta).isDir() || !RespaldaPG(plan.datos, apartada, r.respaldo, errores)) {
            etapas.RespaldoEnCarpetaPrograma();
            r.respaldo = ArchivoRespaldo(plan.carpetaPrograma, plan.base, plan.momento);
            ok = RespaldaPG(plan.datos, apartada, r.respaldo, errores);
        }
    }
    if (!ok) {
        r.respaldo.clear();
        if (IntercambiaNombres(servidor, nombre, copia, apartada, errores))
            SentenciaServidor(servidor, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Identificador(copia)), errores, true);
        else
            EscribeLog(QStringLiteral("La base de datos anterior quedó como %1.").arg(apartada));
        return r;
    }
    // A drop that fails leaves the old data under the set-aside name: recorded, not lost.
    if (!SentenciaServidor(servidor, QStringLiteral("DROP DATABASE %1").arg(Identificador(apartada)), errores, true))
        EscribeLog(QStringLiteral("La base de datos anterior quedó como %1.").arg(apartada));
    etapas.Avanza(100, {});
    r.estado = EstadoReconstruccion::Ejecutada;
    return r;
}

}  // namespace

bool PermiteConexiones(Conexion& servidor, const QString& base, bool permite, FallasActualizacion& fallas)
{
    return SentenciaServidor(servidor,
                             QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                                 .arg(Identificador(base), permite ? QStringLiteral("true") : QStringLiteral("false")),
                             fallas, false);
}

ResultadoReconstruccion ReconstruyeBD(const PlanReconstruccion& plan, EtapasReconstruccion& etapas,
                                      FallasActualizacion& fallas)
{
    return plan.datos.motor == Motor::SQLite ? ReconstruyeSQLite(plan, etapas, fallas) : ReconstruyePG(plan, etapas, fallas);
}

}  // namespace provexa::sql
