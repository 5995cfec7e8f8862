#include "treasury/marcas/pagar_ocyro.h"

#include <map>
#include <optional>
#include <utility>

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "platform/dialogs/dialogos.h"
#include "purchasing/acciones_orden_seguimiento.h"
#include "treasury/marcas/pagar_ro.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::marcas {

namespace sg = compras::seguimiento;

namespace {

// The open order an item names: not cancelled, no live mark of payment in full, with lines and
// a supplier; its folio, supplier name and the sum of its lines' totals, none when that sum does
// not fit the column the payment mark stores it in (past the money type the plain reading would
// take it for 0).
struct OrdenPorPagar {
    int32_t folio = 0;
    QString proveedor;
    std::optional<Moneda> total;
};

// Nothing when there is none; `ok` false after a failure.
std::optional<OrdenPorPagar> BuscaOrdenPorPagar(sql::Conexion& con, int32_t folio, bool& ok)
{
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT o.SMSC_FolioORC, p.PRO_Nombre, SUM(d.ORDC_Total) FROM COM_OrdenCOMPRA o "
                       "JOIN COM_OrdenCOMPRAD d ON d.SMSC_FolioORC = o.SMSC_FolioORC "
                       "JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave "
                       "WHERE o.SMSC_FolioORC = ? AND COALESCE(TRIM(o.ORDC_EstatusC), '') <> 'C' AND NOT EXISTS ("
                       "SELECT 1 FROM COM_OrdenCompraPagada m WHERE m.PAG_FolioOC = o.SMSC_FolioORC "
                       "AND COALESCE(TRIM(m.PAG_Estatus), '') = 'T' AND m.PAG_Consecutivo = ("
                       "SELECT MAX(v.PAG_Consecutivo) FROM COM_OrdenCompraPagada v WHERE v.PAG_FolioOC = o.SMSC_FolioORC "
                       "AND COALESCE(v.PAG_Estatus, '') <> 'C')) "
                       "GROUP BY o.SMSC_FolioORC, p.PRO_Nombre"),
        {folio});
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return std::nullopt;
    std::optional<Moneda> total = ImporteSumadoLeido(rs->Campo(2));
    if (total && !Moneda::CabeColumna(*total)) total.reset();
    return OrdenPorPagar{int32_t(NuloALargo(rs->Campo(0))), NuloATexto(rs->Campo(1)).trimmed(), total};
}

// The first receipt with the reference that is not cancelled, has no policy and has lines. A
// reference the entry already exercised names nothing more: a later run of the same entry must
// not exercise the next receipt that shares it.
std::optional<int32_t> BuscaReciboPorEjercer(sql::Conexion& con, int32_t referencia, const sg::PolizaPago& poliza,
                                             bool& ok)
{
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT r.SPA_Folio FROM COM_VDReciboSolicPago r WHERE r.SPA_Referencia = ? "
                       "AND COALESCE(TRIM(r.SPA_Estatus), '') <> 'B' AND COALESCE(r.SPA_Poliza, 0) = 0 "
                       "AND COALESCE(TRIM(r.SPA_TipoPol), '') = '' "
                       "AND EXISTS (SELECT 1 FROM COM_VDReciboSolicPagoD d WHERE d.SPA_Folio = r.SPA_Folio) "
                       "AND NOT EXISTS (SELECT 1 FROM COM_VDReciboSolicPago e WHERE e.SPA_Referencia = r.SPA_Referencia "
                       "AND COALESCE(TRIM(e.SPA_Estatus), '') <> 'B' AND e.SPA_Poliza = ? AND TRIM(e.SPA_TipoPol) = ? "
                       "AND e.SPA_FechaEjercido >= ? AND e.SPA_FechaEjercido < ?) "
                       "ORDER BY r.SPA_Folio LIMIT 1"),
        {referencia, poliza.numero, poliza.tipo.trimmed().toUpper(), poliza.fecha.startOfDay(),
         poliza.fecha.addDays(1).startOfDay()});
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return std::nullopt;
    return int32_t(NuloALargo(rs->Campo(0)));
}

}  // namespace

