// Number pictures and dates of print templates, written character by character, against the
// plain string-based formatting they replaced, whose rounding of a double with an allowance for
// its last binary places is kept here as the reference for the figures it rounded right.
#include <gtest/gtest.h>

#include "platform/printing/plantilla.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using namespace provexa::impresion;

namespace {

// The reference: numbers formatted through QString::number and string pieces.
namespace referencia {

struct Partes {
    int ceros = 0, decimales = 0, requeridos = 0;
    bool miles = false, punto = false, tieneCero = false;
};

Partes Lee(const QString& imagen)
{
    Partes r;
    const int punto = int(imagen.indexOf(QLatin1Char('.')));
    const QString entera = punto < 0 ? imagen : imagen.left(punto);
    r.ceros = int(entera.count(QLatin1Char('0')));
    r.miles = entera.contains(QLatin1Char(','));
    r.punto = punto >= 0;
    r.tieneCero = imagen.contains(QLatin1Char('0'));
    if (punto >= 0) {
        const QString dec = imagen.mid(punto + 1);
        for (const QChar c : dec) {
            if (c == QLatin1Char('#') || c == QLatin1Char('0')) ++r.decimales;
            if (c == QLatin1Char('0')) r.requeridos = r.decimales;
        }
    }
    return r;
}

double Redondea(double valor, int decimales)
{
    const double f = std::pow(10.0, decimales);
    const double x = std::fabs(valor) * f;
    const double r = std::floor(x + 0.5 + 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, x)) / f;
    return valor < 0 ? -r : r;
}

QString Arma(const Partes& im, double valor, bool recorta)
{
    const double r = Redondea(valor, im.decimales);
    bool negativo = r < 0;
    const QString s = QString::number(std::fabs(r), 'f', im.decimales);
    const int punto = int(s.indexOf(QLatin1Char('.')));
    QString entero = punto < 0 ? s : s.left(punto);
    QString fraccion = punto < 0 ? QString() : s.mid(punto + 1);
    if (entero == QLatin1String("0")) entero.clear();
    if (negativo && entero.isEmpty() && fraccion.count(QLatin1Char('0')) == fraccion.size()) negativo = false;
    while (recorta && fraccion.size() > im.requeridos && fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);
    if (entero.size() < im.ceros) entero = QString(im.ceros - entero.size(), QLatin1Char('0')) + entero;
    if (im.miles) {
        QString g;
        for (int i = 0, n = int(entero.size()); i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0) g += QLatin1Char(',');
            g += entero[i];
        }
        entero = g;
    }
    QString out = negativo ? QStringLiteral("-") : QString();
    out += entero;
    if (im.punto) out += QLatin1Char('.') + fraccion;
    return out;
}

QString Campo(double valor, const QString& imagen)
{
    const int ancho = int(imagen.size());
    const Partes im = Lee(imagen);
    if (Redondea(valor, im.decimales) == 0 && !im.tieneCero) return QString(ancho, QLatin1Char(' '));
    const QString s = Arma(im, valor, false);
    if (s.size() > ancho) return s;  // never cut
    return s.rightJustified(ancho, QLatin1Char(' '));
}

}  // namespace referencia

// Edge values (halves, the integer range's ends, non-numbers) and many ordinary ones of every
// size, cents and thousandths included, with both signs.
std::vector<double> ValoresDePrueba()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {0.0, -0.0, 0.5, -0.5, 0.005, -0.004, 0.0049999, 2.675, 0.285, 1.005, 1234.5, -1234.567,
                             4999999.995, -4999999.995, 5000000.0, 100000000.0, 1e15, 4503599627370495.0,
                             4503599627370496.0, 9007199254740993.0, 1e16, 1e17, 1e19, 1e20, 1e22, 1e300, -1e300, inf,
                             -inf, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                             0.1 + 0.2, 999.9999, 999999.995, 0.045, 1.0 / 3, 2.0 / 3, 123456789012.345};
    std::mt19937_64 azar(20261216);
    std::uniform_int_distribution<long long> entero(0, 9999999999999999LL);
    std::uniform_int_distribution<int> escala(0, 8), exponente(-8, 19), signo(0, 1);
    std::uniform_real_distribution<double> mantisa(1.0, 10.0);
    for (int i = 0; i < 1500; ++i) {
        const double s = signo(azar) ? -1.0 : 1.0;
        // Amounts as stored: a whole number of cents, thousandths, ten-thousandths...
        v.push_back(s * double(entero(azar) % 1000000000000LL) / std::pow(10.0, escala(azar)));
        // Exact halves of the last place, where rounding decides.
        v.push_back(s * (double(entero(azar) % 100000000) + 0.5) / std::pow(10.0, escala(azar)));
        // Any magnitude.
        v.push_back(s * mantisa(azar) * std::pow(10.0, exponente(azar)));
    }
    return v;
}

