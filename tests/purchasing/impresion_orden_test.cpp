// The purchase-order printout through an ".ORD" layout: pages of lines with "Continua..." until
// the last, text widths outside and inside the block, the date formats, the currency codes, the
// long-description rule, and the layout shipped with the program.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/textos_fecha.h"
#include "platform/printing/documento.h"
#include "platform/printing/impresora.h"
#include "platform/programa/carpeta.h"
#include "purchasing/impresion_orden.h"
#include "support/texto_pagina.h"
#include "ui/archivo_formato.h"

using namespace provexa;
namespace ordi = provexa::compras::orden;

namespace {

// Line i has code P-00i and quantity i, so a printed row tells which line it came from. Price and
// amount are left at their defaults.
ordi::OrdenImpresa OrdenDePrueba(int lineas)
{
    ordi::OrdenImpresa o;
    o.llave = {57, 1, 2};
    o.folioOrden = 31;
    // A day and a month of one digit, to show the zero padding in "05" and "03".
    o.fechaElab = QDate(2026, 3, 5);
    o.fechaSolicitud = QDate(2026, 9, 1);
    o.proveedor.nombre = QStringLiteral("ABCDEFG");
    o.subtotal = Moneda::DeDoble(1000);
    o.impuesto = Moneda::DeDoble(160);
    // The total isn't the sum of the two above (1,160.00): the extra 50 cents make the "50/100" of
    // the amount in words visible. It is printed as given, with no check against subtotal and tax.
    o.total = TextoAMoneda(QStringLiteral("1160.50"));
    o.nombreMoneda = QStringLiteral("PESOS");
    for (int i = 1; i <= lineas; ++i) {
        ordi::RenglonOrden r;
        r.codigo = QStringLiteral("P-%1").arg(i, 3, 10, QLatin1Char('0'));
        r.descripcion = QStringLiteral("Producto %1").arg(i);
        r.cantidad = Moneda::DeDoble(i);
        r.marca = QStringLiteral("Marca");
        o.renglones.push_back(r);
    }
    return o;
}

// The pages printed, each as its text lines (trailing blanks cut).
std::vector<QStringList> ImprimeOrden(const QByteArray& layout, ordi::OrdenImpresa o)
{
    const ui::FormatoLeido f = ui::LeeFormatoDeTexto("LASER\r\n" + layout + "/*\r\n", ui::clases_formato::OrdenCompra());
    EXPECT_TRUE(f.motivo.isEmpty()) << f.motivo.toStdString();
    impresion::Impresora imp;
    QTemporaryDir dir;
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("oc.pdf"))));
    // The order was received by value and can be moved here; the caller's own copy stays usable
    // for another printing.
    ordi::DocumentoOrden doc(std::move(o));
    EXPECT_EQ(ui::ImprimeConFormato(f, QStringLiteral("Prueba"), doc, QStringLiteral("OC"), imp), ui::ResultadoFormato::Impreso);
    std::vector<QStringList> paginas;
    // The text comes from the printer's record of the document. The PDF is just a destination and
    // goes away with `dir`.
    for (const auto& p : imp.UltimoDocumento().paginas) {
        QStringList l = impresion::TextoDePagina(p);
        // Leading blanks are kept, because they show the column in which an entry starts.
        for (QString& x : l) {
            while (x.endsWith(QLatin1Char(' '))) x.chop(1);
        }
        paginas.push_back(l);
    }
    return paginas;
}

