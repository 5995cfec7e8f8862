#pragma once
// The committed budget of the company database: COM_VDPresupuestoComprometido (current) and
// COM_PresupuestoComprometido (by month), and the procedures that commit and release a purchase
// order in them.
//
// Committed cost-centre key: empty when the company validates by account only; for an account
// whose major account is coupled with cost centre, the cost centre, one blank and the budget
// item; otherwise the cost centre. Every reader and writer forms it through the two functions
// below (one for values in hand, one for columns inside a statement).
//
// COM_ValidaPresupuesto(purchasing consecutive, group, number): one row with
//   SMSC_ValidaPresupuesto of the request (by its own number when group and number are 0).
// COM_VD_ListaCuentasOC(order folio): the order's budget lines (lines not cancelled, summed by
//   account, cost centre and budget item) with Cuenta, CCosto, SoloCCosto, Partida, CuentaMayor,
//   Fecha and Importe (the line's subtotal with PAR_SepararIVA, else its total, less what the
//   cancellations of its pending parts already gave back).
// COM_CuentasImportesOC(consecutive, group, number): Cuenta, CCosto and Importe of the order
//   being made, summed per account and cost centre: from the quotation's lines when a group and
//   number are given (the consecutive is then the purchasing consecutive), else from the
//   request's lines (the consecutive is the request's number). Importe is the lines' amount
//   before tax with PAR_SepararIVA, else with tax, as the committed amounts are taken.
// COM_CuentasImportesOCXProducto(consecutive, group, number, product, quantity[, line]): one
//   order line's charge, the quantity at the unit amount of the line with that product (the
//   line of the given number first).
// COM_ComprometePresupuesto(order folio) / COM_DesComprometePresupuesto(order folio): add or
//   subtract those amounts, summed per committed key, to the current committed rows and to the
//   month of the order's date (and any later month), a statement per table for each batch of
//   keys. They run inside the caller's transaction (a savepoint), so a failure leaves neither
//   table half-written.

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "budget/libro_compromisos.h"
#include "budget/presupuesto_cuenta.h"
#include "core/operaciones_moneda.h"
#include "core/sesion.h"

namespace provexa {

class ContextoSesion;

QString ClaveCCostoComprometido(const QString& ccosto, const QString& partida, bool acoplada);
// The same key as an SQL expression over the columns named (plus one bound value: the
// account-only flag, 1 or 0, which the caller binds first).
QString ExpresionCCostoComprometido(const QString& colCuenta, const QString& colCCosto, const QString& colPartida);
// True (as an SQL condition, no bound value) when the account in the column named belongs to a
// major account coupled with cost centre.
QString ExpresionCuentaAcoplada(const QString& colCuenta);

// The alternate budget item of the destination of the order's request, in the context's
// company on its company connection; nothing when the order has no request, the request no
// destination or the destination no alternate item. `ok` false after a database failure.
std::optional<QString> PartidaAlternaDestino(const ContextoSesion& ctx, long folioOrden, bool& ok);
// The same for the context's company on `con`, the connection its work writes on.
std::optional<QString> PartidaAlternaDestino(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden, bool& ok);

// Takes, for the caller's transaction on `con` (or the call's own when none is open), the lock
// of the budget keys of the accounts given: every check and commitment of budget and every
// ledger write of one of those accounts, on any workstation, waits until that transaction ends.
// Accounts are locked in one order, so two documents that share accounts never wait for each
// other in a circle. On PostgreSQL advisory locks of the transaction; on SQLite the transaction
// already holds the database's write lock. False (errors on the connection) when the wait failed.
bool BloqueaClavesPresupuesto(sql::Conexion& con, const QStringList& cuentas);
// The same lock taken by a statement of the caller's transaction, for an order it claimed: an
// expression (one bound value, the order's folio) that takes the lock of the accounts of every
// line of the order, trimmed by the statement as COM_VD_ListaCuentasOC gives them (an account
// whose text the program trims further is not the same key: the caller locks it apart). Empty on
// SQLite.
QString ExpresionBloqueaCuentasOrden(sql::Motor motor);

// An amount of one account, cost centre and budget item for the committed tables; `acoplada`
// when its major account is coupled with cost centre (the committed key then carries the item).
struct LineaComprometida {
    QString cuenta, ccosto, partida;
    Moneda importe;
    bool acoplada = false;
};

// Where the committed keys of some accounts stand against a month (kept inside the writer).
struct MesesComprometidos;

// What a release of an order's commitment and the ledger rows written with it read ahead, in one
// statement under the budget lock of the accounts that the caller's transaction holds: the
// ledger's groups of the accounts and where their committed keys stand against the month of the
// release. Nothing written in between may touch either.
struct LecturaPreviaLiberacion {
    QSet<QString> cuentas;
    int aaaamm = 0;
    GruposLibro grupos;
    std::shared_ptr<const MesesComprometidos> meses;
};
// Reads it for the accounts given (trimmed, as the lines carry them) and the month of `fecha`.
// False after a failure (errors on the connection).
bool LeeLibroYComprometido(sql::Conexion& con, const QStringList& cuentas, const QDate& fecha,
                           LecturaPreviaLiberacion& previa);

// Adds the lines, times `signo`, to both committed tables under their committed keys: the
// current rows and the month of `fecha` (from the balance of the last month before it) and every
// later month. Runs inside the caller's transaction, which holds BloqueaClavesPresupuesto of the
// lines' accounts. `previa`: the committed keys as read ahead in it, taken when it covers every
// account of the lines at that month. False after a database failure (errors on the connection).
bool ComprometeLineas(sql::Conexion& con, const std::vector<LineaComprometida>& lineas, const QDate& fecha, int signo,
                      const LecturaPreviaLiberacion* previa = nullptr);

// The major accounts coupled with cost centre (GEN_Empresa_CuentasAcopladasConCCosto), for
// callers that form committed keys of many lines from values in hand. Nothing after a failure
// (errors on the connection).
std::optional<QStringList> LeeMayoresAcoplados(sql::Conexion& con);
// Whether the account belongs to one of those major accounts: it starts with one up to a blank
// or its end, as ExpresionCuentaAcoplada matches it inside a statement.
bool CuentaAcopladaEn(const QString& cuenta, const QStringList& mayores);

// An order's budget lines that the caller read in the transaction open on `con`, handed to the
// order's release: while one lives on this thread, COM_DesComprometePresupuesto of that folio on
// that connection gives back these lines (their keys formed as ComprometeLineas forms them) at
// `fecha`, without reading the order again nor waiting again for the lock of their accounts,
// which the caller's transaction must already hold (BloqueaClavesPresupuesto). Every other call
// of the procedure reads the order as always. A nested one hides the outer one while it lives.
// `sinParciales`: the caller read in this transaction that the order has no partial paid mark
// (live, or undone with its receipt kept), so no part of it was liquidated and none is looked for.
// `previa`: the committed keys the caller read ahead for it (LeeLibroYComprometido).
class LiberacionDeLineas {
public:
    LiberacionDeLineas(const sql::Conexion& con, long folioOrden, std::vector<LineaComprometida> lineas,
                       const QDate& fecha, bool sinParciales = false, const LecturaPreviaLiberacion* previa = nullptr);
    ~LiberacionDeLineas();
    LiberacionDeLineas(const LiberacionDeLineas&) = delete;
    LiberacionDeLineas& operator=(const LiberacionDeLineas&) = delete;

