#pragma once
// The stock enquiry of one product: finding it by code or by its supplier's code, moving
// through the products in code order, the display (description, limits, existence and costs,
// last purchase, purchases of the history and month by month for a year, purchases by supplier
// and inventory month by month for a year) and the printout of its whole kardex.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "inventory/reports/arbol_proveedores.h"
#include "inventory/reports/impresion_stock.h"

namespace provexa::inventario {

inline const QString kProductoNoRegistrado = QStringLiteral("El Producto NO está Registrado, verifique...");

enum class Navegacion { Primero, Anterior, Siguiente, Ultimo };

// The product of a typed code, read on `con`: the code normalised, then the supplier's code as
// typed. Not found: the message is shown and nothing comes back (nor after a failure, already
// reported).
std::optional<QString> BuscaProducto(const ConexionRef& con, const QString& tecleado);
// The first, previous, next or last product code from `actual` (the code shown, or empty).
std::optional<QString> NavegaProducto(const ConexionRef& con, Navegacion n, const QString& actual);
// The number of products with a code.
long CuentaProductos(const ConexionRef& con);

constexpr int kFilasCompras = 11, kColumnasCompras = 15;  // FG0: rows 1-10, columns 1-14
constexpr int kFilasInventario = 8, kColumnasInventario = 13;  // Fg: rows 1-7, columns 1-12

struct VistaConsulta {
    QString codigo;  // as stored
    // sLabel1(0) to (4): description, existence, maximum, minimum, reorder point.
    std::array<QString, 5> etiquetas;
    // sText3(0) to (7): average cost, last purchase, replacement, standard, our cost, date of
    // the last purchase, (unused), price.
    std::array<QString, 8> costos;
    std::array<std::array<QString, kColumnasCompras>, kFilasCompras> compras;
    std::array<std::array<QString, kColumnasInventario>, kFilasInventario> inventario;
    std::vector<FilaArbol> arbol;
};

// The display of a product (its code as stored); the month cells add the month rows of every
// warehouse. Nothing after a failure, already reported.
std::optional<VistaConsulta> MuestraProducto(const ContextoSesion& ctx, const QString& codigo, int anioCompras, int anioInventario);

// "VER KARDEX": every kardex row of the product, all warehouses and dates.
ResultadoReporteStock ImprimeKardexProducto(const ContextoSesion& ctx, const QString& codigo);

}  // namespace provexa::inventario
