#include "exchange/campos_intercambio.h"

#include <QRegularExpression>

#include "core/esquema_tabla.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "exchange/codec_intercambio.h"
#include "platform/sql/fecha_hora.h"

namespace provexa {
namespace {

// A decimal text without sign noise: no leading zeros before the point, no trailing zeros after
// it, no point when nothing follows, "0" for any zero. Empty when `texto` is no plain decimal
// ("-12.50", "7"; no blanks, exponent or grouping).
QString DecimalNormalizado(const QString& texto, int* enteros = nullptr, int* decimales = nullptr)
{
    static const QRegularExpression forma(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d+))?$"));
    const auto m = forma.match(texto);
    if (!m.hasMatch()) return {};
    QString entera = m.captured(2);
    QString fraccion = m.captured(3);
    while (entera.size() > 1 && entera.front() == QLatin1Char('0')) entera.remove(0, 1);
    while (!fraccion.isEmpty() && fraccion.back() == QLatin1Char('0')) fraccion.chop(1);
    if (enteros) *enteros = entera == QLatin1String("0") ? 0 : int(entera.size());
    if (decimales) *decimales = int(fraccion.size());
    QString r = entera;
    if (!fraccion.isEmpty()) r += QLatin1Char('.') + fraccion;
    if (r != QLatin1String("0") && !m.captured(1).isEmpty()) r.prepend(QLatin1Char('-'));
    return r;
}

// A stored number as plain decimal text: exact for what a NUMERIC(18,4) column holds.
QString TextoNumeroIntercambio(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(valor.toLongLong());
    case QMetaType::Bool: return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: return DecimalNormalizado(Moneda::DeDoble(valor.toDouble()).Texto());
    default: return valor.toString();
    }
}

QDateTime FechaHoraDeValor(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::QDateTime: return valor.toDateTime();
    case QMetaType::QDate: return QDateTime(valor.toDate(), QTime(0, 0));
    case QMetaType::QString: return sql::FechaHoraDeTexto(QStringView(*static_cast<const QString*>(valor.constData())));
    default: return valor.toDateTime();
    }
}

bool EsNuloIntercambio(const QVariant& v) { return v.isNull() || !v.isValid(); }

}  // namespace

TipoValor ColumnaIntercambio::Vinculo() const
{
    switch (valor) {
    case ValorCampo::Entero:
    case ValorCampo::Indicador: return TipoValor::Entero;
    case ValorCampo::Decimal: return TipoValor::Decimal;
    case ValorCampo::Fecha:
    case ValorCampo::FechaHora: return TipoValor::Fecha;
    default: return TipoValor::Texto;
    }
}

bool LeeColumnasIntercambio(sql::Conexion& con, const TipoRegistro& tipo, std::vector<ColumnaIntercambio>& columnas,
                            bool* conVersion, QString* error)
{
    EsquemaTabla esquema;
    if (!LeeEsquemaTabla(con, tipo.tabla, esquema) || !esquema.existe) {
        if (error) *error = QStringLiteral("No se pudo leer la tabla %1.").arg(tipo.tabla);
        return false;
    }
    columnas.clear();
    if (conVersion) {
        *conVersion = false;
        for (const ColumnaEsquema& e : esquema.columnas)
            if (e.nombre.compare(kColumnaVersion, Qt::CaseInsensitive) == 0) *conVersion = true;
    }
    for (const CampoRegistro& campo : tipo.campos) {
        const ColumnaEsquema* c = nullptr;
        for (const ColumnaEsquema& e : esquema.columnas)
            if (e.nombre.compare(campo.columna, Qt::CaseInsensitive) == 0) c = &e;
        if (!c) {
            if (error) *error = QStringLiteral("La tabla %1 no tiene la columna %2.").arg(tipo.tabla, campo.columna);
            return false;
        }
        ColumnaIntercambio col;
        col.admiteNulo = c->admiteNulo;
        col.tamano = c->tamano;
        const QString declarado = c->tipoDeclarado.toLower();
        switch (campo.clase) {
        case ClaseCampo::Texto:
            col.valor = ValorCampo::Texto;
            col.codificado = true;
            break;
        case ClaseCampo::Indicador: col.valor = ValorCampo::Indicador; break;
        case ClaseCampo::Fecha: col.valor = ValorCampo::Fecha; break;
        case ClaseCampo::FechaHora: col.valor = ValorCampo::FechaHora; break;
        case ClaseCampo::Llano:
            if (c->tipo != kTipoNumerico) {
                col.valor = ValorCampo::Texto;
            } else if (c->escala > 0 || declarado.startsWith(QLatin1String("numeric")) ||
                       declarado.startsWith(QLatin1String("decimal"))) {
                col.valor = ValorCampo::Decimal;
                if (c->precision > 0) {
                    col.decimales = c->escala;
                    col.enteros = c->precision - c->escala;
                }
            } else {
                col.valor = ValorCampo::Entero;
                if (declarado.contains(QLatin1String("bigint"))) {
                    col.minimo = std::numeric_limits<qint64>::min();
                    col.maximo = std::numeric_limits<qint64>::max();
                } else if (declarado.contains(QLatin1String("smallint")) || declarado.contains(QLatin1String("bit")) ||
                           declarado.contains(QLatin1String("tinyint"))) {
                    col.minimo = -32768;
                    col.maximo = 32767;
                } else {
                    col.minimo = std::numeric_limits<qint32>::min();
                    col.maximo = std::numeric_limits<qint32>::max();
                }
            }
            break;
        }
        columnas.push_back(col);
    }
    return true;
}

