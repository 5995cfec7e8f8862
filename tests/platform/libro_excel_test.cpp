#include <gtest/gtest.h>

#include "platform/workbook/libro_excel.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace provexa;

TEST(LibroExcel, DireccionesDeRangos)
{
    const struct {
        const char* direccion;
        bool valida;
        int f1, c1, f2, c2;
    } casos[] = {
        {"B2", true, 1, 1, 1, 1},         {"a5:h5", true, 4, 0, 4, 7},   {"$A$1:$C$3", true, 0, 0, 2, 2},
        {"H5:A5", true, 4, 0, 4, 7},      {"AA10", true, 9, 26, 9, 26}, {"XFD1", true, 0, 16383, 0, 16383},
        {"XFE1", false, 0, 0, 0, 0},      {"A0", false, 0, 0, 0, 0},    {"", false, 0, 0, 0, 0},
        {"A1:B2:C3", false, 0, 0, 0, 0},  {"1A", false, 0, 0, 0, 0},    {"A1048577", false, 0, 0, 0, 0},
    };
    for (const auto& c : casos) {
        const auto r = RangoCeldas::DeDireccion(QString::fromUtf8(c.direccion));
        ASSERT_EQ(r.has_value(), c.valida) << c.direccion;
        if (!r) continue;
        EXPECT_EQ(r->fila1, c.f1) << c.direccion;
        EXPECT_EQ(r->columna1, c.c1) << c.direccion;
        EXPECT_EQ(r->fila2, c.f2) << c.direccion;
        EXPECT_EQ(r->columna2, c.c2) << c.direccion;
    }
    const auto columnas = RangoCeldas::DeDireccion(QStringLiteral("B:D"));
    ASSERT_TRUE(columnas);
    EXPECT_TRUE(columnas->columnasCompletas);
    EXPECT_EQ(columnas->columna2, 3);
    const auto filas = RangoCeldas::DeDireccion(QStringLiteral("3:5"));
    ASSERT_TRUE(filas);
    EXPECT_TRUE(filas->filasCompletas);
    EXPECT_EQ(filas->fila1, 2);
    EXPECT_EQ(LetraColumna(0), QStringLiteral("A"));
    EXPECT_EQ(LetraColumna(25), QStringLiteral("Z"));
    EXPECT_EQ(LetraColumna(26), QStringLiteral("AA"));
    EXPECT_EQ(LetraColumna(16383), QStringLiteral("XFD"));
}

TEST(LibroExcel, EntradasComoLasTecleaUnUsuario)
{
    HojaExcel h(QStringLiteral("Hoja1"));
    const struct {
        const char* entrada;
        Celda::Tipo tipo;
        const char* texto;
        double numero;
    } casos[] = {
        {"12.5", Celda::Tipo::Numero, "", 12.5},
        {"-3", Celda::Tipo::Numero, "", -3},
        {"0012", Celda::Tipo::Numero, "", 12},
        {"'0012", Celda::Tipo::Texto, "0012", 0},
        {"12,5", Celda::Tipo::Texto, "12,5", 0},
        {"Total", Celda::Tipo::Texto, "Total", 0},
        {"", Celda::Tipo::Vacia, "", 0},
        {"=SUMA(D8:D15)", Celda::Tipo::Formula, "=SUM(D8:D15)", 0},
        {"=+K5+K10", Celda::Tipo::Formula, "=+K5+K10", 0},
        {"=D9 - E9", Celda::Tipo::Formula, "=D9 - E9", 0},
        {"=SI(A1>0;\"SUMA(x)\";suma(A1:A2))", Celda::Tipo::Formula, "=IF(A1>0,\"SUMA(x)\",SUM(A1:A2))", 0},
        {"=SUMAR.SI(A:A;\">0\")", Celda::Tipo::Formula, "=SUMIF(A:A,\">0\")", 0},
    };
    for (const auto& c : casos) {
        h.Escribe(0, 0, QString::fromUtf8(c.entrada));
        const Celda* celda = h.Busca(0, 0);
        ASSERT_TRUE(celda);
        EXPECT_EQ(celda->tipo, c.tipo) << c.entrada;
        EXPECT_EQ(celda->texto, QString::fromUtf8(c.texto)) << c.entrada;
        EXPECT_DOUBLE_EQ(celda->numero, c.numero) << c.entrada;
    }
}

TEST(LibroExcel, HojasConNombresEnEspanolYGuardadoSinRestos)
{
    LibroExcel libro(3);
    EXPECT_EQ(libro.CuentaHojas(), 3);
    EXPECT_EQ(libro.HojaActiva().Nombre(), QStringLiteral("Hoja1"));
    EXPECT_EQ(libro.AgregaHoja().Nombre(), QStringLiteral("Hoja4"));
    EXPECT_EQ(libro.HojaActiva().Nombre(), QStringLiteral("Hoja4"));
    EXPECT_TRUE(libro.ActivaHoja(QStringLiteral("hoja2")));
    EXPECT_EQ(libro.HojaActiva().Nombre(), QStringLiteral("Hoja2"));
    EXPECT_FALSE(libro.ActivaHoja(QStringLiteral("Resumen")));

    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("libro.xlsx"));
    QString error;
    ASSERT_TRUE(libro.Guarda(ruta, &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(ruta));
    // Saving over an existing file replaces it.
    ASSERT_TRUE(libro.Guarda(ruta, &error));
    // A folder that does not exist: an error, no file.
    const QString mala = dir.filePath(QStringLiteral("no/existe/libro.xlsx"));
    EXPECT_FALSE(libro.Guarda(mala, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(mala));
    // Two sheets with the same name cannot be written.
    LibroExcel repetido;
    repetido.AgregaHoja(QStringLiteral("Hoja1"));
    EXPECT_FALSE(repetido.Guarda(dir.filePath(QStringLiteral("r.xlsx")), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r.xlsx"))));
}

TEST(LibroExcel, CuadriculaOcultaEnPantalla)
{
    LibroExcel libro;
    libro.HojaActiva().MuestraCuadricula(false);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("c.xlsx"));
    ASSERT_TRUE(libro.Guarda(ruta));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), ruta, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished());
    const QString hoja = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(hoja.contains(QStringLiteral("showGridLines=\"0\""))) << hoja.toStdString();
    EXPECT_TRUE(hoja.contains(QStringLiteral("<sheetView")));
}
