/*
 * Sets the shared layout designer up for official receipts by handing it the receipt
 * configuration.
 */
#include "treasury/forms/formato_recibo_oficial.h"

#include "treasury/codigos_formato_recibo.h"

namespace provexa::recibos {

Formato_ReciboOficial::Formato_ReciboOficial(QWidget* padre)
    : ui::DisenadorFormato(ConfiguracionDisenadorReciboOficial(), padre)
{
}

}  // namespace provexa::recibos
