/*
 * Looks up names in the accounting database by key. The public functions call helpers that also
 * report success in `ok`, then drop that flag, so their callers get only the text and cannot tell
 * a failure from a missing name.
 */
#include "accountinglink/nombres_contables.h"

#include <QStringList>

#include "accountinglink/consulta_contable.h"
#include "core/parametros.h"
#include "core/valores.h"

namespace provexa {
namespace {

// The first column of the first row as text, "" when there is none. `ok` false after a failure.
QString Nombre(const ConexionRef& con, const QString& sql, const QVariantList& valores, bool& ok)
{
    return NuloATexto(contable::Valor(con, sql, valores, ok));
}

QString NombreCuenta(const ConexionRef& con, const QString& cuenta, bool& ok)
{
    QString clave = cuenta.trimmed();
    const int nivel = Parametros().EMP_NivelImprimirNombreCta;
    if (nivel > 0) {
        // A formatted key has one blank between levels, so its segments are its levels: with a
        // setting of 2, "110 02 005" is looked up as "110 02".
        const QStringList segmentos = clave.split(QLatin1Char(' '));
        if (segmentos.size() > nivel) clave = segmentos.mid(0, nivel).join(QLatin1Char(' '));
    }
    return Nombre(con, QStringLiteral("SELECT CNOM FROM CUENTAS WHERE CCTAS = ?"), {clave}, ok);
}

QString NombreLargoCuenta(const ConexionRef& con, const QString& cuenta, bool& ok)
{
    const RecordsetRef rs =
        contable::Consulta(con, QStringLiteral("SELECT CNOM, CNOMLARGO FROM CUENTAS WHERE CCTAS = ?"), {cuenta.trimmed()});
    // Separates a failed query from a missing account: no row leaves it true and the name empty.
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return {};
    const QString largo = NuloATexto(rs->Campo(QStringLiteral("CNOMLARGO")));
    // The trim serves only the test; a long name that is not blank is returned with its own
    // spacing.
    return largo.trimmed().isEmpty() ? NuloATexto(rs->Campo(QStringLiteral("CNOM"))) : largo;
}

QString NombreCCosto(const ConexionRef& con, const QString& ccosto, bool& ok)
{
    // The cost-centre key is bound as given, while the account look-ups trim theirs.
    return Nombre(con, QStringLiteral("SELECT CCTO_NOM FROM [Centros de Costo] WHERE  CCTO_CVE = ?"), {ccosto}, ok);
}

QString NombreDirectorio(const ConexionRef& con, long clave, bool& ok)
{
    return Nombre(con, QStringLiteral("SELECT DIR_NOM FROM Directorio WHERE DIR_CVE = ?"), {qlonglong(clave)}, ok);
}

}  // namespace

QString BuscaNombreCuenta(const ConexionRef& contable, const QString& cuenta)
{
    bool ok = true;
    return NombreCuenta(contable, cuenta, ok);
}

QString BuscaNombreLargoCuenta(const ConexionRef& contable, const QString& cuenta)
{
    bool ok = true;
    return NombreLargoCuenta(contable, cuenta, ok);
}

QString BuscaNombreCCosto(const ConexionRef& contable, const QString& ccosto)
{
    bool ok = true;
    return NombreCCosto(contable, ccosto, ok);
}

QString BuscaNombreDirectorio(const ConexionRef& contable, long clave)
{
    bool ok = true;
    return NombreDirectorio(contable, clave, ok);
}

}  // namespace provexa
