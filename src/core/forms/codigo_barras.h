#pragma once
// The Code 39 bar code drawn on a picture box of a form (asset labels).

#include <QString>

class QLabel;

namespace provexa {

// Draws `texto` as a Code 39 bar code on `caja` at the box's height (unit = height / 40, at
// least 1), with the text under the bars; the box takes the drawing's width, keeps it as its
// picture, and the drawing is put on the clipboard. Nothing happens without a box.
void ImprimeCodigoBarras(const QString& texto, QLabel* caja);

}  // namespace provexa