bool TextoCampoIntercambio(ClaseCampo clase, const QVariant& valor, QString& texto)
{
    texto.clear();
    if (EsNuloIntercambio(valor)) return true;
    switch (clase) {
    case ClaseCampo::Texto: texto = CodificaTextoIntercambio(valor.toString()); return true;
    case ClaseCampo::Indicador: texto = IndicadorIntercambio(NuloABooleano(valor)); return true;
    case ClaseCampo::Fecha: texto = FechaIntercambio(FechaHoraDeValor(valor).date()); return true;
    case ClaseCampo::FechaHora: texto = FechaHoraIntercambio(FechaHoraDeValor(valor)); return true;
    case ClaseCampo::Llano:
        texto = valor.typeId() == QMetaType::QDateTime ? FechaHoraIntercambio(valor.toDateTime())
                                                         : TextoNumeroIntercambio(valor);
        return !texto.contains(QLatin1Char(',')) && !texto.contains(QLatin1Char('\r')) &&
               !texto.contains(QLatin1Char('\n'));
    }
    return true;
}

std::optional<QVariant> LeeCampoIntercambio(const ColumnaIntercambio& columna, const QString& campo, QString* motivo)
{
    auto falla = [motivo](const QString& m) -> std::optional<QVariant> {
        if (motivo) *motivo = m;
        return std::nullopt;
    };
    if (columna.valor == ValorCampo::Texto) {
        // A code or key is written as stored and can hold no line break (a writer refuses it).
        if (!columna.codificado && (campo.contains(QLatin1Char('\r')) || campo.contains(QLatin1Char('\n'))))
            return falla(QStringLiteral("tiene un salto de línea"));
        const QString t = columna.codificado ? DecodificaTextoIntercambio(campo) : campo;
        if (columna.tamano > 0 && sql::ClaveBD(t).size() > columna.tamano)
            return falla(QStringLiteral("tiene más de %1 caracteres").arg(columna.tamano));
        // An empty text stays a text, never a Null.
        return QVariant(t.isNull() ? QString(QLatin1String("")) : t);
    }
    if (campo.isEmpty()) {
        if (!columna.admiteNulo) return falla(QStringLiteral("no puede quedar vacío"));
        return QVariant();
    }
    switch (columna.valor) {
    case ValorCampo::Entero:
    case ValorCampo::Indicador: {
        static const QRegularExpression entero(QStringLiteral("^-?\\d{1,19}$"));
        bool ok = entero.match(campo).hasMatch();
        const qint64 n = ok ? campo.toLongLong(&ok) : 0;
        if (columna.valor == ValorCampo::Indicador) {
            if (!ok || (n != 0 && n != 1)) return falla(QStringLiteral("no es 0 ni 1"));
            return QVariant(n);
        }
        if (!ok) return falla(QStringLiteral("no es un número entero"));
        if (n < columna.minimo || n > columna.maximo) return falla(QStringLiteral("no cabe en su columna"));
        return QVariant(n);
    }
    case ValorCampo::Decimal: {
        int enteros = 0, decimales = 0;
        const QString n = DecimalNormalizado(campo, &enteros, &decimales);
        if (n.isEmpty()) return falla(QStringLiteral("no es un número"));
        if (enteros > columna.enteros || decimales > columna.decimales)
            return falla(QStringLiteral("no cabe en su columna"));
        return QVariant(n);
    }
    case ValorCampo::Fecha: {
        const QDate f = campo.size() == 8 ? QDate::fromString(campo, QStringLiteral("yyyyMMdd")) : QDate();
        if (!f.isValid()) return falla(QStringLiteral("no es una fecha AAAAMMDD"));
        return QVariant(QDateTime(f, QTime(0, 0)));
    }
    case ValorCampo::FechaHora: {
        const QDateTime f =
            campo.size() == 17 ? QDateTime::fromString(campo, QStringLiteral("yyyyMMdd HH:mm:ss")) : QDateTime();
        if (!f.isValid()) return falla(QStringLiteral("no es una fecha y hora AAAAMMDD HH:MM:SS"));
        return QVariant(f);
    }
    default: break;
    }
    return falla(QStringLiteral("no se reconoce"));
}

QString FormaComparable(const ColumnaIntercambio& columna, const QVariant& valor)
{
    if (EsNuloIntercambio(valor)) return QStringLiteral("\x01");
    switch (columna.valor) {
    case ValorCampo::Texto: return sql::ClaveBD(valor.toString());
    case ValorCampo::Entero:
    case ValorCampo::Indicador: return QString::number(valor.toLongLong());
    case ValorCampo::Decimal: {
        const QString t = TextoNumeroIntercambio(valor);
        const QString n = DecimalNormalizado(t);
        return n.isEmpty() ? t : n;
    }
    case ValorCampo::Fecha:
    case ValorCampo::FechaHora: return FechaHoraIntercambio(FechaHoraDeValor(valor));
    }
    return valor.toString();
}

}  // namespace provexa
