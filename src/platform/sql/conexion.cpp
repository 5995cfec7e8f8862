#include "platform/sql/conexion.h"
#include "platform/sql/plan_sentencia.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSysInfo>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <sqlite3.h>
#include <unordered_map>

#include "platform/programa/archivos_propios.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/fecha_hora.h"
#include "platform/sql/lectura_rapida.h"
#include "platform/sql/postgres/lectura_postgres.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/sqlite/filas_memoria.h"
#include "platform/sql/sqlite/funciones_sqlite.h"

namespace provexa::sql {
namespace {

QAtomicInt contadorConexiones;
// The native number of a transaction that can only be rolled back (one of its parts failed).
constexpr long kTransaccionCondenada = 3930;
constexpr int kMaxPreparadas = 256;
// The run-time number of an operation on a connection the program closed (or never opened).
constexpr long kObjetoCerrado = 3704;

// SQLite keeps dates as text "yyyy-MM-dd HH:mm:ss"; they come back as QDateTime.
QVariant LeeValorSQLite(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString) return v;
    // A text of 23 characters is taken by its first 19 (milliseconds the column does not keep).
    const QString& s = *static_cast<const QString*>(v.constData());
    if ((s.size() != 19 && s.size() != 23) || !PareceFechaHora(QStringView(s).first(19))) return v;
    const QDateTime dt = FechaHoraDeTexto(QStringView(s).first(19));
    return dt.isValid() ? QVariant(dt) : v;
}

// A table made on SQLite by "CREATE [TEMP] TABLE [IF NOT EXISTS] <name> (...|AS ...)": one there
// already with IF NOT EXISTS is a statement that changes nothing, not run; one whose name no
// table has yet changes no statement prepared before it (none could name it), which are kept. A
// run that makes sure of its work tables before each use would otherwise parse them and prepare
// every statement again. Any other definition lets them go.
enum class TablaNueva { NoEs, YaEsta, Nueva };
TablaNueva ClaseTablaNueva(const QSqlDatabase& db, const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TABLE\\s+(IF\\s+NOT\\s+EXISTS\\s+)?"
                       "([A-Za-z_][A-Za-z0-9_]*)\\s*(\\(|AS\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(sql);
    sqlite3* h = m.hasMatch() ? ManejadorSQLite(db) : nullptr;
    if (!h) return TablaNueva::NoEs;
    const QByteArray nombre = m.captured(3).toUtf8();
    const auto existe = [&](const char* base) {
        return sqlite3_table_column_metadata(h, base, nombre.constData(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr) == SQLITE_OK;
    };
    // In the schema it goes to, with IF NOT EXISTS: nothing to do.
    if (!m.capturedView(2).isEmpty() && existe(m.capturedView(1).isEmpty() ? "main" : "temp")) return TablaNueva::YaEsta;
    // In any schema (a temporary one would hide the other from the statements that name it).
    return existe(nullptr) ? TablaNueva::NoEs : TablaNueva::Nueva;
}

std::shared_ptr<const ColumnasResultado> LeeColumnas(const QSqlQuery& q)
{
    const QSqlRecord reg = q.record();
    QStringList nombres;
    nombres.reserve(reg.count());
    for (int i = 0; i < reg.count(); ++i) nombres << reg.fieldName(i);
    return std::make_shared<const ColumnasResultado>(std::move(nombres));
}

}  // namespace

QVariant ValorParaMotor(const QVariant& v)
{
    if (v.isNull()) return v;
    switch (v.typeId()) {
    case QMetaType::QString: return ClaveBD(v.toString());
    case QMetaType::QDate: {
        const QDate f = v.toDate();
        return f.isValid() ? TextoFechaHora(f) : QVariant(QString());
    }
    case QMetaType::QDateTime: {
        const QDateTime f = v.toDateTime();
        return f.isValid() ? TextoFechaHora(f.date(), f.time()) : QVariant(QString());
    }
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: return v;
    }
}

bool EsValorNulo(const QVariant& v)
{
    if (v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    default: return false;
    }
}

QStringView ClaveBD(QStringView texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto[n - 1].isSpace()) --n;
    return texto.left(n);
}

QString ClaveBD(const QString& texto)
{
    const qsizetype n = ClaveBD(QStringView(texto)).size();
    return n == texto.size() ? texto : texto.left(n);
}

