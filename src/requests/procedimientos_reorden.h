#pragma once
// The procedures of the automatic reorder, called by position:
//
//  PSR_ProcesoGSR (warehouse): computes the proposal of the warehouse for the calling session.
//      A product qualifies when it is an active product (not a service) with a reorder point,
//      stocked in the warehouse (its current balance row, period 999999, exists) and its
//      existence is at or below its reorder point; the quantity proposed brings it up to its
//      maximum (a product already at its maximum is left out). One pre-request per product
//      line, numbered 1, 2 ... in the order of the line keys; every pre-request and product
//      starts ticked. A proposal the session held before is replaced.
//  PSR_ObtenerListaPreSolicitudes (): the session's pre-requests: automatic request number,
//      "Para Uso En" (the warehouse's name), "Linea" (the line's name), generate flag.
//  PSR_ObtenerListaProductos_PreSolicitud (number[, 1]): the products of the pre-request not
//      yet taken into a request: code, description, purchase unit, quantity, reorder point,
//      minimum, maximum, generate flag, existence. With 1: ALM_Clave, PRD_Codigo,
//      PRD_Cantidad of the ticked ones.
//  PSR_GenerarProd (code, flag): ticks (1) or unticks (0) a product of the session's proposal.
//  PSR_InsertaProdGeneradosGSR (number, folio, warehouse): the products of the pre-request that
//      the stored request holds are recorded as generated into it, with the request's quantity,
//      and the request in the history of the proposal's warehouse.
//  PSR_RemueveSR (number): removes what of the pre-request was generated; answers the products
//      left (no row: the pre-request is gone too).
//  PSR_InsertaProdNoGeneradosGSR ([warehouse]): records the products of the session's proposal
//      that went into no request as discarded, under the proposal's own warehouse (the field
//      the user may have changed since is not taken).
//  PSR_EliminaTemporalesGSR (): drops the session's proposal.
//  PSR_ReporteSR, PSR_ReporteProdSR, PSR_ReporteProdDescartados (warehouse): the history, in
//      the columns the report shows.
//  PSR_LimpiarHistorialPSR (warehouse): clears the warehouse's history.
//  PSR_AlmacenSolicSR (purchasing number): ALM_Clave of the reorder request with that number.
//  PSR_InsertaProdSR (code, quantity): a received line of an order, kept for the session until
//  PSR_ActualizaProdSolic_ExC (order): adds what was received to the generated products of the
//      reorder requests behind the order (the lowest folio that generated each product) and
//      forgets the session's received lines.
//
// The proposal lives in work tables keyed by the session (ClaveSesionReorden): each connection
// of this process has its own key, which it keeps when it reconnects, so two workstations (or
// two windows) computing proposals at once never see each other's rows, and a proposal survives
// a lost connection.

#include <QString>
#include <optional>

#include "platform/sql/conexion.h"

namespace provexa::solicitudes {

// The key of the proposal's work rows for a connection.
QString ClaveSesionReorden(const sql::Conexion& con);

// How many products of the warehouse are at or below their reorder point but have no maximum
// above their existence (so nothing is proposed for them), in the company `empresa`'s balances;
// nothing when the read failed.
std::optional<long> ProductosReordenSinMaximo(sql::Conexion& con, int empresa, int32_t almacen);

}  // namespace provexa::solicitudes

namespace provexa {

void RegistraProcedimientosReorden();

}  // namespace provexa
