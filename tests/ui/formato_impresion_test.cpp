// Print-layout files: reading and writing them, and printing a document through one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/parametros.h"
#include "impresion_qt.h"
#include "platform/printing/documento.h"
#include "platform/printing/impresora.h"
#include "platform/programa/carpeta.h"
#include "support/dialogos_guion.h"
#include "ui/archivo_formato.h"
#include "ui/disenador_formato.h"
#include "ui/interpreta_formato.h"
#include "support/texto_pagina.h"

using namespace provexa;
using namespace provexa::ui;
using namespace provexa::pruebas;

namespace {

// Most tests read layouts as this class. The class matters: the same code 11 line gives X22 here
// and keeps ###### when read as a purchase order, and files of this class end in .SOL.
const ClaseFormato& kSol = clases_formato::Solicitud();

// The designer's rows for what was read (every entry with a name, as the designer shows it).
std::vector<RenglonFormato> Renglones(const FormatoLeido& f)
{
    // Bridges reader and writer: takes what LeeFormatoDeTexto returned and gives the rows that
    // TextoFormato and GrabaFormatoImpresion expect. The name must not be empty, because the
    // writer drops unnamed rows. "Campo" is enough for ordinary codes, while a code 98 row carries
    // its whole comment line in the name, since that is the text written back.
    std::vector<RenglonFormato> r;
    for (const EntradaFormato& e : f.entradas)
        r.push_back({e.Codigo, e.Codigo == 98 ? e.Linea : QStringLiteral("Campo"), e.Posicion, e.TipoFecha, e.Mascara});
    return r;
}

// Runs one layout through read, designer rows and write, first in memory and then through a file,
// comparing bytes each time. A change to either the reader or the writer that the other does not
// follow shows up here.
TEST(ArchivoFormato, UnFormatoLeidoYEscritoQuedaIgualByteAByte)
{
    // Every line shape appears once: comment, empty column, line end, date type, quoted constant,
    // masks of one and two characters, detail block and end mark. The byte \xf3 is a single ANSI
    // character, so a writer that produced UTF-8 would fail the comparison.
    const QByteArray original =
        "LASER\r\n"
        "' Encabezado de la solicitud, versi\xf3n 2\r\n"
        "52,   , ,\"\"\r\n"
        "01, 60, ,\"##########\"\r\n"
        "@\r\n"
        "16, 40,7,\"\\         \\\"\r\n"
        "99,  5, ,\"SOLICITUD, \"\"MATERIALES\"\"\"\r\n"
        "27,100, ,\"!\"\r\n"
        "19,  1, ,\"\\\\\"\r\n"
        "@\r\n"
        "77,  5, ,\"\"\r\n"
        "02,  8, ,\"\\                  \\\"\r\n"
        "07, 70, ,\"###,###,###.##\"\r\n"
        "88,   , ,\"\"\r\n"
        "/*\r\n";
    // The constant's inner quotes are dropped when read; written back it has none.
    QByteArray esperado = original;
    // This is the one place where input and output differ, so the expected bytes are derived from
    // the original instead of being typed a second time.
    esperado.replace("\"SOLICITUD, \"\"MATERIALES\"\"\"", "\"SOLICITUD, MATERIALES\"");

    const FormatoLeido f = LeeFormatoDeTexto(original, kSol);
    EXPECT_TRUE(f.Laser());
    ASSERT_EQ(f.entradas.size(), 13u);
    EXPECT_EQ(f.entradas[0].Codigo, 98);
    EXPECT_EQ(f.entradas[3].Codigo, 0);
    // A backslash template counts both backslashes: two of them around nine spaces make X11.
    EXPECT_EQ(f.entradas[4].Mascara, QStringLiteral("X11"));
    EXPECT_EQ(f.entradas[4].TipoFecha, QStringLiteral("7"));
    EXPECT_EQ(f.entradas[5].Mascara, QStringLiteral("SOLICITUD, MATERIALES"));
    // "!" is the template for one character and reads as X1. Two backslashes with nothing between
    // them read as X2 on the next line.
    EXPECT_EQ(f.entradas[6].Mascara, QStringLiteral("X1"));
    EXPECT_EQ(f.entradas[7].Mascara, QStringLiteral("X2"));
    EXPECT_EQ(f.entradas[9].RenglonesPorHoja, 5);
    // The position keeps its padding to three characters as read. Code that needs the number has
    // to skip the leading blanks.
    EXPECT_EQ(f.entradas[10].Posicion, QStringLiteral("  8"));
    EXPECT_EQ(f.entradas[11].Mascara, QStringLiteral("###,###,###.##"));

    QString error;
    // The writer must turn X1 back into "!", X2 into two backslashes and X11 into a template of 11
    // characters, or the bytes differ.
    EXPECT_EQ(TextoFormato(f.Laser(), Renglones(f), &error), esperado) << error.toStdString();

    // Through the program folder: the file written is the one read.
    ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
    // The folder has to exist before this call, hence the mkpath above. The extension comes from
    // the class, not from the name passed in.
    ASSERT_TRUE(GrabaFormatoImpresion(QStringLiteral("Ida y vuelta"), kSol, true, Renglones(f), &error))
        << error.toStdString();
    QFile archivo(CarpetaPrograma() + QStringLiteral("Ida y vuelta.SOL"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.readAll(), esperado);
    // The program folder is shared with other tests, so the file is taken away again. QFile closes
    // an open file before removing it.
    archivo.remove();
}

TEST(ArchivoFormato, ReglasDeLectura)
{
    const FormatoLeido f = LeeFormatoDeTexto(
        "05,  8, ,\"######\"\r\n"  // line 1 is the printer kind whatever it holds
        "\r\n"
        "Texto suelto\r\n"
        "11, 10, ,\"######\"\r\n"
        "11, 10, ,\"\\    \\\"\r\n"
        "99,  1, ,\"  \\abc  \"\r\n"
        "16,  1,0,\"X11\"\r\n"
        "/* fin\r\n"
        "01,  1, ,\"#\"\r\n",
        kSol);
    EXPECT_EQ(f.tipoImpresora, QStringLiteral("05,  8, ,\"######\""));
    ASSERT_EQ(f.entradas.size(), 6u);
    EXPECT_EQ(f.entradas[0].Codigo, 0);  // a blank line ends a printed line
    EXPECT_EQ(f.entradas[1].Codigo, 0);  // so does a line beginning with a letter
    EXPECT_EQ(f.entradas[2].Mascara, QStringLiteral("X22"));
    EXPECT_EQ(f.entradas[3].Mascara, QStringLiteral("X6"));
    EXPECT_EQ(f.entradas[4].Mascara, QStringLiteral("X4"));  // a constant beginning with a backslash, trimmed
    // A date type of 0 is read as no type at all, so the field is left empty instead of holding
    // "0".
    EXPECT_EQ(f.entradas[5].TipoFecha, QString());
    // Purchase orders keep a numeric code 11.
    EXPECT_EQ(LeeFormatoDeTexto("MATRIZ\r\n11, 10, ,\"######\"\r\n", clases_formato::OrdenCompra()).entradas[0].Mascara,
              QStringLiteral("######"));
}

TEST(ArchivoFormato, LosNumerosDelFormatoSeLeenIgualEnElDisenoYEnLaImpresion)
{
    // The lines per page of a block are what the designer shows and writes in its column field;
    // every white space before a number is passed over, as the designer's trimming does.
    const struct {
        // The \xA0 case is split into two literals because a hex escape takes in every hex digit
        // after it: "\xA09" would be read as one escape. 0xA0 is the no-break space in ANSI text.
        const char* linea;
        int renglones;
    } casos[] = {
        {"77,  5, ,\"\"", 5},       {"77,5", 5},       {"77", 0},          {"77,", 0},
        {"77,\r 7, ,\"\"", 7},      {"77,\xA0" "9, ,\"\"", 9},          {"77,\t12, ,\"\"", 12},
        {"77,136, ,\"\"", 136},
    };
    // Each case is checked twice over: the reader's own number must agree with NumeroInicial on
    // the raw position text, and the number must survive being written and read again. A missing
    // number counts as 0.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        const FormatoLeido f = LeeFormatoDeTexto(QByteArray("MATRIZ\r\n") + c.linea + "\r\n", kSol);
        ASSERT_EQ(f.entradas.size(), 1u);
        EXPECT_EQ(f.entradas[0].Codigo, 77);
        EXPECT_EQ(f.entradas[0].RenglonesPorHoja, c.renglones);
        EXPECT_EQ(NumeroInicial(f.entradas[0].Posicion), c.renglones);
        // 136 lines per page is the largest count accepted here. The loop further down shows 137
        // being refused.
        EXPECT_TRUE(f.motivo.isEmpty()) << f.motivo.toStdString();
        // Written back by the designer, the layout reads the same number.
        const RenglonFormato fila{77, QStringLiteral("Inicio de DETALLE"), f.entradas[0].Posicion.trimmed(), {}, {}};
        QString error;
        // If the writer refused the row it would return empty text, which holds no entries. The
        // ASSERT below then stops the test before entradas[0] is touched, and shows the writer's
        // reason.
        const FormatoLeido otra = LeeFormatoDeTexto(TextoFormato(false, {fila}, &error), kSol);
        ASSERT_EQ(otra.entradas.size(), 1u) << error.toStdString();
        EXPECT_EQ(otra.entradas[0].RenglonesPorHoja, c.renglones);
    }
    // More lines than a page holds: refused where the layout is read and where it is saved.
    for (const char* linea : {"77,137, ,\"\"", "77,99999999, ,\"\"", "77,999999999999, ,\"\""}) {
        SCOPED_TRACE(linea);
        const FormatoLeido f = LeeFormatoDeTexto(QByteArray("MATRIZ\r\n@\r\n") + linea + "\r\n", kSol);
        EXPECT_TRUE(f.motivo.startsWith(QStringLiteral("Renglón 3: el detalle de "))) << f.motivo.toStdString();
    }
    QString error;
    // The writer reports a refusal by returning empty text and filling in error.
    EXPECT_TRUE(TextoFormato(false, {{77, QStringLiteral("Inicio de DETALLE"), QStringLiteral("500"), {}, {}}}, &error)
                    .isEmpty());
    // Here the number counts the designer's rows, not file lines: the first row is 1 although it
    // would be written on the second line of the file.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Renglón 1: el detalle de 500 renglones por hoja"))) << error.toStdString();
}

TEST(ArchivoFormato, UnArchivoQueNoEsUnFormatoSeRechazaConSuMotivo)
{
    ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        QString motivo;  // the start of the reason
    };
    // The bytes are taken straight from the QString's memory, two per character in the machine's
    // own byte order. They agree with the FF FE mark put before them on a little-endian machine.
    const QString utf16 = QStringLiteral("MATRIZ\r\n99,  1, ,\"HOLA\"\r\n/*\r\n");
    const Caso casos[] = {
        {"UTF-16", QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2),
         QStringLiteral("el archivo no es texto ANSI")},
        {"campo más ancho que una hoja", "MATRIZ\r\n@\r\n13,  1, ,\"X999999999\"\r\n/*\r\n",
         QStringLiteral("Renglón 3: la mascarilla \"X999999999\" es más ancha que una hoja")},
        {"dibujo más ancho que una hoja", "LASER\r\n05,  1, ,\"" + QByteArray(300, '#') + "\"\r\n",
         QStringLiteral("Renglón 2: la mascarilla")},
    };
    const QString ruta = CarpetaPrograma() + QStringLiteral("Raro.SOL");
    for (const Caso& c : casos) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing flushes the buffered bytes to disk. LeeFormatoImpresion opens the file by its
        // path and could otherwise see it empty or cut short.
        f.close();
        // A fresh result for each case, so that a reason left by the previous one cannot make this
        // one pass.
        FormatoLeido leido;
        EXPECT_EQ(LeeFormatoImpresion(ruta, kSol, leido), LecturaFormato::Error) << c.nombre;
        EXPECT_TRUE(leido.motivo.startsWith(c.motivo)) << c.nombre << ": " << leido.motivo.toStdString();
    }
    // A constant's text is no field: it may be long.
    const QByteArray constante = "MATRIZ\r\n99,  1, ,\"X999999999\"\r\n";
    // Code 99 with the text X999999999 is printed as literal text, so the width limit that stopped
    // code 13 with the same mask must not apply.
    EXPECT_TRUE(LeeFormatoDeTexto(constante, kSol).motivo.isEmpty());
    QFile::remove(ruta);
}

