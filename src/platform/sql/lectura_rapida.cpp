#include "platform/sql/lectura_rapida.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/sql/dialecto.h"
#include "platform/sql/fecha_hora.h"
#include "platform/sql/funciones_sqlite.h"
#include "platform/sql/sentencia_repetida.h"

namespace provexa::sql {
namespace {

// ---- SQLite ---------------------------------------------------------------------------------

QSqlError ErrorSQLite(sqlite3* db)
{
    // As Qt's driver words it: the engine's extended code is the native code the error table reads.
    return QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(db)),
                     QSqlError::StatementError, QString::number(sqlite3_extended_errcode(db)));
}

bool EsAscii(const unsigned char* t, int n)
{
    for (int i = 0; i < n; ++i)
        if (t[i] >= 0x80) return false;
    return true;
}

// ---- PostgreSQL -----------------------------------------------------------------------------

// Type numbers of the server's catalogue that the rows of the program carry.
enum : Oid {
    kOidBool = 16, kOidBytea = 17, kOidInt8 = 20, kOidInt2 = 21, kOidRegproc = 24, kOidInt4 = 23, kOidXid = 28,
    kOidCid = 29, kOidFloat4 = 700, kOidFloat8 = 701, kOidDate = 1082, kOidTime = 1083, kOidTimestamp = 1114,
    kOidTimestampTz = 1184, kOidTimeTz = 1266, kOidNumeric = 1700, kOidVoid = 2278
};

// The kind Qt's driver gives a column of each type (any other is text).
QMetaType TipoPostgres(Oid tipo)
{
    switch (tipo) {
    case kOidBool: return QMetaType::fromType<bool>();
    case kOidInt8: return QMetaType::fromType<qlonglong>();
    case kOidInt2:
    case kOidInt4:
    case kOidRegproc:
    case kOidXid:
    case kOidCid:
    case kOidVoid: return QMetaType::fromType<int>();
    case kOidFloat4:
    case kOidFloat8:
    case kOidNumeric: return QMetaType::fromType<double>();
    case kOidDate: return QMetaType::fromType<QDate>();
    case kOidTime:
    case kOidTimeTz: return QMetaType::fromType<QTime>();
    case kOidTimestamp:
    case kOidTimestampTz: return QMetaType::fromType<QDateTime>();
    case kOidBytea: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

QVariant NumeroPostgres(const char* v, int n)
{
    bool ok = false;
    const double d = QByteArray::fromRawData(v, n).toDouble(&ok);
    if (ok) return QVariant(d);
    if (qstricmp(v, "NaN") == 0) return QVariant(std::numeric_limits<double>::quiet_NaN());
    if (qstricmp(v, "Infinity") == 0) return QVariant(std::numeric_limits<double>::infinity());
    if (qstricmp(v, "-Infinity") == 0) return QVariant(-std::numeric_limits<double>::infinity());
    return {};
}

QVariant ValorFilaPostgres(const PGresult* res, int fila, int i, Oid tipo, const QMetaType& meta)
{
    if (PQgetisnull(res, fila, i)) return QVariant(meta, nullptr);
    const char* v = PQgetvalue(res, fila, i);
    const int n = PQgetlength(res, fila, i);
    switch (tipo) {
    case kOidBool: return QVariant(v[0] == 't');
    case kOidInt8:
        // Qt's driver gives the numbers that are not negative unsigned.
        if (v[0] == '-') return QVariant(QByteArray::fromRawData(v, n).toLongLong());
        return QVariant(QByteArray::fromRawData(v, n).toULongLong());
    case kOidInt2:
    case kOidInt4:
    case kOidRegproc:
    case kOidXid:
    case kOidCid:
    case kOidVoid: return QVariant(std::atoi(v));
    case kOidFloat4:
    case kOidFloat8:
    case kOidNumeric: return NumeroPostgres(v, n);
    case kOidDate: {
        const QDate f = FechaDeTexto(QByteArrayView(v, n));
        if (f.isValid()) return QVariant(f);
        return QVariant(QDate::fromString(QString::fromLatin1(v, n), Qt::ISODate));
    }
    case kOidTime:
    case kOidTimeTz: return QVariant(QTime::fromString(QString::fromLatin1(v, n), Qt::ISODate));
    case kOidTimestamp:
    case kOidTimestampTz: {
        // A TIMESTAMP(0) is the stored wall-clock text; anything else (fractions of a second,
        // a zone, infinity, years before Christ) as Qt's driver reads it.
        if (n == 19) {
            const QDateTime dt = FechaHoraDeTexto(QByteArrayView(v, n));
            if (dt.isValid()) return QVariant(dt);
        }
        QString texto = QString::fromLatin1(v, n);
        if (texto.size() < 10) return QVariant(QDateTime());
        const QChar signo = texto.at(texto.size() - 3);
        if (signo == QLatin1Char('-') || signo == QLatin1Char('+')) texto += QLatin1String(":00");
        return QVariant(QDateTime::fromString(texto, Qt::ISODate).toLocalTime());
    }
    case kOidBytea: {
        size_t largo = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &largo);
        QByteArray r(reinterpret_cast<const char*>(b), qsizetype(largo));
        PQfreemem(b);
        return QVariant(r);
    }
    default: return QVariant(QString::fromUtf8(v, n));
    }
}

// Only a single statement that reads: a text that starts with SELECT or WITH and holds no ";"
// (several statements go through the simple protocol, which Qt's driver uses for them).
bool EsLecturaPostgres(const QString& sql)
{
    if (sql.contains(QLatin1Char(';'))) return false;
    const QStringView t = QStringView(sql).trimmed();
    return t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

// The "?" outside quotes as $1, $2 ... (as Qt's driver numbers them); `cuenta` is how many.
QByteArray MarcasNumeradas(const QString& sql, int& cuenta)
{
    QString r;
    r.reserve(sql.size() + 16);
    QChar cierre;
    cuenta = 0;
    for (const QChar c : sql) {
        if (!cierre.isNull()) {
            if (c == cierre) cierre = QChar();
            r += c;
        } else if (c == QLatin1Char('?')) {
            r += QLatin1Char('$') + QString::number(++cuenta);
        } else {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) cierre = c;
            r += c;
        }
    }
    return r.toUtf8();
}

}  // namespace

