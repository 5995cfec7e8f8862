// The report printer: templates, running heads, page breaks, cancelling, and the printed text
// read back from the PDF.
#include <gtest/gtest.h>

#include "platform/printing/forms/impresion_pantalla.h"
#include "platform/printing/impresora.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/dialogs/dialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QTimer>
#include <QImage>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include "support/texto_pagina.h"
#include "core/disco_lleno.h"

using namespace provexa;
using namespace provexa::impresion;

namespace {

// Test destination that accepts each document and keeps a copy, so a test can look at pages, runs
// and flags after the job has ended. Both lists grow together in Entrega, so their sizes also tell
// how many jobs were delivered.
class Captura final : public DestinoImpresion {
public:
    bool Entrega(const Documento& d, const QString& titulo) override
    {
        documentos.push_back(d);
        titulos << titulo;
        return true;
    }
    std::vector<Documento> documentos;
    QStringList titulos;
};

// Reads a PDF back through the external pdftotext tool; "-layout" keeps the columns in place and
// "-" sends the text to standard output. If the tool is not installed or needs more than 30
// seconds the result is empty, so a test should rule out an empty text before blaming the printed
// content.
QString TextoPdf(const QString& archivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), archivo, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each test gets its own printer and its own capture, so settings and delivered documents do not
// carry over from one test to the next.
class Impresion : public ::testing::Test {
protected:
    void SetUp() override { imp.EstableceDestino(captura); }
    // Needs at least one delivered document, because back() on an empty vector is undefined. Call
    // it after TerminaDocumento, or after an IniciaDocumento that closed an earlier job.
    const Documento& Ultimo() { return captura->documentos.back(); }
    // The index counts from 0, while the printer and the "Página" text count from 1. A page that
    // does not exist throws from at() and fails the test.
    QStringList Pagina(int i) { return TextoDePagina(Ultimo().paginas.at(size_t(i))); }

    Impresora imp;
    std::shared_ptr<Captura> captura = std::make_shared<Captura>();
};

}  // namespace

// A template mixes plain text with fields, and each field takes the next value. The cases fix the
// exact width of the result, blanks included, because reports line up their columns by counting
// characters.
TEST(Plantillas, GramaticaDeLasPlantillas)
{
    struct Caso {
        const char* plantilla;
        QVariantList valores;
        const char* esperado;
    } casos[] = {
        {"###,###.#0", {1234.5}, "  1,234.50"},
        {"##0.00", {0}, "  0.00"},
        {"###.##", {0}, "      "},                // zero without "0" prints blanks
        {"#,###", {0.0}, "     "},
        {"000000", {42}, "000042"},
        {"####", {123456}, "123456"},             // too large: whole, never cut
        {"#,##0", {1234567}, "1,234,567"},
        {"Total:    ####|", {123456}, "Total:  123456|"},   // over the blanks before it, ending where it ends
        {"Total: ####|", {123456}, "Total: 123456|"},       // past the field when there are none
        {"\\   \\ ###,##0.00|", {QStringLiteral("AB"), QStringLiteral("68433090.25")}, "AB 68,433,090.25|"},
        {"###.##", {-5.5}, " -5.50"},
        {"##", {-12}, "-12"},
        {"###.##", {0.5}, "   .50"},
        {"#.##", {2.675}, "2.68"},                // rounds half away from zero
        {"#.##", {0.285}, " .29"},
        {"###,###,##0.00", {5000000.0}, "  5,000,000.00"},  // large amounts keep their cents
        {"###,###,##0.00", {100000000.0}, "100,000,000.00"},
        {"###,###,##0.00", {-4999999.995}, " -5,000,000.00"},
        {"##.##", {QStringLiteral("12.5 kg")}, "12.50"},
        {"##.##", {QStringLiteral("abc")}, "     "},
        {"#,##0.00", {QStringLiteral("1,234.50")}, "1,234.50"},  // a grouped number as it is written
        {"###,###,##0.00", {QStringLiteral("-12,345,678.9")}, "-12,345,678.90"},
        {"###0.0", {QStringLiteral("1,5")}, "  15.0"},
        {"##0.0", {QStringLiteral("7, 8")}, "  7.0"},            // a "," not between digits ends it
        {"\\   \\", {QStringLiteral("abcdefg")}, "abcde"},  // text cut to the width
        {"\\   \\", {QStringLiteral("ab")}, "ab   "},       // and padded
        {"\\\\", {QStringLiteral("xyz")}, "xy"},
        {"\\        \\", {QDate(2026, 3, 4)}, "04/03/2026"},
        {"Total: ###", {5}, "Total:   5"},
        {"###### \\   \\ #,##0.00|", {17, QStringLiteral("ABC"), 2.5}, "    17 ABC       2.50|"},
        {"\\  \\ ###", {QStringLiteral("ab")}, "ab      "},        // a field without a value: blanks
        {"##", {1, 2, 3}, " 1"},                                 // surplus values ignored
        {"No. ####.", {12}, "No.   12."},                          // a point after a field is text
        {"\\ sin cerrar", {1}, "\\ sin cerrar"},
    };
    // The 2.675 case needs decimal rounding: the nearest double lies slightly below 2.675, so
    // rounding the binary value directly would give 2.67 instead of 2.68.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.plantilla);
        EXPECT_EQ(AplicaPlantilla(QString::fromUtf8(c.plantilla), c.valores), QString::fromUtf8(c.esperado));
    }
}

