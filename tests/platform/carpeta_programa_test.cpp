// The program folder's first start: the shipped files are copied in whole or not at all.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/disco_lleno.h"
#include "platform/programa/carpeta.h"

using namespace provexa;

TEST(CarpetaPrograma, EnUnDiscoLlenoNingunArchivoQuedaCortado)
{
    pruebas::CarpetaLlena disco;
    const QByteArray anterior = qgetenv("PROVEXA_DIR");
    qputenv("PROVEXA_DIR", QFile::encodeName(disco.Ruta()));
    disco.Limita(8, 8192);
    EXPECT_FALSE(PreparaCarpetaPrograma());
    disco.Libera();
    // Every file that is there is the shipped one; the rest come at the next start.
    int copiados = 0;
    for (QDirIterator it(disco.Ruta(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString archivo = it.next();
        const QString relativo = archivo.mid(disco.Ruta().size());
        if (relativo == QLatin1String("relleno")) continue;
        QFile copia(archivo), embebido(QStringLiteral(":/db/") + relativo);
        ASSERT_TRUE(copia.open(QIODevice::ReadOnly) && embebido.open(QIODevice::ReadOnly)) << relativo.toStdString();
        EXPECT_EQ(copia.readAll(), embebido.readAll()) << relativo.toStdString();
        ++copiados;
    }
    qputenv("PROVEXA_DIR", anterior);
    EXPECT_GT(copiados, 0);
}

namespace {

// PROVEXA_DIR set to a folder of the test's own for as long as it lives.
class CarpetaProgramaDePrueba {
public:
    CarpetaProgramaDePrueba() : anterior_(qgetenv("PROVEXA_DIR")) { qputenv("PROVEXA_DIR", QFile::encodeName(dir_.path())); }
    ~CarpetaProgramaDePrueba() { qputenv("PROVEXA_DIR", anterior_); }
    QString Archivo() const { return dir_.filePath(QStringLiteral("Provexa.conf")); }

private:
    QTemporaryDir dir_;
    QByteArray anterior_;
};

QByteArray LeeConfiguracionPrueba(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The writer changes the bytes of its own line only, puts the key where the reader takes it, and
// keeps every other byte: a line in Windows-1252, a header that does not read, the line ends of
// any system, a byte-order mark.
TEST(GuardaConfiguracion, SoloCambiaSuLineaYLaDejaDondeElLectorLaToma)
{
    const struct {
        const char* que;
        QByteArray antes;
        QByteArray despues;
    } casos[] = {
        {"una línea en Windows-1252", "[Empresas]\nEstado=Jalisco \xE9\nUsuarioOmision=SA\n; nota\n",
         "[Empresas]\nEstado=Jalisco \xE9\nUsuarioOmision=SA\nClaveMaestra=\"H1\"\n; nota\n"},
        {"un encabezado que no se lee", "[Empresas]\nUsuarioOmision=SA\n[Cifrado\nClaveMaestra=\"viejo\"\n",
         "[Empresas]\nUsuarioOmision=SA\nClaveMaestra=\"H1\"\n[Cifrado\nClaveMaestra=\"viejo\"\n"},
        {"fines de línea CR", "[Empresas]\rClaveMaestra=viejo\rUsuarioOmision=SA\r",
         "[Empresas]\rClaveMaestra=\"H1\"\rUsuarioOmision=SA\r"},
        {"CR LF sin fin en la última", "[Cifrado]\r\nClave=1", "[Cifrado]\r\nClave=1\r\n\r\n[Empresas]\r\nClaveMaestra=\"H1\"\r\n"},
        {"una clave repetida: la que se lee", "[Empresas]\nClaveMaestra=a\nClaveMaestra=b\n",
         "[Empresas]\nClaveMaestra=\"H1\"\nClaveMaestra=b\n"},
        {"la misma clave en otra sección", "\xEF\xBB\xBF[Otra]\nClaveMaestra=x\n",
         "\xEF\xBB\xBF[Otra]\nClaveMaestra=x\n\n[Empresas]\nClaveMaestra=\"H1\"\n"},
        {"un archivo vacío", "", "[Empresas]\nClaveMaestra=\"H1\"\n"},
    };
    const CarpetaProgramaDePrueba carpeta;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        QFile f(carpeta.Archivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.antes);
        f.close();
        QString error;
        EXPECT_TRUE(GuardaConfiguracion(QStringLiteral("Empresas/ClaveMaestra"), QStringLiteral("H1"), &error))
            << error.toStdString();
        EXPECT_EQ(LeeConfiguracionPrueba(carpeta.Archivo()), c.despues);
        EXPECT_EQ(ValorConfiguracion(QStringLiteral("Empresas/ClaveMaestra")).toString(), QStringLiteral("H1"));
    }

    // A file that cannot be read is left alone, and the reason says so.
    QFile::remove(carpeta.Archivo());
    ASSERT_TRUE(QDir().mkdir(carpeta.Archivo()));
    QString error;
    EXPECT_FALSE(GuardaConfiguracion(QStringLiteral("Empresas/ClaveMaestra"), QStringLiteral("H1"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("no se pudo leer ") + carpeta.Archivo())) << error.toStdString();
    EXPECT_TRUE(QFileInfo(carpeta.Archivo()).isDir());
}
