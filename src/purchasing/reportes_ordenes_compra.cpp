/*
 * Prints the purchase order listings of a period: orders made, by type, by direction and type,
 * totals by type and direction, and by department. Each listing pairs a function that builds its
 * statement with one that runs it in a CorridaReporteCompras and feeds the rows to a control
 * break. Rows are mostly order lines, so an order's amount is known when its group closes, and
 * subtotals follow from the inner level outwards. The sort of a statement must start with the keys
 * the break receives. Three listings also show shares of the period's total, which comes as a
 * column of their own statement and must be read before the rows are consumed.
 */
#include "purchasing/reportes_ordenes_compra.h"

#include <array>

#include "budget/presupuesto_cuenta.h"
#include "catalogs/impresion_comun.h"
#include "core/consultas_empresa.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/corte_control.h"

namespace provexa::compras {

using catalogos::Blancos;
using impresion::CampoTexto;

namespace {

// The columns an order line of these reports reads, looked up once per run.
struct ColumnasOrden {
    // The statements do not select the same columns: orders made has no direction or period total,
    // and the totals by direction have no supplier. A column that is not there is expected to give
    // a negative index, which LeeOrden tests for the optional ones.
    explicit ColumnasOrden(const sql::Recordset& rs)
        : folio(rs.IndiceColumna(QStringLiteral("SMSC_FolioORC"))),
          fecha(rs.IndiceColumna(QStringLiteral("ORDC_FechaELAB"))),
          tipo(rs.IndiceColumna(QStringLiteral("SMSC_Tipo1SolMA"))),
          estatus(rs.IndiceColumna(QStringLiteral("ORDC_EstatusC"))),
          proveedor(rs.IndiceColumna(QStringLiteral("PRO_Clave"))),
          nombreProveedor(rs.IndiceColumna(QStringLiteral("PRO_Nombre"))),
          direccion(rs.IndiceColumna(QStringLiteral("Direccion"))),
          nombreDireccion(rs.IndiceColumna(QStringLiteral("DYD_NombreDD"))),
          total(rs.IndiceColumna(QStringLiteral("ORDC_Total"))),
          totalGeneral(rs.IndiceColumna(QStringLiteral("TOTALGRAL")))
    {
    }
    // LeeOrden leaves the last two amounts alone: the loops read total for each row, and
    // TotalGeneralLeido reads totalGeneral once.
    int folio, fecha, tipo, estatus, proveedor, nombreProveedor, direccion, nombreDireccion, total, totalGeneral;
};

// What an order line prints.
struct OrdenReporte {
    // Holds no amount, because an order spans several rows; the amount of a row goes to the break
    // separately and is summed there.
    long folio = 0;
    QString fecha, proveedor, estatus;
    int tipo = 0;
    // 0 stands for no direction, as the statements turn a null key into 0.
    int direccion = 0;
    QString nombreDireccion;  // empty when the direction has no row
};

// Reads the current row without moving it. Folio, date and type are taken without a test, so a
// statement used with this reader has to select those three.
OrdenReporte LeeOrden(const sql::Recordset& rs, const ColumnasOrden& k)
{
    OrdenReporte o;
    o.folio = NuloALargo(rs.Campo(k.folio));
    o.fecha = catalogos::FechaDiaMesAnio(NuloAFecha(rs.Campo(k.fecha)));
    // Key and name form one text, so supplier 37 prints as 0037 and its name. Testing the key is
    // enough, since the statements that select it select the name too.
    if (k.proveedor >= 0)
        o.proveedor = RellenaCeros(NuloALargo(rs.Campo(k.proveedor)), 4) + QLatin1Char(' ') +
                      NuloATexto(rs.Campo(k.nombreProveedor));
    if (k.estatus >= 0) o.estatus = NuloATexto(rs.Campo(k.estatus));
    o.tipo = NuloALargo(rs.Campo(k.tipo));
    if (k.direccion >= 0) o.direccion = NuloALargo(rs.Campo(k.direccion));
    if (k.nombreDireccion >= 0) o.nombreDireccion = NuloATexto(rs.Campo(k.nombreDireccion));
    return o;
}

// The type names of the headings and subtotals (no name outside 1..5).
QString NombreTipoOrden(int tipo)
{
    // Slot 0 is a filler so that the type is the index: 2 gives URGENTES. The range test below
    // keeps a type such as 0 or 7 from reading outside the names.
    static const char* const kNombres[] = {"", "ORDINARIAS", "URGENTES", "CONTRATOS", "ASIGNADAS ORDINARIAS", "ASIGNADAS URGENTES"};
    return tipo >= 1 && tipo <= 5 ? QString::fromLatin1(kNombres[tipo]) : QString();
}

// A bold heading between blank lines.
void EncabezadoTipoOrden(const QString& texto)
{
    gImpresora.AvanzaLineas();
    gImpresora.ModoImpresion(11);
    gImpresora.ImprimeLinea(texto);
    gImpresora.ModoImpresion(12);
    gImpresora.AvanzaLineas();
}

// The page jump handed to the control breaks; it captures nothing because the printer is global.
std::function<void()> SaltoReporte()
{
    return [] { gImpresora.SaltoPagina(); };
}

// Printed instead of the status letter of a cancelled order; its five characters fit the six of
// the situation field.
const QString kCanceladaOrden = QStringLiteral("Canc.");

}  // namespace

// --- Orders made ---

CondicionSQL ConsultaOrdenesRealizadas(const CriteriosReporteCompras& c)
{
    // The false keeps cancelled orders in the result, since this listing marks them and totals
    // them apart; the other listings here pass true.
    CondicionSQL f = FiltroReporteCompras(c, false);
    // Lines of folio 0 are no order.
    f.Y(CondicionSQL(QStringLiteral("C.SMSC_FolioORC > 0")));
    // An order whose request is for use in the warehouse; EXISTS, so an order drawn from several
    // requests is not listed once per request.
    if (c.almacen > 0)
        f.Y(CondicionSQL(QStringLiteral("EXISTS (SELECT 1 FROM COM_SolicMaterialC S WHERE S.SMSC_FolioORC = C.SMSC_FolioORC"
                                        " AND S.SMSC_ParaUsoEn = ?)"),
                         {c.almacen}));
    // One row per order line, sorted by folio so that the lines of an order arrive together. The
    // inner joins leave out orders without lines or without a supplier row.
    CondicionSQL s(QStringLiteral("SELECT C.SMSC_FolioORC, C.ORDC_FechaELAB, C.SMSC_Tipo1SolMA, C.ORDC_EstatusC, C.PRO_Clave,"
                                  " P.PRO_Nombre, D.ORDC_Total"
                                  " FROM COM_OrdenCOMPRA C"
                                  " INNER JOIN COM_OrdenCOMPRAD D ON C.SMSC_FolioORC = D.SMSC_FolioORC"
                                  " INNER JOIN GEN_Proveedor P ON C.PRO_Clave = P.PRO_Clave WHERE ") +
                   f.texto + QStringLiteral(" ORDER BY D.SMSC_FolioORC, D.ORDC_Renglon"),
                   f.valores);
    return s;
}

FinReporteCompras ImprimeOrdenesRealizadas(const ConexionRef& con, const CriteriosReporteCompras& c)
{
    // Checked before the run is created, so a refusal queries and prints nothing. Without a
    // warehouse in the criteria there is nothing to check.
    if (c.almacen > 0 && !ValidaAlmacenUsuario(c.almacen)) return FinReporteCompras::Rehusado;
    CorridaReporteCompras corrida(con, c);
    if (!corrida.Consulta(ConsultaOrdenesRealizadas(c))) return corrida.Fin();
    corrida.Inicia(QStringLiteral("RELACION DE ORDENES DE COMPRA REALIZADAS del "),
                   {QStringLiteral("Orden     Fecha                 P r o v e e d o r                                     Importe"
                                   "   Tipo     Sit."),
                    QString(110, QLatin1Char('='))});

    // Indexed by type with a filler at 0. The longest abbreviations take the seven characters of
    // the type field.
    static const char* const kAbreviaturas[] = {"", "Ord.", "Urg.", "Cont.", "As.Ord.", "As.Urg."};
    // Shorter than the names of NombreTipoOrden because the summary gives them 15 characters,
    // exactly the length of ASIG.ORDINARIAS.
    static const char* const kResumen[] = {"", "ORDINARIAS", "URGENTES", "CONTRATOS", "ASIG.ORDINARIAS", "ASIG.URGENTES"};
    // By situation (0 active, 1 cancelled) and type 1 to 5.
    struct Cifra {
        int ordenes = 0;
        TotalExacto importe;
    };
    // Six slots let the type be the index, with slot 0 unused. A cancelled urgent order, type 2,
    // goes to resumen[1][2].
    std::array<std::array<Cifra, 6>, 2> resumen{};
    // Takes every cancelled order, also one whose type has no slot in the summary.
    Cifra canceladas;
    // 80 columns of text, 16 for the amount with its blanks and 14 for type and situation make
    // 110, the length of the heading's rule.
    const QString linea = QStringLiteral("###### ") + CampoTexto(12) + QLatin1Char(' ') + CampoTexto(60) +
                          QStringLiteral(" #,###,###.#0   ") + CampoTexto(7) + QLatin1Char(' ') + CampoTexto(6);

    using Corte = CorteControl<OrdenReporte>;
    Corte::Nivel orden;
    // An order prints on closing because its amount is the sum of its rows: lines of 100.00 and
    // 50.00 give one printed line of 150.00.
    orden.cierre = [&](const Corte::Grupo& g) {
        const OrdenReporte& o = g.fila;
        const bool cancelada = o.estatus == QLatin1String("C");
        // Guards both the abbreviations and the summary, which are indexed by the type as read. An
        // order outside 1 to 5 still prints, with a blank type.
        const bool conTipo = o.tipo >= 1 && o.tipo <= 5;
        corrida.Cifras().Imprime(linea, o.folio, o.fecha, o.proveedor, g.Importe(),
                                 QString::fromLatin1(conTipo ? kAbreviaturas[o.tipo] : ""),
                                 cancelada ? kCanceladaOrden : o.estatus);
        // Comes after the order's own line, so that what it prints stands below the order it
        // belongs to.
        corrida.ImportesPorCuenta(o.folio);
        if (cancelada) {
            ++canceladas.ordenes;
            canceladas.importe.Agrega(g.Importe());
        }
        if (conTipo) {
            Cifra& r = resumen[cancelada ? 1 : 0][size_t(o.tipo)];
            ++r.ordenes;
            r.importe.Agrega(g.Importe());
        }
    };
    Corte corte({orden}, SaltoReporte());
    sql::Recordset& rs = corrida.Filas();
    const ColumnasOrden k(rs);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const OrdenReporte o = LeeOrden(rs, k);
        // The folio is the key of the only level. It is widened to qlonglong because QVariant has
        // no constructor for long.
        corte.Renglon({qlonglong(o.folio)}, o, o.folio, LeeMoneda(rs.Campo(k.total)));
    }
    // Closes the last order. Until then it is missing from the listing, the cancelled figures and
    // the summary, all of which are used below.
    corte.Termina();