DatosConexion DatosConexion::SQLite(const QString& archivo)
{
    DatosConexion d;
    d.motor = Motor::SQLite;
    d.archivo = archivo;
    return d;
}

DatosConexion DatosConexion::Servidor(const QString& direccion, const QString& base, const QString& usuario,
                                      const QString& contrasena)
{
    DatosConexion d;
    d.motor = Motor::PostgreSQL;
    d.EstableceServidor(direccion);
    d.usuario = usuario;
    d.contrasena = contrasena;
    d.base = base;
    return d;
}

DatosConexion DatosConexion::Vecina(const QString& direccion, const QString& nombre) const
{
    DatosConexion d = *this;
    if (motor == Motor::SQLite) {
        d.archivo = QFileInfo(archivo).dir().filePath(nombre);
        d.propia = false;
    } else {
        d.EstableceServidor(direccion);
        d.base = nombre;
    }
    return d;
}

bool DatosConexion::FaltaArchivo() const { return motor == Motor::SQLite && !QFileInfo(archivo).isFile(); }

DatosConexion DatosConexion::PostgreSQL(const QString& cadena)
{
    DatosConexion d;
    d.motor = Motor::PostgreSQL;
    if (cadena.startsWith(QLatin1String("postgres"), Qt::CaseInsensitive) && cadena.contains(QLatin1String("://"))) {
        const QUrl url(cadena);
        d.servidor = url.host();
        d.puerto = url.port(5432);
        d.base = url.path().mid(1);
        d.usuario = url.userName();
        d.contrasena = url.password();
        return d;
    }
    for (const QString& par : cadena.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString clave = par.section(QLatin1Char('='), 0, 0).trimmed();
        const QString valor = par.section(QLatin1Char('='), 1).trimmed();
        if (clave == QLatin1String("host")) d.servidor = valor;
        else if (clave == QLatin1String("port")) d.puerto = valor.toInt();
        else if (clave == QLatin1String("dbname")) d.base = valor;
        else if (clave == QLatin1String("user")) d.usuario = valor;
        else if (clave == QLatin1String("password")) d.contrasena = valor;
    }
    return d;
}

void DatosConexion::EstableceServidor(const QString& direccion)
{
    const QString t = direccion.trimmed();
    servidor = t;
    const auto leePuerto = [this](const QString& texto) {
        bool ok = false;
        const int p = texto.toInt(&ok);
        if (!ok || p < 1 || p > 65535) return false;
        puerto = p;
        return true;
    };
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype cierre = t.indexOf(QLatin1Char(']'));
        if (cierre < 0) return;
        const QString resto = t.mid(cierre + 1);
        if (!resto.isEmpty() && !(resto.startsWith(QLatin1Char(':')) && leePuerto(resto.mid(1)))) return;
        servidor = t.mid(1, cierre - 1);
        return;
    }
    // More than one ":" is an IPv6 address without a port.
    const qsizetype dosPuntos = t.indexOf(QLatin1Char(':'));
    if (dosPuntos <= 0 || t.indexOf(QLatin1Char(':'), dosPuntos + 1) >= 0) return;
    if (leePuerto(t.mid(dosPuntos + 1))) servidor = t.left(dosPuntos);
}

struct Conexion::Cache {
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> preparadas;
    // Column layout of each cached statement's result, read once.
    std::unordered_map<const QSqlQuery*, std::shared_ptr<const ColumnasResultado>> columnas;
    // Reads on the engine's own client library.
    LecturaRapida rapida;
    // LecturaDirecta's statements not lent now, by text, and how many times the cache was let go of.
    std::unordered_map<QString, sqlite3_stmt*> directas;
    quint64 generacion = 0;
    // Guarda's values, and the SQLite schema version they were worked out at.
    std::unordered_map<QString, std::shared_ptr<const void>> deEsquema;
    qint64 versionEsquema = -1;
    // A change of the schema ran in the open transaction.
    bool definicionEnTransaccion = false;
    void Limpia()
    {
        deEsquema.clear();
        for (auto& [texto, st] : directas) sqlite3_finalize(st);
        directas.clear();
        ++generacion;
        rapida.Olvida();
        columnas.clear();
        preparadas.clear();
    }
};

Conexion::Conexion(DatosConexion datos)
    : datos_(std::move(datos)),
      nombre_(QStringLiteral("provexa-%1").arg(contadorConexiones.fetchAndAddRelaxed(1))),
      cache_(std::make_unique<Cache>())
{
}

