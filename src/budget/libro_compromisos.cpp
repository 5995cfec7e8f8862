#include "budget/libro_compromisos.h"

#include <QDate>

#include "budget/comprometido.h"
#include "budget/presupuesto_cuenta.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"
#include "platform/texto/decimal.h"

namespace provexa {

using sql::LlamadaProcedimiento;

namespace {

enum class Escritor { Orden, Recibo, ReciboAnterior, SaldoInicial, Obra };

QString Texto(const QVariant& v)
{
    const QString t = NuloATexto(v).trimmed();
    return t.isEmpty() ? QStringLiteral("") : t;
}

bool Marca(const QVariant& v) { return NuloADoble(v) != 0; }

// A date given as a date or as its text (YYYYMMDD among others); Null when none.
QVariant Fecha(const QVariant& v)
{
    if (v.isNull() || NuloATexto(v).trimmed().isEmpty()) return {};
    const QDate d = NuloAFecha(v);
    return d.isValid() ? QVariant(d) : QVariant();
}

bool Escribe(LlamadaProcedimiento& p, Escritor e)
{
    MovimientoLibro m;
    m.cuenta = Texto(p.Arg(3));
    m.ccosto = Texto(p.Arg(4));
    m.partida = Texto(p.Arg(9));
    m.folio = p.Arg(7).toLongLong();
    const Moneda comprometidoDado = ImporteLeido(p.Arg(11));
    const Moneda liquidadoDado = ImporteLeido(p.Arg(12));
    const bool ejerce = Marca(p.Arg(15));

    m.comprometido = comprometidoDado;
    m.liquidado = liquidadoDado;
    switch (e) {
    case Escritor::Orden:
        m.tipo = 2;
        m.cancelacion = ejerce && Marca(p.Arg(16));
        [[fallthrough]];
    case Escritor::Recibo:
    case Escritor::ReciboAnterior:
        if (ejerce) m.comprometido = {};
        else m.liquidado = {};
        if (e == Escritor::Recibo)
            m.cancelacion =
                p.args.size() >= 18 ? Marca(p.Arg(17)) : (Marca(p.Arg(16)) && liquidadoDado < Moneda() && ejerce);
        break;
    case Escritor::SaldoInicial:
        m.comprometido = m.liquidado = {};
        m.apertura = liquidadoDado;
        m.esApertura = true;
        break;
    case Escritor::Obra:
        m.tipo = 3;
        m.cancelacion = Marca(p.Arg(17));
        break;
    }

    if (e == Escritor::Orden && !m.partida.isEmpty()) {
        bool ok = true;
        const auto alt = PartidaAlternaDestino(std::shared_ptr<sql::Conexion>(&p.con, [](sql::Conexion*) {}), m.folio, ok);
        if (!ok) return false;
        m.partidaAlterna = alt && *alt == m.partida;
    }
    m.fechaComprometido = Fecha(p.Arg(5)).toDate();
    m.fechaEjercido = Fecha(p.Arg(6)).toDate();
    m.mes = NuloATexto(p.Arg(13)).trimmed();
    if (m.mes.size() == 1) m.mes.prepend(QLatin1Char('0'));
    m.poliza = Texto(p.Arg(8));
    m.beneficiario = Texto(p.Arg(10));
    m.obra = e == Escritor::Obra ? Texto(p.Arg(0)) : QStringLiteral("");
    m.programa = Texto(p.Arg(0));
    m.subprograma = Texto(p.Arg(1));
    m.asignado = ImporteLeido(p.Arg(14));
    return EscribeMovimientosLibro(p.con, {m});
}

// The movements of one call wait in a table of the session, then go into the ledger in one
// statement that numbers them and carries the running figures on from each group's rows.
const QString kTablaNuevos = QStringLiteral("libro_movimientos_nuevos");
constexpr int kColumnasNuevos = 22;
// Rows per multi-row insert: well under both engines' limits on bound values.
constexpr int kFilasPorLote = 400;

bool PreparaTablaNuevos(sql::Conexion& con)
{
    // The table lives as long as the session: created once, emptied at every call.
    if (!con.Ejecuta(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS ") + kTablaNuevos +
                     QStringLiteral(" (orden INTEGER NOT NULL, c VARCHAR(50) NOT NULL, cc VARCHAR(50) NOT NULL, "
                                    "p VARCHAR(50) NOT NULL, folio INTEGER, tipo SMALLINT, fcom DATETIME NULL, "
                                    "feje DATETIME NULL, mes VARCHAR(2), poliza VARCHAR(20), ben VARCHAR(150), "
                                    "obra VARCHAR(150), prog VARCHAR(150), sprog VARCHAR(150), com NUMERIC(18,4), "
                                    "liq NUMERIC(18,4), aper NUMERIC(18,4), asig NUMERIC(18,4), ap SMALLINT, "
                                    "canc SMALLINT, alt SMALLINT, x SMALLINT)")))
        return false;
    return con.Ejecuta(QStringLiteral("DELETE FROM ") + kTablaNuevos) != nullptr;
}

QVariant FechaONulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

bool LlenaTablaNuevos(sql::Conexion& con, const std::vector<MovimientoLibro>& movimientos)
{
    const QString fila = QStringLiteral("(") + QStringLiteral("?, ").repeated(kColumnasNuevos - 1) + QStringLiteral("?)");
    for (size_t inicio = 0; inicio < movimientos.size(); inicio += kFilasPorLote) {
        const size_t fin = std::min(movimientos.size(), inicio + kFilasPorLote);
        QStringList filas;
        QVariantList v;
        v.reserve(int(fin - inicio) * kColumnasNuevos);
        for (size_t i = inicio; i < fin; ++i) {
            const MovimientoLibro& m = movimientos[i];
            filas << fila;
            v << qlonglong(i) << m.cuenta << m.ccosto << m.partida << m.folio << m.tipo
              << FechaONulo(m.fechaComprometido) << FechaONulo(m.fechaEjercido) << m.mes << m.poliza << m.beneficiario
              << m.obra << m.programa << m.subprograma << TextoDecimal(m.comprometido.ADoble(), 4)
              << TextoDecimal(m.liquidado.ADoble(), 4) << TextoDecimal(m.apertura.ADoble(), 4)
              << TextoDecimal(m.asignado.ADoble(), 4) << (m.esApertura ? 1 : 0) << (m.cancelacion ? 1 : 0)
              << (m.partidaAlterna ? 1 : 0) << 0;
        }
        if (!con.Ejecuta(QStringLiteral("INSERT INTO ") + kTablaNuevos + QStringLiteral(" VALUES ") +
                             filas.join(QStringLiteral(", ")),
                         v))
            return false;
    }
    return true;
}

// Each new row continues its group: row number after the group's last, balance and exercised
// total after the group's.
bool PasaAlLibro(sql::Conexion& con)
{
    const QString acumulado = QStringLiteral("(COALESCE(g.acu, 0) + SUM(n.liq + n.aper) OVER w)");
    return con.Ejecuta(
               QStringLiteral(
                   "INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, SPA_Folio, "
                   "QPC_Tipo, QPC_FechaComprometido, QPC_FechaEjercido, QPC_Mes, QPC_Poliza, QPC_Beneficiario, QPC_Obra, "
                   "QPC_Programa, QPC_SubPrograma, QPC_Comprometido, QPC_Liquidado, QPC_Saldo, qpc_acumulado, "
                   "QPC_Asignado, QPC_Disponible, QPC_Cancelacion, QPC_PartidaAlterna) "
                   "SELECT n.c, n.cc, n.p, COALESCE(g.ultimo, 0) + ROW_NUMBER() OVER w, n.folio, n.tipo, n.fcom, n.feje, "
                   "n.mes, n.poliza, n.ben, n.obra, n.prog, n.sprog, n.com, n.liq, "
                   "ROUND(COALESCE(g.saldo, 0) + SUM(n.com - n.liq) OVER w, 4), "
                   "CASE WHEN n.liq <> 0 OR n.ap = 1 THEN ROUND(%1, 4) ELSE 0 END, n.asig, "
                   "CASE WHEN n.liq <> 0 OR n.ap = 1 THEN ROUND(n.asig - %1, 4) ELSE n.asig END, n.canc, n.alt "
                   "FROM %2 n LEFT JOIN (SELECT q.QPC_Cuenta AS c, q.QPC_CCosto AS cc, q.QPC_Partida AS p, "
                   "MAX(q.QPC_Consecutivo) AS ultimo, SUM(q.QPC_Comprometido - q.QPC_Liquidado) AS saldo, "
                   "SUM(CASE WHEN q.QPC_Comprometido = 0 AND q.QPC_Liquidado = 0 THEN q.qpc_acumulado "
                   "ELSE q.QPC_Liquidado END) AS acu "
                   "FROM COM_VDReporteSolicPago q JOIN (SELECT DISTINCT c, cc, p FROM %2) k "
                   "ON q.QPC_Cuenta = k.c AND q.QPC_CCosto = k.cc AND q.QPC_Partida = k.p "
                   "GROUP BY q.QPC_Cuenta, q.QPC_CCosto, q.QPC_Partida) g "
                   "ON g.c = n.c AND g.cc = n.cc AND g.p = n.p "
                   "WINDOW w AS (PARTITION BY n.c, n.cc, n.p ORDER BY n.orden "
                   "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)")
                   .arg(acumulado, kTablaNuevos)) != nullptr;
}

bool NombreProgSProg(LlamadaProcedimiento& p)
{
    const auto rs = p.Ejecuta(
        QStringLiteral("SELECT g.PRG_Descripcion AS Programa, COALESCE(s.SPRG_Descripcion, '') AS SubPrograma "
                       "FROM GEN_Programa g LEFT JOIN GEN_SubPrograma s ON s.PRG_Clave = g.PRG_Clave AND s.SPRG_Clave = ? "
                       "WHERE g.PRG_Clave = ?"),
        {Texto(p.Arg(0)), Texto(p.Arg(0))});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool ReprocesarSaldos(LlamadaProcedimiento& p)
{
    QString condicion = NuloATexto(p.Arg(0)).trimmed();
    if (condicion.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive)) condicion = condicion.mid(6);
    const QVariantList valores = p.args.mid(1);
    const auto rs = p.Ejecuta(QStringLiteral("SELECT * FROM COM_VDReporteSolicPago") +
                                  (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion) +
                                  QStringLiteral(" ORDER BY QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                                 "QPC_FechaComprometido, QPC_Consecutivo"),
                              valores);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool ReporteSolicPago(LlamadaProcedimiento& p)
{
    const QString cuenta = Texto(p.Arg(0));
    const QString ccosto = Texto(p.Arg(1));
    const QDate desde = NuloAFecha(p.Arg(2), QDate(1900, 1, 1));
    const QDate hasta = NuloAFecha(p.Arg(3), QDate(9999, 12, 31)).addDays(1);
    QVariantList v{cuenta};
    QString sql = QStringLiteral(
        "SELECT q.*, r.SPA_Referencia FROM COM_VDReporteSolicPago q "
        "LEFT JOIN COM_VDReciboSolicPago r ON q.QPC_Tipo = 1 AND r.SPA_Folio = q.SPA_Folio "
        "WHERE q.QPC_Cuenta = ?");
    if (!ccosto.isEmpty()) {
        sql += QStringLiteral(" AND q.QPC_CCosto = ?");
        v << ccosto;
    }
    sql += QStringLiteral(" AND ((q.QPC_FechaComprometido >= ? AND q.QPC_FechaComprometido < ?) OR "
                          "(q.QPC_FechaEjercido >= ? AND q.QPC_FechaEjercido < ?)) "
                          "ORDER BY q.QPC_CCosto, q.QPC_Partida, q.QPC_FechaComprometido, q.QPC_Consecutivo");
    v << desde << hasta << desde << hasta;
    const auto rs = p.Ejecuta(sql, v);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

}  // namespace

bool EscribeMovimientosLibro(sql::Conexion& con, const std::vector<MovimientoLibro>& movimientos)
{
    if (movimientos.empty()) return true;
    QStringList cuentas;
    for (const MovimientoLibro& m : movimientos) cuentas << m.cuenta;
    return con.Atomico([&] {
        return BloqueaClavesPresupuesto(con, cuentas) && PreparaTablaNuevos(con) && LlenaTablaNuevos(con, movimientos) &&
               PasaAlLibro(con);
    });
}

void RegistraProcedimientosLibroCompromisos()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ActualizaReporteCompromisoOC"),
                               [](LlamadaProcedimiento& p) { return Escribe(p, Escritor::Orden); });
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ActualizaReporteCompromiso"),
                               [](LlamadaProcedimiento& p) { return Escribe(p, Escritor::Recibo); });
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ActualizaReporteCompromisoAnt"),
                               [](LlamadaProcedimiento& p) { return Escribe(p, Escritor::ReciboAnterior); });
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ActualizaReporteCompromisoSaldoIni"),
                               [](LlamadaProcedimiento& p) { return Escribe(p, Escritor::SaldoInicial); });
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ActualizaReporteCompromisoObra"),
                               [](LlamadaProcedimiento& p) { return Escribe(p, Escritor::Obra); });
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_NombreProgSProg"), NombreProgSProg);
    sql::RegistraProcedimiento(QStringLiteral("COM_VDReprocesarSaldos"), ReprocesarSaldos);
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ReporteSolicPago"), ReporteSolicPago);
}

}  // namespace provexa
