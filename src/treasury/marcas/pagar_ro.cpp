/*
 * Exercises one receipt inside a single transaction. A conditional update first claims the header,
 * so the later steps work on a receipt this transaction has already changed. The lines are then
 * read back joined to that header, the assigned budget is looked up per account and cost centre,
 * and one ledger movement per line is written just before the commit. The overload taking an
 * accounting connection only supplies the budget reader and leaves the rest to the first.
 */
#include "treasury/marcas/pagar_ro.h"

#include <map>
#include <vector>

#include "accountinglink/consulta_contable.h"
#include "budget/libro_compromisos.h"
#include "budget/presupuesto_cuenta.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/sql/transaccion.h"
#include "platform/sql/transaccion_indivisible.h"
#include "treasury/recibos/guarda_recibo.h"
#include "accountinglink/enlace_contable.h"

namespace provexa::marcas {

namespace {

// Keeps the budget key beside the line handed to the ledger builder, so the lookup and the later
// fetch use the same text whatever becomes of linea.ccosto.
struct LineaPagoRO {
    recibos::LineaRecibo linea;
    QString ccostoLeido;  // as stored: the key of its assigned budget
};

}  // namespace

FinPagoRO PagarRO(sql::Conexion& con, int32_t folio, const PolizaPago& poliza, const FuenteAsignado& asignado)
{
    // Any failure fails the whole exercise: none of its steps needs a savepoint of its own.
    const sql::TransaccionIndivisible indivisible(con);
    sql::Transaccion t(con);
    if (!t) return FinPagoRO::Falla;
    // Only a committed receipt without a policy is exercised, once, whatever another
    // workstation did since it was found.
    const int n = con.EjecutaCambio(
        QStringLiteral("UPDATE COM_VDReciboSolicPago SET SPA_Estatus = 'A', SPA_Poliza = ?, SPA_FechaEjercido = ?, "
                       "SPA_TipoPol = ?, ") +
            SumaVersion() +
            QStringLiteral(" WHERE SPA_Folio = ? AND COALESCE(TRIM(SPA_Estatus), '') = '' AND COALESCE(SPA_Poliza, 0) = 0 "
                           "AND COALESCE(TRIM(SPA_TipoPol), '') = ''"),
        {poliza.numero, poliza.fecha.startOfDay(), poliza.tipo.trimmed().toUpper(), folio});
    if (n < 0) return FinPagoRO::Falla;
    // Zero rows means the WHERE no longer matched. A receipt already at 'A' with policy 15, for
    // example, ends here before any ledger row is built, so a repeated call cannot exercise it
    // twice.
    if (n == 0) {
        RegistraDocumentoModificado(con);
        return FinPagoRO::Modificado;
    }

    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT h.SPA_FechaComprometido, h.SPA_Beneficiario, d.SPD_CCosto, d.SPD_Cuenta, d.SPD_Partida, "
                       "d.SPD_ImporteActual FROM COM_VDReciboSolicPago h JOIN COM_VDReciboSolicPagoD d "
                       "ON d.SPA_Folio = h.SPA_Folio WHERE h.SPA_Folio = ? ORDER BY d.SPD_Renglon"),
        {folio});
    if (!rs) return FinPagoRO::Falla;
    recibos::Recibo recibo;
    std::vector<LineaPagoRO> lineas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        // The join repeats the header on each line's row, so these two assignments store the same
        // values every time round.
        recibo.fecha = NuloAFecha(rs->Campo(QStringLiteral("SPA_FechaComprometido")));
        recibo.beneficiario = NuloATexto(rs->Campo(QStringLiteral("SPA_Beneficiario")));
        LineaPagoRO l;
        l.ccostoLeido = NuloATexto(rs->Campo(QStringLiteral("SPD_CCosto"))).trimmed();
        l.linea.cuenta = NuloATexto(rs->Campo(QStringLiteral("SPD_Cuenta"))).trimmed();
        l.linea.ccosto = l.ccostoLeido;
        l.linea.partida = NuloATexto(rs->Campo(QStringLiteral("SPD_Partida"))).trimmed();
        l.linea.importe = LeeMoneda(rs->Campo(QStringLiteral("SPD_ImporteActual")));
        lineas.push_back(std::move(l));
    }

    // The assigned budget of each account and cost centre once.
    std::map<std::pair<QString, QString>, Moneda> asignados;
    for (const LineaPagoRO& l : lineas) {
        const auto clave = std::pair(l.linea.cuenta, l.ccostoLeido);
        // Lines keyed (5100, A), (5100, A) and (5100, B) cost two readings, not three.
        if (asignados.count(clave)) continue;
        // A budget that could not be read fails the exercise: the ledger never gets 0.00 for it.
        const std::optional<Moneda> leido = asignado ? asignado(clave.first, clave.second) : std::nullopt;
        // The header is already updated by now; leaving without Confirma is what undoes it.
        if (!leido) return FinPagoRO::Falla;
        asignados[clave] = *leido;
    }

    std::vector<MovimientoLibro> movimientos;
    movimientos.reserve(lineas.size());
    for (const LineaPagoRO& l : lineas) {
        // The builder gets the entry's date as well as the receipt; the fields set below turn its
        // movement into an exercise, liquidating the line's full amount.
        MovimientoLibro m = recibos::MovimientoLineaRecibo(recibo, l.linea, folio, poliza.fecha);
        m.fechaEjercido = poliza.fecha;
        m.poliza = QString::number(poliza.numero);
        m.liquidado = l.linea.importe;
        // The loop above left an entry for each line's key, so operator[] never inserts a default
        // amount here.
        m.asignado = asignados[{l.linea.cuenta, l.ccostoLeido}];
        movimientos.push_back(std::move(m));
    }
    // Written before the commit so that the claim and its ledger rows stand or fall together.
    if (!EscribeMovimientosLibro(con, movimientos)) return FinPagoRO::Falla;
    if (!t.Confirma()) return FinPagoRO::Falla;
    return FinPagoRO::Hecho;
}

FinPagoRO PagarRO(sql::Conexion& con, const ConexionRef& contable, int32_t folio, const PolizaPago& poliza)
{
    // Capturing by reference is enough because the reader is called only while this call runs.
    return PagarRO(con, folio, poliza, [&contable](const QString& cuenta, const QString& ccosto) {
        return AsignadoLeido(contable, cuenta, ccosto, 0);
    });
}

}  // namespace provexa::marcas