// Unlike the templates, a numeric image gives no padding: 5 with "#.##" is "5." and 0 with "#,###"
// is an empty text. After the point a "0" keeps its digit and a "#" drops a trailing zero, so
// "###.0#" turns 5 into "5.0" and 5.25 into "5.25".
TEST(Plantillas, FormatoDeImagenNumerica)
{
    struct Caso {
        double valor;
        const char* imagen;
        const char* esperado;
    } casos[] = {
        {5, "#.##", "5."},
        {0, "#.##", "."},
        {1234.5, "###,###.#0", "1,234.50"},
        {5, "###.0#", "5.0"},
        {5.25, "###.0#", "5.25"},
        {0, "#,##0.00", "0.00"},
        {-1234.567, "#,##0.00", "-1,234.57"},
        {0, "#,###", ""},
        {7, "000", "007"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.imagen);
        EXPECT_EQ(FormatoImagen(c.valor, QString::fromUtf8(c.imagen)), QString::fromUtf8(c.esperado));
    }
}

// Sixty lines fit on a page and the head takes five: company with page number, tax key, title and
// two headings. That leaves 55 for the body, so 120 lines fill pages of 55, 55 and 10.
TEST_F(Impresion, EncabezadosEnCadaPaginaYSaltoEnElRenglonJusto)
{
    imp.DatosEmpresa(QStringLiteral("MUNICIPIO DE PRUEBA"), QStringLiteral("MPR850101AB1"));
    imp.IniciaDocumento();
    imp.Titulo(QStringLiteral("RELACION DE PRUEBA"));
    imp.AgregaEncabezado(QStringLiteral("ENCABEZADO UNO"));
    // The second argument 1 puts the heading at the right, which is why the check below looks at
    // the end of the line and not at the whole of it.
    imp.AgregaEncabezado(QStringLiteral("ENCABEZADO DOS"), 1);
    EXPECT_EQ(imp.Pagina(), 1);
    EXPECT_EQ(imp.Renglon(), 6);          // five head lines, then the body
    EXPECT_EQ(imp.RenglonesLibres(), 55);  // 60 lines of 1/6 inch on 10 inches
    for (int i = 1; i <= 120; ++i) imp.ImprimeFormato(QStringLiteral("LINEA ###"), i);
    imp.TerminaDocumento();
    EXPECT_FALSE(imp.EnDocumento());

    const auto& d = Ultimo();
    // An ASSERT, because the loop below reads three pages by index and cannot go on without them.
    ASSERT_EQ(d.paginas.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const QStringList l = Pagina(p);
        EXPECT_TRUE(l[0].contains(QStringLiteral("MUNICIPIO DE PRUEBA")));
        EXPECT_TRUE(l[0].trimmed().endsWith(QStringLiteral("Página %1").arg(p + 1)));
        EXPECT_TRUE(l[1].contains(QStringLiteral("MPR850101AB1")));
        EXPECT_TRUE(l[2].contains(QStringLiteral("RELACION DE PRUEBA")));
        EXPECT_EQ(l[3], QStringLiteral("ENCABEZADO UNO"));
        EXPECT_TRUE(l[4].endsWith(QStringLiteral("ENCABEZADO DOS")));
        // The first body line is 1, 56 and 111 on the three pages. The width 3 in arg() pads on
        // the left just as "###" does, so "LINEA   1" matches exactly.
        EXPECT_EQ(l[5], QStringLiteral("LINEA %1").arg(p * 55 + 1, 3));
    }
    EXPECT_EQ(Pagina(0).last(), QStringLiteral("LINEA  55"));
    EXPECT_EQ(Pagina(2).last(), QStringLiteral("LINEA 120"));
}

// At 10 characters per inch 120 dashes would need 12 inches. Only the heading changes to compact
// letters; the drawing scale stays at 1.0 and the body keeps its normal pitch.
TEST_F(Impresion, UnEncabezadoAnchoTomaLetraCompactaSinAngostarElDocumento)
{
    imp.IniciaDocumento();
    imp.Titulo(QStringLiteral("REPORTE"));
    imp.AgregaEncabezado(QString(120, QLatin1Char('-')));  // too wide for 10 characters per inch
    imp.ImprimeLinea(QStringLiteral("CUERPO EN LETRA NORMAL"));
    imp.TerminaDocumento();
    const auto& corridas = Ultimo().paginas[0].corridas;
    const auto regla = std::find_if(corridas.begin(), corridas.end(),
                                    [](const Corrida& c) { return c.texto.startsWith(QLatin1Char('-')); });
    ASSERT_NE(regla, corridas.end());
    EXPECT_EQ(regla->estilo.paso, Paso::Compacto);
    EXPECT_DOUBLE_EQ(FactorAjuste(Ultimo()), 1.0);
    // The body line was printed last and there is no footer, so it is the last run on the page.
    EXPECT_EQ(corridas.back().estilo.paso, Paso::Normal);
}

