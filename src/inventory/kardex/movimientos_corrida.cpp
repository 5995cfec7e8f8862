#include "inventory/kardex/movimientos_corrida.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>

namespace provexa {

void PidePaginasGrandes(const void* inicio, size_t bytes)
{
    // Only whole huge pages inside the buffer: the advice covers whole pages, and the ends of
    // the buffer may share theirs with other memory. Small buffers gain nothing.
    constexpr uintptr_t kPagina = uintptr_t(2) << 20;
    const uintptr_t desde = (reinterpret_cast<uintptr_t>(inicio) + kPagina - 1) & ~(kPagina - 1);
    const uintptr_t hasta = (reinterpret_cast<uintptr_t>(inicio) + bytes) & ~(kPagina - 1);
    // A refusal (no huge pages on this system) leaves the buffer as it was.
    if (inicio && hasta > desde) madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_HUGEPAGE);
}

uint32_t MovimientosCorrida::Agrega(MovimientoLeido m)
{
    // A reading whose length is not known grows as the vector would, in huge pages.
    if (enteros_.size() == enteros_.capacity()) ReservaGrande(enteros_, std::max<size_t>(2 * enteros_.size(), 4096));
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
    ReservaGrande(orden_, lineas_.size() + enteros_.size());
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
