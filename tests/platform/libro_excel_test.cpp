/*
 * Saves workbooks to temporary folders and checks both the model in memory and the bytes on disk.
 * Entries go in through Escribe, Guarda computes the formulas and writes the .xlsx, and the
 * helpers unzip a sheet's XML into a map by cell address to compare stored types, values and
 * formulas. Formulas left without a result are followed through the program log, which a scoped
 * handler collects in one shared list while a save runs. Where the file cannot show whether a 0 is
 * a result, the evaluator is asked directly.
 */
#include <gtest/gtest.h>

#include "platform/workbook/evaluador_formulas.h"
#include "platform/workbook/libro_excel.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

using namespace provexa;

namespace {

// One part of a saved .xlsx, read back with unzip.
QByteArray ParteDelLibro(const QString& archivo, const QString& parte)
{
    // The -p option makes unzip write the one part to its standard output, so nothing is unpacked
    // on disk. If the run fails, the caller gets whatever bytes arrived, possibly none.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archivo, parte});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

// An empty tipo means the cell had no t attribute, which in this format marks a number; a formula
// whose result is text carries "str". The formula is kept as the file has it, without the leading
// equals sign.
struct CeldaGuardada {
    QString tipo, valor, formula;
};

// The cells of a saved sheet by their address ("C12"): type attribute, stored value, formula.
std::map<QString, CeldaGuardada> CeldasGuardadas(const QString& archivo, int hoja = 1)
{
    // The reader meets a cell's start tag before the v and f elements inside it, so the last
    // address seen tells where their text belongs. Empty or broken XML ends the loop through the
    // reader's error state, and looking up an address with at() then throws.
    std::map<QString, CeldaGuardada> r;
    QXmlStreamReader x(ParteDelLibro(archivo, QStringLiteral("xl/worksheets/sheet%1.xml").arg(hoja)));
    QString actual;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (x.name() == QLatin1String("c")) {
            actual = x.attributes().value(QLatin1String("r")).toString();
            // Indexing creates the entry, so a cell with neither value nor formula is still in the
            // map, with empty strings.
            r[actual].tipo = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.name() == QLatin1String("v")) {
            r[actual].valor = x.readElementText();
        } else if (x.name() == QLatin1String("f")) {
            r[actual].formula = x.readElementText();
        }
    }
    return r;
}

// What the program log receives while a test runs.
QStringList gLog;
// Messages of other categories, such as Qt's own, are dropped, so a test can count exact numbers
// of program notices. The category pointer can be null and is tested before it is compared.
void GuardaLog(QtMsgType, const QMessageLogContext& contexto, const QString& texto)
{
    if (contexto.category && QLatin1String(contexto.category) == QLatin1String("provexa")) gLog << texto;
}

// Qt takes a plain function as handler, which cannot carry state, hence the global list. It is
// emptied on construction but not on destruction, so a test may read gLog after the capture has
// closed; the earlier handler comes back even when an ASSERT leaves the block early.
struct CapturaLog {
    QtMessageHandler anterior;
    CapturaLog() : anterior(qInstallMessageHandler(GuardaLog)) { gLog.clear(); }
    ~CapturaLog() { qInstallMessageHandler(anterior); }
};

}  // namespace

// Addresses count from 1 and ranges from 0, so "a5:h5" gives row 4 and columns 0 to 7. Reversed
// corners come out ordered, dollar signs and letter case do not matter, and the limits are column
// XFD (index 16383) and row 1048576.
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
        // A rejected address has no range to compare; the ASSERT above has already confirmed that
        // rejection was expected.
        if (!r) continue;
        EXPECT_EQ(r->fila1, c.f1) << c.direccion;
        EXPECT_EQ(r->columna1, c.c1) << c.direccion;
        EXPECT_EQ(r->fila2, c.f2) << c.direccion;
        EXPECT_EQ(r->columna2, c.c2) << c.direccion;
    }
    // Whole columns and whole rows have a flag of their own besides their limits: "B:D" ends at
    // column 3 and "3:5" starts at row 2.
    const auto columnas = RangoCeldas::DeDireccion(QStringLiteral("B:D"));
    ASSERT_TRUE(columnas);
    EXPECT_TRUE(columnas->columnasCompletas);
    EXPECT_EQ(columnas->columna2, 3);
    const auto filas = RangoCeldas::DeDireccion(QStringLiteral("3:5"));
    ASSERT_TRUE(filas);
    EXPECT_TRUE(filas->filasCompletas);
    EXPECT_EQ(filas->fila1, 2);
    // The way back from index to letters, at the points where the number of letters changes: 25 is
    // still Z and 26 turns into AA.
    EXPECT_EQ(LetraColumna(0), QStringLiteral("A"));
    EXPECT_EQ(LetraColumna(25), QStringLiteral("Z"));
    EXPECT_EQ(LetraColumna(26), QStringLiteral("AA"));
    EXPECT_EQ(LetraColumna(16383), QStringLiteral("XFD"));
}