const QStringList kImagenes = {
    QStringLiteral("#"),
    QStringLiteral("0"),
    QStringLiteral("##"),
    QStringLiteral("######"),
    QStringLiteral("000000"),
    QStringLiteral("##0.00"),
    QStringLiteral("#.##"),
    QStringLiteral(".##"),
    QStringLiteral("###.0#"),
    QStringLiteral("#,###"),
    QStringLiteral("#,##0"),
    QStringLiteral("###,###.#0"),
    QStringLiteral("##,###,###.#0"),
    QStringLiteral("###,##0.000"),
    QStringLiteral("#,###,##0.0000"),
    QStringLiteral("###,###,##0.00"),
    QStringLiteral("###,###,###,##0"),
    QStringLiteral("0,000,000.00"),
    QStringLiteral("#.##################"),      // the most decimals taken from an integer
    QStringLiteral("#.0000000000000000000"),     // one more
    QStringLiteral("#,###,###,###,###,###,###,###,##0.00"),
    QStringLiteral("$#,##0.00"),
    QStringLiteral("#,##0.00.0"),
    QStringLiteral("#."),
    QStringLiteral(""),
};

}  // namespace

TEST(ImagenesNumericas, ImprimenLoMismoQueElFormatoDeReferencia)
{
    // The reference's allowance (8 x epsilon x the value in units of the last decimal) stays
    // below two thousandths of that unit only under 1E11 units; past it (from 1E9 with cents),
    // or with more decimals than a double holds, the reference rounds a figure up that is not
    // half a unit, or prints binary digits, where a double prints as its decimal text (see the
    // tests below).
    const std::vector<double> valores = ValoresDePrueba();
    QStringList diferencias;
    for (const QString& imagen : kImagenes) {
        const referencia::Partes partes = referencia::Lee(imagen);
        for (const double valor : valores) {
            if (std::isfinite(valor) && std::fabs(valor) * std::pow(10.0, partes.decimales) >= 1e11) continue;
            const QString campo = CampoNumerico(valor, imagen), campoRef = referencia::Campo(valor, imagen);
            if (campo != campoRef)
                diferencias << QStringLiteral("campo %1 '%2': '%3' en vez de '%4'")
                                   .arg(valor, 0, 'g', 17).arg(imagen, campo, campoRef);
            const QString formato = FormatoImagen(valor, imagen), formatoRef = referencia::Arma(partes, valor, true);
            if (formato != formatoRef)
                diferencias << QStringLiteral("imagen %1 '%2': '%3' en vez de '%4'")
                                   .arg(valor, 0, 'g', 17).arg(imagen, formato, formatoRef);
            if (diferencias.size() > 20) break;
        }
    }
    EXPECT_TRUE(diferencias.isEmpty()) << diferencias.join(QLatin1Char('\n')).toStdString();
}

TEST(ImagenesNumericas, UnaPlantillaLlenaSusCamposComoCadaCampoSolo)
{
    // The same value through a whole template (its pictures cut once and kept) and field by
    // field, on lines that alternate between two templates.
    const QString a = QStringLiteral("###### \\     \\ ###,##0.000 ##,###,##0.00|");
    const QString b = QStringLiteral("TOTAL: #,###,###,##0.00");
    for (const double valor : {0.0, 0.5, -12.345, 1234567.891, 99999999.995, 1e12}) {
        SCOPED_TRACE(valor);
        const QString linea = AplicaPlantilla(a, {valor, QStringLiteral("ABCDEFGHIJ"), valor, valor});
        EXPECT_EQ(linea, CampoNumerico(valor, QStringLiteral("######")) + QStringLiteral(" ABCDEFG ") +
                             CampoNumerico(valor, QStringLiteral("###,##0.000")) + QLatin1Char(' ') +
                             CampoNumerico(valor, QStringLiteral("##,###,##0.00")) + QLatin1Char('|'));
        EXPECT_EQ(AplicaPlantilla(b, {valor}), QStringLiteral("TOTAL: ") + CampoNumerico(valor, QStringLiteral("#,###,###,##0.00")));
    }
}

