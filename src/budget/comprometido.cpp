#include "budget/comprometido.h"

#include <QDate>
#include <algorithm>
#include <QHash>
#include <QMap>
#include <QSet>
#include <map>
#include <optional>
#include <tuple>

#include "accountinglink/consulta_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "accountinglink/enlace_contable.h"
#include "budget/libro_compromisos.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/sql/bloqueos.h"
#include "platform/sql/capacidades.h"
#include "platform/sql/claves_por_sentencia.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/lote_filas.h"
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

QString ExpresionCuentaAcoplada(const QString& colCuenta)
{
    // The major account is the account's first segment: the coupled key matches the start of
    // the account up to a blank or its end.
    return QStringLiteral("EXISTS (SELECT 1 FROM GEN_Empresa_CuentasAcopladasConCCosto a "
                          "WHERE SUBSTR(%1, 1, LENGTH(a.EMP_Cuenta)) = a.EMP_Cuenta "
                          "AND (LENGTH(%1) = LENGTH(a.EMP_Cuenta) OR SUBSTR(%1, LENGTH(a.EMP_Cuenta) + 1, 1) = ' '))")
        .arg(colCuenta);
}

QString ExpresionCCostoComprometido(const QString& colCuenta, const QString& colCCosto, const QString& colPartida)
{
    return QStringLiteral("CASE WHEN ? = 1 THEN '' WHEN %1 "
                          "THEN TRIM(TRIM(COALESCE(%2, '')) || ' ' || TRIM(COALESCE(%3, ''))) "
                          "ELSE TRIM(COALESCE(%2, '')) END")
        .arg(ExpresionCuentaAcoplada(colCuenta), colCCosto, colPartida);
}

namespace {

std::optional<QString> PartidaAlternaDeEmpresa(sql::Conexion& con, int claveEmpresa, long folioOrden, bool& ok)
{
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT p.INV_DestinoPartidaAlterna FROM COM_SolicMaterialC s "
                       "JOIN INV_DestinosPartidas p ON p.INV_DestinoClave = s.TOD_Clave AND p.EMP_Clave = ? "
                       "WHERE s.SMSC_FolioORC = ?"),
        {claveEmpresa, qlonglong(folioOrden)});
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return std::nullopt;
    const QVariant v = rs->Campo(0);
    if (v.isNull()) return std::nullopt;
    return NuloATexto(v).trimmed();
}

}  // namespace

std::optional<QString> PartidaAlternaDestino(const ContextoSesion& ctx, long folioOrden, bool& ok)
{
    ok = false;
    if (!ctx.empresa) return std::nullopt;
    return PartidaAlternaDeEmpresa(*ctx.empresa, ctx.claveEmpresa, folioOrden, ok);
}

std::optional<QString> PartidaAlternaDestino(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden, bool& ok)
{
    return PartidaAlternaDeEmpresa(con, ctx.claveEmpresa, folioOrden, ok);
}

namespace {

bool ComprometidoNoCabe(sql::Conexion& con, const QString& cuenta)
{
    con.RegistraError(sql::nativo::kErrorGeneral,
                      QStringLiteral("El comprometido de la cuenta %1 no cabe en su columna.").arg(cuenta),
                      sql::hresult::kErroresEnComando);
    return false;
}

// Adds a line's amount to its account's sum; a sum past what an amount holds is refused with
// the account named, never carried wrapped around into the check or the commitment.
bool SumaDeCuenta(sql::Conexion& con, TotalExacto& suma, Moneda importe, const QString& cuenta)
{
    suma.Agrega(importe);
    return suma.Valor() || ComprometidoNoCabe(con, cuenta);
}

// A line's committed amount less what its cancelled parts already gave back (recorded in
// COM_OrdenCompraD_DatosCancel), so releasing the order never gives a cancelled part back twice.
// The amount is the one the order committed: with its tax when the order says so
// (ORDC_PptoConImpuesto), before tax otherwise; an older order without the mark follows today's
// "Separar el I.V.A.". Taken from the order's header `o` and the cancelled sums `c` that
// LineasOrden joins once, not looked up again for every line.
QString ColumnaImporte()
{
    return QStringLiteral("CASE WHEN COALESCE(o.ORDC_PptoConImpuesto, %1) = 1 "
                          "THEN COALESCE(d.ORDC_Total, 0) - COALESCE(c.Total, 0) "
                          "ELSE COALESCE(d.ORDC_Importe, 0) - COALESCE(c.Importe, 0) END")
        .arg(Parametros().PAR_SepararIVA ? 0 : 1);
}

bool ValidaPresupuesto(LlamadaProcedimiento& p)
{
    const bool porSolicitud = p.Arg(1).toInt() == 0 && p.Arg(2).toInt() == 0;
    const qint64 clave = p.Arg(0).toLongLong();
    // The index of the purchasing numbers holds only those above 0; SQLite reads through it only
    // when the statement itself says so, and otherwise reads every request header.
    const auto rs = p.Ejecuta(porSolicitud ? QStringLiteral("SELECT SMSC_ValidaPresupuesto FROM COM_SolicMaterialC "
                                                            "WHERE SMSC_Consecutivo = ?")
                              : clave > 0  ? QStringLiteral("SELECT SMSC_ValidaPresupuesto FROM COM_SolicMaterialC "
                                                            "WHERE SMSC_ConsecCOM = ? AND SMSC_ConsecCOM > 0")
                                           : QStringLiteral("SELECT SMSC_ValidaPresupuesto FROM COM_SolicMaterialC "
                                                            "WHERE SMSC_ConsecCOM = ?"),
                              {clave});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// The budget lines of an order: account, cost centre and budget item of its lines still live.
// Reads the order, its header and its cancelled parts once each; takes the folio twice (the
// cancelled parts', then the lines').
QString LineasOrden()
{
    return QStringLiteral("SELECT TRIM(COALESCE(d.SMSD_Cuenta, '')) AS Cuenta, TRIM(COALESCE(d.SMSD_CCostos, '')) AS CCosto, "
                          "TRIM(COALESCE(d.SMSD_Partida, '')) AS Partida, SUM(%1) AS Importe "
                          "FROM COM_OrdenCOMPRAD d LEFT JOIN COM_OrdenCOMPRA o ON o.SMSC_FolioORC = d.SMSC_FolioORC "
                          "LEFT JOIN (SELECT ORDC_Renglon, SUM(DAT_Total) AS Total, SUM(DAT_Importe) AS Importe "
                          "FROM COM_OrdenCompraD_DatosCancel WHERE SMSC_FolioORC = ? GROUP BY ORDC_Renglon) c "
                          "ON c.ORDC_Renglon = d.ORDC_Renglon "
                          "WHERE d.SMSC_FolioORC = ? AND COALESCE(d.ORDC_EstatusD, '') <> 'C' "
                          "GROUP BY TRIM(COALESCE(d.SMSD_Cuenta, '')), TRIM(COALESCE(d.SMSD_CCostos, '')), "
                          "TRIM(COALESCE(d.SMSD_Partida, ''))")
        .arg(ColumnaImporte());
}

bool ListaCuentasOC(LlamadaProcedimiento& p)
{
    const qlonglong folio = p.Arg(0).toLongLong();
    const bool soloCuenta = Parametros().EMP_PttosValidarSoloCuenta;
    // Position of the first blank.
    const QString blanco = sql::PosicionEnTextoSQL(QStringLiteral("l.Cuenta"), QStringLiteral("' '"), p.con.motor());
    const auto rs = p.Ejecuta(
        QStringLiteral("SELECT l.Cuenta, l.CCosto, CASE WHEN ? = 1 THEN '' ELSE l.CCosto END AS SoloCCosto, l.Partida, "
                       "CASE WHEN %1 > 0 THEN SUBSTR(l.Cuenta, 1, %1 - 1) "
                       "ELSE l.Cuenta END AS CuentaMayor, o.ORDC_FechaELAB AS Fecha, l.Importe ").arg(blanco) +
            QStringLiteral("FROM (") + LineasOrden() + QStringLiteral(") l JOIN COM_OrdenCOMPRA o ON o.SMSC_FolioORC = ? "
                       "ORDER BY l.Cuenta, l.CCosto, l.Partida"),
        {soloCuenta ? 1 : 0, folio, folio, folio});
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

// One budget line of a saved order: account, cost centre and budget item of its live lines
// with their amount, the programme names of the cost centre and whether the major account is
// coupled with cost centre.
struct LineaOrden : LineaComprometida {
    QString programa, subprograma;
};

// The order's budget lines, read once for its check, its commitment and its ledger rows.
bool LeeLineasOrden(sql::Conexion& con, qlonglong folio, std::vector<LineaOrden>& lineas)
{
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT l.Cuenta, l.CCosto, l.Partida, l.Importe, COALESCE(g.PRG_Descripcion, ''), "
                       "COALESCE(s.SPRG_Descripcion, ''), CASE WHEN %1 THEN 1 ELSE 0 END FROM (")
                .arg(ExpresionCuentaAcoplada(QStringLiteral("l.Cuenta"))) +
            LineasOrden() +
            QStringLiteral(") l LEFT JOIN GEN_Programa g ON g.PRG_Clave = SUBSTR(l.CCosto, 4, 2) "
                           "LEFT JOIN GEN_SubPrograma s ON s.PRG_Clave = g.PRG_Clave AND s.SPRG_Clave = g.PRG_Clave "
                           "ORDER BY l.Cuenta, l.CCosto, l.Partida"),
        {folio, folio});
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        LineaOrden l;
        l.cuenta = NuloATexto(rs->Campo(0)).trimmed();
        l.ccosto = NuloATexto(rs->Campo(1)).trimmed();
        l.partida = NuloATexto(rs->Campo(2)).trimmed();
        l.importe = LeeMoneda(rs->Campo(3));
        l.programa = NuloATexto(rs->Campo(4)).trimmed();
        l.subprograma = NuloATexto(rs->Campo(5)).trimmed();
        l.acoplada = NuloALargo(rs->Campo(6)) != 0;
        lineas.push_back(std::move(l));
    }
    return true;
}

