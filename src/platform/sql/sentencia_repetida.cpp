#include "platform/sql/sentencia_repetida.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/sql/dialecto.h"
#include "platform/sql/sqlite/filas_memoria.h"
#include "platform/sql/sqlite/funciones_sqlite.h"

namespace provexa::sql {

ValorSQLite ComoSeVincula(const QVariant& valor)
{
    using C = ValorSQLite::Clase;
    ValorSQLite r;
    // The kinds written by the million straight from the variant, without copies.
    if (valor.isNull()) return r;
    switch (valor.typeId()) {
    case QMetaType::Int:
        r.clase = C::Entero;
        r.entero = *static_cast<const int*>(valor.constData());
        return r;
    case QMetaType::LongLong:
        r.clase = C::Entero;
        r.entero = *static_cast<const qlonglong*>(valor.constData());
        return r;
    case QMetaType::Double:
        r.clase = C::Real;
        r.real = *static_cast<const double*>(valor.constData());
        return r;
    case QMetaType::QString: {
        const QString& t = *static_cast<const QString*>(valor.constData());
        if (t.isNull()) return r;
        r.clase = C::Texto;
        r.texto = ClaveBD(QStringView(t));
        return r;
    }
    default: break;
    }
    if (EsValorNulo(valor)) return r;
    const QVariant v = ValorParaMotor(valor);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        r.clase = C::Entero;
        r.entero = v.toLongLong();
        return r;
    case QMetaType::Double:
    case QMetaType::Float:
        r.clase = C::Real;
        r.real = v.toDouble();
        return r;
    case QMetaType::QByteArray:
        r.clase = C::Binario;
        r.binario = v.toByteArray();
        return r;
    default:
        r.clase = C::Texto;
        r.propio = v.toString();
        r.texto = r.propio;
        return r;
    }
}

bool VinculaSQLite(sqlite3_stmt* st, int i, const QVariant& valor, QByteArray* guardado)
{
    using C = ValorSQLite::Clase;
    const ValorSQLite v = ComoSeVincula(valor);
    switch (v.clase) {
    case C::Nulo: return sqlite3_bind_null(st, i) == SQLITE_OK;
    case C::Entero: return sqlite3_bind_int64(st, i, v.entero) == SQLITE_OK;
    case C::Real: return sqlite3_bind_double(st, i, v.real) == SQLITE_OK;
    case C::Binario:
        return sqlite3_bind_blob(st, i, v.binario.constData(), int(v.binario.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    case C::Texto: break;
    }
    return VinculaTextoSQLite(st, i, v.texto, guardado);
}

bool CopiaAscii(QStringView texto, char* destino)
{
    for (qsizetype k = 0; k < texto.size(); ++k) {
        const char16_t c = texto[k].unicode();
        if (c >= 0x80) return false;
        destino[k] = char(c);
    }
    return true;
}

bool VinculaTextoSQLite(sqlite3_stmt* st, int i, QStringView texto, QByteArray* guardado)
{
    char propio[256];
    char* ascii = propio;
    if (guardado) {
        // Kept by the caller until the value is bound again: the engine need not copy it.
        guardado->resize(texto.size());
        ascii = guardado->data();
    }
    const bool esAscii = (guardado || texto.size() <= qsizetype(sizeof propio)) && CopiaAscii(texto, ascii);
    if (esAscii) {
        return sqlite3_bind_text(st, i, ascii, int(texto.size()), guardado ? SQLITE_STATIC : SQLITE_TRANSIENT) ==
               SQLITE_OK;
    }
    return sqlite3_bind_text16(st, i, texto.utf16(), int(texto.size()) * 2, SQLITE_TRANSIENT) == SQLITE_OK;
}

SentenciaRepetida::SentenciaRepetida(Conexion& con, QString sql) : con_(con), sql_(std::move(sql))
{
    if (con_.motor() != Motor::SQLite) return;
    db_ = ManejadorSQLite(con_.db());
    if (!db_) return;
    // The connection may keep the statement prepared from an earlier use of the same text.
    if ((st_ = con_.TomaPreparada(sql_, generacion_))) {
        textos_.resize(size_t(sqlite3_bind_parameter_count(st_)));
        return;
    }
    const QByteArray texto = AdaptaSQL(sql_, Motor::SQLite).toUtf8();
    if (sqlite3_prepare_v2(db_, texto.constData(), int(texto.size()), &st_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st_);
        st_ = nullptr;  // the ordinary path reports why
        return;
    }
    textos_.resize(size_t(sqlite3_bind_parameter_count(st_)));
}

SentenciaRepetida::~SentenciaRepetida()
{
    // Back to the connection, reset and unbound (before the texts bound in place go).
    if (st_ && db_ == ManejadorSQLite(con_.db())) con_.DevuelvePreparada(sql_, st_, generacion_);
    else sqlite3_finalize(st_);
}

int SentenciaRepetida::Posiciones() const { return st_ ? sqlite3_bind_parameter_count(st_) : 0; }

bool SentenciaRepetida::VinculaEntero(int i, qint64 valor) { return sqlite3_bind_int64(st_, i, valor) == SQLITE_OK; }

bool SentenciaRepetida::VinculaReal(int i, double valor) { return sqlite3_bind_double(st_, i, valor) == SQLITE_OK; }

bool SentenciaRepetida::VinculaTexto(int i, const QString& valor)
{
    if (valor.isNull()) return sqlite3_bind_null(st_, i) == SQLITE_OK;
    return VinculaTextoSQLite(st_, i, ClaveBD(QStringView(valor)), &textos_[size_t(i - 1)]);
}

bool SentenciaRepetida::VinculaFilas(int i, const OrigenFilas& filas)
{
    // The engine hands the pointer only to the table that asks for this kind.
    return sqlite3_bind_pointer(st_, i, const_cast<OrigenFilas*>(&filas), kTipoFilasMemoria, nullptr) == SQLITE_OK;
}

int SentenciaRepetida::EjecutaVinculados()
{
    // A statement that succeeds leaves no error of its own, as Conexion::Ejecuta: the errors of
    // the transaction stay in ErroresTransaccion(), and a failed one has condemned it already.
    con_.LimpiaErrores();
    if (!con_.AdmiteSentencias()) return -1;  // the handle would write outside the transaction
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
    }
    const int cambios = sqlite3_changes(db_);
    sqlite3_reset(st_);
    return rc == SQLITE_DONE ? cambios : -1;
}

int SentenciaRepetida::Ejecuta(const QVariantList& valores)
{
    if (!st_ || con_.TransaccionDeshecha() || valores.size() != sqlite3_bind_parameter_count(st_))
        return EjecutaPorConexion(valores);
    bool ok = true;
    for (int i = 0; ok && i < valores.size(); ++i) ok = VinculaSQLite(st_, i + 1, valores[i], &textos_[size_t(i)]);
    const int cambios = ok ? EjecutaVinculados() : -1;
    if (cambios >= 0) return cambios;
    // The same values through the ordinary path, which records the engine's error on the
    // connection as every failed statement does.
    return EjecutaPorConexion(valores);
}

}  // namespace provexa::sql
