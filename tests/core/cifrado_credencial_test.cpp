// The sealed logins of the company list: they open only with this workstation's key file, which
// only its OS user reads, and a stored text changed by hand is refused whole.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "core/cifrado_credencial.h"

using namespace provexa;

namespace {

// A program folder of the test's own, the previous one put back afterwards.
class CarpetaCredenciales {
public:
    CarpetaCredenciales() : anterior_(qgetenv("PROVEXA_DIR")) { qputenv("PROVEXA_DIR", QFile::encodeName(dir_.path())); }
    ~CarpetaCredenciales() { qputenv("PROVEXA_DIR", anterior_); }

private:
    QTemporaryDir dir_;
    QByteArray anterior_;
};

mode_t ModoLlave()
{
    struct stat st {};
    return ::stat(QFile::encodeName(ArchivoLlaveCredenciales()).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

}  // namespace

TEST(CifradoCredencial, SeAbreSoloConLaLlaveDeLaEstacion)
{
    const CarpetaCredenciales carpeta;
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