TEST(LibroExcel, EntradasComoLasTecleaUnUsuario)
{
    HojaExcel h(QStringLiteral("Hoja1"));
    // The comma is no decimal sign here, so "12,5" stays text, and an apostrophe keeps the zeros
    // of "0012" that a number loses. Formulas are stored with English names and comma separators,
    // while text between quotes, like "SUMA(x)", is left alone.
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
    // The same cell takes all the entries in turn, so an entry must also clear what the previous
    // one left: "'0012" follows a 12 and must have numero 0, and the empty entry must drop the
    // text "Total" though the cell can still be found.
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
    // A new sheet takes the next number and becomes the active one. ActivaHoja finds "hoja2"
    // regardless of case, and returns false for a name that is not there.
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
    // A workbook made without arguments already has its Hoja1, so this adds a second one. The
    // refusal comes when saving, not when adding.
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
    // Spreadsheet programs show the grid when the attribute is absent, so hiding it has to be
    // written out as an explicit 0.
    EXPECT_TRUE(hoja.contains(QStringLiteral("showGridLines=\"0\""))) << hoja.toStdString();
    EXPECT_TRUE(hoja.contains(QStringLiteral("<sheetView")));
}

TEST(LibroExcel, LasFormulasSeGuardanConSuResultado)
{
    LibroExcel libro;
    HojaExcel& h = libro.HojaActiva();
    // A1:A7 amounts, an empty cell, a grouped amount written as text, a word and a zero;
    // G1:H3 a table by key, I1:J3 a table sorted up for the approximate look-up.
    const char* columnaA[] = {"1000.5", "250.25", "", "3", "1,234.50", "abc", "0"};
    // An empty string leaves A3 empty, which is why CONTARA finds 6 cells in A1:A7 and CONTAR only
    // the 4 numbers 1000.5, 250.25, 3 and 0.
    for (int i = 0; i < 7; ++i) h.Escribe(i, 0, QString::fromUtf8(columnaA[i]));
    const char* tabla[][4] = {{"a", "10", "1", "uno"}, {"b", "20", "5", "cinco"}, {"c", "30", "10", "diez"}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) h.Escribe(i, 6 + j, QString::fromUtf8(tabla[i][j]));

    // A date is stored as days since 30 December 1899; 1 January 2000, for instance, is 36526.
    const double hoy = QDate(1899, 12, 30).daysTo(QDate::currentDate());
    // Row by row into column C. 'n' a number is stored, 's' a text, '-' nothing: the writer's 0
    // stays and the cell is named in the log.
    const struct {
        // A case's position is its row, and some formulas point at other cases: C33:C34, C36, C37
        // and C13. Adding or moving a case in the middle shifts these references and the addresses
        // checked in the notice below.
        const char* entrada;
        char tipo;
        // Expected results come from the cells above: the look-up of 7 among the keys 1, 5 and 10
        // stops at 5 and gives "cinco", and ENTERO(-2.5) goes down to -3, so adding ABS(-4) gives
        // 1. Rounding 1.005 must give 1.01 although its binary value lies slightly below.
        double numero;
        const char* texto;
    } casos[] = {
        {"=C2*2", 'n', 2501.5, ""},  // over a formula cell further down
        {"=SUMA(A1;A2)", 'n', 1250.75, ""},
        {"=PROMEDIO(A1:A2)", 'n', 625.375, ""},
        {"=SI(A1>1000;1;0)", 'n', 1, ""},
        {"=REDONDEAR(A1/3;2)", 'n', 333.5, ""},
        {"=MAX(A1:A2)-MIN(A1:A2)", 'n', 750.25, ""},
        {"=SUMA(A1:A4)", 'n', 1253.75, ""},  // A3 is empty
        {"=SUMA(A:A)", 'n', 1253.75, ""},
        {"=CONTAR(A1:A7)", 'n', 4, ""},
        {"=CONTARA(A1:A7)", 'n', 6, ""},
        {"=SUMA(A5:A6)", 'n', 0, ""},  // text cells, grouped amount included, do not add up
        {"=PROMEDIO(A5:A6)", '-', 0, ""},
        {"=A1/A7", '-', 0, ""},
        {"=SI(A7=0;0;A1/A7)", 'n', 0, ""},
        {"=SI(A1>2000;1;SI(A1>1000;2;3))", 'n', 2, ""},
        {"=REDONDEAR(2.5;0)", 'n', 3, ""},
        {"=REDONDEAR(-2.5;0)", 'n', -3, ""},
        {"=REDONDEAR(1.005;2)", 'n', 1.01, ""},
        {"=REDONDEAR(1234.5;-2)", 'n', 1200, ""},
        {"=TRUNCAR(-2.789;1)", 'n', -2.7, ""},
        {"=ENTERO(-2.5)+ABS(-4)", 'n', 1, ""},
        {"=-A4+(A1-A2)*2", 'n', 1497.5, ""},
        {"=1.1-1-0.1", 'n', 0, ""},
        {"=A5+1", '-', 0, ""},  // a grouped amount as text is read differently by each language
        {"=SI(Y(A1>0;A4<5);10;20)", 'n', 10, ""},
        {"=SI(O(A1<0;A4>5);10;20)", 'n', 20, ""},
        {"=SUMAR.SI(A1:A7;\">500\")", 'n', 1000.5, ""},
        {"=SUMAR.SI(G1:G3;\"b\";H1:H3)", 'n', 20, ""},
        {"=CONTAR.SI(A1:A7;\"\")", 'n', 1, ""},
        {"=BUSCARV(\"B\";G1:H3;2;0)", 'n', 20, ""},
        {"=BUSCARV(7;I1:J3;2)", 's', 0, "cinco"},
        {"=BUSCARV(\"z\";G1:H3;2;0)", '-', 0, ""},
        {"=CONCATENAR(\"Total \";A4)", 's', 0, "Total 3"},
        {"=SUBTOTALES(9;A1:A2)", 'n', 1250.75, ""},
        {"=SUBTOTALES(9;C33:C34;C2)", 'n', 1250.75, ""},  // another subtotal is not added again
        {"=C37+1", '-', 0, ""},
        {"=C36+1", '-', 0, ""},
        {"=COS(0)", '-', 0, ""},
        {"=Hoja2!A1", '-', 0, ""},
        {"=A1>1", '-', 0, ""},
        {"=HOY()", 'n', hoy, ""},
        {"=C13+1", '-', 0, ""},  // over a formula without a result
        {"=SUBTOTALES(9;C34)", '-', 0, ""},  // programs differ over a subtotal named alone
    };
    int fila = 0;
    for (const auto& c : casos) h.Escribe(fila++, 2, QString::fromUtf8(c.entrada));

    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("formulas.xlsx"));
    QString error;
    {
        CapturaLog log;
        ASSERT_TRUE(libro.Guarda(ruta, &error)) << error.toStdString();
        // The size is checked before first() is used, and it shows that the eleven formulas
        // without a result share a single message.
        ASSERT_EQ(gLog.size(), 1) << gLog.join(QLatin1Char('\n')).toStdString();
    }
    const QString aviso = gLog.first();
    const auto celdas = CeldasGuardadas(ruta);
    fila = 0;
    int sinResultado = 0;
    for (const auto& c : casos) {
        // The increment comes first, so fila is the sheet's row, counted from 1; the evaluator
        // below counts from 0 and gets fila - 1.
        const QString ref = QStringLiteral("C%1").arg(++fila);
        const CeldaGuardada& g = celdas.at(ref);
        EXPECT_FALSE(g.formula.isEmpty()) << c.entrada;
        switch (c.tipo) {
        case 'n':
            EXPECT_TRUE(g.tipo.isEmpty()) << c.entrada;
            EXPECT_NEAR(g.valor.toDouble(), c.numero, 1e-9) << c.entrada << " -> " << g.valor.toStdString();
            // The exclamation mark and the trailing space enclose the address, so that "C1" is not
            // found inside "Hoja1!C12 =".
            EXPECT_FALSE(aviso.contains(QStringLiteral("!%1 ").arg(ref))) << c.entrada;
            break;
        case 's':
            EXPECT_EQ(g.tipo, QStringLiteral("str")) << c.entrada;
            EXPECT_EQ(g.valor, QString::fromUtf8(c.texto)) << c.entrada;
            break;
        default:
            EXPECT_EQ(g.valor, QStringLiteral("0")) << c.entrada;
            EXPECT_TRUE(g.tipo.isEmpty()) << c.entrada;
            ++sinResultado;
            // The file cannot tell a stored 0 from a missing result: ask the evaluator.
            const ValorFormula r = EvaluadorFormulas(h).Resultado(fila - 1, 2);
            EXPECT_EQ(r.tipo, ValorFormula::Tipo::SinValor) << c.entrada;
            EXPECT_FALSE(r.motivo.isEmpty()) << c.entrada;
        }
    }
    // One notice for the workbook: how many, and the first ones by name with the reason.
    EXPECT_TRUE(aviso.contains(QStringLiteral(": %1 fórmula(s)").arg(sinResultado))) << aviso.toStdString();
    // Neither A5 nor A6 holds a number, so the average divides by zero. The notice shows the
    // formula in its stored English form, not as it was typed.
    EXPECT_TRUE(aviso.contains(QStringLiteral("Hoja1!C12 =AVERAGE(A5:A6) (error #DIV/0!)"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("Hoja1!C36 =C37+1 (referencia circular)"))) << aviso.toStdString();
    EXPECT_EQ(celdas.at(QStringLiteral("C2")).formula, QStringLiteral("SUM(A1,A2)"));
}