// The opposite of the previous case: the body is as wide as the headings, so compact headings
// would no longer stand over their columns. Everything keeps the normal pitch and the scale is
// reduced for the whole document.
TEST_F(Impresion, UnCuerpoMasAnchoQueLaHojaConservaLosEncabezadosSobreSusColumnas)
{
    // Five blanks and a 126-character line in 10 characters per inch: wider than the page, so
    // the whole document is narrowed when drawn and the column heading must stay over the body.
    const QString margen(5, QLatin1Char(' '));
    imp.IniciaDocumento();
    imp.Titulo(QStringLiteral("PRODUCTOS"));
    imp.AgregaEncabezado(margen + QStringLiteral("Codigo") + QString(115, QLatin1Char(' ')) + QStringLiteral("Pedir"));
    imp.AgregaEncabezado(margen + QString(126, QLatin1Char('-')));
    imp.ImprimeFormato(margen + QStringLiteral("\\          \\") + QString(103, QLatin1Char(' ')) + QStringLiteral("###,##0.000"),
                       QStringLiteral("A-1"), 12.5);
    imp.TerminaDocumento();

    const auto& corridas = Ultimo().paginas[0].corridas;
    // Finds a run by how its text begins. The five blanks of the margin are not part of the run's
    // text; they show in its x, which is what the comparisons below rely on.
    auto busca = [&](const QString& inicio) {
        return std::find_if(corridas.begin(), corridas.end(), [&](const Corrida& c) { return c.texto.startsWith(inicio); });
    };
    const auto encabezado = busca(QStringLiteral("Codigo")), regla = busca(QStringLiteral("---")), linea = busca(QStringLiteral("A-1"));
    ASSERT_NE(encabezado, corridas.end());
    ASSERT_NE(regla, corridas.end());
    ASSERT_NE(linea, corridas.end());
    EXPECT_EQ(encabezado->estilo.paso, Paso::Normal);
    EXPECT_EQ(regla->estilo.paso, Paso::Normal);
    EXPECT_DOUBLE_EQ(encabezado->x, linea->x);
    EXPECT_DOUBLE_EQ(regla->x, linea->x);
    EXPECT_LT(FactorAjuste(Ultimo()), 1.0);
    const QStringList l = Pagina(0);
    ASSERT_EQ(l.size(), 5);  // page number, title, two headings, the line
    EXPECT_EQ(l.at(2).size(), l.at(4).size());  // "Pedir" ends over the amount
}

// Blanks used to push a footer to the right must not count as width. With them the text has 189
// characters, 18.9 inches at the normal pitch, and would shrink the whole document.
TEST_F(Impresion, UnPieAlineadoALaDerechaConBlancosDeMasNoAngostaElDocumento)
{
    imp.IniciaDocumento();
    imp.ConfiguraPagina(-1, -1, 2);
    imp.Titulo(QStringLiteral("CUADRO DE COTIZACIONES"));
    imp.PiePagina(QString(180, QLatin1Char(' ')) + QStringLiteral("DOC-CC-01"), 1);
    imp.ImprimeLinea(QStringLiteral("CUERPO"));
    imp.TerminaDocumento();
    EXPECT_DOUBLE_EQ(FactorAjuste(Ultimo()), 1.0);
    const auto& corridas = Ultimo().paginas[0].corridas;
    // Compares the whole text, so the run is found only if the 180 blanks were taken off. The
    // check after it adds the width of the characters to x and must land on the usable width, with
    // a small tolerance for the floating-point sum.
    const auto pie = std::find_if(corridas.begin(), corridas.end(), [](const Corrida& c) { return c.texto == QStringLiteral("DOC-CC-01"); });
    ASSERT_NE(pie, corridas.end());
    // At the right margin.
    EXPECT_NEAR(pie->x + pie->texto.size() * AnchoCaracter(pie->estilo), Ultimo().AnchoUtil(), 0.01);
}

