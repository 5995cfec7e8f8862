#pragma once
// The editing of a requisition's lines in both grids, without widgets. The standard grid's
// Supr asks before removing a stored line; the extended grid keeps a count of the lines
// completed in order, refuses to start a line below an incomplete or refused one, removes a
// line on Delete without asking, keeps at least 8 rows and puts the toolbar in its capture
// state. Removing a line keeps the document's lines at consecutive positions.

#include <QString>
#include <functional>

#include "catalogs/rejilla_datos.h"
#include "core/cuerpo_detalle.h"
#include "inventory/requisitions/rejilla_requisicion.h"
#include "ui/barra_registro.h"

namespace provexa::requisiciones {

constexpr int kRenglonesMinimosExtendida = 8;

// HabilitaBotonesCaptura: CERRAR in place of CANCELAR; new, change, other, close and save set
// to the flag; delete, search and the navigation off.
void HabilitaBotonesCaptura(ui::EstadoBarra& barra, bool habilita);

// The standard grid's Supr on `fila` (from 0). A stored line outside insert mode asks
// the delete question through `confirma`; No keeps it. Answers whether the document
// lost a line (the window is then modified). The grid row goes whenever the line does, and
// always for a row the document does not hold; one empty row is appended.
bool SuprimeRenglonEstandar(cCuerpoDetalle& documento, catalogos::RejillaDatos& rejilla, int fila, bool& insertado,
                            const std::function<bool()>& confirma);

class CapturaExtendidaRq {
public:
    CapturaExtendidaRq(cCuerpoDetalle& documento, catalogos::RejillaDatos& rejilla, const DisenoRejilla& diseno)
        : doc_(documento), r_(rejilla), d_(diseno) {}

    int completadas = 0;    // lines captured in order; 0 after a load
    bool rechazada = false; // the last quantity check refused its line

    // Before a cell of `fila` is edited: false (the cursor put on the code cell of the row after
    // the last completed line) when the line above is not complete or was refused, or the line
    // has no code outside the code column.
    bool AntesDeEditar(int fila, int columna);
    // Delete on `fila`: false when the line has no code. The toolbar goes to its capture state.
    bool Suprime(int fila, ui::EstadoBarra& barra);
    // The code typed on `fila` is on another line: that line's row (the message told by the
    // caller) after removing `fila` and appending an empty row; -1 when not repeated.
    int QuitaSiRepetido(int fila, const QString& codigo);
    static QString MensajeRepetido(const QString& codigo, int filaOtra);

private:
    bool Completa(int fila) const;
    void QuitaFila(int fila);

    cCuerpoDetalle& doc_;
    catalogos::RejillaDatos& r_;
    const DisenoRejilla& d_;
};

}  // namespace provexa::requisiciones