    const Corte::Grupo& total = corte.Total();
    const QString plantillaTotal = Blancos(66) + CampoTexto(14) + QStringLiteral(" #,###,###.#0 ##,##0");
    gImpresora.ImprimeLinea(Blancos(81) + QString(12, QLatin1Char('-')));
    CifrasReporteCompras& cifras = corrida.Cifras();
    // The general total includes the cancelled orders; the two lines after it split it.
    cifras.Imprime(plantillaTotal, QStringLiteral("TOTAL GENERAL:"), total.Importe(), total.ordenes);
    gImpresora.AvanzaLineas();
    // A cancelled amount too large to sum is one above 0 too.
    const std::optional<Moneda> importeCanceladas = canceladas.importe.Valor();
    // Active orders are not summed on their own but obtained by difference: 1,000.00 in total with
    // 150.00 cancelled leaves 850.00.
    const std::optional<Moneda> importeActivas = RestaCifras(total.Importe(), importeCanceladas);
    // The split depends on the amount, not on the count: cancelled orders that add up to 0 do not
    // bring it out.
    if (!importeCanceladas || *importeCanceladas > Moneda()) {
        cifras.Imprime(plantillaTotal, QStringLiteral("   ACTIVAS   :"), importeActivas, total.ordenes - canceladas.ordenes);
        cifras.Imprime(plantillaTotal, QStringLiteral("   CANCELADAS:"), importeCanceladas, canceladas.ordenes);
    }

