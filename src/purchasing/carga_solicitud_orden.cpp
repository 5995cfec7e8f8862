/*
 * Loads a request as the draft of its direct order, mostly as a chain of reads into one local
 * object. CargaSolicitudOrden reads the header first, because its folio and supplier key feed the
 * later steps, then the request's data, an existing order, the supplier, the assignment and
 * finally the lines, whose account text uses the cost centre held in the order. A failed read
 * stops the chain at once. The caller's object is replaced only after the last step succeeds, so
 * it never holds a half-loaded request.
 */
#include "accountinglink/contexto_sesion.h"
#include "purchasing/carga_solicitud_orden.h"

#include "accountinglink/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "purchasing/impresion_cuadro.h"

namespace provexa::compras::orden {

namespace {

QString TextoSolicitudOrden(const RecordsetRef& rs, const char* c) { return NuloATexto(rs->Campo(QLatin1String(c))); }
int32_t LargoSolicitudOrden(const RecordsetRef& rs, const char* c) { return NuloALargo(rs->Campo(QLatin1String(c))); }
Moneda MonedaSolicitudOrden(const RecordsetRef& rs, const char* c) { return LeeMoneda(rs->Campo(QLatin1String(c))); }

// A figure as the terms label shows it: no trailing zeros.
QString CifraAsignacion(Moneda m)
{
    // Zeros are cut only behind a decimal point, so "100" keeps its own. "30.00" loses both zeros
    // and then the bare point, giving "30"; "12.50" gives "12.5".
    QString t = m.Texto();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t;
}

// False means a failed read only. A request without an assignment row returns true and leaves
// `textoAsignacion` without a value, which callers can tell apart from an empty text.
bool LeeAsignacionOrden(const sql::ConexionRef& con, SolicitudOrdenCargada& s)
{
    const auto rs = LeeConReintento(con,
                                    QStringLiteral("SELECT CUAA_FormaPago, CUAA_DiasCredito, CUAA_PorcAnticipo, "
                                                   "CUAA_ImpoAnticipo, CUAA_Motivo FROM COM_CuadroASIG "
                                                   "WHERE SMSC_Consecutivo = ?"),
                                    {s.orden.folioSolicitud});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    s.textoAsignacion = TextoCuadroAsignacion(LargoSolicitudOrden(rs, "CUAA_FormaPago"), LargoSolicitudOrden(rs, "CUAA_DiasCredito"),
                                              MonedaSolicitudOrden(rs, "CUAA_PorcAnticipo"),
                                              MonedaSolicitudOrden(rs, "CUAA_ImpoAnticipo"));
    s.motivoAsignacion = TextoSolicitudOrden(rs, "CUAA_Motivo");
    return true;
}

bool LeeLineasSolicitudOrden(const sql::ConexionRef& con, const ConfiguracionOrden& cfg, SolicitudOrdenCargada& s)
{
    OrdenCompraCargada& o = s.orden;
    const auto rs = LeeConReintento(con,
                                    QStringLiteral("SELECT * FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ? "
                                                   "ORDER BY SMSD_Renglon"),
                                    {o.folioSolicitud});
    if (!rs) return false;
    // Ten ten-thousandths, that is 0.001: the smallest amount that counts as a price.
    const Moneda milesima = Moneda::DeDiezmilesimos(10);
    for (; !rs->EOF_(); rs->MoveNext()) {
        RenglonOrden r;
        r.cantidad = MonedaSolicitudOrden(rs, "SMSD_Cantidad");
        r.precio = MonedaSolicitudOrden(rs, "SMSD_PrecioUNITARIO");
        // A line without a price is not ordered; one whose amount leaves the money type has a
        // price: it is kept, and the order's totals then refuse figures that are no amount.
        const std::optional<Moneda> bruto = Moneda::Producto(r.precio, r.cantidad);
        // A product of 0.0009 drops the line and 0.0010 keeps it; a negative product is dropped
        // too. The test on `bruto` comes first because an overflowing product has no value to
        // compare.
        if (bruto && *bruto < milesima) continue;
        r.codigo = TextoSolicitudOrden(rs, "PRD_Codigo").trimmed();
        r.descripcion = TextoSolicitudOrden(rs, "SMSD_Descripcion").trimmed();
        r.unidad = TextoSolicitudOrden(rs, "SMSD_UnidadM");
        r.marca = TextoSolicitudOrden(rs, "SMSD_Marca");
        r.tiempoEntrega = LargoSolicitudOrden(rs, "SMSD_TiempoENT");
        r.importe = MonedaSolicitudOrden(rs, "SMSD_Importe");
        // A stored amount of zero gives way to price times quantity. This must come before the
        // rate below, which divides by the amount and finds none on zero; after an overflow there
        // is no product and the zero stays.
        if (r.importe == Moneda() && bruto) r.importe = *bruto;
        r.impuesto = MonedaSolicitudOrden(rs, "SMSD_Impuesto");
        r.total = MonedaSolicitudOrden(rs, "SMSD_Total");
        r.estatus = TextoSolicitudOrden(rs, "SMSD_Estatus");
        r.cantidadCotizada = r.cantidad;
        r.cuenta = TextoSolicitudOrden(rs, "SMSD_Cuenta");
        r.ccostos = TextoSolicitudOrden(rs, "SMSD_CCostos");
        r.partida = TextoSolicitudOrden(rs, "SMSD_Partida");
        r.tasa = TasaDeImpuestoSolicitud(r.impuesto, r.importe);
        // The product's rate is looked up only when the line's own tax gives none. A failed lookup
        // ends the whole load, not just this line.
        if (!r.tasa && !TasaProductoOrden(con, cfg, r.codigo, r.tasa)) return false;
        // Each kept line overwrites the text, so the last one with a price decides it. Without the
        // accounting link, or with no line kept, the header's account stays.
        if (cfg.enlaceContable) s.cuentaPresupuestal = CuentaPresupuestalDeLinea(r.cuenta, o.centroCosto);
        o.renglones.push_back(std::move(r));
    }
    return true;
}

}  // namespace

// Any form of payment other than 1 and 2 is treated as an advance, and a percentage above zero
// wins over the amount. Form 2 with 30 days gives "CREDITO 30"; an advance of 50 percent gives
// "ANT. 50 %"; with no percentage, 1500 gives "ANT.  $1500", the two blanks coming from the joined
// pieces.
QString TextoCuadroAsignacion(int formaPago, int32_t diasCredito, Moneda porcAnticipo, Moneda importeAnticipo)
{
    if (formaPago == 1) return QStringLiteral("CONTADO ");
    if (formaPago == 2) return QStringLiteral("CREDITO ") + QString::number(diasCredito);
    if (porcAnticipo > Moneda()) return QStringLiteral("ANT. ") + CifraAsignacion(porcAnticipo) + QStringLiteral(" %");
    return QStringLiteral("ANT. ") + QStringLiteral(" $") + CifraAsignacion(importeAnticipo);
}

// A tax below 0.001, negative ones included, or an amount of zero gives no rate, which also keeps
// the division below from a zero divisor.
std::optional<double> TasaDeImpuestoSolicitud(Moneda impuesto, Moneda importe)
{
    const int64_t t = impuesto.Diezmilesimos(), i = importe.Diezmilesimos();
    if (impuesto < Moneda::DeDiezmilesimos(10) || i == 0) return std::nullopt;
    // Hundredths of the ratio, halves away from zero: a whole-number percentage.
    const int64_t num = 2 * 100 * t, den = 2 * i;
    // Adding half the divisor before the integer division rounds to nearest. For 15.99 on 100.00,
    // `num` is 31,980,000 and `den` 2,000,000; with 1,000,000 added the quotient is cut to 16. On
    // a negative amount the second branch divides the magnitudes and restores the sign, giving
    // -16.
    const int64_t centesimos = (num >= 0) == (den > 0) ? (num + den / 2) / den : -((-num + den / 2) / den);
    return double(centesimos);
}

// Takes levels 1 up to the one before the budget item and skips blank segments. With the item at
// level 3, segments "5100" and "20" and cost centre "110" give " 5100 20 - 110", leading blank
// included. With fewer than two account lengths configured no segment is taken.
QString CuentaPresupuestalDeLinea(const QString& cuenta, const QString& centroCosto)
{
    const CParametros& p = Parametros();
    const int nivel = NivelPartidaEnCuenta(p.EMP_PttosNivelPartidaenCuenta);
    QString t;
    if (gLongitudesCuenta.size() >= 2)
        for (int n = 1; n < nivel; ++n) {
            const QString segmento = ExtraeNivel(cuenta, n, kTipoCuenta);
            if (!segmento.trimmed().isEmpty()) t += QLatin1Char(' ') + segmento;
        }
    if (!p.EMP_PttosValidarSoloCuenta) t += QStringLiteral(" - ") + centroCosto;
    return t;
}

// Judges the totals as they were loaded; the line loader does not recompute them, so a priced line
// with a stored total of 0 still blocks the print. An empty list passes.
bool ImpresionPermitidaDirecta(const std::vector<RenglonOrden>& renglones, const QString& nombreEmpresa)
{
    if (nombreEmpresa.contains(kEmpresaCalvessa)) return true;
    for (const RenglonOrden& r : renglones)
        if (r.total < Moneda::DeDiezmilesimos(10)) return false;
    return true;
}

ResultadoCarga CargaSolicitudOrden(const sql::ConexionRef& con, const sql::ConexionRef& contable, int32_t solicitud,
                                   const ConfiguracionOrden& cfg, const QDate& hoy, SolicitudOrdenCargada& cargada)
{
    SolicitudOrdenCargada s;
    OrdenCompraCargada& o = s.orden;
    o.folioSolicitud = solicitud;
    o.llave = {solicitud, 0, 0};
    o.fechaElab = hoy;
    o.tipoOrden = 2;
    const auto cab = LeeConReintento(con,
                                     QStringLiteral("SELECT COALESCE(SMSC_FolioORC, 0) AS Folio, SMSC_ConsecCOM, PRO_Clave, "
                                                    "SMSC_CuentaMayor, VersionFila, SMSC_Observaciones, "
                                                    "(SELECT COUNT(*) FROM COM_SolicMaterialD D WHERE "
                                                    "D.SMSC_Consecutivo = C.SMSC_Consecutivo) AS Lineas "
                                                    "FROM COM_SolicMaterialC C WHERE SMSC_Consecutivo = ?"),
                                     {solicitud});
    if (!cab) return ResultadoCarga::Falla;
    // `Lineas` counts the request's lines whether priced or not. A request whose lines all lack a
    // price therefore loads normally, with an empty `renglones`.
    if (cab->EOF_() || LargoSolicitudOrden(cab, "Lineas") == 0) return ResultadoCarga::NoExiste;
    o.folioOrdenExistente = LargoSolicitudOrden(cab, "Folio");
    s.consecutivoCompras = LargoSolicitudOrden(cab, "SMSC_ConsecCOM");
    o.proveedor.clave = LargoSolicitudOrden(cab, "PRO_Clave");
    // Goes through a double and a 64-bit integer, so that an account number beyond 32 bits prints
    // as plain digits, without decimals or exponent.
    s.cuentaPresupuestal = QString::number(qint64(NuloADoble(cab->Campo(QStringLiteral("SMSC_CuentaMayor")))));
    s.version = int64_t(NuloALargo(cab->Campo(QStringLiteral("VersionFila"))));
    const QString observaciones = TextoSolicitudOrden(cab, "SMSC_Observaciones");

    if (!LeeSolicitudOrden(con, contable, cfg, o)) return ResultadoCarga::Falla;
    if (!o.OrdenNueva()) {
        // The order's delivery shows only when it names a warehouse.
        const int32_t destino = o.entregarEn;
        if (!LeeOrdenExistenteOrden(con, o)) return ResultadoCarga::Falla;
        if (o.entregarEn <= 0) o.entregarEn = destino;
    }
    if (!LeeProveedorOrden(con, o)) return ResultadoCarga::Falla;
    if (!LeeAsignacionOrden(con, s)) return ResultadoCarga::Falla;
    // Assigned after the loaders, replacing whatever the field held by then. The longer form below
    // also needs the reason that LeeAsignacionOrden has just read.
    o.observacionesSolicitud = observaciones;
    if (cfg.nombreEmpresa.contains(kEmpresaCalvessa))
        o.observacionesSolicitud = QString::number(solicitud) + QStringLiteral(" // ") + o.observacionesSolicitud +
                                   QStringLiteral(" // MOTIVO ASIGNACIÓN: ") + s.motivoAsignacion;
    if (!LeeLineasSolicitudOrden(con, cfg, s)) return ResultadoCarga::Falla;
    cargada = std::move(s);
    return ResultadoCarga::Cargada;
}

}  // namespace provexa::compras::orden
