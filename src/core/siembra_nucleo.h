#pragma once
// Rows a company database needs before anyone can work in it (reserved keys, default kinds),
// never written by the install script: each area seeds its own, inserting only what is
// missing, so the new-company wizard and the update can run the seeding as often as they like.

#include <QStringList>
#include <QVariantList>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa {

// Inserts into `tabla` each row of `filas` (values in the order of `columnas`) whose key, the
// first `columnasLlave` columns, no row holds yet. A row that another workstation inserted in
// the meantime counts as present. False on any other failure (errors left on the connection).
bool SiembraFilas(sql::Conexion& con, const QString& tabla, const QStringList& columnas, int columnasLlave,
                  const std::vector<QVariantList>& filas);

// The core's own rows (none yet).
bool SiembraDatosNucleo(sql::Conexion& con);

}  // namespace provexa
