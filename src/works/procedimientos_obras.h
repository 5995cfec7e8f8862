#pragma once
// Stored procedures of public works by contract.
//
// COM_VD_SPCapturaControldeObra (35 values by position): inserts one row of COM_VD_ControldeObra
//   with status "A". 1 folio, 2 contract date, 3 contract number, 4 programme, 6 fund, 7 origin,
//   8 investment type, 9 works number, 10 works name, 11 and 12 the execution period, 13 tax id,
//   14 contractor, 15 to 18 account, cost centre, supervision account and cost centre
//   (formatted), 23 contract amount, 25 modifying letter, 26 authorisation letter, 27 internal
//   folio, 28 reference, 29 date of the row, 30 payment order number, 31 concept, 32 movement
//   amount, 33 row code, 35 status. Positions 5, 19 to 22, 24 and 34 are accepted and not kept:
//   nothing reads them back. Dates come as dates or as their texts (dd/mm/yyyy); amounts that
//   do not fit the columns fail the call.
// COM_VD_ComprometePresupuestoObra (account, cost centre, amount, date, coupled flag): adds the
//   amount (negative: releases it) to both committed tables, the current row and the month of
//   the date and every later month, under the committed key of the account, cost centre and
//   the works budget item (ClaveCCostoComprometido), with the account's budget keys locked.
// COM_VD_BusquedaObra (mode[, folio]): OBR_Folio of the contract to show, whatever its status:
//   1 the first, 4 the last, 2 the one before the folio, 3 the one after it; no row when there
//   is none.
// COM_VD_BusquedaObraCambios (mode, folio, internal folio): OBR_Folio and OBR_FolioInterno of
//   the contract's movement to show (internal folio 1 and on, any code and status): 1 the first,
//   4 the last, 2 the one before the internal folio, 3 the one after it; no row when there is none.

#include <QString>

namespace provexa::obras {

// The budget item of a works row: for an account coupled with cost centre the 4 characters of
// the cost centre from its 10th, otherwise the 4 characters of the account from its 6th.
QString PartidaObra(const QString& cuenta, const QString& ccosto, bool acoplada);

}  // namespace provexa::obras

namespace provexa {

void RegistraProcedimientosObras();

}  // namespace provexa