// The page break depends on the height already used and not on a fixed count of lines, so both
// line heights can share a page.
TEST_F(Impresion, OchoRenglonesPorPulgadaCambiaElRenglonDelSalto)
{
    imp.IniciaDocumento(false, false, false);  // no running head: 60 lines of 1/6 inch
    for (int i = 1; i <= 10; ++i) imp.ImprimeLinea(QStringLiteral("SEXTOS %1").arg(i));
    imp.ModoImpresion(4);
    // Ten lines of 1/6 inch use 1 2/3 of the 10 inches. The 8 1/3 left hold 66.67 lines of 1/8
    // inch, and only whole lines count.
    EXPECT_EQ(imp.RenglonesLibres(), 66);  // 8 1/3 inches left at 8 lines per inch
    for (int i = 1; i <= 67; ++i) imp.ImprimeLinea(QStringLiteral("OCTAVOS %1").arg(i));
    EXPECT_EQ(imp.Pagina(), 2);
    EXPECT_EQ(imp.Renglon(), 2);
    imp.ModoImpresion(3);
    imp.ModoImpresion(2);  // compact letters do not change the line height
    imp.ImprimeLinea(QStringLiteral("COMPACTO"));
    imp.TerminaDocumento();

    ASSERT_EQ(Ultimo().paginas.size(), 2u);
    const QStringList p1 = Pagina(0), p2 = Pagina(1);
    // Ten lines at six per inch and 66 at eight per inch.
    ASSERT_EQ(p1.size(), 76);
    EXPECT_EQ(p1.last(), QStringLiteral("OCTAVOS 66"));
    EXPECT_EQ(p2.first(), QStringLiteral("OCTAVOS 67"));
    EXPECT_EQ(p2.at(1), QStringLiteral("COMPACTO"));
    const auto& ultima = Ultimo().paginas[1].corridas;
    // 9 points are 1/8 inch, so the line height chosen on the first page is still in force after
    // the break.
    EXPECT_DOUBLE_EQ(ultima[1].y - ultima[0].y, 9.0);
    EXPECT_EQ(ultima[1].estilo.paso, Paso::Compacto);
}

// A full page does not start the next one at once: the break stays pending until something is
// printed. This keeps a report that ends exactly at the foot, or asks for the same break twice,
// from leaving an empty page.
TEST_F(Impresion, RenglonesEnBlancoAlPieYSaltoDePaginaPendiente)
{
    imp.IniciaDocumento(false, false, false);
    for (int i = 1; i <= 60; ++i) imp.ImprimeLinea(QStringLiteral("R%1").arg(i));
    EXPECT_EQ(imp.RenglonesLibres(), 60);  // the next output goes to a fresh page
    imp.AvanzaLineas(3);                   // blank lines past the end are dropped
    imp.ImprimeLinea(QStringLiteral("SIGUIENTE"));
    imp.SaltoPagina();
    imp.SaltoPagina();                     // nothing printed since: no empty page
    imp.AvanzaLineas(2);                   // blank lines at the top of a new page count
    imp.ImprimeLinea(QStringLiteral("TERCERA"));
    // A break with nothing printed after it adds no page, so the document ends with three.
    imp.SaltoPagina();
    imp.TerminaDocumento();
    ASSERT_EQ(Ultimo().paginas.size(), 3u);
    EXPECT_EQ(Pagina(1).first(), QStringLiteral("SIGUIENTE"));
    // The two lines advanced at the top of the page are read back as empty texts before the
    // printed one.
    EXPECT_EQ(Pagina(2), (QStringList{QString(), QString(), QStringLiteral("TERCERA")}));
}

// ImprimeTexto and ImprimeCampo leave the line open and the next call goes on in it; ImprimeLinea
// writes its text and closes the line.
TEST_F(Impresion, ColumnasCamposYTextoAbierto)
{
    imp.IniciaDocumento(false, false, false);
    imp.ModoDocumento(true);
    imp.ImprimeTexto(QStringLiteral("ABC"));
    // Columns count from 0. The ten-character field starts at column 20, and its two leading
    // blanks put the "1" at column 22.
    imp.ImprimeCampo(QStringLiteral("###,##0.00"), 1234.5, 20);
    imp.ImprimeLinea(QStringLiteral("FIN"), 0, 40);
    // The second argument is a width: the text is cut to seven characters, "CORTADO", and the "|"
    // that follows goes right after them.
    imp.ImprimeTexto(QStringLiteral("CORTADO DE MAS"), 7);
    imp.ImprimeTexto(QStringLiteral("|"));
    imp.Columna(10);
    imp.ImprimeCampo(QStringLiteral("\\   \\"), QStringLiteral("XY"));
    // With a line open, an empty text only closes it. It does not add a blank line, so the single
    // empty line expected below comes from the next call.
    imp.ImprimeLinea(QString());
    imp.ImprimeLinea(QStringLiteral("   "));  // blank text: an empty line
    imp.ImprimeLinea(QStringLiteral("ULTIMA"));
    imp.TerminaDocumento();
    EXPECT_EQ(Pagina(0), (QStringList{QStringLiteral("ABC                   1,234.50          FIN"),
                                      QStringLiteral("CORTADO|  XY"), QString(), QStringLiteral("ULTIMA")}));
}

