/*
 * Settles the purchase orders of a day's receipts once their journal entry exists, and marks those
 * receipts posted. PolizaDeEntradas plugs the work into the daily run: it lists and locks the
 * receipts, puts the pending mark on or off, and after the entry calls LiquidaEntradasDelDia,
 * which pays each open order in full or through PagarOCParcial. The steps share
 * CEC_PolizaGenerada: the posted mark is set only over 0, so a pending mark must be taken off
 * first. Nothing here opens or commits a transaction; a false or empty result leaves the caller to
 * undo the day.
 */
#include "accounting/liquidacion_entradas.h"

#include <QMap>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "accounting/cuentas_faltantes.h"
#include "accounting/poliza_entradas.h"
#include "accountinglink/clave_documento_poliza.h"
#include "budget/comprometido.h"
#include "budget/presupuesto_cuenta.h"
#include "core/moneda_bd.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

namespace sg = compras::seguimiento;

namespace {

// Receipts per marking statement.
constexpr int kEntradasPorMarca = 400;

// PAR_SepararIVA of the session's company as a one-row derived table `p` (column Separa): 1 when
// budget amounts are taken before tax. Binds the company.
const QString kSepararIVALiquidacion = QStringLiteral(
    "(SELECT COALESCE(MAX(PAR_SepararIVA), 0) AS Separa FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = ?) p");

// One receipt of the day to settle.
struct EntradaDelDia {
    EntradaCompraPoliza clave;
    // 0 when the receipt names no purchase order.
    int32_t folioOC = 0;
    Moneda total;  // Σ DEC_Total of its lines
};

// Rows are appended, so the caller passes an empty vector. The sum is rounded to four decimals,
// the resolution of Moneda, and the order by folio and then format is the order in which the
// receipts are settled.
bool LeeEntradasDelDia(sql::Conexion& con, int empresa, const QDate& dia, const RangoAlmacenes& r, std::vector<EntradaDelDia>& entradas)
{
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT c.CEC_ForClave, c.CEC_Folio, COALESCE(c.COC_Folio, 0), ROUND(SUM(COALESCE(d.DEC_Total, 0)), 4) ") +
            OrigenEntradasDelDia() + QLatin1Char(' ') + FiltroEntradasDelDia() +
            QStringLiteral(" GROUP BY c.CEC_ForClave, c.CEC_Folio, c.COC_Folio ORDER BY c.CEC_Folio, c.CEC_ForClave"),
        ValoresEntradasDelDia(empresa, dia, r));
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        EntradaDelDia e;
        e.clave.formato = NuloALargo(rs->Campo(0));
        e.clave.folio = NuloALargo(rs->Campo(1));
        e.folioOC = NuloALargo(rs->Campo(2));
        e.total = LeeMoneda(rs->Campo(3));
        entradas.push_back(e);
    }
    return true;
}

// The day's receipts as the run lists them (see LeeEntradasDelDia), their headers locked until
// the day's transaction ends, so none of them is cancelled or changed before its marks.
std::optional<QStringList> ListaEntradasDelDia(sql::Conexion& con, int empresa, const QDate& dia, const RangoAlmacenes& r)
{
    // EXISTS keeps one row per header without joining or grouping the lines, so the lock suffix
    // works on plain header rows. A receipt with lines in several warehouses is listed once,
    // provided at least one of them lies in the range. The date range includes its lower bound and
    // excludes its upper one.
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT h.CEC_ForClave, h.CEC_Folio FROM INV_CuerpoEntradaCompra h WHERE h.EMP_Clave = ? "
                       "AND TRIM(COALESCE(h.CEC_Estatus, '')) = 'A' AND h.CEC_PolizaGenerada = 0 AND h.CEC_Fecha >= ? "
                       "AND h.CEC_Fecha < ? AND EXISTS (SELECT 1 FROM INV_DetalleEntradaCompra d WHERE "
                       "d.EMP_Clave = h.EMP_Clave AND d.CEC_ForClave = h.CEC_ForClave AND d.CEC_Folio = h.CEC_Folio "
                       "AND d.ALM_Clave BETWEEN ? AND ?) ORDER BY h.CEC_Folio, h.CEC_ForClave") +
            sql::BloqueaFilasLeidas(con.motor()),
        ValoresEntradasDelDia(empresa, dia, r));
    if (!rs) return std::nullopt;
    QStringList claves;
    for (; !rs->EOF_(); rs->MoveNext())
        claves << ClaveEntradaListada({int(NuloALargo(rs->Campo(0))), int32_t(NuloALargo(rs->Campo(1)))});
    return claves;
}

