// The editing of a requisition's lines: the standard grid's Supr (question for a stored line,
// none for an inserted one, positions kept consecutive), the extended grid's gate on starting a
// line, its Delete (at least 8 rows, the toolbar's capture state) and a repeated product.

#include "inventory/base_requisiciones.h"
#include "inventory/requisitions/captura_requisicion.h"
#include "inventory/requisitions/documento_requisicion.h"
#include "inventory/requisitions/lineas_requisicion.h"

namespace provexa::pruebas {
namespace {

using namespace requisiciones;
using ui::BotonBarra;

// Calls the line editing rules directly on a document and a grid built side by side, so a test can
// see whether both still agree after a deletion. The document is marked new and nothing is saved.
class CapturaRq : public PruebaRequisiciones {
protected:
    void SetUp() override
    {
        PruebaRequisiciones::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(PreparaDocumento(doc, con));
        doc.EstableceDocumentoNuevo(true);
    }
    // A grid of the variant with `filas` rows and the lines (code, quantity, amount) from `desde`,
    // each also a line of the document.
    std::unique_ptr<catalogos::RejillaDatos> Rejilla(bool extendida, int filas,
                                                     const std::vector<std::array<const char*, 3>>& lineas)
    {
        ConfiguracionRequisicion c;
        c.variante = extendida ? VarianteRequisicion::Extendida : VarianteRequisicion::Estandar;
        // The design is kept in the fixture because the positions of quantity and amount depend on
        // the variant, and the tests address cells through it.
        diseno = DisenaRejilla(c, {}, {}, 11800);
        auto r = std::make_unique<catalogos::RejillaDatos>(std::vector<catalogos::ColumnaRejilla>(diseno.Columnas()));
        r->PonRenglones(filas);
        const int desde = extendida ? 1 : 0;
        for (size_t i = 0; i < lineas.size(); ++i) {
            const int f = desde + int(i);
            r->PonCelda(f, col_rq::kProducto, QString::fromLatin1(lineas[i][0]));
            r->PonCelda(f, col_rq::kDescripcion, QString::fromLatin1(lineas[i][0]));
            r->PonCelda(f, diseno.colCantidad, QString::fromLatin1(lineas[i][1]));
            r->PonCelda(f, diseno.colImporte, QString::fromLatin1(lineas[i][2]));
            PasaRenglonADocumento(doc, int(i),
                                  {QString::fromLatin1(lineas[i][0]), TextoAMoneda(QString::fromLatin1(lineas[i][1])),
                                   Moneda(), TextoAMoneda(QString::fromLatin1(lineas[i][2]))},
                                  false);
        }
        return r;
    }
    // The document's lines as code@position, such as "A1@0", in the order of their keys. A gap or
    // a repeated position after a deletion shows up at once in the comparison.
    QStringList LineasDoc()
    {
        QStringList r;
        for (const QString& k : doc.ClavesDetalle())
            r << doc.GetCampoDetalle(k, QStringLiteral("PRD_Codigo"))->ValorActual.toString().trimmed() +
                     QLatin1Char('@') + doc.GetCampoDetalle(k, QStringLiteral("DRQ_Consecutivo"))->ValorActual.toString();
        return r;
    }
    cCuerpoDetalle doc;
    DisenoRejilla diseno;
};

TEST_P(CapturaRq, SuprEstandarPreguntaSoloPorLineasGuardadas)
{
    auto r = Rejilla(false, 4, {{"A1", "1", "1"}, {"B2", "1", "1"}, {"C3", "1", "1"}});
    bool insertado = false;
    int preguntas = 0;
    bool respuesta = false;
    // Counts the questions as well as answering them, since the test is about when the user is
    // asked. It reads respuesta by reference, so changing the variable changes the next answer.
    auto confirma = [&] {
        ++preguntas;
        return respuesta;
    };
    // The user declines: the question was asked once and B2 stays on its row.
    EXPECT_FALSE(SuprimeRenglonEstandar(doc, *r, 1, insertado, confirma));
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(r->Celda(1, col_rq::kProducto), QStringLiteral("B2"));
    respuesta = true;
    // With B2 gone, C3 moves up from position 2 to 1 in the document and in the grid, and the grid
    // keeps its 4 rows.
    EXPECT_TRUE(SuprimeRenglonEstandar(doc, *r, 1, insertado, confirma));
    EXPECT_EQ(LineasDoc(), (QStringList{QStringLiteral("A1@0"), QStringLiteral("C3@1")}));
    EXPECT_EQ(r->Celda(1, col_rq::kProducto), QStringLiteral("C3"));
    EXPECT_EQ(r->Renglones(), 4);
    // The empty row after the lines and the row of insert mode go without a question.
    EXPECT_FALSE(SuprimeRenglonEstandar(doc, *r, 2, insertado, confirma));
    // The flag is passed by reference and the call clears it, so insert mode ends with the row.
    // The count stays at the 2 questions of the stored line.
    insertado = true;
    EXPECT_FALSE(SuprimeRenglonEstandar(doc, *r, 0, insertado, confirma));
    EXPECT_FALSE(insertado);
    EXPECT_EQ(preguntas, 2);
}

TEST_P(CapturaRq, ExtendidaNoEmpiezaLineaBajoUnaIncompleta)
{
    // Row 1 is complete; row 2 has a code but quantity and amount 0, which makes it the incomplete
    // line.
    auto r = Rejilla(true, 8, {{"A1", "1", "10"}, {"B2", "0", "0"}});
    CapturaExtendidaRq c(doc, *r, diseno);
    EXPECT_TRUE(c.AntesDeEditar(1, diseno.colCantidad));
    // Row 2 may be entered because the line above is complete, and passing it raises completadas
    // to 1.
    EXPECT_TRUE(c.AntesDeEditar(2, col_rq::kProducto));
    EXPECT_EQ(c.completadas, 1);
    // The cursor is put on row 3 to show that the refusal also sends it back to the code of row 2,
    // the line to finish.
    r->PonCursor(3, col_rq::kProducto);
    EXPECT_FALSE(c.AntesDeEditar(3, col_rq::kProducto));
    EXPECT_EQ(r->Fila(), 2);
    EXPECT_EQ(r->Col(), col_rq::kProducto);
    // Complete, but refused by its stock check: still blocked.
    r->PonCelda(2, diseno.colCantidad, QStringLiteral("2"));
    r->PonCelda(2, diseno.colImporte, QStringLiteral("4"));
    c.rechazada = true;
    EXPECT_FALSE(c.AntesDeEditar(3, col_rq::kProducto));
    c.rechazada = false;
    EXPECT_TRUE(c.AntesDeEditar(3, col_rq::kProducto));
    EXPECT_EQ(c.completadas, 2);
    // No quantity before a code.
    EXPECT_FALSE(c.AntesDeEditar(3, diseno.colCantidad));
}

TEST_P(CapturaRq, ExtendidaSuprimeTodoYQuedanOchoRenglones)
{
    auto r = Rejilla(true, 8, {{"A1", "1", "10"}, {"B2", "2", "4"}, {"C3", "1", "1"}});
    CapturaExtendidaRq c(doc, *r, diseno);
    // Set by hand because no cell was edited here to count the three lines.
    c.completadas = 3;
    ui::EstadoBarra barra;
    // Localizar starts enabled so that the switch to the capture state can be seen: after the
    // deletion Guardar is on and Localizar off.
    barra.EscribeUp(BotonBarra::Localizar, true);
    EXPECT_FALSE(c.Suprime(5, barra));  // no code: nothing
    ASSERT_TRUE(c.Suprime(2, barra));
    EXPECT_EQ(LineasDoc(), (QStringList{QStringLiteral("A1@0"), QStringLiteral("C3@1")}));
    EXPECT_EQ(c.completadas, 2);
    EXPECT_TRUE(barra.up(BotonBarra::Guardar));
    EXPECT_FALSE(barra.up(BotonBarra::Localizar));
    EXPECT_FALSE(barra.viCANCELAR());
    // Each deletion moves the next line up to row 1, so the same row is deleted until it has no
    // code. The call then returns false and ends the loop.
    while (c.Suprime(1, barra)) {}
    EXPECT_EQ(doc.CountDetalle(), 0);
    EXPECT_EQ(c.completadas, 0);
    EXPECT_GE(r->Renglones(), kRenglonesMinimosExtendida);
    for (int f = 1; f < r->Renglones(); ++f) EXPECT_TRUE(r->Celda(f, col_rq::kProducto).isEmpty()) << f;
}

TEST_P(CapturaRq, ExtendidaProductoRepetidoQuitaLaLineaTecleada)
{
    auto r = Rejilla(true, 8, {{"A1", "1", "1"}, {"B2", "1", "1"}, {"C3", "1", "1"}, {"D4", "1", "1"}});
    // The repeated code goes into the grid in lower case and not into the document, as a line
    // still being typed; it must match C3 all the same.
    r->PonCelda(5, col_rq::kProducto, QStringLiteral("c3"));
    CapturaExtendidaRq c(doc, *r, diseno);
    // Row 4 holds D4 itself. A line is not a repeat of its own row, so the answer is -1 and
    // nothing is removed.
    EXPECT_EQ(c.QuitaSiRepetido(4, QStringLiteral("D4")), -1);
    // C3 is the third line, on row 3, and that row is returned for the message. The typed row 5 is
    // the one emptied, the cursor stays there and the grid still has 8 rows.
    const int otra = c.QuitaSiRepetido(5, QStringLiteral("C3"));
    EXPECT_EQ(otra, 3);
    EXPECT_EQ(CapturaExtendidaRq::MensajeRepetido(QStringLiteral("C3"), otra).toStdString(),
              "El producto con el código C3 ya esta capturado en el renglón 3 verifique...");
    EXPECT_TRUE(r->Celda(5, col_rq::kProducto).isEmpty());
    EXPECT_EQ(r->Celda(4, col_rq::kProducto), QStringLiteral("D4"));
    EXPECT_EQ(r->Fila(), 5);
    EXPECT_EQ(r->Renglones(), 8);
}

// A TEST_P body does not run until its suite is instantiated; without this line the tests above
// would compile and never execute.
PROVEXA_INSTANCIA_MOTORES(CapturaRq);

}  // namespace
}  // namespace provexa::pruebas
