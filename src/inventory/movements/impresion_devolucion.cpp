/*
 * Prints a requisition return on the shared printer object as a fixed sequence: company data,
 * start of the job, title, header lines, status, table, totals and page break. The line templates
 * are built once as constants, and the choice between whole and fractional quantities is made for
 * each line. Totals are added up while the lines print, so they cover exactly what is on paper.
 * The caller gets the result of closing the job.
 */
#include "inventory/movements/impresion_devolucion.h"

#include "budget/cabeza_reportes.h"
#include "accountinglink/nombres_contables.h"
#include "catalogs/impresion_comun.h"
#include "core/parametros.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::oes {
namespace {

// A negative count gives an empty string.
QString BlancosDRQ(int n) { return QString(std::max(0, n), QLatin1Char(' ')); }

// Each printed with one blank in front.
const QString kEncabezadoDRQ = QStringLiteral("Prod.") + BlancosDRQ(3) + QStringLiteral("D e s c r i p c i ó n") +
                               BlancosDRQ(53) + QStringLiteral("SC") + BlancosDRQ(2) + QStringLiteral("SSC") +
                               BlancosDRQ(1) + QStringLiteral("SSSC") + BlancosDRQ(5) + QStringLiteral("Cant.") +
                               BlancosDRQ(8) + QStringLiteral("Costo") + BlancosDRQ(9) + QStringLiteral("Importe");
const QString kRayaDRQ = QString(131, QLatin1Char('-'));
// The whole and the fractional template both give the quantity nine characters, as in #,###,##0
// and #,##0.000, so the cost and the amount start at the same place whichever one a line uses.
const QString kRenglonEnteroDRQ = CampoTexto(79) + QStringLiteral(" #### #### #### #,###,##0  ###,##0.##00  ##,###,##0.00");
const QString kRenglonFraccionDRQ =
    CampoTexto(79) + QStringLiteral(" #### #### #### #,##0.000  ###,##0.##00  ##,###,##0.00");
// These rules share their positions with the total line: the quantity starts after 95 characters
// (77 + 17 + 1) and the amount after 118 (95 + 9 + 14). A change of width in one has to be made in
// the other.
const QString kRayasTotalDRQ = BlancosDRQ(95) + QStringLiteral("=========") + BlancosDRQ(14) + QStringLiteral("=============");
// The total line's fields: label, quantity (whole or with three decimals) and amount.
const QString kCantidadEnteraDRQ = QStringLiteral(" #,###,##0");
// Ten characters like the whole form, so the amount after it stays in place.
const QString kCantidadFraccionDRQ = QStringLiteral(" #,##0.000");
const QString kImporteTotalDRQ = QStringLiteral("##,###,##0.00");

// Works in ten-thousandths: 12 is 120000 and leaves no remainder, 12.5 is 125000 and leaves 5000.
bool TieneFraccionDRQ(Moneda m) { return m.Diezmilesimos() % 10000 != 0; }

}  // namespace

