/*
 * Adds a cancel button to the shared order-tracking frame and leaves the cancelling itself to a
 * callback that receives the window.
 */
#include "purchasing/forms/scanc_orden_compra.h"

#include "core/forms/registro_formas.h"
#include "platform/controls/controles_basicos.h"

namespace provexa::compras {

// One action serves every instance and is read at click time, so setting it also reaches windows
// already open.
SCancOrdenCOMPRA::Accion SCancOrdenCOMPRA::AccionCancelar;

SCancOrdenCOMPRA::SCancOrdenCOMPRA(QWidget* padre)
    : MarcoSeguimientoOC(Ventana::Cancelacion, QStringLiteral("Cancelación de Órdenes de COMPRA"),
                         QStringLiteral("SCancOrdenCOMPRA"), padre)
{
    btnCANCELAR = new controles::sButton(QStringLiteral("Cancelar la Orden de COMPRA"), this, QStringLiteral("btnCANCELAR"));
    btnCANCELAR->setEnabled(false);
    PonAccion(btnCANCELAR);
    connect(btnCANCELAR, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, hence the test.
        if (AccionCancelar) AccionCancelar(*this);
    });
}

void RegistraSCancOrdenCOMPRA()
{
    RegistraForma(QStringLiteral("SCancOrdenCOMPRA"), [](const QString&, const ContextoApertura&) -> QWidget* {
        return new SCancOrdenCOMPRA;
    });
}

}  // namespace provexa::compras