// One value as Qt's SQLite driver gives it, with the stored dates as local date and time as
// the connection returns them ("yyyy-MM-dd HH:mm:ss", or 23 characters taken by their first 19).
QVariant ValorLeidoSQLite(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default: break;
    }
    const unsigned char* t = sqlite3_column_text(st, i);
    const int n = sqlite3_column_bytes(st, i);
    if (n == 19 || n == 23) {
        const QByteArrayView fecha(reinterpret_cast<const char*>(t), 19);
        if (PareceFechaHora(fecha)) {
            const QDateTime dt = FechaHoraDeTexto(fecha);
            if (dt.isValid()) return QVariant(dt);
        }
    }
    if (t && EsAscii(t, n)) return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(t), n));
    // Other texts as the engine decodes them (bytes that are no UTF-8 included), as Qt's driver.
    const auto* u = static_cast<const QChar*>(sqlite3_column_text16(st, i));
    return QVariant(QString(u, sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar))));
}

LecturaRapida::~LecturaRapida() { Olvida(); }

void LecturaRapida::Olvida()
{
    for (auto& [texto, s] : sqlite_) sqlite3_finalize(s.st);
    sqlite_.clear();
}

FinLectura LecturaRapida::Lee(const QSqlDatabase& db, Motor motor, const QString& sql, const QVariantList& valores,
                              FilasLeidas& r)
{
    return motor == Motor::SQLite ? LeeSQLite(db, sql, valores, r) : LeePostgres(db, sql, valores, r);
}

FinLectura LecturaRapida::LeeSQLite(const QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                                    FilasLeidas& r)
{
    sqlite3* h = ManejadorSQLite(db);
    if (!h) return FinLectura::NoAplica;
    auto it = sqlite_.find(sql);
    if (it == sqlite_.end()) {
        if (sqlite_.size() >= kMaxSentencias) Olvida();
        SentenciaSQLite s;
        const QByteArray texto = AdaptaSQL(sql, Motor::SQLite).toUtf8();
        const char* resto = nullptr;
        if (sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &s.st, &resto) != SQLITE_OK || !s.st ||
            sqlite3_column_count(s.st) == 0 || !sqlite3_stmt_readonly(s.st) ||
            (resto && QByteArrayView(resto).trimmed().size() > 0)) {
            // Not a read of one statement, or it does not prepare: Qt's driver runs it and
            // reports what is wrong.
            sqlite3_finalize(s.st);
            s.st = nullptr;
        }
        it = sqlite_.emplace(sql, std::move(s)).first;
    }
    SentenciaSQLite& s = it->second;
    if (!s.st || valores.size() != sqlite3_bind_parameter_count(s.st)) return FinLectura::NoAplica;
    sqlite3_stmt* st = s.st;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    for (int i = 0; i < valores.size(); ++i) {
        if (!VinculaSQLite(st, i + 1, valores[i])) {
            r.error = ErrorSQLite(h);
            return FinLectura::Fallida;
        }
    }
    // The names as Qt's driver gives them (without double quotes), kept while the statement
    // returns the same columns (the engine prepares it again when the schema changes).
    const auto columnas = [&] {
        const int n = sqlite3_column_count(st);
        bool iguales = s.columnas && int(s.nombres.size()) == n;
        for (int i = 0; iguales && i < n; ++i) iguales = s.nombres[size_t(i)] == sqlite3_column_name(st, i);
        if (iguales) return;
        s.nombres.clear();
        QStringList nombres;
        for (int i = 0; i < n; ++i) {
            s.nombres.emplace_back(sqlite3_column_name(st, i));
            nombres << QString::fromUtf8(s.nombres.back()).remove(QLatin1Char('"'));
        }
        s.columnas = std::make_shared<const ColumnasResultado>(std::move(nombres));
    };
    int rc;
    bool primera = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (primera) {
            columnas();
            primera = false;
        }
        const int n = int(s.nombres.size());
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i) fila.append(ValorLeidoSQLite(st, i));
        r.filas.push_back(std::move(fila));
    }
    if (rc != SQLITE_DONE) {
        r.error = ErrorSQLite(h);
        r.filas.clear();
        sqlite3_reset(st);
        return FinLectura::Fallida;
    }
    if (primera) columnas();
    r.columnas = s.columnas;
    sqlite3_reset(st);  // lets go of what it read
    return FinLectura::Leida;
}

