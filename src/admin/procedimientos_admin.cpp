/*
 * Implements the administration procedures as C++ functions and registers each under the name by
 * which callers run it. A call arrives with positional arguments, which are converted to the class
 * of their column and bound to a single SQL statement. The two that write a company's row share
 * one statement builder; the two that add an account share another function and differ just in the
 * table. A false result means the statement failed.
 */
#include "admin/procedimientos_admin.h"

#include <QStringList>

#include "admin/datos_empresa.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

using sql::LlamadaProcedimiento;

namespace {

// "INSERT INTO tabla (columnas) VALUES (?...) ON CONFLICT (clave) DO UPDATE SET ...": one row
// per company, written whole.
QString InsertaOActualiza(const char* tabla, const QStringList& columnas)
{
    // The first column must be the table's unique key: it is the conflict target and stays out of
    // the SET list. EMP_Clave and EMP_Linea give VALUES (?, ?) ON CONFLICT (EMP_Clave) DO UPDATE
    // SET EMP_Linea = excluded.EMP_Linea. At least two columns are needed, or SET would be empty.
    QStringList marcas, cambios;
    for (int i = 0; i < columnas.size(); ++i) {
        marcas << QStringLiteral("?");
        if (i > 0) cambios << columnas[i] + QStringLiteral(" = excluded.") + columnas[i];
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO UPDATE SET %5")
        .arg(QLatin1String(tabla), columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")),
             columnas.first(), cambios.join(QStringLiteral(", ")));
}

bool ActualizaParametros(LlamadaProcedimiento& p)
{
    QStringList columnas;
    QVariantList valores;
    // Argument i goes to column i of the table, so reordering kColumnasParametros changes what
    // callers must pass.
    for (int i = 0; i < admin::kTotalParametros; ++i) {
        const admin::ColumnaEmpresa& c = admin::kColumnasParametros[size_t(i)];
        columnas << QLatin1String(c.nombre);
        valores << admin::ValorDeClase(p.Arg(i), c.clase);
    }
    return p.Ejecuta(InsertaOActualiza("GEN_Empresa_Parametros", columnas), valores) != nullptr;
}

bool ActualizaNombresLabels(LlamadaProcedimiento& p)
{
    // This order is the argument order of the procedure, with the label columns appended after the
    // names. Inserting a column in the middle would shift every later argument.
    QStringList columnas{QStringLiteral("EMP_Clave"), QStringLiteral("EMP_Linea"), QStringLiteral("EMP_Slinea"),
                         QStringLiteral("EMP_SSlinea"), QStringLiteral("EMP_SSSlinea"), QStringLiteral("EMP_NomLinea"),
                         QStringLiteral("EMP_NomSLinea"), QStringLiteral("EMP_NomSSLinea"), QStringLiteral("EMP_NOMSSSLinea")};
    for (const char* c : admin::kColumnasEtiquetas) columnas << QLatin1String(c);
    QVariantList valores;
    for (int i = 0; i < columnas.size(); ++i) {
        // The class follows from the position: 0 is the company key, 1 to 4 are the level flags,
        // and from 5 on come the names and labels.
        const admin::ClaseColumna clase = i == 0   ? admin::ClaseColumna::Numero
                                          : i <= 4 ? admin::ClaseColumna::Logico
                                                   : admin::ClaseColumna::Texto;
        valores << admin::ValorDeClase(p.Arg(i), clase);
    }
    return p.Ejecuta(InsertaOActualiza("GEN_Empresa_EtiquetasNombres", columnas), valores) != nullptr;
}

bool AgregaCuenta(LlamadaProcedimiento& p, const QString& tabla)
{
    // A table name cannot be a bound parameter, so it is joined into the text; the callers here
    // pass fixed names. An account already present changes nothing and still counts as success.
    return p.Ejecuta(QStringLiteral("INSERT INTO ") + tabla +
                         QStringLiteral(" (EMP_Cuenta) VALUES (?) ON CONFLICT (EMP_Cuenta) DO NOTHING"),
                     {p.Arg(0).toString().trimmed()}) != nullptr;
}

bool ObtenerListaCuentasAcopladas(LlamadaProcedimiento& p)
{
    const auto rs = p.Ejecuta(QStringLiteral("SELECT EMP_Cuenta FROM GEN_Empresa_CuentasAcopladasConCCosto ORDER BY EMP_Cuenta"));
    if (!rs) return false;
    p.Devuelve(rs);
    return true;
}

}  // namespace

void RegistraProcedimientosAdministracion()
{
    sql::RegistraProcedimiento(QStringLiteral("GEN_ActualizaParametros"), ActualizaParametros);
    sql::RegistraProcedimiento(QStringLiteral("GEN_ActualizaNombresLabels"), ActualizaNombresLabels);
    // Only the first argument is read; any others the caller sends are ignored.
    sql::RegistraProcedimiento(QStringLiteral("GEN_ActualizaCuentasAcopladas"), [](LlamadaProcedimiento& p) {
        return AgregaCuenta(p, QStringLiteral("GEN_Empresa_CuentasAcopladasConCCosto"));
    });
    sql::RegistraProcedimiento(QStringLiteral("GEN_ActualizaCuentaNoValidar"), [](LlamadaProcedimiento& p) {
        return AgregaCuenta(p, QStringLiteral("GEN_Empresa_CuentaNoValidar"));
    });
    sql::RegistraProcedimiento(QStringLiteral("GEN_ObtenerListaCuentasAcopladas"), ObtenerListaCuentasAcopladas);
}

}  // namespace provexa
