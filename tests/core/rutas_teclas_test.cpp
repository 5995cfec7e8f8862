/*
 * Checks the path helpers and the key filters, mostly by comparing literal inputs with expected
 * results. Most path helpers only work on text, while CreaRutaCompleta touches the disk and
 * reports failure through a dialog, which is captured here. The key filters return the key code
 * when it is accepted and 0 when it is dropped.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/rutas.h"
#include "core/teclas.h"
#include "platform/programa/carpeta.h"
#include "support/dialogos_guion.h"

using namespace provexa;

TEST(Rutas, ArmaYPartePorSeparadorAceptandoDiagonalInvertida)
{
    // Backslashes come out as forward slashes, and exactly one separator joins folder and file
    // whether or not the folder already ends in one.
    struct Caso {
        const char* archivo;
        const char* carpeta;
        const char* esperado;
    } casos[] = {
        {"b.txt", "C:\\A", "C:/A/b.txt"},
        {"b.txt", "C:\\A\\", "C:/A/b.txt"},
        {"b.txt", "/datos/a/", "/datos/a/b.txt"},
        {"sub\\b.txt", "/datos", "/datos/sub/b.txt"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RutaCompletaArchivo(QString::fromUtf8(c.archivo), QString::fromUtf8(c.carpeta)),
                  QString::fromUtf8(c.esperado))
            << c.carpeta;
    // With no folder the program's folder is used; it is joined here without a separator, so
    // CarpetaPrograma() has to end in its own.
    EXPECT_EQ(RutaCompletaArchivo(QStringLiteral("Provexa.MNU"), {}), CarpetaPrograma() + QStringLiteral("Provexa.MNU"));

    // Unlike the joined path, the folder keeps its original separators and its trailing one; a
    // bare file name gives an empty folder.
    EXPECT_EQ(CarpetaDeArchivo(QStringLiteral("C:\\A\\b.txt")), QStringLiteral("C:\\A\\"));
    EXPECT_EQ(CarpetaDeArchivo(QStringLiteral("/a/b/c.txt")), QStringLiteral("/a/b/"));
    EXPECT_EQ(CarpetaDeArchivo(QStringLiteral("c.txt")), QString());
    EXPECT_EQ(ArchivoDeRuta(QStringLiteral("C:\\A/b.txt")), QStringLiteral("b.txt"));
    EXPECT_EQ(ArchivoDeRuta(QStringLiteral("c.txt")), QStringLiteral("c.txt"));

    EXPECT_EQ(RutaHastaSeparador(QStringLiteral("a.b.c"), QStringLiteral(".")), QStringLiteral("a.b."));
    // Asking for a backslash also matches a forward slash, so the cut falls after the last of
    // either kind.
    EXPECT_EQ(RutaHastaSeparador(QStringLiteral("x\\y/z"), QStringLiteral("\\")), QStringLiteral("x\\y/"));
    EXPECT_EQ(RutaHastaSeparador(QStringLiteral("abc"), QStringLiteral(".")), QString());
    EXPECT_EQ(RutaHastaSeparador({}, QStringLiteral(".")), QString());
    EXPECT_EQ(RutaHastaSeparador(QStringLiteral("abc"), {}), QString());
}

TEST(Rutas, CreaCadaNivelYAvisaCuandoNoPuede)
{
    pruebas::DialogosGuionados dialogos;
    QTemporaryDir tmp;
    // Mixed, doubled and trailing separators must not produce empty levels: this makes just uno,
    // dos and tres.
    const QString ruta = tmp.path() + QStringLiteral("\\uno\\\\dos/tres\\");
    ASSERT_TRUE(CreaRutaCompleta(ruta));
    EXPECT_TRUE(QDir(tmp.path() + QStringLiteral("/uno/dos/tres")).exists());
    EXPECT_TRUE(dialogos.mostrados.empty());

    // A plain file in the way: the folder cannot be made.
    QFile f(tmp.path() + QStringLiteral("/archivo"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(CreaRutaCompleta(tmp.path() + QStringLiteral("/archivo/sub")));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    // Only the start is compared, leaving the wording of the description free.
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith(QStringLiteral("Error: 75\nDescripción: ")));
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Critico);
}

TEST(FiltrosDeTeclas, AceptanSoloLoQueCadaCampoAdmite)
{
    // Going through unsigned char keeps codes above 127 from turning negative.
    auto c = [](char x) { return int(static_cast<unsigned char>(x)); };
    // Range fields pass ",-" as extras.
    const QString extras = QStringLiteral(",-");
    EXPECT_EQ(ValidaTeclaNumero(c(','), extras), c(','));
    EXPECT_EQ(ValidaTeclaNumero(c('-'), extras), c('-'));
    // The point is refused even in a numeric field unless the extras include it.
    EXPECT_EQ(ValidaTeclaNumero(c('.'), extras), 0);
    EXPECT_EQ(ValidaTeclaNumero(c('7')), c('7'));
    EXPECT_EQ(ValidaTeclaNumero(tecla::kRetroceso), tecla::kRetroceso);
    EXPECT_EQ(ValidaTeclaNumero(tecla::kEnter), tecla::kEnter);
    EXPECT_EQ(ValidaTeclaNumero(c('a')), 0);

    EXPECT_EQ(ValidaTeclaMayuscula(c('Q')), c('Q'));
    // Lower case is refused, not converted.
    EXPECT_EQ(ValidaTeclaMayuscula(c('q')), 0);
    EXPECT_EQ(ValidaTeclaMayuscula(c('5')), 0);
    EXPECT_EQ(ValidaTeclaMayuscula(c('x'), QStringLiteral("X")), c('x'));  // extras ignore case

    EXPECT_EQ(ValidaTeclaAlfaNum(c('Q')), c('Q'));
    EXPECT_EQ(ValidaTeclaAlfaNum(c('5')), c('5'));
    EXPECT_EQ(ValidaTeclaAlfaNum(c('*')), 0);

    int k = c('b');
    // The key is passed by reference: an accepted one stays as it was, which the next call relies
    // on, and a refused one is also set to 0 in the caller's variable.
    EXPECT_EQ(ValidaTeclaAlfanumerica(k, true), c('b'));
    EXPECT_EQ(ValidaTeclaAlfanumerica(k, false), 0);
    EXPECT_EQ(k, 0);
    k = c('9');
    EXPECT_EQ(ValidaTeclaAlfanumerica(k, false), c('9'));

    // The text already typed decides: the first point passes, a second does not, and a minus is
    // refused even in an empty field.
    EXPECT_EQ(ValidaTeclaNumeroDecimal(QStringLiteral("12"), c('.')), c('.'));
    EXPECT_EQ(ValidaTeclaNumeroDecimal(QStringLiteral("12.5"), c('.')), 0);
    EXPECT_EQ(ValidaTeclaNumeroDecimal(QStringLiteral("12.5"), c('3')), c('3'));
    EXPECT_EQ(ValidaTeclaNumeroDecimal(QString(), c('-')), 0);
}

TEST(FiltrosDeTeclas, LimitesDeLasColumnasNumericas)
{
    // Length counts characters, point included: "123456789.123" has 13 and fits kMoneda,
    // "1234567890.123" has 14 and does not. The long integer fits 8, the short one 3, and type 0
    // accepts all 18 digits.
    struct Caso {
        int tipo;
        const char* texto;
        bool excede;
    } casos[] = {
        {tipoColumna::kMoneda, "12345678.901234", true},
        {tipoColumna::kMoneda, "1234567890.123", true},
        {tipoColumna::kMoneda, "123456789.123", false},
        {tipoColumna::kMoneda, "1234567890123", false},
        {tipoColumna::kMoneda, "99999999999999", true},
        {tipoColumna::kMoneda, "", false},
        {tipoColumna::kEnteroLargo, "123456789", true},
        {tipoColumna::kEnteroLargo, "12345678", false},
        {tipoColumna::kEnteroCorto, "123", false},
        {tipoColumna::kEnteroCorto, "1234", true},
        {0, "123456789012345678", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExcedeLongitudTipo(c.tipo, QString::fromUtf8(c.texto)), c.excede) << c.tipo << " " << c.texto;
}