// A refused save must leave the earlier file exactly as it was, so the rows have to be checked
// before the file is opened for writing. Opening it first would already have emptied it.
TEST(ArchivoFormato, LaEscrituraRechazaMascarillasYColumnasInvalidasSinTocarElArchivo)
{
    ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
    const QString ruta = CarpetaPrograma() + QStringLiteral("Previo.SOL");
    QFile previo(ruta);
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.write("MATRIZ\r\n/*\r\n");
    previo.close();
    struct Caso {
        RenglonFormato renglon;
        const char* motivo;
    };
    // Each row breaks one rule: an X mask needs a number of at least 1, and the column must fit
    // the three characters the file gives it, which 1234 does not.
    const Caso casos[] = {
        {{5, QStringLiteral("Cantidad"), QStringLiteral("8"), {}, QStringLiteral("X0")}, "X0"},
        {{5, QStringLiteral("Cantidad"), QStringLiteral("8"), {}, QStringLiteral("X")}, "X sin número"},
        {{5, QStringLiteral("Cantidad"), QStringLiteral("8"), {}, QStringLiteral("X-3")}, "X negativo"},
        {{5, QStringLiteral("Cantidad"), QStringLiteral("1234"), {}, QStringLiteral("###")}, "columna de 4"},
        // Wider than any page: it would only exhaust the memory.
        {{13, QStringLiteral("Descripción"), QStringLiteral("8"), {}, QStringLiteral("X999999999")}, "X enorme"},
    };
    for (const Caso& c : casos) {
        QString error;
        // A valid row goes first so that the faulty one is the second. The message must then say
        // "Renglón 2", which proves that the row is counted and not just reported as the first.
        const std::vector<RenglonFormato> filas{{0, QStringLiteral("@ Fin"), {}, {}, {}}, c.renglon};
        EXPECT_FALSE(GrabaFormatoImpresion(QStringLiteral("Previo"), kSol, false, filas, &error)) << c.motivo;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Renglón 2"))) << error.toStdString();
        ASSERT_TRUE(previo.open(QIODevice::ReadOnly));
        EXPECT_EQ(previo.readAll(), QByteArray("MATRIZ\r\n/*\r\n")) << c.motivo;
        previo.close();
    }
    // A name with a folder in it is no layout name.
    QString error;
    // The row list is empty, so the name is the one thing that can cause the refusal.
    EXPECT_FALSE(GrabaFormatoImpresion(QStringLiteral("../Fuera"), kSol, false, {}, &error));
    EXPECT_FALSE(QFile::exists(CarpetaPrograma() + QStringLiteral("../Fuera.SOL")));
    // Rows without a name are left out; the printer-kind line is always the first.
    const std::vector<RenglonFormato> filas{{98, QStringLiteral("'"), {}, {}, {}},
                                            {0, QStringLiteral("@ Fin de Renglón"), {}, {}, {}},
                                            {4, QString(), QStringLiteral("1"), {}, QStringLiteral("X3")}};
    // Three rows leave a single line. The comment row holding a bare "'" and the unnamed code 4
    // row write nothing, and the code 0 row is written as "@" whatever follows in its name.
    EXPECT_EQ(TextoFormato(false, filas, &error), QByteArray("MATRIZ\r\n@\r\n/*\r\n"));
    previo.remove();
}

