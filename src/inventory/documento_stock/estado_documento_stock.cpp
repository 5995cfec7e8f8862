/*
 * Keeps the banners, enabled controls, print option and toolbar of a document window in step with
 * its document. Each event (loaded, new, saved, modified, given up) sets its flags and, except for
 * a new document, picks a toolbar situation that PonBotones turns into button states. Loading and
 * saving share DocumentoMostrado, so both end with the same buttons and printing on.
 */
#include "inventory/documento_stock/estado_documento_stock.h"

#include <algorithm>

namespace provexa::stock {

using ui::BotonBarra;

namespace {

// Writes every button, lit or not, so nothing carries over from the previous situation. Cerrar
// stays lit in all of them, even with an empty list.
void PonBotones(ui::EstadoBarra& b, bool cancelar, std::initializer_list<BotonBarra> encendidos)
{
    b.EscribeViCANCELAR(cancelar);
    for (BotonBarra k : {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar,
                         BotonBarra::Cambio, BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Otro,
                         BotonBarra::Siguiente})
        b.EscribeUp(k, std::find(encendidos.begin(), encendidos.end(), k) != encendidos.end());
    b.EscribeUp(BotonBarra::Cerrar, true);
}

}  // namespace

void PonSituacionBarra(ui::EstadoBarra& b, SituacionBarraStock situacion)
{
    switch (situacion) {
    case SituacionBarraStock::Navegando:
        PonBotones(b, false, {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar,
                              BotonBarra::Cambio, BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Otro,
                              BotonBarra::Siguiente});
        break;
    // The same buttons as Navegando except Localizar, which goes dark.
    case SituacionBarraStock::Mostrado:
        PonBotones(b, false, {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Cambio,
                              BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Otro, BotonBarra::Siguiente});
        break;
    case SituacionBarraStock::Edicion: PonBotones(b, true, {}); break;
    case SituacionBarraStock::NuevoCancelado:
        PonBotones(b, false, {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Fin, BotonBarra::Inicio,
                              BotonBarra::Siguiente});
        break;
    case SituacionBarraStock::SinDocumentos: PonBotones(b, false, {}); break;
    }
}

void EstadoDocumentoStock::HabilitaTipoYFecha(bool habilitar)
{
    tipo = fecha = opciones = habilitar;
}

void EstadoDocumentoStock::HabilitaCaptura(bool habilitar)
{
    tipo = origen = almacen = observaciones = fecha = rejilla = opciones = habilitar;
}

void EstadoDocumentoStock::Cargado(const QString& estatus)
{
    mensajeALTA = false;
    HabilitaTipoYFecha(false);
    documentoModificado = false;
    DocumentoMostrado();
    barra.EscribeBtnDEFAULT(int(BotonBarra::Otro));
    // Trimmed and upper-cased first, so " a " counts as "A" and raises mensajeACTUALIZADA. Any
    // other status but "B" clears both banners.
    const QString s = estatus.trimmed().toUpper();
    mensajeACTUALIZADA = s == QLatin1String("A");
    mensajeBAJA = s == QLatin1String("B");
    // Only a posted or cancelled document locks everything. Otherwise the warehouse, origin,
    // remarks and grid keep the state they had, since only type, date and options were closed
    // above.
    if (mensajeACTUALIZADA || mensajeBAJA) HabilitaCaptura(false);
}

void EstadoDocumentoStock::Nuevo()
{
    // Leaves the toolbar alone; mensajeALTA stays raised until Guardado or Cargado lowers it.
    mensajeALTA = true;
    HabilitaCaptura(true);
}

void EstadoDocumentoStock::Guardado()
{
    // Type and date close only when a new document becomes a stored one.
    if (mensajeALTA) {
        mensajeALTA = false;
        HabilitaTipoYFecha(false);
    }
    documentoModificado = false;
    DocumentoMostrado();
    barra.EscribeBtnDEFAULT(int(BotonBarra::Otro));
}

void EstadoDocumentoStock::DocumentoMostrado()
{
    PonSituacionBarra(barra, SituacionBarraStock::Mostrado);
    imprimir = true;
}

void EstadoDocumentoStock::Modificado()
{
    documentoModificado = true;
    PonSituacionBarra(barra, SituacionBarraStock::Edicion);
    imprimir = false;
}

void EstadoDocumentoStock::NuevoCancelado()
{
    documentoModificado = false;
    PonSituacionBarra(barra, SituacionBarraStock::NuevoCancelado);
    imprimir = false;
}

void EstadoDocumentoStock::SinDocumentos()
{
    PonSituacionBarra(barra, SituacionBarraStock::SinDocumentos);
    imprimir = false;
}

}  // namespace provexa::stock
