#pragma once
// Payments of documents standing in live factoring chains: the checks before a save, the save
// of a new payment with its documents, the paid marks of their invoices and the paid state of
// their chain rows in one transaction, its journal entry after it, a stored payment read back,
// and its cancellation (marks and chain rows back). CON_SP_PolizaCadena gives the entry's lines.

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "treasury/pagos/rejilla_documentos.h"
#include "treasury/pagos/resultado_pago.h"

namespace provexa::pagos {

// What the payment window holds when Generar is pressed.
struct DatosPagoCadena {
    int32_t folio = 0;
    QDate fecha;
    QDate fechaVen;
    QString tipoPoliza;
    QString nombreTipo;  // lblTipo: empty when the type is unknown
    int32_t numeroPoliza = 0;
    int32_t usuario = 0;
    QString ctaBanco;
    QString nombreBanco;
    QString concepto;
    std::vector<RenglonDocumento> documentos;  // the rows with an amount above 0
    Moneda total;
    QString textoTotal;  // lblTotal, for the audit texts
};

enum class CampoPagoCadena { Folio, Fecha, Tipo, Numero, Usuario, Banco, Concepto, Rejilla };
using RechazoPagoCadena = RechazoPago<CampoPagoCadena>;
// The checks before a save, in their order (`cancelado`: the payment shown is cancelled).
std::optional<RechazoPagoCadena> ValidaPagoCadena(const DatosPagoCadena& d, bool cancelado);

// The highest payment folio + 1 (1 when none; 0 after a reported failure).
int32_t SiguienteFolioPagoCadena(const ConexionRef& con);

struct PagoCadenaGuardado {
    DatosPagoCadena datos;
    QString estatus;
    int64_t version = 0;
};
// The stored payment of the folio with its documents in the order of their key; nothing when
// there is none (`ok` false after a reported failure).
std::optional<PagoCadenaGuardado> LeePagoCadena(const ConexionRef& con, int32_t folio, bool& ok);

// Rechazado: a document paid or out of its chain meanwhile.
using ResultadoGuardaPagoCadena = ResultadoGuardaPago;
// Saves a new payment in one transaction under the payout turn: the folio typed, or the highest
// + 1 when another workstation took it (the journal number then from `numeroPolizaNuevo`, when
// given); each document checked again (not paid by a live chain payment, cheque or dispatch, in
// a live chain with its row unpaid); header 'G', its documents, the paid marks of their invoices,
// their chain rows and chains 'P', the audit entry. Nothing is stored on a refusal or a failure
// (reported). `d.folio` and `d.numeroPoliza` become the stored ones. The payment is written on
// `ctx.empresa` for the context's company, its audit entries (here and below) under its user.
ResultadoGuardaPagoCadena GuardaPagoCadena(const ContextoSesion& ctx, DatosPagoCadena& d,
                                           const std::function<int32_t()>& numeroPolizaNuevo = {});

// Generar: the checks, the save of a new payment (`nuevo`), then for the payment saved or the
// live one shown its journal entry. Returns the message to show (empty after a failure already
// reported) and whether the window clears to a new payment.
using ResultadoGeneraPagoCadena = ResultadoGeneraPago<CampoPagoCadena>;
ResultadoGeneraPagoCadena GeneraPagoCadena(const ContextoSesion& ctx, DatosPagoCadena& d, bool nuevo, bool cancelado,
                                           int64_t version = 0);

// Cancelar: asks the two questions, then in one transaction turns the payment loaded at
// `version` from 'G' to 'B', clears the marks of its documents and returns their chain rows (and
// chains left without a paid row) to 'G', with its audit entry; shows the outcome. True when
// cancelled (the window clears).
bool CancelaPagoCadena(const ContextoSesion& ctx, int32_t folio, int64_t version,
                       const QString& textoTotal);

// CON_SP_PolizaCadena (payment folio): the lines of a chain payment's entry.
void RegistraProcedimientosPagoCadena();

namespace textos_pago_cadena {
inline const QString kTituloPagoCadena = QStringLiteral("Pago de Cadenas Productivas");
inline const QString kFaltaFolioPago = QStringLiteral("Debe indicar el folio.");
inline const QString kFaltaFechaPago = QStringLiteral("Debe indicar la fecha del cheque.");
inline const QString kFaltaTipoPago = QStringLiteral("Debe indicar el tipo de póliza.");
inline const QString kFaltaNumeroPago = QStringLiteral("Debe indicar el número de póliza.");
inline const QString kFaltaUsuarioPago = QStringLiteral("Debe indicar el número de usuario en Vantrel.");
inline const QString kFaltaBancoPago = QStringLiteral("Debe indicar la cuenta contable del banco.");
inline const QString kFaltaConcepto = QStringLiteral("Debe indicar el concepto.");
inline const QString kFaltaDocumentosPago = QStringLiteral("Debe indicar los documentos que va a pagar.");
inline const QString kPagoCancelado = QStringLiteral("El pago de la cadena productiva está cancelado.");
inline const QString kPolizaGenerada = QStringLiteral("Póliza generada con éxito.");
inline const QString kPreguntaPago1 = QStringLiteral("¿Está seguro que desea cancelar el pago de la cadena productiva?");
inline const QString kPreguntaPago2 =
    QStringLiteral("Sí cancela el pago ya no podrá recuperarlo, ¿Aun así desea cancelarlo?");
inline const QString kOtroPagoCadena = QStringLiteral("otro pago de cadena productiva");
}  // namespace textos_pago_cadena

}  // namespace provexa::pagos
