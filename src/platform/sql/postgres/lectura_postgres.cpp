#include "platform/sql/postgres/lectura_postgres.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "platform/sql/conexion.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/fecha_hora.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/texto_repetido.h"
#include "platform/sql/textos_postgres.h"

namespace provexa::sql {
namespace {

// Type numbers of the server's catalogue that the rows of the program carry.
enum : Oid {
    kOidBool = 16, kOidBytea = 17, kOidInt8 = 20, kOidInt2 = 21, kOidRegproc = 24, kOidInt4 = 23, kOidXid = 28,
    kOidCid = 29, kOidFloat4 = 700, kOidFloat8 = 701, kOidDate = 1082, kOidTime = 1083, kOidTimestamp = 1114,
    kOidTimestampTz = 1184, kOidTimeTz = 1266, kOidNumeric = kOidNumericPostgres, kOidVoid = 2278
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

// The significant digits of a plain decimal text up to its fourth decimal (what an amount keeps
// of it); -1 for any other shape (an exponent, NaN), which a double reads as well as anything.
int CifrasHastaDiezmilesimos(QByteArrayView t)
{
    qsizetype i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    int cifras = 0, ultimaNoCero = 0;
    bool inicio = false, punto = false, alguna = false;
    int decimales = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '.' && !punto) {
            punto = true;
            continue;
        }
        if (c < '0' || c > '9') return -1;
        alguna = true;
        if (punto && ++decimales > 4) continue;
        if (!inicio && c == '0') continue;
        inicio = true;
        ++cifras;
        if (c != '0') ultimaNoCero = cifras;
    }
    return alguna ? ultimaNoCero : -1;
}

}  // namespace

QVariant NumeroDeTextoPostgres(QByteArrayView texto)
{
    if (CifrasHastaDiezmilesimos(texto) > 15) return QVariant(QString::fromLatin1(texto));
    const QByteArray v(texto.data(), texto.size());
    return NumeroPostgres(v.constData(), int(v.size()));
}

std::vector<bool> ColumnasNumericasPostgres(const QSqlRecord& registro)
{
    std::vector<bool> r(size_t(registro.count()), false);
    // The driver describes a NUMERIC as a double and then hands its text.
    for (int i = 0; i < registro.count(); ++i) r[size_t(i)] = registro.field(i).metaType().id() == QMetaType::Double;
    return r;
}

QVariant ValorNumericoPostgres(const QVariant& valor)
{
    if (valor.typeId() != QMetaType::QString) return valor;
    return NumeroDeTextoPostgres(static_cast<const QString*>(valor.constData())->toLatin1());
}

namespace {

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

PGconn* SesionPostgresLibre(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant h = db.driver()->handle();
    // Qt's driver names the client library's connection by its struct's name.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    PGconn* con = *static_cast<PGconn* const*>(h.constData());
    if (!con || PQstatus(con) != CONNECTION_OK) return nullptr;
    // Qt's driver takes a statement's result and leaves the server's "ready" message after it
    // unread: until the client library reads it the session looks busy. Reading what has
    // arrived (never waiting for more) tells a statement that has ended from one still running.
    if (PQisBusy(con) && (!PQconsumeInput(con) || PQisBusy(con))) return nullptr;
    // Another query of Qt's driver with rows still to read keeps the connection.
    if (PQtransactionStatus(con) == PQTRANS_ACTIVE) return nullptr;
    return con;
}

bool EsLecturaPostgres(const QString& sql)
{
    if (sql.contains(QLatin1Char(';'))) return false;
    const QStringView t = QStringView(sql).trimmed();
    return t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) ||
           t.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive);
}

bool PreparaPostgres(const QString& sql, const QVariantList& valores, SentenciaPostgres& s)
{
    // The values as text, bound as Qt's driver binds them; a number with a fraction, or any
    // kind this path does not write alike, goes through the driver.
    const size_t n = size_t(valores.size());
    s.textos.assign(n, QByteArray());
    s.punteros.assign(n, nullptr);
    s.largos.assign(n, 0);
    s.formatos.assign(n, 0);
    s.tipos.assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
        const QVariant& valor = valores[qsizetype(k)];
        if (EsValorNulo(valor)) continue;
        const QVariant v = ValorParaMotor(valor);
        switch (v.typeId()) {
        case QMetaType::QString: s.textos[k] = v.toString().toUtf8(); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong: s.textos[k] = v.toString().toLatin1(); break;
        case QMetaType::QByteArray:
            s.textos[k] = v.toByteArray();
            s.formatos[k] = 1;
            s.tipos[k] = kOidBytea;
            break;
        default: return false;
        }
        s.punteros[k] = s.textos[k].constData();
        s.largos[k] = int(s.textos[k].size());
    }
    int marcas = 0;
    s.texto = MarcasNumeradas(AdaptaSQL(sql, Motor::PostgreSQL), marcas);
    return marcas == valores.size();
}

