/*
 * Checks segmented account codes against a mask of blank-separated levels, from the splitting of
 * the mask to the messages shown for a bad code. A mask is split into a table of levels counted
 * from 1, each piece of a code is fitted to its level's width, and the validation joins the pieces
 * again and judges them. The mode argument carries data both ways: it goes in as 0 for a silent
 * check or 4 for one with messages, and comes back as the verdict. It must therefore be set again
 * before each call. The scripted dialogs record what was shown and supply the answers, so no test
 * waits for a user.
 */
#include <gtest/gtest.h>

#include "core/codigo_segmentado.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using provexa::pruebas::DialogosGuionados;

namespace {

// Turns a written mask into the level table the validation takes. The level count is dropped,
// because the validation is given the table alone.
SegmentosMascara Mascaras(const char* formato)
{
    SegmentosMascara m;
    int n = 0;
    DivideSegmentos(QString::fromUtf8(formato), m, n);
    return m;
}

}  // namespace

TEST(CodigoSegmentado, DivideYAjustaSegmentos)
{
    SegmentosMascara m;
    int n = 0;
    DivideSegmentos(QStringLiteral("99 XXX ZZZ"), m, n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m[1], QStringLiteral("99"));
    EXPECT_EQ(m[3], QStringLiteral("ZZZ"));
    EXPECT_TRUE(m[4].isEmpty());
    // Each blank closes a piece, so two in a row leave an empty level between them, and that level
    // counts: 3 here, not 2.
    DivideSegmentos(QStringLiteral("9  9"), m, n);
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(m[2].isEmpty());
    // The table stops at nine levels. Pieces 10 and 11 are dropped and the count stays at 9.
    DivideSegmentos(QStringLiteral("1 2 3 4 5 6 7 8 9 10 11"), m, n);
    EXPECT_EQ(n, 9);
    EXPECT_EQ(m[9], QStringLiteral("9"));

    // The mask sets the width and the fill, and the text lies to the right. A 9 mask fills with
    // zeros, so "7" becomes "007", and a longer text keeps its last characters, so "0012345"
    // becomes "345". A Z mask turns leading zeros into blanks: "007" gives "  7", "70" keeps its
    // final zero, and "0" ends all blank. An empty mask gives an empty text whatever was typed.
    const struct {
        const char* segmento;
        const char* mascara;
        const char* esperado;
    } casos[] = {
        {"7", "999", "007"},   {"0012345", "999", "345"}, {" ab ", "XXX", " ab"}, {"B", "AA", " B"},
        {"007", "ZZZ", "  7"}, {"0", "ZZZ", "   "},       {"70", "ZZZ", " 70"},   {"12", "--", "12"},
        {"", "99", "00"},      {"1", "", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AjustaSegmentoMascara(QString::fromUtf8(c.segmento), QString::fromUtf8(c.mascara)),
                  QString::fromUtf8(c.esperado))
            << c.segmento << " / " << c.mascara;
}

TEST(CodigoSegmentado, ValidaYNormaliza)
{
    // The normalized text is expected for refused codes too, with 0 for accepted and 1 for
    // refused. "12345" under "99 999" is a single piece: the first level keeps its last two
    // digits, 45, the missing second level fills as 000, and a level of zeros is refused there.
    const struct {
        const char* formato;
        const char* codigo;
        const char* normalizado;
        int resultado;
    } casos[] = {
        {"99 XXX ZZZ", "1 ab 7", "01  AB   7", 1},  // an X level must be full
        {"99 XXX ZZZ", "12 ABC 7", "12 ABC   7", 0},
        {"99 XXX ZZZ", "  12   abc   7  ", "12", 1},  // each blank ends a piece: empty levels
        {"999", "0012345", "345", 0},
        {"99 999", "12345", "45 000", 1},  // zero level
        {"99 999", "00 123", "00 123", 1},
        {"XX 99", "AB 00", "AB 00", 0},   // zeros after an alphabetic level are allowed
        {"99 XXX", "12 AÑO", "12 AÑO", 1},
        {"99 XXX", "1A ABC", "1A ABC", 1},
        {"AA 99", "A1 12", "A1 12", 1},
        {"ZZZ", "000", "", 1},
        {"ZZZ", "1 2", "1 2", 1},
        {"99 XXX ZZZ", "12", "12", 1},  // the X level is missing (blanks)
    };
    for (const auto& c : casos) {
        QString codigo = QString::fromUtf8(c.codigo);
        int16_t modo = 0;
        const QString r = ValidaCodigoSegmentado(codigo, modo, Mascaras(c.formato));
        EXPECT_EQ(r, QString::fromUtf8(c.normalizado)) << c.formato << " / " << c.codigo;
        EXPECT_EQ(modo, c.resultado) << c.formato << " / " << c.codigo;
        // The argument is rewritten by the check, and must come back without blanks at its end
        // even when the last levels are empty.
        EXPECT_FALSE(codigo.endsWith(QLatin1Char(' ')));
    }
    // The code argument keeps a leading blank of its first segment; the result is trimmed.
    QString codigo = QStringLiteral("b 12");
    int16_t modo = 0;
    EXPECT_EQ(ValidaCodigoSegmentado(codigo, modo, Mascaras("XX 99")), QStringLiteral("B 12"));
    EXPECT_EQ(codigo, QStringLiteral(" B 12"));
}

// Stored codes can be checked again, so an accepted code has to be a fixed point of the
// validation. Under "XX 99 99", "AB" gives "AB 00" and ends there, while "AB 01" goes on to "AB 01
// 00".
TEST(CodigoSegmentado, UnCodigoAceptadoVuelveIgualDeOtraRevision)
{
    // The first check keeps its rule for codes with fewer segments typed than masks; the second one
    // gives the same code back, still accepted.
    const struct {
        const char* formato;
        const char* codigo;
        const char* normalizado;
    } casos[] = {
        {"XX 99 99", "AB", "AB 00"},          {"XX 99 AA", "AB", "AB 00"},
        {"99 XXX ZZZ", "12 ABC 7", "12 ABC   7"}, {"ZZZ 99 99", "7", "7 00"},
        {"XX -- 99", "AB  7", "AB    07"},    {"XX --", "AB", "AB"},
        {"XX 99 99", "AB 01", "AB 01 00"},    {"ZZZZ 9", "7 0", "7 0"},
    };
    for (const auto& c : casos) {
        const SegmentosMascara m = Mascaras(c.formato);
        QString codigo = QString::fromUtf8(c.codigo);
        int16_t modo = 0;
        const QString primera = ValidaCodigoSegmentado(codigo, modo, m);
        EXPECT_EQ(primera, QString::fromUtf8(c.normalizado)) << c.formato << " / " << c.codigo;
        ASSERT_EQ(modo, 0) << c.formato << " / " << c.codigo;
        // Both forms are fed back: the trimmed result and the rewritten argument, which may start
        // with blanks. Either one must lead to the same pair, so the trimmed form regains its
        // leading blanks.
        for (QString otra : {primera, codigo}) {
            const QString antes = otra;
            modo = 0;
            EXPECT_EQ(ValidaCodigoSegmentado(otra, modo, m), primera) << c.formato << " / " << c.codigo;
            EXPECT_EQ(modo, 0) << c.formato << " / " << c.codigo;
            EXPECT_EQ(otra, codigo) << c.formato << " / " << c.codigo;
        }
    }

    // The same for every short code over a few formats: whatever the first check accepted, a
    // second check leaves as it is.
    const char* formatos[] = {"XX 99 99", "99 XXX ZZZ", "ZZ 9 AA", "9 -- ZZ 9", "ZZZ 99", "99 9X"};
    // One letter, a zero, a blank and another digit. Four characters in lengths 1 to 7 make 21,844
    // codes for each format.
    const QString letras = QStringLiteral("A0 7");
    for (const char* f : formatos) {
        const SegmentosMascara m = Mascaras(f);
        int aceptados = 0;
        for (int largo = 1; largo <= 7; ++largo) {
            int total = 1;
            for (int i = 0; i < largo; ++i) total *= int(letras.size());
            for (int n = 0; n < total; ++n) {
                QString codigo;
                // Reads n as a number in base 4, lowest digit first, so each n gives a different
                // code. With length 2, n = 6 gives 6 % 4 = 2, the blank, then 1, the zero: " 0".
                for (int i = 0, x = n; i < largo; ++i, x /= int(letras.size())) codigo += letras.at(x % letras.size());
                int16_t modo = 0;
                const QString primera = ValidaCodigoSegmentado(codigo, modo, m);
                if (modo != 0) continue;
                ++aceptados;
                // A copy goes in because the check rewrites its argument, and the first result is
                // still needed for the comparison.
                QString otra = primera;
                modo = 0;
                ASSERT_EQ(ValidaCodigoSegmentado(otra, modo, m), primera) << f << " / " << codigo.toStdString();
                ASSERT_EQ(modo, 0) << f << " / " << primera.toStdString();
            }
        }
        // Refused codes are skipped above, so a format that accepted nothing would pass without
        // testing anything.
        EXPECT_GT(aceptados, 0) << f;
    }
}

// Mode 4 shows a message for a fault and returns 1, or 2 when the user cancels. The message quotes
// the code already normalized, not as typed.
TEST(CodigoSegmentado, ModoCuatroAvisaCadaFalla)
{
    DialogosGuionados dialogos;
    QString codigo = QStringLiteral("1 ab 7");
    int16_t modo = 4;
    ValidaCodigoSegmentado(codigo, modo, Mascaras("99 XXX ZZZ"));
    EXPECT_EQ(modo, 1);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto,
              QStringLiteral("No se permiten ESPACIOS en el nivel 2 (proporcionar los 3 dígitos)   (XXX)\n"
                             "Cuenta....01  AB   7, SE IGNORA."));
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("MENSAJE"));
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);
    EXPECT_EQ(dialogos.mostrados[0].botones, Botones::AceptarCancelar);

    // One message per faulty segment; Cancel gives 2.
    dialogos.Limpia();
    // "ñ1 a" has a fault in each level: a special character in the first and a blank in " A" in
    // the second. Accepting the first message lets the check reach the second, where Cancel turns
    // the verdict into 2.
    dialogos.respuestas = {Respuesta::Aceptar, Respuesta::Cancelar};
    codigo = QStringLiteral("ñ1 a");
    modo = 4;
    ValidaCodigoSegmentado(codigo, modo, Mascaras("99 AA"));
    EXPECT_EQ(modo, 2);
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto,
              QStringLiteral("No se permiten CARACTERES ESPECIALES, \nCuenta....Ñ1  A, SE IGNORA."));
    EXPECT_EQ(dialogos.mostrados[1].texto,
              QStringLiteral("No se permiten ESPACIOS en el nivel2 (proporcionar los  2 dígitos)   (AA)\n"
                             "Cuenta....Ñ1  A, SE IGNORA."));

    // Other modes never show anything.
    dialogos.Limpia();
    codigo = QStringLiteral("ñ1 a");
    // The same faulty code in mode 0 is still refused with 1, so silence does not mean acceptance.
    modo = 0;
    ValidaCodigoSegmentado(codigo, modo, Mascaras("99 AA"));
    EXPECT_EQ(modo, 1);
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST(CodigoSegmentado, CadaFallaConSuMensaje)
{
    DialogosGuionados dialogos;
    // Each code breaks a single rule, so exactly one message is due. Under "ZZZ", "000" becomes
    // all blanks, which is why its message quotes an empty code.
    const struct {
        const char* formato;
        const char* codigo;
        const char* mensaje;
    } casos[] = {
        {"ZZZ", "000", "No se permiten niveles CON ESPACIOS ó CEROS, \nCuenta...., SE IGNORA."},
        {"ZZZ", "1 2", "No se permiten ESPACIOS a la DERECHA en el nivel 1   (ZZZ)\nCuenta....1 2, SE IGNORA."},
        {"99 ZZZ", "12 1a", "No se permiten caracteres ALFABETICOS en el nivel 2   (ZZZ)\nCuenta....12  1A, SE IGNORA."},
        {"99 AA", "12 A1", "Sólo se permite(n) LETRA(S) en el Nivel 2, posición 2   (AA)\nCuenta....12 A1, SE IGNORA."},
        {"99 999", "00 123", "No se permite nivel en ceros, Nivel 1   (99)\nCuenta....00 123, SE IGNORA."},
        {"99 999", "1A 123", "No se permiten caracteres ALFABETICOS en el nivel 1   (99)\nCuenta....1A 123, SE IGNORA."},
        {"999", "1 2", "No se permiten ESPACIOS en el nivel 1   (999)\nCuenta....1 2, SE IGNORA."},
    };
    for (const auto& c : casos) {
        dialogos.Limpia();
        QString codigo = QString::fromUtf8(c.codigo);
        int16_t modo = 4;
        ValidaCodigoSegmentado(codigo, modo, Mascaras(c.formato));
        EXPECT_EQ(modo, 1) << c.formato << " / " << c.codigo;
        ASSERT_EQ(dialogos.mostrados.size(), 1u) << c.formato << " / " << c.codigo;
        EXPECT_EQ(dialogos.mostrados[0].texto, QString::fromUtf8(c.mensaje));
    }
}

