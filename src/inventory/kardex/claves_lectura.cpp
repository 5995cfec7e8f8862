#include "inventory/kardex/claves_lectura.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <tuple>

#include "inventory/kardex/movimientos_corrida.h"

namespace provexa {

namespace {
// What a document's lines share, in the order the whole key compares it.
auto Compartido(const ClaveOrden& c)
{
    return std::tie(c.fecha, c.ajuste, c.orden, c.procesada, c.tipo, c.forClave, c.folio);
}
}  // namespace

void ClavesLectura::Reserva(size_t filas) { ReservaGrande(filas_, filas); }

uint32_t ClavesLectura::Documento(const ClaveOrden& c)
{
    documentos_.push_back(c);
    return uint32_t(documentos_.size() - 1);
}

void ClavesLectura::Limpia()
{
    documentos_.clear();
    filas_.clear();
}

std::vector<uint32_t> ClavesLectura::Ordena(const std::vector<QString>& productos)
{
    // Each document's place among them: alike documents share one, so the rows compare
    // by their lines and positions as the whole keys did.
    std::vector<uint32_t> porClave(documentos_.size());
    std::iota(porClave.begin(), porClave.end(), 0u);
    std::sort(porClave.begin(), porClave.end(),
              [&](uint32_t a, uint32_t b) { return Compartido(documentos_[a]) < Compartido(documentos_[b]); });
    std::vector<uint32_t> lugarDocumento(documentos_.size());
    for (size_t i = 0, lugar = 0; i < porClave.size(); ++i) {
        if (i > 0 && Compartido(documentos_[porClave[i - 1]]) != Compartido(documentos_[porClave[i]])) ++lugar;
        lugarDocumento[porClave[i]] = uint32_t(lugar);
    }
    std::vector<uint32_t> porCodigo(productos.size());
    std::iota(porCodigo.begin(), porCodigo.end(), 0u);
    std::sort(porCodigo.begin(), porCodigo.end(), [&](uint32_t a, uint32_t b) { return productos[a] < productos[b]; });
    std::vector<uint32_t> lugarProducto(productos.size());
    for (size_t i = 0; i < porCodigo.size(); ++i) lugarProducto[porCodigo[i]] = uint32_t(i);
    // By product first, in one pass (each product's rows are counted, then put in their place),
    // then each product's rows apart: a million rows sorted whole cost twice as many comparisons.
    std::vector<size_t> desde(productos.size() + 1, 0);
    for (Fila& f : filas_) {
        f.producto = lugarProducto[f.producto];
        f.documento = lugarDocumento[f.documento];
        ++desde[f.producto + 1];
    }
    for (size_t p = 0; p < productos.size(); ++p) desde[p + 1] += desde[p];
    std::vector<Fila> porProducto;
    ReservaGrande(porProducto, filas_.size());
    porProducto.resize(filas_.size());
    std::vector<size_t> siguiente(desde.begin(), desde.end() - 1);
    for (const Fila& f : filas_) porProducto[siguiente[f.producto]++] = f;
    std::vector<Fila>().swap(filas_);  // a million keys need not be held twice while they sort
    for (size_t p = 0; p < productos.size(); ++p)
        std::sort(porProducto.begin() + std::ptrdiff_t(desde[p]), porProducto.begin() + std::ptrdiff_t(desde[p + 1]));
    std::vector<uint32_t> orden;
    ReservaGrande(orden, porProducto.size());
    for (const Fila& f : porProducto) orden.push_back(f.posicion);
    return orden;
}

}  // namespace provexa
