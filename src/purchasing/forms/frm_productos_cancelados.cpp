#include "purchasing/forms/frm_productos_cancelados.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/productos_cancelados.h"

namespace provexa::compras {

frmRepProductosCancelados::frmRepProductosCancelados(QWidget* padre)
    : FormaReporteOrdenes(QStringLiteral("frmRepProductosCancelados"), kTituloProductosCancelados, padre)
{
    auto* fechas = new controles::sFrame(QStringLiteral("FECHA"), this, QStringLiteral("fraFecha"));
    auto* h = new QHBoxLayout(fechas);
    txtFechaINI = CampoFecha(fechas, h, QStringLiteral("del"), QStringLiteral("txtFechaINI"),
                             QStringLiteral("Fecha inicial, Nada y Enter = desde la primer fecha."));
    txtFechaFIN = CampoFecha(fechas, h, QStringLiteral("al"), QStringLiteral("txtFechaFIN"),
                             QStringLiteral("Fecha final, Nada y Enter = hasta la última fecha."));
    raiz_->addWidget(fechas);
    AgregaBotones(QStringLiteral("btnIMPRIMIR"), QStringLiteral("btnSALIR"));
}

void frmRepProductosCancelados::Imprime()
{
    ImprimeProductosCancelados(gConexion, txtFechaINI->Text().toDate(), txtFechaFIN->Text().toDate());
}

}  // namespace provexa::compras
