/*
 * Prints two lists about cheques of purchase orders: the cheque requests, and the stages each
 * order went through. For each list one filter function gives both the options text and the SQL
 * conditions, so the heading states what was queried. ImprimeSolCheques and ImprimeEtapasCheque
 * hand the statement, the headings and two callbacks to ImprimeChequesOC, which reads the rows and
 * drives the shared gImpresora. The running totals live in the calling function: the row callback
 * adds to them, the totals callback prints them after the last row, and a total that overflowed is
 * told after printing. Elecciones and its callers build the "id_description" lists that IdEleccion
 * and DescripcionEleccion take apart again.
 */
#include "treasury/solicitudes_pago/reportes_cheques_oc.h"

#include <functional>

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/redondeo.h"
#include "core/textos_fecha.h"
#include "platform/printing/sesion_impresion.h"
#include "requests/condiciones_colas.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::solicitudes_pago {

using namespace textos_cheques_oc;

namespace {

// Lengths of the dashed rules above and below the column headings of each printout.
constexpr int kAnchoSolCheques = 207;
constexpr int kAnchoEtapasCheque = 212;

const QString kTituloSolCheques = QStringLiteral("REPORTE DE SOLICITUDES DE CHEQUE POR ORDEN DE COMPRA");
// Ends in a comma and a blank because ImprimeEtapasCheque appends the stage, or the words for all
// of them.
const QString kTituloEtapasCheque = QStringLiteral("REPORTE ESTADÍSTICO DE CHEQUES POR ORDEN DE COMPRA, ");

// The two heading lines and kLineaSolCheques share their column positions; moving a column means
// changing all three.
const QString kColumnasSolCheques1 = QStringLiteral(
    " ORDEN  NUMERO NUMERO  --------------P R O V E E D O R------------- ----------IMPORTES--------- "
    "----------------------D A T O S   D E L   C H E Q U E---------------------                                     ");
const QString kColumnasSolCheques2 = QStringLiteral(
    " COMPRA SOLIC. FACTURA CLAVE NOMBRE                                    SOLICITADO       PAGADO  NUMERO       "
    "ENTREGA     NO CUENTA_BANCO               RECIBIO                   DIR.      SUBDIR.    C. COSTO ");
// Holds 13 fields, filled by position from the list in ImprimeSolCheques: # marks a number, a pair
// of backslashes the two ends of a text.
const QString kLineaSolCheques = QStringLiteral(
    " ###### ###### ######  \\                                          \\  #,###,##0.00 #,###,##0.00  ############ "
    "\\         \\ \\                           \\ \\                  \\    #####        #####       ###### ");
// 43 blanks and 26 characters of label put the first total at column 70, where the requested
// amount of kLineaSolCheques starts.
const QString kTotalesSolCheques = QString(43, QLatin1Char(' ')) + QStringLiteral("TOTAL IMPORTES:           ");
const QString kImagenTotalSolCheques = QStringLiteral("#,###,##0.00");

const QString kColumnasEtapas1 = QStringLiteral(
    " ORDEN  NUMERO   --------------P R O V E E D O R------------- --------SOLICITUD CHEQUE-------    ETAPA    "
    "---------F E C H A S--------- ----------------------D A T O S   D E L   C H E Q U E-----------------------");
const QString kColumnasEtapas2 = QStringLiteral(
    " COMPRA FACTURA  CLAVE NOMBRE                                     IMPORTE  NUMERO    FECHA       ESTADO      "
    "ESTIMADA     REAL    DESF. NUMERO       ENTREGA     NO CUENTA_BANCO                RECIBIO             ");
// Holds 14 fields. " ##0 ", the lag, must occur once in this text, because kLineaEtapaCheque is
// made by replacing it with a text field of the same five characters, which keeps the later
// columns in place.
const QString kLineaEtapas = QStringLiteral(
    " ###### ######   \\                                          \\#,###,##0.00 ######  \\         \\ \\           \\ "
    "\\         \\ \\         \\ ##0 ############ \\         \\ \\                            \\ \\                  \\");
// A row of the cheque stage prints no lag: the lag's field is a blank text there.
const QString kLineaEtapaCheque = QString(kLineaEtapas).replace(QStringLiteral(" ##0 "), QStringLiteral(" \\ \\ "));
const QString kTotalesEtapas = QString(43, QLatin1Char(' ')) + QStringLiteral("TOTAL IMPORTES: ");
// Two characters wider than the amount of a row, and it starts two earlier: label to column 59,
// total in 60 to 73, row amount in 62 to 73, so the decimals line up.
const QString kImagenTotalEtapas = QStringLiteral("###,###,##0.00");
const QString kNotaDesfase =
    QStringLiteral("   NOTA: DESF. = SIGNIFICA DESFASE EN DÍAS DE LA FECHA ESTIMADA CONTRA LA REAL (+-)");

// A tracking date: none for Null, the empty date and 01/01/1900.
QDate FechaRastreo(const QVariant& v)
{
    const QDate d = NuloAFecha(v);
    // Dates before 1900 count as none too, the same limit that FechaChequesOC applies when
    // printing.
    return d.isValid() && d > QDate(1900, 1, 1) ? d : QDate();
}

// A tracking number: 0 for none (Null or -1).
int32_t NumeroRastreo(const QVariant& v)
{
    const int32_t n = NuloALargo(v, -1);
    return n == -1 ? 0 : n;
}
// Needed because NumeroRastreo gives 0 both for a missing number and for a stored 0; here a stored
// 0 counts as present.
bool HayNumeroRastreo(const QVariant& v) { return NuloALargo(v, -1) != -1; }

// A tracking amount as printed: none and -1 count 0; two decimals.
Moneda ImporteRastreo(const QVariant& v)
{
    const Moneda m = LeeMoneda(v);
    // The unit is the ten-thousandth, so -10000 is exactly -1. The comparison comes before the
    // rounding; other negative amounts go on to be rounded and count in the totals.
    return m == Moneda::DeDiezmilesimos(-10000) ? Moneda() : Redondea2Moneda(m);
}

// An open end means up to `hoy`. The options text and the condition both take the end from here,
// so the printed range is the one queried.
QDate FinRango(const CriteriosChequesOC& c, const QDate& hoy) { return c.final_.isValid() ? c.final_ : hoy; }

QString TextoFechas(const CriteriosChequesOC& c, const QDate& hoy)
{
    // Without a start the end is ignored, as AplicaFiltros does with the condition.
    if (!c.inicial.isValid()) return kTodasLasFechas;
    return QStringLiteral("Del ") + FechaChequesOC(c.inicial) + QStringLiteral(" al ") + FechaChequesOC(FinRango(c, hoy));
}

struct FiltroChequesOC {
    const char* texto;  // the options text's piece
    // 0 means the filter is not in force; it adds neither text nor condition.
    int32_t valor;
    // Goes into the statement as written, not as a bound value, so it has to be a literal of this
    // code and use the aliases of the statement it filters.
    const char* columna;
};

// The options text and the condition of the filters in force, in their order.
QString AplicaFiltros(const CriteriosChequesOC& c, const QDate& hoy, std::initializer_list<FiltroChequesOC> filtros,
                      CondicionSQL* where)
{
    // One pass serves both uses: with a null `where` just the text comes out, with a condition the
    // same filters are added to it. The text opens with the dates, while their condition is added
    // last.
    QString opciones = TextoFechas(c, hoy);
    for (const FiltroChequesOC& f : filtros) {
        if (f.valor == 0) continue;
        // Read as UTF-8 because the pieces hold accented letters, as in "Número".
        opciones += QString::fromUtf8(f.texto) + QString::number(f.valor);
        if (where) where->Y(CondicionSQL(QString::fromLatin1(f.columna) + QStringLiteral(" = ?"), {f.valor}));
    }
    // Names alias s, so a statement filtered here must join COM_SolCheque under that alias; both
    // statements below do.
    if (where && c.inicial.isValid())
        where->Y(solicitudes::CondicionDiasCompletos(QStringLiteral("s.CSC_FechaSol"), c.inicial, FinRango(c, hoy)));
    return opciones;
}

QString FiltrosSolCheques(const CriteriosChequesOC& c, const QDate& hoy, CondicionSQL* where)
{
    // The invoice comes from a left join, so filtering by its number also drops the requests whose
    // order has no invoice: Null equals no number.
    return AplicaFiltros(c, hoy,
                         {{", Dir. ", c.direccion, "s.DYD_ClaveDire"},
                          {", Subdir. ", c.subdireccion, "COALESCE(s.SDD_ClaveSubDire, 0)"},
                          {", C.Costo ", c.departamento, "s.DYD_ClaveDepa"},
                          {", Prov. ", c.proveedor, "s.PRO_Clave"},
                          {", O. Compra ", c.orden, "s.SMSC_FolioORC"},
                          {", No. Fact. ", c.factura, "f.CFA_NumFactura"}},
                         where);
}

QString FiltrosEtapasCheque(const CriteriosChequesOC& c, const QDate& hoy, CondicionSQL* where)
{
    // The stage has its own flag instead of 0 as "all", so a stage numbered 0 can be asked for.
    // The state counts just together with a stage, because its number identifies a state within
    // one stage. Neither joins the options text; the stage goes into the title.
    if (where && c.unaEtapa) {
        where->Y(CondicionSQL(QStringLiteral("e.CET_IdEtapa = ?"), {c.etapa}));
        if (c.estado != 0) where->Y(CondicionSQL(QStringLiteral("e.CED_IdDetalle = ?"), {c.estado}));
    }
    return AplicaFiltros(c, hoy,
                         {{", Proveedor: ", c.proveedor, "o.PRO_Clave"},
                          {", Orden de Compra: ", c.orden, "o.SMSC_FolioORC"},
                          {", Número de Factura: ", c.factura, "f.CFA_NumFactura"}},
                         where);
}

CondicionSQL Consulta(const QString& seleccion, CondicionSQL where, const QString& orden)
{
    // The values of `where` are the whole parameter list, so `seleccion` and `orden` must not hold
    // a ? of their own.
    CondicionSQL c(seleccion + (where.Vacia() ? QString() : QStringLiteral(" WHERE ") + where.texto) + orden,
                   where.valores);
    return c;
}

// The common frame of both printouts: the rows read, nothing printed without one; the heading,
// one line a row (`linea` prints it and adds its amounts), the totals, the count and `cierre`.
FinReporteChequesOC ImprimeChequesOC(const ConexionRef& con, const CondicionSQL& consulta, const QString& titulo,
                                     const QString& opciones, int ancho, const QString& columnas1,
                                     const QString& columnas2, const std::function<void(sql::Recordset&)>& linea,
                                     const std::function<void()>& totales, const QStringList& cierre)
{
    const RecordsetRef rs = LeeConReintento(con, consulta.texto, consulta.valores);
    if (!rs) return FinReporteChequesOC::Falla;
    // Left before the printer is touched, so no document is open when there is nothing to print.
    if (rs->EOF_()) return FinReporteChequesOC::SinDatos;
    const QString raya(ancho, QLatin1Char('-'));
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, QStringLiteral(" "));
    gImpresora.IniciaDocumento();
    gImpresora.ConfiguraPagina(-1, -1, 2, 1);
    gImpresora.Titulo(titulo);
    // These five lines are the page heading, in this order; they are handed over before the first
    // row is printed.
    for (const QString& e : {QStringLiteral("OPCIONES DE IMPRESION: ") + opciones, raya, columnas1, columnas2, raya})
        gImpresora.AgregaEncabezado(e);
    int registros = 0;
    for (; !rs->EOF_(); rs->MoveNext()) {
        // The callback reads the current row and must not move the recordset, since the loop does
        // that.
        linea(*rs);
        ++registros;
    }
    gImpresora.ImprimeLinea(QStringLiteral("  "));
    // Has to come after the loop: the amounts it prints were added up by `linea`.
    totales();
    gImpresora.ImprimeLinea(QStringLiteral("  "));
    gImpresora.ImprimeLinea(QStringLiteral("   TOTAL DE REGISTROS: ") + QString::number(registros));
    for (const QString& l : cierre) gImpresora.ImprimeLinea(l);
    gImpresora.SaltoPagina();
    // The caller warns about overflowed totals on Impreso alone, so a document that did not finish
    // brings no such warning.
    return gImpresora.TerminaDocumento() ? FinReporteChequesOC::Impreso : FinReporteChequesOC::Falla;
}

}  // namespace