TEST(ImpresionOrden, LasHojasSiguenConContinuaHastaLaUltima)
{
    ordi::OrdenImpresa o = OrdenDePrueba(12);
    o.renglones.insert(o.renglones.begin() + 3, o.renglones[0]);
    o.renglones[3].cantidad = Moneda();  // not printed, not counted
    const auto paginas = ImprimeOrden("11,  1, ,\"###,###.##\"\r\n@\r\n"
                                      "77,  5, ,\"\"\r\n17,  1, ,\"X6\"\r\n99, 10, ,\"|\"\r\n19, 12, ,\"####\"\r\n88,   , ,\"\"\r\n"
                                      "11,  1, ,\"###,###.##\"\r\n12, 15, ,\"###,###.##\"\r\n13, 30, ,\"###,###.##\"\r\n@\r\n"
                                      "36,  1, ,\"X70\"\r\n@\r\n",
                                      o);
    ASSERT_EQ(paginas.size(), 3u);
    const QString continua = QStringLiteral("Continua...");
    // Builds an expected row: the code at column 1, the bar at column 10 and the quantity ending
    // at column 15. The "####" entry starts at 12 and is four wide, so with the blank at 11 the
    // number takes five places after the bar.
    const auto linea = [](int n) {
        return QStringLiteral(" P-%1").arg(n, 3, 10, QLatin1Char('0')).leftJustified(10) + QStringLiteral("|") +
               QString::number(n).rightJustified(5);
    };
    // What each page should show. The sums and the amount in words appear on the last page; before
    // it "Continua..." takes the place of both. The three empty rows on page 3 keep the footer on
    // row 6.
    const struct {
        QStringList detalle;
        QString pie, letra;
    } esperado[] = {
        {{linea(1), linea(2), linea(3), linea(4), linea(5)}, continua, continua},
        {{linea(6), linea(7), linea(8), linea(9), linea(10)}, continua, continua},
        {{linea(11), linea(12), QString(), QString(), QString()},
         QStringLiteral("   1,000.00        160.00       1,160.50"),
         QStringLiteral("(UN MIL CIENTO SESENTA PESOS 50/100 M.N.)")},
    };
    for (size_t p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList& l = paginas[p];
        ASSERT_GE(l.size(), 8);
        EXPECT_EQ(l[0].trimmed(), continua);  // the header is printed before the page's lines
        for (int i = 0; i < 5; ++i) EXPECT_EQ(l[1 + i], esperado[p].detalle[i]);
        // The last page is compared with its blanks, to check that the three amounts end at the
        // right edge of their masks. The "Continua..." rows are compared without them.
        EXPECT_EQ(p < 2 ? l[6].trimmed() : l[6], esperado[p].pie);
        EXPECT_EQ(l[7].trimmed(), esperado[p].letra);
    }
}

TEST(ImpresionOrden, AnchosDeTextoFueraYDentroDelDetalle)
{
    ordi::OrdenImpresa o = OrdenDePrueba(1);
    // Six letters, so that a cut at four can be told from the whole text.
    o.renglones[0].marca = QStringLiteral("MARCAS");
    // The same "X2" picture is used twice: outside the block it prints two characters, inside it
    // four. The bars at columns 3 and 5 come right after the text, so one character more or less
    // would show.
    const auto paginas = ImprimeOrden("05,  1, ,\"X2\"\r\n99,  3, ,\"|\"\r\n@\r\n"
                                      "77,  1, ,\"\"\r\n21,  1, ,\"X2\"\r\n99,  5, ,\"|\"\r\n88,   , ,\"\"\r\n",
                                      o);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0][0], QStringLiteral(" AB|"));
    EXPECT_EQ(paginas[0][1], QStringLiteral(" MARC|"));
}

