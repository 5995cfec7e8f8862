/*
 * Checks the company editor's accounting link before and after it is stored, and opens test
 * connections for it. Only VerificaBaseContable touches shared state: the session's link setting
 * and gEnlaceContableOK.
 */
#include "admin/enlace_empresa.h"

#include "core/parametros.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"

namespace provexa::admin {

bool EnlaceSinBlancos(const EnlaceContable& e)
{
    // Blanks at the ends are ignored: " srv1 " passes, "srv 1" does not.
    const auto sinBlanco = [](const QString& t) { return !t.trimmed().contains(QLatin1Char(' ')); };
    return !e.servidor || (sinBlanco(e.servidorConta) && sinBlanco(e.base));
}

ConexionRef ConexionPruebaContable(const QString& servidor, const QString& usuario, const QString& contrasena)
{
    const sql::DatosConexion d =
        sql::DatosConexion::Servidor(servidor.trimmed(), QStringLiteral("postgres"), usuario.trimmed(), contrasena.trimmed());
    auto con = std::make_shared<sql::Conexion>(d);
    con->Abre();
    return con;
}

bool VerificaBaseContable(const ConexionRef& contable)
{
    bool ok = false;
    if (TokensEnlaceContable(Parametros().EMP_DBaseContableCta).size() >= 2) {
        if (contable && contable->EstaAbierta())
            ok = contable->Ejecuta(QStringLiteral("SELECT ID,VALOR FROM [Configuracion de Empresa] WHERE ID = 'RCTA'")) != nullptr;
    } else {
        // A setting with fewer than two tokens names no database, so it is emptied for the session
        // and the check fails.
        Parametros().EMP_DBaseContableCta.clear();
    }
    gEnlaceContableOK = ok;
    if (!ok) Mensaje(textos_enlace::kBaseIncompleta, Icono::Critico);
    return ok;
}

}  // namespace provexa::admin
