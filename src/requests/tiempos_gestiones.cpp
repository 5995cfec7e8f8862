/*
 * Prints the timing report of material requests and works out its day counts. ImprimeTiempos runs
 * the filter's statement, and for each request LectorTiempos fills two parallel vectors, one with
 * the texts to print and one with the dates to count. DiasDeTiempos turns those dates into a pair
 * of counts per line without touching the database, and both sides meet again by index when the
 * line is printed. The layout is fixed-width, so headings, templates and the order-folio position
 * must change together.
 */
#include "requests/tiempos_gestiones.h"

#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "requests/codigos_solicitud.h"
#include "requests/colas_solicitudes.h"
#include "requests/gestiones_solicitud.h"

namespace provexa::solicitudes {

namespace {

// Where the order-folio field starts in both line templates.
constexpr int kColumnaFolioOrdenTiempos = 161;

// A date that FechaGestionHecha rejects becomes a null QDate, so later code needs only isValid()
// to tell whether a step took place.
QDate FechaPresenteTiempos(const QVariant& v) { return FechaGestionHecha(v) ? v.toDateTime().date() : QDate(); }

// What one printed line shows from the quotation columns on.
struct RenglonTiempos {
    // The texts are ready to print; folioOrden stays a number because it also decides which width
    // the template needs.
    QString numero, fechaCotizacion, fechaCuadro, fechaProveedor;
    qint64 folioOrden = 0;
    QString fechaOrden;
};

// Reads the lines of one request per call, with one extra query for each line that has an order
// folio. It keeps nothing between calls except the connection.
class LectorTiempos {
public:
    explicit LectorTiempos(const sql::ConexionRef& con) : con_(con) {}

    // The order of a folio: its date (null when missing) and date-time text; nothing when the
    // order does not exist. `fallo` after a failed statement.
    std::optional<std::pair<QDate, QString>> Orden(qint64 folio, bool& fallo)
    {
        // A folio of 0 costs no query and leaves `fallo` as it was, so the caller sees a missing
        // order and not a failure.
        if (folio <= 0) return std::nullopt;
        const RecordsetRef rs = EjecutaSP(
            con_, false, QStringLiteral("SELECT ORDC_FechaELAB, ORDC_HoraELAB FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"),
            {folio});
        // An empty result can mean no order or a failed statement; only the flag separates them,
        // so callers must test it before keeping the line.
        if (!rs) {
            fallo = true;
            return std::nullopt;
        }
        if (rs->EOF_()) return std::nullopt;
        // The date for the day counts and the text for the page come from two different columns.
        return std::make_pair(FechaPresenteTiempos(rs->Campo(QStringLiteral("ORDC_FechaELAB"))),
                              FechaHoraGestion(rs->Campo(QStringLiteral("ORDC_HoraELAB"))));
    }