FinLectura LecturaRapida::LeePostgres(const QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                                      FilasLeidas& r)
{
    if (!EsLecturaPostgres(sql) || !db.isOpen() || !db.driver()) return FinLectura::NoAplica;
    const QVariant h = db.driver()->handle();
    // Qt's driver names the client library's connection by its struct's name.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return FinLectura::NoAplica;
    PGconn* con = *static_cast<PGconn* const*>(h.constData());
    // Another query of Qt's driver still running on the connection keeps it.
    if (!con || PQstatus(con) != CONNECTION_OK || PQtransactionStatus(con) == PQTRANS_ACTIVE || PQisBusy(con))
        return FinLectura::NoAplica;

    // The values as text, bound as Qt's driver binds them; a number with a fraction, or any
    // kind this path does not write alike, goes through the driver.
    std::vector<QByteArray> textos(size_t(valores.size()));
    std::vector<const char*> punteros(size_t(valores.size()), nullptr);
    std::vector<int> largos(size_t(valores.size()), 0), formatos(size_t(valores.size()), 0);
    std::vector<Oid> tipos(size_t(valores.size()), 0);
    for (int i = 0; i < valores.size(); ++i) {
        const size_t k = size_t(i);
        if (EsValorNulo(valores[i])) continue;
        const QVariant v = ValorParaMotor(valores[i]);
        switch (v.typeId()) {
        case QMetaType::QString: textos[k] = v.toString().toUtf8(); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong: textos[k] = v.toString().toLatin1(); break;
        case QMetaType::QByteArray:
            textos[k] = v.toByteArray();
            formatos[k] = 1;
            tipos[k] = kOidBytea;
            break;
        default: return FinLectura::NoAplica;
        }
        punteros[k] = textos[k].constData();
        largos[k] = int(textos[k].size());
    }
    int marcas = 0;
    const QByteArray texto = MarcasNumeradas(AdaptaSQL(sql, Motor::PostgreSQL), marcas);
    if (marcas != valores.size()) return FinLectura::NoAplica;

    PGresult* res = PQexecParams(con, texto.constData(), int(valores.size()), tipos.data(), punteros.data(),
                                 largos.data(), formatos.data(), 0);
    const ExecStatusType estado = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (estado == PGRES_COMMAND_OK) {
        // A WITH that writes and gives back no rows: it has run, and must not run again through
        // the driver. It answers as a write does, with no columns.
        PQclear(res);
        r.columnas.reset();
        return FinLectura::Leida;
    }
    if (estado != PGRES_TUPLES_OK) {
        const char* codigo = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        const QString mensaje = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(con));
        PQclear(res);
        r.error = QSqlError(QStringLiteral("QPSQL: Unable to create query"), mensaje, QSqlError::StatementError,
                            codigo ? QString::fromLatin1(codigo) : QString());
        return FinLectura::Fallida;
    }
    const int columnas = PQnfields(res), filas = PQntuples(res);
    QStringList nombres;
    std::vector<Oid> oids(static_cast<size_t>(columnas));
    std::vector<QMetaType> metas(static_cast<size_t>(columnas));
    for (int i = 0; i < columnas; ++i) {
        nombres << QString::fromUtf8(PQfname(res, i));
        oids[size_t(i)] = PQftype(res, i);
        metas[size_t(i)] = TipoPostgres(oids[size_t(i)]);
    }
    r.columnas = std::make_shared<const ColumnasResultado>(std::move(nombres));
    r.filas.reserve(size_t(filas));
    for (int f = 0; f < filas; ++f) {
        QVariantList fila;
        fila.reserve(columnas);
        for (int i = 0; i < columnas; ++i) fila.append(ValorFilaPostgres(res, f, i, oids[size_t(i)], metas[size_t(i)]));
        r.filas.push_back(std::move(fila));
    }
    PQclear(res);
    return FinLectura::Leida;
}

}  // namespace provexa::sql
