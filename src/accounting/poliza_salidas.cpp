/*
 * Turns one day's processed requisitions into a journal entry, reading the debit and credit sides
 * through two procedures that share one FROM and WHERE text and one value layout. PolizaDeSalidas
 * lists the requisitions in Documentos; that list goes to Lineas, which passes it into both
 * procedure calls so that the two sides sum the same rows. After the entry, DespuesDePoliza
 * releases the purchase orders behind the list the entry carries. Days are half-open intervals,
 * from midnight up to the next midnight. A failed read comes back as an empty optional or false,
 * while a rejected side comes back as lines with their reason.
 */
#include "accounting/poliza_salidas.h"

#include <QList>
#include <QVariantList>

#include "accounting/cuentas_faltantes.h"
#include "accountinglink/clave_documento_poliza.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/listas_claves.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

namespace {

// The lines of the company's requisitions processed on the day (args 0 and 1) in the warehouse
// range (args 2 and 3), over `c` (header) and `d` (lines). Binds the company, the day, the next
// day and the range.
const QString kSalidasDelDia = QStringLiteral(
    "FROM INV_CuerpoRequisicion c JOIN INV_DetalleRequisicion d ON d.EMP_Clave = c.EMP_Clave "
    "AND d.FOR_Clave = c.FOR_Clave AND d.CRQ_Folio = c.CRQ_Folio AND d.ALM_Clave = c.ALM_Clave "
    "WHERE c.EMP_Clave = ? AND TRIM(COALESCE(c.CRQ_Estatus, '')) = 'A' AND c.CRQ_Fecha >= ? AND c.CRQ_Fecha < ? "
    "AND c.ALM_Clave BETWEEN ? AND ?");

// The requisitions of alias `c` among the run's list ("form-folio-warehouse"), values appended.
QString CondicionSalidasListadas(sql::Motor motor, const QStringList& documentos, QVariantList& v)
{
    // The three columns stand in the order in which Documentos writes each key, so "2-150-3" means
    // form 2, folio 150, warehouse 3; changing one order without the other would match the wrong
    // requisitions. The numbers are appended to `v`, so the text returned has to follow every
    // placeholder whose value is already there.
    return sql::CondicionTuplasEnteras(
        motor, {QStringLiteral("c.FOR_Clave"), QStringLiteral("c.CRQ_Folio"), QStringLiteral("c.ALM_Clave")},
        NumerosDeClaves<int>(documentos, 3), v);
}

// The values of kSalidasDelDia and, when the call passed the run's list (its sixth value), the
// condition that keeps the lines to it (with its values appended).
std::optional<QVariantList> ValoresSalidasDelDia(sql::LlamadaProcedimiento& p, QString& listadas)
{
    // Value 0 alone gives the day, and its end is derived from it below; the values at positions 1
    // and 4 are not read here.
    const QDate dia = NuloAFecha(p.Arg(0));
    if (!dia.isValid()) {
        p.Falla(50000, QStringLiteral("Falta el día de la póliza."));
        return std::nullopt;
    }
    int empresa = 0;
    if (!ClaveEmpresaDeLaLlamada(p, 6, empresa)) return std::nullopt;
    // Same order as the placeholders of kSalidasDelDia. For 5 March the bounds are 5 March 00:00
    // and 6 March 00:00, so a requisition at 23:59 counts and one at the next midnight does not. A
    // null warehouse bound opens that end of the range: 1 below, 3200 above.
    QVariantList v{empresa, dia.startOfDay(), dia.addDays(1).startOfDay(), int(NuloALargo(p.Arg(2), 1)),
                   int(NuloALargo(p.Arg(3), 3200))};
    // Without a list `listadas` stays empty and the range alone selects the lines. With one, its
    // values go in after the five above, which is why both callers add the condition right after
    // the WHERE text.
    if (const std::optional<QStringList> documentos = DocumentosDeLaLlamada(p.Arg(5)))
        listadas = QStringLiteral(" AND ") + CondicionSalidasListadas(p.con.motor(), *documentos, v);
    return v;
}

// Both sides sum the same issue lines exactly (four decimals); the writer rounds each line to
// cents once and lets one line carry the difference of rounding.
bool PolizaSalidaDestinos(sql::LlamadaProcedimiento& p)
{
    QString listadas;
    const std::optional<QVariantList> v = ValoresSalidasDelDia(p, listadas);
    if (!v) return false;
    // Grouping on the trimmed text joins "5101 " with "5101", and a null account falls into the ''
    // group instead of being dropped. HAVING leaves out an account whose lines cancel, such as
    // 125.50 and -125.50. ORDER BY 2, 3 means account, then cost centre, and so fixes the order in
    // which the lines are later numbered.
    RecordsetRef rs = p.Ejecuta(
        QStringLiteral("SELECT ROUND(SUM(COALESCE(d.DRQ_Importe, 0)), 4) AS TOTAL, TRIM(COALESCE(d.DRQ_Cuenta, '')) AS Cuenta, "
                       "TRIM(COALESCE(d.DRQ_CCosto, '')) AS CentroCosto, '' AS Concepto, 'C' AS tipo ") +
            kSalidasDelDia + listadas +
            QStringLiteral(" GROUP BY TRIM(COALESCE(d.DRQ_Cuenta, '')), TRIM(COALESCE(d.DRQ_CCosto, '')) "
                           "HAVING ROUND(SUM(COALESCE(d.DRQ_Importe, 0)), 4) <> 0 ORDER BY 2, 3"),
        *v);
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

// Credits the same rows that PolizaSalidaDestinos debits, grouped by inventory account. The sides
// balance because the joins added here keep every issue line; that relies on ALM_Clave and
// PRD_Codigo each matching one row at most.
bool PolizaSalidaAlmacen(sql::LlamadaProcedimiento& p)
{
    QString listadas;
    std::optional<QVariantList> v = ValoresSalidasDelDia(p, listadas);
    if (!v) return false;
    // The parameter query comes first in the statement and takes the company too, so the key is
    // bound twice: {7, day, next day, 1, 3200} becomes {7, 7, day, next day, 1, 3200}.
    v->prepend(v->constFirst());
    // MAX without GROUP BY makes `q` exactly one row even for a company with no parameters, so the
    // CROSS JOIN neither drops nor repeats lines, and the product's account is used. The LEFT
    // JOINs keep a line whose warehouse or product is not found, under account ''. The shared text
    // is cut at its first " WHERE " to fit these joins in between; that word must keep a space on
    // each side or the cut finds nothing.
    RecordsetRef rs = p.Ejecuta(
        QStringLiteral("WITH q AS (SELECT COALESCE(MAX(PAR_CuentaAlmacenDeProductos), 0) AS PorAlmacen "
                       "FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = ?), "
                       "l AS (SELECT CASE WHEN q.PorAlmacen = 1 THEN TRIM(COALESCE(a.ALM_CuentaContab, '')) "
                       "ELSE TRIM(COALESCE(pr.PRD_CuentaContab, '')) END AS Inventario, "
                       "COALESCE(d.DRQ_Importe, 0) AS Importe ") +
            kSalidasDelDia.section(QStringLiteral(" WHERE "), 0, 0) +
            QStringLiteral(" CROSS JOIN q LEFT JOIN INV_Almacen a ON a.ALM_Clave = d.ALM_Clave "
                           "LEFT JOIN GEN_Producto pr ON pr.PRD_Codigo = d.PRD_Codigo WHERE ") +
            kSalidasDelDia.section(QStringLiteral(" WHERE "), 1) + listadas +
            QStringLiteral(") SELECT ROUND(SUM(Importe), 4) AS TOTAL, Inventario AS Cuenta, '' AS CentroCosto, "
                           "'' AS Concepto, 'A' AS tipo FROM l GROUP BY Inventario "
                           "HAVING ROUND(SUM(Importe), 4) <> 0 ORDER BY 2"),
        *v);
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

// One side's rows as lines of this entry, numbered on from `renglon`.
void AgregaLadoSalida(const LineasDePoliza& lado, bool debe, int32_t& renglon, LineasDePoliza& destino)
{
    for (FilaPoliza f : lado.filas) {
        f.PDH = debe ? QStringLiteral("D") : QStringLiteral("H");
        f.PCONC.remove(QLatin1Char('\''));
        f.PBCU.clear();
        if (!debe) f.PCONTAD.clear();
        f.PCNC1 = 1;
        // The counter belongs to the caller and runs on from one side to the next: after three
        // debit lines the first credit line is 4.
        f.PCNC2 = ++renglon;
        destino.filas.push_back(std::move(f));
    }
}

}  // namespace

QVariantList ValoresPolizaSalida(const QDate& dia, const RangoAlmacenes& rango, const QString& empresa)
{
    const int cliente = empresa.contains(QLatin1String("Torvale"), Qt::CaseSensitive) ? 1 : 0;
    // These fill positions 0 to 4. LineasPolizaSalida appends the list at 5 and the company at 6,
    // the positions ValoresSalidasDelDia reads, so a value added here would shift both.
    return {dia.startOfDay(), dia.startOfDay(), rango.primero, rango.ultimo, cliente};
}

std::optional<LineasDePoliza> LineasPolizaSalida(const ConexionRef& con, int empresa, const QDate& dia,
                                                const RangoAlmacenes& rango, const QString& concepto,
                                                const std::optional<QStringList>& documentos)
{
    QVariantList valores = ValoresPolizaSalida(dia, rango, NombreEmpresa(con, empresa));
    // A null value holds position 5 when there is no list, which keeps the company at 6.
    valores << (documentos ? QVariant(*documentos) : QVariant()) << empresa;
    // EjecutaSP has told the user what failed.
    const RecordsetRef destinos =
        EjecutaSP(con, true, QStringLiteral("INV_DatosPolizaSalida_Destinos"), valores);
    if (!destinos) return std::nullopt;
    const LineasDePoliza debe = LineasPoliza(*destinos, concepto);
    LineasDePoliza r;
    if (debe.nadaQueAsentar) {
        r.nadaQueAsentar = true;
        return r;
    }
    // A rejected side is returned whole so that the caller gets its reason; nullopt is kept for
    // failures already reported.
    if (!debe.rechazo.isEmpty()) return debe;
    const RecordsetRef almacen = EjecutaSP(con, true, QStringLiteral("INV_DatosPolizaSalida_Almacen"), valores);
    if (!almacen) return std::nullopt;
    const LineasDePoliza haber = LineasPoliza(*almacen, concepto);
    if (!haber.rechazo.isEmpty()) return haber;
    int32_t renglon = 0;
    AgregaLadoSalida(debe, true, renglon, r);
    AgregaLadoSalida(haber, false, renglon, r);
    return r;
}

bool DescomprometeSalidasDelDia(const ContextoSesion& ctx, sql::Conexion& con, const PolizaDelDia& poliza, int almacen,
                                const AvanceDescompromiso& avance)
{
    const RangoAlmacenes r = RangoAlmacenes::De(almacen);
    QVariantList v{ctx.claveEmpresa, poliza.dia.startOfDay(), poliza.dia.addDays(1).startOfDay(), r.primero, r.ultimo};
    // The orders behind the requisitions the entry listed, when it listed them.
    const QString listadas = poliza.documentos.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" AND ") + CondicionSalidasListadas(con.motor(), poliza.documentos, v);
    // DISTINCT passes an order on once even when three requisitions drew on it. A requisition with
    // a null order yields folio 0, which goes on with the rest.
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT DISTINCT COALESCE(c.CRQ_OrdenCompra, 0) FROM INV_CuerpoRequisicion c WHERE c.EMP_Clave = ? "
                       "AND TRIM(COALESCE(c.CRQ_Estatus, '')) = 'A' AND c.CRQ_Fecha >= ? AND c.CRQ_Fecha < ? "
                       "AND c.ALM_Clave BETWEEN ? AND ?") +
            listadas + QStringLiteral(" ORDER BY 1"),
        v);
    if (!rs) return false;
    QList<int32_t> folios;
    for (; !rs->EOF_(); rs->MoveNext()) folios << int32_t(NuloALargo(rs->Campo(0)));
    return PagaOrdenesAbiertas(ctx, con, folios, poliza, avance);
}

