#include "budget/comprometido.h"

#include <QDate>
#include <QHash>

#include "budget/consulta_contable.h"
#include "budget/libro_compromisos.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

using sql::LlamadaProcedimiento;

namespace {
// Advisory-lock class of the budget keys (the folio choice has its own).
constexpr int kClaseBloqueoPresupuesto = 0x50565052;
}  // namespace

QString ClaveCCostoComprometido(const QString& ccosto, const QString& partida, bool acoplada)
{
    if (Parametros().EMP_PttosValidarSoloCuenta) return QStringLiteral("");
    const QString cc = ccosto.trimmed();
    if (!acoplada) return cc.isEmpty() ? QStringLiteral("") : cc;
    return (cc + QLatin1Char(' ') + partida.trimmed()).trimmed();
}

QString ExpresionCCostoComprometido(const QString& colCuenta, const QString& colCCosto, const QString& colPartida)
{
    // The major account is the account's first segment: the coupled key matches the start of
    // the account up to a blank or its end.
    return QStringLiteral(
               "CASE WHEN ? = 1 THEN '' "
               "WHEN EXISTS (SELECT 1 FROM GEN_Empresa_CuentasAcopladasConCCosto a "
               "WHERE SUBSTR(%1, 1, LENGTH(a.EMP_Cuenta)) = a.EMP_Cuenta "
               "AND (LENGTH(%1) = LENGTH(a.EMP_Cuenta) OR SUBSTR(%1, LENGTH(a.EMP_Cuenta) + 1, 1) = ' ')) "
               "THEN TRIM(TRIM(COALESCE(%2, '')) || ' ' || TRIM(COALESCE(%3, ''))) "
               "ELSE TRIM(COALESCE(%2, '')) END")
        .arg(colCuenta, colCCosto, colPartida);
}

std::optional<QString> PartidaAlternaDestino(const ConexionRef& con, long folioOrden, bool& ok)
{
    const RecordsetRef rs = con->Ejecuta(
        QStringLiteral("SELECT p.INV_DestinoPartidaAlterna FROM COM_SolicMaterialC s "
                       "JOIN INV_DestinosPartidas p ON p.INV_DestinoClave = s.TOD_Clave AND p.EMP_Clave = ? "
                       "WHERE s.SMSC_FolioORC = ?"),
        {gEmpClave, qlonglong(folioOrden)});
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return std::nullopt;
    const QVariant v = rs->Campo(0);
    if (v.isNull()) return std::nullopt;
    return NuloATexto(v).trimmed();
}

