// The official receipt printout through ".ROF" layouts: the first entry after the printer line
// passed over, the block that keeps its height and holds every line, the header codes (dates by
// their format, the status, blank fields) and the line codes with their guard cells; printed to
// PDF and read back. Then the window's print button with its layout chooser.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTimer>

#include "../budget/base_reportes.h"
#include "accountinglink/contexto_sesion.h"
#include "core/forms/registro_formas.h"
#include "platform/controls/stext.h"
#include "platform/programa/carpeta.h"
#include "support/texto_pagina.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/impresion_recibo_oficial.h"
#include "treasury/forms/vd_frm_recibo_sol_pago_alt.h"
#include "treasury/impresion_recibo.h"
#include "treasury/procedimientos_tesoreria.h"
#include "ui/forms/boton_multi_estilo.h"
#include "ui/forms/frm_formato_impresion.h"

namespace provexa::pruebas {
namespace {

using recibos::DocumentoReciboOficial;
using recibos::ReciboImpreso;

// A line of the grid: three account levels, three cost-centre levels, the five figures.
QStringList LineaReciboPrueba(const QString& nivel2, const QString& importe)
{
    // Eleven cells, in the order the line codes pick them up: 0 to 2 hold the account, 3 to 5 the
    // cost centre, 6 to 8 the first figures, 9 the amount and 10 the balance. The balance is a
    // fixed text that does not follow from `importe`, so a test can look for 3,999.75 whatever
    // amount it asked for.
    return {QStringLiteral("5101"), nivel2,   QStringLiteral("001"),      QStringLiteral("01"),
            QStringLiteral("02"),   QStringLiteral("03"), QStringLiteral("5,000.00"), QStringLiteral("0.00"),
            QStringLiteral("0.00"), importe,  QStringLiteral("3,999.75")};
}

// Fixture for the cases below. Each one builds a receipt with Recibo, writes a small layout and
// prints it with Imprime, then compares the lines the printer recorded. The layout goes through a
// real file in the program folder, so reading the file is tested together with interpreting it.
class ImpresionRecibo : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A skip or a fatal failure in the base SetUp leaves that function alone, not this one;
        // without this check the folder would be made for a test that is not going to run.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
    }
    void TearDown() override
    {
        // The same file name serves every layout written here, so it must not outlive its test.
        // Removing a file that was never written just returns false, which suits the tests that do
        // not write one.
        QFile::remove(CarpetaPrograma() + QStringLiteral("Prueba.ROF"));
        PruebaReportes::TearDown();
    }

    // A receipt of `lineas` lines in a grid of 28 rows.
    static ReciboImpreso Recibo(int lineas)
    {
        // The folio and the slots set here have distinct texts, so a value printed under the wrong
        // code shows up. The status and the exercised date are left at their defaults; the cases
        // that need them set them.
        ReciboImpreso r;
        r.folio = QStringLiteral("17");
        r.datos[0] = QStringLiteral("REF-9");
        r.datos[1] = QStringLiteral("TESORERIA");
        r.datos[2] = QStringLiteral("PAGO DE LUZ");
        r.datos[3] = QStringLiteral("JUAN PEREZ");
        r.datos[5] = QStringLiteral("CFE");
        r.datos[9] = QStringLiteral("1234");
        r.datos[10] = QStringLiteral("D");
        // Day and month have one digit each, so a padded format ("05", "03") can be told from the
        // long one ("5 de Marzo").
        r.fecha = QDate(2026, 3, 5);
        r.total = TextoAMoneda(QStringLiteral("1,200.35"));
        r.columnas.nivelesCuenta = 3;
        r.columnas.nivelesCCosto = 3;
        // There is at least one blank row after the last line, as in a grid on screen; with 3
        // lines, 25 blank rows follow. The amounts run 1.25, 2.25, 3.25, so a row printed twice,
        // lost or out of order is noticed.
        for (int i = 0; i < std::max(28, lineas + 1); ++i)
            r.lineas.push_back(i < lineas ? LineaReciboPrueba(QStringLiteral("01"), QStringLiteral("%1.25").arg(i + 1))
                                          : QStringList(11, QString()));
        return r;
    }

