#pragma once
// One client prints a long line description in pieces of its field's width: the first piece in
// the field, the rest below it, one piece a printed line, at the field's column through the
// field's template. Layout printouts of requests and purchase orders share it.

#include <QString>

#include "ui/archivo_formato.h"

namespace provexa::impresion {
class Impresora;
}

namespace provexa::ui {

class DescripcionEnvuelta {
public:
    // The piece the field prints (its template's width less 2); the rest is kept for Resto.
    QString Primera(const QString& descripcion, const EntradaFormato& entrada, const QString& plantilla);
    // Prints what Primera kept, after the line was ended; the number of printed lines used.
    int Resto(impresion::Impresora& imp);

private:
    int ancho_ = 0;
    int columna_ = 0;
    QString plantilla_;
    QString pendiente_;
};

}  // namespace provexa::ui
