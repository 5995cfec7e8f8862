/*
 * Splits a description at its field's width: Primera returns the first piece and stores the rest,
 * which Resto prints downward and then empties.
 */
#include "ui/descripcion_envuelta.h"

#include <algorithm>

#include "platform/printing/impresora.h"

namespace provexa::ui {

QString DescripcionEnvuelta::Primera(const QString& descripcion, const EntradaFormato& entrada, const QString& plantilla)
{
    const int ancho = std::max(0, int(plantilla.size()) - 2);
    const int columna = entrada.Posicion.trimmed().toInt();
    if (columna != 0) columna_ = columna;
    plantilla_ = plantilla;
    ancho_ = ancho;
    const QString recortada = descripcion.trimmed();
    // Text is kept only for a width of at least 1, so Resto's loop advances; 25 characters at
    // width 10 leave 15, two lines.
    pendiente_ = recortada.size() > ancho && ancho >= 1 ? recortada.mid(ancho) : QString();
    return descripcion.left(ancho);
}

int DescripcionEnvuelta::Resto(impresion::Impresora& imp)
{
    if (pendiente_.isEmpty()) return 0;
    int lineas = 0;
    for (int i = 0; i < pendiente_.size(); i += ancho_) {
        imp.Columna(columna_);
        imp.ImprimeFormato(plantilla_, pendiente_.mid(i, ancho_));
        ++lineas;
    }
    pendiente_.clear();
    return lineas;
}

}  // namespace provexa::ui
