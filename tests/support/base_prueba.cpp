#include "support/base_prueba.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <optional>

#include "platform/sql/dialecto.h"

namespace provexa::pruebas {

std::vector<sql::Motor> MotoresDePrueba()
{
    return {sql::Motor::SQLite, sql::Motor::PostgreSQL};
}

bool HayPostgres()
{
    return !qEnvironmentVariableIsEmpty("PROVEXA_PG");
}

std::string NombreMotor(const ::testing::TestParamInfo<sql::Motor>& info)
{
    return info.param == sql::Motor::SQLite ? "sqlite" : "pg";
}

sql::ConexionRef ConexionAdministrativaPG()
{
    auto c = std::make_shared<sql::Conexion>(sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG")));
    if (!c->Abre()) return nullptr;
    return c;
}

std::optional<QString> OpcionesTabla(sql::Conexion& con, const QString& tabla)
{
    if (con.motor() == sql::Motor::PostgreSQL) {
        const auto rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(array_to_string(c.reloptions, ','), '') FROM pg_class c "
                                                   "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                                   "WHERE n.nspname = current_schema() AND c.relname = lower(?)"),
                                    {tabla});
        if (!rs || rs->EOF_()) return std::nullopt;
        return rs->Campo(0).toString();
    }
    const auto rs = con.Ejecuta(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {tabla});
    if (!rs || rs->EOF_()) return std::nullopt;
    const QString definicion = rs->Campo(0).toString();
    return definicion.mid(definicion.lastIndexOf(QLatin1Char(')')) + 1).trimmed();
}

namespace {

QString Aleatorio()
{
    return QString::number(QRandomGenerator::global()->generate64(), 16);
}

// The statements the script sends to the engine, exactly as the connection sends them
// (batches and statements split as EjecutaGuion splits them, each adapted to the engine),
// hashed. Computed once per script and engine in a process.
QString ClavePlantilla(sql::Motor motor, const QString& guion)
{
    static QMutex mutex;
    static QHash<QString, QString> claves[2];
    QMutexLocker cerrado(&mutex);
    QHash<QString, QString>& hechas = claves[motor == sql::Motor::SQLite ? 0 : 1];
    if (const auto it = hechas.constFind(guion); it != hechas.cend()) return *it;

    static const QRegularExpression comentario(QStringLiteral("--[^\\n]*"));
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& lote : sql::DivideLotes(guion)) {
        for (const QString& s : sql::DivideSentencias(lote)) {
            if (QString(s).remove(comentario).trimmed().isEmpty()) continue;
            h.addData(sql::AdaptaSQL(s, motor).toUtf8());
            h.addData(QByteArrayView("\0", 1));
        }
        h.addData(QByteArrayView("\1", 1));
    }
    const QString clave = QString::fromLatin1(h.result().toHex().left(20));
    hechas.insert(guion, clave);
    return clave;
}

sql::ResultadoGuion Falla(const QString& sentencia, const sql::Conexion* c, const QString& porQue = {})
{
    sql::ResultadoGuion r;
    r.ok = false;
    r.sentenciaFallida = sentencia;
    if (c && !c->Errors().isEmpty()) r.error = c->Errors().constFirst();
    else r.error.descripcion = porQue;
    return r;
}

// Runs one administrative statement; an empty result when it went well.
std::optional<sql::ResultadoGuion> Administra(sql::Conexion& admin, const QString& sentencia)
{
    if (admin.Ejecuta(sentencia)) return std::nullopt;
    return Falla(sentencia, &admin);
}

// --- SQLite: a prepared file in a per-user folder ---------------------------------------

QString CarpetaPlantillasSQLite()
{
    return QDir::tempPath() + QStringLiteral("/provexa-plantillas-%1").arg(getuid());
}

// Builds the file under a temporary name and renames it when complete, so a builder that dies
// half way never leaves a template that others copy. The caller holds the lock.
sql::ResultadoGuion ConstruyeArchivo(const Plantilla& p, const QString& archivo)
{
    const QString temporal = archivo + QStringLiteral(".tmp");
    for (const char* resto : {"", "-wal", "-shm", "-journal"}) QFile::remove(temporal + QLatin1String(resto));
    sql::ResultadoGuion r;
    {
        auto c = std::make_shared<sql::Conexion>(sql::DatosConexion::SQLite(temporal));
        if (!c->Abre()) return Falla(QStringLiteral("abrir ") + temporal, c.get());
        r = p.construye(*c);
    }  // the last connection closed: its write-ahead log is folded into the file
    if (r.ok && QFile::exists(temporal + QStringLiteral("-wal")))
        r = Falla(QStringLiteral("cerrar ") + temporal, nullptr, QStringLiteral("quedó un registro WAL"));
    if (r.ok && !QFile::rename(temporal, archivo))
        r = Falla(QStringLiteral("renombrar ") + temporal, nullptr, QStringLiteral("no se pudo renombrar"));
    if (!r.ok) QFile::remove(temporal);
    return r;
}

// --- PostgreSQL: a template database ---------------------------------------------------

// FILE_COPY copies the template's files, with a checkpoint before and after; WAL_LOG (the
// default) writes every block of the template to the write-ahead log. For a schema of empty
// tables FILE_COPY was the faster: the PostgreSQL tests of two areas under ctest -j4 took
// 54-60 s with it, 75-78 s with WAL_LOG.
const QString kEstrategiaCopia = QStringLiteral("FILE_COPY");

// One administrative connection for the copies a thread holds at once (a company and an
// accounting database): on a busy machine opening a connection costs as much as a copy.
// Shared by the copies and closed with the last of them; each thread has its own, as Qt's
// connections belong to the thread that opened them.
sql::ConexionRef AdministracionCompartida()
{
    thread_local std::weak_ptr<sql::Conexion> compartida;
    if (auto c = compartida.lock(); c && c->EstaAbierta()) return c;
    auto c = ConexionAdministrativaPG();
    compartida = c;
    return c;
}

bool ExisteBase(sql::Conexion& admin, const QString& nombre)
{
    const auto rs = admin.Ejecuta(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {nombre});
    return rs && !rs->EOF_();
}

// Builds the template under a temporary name and renames it when complete: a builder that
// dies half way leaves only the temporary database, which the next builder drops. The caller
// holds the template's advisory lock.
sql::ResultadoGuion ConstruyeBase(sql::Conexion& admin, const Plantilla& p, const QString& nombre)
{
    const QString temporal = nombre + QStringLiteral("_tmp");
    // template0: nothing a server adds to template1 leaks in, and no session on template1
    // (another client's) can make the copy fail.
    for (const QString& s : {QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(temporal),
                             QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(temporal)})
        if (auto falla = Administra(admin, s)) return *falla;
    sql::DatosConexion datos = admin.datos();
    datos.base = temporal;
    sql::ResultadoGuion r;
    {
        auto c = std::make_shared<sql::Conexion>(datos);
        if (!c->Abre()) r = Falla(QStringLiteral("conectar a ") + temporal, c.get());
        else r = p.construye(*c);
    }  // closed before the rename: a database with a session open cannot be copied
    if (!r.ok) {
        admin.Ejecuta(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(temporal));
        return r;
    }
    // Nobody may connect to the template (a session on it would make every copy fail); it is
    // marked as a template so that a plain DROP DATABASE refuses it.
    for (const QString& s : {QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(temporal),
                             QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(temporal, nombre),
                             QStringLiteral("ALTER DATABASE %1 WITH IS_TEMPLATE true").arg(nombre)})
        if (auto falla = Administra(admin, s)) return *falla;
    return r;
}

}  // namespace