TEST(LibroExcel, SinFormulasPendientesNoHayAvisoYUnoPorLibroSiLasHay)
{
    QTemporaryDir dir;
    LibroExcel bueno;
    // This sum needs no other cell and gets its result, so the save has nothing to report.
    bueno.HojaActiva().Escribe(0, 0, QStringLiteral("=SUMA(1;2)"));
    {
        CapturaLog log;
        ASSERT_TRUE(bueno.Guarda(dir.filePath(QStringLiteral("b.xlsx"))));
        EXPECT_TRUE(gLog.isEmpty()) << gLog.join(QLatin1Char('\n')).toStdString();
    }
    // Errors on two sheets: one notice naming both.
    LibroExcel malo(2);
    malo.HojaActiva().Escribe(0, 0, QStringLiteral("=1/0"));
    malo.ActivaHoja(QStringLiteral("Hoja2"));
    // Row 4 and column 1 are cell B5, so the formula refers to itself and has no result, unlike
    // the division by zero on the first sheet.
    malo.HojaActiva().Escribe(4, 1, QStringLiteral("=B5"));
    {
        CapturaLog log;
        ASSERT_TRUE(malo.Guarda(dir.filePath(QStringLiteral("m.xlsx"))));
        ASSERT_EQ(gLog.size(), 1);
        EXPECT_TRUE(gLog.first().contains(QStringLiteral("Hoja1!A1 =1/0"))) << gLog.first().toStdString();
        EXPECT_TRUE(gLog.first().contains(QStringLiteral("Hoja2!B5 =B5"))) << gLog.first().toStdString();
        EXPECT_TRUE(gLog.first().contains(QStringLiteral("2 fórmula"))) << gLog.first().toStdString();
    }
}

