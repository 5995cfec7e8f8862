#include "inventory/kardex/huellas_kardex.h"

#include <charconv>

#include "core/valores.h"
#include "inventory/kardex/lectura_movimientos.h"
#include "platform/sql/sentencia_repetida.h"

namespace provexa {
namespace {

bool PideComillas(char16_t c)
{
    return c == u'"' || c == u'\\' || c == u'(' || c == u')' || c == u',' || c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A field as the server writes it inside a row value: in quotes when it is empty or holds a
// quote, backslash, parenthesis, comma or white space, its quotes and backslashes doubled.
void AgregaCampo(QByteArray& t, QStringView valor)
{
    bool comillas = valor.isEmpty(), ascii = true;
    for (const QChar c : valor) {
        comillas = comillas || PideComillas(c.unicode());
        ascii = ascii && c.unicode() < 0x80;
    }
    const QByteArray utf8 = ascii ? QByteArray() : valor.toUtf8();
    const qsizetype n = ascii ? valor.size() : utf8.size();
    const qsizetype base = t.size();
    t.resize(base + 2 * n + 2);
    char* p = t.data() + base;
    auto agrega = [&](char c) {
        if (comillas && (c == '"' || c == '\\')) *p++ = c;
        *p++ = c;
    };
    if (comillas) *p++ = '"';
    if (ascii)
        for (const QChar c : valor) agrega(char(c.unicode()));
    else
        for (const char c : utf8) agrega(c);
    if (comillas) *p++ = '"';
    t.truncate(p - t.constData());
}

// A value as the text it is bound as (sql::ValorParaMotor's), Null as nothing: whole numbers
// and texts, almost all of a kardex row, without a converted copy.
void AgregaValor(QByteArray& t, const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        char numero[24];
        t.append(numero, std::to_chars(numero, numero + sizeof numero, valor.toLongLong()).ptr - numero);
        return;
    }
    case QMetaType::QString: {
        const QString& texto = *static_cast<const QString*>(valor.constData());
        if (texto.isNull()) return;
        AgregaCampo(t, sql::ClaveBD(QStringView(texto)));
        return;
    }
    default:
        if (!sql::EsValorNulo(valor)) AgregaCampo(t, sql::ValorParaMotor(valor).toString());
    }
}

}  // namespace

// Its fields between parentheses, separated by commas.
void CalculoHuella::Agrega(const QVariantList& fila)
{
    texto_.clear();
    if (filas_++ > 0) texto_ += ';';
    texto_ += '(';
    for (qsizetype i = 0; i < fila.size(); ++i) {
        if (i > 0) texto_ += ',';
        AgregaValor(texto_, fila[i]);
    }
    texto_ += ')';
    md5_.addData(texto_);
}

HuellaKardex CalculoHuella::Termina()
{
    HuellaKardex h{filas_, md5_.result().toHex()};
    md5_.reset();
    filas_ = 0;
    return h;
}

std::optional<HuellasKardex> LeeHuellasKardex(sql::Conexion& con, int empresa, const QDate& desde,
                                              const QStringList& columnas)
{
    QVariantList v{empresa};
    QString sql = QStringLiteral("SELECT PRD_Codigo, ALM_Clave, COUNT(*), MD5(STRING_AGG(CAST(ROW(") +
                  columnas.join(QStringLiteral(", ")) +
                  QStringLiteral(") AS TEXT), ';' ORDER BY KAR_Consecutivo)) FROM INV_Kardex WHERE EMP_Clave = ? "
                                 "AND PRD_Codigo") +
                  kEnProductosCorrida;
    if (desde.isValid()) {
        sql += QStringLiteral(" AND KAR_Fecha >= ?");
        v << desde;
    }
    const auto rs = con.Ejecuta(sql + QStringLiteral(" GROUP BY PRD_Codigo, ALM_Clave"), v);
    if (!rs) return std::nullopt;
    HuellasKardex r;
    for (; !rs->EOF_(); rs->MoveNext())
        r.insert({NuloATexto(rs->Campo(0)), int(NuloALargo(rs->Campo(1)))},
                 {rs->Campo(2).toLongLong(), NuloATexto(rs->Campo(3)).toLatin1()});
    return r;
}

}  // namespace provexa