    const QString cola = Blancos(15);
    gImpresora.ImprimeLinea(QStringLiteral("RESUMEN POR TIPO :") + cola);
    gImpresora.ImprimeLinea(QStringLiteral("               ------ACTIVAS------ -----CANCELADAS---- -----T O T A L-----") + cola);
    gImpresora.ImprimeLinea(QStringLiteral("  T i p o        Cant.     Importe   Cant.     Importe   Cant.     Importe") + cola);
    gImpresora.ImprimeLinea(QString(74, QLatin1Char('=')) + cola);
    // 15 characters for the type and three groups of 19, parted by one blank, make 74, the length
    // of the rule above. Each group is a count of 6, a blank and an amount of 12.
    const QString plantillaResumen =
        CampoTexto(15) + QStringLiteral("##,##0 #,###,###.#0 ##,##0 #,###,###.#0 ##,##0 #,###,###.#0") + cola;
    int lineasTipo = 0;
    for (size_t t = 1; t <= 5; ++t) {
        const Cifra& a = resumen[0][t];
        const Cifra& x = resumen[1][t];
        // A type without orders gets no row and does not count towards the need for a total row.
        if (a.ordenes + x.ordenes <= 0) continue;
        ++lineasTipo;
        cifras.Imprime(plantillaResumen, QString::fromLatin1(kResumen[t]), a.ordenes, a.importe.Valor(), x.ordenes,
                       x.importe.Valor(), a.ordenes + x.ordenes, SumaCifras(a.importe.Valor(), x.importe.Valor()));
    }
    // With a single type the total row would repeat it.
    if (lineasTipo > 1) {
        gImpresora.ImprimeLinea(QStringLiteral("               ------ ------------ ------ ------------ ------ ------------") + cola);
        // Takes the report's own totals instead of adding the rows, so it agrees with the general
        // total printed above the summary.
        cifras.Imprime(plantillaResumen, QStringLiteral("* TOTAL"), total.ordenes - canceladas.ordenes, importeActivas,
                       canceladas.ordenes, importeCanceladas, total.ordenes, total.Importe());
    }
    gImpresora.AvanzaLineas();
    gImpresora.ImprimeLinea(QStringLiteral("* Sit.  Nada = Activa"));
    gImpresora.ImprimeLinea(QStringLiteral("        Canc.= Cancelada"));
    return corrida.Termina();
}

// --- Orders by request type, and by direction and type ---

