#pragma once
// The signature block of the printed stock documents: the storekeeper's and the inventory-control
// officer's names, and the name of who prepared the document, asked while printing.

#include <QString>
#include <optional>
#include <utility>

#include "core/sesion.h"

namespace provexa {

// The storekeeper's name (its first 30 characters) and the inventory-control officer's: from the
// company's parameters for the entity that keeps them there, otherwise from the user's warehouse
// (warehouse 1 for a user of all warehouses; the session's warehouse is never changed). Nothing
// when a read failed (left for the caller's error branch). Read for company `empresa` on `con`.
std::optional<std::pair<QString, QString>> FirmantesAlmacen(const ConexionRef& con, int empresa);

// A template's text field exactly as wide as the name (nothing for an empty name): the name is
// passed as its value, so "#", "0", ",", "." or a backslash in it print as written.
QString CampoDeNombre(const QString& nombre);

// The name of who prepared the document, asked of the user, in upper case; empty when cancelled.
QString PideNombreElaboro();

namespace textos {
inline const QString kPideElaboro = QStringLiteral("NOMBRE DE LA PERSONA QUE ELABORA EL DOCUMENTO");
inline const QString kTituloElaboro = QStringLiteral("ENTRADA POR COMPRA");
}  // namespace textos

}  // namespace provexa