// The same budget lines from an order's lines in hand, as the order just written in this
// transaction holds them (no cancelled line nor part yet): summed on the trimmed keys, with the
// coupled major accounts and the programme names each read once.
bool LineasDeRenglones(sql::Conexion& con, const std::vector<LineaComprometida>& renglones,
                       std::vector<LineaOrden>& lineas)
{
    // Empty, never Null, as the stored lines read back.
    const auto recortado = [](const QString& t) {
        const QString r = t.trimmed();
        return r.isEmpty() ? QStringLiteral("") : r;
    };
    std::map<std::tuple<QString, QString, QString>, TotalExacto> suma;
    for (const LineaComprometida& r : renglones) {
        const QString cuenta = recortado(r.cuenta);
        if (!SumaDeCuenta(con, suma[{cuenta, recortado(r.ccosto), recortado(r.partida)}], r.importe, cuenta)) return false;
    }
    const std::optional<QStringList> acopladas = LeeMayoresAcoplados(con);
    if (!acopladas) return false;
    // The programme key is characters 4 and 5 of the cost centre: the keys in order share it
    // run after run, and a text of its own is made only where it changes.
    QSet<QString> programas;
    QString programa;
    for (const auto& [k, m] : suma) {
        const QStringView p = QStringView(std::get<1>(k)).mid(3, 2);
        if (programas.isEmpty() || p != programa) programas.insert(programa = p.toString());
    }
    QHash<QString, std::pair<QString, QString>> nombres;
    const QStringList claves(programas.cbegin(), programas.cend());
    constexpr int kProgramasPorLectura = 500;
    for (qsizetype inicio = 0; inicio < claves.size(); inicio += kProgramasPorLectura) {
        const QStringList parte = claves.mid(inicio, kProgramasPorLectura);
        QVariantList v;
        for (const QString& c : parte) v << c;
        const auto rs = con.Ejecuta(QStringLiteral("SELECT g.PRG_Clave, COALESCE(g.PRG_Descripcion, ''), "
                                                   "COALESCE(s.SPRG_Descripcion, '') FROM GEN_Programa g "
                                                   "LEFT JOIN GEN_SubPrograma s ON s.PRG_Clave = g.PRG_Clave AND "
                                                   "s.SPRG_Clave = g.PRG_Clave WHERE g.PRG_Clave IN (") +
                                        QStringLiteral("?, ").repeated(int(parte.size()) - 1) + QStringLiteral("?)"),
                                    v);
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext())
            nombres.insert(NuloATexto(rs->Campo(0)),
                           {recortado(NuloATexto(rs->Campo(1))), recortado(NuloATexto(rs->Campo(2)))});
    }
    lineas.reserve(lineas.size() + suma.size());
    const std::pair<QString, QString> sinNombres{QStringLiteral(""), QStringLiteral("")};
    const std::pair<QString, QString>* nombresPrograma = nullptr;
    for (const auto& [k, m] : suma) {
        LineaOrden l;
        std::tie(l.cuenta, l.ccosto, l.partida) = k;
        l.importe = *m.Valor();
        l.acoplada = CuentaAcopladaEn(l.cuenta, *acopladas);
        const QStringView p = QStringView(l.ccosto).mid(3, 2);
        if (!nombresPrograma || p != programa) {
            const auto n = nombres.constFind(programa = p.toString());
            nombresPrograma = n != nombres.constEnd() ? &*n : &sinNombres;
        }
        std::tie(l.programa, l.subprograma) = *nombresPrograma;
        lineas.push_back(std::move(l));
    }
    return true;
}

template <class Linea>
bool ComprometeDe(sql::Conexion& con, const std::vector<Linea>& lineas, const QDate& fecha, int signo,
                  const LecturaPreviaLiberacion* previa = nullptr);

