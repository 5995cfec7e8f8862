#pragma once
// The order keys of one reading of movements, kept in two parts: what the lines of a document
// share with their header (from the date to the folio) once per document, and for each row its
// product, its document, its line and the place it was read at. A million whole keys (80 bytes
// each) cost more to fill and to sort than the reading that gives them.

#include <QString>
#include <cstdint>
#include <vector>

#include "inventory/kardex/fila_movimiento.h"

namespace provexa {

class ClavesLectura {
public:
    // Room for `filas` rows, so a long reading does not move them again and again.
    void Reserva(size_t filas);
    // The part of `c` its document's lines share (date to folio): its number for Agrega.
    uint32_t Documento(const ClaveOrden& c);
    // A row of document `documento`, with the product, line and position of `c`.
    void Agrega(uint32_t documento, const ClaveOrden& c)
    {
        filas_.push_back({uint32_t(c.producto), documento, c.renglon, c.posicion});
    }
    // A row read whole, its own document.
    void Agrega(const ClaveOrden& c) { Agrega(Documento(c), c); }
    void Limpia();
    // The positions in the order the whole keys give: products by their codes (`productos`,
    // by the numbers TextosLeidos gave them), then date to folio, line, and the position last,
    // so rows alike keep the order they were read in. The rows' keys go with it.
    std::vector<uint32_t> Ordena(const std::vector<QString>& productos);

private:
    struct Fila {
        uint32_t producto, documento;  // numbers while reading; places once sorted
        int64_t renglon;
        uint32_t posicion;
        auto operator<=>(const Fila&) const = default;
    };
    std::vector<ClaveOrden> documentos_;
    std::vector<Fila> filas_;
};

}  // namespace provexa
