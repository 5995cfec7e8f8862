#pragma once
// The register of the cheques and transfers of a period, grouped by the bank account that
// issued them: one line a cheque ("Resumen"), each cheque with the documents it paid
// ("Detalle"), or each paid document with the supplier invoices of its set that the cheque paid
// ("Facturas"). Cancelled cheques are listed and counted like the others.

#include <QDate>
#include <QStringList>
#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "core/condiciones.h"
#include "core/sesion.h"

namespace provexa::reportes_tesoreria {

enum class FormatoCheques { Resumen, Detalle, Facturas };

struct CriteriosCheques {
    FormatoCheques formato = FormatoCheques::Resumen;
    QStringList nivelesBanco, nivelesProveedor;
    QDate inicial, final_;  // none (or before 1900): from 01/01/1900, up to today
    QString ordenes, recibos;  // folio lists ("1,3,5-9") of purchase orders and official receipts
};

// The state word of a cheque state letter, and the caption of a document kind.
QString EstatusCheque(const QString& estatus);
QString TipoDocumentoCheque(int tipo);

// A folio list holding an item that is neither a number nor a range of two: the message naming
// its field. Nothing when both lists are acceptable.
std::optional<QString> RevisaListasCheques(const CriteriosCheques& c);

// The statement of the variant, ordered by bank, cheque and document. The document lists come
// back normalised (ranges ordered: "5-3,8" becomes "3-5,8"). When both lists are given a cheque
// is selected by an order of the first or a receipt of the second. `empresa`: the company key.
CondicionSQL ConsultaCheques(int empresa, CriteriosCheques& c, const QDate& hoy = QDate::currentDate());

enum class FinReporteCheques { Impreso, Rechazado, SinDatos, Falla };

// Checks the lists, reads and prints on the report printer. A refused list or no cheque found:
// the message titled `titulo` and nothing printed; a failed statement goes through the
// database-error handler. On the context's company connection, the names on its accounting one.
FinReporteCheques ImprimeCheques(const ContextoSesion& ctx, CriteriosCheques& c, const QString& titulo);

namespace textos {
inline const QString kSinCheques = QStringLiteral("No se encontraron informacón con esos criterios, Verifique...");
inline const QString kListaOrdenes =
    QStringLiteral("La lista de folios de \"Orden de compra\" no es válida: use números y rangos como 1,3,5-9.");
inline const QString kListaRecibos =
    QStringLiteral("La lista de folios de \"Recibo oficial\" no es válida: use números y rangos como 1,3,5-9.");
}  // namespace textos

}  // namespace provexa::reportes_tesoreria
