/*
 * Prints blank quotation forms, one page for each supplier in the document, and holds the head,
 * templates and closing that the printout of a captured quotation reuses.
 * ImprimeSolicitudesCotizacion opens the job and drives PaginaCotizacion, which sends the shared
 * head, the product lines, the foot and the closing to one printer in that order. The layout rests
 * on fixed character widths: after kMargen, a product line, a sum line and the dashed rule each
 * span 130 characters. The print mode set by one call stays in force for the next, so the order of
 * the ModoImpresion calls matters.
 */
#include "purchasing/impresion_cotizacion.h"

#include "platform/printing/plantilla.h"

namespace provexa::compras {

namespace hoja_cotizacion {

const QString kMargen(15, QLatin1Char(' '));
const QString kGuiones(130, QLatin1Char('-'));

// Seven fields and six blanks: 53 + 10 + 8 + 11 + 10 + 15 + 17 + 6 = 130, the length of kGuiones.
// Values fill the fields by position, so a change here also means changing the callers' value
// lists and the hand-spaced headings. The captured sheet cuts off the last two fields by their
// widths, 15 and 17.
QString PlantillaLinea()
{
    using impresion::CampoTexto;
    const QString blanco = QStringLiteral(" ");
    return kMargen + CampoTexto(53) + blanco + QStringLiteral("###,##0.00") + blanco + CampoTexto(8) + blanco + CampoTexto(11) +
           blanco + CampoTexto(10) + blanco + CampoTexto(15) + blanco + CampoTexto(17);
}

// 103 blanks + 9 + 1 + 17 = 130, so a sum ends in the same column as the amount of a product line.
QString PlantillaTotales()
{
    return kMargen + QString(103, QLatin1Char(' ')) + impresion::CampoTexto(9) + QStringLiteral(" ") + impresion::CampoTexto(17);
}

void ImprimeContinuaciones(impresion::Impresora& imp, const QString& descripcion)
{
    static const QString continuacion = kMargen + impresion::CampoTexto(53);
    // Trimmed as the callers trim it for the first line; otherwise the positions below would not
    // continue that text.
    const QString d = descripcion.trimmed();
    // The first line's 53 characters hold a six-character code, a blank and 46 characters of
    // description, so the rest starts at index 46. A description of 120 prints indexes 46 to 98,
    // then 99 to 119, and stops because 120 is not above 153. Nothing past character 258 prints.
    for (int desde : {47, 100, 153, 206})
        if (d.size() > desde) imp.ImprimeFormato(continuacion, d.mid(desde - 1, 53));
}

void ImprimeCabeza(impresion::Impresora& imp, const QString& fechaHora, const QString& numero, const QString& tipo,
                   const ProveedorCotizacion& p, const EmpresaCotizacion& e, int avance, const QString& encabezadoLineas)
{
    const auto linea = [&](const QString& t) { imp.ImprimeLinea(kMargen + t); };
    imp.Titulo(QStringLiteral("SOLICITUD DE COTIZACION"));
    imp.AjustaEncabezado();
    imp.AgregaEncabezado(fechaHora + QString(6, QLatin1Char(' ')), 1, 0, 10);
    imp.AgregaEncabezado(QStringLiteral("Cotización No.") + numero + QStringLiteral("   Tipo: ") + tipo, 2, 0, 10);
    imp.AvanzaLineas(avance);
    imp.ModoImpresion(0);
    linea(p.nombre + QString(80, QLatin1Char(' ')) + e.idDocumento);
    // A line of five or fewer characters once trimmed is left out, so an empty address or a
    // telephone such as "12345" takes no space.
    for (const QString& t : {p.domicilio, p.lugar, p.telefono})
        if (t.trimmed().size() > 5) linea(t);
    imp.AvanzaLineas(1);
    if (!e.logotipo.isEmpty()) imp.ImprimeImagen(e.logotipo, 2.6, 0.1, 1.5, 1.5, true);
    linea(QStringLiteral("EL DEPARTAMENTO DE COMPRAS SOLICITA DE LA MANERA MAS ATENTA"));
    linea(QStringLiteral("LA COTIZACION DE LOS SIGUIENTES PRODUCTOS:"));
    imp.ModoImpresion(0);
    linea(kGuiones);
    linea(encabezadoLineas);
    linea(kGuiones);
}

// Leaves the printer in mode 2; on a following page ImprimeCabeza sets mode 0 before the
// supplier's name.
void ImprimeDespedida(impresion::Impresora& imp, const QString& elaboro)
{
    imp.ModoImpresion(0);
    imp.ImprimeLinea(kMargen + QStringLiteral("ATENTAMENTE:   DEPARTAMENTO DE COMPRAS."));
    imp.ImprimeLinea(kMargen + QStringLiteral("ELABORO: ") + elaboro);
    imp.ModoImpresion(2);
}

}  // namespace hoja_cotizacion

namespace {

using hoja_cotizacion::kMargen;
// Spaced by hand over the fields of PlantillaLinea; nothing recalculates it when a width there
// changes.
const QString kEncabezadoLineas = QStringLiteral(
    "      P R O D U C T O                                    CANTIDAD  UNID.    MARCA     T.ENTREGA    P.UNITARIO      IMPORTE");

QString Subrayado(int n) { return QString(n, QLatin1Char('_')); }

// Keeps references to the printer and the document, so both must outlive it. One object serves all
// the pages.
class PaginaCotizacion {
public:
    PaginaCotizacion(impresion::Impresora& imp, const DocumentosCotizacion& d) : imp_(imp), d_(d) {}

