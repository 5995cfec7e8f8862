/*
 * Builds two request texts from values already in memory: a summary of the lines with their count
 * and exact totals, and a type caption joined to its class.
 */
#include "requests/textos_solicitud.h"

#include "requests/impuestos_solicitud.h"

namespace provexa::solicitudes {

QString DatosBITdeSMS(const ModeloLineasSMS& lineas)
{
    int cuenta = 0;
    TotalExacto cantidad, importe;
    for (const LineaSolicitud& l : lineas.Todas()) {
        // An empty line adds neither to the count nor to the totals.
        if (l.Vacia()) continue;
        ++cuenta;
        cantidad.Agrega(l.cantidad);
        // Tax goes in line by line: 100.00 with 16.00 of tax adds 116.00.
        importe.Agrega(Moneda::Suma(l.importe, l.impuesto));
    }
    // A sum past the money type is left blank rather than written short of a line.
    const auto texto = [](const TotalExacto& t, int decimales) { return t.Valor() ? TextoMiles(*t.Valor(), decimales) : QString(); };
    return QStringLiteral(" con Productos/Servicios = %1 Cantidad Total SMS = %2  Importe Total SMS = $ %3")
        .arg(cuenta)
        .arg(texto(cantidad, 4), texto(importe, 2));
}

QString TextoTipoSolicitud(const QString& tipo, const QString& clase)
{
    if (tipo.isEmpty()) return {};
    return clase.isEmpty() ? tipo : tipo + QStringLiteral(" - ") + clase;
}

}  // namespace provexa::solicitudes
