#pragma once
// frmDEVREQUISICIONES, "DEVOLUCIÓN de REQUISICIONES al ALMACEN": captures, saves, browses,
// cancels and processes the returns of processed requisitions. The stock window
// (ventana_documento_stock.h) with the returned requisition, its direction, department, major
// account and cost centre; the grid has one column per account and cost-centre level when the
// company has the accounting link.

#include <vector>

#include "inventory/devoluciones/documento_devrq.h"
#include "inventory/forms/ventana_documento_stock.h"

namespace provexa::devrq {

class frmDEVREQUISICIONES : public stock::VentanaDocumentoStock {
    Q_OBJECT
public:
    explicit frmDEVREQUISICIONES(QWidget* padre = nullptr);

    controles::sText* txtFolREQUISICION = nullptr;
    controles::sText* txtClaveDire = nullptr;
    controles::sText* txtClaveDepa = nullptr;
    controles::sText* txtCuentaMAYOR = nullptr;
    std::vector<controles::sText*> txtCentrodeCostos;
    controles::sLabel* lblNomTitDire = nullptr;
    controles::sLabel* lblNomTitDepa = nullptr;

    DocumentoDevRq& Documento() { return static_cast<DocumentoDevRq&>(Doc()); }

private:
    void Construye() override;
    void Conecta() override;
    void Muestra() override;
    QWidget* CampoDeFoco(FocoDevRq foco) override;
    void BuscaTipo(bool numerico);
};

}  // namespace provexa::devrq
