#include "purchasing/generacion_orden.h"

#include <QFile>
#include <optional>

#include "core/bitacora.h"
#include "core/codigo_segmentado.h"
#include "core/folios.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/texto_ansi.h"
#include "core/valores.h"
#include "platform/programa/carpeta.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/sql/cache_amplia.h"
#include "platform/sql/lote_filas.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"
#include "platform/sql/transaccion_indivisible.h"
#include "purchasing/carga_solicitud_orden.h"
#include "purchasing/totales_orden.h"
#include "requests/codigos_solicitud.h"
#include "requests/reglas_renglones.h"

namespace provexa::compras::orden {

namespace {

// The turns every issue of an order takes, in this order: the request concentrates' first (a
// concentrate is not cancelled while one of its orders is being written), then the orders'.
const QString kTurnoSolicitudesOrden = QStringLiteral("COM_SolicMaterialC");
const QString kTurnoOrdenes = QStringLiteral("COM_OrdenCOMPRA");

// An order writes about half a kilobyte of pages a line (its line, committed keys and ledger
// row, with their indexes) in one transaction. Past SQLite's small page cache (two megabytes)
// the pages would go out to the log one by one before the commit, some again at it; an order
// of this many lines gets a wide cache while it is issued. A smaller one fits the cache as it is.
constexpr size_t kRenglonesCacheAmplia = 1000;

// Amounts bound exactly on both engines: the text of the value, cast by the statement.
QVariant ImporteOrden(Moneda m) { return m.Texto(); }
const QString kImporteOrden = QStringLiteral("CAST(? AS NUMERIC(18,4))");

QVariant FechaOpcional(const QDate& f) { return f.isValid() ? QVariant(QDateTime(f, QTime())) : QVariant(); }

bool HayRenglonesPedidos(const std::vector<RenglonOrden>& renglones)
{
    for (const RenglonOrden& r : renglones)
        if (r.cantidad > Moneda()) return true;
    return false;
}

// What the order windows refuse in the lines before an order is issued, refused again here so
// that an order handed over by any other caller stores none of it: the window's own message,
// empty when the lines may be written. Lines not ordered (quantity 0 or less) are not written
// and are not looked at.
QString RechazoRenglonesOrden(const std::vector<RenglonOrden>& renglones)
{
    std::optional<Moneda> suma = Moneda();
    for (const RenglonOrden& r : renglones) {
        if (r.cantidad <= Moneda()) continue;
        for (const Moneda m : {r.cantidad, r.precio, r.importe, r.impuesto, r.total})
            if (!Moneda::CabeColumna(m)) return solicitudes::textos::kImporteExcedido;
        if (suma) suma = Moneda::Suma(*suma, r.total);
    }
    if (!suma || !Moneda::CabeColumna(*suma)) return solicitudes::textos::kImporteExcedido;
    if (HayRenglonesPedidos(renglones) && *suma < Moneda::DeDiezmilesimos(10)) return textos::kSinPrecios;
    for (const RenglonOrden& r : renglones) {
        if (r.cantidad <= Moneda()) continue;
        if (r.cantidad > r.cantidadCotizada) {
            QString cotizada = r.cantidadCotizada.Texto();
            if (cotizada.contains(QLatin1Char('.'))) {
                while (cotizada.endsWith(QLatin1Char('0'))) cotizada.chop(1);
                if (cotizada.endsWith(QLatin1Char('.'))) cotizada.chop(1);
            }
            return textos::kCantidadMayor + cotizada;
        }
        if (r.marca.trimmed().size() > 10) return textos::kMarcaLarga;
        if (r.tiempoEntrega > 999) return textos::kTiempoLargo;
    }
    if (!VerificarPrecioCero(renglones)) return textos::kPrecioCero;
    return {};
}

// The folio the order takes, in the orders' turn: the accepted one when free, else the next.
std::optional<int32_t> FolioLibre(sql::Conexion& con, int32_t aceptado, bool& cambiado)
{
    cambiado = false;
    if (aceptado > 0 && aceptado <= kFolioTecleadoMaximo) {
        const auto rs = con.Ejecuta(QStringLiteral("SELECT 1 FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {aceptado});
        if (!rs) return std::nullopt;
        if (rs->EOF_()) return aceptado;
    }
    cambiado = aceptado > 0;
    const auto rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(MAX(SMSC_FolioORC), 0) FROM COM_OrdenCOMPRA"));
    if (!rs || rs->EOF_()) return std::nullopt;
    return FolioSiguiente(con, rs->Campo(0).toLongLong());
}

bool InsertaEncabezado(sql::Conexion& con, int32_t folio, const OrdenAGenerar& o, const LlaveCotizacion& llave,
                       int subdireccion, bool validar)
{
    const QDateTime hora(o.ahora.date(), QTime(o.ahora.time().hour(), o.ahora.time().minute()));
    return con.EjecutaCambio(
               QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, ORDC_HoraELAB, DYD_ClaveDire, "
                              "DYD_ClaveDepa, SDD_ClaveSubDire, SMSC_Tipo1SolMA, SMSC_Tipo2SolMA, ORDC_TipoORDEN, "
                              "ORDC_EntregarEN, SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, SMSC_Consecutivo, PRO_Clave, "
                              "ORDC_FormaPago, TIM_Clave, ORDC_EstatusC, ORDC_SinValidarPpto, ORDC_PptoConImpuesto) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?)"),
               {folio, QDateTime(o.datos.fecha, QTime()), hora, o.claveDireccion, o.claveDepartamento, subdireccion,
                o.tipo1, o.tipo2, o.tipoOrden, o.entregarEn, llave.consecCOM, llave.grupo, llave.numero, o.folioSolicitud,
                o.claveProveedor, o.formaPago, o.claveMoneda, validar ? 1 : 0,
                // the commitment, in the same transaction, follows the same setting
                Parametros().PAR_SepararIVA ? 0 : 1}) == 1;
}

QVariantList ValoresDatos(const DatosAdicionalesOrden& d)
{
    return {d.claveProg, d.claveSProg, d.claveObra, d.autoriza, d.dependencia, d.nomUnidad, d.numReq, d.nomUnidad1,
            d.numReq1, FechaOpcional(d.fechaCompromiso), d.tipoMaterial, d.laboratorio ? 1 : 0, d.chequeUrgente ? 1 : 0};
}

bool InsertaDatos(sql::Conexion& con, int32_t folio, const DatosAdicionalesOrden& d)
{
    QVariantList v{folio};
    v << ValoresDatos(d) << d.formulo << d.controlPresupuestal;
    return con.EjecutaCambio(QStringLiteral("INSERT INTO COM_OrdenCompra_Datos (SMSC_FolioORC, NombreProg, NombreSprog, "
                                            "NombreObra, Solicito, Dependencia, Unidad, NumReq, Unidad1, NumReq1, "
                                            "FechaCompromiso, TipoMaterial, Laboratorio, ChequeUrgente, Formulo, "
                                            "ControlPresupuestal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             v) == 1;
}

// The lines with a quantity above 0, numbered 1, 2, 3 ... over those written.
bool InsertaRenglones(sql::Conexion& con, int32_t folio, const OrdenAGenerar& o)
{
    using T = TipoValor;
    LoteFilas lote(con,
                   QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, ORDC_FechaELAB, PRD_Codigo, "
                                  "SMSD_Descripcion, SMSD_Cuenta, SMSD_CCostos, SMSD_Partida, SMSD_SubCta, SMSD_SSubCta, "
                                  "SMSD_SSSubCta, ORDC_UnidadM, ORDC_Marca, ORDC_TiempoENT, ORDC_Cantidad, "
                                  "ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, ORDC_Total, ORDC_EstatusD, "
                                  "DOC_CantEntrada, DOC_FolioUltEntrada, DOC_CantDevuelta, DOC_FolioUltDevol, "
                                  "DOC_CantCancelada, DOC_FolioUltCancel, DOC_CantDevueltaDef, DOC_FolioUltDevolDef, "
                                  "DOC_CantSaldo) VALUES "),
                   {T::Entero, T::Entero, T::Fecha, T::Texto, T::Texto, T::Texto, T::Texto, T::Texto, T::Entero, T::Entero,
                    T::Entero, T::Texto, T::Texto, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Decimal, T::Decimal,
                    T::Texto, T::Decimal, T::Entero, T::Decimal, T::Entero, T::Decimal, T::Entero, T::Decimal, T::Entero,
                    T::Decimal});
    const QString hoy = o.ahora.date().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    int renglon = 0;
    for (const RenglonOrden& r : o.renglones) {
        if (r.cantidad <= Moneda()) continue;
        QString codigo = r.codigo.trimmed();
        int16_t modo = 0;
        codigo = ValidaCodigoSegmentado(codigo, modo, gSegmentosProducto);
        // Value by value: the amounts go in as their ten-thousandths, without a text of their own.
        if (!lote.Valor(folio)
                 .Valor(++renglon)
                 .Valor(hoy)
                 .Valor(codigo)
                 .Valor(r.descripcion)
                 .Valor(r.cuenta)
                 .Valor(r.ccostos)
                 .Valor(r.partida)
                 .Valor(0)
                 .Valor(0)
                 .Valor(0)
                 .Valor(r.unidad)
                 .Valor(r.marca)
                 .Valor(r.tiempoEntrega)
                 .Decimal(r.cantidad.Diezmilesimos())
                 .Decimal(r.precio.Diezmilesimos())
                 .Decimal(r.importe.Diezmilesimos())
                 .Decimal(r.impuesto.Diezmilesimos())
                 .Decimal(r.total.Diezmilesimos())
                 .Valor(QString())
                 .Decimal(0)
                 .Valor(0)
                 .Decimal(0)
                 .Valor(0)
                 .Decimal(0)
                 .Valor(0)
                 .Decimal(0)
                 .Valor(0)
                 .Decimal(r.cantidad.Diezmilesimos())
                 .FinFila())
            return false;
    }
    return lote.Termina();
}

// The written lines as the commitment takes them: with their tax unless the header (as
// InsertaEncabezado marks it) commits before tax.
std::vector<LineaComprometida> LineasComprometidas(const std::vector<RenglonOrden>& renglones)
{
    const bool conImpuesto = !Parametros().PAR_SepararIVA;
    std::vector<LineaComprometida> lineas;
    lineas.reserve(renglones.size());
    for (const RenglonOrden& r : renglones)
        if (r.cantidad > Moneda()) lineas.push_back({r.cuenta, r.ccostos, r.partida, conImpuesto ? r.total : r.importe});
    return lineas;
}

// The request takes the order's folio unless it was concluded without an order meanwhile (its
// conclusion marks stay). `marcada` false when no row took it.
bool MarcaSolicitud(sql::Conexion& con, int32_t solicitud, int32_t folio, bool& marcada)
{
    const int n = con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = ?, ") + SumaVersion() +
                                        QStringLiteral(" WHERE SMSC_Consecutivo = ? AND COALESCE(SMSC_FolioORC, 0) "
                                                       "NOT IN (?, ?)"),
                                    {folio, solicitud, solicitudes::kConcluidaSoloCotizar, solicitudes::kConcluidaCajaChica});
    marcada = n > 0;
    return n >= 0;
}

// The request's state in the order's turn: nothing after a failure.
enum class EstadoSolicitudOrden { Abierta, Concluida, NoExiste };
std::optional<EstadoSolicitudOrden> EstadoSolicitud(sql::Conexion& con, int32_t solicitud, int& subdireccion)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT SDD_ClaveSubDire, COALESCE(SMSC_FolioORC, 0) FROM COM_SolicMaterialC "
                                               "WHERE SMSC_Consecutivo = ?"),
                                {solicitud});
    if (!rs) return std::nullopt;
    subdireccion = 0;
    if (rs->EOF_()) return EstadoSolicitudOrden::NoExiste;
    subdireccion = int(NuloALargo(rs->Campo(0)));
    const int32_t marca = NuloALargo(rs->Campo(1));
    return marca == solicitudes::kConcluidaSoloCotizar || marca == solicitudes::kConcluidaCajaChica
               ? EstadoSolicitudOrden::Concluida
               : EstadoSolicitudOrden::Abierta;
}

}  // namespace