ColumnasPostgres::ColumnasPostgres(const PGresult* res)
{
    const int n = PQnfields(res);
    oids.resize(size_t(n));
    metas.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        nombres << QString::fromUtf8(PQfname(res, i));
        oids[size_t(i)] = PQftype(res, i);
        metas[size_t(i)] = TipoPostgres(oids[size_t(i)]);
    }
}

QVariant ValorPostgres(const PGresult* res, int fila, int i, const ColumnasPostgres& c, const QVariant* anterior)
{
    if (PQgetisnull(res, fila, i)) return QVariant(c.metas[size_t(i)], nullptr);
    return ValorDeTextoPostgres(PQgetvalue(res, fila, i), PQgetlength(res, fila, i), i, c, anterior);
}

QVariant ValorDeTextoPostgres(const char* v, int n, int i, const ColumnasPostgres& c, const QVariant* anterior)
{
    switch (c.oids[size_t(i)]) {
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
    case kOidVoid: {
        // Read without the C library's locale-aware parsing, as atoi would read it (the value
        // taken to an int as atoi takes it); what is not a plain number is left to atoi.
        long long entero = 0;
        const auto [fin, ec] = std::from_chars(v, v + n, entero);
        if (ec == std::errc() && fin == v + n) return QVariant(int(entero));
        return QVariant(std::atoi(v));
    }
    case kOidFloat4:
    case kOidFloat8: return NumeroPostgres(v, n);
    case kOidNumeric:
        // The client library's text ends in a zero byte: read in place, with no copy of it.
        if (CifrasHastaDiezmilesimos(QByteArrayView(v, n)) > 15) return QVariant(QString::fromLatin1(v, n));
        return NumeroPostgres(v, n);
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
    default:
        if (const QVariant* mismo = MismoTextoAscii(anterior, v, n)) return *mismo;
        return QVariant(QString::fromUtf8(v, n));
    }
}

bool DiezmilesimosDeTextoPostgres(QByteArrayView t, qint64& valor)
{
    // The server writes a NUMERIC as [-]digits[.digits], never with an exponent; NaN and any
    // other shape are left to the caller.
    qsizetype k = 0;
    const bool negativo = k < t.size() && t[k] == '-';
    if (negativo) ++k;
    qint64 d = 0;
    int enteros = 0, decimales = -1;
    for (; k < t.size(); ++k) {
        const char c = t[k];
        if (c == '.' && decimales < 0) {
            decimales = 0;
            continue;
        }
        if (c < '0' || c > '9') return false;
        if (decimales >= 0 && ++decimales > 4) return false;
        if (decimales < 0) ++enteros;
        // Negative amounts are summed as negatives, so the most negative count still fits.
        if (__builtin_mul_overflow(d, qint64(10), &d) || __builtin_add_overflow(d, negativo ? -(c - '0') : c - '0', &d))
            return false;
    }
    if (enteros == 0 || decimales == 0) return false;
    for (int n = std::max(decimales, 0); n < 4; ++n)
        if (__builtin_mul_overflow(d, qint64(10), &d)) return false;
    valor = d;
    return true;
}

FinFilasPostgres LeeFilasPostgres(PGconn* con, const SentenciaPostgres& s, const PorFilaPostgres& porFila)
{
    FinFilasPostgres fin;
    if (!PQsendQueryParams(con, s.texto.constData(), s.Cuantos(), s.tipos.data(), s.punteros.data(), s.largos.data(),
                           s.formatos.data(), 0)) {
        fin.error = ErrorPostgres(nullptr, con);
        return fin;
    }
    PQsetSingleRowMode(con);
    while (PGresult* res = PQgetResult(con)) {
        const ExecStatusType estado = PQresultStatus(res);
        if (fin.error) {
            // Only taken, so that the session is free again.
        } else if (estado == PGRES_SINGLE_TUPLE || estado == PGRES_TUPLES_OK) {
            if (!fin.columnas) fin.columnas.emplace(res);
            // One row a result; a whole result should the library not have taken the mode.
            for (int f = 0, n = PQntuples(res); f < n; ++f) porFila(res, f, *fin.columnas);
        } else if (estado != PGRES_COMMAND_OK) {
            fin.error = ErrorPostgres(res, con);
        }
        PQclear(res);
    }
    return fin;
}

QSqlError ErrorPostgres(const PGresult* res, PGconn* con)
{
    const char* codigo = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    const QString mensaje = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(con));
    return QSqlError(QStringLiteral("QPSQL: Unable to create query"), mensaje, QSqlError::StatementError,
                     codigo ? QString::fromLatin1(codigo) : QString());
}

}  // namespace provexa::sql
