#include "purchasing/acciones_orden_seguimiento.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "budget/comprometido.h"
#include "accountinglink/clave_documento_poliza.h"
#include "accountinglink/consulta_contable.h"
#include "budget/libro_compromisos.h"
#include "accountinglink/poliza_de_documento.h"
#include "budget/presupuesto_cuenta.h"
#include "core/bitacora.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/version_documento.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"
#include "platform/sql/transaccion_indivisible.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"

namespace provexa::compras::seguimiento {

namespace {

// `otraClave`, when given, gets each account that the program trims further than the procedure
// does: the key of its budget lock is not the one the statement locked (ExpresionBloqueaCuentasOrden).
bool LeeLineasLibroOC(sql::Conexion& con, int32_t folio, std::vector<LineaLibroOC>& lineas,
                      QStringList* otraClave = nullptr)
{
    const RecordsetRef rs = sql::EjecutaProcedimiento(con, QStringLiteral("COM_VD_ListaCuentasOC"), {folio});
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        LineaLibroOC l;
        // The text as the procedure gives it: NuloATexto trims it already.
        const QVariant cuenta = rs->Campo(QStringLiteral("Cuenta"));
        l.cuenta = NuloATexto(cuenta);
        if (otraClave && !cuenta.isNull() && l.cuenta != TextoValor(cuenta)) *otraClave << l.cuenta;
        l.ccosto = NuloATexto(rs->Campo(QStringLiteral("CCosto"))).trimmed();
        l.soloCCosto = NuloATexto(rs->Campo(QStringLiteral("SoloCCosto"))).trimmed();
        l.partida = NuloATexto(rs->Campo(QStringLiteral("Partida"))).trimmed();
        l.importe = LeeMoneda(rs->Campo(QStringLiteral("Importe")));
        l.fecha = NuloAFecha(rs->Campo(QStringLiteral("Fecha")));
        lineas.push_back(std::move(l));
    }
    return true;
}

QString ClaveProgramaLibroOC(const LineaLibroOC& l) { return l.ccosto.mid(3, 2).trimmed(); }

// The programme and sub-programme names of the lines' programme keys (characters 4 and 5 of the
// cost centre) that `nombres` does not hold yet, in one read; a key the catalogue lacks is kept
// as having no names.
bool LeeProgramasLibroOC(sql::Conexion& con, const std::vector<LineaLibroOC>& lineas, LecturasCorridaOC& nombres)
{
    QStringList claves;
    for (const LineaLibroOC& l : lineas) {
        const QString clave = ClaveProgramaLibroOC(l);
        if (!clave.isEmpty() && !nombres.porClave.contains(clave)) claves << clave;
    }
    claves.removeDuplicates();
    if (claves.isEmpty()) return true;
    QVariantList v;
    for (const QString& c : claves) v << c;
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT g.PRG_Clave, g.PRG_Descripcion, s.SPRG_Descripcion FROM GEN_Programa g "
                       "LEFT JOIN GEN_SubPrograma s ON s.PRG_Clave = g.PRG_Clave AND s.SPRG_Clave = g.PRG_Clave "
                       "WHERE g.PRG_Clave IN (") +
            QStringLiteral("?, ").repeated(int(v.size()) - 1) + QStringLiteral("?)"),
        v);
    if (!rs) return false;
    for (const QString& c : claves) nombres.porClave.insert(c, std::nullopt);
    for (; !rs->EOF_(); rs->MoveNext())
        nombres.porClave.insert(NuloATexto(rs->Campo(0)).trimmed(),
                                std::pair(NuloATexto(rs->Campo(1)).trimmed(), NuloATexto(rs->Campo(2)).trimmed()));
    return true;
}

// The alternate budget item of the destination of the order's request; nothing when there is
// none. The request is found by its purchasing number, or by the order it points at when the
// order has no purchasing number (a purchasing number of 0 would match unrelated requests).
// The statement takes the company and then the number (at most one row: the destination is the
// key of its table).
QString ConsultaPartidaAlternaOC(bool porCompras)
{
    return QStringLiteral("SELECT p.INV_DestinoPartidaAlterna FROM INV_DestinosPartidas p WHERE p.EMP_Clave = ? AND "
                          "p.INV_DestinoClave = (SELECT s.TOD_Clave FROM COM_SolicMaterialC s WHERE %1 = ? "
                          "ORDER BY s.SMSC_Consecutivo LIMIT 1)")
        .arg(porCompras ? QStringLiteral("s.SMSC_ConsecCOM") : QStringLiteral("s.SMSC_FolioORC"));
}

std::optional<QString> PartidaAlternaLeida(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    return NuloATexto(v).trimmed();
}

bool LeePartidaAlternaOC(sql::Conexion& con, int empresa, int32_t folio, int32_t consecutivoCompras, std::optional<QString>& alterna)
{
    const bool porCompras = consecutivoCompras > 0;
    const RecordsetRef rs = con.Ejecuta(ConsultaPartidaAlternaOC(porCompras),
                                        {empresa, porCompras ? consecutivoCompras : folio});
    if (!rs) return false;
    if (!rs->EOF_()) alterna = PartidaAlternaLeida(rs->Campo(0));
    return true;
}

}  // namespace

