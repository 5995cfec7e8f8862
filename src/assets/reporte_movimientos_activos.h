#pragma once
// The asset movement report: the recorded movements of a date range, optionally of one asset
// (by key or inventory number), from one direction and department and to another; and its
// landscape printout.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

#include "platform/sql/conexion.h"
#include "platform/sql/procedimientos.h"

namespace provexa::activos {

// The window's fields as typed.
struct FiltroMovimientosActivos {
    QDate desde, hasta;
    QString clave, inventario;
    QString origenDireccion, origenDepartamento, destinoDireccion, destinoDepartamento;
};

// The eight arguments of ACT_ListaMovimientos (a null value for no condition): the range
// [desde, hasta + 1 day) when both dates are set, the asset key above 0, the inventory number,
// each direction above 0 and its department when both are above 0 (the origin's padded to six
// digits, the destination's as typed).
QVariantList ArgumentosMovimientosActivos(const FiltroMovimientosActivos& f);

// ACT_ListaMovimientos: one row per movement (inventory, description, previous and current
// location, date, reason) by date. The destination is the movement's own direction and
// department, the origin those of the asset's previous movement; departments are compared by
// number.
bool ListaMovimientosActivosSP(sql::LlamadaProcedimiento& p);

// The rows of the filter; nothing when the call failed (the errors were shown under "ERROR").
std::optional<std::vector<QVariantList>> LeeMovimientosActivos(sql::Conexion& con, const FiltroMovimientosActivos& f);

// "REPORTE DE MOVIMIENTOS DE ACTIVOS DEL desde AL hasta" in landscape through the report printer.
bool ImprimeMovimientosActivos(const std::vector<QVariantList>& filas, const QString& desde, const QString& hasta);

}  // namespace provexa::activos
