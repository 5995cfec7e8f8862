#include "platform/printing/plantilla.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <cmath>
#include <limits>

namespace provexa::impresion {

namespace {

bool EsDigitoImagen(QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0'); }

std::vector<SegmentoPlantilla> Divide(const QString& p)
{
    std::vector<SegmentoPlantilla> segs;
    QString literal;
    auto cierraLiteral = [&] {
        if (!literal.isEmpty()) segs.push_back({SegmentoPlantilla::Literal, literal, int(literal.size())});
        literal.clear();
    };
    const int n = int(p.size());
    int i = 0;
    while (i < n) {
        const QChar c = p[i];
        if (c == QLatin1Char('\\')) {
            const int fin = p.indexOf(QLatin1Char('\\'), i + 1);
            if (fin < 0) {  // an unclosed field prints as it is
                literal += p.mid(i);
                break;
            }
            cierraLiteral();
            segs.push_back({SegmentoPlantilla::Texto, {}, fin - i + 1});
            i = fin + 1;
            continue;
        }
        const bool inicioNumero = EsDigitoImagen(c) || (c == QLatin1Char('.') && i + 1 < n && EsDigitoImagen(p[i + 1]));
        if (inicioNumero) {
            int j = i;
            bool punto = false;
            while (j < n) {
                const QChar d = p[j];
                if (EsDigitoImagen(d)) { ++j; continue; }
                if (d == QLatin1Char(',') && !punto && j + 1 < n && EsDigitoImagen(p[j + 1])) { ++j; continue; }
                if (d == QLatin1Char('.') && !punto && j + 1 < n && EsDigitoImagen(p[j + 1])) { punto = true; ++j; continue; }
                break;
            }
            cierraLiteral();
            const QString imagen = p.mid(i, j - i);
            segs.push_back({SegmentoPlantilla::Numero, imagen, int(imagen.size())});
            i = j;
            continue;
        }
        literal += c;
        ++i;
    }
    cierraLiteral();
    return segs;
}

QString Agrupa(const QString& digitos)
{
    QString r;
    const int n = int(digitos.size());
    r.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char(',');
        r += digitos[i];
    }
    return r;
}

struct PartesImagen {
    int ceros = 0;        // "0" in the whole part
    bool miles = false;
    bool punto = false;
    int decimales = 0;    // digits after the point
    int requeridos = 0;   // decimals up to the last "0" after the point
    bool tieneCero = false;
};

PartesImagen LeeImagen(const QString& imagen)
{
    PartesImagen r;
    const int punto = imagen.indexOf(QLatin1Char('.'));
    const QString entera = punto < 0 ? imagen : imagen.left(punto);
    r.ceros = int(entera.count(QLatin1Char('0')));
    r.miles = entera.contains(QLatin1Char(','));
    r.punto = punto >= 0;
    r.tieneCero = imagen.contains(QLatin1Char('0'));
    if (punto >= 0) {
        const QString dec = imagen.mid(punto + 1);
        for (int i = 0; i < dec.size(); ++i) {
            if (EsDigitoImagen(dec[i])) ++r.decimales;
            if (dec[i] == QLatin1Char('0')) r.requeridos = r.decimales;
        }
    }
    return r;
}

// Whole and fraction digits of |valor| rounded to `decimales`.
void Digitos(double valor, int decimales, QString& entero, QString& fraccion, bool& negativo)
{
    const double r = RedondeaDecimales(valor, decimales);
    negativo = r < 0;
    const QString s = QString::number(std::fabs(r), 'f', decimales);
    const int punto = s.indexOf(QLatin1Char('.'));
    entero = punto < 0 ? s : s.left(punto);
    fraccion = punto < 0 ? QString() : s.mid(punto + 1);
    if (entero == QLatin1String("0")) entero.clear();
    if (negativo && entero.isEmpty() && fraccion.count(QLatin1Char('0')) == fraccion.size()) negativo = false;
}

QString ArmaNumero(const PartesImagen& im, const QString& enteroDigitos, const QString& fraccion, bool negativo)
{
    QString entero = enteroDigitos;
    if (entero.size() < im.ceros) entero = QString(im.ceros - entero.size(), QLatin1Char('0')) + entero;
    if (im.miles) entero = Agrupa(entero);
    QString r = negativo ? QStringLiteral("-") : QString();
    r += entero;
    if (im.punto) r += QLatin1Char('.') + fraccion;
    return r;
}

}  // namespace

double RedondeaDecimales(double valor, int decimales)
{
    const double f = std::pow(10.0, decimales);
    const double x = std::fabs(valor) * f;
    // An allowance of a few units of the last binary place, so that 2.675 (stored as
    // 2.67499999...) rounds up as written; it grows with the value only as that error does, so
    // 5,000,000.00 stays 5,000,000.00.
    const double tolerancia = 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, x);
    const double r = std::floor(x + 0.5 + tolerancia) / f;
    return valor < 0 ? -r : r;
}

