#include "admin/enlace_empresa.h"

#include "core/parametros.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/errores.h"

namespace provexa::admin {

bool EnlaceSinBlancos(const EnlaceContable& e)
{
    const auto sinBlanco = [](const QString& t) { return !t.trimmed().contains(QLatin1Char(' ')); };
    return !e.servidor || (sinBlanco(e.servidorConta) && sinBlanco(e.base));
}

ConexionRef ConexionPruebaContable(const QString& servidor, const QString& usuario, const QString& contrasena)
{
    sql::DatosConexion d;
    d.motor = sql::Motor::PostgreSQL;
    d.EstableceServidor(servidor.trimmed());
    d.usuario = usuario.trimmed();
    d.contrasena = contrasena.trimmed();
    d.base = QStringLiteral("postgres");
    auto con = std::make_shared<sql::Conexion>(d);
    con->Abre();
    return con;
}

AvisoPrueba AvisoFallaPrueba(const ConexionRef& con, const QString& servidor, const QString& tituloVentana)
{
    for (const sql::ErrorBD& e : con->Errors())
        if (e.nativo == sql::nativo::kAccesoDenegado) return {QStringLiteral("Password"), tituloVentana, false};
    const long numero = sql::Err().Number;
    if (numero == sql::nativo::kAccesoDenegado) return {QStringLiteral("Password"), tituloVentana, false};
    if (numero == sql::hresult::kFallaNoEspecificada)
        return {QStringLiteral("El servidor con nombre ") + servidor.trimmed() +
                    QStringLiteral(" no fué localizado. Imposible terminar la operación, verifique..."),
                QStringLiteral("Error de Acceso a la Base de Datos"), true};
    if (numero == 0 || numero == sql::hresult::kViolacionIntegridad || numero == 3709) return {};
    return {QStringLiteral("Error número: ") + QString::number(numero) + QStringLiteral(", ") + sql::Err().Description,
            QStringLiteral("Error de ejecución del Programa"), true};
}

bool VerificaBaseContable()
{
    bool ok = false;
    if (TokensEnlaceContable(Parametros().EMP_DBaseContableCta).size() >= 2) {
        AbreConexionContable();
        if (ConexionContableAbierta()) {
            ok = gConexionContable->Ejecuta(
                     QStringLiteral("SELECT ID,VALOR FROM [Configuracion de Empresa] WHERE ID = 'RCTA'")) != nullptr;
            CierraConexionContable();
        }
    } else {
        Parametros().EMP_DBaseContableCta.clear();
    }
    gEnlaceContableOK = ok;
    if (!ok) Mensaje(textos_enlace::kBaseIncompleta, Icono::Critico);
    return ok;
}

}  // namespace provexa::admin
