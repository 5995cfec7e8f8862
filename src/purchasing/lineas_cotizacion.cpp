/*
 * Applies the user's edits to the lines of a request and decides which of them are quoted. The
 * edits change the lines held by LineasSolicitudCotizacion in place, RevisaSeleccion judges the
 * result, and LineasACotizar copies out the lines to send. Line indexes are not checked, so
 * callers must pass an existing one.
 */
#include "purchasing/lineas_cotizacion.h"

namespace provexa::compras {

std::vector<LineaCotizacion> LineasACotizar(const std::vector<LineaCotizacion>& lineas)
{
    std::vector<LineaCotizacion> r;
    for (const LineaCotizacion& l : lineas)
        if (l.SeCotiza()) r.push_back(l);
    return r;
}

// With 10 requested, 10 is accepted, while 12 is refused and leaves the line at 10. A refused 0
// leaves the earlier quantity untouched.
std::optional<RechazoLinea> LineasSolicitudCotizacion::CambiaCantidad(int i, Moneda cantidad)
{
    LineaCotizacion& l = lineas_[size_t(i)];
    if (cantidad <= Moneda()) return RechazoLinea{textos::cotizacion::kCantidadCero, textos::cotizacion::kTituloError};
    if (cantidad > l.solicitada) {
        l.cantidad = l.solicitada;
        return RechazoLinea{textos::cotizacion::kCantidadMayor, textos::cotizacion::kTituloError};
    }
    l.cantidad = cantidad;
    return std::nullopt;
}

void LineasSolicitudCotizacion::CambiaUnidad(int i, const QString& unidad)
{
    // Trimming comes before cutting, so leading blanks do not use up the width: "  PIEZAS GRANDES"
    // becomes "PIEZAS G".
    lineas_[size_t(i)].unidad = unidad.trimmed().left(kAnchoUnidadCotizacion);
}

void LineasSolicitudCotizacion::CambiaMarcaProducto(int i, const QString& marca)
{
    lineas_[size_t(i)].marcaProducto = marca.trimmed().left(kAnchoMarcaCotizacion);
}

void LineasSolicitudCotizacion::CambiaMarca(int i, bool marcada)
{
    lineas_[size_t(i)].marca = marcada ? marca_cotizar::kRemarcada : marca_cotizar::kQuitada;
}

// The ticks are checked first, so an empty list answers SinSeleccion. Only the last line's
// quantity is looked at, ticked or not.
EstadoSeleccion LineasSolicitudCotizacion::RevisaSeleccion() const
{
    bool alguna = false;
    for (const LineaCotizacion& l : lineas_) alguna = alguna || l.marca != marca_cotizar::kQuitada;
    if (!alguna) return EstadoSeleccion::SinSeleccion;
    if (!lineas_.empty() && lineas_.back().cantidad < Moneda::DeDoble(0.001)) return EstadoSeleccion::CantidadUltimaVacia;
    return EstadoSeleccion::Lista;
}

QString MotivoSinGenerar(EstadoSeleccion estado)
{
    switch (estado) {
    case EstadoSeleccion::SinSeleccion: return textos::cotizacion::kSeleccioneProducto;
    case EstadoSeleccion::CantidadUltimaVacia: return textos::cotizacion::kCantidadUltima;
    case EstadoSeleccion::Lista: break;
    }
    return {};
}

}  // namespace provexa::compras
