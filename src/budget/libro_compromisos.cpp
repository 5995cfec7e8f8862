#include "budget/libro_compromisos.h"

#include <QDate>
#include <QHash>
#include <cstdint>
#include <optional>

#include "accountinglink/contexto_sesion.h"
#include "budget/comprometido.h"
#include "budget/presupuesto_cuenta.h"
#include "core/moneda_bd.h"
#include "core/operaciones_moneda.h"
#include "core/valores.h"
#include "platform/sql/errores.h"
#include "platform/sql/lote_filas.h"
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

// Every account of the document whose rows these writers take one at a time: its rows are
// written in the caller's transaction one call after another, so the first call locks them all.
// Documents of other kinds lock the row's account alone.
bool CuentasDelDocumento(sql::Conexion& con, Escritor e, qlonglong folio, QStringList& cuentas)
{
    QString sql;
    switch (e) {
    case Escritor::Orden:
        sql = QStringLiteral("SELECT DISTINCT SMSD_Cuenta FROM COM_OrdenCOMPRAD WHERE SMSC_FolioORC = ?");
        break;
    case Escritor::Recibo:
        sql = QStringLiteral("SELECT DISTINCT SPD_Cuenta FROM COM_VDReciboSolicPagoD WHERE SPA_Folio = ?");
        break;
    case Escritor::Obra:
        sql = QStringLiteral("SELECT OBR_Cuenta FROM COM_VD_ControldeObra WHERE OBR_Folio = ? UNION "
                             "SELECT OBR_CuentaSupervision FROM COM_VD_ControldeObra WHERE OBR_Folio = ?");
        break;
    default:
        return true;
    }
    const auto rs = con.Ejecuta(sql, e == Escritor::Obra ? QVariantList{folio, folio} : QVariantList{folio});
    if (!rs) return false;
    for (; !rs->EOF_(); rs->MoveNext()) {
        const QString c = Texto(rs->Campo(0));
        if (!c.isEmpty()) cuentas << c;
    }
    return true;
}

bool Escribe(LlamadaProcedimiento& p, Escritor e)
{
    MovimientoLibro m;
    m.cuenta = Texto(p.Arg(3));
    m.ccosto = Texto(p.Arg(4));
    m.partida = Texto(p.Arg(9));
    m.folio = p.Arg(7).toLongLong();
    const Moneda comprometidoDado = LeeMoneda(p.Arg(11));
    const Moneda liquidadoDado = LeeMoneda(p.Arg(12));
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
        // Called by name with the row alone: the order's company is the session's.
        const ContextoSesion ctx;
        bool ok = true;
        const auto alt = PartidaAlternaDestino(ctx, p.con, m.folio, ok);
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
    m.asignado = LeeMoneda(p.Arg(14));
    QStringList documento;
    if (!CuentasDelDocumento(p.con, e, m.folio, documento)) return false;
    return EscribeMovimientosLibro(p.con, {m}, documento);
}

constexpr int kClavesPorLectura = 500;

// The state of every group of the accounts given, read in a few statements.
bool LeeGrupos(sql::Conexion& con, const QStringList& cuentas, GruposLibro& grupos)
{
    for (int inicio = 0; inicio < cuentas.size(); inicio += kClavesPorLectura) {
        const QStringList parte = cuentas.mid(inicio, kClavesPorLectura);
        QVariantList v;
        for (const QString& c : parte) v << c;
        const auto rs = con.Ejecuta(ConsultaGruposLibro(parte.size()), v);
        if (!rs) return false;
        for (; !rs->EOF_(); rs->MoveNext()) AgregaGrupoLibro(*rs, 0, grupos);
    }
    return true;
}

// A date as the connection binds one (its text), written once per distinct date of a batch.
class Fechas {
public:
    QVariant operator()(const QDate& d)
    {
        if (!d.isValid()) return {};
        auto it = textos_.constFind(d);
        if (it == textos_.constEnd()) it = textos_.insert(d, d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")));
        return *it;
    }

private:
    QHash<QDate, QString> textos_;
};

const QString kInsertaSaldos = QStringLiteral("INSERT INTO COM_VDReporteSolicPagoSaldo (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                              "QPC_Ultimo, QPC_Saldo, QPC_Acumulado) ");
// A group's kept row takes where the rows written leave it. The figures are where the group
// stands, not what the rows add: a document may move a balance by more than its column holds
// (from -60 billion to +60 billion) while every figure it leaves fits. The writer read the kept
// row under the budget lock of its account, which it holds until the transaction ends.
const QString kMueveSaldos =
    QStringLiteral(" ON CONFLICT (QPC_Cuenta, QPC_CCosto, QPC_Partida) DO UPDATE SET QPC_Ultimo = excluded.QPC_Ultimo, "
                   "QPC_Saldo = excluded.QPC_Saldo, QPC_Acumulado = excluded.QPC_Acumulado");

// Where the rows written leave a group's kept figures: its last row number, its balance (the
// running balance of its last row) and its exercised total as the sum over its rows counts it,
// from the kept figures read.
struct CambioGrupo {
    int ultimo = 0;
    Moneda saldo, acumulado;

