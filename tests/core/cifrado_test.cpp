#include <gtest/gtest.h>

#include "core/cifrado.h"
#include "support/configuracion_prueba.h"

using namespace provexa;

namespace {

struct CasoCifrado {
    const char* texto;
    const char* clave;
};

}  // namespace

TEST(Cifrado, IdaYVueltaConservaElTextoExacto)
{
    const CasoCifrado casos[] = {
        {"SA", "TrinQ"},
        {"  con blancos a los lados  ", "ZorbalQintexFumar"},
        {"ñandú Éxito ¿por qué? ¡sí!", "BrintoQuelmaDovex"},
        {"a;b c;;d", "17"},  // the characters the stored form must not carry
        {"~!\"#$%&'()*+,-./0123456789:<=>?@[\\]^_`{|}", "TrinQ"},
        {"x", ""},  // empty key: sum 0, only the cycle offsets move the text
        {"clave larga de treinta caracteres con todo", "1"},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        const QString clave = QString::fromUtf8(c.clave);
        const QString guardado = Cifra(texto, clave);
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(guardado.size(), texto.size() + 2);
        EXPECT_TRUE(guardado.startsWith(QLatin1Char('@')) && guardado.endsWith(QLatin1Char('@')));
        EXPECT_NE(guardado.mid(1, texto.size()), texto);
        EXPECT_EQ(Descifra(guardado, clave), texto);
        EXPECT_EQ(DescifraTexto(CifraTexto(texto, clave), clave), texto);
        // Fits in the company-list fields (closed by ";") and the accounting-link text
        // (parts separated by blanks).
        EXPECT_FALSE(guardado.contains(QLatin1Char(' ')));
        EXPECT_FALSE(guardado.contains(QLatin1Char(';')));
        for (QChar ch : guardado) EXPECT_LE(ch.unicode(), 0xFF) << "not an ANSI character";
    }
}

TEST(Cifrado, BlancosYVaciosSeGuardanVacios)
{
    EXPECT_EQ(Cifra(QString(), QStringLiteral("TrinQ")), QString());
    EXPECT_EQ(Cifra(QStringLiteral("    "), QStringLiteral("TrinQ")), QString());
    EXPECT_EQ(Descifra(QString(), QStringLiteral("TrinQ")), QString());
    EXPECT_EQ(Descifra(QStringLiteral("   "), QStringLiteral("TrinQ")), QString());
    // The stored form is trimmed before the marks are dropped.
    const QString g = Cifra(QStringLiteral("usuario"), QStringLiteral("TrinQ"));
    EXPECT_EQ(Descifra(QStringLiteral("  ") + g + QStringLiteral(" "), QStringLiteral("TrinQ")),
              QStringLiteral("usuario"));
}

TEST(Cifrado, LaClaveSoloCuentaPorLaSumaDeSusCodigos)
{
    EXPECT_EQ(SumaClave(QStringLiteral("TrinQ")), 'T' + 'r' + 'i' + 'n' + 'Q');
    EXPECT_EQ(SumaClave(QStringLiteral("€")), 0x80);
    EXPECT_EQ(SumaClave(QStringLiteral("á")), 0xE1);
    EXPECT_EQ(Cifra(QStringLiteral("secreto"), QStringLiteral("ab")),
              Cifra(QStringLiteral("secreto"), QStringLiteral("ba")));
    const QString g = Cifra(QStringLiteral("secreto"), QStringLiteral("12"));
    const QString otra = Descifra(g, QStringLiteral("13"));
    EXPECT_EQ(otra.size(), 7);
    EXPECT_NE(otra, QStringLiteral("secreto"));
}

TEST(Cifrado, FueraDelAlfabetoVuelveComoElPrimerCaracter)
{
    // "€" and the tab are not in the alphabet: they come back as its first character.
    EXPECT_EQ(Descifra(Cifra(QStringLiteral("a€b\tc"), QStringLiteral("k")), QStringLiteral("k")),
              QStringLiteral("a b c"));
    // Text that never came from the cipher still deciphers to something of the same length.
    EXPECT_EQ(Descifra(QStringLiteral("@zzzz@"), QStringLiteral("k")).size(), 4);
}

TEST(Cifrado, LasClavesFijasVienenDeLaConfiguracionYNingunaSeEnvia)
{
    // No key ships: a new installation has none, so nothing it stores is under a shared key.
    {
        const pruebas::ConfiguracionDePrueba nueva("[General]\n");
        EXPECT_EQ(ClaveCifradoEmpresas(), QString());
        EXPECT_EQ(ClaveCifradoEnlaceContable(), QString());
        EXPECT_EQ(ClaveCifradoSupervisor(), QString());
        EXPECT_EQ(ClaveCifradoAnioAnterior(), QString());
    }
    // An installation of an earlier release keeps its own, to read what it stored under them.
    const pruebas::ConfiguracionDePrueba anterior(
        "[Cifrado]\nEmpresas=TrinQ\nEnlaceContable=ZorbalQintexFumar\nSupervisor=BrintoQuelmaDovex\nAnioAnterior=QUELTA\n");
    EXPECT_EQ(ClaveCifradoEmpresas(), QStringLiteral("TrinQ"));
    EXPECT_EQ(ClaveCifradoEnlaceContable(), QStringLiteral("ZorbalQintexFumar"));
    EXPECT_EQ(ClaveCifradoSupervisor(), QStringLiteral("BrintoQuelmaDovex"));
    EXPECT_EQ(ClaveCifradoAnioAnterior().size(), 6);
}

TEST(Cifrado, NingunaClaveDejaBlancosNiPuntoYComaEnLoGuardado)
{
    QString todos;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c > 0xA0) todos.append(QChar(c));
    for (int k = 0; k < 400; ++k) {
        const QString clave = QString::number(k);
        const QString g = Cifra(todos, clave);
        ASSERT_FALSE(g.contains(QLatin1Char(' ')) || g.contains(QLatin1Char(';'))) << k;
        // Every alphabet character survives (the two stand-ins are not in it and come back blank).
        QString esperado = todos;
        esperado.replace(QChar(0xA4), QLatin1Char(' ')).replace(QChar(0xA6), QLatin1Char(' '));
        ASSERT_EQ(Descifra(g, clave), esperado) << k;
    }
}
