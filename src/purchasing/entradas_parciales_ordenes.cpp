/*
 * Prints the partial deliveries of purchase orders, grouped by order, with exact totals.
 * ConsultaEntradasParciales builds the query and ImprimeEntradasParciales walks its rows once,
 * closing an order's group whenever the folio changes. That works only because the rows come
 * sorted by folio. The document is started after the query has returned at least one row, so a
 * failure or an empty result prints nothing.
 */
#include "purchasing/entradas_parciales_ordenes.h"

#include "budget/cabeza_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::compras {

CondicionSQL ConsultaEntradasParciales(int folio)
{
    // The inner joins drop a delivery whose receipt, order or supplier row is missing, so it
    // appears neither in the list nor in the totals. The two dates get aliases because the report
    // reads its columns by name.
    CondicionSQL c(QStringLiteral("SELECT OP.*, EC.CEC_Fecha AS FechaEntrada, OC.ORDC_FechaELAB AS FechaOrden, P.PRO_Nombre"
                                  " FROM COM_OrdenCompraParcialidades OP"
                                  " INNER JOIN INV_CuerpoEntradaCompra EC ON OP.OCP_Entrada = EC.CEC_Folio"
                                  " INNER JOIN COM_OrdenCOMPRA OC ON OP.OCP_Folio = OC.SMSC_FolioORC"
                                  " INNER JOIN GEN_Proveedor P ON OC.PRO_Clave = P.PRO_Clave"));
    if (folio > 0) {
        c.texto += QStringLiteral(" WHERE OP.OCP_Folio = ?");
        c.valores << folio;
    }
    // The grouping in ImprimeEntradasParciales relies on this order: with the folios mixed, one
    // order would be closed and totalled several times.
    c.texto += QStringLiteral(" ORDER BY OP.OCP_Folio, OP.OCP_Parcialidad");
    return c;
}

FinReporteOrdenes ImprimeEntradasParciales(const ConexionRef& con, int folio)
{
    const CondicionSQL consulta = ConsultaEntradasParciales(folio);
    const RecordsetRef rs = EjecutaSP(con, false, consulta.texto, consulta.valores);
    if (!rs) return FinReporteOrdenes::Falla;
    if (rs->EOF_()) {
        Mensaje(textos::kSinInformacion, Icono::Critico, kTituloEntradasParciales);
        return FinReporteOrdenes::SinDatos;
    }
    IniciaReporteOrdenes(QStringLiteral("ORDENES DE COMPRA CON ENTRADAS PARCIALES"),
                         QStringLiteral("   Folio OC  Parcilidad   Fecha Elab.  Proveedor                                       "
                                        "Folio Ent. Fecha                  Importe        "),
                         QStringLiteral("   ") + QString(134, QLatin1Char('=')));
    // The column positions go with the headings passed to IniciaReporteOrdenes; move both
    // together.
    const QString plantilla = LineaColumnas()
                                  .En(4, QStringLiteral("########"))
                                  .En(15, QStringLiteral("###"))
                                  .En(27, CampoTexto(11))
                                  .En(40, CampoTexto(46))
                                  .En(88, QStringLiteral("########"))
                                  .En(99, CampoTexto(11))
                                  .En(116, QStringLiteral("###,###,##0.00"))
                                  .Texto();
    // Exact sums; one past the money type prints blank and is told once.
    TotalExacto general, deLaOrden;
    bool excedido = false;
    int entregas = 0;
    int anterior = 0;
    const auto cierraOrden = [&] {
        if (entregas > 1) ImprimeTotalOrdenes(QStringLiteral("Total de Entradas"), deLaOrden.Valor());
        // Checked for a single delivery too, although its total is not printed, so an amount past
        // the limit is still told at the end.
        if (!deLaOrden.Valor()) excedido = true;
    };
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int folioOrden = NuloALargo(rs->Campo(QStringLiteral("OCP_Folio")));
        // The count keeps the first row from closing an order that does not exist yet. With folios
        // 5, 5, 7, the row of 7 finds two deliveries counted, prints the total of order 5 and a
        // blank line, and starts again from zero; order 7, with one delivery, gets no total line.
        if (entregas > 0 && folioOrden != anterior) {
            cierraOrden();
            gImpresora.ImprimeLinea(QString());
            deLaOrden = TotalExacto();
            entregas = 0;
        }
        const Moneda importe = LeeMoneda(rs->Campo(QStringLiteral("OCP_Total")));
        gImpresora.ImprimeFormato(plantilla, folioOrden, NuloALargo(rs->Campo(QStringLiteral("OCP_Parcialidad"))),
                                  FechaReporteOrdenes(rs->Campo(QStringLiteral("FechaOrden"))),
                                  NuloATexto(rs->Campo(QStringLiteral("PRO_Nombre"))),
                                  NuloALargo(rs->Campo(QStringLiteral("OCP_Entrada"))),
                                  FechaReporteOrdenes(rs->Campo(QStringLiteral("FechaEntrada"))), importe);
        general.Agrega(importe);
        deLaOrden.Agrega(importe);
        ++entregas;
        anterior = folioOrden;
    }
    // The last order has no following row to close it, so it is closed here, before the general
    // total.
    cierraOrden();
    ImprimeTotalOrdenes(QStringLiteral("TOTAL GENERAL"), general.Valor(), true);
    if (!gImpresora.TerminaDocumento()) return FinReporteOrdenes::Falla;
    // Told only after the document has ended well, and once, however many totals went past the
    // limit.
    if (excedido || !general.Valor()) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, kTituloEntradasParciales);
    return FinReporteOrdenes::Impreso;
}

}  // namespace provexa::compras
