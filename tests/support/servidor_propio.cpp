/*
 * Runs a private PostgreSQL server by launching its own command-line programs as child processes.
 * Arranca picks the programs, builds a new cluster in the temporary folder and tries ports until
 * one start succeeds; on failure the caller gets a null pointer and a reason. Corre is the one
 * path by which initdb and pg_ctl run. The port is recorded only after a successful start and kept
 * through a stop, which is what lets Inicia come back where Datos already points its clients.
 */
#include "support/servidor_propio.h"

#include <QDir>
#include <QProcess>
#include <QVersionNumber>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace provexa::pruebas {
namespace {

// The folder of the newest server programs installed.
QString CarpetaProgramasPostgres()
{
    QString mejor;
    QVersionNumber version;
    for (const QString& v : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        const QVersionNumber n = QVersionNumber::fromString(v);
        // Versions are compared as numbers, not text: 10 beats 9.6, although "9.6" sorts after
        // "10". A version folder without pg_ctl is passed over, and if none has it the result
        // stays empty.
        if (QFile::exists(bin + QStringLiteral("/pg_ctl")) && (mejor.isEmpty() || n > version)) {
            mejor = bin;
            version = n;
        }
    }
    return mejor;
}

// A loopback port nothing listens on now.
int PuertoLibre()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    int p = 0;
    // The port in the zeroed address is 0, which asks the system to choose a free one; getsockname
    // then tells which it chose.
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) == 0)
        p = ntohs(a.sin_port);
    close(s);
    return p;
}

}  // namespace

std::unique_ptr<ServidorPropio> ServidorPropio::Arranca(QString& motivo)
{
    // The constructor is private, so make_unique could not reach it. On the early returns below
    // puerto_ is still 0, so the destructor runs no pg_ctl.
    std::unique_ptr<ServidorPropio> s(new ServidorPropio());
    s->programas_ = CarpetaProgramasPostgres();
    if (s->programas_.isEmpty()) {
        motivo = QStringLiteral("no están los programas del servidor PostgreSQL");
        return nullptr;
    }
    if (!s->carpeta_.isValid()) {
        motivo = QStringLiteral("no se pudo crear la carpeta temporal");
        return nullptr;
    }
    // The server refuses to run as root.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw) {
            motivo = QStringLiteral("no existe el usuario postgres");
            return nullptr;
        }
        s->comoPostgres_ = true;
        // The temporary folder is open to its owner only, so initdb running as postgres could not
        // write in it without this.
        if (chown(QFile::encodeName(s->carpeta_.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            motivo = QStringLiteral("no se pudo ceder la carpeta temporal a postgres");
            return nullptr;
        }
    }
    QString salida;
    // The role postgres and the absence of a password match what Datos fills in.
    if (!s->Corre(QStringLiteral("initdb"),
                  {QStringLiteral("-D"), s->carpeta_.filePath(QStringLiteral("datos")), QStringLiteral("-U"),
                   QStringLiteral("postgres"), QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                   QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                  &salida)) {
        motivo = QStringLiteral("initdb falló: ") + salida;
        return nullptr;
    }
    // A port is known to be free only while PuertoLibre holds it; another process may take it
    // before the server does, so each try asks for a new one.
    for (int intento = 0; intento < 5; ++intento)
        if (s->InicioEnPuerto(PuertoLibre())) return s;
    motivo = QStringLiteral("el servidor no arrancó");
    return nullptr;
}

ServidorPropio::~ServidorPropio()
{
    // This body runs before the members are destroyed, so the server stops before its folder is
    // removed.
    if (puerto_) Detiene();
}

bool ServidorPropio::Corre(const QString& programa, const QStringList& argumentos, QString* salida) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString ruta = programas_ + QLatin1Char('/') + programa;
    // The "--" ends runuser's own options; what follows, such as -D, goes to the program.
    if (comoPostgres_)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), ruta} + argumentos);
    else
        p.start(ruta, argumentos);
    const bool termino = p.waitForFinished(180000);
    if (salida) *salida = QString::fromLocal8Bit(p.readAll());
    return termino && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool ServidorPropio::InicioEnPuerto(int puerto)
{
    // Port 0 means that PuertoLibre failed, or that Inicia was called before any successful start.
    if (puerto <= 0) return false;
    // Every commit reaches the log before it is confirmed (what an immediate stop keeps of the
    // server's memory is that log, written out to the system); what the system keeps is enough
    // for a test, so the log is not forced to the disk.
    const QString opciones =
        QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2 -c fsync=off -c full_page_writes=off "
                       "-c autovacuum=off")
            .arg(puerto)
            .arg(carpeta_.path());
    if (!Corre(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), carpeta_.filePath(QStringLiteral("datos")), QStringLiteral("-l"),
                                          carpeta_.filePath(QStringLiteral("servidor.log")), QStringLiteral("-w"),
                                          QStringLiteral("-o"), opciones, QStringLiteral("start")}))
        return false;
    puerto_ = puerto;
    return true;
}

bool ServidorPropio::Detiene()
{
    // An immediate stop skips the shutdown checkpoint, so the next start recovers from the log.
    // puerto_ is left as it is for Inicia.
    return Corre(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), carpeta_.filePath(QStringLiteral("datos")),
                                            QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
                                            QStringLiteral("stop")});
}

bool ServidorPropio::Inicia() { return InicioEnPuerto(puerto_); }

bool ServidorPropio::CreaBase(const QString& nombre)
{
    // The name is joined unquoted, so it must be a plain lower-case identifier: PostgreSQL would
    // fold Prueba to prueba, while Datos keeps the case given.
    sql::Conexion c(Datos(QStringLiteral("postgres")));
    return c.Abre() && c.Ejecuta(QStringLiteral("CREATE DATABASE ") + nombre);
}

sql::DatosConexion ServidorPropio::Datos(const QString& base) const
{
    sql::DatosConexion d;
    d.motor = sql::Motor::PostgreSQL;
    d.servidor = QStringLiteral("127.0.0.1");
    d.puerto = puerto_;
    d.base = base;
    d.usuario = QStringLiteral("postgres");
    return d;
}

}  // namespace provexa::pruebas
