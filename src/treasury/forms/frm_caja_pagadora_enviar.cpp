/*
 * Adapts the shared folio list window to dispatch lists: the constructor hands the base its list
 * definition, grid policy and captions, and Valida passes the window's folio, date and cancelled
 * state to the dispatch rules.
 */
#include "treasury/forms/frm_caja_pagadora_enviar.h"

#include <QDate>

#include "accountinglink/contexto_sesion.h"

namespace provexa::caja {

namespace {

// The dispatch grid's rules for the session's company, as the window opens.
pagos::PoliticaGrid PoliticaEnvioCajaDeSesion()
{
    const ContextoSesion ctx;
    return PoliticaCajaPagadora(ctx.empresa, ctx.claveEmpresa);
}

}  // namespace

frmCajaPagadoraEnviar::frmCajaPagadoraEnviar(QWidget* padre)
    : VentanaListaFolio(QStringLiteral("frmCajaPagadoraEnviar"), ListaEnvioCaja(), PoliticaEnvioCajaDeSesion(),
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
    // The base window takes the refused field as a number: a refused date becomes 1 and whatever
    // else was refused becomes 0.
    return RechazoVentanaLista{r->mensaje, r->campo == CampoEnvioCaja::Fecha ? 1 : 0};
}

}  // namespace provexa::caja
