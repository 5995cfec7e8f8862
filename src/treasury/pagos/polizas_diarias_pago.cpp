#include "treasury/pagos/polizas_diarias_pago.h"

#include "accountinglink/poliza_de_documento.h"
#include "core/basedatos.h"
#include "platform/sql/conexion.h"
#include "platform/sql/listas_claves.h"

namespace provexa::pagos {

namespace {

// The ledger's document kinds: 2 a purchase order, 1 an official receipt.
constexpr int kLibroOrden = 2;
constexpr int kLibroRecibo = 1;

// The daily kinds whose entries book exercised ledger rows: memorandum accounts, exercised, paid.
constexpr int kCuentasOrdenDelPago[] = {2, 3, 4};

}  // namespace

std::optional<QStringList> PolizasDiariasDelPago(const ConexionRef& con, const ConexionRef& contable,
                                                 const std::vector<DocumentoAPagar>& documentos, int32_t numero,
                                                 const QDate& fecha)
{
    QStringList nombres;
    std::vector<std::vector<qint64>> claves;
    for (const DocumentoAPagar& d : documentos) {
        if (d.folioDoc <= 0) continue;
        if (d.tipo == tipo_documento::kOrden) claves.push_back({kLibroOrden, d.folioDoc});
        else if (d.tipo == tipo_documento::kRecibo) claves.push_back({kLibroRecibo, d.folioDoc});
    }
    if (claves.empty() || numero <= 0 || !fecha.isValid()) return nombres;
    QVariantList valores{QString::number(numero), fecha.startOfDay(), fecha.addDays(1).startOfDay()};
    const QString llaves =
        sql::CondicionTuplasEnteras(con->motor(), {QStringLiteral("QPC_Tipo"), QStringLiteral("SPA_Folio")}, claves, valores);
    const RecordsetRef rs = con->Ejecuta(QStringLiteral("SELECT 1 FROM COM_VDReporteSolicPago WHERE TRIM(COALESCE(QPC_Poliza, "
                                                       "'')) = ? AND QPC_FechaEjercido >= ? AND QPC_FechaEjercido < ? AND "
                                                       "QPC_Liquidado <> 0 AND ") +
                                            llaves,
                                        valores);
    if (!rs) {
        ManejaErrorBD(con);
        return std::nullopt;
    }
    if (rs->EOF_()) return nombres;
    QStringList clases;
    for (int tipo : kCuentasOrdenDelPago) clases << OrigenCuentasOrden(tipo);
    // Only those that still stand, by their numbers now: one cancelled in Vantrel corrects nothing,
    // and its number may be another entry's since.
    const PolizasDelDiaBuscadas b = PolizasDelDia(contable, clases, fecha, true);
    if (!b.leida) return std::nullopt;
    for (const PolizaAsentada& p : b.polizas) nombres << textos_poliza_documento::NombrePoliza(p);
    return nombres;
}

}  // namespace provexa::pagos