// The order's lines as they are, not copied into a list of their own.
bool Compromete(sql::Conexion& con, const std::vector<LineaOrden>& lineas, const QDate& fecha, int signo)
{
    return ComprometeDe(con, lineas, fecha, signo);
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
    // The order hands the quantity as its exact text; it is bound as the engine takes an amount.
    const Moneda cantidad = LeeMoneda(p.Arg(4));
    const qlonglong renglon = p.Arg(5).isNull() ? -1 : p.Arg(5).toLongLong();
    QVariantList v{ValorMoneda(cantidad, p.con.motor())};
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

bool LineasCheque(sql::Conexion& con, const std::vector<LineaOrden>& lineas, std::vector<LineaCheque>& r)
{
    // Lines that come ordered by account and cost centre (an order's budget lines do) are summed
    // as they come, in the order the map below would give.
    const auto antes = [](const LineaOrden& a, const LineaOrden& b) {
        return std::tie(a.cuenta, a.ccosto) < std::tie(b.cuenta, b.ccosto);
    };
    if (std::is_sorted(lineas.begin(), lineas.end(), antes)) {
        TotalExacto total;
        for (size_t i = 0; i < lineas.size(); ++i) {
            const LineaOrden& l = lineas[i];
            if (!SumaDeCuenta(con, total, l.importe, l.cuenta)) return false;
            if (i + 1 < lineas.size() && lineas[i + 1].cuenta == l.cuenta && lineas[i + 1].ccosto == l.ccosto) continue;
            r.push_back({l.cuenta, l.ccosto, *total.Valor()});
            total = {};
        }
        return true;
    }
    QMap<std::pair<QString, QString>, TotalExacto> suma;
    for (const LineaOrden& l : lineas)
        if (!SumaDeCuenta(con, suma[{l.cuenta, l.ccosto}], l.importe, l.cuenta)) return false;
    for (auto it = suma.cbegin(); it != suma.cend(); ++it) r.push_back({it.key().first, it.key().second, *it.value().Valor()});
    return true;
}

QStringList Cuentas(const std::vector<LineaOrden>& lineas)
{
    QStringList c;
    for (const LineaOrden& l : lineas) c << l.cuenta;
    return c;
}

// The lock of the lines' accounts; the list of them is not even made on SQLite, whose one writer
// at a time needs no lock of its own.
bool BloqueaCuentasDe(sql::Conexion& con, const std::vector<LineaOrden>& lineas)
{
    return sql::TransaccionTomaLaBase(con.motor()) || BloqueaClavesPresupuesto(con, Cuentas(lineas));
}

// An order's lines less what its partial liquidation gave back: a payment in full over a partial
// mark releases, and its undo commits again, only what the order still had committed, never the
// received part a second time.
template <class Linea>
bool QuitaLiquidadoEnParte(const ContextoSesion& ctx, sql::Conexion& con, qlonglong folio, std::vector<Linea>& lineas)
{
    LiquidadoPorLinea liquidado;
    if (!LiquidadoEnParteOC(ctx, con, long(folio), liquidado)) return false;
    ApartaLiquidadoOC(lineas, std::move(liquidado), false);
    return true;
}

// The procedures commit or release under the lock of the order's budget keys too, so they never
// slip between another workstation's check and its commitment.
bool Compromete(const ContextoSesion& ctx, LlamadaProcedimiento& p, int signo)
{
    const qlonglong folio = p.Arg(0).toLongLong();
    const auto fecha = FechaOrden(p.con, folio);
    if (!fecha) return false;
    std::vector<LineaOrden> lineas;
    return LeeLineasOrden(p.con, folio, lineas) && QuitaLiquidadoEnParte(ctx, p.con, folio, lineas) &&
           BloqueaCuentasDe(p.con, lineas) && Compromete(p.con, lineas, *fecha, signo);
}

// A procedure is called by name with the order's folio alone, as the session's work: its
// company is the session's, taken once at its door.
bool ComprometePresupuesto(LlamadaProcedimiento& p)
{
    const ContextoSesion ctx;
    return Compromete(ctx, p, 1);
}
bool DesComprometePresupuesto(LlamadaProcedimiento& p)
{
    const ContextoSesion ctx;
    const qlonglong folio = p.Arg(0).toLongLong();
    if (const LiberacionDeLineas* l = LiberacionDeLineas::Para(p.con, long(folio))) {
        std::vector<LineaComprometida> lineas = l->lineas;
        return (l->sinParciales || QuitaLiquidadoEnParte(ctx, p.con, folio, lineas)) &&
               ComprometeLineas(p.con, lineas, l->fecha, -1, l->previa);
    }
    return Compromete(ctx, p, -1);
}

std::optional<CifrasContables> CifrasEnContable(const ConexionRef& contable, int mes, const QString& cuenta,
                                                const QString& ccosto)
{
    QString error;
    const auto c = LeeCifrasContables(contable, mes, cuenta, ccosto, error);
    if (!c) sql::Err().Raise(sql::hresult::kErroresEnComando, error);
    return c;
}

// The readers of a context's accounting connection, as it is, for a check or ledger that was
// handed none.
FuenteCifras CifrasDelContexto(const ContextoSesion& ctx, const FuenteCifras& cifras)
{
    if (cifras) return cifras;
    const ConexionRef contable = ctx.contable;
    return [contable](int mes, const QString& cuenta, const QString& ccosto) {
        return CifrasEnContable(contable, mes, cuenta, ccosto);
    };
}

FuenteAsignado AsignadoDelContexto(const ContextoSesion& ctx, const FuenteAsignado& asignado)
{
    if (asignado) return asignado;
    const ConexionRef contable = ctx.contable;
    return [contable](const QString& cuenta, const QString& ccosto) { return AsignadoLeido(contable, cuenta, ccosto, 0); };
}

// The lines that do not fit, checked as ValidaImportePorCuenta checks them but with the
// committed amounts read on `con` under the lock, all in one statement. False after a failure.
bool Cheque(sql::Conexion& con, int mes, const std::vector<LineaCheque>& porCentro, const FuenteCifras& cifras,
            std::vector<LineaRechazada>& rechazadas)
{
    // The lines come summed per account and cost centre; a budget held by account alone takes
    // every cost centre of the account together, so their sum is what must fit it, not each
    // group on its own.
    std::vector<LineaCheque> lineas;
    std::vector<CifrasContables> figuras;
    lineas.reserve(porCentro.size());
    figuras.reserve(porCentro.size());
    QHash<QString, size_t> porCuenta;
    for (const LineaCheque& l : porCentro) {
        const auto c = cifras(mes, l.cuenta, l.ccosto);
        if (!c) return false;
        if (!c->porCCosto) {
            const auto previa = porCuenta.constFind(l.cuenta);
            if (previa != porCuenta.constEnd()) {
                TotalExacto total;
                for (const Moneda m : {lineas[*previa].importe, l.importe})
                    if (!SumaDeCuenta(con, total, m, l.cuenta)) return false;
                lineas[*previa].importe = *total.Valor();
                continue;
            }
            porCuenta.insert(l.cuenta, lineas.size());
        }
        lineas.push_back(l);
        figuras.push_back(*c);
    }
    std::vector<ConsultaComprometido> consultas;
    for (size_t i = 0; i < lineas.size(); ++i)
        if (figuras[i].hayPresupuesto && figuras[i].hayNaturaleza)
            // By account the cost centre plays no part in the figures.
            consultas.push_back({lineas[i].cuenta, figuras[i].porCCosto ? lineas[i].ccosto : QString(), &figuras[i]});
    std::vector<Moneda> comprometidos;
    if (!ComprometidosPresupuesto(con, consultas, false, comprometidos)) return false;
    size_t j = 0;
    for (size_t i = 0; i < lineas.size(); ++i) {
        const LineaCheque& l = lineas[i];
        const CifrasContables& c = figuras[i];
        if (!c.hayPresupuesto || !c.hayNaturaleza) {
            AvisaSinCifras(c);
            rechazadas.push_back({l.cuenta, l.ccosto, NumeroRespuesta(l.importe)});
            continue;
        }
        // As RespuestaImporte answers, with the shortfall's text written only for a line refused.
        TotalExacto total;
        for (const Moneda m : {l.importe, c.ejercido, comprometidos[j++]})
            if (!SumaDeCuenta(con, total, m, l.cuenta)) return false;
        if (c.asignado < *total.Valor())
            // The checked sum and a column's figure, subtracted once.
            rechazadas.push_back({l.cuenta, l.ccosto, NumeroRespuesta(Menos(*total.Valor(), c.asignado))});
    }
    return true;
}

// One ledger row per budget line of the order (COM_VD_ListaCuentasOC), as the order issue
// writes them. The caller's transaction already holds the lock of the lines' accounts. Each row
// is made as the writer takes it, from the line and what all rows share, never a list of them.
bool LibroDeLaOrden(sql::Conexion& con, int claveEmpresa, qlonglong folio, const QDate& fecha,
                    const QString& beneficiario, const FuenteAsignado& asignado, const std::vector<LineaOrden>& lineas)
{
    const bool soloCuenta = Parametros().EMP_PttosValidarSoloCuenta;
    bool ok = true;
    const auto alterna = PartidaAlternaDeEmpresa(con, claveEmpresa, folio, ok);
    if (!ok) return false;
    const QString mes = QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0'));
    const QString pagador = beneficiario.trimmed();
    const QString vacio = QStringLiteral("");
    QStringList cuentas;
    for (const LineaOrden& l : lineas)
        if (cuentas.isEmpty() || cuentas.back() != l.cuenta) cuentas << l.cuenta;
    // The assigned budget is read once per account and cost centre. Lines ordered by them (an
    // order's budget lines come so) never come back to a pair once past it: the last one read is
    // all there is to keep. Lines in another order keep every pair read. Rows ordered by their
    // ledger group (account, cost centre as written, budget item) let the writer keep no group
    // it has left.
    bool ordenadas = true, gruposSeguidos = true;
    for (size_t i = 1; i < lineas.size() && (ordenadas || gruposSeguidos); ++i) {
        const LineaOrden& a = lineas[i - 1];
        const LineaOrden& b = lineas[i];
        if (std::tie(b.cuenta, b.ccosto) < std::tie(a.cuenta, a.ccosto)) ordenadas = false;
        if (b.cuenta < a.cuenta ||
            (b.cuenta == a.cuenta && (soloCuenta ? b.partida < a.partida
                                                 : std::tie(b.ccosto, b.partida) < std::tie(a.ccosto, a.partida))))
            gruposSeguidos = false;
    }
    QHash<std::pair<QString, QString>, Moneda> asignados;
    const LineaOrden* ultima = nullptr;
    // One row made in turn, its texts shared with the line's, bound by the writer before the
    // next one is made; what every row carries alike is set once.
    MovimientoLibro m;
    m.folio = folio;
    m.tipo = 2;
    m.fechaComprometido = fecha;
    m.mes = mes;
    m.beneficiario = pagador;
    return EscribeMovimientosLibro(
        con, cuentas, qsizetype(lineas.size()),
        [&](qsizetype i) -> const MovimientoLibro* {
            const LineaOrden& l = lineas[size_t(i)];
            if (!ultima || ultima->cuenta != l.cuenta || ultima->ccosto != l.ccosto) {
                const auto a = ordenadas ? asignados.constEnd() : asignados.constFind({l.cuenta, l.ccosto});
                if (a != asignados.constEnd()) {
                    m.asignado = *a;
                } else {
                    const auto leido = asignado(l.cuenta, l.ccosto);
                    if (!leido) return nullptr;
                    m.asignado = *leido;
                    if (!ordenadas) asignados.insert({l.cuenta, l.ccosto}, *leido);
                }
                ultima = &l;
            }
            m.cuenta = l.cuenta;
            m.ccosto = soloCuenta ? vacio : l.ccosto;
            m.partida = l.partida;
            m.comprometido = l.importe;
            m.programa = l.programa;
            m.subprograma = l.subprograma;
            m.partidaAlterna = alterna && !m.partida.isEmpty() && *alterna == m.partida;
            return &m;
        },
        gruposSeguidos, {}, true);
}

// The date of a receipt and its stored budget lines (account, cost centre, item, amount),
// ordered as the committed keys are; the date is nothing when the receipt does not exist.
bool LeeLineasRecibo(sql::Conexion& con, qlonglong folio, std::optional<QDate>& fecha, bool& comprometido,
                     std::vector<LineaOrden>& lineas)
{
    const auto e = con.Ejecuta(QStringLiteral("SELECT SPA_FechaComprometido, COALESCE(SPA_PptoComprometido, 0) FROM "
                                              "COM_VDReciboSolicPago WHERE SPA_Folio = ?"),
                               {folio});
    if (!e) return false;
    if (e->EOF_()) {
        con.RegistraError(sql::nativo::kErrorGeneral, QStringLiteral("El recibo oficial %1 no existe").arg(folio),
                          sql::hresult::kErroresEnComando);
        return false;
    }
    fecha = NuloAFecha(e->Campo(0), QDate::currentDate());
    comprometido = NuloALargo(e->Campo(1)) != 0;
    const auto rs = con.Ejecuta(
        QStringLiteral("SELECT SPD_Cuenta, COALESCE(SPD_CCosto, ''), COALESCE(SPD_Partida, ''), SPD_ImporteActual, "
                       "CASE WHEN %1 THEN 1 ELSE 0 END FROM COM_VDReciboSolicPagoD WHERE SPA_Folio = ? "
                       "ORDER BY SPD_Cuenta, SPD_CCosto, SPD_Partida")
            .arg(ExpresionCuentaAcoplada(QStringLiteral("SPD_Cuenta"))),
        {folio});
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        LineaOrden l;
        l.cuenta = NuloATexto(rs->Campo(0)).trimmed();
        l.ccosto = Parametros().EMP_PttosValidarSoloCuenta ? QString() : NuloATexto(rs->Campo(1)).trimmed();
        l.partida = NuloATexto(rs->Campo(2)).trimmed();
        l.importe = LeeMoneda(rs->Campo(3));
        l.acoplada = NuloALargo(rs->Campo(4)) != 0;
        if (!l.cuenta.isEmpty()) lineas.push_back(std::move(l));
    }
    return true;
}

