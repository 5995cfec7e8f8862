#include "treasury/forms/frm_caja_pagadora_enviar.h"

#include <QDate>

namespace provexa::caja {

frmCajaPagadoraEnviar::frmCajaPagadoraEnviar(QWidget* padre)
    : VentanaListaFolio(QStringLiteral("frmCajaPagadoraEnviar"), ListaEnvioCaja(), PoliticaCajaPagadora(),
                        QStringLiteral("Folio de envio a caja pagadora"),
                        QStringLiteral("Fecha con la que se envio a caja pagadora"), {}, padre)
{
}

std::optional<pagos::VentanaListaFolio::RechazoVentanaLista> frmCajaPagadoraEnviar::Valida(
    int32_t folio, const QDate& fecha, const std::vector<QDate>&, bool cancelada) const
{
    DatosEnvioCaja d;
    d.folio = folio;
    d.fecha = fecha;
    const auto r = ValidaEnvioCaja(d, cancelada);
    if (!r) return std::nullopt;
    return RechazoVentanaLista{r->mensaje, r->campo == CampoEnvioCaja::Fecha ? 1 : 0};
}

}  // namespace provexa::caja
