// Capture of a supplier's quotation: totals, payment terms, key checks, grid keys, and the save
// of header, lines and terms in one transaction that never writes over another workstation.

#include <gtest/gtest.h>

#include "platform/sql/procedimientos.h"
#include "purchasing/base_captura.h"
#include "support/dialogos_guion.h"
#include "purchasing/cotizacion_capturada.h"
#include "purchasing/forma_pago.h"
#include "purchasing/generacion_cotizacion.h"
#include "purchasing/llave_cotizacion.h"
#include "purchasing/teclas_captura.h"
#include "requests/guardado_renglones.h"

using namespace provexa;
using namespace provexa::compras;
using namespace provexa::pruebas;

namespace {

// Builds a line with only quantity, price and tax percentage set. Brand and description stay empty
// and the amounts uncalculated, so each test adds just the fields its check needs. Passing nullopt
// leaves the percentage unset, which is a different state from a tax of 0 %.
LineaCapturada Linea(const char* cantidad, const char* precio, std::optional<const char*> porcentaje)
{
    LineaCapturada l;
    l.cantidad = M(cantidad);
    l.precio = M(precio);
    if (porcentaje) l.porcentajeImpuesto = M(*porcentaje);
    return l;
}

}  // namespace

// The tax correction belongs to the header alone. A line of 100 at 16.01 % keeps a tax of 16.01,
// and sumaImpuestos still adds up to 16.01, while the quotation shows 16 and a total of 116. A
// quotation without tax is left as it is: 100.01 must not be nudged to a rounder figure.
TEST(CapturaCotizacion, LosTotalesCorrigenElCentavoSoloEnElImpuesto)
{
    // The decimales value rounds the line's tax: 16 % of 10.33 is 1.6528 with four decimals and
    // 1.65 with two, yet the header shows 1.65 and 11.98 in both. In the last case 3.5 x 51.1157
    // is 178.90495. The expected 178.91 comes from rounding to four decimals first (178.9050) and
    // then to two; rounding straight to two would give 178.90.
    const struct {
        const char* caso;
        std::vector<LineaCapturada> lineas;
        int decimales;
        const char *impuestoLinea, *subtotal, *impuesto, *total, *sumaImpuestos;
    } casos[] = {
        {"un centavo de más", {Linea("1", "100", "16.01")}, 2, "16.01", "100", "16", "116", "16.01"},
        {"un centavo de menos", {Linea("1", "100", "15.99")}, 2, "15.99", "100", "16", "116", "15.99"},
        {"sin impuesto no se corrige", {Linea("1", "100.01", std::nullopt)}, 2, "0", "100.01", "0", "100.01", "0"},
        {"cuatro decimales", {Linea("1", "10.33", "16")}, 4, "1.6528", "10.33", "1.65", "11.98", "1.6528"},
        {"dos decimales", {Linea("1", "10.33", "16")}, 2, "1.65", "10.33", "1.65", "11.98", "1.65"},
        {"importe redondeado", {Linea("3.5", "51.1157", std::nullopt)}, 2, "0", "178.91", "0", "178.91", "0"},
    };
    // Each case is copied because the table is const and CalculaTotales writes the tax back into
    // the lines it receives.
    for (auto c : casos) {
        SCOPED_TRACE(c.caso);
        const TotalesCotizacion t = CalculaTotales(c.lineas, c.decimales);
        // The line is read after the call: besides returning the totals, the calculation leaves
        // each line's own figures in the vector, and the save later depends on them.
        EXPECT_EQ(c.lineas[0].impuesto, M(c.impuestoLinea));
        EXPECT_EQ(t.subtotal, M(c.subtotal));
        EXPECT_EQ(t.impuesto, M(c.impuesto));
        EXPECT_EQ(t.total, M(c.total));
        EXPECT_EQ(t.sumaImpuestos, M(c.sumaImpuestos));
    }
}

