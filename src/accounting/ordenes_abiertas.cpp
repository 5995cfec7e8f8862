/*
 * Finds which purchase orders of a list are still open, with the sum of their lines, and pays
 * those in full with the day's journal entry. PagaOrdenesAbiertas first has LeeOrdenesAbiertas
 * read them into a hash, then walks the caller's list and pays the folios found there through
 * PagarOC. CondicionOrdenAbierta holds the SQL test of an open order, so a caller with its own
 * query can select by the same rule. A failure ends the work with false and undoes nothing here:
 * payments already made are left to the caller's transaction.
 */
#include "accounting/ordenes_abiertas.h"

#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <optional>

#include "budget/presupuesto_cuenta.h"
#include "platform/sql/errores.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "requests/reglas_renglones.h"
#include "core/moneda_bd.h"

namespace provexa {

namespace {
// Folios per statement: well under the bound values either engine takes.
constexpr int kFoliosPorLecturaAbiertas = 500;
}  // namespace

bool LeeOrdenesAbiertas(sql::Conexion& con, const QList<int32_t>& folios, QHash<int32_t, OrdenAbierta>& abiertas)
{
    QList<int32_t> unicos;
    for (const int32_t f : folios)
        if (f > 0 && !unicos.contains(f)) unicos << f;
    // 1200 distinct folios go as statements of 500, 500 and 200. An empty list runs none and
    // succeeds; inside the loop n is at least 1, so the count n - 1 of repeated placeholders
    // cannot go negative.
    for (qsizetype inicio = 0; inicio < unicos.size(); inicio += kFoliosPorLecturaAbiertas) {
        const qsizetype n = std::min<qsizetype>(kFoliosPorLecturaAbiertas, unicos.size() - inicio);
        QVariantList v;
        for (qsizetype i = inicio; i < inicio + n; ++i) v << unicos[i];
        // The total is a sum of the lines alone: the paid marks are only tested, never joined.
        const RecordsetRef rs = con.Ejecuta(
            QStringLiteral("SELECT o.SMSC_FolioORC, TRIM(COALESCE(p.PRO_Nombre, '')) AS Proveedor, "
                           "(SELECT ROUND(SUM(COALESCE(d.ORDC_Total, 0)), 4) FROM COM_OrdenCOMPRAD d "
                           "WHERE d.SMSC_FolioORC = o.SMSC_FolioORC) AS TotalOC "
                           "FROM COM_OrdenCOMPRA o LEFT JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave "
                           "WHERE o.SMSC_FolioORC IN (") +
                QStringLiteral("?, ").repeated(n - 1) +
                QStringLiteral("?) AND EXISTS (SELECT 1 FROM COM_OrdenCOMPRAD d WHERE d.SMSC_FolioORC = o.SMSC_FolioORC) "
                               "AND ") +
                CondicionOrdenAbierta(QStringLiteral("o")),
            v);
        // The hash keeps the orders of earlier batches on failure, so its content counts only
        // after true.
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) {
            OrdenAbierta o;
            o.folio = NuloALargo(rs->Campo(0));
            o.proveedor = NuloATexto(rs->Campo(1)).trimmed();
            // A total past the column the paid mark stores it in (past the money type too, which
            // the plain reading takes for 0) is refused: never an order paid with 0.00.
            const std::optional<Moneda> total = ImporteSumadoLeido(rs->Campo(2));
            if (!total || !Moneda::CabeColumna(*total)) {
                con.RegistraError(sql::nativo::kErrorGeneral, solicitudes::textos::kImporteExcedido,
                                  sql::hresult::kErroresEnComando);
                return false;
            }
            o.total = *total;
            abiertas.insert(o.folio, o);
        }
    }
    return true;
}

bool PagaOrdenesAbiertas(const ContextoSesion& ctx, sql::Conexion& con, const QList<int32_t>& folios, const PolizaDelDia& poliza,
                         const AvanceDescompromiso& avance)
{
    namespace sg = compras::seguimiento;
    QHash<int32_t, OrdenAbierta> abiertas;
    if (!LeeOrdenesAbiertas(con, folios, abiertas)) return false;
    const sg::PolizaPago pago{poliza.numero, poliza.tipo, poliza.dia};
    bool ok = true;
    for (const int32_t folio : folios) {
        if (avance) avance(textos_polizas::Descomprometiendo(folio));
        const auto o = abiertas.constFind(folio);
        // A folio not in the hash is cancelled, already paid in full, without lines or unknown.
        // That is no error, though its progress text has been shown.
        if (o == abiertas.constEnd()) continue;
        ok = sg::PagarOC(ctx, con, o->folio, QLatin1Char('T'), o->total, pago, o->proveedor) == sg::FinAccionOC::Hecha;
        if (!ok) break;
    }
    // Reached after the break too, so a failed payment also clears the progress text.
    if (avance) avance(QString());
    return ok;
}

QString CondicionOrdenAbierta(const QString& o)
{
    // Cancelled marks are dropped before the newest is chosen: with mark 1 at 'T' and mark 2 at
    // 'C', mark 1 decides and the order is not open. The outer COALESCE turns a missing mark into
    // '', which differs from 'T', so an order without marks passes.
    return QStringLiteral("COALESCE(TRIM(%1.ORDC_EstatusC), '') <> 'C' "
                          "AND COALESCE((SELECT TRIM(m.PAG_Estatus) FROM COM_OrdenCompraPagada m "
                          "WHERE m.PAG_FolioOC = %1.SMSC_FolioORC AND COALESCE(m.PAG_Estatus, '') <> 'C' "
                          "ORDER BY m.PAG_Consecutivo DESC LIMIT 1), '') <> 'T'")
        .arg(o);
}

QString textos_polizas::Descomprometiendo(int32_t folioOrden)
{
    return QStringLiteral("Descomprometiendo O.C.:") + QString::number(folioOrden);
}

}  // namespace provexa