FinAccionOC ReclamaOrdenSeguimiento(sql::Conexion& con, int32_t folio, const std::optional<QString>& estatus,
                                    std::optional<int64_t> version)
{
    QString sql = QStringLiteral("UPDATE COM_OrdenCOMPRA SET ") + SumaVersion() +
                  QStringLiteral(" WHERE SMSC_FolioORC = ? AND COALESCE(ORDC_EstatusC, '') <> 'C'");
    QVariantList v{folio};
    if (estatus) {
        sql += QStringLiteral(" AND COALESCE(TRIM(ORDC_EstatusC), '') = ?");
        v << (estatus->trimmed().isEmpty() ? QStringLiteral("") : estatus->trimmed());
    }
    if (version) {
        sql += QStringLiteral(" AND ") + kColumnaVersion + QStringLiteral(" = ?");
        v << qlonglong(*version);
    }
    const int n = con.EjecutaCambio(sql, v);
    if (n < 0) return FinAccionOC::Falla;
    if (n == 0) {
        RegistraDocumentoModificado(con);
        return FinAccionOC::Modificada;
    }
    return FinAccionOC::Hecha;
}

namespace {

// The order's live paid mark (its newest mark not cancelled) and whether it marks a part only,
// with the alternate budget item its ledger rows take (found by the order's folio), whether
// the order has any partial mark (live, or undone with its receipt kept: what the release of its
// commitment takes off) and, when `pendiente` is given, the day of the pending claim of a daily
// run of direct orders that lists it (OrdenEnPolizaPendiente), in one read; `ok` false after a
// failure. With `bloqueaCuentas` the same read takes the lock of the budget keys of the order's
// accounts (ExpresionBloqueaCuentasOrden) for the rest of the transaction: what it reads itself
// is the order's, which the claim before it holds, never a figure of those keys.
std::optional<PolizaPago> MarcaVivaOC(sql::Conexion& con, int empresa, int32_t folio, bool& ok, bool* parcial,
                                      std::optional<QString>& alterna, std::optional<EntradaLiquidada>* entrada = nullptr,
                                      bool* conParciales = nullptr, std::optional<QDate>* pendiente = nullptr,
                                      bool bloqueaCuentas = false)
{
    QVariantList v{empresa, folio, folio};
    QString reclamo;
    if (pendiente) {
        reclamo = QStringLiteral(", (") + ConsultaDiaReclamoPendiente() + QStringLiteral(")");
        v << ValoresReclamoPendiente(kClasePolizaOCDirectas, QString::number(folio));
    }
    if (const QString bloqueo = bloqueaCuentas ? ExpresionBloqueaCuentasOrden(con.motor()) : QString();
        !bloqueo.isEmpty()) {
        reclamo += QStringLiteral(", ") + bloqueo;
        v << folio;
    }
    v << folio;
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT m.Hay, m.PAG_Poliza, m.PAG_Tipo, m.PAG_Fecha, m.PAG_Estatus, (") +
            ConsultaPartidaAlternaOC(false) +
            QStringLiteral("), m.PAG_ForClaveEntrada, m.PAG_FolioEntrada, CASE WHEN EXISTS (SELECT 1 FROM "
                           "COM_OrdenCompraPagada p WHERE p.PAG_FolioOC = ? AND (TRIM(COALESCE(p.PAG_Estatus, '')) = 'P' "
                           "OR (TRIM(COALESCE(p.PAG_Estatus, '')) = 'C' AND p.PAG_ForClaveEntrada IS NOT NULL))) THEN 1 "
                           "ELSE 0 END") +
            reclamo +
            QStringLiteral(" FROM (SELECT 1 AS Uno) u LEFT JOIN (SELECT 1 "
                           "AS Hay, PAG_Poliza, PAG_Tipo, PAG_Fecha, PAG_Estatus, PAG_ForClaveEntrada, "
                           "PAG_FolioEntrada FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? "
                           "AND COALESCE(PAG_Estatus, '') <> 'C' ORDER BY PAG_Consecutivo DESC LIMIT 1) m ON 1 = 1"),
        v);
    ok = rs != nullptr && !rs->EOF_();
    if (!ok) return std::nullopt;
    alterna = PartidaAlternaLeida(rs->Campo(5));
    if (conParciales) *conParciales = NuloALargo(rs->Campo(8)) != 0;
    if (pendiente) {
        pendiente->reset();
        if (!rs->Campo(9).isNull()) *pendiente = NuloAFecha(rs->Campo(9));
    }
    if (rs->Campo(0).isNull()) return std::nullopt;
    if (parcial) *parcial = NuloATexto(rs->Campo(4)).trimmed().toUpper() == QLatin1String("P");
    if (entrada && !rs->Campo(7).isNull())
        *entrada = EntradaLiquidada{int(NuloALargo(rs->Campo(6))), int32_t(NuloALargo(rs->Campo(7)))};
    return PolizaPago{int32_t(NuloALargo(rs->Campo(1))), NuloATexto(rs->Campo(2)).trimmed(),
                      NuloAFecha(rs->Campo(3))};
}

// The receipt that the newest live partial mark of `poliza` records (nothing when it records
// none); `hay` false when the order has no such mark. False after a failure.
bool ParcialDePolizaOC(sql::Conexion& con, int32_t folio, const PolizaPago& poliza, bool& hay,
                       std::optional<EntradaLiquidada>& entrada)
{
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT PAG_ForClaveEntrada, PAG_FolioEntrada FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? "
                       "AND TRIM(COALESCE(PAG_Estatus, '')) = 'P' AND PAG_Poliza = ? AND PAG_Tipo = ? AND PAG_Fecha = ? "
                       "ORDER BY PAG_Consecutivo DESC LIMIT 1"),
        {folio, poliza.numero, sql::ClaveBD(poliza.tipo.trimmed().toUpper()), poliza.fecha.startOfDay()});
    if (!rs) return false;
    hay = !rs->EOF_();
    if (hay && !rs->Campo(1).isNull())
        entrada = EntradaLiquidada{int(NuloALargo(rs->Campo(0))), int32_t(NuloALargo(rs->Campo(1)))};
    return true;
}

