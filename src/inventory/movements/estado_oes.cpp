/*
 * Holds the state of a document window as plain values: which fields accept input, which toolbar
 * buttons are lit, and whether cancelling and printing are offered. Each event sets the buttons,
 * the cancel flag and printing together, so no mix of two states is left behind. Only Modificado
 * and NuevoCancelado write documentoModificado; the other events leave it as it was.
 */
#include "inventory/movements/estado_oes.h"

#include <algorithm>

namespace provexa::oes {

using ui::BotonBarra;

namespace {

// Buttons not in the list are switched off, not left alone, so a call replaces the whole bar. An
// empty list leaves just Cerrar lit.
void PonBotones(ui::EstadoBarra& b, std::initializer_list<BotonBarra> encendidos)
{
    for (BotonBarra k : {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar,
                         BotonBarra::Cambio, BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Otro,
                         BotonBarra::Siguiente})
        b.EscribeUp(k, std::find(encendidos.begin(), encendidos.end(), k) != encendidos.end());
    b.EscribeUp(BotonBarra::Cerrar, true);
}

}  // namespace

// Touches three of the fields HabilitaCaptura sets, so calling it with true after
// HabilitaCaptura(false) opens these and keeps the rest closed.
void EstadoOES::HabilitaTipoYFecha(bool habilitar)
{
    tipo = fecha = opciones = habilitar;
}

void EstadoOES::HabilitaCaptura(bool habilitar)
{
    tipo = origen = almacen = observaciones = fecha = rejilla = opciones = habilitar;
}

void EstadoOES::DocumentoMostrado()
{
    PonBotones(barra, {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Cambio, BotonBarra::Fin,
                       BotonBarra::Inicio, BotonBarra::Otro, BotonBarra::Siguiente});
    barra.EscribeViCANCELAR(false);
    imprimir = true;
}

void EstadoOES::Modificado()
{
    documentoModificado = true;
    PonBotones(barra, {});
    barra.EscribeViCANCELAR(true);
    imprimir = false;
}

void EstadoOES::NuevoCancelado()
{
    documentoModificado = false;
    PonBotones(barra, {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Fin, BotonBarra::Inicio,
                       BotonBarra::Siguiente});
    barra.EscribeViCANCELAR(false);
    imprimir = false;
}

void EstadoOES::SinDocumentos()
{
    PonBotones(barra, {});
    barra.EscribeViCANCELAR(false);
    imprimir = false;
}

}  // namespace provexa::oes