// Each listed key yields two numbers, format and then folio, the same order as the CEC_ForClave
// and CEC_Folio columns the conditions compare them with.
std::vector<std::vector<int>> ClavesEntradasListadas(const QStringList& documentos)
{
    return NumerosDeClaves<int>(documentos, 2);
}

// The listed receipts from unposted to pending (or back), all of them or none. Putting the mark
// on claims a new version (a window that loaded the receipt before cannot save over it); taking
// it off does not, since the booked mark follows in the same transaction.
bool MarcaEntradasPendientes(sql::Conexion& con, int empresa, const QStringList& documentos, bool pendiente)
{
    // Values follow the placeholders: the new mark, the company, the mark expected now. Putting
    // the claim on goes from 0 to pending and taking it off from pending to 0, so a receipt in any
    // other state does not match.
    QVariantList v{pendiente ? kEntradaPolizaPendiente : 0, empresa, pendiente ? 0 : kEntradaPolizaPendiente};
    const QString listadas = sql::CondicionTuplasEnteras(con.motor(), {QStringLiteral("CEC_ForClave"), QStringLiteral("CEC_Folio")},
                                                         ClavesEntradasListadas(documentos), v);
    // The number of keys is the number of rows expected to change. A receipt whose mark has moved
    // meanwhile leaves the count short, and so would a key listed twice, since its row changes
    // once.
    return CambiaTodasOModificado(con,
                                  QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET CEC_PolizaGenerada = ?") +
                                      (pendiente ? QStringLiteral(", ") + SumaVersion() : QString()) +
                                      QStringLiteral(" WHERE EMP_Clave = ? AND CEC_PolizaGenerada = ? AND ") + listadas,
                                  v, documentos.size());
}

// The listed receipts that are no longer live (cancelled or deleted).
std::optional<QStringList> EntradasIdas(sql::Conexion& con, int empresa, const QStringList& documentos)
{
    QVariantList v{empresa};
    const QString listadas = sql::CondicionTuplasEnteras(con.motor(), {QStringLiteral("CEC_ForClave"), QStringLiteral("CEC_Folio")},
                                                         ClavesEntradasListadas(documentos), v);
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT CEC_ForClave, CEC_Folio FROM INV_CuerpoEntradaCompra WHERE EMP_Clave = ? AND "
                       "TRIM(COALESCE(CEC_Estatus, '')) <> 'B' AND ") +
            listadas,
        v);
    // A failed read must not look like an empty list, which would say that every receipt is still
    // live.
    if (!rs) return std::nullopt;
    // Starts from the whole list and strikes out each receipt found with a status other than 'B'.
    // What stays is both the cancelled ones and the deleted ones, which no query could return.
    QStringList idas = documentos;
    for (; !rs->EOF_(); rs->MoveNext())
        idas.removeAll(ClaveEntradaListada({int(NuloALargo(rs->Campo(0))), int32_t(NuloALargo(rs->Campo(1)))}));
    return idas;
}

