// The comparison table: the cheapest-supplier rule, the checks of the purchasing number and the
// group, the product rows and the request of a group, the columns of the marked quotations, the
// currency procedure, the printed tables (read back from the recorded pages and with pdftotext)
// and what a printout records on the quotations.

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/basedatos.h"
#include "platform/printing/impresora.h"
#include "purchasing/base_cuadro.h"
#include "purchasing/cuadro_cotizaciones.h"
#include "purchasing/forma_pago.h"
#include "purchasing/impresion_cuadro.h"
#include "support/texto_pagina.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;

namespace {

// These tests check a comparison table of supplier quotations from stored rows to printed page.
// Most of them write quotation heads and lines through the fixture's helpers, read them back with
// CargaGrupoCuadro or LeeColumnasCuadro, and print into a temporary PDF whose recorded pages are
// searched for text. The fixture supplies the connection and the dialog recorder, and its cases
// run on the engines named at the end of the file. The two ReglaCuadro tests work on plain values
// and need no database. Numbering runs from 1 for quotations and lines but from 0 for columns, so
// quotation 2 is often column 1.
class CuadroCotizaciones : public PruebaCuadro {};

// The lines of every page of the last document of `imp`.
QStringList LineasCuadroImpreso(const impresion::Impresora& imp)
{
    // The pages are joined in order and their boundaries are lost, so a count made on this list
    // covers the whole document. Only the last document is read, which is why the loops below make
    // a new printer for each case.
    QStringList r;
    for (const auto& p : imp.UltimoDocumento().paginas) r << impresion::TextoDePagina(p);
    return r;
}

QStringList ConTextoCuadro(const QStringList& lineas, const QString& texto)
{
    // The match is a case-sensitive substring, so "CUENTA" and "C u e n t a" find different
    // headings. Order is kept, and no match gives an empty list: callers that take one line need
    // value(0), which then gives an empty string, or must be sure of a match before first().
    QStringList r;
    for (const QString& l : lineas)
        if (l.contains(texto)) r << l;
    return r;
}

// The texts printed bold.
QStringList NegritasCuadro(const impresion::Impresora& imp)
{
    // Runs made only of blanks are dropped and inner spacing is collapsed, so callers can join the
    // result and search it for a word without knowing how the printout padded it.
    QStringList r;
    for (const auto& p : imp.UltimoDocumento().paginas)
        for (const auto& c : p.corridas)
            if (c.estilo.negrita && !c.texto.trimmed().isEmpty()) r << c.texto.simplified();
    return r;
}

TEST(ReglaCuadro, EligeElPrecioMasBajoPositivo)
{
    // Prices and amounts are parallel lists with one entry per quotation. The column is optional
    // because 0 is a valid choice: with prices 3 and 8 column 0 wins, but its amount is 0, so it
    // is chosen without being highlighted. With 0, -2 and 0 no column is chosen at all, since a
    // negative price must not win as the lowest.
    const struct {
        const char* caso;
        std::vector<const char*> precios, importes;
        std::optional<int> columna;
        bool resalta;
    } casos[] = {
        {"solo la tercera cotiza", {"0", "0", "7.50"}, {"0", "0", "15"}, 2, true},
        {"empate: gana la columna menor", {"9", "4.25", "4.25", "5"}, {"18", "8.50", "8.50", "10"}, 1, true},
        {"la elegida sin importe", {"3", "8"}, {"0", "16"}, 0, false},
        {"ningún precio positivo", {"0", "-2", "0"}, {"0", "0", "0"}, std::nullopt, false},
        {"la sexta es la más barata", {"9", "9", "9", "9", "9", "1"}, {"1", "1", "1", "1", "1", "1"}, 5, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<Moneda> p, i;
        for (const char* x : c.precios) p.push_back(MonCuadro(x));
        for (const char* x : c.importes) i.push_back(MonCuadro(x));
        const EleccionRenglon e = EligeRenglon(p, i);
        EXPECT_EQ(e.columna, c.columna);
        EXPECT_EQ(e.resalta, c.resalta);
    }
}

TEST(ReglaCuadro, PiezasDeTextoYPie)
{
    // The first 42 characters belong to the product row itself and are not returned. What follows
    // is cut into pieces of 43, so 42 + 43 + 3 characters leave two continuations.
    const QString texto = QString(42, QLatin1Char('a')) + QString(43, QLatin1Char('b')) + QStringLiteral("ccc");
    EXPECT_EQ(ContinuacionesCuadro(texto), (QStringList{QString(43, QLatin1Char('b')), QStringLiteral("ccc")}));
    EXPECT_TRUE(ContinuacionesCuadro(QString(42, QLatin1Char('a'))).isEmpty());
    // Past the first 42 characters 358 remain, which would need nine pieces of 43. Five come back,
    // so the number of continuations is capped and the rest of a long text is dropped.
    EXPECT_EQ(ContinuacionesCuadro(QString(400, QLatin1Char('x'))).size(), 5);
    const QStringList pie = LineasPieCuadro(QString(360, QLatin1Char('p')));
    // The size is asserted before the entries are indexed. A text of exactly 360 characters gives
    // 180, 180 and an empty third line, whereas exactly 180 gives a single line, so callers must
    // accept an empty last line.
    ASSERT_EQ(pie.size(), 3);
    EXPECT_EQ(pie[0].size(), 180);
    EXPECT_TRUE(pie[2].isEmpty());
    EXPECT_EQ(LineasPieCuadro(QString(180, QLatin1Char('p'))).size(), 1);
}

TEST_P(CuadroCotizaciones, RechazosDelConsecutivoYDelGrupo)
{
    Cotizada(1, 1, false, 10);
    Cotizada(2, 2, false, 20);
    Cot(1, 3, true, 0, 1, 2);  // group 2: quotation 1 without lines
    // The result is an optional, so it can also hold no answer. Comparing with a filled optional
    // makes such an empty result fail instead of passing as "does not exist".
    EXPECT_EQ(ExisteConsecutivoCuadro(con, 57), std::optional<bool>(true));
    EXPECT_EQ(ExisteConsecutivoCuadro(con, 99), std::optional<bool>(false));
    // Each group stops at a different check: group 9 has no quotations, group 1 has two but
    // neither is marked, and group 2 has a marked one without lines.
    const struct {
        int grupo;
        CargaCuadro::Estado estado;
    } casos[] = {{9, CargaCuadro::Estado::SinGrupo}, {1, CargaCuadro::Estado::SinSenaladas}, {2, CargaCuadro::Estado::SinLineas}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grupo);
        EXPECT_EQ(CargaGrupoCuadro(con, 57, c.grupo, {}).estado, c.estado);
    }
}

TEST_P(CuadroCotizaciones, UnHuecoDetieneLaLectura)
{
    // 1, 2 and 4: quotation 4, marked and with an order, is never read.
    Cotizada(1, 1, false, 10);
    Cotizada(2, 2, false, 20);
    Cotizada(4, 3, true, 5, 300);
    // Number 3 is missing, so reading ends after quotation 2. The only marked quotation lies
    // beyond the gap, and the group therefore counts as having none marked.
    EXPECT_EQ(CargaGrupoCuadro(con, 57, 1, {}).estado, CargaCuadro::Estado::SinSenaladas);
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_SenCuadro = 1 WHERE SCOC_Numero = 2"));
    const CargaCuadro c = CargaGrupoCuadro(con, 57, 1, {});
    ASSERT_EQ(c.estado, CargaCuadro::Estado::Cargado);
    // Order 300 of quotation 4 would show up here as a notice. An empty list proves that the gap
    // hides that quotation from the order check as well as from the columns.
    EXPECT_FALSE(c.grupo.impreso);
    EXPECT_TRUE(c.grupo.avisos.isEmpty());
    std::vector<ColumnaCuadro> columnas;
    ASSERT_TRUE(LeeColumnasCuadro(con, 57, 1, 3, columnas));
    ASSERT_EQ(columnas.size(), 1u);
    EXPECT_EQ(columnas[0].numero, 2);
}

TEST_P(CuadroCotizaciones, CargaLosProductosYLaSolicitud)
{
    // The fourth argument is the base of the line prices, so 10 gives 11, 12 and 13. The fifth,
    // when given, is the purchase order: quotation 2 carries order 415 and causes the first notice
    // expected below.
    Cotizada(1, 1, false, 10);
    Cotizada(2, 2, true, 20, 415);
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_ElabCuadro = 'María López ', SCOC_ObseCuadro = 'Urge' "
                           "WHERE SCOC_Numero = 1"));
    // The time is bound as a parameter, which leaves its written form to the driver instead of
    // tying the statement to one engine's date syntax.
    con->EjecutaCambio(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_HoraCuadro = ? WHERE SCOC_Numero = 1"),
                       {QDateTime(QDate(2026, 12, 3), QTime(10, 15, 30))});
    const CargaCuadro c = CargaGrupoCuadro(con, 57, 1, Opciones());
    ASSERT_EQ(c.estado, CargaCuadro::Estado::Cargado);
    const GrupoCuadro& g = c.grupo;
    // The name was stored with a trailing space, so this also checks that loading trims it.
    EXPECT_EQ(g.elaboro, QStringLiteral("María López"));
    EXPECT_EQ(g.observaciones, QStringLiteral("Urge"));
    EXPECT_TRUE(g.haySolicitud);
    EXPECT_EQ(g.solicitud, 10);
    EXPECT_FALSE(g.urgente);
    EXPECT_EQ(g.direccion, QStringLiteral("Obras Públicas / Ing. Luna"));
    EXPECT_EQ(g.departamento, QStringLiteral("Bacheo / Arq. Vega"));
    EXPECT_EQ(g.cuentaCCosto, QStringLiteral("5110 - 01 02"));
    EXPECT_EQ(g.usoEn, QStringLiteral("2"));
    ASSERT_EQ(g.productos.size(), 3u);
    EXPECT_EQ(g.productos[2].texto, QStringLiteral("P-016 Producto 3"));
    EXPECT_EQ(g.productos[2].cuenta, QStringLiteral("21 03"));
    EXPECT_EQ(g.productos[2].cantidad, MonCuadro("2"));
    EXPECT_EQ(g.productos[2].unidad, QStringLiteral("PIEZA GRANDE"));
    EXPECT_TRUE(g.impreso);
    // The order of the notices matters, as do their exact spaces and dots. The stored time is
    // 10:15:30 but the message reads 10:15:00: the seconds are not shown.
    EXPECT_EQ(g.avisos, (QStringList{
                            QStringLiteral("Ya se generó LA ORDEN DE COMPRA 415 para la cotización 57-1-2  de este grupo de "
                                           "cotizaciones...."),
                            QStringLiteral("Ya se imprimió el CUADRO DE COTIZACIONES con fecha 03/Dic/2026 10:15:00")}));
    // Without the accounting link the account is not shown.
    EXPECT_TRUE(CargaGrupoCuadro(con, 57, 1, {}).grupo.productos[0].cuenta.isEmpty());
}

