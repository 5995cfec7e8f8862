#include "accountinglink/consulta_contable.h"

#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"

namespace provexa::contable {
namespace {

// Run-time error of an operation on a closed object.
constexpr long kObjetoCerrado = 3704;

}  // namespace

const ConexionRef& ObjetoConexion()
{
    if (!EnlaceContableEnSuHilo(QStringLiteral("tomar la conexión"))) {
        // Another thread gets a closed connection of its own, never the session's.
        thread_local const ConexionRef ajena = std::make_shared<sql::Conexion>(sql::DatosConexion{});
        return ajena;
    }
    if (!gConexionContable) gConexionContable = std::make_shared<sql::Conexion>(sql::DatosConexion{});
    return gConexionContable;
}

RecordsetRef Consulta(const ConexionRef& con, const QString& sql, const QVariantList& valores)
{
    sql::Err().Clear();
    // Its failures are told in the session's dialogs and its retries asked there.
    if (!EnlaceContableEnSuHilo(QStringLiteral("consultar la base de datos contable"))) return nullptr;
    if (!con || !con->EstaAbierta()) {
        // A failure always has a connection to be reported on.
        const ConexionRef& cerrada = con ? con : ObjetoConexion();
        cerrada->LimpiaErrores();
        sql::Err().Raise(kObjetoCerrado, QStringLiteral("La operación no está permitida si el objeto está cerrado."));
        ManejaErrorBD(cerrada);
        return nullptr;
    }
    // A connection lost meanwhile (the server restarted) is opened again when the user asks,
    // and the look-up tried again: it never runs inside a transaction.
    return LeeConReintento(con, sql, valores);
}

QVariant Valor(const ConexionRef& con, const QString& sql, const QVariantList& valores, bool& ok)
{
    const RecordsetRef rs = Consulta(con, sql, valores);
    ok = rs != nullptr;
    if (!rs || rs->EOF_()) return {};
    return rs->Campo(0);
}

}  // namespace provexa::contable
