#include "budget/regenera_saldos.h"


#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "accountinglink/mascaras_contables.h"
#include "budget/comprometido.h"
#include "budget/libro_compromisos.h"
#include "core/basedatos.h"
#include "core/condiciones.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/ajustes_transaccion.h"
#include "platform/sql/cache_amplia.h"
#include "platform/sql/capacidades.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/estadisticas.h"
#include "platform/sql/lectura_directa.h"
#include "platform/sql/lote_filas.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/transaccion.h"

namespace provexa {

const QString kBeneficiarioCancelacion = QStringLiteral("* * CANCELACIÓN * *");
const QString kBeneficiarioChequeCancelado = QStringLiteral("* * CHEQUE CANCELADO * *");

namespace {

QString Clave(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QStringLiteral("") : t;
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
                                          "COM_VDReporteSolicPago.QPC_Consecutivo = s.n") +
                           (r.libro.Vacia() ? QString() : QStringLiteral(" AND ") + r.libro.texto),
                       r.libro.valores + r.libro.valores))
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

// Each group's change to the balance and balance in each month: fewer rows than the ledger,
// from which both committed tables take their balances (SQLite: a temporary table).
const QString kTablaMeses = QStringLiteral("regen_saldos_meses");

// Each run row's own figures, before the running ones, in one pass over the ledger: a select of
// columns c, cc, p, n, f, liq, acu (as stored), ap (an opening row), ym, delta (the row's change
// to the balance), com and ben, then `extraFila`, which may name columns `extraBase` adds from
// the ledger row. Its values are appended to `v`.
QString FilasPropias(const Corrida& r, QVariantList& v, const QString& extraBase = {}, const QString& extraFila = {})
{
    v << kBeneficiarioCancelacion << kBeneficiarioChequeCancelado << kBeneficiarioCancelacion;
    v << r.libro.valores;
    const QString anioMes = sql::AnioMesSQL(QStringLiteral("QPC_FechaComprometido"), r.con.motor());
    return QStringLiteral(
               "SELECT c, cc, p, n, f, liq, acu, ap, ym, c0 - liq AS delta, "
               "CASE WHEN caso = 0 THEN c0 ELSE 0 END AS com, "
               "CASE WHEN caso = 1 THEN ? WHEN caso = 2 THEN ? WHEN canc = 1 AND c0 < 0 THEN ? ELSE ben END AS ben%3 "
               "FROM (SELECT QPC_Cuenta AS c, QPC_CCosto AS cc, QPC_Partida AS p, QPC_Consecutivo AS n, "
               "QPC_FechaComprometido AS f, QPC_Liquidado AS liq, qpc_acumulado AS acu, QPC_Beneficiario AS ben, "
               "%1 AS ym, "
               "CASE WHEN QPC_Liquidado < 0 AND QPC_Comprometido < 0 THEN 0 ELSE QPC_Comprometido END AS c0, "
               "CASE WHEN QPC_Saldo = 0 AND QPC_Comprometido = 0 AND QPC_Liquidado = 0 THEN 1 ELSE 0 END AS ap, "
               "CASE WHEN QPC_Cancelacion <> 0 THEN 1 ELSE 0 END AS canc, "
               "CASE WHEN QPC_Cancelacion <> 0 AND QPC_Liquidado < 0 THEN "
               "CASE WHEN TRIM(COALESCE(QPC_Poliza, '')) <> '' THEN 1 ELSE 2 END ELSE 0 END AS caso%4 "
               "FROM COM_VDReporteSolicPago%2) b")
        .arg(anioMes, Corrida::Donde(r.libro), extraFila, extraBase);
}