// A document's budget is committed only inside its saving transaction.
bool DentroDeTransaccionCompromiso(sql::Conexion& con)
{
    if (con.EnTransaccion()) return true;
    con.LimpiaErrores();
    con.RegistraError(sql::nativo::kErrorGeneral,
                      QStringLiteral("El presupuesto se compromete dentro de la transacción que guarda el documento."),
                      sql::hresult::kErroresEnComando);
    return false;
}

// The lock of the document's budget keys, then (when `validar`) the check of its lines: the
// committed amounts read from here on include every commitment of these accounts that another
// workstation made before the lock was granted. False after a failure.
bool ChequeBajoBloqueo(sql::Conexion& con, const std::vector<LineaOrden>& lineas, const QDate& fecha,
                       bool validar, const FuenteCifras& cifras, std::vector<LineaRechazada>& rechazadas)
{
    if (!BloqueaCuentasDe(con, lineas)) return false;
    if (!validar) return true;
    const int mes = Parametros().EMP_ComparaPresupuestoAcumulado == 2 ? 12 : fecha.month();
    std::vector<LineaCheque> cheque;
    return LineasCheque(con, lineas, cheque) &&
           Cheque(con, mes, cheque, cifras, rechazadas);
}

}  // namespace

// A committed key: account and committed cost-centre key.
using ClaveComprometida = std::pair<QString, QString>;

// Where each key of the monthly table stands against the month written: whether it has a row
// for that month, whether it has any row from that month on, and its balance at the end of the
// last month before it. Read under the budget lock in one statement per batch of accounts, so
// no row of the write looks anything up again.
struct MesesComprometidos {
    QSet<ClaveComprometida> delMes, desdeElMes;
    QHash<ClaveComprometida, Moneda> anterior;
    // The lowest and highest amount of a key's rows from the month on, and (on SQLite) its
    // current committed amount: what the write moves, so an amount its column cannot hold is
    // refused before anything is written.
    QHash<ClaveComprometida, std::pair<Moneda, Moneda>> extremos;
    QHash<ClaveComprometida, Moneda> actual;
};

