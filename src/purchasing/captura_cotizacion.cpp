/*
 * Computes the amounts of a quotation being captured and checks what was typed, cell by cell,
 * field by field and as a whole. CalculaTotales writes each line's amount, tax and total back into
 * the lines, and ImportesGuardadosFallan later tests those stored figures, so it has to run after
 * it on the same lines. The whole-quotation check walks the table of PasosCotizacion, whose steps
 * add what they find to one shared result. Sums are kept as optionals throughout, so a figure too
 * large for the money type is refused instead of being printed or saved as a smaller one.
 */
#include "purchasing/captura_cotizacion.h"

#include <cmath>

#include "core/redondeo.h"

namespace provexa::compras {

namespace {

// Moneda counts ten-thousandths, so 100 of them are 0.01 and 10 are 0.001.
const Moneda kCentavo = Moneda::DeDiezmilesimos(100);
const Moneda kMilesima = Moneda::DeDiezmilesimos(10);

// A percentage as a rate kept to four decimals (16 -> 0.16).
Moneda Tasa(Moneda porcentaje)
{
    // Integer division cuts toward zero, so the half added must carry the sign of the value. For
    // example 10.6666 is 106666, plus 50 is 106716, and over 100 gives 1067, the rate 0.1067.
    const int64_t d = porcentaje.Diezmilesimos();
    return Moneda::DeDiezmilesimos((d + (d >= 0 ? 50 : -50)) / 100);
}

// The date typed as dd/mm/yyyy (or any text the reader takes); invalid when it is none.
QDate Fecha(const QString& texto)
{
    bool ok = false;
    const QDate f = NuloAFecha(texto.trimmed(), {}, &ok);
    return ok ? f : QDate();
}

// Text that does not follow the pattern gives an invalid time, which HoraAceptada then refuses.
QTime Hora(const QString& texto) { return QTime::fromString(texto.trimmed(), QStringLiteral("H:mm")); }

// Dates before 1 January 2002 are refused along with invalid ones.
bool FechaAceptada(const QDate& f) { return f.isValid() && f >= QDate(2002, 1, 1); }
// HHMM above 0: midnight or an empty time is no time.
bool HoraAceptada(const QTime& h) { return h.isValid() && (h.hour() > 0 || h.minute() > 0); }

// The result for any figure that does not fit: CalculaTotales returns this fresh value rather than
// its half-filled one, so no partial sum leaves with `cabe` false.
TotalesCotizacion NingunTotalCotizacion()
{
    TotalesCotizacion t;
    t.cabe = false;
    return t;
}

}  // namespace

bool ImporteCotizacionCabe(const std::vector<LineaCapturada>& lineas, int fila, bool esCantidad, const QString& texto)
{
    // The size is tested as a double first, so a text past the column's maximum never reaches the
    // conversion to money.
    if (std::fabs(Val(texto)) > Moneda::MaximoColumna().ADoble()) return false;
    std::vector<CantidadPrecio> importes;
    for (size_t i = 0; i < lineas.size(); ++i) {
        CantidadPrecio l{lineas[i].cantidad, lineas[i].precio};
        // Only the edited cell takes the typed value; the other lines keep theirs, and the list is
        // judged as it would stand after the edit.
        if (int(i) == fila) (esCantidad ? l.cantidad : l.precio) = TextoAMoneda(texto);
        importes.push_back(l);
    }
    return ImportesCabenColumna(importes);
}

TotalesCotizacion CalculaTotales(std::vector<LineaCapturada>& lineas, int decimalesRedondeo)
{
    TotalesCotizacion t;
    // A line or a sum past the money type makes the quotation's figures no amount: never a line
    // taken as 0.00 or a total short of it.
    TotalExacto importes, impuestos, totales;
    for (LineaCapturada& l : lineas) {
        const std::optional<Moneda> producto = Moneda::Producto(l.cantidad, l.precio);
        // Zero, not empty: a line without a tax percentage has a valid tax of 0.00, while an empty
        // optional means the tax did not fit.
        std::optional<Moneda> impuesto = Moneda();
        if (producto && l.porcentajeImpuesto && *l.porcentajeImpuesto > Moneda()) {
            impuesto = Moneda::Producto(Redondea2Moneda(*producto), Tasa(*l.porcentajeImpuesto));
            // With two decimals each line's tax is rounded before it is summed; otherwise its four
            // decimals last until the sum. Three lines of 10.03 at 16 % have 1.6048 of tax each:
            // rounded first they add to 4.80, otherwise 4.8144 becomes 4.81.
            if (impuesto && decimalesRedondeo == 2) impuesto = Redondea2Moneda(*impuesto);
        }
        const std::optional<Moneda> total = producto && impuesto ? Moneda::Suma(Redondea2Moneda(*producto), *impuesto)
                                                                 : std::nullopt;
        if (!total) t.cabe = false;
        l.importe = producto ? Redondea2Moneda(*producto) : Moneda();
        l.impuesto = total ? *impuesto : Moneda();
        l.total = total.value_or(Moneda());  // without `cabe` no figure of the quotation is an amount
        importes.Agrega(producto ? std::optional<Moneda>(l.importe) : std::nullopt);
        impuestos.Agrega(impuesto);
        totales.Agrega(total);
    }
    if (!importes.Valor() || !impuestos.Valor() || !totales.Valor()) t.cabe = false;
    // The lines have already been rewritten by now, so after a failure their figures must not be
    // used either.
    if (!t.cabe) return NingunTotalCotizacion();
    t.sumaImportes = *importes.Valor();
    t.sumaImpuestos = *impuestos.Valor();
    t.sumaTotales = *totales.Valor();
    t.subtotal = Redondea2Moneda(t.sumaImportes);
    t.impuesto = Redondea2Moneda(t.sumaImpuestos);
    // Two sums of the type rounded to cents: their sum, and a cent either way, may leave it.
    const std::optional<Moneda> suma = Moneda::Suma(t.subtotal, t.impuesto);
    if (!suma) return NingunTotalCotizacion();
    // A total ending in 01 or 99 cents is moved to the whole unit by changing the tax, never the
    // subtotal. With 86.20 and 13.79 the sum is 99.99, so the tax becomes 13.80 and the total
    // 100.00; with 25.87 and 4.14 it is 30.01, so the tax drops to 4.13.
    const int64_t centavos = (Redondea2Moneda(*suma).Diezmilesimos() / 100) % 100;
    std::optional<Moneda> impuesto = t.impuesto;
    // Without tax there is nothing to absorb the cent: an untaxed 99.99 stays 99.99.
    if (t.impuesto != Moneda()) {
        if (centavos == 1) impuesto = Moneda::Resta(t.impuesto, kCentavo);
        else if (centavos == 99) impuesto = Moneda::Suma(t.impuesto, kCentavo);
    }
    const std::optional<Moneda> total = impuesto ? Moneda::Suma(t.subtotal, *impuesto) : std::nullopt;
    if (!total) return NingunTotalCotizacion();
    t.impuesto = *impuesto;
    t.total = *total;
    return t;
}

// Stops at the first figure that does not fit and returns it as the only fault; nothing returned
// means all of them fit.
std::optional<FallaCotizacion> ImportesGuardadosFallan(const std::vector<LineaCapturada>& lineas)
{
    using F = FallaCotizacion::Foco;
    namespace tx = textos::captura;
    const auto cabe = [](const std::optional<Moneda>& m) { return m && Moneda::CabeColumna(*m); };
    TotalExacto importes, impuestos, totales;
    for (int k = 0; k < int(lineas.size()); ++k) {
        const LineaCapturada& l = lineas[size_t(k)];
        // A quantity × price past the money type leaves the line's figures at 0.00 (no amount):
        // that line is refused, never stored as 0.00.
        if (!cabe(l.cantidad) || !cabe(l.precio) || !cabe(Moneda::Producto(l.cantidad, l.precio)) || !cabe(l.importe) ||
            !cabe(l.impuesto) || !cabe(l.total))
            return FallaCotizacion{F::Celda, tx::kImporteRenglonExcede.arg(k + 1), k, columna_captura::kPrecio,
                                   {tx::kImporteRenglonExcede.arg(k + 1)}, false};
        importes.Agrega(l.importe);
        impuestos.Agrega(l.impuesto);
        totales.Agrega(l.total);
    }
    // The sums belong to no single line, so the cursor goes to the price of the first one.
    if (!cabe(importes.Valor()) || !cabe(impuestos.Valor()) || !cabe(totales.Valor()))
        return FallaCotizacion{F::Celda, tx::kTotalExcede, 0, columna_captura::kPrecio, {tx::kTotalExcede}, false};
    return std::nullopt;
}

namespace {

using FocoCotizacion = FallaCotizacion::Foco;

// One missing thing of a check: the first one found takes the cursor; every one is named.
void FaltaEnCotizacion(std::optional<FallaCotizacion>& r, FocoCotizacion foco, const QString& mensaje, int fila,
                       int columna)
{
    if (!r) r = FallaCotizacion{foco, mensaje, fila, columna, {}, false};
    r->faltas << mensaje;
    // Set even when an earlier fault already holds the cursor, so missing terms can be told apart
    // from the rest.
    if (foco == FocoCotizacion::Terminos) r->faltanTerminos = true;
}

// Each line, in order: its quantity, then its brand (unless the company needs none).
void RevisaRenglonesCotizacion(const RevisionCotizacion& v, std::optional<FallaCotizacion>& r)
{
    namespace tx = textos::captura;
    for (int k = 0; k < int(v.lineas.size()); ++k) {
        const LineaCapturada& l = v.lineas[size_t(k)];
        // A quantity below 0.001 counts as missing: 0.0005 is refused here although it is above
        // zero.
        if (l.cantidad < kMilesima)
            FaltaEnCotizacion(r, FocoCotizacion::Celda, tx::kCantidadProducto.arg(l.descripcion), k, columna_captura::kCantidad);
        if (!v.exentoMarca && l.marca.trimmed().isEmpty())
            FaltaEnCotizacion(r, FocoCotizacion::Celda, tx::kMarcaProducto.arg(l.descripcion), k, columna_captura::kMarca);
    }
}

// Every amount the save stores fits its column, alike on both engines: each line's quantity,
// price, amount, tax and total, and the quotation's sums.
void RevisaImportesCotizacion(const RevisionCotizacion& v, std::optional<FallaCotizacion>& r)
{
    namespace tx = textos::captura;
    const auto cabe = [](const std::optional<Moneda>& m) { return m && Moneda::CabeColumna(*m); };
    TotalExacto importes, impuestos;
    for (int k = 0; k < int(v.lineas.size()); ++k) {
        const LineaCapturada& l = v.lineas[size_t(k)];
        // Works from quantity and price, not from the line's stored figures, so it does not depend
        // on CalculaTotales having run.
        const std::optional<Moneda> importe = Moneda::Producto(l.cantidad, l.precio);
        std::optional<Moneda> impuesto = Moneda();
        if (importe && l.porcentajeImpuesto && *l.porcentajeImpuesto > Moneda())
            impuesto = Moneda::Producto(Redondea2Moneda(*importe), Tasa(*l.porcentajeImpuesto));
        // The order of the tests matters: amount and tax are known to hold a value before the last
        // test dereferences them.
        if (!cabe(l.cantidad) || !cabe(l.precio) || !cabe(importe) || !cabe(impuesto) ||
            !cabe(Moneda::Suma(*importe, *impuesto))) {
            FaltaEnCotizacion(r, FocoCotizacion::Celda, tx::kImporteRenglonExcede.arg(k + 1), k, columna_captura::kPrecio);
            // Leaving at the first bad line keeps the dereferences below valid and avoids a second
            // message about sums that would be incomplete.
            return;
        }
        importes.Agrega(*importe);
        impuestos.Agrega(*impuesto);
    }
    if (!cabe(importes.Valor()) || !cabe(impuestos.Valor()) || !cabe(Moneda::Suma(*importes.Valor(), *impuestos.Valor())))
        FaltaEnCotizacion(r, FocoCotizacion::Celda, tx::kTotalExcede, 0, columna_captura::kPrecio);
}

void RevisaCotizoCotizacion(const RevisionCotizacion& v, std::optional<FallaCotizacion>& r)
{
    // The last argument is the field's index, numbered as in ValidaDatoCotizacion: 0 here, 1 for
    // the currency, 4 for the date and 5 for the time.
    if (v.datos.cotizo.trimmed().size() < 3) FaltaEnCotizacion(r, FocoCotizacion::Dato, textos::captura::kCotizo, 0, 0);
}

void RevisaMonedaCotizacion(const RevisionCotizacion& v, std::optional<FallaCotizacion>& r)
{
    if (v.datos.moneda < 1) FaltaEnCotizacion(r, FocoCotizacion::Dato, textos::captura::kMoneda, 0, 1);
}

void RevisaTerminosCotizacion(const RevisionCotizacion& v, std::optional<FallaCotizacion>& r)
{
    if (!v.terminosDefinidos) FaltaEnCotizacion(r, FocoCotizacion::Terminos, textos::captura::kTerminosPago, 0, 0);
}

void RevisaFechaCotizacion(const RevisionCotizacion& v, std::optional<FallaCotizacion>& r)
{
    if (!FechaAceptada(v.datos.fecha)) FaltaEnCotizacion(r, FocoCotizacion::Dato, textos::captura::kFecha, 0, 4);
}

void RevisaHoraCotizacion(const RevisionCotizacion& v, std::optional<FallaCotizacion>& r)
{
    if (!HoraAceptada(v.datos.hora)) FaltaEnCotizacion(r, FocoCotizacion::Dato, textos::captura::kHora, 0, 5);
}

}  // namespace

// The order of the table also decides which fault takes the cursor. The flag marks the steps that
// run when RevisaCotizacion is asked only for those of the save; amounts and payment terms are
// left out then. The table is built once and the reference stays valid.
const std::vector<PasoCotizacion>& PasosCotizacion()
{
    // In the order the window names what is missing.
    static const std::vector<PasoCotizacion> pasos = {
        {QStringLiteral("renglones"), true, RevisaRenglonesCotizacion},
        // The save checks the figures it stores itself, as stored (ImportesGuardadosFallan).
        {QStringLiteral("importes"), false, RevisaImportesCotizacion},
        {QStringLiteral("quién cotizó"), true, RevisaCotizoCotizacion},
        {QStringLiteral("moneda"), true, RevisaMonedaCotizacion},
        {QStringLiteral("forma de pago"), false, RevisaTerminosCotizacion},
        {QStringLiteral("fecha"), true, RevisaFechaCotizacion},
        {QStringLiteral("hora"), true, RevisaHoraCotizacion},
    };
    return pasos;
}

// Every chosen step runs even after a fault, so one pass gathers all the messages; an empty result
// means nothing is missing.
std::optional<FallaCotizacion> RevisaCotizacion(const RevisionCotizacion& v, bool soloAlGuardar)
{
    std::optional<FallaCotizacion> r;
    for (const PasoCotizacion& p : PasosCotizacion())
        if (!soloAlGuardar || p.alGuardar) p.revisa(v, r);
    return r;
}

std::optional<FallaCotizacion> ValidaCotizacion(const std::vector<LineaCapturada>& lineas, const DatosCotizacion& d,
                                                bool terminosDefinidos, bool exentoMarca)
{
    return RevisaCotizacion(RevisionCotizacion{lineas, d, terminosDefinidos, exentoMarca}, false);
}

std::optional<QString> ValidaDatoCotizacion(int indice, const QString& texto)
{
    namespace tx = textos::captura;
    // Indices without a case, such as 3, are accepted unchecked.
    switch (indice) {
    case 0:
        if (texto.trimmed().size() < 3) return tx::kCotizo;
        break;
    case 1:
        if (TextoALargo(texto.trimmed()) < 1) return tx::kMoneda;
        break;
    case 2:
        if (texto.trimmed().size() < 3) return tx::kFormaPago;
        break;
    case 4:
        if (!FechaAceptada(Fecha(texto))) return tx::kFecha;
        break;
    case 5:
        if (!HoraAceptada(Hora(texto))) return tx::kHoraCampo;
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Stricter on the brand than the whole check: a cell needs two characters once trimmed, while
// RevisaRenglonesCotizacion asks only that it not be blank.
std::optional<QString> ValidaCeldaCotizacion(int columna, const QString& texto, bool exentoMarca)
{
    if (columna == columna_captura::kCantidad && !(TextoAMoneda(texto) > Moneda())) return textos::captura::kCantidadCelda;
    if (columna == columna_captura::kMarca && !exentoMarca && texto.trimmed().size() < 2)
        return textos::captura::kMarcaCelda;
    return std::nullopt;
}

// A line without a time of its own takes the one of the line just above, looking back a single
// line. With times 5, 0, 0 the second line gets 5 and the third gets 0 unless the second was
// filled in first. `i` must be a valid index.
int32_t TiempoEntregaInicial(const std::vector<LineaCapturada>& lineas, int i)
{
    const int32_t propio = lineas[size_t(i)].tiempoEntrega;
    if (i < 1 || propio >= 1) return propio;
    return lineas[size_t(i - 1)].tiempoEntrega;
}

QString MarcaAGuardar(const QString& marca)
{
    // A brand of blanks only is stored as N/A too, which covers companies that may leave it empty.
    const QString m = marca.trimmed();
    return m.isEmpty() ? QStringLiteral("N/A") : m;
}

bool ExentoDeMarca(const QString& nombreEmpresa)
{
    // The match is by part of the name and letter case counts, so a change in how the company's
    // name is written can turn the brand requirement back on.
    return nombreEmpresa.contains(QStringLiteral("TECNOLOGICA DE Calvessa")) ||
           nombreEmpresa.contains(QStringLiteral("Nelvaro"));
}

}  // namespace provexa::compras