TEST_P(CuadroCotizaciones, ColumnasConSusSumasMonedaYTerminos)
{
    Cotizada(1, 1, true, 10);
    Cot(2, 2, true, 0, 2);  // four lines: only the first three are read
    Lin(2, 1, "P-001", "5", "10", "1.60");
    Lin(2, 2, "P-002", "6", "12", "1.92");
    Lin(2, 3, "P-016", "7", "14", "2.24");
    Lin(2, 4, "P-016", "8", "16", "2.56");
    Cot(3, 3, true);  // fewer lines: the sums cover the lines read
    Lin(3, 1, "P-001", "0.10", "0.20", "0.03");
    // A form of payment is saved for quotation 2 only. That is what makes pago1 filled in column 1
    // and empty in column 0 further down.
    ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_GuardaFormaPago"), {57, 1, 2, 1, 2, 0, 0, 30, 2, 21.36, QString(), 2, 42.72}));
    std::vector<ColumnaCuadro> k;
    // The limit of 3 is the number of lines to read for each quotation. It leaves out the fourth
    // line of quotation 2, whose amount of 16 would otherwise raise the subtotal from 36 to 52.
    ASSERT_TRUE(LeeColumnasCuadro(con, 57, 1, 3, k));
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[2].proveedor, QStringLiteral("Ferretería Ruiz"));
    EXPECT_EQ(k[1].etiqueta, QStringLiteral("Cotización No.: 57-1-2"));
    EXPECT_EQ(k[1].cotizo, QStringLiteral("Vendedor 2"));
    EXPECT_EQ(k[1].moneda, QStringLiteral("DOLARES"));
    EXPECT_EQ(k[0].moneda, QStringLiteral("PESOS"));
    EXPECT_EQ(k[1].celdas.size(), 3u);
    // The sums come from the lines read: 10 + 12 + 14 = 36, tax 1.60 + 1.92 + 2.24 = 5.76, and
    // together 41.76.
    EXPECT_EQ(k[1].subtotal, MonCuadro("36"));
    EXPECT_EQ(k[1].impuesto, MonCuadro("5.76"));
    EXPECT_EQ(k[1].total, MonCuadro("41.76"));
    EXPECT_FALSE(k[1].pago1.isEmpty());
    EXPECT_TRUE(k[0].pago1.isEmpty());
    // A quotation with fewer lines keeps a shorter list of cells and is not padded, so code that
    // walks the product rows must check the size before it indexes a column's cells.
    EXPECT_EQ(k[2].celdas.size(), 1u);
    EXPECT_EQ(k[2].subtotal, MonCuadro("0.20"));
    EXPECT_EQ(k[2].total, MonCuadro("0.23"));
    EXPECT_EQ(k[2].telefono, QStringLiteral("81 8340 1122"));

    // The PDF: the third quotation has no second line, so its group there is blank, not zeros.
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_SenCuadro = 1"));
    impresion::Impresora imp;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cuadro.pdf"));
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
    ASSERT_TRUE(ImprimeCuadroCotizaciones(imp, Impreso()));
    QProcess p;
    // The -layout option keeps the cells of a table row on one text line, which the row search
    // needs, and the final "-" sends the text to standard output. If the tool is not installed the
    // wait returns false and the test stops there.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    const QStringList segunda = ConTextoCuadro(texto.split(QLatin1Char('\n')), QStringLiteral("P-002"));
    ASSERT_EQ(segunda.size(), 1) << texto.toStdString();
    EXPECT_TRUE(segunda[0].simplified().endsWith(QStringLiteral("Acme 5 6.0000 12.00 - -"))) << segunda[0].toStdString();
    // This is a plain substring search, so a price such as 10.0000 would match too. The prices on
    // this row, 12 and 6, do not end in zero; keep it so when changing the figures.
    EXPECT_FALSE(segunda[0].contains(QStringLiteral("0.0000"))) << segunda[0].toStdString();
}

