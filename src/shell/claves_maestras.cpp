#include "shell/claves_maestras.h"

#include <QTextStream>

#include <cerrno>
#include <pwd.h>
#include <termios.h>
#include <unistd.h>

#include "core/hash_clave.h"
#include "platform/log.h"
#include "platform/programa/carpeta.h"

namespace provexa {

namespace {

// The users' codes, the receipt window's mode passwords and the database initialisation's
// password are typed exactly; the masters in any letter case.
bool SeCompruebaExacta(const QString& clave)
{
    return clave.startsWith(QLatin1String("Usuarios/"), Qt::CaseInsensitive) ||
           clave.startsWith(QLatin1String("Recibos/"), Qt::CaseInsensitive) ||
           clave.startsWith(QLatin1String("Administracion/"), Qt::CaseInsensitive);
}

// The order-line cancellation codes keep their letter case but not the blanks around them,
// as the cancellation window compares them.
bool SeCompruebaSinBlancos(const QString& clave)
{
    return clave.startsWith(QLatin1String("Compras/"), Qt::CaseInsensitive);
}

// The text whose hash a code keeps: as typed, without the blanks around it, or in upper case.
QString TextoComprobado(const QString& clave, const QString& valor)
{
    return SeCompruebaExacta(clave)       ? valor
           : SeCompruebaSinBlancos(clave) ? valor.trimmed()
                                          : valor.trimmed().toUpper();
}

// Who ran the command, for the log: the system's user.
QString UsuarioDelSistema()
{
    if (const passwd* p = ::getpwuid(::geteuid()); p && p->pw_name && *p->pw_name) return QString::fromLocal8Bit(p->pw_name);
    QString u = qEnvironmentVariable("USER");
    return u.isEmpty() ? QStringLiteral("desconocido") : u;
}

bool EsValorVerificado(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    return t.isEmpty() || EsHashClave(t);
}

}  // namespace

bool EsClaveVerificada(const QString& clave)
{
    if (!ClavesConfiguracion().contains(clave)) return false;
    const QVariant enviado = ValorConfiguracionEnviado(clave);
    return EsValorVerificado(ValorConfiguracion(clave)) && (!enviado.isValid() || EsValorVerificado(enviado));
}

QStringList ClavesVerificadas()
{
    QStringList r;
    for (const QString& c : ClavesConfiguracion())
        if (EsClaveVerificada(c)) r << c;
    return r;
}

QStringList ClavesDeFabrica()
{
    QStringList r;
    for (const QString& c : ClavesVerificadas()) {
        const QString enviado = ValorConfiguracionEnviado(c).toString().trimmed();
        if (!enviado.isEmpty() && ValorConfiguracion(c).toString().trimmed() == enviado) r << c;
    }
    return r;
}

bool FijaClaveVerificada(const QString& clave, const QString& valor, QString* error)
{
    const auto falla = [&](const QString& texto) {
        if (error) *error = texto;
        return false;
    };
    if (!EsClaveVerificada(clave))
        return falla(QStringLiteral("%1 no es una contraseña de la configuración. Son: %2")
                         .arg(clave, ClavesVerificadas().join(QStringLiteral(", "))));
    const QString texto = TextoComprobado(clave, valor);
    if (texto.trimmed().isEmpty()) return falla(QStringLiteral("La contraseña no puede quedar vacía."));
    const QString hash = HashClave(texto);
    if (hash.isEmpty()) return falla(QStringLiteral("No se pudo calcular la huella de la contraseña."));
    QString motivo;
    if (!GuardaConfiguracion(clave, hash, &motivo)) return falla(QStringLiteral("No se guardó nada: ") + motivo + QLatin1Char('.'));
    if (ValorConfiguracion(clave).toString() != hash)
        return falla(QStringLiteral("No se pudo escribir %1.").arg(CarpetaPrograma() + QStringLiteral("Provexa.conf")));
    return true;
}

bool ClaveFijadaPorAdministrador(const QString& clave)
{
    const QString actual = ValorConfiguracion(clave).toString().trimmed();
    return !actual.isEmpty() && actual != ValorConfiguracionEnviado(clave).toString().trimmed();
}

bool CompruebaClaveVerificada(const QString& clave, const QString& valor)
{
    const QString actual = ValorConfiguracion(clave).toString().trimmed();
    return EsHashClave(actual) && VerificaHashClave(actual, TextoComprobado(clave, valor));
}

QString LeeLineaSinEco(int descriptor, const QString& indicacion, QTextStream& error)
{
    error << indicacion << Qt::flush;
    termios antes{};
    const bool terminal = ::isatty(descriptor) && ::tcgetattr(descriptor, &antes) == 0;
    if (terminal) {
        termios sinEco = antes;
        sinEco.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(descriptor, TCSANOW, &sinEco);
    }
    // Byte by byte: a buffered read would take the following lines of piped input with it.
    QByteArray linea;
    char c = 0;
    for (;;) {
        const ssize_t n = ::read(descriptor, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        linea += c;
    }
    if (linea.endsWith('\r')) linea.chop(1);
    if (terminal) {
        ::tcsetattr(descriptor, TCSANOW, &antes);
        error << Qt::endl;
    }
    return QString::fromLocal8Bit(linea);
}

int ComandoClave(const QString& clave, const std::function<QString(const QString&)>& lee, QTextStream& salida)
{
    if (!EsClaveVerificada(clave)) {
        salida << clave << QStringLiteral(" no es una contraseña de la configuración. Son: ")
               << ClavesVerificadas().join(QStringLiteral(", ")) << Qt::endl;
        return 2;
    }
    // A password the administrator set is replaced only by whoever knows it. The shipped value
    // is the same on every installation (it protects nothing), so it is not asked for.
    if (ClaveFijadaPorAdministrador(clave)) {
        const QString actual = lee(QStringLiteral("Contraseña actual de %1: ").arg(clave));
        if (!CompruebaClaveVerificada(clave, actual)) {
            EscribeLog(QStringLiteral("provexa --clave: se rechazó el cambio de la contraseña %1 (la contraseña actual no "
                                      "es correcta; usuario del sistema %2).")
                           .arg(clave, UsuarioDelSistema()));
            salida << QStringLiteral("La contraseña actual no es correcta; no se cambió nada.") << Qt::endl;
            return 1;
        }
    }
    const QString nueva = lee(QStringLiteral("Nueva contraseña para %1: ").arg(clave));
    const QString confirmacion = lee(QStringLiteral("Confírmela: "));
    if (nueva != confirmacion) {
        salida << QStringLiteral("La contraseña y su confirmación no coinciden; no se cambió nada.") << Qt::endl;
        return 1;
    }
    QString error;
    if (!FijaClaveVerificada(clave, nueva, &error)) {
        salida << error << Qt::endl;
        return 1;
    }
    EscribeLog(QStringLiteral("provexa --clave: se cambió la contraseña %1 (usuario del sistema %2).")
                   .arg(clave, UsuarioDelSistema()));
    salida << QStringLiteral("Se guardó la huella de %1 en %2Provexa.conf.").arg(clave, CarpetaPrograma()) << Qt::endl;
    return 0;
}

QString AvisoClavesDeFabrica()
{
    const QStringList fabrica = ClavesDeFabrica();
    if (fabrica.isEmpty()) return {};
    return QStringLiteral("Estas contraseñas maestras conservan el valor con el que se entrega el sistema, el mismo en "
                          "toda instalación:\n") +
           fabrica.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nCámbielas con el comando: provexa --clave <nombre>");
}

}  // namespace provexa
