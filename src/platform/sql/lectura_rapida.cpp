#include "platform/sql/lectura_rapida.h"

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
#include "platform/sql/postgres/lectura_postgres.h"
#include "platform/sql/postgres/resultado_postgres.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/sqlite/funciones_sqlite.h"
#include "platform/sql/texto_repetido.h"

namespace provexa::sql {
namespace {

// ---- SQLite ---------------------------------------------------------------------------------

bool EsAscii(const unsigned char* t, int n)
{
    for (int i = 0; i < n; ++i)
        if (t[i] >= 0x80) return false;
    return true;
}

}  // namespace

QSqlError ErrorLecturaSQLite(sqlite3* db)
{
    // As Qt's driver words it: the engine's extended code is the native code the error table reads.
    return QSqlError(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(db)),
                     QSqlError::StatementError, QString::number(sqlite3_extended_errcode(db)));
}

// One value as Qt's SQLite driver gives it, with the stored dates as local date and time as
// the connection returns them ("yyyy-MM-dd HH:mm:ss", or 23 characters taken by their first 19).
QVariant ValorLeidoSQLite(sqlite3_stmt* st, int i, const QVariant* anterior)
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
    if (const QVariant* mismo = t ? MismoTextoAscii(anterior, reinterpret_cast<const char*>(t), n) : nullptr)
        return *mismo;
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
    OlvidaPostgres();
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
            r.error = ErrorLecturaSQLite(h);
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
        const QVariantList* previa = r.filas.empty() ? nullptr : &r.filas.back();
        QVariantList fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i) fila.append(ValorLeidoSQLite(st, i, previa ? &(*previa)[i] : nullptr));
        r.filas.push_back(std::move(fila));
    }
    if (rc != SQLITE_DONE) {
        r.error = ErrorLecturaSQLite(h);
        r.filas.clear();
        sqlite3_reset(st);
        return FinLectura::Fallida;
    }
    if (primera) columnas();
    r.columnas = s.columnas;
    sqlite3_reset(st);  // lets go of what it read
    return FinLectura::Leida;
}

namespace {

// The server refuses to run a statement prepared before its result's columns changed (a table
// altered by another session, a temporary table made again with other columns). A read that
// raises the same code for another reason, run again, only fails again with its own error.
bool PlanCambiado(const PGresult* res)
{
    const char* codigo = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    return codigo && qstrcmp(codigo, "0A000") == 0;
}

}  // namespace