TEST(ImagenesNumericas, LasFechasSeEscribenComoLasEscribeQt)
{
    const QList<QDate> dias = {QDate(2026, 3, 4), QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(999, 12, 31),
                               QDate(10000, 1, 1), QDate(-5, 6, 7), QDate()};
    const QList<QTime> horas = {QTime(0, 0), QTime(23, 59, 59), QTime(7, 5, 3, 999), QTime(0, 0, 1)};
    for (const QDate& d : dias) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(ValorTexto(d), d.toString(QStringLiteral("dd/MM/yyyy")));
        for (const QTime& h : horas) {
            const QDateTime f(d, h);
            const QString esperado = h == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                                      : f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            EXPECT_EQ(ValorTexto(f), esperado) << h.toString().toStdString();
        }
    }
    EXPECT_EQ(AplicaPlantilla(QStringLiteral("\\        \\|\\                 \\|"),
                              {QDate(2026, 12, 1), QDateTime(QDate(2026, 12, 1), QTime(9, 30))}),
              QStringLiteral("01/12/2026|01/12/2026 09:30:00|"));
}

TEST(ImagenesNumericas, LosImportesEnTextoSeImprimenExactos)
{
    // Amounts given as their exact text keep their cents at any size a NUMERIC(18,4) column
    // holds; halves round away from zero; texts read as templates read them.
    const QString ancha = QStringLiteral("##,###,###,###,###,##0.00");
    const QString cuatro = QStringLiteral("##,###,###,###,###,##0.0000");
    struct Caso {
        QVariant valor;
        QString imagen;
        const char* esperado;  // FormatoImagen: no padding
    } casos[] = {
        {QStringLiteral("10000000000000.01"), ancha, "10,000,000,000,000.01"},
        {QStringLiteral("10000000000000.07"), ancha, "10,000,000,000,000.07"},
        {QStringLiteral("11000000000000.01"), ancha, "11,000,000,000,000.01"},
        {QStringLiteral("99999999999999.99"), ancha, "99,999,999,999,999.99"},
        {QStringLiteral("-99999999999999.99"), ancha, "-99,999,999,999,999.99"},
        {QStringLiteral("99999999999999.9999"), cuatro, "99,999,999,999,999.9999"},
        {QStringLiteral("-99999999999999.9999"), cuatro, "-99,999,999,999,999.9999"},
        {QStringLiteral("99999999999999.9999"), ancha, "100,000,000,000,000.00"},  // the carry runs through
        {QStringLiteral("100000000000000.03"), ancha, "100,000,000,000,000.03"},
        {QStringLiteral("1000000000000000"), QStringLiteral("##0.00"), "1000000000000000.00"},
        {QStringLiteral("12345678901234.5650"), ancha, "12,345,678,901,234.57"},
        {QStringLiteral("12345678901234.5649"), ancha, "12,345,678,901,234.56"},
        {QStringLiteral("-12345678901234.5650"), ancha, "-12,345,678,901,234.57"},
        {QStringLiteral("2.675"), QStringLiteral("#,##0.00"), "2.68"},
        {QStringLiteral("-2.675"), QStringLiteral("#,##0.00"), "-2.68"},
        {QStringLiteral("0.005"), QStringLiteral("#,##0.00"), "0.01"},
        {QStringLiteral("-0.004"), QStringLiteral("#,##0.00"), "0.00"},  // no sign on a zero
        {QStringLiteral("-0.0000"), QStringLiteral("0.00"), "0.00"},
        {QStringLiteral("1,234.50"), QStringLiteral("#,##0.00"), "1,234.50"},
        {QStringLiteral(" - 12.5 kg"), QStringLiteral("#,##0.00"), "-12.50"},
        {QStringLiteral("1.5E3"), QStringLiteral("#,##0.00"), "1,500.00"},
        {QStringLiteral("25e-3"), QStringLiteral("0.00"), "0.03"},
        {QStringLiteral(".5"), QStringLiteral("0"), "1"},
        {QStringLiteral("abc"), QStringLiteral("#,##0.00"), "0.00"},
        {QVariant(qlonglong(9223372036854775807LL)), QStringLiteral("#,##0"), "9,223,372,036,854,775,807"},
        {QVariant(qlonglong(-9223372036854775807LL - 1)), QStringLiteral("#,##0"), "-9,223,372,036,854,775,808"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString() + " " + c.imagen.toStdString());
        const QString esperado = QString::fromUtf8(c.esperado);
        EXPECT_EQ(FormatoImagen(c.valor, c.imagen), esperado);
        // In a template's field, right-aligned in the picture's width, or whole.
        const QString campo = esperado.rightJustified(c.imagen.size(), QLatin1Char(' '));
        EXPECT_EQ(AplicaPlantilla(QStringLiteral("|") + c.imagen + QStringLiteral("|"), {c.valor}),
                  QStringLiteral("|") + campo + QStringLiteral("|"));
        EXPECT_EQ(CampoNumerico(c.valor, c.imagen), campo);
    }
}