std::optional<bool> HayRequisicionesSinProcesar(const ConexionRef& con, int empresa, const QDate& inicio, const QDate& fin)
{
    // No warehouse condition: a captured requisition in warehouse 9 also counts for a run limited
    // to warehouse 2. `fin` is included whole, so 1 to 31 March reads up to, but not including, 1
    // April 00:00.
    return ExisteConReintento(con,
                              QStringLiteral("SELECT 1 FROM INV_CuerpoRequisicion WHERE EMP_Clave = ? "
                                             "AND COALESCE(CRQ_Estatus, '') = '' AND CRQ_Fecha >= ? AND CRQ_Fecha < ?"),
                              {empresa, inicio.startOfDay(), fin.addDays(1).startOfDay()});
}

std::optional<std::vector<inventario::DocumentoSinProcesar>> DocumentosSinProcesarDelRango(const ConexionRef& con,
                                                                                         int empresa,
                                                                                         const QDate& inicio,
                                                                                         const QDate& fin)
{
    const QVariantList rango{empresa, inicio.startOfDay(), fin.addDays(1).startOfDay()};
    // Both halves of the UNION ALL take the same three values, hence `rango + rango` for six
    // placeholders. Clase tells the halves apart and puts receipts before requisitions of the same
    // date.
    const RecordsetRef rs = LeeConReintento(
        con, QStringLiteral("SELECT Folio, Fecha, Clase FROM (SELECT CEC_Folio AS Folio, CEC_Fecha AS Fecha, 0 AS Clase "
                       "FROM INV_CuerpoEntradaCompra WHERE EMP_Clave = ? AND COALESCE(CEC_Estatus, '') = '' "
                       "AND CEC_Fecha >= ? AND CEC_Fecha < ? UNION ALL SELECT CRQ_Folio AS Folio, CRQ_Fecha AS Fecha, "
                       "1 AS Clase FROM INV_CuerpoRequisicion WHERE EMP_Clave = ? AND COALESCE(CRQ_Estatus, '') = '' "
                       "AND CRQ_Fecha >= ? AND CRQ_Fecha < ?) D ORDER BY Fecha DESC, Clase, Folio"),
        rango + rango);
    if (!rs) return std::nullopt;
    std::vector<inventario::DocumentoSinProcesar> r;
    for (; !rs->EOF_(); rs->MoveNext()) {
        inventario::DocumentoSinProcesar d;
        d.folio = NuloALargo(rs->Campo(QStringLiteral("Folio")));
        d.fecha = NuloAFecha(rs->Campo(QStringLiteral("Fecha")));
        d.tipo = NuloALargo(rs->Campo(QStringLiteral("Clase"))) == 0 ? QStringLiteral("Entrada x compra")
                                                                     : QStringLiteral("Requisición");
        r.push_back(std::move(d));
    }
    return r;
}