bool ColumnasSinNombrar(QStringView sql)
{
    const auto palabraAntes = [&](qsizetype fin) {
        qsizetype i = fin;
        while (i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == QLatin1Char('_'))) --i;
        return sql.mid(i, fin - i);
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A text or a quoted name: a "*" in it is no column list.
            for (++i; i < sql.size(); ++i)
                if (sql[i] == c) {
                    if (i + 1 < sql.size() && sql[i + 1] == c) ++i;
                    else break;
                }
            continue;
        }
        if (c != QLatin1Char('*')) continue;
        qsizetype j = i;
        while (j > 0 && sql[j - 1].isSpace()) --j;
        if (j == 0) continue;
        const QChar antes = sql[j - 1];
        // "t.*" or ", *": a product never follows a comma.
        if (antes == QLatin1Char('.') || antes == QLatin1Char(',')) return true;
        const QStringView palabra = palabraAntes(j);
        for (const char* clave : {"SELECT", "DISTINCT", "ALL", "RETURNING"})
            if (palabra.compare(QLatin1String(clave), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

void LecturaRapida::OlvidaPostgres()
{
    for (auto& [clave, n] : postgres_)
        if (!n.nombre.isEmpty()) pendientes_.push_back(std::move(n.nombre));
    postgres_.clear();
    nombradas_ = 0;
    if (pendientes_.empty()) return;
    if (!QSqlDatabase::contains(nombreBD_)) {
        pendientes_.clear();
        return;
    }
    const QSqlDatabase db = QSqlDatabase::database(nombreBD_, false);
    if (!db.isOpen()) {
        pendientes_.clear();  // they went with the session
        return;
    }
    // A session still there but busy (or lost, not closed yet) keeps them until the next read
    // tells which it was.
    if (PGconn* con = SesionPostgresLibre(db); con && con == sesion_ && PQbackendPID(con) == proceso_)
        SueltaPendientes(con);
}

void LecturaRapida::SueltaPendientes(PGconn* con)
{
    // Not in a transaction a statement has aborted: nothing but its rollback runs there.
    if (pendientes_.empty() || PQtransactionStatus(con) == PQTRANS_INERROR) return;
    QByteArray texto;
    for (const QByteArray& nombre : pendientes_) texto += "DEALLOCATE " + nombre + ';';
    pendientes_.clear();
    PQclear(PQexec(con, texto.constData()));
}

PGresult* LecturaRapida::EjecutaPostgres(PGconn* con, const SentenciaPostgres& s, bool nombrable)
{
    if (!nombrable)
        return PQexecParams(con, s.texto.constData(), s.Cuantos(), s.tipos.data(), s.punteros.data(), s.largos.data(),
                            s.formatos.data(), 0);
    QByteArray clave = s.texto;
    clave.append('\0');
    clave.append(reinterpret_cast<const char*>(s.tipos.data()), qsizetype(s.tipos.size() * sizeof(Oid)));
    auto it = postgres_.find(clave);
    if (it == postgres_.end() || (it->second.nombre.isEmpty() && nombradas_ >= kMaxSentencias)) {
        if (it == postgres_.end() && postgres_.size() >= kMaxVistas)
            std::erase_if(postgres_, [](const auto& e) { return e.second.nombre.isEmpty(); });
        if (nombradas_ >= kMaxSentencias) {
            // As many as a session keeps: let them all go, and start again from what repeats.
            OlvidaPostgres();
            SueltaPendientes(con);
        }
        postgres_.try_emplace(std::move(clave));
        return PQexecParams(con, s.texto.constData(), s.Cuantos(), s.tipos.data(), s.punteros.data(), s.largos.data(),
                            s.formatos.data(), 0);
    }
    SentenciaNombrada& n = it->second;
    for (int intento = 0;; ++intento) {
        if (n.nombre.isEmpty()) {
            const QByteArray nombre = "provexa_lectura_" + QByteArray::number(++numero_);
            PGresult* p = PQprepare(con, nombre.constData(), s.texto.constData(), s.Cuantos(), s.tipos.data());
            // A text that does not prepare fails as it would have failed run afresh (in an aborted
            // transaction, with the same error).
            if (!p || PQresultStatus(p) != PGRES_COMMAND_OK) return p;
            PQclear(p);
            n.nombre = nombre;
            ++nombradas_;
        }
        PGresult* res = PQexecPrepared(con, n.nombre.constData(), s.Cuantos(), s.punteros.data(), s.largos.data(),
                                       s.formatos.data(), 0);
        if (!PlanCambiado(res)) return res;
        pendientes_.push_back(std::move(n.nombre));
        n.nombre.clear();
        --nombradas_;
        // Inside a transaction the failure has aborted it, and stands as any failed statement
        // does; with none in progress only this read was lost, and it runs once more, prepared
        // on the tables as they are now.
        if (intento > 0 || PQtransactionStatus(con) != PQTRANS_IDLE) return res;
        PQclear(res);
        SueltaPendientes(con);
    }
}

FinLectura LecturaRapida::LeePostgres(const QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                                      FilasLeidas& r)
{
    if (!EsLecturaPostgres(sql)) return FinLectura::NoAplica;
    PGconn* con = SesionPostgresLibre(db);
    SentenciaPostgres s;
    if (!con || !PreparaPostgres(sql, valores, s)) return FinLectura::NoAplica;
    if (con != sesion_ || PQbackendPID(con) != proceso_) {
        // Another session: what was prepared on the one before went with it.
        postgres_.clear();
        nombradas_ = 0;
        pendientes_.clear();
        sesion_ = con;
        proceso_ = PQbackendPID(con);
        nombreBD_ = db.connectionName();
    }
    SueltaPendientes(con);

    // The whole result at once: its rows are all kept anyway, and the client library builds a
    // result of one row many times slower than it reads a row of a whole one.
    PGresult* res = EjecutaPostgres(con, s, !ColumnasSinNombrar(sql));
    const ExecStatusType estado = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (estado == PGRES_COMMAND_OK) {
        // A WITH that writes and gives back no rows: it has run, and must not run again through
        // the driver. It answers as a write does, with no columns.
        PQclear(res);
        r.columnas.reset();
        return FinLectura::Leida;
    }
    if (estado != PGRES_TUPLES_OK) {
        r.error = ErrorPostgres(res, con);
        PQclear(res);
        return FinLectura::Fallida;
    }
    // Kept as the server wrote it: each value is converted when it is read (ResultadoPostgres).
    try {
        r.resultado = std::make_shared<const ResultadoPostgres>(res);
    } catch (...) {
        PQclear(res);
        throw;
    }
    r.columnas = std::make_shared<const ColumnasResultado>(r.resultado->Columnas());
    return FinLectura::Leida;
}

}  // namespace provexa::sql
