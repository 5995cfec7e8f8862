#pragma once
// The one rule by which a stock movement changes a product's balances. Every posting (purchase
// receipts, other entries and exits, requisitions, returns, count adjustments) and every kardex
// rebuild goes through PasoKardex, so a rebuild leaves the figures the postings left.
//
// A product has two running states: all its warehouses together, and each warehouse alone. A
// balance row of INV_Existencias holds the state of its scope (warehouse 0 or one warehouse)
// after the last movement of its period (999999 all time, YYYY00 a year, YYYYMM a month), plus
// what its period accumulated (entries, exits, the last entry, the last exit, the last count).
//
// A scope that holds nothing yet (existence and cost 0) starts from the movement itself (an exit
// from a warehouse that holds nothing is at cost and value 0); an entry of another kind onto a
// scope whose existence came back to 0 takes the line's quantity and amount as they are, with
// the scope's own cost unless the movement type updates it. A receipt onto such a scope works
// its cost out of its own amount.

#include <QDate>

#include "core/valores.h"

namespace provexa {

// KAR_Tipo of a kardex row.
enum TipoMovimientoKardex : int {
    kKardexCompra = 1,        // purchase receipt line (entry)
    kKardexEntrada = 2,       // other entry, entry requisition, entry return
    kKardexSalidaCompra = 11, // purchase-side exit: no writer, read as an exit
    kKardexSalida = 12,       // other exit, exit requisition, exit return
    kKardexAjuste = 99,       // physical-count adjustment
};

bool EsSalidaKardex(int tipo);

// a − b for a running figure (a count's difference): beyond the money type it is a figure
// beyond every column, never 0, so the posting or the rebuild refuses it naming the product.
Moneda RestaKardex(Moneda a, Moneda b);

struct MovimientoKardex {
    int tipo = kKardexEntrada;
    Moneda cantidad;  // q; for a count adjustment, the counted existence
    Moneda costo;     // c, the line's unit cost (a receipt's net unit cost u)
    Moneda importe;   // m, the line's amount (a receipt's net amount L)
    bool actualizaCosto = false;  // the movement type updates the average cost (kind 2)
};

// Existence E, average unit cost C and value V of one scope.
struct EstadoKardex {
    Moneda existencia;
    Moneda costo;
    Moneda importe;
    friend bool operator==(const EstadoKardex&, const EstadoKardex&) = default;
};

enum class AmbitoKardex {
    Almacenes,  // all warehouses of the product (warehouse 0)
    Almacen,    // one warehouse
};

// The state of the scope after the movement. For a count adjustment, `diferencia` is the count
// minus the warehouse's existence before it: one warehouse takes the count, all warehouses
// together move by the difference.
EstadoKardex PasoKardex(const EstadoKardex& antes, const MovimientoKardex& mov, AmbitoKardex ambito,
                        Moneda diferencia = {});

// The document a movement belongs to, as the last-entry, last-exit and count columns record it.
struct OrigenMovimiento {
    QDate fecha;
    int folio = 0;
    int forClave = 0;
    friend bool operator==(const OrigenMovimiento&, const OrigenMovimiento&) = default;
};

// What a balance row accumulates over its period.
struct AcumuladoPeriodo {
    Moneda cantidadEntrada, importeEntrada, cantidadSalida, importeSalida;
    bool hayEntrada = false, haySalida = false, hayAjuste = false;
    OrigenMovimiento ultimaEntrada, ultimaSalida, ultimoAjuste;
    Moneda costoUltimaEntrada, costoUltimaSalida;
    Moneda cantidadAjustada, importeAjustado;
    friend bool operator==(const AcumuladoPeriodo&, const AcumuladoPeriodo&) = default;
};

// Adds one movement to a row's period: `despues` is the row's scope after it (its cost is the
// last entry's or exit's cost), `diferencia` the adjusted quantity of a count. With `esUltimo`
// false it adds to the entries and exits only, and the period's last ones stay as they were.
void AcumulaPeriodo(AcumuladoPeriodo& periodo, const MovimientoKardex& mov, const OrigenMovimiento& origen,
                    const EstadoKardex& despues, Moneda diferencia = {}, bool esUltimo = true);

// The value a month row stores: a warehouse month never shows a negative value.
Moneda ImporteMes(Moneda importe);

}  // namespace provexa
