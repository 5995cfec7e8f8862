#pragma once
// The layout designers of the orders: Formato_OrdenCompra, "Formato de orden de compra" (".ORD"
// files), and Formato_OrdenEnergeticos, "Formato de orden de energéticos" (".OEN" files), each
// with its kind's code table.

#include "ui/forms/frm_disenador_formato.h"

namespace provexa::compras {

class Formato_OrdenCompra : public ui::DisenadorFormato {
    Q_OBJECT
public:
    explicit Formato_OrdenCompra(QWidget* padre = nullptr);
};

class Formato_OrdenEnergeticos : public ui::DisenadorFormato {
    Q_OBJECT
public:
    explicit Formato_OrdenEnergeticos(QWidget* padre = nullptr);
};

void RegistraFormatosOrdenes();

}  // namespace provexa::compras