const std::vector<SegmentoPlantilla>& SegmentosPlantilla(const QString& plantilla)
{
    static QHash<QString, std::vector<SegmentoPlantilla>> cache;
    auto it = cache.constFind(plantilla);
    if (it != cache.constEnd()) return *it;
    if (cache.size() > 512) cache.clear();
    return *cache.insert(plantilla, Divide(plantilla));
}

QString FormatoImagen(double valor, const QString& imagen)
{
    const PartesImagen im = LeeImagen(imagen);
    QString entero, fraccion;
    bool negativo = false;
    Digitos(valor, im.decimales, entero, fraccion, negativo);
    // "#" after the point drops trailing zeros down to the last "0".
    while (fraccion.size() > im.requeridos && fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);
    return ArmaNumero(im, entero, fraccion, negativo);
}

QString CampoNumerico(double valor, const QString& imagen)
{
    const int ancho = int(imagen.size());
    const PartesImagen im = LeeImagen(imagen);
    if (RedondeaDecimales(valor, im.decimales) == 0 && !im.tieneCero) return QString(ancho, QLatin1Char(' '));
    QString entero, fraccion;
    bool negativo = false;
    Digitos(valor, im.decimales, entero, fraccion, negativo);
    const QString s = ArmaNumero(im, entero, fraccion, negativo);
    if (s.size() > ancho) return s.left(ancho - 1) + QLatin1Char('%');
    return s.rightJustified(ancho, QLatin1Char(' '));
}

double ValorNumerico(const QString& texto)
{
    const QString t = texto.trimmed();
    int i = 0;
    const int n = int(t.size());
    QString num;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) num += t[i++];
    bool punto = false;
    bool digitos = false;
    while (i < n) {
        const QChar c = t[i];
        if (c.isDigit()) { num += c; digitos = true; }
        else if (c == QLatin1Char('.') && !punto) { num += c; punto = true; }
        // Thousands separators between the digits of the whole part: "1,234.50" is 1234.5.
        else if (c == QLatin1Char(',') && digitos && !punto && i + 1 < n && t[i + 1].isDigit()) { }
        else if (c == QLatin1Char(' ')) { /* blanks inside a number are skipped */ }
        else break;
        ++i;
    }
    if (!digitos) return 0.0;
    if (i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+'))) exp += t[j++];
        bool hay = false;
        while (j < n && t[j].isDigit()) { exp += t[j++]; hay = true; }
        if (hay) num += exp;
    }
    return num.toDouble();
}

double ValorNumerico(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return 0.0;
    switch (v.typeId()) {
    case QMetaType::QString: return ValorNumerico(v.toString());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: return 0.0;
    case QMetaType::Bool: return v.toBool() ? -1.0 : 0.0;
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : ValorNumerico(v.toString());
    }
    }
}

QString ValorTexto(const QVariant& v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime f = v.toDateTime();
        if (f.time() == QTime(0, 0)) return f.date().toString(QStringLiteral("dd/MM/yyyy"));
        return f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s = QString::number(v.toDouble(), 'f', 6);
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.')))) s.chop(1);
        return s;
    }
    default: return v.toString();
    }
}

QString AplicaPlantilla(const QString& plantilla, const QVariantList& valores)
{
    const auto& segs = SegmentosPlantilla(plantilla);
    QString r;
    r.reserve(plantilla.size());
    int siguiente = 0;
    for (const auto& s : segs) {
        switch (s.tipo) {
        case SegmentoPlantilla::Literal: r += s.texto; break;
        case SegmentoPlantilla::Texto: {
            if (siguiente >= valores.size()) {
                r += QString(s.ancho, QLatin1Char(' '));
                break;
            }
            const QString v = ValorTexto(valores[siguiente++]);
            r += v.size() >= s.ancho ? v.left(s.ancho) : v + QString(s.ancho - v.size(), QLatin1Char(' '));
            break;
        }
        case SegmentoPlantilla::Numero:
            if (siguiente >= valores.size()) r += QString(s.ancho, QLatin1Char(' '));
            else r += CampoNumerico(ValorNumerico(valores[siguiente++]), s.texto);
            break;
        }
    }
    return r;
}

QString CampoTexto(int ancho)
{
    return QLatin1Char('\\') + QString(ancho - 2, QLatin1Char(' ')) + QLatin1Char('\\');
}

}  // namespace provexa::impresion
