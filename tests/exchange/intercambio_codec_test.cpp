// The exchange line codec: texts written, split and read back; a bare LF inside a field; the
// bytes of the code page's upper half; the conversions of dates and flags.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QVariant>

#include "core/texto_ansi.h"
#include "exchange/campos_intercambio.h"
#include "exchange/codec_intercambio.h"

using namespace provexa;

namespace {

// A random text of commas, line breaks, blanks, apostrophes, letters and characters of the
// code page's upper half, without "^" and "¬" (which the file uses for "," and CR).
QString TextoAlAzarIntercambio(QRandomGenerator& azar)
{
    static const QString letras = [] {
        QByteArray alta;
        for (int b = 0x80; b <= 0xFF; ++b)
            if (b != 0xAC) alta.append(char(b));
        return QStringLiteral(",,\r\n\r\n '\"abcXYZ019;|") + DecodificaAnsi(alta);
    }();
    QString t;
    const int largo = int(azar.bounded(0, 40));
    for (int i = 0; i < largo; ++i) t += letras.at(int(azar.bounded(letras.size())));
    return t;
}

TEST(CodecIntercambio, TextosVanYVuelvenPorLaLinea)
{
    QRandomGenerator azar(20261216);
    for (int vuelta = 0; vuelta < 500; ++vuelta) {
        const QStringList textos{TextoAlAzarIntercambio(azar), TextoAlAzarIntercambio(azar), TextoAlAzarIntercambio(azar)};
        QStringList lineas;
        for (int l = 0; l < 2; ++l) {
            QString linea = QStringLiteral("5");
            for (const QString& t : textos) linea += QLatin1Char(',') + CodificaTextoIntercambio(t);
            lineas << linea;
        }
        const auto leidas = LineasIntercambio(BytesIntercambio(lineas));
        ASSERT_EQ(leidas.size(), 2u) << vuelta;
        for (const LineaIntercambio& linea : leidas) {
            const QStringList campos = CamposIntercambio(linea.texto);
            ASSERT_EQ(campos.size(), 4) << vuelta;
            EXPECT_EQ(campos[0], QStringLiteral("5"));
            for (int i = 0; i < 3; ++i) EXPECT_EQ(DecodificaTextoIntercambio(campos[i + 1]), textos[i]) << vuelta;
        }
        EXPECT_EQ(leidas[0].numero, 1);
        EXPECT_EQ(leidas[1].numero, 2);
    }
}

TEST(CodecIntercambio, MarcasYSaltosDeLinea)
{
    // "^" in a stored text arrives as a comma; CR travels as "¬" and comes back.
    EXPECT_EQ(DecodificaTextoIntercambio(CodificaTextoIntercambio(QStringLiteral("A^B"))), QStringLiteral("A,B"));
    EXPECT_EQ(CodificaTextoIntercambio(QStringLiteral("uno, dos\r\ntres")), QStringLiteral("uno^ dos¬\ntres"));
    // Apostrophes are not doubled: values are bound.
    EXPECT_EQ(DecodificaTextoIntercambio(QStringLiteral("O'Brien^ S.A.")), QStringLiteral("O'Brien, S.A."));

    // A bare LF or CR stays inside its line; only CR LF ends one, and a last line needs none.
    const auto lineas = LineasIntercambio(QByteArray("1,a\nb,c\r\n\r\n2,x\ry\r\n3,fin"));
    ASSERT_EQ(lineas.size(), 4u);
    EXPECT_EQ(lineas[0].texto, QStringLiteral("1,a\nb,c"));
    EXPECT_EQ(lineas[1].texto, QString());
    EXPECT_EQ(lineas[2].texto, QStringLiteral("2,x\ry"));
    EXPECT_EQ(lineas[3].texto, QStringLiteral("3,fin"));
    EXPECT_EQ(lineas[3].numero, 4);
    EXPECT_TRUE(LineasIntercambio(QByteArray()).empty());

    // Every comma splits, empty fields included; a trailing comma gives an empty last field.
    EXPECT_EQ(CamposIntercambio(QStringLiteral("7,,a,")), (QStringList{"7", "", "a", ""}));
}

TEST(CodecIntercambio, BytesDeLaMitadAltaVanYVuelven)
{
    QByteArray alta;
    for (int b = 0x80; b <= 0xFF; ++b) alta.append(char(b));
    const auto lineas = LineasIntercambio(alta + "\r\n");
    ASSERT_EQ(lineas.size(), 1u);
    EXPECT_EQ(BytesIntercambio({lineas[0].texto}), alta + "\r\n");
}

TEST(CodecIntercambio, FechasEIndicadores)
{
    EXPECT_EQ(FechaIntercambio(QDate(1900, 1, 1)), QStringLiteral("19000101"));
    EXPECT_EQ(FechaHoraIntercambio(QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9))), QStringLiteral("20241231 23:05:09"));
    EXPECT_EQ(FechaHoraIntercambio(QDateTime(QDate(2024, 1, 2), QTime(0, 0))), QStringLiteral("20240102 00:00:00"));
    EXPECT_EQ(IndicadorIntercambio(true), QStringLiteral("1"));
    EXPECT_EQ(IndicadorIntercambio(false), QStringLiteral("0"));
}

}  // namespace

// A stored decimal is written as its exact digits: the text a server's NUMERIC comes as, and a
// double SQLite keeps, also one past the amount's range (which was written as "0").
TEST(CodecIntercambio, LosDecimalesSeEscribenConTodasSusCifras)
{
    const struct {
        QVariant valor;
        const char* texto;
    } casos[] = {
        {QVariant(0.0001), "0.0001"},
        {QVariant(-12.5), "-12.5"},
        {QVariant(QStringLiteral("12345678901234.5678")), "12345678901234.5678"},
        {QVariant(QStringLiteral("-99999999999999.9999")), "-99999999999999.9999"},
        {QVariant(66666666666666.0), "66666666666666"},
        {QVariant(-12345678901234.56), "-12345678901234.56"},
        {QVariant(123456789012.3456), "123456789012.3456"},
        {QVariant(3.5 * 51.1157), "178.905"},
        {QVariant(950000000000000.0), "950000000000000"},
        {QVariant(-1e16), "-10000000000000000"},
    };
    for (const auto& c : casos) {
        QString texto;
        EXPECT_TRUE(TextoCampoIntercambio(ClaseCampo::Llano, c.valor, texto)) << c.texto;
        EXPECT_EQ(texto, QString::fromLatin1(c.texto));
    }
}
