#include "platform/printing/plantilla.h"
#include "platform/printing/campo_exacto.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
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
    QString largas;     // the digits the views show
};

// A number text read as far as it is a number: its sign, its digits (the whole part's
// thousands separators and blanks skipped), how many of them follow the point, and the
// exponent that follows them. No digits: nothing read.
struct NumeroTexto {
    bool negativo = false;
    bool signo = false;       // a sign was written
    QVarLengthArray<char16_t, 40> digitos;
    qsizetype punto = -1;     // digits before the point; -1 when there is none
    int exponente = 0;
    bool conExponente = false;
};

bool LeeNumeroTexto(QStringView texto, NumeroTexto& n)
{
    const QStringView t = texto.trimmed();
    const qsizetype total = t.size();
    qsizetype i = 0;
    if (i < total && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        n.signo = true;
        n.negativo = t[i++] == QLatin1Char('-');
    }
    while (i < total) {
        const QChar c = t[i];
        if (c.isDigit()) n.digitos.append(char16_t(u'0' + c.digitValue()));
        else if (c == QLatin1Char('.') && n.punto < 0) n.punto = n.digitos.size();
        // Thousands separators between the digits of the whole part: "1,234.50" is 1234.5.
        else if (c == QLatin1Char(',') && !n.digitos.isEmpty() && n.punto < 0 && i + 1 < total && t[i + 1].isDigit()) { }
        else if (c == QLatin1Char(' ')) { /* blanks inside a number are skipped */ }
        else break;
        ++i;
    }
    if (n.digitos.isEmpty()) return false;
    if (i < total && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        qsizetype j = i + 1;
        bool menos = false;
        if (j < total && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+'))) menos = t[j++] == QLatin1Char('-');
        long long e = 0;
        for (; j < total && t[j].isDigit(); ++j) {
            n.conExponente = true;
            e = std::min(e * 10 + t[j].digitValue(), 1000000LL);
        }
        n.exponente = int(menos ? -e : e);
    }
    return true;
}

// The number a text reads as a double, as the text itself would be read.
double DobleDeTexto(const NumeroTexto& n)
{
    QString s;
    s.reserve(n.digitos.size() + 16);
    if (n.signo) s += n.negativo ? QLatin1Char('-') : QLatin1Char('+');
    for (qsizetype k = 0; k < n.digitos.size(); ++k) {
        if (k == n.punto) s += QLatin1Char('.');
        s += QChar(n.digitos[k]);
    }
    if (n.punto == n.digitos.size()) s += QLatin1Char('.');
    if (n.conExponente) s += QLatin1Char('e') + QString::number(n.exponente);
    return s.toDouble();
}

// An exponent beyond this is read through double, as before: no amount comes near it.
constexpr int kMaxExponenteExacto = 64;

// The digits of an exact decimal (`digitos` with `decimales` of them after the point) rounded
// half away from zero to `decimales` places: an amount prints exactly its cents whatever its
// size, where a double holds only about 15 significant digits.
void LeeCifrasExactas(QVarLengthArray<char16_t, 40>& digitos, qsizetype escala, bool negativo, int decimales,
                      Cifras& c)
{
    // At least one whole digit, and at least the decimals asked for.
    if (escala >= digitos.size()) digitos.insert(qsizetype(0), escala - digitos.size() + 1, u'0');
    if (escala < decimales) {
        digitos.insert(digitos.size(), decimales - escala, u'0');
        escala = decimales;
    }
    if (escala > decimales) {
        const qsizetype guardados = digitos.size() - (escala - decimales);
        const bool sube = digitos[guardados] >= u'5';
        digitos.resize(guardados);
        if (sube) {
            qsizetype k = guardados - 1;
            for (; k >= 0 && digitos[k] == u'9'; --k) digitos[k] = u'0';
            if (k >= 0) ++digitos[k];
            else digitos.insert(qsizetype(0), u'1');
        }
    }
    qsizetype inicio = 0;
    const qsizetype entero = digitos.size() - decimales;
    while (inicio < entero && digitos[inicio] == u'0') ++inicio;
    bool cero = inicio == entero;
    for (qsizetype k = entero; cero && k < digitos.size(); ++k) cero = digitos[k] == u'0';
    c.largas = QString(reinterpret_cast<const QChar*>(digitos.constData() + inicio), digitos.size() - inicio);
    c.entero = QStringView(c.largas).left(entero - inicio);
    c.fraccion = QStringView(c.largas).mid(entero - inicio);
    c.cero = cero;
    c.negativo = negativo && !cero;
}

// The decimal digits of a whole number, most significant first.
QVarLengthArray<char16_t, 40> DigitosEntero(unsigned long long n)
{
    char16_t buf[20];
    int k = 20;
    do {
        buf[--k] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n);
    return QVarLengthArray<char16_t, 40>(buf + k, buf + 20);
}

// The significant digits of a finite |valor| written by `formato` (scientific form), and how
// many of them follow the point; false when the text cannot be read.
template <typename Formato>
bool DigitosCientificos(double valor, Formato formato, QVarLengthArray<char16_t, 40>& digitos, qsizetype& escala)
{
    char buf[64];
    const std::to_chars_result r = formato(buf, buf + sizeof buf, std::fabs(valor));
    if (r.ec != std::errc()) return false;
    const char* p = buf;
    digitos.clear();
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digitos.append(char16_t(u'0' + (*p - '0')));
    if (p == r.ptr || digitos.isEmpty()) return false;
    int exponente = 0;
    if (std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponente).ec != std::errc()) return false;
    escala = digitos.size() - 1 - exponente;
    if (escala < 0) {  // whole tens, hundreds...
        digitos.insert(digitos.size(), -escala, u'0');
        escala = 0;
    }
    return true;
}