QString FechaChequesOC(const QDate& fecha)
{
    // 01/01/1900 and earlier stand for no date and print blank. Otherwise the day has two digits,
    // as in "05/", followed by the month in capital letters and the year.
    if (!fecha.isValid() || fecha <= QDate(1900, 1, 1)) return {};
    return QStringLiteral("%1/%2/%3")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(Mes2Letra(fecha.month(), 1).toUpper())
        .arg(fecha.year());
}

QString ProveedorChequesOC(int32_t clave, const QString& nombre)
{
    const QString n = nombre.trimmed();
    // Fits the 44-character supplier field of both line templates: 5 digits and a blank, up to 35
    // characters of name, and 3 dots. Key 42 gives "00042 "; a name of 35 characters stays whole,
    // one of 36 is cut to 35 plus the dots.
    return QStringLiteral("%1 ").arg(clave, 5, 10, QLatin1Char('0')) +
           (n.size() > 35 ? n.left(35) + QStringLiteral("...") : n);
}

int DesfaseChequesOC(const QDate& estimada, const QDate& real)
{
    // Positive when the real date is later: estimated 10/05 and real 13/05 give 3, real 08/05
    // gives -2. With either date missing the lag is 0, the same as for a stage that was met on its
    // day.
    if (!estimada.isValid()) return 0;
    return int(estimada.daysTo(real.isValid() ? real : estimada));
}

