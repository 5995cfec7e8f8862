// The amount helpers beside the money type: exact quotients, sums of figures that may be unknown,
// the column-fit check and the texts of amounts.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "core/operaciones_moneda.h"
#include "core/textos_moneda.h"
#include "core/valores.h"

using namespace provexa;

namespace {

Moneda MonedaCifras(const char* texto) { return TextoAMoneda(QString::fromLatin1(texto)); }
std::string TextoCifras(Moneda m) { return TextoCeldaNumero(m).toStdString(); }

TEST(CifrasMoneda, DivisionRedondeaLejosDeCero)
{
    const auto M = MonedaCifras;
    EXPECT_EQ(DivideMoneda(M("5.35"), M("2"), 2), M("2.68"));
    EXPECT_EQ(DivideMoneda(M("-5.35"), M("2"), 2), M("-2.68"));
    EXPECT_EQ(DivideMoneda(M("1"), M("3"), 3), M("0.333"));
    EXPECT_EQ(DivideMoneda(M("1"), M("0"), 2), M("0"));
}

TEST(CifrasMoneda, SumasYRestasDeCifrasDesconocidas)
{
    const Moneda maximo = Moneda::DeDiezmilesimos(INT64_MAX);
    EXPECT_EQ(SumaCifras(Moneda::DeDiezmilesimos(1), Moneda::DeDiezmilesimos(2)), Moneda::DeDiezmilesimos(3));
    EXPECT_FALSE(SumaCifras(maximo, Moneda::DeDiezmilesimos(1)).has_value());
    EXPECT_FALSE(SumaCifras(std::nullopt, Moneda()).has_value());
    EXPECT_EQ(RestaCifras(Moneda::DeDiezmilesimos(5), Moneda::DeDiezmilesimos(7)), Moneda::DeDiezmilesimos(-2));
    EXPECT_FALSE(RestaCifras(Moneda(), std::nullopt).has_value());
    EXPECT_FALSE(RestaCifras(Moneda::DeDiezmilesimos(-2), maximo).has_value());
}

// A worked-out figure fits its NUMERIC(18,4) column up to the column's maximum of either sign;
// one that left the money type (none) never does.
TEST(CifrasMoneda, CabeEnColumnaHastaElMaximoDeCadaSigno)
{
    const int64_t maximo = Moneda::MaximoColumna().Diezmilesimos();
    const struct {
        std::optional<Moneda> cifra;
        bool cabe;
    } casos[] = {
        {Moneda::DeDiezmilesimos(maximo), true},
        {Moneda::DeDiezmilesimos(-maximo), true},
        {Moneda::DeDiezmilesimos(maximo + 1), false},
        {Moneda::DeDiezmilesimos(-maximo - 1), false},
        {Moneda(), true},
        {std::nullopt, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CabeEnColumna(c.cifra), c.cabe) << (c.cifra ? c.cifra->Texto().toStdString() : "none");
}

TEST(CifrasMoneda, TextoDeCelda)
{
    // No grouping, no trailing zeros, no point for a whole number; the sign kept.
    struct Caso {
        qint64 diezmilesimos;
        const char* texto;
    };
    for (const Caso& c : {Caso{0, "0"}, Caso{10000, "1"}, Caso{1340640, "134.064"}, Caso{5000, "0.5"},
                          Caso{-5000, "-0.5"}, Caso{1, "0.0001"}, Caso{-10001, "-1.0001"}, Caso{1000000, "100"},
                          Caso{32575, "3.2575"}, Caso{999999999999999999, "99999999999999.9999"},
                          Caso{-999999999999999999, "-99999999999999.9999"},
                          Caso{INT64_MIN, "-922337203685477.5808"}, Caso{INT64_MAX, "922337203685477.5807"}})
        EXPECT_EQ(TextoCifras(Moneda::DeDiezmilesimos(c.diezmilesimos)), c.texto) << c.diezmilesimos;
}

TEST(CifrasMoneda, ImagenDeUnImporteConTodasSusCifras)
{
    // A column holds 18 digits, a double 15 or 16: every figure shows as stored, and a cost or
    // amount cell reads back as the amount its posting takes.
    struct Caso {
        qint64 diezmilesimos;
        const char* imagen;
        const char* texto;
    };
    for (const Caso& c : {Caso{999999999999999900, "###,##0.00", "99,999,999,999,999.99"},
                          Caso{12345678901234567, "###,##0.0000", "1,234,567,890,123.4567"},
                          Caso{999999999999999999, "###,##0.0000", "99,999,999,999,999.9999"},
                          Caso{-999999999999999999, "###,##0.0000", "-99,999,999,999,999.9999"},
                          Caso{10050, "###,##0.00", "1.01"}, Caso{-10050, "#,##0.00", "-1.01"},
                          Caso{1399460000, "###,###.00", "139,946.00"}, Caso{5000, "###,###.00", ".50"}}) {
        const Moneda m = Moneda::DeDiezmilesimos(c.diezmilesimos);
        EXPECT_EQ(ImagenMoneda(m, QString::fromLatin1(c.imagen)).toStdString(), c.texto) << c.diezmilesimos;
    }
    for (const qint64 d : {qint64(999999999999999999), qint64(12345678901234567), qint64(-98765432109876543)}) {
        const Moneda m = Moneda::DeDiezmilesimos(d);
        EXPECT_EQ(TextoCifras(QuitaComasMoneda(ImagenMoneda(m, QStringLiteral("###,##0.0000")))), TextoCifras(m)) << d;
    }
}

}  // namespace