// The receipts posted, in statements that expect each of them still unposted: a receipt posted
// meanwhile by another run fails the day, which then posts and settles nothing twice.
bool MarcaEntradasPosteadas(sql::Conexion& con, int empresa, const std::vector<EntradaDelDia>& entradas)
{
    // Works in batches of 400, so 900 receipts take statements of 400, 400 and 100. With no
    // receipts it runs none and succeeds.
    for (size_t inicio = 0; inicio < entradas.size(); inicio += kEntradasPorMarca) {
        const size_t fin = std::min(entradas.size(), inicio + kEntradasPorMarca);
        QVariantList v{empresa};
        QStringList claves;
        for (size_t i = inicio; i < fin; ++i) {
            claves << QStringLiteral("(CEC_ForClave = ? AND CEC_Folio = ?)");
            v << entradas[i].clave.formato << entradas[i].clave.folio;
        }
        const int n = con.EjecutaCambio(QStringLiteral("UPDATE INV_CuerpoEntradaCompra SET CEC_PolizaGenerada = 1, ") +
                                            SumaVersion() +
                                            QStringLiteral(" WHERE EMP_Clave = ? AND CEC_PolizaGenerada = 0 AND (") +
                                            claves.join(QStringLiteral(" OR ")) + QStringLiteral(")"),
                                        v);
        if (n < 0) return false;
        // Fewer rows than keys means some receipt was no longer at 0. Batches already run stay
        // changed until the caller rolls the day back.
        if (n != int(fin - inicio)) {
            RegistraDocumentoModificado(con);
            return false;
        }
    }
    return true;
}

}  // namespace