namespace {

QString ColumnaImporte()
{
    return Parametros().PAR_SepararIVA ? QStringLiteral("d.ORDC_Importe") : QStringLiteral("d.ORDC_Total");
}

bool ValidaPresupuesto(LlamadaProcedimiento& p)
{
    const bool porSolicitud = p.Arg(1).toInt() == 0 && p.Arg(2).toInt() == 0;
    const auto rs = p.Ejecuta(porSolicitud ? QStringLiteral("SELECT SMSC_ValidaPresupuesto FROM COM_SolicMaterialC "
                                                            "WHERE SMSC_Consecutivo = ?")
                                           : QStringLiteral("SELECT SMSC_ValidaPresupuesto FROM COM_SolicMaterialC "
                                                            "WHERE SMSC_ConsecCOM = ?"),
                              {p.Arg(0).toLongLong()});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// The budget lines of an order: account, cost centre and budget item of its lines still live.
QString LineasOrden()
{
    return QStringLiteral("SELECT TRIM(COALESCE(d.SMSD_Cuenta, '')) AS Cuenta, TRIM(COALESCE(d.SMSD_CCostos, '')) AS CCosto, "
                          "TRIM(COALESCE(d.SMSD_Partida, '')) AS Partida, SUM(COALESCE(%1, 0)) AS Importe "
                          "FROM COM_OrdenCOMPRAD d WHERE d.SMSC_FolioORC = ? AND COALESCE(d.ORDC_EstatusD, '') <> 'C' "
                          "GROUP BY TRIM(COALESCE(d.SMSD_Cuenta, '')), TRIM(COALESCE(d.SMSD_CCostos, '')), "
                          "TRIM(COALESCE(d.SMSD_Partida, ''))")
        .arg(ColumnaImporte());
}

bool ListaCuentasOC(LlamadaProcedimiento& p)
{
    const qlonglong folio = p.Arg(0).toLongLong();
    const bool soloCuenta = Parametros().EMP_PttosValidarSoloCuenta;
    // Position of the first blank, written for each engine.
    const QString blanco = p.con.motor() == sql::Motor::SQLite ? QStringLiteral("INSTR(l.Cuenta, ' ')")
                                                                : QStringLiteral("STRPOS(l.Cuenta, ' ')");
    const auto rs = p.Ejecuta(
        QStringLiteral("SELECT l.Cuenta, l.CCosto, CASE WHEN ? = 1 THEN '' ELSE l.CCosto END AS SoloCCosto, l.Partida, "
                       "CASE WHEN %1 > 0 THEN SUBSTR(l.Cuenta, 1, %1 - 1) "
                       "ELSE l.Cuenta END AS CuentaMayor, o.ORDC_FechaELAB AS Fecha, l.Importe ").arg(blanco) +
            QStringLiteral("FROM (") + LineasOrden() + QStringLiteral(") l JOIN COM_OrdenCOMPRA o ON o.SMSC_FolioORC = ? "
                       "ORDER BY l.Cuenta, l.CCosto, l.Partida"),
        {soloCuenta ? 1 : 0, folio, folio});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// The date of an order; nothing when the order does not exist (the error recorded) or the
// read failed.
std::optional<QDate> FechaOrden(sql::Conexion& con, qlonglong folio)
{
    const auto orden = con.Ejecuta(QStringLiteral("SELECT ORDC_FechaELAB FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"),
                                   {folio});
    if (!orden) return std::nullopt;
    if (orden->EOF_()) {
        con.RegistraError(sql::nativo::kErrorGeneral, QStringLiteral("La orden de compra %1 no existe").arg(folio),
                          sql::hresult::kErroresEnComando);
        return std::nullopt;
    }
    return NuloAFecha(orden->Campo(0), QDate::currentDate());
}

// Adds the order's lines, times `signo`, to both committed tables.
bool Compromete(sql::Conexion& con, qlonglong folio, const QDate& fecha, int signo)
{
    const int aaaamm = fecha.year() * 100 + fecha.month();
    const int soloCuenta = Parametros().EMP_PttosValidarSoloCuenta ? 1 : 0;

    const QString claves = QStringLiteral("SELECT l.Cuenta AS Cuenta, ") +
                           ExpresionCCostoComprometido(QStringLiteral("l.Cuenta"), QStringLiteral("l.CCosto"),
                                                       QStringLiteral("l.Partida")) +
                           QStringLiteral(" AS CCosto, l.Importe * ? AS Importe FROM (") + LineasOrden() +
                           QStringLiteral(") l");
    const QString agrupado = QStringLiteral("SELECT k.Cuenta, k.CCosto, SUM(k.Importe)%1 FROM (") + claves +
                             QStringLiteral(") k WHERE 1 = 1 GROUP BY k.Cuenta, k.CCosto");
    // Amounts are rounded in the statement: on SQLite NUMERIC is floating point, and repeated
    // commits and releases must come back to zero exactly.
    if (!con.Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) ") +
                       agrupado.arg(QString()) +
                       QStringLiteral(" ON CONFLICT (PRE_Cuenta, PRE_CCosto) DO UPDATE SET PRE_Importe = "
                                      "ROUND(COM_VDPresupuestoComprometido.PRE_Importe + excluded.PRE_Importe, 4)"),
                   {soloCuenta, signo, folio}))
        return false;
    // The monthly table holds the balance at the end of each month that has movements, as the
    // regeneration rebuilds it: the order's month starts from the balance of the last month
    // before it, and it and every later month move by the amount.
    const QString movimientos = QStringLiteral("SELECT k.Cuenta, k.CCosto, SUM(k.Importe) AS Importe FROM (") + claves +
                                QStringLiteral(") k WHERE 1 = 1 GROUP BY k.Cuenta, k.CCosto");
    if (!con.Ejecuta(QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe, "
                                    "PRE_AAAAMM) SELECT m.Cuenta, m.CCosto, COALESCE((SELECT t.PRE_Importe FROM "
                                    "COM_PresupuestoComprometido t WHERE t.PRE_Cuenta = m.Cuenta AND t.PRE_CCosto = m.CCosto "
                                    "AND t.PRE_AAAAMM < ? ORDER BY t.PRE_AAAAMM DESC LIMIT 1), 0), ? FROM (") +
                         movimientos +
                         QStringLiteral(") m WHERE 1 = 1 ON CONFLICT (PRE_Cuenta, PRE_CCosto, PRE_AAAAMM) DO NOTHING"),
                     {aaaamm, aaaamm, soloCuenta, signo, folio}))
        return false;
    if (!con.Ejecuta(QStringLiteral("UPDATE COM_PresupuestoComprometido SET PRE_Importe = "
                                    "ROUND(COM_PresupuestoComprometido.PRE_Importe + m.Importe, 4) FROM (") +
                         movimientos +
                         QStringLiteral(") m WHERE COM_PresupuestoComprometido.PRE_Cuenta = m.Cuenta AND "
                                        "COM_PresupuestoComprometido.PRE_CCosto = m.CCosto AND "
                                        "COM_PresupuestoComprometido.PRE_AAAAMM >= ?"),
                     {soloCuenta, signo, folio, aaaamm}))
        return false;
    return true;
}

