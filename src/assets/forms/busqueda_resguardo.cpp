/*
 * Offers the custody receipts and their holders in the shared asset search, and turns the text
 * chosen into a receipt number.
 */
#include "assets/forms/busqueda_resguardo.h"

#include "assets/forms/localiza_activos.h"

namespace provexa::activos {

int32_t BuscaResguardo(QWidget* padre)
{
    const QString elegido = LocalizaActivos(
        padre, {QStringLiteral("RESGUARDOS"),
                QStringLiteral("(SELECT DISTINCT ACT.ACT_NResguardo, PER.CAT_Nombre FROM INV_Asigna ASI INNER JOIN "
                               "GEN_Personal PER ON ASI.INV_Usuario = PER.CAT_Clave INNER JOIN INV_Activo ACT ON "
                               "ASI.INV_Clave = ACT.ACT_Clave) RESGUARDOS"),
                QStringLiteral("CAT_Nombre"), QStringLiteral("ACT_NResguardo"), 8,
                QStringLiteral("ACT_NResguardo > 0"), QStringLiteral("ACT_NResguardo DESC")});
    bool ok = false;
    const int32_t n = elegido.toInt(&ok);
    // Empty text fails the conversion, so making no choice gives 0, as does a number that is not
    // positive.
    return ok && n > 0 ? n : 0;
}

}  // namespace provexa::activos