// The order of steps matters: claim the order, look at its latest payment mark, record the partial
// payment, write the ledger rows, then lower the commitment. Each step returns false at the first
// failure without undoing the earlier ones, so the caller's transaction has to.
bool PagarOCParcial(const ContextoSesion& ctx, sql::Conexion& con, int32_t folioOC, Moneda totalOC, const sg::PolizaPago& poliza,
                    const QString& proveedor, const EntradaCompraPoliza& entrada, const FuenteAsignado& asignado)
{
    const int empresa = ctx.claveEmpresa;
    if (sg::ReclamaOrdenSeguimiento(con, folioOC, std::nullopt, std::nullopt) != sg::FinAccionOC::Hecha) return false;
    // Under the claim: an order paid in full at another workstation since it was read is left.
    const RecordsetRef marca = con.Ejecuta(
        QStringLiteral("SELECT TRIM(PAG_Estatus) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? AND "
                       "COALESCE(PAG_Estatus, '') <> 'C' ORDER BY PAG_Consecutivo DESC LIMIT 1"),
        {folioOC});
    if (!marca) return false;
    // Only the newest mark that is not cancelled counts. An earlier partial payment, 'P', does not
    // stop another one, so an order can be settled by several receipts.
    if (!marca->EOF_() && NuloATexto(marca->Campo(0)) == QLatin1String("T")) {
        RegistraDocumentoModificado(con);
        return false;
    }
    const QString total = totalOC.Texto();
    // All three amounts are the order's total, not the receipt's. What this receipt brought goes
    // only into the ledger and commitment lines below, and the receipt's format and folio tie the
    // mark to it.
    if (!sql::EjecutaProcedimiento(con, QStringLiteral("COM_DefineOCPagada"),
                                   {1, folioOC, QStringLiteral("P"), total, total, total, poliza.numero,
                                    poliza.tipo.trimmed().toUpper(), poliza.fecha, entrada.formato, entrada.folio}))
        return false;

    // What the receipt brought per budget line of the order: each receipt line counts on the
    // order line it moved (the first line of its product when it names none).
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT TRIM(COALESCE(od.SMSD_Cuenta, '')) AS Cuenta, TRIM(COALESCE(od.SMSD_CCostos, '')) AS CCosto, "
                       "TRIM(COALESCE(od.SMSD_Partida, '')) AS Partida, o.ORDC_FechaELAB AS Fecha, "
                       "ROUND(SUM(CASE WHEN p.Separa = 1 THEN COALESCE(ed.DEC_Subtotal, 0) "
                       "ELSE COALESCE(ed.DEC_Total, 0) END), 4) AS Importe, "
                       "MAX(CASE WHEN %1 THEN 1 ELSE 0 END) AS Acoplada "
                       "FROM INV_DetalleEntradaCompra ed JOIN INV_CuerpoEntradaCompra e ON e.EMP_Clave = ed.EMP_Clave "
                       "AND e.CEC_ForClave = ed.CEC_ForClave AND e.CEC_Folio = ed.CEC_Folio "
                       "JOIN COM_OrdenCOMPRA o ON o.SMSC_FolioORC = e.COC_Folio "
                       "JOIN COM_OrdenCOMPRAD od ON od.SMSC_FolioORC = o.SMSC_FolioORC AND od.ORDC_Renglon = "
                       "COALESCE(ed.ORDC_Renglon, (SELECT MIN(x.ORDC_Renglon) FROM COM_OrdenCOMPRAD x "
                       "WHERE x.SMSC_FolioORC = o.SMSC_FolioORC AND x.PRD_Codigo = ed.PRD_Codigo)) CROSS JOIN ")
                .arg(ExpresionCuentaAcoplada(QStringLiteral("od.SMSD_Cuenta"))) +
            kSepararIVALiquidacion +
            QStringLiteral(" WHERE ed.EMP_Clave = ? AND ed.CEC_ForClave = ? AND ed.CEC_Folio = ? AND o.SMSC_FolioORC = ? "
                           "GROUP BY TRIM(COALESCE(od.SMSD_Cuenta, '')), TRIM(COALESCE(od.SMSD_CCostos, '')), "
                           "TRIM(COALESCE(od.SMSD_Partida, '')), o.ORDC_FechaELAB ORDER BY 1, 2, 3"),
        {empresa, empresa, entrada.formato, entrada.folio, folioOC});
    // The company is bound twice because the tax parameter's derived table comes before the WHERE
    // and has its own placeholder. A receipt line with subtotal 100 and total 116 counts as 100
    // when Separa is 1 and as 116 otherwise.
    if (!rs) return false;
    std::vector<sg::LineaLibroOC> libro;
    // Grouped by date because ComprometeLineas takes one date per call, the order's date and not
    // the receipt's.
    QMap<QDate, std::vector<LineaComprometida>> porFecha;
    QStringList cuentas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        sg::LineaLibroOC l;
        l.cuenta = NuloATexto(rs->Campo(0)).trimmed();
        l.ccosto = l.soloCCosto = NuloATexto(rs->Campo(1)).trimmed();
        l.partida = NuloATexto(rs->Campo(2)).trimmed();
        l.fecha = NuloAFecha(rs->Campo(3));
        l.importe = LeeMoneda(rs->Campo(4));
        // The commitment line takes the same keys and amount as the ledger line, so both fall by
        // equal figures. It is copied here, before `l` is moved into `libro` and its texts can no
        // longer be relied on.
        porFecha[l.fecha].push_back({l.cuenta, l.ccosto, l.partida, l.importe, NuloALargo(rs->Campo(5)) != 0});
        cuentas << l.cuenta;
        libro.push_back(std::move(l));
    }
    sg::EntradasLibroOC entradas = sg::EntradasLibroOC::Pago(proveedor, poliza);
    entradas.asignado = asignado;
    if (!sg::RegistraReporteCompromisoOC(ctx, con, folioOC, entradas, libro)) return false;
    // The budget keys of all the accounts are locked in one call before the first amount changes,
    // not date by date. An account used by two cost centres appears twice in the list.
    if (!BloqueaClavesPresupuesto(con, cuentas)) return false;
    // The factor -1 turns the positive amounts into reductions: a line of 100 lowers the
    // commitment by 100.
    for (auto it = porFecha.cbegin(); it != porFecha.cend(); ++it)
        if (!ComprometeLineas(con, it.value(), it.key(), -1)) return false;
    return true;
}

