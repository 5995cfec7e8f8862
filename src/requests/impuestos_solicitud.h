#pragma once
// Taxes and totals of a request's lines. Line taxes come from the product's tax type and are
// always rounded to cents; a one-cent balance keeps the amount and tax of each line, and of the
// totals, from ending in .01 or .99 through rounding alone.

#include <QString>
#include <functional>
#include <optional>

#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "requests/lineas_solicitud.h"

namespace provexa::solicitudes {

// The tax rate (a percentage) of a product: TII_Porcentaje of its tax type; 0 when the product
// or its tax type is missing or the percentage is Null. `ok` false when the read failed.
double TasaImpuestoProducto(sql::Conexion& con, const QString& codigo, bool& ok);

// A product's rate as the calculation asks for it; false stops the calculation (read failed).
using TasaDeProducto = std::function<bool(const QString& codigo, double& tasa)>;


// The one-cent balance: with the net n = amount − tax and the tax t, both rounded to cents,
// when the cents of n + t are .01 the tax loses a cent, when they are .99 it gains one (a tax
// of 0 is left alone). Returns the tax; `importe` becomes n + t.
Moneda BalanceaCentavo(Moneda& importe, Moneda impuesto);
// The same with the net and the tax already rounded as the caller wants them (a tax may keep
// four decimals).
Moneda BalanceaCentavoRedondeado(Moneda& importe, Moneda neto, Moneda impuesto);

struct TotalesSMS {
    Moneda subtotal;
    Moneda impuesto;
    Moneda total;
    bool TodasConImporte = false;
    bool operator==(const TotalesSMS&) const = default;
};

// Recomputes every row from row 1 to the last with a code: its tax from the product's rate,
// quantity and price in their display precision (2 and 4 decimals), its amount, and the
// balance; then the totals. `tipo` is the request type (contract and assigned requests need a
// price on every line: TodasConImporte). Nothing when a rate could not be read, nor (told, the
// lines left as they were from that line on) when a line's amount or tax or a total does not
// fit the column it is stored in. `totalExcedido` is the text that names the document whose
// total does not fit (empty: the request's own).
std::optional<TotalesSMS> CalculaImpuestosSMS(ModeloLineasSMS& lineas, int tipo, const TasaDeProducto& tasa,
                                              const QString& totalExcedido = QString());

// The texts of the total labels ("###,###.#0") and of the grid's amount cells ("#,##0.00",
// prices "#,##0.0000").
QString TextoEtiquetaTotal(Moneda m);
QString TextoMiles(Moneda m, int decimales);

}  // namespace provexa::solicitudes
