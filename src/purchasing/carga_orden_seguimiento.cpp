/*
 * Loads a purchase order for the follow-up windows: the header with its supplier, then the request
 * it came from, then its lines, each with a tax rate. The request is read second because its
 * number comes from the header. A failed read at any step, or an order that does not exist, gives
 * nothing, so a half-loaded order is never returned. A missing request does not stop the load. The
 * window that asks decides how a rate is derived from stored amounts.
 */
#include "purchasing/carga_orden_seguimiento.h"

#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/valores.h"

namespace provexa::compras::seguimiento {

namespace {

// The column name is taken as Latin-1, and blanks at both ends are removed from the value.
QString TextoSeguimiento(const RecordsetRef& rs, const char* columna)
{
    return NuloATexto(rs->Campo(QLatin1String(columna))).trimmed();
}

}  // namespace

// Purchasing number 120, group 2 and quotation 3 read "120 - 2 - 3".
QString OrdenSeguimiento::Cotizacion() const
{
    return QStringLiteral("%1 - %2 - %3").arg(consecCOM).arg(grupo).arg(numero);
}

// Joined with + rather than arg(), so a percent sign in a supplier's name cannot be taken for a
// placeholder.
QString OrdenSeguimiento::EtiquetaProveedor() const
{
    return QStringLiteral("Proveedor : ") + QString::number(proveedorClave) + QStringLiteral(" - ") + proveedor;
}

std::optional<SolicitudSeguimiento> LeeSolicitudSeguimiento(const ConexionRef& con, int32_t solicitud)
{
    // The direction is the row of department 0; the department the row of the request's own.
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT s.SMSC_Consecutivo, s.SMSC_FechaSolMA, s.SMSC_Tipo1SolMA, s.SMSC_ParaUsoEn, "
                       "s.SMSC_TitularDepa, di.DYD_NombreDD AS NombreDire, de.DYD_NombreDD AS NombreDepa "
                       "FROM COM_SolicMaterialC s "
                       "LEFT JOIN GEN_DirecDepa di ON di.DYD_ClaveDire = s.DYD_ClaveDire AND di.DYD_ClaveDepa = 0 "
                       "LEFT JOIN GEN_DirecDepa de ON de.DYD_ClaveDire = s.DYD_ClaveDire AND de.DYD_ClaveDepa = s.DYD_ClaveDepa "
                       "WHERE s.SMSC_Consecutivo = ?"),
        {solicitud});
    if (!rs) return std::nullopt;
    SolicitudSeguimiento s;
    // A request that is not there is a successful read: the value goes back before encontrada is
    // set, which keeps it apart from the nullopt of a failed read.
    if (rs->EOF_()) return s;
    s.encontrada = true;
    s.folio = NuloALargo(rs->Campo(QStringLiteral("SMSC_Consecutivo")));
    s.fecha = NuloAFecha(rs->Campo(QStringLiteral("SMSC_FechaSolMA")));
    s.tipo = NuloALargo(rs->Campo(QStringLiteral("SMSC_Tipo1SolMA")));
    s.usoEn = TextoSeguimiento(rs, "SMSC_ParaUsoEn");
    s.direccion = TextoSeguimiento(rs, "NombreDire");
    // Without a department row the joined name is null and personaSol stays unset, holder
    // included, instead of starting with a bare slash.
    if (!rs->Campo(QStringLiteral("NombreDepa")).isNull())
        s.personaSol = TextoSeguimiento(rs, "NombreDepa") + QStringLiteral(" / ") + TextoSeguimiento(rs, "SMSC_TitularDepa");
    return s;
}

// Gives the rate as a whole percentage. A tax of 16.00 on 103.00 is 16000000 / 1030000, which is
// 15 with remainder 550000; twice the remainder exceeds the divisor, so the result is 16.
double TasaReimpresion(Moneda impuesto, Moneda importe)
{
    // An integer division by zero is undefined, so an amount of 0 has to leave here.
    if (importe == Moneda()) return 0.0;
    // Hundredths of the ratio, rounded half away from zero, in exact arithmetic.
    const __int128 n = __int128(impuesto.Diezmilesimos()) * 100, d = importe.Diezmilesimos();
    __int128 q = n / d;
    const __int128 r = n % d;
    // The remainder takes the sign of `n`, hence the comparison of magnitudes. The direction comes
    // from the signs of `n` and `d` because `q` may be 0: a tax of -0.50 on 100.00 gives quotient
    // 0, remainder -500000, and must become -1.
    if ((r < 0 ? -r : r) * 2 >= (d < 0 ? -d : d)) q += (n < 0) != (d < 0) ? -1 : 1;
    return double(int64_t(q));
}