namespace {

constexpr int kCuentasPorLectura = 500;

// The read of where the keys of a batch of accounts stand against the month (five columns: the
// kind of row, account, committed key, month, amount) with its values: the rows from the month on
// (0), each key's last row before it (1) and, on SQLite, the current committed amounts (2): the
// server refuses by itself a sum its column cannot hold; SQLite would store it.
// A key's months stand together in the table's key (account, cost centre, month), so each key is
// found by a seek past the one before it, and each key's rows from the month on and its last
// month before it by seeks of their own: the read costs what its keys cost, never the years of
// months beneath them.
QString ConsultaMeses(const sql::Conexion& con, const QStringList& parte, int aaaamm, QVariantList& valores)
{
    const QString lista = QStringLiteral("?, ").repeated(int(parte.size()) - 1) + QStringLiteral("?)");
    const QString filas = QStringLiteral("(?), ").repeated(int(parte.size()) - 1) + QStringLiteral("(?)");
    QVariantList cuentas;
    for (const QString& c : parte) cuentas << c;
    const bool conActual = !sql::RechazaDesbordeNumerico(con.motor());
    const bool lateral = sql::AdmiteLateral(con.motor());
    valores << cuentas << aaaamm << aaaamm;
    if (conActual) valores << cuentas;
    return QStringLiteral("WITH RECURSIVE k (c, cc) AS (SELECT a.column1, (SELECT MIN(p.PRE_CCosto) FROM "
                          "COM_PresupuestoComprometido p WHERE p.PRE_Cuenta = a.column1 AND p.PRE_CCosto >= '') FROM (VALUES ") +
           filas +
           QStringLiteral(") a UNION ALL SELECT k.c, (SELECT MIN(p.PRE_CCosto) FROM COM_PresupuestoComprometido p "
                          "WHERE p.PRE_Cuenta = k.c AND p.PRE_CCosto > k.cc) FROM k WHERE k.cc IS NOT NULL) "
                          "SELECT 0 AS Clase, p.PRE_Cuenta, p.PRE_CCosto, p.PRE_AAAAMM, p.PRE_Importe FROM k ") +
           // A server that takes the keys for many and the months for few would join them by
           // reading every month; each key's own rows are asked for instead (OFFSET 0 keeps the
           // server from folding the look-up back into a join).
           (lateral ? QStringLiteral("CROSS JOIN LATERAL (SELECT p.PRE_Cuenta, p.PRE_CCosto, p.PRE_AAAAMM, p.PRE_Importe "
                                     "FROM COM_PresupuestoComprometido p WHERE p.PRE_Cuenta = k.c AND "
                                     "p.PRE_CCosto = k.cc AND p.PRE_AAAAMM >= ? OFFSET 0) p ")
                    : QStringLiteral("JOIN COM_PresupuestoComprometido p ON p.PRE_Cuenta = k.c AND p.PRE_CCosto = k.cc AND "
                                     "p.PRE_AAAAMM >= ? ")) +
           QStringLiteral("UNION ALL SELECT 1, p.PRE_Cuenta, p.PRE_CCosto, p.PRE_AAAAMM, p.PRE_Importe FROM k ") +
           // The key's last month before it, read backwards from the month: one seek a key.
           (lateral ? QStringLiteral("CROSS JOIN LATERAL (SELECT p.PRE_Cuenta, p.PRE_CCosto, p.PRE_AAAAMM, p.PRE_Importe "
                                     "FROM COM_PresupuestoComprometido p WHERE p.PRE_Cuenta = k.c AND "
                                     "p.PRE_CCosto = k.cc AND p.PRE_AAAAMM < ? ORDER BY p.PRE_AAAAMM DESC LIMIT 1) p")
                    : QStringLiteral("JOIN COM_PresupuestoComprometido p ON p.PRE_Cuenta = k.c AND p.PRE_CCosto = k.cc AND "
                                     "p.PRE_AAAAMM = (SELECT MAX(q.PRE_AAAAMM) FROM COM_PresupuestoComprometido q "
                                     "WHERE q.PRE_Cuenta = k.c AND q.PRE_CCosto = k.cc AND q.PRE_AAAAMM < ?)")) +
           (conActual ? QStringLiteral(" UNION ALL SELECT 2, PRE_Cuenta, PRE_CCosto, 0, PRE_Importe FROM "
                                       "COM_VDPresupuestoComprometido WHERE PRE_Cuenta IN (") +
                            lista
                      : QString());
}

// Keeps one row of that read.
void AgregaMes(const sql::Recordset& rs, int aaaamm, MesesComprometidos& m)
{
    const ClaveComprometida k{NuloATexto(rs.Campo(1)), NuloATexto(rs.Campo(2))};
    const Moneda importe = LeeMoneda(rs.Campo(4));
    switch (NuloALargo(rs.Campo(0))) {
    case 0: {
        m.desdeElMes.insert(k);
        if (NuloALargo(rs.Campo(3)) == aaaamm) m.delMes.insert(k);
        const auto e = m.extremos.find(k);
        if (e == m.extremos.end()) m.extremos.insert(k, {importe, importe});
        else *e = {std::min(e->first, importe), std::max(e->second, importe)};
        break;
    }
    case 1: m.anterior.insert(k, importe); break;
    default: m.actual.insert(k, importe); break;
    }
}

bool LeeMesesComprometidos(sql::Conexion& con, const QStringList& cuentas, int aaaamm, MesesComprometidos& m)
{
    for (qsizetype inicio = 0; inicio < cuentas.size(); inicio += kCuentasPorLectura) {
        QVariantList valores;
        const QString sql = ConsultaMeses(con, cuentas.mid(inicio, kCuentasPorLectura), aaaamm, valores);
        const auto rs = con.Ejecuta(sql, valores);
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) AgregaMes(*rs, aaaamm, m);
    }
    return true;
}

// PostgreSQL: both committed tables in one statement a batch of keys, each key's row given once
// and read by three statements of one WITH, one round trip instead of three. Every statement of
// a WITH sees the table as it was before the statement began, so the update moves only the rows
// already there, never the month's rows the insert makes, as the three statements in turn do.
bool EscribeComprometidoEnUna(sql::Conexion& con, const std::vector<std::pair<ClaveComprometida, Moneda>>& claves,
                              int aaaamm, const MesesComprometidos& meses)
{
    using T = TipoValor;
    LoteFilas lote(con, QStringLiteral("WITH v AS (VALUES "),
                   {T::Texto, T::Texto, T::Decimal, T::Entero, T::Entero, T::Entero, T::Decimal},
                   QStringLiteral("), actual AS (INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, "
                                  "PRE_Importe) SELECT column1, column2, column3 FROM v ON CONFLICT (PRE_Cuenta, PRE_CCosto) "
                                  "DO UPDATE SET PRE_Importe = ROUND(COM_VDPresupuestoComprometido.PRE_Importe + "
                                  "excluded.PRE_Importe, 4)), "
                                  "mueve AS (UPDATE COM_PresupuestoComprometido SET PRE_Importe = "
                                  "ROUND(COM_PresupuestoComprometido.PRE_Importe + v.column3, 4) FROM v WHERE v.column5 = 1 "
                                  "AND COM_PresupuestoComprometido.PRE_Cuenta = v.column1 AND "
                                  "COM_PresupuestoComprometido.PRE_CCosto = v.column2 AND "
                                  "COM_PresupuestoComprometido.PRE_AAAAMM >= v.column4) "
                                  "INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe, PRE_AAAAMM) "
                                  "SELECT column1, column2, column7, column4 FROM v WHERE column6 = 1"),
                   sql::ClavesPorSentencia(con.motor(), sql::UsoDeClaves::Filas));
    for (const auto& [k, m] : claves) {
        lote.Valor(k.first).Valor(k.second).Decimal(m.Diezmilesimos()).Valor(aaaamm);
        lote.Valor(meses.desdeElMes.contains(k) ? 1 : 0);
        if (meses.delMes.contains(k)) {
            lote.Valor(0).Valor(QVariant());
        } else {
            lote.Valor(1).Decimal(Moneda::Suma(meses.anterior.value(k), m)->Diezmilesimos());
        }
        if (!lote.FinFila()) return false;
    }
    return lote.Termina();
}

}  // namespace

// The lines are summed per committed key here. The current table takes every key through one
// multi-row writer; the monthly table holds the balance at the end of each month that has
// movements, as the regeneration rebuilds it: every row of a key from the order's month on moves
// by the amount, and a key without a row for that month gets one starting from the balance of
// the last month before it.
bool ComprometeLineas(sql::Conexion& con, const std::vector<LineaComprometida>& lineas, const QDate& fecha, int signo,
                      const LecturaPreviaLiberacion* previa)
{
    return ComprometeDe(con, lineas, fecha, signo, previa);
}

bool LeeLibroYComprometido(sql::Conexion& con, const QStringList& cuentasDadas, const QDate& fecha,
                           LecturaPreviaLiberacion& previa)
{
    QStringList cuentas = cuentasDadas;
    cuentas.removeDuplicates();
    previa.cuentas = QSet<QString>(cuentas.cbegin(), cuentas.cend());
    previa.aaaamm = fecha.year() * 100 + fecha.month();
    auto meses = std::make_shared<MesesComprometidos>();
    for (qsizetype inicio = 0; inicio < cuentas.size(); inicio += kCuentasPorLectura) {
        const QStringList parte = cuentas.mid(inicio, kCuentasPorLectura);
        // The committed keys' rows (kinds 0 to 2, two columns left empty) and the ledger's groups
        // (kind 3) of the same accounts. Every column is named, not taken with "*": a read whose
        // columns come from "*" is never kept prepared on a server, and this one runs at every
        // order paid.
        QVariantList valores;
        const QString sql =
            QStringLiteral("SELECT m.Clase, m.PRE_Cuenta, m.PRE_CCosto, m.PRE_AAAAMM, m.PRE_Importe, NULL, NULL FROM (") +
            ConsultaMeses(con, parte, previa.aaaamm, valores) +
            QStringLiteral(") m UNION ALL SELECT 3, g.Cuenta, g.CCosto, g.Ultimo, g.Saldo, g.Partida, g.Acumulado FROM (") +
            ConsultaGruposLibro(parte.size()) + QStringLiteral(") g");
        for (const QString& c : parte) valores << c;
        const auto rs = con.Ejecuta(sql, valores);
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) {
            if (NuloALargo(rs->Campo(0)) == 3) AgregaGrupoLibro(*rs, 1, previa.grupos);
            else AgregaMes(*rs, previa.aaaamm, *meses);
        }
    }
    previa.meses = std::move(meses);
    return true;
}

