/*
 * Builds the SQL for one of three reports on goals and their activities and prints it in a single
 * forward pass over the rows. ImprimirReporteMetas turns the filter into a condition and the
 * condition into a statement, and leaves before opening a document when the statement fails or
 * gives no row. DisposicionDe supplies the columns and templates of the chosen report, which the
 * loop fills with value lists in the same order. Headings and totals come from comparing each row
 * with the one before, so the printing depends on the order the statement asks for.
 */
#include "budget/reportes_metas.h"

#include "accountinglink/contexto_sesion.h"
#include "budget/cabeza_reportes.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {
namespace {

// Ends in a comma, so the columns particular to a report must follow it directly.
const QString kMetas = QStringLiteral(
    "SELECT MET_CCostos, MET_Clave, MET_Descripcion, MET_Meta, ACT_Clave, ACT_Descripcion, ");
// With an inner join a goal that has no activities gives no row and does not appear. The leading
// space matters, as the text is joined straight to the last column name.
const QString kUnion = QStringLiteral(
    " FROM PPT_Metas INNER JOIN PPT_Actividades ON MET_CCostos = ACT_CCostos AND MET_Clave = ACT_Meta");
// The print loop opens a group when the key changes from one row to the next; rows in another
// order would repeat headings and split the total of a cost centre.
const QString kOrden = QStringLiteral(" ORDER BY MET_CCostos, MET_Clave, ACT_Clave");
const QString kDinero = QStringLiteral("###,###,##0.00");
const QString kEventos = QStringLiteral("#######");
const QString kPorcentaje = QStringLiteral("##0.0");

QString Guiones(int n) { return QString(n, QLatin1Char('-')); }

// The text cut in pieces of `ancho` characters (one empty piece for an empty text).
QStringList Trozos(const QString& texto, int ancho)
{
    // The cut goes by position, even inside a word, and mid() gives a shorter last piece: 120
    // characters at a width of 57 give pieces of 57, 57 and 6.
    QStringList r;
    for (int i = 0; i < texto.size(); i += ancho) r << texto.mid(i, ancho);
    // Callers take first() without checking, so the list must not come back empty.
    if (r.isEmpty()) r << QString();
    return r;
}

// Columns of the lines of each report.
struct Disposicion {
    // Printed again under each goal heading, not once per page.
    QString encabezadoActividad;
    // Its fields must match, in number and order, the values the print loop collects for an
    // activity.
    QString plantillaActividad;
    // Holds only the description, for the pieces after the first.
    QString plantillaContinuacion;
    // Must equal the width of the description field in plantillaActividad: columns 18 to 74 hold
    // 57 characters.
    int anchoDescripcion = 57;
    // Stays empty, like the total templates, in a report that prints no totals.
    QString rayaTotal;
    QString plantillaTotal;
    // The same line for a cost total past the money type: its figure and the percentage over it
    // are text fields of their widths, left blank (a numeric field would print 0.00).
    QString plantillaTotalSinCosto;
};

// The last column of a picture placed at `columna`: a blank text field in its place ends there.
int FinDe(int columna, const QString& imagen) { return columna + int(imagen.size()) - 1; }

// Campo takes the first and last column of a text field, both included; En takes the first column,
// and the length of the text or picture decides where it ends.
Disposicion DisposicionDe(ReporteMetas r)
{
    Disposicion d;
    switch (r) {
    case ReporteMetas::Plan:
        d.encabezadoActividad = LineaColumnas()
                                    .En(7, QStringLiteral("ACTIVIDAD"))
                                    .En(18, QStringLiteral("DESCRIPCION"))
                                    .En(76, QStringLiteral("NO. EVENTOS"))
                                    .En(95, QStringLiteral("COSTO"))
                                    .En(102, QStringLiteral("MESES"))
                                    .En(113, QStringLiteral("RESPONSABLE"));
        // The cost picture has 12 characters from column 88 and the total's has 14 from column 86;
        // both end at column 99, so the decimals line up.
        d.plantillaActividad = LineaColumnas()
                                   .Campo(7, 13)
                                   .Campo(18, 74)
                                   .En(76, kEventos)
                                   .En(88, QStringLiteral("#,###,##0.00"))
                                   .Campo(102, 111)
                                   .Campo(113, 137);
        d.rayaTotal = LineaColumnas().En(86, Guiones(14));
        d.plantillaTotal = LineaColumnas().Campo(61, 84).En(86, kDinero);
        // The blank field covers the same columns as the picture it replaces: 86 + 14 - 1 = 99.
        d.plantillaTotalSinCosto = LineaColumnas().Campo(61, 84).Campo(86, FinDe(86, kDinero));
        break;
    case ReporteMetas::AvanceTrimestres:
        d.encabezadoActividad = LineaColumnas()
                                    .En(7, QStringLiteral("ACTIVIDAD"))
                                    .En(18, QStringLiteral("DESCRIPCION"))
                                    .En(76, QStringLiteral("NO. EVENTOS"))
                                    .En(89, QStringLiteral("TRIM-1"))
                                    .En(98, QStringLiteral("TRIM-2"))
                                    .En(107, QStringLiteral("TRIM-3"))
                                    .En(116, QStringLiteral("TRIM-4"))
                                    .En(127, QStringLiteral("TOTAL"))
                                    .En(135, QStringLiteral("%"));
        // The pictures end under the last letter of their headings: seven places from column 88
        // end at 94, as TRIM-1 does starting at 89.
        d.plantillaActividad = LineaColumnas()
                                   .Campo(7, 13)
                                   .Campo(18, 74)
                                   .En(76, kEventos)
                                   .En(88, kEventos)
                                   .En(97, kEventos)
                                   .En(106, kEventos)
                                   .En(115, kEventos)
                                   .En(125, kEventos)
                                   .En(133, kPorcentaje);
        break;
    case ReporteMetas::AvanceImportes:
        d.encabezadoActividad = LineaColumnas()
                                    .En(7, QStringLiteral("ACTIVIDAD"))
                                    .En(18, QStringLiteral("DESCRIPCION"))
                                    .En(106, QStringLiteral("COSTO"))
                                    .En(124, QStringLiteral("AVANCE"))
                                    .En(135, QStringLiteral("%"));
        d.plantillaActividad =
            LineaColumnas().Campo(7, 13).Campo(18, 95).En(97, kDinero).En(116, kDinero).En(133, kPorcentaje);
        // The description field here runs from column 18 to 95, which is 78 characters; the
        // default of 57 would break the text too early.
        d.anchoDescripcion = 78;
        d.rayaTotal = LineaColumnas().En(97, Guiones(14)).En(116, Guiones(14)).En(133, Guiones(5));
        d.plantillaTotal = LineaColumnas().Campo(72, 95).En(97, kDinero).En(116, kDinero).En(133, kPorcentaje);
        // Only the cost and the percentage become text fields. The spending keeps its numeric
        // picture, because it is still known when the cost total is not.
        d.plantillaTotalSinCosto = LineaColumnas()
                                       .Campo(72, 95)
                                       .Campo(97, FinDe(97, kDinero))
                                       .En(116, kDinero)
                                       .Campo(133, FinDe(133, kPorcentaje));
        break;
    }
    // Derived from the width so that it stays under the description: 17 + 57 = 74, or 17 + 78 = 95
    // in the wider layout.
    d.plantillaContinuacion = LineaColumnas().Campo(18, 17 + d.anchoDescripcion);
    return d;
}

// The first level of a cost-centre key: the characters of the first level of the mask.
int AnchoPrimerNivelCCosto()
{
    // The mask may be empty or start with a zero length; then the first 50 characters of the key
    // are taken, so SUBSTRING still gets a positive width.
    return !gLongitudesCCosto.empty() && gLongitudesCCosto.front() > 0 ? gLongitudesCCosto.front() : 50;
}

}  // namespace