// An X mask becomes two backslashes with blanks between. In the header the total is the mask's
// number, with a minimum of 2: X30 gives 28 blanks. In the detail the number counts just the
// blanks, so X30 gives 32 characters and X1 gives 3.
TEST(ArchivoFormato, MascarillaAPlantilla)
{
    struct Caso {
        const char* mascara;
        bool detalle;
        const char* actual;
        QString plantilla;
    };
    const Caso casos[] = {
        {"X30", false, "", QLatin1Char('\\') + QString(28, QLatin1Char(' ')) + QLatin1Char('\\')},
        {"X30", true, "", QLatin1Char('\\') + QString(30, QLatin1Char(' ')) + QLatin1Char('\\')},
        {"X1", false, "", QStringLiteral("\\\\")},
        {"X2", false, "", QStringLiteral("\\\\")},
        {"X3", false, "", QStringLiteral("\\ \\")},
        {"X1", true, "", QStringLiteral("\\ \\")},
        {"###,###.##", false, "", QStringLiteral("###,###.##")},
        {"X5 #.##", false, "", QStringLiteral("X5 #.##")},  // "#" wins
        {"Total", false, "\\  \\", QStringLiteral("\\  \\")},  // neither keeps the last
        {"", true, "##", QStringLiteral("##")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(PlantillaDeMascara(QString::fromUtf8(c.mascara), c.detalle, QString::fromUtf8(c.actual)), c.plantilla)
            << c.mascara << (c.detalle ? " detalle" : " encabezado");
}

// Types 1 to 5 print part of the date through a template of fixed width and ignore the mask. The
// others print a whole date through the mask, and type 0 gives the same text as type 7.
TEST(ArchivoFormato, FormatosDeFecha)
{
    const QDate d(2018, 9, 15);
    struct Caso {
        int tipo;
        const char* texto;
        int ancho;  // of the template it prints through; 0 the mask's
    };
    const Caso casos[] = {{1, "15", 4}, {2, "09", 4}, {3, "18", 4}, {4, "Septiembre", 5}, {5, "2018", 6},
                          {6, "15 de Septiembre de 2018", 0}, {7, "15/09/2018", 0}, {8, "15/Sep/2018", 0},
                          {0, "15/09/2018", 0}};
    // With a width of 0 the template must be the mask itself, otherwise just its length is
    // compared. Type 4 has a template of 5, shorter than "Septiembre", so a printed month name is
    // cut.
    for (const Caso& c : casos) {
        EXPECT_EQ(TextoFechaFormato(d, c.tipo), QString::fromUtf8(c.texto)) << c.tipo;
        const QString p = PlantillaFecha(c.tipo, QStringLiteral("mask"));
        EXPECT_EQ(c.ancho == 0 ? QStringLiteral("mask") : QString::number(p.size()),
                  c.ancho == 0 ? p : QString::number(c.ancho))
            << c.tipo;
    }
    // An invalid date prints as empty text, not as a placeholder.
    EXPECT_EQ(TextoFechaFormato(QDate(), 7), QString());
}

// A document of `codigos` lines (an empty code is a blank row).
class DocPrueba : public DocumentoFormato {
public:
    explicit DocPrueba(QStringList c) : codigos(std::move(c)) {}
    QStringList codigos;
    // Codes 8 and 9 lie inside the range of line fields but belong to the header, so 8 is answered
    // by ValorEncabezado.
    bool EsCampoRenglon(int c) const override { return c >= 2 && c <= 15 && c != 8 && c != 9; }
    bool EsCodigoFecha(int c) const override { return c == 16 || c == 17; }
    // This range does include 8. Outside the detail block such a field ignores its column and
    // prints where the line has got to.
    bool SinColumna(int c) const override { return c >= 2 && c <= 15; }
    int Renglones() const override { return int(codigos.size()); }
    // Rows are numbered from 1 and the list from 0, hence the subtraction here and in
    // ValorRenglon.
    bool RenglonImprimible(int r) const override { return !codigos[r - 1].isEmpty(); }
    QVariant ValorEncabezado(int c) override
    {
        switch (c) {
        case 1: return 4711;
        case 8: return QStringLiteral("ALM");
        case 18: return 12;
        case 33: return QStringLiteral("OBSERVACIONES");
        // An empty QVariant stands for a code without a value in this document.
        default: return {};
        }
    }
    QDate FechaEncabezado(int) override { return QDate(2018, 9, 15); }
    QVariant ValorRenglon(int c, int r, const EntradaFormato&, const QString&) override
    {
        if (c == 2) return codigos[r - 1];
        if (c == 5) return r * 10;
        return {};
    }
};

class InterpretaFormato : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath(QStringLiteral("doc.pdf"));
        imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO");
        // These settings are reached through global accessors and outlive a test, so they are set
        // again each time instead of depending on what ran before.
        Parametros().EMP_Logotipo.clear();
    }
    ResultadoFormato Imprime(const QByteArray& layout, DocumentoFormato& doc)
    {
        // The layout goes in as text without touching the program folder. "Prueba" is the layout
        // name that the rejection messages are expected to quote.
        return ImprimeConFormato(LeeFormatoDeTexto(layout, kSol), QStringLiteral("Prueba"), doc, QStringLiteral("T"), imp);
    }
    // Reads the document the printer kept in memory, not the PDF, so line numbers and blanks can
    // be compared exactly.
    std::vector<QStringList> Paginas() const
    {
        std::vector<QStringList> r;
        for (const auto& p : imp.UltimoDocumento().paginas) r.push_back(impresion::TextoDePagina(p));
        return r;
    }
    // Returns the first matching line counted from 0, or -1. Two missing texts would therefore
    // compare as equal, so callers also check against a known line.
    static int LineaCon(const QStringList& pagina, const QString& texto)
    {
        for (int i = 0; i < pagina.size(); ++i)
            if (pagina[i].contains(texto)) return i;
        return -1;
    }
    // The PDF read back, one text per page.
    QStringList PaginasPdf() const
    {
        QProcess p;
        // Needs the pdftotext program on the path. "-layout" keeps the columns and the last "-"
        // sends the text to standard output. If the program cannot start, waitForFinished returns
        // false and the check fails.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the
        // last page. Without dropping it the page count would be one too high.
        QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
        return paginas;
    }

    // Declared before the printer on purpose of lifetime: members are destroyed in reverse order,
    // so the printer lets go of its PDF before the folder is deleted.
    QTemporaryDir dir;
    QString pdf;
    impresion::Impresora imp;
    DialogosGuionados dialogos;
};

