/*
 * Builds and prints the listing of what purchasing has done with each request. ImprimeGestiones
 * turns the filter into a statement through SentenciaGestiones, whose WHERE comes from
 * CondicionGestiones, then walks the rows, has the history of each request read and hands it to a
 * BloqueGestiones. Printing goes to the shared gImpresora, so the order of the calls decides the
 * layout, and a document once started has to be finished or abandoned. Filter values travel apart
 * from the text, in the order of their placeholders.
 */
#include "requests/gestiones_informe.h"

#include <QStringList>
#include <vector>

#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "requests/codigos_solicitud.h"
#include "requests/colas_solicitudes.h"
#include "requests/condiciones_colas.h"
#include "requests/condiciones_listado.h"
#include "requests/gestiones_solicitud.h"

namespace provexa::solicitudes {

namespace {

const QChar kGestionesComillas = QLatin1Char('"');

QString GestionesEntreComillas(const QString& s) { return kGestionesComillas + s + kGestionesComillas; }

// Detail lines: the item text in a field of 87 (quotation products, contract lines) or 67
// (pending products), then the quantity.
const QString kPlantillaDetalleGestiones =
    QLatin1Char('\\') + QString(85, QLatin1Char(' ')) + QStringLiteral("\\ ##,###.##0");
// The two backslashes count in the field's width: 1 + 65 + 1 = 67.
const QString kPlantillaPendientesGestiones =
    QLatin1Char('\\') + QString(65, QLatin1Char(' ')) + QStringLiteral("\\ ##,###.##0");
// As wide as a detail line: 87 for the text, a blank and 10 for the quantity make 98.
const QString kRayaGestiones = QString(98, QLatin1Char('='));
// 87 blanks and the 11 characters of the heading also make 98, so "Cant." ends above the last
// digit of the quantity. Changing the detail template means changing this and the rule together.
const QString kEncabezadoCantidadGestiones = QString(87, QLatin1Char(' ')) + QStringLiteral("      Cant.");

// The item text of a detail line: the product code as its masks format it, "-" and the
// description.
QString TextoArticuloGestiones(const ArticuloGestion& a)
{
    // A local copy goes to the validation, and the fallback reads the article's code again, so it
    // does not depend on what the call leaves in `c`.
    QString c = a.codigo.toString();
    int16_t modo = 0;
    QString codigo = ValidaCodigoSegmentado(c, modo, gSegmentosProducto);
    // A stored code the masks do not take is shown as stored.
    if (codigo.isEmpty()) codigo = a.codigo.toString().trimmed();
    return codigo + QLatin1Char('-') + a.descripcion.trimmed();
}

// A null or unreadable value gives an empty text, not 00:00.
QString HoraGestiones(const QVariant& v) { return v.toDateTime().time().toString(QStringLiteral("HH:mm")); }

// "el DD/mmm/YYYY a las HH:MM. " of an order.
QString FechaOrdenGestiones(const OrdenGestion& o)
{
    // The leading blank lets the result follow an order number directly.
    return QStringLiteral(" el ") + FechaCorta(o.hora) + QStringLiteral(" a las ") + o.hora.time().toString(QStringLiteral("HH:mm")) +
           QStringLiteral(". ");
}

// Prints one request's block.
class BloqueGestiones {
public:
    explicit BloqueGestiones(const FiltroGestiones& f) : f_(f) {}