// Each row's committed amount, exercised amount, payee, balance and exercised total, computed
// by the server in ledger order: a select of columns c, cc, p, n, com, liq, ben, saldo, acu, ym,
// d (the row's change to the balance); its values are appended to `v`.
QString FilasCalculadas(const Corrida& r, QVariantList& v)
{
    return QStringLiteral(
               "SELECT c, cc, p, n, com, liq, ben, ROUND(SUM(delta) OVER w, 4) AS saldo, "
               "CASE WHEN liq = 0 AND ap = 0 THEN 0 "
               "ELSE ROUND(FIRST_VALUE(CASE WHEN ap = 1 THEN acu ELSE 0 END) OVER w + SUM(liq) OVER w, 4) END AS acu, "
               "ym, delta AS d FROM (") +
           FilasPropias(r, v) +
           QStringLiteral(") d WINDOW w AS (PARTITION BY c, cc, p ORDER BY f NULLS FIRST, n "
                          "ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)");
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
    // The run's condition again on the ledger side of the update: a run of one account reads
    // only its rows there too.
    const QString delLibro = r.libro.Vacia() ? QString() : QStringLiteral(" AND ") + r.libro.texto;
    v << r.libro.valores;
    v << soloCuenta << soloCuenta;
    const auto rs = r.Ejecuta(
        QStringLiteral("WITH s AS MATERIALIZED (") + s + QStringLiteral("), g AS MATERIALIZED (") +
            CambiosPorMes(QStringLiteral("s")) + QStringLiteral("), u AS (") +
            ActualizaLibro(QStringLiteral("s"), QStringLiteral("COM_VDReporteSolicPago.QPC_Cuenta = s.c AND "
                                                                 "COM_VDReporteSolicPago.QPC_CCosto = s.cc AND "
                                                                 "COM_VDReporteSolicPago.QPC_Partida = s.p AND "
                                                                 "COM_VDReporteSolicPago.QPC_Consecutivo = s.n") +
                                                  delLibro) +
            QStringLiteral(" RETURNING 1), m AS (") + Comprometido(QStringLiteral("g"), true) +
            QStringLiteral(" RETURNING 1), a AS (") + Comprometido(QStringLiteral("g"), false) +
            QStringLiteral(" RETURNING 1) SELECT COUNT(*) FROM s"),
        v);
    if (!rs || rs->EOF_()) return -1;
    return rs->Campo(0).toLongLong();
}

// SQLite has no round trips to save, and its window functions walk a sorted copy of the whole
// ledger once for every running figure. There the run's rows are read once in the table's
// order, with their own figures from the same select the server runs, put in ledger order and
// folded here with exact amounts; only the rows whose figures change are written back, by
// rowid, and each group's months go to a small table from which both committed tables are
// written as on the server.

// One ledger row of the run. Amounts in ten-thousandths.
struct FilaLibro {
    qint64 rid = 0;
    qint64 n = 0;
    int grupo = 0;
    int fecha = -1;  // the commitment date's place among the run's dates; -1 without a date
    int ym = 0;
    bool conMes = false;  // ym holds the row's month
    bool ap = false;      // an opening row
    bool comCambia = false;
    bool escribe = false;   // some figure changes: the row is written
    int beneficiario = -1;  // the new payee among LibroLeido::beneficiarios; -1: it stays
    // As stored, until the fold puts the new balance and exercised total in `saldo` and `acu`.
    int64_t liq = 0, acu = 0, delta = 0, saldo = 0, disponible = 0, asignado = 0;
    QVariant com;
};

struct LibroLeido {
    std::vector<FilaLibro> filas;
    std::vector<qint64> ridGrupo;   // a ledger row of each account, cost centre and item
    std::vector<QString> cuentaGrupo;
    std::vector<QString> beneficiarios;
    bool partidaCambia = false;  // some row's budget item is not the one its account gives
};

// A stored amount as its count of ten-thousandths; false when it cannot be one.
bool DiezmilesimosLeidos(const sql::LecturaDirecta& l, int i, int64_t& d)
{
    using C = sql::LecturaDirecta::Clase;
    switch (l.ClaseDe(i)) {
    case C::Nulo: d = 0; return true;
    case C::Entero: return !__builtin_mul_overflow(l.Entero(i), int64_t(10000), &d);
    default: {
        const double x = std::round(l.Real(i) * 10000.0);
        if (!std::isfinite(x) || std::fabs(x) >= 9.2e18) return false;
        d = int64_t(x);
        return true;
    }
    }
}