// The null condition asks for the text alone.
QString OpcionesSolCheques(const CriteriosChequesOC& c, const QDate& hoy) { return FiltrosSolCheques(c, hoy, nullptr); }

QString OpcionesEtapasCheque(const CriteriosChequesOC& c, const QDate& hoy)
{
    return FiltrosEtapasCheque(c, hoy, nullptr);
}

// ImprimeSolCheques reads the columns by position, 0 to 12, so a new column belongs at the end of
// the list. An order with 2 invoices and 1 cheque gives 2 rows. In the sort, -1 puts rows without
// an invoice or cheque ahead of numbered ones.
CondicionSQL ConsultaSolCheques(const CriteriosChequesOC& c, const QDate& hoy)
{
    CondicionSQL where;
    FiltrosSolCheques(c, hoy, &where);
    // Every request with a catalogued supplier; each invoice and each cheque of its order, when any.
    return Consulta(QStringLiteral("SELECT s.SMSC_FolioORC, s.CSC_SolCheque, f.CFA_NumFactura, s.PRO_Clave, p.PRO_Nombre, "
                                   "f.CFA_Importe, c.CCH_FolioCheque, c.CCH_FechaCheque, c.CCH_Banco, c.CCH_Recibio, "
                                   "s.DYD_ClaveDire, s.SDD_ClaveSubDire, s.DYD_ClaveDepa FROM COM_SolCheque s "
                                   "INNER JOIN GEN_Proveedor p ON p.PRO_Clave = s.PRO_Clave "
                                   "LEFT JOIN COM_Factura f ON f.SMSC_FolioORC = s.SMSC_FolioORC "
                                   "LEFT JOIN COM_Cheque c ON c.SMSC_FolioORC = s.SMSC_FolioORC"),
                    where,
                    QStringLiteral(" ORDER BY s.CSC_SolCheque, s.SMSC_FolioORC, COALESCE(f.CFA_NumFactura, -1), "
                                   "COALESCE(c.CCH_FolioCheque, -1)"));
}

