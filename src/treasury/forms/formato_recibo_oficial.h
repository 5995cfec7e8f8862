#pragma once
// Formato_ReciboOficial, "Formato de Recibos Oficiales": the layout designer of the official
// receipts (".ROF" files), with the receipt code table.

#include "ui/forms/frm_disenador_formato.h"

namespace provexa::recibos {

class Formato_ReciboOficial : public ui::DisenadorFormato {
    Q_OBJECT
public:
    explicit Formato_ReciboOficial(QWidget* padre = nullptr);
};

}  // namespace provexa::recibos
