#pragma once
// What the stock engine needs to know of one kind of stock document: its tables and key, its
// status columns, the audit it writes, and one plain SELECT of its lines as movements. The
// posting reads a document's lines through that select (restricted to the document) and the
// kardex rebuild reads every posted document's lines through the same select (restricted to
// posted documents), so both see the same movements, texts and costs.
//
// The select is `SELECT <columnas> FROM <origen> WHERE ...`, header aliased H and lines D, and
// gives the movement columns by these names:
//   PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_ForClave, KAR_Folio, KAR_Tipo, TES_Clave, TOD_Clave,
//   KAR_Observacion, KAR_Cantidad, KAR_Costo (the line's unit cost), KAR_Importe,
//   KAR_VendidoOCompradoA, KAR_FechaProcesada, ActualizaCosto (1 or 0), KAR_Orden (the
//   posting's place, see columnaOrden), Renglon (line order).
// A new kind of document is one more descriptor (DescriptoresStock() lists them for rebuilds).
//
// The kinds the rebuild replays give their select in parts (`lectura`): the look-ups of the
// header, a condition on the lines and each movement column with whether the line gives it.
// `origen` and `columnas` are made from them, and a reading of many documents can read the
// headers and the lines apart and match them by the key.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/sql/errores.h"

namespace provexa {

// A movement column of a select: its name (above), its expression, and whether the line gives
// it (the header and its look-ups give the others).
struct ColumnaMovimiento {
    QString nombre;
    QString expresion;
    bool deLinea = false;
};

// A select in parts: header H joined to its lines D on the whole key (and `condicionLineas`),
// then `busquedas`, the header's look-ups (which join on H's columns only).
struct LecturaDocumento {
    QString busquedas;
    QString condicionLineas;              // on D's columns; empty: none
    std::vector<ColumnaMovimiento> columnas;
};

struct DescriptorDocumentoStock {
    int clase = 0;            // 1 purchase receipt, 2 other entry or exit, 3 requisition, 4 return
    QString tablaCuerpo;      // header table
    QString tablaDetalle;     // line table
    QStringList llave;        // the header's key columns, company first
    QString columnaEstatus;   // '' captured, 'A' posted, 'B' cancelled; empty: the caller claims
    QString columnaFechaProcesada;
    QString columnaFecha;     // the header's date (H.)
    QString origen;           // FROM clause: header H, lines D and their look-ups
    QString columnas;         // select list (names above)
    QString producto;         // the line's product column (D.)
    int moduloBitacora = 0;   // audit module of processing (0: none)
    QString textoBitacora;    // audit text of processing, before the folio
    LecturaDocumento lectura; // the select in parts (empty: `origen` and `columnas` as given)
    // The header's place among all postings (the select gives it as KAR_Orden); empty: the kind
    // keeps none (count adjustments close their day).
    QString columnaOrden = {};
    // The line's quantity and unit cost columns (no alias): a save refuses them below zero or not
    // a number, as the window refuses them typed; empty: the kind's save does not check them.
    QString columnaCantidad = {}, columnaCosto = {};
};

// The descriptor with `origen` and `columnas` made from its `lectura`, the columns in the order
// of kColumnasMovimiento and Renglon (the rebuild unites the kinds' selects by position).
DescriptorDocumentoStock ConLectura(DescriptorDocumentoStock d);
// `origen` with the headers read first and each one's lines through the key, for a select over
// many documents on SQLite (whose planner, without statistics, would rather walk every line and
// look its header up); elsewhere `origen` as it is.
QString OrigenPorCabeceras(const DescriptorDocumentoStock& d, sql::Motor motor);
// "<expression> AS <name>, ..." of the movement columns named, or of those `incluye` takes, for a
// select that needs only these; the whole `columnas` when the descriptor has no parts.
QString ColumnasMovimiento(const DescriptorDocumentoStock& d, const QStringList& nombres);
QString ColumnasMovimiento(const DescriptorDocumentoStock& d,
                           const std::function<bool(const ColumnaMovimiento&)>& incluye);

// Other entries and exits.
const DescriptorDocumentoStock& DescriptorOtrasEntradasSalidas();
// Purchase receipts: the lines the posting gave a net unit cost and amount (DEC_CostoKardex,
// DEC_ImporteKardex), which the kardex takes as they are; what a receipt adds to the purchase
// columns of the balance rows is written apart (compras_existencias.h).
const DescriptorDocumentoStock& DescriptorEntradaCompra();
// Requisition returns: no audit entry; a line posts into the warehouse it carries.
const DescriptorDocumentoStock& DescriptorDevolucionRequisicion();
// Requisitions: keyed by company, format, folio and warehouse (folios repeat across warehouses).
const DescriptorDocumentoStock& DescriptorRequisicion();

// Every descriptor whose posted lines the kardex rebuild replays.
const std::vector<const DescriptorDocumentoStock*>& DescriptoresStock();
const DescriptorDocumentoStock* DescriptorDeClase(int clase);

}  // namespace provexa
