#pragma once
// The writers of the four classification levels (line, subline, sub-subline, sub-sub-subline).
// Values by position: action, key, old key, the parent keys from the nearest parent up to the
// line, description, active flag and sort order. Action 0 lists the rows under the parents by
// key, 10 by key (orden 0) or description (orden 1); 3 saves one row; 4 deletes one. The
// reserved key-0 rows are never listed, written or deleted through them.
//
// A save under old key 0 only inserts, so a key another workstation stored meanwhile fails with
// the duplicate-key error. A save under another stored key moves the row to the new key and
// carries the change to the rows of the lower levels and to the products, with the reference
// checks deferred to the end of the move. A new row gets the key-0 rows beneath it that products
// of the levels not in use name; a delete removes them with it, and is refused (547) while real
// lower rows or products still name the key.

#include "platform/sql/procedimientos.h"

namespace provexa::catalogos {

// 1 line, 2 subline, 3 sub-subline, 4 sub-sub-subline.
bool EjecutaProcedimientoNivel(int nivel, sql::LlamadaProcedimiento& p);

// In the two below `padres` are the parent keys of the level, line first.

// Whether real rows of the lower levels or products name the key; the key-0 rows beneath it
// do not count. false when a statement failed.
bool ClaveNombradaNivel(sql::Conexion& con, int nivel, const QVariantList& padres, qlonglong clave, bool& nombrada);
// Moves the row stored under `anterior` to `nueva` together with the lower rows and products
// that name it, inside the caller's transaction.
bool MueveClaveNivel(sql::Conexion& con, int nivel, const QVariantList& padres, qlonglong anterior, qlonglong nueva);

}  // namespace provexa::catalogos

namespace provexa {

// GEN_SP_Linea, GEN_SP_SLinea, GEN_SP_SSLinea and GEN_SP_SSSLinea.
void RegistraProcedimientosNiveles();

}  // namespace provexa
