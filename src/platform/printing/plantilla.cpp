#include "platform/printing/plantilla.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVarLengthArray>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>
#include <limits>

namespace provexa::impresion {

namespace {

bool EsDigitoImagen(QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0'); }

// What a number picture asks for, read once per picture.
struct ImagenNumerica {
    int ancho = 0;        // characters of the picture
    int ceros = 0;        // "0" in the whole part
    bool miles = false;
    bool punto = false;
    int decimales = 0;    // digits after the point
    int requeridos = 0;   // decimals up to the last "0" after the point
    bool tieneCero = false;
};

ImagenNumerica LeeImagen(QStringView imagen)
{
    ImagenNumerica r;
    r.ancho = int(imagen.size());
    for (const QChar c : imagen) {
        if (c == QLatin1Char('0')) r.tieneCero = true;
        if (!r.punto) {
            if (c == QLatin1Char('0')) ++r.ceros;
            else if (c == QLatin1Char(',')) r.miles = true;
            else if (c == QLatin1Char('.')) r.punto = true;
            continue;
        }
        if (EsDigitoImagen(c)) ++r.decimales;
        if (c == QLatin1Char('0')) r.requeridos = r.decimales;
    }
    return r;
}

struct Segmento {
    enum Tipo { Literal, Texto, Numero } tipo = Literal;
    QString texto;  // a literal run
    int ancho = 0;  // width of a field
    ImagenNumerica imagen;
};

using Segmentos = std::vector<Segmento>;

Segmentos Divide(const QString& p)
{
    Segmentos segs;
    QString literal;
    auto cierraLiteral = [&] {
        if (!literal.isEmpty()) segs.push_back({Segmento::Literal, literal, int(literal.size()), {}});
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
            segs.push_back({Segmento::Texto, {}, fin - i + 1, {}});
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
            const ImagenNumerica imagen = LeeImagen(QStringView(p).mid(i, j - i));
            segs.push_back({Segmento::Numero, {}, imagen.ancho, imagen});
            i = j;
            continue;
        }
        literal += c;
        ++i;
    }
    cierraLiteral();
    return segs;
}

// The pieces of a template, cut once: the template of the last line is checked first, then the
// kept ones (a few hundred at most).
const Segmentos& SegmentosDe(const QString& plantilla)
{
    struct Guardadas {
        QHash<QString, std::shared_ptr<const Segmentos>> todas;
        QString ultima;
        std::shared_ptr<const Segmentos> segmentosUltima;
    };
    thread_local Guardadas g;
    if (g.segmentosUltima && plantilla.size() == g.ultima.size() &&
        (plantilla.constData() == g.ultima.constData() || plantilla == g.ultima))
        return *g.segmentosUltima;
    auto it = g.todas.constFind(plantilla);
    if (it == g.todas.constEnd()) {
        if (g.todas.size() > 512) g.todas.clear();
        it = g.todas.insert(plantilla, std::make_shared<const Segmentos>(Divide(plantilla)));
    }
    g.ultima = plantilla;
    g.segmentosUltima = *it;
    return *g.segmentosUltima;
}

constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxDecimalesEnteros = 18;  // 10^18 still fits the integer the digits come from
// Below 2^52 a whole number of units of the last decimal, divided by its power of ten and
// printed back with that many decimals, gives the same digits: they are taken from the integer.
constexpr double kLimiteEntero = 4503599627370496.0;

double Potencia(int decimales)
{
    return decimales >= 0 && decimales < int(std::size(kPotencias)) ? kPotencias[decimales] : std::pow(10.0, decimales);
}

// Rounded |valor| in units of the last decimal, before dividing back.
double UnidadesRedondeadas(double valor, double f)
{
    const double x = std::fabs(valor) * f;
    // An allowance of a few units of the last binary place, so that 2.675 (stored as
    // 2.67499999...) rounds up as written; it grows with the value only as that error does, so
    // 5,000,000.00 stays 5,000,000.00.
    const double tolerancia = 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, x);
    return std::floor(x + 0.5 + tolerancia);
}

// The digits of |valor| rounded to `decimales`: the whole part (empty when zero) and the
// fraction, `decimales` digits.
struct Cifras {
    QStringView entero, fraccion;
    bool negativo = false;
    bool cero = false;  // the rounded value is zero
    char16_t buf[2 * 20];
    QString largas;     // digits of values beyond the integer range
};

void Escribe(char16_t* fin, std::uint64_t n, int digitos)
{
    for (int i = 0; i < digitos; ++i) {
        *--fin = char16_t(u'0' + n % 10);
        n /= 10;
    }
}

int CuentaDigitos(std::uint64_t n)
{
    int d = 0;
    for (; n; n /= 10) ++d;
    return d;
}

void LeeCifras(double valor, int decimales, Cifras& c)
{
    if (decimales >= 0 && decimales <= kMaxDecimalesEnteros) {
        const double unidades = UnidadesRedondeadas(valor, kPotencias[decimales]);
        if (unidades < kLimiteEntero) {  // false for infinities and NaN too
            static constexpr std::uint64_t kPotenciasEnteras[] = {
                1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL,
                1000000000ULL, 10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
                100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL,
                1000000000000000000ULL};
            const auto n = std::uint64_t(unidades);
            const std::uint64_t entero = n / kPotenciasEnteras[decimales];
            const int digitos = CuentaDigitos(entero);
            Escribe(c.buf + digitos, entero, digitos);
            Escribe(c.buf + 20 + decimales, n % kPotenciasEnteras[decimales], decimales);
            c.entero = QStringView(c.buf, digitos);
            c.fraccion = QStringView(c.buf + 20, decimales);
            c.cero = n == 0;
            c.negativo = valor < 0 && n != 0;
            return;
        }
    }
    const double r = RedondeaDecimales(valor, decimales);
    c.cero = r == 0;
    c.negativo = r < 0;
    c.largas = QString::number(std::fabs(r), 'f', decimales);
    const QStringView s(c.largas);
    const qsizetype punto = s.indexOf(QLatin1Char('.'));
    c.entero = punto < 0 ? s : s.left(punto);
    c.fraccion = punto < 0 ? QStringView() : s.mid(punto + 1);
    if (c.entero == QLatin1String("0")) c.entero = {};
    if (c.negativo && c.entero.isEmpty() && c.fraccion.count(QLatin1Char('0')) == c.fraccion.size()) c.negativo = false;
}

// Characters of the number as the picture shows it, before any padding.
qsizetype LargoCifra(const Cifras& c, QStringView fraccion, const ImagenNumerica& im)
{
    const qsizetype entero = std::max<qsizetype>(c.entero.size(), im.ceros);
    qsizetype n = (c.negativo ? 1 : 0) + entero;
    if (im.miles && entero > 0) n += (entero - 1) / 3;
    if (im.punto) n += 1 + fraccion.size();
    return n;
}

// Writes the number (LargoCifra characters): sign, the whole part filled with "0"s to the
// picture's and grouped by thousands, the point and the fraction.
void EscribeCifra(QChar* p, const Cifras& c, QStringView fraccion, const ImagenNumerica& im)
{
    if (c.negativo) *p++ = QLatin1Char('-');
    const qsizetype digitos = std::max<qsizetype>(c.entero.size(), im.ceros);
    const qsizetype relleno = digitos - c.entero.size();
    for (qsizetype i = 0; i < digitos; ++i) {
        if (im.miles && i > 0 && (digitos - i) % 3 == 0) *p++ = QLatin1Char(',');
        *p++ = i < relleno ? QLatin1Char('0') : c.entero[i - relleno];
    }
    if (!im.punto) return;
    *p++ = QLatin1Char('.');
    for (const QChar d : fraccion) *p++ = d;
}

void AnadeBlancos(QString& destino, qsizetype n)
{
    if (n > 0) destino.resize(destino.size() + n, QLatin1Char(' '));
}

// Appends one numeric field in the picture's width.
void AnadeCampoNumerico(QString& destino, double valor, const ImagenNumerica& im)
{
    Cifras c;
    LeeCifras(valor, im.decimales, c);
    if (c.cero && !im.tieneCero) {
        AnadeBlancos(destino, im.ancho);
        return;
    }
    const qsizetype largo = LargoCifra(c, c.fraccion, im);
    if (largo <= im.ancho) {
        const qsizetype base = destino.size();
        AnadeBlancos(destino, im.ancho);
        EscribeCifra(destino.data() + base + (im.ancho - largo), c, c.fraccion, im);
        return;
    }
    // Too large for the field: its first width - 1 characters and "%".
    QVarLengthArray<QChar, 64> cifra(largo);
    EscribeCifra(cifra.data(), c, c.fraccion, im);
    destino.append(cifra.data(), im.ancho > 0 ? im.ancho - 1 : largo);
    destino.append(QLatin1Char('%'));
}

// A text field's value as it is, or cut or padded to the width.
void AnadeAjustado(QString& destino, QStringView texto, int ancho)
{
    if (texto.size() >= ancho) {
        destino.append(texto.left(ancho));
        return;
    }
    destino.append(texto);
    AnadeBlancos(destino, ancho - texto.size());
}

// Dates of four-digit years are written by hand (dd/MM/yyyy, as Qt writes them).
bool FechaALaMano(const QDate& d) { return d.isValid() && d.year() >= 1000 && d.year() <= 9999; }

QString TextoFecha(const QDate& d, const QTime* hora)
{
    QString r(hora ? 19 : 10, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(r.data());
    auto dos = [&p](int v) {
        *p++ = char16_t(u'0' + v / 10);
        *p++ = char16_t(u'0' + v % 10);
    };
    dos(d.day());
    *p++ = u'/';
    dos(d.month());
    *p++ = u'/';
    dos(d.year() / 100);
    dos(d.year() % 100);
    if (hora) {
        *p++ = u' ';
        dos(hora->hour());
        *p++ = u':';
        dos(hora->minute());
        *p++ = u':';
        dos(hora->second());
    }
    return r;
}

}  // namespace

QString TextoDia(const QDate& d)
{
    return FechaALaMano(d) ? TextoFecha(d, nullptr) : d.toString(QStringLiteral("dd/MM/yyyy"));
}

double RedondeaDecimales(double valor, int decimales)
{
    const double f = Potencia(decimales);
    const double r = UnidadesRedondeadas(valor, f) / f;
    return valor < 0 ? -r : r;
}

QString FormatoImagen(double valor, const QString& imagen)
{
    const ImagenNumerica im = LeeImagen(imagen);
    Cifras c;
    LeeCifras(valor, im.decimales, c);
    // "#" after the point drops trailing zeros down to the last "0".
    QStringView fraccion = c.fraccion;
    while (fraccion.size() > im.requeridos && fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);
    QString r(LargoCifra(c, fraccion, im), Qt::Uninitialized);
    EscribeCifra(r.data(), c, fraccion, im);
    return r;
}

QString CampoNumerico(double valor, const QString& imagen)
{
    QString r;
    AnadeCampoNumerico(r, valor, LeeImagen(imagen));
    return r;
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
    case QMetaType::QString: return ValorNumerico(*static_cast<const QString*>(v.constData()));
    case QMetaType::Double: return *static_cast<const double*>(v.constData());
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong: return double(*static_cast<const qlonglong*>(v.constData()));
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
    case QMetaType::QDate: return TextoDia(*static_cast<const QDate*>(v.constData()));
    case QMetaType::QDateTime: {
        const QDateTime& f = *static_cast<const QDateTime*>(v.constData());
        const QDate dia = f.date();
        const QTime hora = f.time();
        if (hora == QTime(0, 0)) return TextoDia(dia);
        if (FechaALaMano(dia) && hora.isValid()) return TextoFecha(dia, &hora);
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
    const Segmentos& segs = SegmentosDe(plantilla);
    QString r;
    r.reserve(plantilla.size());
    qsizetype siguiente = 0;
    for (const Segmento& s : segs) {
        switch (s.tipo) {
        case Segmento::Literal: r += s.texto; break;
        case Segmento::Texto: {
            if (siguiente >= valores.size()) {
                AnadeBlancos(r, s.ancho);
                break;
            }
            const QVariant& v = valores[siguiente++];
            if (v.typeId() == QMetaType::QString) AnadeAjustado(r, *static_cast<const QString*>(v.constData()), s.ancho);
            else AnadeAjustado(r, ValorTexto(v), s.ancho);
            break;
        }
        case Segmento::Numero:
            if (siguiente >= valores.size()) AnadeBlancos(r, s.ancho);
            else AnadeCampoNumerico(r, ValorNumerico(valores[siguiente++]), s.imagen);
            break;
        }
    }
    return r;
}

QString CampoTexto(int ancho)
{
    QString r(std::max(ancho, 2), QLatin1Char(' '));
    r.front() = r.back() = QLatin1Char('\\');
    return r;
}

}  // namespace provexa::impresion
