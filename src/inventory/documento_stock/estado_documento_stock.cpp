#include "inventory/documento_stock/estado_documento_stock.h"

#include <algorithm>

namespace provexa::stock {

using ui::BotonBarra;

namespace {

void PonBotones(ui::EstadoBarra& b, std::initializer_list<BotonBarra> encendidos)
{
    for (BotonBarra k : {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar,
                         BotonBarra::Cambio, BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Otro,
                         BotonBarra::Siguiente})
        b.EscribeUp(k, std::find(encendidos.begin(), encendidos.end(), k) != encendidos.end());
    b.EscribeUp(BotonBarra::Cerrar, true);
}

}  // namespace

void EstadoDocumentoStock::HabilitaTipoYFecha(bool habilitar)
{
    tipo = fecha = opciones = habilitar;
}

void EstadoDocumentoStock::HabilitaCaptura(bool habilitar)
{
    tipo = origen = almacen = observaciones = fecha = rejilla = opciones = habilitar;
}

void EstadoDocumentoStock::DocumentoMostrado()
{
    PonBotones(barra, {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Cambio, BotonBarra::Fin,
                       BotonBarra::Inicio, BotonBarra::Otro, BotonBarra::Siguiente});
    barra.EscribeViCANCELAR(false);
    imprimir = true;
}

void EstadoDocumentoStock::Modificado()
{
    documentoModificado = true;
    PonBotones(barra, {});
    barra.EscribeViCANCELAR(true);
    imprimir = false;
}

void EstadoDocumentoStock::NuevoCancelado()
{
    documentoModificado = false;
    PonBotones(barra, {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Fin, BotonBarra::Inicio,
                       BotonBarra::Siguiente});
    barra.EscribeViCANCELAR(false);
    imprimir = false;
}

void EstadoDocumentoStock::SinDocumentos()
{
    PonBotones(barra, {});
    barra.EscribeViCANCELAR(false);
    imprimir = false;
}

}  // namespace provexa::stock