std::optional<OrdenSeguimiento> CargaOrdenCompra(const ConexionRef& con, int32_t folio, VentanaSeguimiento ventana)
{
    const RecordsetRef cab = LeeConReintento(
        con,
        QStringLiteral("SELECT o.SMSC_Consecutivo, o.SMSC_ConsecCOM, o.SCOC_Grupo, o.SCOC_Numero, o.ORDC_TipoORDEN, "
                       "o.ORDC_FechaELAB, o.ORDC_FormaPAGO, o.ORDC_EstatusC, o.VersionFila, o.PRO_Clave, p.PRO_Clave AS ProveedorExiste, p.PRO_Nombre "
                       "FROM COM_OrdenCOMPRA o LEFT JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave "
                       "WHERE o.SMSC_FolioORC = ?"),
        {folio});
    // A failed read and an unknown order number give the same empty result; the caller cannot tell
    // them apart from it.
    if (!cab || cab->EOF_()) return std::nullopt;
    OrdenSeguimiento o;
    o.folio = folio;
    o.solicitud = NuloALargo(cab->Campo(QStringLiteral("SMSC_Consecutivo")));
    o.consecCOM = NuloALargo(cab->Campo(QStringLiteral("SMSC_ConsecCOM")));
    o.grupo = NuloALargo(cab->Campo(QStringLiteral("SCOC_Grupo")));
    o.numero = NuloALargo(cab->Campo(QStringLiteral("SCOC_Numero")));
    o.tipoOrden = NuloALargo(cab->Campo(QStringLiteral("ORDC_TipoORDEN")));
    o.fechaElab = NuloAFecha(cab->Campo(QStringLiteral("ORDC_FechaELAB")));
    o.formaPago = TextoSeguimiento(cab, "ORDC_FormaPAGO");
    o.estatus = TextoSeguimiento(cab, "ORDC_EstatusC");
    o.version = cab->Campo(QStringLiteral("VersionFila")).toLongLong();
    o.proveedorClave = NuloALargo(cab->Campo(QStringLiteral("PRO_Clave")));
    // ProveedorExiste is the key from the supplier's side of the left join, null only when no
    // supplier matches. PRO_Clave above is the order's own copy and survives the supplier's
    // deletion, and a null name alone would not prove one.
    o.proveedorBorrado = cab->Campo(QStringLiteral("ProveedorExiste")).isNull();
    o.proveedor = TextoSeguimiento(cab, "PRO_Nombre");

    const auto solicitud = LeeSolicitudSeguimiento(con, o.solicitud);
    // Only a failed read ends the load; a request not found is copied into the order as it is.
    if (!solicitud) return std::nullopt;
    o.datosSolicitud = *solicitud;

    // Every line in line order with its product's rate, in one read.
    const RecordsetRef rs = LeeConReintento(
        con,
        QStringLiteral("SELECT d.PRD_Codigo, d.SMSD_Descripcion, d.ORDC_Cantidad, d.ORDC_UnidadM, d.ORDC_Marca, "
                       "d.ORDC_TiempoENT, d.ORDC_PrecioUNITARIO, d.ORDC_Importe, d.ORDC_Impuesto, d.ORDC_Total, "
                       "d.SMSD_Cuenta, d.SMSD_CCostos, d.SMSD_Partida, t.TII_Porcentaje "
                       "FROM COM_OrdenCOMPRAD d LEFT JOIN GEN_Producto p ON p.PRD_Codigo = d.PRD_Codigo "
                       "LEFT JOIN GEN_TipoImpuesto t ON t.TII_Clave = p.TII_Clave "
                       "WHERE d.SMSC_FolioORC = ? AND d.ORDC_Cantidad > 0 ORDER BY d.ORDC_Renglon"),
        {folio});
    if (!rs) return std::nullopt;
    // The query keeps only quantities above 0, so an order may come back with no lines at all and
    // still count as loaded.
    for (; !rs->EOF_(); rs->MoveNext()) {
        RenglonOrden r;
        r.codigo = TextoSeguimiento(rs, "PRD_Codigo");
        r.descripcion = TextoSeguimiento(rs, "SMSD_Descripcion");
        r.cantidad = LeeMoneda(rs->Campo(QStringLiteral("ORDC_Cantidad")));
        // The order line stores a single quantity, so both fields start equal.
        r.cantidadCotizada = r.cantidad;
        r.unidad = TextoSeguimiento(rs, "ORDC_UnidadM");
        r.marca = TextoSeguimiento(rs, "ORDC_Marca");
        r.tiempoEntrega = NuloALargo(rs->Campo(QStringLiteral("ORDC_TiempoENT")));
        r.precio = LeeMoneda(rs->Campo(QStringLiteral("ORDC_PrecioUNITARIO")));
        r.importe = LeeMoneda(rs->Campo(QStringLiteral("ORDC_Importe")));
        r.impuesto = LeeMoneda(rs->Campo(QStringLiteral("ORDC_Impuesto")));
        r.total = LeeMoneda(rs->Campo(QStringLiteral("ORDC_Total")));
        r.cuenta = TextoSeguimiento(rs, "SMSD_Cuenta");
        r.ccostos = TextoSeguimiento(rs, "SMSD_CCostos");
        r.partida = TextoSeguimiento(rs, "SMSD_Partida");
        // The limit is 0.0010: a stored tax of 0.0009 counts as none and the rate comes from the
        // product's tax type, while 0.0010 already has its rate worked out from the amounts. With
        // no tax type the rate keeps its default.
        if (r.impuesto < Moneda::DeDiezmilesimos(10)) {
            const QVariant tasa = rs->Campo(QStringLiteral("TII_Porcentaje"));
            if (!tasa.isNull()) r.tasa = NuloADoble(tasa);
        } else if (ventana == VentanaSeguimiento::Reimpresion) {
            // The reprint takes a whole percentage, the other windows the unrounded ratio: 16.00
            // on 103.00 is 16 here and about 15.53 below.
            r.tasa = TasaReimpresion(r.impuesto, r.importe);
        } else {
            // A tax stored on an amount of 0 has no rate to show.
            r.tasa = r.importe == Moneda() ? 0.0 : r.impuesto.ADoble() / r.importe.ADoble() * 100.0;
        }
        o.renglones.push_back(std::move(r));
    }
    return o;
}

}  // namespace provexa::compras::seguimiento