Conexion::~Conexion()
{
    Cierra();
    if (QSqlDatabase::contains(nombre_)) QSqlDatabase::removeDatabase(nombre_);
}

QSqlDatabase Conexion::db() const { return QSqlDatabase::database(nombre_, false); }

bool Conexion::EstaAbierta() const
{
    return QSqlDatabase::contains(nombre_) && db().isOpen();
}

bool Conexion::Abre()
{
    recienReabierta_ = false;
    nivelPerdido_ = 0;
    deshecha_ = false;
    return AbreSesion();
}

bool Conexion::AbreSesion()
{
    errores_.clear();
    CierraSesion();
    QSqlDatabase d = QSqlDatabase::contains(nombre_)
                         ? QSqlDatabase::database(nombre_, false)
                         : QSqlDatabase::addDatabase(datos_.motor == Motor::SQLite ? QStringLiteral("QSQLITE")
                                                                                  : QStringLiteral("QPSQL"),
                                                     nombre_);
    if (datos_.motor == Motor::SQLite) {
        // A company file the program keeps is its OS user's alone whatever the umask: made so
        // when new, tightened when an earlier release left it readable. Its journals take the
        // file's permissions when the engine makes them.
        if (datos_.propia && !datos_.soloLectura && !datos_.archivo.startsWith(QLatin1Char(':'))) {
            CreaArchivoPropio(datos_.archivo);
            for (const char* sufijo : {"", "-wal", "-shm", "-journal"})
                QuitaPermisosAjenos(datos_.archivo + QLatin1String(sufijo));
        }
        d.setDatabaseName(datos_.archivo);
        QString opciones = QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000");
        if (datos_.soloLectura) opciones += QStringLiteral(";QSQLITE_OPEN_READONLY");
        d.setConnectOptions(opciones);
    } else {
        d.setHostName(datos_.servidor);
        d.setPort(datos_.puerto);
        d.setDatabaseName(datos_.base);
        d.setUserName(datos_.usuario);
        d.setPassword(datos_.contrasena);
        // The server lists connected workstations by this name.
        QString estacion = QSysInfo::machineHostName();
        estacion.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")));
        QString opciones = QStringLiteral("connect_timeout=5");
        if (!estacion.isEmpty()) opciones += QStringLiteral(";application_name=") + estacion.left(63);
        if (!datos_.opciones.isEmpty()) opciones += QLatin1Char(';') + datos_.opciones;
        if (datos_.soloLectura) opciones += QStringLiteral(";options=-cdefault_transaction_read_only=on");
        d.setConnectOptions(opciones);
    }
    // A NUMERIC comes as the server's text, read by ValorNumericoPostgres: a double keeps 15 of
    // the 18 digits an amount column holds. SQLite hands its own stored number either way.
    d.setNumericalPrecisionPolicy(datos_.motor == Motor::PostgreSQL ? QSql::HighPrecision : QSql::LowPrecisionDouble);
    if (!d.open()) return Falla(d.lastError(), true);
    if (datos_.motor == Motor::SQLite) {
        // Names compare alike on both engines only with a LOWER/UPPER that folds every letter.
        // Also the table through which long runs of rows are written from memory.
        if (!RegistraFuncionesSQLite(d) || !RegistraFilasMemoria(ManejadorSQLite(d))) {
            d.close();
            errores_.clear();
            RegistraError(nativo::kErrorGeneral,
                          QStringLiteral("No se pudieron registrar las funciones del programa en la base de datos."),
                          hresult::kFallaNoEspecificada);
            return false;
        }
        Directo(QStringLiteral("PRAGMA foreign_keys = ON"));
        if (datos_.propia && !datos_.soloLectura && datos_.archivo != QLatin1String(":memory:")) Directo(QStringLiteral("PRAGMA journal_mode = WAL"));
    } else {
        Directo(QStringLiteral("SET client_min_messages = ERROR"));
        // The program's statements are short: compiling one (the server's JIT, on by default
        // for any plan whose estimate passes its thresholds) costs far more than it saves.
        Directo(QStringLiteral("SET jit = off"));
    }
    errores_.clear();
    cerradaAdrede_ = false;
    return true;
}

void Conexion::Cierra()
{
    recienReabierta_ = false;
    cerradaAdrede_ = true;
    CierraSesion();
}

