#pragma once
// The figures of a purchase receipt: cascaded discounts, line taxes, subtotal, taxes, totals,
// and each line's share of the expenses. Pure: it reads the lines and header numbers it is given
// and returns what the form shows, the save stores and the posting spreads into unit costs.
// Every amount is on the exact money type.

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/valores.h"

namespace provexa::entradas {

// What the totals read of one grid row.
struct RenglonTotales {
    Moneda importe;       // amount before discounts and tax (column 6)
    Moneda recibido;      // quantity received now (column 4)
    Moneda pendiente;     // quantity pending (column 3)
    Moneda porImpuesto;   // tax percentage (column 7)
    Moneda porDescuento;  // the row's own discount percentage (column 13)
};

// What the totals write into one grid row.
struct ResultadoRenglon {
    Moneda impuesto;                  // column 10, to three decimals
    Moneda descuento;                 // column 14, unrounded
    std::optional<Moneda> prorrateo;  // column 15 in percent; empty: the cell is left alone
    // False when the row's discounts or tax leave the money type: its tax and discount are no
    // amounts (their cells are left blank) and the receipt's figures have none.
    bool cabe = true;
};

// A figure is empty when its exact sum leaves the money type (or an amount it adds does): the
// label is then left blank, never shown short of an amount, and the receipt cannot be saved.
struct TotalesEntrada {
    std::vector<ResultadoRenglon> renglones;  // one per row given, in order
    std::optional<Moneda> subtotal;           // after discounts ("SubTotal")
    std::optional<Moneda> impuestos;          // the unrounded row taxes added ("Impuestos")
    std::optional<Moneda> total;              // subtotal + taxes ("TOTAL")
    std::optional<Moneda> gastos;             // the ten expense fields added
    std::optional<Moneda> totalEntrada;       // total + expenses ("TOTAL ENTRADA $")
    std::optional<Moneda> descuento;          // every discount taken ("Descuento")
    std::optional<Moneda> cantidadRecibida;
    std::optional<Moneda> cantidadPendiente;
    // Every figure has its amount.
    bool Caben() const
    {
        return subtotal && impuestos && total && gastos && totalEntrada && descuento && cantidadRecibida &&
               cantidadPendiente;
    }
};

// The six supplier discounts (fields 14 to 19) apply in order, then the row's own, each to what
// the previous ones left; rows whose amount is 0 count nowhere. Expense shares are computed only
// when some expense exists; row 0 takes what the rounded shares miss of 100. When discounts leave
// the subtotal at 0 every share is 0 and there is no remainder.
TotalesEntrada CalculaTotales(const std::vector<RenglonTotales>& renglones, const std::array<Moneda, 6>& descuentos,
                              const std::array<Moneda, 10>& gastos);

// a / b rounded half away from zero; b not 0.
__int128 DivideRedondeando(__int128 a, __int128 b);

// An amount as the receipt's labels show it ("###,###.00": ".50", ".00", "1,399.46").
QString TextoImporteEntrada(Moneda m);
// The same for a total: blank when it has no amount.
QString TextoImporteEntrada(const std::optional<Moneda>& m);

}  // namespace provexa::entradas
