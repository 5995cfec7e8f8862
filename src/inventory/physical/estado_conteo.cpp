#include "inventory/physical/estado_conteo.h"

namespace provexa::conteo {

namespace {

using ui::BotonBarra;

constexpr BotonBarra kRegistro[] = {BotonBarra::Alta,      BotonBarra::Anterior, BotonBarra::Baja,
                                    BotonBarra::Localizar, BotonBarra::Cambio,   BotonBarra::Fin,
                                    BotonBarra::Inicio,    BotonBarra::Otro,     BotonBarra::Siguiente};

}  // namespace

EstadoConteo::EstadoConteo() { EstadoBarra(true); }

void EstadoConteo::EstadoBarra(bool flag)
{
    barra.EscribeViCANCELAR(!flag);
    for (BotonBarra b : kRegistro) barra.EscribeUp(b, flag);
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
    EstadoBarra(true);
    barra.EscribeUp(BotonBarra::Localizar, false);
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
    barra.EscribeViCANCELAR(false);
    for (BotonBarra b : kRegistro) barra.EscribeUp(b, false);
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
        barra.EscribeViCANCELAR(false);
        for (BotonBarra b : {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Fin, BotonBarra::Inicio,
                             BotonBarra::Siguiente})
            barra.EscribeUp(b, true);
        for (BotonBarra b : {BotonBarra::Baja, BotonBarra::Localizar, BotonBarra::Cambio, BotonBarra::Otro})
            barra.EscribeUp(b, false);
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
