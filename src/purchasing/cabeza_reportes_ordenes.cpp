/*
 * Sends the opening, dates and totals of purchase-order reports to the shared printer gImpresora.
 * Company data goes first, then the document start, title, date and time lines and column heads.
 * Shorter overloads forward to the fuller ones.
 */
#include "purchasing/cabeza_reportes_ordenes.h"

#include "budget/cabeza_reportes.h"
#include "core/parametros.h"
#include "platform/printing/sesion_impresion.h"

namespace provexa::compras {

void IniciaReporteOrdenes(const QString& titulo, const QStringList& encabezados)
{
    gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, DBINSGRAL().ERFC1);
    gImpresora.IniciaDocumento();
    gImpresora.Titulo(titulo, 2);
    AgregaFechaHoraReporte();
    for (const QString& e : encabezados) gImpresora.AgregaEncabezado(e);
}

void IniciaReporteOrdenes(const QString& titulo, const QString& columnas, const QString& regla)
{
    IniciaReporteOrdenes(titulo, {QStringLiteral(" "), columnas, regla});
}

QString FechaReporteOrdenes(const QVariant& valor) { return NuloAFecha(valor).toString(QStringLiteral("dd/MM/yyyy")); }

void ImprimeTotalOrdenes(const QString& etiqueta, const Moneda& total, bool negrita)
{
    // The explicit optional selects the other overload; passing `total` as it is would make this
    // function call itself endlessly.
    ImprimeTotalOrdenes(etiqueta, std::optional<Moneda>(total), negrita);
}

void ImprimeTotalOrdenes(const QString& etiqueta, const std::optional<Moneda>& total, bool negrita)
{
    gImpresora.ImprimeLinea(LineaColumnas().En(116, QString(14, QLatin1Char('-'))));
    if (negrita) gImpresora.ModoImpresion(11);
    // The mask is 14 characters wide, like the blank field, so both fit the rule above.
    gImpresora.ImprimeFormato(LineaColumnas().En(91, CampoTexto(24)).En(116, total ? QStringLiteral("###,###,##0.00") : CampoTexto(14)),
                              etiqueta, total ? total->Texto() : QString());
    if (negrita) gImpresora.ModoImpresion(12);
}

}  // namespace provexa::compras
