/*
 * Dialog and printing steps around a purchase order: choosing a print format, asking for the
 * additional data, proposing the data of a new order, reporting how an issue ended and reprinting
 * an issued order. A reprint first goes through the questions, the format and the reads, any of
 * which can end it, and only then calls ReimprimeOrdenCompra with the printing as a callback. An
 * empty result from it stands for a cancellation as well as for a failure.
 */
#include "purchasing/forms/impresion_orden_compra.h"

#include "accountinglink/contexto_sesion.h"
#include "core/basedatos.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/forms/sordencompra1.h"
#include "purchasing/totales_orden.h"
#include "ui/formatos_impresion.h"
#include "ui/forms/frm_formato_impresion.h"
#include "ui/interpreta_formato.h"

namespace provexa::compras {

namespace tor = orden::textos;

// Returns the format name together with its parsed content. An empty result means that the choice
// was cancelled or that the format could not be read; in the second case the user has already been
// told here.
std::optional<FormatoOrdenElegido> EligeFormatoOrden(QWidget* padre)
{
    if (!ui::EligeFormatoImpresion(ui::clases_formato::OrdenCompra().extension, tor::kTituloImpresionOrden, padre))
        return std::nullopt;
    // The chosen name arrives through the global gFormatoImpresion, so it is read right after the
    // dialog accepts and copied before anything else can change it.
    const QString nombre = gFormatoImpresion.trimmed();
    ui::FormatoLeido f;
    switch (ui::LeeFormatoImpresion(ui::ArchivoFormato(nombre, ui::clases_formato::OrdenCompra().extension),
                                    ui::clases_formato::OrdenCompra(), f)) {
    case ui::LecturaFormato::Leido: return std::make_pair(nombre, f);
    case ui::LecturaFormato::NoExiste: Mensaje(ui::textos::kFormatoNoExiste.arg(nombre), Icono::Exclamacion); break;
    case ui::LecturaFormato::Vacio: Mensaje(ui::textos::kFormatoVacio.arg(nombre), Icono::Exclamacion); break;
    case ui::LecturaFormato::Error: Mensaje(ui::textos::MotivoIlegible(nombre, f.motivo), Icono::Exclamacion); break;
    }
    return std::nullopt;
}

void ImprimeOrdenImpresa(const FormatoOrdenElegido& formato, orden::OrdenImpresa o)
{
    orden::DocumentoOrden doc(std::move(o));
    // The pair holds the name first and the parsed format second, while the print call takes them
    // the other way round.
    ui::ImprimeConFormato(formato.second, formato.first, doc, tor::kTituloImpresionOrden, gImpresora);
}

std::optional<orden::DatosAdicionalesOrden> PideDatosOrden(const orden::DatosAdicionalesOrden& inicial, int32_t solicitud,
                                                           QWidget* padre)
{
    SOrdenCOMPRA1 dialogo(inicial, solicitud, padre);
    dialogo.exec();
    // The return value of exec is not used; the dialog's own state tells the outcome. A missing
    // result counts as a cancellation, and the data are copied out before the dialog is destroyed.
    if (dialogo.SWCancelar || !dialogo.Resultado()) return std::nullopt;
    return *dialogo.Resultado();
}

// Proposes the highest folio plus one: with 418 as the highest it gives 419, with an empty table
// 1, and gaps are not filled. Nothing here reserves the number, so another session can use it
// first; AvisaEmisionOrden has a notice for a changed folio.
std::optional<orden::DatosAdicionalesOrden> PropuestaOrdenNueva(const QDate& fecha, const orden::FirmasOrden& firmas)
{
    const RecordsetRef propuesto = EjecutaSP(
        gConexion, false, QStringLiteral("SELECT COALESCE(MAX(SMSC_FolioORC), 0) + 1 AS FolioORC FROM COM_OrdenCOMPRA"), {});
    // No message is shown on this path, so telling the user is left to the caller.
    if (!propuesto || propuesto->EOF_()) return std::nullopt;
    orden::DatosAdicionalesOrden inicial;
    inicial.folio = int32_t(NuloALargo(propuesto->Campo(0)));
    inicial.fecha = fecha;
    inicial.formulo = firmas.formulo;
    inicial.controlPresupuestal = firmas.controlPresupuestal;
    return inicial;
}

// Shows the message for the outcome and tells the calling form how to go on. Restaurar comes only
// from a rejection, the other unsuccessful outcomes give Reanudar, and only Generada reaches
// Emitida.
TrasEmisionOrden AvisaEmisionOrden(const orden::ResultadoGeneracion& r, const std::function<void()>& avisaSinPresupuesto,
                                   const QString& titulo)
{
    switch (r.fin) {
    case orden::FinGeneracion::Generada: break;
    case orden::FinGeneracion::SinRenglones:
        Mensaje(tor::kSinRenglonesOrden, Icono::Exclamacion, titulo);
        return TrasEmisionOrden::Reanudar;
    case orden::FinGeneracion::Rechazada:
        // The caller supplies this notice and it must not be empty: calling an empty std::function
        // throws.
        avisaSinPresupuesto();
        return TrasEmisionOrden::Restaurar;
    case orden::FinGeneracion::Modificada:
        AvisaDocumentoModificado();
        return TrasEmisionOrden::Reanudar;
    case orden::FinGeneracion::CantidadExcedida:
        Mensaje(tor::kCantidadExcedida, Icono::Informacion);
        return TrasEmisionOrden::Reanudar;
    case orden::FinGeneracion::SolicitudConcluida:
        Mensaje(tor::kSolicitudConcluida, Icono::Informacion, titulo);
        return TrasEmisionOrden::Reanudar;
    case orden::FinGeneracion::Invalida:
        Mensaje(r.mensaje, Icono::Critico, titulo);
        return TrasEmisionOrden::Reanudar;
    case orden::FinGeneracion::Falla:
        // Asked first, because when it returns true the general error handling and the save
        // message are skipped.
        if (ReportaGuardadoCortado(gConexion)) return TrasEmisionOrden::Reanudar;
        ManejaErrorBD(gConexion);
        Mensaje(tor::kErrorGuardadoOrden, Icono::Informacion, titulo);
        return TrasEmisionOrden::Reanudar;
    }
    if (r.folioCambiado) Mensaje(tor::kFolioOrdenUtilizado + QString::number(r.folio), Icono::Informacion);
    return TrasEmisionOrden::Emitida;
}

// With no change requested, r.cambio stays empty and ReimprimeOrdenCompra receives it that way.
// The result carries hecha only after that call reports success; every other way out returns an
// empty result, so a change typed in the dialog is not handed back as if it had been saved.
ResultadoReimpresionOrden ReimprimeOrdenEmitida(const orden::OrdenCompraCargada& o, int32_t entrega,
                                                const orden::FirmasOrden& firmasArchivo, const OrdenImpresaDe& impresaDe,
                                                QWidget* padre)
{
    const int32_t folio = o.folioOrdenExistente;
    ResultadoReimpresionOrden r;
    orden::DatosAdicionalesOrden datos = o.datos;
    if (Pregunta(tor::kCambiarDatosOrden, tor::kTituloCambios, Botones::SiNo, Icono::Pregunta) == Respuesta::Si) {
        orden::DatosAdicionalesOrden inicial;
        inicial.folio = folio;
        inicial.fecha = o.fechaElab;
        inicial.formulo = firmasArchivo.formulo;
        inicial.controlPresupuestal = firmasArchivo.controlPresupuestal;
        r.cambio = PideDatosOrden(inicial, o.folioSolicitud, padre);
        // Cancelling the dialog drops the whole reprint, whereas answering no to the question goes
        // on with the data loaded with the order.
        if (!r.cambio) return {};
        datos = *r.cambio;
    }
    const auto formato = EligeFormatoOrden(padre);
    if (!formato) return {};
    // A reprint prints the signers the order was issued with (the counter file's for older orders).
    orden::FirmasOrden firmas = firmasArchivo;
    if (!orden::FirmasDeOrden(*gConexion, folio, firmas)) {
        ManejaErrorBD(gConexion);
        return {};
    }
    // This comes after the dialog so that the printed copy carries the signers just read, even if
    // others were typed. Only datos is altered; r.cambio keeps what the dialog returned.
    datos.formulo = firmas.formulo;
    datos.controlPresupuestal = firmas.controlPresupuestal;
    const std::optional<orden::OrdenImpresa> impresa = impresaDe(folio, datos);
    if (!impresa) return {};
    r.version = o.versionOrden;
    const ContextoSesion ctx;
    // The printing is passed in, so ReimprimeOrdenCompra decides when it runs. The lambda holds
    // references to locals and must not outlive this call.
    switch (orden::ReimprimeOrdenCompra(*ctx.empresa, ctx.usuario, folio, r.cambio, o.entregarEn, entrega, r.version,
                                        QStringLiteral("OC No. ") + QString::number(folio) + orden::DatosBITdeOC(o.renglones),
                                        [&] { ImprimeOrdenImpresa(*formato, *impresa); })) {
    case orden::FinReimpresion::Hecha: r.hecha = true; return r;
    case orden::FinReimpresion::Modificada: AvisaDocumentoModificado(); return {};
    case orden::FinReimpresion::Falla:
        ManejaErrorBD(gConexion);
        Mensaje(tor::kErrorActualizacionOrden, Icono::Critico, QStringLiteral("ERROR"));
        return {};
    }
    return {};
}

// Reprints an order shown on screen by giving the general overload a way to build the printable
// order. The lambda captures by reference, which holds because that overload calls it before
// returning.
ResultadoReimpresionOrden ReimprimeOrdenEmitida(const OrdenMostrada& m, const orden::FirmasOrden& firmas, QWidget* padre)
{
    return ReimprimeOrdenEmitida(
        m.orden, m.entrega, firmas,
        [&](int32_t folio, const orden::DatosAdicionalesOrden& datos) -> std::optional<orden::OrdenImpresa> {
            const ContextoSesion ctx;
            orden::OrdenImpresa impresa = orden::OrdenImpresaDeCotizacion(
                m.orden, m.totales, m.tipoOrden, m.almacen, folio, datos, orden::ConfiguracionOrden::DeSesion(ctx).nombreEmpresa);
            // The order built from the screen's data is completed here from the database. The
            // error is reported in this lambda because the general overload returns without a
            // message when it gets no order.
            if (orden::LeeDatosOrdenImpresa(*gConexion, false, impresa)) return impresa;
            ManejaErrorBD(gConexion);
            return std::nullopt;
        },
        padre);
}

}  // namespace provexa::compras