    // Prints the heading, then the one message that fits the case, or the full history when the
    // case is Ninguna.
    void Imprime(int32_t folio, const QVariant& horaElaboracion, const HistoriaSolicitud& h)
    {
        impresion::Impresora& p = gImpresora;
        p.ImprimeLinea();
        p.ModoImpresion(11);
        p.ImprimeLinea(QStringLiteral("Solicitud NO. ") + QString::number(folio) + QStringLiteral("  Fecha : ") +
                       FechaHoraGestion(horaElaboracion));
        // Set before the first possible return, so the mode of the heading does not carry over
        // into whatever is printed next.
        p.ModoImpresion(12);
        // A request without lines shows its heading alone, without the closing blank line.
        if (!h.tieneLineas) return;
        if (!h.responsable.isEmpty()) p.ImprimeLinea(QStringLiteral("Atención Compras: ") + h.responsable);
        const QString sinGestiones = QStringLiteral("NO se han elaborado GESTIONES debido a que la Solicitud ");
        // Prints the sentence with the days elapsed, after a blank line if `blanco` is set.
        // `final_` brings its own leading blank: 12 days and `enEspera` give "La Solicitud a la
        // fecha tiene 12 días en espera."
        const auto espera = [&](bool blanco, const QString& final_) {
            if (blanco) p.ImprimeLinea();
            p.ImprimeLinea(QStringLiteral("La Solicitud a la fecha tiene ") + QString::number(h.dias) + final_);
        };
        const QString enEspera = QStringLiteral(" días en espera.");
        switch (h.caso) {
        case CasoGestion::EnValoracion:
        case CasoGestion::ValoracionSubdireccion:
            p.ImprimeLinea(sinGestiones + QStringLiteral("NO HA SIDO AUTORIZADA por la Dirección del Area, está señalada como en ") +
                           GestionesEntreComillas(QStringLiteral("VALORACION")) + QLatin1Char('.'));
            espera(false, enEspera);
            break;
        case CasoGestion::Rechazada:
            p.ImprimeLinea(QStringLiteral("La Solicitud está marcada como ") + GestionesEntreComillas(QStringLiteral("RECHAZADA")) +
                           QLatin1Char('.'));
            p.ImprimeLinea(QStringLiteral("NO se le hicieron gestiones."));
            espera(true, QStringLiteral(" días que se rechazó."));
            break;
        case CasoGestion::Cancelada:
            p.ImprimeLinea(QStringLiteral("La Solicitud está marcada como ") + GestionesEntreComillas(QStringLiteral("CANCELADA")) +
                           QLatin1Char('.'));
            p.ImprimeLinea(QStringLiteral("NO se le hicieron gestiones."));
            espera(false, QStringLiteral(" días que se canceló."));
            break;
        case CasoGestion::SinCotizaciones:
            p.ImprimeLinea(QStringLiteral("El tipo de la Solicitud es ") + GestionesEntreComillas(NombreTipo(h.tipo)) +
                           QStringLiteral(" pero no se han elaborado ") + QStringLiteral("cotizaciones."));
            // Only the ordinary type gets a blank line before the waiting time here; the other
            // types print it right below.
            espera(h.tipo == tipo::kOrdinaria, enEspera);
            break;
        case CasoGestion::SinOrden:
            p.ImprimeLinea(QStringLiteral("El tipo de la Solicitud es ") + GestionesEntreComillas(NombreTipo(h.tipo)) +
                           QStringLiteral(" pero no se ha elaborado ") + QStringLiteral("la ORDEN DE COMPRA."));
            espera(true, enEspera);
            break;
        case CasoGestion::Ninguna:
            // A false answer means the block has already ended, so the blank line after the switch
            // is skipped.
            if (!Historia(h)) return;
            break;
        }
        p.ImprimeLinea();
    }

private:
    static QString NombreTipo(int t)
    {
        static const QString kNombres[] = {QString(), QStringLiteral("ORDINARIA"), QStringLiteral("URGENTE"),
                                           QStringLiteral("CONTRATO"), QStringLiteral("ASIGNADA ORDINARIA"),
                                           QStringLiteral("ASIGNADA URGENTE")};
        // The empty first entry lets the type serve as index: 4 gives "ASIGNADA ORDINARIA". A type
        // outside 1 to 5 gives an empty name instead of reading past the table.
        return t >= 1 && t <= 5 ? kNombres[t] : QString();
    }

