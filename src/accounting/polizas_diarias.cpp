#include "accounting/polizas_diarias.h"

#include "accountinglink/poliza_de_documento.h"
#include "core/basedatos.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

namespace {

// What one of the four procedures reads of the ledger.
struct LecturaCuentasOrden {
    ClaseCuentasOrden clase;
    const char* importe;  // the ledger's amount column
    const char* fecha;    // the ledger's date column that puts a row on the day
    bool conPoliza;       // only rows that carry a journal number
};

// One statement: the day's sums per budget account (and cost centre), each a debit line on the
// kind's debit account and a credit line on its credit account. See the header.
QString SentenciaCuentasOrden(const LecturaCuentasOrden& l)
{
    const QString importe = QString::fromLatin1(l.importe);
    const QString fecha = QString::fromLatin1(l.fecha);
    return QStringLiteral(
               "WITH p AS (SELECT COALESCE(MAX(PAR_GenPolCtasOrdenConCC), 0) AS ConCC FROM GEN_Empresa_Parametros "
               "WHERE PAR_ClaveEmpresa = ?), "
               "s AS (SELECT r.QPC_Cuenta AS Partida, CASE WHEN p.ConCC = 1 THEN r.QPC_CCosto ELSE '' END AS CC, "
               "ROUND(SUM(r.%1), 4) AS Total FROM COM_VDReporteSolicPago r CROSS JOIN p "
               "WHERE r.%2 >= ? AND r.%2 < ?%3 GROUP BY 1, 2 HAVING ROUND(SUM(r.%1), 4) <> 0) "
               "SELECT s.Total AS TOTAL, CASE l.Lado WHEN 0 THEN c.CCO_CuentaCargo ELSE c.CCO_CuentaAbono END AS Cuenta, "
               "s.CC AS CentroCosto, s.Partida AS Concepto, CASE l.Lado WHEN 0 THEN 'C' ELSE 'A' END AS tipo "
               "FROM s JOIN CON_CuentasOrdenPoliza c ON c.CCO_Tipo = ? AND TRIM(c.CCO_CuentaCargo) <> '' "
               "AND TRIM(c.CCO_CuentaAbono) <> '' CROSS JOIN (SELECT 0 AS Lado UNION ALL SELECT 1 AS Lado) l "
               "ORDER BY s.Partida, s.CC, l.Lado")
        .arg(importe, fecha,
             l.conPoliza ? QStringLiteral(" AND TRIM(COALESCE(r.QPC_Poliza, '')) <> ''") : QString());
}

sql::Procedimiento ProcedimientoCuentasOrden(LecturaCuentasOrden l)
{
    return [l, sentencia = SentenciaCuentasOrden(l)](sql::LlamadaProcedimiento& p) {
        const QDate dia = NuloAFecha(p.Arg(0));
        if (!dia.isValid()) return p.Falla(50000, QStringLiteral("Falta el día de la póliza."));
        int empresa = 0;
        if (!ClaveEmpresaDeLaLlamada(p, 2, empresa)) return false;
        RecordsetRef rs = p.Ejecuta(sentencia, {empresa, dia.startOfDay(), dia.addDays(1).startOfDay(), int(l.clase)});
        if (!rs) return false;
        p.Devuelve(std::move(rs));
        return true;
    };
}

QString NombreClaseCuentasOrden(ClaseCuentasOrden c)
{
    switch (c) {
    case ClaseCuentasOrden::Compromiso: return QStringLiteral("Compromiso");
    case ClaseCuentasOrden::CuentasOrden: return QStringLiteral("Cuentas de Orden");
    case ClaseCuentasOrden::Ejercido: return QStringLiteral("Ejercido");
    case ClaseCuentasOrden::Pagado: break;
    }
    return QStringLiteral("Pagado");
}

}  // namespace

ClasePoliza ClasePolizaCuentasOrden(ClaseCuentasOrden clase)
{
    ClasePoliza c;
    switch (clase) {
    case ClaseCuentasOrden::Compromiso:
        c.forma = QStringLiteral("Cont_PolizaCompromiso");
        c.caption = c.encabezado = QStringLiteral("Generación de póliza de Compromiso");
        c.procedimiento = QStringLiteral("CON_SP_PolizaCompromiso");
        break;
    case ClaseCuentasOrden::CuentasOrden:
        // Captioned as the paid kind, as the users know it.
        c.forma = QStringLiteral("Cont_PolizaCtasOrden");
        c.caption = c.encabezado = QStringLiteral("Generación de póliza de Pagado");
        c.procedimiento = QStringLiteral("CON_SP_PolizaCtasOrden");
        break;
    case ClaseCuentasOrden::Ejercido:
        c.forma = QStringLiteral("Cont_PolizaCtasOrdenEjercido");
        c.caption = QStringLiteral("Generación de póliza de Cuentas de Orden");
        c.encabezado = QStringLiteral("Generación de póliza de Ejercido");
        c.procedimiento = QStringLiteral("CON_SP_PolizaEjercido");
        break;
    case ClaseCuentasOrden::Pagado:
        c.forma = QStringLiteral("Cont_PolizaPagado");
        c.caption = c.encabezado = QStringLiteral("Generación de póliza de Pagado");
        c.procedimiento = QStringLiteral("CON_SP_PolizaPagado");
        break;
    }
    c.origen = OrigenCuentasOrden(int(clase));
    // The closing message and the question about days already posted name the kind as the
    // window's caption does, so each window ends with its own name.
    c.nombre = c.caption.mid(QStringLiteral("Generación de póliza de ").size());
    c.preguntaSiYaPosteo = true;
    c.requisito = [clase](const ConexionesPoliza& cx) -> std::optional<QString> {
        const std::optional<bool> hay = ExisteConReintento(
            cx.empresa,
            QStringLiteral("SELECT 1 FROM CON_CuentasOrdenPoliza WHERE CCO_Tipo = ? AND TRIM(CCO_CuentaCargo) <> '' "
                           "AND TRIM(CCO_CuentaAbono) <> ''"),
            {int(clase)});
        if (!hay) return QString();
        if (*hay) return std::nullopt;
        return textos_polizas::kSinCuentasOrden.arg(NombreClaseCuentasOrden(clase)).arg(int(clase));
    };
    return c;
}

void RegistraProcedimientosPolizasDiarias()
{
    using C = ClaseCuentasOrden;
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaCompromiso"),
                               ProcedimientoCuentasOrden({C::Compromiso, "QPC_Comprometido", "QPC_FechaComprometido", false}));
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaCtasOrden"),
                               ProcedimientoCuentasOrden({C::CuentasOrden, "QPC_Liquidado", "QPC_FechaEjercido", true}));
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaEjercido"),
                               ProcedimientoCuentasOrden({C::Ejercido, "QPC_Liquidado", "QPC_FechaEjercido", false}));
    sql::RegistraProcedimiento(QStringLiteral("CON_SP_PolizaPagado"),
                               ProcedimientoCuentasOrden({C::Pagado, "QPC_Liquidado", "QPC_FechaEjercido", true}));
}

}  // namespace provexa
