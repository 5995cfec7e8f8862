/*
 * Moves the count window between browsing and editing by setting its own flags on top of the
 * inherited stock window state, with EstadoBarra choosing the toolbar situation.
 */
#include "inventory/physical/estado_conteo.h"

namespace provexa::conteo {

using stock::PonSituacionBarra;
using stock::SituacionBarraStock;

EstadoConteo::EstadoConteo() { EstadoBarra(true); }

void EstadoConteo::EstadoBarra(bool flag)
{
    PonSituacionBarra(barra, flag ? SituacionBarraStock::Navegando : SituacionBarraStock::Edicion);
}

void EstadoConteo::LimpiaPantalla()
{
    mensajeBAJA = mensajeACTUALIZADA = false;
    HabilitaCaptura(true);
    imprimir = false;
}

void EstadoConteo::PrimerDocumento()
{
    primerDocumento = true;
    LimpiaPantalla();
    Nuevo();
    SinDocumentos();
}

void EstadoConteo::Guardado()
{
    EstadoDocumentoStock::Guardado();
    primerDocumento = false;
    EstadoBarra(true);
}

EstadoConteo::Cancelacion EstadoConteo::Cancelar()
{
    // Tested first because PrimerDocumento clears the screen itself and restores the whole
    // first-document state, which the general path below would leave half done.
    if (primerDocumento) {
        PrimerDocumento();
        return Cancelacion::PrimerDocumento;
    }
    LimpiaPantalla();
    if (mensajeALTA) {
        NuevoCancelado();
        return Cancelacion::Nuevo;
    }
    return Cancelacion::Limpia;
}

void EstadoConteo::EncabezadoCompleto()
{
    if (primerDocumento) Modificado();
}

}  // namespace provexa::conteo