namespace {

// The order reports that share the period's total: the statement over orders, lines and (with
// `proveedor`) suppliers, with the direction's own row, filtered and ordered as asked.
CondicionSQL ConsultaConTotalGeneral(const CriteriosReporteCompras& c, const QString& columnas, bool proveedor,
                                     const CondicionSQL& filtro, const QString& orden)
{
    // Built from the dates alone, so the types or the direction chosen do not narrow it: the
    // shares are of the whole period, not of what is listed.
    const CondicionSQL total = TotalGeneralPeriodo(c.fechas);
    // The row of department 0 carries the direction's own name. The left join keeps orders whose
    // direction has no such row, and COALESCE makes a null direction 0 so that those orders sort
    // and group together.
    CondicionSQL s(QStringLiteral("SELECT ") + columnas + QStringLiteral(", COALESCE(C.DYD_ClaveDire, 0) AS Direccion,"
                                                                         " DD.DYD_NombreDD, D.ORDC_Total, ") +
                       total.texto +
                       QStringLiteral(" FROM COM_OrdenCOMPRA C"
                                      " INNER JOIN COM_OrdenCOMPRAD D ON C.SMSC_FolioORC = D.SMSC_FolioORC") +
                       (proveedor ? QStringLiteral(" INNER JOIN GEN_Proveedor P ON C.PRO_Clave = P.PRO_Clave") : QString()) +
                       QStringLiteral(" LEFT JOIN GEN_DirecDepa DD ON DD.DYD_ClaveDire = C.DYD_ClaveDire AND DD.DYD_ClaveDepa = 0"
                                      " WHERE ") +
                       filtro.texto + QStringLiteral(" ORDER BY ") + orden,
                   total.valores);
    // Values are matched by position. The total stands in the select list, ahead of the WHERE, so
    // its values go first and the filter's follow.
    s.valores << filtro.valores;
    return s;
}

// The period's total as the statement summed it; none when it does not fit the money type.
std::optional<Moneda> TotalGeneralLeido(const sql::Recordset& rs, const ColumnasOrden& k)
{
    // The total is repeated on each row, so the current one is enough. Call it before walking the
    // rows: at the end of the result it would answer 0.
    return rs.EOF_() ? Moneda() : ImporteSumadoLeido(rs.Campo(k.totalGeneral));
}

// A group's share of the period's total; none when either is unknown.
std::optional<double> ParteConocida(const std::optional<Moneda>& importe, const std::optional<Moneda>& total)
{
    // Keeps an unknown share apart from a share of 0.
    if (!importe || !total) return std::nullopt;
    return ParteDelTotal(*importe, *total);
}

using CorteOrdenes = CorteControl<OrdenReporte>;

// The rule and a subtotal line with its count of orders, amount and share of the period.
void SubtotalConParte(CifrasReporteCompras& cifras, const QString& regla, const QString& plantilla, const QString& etiqueta,
                      const CorteOrdenes::Grupo& g, const std::optional<Moneda>& totalGeneral)
{
    // Count and amount come from the group received, so the same helper serves a type, a direction
    // and the general total.
    gImpresora.ImprimeLinea(regla);
    cifras.Imprime(plantilla, etiqueta, g.ordenes, g.Importe(), ParteConocida(g.Importe(), totalGeneral));
}

// Every row through the groups, keyed as the report groups them, then the general total.
void RecorreOrdenesConTotal(CifrasReporteCompras& cifras, sql::Recordset& rs, const ColumnasOrden& k, CorteOrdenes& corte,
                            const std::function<QVariantList(const OrdenReporte&)>& claves, const QString& regla,
                            const QString& plantilla, const std::optional<Moneda>& totalGeneral)
{
    // Walks the result to its end, so nothing can be read from it afterwards. claves has to give
    // one value per level of corte, from the outermost in, in the order the statement sorts by.
    for (; !rs.EOF_(); rs.MoveNext()) {
        const OrdenReporte o = LeeOrden(rs, k);
        // The folio is passed besides the keys so that orders can be counted even when the keys do
        // not include it, as in the totals by direction.
        corte.Renglon(claves(o), o, o.folio, LeeMoneda(rs.Campo(k.total)));
    }
    // Closes the groups still open, so their subtotals come out above the general total.
    corte.Termina();
    SubtotalConParte(cifras, regla, plantilla, QStringLiteral("TOTAL GENERAL:"), corte.Total(), totalGeneral);
    gImpresora.AvanzaLineas();
}

}  // namespace

// Serves two listings. porDireccion puts the direction ahead of the type in the sort and lets a
// chosen direction filter; a direction of 0 or less means no such filter.
CondicionSQL ConsultaOrdenesPorTipo(const CriteriosReporteCompras& c, bool porDireccion)
{
    CondicionSQL f = FiltroReporteCompras(c, true);
    if (porDireccion && c.direccion > 0) f.Y(CondicionSQL(QStringLiteral("C.DYD_ClaveDire = ?"), {c.direccion}));
    return ConsultaConTotalGeneral(
        c, QStringLiteral("C.SMSC_FolioORC, C.ORDC_FechaELAB, C.SMSC_Tipo1SolMA, C.PRO_Clave, P.PRO_Nombre"), true, f,
        porDireccion ? QStringLiteral("Direccion, C.SMSC_Tipo1SolMA, D.SMSC_FolioORC, D.ORDC_Renglon")
                     : QStringLiteral("C.SMSC_Tipo1SolMA, D.SMSC_FolioORC, D.ORDC_Renglon"));
}

