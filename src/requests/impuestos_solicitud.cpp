#include "requests/impuestos_solicitud.h"

#include <QHash>
#include <QLocale>
#include <cmath>

#include "core/redondeo.h"
#include "requests/codigos_solicitud.h"

namespace provexa::solicitudes {

namespace {

Moneda M(double x) { return Moneda::DeDoble(x); }
Moneda Suma(Moneda a, Moneda b) { return Moneda::Suma(a, b).value_or(Moneda()); }
Moneda Resta(Moneda a, Moneda b) { return Moneda::Resta(a, b).value_or(Moneda()); }
Moneda R2(Moneda m) { return M(Redondea2(m.ADoble())); }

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

Moneda BalanceaCentavoSinRedondear(Moneda& importe, double impuesto)
{
    return Balancea(importe, M(Redondea2(importe.ADoble() - impuesto)), M(Redondea2(impuesto)));
}

Moneda BalanceaCentavoRedondeado(Moneda& importe, Moneda neto, Moneda impuesto)
{
    return Balancea(importe, neto, impuesto);
}

std::optional<TotalesSMS> CalculaImpuestosSMS(ModeloLineasSMS& lineas, int tipo, const TasaDeProducto& tasa)
{
    TotalesSMS r;
    const bool pideImportes = EsContratoOAsignada(tipo);
    r.TodasConImporte = pideImportes;
    const int ultima = lineas.UltimaConCodigo();
    // Each product's rate is read once per recomputation, however many lines carry it.
    QHash<QString, double> tasas;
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
        const Moneda impuesto =
            porcentaje > 0 ? M(Redondea2(Moneda::Producto(l.cantidad, l.precio).value_or(Moneda()).ADoble() * porcentaje / 100.0)) : Moneda();
        l.cantidad = M(Redondea2(l.cantidad.ADoble()));
        l.precio = M(Redondea4(l.precio.ADoble()));
        l.importe = R2(Moneda::Producto(l.cantidad, l.precio).value_or(Moneda()));
        l.impuesto = BalanceaCentavo(l.importe, impuesto);
        r.subtotal = Suma(r.subtotal, l.importe);
        r.impuesto = Suma(r.impuesto, l.impuesto);
        if (pideImportes && l.importe.ADoble() < 0.001) r.TodasConImporte = false;
    }
    r.impuesto = R2(r.impuesto);
    r.subtotal = R2(r.subtotal);
    Moneda subtotal = Suma(r.subtotal, r.impuesto);
    r.impuesto = BalanceaCentavo(subtotal, r.impuesto);
    r.subtotal = Resta(subtotal, r.impuesto);
    r.total = Suma(r.subtotal, r.impuesto);
    return r;
}

QString TextoMiles(Moneda m, int decimales)
{
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    return us.toString(m.ADoble(), 'f', decimales);
}

QString TextoEtiquetaTotal(Moneda m)
{
    // "###,###.#0": no leading zero before the point, always two decimals.
    QString t = TextoMiles(M(Redondea2(m.ADoble())), 2);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    return t;
}

}  // namespace provexa::solicitudes
