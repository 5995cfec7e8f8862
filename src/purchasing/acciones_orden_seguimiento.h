#pragma once
// What the follow-up windows do to an issued purchase order: cancel it whole, record that a
// journal entry paid it and undo that mark. Each action is one transaction on the connection
// given: it claims the order first (the status it expects and, from a window, the version the
// window loaded), repeats its checks under that claim, then writes; any refusal or failure
// writes nothing. Budget comes back on a cancellation and a payment and is committed again on
// an undone payment, with one commitment-ledger row per budget line of the order.

#include <QDate>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/poliza_diario.h"
#include "budget/comprometido.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "purchasing/carga_orden_seguimiento.h"

namespace provexa::compras::seguimiento {

// The journal entry that paid an order.
struct PolizaPago {
    int32_t numero = 0;
    QString tipo;
    QDate fecha;
    bool operator==(const PolizaPago&) const = default;
};

// What a run over many orders reads once: the programme and sub-programme names of programme
// keys (each key once in the run; a key the catalogue lacks has none) and the major accounts
// coupled with cost centre (once the run needs them).
struct LecturasCorridaOC {
    QHash<QString, std::optional<std::pair<QString, QString>>> porClave;
    std::optional<QStringList> mayoresAcoplados;
};

// The values of the ledger rows of an order that differ from action to action.
struct EntradasLibroOC {
    int signo = 1;
    QString beneficiario;       // argument 11
    QDate fechaPoliza;          // argument 7; none writes Null
    QString poliza;             // argument 9; one blank when none
    bool ejercido = false;      // argument 16
    bool cancelaEjercido = false;  // argument 17
    bool conContabilidad = true;   // account names and assigned budget read from the accounting database
    // The request whose destination may give the alternate budget item: by purchasing number
    // (when above 0) or else by the order's folio.
    int32_t consecutivoCompras = 0;
    // Where the assigned budget of each account and cost centre comes from; by default read on
    // one opening of the accounting connection per call.
    FuenteAsignado asignado;
    // The names of the run, when the caller writes the rows of many orders; else read per call.
    LecturasCorridaOC* programas = nullptr;
    // The alternate item (or none) when the caller read it already in this transaction, by the
    // order's folio; else read for the rows.
    std::optional<std::optional<QString>> partidaAlterna;
    // The caller's transaction holds the budget lock of the rows' accounts already: the rows do
    // not ask for it again.
    bool cuentasBloqueadas = false;
    // The ledger's groups as the caller read them ahead under that lock, taken when they cover
    // every account of the rows.
    const LecturaPreviaLiberacion* previa = nullptr;

    static EntradasLibroOC Cancelacion(const QString& proveedor, int32_t consecutivoCompras);
    static EntradasLibroOC Pago(const QString& proveedor, const PolizaPago& poliza);
    static EntradasLibroOC PagoCancelado(const PolizaPago& poliza);
};
inline const QString kChequeCancelado = QStringLiteral("* * CHEQUE CANCELADO * *");

// One budget line of an order's ledger rows: account, cost centre (the one the assigned budget
// is read with), the cost centre the row carries, budget item, amount and the order's date.
struct LineaLibroOC {
    QString cuenta, ccosto, soloCCosto, partida;
    Moneda importe;
    QDate fecha;
};

// One ledger row per budget line of the order (COM_VD_ListaCuentasOC), inside the caller's
// transaction (or one of its own), all written at once under the lock of the lines' budget keys.
// False after a failure (errors on the connection), having written nothing.
bool RegistraReporteCompromisoOC(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio,
                                 const EntradasLibroOC& entradas);
// The same for lines the caller read (a part of the order): one row per line given.
bool RegistraReporteCompromisoOC(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio, const EntradasLibroOC& entradas,
                                 const std::vector<LineaLibroOC>& lineas);

enum class FinAccionOC {
    Hecha,
    SolicitudPago,   // refused: the order has a payment request
    Pagada,          // refused: the order has a paid mark
    ConEntradas,     // refused: goods were received against it
    MismaPoliza,     // refused: the order's live mark is of that journal entry already
    EnPoliza,        // refused: a day's run has claimed it and not finished (told, naming the day), or the
                     // entry of that run booked the payment being undone (told, naming the entry)
    Modificada,      // refused: cancelled, paid or changed at another workstation since it was loaded
    Falla            // the database failed (errors on the connection)
};

// Claims the order for an action, in the caller's transaction: it must not be cancelled, must
// still hold the status and the version the window loaded when they are given, and its version
// goes up. Anything else is Modificada (recorded on the connection).
FinAccionOC ReclamaOrdenSeguimiento(sql::Conexion& con, int32_t folio, const std::optional<QString>& estatus,
                                    std::optional<int64_t> version);

// The kind under which the daily run books direct orders (through their payment request).
inline const QString kClasePolizaOCDirectas = QStringLiteral("OCDIRECTAS");

// The refusal of an action on the order while a daily run of direct orders has claimed it and
// not finished (its entry may be in the accounting database already): the text naming the claim's
// day; nothing when no claim holds it. Read on `con`, inside the action's transaction under its
// claim of the order; `ok` false after a failure (errors on the connection).
std::optional<QString> OrdenEnPolizaPendiente(sql::Conexion& con, int32_t folio, bool& ok);

// What the order must be to be cancelled: under no pending claim of a daily run (EnPoliza, told),
// no payment request, no paid mark (live or not) and, when partly or totally received, no line
// whose balance differs from its quantity. Read on `con` (inside the cancellation, under its
// claim). Falla: errors on the connection.
FinAccionOC RevisaCancelacionOC(sql::Conexion& con, int32_t folio);

// The order as the window loaded it, for its cancellation.
struct OrdenACancelar {
    int32_t folio = 0;
    QString estatus;             // as loaded
    std::optional<int64_t> version;
    int32_t solicitud = 0;
    int32_t consecCOM = 0, grupo = 0, numero = 0;
    int tipoSolicitud = 0;       // 1 and 2 free their quotation
    QString proveedor;
    QString datosBitacora;       // the audit text after "OC No. " and the folio

