#include "assets/forms/busqueda_resguardo.h"

#include "ui/forms/localizar.h"

namespace provexa::activos {

int32_t BuscaResguardo(QWidget* padre)
{
    ui::Localizar l(padre);
    l.FldTipoDB = false;
    l.FldEnca = QStringLiteral("RESGUARDOS");
    l.DabaseName = QStringLiteral("(SELECT DISTINCT ACT.ACT_NResguardo, PER.CAT_Nombre FROM INV_Asigna ASI INNER JOIN "
                                  "GEN_Personal PER ON ASI.INV_Usuario = PER.CAT_Clave INNER JOIN INV_Activo ACT ON "
                                  "ASI.INV_Clave = ACT.ACT_Clave) RESGUARDOS");
    l.FldName = QStringLiteral("CAT_Nombre");
    l.FldCve = QStringLiteral("ACT_NResguardo");
    l.FldCveMaxLen = 8;
    l.FldFiltro = QStringLiteral("ACT_NResguardo > 0");
    l.OrderBy = QStringLiteral("ACT_NResguardo DESC");
    l.FldFind = 1;
    l.CodigoSalida = 0;
    l.exec();
    l.FldFind = 0;
    bool ok = false;
    const int32_t n = l.CodigoSalida.toString().trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

}  // namespace provexa::activos
