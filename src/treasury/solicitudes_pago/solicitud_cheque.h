#pragma once
// The cheque request of a purchase order: the amount the treasury is asked to pay, the lines of
// the one-page printout on the pre-printed sheet, and the counter of the last printed request
// folio kept in the program folder. Nothing of a request is stored in the database.

#include <QString>
#include <QStringList>
#include <optional>

#include "core/sesion.h"
#include "core/valores.h"

namespace provexa::solicitudes_pago {

// The amount requested for an order. With an assignment of the request (`sms`): code 1 the
// order total as shown, 2 the sum of the order's line totals, 3 the shown total times the
// advance percentage, replaced by the fixed advance when there is one; other codes 0. Without
// one, the sum of the line totals by the order's payment terms (ImportePorTerminos). Nothing
// after a database failure (already reported; `fallaBD` set) or an amount out of range.
std::optional<Moneda> ImporteSolicitud(const ConexionRef& con, int32_t sms, int32_t folioOrden, Moneda totalMostrado,
                                       bool* fallaBD = nullptr);

// The amount of an order without assignment, from its payment-terms text and the sum of its
// line totals: "CONT" the sum; else "ANT" the first number of the text as a percentage of the
// sum ("ANT. 50% CRED 30 DIAS" is 50 %), the sum when the text has no number; else the sum.
std::optional<Moneda> ImportePorTerminos(const QString& terminos, Moneda suma);

// The order a cheque request is located by (its folio), and what the locator hands on: the
// quotation key of an order from a quotation (group above 0), the request folio of the others,
// and the order's payment terms.
struct OrdenSolicitudCheque {
    int32_t consecCOM = 0, grupo = 0, numero = 0;
    int32_t solicitud = 0;  // SMSC_Consecutivo
    QString formaPago;      // ORDC_FormaPago
    bool cancelada = false; // ORDC_EstatusC 'C', in any case
};
enum class OrdenLocalizada { Encontrada, NoExiste, Falla };
// Reads the order header; a database failure is reported (ManejaErrorBD) and gives Falla.
OrdenLocalizada LeeOrdenSolicitudCheque(const ConexionRef& con, int32_t folio, OrdenSolicitudCheque& orden);

namespace textos_solicitud_cheque {
inline const QString kNoExisteOrden = QStringLiteral("NO Existe Folio de Orden de Compra");
// The question about a cancelled order, for the folio typed.
inline QString OrdenCancelada(const QString& folio)
{
    return QStringLiteral("La ORDEN DE COMPRA número.") + folio +
           QStringLiteral(" está cancelada, Desea continuar con la impresión de la solicitud de cheque ?");
}
}  // namespace textos_solicitud_cheque

// What the printout shows.
struct DatosSolicitudCheque {
    QString folio;        // the folio box as typed
    QString beneficiario;
    Moneda importe;
    QString concepto;
    QString orden;        // the order folio
    QString fecha;        // DD/MM/YYYY
};

// The printed lines, a blank line being the empty text.
QStringList LineasSolicitud(const DatosSolicitudCheque& d);

// Prints the request on the pre-printed sheet (no running head) and, only when the printout
// completed, stores its folio as the last one. False when nothing was printed or the folio was
// not stored, with the reason in `error` (empty when the user cancelled).
bool ImprimeSolicitudCheque(const DatosSolicitudCheque& d, int32_t folio, QString* error = nullptr);

// The amount as the request shows and prints it: thousands grouped, two decimals.
QString TextoImporteSolicitud(Moneda m);

// The last printed request folio, kept in "SolChe.FOL" of the program folder.
class ContadorSolicitudes {
public:
    // The file's first field (up to the first comma or line end); a missing file is created
    // empty; an empty file or one whose value is not a number counts as 0.
    static int32_t Ultimo();
    // Replaces the file with the folio and CR LF. False, with the reason, when not written.
    static bool Graba(int32_t folio, QString* error = nullptr);
    static QString Ruta();
};

}  // namespace provexa::solicitudes_pago
