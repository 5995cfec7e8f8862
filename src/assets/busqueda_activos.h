#pragma once
// The asset search: by the key when the text names exactly one asset, else by a fragment of
// the inventory number (the first 9 characters typed), else by a fragment of the description
// (the whole text). Deleted assets and assets in storage are listed too.

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::activos {

struct FilaBusquedaActivo {
    int32_t clave = 0;
    QString inventario;
    int32_t resguardo = 0;
    QString descripcion;
};

struct ResultadoBusquedaActivos {
    bool ok = false;       // false: the search failed (shown)
    QString textoCaja;     // what the search box shows afterwards
    std::vector<FilaBusquedaActivo> filas;
};

// Nothing (ok, no rows) for an empty text.
ResultadoBusquedaActivos BuscaActivos(sql::Conexion& con, const QString& texto);

}  // namespace provexa::activos
