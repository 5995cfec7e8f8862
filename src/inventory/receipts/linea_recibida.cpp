#include "inventory/receipts/linea_recibida.h"

#include "core/operaciones_moneda.h"
#include "core/redondeo.h"

namespace provexa::entradas {
namespace {

// E × s / 100 / q to three decimals, halves away from zero, without an intermediate rounding:
// in ten-thousandths, E·s / (100·q) thousandths = E·s / (q · 1000). None outside the money type.
std::optional<Moneda> GastoUnitario(Moneda E, Moneda s, Moneda q)
{
    const __int128 r = DivideRedondeando(__int128(E.Diezmilesimos()) * s.Diezmilesimos(),
                                         __int128(q.Diezmilesimos()) * 1000) *
                       10;
    if (r > INT64_MAX || r < INT64_MIN) return std::nullopt;
    return Moneda::DeDiezmilesimos(int64_t(r));
}

// D / q to four decimals (as DivideMoneda rounds it); none outside the money type.
std::optional<Moneda> DescuentoUnitario(Moneda D, Moneda q)
{
    const __int128 r = DivideRedondeando(__int128(D.Diezmilesimos()) * 10000, q.Diezmilesimos());
    if (r > INT64_MAX || r < INT64_MIN) return std::nullopt;
    return DivideMoneda(D, q, 4);
}

}  // namespace

ValoresLinea CalculaValoresLinea(Moneda q, Moneda c, Moneda D, Moneda s, Moneda E)
{
    ValoresLinea v;
    const bool hayCantidad = q != Moneda();
    std::optional<Moneda> e = Moneda(), d = Moneda();
    if (E != Moneda() && hayCantidad) e = GastoUnitario(E, s, q);
    if (D != Moneda() && hayCantidad) d = DescuentoUnitario(D, q);
    const std::optional<Moneda> neto = e && d ? Moneda::Resta(c, *d) : std::nullopt;
    const std::optional<Moneda> u = neto ? Moneda::Suma(*neto, *e) : std::nullopt;
    const std::optional<Moneda> L = u ? Moneda::Producto(Redondea3Moneda(*u), q) : std::nullopt;
    const std::optional<Moneda> Eq = e ? Moneda::Producto(*e, q) : std::nullopt;
    v.cabe = L && Eq;
    if (!v.cabe) return v;
    v.e = *e;
    v.d = *d;
    v.u = Redondea3Moneda(*u);
    v.L = *L;
    v.Eq = Redondea2Moneda(*Eq);
    return v;
}

EntradaRecibida EntradaParaProceso(const DocumentoEntrada& d, const TotalesEntrada* totales)
{
    EntradaRecibida r;
    r.folio = d.folio;
    r.proveedor = d.proveedor;
    r.fecha = d.fecha;
    // The expenses spread as the receipt shows them.
    const std::array<Moneda, 10> gastosMostrados = GastosMostrados(d);
    TotalExacto gastos;
    for (int k = 0; k < 5; ++k) gastos.Agrega(gastosMostrados[size_t(2 * k)]);
    // Without their sum no line has its values: each is marked so below.
    r.E = gastos.Valor().value_or(Moneda());
    for (size_t i = 0; i < d.renglones.size(); ++i) {
        if (!d.renglones[i]) continue;
        const LineaEntrada& g = *d.renglones[i];
        LineaRecibida l;
        l.q = g.recibido;
        l.producto = g.producto.trimmed();
        if (l.producto.isEmpty() || l.q <= Moneda()) continue;
        l.renglon = int(i);
        l.almacen = g.almacen;
        l.c = g.costo;
        l.G = g.importe;
        if (totales && i < totales->renglones.size()) {
            // As the window shows them: a row without an amount keeps the discount it was
            // cleared to, and a share left alone keeps its row's.
            const ResultadoRenglon& t = totales->renglones[i];
            l.D = l.G == Moneda() ? g.descuento : t.descuento;
            l.s = t.prorrateo ? *t.prorrateo : g.prorrateo;
        } else {
            l.D = g.descuento;
            l.s = g.prorrateo;
        }
        l.v = CalculaValoresLinea(l.q, l.c, l.D, l.s, r.E);
        // A row whose discount has no amount, or a receipt whose expenses have no sum, has no values.
        const bool descuentoCabe = !totales || i >= totales->renglones.size() || totales->renglones[i].cabe;
        if (!gastos.Valor() || !descuentoCabe) l.v.cabe = false;
        r.lineas.push_back(std::move(l));
    }
    return r;
}

EntradaRecibida EntradaGuardadaParaProceso(const DocumentoEntrada& d)
{
    if (d.lineas == 0) return EntradaParaProceso(d);
    const TotalesEntrada t = TotalesDocumento(d);
    return EntradaParaProceso(d, &t);
}

}  // namespace provexa::entradas