// Each receipt goes one of three ways: with no open order it is only marked, with a total close to
// the order's it pays the order in full, and otherwise it pays part. The entry must already have
// its number, since every payment records the number, type and day.
bool LiquidaEntradasDelDia(const ContextoSesion& ctx, sql::Conexion& con, const PolizaDelDia& poliza, int almacen,
                           const AvanceDescompromiso& avance, const FuenteAsignado& asignado)
{
    const int empresa = ctx.claveEmpresa;
    std::vector<EntradaDelDia> entradas;
    if (!LeeEntradasDelDia(con, empresa, poliza.dia, RangoAlmacenes::De(almacen), entradas)) return false;
    // When the entry carries a list, receipts that entered the day after it was made are left out,
    // because its lines do not include them. An empty list means the entry covers whatever the day
    // holds.
    if (!poliza.documentos.isEmpty())
        std::erase_if(entradas, [&](const EntradaDelDia& e) { return !poliza.documentos.contains(ClaveEntradaListada(e.clave)); });
    // The day's entry books receipts: none left to mark, or fewer than it listed, means another
    // run marked them or they changed.
    if (entradas.empty() || (!poliza.documentos.isEmpty() && int(entradas.size()) != poliza.documentos.size())) {
        RegistraDocumentoModificado(con);
        return false;
    }
    QList<int32_t> folios;
    for (const EntradaDelDia& e : entradas) folios << e.folioOC;
    QHash<int32_t, OrdenAbierta> abiertas;
    // The open orders are read once for the whole day; from here on the table is kept up to date
    // by hand as orders are paid in full.
    if (!LeeOrdenesAbiertas(con, folios, abiertas)) return false;

    const sg::PolizaPago pago{poliza.numero, poliza.tipo, poliza.dia};
    // Moneda counts ten-thousandths, so 10000 is 1.00.
    const Moneda unPeso = Moneda::DeDiezmilesimos(10000);
    bool ok = true;
    std::vector<EntradaDelDia> porMarcar;
    for (const EntradaDelDia& e : entradas) {
        if (avance) avance(textos_polizas::Descomprometiendo(e.folioOC));
        const auto o = abiertas.constFind(e.folioOC);
        // No open order to settle, as when the receipt names none or the order was closed earlier
        // in this loop. The receipt still belongs to the entry, so it is marked with the others.
        if (o == abiertas.constEnd()) {
            porMarcar.push_back(e);
            continue;
        }
        // A difference past the money type is far more than one peso: the receipt settles in part.
        const std::optional<Moneda> diferencia = Moneda::Resta(e.total, o->total);
        // Both limits are included. For an order of 1000.00, receipts of 999.00 and 1001.00 pay it
        // in full, while 400.00 or 1001.01 pay part. Each receipt is compared alone with the
        // order's whole total, so two receipts of 500.00 are two partial payments.
        if (diferencia && *diferencia <= unPeso && *diferencia >= Moneda::DeDiezmilesimos(-10000)) {
            // The amount paid is the order's total, so a difference of up to 1.00 is not carried
            // into the payment.
            ok = sg::PagarOC(ctx, con, o->folio, QLatin1Char('T'), o->total, pago, o->proveedor, std::nullopt, asignado) ==
                 sg::FinAccionOC::Hecha;
            // Paid in full: the day's later receipts of the order find it closed.
            abiertas.erase(o);
            porMarcar.push_back(e);
        } else {
            // Posted at once: a payment in full of the order later in the day finds the part this
            // receipt gave back and does not release it a second time.
            ok = PagarOCParcial(ctx, con, o->folio, o->total, pago, o->proveedor, e.clave, asignado) &&
                 MarcaEntradasPosteadas(con, empresa, {e});
        }
        if (!ok) break;
    }
    // The empty text clears the progress notice, after a failure as well.
    if (avance) avance(QString());
    // Receipts paid in part are not in `porMarcar`: they already stand at 1, and a second marking,
    // which expects 0, would fail the day. After a failed payment nothing more is marked.
    return ok && MarcaEntradasPosteadas(con, empresa, porMarcar);
}

namespace {

// The receipts kind of journal entry, as the daily run drives it. Its methods work on the
// connections they are given and keep nothing about a day, so one object can serve all the days of
// a run.
class PolizaDeEntradas : public ClasePolizaQueMarca {
public:
    explicit PolizaDeEntradas(int almacen, AvanceDescompromiso avance = {});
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
    int almacen_;
    // Derived from `almacen_`. The original value is kept beside it because Alcance stores that
    // one, and the range is rebuilt from it when a claim is settled.
    RangoAlmacenes rango_;
    AvanceDescompromiso avance_;
    // Created with the object and asked on each settlement for a reader on the accounting
    // connection. Since it reads each assigned budget once, an object should not outlive its run.
    std::function<FuenteAsignado(const ConexionRef&)> asignado_;
};

}  // namespace

