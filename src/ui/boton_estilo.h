#pragma once
// Rules of the multi-style button that need no widget: the hot key of a caption and the colour
// set each colour scheme gives the drawing.

#include <QChar>
#include <QColor>
#include <QPalette>
#include <QString>

namespace provexa::ui {

// The hot key of a caption, in lower case, or a null QChar. The first "&" that is not the last
// character marks it; "&&" is a literal "&" and the search goes on after it once; a second "&&"
// means there is no hot key.
QChar TeclaAcceso(const QString& leyenda);

// Shift(colour, n): red and green move by n, blue by n or, in the proportional form, by
// n × blue / 192; SoftBevel halves n first. Channels are kept within 0..255.
QColor Desplaza(const QColor& c, int n, bool suave, bool proporcional = false);
// Lighten(colour, base): each channel x becomes base + x × (255 − base) / 255.
QColor Aclara(const QColor& c, int base);

struct ColoresBoton {
    QColor cara, texto, textoSobre, sombra, luz, brillo, sombraOscura, seleccion, seleccionLuz, mascara,
        caraDegradado;
};

struct OpcionesColor {
    int esquema = 1;            // 1 system, 2 custom, 3 fixed grey, 4 container
    QColor backColor, foreColor, foreOver, maskColor;
    QPalette sistema;           // system colours (scheme 1) and the container's (scheme 4)
    QPalette contenedor;
    bool suave = false;         // SoftBevel
    int estilo = 2;             // ButtonType: style 3 shifts the gradient face's blue in proportion
};

ColoresBoton CalculaColores(const OpcionesColor& o);

}  // namespace provexa::ui