OrdenAGenerar OrdenDeCotizacion(const OrdenCompraCargada& c, const Moneda& total, int tipoOrden, int32_t entregarEn,
                                const DatosAdicionalesOrden& datos, const QDateTime& ahora)
{
    OrdenAGenerar o;
    o.folioSolicitud = c.folioSolicitud;
    o.claveProveedor = c.proveedor.clave;
    o.nombreProveedor = c.proveedor.nombre;
    o.claveMoneda = c.claveMoneda;
    o.tipo1 = c.tipo1;
    o.tipo2 = c.tipo2;
    o.claveDireccion = c.claveDireccion;
    o.claveDepartamento = c.claveDepartamento;
    o.tipoOrden = tipoOrden;
    o.entregarEn = entregarEn;
    o.formaPago = c.formaPago;
    o.datos = datos;
    o.renglones = c.renglones;
    o.total = total;
    o.ahora = ahora;
    return o;
}

int32_t EntregaOrden(bool cargoDirecto, int32_t almacen)
{
    if (cargoDirecto) return -1;
    return almacen > 0 ? almacen : 0;
}

ReclamoVersion OrigenCotizacion::Reclama(sql::Conexion& con)
{
    const CondicionSQL llave(QStringLiteral("SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero = ?"),
                             {llave_.consecCOM, llave_.grupo, llave_.numero});
    const ReclamoVersion r = ReclamaVersion(con, QStringLiteral("COM_SolicCOTC"), llave, version_);
    if (r != ReclamoVersion::Hecho) return r;
    // Claimed without a version, or the version was not moved by whoever ordered or cancelled
    // it: the row itself must still be free to order.
    const auto rs = con.Ejecuta(QStringLiteral("SELECT COALESCE(SMSC_FolioORC, 0), COALESCE(SCOC_Estatus, '') FROM "
                                               "COM_SolicCOTC WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero = ?"),
                                {llave_.consecCOM, llave_.grupo, llave_.numero});
    if (!rs || rs->EOF_()) return ReclamoVersion::Falla;
    const QString estatus = NuloATexto(rs->Campo(1)).trimmed();
    if (estatus == QLatin1String("C") || (NuloALargo(rs->Campo(0)) > 0 && estatus != QLatin1String("D"))) {
        RegistraDocumentoModificado(con);
        return ReclamoVersion::Modificado;
    }
    return ReclamoVersion::Hecho;
}

