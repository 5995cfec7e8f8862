#pragma once
// The purchase columns of the balance rows: what the purchase receipts brought into each row's
// period (quantity, gross amount, discounts, freight and expenses) and the row's last three
// purchases, slot 1 the latest. A receipt's posting adds its lines here after the stock engine
// moved the rows; the kardex rebuild empties them and adds the receipts still posted again.

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "core/valores.h"
#include "inventory/kardex/plegado_kardex.h"
#include "platform/sql/conexion.h"
#include "platform/sql/lote_filas.h"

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
    // The date as stored, when the caller built it once for lines that share it; else built here.
    QString textoFecha;
};

// The balance rows the lines reach, each with its lines in order: all warehouses, the current
// row and the year's; the line's warehouse, the current row and the month's. Rows of a period
// before `periodoDesde` (a year or month; the all-time rows always) are left out.
using ComprasPorFila = std::map<LlaveSaldo, std::vector<const CompraSaldo*>>;
ComprasPorFila ReparteCompras(const std::vector<CompraSaldo>& lineas, int periodoDesde = 0);

// The columns of a balance row's accumulated purchases: quantity, gross amount, discounts,
// freight and expenses; and their values in that order (none: a sum that left the amounts'
// range).
inline constexpr std::array<const char*, 4> kAcumuladosCompra{"EXI_CantidadRecibida", "EXI_ImporteOriginal",
                                                               "EXI_Descuentos", "EXI_FletesyGastos"};
using SumasCompra = std::array<std::optional<Moneda>, 4>;

// The assignments of a balance row's purchase columns in an "UPDATE INV_Existencias ... FROM
// (VALUES ...) AS v": the period's accumulations grow by the row's lines and each line pushes
// the slots down by one. Their values start at v.column`primera`: the four sums, then, for a
// row that `varias` lines reach, their count, and the slots the lines fill (one, or three when
// `varias`); their types are appended to `tipos`. Every expression reads the row as it was.
// With `totales` the four values are the row's new accumulations, which replace the stored ones.
QString AsignaCompras(bool varias, int primera, std::vector<TipoValor>& tipos, bool totales = false);
// The values of a row's purchases (`lineas`: the row's lines, in order), in the order of
// AsignaCompras(lineas.size() > 1, ...), each amount exact; false when a sum leaves the
// amounts' range. With `guardadas` (the row's stored accumulations, for AsignaCompras with
// `totales`) the sums are added to them, and false too when a total does not fit its column.
bool ValoresCompras(LoteFilas& lote, const std::vector<const CompraSaldo*>& lineas,
                    const SumasCompra* guardadas = nullptr);
// Refuses a posting whose purchases of `producto` do not fit their columns, naming it; false.
bool ComprasNoCaben(sql::Conexion& con, const QString& producto);
// Adds the purchases of each row, in one batched statement for the rows one line reaches and
// one for the others; the rows exist. False when it failed (errors on the connection).
bool EscribeCompras(sql::Conexion& con, int empresa, const ComprasPorFila& filas);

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