ResultadoPagoPolizas PagaDocumentosDePolizas(const ContextoSesion& ctx, const std::vector<PolizaEjercicio>& polizas,
                                             const AvancePagoPolizas& avance, const FuenteAsignado& asignado)
{
    ResultadoPagoPolizas r;
    const ConexionRef& con = ctx.empresa;
    // The assigned budget of each account and cost centre, the programme names of each
    // programme key and the coupled major accounts are read once in the run.
    sg::LecturasCorridaOC lecturas;
    std::map<std::pair<QString, QString>, std::optional<Moneda>> leidos;
    const FuenteAsignado deCorrida = [&](const QString& cuenta, const QString& ccosto) -> std::optional<Moneda> {
        const auto clave = std::pair(cuenta, ccosto);
        const auto it = leidos.find(clave);
        if (it != leidos.end()) return it->second;
        std::optional<Moneda> v;
        v = asignado ? asignado(cuenta, ccosto) : AsignadoLeido(ctx.contable, cuenta, ccosto, 0);
        // A failed reading is not kept: the run goes on to the next document, which reads again.
        if (v) leidos.emplace(clave, v);
        return v;
    };
    const auto falla = [&] {
        ++r.fallas;
        ManejaErrorBD(con);
    };

    for (const PolizaEjercicio& p : polizas) {
        if (p.concepto.trimmed().isEmpty()) continue;
        if (avance.poliza) avance.poliza(p);
        const ConceptoPoliza c = AnalizaConcepto(p.concepto);
        const sg::PolizaPago pago{p.numero, p.tipo, p.fecha};
        for (const ElementoConcepto& e : c.ordenes) {
            if (avance.documento) avance.documento(true, e.texto);
            if (!e.numero) continue;
            bool ok = false;
            const auto orden = BuscaOrdenPorPagar(*con, *e.numero, ok);
            if (!ok) {
                falla();
                continue;
            }
            if (!orden) continue;
            // An order whose total does not fit the paid mark fails as told, left open, never paid
            // with a total short of a line.
            if (!orden->total) {
                ++r.fallas;
                Mensaje(textos::ImporteOrdenExcedido(orden->folio), Icono::Informacion);
                continue;
            }
            // Refused: paid or cancelled at another workstation since it was found.
            const sg::FinAccionOC fin = sg::PagarOC(ctx, *con, orden->folio, QLatin1Char('T'), *orden->total, pago,
                                                    orden->proveedor, std::nullopt, deCorrida, &lecturas);
            if (fin == sg::FinAccionOC::Hecha) ++r.ordenes;
            else if (fin == sg::FinAccionOC::Falla) falla();
        }
        for (const ElementoConcepto& e : c.recibos) {
            if (avance.documento) avance.documento(false, e.texto);
            if (!e.numero) continue;
            bool ok = false;
            const auto folio = BuscaReciboPorEjercer(*con, *e.numero, pago, ok);
            if (!ok) {
                falla();
                continue;
            }
            if (!folio) continue;
            const FinPagoRO fin = PagarRO(*con, *folio, pago, deCorrida);
            if (fin == FinPagoRO::Hecho) ++r.recibos;
            else if (fin == FinPagoRO::Falla) falla();
        }
    }
    return r;
}

std::optional<CorridaPagoPolizas> RevisaPagoPolizas(const DatosPagoPolizas& datos, const QString& titulo)
{
    const auto rechaza = [&](const QString& texto, const char* foco) {
        Mensaje(texto, Icono::Informacion, titulo);
        CorridaPagoPolizas c;
        c.foco = QString::fromLatin1(foco);
        return c;
    };
    if (!datos.inicio.isValid()) return rechaza(textos::kFechaInicioInvalida, "txtFechaIni");
    if (!datos.fin.isValid()) return rechaza(textos::kFechaFinalInvalida, "txtFechaFin");
    if (datos.inicio > datos.fin) return rechaza(textos::kFechasInvertidas, "txtFechaIni");
    if (datos.tipo.trimmed().isEmpty()) return rechaza(textos::kSinTipoPoliza, "txtTipoPoliza");
    return std::nullopt;
}

CorridaPagoPolizas PagarOCyRO(const ContextoSesion& ctx, const DatosPagoPolizas& datos, const QString& titulo,
                              const AvancePagoPolizas& avance)
{
    if (auto rechazo = RevisaPagoPolizas(datos, titulo)) return *rechazo;
    CorridaPagoPolizas c;
    // A failed opening has told the user why the connection is not there; a company without
    // accounting database is told here.
    if (!ctx.contable || !ctx.contable->EstaAbierta()) {
        if (!ctx.sinContable.isEmpty()) Mensaje(ctx.sinContable, Icono::Informacion, titulo);
        c.fin = FinPagoPolizas::SinConexion;
        return c;
    }
    const auto polizas = LeePolizasEjercicio(ctx.contable, datos.tipo, datos.inicio, datos.fin);
    if (!polizas) {
        c.fin = FinPagoPolizas::SinConexion;
        return c;
    }
    if (polizas->empty()) {
        Mensaje(textos::kSinRegistros, Icono::Informacion, titulo);
        c.fin = FinPagoPolizas::SinPolizas;
        return c;
    }
    c.resultado = PagaDocumentosDePolizas(ctx, *polizas, avance);
    c.fin = FinPagoPolizas::Terminada;
    Mensaje(textos::kProcesoTerminado, Icono::Informacion, titulo);
    return c;
}

}  // namespace provexa::marcas