const QByteArray kLayoutPaginas =
    "MATRIZ\r\n"
    "99,  1, ,\"ENCABEZADO\"\r\n"
    "01, 30, ,\"######\"\r\n"
    "@\r\n"
    "77,  5, ,\"\"\r\n"
    "02,  2, ,\"X8\"\r\n"
    "05, 20, ,\"####\"\r\n"
    "88,   , ,\"\"\r\n"
    "99,  1, ,\"PIE\"\r\n"
    "@\r\n"
    "/*\r\n";

// Numbers are padded to two digits so that no code is the beginning of another: "L1" would also be
// found inside "L10". Zero gives an empty list.
QStringList Codigos(int n)
{
    QStringList c;
    for (int i = 1; i <= n; ++i) c << QStringLiteral("L%1").arg(i, 2, 10, QLatin1Char('0'));
    return c;
}

TEST_F(InterpretaFormato, DoceRenglonesDeCincoPorHojaEnTresPaginasQueRepitenElFormato)
{
    DocPrueba doc(Codigos(12));
    ASSERT_EQ(Imprime(kLayoutPaginas, doc), ResultadoFormato::Impreso);
    const auto paginas = Paginas();
    ASSERT_EQ(paginas.size(), 3u);
    const int pie = LineaCon(paginas[0], QStringLiteral("PIE"));
    // Twelve lines at five per page leave two for the last page.
    const int porPagina[] = {5, 5, 2};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(LineaCon(paginas[p], QStringLiteral("ENCABEZADO")), 0) << p;
        EXPECT_TRUE(paginas[p][0].contains(QStringLiteral("4711"))) << p;
        // The block keeps its height: the footer stands on the same line of every page.
        EXPECT_EQ(LineaCon(paginas[p], QStringLiteral("PIE")), pie) << p;
        for (int k = 0; k < porPagina[p]; ++k) {
            // The lines run on across pages: on the third page, p = 2 and k = 1 give 2 * 5 + 1 + 1
            // = 12. The code starts at column 2 and takes three characters, so 15 blanks lead to
            // column 20, where the quantity is right-aligned in four: a width of 15 + 4.
            const int linea = p * 5 + k + 1;
            EXPECT_EQ(paginas[p][1 + k].trimmed(),
                      QStringLiteral("L%1%2").arg(linea, 2, 10, QLatin1Char('0')).arg(linea * 10, 15 + 4))
                << paginas[p][1 + k].toStdString();
        }
    }
    EXPECT_EQ(pie, 6);
    for (int k = 3; k < 6; ++k) EXPECT_TRUE(paginas[2][k].trimmed().isEmpty()) << k;
    // The PDF holds the same three pages.
    const QStringList pdfs = PaginasPdf();
    ASSERT_EQ(pdfs.size(), 3);
    EXPECT_TRUE(pdfs[2].contains(QStringLiteral("L12")));
    EXPECT_FALSE(pdfs[2].contains(QStringLiteral("L10")));
    EXPECT_TRUE(pdfs[1].contains(QStringLiteral("L10")));
    EXPECT_TRUE(pdfs[0].contains(QStringLiteral("ENCABEZADO")) && pdfs[2].contains(QStringLiteral("PIE")));
}