TEST_P(CuadroCotizaciones, LasSumasQueNoCabenEnElTipoSeImprimenEnBlancoYSeAvisa)
{
    // Ten lines of 99,000,000,000,000 pass the money type: the column's subtotal and total left
    // the lines past it out and printed a smaller figure; now they are none, printed blank.
    Cot(1, 1, true);
    // The ten amounts add up to 990,000,000,000,000. Each one fits by itself and only the running
    // sum overflows, so the lines can be stored and read normally.
    for (int r = 1; r <= 10; ++r) Lin(1, r, "P-001", "49500000000000", "99000000000000", "0");
    std::vector<ColumnaCuadro> k;
    ASSERT_TRUE(LeeColumnasCuadro(con, 57, 1, 10, k));
    ASSERT_EQ(k.size(), 1u);
    // No value and zero mean different things here: a sum that does not fit is nullopt, while the
    // tax, ten times zero, is a real sum equal to Moneda().
    EXPECT_EQ(k[0].subtotal, std::nullopt);
    EXPECT_EQ(k[0].total, std::nullopt);
    EXPECT_EQ(k[0].impuesto, Moneda());
    CuadroImpreso d = Impreso();
    // The columns just checked replace those of the print data, so the printout works from the
    // same missing sums.
    d.columnas = k;
    impresion::Impresora imp;
    QTemporaryDir dir;
    imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("cuadro.pdf"))));
    ASSERT_TRUE(ImprimeCuadroCotizaciones(imp, d));
    const QStringList l = LineasCuadroImpreso(imp);
    for (const char* suma : {"SubTOTAL", "TOTAL    "}) {
        const QString fila = ConTextoCuadro(l, QString::fromLatin1(suma)).value(0);
        // A row that is not found comes back as an empty string, which has no digits either.
        // Without this check the next expectation would pass on a missing row.
        EXPECT_FALSE(fila.isEmpty()) << suma;
        EXPECT_FALSE(fila.contains(QRegularExpression(QStringLiteral("[0-9]")))) << fila.toStdString();
    }
    EXPECT_TRUE(ConTextoCuadro(l, QStringLiteral("I.V.A.   ")).value(0).contains(QStringLiteral("0.00")));
    // The chosen supplier's totals too: every line is its cheapest, and their sum does not fit.
    EXPECT_TRUE(l.contains(QStringLiteral("SubTotal:"))) << l.join(QLatin1Char('\n')).toStdString();
    // On a string list, contains compares whole entries, so these two checks require a line
    // holding the label alone, with no figure after it.
    EXPECT_TRUE(l.contains(QStringLiteral("Total   :")));
    // The column's sums and the chosen supplier's totals both overflow in the same printout, yet
    // the user is told once, not once per figure.
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
}