// The lines an order is being made from: the quotation's lines when a group and number are
// given (the first value is then the purchasing consecutive), else the request's own lines (the
// first value is the request's number, as contracts and assigned requests are ordered). Columns:
// Renglon, Producto, Cuenta, CCosto, Cantidad and the line's amount per unit (UnitarioPpto:
// before tax with PAR_SepararIVA, else with its tax) and whole amount (ImportePpto).
struct OrigenLineas {
    QString sql;
    QVariantList valores;
};

OrigenLineas LineasOrigen(const LlamadaProcedimiento& p)
{
    const qlonglong consecutivo = p.Arg(0).toLongLong();
    const int grupo = p.Arg(1).toInt();
    const int numero = p.Arg(2).toInt();
    const bool separar = Parametros().PAR_SepararIVA;
    if (grupo == 0 && numero == 0) {
        const QString unitario = separar ? QStringLiteral("COALESCE(SMSD_PrecioUNITARIO, 0)")
                                         : QStringLiteral("CASE WHEN COALESCE(SMSD_Cantidad, 0) <> 0 THEN "
                                                          "COALESCE(SMSD_Total, 0) / SMSD_Cantidad ELSE COALESCE(SMSD_Total, 0) END");
        const QString importe = separar ? QStringLiteral("SMSD_Importe") : QStringLiteral("SMSD_Total");
        return {QStringLiteral("SELECT SMSD_Renglon AS Renglon, TRIM(PRD_Codigo) AS Producto, "
                               "TRIM(COALESCE(SMSD_Cuenta, '')) AS Cuenta, TRIM(COALESCE(SMSD_CCostos, '')) AS CCosto, "
                               "COALESCE(SMSD_Cantidad, 0) AS Cantidad, %1 AS UnitarioPpto, COALESCE(%2, 0) AS ImportePpto "
                               "FROM COM_SolicMaterialD WHERE SMSC_Consecutivo = ?")
                    .arg(unitario, importe),
                {consecutivo}};
    }
    const QString unitario = separar ? QStringLiteral("COALESCE(SCOC_PrecioUNITARIO, 0)")
                                     : QStringLiteral("CASE WHEN COALESCE(SCOC_Cantidad, 0) <> 0 THEN "
                                                      "COALESCE(SCOC_Total, 0) / SCOC_Cantidad ELSE COALESCE(SCOC_Total, 0) END");
    const QString importe = separar ? QStringLiteral("SCOC_Importe") : QStringLiteral("SCOC_Total");
    return {QStringLiteral("SELECT SCOC_Renglon AS Renglon, TRIM(PRD_Codigo) AS Producto, "
                           "TRIM(COALESCE(SMSD_Cuenta, '')) AS Cuenta, TRIM(COALESCE(SMSD_CCostos, '')) AS CCosto, "
                           "COALESCE(SCOC_Cantidad, 0) AS Cantidad, %1 AS UnitarioPpto, COALESCE(%2, 0) AS ImportePpto "
                           "FROM COM_SolicCOTD WHERE SMSC_ConsecCOM = ? AND SCOC_Grupo = ? AND SCOC_Numero = ? "
                           "AND COALESCE(SCOC_Estatus, '') <> 'C'")
                .arg(unitario, importe),
            {consecutivo, grupo, numero}};
}