    // The purchasing history; false when the block ends without its closing blank line (a
    // concentrate without lines).
    bool Historia(const HistoriaSolicitud& h)
    {
        impresion::Impresora& p = gImpresora;
        if (h.concentrado > 0) {
            p.ImprimeLinea();
            p.ImprimeLinea(QStringLiteral("La Solicitud paso a formar un CONCENTRADO DE COMPRAS (") + QString::number(h.concentrado) +
                           QStringLiteral(")."));
            // The request stops at the notice of its concentrate, since there are no lines to
            // follow further.
            if (h.concentradoSinLineas) return false;
        }
        // The branch goes by `tipoEnUso`, not by the `tipo` that the messages in Imprime name.
        // Ordinary and urgent requests are told through their quotations, the others through a
        // direct order.
        if (h.tipoEnUso == tipo::kOrdinaria || h.tipoEnUso == tipo::kUrgente) {
            // A quotation's order is printed when the next one begins, so the previous one is
            // remembered. Two quotations give Cierre(null), the first, Cierre(first), the second,
            // and then Cierre(second) after the loop.
            const CotizacionGestion* anterior = nullptr;
            for (const CotizacionGestion& q : h.cotizaciones) {
                Cierre(anterior);
                Cotizacion(q);
                anterior = &q;
            }
            // With quotations read but none found, `anterior` is still null and this prints just a
            // blank line.
            if (h.leyoCotizaciones) Cierre(anterior);
            if (f_.pendientes && !h.pendientes.empty()) {
                // The row of asterisks separates the pending products from the quotations above;
                // when none were read, a blank line is enough.
                if (h.leyoCotizaciones) p.ImprimeLinea(QString(98, QLatin1Char('*')));
                else p.ImprimeLinea();
                p.ModoImpresion(11);
                p.ImprimeLinea(QStringLiteral("PRODUCTOS PENDIENTES DE COTIZAR:"));
                p.ModoImpresion(12);
                for (const ArticuloGestion& a : h.pendientes)
                    p.ImprimeFormato(kPlantillaPendientesGestiones, TextoArticuloGestiones(a), a.cantidad);
            }
        } else if (h.ordenDirecta) {
            // Reached only when a direct order exists, which makes the dereferences below valid. A
            // request of these types without one prints nothing here but still gets its closing
            // blank line.
            p.ImprimeLinea(QStringLiteral("Solicitud señalada como ") + QStringLiteral(" * ") + NombreTipo(h.tipoEnUso) +
                           QStringLiteral(" *"));
            p.ImprimeLinea(QStringLiteral("Proveedor : ") + h.proveedorOrdenDirecta);
            p.ImprimeLinea();
            p.ImprimeLinea(QStringLiteral("Para esta Solicitud se elaboró la ORDEN DE COMPRA No. ") +
                           QString::number(h.ordenDirecta->folio) + FechaOrdenGestiones(*h.ordenDirecta));
            p.ImprimeLinea(TextoClaseOrden(*h.ordenDirecta));
            p.ImprimeLinea();
            p.ImprimeLinea(kRayaGestiones);
            p.ImprimeLinea(kEncabezadoCantidadGestiones);
            for (const ArticuloGestion& a : h.lineas)
                p.ImprimeFormato(kPlantillaDetalleGestiones, TextoArticuloGestiones(a), a.cantidad);
            p.ImprimeLinea();
        }
        return true;
    }

    // The number printed joins three parts: 1520, 2 and 3 give "1520-2-3". The supplier's
    // quotation line depends on `cotizada` alone, so it can appear even when the comparison has
    // not been made yet, but not for a quotation left out of it.
    void Cotizacion(const CotizacionGestion& q)
    {
        impresion::Impresora& p = gImpresora;
        p.ImprimeLinea(QStringLiteral("Cotización: ") + QString::number(q.consecCOM) + QLatin1Char('-') + QString::number(q.grupo) +
                       QLatin1Char('-') + QString::number(q.numero) + QStringLiteral("    ") + FechaHoraGestion(q.elaborada));
        p.ImprimeLinea(QStringLiteral("Proveedor : ") + q.proveedor);
        if (q.enCuadro) {
            if (q.cuadroHecho) {
                p.ImprimeLinea(QStringLiteral("Se elaboró el CUADRO DE COTIZACIONES el ") + FechaCorta(q.horaCuadro.toDateTime()) +
                               QStringLiteral(" a las ") + HoraGestiones(q.horaCuadro));
                if (!q.elaboroCuadro.isEmpty()) p.ImprimeLinea(q.elaboroCuadro + QStringLiteral(" elaboró el cuadro."));
            } else {
                p.ImprimeLinea(QStringLiteral("No se ha elaborado el CUADRO DE COTIZACIONES."));
            }
            if (q.cotizada)
                p.ImprimeLinea(QStringLiteral("Por el Proveedor cotizó ") + q.cotizo + QStringLiteral(" el ") +
                               FechaCorta(q.horaCotizacion.toDateTime()) + QStringLiteral(" a las ") +
                               HoraGestiones(q.horaCotizacion));
        } else {
            p.ImprimeLinea(QStringLiteral("* Esta Cotización no se consideró para el CUADRO DE COTIZACIONES."));
        }
        if (f_.detalleCotizaciones) {
            p.ImprimeLinea(kRayaGestiones);
            p.ImprimeLinea(kEncabezadoCantidadGestiones);
            for (const ArticuloGestion& a : q.articulos)
                p.ImprimeFormato(kPlantillaDetalleGestiones, TextoArticuloGestiones(a), a.cantidad);
        }
    }