bool MismaPolizaOC(const PolizaPago& a, const PolizaPago& b)
{
    return a.numero == b.numero && a.tipo.trimmed().toUpper() == b.tipo.trimmed().toUpper() && a.fecha == b.fecha;
}

bool DefineOCPagadaEn(sql::Conexion& con, int accion, int32_t folio, QChar clase, Moneda importe,
                      const PolizaPago& poliza)
{
    const QString monto = importe.Texto();
    return sql::EjecutaProcedimiento(con, QStringLiteral("COM_DefineOCPagada"),
                                     {accion, folio, QString(clase), monto, monto, monto, poliza.numero,
                                      poliza.tipo.trimmed().toUpper(), poliza.fecha}) != nullptr;
}

bool CompromisoOC(sql::Conexion& con, int32_t folio, bool comprometer)
{
    return sql::EjecutaProcedimiento(con,
                                     comprometer ? QStringLiteral("COM_ComprometePresupuesto")
                                                 : QStringLiteral("COM_DesComprometePresupuesto"),
                                     {folio}) != nullptr;
}

// The order's budget lines as the committed tables take them, with the date they are written
// under (an order without a date at today's, as the procedures take it). The coupled major
// accounts come from the run when there is one.
bool LineasCompromisoOC(sql::Conexion& con, const std::vector<LineaLibroOC>& lineas, LecturasCorridaOC* corrida,
                        std::vector<LineaComprometida>& compromiso, QDate& fecha)
{
    std::optional<QStringList> propias;
    std::optional<QStringList>& mayores = corrida ? corrida->mayoresAcoplados : propias;
    // By account only the key never carries the item: the coupled accounts play no part.
    if (!lineas.empty() && !mayores && !Parametros().EMP_PttosValidarSoloCuenta &&
        !(mayores = LeeMayoresAcoplados(con)))
        return false;
    compromiso.reserve(lineas.size());
    for (const LineaLibroOC& l : lineas)
        compromiso.push_back({l.cuenta, l.ccosto, l.partida, l.importe, mayores && CuentaAcopladaEn(l.cuenta, *mayores)});
    fecha = !lineas.empty() && lineas.front().fecha.isValid() ? lineas.front().fecha : QDate::currentDate();
    return true;
}

// Releases the order's commitment (COM_DesComprometePresupuesto) from the budget lines its ledger
// rows were written from a moment ago in this transaction, handed to the procedure so it reads
// neither them, nor the order's date, nor the committed keys read ahead with the ledger's groups
// again: the payment took the lock of their accounts with the order's live mark and the
// transaction holds it to its end.
bool LiberaLineasOC(sql::Conexion& con, int32_t folio, std::vector<LineaComprometida> compromiso, const QDate& fecha,
                    bool sinParciales, const LecturaPreviaLiberacion& previa)
{
    const LiberacionDeLineas entregadas(con, folio, std::move(compromiso), fecha, sinParciales, &previa);
    return CompromisoOC(con, folio, false);
}

// The lines a paid mark of the order moved: a mark in full over partial ones exercised the
// lines less what the liquidation of their receipts gave back; a partial mark, what the
// liquidation of the receipt it records gave back (one that records none: of its day's
// receipts).
bool LineasDeLaMarcaOC(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio, bool parcial, const std::optional<PolizaPago>& marca,
                       std::vector<LineaLibroOC>& lineas, const std::optional<EntradaLiquidada>& entrada = std::nullopt)
{
    if (parcial && entrada) {
        LiquidadoPorLinea liquidado;
        if (!LiquidadoDeEntradaOC(ctx, con, folio, *entrada, liquidado)) return false;
        ApartaLiquidadoOC(lineas, std::move(liquidado), true);
        return true;
    }
    if (parcial && marca) {
        // The partial marks of one day share that day's receipts, which tell no mark apart: the
        // day's part moves with the last of them, never once per mark.
        const RecordsetRef rs = con.Ejecuta(QStringLiteral("SELECT PAG_Fecha FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ? "
                                                           "AND TRIM(COALESCE(PAG_Estatus, '')) = 'P'"),
                                            {folio});
        if (!rs) return false;
        int delDia = 0;
        for (; !rs->EOF_(); rs->MoveNext())
            if (NuloAFecha(rs->Campo(0)) == marca->fecha) ++delDia;
        if (delDia > 1) {
            lineas.clear();
            return true;
        }
    }
    LiquidadoPorLinea liquidado;
    if (!LiquidadoEnParteOC(ctx, con, folio, liquidado, parcial && marca ? std::optional<QDate>(marca->fecha) : std::nullopt))
        return false;
    ApartaLiquidadoOC(lineas, std::move(liquidado), parcial);
    return true;
}

