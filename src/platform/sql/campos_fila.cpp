#include "platform/sql/campos_fila.h"

#include <libpq-fe.h>

#include <QTime>
#include <cstring>

#include "platform/sql/fecha_hora.h"
#include "platform/sql/postgres/lectura_postgres.h"
#include "platform/sql/postgres/resultado_postgres.h"

namespace provexa::sql {
namespace {

// The type numbers of the server's catalogue whose texts this reader converts itself.
enum : Oid { kOidCampoInt8 = 20, kOidCampoInt2 = 21, kOidCampoInt4 = 23, kOidCampoDate = 1082, kOidCampoTimestamp = 1114 };

// The digits of `t` from `desde`, `n` of them, as a number; -1 when one is no digit.
int CifrasCampo(const char* t, int desde, int n)
{
    int r = 0;
    for (int k = desde; k < desde + n; ++k) {
        if (t[k] < '0' || t[k] > '9') return -1;
        r = r * 10 + (t[k] - '0');
    }
    return r;
}

}  // namespace

CamposFila::CamposFila(const Recordset& rs) : rs_(rs), resultado_(rs.resultado_)
{
    if (!resultado_) return;
    const ColumnasPostgres& c = resultado_->Tipos();
    tipos_.reserve(c.oids.size());
    for (size_t i = 0; i < c.oids.size(); ++i) {
        const Oid oid = c.oids[i];
        Tipo t = Tipo::Otro;
        if (oid == kOidCampoInt2 || oid == kOidCampoInt4 || oid == kOidCampoInt8) t = Tipo::Entero;
        else if (oid == kOidNumericPostgres) t = Tipo::Decimal;
        else if (oid == kOidCampoDate) t = Tipo::Dia;
        else if (oid == kOidCampoTimestamp) t = Tipo::DiaYHora;
        // Every type Qt's driver gives as a string comes as the text the server wrote.
        else if (c.metas[i].id() == QMetaType::QString) t = Tipo::Texto;
        tipos_.push_back(t);
    }
    previos_.resize(tipos_.size());
}

CamposFila::~CamposFila() = default;

inline CamposFila::Leido CamposFila::Crudo(int i, const char*& v) const
{
    const int fila = rs_.pos_;
    // Outside the set Campo gives an invalid value: a Null to every reader.
    if (fila < 0 || fila >= rs_.cuantas_ || i < 0 || size_t(i) >= tipos_.size()) return Leido::Nulo;
    // The recordset holds rows of another read than the one this reader took its types from.
    if (rs_.resultado_.get() != resultado_.get()) return Leido::Otro;
    const pg_result* r = resultado_->Crudo();
    v = PQgetvalue(r, fila, i);
    // A text holds no zero byte: only an empty one may be a Null.
    if (v[0] == '\0' && PQgetisnull(r, fila, i)) return Leido::Nulo;
    return Leido::Valor;
}

const QVariant* CamposFila::EnLugar(int i, Leido& leido) const
{
    const int fila = rs_.pos_;
    leido = Leido::Nulo;
    if (fila < 0 || fila >= rs_.cuantas_ || i < 0 || i >= rs_.columnas_->nombres.size()) return nullptr;
    leido = Leido::Otro;
    if (rs_.resultado_) return nullptr;
    const QVariant& v = rs_.filas_[size_t(fila)][i];
    if (v.isNull()) {
        leido = Leido::Nulo;
        return nullptr;
    }
    leido = Leido::Valor;
    return &v;
}

CamposFila::Leido CamposFila::Texto(int i, const QString*& texto)
{
    if (!resultado_) {
        Leido leido;
        const QVariant* v = EnLugar(i, leido);
        if (!v) return leido;
        if (v->typeId() != QMetaType::QString) return Leido::Otro;
        texto = static_cast<const QString*>(v->constData());
        return Leido::Valor;
    }
    const char* v = nullptr;
    const Leido leido = Crudo(i, v);
    if (leido != Leido::Valor) return leido;
    if (tipos_[size_t(i)] != Tipo::Texto) return Leido::Otro;
    const int n = v[0] == '\0' ? 0 : PQgetlength(resultado_->Crudo(), rs_.pos_, i);
    TextoPrevio& p = previos_[size_t(i)];
    // The string of the column's text in the row read before, when this one is the same text
    // (the account, the supplier, a description down a report), as ValorDeTextoPostgres decodes it.
    if (!(p.bytes && p.largo == n && (p.bytes == v || std::memcmp(p.bytes, v, size_t(n)) == 0))) {
        p.texto = QString::fromUtf8(v, n);
        p.largo = n;
    }
    p.bytes = v;
    texto = &p.texto;
    return Leido::Valor;
}

CamposFila::Leido CamposFila::Entero(int i, qint64& valor) const
{
    if (!resultado_) {
        Leido leido;
        const QVariant* v = EnLugar(i, leido);
        if (!v) return leido;
        if (v->typeId() != QMetaType::LongLong && v->typeId() != QMetaType::Int) return Leido::Otro;
        valor = v->toLongLong();
        return Leido::Valor;
    }
    const char* v = nullptr;
    const Leido leido = Crudo(i, v);
    if (leido != Leido::Valor) return leido;
    if (tipos_[size_t(i)] != Tipo::Entero) return Leido::Otro;
    // The server writes a whole number as [-]digits; the text ends in a zero byte.
    const bool negativo = v[0] == '-';
    const char* c = negativo ? v + 1 : v;
    if (*c == '\0') return Leido::Otro;
    qint64 e = 0;
    for (; *c; ++c) {
        if (*c < '0' || *c > '9') return Leido::Otro;
        // Summed as a negative when it is one, so the most negative number still fits.
        if (__builtin_mul_overflow(e, qint64(10), &e) || __builtin_add_overflow(e, negativo ? -(*c - '0') : *c - '0', &e))
            return Leido::Otro;
    }
    valor = e;
    return Leido::Valor;
}

CamposFila::Leido CamposFila::SoloNulo(int i) const
{
    Leido leido;
    EnLugar(i, leido);
    return leido == Leido::Nulo ? leido : Leido::Otro;
}

CamposFila::Leido CamposFila::Diezmilesimos(int i, qint64& valor) const
{
    // Values held as values (SQLite's numbers) are read from Campo's value.
    if (!resultado_) return SoloNulo(i);
    const char* v = nullptr;
    const Leido leido = Crudo(i, v);
    if (leido != Leido::Valor) return leido;
    if (tipos_[size_t(i)] != Tipo::Decimal ||
        !DiezmilesimosDeTextoPostgres(QByteArrayView(v, PQgetlength(resultado_->Crudo(), rs_.pos_, i)), valor))
        return Leido::Otro;
    return Leido::Valor;
}

CamposFila::Leido CamposFila::Fecha(int i, QDate& fecha) const
{
    if (!resultado_) return SoloNulo(i);
    const char* v = nullptr;
    const Leido leido = Crudo(i, v);
    if (leido != Leido::Valor) return leido;
    switch (tipos_[size_t(i)]) {
    case Tipo::Dia:
        fecha = FechaDeTexto(QByteArrayView(v, PQgetlength(resultado_->Crudo(), rs_.pos_, i)));
        return fecha.isValid() ? Leido::Valor : Leido::Otro;
    case Tipo::DiaYHora: {
        // A TIMESTAMP(0) is the stored wall-clock text; its day is the day of the local date and
        // time Campo gives. Anything else (fractions of a second, a year before Christ) as Campo
        // reads it. The text ends in a zero byte: each place is looked at only when the ones
        // before it were what they should be.
        const int anio = CifrasCampo(v, 0, 4);
        if (anio < 0 || v[4] != '-') return Leido::Otro;
        const int mes = CifrasCampo(v, 5, 2);
        if (mes < 0 || v[7] != '-') return Leido::Otro;
        const int dia = CifrasCampo(v, 8, 2);
        if (dia < 0 || v[10] != ' ') return Leido::Otro;
        const int hora = CifrasCampo(v, 11, 2);
        if (hora < 0 || v[13] != ':') return Leido::Otro;
        const int minuto = CifrasCampo(v, 14, 2);
        if (minuto < 0 || v[16] != ':') return Leido::Otro;
        const int segundo = CifrasCampo(v, 17, 2);
        if (segundo < 0 || v[19] != '\0' || !QTime::isValid(hora, minuto, segundo)) return Leido::Otro;
        fecha = QDate(anio, mes, dia);
        return fecha.isValid() ? Leido::Valor : Leido::Otro;
    }
    default: return Leido::Otro;
    }
}

}  // namespace provexa::sql