namespace {

template <class Linea>
bool ComprometeDe(sql::Conexion& con, const std::vector<Linea>& lineas, const QDate& fecha, int signo,
                  const LecturaPreviaLiberacion* previa)
{
    const int aaaamm = fecha.year() * 100 + fecha.month();
    // Keys in order, each once with its lines' sum: lines that come ordered (as an order's budget
    // lines do) are not sorted again.
    std::vector<std::pair<ClaveComprometida, Moneda>> claves;
    claves.reserve(lineas.size());
    for (const LineaComprometida& l : lineas)
        claves.push_back({{l.cuenta, ClaveCCostoComprometido(l.ccosto, l.partida, l.acoplada)},
                          signo < 0 ? Menos(Moneda(), l.importe) : l.importe});
    const auto porClave = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::is_sorted(claves.begin(), claves.end(), porClave)) std::stable_sort(claves.begin(), claves.end(), porClave);
    size_t unicas = 0;
    for (size_t i = 0; i < claves.size(); ++i) {
        if (unicas > 0 && claves[unicas - 1].first == claves[i].first) {
            const std::optional<Moneda> suma = Moneda::Suma(claves[unicas - 1].second, claves[i].second);
            if (!CabeEnColumna(suma)) return ComprometidoNoCabe(con, claves[i].first.first);
            claves[unicas - 1].second = *suma;
        } else if (unicas++ != i)
            claves[unicas - 1] = std::move(claves[i]);
    }
    claves.resize(unicas);
    if (claves.empty()) return true;
    // Keys are sorted, so each account's keys stand together: one entry an account.
    QStringList cuentas;
    for (const auto& [k, m] : claves)
        if (cuentas.isEmpty() || cuentas.back() != k.first) cuentas << k.first;
    // What the caller read under the lock serves when it covers the month and every account.
    const bool cubiertas = previa && previa->meses && previa->aaaamm == aaaamm &&
                           std::all_of(cuentas.cbegin(), cuentas.cend(),
                                       [&](const QString& c) { return previa->cuentas.contains(c); });
    MesesComprometidos leidos;
    if (!cubiertas && !LeeMesesComprometidos(con, cuentas, aaaamm, leidos)) return false;
    const MesesComprometidos& meses = cubiertas ? *previa->meses : leidos;
    // Every amount the write leaves, checked before anything is written.
    for (const auto& [k, m] : claves) {
        const auto e = meses.extremos.constFind(k);
        if ((e != meses.extremos.constEnd() &&
             (!CabeEnColumna(Moneda::Suma(e->first, m)) || !CabeEnColumna(Moneda::Suma(e->second, m)))) ||
            (!meses.delMes.contains(k) && !CabeEnColumna(Moneda::Suma(meses.anterior.value(k), m))) ||
            !CabeEnColumna(Moneda::Suma(meses.actual.value(k), m)))
            return ComprometidoNoCabe(con, k.first);
    }
    if (sql::VariasEscriturasEnWith(con.motor())) return EscribeComprometidoEnUna(con, claves, aaaamm, meses);
    const int porLote = sql::ClavesPorSentencia(con.motor(), sql::UsoDeClaves::Filas);
    using T = TipoValor;
    // Amounts are rounded in the statements: on SQLite NUMERIC is floating point, and repeated
    // commits and releases must come back to zero exactly.
    LoteFilas total(con,
                    QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) VALUES "),
                    {T::Texto, T::Texto, T::Decimal},
                    QStringLiteral(" ON CONFLICT (PRE_Cuenta, PRE_CCosto) DO UPDATE SET PRE_Importe = "
                                   "ROUND(COM_VDPresupuestoComprometido.PRE_Importe + excluded.PRE_Importe, 4)"),
                    porLote);
    for (const auto& [k, m] : claves)
        if (!total.Valor(k.first).Valor(k.second).Decimal(m.Diezmilesimos()).FinFila()) return false;
    if (!total.Termina()) return false;
    // The rows already there first, so the rows made for the month are not moved twice.
    {
        LoteFilas mueve(con,
                        QStringLiteral("UPDATE COM_PresupuestoComprometido SET PRE_Importe = "
                                       "ROUND(COM_PresupuestoComprometido.PRE_Importe + v.column3, 4) FROM (VALUES "),
                        {T::Texto, T::Texto, T::Decimal, T::Entero},
                        QStringLiteral(") AS v WHERE COM_PresupuestoComprometido.PRE_Cuenta = v.column1 AND "
                                       "COM_PresupuestoComprometido.PRE_CCosto = v.column2 AND "
                                       "COM_PresupuestoComprometido.PRE_AAAAMM >= v.column4"),
                        porLote);
        for (const auto& [k, m] : claves)
            if (meses.desdeElMes.contains(k) &&
                !mueve.Valor(k.first).Valor(k.second).Decimal(m.Diezmilesimos()).Valor(aaaamm).FinFila())
                return false;
        if (!mueve.Termina()) return false;
    }
    LoteFilas nuevos(con,
                     QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe, "
                                    "PRE_AAAAMM) VALUES "),
                     {T::Texto, T::Texto, T::Decimal, T::Entero}, {}, porLote);
    for (const auto& [k, m] : claves) {
        if (meses.delMes.contains(k)) continue;
        const Moneda saldo = *Moneda::Suma(meses.anterior.value(k), m);
        if (!nuevos.Valor(k.first).Valor(k.second).Decimal(saldo.Diezmilesimos()).Valor(aaaamm).FinFila()) return false;
    }
    return nuevos.Termina();
}

}  // namespace

bool BloqueaClavesPresupuesto(sql::Conexion& con, const QStringList& cuentas)
{
    if (sql::TransaccionTomaLaBase(con.motor())) return true;
    QStringList claves;
    for (const QString& c : cuentas) claves << c.trimmed();
    claves.removeDuplicates();
    claves.sort();
    if (claves.isEmpty()) return true;
    // One lock after another in the order of the keys; each waits while another holds it.
    return con.Atomico([&] { return sql::BloqueaClaves(con, kClaseBloqueoPresupuesto, claves); });
}

QString ExpresionBloqueaCuentasOrden(sql::Motor motor)
{
    return sql::ExpresionBloqueaClaves(motor, kClaseBloqueoPresupuesto,
                                       QStringLiteral("SELECT TRIM(COALESCE(SMSD_Cuenta, '')) AS c FROM COM_OrdenCOMPRAD "
                                                      "WHERE SMSC_FolioORC = ?"));
}

namespace {

// The check, the commitment and the ledger rows of an order: its budget lines from `renglones`
// when the caller has them in hand, else read from the stored order.
ResultadoCompromiso ComprometeOrdenCon(sql::Conexion& con, int claveEmpresa, qlonglong folio,
                                       const std::vector<LineaComprometida>* renglones, bool validar,
                                       const QString& beneficiario, const FuenteCifras& cifras,
                                       const FuenteAsignado& asignado)
{
    ResultadoCompromiso r;
    if (!DentroDeTransaccionCompromiso(con)) return r;
    const auto fecha = FechaOrden(con, folio);
    if (!fecha) return r;
    std::vector<LineaOrden> lineas;
    if (!(renglones ? LineasDeRenglones(con, *renglones, lineas) : LeeLineasOrden(con, folio, lineas))) return r;
    if (!ChequeBajoBloqueo(con, lineas, *fecha, validar, cifras, r.rechazadas) || !r.rechazadas.empty()) return r;
    if (!Compromete(con, lineas, *fecha, 1)) return r;
    if (Parametros().EMP_EnlaceContable &&
        !LibroDeLaOrden(con, claveEmpresa, folio, *fecha, beneficiario, asignado, lineas))
        return r;
    r.ok = true;
    return r;
}

}  // namespace