// Each control character becomes one blank, so "\r\n" leaves two and a tab leaves one. The
// replacement happens inside fields too: "A\nB" still fills its ten characters and the "|" stays
// in place.
TEST_F(Impresion, LosCaracteresDeControlSeImprimenComoBlancos)
{
    imp.IniciaDocumento();
    imp.Titulo(QStringLiteral("TITULO"));
    imp.AgregaEncabezado(QStringLiteral("\r\n"));  // a heading that is only a line break
    imp.AgregaEncabezado(QStringLiteral("COLUMNAS"));
    imp.ImprimeLinea(QStringLiteral("OBSERVACIONES: UNO\r\nDOS\tTRES"));
    imp.ImprimeFormato(QStringLiteral("\\        \\|"), QStringLiteral("A\nB"));
    imp.TerminaDocumento();
    // Looks at the runs themselves, because these are the texts that the document carries to its
    // destination.
    for (const auto& c : Ultimo().paginas[0].corridas)
        EXPECT_FALSE(std::any_of(c.texto.begin(), c.texto.end(), [](QChar ch) { return ch.unicode() < 0x20; })) << c.texto.toStdString();
    const QStringList l = Pagina(0);
    // Page number, title, the heading left blank, "COLUMNAS" and two body lines. The blank heading
    // keeps its line, so the ones below do not move up.
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l.at(2), QString());
    EXPECT_EQ(l.at(3), QStringLiteral("COLUMNAS"));
    EXPECT_EQ(l.at(4), QStringLiteral("OBSERVACIONES: UNO  DOS TRES"));
    EXPECT_EQ(l.at(5), QStringLiteral("A B       |"));
}

// Cancelling does not throw the job away. The report sees Cancelado(), prints its notice and ends
// as usual; the document is delivered once, marked as cancelled, and the notice is its last line.
TEST_F(Impresion, UnReporteCanceladoTerminaSuTrabajo)
{
    DialogoCancelacion dialogo(imp);
    imp.EstableceObservador(&dialogo);
    imp.DatosEmpresa(QStringLiteral("MUNICIPIO"), QString());
    imp.IniciaDocumento();
    imp.Titulo(QStringLiteral("LISTADO"));
    int impresas = 0;
    for (int i = 1; i <= 500; ++i) {
        imp.ImprimeFormato(QStringLiteral("RENGLON ###"), i);
        ++impresas;
        if (i == 30) {  // the user presses "Cancelar" in the dialog
            dialogo.show();
            // The button is looked up by its object name, so renaming it in the dialog breaks this
            // test. QTest delivers the click before returning, so the check of Cancelado() below
            // sees it in the same pass of the loop.
            QTest::mouseClick(dialogo.findChild<QPushButton*>(QStringLiteral("btnCancelar")), Qt::LeftButton);
        }
        if (imp.Cancelado()) {
            imp.ImprimeLinea(QStringLiteral("** IMPRESION CANCELADA POR EL USUARIO **"));
            break;
        }
    }
    imp.TerminaDocumento();
    EXPECT_EQ(impresas, 30);
    EXPECT_FALSE(imp.EnDocumento());
    EXPECT_FALSE(dialogo.isVisible());
    ASSERT_EQ(captura->documentos.size(), 1u);
    EXPECT_TRUE(Ultimo().cancelado);
    EXPECT_EQ(Pagina(0).last(), QStringLiteral("** IMPRESION CANCELADA POR EL USUARIO **"));

    // The next job starts clean.
    imp.IniciaDocumento();
    EXPECT_FALSE(imp.Cancelado());
    imp.ImprimeLinea(QStringLiteral("OTRO"));
    imp.TerminaDocumento();
    EXPECT_EQ(captura->documentos.size(), 2u);
    // The dialog is local to the test and is destroyed before the fixture's printer, so the
    // printer must let go of its pointer here.
    imp.EstableceObservador(nullptr);
}

// The footer reserves its lines on each page: with two of the 60 kept, the body has 58, and the
// 59th line goes to a second page that carries the footer as well.
TEST_F(Impresion, PieDePaginaEImagen)
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(logo));

    imp.IniciaDocumento(false, false, false);
    imp.PiePagina(QStringLiteral("PIE DE LA HOJA"), 2);
    EXPECT_EQ(imp.RenglonesLibres(), 58);  // two lines kept for the footer
    // The image is placed by position and takes no lines from the text: "L58" is still the 58th
    // line of the page. Inches become points at 72 each, so 0.2 gives 14.4 and 1.8 gives 129.6.
    imp.ImprimeImagen(logo, 1.0, 0.2, 1.8, 1.8, true);
    // A missing image file is skipped without stopping the report, which is why one image is
    // expected below.
    imp.ImprimeImagen(dir.filePath(QStringLiteral("no-existe.png")), 1, 1, 1, 1, true);
    for (int i = 1; i <= 59; ++i) imp.ImprimeLinea(QStringLiteral("L%1").arg(i));
    imp.TerminaDocumento();
    ASSERT_EQ(Ultimo().paginas.size(), 2u);
    const auto& imagenes = Ultimo().paginas[0].imagenes;
    ASSERT_EQ(imagenes.size(), 1u);
    EXPECT_EQ(imagenes[0].rect, QRectF(72, 14.4, 129.6, 129.6));  // inches from the printable corner
    const QStringList p1 = Pagina(0);
    EXPECT_EQ(p1.at(57), QStringLiteral("L58"));
    EXPECT_EQ(p1.last().trimmed(), QStringLiteral("PIE DE LA HOJA"));
    EXPECT_EQ(Pagina(1).first(), QStringLiteral("L59"));
    EXPECT_EQ(Pagina(1).last().trimmed(), QStringLiteral("PIE DE LA HOJA"));
}

