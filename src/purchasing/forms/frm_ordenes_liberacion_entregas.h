#pragma once
// frmRepOCNoLiberadas (orders not released in a period) and frmRepOCEntParciales (deliveries
// of partly received orders, of one order or of all).

#include "purchasing/forms/forma_reporte_ordenes.h"

namespace provexa::compras {

class frmRepOCNoLiberadas : public FormaReporteOrdenes {
    Q_OBJECT
public:
    explicit frmRepOCNoLiberadas(QWidget* padre = nullptr);

    controles::sText* txtFechaINI = nullptr;
    controles::sText* txtFechaFIN = nullptr;

protected:
    void Imprime() override;
};

class frmRepOCEntParciales : public FormaReporteOrdenes {
    Q_OBJECT
public:
    explicit frmRepOCEntParciales(QWidget* padre = nullptr);

    controles::sText* txtFolioOC = nullptr;

protected:
    void Imprime() override;
};

}  // namespace provexa::compras
