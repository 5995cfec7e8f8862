// Reading fixed-width lines: fields past the line's end, accented bytes, the two numeric
// readings, the tax-id cleaning, the state rule and the file's lines.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "exchange/traspasos/campos_fijos.h"

using namespace provexa::traspasos;

// Columns count from 1 and both ends are included, so 9 to 9 of "0012 ACME" is its last letter,
// "E". A field running past the end gives what is there, one starting past it gives an empty text,
// and a start of 0 also gives empty instead of shifting to column 1.
TEST(CamposFijos, Columnas)
{
    struct Caso {
        const char* linea;
        int desde, hasta;
        const char* campo;
    } casos[] = {
        {"0012 ACME", 1, 4, "0012"},   {"0012 ACME", 6, 45, "ACME"}, {"0012", 6, 45, ""},
        {"0012 ACME", 9, 9, "E"},      {"", 1, 4, ""},               {"ab", 0, 1, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CampoFijo(QString::fromLatin1(c.linea), c.desde, c.hasta), QString::fromLatin1(c.campo))
            << c.linea << " " << c.desde;
    // Column 3 itself belongs to the rest, hence "345" and not "45".
    EXPECT_EQ(CampoFijoResto(QStringLiteral("12345"), 3), QStringLiteral("345"));
    EXPECT_EQ(CampoFijoResto(QStringLiteral("12"), 3), QString());
}

// Each text goes through both readings. "1 2" and "12AB" begin as 12 but are refused as whole
// numbers; blank text reads as 0 in the first, so only the second tells it from a real "0".
TEST(CamposFijos, Numeros)
{
    struct Caso {
        const char* texto;
        double inicial;
        std::optional<double> completo;
    } casos[] = {
        {"  12", 12, 12},  {"1 2", 12, std::nullopt}, {"12AB", 12, std::nullopt}, {"AB", 0, std::nullopt},
        {"", 0, std::nullopt}, {"   ", 0, std::nullopt}, {" -3 ", -3, -3},       {"0", 0, 0},
        {"1.5", 1.5, 1.5}, {"ÑO", 0, std::nullopt},
    };
    for (const Caso& c : casos) {
        // UTF-8 here, unlike the other tables, because "ÑO" takes more than one byte per letter in
        // the literal.
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(NumeroInicial(t), c.inicial) << c.texto;
        EXPECT_EQ(NumeroCompleto(t), c.completo) << c.texto;
    }
}

// The result is 13 characters wide whatever comes in: hyphens and blanks go first, then the text
// is cut or padded. "ABCD-010203-XY9-77" leaves 15 characters and loses the final "77".
TEST(CamposFijos, RFC)
{
    struct Caso {
        const char* campo;
        const char* rfc;
    } casos[] = {
        {"ABC-010203-XY9", "ABC010203XY9 "},    // 12 characters: one blank after
        {"ABCD 010203 XY9", "ABCD010203XY9"},   // 13 exactly
        {"ABCD-010203-XY9-77", "ABCD010203XY9"},  // cut
        {"", "             "},
    };
    for (const Caso& c : casos) EXPECT_EQ(LimpiaRFC(QString::fromLatin1(c.campo)), QString::fromLatin1(c.rfc));
}

// The city loses its ending only when the abbreviation matches after a comma; otherwise the text
// stays whole, minus its trailing blanks.
TEST(CamposFijos, ReglaEstado)
{
    const EstadoPredeterminado estado{QStringLiteral("Jalisco"), QStringLiteral("JAL"), 14};
    struct Caso {
        const char* ciudad;
        const char* resultado;
        const char* estado;
    } casos[] = {
        {"GUADALAJARA, JAL.        ", "GUADALAJARA", "Jalisco"},
        {"ZAPOPAN JAL              ", "ZAPOPAN JAL", "Jalisco"},  // no comma: the whole text
        {"COLIMA, COL.             ", "COLIMA, COL.", ""},
        {"Jalostotitlan, jal       ", "Jalostotitlan, jal", ""},  // only in capitals
    };
    for (const Caso& c : casos) {
        const CiudadEstado r = ReglaEstado(QString::fromLatin1(c.ciudad), estado);
        EXPECT_EQ(r.ciudad, QString::fromLatin1(c.resultado)) << c.ciudad;
        EXPECT_EQ(r.estado, QString::fromLatin1(c.estado)) << c.ciudad;
    }
}

// Windows-1252 bytes keep their columns; CR LF and a missing last line end are both read.
TEST(CamposFijos, LineasDelArchivo)
{
    QTemporaryDir d;
    const QString ruta = QDir(d.path()).filePath(QStringLiteral("CATPROV.TXT"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The literal is split after \xD1 because the hex escape would otherwise take the "A" as
    // another digit.
    f.write("0001 PE\xD1" "A\r\n\r\n0002 X");
    // Closing flushes the bytes to disk before they are read back.
    f.close();
    QStringList lineas;
    QString error;
    ASSERT_TRUE(LeeLineasArchivo(ruta, lineas, error));
    // Stops the test here, since the indexes below need three entries.
    ASSERT_EQ(lineas.size(), 3);
    EXPECT_EQ(CampoFijo(lineas[0], 6, 9), QStringLiteral("PEÑA"));
    // The blank line keeps its entry, so positions still match the file's line numbers.
    EXPECT_EQ(lineas[1], QString());
    EXPECT_EQ(lineas[2], QStringLiteral("0002 X"));
    EXPECT_FALSE(LeeLineasArchivo(QDir(d.path()).filePath(QStringLiteral("NOESTA.TXT")), lineas, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo leer el archivo "))) << error.toStdString();
    // A failed read must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(QDir(d.path()).filePath(QStringLiteral("NOESTA.TXT"))));
    // A folder exists as a path but cannot be read as lines.
    EXPECT_FALSE(LeeLineasArchivo(d.path(), lineas, error));
}
