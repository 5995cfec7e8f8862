/*
 * Checks the cost centre and the destination of a request and supplies the texts for a refusal.
 * Cost centres are matched against a list in memory; a grid line first asks the accounting
 * database whether the value is complete. Destinations are looked up by key, with a bounded number
 * of attempts. Outcomes come back as values for the caller to act on, though
 * CCostoRenglonPermitido also shows its own refusal.
 */
#include "requests/validaciones_solicitud.h"

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/valores.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::solicitudes {

PermisoCCosto CentroCostoPermitido(const QString& centroCosto, const QStringList& autorizados)
{
    // Told apart from a plain refusal because its message sends the user to the systems
    // department.
    if (autorizados.isEmpty()) return PermisoCCosto::SinCentrosAutorizados;
    const QString buscado = centroCosto.trimmed();
    for (const QString& c : autorizados) {
        const QString e = c.trimmed();
        // Both sides are trimmed, so "0102 " matches "0102"; otherwise the match is exact.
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

std::optional<bool> CCostoRenglonPermitido(const ConexionRef& contable, const QString& centroCosto,
                                           const QStringList& autorizados)
{
    const std::optional<bool> ultimo = LecturaContable([&] { return EsUltimoNivel(contable, centroCosto, kTipoCCosto); });
    if (!ultimo) return std::nullopt;
    // A value that is not yet at the last level may still be being typed, so it passes without a
    // look at the list.
    if (!*ultimo) return true;
    const PermisoCCosto permiso = CentroCostoPermitido(centroCosto, autorizados);
    if (permiso == PermisoCCosto::Permitido) return true;
    Mensaje(MensajePermisoCCosto(permiso), Icono::Critico, QStringLiteral("Válida Centros de Costos"));
    return false;
}

ValidacionDestino ValidaDestino(const ConexionRef& con, int32_t destino, int32_t direccion, int almacenUsuario)
{
    // The result starts as Fallo, so giving up after failed attempts needs no assignment.
    ValidacionDestino v;
    if (destino <= 0) {
        v.resultado = ResultadoDestino::SinClave;
        return v;
    }
    // A workshop is written in any case and may carry trailing blanks; a destination without a
    // location is no workshop.
    QString sql = QStringLiteral("SELECT TOD_Clave, TOD_Descripcion, TOD_Direccion FROM INV_TipoOrigenDestino WHERE ");
    // Without COALESCE a null location compared with <> would be unknown in SQL and the row would
    // be lost. A workshop filtered out here ends as NoExiste.
    if (almacenUsuario >= 2) sql += QStringLiteral("UPPER(RTRIM(COALESCE(TOD_Ubicacion, ''))) <> 'TALLERES' AND ");
    sql += QStringLiteral("TOD_Clave = ?");
    for (int intento = 1;; ++intento) {
        const RecordsetRef rs = con->Ejecuta(sql, {destino});
        if (rs) {
            if (rs->EOF_()) {
                v.resultado = ResultadoDestino::NoExiste;
                return v;
            }
            v.descripcion = NuloATexto(rs->Campo(QStringLiteral("TOD_Descripcion")));
            const int32_t suya = NuloALargo(rs->Campo(QStringLiteral("TOD_Direccion")));
            // A destination with direction 0 passes for any request; one with direction 3 passes
            // for 3 and gives OtraDireccion for 5. The description is filled in both cases.
            v.resultado = suya != 0 && suya != direccion ? ResultadoDestino::OtraDireccion : ResultadoDestino::Valido;
            return v;
        }
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        if (!reintentar || intento >= kMaxReintentos) return v;
    }
}

QString MensajeDestino(ResultadoDestino resultado)
{
    switch (resultado) {
    case ResultadoDestino::SinClave: return textos::kFaltaDestino;
    case ResultadoDestino::NoExiste: return textos::kDestinoNoExiste;
    case ResultadoDestino::OtraDireccion: return textos::kDestinoOtraDireccion;
    case ResultadoDestino::Valido:
    case ResultadoDestino::Fallo: break;
    }
    return {};
}

}  // namespace provexa::solicitudes
