#pragma once
// Partial receipts with a payment request: a stored receipt that delivers only part of its order
// is marked so the delivered part can be paid before the order is complete, and the mark is
// removed again. Marking writes the receipt's mark and, for a partial receipt, one instalment of
// its order (the order's highest plus one); removing deletes both. Nothing of the receipt, its
// invoices or its order is written.

#include <QDate>
#include <QString>
#include <optional>

#include "core/sesion.h"
#include "inventory/receipts/documento_entrada.h"
#include "inventory/receipts/facturas_entrada.h"

namespace provexa::entradas {

// The payment-request mark of a receipt.
struct MarcaSolicitudPago {
    bool marcada = false;
    QString factura;  // SPE_Factura
    QDate fecha;      // SPE_FechaSol
};

enum class CargaParcial {
    Cargada,
    NoExiste,   // no receipt of the company with that folio
    NoParcial,  // the receipt delivers the whole order
    Falla       // the database failed (errors on the connection)
};

// The receipt's figures a request records: its SubTotal, Impuestos and TOTAL as the window shows
// them (to cents; 0 where it shows none).
struct CifrasSolicitud {
    Moneda importe, impuesto, total;
};

struct EntradaParcial {
    CargaParcial fin = CargaParcial::Falla;
    EntradaCompra entrada;  // with its totals; the accumulated column shown as 0
    CifrasSolicitud cifras;
    MarcaSolicitudPago marca;
    std::optional<FacturasEntrada> facturas;  // read only with PAR_CapturaFacturas
};

// Reads the receipt of company `empresa` with that folio and decides whether it is a partial one; a
// partial receipt comes with its lines, totals, mark and (with PAR_CapturaFacturas) invoices. A
// receipt without lines brings its header only.
EntradaParcial ValidaEntradaParcial(const ConexionRef& con, int empresa, int32_t folio);

// What the order lacks after this receipt: the order's quantities less this receipt's lines of the
// same products. Empty after a failure.
std::optional<Moneda> DiferenciaOrden(sql::Conexion& con, int32_t folio, int32_t orden);

// The request as the window holds it when "Grabar" or "Cancelar" is pressed.
struct SolicitudPagoEntrada {
    int32_t folio = 0;
    int32_t orden = 0;
    QDate fecha;
    QString factura;
    Moneda importe, impuesto, total;  // the receipt's CifrasSolicitud
    std::optional<int64_t> version;   // the receipt's version when it was loaded
};

enum class FinSolicitudPago {
    Hecho,
    Modificada,  // the receipt or its mark changed elsewhere since the load (nothing written)
    Falla,       // the database failed (errors on the connection; nothing written)
    Excede       // an amount of the instalment does not fit its column (told; nothing written)
};

// Marks the receipt of company `empresa` in one transaction: the mark (only on an unmarked receipt still as loaded),
// for a partial receipt the order's next instalment, and the audit entry. An instalment whose
// amount, tax or total does not fit its column is refused first, told. The audit entry is user
// `usuario`'s.
FinSolicitudPago GrabaSolicitudPago(sql::Conexion& con, int empresa, long usuario, const SolicitudPagoEntrada& s);
// Removes the mark and the receipt's instalment in one transaction, with user `usuario`'s audit entry.
FinSolicitudPago CancelaSolicitudPago(sql::Conexion& con, long usuario, const SolicitudPagoEntrada& s);

namespace textos {
inline const QString kEntradaParcialNoExiste = QStringLiteral("La Entrada por Compra indicada no existe.");
inline const QString kNoEsParcialidades = QStringLiteral("La Entrada por Compra no es de parcialidades.");
inline const QString kProblemasEntrada = QStringLiteral("Existen problemas con la ENTRADA POR COMPRA que selecciono.");
inline const QString kTotalFacturasSolicitud = QStringLiteral(
    "El total de la orden de compra no es igual al total de las facturas indicadas. Verifique...");
inline const QString kMarcarSolicitud = QStringLiteral("¿Desea marcar la ORDEN DE COMPRA con Solicitud de Pago?");
inline const QString kDesmarcarSolicitud = QStringLiteral(
    "Si la ENTRADA POR COMPRA que esta desmarcando con Solicitud de Pago ya se genero póliza debe darse de baja. "
    "¿Desea continuar?");
inline const QString kFechaSolicitudInvalida = QStringLiteral("Indique una fecha de solicitud válida.");
}  // namespace textos

}  // namespace provexa::entradas
