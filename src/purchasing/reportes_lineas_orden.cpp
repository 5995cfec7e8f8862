/*
 * Prints the order lines of a period as two grouped listings, by product and by cost centre, with
 * group subtotals and a general total. Both build their statement through ConsultaLineas, run it
 * in a CorridaReporteCompras and read the rows into LineaOrden. A row goes first to the control
 * break, whose closing callback prints and clears the sums of the finished group; it is then
 * printed and added to the group and general sums. Groups are found by a change of key between
 * consecutive rows, so the ORDER BY of a statement has to start with the key its report groups by.
 */
#include "purchasing/reportes_lineas_orden.h"

#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/presupuesto_disponible.h"
#include "catalogs/impresion_comun.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/corte_control.h"

namespace provexa::compras {

using catalogos::Blancos;
using impresion::CampoTexto;

namespace {

// The order and the line, what both listings take of each row.
struct LineaOrden {
    long folio = 0;
    // The date is kept as printable text and the product code trimmed, while ccosto keeps its
    // stored spacing; the cost centre heading trims it for the name lookup.
    QString fecha, proveedor, codigo, descripcion, ccosto;
    Moneda cantidad, precio, importe, impuesto, total;
};

// Column positions looked up once per result, so the row loop reads by index. The names must stay
// in step with the SELECT list of ConsultaLineas; ORDC_Renglon is selected there for the sort and
// is not read here.
struct ColumnasLinea {
    int folio, fecha, proveedor, codigo, descripcion, ccosto, cantidad, precio, importe, impuesto, total;
    explicit ColumnasLinea(const sql::Recordset& rs)
        : folio(rs.IndiceColumna(QStringLiteral("SMSC_FolioORC"))),
          fecha(rs.IndiceColumna(QStringLiteral("ORDC_FechaELAB"))),
          proveedor(rs.IndiceColumna(QStringLiteral("PRO_Nombre"))),
          codigo(rs.IndiceColumna(QStringLiteral("PRD_Codigo"))),
          descripcion(rs.IndiceColumna(QStringLiteral("SMSD_Descripcion"))),
          ccosto(rs.IndiceColumna(QStringLiteral("SMSD_CCostos"))),
          cantidad(rs.IndiceColumna(QStringLiteral("ORDC_Cantidad"))),
          precio(rs.IndiceColumna(QStringLiteral("ORDC_PrecioUNITARIO"))),
          importe(rs.IndiceColumna(QStringLiteral("ORDC_Importe"))),
          impuesto(rs.IndiceColumna(QStringLiteral("ORDC_Impuesto"))),
          total(rs.IndiceColumna(QStringLiteral("ORDC_Total")))
    {
    }
    LineaOrden Lee(const sql::Recordset& rs) const
    {
        LineaOrden l;
        l.folio = NuloALargo(rs.Campo(folio));
        l.fecha = catalogos::FechaDiaMesAnio(NuloAFecha(rs.Campo(fecha)));
        l.proveedor = NuloATexto(rs.Campo(proveedor));
        // The trimmed code is also the group key of the product auxiliary, so codes that differ
        // just in outer blanks give the same key.
        l.codigo = NuloATexto(rs.Campo(codigo)).trimmed();
        l.descripcion = NuloATexto(rs.Campo(descripcion));
        l.ccosto = NuloATexto(rs.Campo(ccosto));
        l.cantidad = LeeMoneda(rs.Campo(cantidad));
        l.precio = LeeMoneda(rs.Campo(precio));
        l.importe = LeeMoneda(rs.Campo(importe));
        l.impuesto = LeeMoneda(rs.Campo(impuesto));
        l.total = LeeMoneda(rs.Campo(total));
        return l;
    }
};

// Sums of a group or of the report.
// Sums of a group or of the report, exact (none once a sum leaves the money type).
struct SumasLineas {
    // Counts lines, not orders: an order with two lines of the same product adds 2.
    int lineas = 0;
    TotalExacto cantidad, importe, impuesto, total;
    void Agrega(const LineaOrden& l)
    {
        ++lineas;
        cantidad.Agrega(l.cantidad);
        importe.Agrega(l.importe);
        impuesto.Agrega(l.impuesto);
        total.Agrega(l.total);
    }
    // The amount over the quantity; nothing to divide gives 0, an unknown sum no cost.
    std::optional<double> CostoPromedio() const
    {
        // A weighted average: lines of 1 unit for 10.00 and 3 units for 60.00 give 70 / 4 = 17.5,
        // not the mean of the unit prices. The zero test keeps the division defined.
        const std::optional<Moneda> c = cantidad.Valor(), i = importe.Valor();
        if (!c || !i) return std::nullopt;
        return *c == Moneda() ? 0.0 : i->ADoble() / c->ADoble();
    }
};

// The lines of the period's non-cancelled orders with a folio, with the report's own condition.
CondicionSQL ConsultaLineas(const CriteriosReporteCompras& c, const CondicionSQL& propia, const QString& orden)
{
    // The types are cleared on a copy, so the filter is built without a type choice and the
    // caller's criteria stay as they were.
    CriteriosReporteCompras sinTipos = c;
    sinTipos.tipos = {};
    CondicionSQL f = FiltroReporteCompras(sinTipos, true);
    f.Y(propia);
    // The joins are inner: an order without lines, or whose supplier has no row, does not appear.
    // The placeholders all come from the filter text, so its values serve the whole statement as
    // they are.
    return CondicionSQL(QStringLiteral("SELECT C.SMSC_FolioORC, C.ORDC_FechaELAB, P.PRO_Nombre, D.PRD_Codigo, D.SMSD_Descripcion,"
                                       " D.SMSD_CCostos, D.ORDC_Renglon, D.ORDC_Cantidad, D.ORDC_PrecioUNITARIO, D.ORDC_Importe,"
                                       " D.ORDC_Impuesto, D.ORDC_Total"
                                       " FROM COM_OrdenCOMPRA C"
                                       " INNER JOIN COM_OrdenCOMPRAD D ON C.SMSC_FolioORC = D.SMSC_FolioORC"
                                       " INNER JOIN GEN_Proveedor P ON C.PRO_Clave = P.PRO_Clave WHERE ") +
                            f.texto + QStringLiteral(" ORDER BY ") + orden,
                        f.valores);
}

}  // namespace

// --- Product auxiliary ---

CondicionSQL ConsultaAuxiliarProductos(const CriteriosReporteCompras& c)
{
    // Negative and null quantities fail this comparison too, so they reach neither the lines nor
    // the average cost.
    CondicionSQL propia(QStringLiteral("D.ORDC_Cantidad >= 0.001"));
    propia.Y(CondicionRangoProductos(c.productoDesde, c.productoHasta, QStringLiteral("D.PRD_Codigo")));
    // Product first because the report breaks on it; folio and line number then fix the sequence
    // inside a product.
    return ConsultaLineas(c, propia,
                          QStringLiteral("D.PRD_Codigo COLLATE ESPANOL, D.SMSC_FolioORC, D.ORDC_Renglon"));
}

FinReporteCompras ImprimeAuxiliarProductos(const ConexionRef& con, const CriteriosReporteCompras& c)
{
    CorridaReporteCompras corrida(con, c);
    if (!corrida.Consulta(ConsultaAuxiliarProductos(c), textos::kSinProductos)) return corrida.Fin();
    corrida.Inicia(QStringLiteral("AUXILIAR DE PRODUCTOS del "),
                   {QStringLiteral(" "),
                    QStringLiteral("Orden     Fecha         P r o v e e d o r                               Unids.     "
                                   "Cos.Uni.   Sub-Total   Impuesto        TOTAL "),
                    QString(129, QLatin1Char('='))});
    // The text part takes 7 + 12 + 1 + 49 = 69 columns and the figures 10 + 12 + 12 + 12 + 14 =
    // 60, which makes 129, the length of the rule of equal signs. The dashes and the total
    // template end at the same column, so a width changed in one has to change in the others.
    const QString linea = QStringLiteral("###### ") + CampoTexto(12) + QLatin1Char(' ') + CampoTexto(49) +
                          QStringLiteral(" #,###.##0  ###,###.#0  ###,###.#0  ###,###.#0  #,###,###.#0");
    const QString rayas = Blancos(70) + QStringLiteral("---------  ----------  ----------  ----------  ------------");
    const QString total = Blancos(46) + CampoTexto(14) +
                          QStringLiteral(" ##,###   #,###.##0  ###,###.#0  ###,###.#0  ###,###.#0  #,###,###.#0");
    // Totals may have no value, so they go through Cifras(); the amounts of a line are plain
    // values and go straight to the printer.
    const auto imprimeTotal = [&](const QString& etiqueta, const SumasLineas& s) {
        gImpresora.ImprimeLinea(rayas);
        corrida.Cifras().Imprime(total, etiqueta, s.lineas, s.cantidad.Valor(), s.CostoPromedio(), s.importe.Valor(),
                                 s.impuesto.Valor(), s.total.Valor());
    };

    // producto is cleared whenever a product closes, general runs through the whole report.
    SumasLineas producto, general;
    int productosCerrados = 0;
    using Corte = CorteControl<LineaOrden>;
    Corte::Nivel nivel;
    nivel.saltoPagina = c.saltoHoja;  // between products, not after the last
    nivel.encabezado = [&](const Corte::Grupo& g) {
        gImpresora.AvanzaLineas();
        gImpresora.ModoImpresion(11);
        // The description belongs to the order line, not to the product, so lines under this
        // heading may carry a different text.
        gImpresora.ImprimeLinea(QStringLiteral("PRODUCTO: ") + g.fila.codigo + QLatin1Char(' ') + g.fila.descripcion);
        gImpresora.ModoImpresion(12);
    };
    nivel.cierre = [&](const Corte::Grupo&) {
        // With one line the subtotal would just repeat it, so it needs at least two. The sums are
        // cleared after printing, ready for the next product.
        if (producto.lineas > 1) imprimeTotal(QStringLiteral("Total PRODUCTO"), producto);
        ++productosCerrados;
        producto = {};
    };
    Corte corte({nivel}, [] { gImpresora.SaltoPagina(); });
    sql::Recordset& rs = corrida.Filas();
    const ColumnasLinea k(rs);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const LineaOrden l = k.Lee(rs);
        // Must come before the sums: a new code closes the previous product here, and a line added
        // earlier would be counted in that product's subtotal.
        corte.Renglon({l.codigo}, l, l.folio, l.total);
        gImpresora.ImprimeFormato(linea, l.folio, l.fecha, l.proveedor, l.cantidad, l.precio,
                                  l.importe, l.impuesto, l.total);
        producto.Agrega(l);
        general.Agrega(l);
    }
    // Closes the last product, which no later row would do. It has to precede the test below,
    // which counts closed products.
    corte.Termina();
    // One product alone would make this total equal to its own, so it appears from two products
    // on.
    if (productosCerrados > 1) imprimeTotal(QStringLiteral("Total GENERAL"), general);
    return corrida.Termina();
}

