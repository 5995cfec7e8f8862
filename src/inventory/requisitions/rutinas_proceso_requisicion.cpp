/*
 * Connects the processing of a requisition to its window through a snapshot and a set of
 * callbacks. PantallaDeControlador copies out what the window shows at that moment;
 * RutinasDeVentana wraps the controller's and the line events' operations as functions processing
 * can call without knowing the window. RecargaRequisicion, one of those functions, clears the
 * window and looks the document up again by its key. The callbacks work on the live controller,
 * while the snapshot does not follow later changes and has to be taken again.
 */
#include "inventory/requisitions/rutinas_proceso_requisicion.h"

#include "core/condiciones.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "inventory/requisitions/rejilla_requisicion.h"
#include "inventory/requisitions/documento_requisicion.h"
#include "inventory/requisitions/guardado_requisicion.h"
#include "inventory/requisitions/presupuesto_requisicion.h"
#include "inventory/requisitions/encabezado_requisicion.h"

namespace provexa::requisiciones {

PantallaProcesoRq PantallaDeControlador(ControladorRequisicion& ctl)
{
    PantallaProcesoRq p;
    p.folio = ValorNumerico(ctl.enc.folio);
    p.almacen = ValorNumerico(ctl.enc.almacen);
    p.estatus = NuloATexto(ctl.Documento.Campo(QStringLiteral("CRQ_Estatus"))->ValorActual);
    p.version = ctl.Documento.VersionCargada();
    p.alta = ctl.estado.mensajeALTA;
    p.actualizada = ctl.estado.mensajeACTUALIZADA;
    p.modificada = ctl.estado.documentoModificado;
    p.enlaceContable = ctl.config.enlaceContable;
    p.lineasDocumento = ctl.Documento.CountDetalle();
    p.primeraFila = ctl.PrimeraFila();
    p.extendida = ctl.config.Extendida();
    const catalogos::RejillaDatos& r = ctl.Rejilla();
    // Both modes collect the rows that have a product; the extended one also collects their
    // figures. With lines from row 1 and the code of row 2 cleared, rows 1 and 3 are kept and
    // their figures are numbered 0 and 1.
    for (int f = ctl.PrimeraFila(); f < r.Renglones(); ++f) {
        if (r.Celda(f, col_rq::kProducto).trimmed().isEmpty()) continue;
        p.filas.push_back(f);
        // Stored lines are numbered as the save numbers them: by position among the rows with a
        // product, so a row whose code was cleared takes no number.
        if (p.extendida)
            p.lineasRejilla.push_back({int(p.lineasRejilla.size()), TextoAMoneda(r.Celda(f, ctl.diseno.colCantidad)),
                                       TextoAMoneda(r.Celda(f, ctl.diseno.colCosto))});
    }
    return p;
}

void RecargaRequisicion(ControladorRequisicion& ctl, int32_t folio, int almacen)
{
    ctl.LimpiaPantalla();
    // Set after the clearing, so that the clearing cannot wipe it.
    ctl.enc.folio = QString::number(folio);
    // The four values are bound in the order of the question marks; company, form, folio and
    // warehouse together pick the document.
    const CondicionSQL c(QStringLiteral("EMP_Clave = ? AND FOR_Clave = ? AND CRQ_Folio = ? AND ALM_Clave = ?"),
                         {ctl.config.empresa, kForClaveRequisicion, folio, almacen});
    // When nothing is found the window has already been cleared, so it is told to show that.
    if (!ctl.Documento.Buscar(c)) emit ctl.Cambio();
}

// The functions hold references to `ctl` and `eventos`, so both must outlive the returned value.
// The context is fetched at each call, not when the functions are built, and is dereferenced
// unchecked: it must be set before any function that uses it runs.
RutinasProcesoRq RutinasDeVentana(ControladorRequisicion& ctl, EventosLineasRq& eventos)
{
    RutinasProcesoRq r;
    r.puedeProcesar = [&ctl] { return ctl.PuedeProcesar(); };
    r.pantalla = [&ctl] { return PantallaDeControlador(ctl); };
    // The processing handler's context (ProcesaRequisicion's) runs through every routine.
    r.guarda = [&ctl, &eventos] { return GuardaRequisicion(*ctl.Contexto(), ctl, eventos); };
    r.cuentaValida = [&ctl](int fila) { return ValidarSiExisteCuenta(ctl.Contexto()->contable, ctl, fila); };
    r.existencias = [&eventos] { return eventos.ValidaExistenciasRenglones(); };
    // The standard window weighs the lines on screen per account and cost centre; the extended
    // one the saved requisitions per budget item.
    r.presupuesto = [&ctl] {
        const ContextoSesion& ctx = *ctl.Contexto();
        return ctl.config.Extendida() ? VerificaPresupuestoPorPartida(ctx, ctl)
                                      : ValidaPresupuestoRequisicion(ctx, ctl.DocumentoEnPantalla(ctx.contable));
    };
    r.datosBitacora = [&ctl] { return DatosBITdeRQA(ctl.Contexto()->contable, ctl); };
    r.recarga = [&ctl](int32_t folio, int almacen) { RecargaRequisicion(ctl, folio, almacen); };
    r.versionEscrita = [&ctl](int64_t version) { ctl.Documento.VersionEscrita(version); };
    return r;
}

}  // namespace provexa::requisiciones