    static CambioGrupo Desde(const EstadoGrupoLibro& leido) { return {leido.ultimo, leido.saldo, leido.acumulado}; }
    bool Agrega(sql::Conexion& con, const QString& cuenta, int numero, Moneda saldoFila, Moneda ejercido)
    {
        const std::optional<Moneda> a = Moneda::Suma(acumulado, ejercido);
        if (!CabeEnColumna(a)) {
            con.RegistraError(sql::nativo::kErrorGeneral,
                              QStringLiteral("Un saldo de la cuenta %1 no cabe en su columna.").arg(cuenta),
                              sql::hresult::kErroresEnComando);
            return false;
        }
        ultimo = numero;
        saldo = saldoFila;
        acumulado = *a;
        return true;
    }
};

// The groups' kept rows, set where the rows written leave them, in one multi-row writer.
class SaldosGuardados {
public:
    explicit SaldosGuardados(sql::Conexion& con)
        : lote_(con, kInsertaSaldos + QStringLiteral("VALUES "),
                {TipoValor::Texto, TipoValor::Texto, TipoValor::Texto, TipoValor::Entero, TipoValor::Decimal,
                 TipoValor::Decimal},
                kMueveSaldos)
    {
    }
    bool Mueve(const GrupoLibro& g, const CambioGrupo& c)
    {
        return lote_.Valor(g.cuenta)
            .Valor(g.ccosto)
            .Valor(g.partida)
            .Valor(c.ultimo)
            .Decimal(c.saldo.Diezmilesimos())
            .Decimal(c.acumulado.Diezmilesimos())
            .FinFila();
    }
    bool Termina() { return lote_.Termina(); }

private:
    LoteFilas lote_;
};

// Each movement continues its group: the row number after the group's last, the balance and
// the exercised total carried on; then all go in through one multi-row writer (a handful of
// statements on the server, one statement prepared once on SQLite), each as soon as it is made.
bool PasaAlLibro(sql::Conexion& con, qsizetype cuantos, const MovimientoLibroEnTurno& movimiento,
                 bool gruposSeguidos, GruposLibro& grupos)
{
    using T = TipoValor;
    const QString inserta = QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                           "QPC_Consecutivo, SPA_Folio, QPC_Tipo, QPC_FechaComprometido, "
                                           "QPC_FechaEjercido, QPC_Mes, QPC_Poliza, QPC_Beneficiario, QPC_Obra, "
                                           "QPC_Programa, QPC_SubPrograma, QPC_Comprometido, QPC_Liquidado, QPC_Saldo, "
                                           "qpc_acumulado, QPC_Asignado, QPC_Disponible, QPC_Cancelacion, "
                                           "QPC_PartidaAlterna)");
    // The groups' kept rows go through a writer of their own, from where this program worked
    // out each group stands (one multi-row upsert on the server, in the same transaction): the
    // server never derives them from the rows written again.
    LoteFilas lote(con, inserta + QStringLiteral(" VALUES "),
                   {T::Texto, T::Texto, T::Texto, T::Entero, T::Entero, T::Entero, T::Fecha, T::Fecha,
                    T::Texto, T::Texto, T::Texto, T::Texto, T::Texto, T::Texto, T::Decimal, T::Decimal,
                    T::Decimal, T::Decimal, T::Decimal, T::Decimal, T::Entero, T::Entero});
    Fechas fecha;
    SaldosGuardados guardados(con);
    // Groups that come one after another are carried here, from the ledger's state, and left
    // behind: the table of groups only answers what the ledger holds. (A group that came back
    // would number a row again and be refused by the ledger's key, never written twice.)
    GrupoLibro seguido;
    EstadoGrupoLibro estadoSeguido;
    CambioGrupo cambioSeguido;
    QHash<GrupoLibro, CambioGrupo> cambios;
    for (qsizetype i = 0; i < cuantos; ++i) {
        const MovimientoLibro* dado = movimiento(i);
        if (!dado) return false;
        const MovimientoLibro& m = *dado;
        EstadoGrupoLibro* estado;
        CambioGrupo* cambio;
        if (!gruposSeguidos) {
            estado = &grupos[{m.cuenta, m.ccosto, m.partida}];
            // First met here, the group stands where it was read.
            auto c = cambios.find({m.cuenta, m.ccosto, m.partida});
            if (c == cambios.end()) c = cambios.insert({m.cuenta, m.ccosto, m.partida}, CambioGrupo::Desde(*estado));
            cambio = &*c;
        } else {
            if (i == 0 || seguido.cuenta != m.cuenta || seguido.ccosto != m.ccosto || seguido.partida != m.partida) {
                if (i > 0 && !guardados.Mueve(seguido, cambioSeguido)) return false;
                seguido = {m.cuenta, m.ccosto, m.partida};
                estadoSeguido = grupos.value(seguido);
                cambioSeguido = CambioGrupo::Desde(estadoSeguido);
            }
            estado = &estadoSeguido;
            cambio = &cambioSeguido;
        }
        EstadoGrupoLibro& g = *estado;
        ++g.ultimo;
        // The running balance and total go in their columns: one past them (or past the money
        // type) refuses the whole posting, naming the account, never a wrapped-around balance.
        const std::optional<Moneda> neto = Moneda::Resta(m.comprometido, m.liquidado);
        const std::optional<Moneda> saldo = neto ? Moneda::Suma(g.saldo, *neto) : std::nullopt;
        const std::optional<Moneda> ejercido = Moneda::Suma(m.liquidado, m.apertura);
        const std::optional<Moneda> suma = ejercido ? Moneda::Suma(g.acumulado, *ejercido) : std::nullopt;
        const std::optional<Moneda> disponible = suma ? Moneda::Resta(m.asignado, *suma) : std::nullopt;
        if (!CabeEnColumna(saldo) || !CabeEnColumna(suma) || !CabeEnColumna(disponible)) {
            con.RegistraError(sql::nativo::kErrorGeneral,
                              QStringLiteral("Un saldo de la cuenta %1 no cabe en su columna.").arg(m.cuenta),
                              sql::hresult::kErroresEnComando);
            return false;
        }
        g.saldo = *saldo;
        g.acumulado = *suma;
        const Moneda acumulado = (m.liquidado != Moneda() || m.esApertura) ? g.acumulado : Moneda();
        // The group's kept figures move as the sums over its rows would: a row that moves no
        // amount adds the exercised total it carries.
        const Moneda ejercidoSumado =
            m.comprometido == Moneda() && m.liquidado == Moneda() ? acumulado : m.liquidado;
        if (!cambio->Agrega(con, m.cuenta, g.ultimo, g.saldo, ejercidoSumado)) return false;
        // The assigned amount less that figure is `disponible` (checked above) or the assigned
        // amount itself: a single difference that fits its column.
        // Value by value: the amounts go in as their ten-thousandths, without a text of their own.
        lote.Valor(m.cuenta)
            .Valor(m.ccosto)
            .Valor(m.partida)
            .Valor(g.ultimo)
            .Valor(m.folio)
            .Valor(m.tipo)
            .Valor(fecha(m.fechaComprometido))
            .Valor(fecha(m.fechaEjercido))
            .Valor(m.mes)
            .Valor(m.poliza)
            .Valor(m.beneficiario)
            .Valor(m.obra)
            .Valor(m.programa)
            .Valor(m.subprograma)
            .Decimal(m.comprometido.Diezmilesimos())
            .Decimal(m.liquidado.Diezmilesimos())
            .Decimal(g.saldo.Diezmilesimos())
            .Decimal(acumulado.Diezmilesimos())
            .Decimal(m.asignado.Diezmilesimos())
            .Decimal(Menos(m.asignado, acumulado).Diezmilesimos())
            .Valor(m.cancelacion ? 1 : 0)
            .Valor(m.partidaAlterna ? 1 : 0);
        if (!lote.FinFila()) return false;
    }
    if (gruposSeguidos && cuantos > 0 && !guardados.Mueve(seguido, cambioSeguido)) return false;
    for (auto c = cambios.cbegin(); c != cambios.cend(); ++c)
        if (!guardados.Mueve(c.key(), c.value())) return false;
    return lote.Termina() && guardados.Termina();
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

QString ConsultaGruposLibro(qsizetype cuantas)
{
    return QStringLiteral("SELECT QPC_Cuenta AS Cuenta, QPC_CCosto AS CCosto, QPC_Ultimo AS Ultimo, QPC_Saldo AS Saldo, "
                          "QPC_Partida AS Partida, QPC_Acumulado AS Acumulado FROM COM_VDReporteSolicPagoSaldo "
                          "WHERE QPC_Cuenta IN (") +
           QStringLiteral("?, ").repeated(int(cuantas) - 1) + QStringLiteral("?)");
}

namespace {

// Each group's figures as its rows give them: what the kept rows hold.
QString SaldosDelLibro(const QString& donde, const QString& ademas = {})
{
    return QStringLiteral("SELECT QPC_Cuenta, QPC_CCosto, QPC_Partida, MAX(QPC_Consecutivo), "
                          "ROUND(SUM(QPC_Comprometido - QPC_Liquidado), 4), "
                          "ROUND(SUM(CASE WHEN QPC_Comprometido = 0 AND QPC_Liquidado = 0 THEN qpc_acumulado "
                          "ELSE QPC_Liquidado END), 4) FROM COM_VDReporteSolicPago l") +
           (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde) + ademas +
           QStringLiteral(" GROUP BY QPC_Cuenta, QPC_CCosto, QPC_Partida");
}

}  // namespace

bool RehaceSaldosLibro(sql::Conexion& con, const QString& condicion, const QVariantList& valores)
{
    const QString donde = condicion.trimmed();
    return con.Atomico([&] {
        return con.EjecutaCambio(QStringLiteral("DELETE FROM COM_VDReporteSolicPagoSaldo") +
                                     (donde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + donde),
                                 valores) >= 0 &&
               con.EjecutaCambio(kInsertaSaldos + SaldosDelLibro(donde), valores) >= 0;
    });
}

bool CompletaSaldosLibro(sql::Conexion& con)
{
    return con.EjecutaCambio(kInsertaSaldos +
                             SaldosDelLibro(QString(), QStringLiteral(
                                                           " WHERE NOT EXISTS (SELECT 1 FROM COM_VDReporteSolicPagoSaldo s "
                                                           "WHERE s.QPC_Cuenta = l.QPC_Cuenta AND s.QPC_CCosto = l.QPC_CCosto "
                                                           "AND s.QPC_Partida = l.QPC_Partida)"))) >= 0;
}

void AgregaGrupoLibro(const sql::Recordset& rs, int desde, GruposLibro& grupos)
{
    grupos.insert({NuloATexto(rs.Campo(desde)), NuloATexto(rs.Campo(desde + 1)), NuloATexto(rs.Campo(desde + 4))},
                  {int(NuloALargo(rs.Campo(desde + 2))), LeeMoneda(rs.Campo(desde + 3)),
                   LeeMoneda(rs.Campo(desde + 5))});
}

bool EscribeMovimientosLibro(sql::Conexion& con, const std::vector<MovimientoLibro>& movimientos,
                             const QStringList& otrasCuentas, bool yaBloqueadas, const GruposLibro* leidos)
{
    QStringList cuentas;
    for (const MovimientoLibro& m : movimientos) cuentas << m.cuenta;
    return EscribeMovimientosLibro(
        con, cuentas, qsizetype(movimientos.size()),
        [&](qsizetype i) { return &movimientos[size_t(i)]; },
        false, otrasCuentas, yaBloqueadas, leidos);
}

bool EscribeMovimientosLibro(sql::Conexion& con, const QStringList& cuentasDadas, qsizetype cuantos,
                             const MovimientoLibroEnTurno& movimiento, bool gruposSeguidos,
                             const QStringList& otrasCuentas, bool yaBloqueadas, const GruposLibro* leidos)
{
    if (cuantos <= 0) return true;
    QStringList cuentas = cuentasDadas;
    cuentas.removeDuplicates();
    return con.Atomico([&] {
        // Under the lock no other workstation appends to these groups until the transaction ends.
        GruposLibro grupos = leidos ? *leidos : GruposLibro();
        return (yaBloqueadas ? otrasCuentas.isEmpty() || BloqueaClavesPresupuesto(con, otrasCuentas)
                             : BloqueaClavesPresupuesto(con, cuentas + otrasCuentas)) &&
               (leidos || LeeGrupos(con, cuentas, grupos)) &&
               PasaAlLibro(con, cuantos, movimiento, gruposSeguidos, grupos);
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
