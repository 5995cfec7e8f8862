#pragma once
// frmRepOrdenPorFechaLibeacion: the filters of the orders-by-date report (state, date kind,
// period, major accounts) and its query.

#include <array>

#include "core/condiciones.h"
#include "purchasing/forms/forma_reporte_ordenes.h"
#include "purchasing/ordenes_por_fecha.h"

class QRadioButton;

namespace provexa::controles {
class sFrame;
}

namespace provexa::compras {

class frmRepOrdenPorFechaLibeacion : public FormaReporteOrdenes {
    Q_OBJECT
public:
    explicit frmRepOrdenPorFechaLibeacion(QWidget* padre = nullptr);

    // What the fields hold, and the report's statement built from them.
    FiltroOrdenesPorFecha Filtro() const;
    CondicionSQL ConsultaOrdenesPorFecha() const;

    controles::sFrame* fraEstado = nullptr;
    std::array<QRadioButton*, 5> OpEstado{};
    std::array<QRadioButton*, 3> OpFechaDe{};
    controles::sText* txtFechaIni = nullptr;
    controles::sText* txtFechaFin = nullptr;
    controles::sText* txtCuenta0 = nullptr;  // "txtCuenta(0)"

protected:
    void Imprime() override;

private:
    void EligeTipoFecha();
};

}  // namespace provexa::compras
