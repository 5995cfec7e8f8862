#pragma once
// Cash-office dispatch lists: the payable documents the treasury sends, in numbered lists, to
// the paying cash office. The grid's rules (the cash office's limit per document, instalments of
// current-year orders only, receipts without their tax), the checks before a save, the save of
// a new list with its documents in one transaction, a stored list read back, and its
// cancellation (refused once the cash office paid one of its documents).

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/folio_pago.h"
#include "treasury/pagos/rejilla_documentos.h"

namespace provexa::caja {

// The dispatch grid: dispatch, chain and cheque refusals in that order, any supplier,
// instalments of current-year orders only, receipts without their tax, the supplier account
// kept, and no document above the company's cash-office limit (equal is accepted; a limit of 0
// refuses every positive amount), read on `con` for company `empresa`.
pagos::PoliticaGrid PoliticaCajaPagadora(const ConexionRef& con, int empresa);

// The dispatch as a numbered list of documents: its tables, live checks, audit and texts.
const pagos::ListaDocumentosPago& ListaEnvioCaja();

// What the dispatch window holds when Grabar is pressed.
struct DatosEnvioCaja {
    int32_t folio = 0;
    QDate fecha;
    std::vector<pagos::RenglonDocumento> documentos;  // the rows with an amount above 0
    QString textoTotal;                               // lblTotal, for the audit text
};

enum class CampoEnvioCaja { Folio, Fecha };
struct RechazoEnvioCaja {
    QString mensaje;
    CampoEnvioCaja campo;
};
// The checks before a save, in their order (`cancelado`: the list shown is cancelled).
std::optional<RechazoEnvioCaja> ValidaEnvioCaja(const DatosEnvioCaja& d, bool cancelado);

// The highest list folio + 1 (1 when none; 0 after a reported failure).
int32_t SiguienteFolioEnvioCaja(const ConexionRef& con);

struct EnvioCajaGuardado {
    DatosEnvioCaja datos;
    QString estatus;  // 'G', 'P' (a document of it paid) or 'B'
    int64_t version = 0;
};
// The stored list of the folio with its documents; nothing when there is none (`ok` false after
// a reported failure).
std::optional<EnvioCajaGuardado> LeeEnvioCaja(const ConexionRef& con, int32_t folio, bool& ok);

using ResultadoEnvioCaja = pagos::ResultadoListaPago;
// Saves a new list in one transaction under the payout turn: the folio typed, or the highest + 1
// when another workstation took it; each document checked again against the live dispatches,
// chains and cheques; header 'G', its documents, the audit entry. Nothing is stored on a
// refusal or a failure (reported). `d.folio` becomes the folio stored.
ResultadoEnvioCaja GuardaEnvioCaja(const ConexionRef& con, long usuario, DatosEnvioCaja& d);

// Cancelar: asks the two questions, then in one transaction turns the list loaded at `version`
// from 'G' to 'B' with its audit entry; a list with a paid document is refused. Shows the
// outcome; true when cancelled (the window clears).
bool CancelaEnvioCaja(const ConexionRef& con, long usuario, int32_t folio, int64_t version, const QString& textoTotal);

namespace textos_envio_caja {
inline const QString kTituloEnvio = QStringLiteral("Caja pagadora");
inline const QString kFaltaFolioEnvio = QStringLiteral("Debe indicar el folio.");
inline const QString kFaltaFechaEnvio = QStringLiteral("Debe indicar la fecha del envio a caja pagadora.");
inline const QString kEnvioCancelado = QStringLiteral("El envio a caja pagadora está cancelado.");
inline const QString kPreguntaEnvio1 =
    QStringLiteral("¿Está seguro que desea cancelar está este envio a la caja pagadora?");
inline const QString kPreguntaEnvio2 =
    QStringLiteral("Sí cancela el envio ya no podrá recuperarlo, ¿Aun así desea cancelarlo?");
inline const QString kEnvioPagado =
    QStringLiteral("No puede cancelar este envio por que ya se pago algún documento.");
inline const QString kEnvioCanceladoExito = QStringLiteral("El envio a la caja pagadora fue cancelado con éxito.");
inline const QString kOtroEnvio = QStringLiteral("otro envio a caja pagadora");
}  // namespace textos_envio_caja

}  // namespace provexa::caja
