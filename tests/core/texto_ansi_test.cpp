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

TEST(TextoAnsi, UnArchivoSeLeeEnUtf8SoloSiDaLetrasDeTextoEspanol)
{
    const struct {
        const char* que;
        QByteArray bytes;
        const char* texto;  // UTF-8
    } casos[] = {
        {"UTF-8", QByteArray("Pe\xC3\xB1" "a \xE2\x82\xAC \xE2\x80\x9C" "a\xC3\xB1" "o\xE2\x80\x9D"), "Peña € “año”"},
        {"UTF-8 con marca", QByteArray("\xEF\xBB\xBF" "\xC3\x9A" "til"), "Útil"},
        {"Windows-1252", QByteArray("Pe\xF1" "a"), "Peña"},
        // Windows-1252 letters whose bytes pair up as UTF-8: a combining mark, a C1 control,
        // a Cyrillic letter.
        {"NÍº", QByteArray("N\xCD\xBA"), "NÍº"},
        {"Â€", QByteArray("\xC2\x80"), "Â€"},
        {"Ðš", QByteArray("\xD0\x9A"), "Ðš"},
        {"ï¿½", QByteArray("\xEF\xBF\xBD"), "ï¿½"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_EQ(DecodificaUtf8OAnsi(c.bytes), QString::fromUtf8(c.texto));
    }
}
