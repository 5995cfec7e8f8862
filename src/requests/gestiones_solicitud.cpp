#include "requests/gestiones_solicitud.h"

#include <QStringList>
#include <vector>

#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/lineas_impresion.h"
#include "core/sesion.h"
#include "requests/codigos_solicitud.h"
#include "requests/colas_solicitudes.h"

namespace provexa::solicitudes {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QChar kComillas = QLatin1Char('"');

// A date column counts as done when written as YYYYMMDD it is above 20000101.
bool Hecha(const QVariant& v)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() && d.date() > QDate(2000, 1, 1);
}

QString Hora(const QVariant& v) { return v.toDateTime().time().toString(QStringLiteral("HH:mm")); }
QString FechaHora(const QVariant& v) { return FechaCorta(v.toDateTime()) + QLatin1Char(' ') + Hora(v); }
QString Numero(const QVariant& v) { return QString::number(v.toLongLong()); }

// The numeric part of a listing's line, the values as plain decimals.
QString Cifras(const QString& mascara, const QList<double>& valores)
{
    QStringList t;
    for (double v : valores) t << QString::number(v, 'f', 4);
    QString r = PrintUSING(mascara, t.join(QLatin1Char(',')), 3);
    while (r.endsWith(QLatin1Char(' '))) r.chop(1);
    return r;
}

// How one listing lays out its lines.
struct Listado {
    int anchoDescripcion;  // the description filled with "_" or cut to this
    int anchoCampo;        // the text field that holds it
    QString mascaraCifras;
    int Ancho() const { return anchoCampo + 1 + int(mascaraCifras.size()); }
};

const QString kCantidad = QStringLiteral("##,###.##0");
const QString kCantidadPrecioImporte = QStringLiteral("##,###.##0  ##,###.#0 ###,###.#0");

Listado ListadoCotizacion(bool compras)
{
    return compras ? Listado{37, 37, kCantidadPrecioImporte} : Listado{37, 57, kCantidad};
}
Listado ListadoPendientes() { return {47, 47, kCantidad}; }
Listado ListadoOrdenDirecta(bool compras) { return compras ? Listado{37, 37, kCantidadPrecioImporte} : Listado{37, 37, kCantidad}; }

QString Descripcion(const QVariant& codigo, const QVariant& descripcion, int ancho)
{
    QString c = codigo.toString();
    int16_t modo = 0;
    QString formateado = ValidaCodigoSegmentado(c, modo, gSegmentosProducto);
    // A stored code the masks do not take is shown as stored.
    if (formateado.isEmpty()) formateado = codigo.toString().trimmed();
    const QString d = formateado + QLatin1Char('-') + descripcion.toString().trimmed();
    return d.size() >= ancho ? d.left(ancho) : d.leftJustified(ancho, QLatin1Char('_'));
}

QString LineaArticulo(const Listado& l, const QVariant& codigo, const QVariant& descripcion, const QList<double>& cifras)
{
    return Descripcion(codigo, descripcion, l.anchoDescripcion).leftJustified(l.anchoCampo, QLatin1Char(' ')) +
           QLatin1Char(' ') + Cifras(l.mascaraCifras, cifras);
}

// A text flush with the listing's right edge.
QString AlBorde(const Listado& l, const QString& texto) { return texto.rightJustified(l.Ancho(), QLatin1Char(' ')); }

QString Encabezado(const Listado& l, bool compras)
{
    return AlBorde(l, compras ? QStringLiteral("Cant.         Precio      Importe") : QStringLiteral("Cantidad"));
}

QString LineaTotal(const QString& etiqueta, double importe)
{
    return QString(55, QLatin1Char(' ')) + etiqueta + QLatin1Char(' ') + Cifras(QStringLiteral("###,###.#0"), {importe});
}

struct Sumas {
    double importe = 0, impuesto = 0, total = 0;
    int renglones = 0;
};