TEST_P(CuadroCotizaciones, LasCifrasGuardadasSeLeenDigitoADigito)
{
    // Read through a double to 15 digits, a stored 12,345,678,901,234.5678 came back with other
    // cents, in its cell and in the column's sums. SQLite keeps a NUMERIC as a double: there the
    // widest figure it gives back whole, 12,345,678,901,234.56, keeps its cents.
    const bool pg = EsPostgres();
    // The figure is kept as text from end to end. Writing it as a C++ double would lose digits
    // before it reached the database and the test would prove nothing.
    const QString guardada = pg ? QStringLiteral("12345678901234.5678") : QStringLiteral("12345678901234.56");
    const std::string leida = pg ? "12345678901234.5678" : "12345678901234.5600";
    const std::string suma = pg ? "12345678901235.5678" : "12345678901235.5600";
    Cot(1, 1, true);
    Lin(1, 1, "P-001", "1", "1", "0");
    Lin(1, 2, "P-001", "1", "1", "0");
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTD SET SCOC_PrecioUNITARIO = '%1', SCOC_Importe = '%1', SCOC_Total = '%1' "
                           "WHERE SCOC_Renglon = 1")
                .arg(guardada));
    std::vector<ColumnaCuadro> k;
    ASSERT_TRUE(LeeColumnasCuadro(con, 57, 1, 10, k));
    ASSERT_EQ(k.size(), 1u);
    ASSERT_EQ(k[0].celdas.size(), 2u);
    // Comparing the text form checks every digit. It shows four decimals, which is why the SQLite
    // figure ending in .56 is expected as .5600.
    EXPECT_EQ(k[0].celdas[0].precio.Texto().toStdString(), leida);
    EXPECT_EQ(k[0].celdas[0].importe.Texto().toStdString(), leida);
    // Both sums are optional and are dereferenced next, so an empty one has to stop the test here.
    ASSERT_TRUE(k[0].subtotal && k[0].total);
    // The second line adds exactly 1 to the stored figure, so only the units change and the
    // decimals must come through untouched.
    EXPECT_EQ(k[0].subtotal->Texto().toStdString(), suma);
    EXPECT_EQ(k[0].total->Texto().toStdString(), suma);
}