// COM_CuentasImportesOC(consecutive, group, number): the budget lines of the order being made,
// summed per account and cost centre.
bool CuentasImportesOC(LlamadaProcedimiento& p)
{
    const OrigenLineas o = LineasOrigen(p);
    const auto rs = p.Ejecuta(QStringLiteral("SELECT l.Cuenta, l.CCosto, ROUND(SUM(l.ImportePpto), 4) AS Importe FROM (") +
                                  o.sql +
                                  QStringLiteral(") l GROUP BY l.Cuenta, l.CCosto ORDER BY l.Cuenta, l.CCosto"),
                              o.valores);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// COM_CuentasImportesOCXProducto(consecutive, group, number, product, quantity[, line]): the
// budget charge of one order line, the quantity ordered at the line's price, on the account and
// cost centre of the line with that product. A service names its line: the line of that number
// comes first when it carries the product.
bool CuentasImportesOCXProducto(LlamadaProcedimiento& p)
{
    OrigenLineas o = LineasOrigen(p);
    const QString producto = NuloATexto(p.Arg(3)).trimmed();
    const double cantidad = NuloADoble(p.Arg(4));
    const qlonglong renglon = p.Arg(5).isNull() ? -1 : p.Arg(5).toLongLong();
    QVariantList v{cantidad};
    v << o.valores << (producto.isEmpty() ? QStringLiteral("") : producto) << renglon;
    const auto rs = p.Ejecuta(QStringLiteral("SELECT l.Cuenta, l.CCosto, ROUND(? * l.UnitarioPpto, 4) AS Importe FROM (") +
                                  o.sql +
                                  QStringLiteral(") l WHERE l.Producto = ? "
                                                 "ORDER BY CASE WHEN l.Renglon = ? THEN 0 ELSE 1 END, l.Renglon"),
                              v);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// The order's lines as its budget check takes them: summed per account and cost centre.
struct LineaCheque {
    QString cuenta, ccosto;
    Moneda importe;
};

bool LineasCheque(sql::Conexion& con, qlonglong folio, std::vector<LineaCheque>& lineas);

// The procedures commit or release under the lock of the order's budget keys too, so they never
// slip between another workstation's check and its commitment.
bool Compromete(LlamadaProcedimiento& p, int signo)
{
    const qlonglong folio = p.Arg(0).toLongLong();
    const auto fecha = FechaOrden(p.con, folio);
    if (!fecha) return false;
    std::vector<LineaCheque> lineas;
    if (!LineasCheque(p.con, folio, lineas)) return false;
    QStringList cuentas;
    for (const LineaCheque& l : lineas) cuentas << l.cuenta;
    return BloqueaClavesPresupuesto(p.con, cuentas) && Compromete(p.con, folio, *fecha, signo);
}

bool ComprometePresupuesto(LlamadaProcedimiento& p) { return Compromete(p, 1); }
bool DesComprometePresupuesto(LlamadaProcedimiento& p) { return Compromete(p, -1); }

bool LineasCheque(sql::Conexion& con, qlonglong folio, std::vector<LineaCheque>& lineas)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT l.Cuenta, l.CCosto, SUM(l.Importe) FROM (") + LineasOrden() +
                                    QStringLiteral(") l GROUP BY l.Cuenta, l.CCosto ORDER BY l.Cuenta, l.CCosto"),
                                {folio});
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext())
        lineas.push_back({NuloATexto(rs->Campo(0)).trimmed(), NuloATexto(rs->Campo(1)).trimmed(),
                          ImporteLeido(rs->Campo(2))});
    return true;
}

std::optional<CifrasContables> CifrasDeContabilidad(int mes, const QString& cuenta, const QString& ccosto)
{
    contable::Apertura apertura;
    QString error;
    const auto c = LeeCifrasContables(mes, cuenta, ccosto, error);
    if (!c) {
        apertura.Fallo();
        sql::Err().Raise(sql::hresult::kErroresEnComando, error);
    }
    return c;
}

