#include "budget/procedimientos_presupuesto.h"

#include "budget/comprometido.h"
#include "budget/libro_compromisos.h"
#include "budget/programas.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

using sql::LlamadaProcedimiento;

namespace {

// The major account of an account given formatted, or as its major account alone.
QString CuentaMayor(const QVariant& cuenta) { return cuenta.toString().trimmed().section(QLatin1Char(' '), 0, 0); }

bool ActualizaNivelesCCosto(LlamadaProcedimiento& p)
{
    return p.Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_NivelesCCosto (EMP_NivelCCosto, EMP_NumCaracteresCCosto) "
                                    "VALUES (?, ?) ON CONFLICT (EMP_NivelCCosto) DO UPDATE "
                                    "SET EMP_NumCaracteresCCosto = excluded.EMP_NumCaracteresCCosto"),
                     {p.Arg(0).toInt(), p.Arg(1).toInt()}) != nullptr;
}

bool ActualizaNivelesCuenta(LlamadaProcedimiento& p)
{
    return p.Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_NivelesCuenta (EMP_NivelCuenta, EMP_NumCaracteresCuenta) "
                                    "VALUES (?, ?) ON CONFLICT (EMP_NivelCuenta) DO UPDATE "
                                    "SET EMP_NumCaracteresCuenta = excluded.EMP_NumCaracteresCuenta"),
                     {p.Arg(0).toInt(), p.Arg(1).toInt()}) != nullptr;
}

bool CuentaAcoplada(LlamadaProcedimiento& p)
{
    const auto rs = p.Ejecuta(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM GEN_Empresa_CuentasAcopladasConCCosto "
                                             "WHERE EMP_Cuenta = ?) THEN 1 ELSE 0 END AS EsCuentaAcoplada"),
                              {CuentaMayor(p.Arg(0))});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

bool CuentaAcopladaConCCosto(LlamadaProcedimiento& p)
{
    const auto rs = p.Ejecuta(
        QStringLiteral("SELECT EMP_Cuenta FROM GEN_Empresa_CuentasAcopladasConCCosto WHERE EMP_Cuenta = ?"),
        {CuentaMayor(p.Arg(0))});
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

// COM_CuentasImportes(account, cost centre, pattern): one row with Importe, the committed
// amount of the account and cost centre; with a pattern the cost centre is matched as the
// cost centre followed by the pattern. An empty cost centre is all of the account, as the
// enquiry asks for an account that uses cost centres when no month is given (and as every
// row of a company that validates by account has an empty one).
bool CuentasImportes(LlamadaProcedimiento& p)
{
    const QString patron = p.Arg(2).toString();
    const QString cc = p.Arg(1).toString().trimmed();
    const QString cuenta = p.Arg(0).toString().trimmed();
    QString condicion;
    QVariantList v{cuenta.isEmpty() ? QStringLiteral("") : cuenta};
    if (!cc.isEmpty() && patron.isEmpty()) {
        condicion = QStringLiteral(" AND PRE_CCosto = ?");
        v << cc;
    } else if (!cc.isEmpty()) {
        condicion = QStringLiteral(" AND PRE_CCosto LIKE ?");
        v << cc + patron;
    }
    const auto rs = p.Ejecuta(QStringLiteral("SELECT COALESCE(SUM(PRE_Importe), 0) AS Importe "
                                             "FROM COM_VDPresupuestoComprometido WHERE PRE_Cuenta = ?") +
                                  condicion,
                              v);
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

}  // namespace

void RegistraProcedimientosPresupuesto()
{
    sql::RegistraProcedimiento(QStringLiteral("COM_CuentasImportes"), CuentasImportes);
    RegistraProcedimientosComprometido();
    RegistraProcedimientosLibroCompromisos();
    RegistraProcedimientosProgramas();
    sql::RegistraProcedimiento(QStringLiteral("GEN_ActualizaNivelesCCosto"), ActualizaNivelesCCosto);
    sql::RegistraProcedimiento(QStringLiteral("GEN_ActualizaNivelesCuenta"), ActualizaNivelesCuenta);
    sql::RegistraProcedimiento(QStringLiteral("GEN_CuentaAcoplada"), CuentaAcoplada);
    sql::RegistraProcedimiento(QStringLiteral("GEN_CuentaAcopladaConCCosto"), CuentaAcopladaConCCosto);
}

}  // namespace provexa
