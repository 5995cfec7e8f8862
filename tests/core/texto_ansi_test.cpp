#include <gtest/gtest.h>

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