// The distinct commitment dates of a run, each with its place in SQLite's order (numbers, then
// texts and blobs byte by byte).
class FechasLibro {
public:
    int Clave(const sql::LecturaDirecta& l, int i)
    {
        using C = sql::LecturaDirecta::Clase;
        const C clase = l.ClaseDe(i);
        if (clase == C::Nulo) return -1;
        buf_.clear();
        if (clase == C::Entero || clase == C::Real) {
            const double d = clase == C::Entero ? double(l.Entero(i)) : l.Real(i);
            buf_.append('\0').append(reinterpret_cast<const char*>(&d), sizeof d);
        } else {
            buf_.append(clase == C::Texto ? '\1' : '\2').append(l.Bytes(i));
        }
        const auto it = ids_.constFind(buf_);
        if (it != ids_.constEnd()) return *it;
        const int id = int(claves_.size());
        ids_.insert(buf_, id);
        claves_.push_back(buf_);
        return id;
    }
    // Each date's place in order, by its key.
    std::vector<int> Lugares() const
    {
        std::vector<int> orden(claves_.size());
        std::iota(orden.begin(), orden.end(), 0);
        std::sort(orden.begin(), orden.end(), [this](int a, int b) { return Menor(claves_[size_t(a)], claves_[size_t(b)]); });
        std::vector<int> lugar(claves_.size());
        for (size_t k = 0; k < orden.size(); ++k)
            lugar[size_t(orden[k])] = k > 0 && !Menor(claves_[size_t(orden[k - 1])], claves_[size_t(orden[k])])
                                          ? lugar[size_t(orden[k - 1])]
                                          : int(k);
        return lugar;
    }

private:
    static bool Menor(const QByteArray& a, const QByteArray& b)
    {
        if (a[0] != b[0]) return a[0] < b[0];
        if (a[0] != '\0') return a < b;
        double x = 0, y = 0;
        std::memcpy(&x, a.constData() + 1, sizeof x);
        std::memcpy(&y, b.constData() + 1, sizeof y);
        return x < y;
    }
    QHash<QByteArray, int> ids_;
    std::vector<QByteArray> claves_;
    QByteArray buf_;
};

// Reads the run's rows with their own figures. Stops early (true, partidaCambia) at the first
// row whose budget item its account changes: the items are rewritten and the rows read again.
bool LeeLibro(Corrida& r, LibroLeido& libro)
{
    QVariantList v;
    const QString propias = FilasPropias(
        r, v,
        QStringLiteral(", rowid AS rid, QPC_Comprometido AS comp0, QPC_Beneficiario AS ben0, QPC_Saldo AS saldo0, "
                       "QPC_Disponible AS disp0, QPC_Asignado AS asig, CASE WHEN QPC_Partida <> ") +
            PartidaNueva(r) + QStringLiteral(" THEN 1 ELSE 0 END AS cp"),
        QStringLiteral(", rid, comp0, ben0, saldo0, disp0, asig, cp"));
    sql::LecturaDirecta l(r.con, QStringLiteral("SELECT rid, c, cc, p, n, f, liq, acu, ap, ym, delta, com, "
                                                "CASE WHEN com <> comp0 THEN 1 ELSE 0 END, "
                                                "CASE WHEN COALESCE(ben0, '') <> COALESCE(ben, '') THEN ben END, "
                                                "saldo0, disp0, asig, cp FROM (") +
                                     propias + QStringLiteral(") d"));
    if (!l.Valida()) {
        if (!l.Fallo())
            r.con.RegistraError(sql::nativo::kErrorGeneral, QStringLiteral("No se pudo leer el libro de compromisos."),
                                sql::hresult::kErroresEnComando);
        return false;
    }
    if (!l.Ejecuta(v)) return false;
    QHash<QByteArray, int> grupos;
    FechasLibro fechas;
    QByteArray clave;
    const auto agregaTexto = [&clave](QByteArrayView t) {
        const qint32 largo = qint32(t.size());
        clave.append(reinterpret_cast<const char*>(&largo), sizeof largo).append(t);
    };
    while (l.Siguiente()) {
        if (l.Entero(17) != 0) {
            libro.partidaCambia = true;
            l.Termina();
            return true;
        }
        FilaLibro x;
        x.rid = l.Entero(0);
        clave.clear();
        for (int i = 1; i <= 3; ++i) agregaTexto(l.Bytes(i));
        const auto g = grupos.constFind(clave);
        if (g != grupos.constEnd()) {
            x.grupo = *g;
        } else {
            x.grupo = int(libro.ridGrupo.size());
            grupos.insert(clave, x.grupo);
            libro.ridGrupo.push_back(x.rid);
            libro.cuentaGrupo.push_back(l.Texto(1));
        }
        x.n = l.Entero(4);
        x.fecha = fechas.Clave(l, 5);
        x.ap = l.Entero(8) != 0;
        x.conMes = l.ClaseDe(9) != sql::LecturaDirecta::Clase::Nulo;
        x.ym = x.conMes ? int(l.Entero(9)) : 0;
        x.com = l.Valor(11);
        x.comCambia = l.Entero(12) != 0;
        if (l.ClaseDe(13) != sql::LecturaDirecta::Clase::Nulo) {
            const QString b = l.Texto(13);
            auto it = std::find(libro.beneficiarios.begin(), libro.beneficiarios.end(), b);
            if (it == libro.beneficiarios.end()) it = libro.beneficiarios.insert(it, b);
            x.beneficiario = int(it - libro.beneficiarios.begin());
        }
        if (!DiezmilesimosLeidos(l, 6, x.liq) || !DiezmilesimosLeidos(l, 7, x.acu) ||
            !DiezmilesimosLeidos(l, 10, x.delta) || !DiezmilesimosLeidos(l, 14, x.saldo) ||
            !DiezmilesimosLeidos(l, 15, x.disponible) || !DiezmilesimosLeidos(l, 16, x.asignado)) {
            l.Termina();
            r.con.RegistraError(sql::nativo::kErrorGeneral,
                                QStringLiteral("Un importe de la cuenta %1 no es válido.").arg(libro.cuentaGrupo[size_t(x.grupo)]),
                                sql::hresult::kErroresEnComando);
            return false;
        }
        libro.filas.push_back(std::move(x));
    }
    if (l.Fallo()) return false;
    const std::vector<int> lugar = fechas.Lugares();
    for (FilaLibro& x : libro.filas)
        if (x.fecha >= 0) x.fecha = lugar[size_t(x.fecha)];
    return true;
}

