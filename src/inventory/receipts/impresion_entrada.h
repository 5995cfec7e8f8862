#pragma once
// The purchase receipt printed from its values (its header fields as its window shows them): the
// running header, the receipt's order, programme and supplier data, the supplier discounts, the
// expenses, the status, the product lines with their unit and budget item, the totals, the
// observations and the three signature blocks. The only thing asked while printing is the name of who prepared the document.

#include <QString>

#include "core/sesion.h"
#include "inventory/receipts/documento_entrada.h"

namespace provexa::entradas {

struct ResultadoImpresionEntrada {
    bool ok = false;    // false: a statement or the print failed (reported, no job left open)
    QString direccion;  // the supplier's address as printed (empty when the supplier is missing)
};

// Prints the receipt on gImpresora. `baja`: the cancelled banner is shown.
ResultadoImpresionEntrada ImprimeEntrada(const ConexionRef& con, int empresa, const DocumentoEntrada& e, bool baja);

// The supplier's address from its row's texts, in the printed order and line breaks.
struct DomicilioProveedor {
    QString domicilio, numExterior, numInterior, colonia, ciudad, municipio, estado, pais;
};
QString TextoDireccion(const DomicilioProveedor& d);

// The cascaded discount of one row amount: each supplier percentage in turn, then the row's own,
// each on what the previous ones left; none when it leaves the money type.
std::optional<Moneda> DescuentoRenglon(Moneda importe, const std::array<Moneda, 6>& proveedor, Moneda propio);

}  // namespace provexa::entradas
