#include "core/basedatos.h"

#include "platform/dialogs/dialogos.h"
#include "platform/sql/procedimientos.h"

namespace provexa {

using namespace sql;

namespace {

RecordsetRef Intenta(Conexion& con, bool esProcedimiento, const QString& texto, const QVariantList& valores)
{
    return esProcedimiento ? EjecutaProcedimiento(con, texto, valores) : con.Ejecuta(texto, valores);
}

}  // namespace

RecordsetRef EjecutaSP(const ConexionRef& con, bool esProcedimiento, const QString& texto,
                       const QVariantList& valores)
{
    if (!con) {
        Err().Raise(3709, QStringLiteral("La conexión no puede usarse para esta operación."));
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(gConexion, reintentar, nativo);
        return nullptr;
    }
    int reintentos = 0;
    bool ejecutar = true;
    for (;;) {
        if (ejecutar) {
            Err().Clear();
            if (RecordsetRef rs = Intenta(*con, esProcedimiento, texto, valores)) return rs;
        }
        if (reintentos == kMaxReintentos) {
            Mensaje(textos::kComunicacionPerdida, Icono::Critico, textos::kTituloComunicacion);
            return nullptr;
        }
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        if (Err().Number == hresult::kErroresEnComando || !reintentar) return nullptr;
        ++reintentos;
        // The handler opened the connection again when the user asked for it. When the server
        // is still away, the failed reopening counts as one more lost attempt.
        ejecutar = con->EstaAbierta();
        if (!ejecutar) {
            con->LimpiaErrores();
            con->RegistraError(nativo::kConexionPerdida, QStringLiteral("No hay comunicación con el servidor."),
                               hresult::kFallaNoEspecificada);
        }
    }
}

RecordsetRef LeeConReintento(const ConexionRef& con, const QString& sql, const QVariantList& valores)
{
    // Each attempt runs on the connection as the handler left it: opened again after a lost
    // one that the user asked to retry, or still closed when the server is not back yet (the
    // attempt then fails as lost again, and asks again).
    for (int intento = 1;; ++intento) {
        if (RecordsetRef rs = con->Ejecuta(sql, valores)) return rs;
        bool reintentar = false;
        long nativo = 0;
        ManejaErrorBD(con, reintentar, nativo);
        if (!reintentar || intento >= kMaxReintentos) return nullptr;
    }
}

std::optional<bool> ExisteConReintento(const ConexionRef& con, const QString& sql, const QVariantList& valores)
{
    const RecordsetRef rs = LeeConReintento(con, sql, valores);
    if (!rs) return std::nullopt;
    return !rs->EOF_();
}

namespace {

// Another connection of the session that was open when `reabierta` was lost and is no longer
// there either (the same server was restarted, say): opened again now, so the window's next
// statement on it does not ask the user a second time. One in a transaction is left to the
// code that runs it; one closed on purpose stays closed.
void ReabreOtraPerdida(const ConexionRef& reabierta)
{
    for (const ConexionRef& c : {gConexion, gConexionContable}) {
        if (!c || c == reabierta || !c->EstaAbierta() || c->TransaccionPendiente()) continue;
        if (c->Ejecuta(QStringLiteral("SELECT 1"))) continue;
        bool perdida = false;
        for (const ErrorBD& e : c->Errors()) perdida = perdida || e.nativo == nativo::kConexionPerdida;
        if (perdida) c->Reabre();
        c->LimpiaErrores();
    }
}

// The user asked to connect again: the lost session is opened anew (and any other of the
// session's connections lost with it). A transaction in progress died with the old session,
// and the new one cannot take it up: its statements are not tried again, the caller's write
// sequence fails and is rolled back, and the user is told that nothing of it was saved. When
// the server does not answer yet the connection stays closed, and the caller's next attempt
// fails as lost again and asks again.
void Reconecta(const ConexionRef& con, bool& reintentar)
{
    // The caller reads the run-time error of its own failure after the handler.
    const ErrorEjecucion error = Err();
    const bool conTransaccion = con->TransaccionPendiente();
    if (con->Reabre()) {
        ReabreOtraPerdida(con);
        if (conTransaccion) {
            reintentar = false;
            Mensaje(textos::kOperacionInterrumpida, Icono::Exclamacion, textos::kTituloConexion);
        }
    }
    Err() = error;
}

}  // namespace

void ManejaErrorBD(const ConexionRef& conDada, bool& reintentar, long& errorNativo)
{
    const ConexionRef con = conDada ? conDada : gConexion;
    const QList<ErrorBD> errores = con ? con->Errors() : QList<ErrorBD>{};
    bool reconectar = false;
    for (const ErrorBD& e : errores) {
        switch (e.nativo) {
        case nativo::kConexionPerdida:
            reintentar = Pregunta(textos::kConexionPerdida, textos::kTituloConexion, Botones::SiNo) == Respuesta::Si;
            reconectar = reintentar;
            break;
        case nativo::kServidorInaccesible:
            Mensaje(textos::kServidorInaccesible, Icono::Critico, textos::kTituloServidor);
            break;
        case 17:
        case 911:
        case 3621:
        case 3701:
        case 4060:
            break;
        case nativo::kConflictoReferencia:
            errorNativo = nativo::kConflictoReferencia;
            break;
        case nativo::kClaveDuplicada:
            Mensaje(textos::kClaveDuplicada, Icono::Critico, textos::kTituloAccesoBD);
            break;
        case nativo::kRecursoAgotado:
            // The disk, memory or connections of the database's machine ran out: what happened
            // and who frees it, never the server's own words.
            Mensaje(e.descripcion, Icono::Critico, textos::kTituloAccesoBD);
            break;
        case nativo::kValorNoCabe:
            // A value the user typed that its field cannot hold: what to correct, in his words.
            Mensaje(e.descripcion, Icono::Informacion, QStringLiteral("No se guardó"));
            break;
        case nativo::kErrorDeProcedimiento:
            Mensaje(e.descripcion, Icono::Ninguno, TituloAplicacion());
            if (gConexion && gConexion->EstaAbierta()) gConexion->Cierra();
            if (gDescargaVentanaPrincipal) gDescargaVentanaPrincipal();
            break;
        default:
            Mensaje(QStringLiteral("Error número: %1, %2").arg(e.nativo).arg(e.descripcion), Icono::Critico,
                    textos::kTituloAccesoBD);
            break;
        }
    }
    if (reconectar) Reconecta(con, reintentar);
    switch (Err().Number) {
    case 0:
    case hresult::kViolacionIntegridad:
    case hresult::kFallaNoEspecificada:
    case hresult::kErroresEnComando:
    case hresult::kObjetoInexistente:
    case hresult::kAutenticacionFallida:
        return;
    default:
        Mensaje(QStringLiteral("Error número: %1, %2").arg(Err().Number).arg(Err().Description), Icono::Ninguno,
                textos::kTituloEjecucion);
    }
}

bool ReportaGuardadoCortado(const ConexionRef& conDada)
{
    const ConexionRef con = conDada ? conDada : gConexion;
    if (!con) return false;
    bool perdida = false;
    for (const ErrorBD& e : con->Errors()) perdida = perdida || e.nativo == nativo::kConexionPerdida;
    if (!perdida) return false;
    const ErrorEjecucion error = Err();
    if (Pregunta(textos::kConexionPerdida, textos::kTituloConexion, Botones::SiNo) == Respuesta::Si && con->Reabre()) {
        ReabreOtraPerdida(con);
        con->LimpiaErrores();
        Mensaje(textos::kOperacionInterrumpida, Icono::Exclamacion, textos::kTituloConexion);
    } else {
        Mensaje(textos::kOperacionSinConexion, Icono::Exclamacion, textos::kTituloConexion);
    }
    Err() = error;
    return true;
}

void ManejaErrorBD(const ConexionRef& con)
{
    bool reintentar = false;
    long nativo = 0;
    ManejaErrorBD(con, reintentar, nativo);
}

void LiberaRecordsetGlobal()
{
    CierraRecordset(gRecordset);
    gRecordset.reset();
    gComando.reset();
}

bool HabilitaRelacion(const ConexionRef& con, const QString& /*tabla*/, bool habilita)
{
    return con && con->DifiereRelaciones(habilita);
}

}  // namespace provexa
