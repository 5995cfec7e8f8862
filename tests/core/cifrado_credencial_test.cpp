// The sealed logins of the company list: they open only with this workstation's key file, which
// only its OS user reads, and a stored text changed by hand is refused whole.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <sys/stat.h>

#include "core/cifrado_credencial.h"
#include "platform/programa/carpeta.h"

using namespace provexa;

namespace {

// A program folder and a private configuration of the test's own, the previous ones put back
// afterwards.
class CarpetasDeLlavePrueba {
public:
    CarpetasDeLlavePrueba() : programa_(qgetenv("PROVEXA_DIR")), config_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("PROVEXA_DIR", QFile::encodeName(dir_.filePath(QStringLiteral("programa"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
        QDir().mkpath(dir_.filePath(QStringLiteral("programa")));
    }
    ~CarpetasDeLlavePrueba()
    {
        qputenv("PROVEXA_DIR", programa_);
        qputenv("XDG_CONFIG_HOME", config_);
    }
    QString Config() const { return dir_.filePath(QStringLiteral("config")); }

private:
    QTemporaryDir dir_;
    QByteArray programa_, config_;
};

mode_t ModoDe(const QString& ruta)
{
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

mode_t ModoLlave() { return ModoDe(ArchivoLlaveCredenciales()); }

QByteArray LeeLlavePrueba(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void EscribeLlavePrueba(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// A child process of this test program (see SellaEnOtroProceso): waits for the start file,
// seals one value and writes what it sealed.
constexpr char kEntornoHijoLlave[] = "PROVEXA_PRUEBA_LLAVE_HIJO";

}  // namespace

TEST(CifradoCredencial, SeAbreSoloConLaLlaveDeLaEstacion)
{
    const CarpetasDeLlavePrueba carpeta;
    for (const char* valor : {"sa", "Contraseña ñ € 1", "p;q r", "postgres"}) {
        const QString plano = QString::fromUtf8(valor);
        bool ok = false;
        const QString sellado = CifraCredencial(plano, &ok);
        ASSERT_TRUE(ok) << valor;
        EXPECT_TRUE(sellado.startsWith(kPrefijoCredencial)) << sellado.toStdString();
        // It travels inside the company list: no field separator, no blank, nothing of the value.
        EXPECT_FALSE(sellado.contains(QLatin1Char(';')) || sellado.contains(QLatin1Char(' ')));
        EXPECT_FALSE(sellado.contains(plano));
        EXPECT_EQ(DescifraCredencial(sellado, &ok), plano);
        EXPECT_TRUE(ok);
        // A fresh nonce each time: equal values do not show as equal texts.
        EXPECT_NE(CifraCredencial(plano), sellado);
    }
    EXPECT_EQ(CifraCredencial(QStringLiteral("  ")), QString());
    EXPECT_EQ(ModoLlave(), 0600u);

    const QString sellado = CifraCredencial(QStringLiteral("Secreta"));
    // A text changed by hand is refused whole.
    QString alterado = sellado;
    alterado[alterado.size() - 3] = alterado[alterado.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    bool ok = true;
    EXPECT_EQ(DescifraCredencial(alterado, &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE((DescifraCredencial(QStringLiteral("@abc@"), &ok), ok));

    // The key opened to others goes back to its OS user alone.
    ASSERT_EQ(::chmod(QFile::encodeName(ArchivoLlaveCredenciales()).constData(), 0644), 0);
    EXPECT_EQ(DescifraCredencial(sellado, &ok), QStringLiteral("Secreta"));
    EXPECT_EQ(ModoLlave(), 0600u);

    // Without the key file, or with another one, nothing opens (and a missing key is not made
    // anew by reading).
    ASSERT_TRUE(QFile::remove(ArchivoLlaveCredenciales()));
    EXPECT_EQ(DescifraCredencial(sellado, &ok), QString());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(ArchivoLlaveCredenciales()));
    CifraCredencial(QStringLiteral("otra"));  // makes a new key
    EXPECT_EQ(DescifraCredencial(sellado, &ok), QString());
    EXPECT_FALSE(ok);
}

TEST(CifradoCredencial, LaLlaveViveFueraDeLaCarpetaDelPrograma)
{
    const CarpetasDeLlavePrueba carpeta;
    const QString sellado = CifraCredencial(QStringLiteral("Secreta"));
    ASSERT_FALSE(sellado.isEmpty());
    EXPECT_TRUE(ArchivoLlaveCredenciales().startsWith(carpeta.Config() + QStringLiteral("/provexa/")));
    EXPECT_FALSE(QFile::exists(CarpetaPrograma() + QStringLiteral("Provexa.llave")));
    EXPECT_EQ(ModoDe(CarpetaCredenciales()), 0700u);
    EXPECT_EQ(ModoLlave(), 0600u);

    // A key an earlier version made in the program folder goes to the private folder once, and
    // what it sealed still opens.
    const QByteArray llave = LeeLlavePrueba(ArchivoLlaveCredenciales());
    const QString anterior = CarpetaPrograma() + QStringLiteral("Provexa.llave");
    ASSERT_TRUE(QFile::remove(ArchivoLlaveCredenciales()));
    EscribeLlavePrueba(anterior, llave);
    bool ok = false;
    EXPECT_EQ(DescifraCredencial(sellado, &ok), QStringLiteral("Secreta"));
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFile::exists(anterior));
    EXPECT_EQ(LeeLlavePrueba(ArchivoLlaveCredenciales()), llave);
    EXPECT_EQ(ModoLlave(), 0600u);

    // Another key left there is not taken over the one in use, nor deleted.
    QByteArray otra = llave;
    otra[0] = char(otra[0] ^ 1);
    EscribeLlavePrueba(anterior, otra);
    EXPECT_EQ(DescifraCredencial(sellado, &ok), QStringLiteral("Secreta"));
    EXPECT_EQ(LeeLlavePrueba(anterior), otra);
}

TEST(CifradoCredencial, SellaEnOtroProceso)
{
    const QByteArray salida = qgetenv(kEntornoHijoLlave);
    if (salida.isEmpty()) GTEST_SKIP() << "run by LaPrimeraLlaveLaHaceUnSoloProceso in a child process";
    qputenv("XDG_CONFIG_HOME", qgetenv("PROVEXA_PRUEBA_LLAVE_CONFIG"));
    const QString arranque = QFile::decodeName(qgetenv("PROVEXA_PRUEBA_LLAVE_ARRANQUE"));
    QElapsedTimer espera;
    espera.start();
    while (!QFile::exists(arranque) && espera.elapsed() < 20000) QThread::usleep(200);
    bool ok = false;
    const QString sellado = CifraCredencial(QFile::decodeName(salida), &ok);
    ASSERT_TRUE(ok);
    QFile f(QFile::decodeName(salida));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sellado.toLatin1());
}

TEST(CifradoCredencial, LaPrimeraLlaveLaHaceUnSoloProceso)
{
    // Several processes meeting a missing key at the same moment (scheduled backups on the first
    // night after an update): each seals a value, and every value opens afterwards with the one
    // key there is.
    const CarpetasDeLlavePrueba carpeta;
    QTemporaryDir trabajo;
    constexpr int kRondas = 4, kProcesos = 6;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        QFile::remove(ArchivoLlaveCredenciales());
        const QString arranque = trabajo.filePath(QStringLiteral("arranque%1").arg(ronda));
        std::vector<std::unique_ptr<QProcess>> hijos;
        QStringList salidas;
        for (int i = 0; i < kProcesos; ++i) {
            salidas << trabajo.filePath(QStringLiteral("sellado_%1_%2").arg(ronda).arg(i));
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The child runs its one test whatever share of the tests this process runs.
            env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
            env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
            env.insert(QString::fromLatin1(kEntornoHijoLlave), salidas.last());
            env.insert(QStringLiteral("PROVEXA_PRUEBA_LLAVE_CONFIG"), carpeta.Config());
            env.insert(QStringLiteral("PROVEXA_PRUEBA_LLAVE_ARRANQUE"), arranque);
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=CifradoCredencial.SellaEnOtroProceso")});
            hijos.push_back(std::move(p));
        }
        for (auto& p : hijos) ASSERT_TRUE(p->waitForStarted());
        QThread::msleep(300);  // every child waiting at the start line
        EscribeLlavePrueba(arranque, "ya");
        for (auto& p : hijos) {
            ASSERT_TRUE(p->waitForFinished(30000));
            EXPECT_EQ(p->exitCode(), 0);
        }
        for (const QString& s : salidas) {
            bool ok = false;
            EXPECT_EQ(DescifraCredencial(QString::fromLatin1(LeeLlavePrueba(s)), &ok), s) << "ronda " << ronda;
            EXPECT_TRUE(ok);
        }
        // No half-made key file stays behind.
        EXPECT_EQ(QDir(CarpetaCredenciales()).entryList(QDir::Files), QStringList{QStringLiteral("Provexa.llave")});
    }
}

// The key is read from, and the links' logins written to, a folder no other user of the machine
// can swap: a private configuration under a folder open to all (XDG_CONFIG_HOME in a shared
// folder) where another user planted a link, or could rename the folder away and put his own in
// its place, is refused and nothing is sealed.
TEST(CifradoCredencial, UnaCarpetaPrivadaQueOtroPuedeCambiarSeRechaza)
{
    const struct {
        const char* nombre;
        mode_t modoPadre;
        bool enlace;
        bool sella;
    } casos[] = {
        {"padre abierto a todos", 0777, false, false},
        {"padre abierto a todos, cada quien borra lo suyo", 01777, false, true},
        {"la carpeta es un enlace", 0700, true, false},
        {"padre propio", 0700, false, true},
    };
    for (const auto& c : casos) {
        const CarpetasDeLlavePrueba carpeta;
        QTemporaryDir otra;
        ASSERT_TRUE(QDir().mkpath(carpeta.Config()));
        if (c.enlace) {
            ASSERT_TRUE(QFile::link(otra.path(), carpeta.Config() + QStringLiteral("/provexa"))) << c.nombre;
        }
        ASSERT_EQ(::chmod(QFile::encodeName(carpeta.Config()).constData(), c.modoPadre), 0) << c.nombre;
        bool ok = !c.sella;
        const QString sellado = CifraCredencial(QStringLiteral("Secreta"), &ok);
        EXPECT_EQ(ok, c.sella) << c.nombre;
        EXPECT_EQ(sellado.isEmpty(), !c.sella) << c.nombre;
        EXPECT_EQ(QFile::exists(ArchivoLlaveCredenciales()), c.sella) << c.nombre;
        EXPECT_TRUE(QDir(otra.path()).isEmpty()) << c.nombre;
        ::chmod(QFile::encodeName(carpeta.Config()).constData(), 0700);
    }
}