TEST(ImagenesNumericas, UnImporteOrdinarioSeImprimeIgualEnTextoQueEnDoble)
{
    // Amounts of four decimals as reports hold them, below where a double loses its cents: the
    // exact text prints what the double printed, in every picture of up to four decimals (with
    // more, a double shows its binary digits).
    std::mt19937_64 azar(16122026);
    std::uniform_int_distribution<long long> diezmilesimos(-100000000000000LL, 100000000000000LL);
    std::vector<long long> cifras = {0, 1, -1, 50, -50, 26750, -26750, 10050, 49999, 50000, 999999999999LL};
    for (int i = 0; i < 3000; ++i) cifras.push_back(diezmilesimos(azar) / (i % 3 == 0 ? 1 : i % 3 == 1 ? 1000 : 1000000));
    QStringList diferencias;
    for (const QString& imagen : kImagenes) {
        if (referencia::Lee(imagen).decimales > 4) continue;
        for (const long long d : cifras) {
            const long long a = d < 0 ? -d : d;
            const QString texto = QStringLiteral("%1%2.%3")
                                      .arg(d < 0 ? QStringLiteral("-") : QString())
                                      .arg(a / 10000)
                                      .arg(a % 10000, 4, 10, QLatin1Char('0'));
            const double doble = double(d) / 10000.0;
            if (FormatoImagen(texto, imagen) != FormatoImagen(doble, imagen) ||
                CampoNumerico(texto, imagen) != CampoNumerico(doble, imagen))
                diferencias << QStringLiteral("%1 '%2': '%3' en vez de '%4'")
                                   .arg(texto, imagen, FormatoImagen(texto, imagen), FormatoImagen(doble, imagen));
            if (diferencias.size() > 20) break;
        }
    }
    EXPECT_TRUE(diferencias.isEmpty()) << diferencias.join(QLatin1Char('\n')).toStdString();
}


TEST(ImagenesNumericas, UnDobleSeImprimeDeSusCifrasDecimales)
{
    // A double prints from its decimal text: its first 15 significant digits, or, where those do
    // not reach past the picture's decimals, the shortest text that reads back as the same
    // double; halves of that text round away from zero.
    const QString dos = QStringLiteral("##,###,###,###,###,##0.00");
    const QString tres = QStringLiteral("###,###,###,##0.000");
    struct Caso {
        double valor;
        QString imagen;
        const char* esperado;  // FormatoImagen: no padding
    } casos[] = {
        {0.0, dos, "0.00"},
        {-0.0, dos, "0.00"},
        {0.005, dos, "0.01"},
        {-0.004, dos, "0.00"},
        {1.005, dos, "1.01"},
        {0.335 * 3, dos, "1.01"},  // not 1.005 in its last binary places: they decide nothing
        {2.675, dos, "2.68"},
        {-2.675, dos, "-2.68"},
        {1234.565, dos, "1,234.57"},
        {-1234.565, dos, "-1,234.57"},
        {0.1 + 0.2, dos, "0.30"},
        {1.23456, dos, "1.23"},
        {-987654.3219, tres, "-987,654.322"},
        {4999999.995, dos, "5,000,000.00"},
        // Computed figures whose 15th digit rounds up to a half: that half is not theirs.
        {1119457995.2649958, dos, "1,119,457,995.26"},
        {-1158260743.1749959, dos, "-1,158,260,743.17"},
        {1149691647.6814959, tres, "1,149,691,647.681"},
        {353725176254.70435, dos, "353,725,176,254.70"},
        {983809321486.0, tres, "983,809,321,486.000"},
        {1234567890123.125, dos, "1,234,567,890,123.13"},  // an exact half, past the 15 digits
        {9999999999999.99, dos, "9,999,999,999,999.99"},
        {-9999999999999.99, dos, "-9,999,999,999,999.99"},
        {12345678901234.57, dos, "12,345,678,901,234.57"},
        {-12345678901234.57, dos, "-12,345,678,901,234.57"},
        {99999999999999.98, dos, "99,999,999,999,999.98"},
        {1e15, dos, "1,000,000,000,000,000.00"},
        {9007199254740993.0, QStringLiteral("#"), "9007199254740992"},
        {1e22, QStringLiteral("#,##0"), "10,000,000,000,000,000,000,000"},
        {0.1, QStringLiteral("#.0000000000000000000"), ".1000000000000000000"},
        {1.0 / 3, QStringLiteral("0.000000000000000000"), "0.333333333333333300"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::number(c.valor, 'g', 17).toStdString() + " " + c.imagen.toStdString());
        const QString esperado = QString::fromUtf8(c.esperado);
        EXPECT_EQ(FormatoImagen(c.valor, c.imagen), esperado);
        EXPECT_EQ(FormatoImagen(QVariant(c.valor), c.imagen), esperado);
        const QString campo = esperado.rightJustified(c.imagen.size(), QLatin1Char(' '));
        EXPECT_EQ(CampoNumerico(c.valor, c.imagen), campo);
        EXPECT_EQ(AplicaPlantilla(QStringLiteral("|") + c.imagen + QStringLiteral("|"), {c.valor}),
                  QStringLiteral("|") + campo + QStringLiteral("|"));
    }
}

