#include "inventory/receipts/linea_recibida.h"

#include "core/redondeo.h"
#include "inventory/kardex/paso_kardex.h"

namespace provexa::entradas {
namespace {

Moneda SumaLinea(Moneda a, Moneda b) { return Moneda::Suma(a, b).value_or(a); }
Moneda RestaLinea(Moneda a, Moneda b) { return Moneda::Resta(a, b).value_or(a); }

// E × s / 100 / q to three decimals, halves away from zero, without an intermediate rounding:
// in ten-thousandths, E·s / (100·q) thousandths = E·s / (q · 1000).
Moneda GastoUnitario(Moneda E, Moneda s, Moneda q)
{
    const __int128 r = DivideRedondeando(__int128(E.Diezmilesimos()) * s.Diezmilesimos(),
                                         __int128(q.Diezmilesimos()) * 1000) *
                       10;
    if (r > INT64_MAX || r < INT64_MIN) return {};
    return Moneda::DeDiezmilesimos(int64_t(r));
}

}  // namespace

ValoresLinea CalculaValoresLinea(Moneda q, Moneda c, Moneda D, Moneda s, Moneda E)
{
    ValoresLinea v;
    const bool hayCantidad = q != Moneda();
    if (E != Moneda() && hayCantidad) v.e = GastoUnitario(E, s, q);
    if (D != Moneda() && hayCantidad) v.d = DivideMoneda(D, q, 4);
    v.u = Redondea3Moneda(SumaLinea(RestaLinea(c, v.d), v.e));
    v.L = MultiplicaMoneda(v.u, q);
    v.Eq = Redondea2Moneda(MultiplicaMoneda(v.e, q));
    return v;
}

EntradaRecibida EntradaParaProceso(const EntradaCompra& e, const TotalesEntrada* totales)
{
    EntradaRecibida r;
    r.folio = e.Folio();
    r.proveedor = int(ValorNumerico(e.campos[campo::kProveedor]));
    r.fecha = NuloAFecha(e.campos[campo::kFecha].trimmed());
    for (int k = 0; k < 5; ++k) r.E = SumaLinea(r.E, QuitaComasMoneda(e.campos[size_t(campo::kFlete + 2 * k)]));
    for (size_t i = 0; i < e.renglones.size(); ++i) {
        const RenglonEntrada& g = e.renglones[i];
        LineaRecibida l;
        l.q = QuitaComasMoneda(g[col::kRecibido]);
        l.producto = g[col::kProducto].trimmed();
        if (l.producto.isEmpty() || l.q <= Moneda()) continue;
        l.renglon = int(i);
        l.almacen = int(ValorNumerico(g[col::kAlmacen]));
        l.c = QuitaComasMoneda(g[col::kCosto]);
        l.G = QuitaComasMoneda(g[col::kImporte]);
        if (totales && i < totales->renglones.size()) {
            // What the cells would show: a row without an amount keeps the discount it was
            // cleared to, and a share left alone keeps its cell's.
            const ResultadoRenglon& t = totales->renglones[i];
            l.D = l.G == Moneda() ? QuitaComasMoneda(g[col::kDescuento]) : t.descuento;
            l.s = t.prorrateo ? *t.prorrateo : QuitaComasMoneda(g[col::kProrrateo]);
        } else {
            l.D = QuitaComasMoneda(g[col::kDescuento]);
            l.s = QuitaComasMoneda(g[col::kProrrateo]);
        }
        l.v = CalculaValoresLinea(l.q, l.c, l.D, l.s, r.E);
        r.lineas.push_back(std::move(l));
    }
    return r;
}

}  // namespace provexa::entradas