std::optional<QString> RevisaSalidasSinProcesar(const ConexionRef& con, int empresa, const QDate& inicio,
                                                const QDate& fin, const QString& caption)
{
    const std::optional<bool> hay = HayRequisicionesSinProcesar(con, empresa, inicio, fin);
    // The read failed and the user knows, so the empty text stops the run with no further message.
    if (!hay) return QString();
    if (!*hay) return std::nullopt;
    Mensaje(textos_polizas::kDocumentosSinProcesar, Icono::Informacion, caption);
    // If this list cannot be read, nothing is printed but the run is still refused.
    if (const auto documentos = DocumentosSinProcesarDelRango(con, empresa, inicio, fin))
        inventario::ImprimeDocumentosSinProcesar(*documentos, false);
    return QString();
}

// `rango_` serves this run's own queries, while the raw `almacen_` is kept for Alcance, from which
// the range can be rebuilt later.
PolizaDeSalidas::PolizaDeSalidas(int almacen, bool descomprometer, AvanceDescompromiso avance)
    // It marks nothing it books: a day already posted is written again only when the user says
    // so, and one another workstation posts meanwhile is left out and told.
    : ClasePolizaDeDocumentos({.forma = QStringLiteral("Cont_GenPoliza"),
                               .origen = QStringLiteral("SALIDAS"),
                               .caption = QStringLiteral("Póliza para Vantrel"),
                               .encabezado = QStringLiteral("GENERACION DE POLIZA CONTABLE  DE ENTRADAS Y SALIDAS"),
                               .cierre = textos_polizas::kSalidasGeneradas,
                               .nombre = QStringLiteral("salida")}),
      almacen_(almacen),
      descomprometer_(descomprometer),
      rango_(RangoAlmacenes::De(almacen)),
      avance_(std::move(avance))
{
}