bool Conexion::VerificaAbierta()
{
    recienReabierta_ = false;
    if (EstaAbierta()) return true;
    errores_.clear();
    if (cerradaAdrede_)
        Err().Raise(kObjetoCerrado, QStringLiteral("No se permite realizar esta operación si el objeto está cerrado."));
    else
        RegistraError(nativo::kConexionPerdida, QStringLiteral("Se perdió la conexión con la base de datos."),
                      hresult::kFallaNoEspecificada);
    return false;
}

void Conexion::CierraSesion()
{
    cache_->Limpia();
    // deshecha_ stays: a transaction undone before its session was lost is still undone when
    // Reabre restores its levels.
    nivelTransaccion_ = 0;
    if (QSqlDatabase::contains(nombre_)) {
        QSqlDatabase d = db();
        if (d.isOpen()) d.close();
    }
}

bool Conexion::Reabre()
{
    if (recienReabierta_ && EstaAbierta()) return true;
    nivelPerdido_ = std::max(nivelPerdido_, nivelTransaccion_);
    if (!AbreSesion()) return false;
    if (nivelPerdido_ > 0 && deshecha_) {
        // Nothing of it was left on the engine: its levels come back undone, with no BEGIN, so
        // that what its guards run next keeps failing.
        nivelTransaccion_ = nivelPerdido_;
        nivelPerdido_ = 0;
        fallaEnTransaccion_ = true;
    } else if (nivelPerdido_ > 0) {
        if (!Directo(datos_.motor == Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))) {
            CierraSesion();
            return false;
        }
        nivelTransaccion_ = nivelPerdido_;
        nivelPerdido_ = 0;
        fallaEnTransaccion_ = true;
    }
    recienReabierta_ = true;
    return true;
}

void Conexion::RegistraError(long nativo, const QString& descripcion, long hresultado)
{
    recienReabierta_ = false;
    errores_.append({nativo, descripcion, {}});
    if (nivelTransaccion_ > 0) erroresTransaccion_.append(errores_.last());
    Err().Raise(hresultado, descripcion);
}

bool Conexion::Falla(const QSqlError& e, bool alAbrir)
{
    const ErrorTraducido t = TraduceError(datos_.motor, e, alAbrir);
    recienReabierta_ = false;
    if (nivelTransaccion_ > 0) {
        fallaEnTransaccion_ = true;
        erroresTransaccion_.append(t.error);
    }
    errores_.append(t.error);
    Err().Raise(t.hresult, t.error.descripcion);
    if (datos_.motor == Motor::PostgreSQL && t.error.nativo == nativo::kConexionPerdida) {
        // The server is gone: the statements prepared on it are gone too.
        cache_->Limpia();
    }
    return false;
}

bool Conexion::AdmiteSentencias()
{
    if (!TransaccionDeshecha()) return true;
    errores_.clear();
    RegistraError(kTransaccionCondenada,
                  QStringLiteral("La transacción ya se deshizo: una parte de ella no se completó. "
                                 "No se guardó nada de la operación."),
                  hresult::kFallaNoEspecificada);
    return false;
}

bool Conexion::Directo(const QString& sql)
{
    if (!VerificaAbierta() || !AdmiteSentencias()) return false;
    QSqlQuery q(db());
    if (q.exec(sql)) return true;
    return Falla(q.lastError());
}

sqlite3_stmt* Conexion::TomaPreparada(const QString& sql, quint64& generacion)
{
    generacion = cache_->generacion;
    const auto it = cache_->directas.find(sql);
    if (it == cache_->directas.end()) return nullptr;
    sqlite3_stmt* st = it->second;
    cache_->directas.erase(it);
    return st;
}

void Conexion::DevuelvePreparada(const QString& sql, sqlite3_stmt* st, quint64 generacion)
{
    if (!st) return;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (generacion != cache_->generacion || cache_->directas.count(sql) ||
        cache_->directas.size() >= size_t(kMaxPreparadas)) {
        sqlite3_finalize(st);
        return;
    }
    cache_->directas.emplace(sql, st);
}

