#pragma once
// The asset situation report: each asset with its direction and department, once per holder
// (the unassigned ones with empty holder columns), filtered by direction, department, holder or
// one asset, optionally only the assets that have a location; and its landscape printout.

#include <QDate>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/condiciones.h"
#include "platform/sql/conexion.h"

namespace provexa::activos {

struct FiltroSituacionActivos {
    // Keys as numbers; 0 (the asset: nothing) for no condition.
    int32_t direccion = 0, departamento = 0, empleado = 0;
    std::optional<int32_t> activo;
    bool conMovimientos = false;
};

// A typed key as a number; nothing when it is 99999999 or more (the report then stops without
// a word). Texts that are no number count as 0.
std::optional<int32_t> ClaveSituacionActivos(const QString& texto);

// The statement: assets whose own direction and department rows exist, ordered by asset and
// holder. "Con movimientos" keeps the assets with a location other than 0.
CondicionSQL SentenciaSituacionActivos(const FiltroSituacionActivos& f);

// One grid row: asset key, inventory, description, brand, model, serial, holder key and name,
// direction and department names, receipt number, location key.
using FilaSituacionActivo = QVariantList;

// The rows of the filter; nothing when the read failed (the errors were shown under "ERROR").
std::optional<std::vector<FilaSituacionActivo>> LeeSituacionActivos(sql::Conexion& con, const FiltroSituacionActivos& f);

// The one text column of a one-row look-up ("" when no row); nothing when it failed (shown).
std::optional<QString> BuscaTextoSituacionActivos(sql::Conexion& con, const QString& sql, const QVariant& clave);

// The filter texts as they stood when the consultation started; the printout heads its pages
// with the department key, the holder's name and the asset's description.
struct InstantaneaSituacionActivos {
    QString departamento, nombreEmpleado, descripcion, direccion, empleado, activo;
};

// "REPORTE  DE  ACTIVOS al dd/MMM/yyyy" in landscape through the report printer.
bool ImprimeSituacionActivos(const std::vector<FilaSituacionActivo>& filas, const InstantaneaSituacionActivos& s,
                             const QDate& hoy = QDate::currentDate());

}  // namespace provexa::activos