TEST_P(CuadroCotizaciones, SoloSeisCotizacionesEntranAlCuadro)
{
    // Suppliers repeat in the cycle 1, 2, 3, so quotations 1, 4 and 7 share one: the limit of six
    // counts quotations, not different suppliers.
    for (int n = 1; n <= 7; ++n) Cotizada(n, 1 + (n - 1) % 3, true, 10 * n);
    std::vector<ColumnaCuadro> k;
    ASSERT_TRUE(LeeColumnasCuadro(con, 57, 1, 3, k));
    ASSERT_EQ(k.size(), 6u);
    EXPECT_EQ(k.back().numero, 6);
}

TEST_P(CuadroCotizaciones, MonedaDeLaOrden)
{
    Cot(1, 1, true, 0, 2);
    // This assignment gives request 10 currency 2 and leaves request 11 without one, which
    // separates the cases that find dollars from the one that falls back to pesos.
    Inserta(QStringLiteral("COM_CuadroASIG"), {{QStringLiteral("SMSC_Consecutivo"), 10}, {QStringLiteral("CUAA_TipoMoneda"), 2}});
    const struct {
        QVariantList valores;
        const char* nombre;
        int clave;
    } casos[] = {
        {{57, 1, 1, 0}, "DOLARES", 2},   // the quotation's currency
        {{0, 0, 0, 10}, "DOLARES", 2},   // the request's assignment
        {{57, 1, 1, 57}, "DOLARES", 2},  // a quotation: the fourth position is not read
        {{0, 0, 0, 11}, "PESOS", 1},     // no assignment: the national currency
        {{10, 0, 0, 0}, "DOLARES", 2},   // the request in the first position
        {{57, 1, 9, 0}, "PESOS", 1},     // no such quotation
    };
    for (const auto& c : casos) {
        // The trace packs two arguments into one number to identify the failing case: {0, 0, 0,
        // 10} shows as 1000 and {57, 1, 1, 57} as 5757.
        SCOPED_TRACE(c.valores[3].toInt() * 100 + c.valores[0].toInt());
        const auto rs = EjecutaSP(con, true, QStringLiteral("COM_ObtenerTipoMonedaORDC_MulSolic"), c.valores);
        // The procedure has to return a row even when nothing matches, because the fallback to the
        // national currency arrives as a normal result. No result or no row stops the test before
        // the fields are read.
        ASSERT_TRUE(rs && !rs->EOF_());
        EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("TIM_Descripcion"))), QString::fromLatin1(c.nombre));
        EXPECT_EQ(NuloALargo(rs->Campo(QStringLiteral("TIM_Clave"))), c.clave);
    }
}