    // The lines of one request and what their day counts read; false after a failed statement.
    bool Lineas(const sql::Recordset& cab, std::vector<RenglonTiempos>& renglones, std::vector<TramiteTiempos>& tramites)
    {
        const int tipo = cab.Campo(QStringLiteral("SMSC_Tipo1SolMA")).toInt();
        const qint64 consecCOM = cab.Campo(QStringLiteral("SMSC_ConsecCOM")).toLongLong();
        bool fallo = false;
        // These requests get exactly one line, even when the order is not found: the folio is kept
        // and the order date stays empty.
        if (EsContratoOAsignada(tipo)) {
            RenglonTiempos r;
            TramiteTiempos t;
            t.contrato = true;
            r.folioOrden = cab.Campo(QStringLiteral("SMSC_FolioORC")).toLongLong();
            if (const auto o = Orden(r.folioOrden, fallo)) {
                t.orden = o->first;
                r.fechaOrden = o->second;
            }
            if (fallo) return false;
            renglones.push_back(r);
            tramites.push_back(t);
            return true;
        }
        // Here there are no quotations to read: both vectors stay empty and the answer is still
        // true, since nothing failed.
        if ((tipo != tipo::kOrdinaria && tipo != tipo::kUrgente) || consecCOM <= 0) return true;
        const RecordsetRef rs = EjecutaSP(
            con_, false,
            QStringLiteral("SELECT SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, SMSC_FolioORC, SCOC_FechaELAB, SCOC_HoraELAB, "
                           "SCOC_SenCuadro, SCOC_FechaCuadro, SCOC_HoraCuadro, SCOC_FechaCOT, SCOC_HoraCOT FROM COM_SolicCOTC "
                           "WHERE SMSC_ConsecCOM = ? ORDER BY SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero"),
            {consecCOM});
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) {
            const auto campo = [&](const char* c) { return rs->Campo(QLatin1String(c)); };
            RenglonTiempos r;
            TramiteTiempos t;
            t.enCuadro = campo("SCOC_SenCuadro").toInt() != 0;
            t.elaborada = FechaPresenteTiempos(campo("SCOC_FechaELAB"));
            // A consecCOM of 1250 with group 1 and number 2 reads 1250-1-2.
            r.numero = QString::number(consecCOM) + QLatin1Char('-') + QString::number(campo("SCOC_Grupo").toInt()) +
                       QLatin1Char('-') + QString::number(campo("SCOC_Numero").toInt());
            r.fechaCotizacion = FechaHoraGestion(campo("SCOC_HoraELAB"));
            // The asterisk is the mark explained in the report's footnote. The table and supplier
            // dates are not read for such a quotation, so they are neither printed nor counted.
            if (!t.enCuadro) {
                r.fechaCotizacion += QStringLiteral(" *");
            } else {
                t.cuadro = FechaPresenteTiempos(campo("SCOC_FechaCuadro"));
                t.cotizada = FechaPresenteTiempos(campo("SCOC_FechaCOT"));
                // The text comes from the SCOC_Hora columns but is kept only when the matching
                // SCOC_Fecha date is valid.
                if (t.cuadro.isValid()) r.fechaCuadro = FechaHoraGestion(campo("SCOC_HoraCuadro"));
                if (t.cotizada.isValid()) r.fechaProveedor = FechaHoraGestion(campo("SCOC_HoraCOT"));
            }
            r.folioOrden = campo("SMSC_FolioORC").toLongLong();
            if (const auto o = Orden(r.folioOrden, fallo)) {
                t.orden = o->first;
                r.fechaOrden = o->second;
            }
            if (fallo) return false;
            // Both vectors must grow together, because ImprimeTiempos takes the same index to mean
            // the same line.
            renglones.push_back(r);
            tramites.push_back(t);
        }
        return true;
    }

private:
    sql::ConexionRef con_;
};

}  // namespace

// With a start on 1 March, elaboration on the 3rd, a supplier quote on the 5th, no table or order,
// and today the 10th, a compared quotation ends on the 5th: duration 4, wait 5. An order on the
// 8th would make it 7 and 0.
std::vector<DiasTiempos> DiasDeTiempos(const SolicitudTiempos& solicitud, const std::vector<TramiteTiempos>& lineas,
                                       const QDate& hoy)
{
    std::vector<DiasTiempos> r;
    // Lives outside the loop so that a line without dates can take over the end of the line before
    // it.
    QDate fin;
    for (const TramiteTiempos& t : lineas) {
        // A pair is pushed here too, so the result keeps one entry per line and the caller's index
        // holds.
        if (solicitud.concluida) {
            // Start and end are both the purchasing start.
            r.push_back({0, 0});
            continue;
        }
        QDate ultimo;
        // List order decides, not the calendar: a quote on the 5th followed by a table on the 4th
        // ends the line on the 4th.
        for (const QDate& d : t.contrato ? std::vector<QDate>{t.orden}
                              : t.enCuadro ? std::vector<QDate>{t.elaborada, t.cotizada, t.cuadro, t.orden}
                                           : std::vector<QDate>{t.elaborada, t.orden})
            if (d.isValid()) ultimo = d;
        if (ultimo.isValid()) fin = ultimo;
        else if (!fin.isValid()) fin = hoy;
        // Without a purchasing start the end stands in for it, which makes the difference 0.
        const QDate inicio = solicitud.inicioCompras.isValid() ? solicitud.inicioCompras : fin;
        const bool sinEspera = t.contrato || !t.enCuadro || t.orden.isValid();
        r.push_back({inicio.daysTo(fin), sinEspera ? 0 : fin.daysTo(hoy)});
    }
    return r;
}