// Writes each list back into the caller's filter as CondicionLista returns it. A box with nothing
// but blanks adds no condition and is left as typed.
CondicionSQL CondicionMetas(FiltroMetas& f)
{
    CondicionSQL c;
    // The last argument is true only for the cost centre, whose key is text; goals and activities
    // are numbers.
    if (!f.centros.trimmed().isEmpty()) f.centros = CondicionLista(c, QStringLiteral("MET_CCostos"), f.centros, true);
    if (!f.metas.trimmed().isEmpty()) f.metas = CondicionLista(c, QStringLiteral("MET_Clave"), f.metas, false);
    if (!f.actividades.trimmed().isEmpty())
        f.actividades = CondicionLista(c, QStringLiteral("ACT_Clave"), f.actividades, false);
    return c;
}

// Joins fixed text with the condition's text and hands on the condition's values untouched, so any
// placeholder added elsewhere in the statement would put the values out of step.
CondicionSQL ConsultaMetas(ReporteMetas reporte, const CondicionSQL& condicion)
{
    // An empty condition must leave out the word WHERE as well, or the statement would not parse.
    const QString donde = condicion.Vacia() ? QString() : QStringLiteral(" WHERE ") + condicion.texto;
    switch (reporte) {
    case ReporteMetas::Plan:
        return CondicionSQL(kMetas + QStringLiteral("ACT_NoEventos, ACT_Costo, ACT_Meses, ACT_Responsable") + kUnion +
                                donde + kOrden,
                            condicion.valores);
    case ReporteMetas::AvanceTrimestres:
        return CondicionSQL(kMetas + QStringLiteral("ACT_NoEventos, ACT_Trim1, ACT_Trim2, ACT_Trim3, ACT_Trim4") + kUnion +
                                donde + kOrden,
                            condicion.valores);
    case ReporteMetas::AvanceImportes: break;
    }
    // The width is a whole number of the session's mask, never typed text.
    const QString ancho = QString::number(AnchoPrimerNivelCCosto());
    // The same expression has to stand in the SELECT and in the GROUP BY of its half, so it is
    // built once and used twice.
    const QString ccRecibo = QStringLiteral("SUBSTRING(RD.SPD_CCosto, 1, %1)").arg(ancho);
    const QString ccSolicitud = QStringLiteral("SUBSTRING(S.SMSD_CCostos, 1, %1)").arg(ancho);
    // UNION ALL keeps both halves even when a receipt and an order give identical rows; UNION
    // would count them once. For an order line of 1000 whose product the request splits 3 and 1
    // between two goals, the shares are 750 and 250; if the quantities add up to zero or are all
    // NULL, two request rows take 500 each. The factor 1.0 prevents integer division. A NULL
    // status fails the <> test, so such a document is not counted.
    const QString gastado =
        QStringLiteral("SELECT ") + ccRecibo +
        QStringLiteral(" AS CC, RD.SPD_Meta AS Meta, RD.SPD_Actividad AS Actividad, SUM(RD.SPD_ImporteActual) AS Total"
                       " FROM COM_VDReciboSolicPago R INNER JOIN COM_VDReciboSolicPagoD RD ON R.SPA_Folio = RD.SPA_Folio"
                       " WHERE R.SPA_Estatus <> 'B' GROUP BY ") +
        ccRecibo + QStringLiteral(", RD.SPD_Meta, RD.SPD_Actividad UNION ALL SELECT ") + ccSolicitud +
        QStringLiteral(
            ", S.SMSD_Meta, S.SMSD_Actividad,"
            " SUM(OD.ORDC_Total * CASE WHEN Q.Cantidad > 0 THEN 1.0 * COALESCE(S.SMSD_Cantidad, 0) / Q.Cantidad"
            " ELSE 1.0 / Q.Renglones END)"
            " FROM COM_OrdenCOMPRA O INNER JOIN COM_OrdenCOMPRAD OD ON O.SMSC_FolioORC = OD.SMSC_FolioORC"
            " INNER JOIN COM_SolicMaterialDxMetas S ON O.SMSC_Consecutivo = S.SMSC_Consecutivo"
            " AND OD.PRD_Codigo = S.PRD_Codigo"
            " INNER JOIN (SELECT SMSC_Consecutivo, PRD_Codigo, SUM(SMSD_Cantidad) AS Cantidad, COUNT(*) AS Renglones"
            " FROM COM_SolicMaterialDxMetas GROUP BY SMSC_Consecutivo, PRD_Codigo) Q"
            " ON Q.SMSC_Consecutivo = S.SMSC_Consecutivo AND Q.PRD_Codigo = S.PRD_Codigo"
            " WHERE O.ORDC_EstatusC <> 'C' GROUP BY ") +
        ccSolicitud + QStringLiteral(", S.SMSD_Meta, S.SMSD_Actividad");
    // The LEFT JOIN keeps activities on which nothing was spent, and COALESCE shows them as 0. The
    // outer SUM adds the receipt row and the order row of an activity into one. The filter comes
    // after the derived table, which has no placeholders of its own.
    return CondicionSQL(kMetas + QStringLiteral("ACT_Costo, COALESCE(SUM(G.Total), 0) AS Total") + kUnion +
                            QStringLiteral(" LEFT JOIN (") + gastado +
                            QStringLiteral(") G ON ACT_CCostos = G.CC AND ACT_Meta = G.Meta AND ACT_Clave = G.Actividad") +
                            donde +
                            QStringLiteral(" GROUP BY MET_CCostos, MET_Clave, MET_Descripcion, MET_Meta, ACT_Clave, "
                                           "ACT_Descripcion, ACT_Costo") +
                            kOrden,
                        condicion.valores);
}