TEST_P(CuadroCotizaciones, LaEscrituraTocaSoloLasColumnasImpresas)
{
    Cotizada(1, 1, false, 10);
    Cotizada(2, 2, true, 20);
    Cotizada(3, 3, true, 30, 500);
    const QString antes1 = Cabeza(1);
    const QDateTime primera(QDate(2026, 12, 14), QTime(9, 30, 12));
    // The list holds the quotation numbers that were printed. The name has outer blanks and both
    // texts contain apostrophes, so the call covers trimming and quoting at once.
    ASSERT_TRUE(GuardaImpresionCuadro(*con, 57, 1, {2, 3}, QStringLiteral(" Ana O'Brien "), QStringLiteral("Comprar a 'El Sol'"),
                                      false, primera));
    EXPECT_EQ(Cabeza(1), antes1);  // quotation 1 was not printed
    // The row version is remembered after the first write, so that the end of the test can tell
    // that the second write changed it.
    const QString v2 = Cabeza(2, "VersionFila");
    EXPECT_EQ(Cabeza(2, "SCOC_ElabCuadro, SCOC_ObseCuadro, SCOC_FechaCuadro, SCOC_HoraCuadro"),
              QStringLiteral("Ana O'Brien|Comprar a 'El Sol'|2026-12-14 00:00:00|2026-12-14 09:30:12"));
    // A quotation that already has order 500 takes the name of who prepared the table, but its
    // time of printing stays null.
    EXPECT_EQ(Cabeza(3, "SCOC_ElabCuadro, SCOC_HoraCuadro"), QStringLiteral("Ana O'Brien|null"));  // has an order
    // A second first print (another workstation that loaded before) keeps the earliest stamp.
    ASSERT_TRUE(GuardaImpresionCuadro(*con, 57, 1, {2}, QStringLiteral("Luis"), QString(), false, primera.addSecs(600)));
    // The second write comes 600 seconds later, at 09:40:12. The name is replaced by the new one,
    // while the stamp stays at 09:30:12.
    EXPECT_EQ(Cabeza(2, "SCOC_ElabCuadro, SCOC_HoraCuadro"), QStringLiteral("Luis|2026-12-14 09:30:12"));
    EXPECT_NE(Cabeza(2, "VersionFila"), v2);
}