QSqlQuery& Conexion::Preparada(const QString& sql, bool& ok)
{
    auto it = cache_->preparadas.find(sql);
    if (it != cache_->preparadas.end()) {
        ok = true;
        return *it->second;
    }
    if (cache_->preparadas.size() >= kMaxPreparadas) cache_->Limpia();
    auto q = std::make_unique<QSqlQuery>(db());
    q->setForwardOnly(true);
    ok = q->prepare(AdaptaSQL(sql, datos_.motor));
    QSqlQuery& ref = *q;
    if (ok) cache_->preparadas.emplace(sql, std::move(q));
    else {
        static thread_local QSqlQuery fallida;
        fallida = std::move(*q);
        return fallida;
    }
    return ref;
}

RecordsetRef Conexion::Ejecuta(const QString& sql, const QVariantList& valores)
{
    return Ejecuta(sql, valores, nullptr);
}

int Conexion::EjecutaCambio(const QString& sql, const QVariantList& valores)
{
    int afectadas = -1;
    return Ejecuta(sql, valores, &afectadas) ? afectadas : -1;
}

namespace {
ObservadorSentencias& ObservadorDeSentencias()
{
    static ObservadorSentencias observador;
    return observador;
}
}  // namespace

ObservadorSentencias InstalaObservadorSentencias(ObservadorSentencias observador)
{
    ObservadorSentencias anterior = std::move(ObservadorDeSentencias());
    ObservadorDeSentencias() = std::move(observador);
    return anterior;
}

void ObservaSentencia(const Conexion& con, const QString& sql, const QVariantList& valores)
{
    if (const ObservadorSentencias& o = ObservadorDeSentencias()) o(con, sql, valores);
}

RecordsetRef Conexion::Ejecuta(const QString& sql, const QVariantList& valores, int* afectadas)
{
    ObservaSentencia(*this, sql, valores);
    errores_.clear();
    if (!VerificaAbierta() || !AdmiteSentencias()) return nullptr;
    // A NUL character cannot reach PostgreSQL (its client cuts the statement there) and SQLite
    // gives back less than it stored: refused alike, as a failed statement.
    for (const QVariant& v : valores)
        if (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->contains(QChar(0))) {
            if (nivelTransaccion_ > 0) fallaEnTransaccion_ = true;
            RegistraError(nativo::kValorNoCabe,
                          QStringLiteral("Un texto contiene un carácter nulo (código 0), que no se puede guardar; no "
                                         "se guardó nada."),
                          hresult::kErroresEnComando);
            return nullptr;
        }
    const TablaNueva tabla =
        valores.isEmpty() && datos_.motor == Motor::SQLite ? ClaseTablaNueva(db(), sql) : TablaNueva::NoEs;
    if (tabla == TablaNueva::YaEsta) {
        if (afectadas) *afectadas = 0;
        return std::make_shared<Recordset>();
    }
    if (!afectadas) {
        FilasLeidas leidas;
        switch (cache_->rapida.Lee(db(), datos_.motor, sql, valores, leidas)) {
        case FinLectura::Leida:
            if (!leidas.columnas) return std::make_shared<Recordset>();  // it wrote and read nothing
            if (leidas.resultado) return std::make_shared<Recordset>(std::move(leidas.columnas), std::move(leidas.resultado));
            return std::make_shared<Recordset>(std::move(leidas.columnas), std::move(leidas.filas));
        case FinLectura::Fallida: Falla(leidas.error); return nullptr;
        case FinLectura::NoAplica: break;
        }
    }
    QSqlQuery directa(db());
    QSqlQuery* q = &directa;
    bool ok = true;
    if (valores.isEmpty()) {
        directa.setForwardOnly(true);
        ok = directa.exec(AdaptaSQL(sql, datos_.motor));
    } else if (datos_.motor == Motor::PostgreSQL && ColumnasSinNombrar(sql)) {
        // Its result takes a table's columns as they are when it runs: prepared afresh, never
        // kept on the server, where another session's new column would make it fail.
        directa.setForwardOnly(true);
        ok = directa.prepare(AdaptaSQL(sql, datos_.motor));
        for (int i = 0; ok && i < valores.size(); ++i) directa.bindValue(i, ValorParaMotor(valores[i]));
        ok = ok && directa.exec();
    } else {
        q = &Preparada(sql, ok);
        if (ok) {
            for (int i = 0; i < valores.size(); ++i) q->bindValue(i, ValorParaMotor(valores[i]));
            ok = q->exec();
        }
    }
    if (!ok) {
        const QSqlError e = q->lastError();
        if (q != &directa) {
            cache_->columnas.erase(q);
            cache_->preparadas.erase(sql);
        }
        Falla(e);
        return nullptr;
    }
    if (afectadas) *afectadas = q->numRowsAffected();
    // Statements prepared before a schema change may no longer fit the tables (PostgreSQL
    // refuses a cached plan whose result type changed): start afresh after one.
    if (q == &directa && tabla != TablaNueva::Nueva && EsDefinicion(sql)) {
        cache_->Limpia();
        if (nivelTransaccion_ > 0) cache_->definicionEnTransaccion = true;
    }
    if (!q->isSelect()) {
        q->finish();
        return std::make_shared<Recordset>();
    }
    std::shared_ptr<const ColumnasResultado> columnas;
    if (q != &directa) {
        auto& c = cache_->columnas[q];
        if (!c) c = LeeColumnas(*q);
        columnas = c;
    } else {
        columnas = LeeColumnas(*q);
    }
    const int n = int(columnas->nombres.size());
    std::vector<QVariantList> filas;
    const bool sqlite = datos_.motor == Motor::SQLite;
    std::vector<bool> numericas;
    while (q->next()) {
        if (!sqlite && numericas.empty()) numericas = ColumnasNumericasPostgres(q->record());
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i) {
            if (sqlite) fila.append(LeeValorSQLite(q->value(i)));
            else if (i < int(numericas.size()) && numericas[size_t(i)]) fila.append(ValorNumericoPostgres(q->value(i)));
            else fila.append(q->value(i));
        }
        filas.push_back(std::move(fila));
    }
    if (q->lastError().isValid()) {
        const QSqlError e = q->lastError();
        q->finish();
        Falla(e);
        return nullptr;
    }
    q->finish();
    return std::make_shared<Recordset>(std::move(columnas), std::move(filas));
}