TEST(ImpresionOrden, FormatosDeFecha)
{
    QByteArray layout;
    // One row for each format from 0 to 9, in order, so the row number is the format. The bar at
    // column 20 marks the end of the field.
    for (int f = 0; f <= 9; ++f) layout += "04,  1," + QByteArray::number(f) + ",\"X11\"\r\n99, 20, ,\"|\"\r\n@\r\n";
    // The September date is needed to tell formats 4 and 9 apart: it prints "Sep" with one and
    // "Septiembre" with the other, while March reads "Marzo" with both.
    layout += "07,  1,4,\"X11\"\r\n99, 20, ,\"|\"\r\n@\r\n";
    layout += "07,  1,9,\"X11\"\r\n99, 20, ,\"|\"\r\n@\r\n";
    layout += "77,  1, ,\"\"\r\n88,   , ,\"\"\r\n";
    const auto paginas = ImprimeOrden(layout, OrdenDePrueba(1));
    ASSERT_EQ(paginas.size(), 1u);
    // Entries 0 to 9 answer to the formats of code 04, and the last two to code 07. Format 0
    // prints nothing.
    const QStringList esperado = {QString(),
                                  QStringLiteral("05"),
                                  QStringLiteral("03"),
                                  QStringLiteral("26"),
                                  QStringLiteral("Marzo"),
                                  QStringLiteral("2026"),
                                  // the entry's own picture, 11 wide
                                  TextoRangoFechas(QDate(2026, 3, 5), QDate(2026, 3, 5)).left(11).trimmed(),
                                  QStringLiteral("05/03/2026"),
                                  QStringLiteral("05/Mar/2026"),
                                  QStringLiteral("Marzo"),
                                  QStringLiteral("Sep"),
                                  QStringLiteral("Septiembre")};
    // The page may be longer than the list, since the one-line block comes after the date rows.
    ASSERT_GE(paginas[0].size(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i) {
        const QString l = paginas[0][i];
        EXPECT_EQ(l.left(l.indexOf(QLatin1Char('|'))).trimmed(), esperado[i]) << i;
    }
}

TEST(ImpresionOrden, MonedaYLeyendaDeDolares)
{
    // The page has the currency name on row 0, the dollar legend on row 1, the block's single line
    // on row 2 and the amount in words on row 3.
    const QByteArray layout = "89,  1, ,\"X20\"\r\n@\r\n90,  1, ,\"X22\"\r\n@\r\n"
                              "77,  1, ,\"\"\r\n88,   , ,\"\"\r\n36,  1, ,\"X80\"\r\n@\r\n";
    ordi::OrdenImpresa o = OrdenDePrueba(1);
    const auto pesos = ImprimeOrden(layout, o);
    // The same order is printed again with just the currency key and name changed, so any
    // difference between the pages comes from them.
    o.claveMoneda = 2;
    o.nombreMoneda = QStringLiteral("DOLARES/USD");
    const auto dolares = ImprimeOrden(layout, o);
    ASSERT_EQ(pesos.size(), 1u);
    ASSERT_EQ(dolares.size(), 1u);
    EXPECT_EQ(pesos[0][0].trimmed(), QStringLiteral("PESOS"));
    EXPECT_EQ(pesos[0][1].trimmed(), QString());
    EXPECT_EQ(pesos[0][3].trimmed(), QStringLiteral("(UN MIL CIENTO SESENTA PESOS 50/100 M.N.)"));
    EXPECT_EQ(dolares[0][0].trimmed(), QStringLiteral("DOLARES/USD"));
    EXPECT_EQ(dolares[0][1].trimmed(), QStringLiteral("EL MONTO ES EN DOLARES"));
    // The name "DOLARES/USD" is split at the slash: the first part goes in the words and the
    // second after the cents, where pesos have "M.N.".
    EXPECT_EQ(dolares[0][3].trimmed(), QStringLiteral("(UN MIL CIENTO SESENTA DOLARES 50/100 USD)"));
}

TEST(ImpresionOrden, LaDescripcionLargaDelClienteAcortaElRelleno)
{
    ordi::OrdenImpresa o = OrdenDePrueba(2);
    // 27 characters, which the client's rule splits into 10, 10 and 7. The last piece starts with
    // the blank before "DE", so it looks one column further in.
    o.renglones[0].descripcion = QStringLiteral("TORNILLO GALVANIZADO DE 3/8");
    const QByteArray layout = "77,  5, ,\"\"\r\n18,  2, ,\"X10\"\r\n88,   , ,\"\"\r\n99,  1, ,\"FIN\"\r\n@\r\n";
    const auto otra = ImprimeOrden(layout, o);
    // The order is the same in both printings; just the company's name turns on the continuation
    // lines.
    o.nombreEmpresa = QStringLiteral("MUNICIPIO Nelvaro DE Torvale");
    const auto cliente = ImprimeOrden(layout, o);
    ASSERT_EQ(otra.size(), 1u);
    ASSERT_EQ(cliente.size(), 1u);
    // Other companies: one piece, as wide as the field (10 + 2 in the block); 3 blank lines.
    EXPECT_EQ(otra[0][0], QStringLiteral("  TORNILLO GAL"));
    // Two lines and three blank rows fill the block's five, so "FIN" is on row 5. For the client,
    // three pieces, the second line and one blank row make the same five.
    EXPECT_EQ(otra[0][5], QStringLiteral(" FIN"));
    // The client: pieces of 10 below the field, and the blank fill shortened by them.
    const QStringList esperado = {QStringLiteral("  TORNILLO G"), QStringLiteral("  ALVANIZADO"), QStringLiteral("   DE 3/8"),
                                  QStringLiteral("  Producto 2"), QString(), QStringLiteral(" FIN")};
    ASSERT_GE(cliente[0].size(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i) EXPECT_EQ(cliente[0][i], esperado[i]) << i;
}

TEST(ImpresionOrden, ElFormatoDeFabricaImprimeLaOrden)
{
    // Must come first: the shipped layout is read from the program folder, so a failure to prepare
    // it stops the test here.
    ASSERT_TRUE(PreparaCarpetaPrograma());
    ui::FormatoLeido f;
    // ASSERT, because printing with a layout that was not read would give failures that say
    // nothing about the order.
    ASSERT_EQ(ui::LeeFormatoImpresion(CarpetaPrograma() + QStringLiteral("Orden de compra.ORD"),
                                      ui::clases_formato::OrdenCompra(), f),
              ui::LecturaFormato::Leido);
    impresion::Impresora imp;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("oc.pdf"));
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    ordi::OrdenImpresa o = OrdenDePrueba(3);
    // A unit price in the millions keeps every figure.
    o.renglones[2].precio = Moneda::DeDoble(1250000);
    // Set by hand to agree with the line's quantity: 3 x 1,250,000 = 3,750,000.
    o.renglones[2].importe = Moneda::DeDoble(3750000);
    // A negative quantity is treated like a zero one: the line is left out, which is why "P-002"
    // must not appear below.
    o.renglones[1].cantidad = Moneda::DeDoble(-2);  // not stored, so not printed
    o.datos.autoriza = QStringLiteral("LIC. ANA SOTO");
    o.proveedor.domicilio = QStringLiteral("REFORMA 300");
    ordi::DocumentoOrden doc(std::move(o));
    ASSERT_EQ(ui::ImprimeConFormato(f, QStringLiteral("Orden de compra"), doc, QStringLiteral("OC"), imp),
              ui::ResultadoFormato::Impreso);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    // Line breaks become blanks too, so the whole document is one line. An expected phrase can
    // therefore join a value with the label printed in the next row or column.
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    SCOPED_TRACE(texto.toStdString());
    EXPECT_TRUE(texto.contains(QStringLiteral("ORDEN DE COMPRA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Folio: 31")));
    EXPECT_TRUE(texto.contains(QStringLiteral("P-003 Producto 3")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1,250,000.00 3,750,000.00")));
    EXPECT_FALSE(texto.contains(QLatin1Char('%')));
    EXPECT_FALSE(texto.contains(QStringLiteral("P-002")));
    EXPECT_TRUE(texto.contains(QStringLiteral("1,160.50")));
    EXPECT_TRUE(texto.contains(QStringLiteral("(UN MIL CIENTO SESENTA PESOS 50/100 M.N.)")));
    // The one who authorised the order signs beside those who drew it up.
    EXPECT_TRUE(texto.contains(QStringLiteral("LIC. ANA SOTO Autorizó")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Domicilio: REFORMA 300 Ciudad:")));
}

TEST(ImpresionOrden, LaOrdenDirectaImprimeLosDatosDeLaSolicitud)
{
    // Each entry on a line of its own, closed by "|".
    QByteArray layout;
    // Each entry gets its own row with a bar at column 40, so an empty field still leaves a row
    // that can be recognised.
    for (const char* e : {"01,  1, ,\"X6\"", "02,  1, ,\"X2\"", "03,  1, ,\"X2\"", "41,  1,9,\"X11\"",
                          "45,  1, ,\"X30\"", "86,  1, ,\"X1\"", "87,  1, ,\"X1\""})
        layout += QByteArray(e) + "\r\n99, 40, ,\"|\"\r\n@\r\n";
    // The line's `partida` is printed inside the block, so it comes after the header fields in the
    // list compared below.
    layout += "77,  1, ,\"\"\r\n25,  1, ,\"X6\"\r\n99, 40, ,\"|\"\r\n88,   , ,\"\"\r\n";
    struct Caso {
        int tipo1;
        const char* ordinaria;
        const char* urgente;
    };
    // Type 4 marks entry 86, type 5 marks entry 87, and type 3 leaves both empty.
    const Caso casos[] = {{3, "", ""}, {4, "X", ""}, {5, "", "X"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo1);
        ordi::OrdenImpresa o = OrdenDePrueba(1);
        o.directa = true;
        // The key's 20 must not be printed: a direct order shows consecutivoCompras, here 61, in
        // the first field, and the two zeros of the key after it.
        o.llave = {20, 0, 0};
        o.consecutivoCompras = 61;
        o.tipo1 = c.tipo1;
        // The leading blank goes away when the field is trimmed below; " - Asig." is added by the
        // printing and is not part of the account.
        o.cuentaPresupuestal = QStringLiteral(" 511 - 01 02");
        o.datos.fechaCompromiso = QDate(2027, 1, 10);
        o.renglones[0].partida = QStringLiteral("0021");
        const auto paginas = ImprimeOrden(layout, o);
        ASSERT_EQ(paginas.size(), 1u);
        QStringList campos;
        // Rows without a bar are not fields and are skipped. The text before the bar is trimmed,
        // so the column is not checked here.
        for (const QString& l : paginas[0])
            if (l.contains(QLatin1Char('|'))) campos << l.left(l.indexOf(QLatin1Char('|'))).trimmed();
        // The list is in parentheses because the preprocessor splits macro arguments at commas
        // inside braces. An empty text is a field that was printed blank, which keeps the
        // positions of the others.
        EXPECT_EQ(campos, (QStringList{QStringLiteral("61"), QStringLiteral("0"), QStringLiteral("0"), QString(),
                                       QStringLiteral("511 - 01 02  - Asig."), QString::fromLatin1(c.ordinaria),
                                       QString::fromLatin1(c.urgente), QStringLiteral("0021")}));
    }
}

}  // namespace