TEST_P(CuadroCotizaciones, UnaDosCuatroYCincoColumnas)
{
    const int proveedores[] = {1, 2, 3, 1, 2};
    // The rows are inserted once for all four passes. The marks set here do not last, since each
    // pass rewrites them before it loads the data.
    for (int n = 1; n <= 5; ++n) Cotizada(n, proveedores[n - 1], n <= 1, 10 * n);
    for (int columnas : {1, 2, 4, 5}) {
        SCOPED_TRACE(columnas);
        // Marking the first N quotations, and clearing the others, decides how many columns the
        // pass prints without touching prices or lines.
        Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_SenCuadro = CASE WHEN SCOC_Numero <= %1 THEN 1 ELSE 0 END")
                    .arg(columnas));
        const CuadroImpreso d = Impreso();
        ASSERT_EQ(int(d.columnas.size()), columnas);
        impresion::Impresora imp;
        QTemporaryDir dir;
        imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("cuadro.pdf"))));
        TotalesElegidos t;
        ASSERT_TRUE(ImprimeCuadroCotizaciones(imp, d, &t));
        const QStringList l = LineasCuadroImpreso(imp);
        EXPECT_EQ(ConTextoCuadro(l, QStringLiteral("C u e n t a")).size(), 1);
        // A printed table holds three quotations. With four or five the rest go to a second table
        // under its own "CUENTA" heading, which up to three columns must not appear.
        EXPECT_EQ(ConTextoCuadro(l, QStringLiteral("CUENTA")).size(), columnas > 3 ? 1 : 0);
        // The first table's heading names one group per quotation present and never more than
        // three: 2 columns give 2, and 5 columns still give 3.
        EXPECT_EQ(ConTextoCuadro(l, QStringLiteral(" Marca   T.E.")).first().count(QStringLiteral("Marca")), std::min(columnas, 3));
        EXPECT_EQ(ConTextoCuadro(l, QStringLiteral("Cotización No.: 57-1-")).join(QString()).count(QStringLiteral("57-1-")), columnas);
        // Every product row keeps the place of three groups; those of missing columns stay blank.
        const QStringList filas = ConTextoCuadro(l, QStringLiteral("P-016 Producto 3"));
        ASSERT_EQ(filas.size(), columnas > 3 ? 2 : 1);
        // The four dashes are expected on every product row, however many of its groups are
        // filled. They cannot tell a blank group from a full one, so the prices are counted below.
        for (const QString& f : filas) EXPECT_EQ(f.count(QStringLiteral("  -")), 4) << f.toStdString();
        EXPECT_EQ(filas.join(QString()).count(QStringLiteral(" 0.0000 ")), 0);
        // Each quotation prints one price with four decimals for this product, spread over both
        // tables: with 5 columns the rows hold 3 and 2.
        EXPECT_EQ(filas.join(QString()).count(QStringLiteral(".0000 ")), columnas) << filas.join('|').toStdString();
        // Quotation 1 is the cheapest on every line: 11, 12, 13 times two.
        EXPECT_EQ(t.subtotal, MonCuadro("72"));
        EXPECT_TRUE(NegritasCuadro(imp).join(QLatin1Char(' ')).contains(QStringLiteral("Marca1"))) << NegritasCuadro(imp).join('|').toStdString();
        EXPECT_FALSE(NegritasCuadro(imp).join(QLatin1Char(' ')).contains(QStringLiteral("Marca2")));
    }
}

