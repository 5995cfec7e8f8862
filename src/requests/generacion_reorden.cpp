#include "requests/generacion_reorden.h"

#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "requests/controlador_solicitud.h"
#include "requests/reglas_renglones.h"

namespace provexa::solicitudes {

bool GeneraSolicitud(const ContextoSesion& ctx, ControladorSolicitud& ctl, ReglasRenglonesSMS& reglas, const RecordsetRef& lrstAdo,
                     int32_t lnSolAuto)
{
    // Always a new request: whatever the form held is saved or given up first. A request the
    // user chose to save but whose save was refused stays as it was, changes pending (it may
    // itself be a new request): the proposal is not written into it.
    ctl.Alta();
    if (!ctl.estado.mensajeALTA || ctl.HayCambiosSMS) return false;
    ctl.numeroSolicitudAutomatica = lnSolAuto;
    EncabezadoSolicitud& e = ctl.encabezado;
    ModeloLineasSMS& m = ctl.lineas;
    if (lrstAdo && !lrstAdo->Vacio()) {
        lrstAdo->MoveFirst();
        const int32_t almacen = NuloALargo(lrstAdo->Campo(QStringLiteral("ALM_Clave")));
        const RecordsetRef alm = ctl.Conexion()->Ejecuta(QStringLiteral("SELECT ALM_Nombre FROM INV_Almacen "
                                                                        "WHERE ALM_Clave = ?"),
                                                         {almacen});
        if (!alm) {
            ManejaErrorBD(ctl.Conexion());
            return false;
        }
        if (!alm->EOF_()) {
            e.entregarEn = almacen;
            e.almacen = almacen;
            ctl.estado.entregarBloqueado = true;
        }
    }
    e.generada = true;
    // The rules run on every cell written: the form is not filling the grid as far as they
    // are concerned, and the product rule reads the code from the cell.
    const bool llenando = ctl.LlenandoGridSMS;
    ctl.LlenandoGridSMS = false;
    m.SolicitudGeneradaSMS = true;
    const DisposicionRejilla& d = m.disposicion;
    const int cCodigo = d.Columna(RolColumna::Codigo), cImporte = d.Columna(RolColumna::Importe),
              cCantidad = d.Columna(RolColumna::Cantidad);
    int fila = 0;
    if (lrstAdo) {
        for (lrstAdo->MoveFirst(); !lrstAdo->EOF_(); lrstAdo->MoveNext()) {
            const QString codigo = NuloATexto(lrstAdo->Campo(QStringLiteral("PRD_Codigo"))).trimmed();
            const Moneda cantidad = LeeMoneda(lrstAdo->Campo(QStringLiteral("PRD_Cantidad")));
            const int destino = fila + 1;
            m.filasRejilla = std::max(m.filasRejilla, destino + 1);
            const EfectoRenglon efecto = reglas.CambioCelda(ctx, destino, cCodigo, codigo);
            // Refused by the rules (told to the user): the next product takes the row.
            if (efecto.filaEliminada) continue;
            if (m.Fila(destino).Vacia()) {
                m.Elimina(destino);
                continue;
            }
            // The unit and the product flag, as the cell's validation gives them.
            reglas.ValidaEdicion(destino, cCodigo, codigo);
            reglas.CambioCelda(ctx, destino, cImporte, QStringLiteral("0"));
            reglas.CambioCelda(ctx, destino, cCantidad, TextoNumero(cantidad.ADoble()));
            fila = destino;
        }
        lrstAdo->Close();
    }
    m.SolicitudGeneradaSMS = false;
    ctl.LlenandoGridSMS = llenando;
    m.RenglonesSMS = fila;
    ctl.estado.rejillaHabilitada = true;
    ctl.CalculaImpuestosSMS();
    emit ctl.Cambio();
    return true;
}

}  // namespace provexa::solicitudes
