/*
 * Turns a failed connection test into the notice to show, taking the cases from the most specific
 * to the general one. The connection's own error list is searched before the global error object.
 */
#include "core/aviso_conexion.h"

#include "platform/sql/conexion.h"
#include "platform/sql/errores.h"

namespace provexa {

AvisoPrueba AvisoFallaPrueba(const ConexionRef& con, const QString& servidor, const QString& tituloVentana)
{
    // The connection may be null; otherwise an access denial anywhere in its list wins, even
    // behind other errors.
    if (con)
        for (const sql::ErrorBD& e : con->Errors())
            if (e.nativo == sql::nativo::kAccesoDenegado) return {QStringLiteral("Password"), tituloVentana, false};
    const long numero = sql::Err().Number;
    if (numero == sql::nativo::kAccesoDenegado) return {QStringLiteral("Password"), tituloVentana, false};
    if (numero == sql::hresult::kFallaNoEspecificada)
        return {QStringLiteral("El servidor con nombre ") + servidor.trimmed() +
                    QStringLiteral(" no fué localizado. Imposible terminar la operación, verifique..."),
                kTituloAvisoAccesoBD, true};
    // These numbers give an empty notice, so this test must precede the general message, which
    // would otherwise report "Error número: 0".
    if (numero == 0 || numero == sql::hresult::kViolacionIntegridad || numero == 3709) return {};
    return {QStringLiteral("Error número: ") + QString::number(numero) + QStringLiteral(", ") + sql::Err().Description,
            QStringLiteral("Error de ejecución del Programa"), true};
}

}  // namespace provexa
