#pragma once
// frmProdSolicitadosEntregados: the filters of the report of products requested or bought
// against what a warehouse issued (ordering, kind, detail, account and cost-centre levels,
// dates, products, warehouse) and the check that runs before it prints.

#include <QList>
#include <array>

#include "purchasing/filtros_reportes_compras.h"
#include "purchasing/forms/forma_reporte_ordenes.h"
#include "purchasing/reporte_productos_entregados.h"

class QLabel;
class QRadioButton;

namespace provexa::controles {
class sCheck;
class sLabel;
}  // namespace provexa::controles

namespace provexa::compras {

class CampoAlmacenReporte;

class frmProdSolicitadosEntregados : public FormaReporteOrdenes {
    Q_OBJECT
public:
    explicit frmProdSolicitadosEntregados(QWidget* padre = nullptr);

    // A warehouse is required and the end date may not come before the start; both messages
    // can be shown. True when printing may go on.
    bool ValidaFiltros() const;
    RangoFechasReporte Fechas() const;
    // What the report is handed.
    CriteriosProductosEntregados Criterios() const;

    std::array<QRadioButton*, 3> OpOrdenadoPor{};
    QRadioButton* opSolicitados = nullptr;
    QRadioButton* opComprados = nullptr;
    controles::sCheck* ChkDetalle = nullptr;
    controles::sCheck* chkImportesSalidas = nullptr;
    QList<controles::sText*> txtCuenta;
    QList<QLabel*> lblCuenta;
    QList<controles::sText*> txtCCostos;
    QList<QLabel*> lblCcosto;
    controles::sText* txtFechadel = nullptr;
    controles::sText* txtFechaal = nullptr;
    controles::sText* txtProductos = nullptr;
    CampoAlmacenReporte* Almacen = nullptr;
    controles::sText* stxtCES2 = nullptr;  // "stxtCES(2)"
    controles::sLabel* slblCES2 = nullptr;

protected:
    void Imprime() override;
};

}  // namespace provexa::compras
