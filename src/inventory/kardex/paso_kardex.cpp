#include "inventory/kardex/paso_kardex.h"

#include "core/redondeo.h"

#include <cstdint>
#include <optional>

namespace provexa {
namespace {

Moneda Absoluto(Moneda x) { return x.Diezmilesimos() < 0 ? Moneda::DeDiezmilesimos(-x.Diezmilesimos()) : x; }
bool EsCero(Moneda x) { return x.Diezmilesimos() == 0; }

// A running figure beyond the money type stays beyond every column, with its sign: the posting
// and the rebuild check each figure against its column and refuse it naming the product. Half
// the type's limit, so that rounding it or adding a column's figure to it cannot overflow.
Moneda Excedida(bool negativa)
{
    constexpr int64_t kExcedida = INT64_MAX / 2;
    return Moneda::DeDiezmilesimos(negativa ? -kExcedida : kExcedida);
}
bool Negativa(Moneda x) { return x.Diezmilesimos() < 0; }
// Two figures of one sign overflow only toward that sign.
Moneda Suma(Moneda a, Moneda b) { return Moneda::Suma(a, b).value_or(Excedida(Negativa(a))); }
Moneda Producto(Moneda a, Moneda b) { return Moneda::Producto(a, b).value_or(Excedida(Negativa(a) != Negativa(b))); }

// a ÷ b to `decimales` (b not 0): none when the quotient leaves the money type.
std::optional<Moneda> Division(Moneda a, Moneda b, int decimales)
{
    int64_t unidad = 1;
    for (int i = decimales; i < 4; ++i) unidad *= 10;
    // a/b in units of the last kept decimal: (a·10⁴) / (b·unidad), exact in 128 bits.
    __int128 num = static_cast<__int128>(a.Diezmilesimos()) * 10000;
    __int128 den = static_cast<__int128>(b.Diezmilesimos()) * unidad;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const bool negativo = num < 0;
    if (negativo) num = -num;
    __int128 q = num / den;
    if ((num % den) * 2 >= den) ++q;  // half away from zero
    if (negativo) q = -q;
    const __int128 r = q * unidad;
    if (r > INT64_MAX || r < INT64_MIN) return std::nullopt;
    return Moneda::DeDiezmilesimos(static_cast<int64_t>(r));
}
Moneda Cociente(Moneda a, Moneda b, int decimales)
{
    if (EsCero(b)) return {};
    return Division(a, b, decimales).value_or(Excedida(Negativa(a) != Negativa(b)));
}

// Nothing held yet: no existence and no cost.
bool Vacio(const EstadoKardex& e) { return EsCero(e.existencia) && EsCero(e.costo); }

// The average cost of an entry that updates it: the value held (|E × C|, or a receipt's |V|)
// plus the line's amount over the existence held plus the quantity.
Moneda Promedio(Moneda valorTenido, Moneda existencia, const MovimientoKardex& mov, int decimales)
{
    const Moneda divisor = Suma(Absoluto(existencia), mov.cantidad);
    if (EsCero(divisor)) return mov.costo;
    return Cociente(Suma(valorTenido, mov.importe), divisor, decimales);
}

}  // namespace

bool EsSalidaKardex(int tipo) { return tipo == kKardexSalida || tipo == kKardexSalidaCompra; }

Moneda RestaKardex(Moneda a, Moneda b) { return Moneda::Resta(a, b).value_or(Excedida(Negativa(a))); }

Moneda DivideMoneda(Moneda a, Moneda b, int decimales) { return Cociente(a, b, decimales); }

Moneda MultiplicaMoneda(Moneda a, Moneda b) { return Producto(a, b); }

EstadoKardex PasoKardex(const EstadoKardex& antes, const MovimientoKardex& mov, AmbitoKardex ambito, Moneda diferencia)
{
    const Moneda E = antes.existencia, C = antes.costo;
    const Moneda q = mov.cantidad, c = mov.costo;
    EstadoKardex r;
    switch (mov.tipo) {
    case kKardexCompra:
        // A receipt averages the value held with its net amount, to three decimals; with
        // nothing held (no existence or no value) the cost is the line's own.
        if (EsCero(E) || EsCero(antes.importe))
            r.costo = EsCero(q) ? (Vacio(antes) ? c : C) : Cociente(mov.importe, q, 3);
        else
            r.costo = Promedio(Absoluto(antes.importe), E, mov, 3);
        r.existencia = Suma(E, q);
        break;
    case kKardexSalida:
    case kKardexSalidaCompra:
        r.costo = Vacio(antes) ? c : C;
        r.existencia = RestaKardex(E, q);
        break;
    case kKardexAjuste:
        r.costo = Vacio(antes) ? c : C;
        r.existencia = ambito == AmbitoKardex::Almacen ? q : Suma(E, diferencia);
        break;
    default:  // kKardexEntrada
        if (Vacio(antes))
            r.costo = c;
        else if (!mov.actualizaCosto)
            r.costo = C;
        else if (EsCero(q))
            r.costo = c;  // a cost adjustment: the line only sets the cost
        else
            r.costo = Promedio(Absoluto(Producto(E, C)), E, mov, 2);
        r.existencia = Redondea2Moneda(Suma(E, q));
        break;
    }
    r.importe = Redondea2Moneda(Producto(r.costo, r.existencia));
    return r;
}

void AcumulaPeriodo(AcumuladoPeriodo& p, const MovimientoKardex& mov, const OrigenMovimiento& origen,
                    const EstadoKardex& despues, Moneda diferencia, bool esUltimo)
{
    // A purchase receipt is counted in the purchase columns (compras_existencias.h) only: the
    // period's entries are the other entries, which the stock enquiry shows beside the purchases.
    if (mov.tipo == kKardexCompra) return;
    if (mov.tipo == kKardexAjuste) {
        if (!esUltimo) return;
        p.hayAjuste = true;
        p.ultimoAjuste = origen;
        p.cantidadAjustada = diferencia;
        p.importeAjustado = Producto(despues.costo, diferencia);
    } else if (EsSalidaKardex(mov.tipo)) {
        p.cantidadSalida = Suma(p.cantidadSalida, mov.cantidad);
        p.importeSalida = Suma(p.importeSalida, mov.importe);
        if (!esUltimo) return;
        p.haySalida = true;
        p.ultimaSalida = origen;
        p.costoUltimaSalida = despues.costo;
    } else {
        p.cantidadEntrada = Suma(p.cantidadEntrada, mov.cantidad);
        p.importeEntrada = Suma(p.importeEntrada, mov.importe);
        if (!esUltimo) return;
        p.hayEntrada = true;
        p.ultimaEntrada = origen;
        p.costoUltimaEntrada = despues.costo;
    }
}

Moneda ImporteMes(Moneda importe) { return importe.Diezmilesimos() < 0 ? Moneda() : importe; }

}  // namespace provexa
