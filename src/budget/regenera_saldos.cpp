#include "budget/regenera_saldos.h"

#include "budget/comprometido.h"
#include "budget/mascaras_contables.h"
#include "core/basedatos.h"
#include "core/condiciones.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"

namespace provexa {

const QString kBeneficiarioCancelacion = QStringLiteral("* * CANCELACIÓN * *");
const QString kBeneficiarioChequeCancelado = QStringLiteral("* * CHEQUE CANCELADO * *");

namespace {

QString Clave(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QStringLiteral("") : t;
}

// Year and month (YYYYMM) of a date column, as each engine writes it.
QString AnioMes(const QString& columna, sql::Motor motor)
{
    if (motor == sql::Motor::PostgreSQL)
        return QStringLiteral("(CAST(EXTRACT(YEAR FROM %1) AS INTEGER) * 100 + CAST(EXTRACT(MONTH FROM %1) AS INTEGER))")
            .arg(columna);
    return QStringLiteral("(CAST(strftime('%Y', %1) AS INTEGER) * 100 + CAST(strftime('%m', %1) AS INTEGER))").arg(columna);
}

// The rows of a cost centre and of every cost centre beneath it. (Bound texts are right-trimmed:
// the blank is added in the statement.)
CondicionSQL CondicionCCosto(const QString& columna, const QString& cc)
{
    return CondicionSQL(QStringLiteral("(%1 = ? OR SUBSTR(%1, 1, ?) = ? || ' ')").arg(columna),
                        {cc, int(cc.size() + 1), cc});
}

struct Corrida {
    sql::Conexion& con;
    CondicionSQL libro;      // the run's ledger rows
    CondicionSQL comprometido;  // the committed rows rebuilt
    int inicioPartida = 0, largoPartida = 0;
    const AvanceRegeneracion& avance;

