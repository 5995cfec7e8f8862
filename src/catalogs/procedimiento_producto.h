#pragma once
// The product procedure GEN_SP_Producto, by position (44 values): action, Folio, PRD_Clave,
// TIP_Clave, TII_Clave, PRD_UsaTipo, the two units, PRD_Codigo, description, observations, the
// four level flags and keys, PRD_Atributo, PRD_Activo, alternate code, serial and lot flags,
// factor, operation, product-or-service flag, registration date, kit and substitute flags,
// supplier's code, expiry flag, TIM_Clave, costing type, TII_Clave2, AGP_Clave, units per
// purchase, location, maximum, minimum, reorder point (minimum before reorder point), the code
// before a change (PRD_CodigoOLD), PRO_Clave and the inventory account.
//
// Actions: 1 reads the product by code; 6, 7, 8, 9 the first, previous, next and last product
// by code (previous and next relative to the code given); each answers one row or none, with
// the descriptions of its keys and its supplier. The reserved product "0" is never shown.
// 5 answers one row whose column Folio is the highest numeric code plus one (Null when no code
// is numeric). 3 saves: with no old code it only inserts (a code another workstation stored
// meanwhile fails with the duplicate-key error), with the internal number the highest plus
// one; with an old code it rewrites that product, first moving it and every row that names it
// to the new code when the two differ (reference checks deferred to the end of the move); an
// old code no product holds any more is stored anew. The supplier value replaces the product's
// shown (first) supplier link, or removes it for 0; the product's other suppliers stay.

#include <QStringList>
#include <utility>
#include <vector>

#include "platform/sql/procedimientos.h"

namespace provexa::catalogos {

namespace accion_producto {
constexpr int kLeer = 1;
constexpr int kGuardar = 3;
constexpr int kNuevoCodigo = 5;
constexpr int kPrimero = 6;
constexpr int kAnterior = 7;
constexpr int kSiguiente = 8;
constexpr int kUltimo = 9;
}  // namespace accion_producto

// Positions of the values (0-based).
namespace valor_producto {
constexpr int kAccion = 0, kFolio = 1, kClave = 2, kTipo = 3, kImpuesto = 4, kUsaTipo = 5, kUnidadCompra = 6,
              kUnidadVenta = 7, kCodigo = 8, kDescripcion = 9, kObservaciones = 10, kUsaLinea = 11,
              kUsaSLinea = 12, kUsaSSLinea = 13, kUsaSSSLinea = 14, kLinea = 15, kSLinea = 16, kSSLinea = 17,
              kSSSLinea = 18, kAtributo = 19, kActivo = 20, kCodigoAlterno = 21, kUsaSerie = 22, kUsaLote = 23,
              kFactor = 24, kOperacion = 25, kEsProducto = 26, kFechaAlta = 27, kKit = 28, kSustituto = 29,
              kCodigoProveedor = 30, kUsaFechaCad = 31, kMoneda = 32, kTipoCosteo = 33, kImpuesto2 = 34,
              kAgrupador = 35, kUnidadEXC = 36, kUbicacion = 37, kMaximo = 38, kMinimo = 39, kReorden = 40,
              kCodigoOLD = 41, kProveedor = 42, kCuenta = 43;
constexpr int kTotal = 44;
}  // namespace valor_producto

bool EjecutaProcedimientoProducto(sql::LlamadaProcedimiento& p);

// The columns (table, column) that hold a product code, as the database's own catalogue lists
// them: those whose foreign key names a product code and every other column named PRD_Codigo;
// false when it could not be read.
bool ColumnasQueNombranProducto(sql::Conexion& con, std::vector<std::pair<QString, QString>>& columnas);
// Rewrites `anterior` as `codigo` in every column that holds a product code (the product's own
// row apart); false when a statement failed (the connection holds the errors).
bool LlevaCodigoAFilas(sql::Conexion& con, const QString& codigo, const QString& anterior);

}  // namespace provexa::catalogos

namespace provexa {

// GEN_SP_Producto.
void RegistraProcedimientoProducto();

}  // namespace provexa
