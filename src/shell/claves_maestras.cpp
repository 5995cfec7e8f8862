/*
 * Runs the console command that sets, changes or resets the program's passwords, and reports which
 * ones a company still lacks. ComandoClave sorts the name into one of four kinds: the chooser's
 * password goes to the workstation's settings, while the supervisor's, the company masters and the
 * dialogs' own ones need an open company database and one of its administrators. Questions go
 * through the `lee` callback and messages through `salida`, so the flow does not depend on a
 * terminal; LeeLineaSinEco reads one line from a descriptor, hiding it when that is a terminal.
 * The last two functions only read, and build the warning about unset passwords.
 */
#include "shell/claves_maestras.h"

#include <QRegularExpression>
#include <QTextStream>

#include <cerrno>
#include <pwd.h>
#include <termios.h>
#include <unistd.h>

#include "core/claves_empresa.h"
#include "core/hash_clave.h"
#include "core/sesion.h"
#include "platform/dialogs/dialogos.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"
#include "shell/clave_caja.h"
#include "shell/clave_supervisor.h"
#include "shell/comando_contable.h"
#include "shell/inicio_sesion.h"
#include "shell/usuarios.h"

namespace provexa {

namespace {

const QString kClaveSelector = QStringLiteral("Empresas/ClaveMaestra");

// Who ran the command, for the log: the system's user.
QString UsuarioDelSistema()
{
    // The effective user is taken from the system's user database first, because the USER variable
    // can hold anything; the variable and then a fixed word serve only when that gives no name.
    if (const passwd* p = ::getpwuid(::geteuid()); p && p->pw_name && *p->pw_name) return QString::fromLocal8Bit(p->pw_name);
    QString u = qEnvironmentVariable("USER");
    return u.isEmpty() ? QStringLiteral("desconocido") : u;
}

// The new value, asked twice; empty (and said on `salida`) when the two differ or it is empty.
QString PideNueva(const QString& nombre, const LectorClave& lee, QTextStream& salida)
{
    // Both questions are asked before anything is compared, so input from a pipe must carry both
    // lines. The text returned is not trimmed: each caller brings it to the form it stores.
    const QString nueva = lee(QStringLiteral("Nueva contraseña para %1: ").arg(nombre));
    const QString confirmacion = lee(QStringLiteral("Confírmela: "));
    if (nueva != confirmacion) {
        salida << QStringLiteral("La contraseña y su confirmación no coinciden; no se cambió nada.") << Qt::endl;
        return {};
    }
    if (nueva.trimmed().isEmpty()) {
        salida << QStringLiteral("La contraseña no puede quedar vacía; no se cambió nada.") << Qt::endl;
        return {};
    }
    return nueva;
}

// The company chooser's password, kept in the workstation's Provexa.conf and typed in any letter
// case. The value earlier versions shipped is the same on every installation (it protects
// nothing), so it is not asked for.
int ClaveDelSelector(const LectorClave& lee, QTextStream& salida)
{
    // Empty also when the settings hold the shipped hash, in which case the new password is asked
    // for straight away.
    const QString actual = ClaveCaja::HashMaestra();
    if (!actual.isEmpty()) {
        const QString tecleada = lee(QStringLiteral("Contraseña actual de %1: ").arg(kClaveSelector));
        // Trimmed and upper-cased as in ClaveCaja::Acepta, and again below before hashing: " caja1
        // " is stored and checked as "CAJA1". If one of these places changed alone, the right
        // password would stop matching.
        if (!VerificaHashClave(actual, tecleada.trimmed().toUpper())) {
            EscribeLog(QStringLiteral("provexa --clave: se rechazó el cambio de la contraseña %1 (la contraseña actual no "
                                      "es correcta; usuario del sistema %2).")
                           .arg(kClaveSelector, UsuarioDelSistema()));
            salida << QStringLiteral("La contraseña actual no es correcta; no se cambió nada.") << Qt::endl;
            return 1;
        }
    }
    const QString nueva = PideNueva(kClaveSelector, lee, salida);
    if (nueva.isEmpty()) return 1;
    const QString hash = HashClave(nueva.trimmed().toUpper());
    QString motivo;
    // motivo stays empty when it was the hash that failed, since nothing was written then; the
    // message falls back to a general text.
    if (hash.isEmpty() || !GuardaConfiguracion(kClaveSelector, hash, &motivo)) {
        salida << QStringLiteral("No se guardó nada: %1").arg(motivo.isEmpty() ? QStringLiteral("no se pudo escribir Provexa.conf") : motivo)
               << Qt::endl;
        return 1;
    }
    // Written, yet read back otherwise (another program changed the file meanwhile): said as it is.
    if (ValorConfiguracion(kClaveSelector).toString() != hash) {
        salida << QStringLiteral("Se escribió %1Provexa.conf, pero al leerlo de nuevo %2 no tiene el valor nuevo; revise el "
                                 "archivo y vuelva a fijar la contraseña.")
                      .arg(CarpetaPrograma(), kClaveSelector)
               << Qt::endl;
        return 1;
    }
    EscribeLog(QStringLiteral("provexa --clave: se cambió la contraseña %1 (usuario del sistema %2).")
                   .arg(kClaveSelector, UsuarioDelSistema()));
    salida << QStringLiteral("Se guardó la huella de %1 en %2Provexa.conf.").arg(kClaveSelector, CarpetaPrograma()) << Qt::endl;
    return 0;
}

// The company's name of a dialog's own password as typed in any letter case ("autdir3" is
// "AutDIR3"); empty when it names none.
QString ClaveDeDialogo(const QString& nombre)
{
    // Groups 1 and 2 hold the kind and number of a numbered dialog, group 3 one of the two fixed
    // names. "autsdir007" gives "SDIR" and 7, so "AutSDIR7", and "AUTstock" gives "AutSTOCK": each
    // spelling leads to the one name the password is stored under.
    static const QRegularExpression forma(QStringLiteral("^aut(sdir|dir)([0-9]+)$|^aut(compras|stock)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (nombre.trimmed().compare(kNombreClaveRecibos, Qt::CaseInsensitive) == 0) return kNombreClaveRecibos;
    const QRegularExpressionMatch m = forma.match(nombre.trimmed());
    if (!m.hasMatch()) return {};
    if (!m.captured(3).isEmpty()) return QStringLiteral("Aut") + m.captured(3).toUpper();
    return QStringLiteral("Aut") + m.captured(1).toUpper() + QString::number(m.captured(2).toInt());
}

// The owner's login box of the command, on a company whose workstations log in with their own
// login (which changes no password): its text printed, the login read as the command reads
// every other line.
class DialogosComandoClave final : public Dialogos {
public:
    // Keeps references, not copies: the reader and the stream must outlive this object.
    DialogosComandoClave(const LectorClave& lee, QTextStream& salida) : lee_(lee), salida_(salida) {}
    // Nobody is asked: the message is printed and answered with Aceptar, so code that asks a
    // question while the command runs gets that answer.
    Respuesta Muestra(const MensajeCaja& m) override
    {
        salida_ << m.texto << Qt::endl;
        return Respuesta::Aceptar;
    }
    std::optional<QString> PideTexto(const QString&, const QString&, const QString&) override { return std::nullopt; }
    // An empty user counts as cancelling, and the owner's password is then not asked for.
    std::optional<LoginTecleado> PideLogin(const QString& texto, const QString&) override
    {
        salida_ << texto << Qt::endl;
        const QString usuario = lee_(QStringLiteral("Usuario propietario: ")).trimmed();
        if (usuario.isEmpty()) return std::nullopt;
        return LoginTecleado{usuario, lee_(QStringLiteral("Contraseña del propietario: "))};
    }

private:
    const LectorClave& lee_;
    QTextStream& salida_;
};

// Puts back the dialogs that were installed before the command's own.
struct RestauraDialogosClave {
    Dialogos* anterior;
    // Done in the destructor because ComandoClave has many returns, and each of them must put the
    // earlier dialogs back.
    ~RestauraDialogosClave() { InstalaDialogos(anterior); }
};

QString Nombres()
{
    QStringList r{kClaveSelector, kNombreClaveSupervisorBodega};
    for (const ClaveMaestraEmpresa& m : ClavesMaestrasEmpresa()) r << m.nombre;
    return r.join(QStringLiteral(", "));
}

}  // namespace

// Returns 0 when the change was made, 1 when it was refused or failed, and 2 when the name is
// unknown or cannot be used this way. The connection is closed by hand on each path after it
// opens, so a new return must close it too.
int ComandoClave(const QString& nombre, const QString& empresa, bool restablece, const LectorClave& lee,
                 QTextStream& salida)
{
    // Handled before a company is looked for, as this password belongs to the workstation. It has
    // no reset: with `restablece` the name goes on to the checks below.
    if (!restablece && nombre.trimmed().compare(kClaveSelector, Qt::CaseInsensitive) == 0) return ClaveDelSelector(lee, salida);
    const ClaveMaestraEmpresa* maestra = BuscaClaveMaestra(nombre);
    const bool supervisor = nombre.trimmed().compare(kNombreClaveSupervisorBodega, Qt::CaseInsensitive) == 0;
    const QString dialogo = maestra || supervisor ? QString() : ClaveDeDialogo(nombre);
    // A dialog's own password can only be removed here, so its name is valid only with
    // `restablece`; without it the user is sent to the dialog's window.
    if (!maestra && !supervisor && (dialogo.isEmpty() || !restablece)) {
        if (!dialogo.isEmpty())
            salida << QStringLiteral("La contraseña %1 se cambia en su ventana de autorización (\"Cambiar contraseña\"); un "
                                     "administrador la quita, si se olvidó, con: provexa --restablece-clave %1")
                          .arg(dialogo)
                   << Qt::endl;
        else
            salida << nombre << QStringLiteral(" no es una contraseña del sistema. Son: ") << Nombres()
                   << QStringLiteral(", y las propias de las autorizaciones (AutDIR<clave>, AutSDIR<clave>, AutCOMPRAS, "
                                     "AutSTOCK) y la clave de autorización de los recibos (ValidaPptosInRO) con --restablece-clave.")
                   << Qt::endl;
        return 2;
    }
    const QString clave = maestra ? maestra->nombre : supervisor ? kNombreClaveSupervisorBodega : dialogo;
    DialogosComandoClave terminal(lee, salida);
    // Declared after `terminal` so that it is destroyed first: the earlier dialogs are back before
    // the object that replaced them is gone.
    const RestauraDialogosClave restaura{InstalaDialogos(&terminal)};

    QString error;
    const CEmpresaRef e = EmpresaDelComando(empresa, error);
    sql::ConexionRef con;
    if (!e) {
        salida << error << Qt::endl;
        return 1;
    }
    // The connection may still be null after a failed opening, hence the test before its error is
    // read.
    if (!AbreConexionEmpresa(*e, con)) {
        salida << QStringLiteral("No se pudo abrir la base de datos de la empresa %1: %2")
                      .arg(e->NombreCorto, con ? con->DescripcionError() : QString())
               << Qt::endl;
        return 1;
    }
    // Closes the connection and gives the exit code, so callers just return its result. As in
    // ComandoClaveSupervisor, no error on the connection means that the owner's login was not
    // given.
    const auto fallaBD = [&] {
        if (con->DescripcionError().isEmpty())
            salida << QStringLiteral("No se dio el usuario propietario de la base de datos; no se cambió nada.") << Qt::endl;
        else
            salida << QStringLiteral("No se pudo leer o escribir la base de datos de la empresa %1: %2; no se cambió nada.")
                          .arg(e->NombreCorto, con->DescripcionError())
                   << Qt::endl;
        con->Cierra();
        return 1;
    };

    // Only an administrator of the company sets its passwords.
    const QString usuario = lee(QStringLiteral("Usuario administrador de la empresa %1: ").arg(e->NombreCorto));
    const QString suClave = lee(QStringLiteral("Contraseña del usuario %1: ").arg(usuario.trimmed()));
    const long admin = AdministradorDeEmpresa(con, usuario, suClave);
    if (admin == kSinUsuario) {
        // kSinUsuario stands both for "not an administrator" and for a query that failed. The
        // errors are looked at first, so that a database failure is not logged as a rejected
        // login.
        if (!con->Errors().isEmpty()) return fallaBD();
        AnotaBitacoraClave(*con, clave, accion_clave::kRechazada + QStringLiteral(" (no es un administrador)"), kSinUsuario);
        salida << QStringLiteral("El usuario y la contraseña no son los de un administrador vigente de la empresa %1; no se "
                                 "cambió nada. (Una empresa sin usuarios crea su primer administrador en el primer inicio "
                                 "de sesión.)")
                      .arg(e->NombreCorto)
               << Qt::endl;
        con->Cierra();
        return 1;
    }

    if (supervisor) {
        // Kept in the company's row, where the documents that need the supervisor read it.
        const int r = ComandoClaveSupervisor(*con, 1, admin, restablece, lee, salida);
        con->Cierra();
        return r;
    }
    bool ok = false;
    // An empty hash means no password only when ok is true; a failed read must not pass for an
    // unset one, or the current password would not be asked for below.
    const QString actual = HashClaveEmpresa(*con, clave, ok);
    if (!ok) return fallaBD();
    // Only a dialog's name with `restablece` gets here without a master. This branch always
    // returns, which is why the code below can use maestra->forma without a test.
    if (!maestra) {
        // A dialog's own password that nobody remembers: the master opens the dialog again.
        if (!QuitaClaveEmpresa(*con, clave, accion_clave::kQuitada, admin)) return fallaBD();
        if (clave == kNombreClaveRecibos)
            salida << QStringLiteral("Se quitó la clave %1 de la empresa %2: hasta que se fije una nueva (\"Modificar\" en "
                                     "la ventana \"Clave de Autorización\" de los recibos) solo la abre el código de la "
                                     "entrada de mantenimiento.")
                          .arg(clave, e->NombreCorto)
                   << Qt::endl;
        else
            salida << QStringLiteral("Se quitó la contraseña %1 de la empresa %2: la autorización vuelve a abrirse con su "
                                     "contraseña maestra, y \"Cambiar contraseña\" fija una nueva.")
                          .arg(clave, e->NombreCorto)
                   << Qt::endl;
        con->Cierra();
        return 0;
    }
    // A value in force is replaced only by whoever knows it, unless an administrator resets it.
    if (!actual.isEmpty() && !restablece) {
        const QString tecleada = lee(QStringLiteral("Contraseña actual de %1: ").arg(clave));
        // The typed text goes through the same TextoComprobadoClave form as the new one when it is
        // saved below; the two must stay alike or a saved password would not be recognised.
        if (!VerificaClaveEmpresa(*con, clave, TextoComprobadoClave(maestra->forma, tecleada))) {
            AnotaBitacoraClave(*con, clave, accion_clave::kRechazada, admin);
            salida << QStringLiteral("La contraseña actual no es correcta; no se cambió nada. Si se olvidó, un "
                                     "administrador la restablece con: provexa --restablece-clave %1")
                          .arg(clave)
                   << Qt::endl;
            con->Cierra();
            return 1;
        }
    }
    const QString nueva = PideNueva(clave, lee, salida);
    // PideNueva has already said why, so nothing more is printed.
    if (nueva.isEmpty()) {
        con->Cierra();
        return 1;
    }
    // For the log: with no earlier value it is kFijada even on a reset; with one, `restablece`
    // decides between kRestablecida and kCambiada.
    const QString accion = actual.isEmpty() ? accion_clave::kFijada : restablece ? accion_clave::kRestablecida : accion_clave::kCambiada;
    if (!GuardaClaveEmpresa(*con, clave, TextoComprobadoClave(maestra->forma, nueva), accion, admin)) return fallaBD();
    salida << QStringLiteral("Se guardó la contraseña %1 en la base de datos de la empresa %2.").arg(clave, e->NombreCorto)
           << Qt::endl;
    con->Cierra();
    return 0;
}

// Returns the line without its ending. End of input or a read error ends the line as well, so with
// nothing read the result is empty, just as for an empty line.
QString LeeLineaSinEco(int descriptor, const QString& indicacion, QTextStream& error, bool eco)
{
    // Flushed at once, because the read below goes straight to the descriptor and would otherwise
    // wait with the question still in the buffer.
    error << indicacion << Qt::flush;
    termios antes{};
    // False for piped input or when `eco` is asked for, and then no terminal setting is touched.
    // `antes` holds real settings only when this is true, so they are restored under the same
    // condition.
    const bool terminal = !eco && ::isatty(descriptor) && ::tcgetattr(descriptor, &antes) == 0;
    if (terminal) {
        termios sinEco = antes;
        // Only the echo is turned off; the terminal still hands over whole lines, so correcting
        // with backspace keeps working.
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(descriptor, TCSANOW, &sinEco);
    }
    // Byte by byte: a buffered read would take the following lines of piped input with it.
    QByteArray linea;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(descriptor, &c, 1);
        // A signal can interrupt the read before any byte arrives; that is not the end of the
        // line, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        linea += c;
    }
    // Lines that end in "\r\n" would otherwise leave the "\r" as part of the password.
    if (linea.endsWith('\r')) linea.chop(1);
    // The user's Enter was not shown either, so the line break is written here to keep the next
    // message off the question's line.
    if (terminal) {
        ::tcsetattr(descriptor, TCSANOW, &antes);
        error << Qt::endl;
    }
    // Converted once the line is whole, since a character may take several bytes and each read
    // brings just one.
    return QString::fromLocal8Bit(linea);
}

// Use the list only when ok is true. A failed read does not stop the loop, and a supervisor value
// that could not be read looks empty and is listed as missing.
QStringList ClavesMaestrasSinFijar(sql::Conexion& con, long claveEmpresa, bool& ok, bool* faltaObligatoria)
{
    QStringList r;
    ok = true;
    if (faltaObligatoria) *faltaObligatoria = false;
    for (const ClaveMaestraEmpresa& m : ClavesMaestrasEmpresa()) {
        bool leida = false;
        if (HashClaveEmpresa(con, m.nombre, leida).isEmpty()) {
            r << m.nombre + QStringLiteral(": ") + m.descripcion +
                     (m.avisa ? QString() : QStringLiteral(" (opcional: mientras no tenga valor no hay esa entrada)"));
            // Optional passwords are listed too, but only those with `avisa` count as required.
            if (m.avisa && faltaObligatoria) *faltaObligatoria = true;
        }
        // Accumulated, so that one failed read is not hidden by the good ones after it.
        ok = ok && leida;
    }
    // Set with the same command, and until then nothing it guards opens.
    bool leida = false;
    if (LeeClaveSupervisorAlmacenada(con, claveEmpresa, leida).isEmpty()) {
        r << kNombreClaveSupervisorBodega + QStringLiteral(": la del supervisor (cancelar requisiciones, devoluciones y "
                                                           "movimientos de almacén; mover la fecha de proceso)");
        if (faltaObligatoria) *faltaObligatoria = true;
    }
    ok = ok && leida;
    return r;
}

QString AvisoClavesSinFijar(sql::Conexion& con, long claveEmpresa, const QString& empresa)
{
    bool ok = false;
    bool obligatoria = false;
    const QStringList faltan = ClavesMaestrasSinFijar(con, claveEmpresa, ok, &obligatoria);
    // No warning when a read failed or when only optional passwords are missing. Once a required
    // one is missing the whole list is shown: with one required and two optional unset, the text
    // names all three.
    if (!ok || !obligatoria) return {};
    return QStringLiteral("Estas contraseñas maestras de la empresa aún no tienen valor, y lo que guardan no se abre "
                          "hasta que un administrador las fije:\n") +
           faltan.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nFíjelas con el comando: provexa --clave <nombre> %1").arg(empresa);
}

}  // namespace provexa