    // Prints `recibo` through the layout (its entries after the printer line, CR LF added);
    // the printed lines of the first page, trailing blanks cut.
    QStringList Imprime(const QStringList& entradas, const ReciboImpreso& recibo, int* paginas = nullptr)
    {
        QFile f(CarpetaPrograma() + QStringLiteral("Prueba.ROF"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((QStringList{QStringLiteral("MATRIZ")} + entradas + QStringList{QStringLiteral("/*"), QString()})
                    .join(QStringLiteral("\r\n"))
                    .toLatin1());
        // Closing flushes what was written; the interpreter opens the file by name and must find
        // it whole.
        f.close();
        ContextoSesion ctx;
        ctx.AbreContable();
        DocumentoReciboOficial doc(ctx.contable, recibo);
        // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a
        // value. On failure the texts of the dialogs shown are added to the message, as they tell
        // why the layout was refused.
        EXPECT_EQ(ui::InterpretaFormatoImpresion(QStringLiteral("Prueba"), ui::clases_formato::ReciboOficial(), doc,
                                                 recibos::textos::kTituloImpresionRecibo, gImpresora),
                  ui::ResultadoFormato::Impreso)
            << dialogos.Textos().join('|').toStdString();
        const auto& pags = gImpresora.UltimoDocumento().paginas;
        if (paginas) *paginas = int(pags.size());
        QStringList l;
        if (!pags.empty())
            for (const QString& s : impresion::TextoDePagina(pags.front())) {
                // With the right side cut, an expected line can check leading blanks and gaps but
                // not blanks at its end. Cases that care about those print a "|" after the field.
                QString t = s;
                while (t.endsWith(QLatin1Char(' '))) t.chop(1);
                l << t;
            }
        while (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        // Callers read lines with value(n), which gives an empty text past the end, so a page that
        // came out too short fails a comparison instead of stopping the run.
        return l;
    }
};

TEST_P(ImpresionRecibo, LaPrimeraEntradaNoSeImprimeYElPdfLoDice)
{
    const ReciboImpreso r = Recibo(1);
    // Without a leading "@" the folio entry is the one sacrificed, and FIN is left alone on the
    // page.
    EXPECT_EQ(Imprime({"01,1  , ,\"#########\"", "99,20 , ,\"FIN\"", "@"}, r).join('\n').trimmed(), QStringLiteral("FIN"));
    QFile::remove(pdf_);
    // Here "@" takes the sacrificed place, so the folio prints too. The same text is then expected
    // from the recorded page and from the PDF.
    const QStringList l = Imprime({"@", "01,1  , ,\"#########\"", "99,20 , ,\"FIN\"", "@"}, r);
    EXPECT_EQ(l.value(0).simplified(), QStringLiteral("17 FIN")) << Texto(l);
    EXPECT_EQ(LineasPdf(), (QStringList{QStringLiteral("17 FIN")}));
}

// A new installation holds the receipt layout shipped with the program, and it prints a receipt:
// the header fields, the lines in the block, the total and the status.
TEST_P(ImpresionRecibo, ElFormatoQueSeEntregaConElProgramaImprimeUnRecibo)
{
    const QString archivo = CarpetaPrograma() + QStringLiteral("Recibo oficial.ROF");
    // A copy left in the folder would satisfy the exists check by itself; with it gone,
    // PreparaCarpetaPrograma has to supply the file.
    QFile::remove(archivo);
    ASSERT_TRUE(PreparaCarpetaPrograma());
    ASSERT_TRUE(QFile::exists(archivo));
    ContextoSesion ctx;
    ctx.AbreContable();
    DocumentoReciboOficial doc(ctx.contable, Recibo(2));
    ASSERT_EQ(ui::InterpretaFormatoImpresion(QStringLiteral("Recibo oficial"), ui::clases_formato::ReciboOficial(), doc,
                                             recibos::textos::kTituloImpresionRecibo, gImpresora),
              ui::ResultadoFormato::Impreso)
        << dialogos.Textos().join('|').toStdString();
    QFile::remove(archivo);
    // With PROVEXA_CAPTURAS set to a folder, the PDF is kept there to be looked at. QFile::copy
    // does not overwrite, so an earlier capture has to be deleted first to get a new one.
    if (const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS"); !carpeta.isEmpty())
        QFile::copy(pdf_, QDir(carpeta).filePath(QStringLiteral("recibo_oficial.pdf")));
    const auto& pags = gImpresora.UltimoDocumento().paginas;
    ASSERT_EQ(pags.size(), 1u);
    const QString texto = impresion::TextoDePagina(pags.front()).join(QLatin1Char('\n'));
    // The texts are searched anywhere on the page, so the shipped layout may be rearranged without
    // touching this test. 1.25 and 2.25 are the amounts of the two lines, and NO is the exercised
    // flag of a receipt not yet exercised.
    for (const char* t : {"RECIBO OFICIAL", "Folio:", "17", "05/03/2026", "**COMPROMETIDO**", "REF-9", "TESORERIA",
                          "PAGO DE LUZ", "JUAN PEREZ", "CFE", "5101 01 001", "01 02 03", "1.25", "2.25", "3,999.75",
                          "1,200.35", "NO", "1234"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

TEST_P(ImpresionRecibo, ElBloqueGuardaSuAlturaYLlevaTodasLasLineas)
{
    const auto bloque = [](int altura) {
        return QStringList{"@", "99,   , ,\"INICIO\"", "@", QStringLiteral("77,%1, ,\"\"").arg(altura),
                           "21,1  , ,\"X20\"", "26,30 , ,\"##,###,####,##0.00\"", "88,   , ,\"\"", "99,   , ,\"FIN\"", "@"};
    };
    // The distance from INICIO to FIN is the larger of `altura` and `lineas` + 1: a block of
    // height h takes h - 1 rows, and more if the lines need them. Height 10 with 3 lines gives 10,
    // height 5 with 12 lines gives 13, height 1 with 2 lines gives 3.
    struct Caso {
        int altura, lineas;
        int entreMarcas;  // printed lines from INICIO to FIN
    };
    // Three lines in a block of 10: three rows and six blank lines; twelve lines in a block of 5:
    // all twelve; without lines the block is blank all the same.
    const Caso casos[] = {{10, 3, 10}, {5, 12, 13}, {4, 0, 4}, {1, 2, 3}};
    for (const Caso& c : casos) {
        int paginas = 0;
        const QStringList l = Imprime(bloque(c.altura), Recibo(c.lineas), &paginas);
        const qsizetype inicio = l.indexOf(QStringLiteral("INICIO")), fin = l.indexOf(QStringLiteral("FIN"));
        EXPECT_EQ(fin - inicio, c.entreMarcas) << c.altura << " " << c.lineas << "\n" << Texto(l);
        EXPECT_EQ(paginas, 1);
        // The "@" after INICIO moves to the next row, so line i is expected i + 1 rows below the
        // mark.
        for (int i = 0; i < c.lineas; ++i)
            EXPECT_EQ(l.value(int(inicio) + 1 + i).simplified(), QStringLiteral("5101 01 001 %1.25").arg(i + 1))
                << c.altura << " " << c.lineas << "\n" << Texto(l);
        QFile::remove(pdf_);
    }
}

TEST_P(ImpresionRecibo, GuardasDeLasLineas)
{
    // An amount without the second account level: figures, no keys; keys without an amount: keys only.
    ReciboImpreso r = Recibo(2);
    r.lineas[0][1].clear();
    // A blank, not an empty text: a cell holding just spaces must count as no amount.
    r.lineas[1][9] = QStringLiteral(" ");
    const QStringList l = Imprime({"@", "77,3  , ,\"\"", "21,1  , ,\"X11\"", "22,14 , ,\"X9\"",
                                   "23,25 , ,\"##,##0.00\"", "26,36 , ,\"##,##0.00\"", "88,   , ,\"\"", "99,1  , ,\"FIN\""},
                                  r);
    // A column number is the count of blanks before the field. The 9-wide picture at 25 ends at 34
    // and its figure starts at 26; the one at 36 ends at 45, which leaves 7 blanks before 1.25.
    EXPECT_EQ(l.value(0), QString(26, QLatin1Char(' ')) + QStringLiteral("5,000.00       1.25")) << Texto(l);
    EXPECT_EQ(l.value(1), QStringLiteral(" 5101 01 001  01 02 03")) << Texto(l);
    // The block of height 3 takes two rows, both used, so FIN falls on the third.
    EXPECT_EQ(l.value(2), QStringLiteral(" FIN")) << Texto(l);
}

TEST_P(ImpresionRecibo, CamposDelEncabezado)
{
    struct Caso {
        const char* nombre;
        QStringList entradas;
        std::function<void(ReciboImpreso&)> ajusta;
        const char* linea;
    };
    // The "|" entry has no column, so it lands right where the date field ended and makes the
    // blanks after it visible: " 05  |" is the day followed by two.
    const auto fecha = [](const char* formato) {
        return QStringList{"@", QStringLiteral("16,1  ,%1,\"X11\"").arg(QString::fromLatin1(formato)), "99,   , ,\"|\""};
    };
    const auto sinAjuste = [](ReciboImpreso&) {};
    // Two kinds of nothing are told apart. Code 13 without a date still moves to its column, so
    // the bar stands at 10; codes 21 and 26 outside a block don't move at all, so B follows A
    // directly.
    const Caso casos[] = {
        {"fecha DD", fecha("1"), sinAjuste, " 05  |"},
        {"fecha MM", fecha("2"), sinAjuste, " 03  |"},
        {"fecha YY", fecha("3"), sinAjuste, " 26  |"},
        {"fecha mes", fecha("4"), sinAjuste, " Marzo|"},
        {"fecha YYYY", fecha("5"), sinAjuste, " 2026  |"},
        {"fecha larga", fecha("6"), sinAjuste, " 5 de Marzo |"},
        {"fecha DD/MM/YYYY", fecha("7"), sinAjuste, " 05/03/2026 |"},
        {"fecha DD/MMM/YYYY", fecha("8"), sinAjuste, " 05/Mar/2026|"},
        {"fecha sin formato", fecha(" "), sinAjuste, "     |"},
        {"estado de un recibo nuevo", {"@", "14,1  , ,\"X30\""}, sinAjuste, " **COMPROMETIDO**"},
        {"estado ejercido", {"@", "14,1  , ,\"X30\""}, [](auto& r) { r.estatus = QStringLiteral("A"); }, " **EJERCIDO**"},
        {"estado baja", {"@", "14,1  , ,\"X30\""}, [](auto& r) { r.estatus = QStringLiteral("B"); }, " **BAJA**"},
        {"07 y 08 en blanco", {"@", "07,1  , ,\"X5\"", "08,6  , ,\"X5\"", "99,   , ,\"|\""}, sinAjuste, "           |"},
        {"21 a 27 fuera del bloque", {"@", "99,5  , ,\"A\"", "21,40 , ,\"X20\"", "26,50 , ,\"##0.00\"", "99,   , ,\"B\""},
         sinAjuste, "     AB"},
        {"13 sin fecha de ejercicio", {"@", "99,1  , ,\"A\"", "13,10 , ,\"X11\"", "99,   , ,\"|\""}, sinAjuste,
         " A        |"},
        {"13 con fecha de ejercicio", {"@", "13,1  , ,\"X11\"", "99,   , ,\"|\""},
         [](auto& r) { r.fechaEjercido = QDate(2026, 3, 20); }, " 20/03/2026 |"},
        {"11 con su picture es texto de 22", {"@", "11,1  , ,\"##########\"", "99,   , ,\"|\""}, sinAjuste,
         " 1234                  |"},
        {"09 total y 10 ejercido", {"@", "09,1  , ,\"###,###,##0.00\"", "10,20 , ,\"X3\""},
         [](auto& r) { r.ejercido = true; }, "       1,200.35     SI"},
        {"09 total de catorce cifras enteras, exacto", {"@", "09,1  , ,\"##,###,###,###,##0.00\"", "99,   , ,\"|\""},
         [](auto& r) { r.total = TextoAMoneda(QStringLiteral("12,345,678,901,234.57")); }, " 12,345,678,901,234.57|"},
        {"01 folio y 02 referencia de texto", {"@", "01,1  , ,\"#####\"", "02,8  , ,\"#######\"", "99,   , ,\"|\""},
         sinAjuste, "    17  REF-9  |"},
    };
    for (const Caso& c : casos) {
        // A fresh receipt for each case, because `ajusta` changes it and the change must not reach
        // the next one.
        ReciboImpreso r = Recibo(1);
        c.ajusta(r);
        const QStringList l = Imprime(c.entradas, r);
        EXPECT_EQ(l.value(0), QString::fromLatin1(c.linea)) << c.nombre << "\n" << Texto(l);
        QFile::remove(pdf_);
    }
}

TEST_P(ImpresionRecibo, UnaConstanteConCaracteresDeControlNoImprimeSuTexto)
{
    // The constant is dropped whole, not just its control character, and the entry after it still
    // prints. simplified() removes blanks but not \x0f, so a stray control character would fail
    // the comparison.
    const QStringList l = Imprime({"@", "99,1  , ,\"A\x0f\"", "99,5  , ,\"B\""}, Recibo(1));
    EXPECT_EQ(l.join('\n').simplified(), QStringLiteral("B")) << Texto(l);
}

TEST_P(ImpresionRecibo, ElBotonDeLaVentanaEligeFormatoEImprime)
{
    // AbreForma finds the window by its name, so the forms and the procedures they call are
    // registered before it is opened.
    RegistraProcedimientosTesoreria();
    RegistraFormasTesoreria();
    gNombreComputadora = QStringLiteral("ESTACION1");
    gUsuarioID = 7;
    QFile f(CarpetaPrograma() + QStringLiteral("Prueba.ROF"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MATRIZ\r\n@\r\n01,1  , ,\"#####\"\r\n14,10 , ,\"X20\"\r\n/*\r\n");
    f.close();
    auto* v = qobject_cast<recibos::VDfrmReciboSolPagoAlt*>(AbreForma(
        QStringLiteral("VDfrmReciboSolPagoAlt"), QStringLiteral("mnuCapturaSolicPago"), {}, Presentacion::Propia));
    ASSERT_TRUE(v);
    v->show();
    // A new receipt never stored prints as committed.
    v->btnIMPRIMIR->setEnabled(true);
    bool chooser = false;
    // The chooser is modal and Click does not return until it closes. The timer has to be queued
    // first: it fires inside the chooser's own event loop, fills in the layout name and accepts.
    QTimer::singleShot(0, [&] {
        auto* c = qobject_cast<ui::FrmFormatoImpresion*>(QApplication::activeModalWidget());
        // An ASSERT inside the lambda leaves the lambda alone; `chooser` then stays false and the
        // check after the click reports it.
        ASSERT_TRUE(c);
        chooser = c->ExtensionConPunto == QStringLiteral(".ROF") &&
                  c->Titulo() == QStringLiteral("Impresión de Recibos Oficiales");
        c->cmbFormato->setEditText(QStringLiteral("Prueba"));
        c->btnACEPTAR->click();
    });
    emit v->btnIMPRIMIR->Click();
    EXPECT_TRUE(chooser);
    ASSERT_FALSE(gImpresora.UltimoDocumento().paginas.empty()) << dialogos.Textos().join('|').toStdString();
    const QString pagina =
        impresion::TextoDePagina(gImpresora.UltimoDocumento().paginas.front()).join(QLatin1Char('\n')).simplified();
    // The folio is taken from the window, as a new receipt gets its own number; simplified()
    // reduces the gap up to column 10 to one blank.
    EXPECT_EQ(pagina, v->txtFolio->text().trimmed() + QStringLiteral(" **COMPROMETIDO**"));
    v->close();
}

PROVEXA_INSTANCIA_MOTORES(ImpresionRecibo);

}  // namespace
}  // namespace provexa::pruebas
