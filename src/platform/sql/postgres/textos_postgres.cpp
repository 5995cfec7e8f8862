/*
 * Reads PostgreSQL answers as the server's own text, building a variant only when Valor is asked
 * for one. One reader looks at a single row of a result it is given; the other runs its statement
 * in its constructor and keeps the whole result until it is destroyed. Both sort columns by the
 * same function and convert through ValorPostgres. The constructor must have ended in Fin::Leida
 * before a field is read.
 */
#include "platform/sql/textos_postgres.h"

#include <QMetaType>
#include <algorithm>
#include <charconv>

#include "platform/sql/plan_sentencia.h"
#include "platform/sql/postgres/lectura_postgres.h"

namespace provexa::sql {
namespace {

// Goes by the kind Qt's driver gives, not by the type number, so a boolean or a date without time
// falls into Otra.
ClasePostgres ClaseColumnaPostgres(const ColumnasPostgres& c, int i)
{
    switch (c.metas[size_t(i)].id()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return ClasePostgres::Entero;
    case QMetaType::Double: return ClasePostgres::Numero;
    case QMetaType::QDateTime: return ClasePostgres::FechaHora;
    case QMetaType::QString: return ClasePostgres::Texto;
    default: return ClasePostgres::Otra;
    }
}

}  // namespace

const QStringList& FilaPostgres::Columnas() const { return columnas_.nombres; }

ClasePostgres FilaPostgres::ClaseDe(int i) const { return ClaseColumnaPostgres(columnas_, i); }

bool FilaPostgres::Nulo(int i) const { return PQgetisnull(res_, fila_, i); }

// Points into the result, so it lives no longer than that. A Null also reads as an empty text: ask
// Nulo to tell them apart.
QByteArrayView FilaPostgres::Texto(int i) const
{
    return QByteArrayView(PQgetvalue(res_, fila_, i), PQgetlength(res_, fila_, i));
}

QVariant FilaPostgres::Valor(int i, const QVariant* anterior) const
{
    return ValorPostgres(res_, fila_, i, columnas_, anterior);
}

bool FilaPostgres::Entero(int i, qint64& valor) const
{
    if (Nulo(i) || ClaseDe(i) != ClasePostgres::Entero) return false;
    const QByteArrayView t = Texto(i);
    const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), valor);
    // The whole text must be digits taken: a number beyond 64 bits gives false. Use valor only
    // after true.
    return ec == std::errc() && fin == t.data() + t.size();
}

bool FilaPostgres::Diezmilesimos(int i, qint64& valor) const
{
    // Tests the type number because a floating-point column can share the class Numero without
    // being NUMERIC. A text of 12.5 gives 125000.
    if (Nulo(i) || columnas_.oids[size_t(i)] != kOidNumericPostgres) return false;
    return DiezmilesimosDeTextoPostgres(Texto(i), valor);
}

struct TextosPostgres::Datos {
    PGresult* res = nullptr;
    std::optional<ColumnasPostgres> columnas;
    ~Datos() { PQclear(res); }
};

TextosPostgres::TextosPostgres(Conexion& con, const QString& sql, const QVariantList& valores) : d_(new Datos)
{
    if (con.motor() != Motor::PostgreSQL || !EsLecturaPostgres(sql)) return;
    PGconn* pg = SesionPostgresLibre(con.db());
    SentenciaPostgres s;
    // Every refusal comes before the connection's errors are touched or anything is sent, and
    // leaves fin_ at its initial value, so the caller can still run the statement another way.
    if (!pg || !PreparaPostgres(sql, valores, s)) return;
    ObservaSentencia(con, sql, valores);
    con.LimpiaErrores();
    if (!con.AdmiteSentencias()) {
        fin_ = Fin::Fallida;
        return;
    }
    // The final 0 asks for text-form results, which every reader here relies on.
    d_->res = PQexecParams(pg, s.texto.constData(), s.Cuantos(), s.tipos.data(), s.punteros.data(), s.largos.data(),
                           s.formatos.data(), 0);
    if (!d_->res || PQresultStatus(d_->res) != PGRES_TUPLES_OK) {
        con.RegistraFallo(ErrorPostgres(d_->res, pg));
        // Freed only after the error was built from it, then set to null so that Filas gives 0 and
        // Datos does not free it twice.
        PQclear(d_->res);
        d_->res = nullptr;
        fin_ = Fin::Fallida;
        return;
    }
    d_->columnas.emplace(d_->res);
    fin_ = Fin::Leida;
}

TextosPostgres::~TextosPostgres() = default;

int TextosPostgres::Filas() const { return d_->res ? PQntuples(d_->res) : 0; }

QStringList TextosPostgres::Columnas() const { return d_->columnas ? d_->columnas->nombres : QStringList(); }

TextosPostgres::Clase TextosPostgres::ClaseDe(int i) const { return ClaseColumnaPostgres(*d_->columnas, i); }

bool TextosPostgres::Nulo(int fila, int i) const { return PQgetisnull(d_->res, fila, i); }

QByteArrayView TextosPostgres::Texto(int fila, int i) const
{
    return QByteArrayView(PQgetvalue(d_->res, fila, i), PQgetlength(d_->res, fila, i));
}

QVariant TextosPostgres::Valor(int fila, int i) const { return ValorPostgres(d_->res, fila, i, *d_->columnas); }

}  // namespace provexa::sql