// Ends an action's transaction: committed when it was done, else rolled back (the errors that
// explain a failure stay on the connection).
FinAccionOC TerminaAccionOC(sql::Transaccion& t, FinAccionOC fin)
{
    if (fin == FinAccionOC::Hecha && t.Confirma()) return fin;
    t.Deshace();
    return fin == FinAccionOC::Hecha ? FinAccionOC::Falla : fin;
}

// The start of a paid action in the transaction `t` opened for it: the claim of the order and
// its live mark as it stands under that claim. Anything but Hecha has ended the transaction.
FinAccionOC InicioAccionPagoOC(const ContextoSesion& ctx, sql::Transaccion& t, int32_t folio, std::optional<int64_t> version,
                               std::optional<PolizaPago>& viva, std::optional<QString>& alterna,
                               bool* parcial = nullptr, std::optional<EntradaLiquidada>* entrada = nullptr,
                               bool* conParciales = nullptr, std::optional<QDate>* pendiente = nullptr,
                               bool bloqueaCuentas = false)
{
    if (!t) return FinAccionOC::Falla;
    sql::Conexion& con = t.con();
    const FinAccionOC fin = ReclamaOrdenSeguimiento(con, folio, std::nullopt, version);
    if (fin != FinAccionOC::Hecha) return TerminaAccionOC(t, fin);
    bool ok = false;
    viva = MarcaVivaOC(con, ctx.claveEmpresa, folio, ok, parcial, alterna, entrada, conParciales, pendiente, bloqueaCuentas);
    return ok ? FinAccionOC::Hecha : TerminaAccionOC(t, FinAccionOC::Falla);
}

}  // namespace

OrdenACancelar OrdenACancelar::De(const OrdenSeguimiento& o, const QString& datosBitacora)
{
    OrdenACancelar c;
    c.folio = o.folio;
    c.estatus = o.estatus;
    c.version = o.version;
    c.solicitud = o.solicitud;
    c.consecCOM = o.consecCOM;
    c.grupo = o.grupo;
    c.numero = o.numero;
    c.tipoSolicitud = o.datosSolicitud.tipo;
    c.proveedor = o.proveedor;
    c.datosBitacora = datosBitacora;
    return c;
}

EntradasLibroOC EntradasLibroOC::Cancelacion(const QString& proveedor, int32_t consecutivoCompras)
{
    EntradasLibroOC e;
    e.signo = -1;
    e.beneficiario = proveedor;
    e.poliza = QStringLiteral(" ");
    e.conContabilidad = Parametros().EMP_EnlaceContable;
    e.consecutivoCompras = consecutivoCompras;
    return e;
}

EntradasLibroOC EntradasLibroOC::Pago(const QString& proveedor, const PolizaPago& poliza)
{
    EntradasLibroOC e;
    e.beneficiario = proveedor;
    e.fechaPoliza = poliza.fecha;
    e.poliza = QString::number(poliza.numero);
    e.ejercido = true;
    return e;
}

EntradasLibroOC EntradasLibroOC::PagoCancelado(const PolizaPago& poliza)
{
    EntradasLibroOC e = Pago(kChequeCancelado, poliza);
    e.signo = -1;
    e.cancelaEjercido = true;
    return e;
}

bool RegistraReporteCompromisoOC(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio, const EntradasLibroOC& e)
{
    std::vector<LineaLibroOC> lineas;
    return LeeLineasLibroOC(con, folio, lineas) && RegistraReporteCompromisoOC(ctx, con, folio, e, lineas);
}