// Read by position too, 0 to 14, in ImprimeEtapasCheque. Sorting by stage first keeps each stage's
// rows together when all stages are printed.
CondicionSQL ConsultaEtapasCheque(const CriteriosChequesOC& c, const QDate& hoy)
{
    CondicionSQL where;
    FiltrosEtapasCheque(c, hoy, &where);
    // Each stage entry whose stage and state exist, of an order with invoices and requests;
    // its cheques when any.
    return Consulta(QStringLiteral("SELECT o.SMSC_FolioORC, f.CFA_NumFactura, o.PRO_Clave, p.PRO_Nombre, f.CFA_Importe, "
                                   "s.CSC_SolCheque, s.CSC_FechaSol, e.CET_IdEtapa, d.CED_Descripcion, e.COE_FechaEnt, "
                                   "e.COE_FechaReal, c.CCH_FolioCheque, c.CCH_FechaCheque, c.CCH_Banco, c.CCH_Recibio "
                                   "FROM COM_OrdenCOMPRA o INNER JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave "
                                   "INNER JOIN COM_OrdenesEtapa e ON e.SMSC_FolioORC = o.SMSC_FolioORC "
                                   "INNER JOIN COM_Etapas t ON t.CET_IdEtapa = e.CET_IdEtapa "
                                   "INNER JOIN COM_EtapasDetalle d ON d.CET_IdEtapa = e.CET_IdEtapa AND "
                                   "d.CED_IdDetalle = e.CED_IdDetalle "
                                   "INNER JOIN COM_Factura f ON f.SMSC_FolioORC = o.SMSC_FolioORC "
                                   "INNER JOIN COM_SolCheque s ON s.SMSC_FolioORC = o.SMSC_FolioORC "
                                   "LEFT JOIN COM_Cheque c ON c.SMSC_FolioORC = o.SMSC_FolioORC"),
                    where,
                    QStringLiteral(" ORDER BY e.CET_IdEtapa, COALESCE(c.CCH_FolioCheque, -1), o.SMSC_FolioORC, "
                                   "COALESCE(f.CFA_NumFactura, -1), s.CSC_SolCheque, e.CED_IdDetalle"));
}