// One month of a group: its change to the balance and the balance at its end.
struct MesGrupo {
    int grupo;
    bool conMes;
    int ym;
    int64_t d, saldo;
};

// Folds the rows into their running figures in ledger order (within an account, cost centre
// and item: date, rows without one first, then number), writes the rows whose figures change
// and gathers each group's months. False when an amount does not fit its column (the error on
// the connection) or a write failed.
bool DoblaYEscribe(Corrida& r, LibroLeido& libro, std::vector<MesGrupo>& meses)
{
    struct Orden {
        int grupo, fecha;
        qint64 n;
        uint32_t i;
    };
    std::vector<Orden> orden;
    orden.reserve(libro.filas.size());
    for (size_t i = 0; i < libro.filas.size(); ++i) {
        const FilaLibro& x = libro.filas[i];
        orden.push_back({x.grupo, x.fecha, x.n, uint32_t(i)});
    }
    std::sort(orden.begin(), orden.end(), [](const Orden& a, const Orden& b) {
        if (a.grupo != b.grupo) return a.grupo < b.grupo;
        if (a.fecha != b.fecha) return a.fecha < b.fecha;
        return a.n < b.n;
    });
    // SQLite's NUMERIC is floating point: it keeps the column's largest amount as the nearest
    // number it holds (10^14), which reads back a little above it and is still an amount the
    // column holds. Beyond that the balance does not fit.
    const int64_t maximo = std::max(Moneda::MaximoColumna().Diezmilesimos(),
                                    int64_t(std::llround(Moneda::MaximoColumna().ADoble() * 10000.0)));
    const auto cabe = [maximo](int64_t a) { return a >= -maximo && a <= maximo; };
    std::vector<std::pair<int64_t, int64_t>> mesesGrupo;  // (month, Nulls first; change)
    for (size_t desde = 0; desde < orden.size();) {
        const int grupo = orden[desde].grupo;
        const FilaLibro& primera = libro.filas[orden[desde].i];
        const int64_t inicial = primera.ap ? primera.acu : 0;
        int64_t saldo = 0, liquidado = 0;
        bool ok = true;
        mesesGrupo.clear();
        size_t k = desde;
        for (; k < orden.size() && orden[k].grupo == grupo; ++k) {
            FilaLibro& x = libro.filas[orden[k].i];
            int64_t acu = 0, disponible = 0;
            ok = ok && !__builtin_add_overflow(saldo, x.delta, &saldo) &&
                 !__builtin_add_overflow(liquidado, x.liq, &liquidado) && cabe(saldo);
            if (ok && !(x.liq == 0 && !x.ap)) ok = !__builtin_add_overflow(inicial, liquidado, &acu) && cabe(acu);
            ok = ok && !__builtin_sub_overflow(x.asignado, acu, &disponible) && cabe(disponible);
            if (!ok) break;
            x.escribe = x.comCambia || x.beneficiario >= 0 || x.saldo != saldo || x.acu != acu ||
                        x.disponible != disponible;
            x.saldo = saldo;
            x.acu = acu;
            mesesGrupo.emplace_back(x.conMes ? int64_t(x.ym) : std::numeric_limits<int64_t>::min(), x.delta);
        }
        if (!ok) {
            r.con.RegistraError(sql::nativo::kErrorGeneral,
                                QStringLiteral("Un saldo de la cuenta %1 no cabe en su columna.")
                                    .arg(libro.cuentaGrupo[size_t(grupo)]),
                                sql::hresult::kErroresEnComando);
            return false;
        }
        std::stable_sort(mesesGrupo.begin(), mesesGrupo.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        int64_t acumulado = 0;
        for (size_t m = 0; m < mesesGrupo.size();) {
            int64_t d = 0;
            const int64_t ym = mesesGrupo[m].first;
            for (; m < mesesGrupo.size() && mesesGrupo[m].first == ym; ++m) d += mesesGrupo[m].second;
            acumulado += d;
            const bool conMes = ym != std::numeric_limits<int64_t>::min();
            meses.push_back({grupo, conMes, conMes ? int(ym) : 0, d, acumulado});
        }
        desde = k;
    }
    LoteFilas escribe(r.con,
                      QStringLiteral("UPDATE COM_VDReporteSolicPago SET QPC_Comprometido = v.column1, "
                                     "QPC_Saldo = v.column2, qpc_acumulado = v.column3, "
                                     "QPC_Disponible = ROUND(QPC_Asignado - v.column3, 4), "
                                     "QPC_Beneficiario = COALESCE(v.column4, QPC_Beneficiario) FROM (VALUES "),
                      {TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Texto, TipoValor::Entero},
                      QStringLiteral(") AS v WHERE COM_VDReporteSolicPago.rowid = v.column5"));
    for (const FilaLibro& x : libro.filas) {
        if (!x.escribe) continue;
        escribe.Valor(x.com).Decimal(x.saldo).Decimal(x.acu);
        escribe.Valor(x.beneficiario >= 0 ? QVariant(libro.beneficiarios[size_t(x.beneficiario)]) : QVariant());
        if (!escribe.Valor(x.rid).FinFila()) return false;
    }
    return escribe.Termina();
}

// SQLite: the months of every group into the months table, each with its group's account,
// cost centre and item taken from one of its ledger rows.
bool EscribeMeses(Corrida& r, const LibroLeido& libro, const std::vector<MesGrupo>& meses)
{
    if (!r.Ejecuta(QStringLiteral("DROP TABLE IF EXISTS ") + kTablaMeses, {}) ||
        !r.Ejecuta(QStringLiteral("CREATE TEMPORARY TABLE ") + kTablaMeses +
                       QStringLiteral(" (c VARCHAR(50), cc VARCHAR(50), p VARCHAR(50), ym INTEGER, d NUMERIC(18,4), "
                                      "saldo NUMERIC(18,4))"),
                   {}))
        return false;
    sql::SentenciaRepetida inserta(r.con, QStringLiteral("INSERT INTO ") + kTablaMeses +
                                              QStringLiteral(" (c, cc, p, ym, d, saldo) SELECT QPC_Cuenta, QPC_CCosto, "
                                                             "QPC_Partida, ?, ?, ? FROM COM_VDReporteSolicPago "
                                                             "WHERE rowid = ?"));
    for (const MesGrupo& m : meses)
        if (inserta.Ejecuta({m.conMes ? QVariant(m.ym) : QVariant(), Moneda::DeDiezmilesimos(m.d).Texto(),
                             Moneda::DeDiezmilesimos(m.saldo).Texto(), libro.ridGrupo[size_t(m.grupo)]}) != 1)
            return false;
    return true;
}

// SQLite: the figures of the run's rows and both committed tables.
bool CalculaEnPrograma(Corrida& r, long& filas, QStringList& fusionadas, int soloCuenta)
{
    LibroLeido libro;
    if (!LeeLibro(r, libro)) return false;
    if (libro.partidaCambia) {
        libro = LibroLeido();
        if (!RescribePartidas(r, fusionadas) || !LeeLibro(r, libro)) return false;
        if (libro.partidaCambia) {
            r.con.RegistraError(sql::nativo::kErrorGeneral,
                                QStringLiteral("No se pudieron reescribir las partidas de las cuentas."),
                                sql::hresult::kErroresEnComando);
            return false;
        }
    }
    filas = long(libro.filas.size());
    r.Avanza(55, QStringLiteral("Saldos"));
    std::vector<MesGrupo> meses;
    if (!DoblaYEscribe(r, libro, meses)) return false;
    r.Avanza(85, QStringLiteral("Comprometido"));
    libro.filas = {};
    return EscribeMeses(r, libro, meses) && r.Ejecuta(Comprometido(kTablaMeses, true), {soloCuenta}) &&
           r.Ejecuta(Comprometido(kTablaMeses, false), {soloCuenta}) &&
           r.Ejecuta(QStringLiteral("DROP TABLE ") + kTablaMeses, {});
}

bool Corre(Corrida& r, long& filas, QStringList& fusionadas)
{
    PosicionPartida(r);
    // Where one WITH may hold several writing statements, one statement computes the run's rows
    // and writes the ledger and both committed tables (CalculaYEscribe); elsewhere (SQLite) the
    // rows are read and folded here (CalculaEnPrograma).
    const bool enPrograma = !sql::VariasEscriturasEnWith(r.con.motor());
    // The window sort and the join of a whole ledger stay in memory instead of spilling to disk
    // in small batches; for this transaction only.
    if (!sql::MemoriaDeTrabajo(r.con, 256)) return false;
    // Every join of the run pairs its computed rows with the same ledger rows, by key: the
    // server reads both sides once and hashes or merges them. A nested loop is never the right
    // plan for them, and it is the one the server picks when it takes the ledger for one row
    // (a table refilled after it was counted empty): each computed row then walks the ledger,
    // for hours. It is ruled out for this transaction, which runs only these statements; a run
    // of one account still reaches its rows through the key, as the joins restate its condition
    // on the ledger side.
    if (!sql::SinCiclosAnidados(r.con)) return false;
    r.Avanza(5, QStringLiteral("Partidas"));
    // Folded here, the reading of the rows finds whether any budget item changes.
    if (!enPrograma && !RescribePartidas(r, fusionadas)) return false;
    r.Avanza(15, QStringLiteral("Comprometido"));

    for (const char* tabla : {"COM_PresupuestoComprometido", "COM_VDPresupuestoComprometido"})
        if (!r.Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)) + Corrida::Donde(r.comprometido),
                       r.comprometido.valores))
            return false;
    r.Avanza(25, QStringLiteral("Saldos"));

    const int soloCuenta = Parametros().EMP_PttosValidarSoloCuenta ? 1 : 0;
    if (enPrograma) {
        if (!CalculaEnPrograma(r, filas, fusionadas, soloCuenta)) return false;
    } else {
        filas = CalculaYEscribe(r, soloCuenta);
        if (filas < 0) return false;
    }
    // Where each group stands is taken again from its rows as they are now (renumbered, merged
    // or moved to another budget item).
    r.Avanza(95, QStringLiteral("Saldos"));
    if (!RehaceSaldosLibro(r.con, r.libro.texto, r.libro.valores)) return false;
    // The ledger's rows were rewritten and both committed tables emptied and filled again: the
    // server counts them before anything plans on them.
    if (!sql::ActualizaEstadisticas(r.con, {QStringLiteral("COM_VDReporteSolicPago"),
                                            QStringLiteral("COM_PresupuestoComprometido"),
                                            QStringLiteral("COM_VDPresupuestoComprometido")}))
        return false;
    r.Avanza(100, QString());
    return true;
}

}  // namespace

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
    const sql::CacheAmplia cache(*con);
    sql::Transaccion t(*con);
    if (!t) return res;
    long filas = 0;
    QStringList fusionadas;
    if (!Corre(r, filas, fusionadas)) return res;
    if (!t.Confirma()) return res;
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