bool RegistraReporteCompromisoOC(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio, const EntradasLibroOC& e,
                                 const std::vector<LineaLibroOC>& lineas)
{
    if (lineas.empty()) return true;
    LecturasCorridaOC propios;
    LecturasCorridaOC& programas = e.programas ? *e.programas : propios;
    if (!LeeProgramasLibroOC(con, lineas, programas)) return false;
    std::optional<QString> alterna;
    if (e.partidaAlterna) alterna = *e.partidaAlterna;
    else if (!LeePartidaAlternaOC(con, ctx.claveEmpresa, folio, e.consecutivoCompras, alterna)) return false;

    // The assigned budget of each account and cost centre, on one opening of the accounting
    // connection.
    std::map<std::pair<QString, QString>, Moneda> asignados;
    if (e.conContabilidad && e.asignado) {
        for (const LineaLibroOC& l : lineas) {
            const auto clave = std::pair(l.cuenta, l.ccosto);
            if (asignados.count(clave)) continue;
            // No figure is a failed reading (already told): the ledger is not written with 0 assigned.
            const std::optional<Moneda> leido = e.asignado(l.cuenta, l.ccosto);
            if (!leido) return false;
            asignados[clave] = *leido;
        }
    } else if (e.conContabilidad) {
        if (!ctx.contable || !ctx.contable->EstaAbierta()) {
            if (!ctx.sinContable.isEmpty()) Mensaje(ctx.sinContable, Icono::Critico);
            return false;
        }
        for (const LineaLibroOC& l : lineas) {
            const auto clave = std::pair(l.cuenta, l.ccosto);
            if (asignados.count(clave)) continue;
            const std::optional<Moneda> leido = AsignadoLeido(ctx.contable, l.cuenta, l.ccosto, 0);
            if (!leido) return false;
            asignados[clave] = *leido;
        }
    }

    const bool soloCuenta = Parametros().EMP_PttosValidarSoloCuenta;
    std::vector<MovimientoLibro> movimientos;
    movimientos.reserve(lineas.size());
    for (const LineaLibroOC& l : lineas) {
        MovimientoLibro m;
        m.cuenta = l.cuenta;
        m.ccosto = soloCuenta ? QStringLiteral("") : l.soloCCosto;
        m.partida = alterna ? *alterna : l.partida;
        m.partidaAlterna = alterna.has_value() && !m.partida.isEmpty();
        m.folio = folio;
        m.tipo = 2;
        m.fechaComprometido = l.fecha;
        m.fechaEjercido = e.fechaPoliza;
        m.mes = QStringLiteral("%1").arg(l.fecha.month(), 2, 10, QLatin1Char('0'));
        m.poliza = e.poliza.trimmed();
        m.beneficiario = e.beneficiario.trimmed();
        const auto n = programas.porClave.constFind(ClaveProgramaLibroOC(l));
        if (n != programas.porClave.constEnd() && *n) {
            m.programa = (*n)->first;
            m.subprograma = (*n)->second;
        }
        const Moneda importe = e.signo < 0 ? Menos(Moneda(), l.importe) : l.importe;
        // A paid mark exercises the line; its undo takes the exercise back.
        if (e.ejercido) m.liquidado = importe;
        else m.comprometido = importe;
        m.cancelacion = e.ejercido && e.cancelaEjercido;
        if (e.conContabilidad) m.asignado = asignados[{l.cuenta, l.ccosto}];
        movimientos.push_back(std::move(m));
    }
    bool leidas = e.previa != nullptr;
    for (const MovimientoLibro& m : movimientos) leidas = leidas && e.previa->cuentas.contains(m.cuenta);
    return EscribeMovimientosLibro(con, movimientos, {}, e.cuentasBloqueadas, leidas ? &e.previa->grupos : nullptr);
}

namespace {

QString RechazoOrdenEnPoliza(int32_t folio, const QDate& dia)
{
    return textos_poliza_documento::BajaEnProceso(QStringLiteral("la orden de compra ") + QString::number(folio), dia,
                                                  QString())
        .trimmed();
}

// The order under a pending claim of the day given is refused and told (EnPoliza); Hecha when
// none holds it.
FinAccionOC RechazaOrdenEnPoliza(int32_t folio, const std::optional<QDate>& dia)
{
    if (!dia) return FinAccionOC::Hecha;
    Mensaje(RechazoOrdenEnPoliza(folio, *dia), Icono::Exclamacion, textos::kTituloAviso);
    return FinAccionOC::EnPoliza;
}

}  // namespace

std::optional<QString> OrdenEnPolizaPendiente(sql::Conexion& con, int32_t folio, bool& ok)
{
    const std::optional<QDate> dia = DiaDelReclamoPendiente(con, kClasePolizaOCDirectas, QString::number(folio), ok);
    if (!ok || !dia) return std::nullopt;
    return RechazoOrdenEnPoliza(folio, *dia);
}

namespace {

// The refusal of the claim above, its day read on `con`.
FinAccionOC RechazaOrdenEnPoliza(sql::Conexion& con, int32_t folio)
{
    bool ok = false;
    const std::optional<QDate> dia = DiaDelReclamoPendiente(con, kClasePolizaOCDirectas, QString::number(folio), ok);
    if (!ok) return FinAccionOC::Falla;
    return RechazaOrdenEnPoliza(folio, dia);
}

// The daily kinds whose runs settle orders with their entry: the receipts' (an order received in
// full or in part), the issues' (on request) and the direct orders'.
const QStringList& ClasesQueLiquidanOrdenes()
{
    static const QStringList clases{QStringLiteral("ENTRADAS"), QStringLiteral("SALIDAS"), kClasePolizaOCDirectas};
    return clases;
}

void AvisaPagoAsentado(int32_t folio, const PolizaAsentada& poliza)
{
    Mensaje(textos_poliza_documento::BajaRegistrada(QStringLiteral("el pago de la orden de compra ") + QString::number(folio),
                                                    textos_poliza_documento::NombrePoliza(poliza), textos::kPagoAsentado),
            Icono::Exclamacion, textos::kTituloAviso);
}

}  // namespace

