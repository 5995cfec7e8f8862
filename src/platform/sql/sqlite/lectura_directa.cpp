#include "platform/sql/lectura_directa.h"

#include <sqlite3.h>

#include <QSqlError>

#include "platform/sql/dialecto.h"
#include "platform/sql/lectura_rapida.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/sqlite/funciones_sqlite.h"

namespace provexa::sql {

LecturaDirecta::LecturaDirecta(Conexion& con, const QString& sql) : con_(con)
{
    // The connection's errors are those of the last statement that failed, as Conexion::Ejecuta
    // keeps them: one that fails here must not report an older one first.
    con_.LimpiaErrores();
    if (con_.motor() != Motor::SQLite || !(db_ = ManejadorSQLite(con_.db()))) return;
    // The connection may keep the statement prepared from an earlier read of the same text.
    if ((st_ = con_.TomaPreparada(sql, generacion_))) {
        texto_ = sql;
        return;
    }
    const QByteArray texto = AdaptaSQL(sql, Motor::SQLite).toUtf8();
    if (sqlite3_prepare_v2(db_, texto.constData(), int(texto.size()), &st_, nullptr) != SQLITE_OK) {
        Error();
        sqlite3_finalize(st_);
        st_ = nullptr;
        return;
    }
    texto_ = sql;
}

LecturaDirecta::~LecturaDirecta()
{
    // Back to the connection, reset: it holds no rows (nor the database's read) while kept.
    if (st_ && db_ == ManejadorSQLite(con_.db())) con_.DevuelvePreparada(texto_, st_, generacion_);
    else sqlite3_finalize(st_);
}

bool LecturaDirecta::Error()
{
    fallo_ = true;
    con_.RegistraFallo(ErrorLecturaSQLite(db_));
    return false;
}

QStringList LecturaDirecta::Columnas() const
{
    QStringList r;
    for (int i = 0; st_ && i < sqlite3_column_count(st_); ++i) r << QString::fromUtf8(sqlite3_column_name(st_, i));
    return r;
}

bool LecturaDirecta::Ejecuta(const QVariantList& valores)
{
    if (!st_) return false;
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    fallo_ = false;
    con_.LimpiaErrores();
    if (valores.size() != sqlite3_bind_parameter_count(st_)) {
        fallo_ = true;
        con_.RegistraError(SQLITE_RANGE, QStringLiteral("La consulta no recibió tantos valores como pide."), 0);
        return false;
    }
    for (int i = 0; i < valores.size(); ++i)
        if (!VinculaSQLite(st_, i + 1, valores[i])) return Error();
    return true;
}

bool LecturaDirecta::Siguiente()
{
    if (!st_ || fallo_) return false;
    // A run that starts while the transaction is undone would read outside it.
    if (!sqlite3_stmt_busy(st_) && !con_.AdmiteSentencias()) {
        fallo_ = true;
        return false;
    }
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_DONE) {
        sqlite3_reset(st_);  // the statement lets go of what it read
        return false;
    }
    if (rc != SQLITE_ROW) return Error();
    return true;
}

void LecturaDirecta::Termina()
{
    if (st_) sqlite3_reset(st_);
}

LecturaDirecta::Clase LecturaDirecta::ClaseDe(int i) const
{
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER: return Clase::Entero;
    case SQLITE_FLOAT: return Clase::Real;
    case SQLITE_NULL: return Clase::Nulo;
    case SQLITE_BLOB: return Clase::Binario;
    default: return Clase::Texto;
    }
}

qint64 LecturaDirecta::Entero(int i) const { return sqlite3_column_int64(st_, i); }

double LecturaDirecta::Real(int i) const { return sqlite3_column_double(st_, i); }

QByteArrayView LecturaDirecta::Bytes(int i) const
{
    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
    return QByteArrayView(t, sqlite3_column_bytes(st_, i));
}