TEST(LibroExcel, CadenasLargasYFormulasMuyAnidadas)
{
    // Each cell adds one to the one below, down 20 000 rows: the order of computation follows
    // the references, not the rows, and the depth does not grow the stack.
    constexpr int filas = 20000;
    LibroExcel libro;
    HojaExcel& h = libro.HojaActiva();
    // Row f holds the formula for the row under it: A1 is =A2+1 and A19999 is =A20000+1. The chain
    // ends at the 5 in A20000, so A1 is 5 + 19999 = 20004.
    for (int f = 0; f < filas - 1; ++f) h.Escribe(f, 0, QStringLiteral("=A%1+1").arg(f + 2));
    h.Escribe(filas - 1, 0, QStringLiteral("5"));
    h.Escribe(0, 1, QStringLiteral("=SUMA(A1:A%1)").arg(filas));
    // Nested past what any spreadsheet program accepts: no result, and no crash.
    h.Escribe(0, 2, QLatin1Char('=') + QString(5000, QLatin1Char('(')) + QLatin1Char('1') + QString(5000, QLatin1Char(')')));
    // A run of minus signs nests without any parenthesis, so it needs a limit of its own besides
    // the one for the parentheses.
    h.Escribe(1, 2, QLatin1Char('=') + QString(5000, QLatin1Char('-')) + QLatin1Char('1'));
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("cadena.xlsx"));
    ASSERT_TRUE(libro.Guarda(ruta));
    const auto celdas = CeldasGuardadas(ruta);
    EXPECT_DOUBLE_EQ(celdas.at(QStringLiteral("A1")).valor.toDouble(), 5 + filas - 1);
    // 5 + 6 + ... + (5 + filas - 1)
    EXPECT_DOUBLE_EQ(celdas.at(QStringLiteral("B1")).valor.toDouble(), filas * 5.0 + double(filas) * (filas - 1) / 2);
    // The file would show 0 for both cells, which could pass for a result, so the evaluator is
    // asked for the type.
    const EvaluadorFormulas ev(h);
    EXPECT_EQ(ev.Resultado(0, 2).tipo, ValorFormula::Tipo::SinValor);
    EXPECT_EQ(ev.Resultado(1, 2).tipo, ValorFormula::Tipo::SinValor);
}