// A live mark that a day's run wrote with its entry (the direct orders' entry recorded the order
// under the mark's day, or the mark quotes an entry that the run of a kind settling orders wrote
// on that day) is not undone while that entry stands in accounting (in the open period, or in the
// year's table once its month was closed): the order's budget would be committed again under an
// entry that released it, and the run of its payment request's day, that one or another, would
// book it a second time. One rule for both: refused and told naming the entry that stands
// (EnPoliza); an entry cancelled in the accounting product since frees the mark, and is named in
// `canceladas`. A failed look-up has been told (EnPoliza too: nothing is undone); Hecha when no
// entry that stands holds the mark.
FinAccionOC RevisaCancelacionPagoOC(const ConexionRef& contable, int32_t folio, const PolizaPago& marca, std::vector<PolizaAsentada>* canceladas)
{
    if (!marca.fecha.isValid()) return FinAccionOC::Hecha;
    std::vector<PolizaAsentada> idas;
    // Nothing when the entry stands (told) or the look-up failed (told); true when it is gone.
    const auto ida = [&](const PolizaAsentada& p) -> std::optional<bool> {
        // Named as it stands: renumbered in Vantrel, the number the mark quotes may be another's.
        PolizaAsentada donde;
        const std::optional<bool> enPie = PolizaEnPie(contable, p, &donde);
        if (!enPie) return std::nullopt;
        if (*enPie) {
            AvisaPagoAsentado(folio, donde);
            return std::nullopt;
        }
        const bool misma = std::any_of(idas.begin(), idas.end(), [&](const PolizaAsentada& q) {
            return q.numero == p.numero && q.usuario == p.usuario && q.fecha == p.fecha &&
                   q.tipo.compare(p.tipo, Qt::CaseInsensitive) == 0;
        });
        if (!misma) idas.push_back(p);
        return true;
    };
    const PolizaBuscada b = PolizaDelDocumento(contable, kClasePolizaOCDirectas, marca.fecha, ClaveDeFolio(folio));
    if (!b.leida) return FinAccionOC::EnPoliza;
    if (!b.consultada) return FinAccionOC::Hecha;
    if (b.poliza && !ida(*b.poliza)) return FinAccionOC::EnPoliza;
    if (b.cancelada && !ida(*b.cancelada)) return FinAccionOC::EnPoliza;
    const PolizasDelDiaBuscadas delDia = PolizasDelDia(contable, ClasesQueLiquidanOrdenes(), marca.fecha);
    if (!delDia.leida) return FinAccionOC::EnPoliza;
    for (const PolizaAsentada& p : delDia.polizas) {
        if (p.numero != marca.numero || p.tipo.trimmed().compare(marca.tipo.trimmed(), Qt::CaseInsensitive) != 0) continue;
        if (!ida(p)) return FinAccionOC::EnPoliza;
    }
    if (canceladas) *canceladas = std::move(idas);
    return FinAccionOC::Hecha;
}

FinAccionOC RevisaCancelacionOC(sql::Conexion& con, int32_t folio)
{
    if (const FinAccionOC fin = RechazaOrdenEnPoliza(con, folio); fin != FinAccionOC::Hecha) return fin;
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?) THEN 1 "
                       "WHEN EXISTS (SELECT 1 FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ?) THEN 2 "
                       "WHEN EXISTS (SELECT 1 FROM COM_OrdenCOMPRA o JOIN COM_OrdenCOMPRAD d "
                       "ON d.SMSC_FolioORC = o.SMSC_FolioORC WHERE o.SMSC_FolioORC = ? "
                       "AND TRIM(COALESCE(o.ORDC_EstatusC, '')) IN ('P', 'T') "
                       "AND ROUND(COALESCE(d.ORDC_Cantidad, 0), 4) <> ROUND(COALESCE(d.DOC_CantSaldo, 0), 4)) THEN 3 "
                       "ELSE 0 END"),
        {folio, folio, folio});
    if (!rs || rs->EOF_()) return FinAccionOC::Falla;
    switch (NuloALargo(rs->Campo(0))) {
    case 1: return FinAccionOC::SolicitudPago;
    case 2: return FinAccionOC::Pagada;
    case 3: return FinAccionOC::ConEntradas;
    default: return FinAccionOC::Hecha;
    }
}

