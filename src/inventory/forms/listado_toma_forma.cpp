/*
 * Sets up the physical count sheet window on the shared stock report form; its print step opens a
 * session context and hands the filter and the date to ImprimeListadoTomaInvFisico.
 */
#include "inventory/forms/listado_toma_forma.h"

#include "accountinglink/contexto_sesion.h"
#include "inventory/physical/listado_toma.h"

namespace provexa::inventario {

ListadoTomaInvFisico::ListadoTomaInvFisico(QWidget* padre)
    : FormaReporteStock(FormaStock::TomaFisica, QStringLiteral("ListadoTomaInvFisico"), kTituloListadoToma, padre)
{
    setWindowTitle(QStringLiteral("Listado para la toma de Inventario Físico"));
}

ResultadoReporteStock ListadoTomaInvFisico::Imprime(FiltroStock& f, const QDate& fecha)
{
    const ContextoSesion ctx;
    return ImprimeListadoTomaInvFisico(ctx, f, fecha);
}

}  // namespace provexa::inventario
