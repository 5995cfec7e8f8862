/*
 * Draws a text as a bar code as high as the label's contents and widens the label by its margins,
 * so that the picture fits.
 */
#include "core/forms/codigo_barras.h"

#include "core/lineas_impresion.h"

#include <QLabel>
#include <QPixmap>

namespace provexa {

void ImprimeCodigoBarras(const QString& texto, QLabel* caja)
{
    if (!caja) return;
    caja->clear();
    // A collapsed label still gives height 1.
    const int alto = std::max(1, caja->contentsRect().height());
    const QImage dibujo = ImprimeCodigoBarras(texto, alto);
    const QMargins m = caja->contentsMargins();
    caja->resize(dibujo.width() + m.left() + m.right(), caja->height());
    caja->setPixmap(QPixmap::fromImage(dibujo));
}

}  // namespace provexa
