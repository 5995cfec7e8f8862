#include "inventory/physical/estado_conteo.h"

#include "inventory/documento_stock/estado_documento_stock.h"

namespace provexa::conteo {

using stock::PonSituacionBarra;
using stock::SituacionBarraStock;

EstadoConteo::EstadoConteo() { EstadoBarra(true); }

void EstadoConteo::EstadoBarra(bool flag)
{
    PonSituacionBarra(barra, flag ? SituacionBarraStock::Navegando : SituacionBarraStock::Edicion);
}

void EstadoConteo::HabilitaCaptura(bool flag)
{
    encabezadoHabilitado = flag;
    captura_ = flag;
}

void EstadoConteo::LimpiaPantalla()
{
    mensajeBaja = mensajeActualizada = false;
    HabilitaCaptura(true);
    imprimir = false;
}

void EstadoConteo::Cargado(const QString& estatus)
{
    LimpiaPantalla();
    imprimir = true;
    mensajeAlta = false;
    encabezadoHabilitado = false;
    PonSituacionBarra(barra, SituacionBarraStock::Mostrado);
    const QString s = estatus.trimmed().toUpper();
    mensajeActualizada = s == QStringLiteral("A");
    mensajeBaja = s == QStringLiteral("B");
    if (SoloLectura()) HabilitaCaptura(false);
}

void EstadoConteo::Nuevo()
{
    mensajeAlta = true;
    LimpiaPantalla();
    encabezadoHabilitado = true;
}

void EstadoConteo::PrimerDocumento()
{
    primerDocumento = true;
    mensajeAlta = true;
    LimpiaPantalla();
    PonSituacionBarra(barra, SituacionBarraStock::SinDocumentos);
    imprimir = false;
}

void EstadoConteo::Guardado()
{
    if (mensajeAlta) {
        mensajeAlta = false;
        encabezadoHabilitado = false;
    }
    primerDocumento = false;
    imprimir = true;
    EstadoBarra(true);
}

void EstadoConteo::Alta()
{
    LimpiaPantalla();
    encabezadoHabilitado = true;
}

EstadoConteo::Cancelacion EstadoConteo::Cancelar()
{
    if (primerDocumento) {
        PrimerDocumento();
        return Cancelacion::PrimerDocumento;
    }
    LimpiaPantalla();
    if (mensajeAlta) {
        PonSituacionBarra(barra, SituacionBarraStock::NuevoCancelado);
        return Cancelacion::Nuevo;
    }
    return Cancelacion::Limpia;
}

void EstadoConteo::EncabezadoCompleto()
{
    if (!primerDocumento) return;
    EstadoBarra(false);
    imprimir = false;
}

}  // namespace provexa::conteo
