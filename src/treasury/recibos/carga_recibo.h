#pragma once
// Loading and cancelling an official receipt as rules, without widgets: the stored receipt read
// whole (header with its row version, lines in their order, retentions, invoices), what its
// status lets the window do, and the cancel: one transaction that claims the header as loaded,
// marks it cancelled, gives back the budget its save committed and writes one reversing
// commitment-ledger row per line.

#include <QString>
#include <optional>

#include "core/sesion.h"
#include "treasury/recibos/recibo.h"

namespace provexa::recibos {

// What a loaded receipt's status shows and allows.
struct AccionesEstatus {
    QString etiqueta;  // the status label's objectName
    bool saldoEjercido = false;  // "Saldo Ejercido" enabled
    std::optional<bool> baja;    // BAJA enabled (nothing: as it was)
    bool cambio = false;         // CAMBIO enabled
};
AccionesEstatus EstadoRecibo(const QString& estatus);

// A stored receipt by its folio or, when `referencia` is not blank, the one whose typed reference
// it is. Nothing when none is stored or the read failed (`ok` false, errors on the connection).
std::optional<Recibo> CargaRecibo(sql::Conexion& con, int32_t folio, const QString& referencia, bool& ok);
// The same for the earlier receipt window (COM_VDObtenerReciboSolicPago): by folio, or by its
// numeric reference when that is not 0. Its lines carry the key cells that window shows.
std::optional<Recibo> CargaReciboAnterior(sql::Conexion& con, int32_t folio, int32_t referencia, bool& ok);

// Changes the loaded receipt's header (`cambios`: assignments of a SET list, or empty) only while
// it holds the version and the status loaded, counting one change more. 1: done; 0: it changed at
// another workstation meanwhile (recorded on the connection); -1: the statement failed.
int CambiaEncabezadoCargado(sql::Conexion& con, const Recibo& cargado, const QString& cambios = {});

// The kind under which the official receipts' daily entry records what it books.
inline const QString kOrigenPolizaRecibos = QStringLiteral("RECIBOS");

struct ResultadoCancelacion {
    bool ok = false;
    bool modificado = false;  // the receipt changed at another workstation since it was loaded
    // Refused because an entry booked it or its day's run claimed it (`mensaje` names the entry
    // and what to do instead), or because the accounting database could not be read to know
    // (already told; `mensaje` empty). Nothing was written.
    bool rechazada = false;
    // Cancelled (ok) when exercised: the policy to cancel in the accounting product.
    QString mensaje;
};
// Cancels the loaded receipt in one transaction on `con`: its header goes to 'B' only while it
// holds the version and status loaded; the budget is given back when its save committed it; each
// line gets a reversing ledger row (the exercised amount for an exercised receipt) in the group
// its save wrote (with its programme's names when `programas`, as the earlier window writes
// them); its invoices are cancelled. Any failure undoes all of it. A receipt booked by the
// official receipts' daily entry, or claimed by a run of its day, is refused (see the cancel).
// The entries are looked up on the accounting connection `contable`, as it is.
ResultadoCancelacion CancelaRecibo(const sql::ConexionRef& contable, sql::Conexion& con, const Recibo& cargado,
                                   bool programas = false);

// COM_VDObtenerReciboSolicPagoAlt, COM_VDObtenerReciboSolicPago, COM_VDObtenerReciboSolicPagoDet and
// COM_VD_EliminaDocumento.
void RegistraProcedimientosCargaRecibo();

namespace textos {
inline const QString kReferenciaIncluida = QStringLiteral("La referencia ya ha sido incluida en un documento");
inline const QString kEliminarDocumento = QStringLiteral("Esta seguro de que desea eliminar el documento?");
inline const QString kEnLugarDeBajaRecibo =
    QStringLiteral("Para revertirlo capture un recibo con los importes en negativo.");
}  // namespace textos

}  // namespace provexa::recibos
