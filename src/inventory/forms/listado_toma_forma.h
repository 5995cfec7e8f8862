#pragma once
// ListadoTomaInvFisico: the window of the physical count sheet.

#include "inventory/forms/forma_reporte_stock.h"

namespace provexa::inventario {

class ListadoTomaInvFisico : public FormaReporteStock {
    Q_OBJECT
public:
    explicit ListadoTomaInvFisico(QWidget* padre = nullptr);

protected:
    ResultadoReporteStock Imprime(FiltroStock& f, const QDate& fecha) override;
};

}  // namespace provexa::inventario