// An order that a day's entry paid (a direct order booked through its payment request, or one
// settled by its receipts' entry) is never cancelled under that entry: its payment request and its
// paid mark refuse the cancel (SolicitudPago, Pagada) before anything is written, and both stay
// while the entry stands.
FinAccionOC CancelaOrden(const ContextoSesion& ctx, sql::Conexion& con, const OrdenACancelar& o, const QDate& hoy)
{
    sql::Transaccion t(con);
    if (!t) return FinAccionOC::Falla;
    const auto termina = [&t](FinAccionOC fin) { return TerminaAccionOC(t, fin); };
    FinAccionOC fin = ReclamaOrdenSeguimiento(con, o.folio, o.estatus, o.version);
    if (fin != FinAccionOC::Hecha) return termina(fin);
    // The checks again, now that no other workstation can pay, receive or cancel it meanwhile.
    fin = RevisaCancelacionOC(con, o.folio);
    if (fin != FinAccionOC::Hecha) return termina(fin);
    if (con.EjecutaCambio(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'C', ORDC_FechaCan = ? "
                                         "WHERE SMSC_FolioORC = ?"),
                          {hoy.startOfDay(), o.folio}) != 1 ||
        !CompromisoOC(con, o.folio, false) ||
        !RegistraReporteCompromisoOC(ctx, con, o.folio, EntradasLibroOC::Cancelacion(o.proveedor, o.consecCOM)))
        return termina(FinAccionOC::Falla);
    // The request points at another live order of it, or is left without one.
    const RecordsetRef otra = con.Ejecuta(
        QStringLiteral("SELECT MAX(SMSC_FolioORC) FROM COM_OrdenCOMPRA WHERE SMSC_Consecutivo = ? AND "
                       "COALESCE(ORDC_EstatusC, '') <> 'C'"),
        {o.solicitud});
    if (!otra) return termina(FinAccionOC::Falla);
    const int32_t otraOrden = otra->EOF_() ? 0 : NuloALargo(otra->Campo(0));
    if (con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicMaterialC SET SMSC_FolioORC = ?, SMSC_Estatus = ? "
                                         "WHERE SMSC_Consecutivo = ?"),
                          {otraOrden, otraOrden > 0 ? QStringLiteral("") : QStringLiteral("D"), o.solicitud}) < 0)
        return termina(FinAccionOC::Falla);
    if ((o.tipoSolicitud == 1 || o.tipoSolicitud == 2) &&
        con.EjecutaCambio(QStringLiteral("UPDATE COM_SolicCOTC SET SMSC_FolioORC = 0, SCOC_Estatus = 'D' "
                                         "WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero = ?"),
                          {o.consecCOM, o.grupo, o.numero}) < 0)
        return termina(FinAccionOC::Falla);
    // The audit entry's own failure has been shown and does not undo the cancellation.
    RecordTrace(con, ctx.usuario, modulo_bitacora::kOrdenCompra, accion_bitacora::kCancelacion,
                QStringLiteral("OC No. ") + QString::number(o.folio) + o.datosBitacora);
    return termina(FinAccionOC::Hecha);
}

FinAccionOC PagarOC(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio, QChar clase, Moneda importe,
                    const PolizaPago& poliza, const QString& proveedor, std::optional<int64_t> version,
                    const FuenteAsignado& asignado, LecturasCorridaOC* corrida)
{
    // Any failure fails the whole payment: none of its steps needs a savepoint of its own.
    const sql::TransaccionIndivisible indivisible(con);
    std::optional<PolizaPago> viva;
    std::optional<QString> alterna;
    std::optional<QDate> pendiente;
    bool parcial = false, conParciales = true;
    sql::Transaccion t(con);
    // The read of the live mark takes the lock of the order's budget keys too: every ledger row
    // and the release below are written under it.
    FinAccionOC fin =
        InicioAccionPagoOC(ctx, t, folio, version, viva, alterna, &parcial, nullptr, &conParciales, &pendiente, true);
    if (fin != FinAccionOC::Hecha) return fin;
    // Another entry may not pay an order that a day's run is booking (its claim read with the
    // live mark, under the claim of the order).
    if (fin = RechazaOrdenEnPoliza(folio, pendiente); fin != FinAccionOC::Hecha) return TerminaAccionOC(t, fin);
    // Paid already: its commitment has been released, and would be released twice. A part paid
    // leaves the rest to a payment in full (the release gives back what is still committed).
    if (viva && !(parcial && clase == QLatin1Char('T'))) {
        if (MismaPolizaOC(*viva, poliza)) return TerminaAccionOC(t, FinAccionOC::MismaPoliza);
        RegistraDocumentoModificado(con);
        return TerminaAccionOC(t, FinAccionOC::Modificada);
    }
    EntradasLibroOC entradas = EntradasLibroOC::Pago(proveedor, poliza);
    entradas.asignado = asignado;
    entradas.programas = corrida;
    entradas.partidaAlterna.emplace(alterna);
    entradas.cuentasBloqueadas = true;
    std::vector<LineaLibroOC> lineas;
    QStringList otraClave;
    if (!DefineOCPagadaEn(con, 1, folio, clase, importe, poliza) || !LeeLineasLibroOC(con, folio, lineas, &otraClave) ||
        !BloqueaClavesPresupuesto(con, otraClave))
        return TerminaAccionOC(t, FinAccionOC::Falla);
    // The ledger's groups and the committed keys of the lines' accounts, read at once under the
    // lock for the rows and the release that follow.
    std::vector<LineaComprometida> compromiso;
    QDate fecha;
    QStringList cuentas;
    for (const LineaLibroOC& l : lineas) cuentas << l.cuenta;
    LecturaPreviaLiberacion previa;
    if (!LineasCompromisoOC(con, lineas, corrida, compromiso, fecha) || !LeeLibroYComprometido(con, cuentas, fecha, previa))
        return TerminaAccionOC(t, FinAccionOC::Falla);
    entradas.previa = &previa;
    // Over a partial mark the ledger exercises what is still committed, as the release gives it
    // back (the release takes the liquidated part off by itself; an order paid in full with no
    // partial mark, read under the claim, has none to take off).
    std::vector<LineaLibroOC> ejercidas = lineas;
    fin = (!viva || LineasDeLaMarcaOC(ctx, con, folio, false, std::nullopt, ejercidas)) &&
                  RegistraReporteCompromisoOC(ctx, con, folio, entradas, ejercidas) &&
                  LiberaLineasOC(con, folio, std::move(compromiso), fecha, !conParciales && clase != QLatin1Char('P'),
                                 previa)
              ? FinAccionOC::Hecha
              : FinAccionOC::Falla;
    return TerminaAccionOC(t, fin);
}