// When cabe is false, the totals come back as 0 instead of a partial sum, so a caller must look at
// cabe before it trusts a total of 0.
TEST(CapturaCotizacion, LosTotalesQueNoCabenEnElTipoNoSonImporte)
{
    // A line whose amount, or lines whose sums, pass the money type left that amount out of
    // the sums (or took the line as 0.00) and showed a smaller total; now no figure is shown.
    const Moneda maximo = M("90000000000000");
    // Ten lines of 90 trillion add up to 900 trillion and still fit, while eleven reach 990
    // trillion and do not. With 16 % tax the same ten lines come to 1,044 trillion. In the last
    // case one product alone, 10,000,000,000 squared, is already too large, so the check has to
    // cover the multiplication as well as the sums.
    const struct {
        const char* caso;
        int lineas;
        Moneda cantidad, precio;
        std::optional<const char*> porcentaje;
        bool cabe;
        const char* total;
    } casos[] = {
        {"diez al limite del tipo", 10, M("1"), maximo, std::nullopt, true, "900000000000000"},
        {"once pasan el tipo", 11, M("1"), maximo, std::nullopt, false, "0"},
        {"el impuesto los pasa", 10, M("1"), maximo, "16", false, "0"},
        {"un renglon pasa el tipo", 1, M("10000000000"), M("10000000000"), std::nullopt, false, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The vector starts as equal copies that carry only the case's tax percentage; quantity
        // and price are then set from the Moneda values in the table.
        std::vector<LineaCapturada> lineas(size_t(c.lineas), Linea("1", "1", c.porcentaje));
        for (LineaCapturada& l : lineas) {
            l.cantidad = c.cantidad;
            l.precio = c.precio;
        }
        const TotalesCotizacion t = CalculaTotales(lineas, 2);
        EXPECT_EQ(t.cabe, c.cabe);
        EXPECT_EQ(t.total, M(c.total));
        EXPECT_EQ(t.sumaTotales, M(c.total));
    }
}

// Starts from lines and data with one fault, repairs it, and then breaks one thing at a time.
// Since nothing else is wrong in each step, the message and the focus can only come from the check
// under test.
TEST(CapturaCotizacion, LaValidacionPideLineasDatosYTerminosEnOrden)
{
    // The first line has a price of 0 on purpose, to show that a line without a price is accepted.
    std::vector<LineaCapturada> lineas{Linea("2", "0", std::nullopt), Linea("3", "5", std::nullopt)};
    lineas[0].descripcion = QStringLiteral("Papel bond");
    lineas[0].marca = QStringLiteral("Scribe");
    lineas[1].descripcion = QStringLiteral("Tóner");
    DatosCotizacion d{QStringLiteral("Luis Pérez"), 1, QStringLiteral("Crédito"), {}, QDate(2026, 12, 1), QTime(10, 30), false};
    using F = FallaCotizacion::Foco;
    // The second line has no brand; a price is never required.
    auto f = ValidaCotizacion(lineas, d, true, false);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mensaje, QStringLiteral("Debe de especificar la MARCA para el producto Tóner..."));
    EXPECT_EQ(f->foco, F::Celda);
    // The row is counted from 0, so 1 is the second line. Row and column together say which grid
    // cell takes the cursor.
    EXPECT_EQ(f->fila, 1);
    EXPECT_EQ(f->columna, columna_captura::kMarca);
    EXPECT_FALSE(ValidaCotizacion(lineas, d, true, true)) << "brand-exempt client";
    lineas[1].marca = QStringLiteral("HP");
    // The values sit at the edge of each rule. " Lu " is trimmed before its length is judged, 31
    // December 2001 is the last date refused, and midnight counts as no time given. The numbers in
    // campo are the same field positions that ValidaDatoCotizacion takes.
    const struct {
        const char* caso;
        std::function<void(DatosCotizacion&, bool&)> cambia;
        F foco;
        int campo;
        QString mensaje;
    } casos[] = {
        {"cotizó", [](DatosCotizacion& x, bool&) { x.cotizo = QStringLiteral(" Lu "); }, F::Dato, 0, compras::textos::captura::kCotizo},
        {"moneda", [](DatosCotizacion& x, bool&) { x.moneda = 0; }, F::Dato, 1, compras::textos::captura::kMoneda},
        {"términos", [](DatosCotizacion&, bool& t) { t = false; }, F::Terminos, 0, compras::textos::captura::kTerminosPago},
        {"fecha", [](DatosCotizacion& x, bool&) { x.fecha = QDate(2001, 12, 31); }, F::Dato, 4, compras::textos::captura::kFecha},
        {"hora", [](DatosCotizacion& x, bool&) { x.hora = QTime(0, 0); }, F::Dato, 5, compras::textos::captura::kHora},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Every case changes a fresh copy, so one case's fault does not carry over into the next.
        DatosCotizacion x = d;
        bool terminos = true;
        c.cambia(x, terminos);
        f = ValidaCotizacion(lineas, x, terminos, false);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->mensaje, c.mensaje);
        EXPECT_EQ(f->foco, c.foco);
        // The column means a field position only when the focus is on a datum. For the terms it is
        // not compared, and for a cell it is a grid column.
        if (c.foco == F::Dato) { EXPECT_EQ(f->columna, c.campo); }
    }
    // With nothing changed the same quotation passes, which proves that the refusals above came
    // from the changes and not from the base data.
    EXPECT_FALSE(ValidaCotizacion(lineas, d, true, false));
    lineas[0].cantidad = Moneda();
    f = ValidaCotizacion(lineas, d, true, false);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->mensaje, QStringLiteral("Debe de especificar CANTIDAD para el producto Papel bond..."));
}

// A quotation missing several things is told them all at once, in the order they are checked;
// the first one takes the cursor and the terms' frame is shown when they are among them.
TEST(CapturaCotizacion, LaValidacionNombraTodoLoQueFaltaDeUnaVez)
{
    // The two lines fail for different reasons: the first has no brand, the second has a brand but
    // a quantity of 0. Together with the empty name, the currency 0 and the missing terms below,
    // that makes five faults.
    std::vector<LineaCapturada> lineas{Linea("2", "0", std::nullopt), Linea("0", "5", std::nullopt)};
    lineas[0].descripcion = QStringLiteral("Papel bond");
    lineas[1].descripcion = QStringLiteral("Tóner");
    lineas[1].marca = QStringLiteral("HP");
    const DatosCotizacion d{QString(), 0, QStringLiteral("Crédito"), {}, QDate(2026, 12, 1), QTime(10, 30), false};
    namespace tx = compras::textos::captura;
    const auto f = ValidaCotizacion(lineas, d, false, false);
    ASSERT_TRUE(f);
    // Line faults come first, in row order, then the data, with the terms after the currency. The
    // order matters because the first entry also decides the main message and the cursor.
    EXPECT_EQ(f->faltas, (QStringList{QStringLiteral("Debe de especificar la MARCA para el producto Papel bond..."),
                                      QStringLiteral("Debe de especificar CANTIDAD para el producto Tóner..."), tx::kCotizo,
                                      tx::kMoneda, tx::kTerminosPago}));
    EXPECT_EQ(f->mensaje, f->faltas.first());
    EXPECT_EQ(f->foco, FallaCotizacion::Foco::Celda);
    EXPECT_EQ(f->fila, 0);
    EXPECT_EQ(f->columna, columna_captura::kMarca);
    // This flag is separate from the focus. The cursor goes to the first line's brand, yet the
    // caller still learns that the terms are missing as well.
    EXPECT_TRUE(f->faltanTerminos);
}

