#pragma once
// The kardex and balance rows of products computed again from the movements themselves: the
// posted lines of every stock document (read through the descriptors) and the count
// adjustments (kind 99, which only the kardex holds and which are kept). The movements are
// replayed in kardex order (date; counts last in their day; the order the postings were made
// in, then processing time for documents posted before it was kept; kind; format; folio; line) through PasoKardex from the state the rows before the start left, so the result
// is what posting the same documents in that order leaves.
//
// Everything runs in the caller's transaction (RegeneraKardex opens one when none is open), so
// a failure at any point leaves the rows as they were.

#include <QDate>
#include <QStringList>
#include <optional>

#include "budget/regenera_saldos.h"  // AvanceRegeneracion
#include "core/condiciones.h"
#include "platform/sql/conexion.h"

namespace provexa {

struct ResultadoKardex {
    bool ok = false;
    long movimientos = 0;  // kardex rows written or renumbered
    int productos = 0;     // products whose rows were computed
};

// The products' rows from `desde` on (from their first movement when `desde` is not valid),
// after a change dated `desde`: the kardex rows before it are taken as they stand. The fold
// starts at the first of January of `desde`'s year, from the year row before it and the last
// kardex row of each warehouse before it, for the states and the year's balance rows. The purchase columns are computed again from the
// posted receipts, unless `compras` is false (a posting that adds its own receipt's afterwards).
bool RecalculaKardex(sql::Conexion& con, int empresa, const QStringList& productos, const QDate& desde,
                     bool compras = true);

// As RecalculaKardex (purchase columns as they stand) after a posting dated `desde` among later
// movements: it only added movements, so the fold starts at `desde` itself, from the state the
// kardex row just before it keeps, and reads and writes only what lies from it on. `posteado`:
// the format and folio (the key after the company) of the document the posting claimed (status
// 'A') without writing any of its kardex or balance rows, which this run writes with the rest;
// empty when the posting wrote them.
bool RecalculaKardexTrasPosteo(sql::Conexion& con, int empresa, const QStringList& productos, const QDate& desde,
                               const QVariantList& posteado);

// Told the product whose rows are computed next, once per product that has movements in the
// run, in code order.
using AvanceProductoKardex = std::function<void(const QString& producto)>;

// As RecalculaKardex, for the products given or every product (nullopt), reporting progress.
ResultadoKardex RegeneraKardex(sql::Conexion& con, int empresa, const std::optional<QStringList>& productos,
                               const QDate& desde, const AvanceRegeneracion& avance = {},
                               const AvanceProductoKardex& avanceProducto = {});

// The products of one document (descriptor class and full key, company first) from its date on:
// what a cancellation runs after marking the document 'B'.
bool RegeneraKardexDocumento(sql::Conexion& con, int clase, const QVariantList& llave);
// One product over its whole history.
bool RegeneraKardexProducto(sql::Conexion& con, int empresa, const QString& producto);

// The balance at a date of every product and warehouse the condition (on INV_Kardex columns)
// admits: a statement with columns EMP_Clave, PRD_Codigo, ALM_Clave, Existencia, Costo, taken
// from the last kardex row of each warehouse dated on or before the date.
CondicionSQL ExistenciaAFecha(const QDate& fecha, const CondicionSQL& condicion = {});
// The same balances of every catalogue product in `empresa`'s warehouses that the condition (on
// EMP_Clave and ALM_Clave) admits, found by seeks: each product's warehouses one after another,
// and each warehouse's last row up to the date, so the statement costs what the balances cost,
// whatever the history before the date or the movements after it.
// `lateral`: the engine takes a lateral look-up (sql::AdmiteLateral).
CondicionSQL ExistenciaAFechaPorProducto(const QDate& fecha, int empresa, bool lateral,
                                         const CondicionSQL& condicion = {});

// INV_SP_ReprocesoKardex (Empresa, Codigo, Almacen, Fecha_INI, Fecha_FIN): the product's rows
// computed again from Fecha_INI. INV_ActualizaRestantesOC (receipt folio): the quantities of a
// purchase receipt of the current company given back to its order. Also the procedures of the
// physical count differences.
void RegistraProcedimientosInventario();

}  // namespace provexa
