#include <gtest/gtest.h>

#include <QStringDecoder>

#include "core/texto_ansi.h"

using namespace provexa;

TEST(TextoAnsi, CodigoWindows1252DeIdaYVuelta)
{
    const struct {
        const char* texto;  // UTF-8
        QByteArray ansi;
    } casos[] = {
        {"Peñasco Álamos", QByteArray("Pe\xF1" "asco \xC1" "lamos")},
        {"€ “año”", QByteArray("\x80 \x93" "a\xF1" "o\x94")},
        // Characters the code page lacks are written as "?", never as a control character.
        {"Győr ✓ 𝄞 x", QByteArray("Gy?r ? ? x")},
        {"", QByteArray()},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(CodificaAnsi(texto), c.ansi) << c.texto;
        EXPECT_FALSE(CodificaAnsi(texto).contains('\x1A')) << c.texto;
    }
    EXPECT_EQ(DecodificaAnsi(QByteArray("Pe\xF1" "asco \x80")), QString::fromUtf8("Peñasco €"));
}

TEST(TextoAnsi, DecodificaCadaByteComoElConvertidor)
{
    // Every code alone and all of them in one text, with plain text around the high codes, read
    // as the code page's converter reads them.
    QByteArray todos;
    QString esperado;
    for (int b = 0; b < 256; ++b) {
        const QByteArray uno = QByteArray(1, char(b)) + "a,";
        QStringDecoder d("windows-1252");
        ASSERT_TRUE(d.isValid());
        const QString leido = d.decode(uno);
        EXPECT_EQ(DecodificaAnsi(uno), leido) << b;
        todos += uno;
        esperado += leido;
    }
    EXPECT_EQ(DecodificaAnsi(todos), esperado);
    EXPECT_TRUE(DecodificaAnsi(QByteArray()).isEmpty());
}