    void Avanza(int porcentaje, const QString& etapa) const
    {
        if (avance) avance(porcentaje, etapa);
    }
    RecordsetRef Ejecuta(const QString& sql, const QVariantList& v) { return con.Ejecuta(sql, v); }
    static QString Donde(const CondicionSQL& c) { return c.Vacia() ? QString() : QStringLiteral(" WHERE ") + c.texto; }
};

// The position and width of the budget item inside a formatted account, from the account mask:
// no account of the ledger, however short, decides it for the others.
void PosicionPartida(Corrida& r)
{
    const int nivel = NivelPartidaEnCuenta(Parametros().EMP_PttosNivelPartidaenCuenta);
    if (nivel < 1 || nivel > int(gLongitudesCuenta.size())) return;
    int inicio = 1;
    for (int i = 0; i < nivel - 1; ++i) inicio += gLongitudesCuenta[size_t(i)] + 1;
    r.inicioPartida = inicio;
    r.largoPartida = gLongitudesCuenta[size_t(nivel - 1)];
}

// The budget item a row takes from its account: the alternate item of a destination stays, and
// so does the item of an account too short to hold the level (an account of fewer levels).
QString PartidaNueva(const Corrida& r)
{
    if (r.largoPartida == 0)
        return QStringLiteral("CASE WHEN QPC_PartidaAlterna = 0 THEN '' ELSE QPC_Partida END");
    return QStringLiteral("CASE WHEN QPC_PartidaAlterna = 0 AND LENGTH(QPC_Cuenta) >= %1 "
                          "THEN SUBSTR(QPC_Cuenta, %2, %3) ELSE QPC_Partida END")
        .arg(r.inicioPartida + r.largoPartida - 1)
        .arg(r.inicioPartida)
        .arg(r.largoPartida);
}

// Rewrites the budget items of the run from the accounts. Rows of one account and cost centre
// whose different items become one are merged into one group: renumbered in ledger order (each
// row keeps its amounts, so the group's balance is their sum), and their accounts reported.
bool RescribePartidas(Corrida& r, QStringList& fusionadas)
{
    const QString nueva = PartidaNueva(r);
    const QString donde = Corrida::Donde(r.libro);
    // Most runs find every item already right: then there is nothing to merge or rewrite.
    CondicionSQL cambia = r.libro;
    cambia.Y(CondicionSQL(QStringLiteral("QPC_Partida <> ") + nueva));
    const auto alguna = r.Ejecuta(QStringLiteral("SELECT 1 FROM COM_VDReporteSolicPago") + Corrida::Donde(cambia) +
                                      QStringLiteral(" LIMIT 1"),
                                  cambia.valores);
    if (!alguna) return false;
    if (alguna->EOF_()) return true;
    const auto rs = r.Ejecuta(QStringLiteral("SELECT DISTINCT c FROM (SELECT QPC_Cuenta AS c, QPC_CCosto AS cc, ") + nueva +
                                  QStringLiteral(" AS np, MIN(QPC_Partida) AS pmin, MAX(QPC_Partida) AS pmax "
                                                 "FROM COM_VDReporteSolicPago") +
                                  donde + QStringLiteral(" GROUP BY QPC_Cuenta, QPC_CCosto, ") + nueva +
                                  QStringLiteral(") g WHERE pmin <> pmax ORDER BY c"),
                              r.libro.valores);
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) fusionadas << NuloATexto(rs->Campo(0)).trimmed();
    if (!fusionadas.isEmpty()) {
        // First every row of a merged group takes its new number negated (no key is taken
        // twice meanwhile), then its new item and the number itself.
        if (!r.Ejecuta(QStringLiteral("UPDATE COM_VDReporteSolicPago SET QPC_Consecutivo = -s.k FROM ("
                                      "SELECT c, cc, p, n, ROW_NUMBER() OVER (PARTITION BY c, cc, np "
                                      "ORDER BY f NULLS FIRST, p, n) AS k, "
                                      "MIN(p) OVER (PARTITION BY c, cc, np) AS pmin, "
                                      "MAX(p) OVER (PARTITION BY c, cc, np) AS pmax FROM ("
                                      "SELECT QPC_Cuenta AS c, QPC_CCosto AS cc, QPC_Partida AS p, QPC_Consecutivo AS n, "
                                      "QPC_FechaComprometido AS f, ") +
                           nueva + QStringLiteral(" AS np FROM COM_VDReporteSolicPago") + donde +
                           QStringLiteral(") b) s WHERE s.pmin <> s.pmax AND COM_VDReporteSolicPago.QPC_Cuenta = s.c AND "
                                          "COM_VDReporteSolicPago.QPC_CCosto = s.cc AND "
                                          "COM_VDReporteSolicPago.QPC_Partida = s.p AND "
                                          "COM_VDReporteSolicPago.QPC_Consecutivo = s.n"),
                       r.libro.valores))
            return false;
        CondicionSQL negativos = r.libro;
        negativos.Y(CondicionSQL(QStringLiteral("QPC_Consecutivo < 0")));
        if (!r.Ejecuta(QStringLiteral("UPDATE COM_VDReporteSolicPago SET QPC_Partida = ") + nueva +
                           QStringLiteral(", QPC_Consecutivo = -QPC_Consecutivo") + Corrida::Donde(negativos),
                       negativos.valores))
            return false;
    }
    return r.Ejecuta(QStringLiteral("UPDATE COM_VDReporteSolicPago SET QPC_Partida = ") + nueva + Corrida::Donde(cambia),
                     cambia.valores) != nullptr;
}

// The work table of a run: each ledger row's new figures, month and change to the balance. On
// SQLite it is keyed by the ledger row's rowid and filled in that order, so the rewrite of the
// ledger walks both tables in step instead of looking each row up by its key.
const QString kTablaTrabajo = QStringLiteral("regen_saldos_filas");
// Each group's change to the balance and balance in each month, from the work table: fewer
// rows than the ledger, from which both committed tables take their balances.
const QString kTablaMeses = QStringLiteral("regen_saldos_meses");

bool CreaTablaTrabajo(Corrida& r)
{
    return r.Ejecuta(QStringLiteral("DROP TABLE IF EXISTS ") + kTablaTrabajo, {}) != nullptr &&
           r.Ejecuta(QStringLiteral("DROP TABLE IF EXISTS ") + kTablaMeses, {}) != nullptr &&
           r.Ejecuta(QStringLiteral("CREATE TEMPORARY TABLE ") + kTablaTrabajo +
                         QStringLiteral(" (") +
                         (r.con.motor() == sql::Motor::SQLite ? QStringLiteral("rid INTEGER PRIMARY KEY, ") : QString()) +
                         QStringLiteral("c VARCHAR(50) NOT NULL, cc VARCHAR(50) NOT NULL, p VARCHAR(50) NOT NULL, "
                                        "n INTEGER NOT NULL, com NUMERIC(18,4), liq NUMERIC(18,4), ben VARCHAR(150), "
                                        "saldo NUMERIC(18,4), acu NUMERIC(18,4), ym INTEGER, d NUMERIC(18,4))"),
                     {}) != nullptr;
}

// Each row's committed amount, exercised amount, payee, balance and exercised total, in one
// pass over the run's rows in ledger order: a select of columns (rid,) c, cc, p, n, com, liq,
// ben, saldo, acu, ym, d (the row's change to the balance); its values are appended to `v`.
QString FilasCalculadas(const Corrida& r, QVariantList& v)
{
    v << kBeneficiarioCancelacion << kBeneficiarioChequeCancelado << kBeneficiarioCancelacion;
    v << r.libro.valores;
    const QString anioMes = AnioMes(QStringLiteral("QPC_FechaComprometido"), r.con.motor());
    const bool sqlite = r.con.motor() == sql::Motor::SQLite;
    return QStringLiteral(
               "SELECT %3c, cc, p, n, com, liq, ben, ROUND(SUM(delta) OVER w, 4) AS saldo, "
               "CASE WHEN liq = 0 AND ap = 0 THEN 0 "
               "ELSE ROUND(FIRST_VALUE(CASE WHEN ap = 1 THEN acu ELSE 0 END) OVER w + SUM(liq) OVER w, 4) END AS acu, "
               "ym, delta AS d "
               "FROM (SELECT %3c, cc, p, n, f, liq, acu, ap, ym, "
               "c0 - liq AS delta, "
               "CASE WHEN caso = 0 THEN c0 ELSE 0 END AS com, "
               "CASE WHEN caso = 1 THEN ? WHEN caso = 2 THEN ? WHEN canc = 1 AND c0 < 0 THEN ? ELSE ben END AS ben "
               "FROM (SELECT %4QPC_Cuenta AS c, QPC_CCosto AS cc, QPC_Partida AS p, QPC_Consecutivo AS n, "
               "QPC_FechaComprometido AS f, QPC_Liquidado AS liq, qpc_acumulado AS acu, QPC_Beneficiario AS ben, "
               "%1 AS ym, "
               "CASE WHEN QPC_Liquidado < 0 AND QPC_Comprometido < 0 THEN 0 ELSE QPC_Comprometido END AS c0, "
               "CASE WHEN QPC_Saldo = 0 AND QPC_Comprometido = 0 AND QPC_Liquidado = 0 THEN 1 ELSE 0 END AS ap, "
               "CASE WHEN QPC_Cancelacion <> 0 THEN 1 ELSE 0 END AS canc, "
               "CASE WHEN QPC_Cancelacion <> 0 AND QPC_Liquidado < 0 THEN "
               "CASE WHEN TRIM(COALESCE(QPC_Poliza, '')) <> '' THEN 1 ELSE 2 END ELSE 0 END AS caso "
               "FROM COM_VDReporteSolicPago%2) b) d "
               "WINDOW w AS (PARTITION BY c, cc, p ORDER BY f NULLS FIRST, n "
               "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)%5")
        .arg(anioMes, Corrida::Donde(r.libro), sqlite ? QStringLiteral("rid, ") : QString(),
             sqlite ? QStringLiteral("rowid AS rid, ") : QString(), sqlite ? QStringLiteral(" ORDER BY rid") : QString());
}

bool LlenaTablaTrabajo(Corrida& r, long& filas)
{
    QVariantList v;
    const QString select = FilasCalculadas(r, v);
    const bool sqlite = r.con.motor() == sql::Motor::SQLite;
    filas = r.con.EjecutaCambio(QStringLiteral("INSERT INTO ") + kTablaTrabajo +
                                    (sqlite ? QStringLiteral(" (rid, ") : QStringLiteral(" (")) +
                                    QStringLiteral("c, cc, p, n, com, liq, ben, saldo, acu, ym, d) ") + select,
                                v);
    return filas >= 0;
}

// The ledger rows' new figures, from the computed rows `s` (rows whose figures are already
// right are not written again); `enlace` ties a ledger row to its computed row.
QString ActualizaLibro(const QString& origen, const QString& enlace)
{
    return QStringLiteral("UPDATE COM_VDReporteSolicPago SET QPC_Comprometido = s.com, QPC_Liquidado = s.liq, "
                          "QPC_Saldo = s.saldo, QPC_Beneficiario = s.ben, qpc_acumulado = s.acu, "
                          "QPC_Disponible = ROUND(QPC_Asignado - s.acu, 4) FROM ") +
           origen + QStringLiteral(" s WHERE ") + enlace +
           QStringLiteral(" AND (QPC_Comprometido <> s.com OR QPC_Liquidado <> s.liq OR QPC_Saldo <> s.saldo OR "
                          "qpc_acumulado <> s.acu OR QPC_Disponible <> ROUND(QPC_Asignado - s.acu, 4) OR "
                          "COALESCE(QPC_Beneficiario, '') <> COALESCE(s.ben, ''))");
}

// Each group's change to the balance in each month (ym NULL for rows without a date, which come
// first in the ledger) and its balance at the month's end, from the computed rows `origen`.
QString CambiosPorMes(const QString& origen)
{
    return QStringLiteral("SELECT c, cc, p, ym, SUM(d) AS d, ROUND(SUM(SUM(d)) OVER (PARTITION BY c, cc, p "
                          "ORDER BY ym NULLS FIRST ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW), 4) AS saldo "
                          "FROM ") +
           origen + QStringLiteral(" GROUP BY c, cc, p, ym");
}

// The balance after the last movement of each month (`mensual`), or after the last of all, of
// every budget item, from its changes and balances by month `meses`; the items that share a
// committed key are added up. The key is formed only for those rows. The statement takes one
// value (`soloCuenta`).
QString Comprometido(const QString& meses, bool mensual)
{
    const QString origen = mensual ? meses
                                   : QStringLiteral("(SELECT c, cc, p, ROUND(SUM(d), 4) AS saldo FROM ") + meses +
                                         QStringLiteral(" GROUP BY c, cc, p) t");
    const QString clave = ExpresionCCostoComprometido(QStringLiteral("c"), QStringLiteral("cc"), QStringLiteral("p"));
    const QString mes = mensual ? QStringLiteral(", ym") : QString();
    return QStringLiteral("INSERT INTO %1 (PRE_Cuenta, PRE_CCosto, PRE_Importe%2) SELECT c, k, ROUND(SUM(saldo), 4)%3 "
                          "FROM (SELECT c, ")
               .arg(mensual ? QStringLiteral("COM_PresupuestoComprometido") : QStringLiteral("COM_VDPresupuestoComprometido"),
                    mensual ? QStringLiteral(", PRE_AAAAMM") : QString(), mes) +
           clave + QStringLiteral(" AS k, saldo") + mes + QStringLiteral(" FROM ") + origen +
           (mensual ? QStringLiteral(" WHERE ym IS NOT NULL) x GROUP BY c, k, ym "
                                     "ON CONFLICT (PRE_Cuenta, PRE_CCosto, PRE_AAAAMM)")
                    : QStringLiteral(") x GROUP BY c, k ON CONFLICT (PRE_Cuenta, PRE_CCosto)")) +
           QStringLiteral(" DO UPDATE SET PRE_Importe = excluded.PRE_Importe");
}

// PostgreSQL: the computed rows once, held by the statement, feed the ledger's update and both
// committed tables, with no work table to write, read back and analyse. The rows computed.
long CalculaYEscribe(Corrida& r, int soloCuenta)
{
    QVariantList v;
    const QString s = FilasCalculadas(r, v);
    v << soloCuenta << soloCuenta;
    const auto rs = r.Ejecuta(
        QStringLiteral("WITH s AS MATERIALIZED (") + s + QStringLiteral("), g AS MATERIALIZED (") +
            CambiosPorMes(QStringLiteral("s")) + QStringLiteral("), u AS (") +
            ActualizaLibro(QStringLiteral("s"), QStringLiteral("COM_VDReporteSolicPago.QPC_Cuenta = s.c AND "
                                                                 "COM_VDReporteSolicPago.QPC_CCosto = s.cc AND "
                                                                 "COM_VDReporteSolicPago.QPC_Partida = s.p AND "
                                                                 "COM_VDReporteSolicPago.QPC_Consecutivo = s.n")) +
            QStringLiteral(" RETURNING 1), m AS (") + Comprometido(QStringLiteral("g"), true) +
            QStringLiteral(" RETURNING 1), a AS (") + Comprometido(QStringLiteral("g"), false) +
            QStringLiteral(" RETURNING 1) SELECT COUNT(*) FROM s"),
        v);
    if (!rs || rs->EOF_()) return -1;
    return rs->Campo(0).toLongLong();
}

bool Corre(Corrida& r, long& filas, QStringList& fusionadas)
{
    PosicionPartida(r);
    // The window sort and the join of a whole ledger stay in memory instead of spilling to disk
    // in small batches; for this transaction only.
    if (r.con.motor() == sql::Motor::PostgreSQL && !r.Ejecuta(QStringLiteral("SET LOCAL work_mem = '256MB'"), {}))
        return false;
    r.Avanza(5, QStringLiteral("Partidas"));
    if (!RescribePartidas(r, fusionadas)) return false;
    r.Avanza(15, QStringLiteral("Comprometido"));

    for (const char* tabla : {"COM_PresupuestoComprometido", "COM_VDPresupuestoComprometido"})
        if (!r.Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)) + Corrida::Donde(r.comprometido),
                       r.comprometido.valores))
            return false;
    r.Avanza(25, QStringLiteral("Saldos"));

    const int soloCuenta = Parametros().EMP_PttosValidarSoloCuenta ? 1 : 0;
    if (r.con.motor() == sql::Motor::PostgreSQL) {
        filas = CalculaYEscribe(r, soloCuenta);
        if (filas < 0) return false;
        r.Avanza(100, QString());
        return true;
    }
    if (!CreaTablaTrabajo(r) || !LlenaTablaTrabajo(r, filas)) return false;
    r.Avanza(55, QStringLiteral("Saldos"));
    if (!r.Ejecuta(ActualizaLibro(kTablaTrabajo, QStringLiteral("COM_VDReporteSolicPago.rowid = s.rid")), {}))
        return false;
    r.Avanza(85, QStringLiteral("Comprometido"));
    if (!r.Ejecuta(QStringLiteral("CREATE TEMPORARY TABLE ") + kTablaMeses + QStringLiteral(" AS ") +
                       CambiosPorMes(kTablaTrabajo),
                   {}) ||
        !r.Ejecuta(Comprometido(kTablaMeses, true), {soloCuenta}) ||
        !r.Ejecuta(Comprometido(kTablaMeses, false), {soloCuenta}))
        return false;
    if (!r.Ejecuta(QStringLiteral("DROP TABLE ") + kTablaTrabajo, {}) ||
        !r.Ejecuta(QStringLiteral("DROP TABLE ") + kTablaMeses, {}))
        return false;
    r.Avanza(100, QString());
    return true;
}

}  // namespace

