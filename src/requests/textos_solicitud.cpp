#include "requests/textos_solicitud.h"

#include "requests/impuestos_solicitud.h"

namespace provexa::solicitudes {

QString DatosBITdeSMS(const ModeloLineasSMS& lineas)
{
    int cuenta = 0;
    Moneda cantidad, importe;
    for (const LineaSolicitud& l : lineas.Todas()) {
        if (l.Vacia()) continue;
        ++cuenta;
        cantidad = Moneda::Suma(cantidad, l.cantidad).value_or(cantidad);
        // Written at a save, once the lines and the total were worked out within their columns:
        // neither sum can leave the money type.
        importe = Moneda::Suma(importe, Moneda::Suma(l.importe, l.impuesto).value_or(Moneda())).value_or(importe);
    }
    return QStringLiteral(" con Productos/Servicios = %1 Cantidad Total SMS = %2  Importe Total SMS = $ %3")
        .arg(cuenta)
        .arg(TextoMiles(cantidad, 4), TextoMiles(importe, 2));
}

QString TextoTipoSolicitud(const QString& tipo, const QString& clase)
{
    if (tipo.isEmpty()) return {};
    return clase.isEmpty() ? tipo : tipo + QStringLiteral(" - ") + clase;
}

}  // namespace provexa::solicitudes