namespace {

// `sql` must give the number first and the description second. Each row is appended to the entries
// already in `l`, so 3 and "Firma" add "3_Firma". A failed read gives nothing, which differs from
// an empty list.
std::optional<QStringList> Elecciones(const ConexionRef& con, const QString& sql, const QVariantList& valores,
                                      QStringList l)
{
    const RecordsetRef rs = LeeConReintento(con, sql, valores);
    if (!rs) return std::nullopt;
    for (; !rs->EOF_(); rs->MoveNext())
        l << QString::number(NuloALargo(rs->Campo(0))) + QLatin1Char('_') + NuloATexto(rs->Campo(1)).trimmed();
    return l;
}

}  // namespace

std::optional<QStringList> EleccionesEtapas(const ConexionRef& con)
{
    // Starts from an empty list, with no entry for all stages; that choice is the criteria's
    // `unaEtapa`.
    return Elecciones(con, QStringLiteral("SELECT CET_IdEtapa, CET_EtaDescripcion FROM COM_Etapas ORDER BY CET_IdEtapa"),
                      {}, {});
}

std::optional<QStringList> EleccionesEstados(const ConexionRef& con, int32_t etapa)
{
    // kTodosLosEstados stands first whatever the table holds, so after a good read the list has at
    // least one entry.
    return Elecciones(con,
                      QStringLiteral("SELECT CED_IdDetalle, CED_Descripcion FROM COM_EtapasDetalle WHERE CET_IdEtapa = ? "
                                     "ORDER BY CED_IdDetalle"),
                      {etapa}, {kTodosLosEstados});
}

// Takes the text before the first underscore.
int32_t IdEleccion(const QString& eleccion) { return TextoALargo(eleccion.section(QLatin1Char('_'), 0, 0)); }

// Takes all that follows the first underscore, so a description may hold more of them: "3_A_B"
// gives "A_B". Without an underscore it is empty.
QString DescripcionEleccion(const QString& eleccion) { return eleccion.section(QLatin1Char('_'), 1); }

FinReporteChequesOC ImprimeSolCheques(const ConexionRef& con, const CriteriosChequesOC& c, const QDate& hoy)
{
    // Totals past the money type print blank (told once the printout is out), never short of a row.
    reportes_tesoreria::TotalReporte solicitado, pagado;
    const auto linea = [&](sql::Recordset& rs) {
        // A row with a cheque counts its invoice amount as paid, one without it as requested, and
        // not as both: 1,500.00 with a cheque adds 0 to `solicitado` and 1,500.00 to `pagado`.
        const bool cheque = HayNumeroRastreo(rs.Campo(6));
        const Moneda importe = ImporteRastreo(rs.Campo(5));
        const Moneda sol = cheque ? Moneda() : importe;
        const Moneda pag = cheque ? importe : Moneda();
        solicitado.Suma(sol);
        pagado.Suma(pag);
        // The order must match the fields of kLineaSolCheques. Without a cheque its number goes as
        // 0 and its date, bank and receiver as blank texts.
        gImpresora.ImprimeFormato(
            kLineaSolCheques,
            {NuloALargo(rs.Campo(0)), NuloALargo(rs.Campo(1)), NumeroRastreo(rs.Campo(2)),
             ProveedorChequesOC(NuloALargo(rs.Campo(3)), NuloATexto(rs.Campo(4))),
             reportes_tesoreria::ImporteReporte(sol), reportes_tesoreria::ImporteReporte(pag),
             NumeroRastreo(rs.Campo(6)), cheque ? FechaChequesOC(FechaRastreo(rs.Campo(7))) : QString(),
             cheque ? NuloATexto(rs.Campo(8)) : QString(), cheque ? NuloATexto(rs.Campo(9)) : QString(),
             NuloALargo(rs.Campo(10)), NuloALargo(rs.Campo(11)), NuloALargo(rs.Campo(12))});
    };
    // The template grows in separate statements so that the two calls, which share `valores`, run
    // in the order of their columns. Inside one expression that order would not be guaranteed.
    const auto totales = [&] {
        QVariantList valores;
        QString plantilla = kTotalesSolCheques;
        plantilla += reportes_tesoreria::ImagenTotalReporte(solicitado.Valor(), kImagenTotalSolCheques, valores);
        plantilla += QLatin1Char(' ');
        plantilla += reportes_tesoreria::ImagenTotalReporte(pagado.Valor(), kImagenTotalSolCheques, valores);
        gImpresora.ImprimeFormato(plantilla, valores);
    };
    // The callbacks hold references to the totals above, which works because they run before this
    // call returns.
    const FinReporteChequesOC fin =
        ImprimeChequesOC(con, ConsultaSolCheques(c, hoy), kTituloSolCheques, OpcionesSolCheques(c, hoy),
                         kAnchoSolCheques, kColumnasSolCheques1, kColumnasSolCheques2, linea, totales, {});
    // Told just for a finished printout; one overflowed total of the two is enough.
    reportes_tesoreria::AvisaTotalesExcedidos(fin == FinReporteChequesOC::Impreso && (!solicitado.Valor() || !pagado.Valor()),
                                              kTituloSolCheques);
    return fin;
}

