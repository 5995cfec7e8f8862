#pragma once
// The stock catalogues of the grid windows: origins and destinations, warehouses, the alternate
// budget item of a destination, the entry and exit types and the asset locations, each described
// for the catalogue grid, with the procedure that writes it.

#include "catalogs/controlador_catalogo.h"
#include "catalogs/miembros_catalogo.h"

namespace provexa::catalogos {

MiembroCatalogo MiembroTipoOrigenDestino();
MiembroCatalogo MiembroAlmacen();
MiembroCatalogo MiembroPartidasAlternas();
// The entry types ("E") or the exit types ("S"): the kind is the fixed value of the grid.
MiembroCatalogo MiembroTipoEntradaSalida(bool entradas);
MiembroCatalogo MiembroUbicaciones();

// The members above that write through a named procedure (entry and exit types and locations
// are written by statements of their own).
const std::vector<MiembroCatalogo>& MiembrosAlmacen();

// The warehouse account typed in the grid, looked up in the accounting database: an account it
// does not hold is reported ("La cuenta no esta registrada"), one it holds is shown by name and
// must be confirmed. The typed text is compared as it is (no pattern); a failed look-up is
// reported and refuses the account. The first is the cell's check, on the context of the
// window's step (a company without accounting database is told so); the second runs on
// `contable`.
bool ConfirmaCuentaAlmacen(const ContextoSesion& ctx, const QString& cuenta);
bool ConfirmaCuentaAlmacen(const sql::ConexionRef& contable, const QString& cuenta);

// F3 in an account column: the accounts of the accounting database in the search dialog (keys of
// up to `anchoClave` characters), on `contable`, the accounting connection of the window's
// handler (a company without accounting database is told so). A chosen account goes into the
// current cell as if typed there and the cell is validated. True when one was chosen.
bool BuscaCuentaEnCelda(const sql::ConexionRef& contable, RejillaDatos& rejilla, VistaCatalogo& vista, int anchoClave);

}  // namespace provexa::catalogos
