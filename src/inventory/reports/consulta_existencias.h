#pragma once
// The rows of the stock reports: every product the filter admits with its balance at a date in
// each warehouse (one statement: products, the balance at the date, the supplier relation when
// the report groups or filters by supplier, and the purchase unit), sorted by warehouse, by the
// group columns and by the order chosen. A product without movements up to the date gives one
// row with warehouse 0 and no existence.

#include <QDate>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "core/valores.h"
#include "inventory/reports/filtro_stock.h"

namespace provexa::inventario {

struct FilaExistencia {
    QString codigo;
    QString descripcion;
    int agrupador = 0, genero = 0, linea = 0, sublinea = 0, subsublinea = 0, subsubsublinea = 0;
    QString ubicacion;
    QString unidad;  // empty when the unit is missing
    Moneda maximo, minimo, reorden;
    int proveedor = 0;
    int almacen = 0;
    Moneda existencia;  // 0 when there is no movement up to the date
    Moneda costo;
};

// The rows of the filter at the date, of the context's company on its connection; `extra` adds a condition on the same columns (the
// reorder comparisons). The lists and the warehouse field are written back normalised. The
// existence classes of the filter take part only for the forms that have them. Nothing after
// a failure, reported through ManejaErrorBD.
std::optional<std::vector<FilaExistencia>> ConsultaExistencias(const ContextoSesion& ctx, FiltroStock& filtro,
                                                               const QDate& fecha, const CondicionSQL& extra = {});

}  // namespace provexa::inventario
