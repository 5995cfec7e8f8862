#pragma once
// The end of a restore: the entries the accounting database still holds for documents the
// restored company database no longer has, for the accountant to reverse in Vantrel. Read on
// connections of its own to the restored database and to the accounting database its company's
// link names (the session's may point elsewhere, or be closed for the restore).

#include <QString>

#include "platform/sql/conexion.h"

namespace provexa::admin {

// The text that ends the restore's message: the list of those entries (kind, number, day,
// amount, documents), also written to the program log; or why they could not be read. Empty
// when there are none, or the company `empresa` of the restored database has no accounting link
// (or the database holds no company row to read it from, which the log keeps).
QString PolizasSinDocumentoTrasRestaurar(const sql::DatosConexion& restaurada, int empresa);

}  // namespace provexa::admin