QString TipoTiempos(int tipo)
{
    // The blank in slot 0 lets the code serve as index, so 4 gives "As.Ord."; the bounds test
    // keeps other numbers from reading outside the array.
    static const QString k[] = {QString(), QStringLiteral("Ord."), QStringLiteral("Urg."), QStringLiteral("Cont."),
                                QStringLiteral("As.Ord."), QStringLiteral("As.Urg.")};
    return tipo >= 1 && tipo <= 5 ? k[tipo] : QString();
}

QString SituacionTiempos(int situacion)
{
    static const QString k[] = {QString(), QStringLiteral("Val."), QStringLiteral("Aut."), QStringLiteral("Rech."),
                                QStringLiteral("Canc.")};
    return situacion >= 1 && situacion <= 4 ? k[situacion] : QString();
}

QString GrupoTiempos()
{
    return QStringLiteral("______Solicitud Materiales______ _______Situación_______ __________Inicio Compras_________ "
                          "___________Cotizaciónes__________ ___Cuadro Cotiz__ __Cot.Proveedor__ _______Ord.Compra_______ "
                          "___Tiempo___");
}

QString ColumnasTiempos()
{
    return QStringLiteral("Folio  Tipo      Fecha     Hora   Sit.    Fecha    Hora    Fecha     Hora  Responsable       "
                          "Número       Fecha     Hora  Cu   Fecha     Hora    Fecha     Hora  Folio    Fecha     Hora  "
                          "Durac. H.Hoy");
}

QString PlantillaTiempos()
{
    // Fifteen fields, seven for the request and eight for the line, in the order in which
    // ImprimeTiempos lists its values.
    return QStringLiteral("###### \\     \\ \\               \\ \\   \\ \\               \\ \\               \\ "
                          "\\             \\ \\          \\ \\                  \\ \\               \\ \\               \\ "
                          "###### \\               \\  ####0 ####0");
}

QString ContinuacionTiempos()
{
    // The 91 blanks take the place of the seven request fields, so the other eight stay under
    // their headings and the order folio starts at the same column as in the full template.
    return QString(91, QLatin1Char(' ')) +
           QStringLiteral("\\          \\ \\                  \\ \\               \\ \\               \\ "
                          "###### \\               \\  ####0 ####0");
}

QString PlantillaFolioLargo(const QString& plantilla, qint64 folioOrden)
{
    if (folioOrden <= 999999) return plantilla;
    QString p = plantilla;
    // Seven characters replace the six digit places and the blank after them, so the length stays
    // the same and later columns do not move: 9999999 fills positions 161 to 167, counted from 0.
    p.replace(kColumnaFolioOrdenTiempos, 7, QStringLiteral("#######"));
    return p;
}