// Whether the double's first 15 significant digits differ from it only by the noise of its last
// binary places (a few units of the last place, as 2.675 held as 2.67499999...). A computed
// figure such as 1,119,457,995.2649958 is not noise: rounding it first to 15 digits
// (...995.26500) and then to cents would print .27 where it is .26.
bool QuinceSinRuido(double valor)
{
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::scientific, 14);
    if (r.ec != std::errc()) return false;
    double leido = 0;
    if (std::from_chars(buf, r.ptr, leido).ec != std::errc()) return false;
    return std::fabs(leido - valor) <= 8 * std::numeric_limits<double>::epsilon() * std::fabs(valor);
}

// The digits of a double rounded to `decimales`, from its decimal text: its first 15
// significant digits, as the amount reader takes a double, so that the noise of its last
// binary places never decides a half (2.675, held as 2.67499999..., prints 2.68); where they
// differ from the double by more than that noise, its shortest text. Where those
// 15 digits do not reach past the picture's decimals (from 1E12 with cents) they would
// round off digits the double does hold: there the shortest text that reads back as the same
// double is taken (12,345,678,901,234.57 prints its .57). Halves round away from zero.
void LeeCifras(double valor, int decimales, Cifras& c)
{
    if (std::isfinite(valor)) {
        QVarLengthArray<char16_t, 40> digitos;
        qsizetype escala = 0;
        const auto quince = [](char* a, char* b, double v) { return std::to_chars(a, b, v, std::chars_format::scientific, 14); };
        const auto corto = [](char* a, char* b, double v) { return std::to_chars(a, b, v, std::chars_format::scientific); };
        if (DigitosCientificos(valor, quince, digitos, escala) &&
            ((escala > decimales && QuinceSinRuido(valor)) || DigitosCientificos(valor, corto, digitos, escala))) {
            LeeCifrasExactas(digitos, escala, valor < 0, decimales, c);
            return;
        }
    }
    // Infinities and NaN print as the double formatting writes them.
    const double r = RedondeaDecimales(valor, decimales);
    c.cero = r == 0;
    c.negativo = r < 0;
    c.largas = QString::number(std::fabs(r), 'f', decimales);
    const QStringView s(c.largas);
    const qsizetype punto = s.indexOf(QLatin1Char('.'));
    c.entero = punto < 0 ? s : s.left(punto);
    c.fraccion = punto < 0 ? QStringView() : s.mid(punto + 1);
}

