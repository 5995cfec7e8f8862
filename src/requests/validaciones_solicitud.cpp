#include "requests/validaciones_solicitud.h"

#include "core/sesion.h"

namespace provexa::solicitudes {

PermisoCCosto CentroCostoPermitido(const QString& centroCosto, const QStringList& autorizados)
{
    if (autorizados.isEmpty()) return PermisoCCosto::SinCentrosAutorizados;
    const QString buscado = centroCosto.trimmed();
    for (const QString& c : autorizados) {
        const QString e = c.trimmed();
        if (e == QLatin1String("00") || e == buscado) return PermisoCCosto::Permitido;
    }
    return PermisoCCosto::NoPermitido;
}

PermisoCCosto CentroCostoPermitido(const QString& centroCosto)
{
    return CentroCostoPermitido(centroCosto, gCCostosUsuario);
}

QString MensajePermisoCCosto(PermisoCCosto permiso)
{
    switch (permiso) {
    case PermisoCCosto::Permitido:
        return {};
    case PermisoCCosto::SinCentrosAutorizados:
        return QStringLiteral("El Usuario no tiene registrado Centros de Costo autorizados, \n"
                              "Favor de cominicarse con su departamento de sistemas paa que le habilite cuando menos "
                              "un centro de costos");
    case PermisoCCosto::NoPermitido:
        return QStringLiteral("Centro de Costos no válido para este Usuario");
    }
    return {};
}

}  // namespace provexa::solicitudes
