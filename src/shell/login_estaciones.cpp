/*
 * Replaces the login a server company has in this workstation's list with one made for the
 * station. MueveALoginEstaciones gets the owner's login through the installed dialogs, opens a
 * connection with it, prepares the station's login there and then writes that login to the list.
 * ComandoLoginEstaciones runs the same move from a terminal by installing its own dialogs for the
 * length of the call.
 */
#include "shell/login_estaciones.h"

#include <unistd.h>

#include "core/bitacora.h"
#include "core/login_dueno.h"
#include "core/rol_estaciones.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/capacidades.h"
#include "platform/log.h"
#include "shell/claves_maestras.h"
#include "shell/comando_contable.h"
#include "shell/inicio_sesion.h"

namespace provexa {

namespace {

// The dialogs of the command: messages printed, the login read from the terminal or a pipe, a
// line at a time (a buffered read would take the password's line along with the user's).
class DialogosTerminal final : public Dialogos {
public:
    // Keeps a reference to the caller's stream and the bare descriptor, so both must outlive the
    // object.
    DialogosTerminal(QTextStream& salida, int entrada) : salida_(salida), error_(stderr), entrada_(entrada) {}
    Respuesta Muestra(const MensajeCaja& m) override
    {
        salida_ << m.texto << Qt::endl;
        return Respuesta::Aceptar;
    }
    std::optional<QString> PideTexto(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<LoginTecleado> PideLogin(const QString& texto, const QString&) override
    {
        salida_ << texto << Qt::endl << Qt::flush;
        const QString usuario = LeeLineaSinEco(entrada_, QStringLiteral("Usuario: "), error_, true);
        // A blank user counts as a refusal, and the password is then not asked for. The user is
        // trimmed; the password is kept as read, since spaces may belong to it.
        if (usuario.trimmed().isEmpty()) return std::nullopt;
        return LoginTecleado{usuario.trimmed(), LeeLineaSinEco(entrada_, QStringLiteral("Contraseña: "), error_)};
    }

private:
    QTextStream& salida_;
    QTextStream error_;
    int entrada_;
};

}  // namespace

bool MueveALoginEstaciones(const CEmpresa& e, QString& mensaje)
{
    const sql::DatosConexion datos = DatosConexionEmpresa(e);
    if (!sql::TieneLoginsDeServidor(datos.motor)) {
        mensaje = QStringLiteral("La empresa %1 está en una base de datos incrustada, que no tiene usuarios.").arg(e.NombreCorto);
        return false;
    }
    const std::optional<sql::DatosConexion> dueno = PideDatosDelDueno(datos, textos::kOperacionMover);
    if (!dueno) {
        mensaje = QStringLiteral("No se dio el usuario propietario; la empresa %1 quedó como estaba.").arg(e.NombreCorto);
        return false;
    }
    sql::Conexion con(*dueno);
    std::optional<LoginBD> login;
    if (con.Abre()) login = PreparaLoginEstacion(con, NombreEstacionSistema());
    // Taken before the close, while the connection still describes its own failure.
    const QString error = con.DescripcionError();
    con.Cierra();
    if (!login) {
        mensaje = QStringLiteral("No se pudo crear el usuario de las estaciones: %1").arg(error);
        return false;
    }
    // The company is looked up again by its short name in the list being modified; `e` itself is
    // constant and keeps its old login.
    const bool grabado = ModificaEmpresasMNU(ArchivoEmpresas(), [&](CollEmpresas& lista) {
        const CEmpresaRef listada = lista.Item(e.NombreCorto);
        if (!listada || !lista.Reescribible(e.NombreCorto)) return false;
        listada->Usuario = login->usuario;
        listada->Contrasena = login->contrasena;
        return true;
    });
    if (!grabado) {
        mensaje = QStringLiteral("No se pudo escribir el menú de empresas; la empresa %1 quedó como estaba.").arg(e.NombreCorto);
        return false;
    }
    mensaje = textos::kLoginMovido.arg(e.NombreCorto, login->usuario);
    EscribeLog(mensaje);
    return true;
}

int ComandoLoginEstaciones(const QString& empresa, QTextStream& salida, int entrada)
{
    QString mensaje;
    const CEmpresaRef e = EmpresaDelComando(empresa, mensaje);
    DialogosTerminal terminal(salida, entrada);
    // `terminal` is a local object, so the previous dialogs must be back in place before this
    // function returns.
    Dialogos* anterior = InstalaDialogos(&terminal);
    // Without a company the move is skipped and the message printed is the one left by
    // EmpresaDelComando.
    const bool movida = e && MueveALoginEstaciones(*e, mensaje);
    InstalaDialogos(anterior);
    salida << mensaje << Qt::endl;
    return movida ? 0 : 1;
}

}  // namespace provexa
