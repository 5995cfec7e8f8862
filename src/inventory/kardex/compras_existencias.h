#pragma once
// The purchase columns of the balance rows: what the purchase receipts brought into each row's
// period (quantity, gross amount, discounts, freight and expenses) and the row's last three
// purchases, slot 1 the latest. A receipt's posting adds its lines here after the stock engine
// moved the rows; the kardex rebuild empties them and adds the receipts still posted again.

#include <QDate>
#include <QString>
#include <vector>

#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa {

// One posted receipt line as the purchase columns record it.
struct CompraSaldo {
    QString producto;
    int almacen = 0;
    QDate fecha;
    int proveedor = 0;
    int folio = 0;
    int forClave = 0;
    Moneda cantidad;   // q
    Moneda importe;    // gross amount G
    Moneda descuento;  // D
    Moneda gastos;     // the line's expenses Eq
    Moneda neto;       // net amount L
};

// Adds the lines, in their order, to the four balance rows each one moved (all warehouses: the
// current row and the year's; its warehouse: the current row and the month's): the period's
// accumulations grow by the line, and each line pushes the row's slots down by one (slot 3
// takes slot 2, slot 2 slot 1, slot 1 the line). One batched statement; the rows exist. Rows of
// a period before `periodoDesde` (a year or month; the all-time rows always) are left alone.
// False when it failed (errors on the connection).
bool AcumulaComprasSaldos(sql::Conexion& con, int empresa, const std::vector<CompraSaldo>& lineas,
                          int periodoDesde = 0);

// Empties the purchase columns of the balance rows `condicion` admits (a WHERE clause on
// INV_Existencias with its bound values), as a row no receipt reached holds them.
bool VaciaComprasSaldos(sql::Conexion& con, const QString& condicion, const QVariantList& valores);

}  // namespace provexa
