#pragma once
// The receipt search of the custody screens: one line per receipt and holder, newest first.

#include <cstdint>

class QWidget;

namespace provexa::activos {

// Shows the search modally; the receipt chosen, 0 when none.
int32_t BuscaResguardo(QWidget* padre);

}  // namespace provexa::activos
