/*
 * Answers what has happened to one material request by reading its history from the database and,
 * for the balloon, writing it out as Spanish text. LeeHistoriaSolicitud drives a Lector through
 * the request's lines and header, settles whether one short explanation covers the case, and
 * otherwise gathers quotations, pending products or a direct order. TextoGlobo then turns the
 * filled HistoriaSolicitud into text without touching the database, and GestionesSolicitud joins
 * the two steps. An empty optional means a failed statement, while a request without lines or
 * header comes back as a history whose tieneLineas was not set.
 */
#include "requests/gestiones_solicitud.h"

#include <QStringList>
#include <vector>

#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/lineas_impresion.h"
#include "core/moneda_bd.h"
#include "core/sesion.h"
#include "requests/codigos_solicitud.h"
#include "requests/colas_solicitudes.h"

namespace provexa::solicitudes {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QChar kComillas = QLatin1Char('"');

// A null or unreadable value gives an invalid time, which Qt formats as an empty text.
QString Hora(const QVariant& v) { return v.toDateTime().time().toString(QStringLiteral("HH:mm")); }
QString Numero(const QVariant& v) { return QString::number(v.toLongLong()); }

// The numeric part of a listing's line, the values as plain decimals.
QString Cifras(const QString& mascara, const QList<Moneda>& valores)
{
    QStringList t;
    for (Moneda v : valores) t << v.Texto();
    // The comma parts one value from the next in the call, so the values go in as plain decimals
    // and the grouping commas come from the mask. There must be as many values as the mask has
    // number fields.
    QString r = PrintUSING(mascara, t.join(QLatin1Char(',')), 3);
    while (r.endsWith(QLatin1Char(' '))) r.chop(1);
    return r;
}

// How one listing lays out its lines.
struct Listado {
    int anchoDescripcion;  // the description filled with "_" or cut to this
    int anchoCampo;        // the text field that holds it
    QString mascaraCifras;
    // One blank parts the text field from the figures. With purchasing prices that is 37 + 1 + 32
    // = 70 characters; a quotation without prices takes 57 + 1 + 10 = 68.
    int Ancho() const { return anchoCampo + 1 + int(mascaraCifras.size()); }
};

const QString kCantidad = QStringLiteral("##,###.##0");
// The blanks between the fields are part of the width: 10 + 2 + 9 + 1 + 10 = 32 characters. Three
// values are expected, in the order quantity, price, amount.
const QString kCantidadPrecioImporte = QStringLiteral("##,###.##0  ##,###.#0 ###,###.#0");

// Without prices the description is still cut or filled to 37, but its field is 57 wide, so 20
// blanks follow it before the quantity.
Listado ListadoCotizacion(bool compras)
{
    return compras ? Listado{37, 37, kCantidadPrecioImporte} : Listado{37, 57, kCantidad};
}
Listado ListadoPendientes() { return {47, 47, kCantidad}; }
Listado ListadoOrdenDirecta(bool compras) { return compras ? Listado{37, 37, kCantidadPrecioImporte} : Listado{37, 37, kCantidad}; }

// Joins code and description and returns exactly ancho characters. The fallback reads codigo
// afresh instead of c, so it does not depend on what the validation leaves in c.
QString Descripcion(const QVariant& codigo, const QVariant& descripcion, int ancho)
{
    QString c = codigo.toString();
    int16_t modo = 0;
    QString formateado = ValidaCodigoSegmentado(c, modo, gSegmentosProducto);
    // A stored code the masks do not take is shown as stored.
    if (formateado.isEmpty()) formateado = codigo.toString().trimmed();
    const QString d = formateado + QLatin1Char('-') + descripcion.toString().trimmed();
    // The code and its dash count towards the width. With ancho 37, a text of 30 characters gets 7
    // underscores and one of 40 loses its last 3.
    return d.size() >= ancho ? d.left(ancho) : d.leftJustified(ancho, QLatin1Char('_'));
}

QString LineaArticulo(const Listado& l, const QVariant& codigo, const QVariant& descripcion, const QList<Moneda>& cifras)
{
    // The description already has its full width, so this second padding adds blanks just where
    // the field is wider than the description, as in the quotation listing without prices.
    return Descripcion(codigo, descripcion, l.anchoDescripcion).leftJustified(l.anchoCampo, QLatin1Char(' ')) +
           QLatin1Char(' ') + Cifras(l.mascaraCifras, cifras);
}

// A text flush with the listing's right edge.
QString AlBorde(const Listado& l, const QString& texto) { return texto.rightJustified(l.Ancho(), QLatin1Char(' ')); }

QString Encabezado(const Listado& l, bool compras)
{
    return AlBorde(l, compras ? QStringLiteral("Cant.         Precio      Importe") : QStringLiteral("Cantidad"));
}

// A sum whose exact figure leaves the money type has no figure: the label alone.
QString LineaTotal(const QString& etiqueta, const TotalExacto& importe)
{
    // The labels passed in are all ten characters long, so with the 55 blanks and the separating
    // one the figures of the totals start in the same column, after 66 characters. A new label
    // should keep that length.
    const QString inicio = QString(55, QLatin1Char(' ')) + etiqueta;
    const std::optional<Moneda> valor = importe.Valor();
    return valor ? inicio + QLatin1Char(' ') + Cifras(QStringLiteral("###,###.#0"), {*valor}) : inicio;
}

// Running sums of one listing. The amounts stay in TotalExacto while they are added and become
// Moneda when read, so a sum too large for the money type shows up as an empty Valor() at the end.
struct Sumas {
    TotalExacto importe, impuesto, total;
    int renglones = 0;
    void Agrega(const ArticuloGestion& a)
    {
        importe.Agrega(a.importe);
        impuesto.Agrega(a.impuesto);
        total.Agrega(a.total);
        ++renglones;
    }
    // A sum past the money type is above 0.
    static bool Positiva(const TotalExacto& t) { return !t.Valor() || *t.Valor() > Moneda(); }
};

// The closing of a listing: the purchasing totals, a blank line and the line count.
void Cierre(QString& t, const Listado& l, const Sumas& s, bool compras)
{
    // Totals need both the purchasing view and a total above zero; a listing without prices or
    // with nothing but zero amounts goes straight to the line count.
    if (compras && Sumas::Positiva(s.total)) {
        // With tax the three figures are shown: 100.00 and 16.00 give a subtotal, a tax and a
        // total of 116.00 when the lines' own totals add up to that. Without tax a single line is
        // enough, taken from the total and not from the amount.
        if (Sumas::Positiva(s.impuesto))
            t += LineaTotal(QStringLiteral("SubTOTAL__"), s.importe) + CRLF + LineaTotal(QStringLiteral("Impuesto__"), s.impuesto) +
                 CRLF + LineaTotal(QStringLiteral("TOTAL_____"), s.total);
        else
            t += LineaTotal(QStringLiteral("T O T A L:"), s.total);
    }
    // The last totals line was written without a break, so this one ends it. When no totals were
    // printed, the product lines have already ended theirs and this leaves a blank line.
    t += CRLF;
    if (s.renglones > 0) t += AlBorde(l, QString::number(s.renglones) + QStringLiteral(" Renglones.")) + CRLF;
}

// Counts calendar days and ignores the time, so something dated 23:50 yesterday is already one day
// old. A date later than hoy gives a negative count.
qint64 Dias(const QDateTime& fecha, const QDate& hoy)
{
    // A missing date counts from day zero of OLE Automation dates, which gives a very large number
    // of days rather than zero.
    const QDate desde = fecha.isValid() ? fecha.date() : QDate(1899, 12, 30);
    return desde.daysTo(hoy);
}

QString NombreTipoGestion(int t)
{
    // The position is the type number, so slot 0 is an empty filler and the order must not change.
    // Type 3, for example, gives CONTRATO; a number outside 1 to 5 gives an empty name.
    static const QString kNombres[] = {QString(), QStringLiteral("ORDINARIA"), QStringLiteral("URGENTE"),
                                       QStringLiteral("CONTRATO"), QStringLiteral("ASIGNADA ORDINARIA"),
                                       QStringLiteral("ASIGNADA URGENTE")};
    return t >= 1 && t <= 5 ? kNombres[t] : QString();
}

// Reads what the history is made of; the first failed statement stops it.
class Lector {
public:
    explicit Lector(const sql::ConexionRef& con) : con_(con) {}

