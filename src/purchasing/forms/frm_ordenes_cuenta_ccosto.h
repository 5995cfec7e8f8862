#pragma once
// frmRepOrdenPorCuentaCCosto: the lines of the purchase orders of a period by account and cost
// centre, filtered level by level.

#include <QList>
#include <array>

#include "purchasing/forms/forma_reporte_ordenes.h"
#include "purchasing/ordenes_cuenta_ccosto.h"

class QLabel;
class QRadioButton;

namespace provexa::compras {

class frmRepOrdenPorCuentaCCosto : public FormaReporteOrdenes {
    Q_OBJECT
public:
    explicit frmRepOrdenPorCuentaCCosto(QWidget* padre = nullptr);

    // What the fields hold.
    FiltroOrdenesCuentaCCosto Filtro() const;

    std::array<QRadioButton*, 2> OrdenxCuenta{};
    controles::sText* txtFechaIni = nullptr;
    controles::sText* txtFechaFin = nullptr;
    QList<controles::sText*> txtCuenta;
    QList<QLabel*> lblCuenta;
    QList<controles::sText*> txtCCosto;
    QList<QLabel*> lblCCosto;

protected:
    void Imprime() override;
};

}  // namespace provexa::compras
