#pragma once
// A received line as the posting puts it into stock: its quantity, unit cost, gross amount,
// discount and share of the receipt's expenses, and the values derived from them: the expense
// and the discount per unit, the net unit cost at which it enters the stock, its net amount
// and its expense amount. Pure, on the money type.

#include <QDate>
#include <QString>
#include <vector>

#include "core/valores.h"
#include "inventory/receipts/documento_entrada.h"

namespace provexa::entradas {

struct ValoresLinea {
    Moneda e;   // expense per unit: E × s / 100 / q, to three decimals; 0 when E is 0
    Moneda d;   // discount per unit: D / q; 0 when D is 0
    Moneda u;   // net unit cost: c − d + e, to three decimals
    Moneda L;   // net amount: u × q
    Moneda Eq;  // expense amount: e × q, to two decimals
    // False when one of the values leaves the money type: they are then no amounts, and the line
    // is not posted (never with a value taken as 0).
    bool cabe = true;
};

// q quantity, c unit cost, D discount amount, s expense share in percent, E the receipt's
// expenses before tax. A quantity of 0 divides nothing: e and d are 0.
ValoresLinea CalculaValoresLinea(Moneda q, Moneda c, Moneda D, Moneda s, Moneda E);

struct LineaRecibida {
    int renglon = 0;  // DEC_Consecutivo
    QString producto;
    int almacen = 0;
    Moneda q, c, G, D, s;
    ValoresLinea v;
    // A line moves stock when it has a quantity and an amount.
    bool Postea() const { return q > Moneda() && G != Moneda(); }
};

// A stored receipt as the posting takes it.
struct EntradaRecibida {
    int32_t folio = 0;
    int proveedor = 0;
    QDate fecha;
    Moneda E;  // the five expenses before tax
    std::vector<LineaRecibida> lineas;  // its stored lines, in order
};

// Every line of the receipt with a product and a quantity, with its discount and expense share
// as `totales` give them (the receipt's figures over all its rows), or as its rows hold them.
EntradaRecibida EntradaParaProceso(const DocumentoEntrada& d, const TotalesEntrada* totales = nullptr);
// A stored receipt as its posting takes it: its figures worked out again (TotalesDocumento).
EntradaRecibida EntradaGuardadaParaProceso(const DocumentoEntrada& d);

}  // namespace provexa::entradas