bool OrigenCotizacion::Marca(sql::Conexion& con, int32_t folio)
{
    return con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicCOTC SET SMSC_FolioORC = ? WHERE SMSC_ConsecCOM = ? AND "
                                            "SCOC_Grupo = ? AND SCOC_Numero = ?"),
                             {folio, llave_.consecCOM, llave_.grupo, llave_.numero}) >= 0;
}

bool OrigenCotizacion::CopiaFormaPago(sql::Conexion& con, int32_t folio, int32_t solicitud, Moneda total, bool& sinTerminos)
{
    // The quotation's first term, read and written by one statement: a quotation without terms
    // writes no row.
    const int n = con.EjecutaCambio(
        QStringLiteral("INSERT INTO COM_FormaPagoOC (SMSC_FolioORC, SMSC_Consecutivo, SMSC_ConsecCOM, SCOC_Grupo, "
                       "SCOC_Numero, PAG_FormaPago, PAG_Consecutivo, PAG_ImportePago, PAG_ImporteDcto, "
                       "PAG_FechaEstimada, PAG_Generada, PAG_ImportePagado, PAG_PermiteActualizarPago, SCH_Folio) "
                       "SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER), "
                       "CAST(? AS INTEGER), PAG_FormaPago, 1, ") +
            kImporteOrden + QStringLiteral(", ") + kImporteOrden +
            QStringLiteral(", PAG_FechaEstimada, 0, 0, 0, 0 FROM COM_FormaPagoCotizacion WHERE SMSC_ConsecCOM = ? AND "
                           "SCOC_Grupo = ? AND SCOC_Numero = ? ORDER BY PAG_Consecutivo LIMIT 1"),
        {folio, solicitud, llave_.consecCOM, llave_.grupo, llave_.numero, ImporteOrden(total), ImporteOrden(total),
         llave_.consecCOM, llave_.grupo, llave_.numero});
    sinTerminos = n == 0;
    return n >= 0;
}