// IniciaDocumento delivers a job that was left open before it starts its own. Page set-up and
// company data given in between belong to the new job, as the landscape layout and the head
// checked below show.
TEST_F(Impresion, UnDocumentoSinTerminarSeEntregaAlIniciarOtro)
{
    imp.IniciaDocumento();
    imp.ImprimeLinea(QStringLiteral("A MEDIAS"));
    imp.ConfiguraPagina(-1, -1, 2);  // the next report's set-up, before it starts
    imp.DatosEmpresa(QStringLiteral("MUNICIPIO"), QString());
    imp.IniciaDocumento();
    EXPECT_EQ(captura->documentos.size(), 1u);
    imp.ImprimeLinea(QStringLiteral("NUEVO"));
    imp.TerminaDocumento();
    EXPECT_EQ(Ultimo().diseno.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(Pagina(0).at(0).contains(QStringLiteral("MUNICIPIO")));
    imp.TerminaDocumento();  // nothing open: nothing happens
    EXPECT_EQ(captura->documentos.size(), 2u);
}

// Goes from the choice of destination to the written file without opening a dialog: the hooks
// answer in place of the printer list and of the file dialog.
TEST(ImpresionPdf, SinImpresorasSeImprimeAUnArchivoPdfQueElUsuarioNombra)
{
    // Offered whatever printers the workstation has (none here).
    EstableceListaImpresoras([] { return QStringList(); });
    EXPECT_EQ(DestinosDeImpresion(), (QStringList{kVistaPrevia, kArchivoPdf}));
    EstableceListaImpresoras({});
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("solicitud.pdf"));
    QString propuesto;
    // The hook reads this variable by reference, so clearing it later plays a user who closes the
    // file dialog without naming a file.
    QString respuesta = archivo;
    EstablecePideArchivoPdf([&](const QString& p) {
        propuesto = p;
        return respuesta;
    });
    // The printer name is global and outlives the test, so it is put back at the end.
    const QString anterior = gNombreImpresora;
    Impresora imp;
    imp.EstableceDestino(std::make_shared<DestinoPantalla>());
    auto imprime = [&] {
        // A choice made this way serves the next delivery only, so it is repeated on each run;
        // otherwise the second one would ask for a destination.
        DestinoElegido(kArchivoPdf);
        imp.IniciaDocumento();
        imp.ImprimeLinea(QStringLiteral("SOLICITUD 50"));
        return imp.TerminaDocumento();
    };
    QStringList avisos;
    // InstalaAvisos returns the handler it replaces. It is put back right after the first run, so
    // exactly one message is expected and the handler does not outlive the list it writes to.
    auto avisosAntes = InstalaAvisos([&](const QString& t) { avisos << t; });
    EXPECT_TRUE(imprime());
    InstalaAvisos(avisosAntes);
    // The status line names the file written.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].endsWith(QStringLiteral(" impreso en el archivo PDF ") + QDir::toNativeSeparators(archivo)))
        << avisos[0].toStdString();
    EXPECT_TRUE(propuesto.endsWith(QStringLiteral(".pdf")));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {archivo, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("SOLICITUD 50")));
    // No file named: nothing is delivered, and the printout knows it.
    respuesta.clear();
    EXPECT_FALSE(imprime());
    gNombreImpresora = anterior;
    // The earlier hook holds references to locals of this test, so it must be replaced before they
    // go out of scope. The new one answers with no file name.
    EstablecePideArchivoPdf([](const QString&) { return QString(); });
}

// A PDF that could not be written whole counts as a failed delivery: TerminaDocumento returns
// false and no cut file is left under the report's name. Once there is room again, the same path
// must work.
TEST(ImpresionPdf, UnPdfQueNoCabeEnElDiscoNoSeDaPorEntregado)
{
    pruebas::CarpetaLlena disco;
    const QString archivo = disco.Ruta() + QStringLiteral("reporte.pdf");
    const auto imprime = [&] {
        Impresora imp;
        imp.EstableceDestino(std::make_shared<DestinoPdf>(archivo));
        imp.IniciaDocumento();
        imp.Titulo(QStringLiteral("RELACION DE PROVEEDORES"));
        for (int i = 1; i <= 300; ++i) imp.ImprimeLinea(QStringLiteral("PROVEEDOR NUMERO %1").arg(i));
        return imp.TerminaDocumento();
    };
    disco.Limita(1, 4096);
    EXPECT_FALSE(imprime());
    EXPECT_FALSE(QFile::exists(archivo));
    disco.Libera();
    EXPECT_TRUE(imprime());
    // Looks for the last of the 300 lines, since a PDF cut short would lose its end first.
    EXPECT_TRUE(TextoPdf(archivo).contains(QStringLiteral("PROVEEDOR NUMERO 300")));
}