FinReporteCompras ImprimeOrdenesPorTipo(const ConexionRef& con, const CriteriosReporteCompras& c)
{
    CorridaReporteCompras corrida(con, c);
    if (!corrida.Consulta(ConsultaOrdenesPorTipo(c, false))) return corrida.Fin();
    corrida.Inicia(QStringLiteral("RELACION DE ORDENES DE COMPRA POR TIPO GLOBAL del "),
                   {QStringLiteral(" "),
                    QStringLiteral("Orden     Fecha                 P r o v e e d o r                                   "
                                   "D i r e c c i ó n             Importe    %/C.T"),
                    QString(130, QLatin1Char('='))});
    sql::Recordset& rs = corrida.Filas();
    const ColumnasOrden k(rs);
    // Read here because the walk below leaves the result at its end.
    const std::optional<Moneda> totalGeneral = TotalGeneralLeido(rs, k);
    // The amount ends at column 121 in the order lines, the dashes and the subtotals. Subtotals
    // add 9 columns for the share and reach 130, the width of the rule; order lines leave that
    // column empty.
    const QString linea = QStringLiteral("###### ") + CampoTexto(12) + QLatin1Char(' ') + CampoTexto(60) + QLatin1Char(' ') +
                          CampoTexto(27) + QStringLiteral(" #,###,###.#0");
    const QString regla = Blancos(109) + QString(12, QLatin1Char('-'));
    const QString subtotal = Blancos(85) + CampoTexto(16) + QStringLiteral(" ##,##0 #,###,###.#0   ###.#0");

    using Corte = CorteOrdenes;
    Corte::Nivel tipo;
    // The page jump between types depends on the criteria; the heading is printed for each type
    // either way.
    tipo.saltoPagina = c.saltoHoja;
    tipo.encabezado = [](const Corte::Grupo& g) { EncabezadoTipoOrden(NombreTipoOrden(g.fila.tipo)); };
    tipo.cierre = [&](const Corte::Grupo& g) {
        SubtotalConParte(corrida.Cifras(), regla, subtotal, NombreTipoOrden(g.fila.tipo), g, totalGeneral);
    };
    Corte::Nivel orden;
    orden.cierre = [&](const Corte::Grupo& g) {
        const OrdenReporte& o = g.fila;
        // Without a direction, or without its row, the column is left blank.
        const QString direccion = o.direccion > 0 && !o.nombreDireccion.isEmpty() ? o.nombreDireccion : QStringLiteral(" ");
        // The order line carries no share, just its amount; shares appear in the subtotals.
        corrida.Cifras().Imprime(linea, o.folio, o.fecha, o.proveedor, direccion, g.Importe());
        corrida.ImportesPorCuenta(o.folio);
    };
    // Outermost level first, matching the keys {type, folio} given below: a change of type closes
    // the open order and then the type.
    Corte corte({tipo, orden}, SaltoReporte());
    RecorreOrdenesConTotal(
        corrida.Cifras(), rs, k, corte, [](const OrdenReporte& o) { return QVariantList{o.tipo, qlonglong(o.folio)}; }, regla, subtotal,
        totalGeneral);
    return corrida.Termina();
}

FinReporteCompras ImprimeOrdenesPorDireccionYTipo(const ConexionRef& con, const CriteriosReporteCompras& c)
{
    CorridaReporteCompras corrida(con, c);
    if (!corrida.Consulta(ConsultaOrdenesPorTipo(c, true))) return corrida.Fin();
    const QString cola = Blancos(14);
    corrida.Inicia(QStringLiteral("RELACION DE ORDENES DE COMPRA POR DIRECCION Y TIPO del "),
                   {QStringLiteral(" "),
                    QStringLiteral("Orden     Fecha                 P r o v e e d o r                                     "
                                   "Importe    %/C.T") +
                        cola,
                    QString(102, QLatin1Char('=')) + cola});
    sql::Recordset& rs = corrida.Filas();
    const ColumnasOrden k(rs);
    const std::optional<Moneda> totalGeneral = TotalGeneralLeido(rs, k);
    // Without the direction column the amount ends at column 93, as do the dashes and the subtotal
    // amount; the share then ends at 102, the length of the rule. The trailing blanks are the same
    // in all of them.
    const QString linea =
        QStringLiteral("###### ") + CampoTexto(12) + QLatin1Char(' ') + CampoTexto(60) + QStringLiteral(" #,###,###.#0") + cola;
    const QString regla = Blancos(81) + QString(12, QLatin1Char('-')) + cola;
    const QString subtotal = Blancos(57) + CampoTexto(16) + QStringLiteral(" ##,##0 #,###,###.#0   ###.#0") + cola;

    // The direction's name: its own row's, or the missing-row text (key 0 included).
    const auto nombreDireccion = [](const OrdenReporte& o) {
        return o.direccion > 0 && !o.nombreDireccion.isEmpty() ? o.nombreDireccion
                                                                : QStringLiteral("* NO EXISTE DIRECCION :") + QString::number(o.direccion);
    };
    // Shared by two levels, since the criteria decide which of them prints the direction.
    const auto encabezadoDireccion = [&](const OrdenReporte& o) {
        gImpresora.ModoImpresion(11);
        gImpresora.AvanzaLineas();
        gImpresora.ImprimeLinea(QStringLiteral("DIRECCION :") + QString::number(o.direccion) + QLatin1Char(' ') +
                                nombreDireccion(o).toUpper() + cola);
        gImpresora.ModoImpresion(12);
    };

    using Corte = CorteOrdenes;
    Corte::Nivel direccion;
    // A new direction starts a page whatever the criteria say; saltoHoja governs the jump between
    // types.
    direccion.saltoPagina = true;
    direccion.encabezado = [&](const Corte::Grupo& g) {
        // When each type has its own page the type level prints the direction, so it is left out
        // here to avoid printing it twice.
        if (!c.saltoHoja) encabezadoDireccion(g.fila);
    };
    direccion.cierre = [&](const Corte::Grupo& g) {
        // With one direction asked for, its total is the report's.
        if (c.direccion > 0) return;
        SubtotalConParte(corrida.Cifras(), regla, subtotal, nombreDireccion(g.fila), g, totalGeneral);
    };
    Corte::Nivel tipo;
    tipo.saltoPagina = c.saltoHoja;
    tipo.encabezado = [&](const Corte::Grupo& g) {
        // With a page per type, the direction is repeated at the head of each one so that no page
        // lacks it.
        if (c.saltoHoja) encabezadoDireccion(g.fila);
        EncabezadoTipoOrden(NombreTipoOrden(g.fila.tipo) + Blancos(20));
    };
    tipo.cierre = [&](const Corte::Grupo& g) {
        SubtotalConParte(corrida.Cifras(), regla, subtotal, NombreTipoOrden(g.fila.tipo), g, totalGeneral);
    };
    Corte::Nivel orden;
    orden.cierre = [&](const Corte::Grupo& g) {
        corrida.Cifras().Imprime(linea, g.fila.folio, g.fila.fecha, g.fila.proveedor, g.Importe());
        corrida.ImportesPorCuenta(g.fila.folio);
    };
    // Three levels for the three keys given below, in the order of the sort: direction, type and
    // folio. The same type under another direction is thus a separate group with its own subtotal.
    Corte corte({direccion, tipo, orden}, SaltoReporte());
    RecorreOrdenesConTotal(
        corrida.Cifras(), rs, k, corte, [](const OrdenReporte& o) { return QVariantList{o.direccion, o.tipo, qlonglong(o.folio)}; }, regla,
        subtotal, totalGeneral);
    return corrida.Termina();
}

