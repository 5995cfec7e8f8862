#include "platform/sql/sentencia_repetida.h"

#include <sqlite3.h>

#include <optional>

#include "platform/sql/dialecto.h"
#include "platform/sql/funciones_sqlite.h"

namespace provexa::sql {
namespace {

// The kinds written by the million (whole numbers, doubles, ASCII texts) bound straight from
// the variant, without the copies of the general path; the same values reach the engine. No
// result: the general path binds it.
std::optional<bool> VinculaEnSitio(sqlite3_stmt* st, int i, const QVariant& valor)
{
    if (valor.isNull()) return sqlite3_bind_null(st, i) == SQLITE_OK;
    switch (valor.typeId()) {
    case QMetaType::Int: return sqlite3_bind_int64(st, i, *static_cast<const int*>(valor.constData())) == SQLITE_OK;
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, *static_cast<const qlonglong*>(valor.constData())) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, *static_cast<const double*>(valor.constData())) == SQLITE_OK;
    case QMetaType::QString: {
        const QString& t = *static_cast<const QString*>(valor.constData());
        if (t.isNull()) return sqlite3_bind_null(st, i) == SQLITE_OK;
        qsizetype n = t.size();
        while (n > 0 && t[n - 1].isSpace()) --n;  // as ClaveBD trims it
        // In the database's own encoding: the engine need not convert it.
        char ascii[256];
        if (n > qsizetype(sizeof ascii)) return std::nullopt;
        for (qsizetype k = 0; k < n; ++k) {
            const char16_t c = t[k].unicode();
            if (c >= 0x80) return std::nullopt;
            ascii[k] = char(c);
        }
        return sqlite3_bind_text(st, i, ascii, int(n), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: return std::nullopt;
    }
}

}  // namespace

bool VinculaSQLite(sqlite3_stmt* st, int i, const QVariant& valor)
{
    if (const std::optional<bool> hecho = VinculaEnSitio(st, i, valor)) return *hecho;
    if (EsValorNulo(valor)) return sqlite3_bind_null(st, i) == SQLITE_OK;
    const QVariant v = ValorParaMotor(valor);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: return sqlite3_bind_int64(st, i, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float: return sqlite3_bind_double(st, i, v.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QString t = v.toString();
        return sqlite3_bind_text16(st, i, t.utf16(), int(t.size()) * 2, SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

SentenciaRepetida::SentenciaRepetida(Conexion& con, QString sql) : con_(con), sql_(std::move(sql))
{
    if (con_.motor() != Motor::SQLite) return;
    db_ = ManejadorSQLite(con_.db());
    if (!db_) return;
    const QByteArray texto = AdaptaSQL(sql_, Motor::SQLite).toUtf8();
    if (sqlite3_prepare_v2(db_, texto.constData(), int(texto.size()), &st_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st_);
        st_ = nullptr;  // the ordinary path reports why
    }
}

SentenciaRepetida::~SentenciaRepetida() { sqlite3_finalize(st_); }

int SentenciaRepetida::Ejecuta(const QVariantList& valores)
{
    if (!st_ || valores.size() != sqlite3_bind_parameter_count(st_)) return con_.EjecutaCambio(sql_, valores);
    con_.LimpiaErrores();
    bool ok = true;
    for (int i = 0; ok && i < valores.size(); ++i) ok = VinculaSQLite(st_, i + 1, valores[i]);
    int rc = SQLITE_DONE;
    if (ok)
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
        }
    const int cambios = sqlite3_changes(db_);
    sqlite3_reset(st_);
    if (ok && rc == SQLITE_DONE) return cambios;
    // The same values through the ordinary path, which records the engine's error on the
    // connection as every failed statement does.
    return con_.EjecutaCambio(sql_, valores);
}

}  // namespace provexa::sql
