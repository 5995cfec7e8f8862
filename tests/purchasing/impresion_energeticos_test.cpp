// The energy-order printout through an ".OEN" layout: pages, header and footer on each, what
// prints inside and outside the detail block, the widths of text fields, dates, one client's
// long descriptions and a private vehicle.

// The accounting fixture is compiled once per test program, by reportes_compras_test.cpp.
#include <gtest/gtest.h>

#include "requests/contexto_abierto.h"
#include "../budget/base_contable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/parametros.h"
#include "platform/printing/documento.h"
#include "platform/printing/impresora.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/programa/carpeta.h"
#include "purchasing/base_energeticos.h"
#include "purchasing/impresion_energeticos.h"
#include "requests/impuestos_solicitud.h"
#include "support/texto_pagina.h"

using namespace provexa;
using namespace provexa::pruebas;
namespace oe = provexa::compras;

namespace {

// 57 characters, more than the 42 that an "X40" entry prints inside the block, so the cut shows.
const QString kDescripcionLargaOE = QStringLiteral("Gasolina magna para la camioneta de la direccion de obras");

// Adds to the database fixture a printer that writes to a temporary PDF and a layout file in the
// program folder. The tests pass the layout as bytes to Imprime and check the pages it returns;
// the PDF is read back where the file itself matters.
class ImpresionEnergeticos : public PruebaEnergeticos {
protected:
    void SetUp() override
    {
        PruebaEnergeticos::SetUp();
        // A failed ASSERT or a skip in the base leaves just the base's SetUp, so it has to be
        // asked for here. Going on would run the UPDATE below without a prepared database.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(CarpetaPrograma()));
        pdf = dir.filePath(QStringLiteral("oen.pdf"));
        imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
        Parametros().EMP_Logotipo.clear();
        // Gives the supplier the phone that entry 61 is expected to print in
        // CamposDelEncabezadoYFechas.
        Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_Telefono = '555-0101' WHERE PRO_Clave = 1"));
    }
    void TearDown() override
    {
        // The layout lies in the program folder and not in `dir`, so it isn't deleted with the
        // temporary folder. Removing a file that was never written just returns false.
        QFile::remove(CarpetaPrograma() + QStringLiteral("Prueba OE.OEN"));
        PruebaEnergeticos::TearDown();
    }

    // Saves the order and prints it through `layout`; the pages as the recording printer kept them.
    std::vector<QStringList> Imprime(oe::OrdenEnergeticos& o, const QByteArray& layout)
    {
        // The name must match the gFormatoImpresion set in the callback below plus ".OEN"; change
        // one and the other has to follow.
        QFile f(CarpetaPrograma() + QStringLiteral("Prueba OE.OEN"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(layout);
        // Closing writes out the buffered bytes before the printing opens the same file.
        f.close();
        // An order must be saved before it can be printed. One that is already saved skips this
        // step, so CamposDelRenglon can print the same order through many layouts.
        if (o.estado != oe::EstadoOE::Guardada) {
            EXPECT_TRUE(oe::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config).guardada) << dialogos.Textos().join(" | ").toStdString();
        }
        // The callback takes the place of the user's choice of printer and format: it fills the
        // two globals and returns true to go on.
        const bool ok = oe::ImprimeOrdenEnergeticos(con, pruebas::ContextoAbierto().contable, o, config,
                                                    [] {
                                                        gNombreImpresora = QStringLiteral("PDF");
                                                        gFormatoImpresion = QStringLiteral("Prueba OE");
                                                        return true;
                                                    },
                                                    imp);
        EXPECT_TRUE(ok) << dialogos.Textos().join(" | ").toStdString();
        // Stays empty when the printing fails, so a caller must ASSERT the number of pages before
        // it indexes them.
        std::vector<QStringList> r;
        if (ok)
            for (const auto& p : imp.UltimoDocumento().paginas) r.push_back(impresion::TextoDePagina(p));
        return r;
    }
    // Reads the pages from the PDF file, as a check on the pages that Imprime takes from the
    // printer's record.
    QStringList PaginasPdf() const
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        // pdftotext ends a page with a form feed, the last one too, so the split leaves an empty
        // piece at the end. Without the removal three pages would count as four.
        QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
        return paginas;
    }
    // A line past the end of the page reads as empty, so "printed blank" and "the page ended
    // before" give the same result.
    static QString Linea(const QStringList& pagina, int i) { return i < pagina.size() ? pagina[i] : QString(); }

