#include "inventory/receipts/totales_entrada.h"

#include "core/porcentajes_moneda.h"
#include "core/redondeo.h"
#include "core/textos_moneda.h"

namespace provexa::entradas {

__int128 DivideRedondeando(__int128 a, __int128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    const __int128 q = a / b;
    const __int128 r = a % b;
    if (2 * (r < 0 ? -r : r) >= b) return a < 0 ? q - 1 : q + 1;
    return q;
}

namespace {

const Moneda kCien = Moneda::DeDiezmilesimos(1000000);

}  // namespace

TotalesEntrada CalculaTotales(const std::vector<RenglonTotales>& renglones, const std::array<Moneda, 6>& descuentos,
                              const std::array<Moneda, 10>& gastos)
{
    TotalesEntrada t;
    t.renglones.resize(renglones.size());
    TotalExacto subtotal, impuestos, descuento, recibida, pendiente;
    for (size_t i = 0; i < renglones.size(); ++i) {
        const RenglonTotales& r = renglones[i];
        if (r.importe == Moneda()) continue;
        ResultadoRenglon& salida = t.renglones[i];
        // A row whose discounts or tax leave the money type has no figures: every total it
        // counts in is left without an amount.
        std::optional<Moneda> neto = Redondea3Moneda(r.importe);
        TotalExacto descuentoRenglon;
        auto aplica = [&](Moneda porcentaje) {
            if (porcentaje == Moneda() || !neto) return;
            const std::optional<Moneda> d = PorcentajeDe(*neto, porcentaje);
            descuento.Agrega(d);
            descuentoRenglon.Agrega(d);
            neto = d ? Moneda::Resta(*neto, *d) : std::nullopt;
        };
        for (Moneda d : descuentos) aplica(d);
        aplica(r.porDescuento);
        const std::optional<Moneda> impuesto = neto ? PorcentajeDe(*neto, r.porImpuesto) : std::nullopt;
        salida.impuesto = r.porImpuesto == Moneda() || !impuesto ? Moneda() : Redondea3Moneda(*impuesto);
        salida.cabe = neto && impuesto && descuentoRenglon.Valor();
        // Without its figures the row's cells are left blank (`cabe`), never shown as 0.
        salida.descuento = descuentoRenglon.Valor().value_or(Moneda());
        if (!neto) descuento.Agrega(std::nullopt);
        subtotal.Agrega(neto);
        impuestos.Agrega(impuesto);
        recibida.Agrega(r.recibido);
        pendiente.Agrega(r.pendiente);
    }
    t.subtotal = subtotal.Valor();
    t.impuestos = impuestos.Valor();
    t.descuento = descuento.Valor();
    t.cantidadRecibida = recibida.Valor();
    t.cantidadPendiente = pendiente.Valor();
    t.gastos = SumaExacta(gastos);
    t.total = t.subtotal && t.impuestos ? Moneda::Suma(*t.subtotal, *t.impuestos) : std::nullopt;
    t.totalEntrada = t.total && t.gastos ? Moneda::Suma(*t.total, *t.gastos) : std::nullopt;

    if (t.gastos == Moneda() || renglones.empty()) return t;
    if (t.subtotal == Moneda()) {
        // Nothing to spread the expenses over: no share, no remainder.
        for (size_t i = 0; i < renglones.size(); ++i)
            if (renglones[i].importe != Moneda()) t.renglones[i].prorrateo = Moneda();
        return t;
    }
    // Without a subtotal (or with an unknown row) no share can be worked out: the cells are left
    // alone and the receipt, which cannot be saved so, is not posted.
    if (!t.Caben()) return t;
    // Every share lies within 0 and 100 times what the amounts hold, so their sum fits.
    Moneda suma;
    for (size_t i = 0; i < renglones.size(); ++i) {
        if (renglones[i].importe == Moneda()) continue;
        const __int128 base = __int128(renglones[i].importe.Diezmilesimos()) - t.renglones[i].descuento.Diezmilesimos();
        // (base / subtotal × 100) to three decimals, halves away from zero.
        const __int128 milesimas = DivideRedondeando(base * 100 * 1000, t.subtotal->Diezmilesimos()) * 10;
        if (milesimas > INT64_MAX || milesimas < INT64_MIN) return t;
        const Moneda parte = Moneda::DeDiezmilesimos(int64_t(milesimas));
        const std::optional<Moneda> nueva = Moneda::Suma(suma, parte);
        if (!nueva) return t;
        t.renglones[i].prorrateo = parte;
        suma = *nueva;
    }
    ResultadoRenglon& primero = t.renglones[0];
    const std::optional<Moneda> resto = Moneda::Resta(kCien, suma);
    // A blank share of the first row counts as 0.
    const std::optional<Moneda> conResto =
        resto ? Moneda::Suma(primero.prorrateo.value_or(Moneda()), *resto) : std::nullopt;
    if (conResto) primero.prorrateo = conResto;
    return t;
}

QString TextoImporteEntrada(Moneda m)
{
    return ImagenMoneda(Redondea2Moneda(m), QStringLiteral("###,###.00"));
}

QString TextoImporteEntrada(const std::optional<Moneda>& m)
{
    return m ? TextoImporteEntrada(*m) : QString();
}

}  // namespace provexa::entradas