TEST(CodigoSegmentado, ListasYEstructuras)
{
    // A code typed without blanks is cut by the widths of the mask: 3 and 2 turn "ABC12" into "ABC
    // 12".
    EXPECT_EQ(AplicaSegmentoCodigo(QStringLiteral("999 XX"), QStringLiteral("ABC12")), QStringLiteral("ABC 12"));
    EXPECT_EQ(AplicaSegmentoCodigo(QStringLiteral("99 99 9"), QStringLiteral("12345")), QStringLiteral("12 34 5"));
    // List codes carry no blanks between levels, so "99 999" means a width of 5. Both ends of a
    // range are filled, with zeros or, when the last argument is true, with blanks. Blanks inside
    // a typed code are dropped first: "1 2" becomes 12 and then 00012.
    EXPECT_EQ(RellenaCodigosLista(QStringLiteral("99 999"), QStringLiteral("1,23-45"), false),
              QStringLiteral("00001,00023-00045"));
    EXPECT_EQ(RellenaCodigosLista(QStringLiteral("99 999"), QStringLiteral("1,23-45"), true),
              QStringLiteral("    1,   23-   45"));
    EXPECT_EQ(RellenaCodigosLista(QStringLiteral("99 999"), QStringLiteral("12 345,1 2"), false),
              QStringLiteral("12345,00012"));
    // A reversed range is put in order, letters go to capitals and a lone dash disappears. For
    // "12-3" the order is that of the filled texts, 003 before 012; as typed, "12" would sort
    // before "3".
    EXPECT_EQ(ExpandeListaCodigos(QStringLiteral("7, 9 - 3 ,-,ab-AA"), QStringLiteral("XX")),
              QStringLiteral(" 7, 3- 9,AA-AB"));
    EXPECT_EQ(ExpandeListaCodigos(QStringLiteral("5,12-3"), QStringLiteral("999")), QStringLiteral("005,003-012"));

    DialogosGuionados dialogos;
    int cuenta = 0;
    SegmentosMascara niveles;
    QString tipo;
    LeeEstructuraCodigo(QStringLiteral("9 XX 999 AA9"), cuenta, niveles, tipo);
    EXPECT_EQ(cuenta, 4);
    EXPECT_EQ(niveles[2], QStringLiteral("XX"));
    // The type text pairs each level number with N for a level of 9s or X for one with letters;
    // the mixed "AA9" counts as X.
    EXPECT_EQ(tipo, QStringLiteral("1N2X3N4X"));
    EXPECT_TRUE(dialogos.mostrados.empty());
    LeeEstructuraCodigo(QStringLiteral("  "), cuenta, niveles, tipo);
    // 99 stands for an unusable structure, not a count. A blank structure gives it along with a
    // message, and so does one of ten levels, past the nine the table holds.
    EXPECT_EQ(cuenta, 99);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Falta definir estructura de CODIGO CONTABLE, menú V-G"));
    LeeEstructuraCodigo(QStringLiteral("1 2 3 4 5 6 7 8 9 10"), cuenta, niveles, tipo);
    EXPECT_EQ(cuenta, 99);
}