QString NombrePlantilla(sql::Motor motor, const Plantilla& plantilla)
{
    const QString clave = ClavePlantilla(motor, plantilla.guion);
    if (motor == sql::Motor::PostgreSQL) return QStringLiteral("pvx_plantilla_%1_%2").arg(plantilla.nombre, clave);
    return CarpetaPlantillasSQLite() + QStringLiteral("/%1-%2.db").arg(plantilla.nombre, clave);
}

CopiaPlantilla BaseDePrueba::CopiaDe(sql::Motor motor, const Plantilla& plantilla)
{
    const QString nombre = NombrePlantilla(motor, plantilla);
    CopiaPlantilla copia;
    std::unique_ptr<BaseDePrueba> base(new BaseDePrueba);

    if (motor == sql::Motor::SQLite) {
        if (!QFileInfo::exists(nombre)) {
            // The first process to need it builds it; the others wait here, and find it built.
            QDir().mkpath(CarpetaPlantillasSQLite());
            QLockFile cerrojo(nombre + QStringLiteral(".lock"));
            cerrojo.setStaleLockTime(0);  // a builder may take long; only a dead one's lock is stale
            // QLockFile::lock() sleeps ever longer between tries; a build takes a fraction of a second.
            while (!cerrojo.tryLock(0)) {
                if (cerrojo.error() != QLockFile::LockFailedError) {
                    copia.resultado = Falla(QStringLiteral("bloquear ") + nombre, nullptr, QStringLiteral("sin cerrojo"));
                    return copia;
                }
                QThread::msleep(20);
            }
            if (!QFileInfo::exists(nombre)) copia.resultado = ConstruyeArchivo(plantilla, nombre);
            if (!copia.resultado.ok) return copia;
        }
        base->datos_ = sql::DatosConexion::SQLite(base->carpeta_.filePath(QStringLiteral("prueba.db")));
        if (!QFile::copy(nombre, base->datos_.archivo)) {
            copia.resultado = Falla(QStringLiteral("copiar ") + nombre, nullptr, QStringLiteral("no se pudo copiar"));
            return copia;
        }
        copia.base = std::move(base);
        return copia;
    }

    auto admin = AdministracionCompartida();
    if (!admin) {
        copia.resultado = Falla(QStringLiteral("conectar a PROVEXA_PG"), nullptr, QStringLiteral("sin servidor"));
        return copia;
    }
    const QString propia = QStringLiteral("p_") + Aleatorio();
    const QString crea = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY %3").arg(propia, nombre, kEstrategiaCopia);
    // Other test processes create and drop databases all the time: a name is only ever tried
    // or asked about, never looked for in a list. A missing template is the one failure
    // expected (at its first use), and leaves the thread's run-time error as it was.
    const sql::ErrorEjecucion errorAntes = sql::Err();
    if (!admin->Ejecuta(crea)) {
        if (admin->Errors().isEmpty() || admin->Errors().constFirst().nativo != sql::nativo::kBaseDatosInexistente) {
            copia.resultado = Falla(crea, admin.get());
            return copia;
        }
        sql::Err() = errorAntes;
        // The first process to need it builds it; the others wait for the lock here, and find
        // it built. The lock ends with the session, so a builder that dies releases it.
        const QString bloquea = QStringLiteral("SELECT pg_advisory_lock(hashtextextended(?, 0))");
        if (!admin->Ejecuta(bloquea, {nombre})) {
            copia.resultado = Falla(bloquea, admin.get());
            return copia;
        }
        if (!ExisteBase(*admin, nombre)) copia.resultado = ConstruyeBase(*admin, plantilla, nombre);
        admin->Ejecuta(QStringLiteral("SELECT pg_advisory_unlock(hashtextextended(?, 0))"), {nombre});
        if (!copia.resultado.ok) return copia;
        if (auto falla = Administra(*admin, crea)) {
            copia.resultado = *falla;
            return copia;
        }
    }
    base->datos_ = admin->datos();
    base->datos_.base = propia;
    base->basePropia_ = propia;
    base->admin_ = std::move(admin);
    copia.base = std::move(base);
    return copia;
}

