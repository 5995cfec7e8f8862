#pragma once
// What the windows of the works workbooks share: the text filters beside the account and
// cost-centre boxes (contract, contractor, authorisation letter, works number, fund and investment
// type, typed in upper case), the print button and what the end of a build shows.

#include <functional>

#include "platform/sql/conexion.h"
#include "works/reporte_obras_contrato.h"

class QGridLayout;
class QVBoxLayout;
class QWidget;

namespace provexa::controles {
class sButton;
class sText;
}

namespace provexa::obras {

class FiltroCuentaCCosto;

struct CamposFiltroObras {
    controles::sText *TxtContrato = nullptr, *TxtContratista = nullptr, *TxtOficioAutorizacion = nullptr,
                     *TxtNumeroObra = nullptr, *TxtFondo = nullptr, *TxtTipoInversion = nullptr;

    // The fields with their captions, one per row of `g` from `fila`; the next free row.
    int Crea(QWidget* padre, QGridLayout* g, int fila);
    // Their texts into the workbook's filter.
    void Llena(FiltroObrasContrato& f) const;
};

// `btnIMPRIMIR` at the right of the window's foot; a click runs `imprime`.
controles::sButton* BotonImprimirObras(QWidget* forma, QVBoxLayout* raiz, const std::function<void()>& imprime);

// What the contract and investment workbook windows show under their heading: the account and
// cost-centre boxes (`unNombre` as FiltroCuentaCCosto takes it), the text fields, the print
// button running `imprime`; the first account box takes the focus.
struct FiltrosLibroObras {
    FiltroCuentaCCosto* filtro = nullptr;
    controles::sButton* imprimir = nullptr;
};
FiltrosLibroObras ConstruyeFiltrosLibroObras(QWidget* forma, QVBoxLayout* raiz, bool unNombre, CamposFiltroObras& campos,
                                             const std::function<void()>& imprime);
// After a build: the boxes and the contract emptied for the next workbook.
void LimpiaFiltrosLibroObras(FiltroCuentaCCosto* filtro, const CamposFiltroObras& campos);

// A saved workbook: its name and folder in the status line, then opened when `abre` (the status
// line also says when no program could open it).
void EntregaLibroObras(const QString& archivo, bool abre);

// The end of a build: the no-contract message, or the failure (the file's reason, else the
// database error); a saved workbook opened when `abre`. False after a failure, when the window
// keeps its filters as typed; true when it resets them.
bool TerminaLibroObras(QWidget* forma, FinReporteObras fin, const QString& error, const QString& archivo, bool abre,
                       const sql::ConexionRef& con);

}  // namespace provexa::obras
