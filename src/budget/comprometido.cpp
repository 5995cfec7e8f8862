#include "budget/comprometido.h"

#include <QDate>

#include "core/parametros.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

using sql::LlamadaProcedimiento;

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

// Adds the order's lines, times `signo`, to both committed tables.
bool Compromete(LlamadaProcedimiento& p, int signo)
{
    const qlonglong folio = p.Arg(0).toLongLong();
    const auto orden = p.Ejecuta(QStringLiteral("SELECT ORDC_FechaELAB FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = ?"), {folio});
    if (!orden) return false;
    if (orden->EOF_()) return p.Falla(50000, QStringLiteral("La orden de compra %1 no existe").arg(folio));
    const QDate fecha = NuloAFecha(orden->Campo(0), QDate::currentDate());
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
    if (!p.Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) ") +
                       agrupado.arg(QString()) +
                       QStringLiteral(" ON CONFLICT (PRE_Cuenta, PRE_CCosto) DO UPDATE SET PRE_Importe = "
                                      "ROUND(COM_VDPresupuestoComprometido.PRE_Importe + excluded.PRE_Importe, 4)"),
                   {soloCuenta, signo, folio}))
        return false;
    if (!p.Ejecuta(QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe, "
                                  "PRE_AAAAMM) ") +
                       agrupado.arg(QStringLiteral(", ?")) +
                       QStringLiteral(" ON CONFLICT (PRE_Cuenta, PRE_CCosto, PRE_AAAAMM) DO UPDATE SET PRE_Importe = "
                                      "ROUND(COM_PresupuestoComprometido.PRE_Importe + excluded.PRE_Importe, 4)"),
                   {aaaamm, soloCuenta, signo, folio}))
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

bool ComprometePresupuesto(LlamadaProcedimiento& p) { return Compromete(p, 1); }
bool DesComprometePresupuesto(LlamadaProcedimiento& p) { return Compromete(p, -1); }

}  // namespace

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