TEST_F(InterpretaFormato, LosRenglonesEnBlancoNiCuentanNiAbrenOtraPagina)
{
    QStringList c = Codigos(5);
    c << QString() << QString();
    // The list now has eight rows: one blank between L02 and L03 and two at the end. The five
    // printable ones fill the page exactly, so counting any blank would push something onto a
    // second page.
    c.insert(2, QString());
    DocPrueba doc(c);
    ASSERT_EQ(Imprime(kLayoutPaginas, doc), ResultadoFormato::Impreso);
    const auto paginas = Paginas();
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(paginas[0][5].contains(QStringLiteral("L05")));
}

TEST_F(InterpretaFormato, UnDocumentoSinRenglonesImprimeElFormatoUnaVez)
{
    DocPrueba doc({});
    ASSERT_EQ(Imprime(kLayoutPaginas, doc), ResultadoFormato::Impreso);
    const auto paginas = Paginas();
    ASSERT_EQ(paginas.size(), 1u);
    // Even with no lines to print, the block takes up its five lines, so the footer is where it is
    // on a full page.
    EXPECT_EQ(LineaCon(paginas[0], QStringLiteral("PIE")), 6);
    // A layout without a block prints once too, whatever lines the document has.
    DocPrueba conLineas(Codigos(3));
    ASSERT_EQ(Imprime("MATRIZ\r\n99,  1, ,\"SOLO\"\r\n@\r\n", conLineas), ResultadoFormato::Impreso);
    EXPECT_EQ(imp.UltimoDocumento().paginas.size(), 1u);
}

