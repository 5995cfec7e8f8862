#pragma once
// A requisition's lines in step with its document: each grid line is the detail row keyed
// "Row" + its position (first line 0), written by PasaRenglonADocumento; the duplicate-product
// test over the grid.

#include <QString>
#include <optional>
#include <vector>

#include "catalogs/rejilla_datos.h"
#include "core/cuerpo_detalle.h"
#include "core/valores.h"
#include "inventory/requisitions/rejilla_requisicion.h"

namespace provexa::requisiciones {

// One line of the requisition (a grid line with a product, or a stored line).
struct RenglonRq {
    QString codigo;  // normalised product code
    Moneda cantidad, costo, importe;
    QString cuenta{};  // formatted account and cost centre of the level cells (with the link)
    QString ccosto{};
    QString descripcion{};  // the product's name as shown (not stored)
    // What the window typed that this line could not take as typed (it holds 0 there): a
    // quantity or cost that is no plain number (its text), an amount past its column.
    std::optional<QString> cantidadTecleada{}, costoTecleado{};
    bool importeFueraDeColumna = false;
};

// The grid row `fila` as a line, each cell read once; the code normalised to the company's
// product segments, the account and cost centre of the level cells with the link.
RenglonRq RenglonDePantalla(const ConexionRef& contable, const catalogos::RejillaDatos& rejilla, int fila, const DisenoRejilla& diseno,
                            bool enlaceContable);

// Grid rows `desde` to `hasta` (inclusive, those the grid has) as lines without their accounts:
// what the totals below the grid read.
std::vector<RenglonRq> RenglonesDePantalla(const catalogos::RejillaDatos& rejilla, int desde, int hasta,
                                           const DisenoRejilla& diseno);

QString ClaveRenglonRq(int posicion);

// Writes the line at `posicion` into the document: a new detail row (inserted at its position
// when `insertar`, the later rows moving down) or the row already held. The header's company,
// date, format, folio and warehouse are copied; without the accounting link the account and
// cost centre are "SC" and the sub-account numbers 0.
void PasaRenglonADocumento(cCuerpoDetalle& documento, int posicion, const RenglonRq& r, bool enlaceContable,
                           bool insertar = false);

// The first grid row from `desde` to `hasta` other than `fila` whose code (trimmed, upper case)
// is `codigo`; -1 when none.
int FilaProductoRepetido(const catalogos::RejillaDatos& rejilla, int desde, int hasta, const QString& codigo, int fila);

}  // namespace provexa::requisiciones