std::optional<Moneda> AsignadoDeContabilidad(const QString& cuenta, const QString& ccosto)
{
    return PresupuestoAutorizado(cuenta, ccosto, 0);
}

// The lines that do not fit, checked as ValidaImportePorCuenta checks them but with the
// committed amounts read on `con` under the lock. False after a failure.
bool Cheque(sql::Conexion& con, int mes, const std::vector<LineaCheque>& lineas, const FuenteCifras& cifras,
            std::vector<LineaRechazada>& rechazadas)
{
    for (const LineaCheque& l : lineas) {
        // By account the cost centre plays no part in the figures.
        const auto c = cifras(mes, l.cuenta, l.ccosto);
        if (!c) return false;
        const QString cc = c->porCCosto ? l.ccosto : QString();
        QString respuesta;
        if (!c->hayPresupuesto || !c->hayNaturaleza) {
            AvisaSinCifras(*c);
            respuesta = QStringLiteral("NO,") + NumeroRespuesta(l.importe);
        } else {
            bool ok = true;
            const Moneda comprometido = ComprometidoPresupuesto(con, l.cuenta, cc, *c, false, ok);
            if (!ok) return false;
            respuesta = RespuestaImporte(*c, l.importe, comprometido);
        }
        if (respuesta.startsWith(QLatin1String("NO,")))
            rechazadas.push_back({l.cuenta, l.ccosto, respuesta.mid(3)});
    }
    return true;
}

// One ledger row per budget line of the order (COM_VD_ListaCuentasOC), as the order issue
// writes them.
bool LibroDeLaOrden(sql::Conexion& con, qlonglong folio, const QDate& fecha, const QString& beneficiario,
                    const FuenteAsignado& asignado)
{
    const bool soloCuenta = Parametros().EMP_PttosValidarSoloCuenta;
    const QString blanco = con.motor() == sql::Motor::SQLite ? QStringLiteral("INSTR(l.Cuenta, ' ')")
                                                             : QStringLiteral("STRPOS(l.Cuenta, ' ')");
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT l.Cuenta, l.CCosto, l.Partida, l.Importe, COALESCE(g.PRG_Descripcion, '') AS Programa, "
                       "COALESCE(s.SPRG_Descripcion, '') AS SubPrograma, "
                       "CASE WHEN EXISTS (SELECT 1 FROM GEN_Empresa_CuentasAcopladasConCCosto a WHERE a.EMP_Cuenta = "
                       "CASE WHEN %1 > 0 THEN SUBSTR(l.Cuenta, 1, %1 - 1) ELSE l.Cuenta END) THEN 1 ELSE 0 END AS Acoplada "
                       "FROM (").arg(blanco) +
            LineasOrden() +
            QStringLiteral(") l LEFT JOIN GEN_Programa g ON g.PRG_Clave = SUBSTR(l.CCosto, 4, 2) "
                           "LEFT JOIN GEN_SubPrograma s ON s.PRG_Clave = g.PRG_Clave AND s.SPRG_Clave = g.PRG_Clave "
                           "ORDER BY l.Cuenta, l.CCosto, l.Partida"),
        {folio});
    if (!rs) return false;
    bool ok = true;
    const auto alterna = PartidaAlternaDestino(std::shared_ptr<sql::Conexion>(&con, [](sql::Conexion*) {}), folio, ok);
    if (!ok) return false;
    QString mes = QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0'));
    std::vector<MovimientoLibro> movimientos;
    QHash<QString, Moneda> asignados;
    for (; !rs->EOF_(); rs->MoveNext()) {
        MovimientoLibro m;
        m.cuenta = NuloATexto(rs->Campo(0)).trimmed();
        const QString ccosto = NuloATexto(rs->Campo(1)).trimmed();
        m.ccosto = soloCuenta ? QStringLiteral("") : ccosto;
        m.partida = NuloATexto(rs->Campo(2)).trimmed();
        m.comprometido = ImporteLeido(rs->Campo(3));
        m.programa = NuloATexto(rs->Campo(4)).trimmed();
        m.subprograma = NuloATexto(rs->Campo(5)).trimmed();
        m.folio = folio;
        m.tipo = 2;
        m.fechaComprometido = fecha;
        m.mes = mes;
        m.beneficiario = beneficiario.trimmed();
        m.partidaAlterna = alterna && !m.partida.isEmpty() && *alterna == m.partida;
        const QString clave = m.cuenta + QLatin1Char('|') + ccosto;
        if (!asignados.contains(clave)) {
            const auto a = asignado(m.cuenta, ccosto);
            if (!a) return false;
            asignados.insert(clave, *a);
        }
        m.asignado = asignados.value(clave);
        movimientos.push_back(std::move(m));
    }
    return EscribeMovimientosLibro(con, movimientos);
}

}  // namespace

