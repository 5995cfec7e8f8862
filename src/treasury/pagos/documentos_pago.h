#pragma once
// Payable documents: the four kinds a payout pays (current-year purchase orders and official
// receipts, and their prior-year copies), the look-up of a document typed into a payout's grid
// with its refusals, the live payout that already holds a document, and the paid and unpaid
// marks of the supplier invoices of the documents a payout pays.

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::pagos {

namespace tipo_documento {
constexpr int kOrden = 1;             // "Orden de Compra"
constexpr int kRecibo = 2;            // "Recibo Oficial"
constexpr int kOrdenAnterior = 3;     // "OC Ant."
constexpr int kReciboAnterior = 4;    // "RO Ant."
}  // namespace tipo_documento

struct TipoDocumentoPago {
    int codigo = 0;
    QString texto;         // what the grid's Tipo column shows and accepts
    bool deAnioAnterior;   // the year is typed (2000 to 2050); else it is 0
};
// The four kinds, in the order of the Tipo drop-down list.
const std::vector<TipoDocumentoPago>& TiposDocumentoPago();
// The kind of a grid text (exact), or of a code; nothing when it is none of the four.
std::optional<TipoDocumentoPago> TipoDocumentoDeTexto(const QString& texto);
std::optional<TipoDocumentoPago> TipoDocumentoDeCodigo(int codigo);
// The year a document is kept and checked under: 0 for the current-year kinds, whatever was typed.
int AnioDocumento(int codigo, int anioTecleado);
// The one spelling of a document's key that is stored and compared: an order's folio, or folio
// and instalment, in plain digits (" 0100" is "100", "120-02" is "120-2"); a receipt's
// reference trimmed. Nothing for an unknown kind, an order key that is not digits (a hyphen and
// digits) or an empty reference.
std::optional<QString> ClaveCanonicaDocumento(int tipo, const QString& clave);
// The same, or the key as it is when it has no canonical form (a document never found).
QString ClaveDocumentoGuardada(int tipo, const QString& clave);

// The payouts that can hold a document, each refusing it to the others while live (a chain
// payment holds the documents it paid).
enum class PagoRetenedor { Cheque, Cadena, Caja, PagoCadena };

// What the payout grids differ in, as data. The defaults are the cheque's grid.
struct PoliticaGrid {
    // The live payouts looked for, in the order their refusals come.
    std::vector<PagoRetenedor> ordenVigentes = {PagoRetenedor::Cheque, PagoRetenedor::Cadena, PagoRetenedor::Caja};
    bool conIva = true;                      // an official receipt's amount takes its value-added tax
    bool comparaProveedor = true;            // a document of another supplier account is refused
    bool conParcialidades = true;            // an order key may name an instalment (folio-instalment)
    bool conParcialidadesAnteriores = true;  // the same for prior-year orders
    bool columnaCta = false;                 // the grid keeps the document's supplier account (hidden Cta)
    std::optional<Moneda> limite;            // a document above it is refused (the cash office's limit)
    bool anioEnDuplicado = false;            // the duplicate message names the year above 0
    // The Delete question names the year as " - year" when above 0; else as "Año: year - " on
    // prior-year kinds.
    bool anioSimpleAlBorrar = false;
    // The document must stand in a live factoring chain, its chain row not paid; the grid row
    // takes the chain row's beneficiary, amount and document folio (DocumentoEnCadena).
    bool desdeCadena = false;
};
PoliticaGrid PoliticaCheque();
// A factoring chain's grid: chain, cheque and dispatch refusals in that order, any supplier, no
// instalments, receipts without their tax, the supplier account kept.
PoliticaGrid PoliticaCadena();
// A chain payment's grid: a document of a live chain, not paid by a live chain payment, a
// cheque or the cash office.
PoliticaGrid PoliticaPagoCadena();

// A document found: the grid row's Nombre, Importe and hidden Referencia, and the number kept
// as the payout's document folio.
struct DocumentoPago {
    QString nombre;
    Moneda importe;
    QString cuenta;      // the document's supplier account
    QString referencia;  // hidden Referencia: the document folio ("folio-instalment" for a prior-year instalment)
    int32_t folioDoc = 0;
};

struct Busqueda {
    enum class Estado { Encontrado, Rechazado, Falla };
    Estado estado = Estado::Falla;
    DocumentoPago documento;
    QString mensaje;  // Rechazado: the refusal to show
};

// Looks the typed key up as a document of the kind, in the refusal order of the payout grids.
// Kinds 1 and 3: the order folio, or folio-instalment (digits only; anything else is not found);
// kinds 2 and 4: the receipt reference as typed. `cuentaProveedor` is the payout's supplier
// account, compared as text. A database failure is reported (ManejaErrorBD) and gives Falla.
Busqueda BuscaDocumento(const ConexionRef& con, const PoliticaGrid& politica, int tipo, int anio,
                        const QString& clave, const QString& cuentaProveedor);

// The live (not cancelled) cheque, factoring chain or cash-office dispatch that holds the
// document (kind, year by AnioDocumento, key as typed), checked in that order: its message, or
// nothing when the document is free. `ok` false after a reported failure.
std::optional<QString> PagoVigente(const ConexionRef& con, int tipo, int anio, const QString& clave, bool& ok);
// The same, looking only at the payouts given, in their order.
std::optional<QString> PagoVigente(const ConexionRef& con, int tipo, int anio, const QString& clave,
                                   const std::vector<PagoRetenedor>& pagos, bool& ok);

// A document as the first live factoring chain holding it (lowest chain folio) keeps it: the
// chain row's beneficiary, amount (CPD_Total) and document folio, its supplier account in
// `cuenta`. Refused with its message when no live chain holds it or that row is paid ('P');
// Falla after a reported failure.
Busqueda DocumentoEnCadena(const ConexionRef& con, int tipo, int anio, const QString& clave);

// The turn every payout save and cancellation takes (BloqueaEleccionFolio) inside its
// transaction: the live checks of its documents and their marks then see every payout saved
// before, so two workstations never pay one document twice.
inline const QString kTurnoPagos = QStringLiteral("CXP_Pagos");

// A document of a payout, as its detail row keeps it.
struct DocumentoAPagar {
    int tipo = 0;
    int anio = 0;
    QString clave;        // as typed: folio, folio-instalment or reference
    int32_t folioDoc = 0; // the document folio (of an instalment, its order's)
};
// The first of the documents, in their order, that a live payout holds, with the message
// PagoVigente gives it; a few statements for the whole list.
std::optional<QString> PrimerPagoVigente(const ConexionRef& con, const std::vector<DocumentoAPagar>& documentos,
                                         const std::vector<PagoRetenedor>& pagos, bool& ok);
// The first of the documents, in their order, whose key has no canonical form, or whose order
// key names another folio than the document folio given with it (when not 0): the refusal that
// names it. A payout stores and compares only canonical keys, so one spelt otherwise ("+100",
// "1e2", "1234 - 1") would escape the live checks of the document it names.
std::optional<QString> PrimeraClaveSinForma(const std::vector<DocumentoAPagar>& documentos);
// The first receipt of the documents (current or prior year), in their order, whose key is not
// the reference its receipt is stored with (the receipt of its document folio, or any receipt
// when the folio is 0), with PrimeraClaveSinForma's refusal. A receipt's reference is free
// text, so "077" is another reference than "77": paid under it, receipt 77 would escape the
// live checks that find it by its stored reference. Nothing after a reported failure (`ok`
// false).
std::optional<QString> PrimerReciboAjeno(const ConexionRef& con, const std::vector<DocumentoAPagar>& documentos, bool& ok);
// The first of the documents, in their order, that is in no live factoring chain or whose chain
// row is paid, with DocumentoEnCadena's message; one statement a hundred documents.
std::optional<QString> PrimerFueraDeCadena(const ConexionRef& con, const std::vector<DocumentoAPagar>& documentos,
                                           bool& ok);
// "(tipo = ? AND anio = ? AND referencia = ?) OR ..." over the documents' keys (year by
// AnioDocumento), their values appended to `valores`; the columns are the caller's own names.
// With `folioDoc` (the rows' document folio column) an order is matched by its folio, whole or
// instalment, whatever spelling its row was stored with: rows of another instalment of the
// same order come too, so a caller reading them compares ClaveCanonicaDocumento; an order
// paid whole is matched exactly. One alternative a key: its callers keep to a hundred keys a
// statement (SQLite refuses a statement nested a thousand levels deep).
QString CondicionDocumentosPago(const QString& tipo, const QString& anio, const QString& referencia,
                                const std::vector<DocumentoAPagar>& documentos, QVariantList& valores,
                                const QString& folioDoc = QString());
// The rows whose kind, year and reference columns hold exactly one of the documents' keys (keys
// as CondicionDocumentosPago compares them without the folio column), in one condition of a
// fixed depth whatever the documents' count (sql::CondicionTuplasMixtas).
QString CondicionClavesDocumentosPago(sql::Motor motor, const QString& tipo, const QString& anio,
                                      const QString& referencia, const std::vector<DocumentoAPagar>& documentos,
                                      QVariantList& valores);
// The payout that pays them.
struct DatosMarcaPago {
    int32_t poliza = 0;
    QString tipoPoliza;
    QDate fecha;
    int32_t folioPago = 0;
};
// Marks paid (or unpaid again) the supplier invoices of the documents: orders through their
// payment request (CXP_Tipo 3) and their processed receipts, or the receipt of the instalment
// (CXP_Tipo 1), official receipts (CXP_Tipo 2), and the prior-year invoices of
// CXP_ADEFASDetalleFacturas by year; the receipts are those of company `empresa`. A few set-based
// statements inside the caller's transaction; false after a failure (errors on `con`).
bool MarcaPagado(sql::Conexion& con, int empresa, const std::vector<DocumentoAPagar>& documentos,
                 const DatosMarcaPago& pago);
// Unmarks only what the payout of folio `pago.folioPago` marked: an invoice whose mark names
// another payout keeps it, and an order's payment-request invoice stays paid while a live
// cheque still pays another instalment of the order.
bool MarcaNoPagado(sql::Conexion& con, int empresa, const std::vector<DocumentoAPagar>& documentos,
                   const DatosMarcaPago& pago);

// Whether a payout's total fits its NUMERIC(18,4) total column: the total the window holds and
// the exact sum of the amounts it pays, since a sum past the money type leaves the window no
// total to hold (it shows blank) and must not be stored as what was left of it.
template <typename Lista, typename Importe>
bool TotalPagoCabe(Moneda total, const Lista& renglones, Importe importe)
{
    const std::optional<Moneda> suma = SumaExacta(renglones, importe);
    return suma && *suma <= Moneda::MaximoColumna() && total <= Moneda::MaximoColumna();
}

namespace textos_documentos {
inline const QString kNoExiste = QStringLiteral("El Folio capturado de no existe.");
// A document whose amount does not fit the column a payment or a mark stores it in.
inline const QString kImporteDocumentoExcedido =
    QStringLiteral("El importe excede el máximo que se puede guardar (99,999,999,999,999.9999), Verifique...");
inline const QString kOrdenCancelada = QStringLiteral("La Orden de Compra esta cancelada, Verifique...");
inline const QString kOrdenOtroProveedor =
    QStringLiteral("La Orden de Compra indicada no pertenece al proveedor, Verifique...");
// An order whose supplier has no accounting account: %1 the supplier's name.
QString ProveedorOrdenSinCuenta(const QString& proveedor);
inline const QString kSinParcialidades =
    QStringLiteral("La Orden de Compra indicada no tiene parcialidades, Verifique...");
inline const QString kParcialidadInexistente =
    QStringLiteral("La Parcialidad indicada no existe para está Orden de Compra, Verifique...");
inline const QString kTieneParcialidades =
    QStringLiteral("La Orden de Compra indicada tiene parcialidades, Verifique...");
inline const QString kReciboCancelado = QStringLiteral("El Recibo Oficial esta cancelado, Verifique...");
inline const QString kReciboOtroProveedor =
    QStringLiteral("El Recibo Oficial indicado no pertenece al proveedor, Verifique...");
inline const QString kFaltaAnio = QStringLiteral("Debe de especificar el año del Documento, Verifique...");
inline const QString kOrdenExcedeLimite =
    QStringLiteral("La Orden de Compra excede el limite de lo que se puede pagar en caja, Verifique...");
inline const QString kReciboExcedeLimite =
    QStringLiteral("El Recibo Oficial excede el limite de lo que se puede pagar en caja, Verifique...");
// The second line of those refusals: where the limit is set and what it is now (a new company
// starts at 0.00, which refuses every document).
inline const QString kDondeLimiteCaja = QStringLiteral(
    "El límite de la caja pagadora (%1) se fija en Datos Generales › Empresa › PERSONALIZABLES › Caja pagadora.");
// After "Este Documento " + kind (+ " - " + year) + " - " + key.
inline const QString kNoEnCadena = QStringLiteral(" No está en Cadena productiva, Verifique...");
inline const QString kPagadoEnCadena = QStringLiteral(" Ya fue pagado, Verifique...");
inline const QString kImporteNoPositivo =
    QStringLiteral("El importe del Documento debe ser mayor a cero, Verifique...");
inline const QString kTotalExcede =
    QStringLiteral("El total excede el máximo que se puede guardar (99,999,999,999,999.9999), Verifique...");
}  // namespace textos_documentos

}  // namespace provexa::pagos
