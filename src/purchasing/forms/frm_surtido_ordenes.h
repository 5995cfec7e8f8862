#pragma once
// ReporteOrdenesCompra (supply state of purchase orders by folios, period and supplier) and
// ReporteOrdenesPorProveedor (orders of a period by supplier): their filters.

#include <array>

#include "purchasing/forms/forma_reporte_ordenes.h"

class QRadioButton;

namespace provexa::controles {
class sLabel;
}

namespace provexa::compras {

class FormaOrdenesProveedor : public FormaReporteOrdenes {
    Q_OBJECT
public:
    FormaOrdenesProveedor(const QString& nombre, const QString& titulo, bool surtido, QWidget* padre = nullptr);

    std::array<QRadioButton*, 4> Option1{};  // supply state (ReporteOrdenesCompra)
    controles::sText* sText10 = nullptr;     // "sText1(0)": order folios (ReporteOrdenesCompra)
    controles::sText* sText11 = nullptr;     // "sText1(1)": start date
    controles::sText* sText12 = nullptr;     // "sText1(2)": end date
    controles::sText* txtProv = nullptr;
    controles::sLabel* lblNomProv = nullptr;

protected:
    void Imprime() override;
};

}  // namespace provexa::compras
