#include "inventory/kardex/paso_kardex.h"

#include "core/operaciones_moneda.h"
#include "core/redondeo.h"

namespace provexa {
namespace {

Moneda Absoluto(Moneda x) { return x.Diezmilesimos() < 0 ? Moneda::DeDiezmilesimos(-x.Diezmilesimos()) : x; }
bool EsCero(Moneda x) { return x.Diezmilesimos() == 0; }

bool Negativa(Moneda x) { return x.Diezmilesimos() < 0; }
// A running figure beyond the money type stays beyond every column, with its sign: the posting
// and the rebuild check each figure against its column and refuse it naming the product. Two
// figures of one sign overflow only toward that sign.
Moneda Suma(Moneda a, Moneda b) { return Moneda::Suma(a, b).value_or(MonedaExcedida(Negativa(a))); }

// Nothing held yet: no existence and no cost.
bool Vacio(const EstadoKardex& e) { return EsCero(e.existencia) && EsCero(e.costo); }

// The average cost of an entry that updates it: the value held (|E × C|, or a receipt's |V|)
// plus the line's amount over the existence held plus the quantity.
Moneda Promedio(Moneda valorTenido, Moneda existencia, const MovimientoKardex& mov, int decimales)
{
    const Moneda divisor = Suma(Absoluto(existencia), mov.cantidad);
    if (EsCero(divisor)) return mov.costo;
    return DivideMoneda(Suma(valorTenido, mov.importe), divisor, decimales);
}

}  // namespace

bool EsSalidaKardex(int tipo) { return tipo == kKardexSalida || tipo == kKardexSalidaCompra; }

Moneda RestaKardex(Moneda a, Moneda b) { return Moneda::Resta(a, b).value_or(MonedaExcedida(Negativa(a))); }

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
            r.costo = EsCero(q) ? (Vacio(antes) ? c : C) : DivideMoneda(mov.importe, q, 3);
        else
            r.costo = Promedio(Absoluto(antes.importe), E, mov, 3);
        r.existencia = Suma(E, q);
        break;
    case kKardexSalida:
    case kKardexSalidaCompra:
        r.existencia = RestaKardex(E, q);
        // A warehouse that never held the product issues it at no cost and no value: what it
        // owes is valued when goods come in, never at a cost it never had.
        if (Vacio(antes) && ambito == AmbitoKardex::Almacen) return {r.existencia, Moneda(), Moneda()};
        r.costo = Vacio(antes) ? c : C;
        break;
    case kKardexAjuste:
        r.costo = Vacio(antes) ? c : C;
        r.existencia = ambito == AmbitoKardex::Almacen ? q : Suma(E, diferencia);
        break;
    default:  // kKardexEntrada
        if (EsCero(E) && !Vacio(antes)) {
            // Stock back at 0: the scope takes the line as it is, so the document's value reaches
            // the balances to the cent (1 000 at 7.3333 for 7 333.30 holds 7 333.30, not 7.33 ×
            // 1 000); the cost is the line's only where the movement type updates it.
            r.costo = mov.actualizaCosto ? c : C;
            r.existencia = q;
            r.importe = mov.importe;
            return r;
        }
        if (Vacio(antes))
            r.costo = c;
        else if (!mov.actualizaCosto)
            r.costo = C;
        else if (EsCero(q))
            r.costo = c;  // a cost adjustment: the line only sets the cost
        else
            r.costo = Promedio(Absoluto(MultiplicaMoneda(E, C)), E, mov, 2);
        r.existencia = Redondea2Moneda(Suma(E, q));
        break;
    }
    r.importe = Redondea2Moneda(MultiplicaMoneda(r.costo, r.existencia));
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
        p.importeAjustado = MultiplicaMoneda(despues.costo, diferencia);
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
