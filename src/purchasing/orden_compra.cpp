/*
 * Checks a quotation number as typed and loads that quotation as a purchase order. CargaCotizacion
 * drives the load: the header gives the request, supplier and order numbers, and the readers after
 * it use those keys from the shared OrdenCompraCargada, so none of them can run before the header.
 * The load is built in a local object and moved to the caller only at the end, so a failed read or
 * a missing quotation leaves the caller's order as it was. In the readers a failed read is false,
 * while a missing row is true with the fields left as they were.
 */
#include "purchasing/orden_compra.h"

#include <QSet>

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/consultas_empresa.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "purchasing/domicilios_impresos.h"
#include "purchasing/impresion_cuadro.h"

namespace provexa::compras::orden {

namespace {

using Estado = RevisionLlave::Estado;

// These three read one column of the current row, so the recordset must stand on a row: callers
// test EOF_ first.
QString TextoDeOrden(const RecordsetRef& rs, const char* columna) { return NuloATexto(rs->Campo(QLatin1String(columna))); }
int32_t LargoDeOrden(const RecordsetRef& rs, const char* columna) { return NuloALargo(rs->Campo(QLatin1String(columna))); }
Moneda MonedaDeOrden(const RecordsetRef& rs, const char* columna) { return LeeMoneda(rs->Campo(QLatin1String(columna))); }

// A read of the load; a failure has been reported by the handler and ends the load.
RecordsetRef LeeOrden(const sql::ConexionRef& con, const QString& sql, const QVariantList& valores)
{
    return LeeConReintento(con, sql, valores);
}

// Blank-joined texts, each as stored (a Null is an empty text).

}  // namespace

bool LeeSolicitudOrden(const sql::ConexionRef& con, const sql::ConexionRef& contable, const ConfiguracionOrden& cfg, OrdenCompraCargada& o)
{
    const auto rs = LeeOrden(con,
                        QStringLiteral("SELECT DYD_ClaveDire, SMSC_TitularDire, DYD_ClaveDepa, SMSC_TitularDepa, "
                                       "SMSC_Tipo1SolMA, SMSC_Tipo2SolMA, SMSC_ParaUsoEn, SMSC_Consecutivo, "
                                       "SMSC_FechaSolMA, SMSC_CuentaMayor, SMSC_CentroCosto, TOD_Clave, "
                                       "SMSC_Observaciones FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
                        {o.folioSolicitud});
    if (!rs) return false;
    // A missing request does not stop the load: solicitudEncontrada stays false, and the keys,
    // names, cost centre and destination keep the values they had in `o`.
    if (rs->EOF_()) return true;
    o.solicitudEncontrada = true;
    o.claveDireccion = LargoDeOrden(rs, "DYD_ClaveDire");
    o.claveDepartamento = LargoDeOrden(rs, "DYD_ClaveDepa");
    o.tipo1 = LargoDeOrden(rs, "SMSC_Tipo1SolMA");
    o.tipo2 = LargoDeOrden(rs, "SMSC_Tipo2SolMA");
    o.fechaSolicitud = NuloAFecha(rs->Campo(QStringLiteral("SMSC_FechaSolMA")));
    o.centroCosto = TextoDeOrden(rs, "SMSC_CentroCosto").trimmed();
    // The name is searched with the trimmed key. Without the accounting link `contable` is not
    // touched here and the name stays empty.
    o.nombreCentroCosto = cfg.enlaceContable ? BuscaNombreCCosto(contable, o.centroCosto) : QString();
    // A Null destination is none.
    o.entregarEn = LargoDeOrden(rs, "SMSC_ParaUsoEn");
    o.claveTOD = LargoDeOrden(rs, "TOD_Clave");
    const QString titularDepa = TextoDeOrden(rs, "SMSC_TitularDepa").trimmed();
    const QString obs = TextoDeOrden(rs, "SMSC_Observaciones");
    // For the one company recognised by a piece of its name, the request number goes ahead of the
    // remarks: request 125 with "Urgente" gives "125 // Urgente", and with no remarks still "125
    // // ".
    o.observacionesSolicitud = cfg.nombreEmpresa.contains(kEmpresaCalvessa)
                                   ? QString::number(o.folioSolicitud) + QStringLiteral(" // ") + obs
                                   : obs;

    const auto tod = LeeOrden(con, QStringLiteral("SELECT TOD_Descripcion FROM INV_TipoOrigenDestino WHERE TOD_Clave = ?"),
                         {o.claveTOD});
    if (!tod) return false;
    if (!tod->EOF_()) o.usoEn = TextoDeOrden(tod, "TOD_Descripcion").trimmed();
    const QString sqlDepa =
        QStringLiteral("SELECT DYD_NombreDD FROM GEN_DirecDepa WHERE DYD_ClaveDire = ? AND DYD_ClaveDepa = ?");
    // Department 0 is the row that carries the name of the direction itself, so one statement
    // serves both reads: for direction 3 and department 7 it runs with (3, 0) and then with (3,
    // 7).
    const auto dire = LeeOrden(con, sqlDepa, {o.claveDireccion, 0});
    if (!dire) return false;
    if (!dire->EOF_()) o.direccion = TextoDeOrden(dire, "DYD_NombreDD");
    const auto depa = LeeOrden(con, sqlDepa, {o.claveDireccion, o.claveDepartamento});
    if (!depa) return false;
    // The holder is shown only beside a department that was found; without that row personaSol
    // stays empty even when the request names a holder.
    if (!depa->EOF_()) o.personaSol = titularDepa + QStringLiteral(" / ") + TextoDeOrden(depa, "DYD_NombreDD");
    return true;
}

bool LeeOrdenExistenteOrden(const sql::ConexionRef& con, OrdenCompraCargada& o)
{
    // OC.NombreProg, NombreSProg and NombreObra hold keys, as the joins show. Keys and names are
    // both taken from the joined catalogues, so a programme missing from its catalogue comes back
    // empty, and its sub-programme and work with it, because their joins compare against the
    // programme's key.
    const auto rs = LeeOrden(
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
    // An order may have no additional data: conDatosAdicionales then stays false and the header
    // below is read all the same.
    if (!rs->EOF_()) {
        DatosAdicionalesOrden& d = o.datos;
        o.conDatosAdicionales = true;
        d.autoriza = TextoDeOrden(rs, "Solicito");
        d.dependencia = TextoDeOrden(rs, "Dependencia");
        d.claveProg = TextoDeOrden(rs, "ClaveProg");
        d.claveSProg = TextoDeOrden(rs, "ClaveSProg");
        d.claveObra = TextoDeOrden(rs, "ClaveOBRA");
        d.nombreProg = TextoDeOrden(rs, "NombreProg");
        d.nombreSProg = TextoDeOrden(rs, "NombreSProg");
        d.nombreObra = TextoDeOrden(rs, "NombreObra");
        d.numReq = TextoDeOrden(rs, "NumReq");
        d.nomUnidad = TextoDeOrden(rs, "Unidad");
        d.numReq1 = TextoDeOrden(rs, "NumReq1");
        d.nomUnidad1 = TextoDeOrden(rs, "Unidad1");
        d.fechaCompromiso = NuloAFecha(rs->Campo(QStringLiteral("FechaCompromiso")));
        d.tipoMaterial = TextoDeOrden(rs, "TipoMaterial");
        d.laboratorio = NuloABooleano(rs->Campo(QStringLiteral("Laboratorio")));
        d.chequeUrgente = NuloABooleano(rs->Campo(QStringLiteral("ChequeUrgente")));
    }
    const auto oc = LeeOrden(con,
                        QStringLiteral("SELECT ORDC_TipoORDEN, ORDC_FechaELAB, ORDC_EntregarEN, VersionFila FROM COM_OrdenCOMPRA "
                                       "WHERE SMSC_FolioORC = ?"),
                        {o.folioOrdenExistente});
    if (!oc) return false;
    if (!oc->EOF_()) {
        const int tipo = LargoDeOrden(oc, "ORDC_TipoORDEN");
        // Any stored type other than 1 or 2 leaves the type already in `o`, which starts as 1.
        if (tipo == 1 || tipo == 2) o.tipoOrden = tipo;
        const QDate fecha = NuloAFecha(oc->Campo(QStringLiteral("ORDC_FechaELAB")));
        // Without a valid stored date the one already in `o` stays; in CargaCotizacion that is the
        // day it was given.
        if (fecha.isValid()) o.fechaElab = fecha;
        // The order keeps the delivery it was issued with, whatever the request says now.
        o.entregarEn = LargoDeOrden(oc, "ORDC_EntregarEN");
        // Set only when the header row exists, so an order without one has no version at all,
        // which is not the same as version 0.
        o.versionOrden = oc->Campo(QStringLiteral("VersionFila")).toLongLong();
    }
    return true;
}

bool LeeProveedorOrden(const sql::ConexionRef& con, OrdenCompraCargada& o)
{
    ProveedorOrden& p = o.proveedor;
    const auto rs = LeeOrden(con, QStringLiteral("SELECT * FROM GEN_Proveedor WHERE PRO_Clave = ?"), {p.clave});
    if (!rs) return false;
    // A supplier missing from the catalogue keeps its key, so Etiqueta can still show the number,
    // with an empty name after the dash.
    if (rs->EOF_()) return true;
    p.nombre = TextoDeOrden(rs, "PRO_Nombre");
    p.domicilio = LineaDomicilioProveedor(TextoDeOrden(rs, "PRO_Domicilio"), TextoDeOrden(rs, "PRO_NumExterior"),
                                          TextoDeOrden(rs, "PRO_NumInterior"), TextoDeOrden(rs, "PRO_Colonia"),
                                          TextoDeOrden(rs, "PRO_CodigoPostal"));
    p.ciudad = UneNoVacios({TextoDeOrden(rs, "PRO_Ciudad"), TextoDeOrden(rs, "PRO_Municipio"), TextoDeOrden(rs, "PRO_Estado")});
    p.telefonos = UneNoVacios({TextoDeOrden(rs, "PRO_Telefono"), TextoDeOrden(rs, "PRO_Fax")}, QStringLiteral("  "));
    p.rfc = TextoDeOrden(rs, "PRO_RFC");
    return true;
}

// The product's tax rate; none when the product or its tax type is missing.
bool TasaProductoOrden(const sql::ConexionRef& con, const ConfiguracionOrden& cfg, const QString& codigo, std::optional<double>& tasa)
{
    // Cleared before the first read, so the early returns with true mean "no rate" and not the
    // rate of an earlier product.
    tasa.reset();
    QString c = codigo;
    int16_t modo = 0;
    // The check works on the copy `c`, since the caller's code is const. The search uses the text
    // it returns, not the code as it was written on the line.
    const QString normal = ValidaCodigoSegmentado(c, modo, cfg.segmentos);
    const auto prd = LeeOrden(con, QStringLiteral("SELECT TII_Clave FROM GEN_Producto WHERE PRD_Codigo = ?"), {sql::ClaveBD(normal)});
    if (!prd) return false;
    if (prd->EOF_()) return true;
    // The tax type goes in as it was read. In SQL a Null key equals no row, so a product without a
    // tax type ends here with no rate.
    const auto tii = LeeOrden(con, QStringLiteral("SELECT TII_Porcentaje FROM GEN_TipoImpuesto WHERE TII_Clave = ?"),
                         {prd->Campo(QStringLiteral("TII_Clave"))});
    if (!tii) return false;
    if (!tii->EOF_()) tasa = NuloADoble(tii->Campo(QStringLiteral("TII_Porcentaje")));
    return true;
}

namespace {

// Appends the quotation's lines to `o`, which must already hold the key and the existing order's
// number. A failure halfway returns false with the lines read so far still in `o`; CargaCotizacion
// then drops the whole object.
bool LeeRenglonesOrden(const sql::ConexionRef& con, const ConfiguracionOrden& cfg, OrdenCompraCargada& o)
{
    // A reprint shows the quotation lines whose product is on the order with a quantity.
    QSet<QString> enOrden;
    if (!o.OrdenNueva()) {
        const auto rs = LeeOrden(con,
                            QStringLiteral("SELECT PRD_Codigo FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = ? AND ORDC_Cantidad > 0"),
                            {o.folioOrdenExistente});
        if (!rs) return false;
        // Trimmed on both sides, here and at r.codigo, because the set compares exact text: a code
        // padded with blanks in one of the tables would lose its line in the reprint.
        for (; !rs->EOF_(); rs->MoveNext()) enOrden.insert(TextoDeOrden(rs, "PRD_Codigo").trimmed());
    }
    const auto rs = LeeOrden(con,
                        QStringLiteral("SELECT * FROM COM_SolicCOTD WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? "
                                       "AND SCOC_Numero = ? ORDER BY SCOC_Renglon"),
                        {o.llave.consecCOM, o.llave.grupo, o.llave.numero});
    if (!rs) return false;
    // DeDiezmilesimos counts ten-thousandths, so 10 of them are 0.001, the smallest quoted tax
    // from which a rate is worked out.
    const Moneda milesima = Moneda::DeDiezmilesimos(10);
    for (; !rs->EOF_(); rs->MoveNext()) {
        RenglonOrden r;
        r.cantidad = MonedaDeOrden(rs, "SCOC_Cantidad");
        // Lines quoted at 0 or less are left out before the test against the order, for new orders
        // and reprints alike.
        if (r.cantidad <= Moneda()) continue;
        r.codigo = TextoDeOrden(rs, "PRD_Codigo").trimmed();
        // When the existing order has no product with a quantity the set is empty and the reprint
        // has no lines.
        if (!o.OrdenNueva() && !enOrden.contains(r.codigo)) continue;
        r.descripcion = TextoDeOrden(rs, "SMSD_Descripcion").trimmed();
        r.unidad = TextoDeOrden(rs, "SCOC_UnidadM");
        r.marca = TextoDeOrden(rs, "SCOC_Marca");
        r.tiempoEntrega = LargoDeOrden(rs, "SCOC_TiempoENT");
        r.precio = MonedaDeOrden(rs, "SCOC_PrecioUNITARIO");
        r.importe = MonedaDeOrden(rs, "SCOC_Importe");
        r.impuesto = MonedaDeOrden(rs, "SCOC_Impuesto");
        r.total = MonedaDeOrden(rs, "SCOC_Total");
        r.estatus = TextoDeOrden(rs, "SCOC_Estatus");
        r.cantidadCotizada = r.cantidad;
        r.cuenta = TextoDeOrden(rs, "SMSD_Cuenta");
        r.ccostos = TextoDeOrden(rs, "SMSD_CCostos");
        r.partida = TextoDeOrden(rs, "SMSD_Partida");
        // A quoted tax on an amount of 0 gives no rate of its own: the product's rate applies.
        if (r.impuesto < milesima || r.importe == Moneda()) {
            // A line quoted without tax also comes here, so it takes the rate of its product and
            // not 0 percent. A missing rate is no failure: only a failed read ends the load.
            if (!TasaProductoOrden(con, cfg, r.codigo, r.tasa)) return false;
        } else {
            // A tax of 160 on an amount of 1000 gives 16. The amount is not 0 in this branch, so
            // the division has a result. A rounded tax gives a rate slightly off the nominal one:
            // 0.33 on 2.05 gives about 16.0976.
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

ConfiguracionOrden ConfiguracionOrden::DeSesion(const ContextoSesion& ctx)
{
    // Only the name comes from the context; the accounting link and the code segments are global,
    // so the result holds together only when both belong to the same company.
    ConfiguracionOrden c;
    c.nombreEmpresa = NombreEmpresa(ctx.empresa, ctx.claveEmpresa);
    c.enlaceContable = Parametros().EMP_EnlaceContable;
    c.segmentos = gSegmentosProducto;
    return c;
}

RevisionLlave RevisaNumeroOrden(sql::Conexion& con, const LlaveCotizacion& llave)
{
    RevisionLlave r;
    // Numbers start at 1; anything lower is refused without a read.
    if (llave.numero < 1) {
        r.estado = Estado::Rechazada;
        r.mensaje = compras::textos::llave::kFaltaNumero;
        return r;
    }
    // Both columns are read by position below, 0 the request and 1 the status, so the order of
    // this SELECT list must not change.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT SMSC_Consecutivo, SCOC_Estatus FROM COM_SolicCOTC "
                                               "WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero = ?"),
                                {llave.consecCOM, llave.grupo, llave.numero});
    // A failed read returns the state a RevisionLlave starts with and no message, so it can be
    // told from a number that does not exist.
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
    // Any status but "C" is accepted, 'D' included: CargaCotizacion loads that one as a new order.
    // The request number is handed over only with an acceptance.
    r.estado = Estado::Aceptada;
    r.solicitud = NuloALargo(rs->Campo(0));
    return r;
}

ResultadoCarga CargaCotizacion(const sql::ConexionRef& con, const sql::ConexionRef& contable, const LlaveCotizacion& llave,
                               const ConfiguracionOrden& cfg, const QDate& hoy, OrdenCompraCargada& orden)
{
    OrdenCompraCargada o;
    o.llave = llave;
    // Holds for a new order; LeeOrdenExistenteOrden replaces it with the stored date of an
    // existing one.
    o.fechaElab = hoy;
    const auto cab = LeeOrden(con,
                         QStringLiteral("SELECT * FROM COM_SolicCOTC WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? "
                                        "AND SCOC_Numero = ?"),
                         {llave.consecCOM, llave.grupo, llave.numero});
    if (!cab) return ResultadoCarga::Falla;
    if (cab->EOF_()) return ResultadoCarga::NoExiste;
    o.versionCotizacion = int64_t(NuloALargo(cab->Campo(QStringLiteral("VersionFila"))));
    o.folioSolicitud = LargoDeOrden(cab, "SMSC_Consecutivo");
    o.claveMoneda = LargoDeOrden(cab, "TIM_Clave");
    o.formaPago = TextoDeOrden(cab, "SCOC_FormaPAGO");
    o.obseCuadro = TextoDeOrden(cab, "SCOC_ObseCuadro");
    o.proveedor.clave = LargoDeOrden(cab, "PRO_Clave");
    // An order cancelled with its quotation freed ('D') no longer stands: the quotation is
    // ordered afresh.
    if (TextoDeOrden(cab, "SCOC_Estatus") != QLatin1String("D")) o.folioOrdenExistente = LargoDeOrden(cab, "SMSC_FolioORC");

    // The warehouse is searched by purchasing number alone. With no row almacenReorden stays
    // without a value, which tells an ordinary request from one of the automatic reorder.
    const auto reorden = EjecutaSP(con, true, QStringLiteral("PSR_AlmacenSolicSR"), {llave.consecCOM});
    if (!reorden) return ResultadoCarga::Falla;
    if (!reorden->EOF_()) o.almacenReorden = LargoDeOrden(reorden, "ALM_Clave");

    // Must run before LeeOrdenExistenteOrden: both write entregarEn and the last one wins. The
    // other way round, a reprint would show the request's present destination in place of the one
    // the order was issued with.
    if (!LeeSolicitudOrden(con, contable, cfg, o)) return ResultadoCarga::Falla;
    if (!o.OrdenNueva() && !LeeOrdenExistenteOrden(con, o)) return ResultadoCarga::Falla;
    if (!LeeProveedorOrden(con, o)) return ResultadoCarga::Falla;
    if (!LeeRenglonesOrden(con, cfg, o)) return ResultadoCarga::Falla;
    orden = std::move(o);
    return ResultadoCarga::Cargada;
}

QString textos::ReimprimeOrden(int32_t folio)
{
    return QStringLiteral("Ya se imprimió con la ORDEN DE COMPRA número. ") + QString::number(folio) +
           QStringLiteral(", Desea IMPRIMIRLA DE NUEVO ?");
}

}  // namespace provexa::compras::orden
