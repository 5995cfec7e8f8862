// The count lines: the existence and cost at the capture date, the checks of typed codes and
// counts, and the printout of a document.

#include <QProcess>
#include <QTemporaryDir>

#include "base_conteo.h"
#include "inventory/physical/impresion_conteo.h"
#include "inventory/physical/textos_conteo.h"
#include "platform/printing/sesion_impresion.h"

using namespace provexa;
using namespace provexa::conteo;
using namespace provexa::pruebas;

namespace {

// Checks count lines first through direct calls to the lookup and validation routines, then
// through a document opened with Abre, and lastly as printed text. Movements are seeded before any
// line is captured, because a line takes its theoretical existence and cost when its code goes in.
// A warehouse is validated before the first capture in each document. The printing fixture sends
// its output to a PDF and compares the text extracted from it, so those tests cover saving,
// arithmetic and layout together.
class LineasConteoPrueba : public PruebaConteo {};

TEST_P(LineasConteoPrueba, ExistenciaYCostoALaFechaDeCaptura)
{
    // The two A1 movements fall on either side of the capture date, 15 March. Only the one of the
    // 10th may show, so the expected result is 10 at 4.25; the one of the 20th must change neither
    // figure.
    Kardex(QStringLiteral("A1"), 1, QDate(2026, 3, 10), 1, QStringLiteral("10"), QStringLiteral("4.25"));
    Kardex(QStringLiteral("A1"), 1, QDate(2026, 3, 20), 2, QStringLiteral("3"), QStringLiteral("5.5"));
    // Another warehouse and another product do not count.
    Kardex(QStringLiteral("A1"), 2, QDate(2026, 3, 1), 1, QStringLiteral("99"), QStringLiteral("1"));
    // B2 moves only in warehouse 2, so warehouse 1 must report it with existence 0 and cost 0.
    Kardex(QStringLiteral("B2"), 2, QDate(2026, 3, 1), 1, QStringLiteral("7"), QStringLiteral("2"));
    // A movement of the capture day itself counts.
    Kardex(QStringLiteral("C3"), 1, QDate(2026, 3, 15), 1, QStringLiteral("6"), QStringLiteral("1.125"));
    struct Caso {
        const char* codigo;
        const char* existencia;
        const char* costo;
    } const casos[] = {{"A1", "10", "4.25"}, {"B2", "0", "0"}, {"C3", "6", "1.125"}};
    for (const Caso& c : casos) {
        ExistenciaConteo x;
        ASSERT_TRUE(BuscaExistenciaConteo(con, 1, 1, QDate(2026, 3, 15), QString::fromLatin1(c.codigo), x));
        // This flag tells that the product was found, not that there is stock: B2 has it set with
        // an existence of 0.
        EXPECT_TRUE(x.existe) << c.codigo;
        EXPECT_EQ(x.descripcion, QString::fromLatin1(c.codigo));
        // Quantities are compared as text, which also fixes their format: no padding zeros (10)
        // and no lost decimals (1.125).
        EXPECT_EQ(TextoCantidad(x.existencia), QString::fromLatin1(c.existencia)) << c.codigo;
        EXPECT_EQ(TextoCantidad(x.costo), QString::fromLatin1(c.costo)) << c.codigo;
    }
    // The grid gets them when the code is typed.
    auto d = Abre();
    ASSERT_TRUE(d->ValidaAlmacen(1));
    // The code is typed in lower case on purpose; the grid must end up with the catalogue's
    // spelling, A1.
    ASSERT_TRUE(Captura(*d, 1, QStringLiteral("a1"), QStringLiteral("8")));
    EXPECT_EQ(d->lineas.Texto(1, kColClave), QStringLiteral("A1"));
    EXPECT_EQ(d->lineas.Texto(1, kColDescripcion), QStringLiteral("A1"));
    EXPECT_EQ(d->lineas.Texto(1, kColTeorica), QStringLiteral("10"));
    EXPECT_EQ(d->lineas.Texto(1, kColCosto), QStringLiteral("4.25"));
}

TEST_P(LineasConteoPrueba, CodigosYCantidadesRechazados)
{
    auto d = Abre();
    ASSERT_TRUE(d->ValidaAlmacen(1));
    ASSERT_TRUE(Captura(*d, 1, QStringLiteral("A1"), QStringLiteral("3")));
    ASSERT_TRUE(Captura(*d, 2, QStringLiteral("B2"), QStringLiteral("0")));
    struct Caso {
        const char* codigo;
        const char* mensaje;
        std::optional<CeldaConteo> cursor;
    } const casos[] = {
        {"AB 1", "El producto seleccionado no existe.  Favor de verificar su captura...", {}},
        {"123", "El producto seleccionado no existe.  Favor de verificar su captura...", {}},
        {"b2", "Ese PRODUCTO ya se registró con anterioridad...", CeldaConteo{2, kColFisica}},
    };
    for (const Caso& c : casos) {
        dialogos.Limpia();
        // Called directly, so nothing is written to the grid and each case starts from the same
        // two lines. The code "b2" must match the captured B2 whatever its case.
        const EfectoConteo e = d->lineas.ValidaClave(con, 3, QString::fromLatin1(c.codigo), d->mascaras);
        EXPECT_TRUE(e.rechazada) << c.codigo;
        EXPECT_TRUE(e.cancelaEditor) << c.codigo;
        EXPECT_EQ(e.cursor, c.cursor) << c.codigo;
        EXPECT_EQ(dialogos.Textos(), QStringList{QString::fromUtf8(c.mensaje)}) << c.codigo;
    }
    // A line's own code is not a repetition of itself.
    EXPECT_FALSE(d->lineas.ValidaClave(con, 2, QStringLiteral("B2"), d->mascaras).rechazada);

    dialogos.Limpia();
    EXPECT_TRUE(d->lineas.ValidaFisica(QStringLiteral("-1")).rechazada);
    EXPECT_EQ(dialogos.Textos(), QStringList{"No es posible capturar inventario físico negativo, Verifique..."});
    // The editor accepts an empty text, or one that is no number, as a count of 0. A cell written
    // straight with "abc" does not pass through here and is refused at the save instead.
    for (const char* cero : {"", "0", "abc"}) {
        const EfectoConteo e = d->lineas.ValidaFisica(QString::fromLatin1(cero));
        EXPECT_FALSE(e.rechazada);
        EXPECT_EQ(e.texto, QStringLiteral("0"));
        EXPECT_TRUE(e.abajo);
    }
    // Thousands separators are dropped and trailing zeros trimmed, so 1,250.50 is kept as 1250.5.
    EXPECT_EQ(d->lineas.ValidaFisica(QStringLiteral("1,250.50")).texto, QStringLiteral("1250.5"));
    EXPECT_TRUE(d->lineas.ValidaFisica(QStringLiteral("1000000000000000")).rechazada);
    // The column's largest quantity is kept exactly; the first one past it is refused, although
    // both read as the same double.
    EXPECT_EQ(d->lineas.ValidaFisica(QStringLiteral("99,999,999,999,999.9999")).texto, QStringLiteral("99999999999999.9999"));
    dialogos.Limpia();
    EXPECT_TRUE(d->lineas.ValidaFisica(QStringLiteral("100000000000000")).rechazada);
    EXPECT_EQ(dialogos.Textos(), QStringList{conteo::textos::kCantidadExcedida});
    // Outside the lines, and beside an empty code, nothing opens.
    EXPECT_TRUE(d->lineas.AntesDeEditar(5, kColClave, 2).rechazada);
    // With two lines captured, row 3 is the only new one that may be opened, so an attempt on row
    // 5 is sent back to the code cell of row 3.
    EXPECT_EQ(d->lineas.AntesDeEditar(5, kColClave, 2).cursor, (CeldaConteo{3, kColClave}));
    // On the new row the code must come first: its count cell stays closed while its code cell
    // opens.
    EXPECT_TRUE(d->lineas.AntesDeEditar(3, kColFisica, 2).rechazada);
    EXPECT_FALSE(d->lineas.AntesDeEditar(3, kColClave, 2).rechazada);
    EXPECT_EQ(d->lineas.AntesDeEditar(1, kColFisica, 2).longitudEditor, 12);
}

// Prints to a PDF in a temporary folder and reads its text back. The print destination belongs to
// the global gImpresora, so it is set for each test and withdrawn afterwards.
class ImpresionConteoPrueba : public PruebaConteo {
protected:
    void SetUp() override
    {
        PruebaConteo::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        DBINSGRAL().ERFC1 = QStringLiteral("MPR010101AB1");
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("conteo.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
    }
    void TearDown() override
    {
        // The global printer would otherwise keep a destination whose folder disappears along with
        // this fixture.
        gImpresora.EstableceDestino(nullptr);
        PruebaConteo::TearDown();
    }
    // Needs pdftotext on the path; "-" sends its text to standard output. Runs of spaces become
    // one and blank lines are dropped, so expected rows are written with single spaces between
    // columns.
    QStringList LineasPdf()
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
        // Also fails when the program could not be started. It does not stop the function, which
        // then returns whatever text was read.
        EXPECT_TRUE(p.waitForFinished(30000));
        QStringList r;
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (!l.simplified().isEmpty()) r << l.simplified();
        // Without this, a later print that produced nothing would be checked against the previous
        // PDF.
        QFile::remove(pdf_);
        return r;
    }
    QTemporaryDir carpeta_;
    QString pdf_;
};

TEST_P(ImpresionConteoPrueba, TresRenglonesConSuTotal)
{
    Kardex(QStringLiteral("A1"), 1, QDate(2026, 3, 10), 1, QStringLiteral("10"), QStringLiteral("2"));
    Kardex(QStringLiteral("B2"), 1, QDate(2026, 3, 10), 1, QStringLiteral("4"), QStringLiteral("10"));
    auto d = Abre();
    // Folio 7 is not stored, so this starts a new document with that number.
    d->BuscaFolio(7);
    ASSERT_TRUE(d->ValidaAlmacen(1));
    ASSERT_TRUE(Captura(*d, 1, QStringLiteral("A1"), QStringLiteral("12")));
    ASSERT_TRUE(Captura(*d, 2, QStringLiteral("B2"), QStringLiteral("1")));
    // C3 has no movements: its theoretical existence and cost are 0, so it counts as a line but
    // adds nothing to the total.
    ASSERT_TRUE(Captura(*d, 3, QStringLiteral("C3"), QStringLiteral("5")));
    // Not saved yet: printing saves it first.
    ASSERT_TRUE(ImprimeConteo(*d, gImpresora));
    EXPECT_EQ(Lineas(7).size(), 3);
    EXPECT_FALSE(d->estado.mensajeALTA);
    QStringList l = LineasPdf();
    const QString texto = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(texto.contains(QStringLiteral("Captura de Inventario Físico. FOLIO No.7 - 15/Mar/2026"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Almacén: ALMACEN GENERAL")));
    EXPECT_FALSE(texto.contains(QStringLiteral("ACTUALIZADO")));
    // Differences 2, -3 and 5 at costs 2, 10 and 0: 4 - 30 + 0.
    EXPECT_TRUE(texto.contains(QStringLiteral("A1 A1 10.000 12.000 2.000 2.000 4.000"))) << texto.toStdString();
    // The figures are theoretical, counted, difference, cost and amount: 1 - 4 = -3, and -3 x 10 =
    // -30.
    EXPECT_TRUE(texto.contains(QStringLiteral("B2 B2 4.000 1.000 -3.000 10.000 -30.000"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TOTAL IMPORTES -26.000"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Renglones : 3")));

    // A stored line's count written at once prints as written.
    ASSERT_TRUE(Captura(*d, 1, QStringLiteral("A1"), QStringLiteral("20")));
    ASSERT_TRUE(ImprimeConteo(*d, gImpresora));
    // The new count gives 20 - 10 = 10, and 10 x 2 = 20.
    EXPECT_TRUE(LineasPdf().join(QLatin1Char('\n')).contains(QStringLiteral("A1 A1 10.000 20.000 10.000 2.000 20.000")));

    // Applied: marked, and printed without a save.
    Ejecuta(QStringLiteral("UPDATE INV_CuerpoInventarioFisico SET CIF_Estatus = 'A', VersionFila = VersionFila + 1"));
    // The status was changed by SQL behind the document's back, so it must be loaded again before
    // it can know that it is applied.
    d->BuscaFolio(7);
    const QStringList cuerpo = Cuerpos();
    ASSERT_TRUE(ImprimeConteo(*d, gImpresora));
    EXPECT_EQ(Cuerpos(), cuerpo);
    const QString aplicado = LineasPdf().join(QLatin1Char('\n'));
    EXPECT_TRUE(aplicado.contains(QStringLiteral("ACTUALIZADO"))) << aplicado.toStdString();
    EXPECT_TRUE(aplicado.contains(QStringLiteral("Renglones : 3")));
}

// A line amount past the money type prints blank, and so does the total: never 0.00 or short
// of a line; the user is told once.
TEST_P(ImpresionConteoPrueba, ImporteQueNoCabeEnBlanco)
{
    // Each figure fits its own column, but the amount does not: (99,999,999,999 - 10) x
    // 99,999,999,999 is about 10 to the 22nd.
    Kardex(QStringLiteral("A1"), 1, QDate(2026, 3, 10), 1, QStringLiteral("10"), QStringLiteral("99999999999"));
    Kardex(QStringLiteral("B2"), 1, QDate(2026, 3, 10), 1, QStringLiteral("4"), QStringLiteral("10"));
    auto d = Abre();
    d->BuscaFolio(7);
    ASSERT_TRUE(d->ValidaAlmacen(1));
    ASSERT_TRUE(Captura(*d, 1, QStringLiteral("A1"), QStringLiteral("99999999999")));
    ASSERT_TRUE(Captura(*d, 2, QStringLiteral("B2"), QStringLiteral("1")));
    ASSERT_TRUE(ImprimeConteo(*d, gImpresora));
    const QStringList l = LineasPdf();
    const QString texto = l.join(QLatin1Char('\n'));
    // This looks for a whole line in the list, not a fragment of the text, so a match proves that
    // nothing follows the cost.
    EXPECT_TRUE(l.contains(QStringLiteral("A1 A1 10.000 99,999,999,999.000 99,999,999,989.000 99,999,999,999.000")))
        << texto.toStdString();
    // A line whose own amount fits still prints it, even though the total is blank.
    EXPECT_TRUE(l.contains(QStringLiteral("B2 B2 4.000 1.000 -3.000 10.000 -30.000"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL IMPORTES"))) << texto.toStdString();
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
}

// Tests of a parameterized fixture run only when it is instantiated, so each fixture needs its own
// line here.
PROVEXA_INSTANCIA_MOTORES(LineasConteoPrueba);
PROVEXA_INSTANCIA_MOTORES(ImpresionConteoPrueba);

}  // namespace
