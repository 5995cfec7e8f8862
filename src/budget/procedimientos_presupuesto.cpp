#include "budget/procedimientos_presupuesto.h"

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

}  // namespace

void RegistraProcedimientosPresupuesto()
{
    sql::RegistraProcedimiento(QStringLiteral("GEN_ActualizaNivelesCCosto"), ActualizaNivelesCCosto);
    sql::RegistraProcedimiento(QStringLiteral("GEN_ActualizaNivelesCuenta"), ActualizaNivelesCuenta);
    sql::RegistraProcedimiento(QStringLiteral("GEN_CuentaAcoplada"), CuentaAcoplada);
    sql::RegistraProcedimiento(QStringLiteral("GEN_CuentaAcopladaConCCosto"), CuentaAcopladaConCCosto);
}

}  // namespace provexa