// The closing of a listing: the purchasing totals, a blank line and the line count.
void Cierre(QString& t, const Listado& l, const Sumas& s, bool compras)
{
    if (compras && s.total > 0) {
        if (s.impuesto > 0)
            t += LineaTotal(QStringLiteral("SubTOTAL__"), s.importe) + CRLF + LineaTotal(QStringLiteral("Impuesto__"), s.impuesto) +
                 CRLF + LineaTotal(QStringLiteral("TOTAL_____"), s.total);
        else
            t += LineaTotal(QStringLiteral("T O T A L:"), s.total);
    }
    t += CRLF;
    if (s.renglones > 0) t += AlBorde(l, QString::number(s.renglones) + QStringLiteral(" Renglones.")) + CRLF;
}

QString Dias(const QDateTime& fecha, const QDate& hoy)
{
    const QDate desde = fecha.isValid() ? fecha.date() : QDate(1899, 12, 30);
    return QString::number(desde.daysTo(hoy));
}

class Constructor {
public:
    Constructor(const sql::ConexionRef& con, ColaSolicitud cola) : con_(con), compras_(cola == ColaSolicitud::Compras) {}

    RecordsetRef Lee(const QString& sql, const QVariantList& valores)
    {
        RecordsetRef rs = EjecutaSP(con_, false, sql, valores);
        if (!rs) fallo_ = true;
        return rs;
    }
    bool Fallo() const { return fallo_; }

    QString Proveedor(const QVariant& clave)
    {
        const RecordsetRef rs = Lee(QStringLiteral("SELECT PRO_Nombre FROM GEN_Proveedor WHERE PRO_Clave = ?"), {clave.toInt()});
        if (rs && !rs->EOF_()) return rs->Campo(QStringLiteral("PRO_Nombre")).toString().trimmed();
        return QStringLiteral("** EL PROVEEDOR NO ESTA DADO DE ALTA ** = ") + Numero(clave);
    }

    // The order sentence; empty when the order does not exist.
    std::optional<QString> Orden(int32_t folio)
    {
        const RecordsetRef rs = Lee(
            QStringLiteral("SELECT ORDC_HoraELAB, ORDC_TipoORDEN, ORDC_EntregarEN FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"),
            {folio});
        if (!rs || rs->EOF_()) return std::nullopt;
        const QVariant hora = rs->Campo(QStringLiteral("ORDC_HoraELAB"));
        QString t = QStringLiteral("el ") + FechaCorta(hora.toDateTime()) + QStringLiteral(" a las ") + Hora(hora) +
                    QStringLiteral(". ");
        t += rs->Campo(QStringLiteral("ORDC_TipoORDEN")).toInt() == 1 ? QStringLiteral("El tipo de orden fué COMPRA ")
                                                                        : QStringLiteral("El tipo de orden fué TRABAJO ");
        switch (rs->Campo(QStringLiteral("ORDC_EntregarEN")).toInt()) {
        case 1: t += QStringLiteral(" y la entrega sería en el ALMACEN."); break;
        case 2: t += QStringLiteral(" y la entrega sería en SERVICIOS GENERALES."); break;
        case 3: t += QStringLiteral(" y la entrega sería CARGO DIRECTO."); break;
        default: break;
        }
        return t + CRLF + CRLF;
    }

