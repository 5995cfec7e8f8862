#pragma once
// What the receipt form shows and lets the user touch in each of its modes: banners, toolbar,
// "Procesar" and "Impimir", header fields, the expenses frame, the grid and its column locks.
// One place decides it from the stored status, so a posted or cancelled receipt is read-only
// the same way wherever it is shown.

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "inventory/receipts/entrada_compra.h"
#include "ui/barra_registro.h"

namespace provexa::entradas {

struct EstadoEntrada {
    bool mensajeALTA = false;
    bool frame5 = false;       // "**A C T U A L I Z A D A**"
    bool mensajeBAJA = false;  // "**DADO DE BAJA**"
    bool procesar = true;      // Command5
    bool imprimir = true;      // btnIMPRIMIR
    ui::EstadoBarra barra;
    std::array<std::optional<bool>, kCamposEntrada> campos{};  // enabled; empty: left as it is
    bool gastos = true;                                        // frame "Gastos"
    bool rejilla = true;                                       // grid enabled
    std::vector<std::pair<int, bool>> columnas;                // column locks set (true: read-only)
};

// The browse set: upALTA, upANTERIOR, upBAJA, upBUSCAR, upCAMBIO, upFIN, upINICIO, upSIGUIENTE.
void PonConjuntoNavegacion(ui::EstadoBarra& barra, bool valor);

// A stored receipt shown (after the form was cleared), by its status and supplier.
EstadoEntrada EstadoDeEstatus(const EntradaCompra& e, const ui::EstadoBarra& barra);
// The form cleared (LimpiaPantalla): upBAJA and upCAMBIO on, column 0 locked, 4 and 5 open.
void EstadoLimpio(EstadoEntrada& s);
// The company has no receipt: folio 1, only Other and Close.
EstadoEntrada EstadoVacio(const ui::EstadoBarra& barra);
// A folio typed that no receipt has: a new receipt, nothing reserved.
EstadoEntrada EstadoNuevaTecleada(const ui::EstadoBarra& barra);
// New: a new receipt under a proposed (reserved) folio.
EstadoEntrada EstadoAlta(const ui::EstadoBarra& barra);

}  // namespace provexa::entradas
