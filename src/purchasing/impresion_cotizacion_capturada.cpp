#include "purchasing/impresion_cotizacion_capturada.h"

#include <algorithm>

#include "core/textos_fecha.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"
#include "purchasing/impresion_cotizacion.h"

namespace provexa::compras {
namespace {

using hoja_cotizacion::kMargen;
using impresion::AplicaPlantilla;
using impresion::CampoTexto;

const QString kEncabezadoCapturada = QStringLiteral(
    "      P R O D U C T O                                   CANTIDAD  UNID.     MARCA     T.ENTREGA      P.UNITARIO         "
    "IMPORTE");
const Moneda kPrecioMinimoImpreso = Moneda::DeDiezmilesimos(1);
// The widths of the price and amount fields that end a line of the sheet (the amount's also ends
// a line of the sums).
constexpr int kAnchoPrecio = 15;
constexpr int kAnchoImporte = 17;

QString RayaCapturada(int n) { return QString(n, QLatin1Char('_')); }

// A number through its picture, right-aligned in `ancho`, or underscores when it is not above 0.
QString CifraCapturada(Moneda v, const QString& imagen, int ancho)
{
    if (!(v > Moneda())) return RayaCapturada(ancho);
    return impresion::FormatoImagen(QVariant(v.Texto()), imagen).rightJustified(ancho);
}

// Appends a figure right-aligned in a field `ancho` wide. One wider is never cut (it would read
// as another number): it ends where the field ends over the blanks before it, one kept to part
// it from what comes before, and runs past the field when they are not enough.
void AnadeCifraCapturada(QString& linea, const QString& cifra, int ancho)
{
    const QString t = cifra.trimmed();
    if (t.size() <= ancho) {
        linea += t.rightJustified(ancho);
        return;
    }
    qsizetype blancos = 0;
    while (blancos < linea.size() && linea.at(linea.size() - 1 - blancos) == QLatin1Char(' ')) ++blancos;
    if (blancos < linea.size()) blancos = std::max<qsizetype>(0, blancos - 1);
    linea.chop(std::min(blancos, t.size() - ancho));
    linea += t;
}

// A figure of the payment terms from its exact digits, without trailing zeros ("300", "12.5").
QString CifraTerminosCapturada(Moneda m)
{
    QString t = m.Texto();
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

// A label is never cut: it takes at least its field's width.
QString EtiquetaCapturada(const QString& texto, int ancho) { return texto.leftJustified(ancho); }
QString ValorCapturado(const QString& texto, int ancho) { return AplicaPlantilla(CampoTexto(ancho), {texto}); }

QString FechaHoraCapturada(const QDateTime& f)
{
    if (!f.isValid()) return {};
    return QStringLiteral("%1/%2/%3 %4")
        .arg(f.date().day(), 2, 10, QLatin1Char('0'))
        .arg(Mes2Letra(f.date().month(), 1))
        .arg(f.date().year(), 4, 10, QLatin1Char('0'))
        .arg(f.time().toString(QStringLiteral("HH:mm")));
}

class HojaCapturada {
public:
    HojaCapturada(impresion::Impresora& imp, const CotizacionAImprimir& c) : imp_(imp), c_(c) {}

    void Imprime()
    {
        const QString numero = QStringLiteral("%1-%2-%3").arg(c_.llave.consecCOM).arg(c_.llave.grupo).arg(c_.llave.numero);
        hoja_cotizacion::ImprimeCabeza(imp_, FechaHoraCapturada(c_.elaboracion), numero,
                                       c_.urgente ? QStringLiteral("URGENTE.") : QStringLiteral("ORDINARIA."), c_.proveedor,
                                       c_.empresa, 1, kEncabezadoCapturada);
        Renglones();
        Totales();
        Datos();
        Cierre();
    }

private:
    void Linea(const QString& t) { imp_.ImprimeLinea(kMargen + t); }

    void Renglones()
    {
        static const QString plantilla = hoja_cotizacion::PlantillaLinea();
        // Sums past the money type come from priced lines.
        const bool cotizada = !c_.totales.cabe || c_.totales.sumaTotales > Moneda();
        for (const LineaCapturada& l : c_.lineas) {
            if (!(l.cantidad > Moneda())) continue;
            // In a priced quotation only the quoted products print.
            if (cotizada && l.precio < kPrecioMinimoImpreso) continue;
            const QString marca = l.marca.trimmed();
            imp_.AvanzaLineas(1);
            // The template's last two fields (price and amount, with the blank between) are
            // left empty and the figures placed whole after it: a text field would cut them.
            QString linea = impresion::AplicaPlantilla(
                plantilla, {l.codigo.trimmed() + QLatin1Char(' ') + l.descripcion.trimmed(), impresion::Variante(l.cantidad), l.unidad,
                            marca.isEmpty() ? RayaCapturada(10) : marca,
                            l.tiempoEntrega > 0 ? impresion::FormatoImagen(l.tiempoEntrega, QStringLiteral("##0")).rightJustified(10)
                                                : RayaCapturada(10)});
            linea.chop(kAnchoPrecio + 1 + kAnchoImporte);
            AnadeCifraCapturada(linea, CifraCapturada(l.precio, QStringLiteral("####,###,###.#000"), kAnchoPrecio), kAnchoPrecio);
            linea += QLatin1Char(' ');
            AnadeCifraCapturada(linea,
                                Moneda::Producto(l.cantidad, l.precio) ? CifraCapturada(l.importe, QStringLiteral("######,###,###.#0"), kAnchoImporte)
                                                                       : QString(),  // no amount: never 0.00
                                kAnchoImporte);
            imp_.ImprimeLinea(linea);
            hoja_cotizacion::ImprimeContinuaciones(imp_, l.descripcion);
        }
    }

    void Totales()
    {
        static const QString plantilla = hoja_cotizacion::PlantillaTotales();
        const TotalesCotizacion& t = c_.totales;
        const QString imagen = QStringLiteral("######,###,###.#0");
        if (!t.cabe || t.sumaImportes > Moneda()) imp_.ImprimeFormato(plantilla, QStringLiteral(" "), QStringLiteral("    -------------"));
        else imp_.ImprimeLinea(QString());
        const struct {
            const char* etiqueta;
            Moneda valor;
        } lineas[] = {{"SUBTOTAL :", t.sumaImportes}, {"I.V.A.   :", t.sumaImpuestos}, {"T O T A L:", t.sumaTotales}};
        for (const auto& l : lineas) {
            // Sums past the money type are no amount: left blank (told once by the job). A sum
            // wider than its field is placed whole, as a line's amount is.
            QString linea = impresion::AplicaPlantilla(plantilla, {QString::fromLatin1(l.etiqueta)});
            linea.chop(kAnchoImporte);
            AnadeCifraCapturada(linea, t.cabe ? CifraCapturada(l.valor, imagen, kAnchoImporte) : QString(), kAnchoImporte);
            imp_.ImprimeLinea(linea);
            imp_.AvanzaLineas(1);
        }
        imp_.AvanzaLineas(1);
    }

    void Datos()
    {
        const QString cotizo = c_.cotizo.trimmed();
        Linea(EtiquetaCapturada(QStringLiteral("Cotizó (Nombre y Firma)   :"), 14) + QLatin1Char(' ') +
              ValorCapturado(cotizo.isEmpty() ? RayaCapturada(56) : cotizo, 56) + QString(4, QLatin1Char(' ')) +
              EtiquetaCapturada(QStringLiteral("Tipo Moneda:"), 12) + QLatin1Char(' ') + ValorCapturado(c_.moneda, 21));
        imp_.AvanzaLineas(1);
        const TextoTerminos terminos = TextoTerminosCotizacion(c_);
        const QString fecha = c_.fecha.isValid() && c_.fecha > QDate(2000, 1, 1)
                                  ? c_.fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  ") + c_.hora
                                  : RayaCapturada(32);
        Linea(EtiquetaCapturada(QStringLiteral("Forma de Pago:"), 14) + QLatin1Char(' ') + ValorCapturado(terminos.principal, 24) +
              QString(9, QLatin1Char(' ')) + EtiquetaCapturada(QStringLiteral("Fecha y Hora de Cotización:"), 27) + QLatin1Char(' ') +
              ValorCapturado(fecha, 32));
        // The balance's terms continue under the terms on a line of their own.
        if (!terminos.saldo.isEmpty()) Linea(QString(15, QLatin1Char(' ')) + terminos.saldo);
        imp_.AvanzaLineas(1);
        const QString obs = c_.observaciones.trimmed();
        const QString piezas[] = {obs.isEmpty() ? RayaCapturada(110) : obs.left(110), obs.isEmpty() ? RayaCapturada(110) : obs.mid(110, 110),
                                  obs.isEmpty() ? RayaCapturada(110) : obs.mid(220, 30)};
        Linea(EtiquetaCapturada(QStringLiteral("OBSERVACIONES:"), 14) + QLatin1Char(' ') + ValorCapturado(piezas[0], 110));
        imp_.AvanzaLineas(1);
        for (int i : {1, 2}) {
            Linea(QString(14, QLatin1Char(' ')) + QLatin1Char(' ') + ValorCapturado(piezas[i], 110));
            imp_.AvanzaLineas(1);
        }
    }

    void Subrayada(const QString& texto)
    {
        imp_.ImprimeTexto(kMargen);
        imp_.ModoImpresion(8);
        imp_.ImprimeLinea(texto);
        imp_.ModoImpresion(9);
    }

    void Cierre()
    {
        Subrayada(QStringLiteral("LAS PROPUESTAS QUE NO SEAN ENTREGADAS EN EL PRESENTE FORMATO Y QUE NO CONTEMPLEN ALGUN "
                                 "REQUISITO SOLICITADO, NO SE TOMARAN EN"));
        Subrayada(QStringLiteral("CUENTA PARA LA PRESENTE COMPRA."));
        imp_.AvanzaLineas(1);
        if (!c_.empresa.nelvaro) {
            Linea(QStringLiteral("AGRADECEMOS SU ATENCION!!"));
            imp_.AvanzaLineas(1);
            Linea(QStringLiteral("      SI LA COTIZACION SE ELABORA EN HOJA PROPIA MEMBRETADA FAVOR DE RESPONDER O COMPLETAR "
                                 "LA INFORMACION REQUERIDA EN ESTA SOLICITUD."));
            imp_.AvanzaLineas(1);
            imp_.ModoImpresion(0);
            Linea(QStringLiteral("SU COTIZACION LA PUEDE HACER LLEGAR A ESTA OFICINA: "));
            Linea(c_.empresa.oficina);
            imp_.AvanzaLineas(1);
        } else {
            for (const QString& l : c_.empresa.pie) Linea(l);
        }
        hoja_cotizacion::ImprimeDespedida(imp_, c_.recibio);
    }

    impresion::Impresora& imp_;
    const CotizacionAImprimir& c_;
};

}  // namespace

TextoTerminos TextoTerminosCotizacion(const CotizacionAImprimir& c)
{
    TextoTerminos r;
    if (!c.terminosDefinidos) {
        r.principal = RayaCapturada(24);
        return r;
    }
    const TerminosPago& t = c.terminos;
    const auto diasYPeriodos = [&](int linea) {
        const auto& e = t.esquemas[size_t(linea)];
        QString s;
        if (e.diasHabilitado) s += QString::number(e.dias);
        if (e.periodos > 0) s += QStringLiteral(" Períodos: ") + QString::number(e.periodos);
        return s;
    };
    r.principal = c.formas[0].trimmed();
    if (t.porcentajeHabilitado) {
        // An advance box left empty reads 0, as the box itself does.
        r.principal += CifraTerminosCapturada(t.porcentaje) + QStringLiteral("% (") +
                       CifraTerminosCapturada(t.importe.value_or(Moneda())) + QLatin1Char(')');
        r.saldo = QStringLiteral("Saldo Restante:") + c.formas[1].trimmed() + diasYPeriodos(1);
    } else {
        r.principal += diasYPeriodos(0);
    }
    return r;
}

bool ImprimeCotizacion(impresion::Impresora& imp, const CotizacionAImprimir& c)
{
    imp.DatosEmpresa(QChar(160) + QString(20, QLatin1Char(' ')) + c.empresa.institucion, c.empresa.rfc);
    imp.IniciaDocumento();
    imp.ConfiguraPagina(-1, -1, 2);
    HojaCapturada(imp, c).Imprime();
    imp.SaltoPagina();
    if (!c.totales.cabe) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, textos::captura::kTituloMensaje);
    return imp.TerminaDocumento();
}

}  // namespace provexa::compras
