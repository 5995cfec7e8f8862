#pragma once
// The daily entry of official receipts (Cont_PolizaRO): the receipts committed on the day that
// have no journal entry yet, posted, then exercised with the day's entry (PagarRO: status 'A',
// the entry's number, type and day, and a ledger row per line).
//
// The receipts of a day, alike for the lines and for the marks: committed ('' status, so neither
// cancelled nor exercised), without an entry (SPA_Poliza 0 or Null, SPA_TipoPol empty), not of
// type 2, with SPA_FechaComprometido on the day, with at least one line; one receipt only when a
// folio is given. A receipt under its day's pending claim carries SPA_Poliza -1 until the entry's
// number replaces it.
//
// CON_SP_PolizaRecibosOficiales(day, folio[, receipts]): of those receipts (of the run's list of
//   folios when given), a debit ("C") per line account and
//   cost centre of the Σ SPD_ImporteActual; a debit of the VAT (SPA_ImporteIVA) per
//   SPA_CuentaIVA; a credit ("A") of the retentions per retention account; a credit of the net
//   (lines less retentions plus VAT) per SPA_CuentaProv. Sums of 0 give no line; Senal is empty.

#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "accounting/corrida_polizas.h"
#include "budget/comprometido.h"
#include "platform/sql/conexion.h"

namespace provexa {

// The receipts the day's entry exercises, by folio, locked until the transaction ends; nothing
// after a failure (errors on the connection). `folio` 0: all of the day.
std::optional<QList<int32_t>> RecibosOficialesDelDia(sql::Conexion& con, const QDate& dia, int32_t folio);

// The addition: each of the day's receipts exercised with the day's entry, in folio order. On
// the company connection inside the day's transaction: a receipt that fails (or that another workstation
// exercised meanwhile) undoes the day. `asignado`: the ledger rows' assigned budget.
bool PagaRecibosOficialesDelDia(sql::Conexion& con, const PolizaDelDia& poliza, int32_t folio,
                                const FuenteAsignado& asignado = {});

// Asked before a run of every receipt (folio 0) for a company whose name contains "Marseno"
// (case matters): false when the user answers No (nothing is to run).
bool ConfirmaTodosLosRecibos(int32_t folio, const QString& empresa, const QString& caption);

// The kind of the entry for the folio typed (0: all receipts). The assigned budget of each
// account and cost centre is read once in a run.
class PolizaDeRecibosOficiales : public ClasePolizaQueMarca {
public:
    explicit PolizaDeRecibosOficiales(int32_t folio = 0);
    std::optional<LineasDePoliza> Lineas(const ConexionesPoliza& cx, const QDate& dia, const QString& concepto,
                                         const std::optional<QStringList>& documentos) const override;
    std::optional<QStringList> Documentos(const ConexionesPoliza& cx, const QDate& dia) const override;
    bool MarcaPendiente(const ConexionesPoliza& cx, const QDate& dia, const QStringList& documentos,
                        const QStringList& delDia, bool pendiente) const override;
    std::optional<QStringList> DocumentosIdos(const ConexionesPoliza& cx, const QDate& dia,
                                              const QStringList& documentos) const override;
    std::optional<QStringList> SinCuenta(const ConexionesPoliza& cx, const QDate& dia, const QStringList& documentos,
                                         const QStringList& fueraDeCatalogo) const override;
    QVariantMap Alcance() const override;
    bool DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& poliza) const override;

private:
    int32_t folio_;
    std::function<FuenteAsignado(const ConexionRef&)> asignado_;
};
std::unique_ptr<PolizaDeRecibosOficiales> ClasePolizaRO(int32_t folio = 0);

// CON_SP_PolizaRecibosOficiales.
void RegistraProcedimientosPolizaRO();

namespace textos_polizas {
inline const QString kTodosLosRecibos =
    QStringLiteral("No selecciono ningún Recibo Oficial. ¿Desea generar la póliza de todos los recibos?");
}  // namespace textos_polizas

}  // namespace provexa