PolizaDeEntradas::PolizaDeEntradas(int almacen, AvanceDescompromiso avance)
    : ClasePolizaQueMarca({.forma = QStringLiteral("Cont_GenPoliza"),
                           .origen = QStringLiteral("ENTRADAS"),
                           .caption = QStringLiteral("Póliza para Vantrel"),
                           .encabezado = QStringLiteral("GENERACION DE POLIZA CONTABLE  DE ENTRADAS Y SALIDAS")}),
      almacen_(almacen),
      rango_(RangoAlmacenes::De(almacen)),
      avance_(std::move(avance)),
      // The assigned budget of an account and cost centre is read once in a run.
      asignado_(AsignadoDeLaCorrida())
{
}

std::optional<LineasDePoliza> PolizaDeEntradas::Lineas(const ConexionesPoliza& cx, const QDate& dia,
                                                       const QString& concepto,
                                                       const std::optional<QStringList>& documentos) const
{
    return LineasDeProcedimientoPoliza(cx, QStringLiteral("CON_SP_PolizaEntradas"), {rango_.primero, rango_.ultimo}, dia,
                                       concepto, documentos);
}

// Has to be called inside the day's transaction, because the locks it takes on the receipts last
// only as long as that. No value means a missing connection or a failed read; an empty list is a
// day without receipts.
std::optional<QStringList> PolizaDeEntradas::Documentos(const ConexionesPoliza& cx, const QDate& dia) const
{
    if (!cx.empresa) return std::nullopt;
    return ListaEntradasDelDia(*cx.empresa, cx.claveEmpresa, dia, rango_);
}

std::optional<QStringList> PolizaDeEntradas::SinCuenta(const ConexionesPoliza& cx, const QDate& dia,
                                                       const QStringList& documentos,
                                                       const QStringList& fueraDeCatalogo) const
{
    if (!cx.empresa) return std::nullopt;
    return SinCuentaEntradas(*cx.empresa, cx.claveEmpresa, dia, rango_, documentos, fueraDeCatalogo);
}

// The day and the day's full list go unused: format and folio, together with the company, are
// enough to find the receipts.
bool PolizaDeEntradas::MarcaPendiente(const ConexionesPoliza& cx, const QDate&, const QStringList& documentos,
                                      const QStringList&, bool pendiente) const
{
    return cx.empresa && MarcaEntradasPendientes(*cx.empresa, cx.claveEmpresa, documentos, pendiente);
}

std::optional<QStringList> PolizaDeEntradas::DocumentosIdos(const ConexionesPoliza& cx, const QDate&,
                                                            const QStringList& documentos) const
{
    if (!cx.empresa) return std::nullopt;
    return EntradasIdas(*cx.empresa, cx.claveEmpresa, documentos);
}

// A claim is settled over the warehouses of the run that claimed it.
QVariantMap PolizaDeEntradas::Alcance() const { return {{QStringLiteral("almacen"), almacen_}}; }

// The warehouse saved with the claim wins over this object's own. A claim made for warehouse 3 and
// finished by a run for warehouse 5 settles the receipts of 3; `almacen_` serves only when the
// entry carries no such value.
bool PolizaDeEntradas::DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& p) const
{
    return cx.empresa && LiquidaEntradasDelDia(cx, *cx.empresa, p,
                                               p.alcance.value(QStringLiteral("almacen"), almacen_).toInt(), avance_,
                                               asignado_(cx.contable));
}

// The class is local to this source, so other code obtains it here through its base type. Without
// `avance` the settlement runs the same, only with no progress notices.
std::unique_ptr<ClasePolizaQueMarca> ClasePolizaEntradas(int almacen, AvanceDescompromiso avance)
{
    return std::make_unique<PolizaDeEntradas>(almacen, std::move(avance));
}

}  // namespace provexa