// The day's processed requisitions, listed once: the lines of both sides and the orders
// released come from this one list.
std::optional<QStringList> PolizaDeSalidas::Documentos(const ConexionesPoliza& cx, const QDate& dia) const
{
    if (!cx.empresa) return std::nullopt;
    // The engine's suffix closes the statement after ORDER BY, so further conditions belong before
    // the ordering. The columns are read by position below.
    const RecordsetRef rs = cx.empresa->Ejecuta(
        QStringLiteral("SELECT c.FOR_Clave, c.CRQ_Folio, c.ALM_Clave FROM INV_CuerpoRequisicion c WHERE c.EMP_Clave = ? "
                       "AND TRIM(COALESCE(c.CRQ_Estatus, '')) = 'A' AND c.CRQ_Fecha >= ? AND c.CRQ_Fecha < ? "
                       "AND c.ALM_Clave BETWEEN ? AND ? ORDER BY c.CRQ_Folio, c.FOR_Clave, c.ALM_Clave") +
            sql::BloqueaFilasLeidas(cx.empresa->motor()),
        {cx.claveEmpresa, dia.startOfDay(), dia.addDays(1).startOfDay(), rango_.primero, rango_.ultimo});
    if (!rs) return std::nullopt;
    QStringList claves;
    for (; !rs->EOF_(); rs->MoveNext())
        claves << ClaveDocumentoPoliza{{NuloALargo(rs->Campo(0)), NuloALargo(rs->Campo(1)), NuloALargo(rs->Campo(2))},
                                       std::nullopt}
                      .Texto();
    return claves;
}

