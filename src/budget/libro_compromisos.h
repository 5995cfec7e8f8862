#pragma once
// The commitment ledger COM_VDReporteSolicPago: its writers and readers.
//
// Writers take the values of one ledger row by position (1 programme, 2 sub-programme, 3 account
// name, 4 account, 5 cost centre, 6 commitment date, 7 exercise date or Null, 8 folio, 9 journal
// entry, 10 budget item, 11 beneficiary, 12 committed amount, 13 exercised amount, 14 month,
// 15 assigned budget, 16 exercised mark, 17 and 18 as each writer says); missing values take
// their defaults. A row is appended at the end of its account, cost centre and budget item with
// the next row number and its running figures:
//   - an exercise row (exercised mark 1) moves the exercised amount: QPC_Liquidado, and
//     QPC_Comprometido 0; any other row moves the committed amount;
//   - QPC_Saldo = previous balance + QPC_Comprometido - QPC_Liquidado;
//   - qpc_acumulado = exercised so far (opening rows included) on rows that exercise, else 0;
//   - QPC_Disponible = QPC_Asignado - qpc_acumulado.
//
// COM_VD_ActualizaReporteCompromisoOC (orders, QPC_Tipo 2): 17 is the cancellation mark when
//   the row exercises (an undone paid mark) and the coupled mark otherwise. A row whose budget
//   item is the alternate item of the destination of the order's request is marked
//   (QPC_PartidaAlterna), so the regeneration leaves it alone.
// COM_VD_ActualizaReporteCompromiso (receipts, QPC_Tipo 1): 18 the cancellation mark; with 17
//   values, 17 = 1 on a row that takes back an exercise is the cancellation mark.
// COM_VD_ActualizaReporteCompromisoAnt (prior-year receipts, QPC_Tipo 1).
// COM_VD_ActualizaReporteCompromisoSaldoIni (opening balances, QPC_Tipo 1): an opening row,
//   both amounts 0, the amount (13) added to the exercised running total.
// COM_VD_ActualizaReporteCompromisoObra (works, QPC_Tipo 3): the amounts as given, 18 the
//   cancellation mark.
//
// COM_VD_NombreProgSProg(programme key): Programa and SubPrograma of the programme whose key is
//   given and of its sub-programme of the same key; no row when the programme is unknown.
// COM_VDReprocesarSaldos(condition text, its values...): the ledger rows that match (all for an
//   empty condition), grouped by account, cost centre and budget item and within them by
//   commitment date and row number.
// COM_VD_ReporteSolicPago(account, cost centre, first date, last date): the rows of the account
//   (and cost centre, when one is given) committed or exercised in the period, in print order,
//   with SPA_Referencia of official receipts.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/valores.h"
#include "platform/sql/conexion.h"

namespace provexa {

// One movement of the ledger as every writer gives it, its amounts already as they are stored
// (an exercise row moves QPC_Liquidado, any other QPC_Comprometido; an opening row moves
// neither and carries `apertura`).
struct MovimientoLibro {
    QString cuenta, ccosto, partida;
    qlonglong folio = 0;
    int tipo = 1;
    QDate fechaComprometido;
    QDate fechaEjercido;  // null: not exercised
    QString mes, poliza, beneficiario, obra, programa, subprograma;
    Moneda comprometido, liquidado, apertura, asignado;
    bool esApertura = false;
    bool cancelacion = false;
    bool partidaAlterna = false;
};

// A group of the ledger (account, cost centre, budget item, as the rows hold them) and where it
// stands: its last row number, balance and exercised total.
struct GrupoLibro {
    QString cuenta, ccosto, partida;
    bool operator==(const GrupoLibro& o) const = default;
};
inline size_t qHash(const GrupoLibro& g, size_t semilla = 0) { return qHashMulti(semilla, g.cuenta, g.ccosto, g.partida); }
struct EstadoGrupoLibro {
    int ultimo = 0;
    Moneda saldo, acumulado;
};
using GruposLibro = QHash<GrupoLibro, EstadoGrupoLibro>;

// The read of the groups of `cuantas` accounts (one bound value each), for a caller that reads
// them in a statement along with other figures of those accounts: six columns, account, cost
// centre, last row number, balance, budget item and exercised total, as the groups' kept rows
// hold them (a seek an account, never a sum over its rows). AgregaGrupoLibro keeps one
// row of it, its columns from `desde` on.
QString ConsultaGruposLibro(qsizetype cuantas);
void AgregaGrupoLibro(const sql::Recordset& rs, int desde, GruposLibro& grupos);

// The one ledger writer: appends the movements, in the order given, at the end of their account,
// cost centre and budget item, with the next row numbers and running figures, in a few
// statements whatever their number. The row numbers are taken under the lock of the accounts'
// budget keys (BloqueaClavesPresupuesto), inside the caller's transaction or one of its own, so
// concurrent writers of one account wait for each other instead of failing on the key.
// `otrasCuentas` are locked with them, all at once and in one order: the other accounts of the
// document, which a writer of its rows one at a time will write next in the same transaction
// (taking them one by one, two documents that write the same accounts in opposite orders would
// wait for each other for ever).
// `yaBloqueadas`: the caller's transaction already holds the lock of every account of the
// movements (it took it for the commitment it writes with them), so it is not asked again.
// `leidos`: the groups of every account of the movements as the caller read them (with
// ConsultaGruposLibro) under that lock in this transaction, taken instead of reading them again.
// False after a database failure (errors on the connection), having written nothing.
bool EscribeMovimientosLibro(sql::Conexion& con, const std::vector<MovimientoLibro>& movimientos,
                             const QStringList& otrasCuentas = {}, bool yaBloqueadas = false,
                             const GruposLibro* leidos = nullptr);

// The same writer fed one movement at a time, for a document of many rows: each row goes to the
// ledger as it is made, so the document's rows are never all held at once. `cuentas` names the
// account of every movement (repeats allowed); `movimiento(i)` gives movement i (0 to
// `cuantos` - 1, asked in that order), read before the next is asked for, or nothing after a
// failure (its error recorded on the connection), which leaves nothing written.
// `gruposSeguidos`: the movements of each account, cost centre and budget item come one after
// another (no group comes back after another one), so the writer keeps no group it has left.
using MovimientoLibroEnTurno = std::function<const MovimientoLibro*(qsizetype i)>;
bool EscribeMovimientosLibro(sql::Conexion& con, const QStringList& cuentas, qsizetype cuantos,
                             const MovimientoLibroEnTurno& movimiento, bool gruposSeguidos,
                             const QStringList& otrasCuentas = {}, bool yaBloqueadas = false,
                             const GruposLibro* leidos = nullptr);

// Where the groups stand is kept apart from the ledger (COM_VDReporteSolicPagoSaldo): one row a
// group with the figures ConsultaGruposLibro answers, which the writer above moves in the
// transaction of every row it writes. RehaceSaldosLibro rebuilds them from the ledger's own
// rows, for the groups whose rows `condicion` matches (over QPC_Cuenta, QPC_CCosto and
// QPC_Partida, with its values; empty: every group); CompletaSaldosLibro adds those of the
// groups that have none (a database brought from a release that did not keep them). Inside the
// caller's transaction, if any. False after a failure (errors on the connection).
bool RehaceSaldosLibro(sql::Conexion& con, const QString& condicion = {}, const QVariantList& valores = {});
bool CompletaSaldosLibro(sql::Conexion& con);

void RegistraProcedimientosLibroCompromisos();

}  // namespace provexa
