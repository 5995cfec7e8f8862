#include "inventory/kardex/movimientos_corrida.h"

namespace provexa {

uint32_t MovimientosCorrida::Agrega(MovimientoLeido m)
{
    enteros_.push_back(std::move(m));
    return uint32_t(enteros_.size() - 1) | kEntero;
}

uint32_t MovimientosCorrida::AgregaCabecera(MovimientoLeido m)
{
    cabeceras_.push_back(std::move(m));
    return uint32_t(cabeceras_.size() - 1);
}

void MovimientosCorrida::OrdenLeido()
{
    orden_.clear();
    orden_.reserve(lineas_.size() + enteros_.size());
    for (uint32_t i = 0; i < lineas_.size(); ++i) orden_.push_back(i);
    for (uint32_t i = 0; i < enteros_.size(); ++i) orden_.push_back(i | kEntero);
}

const MovimientoLeido& MovimientosCorrida::EnOrden(size_t n)
{
    const uint32_t p = orden_[n];
    if (p & kEntero) return enteros_[p & ~kEntero];
    const Linea& l = lineas_[p];
    actual_ = cabeceras_[l.cabecera];
    actual_.producto = productos_[l.producto];
    actual_.almacen = l.almacen;
    actual_.mov.cantidad = l.cantidad;
    actual_.mov.costo = l.costo;
    actual_.mov.importe = l.importe;
    return actual_;
}

}  // namespace provexa