    // The quotations of a purchasing number, and the products still to be quoted.
    bool Cotizaciones(TextoGestiones& g, int32_t folio, int32_t consecCOM)
    {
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
        if (rs->EOF_()) return true;
        g.ancho = 7400;
        g.alto = 4000;
        QString& t = g.texto;
        t += CRLF;
        const Listado l = ListadoCotizacion(compras_);
        while (!rs->EOF_()) {
            const auto campo = [&](const char* c) { return rs->Campo(QLatin1String(c)); };
            const int grupo = campo("SCOC_Grupo").toInt();
            const int numero = campo("SCOC_Numero").toInt();
            t += QStringLiteral("Cotización: ") + QString::number(consecCOM) + QLatin1Char('-') + QString::number(grupo) +
                 QLatin1Char('-') + QString::number(numero) + QStringLiteral("    ") + FechaHora(campo("SCOC_HoraELAB")) + CRLF;
            t += QStringLiteral("Proveedor : ") + Proveedor(campo("PRO_Clave")) + CRLF;
            const bool enCuadro = campo("SCOC_SenCuadro").toInt() != 0;
            const bool cuadroHecho = Hecha(campo("SCOC_FechaCuadro"));
            if (enCuadro) {
                if (cuadroHecho) {
                    const QVariant hora = campo("SCOC_HoraCuadro");
                    t += QStringLiteral("Se elaboró el CUADRO DE COTIZACIONES el ") + FechaCorta(hora.toDateTime()) +
                         QStringLiteral(" a las ") + Hora(hora) + CRLF;
                    const QString quien = campo("SCOC_ElabCuadro").toString().trimmed();
                    if (!quien.isEmpty()) t += quien + QStringLiteral(" elaboró el cuadro.") + CRLF;
                } else {
                    t += QStringLiteral("No se ha elaborado el CUADRO DE COTIZACIONES.") + CRLF;
                }
                if (Hecha(campo("SCOC_FechaCOT"))) {
                    const QVariant hora = campo("SCOC_HoraCOT");
                    t += QStringLiteral("Por el Proveedor cotizó ") + campo("SCOC_Cotizo").toString().trimmed() +
                         QStringLiteral(" el ") + FechaCorta(hora.toDateTime()) + QStringLiteral(" a las ") + Hora(hora) + CRLF;
                }
            } else {
                t += QStringLiteral("* Esta Cotización no se consideró para el CUADRO DE COTIZACIONES.") + CRLF;
            }
            t += QString(50, QLatin1Char('=')) + CRLF + Encabezado(l, compras_) + CRLF;
            const int32_t orden = campo("SMSC_FolioORC").toInt();
            Sumas s;
            while (!rs->EOF_() && campo("SCOC_Grupo").toInt() == grupo && campo("SCOC_Numero").toInt() == numero) {
                QList<double> cifras = {campo("SCOC_Cantidad").toDouble()};
                if (compras_) cifras << campo("SCOC_PrecioUNITARIO").toDouble() << campo("SCOC_Importe").toDouble();
                t += LineaArticulo(l, campo("PRD_Codigo"), campo("SMSD_Descripcion"), cifras) + CRLF;
                s.importe += campo("SCOC_Importe").toDouble();
                s.impuesto += campo("SCOC_Impuesto").toDouble();
                s.total += campo("SCOC_Total").toDouble();
                ++s.renglones;
                rs->MoveNext();
            }
            Cierre(t, l, s, compras_);
            if (orden > 0) {
                if (auto frase = Orden(orden))
                    t += CRLF + QStringLiteral("Para esta cotización se elaboró la ORDEN DE COMPRA No. ") + QString::number(orden) +
                         QLatin1Char(' ') + *frase;
                else if (fallo_)
                    return false;
            } else if (compras_ && s.total > 0 && enCuadro && cuadroHecho) {
                t += QStringLiteral("NO se ha elaborado la ORDEN DE COMPRA para esta cotización.") + CRLF + CRLF;
            }
        }
        return Pendientes(t, folio);
    }

    bool Pendientes(QString& t, int32_t folio)
    {
        const RecordsetRef rs = Lee(QStringLiteral("SELECT PRD_Codigo, SMSD_Descripcion, SMSD_Cantidad FROM COM_SolicMaterialD "
                                                   "WHERE SMSD_Estatus = ? AND SMSC_Consecutivo = ? ORDER BY SMSD_Renglon"),
                                    {QStringLiteral("X"), folio});
        if (!rs) return false;
        if (rs->EOF_()) return true;
        const Listado l = ListadoPendientes();
        t += QString(64, QLatin1Char('*')) + CRLF + QStringLiteral("PRODUCTOS PENDIENTES DE COTIZAR:") + CRLF;
        int n = 0;
        for (; !rs->EOF_(); rs->MoveNext(), ++n)
            t += LineaArticulo(l, rs->Campo(QStringLiteral("PRD_Codigo")), rs->Campo(QStringLiteral("SMSD_Descripcion")),
                               {rs->Campo(QStringLiteral("SMSD_Cantidad")).toDouble()}) +
                 CRLF;
        t += QString::number(n) + QStringLiteral(" Renglones.");
        return true;
    }

