/*
 * Stores one request's quotations and, only when the save succeeded, prints them.
 * EmiteSolicitudesCotizacion fills the generator's input, then branches on its outcome. The
 * printed documents need the group number that the save returns, so storing has to come first. The
 * same document data is then handed back to the caller inside the result.
 */
#include "purchasing/emision_cotizacion.h"

#include "core/basedatos.h"
#include "platform/dialogs/dialogos.h"

namespace provexa::compras {

QString TextoEspecificacion(const SolicitudACotizar& s, bool nelvaro)
{
    if (nelvaro) return s.observaciones;
    return PideTexto(textos::cotizacion::kPideTexto, textos::cotizacion::kTituloPideTexto).value_or(QString());
}

EmisionCotizacion EmiteSolicitudesCotizacion(const sql::ConexionRef& con, const SolicitudACotizar& s,
                                             const PedidoEmision& pedido, impresion::Impresora& imp)
{
    EmisionCotizacion r;
    DatosGeneracion datos;
    datos.folio = s.folio;
    datos.consecCOM = s.consecCOM;
    datos.proveedores = pedido.proveedores;
    datos.lineas = LineasACotizar(pedido.lineas);
    datos.conPartida = pedido.conPartida;
    datos.ahora = pedido.ahora;
    r.generacion = GeneraSolicitudesCotizacion(*con, datos);
    switch (r.generacion.estado) {
    case ResultadoGeneracion::Estado::Guardada: break;
    case ResultadoGeneracion::Estado::NoExiste:
        Mensaje(textos::cotizacion::kSolicitudBorrada, Icono::Critico, textos::cotizacion::kTituloError);
        return r;
    case ResultadoGeneracion::Estado::Falla: {
        bool reintentar = false;
        long nativo = 0;
        // ManejaErrorBD reports the failure and gives back the native code, which singles out a
        // broken reference for a second, plainer message. The retry answer is not used: the save
        // is tried once.
        ManejaErrorBD(con, reintentar, nativo);
        if (nativo == sql::nativo::kConflictoReferencia)
            Mensaje(textos::cotizacion::kReferenciaRota, Icono::Critico, textos::cotizacion::kTituloError);
        return r;
    }
    }
    DocumentosCotizacion d;
    d.consecCOM = s.consecCOM;
    d.grupo = r.generacion.grupo;
    d.urgente = s.Urgente();
    // Taken from datos, not converted again from pedido, so the printed lines are the list handed
    // to the generator.
    d.lineas = datos.lineas;
    d.especificacion = pedido.especificacion;
    d.elaboro = s.recibio;
    d.empresa = pedido.empresa;
    d.ahora = pedido.ahora;
    // The quotations are stored: a supplier that cannot be read prints with empty texts.
    for (int32_t clave : pedido.proveedores) d.proveedores.push_back(LeeProveedorCotizacion(con, clave).value_or(ProveedorCotizacion{}));
    ImprimeSolicitudesCotizacion(imp, d);
    // Moved only after printing, because d must not be read afterwards.
    r.documentos = std::move(d);
    return r;
}

}  // namespace provexa::compras