// --- Order totals by type and direction ---

CondicionSQL ConsultaGlobalPorDireccion(const CriteriosReporteCompras& c)
{
    // Neither selects nor joins the supplier, so an order counts here even if its supplier has no
    // row. The sort puts type before direction, the reverse of the listing by direction and type.
    return ConsultaConTotalGeneral(c, QStringLiteral("C.SMSC_FolioORC, C.ORDC_FechaELAB, C.SMSC_Tipo1SolMA"), false,
                                   FiltroReporteCompras(c, true),
                                   QStringLiteral("C.SMSC_Tipo1SolMA, Direccion, D.SMSC_FolioORC, D.ORDC_Renglon"));
}

FinReporteCompras ImprimeGlobalPorDireccion(const ConexionRef& con, const CriteriosReporteCompras& c)
{
    CorridaReporteCompras corrida(con, c);
    if (!corrida.Consulta(ConsultaGlobalPorDireccion(c))) return corrida.Fin();
    const QString cola = Blancos(35);
    corrida.Inicia(QStringLiteral("REPORTE DE ORDENES DE COMPRA GLOBAL POR DIRECCION del "),
                   {QStringLiteral(" "),
                    QStringLiteral("D i r e c c i ó n                Cant.Ord.     Importe    %/C.T.") + cola,
                    QString(64, QLatin1Char('=')) + cola});
    sql::Recordset& rs = corrida.Filas();
    const ColumnasOrden k(rs);
    const std::optional<Moneda> totalGeneral = TotalGeneralLeido(rs, k);
    // Count and amount end at columns 40 and 54 in lines, dashes and subtotals alike. The 10
    // blanks of a line stand where a subtotal prints the share, up to the 64 of the rule.
    const QString linea = QStringLiteral("### ") + CampoTexto(27) + QStringLiteral("   ##,###  #,###,###.#0          ") + cola;
    const QString regla = QStringLiteral("                                  ------  ------------") + cola;
    const QString subtotal = Blancos(18) + CampoTexto(15) + QStringLiteral(" ##,##0  #,###,###.#0    ###.#0") + cola;

    using Corte = CorteOrdenes;
    Corte::Nivel tipo;
    tipo.encabezado = [&](const Corte::Grupo& g) { EncabezadoTipoOrden(NombreTipoOrden(g.fila.tipo) + cola); };
    tipo.cierre = [&](const Corte::Grupo& g) {
        SubtotalConParte(corrida.Cifras(), regla, subtotal, NombreTipoOrden(g.fila.tipo), g, totalGeneral);
    };
    Corte::Nivel direccion;
    // The direction is the innermost level, so the report prints one line per direction within a
    // type and no single orders. A direction with orders of two types appears once under each
    // type.
    direccion.cierre = [&](const Corte::Grupo& g) {
        const OrdenReporte& o = g.fila;
        const QString nombre = o.direccion > 0 && !o.nombreDireccion.isEmpty()
                                   ? o.nombreDireccion
                                   : QStringLiteral("NO EXISTE ") + QString::number(o.direccion);
        corrida.Cifras().Imprime(linea, o.direccion, nombre, g.ordenes, g.Importe());
    };
    Corte corte({tipo, direccion}, SaltoReporte());
    // The keys stop at the direction: with the folio among them, a group would close at each
    // order.
    RecorreOrdenesConTotal(
        corrida.Cifras(), rs, k, corte, [](const OrdenReporte& o) { return QVariantList{o.tipo, o.direccion}; }, regla, subtotal, totalGeneral);
    return corrida.Termina();
}

// --- Orders by department ---

