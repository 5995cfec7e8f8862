#include "treasury/recibos/carga_recibo.h"

#include <algorithm>

#include "accountinglink/clave_documento_poliza.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/poliza_de_documento.h"
#include "budget/comprometido.h"
#include "budget/libro_compromisos.h"
#include "budget/presupuesto_cuenta.h"
#include "core/espera_bloqueo.h"
#include "core/moneda_bd.h"
#include "core/parametros.h"
#include "core/textos_moneda.h"
#include "core/version_documento.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"
#include "treasury/recibos/guarda_recibo.h"

namespace provexa::recibos {

namespace {

QString TextoCargado(const QVariant& v) { return NuloATexto(v).trimmed(); }

// A stored date; none for Null and for 1 January 1900, which stands for none.
QDate FechaCargada(const QVariant& v)
{
    const QDate d = NuloAFecha(v);
    return d.isValid() && d > QDate(1900, 1, 1) ? d : QDate();
}

const QString kColumnasEncabezadoCarga = QStringLiteral(
    "SPA_Folio, SPA_Referencia, SPA_ReferenciaAlt, SPA_CuentaProv, SPA_Tipo, SPA_CuentaXComprobar, SPA_CuentaIVA, "
    "SPA_ImporteIVA, SPA_UnidadResp, SPA_Concepto, SPA_Nombre, SPA_Beneficiario, SPA_FechaComprometido, SPA_Poliza, "
    "SPA_TipoPol, SPA_FechaEjercido, SPA_Estatus, SPA_PptoComprometido, SPA_Cuenta, VersionFila");

// COM_VDObtenerReciboSolicPagoAlt (folio, reference): the header of the folio, or with a
// reference the receipt that carries it.
bool ObtenerReciboAlt(sql::LlamadaProcedimiento& p)
{
    const QString referencia = TextoCargado(p.Arg(1));
    RecordsetRef rs = referencia.isEmpty()
                          ? p.Ejecuta(QStringLiteral("SELECT %1 FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?")
                                          .arg(kColumnasEncabezadoCarga),
                                      {NuloALargo(p.Arg(0))})
                          : p.Ejecuta(QStringLiteral("SELECT %1 FROM COM_VDReciboSolicPago WHERE SPA_ReferenciaAlt = ? "
                                                     "ORDER BY SPA_Folio LIMIT 1")
                                          .arg(kColumnasEncabezadoCarga),
                                      {referencia});
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

// COM_VDObtenerReciboSolicPagoDet (folio): its lines in their stored order. The earlier window
// takes the first nine columns by position: "U. R.", "Prog" and "Dpto" (the first three levels of
// the stored cost centre), "Partida" and the five figures; the stored keys follow by name.
bool ObtenerReciboDet(sql::LlamadaProcedimiento& p)
{
    QStringList piezas;
    QVariantList valores;
    int posicion = 1;
    for (int i = 0; i < 3; ++i) {
        const int ancho = i < int(gLongitudesCCosto.size()) ? gLongitudesCCosto[size_t(i)] : 0;
        piezas << QStringLiteral("TRIM(SUBSTR(COALESCE(SPD_CCosto, ''), CAST(? AS INTEGER), CAST(? AS INTEGER))) AS "
                                 "Pieza%1")
                      .arg(i + 1);
        valores << posicion << ancho;
        posicion += ancho + 1;
    }
    valores << NuloALargo(p.Arg(0));
    RecordsetRef rs = p.Ejecuta(QStringLiteral("SELECT %1, SPD_Partida AS Partida, SPD_AsignadoAnual, SPD_Ejercido, "
                                               "SPD_Comprometido, SPD_ImporteActual, SPD_Saldo, SPD_Cuenta, SPD_CCosto, "
                                               "SPD_Partida, SPD_Meta, SPD_Actividad FROM COM_VDReciboSolicPagoD "
                                               "WHERE SPA_Folio = ? ORDER BY SPD_Renglon")
                                    .arg(piezas.join(QStringLiteral(", "))),
                                valores);
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

// COM_VDObtenerReciboSolicPago (folio, reference): the header of the folio when the reference is
// 0, else the receipt that carries that numeric reference.
bool ObtenerReciboAnterior(sql::LlamadaProcedimiento& p)
{
    const qlonglong referencia = NuloALargo(p.Arg(1));
    RecordsetRef rs = referencia == 0
                          ? p.Ejecuta(QStringLiteral("SELECT %1 FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?")
                                          .arg(kColumnasEncabezadoCarga),
                                      {NuloALargo(p.Arg(0))})
                          : p.Ejecuta(QStringLiteral("SELECT %1 FROM COM_VDReciboSolicPago WHERE SPA_Referencia = ? "
                                                     "ORDER BY SPA_Folio LIMIT 1")
                                          .arg(kColumnasEncabezadoCarga),
                                      {referencia});
    if (!rs) return false;
    p.Devuelve(std::move(rs));
    return true;
}

// COM_VD_EliminaDocumento (folio): the receipt cancelled and the budget its save committed given
// back; a receipt already cancelled, or none, changes nothing.
bool EliminaDocumento(sql::LlamadaProcedimiento& p)
{
    const qlonglong folio = NuloALargo(p.Arg(0));
    const auto rs = p.Ejecuta(QStringLiteral("SELECT SPA_Estatus FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?"), {folio});
    if (!rs) return false;
    if (rs->EOF_() || TextoCargado(rs->Campo(0)) == QLatin1String("B")) return true;
    return DescomprometeRecibo(p.con, long(folio)) &&
           p.Ejecuta(QStringLiteral("UPDATE COM_VDReciboSolicPago SET SPA_Estatus = 'B', ") + SumaVersion() +
                         QStringLiteral(" WHERE SPA_Folio = ?"),
                     {folio}) != nullptr;
}

}  // namespace

AccionesEstatus EstadoRecibo(const QString& estatus)
{
    const QString e = estatus.trimmed();
    AccionesEstatus a;
    if (e == QLatin1String("A")) {
        a.etiqueta = DatosEstatus(Estatus::Ejercido).control;
        a.baja = true;
        a.cambio = true;
    } else if (e == QLatin1String("B")) {
        a.etiqueta = DatosEstatus(Estatus::Baja).control;
        a.baja = false;
    } else {
        a.etiqueta = DatosEstatus(Estatus::Comprometido).control;
        a.saldoEjercido = true;
    }
    return a;
}

namespace {

// The header row of a receipt as the loaders read it.
Recibo EncabezadoCargado(const sql::Recordset& e)
{
    Recibo r;
    r.folio = int32_t(NuloALargo(e.Campo(QStringLiteral("SPA_Folio"))));
    r.referencia = int32_t(NuloALargo(e.Campo(QStringLiteral("SPA_Referencia"))));
    r.referenciaAlt = TextoCargado(e.Campo(QStringLiteral("SPA_ReferenciaAlt")));
    r.cuentaProv = TextoCargado(e.Campo(QStringLiteral("SPA_CuentaProv")));
    r.tipo = int(NuloALargo(e.Campo(QStringLiteral("SPA_Tipo"))));
    r.cuentaXComprobar = TextoCargado(e.Campo(QStringLiteral("SPA_CuentaXComprobar")));
    r.cuentaIva = TextoCargado(e.Campo(QStringLiteral("SPA_CuentaIVA")));
    r.importeIva = LeeMoneda(e.Campo(QStringLiteral("SPA_ImporteIVA")));
    r.unidadResp = NuloATexto(e.Campo(QStringLiteral("SPA_UnidadResp")));
    r.concepto = NuloATexto(e.Campo(QStringLiteral("SPA_Concepto")));
    r.nombre = NuloATexto(e.Campo(QStringLiteral("SPA_Nombre")));
    r.beneficiario = NuloATexto(e.Campo(QStringLiteral("SPA_Beneficiario")));
    r.fecha = NuloAFecha(e.Campo(QStringLiteral("SPA_FechaComprometido")));
    r.poliza = int32_t(NuloALargo(e.Campo(QStringLiteral("SPA_Poliza"))));
    r.tipoPoliza = TextoCargado(e.Campo(QStringLiteral("SPA_TipoPol")));
    r.fechaEjercido = FechaCargada(e.Campo(QStringLiteral("SPA_FechaEjercido")));
    r.estatus = TextoCargado(e.Campo(QStringLiteral("SPA_Estatus")));
    r.cuenta = TextoCargado(e.Campo(QStringLiteral("SPA_Cuenta")));
    r.version = NuloALargo(e.Campo(QStringLiteral("VersionFila")));
    return r;
}

// A receipt's header read by a window's header procedure, then its lines, retentions and
// invoices. Nothing when none is stored or a read failed (`ok` false).
std::optional<Recibo> CargaReciboPor(sql::Conexion& con, const QString& procedimiento, const QVariantList& valores,
                                     bool porReferencia, bool& ok)
{
    ok = false;
    const RecordsetRef e = sql::EjecutaProcedimiento(con, procedimiento, valores);
    if (!e) return std::nullopt;
    ok = true;
    if (e->EOF_()) return std::nullopt;
    Recibo r = EncabezadoCargado(*e);
    if (porReferencia) return r;  // the caller loads that folio

    ok = false;
    const RecordsetRef d = sql::EjecutaProcedimiento(con, QStringLiteral("COM_VDObtenerReciboSolicPagoDet"), {r.folio});
    if (!d) return std::nullopt;
    for (; !d->EOF_(); d->MoveNext()) {
        LineaRecibo l;
        l.ur = TextoCargado(d->Campo(0));
        l.prog = TextoCargado(d->Campo(1));
        l.dpto = TextoCargado(d->Campo(2));
        l.cuenta = TextoCargado(d->Campo(QStringLiteral("SPD_Cuenta")));
        l.ccosto = TextoCargado(d->Campo(QStringLiteral("SPD_CCosto")));
        l.partida = TextoCargado(d->Campo(QStringLiteral("SPD_Partida")));
        l.meta = int32_t(NuloALargo(d->Campo(QStringLiteral("SPD_Meta"))));
        l.actividad = int32_t(NuloALargo(d->Campo(QStringLiteral("SPD_Actividad"))));
        l.asignado = LeeMoneda(d->Campo(QStringLiteral("SPD_AsignadoAnual")));
        l.ejercido = LeeMoneda(d->Campo(QStringLiteral("SPD_Ejercido")));
        l.comprometido = LeeMoneda(d->Campo(QStringLiteral("SPD_Comprometido")));
        l.importe = LeeMoneda(d->Campo(QStringLiteral("SPD_ImporteActual")));
        l.saldo = LeeMoneda(d->Campo(QStringLiteral("SPD_Saldo")));
        r.lineas.push_back(std::move(l));
    }
    const RecordsetRef ret = con.Ejecuta(
        QStringLiteral("SELECT SPA_CuentaRet, SPA_Importe FROM COM_VDReciboSolicPagoRet WHERE SPA_Folio = ?"), {r.folio});
    if (!ret) return std::nullopt;
    for (; !ret->EOF_(); ret->MoveNext())
        r.retenciones.push_back({TextoCargado(ret->Campo(0)), LeeMoneda(ret->Campo(1))});
    const RecordsetRef fac = con.Ejecuta(
        QStringLiteral("SELECT CXP_Factura, CXP_FechaFac, CXP_FechaVen, CXP_PorcIVA, CXP_RetISR, CXP_Importe, "
                       "CXP_ClaveDirectorio, CXP_UUID FROM CXP_DetalleFacturas WHERE CXP_Tipo = 2 AND CXP_Folio = ? "
                       "ORDER BY CXP_Factura"),
        {r.folio});
    if (!fac) return std::nullopt;
    for (; !fac->EOF_(); fac->MoveNext()) {
        FacturaRecibo f;
        f.factura = TextoCargado(fac->Campo(0));
        f.fecha = NuloAFecha(fac->Campo(1));
        f.vencimiento = NuloAFecha(fac->Campo(2));
        f.porIva = TextoCargado(fac->Campo(3));
        f.retIsr = NuloALargo(fac->Campo(4)) != 0;
        f.importe = LeeMoneda(fac->Campo(5));
        if (!fac->Campo(6).isNull()) f.directorio = NuloALargo(fac->Campo(6));
        f.uuid = TextoCargado(fac->Campo(7));
        f.renglon = int(r.facturas.size()) + 1;
        r.facturas.push_back(std::move(f));
    }
    ok = true;
    return r;
}

}  // namespace

std::optional<Recibo> CargaRecibo(sql::Conexion& con, int32_t folio, const QString& referencia, bool& ok)
{
    return CargaReciboPor(con, QStringLiteral("COM_VDObtenerReciboSolicPagoAlt"), {folio, referencia.trimmed()},
                          !referencia.trimmed().isEmpty(), ok);
}

std::optional<Recibo> CargaReciboAnterior(sql::Conexion& con, int32_t folio, int32_t referencia, bool& ok)
{
    return CargaReciboPor(con, QStringLiteral("COM_VDObtenerReciboSolicPago"), {folio, referencia}, referencia != 0, ok);
}

int CambiaEncabezadoCargado(sql::Conexion& con, const Recibo& cargado, const QString& cambios)
{
    QVariantList llave{cargado.folio, cargado.estatus.trimmed()};
    QString condicion = QStringLiteral("SPA_Folio = ? AND SPA_Estatus = ?");
    if (cargado.version) {
        condicion += QStringLiteral(" AND VersionFila = ?");
        llave << qlonglong(*cargado.version);
    }
    const int cambiadas = con.EjecutaCambio(QStringLiteral("UPDATE COM_VDReciboSolicPago SET ") +
                                                (cambios.isEmpty() ? QString() : cambios + QStringLiteral(", ")) +
                                                SumaVersion() + QStringLiteral(" WHERE ") + condicion,
                                            llave);
    if (cambiadas == 0) RegistraDocumentoModificado(con);
    return std::clamp(cambiadas, -1, 1);
}

namespace {

// What an entry of this system booked of the receipt, read inside the cancel under its claim:
// nothing when the receipt may be cancelled, else the refusal. `asentada`: the entry the
// accounting database holds for it under the day's run (looked up before the transaction).
std::optional<QString> PolizaQueImpideLaBajaRecibo(sql::Conexion& con, int32_t folio,
                                                   const std::optional<PolizaAsentada>& asentada, bool& ok)
{
    namespace tp = textos_poliza_documento;
    const QString documento = QStringLiteral("el recibo ") + QString::number(folio);
    ok = false;
    const RecordsetRef rs =
        con.Ejecuta(QStringLiteral("SELECT TRIM(COALESCE(SPA_Estatus, '')), COALESCE(SPA_Poliza, 0), "
                                   "TRIM(COALESCE(SPA_TipoPol, '')), SPA_FechaComprometido FROM COM_VDReciboSolicPago "
                                   "WHERE SPA_Folio = ?"),
                    {folio});
    if (!rs || rs->EOF_()) return std::nullopt;
    ok = true;
    if (asentada) return tp::BajaRegistrada(documento, tp::NombrePoliza(*asentada), textos::kEnLugarDeBajaRecibo);
    // A mark that is neither the exercise ('A') nor none: the day's run has claimed the receipt.
    const QString estatus = NuloATexto(rs->Campo(0));
    const bool marcado = NuloALargo(rs->Campo(1)) != 0 || !NuloATexto(rs->Campo(2)).isEmpty();
    if ((estatus.isEmpty() && marcado) || (estatus != QLatin1String("A") && !estatus.isEmpty()) ||
        NuloALargo(rs->Campo(1)) < 0)
        return tp::BajaEnProceso(documento, NuloAFecha(rs->Campo(3)), textos::kEnLugarDeBajaRecibo);
    return std::nullopt;
}

}  // namespace

// A receipt booked by the official receipts' daily entry (found under the run's source key) or
// claimed by a run that has not finished is never cancelled: the entry would stay booked. The
// cancel is refused, naming the entry; a receipt with the amounts in negative reverses it. A
// receipt exercised with a policy typed on its window (or a payout's) is cancelled as before, and
// the user is told the policy to cancel in the accounting product, as a cancelled cheque is.
ResultadoCancelacion CancelaRecibo(const sql::ConexionRef& contable, sql::Conexion& con, const Recibo& cargado,
                                   bool programas)
{
    ResultadoCancelacion c;
    con.LimpiaErrores();
    // The entry a run committed for it, even one that died before marking it: under the day it is
    // committed on, and under the day its exercise mark carries (the day of the run that marked
    // it, should its commitment date have changed since).
    std::optional<PolizaAsentada> asentada;
    {
        const RecordsetRef rs = con.Ejecuta(
            QStringLiteral("SELECT SPA_FechaComprometido, SPA_FechaEjercido FROM COM_VDReciboSolicPago WHERE SPA_Folio = ?"),
            {cargado.folio});
        if (!rs) return c;
        if (!rs->EOF_()) {
            QList<QDate> dias{NuloAFecha(rs->Campo(0))};
            if (const QDate ejercido = NuloAFecha(rs->Campo(1)); ejercido.isValid() && ejercido != dias.first())
                dias << ejercido;
            for (const QDate& dia : dias) {
                const PolizaBuscada b = PolizaDelDocumento(contable, kOrigenPolizaRecibos, dia, ClaveDeFolio(cargado.folio));
                if (!b.leida) {
                    c.rechazada = true;
                    return c;
                }
                if (b.poliza) {
                    asentada = b.poliza;
                    break;
                }
            }
        }
    }
    // A day's run that holds the company database is waited for, on SQLite as on a server.
    std::optional<sql::Transaccion> transaccion;
    if (!AbreEsperandoBloqueo(transaccion, con)) return c;
    sql::Transaccion& t = *transaccion;
    // The header as loaded: its version and its status.
    const int reclamo = CambiaEncabezadoCargado(con, cargado);
    if (reclamo <= 0) {
        c.modificado = reclamo == 0;
        return c;
    }
    {
        bool ok = false;
        const std::optional<QString> rechazo = PolizaQueImpideLaBajaRecibo(con, cargado.folio, asentada, ok);
        if (!ok) return c;
        if (rechazo) {
            c.rechazada = true;
            c.mensaje = *rechazo;
            return c;
        }
    }
    if (!sql::EjecutaProcedimiento(con, QStringLiteral("COM_VD_EliminaDocumento"), {cargado.folio})) return c;

    // Each line's reversing row lands in the group its save wrote.
    std::optional<NombresProgramas> nombres;
    if (programas && !(nombres = LeeProgramasRecibo(con, cargado.lineas))) return c;
    const bool ejercido = cargado.poliza != 0;
    std::vector<MovimientoLibro> movimientos;
    for (const LineaRecibo& l : cargado.lineas) {
        if (l.cuenta.isEmpty()) continue;
        MovimientoLibro m = MovimientoLineaRecibo(cargado, l, cargado.folio, cargado.fecha, nombres ? &*nombres : nullptr);
        // A line amount read back lies within a column of 18 digits: its negative always fits.
        const Moneda menos = Moneda::Resta(Moneda(), l.importe).value_or(Moneda());
        if (ejercido) {
            m.fechaEjercido = cargado.fechaEjercido;
            m.poliza = QString::number(cargado.poliza);
            m.liquidado = menos;
        } else {
            m.comprometido = menos;
        }
        movimientos.push_back(std::move(m));
    }
    if (!EscribeMovimientosLibro(con, movimientos)) return c;
    if (Parametros().PAR_CapturaFacturas &&
        con.EjecutaCambio(QStringLiteral("UPDATE CXP_DetalleFacturas SET CXP_Estatus = 'B' WHERE CXP_Tipo = 2 AND "
                                         "CXP_Folio = ?"),
                          {cargado.folio}) < 0)
        return c;
    if (!t.Confirma()) return c;
    c.ok = true;
    if (ejercido)
        c.mensaje = textos_poliza_documento::CancelarPoliza(
            textos_poliza_documento::NombrePoliza(cargado.tipoPoliza, cargado.poliza, cargado.fechaEjercido));
    return c;
}

void RegistraProcedimientosCargaRecibo()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_VDObtenerReciboSolicPagoAlt"), ObtenerReciboAlt);
    sql::RegistraProcedimiento(QStringLiteral("COM_VDObtenerReciboSolicPago"), ObtenerReciboAnterior);
    sql::RegistraProcedimiento(QStringLiteral("COM_VDObtenerReciboSolicPagoDet"), ObtenerReciboDet);
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_EliminaDocumento"), EliminaDocumento);
}

}  // namespace provexa::recibos
