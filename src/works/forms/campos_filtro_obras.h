#pragma once
// The text filters the works workbooks share beside the account and cost-centre boxes: contract,
// contractor, authorisation letter, works number, fund and investment type, typed in upper case.

#include "works/reporte_obras_contrato.h"

class QGridLayout;
class QWidget;

namespace provexa::controles {
class sText;
}

namespace provexa::obras {

struct CamposFiltroObras {
    controles::sText *TxtContrato = nullptr, *TxtContratista = nullptr, *TxtOficioAutorizacion = nullptr,
                     *TxtNumeroObra = nullptr, *TxtFondo = nullptr, *TxtTipoInversion = nullptr;

    // The fields with their captions, one per row of `g` from `fila`; the next free row.
    int Crea(QWidget* padre, QGridLayout* g, int fila);
    // Their texts into the workbook's filter.
    void Llena(FiltroObrasContrato& f) const;
};

}  // namespace provexa::obras