// The save's check refuses, naming the line, an amount its column cannot hold, whatever let it
// reach the save (the capture refuses it where typed).
TEST(CapturaCotizacion, LaValidacionRehusaUnImporteQueNoCabeNombrandoSuRenglon)
{
    const DatosCotizacion d{QStringLiteral("Luis Pérez"), 1, QStringLiteral("Crédito"), {}, QDate(2026, 12, 1),
                            QTime(10, 30), false};
    // The line's amount is checked with and without its tax. 90 trillion fits its column, but with
    // 16 % it becomes 104.4 trillion and is refused. In the last case each line of 60 trillion
    // fits and only their sum of 120 trillion does not, so the message names no line and the
    // cursor goes to row 0. Messages count lines from 1, fila from 0.
    const struct {
        const char* caso;
        std::vector<LineaCapturada> lineas;
        QString mensaje;
        int fila;
    } casos[] = {
        {"producto", {Linea("2", "5", std::nullopt), Linea("1000000000", "1000000000", std::nullopt)},
         compras::textos::captura::kImporteRenglonExcede.arg(2), 1},
        {"con su impuesto", {Linea("1", "90000000000000", "16")}, compras::textos::captura::kImporteRenglonExcede.arg(1), 0},
        {"total", {Linea("1", "60000000000000", std::nullopt), Linea("1", "60000000000000", std::nullopt)},
         compras::textos::captura::kTotalExcede, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<LineaCapturada> lineas = c.lineas;
        // The brand is filled in so that the amount is the only fault. The lines carry no
        // calculated amounts, so the check has to work them out from quantity and price.
        for (LineaCapturada& l : lineas) l.marca = QStringLiteral("HP");
        const auto f = ValidaCotizacion(lineas, d, true, false);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->mensaje, c.mensaje);
        EXPECT_EQ(f->foco, FallaCotizacion::Foco::Celda);
        EXPECT_EQ(f->fila, c.fila);
    }
    // The largest amounts the columns hold pass.
    std::vector<LineaCapturada> mayor{Linea("1", "99999999999999.9999", std::nullopt)};
    // This line has no tax, so its amount and its total both stay at exactly the largest value
    // accepted.
    mayor[0].marca = QStringLiteral("HP");
    EXPECT_FALSE(ValidaCotizacion(mayor, d, true, false));
}

// The typed text is tried as the quantity of the given line when the third argument is true, and
// as its price when it is false. The other factor comes from the line as it stands: 1,000,000,000
// typed over the 2 is multiplied by the existing price of 1,000,000.
TEST(CapturaCotizacion, UnImporteQueNoCabeEnSuColumnaSeRehusaDondeSeTeclea)
{
    std::vector<LineaCapturada> l(2);
    l[0].cantidad = Moneda::DeDoble(2);
    l[0].precio = Moneda::DeDoble(1000000);
    l[1].cantidad = Moneda::DeDoble(1);
    // A quantity whose amount is beyond the column, and a price that leaves the total with its
    // tax beyond it, are refused; a large amount that fits is taken.
    EXPECT_FALSE(ImporteCotizacionCabe(l, 0, true, QStringLiteral("1000000000")));
    EXPECT_FALSE(ImporteCotizacionCabe(l, 1, false, QStringLiteral("50000000000000")));
    // Text with 21 digits is larger than the money type itself, and it must end in a plain refusal
    // like any other amount that is too large.
    EXPECT_FALSE(ImporteCotizacionCabe(l, 1, false, QStringLiteral("999999999999999999999")));
    EXPECT_TRUE(ImporteCotizacionCabe(l, 0, true, QStringLiteral("1000")));
    EXPECT_TRUE(ImporteCotizacionCabe(l, 1, false, QStringLiteral("1250000.55")));
}

// These checks run while the user types, on the text of a single field or cell. No value means the
// text is accepted; otherwise the result is the message to show.
TEST(CapturaCotizacion, CamposYCeldasRechazanComoSeTeclean)
{
    // The pairs show where each rule turns. Two letters are refused and four accepted for field 0,
    // spaces around a single letter do not make field 2 long enough, field 3 may be empty, and 1
    // January 2002 is the first date taken after the refused 31 December 2001.
    const struct {
        int indice;
        const char* texto;
        std::optional<QString> mensaje;
    } datos[] = {{0, "Lu", compras::textos::captura::kCotizo},   {0, "Luis", std::nullopt},
                 {1, "0", compras::textos::captura::kMoneda},    {1, "2", std::nullopt},
                 {2, " a ", compras::textos::captura::kFormaPago}, {3, "", std::nullopt},
                 {4, "31/12/2001", compras::textos::captura::kFecha}, {4, "01/01/2002", std::nullopt},
                 {5, "00:00", compras::textos::captura::kHoraCampo}, {5, "09:15", std::nullopt}};
    for (const auto& c : datos) EXPECT_EQ(ValidaDatoCotizacion(c.indice, QString::fromUtf8(c.texto)), c.mensaje) << c.indice << c.texto;
    EXPECT_EQ(ValidaCeldaCotizacion(columna_captura::kCantidad, QStringLiteral("0"), false), compras::textos::captura::kCantidadCelda);
    // The brand is measured without its surrounding spaces, so " X " counts as one letter and is
    // refused, unless the last argument exempts the client from brands. A blank brand that gets
    // through this way is stored as N/A.
    EXPECT_EQ(ValidaCeldaCotizacion(columna_captura::kMarca, QStringLiteral(" X "), false), compras::textos::captura::kMarcaCelda);
    EXPECT_FALSE(ValidaCeldaCotizacion(columna_captura::kMarca, QStringLiteral(" X "), true));
    EXPECT_EQ(MarcaAGuardar(QStringLiteral("  ")), QStringLiteral("N/A"));
    // A new line proposes the delivery time already captured before it, here 8 for the third line.
    // The first line has none before it and starts at 0.
    std::vector<LineaCapturada> lineas(3);
    lineas[1].tiempoEntrega = 8;
    EXPECT_EQ(TiempoEntregaInicial(lineas, 2), 8);
    EXPECT_EQ(TiempoEntregaInicial(lineas, 0), 0);
}