TEST_F(InterpretaFormato, UnaConstanteConCaracteresDeControlCambiaElModoSinImprimirse)
{
    // The first operand must be a QByteArray so that each + appends. The control characters are
    // added as separate chars, which also keeps the "0" after char(27) out of any hex escape.
    const QByteArray layout = QByteArray("MATRIZ\r\n99,  1, ,\"x") + char(15) + "y" + char(27) + "0\"\r\n" +
                              "99,  1, ,\"DESPUES\"\r\n@\r\n99,  1, ,\"OTRA\"\r\n@\r\n";
    const auto entradas = EntradasParaImprimir(LeeFormatoDeTexto(layout, kSol).entradas);
    ASSERT_GE(entradas.size(), 2u);
    // The constant is replaced by mode entries 52 and 59 before printing, and its letters x and y
    // are dropped with it.
    EXPECT_EQ(entradas[0].Codigo, 52);
    EXPECT_EQ(entradas[1].Codigo, 59);
    DocPrueba doc({});
    ASSERT_EQ(Imprime(layout, doc), ResultadoFormato::Impreso);
    const auto& corridas = imp.UltimoDocumento().paginas.at(0).corridas;
    // One run for each visible constant. A third run would mean that part of the control text had
    // been printed.
    ASSERT_EQ(corridas.size(), 2u);
    EXPECT_EQ(corridas[0].texto, QStringLiteral("DESPUES"));
    EXPECT_EQ(corridas[0].estilo.paso, impresion::Paso::Compacto);
    // Eight lines per inch: the next line is 9 points below.
    EXPECT_DOUBLE_EQ(corridas[1].y - corridas[0].y, 9.0);
}

TEST_F(InterpretaFormato, CodigosQueImprimenDondeVaLaLineaYLosQueVanASuColumna)
{
    DocPrueba doc({});
    ASSERT_EQ(Imprime("MATRIZ\r\n99,  5, ,\"ABC\"\r\n08, 40, ,\"X5\"\r\n18, 40, ,\"####\"\r\n@\r\n"
                      "16, 10,4,\"X11\"\r\n16, 20,6,\"X11\"\r\n16, 40,8,\"X11\"\r\n@\r\n",
                      doc),
              ResultadoFormato::Impreso);
    // Columns count the blanks before a field, so ABC at column 5 has five in front of it.
    const QStringList p = Paginas().at(0);
    // 08 prints right after the constant, 18 at its column 40.
    EXPECT_EQ(p[0], QStringLiteral("     ABCALM").leftJustified(40) + QStringLiteral("  12"));
    // Month name cut to 5; the long date cut to the mask's 11; DD/MMM/YYYY.
    EXPECT_EQ(p[1], QString(10, QLatin1Char(' ')) + QStringLiteral("Septi").leftJustified(10) +
                        QStringLiteral("15 de Septi").leftJustified(20) + QStringLiteral("15/Sep/2018"));
}

