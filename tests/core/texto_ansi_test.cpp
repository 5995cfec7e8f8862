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

// A file that reads whole as UTF-8 is UTF-8 whatever signs it holds (those of text copied from a
// PDF, a name from elsewhere in Europe, an accent written after its letter); bytes of both
// encodings in one file are told apart from Windows-1252 letters that happen to pair up.
TEST(TextoAnsi, UnArchivoUtf8ConCualquierSignoSigueSiendoUtf8)
{
    const char* const signos[] = {
        "\xE2\x88\x92" "15.00",  // − U+2212
        "\xE2\x84\x96 3",          // №
        "a \xE2\x86\x92 b",        // →
        "\xE2\x89\xA4 100",        // ≤
        "\xE2\x9C\x93 listo",      // ✓
        "o\xEF\xAC\x81" "cina",    // ﬁ
        "\xC5\x81" "\xC3\xB3" "d\xC5\xBA",  // Łódź
        "Pen\xCC\x83" "a",          // n + combining tilde
        "\xF0\x9F\x93\x8C",         // a four-byte sign
    };
    for (const char* s : signos) {
        for (const QByteArray& bytes :
             {QByteArray(s), QByteArray("Pe\xC3\xB1" "a ") + s, QByteArray("Cuenta,") + s + "\nAño,\xCD\xBA\n"}) {
            SCOPED_TRACE(bytes.toStdString());
            const LecturaUtf8 l = LeeComoUtf8(bytes);
            EXPECT_TRUE(l.EsUtf8());
            EXPECT_FALSE(l.Mezclada());
            EXPECT_EQ(DecodificaUtf8OAnsi(bytes), QString::fromUtf8(bytes));
        }
    }

    const struct {
        const char* que;
        QByteArray bytes;
        bool utf8, mezclada;
        int lineaPropia, lineaInvalida;
    } casos[] = {
        {"solo ASCII", "a,b\n1,2\n", true, false, 0, 0},
        {"UTF-8 y luego un byte suelto", "Pe\xC3\xB1" "a\nx\n\xF1" "o\n", false, true, 1, 3},
        {"el signo en UTF-8 y una letra en Windows-1252", "\xE2\x88\x92" "1\nCa\xF1" "a\n", false, true, 1, 2},
        // Windows-1252 letters whose bytes pair up, beside letters that do not: one encoding.
        {"Windows-1252 con parejas", "N\xCD\xBA" "\nPe\xF1" "a\n", false, false, 0, 2},
        {"una secuencia cortada", "\xE2\x88", false, false, 0, 1},
        {"una forma larga", "\xE0\x80\xAF", false, false, 0, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        const LecturaUtf8 l = LeeComoUtf8(c.bytes);
        EXPECT_EQ(l.EsUtf8(), c.utf8);
        EXPECT_EQ(l.Mezclada(), c.mezclada);
        EXPECT_EQ(l.lineaPropia, c.lineaPropia);
        EXPECT_EQ(l.lineaInvalida, c.lineaInvalida);
    }
}