FinReporteChequesOC ImprimeEtapasCheque(const ConexionRef& con, const CriteriosChequesOC& c, const QDate& hoy)
{
    // A total past the money type prints blank (told once the printout is out), never short of a row.
    reportes_tesoreria::TotalReporte total;
    const auto linea = [&](sql::Recordset& rs) {
        const int32_t etapa = NuloALargo(rs.Campo(7));
        const bool s5 = etapa == kEtapaCheque;
        // The statement repeats an invoice for each stage of its order. Taking the amount at
        // kEtapaCheque alone keeps the total from multiplying: 1,000.00 on an order with three
        // stages, the cheque's among them, adds 1,000.00 and not 3,000.00, given one request and
        // one cheque.
        const Moneda importe = s5 ? ImporteRastreo(rs.Campo(4)) : Moneda();
        total.Suma(importe);
        const QDate estimada = FechaRastreo(rs.Campo(9));
        const QDate real = FechaRastreo(rs.Campo(10));
        const QString nada;
        // Both templates take the same 14 values. The cheque stage fills the cheque's fields and
        // blanks the dates and lag; other stages do the reverse. Number and blank text are wrapped
        // in QVariant because both arms of a conditional need one type.
        gImpresora.ImprimeFormato(
            s5 ? kLineaEtapaCheque : kLineaEtapas,
            {NuloALargo(rs.Campo(0)), NumeroRastreo(rs.Campo(1)),
             ProveedorChequesOC(NuloALargo(rs.Campo(2)), NuloATexto(rs.Campo(3))),
             reportes_tesoreria::ImporteReporte(importe), NuloALargo(rs.Campo(5)),
             FechaChequesOC(FechaRastreo(rs.Campo(6))),
             QString::number(etapa) + QLatin1Char('-') + NuloATexto(rs.Campo(8)).trimmed(),
             s5 ? nada : FechaChequesOC(estimada), s5 ? nada : FechaChequesOC(real),
             s5 ? QVariant(nada) : QVariant(DesfaseChequesOC(estimada, real)),
             s5 ? QVariant(NumeroRastreo(rs.Campo(11))) : QVariant(nada),
             s5 ? FechaChequesOC(FechaRastreo(rs.Campo(12))) : nada, s5 ? NuloATexto(rs.Campo(13)) : nada,
             s5 ? NuloATexto(rs.Campo(14)) : nada});
    };
    const auto totales = [&] {
        QVariantList valores;
        const QString imagen = reportes_tesoreria::ImagenTotalReporte(total.Valor(), kImagenTotalEtapas, valores);
        gImpresora.ImprimeFormato(kTotalesEtapas + imagen, valores);
    };
    // Kept in a variable because the warning about an overflowed total carries the same title as
    // the printout.
    const QString titulo =
        kTituloEtapasCheque + (c.unaEtapa ? QStringLiteral("ETAPA: ") + c.descripcionEtapa : QStringLiteral("TODAS LAS ETAPAS"));
    // The closing lines, a blank one and the note explaining DESF., are printed after the count of
    // rows.
    const FinReporteChequesOC fin =
        ImprimeChequesOC(con, ConsultaEtapasCheque(c, hoy), titulo, OpcionesEtapasCheque(c, hoy), kAnchoEtapasCheque,
                         kColumnasEtapas1, kColumnasEtapas2, linea, totales, {QStringLiteral("  "), kNotaDesfase});
    reportes_tesoreria::AvisaTotalesExcedidos(fin == FinReporteChequesOC::Impreso && !total.Valor(), titulo);
    return fin;
}

}  // namespace provexa::solicitudes_pago