CondicionSQL ConsultaOrdenesPorDepartamento(const CriteriosReporteCompras& c)
{
    // The types are cleared on a copy, so this listing is not narrowed by a type choice and the
    // caller's criteria are untouched.
    CriteriosReporteCompras sinTipos = c;
    sinTipos.tipos = {};
    CondicionSQL f = FiltroReporteCompras(sinTipos, true);
    // Both ends of the range are included, so 3 to 3 lists department 3 alone. The direction is a
    // plain equality, which is why the report demands one first.
    f.Y(CondicionSQL(QStringLiteral("C.DYD_ClaveDire = ? AND C.DYD_ClaveDepa BETWEEN ? AND ?"),
                     {c.direccion, c.deptoInicial, c.deptoFinal}));
    // Shared by both forms of the statement. The name is the department's, joined by both keys,
    // and the left join keeps orders whose department has no row.
    const QString desde = QStringLiteral(
        " FROM COM_OrdenCOMPRA C"
        " INNER JOIN COM_OrdenCOMPRAD D ON C.SMSC_FolioORC = D.SMSC_FolioORC"
        " INNER JOIN GEN_Proveedor P ON C.PRO_Clave = P.PRO_Clave"
        " LEFT JOIN GEN_DirecDepa DD ON DD.DYD_ClaveDire = C.DYD_ClaveDire AND DD.DYD_ClaveDepa = C.DYD_ClaveDepa"
        " WHERE ");
    // One row per order, summed by the database: lines of 100.00 and 50.00 come as a single
    // 150.00. The sum keeps the name ORDC_Total so that the report finds it under the same column
    // in both forms.
    if (c.sinDetalle)
        return CondicionSQL(QStringLiteral("SELECT C.DYD_ClaveDire, C.DYD_ClaveDepa, C.SMSC_FolioORC, C.ORDC_FechaELAB,"
                                           " P.PRO_Nombre, DD.DYD_NombreDD, SUM(D.ORDC_Total) AS ORDC_Total") +
                                desde + f.texto +
                                QStringLiteral(" GROUP BY C.DYD_ClaveDire, C.DYD_ClaveDepa, C.SMSC_FolioORC, C.ORDC_FechaELAB,"
                                               " P.PRO_Nombre, DD.DYD_NombreDD"
                                               " ORDER BY C.DYD_ClaveDire, C.DYD_ClaveDepa, C.SMSC_FolioORC"),
                            f.valores);
    // One row per order line. The direction is fixed by the filter, so sorting by department is
    // enough to keep the groups together.
    return CondicionSQL(QStringLiteral("SELECT C.DYD_ClaveDire, C.DYD_ClaveDepa, C.SMSC_FolioORC, C.ORDC_FechaELAB, P.PRO_Nombre,"
                                       " DD.DYD_NombreDD, D.SMSD_Descripcion, D.ORDC_Cantidad, D.ORDC_Importe, D.ORDC_Impuesto,"
                                       " D.ORDC_Total") +
                            desde + f.texto + QStringLiteral(" ORDER BY C.DYD_ClaveDepa, D.SMSC_FolioORC, D.ORDC_Renglon"),
                        f.valores);
}

namespace {

struct LineaDepartamento {
    int departamento = 0;
    QString nombre;  // the department's row's name, empty without one
};

// The row's amounts (its total summed by the statement without the product detail, so it may
// not fit) and the exact sums of a group.
struct RenglonDepartamento {
    // Both stay at zero without the product detail, where the statement does not return them.
    Moneda importe, impuesto;
    std::optional<Moneda> total;
};
struct SumasDepartamento {
    TotalExacto importe, impuesto, total;
};

}  // namespace

// The criteria come by value, so the flag changes this copy and not the caller's. The copied
// marcaMensaje pointer still leads to the caller's mark.
FinReporteCompras SinDetalleProducto(const ConexionRef& con, CriteriosReporteCompras c)
{
    c.sinDetalle = true;
    return ImprimeOrdenesPorDepartamento(con, c);
}