    static OrdenACancelar De(const OrdenSeguimiento& o, const QString& datosBitacora);
};

// Cancels the order: status 'C' with today's date (`hoy`, the workstation's), its commitment
// released, negative ledger rows, the request freed (or pointed at another live order of it),
// the quotation of an ordinary or urgent request freed and the audit entry (module 15,
// action 2, under the context's user; its own failure does not stop the cancellation). The ledger's
// assigned budgets are read on the context's accounting connection (open when the company keeps
// its accounting linked).
FinAccionOC CancelaOrden(const ContextoSesion& ctx, sql::Conexion& con, const OrdenACancelar& orden, const QDate& hoy);

// Records that `poliza` paid the order (`clase` 'T' in full, 'P' partly) with `importe`, writes
// the ledger rows of the payment and releases the order's commitment. Without a version (a
// caller that never loaded the order) only the status is claimed. An order whose live mark is of
// that journal entry is refused (MismaPoliza); one with another live mark, from a window that
// showed it unpaid, is Modificada. A live mark of a part ('P') does not stop a payment in full:
// the new mark becomes the live one. `asignado`: the ledger rows' assigned budget (by default
// read from the context's accounting connection); `corrida`: what a run over many orders has read.
FinAccionOC PagarOC(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio, QChar clase, Moneda importe, const PolizaPago& poliza,
                    const QString& proveedor, std::optional<int64_t> version = std::nullopt,
                    const FuenteAsignado& asignado = {}, LecturasCorridaOC* corrida = nullptr);

// Undoes the order's live mark of `poliza`: the mark goes, the ledger rows of a cancelled
// cheque are written and the order's budget is committed again with exactly what the mark took
// (a partial mark: the part of the receipt it records; a mark in full: what was still committed
// under it). An order whose live mark is no longer that one is Modificada. `clase` 'P' undoes
// the newest partial mark of `poliza` instead, whatever live mark stands above it (a payment in
// full of the same day's run); Modificada when there is none. A mark whose entry of the direct
// orders' run booked the order (found under the mark's day) is refused (EnPoliza, told naming
// the entry): undone, the order would be booked again by the run of its payment request's day.
// The entries and the ledger's assigned budgets are read on the context's accounting connection.
FinAccionOC CancelaPagoOC(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio, Moneda importe, const PolizaPago& poliza,
                          std::optional<int64_t> version = std::nullopt, QChar clase = QLatin1Char('T'));
// The refusal of undoing the order's mark of `marca` that CancelaPagoOC checks under its claim,
// for a window to tell before it asks: EnPoliza (told, naming the entry) while an entry of a
// day's run that settled the order with that mark stands in accounting; Hecha otherwise, with the
// entries that held it and were cancelled in the accounting product since in `canceladas`.
FinAccionOC RevisaCancelacionPagoOC(const ConexionRef& contable, int32_t folio, const PolizaPago& marca,
                                    std::vector<PolizaAsentada>* canceladas = nullptr);

namespace textos {
inline const QString kConSolicitudPago = QStringLiteral("Primero debe cancelar la solicitud de pago de la orden de compra");
inline const QString kConPago = QStringLiteral("Primero debe cancelar el pago de la orden de compra");
inline const QString kConEntradas =
    QStringLiteral("La orden de compra, tiene Registradas Entradas por Compra en Inventarios\nNo se puede CANCELAR");
inline const QString kTituloAviso = QStringLiteral("Aviso");
inline const QString kTituloCancelar = QStringLiteral("CANCELAR");
QString ConfirmaCancelacion(int32_t folio);
inline const QString kMismaPoliza =
    QStringLiteral("Los datos de la póliza son los mismos del pago anterior, no se llevaron a cabo los cambios.");
// After the refusal to undo a paid mark whose entry booked the order.
inline const QString kPagoAsentado = QStringLiteral("Si el pago no procede, corrija la póliza en Vantrel.");
inline const QString kErrorActualizar = QStringLiteral("Ha ocurrido un error al actializar los datos.");
// Asked before a paid mark is undone, and told after: %1 the order, %2 the entry the mark quotes.
QString ConfirmaCancelacionPago(int32_t folio, const QString& poliza);
QString PagoCancelado(int32_t folio, const QString& poliza);
// Said with that question when entries that held the mark were cancelled in Vantrel since: the
// entries, as NombrePoliza names them.
QString PolizasCanceladasDelPago(const QStringList& polizas);
}  // namespace textos

}  // namespace provexa::compras::seguimiento
