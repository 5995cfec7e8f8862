/*
 * Joins the shared layout designer to the two kinds of order. Each class only hands its
 * configuration to ui::DisenadorFormato, so a difference between the kinds belongs in those
 * configurations, and the registration makes a parentless designer per call.
 */
#include "purchasing/forms/formato_ordenes.h"

#include "core/forms/registro_formas.h"
#include "purchasing/codigos_formato_orden.h"

namespace provexa::compras {

Formato_OrdenCompra::Formato_OrdenCompra(QWidget* padre)
    : ui::DisenadorFormato(ConfiguracionDisenadorOrdenCompra(), padre)
{
}

Formato_OrdenEnergeticos::Formato_OrdenEnergeticos(QWidget* padre)
    : ui::DisenadorFormato(ConfiguracionDisenadorOrdenEnergeticos(), padre)
{
}

void RegistraFormatosOrdenes()
{
    RegistraForma(QStringLiteral("Formato_OrdenCompra"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new Formato_OrdenCompra; });
    RegistraForma(QStringLiteral("Formato_OrdenEnergeticos"),
                  [](const QString&, const ContextoApertura&) -> QWidget* { return new Formato_OrdenEnergeticos; });
}

}  // namespace provexa::compras
