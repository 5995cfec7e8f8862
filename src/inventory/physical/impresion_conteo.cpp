/*
 * Prints the count that a DocumentoConteo holds, taking the header and the line texts from memory.
 * Lines the document does not hold yet go through Guarda first, and a refusal there ends the call
 * before the printer is touched. Each row then works out its difference and amount again from the
 * cell texts and feeds the total, while a flag remembers any figure that did not fit, so that the
 * user is told once, after the job is closed.
 */
#include "inventory/physical/impresion_conteo.h"

#include "catalogs/impresion_comun.h"
#include "core/parametros.h"
#include "inventory/physical/documento_conteo.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/plantilla.h"

namespace provexa::conteo {

namespace {

const QString kCabeza1 = QStringLiteral(" ") + QString(67, QLatin1Char(' ')) +
                        QStringLiteral("------------------------ E X I S T E N C I A ----------------------");
const QString kCabeza2 = QStringLiteral(
    " Prod.     D e s c r i p c i ó n                                       Teórica        Física     Diferencia         "
    "Costo       Importe");
const QString kNumero = QStringLiteral(" ###,###.##0");

}  // namespace

QString PlantillaRenglon(bool importeConocido)
{
    // The two backslashes and the 64 blanks between them form a text field 66 wide. With kNumero
    // 12 wide, the line takes 1 + 66 + 5 x 12 + 4 x 3 = 139 characters; the loop adds physical,
    // difference and cost.
    QString t = QStringLiteral(" \\") + QString(64, QLatin1Char(' ')) + QStringLiteral("\\") + kNumero;
    for (int i = 0; i < 3; ++i) t += QStringLiteral("   ") + kNumero;
    return t + QStringLiteral("   ") + (importeConocido ? kNumero : impresion::CampoTexto(int(kNumero.size())));
}

bool ImprimeConteo(DocumentoConteo& d, impresion::Impresora& imp)
{
    // Lines entered since the last save are saved before they are printed.
    if (d.lineas.Total() > d.Documento.CountDetalle() && !d.Guarda()) return false;
    const EncabezadoConteo& e = d.encabezado;
    const LineasConteo& l = d.lineas;

    imp.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    imp.IniciaDocumento();
    imp.Titulo(QStringLiteral("Captura de Inventario Físico.   FOLIO No.") + QString::number(e.folio) +
               QStringLiteral(" - ") + catalogos::FechaDiaMesAnio(e.fecha));
    imp.AvanzaLineas();
    imp.ImprimeLinea(QStringLiteral(" Almacén: ") + e.nombreAlmacen);
    const QString observaciones = QStringLiteral("Observaciones: ") + e.observaciones;
    imp.ImprimeTexto(QStringLiteral(" ") + observaciones);
    // Trimmed and put in upper case, so "a " is treated as "A"; a status other than A or B prints
    // no banner.
    const QString estatus = e.estatus.trimmed().toUpper();
    if (estatus == QStringLiteral("A") || estatus == QStringLiteral("B")) {
        imp.ModoImpresion(11);
        imp.ModoImpresion(1);
        imp.ImprimeTexto(QStringLiteral(" ") + catalogos::Blancos(int(observaciones.size())) + catalogos::Blancos(70) +
                         (estatus == QStringLiteral("A") ? QStringLiteral("ACTUALIZADO") : QStringLiteral("DADO DE BAJA")));
        imp.ModoImpresion(12);
        imp.ModoImpresion(2);
    }
    imp.AvanzaLineas();
    imp.AvanzaLineas();
    imp.ImprimeLinea(kCabeza1);
    imp.ImprimeLinea(kCabeza2);
    imp.ImprimeLinea(QStringLiteral(" ") + QString(134, QLatin1Char('-')));

    // The lines as the grid shows them: after counts written at once, that is what is stored.
    const QString plantilla = PlantillaRenglon();
    // An amount or total past the money type prints blank, never as 0.00 or short of a line.
    TotalExacto suma;
    bool excedido = false;
    int renglones = 0;
    // The listing ends at the last counted line or at the first row with a blank code, whichever
    // comes first.
    for (int f = 1; f <= l.Total() && !l.Texto(f, kColClave).trimmed().isEmpty(); ++f) {
        const Moneda teorica = l.Monto(f, kColTeorica), fisica = l.Monto(f, kColFisica), costo = l.Monto(f, kColCosto);
        // Both existences fit their NUMERIC(18,4) columns (the count is refused past it where
        // typed), so their difference always fits the money type.
        const Moneda diferencia = Moneda::Resta(fisica, teorica).value_or(Moneda());
        // A physical 8 against a theoretical 10 gives -2, which at a cost of 15.50 makes -31.00:
        // shortages lower the total.
        const std::optional<Moneda> importe = Moneda::Producto(diferencia, costo);
        suma.Agrega(importe);
        if (!importe) excedido = true;
        // Template and last value follow the same test, so a numeric field never receives the
        // empty text.
        imp.ImprimeFormato(importe ? plantilla : PlantillaRenglon(false),
                           {l.Texto(f, kColClave).trimmed() + QStringLiteral(" ") + l.Texto(f, kColDescripcion),
                            teorica.Texto(), fisica.Texto(), diferencia.Texto(), l.Texto(f, kColCosto),
                            importe ? importe->Texto() : QString()});
        ++renglones;
    }
    imp.ImprimeLinea(QStringLiteral(" "));
    const QString imagenSuma = QStringLiteral("###,###,###.##0");
    // 100 blanks, 20 characters of label and 15 of image add up to 135, the width of the dashed
    // rule under the headings.
    imp.ImprimeFormato(QString(100, QLatin1Char(' ')) + QStringLiteral("TOTAL IMPORTES      ") +
                           (suma.Valor() ? imagenSuma : impresion::CampoTexto(int(imagenSuma.size()))),
                       QVariantList{suma.Valor() ? suma.Valor()->Texto() : QString()});
    // The sum can overflow even when each line fitted, so it is tested on its own.
    if (!suma.Valor()) excedido = true;
    imp.ImprimeLinea(QStringLiteral("   Renglones : ") + QString::number(renglones));
    imp.SaltoPagina();
    imp.TerminaDocumento();
    if (excedido) Mensaje(textos_importes::kTotalExcedido, Icono::Informacion, QStringLiteral("Captura de Inventario Físico"));
    return true;
}

}  // namespace provexa::conteo
