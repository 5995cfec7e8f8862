/*
 * Turns quantities, amounts and dates into the text of the enquiry's cells.
 */
#include "inventory/reports/textos_consulta.h"

#include "platform/printing/plantilla.h"

namespace provexa::inventario {

QString TextoCantidad(Moneda m)
{
    QString t = m.Texto();
    // Without a point nothing is trimmed, so 10 keeps its zero; 10.000 loses its zeros and then
    // the point.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

QString TextoImporte(Moneda m, const QString& imagen) { return impresion::FormatoImagen(m.Texto(), imagen); }

QString FechaCorta(const QVariant& v)
{
    const QDate d = NuloAFecha(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

}  // namespace provexa::inventario