    // A contract or assigned request with its order: the order and the request's lines.
    bool OrdenDirecta(TextoGestiones& g, const sql::Recordset& cab, const sql::Recordset& lineas, int32_t orden)
    {
        const auto frase = Orden(orden);
        if (!frase) return !fallo_;
        const QString proveedor = Proveedor(cab.Campo(QStringLiteral("PRO_Clave")));
        g.ancho = 7400;
        g.alto = 4000;
        QString& t = g.texto;
        t += QStringLiteral("Solicitud : ") + Numero(cab.Campo(QStringLiteral("SMSC_Consecutivo"))) + QStringLiteral("    ") +
             FechaHora(cab.Campo(QStringLiteral("SMSC_HoraELAB")));
        switch (cab.Campo(QStringLiteral("SMSC_Tipo1SolMA")).toInt()) {
        case tipo::kContrato: t += QStringLiteral("     * CONTRATO *"); break;
        case tipo::kAsignadaOrdinaria: t += QStringLiteral("     * ASIGNADA ORDINARIA *"); break;
        default: t += QStringLiteral("     * ASIGNADA URGENTE *"); break;
        }
        t += CRLF + QStringLiteral("Proveedor : ") + proveedor + CRLF + CRLF;
        t += QStringLiteral("Para esta Solicitud se elaboró la ORDEN DE COMPRA No. ") + QString::number(orden) + QLatin1Char(' ') +
             *frase;
        const Listado l = ListadoOrdenDirecta(compras_);
        t += QString(50, QLatin1Char('=')) + CRLF + Encabezado(l, compras_) + CRLF;
        Sumas s;
        for (const QVariantList& fila : lineas.Filas()) {
            const auto campo = [&](const char* c) { return fila.value(lineas.IndiceColumna(QLatin1String(c))); };
            QList<double> cifras = {campo("SMSD_Cantidad").toDouble()};
            if (compras_) cifras << campo("SMSD_PrecioUNITARIO").toDouble() << campo("SMSD_Importe").toDouble();
            t += LineaArticulo(l, campo("PRD_Codigo"), campo("SMSD_Descripcion"), cifras) + CRLF;
            s.importe += campo("SMSD_Importe").toDouble();
            s.impuesto += campo("SMSD_Impuesto").toDouble();
            s.total += campo("SMSD_Total").toDouble();
            ++s.renglones;
        }
        Cierre(t, l, s, compras_);
        return true;
    }

private:
    sql::ConexionRef con_;
    bool compras_;
    bool fallo_ = false;
};

}  // namespace

