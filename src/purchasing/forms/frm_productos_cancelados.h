#pragma once
// frmRepProductosCancelados: the period of the cancelled order lines report.

#include "purchasing/forms/forma_reporte_ordenes.h"

namespace provexa::compras {

class frmRepProductosCancelados : public FormaReporteOrdenes {
    Q_OBJECT
public:
    explicit frmRepProductosCancelados(QWidget* padre = nullptr);

    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;

protected:
    void Imprime() override;
};

}  // namespace provexa::compras
