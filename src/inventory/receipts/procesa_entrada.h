#pragma once
// Posting a stored purchase receipt to stock, one transaction: its lines with a quantity and an
// amount enter the stock of their warehouses at their net unit cost through the stock engine
// (balance and kardex rows), then the purchase columns of those balance rows, the supplier's
// purchases of each product and the sale-price list; the receipt is marked posted and the audit
// entry written. The stored receipt is posted, as it stands when the posting starts; one that
// was posted, cancelled or changed meanwhile posts nothing.

#include <QDateTime>
#include <QString>

#include "core/sesion.h"
#include <vector>

#include "inventory/kardex/compras_existencias.h"
#include "inventory/receipts/linea_recibida.h"

namespace provexa::entradas {

enum class FinProceso {
    Procesada,
    NadaQueProcesar,  // no line with a quantity and an amount: nothing written
    YaProcesada,      // posted or cancelled elsewhere (nothing written)
    Modificada,       // changed or removed elsewhere since it was read (nothing written)
    NoLeida,          // reading it failed (already reported by the handler)
    Falla             // the transaction failed and was rolled back (errors on the connection)
};

// Posts the stored receipt `folio` of company `empresa`; `momento` is recorded as its
// processing time on the header and every kardex row.
FinProceso ProcesaEntrada(const ConexionRef& con, int empresa, long usuario, int32_t folio, const QDateTime& momento);

// What the receipt's lines that moved stock add to the purchase columns of their balance rows
// (AcumulaComprasSaldos), in line order.
std::vector<CompraSaldo> ComprasEntrada(const EntradaRecibida& r);

// The supplier's purchases of each posted product: its month row and its running row (999999),
// each one upsert of every product's sums, the product's last line as the last purchase.
bool ActualizaAcumuladoProveedor(sql::Conexion& con, int empresa, const EntradaRecibida& r);
// The single-price list for the stored lines of receipt `folio` with a sale price (posted or
// not): the "Precio Unico" criterion, the product's list row and its price row where missing
// (a price once there is not changed; the first line of a product gives it). Set-based.
bool ActualizaListaPrecio(sql::Conexion& con, int empresa, int32_t folio);

namespace textos {
inline const QString kPreguntaProceso = QStringLiteral(
    "DESEA ACTUALIZAR LA ENTRADA POR COMPRA ?.  Recuerde que se actualizarán los costos y las unidades del "
    "Inventario, por lo que NO SE PODRA MODIFICARá la entrada después de actualizarla.");
inline const QString kYaProcesada = QStringLiteral("Esta Entrada por compra, YA SE ACTUALIZO");
inline const QString kTituloProceso = QStringLiteral("PROCESO");
}  // namespace textos

}  // namespace provexa::entradas
