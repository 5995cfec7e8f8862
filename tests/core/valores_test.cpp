/*
 * Checks the conversions between typed text, nullable database values, doubles and Moneda, an
 * amount counted in ten-thousandths within the int64 range. Tables of inputs and expected results
 * feed short loops that print the input when a row fails. Two policies run side by side: lenient
 * readers fall back to a default or to zero, while ImporteCapturado, DeDobleEnRango and SumaExacta
 * return nullopt. Rounding has two rules as well: reading into Moneda sends ties to the even
 * neighbour, while Redondea2 and its relatives send them away from zero.
 */
#include <gtest/gtest.h>

#include "core/limites_columna.h"
#include "core/redondeo.h"
#include "core/valores.h"

#include <QDateTime>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

using namespace provexa;

TEST(Valores, ValLeeComoElLectorClasico)
{
    // Blanks are skipped even between digits, so "1 2 3" reads 123, and reading stops at the first
    // character that cannot continue the number, so the comma in 1,234.50 leaves 1. D serves as an
    // exponent letter like E, and an exponent without digits is dropped, so 1e reads 1. &H and &O
    // introduce hexadecimal and octal: 1F is 16 + 15 = 31 and 17 is 8 + 7 = 15.
    const struct {
        const char* texto;
        double esperado;
    } casos[] = {
        {"", 0},          {"abc", 0},         {"  12", 12},        {"\t\n 12", 12},
        {"1 2 3", 123},   {"12abc", 12},      {"-3.5", -3.5},      {"+7", 7},
        {".5", 0.5},      {"1,234.50", 1},    {"1.5.2", 1.5},      {"2E3", 2000},
        {"2d2", 200},     {"1e", 1},          {"1.5e-1x", 0.15},   {"&H1F", 31},
        {"&hff", 255},    {"&O17", 15},       {"$5", 0},           {"- 4", -4},
        {"1e-400", 0},    {"-2.5D-999", 0},   {"5.", 5},  // too small for a double: zero
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(Valores, LectoresDeNulosYConvertidores)
{
    const QVariant nulo;
    EXPECT_EQ(NuloAEntero(nulo, 0), 0);
    EXPECT_EQ(NuloAEntero(nulo, 9), 9);
    EXPECT_EQ(NuloAEntero(QStringLiteral("  12  "), 0), 12);
    // 40000 is past the 16-bit maximum of 32767, so the default comes back instead of a wrapped
    // number.
    EXPECT_EQ(NuloAEntero(40000, -1), -1);
    EXPECT_EQ(NuloAEntero(2.5, 0), 2);  // ties to even
    EXPECT_EQ(NuloAEntero(3.5, 0), 4);
    EXPECT_EQ(NuloAEntero(-2.5, 0), -2);
    EXPECT_EQ(TextoAEntero(QStringLiteral("32767.5"), 7), 7);  // would round past the range
    EXPECT_EQ(TextoAEntero(QStringLiteral("-32768"), 7), -32768);
    EXPECT_EQ(TextoALargo(QStringLiteral("2147483648"), 5), 5);
    EXPECT_EQ(TextoALargo(QStringLiteral("-2147483648"), 5), -2147483648LL);
    EXPECT_EQ(TextoAByte(QStringLiteral("255"), 1), 255);
    EXPECT_EQ(TextoAByte(QStringLiteral("256"), 1), 1);
    EXPECT_EQ(TextoAByte(QStringLiteral("-1"), 1), 1);
    // The range is that of the value read, before it is rounded.
    const struct {
        // 255.4 is refused as a byte although it would round to 255, and -0.3 although it would
        // round to 0. The halves 254.5 and 0.5 lie inside the range and go to the even neighbours,
        // 254 and 0.
        const char* texto;
        int entero, largo, byte;  // defaults 9, 9, 9
    } limites[] = {
        {"32767.4", 9, 32767, 9},          {"-32768.4", 9, -32768, 9},
        {"2147483647.4", 9, 9, 9},         {"-2147483648.4", 9, 9, 9},
        {"255.4", 255, 255, 9},            {"-0.3", 0, 0, 9},
        {"254.5", 254, 254, 254},          {"0.5", 0, 0, 0},
    };
    for (const auto& c : limites) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(TextoAEntero(t, 9), c.entero) << c.texto;
        EXPECT_EQ(TextoALargo(t, 9), c.largo) << c.texto;
        EXPECT_EQ(TextoAByte(t, 9), c.byte) << c.texto;
    }
    // Whole numbers as the engines give them read as their text would.
    for (const QVariant& v : {QVariant(7), QVariant(qlonglong(-2147483648LL)), QVariant(qlonglong(2147483647)),
                              QVariant(qlonglong(2147483648LL)), QVariant(qlonglong(-2147483649LL)),
                              QVariant(qlonglong(1) << 40)})
        EXPECT_EQ(NuloALargo(v, 9), TextoALargo(v.toString(), 9)) << v.toString().toStdString();
    // The two extremes part ways: a figure too large for a double gives the default 3, while one
    // too small for it is a valid zero.
    EXPECT_DOUBLE_EQ(TextoADoble(QStringLiteral("1e400"), 3), 3);
    EXPECT_DOUBLE_EQ(TextoADoble(QStringLiteral("1e-400"), 3), 0);
    EXPECT_DOUBLE_EQ(NuloADoble(QStringLiteral(" 12.75 "), 0), 12.75);
    EXPECT_EQ(NuloATexto(QStringLiteral("  hola  "), QStringLiteral("x")), QStringLiteral("hola"));
    EXPECT_EQ(NuloATexto(nulo, QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(NuloATexto(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(NuloACero(nulo).toInt(), 0);
    EXPECT_EQ(NuloACero(QStringLiteral("a")).toString(), QStringLiteral("a"));

    EXPECT_TRUE(NuloABooleano(true));
    EXPECT_TRUE(NuloABooleano(1));   // a bit column as our engines return it
    EXPECT_TRUE(NuloABooleano(-1));  // true written as -1
    EXPECT_FALSE(NuloABooleano(0));
    // A 2 is false here, unlike in a C++ conversion to bool, so a plain cast cannot replace this
    // function.
    EXPECT_FALSE(NuloABooleano(2));
    EXPECT_TRUE(NuloABooleano(nulo, true));
    // Starts as true so that the check after the call proves that the call itself cleared it.
    bool ok = true;
    EXPECT_FALSE(NuloABooleano(QStringLiteral("quizá"), false, &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(NuloAEstiloFuente(true), 1);
    EXPECT_EQ(NuloAEstiloFuente(false), 0);

    EXPECT_EQ(NuloAFecha(QDateTime(QDate(2026, 2, 28), QTime(10, 5))), QDate(2026, 2, 28));
    // Slashed dates are read day first: 05/03/2018 is 5 March, not 3 May.
    EXPECT_EQ(NuloAFecha(QStringLiteral(" 05/03/2018 ")), QDate(2018, 3, 5));
    EXPECT_EQ(NuloAFecha(QStringLiteral("2018-03-05")), QDate(2018, 3, 5));
    EXPECT_EQ(NuloAFecha(nulo, QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_FALSE(NuloAFecha(QStringLiteral("no es fecha"), {}, &ok).isValid());
    EXPECT_FALSE(ok);
}

TEST(Valores, ImportesCapturados)
{
    // The two readers differ on the currency sign. TextoAMoneda drops it and gets 1234.50 x 10000
    // = 12345000, while QuitaComasMoneda does not, so the same text with a $ reads as zero.
    EXPECT_EQ(TextoAMoneda(QStringLiteral("$ 1,234.50")), Moneda::DeDiezmilesimos(12345000));
    EXPECT_EQ(QuitaComasMoneda(QStringLiteral("1,234.50")), Moneda::DeDiezmilesimos(12345000));
    EXPECT_EQ(QuitaComasMoneda(QStringLiteral("$1,234.50")), Moneda());
    // Four decimals, ties to even.
    EXPECT_EQ(Moneda::DeDoble(0.03125).Diezmilesimos(), 312);
    // 0.03125 and 0.09375 are exact in binary, so these are true ties: 312.5 goes down to 312 and
    // 937.5 goes up to 938.
    EXPECT_EQ(Moneda::DeDoble(0.09375).Diezmilesimos(), 938);
    EXPECT_EQ(TextoAMoneda(QStringLiteral("-12.34567")).Diezmilesimos(), -123457);

    // Amounts are read exactly, to the last cent of the largest amount a column holds; a double
    // reading made 99999999999999.9999 into 1E14.
    const struct {
        // In ten-thousandths, 0.00005 is half a unit and goes to 0, 0.00015 is one and a half and
        // goes to 2, and a digit beyond the half, as in 0.000050001, lifts the result to 1. The
        // last row is a single unit above the largest amount, 922337203685477.5807.
        const char* texto;
        int64_t diezmilesimos;
    } exactos[] = {
        {"99,999,999,999,999.9999", 999999999999999999},
        {"-99999999999999.9999", -999999999999999999},
        {"$ 12,345,678,901,234.56", 123456789012345600},
        {"0.00005", 0},            // a tie goes to the even neighbour
        {"0.00015", 2},
        {"0.000050001", 1},        // above the tie
        {"2.675", 26750},
        {"1.5E3", 15000000},       // an exponent keeps the general reading
        {"12abc", 120000},         // the leading number, as always
        {"abc", 0},
        {"922337203685477.5808", 0},  // beyond the amount's range, as before
    };
    for (const auto& c : exactos)
        EXPECT_EQ(TextoAMoneda(QString::fromUtf8(c.texto)).Diezmilesimos(), c.diezmilesimos) << c.texto;
    EXPECT_EQ(QuitaComasMoneda(QStringLiteral("99,999,999,999,999.9999")).Diezmilesimos(), 999999999999999999);

    // A minus counts only in front, so 12-3 becomes 123 and a-5 becomes 5. A second point ends the
    // reading rather than being skipped: -12.5.3 gives -12.5, not -12.53. Text without digits
    // leaves an empty string, even if it holds a point.
    const struct {
        const char* texto;
        const char* esperado;
    } solo[] = {{"-12.5.3", "-12.5"}, {"abc", ""}, {" $1,234.50 ", "1234.50"}, {".", ""},
                {"12-3", "123"},      {"a-5", "5"}};
    for (const auto& c : solo) EXPECT_EQ(SoloNumeros(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
    EXPECT_DOUBLE_EQ(ValorNumerico(QStringLiteral("$-1,234.5")), 1234.5);  // "-" only counts first
    EXPECT_DOUBLE_EQ(ValorNumerico(QStringLiteral("-1,234.5")), -1234.5);
}

TEST(Valores, ImporteCapturadoSoloSiEsImporteYCabeEnSuColumna)
{
    // The column takes fourteen whole digits and four decimals, and the limit is applied after
    // rounding: 99999999999999.99995 is a tie whose even neighbour is 100000000000000, one digit
    // too many. Nothing is read in part, so 12abc, which TextoAMoneda takes as 12, is refused
    // here, and so are exponents. Empty text is an amount of zero, but a lone sign or point is not
    // an amount.
    const struct {
        const char* texto;
        std::optional<int64_t> diezmilesimos;
    } casos[] = {
        {"", 0},
        {" $ 1,234.50 ", 12345000},
        {"-5", -50000},
        {"0.00005", 0},
        {"99,999,999,999,999.9999", 999999999999999999},
        {"-99999999999999.9999", -999999999999999999},
        {"00000099999999999999.99", 999999999999999900},   // leading zeros are no digits
        {"99999999999999.99995", std::nullopt},             // rounds past the column
        {"100,000,000,000,000", std::nullopt},
        {"1,000,000,000,000,000", std::nullopt},
        {"123456789012345.67", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12abc", std::nullopt},
        {"1E3", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto& c : casos) {
        const std::optional<Moneda> m = ImporteCapturado(QString::fromUtf8(c.texto));
        // This must hold before the values are compared, since the expected optional is
        // dereferenced whenever m has a value.
        ASSERT_EQ(m.has_value(), c.diezmilesimos.has_value()) << c.texto;
        if (m) {
            EXPECT_EQ(m->Diezmilesimos(), *c.diezmilesimos) << c.texto;
        }
    }
}

TEST(Valores, RedondeoConLasConstantesDelSistema)
{
    // These functions round up slightly before the half, so that 1.005, which a double stores a
    // little below that figure, still gives 1.01. Pairs of rows bracket the turning point:
    // RedondeaEntero leaves 2.4996 at 2 but takes 2.49975 to 3. Negative numbers mirror positive
    // ones. RedondeaCentavos2 lands on even cents: 1.01 goes up to 1.02, while 1.0089 falls to
    // 1.00.
    const struct {
        double (*f)(double);
        // Needed for the failure message, because a function pointer would not tell which rounding
        // failed.
        const char* nombre;
        double x, esperado;
    } casos[] = {
        {Redondea2, "2", 2.675, 2.68},       {Redondea2, "2", -2.675, -2.68},
        {Redondea2, "2", 2.674, 2.67},       {Redondea2, "2", 0, 0},
        {Redondea2, "2", 1.005, 1.01},       {Redondea2, "2", 1234.565, 1234.57},
        {Redondea2, "2", -0.004, 0},         {Redondea2, "2", 0.0049969, 0},
        {Redondea2, "2", 0.0049971, 0.01},   // the excess 0.000003 reaches up
        {RedondeaEntero, "E", 2.5, 3},       {RedondeaEntero, "E", -2.5, -3},
        {RedondeaEntero, "E", 2.4996, 2},    {RedondeaEntero, "E", 2.49975, 3},
        {Redondea1, "1", 0.25, 0.3},         {Redondea1, "1", -0.25, -0.3},
        {Redondea1, "1", 0.2496, 0.2},       {Redondea1, "1", 0.249975, 0.3},
        {Redondea3, "3", 1.0005, 1.001},     {Redondea3, "3", -1.0005, -1.001},
        {Redondea3, "3", 1.0004996, 1.000},  {Redondea3, "3", 1.00049975, 1.001},
        {Redondea4, "4", 1.00005, 1.0001},   {Redondea4, "4", -1.00005, -1.0001},
        {Redondea4, "4", 1.0000496, 1.0},    {Redondea4, "4", 1.0000498, 1.0001},
        {Redondea6, "6", 0.0000005, 0.000001}, {Redondea6, "6", -0.0000005, -0.000001},
        {Redondea6, "6", 0.000000496, 0},    {Redondea6, "6", 0.000000498, 0.000001},
        {RedondeaCentavos2, "C", 1.03, 1.04}, {RedondeaCentavos2, "C", 1.01, 1.02},
        {RedondeaCentavos2, "C", 1.0089, 1.0}, {RedondeaCentavos2, "C", -1.03, -1.04},
        {RedondeaCentavos2, "C", 1.05, 1.06}, {RedondeaCentavos2, "C", 0, 0},
    };
    // Figures such as 2.68 have no exact double, so a tolerance is needed; 1e-12 is far below the
    // finest step tested, 0.000001.
    for (const auto& c : casos)
        EXPECT_NEAR(c.f(c.x), c.esperado, 1e-12) << "Redondea" << c.nombre << "(" << c.x << ")";

    // As Moneda, 2.675 is exactly 26750 ten-thousandths, a true tie that goes away from zero.
    // 2.6749 is 26749 and falls to 2.67, so there is no early turning point here.
    EXPECT_EQ(Redondea2Moneda(Moneda::DeDoble(2.675)), Moneda::DeDoble(2.68));
    EXPECT_EQ(Redondea2Moneda(Moneda::DeDoble(-2.675)), Moneda::DeDoble(-2.68));
    EXPECT_EQ(Redondea2Moneda(Moneda::DeDoble(2.6749)), Moneda::DeDoble(2.67));
    EXPECT_EQ(Redondea2Moneda(Moneda()), Moneda());
    // Whole numbers with halves to the even one, exactly on the ten-thousandths.
    for (const auto& [valor, entero] : {std::pair{2.5, 2.0}, {3.5, 4.0}, {-2.5, -2.0}, {-3.5, -4.0}, {2.5001, 3.0},
                                        {-0.4999, 0.0}, {7.0, 7.0}})
        EXPECT_EQ(EnteroPar(Moneda::DeDoble(valor)), Moneda::DeDoble(entero)) << valor;
}

TEST(Valores, NoNumerosYDesbordesNoDanBasura)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A value that is not finite must print as nothing, so that no "nan" or "inf" reaches a text
    // built from these functions.
    for (double v : {nan, inf, -inf}) {
        EXPECT_EQ(TextoNumero(v), QString()) << v;
        EXPECT_EQ(TextoValor(v), QString()) << v;
        EXPECT_EQ(RellenaCeros(v, 5), QString()) << v;
        EXPECT_EQ(FormatoNumeroVacio(v, 2), QString()) << v;
    }
    EXPECT_EQ(RellenaCeros(QStringLiteral("1e400"), 3), QString());  // Val reads infinity

    // The range is lopsided: minimo lies one unit further from zero than maximo. That is why zero
    // minus minimo, and minimo times -1, must give nullopt below.
    const Moneda maximo = Moneda::DeDiezmilesimos(std::numeric_limits<int64_t>::max());
    const Moneda minimo = Moneda::DeDiezmilesimos(std::numeric_limits<int64_t>::min());
    const Moneda uno = Moneda::DeDoble(1);
    // 3.5 x 51.1157 is 178.90495, or 1789049.5 ten-thousandths, a tie that goes to the even
    // 1789050. Likewise 0.5 x 0.0001 is half a unit and gives zero, while 1.5 x 0.0001 is one and
    // a half and gives two. 1e9 x 1e6 is 1e15, above the limit of about 9.22e14, although both
    // factors fit.
    const struct {
        std::optional<Moneda> resultado;
        std::optional<Moneda> esperado;
    } casos[] = {
        {Moneda::Suma(Moneda::DeDoble(1.25), Moneda::DeDoble(-3.5)), Moneda::DeDoble(-2.25)},
        {Moneda::Resta(Moneda::DeDoble(1.25), Moneda::DeDoble(-3.5)), Moneda::DeDoble(4.75)},
        {Moneda::Suma(maximo, Moneda()), maximo},
        {Moneda::Suma(maximo, Moneda::DeDiezmilesimos(1)), std::nullopt},
        {Moneda::Suma(minimo, Moneda::DeDiezmilesimos(-1)), std::nullopt},
        {Moneda::Resta(minimo, uno), std::nullopt},
        {Moneda::Resta(maximo, Moneda::DeDoble(-0.0001)), std::nullopt},
        {Moneda::Resta(Moneda(), minimo), std::nullopt},
        // Products are exact, then rounded to four decimals with ties to even.
        {Moneda::Producto(Moneda::DeDoble(3.5), Moneda::DeDoble(51.1157)), Moneda::DeDoble(178.905)},
        {Moneda::Producto(Moneda::DeDoble(-3.5), Moneda::DeDoble(51.1157)), Moneda::DeDoble(-178.905)},
        {Moneda::Producto(Moneda::DeDoble(0.5), Moneda::DeDoble(0.0001)), Moneda()},
        {Moneda::Producto(Moneda::DeDoble(1.5), Moneda::DeDoble(0.0001)), Moneda::DeDoble(0.0002)},
        {Moneda::Producto(Moneda::DeDoble(0.0001), Moneda::DeDoble(0.0001)), Moneda()},
        {Moneda::Producto(Moneda::DeDoble(123456789.1234), Moneda::DeDoble(1000)), Moneda::DeDoble(123456789123.4)},
        {Moneda::Producto(maximo, uno), maximo},
        {Moneda::Producto(Moneda::DeDoble(1e9), Moneda::DeDoble(1e6)), std::nullopt},
        {Moneda::Producto(minimo, Moneda::DeDoble(-1)), std::nullopt},
    };
    for (size_t i = 0; i < std::size(casos); ++i) EXPECT_EQ(casos[i].resultado, casos[i].esperado) << i;

    // Rounding to cents at the edges of the range stays inside it.
    EXPECT_EQ(Redondea2Moneda(maximo).Diezmilesimos(), 9223372036854775800);
    // One unit short of the cent that ends in 5800, so it goes up, and that cent still fits
    // because maximo ends in 5807. Maximo itself drops seven units to the same cent.
    EXPECT_EQ(Redondea2Moneda(Moneda::DeDiezmilesimos(9223372036854775799)).Diezmilesimos(), 9223372036854775800);
    EXPECT_EQ(Redondea2Moneda(minimo).Diezmilesimos(), -9223372036854775800);
    // This is 51 units beyond the cent that ends in 5700, so it moves away from zero to the one
    // that ends in 5800, eight units inside minimo.
    EXPECT_EQ(Redondea2Moneda(Moneda::DeDiezmilesimos(-9223372036854775751)).Diezmilesimos(), -9223372036854775800);
}

TEST(Valores, SumaExactaSinDesbordes)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // The order of the terms matters, because each partial sum must fit. kMax, kMin, 1 passes
    // through -1 and ends at 0, whereas kMax, 1, -1 leaves the range at its second term.
    const struct {
        const char* caso;
        std::vector<int64_t> diezmilesimos;
        std::optional<int64_t> esperado;
    } casos[] = {
        {"vacia", {}, 0},
        {"centavos", {1250, 1, 9999, 50}, 11300},  // 0.125 + 0.0001 + 0.9999 + 0.005
        {"negativos", {-123456, 23456, -100000}, -200000},
        {"justo en el maximo", {kMax - 10, 4, 6}, kMax},
        {"justo en el minimo", {kMin + 10, -4, -6}, kMin},
        {"uno mas alla del maximo", {kMax - 10, 4, 7}, std::nullopt},
        {"uno mas alla del minimo", {kMin, -1}, std::nullopt},
        // The true total fits, but a partial sum left the type: no result, never a wrapped one.
        {"desborda y vuelve al rango", {kMax, 1, -1}, std::nullopt},
        {"desborda hacia abajo y vuelve", {kMin, -5, 10}, std::nullopt},
        {"maximo y minimo se anulan", {kMax, kMin, 1}, 0},
    };
    // Tells SumaExacta how to get a Moneda out of each raw int64; the form without it, used
    // further down, takes Moneda elements directly.
    const auto comoMoneda = [](int64_t d) { return Moneda::DeDiezmilesimos(d); };
    for (const auto& c : casos) {
        // An absent expectation must stay nullopt. Replacing it with a default amount would make
        // an overflow look like a total of zero.
        const std::optional<Moneda> esperado =
            c.esperado ? std::optional<Moneda>(Moneda::DeDiezmilesimos(*c.esperado)) : std::nullopt;
        EXPECT_EQ(SumaExacta(c.diezmilesimos, comoMoneda), esperado) << c.caso;
        std::vector<Moneda> importes;
        // The running total must agree with both forms of SumaExacta, including on overflow, so
        // code may add amounts one at a time or all at once and get the same answer.
        TotalExacto acumulado;
        for (int64_t d : c.diezmilesimos) {
            importes.push_back(Moneda::DeDiezmilesimos(d));
            acumulado.Agrega(Moneda::DeDiezmilesimos(d));
        }
        EXPECT_EQ(SumaExacta(importes), esperado) << c.caso;
        EXPECT_EQ(acumulado.Valor(), esperado) << c.caso;
    }

    // An unknown amount leaves the total unknown, whatever follows.
    const std::vector<std::optional<Moneda>> conDesconocido = {Moneda::DeDiezmilesimos(5), std::nullopt,
                                                               Moneda::DeDiezmilesimos(7)};
    // The projection hands over the optional itself, so the gap reaches the sum; 5 and 7 around an
    // unknown must not come out as 12.
    EXPECT_EQ(SumaExacta(conDesconocido, [](const std::optional<Moneda>& m) { return m; }), std::nullopt);
    TotalExacto total;
    for (const auto& m : conDesconocido) total.Agrega(m);
    EXPECT_EQ(total.Valor(), std::nullopt);
    // The compiler evaluates this, so SumaExacta and the Moneda functions it uses must remain
    // constexpr or the test no longer builds.
    static_assert(SumaExacta(std::array<Moneda, 2>{Moneda::DeDiezmilesimos(1), Moneda::DeDiezmilesimos(2)}) ==
                  Moneda::DeDiezmilesimos(3));
}

TEST(Valores, ImporteDeUnDobleFueraDelRangoNoEsCero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The bound of 9.2e14 is itself excluded, in both signs, and sits a little inside the real
    // edge of the type. Just below it the result ends in 89760 rather than 90000, because near
    // 9.2e18 neighbouring doubles are 1024 apart and the scaled amount falls on the nearest one.
    const struct {
        double valor;
        std::optional<int64_t> diezmilesimos;
    } casos[] = {
        {0, 0},
        {0.03125, 312},  // a tie at the fifth decimal goes to the even neighbour
        {-0.00005, 0},
        {-1234.5, -12345000},
        {919999999999999.0, 9199999999999989760},  // just below the bound
        {9.2e14, std::nullopt},
        {-9.2e14, std::nullopt},
        {1e300, std::nullopt},
        {nan, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
    };
    for (const auto& c : casos) {
        const std::optional<Moneda> leido = Moneda::DeDobleEnRango(c.valor);
        EXPECT_EQ(leido.has_value(), c.diezmilesimos.has_value()) << c.valor;
        // A difference in presence was already reported above without ending the test, so the
        // values are compared only when both exist.
        if (leido && c.diezmilesimos) {
            EXPECT_EQ(leido->Diezmilesimos(), *c.diezmilesimos) << c.valor;
        }
        // The plain reading keeps its answers: the same amount in range, 0 outside it.
        EXPECT_EQ(Moneda::DeDoble(c.valor), leido.value_or(Moneda())) << c.valor;
    }
}

TEST(Valores, RellenosYTextosDeNumeros)
{
    // For RellenaCeros the width is a minimum: 1234 at width 3 stays whole. Width 0 still gives
    // empty text, not the bare number.
    EXPECT_EQ(RellenaCeros(7, 3), QStringLiteral("007"));
    EXPECT_EQ(RellenaCeros(1234, 3), QStringLiteral("1234"));
    EXPECT_EQ(RellenaCeros(7, 0), QString());
    // The text is read as a number first, which drops the blanks inside it: " 4 2 " is 42, then
    // 0042.
    EXPECT_EQ(RellenaCeros(QStringLiteral(" 4 2 "), 4), QStringLiteral("0042"));
    EXPECT_EQ(RellenaCeros(2.5, 5), QStringLiteral("002.5"));
    EXPECT_EQ(RellenaCerosIzquierda(QStringLiteral("12"), 5), QStringLiteral("00012"));
    // Unlike RellenaCeros, this width is exact and the excess is cut from the left, leaving the
    // last digits. RellenaIzquierda cuts the same way, while RellenaDerecha keeps the first
    // characters.
    EXPECT_EQ(RellenaCerosIzquierda(QStringLiteral("123456"), 4), QStringLiteral("3456"));
    EXPECT_EQ(RellenaDerecha(QStringLiteral("ab"), 4), QStringLiteral("ab  "));
    EXPECT_EQ(RellenaDerecha(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    // A null counts as empty text and still fills the width.
    EXPECT_EQ(RellenaDerecha(QVariant(), 3), QStringLiteral("   "));
    EXPECT_EQ(RellenaIzquierda(QStringLiteral("ab"), 4), QStringLiteral("  ab"));
    EXPECT_EQ(RellenaIzquierda(QStringLiteral("abcdef"), 4), QStringLiteral("cdef"));
    EXPECT_EQ(RellenaIzquierda(QVariant(), 2), QStringLiteral("  "));
    EXPECT_EQ(AlineaDerecha(15.5, 6), QStringLiteral("  15.5"));
    // A zero prints as nothing, whether it comes as a number, a null or text. This is judged
    // before rounding: 0.004 with two decimals is not zero and prints 0.00 in the table below.
    EXPECT_EQ(FormatoNumeroVacio(0, 2), QString());
    EXPECT_EQ(FormatoNumeroVacio(QVariant(), 2), QString());
    EXPECT_EQ(FormatoNumeroVacio(QStringLiteral("0.00"), 2), QString());
    EXPECT_EQ(FormatoNumeroVacio(1234567.5, 2), QStringLiteral("1,234,567.50"));
    EXPECT_EQ(FormatoNumeroVacio(-0.5, 2), QStringLiteral("-0.50"));
    EXPECT_EQ(FormatoNumeroVacio(QStringLiteral("1234.6"), 0), QStringLiteral("1,235"));
    // Halves round away from zero on the number as written, like the rounding of amounts.
    const struct {
        // 0.0625 is exact in binary and gives 0.063, where ties to even would give 0.062.
        // 999999.995 carries into a new thousands group. -0.004 loses its sign once no digit but
        // zero is left, and a count of -1 decimals prints like 0.
        double valor;
        int decimales;
        const char* esperado;
    } formatos[] = {
        {2.675, 2, "2.68"},        {-2.675, 2, "-2.68"},      {1.005, 2, "1.01"},
        {1234.565, 2, "1,234.57"}, {2.674, 2, "2.67"},        {999999.995, 2, "1,000,000.00"},
        {0.5, 0, "1"},             {0.4, 0, "0"},             {0.004, 2, "0.00"},
        {-0.004, 2, "0.00"},       {0.0625, 3, "0.063"},      {123.0, 0, "123"},
        {1234567.0, -1, "1,234,567"}, {100.0, 3, "100.000"},  {0.00012, 4, "0.0001"},
    };
    for (const auto& c : formatos)
        EXPECT_EQ(FormatoNumeroVacio(c.valor, c.decimales), QString::fromUtf8(c.esperado)) << c.valor;
    EXPECT_TRUE(EsTodoCeros(QString()));
    EXPECT_TRUE(EsTodoCeros(QStringLiteral("   ")));
    EXPECT_TRUE(EsTodoCeros(QStringLiteral(" 000 ")));
    // Blanks are ignored around the zeros but not between them, so this is not a text of zeros,
    // although an empty one counts as such.
    EXPECT_FALSE(EsTodoCeros(QStringLiteral("0 0")));
    EXPECT_FALSE(EsTodoCeros(QStringLiteral("001")));
    // Numbers print with at most fifteen significant digits: 123456789012345 just fits, 1e20 turns
    // to exponent form, and 0.1 + 0.2, held as 0.30000000000000004, comes out as 0.3.
    EXPECT_EQ(TextoNumero(1e20), QStringLiteral("1E+20"));
    EXPECT_EQ(TextoNumero(123456789012345.0), QStringLiteral("123456789012345"));
    EXPECT_EQ(TextoNumero(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(TextoNumero(-7), QStringLiteral("-7"));
    // Just below a power of ten the fifteen digits are kept, not rounded up to the power.
    EXPECT_EQ(TextoNumero(9999999999999.99), QStringLiteral("9999999999999.99"));
    EXPECT_EQ(TextoNumero(-999999999.999999), QStringLiteral("-999999999.999999"));
    // This figure has sixteen digits, one too many, so it rounds up to the power of ten;
    // 9999999999999.99 has fifteen and stays.
    EXPECT_EQ(TextoNumero(99999999999999.99), QStringLiteral("100000000000000"));
    EXPECT_EQ(QuitaComasMoneda(QVariant(9999999999999.99)).Diezmilesimos(), 99999999999999900);

    int a = 5, b = 3;
    OrdenaPar(a, b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    // A pair already in order must be left alone, not swapped back.
    OrdenaPar(a, b);
    EXPECT_EQ(a, 3);

    QString t = QStringLiteral("Ñandú, pingüino y camión");
    // The string is converted in place and also returned, so the argument has to be a variable and
    // its old content is lost.
    const QString r = ConvierteAcentosOEM(t);
    EXPECT_EQ(r, t);
    EXPECT_EQ(t.toLatin1().size(), t.size());
    EXPECT_EQ(t, QString(QChar(0xA5)) + QStringLiteral("and") + QChar(0xA3) + QStringLiteral(", ping") +
                     QChar(0x81) + QStringLiteral("ino y cami") + QChar(0xA2) + QStringLiteral("n"));
    QString e = QStringLiteral("éÜñí");
    ConvierteAcentosOEM(e);
    // é and Ü do not end up as the characters numbered 0x82 and 0x9A, but as the signs that
    // Windows-1252 assigns to those bytes, U+201A and U+0161. ñ and í keep the byte's own number.
    EXPECT_EQ(e, QString(QChar(0x201A)) + QChar(0x0161) + QChar(0xA4) + QChar(0xA1));
}

// A number the engine gives is read to exactly the amount its text reads to: the text is the
// number to 15 significant digits, read to four decimals with ties to even.
TEST(Valores, ImporteDeUnNumeroComoSuTexto)
{
    // A fixed seed lets a failure come back on the next run, though another standard library may
    // draw different numbers from the same seed. The ends passed to entre are both included.
    std::mt19937_64 azar(20261216);
    const auto entre = [&azar](int64_t desde, int64_t hasta) {
        return std::uniform_int_distribution<int64_t>(desde, hasta)(azar);
    };
    // Hand-picked edges come first and random values follow. NaN and infinity belong here too:
    // TextoNumero turns them into empty text, so the direct reading must match what empty text
    // reads to.
    std::vector<double> valores = {0.0,
                                   -0.0,
                                   0.00005,
                                   0.00015,
                                   2.675,
                                   1234567890123.125,  // exactly halfway at the 15th digit
                                   99999999999999.9999,
                                   922337203685477.5,  // the edge of the amount's range
                                   999999999999999.9,
                                   1e15,
                                   1e-11,
                                   9.99999999999e-12,
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min()};
    // Each round adds twelve values and each value is later tried in both signs, which makes some
    // 480,000 comparisons.
    for (int i = 0; i < 20000; ++i) {
        // Up to 2^53 a double holds every whole number, so these draws convert without rounding.
        valores.push_back(double(entre(-(int64_t(1) << 53), int64_t(1) << 53)));         // integers
        valores.push_back(double(entre(-10000000000000000, 10000000000000000)) / 100);    // cents
        // Ties at the fifth decimal and the doubles either side, which may print as the tie.
        const double empate = (double(entre(0, 99999999999)) * 10 + 5) / 100000;
        // A draw of 123 makes empate 1235 / 100000 = 0.01235, which is 123.5 ten-thousandths, so
        // the even rule decides and gives 124.
        valores.push_back(empate);
        valores.push_back(std::nextafter(empate, 0.0));
        // The 1e300 only sets the direction: nextafter moves a single step towards it.
        valores.push_back(std::nextafter(empate, 1e300));
        // Exact binary values halfway at some decimal, and values near the column's largest amount.
        valores.push_back(double(entre(1, int64_t(1) << 53)) / double(int64_t(1) << entre(0, 20)));
        valores.push_back(99999999999999.9999 - double(entre(0, 100000000)) / 10000);
        // Straddles 1e15, where the whole part alone uses up the fifteen digits, and crosses the
        // largest amount, beyond which the text reads as zero.
        valores.push_back(double(entre(900000000000000, 1000000000000001)) + double(entre(0, 9)) / 10);
        // Powers of ten and their neighbours, where the count of digits changes.
        const double potencia = std::pow(10.0, double(entre(-12, 15)));
        valores.push_back(std::nextafter(potencia, 0.0));
        valores.push_back(potencia);
        // Any double at all.
        double cualquiera = 0;
        const uint64_t bits = azar();
        // Copying the bytes is the defined way to see an integer's bits as a double; a pointer
        // cast would break the aliasing rules. Random bits can also give NaN, infinities and
        // subnormals.
        std::memcpy(&cualquiera, &bits, sizeof cualquiera);
        valores.push_back(cualquiera);
        // ldexp only moves the exponent, so the drawn digits stay exact while the value ranges
        // from 2^-80 to 2^53.
        valores.push_back(std::ldexp(double(entre(1, int64_t(1) << 53)), int(entre(-80, 0))));
    }
    for (const double v : valores)
        for (const double s : {v, -v}) {
            // The expected amount takes the long way, number to text and text to amount. A quicker
            // reading inside QuitaComasMoneda must therefore not differ from it by even one
            // ten-thousandth. ASSERT stops at the first mismatch instead of printing thousands.
            ASSERT_EQ(QuitaComasMoneda(QVariant(s)), TextoAMoneda(TextoNumero(s)))
                << TextoNumero(s).toStdString() << " " << s;
        }
    // Fifteen significant digits hold the cents of the largest amounts a double reads exactly.
    EXPECT_EQ(QuitaComasMoneda(QVariant(1234567890123.45)).Diezmilesimos(), 12345678901234500);
    // The double lies slightly below 2.675, but fifteen digits restore the written figure and so
    // its exact 26750.
    EXPECT_EQ(QuitaComasMoneda(QVariant(2.675)).Diezmilesimos(), 26750);

    // Whole numbers of every width, up to the edge of the amount's range and beyond it.
    const std::vector<QVariant> enteros = {QVariant(0),
                                           QVariant(-17),
                                           QVariant(qlonglong(922337203685477)),
                                           QVariant(qlonglong(922337203685478)),
                                           QVariant(qlonglong(-922337203685478)),
                                           QVariant(std::numeric_limits<qlonglong>::min()),
                                           QVariant(std::numeric_limits<qulonglong>::max()),
                                           QVariant(uint(4000000000U)),
                                           QVariant::fromValue(short(-300)),
                                           QVariant::fromValue(ushort(65535))};
    // 922337203685477 still fits, while 922337203685478 is above the largest amount and must read
    // as zero, as its text does. The largest qulonglong must do the same and not wrap into a
    // negative number through a signed type.
    for (const QVariant& n : enteros) EXPECT_EQ(QuitaComasMoneda(n), TextoAMoneda(n.toString())) << n.toString().toStdString();
    // Null and texts keep their reading.
    EXPECT_EQ(QuitaComasMoneda(QVariant()), Moneda());
    // A null may also carry the type double, unlike the untyped one above; both read as zero.
    EXPECT_EQ(QuitaComasMoneda(QVariant(QMetaType::fromType<double>())), Moneda());
    // Commas are dropped wherever they stand, with no check of the grouping: 1,5.25 is 15.25, or
    // 152500 ten-thousandths.
    EXPECT_EQ(QuitaComasMoneda(QStringLiteral(" 1,5.25")).Diezmilesimos(), 152500);
    EXPECT_EQ(QuitaComasMoneda(QStringLiteral("1.5E3")).Diezmilesimos(), 15000000);
}

// A figure typed in a stock document's line: letters after the digits or a sign below zero are
// refused where typed, by the line and what the figure is.
TEST(CifraDeRenglon, SoloNumerosDesdeCero)
{
    // An accepted figure gives an empty optional and a refused one gives the message to show.
    // Empty text is accepted, and thousands commas are too. The message for text that is not a
    // number quotes it as typed, while the one for a negative figure does not.
    const struct {
        const char* texto;
        const char* rechazo;  // nullptr: accepted
    } casos[] = {
        {"3", nullptr},
        {"1,234.50", nullptr},
        {"", nullptr},
        {"0", nullptr},
        {"12abc", "La cantidad del renglón 2 debe ser un número: «12abc» no lo es."},
        {"1.2.3", "La cantidad del renglón 2 debe ser un número: «1.2.3» no lo es."},
        {"-5", "La cantidad del renglón 2 no puede ser negativa."},
    };
    for (const auto& c : casos) {
        // The flag makes the adjective agree with the noun: true gives "negativa" for La cantidad,
        // false gives "negativo" for El costo. The last argument is the line number named in the
        // message.
        const auto r = provexa::RevisaCifraDeRenglon(QString::fromUtf8(c.texto), QStringLiteral("La cantidad"), true, 2);
        if (!c.rechazo) {
            EXPECT_FALSE(r) << c.texto;
        } else {
            ASSERT_TRUE(r) << c.texto;
            EXPECT_EQ(*r, QString::fromUtf8(c.rechazo));
        }
    }
    // If the figure were accepted by mistake, value_or would give empty text and the comparison
    // would fail, with no empty optional dereferenced.
    EXPECT_EQ(provexa::RevisaCifraDeRenglon(QStringLiteral("-1"), QStringLiteral("El costo"), false, 1).value_or(QString()),
              QStringLiteral("El costo del renglón 1 no puede ser negativo."));
}
