#pragma once
// ReportePuntoReorden: the window of the existences against maximum, minimum or reorder point,
// with the nine comparisons.

#include <array>

#include "inventory/forms/forma_reporte_stock.h"
#include "inventory/reports/reporte_punto_reorden.h"

class QRadioButton;

namespace provexa::inventario {

class ReportePuntoReorden : public FormaReporteStock {
    Q_OBJECT
public:
    explicit ReportePuntoReorden(QWidget* padre = nullptr);
    // "> Máximo" … "< P. Reorden" (Option1(2) to Option1(10)).
    std::array<QRadioButton*, kComparaciones> Comparacion{};

protected:
    ResultadoReporteStock Imprime(FiltroStock& f, const QDate& fecha) override;
};

}  // namespace provexa::inventario