    // n counts from 1, as Numero(n) is given it, while the vector counts from 0. It is not checked
    // here: the caller's loop keeps it between 1 and the number of suppliers.
    void Imprime(int n)
    {
        const ProveedorCotizacion& p = d_.proveedores[size_t(n - 1)];
        hoja_cotizacion::ImprimeCabeza(imp_, d_.FechaHora(), d_.Numero(n), d_.TextoTipo(), p, d_.empresa, 2, kEncabezadoLineas);
        Renglones();
        Pie();
    }

private:
    void Linea(const QString& texto) { imp_.ImprimeLinea(kMargen + texto); }
    void LineaYBlanco(const QString& texto)
    {
        Linea(texto);
        imp_.AvanzaLineas(1);
    }

    void Renglones()
    {
        const QString blanco = QStringLiteral(" ");
        static const QString plantilla = hoja_cotizacion::PlantillaLinea();
        for (const LineaCotizacion& l : d_.lineas) {
            imp_.AvanzaLineas(1);
            const QString marca = l.marcaProducto.trimmed();
            // One value per template field, in order. Quantity and unit come from the request;
            // delivery time, price and amount are rules for the supplier to write on, and so is
            // the brand when the product has none.
            imp_.ImprimeFormato(plantilla, l.codigo.trimmed() + blanco + l.descripcion.trimmed(), l.cantidad,
                                l.unidad, marca.isEmpty() ? Subrayado(10) : marca, Subrayado(10), Subrayado(15),
                                Subrayado(17));
            hoja_cotizacion::ImprimeContinuaciones(imp_, l.descripcion);
        }
    }

    void Pie()
    {
        imp_.AvanzaLineas(2);
        Linea(QStringLiteral("ESPECIFICACIONES: ") + d_.Especificacion1());
        Linea(d_.Especificacion2());
        imp_.AvanzaLineas(2);
        static const QString totales = hoja_cotizacion::PlantillaTotales();
        for (const char* etiqueta : {"SUBTOTAL :", "I.V.A.   :", "T O T A L:"}) {
            imp_.ImprimeFormato(totales, QString::fromLatin1(etiqueta), Subrayado(17));
            imp_.AvanzaLineas(1);
        }
        imp_.AvanzaLineas(1);
        LineaYBlanco(QStringLiteral("Cotizó (Nombre y Firma)  :_____________________________________________    Tipo Moneda: "
                                    "M.N._____ DLLS._____"));
        LineaYBlanco(QStringLiteral("Forma de Pago:________________________          Fecha y Hora de Cotización: "
                                    "________________________________"));
        if (d_.empresa.nelvaro)
            LineaYBlanco(QStringLiteral("Vigencia de la cotización:_________________________________________________"));
        // The label is 14 characters long, so the 14 blanks of the next line put both rules in the
        // same columns.
        LineaYBlanco(QStringLiteral("OBSERVACIONES:") + Subrayado(114));
        LineaYBlanco(QString(14, QLatin1Char(' ')) + Subrayado(114));
        // The margin goes out before mode 8 is set, so that mode covers the notice and not the
        // blanks before it; mode 9 follows the notice.
        imp_.ImprimeTexto(kMargen);
        imp_.ModoImpresion(8);
        imp_.ImprimeLinea(QStringLiteral(
            "LAS PROPUESTAS QUE NO CONTEMPLEN ALGUN REQUISITO SOLICITADO, NO SE TOMARAN EN CUENTA PARA LA PRESENTE COMPRA."));
        imp_.ModoImpresion(9);
        imp_.ImprimeTexto(kMargen);
        imp_.AvanzaLineas(1);
        if (d_.empresa.nelvaro) {
            for (const QString& l : d_.empresa.pie) Linea(l);
        } else {
            LineaYBlanco(QStringLiteral("AGRADECEMOS SU ATENCION"));
            LineaYBlanco(QStringLiteral("      SI LA COTIZACION SE ELABORA EN HOJA PROPIA MEMBRETADA FAVOR DE RESPONDER O "
                                        "COMPLETAR LA INFORMACION REQUERIDA EN ESTA SOLICITUD."));
            imp_.ModoImpresion(0);
            Linea(QStringLiteral("SU COTIZACION LA PUEDE HACER LLEGAR A ESTA OFICINA: "));
            LineaYBlanco(d_.empresa.oficina);
        }
        hoja_cotizacion::ImprimeDespedida(imp_, d_.elaboro);
    }

    impresion::Impresora& imp_;
    const DocumentosCotizacion& d_;
};

}  // namespace

bool ImprimeSolicitudesCotizacion(impresion::Impresora& imp, const DocumentosCotizacion& d)
{
    imp.DatosEmpresa(QChar(160) + QString(20, QLatin1Char(' ')) + d.empresa.institucion, d.empresa.rfc);
    imp.IniciaDocumento();
    imp.ConfiguraPagina(-1, -1, 2);
    // Eight lines per inch: the form the supplier fills in, with its blanks for the answers,
    // fits one landscape page when the request has a few lines.
    imp.ModoImpresion(4);
    PaginaCotizacion pagina(imp, d);
    for (int n = 1; n <= int(d.proveedores.size()); ++n) {
        // Breaking before each page but the first leaves no empty page after the last supplier.
        if (n > 1) imp.SaltoPagina();
        pagina.Imprime(n);
    }
    return imp.TerminaDocumento();
}

}  // namespace provexa::compras
