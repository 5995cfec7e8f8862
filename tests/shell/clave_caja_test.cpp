#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/archivo_psw.h"
#include "core/hash_clave.h"
#include "shell/clave_caja.h"

using namespace provexa;

namespace {

QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(ClaveCaja, ArchivoVacioAceptaSoloLaMaestraEnCualquierCaja)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/AutUsuarioCaja.PSW");
    ClaveCaja clave(ruta);
    EXPECT_TRUE(QFile::exists(ruta));  // created empty
    EXPECT_TRUE(clave.Acepta(QStringLiteral("mkw7384tr")));
    EXPECT_TRUE(clave.Acepta(QStringLiteral("MKW7384TR")));
    EXPECT_FALSE(clave.Acepta(QStringLiteral("MKW7384T")));
    EXPECT_FALSE(clave.Acepta(QString()));
    EXPECT_TRUE(Lee(ruta).isEmpty());
}

TEST(ClaveCaja, ClaveDelArchivoExactaYCambioGuardaSoloElHash)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/AutUsuarioCaja.PSW");
    ClaveCaja clave(ruta);
    ASSERT_TRUE(clave.Cambia(QStringLiteral("  Caja2018 ")));
    const QByteArray contenido = Lee(ruta);
    EXPECT_TRUE(contenido.startsWith("$argon2id$"));
    EXPECT_FALSE(contenido.contains("Caja2018"));
    EXPECT_TRUE(contenido.endsWith("\r\n"));

    ClaveCaja otra(ruta);
    EXPECT_TRUE(otra.Acepta(QStringLiteral(" Caja2018  ")));  // trimmed
    EXPECT_FALSE(otra.Acepta(QStringLiteral("caja2018")));    // letter case counts
    EXPECT_TRUE(otra.Acepta(QStringLiteral("Mkw7384tr")));    // the master still opens
}

TEST(ClaveCaja, ArchivoAnteriorSeAceptaYSeReemplazaPorElHash)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/AutUsuarioCaja.PSW");
    {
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
    ClaveCaja clave(ruta);
    EXPECT_TRUE(clave.Acepta(QStringLiteral("mkw7384tr")));
    EXPECT_TRUE(ClaveCaja(ruta).Acepta(QStringLiteral("Otra")));
    EXPECT_TRUE(Lee(ruta).startsWith("$argon2id$"));
}