bool ImprimeDevolucionRequisicion(const ConexionRef& contable, const DevolucionImpresa& d)
{
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(QStringLiteral("DEVOLUCION DE REQUISICION DE ALMACEN  No. ") + QString::number(d.folio) +
                      QStringLiteral(" - ") + catalogos::FechaDiaMesAnio(d.fecha));
    gImpresora.AvanzaLineas();
    gImpresora.ImprimeLinea(QStringLiteral(" D e s t i n o  : ") + d.destino);
    gImpresora.ImprimeLinea(QStringLiteral(" A l m a c é n  : ") + d.almacen);
    gImpresora.ImprimeLinea(QStringLiteral(" Area/Dirección : ") + d.direccion.trimmed());
    gImpresora.ImprimeLinea(QStringLiteral(" Cuenta de Mayor: ") + d.cuentaMayor + BlancosDRQ(77) +
                            Parametros().PAR_IdDoctoDRQ.trimmed());
    // Without a cost centre there is no name to look up.
    const QString nombreCC = d.centroCosto.trimmed().isEmpty() ? QString() : BuscaNombreCCosto(contable, d.centroCosto);
    // With no cost centre the line still prints, with its label and nothing after it.
    gImpresora.ImprimeLinea(QStringLiteral(" Centro de Costo: ") + d.centroCosto + QLatin1Char(' ') + nombreCC);
    gImpresora.ImprimeTexto(QStringLiteral(" Observaciones  : ") + d.observaciones);
    const QString estatus = d.estatus == QLatin1String("A")   ? QStringLiteral("ACTUALIZADO")
                            : d.estatus == QLatin1String("B") ? QStringLiteral("DADO DE BAJA")
                                                              : QString();
    if (!estatus.isEmpty()) {
        gImpresora.ModoImpresion(11);
        gImpresora.ModoImpresion(1);
        // The indent grows with the length of the observations. With 20 characters it is 1 + 15 +
        // 20 + 70 = 106 blanks before the status.
        const int n = 1 + int((QStringLiteral("Observaciones: ") + d.observaciones).size()) + 70;
        gImpresora.ImprimeTexto(BlancosDRQ(n) + estatus);
        gImpresora.ModoImpresion(12);
        gImpresora.ModoImpresion(2);
    }
    gImpresora.AvanzaLineas();
    gImpresora.AvanzaLineas();
    gImpresora.ImprimeLinea(QLatin1Char(' ') + kEncabezadoDRQ);
    gImpresora.ImprimeLinea(QLatin1Char(' ') + kRayaDRQ);

    int lineas = 0;
    // Exact totals instead of a running Moneda, so a sum that does not fit comes out as no value
    // and can be told from a real figure.
    TotalExacto cantidad, importe;
    for (const RenglonDevolucionImpreso& r : d.renglones) {
        gImpresora.ImprimeFormato(QLatin1Char(' ') + (TieneFraccionDRQ(r.cantidad) ? kRenglonFraccionDRQ : kRenglonEnteroDRQ),
                                  r.codigo.trimmed() + QLatin1Char(' ') + r.descripcion, r.subCta, r.sSubCta,
                                  r.sssSubCta, r.cantidad.Texto(), r.costo.Texto(), r.importe.Texto());
        ++lineas;
        cantidad.Agrega(r.cantidad);
        importe.Agrega(r.importe);
    }
    // With a single line the total would only repeat it, so the rules, the total and the line
    // count are all left out.
    if (lineas > 1) {
        gImpresora.ImprimeLinea(QLatin1Char(' ') + kRayasTotalDRQ);
        // A total past the money type prints blank, never short of a line. The quantity is
        // whole unless a thousandth or more is left over.
        const std::optional<Moneda>& c = cantidad.Valor();
        const std::optional<Moneda>& i = importe.Valor();
        // A total of 12.0005 leaves 5 ten-thousandths and prints whole, while 12.001 leaves 10 and
        // prints decimals. The absolute value is needed because the remainder of a negative total
        // is negative. A missing total takes a text field of the same ten characters, which keeps
        // the amount in its column.
        const QString campoCantidad = !c ? CampoTexto(10)
                                      : std::abs(c->Diezmilesimos() % 10000) >= 10 ? kCantidadFraccionDRQ
                                                                                 : kCantidadEnteraDRQ;
        gImpresora.ImprimeFormato(QLatin1Char(' ') + BlancosDRQ(77) + CampoTexto(17) + campoCantidad + BlancosDRQ(14) +
                                      (i ? kImporteTotalDRQ : CampoTexto(13)),
                                  QStringLiteral("Total Documento:"), c ? c->Texto() : QString(),
                                  i ? i->Texto() : QString());
        gImpresora.AvanzaLineas();
        gImpresora.ImprimeLinea(BlancosDRQ(10) + QString::number(lineas) + QStringLiteral(" Renglones."));
    }
    gImpresora.ImprimeLinea(QStringLiteral(" "));
    gImpresora.SaltoPagina();
    return gImpresora.TerminaDocumento();
}

}  // namespace provexa::oes