FinReporteCompras ImprimeOrdenesPorDepartamento(const ConexionRef& con, const CriteriosReporteCompras& c)
{
    // Refused before the run exists, so nothing is queried or printed. The mark, when the caller
    // supplied one, records that a message was given.
    if (!c.conDireccion) {
        if (c.marcaMensaje) *c.marcaMensaje = true;
        Mensaje(textos::kDireccionRequerida);
        return FinReporteCompras::Rehusado;
    }
    CorridaReporteCompras corrida(con, c);
    if (!corrida.Consulta(ConsultaOrdenesPorDepartamento(c))) return corrida.Fin();
    // Follows the same flag as the statement. It has to govern both the templates and the reading,
    // since the form without detail has no quantity, amount or tax columns.
    const bool detalle = !c.sinDetalle;
    corrida.Inicia(
        QStringLiteral("RELACION DE ORDENES DE COMPRA POR DEPARTAMENTO del "),
        {QStringLiteral(" DIRECCION : ") + QString::number(c.direccion) + QStringLiteral(" - ") + c.nombreDireccion,
         QStringLiteral(" "),
         detalle ? QStringLiteral("Orden     Fecha           P r o v e e d o r                   P r o d u c t o             "
                                  "Unids.  Sub-Total  Impuesto      TOTAL  ")
                 : QStringLiteral("Orden     Fecha           P r o v e e d o r                                               "
                                  "                                 TOTAL  "),
         QString(130, QLatin1Char('='))});
    // Both forms are 130 columns wide, like the rule: 86 of text and 44 of figures with detail, or
    // 86 of text, 32 blanks and a total of 12 without it.
    const QString linea = detalle ? QStringLiteral("###### ") + CampoTexto(12) + QLatin1Char(' ') + CampoTexto(40) +
                                        QLatin1Char(' ') + CampoTexto(25) +
                                        QStringLiteral(" #,###.##0 ###,###.#0 ##,###.#0 #,###,###.#0")
                                  : QStringLiteral("###### ") + CampoTexto(12) + QLatin1Char(' ') + CampoTexto(66) + Blancos(32) +
                                        QStringLiteral("#,###,###.#0");
    const QString regla = detalle ? Blancos(97) + QStringLiteral("---------- --------- ------------")
                                  : Blancos(118) + QString(12, QLatin1Char('-'));
    const QString subtotal = detalle ? Blancos(67) + CampoTexto(22) + QStringLiteral(" ##,##0 ###,###.#0 ##,###.#0 #,###,###.#0")
                                     : Blancos(67) + CampoTexto(22) + QStringLiteral("                 #####       #,###,###.#0");

    SumasDepartamento depto, general;
    const auto imprimeSubtotal = [&](const QString& etiqueta, int ordenes, const SumasDepartamento& s) {
        gImpresora.ImprimeLinea(regla);
        // The figures passed must match the fields of the chosen template: count and three amounts
        // with detail, count and total without it.
        if (detalle)
            corrida.Cifras().Imprime(subtotal, etiqueta, ordenes, s.importe.Valor(), s.impuesto.Valor(), s.total.Valor());
        else
            corrida.Cifras().Imprime(subtotal, etiqueta, ordenes, s.total.Valor());
    };
    using Corte = CorteControl<LineaDepartamento>;
    Corte::Nivel departamento;
    departamento.encabezado = [&](const Corte::Grupo& g) {
        // Falls back to the missing-row text with the department's number, so the group is still
        // headed when its key is 0 or has no name.
        const QString nombre = g.fila.departamento > 0 && c.direccion > 0 && !g.fila.nombre.isEmpty()
                                   ? g.fila.nombre
                                   : QStringLiteral("* NO EXISTE C.C :") + QString::number(g.fila.departamento);
        gImpresora.ModoImpresion(11);
        gImpresora.AvanzaLineas();
        gImpresora.ImprimeLinea(QStringLiteral("DEPARTAMENTO :") + QString::number(g.fila.departamento) + QLatin1Char(' ') +
                                nombre.toUpper());
        gImpresora.ModoImpresion(12);
    };
    departamento.cierre = [&](const Corte::Grupo& g) {
        // Printed before the sums are cleared for the next department. The page jump is made here
        // and not by the level, so it also follows the last department and leaves the general
        // total on a page of its own.
        imprimeSubtotal(QStringLiteral("Total DEPARTAMENTO"), g.ordenes, depto);
        depto = {};
        if (c.saltoHoja) gImpresora.SaltoPagina();
    };
    Corte corte({departamento}, SaltoReporte());
    sql::Recordset& rs = corrida.Filas();
    // Looked up once for the whole walk. The product columns are not in the result without detail,
    // so their indexes may be used just where detalle holds.
    const int kDepa = rs.IndiceColumna(QStringLiteral("DYD_ClaveDepa")), kNombre = rs.IndiceColumna(QStringLiteral("DYD_NombreDD")),
              kFolio = rs.IndiceColumna(QStringLiteral("SMSC_FolioORC")), kFecha = rs.IndiceColumna(QStringLiteral("ORDC_FechaELAB")),
              kProveedor = rs.IndiceColumna(QStringLiteral("PRO_Nombre")),
              kDescripcion = rs.IndiceColumna(QStringLiteral("SMSD_Descripcion")),
              kCantidad = rs.IndiceColumna(QStringLiteral("ORDC_Cantidad")),
              kImporte = rs.IndiceColumna(QStringLiteral("ORDC_Importe")),
              kImpuesto = rs.IndiceColumna(QStringLiteral("ORDC_Impuesto")), kTotal = rs.IndiceColumna(QStringLiteral("ORDC_Total"));
    for (; !rs.EOF_(); rs.MoveNext()) {
        const LineaDepartamento l{NuloALargo(rs.Campo(kDepa)), NuloATexto(rs.Campo(kNombre))};
        const long folio = NuloALargo(rs.Campo(kFolio));
        // With detail the total is a stored amount; without it, it is a sum made by the database
        // that may not fit the money type, hence the different reader and the optional.
        const RenglonDepartamento s{detalle ? LeeMoneda(rs.Campo(kImporte)) : Moneda(),
                                    detalle ? LeeMoneda(rs.Campo(kImpuesto)) : Moneda(),
                                    detalle ? std::optional<Moneda>(LeeMoneda(rs.Campo(kTotal)))
                                            : ImporteSumadoLeido(rs.Campo(kTotal))};
        // Goes before the additions below: a change of department prints and clears depto here,
        // and this row belongs to the new one.
        corte.Renglon({l.departamento}, l, folio, s.total);
        const QString fecha = catalogos::FechaDiaMesAnio(NuloAFecha(rs.Campo(kFecha)));
        const QString proveedor = NuloATexto(rs.Campo(kProveedor));
        if (detalle)
            corrida.Cifras().Imprime(linea, folio, fecha, proveedor, NuloATexto(rs.Campo(kDescripcion)),
                                     LeeMoneda(rs.Campo(kCantidad)), s.importe, s.impuesto, s.total);
        else
            corrida.Cifras().Imprime(linea, folio, fecha, proveedor, s.total);
        // The same row goes into the department's sums and the general ones; depto is cleared at
        // each close and general is not.
        for (SumasDepartamento* t : {&depto, &general}) {
            t->importe.Agrega(s.importe);
            t->impuesto.Agrega(s.impuesto);
            t->total.Agrega(s.total);
        }
    }
    // Closes the last department, so its subtotal comes before the general total and the total
    // count of orders is complete.
    corte.Termina();
    imprimeSubtotal(QStringLiteral("Total GENERAL"), corte.Total().ordenes, general);
    return corrida.Termina();
}

}  // namespace provexa::compras