// The function only decides where the cursor goes; it receives the lines, the position and the
// key, and returns the effect. A row of the table therefore describes one key press completely.
TEST(CapturaCotizacion, LasTeclasDeLaRejillaSiguenLaTabla)
{
    // The first line has a brand and the second does not, because the short brand case needs a
    // line that fails when Enter leaves its brand.
    std::vector<LineaCapturada> lineas{Linea("2", "1", std::nullopt), Linea("3", "1", std::nullopt)};
    lineas[0].marca = QStringLiteral("Scribe");
    namespace c = columna_captura;
    using T = TeclaCaptura;
    // Enter on a price jumps to the next line's brand, passing over the cells before it, and after
    // the last line it goes to the header. Left leaps to the previous line's price, so on the
    // first line it does nothing, whereas Esc steps back one column. While a cell is being edited
    // the brand is not checked here, because the cell's own check handles it.
    const struct {
        const char* caso;
        int fila, columna;
        T tecla;
        bool editando;
        bool mueve;
        int aFila, aColumna;
        bool encabezado;
        std::optional<QString> mensaje;
    } casos[] = {
        {"Enter avanza una columna", 0, c::kUnidad, T::Enter, false, true, 0, c::kMarca, false, {}},
        {"Enter en el precio va a la marca de la siguiente", 0, c::kPrecio, T::Enter, false, true, 1, c::kMarca, false, {}},
        {"Derecha en el precio igual", 0, c::kPrecio, T::Derecha, true, true, 1, c::kMarca, false, {}},
        {"pasado el último precio sigue el encabezado", 1, c::kPrecio, T::Enter, false, false, 0, 0, true, {}},
        {"marca corta se rechaza", 1, c::kMarca, T::Enter, false, false, 0, 0, false, compras::textos::captura::kMarcaCelda},
        {"en el editor la revisa la celda", 1, c::kMarca, T::Derecha, true, true, 1, c::kTiempoEntrega, false, {}},
        {"Izquierda en la unidad al precio anterior", 1, c::kUnidad, T::Izquierda, false, true, 0, c::kPrecio, false, {}},
        {"Izquierda salta columnas", 0, c::kUnidad, T::Izquierda, false, false, 0, 0, false, {}},
        {"Esc en la cantidad al precio anterior", 1, c::kCantidad, T::Esc, false, true, 0, c::kPrecio, false, {}},
        {"Esc retrocede una", 0, c::kPrecio, T::Esc, false, true, 0, c::kTiempoEntrega, false, {}},
        {"Derecha salta la cantidad", 0, c::kDescripcion, T::Derecha, false, true, 0, c::kUnidad, false, {}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        const EfectoTecla e = TeclaRejillaCaptura(lineas, k.fila, k.columna, k.tecla, k.editando, false);
        EXPECT_EQ(e.mueve, k.mueve);
        // The target is compared only when the cursor moves, since otherwise the row and column of
        // the effect carry no meaning.
        if (k.mueve) { EXPECT_EQ(std::pair(e.fila, e.columna), std::pair(k.aFila, k.aColumna)); }
        EXPECT_EQ(e.aEncabezado, k.encabezado);
        EXPECT_EQ(e.mensaje, k.mensaje);
    }
    // A quantity of 0 holds the cursor in its cell in the same way as a short brand does.
    lineas[1].cantidad = Moneda();
    EXPECT_EQ(TeclaRejillaCaptura(lineas, 1, c::kCantidad, T::Derecha, false, false).mensaje, compras::textos::captura::kCantidadCelda);
    // A click on a cell that is not captured is sent to one that is: the amount leads to the
    // price, and the code to the brand.
    EXPECT_EQ(ColumnaDeClic(c::kImporte), c::kPrecio);
    EXPECT_EQ(ColumnaDeClic(c::kCodigo), c::kMarca);
}

// Follows the arithmetic of advance, balance and periods, and keeps two results apart: no value
// when a figure cannot be worked out, and 0 when there is simply no advance.
TEST(TerminosPago, ElAnticipoYLosPeriodosSobreElTotal)
{
    const Moneda mil = M("1000");
    EXPECT_EQ(AnticipoDePorcentaje(mil, M("30")), M("300"));
    EXPECT_EQ(PorcentajeDeAnticipo(mil, M("250")), M("25"));
    EXPECT_EQ(PorcentajeDeAnticipo(Moneda(), M("250")), std::nullopt) << "a total of 0 derives no percentage";
    EXPECT_EQ(PorcentajeDeAnticipo(M("-1000"), M("250")), std::nullopt) << "nor one below 0";
    // No percentage is no advance, and no advance 0 %, whatever the shared rule would work out.
    EXPECT_EQ(AnticipoDePorcentaje(mil, M("-30")), Moneda());
    EXPECT_EQ(PorcentajeDeAnticipo(mil, M("-250")), Moneda());
    // The flags decide what each payment form opens. The advance form enables the percentage and a
    // second line for the balance; the credit form enables the days of its own line.
    solicitudes::BanderasFormaPago anticipo{QStringLiteral("ANTICIPO"), true, false, true, false};
    solicitudes::BanderasFormaPago credito{QStringLiteral("CREDITO"), false, true, false, false};

    TerminosPago t;
    t.EligeForma(0, 5, anticipo);
    EXPECT_TRUE(t.porcentajeHabilitado);
    EXPECT_TRUE(t.saldoHabilitado);
    EXPECT_FALSE(t.esquemas[0].diasHabilitado);
    t.porcentaje = M("30");
    t.importe = M("300");
    t.EligeForma(1, 2, credito);
    EXPECT_TRUE(t.esquemas[1].diasHabilitado);
    // Choosing a credit form starts it with one period, so the amount per period never divides by
    // 0 before the user types a number.
    EXPECT_EQ(t.esquemas[1].periodos, 1);
    t.esquemas[1].dias = 30;
    t.esquemas[1].periodos = 2;
    EXPECT_EQ(t.ImportePeriodo(1, mil), M("350"));
    EXPECT_EQ(t.ImportePeriodo(0, mil), std::nullopt);

    TerminosPago c;
    c.EligeForma(0, 2, credito);
    EXPECT_FALSE(c.saldoHabilitado);
    c.esquemas[0].dias = 30;
    c.esquemas[0].periodos = 3;
    // Without an advance the whole total is divided, and 1000 / 3 is kept to four decimals.
    EXPECT_EQ(c.ImportePeriodo(0, mil), M("333.3333"));

    // An advance or a period amount past the money type is none, never a wrapped-round amount.
    const Moneda grande = M("90000000000000");
    // 2000 % of 90 trillion is 1,800 trillion, beyond the type. In the next check the divisor is
    // so small that the percentage itself overflows.
    EXPECT_EQ(AnticipoDePorcentaje(grande, M("2000")), std::nullopt);
    EXPECT_EQ(PorcentajeDeAnticipo(M("0.0001"), grande), std::nullopt);
    // A copy is used because t is needed unchanged for the last checks. The negative advance
    // raises the balance to 990 trillion: with one period that is too large, but with two the
    // result is 495 trillion and is valid. So only the final amount has to fit, and not the sum on
    // the way to it.
    TerminosPago n = t;
    n.importe = M("-90000000000000");
    n.esquemas[1].periodos = 1;
    EXPECT_EQ(n.ImportePeriodo(1, M("900000000000000")), std::nullopt);
    n.esquemas[1].periodos = 2;
    EXPECT_EQ(n.ImportePeriodo(1, M("900000000000000")), M("495000000000000"));

    // Choosing line 1 again empties the advance and the balance.
    t.EligeForma(0, 2, credito);
    EXPECT_FALSE(t.porcentajeHabilitado);
    EXPECT_EQ(t.importe, std::nullopt);
    // The second line has to return to its initial state as a whole, because days or periods left
    // over from the earlier balance would otherwise still be there under a form that has no
    // balance.
    EXPECT_EQ(t.esquemas[1], solicitudes::EsquemaPago{});
}

// Each step repairs only the fault just reported, which shows the order of the checks: percentage,
// days of the balance, then currency. The advance's amount is not set at any point, so accepting
// the terms does not depend on it.
TEST(TerminosPago, AceptarRevisaEnOrden)
{
    solicitudes::BanderasFormaPago anticipo{QStringLiteral("ANTICIPO"), true, false, true, false};
    solicitudes::BanderasFormaPago credito{QStringLiteral("CREDITO"), false, true, false, false};
    solicitudes::BanderasFormaPago libre{QStringLiteral("SIN DEFINIR"), false, false, false, true};
    namespace tx = compras::textos::terminos;
    TerminosPago t;
    t.EligeForma(0, 5, anticipo);
    EXPECT_EQ(t.RevisaAceptar(), tx::kPorcentaje);
    t.porcentaje = M("30");
    t.EligeForma(1, 2, credito);
    EXPECT_EQ(t.RevisaAceptar(), tx::kDiasSaldo);
    t.esquemas[1].dias = 30;
    EXPECT_EQ(t.RevisaAceptar(), tx::kMoneda);
    t.moneda = 1;
    EXPECT_EQ(t.RevisaAceptar(), std::nullopt);
    TerminosPago c;
    c.EligeForma(0, 2, credito);
    c.moneda = 1;
    // The same missing days give a different message here, because the credit is on the first line
    // and not on the balance of an advance.
    EXPECT_EQ(c.RevisaAceptar(), tx::kDias);
    TerminosPago s;
    s.EligeForma(0, 6, libre);
    EXPECT_EQ(s.RevisaAceptar(), std::nullopt) << "no currency needed";
}

// Adds nothing to the base fixture. It gives these tests a suite name of their own, which the last
// line of the file needs in order to run them on each engine.
class CapturaCotizacionBD : public PruebaCaptura {};

// The key is checked in the order it is typed: number, group, quotation. Each function receives
// the fields before its own, so a missing group can be told from a missing number.
TEST_P(CapturaCotizacionBD, LaLlaveSeRevisaCampoPorCampo)
{
    // Request 11 is cancelled beforehand for the case of quotation 58-1-1. The group check still
    // accepts 58 with group 2; the cancellation is reported only when the quotation number is
    // checked.
    Ejecuta(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_Situacion = 4 WHERE SMSC_Consecutivo = 11"));
    using E = RevisionLlave::Estado;
    namespace tx = compras::textos::llave;
    // A number of 0 is turned down without any message, while a group or quotation of 0 has one.
    // The checks are stored as functions so that each query runs inside the loop, under the name
    // of its case.
    const struct {
        const char* caso;
        std::function<RevisionLlave()> revisa;
        E estado;
        QString mensaje;
    } casos[] = {
        {"número 0", [&] { return RevisaConsecutivo(*con, 0); }, E::Silenciosa, {}},
        {"número inexistente", [&] { return RevisaConsecutivo(*con, 99); }, E::Rechazada, tx::kNoExisteConsecutivo},
        {"número", [&] { return RevisaConsecutivo(*con, 57); }, E::Aceptada, {}},
        {"grupo 0", [&] { return RevisaGrupo(*con, 57, 0); }, E::Rechazada, tx::kFaltaGrupo},
        {"grupo inexistente", [&] { return RevisaGrupo(*con, 57, 2); }, E::Rechazada, tx::kNoExisteGrupo},
        {"grupo", [&] { return RevisaGrupo(*con, 58, 2); }, E::Aceptada, {}},
        {"cotización 0", [&] { return RevisaNumero(*con, {57, 1, 0}); }, E::Rechazada, tx::kFaltaNumero},
        {"cotización inexistente", [&] { return RevisaNumero(*con, {57, 1, 3}); }, E::Rechazada, tx::kNoExisteNumero},
        {"solicitud cancelada", [&] { return RevisaNumero(*con, {58, 1, 1}); }, E::Cancelada, tx::kSolicitudCancelada},
        {"cotización", [&] { return RevisaNumero(*con, {57, 1, 2}); }, E::Aceptada, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const RevisionLlave r = c.revisa();
        EXPECT_EQ(r.estado, c.estado);
        EXPECT_EQ(r.mensaje, c.mensaje);
    }
    const RevisionLlave r = RevisaConsecutivo(*con, 57);
    EXPECT_EQ(r.solicitud, 10);
    EXPECT_EQ(r.recibio, QStringLiteral("Ana Ruiz"));
}

TEST_P(CapturaCotizacionBD, LaNavegacionMuestraLaMenorCotizacionDeCadaNumeroConSusLineas)
{
    // This flag separates two outcomes that both return no key: reaching the end, where it stays
    // true, and a failed query.
    bool ok = false;
    EXPECT_EQ(CotizacionVecina(*con, Desplazamiento::Inicio, 0, ok), (LlaveCotizacion{57, 1, 1}));
    EXPECT_EQ(CotizacionVecina(*con, Desplazamiento::Siguiente, 57, ok), (LlaveCotizacion{58, 1, 1}));
    EXPECT_EQ(CotizacionVecina(*con, Desplazamiento::Fin, 0, ok), (LlaveCotizacion{58, 1, 1}));
    EXPECT_EQ(CotizacionVecina(*con, Desplazamiento::Anterior, 58, ok), (LlaveCotizacion{57, 1, 1}));
    EXPECT_EQ(CotizacionVecina(*con, Desplazamiento::Siguiente, 58, ok), std::nullopt);
    EXPECT_TRUE(ok);
    // 57-1-2 has the same lines as 57-1-1 under its own key: only its own are loaded.
    Ejecuta(QStringLiteral("DELETE FROM COM_SolicCOTD WHERE SMSC_ConsecCOM = 57 AND SCOC_Numero = 2 AND SCOC_Renglon = 3"));
    // Quotation 2 has just lost its third line, so loading two lines and not three shows that the
    // query filters by the full key and not only by the number.
    CotizacionCapturada q;
    auto doc = Abre(con, {57, 1, 2}, q);
    EXPECT_EQ(q.proveedor, 2);
    EXPECT_EQ(doc->CountDetalle(), 2);
    ASSERT_EQ(q.lineas.size(), 2u);
    EXPECT_EQ(q.lineas[0].codigo, QStringLiteral("P-001"));
    // P-016 carries the 16 % tax type; the services the type of 0 %.
    auto d1 = Abre(con, k571, q);
    ASSERT_EQ(q.lineas.size(), 3u);
    // The fallback of 1 makes an unset percentage fail the comparison. A tax type of 0 % must
    // arrive as a real 0.
    EXPECT_EQ(q.lineas[0].porcentajeImpuesto.value_or(M("1")), Moneda());
    EXPECT_EQ(q.lineas[2].porcentajeImpuesto, M("16"));
    EXPECT_FALSE(q.urgente);
}

TEST_P(CapturaCotizacionBD, GuardarEscribeLoCapturadoYConservaLoAjeno)
{
    Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SCOC_Estatus = 'X', SCOC_FechaCuadro = '2026-11-30 00:00:00', "
                           "SCOC_ObseCuadro = 'Revisado' WHERE SMSC_ConsecCOM = 57; "
                           "UPDATE COM_SolicCOTD SET SCOC_Cantidad = 0 WHERE SMSC_ConsecCOM = 57 AND SCOC_Numero = 1 AND SCOC_Renglon = 2"));
    DialogosGuionados dialogos;
    CotizacionCapturada q;
    auto doc = Abre(con, k571, q);
    ASSERT_EQ(q.lineas.size(), 2u) << "the line without quantity is not captured";
    // The line number is the stored one and not the position in the vector. Saving by position
    // would write the third line's data over the second.
    EXPECT_EQ(q.lineas[1].renglon, 3);
    Captura(q);
    q.lineas[1].marca.clear();
    const TotalesCotizacion t = CalculaTotales(q.lineas, 2);
    const auto r = GuardaCotizacion(*con, q, Credito(30, 3), t.total);
    ASSERT_EQ(r.estado, GuardadoCotizacion::Estado::Guardada) << UltimoError().toStdString();
    // The save is told in the status line.
    EXPECT_EQ(dialogos.avisos,
              QStringList{QStringLiteral("Cotización guardada: consecutivo de compras 57, grupo 1, cotización 1 del proveedor 1.")});
    EXPECT_EQ(Lineas(k571), QStringLiteral("1 P-001 5 Acme 10.33 0; 2 P-002 0  0 0; 3 P-016 4 N/A 10.33 6.61"));
    EXPECT_EQ(Cabecera(k571), QStringLiteral("Luis Pérez|0|X|2026-11-30|Revisado"));
    // 51.65 + 41.32 + 6.61 of tax = 99.58 over 3 periods.
    EXPECT_EQ(Terminos(k571), QStringLiteral("1:2 30x3 33.1933"));
    EXPECT_EQ(Lineas({57, 1, 2}), QStringLiteral("1 P-001 5  0 0; 2 P-002 2  0 0; 3 P-016 4  0 0")) << "no other quotation";

    // Reopened, both lines of an advance and its balance come back with their flags.
    TerminosPago a;
    a.EligeForma(0, 5, solicitudes::BanderasFormaPago{{}, true, false, true, false});
    a.porcentaje = M("30");
    a.importe = M("300");
    a.EligeForma(1, 2, solicitudes::BanderasFormaPago{{}, false, true, false, false});
    a.esquemas[1].dias = 30;
    a.esquemas[1].periodos = 2;
    a.detalle = QStringLiteral("Contra entrega");
    a.moneda = 1;
    // The same object is saved a second time without being reopened, and its own earlier save must
    // not be taken for a change from elsewhere. The total is used as given: (1000 - 300) / 2 = 350
    // per period.
    ASSERT_EQ(GuardaCotizacion(*con, q, a, M("1000")).estado, GuardadoCotizacion::Estado::Guardada);
    EXPECT_EQ(Terminos(k571), QStringLiteral("1:5 0x0 0; 2:2 30x2 350"));
    TerminosPago leidos;
    bool hay = false;
    ASSERT_TRUE(CargaFormaPago(*con, k571, leidos, hay));
    EXPECT_TRUE(hay);
    // Comparing the whole object also covers the flags that enable each field, which have to be
    // rebuilt on loading.
    EXPECT_EQ(leidos, a);
}

TEST_P(CapturaCotizacionBD, UnaCotizacionCambiadaEnOtraEstacionNoSeSobrescribe)
{
    // A quotation counts as changed when someone else saves it and also when its request renews
    // the lines, even over the same connection. One that already has a purchase order gets its own
    // state, so that the user can be told the order's number.
    const struct {
        const char* caso;
        std::function<void()> cambia;
        GuardadoCotizacion::Estado estado;
    } casos[] = {
        {"guardada en otra estación",
         [&] {
             // A second connection plays the other workstation: it opens, changes and saves the
             // quotation while the first one still holds its older copy.
             const auto otra = base->Abre();
             CotizacionCapturada q2;
             auto d2 = Abre(otra, k571, q2);
             Captura(q2);
             q2.datos.cotizo = QStringLiteral("Otra estación");
             ASSERT_EQ(GuardaCotizacion(*otra, q2, Credito(15, 1), M("10")).estado, GuardadoCotizacion::Estado::Guardada);
             otra->Cierra();
         },
         GuardadoCotizacion::Estado::Modificada},
        {"líneas renovadas por la solicitud",
         [&] { ASSERT_TRUE(solicitudes::ActualizaSolicitudCotizacion(con, 10, true)); },
         GuardadoCotizacion::Estado::Modificada},
        {"ordenada", [&] { Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SMSC_FolioORC = 1234 WHERE SMSC_ConsecCOM = 57")); },
         GuardadoCotizacion::Estado::Ordenada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears the order number, the name and the terms that the previous case left, as
        // otherwise an ordered quotation would hide the result of the next case.
        Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SMSC_FolioORC = 0, SCOC_Cotizo = NULL; "
                               "DELETE FROM COM_FormaPagoCotizacion"));
        CotizacionCapturada q;
        auto doc = Abre(con, k571, q);
        c.cambia();
        // The snapshot is taken after the other change and before the save. Equality afterwards
        // therefore proves that the other workstation's data is still there, and not merely the
        // data as first opened.
        const QString cabecera = Cabecera(k571), lineas = Lineas(k571), terminos = Terminos(k571);
        Captura(q);
        const auto r = GuardaCotizacion(*con, q, Credito(30, 1), M("100"));
        EXPECT_EQ(r.estado, c.estado);
        if (c.estado == GuardadoCotizacion::Estado::Ordenada) { EXPECT_EQ(r.folioOrden, 1234); }
        EXPECT_EQ(Cabecera(k571), cabecera);
        EXPECT_EQ(Lineas(k571), lineas);
        EXPECT_EQ(Terminos(k571), terminos);
    }
}

// Header, lines and terms are saved together or not at all, so a failure in the terms must leave
// the other two as they were.
TEST_P(CapturaCotizacionBD, UnaFallaAlGuardarLosTerminosNoEscribeNada)
{
    CotizacionCapturada q;
    auto doc = Abre(con, k571, q);
    Captura(q);
    // A first successful save gives the tables known contents, so the comparisons further down are
    // made against real terms and not against an empty table.
    ASSERT_EQ(GuardaCotizacion(*con, q, Credito(30, 1), M("100")).estado, GuardadoCotizacion::Estado::Guardada);
    const QString cabecera = Cabecera(k571), lineas = Lineas(k571), terminos = Terminos(k571);
    // Registers a failing procedure under the name the save calls. The replacement lasts until the
    // procedures are registered again, so the checks in between use EXPECT: an ASSERT would leave
    // the test early with the failing one still in place.
    sql::RegistraProcedimiento(QStringLiteral("COM_GuardaFormaPago"), [](sql::LlamadaProcedimiento& p) {
        return p.Falla(sql::nativo::kErrorGeneral, QStringLiteral("sin espacio"));
    });
    // Both the header and a line are changed, so that a partial write of either would show up.
    q.datos.cotizo = QStringLiteral("Marta Gómez");
    q.lineas[0].marca = QStringLiteral("Otra");
    EXPECT_EQ(GuardaCotizacion(*con, q, Credito(60, 2), M("100")).estado, GuardadoCotizacion::Estado::Falla);
    EXPECT_EQ(Cabecera(k571), cabecera);
    EXPECT_EQ(Lineas(k571), lineas);
    EXPECT_EQ(Terminos(k571), terminos);
    EXPECT_EQ(terminos, QStringLiteral("1:2 30x1 100"));
    // Once the procedure works again the same form saves.
    RegistraProcedimientosCompras();
    // The failed attempt must leave the captured object fit for another try, without reopening it.
    // 100 over two periods gives 50.
    EXPECT_EQ(GuardaCotizacion(*con, q, Credito(60, 2), M("100")).estado, GuardadoCotizacion::Estado::Guardada);
    EXPECT_EQ(Terminos(k571), QStringLiteral("1:2 60x2 50"));
}

TEST_P(CapturaCotizacionBD, GuardarRehusaUnImporteQueNoCabeEnSuColumnaSinEscribirNada)
{
    // Called without the window's checks, the save stored an amount past its column on SQLite
    // (PostgreSQL refused it with its raw overflow error); now both refuse it, naming the line.
    namespace tx = compras::textos::captura;
    const Moneda maximo = Moneda::MaximoColumna();
    // One ten-thousandth above the column's maximum is the smallest amount that must be refused,
    // and it still fits in the money type.
    const Moneda pasado = Moneda::DeDiezmilesimos(maximo.Diezmilesimos() + 1);
    // Each case spoils one value of a quotation that is otherwise valid: a price, an amount, the
    // sum of the totals, the terms' total or the advance. The message must name the line when one
    // is at fault, counted from 1.
    const struct {
        const char* caso;
        std::function<void(CotizacionCapturada&, TerminosPago&, Moneda&)> cambia;
        QString mensaje;
    } casos[] = {
        {"precio del renglón 2", [&](CotizacionCapturada& q, TerminosPago&, Moneda&) { q.lineas[1].precio = pasado; },
         tx::kImporteRenglonExcede.arg(2)},
        {"importe del renglón 1", [&](CotizacionCapturada& q, TerminosPago&, Moneda&) { q.lineas[0].importe = pasado; },
         tx::kImporteRenglonExcede.arg(1)},
        // Quantity and price each fit, their product passes the money type: the line's figures
        // are no amount (0.00 in the line), and were stored as 0.00.
        {"cantidad por precio del renglón 2",
         [&](CotizacionCapturada& q, TerminosPago&, Moneda&) {
             // 1000 times the column's maximum is beyond the money type, so recalculating cannot
             // leave a usable amount in the line. The save has to notice this from the quantity
             // and the price.
             q.lineas[1].cantidad = M("1000");
             q.lineas[1].precio = maximo;
             CalculaTotales(q.lineas, 2);
         },
         tx::kImporteRenglonExcede.arg(2)},
        {"suma de los totales",
         [&](CotizacionCapturada& q, TerminosPago&, Moneda&) { q.lineas[0].total = q.lineas[1].total = maximo; },
         tx::kTotalExcede},
        {"total de los términos", [&](CotizacionCapturada&, TerminosPago&, Moneda& total) { total = pasado; },
         tx::kTotalExcede},
        {"anticipo", [&](CotizacionCapturada&, TerminosPago& t, Moneda&) {
             // The advance is enabled directly, without choosing a form, so that its amount is the
             // only thing that differs from valid terms.
             t.porcentajeHabilitado = true;
             t.porcentaje = M("30");
             t.importe = pasado;
         },
         compras::textos::terminos::kAnticipoExcede},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new recorder for each case keeps the count below from including messages of the
        // previous one.
        DialogosGuionados dialogos;
        CotizacionCapturada q;
        auto doc = Abre(con, k571, q);
        Captura(q);
        // Calculated before the case spoils its value, so every other figure is valid. A case that
        // sets an amount by hand is not recalculated, which would overwrite it.
        CalculaTotales(q.lineas, 2);
        const QString cabecera = Cabecera(k571), lineas = Lineas(k571), terminos = Terminos(k571);
        TerminosPago t = Credito(30, 1);
        Moneda total = M("100");
        c.cambia(q, t, total);
        // A new name is set so that the header would differ from its snapshot if anything were
        // written.
        q.datos.cotizo = QStringLiteral("Marta Gómez");
        EXPECT_EQ(GuardaCotizacion(*con, q, t, total).estado, GuardadoCotizacion::Estado::Excedida);
        EXPECT_EQ(dialogos.Cuenta(c.mensaje), 1);
        EXPECT_EQ(Cabecera(k571), cabecera);
        EXPECT_EQ(Lineas(k571), lineas);
        EXPECT_EQ(Terminos(k571), terminos);
    }
}

// Called without the window, the save stored a quotation the window refuses (no one who
// quoted, no currency, no date or time, a line without quantity); now it refuses it with the
// window's own message and writes nothing, alike on both engines.
TEST_P(CapturaCotizacionBD, GuardarRehusaLoQueLaVentanaRehusaSinEscribirNada)
{
    namespace tx = compras::textos::captura;
    // The cases repeat the window's rules on data that reaches the save directly. Blank spaces
    // count as no name, and a date or time that was never set is refused like one out of range.
    const struct {
        const char* caso;
        std::function<void(CotizacionCapturada&)> cambia;
        QString mensaje;
    } casos[] = {
        {"sin quién cotizó", [](CotizacionCapturada& q) { q.datos.cotizo = QStringLiteral("  "); }, tx::kCotizo},
        {"sin moneda", [](CotizacionCapturada& q) { q.datos.moneda = 0; }, tx::kMoneda},
        {"sin fecha", [](CotizacionCapturada& q) { q.datos.fecha = QDate(); }, tx::kFecha},
        {"sin hora", [](CotizacionCapturada& q) { q.datos.hora = QTime(); }, tx::kHora},
        {"renglón sin cantidad", [](CotizacionCapturada& q) { q.lineas[0].cantidad = Moneda(); },
         tx::kCantidadProducto.arg(QStringLiteral("PRODUCTO 1"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DialogosGuionados dialogos;
        CotizacionCapturada q;
        auto doc = Abre(con, k571, q);
        Captura(q);
        // The message for a missing quantity includes the product's description, so it is fixed
        // here to make the expected text known.
        q.lineas[0].descripcion = QStringLiteral("PRODUCTO 1");
        CalculaTotales(q.lineas, 2);
        const QString cabecera = Cabecera(k571), lineas = Lineas(k571), terminos = Terminos(k571);
        c.cambia(q);
        // The state for missing data is not the one for amounts that do not fit, so a caller can
        // tell the two refusals apart.
        EXPECT_EQ(GuardaCotizacion(*con, q, Credito(30, 1), M("100")).estado, GuardadoCotizacion::Estado::Rechazada);
        EXPECT_EQ(dialogos.Cuenta(c.mensaje), 1) << dialogos.Textos().join('|').toStdString();
        EXPECT_EQ(Cabecera(k571), cabecera);
        EXPECT_EQ(Lineas(k571), lineas);
        EXPECT_EQ(Terminos(k571), terminos);
    }
}

// Tests written with TEST_P do not run until their suite is instantiated, and the name given here
// must match the fixture class. Each of them then runs once per database engine.
PROVEXA_INSTANCIA_MOTORES(CapturaCotizacionBD);