bool Conexion::BeginTrans()
{
    if (nivelTransaccion_ > 0) {
        // No level opens in a transaction already undone: its guard is not open, runs nothing.
        if (!AdmiteSentencias()) return false;
        ++nivelTransaccion_;
        return true;
    }
    nivelPerdido_ = 0;
    deshecha_ = false;
    errores_.clear();
    erroresTransaccion_.clear();
    cache_->definicionEnTransaccion = false;
    if (!Directo(datos_.motor == Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
        return false;
    nivelTransaccion_ = 1;
    fallaEnTransaccion_ = false;
    return true;
}

namespace {

// The schema's version of an SQLite file, which every change of its schema moves; -1 when it
// could not be read.
qint64 VersionEsquemaSQLite(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA schema_version")) || !q.next()) return -1;
    return q.value(0).toLongLong();
}

}  // namespace

std::shared_ptr<const void> Conexion::Guardado(const QString& nombre)
{
    if (cache_->deEsquema.empty() || !EstaAbierta()) return nullptr;
    if (datos_.motor == Motor::SQLite) {
        const qint64 v = VersionEsquemaSQLite(db());
        if (v < 0 || v != cache_->versionEsquema) {
            cache_->deEsquema.clear();
            return nullptr;
        }
    }
    const auto it = cache_->deEsquema.find(nombre);
    return it == cache_->deEsquema.end() ? nullptr : it->second;
}

void Conexion::Guarda(const QString& nombre, std::shared_ptr<const void> valor)
{
    if (!EstaAbierta() || (nivelTransaccion_ > 0 && cache_->definicionEnTransaccion)) return;
    if (datos_.motor == Motor::SQLite) {
        const qint64 v = VersionEsquemaSQLite(db());
        if (v < 0) return;
        if (v != cache_->versionEsquema) cache_->deEsquema.clear();
        cache_->versionEsquema = v;
    }
    cache_->deEsquema[nombre] = std::move(valor);
}

bool Conexion::CommitTrans()
{
    if (nivelTransaccion_ == 0) {
        nivelPerdido_ = 0;
        deshecha_ = false;
        return false;
    }
    if (deshecha_) {
        // Undone by an inner level: nothing is left to commit. An inner level stays open for
        // the RollbackTrans its guard runs next; the outermost ends here.
        if (nivelTransaccion_ == 1) RollbackTrans();
        errores_.clear();
        RegistraError(kTransaccionCondenada,
                      QStringLiteral("La transacción no se confirmó: una parte de ella no se completó y se deshizo todo."),
                      hresult::kFallaNoEspecificada);
        return false;
    }
    if (nivelTransaccion_ > 1) {
        --nivelTransaccion_;
        return true;
    }
    if (fallaEnTransaccion_) {
        RollbackTrans();
        errores_.clear();
        RegistraError(kTransaccionCondenada,
                      QStringLiteral("La transacción no se confirmó: una de sus sentencias falló y se deshizo todo."),
                      hresult::kFallaNoEspecificada);
        return false;
    }
    errores_.clear();
    const bool ok = Directo(QStringLiteral("COMMIT"));
    if (!ok && datos_.motor == Motor::SQLite) {
        // A failed COMMIT leaves SQLite's transaction open: undo it so nothing half-saved stays.
        const auto errores = errores_;
        QSqlQuery(db()).exec(QStringLiteral("ROLLBACK"));
        errores_ = errores;
    }
    nivelTransaccion_ = 0;
    return ok;
}

bool Conexion::RollbackTrans()
{
    if (nivelTransaccion_ == 0) {
        nivelPerdido_ = 0;
        deshecha_ = false;
        return false;
    }
    const bool yaDeshecha = deshecha_;
    if (nivelTransaccion_ > 1) {
        // An inner level: the whole transaction goes now, and the outer levels stay open, undone,
        // so that what the outer code runs next fails instead of saving itself on its own.
        --nivelTransaccion_;
        deshecha_ = true;
    } else {
        nivelTransaccion_ = 0;
        deshecha_ = false;
    }
    fallaEnTransaccion_ = deshecha_;
    if (yaDeshecha) return true;
    const auto errores = errores_;
    const bool ok = QSqlQuery(db()).exec(QStringLiteral("ROLLBACK"));
    errores_ = errores;
    return ok;
}

bool Conexion::Atomico(const std::function<bool()>& cuerpo)
{
    // A body that answers true although one of its statements failed has failed all the same:
    // its part is undone and the statement's own error is what the caller gets.
    if (nivelTransaccion_ == 0) {
        if (!BeginTrans()) return false;
        if (cuerpo() && !fallaEnTransaccion_) return CommitTrans();
        RollbackTrans();
        return false;
    }
    if (indivisibles_ > 0) {
        // No savepoint to fall back to: what fails here fails the whole transaction.
        if (cuerpo() && !fallaEnTransaccion_) return true;
        fallaEnTransaccion_ = true;
        return false;
    }
    const QString punto = QStringLiteral("provexa_%1").arg(++puntos_);
    const bool fallaPrevia = fallaEnTransaccion_;
    if (!Directo(QStringLiteral("SAVEPOINT ") + punto)) return false;
    if (cuerpo() && fallaEnTransaccion_ == fallaPrevia && Directo(QStringLiteral("RELEASE SAVEPOINT ") + punto))
        return true;
    const auto errores = errores_;
    const ErrorEjecucion err = Err();
    if (!TransaccionDeshecha()) {
        // An inner guard of the body that rolled back took the savepoint with the transaction.
        QSqlQuery(db()).exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + punto);
        QSqlQuery(db()).exec(QStringLiteral("RELEASE SAVEPOINT ") + punto);
    }
    // What failed inside the savepoint is undone: the transaction may still commit.
    fallaEnTransaccion_ = fallaPrevia;
    errores_ = errores;
    Err() = err;
    return false;
}

bool Conexion::DifiereRelaciones(bool restaurar)
{
    if (datos_.motor == Motor::SQLite) {
        // Switching SQLite's deferral off again would silently forget the violations counted so
        // far; it ends by itself with the transaction, whose COMMIT then refuses dangling rows.
        if (restaurar) return true;
        return Directo(QStringLiteral("PRAGMA defer_foreign_keys = ON"));
    }
    if (nivelTransaccion_ == 0) return true;  // outside a transaction there is nothing to defer
    return Directo(restaurar ? QStringLiteral("SET CONSTRAINTS ALL IMMEDIATE")
                             : QStringLiteral("SET CONSTRAINTS ALL DEFERRED"));
}

QVariant Conexion::UltimoId()
{
    const auto rs = Ejecuta(datos_.motor == Motor::SQLite ? QStringLiteral("SELECT last_insert_rowid()")
                                                          : QStringLiteral("SELECT lastval()"));
    return rs && !rs->EOF_() ? rs->Campo(0) : QVariant();
}

}  // namespace provexa::sql
