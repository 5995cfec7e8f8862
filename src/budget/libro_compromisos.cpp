#include "budget/libro_compromisos.h"

#include <QDate>

#include "budget/comprometido.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"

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
    const QString cuenta = Texto(p.Arg(3));
    const QString ccosto = Texto(p.Arg(4));
    const QString partida = Texto(p.Arg(9));
    const qlonglong folio = p.Arg(7).toLongLong();
    const double comprometidoDado = NuloADoble(p.Arg(11));
    const double liquidadoDado = NuloADoble(p.Arg(12));
    const bool ejerce = Marca(p.Arg(15));

    double comprometido = comprometidoDado, liquidado = liquidadoDado, apertura = 0;
    bool cancelacion = false;
    int tipo = 1;
    switch (e) {
    case Escritor::Orden:
        tipo = 2;
        cancelacion = ejerce && Marca(p.Arg(16));
        [[fallthrough]];
    case Escritor::Recibo:
    case Escritor::ReciboAnterior:
        if (ejerce) comprometido = 0;
        else liquidado = 0;
        if (e == Escritor::Recibo)
            cancelacion = p.args.size() >= 18 ? Marca(p.Arg(17)) : (Marca(p.Arg(16)) && liquidadoDado < 0 && ejerce);
        break;
    case Escritor::SaldoInicial:
        comprometido = liquidado = 0;
        apertura = liquidadoDado;
        break;
    case Escritor::Obra:
        tipo = 3;
        cancelacion = Marca(p.Arg(17));
        break;
    }

    bool alterna = false;
    if (e == Escritor::Orden && !partida.isEmpty()) {
        bool ok = true;
        const auto alt = PartidaAlternaDestino(std::shared_ptr<sql::Conexion>(&p.con, [](sql::Conexion*) {}), folio, ok);
        if (!ok) return false;
        alterna = alt && *alt == partida;
    }

    // The group's previous balance and exercised total, in one read.
    const auto previo = p.Ejecuta(
        QStringLiteral("SELECT COALESCE(MAX(QPC_Consecutivo), 0) AS Ultimo, "
                       "COALESCE(SUM(QPC_Comprometido - QPC_Liquidado), 0) AS Saldo, "
                       "COALESCE(SUM(CASE WHEN QPC_Comprometido = 0 AND QPC_Liquidado = 0 THEN qpc_acumulado "
                       "ELSE QPC_Liquidado END), 0) AS Acumulado "
                       "FROM COM_VDReporteSolicPago WHERE QPC_Cuenta = ? AND QPC_CCosto = ? AND QPC_Partida = ?"),
        {cuenta, ccosto, partida});
    if (!previo) return false;
    const int consecutivo = NuloALargo(previo->Campo(QStringLiteral("Ultimo"))) + 1;
    const double saldo = NuloADoble(previo->Campo(QStringLiteral("Saldo"))) + comprometido - liquidado;
    const double acumuladoTotal = NuloADoble(previo->Campo(QStringLiteral("Acumulado"))) + liquidado + apertura;
    const double acumulado = (liquidado != 0 || e == Escritor::SaldoInicial) ? acumuladoTotal : 0.0;
    const double asignado = NuloADoble(p.Arg(14));

    QString mes = NuloATexto(p.Arg(13)).trimmed();
    if (mes.size() == 1) mes.prepend(QLatin1Char('0'));

    return p.Ejecuta(
               QStringLiteral(
                   "INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, SPA_Folio, "
                   "QPC_Tipo, QPC_FechaComprometido, QPC_FechaEjercido, QPC_Mes, QPC_Poliza, QPC_Beneficiario, QPC_Obra, "
                   "QPC_Programa, QPC_SubPrograma, QPC_Comprometido, QPC_Liquidado, QPC_Saldo, qpc_acumulado, "
                   "QPC_Asignado, QPC_Disponible, QPC_Cancelacion, QPC_PartidaAlterna) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ROUND(?, 4), ROUND(?, 4), ROUND(?, 4), ROUND(?, 4), "
                   "ROUND(?, 4), ROUND(?, 4), ?, ?)"),
               {cuenta, ccosto, partida, consecutivo, folio, tipo, Fecha(p.Arg(5)), Fecha(p.Arg(6)), mes,
                Texto(p.Arg(8)), Texto(p.Arg(10)), e == Escritor::Obra ? Texto(p.Arg(0)) : QStringLiteral(""),
                Texto(p.Arg(0)), Texto(p.Arg(1)), comprometido, liquidado, saldo, acumulado, asignado,
                asignado - acumulado, cancelacion ? 1 : 0, alterna ? 1 : 0}) != nullptr;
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