FinInforme ImprimeTiempos(const sql::ConexionRef& con, const FiltroGestiones& f, const QDate& hoy)
{
    const CondicionSQL s = SentenciaGestiones(f, con->motor());
    const RecordsetRef rs = EjecutaSP(con, false, s.texto, s.valores);
    // Both early exits come before the document is started, so there is nothing to abandon.
    if (!rs) return FinInforme::Falla;
    if (rs->EOF_()) return FinInforme::SinDatos;

    impresion::Impresora& p = gImpresora;
    p.DatosEmpresa(DBINSGRAL().CIANOM, QStringLiteral(" "));
    p.IniciaDocumento();
    p.ConfiguraPagina(-1, -1, 2);
    const QString hoyTexto = FechaCorta(QDateTime(hoy, QTime(0, 0)));
    p.Titulo(QStringLiteral("REPORTE DE TIEMPO DE GESTIONES DE LAS SOLICITUDES DE MATERIALES Y SERVICIOS.  ") + hoyTexto);
    p.AgregaEncabezado(GrupoTiempos());
    p.AgregaEncabezado(ColumnasTiempos());
    // Measured from the heading, so the rule follows any change in the columns.
    p.AgregaEncabezado(QString(int(ColumnasTiempos().size()), QLatin1Char('=')));

    LectorTiempos lector(con);
    int cuantas = 0;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const auto campo = [&](const char* c) { return rs->Campo(QLatin1String(c)); };
        std::vector<RenglonTiempos> renglones;
        std::vector<TramiteTiempos> tramites;
        // Earlier requests may already be in the document, so it is abandoned whole rather than
        // finished as a partial report.
        if (!lector.Lineas(*rs, renglones, tramites)) {
            p.AbandonaDocumento();
            return FinInforme::Falla;
        }
        SolicitudTiempos sol;
        sol.inicioCompras = FechaPresenteTiempos(campo("SMSC_FechaREC"));
        const qint64 folioSolicitud = campo("SMSC_FolioORC").toLongLong();
        // Taken from the request's own folio and not from a line's, so it sets the counts of all
        // its lines to 0.
        sol.concluida = folioSolicitud == kConcluidaCajaChica || folioSolicitud == kConcluidaSoloCotizar;
        const std::vector<DiasTiempos> dias = DiasDeTiempos(sol, tramites, hoy);
        for (size_t i = 0; i < renglones.size(); ++i) {
            const RenglonTiempos& r = renglones[i];
            // Both templates end in the same eight fields, so one list serves both; its order must
            // follow theirs.
            const QVariantList cola = {r.numero,          r.fechaCotizacion, r.fechaCuadro, r.fechaProveedor, r.folioOrden,
                                       r.fechaOrden,      dias[i].duracion,  dias[i].hoy};
            // Only the first line carries the request's own columns; further quotations use the
            // continuation template.
            if (i == 0) {
                QVariantList valores = {campo("SMSC_Consecutivo").toLongLong(),
                                        TipoTiempos(campo("SMSC_Tipo1SolMA").toInt()),
                                        FechaHoraGestion(campo("SMSC_HoraElab")),
                                        SituacionTiempos(campo("SMSC_Situacion").toInt()),
                                        FechaHoraGestion(campo("SMSC_HoraSituac")),
                                        sol.inicioCompras.isValid() ? FechaHoraGestion(campo("SMSC_HoraREC")) : QString(),
                                        campo("SMSC_Recibio").toString().trimmed()};
                valores << cola;
                p.ImprimeFormato(PlantillaFolioLargo(PlantillaTiempos(), r.folioOrden), valores);
            } else {
                p.ImprimeFormato(PlantillaFolioLargo(ContinuacionTiempos(), r.folioOrden), cola);
            }
        }
        p.ImprimeLinea();
        // Counts requests, not printed lines: one request with three quotations adds 1.
        ++cuantas;
    }
    p.ImprimeLinea();
    p.ImprimeLinea(QStringLiteral("Cu(*) = Cotizacion no considerada para el cuadro de cotizaciones."));
    p.ImprimeLinea();
    p.ImprimeLinea(QStringLiteral("Nota... Tiempo: Durac.= Dias transcurridos desde la elaboración de la Solicitud o Autorización "
                                  "por la Dirección del Area, hasta la fecha del último trámite."));
    p.ImprimeLinea(QStringLiteral("                H.Hoy = Dias transcurridos desde la última gestión hasta el ") + hoyTexto +
                   QStringLiteral(". Si trae 0 dias es que ya se elaboró la ORDEN DE COMPRA o NO SE CONSIDERO para el CUADRO DE "
                                  "COTIZACIONES."));
    p.ImprimeLinea();
    p.ImprimeLinea(QLatin1Char(' ') + QString::number(cuantas) + QStringLiteral(" Solicitudes."));
    // A document that cannot be closed is reported as a failure even though its lines were all
    // sent.
    return p.TerminaDocumento() ? FinInforme::Impreso : FinInforme::Falla;
}

}  // namespace provexa::solicitudes
