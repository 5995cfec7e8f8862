#include "inventory/receipts/totales_entrada.h"

#include <QVariant>

#include "core/redondeo.h"
#include "platform/printing/plantilla.h"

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

Moneda SumaTotales(Moneda a, Moneda b)
{
    return Moneda::Suma(a, b).value_or(a);
}
Moneda RestaTotales(Moneda a, Moneda b)
{
    return Moneda::Resta(a, b).value_or(a);
}

const Moneda kCien = Moneda::DeDiezmilesimos(1000000);

}  // namespace

Moneda PorcentajeDe(Moneda base, Moneda porcentaje)
{
    // ten-thousandths × ten-thousandths / 100 is 10^6 times too fine.
    const __int128 p = __int128(base.Diezmilesimos()) * porcentaje.Diezmilesimos();
    constexpr __int128 escala = 1000000;
    __int128 q = p / escala;
    const __int128 r = p % escala;
    const __int128 ar = r < 0 ? -r : r;
    if (2 * ar > escala || (2 * ar == escala && (q % 2) != 0)) q += p < 0 ? -1 : 1;
    return Moneda::DeDiezmilesimos(int64_t(q));
}

TotalesEntrada CalculaTotales(const std::vector<RenglonTotales>& renglones, const std::array<Moneda, 6>& descuentos,
                              const std::array<Moneda, 10>& gastos)
{
    TotalesEntrada t;
    t.renglones.resize(renglones.size());
    for (size_t i = 0; i < renglones.size(); ++i) {
        const RenglonTotales& r = renglones[i];
        if (r.importe == Moneda()) continue;
        ResultadoRenglon& salida = t.renglones[i];
        Moneda neto = Redondea3Moneda(r.importe);
        auto aplica = [&](Moneda porcentaje) {
            if (porcentaje == Moneda()) return;
            const Moneda d = PorcentajeDe(neto, porcentaje);
            t.descuento = SumaTotales(t.descuento, d);
            salida.descuento = SumaTotales(salida.descuento, d);
            neto = RestaTotales(neto, d);
        };
        for (Moneda d : descuentos) aplica(d);
        aplica(r.porDescuento);
        const Moneda impuesto = PorcentajeDe(neto, r.porImpuesto);
        salida.impuesto = r.porImpuesto == Moneda() ? Moneda() : Redondea3Moneda(impuesto);
        t.subtotal = SumaTotales(t.subtotal, neto);
        t.impuestos = SumaTotales(t.impuestos, impuesto);
        t.cantidadRecibida = SumaTotales(t.cantidadRecibida, r.recibido);
        t.cantidadPendiente = SumaTotales(t.cantidadPendiente, r.pendiente);
    }
    for (Moneda g : gastos) t.gastos = SumaTotales(t.gastos, g);
    t.total = SumaTotales(t.subtotal, t.impuestos);
    t.totalEntrada = SumaTotales(t.total, t.gastos);

    if (t.gastos == Moneda() || renglones.empty()) return t;
    if (t.subtotal == Moneda()) {
        // Nothing to spread the expenses over: no share, no remainder.
        for (size_t i = 0; i < renglones.size(); ++i)
            if (renglones[i].importe != Moneda()) t.renglones[i].prorrateo = Moneda();
        return t;
    }
    Moneda suma;
    for (size_t i = 0; i < renglones.size(); ++i) {
        if (renglones[i].importe == Moneda()) continue;
        const Moneda base = RestaTotales(renglones[i].importe, t.renglones[i].descuento);
        // (base / subtotal × 100) to three decimals, halves away from zero.
        const __int128 milesimas =
            DivideRedondeando(__int128(base.Diezmilesimos()) * 100 * 1000, t.subtotal.Diezmilesimos());
        const Moneda parte = Moneda::DeDiezmilesimos(int64_t(milesimas * 10));
        t.renglones[i].prorrateo = parte;
        suma = SumaTotales(suma, parte);
    }
    ResultadoRenglon& primero = t.renglones[0];
    primero.prorrateo = SumaTotales(primero.prorrateo.value_or(Moneda()), RestaTotales(kCien, suma));
    return t;
}

QString ImagenMoneda(Moneda m, const QString& imagen)
{
    // From the exact digits: a double carries 15 or 16 of them and a column holds 18, and the
    // receipt's cost and amount cells are read back by its posting.
    return impresion::FormatoImagen(QVariant(m.Texto()), imagen);
}

QString TextoImporteEntrada(Moneda m)
{
    return ImagenMoneda(Redondea2Moneda(m), QStringLiteral("###,###.00"));
}

QString TextoCeldaNumero(Moneda m)
{
    // Written straight from the ten-thousandths: a receipt read fills six cells a line with it.
    const qint64 d = m.Diezmilesimos();
    quint64 a = d < 0 ? quint64(0) - quint64(d) : quint64(d);
    char buf[32];
    char* fin = buf + sizeof buf;
    char* p = fin;
    unsigned fraccion = unsigned(a % 10000);
    a /= 10000;
    if (fraccion != 0) {
        int cifras = 4;
        while (fraccion % 10 == 0) {
            fraccion /= 10;
            --cifras;
        }
        for (int i = 0; i < cifras; ++i) {
            *--p = char('0' + fraccion % 10);
            fraccion /= 10;
        }
        *--p = '.';
    }
    do {
        *--p = char('0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (d < 0) *--p = '-';
    return QString::fromLatin1(p, fin - p);
}

}  // namespace provexa::entradas