ResultadoGeneracion GeneraOrdenCompra(const ContextoSesion& ctx, sql::Conexion& con, OrigenOrden& origen, const OrdenAGenerar& o,
                                      const FuenteCifras& cifras, const FuenteAsignado& asignado)
{
    ResultadoGeneracion r;
    if (!HayRenglonesPedidos(o.renglones)) {
        r.fin = FinGeneracion::SinRenglones;
        return r;
    }
    r.mensaje = RechazoRenglonesOrden(o.renglones);
    if (!r.mensaje.isEmpty()) {
        r.fin = FinGeneracion::Invalida;
        return r;
    }
    const LlaveCotizacion llave = origen.Llave();
    const auto termina = [&](FinGeneracion fin) {
        r.fin = fin;
        r.folio = 0;
        r.folioCambiado = false;
        return r;
    };
    std::optional<sql::CacheAmplia> cache;
    if (o.renglones.size() >= kRenglonesCacheAmplia) cache.emplace(con);
    // Every failure below rolls the whole issue back, so none of its steps (procedures, the
    // budget lock, the ledger) needs a savepoint of its own: two round trips each on a server.
    const sql::TransaccionIndivisible indivisible(con);
    sql::Transaccion t(con);
    if (!t) return r;
    if (!BloqueaEleccionFolios(con, {kTurnoSolicitudesOrden, kTurnoOrdenes}))
        return termina(FinGeneracion::Falla);
    switch (origen.Reclama(con)) {
    case ReclamoVersion::Hecho: break;
    case ReclamoVersion::Modificado:
    case ReclamoVersion::NoExiste: return termina(FinGeneracion::Modificada);
    case ReclamoVersion::Falla: return termina(FinGeneracion::Falla);
    }
    int subdireccion = 0;
    const auto estado = EstadoSolicitud(con, o.folioSolicitud, subdireccion);
    if (!estado) return termina(FinGeneracion::Falla);
    if (*estado == EstadoSolicitudOrden::Concluida) return termina(FinGeneracion::SolicitudConcluida);
    // What the request still allows, again in its turn: the check before the dialog only
    // advised, and another workstation may have ordered the same lines meanwhile.
    switch (CantidadPedidaEnTransaccion(con, llave, o.renglones)) {
    case CantidadPedida::Admitida: break;
    case CantidadPedida::Excedida: return termina(FinGeneracion::CantidadExcedida);
    case CantidadPedida::Falla: return termina(FinGeneracion::Falla);
    }
    // Whether the budget check applies: only with the accounting link, as the request asks.
    bool validar = false;
    if (Parametros().EMP_EnlaceContable) {
        const auto rs = sql::EjecutaProcedimiento(con, QStringLiteral("COM_ValidaPresupuesto"),
                                                  {llave.consecCOM, llave.grupo, llave.numero});
        if (!rs) return termina(FinGeneracion::Falla);
        validar = !rs->EOF_() && NuloALargo(rs->Campo(0)) != 0;
    }
    const auto folio = FolioLibre(con, o.datos.folio, r.folioCambiado);
    if (!folio) return termina(FinGeneracion::Falla);
    bool solicitudExiste = false;
    if (!InsertaEncabezado(con, *folio, o, llave, subdireccion, validar) || !InsertaDatos(con, *folio, o.datos) ||
        !InsertaRenglones(con, *folio, o) || !MarcaSolicitud(con, o.folioSolicitud, *folio, solicitudExiste))
        return termina(FinGeneracion::Falla);
    if (!solicitudExiste) {
        RegistraDocumentoModificado(con);
        return termina(FinGeneracion::Modificada);
    }
    if (!origen.Marca(con, *folio) ||
        !sql::EjecutaProcedimiento(con, QStringLiteral("COM_ActualizaFormaPago"), {*folio}) ||
        !origen.CopiaFormaPago(con, *folio, o.folioSolicitud, o.total, r.sinFormaPago))
        return termina(FinGeneracion::Falla);
    ResultadoCompromiso c;
    c.ok = true;
    if (Parametros().EMP_EnlaceContable || origen.ComprometeSinEnlace())
        c = CompruebaYComprometeOrdenNueva(ctx, con, *folio, LineasComprometidas(o.renglones), validar, o.nombreProveedor,
                                           cifras, asignado);
    if (!c.rechazadas.empty()) {
        r.rechazadas = std::move(c.rechazadas);
        return termina(FinGeneracion::Rechazada);
    }
    if (!c.ok) return termina(FinGeneracion::Falla);
    if (!t.Confirma()) {
        r.fin = FinGeneracion::Falla;
        r.folioCambiado = false;
        return r;
    }
    r.fin = FinGeneracion::Generada;
    r.folio = *folio;
    return r;
}

