/*
 * Prints supplier reports from purchase orders: how far each order line has been supplied, orders
 * by supplier, and a ranking of suppliers by amount. Each print function runs its statement or
 * procedure through EjecutaSP, leaves before opening a document if that fails or finds no rows,
 * and then sends the rows one by one to the shared gImpresora. The two order reports feed a
 * CorteControl that opens and closes each order, so their rows must arrive with the lines of an
 * order together. Two reports take their rows from the procedures at the end, which must be
 * registered first. FinDocumentos cleans up on every exit.
 */
#include "purchasing/reportes_proveedores.h"

#include "budget/cabeza_reportes.h"
#include "budget/presupuesto_cuenta.h"
#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/procedimientos.h"
#include "purchasing/cabeza_reportes_ordenes.h"
#include "purchasing/cifras_reporte_compras.h"
#include "purchasing/corte_control.h"
#include "requests/condiciones_colas.h"

namespace provexa::compras {

using catalogos::Blancos;

namespace {

// Ten ten-thousandths, that is 0.001: quantities below it count as zero when CalculaSurtido
// decides whether the stored figures can be used.
constexpr Moneda kMilesima = Moneda::DeDiezmilesimos(10);

// Moneda counts in ten-thousandths, so a whole number leaves no remainder: 12 is 120000 and
// passes, 12.5 is 125000 and leaves 5000. The result picks between the print pictures with and
// without decimals.
bool EsEntera(Moneda m) { return m.Diezmilesimos() % 10000 == 0; }
// A sum too large to know prints with the picture of fractions (its field is blank anyway).
bool EsEntera(const std::optional<Moneda>& m) { return m && EsEntera(*m); }

// One row's amount: price × quantity, refused (no value) when it does not fit the amount type.
std::optional<Moneda> ImporteRenglon(Moneda precio, Moneda cantidad) { return Moneda::Producto(precio, cantidad); }

// The order documents of these reports: a bold heading per order, its lines, and a document
// total when the order printed more than one line.
struct DocumentoOrden {
    long folio = 0;
    QString fecha, proveedor;
};

// The values go to the picture by position, so date, folio and supplier must stay in the order of
// its fields. The print mode set for the heading is replaced right after it, because the detail
// lines that follow would otherwise inherit it.
void EncabezadoDocumentoOrden(const QString& plantilla, const DocumentoOrden& d)
{
    gImpresora.AvanzaLineas(1);
    gImpresora.ModoImpresion(11);
    gImpresora.ImprimeFormato(plantilla, d.fecha, d.folio, d.proveedor);
    gImpresora.ModoImpresion(12);
}

// The order level of these reports: the bold heading at an order's first printed line; at its
// end `cierre` is told whether the order printed more than one line (its document total).
CorteControl<DocumentoOrden>::Nivel NivelDocumentoOrden(const QString& encabezado, int& lineasOrden,
                                                         std::function<void(bool)> cierre)
{
    CorteControl<DocumentoOrden>::Nivel nivel;
    nivel.encabezado = [encabezado](const CorteControl<DocumentoOrden>::Grupo& g) { EncabezadoDocumentoOrden(encabezado, g.fila); };
    // The counter is held by reference and belongs to the print function, so it must outlive the
    // control break. It is read before it is reset: an order with one line gives false and prints
    // no total, one with two gives true. Without the reset the next order would start with this
    // one's lines.
    nivel.cierre = [&lineasOrden, cierre = std::move(cierre)](const CorteControl<DocumentoOrden>::Grupo&) {
        cierre(lineasOrden > 1);
        lineasOrden = 0;
    };
    return nivel;
}

// Opens the printout of these reports: title and three head lines, no date or time.
void IniciaDocumentosOrden(const QString& titulo, const QStringList& encabezados)
{
    // Callers come here only once they know there are rows, so a search that finds nothing shows
    // its message without having opened a document.
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(titulo);
    for (const QString& e : encabezados) gImpresora.AgregaEncabezado(e);
}

// A line whose amount does not fit is not printed with another amount: the print stops.
FinReporteCompras ImporteExcedido(long folio)
{
    // Names the order so that the user can find it. The caller returns this result at once, with
    // the document still open, and FinDocumentos then abandons it.
    Mensaje(QStringLiteral("El importe de la orden ") + QString::number(folio) + QStringLiteral(" excede el máximo permitido."),
            Icono::Critico, QStringLiteral("ERROR"));
    return FinReporteCompras::Falla;
}

// The nothing-found message of these reports.
void SinRegistrosDocumentos() { Mensaje(textos::kSinRegistros, Icono::Critico, QStringLiteral("ERROR FACTURAS")); }

// Frees the shared recordset and drops an unfinished job however the print ends.
struct FinDocumentos {
    ~FinDocumentos()
    {
        // A document is still open here when a print function returned halfway, for example on an
        // amount that does not fit. The check keeps the paths that never opened one from
        // abandoning anything.
        if (gImpresora.EnDocumento()) gImpresora.AbandonaDocumento();
        LiberaRecordsetGlobal();
    }
};

}  // namespace

// --- Order fulfilment ---

LineaSurtido CalculaSurtido(const CantidadesSurtido& c)
{
    LineaSurtido l;
    // The stored balance is used unless both it and the received quantity are under 0.001. In that
    // case the balance is rebuilt from the other quantities: 10 ordered with nothing received,
    // returned or cancelled gives a balance of 10, where the stored 0 would have read as fully
    // supplied.
    l.saldo = c.saldo;
    // Here and below, a few stored quantities (each within NUMERIC(18,4)) combined once: far
    // inside the type, so the plain helpers cannot overflow.
    if (c.entrada < kMilesima && c.saldo < kMilesima)
        l.saldo = Menos(Mas(Menos(c.ordenada, c.entrada), c.devuelta), c.cancelada);
    // Supplied is what was ordered less the balance: 10 ordered with a balance of 4 gives 6, and a
    // zero balance means that all 10 were supplied.
    l.surtida = l.saldo != Moneda() ? Menos(c.ordenada, l.saldo) : c.ordenada;
    // Holds when the balance is negative. With 10 ordered and a balance of -2 the supplied
    // quantity comes to 12; it is cut to 10 and the balance set to 0, so PasaEstadoSurtido takes
    // the line as totally supplied.
    if (l.surtida > c.ordenada) {
        l.surtida = c.ordenada;
        l.saldo = Moneda();
    }
    // Pending leaves out what was cancelled: a stored balance of 6 with 1 cancelled leaves 5. This
    // must follow the correction above, since it starts from the final balance.
    l.pendiente = Menos(l.saldo, c.cancelada);
    // The value is that of the pending quantity, not of the whole order line: 5 pending at a price
    // of 20 is worth 100. When the product does not fit, valorCabe is false and the zero stored
    // below is only a filler.
    const std::optional<Moneda> valor = ImporteRenglon(c.precio, l.pendiente);
    l.valorCabe = valor.has_value();
    // Checked by every caller through valorCabe before the value is printed or summed.
    l.valorPendiente = valor.value_or(Moneda());
    // Returned and cancelled share one printed column, Dev/Canc, so they are added here once for
    // both the line and its totals.
    l.devueltaCancelada = Mas(c.devuelta, c.cancelada);
    return l;
}

// Judges a line by the balance CalculaSurtido worked out, not by the stored one. With 10 ordered,
// a balance of 10 is not supplied, 4 is partial and 0 is total. A single order can therefore have
// lines in different states, and the report keeps only those that match.
bool PasaEstadoSurtido(EstadoSurtido estado, const CantidadesSurtido& c, const LineaSurtido& l)
{
    switch (estado) {
    case EstadoSurtido::NoSurtidas: return c.ordenada == l.saldo;
    case EstadoSurtido::Parciales: return l.saldo > Moneda() && l.saldo < c.ordenada;
    case EstadoSurtido::Totales: return l.saldo == Moneda();
    case EstadoSurtido::Todas: break;
    }
    return true;
}

// Builds the statement and, through listaNormalizada, tells the caller whether a list of orders is
// in force. ImprimeSurtidoOrdenes relies on that text being empty exactly when the period applies,
// both for its title and for filtering the lines.
CondicionSQL ConsultaSurtidoOrdenes(const FiltroSurtidoOrdenes& f, QString* listaNormalizada)
{
    CondicionSQL donde;
    const QString lista = f.ordenes.trimmed().isEmpty()
                              ? QString()
                              : CondicionLista(donde, QStringLiteral("C.SMSC_FolioORC"), f.ordenes, false);
    // A list text that yields no condition is reported as empty, so the caller and the branch
    // below agree that the period applies.
    if (listaNormalizada) *listaNormalizada = donde.Vacia() ? QString() : lista;
    // An orders list stands alone; otherwise the period, the supplier, the state and the
    // direct-delivery warehouse.
    if (donde.Vacia()) {
        donde = f.fechas.Condicion(QStringLiteral("C.ORDC_FechaELAB"));
        if (f.proveedor > 0) donde.Y(CondicionSQL(QStringLiteral("C.PRO_Clave = ?"), {f.proveedor}));
        // These conditions look at the state of the whole order; the lines are tested again when
        // printing. COALESCE matters because a null state compared with 'C' is neither true nor
        // false, and the order would drop out. Named orders skip this block, so they are read
        // whatever their state, cancelled ones included.
        switch (f.estado) {
        case EstadoSurtido::Todas: donde.Y(CondicionSQL(QStringLiteral("COALESCE(C.ORDC_EstatusC, '') <> 'C'"))); break;
        case EstadoSurtido::NoSurtidas: donde.Y(CondicionSQL(QStringLiteral("COALESCE(C.ORDC_EstatusC, '') = ''"))); break;
        case EstadoSurtido::Parciales: donde.Y(CondicionSQL(QStringLiteral("C.ORDC_EstatusC = 'P'"))); break;
        case EstadoSurtido::Totales: donde.Y(CondicionSQL(QStringLiteral("C.ORDC_EstatusC = 'T'"))); break;
        }
        // A warehouse of 0 in the parameters means that no direct-delivery warehouse is set, and
        // nothing is excluded. An order with no delivery warehouse reads as 0 and so stays in the
        // report.
        if (const int directa = Parametros().PAR_AlmacenEntregaDirecta; directa != 0)
            donde.Y(CondicionSQL(QStringLiteral("COALESCE(C.ORDC_EntregarEN, 0) <> ?"), {directa}));
    }
    // The left join keeps the lines whose product is no longer in GEN_Producto, which are printed
    // as not existing; the inner join drops orders whose supplier is not found. The sort by date,
    // folio and line keeps each order's lines together, as the control break needs.
    return CondicionSQL(QStringLiteral("SELECT C.SMSC_FolioORC, C.ORDC_FechaELAB, D.PRD_Codigo, D.ORDC_Cantidad, D.DOC_CantDevuelta,"
                                       " D.DOC_CantCancelada, D.DOC_CantEntrada, D.DOC_CantSaldo, D.ORDC_PrecioUNITARIO,"
                                       " D.ORDC_Importe, C.PRO_Clave, P.PRO_Nombre, PR.PRD_Descripcion"
                                       " FROM COM_OrdenCOMPRA C"
                                       " INNER JOIN COM_OrdenCOMPRAD D ON C.SMSC_FolioORC = D.SMSC_FolioORC"
                                       " INNER JOIN GEN_Proveedor P ON C.PRO_Clave = P.PRO_Clave"
                                       " LEFT JOIN GEN_Producto PR ON PR.PRD_Codigo = D.PRD_Codigo WHERE ") +
                            donde.texto + QStringLiteral(" ORDER BY C.ORDC_FechaELAB, C.SMSC_FolioORC, D.ORDC_Renglon"),
                        donde.valores);
}

namespace {

// Exact sums: one that leaves the money type has no value and prints blank.
struct SumasSurtido {
    TotalExacto ordenada, devueltaCancelada, surtida, pendiente, valor;
    // Adds the worked-out figures of a line, the same ones that are printed, so the totals agree
    // with the lines above them. The value is meaningful only if valorCabe was checked before.
    void Agrega(const CantidadesSurtido& c, const LineaSurtido& l)
    {
        ordenada.Agrega(c.ordenada);
        devueltaCancelada.Agrega(l.devueltaCancelada);
        surtida.Agrega(l.surtida);
        pendiente.Agrega(l.pendiente);
        valor.Agrega(l.valorPendiente);
    }
};

}  // namespace

// Prints each order line with its ordered, returned or cancelled, supplied and pending quantities
// and the value still pending, with a total per order of more than one line and a general one.
// listaNormalizada is filled before the statement runs, so the caller gets it even when the print
// fails or finds nothing.
FinReporteCompras ImprimeSurtidoOrdenes(const ConexionRef& con, const FiltroSurtidoOrdenes& f, QString* listaNormalizada)
{
    // Declared first so that it is destroyed last, after the local recordset reference and the
    // control break are gone.
    FinDocumentos fin;
    QString lista;
    const CondicionSQL s = ConsultaSurtidoOrdenes(f, &lista);
    if (listaNormalizada) *listaNormalizada = lista;
    LiberaRecordsetGlobal();
    const RecordsetRef rs = EjecutaSP(con, false, s.texto, s.valores);
    if (!rs) return FinReporteCompras::Falla;
    if (rs->EOF_()) {
        SinRegistrosDocumentos();
        return FinReporteCompras::SinDatos;
    }
    QString titulo;
    // With named orders the period took no part in the search, so the title shows the list;
    // otherwise it shows the state and the period.
    if (!lista.isEmpty()) titulo = QStringLiteral("Saldo de la Orden de compra No.") + lista;
    else {
        switch (f.estado) {
        case EstadoSurtido::NoSurtidas: titulo = QStringLiteral("Ordenes Pendientes de Surtir del "); break;
        case EstadoSurtido::Parciales: titulo = QStringLiteral("Ordenes Surtidas Parcialmente del "); break;
        case EstadoSurtido::Totales: titulo = QStringLiteral("Ordenes Surtidas Totalmente del "); break;
        case EstadoSurtido::Todas: titulo = QStringLiteral("Reporte de Surtido de Ordenes de Compra del "); break;
        }
        titulo += f.fechas.Titulo();
    }
    IniciaDocumentosOrden(
        titulo,
        {QStringLiteral(" -------------------- P R O D U C T O -------------------      -------------- Cantidad --------------"
                        "       Precio                 "),
         QStringLiteral("                    D e s c r i p c i ó n                        Pedida   Dev/Canc   Surtida Pendiente"
                        "     Unitario         Total  "),
         QString(132, QLatin1Char('-'))});
    const QString encabezado = QStringLiteral(
        "Fecha : \\           \\ Folio: \\     \\    Proveedor : "
        "\\                                                                             \\");
    const QString entera = QStringLiteral(" \\                                                           \\ #,###,### #,###,### #,###,###"
                                          " #,###,##0  #,###,##0.00  ###,###,##0.00");
    const QString decimal = QStringLiteral(" \\                                                           \\ #,###.### #,###.### #,###.###"
                                           " #,###.##0  #,###,##0.00  ###,###,##0.00");
    const QString regla = QStringLiteral("                                                               ========= ========= ========="
                                         " =========                ==============");
    const QString totalEntero = QStringLiteral("                               \\                             \\ #,###,### #,###,###"
                                               " #,###,### #,###,##0                ###,###,##0.00");
    const QString totalDecimal = QStringLiteral("                               \\                             \\ #,###.### #,###.###"
                                                " #,###.### #,###.##0                ###,###,##0.00");
    CifrasReporteCompras cifras;
    // A sum that has no value is not whole for EsEntera, so it takes the picture with decimals and
    // its field prints blank.
    const auto imprimeTotal = [&](const QString& etiqueta, const SumasSurtido& t) {
        gImpresora.ImprimeLinea(regla);
        cifras.Imprime(EsEntera(t.ordenada.Valor()) ? totalEntero : totalDecimal, etiqueta, t.ordenada.Valor(),
                       t.devueltaCancelada.Valor(), t.surtida.Valor(), t.pendiente.Valor(), t.valor.Valor());
    };

    SumasSurtido orden, general;
    int lineasOrden = 0;
    // The closing function works on the sums and the counter by reference, so both are declared
    // before the control break.
    CorteControl<DocumentoOrden> corte({NivelDocumentoOrden(encabezado, lineasOrden,
                                                            [&](bool conTotal) {
                                                                if (conTotal) imprimeTotal(QStringLiteral("Total Documento : "), orden);
                                                                // The order's sums are cleared even when no total
                                                                // was printed. Otherwise the amounts of a one-line
                                                                // order would be carried into the total of the next
                                                                // order.
                                                                orden = {};
                                                            })},
                                       nullptr);
    // Column positions are looked up once, before the loop, and every row is then read by index.
    const auto col = [&rs](const char* n) { return rs->IndiceColumna(QString::fromLatin1(n)); };
    const int kFolio = col("SMSC_FolioORC"), kFecha = col("ORDC_FechaELAB"), kCodigo = col("PRD_Codigo"),
              kCantidad = col("ORDC_Cantidad"), kDevuelta = col("DOC_CantDevuelta"), kCancelada = col("DOC_CantCancelada"),
              kEntrada = col("DOC_CantEntrada"), kSaldo = col("DOC_CantSaldo"), kPrecio = col("ORDC_PrecioUNITARIO"),
              kProveedor = col("PRO_Clave"), kNombre = col("PRO_Nombre"), kDescripcion = col("PRD_Descripcion");
    for (; !rs->EOF_(); rs->MoveNext()) {
        // The braces fill the structure by position: ordered, received, returned, cancelled,
        // balance and price. Swapping two of them would still compile, since all are Moneda.
        const CantidadesSurtido c{LeeMoneda(rs->Campo(kCantidad)),  LeeMoneda(rs->Campo(kEntrada)),
                                  LeeMoneda(rs->Campo(kDevuelta)),  LeeMoneda(rs->Campo(kCancelada)),
                                  LeeMoneda(rs->Campo(kSaldo)),     LeeMoneda(rs->Campo(kPrecio))};
        const LineaSurtido l = CalculaSurtido(c);
        // The state option applies to the lines too, unless orders were named.
        if (lista.isEmpty() && !PasaEstadoSurtido(f.estado, c, l)) continue;
        const DocumentoOrden d{NuloALargo(rs->Campo(kFolio)), catalogos::FechaDiaMesAnio(NuloAFecha(rs->Campo(kFecha))),
                               QString::number(NuloALargo(rs->Campo(kProveedor))) + QLatin1Char(' ') +
                                   NuloATexto(rs->Campo(kNombre))};
        // Checked before the line reaches the control break or the sums, because valorPendiente is
        // a mere zero when the value does not fit.
        if (!l.valorCabe) return ImporteExcedido(d.folio);
        // This call comes before the line is printed and added. On a change of folio it closes the
        // previous order, with its total, and prints the new heading; adding first would put this
        // line into the previous order's total.
        corte.Renglon({qlonglong(d.folio)}, d, d.folio, Moneda());
        const QVariant descripcion = rs->Campo(kDescripcion);
        const QString producto = NuloATexto(rs->Campo(kCodigo)).trimmed() + QLatin1Char(' ') +
                                 (descripcion.isNull() ? QStringLiteral("** NO EXISTE **") : descripcion.toString());
        // The ordered quantity alone picks the picture for the line: 12 uses the one without
        // decimals, 12.5 the one with them.
        gImpresora.ImprimeFormato(EsEntera(c.ordenada) ? entera : decimal, producto, c.ordenada,
                                  l.devueltaCancelada, l.surtida, l.pendiente, c.precio,
                                  l.valorPendiente);
        orden.Agrega(c, l);
        general.Agrega(c, l);
        ++lineasOrden;
    }
    // Closes the last order, which has no following row to do so. It must come before the general
    // total, or that order's own total would print after it.
    corte.Termina();
    // Skipped when the ordered sum is zero. A sum too large for the type has no value, which is
    // not equal to zero, so its line still prints with that field blank.
    if (general.ordenada.Valor() != Moneda()) imprimeTotal(QStringLiteral("Total General : "), general);
    if (!gImpresora.TerminaDocumento()) return FinReporteCompras::Falla;
    cifras.Avisa(titulo);
    return FinReporteCompras::Impreso;
}

// --- Orders by supplier ---

FinReporteCompras ImprimeOrdenesPorProveedor(const ConexionRef& con, const RangoFechasReporte& fechas, int proveedor)
{
    FinDocumentos fin;
    QVariantList valores{fechas.Desde(), fechas.Hasta()};
    // The supplier is passed only when one was chosen; the procedure applies it only if the
    // argument is present and above 0.
    if (proveedor > 0) valores << proveedor;
    LiberaRecordsetGlobal();
    const RecordsetRef rs = EjecutaSP(con, true, QStringLiteral("COM_ReporteOrdenesProveedor"), valores);
    if (!rs) return FinReporteCompras::Falla;
    if (rs->EOF_()) {
        SinRegistrosDocumentos();
        return FinReporteCompras::SinDatos;
    }
    IniciaDocumentosOrden(
        QStringLiteral("Reporte de Ordenes por Proveedor al ") + fechas.Titulo(),
        {QStringLiteral(" -------------------- P R O D U C T O -------------------       Cantidad        Precio"
                        "                  "),
         QStringLiteral("                    D e s c r i p c i ó n                        Pedida        Unitario          Total"
                        "     Observaciones         "),
         QString(129, QLatin1Char('-'))});
    const QString encabezado = QStringLiteral(
        "Fecha : \\           \\ Folio: \\     \\  Proveedor :"
        "\\                                                                      \\");
    const QString entera = QStringLiteral(" \\                                                           \\ #,###,##0   #,###,###.#0"
                                          "  ###,###,###.#0    \\                    \\");
    const QString decimal = QStringLiteral(" \\                                                           \\ #,###.##0   #,###,###.#0"
                                           "  ###,###,###.#0    \\                    \\");
    const QString regla = QStringLiteral("                                                               =========   ============"
                                         "  ==============    ===================== ");
    const QString totalEntero = QStringLiteral("                               \\                             \\ #,###,##0"
                                               "                 ###,###,###.#0");
    const QString totalDecimal = QStringLiteral("                               \\                             \\ #,###.##0"
                                                "                 ###,###,###.#0");
    // Two sets of the same sums: orden is cleared at the end of each order, general runs through
    // the whole report.
    struct Sumas {
        TotalExacto cantidad, importe;
    } orden, general;
    CifrasReporteCompras cifras;
    const auto imprimeTotal = [&](const QString& etiqueta, const Sumas& t) {
        gImpresora.ImprimeLinea(regla);
        cifras.Imprime(EsEntera(t.cantidad.Valor()) ? totalEntero : totalDecimal, etiqueta, t.cantidad.Valor(),
                       t.importe.Valor());
    };
    int lineasOrden = 0;
    CorteControl<DocumentoOrden> corte({NivelDocumentoOrden(encabezado, lineasOrden,
                                                            [&](bool conTotal) {
                                                                if (conTotal) imprimeTotal(QStringLiteral("Total Documento : "), orden);
                                                                orden = {};
                                                            })},
                                       nullptr);
    const auto col = [&rs](const char* n) { return rs->IndiceColumna(QString::fromLatin1(n)); };
    const int kFolio = col("SMSC_FolioORC"), kFecha = col("ORDC_FechaELAB"), kProveedor = col("PRO_Clave"),
              kNombre = col("PRO_Nombre"), kCodigo = col("PRD_Codigo"), kDescripcion = col("SMSD_Descripcion"),
              kCantidad = col("ORDC_Cantidad"), kPrecio = col("ORDC_PrecioUNITARIO"), kObservaciones = col("SMSC_Observaciones");
    for (; !rs->EOF_(); rs->MoveNext()) {
        const DocumentoOrden d{NuloALargo(rs->Campo(kFolio)), catalogos::FechaDiaMesAnio(NuloAFecha(rs->Campo(kFecha))),
                               QString::number(NuloALargo(rs->Campo(kProveedor))) + QLatin1Char(' ') +
                                   NuloATexto(rs->Campo(kNombre))};
        const Moneda cantidad = LeeMoneda(rs->Campo(kCantidad));
        const Moneda precio = LeeMoneda(rs->Campo(kPrecio));
        // The amount is worked out here from price and quantity; the procedure returns no amount
        // column. One that does not fit stops the report before the line is printed.
        const std::optional<Moneda> importe = ImporteRenglon(precio, cantidad);
        if (!importe) return ImporteExcedido(d.folio);
        // Before the line is printed and added, as in the fulfilment report, so that a new folio
        // closes the previous order with its own lines only.
        corte.Renglon({qlonglong(d.folio)}, d, d.folio, *importe);
        gImpresora.ImprimeFormato(EsEntera(cantidad) ? entera : decimal,
                                  NuloATexto(rs->Campo(kCodigo)).trimmed() + QLatin1Char(' ') +
                                      NuloATexto(rs->Campo(kDescripcion)).trimmed(),
                                  cantidad, precio, *importe,
                                  NuloATexto(rs->Campo(kObservaciones)).left(20));
        for (Sumas* s : {&orden, &general}) {
            s->cantidad.Agrega(cantidad);
            s->importe.Agrega(*importe);
        }
        ++lineasOrden;
    }
    corte.Termina();
    if (general.cantidad.Valor() != Moneda()) imprimeTotal(QStringLiteral("Total General : "), general);
    if (!gImpresora.TerminaDocumento()) return FinReporteCompras::Falla;
    cifras.Avisa(QStringLiteral("Reporte de Ordenes por Proveedor"));
    return FinReporteCompras::Impreso;
}

// --- Principal suppliers ---

namespace {

// The address as the ranking prints it; a postal code is printed as stored (its leading zeros
// kept) unless it reads as 0.
QString DomicilioProveedor(const sql::Recordset& rs)
{
    // Every part is cut to a fixed length so that the address stays within its column: the pieces
    // and separators come to 80 characters at most, for a field made with 83.
    const auto t = [&rs](const char* c, int n) { return NuloATexto(rs.Campo(QString::fromLatin1(c))).left(n); };
    const QString cp = NuloATexto(rs.Campo(QStringLiteral("PRO_CodigoPostal"))).trimmed();
    return t("PRO_NumExterior", 10) + QLatin1Char(' ') + t("PRO_Domicilio", 20) + QStringLiteral(" Col. ") + t("PRO_Colonia", 10) +
           QLatin1Char(' ') + (EsTodoCeros(cp) ? QString() : cp.left(5)) + QLatin1Char(',') + t("PRO_Ciudad", 15) +
           QLatin1Char(' ') + t("PRO_Estado", 10);
}

}  // namespace

// Prints the suppliers in the order the procedure gives them, largest amount first, up to the
// number asked for, each with its share of the total. When some were not printed, closing lines
// show the rest and the whole.
FinReporteCompras ImprimePrincipalesProveedores(const ConexionRef& con, const RangoFechasReporte& fechas, int cuantos)
{
    FinDocumentos fin;
    // Less than 1 means no limit in practice: 99999 rows.
    int quedan = cuantos < 1 ? 99999 : cuantos;
    LiberaRecordsetGlobal();
    const RecordsetRef rs = EjecutaSP(con, true, QStringLiteral("COM_SRepPrincProveedores"), {fechas.Desde(), fechas.Hasta()});
    if (!rs) return FinReporteCompras::Falla;
    if (rs->EOF_()) {
        Mensaje(textos::kSinOrdenes, Icono::Critico, QStringLiteral("ERROR"));
        return FinReporteCompras::SinDatos;
    }
    const QString cola = Blancos(5);
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.ConfiguraPagina(-1, -1, 2, 0);
    gImpresora.Titulo(QStringLiteral("RELACIÓN DE LOS PRINCIPALES PROVEEDORES del ") + fechas.Titulo(), 2);
    AgregaFechaHoraReporte();
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    gImpresora.AgregaEncabezado(
        QStringLiteral("Cons           |P r o v e e d o r                                                  |DOMICILIO"
                       "                                                                         |RFC                    "
                       "|Importe |%/C.T.") +
        cola);
    gImpresora.AgregaEncabezado(QString(206, QLatin1Char('=')) + cola);
    gImpresora.DefineColumnas(QStringLiteral("10,100,75,20,20,15"));
    const QString linea = QStringLiteral("####    ") + impresion::CampoTexto(72) + QLatin1Char(' ') + impresion::CampoTexto(83) +
                          QStringLiteral("  ") + impresion::CampoTexto(17) + QStringLiteral(" ###,###,###.#0  ###.##") + cola;

    // The statement's sums (per supplier and of all) and the sum of those printed: exact, or
    // blank when they do not fit the money type, as are the shares taken from them.
    const auto parte = [](const std::optional<Moneda>& importe, const std::optional<Moneda>& total) {
        // A share needs both figures; if either has no value the share is blank too, rather than
        // being taken from a wrong amount.
        return importe && total ? std::optional<double>(ParteDelTotal(*importe, *total)) : std::nullopt;
    };
    CifrasReporteCompras cifras;
    // The grand total and the number of suppliers come repeated in the rows, so they are read from
    // the first one, before the loop moves on; after the last row there would be none to read.
    const std::optional<Moneda> totalGeneral = ImporteSumadoLeido(rs->Campo(QStringLiteral("TOTALGRAL")));
    const int registros = NuloALargo(rs->Campo(QStringLiteral("TotReg")));
    int impresos = 0;
    TotalExacto suma;
    for (; !rs->EOF_() && quedan > 0; rs->MoveNext(), --quedan) {
        const std::optional<Moneda> importe = ImporteSumadoLeido(rs->Campo(QStringLiteral("TotalPROV")));
        ++impresos;
        cifras.Imprime(linea, impresos,
                       QString::number(NuloALargo(rs->Campo(QStringLiteral("PRO_Clave")))) + QLatin1Char(' ') +
                           NuloATexto(rs->Campo(QStringLiteral("PRO_Nombre"))).left(70),
                       DomicilioProveedor(*rs), NuloATexto(rs->Campo(QStringLiteral("PRO_RFC"))).left(15), importe,
                       parte(importe, totalGeneral));
        suma.Agrega(importe);
    }
    gImpresora.ImprimeLinea(Blancos(186) + QStringLiteral("------------  ------") + cola);
    cifras.Imprime(Blancos(157) + impresion::CampoTexto(15) + QStringLiteral("          #,###,###,###.#0  ###.##") + cola,
                   QStringLiteral("TOTAL :"), suma.Valor(), parte(suma.Valor(), totalGeneral));
    gImpresora.AvanzaLineas(2);
    if (registros != impresos) {
        const QString resto = Blancos(47) + impresion::CampoTexto(22) + QStringLiteral("  ####   #,###,###.#0  ###.##") + Blancos(15);
        const std::optional<Moneda> restante = RestaCifras(totalGeneral, suma.Valor());
        cifras.Imprime(resto, QStringLiteral("RESTO DE PROVEEDORES"), registros - impresos, restante,
                       parte(restante, totalGeneral));
        cifras.Imprime(resto, QStringLiteral("TOTAL PROVEEDORES"), registros, totalGeneral, 100);
    }
    gImpresora.AvanzaLineas();
    if (!gImpresora.TerminaDocumento()) return FinReporteCompras::Falla;
    cifras.Avisa(QStringLiteral("RELACIÓN DE LOS PRINCIPALES PROVEEDORES"));
    return FinReporteCompras::Impreso;
}

// --- Procedures ---

namespace {

// The period of a report procedure: its two date arguments, each day whole.
CondicionSQL PeriodoProcedimiento(const sql::LlamadaProcedimiento& p, const QString& columna)
{
    // Both procedures take the start date as argument 0 and the end date as argument 1, in the
    // order the print functions pass them.
    return solicitudes::CondicionDiasCompletos(columna, NuloAFecha(p.Arg(0)), NuloAFecha(p.Arg(1)));
}

// COM_ReporteOrdenesProveedor (start, end[, supplier]): the lines of the non-cancelled orders
// with a folio of the period (and of the supplier), with the remarks of their request.
bool ReporteOrdenesProveedor(sql::LlamadaProcedimiento& p)
{
    CondicionSQL donde = PeriodoProcedimiento(p, QStringLiteral("C.ORDC_FechaELAB"));
    // COALESCE keeps the orders with a null state, which a plain comparison with 'C' would drop.
    donde.Y(CondicionSQL(QStringLiteral("COALESCE(C.ORDC_EstatusC, '') <> 'C' AND C.SMSC_FolioORC > 0")));
    if (!p.Arg(2).isNull() && NuloALargo(p.Arg(2)) > 0)
        donde.Y(CondicionSQL(QStringLiteral("C.PRO_Clave = ?"), {NuloALargo(p.Arg(2))}));
    // The column names are those ImprimeOrdenesPorProveedor looks up, so renaming one here breaks
    // the report. The left join keeps orders without a request, whose remarks come back null, and
    // sorting by folio keeps the lines of an order together for the control break.
    const auto rs = p.Ejecuta(QStringLiteral("SELECT C.SMSC_FolioORC, C.ORDC_FechaELAB, C.PRO_Clave, P.PRO_Nombre, D.PRD_Codigo,"
                                             " D.SMSD_Descripcion, D.ORDC_Cantidad, D.ORDC_PrecioUNITARIO, S.SMSC_Observaciones"
                                             " FROM COM_OrdenCOMPRA C"
                                             " INNER JOIN COM_OrdenCOMPRAD D ON C.SMSC_FolioORC = D.SMSC_FolioORC"
                                             " INNER JOIN GEN_Proveedor P ON C.PRO_Clave = P.PRO_Clave"
                                             " LEFT JOIN COM_SolicMaterialC S ON S.SMSC_Consecutivo = C.SMSC_Consecutivo"
                                             " WHERE ") +
                                  donde.texto + QStringLiteral(" ORDER BY C.SMSC_FolioORC, D.ORDC_Renglon"),
                              donde.valores);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// COM_SRepPrincProveedores (start, end): per supplier what its non-cancelled orders of the
// period add up to, with its address, the total of all (TOTALGRAL) and the number of suppliers
// (TotReg), the largest first and ties by key.
bool SRepPrincProveedores(sql::LlamadaProcedimiento& p)
{
    CondicionSQL donde = PeriodoProcedimiento(p, QStringLiteral("C.ORDC_FechaELAB"));
    donde.Y(CondicionSQL(QStringLiteral("COALESCE(C.ORDC_EstatusC, '') <> 'C' AND C.SMSC_FolioORC > 0")));
    // The filter is written once, inside T, so its values are bound once although T is read three
    // times. A supplier missing from GEN_Proveedor gets no row of its own but still counts in
    // TOTALGRAL and TotReg, so the report shows it among the rest. The amounts are the stored line
    // totals, not price by quantity.
    const auto rs = p.Ejecuta(
        QStringLiteral("WITH T AS (SELECT C.PRO_Clave, SUM(D.ORDC_Total) AS TotalPROV FROM COM_OrdenCOMPRA C"
                       " INNER JOIN COM_OrdenCOMPRAD D ON C.SMSC_FolioORC = D.SMSC_FolioORC WHERE ") +
            donde.texto +
            QStringLiteral(" GROUP BY C.PRO_Clave)"
                           " SELECT P.PRO_Clave, P.PRO_Nombre, P.PRO_NumExterior, P.PRO_Domicilio, P.PRO_Colonia,"
                           " P.PRO_CodigoPostal, P.PRO_Ciudad, P.PRO_Estado, P.PRO_RFC, T.TotalPROV,"
                           " (SELECT SUM(TotalPROV) FROM T) AS TOTALGRAL, (SELECT COUNT(*) FROM T) AS TotReg"
                           " FROM T INNER JOIN GEN_Proveedor P ON P.PRO_Clave = T.PRO_Clave"
                           " ORDER BY T.TotalPROV DESC, T.PRO_Clave"),
        donde.valores);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

}  // namespace

// Ties the procedure names to their functions. They must match the names the print functions pass
// to EjecutaSP, and this must run before those two reports are printed.
void RegistraProcedimientosReportesProveedores()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_ReporteOrdenesProveedor"), ReporteOrdenesProveedor);
    sql::RegistraProcedimiento(QStringLiteral("COM_SRepPrincProveedores"), SRepPrincProveedores);
}

}  // namespace provexa::compras
