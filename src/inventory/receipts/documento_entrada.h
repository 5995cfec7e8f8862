#pragma once
// The purchase receipt as a document: its keys, dates, amounts and quantities as values, read
// once. The window's texts become this value in one place (DocumentoDe) before a save; a stored
// receipt is read as this value (LeeDocumentoEntrada) and the window's texts are made from it
// (PantallaDe). The save, the posting, the kardex rebuild and the audit text work on it, never
// on the grid's cells, so the pictures the window shows its figures in decide nothing they store.

#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "inventory/receipts/entrada_compra.h"
#include "inventory/receipts/totales_entrada.h"

namespace provexa::entradas {

// One line of the receipt (a grid row with something in it, or a stored line).
struct LineaEntrada {
    int almacen = 0;       // ALM_Clave
    QString producto;      // PRD_Codigo as typed or stored (its users trim it)
    QString descripcion;   // what the window shows of the product
    Moneda pendiente;      // DEC_CantSaldo: pending on the order line before this receipt
    Moneda recibido;       // DEC_Cantidad
    Moneda costo;          // DEC_CostoUnitario
    // DEC_Subtotal: the amount before discounts and tax. Worked in cents wherever the receipt is
    // (the grid writes it so and the save stores it so): a stored figure of more decimals is read
    // to cents.
    Moneda importe;
    Moneda porIva;         // DEC_PorImpuesto1
    int claveIva = 0;      // DEC_ClaveImpuesto1
    Moneda iva;            // DEC_Impuesto1
    QString estatus;       // DEC_Estatus as typed or stored (the save trims it)
    Moneda acumulado;      // DEC_CantEntrada: received on the order line, this receipt included
    Moneda porDescuento;   // DEC_PorDesc
    Moneda precioVenta;    // DEC_PrecioVenta
    // The discount and expense share the window worked out for the row (not stored: a stored
    // receipt's are worked out again from its figures, see TotalesDocumento).
    Moneda descuento, prorrateo;
    int32_t renglonOrden = 0;  // ORDC_Renglon the line moves; 0: none
    // Every figure the save stores (quantities, cost, amount, tax, percentages, sale price) was
    // shown as a figure its column takes as typed (a window's row; a stored line always does).
    bool cifrasCaben = true;
};

// The header's texts as the window shows them (a stored receipt's as its window shows them):
// the audit text and the printout name these fields as shown; what is stored and counted are
// the document's values.
struct CabeceraMostrada {
    QString folio, orden, proveedor, referencia, observaciones;
    std::array<QString, 6> descuentos;  // an empty field where the discount is 0
};

struct DocumentoEntrada {
    int32_t folio = 0;
    QDate fecha;
    int32_t orden = 0;      // COC_Folio
    int32_t proveedor = 0;  // PRO_Clave
    QString referencia, observaciones;
    Moneda porcentajeVenta;
    std::array<Moneda, 6> descuentos;  // CEC_Descuento1 to 6
    Flete flete = Flete::Facturado;
    // Expense k (0 freight .. 4 customs agency): 2k its amount, 2k + 1 its tax, as stored.
    std::array<Moneda, 10> gastos;
    // The products' subtotal and taxes as the window shows them (to cents); none when it shows
    // no figure.
    std::optional<Moneda> subtotal, impuestos;
    QString estatus;  // '' captured, 'A' posted, 'B' cancelled
    std::optional<int64_t> version;
    // Its rows by position (the grid row, which is the stored DEC_Consecutivo); a row without a
    // line is empty.
    std::vector<std::optional<LineaEntrada>> renglones;
    int lineas = 0;  // stored lines read (a stored receipt)
    QString nombreProveedor;
    bool proveedorExtranjero = true;
    CabeceraMostrada mostrada;
    // A figure typed past its column, which this value could not take as typed (it holds 0 or a
    // figure its column cannot store there): the line (1 on) whose figure it is, 0 a header
    // figure or a total. None when every figure typed was read as it is.
    std::optional<int> tecleadoFueraDeColumna;
    // The discounts, the expenses and the sale percentage were shown as figures their columns
    // take as typed (the window's; a stored receipt's always are).
    bool descuentosCaben = true, gastosCaben = true, porcentajeVentaCabe = true;
};

// The window's texts as the document: each figure read once, as the save has always read it;
// a figure past its column is marked (tecleadoFueraDeColumna), so the value refuses its save.
// This is the one place where a figure the window shows is read: the totals, the grid and the
// checks work on what it gives.
DocumentoEntrada DocumentoDe(const EntradaCompra& pantalla);
// One grid row as the line it shows (every row is one, an empty row a line of zeros).
LineaEntrada LineaDe(const RenglonEntrada& renglon);

// The figures as the window works them out while the receipt is typed, from what it shows read
// once (DocumentoDe): a discount or expense shown past its column (which would read as 0) leaves
// every figure it counts in without an amount.
TotalesEntrada TotalesPantalla(const DocumentoEntrada& d);
// What the totals read of a line.
RenglonTotales RenglonParaTotales(const LineaEntrada& l);

// The window's texts take what a save gave the document made from them (DocumentoDe): its folio,
// the unit costs it worked out again (rows `costosNuevos`), the order lines and its version.
void TomaGuardado(EntradaCompra& pantalla, const DocumentoEntrada& d, const std::vector<size_t>& costosNuevos);

// The first line (1 on) with a quantity whose figures, quantity × cost or amount with its tax do
// not fit their columns; 0 when a header figure or a total does not; none when everything the
// save stores fits. What the window refuses of its texts (ImporteFueraDeColumnaEntrada), on the
// value, so that a receipt made elsewhere than the window is refused alike.
std::optional<int> FueraDeColumna(const DocumentoEntrada& d);

struct LecturaEntradaGuardada {
    bool ok = false;  // false: the database failed (already reported by the handler)
    std::optional<DocumentoEntrada> documento;  // none: no receipt
};

// The stored receipt whose header row `cuerpo` holds, with its supplier and its lines with their
// products' descriptions; none when `cuerpo` is at its end.
LecturaEntradaGuardada LeeDocumentoEntrada(const ConexionRef& con, const RecordsetRef& cuerpo);
// The receipt of company `empresa` with that folio.
LecturaEntradaGuardada LeeDocumentoEntrada(const ConexionRef& con, int empresa, int32_t folio);

// The expenses as the window shows them and the figures count them: to cents.
std::array<Moneda, 10> GastosMostrados(const DocumentoEntrada& d);

// The figures of a stored receipt as its window works them out, one result per row.
TotalesEntrada TotalesDocumento(const DocumentoEntrada& d);

// The window's texts of a stored receipt, its totals worked out into its cells and labels.
EntradaCompra PantallaDe(const DocumentoEntrada& d);

}  // namespace provexa::entradas
