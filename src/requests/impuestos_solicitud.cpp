#include "requests/impuestos_solicitud.h"

#include <QHash>
#include <algorithm>
#include <cstdint>

#include "core/redondeo.h"
#include "platform/dialogs/dialogos.h"
#include "requests/codigos_solicitud.h"
#include "requests/reglas_renglones.h"

namespace provexa::solicitudes {

namespace {

Moneda M(double x) { return Moneda::DeDoble(x); }
// Amounts and taxes balanced here are at most a column's maximum (a line or a total past it is
// refused first), so their sums and differences stay far inside the money type: never empty.
Moneda Suma(Moneda a, Moneda b) { return Moneda::Suma(a, b).value_or(Moneda()); }
Moneda Resta(Moneda a, Moneda b) { return Moneda::Resta(a, b).value_or(Moneda()); }
// Cents on the exact amount (the same halves as Redondea2 on four decimals): no digit of a large
// amount is lost to a double.
Moneda R2(Moneda m) { return Redondea2Moneda(m); }

// Cents of the fractional part (the value less its integer part, floored): 0 to 99.
int CentavosDe(Moneda m)
{
    const int64_t d = m.Diezmilesimos();
    int64_t fraccion = d % 10000;
    if (fraccion < 0) fraccion += 10000;
    return int(fraccion / 100);
}

}  // namespace

double TasaImpuestoProducto(sql::Conexion& con, const QString& codigo, bool& ok)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT I.TII_Porcentaje FROM GEN_Producto P INNER JOIN GEN_TipoImpuesto I "
                                               "ON P.TII_Clave = I.TII_Clave WHERE P.PRD_Codigo = ?"),
                                {sql::ClaveBD(codigo.trimmed())});
    ok = bool(rs);
    if (!rs || rs->EOF_()) return 0;
    return NuloADoble(rs->Campo(0));
}

namespace {

// The balance once the net n and the tax t are rounded to cents.
Moneda Balancea(Moneda& importe, Moneda n, Moneda t)
{
    const int centavos = CentavosDe(R2(Suma(n, t)));
    if (t != Moneda()) {
        if (centavos == 1) t = Resta(t, M(0.01));
        else if (centavos == 99) t = Suma(t, M(0.01));
    }
    importe = Suma(n, t);
    return t;
}

}  // namespace

Moneda BalanceaCentavo(Moneda& importe, Moneda impuesto)
{
    return Balancea(importe, R2(Resta(importe, impuesto)), R2(impuesto));
}

Moneda BalanceaCentavoRedondeado(Moneda& importe, Moneda neto, Moneda impuesto)
{
    return Balancea(importe, neto, impuesto);
}

namespace {

// The tax of an amount at a rate (a percentage, in four decimals), in cents, halves away from
// zero: worked on the exact product, so a large amount keeps every digit. No result when it
// leaves the money type.
std::optional<Moneda> ImpuestoDe(Moneda importe, double porcentaje)
{
    // importe × porcentaje in ten-thousandths squared; the tax (that over 100) in whole cents is
    // that over 10^8.
    const __int128 p = static_cast<__int128>(importe.Diezmilesimos()) * Moneda::DeDoble(porcentaje).Diezmilesimos();
    __int128 centavos = p / 100000000;
    const __int128 resto = p % 100000000;
    if (resto >= 50000000) ++centavos;
    else if (resto <= -50000000) --centavos;
    const __int128 d = centavos * 100;
    if (d > INT64_MAX || d < INT64_MIN) return std::nullopt;
    return Moneda::DeDiezmilesimos(static_cast<int64_t>(d));
}

}  // namespace