TEST_P(CuadroCotizaciones, ObservacionesFirmasYPieImpresos)
{
    Cotizada(1, 1, true, 10);
    Cot(2, 2, true);
    Lin(2, 1, "P-001", "5", "10", "1.60", QStringLiteral("Barata"));
    Lin(2, 2, "P-002", "0", "0", "0", QStringLiteral("Nada"));
    Lin(2, 3, "P-016", "2", "0", "0", QStringLiteral("SinImp"));  // cheapest, but with no amount
    for (const QString& empresa : {QStringLiteral("MUNICIPIO DE PRUEBA"), QStringLiteral("TECNOLOGICA DE Calvessa SA")}) {
        SCOPED_TRACE(empresa.toStdString());
        CuadroImpreso d = Impreso(empresa);
        // Of these 300 characters, two lines of 125 are printed. The last 50 are cut off, which
        // the search for "zzz" confirms.
        d.observaciones = QString(125, QLatin1Char('a')) + QString(125, QLatin1Char('b')) + QString(50, QLatin1Char('z'));
        d.empresa.pie = QString(180, QLatin1Char('x')) + QString(180, QLatin1Char('y'));
        d.empresa.idDocumento = QStringLiteral("F-CC-01");
        impresion::Impresora imp;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cuadro.pdf"));
        imp.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf));
        TotalesElegidos t;
        ASSERT_TRUE(ImprimeCuadroCotizaciones(imp, d, &t));
        const QStringList l = LineasCuadroImpreso(imp);
        EXPECT_EQ(ConTextoCuadro(l, QStringLiteral("OBSERVACIONES : ") + QString(125, QLatin1Char('a'))).size(), 1);
        EXPECT_EQ(ConTextoCuadro(l, QString(125, QLatin1Char('b'))).size(), 1);
        EXPECT_TRUE(ConTextoCuadro(l, QStringLiteral("zzz")).isEmpty());
        EXPECT_EQ(ConTextoCuadro(l, QString(180, QLatin1Char('x'))).size(), 1);
        EXPECT_EQ(ConTextoCuadro(l, QString(180, QLatin1Char('y'))).size(), 1);
        // The signature block depends on the company name: when it contains kEmpresaCalvessa,
        // neither the authorisation label nor the signer's name is printed. The two passes of the
        // loop cover both outcomes.
        const bool calvessa = empresa.contains(kEmpresaCalvessa);
        EXPECT_EQ(ConTextoCuadro(l, QStringLiteral("Autorizó")).size(), calvessa ? 0 : 1);
        EXPECT_EQ(ConTextoCuadro(l, QStringLiteral("LIC. PEDRO SOTO")).size(), calvessa ? 0 : 1);
        // Line 1 goes to quotation 2 (5 against 11), line 2 to quotation 1, line 3 to nobody
        // in bold: its cheapest price has no amount.
        EXPECT_EQ(t.subtotal, MonCuadro("34"));
        EXPECT_EQ(t.impuesto, MonCuadro("1.60"));
        const QString negritas = NegritasCuadro(imp).join(QLatin1Char(' '));
        EXPECT_TRUE(negritas.contains(QStringLiteral("Barata")));
        EXPECT_FALSE(negritas.contains(QStringLiteral("SinImp")));
        EXPECT_FALSE(negritas.contains(QStringLiteral("Nada")));
        // The PDF reads back with the chosen totals.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        // Collapsing the blanks turns the padded label "Total   :" and its figure into "Total :
        // 35.60", so the search does not depend on column spacing.
        const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        EXPECT_TRUE(texto.contains(QStringLiteral("CUADRO DE COTIZACIONES")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Total : 35.60"))) << texto.toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("F-CC-01")), true);
    }
}

// The TEST_P cases above are only templates; this line creates them for each engine it covers. The
// TEST cases run once without it.
PROVEXA_INSTANCIA_MOTORES(CuadroCotizaciones);

}  // namespace