std::optional<LineasDePoliza> PolizaDeSalidas::Lineas(const ConexionesPoliza& cx, const QDate& dia,
                                                      const QString& concepto,
                                                      const std::optional<QStringList>& listadas) const
{
    // An empty list is passed as no list, so no condition is built from zero keys and the day and
    // range select the lines alone.
    return LineasPolizaSalida(cx.empresa, cx.claveEmpresa, dia, rango_, concepto,
                              listadas && !listadas->isEmpty() ? listadas : std::optional<QStringList>());
}

std::optional<QStringList> PolizaDeSalidas::SinCuenta(const ConexionesPoliza& cx, const QDate& dia,
                                                      const QStringList& documentos,
                                                      const QStringList& fueraDeCatalogo) const
{
    if (!cx.empresa) return std::nullopt;
    return SinCuentaSalidas(*cx.empresa, cx.claveEmpresa, dia, rango_, documentos, fueraDeCatalogo);
}

// The orders are released as the run that claimed the day asked, whichever run books it.
QVariantMap PolizaDeSalidas::Alcance() const
{
    // DespuesDePoliza reads these same two keys back, so they must be renamed together.
    return {{QStringLiteral("almacen"), almacen_}, {QStringLiteral("libera"), descomprometer_}};
}

bool PolizaDeSalidas::DespuesDePoliza(const ConexionesPoliza& cx, const PolizaDelDia& p) const
{
    // What was stored with the day wins over this run's own settings, which only fill in a missing
    // key. A day claimed with release on for warehouse 4 releases that warehouse's orders even
    // when a run with the switch off books it. Nothing to release counts as success.
    if (!p.alcance.value(QStringLiteral("libera"), descomprometer_).toBool()) return true;
    return cx.empresa && DescomprometeSalidasDelDia(cx, *cx.empresa, p,
                                                    p.alcance.value(QStringLiteral("almacen"), almacen_).toInt(), avance_);
}

std::unique_ptr<PolizaDeSalidas> ClasePolizaSalidas(int almacen, bool descomprometer, AvanceDescompromiso avance)
{
    return std::make_unique<PolizaDeSalidas>(almacen, descomprometer, std::move(avance));
}

PolizaDeSalidasRevisadas::PolizaDeSalidasRevisadas(int almacen, bool descomprometer, const QDate& inicio,
                                                   const QDate& fin, AvanceDescompromiso avance)
    : PolizaDeSalidas(almacen, descomprometer, std::move(avance)), inicio_(inicio), fin_(fin)
{
}

std::optional<QString> PolizaDeSalidasRevisadas::Requisito(const ConexionesPoliza& cx) const
{
    // Checks the whole span given at construction: a requisition captured on the 20th refuses a
    // run from the 1st to the 31st.
    return RevisaSalidasSinProcesar(cx.empresa, cx.claveEmpresa, inicio_, fin_, caption);
}

void RegistraProcedimientosPolizaSalidas()
{
    // LineasPolizaSalida calls both procedures by these exact names and with one value list, so a
    // change to a name or to the layout must be made on both sides.
    sql::RegistraProcedimiento(QStringLiteral("INV_DatosPolizaSalida_Destinos"), PolizaSalidaDestinos);
    sql::RegistraProcedimiento(QStringLiteral("INV_DatosPolizaSalida_Almacen"), PolizaSalidaAlmacen);
}

}  // namespace provexa