    QTemporaryDir dir;
    QString pdf;
    impresion::Impresora imp;
};

TEST_P(ImpresionEnergeticos, OnceRenglonesACincoPorHojaSonTresHojasConEncabezadoYPie)
{
    std::vector<std::tuple<QString, double, double>> lineas;
    for (int i = 1; i <= 11; ++i) lineas.emplace_back(QStringLiteral("PAP 016"), 1, i);  // prices apart: no merging
    oe::OrdenEnergeticos o = Orden(30, lineas);
    for (auto& l : o.lineas.Todas()) l.descripcion = kDescripcionLargaOE;
    o.encabezado.observaciones = QStringLiteral("OBSERVADO");
    // The first three "@" rows are the header: folio, observations and line codes placed outside
    // the block. "77" opens the block with 5 lines a page and "88" closes it; the total after it
    // is the footer. Eleven lines make pages of 5, 5 and 1.
    const std::vector<QStringList> hojas = Imprime(o,
                                                   "LASER\r\n"
                                                   "01,  1, ,\"####\"\r\n@\r\n"
                                                   "33,  1, ,\"X1\"\r\n@\r\n"
                                                   "02, 30, ,\"X8\"\r\n13, 40, ,\"X40\"\r\n05, 50, ,\"####\"\r\n@\r\n"
                                                   "77,  5, ,\"\"\r\n"
                                                   "02,  1, ,\"X1\"\r\n13, 10, ,\"X40\"\r\n@\r\n"
                                                   "88,   , ,\"\"\r\n"
                                                   "67,  1, ,\"###,###,###.##\"\r\n@\r\n"
                                                   "/*\r\n");
    ASSERT_EQ(hojas.size(), 3u);
    const QString total = solicitudes::TextoEtiquetaTotal(o.totales.total);
    for (size_t h = 0; h < hojas.size(); ++h) {
        const QStringList& p = hojas[h];
        SCOPED_TRACE(h);
        EXPECT_EQ(Linea(p, 0).trimmed(), QStringLiteral("30"));
        EXPECT_EQ(Linea(p, 1).trimmed(), QStringLiteral("OB"));  // header "X1": two characters
        EXPECT_TRUE(Linea(p, 2).trimmed().isEmpty());         // line codes outside the block: nothing
        EXPECT_TRUE(Linea(p, 3).trimmed().isEmpty());         // the "@" inside the block, once
        // 11 = 5 + 5 + 1: the third page has one line and four blank rows.
        const int enHoja = h < 2 ? 5 : 1;
        for (int k = 0; k < 5; ++k) {
            // The rows of a page: 0 to 3 are the header rows and the block's own "@", 4 to 8 the
            // detail, 9 the footer.
            const QString d = Linea(p, 4 + k);
            if (k < enHoja) {
                // A text entry inside the block prints two characters more than its picture, so
                // "X1" gives "PAP". The fourth character is the blank before column 10.
                EXPECT_EQ(d.mid(1, 4), QStringLiteral("PAP ")) << d.toStdString();  // detail "X1": three
                EXPECT_EQ(d.mid(10), kDescripcionLargaOE.left(42));                // detail "X40": 42
            } else {
                EXPECT_TRUE(d.trimmed().isEmpty()) << d.toStdString();
            }
        }
        // Row 9 on the short third page too: the blank fill keeps the footer in place.
        EXPECT_EQ(Linea(p, 9).trimmed(), total);
    }
    const QStringList pdfs = PaginasPdf();
    ASSERT_EQ(pdfs.size(), 3);
    for (const QString& t : pdfs) EXPECT_TRUE(t.contains(total)) << t.toStdString();
}

TEST_P(ImpresionEnergeticos, CamposDelEncabezadoYFechas)
{
    // The vehicle and driver are given as typed texts on an order marked as private, and entries
    // 26 and 25 must print them.
    oe::OrdenEnergeticos o = Orden(31);
    o.encabezado.tipo = 3;
    o.encabezado.fondos = 4;
    o.encabezado.particular = true;
    o.encabezado.vehiculoDesc = QStringLiteral("Sedan particular");
    o.encabezado.conductorNom = QStringLiteral("Juan Perez");
    struct Caso {
        const char* entrada;
        const char* texto;
    };
    // The order of the date entries matters. An entry without a format repeats the last date text
    // printed, so the first row must come before any other date. Format 7 must come right before
    // the two repeats: "02/03/2026" cut to four is "02/0", while after format 8 it would be
    // "02/M".
    const Caso casos[] = {
        {"16,  1, ,\"X11\"", ""},  // no format and no date printed yet: nothing
        {"16,  1,1,\"X11\"", "02"},
        {"16,  1,2,\"X11\"", "03"},
        {"16,  1,3,\"X11\"", "26"},
        {"16,  1,4,\"X11\"", "Marzo"},
        {"16,  1,5,\"X11\"", "2026"},
        {"16,  1,6,\"X30\"", "2 de Marzo de 2026"},
        {"16,  1,8,\"X11\"", "02/Mar/2026"},
        {"16,  1,7,\"X11\"", "02/03/2026"},
        {"16,  1, ,\"X11\"", "02/0"},  // the last date text, four wide
        {"16,  1,9,\"X11\"", "02/0"},  // a format this layout does not know: the same
        {"19,  1, ,\"X50\"", "Obras Públicas"},
        {"21,  1, ,\"X50\"", "Bacheo"},
        {"25,  1, ,\"X30\"", "Juan Perez"},
        {"26,  1, ,\"X30\"", "Sedan particular"},
        {"39,  1, ,\"X1\"", "X"},
        {"40,  1, ,\"X1\"", ""},
        {"42,  1, ,\"X1\"", "X"},
        {"45,  1, ,\"###\"", "1"},
        {"49,  1, ,\"X50\"", "Papelera del Norte"},
        {"61,  1, ,\"X20\"", "555-0101"},
        {"62,  1, ,\"X50\"", ""},
        {"31,  1, ,\"X30\"", "01 02 03"},
    };
    QByteArray layout = "MATRIZ\r\n";
    // The "@" after each entry ends its row, so case i is printed on row i of the page.
    for (const Caso& c : casos) layout += QByteArray(c.entrada) + "\r\n@\r\n";
    layout += "/*\r\n";
    const std::vector<QStringList> hojas = Imprime(o, layout);
    ASSERT_EQ(hojas.size(), 1u);
    // The expected texts are UTF-8 because some carry accents; reading them as Latin-1 would break
    // "Obras Públicas".
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(Linea(hojas[0], int(i)).trimmed(), QString::fromUtf8(casos[i].texto)) << casos[i].entrada;
}

TEST_P(ImpresionEnergeticos, CamposDelRenglon)
{
    oe::OrdenEnergeticos o = Orden(32);
    // Fila counts from 1: this is the first line of the order, the one the block prints first.
    o.lineas.Fila(1).unidad = QStringLiteral("LITRO");
    struct Caso {
        const char* entrada;
        const char* texto;
    };
    // Quantity, price and amount belong together: 2 x 10.00 = 20.00. An expected empty text means
    // that the entry is accepted and prints nothing.
    const Caso casos[] = {
        {"02,  1, ,\"X10\"", "PAP 016"},
        {"03,  1, ,\"X10\"", "LITRO"},
        {"04,  1, ,\"X30\"", "5101 01 001"},
        {"05,  1, ,\"######\"", "2"},
        {"06,  1, ,\"###,###.##\"", "10.00"},
        {"07,  1, ,\"###,###.##\"", "20.00"},
        {"09,  1, ,\"X30\"", "01 02 03"},
        {"10,  1, ,\"X10\"", "01"},
        {"11,  1, ,\"######\"", "001"},  // a "#" mask reads as a text of 22
        {"12,  1, ,\"######\"", ""},     // the account has no fourth level
        {"14,  1, ,\"X30\"", "5101 01 001"},
        {"15,  1, ,\"#####\"", "1"},
        {"32,  1, ,\"###\"", ""},
    };
    // Each entry goes in a block of one line, with no header, so its text is on row 0. A page for
    // each case keeps a wrong entry from moving the rows of the others.
    for (const Caso& c : casos) {
        const std::vector<QStringList> hojas =
            Imprime(o, "MATRIZ\r\n77,  1, ,\"\"\r\n" + QByteArray(c.entrada) + "\r\n88,   , ,\"\"\r\n99,  1, ,\"FIN\"\r\n/*\r\n");
        ASSERT_EQ(hojas.size(), 1u) << c.entrada;
        EXPECT_EQ(Linea(hojas[0], 0).trimmed(), QString::fromUtf8(c.texto)) << c.entrada;
    }
}

TEST_P(ImpresionEnergeticos, UnClienteContinuaLasDescripcionesLargas)
{
    // 95 letters split into pieces of 40, 40 and 15 for the client. Any other company gets a
    // single piece of 42, the picture's 40 plus the two of the block.
    const QString larga = QString(95, QLatin1Char('a'));
    const QByteArray layout = "MATRIZ\r\n"
                              "77,  5, ,\"\"\r\n13,  1, ,\"X40\"\r\n88,   , ,\"\"\r\n"
                              "67,  1, ,\"###,###,###.##\"\r\n@\r\n"
                              "/*\r\n";
    for (const bool cliente : {false, true}) {
        SCOPED_TRACE(cliente);
        // The company's name decides the rule, so it is set before printing. The two runs use
        // different folios, 40 and 41, because both orders are saved in the same database.
        config.nombreEmpresa = cliente ? QStringLiteral("Municipio de Nelvaro DE Torvale") : QStringLiteral("Municipio");
        oe::OrdenEnergeticos o = Orden(cliente ? 41 : 40);
        o.lineas.Fila(1).descripcion = larga;
        const std::vector<QStringList> hojas = Imprime(o, layout);
        ASSERT_EQ(hojas.size(), 1u);
        const QStringList& p = hojas[0];
        EXPECT_EQ(Linea(p, 0).trimmed(), larga.left(cliente ? 40 : 42));
        EXPECT_EQ(Linea(p, 1).trimmed(), cliente ? larga.left(40) : QString());
        EXPECT_EQ(Linea(p, 2).trimmed(), cliente ? larga.left(15) : QString());
        // For the client, 3 rows of text and 2 blank ones make the block's 5; for others it is 1
        // and 4. Either way rows 3 and 4 are blank and the footer is on row 5.
        for (int k = 3; k < 5; ++k) EXPECT_TRUE(Linea(p, k).trimmed().isEmpty());
        // The fill is shorter by the continuation lines: the footer stays in its place.
        EXPECT_EQ(Linea(p, 5).trimmed(), solicitudes::TextoEtiquetaTotal(o.totales.total));
    }
}

TEST_P(ImpresionEnergeticos, SoloSeImprimeUnaOrdenGuardada)
{
    oe::OrdenEnergeticos o = Orden(50);
    bool pregunto = false;
    // The callback notes that it was called and returns true, since an assignment yields the value
    // assigned. Had the order been let through, the flag would show it.
    EXPECT_FALSE(oe::ImprimeOrdenEnergeticos(con, pruebas::ContextoAbierto().contable, o, config, [&] { return pregunto = true; }, imp));
    EXPECT_FALSE(pregunto);
    o.estado = oe::EstadoOE::Cancelada;
    EXPECT_FALSE(oe::ImprimeOrdenEnergeticos(con, pruebas::ContextoAbierto().contable, o, config, [&] { return pregunto = true; }, imp));
    EXPECT_FALSE(pregunto);
    // The refusal is silent: neither an unsaved nor a cancelled order shows a message.
    EXPECT_TRUE(dialogos.Textos().isEmpty());
}

TEST_P(ImpresionEnergeticos, ElFormatoDeFabricaImprimeLaOrden)
{
    // The layout comes from the program's Qt resources. Imprime writes its bytes to the test's own
    // ".OEN" file, so it is read by the same path as the small layouts above.
    QFile fabrica(QStringLiteral(":/db/Orden energeticos.OEN"));
    ASSERT_TRUE(fabrica.open(QIODevice::ReadOnly));
    oe::OrdenEnergeticos o = Orden(60);
    o.encabezado.tipo = 1;
    o.encabezado.observaciones = QStringLiteral("Carga semanal");
    const std::vector<QStringList> hojas = Imprime(o, fabrica.readAll());
    ASSERT_EQ(hojas.size(), 1u);
    const QString hoja = hojas[0].join(QLatin1Char('\n'));
    // The recorded page keeps its column blanks, so the run of blanks after "Folio:" is part of
    // what is checked, unlike a text passed through simplified().
    for (const QString& t : {QStringLiteral("Folio:         60"), QStringLiteral("02/03/2026"), QStringLiteral("Papelera del Norte"),
                             QStringLiteral("Gasolina [X ]"), QStringLiteral("PAP 016"), QStringLiteral("Carga semanal"),
                             solicitudes::TextoEtiquetaTotal(o.totales.total)})
        EXPECT_TRUE(hoja.contains(t)) << t.toStdString() << "\n" << hoja.toStdString();
}

// The bodies of TEST_P don't run by themselves: without this instantiation no test of the fixture
// would be executed.
PROVEXA_INSTANCIA_MOTORES(ImpresionEnergeticos);

}  // namespace