// The digits of a value for a numeric field: texts and whole numbers exactly, doubles (and
// what only converts to one) through the double reading.
void LeeCifrasValor(const QVariant& v, int decimales, Cifras& c)
{
    switch (v.isNull() ? QMetaType::UnknownType : QMetaType::Type(v.typeId())) {
    case QMetaType::QString: {
        NumeroTexto n;
        if (!LeeNumeroTexto(*static_cast<const QString*>(v.constData()), n)) {
            LeeCifras(0.0, decimales, c);
            return;
        }
        if (std::abs(n.exponente) > kMaxExponenteExacto) {
            LeeCifras(DobleDeTexto(n), decimales, c);
            return;
        }
        const qsizetype punto = n.punto < 0 ? n.digitos.size() : n.punto;
        qsizetype escala = n.digitos.size() - punto - n.exponente;
        if (escala < 0) {
            n.digitos.insert(n.digitos.size(), -escala, u'0');
            escala = 0;
        }
        LeeCifrasExactas(n.digitos, escala, n.negativo, decimales, c);
        return;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool: {
        const qlonglong x = v.typeId() == QMetaType::Bool ? (v.toBool() ? -1 : 0) : v.toLongLong();
        // |x| without overflowing at the type's lowest value.
        QVarLengthArray<char16_t, 40> digitos =
            DigitosEntero(x < 0 ? 0ULL - static_cast<unsigned long long>(x) : static_cast<unsigned long long>(x));
        LeeCifrasExactas(digitos, 0, x < 0, decimales, c);
        return;
    }
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort: {
        QVarLengthArray<char16_t, 40> digitos = DigitosEntero(v.toULongLong());
        LeeCifrasExactas(digitos, 0, false, decimales, c);
        return;
    }
    default: LeeCifras(ValorNumerico(v), decimales, c);
    }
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
void AnadeCifrasCampo(QString& destino, const Cifras& c, const ImagenNumerica& im)
{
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
    // Too large for the field: a cut figure reads as another number, so it is printed whole,
    // ending where the field ends over the blanks before it (one kept to part it from what comes
    // before), or past the field when there are not enough.
    qsizetype blancos = 0;
    while (blancos < destino.size() && destino.at(destino.size() - 1 - blancos) == QLatin1Char(' ')) ++blancos;
    if (blancos < destino.size()) blancos = std::max<qsizetype>(0, blancos - 1);
    const qsizetype tomados = std::min(blancos, largo - im.ancho);
    destino.chop(tomados);
    const qsizetype base = destino.size();
    destino.resize(base + largo);
    EscribeCifra(destino.data() + base, c, c.fraccion, im);
}

void AnadeCampoNumerico(QString& destino, const QVariant& valor, const ImagenNumerica& im)
{
    Cifras c;
    LeeCifrasValor(valor, im.decimales, c);
    AnadeCifrasCampo(destino, c, im);
}

// The number as a picture shows it, with no padding.
QString FormatoCifras(const Cifras& c, const ImagenNumerica& im)
{
    // "#" after the point drops trailing zeros down to the last "0".
    QStringView fraccion = c.fraccion;
    while (fraccion.size() > im.requeridos && fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);
    QString r(LargoCifra(c, fraccion, im), Qt::Uninitialized);
    EscribeCifra(r.data(), c, fraccion, im);
    return r;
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
    return FormatoCifras(c, im);
}

QString FormatoImagen(const QVariant& valor, const QString& imagen)
{
    const ImagenNumerica im = LeeImagen(imagen);
    Cifras c;
    LeeCifrasValor(valor, im.decimales, c);
    return FormatoCifras(c, im);
}

QString CampoNumerico(double valor, const QString& imagen)
{
    const ImagenNumerica im = LeeImagen(imagen);
    Cifras c;
    LeeCifras(valor, im.decimales, c);
    QString r;
    AnadeCifrasCampo(r, c, im);
    return r;
}

QString CampoNumerico(const QVariant& valor, const QString& imagen)
{
    QString r;
    AnadeCampoNumerico(r, valor, LeeImagen(imagen));
    return r;
}

QString CampoNumericoExacto(qint64 unidades, int escala, const QString& imagen)
{
    const ImagenNumerica im = LeeImagen(imagen);
    // |unidades| without overflowing at the type's lowest value.
    QVarLengthArray<char16_t, 40> digitos = DigitosEntero(
        unidades < 0 ? 0ULL - static_cast<unsigned long long>(unidades) : static_cast<unsigned long long>(unidades));
    if (escala < 0) {  // whole tens, hundreds...
        digitos.insert(digitos.size(), -escala, u'0');
        escala = 0;
    }
    Cifras c;
    LeeCifrasExactas(digitos, escala, unidades < 0, im.decimales, c);
    QString r;
    AnadeCifrasCampo(r, c, im);
    return r;
}

double ValorNumerico(const QString& texto)
{
    NumeroTexto n;
    return LeeNumeroTexto(texto, n) ? DobleDeTexto(n) : 0.0;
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
        // Up to six decimals, from the double's decimal digits as a numeric field takes them, so
        // that a large amount shows no binary noise and a value that rounds to zero no sign.
        Cifras c;
        LeeCifras(v.toDouble(), 6, c);
        QStringView fraccion = c.fraccion;
        while (fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);
        QString s;
        if (c.negativo) s += QLatin1Char('-');
        if (c.entero.isEmpty()) s += QLatin1Char('0');
        else s += c.entero;
        if (!fraccion.isEmpty()) {
            s += QLatin1Char('.');
            s += fraccion;
        }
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
            else AnadeCampoNumerico(r, valores[siguiente++], s.imagen);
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