bool BloqueaClavesPresupuesto(sql::Conexion& con, const QStringList& cuentas)
{
    if (con.motor() == sql::Motor::SQLite) return true;
    QStringList claves;
    for (const QString& c : cuentas) claves << c.trimmed();
    claves.removeDuplicates();
    claves.sort();
    if (claves.isEmpty()) return true;
    return con.Atomico([&] {
        // One lock after another in the order of the keys; each waits while another holds it.
        QStringList filas;
        QVariantList v;
        for (int i = 0; i < claves.size(); ++i) {
            filas << QStringLiteral("(%1, ?)").arg(i);
            v << claves[i];
        }
        return con.Ejecuta(QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(k.c)) FROM (SELECT n, c FROM "
                                          "(VALUES %2) AS t(n, c) ORDER BY n) k")
                               .arg(kClaseBloqueoPresupuesto)
                               .arg(filas.join(QStringLiteral(", "))),
                           v) != nullptr;
    });
}

ResultadoCompromiso CompruebaYComprometeOrden(sql::Conexion& con, long folioOrden, bool validar,
                                              const QString& beneficiario, const FuenteCifras& cifras,
                                              const FuenteAsignado& asignado)
{
    ResultadoCompromiso r;
    if (!con.EnTransaccion()) {
        con.LimpiaErrores();
        con.RegistraError(sql::nativo::kErrorGeneral,
                          QStringLiteral("El presupuesto se compromete dentro de la transacción que guarda el documento."),
                          sql::hresult::kErroresEnComando);
        return r;
    }
    const qlonglong folio = folioOrden;
    const auto fecha = FechaOrden(con, folio);
    if (!fecha) return r;
    std::vector<LineaCheque> lineas;
    if (!LineasCheque(con, folio, lineas)) return r;
    QStringList cuentas;
    for (const LineaCheque& l : lineas) cuentas << l.cuenta;
    // The committed amounts read from here on include every commitment of these accounts that
    // another workstation made before the lock was granted.
    if (!BloqueaClavesPresupuesto(con, cuentas)) return r;
    const int mes = Parametros().EMP_ComparaPresupuestoAcumulado == 2 ? 12 : fecha->month();
    if (validar && !Cheque(con, mes, lineas, cifras ? cifras : FuenteCifras(CifrasDeContabilidad), r.rechazadas))
        return r;
    if (!r.rechazadas.empty()) return r;
    if (!Compromete(con, folio, *fecha, 1)) return r;
    if (Parametros().EMP_EnlaceContable &&
        !LibroDeLaOrden(con, folio, *fecha, beneficiario, asignado ? asignado : FuenteAsignado(AsignadoDeContabilidad)))
        return r;
    r.ok = true;
    return r;
}

void RegistraProcedimientosComprometido()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_ValidaPresupuesto"), ValidaPresupuesto);
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ListaCuentasOC"), ListaCuentasOC);
    sql::RegistraProcedimiento(QStringLiteral("COM_ComprometePresupuesto"), ComprometePresupuesto);
    sql::RegistraProcedimiento(QStringLiteral("COM_DesComprometePresupuesto"), DesComprometePresupuesto);
    sql::RegistraProcedimiento(QStringLiteral("COM_CuentasImportesOC"), CuentasImportesOC);
    sql::RegistraProcedimiento(QStringLiteral("COM_CuentasImportesOCXProducto"), CuentasImportesOCXProducto);
}

}  // namespace provexa
