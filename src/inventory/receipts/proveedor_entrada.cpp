/*
 * Turns a catalogue supplier into the reduced form the receipt needs, keeping a failed read apart
 * from a key that names no one.
 */
#include "inventory/receipts/proveedor_entrada.h"

#include "catalogs/proveedor.h"
#include "core/moneda_bd.h"

namespace provexa::entradas {

LecturaProveedorEntrada LeeProveedorDeEntrada(const ConexionRef& con, int32_t clave)
{
    LecturaProveedorEntrada l;
    // A key below 1 counts as a successful look-up without supplier, answered without asking the
    // database.
    if (clave < 1) {
        l.ok = true;
        return l;
    }
    const LecturaProveedor leido = LeeProveedor(con, clave, ReintentoLectura::Pregunta);
    l.ok = leido.ok;
    if (!leido.proveedor) return l;
    const Proveedor& p = *leido.proveedor;
    ProveedorEntrada e;
    e.nombre = p.nombre;
    e.extranjero = p.tipoProveedor == 3;
    for (size_t k = 0; k < e.descuentos.size(); ++k)
        e.descuentos[k] = p.descuentos[k] ? LeeMoneda(QVariant(*p.descuentos[k])) : Moneda();
    l.proveedor = e;
    return l;
}

}  // namespace provexa::entradas