void LecturaDirecta::Valores(ValorDirecto* destino, int n) const
{
    for (int i = 0; i < n; ++i) {
        // The value as the row holds it: read on this thread, while the row stands.
        sqlite3_value* v = sqlite3_column_value(st_, i);
        ValorDirecto& r = destino[i];
        r = {};
        switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            r.clase = Clase::Entero;
            r.entero = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            r.clase = Clase::Real;
            r.real = sqlite3_value_double(v);
            break;
        case SQLITE_NULL: r.clase = Clase::Nulo; break;
        case SQLITE_BLOB:
            r.clase = Clase::Binario;
            r.bytes = QByteArrayView(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
            break;
        default:
            r.clase = Clase::Texto;
            r.bytes = QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
            break;
        }
    }
}

QString LecturaDirecta::Texto(int i) const
{
    const auto* t = static_cast<const QChar*>(sqlite3_column_text16(st_, i));
    return QString(t, sqlite3_column_bytes16(st_, i) / qsizetype(sizeof(QChar)));
}

QVariant LecturaDirecta::Valor(int i) const
{
    switch (ClaseDe(i)) {
    case Clase::Entero: return qlonglong(Entero(i));
    case Clase::Real: return Real(i);
    case Clase::Nulo: return {};
    case Clase::Binario:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, i)), sqlite3_column_bytes(st_, i));
    case Clase::Texto: break;
    }
    return Texto(i);
}

QVariant LecturaDirecta::ValorLeido(int i) const { return ValorLeidoSQLite(st_, i); }

namespace {
// A whole number and a double are the same number (as the engine compares them).
bool MismoNumero(qint64 entero, double real)
{
    return real >= -9223372036854775808.0 && real < 9223372036854775808.0 && qint64(real) == entero &&
           double(entero) == real;
}
}  // namespace

bool LecturaDirecta::Igual(int i, const QVariant& valor) const
{
    using C = ValorSQLite::Clase;
    const ValorSQLite v = ComoSeVincula(valor);
    switch (v.clase) {
    case C::Nulo: return ClaseDe(i) == Clase::Nulo;
    case C::Entero: return IgualEntero(i, v.entero);
    case C::Real: return IgualReal(i, v.real);
    case C::Texto: return IgualVista(i, v.texto);
    case C::Binario: break;
    }
    return false;  // blobs are never compared: they are written again
}

bool LecturaDirecta::IgualEntero(int i, qint64 valor) const
{
    const Clase guardado = ClaseDe(i);
    if (guardado == Clase::Entero) return Entero(i) == valor;
    return guardado == Clase::Real && MismoNumero(valor, Real(i));
}

bool LecturaDirecta::IgualReal(int i, double valor) const
{
    const Clase guardado = ClaseDe(i);
    if (guardado == Clase::Real) return Real(i) == valor;
    return guardado == Clase::Entero && MismoNumero(Entero(i), valor);
}

bool LecturaDirecta::IgualTexto(int i, const QString& valor) const
{
    if (valor.isNull()) return ClaseDe(i) == Clase::Nulo;
    return IgualVista(i, ClaveBD(QStringView(valor)));
}

bool LecturaDirecta::IgualVista(int i, QStringView t) const
{
    // Texts compare by the bytes the engine keeps: decoded characters may hide bytes that
    // are no UTF-8. A text with a lone surrogate is stored as the engine converts it: unsure.
    if (ClaseDe(i) != Clase::Texto) return false;
    const QByteArrayView b = Bytes(i);
    bool ascii = true;
    for (qsizetype k = 0; k < t.size(); ++k) {
        if (t[k].unicode() >= 0x80) ascii = false;
        if (t[k].isHighSurrogate() && k + 1 < t.size() && t[k + 1].isLowSurrogate()) ++k;
        else if (t[k].isSurrogate()) return false;
    }
    if (ascii) {
        if (b.size() != t.size()) return false;
        for (qsizetype k = 0; k < t.size(); ++k)
            if (uchar(b[k]) != t[k].unicode()) return false;
        return true;
    }
    return b == QByteArrayView(t.toUtf8());
}

bool LecturaDirecta::Siguiente(QVariantList& fila)
{
    if (!Siguiente()) return false;
    const int n = sqlite3_column_count(st_);
    fila.resize(n);
    for (int i = 0; i < n; ++i) fila[i] = Valor(i);
    return true;
}

}  // namespace provexa::sql