std::optional<TextoGestiones> GestionesSolicitud(const sql::ConexionRef& con, int32_t folio, ColaSolicitud cola,
                                                 const QDate& hoy)
{
    Constructor k(con, cola);
    const RecordsetRef lineas =
        k.Lee(QStringLiteral("SELECT PRD_Codigo, SMSD_Descripcion, SMSD_Cantidad, SMSD_PrecioUNITARIO, SMSD_Importe, "
                             "SMSD_Impuesto, SMSD_Total FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ? ORDER BY SMSD_Renglon"),
              {folio});
    if (!lineas) return std::nullopt;
    TextoGestiones g;
    if (lineas->EOF_()) return g;
    const RecordsetRef cab =
        k.Lee(QStringLiteral("SELECT SMSC_Consecutivo, SMSC_Recibio, SMSC_Situacion, SMSC_Tipo1SolMA, SMSC_FechaSituac, "
                             "SMSC_ConsecCOM, SMSC_FolioORC, SMSC_HoraELAB, PRO_Clave FROM COM_SolicMaterialC "
                             "WHERE SMSC_Consecutivo = ?"),
              {folio});
    if (!cab) return std::nullopt;
    if (cab->EOF_()) return g;

    const int sit = cab->Campo(QStringLiteral("SMSC_Situacion")).toInt();
    const int tip = cab->Campo(QStringLiteral("SMSC_Tipo1SolMA")).toInt();
    const int32_t consecCOM = cab->Campo(QStringLiteral("SMSC_ConsecCOM")).toInt();
    const int32_t orden = cab->Campo(QStringLiteral("SMSC_FolioORC")).toInt();
    const QString dias = Dias(cab->Campo(QStringLiteral("SMSC_FechaSituac")).toDateTime(), hoy);
    const QString enEspera = QStringLiteral("La Solicitud a la fecha tiene ") + dias + QStringLiteral(" días en espera.");

    QString& t = g.texto;
    const QString responsable = cab->Campo(QStringLiteral("SMSC_Recibio")).toString().trimmed();
    if (!responsable.isEmpty()) t += QStringLiteral("Responsable : ") + responsable + CRLF;

    const auto entreComillas = [](const QString& s) { return kComillas + s + kComillas; };
    const QString sinGestiones = QStringLiteral("NO se han elaborado GESTIONES debido a que la Solicitud ");
    if (sit == situacion::kEnValoracion) {
        t += sinGestiones + QStringLiteral("NO HA SIDO AUTORIZADA por la Dirección del Area, está señalada como en ") +
             entreComillas(QStringLiteral("VALORACION")) + QLatin1Char('.') + CRLF + CRLF + enEspera;
        return g;
    }
    if (sit == situacion::kRechazada && consecCOM < 1 && orden < 1) {
        t = QStringLiteral("La Solicitud está marcada como ") + entreComillas(QStringLiteral("RECHAZADA")) + QLatin1Char('.') +
            CRLF + QStringLiteral("NO se le hicieron gestiones.") + CRLF + CRLF + QStringLiteral("La Solicitud a la fecha tiene ") +
            dias + QStringLiteral(" días que se rechazó.");
        return g;
    }
    if (sit == situacion::kCancelada && consecCOM < 1 && orden < 1) {
        t += QStringLiteral("La Solicitud está marcada como ") + entreComillas(QStringLiteral("CANCELADA")) + QLatin1Char('.') +
             CRLF + QStringLiteral("NO se le hicieron gestiones.") + CRLF + CRLF + QStringLiteral("La Solicitud a la fecha tiene ") +
             dias + QStringLiteral(" días que se canceló.");
        return g;
    }
    if (sit == situacion::kAutorizadaSubdireccion && cola == ColaSolicitud::Direccion) {
        t += sinGestiones + QStringLiteral("NO HA SIDO AUTORIZADA por la SubDirección, está señalada como en ") +
             entreComillas(QStringLiteral("VALORACION")) + QLatin1Char('.') + CRLF + CRLF + enEspera;
        return g;
    }
    static const QString kNombres[] = {QString(), QStringLiteral("ORDINARIA"), QStringLiteral("URGENTE"),
                                       QStringLiteral("CONTRATO"), QStringLiteral("ASIGNADA ORDINARIA"),
                                       QStringLiteral("ASIGNADA URGENTE")};
    if ((tip == tipo::kOrdinaria || tip == tipo::kUrgente) && consecCOM < 1) {
        t += QStringLiteral("El tipo de la Solicitud es ") + entreComillas(kNombres[tip]) +
             QStringLiteral(" pero no se han elaborado ") + QStringLiteral("cotizaciones.") + CRLF + CRLF + enEspera;
        return g;
    }
    if (EsContratoOAsignada(tip) && orden < 1) {
        t += QStringLiteral("El tipo de la Solicitud es ") + entreComillas(kNombres[tip]) +
             QStringLiteral(" pero no se ha elaborado ") + QStringLiteral("la ORDEN DE COMPRA.") + CRLF + CRLF + enEspera;
        return g;
    }

    bool bien = true;
    if (tip == tipo::kOrdinaria || tip == tipo::kUrgente)
        bien = k.Cotizaciones(g, folio, consecCOM);
    else if (EsContratoOAsignada(tip) && orden > 0)
        bien = k.OrdenDirecta(g, *cab, *lineas, orden);
    if (!bien) return std::nullopt;
    return g;
}

QString TituloGestiones(const QString& celdaFolio) { return QStringLiteral("GESTIONES DE LA SOLICITUD : ") + celdaFolio; }

}  // namespace provexa::solicitudes