ResultadoGeneracion EmiteOrdenCompra(const ContextoSesion& ctx, sql::Conexion& con, OrigenOrden& origen, const OrdenAGenerar& o,
                                     const std::function<void(int32_t folio)>& imprime, const FuenteCifras& cifras,
                                     const FuenteAsignado& asignado)
{
    ResultadoGeneracion r = GeneraOrdenCompra(ctx, con, origen, o, cifras, asignado);
    if (r.fin != FinGeneracion::Generada) return r;
    if (imprime) imprime(r.folio);
    GrabaFolioORC(r.folio, {o.datos.formulo, o.datos.controlPresupuestal});
    RecordTrace(con, ctx.usuario, modulo_bitacora::kOrdenCompra, accion_bitacora::kNuevo,
                QStringLiteral("OC No. ") + QString::number(r.folio) + DatosBITdeOC(o.renglones));
    return r;
}

FinReimpresion ReimprimeOrdenCompra(sql::Conexion& con, long usuario, int32_t folio, const std::optional<DatosAdicionalesOrden>& cambio,
                                    int32_t entregaCargada, int32_t entrega, std::optional<int64_t>& version,
                                    const QString& textoBitacora, const std::function<void()>& imprime)
{
    sql::Transaccion t(con);
    if (!t) return FinReimpresion::Falla;
    // The order as loaded: still issued, with the delivery and the version the window loaded;
    // the same statement rewrites the delivery, moves the version on and keeps the row locked
    // until the commit, so another workstation's reprint of the same load is refused.
    QVariantList v{entrega, folio, entregaCargada};
    if (version) v << qlonglong(*version);
    const int n = con.EjecutaCambio(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EntregarEN = ?, ") + SumaVersion() +
                                        QStringLiteral(" WHERE SMSC_FolioORC = ? AND COALESCE(ORDC_EstatusC, '') <> 'C' AND "
                                                       "COALESCE(ORDC_EntregarEN, 0) = ?") +
                                        (version ? QStringLiteral(" AND VersionFila = ?") : QString()),
                                    v);
    if (n < 0) return FinReimpresion::Falla;
    if (n == 0) {
        RegistraDocumentoModificado(con);
        return FinReimpresion::Modificada;
    }
    if (cambio) {
        QVariantList v = ValoresDatos(*cambio);
        v << folio;
        const int d = con.EjecutaCambio(QStringLiteral("UPDATE COM_OrdenCompra_Datos SET NombreProg = ?, NombreSprog = ?, "
                                                       "NombreObra = ?, Solicito = ?, Dependencia = ?, Unidad = ?, NumReq = ?, "
                                                       "Unidad1 = ?, NumReq1 = ?, FechaCompromiso = ?, TipoMaterial = ?, "
                                                       "Laboratorio = ?, ChequeUrgente = ? WHERE SMSC_FolioORC = ?"),
                                        v);
        if (d < 0) return FinReimpresion::Falla;
        if (d == 0) {
            // An order issued before its additional data were kept gets them now.
            DatosAdicionalesOrden nuevos = *cambio;
            nuevos.formulo.clear();
            nuevos.controlPresupuestal.clear();
            QVariantList w{folio};
            w << ValoresDatos(nuevos);
            if (con.EjecutaCambio(QStringLiteral("INSERT INTO COM_OrdenCompra_Datos (SMSC_FolioORC, NombreProg, NombreSprog, "
                                                 "NombreObra, Solicito, Dependencia, Unidad, NumReq, Unidad1, NumReq1, "
                                                 "FechaCompromiso, TipoMaterial, Laboratorio, ChequeUrgente) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  w) != 1)
                return FinReimpresion::Falla;
        }
    }
    if (!RecordTrace(con, usuario, modulo_bitacora::kOrdenCompra, accion_bitacora::kCambio, textoBitacora))
        return FinReimpresion::Falla;
    if (!t.Confirma()) return FinReimpresion::Falla;
    if (version) ++*version;
    if (imprime) imprime();
    return FinReimpresion::Hecha;
}

FirmasOrden LeeFolioORC()
{
    FirmasOrden f;
    QFile archivo(CarpetaPrograma() + QStringLiteral("FolioORC.FOL"));
    if (!archivo.open(QIODevice::ReadOnly)) return f;
    const QString linea = DecodificaAnsi(archivo.readLine()).trimmed();
    const QStringList campos = linea.split(QLatin1Char(','));
    if (campos.size() < 3) return f;  // a short file names no one
    f.formulo = campos[1].trimmed();
    f.controlPresupuestal = campos[2].trimmed();
    return f;
}

bool FirmasDeOrden(sql::Conexion& con, int32_t folio, FirmasOrden& firmas)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT Formulo, ControlPresupuestal FROM COM_OrdenCompra_Datos WHERE "
                                               "SMSC_FolioORC = ?"),
                                {folio});
    if (!rs) return false;
    if (rs->EOF_()) return true;
    if (!rs->Campo(0).isNull()) firmas.formulo = NuloATexto(rs->Campo(0)).trimmed();
    if (!rs->Campo(1).isNull()) firmas.controlPresupuestal = NuloATexto(rs->Campo(1)).trimmed();
    return true;
}

bool GrabaFolioORC(int32_t folio, const FirmasOrden& firmas)
{
    const QString linea = QString::number(folio) + QLatin1Char(',') + firmas.formulo.trimmed() + QLatin1Char(',') +
                          firmas.controlPresupuestal.trimmed() + QStringLiteral("\r\n");
    return GrabaArchivoCompleto(CarpetaPrograma() + QStringLiteral("FolioORC.FOL"), CodificaAnsi(linea));
}

}  // namespace provexa::compras::orden