FinAccionOC CancelaPagoOC(const ContextoSesion& ctx, sql::Conexion& con, int32_t folio, Moneda importe,
                          const PolizaPago& poliza, std::optional<int64_t> version, QChar clase)
{
    // Any failure fails the whole undo: none of its steps needs a savepoint of its own.
    const sql::TransaccionIndivisible indivisible(con);
    std::optional<PolizaPago> viva;
    std::optional<QString> alterna;
    std::optional<EntradaLiquidada> entrada;
    bool parcial = false;
    sql::Transaccion t(con);
    FinAccionOC fin = InicioAccionPagoOC(ctx, t, folio, version, viva, alterna, &parcial, &entrada);
    if (fin != FinAccionOC::Hecha) return fin;
    const bool soloParcial = clase.toUpper() == QLatin1Char('P');
    if (soloParcial) {
        // The partial mark of that entry, whatever live mark stands above it.
        bool hay = false;
        entrada.reset();
        if (!ParcialDePolizaOC(con, folio, poliza, hay, entrada)) return TerminaAccionOC(t, FinAccionOC::Falla);
        if (!hay) {
            RegistraDocumentoModificado(con);
            return TerminaAccionOC(t, FinAccionOC::Modificada);
        }
        parcial = true;
        viva = poliza;
    } else if (!viva || !MismaPolizaOC(*viva, poliza)) {
        // Only the mark the window showed is undone: undone or replaced meanwhile, nothing is.
        RegistraDocumentoModificado(con);
        return TerminaAccionOC(t, FinAccionOC::Modificada);
    }
    // Under the claim of the order: the mark read is the one a run wrote after its entry.
    if (fin = RevisaCancelacionPagoOC(ctx.contable, folio, *viva); fin != FinAccionOC::Hecha) return TerminaAccionOC(t, fin);
    EntradasLibroOC entradas = EntradasLibroOC::PagoCancelado(poliza);
    entradas.partidaAlterna.emplace(alterna);
    // The undo moves back what the mark moved: a mark in full, what was still committed under
    // it; a partial one, what its receipt gave back.
    std::vector<LineaLibroOC> lineas;
    if (!LeeLineasLibroOC(con, folio, lineas) || !LineasDeLaMarcaOC(ctx, con, folio, parcial, viva, lineas, entrada))
        return TerminaAccionOC(t, FinAccionOC::Falla);
    // A mark in full commits again what it released, read while the partial marks beneath it
    // (those undone before it too) still tell what was not its to release.
    if (!parcial && !CompromisoOC(con, folio, true)) return TerminaAccionOC(t, FinAccionOC::Falla);
    if (!DefineOCPagadaEn(con, 0, folio, soloParcial ? QLatin1Char('P') : QLatin1Char('T'), importe, poliza) ||
        !RegistraReporteCompromisoOC(ctx, con, folio, entradas, lineas))
        return TerminaAccionOC(t, FinAccionOC::Falla);
    if (!parcial) return TerminaAccionOC(t, FinAccionOC::Hecha);
    std::vector<LineaComprometida> compromiso;
    QDate fecha;
    QStringList cuentas;
    for (const LineaLibroOC& l : lineas) cuentas << l.cuenta;
    fin = LineasCompromisoOC(con, lineas, nullptr, compromiso, fecha) && BloqueaClavesPresupuesto(con, cuentas) &&
                  ComprometeLineas(con, compromiso, fecha, 1)
              ? FinAccionOC::Hecha
              : FinAccionOC::Falla;
    return TerminaAccionOC(t, fin);
}

QString textos::ConfirmaCancelacionPago(int32_t folio, const QString& poliza)
{
    return QStringLiteral("¿Desea cancelar el pago de la orden de compra %1 (póliza %2)? Su importe quedará comprometido "
                          "de nuevo.")
        .arg(folio)
        .arg(poliza);
}

QString textos::PagoCancelado(int32_t folio, const QString& poliza)
{
    return QStringLiteral("Se canceló el pago de la orden de compra %1 (póliza %2); su importe quedó comprometido de "
                          "nuevo.")
        .arg(folio)
        .arg(poliza);
}

QString textos::PolizasCanceladasDelPago(const QStringList& polizas)
{
    return (polizas.size() == 1 ? QStringLiteral("La póliza %1, que registró este pago, ya no está en Vantrel.")
                                : QStringLiteral("Las pólizas %1, que registraron este pago, ya no están en Vantrel."))
        .arg(polizas.join(QStringLiteral(", ")));
}

QString textos::ConfirmaCancelacion(int32_t folio)
{
    return QStringLiteral("Si CANCELA la ORDEN DE COMPRA ya no podrá reactivarse, asegúrese que es la que desea "
                          "CANCELAR\r\n\r\nREALMENTE DESEA CANCELAR LA ORDEN DE COMPRA  %1 ?....")
        .arg(folio);
}

}  // namespace provexa::compras::seguimiento