// --- Orders by cost centre ---

CondicionSQL ConsultaOrdenesPorCentroCosto(const CriteriosReporteCompras& c)
{
    // The break key is the cost centre, hence its place at the head of the sort.
    return ConsultaLineas(c, CondicionNivelesColumna(c.nivelesCCosto, gLongitudesCCosto, QStringLiteral("D.SMSD_CCostos")),
                          QStringLiteral("D.SMSD_CCostos COLLATE ESPANOL, D.SMSC_FolioORC, D.ORDC_Renglon"));
}

FinReporteCompras ImprimeOrdenesPorCentroCosto(const ConexionRef& con, const CriteriosReporteCompras& c)
{
    // The cost centres' names are read on the accounting connection, open for this report.
    ContextoSesion ctx;
    // Opened before the rows are walked and held by ctx until the method returns, because the
    // heading callback looks a name up for each cost centre.
    ctx.AbreContable();
    CorridaReporteCompras corrida(con, c);
    if (!corrida.Consulta(ConsultaOrdenesPorCentroCosto(c))) return corrida.Fin();
    corrida.Inicia(QStringLiteral("RELACION DE ORDENES DE COMPRA POR CENTRO DE COSTO del "),
                   {QStringLiteral(" "),
                    QStringLiteral("Orden     Fecha           P r o v e e d o r                   P r o d u c t o             "
                                   "Unids.  Sub-Total  Impuesto      TOTAL  "),
                    QString(130, QLatin1Char('='))});
    // 86 columns of text and 44 of figures make 130, the width of the rule; the dashes and the
    // total template end there as well.
    const QString linea = QStringLiteral("###### ") + CampoTexto(12) + QLatin1Char(' ') + CampoTexto(40) + QLatin1Char(' ') +
                          CampoTexto(25) + QStringLiteral(" #,###.### ###,###.#0 ##,###.#0 #,###,###.#0");
    const QString rayas = Blancos(97) + QStringLiteral("---------- --------- ------------");
    const QString total = Blancos(67) + CampoTexto(22) + QStringLiteral(" ##,### ###,###.#0 ##,###.#0 #,###,###.#0");
    const auto imprimeTotal = [&](const QString& etiqueta, int ordenes, const SumasLineas& s) {
        gImpresora.ImprimeLinea(rayas);
        corrida.Cifras().Imprime(total, etiqueta, ordenes, s.importe.Valor(), s.impuesto.Valor(), s.total.Valor());
    };

    SumasLineas centro, general;
    using Corte = CorteControl<LineaOrden>;
    Corte::Nivel nivel;
    nivel.encabezado = [&](const Corte::Grupo& g) {
        const QString clave = g.fila.ccosto.trimmed();
        QString nombre = BuscaNombreCCosto(ctx.contable, clave);
        // A cost centre without a name still gets its heading, with its stored key in the text, so
        // its lines are not lost from the report.
        if (nombre.trimmed().isEmpty()) nombre = QStringLiteral("* NO EXISTE C.C :") + g.fila.ccosto;
        gImpresora.ModoImpresion(11);
        gImpresora.AvanzaLineas();
        gImpresora.ImprimeLinea(QStringLiteral("CENTRO DE COSTO :") + clave + QLatin1Char(' ') + nombre.toUpper());
        gImpresora.ModoImpresion(12);
    };
    // Every cost centre on a page of its own when asked, the general total too.
    nivel.cierre = [&](const Corte::Grupo& g) {
        // Printed even for a single line, unlike the product subtotal. The count is the break's
        // number of orders, not centro.lineas.
        imprimeTotal(QStringLiteral("Total CENTRO DE COSTO"), g.ordenes, centro);
        centro = {};
        if (c.saltoHoja) gImpresora.SaltoPagina();
    };
    Corte corte({nivel}, [] { gImpresora.SaltoPagina(); });
    sql::Recordset& rs = corrida.Filas();
    const ColumnasLinea k(rs);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const LineaOrden l = k.Lee(rs);
        // Closes the previous cost centre when the key changes, so it precedes the additions to
        // centro.
        corte.Renglon({l.ccosto}, l, l.folio, l.total);
        gImpresora.ImprimeFormato(linea, l.folio, l.fecha, l.proveedor, l.descripcion, l.cantidad,
                                  l.importe, l.impuesto, l.total);
        centro.Agrega(l);
        general.Agrega(l);
    }
    corte.Termina();
    // Termina has closed the last cost centre by now, so this total stands below its subtotal. It
    // is printed for a single cost centre too.
    imprimeTotal(QStringLiteral("Total GENERAL"), corte.Total().ordenes, general);
    return corrida.Termina();
}

}  // namespace provexa::compras
