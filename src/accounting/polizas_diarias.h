#pragma once
// The four daily entries that post the commitment ledger to memorandum accounts and mark
// nothing: commitments, memorandum accounts, exercised and paid budget. A day already posted is
// not posted again whole: its next run books, in an entry of its own, what the ledger gives now
// less what the day's claimed entries still standing in accounting hold (rows another kind's run
// exercised later), so the kinds may run in any order. When those entries hold more than the
// ledger gives (a day posted twice, a document cancelled after its day was posted) the day is
// refused naming them, and booked again once the accountant cancels them in Vantrel. An entry
// stands in accounting in the open period or, once Vantrel closed its month, in the year's table.
// The day's entries together hold, as written, the ledger's total rounded to cents once: each
// books that total less what they wrote, so rows under a cent wait until they reach one, and a
// difference that rounds to 0.00 writes no entry.
//
// Their procedures take the day (a date at 00:00), a Null and the company key, and read the
// day's rows of the commitment ledger COM_VDReporteSolicPago, in one statement each:
//   CON_SP_PolizaCompromiso  QPC_Comprometido of the rows committed that day;
//   CON_SP_PolizaEjercido    QPC_Liquidado of the rows exercised that day;
//   CON_SP_PolizaCtasOrden,
//   CON_SP_PolizaPagado      QPC_Liquidado of the rows exercised that day that carry a journal
//                            number (QPC_Poliza).
// The amounts are summed per budget account, and per cost centre too when the company's
// PAR_GenPolCtasOrdenConCC is on; a sum of 0 gives nothing. Each sum gives a debit line ("C") on
// the kind's debit account and a credit line ("A") on its credit account, both with the budget
// account as their concept, in the order of budget account and cost centre. The two accounts of a
// kind are its row of CON_CuentasOrdenPoliza; a kind without one (or with a blank account) gives
// no line, and its run says so before it starts.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "accounting/corrida_polizas.h"

namespace provexa {

// The kinds, numbered as in CON_CuentasOrdenPoliza.
enum class ClaseCuentasOrden { Compromiso = 1, CuentasOrden = 2, Ejercido = 3, Pagado = 4 };

// A kind: its form, captions, procedure and the check of its accounts.
class PolizaDeCuentasOrden : public ClasePoliza {
public:
    explicit PolizaDeCuentasOrden(ClaseCuentasOrden clase);
    std::optional<QString> Requisito(const ConexionesPoliza& cx) const override;
    std::optional<LineasDePoliza> Lineas(const ConexionesPoliza& cx, const QDate& dia, const QString& concepto,
                                         const std::optional<QStringList>& documentos) const override;
    std::optional<QStringList> SinCuenta(const ConexionesPoliza& cx, const QDate& dia, const QStringList& documentos,
                                         const QStringList& fueraDeCatalogo) const override;

private:
    ClaseCuentasOrden clase_;
    QString procedimiento_;
};
std::unique_ptr<PolizaDeCuentasOrden> ClasePolizaCuentasOrden(ClaseCuentasOrden clase);

// CON_SP_PolizaCompromiso, CON_SP_PolizaCtasOrden, CON_SP_PolizaEjercido, CON_SP_PolizaPagado.
void RegistraProcedimientosPolizasDiarias();

namespace textos_polizas {
// %1: the kind's name, %2 its number. The accounts come with the company's accounting data,
// so the message says which file and row carry them.
inline const QString kSinCuentasOrden = QStringLiteral(
    "No se han definido las cuentas de cargo y abono de la póliza de %1, no se generó ninguna póliza.\n"
    "Se definen en el archivo cuentas_orden.csv de los datos contables (renglón de tipo %2, columnas "
    "cuenta_cargo y cuenta_abono), que se cargan con: provexa --importa-contable CARPETA");
// A day whose entries hold more than its ledger gives now (posted twice, or a document cancelled
// after the day was posted): %1 the day, %2 one line per budget account and cost centre
// (ClaveDeMas). Freed once the accountant cancels in Vantrel what is too much.
inline const QString kPolizasDeMas = QStringLiteral(
    "La póliza del día %1 no se generó: las pólizas de ese día en Vantrel registran más de lo que dan hoy sus "
    "movimientos:\n%2\nCancele en Vantrel la póliza que esté duplicada, o las de ese día si se canceló un documento "
    "después de registrarlas, y genere el día otra vez: se registrará lo que falte.");
inline QString ClaveDeMas(const QString& partida, const QString& centroCosto, const QStringList& polizas,
                          const QString& asentado, const QString& movimientos)
{
    return QStringLiteral("partida %1%2: %3 %4 %5; los movimientos del día dan %6")
        .arg(partida.trimmed(),
             centroCosto.trimmed().isEmpty() ? QString() : QStringLiteral(", centro de costo ") + centroCosto.trimmed(),
             (polizas.size() == 1 ? QStringLiteral("la póliza ") : QStringLiteral("las pólizas ")) +
                 polizas.join(QStringLiteral(", ")),
             polizas.size() == 1 ? QStringLiteral("registra") : QStringLiteral("registran"), asentado, movimientos);
}
}  // namespace textos_polizas

}  // namespace provexa
