/*
 * Lists cancelled order lines with a control break on the order folio. One query brings the rows
 * sorted by folio, and a single pass prints a heading when the folio changes, a line per
 * cancellation, and the order's total before the next heading. Two running sums go along: one
 * restarts with each order, the other runs to the end. Nothing is sent to the shared printer
 * session until the query has returned a row, and the notice about figures that did not fit waits
 * until the document has closed.
 */
#include "purchasing/productos_cancelados.h"

#include <optional>

#include "budget/cabeza_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/cifras_reporte_compras.h"
#include "requests/condiciones_colas.h"

namespace provexa::compras {

namespace {

const QString kMontoCancelado = QStringLiteral("#,###,##0.00");
const QString kTotalCancelado = QStringLiteral("###,###,##0.00");

// The label fills columns 95 to 118 and the figure starts at 120, under the line totals, so order
// and general totals share one column.
void ImprimeTotalCancelados(CifrasReporteCompras& cifras, const QString& etiqueta, const std::optional<Moneda>& total)
{
    cifras.Imprime(LineaColumnas().En(95, CampoTexto(24)).En(120, kTotalCancelado), etiqueta, total);
}

}  // namespace

FinReporteOrdenes ImprimeProductosCancelados(const ConexionRef& con, const QDate& inicial, const QDate& final_)
{
    // The condition carries its text and its bound values together; both go into the query below,
    // the text after WHERE and the values as parameters.
    const CondicionSQL periodo = solicitudes::CondicionDiasCompletos(
        QStringLiteral("OC.DAT_Fecha"), FechaPeriodo(inicial, QDate(1900, 1, 1)), FechaPeriodo(final_, QDate::currentDate()));
    // The sort by folio is what the break below relies on: unsorted, an order would get several
    // headings and partial totals. The inner joins leave out a cancellation whose line, order or
    // supplier has no row. A line cancelled twice gives two rows, and both are added.
    const RecordsetRef rs = EjecutaSP(
        con, false,
        QStringLiteral("SELECT OC.*, OD.PRD_Codigo, OD.SMSD_Descripcion, O.ORDC_FechaELAB, O.PRO_Clave, P.PRO_Nombre"
                       " FROM COM_OrdenCompraD_DatosCancel OC"
                       " INNER JOIN COM_OrdenCOMPRAD OD ON OC.SMSC_FolioORC = OD.SMSC_FolioORC"
                       " AND OC.ORDC_Renglon = OD.ORDC_Renglon"
                       " INNER JOIN COM_OrdenCOMPRA O ON OC.SMSC_FolioORC = O.SMSC_FolioORC"
                       " INNER JOIN GEN_Proveedor P ON O.PRO_Clave = P.PRO_Clave WHERE ") +
            periodo.texto + QStringLiteral(" ORDER BY OC.SMSC_FolioORC, OC.ORDC_Renglon, OC.DAT_Fecha"),
        periodo.valores);
    if (!rs) return FinReporteOrdenes::Falla;
    // Checked before the report is started, so an empty period leaves no open document behind.
    if (rs->EOF_()) {
        Mensaje(textos::kSinInformacion, Icono::Critico, kTituloProductosCancelados);
        return FinReporteOrdenes::SinDatos;
    }
    const QString m = QStringLiteral("   ");
    IniciaReporteOrdenes(QStringLiteral("PRODUCTOS CANCELADOS ") + TextoRangoFechas(inicial, final_),
                         m + QStringLiteral("Folio OC   Fecha Elab.             Proveedor                               "
                                            "                                     Cancelo               "),
                         m + QStringLiteral("Motivo                                                                    "
                                            "       Fecha Can .                                          "));
    gImpresora.AgregaEncabezado(m + QStringLiteral("Producto       Descripción                                         "
                                                   "Cantidad   P. Unitario      Importe     Impuesto          Total        "));
    gImpresora.AgregaEncabezado(m + QString(134, QLatin1Char('=')));
    const QString orden1 =
        LineaColumnas().En(4, QStringLiteral("########")).En(15, CampoTexto(11)).En(28, CampoTexto(85)).En(116, CampoTexto(15));
    const QString orden2 = LineaColumnas().En(4, CampoTexto(80)).En(85, CampoTexto(11));
    // The five figures take the order of the values passed in the loop: quantity, unit price,
    // amount, tax, total. The last mask is 14 characters wide, columns 120 to 133, the same as the
    // dashes of the rule.
    const QString renglon = LineaColumnas()
                                .En(4, CampoTexto(14))
                                .En(19, CampoTexto(47))
                                .En(67, kMontoCancelado)
                                .En(81, kMontoCancelado)
                                .En(94, kMontoCancelado)
                                .En(107, kMontoCancelado)
                                .En(120, kTotalCancelado);
    const QString regla = LineaColumnas().En(120, QString(14, QLatin1Char('-')));
    // Reads the row the recordset stands on at the moment of the call, so it is valid only inside
    // the loop, before MoveNext.
    const auto campo = [&](const char* c) { return rs->Campo(QLatin1String(c)); };
    const auto monto = [&](const char* c) { return LeeMoneda(campo(c)); };
    // Exact totals: one past the money type prints blank and is told once.
    CifrasReporteCompras cifras;
    TotalExacto totalOrden, totalGeneral;
    qlonglong anterior = 0;
    // The flag, not the starting 0 of the previous folio, marks the first row: a folio of 0 still
    // gets its heading, and no total is printed ahead of the first order.
    for (bool primero = true; !rs->EOF_(); rs->MoveNext(), primero = false) {
        const qlonglong folio = NuloALargo(campo("SMSC_FolioORC"));
        if (primero || folio != anterior) {
            // Closes the order just finished. With folios 10, 10, 12, the third row prints the
            // total of the two lines of 10 and then the heading of 12.
            if (!primero) {
                gImpresora.ImprimeLinea(regla);
                ImprimeTotalCancelados(cifras, QStringLiteral("TOTAL OC"), totalOrden.Valor());
                // Without this restart the next order's total would include the lines of the
                // earlier ones.
                totalOrden = TotalExacto();
                gImpresora.ImprimeLinea(QString());
            }
            gImpresora.ImprimeFormato(orden1, folio, FechaReporteOrdenes(campo("ORDC_FechaELAB")),
                                      NuloATexto(campo("PRO_Nombre")), NuloATexto(campo("DAT_CAncelPor")));
            gImpresora.ImprimeFormato(orden2, NuloATexto(campo("DAT_Motivo")), FechaReporteOrdenes(campo("DAT_Fecha")));
        }
        gImpresora.ImprimeFormato(renglon, NuloATexto(campo("PRD_Codigo")), NuloATexto(campo("SMSD_Descripcion")),
                                  monto("DAT_Pendiente"), monto("DAT_PUnitario"), monto("DAT_Importe"),
                                  monto("DAT_Impuesto"), monto("DAT_Total"));
        const Moneda total = LeeMoneda(campo("DAT_Total"));
        totalOrden.Agrega(total);
        totalGeneral.Agrega(total);
        anterior = folio;
    }
    // The last order has no following row to trigger its total, so it is closed here. The loop has
    // run at least once, since an empty result returned earlier.
    gImpresora.ImprimeLinea(regla);
    ImprimeTotalCancelados(cifras, QStringLiteral("TOTAL OC"), totalOrden.Valor());
    gImpresora.ImprimeLinea(QString());
    gImpresora.ImprimeLinea(regla);
    gImpresora.ModoImpresion(11);
    ImprimeTotalCancelados(cifras, QStringLiteral("TOTAL GENERAL"), totalGeneral.Valor());
    gImpresora.ModoImpresion(12);
    // A document that fails to close returns before the notice about figures.
    if (!gImpresora.TerminaDocumento()) return FinReporteOrdenes::Falla;
    cifras.Avisa(kTituloProductosCancelados);
    return FinReporteOrdenes::Impreso;
}

}  // namespace provexa::compras
