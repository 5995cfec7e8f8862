#include "treasury/recibos/ejercido_recibo.h"

#include "accountinglink/clave_documento_poliza.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/poliza_de_documento.h"
#include "budget/libro_compromisos.h"
#include "core/bitacora.h"
#include "platform/sql/transaccion.h"
#include "treasury/recibos/carga_recibo.h"
#include "treasury/recibos/guarda_recibo.h"

namespace provexa::recibos {

ResultadoQuitaEjercido QuitaEjercidoRecibo(const ContextoSesion& ctx, sql::Conexion& con, const Recibo& cargado,
                                           const DatosEjercido& anterior, const DatosEjercido& enPantalla,
                                           const QString& textoBitacora, bool programas)
{
    ResultadoQuitaEjercido q;
    if (!enPantalla.Vacios()) {
        if (enPantalla == anterior)
            q.sinCambio = true;
        else
            q.mensaje = textos::kOtraPoliza;
        return q;
    }
    // Only an exercised receipt has exercised data to take off.
    if (cargado.estatus.trimmed() != QLatin1String("A")) {
        q.sinCambio = true;
        return q;
    }

    // Exercised by the official receipts' daily entry (recorded under the receipt and the day its
    // mark carries): that entry stands, and a receipt back to committed would be booked again by
    // the run of whatever day it is committed on next. Refused, naming the entry. The loaded
    // version is claimed below, so the mark read here is the one taken off.
    if (cargado.fechaEjercido.isValid()) {
        const PolizaBuscada b =
            PolizaDelDocumento(ctx.contable, kOrigenPolizaRecibos, cargado.fechaEjercido, ClaveDeFolio(cargado.folio));
        if (!b.leida) {
            // Told where it failed; nothing is taken off.
            q.sinCambio = true;
            return q;
        }
        if (b.poliza) {
            q.mensaje = textos_poliza_documento::BajaRegistrada(
                QStringLiteral("el ejercido del recibo ") + QString::number(cargado.folio),
                textos_poliza_documento::NombrePoliza(*b.poliza), textos::kEnLugarDeBajaRecibo);
            return q;
        }
    }

    con.LimpiaErrores();
    sql::Transaccion t(con);
    if (!t) return q;
    // Back to committed only while it is the exercised receipt this window loaded.
    const int reclamo = CambiaEncabezadoCargado(
        con, cargado,
        QStringLiteral("SPA_Estatus = '', SPA_Poliza = 0, SPA_TipoPol = '', SPA_FechaEjercido = NULL"));
    if (reclamo <= 0) {
        q.modificado = reclamo == 0;
        return q;
    }

    // Each line's exercise taken back in the group its save wrote, dated and monthed as it was.
    std::optional<NombresProgramas> nombres;
    if (programas && !(nombres = LeeProgramasRecibo(con, cargado.lineas))) return q;
    const bool ejercido = anterior.poliza != 0;
    const QDate fechaMes = ejercido && anterior.fecha.isValid() ? anterior.fecha : cargado.fecha;
    std::vector<MovimientoLibro> movimientos;
    for (const LineaRecibo& l : cargado.lineas) {
        if (l.cuenta.isEmpty()) continue;
        MovimientoLibro m = MovimientoLineaRecibo(cargado, l, cargado.folio, fechaMes, nombres ? &*nombres : nullptr);
        m.fechaEjercido = anterior.fecha;
        m.poliza = QStringLiteral("");
        if (ejercido) {
            // A line amount read back lies within a column of 18 digits: its negative always fits.
            m.liquidado = Moneda::Resta(Moneda(), l.importe).value_or(Moneda());
            m.cancelacion = true;
        } else {
            m.comprometido = l.importe;
        }
        movimientos.push_back(std::move(m));
    }
    if (!EscribeMovimientosLibro(con, movimientos)) return q;
    // The audit row; its failure does not undo the change.
    if (!textoBitacora.isEmpty()) RecordTrace(con, ctx.usuario, 2, accion_bitacora::kCambio, textoBitacora);
    if (!t.Confirma()) return q;
    q.ok = true;
    return q;
}

}  // namespace provexa::recibos
