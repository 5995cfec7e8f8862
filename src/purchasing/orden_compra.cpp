#include "purchasing/orden_compra.h"

#include <QSet>

#include "budget/nombres_contables.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "purchasing/impresion_cuadro.h"

namespace provexa::compras::orden {

namespace {

using Estado = RevisionLlave::Estado;

QString TextoDe(const RecordsetRef& rs, const char* columna) { return NuloATexto(rs->Campo(QLatin1String(columna))); }
int32_t LargoDe(const RecordsetRef& rs, const char* columna) { return NuloALargo(rs->Campo(QLatin1String(columna))); }
Moneda MonedaDe(const RecordsetRef& rs, const char* columna) { return QuitaComasMoneda(rs->Campo(QLatin1String(columna))); }

// A read of the load; a failure has been reported by the handler and ends the load.
RecordsetRef Lee(const sql::ConexionRef& con, const QString& sql, const QVariantList& valores)
{
    return LeeConReintento(con, sql, valores);
}

// Blank-joined texts, each as stored (a Null is an empty text).
QString Une(const QStringList& partes, const QString& separador = QStringLiteral(" ")) { return partes.join(separador); }

bool LeeSolicitud(const sql::ConexionRef& con, const ConfiguracionOrden& cfg, OrdenCompraCargada& o)
{
    const auto rs = Lee(con,
                        QStringLiteral("SELECT DYD_ClaveDire, SMSC_TitularDire, DYD_ClaveDepa, SMSC_TitularDepa, "
                                       "SMSC_Tipo1SolMA, SMSC_Tipo2SolMA, SMSC_ParaUsoEn, SMSC_Consecutivo, "
                                       "SMSC_FechaSolMA, SMSC_CuentaMayor, SMSC_CentroCosto, TOD_Clave, "
                                       "SMSC_Observaciones FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
                        {o.folioSolicitud});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    o.solicitudEncontrada = true;
    o.claveDireccion = LargoDe(rs, "DYD_ClaveDire");
    o.claveDepartamento = LargoDe(rs, "DYD_ClaveDepa");
    o.tipo1 = LargoDe(rs, "SMSC_Tipo1SolMA");
    o.tipo2 = LargoDe(rs, "SMSC_Tipo2SolMA");
    o.fechaSolicitud = NuloAFecha(rs->Campo(QStringLiteral("SMSC_FechaSolMA")));
    o.centroCosto = TextoDe(rs, "SMSC_CentroCosto").trimmed();
    o.nombreCentroCosto = cfg.enlaceContable ? BuscaNombreCCosto(o.centroCosto) : QString();
    // A Null destination is none.
    o.entregarEn = LargoDe(rs, "SMSC_ParaUsoEn");
    o.claveTOD = LargoDe(rs, "TOD_Clave");
    const QString titularDepa = TextoDe(rs, "SMSC_TitularDepa").trimmed();
    const QString obs = TextoDe(rs, "SMSC_Observaciones");
    o.observacionesSolicitud = cfg.nombreEmpresa.contains(kEmpresaCalvessa)
                                   ? QString::number(o.folioSolicitud) + QStringLiteral(" // ") + obs
                                   : obs;

    const auto tod = Lee(con, QStringLiteral("SELECT TOD_Descripcion FROM INV_TipoOrigenDestino WHERE TOD_Clave = ?"),
                         {o.claveTOD});
    if (!tod) return false;
    if (!tod->EOF_()) o.usoEn = TextoDe(tod, "TOD_Descripcion").trimmed();
    const QString sqlDepa =
        QStringLiteral("SELECT DYD_NombreDD FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?");
    const auto dire = Lee(con, sqlDepa, {o.claveDireccion, 0});
    if (!dire) return false;
    if (!dire->EOF_()) o.direccion = TextoDe(dire, "DYD_NombreDD");
    const auto depa = Lee(con, sqlDepa, {o.claveDireccion, o.claveDepartamento});
    if (!depa) return false;
    if (!depa->EOF_()) o.personaSol = titularDepa + QStringLiteral(" / ") + TextoDe(depa, "DYD_NombreDD");
    return true;
}

bool LeeOrdenExistente(const sql::ConexionRef& con, OrdenCompraCargada& o)
{
    const auto rs = Lee(
        con,
        QStringLiteral("SELECT OC.Solicito AS Solicito, OC.Dependencia AS Dependencia, "
                       "PROG.PRG_Descripcion AS NombreProg, SPROG.SPRG_Descripcion AS NombreSProg, "
                       "OBRA.OBR_Descripcion AS NombreObra, OC.NumReq AS NumReq, OC.Unidad AS Unidad, "
                       "OC.NumReq1 AS NumReq1, OC.Unidad1 AS Unidad1, PROG.PRG_Clave AS ClaveProg, "
                       "SPROG.SPRG_Clave AS ClaveSProg, OBRA.OBR_Clave AS ClaveOBRA, "
                       "OC.FechaCompromiso AS FechaCompromiso, OC.TipoMaterial AS TipoMaterial, "
                       "OC.Laboratorio AS Laboratorio, OC.ChequeUrgente AS ChequeUrgente "
                       "FROM COM_OrdenCompra_Datos OC "
                       "LEFT JOIN GEN_Programa PROG ON OC.NombreProg = PROG.PRG_Clave "
                       "LEFT JOIN GEN_SubPrograma SPROG ON PROG.PRG_Clave = SPROG.PRG_Clave AND OC.NombreSProg = SPROG.SPRG_Clave "
                       "LEFT JOIN GEN_Obra OBRA ON PROG.PRG_Clave = OBRA.PRG_Clave AND SPROG.SPRG_Clave = OBRA.SPRG_Clave "
                       "AND OC.NombreObra = OBRA.OBR_Clave WHERE OC.SMSC_FolioORC = ?"),
        {o.folioOrdenExistente});
    if (!rs) return false;
    if (!rs->EOF_()) {
        DatosAdicionalesOrden& d = o.datos;
        o.conDatosAdicionales = true;
        d.autoriza = TextoDe(rs, "Solicito");
        d.dependencia = TextoDe(rs, "Dependencia");
        d.claveProg = TextoDe(rs, "ClaveProg");
        d.claveSProg = TextoDe(rs, "ClaveSProg");
        d.claveObra = TextoDe(rs, "ClaveOBRA");
        d.nombreProg = TextoDe(rs, "NombreProg");
        d.nombreSProg = TextoDe(rs, "NombreSProg");
        d.nombreObra = TextoDe(rs, "NombreObra");
        d.numReq = TextoDe(rs, "NumReq");
        d.nomUnidad = TextoDe(rs, "Unidad");
        d.numReq1 = TextoDe(rs, "NumReq1");
        d.nomUnidad1 = TextoDe(rs, "Unidad1");
        d.fechaCompromiso = NuloAFecha(rs->Campo(QStringLiteral("FechaCompromiso")));
        d.tipoMaterial = TextoDe(rs, "TipoMaterial");
        d.laboratorio = NuloABooleano(rs->Campo(QStringLiteral("Laboratorio")));
        d.chequeUrgente = NuloABooleano(rs->Campo(QStringLiteral("ChequeUrgente")));
    }
    const auto oc = Lee(con,
                        QStringLiteral("SELECT ORDC_TipoORDEN, ORDC_FechaELAB, ORDC_EntregarEN FROM COM_OrdenCOMPRA "
                                       "WHERE SMSC_FolioORC = ?"),
                        {o.folioOrdenExistente});
    if (!oc) return false;
    if (!oc->EOF_()) {
        const int tipo = LargoDe(oc, "ORDC_TipoORDEN");
        if (tipo == 1 || tipo == 2) o.tipoOrden = tipo;
        const QDate fecha = NuloAFecha(oc->Campo(QStringLiteral("ORDC_FechaELAB")));
        if (fecha.isValid()) o.fechaElab = fecha;
        // The order keeps the delivery it was issued with, whatever the request says now.
        o.entregarEn = LargoDe(oc, "ORDC_EntregarEN");
    }
    return true;
}

bool LeeProveedor(const sql::ConexionRef& con, OrdenCompraCargada& o)
{
    ProveedorOrden& p = o.proveedor;
    const auto rs = Lee(con, QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave = ?"), {p.clave});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    p.nombre = TextoDe(rs, "PRO_Nombre");
    p.domicilio = Une({TextoDe(rs, "PRO_Domicilio"), TextoDe(rs, "PRO_NumExterior"), TextoDe(rs, "PRO_NumInterior"),
                       TextoDe(rs, "PRO_Colonia"), TextoDe(rs, "PRO_CodigoPostal").trimmed()});
    p.ciudad = Une({TextoDe(rs, "PRO_Ciudad"), TextoDe(rs, "PRO_Municipio"), TextoDe(rs, "PRO_Estado")});
    p.telefonos = TextoDe(rs, "PRO_Telefono") + QStringLiteral("  ") + TextoDe(rs, "PRO_Fax");
    p.rfc = TextoDe(rs, "PRO_RFC");
    return true;
}

// The product's tax rate; none when the product or its tax type is missing.
bool TasaProducto(const sql::ConexionRef& con, const ConfiguracionOrden& cfg, const QString& codigo, std::optional<double>& tasa)
{
    tasa.reset();
    QString c = codigo;
    int16_t modo = 0;
    const QString normal = ValidaCodigoSegmentado(c, modo, cfg.segmentos);
    const auto prd = Lee(con, QStringLiteral("SELECT TII_Clave FROM GEN_Producto WHERE PRD_Codigo = ?"), {sql::ClaveBD(normal)});
    if (!prd) return false;
    if (prd->EOF_()) return true;
    const auto tii = Lee(con, QStringLiteral("SELECT TII_Porcentaje FROM GEN_TipoImpuesto WHERE TII_Clave = ?"),
                         {prd->Campo(QStringLiteral("TII_Clave"))});
    if (!tii) return false;
    if (!tii->EOF_()) tasa = NuloADoble(tii->Campo(QStringLiteral("TII_Porcentaje")));
    return true;
}

bool LeeRenglones(const sql::ConexionRef& con, const ConfiguracionOrden& cfg, OrdenCompraCargada& o)
{
    // A reprint shows the quotation lines whose product is on the order with a quantity.
    QSet<QString> enOrden;
    if (!o.OrdenNueva()) {
        const auto rs = Lee(con,
                            QStringLiteral("SELECT PRD_Codigo FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = ? AND ORDC_Cantidad > 0"),
                            {o.folioOrdenExistente});
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) enOrden.insert(TextoDe(rs, "PRD_Codigo").trimmed());
    }
    const auto rs = Lee(con,
                        QStringLiteral("SELECT * FROM COM_SolicCOTD WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? "
                                       "AND SCOC_Numero = ? ORDER BY SCOC_Renglon"),
                        {o.llave.consecCOM, o.llave.grupo, o.llave.numero});
    if (!rs) return false;
    const Moneda milesima = Moneda::DeDiezmilesimos(10);
    for (; !rs->EOF_(); rs->MoveNext()) {
        RenglonOrden r;
        r.cantidad = MonedaDe(rs, "SCOC_Cantidad");
        if (r.cantidad <= Moneda()) continue;
        r.codigo = TextoDe(rs, "PRD_Codigo").trimmed();
        if (!o.OrdenNueva() && !enOrden.contains(r.codigo)) continue;
        r.descripcion = TextoDe(rs, "SMSD_Descripcion").trimmed();
        r.unidad = TextoDe(rs, "SCOC_UnidadM");
        r.marca = TextoDe(rs, "SCOC_Marca");
        r.tiempoEntrega = LargoDe(rs, "SCOC_TiempoENT");
        r.precio = MonedaDe(rs, "SCOC_PrecioUNITARIO");
        r.importe = MonedaDe(rs, "SCOC_Importe");
        r.impuesto = MonedaDe(rs, "SCOC_Impuesto");
        r.total = MonedaDe(rs, "SCOC_Total");
        r.estatus = TextoDe(rs, "SCOC_Estatus");
        r.cantidadCotizada = r.cantidad;
        r.cuenta = TextoDe(rs, "SMSD_Cuenta");
        r.ccostos = TextoDe(rs, "SMSD_CCostos");
        r.partida = TextoDe(rs, "SMSD_Partida");
        // A quoted tax on an amount of 0 gives no rate of its own: the product's rate applies.
        if (r.impuesto < milesima || r.importe == Moneda()) {
            if (!TasaProducto(con, cfg, r.codigo, r.tasa)) return false;
        } else {
            r.tasa = r.impuesto.ADoble() / r.importe.ADoble() * 100.0;
        }
        o.renglones.push_back(std::move(r));
    }
    return true;
}

}  // namespace

QString ProveedorOrden::Etiqueta() const
{
    return QStringLiteral("Proveedor : ") + QString::number(clave) + QStringLiteral(" - ") + nombre;
}

ConfiguracionOrden ConfiguracionOrden::DeSesion()
{
    ConfiguracionOrden c;
    c.nombreEmpresa = NombreEmpresa();
    c.enlaceContable = Parametros().EMP_EnlaceContable;
    c.segmentos = gSegmentosProducto;
    return c;
}

RevisionLlave RevisaNumeroOrden(sql::Conexion& con, const LlaveCotizacion& llave)
{
    RevisionLlave r;
    if (llave.numero < 1) {
        r.estado = Estado::Rechazada;
        r.mensaje = compras::textos::llave::kFaltaNumero;
        return r;
    }
    const auto rs = con.Ejecuta(QStringLiteral("SELECT SMSC_Consecutivo, SCOC_Estatus FROM COM_SolicCOTC "
                                               "WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero = ?"),
                                {llave.consecCOM, llave.grupo, llave.numero});
    if (!rs) return r;
    if (rs->EOF_()) {
        r.estado = Estado::Rechazada;
        r.mensaje = compras::textos::llave::kNoExisteNumero;
        return r;
    }
    // Only the exact capital "C" is a cancelled quotation.
    if (NuloATexto(rs->Campo(1)) == QLatin1String("C")) {
        r.estado = Estado::Cancelada;
        r.mensaje = textos::kCotizacionCancelada;
        return r;
    }
    r.estado = Estado::Aceptada;
    r.solicitud = NuloALargo(rs->Campo(0));
    return r;
}

ResultadoCarga CargaCotizacion(const sql::ConexionRef& con, const LlaveCotizacion& llave, const ConfiguracionOrden& cfg,
                               const QDate& hoy, OrdenCompraCargada& orden)
{
    OrdenCompraCargada o;
    o.llave = llave;
    o.fechaElab = hoy;
    const auto cab = Lee(con,
                         QStringLiteral("SELECT * FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? "
                                        "AND SCOC_Numero = ?"),
                         {llave.consecCOM, llave.grupo, llave.numero});
    if (!cab) return ResultadoCarga::Falla;
    if (cab->EOF_()) return ResultadoCarga::NoExiste;
    o.versionCotizacion = int64_t(NuloALargo(cab->Campo(QStringLiteral("VersionFila"))));
    o.folioSolicitud = LargoDe(cab, "SMSC_Consecutivo");
    o.claveMoneda = LargoDe(cab, "TIM_Clave");
    o.formaPago = TextoDe(cab, "SCOC_FormaPAGO");
    o.obseCuadro = TextoDe(cab, "SCOC_ObseCuadro");
    o.proveedor.clave = LargoDe(cab, "PRO_Clave");
    // An order cancelled with its quotation freed ('D') no longer stands: the quotation is
    // ordered afresh.
    if (TextoDe(cab, "SCOC_Estatus") != QLatin1String("D")) o.folioOrdenExistente = LargoDe(cab, "SMSC_FolioORC");

    const auto reorden = EjecutaSP(con, true, QStringLiteral("PSR_AlmacenSolicSR"), {llave.consecCOM});
    if (!reorden) return ResultadoCarga::Falla;
    if (!reorden->EOF_()) o.almacenReorden = LargoDe(reorden, "ALM_Clave");

    if (!LeeSolicitud(con, cfg, o)) return ResultadoCarga::Falla;
    if (!o.OrdenNueva() && !LeeOrdenExistente(con, o)) return ResultadoCarga::Falla;
    if (!LeeProveedor(con, o)) return ResultadoCarga::Falla;
    if (!LeeRenglones(con, cfg, o)) return ResultadoCarga::Falla;
    orden = std::move(o);
    return ResultadoCarga::Cargada;
}

QString textos::ReimprimeOrden(int32_t folio)
{
    return QStringLiteral("Ya se imprimió con la ORDEN DE COMPRA número. ") + QString::number(folio) +
           QStringLiteral(", Desea IMPRIMIRLA DE NUEVO ?");
}

}  // namespace provexa::compras::orden
