#pragma once
// A window whose grid hands a cell's text to the window itself (to check it, to store it) must
// not be reached once it is being freed: the open cell editor loses the focus while the window
// goes and would commit into what is left of it. Its destructor closes the editor first,
// without taking what it holds (a window that closes normally has already asked what to do).

class QAbstractItemView;

namespace provexa::ui {

void CierraEditorSinTomar(QAbstractItemView* vista);

}  // namespace provexa::ui
