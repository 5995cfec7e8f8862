#pragma once
// The writers of the grid catalogues: one procedure per member, registered by its name, built
// from the member's description. Values by position as the member lists them; action 0 lists
// every row, 10 lists them by key (orden 0) or description (orden 1), 3 saves one row, 4
// deletes one.
//
// A save under old key 0 is an insert, so a key another workstation stored meanwhile fails
// with the duplicate-key error instead of overwriting that row; a save under a stored key
// rewrites that row (and re-keys it), or inserts it again when it is gone. A delete removes the
// row stored under the old key. Rows still named elsewhere are refused by the database (547).

#include "catalogs/miembros_catalogo.h"
#include "platform/sql/procedimientos.h"

namespace provexa::catalogos {

// Action codes of the grid catalogues' and the classification levels' procedures.
namespace accion_catalogo {
constexpr int kListar = 0;
constexpr int kGuardar = 3;
constexpr int kBorrar = 4;
constexpr int kListarOrdenado = 10;
}  // namespace accion_catalogo

// Runs the member's procedure on a call (for registration and tests).
bool EjecutaProcedimientoCatalogo(const MiembroCatalogo& m, sql::LlamadaProcedimiento& p);
void RegistraProcedimientoCatalogo(const MiembroCatalogo& m);

}  // namespace provexa::catalogos

namespace provexa {

// GEN_SP_TipoMoneda, GEN_SP_TipoImpuesto, GEN_SP_TipoProducto, GEN_SP_unidad,
// GEN_SP_AgrupadorProducto, INV_SP_TipoOrigenDestino, INV_SP_Almacen,
// INV_SP_DestinosPartidasAlternas, the four classification levels and GEN_SP_Producto.
void RegistraProcedimientosCatalogos();

}  // namespace provexa