TEST(ImagenesNumericas, UnDobleGrandeSeImprimeComoSuTextoMasCorto)
{
    // Past where 15 digits reach the picture's decimals, every double of the sample prints as
    // the shortest text that reads back as it (printed exactly, as texts are).
    QStringList diferencias;
    for (const QString& imagen : kImagenes) {
        const int decimales = referencia::Lee(imagen).decimales;
        for (const double valor : ValoresDePrueba()) {
            if (!std::isfinite(valor) || std::fabs(valor) * std::pow(10.0, decimales) < 1e15) continue;
            const QString texto = QString::number(valor, 'g', QLocale::FloatingPointShortest);
            if (CampoNumerico(valor, imagen) != CampoNumerico(texto, imagen))
                diferencias << QStringLiteral("%1 '%2': '%3' en vez de '%4'")
                                   .arg(texto, imagen, CampoNumerico(valor, imagen), CampoNumerico(texto, imagen));
            if (diferencias.size() > 20) break;
        }
    }
    EXPECT_TRUE(diferencias.isEmpty()) << diferencias.join(QLatin1Char('\n')).toStdString();
}

TEST(ImagenesNumericas, UnImporteOrdinarioEnDobleSeImprimeComoAntes)
{
    // Amounts of two to four decimals up to 1E9, both signs: the decimal digits print what the
    // former rounding printed, in the widths and pictures reports use.
    const QStringList imagenes = {QStringLiteral("###,###,###,##0.00"), QStringLiteral("#,###,###,##0.0000"),
                                  QStringLiteral("##,###,###.##0"), QStringLiteral("#######0.0"),
                                  QStringLiteral("#########0"), QStringLiteral("###,###.#0")};
    std::mt19937_64 azar(17122026);
    std::uniform_int_distribution<long long> entero(0, 999999999LL), fraccion(0, 9999);
    std::uniform_int_distribution<int> decimales(2, 4), signo(0, 1);
    QStringList diferencias;
    for (int i = 0; i < 60000 && diferencias.size() <= 20; ++i) {
        const int d = decimales(azar);
        const double escala = d == 2 ? 100.0 : d == 3 ? 1000.0 : 10000.0;
        const double valor = (signo(azar) ? -1.0 : 1.0) *
                             (double(entero(azar)) + double(fraccion(azar) % (long long)escala) / escala);
        for (const QString& imagen : imagenes)
            if (CampoNumerico(valor, imagen) != referencia::Campo(valor, imagen))
                diferencias << QStringLiteral("%1 '%2': '%3' en vez de '%4'")
                                   .arg(valor, 0, 'g', 17)
                                   .arg(imagen, CampoNumerico(valor, imagen), referencia::Campo(valor, imagen));
    }
    EXPECT_TRUE(diferencias.isEmpty()) << diferencias.join(QLatin1Char('\n')).toStdString();
}

TEST(ImagenesNumericas, UnDobleEnUnCampoDeTextoSeEscribeDeSusCifras)
{
    // Up to six decimals, trailing zeros dropped, from the same decimal digits a numeric field
    // takes: no binary noise on a large amount, no sign on what rounds to zero.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        QVariant valor;
        const char* esperado;
    } casos[] = {
        {0.0, "0"},
        {2.5, "2.5"},
        {-1234.5, "-1234.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333"},
        {2.0000005, "2.000001"},
        {-0.0000004, "0"},
        {12345678901234.57, "12345678901234.57"},
        {9999999999999.99, "9999999999999.99"},
        {1e20, "100000000000000000000"},
        {QVariant(0.1f), "0.1"},
        {inf, "inf"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(ValorTexto(c.valor).toStdString(), c.esperado) << c.esperado;
        EXPECT_EQ(AplicaPlantilla(QStringLiteral("|\\                      \\|"), {c.valor}).toStdString(),
                  "|" + QString::fromUtf8(c.esperado).leftJustified(24, QLatin1Char(' ')).toStdString() + "|");
    }
}