// The filter is taken by reference and comes back with its lists normalised, whatever the result.
FinReporteMetas ImprimirReporteMetas(const ContextoSesion& ctx, ReporteMetas reporte, FiltroMetas& f,
                                     const QString& titulo)
{
    const CondicionSQL consulta = ConsultaMetas(reporte, CondicionMetas(f));
    const RecordsetRef rs = EjecutaSP(ctx.empresa, false, consulta.texto, consulta.valores);
    if (!rs) return FinReporteMetas::Falla;
    // Checked before the document is started, so a selection without rows prints nothing.
    if (rs->EOF_()) {
        Mensaje(QStringLiteral("No se encontraron informacón con esos criterios, Verifique..."), Icono::Critico, titulo);
        return FinReporteMetas::SinDatos;
    }

    const QString m3 = QStringLiteral("   ");
    const Disposicion d = DisposicionDe(reporte);
    const bool importes = reporte == ReporteMetas::AvanceImportes;
    // The quarterly report has neither rule nor template for totals, so total() must not be called
    // for it.
    const bool conTotales = reporte != ReporteMetas::AvanceTrimestres;

    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(QStringLiteral("REPORTE DE METAS Y ACTIVIDADES"), 2);
    AgregaFechaHoraReporte();
    gImpresora.AgregaEncabezado(QStringLiteral(" "));
    gImpresora.AgregaEncabezado(m3 + QStringLiteral("CLAVE   DESCRIPCION                                                      "
                                                    "                                          META               "));
    // Three blanks and 134 signs reach column 137, where the widest templates also end.
    gImpresora.AgregaEncabezado(m3 + QString(134, QLatin1Char('=')));

    // Mode 12 is set again after the line, so that the lines that follow do not stay in mode 11.
    const auto negrita = [](const QString& plantilla, const QVariantList& valores) {
        gImpresora.ModoImpresion(11);
        gImpresora.ImprimeFormato(plantilla, valores);
        gImpresora.ModoImpresion(12);
    };
    // Costs are stored amounts summed exactly; a total past the money type prints blank (with
    // its percentage) and the user is told once. The spending is a share worked out by the
    // statement (see below), summed as it came.
    bool excedido = false;
    // Two separate pairs of sums: the first is cleared at each change of cost centre, the second
    // runs through the whole report.
    TotalExacto costoCC, costoTotal;
    double gastoCC = 0, gastoTotal = 0;
    // Prints a rule and a total line. The values are two for the plan and four for the spending
    // report, matching the fields of its templates; the blank strings fill the text fields of the
    // variant without cost.
    const auto total = [&](const QString& rotulo, const TotalExacto& costo, double gasto) {
        gImpresora.ImprimeLinea(d.rayaTotal);
        const std::optional<Moneda> c = costo.Valor();
        if (!c) excedido = true;
        QVariantList v{rotulo, c ? QVariant(c->Texto()) : QVariant(QString())};
        if (importes) v << gasto << (c ? QVariant(Porcentaje(gasto, c->ADoble())) : QVariant(QString()));
        negrita(c ? d.plantillaTotal : d.plantillaTotalSinCosto, v);
    };
    // The description field runs from column 12 to 114, the 103 characters by which the goal's
    // text is cut below.
    const QString plantillaMeta = LineaColumnas().Campo(4, 10).Campo(12, 114).Campo(119, 137);
    const QString plantillaMetaSigue = LineaColumnas().Campo(12, 114);

    QString ccAnterior;
    int metaAnterior = 0;
    // Needed because an empty cost centre in the first row would equal the initial ccAnterior, and
    // its heading would be missed.
    bool primero = true;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const auto campo = [&](const char* c) { return rs->Campo(QString::fromLatin1(c)); };
        const QString cc = NuloATexto(campo("MET_CCostos"));
        const int meta = NuloALargo(campo("MET_Clave"));
        if (primero || cc != ccAnterior) {
            // Runs before ccAnterior changes, so the total carries the name and sums of the group
            // just finished. On the first row there is no such group.
            if (!primero && conTotales) {
                total(QStringLiteral("TOTAL CC: ") + ccAnterior, costoCC, gastoCC);
                costoCC = {};
                gastoCC = 0;
            }
            gImpresora.ImprimeLinea();
            gImpresora.ModoImpresion(11);
            gImpresora.ImprimeLinea(m3 + QStringLiteral("CC: ") + cc + QStringLiteral(" - ") + BuscaNombreCCosto(ctx.contable, cc));
            gImpresora.ModoImpresion(12);
            // Goal numbers may repeat between cost centres: if one ends with goal 3 and the next
            // begins with goal 3, this reset makes the second print its own goal heading.
            metaAnterior = 0;
        }
        if (meta != metaAnterior) {
            const QStringList descripcion = Trozos(NuloATexto(campo("MET_Descripcion")), 103);
            gImpresora.ImprimeLinea();
            negrita(plantillaMeta, {meta, descripcion.first(), TextoNumero(LeeMoneda(campo("MET_Meta")).ADoble())});
            // The number and the goal's figure stand only on the first line; the rest of a long
            // description follows beneath it.
            for (int i = 1; i < descripcion.size(); ++i) negrita(plantillaMetaSigue, {descripcion[i]});
            gImpresora.ImprimeLinea(d.encabezadoActividad);
            gImpresora.ImprimeLinea(LineaColumnas().En(7, Guiones(131)));
            ccAnterior = cc;
            metaAnterior = meta;
        }
        primero = false;

        const QStringList descripcion = Trozos(NuloATexto(campo("ACT_Descripcion")), d.anchoDescripcion);
        const int actividad = NuloALargo(campo("ACT_Clave"));
        // Starts the values with the two fields common to the three layouts; each case appends its
        // own in template order.
        QVariantList v{actividad, descripcion.first()};
        Moneda costo;
        double gasto = 0;
        switch (reporte) {
        case ReporteMetas::Plan:
            costo = LeeMoneda(campo("ACT_Costo"));
            v << LeeMoneda(campo("ACT_NoEventos")).Texto() << costo.Texto() << NuloATexto(campo("ACT_Meses"))
              << NuloATexto(campo("ACT_Responsable"));
            break;
        case ReporteMetas::AvanceTrimestres: {
            // Counts of events, kept to four decimals as quantities are; the percentage is
            // worked out in floating point, as it prints.
            const Moneda eventos = LeeMoneda(campo("ACT_NoEventos"));
            TotalExacto logrados;
            v << eventos.Texto();
            // Each quarter is printed and added in the same step. With 20 events planned and
            // quarters of 5, 5, 4 and 1, the total column shows 15 and the percentage is worked
            // out from 15 and 20.
            for (const char* t : {"ACT_Trim1", "ACT_Trim2", "ACT_Trim3", "ACT_Trim4"}) {
                const Moneda n = LeeMoneda(campo(t));
                logrados.Agrega(n);
                v << n.Texto();
            }
            // Four stored counts never leave the money type.
            const Moneda suma = logrados.Valor().value_or(Moneda());
            v << suma.Texto() << Porcentaje(suma.ADoble(), eventos.ADoble());
            break;
        }
        case ReporteMetas::AvanceImportes:
            costo = LeeMoneda(campo("ACT_Costo"));
            // The share of each order line that the request's quantities give the activity,
            // worked out by the statement past the fourth decimal: no stored amount. It prints
            // its cents from the figure as it came, so it is not rounded to ten-thousandths first.
            gasto = NuloADoble(campo("Total"));
            v << costo.Texto() << gasto << Porcentaje(gasto, costo.ADoble());
            break;
        }
        gImpresora.ImprimeFormato(d.plantillaActividad, v);
        for (int i = 1; i < descripcion.size(); ++i) gImpresora.ImprimeFormato(d.plantillaContinuacion, {descripcion[i]});
        // In the quarterly report both figures are still zero here, and its sums are not printed.
        costoCC.Agrega(costo);
        gastoCC += gasto;
        costoTotal.Agrega(costo);
        gastoTotal += gasto;
    }
    // A change of key closes the earlier cost centres; the last one has no row after it, so its
    // total is printed here, before the grand total.
    if (conTotales) {
        total(QStringLiteral("TOTAL CC: ") + ccAnterior, costoCC, gastoCC);
        total(QStringLiteral("TOTAL GENERAL"), costoTotal, gastoTotal);
    }
    // Only now is it known whether the printout was delivered; the notice about an exceeded total
    // is given just for a delivered report, once, however many totals were blank.
    const bool entregado = gImpresora.TerminaDocumento();
    if (entregado && excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, titulo);
    return entregado ? FinReporteMetas::Impreso : FinReporteMetas::Falla;
}

}  // namespace provexa
