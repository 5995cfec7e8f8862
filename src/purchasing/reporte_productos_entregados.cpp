/*
 * Reads the requested or bought quantities and the warehouse's deliveries with two separate
 * queries, then joins them in memory while printing. The deliveries go into a hash under product,
 * account and, unless budgets are checked by account alone, cost centre; a base line looks its own
 * up under the same key. The base lines come sorted by the chosen grouping, and a change in that
 * column opens a new heading. FormatoDe supplies the column heads and the line mask, so a change
 * to a mask has to go with a change to the values the print loop passes.
 */
#include "purchasing/reporte_productos_entregados.h"

#include <QHash>
#include <QTime>
#include <optional>
#include <vector>

#include "budget/ccostos_usuario.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "budget/presupuesto_disponible.h"
#include "catalogs/impresion_comun.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_fecha.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/cifras_reporte_compras.h"

namespace provexa::compras {

using impresion::CampoTexto;
using catalogos::Blancos;

namespace {

using C = CriteriosProductosEntregados;

// Whole days, without the wide bounds the other reports give an empty date.
CondicionSQL Periodo(const C& c, const QString& columna)
{
    // Both ends count: 1 to 31 March becomes 1 March 00:00:00 to 31 March 23:59:59, so what is
    // dated during the last day is included.
    return CondicionSQL(columna + QStringLiteral(" BETWEEN ? AND ?"),
                        {QDateTime(c.fechas.inicial, QTime(0, 0)), QDateTime(c.fechas.final_, QTime(23, 59, 59))});
}

CondicionSQL Productos(const C& c, const QString& columna)
{
    // A blank list leaves the condition empty, which lets both queries add it without testing for
    // it first.
    CondicionSQL p;
    if (!c.productos.trimmed().isEmpty()) CondicionLista(p, columna, c.productos, true);
    return p;
}

// When this setting is on, the cost centre drops out of the matching key and out of the base
// query's filter. Both places ask here, so they cannot disagree.
bool SoloCuenta() { return Parametros().EMP_PttosValidarSoloCuenta; }

// One delivery: a requisition line.
struct Entrega {
    long folio = 0;
    QDate fecha;
    // The amount is read from its own column, not worked out here from quantity and cost.
    Moneda cantidad, costo, importe;
};

// Builds the key that ties a delivery to its base line; storing and looking up must both go
// through it. The codes are trimmed so that padding does not prevent a match, and the separator
// keeps "A1" + "2" apart from "A" + "12". With SoloCuenta the third part is empty, so deliveries
// match whatever their cost centre.
QString LlaveEntrega(const QString& codigo, const QString& cuenta, const QString& ccosto)
{
    return codigo.trimmed() + QLatin1Char('\x1f') + cuenta.trimmed() + QLatin1Char('\x1f') +
           (SoloCuenta() ? QString() : ccosto.trimmed());
}

struct Base {
    QString cuenta, ccosto, codigo, descripcion;
    // The statement's sum of the quantities; none when it does not fit the money type.
    std::optional<Moneda> cantidad;
};

// The templates of the chosen layout.
struct Formato {
    // The heads and the rule go into the page heading; `linea` is the mask for the detail lines
    // and for the totals printed beneath them.
    QString titulo, tipo, encabezado1, encabezado2, regla, linea;
};

// Picks one of three layouts. The summary is tested first, so `importes` has no effect unless
// `detalle` is set too.
Formato FormatoDe(const C& c)
{
    const QString cinco = Blancos(5);
    Formato f;
    if (!c.detalle) {
        f.titulo = QStringLiteral("PRODUCTOS SOLICITADOS / ENTREGAD0S DEL  ");
        f.tipo = QStringLiteral("Reporte Tipo: RESUMEN");
        f.encabezado1 = QStringLiteral("          P R O D U C T O                                     C A N T I D A D             "
                                       "S A L D O   ") + cinco;
        f.encabezado2 = QStringLiteral(" CODIGO                  DESCRIPCION                    SOLICITADA       ENTREGADA      "
                                       "SOLIC.-ENTREG.") + cinco;
        // The rule is as long as the line below it: 17 + 2 + 32 for the texts and 51 for the three
        // figures with their gaps make 102.
        f.regla = QString(102, QLatin1Char('-')) + cinco;
        f.linea = CampoTexto(17) + QStringLiteral("  ") + CampoTexto(32) +
                  QStringLiteral("     ###,###,###     ###,###,###        ###,###,###") + cinco;
        return f;
    }
    f.titulo = c.comprados ? QStringLiteral("PRODUCTOS COMPRADOS / ENTREGAD0S  ") : QStringLiteral("PRODUCTOS SOLICITADOS / ENTREGAD0S  ");
    f.tipo = QStringLiteral("Reporte Tipo: DETALLE");
    if (!c.importes) {
        f.encabezado1 = QStringLiteral("          P R O D U C T O                           CANTIDAD       CANTIDAD   ") + cinco;
        f.encabezado2 = (c.comprados ? QStringLiteral(" CODIGO                 DESCRIPCION                 COMPRADA       "
                                                      "ENTREGADA   FOLIO       FECHA     ")
                                     : QStringLiteral(" CODIGO                 DESCRIPCION                 SOLICITADA     "
                                                      "ENTREGADA   FOLIO       FECHA     ")) +
                        cinco;
        f.regla = QString(101, QLatin1Char('-')) + cinco;
        // Six slots: code, description, two quantities, folio and date. Their widths add up to the
        // 101 dashes of the rule.
        f.linea = CampoTexto(17) + QStringLiteral("  ") + CampoTexto(32) +
                  QStringLiteral(" ###,###,###  ###,###,###  #######    ") + CampoTexto(12) + cinco;
        return f;
    }
    f.encabezado1 = QStringLiteral("          P R O D U C T O                   CANTIDAD    CANTIDAD   ");
    f.encabezado2 = c.comprados ? QStringLiteral(" CODIGO                 DESCRIPCION         COMPRADA   ENTREGADA      COSTO        "
                                                 "IMPORTE  FOLIO       FECHA   ")
                                : QStringLiteral(" CODIGO                 DESCRIPCION         SOLICITADA ENTREGADA      COSTO        "
                                                 "IMPORTE  FOLIO       FECHA   ");
    f.regla = QString(112, QLatin1Char('-'));
    // Eight slots, with cost and amount before the folio. The description shrinks from 32 to 26 to
    // make room, the trailing blanks are dropped, and the line comes to the 112 characters of the
    // rule.
    f.linea = CampoTexto(17) + QStringLiteral("  ") + CampoTexto(26) +
              QStringLiteral(" #,###,### #,###,### ###,###.#0 ###,###,###.#0 ####### ") + CampoTexto(12);
    return f;
}

}  // namespace

// Builds one SELECT for either source. Both sources use the aliases SC and SD and return the sum
// in the same position, so the shared filters and the reader need not know which one was chosen.
CondicionSQL ConsultaBaseProductosEntregados(const C& c)
{
    CondicionSQL f;
    if (c.comprados) {
        // COALESCE keeps the orders whose status is null: a bare comparison with null is not true
        // in SQL and would drop them.
        f.Y(CondicionSQL(QStringLiteral("COALESCE(SC.ORDC_EstatusC, '') <> 'C' AND SC.ORDC_EntregarEN = ?"), {c.almacen}));
        f.Y(Periodo(c, QStringLiteral("SC.ORDC_FechaELAB")));
    } else {
        // Situations 3 and 4 are the rejected and cancelled requests, which are not expected to be
        // delivered.
        f.Y(CondicionSQL(QStringLiteral("SC.SMSC_Situacion <> 3 AND SC.SMSC_Situacion <> 4 AND SC.SMSC_ParaUsoEn = ?"),
                         {c.almacen}));
        f.Y(Periodo(c, QStringLiteral("SC.SMSC_FechaSolMA")));
    }
    f.Y(Productos(c, QStringLiteral("SD.PRD_Codigo")));
    f.Y(CondicionNivelesColumna(c.nivelesCuenta, gLongitudesCuenta, QStringLiteral("SD.SMSD_Cuenta")));
    if (!SoloCuenta()) f.Y(CondicionNivelesColumna(c.nivelesCCosto, gLongitudesCCosto, QStringLiteral("SD.SMSD_CCostos")));
    // The header join takes the date as well as the number, so a line only meets the header that
    // agrees on both.
    const QString desde =
        c.comprados ? QStringLiteral(", SUM(SD.ORDC_Cantidad) AS SMSD_Cantidad FROM COM_OrdenCOMPRAD SD"
                                     " INNER JOIN COM_OrdenCOMPRA SC ON SC.SMSC_FolioORC = SD.SMSC_FolioORC"
                                     " AND SC.ORDC_FechaELAB = SD.ORDC_FechaELAB")
                    : QStringLiteral(", SUM(SD.SMSD_Cantidad) AS SMSD_Cantidad FROM COM_SolicMaterialD SD"
                                     " INNER JOIN COM_SolicMaterialC SC ON SC.SMSC_Consecutivo = SD.SMSC_Consecutivo"
                                     " AND SC.SMSC_FechaSolMA = SD.SMSC_FechaSolMA");
    // Indexed by `agrupacion`, so the entries must stay in the order of the enum. Each sorts first
    // by the column its grouping breaks on; otherwise the same heading would come up several times
    // in the report.
    static const char* const kOrden[] = {
        " GROUP BY SD.SMSD_Cuenta, SD.SMSD_CCostos, SD.SMSD_Partida, SD.PRD_Codigo, PR.PRD_Descripcion"
        " ORDER BY SD.SMSD_Cuenta COLLATE ESPANOL, SD.PRD_Codigo COLLATE ESPANOL",
        " GROUP BY SD.SMSD_CCostos, SD.SMSD_Cuenta, SD.SMSD_Partida, SD.PRD_Codigo, PR.PRD_Descripcion"
        " ORDER BY SD.SMSD_CCostos COLLATE ESPANOL, SD.PRD_Codigo COLLATE ESPANOL",
        " GROUP BY SD.PRD_Codigo, SD.SMSD_CCostos, SD.SMSD_Cuenta, SD.SMSD_Partida, PR.PRD_Descripcion"
        " ORDER BY SD.PRD_Codigo COLLATE ESPANOL, SD.SMSD_CCostos COLLATE ESPANOL",
    };
    // The placeholders are all in the WHERE text, so `f.valores` is already in the order in which
    // they appear.
    return CondicionSQL(QStringLiteral("SELECT SD.SMSD_Cuenta, SD.SMSD_CCostos, SD.SMSD_Partida, SD.PRD_Codigo, PR.PRD_Descripcion") +
                            desde + QStringLiteral(" INNER JOIN GEN_Producto PR ON PR.PRD_Codigo = SD.PRD_Codigo WHERE ") +
                            f.texto + QString::fromLatin1(kOrden[c.agrupacion]),
                        f.valores);
}

// Takes no account or cost centre filter: a delivery that matches no base line is loaded but never
// looked up, so it does not print.
CondicionSQL ConsultaEntregas(const C& c)
{
    CondicionSQL f(QStringLiteral("RC.ALM_Clave = ?"), {c.almacen});
    f.Y(Periodo(c, QStringLiteral("RC.CRQ_Fecha")));
    f.Y(Productos(c, QStringLiteral("RD.PRD_Codigo")));
    // The order by folio and date survives into the hash, since deliveries are appended as they
    // are read, and it becomes the order in which they print under their base line.
    return CondicionSQL(QStringLiteral("SELECT RD.PRD_Codigo, RD.DRQ_Cuenta, RD.DRQ_CCosto, RC.CRQ_Folio, RC.CRQ_Fecha,"
                                       " RD.DRQ_Cantidad, RD.DRQ_Costo, RD.DRQ_Importe"
                                       " FROM INV_DetalleRequisicion RD"
                                       " INNER JOIN INV_CuerpoRequisicion RC ON RC.CRQ_Folio = RD.CRQ_Folio AND RC.CRQ_Fecha = RD.CRQ_Fecha"
                                       " WHERE ") +
                            f.texto + QStringLiteral(" ORDER BY RD.PRD_Codigo, RC.CRQ_Folio, RC.CRQ_Fecha"),
                        f.valores);
}

// Loads both result sets, then makes a single pass over the base lines. Falla covers a failed
// query and a document that could not be finished; SinDatos and SinCCostos are returned after a
// message and before anything is printed.
FinProductosEntregados ImprimeProductosEntregados(const ConexionRef& con, const C& c)
{
    // The accounts' and cost centres' names are read on the accounting connection, open for the
    // length of this report.
    ContextoSesion ctx;
    ctx.AbreContable();
    // Takes the connection's error text into a local before the message box opens, and returns the
    // outcome so that callers can leave in one statement.
    const auto falla = [&] {
        const QString e = con->DescripcionError();
        Mensaje(QStringLiteral("Error: ") + e, Icono::Critico, textos::kTituloErrorEntregados);
        return FinProductosEntregados::Falla;
    };
    // Everything is read before the document begins: a refusal or a failure leaves no job.
    const CondicionSQL base = ConsultaBaseProductosEntregados(c);
    const auto rs = con->Ejecuta(base.texto, base.valores);
    if (!rs) return falla();
    std::vector<Base> bases;
    // Column 2, the budget item, is passed over, yet it is part of the grouping: rows that differ
    // only in it stay separate base lines.
    for (; !rs->EOF_(); rs->MoveNext())
        bases.push_back({NuloATexto(rs->Campo(0)), NuloATexto(rs->Campo(1)), NuloATexto(rs->Campo(3)),
                         NuloATexto(rs->Campo(4)), ImporteSumadoLeido(rs->Campo(5))});
    if (bases.empty()) {
        Mensaje(textos::kNoHayRegistros, Icono::Informacion, c.titulo);
        return FinProductosEntregados::SinDatos;
    }
    // With this setting on, each line is checked against the user's cost centres, so an empty list
    // ends the report here, before the deliveries are read.
    const bool porCCosto = Parametros().EMP_PttosValidarCuentayCCosto;
    if (porCCosto && gCCostosUsuario.isEmpty()) {
        Mensaje(kSinCCostosAutorizados, Icono::Critico, QStringLiteral("VALIDAR PRESUPUESTO"));
        return FinProductosEntregados::SinCCostos;
    }
    const CondicionSQL consultaEntregas = ConsultaEntregas(c);
    const auto re = con->Ejecuta(consultaEntregas.texto, consultaEntregas.valores);
    if (!re) return falla();
    // The deliveries of one key, in the order of the query.
    QHash<QString, std::vector<Entrega>> entregas;
    for (; !re->EOF_(); re->MoveNext())
        entregas[LlaveEntrega(NuloATexto(re->Campo(0)), NuloATexto(re->Campo(1)), NuloATexto(re->Campo(2)))].push_back(
            {NuloALargo(re->Campo(3)), NuloAFecha(re->Campo(4)), LeeMoneda(re->Campo(5)), LeeMoneda(re->Campo(6)),
             LeeMoneda(re->Campo(7))});

    const Formato f = FormatoDe(c);
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    // From here to TerminaDocumento the function has no early return, so a document that was begun
    // is also ended.
    gImpresora.IniciaDocumento();
    gImpresora.ConfiguraPagina(12, 8, 2, 0);
    gImpresora.Titulo(f.titulo + c.fechas.Titulo(), 2);
    gImpresora.AgregaEncabezado(f.tipo, 0);
    const QDate hoy = QDate::currentDate();
    gImpresora.AgregaEncabezado(QStringLiteral("Impreso el:") + DiaSemanaCorto(hoy).toUpper() + QStringLiteral(" - ") +
                                    catalogos::FechaDiaMesAnio(hoy),
                                0);
    gImpresora.AgregaEncabezado(QStringLiteral("A las     :           ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                                0);
    for (const QString& e : {QStringLiteral("Filtro Cuenta : ") + c.filtroCuenta,
                             QStringLiteral("Filtro Centro de Costo:") + c.filtroCCosto, QString(), f.encabezado1,
                             f.encabezado2, f.regla})
        gImpresora.AgregaEncabezado(e);

    const bool productoCCosto = c.agrupacion == C::ProductoCCosto;
    const QString cinco = Blancos(5);
    // Sums are exact: one that does not fit prints blank and is told once, at the end.
    CifrasReporteCompras cifras;
    // `importeGeneral` runs over the whole report, while `solicitadoProducto` starts again at each
    // product heading.
    TotalExacto importeGeneral, solicitadoProducto;
    // Counts summary lines only. In the detail layouts it stays at 0, which keeps totalProducto
    // from printing there.
    int lineasProducto = 0;
    QString codigoAnterior;
    // Reads the running values by reference, so it has to be called while they and
    // `codigoAnterior` still belong to the product being closed.
    const auto totalProducto = [&] {
        // With a single line the total would only repeat it.
        if (lineasProducto < 2) return;
        gImpresora.ImprimeFormato(CampoTexto(57) + QLatin1Char(' ') + CampoTexto(12) + cinco, QString(), QStringLiteral("---------"));
        cifras.Imprime(f.linea, QString(), QStringLiteral("            Total Código ") + codigoAnterior + QStringLiteral(" : "),
                       solicitadoProducto.Valor(), QString(), QString(), QString());
        gImpresora.ImprimeLinea(QStringLiteral(" "));
    };
    QString grupoAnterior;
    bool primera = true;
    for (const Base& b : bases) {
        const QString grupo = c.agrupacion == C::CuentaProducto ? b.cuenta : c.agrupacion == C::CCostoProducto ? b.ccosto : b.codigo;
        if (primera || (grupo != grupoAnterior && !grupoAnterior.isEmpty())) {
            // The total of the finished product goes out before the counters are cleared for the
            // next one.
            if (productoCCosto && !primera) totalProducto();
            if (productoCCosto) {
                lineasProducto = 0;
                solicitadoProducto = TotalExacto();
            }
            const QString encabezado =
                c.agrupacion == C::CuentaProducto   ? b.cuenta + QLatin1Char(' ') + BuscaNombreCuenta(ctx.contable, b.cuenta)
                : c.agrupacion == C::CCostoProducto ? b.ccosto + QLatin1Char(' ') + BuscaNombreCCosto(ctx.contable, b.ccosto)
                                                    : b.codigo + QLatin1Char(' ') + b.descripcion;
            gImpresora.ImprimeLinea(QStringLiteral(" "));
            gImpresora.ModoImpresion(11);
            gImpresora.ImprimeLinea(encabezado);
            gImpresora.ModoImpresion(12);
            if (!primera && !productoCCosto) gImpresora.ImprimeLinea(QStringLiteral(" "));
        }
        primera = false;
        // Recorded before the access check, so a heading is not printed again when the first lines
        // of its group are skipped.
        grupoAnterior = grupo;
        codigoAnterior = b.codigo;
        // A line of a cost centre the user may not see is left out before it reaches a sum, so the
        // totals cover only what is printed.
        if (porCCosto && AccesoCCostoUsuario(ctx, b.ccosto) != AccesoCCosto::Permitido) continue;
        solicitadoProducto.Agrega(b.cantidad);
        // When the product is already in the heading, the line is labelled with its cost centre;
        // in the other groupings it shows the product.
        const QString etiquetaA = productoCCosto ? b.ccosto : b.codigo;
        const QString etiquetaB = productoCCosto ? BuscaNombreCCosto(ctx.contable, b.ccosto.trimmed()) : b.descripcion;
        const auto it = entregas.constFind(LlaveEntrega(b.codigo, b.cuenta, b.ccosto));
        // A named object rather than a temporary: `suyas` is a reference and needs something that
        // lives to the end of the iteration.
        const std::vector<Entrega> ninguna;
        const std::vector<Entrega>& suyas = it == entregas.constEnd() ? ninguna : *it;
        if (!c.detalle) {
            // One line per base line: with 10 requested and deliveries of 4 and 3, it shows 10, 7
            // and a balance of 3.
            const std::optional<Moneda> entregado = SumaExacta(suyas, [](const Entrega& e) { return e.cantidad; });
            cifras.Imprime(f.linea, etiquetaA, etiquetaB, b.cantidad, entregado, RestaCifras(b.cantidad, entregado));
            ++lineasProducto;
            continue;
        }
        // A line with nothing delivered still prints, with its requested quantity and the delivery
        // columns blank.
        if (suyas.empty()) {
            cifras.Imprime(f.linea, etiquetaA, etiquetaB, b.cantidad, QString(), QString(), QString(), QString(), QString());
            continue;
        }
        TotalExacto entregado, costos, importes;
        bool primeraEntrega = true;
        for (const Entrega& e : suyas) {
            const QString fecha = catalogos::FechaDiaMesAnio(e.fecha);
            // The requested quantity on the first delivery only (an unknown sum blank there).
            const std::optional<QVariant> solicitado =
                !primeraEntrega ? std::optional<QVariant>(QVariant(QString()))
                : b.cantidad    ? std::optional<QVariant>(QVariant(b.cantidad->Texto()))
                                : std::nullopt;
            if (c.importes)
                cifras.Imprime(f.linea, primeraEntrega ? etiquetaA : QString(), primeraEntrega ? etiquetaB : QString(),
                               solicitado, e.cantidad, e.costo, e.importe, e.folio, fecha);
            else
                cifras.Imprime(f.linea, primeraEntrega ? etiquetaA : QString(), primeraEntrega ? etiquetaB : QString(),
                               solicitado, e.cantidad, e.folio, fecha);
            // Later deliveries leave the labels and the requested quantity blank, so that quantity
            // is not shown once per delivery.
            primeraEntrega = false;
            entregado.Agrega(e.cantidad);
            costos.Agrega(e.costo);
            importes.Agrega(e.importe);
            importeGeneral.Agrega(e.importe);
        }
        // One delivery is its own total.
        if (suyas.size() < 2) continue;
        const QString etiqueta = productoCCosto ? QStringLiteral("Total CCosto ") + b.ccosto + QStringLiteral(" : ")
                                                : QStringLiteral("Total Código ") + b.codigo + QStringLiteral(" : ");
        if (c.importes) {
            gImpresora.ImprimeFormato(CampoTexto(54) + QStringLiteral("   ") + CampoTexto(8) + QStringLiteral("  ") + CampoTexto(10) +
                                          QLatin1Char(' ') + CampoTexto(13),
                                      QString(), QStringLiteral("-------------"), QStringLiteral("----------"),
                                      QStringLiteral("--------------"));
            // The average of the costs; none when their sum does not fit.
            const std::optional<Moneda> suma = costos.Valor();
            // A plain mean, not weighted by quantity: costs of 10 and 20 give 15 even if the
            // quantities were 1 and 9. There are at least two deliveries here, so the divisor is
            // never 0.
            const std::optional<double> promedio =
                suma ? std::optional<double>(suma->ADoble() / double(suyas.size())) : std::nullopt;
            cifras.Imprime(f.linea, QString(), etiqueta, QString(), entregado.Valor(), promedio, importes.Valor(), QString(),
                           QString());
        } else {
            gImpresora.ImprimeFormato(CampoTexto(66) + QLatin1Char(' ') + CampoTexto(12) + cinco, QString(),
                                      QStringLiteral("---------"));
            cifras.Imprime(f.linea, QString(), QStringLiteral("            ") + etiqueta, QString(), entregado.Valor(),
                           QString(), QString());
        }
        gImpresora.ImprimeLinea(QStringLiteral(" "));
    }
    // The loop closes a product only when the next one begins, so the last one is closed here.
    if (productoCCosto) totalProducto();
    if (c.detalle && c.importes) {
        gImpresora.ImprimeFormato(Blancos(76) + CampoTexto(20), QStringLiteral("---------------"));
        // 39 + 33 + 19 characters end at column 91, where the amount column of the detail line
        // ends too.
        cifras.Imprime(Blancos(39) + CampoTexto(33) + QStringLiteral(" ###,###,###,###.#0"),
                       QStringLiteral("Total General Importe : "), importeGeneral.Valor());
        gImpresora.ImprimeLinea(QStringLiteral(" "));
    }
    if (!gImpresora.TerminaDocumento()) return FinProductosEntregados::Falla;
    cifras.Avisa(c.titulo);
    return FinProductosEntregados::Impreso;
}

}  // namespace provexa::compras