// The reader turns the six # of code 11 into X22, and the detail block adds the two backslashes:
// 22 + 2 = 24.
TEST_F(InterpretaFormato, Codigo11DeMascaraNumericaImprimeUnCampoDe24EnElDetalle)
{
    class Doc11 : public DocPrueba {
    public:
        using DocPrueba::DocPrueba;
        QVariant ValorRenglon(int c, int, const EntradaFormato&, const QString& plantilla) override
        {
            if (c != 11) return {};
            // Notes the width of the template handed over by the interpreter. With one line and
            // one field the list must end up with a single entry.
            anchos << int(plantilla.size());
            return QStringLiteral("0001");
        }
        QList<int> anchos;
    } doc(Codigos(1));
    ASSERT_EQ(Imprime("MATRIZ\r\n77,  1, ,\"\"\r\n11,  1, ,\"######\"\r\n88,   , ,\"\"\r\n", doc), ResultadoFormato::Impreso);
    EXPECT_EQ(doc.anchos, QList<int>{24});
}

// The same layout can be refused for different reasons. A lone 88 is reported as a block without a
// start when there are lines to print, and as a layout without content when there are none. Mode
// codes such as 50 do not count as content.
TEST_F(InterpretaFormato, FormatosQueNoPuedenImprimirLosRenglonesSeRechazanAntesDeEmpezar)
{
    struct Caso {
        QByteArray layout;
        int renglones;
        ResultadoFormato resultado;
        QString mensaje;
    };
    const Caso casos[] = {
        {"MATRIZ\r\n77,  0, ,\"\"\r\n02,  1, ,\"X5\"\r\n88,   , ,\"\"\r\n", 2, ResultadoFormato::Rechazado,
         textos::kFormatoSinRenglones.arg(QStringLiteral("Prueba"))},
        {"MATRIZ\r\n77,   , ,\"\"\r\n88,   , ,\"\"\r\n", 2, ResultadoFormato::Rechazado,
         textos::kFormatoSinRenglones.arg(QStringLiteral("Prueba"))},
        {"MATRIZ\r\n77,  5, ,\"\"\r\n02,  1, ,\"X5\"\r\n", 1, ResultadoFormato::Rechazado,
         textos::kFormatoSinFinDetalle.arg(QStringLiteral("Prueba"))},
        // Layouts that print nothing are no printout.
        {"MATRIZ\r\n", 0, ResultadoFormato::Rechazado, textos::kFormatoSinContenido.arg(QStringLiteral("Prueba"))},
        {"LASER\r\n@\r\n50,   , ,\"\"\r\n/*\r\n", 2, ResultadoFormato::Rechazado,
         textos::kFormatoSinContenido.arg(QStringLiteral("Prueba"))},
        {"MATRIZ\r\n88,   , ,\"\"\r\n", 2, ResultadoFormato::Rechazado,
         textos::kFormatoSinInicioDetalle.arg(QStringLiteral("Prueba"))},
        {"MATRIZ\r\n88,   , ,\"\"\r\n", 0, ResultadoFormato::Rechazado,
         textos::kFormatoSinContenido.arg(QStringLiteral("Prueba"))},
        {"MATRIZ\r\n01,  1, ,\"####\"\r\n88,   , ,\"\"\r\n", 2, ResultadoFormato::Rechazado,
         textos::kFormatoSinInicioDetalle.arg(QStringLiteral("Prueba"))},
        // Without lines the same layouts have nothing to print.
        {"MATRIZ\r\n77,  0, ,\"\"\r\n02,  1, ,\"X5\"\r\n88,   , ,\"\"\r\n", 0, ResultadoFormato::Rechazado,
         textos::kFormatoSinContenido.arg(QStringLiteral("Prueba"))},
        {"MATRIZ\r\n77,  5, ,\"\"\r\n02,  1, ,\"X5\"\r\n", 0, ResultadoFormato::Rechazado,
         textos::kFormatoSinContenido.arg(QStringLiteral("Prueba"))},
        // A header field prints with or without lines.
        {"MATRIZ\r\n01,  1, ,\"####\"\r\n77,  5, ,\"\"\r\n02,  1, ,\"X5\"\r\n88,   , ,\"\"\r\n", 0,
         ResultadoFormato::Impreso, {}},
    };
    for (const Caso& c : casos) {
        // Messages pile up in the fixture, so they are cleared to compare each case with its own
        // message alone.
        dialogos.Limpia();
        DocPrueba doc(Codigos(c.renglones));
        EXPECT_EQ(Imprime(c.layout, doc), c.resultado) << c.layout.constData();
        // A successful print must show no message, and a refused one exactly one.
        EXPECT_EQ(dialogos.Textos(), c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje}) << c.layout.constData();
        // No job may stay open, whether the layout was refused or printed, or the next case would
        // start inside it.
        EXPECT_FALSE(imp.EnDocumento());
    }
}