    // Runs one statement, with valores filling the question marks in order. A null result marks
    // the reader as failed and nothing clears that mark, so a caller can make several reads and
    // ask Fallo() once afterwards. This matters for Proveedor and Orden, whose results do not tell
    // a failure from a missing row.
    RecordsetRef Lee(const QString& sql, const QVariantList& valores)
    {
        RecordsetRef rs = EjecutaSP(con_, false, sql, valores);
        if (!rs) fallo_ = true;
        return rs;
    }
    bool Fallo() const { return fallo_; }

    // The "not registered" text is returned for an unknown supplier and also after a failed
    // statement, so the caller must check for failure before using it. For an unknown key 12 the
    // text ends in "= 12".
    QString Proveedor(const QVariant& clave)
    {
        const RecordsetRef rs = Lee(QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = ?"), {clave.toInt()});
        if (rs && !rs->EOF_()) return rs->Campo(QStringLiteral("PRO_Nombre")).toString().trimmed();
        return QStringLiteral("** EL PROVEEDOR NO ESTA DADO DE ALTA ** = ") + Numero(clave);
    }

    // The order of that folio; nothing when it does not exist (or the statement failed).
    std::optional<OrdenGestion> Orden(int32_t folio)
    {
        const RecordsetRef rs = Lee(
            QStringLiteral("SELECT ORDC_HoraELAB, ORDC_TipoORDEN, ORDC_EntregarEN FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"),
            {folio});
        // A missing order and a failed read look the same to the caller; Fallo() or fallo_ tells
        // them apart.
        if (!rs || rs->EOF_()) return std::nullopt;
        return OrdenGestion{folio, rs->Campo(QStringLiteral("ORDC_HoraELAB")).toDateTime(),
                            rs->Campo(QStringLiteral("ORDC_TipoORDEN")).toInt(), rs->Campo(QStringLiteral("ORDC_EntregarEN")).toInt()};
    }

    // The lines of a request; nothing when the statement failed.
    std::optional<std::vector<ArticuloGestion>> Lineas(int32_t folio)
    {
        const RecordsetRef rs =
            Lee(QStringLiteral("SELECT PRD_Codigo, SMSD_Descripcion, SMSD_Cantidad, SMSD_PrecioUNITARIO, SMSD_Importe, "
                               "SMSD_Impuesto, SMSD_Total FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ? ORDER BY SMSD_Renglon"),
                {folio});
        // No value means failure, whereas an empty vector means the request has no lines.
        // LeeHistoriaSolicitud treats the two differently.
        if (!rs) return std::nullopt;
        std::vector<ArticuloGestion> r;
        for (; !rs->EOF_(); rs->MoveNext())
            r.push_back({rs->Campo(QStringLiteral("PRD_Codigo")), rs->Campo(QStringLiteral("SMSD_Descripcion")).toString(),
                         LeeMoneda(rs->Campo(QStringLiteral("SMSD_Cantidad"))), LeeMoneda(rs->Campo(QStringLiteral("SMSD_PrecioUNITARIO"))),
                         LeeMoneda(rs->Campo(QStringLiteral("SMSD_Importe"))), LeeMoneda(rs->Campo(QStringLiteral("SMSD_Impuesto"))),
                         LeeMoneda(rs->Campo(QStringLiteral("SMSD_Total")))});
        return r;
    }

    // Null after a failure, and a recordset already at its end when the folio does not exist.
    // LeeHistoriaSolicitud picks its columns by name, so any column it reads must be in this list.
    RecordsetRef Cabecera(int32_t folio)
    {
        return Lee(QStringLiteral("SELECT SMSC_Consecutivo, SMSC_Recibio, SMSC_Situacion, SMSC_Tipo1SolMA, SMSC_FechaSituac, "
                                  "SMSC_ConsecCOM, SMSC_FolioORC, SMSC_HoraELAB, PRO_Clave, SMSC_Concentrado, "
                                  "SMSC_FolioConcentra FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
                   {folio});
    }

    // The quotations of a purchasing number with their lines and orders.
    bool Cotizaciones(HistoriaSolicitud& h, int32_t consecCOM)
    {
        // Each row is one product line with its quotation's header columns repeated. The ORDER BY
        // keeps the rows of a quotation together, which the nested loops below depend on; in
        // another order one quotation would be split into several. The inner join leaves out a
        // quotation that has no lines.
        const RecordsetRef rs = Lee(
            QStringLiteral(
                "SELECT d.SCOC_Grupo, d.SCOC_Numero, d.PRD_Codigo, d.SMSD_Descripcion, d.SCOC_Cantidad, "
                "d.SCOC_PrecioUNITARIO, d.SCOC_Importe, d.SCOC_Impuesto, d.SCOC_Total, c.PRO_Clave, c.SMSC_FolioORC, "
                "c.SCOC_HoraELAB, c.SCOC_SenCuadro, c.SCOC_FechaCuadro, c.SCOC_HoraCuadro, c.SCOC_ElabCuadro, "
                "c.SCOC_FechaCOT, c.SCOC_HoraCOT, c.SCOC_Cotizo FROM COM_SolicCOTD d INNER JOIN COM_SolicCOTC c "
                "ON c.SMSC_ConsecCOM = d.SMSC_ConsecCOM AND c.SCOC_Grupo = d.SCOC_Grupo AND c.SCOC_Numero = d.SCOC_Numero "
                "WHERE d.SMSC_ConsecCOM = ? ORDER BY d.SMSC_ConsecCOM, d.SCOC_Grupo, d.SCOC_Numero, d.SCOC_Renglon"),
            {consecCOM});
        if (!rs) return false;
        // Taken before the loop moves the recordset. Finding no rows is not a failure: the method
        // still returns true and the caller looks at this flag.
        h.leyoCotizaciones = !rs->EOF_();
        while (!rs->EOF_()) {
            // Reads whatever row the recordset is on, so the header values have to be copied into
            // q before the inner loop moves on.
            const auto campo = [&](const char* c) { return rs->Campo(QLatin1String(c)); };
            CotizacionGestion q;
            q.consecCOM = consecCOM;
            q.grupo = campo("SCOC_Grupo").toInt();
            q.numero = campo("SCOC_Numero").toInt();
            q.elaborada = campo("SCOC_HoraELAB");
            // Looked up once per quotation, not once per line. A failure here is caught by the
            // fallo_ check after the lines have been read.
            q.proveedor = Proveedor(campo("PRO_Clave"));
            q.enCuadro = campo("SCOC_SenCuadro").toInt() != 0;
            // The date column decides whether the comparison was made, while the date and time
            // that get printed come from the hour column. The supplier's quotation below works the
            // same way.
            q.cuadroHecho = FechaGestionHecha(campo("SCOC_FechaCuadro"));
            q.horaCuadro = campo("SCOC_HoraCuadro");
            q.elaboroCuadro = campo("SCOC_ElabCuadro").toString().trimmed();
            q.cotizada = FechaGestionHecha(campo("SCOC_FechaCOT"));
            q.horaCotizacion = campo("SCOC_HoraCOT");
            q.cotizo = campo("SCOC_Cotizo").toString().trimmed();
            q.folioOrden = campo("SMSC_FolioORC").toInt();
            // Collects the lines while group and number stay the same: rows 1-1, 1-1, 1-2 give two
            // quotations with two lines and one. The end is tested first because there is no row
            // to read there. The first pass matches the row q was filled from, so each outer turn
            // advances at least one row.
            while (!rs->EOF_() && campo("SCOC_Grupo").toInt() == q.grupo && campo("SCOC_Numero").toInt() == q.numero) {
                q.articulos.push_back({campo("PRD_Codigo"), campo("SMSD_Descripcion").toString(), LeeMoneda(campo("SCOC_Cantidad")),
                                       LeeMoneda(campo("SCOC_PrecioUNITARIO")), LeeMoneda(campo("SCOC_Importe")),
                                       LeeMoneda(campo("SCOC_Impuesto")), LeeMoneda(campo("SCOC_Total"))});
                rs->MoveNext();
            }
            // When the folio names no existing order, q.orden stays empty while folioOrden keeps
            // its number; the balloon then says nothing about an order.
            if (q.folioOrden > 0) q.orden = Orden(q.folioOrden);
            // Covers the supplier and the order read for this quotation. The quotations already
            // stored stay in h, but LeeHistoriaSolicitud drops the whole history on failure.
            if (fallo_) return false;
            h.cotizaciones.push_back(std::move(q));
        }
        return !fallo_;
    }

    bool Pendientes(HistoriaSolicitud& h, int32_t folio)
    {
        const RecordsetRef rs = Lee(QStringLiteral("SELECT PRD_Codigo, SMSD_Descripcion, SMSD_Cantidad FROM COM_SolicMaterialD "
                                                   "WHERE SMSD_Estatus = ? AND SMSC_Consecutivo = ? ORDER BY SMSD_Renglon"),
                                    {QStringLiteral("X"), folio});
        if (!rs) return false;
        // Says that the pending products were asked for and read, even if there turn out to be
        // none; the writer therefore also checks that the list is not empty.
        h.conPendientes = true;
        for (; !rs->EOF_(); rs->MoveNext())
            h.pendientes.push_back({rs->Campo(QStringLiteral("PRD_Codigo")), rs->Campo(QStringLiteral("SMSD_Descripcion")).toString(),
                                    LeeMoneda(rs->Campo(QStringLiteral("SMSD_Cantidad")))});
        return true;
    }

private:
    sql::ConexionRef con_;
    bool fallo_ = false;
};

// The balloon text of a history.
class TextoGlobo {
public:
    explicit TextoGlobo(bool compras) : compras_(compras) {}

    // Builds the text from top to bottom in g.texto through the reference t. A request without
    // lines gives an empty text and the default size.
    TextoGestiones Escribe(const HistoriaSolicitud& h)
    {
        TextoGestiones g;
        if (!h.tieneLineas) return g;
        QString& t = g.texto;
        if (!h.responsable.isEmpty()) t += QStringLiteral("Responsable : ") + h.responsable + CRLF;
        const QString dias = QString::number(h.dias);
        const QString enEspera = QStringLiteral("La Solicitud a la fecha tiene ") + dias + QStringLiteral(" días en espera.");
        const auto entreComillas = [](const QString& s) { return kComillas + s + kComillas; };
        const QString sinGestiones = QStringLiteral("NO se han elaborado GESTIONES debido a que la Solicitud ");
        // Every case but Ninguna ends here with its short explanation and the default size; the
        // sections after the switch belong to requests with purchasing history.
        switch (h.caso) {
        case CasoGestion::EnValoracion:
            t += sinGestiones + QStringLiteral("NO HA SIDO AUTORIZADA por la Dirección del Area, está señalada como en ") +
                 entreComillas(QStringLiteral("VALORACION")) + QLatin1Char('.') + CRLF + CRLF + enEspera;
            return g;
        case CasoGestion::Rechazada:
            t = QStringLiteral("La Solicitud está marcada como ") + entreComillas(QStringLiteral("RECHAZADA")) + QLatin1Char('.') +
                CRLF + QStringLiteral("NO se le hicieron gestiones.") + CRLF + CRLF +
                QStringLiteral("La Solicitud a la fecha tiene ") + dias + QStringLiteral(" días que se rechazó.");
            return g;
        case CasoGestion::Cancelada:
            t += QStringLiteral("La Solicitud está marcada como ") + entreComillas(QStringLiteral("CANCELADA")) + QLatin1Char('.') +
                 CRLF + QStringLiteral("NO se le hicieron gestiones.") + CRLF + CRLF +
                 QStringLiteral("La Solicitud a la fecha tiene ") + dias + QStringLiteral(" días que se canceló.");
            return g;
        case CasoGestion::ValoracionSubdireccion:
            t += sinGestiones + QStringLiteral("NO HA SIDO AUTORIZADA por la SubDirección, está señalada como en ") +
                 entreComillas(QStringLiteral("VALORACION")) + QLatin1Char('.') + CRLF + CRLF + enEspera;
            return g;
        case CasoGestion::SinCotizaciones:
            t += QStringLiteral("El tipo de la Solicitud es ") + entreComillas(NombreTipoGestion(h.tipo)) +
                 QStringLiteral(" pero no se han elaborado ") + QStringLiteral("cotizaciones.") + CRLF + CRLF + enEspera;
            return g;
        case CasoGestion::SinOrden:
            t += QStringLiteral("El tipo de la Solicitud es ") + entreComillas(NombreTipoGestion(h.tipo)) +
                 QStringLiteral(" pero no se ha elaborado ") + QStringLiteral("la ORDEN DE COMPRA.") + CRLF + CRLF + enEspera;
            return g;
        case CasoGestion::Ninguna: break;
        }
        if (h.leyoCotizaciones) {
            g.ancho = 7400;
            g.alto = 4000;
            t += CRLF;
            for (const CotizacionGestion& q : h.cotizaciones) Cotizacion(t, q);
        }
        if (h.conPendientes && !h.pendientes.empty()) Pendientes(t, h.pendientes);
        // Set by LeeHistoriaSolicitud in the branch for contract and assigned requests, which
        // reads no quotations, so this section and the quotation section do not appear together.
        if (h.ordenDirecta) {
            g.ancho = 7400;
            g.alto = 4000;
            OrdenDirecta(t, h);
        }
        return g;
    }

private:
    void Cotizacion(QString& t, const CotizacionGestion& q)
    {
        t += QStringLiteral("Cotización: ") + QString::number(q.consecCOM) + QLatin1Char('-') + QString::number(q.grupo) +
             QLatin1Char('-') + QString::number(q.numero) + QStringLiteral("    ") + FechaHoraGestion(q.elaborada) + CRLF;
        t += QStringLiteral("Proveedor : ") + q.proveedor + CRLF;
        // A quotation left out of the comparison gets a single note, and neither the comparison's
        // date nor the supplier's quoting date is shown for it.
        if (q.enCuadro) {
            if (q.cuadroHecho) {
                t += QStringLiteral("Se elaboró el CUADRO DE COTIZACIONES el ") + FechaCorta(q.horaCuadro.toDateTime()) +
                     QStringLiteral(" a las ") + Hora(q.horaCuadro) + CRLF;
                if (!q.elaboroCuadro.isEmpty()) t += q.elaboroCuadro + QStringLiteral(" elaboró el cuadro.") + CRLF;
            } else {
                t += QStringLiteral("No se ha elaborado el CUADRO DE COTIZACIONES.") + CRLF;
            }
            if (q.cotizada)
                t += QStringLiteral("Por el Proveedor cotizó ") + q.cotizo + QStringLiteral(" el ") +
                     FechaCorta(q.horaCotizacion.toDateTime()) + QStringLiteral(" a las ") + Hora(q.horaCotizacion) + CRLF;
        } else {
            t += QStringLiteral("* Esta Cotización no se consideró para el CUADRO DE COTIZACIONES.") + CRLF;
        }
        const Listado l = ListadoCotizacion(compras_);
        t += QString(50, QLatin1Char('=')) + CRLF + Encabezado(l, compras_) + CRLF;
        Sumas s;
        for (const ArticuloGestion& a : q.articulos) {
            // The number of values must match the mask chosen by ListadoCotizacion: one without
            // prices, three with them. Both choices hang on the same compras_ flag.
            QList<Moneda> cifras = {a.cantidad};
            if (compras_) cifras << a.precio << a.importe;
            t += LineaArticulo(l, a.codigo, a.descripcion, cifras) + CRLF;
            // Added up without prices too, because the closing also needs the line count.
            s.Agrega(a);
        }
        Cierre(t, l, s, compras_);
        // Three outcomes: an order that was found is described; a folio whose order does not exist
        // adds nothing; and with no folio, the purchasing view says the order is missing, provided
        // the comparison is done and the total is above zero.
        if (q.folioOrden > 0) {
            if (q.orden)
                t += CRLF + QStringLiteral("Para esta cotización se elaboró la ORDEN DE COMPRA No. ") + QString::number(q.folioOrden) +
                     QLatin1Char(' ') + FraseOrden(*q.orden);
        } else if (compras_ && Sumas::Positiva(s.total) && q.enCuadro && q.cuadroHecho) {
            t += QStringLiteral("NO se ha elaborado la ORDEN DE COMPRA para esta cotización.") + CRLF + CRLF;
        }
    }

    void Pendientes(QString& t, const std::vector<ArticuloGestion>& pendientes)
    {
        const Listado l = ListadoPendientes();
        t += QString(64, QLatin1Char('*')) + CRLF + QStringLiteral("PRODUCTOS PENDIENTES DE COTIZAR:") + CRLF;
        for (const ArticuloGestion& a : pendientes) t += LineaArticulo(l, a.codigo, a.descripcion, {a.cantidad}) + CRLF;
        // Counted directly rather than through Cierre, since these articles carry a quantity and
        // no amounts to total.
        t += QString::number(pendientes.size()) + QStringLiteral(" Renglones.");
    }

    // A contract or assigned request with its order: the order and the request's lines.
    void OrdenDirecta(QString& t, const HistoriaSolicitud& h)
    {
        // Uses the folio, type and time of the request in use, which is the concentrate when the
        // history followed one, so this number can differ from the folio that was asked for.
        t += QStringLiteral("Solicitud : ") + QString::number(h.folioEnUso) + QStringLiteral("    ") +
             FechaHoraGestion(h.horaElaboracionEnUso) + QStringLiteral("     * ") + NombreTipoGestion(h.tipoEnUso) +
             QStringLiteral(" *");
        t += CRLF + QStringLiteral("Proveedor : ") + h.proveedorOrdenDirecta + CRLF + CRLF;
        // Dereferences the order, so the method may be called only when ordenDirecta holds one, as
        // Escribe checks.
        t += QStringLiteral("Para esta Solicitud se elaboró la ORDEN DE COMPRA No. ") + QString::number(h.ordenDirecta->folio) +
             QLatin1Char(' ') + FraseOrden(*h.ordenDirecta);
        const Listado l = ListadoOrdenDirecta(compras_);
        t += QString(50, QLatin1Char('=')) + CRLF + Encabezado(l, compras_) + CRLF;
        Sumas s;
        for (const ArticuloGestion& a : h.lineas) {
            QList<Moneda> cifras = {a.cantidad};
            if (compras_) cifras << a.precio << a.importe;
            t += LineaArticulo(l, a.codigo, a.descripcion, cifras) + CRLF;
            s.Agrega(a);
        }
        Cierre(t, l, s, compras_);
    }

    // The order sentence of the balloon.
    static QString FraseOrden(const OrdenGestion& o)
    {
        // Ends with two line breaks so that a blank line separates the sentence from whatever
        // comes next.
        return QStringLiteral("el ") + FechaCorta(o.hora) + QStringLiteral(" a las ") + o.hora.time().toString(QStringLiteral("HH:mm")) +
               QStringLiteral(". ") + TextoClaseOrden(o) + CRLF + CRLF;
    }

    bool compras_;
};

}  // namespace

// The date must be later than 1 January 2000, so that day itself still counts as not done and the
// next one as done. Null values and early placeholder dates give false.
bool FechaGestionHecha(const QVariant& fecha)
{
    const QDateTime d = fecha.toDateTime();
    return d.isValid() && d.date() > QDate(2000, 1, 1);
}

QString FechaHoraGestion(const QVariant& fecha)
{
    if (!fecha.toDateTime().isValid()) return {};
    return FechaCorta(fecha.toDateTime()) + QLatin1Char(' ') + Hora(fecha);
}

QString TextoClaseOrden(const OrdenGestion& o)
{
    // Any type other than 1 reads as TRABAJO, and a delivery code outside 1 to 3 adds no delivery
    // phrase.
    QString t = o.tipoOrden == 1 ? QStringLiteral("El tipo de orden fué COMPRA ") : QStringLiteral("El tipo de orden fué TRABAJO ");
    switch (o.entregar) {
    case 1: t += QStringLiteral(" y la entrega sería en el ALMACEN."); break;
    case 2: t += QStringLiteral(" y la entrega sería en SERVICIOS GENERALES."); break;
    case 3: t += QStringLiteral(" y la entrega sería CARGO DIRECTO."); break;
    default: break;
    }
    return t;
}

// Lines come first, then the header, then the short cases, and only then the purchasing history.
// Every failed read returns an empty optional, so a caller never gets a half-read history.
std::optional<HistoriaSolicitud> LeeHistoriaSolicitud(const sql::ConexionRef& con, int32_t folio,
                                                      const OpcionesHistoria& opciones, const QDate& hoy)
{
    Lector k(con);
    HistoriaSolicitud h;
    h.folio = folio;
    auto lineas = k.Lineas(folio);
    if (!lineas) return std::nullopt;
    // No lines, or no header just below, is a valid answer and not a failure: h goes back with its
    // folio and tieneLineas not set.
    if (lineas->empty()) return h;
    RecordsetRef cab = k.Cabecera(folio);
    if (!cab) return std::nullopt;
    if (cab->EOF_()) return h;
    h.tieneLineas = true;

    // Captures cab by reference. Once cab is replaced by the concentrate's header further down,
    // the same calls read the concentrate.
    const auto campo = [&](const char* c) { return cab->Campo(QLatin1String(c)); };
    h.horaElaboracion = campo("SMSC_HoraELAB");
    h.responsable = campo("SMSC_Recibio").toString().trimmed();
    h.situacion = campo("SMSC_Situacion").toInt();
    h.tipo = campo("SMSC_Tipo1SolMA").toInt();
    int32_t consecCOM = campo("SMSC_ConsecCOM").toInt();
    int32_t orden = campo("SMSC_FolioORC").toInt();
    // Worked out before any concentrate is followed, so the waiting days are those of the request
    // itself.
    h.dias = Dias(campo("SMSC_FechaSituac").toDateTime(), hoy);

    const bool cotiza = h.tipo == tipo::kOrdinaria || h.tipo == tipo::kUrgente;
    // The first match wins, so status is judged before missing paperwork. Rejected and cancelled
    // count only while there is no purchasing number and no order: a rejected ordinary request
    // with purchasing number 5 matches nothing here and goes on to show its quotations.
    if (h.situacion == situacion::kEnValoracion) h.caso = CasoGestion::EnValoracion;
    else if (h.situacion == situacion::kRechazada && consecCOM < 1 && orden < 1) h.caso = CasoGestion::Rechazada;
    else if (h.situacion == situacion::kCancelada && consecCOM < 1 && orden < 1) h.caso = CasoGestion::Cancelada;
    else if (h.situacion == situacion::kAutorizadaSubdireccion && opciones.fraseSubdireccion)
        h.caso = CasoGestion::ValoracionSubdireccion;
    else if (cotiza && consecCOM < 1) h.caso = CasoGestion::SinCotizaciones;
    else if (EsContratoOAsignada(h.tipo) && orden < 1) h.caso = CasoGestion::SinOrden;
    if (h.caso != CasoGestion::Ninguna) return h;

    // The request whose purchasing history is shown: this one, or the concentrate it went into.
    h.folioEnUso = folio;
    if (opciones.sigueConcentrado && campo("SMSC_Concentrado").toInt() != 0) {
        h.concentrado = campo("SMSC_FolioConcentra").toInt();
        lineas = k.Lineas(h.concentrado);
        if (!lineas) return std::nullopt;
        // A concentrate without lines leaves cab null and saves the header read.
        cab = lineas->empty() ? RecordsetRef() : k.Cabecera(h.concentrado);
        // Must come before the next test: a failed header read also leaves cab null and would
        // otherwise be reported as a concentrate without lines.
        if (k.Fallo()) return std::nullopt;
        if (!cab || cab->EOF_()) {
            h.concentradoSinLineas = true;
            return h;
        }
        h.folioEnUso = h.concentrado;
        // The cases above judged the request by its own numbers; from here on the concentrate's
        // purchasing number and order replace them.
        consecCOM = campo("SMSC_ConsecCOM").toInt();
        orden = campo("SMSC_FolioORC").toInt();
    }
    h.tipoEnUso = campo("SMSC_Tipo1SolMA").toInt();
    h.horaElaboracionEnUso = campo("SMSC_HoraELAB");
    h.consecCOM = consecCOM;

    if (h.tipoEnUso == tipo::kOrdinaria || h.tipoEnUso == tipo::kUrgente) {
        // Can still be false for a followed concentrate, whose number was not tested by the cases
        // above. The quotations are then skipped and the pending products are still read.
        if (consecCOM > 0) {
            if (!k.Cotizaciones(h, consecCOM)) return std::nullopt;
            // A purchasing number without quotations has nothing more to show.
            if (!h.leyoCotizaciones) return h;
        }
        // The products still to be quoted are the request's own, also when it was concentrated.
        if (opciones.pendientes && !k.Pendientes(h, folio)) return std::nullopt;
    } else if (EsContratoOAsignada(h.tipoEnUso) && orden > 0) {
        // An order that does not exist leaves ordenDirecta empty and the history ends without this
        // section; the check that follows separates that from a failed read.
        h.ordenDirecta = k.Orden(orden);
        if (k.Fallo()) return std::nullopt;
        if (h.ordenDirecta) {
            h.proveedorOrdenDirecta = k.Proveedor(campo("PRO_Clave"));
            // These are the lines of the request in use, since lineas was read again for a
            // concentrate. They are moved out, so lineas must not be used after this.
            h.lineas = std::move(*lineas);
            if (k.Fallo()) return std::nullopt;
        }
    }
    return h;
}

// The queue decides two things: Direccion turns on the sub-direction wording while reading, and
// Compras turns on prices and totals while writing. The other options keep their defaults. No
// value means a failed statement; an empty text means the request had no lines or no header.
std::optional<TextoGestiones> GestionesSolicitud(const sql::ConexionRef& con, int32_t folio, ColaSolicitud cola,
                                                 const QDate& hoy)
{
    OpcionesHistoria op;
    op.fraseSubdireccion = cola == ColaSolicitud::Direccion;
    const auto h = LeeHistoriaSolicitud(con, folio, op, hoy);
    if (!h) return std::nullopt;
    return TextoGlobo(cola == ColaSolicitud::Compras).Escribe(*h);
}

QString TituloGestiones(const QString& celdaFolio) { return QStringLiteral("GESTIONES DE LA SOLICITUD : ") + celdaFolio; }

}  // namespace provexa::solicitudes