// Checks that the PDF holds real text in reading order, even though the document is narrowed, uses
// compact letters and changes mode around every tenth line.
TEST(ImpresionPdf, ElTextoImpresoSeLeeDelPdfEnOrden)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("reporte.pdf"));
    Impresora imp;
    imp.EstableceDestino(std::make_shared<DestinoPdf>(archivo));
    imp.DatosEmpresa(QStringLiteral("MUNICIPIO DE PRUEBA"), QStringLiteral("MPR850101AB1"));
    imp.IniciaDocumento();
    imp.ConfiguraPagina(-1, -1, 2);
    imp.Titulo(QStringLiteral("RELACION DE PROVEEDORES"));
    imp.AgregaEncabezado(QStringLiteral("CLAVE NOMBRE                                   IMPORTE"));
    imp.ModoImpresion(2);
    const QString regla(206, QLatin1Char('='));  // wider than the page even in compact letters
    imp.ImprimeLinea(regla);
    for (int i = 1; i <= 60; ++i) {
        if (i % 10 == 0) imp.ModoImpresion(11);
        imp.ImprimeFormato(QStringLiteral("##### \\                                      \\ ###,###,##0.00"), i,
                           QStringLiteral("PROVEEDOR NUMERO %1").arg(i), i * 1000.5);
        if (i % 10 == 0) imp.ModoImpresion(12);
    }
    imp.TerminaDocumento();

    const QString texto = TextoPdf(archivo);
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext did not run";
    // pdftotext closes each page with a form feed, so the split gives one text per page and drops
    // the empty piece after the last.
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 2);
    // Starting at -1 makes a missing line fail as well: indexOf gives -1 for it, and that is not
    // greater than the previous position.
    int anterior = -1;
    for (int i = 1; i <= 60; ++i) {
        // The number must appear both before and after the name, followed by its amount, which for
        // 1 is "1,000.50". The word boundary keeps 1 from matching inside 11, and the amount is
        // escaped because its point would otherwise match any character.
        const QRegularExpression re(QStringLiteral("\\b%1 PROVEEDOR NUMERO %1\\s+%2\\b")
                                        .arg(i)
                                        .arg(QRegularExpression::escape(AplicaPlantilla(QStringLiteral("###,###,##0.00"), {i * 1000.5}).trimmed())));
        const int pos = int(texto.indexOf(re));
        ASSERT_GT(pos, anterior) << "line " << i;
        anterior = pos;
    }
    for (const QString& p : paginas) {
        if (p.trimmed().isEmpty()) continue;
        EXPECT_TRUE(p.contains(QStringLiteral("MUNICIPIO DE PRUEBA")));
        // These comparisons also catch a missing title or heading, because its position would be
        // -1 and nothing found comes before that.
        EXPECT_LT(p.indexOf(QStringLiteral("MUNICIPIO DE PRUEBA")), p.indexOf(QStringLiteral("RELACION DE PROVEEDORES")));
        EXPECT_LT(p.indexOf(QStringLiteral("RELACION DE PROVEEDORES")), p.indexOf(QStringLiteral("CLAVE NOMBRE")));
    }
    EXPECT_TRUE(texto.contains(regla));  // the whole rule is on the page
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Página 2")));
}

// The result of the destination comes back through TerminaDocumento, and the job is closed whether
// it was delivered or not. A second call finds nothing open and returns true, so the failure must
// be read from the first one.
TEST(ImpresionPdf, UnArchivoQueNoSePuedeEscribirSeReportaAlTerminar)
{
    QTemporaryDir dir;
    class Rechaza final : public DestinoImpresion {
    public:
        bool Entrega(const Documento&, const QString&) override { return false; }
    };
    // The order matters: the case that succeeds comes first, because the expected result changes
    // to false after the first pass and stays there.
    const std::pair<const char*, std::shared_ptr<DestinoImpresion>> casos[] = {
        {"pdf escrito", std::make_shared<DestinoPdf>(dir.filePath(QStringLiteral("bien.pdf")))},
        {"carpeta inexistente", std::make_shared<DestinoPdf>(dir.filePath(QStringLiteral("no/hay/carpeta.pdf")))},
        {"destino que rechaza", std::make_shared<Rechaza>()},
    };
    bool esperado = true;
    for (const auto& [caso, destino] : casos) {
        SCOPED_TRACE(caso);
        Impresora imp;
        imp.EstableceDestino(destino);
        imp.DatosEmpresa(QStringLiteral("MUNICIPIO DE PRUEBA"), QString());
        imp.IniciaDocumento();
        imp.ImprimeLinea(QStringLiteral("UNA LINEA"));
        EXPECT_EQ(imp.TerminaDocumento(), esperado);
        EXPECT_FALSE(imp.EnDocumento());
        EXPECT_TRUE(imp.TerminaDocumento());  // nothing left open: nothing failed
        esperado = false;
    }
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("bien.pdf"))));
}

