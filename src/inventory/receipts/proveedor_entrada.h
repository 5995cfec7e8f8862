#pragma once
// The supplier typed into a captured receipt: its name, the discounts it grants (each one
// proposed in its field, a field without a discount closed) and whether it is a foreign supplier,
// whose import and customs-agency expenses the receipt may carry.

#include <QString>
#include <array>
#include <optional>

#include "core/valores.h"
#include "core/sesion.h"

namespace provexa::entradas {

struct ProveedorEntrada {
    QString nombre;                    // PRO_Nombre
    std::array<Moneda, 6> descuentos;  // PRO_Descuento1 to PRO_Descuento6
    bool extranjero = false;           // PRO_TipoProveedor 3
};

struct LecturaProveedorEntrada {
    bool ok = false;                             // false: the look-up failed (told by the caller)
    std::optional<ProveedorEntrada> proveedor;   // nothing: no supplier has the key (or it is below 1)
};

LecturaProveedorEntrada LeeProveedorDeEntrada(const ConexionRef& con, int32_t clave);

namespace textos {
inline const QString kClaveProveedor = QStringLiteral("Indique la Clave correcta del Proveedor...");
// A save the database refused because a key of the receipt names no row (another workstation
// deleted it meanwhile).
inline const QString kReferenciaInexistente = QStringLiteral(
    "La entrada nombra un proveedor, producto o impuesto que ya no existe en los catálogos; no se guardó nada. "
    "Verifique sus claves.");
}  // namespace textos

}  // namespace provexa::entradas
