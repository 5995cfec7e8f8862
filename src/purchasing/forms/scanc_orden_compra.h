#pragma once
// SCancOrdenCOMPRA, "Cancelación de Órdenes de COMPRA": the order shown is cancelled whole by
// the action set from outside (AccionCancelar), which writes DatosBITdeOC into the audit log.

#include <functional>

#include "purchasing/forms/marco_seguimiento_oc.h"

namespace provexa::compras {

class SCancOrdenCOMPRA : public MarcoSeguimientoOC {
    Q_OBJECT
public:
    explicit SCancOrdenCOMPRA(QWidget* padre = nullptr);

    using Accion = std::function<void(SCancOrdenCOMPRA&)>;
    static Accion AccionCancelar;

    controles::sButton* btnCANCELAR = nullptr;  // "Cancelar la Orden de COMPRA"
};

void RegistraSCancOrdenCOMPRA();

}  // namespace provexa::compras
