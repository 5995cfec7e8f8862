#pragma once
// The generic search dialog as the asset windows open it: modal, with the hourglass pointer
// while it is open, its find mode set back afterwards; the key chosen, or an empty text.

#include <QString>

class QWidget;

namespace provexa::activos {

struct BusquedaActivos {
    QString encabezado, tabla, descripcion, clave;
    int largoClave = 0;
    QString filtro, orden;
};

QString LocalizaActivos(QWidget* padre, const BusquedaActivos& b);

}  // namespace provexa::activos
