#pragma once
// The movements a kardex rebuild read, and the order it folds them in. A line read apart from
// its document's header keeps only what is its own (product, warehouse, amounts) and shares
// the rest with its header: a million movements each copied whole cost more than reading them.

#include <QString>
#include <cstdint>
#include <vector>

#include "inventory/kardex/plegado_kardex.h"

namespace provexa {

// Asks the system to back a buffer of `bytes` at `inicio` with huge pages where it can. A
// rebuild's vectors of a million movements are written page after page once: a fault every
// 4 kB costs more than the writing itself, and far more on a virtual machine.
void PidePaginasGrandes(const void* inicio, size_t bytes);

// Reserves room for `n` entries, in huge pages where the system has them.
template <typename T>
void ReservaGrande(std::vector<T>& v, size_t n)
{
    v.reserve(n);
    PidePaginasGrandes(v.data(), v.capacity() * sizeof(T));
}

class MovimientosCorrida {
public:
    // What a line read apart holds of its own.
    struct Linea {
        uint32_t cabecera;  // AgregaCabecera's number
        uint32_t producto;  // the product's number in the list PonProductos gives
        int almacen;
        Moneda cantidad, costo, importe;
    };

    // Each returns the movement's position for PonOrden.
    uint32_t Agrega(MovimientoLeido m);
    // A line costs a call no more than its copy: once per line of a million-line reading.
    uint32_t Agrega(const Linea& l)
    {
        lineas_.push_back(l);
        return uint32_t(lineas_.size() - 1);
    }
    uint32_t AgregaCabecera(MovimientoLeido m);
    // Room for `lineas` lines read apart, so a long reading does not move them again and again.
    void ReservaLineas(size_t lineas) { ReservaGrande(lineas_, lineas); }
    void PonProductos(std::vector<QString> productos) { productos_ = std::move(productos); }
    void PonOrden(std::vector<uint32_t> orden) { orden_ = std::move(orden); }
    // The positions in the order they were added.
    void OrdenLeido();

    size_t Cuantos() const { return orden_.size(); }
    // The n-th movement in kardex order; valid until the next call.
    const MovimientoLeido& EnOrden(size_t n);

private:
    static constexpr uint32_t kEntero = 1u << 31;  // a position of a movement read whole

    std::vector<MovimientoLeido> enteros_;
    std::vector<MovimientoLeido> cabeceras_;
    std::vector<Linea> lineas_;
    std::vector<QString> productos_;
    std::vector<uint32_t> orden_;
    MovimientoLeido actual_;
};

}  // namespace provexa