    // Closes the previous quotation (before the first one, only the blank line).
    void Cierre(const CotizacionGestion* q)
    {
        impresion::Impresora& p = gImpresora;
        p.ImprimeLinea();
        // Both the order number and the order's data are required: the number printed is the
        // quotation's, while the date and class come from `orden`.
        if (!q || q->folioOrden <= 0 || !q->orden) return;
        p.ImprimeLinea();
        p.ImprimeLinea(QStringLiteral("Para esta cotización se elaboró la ORDEN DE COMPRA No. ") + QString::number(q->folioOrden) +
                       FechaOrdenGestiones(*q->orden));
        p.ImprimeLinea(TextoClaseOrden(*q->orden));
        p.ImprimeLinea();
    }

    // Held by reference, so the filter must outlive the block.
    const FiltroGestiones& f_;
};

}  // namespace

// Choosing both is valid and means no restriction; only choosing neither is refused.
bool TramitesElegidos(const FiltroGestiones& f) { return f.sinTramitar || f.conTramites; }

QString MensajeTramitesGestiones()
{
    return QStringLiteral("Debe de seleccionar ") + GestionesEntreComillas(QStringLiteral("SIN TRAMITAR")) + QStringLiteral(" y/o ") +
           GestionesEntreComillas(QStringLiteral("CON TRAMITES")) + QStringLiteral(", Verifique...");
}

QString MensajeSinSolicitudes() { return textos::colas::kNadaEncontradoCompras; }

CondicionSQL CondicionGestiones(const FiltroGestiones& f, sql::Motor motor)
{
    // A request number overrides the rest of the filter: with 345 the condition is this single
    // comparison, whatever dates, types or areas are set.
    if (f.solicitud > 0) return CondicionSQL(QStringLiteral("(SMSC_Consecutivo = ?)"), {f.solicitud});
    const bool tiempos = f.informe == InformeSolicitudes::Tiempos;
    // Every piece is enclosed in its own parentheses; they are joined by AND in this order.
    std::vector<CondicionSQL> piezas;
    // Kept in a variable because the status condition below must be told whether a type condition
    // goes before it.
    const CondicionSQL tipos = CondicionTipos(f.tipos);
    piezas.push_back(tipos);
    // The timing report has four status boxes; the fifth counts only while it is shown.
    std::array<bool, 6> cajas = f.situaciones;
    // Changed in a copy, so the caller's filter keeps the box as the user left it.
    cajas[5] = !tiempos && f.caja5Visible && f.situaciones[5];
    piezas.push_back(CondicionSituaciones(ColaSolicitud::Compras, cajas, !tipos.Vacia()));
    piezas.push_back(CondicionRangoFechas(tiempos ? QStringLiteral("SMSC_FechaSolMA") : QStringLiteral("SMSC_FechaElab"),
                                          f.fechaInicial, f.fechaFinal));
    piezas.push_back(CondicionArea(f.direccion, f.departamento, 0));
    if (f.subdireccion > 0) piezas.push_back(CondicionSQL(QStringLiteral("(SDD_ClaveSubDire = ?)"), {f.subdireccion}));
    // Both or neither chosen adds no condition. COALESCE counts a null SMSC_ConsecCOM as not
    // processed, while a null fails "> 0". A request with a null there and order 88 is thus listed
    // as unprocessed, and among the processed ones only in the timing report.
    if (f.sinTramitar != f.conTramites) {
        if (f.sinTramitar) piezas.push_back(CondicionSQL(QStringLiteral("(COALESCE(SMSC_ConsecCOM, 0) = 0)")));
        else if (tiempos) piezas.push_back(CondicionSQL(QStringLiteral("(SMSC_ConsecCOM > 0 OR SMSC_FolioORC > 0)")));
        else piezas.push_back(CondicionSQL(QStringLiteral("(SMSC_ConsecCOM > 0)")));
    }
    if (tiempos) piezas.push_back(CondicionPersona(f.persona, motor));
    CondicionSQL c;
    QStringList textos;
    // Empty pieces are skipped so that no stray AND appears. Texts and values are added in the
    // same pass, which keeps each value aligned with its placeholder; reordering one without the
    // other would bind values to the wrong columns.
    for (const CondicionSQL& p : piezas) {
        if (p.Vacia()) continue;
        textos << p.texto;
        c.valores += p.valores;
    }
    c.texto = textos.join(QStringLiteral(" AND "));
    return c;
}

CondicionSQL SentenciaGestiones(const FiltroGestiones& f, sql::Motor motor)
{
    const CondicionSQL c = CondicionGestiones(f, motor);
    QString texto = QStringLiteral(
        "SELECT SMSC_Consecutivo, SMSC_Tipo1SolMA, SMSC_Situacion, SMSC_HoraElab, SMSC_HoraSituac, SMSC_FechaREC, "
        "SMSC_HoraREC, SMSC_Recibio, SMSC_ConsecCOM, SMSC_FolioORC FROM COM_SolicMaterialC");
    if (!c.Vacia()) texto += QStringLiteral(" WHERE ") + c.texto;
    // Requests without a time come first, and the number settles equal times, so the same data
    // prints in the same order.
    texto += QStringLiteral(" ORDER BY SMSC_HoraElab NULLS FIRST, SMSC_Consecutivo");
    return CondicionSQL(texto, c.valores);
}

FinInforme ImprimeGestiones(const sql::ConexionRef& con, const FiltroGestiones& f, const QDate& hoy)
{
    const CondicionSQL s = SentenciaGestiones(f, con->motor());
    const RecordsetRef rs = EjecutaSP(con, false, s.texto, s.valores);
    // A failed read and an empty result are told apart, and both leave before a document is
    // started.
    if (!rs) return FinInforme::Falla;
    if (rs->EOF_()) return FinInforme::SinDatos;

    OpcionesHistoria op;
    op.sigueConcentrado = true;
    op.pendientes = f.pendientes;
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, QStringLiteral(" "));
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(QStringLiteral("RELACION DE GESTIONES DE SOLICITUDES DE MATERIALES Y SERVICIOS."));
    BloqueGestiones bloque(f);
    int cuantas = 0;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int32_t folio = rs->Campo(QStringLiteral("SMSC_Consecutivo")).toInt();
        const auto h = LeeHistoriaSolicitud(con, folio, op, hoy);
        if (!h) {
            // One unreadable history discards the whole document, so an incomplete listing is not
            // delivered as if it were whole.
            gImpresora.AbandonaDocumento();
            return FinInforme::Falla;
        }
        bloque.Imprime(folio, rs->Campo(QStringLiteral("SMSC_HoraElab")), *h);
        ++cuantas;
    }
    // At least 1 here, since an empty result has already returned.
    gImpresora.ImprimeLinea(QLatin1Char(' ') + QString::number(cuantas) + QStringLiteral(" Solicitudes."));
    // The listing counts as printed only if closing the document succeeds.
    return gImpresora.TerminaDocumento() ? FinInforme::Impreso : FinInforme::Falla;
}

}  // namespace provexa::solicitudes