CacheAmplia::CacheAmplia(sql::Conexion& con) : con_(con)
{
    if (con_.motor() != sql::Motor::SQLite) return;
    const auto rs = con_.Ejecuta(QStringLiteral("PRAGMA cache_size"));
    if (!rs || rs->EOF_()) return;
    anterior_ = rs->Campo(0);
    con_.Ejecuta(QStringLiteral("PRAGMA cache_size = -262144"));
}

CacheAmplia::~CacheAmplia()
{
    if (anterior_.isValid()) con_.Ejecuta(QStringLiteral("PRAGMA cache_size = ") + QString::number(anterior_.toLongLong()));
}

ResultadoRegeneracion RegeneraSaldosLibro(const ConexionRef& con, const QString& cuenta, const QString& ccosto,
                                          const AvanceRegeneracion& avance)
{
    const QString cta = Clave(cuenta);
    const QString cc = Clave(ccosto);
    Corrida r{*con, {}, {}, 0, 0, avance};
    if (!cta.isEmpty()) {
        r.libro.Y(CondicionSQL(QStringLiteral("QPC_Cuenta = ?"), {cta}));
        r.comprometido.Y(CondicionSQL(QStringLiteral("PRE_Cuenta = ?"), {cta}));
    }
    if (!cc.isEmpty()) {
        // A cost centre typed to its first levels takes every cost centre beneath it; coupled
        // accounts keep their committed rows under the cost centre and the budget item, which
        // the same condition takes. The rows rebuilt and the committed rows emptied are chosen
        // alike.
        r.libro.Y(CondicionCCosto(QStringLiteral("QPC_CCosto"), cc));
        r.comprometido.Y(CondicionCCosto(QStringLiteral("PRE_CCosto"), cc));
    }
    ResultadoRegeneracion res;
    const CacheAmplia cache(*con);
    if (!con->BeginTrans()) return res;
    long filas = 0;
    QStringList fusionadas;
    if (!Corre(r, filas, fusionadas)) {
        con->RollbackTrans();
        return res;
    }
    if (!con->CommitTrans()) return res;
    res.ok = true;
    res.filas = filas;
    res.cuentasFusionadas = fusionadas;
    return res;
}

ResultadoRegeneracion RegeneraSaldos(const QString& cuenta, const QString& ccosto, const AvanceRegeneracion& avance)
{
    for (int intento = 0; intento < kMaxReintentos; ++intento) {
        gConexion->LimpiaErrores();
        const ResultadoRegeneracion r = RegeneraSaldosLibro(gConexion, cuenta, ccosto, avance);
        if (r.ok) {
            if (!r.cuentasFusionadas.isEmpty())
                Mensaje(QStringLiteral("Los movimientos de partidas distintas que la cuenta lleva a una sola se "
                                       "sumaron en esa partida en las cuentas:\n") +
                            r.cuentasFusionadas.join(QLatin1Char('\n')),
                        Icono::Informacion, QStringLiteral("Regeneración de saldos"));
            return r;
        }
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(gConexion, reintentar, nativo);
        if (!reintentar) break;
    }
    Mensaje(QStringLiteral("No se pudo concluir la regeneración de saldos; los saldos quedan como estaban."),
            Icono::Critico, QStringLiteral("Regeneración de saldos"));
    return {};
}

}  // namespace provexa
