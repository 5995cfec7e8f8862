#pragma once
// The validated key entry of the ledger windows: a row of account level boxes and a row of
// cost-centre level boxes in which the user types one account and one cost centre, each checked
// against the accounting database as it is typed, its name shown beside it.

#include <QList>
#include <QString>

#include "platform/sql/conexion.h"

class QLabel;
class QWidget;

namespace provexa {

namespace controles {
class sText;
}

// Creates the boxes of both masks beside the first box of each list (side by side) and connects
// them: only digits, blank, Backspace and Enter (and Esc with `admiteEsc`) are typed; a level
// left short is padded with zeros; a changed account level empties the later ones and shows the
// account's name or says it does not exist; a changed cost-centre level does the same for the
// cost centre. Returns false (after its message) when the account mask cannot be read; the
// cost-centre boxes are disabled when theirs cannot, or when the budget is held by account only.
// The same, the masks read on the accounting connection `contable` as it is.
bool PreparaCajasClave(const sql::ConexionRef& contable, QWidget* forma, QList<controles::sText*>& cuentas,
                       QLabel* nombreCuenta, QList<controles::sText*>& ccostos, QLabel* nombreCCosto,
                       const QString& titulo, bool admiteEsc);

}  // namespace provexa