namespace {

// What the receipts of the order that `cuales` (conditions over alias e, OR'd, their values in
// `v` after the company twice and the order) name gave back, per budget line.
bool LiquidadoDeEntradasOC(sql::Conexion& con, const QStringList& cuales, const QVariantList& v,
                           LiquidadoPorLinea& liquidado)
{
    if (cuales.isEmpty()) return true;
    const RecordsetRef rs = con.Ejecuta(
        QStringLiteral("SELECT TRIM(COALESCE(od.SMSD_Cuenta, '')), TRIM(COALESCE(od.SMSD_CCostos, '')), "
                       "TRIM(COALESCE(od.SMSD_Partida, '')), ROUND(SUM(CASE WHEN p.Separa = 1 "
                       "THEN COALESCE(ed.DEC_Subtotal, 0) ELSE COALESCE(ed.DEC_Total, 0) END), 4) "
                       "FROM INV_DetalleEntradaCompra ed JOIN INV_CuerpoEntradaCompra e ON e.EMP_Clave = ed.EMP_Clave "
                       "AND e.CEC_ForClave = ed.CEC_ForClave AND e.CEC_Folio = ed.CEC_Folio "
                       "JOIN COM_OrdenCOMPRAD od ON od.SMSC_FolioORC = e.COC_Folio AND od.ORDC_Renglon = "
                       "COALESCE(ed.ORDC_Renglon, (SELECT MIN(x.ORDC_Renglon) FROM COM_OrdenCOMPRAD x "
                       "WHERE x.SMSC_FolioORC = e.COC_Folio AND x.PRD_Codigo = ed.PRD_Codigo)) "
                       "CROSS JOIN (SELECT COALESCE(MAX(PAR_SepararIVA), 0) AS Separa FROM GEN_Empresa_Parametros "
                       "WHERE PAR_ClaveEmpresa = ?) p "
                       "WHERE ed.EMP_Clave = ? AND e.COC_Folio = ? AND e.CEC_PolizaGenerada = 1 "
                       "AND TRIM(COALESCE(e.CEC_Estatus, '')) = 'A' AND (") +
            cuales.join(QStringLiteral(" OR ")) +
            QStringLiteral(") GROUP BY TRIM(COALESCE(od.SMSD_Cuenta, '')), TRIM(COALESCE(od.SMSD_CCostos, '')), "
                           "TRIM(COALESCE(od.SMSD_Partida, ''))"),
        v);
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext())
        liquidado[{NuloATexto(rs->Campo(0)), NuloATexto(rs->Campo(1)), NuloATexto(rs->Campo(2))}] =
            LeeMoneda(rs->Campo(3));
    return true;
}

const QString kEntradaLiquidadaOC = QStringLiteral("(e.CEC_ForClave = ? AND e.CEC_Folio = ?)");
const QString kDiaLiquidadoOC = QStringLiteral("(e.CEC_Fecha >= ? AND e.CEC_Fecha < ?)");

}  // namespace

namespace {

bool LiquidadoEnParteDeEmpresa(sql::Conexion& con, int claveEmpresa, long folioOrden, LiquidadoPorLinea& liquidado,
                               std::optional<QDate> dia)
{
    const qlonglong folio = folioOrden;
    QStringList cuales;
    QVariantList v{claveEmpresa, claveEmpresa, folio};
    const auto agrega = [&](const QDate& d) {
        cuales << kDiaLiquidadoOC;
        v << d.startOfDay() << d.addDays(1).startOfDay();
    };
    if (dia) {
        if (dia->isValid()) agrega(*dia);
    } else {
        // A partial mark that records its receipt counts that receipt; one written before marks
        // recorded them counts its day's posted receipts. A partial mark undone beneath a live
        // payment in full (kept as 'C' with its receipt format, COM_DefineOCPagada) still counts
        // as it did while live: that payment took the order less its part.
        const RecordsetRef marcas = con.Ejecuta(
            QStringLiteral("SELECT m.PAG_Fecha, m.PAG_ForClaveEntrada, m.PAG_FolioEntrada FROM COM_OrdenCompraPagada m "
                           "WHERE m.PAG_FolioOC = ? AND (TRIM(COALESCE(m.PAG_Estatus, '')) = 'P' OR "
                           "(TRIM(COALESCE(m.PAG_Estatus, '')) = 'C' AND m.PAG_ForClaveEntrada IS NOT NULL AND EXISTS "
                           "(SELECT 1 FROM COM_OrdenCompraPagada t WHERE t.PAG_FolioOC = m.PAG_FolioOC AND "
                           "t.PAG_Consecutivo > m.PAG_Consecutivo AND TRIM(COALESCE(t.PAG_Estatus, '')) = 'T'))) "
                           "ORDER BY m.PAG_Consecutivo"),
            {folio});
        if (!marcas) return false;
        QSet<QDate> dias;
        for (; !marcas->EOF_(); marcas->MoveNext()) {
            if (!marcas->Campo(2).isNull()) {
                cuales << kEntradaLiquidadaOC;
                v << NuloALargo(marcas->Campo(1)) << NuloALargo(marcas->Campo(2));
                continue;
            }
            const QDate d = NuloAFecha(marcas->Campo(0));
            if (d.isValid() && !dias.contains(d)) {
                dias.insert(d);
                agrega(d);
            }
        }
    }
    return LiquidadoDeEntradasOC(con, cuales, v, liquidado);
}

}  // namespace

bool LiquidadoEnParteOC(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden, LiquidadoPorLinea& liquidado,
                        std::optional<QDate> dia)
{
    return LiquidadoEnParteDeEmpresa(con, ctx.claveEmpresa, folioOrden, liquidado, dia);
}

bool LiquidadoDeEntradaOC(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden,
                          const EntradaLiquidada& entrada, LiquidadoPorLinea& liquidado)
{
    return LiquidadoDeEntradasOC(con, {kEntradaLiquidadaOC},
                                 {ctx.claveEmpresa, ctx.claveEmpresa, qlonglong(folioOrden), entrada.formato,
                                  entrada.folio},
                                 liquidado);
}

ResultadoCompromiso CompruebaYComprometeOrden(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden,
                                              bool validar, const QString& beneficiario, const FuenteCifras& cifras,
                                              const FuenteAsignado& asignado)
{
    return ComprometeOrdenCon(con, ctx.claveEmpresa, folioOrden, nullptr, validar, beneficiario,
                              CifrasDelContexto(ctx, cifras), AsignadoDelContexto(ctx, asignado));
}

ResultadoCompromiso CompruebaYComprometeOrdenNueva(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden,
                                                   const std::vector<LineaComprometida>& renglones, bool validar,
                                                   const QString& beneficiario, const FuenteCifras& cifras,
                                                   const FuenteAsignado& asignado)
{
    return ComprometeOrdenCon(con, ctx.claveEmpresa, folioOrden, &renglones, validar, beneficiario,
                              CifrasDelContexto(ctx, cifras), AsignadoDelContexto(ctx, asignado));
}

