/*
 * Asks for a start and an end date and prints the cancelled order lines of that period over the
 * session connection.
 */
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
    // Fills in the two members, which are null until now and which Imprime dereferences.
    CamposPeriodo(txtFechaINI, txtFechaFIN);
    AgregaBotones(QStringLiteral("btnIMPRIMIR"), QStringLiteral("btnSALIR"));
}

void frmRepProductosCancelados::Imprime()
{
    ImprimeProductosCancelados(gConexion, txtFechaINI->Text().toDate(), txtFechaFIN->Text().toDate());
}

}  // namespace provexa::compras
