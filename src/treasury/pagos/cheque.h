#pragma once
// Cheques and transfers: the checks before a save, the save of a new cheque with its documents,
// the paid marks of their invoices and its number from the bank counter in one transaction,
// the journal entry after it, a stored cheque read back, and its cancellation (G to B, its own
// marks cleared).

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "treasury/pagos/numero_banco.h"
#include "treasury/pagos/rejilla_documentos.h"
#include "treasury/pagos/resultado_pago.h"

namespace provexa::pagos {

// What the cheque window holds when Generar is pressed.
struct DatosCheque {
    int32_t folio = 0;
    QDate fecha;
    QString tipoPoliza;
    QString nombreTipo;  // lblTipo: empty when the type is unknown
    int32_t numeroPoliza = 0;
    int32_t usuario = 0;
    QString ctaBanco;
    QString nombreBanco;
    int32_t numeroCheque = 0;
    QString ctaProveedor;
    QString nombreProveedor;
    QString beneficiario;
    QString concepto;
    bool transferencia = false;
    bool paraAbono = false;
    std::vector<RenglonDocumento> documentos;  // the rows with an amount above 0
    Moneda total;
    QString textoTotal;  // lblTotal, for the audit text
};

// Where the refusal sends the focus.
enum class CampoCheque { Folio, Fecha, Tipo, Numero, Usuario, Banco, Cheque, Proveedor, Beneficiario, Rejilla };

using RechazoCheque = RechazoPago<CampoCheque>;

// The checks before a save, in their order (`cancelado`: the cheque shown is cancelled).
std::optional<RechazoCheque> ValidaCheque(const DatosCheque& d, bool cancelado);

// The highest cheque folio + 1 (1 when none; 0 after a reported failure).
int32_t SiguienteFolioCheque(const ConexionRef& con);

struct ChequeGuardado {
    DatosCheque datos;
    QString estatus;
    int64_t version = 0;
};
// The stored cheque of the folio with its documents in their order; nothing when there is none
// (`ok` false after a reported failure).
std::optional<ChequeGuardado> LeeCheque(const ConexionRef& con, int32_t folio, bool& ok);

// Rechazado: a document taken by another payout.
using ResultadoGuardaCheque = ResultadoGuardaPago;
// Saves a new cheque in one transaction under the payout turn: the folio typed, or the highest
// + 1 when taken meanwhile (the journal number then read again); each document checked again
// against the live payouts; header 'G', its documents, the paid marks, the audit entry. Nothing
// is stored on a refusal or a failure (reported). `d.folio` and `d.numeroPoliza` become the stored ones.
// `numeroPolizaNuevo` gives the journal number for a folio re-chosen (empty: kept). The cheque
// or transfer number is taken last, through `tomaNumero` (empty: the counter on the accounting
// connection `ctx.contable`, which the caller holds open), and `d.numeroCheque` becomes it
// (NumeroBancoDePago). The keys are stored in their canonical spelling and the total as the sum
// of the documents stored. The cheque is written on `ctx.empresa` for the context's company, its
// audit entries (here and below) under its user.
ResultadoGuardaCheque GuardaCheque(const ContextoSesion& ctx, DatosCheque& d,
                                   const std::function<int32_t()>& numeroPolizaNuevo = {},
                                   const TomaNumeroBanco& tomaNumero = {});

// Generar: the checks, the save of a new cheque (`nuevo`), then for a new or live shown cheque
// its journal entry. Returns the message to show (empty after a failure
// already reported or a refusal shown) and whether the window clears to a new cheque.
using ResultadoGenera = ResultadoGeneraPago<CampoCheque>;
ResultadoGenera GeneraCheque(const ContextoSesion& ctx, DatosCheque& d,
                             bool nuevo, bool cancelado, int64_t version = 0);

// Cancelar: asks the two questions, then in one transaction under the payout turn turns the cheque
// loaded at `version` from 'G' to 'B' and clears the marks of its stored documents, with its
// audit entry; shows the outcome. True when cancelled (the window clears).
bool CancelaCheque(const ContextoSesion& ctx, int32_t folio, int64_t version,
                   const QString& textoTotal);

namespace textos_cheque {
inline const QString kTituloCheque = QStringLiteral("Generación de cheques");
inline const QString kFaltaFolioCheque = QStringLiteral("Debe indicar el folio.");
inline const QString kFaltaFecha = QStringLiteral("Debe indicar la fecha del cheque.");
inline const QString kFaltaTipoPoliza = QStringLiteral("Debe indicar el tipo de póliza.");
inline const QString kFaltaNumero = QStringLiteral("Debe indicar el número de póliza.");
inline const QString kFaltaUsuario = QStringLiteral("Debe indicar el número de usuario en Vantrel.");
inline const QString kFaltaBanco = QStringLiteral("Debe indicar la cuenta contable del banco.");
inline const QString kFaltaCheque = QStringLiteral("Debe indicar el número de cheque o transferencia.");
inline const QString kFaltaProveedor = QStringLiteral("Debe indicar la cuenta contable del proveedor.");
inline const QString kFaltaBeneficiario = QStringLiteral("Debe indicar el beneficiario del cheque.");
inline const QString kFaltaDocumentos = QStringLiteral("Debe indicar los documentos que va a pagar.");
inline const QString kCancelado = QStringLiteral("El cheque está cancelado.");
inline const QString kGenerada = QStringLiteral("Póliza de cheques generada con éxito.");
inline const QString kPregunta1 = QStringLiteral("¿Está seguro que desea cancelar el Cheque?");
inline const QString kPregunta2 =
    QStringLiteral("Sí cancela el Cheque ya no podrá recuperarlo, ¿Aun así desea cancelarlo?");
inline const QString kEntregado = QStringLiteral("No puede cancelar el Cheque por que ya fue entregado.");
inline const QString kEnCaja = QStringLiteral("No puede cancelar el Cheque por que esta en Caja.");
}  // namespace textos_cheque

}  // namespace provexa::pagos