std::optional<TotalesSMS> CalculaImpuestosSMS(ModeloLineasSMS& lineas, int tipo, const TasaDeProducto& tasa,
                                              const QString& totalExcedido)
{
    TotalesSMS r;
    const bool pideImportes = EsContratoOAsignada(tipo);
    r.TodasConImporte = pideImportes;
    const int ultima = lineas.UltimaConCodigo();
    // Each product's rate is read once per recomputation, however many lines carry it.
    QHash<QString, double> tasas;
    TotalExacto subtotal, impuestos;
    for (int f = 1; f <= ultima; ++f) {
        LineaSolicitud& l = lineas.Fila(f);
        // A blank row between lines is no line: no amount, and no missing price.
        if (l.Vacia()) continue;
        const QString codigo = l.codigo.trimmed();
        auto leida = tasas.constFind(codigo);
        if (leida == tasas.constEnd()) {
            double t = 0;
            if (!tasa(codigo, t)) return std::nullopt;
            leida = tasas.insert(codigo, t);
        }
        const double porcentaje = *leida;
        // The tax uses the quantity as typed; the amount the quantity as the grid shows it.
        const Moneda cantidad = Redondea2Moneda(l.cantidad);
        const std::optional<Moneda> bruto = Moneda::Producto(l.cantidad, l.precio);
        const std::optional<Moneda> importe = Moneda::Producto(cantidad, l.precio);
        std::optional<Moneda> impuesto;
        if (bruto) impuesto = porcentaje > 0 ? ImpuestoDe(*bruto, porcentaje) : Moneda();
        // A line past its column is refused, naming it: never an amount of 0.00 or a cut one.
        if (!importe || !impuesto || !Moneda::CabeColumna(*importe) || !Moneda::CabeColumna(*impuesto)) {
            Mensaje(textos::kImporteRenglonExcedido.arg(f), Icono::Critico, textos::kTituloERROR);
            return std::nullopt;
        }
        l.cantidad = cantidad;
        l.importe = R2(*importe);
        l.impuesto = BalanceaCentavo(l.importe, *impuesto);
        subtotal.Agrega(l.importe);
        impuestos.Agrega(l.impuesto);
        if (pideImportes && l.importe < Moneda::DeDiezmilesimos(10)) r.TodasConImporte = false;  // below 0.001
    }
    const std::optional<Moneda> total =
        subtotal.Valor() && impuestos.Valor() ? Moneda::Suma(*subtotal.Valor(), *impuestos.Valor()) : std::nullopt;
    if (!total || !Moneda::CabeColumna(*subtotal.Valor()) || !Moneda::CabeColumna(*impuestos.Valor()) || !Moneda::CabeColumna(*total)) {
        Mensaje(totalExcedido.isEmpty() ? textos::kImporteExcedido : totalExcedido, Icono::Critico, textos::kTituloERROR);
        return std::nullopt;
    }
    r.impuesto = R2(*impuestos.Valor());
    r.subtotal = R2(*subtotal.Valor());
    Moneda suma = Suma(r.subtotal, r.impuesto);
    r.impuesto = BalanceaCentavo(suma, r.impuesto);
    r.subtotal = Resta(suma, r.impuesto);
    r.total = Suma(r.subtotal, r.impuesto);
    return r;
}

QString TextoMiles(Moneda m, int decimales)
{
    // From the exact amount, halves away from zero: a double would print the largest amounts a
    // column holds with other cents (99,999,999,999,999.99 as 100,000,000,000,000.00).
    decimales = std::clamp(decimales, 0, 4);
    static constexpr int64_t kEscalas[] = {10000, 1000, 100, 10, 1};
    const int64_t escala = kEscalas[decimales];
    const int64_t d = m.Diezmilesimos();
    unsigned __int128 a = d < 0 ? static_cast<unsigned __int128>(-static_cast<__int128>(d)) : static_cast<unsigned __int128>(d);
    a = (a + escala / 2) / escala;  // in units of the last decimal shown
    unsigned __int128 divisor = 1;
    for (int i = 0; i < decimales; ++i) divisor *= 10;
    unsigned long long entero = static_cast<unsigned long long>(a / divisor);
    const unsigned long long fraccion = static_cast<unsigned long long>(a % divisor);
    QString cifras = QString::number(entero);
    for (qsizetype i = cifras.size() - 3; i > 0; i -= 3) cifras.insert(i, QLatin1Char(','));
    QString r = (d < 0 && a != 0 ? QStringLiteral("-") : QString()) + cifras;
    if (decimales > 0) r += QLatin1Char('.') + QStringLiteral("%1").arg(fraccion, decimales, 10, QLatin1Char('0'));
    return r;
}

QString TextoEtiquetaTotal(Moneda m)
{
    // "###,###.#0": no leading zero before the point, always two decimals.
    QString t = TextoMiles(R2(m), 2);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    return t;
}

}  // namespace provexa::solicitudes
