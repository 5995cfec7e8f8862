#pragma once
// The layout of a requisition's lines grid, as a pure function of the variant, the company
// values, the level widths of the account and cost-centre masks and the grid's width (twips):
// product, description and unit; one column per account level and per cost-centre level; then
// quantity, cost and amount. Which account-level column shows the budget item is part of it.

#include <QString>
#include <vector>

#include "inventory/requisitions/configuracion_requisicion.h"

namespace provexa::requisiciones {

struct ColumnaRequisicion {
    QString titulo;
    QString clave;
    int ancho = 0;      // twips
    int maxLargo = 0;   // 0: no limit
    bool oculta = false;
    bool soloLectura = false;
    bool operator==(const ColumnaRequisicion&) const = default;
};

struct DisenoRejilla {
    std::vector<ColumnaRequisicion> columnas;
    int nivelesCuenta = 0;     // A
    int nivelesCCosto = 0;     // C
    int colPrimeraCuenta = -1;  // none without account-level columns
    int colPrimeraCCosto = -1;
    int colCantidad = 0, colCosto = 0, colImporte = 0;
    int colPartida = -1;  // the budget item's account-level column; -1 none

    int Columnas() const { return int(columnas.size()); }
    // Every account-level and cost-centre-level column.
    std::vector<int> ColumnasNiveles() const;
};

// Grid columns 0 to 2.
namespace col_rq {
constexpr int kProducto = 0, kDescripcion = 1, kUnidad = 2;
}

DisenoRejilla DisenaRejilla(const ConfiguracionRequisicion& config, const std::vector<int>& anchosCuenta,
                            const std::vector<int>& anchosCCosto, int anchoRejilla);

// A level's column title: "Niv k" for a level wider than 2 digits, else "Nk".
QString TituloNivel(int nivel, int digitos);

}  // namespace provexa::requisiciones
