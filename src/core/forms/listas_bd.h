#pragma once
// Combo-box helpers of the database maintenance and company settings windows.

#include "core/sesion.h"

#include <QString>

class QComboBox;
class QEvent;

namespace provexa {

// Adds to `combo` (not cleared first) one item per database of the server the connection
// reaches, in name order, without the system databases unless `incluirSistema`, with
// `soloAccesibles` only those the login may use. True when filled; when the server cannot be
// asked it shows the error's description (error icon) and returns false.
bool ListaBasesDatos(const ConexionRef& con, QComboBox* combo, bool incluirSistema, bool soloAccesibles);

// Database names are typed with letters "A" to "Z", "a" to "z" and "_" only (a name with digits
// is picked from the list): true for a key press of any other printable character, which the
// field's event filter then discards. Enter, Esc, Tab and Backspace pass.
bool DescartaTeclaNombreBase(const QEvent* e);

// True when `texto` is exactly (case included) one of the combo's items.
bool ExisteEnCombo(const QString& texto, const QComboBox* combo);

}  // namespace provexa