// Draws a captured document through a QPrinter, the path of a real printer, but into a PDF that
// can be read back.
TEST(ImpresionPdf, LaImpresoraDeLaPantallaDibujaLasMismasPaginas)
{
    QTemporaryDir dir;
    Impresora imp;
    auto captura = std::make_shared<Captura>();
    imp.EstableceDestino(captura);
    imp.IniciaDocumento(false, false, false);
    imp.ImprimeLinea(QStringLiteral("HOJA UNO"));
    imp.SaltoPagina();
    imp.ImprimeLinea(QStringLiteral("HOJA DOS"));
    imp.TerminaDocumento();

    QPrinter impresora(QPrinter::HighResolution);
    // An unknown name must still leave a printer that can be used. The PDF format and the file
    // name are set afterwards, so the pages go to the file whatever was chosen here.
    EligeImpresora(impresora, QStringLiteral("Impresora que no existe"));
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(dir.filePath(QStringLiteral("impresora.pdf")));
    ASSERT_TRUE(ImprimeEn(impresora, captura->documentos.back()));
    const QStringList paginas = TextoPdf(dir.filePath(QStringLiteral("impresora.pdf"))).split(QLatin1Char('\f'));
    // At least two and not exactly two, because this split keeps the empty piece after the last
    // form feed.
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("HOJA UNO")));
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("HOJA DOS")));
}

// A destination that is not an existing printer opens the preview, and a document that was only
// viewed counts as delivered.
TEST(ImpresionPdf, LaVistaPreliminarMuestraElDocumento)
{
    Impresora imp;
    auto captura = std::make_shared<Captura>();
    imp.EstableceDestino(captura);
    imp.IniciaDocumento();
    imp.Titulo(QStringLiteral("VISTA"));
    imp.ImprimeLinea(QStringLiteral("CONTENIDO"));
    imp.TerminaDocumento();

    DestinoElegido(QStringLiteral("Impresora que no existe"));
    QString titulo;
    // Entrega does not return while the modal preview is open. The timer is set before the call
    // and fires inside the preview's own event loop, where it reads the title and closes the
    // window; without it the test would hang.
    QTimer::singleShot(0, [&titulo] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_TRUE(w);
        titulo = w->windowTitle();
        w->close();
    });
    DestinoPantalla vista;
    EXPECT_TRUE(vista.Entrega(captura->documentos.back(), QStringLiteral("VISTA")));
    EXPECT_EQ(titulo, QStringLiteral("VISTA"));
    gNombreImpresora.clear();
}

// Follows the choice of destination over three deliveries of the same document: one chosen
// beforehand, one cancelled and one confirmed.
TEST(ImpresionPdf, CadaImpresionOfreceLosDestinosConElUltimoElegido)
{
    Impresora imp;
    auto captura = std::make_shared<Captura>();
    imp.EstableceDestino(captura);
    imp.IniciaDocumento();
    imp.ImprimeLinea(QStringLiteral("KARDEX"));
    imp.TerminaDocumento();
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("kardex.pdf"));
    EstablecePideArchivoPdf([&](const QString&) { return archivo; });
    QStringList propuestos;
    QString respuesta = kArchivoPdf;
    // Stands in for the destination dialog: it records which destination was preselected and
    // returns the current answer, where an empty text means the user cancelled.
    EstableceEligeDestino([&](const QString&, const QString& propuesto) {
        propuestos << propuesto;
        return respuesta;
    });
    DestinoPantalla pantalla;
    // Chosen in the printer and layout chooser: the document goes there without asking.
    DestinoElegido(kArchivoPdf);
    EXPECT_TRUE(pantalla.Entrega(captura->documentos.back(), QStringLiteral("Kardex")));
    EXPECT_TRUE(propuestos.isEmpty());
    // The next printout asks, the last choice preselected; cancelled, nothing is delivered.
    QFile::remove(archivo);
    respuesta.clear();
    EXPECT_FALSE(pantalla.Entrega(captura->documentos.back(), QStringLiteral("Kardex")));
    EXPECT_FALSE(QFile::exists(archivo));
    respuesta = kArchivoPdf;
    EXPECT_TRUE(pantalla.Entrega(captura->documentos.back(), QStringLiteral("Kardex")));
    EXPECT_TRUE(QFile::exists(archivo));
    // The dialog was asked for twice and proposed the PDF both times, so a cancelled request does
    // not make the printer forget the last choice.
    EXPECT_EQ(propuestos, (QStringList{kArchivoPdf, kArchivoPdf}));
    EXPECT_EQ(UltimoDestinoImpresion(), kArchivoPdf);

    // The dialog itself preselects it among the destinations.
    EstableceListaImpresoras([] { return QStringList{QStringLiteral("LASER")}; });
    DialogoDestino dialogo(QStringLiteral("Kardex"), kArchivoPdf);
    // The preview, the PDF file and the one printer in the list.
    EXPECT_EQ(dialogo.cmbImpresora->count(), 3);
    EXPECT_EQ(dialogo.Destino(), kArchivoPdf);
    // The hooks and the printer name are global, and two of the hooks refer to locals of this
    // test, so all are reset before it ends.
    EstableceListaImpresoras({});
    EstableceEligeDestino({});
    EstablecePideArchivoPdf([](const QString&) { return QString(); });
    gNombreImpresora.clear();
}
