#include "purchasing/reimpresion_orden.h"

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "purchasing/carga_orden_seguimiento.h"
#include "purchasing/generacion_orden.h"
#include "purchasing/impresion_cuadro.h"
#include "purchasing/seguimiento_orden.h"

namespace provexa::compras::seguimiento {

namespace {

using Fin = OrdenReimpresa::Fin;

QString TextoReimpresion(const RecordsetRef& rs, const char* columna)
{
    return NuloATexto(rs->Campo(QLatin1String(columna))).trimmed();
}

// What the reprint reads of the request besides its block of labels: main account, cost
// centre, purchasing number, destination name and the observations with the assignment's
// motive. False after a failed read (reported).
bool LeeSolicitudReimpresion(const ConexionRef& con, const ConexionRef& contable, const orden::ConfiguracionOrden& cfg, orden::OrdenImpresa& p)
{
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT S.SMSC_CuentaMayor, S.SMSC_CentroCosto, S.SMSC_ConsecCOM, S.SMSC_Observaciones, "
                       "C.CUAA_Motivo, T.TOD_Descripcion FROM COM_SolicMaterialC S "
                       "LEFT JOIN COM_CuadroASIG C ON C.SMSC_Consecutivo = S.SMSC_Consecutivo "
                       "LEFT JOIN INV_TipoOrigenDestino T ON T.TOD_Clave = S.TOD_Clave "
                       "WHERE S.SMSC_Consecutivo = ?"),
        {p.folioSolicitud});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    p.cuentaMayor = QString::number(NuloALargo(rs->Campo(QStringLiteral("SMSC_CuentaMayor"))));
    p.centroCosto = TextoReimpresion(rs, "SMSC_CentroCosto");
    p.nombreCentroCosto = cfg.enlaceContable ? BuscaNombreCCosto(contable, p.centroCosto) : QString();
    p.consecutivoCompras = NuloALargo(rs->Campo(QStringLiteral("SMSC_ConsecCOM")));
    p.usoEn = TextoReimpresion(rs, "TOD_Descripcion");
    const QString observaciones = TextoReimpresion(rs, "SMSC_Observaciones");
    if (!cfg.nombreEmpresa.contains(kEmpresaCalvessa)) {
        p.observacionesSolicitud = observaciones;
    } else {
        p.observacionesSolicitud = QString::number(p.folioSolicitud) + QStringLiteral(" // ") + observaciones;
        // An assigned request adds the assignment's motive (none when it has no assignment).
        if (p.tipo1 == 4 || p.tipo1 == 5)
            p.observacionesSolicitud += textos::kMotivoAsignacion + TextoReimpresion(rs, "CUAA_Motivo");
    }
    return true;
}

}  // namespace

OrdenReimpresa CargaOrdenReimpresion(const ConexionRef& con, const ConexionRef& contable, int32_t folio,
                                     const orden::ConfiguracionOrden& cfg)
{
    OrdenReimpresa r;
    auto o = CargaOrdenCompra(con, folio, VentanaSeguimiento::Reimpresion);
    if (!o) {
        const auto existe =
            ExisteConReintento(con, QStringLiteral("SELECT 1 FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {folio});
        if (existe && !*existe) r.fin = Fin::NoExiste;
        return r;
    }
    if (o->estatus == QLatin1String("C")) {
        r.fin = Fin::Cancelada;
        return r;
    }
    orden::OrdenImpresa& p = r.orden;
    p.reimpresion = true;
    p.llave = {o->consecCOM, o->grupo, o->numero};
    // A contract or assigned request's order carries its request number with group and number 0.
    p.directa = o->grupo == 0 && o->numero == 0;
    p.folioOrden = folio;
    p.folioSolicitud = o->solicitud;
    p.fechaElab = o->fechaElab;
    p.tipoOrden = o->tipoOrden;
    p.formaPago = o->formaPago;
    p.nombreEmpresa = cfg.nombreEmpresa;
    const SolicitudSeguimiento& s = o->datosSolicitud;
    if (s.encontrada) {
        p.fechaSolicitud = s.fecha;
        p.tipo1 = s.tipo;
        p.personaSol = s.personaSol;
        p.direccion = s.direccion;
        // The warehouse marks follow what the request is for; a text that is no number marks none.
        p.almacen = NuloALargo(QVariant(s.usoEn));
        if (!LeeSolicitudReimpresion(con, contable, cfg, p)) return r;
    }
    if (!p.directa) {
        // The destination printed is the one of the request that carries the purchasing number.
        const RecordsetRef tod = LeeConReintento(
            con,
            QStringLiteral("SELECT TOD_Clave FROM COM_SolicMaterialC WHERE SMSC_ConsecCOM = ? ORDER BY SMSC_Consecutivo"),
            {p.llave.consecCOM});
        if (!tod) return r;
        if (!tod->EOF_()) p.claveDestino = NuloALargo(tod->Campo(0));
    }

    orden::OrdenCompraCargada c;
    c.folioOrdenExistente = folio;
    c.proveedor.clave = o->proveedorClave;
    if (!orden::LeeOrdenExistenteOrden(con, c) || !orden::LeeProveedorOrden(con, c)) return r;
    p.datos = c.datos;
    p.proveedor = c.proveedor;
    // The signers the order stored; the counter file's names (read, never written) where it
    // stored none.
    orden::FirmasOrden firmas = orden::LeeFolioORC();
    if (!orden::FirmasDeOrden(*con, folio, firmas)) {
        ManejaErrorBD(con);
        return r;
    }
    p.datos.formulo = firmas.formulo;
    p.datos.controlPresupuestal = firmas.controlPresupuestal;

    p.renglones = std::move(o->renglones);
    const TotalesOrden t = CalculaTotales(p.renglones, VentanaSeguimiento::Reimpresion, Parametros().PAR_DecimalesRedondeo);
    // Figures that are no amount are never printed as an order's (a line at 0.00, a short total).
    if (!t.cabe) {
        r.fin = Fin::Excedida;
        return r;
    }
    p.subtotal = t.subtotal;
    p.impuesto = t.impuesto;
    p.total = t.total;
    const bool leidos = p.directa ? orden::LeeDatosOrdenDirectaImpresa(*con, false, p)
                                  : orden::LeeDatosOrdenImpresa(*con, false, p);
    if (!leidos) {
        ManejaErrorBD(con);
        return r;
    }
    r.fin = Fin::Cargada;
    return r;
}

}  // namespace provexa::compras::seguimiento
