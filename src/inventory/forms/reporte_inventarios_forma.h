#pragma once
// ReporteInventarios, "Relación de Existencias": the existence report window, with the
// valuation options.

#include <array>

#include "inventory/forms/forma_reporte_stock.h"
#include "inventory/reports/reporte_inventarios.h"

class QRadioButton;

namespace provexa::inventario {

class ReporteInventarios : public FormaReporteStock {
    Q_OBJECT
public:
    explicit ReporteInventarios(QWidget* padre = nullptr);
    // "Sin Costo", "Costo Promedio", "Ultima Compra", "Precio Venta" (Option1(2) to Option1(5)).
    std::array<QRadioButton*, 4> Valuar{};

protected:
    ResultadoReporteStock Imprime(FiltroStock& f, const QDate& fecha) override;
};

}  // namespace provexa::inventario