    // The one handed for that order on that connection, if any.
    static const LiberacionDeLineas* Para(const sql::Conexion& con, long folioOrden);

    const std::vector<LineaComprometida> lineas;
    const QDate fecha;
    const bool sinParciales;
    const LecturaPreviaLiberacion* const previa;

private:
    const sql::Conexion* con_;
    const long folio_;
    const LiberacionDeLineas* previa_;
};

// One budget line of an order as its check sees it, refused with the shortfall of the answer.
struct LineaRechazada {
    QString cuenta;
    QString ccosto;
    QString faltante;
};

// Assigned and exercised figures of an account (and cost centre) for the document's month; by
// default read from the accounting database (LeeCifrasContables). Nothing after a failure.
using FuenteCifras = std::function<std::optional<CifrasContables>(int mes, const QString& cuenta, const QString& ccosto)>;
// The assigned budget a ledger row carries (PresupuestoAutorizado for month 0).
using FuenteAsignado = std::function<std::optional<Moneda>(const QString& cuenta, const QString& ccosto)>;
// A daily run's reader of assigned budgets: given the accounting connection the run holds, the
// reader reads each account and cost centre once on it and keeps the figure for the rest of the
// run (every day of it, whichever connection a later day hands over).
std::function<FuenteAsignado(const ConexionRef& contable)> AsignadoDeLaCorrida();

struct ResultadoCompromiso {
    bool ok = false;                       // committed, with its ledger rows
    std::vector<LineaRechazada> rechazadas;  // refused: nothing written (ok false)
};

// The budget of one saved purchase order, checked and committed as one step inside the order's
// saving transaction on `con`: the budget keys of its accounts are locked, then (when `validar`,
// as COM_ValidaPresupuesto asked) each line, summed per account and cost centre, is checked
// against the available budget with the committed amounts as they stand after the lock; when
// every line fits, the order is committed (COM_ComprometePresupuesto) and, with the accounting
// link on, one ledger row per budget line is written with `beneficiario` as payee. A refused
// order writes nothing and answers its lines; a database failure answers neither (errors on
// the connection). The caller rolls back in both cases. Two workstations that check the same
// available amount at once therefore never both spend it.
// The same for the context's company, the figures read (when none are handed) on the context's
// accounting connection as it is (so for the ones below that take a context).
ResultadoCompromiso CompruebaYComprometeOrden(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden,
                                              bool validar, const QString& beneficiario,
                                              const FuenteCifras& cifras = {}, const FuenteAsignado& asignado = {});

// The same for an order written a moment ago in the caller's transaction, whose lines the
// caller hands as it wrote them (one per line, its amount as the order commits it: with tax
// unless the header says otherwise), so they are not read back: no line of such an order is
// cancelled yet.
ResultadoCompromiso CompruebaYComprometeOrdenNueva(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden,
                                                   const std::vector<LineaComprometida>& renglones, bool validar,
                                                   const QString& beneficiario, const FuenteCifras& cifras = {},
                                                   const FuenteAsignado& asignado = {});

// The budget of one saved official receipt, committed inside its saving transaction on `con`:
// the budget keys of the accounts of its stored lines (COM_VDReciboSolicPagoD) are locked and,
// when `validar`, each line, summed per account and cost centre, is checked against the available
// budget with the committed amounts as they stand after the lock; when every line fits, the
// lines are added to both committed tables under the month of the receipt's date and the
// receipt is marked as holding a commitment (SPA_PptoComprometido = 1), so its cancellation gives
// back exactly what was taken. The ledger rows are the receipt's own. A refused receipt writes
// nothing and answers its lines; a database failure answers neither (errors on the connection).
ResultadoCompromiso CompruebaYComprometeRecibo(const ContextoSesion& ctx, sql::Conexion& con, long folioRecibo,
                                               bool validar, const FuenteCifras& cifras = {});
// Gives back what CompruebaYComprometeRecibo took, inside the caller's transaction, under the
// same lock: only when the receipt holds the mark, which it then clears. False after a failure.
bool DescomprometeRecibo(sql::Conexion& con, long folioRecibo);

// What the liquidation of an order's receipts gave back while the order is paid in part, per
// budget line of the order, taken as the liquidation takes them: the receipt each partial mark
// ('P') records it settled (and those of partial marks undone beneath a live payment in full),
// and for a partial mark written before marks recorded their receipt, the posted receipts of
// its day (the liquidation marks the order on its receipts' day); or, with `dia`, the posted
// receipts of that day alone. Each receipt counts once. Keyed by account, cost centre and
// budget item (trimmed). False after a failure (errors on the connection).
using LiquidadoPorLinea = std::map<std::tuple<QString, QString, QString>, Moneda>;
// For the context's company, on `con`.
bool LiquidadoEnParteOC(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden, LiquidadoPorLinea& liquidado,
                        std::optional<QDate> dia = std::nullopt);
// The purchase receipt a partial mark settled.
struct EntradaLiquidada {
    int formato = 0;
    int32_t folio = 0;
};
// What that one receipt of the order gave back, as LiquidadoEnParteOC takes it.
bool LiquidadoDeEntradaOC(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden,
                          const EntradaLiquidada& entrada, LiquidadoPorLinea& liquidado);
// Splits an order's lines by what `liquidado` holds for them, each line taking at most its own
// amount: `parte` false leaves each line less that (what is still committed), true leaves only
// that (what the liquidation gave back). A line left with nothing is dropped.
template <class Linea>
void ApartaLiquidadoOC(std::vector<Linea>& lineas, LiquidadoPorLinea liquidado, bool parte)
{
    std::vector<Linea> quedan;
    for (Linea& l : lineas) {
        const auto it = liquidado.find({l.cuenta.trimmed(), l.ccosto.trimmed(), l.partida.trimmed()});
        if (it == liquidado.end() && !parte) {
            quedan.push_back(std::move(l));
            continue;
        }
        const Moneda disponible = it == liquidado.end() ? Moneda() : std::max(it->second, Moneda());
        const Moneda toma = std::min(disponible, std::max(l.importe, Moneda()));
        // 0 <= toma <= both figures: neither difference can leave the money type.
        if (it != liquidado.end()) it->second = Menos(it->second, toma);
        l.importe = parte ? toma : Menos(l.importe, toma);
        if (l.importe != Moneda()) quedan.push_back(std::move(l));
    }
    lineas = std::move(quedan);
}

// A cancelled part of an order line: its line number and the amount it gives back (before tax
// with PAR_SepararIVA, else with the part's tax).
struct ParteCancelada {
    int renglon = 0;
    Moneda importe;
};

// Gives back the budget of cancelled parts of an order's lines inside the caller's transaction
// on `con`: the budget keys of their accounts are locked, both committed tables are lowered
// under the commitment's key (the month of the order's date and any later month) and, with the
// accounting link on, one negative ledger row is written per part, with the programme names of
// the line's cost centre (its characters 11 to 13 as the programme key), the order's supplier
// as payee and the assigned budget from `asignado` (by default read on one opening of the
// accounting connection). False after a database failure (errors on the connection); the
// caller rolls back.
// The same for the context's company, the assigned budgets read (when none are handed) on the
// context's accounting connection as it is.
bool CancelarOCParcial(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden,
                       const std::vector<ParteCancelada>& partes, const FuenteAsignado& asignado = {});

void RegistraProcedimientosComprometido();

}  // namespace provexa
