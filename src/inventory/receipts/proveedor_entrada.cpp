#include "inventory/receipts/proveedor_entrada.h"

#include "core/basedatos.h"
#include "core/moneda_bd.h"

namespace provexa::entradas {

LecturaProveedorEntrada LeeProveedorDeEntrada(const ConexionRef& con, int32_t clave)
{
    LecturaProveedorEntrada l;
    if (clave < 1) {
        l.ok = true;
        return l;
    }
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT PRO_Nombre, PRO_TipoProveedor, PRO_Descuento1, PRO_Descuento2, PRO_Descuento3, "
                       "PRO_Descuento4, PRO_Descuento5, PRO_Descuento6 FROM GEN_Proveedor WHERE PRO_Clave = ?"),
        {clave});
    if (!rs) return l;
    l.ok = true;
    if (rs->EOF_()) return l;
    ProveedorEntrada p;
    p.nombre = NuloATexto(rs->Campo(QStringLiteral("PRO_Nombre")));
    p.extranjero = NuloALargo(rs->Campo(QStringLiteral("PRO_TipoProveedor"))) == 3;
    for (int k = 0; k < 6; ++k)
        p.descuentos[size_t(k)] = LeeMoneda(rs->Campo(QStringLiteral("PRO_Descuento%1").arg(k + 1)));
    l.proveedor = p;
    return l;
}

}  // namespace provexa::entradas
