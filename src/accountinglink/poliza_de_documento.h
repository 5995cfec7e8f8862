#pragma once
// The journal entry that booked a document or a payout, as a cancel looks for it.
//
// A daily run records each document it books in the accounting database under its kind and its
// day (ORIGENPOL), and marks it in the company database. A run that dies between its two commits
// leaves the entry without the mark, and the document then looks unbooked to the company database
// alone: a cancel therefore looks the document's key up in the accounting database before it
// writes anything, and checks the document's own mark (pending or booked) again inside its
// transaction, under the claim of the version it loaded. Either finds the entry, and the cancel is
// refused with a message naming it; neither finds it, and no entry books the document (a run that
// lists it meanwhile waits for the cancel's commit, then finds it cancelled).
//
// A payout's entry is recorded under its kind and folio; its cancel names the entry found there.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "accountinglink/poliza_diario.h"
#include "platform/sql/conexion.h"

namespace provexa {

// The key under which a daily run of its kind records a document of `dia` ("2026-04-26 3-120"),
// and the day and document of such a key (nothing for any other: a claim's own, a payout's).
QString OrigenDocumentoDelDia(const QDate& dia, const QString& documento);
std::optional<std::pair<QDate, QString>> DocumentoDeOrigen(const QString& origen);

// The entry a source key names in the accounting database, as it stands there now (renumbered in
// Vantrel: by its number now; cancelled there: none), read on the accounting connection given.
struct PolizaBuscada {
    bool leida = true;        // false: the accounting database could not be opened or read (told)
    bool consultada = false;  // an accounting database was read (false: the company has none)
    std::optional<PolizaAsentada> poliza;  // the entry; nothing when none books the source
    // The entry the key named when accounting no longer holds it (cancelled in Vantrel): it books
    // nothing, and `poliza` is empty.
    std::optional<PolizaAsentada> cancelada;
};
// The same read on the accounting connection `contable` as it is (never opened nor closed here;
// a closed one reads as a company without accounting database, `consultada` false).
PolizaBuscada PolizaDelOrigen(const sql::ConexionRef& contable, const QString& clase, const QString& origen);

// The entry that the daily run of `clase` wrote for `documento` of `dia` (see above).
PolizaBuscada PolizaDelDocumento(const sql::ConexionRef& contable, const QString& clase, const QDate& dia,
                                 const QString& documento);

// Whether `poliza` still stands in accounting (the accountant may have cancelled it in the
// accounting product since): its rows in [Polizas Diario], or in [Polizas Ejercicio] once its
// month was closed (as CargosPoliza finds it), read as PolizaDelOrigen reads; nothing when the
// read failed (told). With `donde`, where it stands there (its number now; `poliza` when it does
// not).
std::optional<bool> PolizaEnPie(const sql::ConexionRef& contable, const PolizaAsentada& poliza,
                                PolizaAsentada* donde = nullptr);

// The entry of the payout `folio` of kind `clase`.
PolizaBuscada PolizaDelPago(const sql::ConexionRef& contable, const QString& clase, int32_t folio);

// The kind under which the daily entry of memorandum accounts of `tipo` (1 commitments, 2
// memorandum accounts, 3 exercised, 4 paid, as CON_CuentasOrdenPoliza numbers them) records
// its source.
QString OrigenCuentasOrden(int tipo);

// The entries that the daily runs of the kinds `clases` wrote for `dia`, in the order of their
// numbers, read as PolizaDelOrigen reads: as their keys record them, or, with `enPie`, only those
// that still stand in accounting, each by the number it has there now.
struct PolizasDelDiaBuscadas {
    bool leida = true;  // false: the accounting database could not be opened or read (told)
    std::vector<PolizaAsentada> polizas;
};
PolizasDelDiaBuscadas PolizasDelDia(const sql::ConexionRef& contable, const QStringList& clases, const QDate& dia,
                                    bool enPie = false);

// The day of the pending claim under which a daily run of `clase` lists `documento` (a run that
// has not finished it), read on `con` inside the caller's transaction: nothing when no claim holds
// it; `ok` false after a failure (errors on the connection).
std::optional<QDate> DiaDelReclamoPendiente(sql::Conexion& con, const QString& clase, const QString& documento,
                                            bool& ok);
// The same day as one value of a statement (Null when no claim holds the document), for a
// caller that reads it together with what else it reads under its claim; it takes the kind
// and the document, in that order, and the values ValoresReclamoPendiente gives.
QString ConsultaDiaReclamoPendiente();
QVariantList ValoresReclamoPendiente(const QString& clase, const QString& documento);

namespace textos_poliza_documento {
// The entry as the messages name it: "D-12 15/03/2026".
QString NombrePoliza(const QString& tipo, int32_t numero, const QDate& fecha);
QString NombrePoliza(const PolizaAsentada& p);
// A cancel refused because an entry booked the document: the document ("la Entrada por
// Compra 15"), the entry as NombrePoliza names it (or "del día 15/03/2026" when only its day is
// known), then what to do instead.
QString BajaRegistrada(const QString& documento, const QString& poliza, const QString& queHacer);
// A cancel refused because the day's run has claimed the document and not finished: %1 the
// document, then the day, then what to do instead.
QString BajaEnProceso(const QString& documento, const QDate& dia, const QString& queHacer);
// After a payout's cancel: the entry to cancel in the accounting product ("Debe cancelar la
// póliza D-12 15/03/2026 en Vantrel.").
QString CancelarPoliza(const QString& nombrePoliza);
// The same for a cancelled payout of kind `clase`: the entry found under its source key (an
// interrupted Generar may have written it with another number than the one stored on the
// payout); the stored one when the accounting database could not tell; nothing when it holds none.
QString CancelarPolizaDelPago(const sql::ConexionRef& contable, const QString& clase, int32_t folio, const QString& tipo,
                              int32_t numero, const QDate& fecha);
// After a payout's cancel: the daily entries that booked its payment too (the memorandum
// accounts of the budget it exercised and paid), as NombrePoliza names them; empty: none.
QString CorregirPolizasDiarias(const QStringList& nombresPolizas);
}  // namespace textos_poliza_documento

}  // namespace provexa