BaseDePrueba::BaseDePrueba(sql::Motor motor)
{
    if (motor == sql::Motor::SQLite) {
        datos_ = sql::DatosConexion::SQLite(carpeta_.filePath(QStringLiteral("prueba.db")));
        return;
    }
    datos_ = sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG"));
    esquema_ = QStringLiteral("p_") + Aleatorio();
    auto admin = ConexionAdministrativaPG();
    if (admin) admin->Ejecuta(QStringLiteral("CREATE SCHEMA ") + esquema_);
    datos_.opciones = QStringLiteral("options=-csearch_path=") + esquema_;
}

BaseDePrueba::~BaseDePrueba()
{
    if (!esquema_.isEmpty()) {
        if (auto admin = ConexionAdministrativaPG()) admin->Ejecuta(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(esquema_));
        return;
    }
    if (basePropia_.isEmpty()) return;
    // FORCE ends the sessions a test left open on it. The connection that created it is still
    // open (one connection less per test) unless the test ended it, as some end sessions.
    const QString borra = QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(basePropia_);
    if (admin_ && admin_->Ejecuta(borra)) return;
    if (auto admin = ConexionAdministrativaPG()) admin->Ejecuta(borra);
}

sql::ConexionRef BaseDePrueba::Abre() const
{
    auto c = std::make_shared<sql::Conexion>(datos_);
    if (!c->Abre()) {
        ADD_FAILURE() << "no se pudo abrir la base de prueba: "
                      << (c->Errors().isEmpty() ? std::string() : c->Errors().first().descripcion.toStdString());
        return nullptr;
    }
    return c;
}

bool PruebaConMotor::HayServidor()
{
    if (!EsPostgres() || HayPostgres()) return true;
    [] { GTEST_SKIP() << "PROVEXA_PG no indica un servidor PostgreSQL"; }();
    return false;
}

void PruebaConMotor::SetUp()
{
    if (!HayServidor()) return;
    base = std::make_unique<BaseDePrueba>(GetParam());
    con = base->Abre();
    ASSERT_TRUE(con);
}

sql::ResultadoGuion PruebaConMotor::CopiaDePlantilla(const Plantilla& plantilla)
{
    con.reset();
    base.reset();
    if (!HayServidor()) return {};
    CopiaPlantilla copia = BaseDePrueba::CopiaDe(GetParam(), plantilla);
    if (!copia.base) return copia.resultado;
    base = std::move(copia.base);
    con = base->Abre();
    if (!con) copia.resultado.ok = false;
    return copia.resultado;
}

void PruebaConMotor::TearDown()
{
    con.reset();
    base.reset();
}

void PruebaConMotor::Ejecuta(const QString& guion)
{
    if (IsSkipped()) return;
    const auto r = sql::EjecutaGuion(*con, guion);
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
}

}  // namespace provexa::pruebas
