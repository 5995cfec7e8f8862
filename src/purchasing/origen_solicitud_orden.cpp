/*
 * Makes a request itself the source of a purchase order, with no quotation chosen. The class
 * claims the request, marks it with the new folio and has the payment schedule written; the free
 * functions read the terms and currency, then build the order to store and its printout. Both
 * builders start from the quotation versions and replace what differs, so changes there reach
 * direct orders too.
 */
#include "purchasing/origen_solicitud_orden.h"

#include "core/condiciones.h"
#include "core/valores.h"
#include "core/version_documento.h"
#include "platform/sql/procedimientos.h"

namespace provexa::compras::orden {

ReclamoVersion OrigenSolicitud::Reclama(sql::Conexion& con)
{
    const CondicionSQL llave(QStringLiteral("SMSC_Consecutivo = ?"), {solicitud_});
    const ReclamoVersion r = ReclamaVersion(con, QStringLiteral("COM_SolicMaterialC"), llave, version_);
    if (r != ReclamoVersion::Hecho) return r;
    // The version claim alone does not tell whether the request is already ordered, so its folio
    // is read after it. Null or 0 lets the order go on; a folio such as 4521 is answered like a
    // changed document.
    const auto rs =
        con.Ejecuta(QStringLiteral("SELECT COALESCE(SMSC_FolioORC, 0) FROM COM_SolicMaterialC WHERE SMSC_Consecutivo = ?"),
                    {solicitud_});
    if (!rs || rs->EOF_()) return ReclamoVersion::Falla;
    if (NuloALargo(rs->Campo(0)) > 0) {
        RegistraDocumentoModificado(con);
        return ReclamoVersion::Modificado;
    }
    return ReclamoVersion::Hecho;
}

bool OrigenSolicitud::Marca(sql::Conexion& con, int32_t folio)
{
    // Zero rows changed is success, since a request need not have such a quotation; only a
    // negative count is a failure.
    return con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicCOTC SET SMSC_FolioORC = ? WHERE SMSC_ConsecCOM = ? AND "
                                            "SCOC_Grupo = 0 AND SCOC_Numero = 0"),
                             {folio, solicitud_}) >= 0;
}

// The request and total go unused: the procedure takes both from the stored order, summing its
// lines. The order and its lines must therefore be saved first; for an unknown folio it writes
// nothing and still succeeds.
bool OrigenSolicitud::CopiaFormaPago(sql::Conexion& con, int32_t folio, int32_t, Moneda, bool& sinTerminos)
{
    sinTerminos = false;
    return sql::EjecutaProcedimiento(con, QStringLiteral("COM_GeneraListaPagosOC"), {folio}) != nullptr;
}

bool LeeTerminosOrdenDirecta(sql::Conexion& con, int32_t solicitud, TerminosOrdenDirecta& t)
{
    // Cleared first, so a query without rows leaves currency 0 or an empty text, not values of an
    // earlier request.
    t = {};
    const auto moneda =
        sql::EjecutaProcedimiento(con, QStringLiteral("COM_ObtenerTipoMonedaORDC_MulSolic"), {0, 0, 0, double(solicitud)});
    if (!moneda) return false;
    if (!moneda->EOF_()) {
        t.nombreMoneda = NuloATexto(moneda->Campo(QStringLiteral("TIM_Descripcion")));
        t.claveMoneda = int32_t(NuloALargo(moneda->Campo(QStringLiteral("TIM_Clave"))));
    }
    const auto terminos =
        sql::EjecutaProcedimiento(con, QStringLiteral("COM_ObtenerTextoFormaPago"), {double(solicitud)});
    if (!terminos) return false;
    if (!terminos->EOF_())
        t.formaPago = NuloATexto(terminos->Campo(QStringLiteral("R1"))) + NuloATexto(terminos->Campo(QStringLiteral("R2")));
    return true;
}

OrdenAGenerar OrdenDeSolicitud(const SolicitudOrdenCargada& s, const Moneda& total, int tipoOrden, int32_t entregarEn,
                               const DatosAdicionalesOrden& datos, const TerminosOrdenDirecta& terminos,
                               const QDateTime& ahora)
{
    OrdenAGenerar o = OrdenDeCotizacion(s.orden, total, tipoOrden, entregarEn, datos, ahora);
    // Must follow the call above, which assigns the whole order.
    o.formaPago = terminos.formaPago;
    o.claveMoneda = terminos.claveMoneda;
    return o;
}

OrdenImpresa OrdenImpresaDeSolicitud(const SolicitudOrdenCargada& s, const TotalesOrden& t, int tipoOrden,
                                     int32_t almacen, int32_t folio, const DatosAdicionalesOrden& datos,
                                     const TerminosOrdenDirecta& terminos, const QString& nombreEmpresa)
{
    OrdenImpresa o = OrdenImpresaDeCotizacion(s.orden, t, tipoOrden, almacen, folio, datos, nombreEmpresa);
    o.directa = true;
    o.consecutivoCompras = s.consecutivoCompras;
    o.cuentaPresupuestal = s.cuentaPresupuestal;
    o.formaPago = terminos.formaPago;
    o.claveMoneda = terminos.claveMoneda;
    o.nombreMoneda = terminos.nombreMoneda;
    return o;
}

}  // namespace provexa::compras::orden
