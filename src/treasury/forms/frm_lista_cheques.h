#pragma once
// What the two cheque hand-over windows share: the date, the five search filters (cheque
// number, journal type with its name, journal number, concept, beneficiary), Buscar, the search
// grid above and the list being built below with its total, the buttons, and the printout
// with the wait cursor. The cash-desk window adds its folio, the cancelled mark and Cancelar.

#include <QWidget>
#include <memory>

#include "treasury/forms/rejilla_lista.h"
#include "treasury/pagos/cheques_entregados.h"

class QGridLayout;

namespace provexa::controles {
class sButton;
class sLabel;
class sText;
}  // namespace provexa::controles

namespace provexa::pagos {

class frmListaCheques : public QWidget {
    Q_OBJECT
public:
    ~frmListaCheques() override;

    controles::sText* txtFecha = nullptr;
    controles::sText* txtFolio = nullptr;  // cash-desk lists only
    controles::sText* txtCheque = nullptr;
    controles::sText* txtTipo = nullptr;
    controles::sLabel* lblTipo = nullptr;
    controles::sText* txtNumero = nullptr;
    controles::sText* txtConcepto = nullptr;
    controles::sText* txtBeneficiario = nullptr;
    controles::sButton* btnBuscar = nullptr;
    RejillaLista* fg = nullptr;
    RejillaLista* fgEntregados = nullptr;
    controles::sLabel* lblTotal = nullptr;
    controles::sLabel* lblCancelado = nullptr;  // cash-desk lists only
    controles::sButton* btnNuevo = nullptr;
    controles::sButton* btnGrabar = nullptr;
    controles::sButton* btnCancelar = nullptr;  // cash-desk lists only
    controles::sButton* btnImprimir = nullptr;
    controles::sButton* btnSalir = nullptr;

    ListaDocumentos& Busqueda() { return *busqueda_; }
    ListaDocumentos& Entregados() { return *entregados_; }

protected:
    // `conFolio`: the cash-desk window's folio, cancelled mark and Cancelar.
    frmListaCheques(const QString& nombre, const QString& titulo, const QString& etiquetaBusqueda, bool conFolio,
                    QWidget* padre);

    // The date field's date; an invalid one when it is empty.
    QDate Fecha() const;
    FiltroCheques Filtro() const;
    // The filters back to their start (type "E"), the total to 0.00 and both grids emptied;
    // the date, folio and cheque number are left alone.
    void LimpiaFiltrosYListas();
    // The date, the filters and both grids (not the folio nor the buttons).
    void HabilitaCampos(bool habilitar);
    // The refusal told, the focus on its field.
    void Rechaza(const RechazoLista& r);
    // The list printed with the wait cursor.
    void ImprimeLista(ImpresionCheques p);

private:
    std::unique_ptr<ListaDocumentos> busqueda_;
    std::unique_ptr<ListaDocumentos> entregados_;
};

}  // namespace provexa::pagos
