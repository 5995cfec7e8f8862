#pragma once
// The existence of one product in every warehouse of the company at a date, as the stock
// document windows show it beside their lines (the panel FgALMACEN): the reserved warehouse 0
// with 0, then every warehouse where the product has a kardex row up to the date, with the
// existence of its last one; a blank row and the total follow.

#include <QDate>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::oes {

struct ExistenciaAlmacen {
    int almacen = 0;
    QString nombre;  // "ALM.S/NOMBRE" when the warehouse has none
    Moneda existencia;
};

// The warehouses in key order; nothing after a database failure (already reported through the
// error handler, with its retry).
std::optional<std::vector<ExistenciaAlmacen>> ExistenciaPorAlmacen(const ConexionRef& con, int empresa,
                                                                   const QString& producto, const QDate& fecha);

// The panel's rows from its first data row: key, name and existence (plain, up to four
// decimals) per warehouse, then, when any was listed, a blank row and the total row (its figure
// blank when the sum does not fit the money type).
std::vector<QStringList> FilasFgALMACEN(const std::vector<ExistenciaAlmacen>& almacenes);

// Both at today's date for the session's company: the rows a form puts into its panel.
std::optional<std::vector<QStringList>> FgALMACEN(const ConexionRef& con, int empresa, const QString& producto);

}  // namespace provexa::oes