namespace {

ResultadoCompromiso ComprometeReciboCon(sql::Conexion& con, long folioRecibo, bool validar, const FuenteCifras& cifras)
{
    ResultadoCompromiso r;
    if (!DentroDeTransaccionCompromiso(con)) return r;
    std::optional<QDate> fecha;
    bool yaComprometido = false;
    std::vector<LineaOrden> lineas;
    if (!LeeLineasRecibo(con, folioRecibo, fecha, yaComprometido, lineas)) return r;
    if (!ChequeBajoBloqueo(con, lineas, *fecha, validar, cifras, r.rechazadas) || !r.rechazadas.empty()) return r;
    if (!yaComprometido) {
        if (!Compromete(con, lineas, *fecha, 1)) return r;
        if (!con.Ejecuta(QStringLiteral("UPDATE COM_VDReciboSolicPago SET SPA_PptoComprometido = 1 WHERE SPA_Folio = ?"),
                         {qlonglong(folioRecibo)}))
            return r;
    }
    r.ok = true;
    return r;
}

}  // namespace

ResultadoCompromiso CompruebaYComprometeRecibo(const ContextoSesion& ctx, sql::Conexion& con, long folioRecibo,
                                               bool validar, const FuenteCifras& cifras)
{
    return ComprometeReciboCon(con, folioRecibo, validar, CifrasDelContexto(ctx, cifras));
}

bool DescomprometeRecibo(sql::Conexion& con, long folioRecibo)
{
    std::optional<QDate> fecha;
    bool comprometido = false;
    std::vector<LineaOrden> lineas;
    if (!LeeLineasRecibo(con, folioRecibo, fecha, comprometido, lineas)) return false;
    if (!comprometido) return true;
    return BloqueaCuentasDe(con, lineas) && Compromete(con, lineas, *fecha, -1) &&
           con.Ejecuta(QStringLiteral("UPDATE COM_VDReciboSolicPago SET SPA_PptoComprometido = 0 WHERE SPA_Folio = ?"),
                       {qlonglong(folioRecibo)}) != nullptr;
}

bool CancelarOCParcial(const ContextoSesion& ctx, sql::Conexion& con, long folioOrden,
                       const std::vector<ParteCancelada>& partes, const FuenteAsignado& asignado)
{
    if (partes.empty()) return true;
    if (!con.EnTransaccion()) {
        con.LimpiaErrores();
        con.RegistraError(sql::nativo::kErrorGeneral,
                          QStringLiteral("El presupuesto se libera dentro de la transacción que guarda el documento."),
                          sql::hresult::kErroresEnComando);
        return false;
    }
    const qlonglong folio = folioOrden;
    const auto fecha = FechaOrden(con, folio);
    if (!fecha) return false;
    const auto rs = con.Ejecuta(QStringLiteral("SELECT d.ORDC_Renglon, TRIM(COALESCE(d.SMSD_Cuenta, '')), "
                                               "TRIM(COALESCE(d.SMSD_CCostos, '')), TRIM(COALESCE(d.SMSD_Partida, '')), "
                                               "CASE WHEN %1 THEN 1 ELSE 0 END FROM COM_OrdenCOMPRAD d "
                                               "WHERE d.SMSC_FolioORC = ?")
                                    .arg(ExpresionCuentaAcoplada(QStringLiteral("d.SMSD_Cuenta"))),
                                {folio});
    if (!rs) return false;
    QHash<int, LineaOrden> porRenglon;
    for (; !rs->EOF_(); rs->MoveNext()) {
        LineaOrden l;
        l.cuenta = NuloATexto(rs->Campo(1)).trimmed();
        l.ccosto = NuloATexto(rs->Campo(2)).trimmed();
        l.partida = NuloATexto(rs->Campo(3)).trimmed();
        l.acoplada = NuloALargo(rs->Campo(4)) != 0;
        porRenglon.insert(NuloALargo(rs->Campo(0)), l);
    }
    std::vector<LineaOrden> lineas;
    QHash<QString, std::pair<QString, QString>> programas;
    for (const ParteCancelada& p : partes) {
        const auto l = porRenglon.constFind(p.renglon);
        if (l == porRenglon.constEnd()) {
            con.RegistraError(sql::nativo::kErrorGeneral,
                              QStringLiteral("La orden de compra %1 no tiene el renglón %2").arg(folio).arg(p.renglon),
                              sql::hresult::kErroresEnComando);
            return false;
        }
        LineaOrden linea = *l;
        linea.importe = p.importe;
        auto n = programas.constFind(linea.ccosto);
        if (n == programas.constEnd()) {
            const auto prog = sql::EjecutaProcedimiento(con, QStringLiteral("COM_VD_NombreProgSProg"),
                                                        {qlonglong(Val(linea.ccosto.mid(10, 3)))});
            if (!prog) return false;
            std::pair<QString, QString> nombres;
            if (!prog->EOF_())
                nombres = {NuloATexto(prog->Campo(QStringLiteral("Programa"))).trimmed(),
                           NuloATexto(prog->Campo(QStringLiteral("SubPrograma"))).trimmed()};
            n = programas.insert(linea.ccosto, nombres);
        }
        linea.programa = n->first;
        linea.subprograma = n->second;
        lineas.push_back(std::move(linea));
    }
    if (!BloqueaCuentasDe(con, lineas)) return false;
    if (!Compromete(con, lineas, *fecha, -1)) return false;
    if (!Parametros().EMP_EnlaceContable) return true;
    const auto prov = con.Ejecuta(QStringLiteral("SELECT p.PRO_Nombre FROM COM_OrdenCOMPRA o "
                                                 "LEFT JOIN GEN_Proveedor p ON p.PRO_Clave = o.PRO_Clave "
                                                 "WHERE o.SMSC_FolioORC = ?"),
                                  {folio});
    if (!prov) return false;
    const QString proveedor = prov->EOF_() ? QString() : NuloATexto(prov->Campo(0)).trimmed();
    for (LineaOrden& l : lineas) l.importe = Menos(Moneda(), l.importe);  // a stored amount negated
    return LibroDeLaOrden(con, ctx.claveEmpresa, folio, *fecha, proveedor, AsignadoDelContexto(ctx, asignado), lineas);
}

std::function<FuenteAsignado(const ConexionRef& contable)> AsignadoDeLaCorrida()
{
    auto leidos = std::make_shared<std::map<std::pair<QString, QString>, std::optional<Moneda>>>();
    return [leidos](const ConexionRef& contable) -> FuenteAsignado {
        return [leidos, contable](const QString& cuenta, const QString& ccosto) -> std::optional<Moneda> {
            const auto clave = std::pair(cuenta, ccosto);
            auto it = leidos->find(clave);
            if (it == leidos->end())
                it = leidos->emplace(clave, AsignadoLeido(contable, cuenta, ccosto, 0)).first;
            return it->second;
        };
    };
}

std::optional<QStringList> LeeMayoresAcoplados(sql::Conexion& con)
{
    const auto rs = con.Ejecuta(QStringLiteral("SELECT EMP_Cuenta FROM GEN_Empresa_CuentasAcopladasConCCosto"));
    if (!rs) return std::nullopt;
    QStringList mayores;
    for (; !rs->EOF_(); rs->MoveNext()) mayores << NuloATexto(rs->Campo(0));
    return mayores;
}

bool CuentaAcopladaEn(const QString& cuenta, const QStringList& mayores)
{
    for (const QString& a : mayores)
        if (cuenta.startsWith(a) && (cuenta.size() == a.size() || cuenta.at(a.size()) == QLatin1Char(' '))) return true;
    return false;
}

namespace {
thread_local const LiberacionDeLineas* tLiberacionDeLineas = nullptr;
}  // namespace

LiberacionDeLineas::LiberacionDeLineas(const sql::Conexion& con, long folioOrden, std::vector<LineaComprometida> l,
                                       const QDate& f, bool sinParciales, const LecturaPreviaLiberacion* previa)
    : lineas(std::move(l)), fecha(f), sinParciales(sinParciales), previa(previa), con_(&con), folio_(folioOrden),
      previa_(tLiberacionDeLineas)
{
    tLiberacionDeLineas = this;
}

LiberacionDeLineas::~LiberacionDeLineas() { tLiberacionDeLineas = previa_; }

const LiberacionDeLineas* LiberacionDeLineas::Para(const sql::Conexion& con, long folioOrden)
{
    const LiberacionDeLineas* l = tLiberacionDeLineas;
    return l && l->con_ == &con && l->folio_ == folioOrden ? l : nullptr;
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