TEST_F(InterpretaFormato, UnFormatoQueNoExisteSeAvisaYNoSeCrea)
{
    ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
    DocPrueba doc(Codigos(1));
    EXPECT_EQ(InterpretaFormatoImpresion(QStringLiteral("No existe"), kSol, doc, QStringLiteral("T"), imp),
              ResultadoFormato::SinFormato);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kFormatoNoExiste.arg(QStringLiteral("No existe"))});
    // Both spellings of the extension are checked because the reader accepts either, as the
    // lower-case file below shows.
    EXPECT_FALSE(QFile::exists(CarpetaPrograma() + QStringLiteral("No existe.SOL")));
    EXPECT_FALSE(QFile::exists(CarpetaPrograma() + QStringLiteral("No existe.sol")));
    // An empty file is reported too; one in lower case is found.
    QFile vacio(CarpetaPrograma() + QStringLiteral("Vacio.sol"));
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    dialogos.Limpia();
    EXPECT_EQ(InterpretaFormatoImpresion(QStringLiteral("Vacio"), kSol, doc, QStringLiteral("T"), imp),
              ResultadoFormato::SinFormato);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kFormatoVacio.arg(QStringLiteral("Vacio"))});
    vacio.remove();
}

// Row 7 falls on the second page, so the first is already composed when the document fails. The
// whole job must still be dropped, leaving no PDF with part of the lines.
TEST_F(InterpretaFormato, UnDocumentoQueFallaAbandonaElTrabajo)
{
    class DocFalla : public DocPrueba {
    public:
        using DocPrueba::DocPrueba;
        QVariant ValorRenglon(int c, int r, const EntradaFormato& e, const QString& p) override
        {
            if (r == 7) fallo = true;
            // The value is returned as usual even after the failure. The interpreter learns of it
            // through Fallo(), not from an empty value.
            return DocPrueba::ValorRenglon(c, r, e, p);
        }
        bool Fallo() const override { return fallo; }
        bool fallo = false;
    } doc(Codigos(12));
    EXPECT_EQ(Imprime(kLayoutPaginas, doc), ResultadoFormato::Fallo);
    EXPECT_FALSE(imp.EnDocumento());
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace

namespace {

TEST(DisenadorFormato, RenglonCompletoPorCodigo)
{
    // The request's rules: dates 16 and 17, 17 needing its format; 49 is an ordinary field.
    CodigosDisenador codigos;
    codigos.fecha = {16, 17};
    codigos.fechaObligatoria = {17};
    codigos.siempreCompletos = RangoCodigos(50, 60);
    // Codes 0 and 88 need no cells filled in either, but lie outside the range added above.
    codigos.siempreCompletos.insert(codigos.siempreCompletos.end(), {0, 88});
    struct Caso {
        int codigo;
        // Cell 1 is the field name, 2 the column, 3 the date type and 4 the mask. For code 77 cell
        // 2 holds the lines per page, and it is the one cell needed besides the name.
        std::array<const char*, 5> celdas;
        bool completo;
    };
    const Caso casos[] = {
        {0, {"", "", "", "", ""}, true},
        {88, {"", "", "", "", ""}, true},
        {55, {"", "", "", "", ""}, true},
        {49, {"", "Proveedor", "", "", ""}, false},
        {77, {"", "Inicio", "5", "", ""}, true},
        {77, {"", "Inicio", "", "", ""}, false},
        {17, {"", "Hora", "10", "", "X11"}, false},  // needs its date format
        {17, {"", "Hora", "10", "7", "X11"}, true},
        {16, {"", "Fecha", "10", "", "X11"}, true},
        {5, {"", "Cantidad", "8", "", ""}, false},
        {5, {"", "Cantidad", "8", "", "####"}, true},
        {99, {"", "Constante", "1", "", "HOLA"}, true},
        {5, {"", "", "8", "", "####"}, false},  // no field chosen
        {100, {"", "Otro", "8", "", "####"}, false},
    };
    for (const Caso& c : casos) {
        std::array<QString, 5> celdas;
        for (size_t i = 0; i < 5; ++i) celdas[i] = QString::fromUtf8(c.celdas[i]);
        EXPECT_EQ(RenglonCompleto(c.codigo, celdas, codigos), c.completo) << c.codigo << " " << c.celdas[1];
    }
    // A cell can be edited when its code uses it: the date type just for date codes, and nothing
    // for code 60, which is complete as it stands. The field name in cell 1 is not typed in.
    EXPECT_TRUE(CeldaEditable(5, 2, codigos));
    EXPECT_FALSE(CeldaEditable(5, 3, codigos));
    EXPECT_TRUE(CeldaEditable(16, 3, codigos));
    EXPECT_FALSE(CeldaEditable(98, 4, codigos));
    EXPECT_FALSE(CeldaEditable(60, 2, codigos));
    EXPECT_FALSE(CeldaEditable(5, 1, codigos));
}

}  // namespace
