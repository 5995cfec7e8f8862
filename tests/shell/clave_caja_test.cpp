/*
 * Checks ClaveCaja against a real password file, created in a temporary directory that goes away
 * with its test. The cases go from an empty file, through a master password taken from the
 * settings, to a changed password and a file still holding an enciphered line. Lee reads the raw
 * bytes back, so the tests judge what was written as well as what was accepted. Where settings
 * matter, ConfiguracionDePrueba is declared before the ClaveCaja that uses them.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/archivo_psw.h"
#include "core/hash_clave.h"
#include "platform/programa/carpeta.h"
#include "shell/clave_caja.h"
#include "support/configuracion_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// A file that can't be opened also gives an empty array, so an emptiness check alone doesn't prove
// the file exists.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


}  // namespace

// Nothing ships with a value: an empty file and no master of the workstation's own (none, or the
// hash earlier versions shipped) is no password, and opens nothing.
TEST(ClaveCaja, SinClaveNadaAbre)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/AutUsuarioCaja.PSW");
    // Both rounds share one path: the second starts from the file the first left, which must still
    // be empty.
    for (const QByteArray& conf :
         {QByteArray("[Empresas]\nUsuarioOmision=SA\n"),
          QByteArray("[Empresas]\nClaveMaestra=\"$argon2id$v=19$m=65536,t=2,p=1$HB+OOGqCu0kLT3nR1BnJlQ$"
                     "nqwOVm9j3fU25X50Fd1xZB4FUCVS1zBetC2FzF2L5ms\"\n")}) {
        ConfiguracionDePrueba configuracion(conf);
        ClaveCaja clave(ruta);
        EXPECT_TRUE(QFile::exists(ruta));  // created empty
        EXPECT_FALSE(clave.HayClave()) << conf.toStdString();
        EXPECT_TRUE(ClaveCaja::HashMaestra().isEmpty());
        for (const char* t : {"MKW7384TR", "mkw7384tr", "", " "}) EXPECT_FALSE(clave.Acepta(QString::fromLatin1(t))) << t;
        // Blanks alone trim to nothing, so the change is refused and the file stays empty.
        EXPECT_FALSE(clave.Cambia(QStringLiteral("  ")));
        EXPECT_TRUE(Lee(ruta).isEmpty());
    }
}

TEST(ClaveCaja, ArchivoVacioAceptaLaMaestraPropiaEnCualquierCaja)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/AutUsuarioCaja.PSW");
    ConfiguracionDePrueba configuracion(ConfiguracionConMaestraDelSelector(QStringLiteral("PROPIA7")));
    ClaveCaja clave(ruta);
    EXPECT_TRUE(clave.HayClave());
    // Letter case doesn't count for the master, set here as PROPIA7, but the whole text does:
    // PROPIA is refused.
    EXPECT_TRUE(clave.Acepta(QStringLiteral("propia7")));
    EXPECT_TRUE(clave.Acepta(QStringLiteral("PROPIA7")));
    EXPECT_FALSE(clave.Acepta(QStringLiteral("PROPIA")));
    EXPECT_FALSE(clave.Acepta(QString()));
    EXPECT_TRUE(Lee(ruta).isEmpty());
}

TEST(ClaveCaja, ClaveDelArchivoExactaYCambioGuardaSoloElHash)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/AutUsuarioCaja.PSW");
    ConfiguracionDePrueba configuracion(ConfiguracionConMaestraDelSelector(QStringLiteral("PROPIA7")));
    ClaveCaja clave(ruta);
    ASSERT_TRUE(clave.Cambia(QStringLiteral("  Caja2018 ")));
    const QByteArray contenido = Lee(ruta);
    EXPECT_TRUE(contenido.startsWith("$argon2id$"));
    EXPECT_FALSE(contenido.contains("Caja2018"));
    EXPECT_TRUE(contenido.endsWith("\r\n"));

    // A second object on the same path shows that the password comes from the file, not from the
    // first object's memory.
    ClaveCaja otra(ruta);
    EXPECT_TRUE(otra.Acepta(QStringLiteral(" Caja2018  ")));  // trimmed
    EXPECT_FALSE(otra.Acepta(QStringLiteral("caja2018")));    // letter case counts
    EXPECT_TRUE(otra.HayClave());
    EXPECT_TRUE(otra.Acepta(QStringLiteral("Propia7")));      // the master still opens
}

TEST(ClaveCaja, ArchivoAnteriorSeAceptaYSeReemplazaPorElHash)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/AutUsuarioCaja.PSW");
    {
        // The inner block closes the file, flushing the line to disk before ClaveCaja reads it.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CifraLineaPSW(QStringLiteral("Vieja7")) + "\r\n");
    }
    EXPECT_EQ(DescifraLineaPSW(CifraLineaPSW(QStringLiteral("Año 7"))), QStringLiteral("Año 7"));
    EXPECT_NE(CifraLineaPSW(QStringLiteral("Vieja7")), QByteArray("Vieja7"));

    ClaveCaja clave(ruta);
    EXPECT_FALSE(clave.Acepta(QStringLiteral("vieja7")));
    EXPECT_FALSE(Lee(ruta).startsWith("$argon2id$"));  // a refused entry changes nothing
    EXPECT_TRUE(clave.Acepta(QStringLiteral("Vieja7")));
    const QByteArray nuevo = Lee(ruta);
    ASSERT_TRUE(nuevo.startsWith("$argon2id$"));
    // trimmed() drops the line ending, which is not part of the hash.
    EXPECT_TRUE(VerificaHashClave(QString::fromLatin1(nuevo.trimmed()), QStringLiteral("Vieja7")));
    EXPECT_TRUE(ClaveCaja(ruta).Acepta(QStringLiteral("Vieja7")));
}

TEST(ClaveCaja, LaMaestraTambienConvierteUnArchivoAnterior)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/AutUsuarioCaja.PSW");
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CifraLineaPSW(QStringLiteral("Otra")) + "\r\n");
    }
    ConfiguracionDePrueba configuracion(ConfiguracionConMaestraDelSelector(QStringLiteral("PROPIA7")));
    ClaveCaja clave(ruta);
    EXPECT_TRUE(clave.Acepta(QStringLiteral("propia7")));
    // Entering by the master must not make it the file's password: the one enciphered there,
    // "Otra", still opens once the file holds a hash.
    EXPECT_TRUE(ClaveCaja(ruta).Acepta(QStringLiteral("Otra")));
    EXPECT_TRUE(Lee(ruta).startsWith("$argon2id$"));
}
