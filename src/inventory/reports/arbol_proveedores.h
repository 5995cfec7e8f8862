#pragma once
// The stock enquiry's purchases by supplier: for a product, each supplier it was bought from
// (with the accumulated purchases), under it each receipt line of the product from that
// supplier, newest first, and under each line the other products of the same receipt. Two
// statements: the suppliers with the product's lines, and the other products of those receipts.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"

namespace provexa::inventario {

constexpr int kColumnasArbol = 11;

struct FilaArbol {
    int nivel = 0;  // 1 supplier, 2 receipt line, 3 other product; 0 the empty row after a receipt's products
    std::array<QString, kColumnasArbol> celdas;
    bool nodo() const { return nivel == 1 || nivel == 2; }
};

// The headings of the columns.
extern const std::array<QString, kColumnasArbol> kEncabezadosArbol;

// The rows of a product of the current company (its code as stored); nothing after a failure,
// reported through ManejaErrorBD. An amount that does not fit the money type is left blank; the
// user is told, or `excedidos` set for the caller to tell once.
std::optional<std::vector<FilaArbol>> ArbolProveedores(const ContextoSesion& ctx, const QString& codigo, const QString& descripcion,
                                                       bool* excedidos = nullptr);

}  // namespace provexa::inventario
