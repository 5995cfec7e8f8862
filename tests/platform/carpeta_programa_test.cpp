// The program folder's first start: the shipped files are copied in whole or not at all, and
// what the program keeps there is its OS user's alone whatever the umask.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "core/disco_lleno.h"
#include "platform/programa/bitacora_programa.h"
#include "platform/programa/carpeta.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/sql/conexion.h"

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

namespace {

mode_t ModoEnCarpetaPrograma(const QString& ruta)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// A program folder of its own and the usual umask of a desktop session (022) for one test;
// both put back afterwards.
class CarpetaConMascaraUsual {
public:
    CarpetaConMascaraUsual() : mascara_(::umask(022)), anterior_(qgetenv("PROVEXA_DIR"))
    {
        raiz_ = dir_.path() + QStringLiteral("/provexa");
        qputenv("PROVEXA_DIR", QFile::encodeName(raiz_));
    }
    ~CarpetaConMascaraUsual()
    {
        qputenv("PROVEXA_DIR", anterior_);
        ::umask(mascara_);
    }
    QString Ruta(const char* relativo) const { return raiz_ + QLatin1Char('/') + QLatin1String(relativo); }

private:
    mode_t mascara_;
    QByteArray anterior_;
    QTemporaryDir dir_;
    QString raiz_;
};

}  // namespace

TEST(CarpetaPrograma, LoQueGuardaEsSoloDeSuUsuarioAunqueLaMascaraDejeLeer)
{
    const CarpetaConMascaraUsual carpeta;
    // What an earlier release left under umask 022: folders 0755, files 0644.
    ASSERT_TRUE(QDir().mkpath(carpeta.Ruta("datos")));
    for (const char* d : {"", "datos"}) ::chmod(QFile::encodeName(carpeta.Ruta(d)).constData(), 0755);
    for (const char* f : {"Provexa.MNU", "Provexa.log", "Provexa.log.1", "datos/MUNI.db", "datos/MUNI.db-wal"}) {
        QFile a(carpeta.Ruta(f));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly)) << f;
        a.close();
        ::chmod(QFile::encodeName(carpeta.Ruta(f)).constData(), 0644);
    }
    // A link to a file outside is not followed.
    QTemporaryDir fuera;
    const QString ajeno = fuera.filePath(QStringLiteral("ajeno.txt"));
    ASSERT_TRUE(GrabaArchivoCompleto(ajeno, QByteArrayLiteral("x")));
    ::chmod(QFile::encodeName(ajeno).constData(), 0644);
    ASSERT_TRUE(QFile::link(ajeno, carpeta.Ruta("enlace")));

    ASSERT_TRUE(PreparaCarpetaPrograma());
    EXPECT_EQ(ModoEnCarpetaPrograma(ajeno), 0644u);

    // Written now: the company list, a new company's database with its journals, the log turned
    // over at its limit, a file of a folder made here.
    ASSERT_TRUE(GrabaArchivoCompleto(carpeta.Ruta("Provexa.MNU"), QByteArrayLiteral("[MUNI]\r\n")));
    ASSERT_TRUE(GrabaArchivoCompleto(carpeta.Ruta("FolioORC.FOL"), QByteArrayLiteral("1\r\n")));
    {
        sql::Conexion con(sql::DatosConexion::SQLite(carpeta.Ruta("datos/NUEVA.db")));
        ASSERT_TRUE(con.Abre());
        ASSERT_TRUE(con.Ejecuta(QStringLiteral("CREATE TABLE t (a INT)")));
        ASSERT_TRUE(con.Ejecuta(QStringLiteral("INSERT INTO t VALUES (1)")));
        for (const char* f : {"datos/NUEVA.db", "datos/NUEVA.db-wal", "datos/NUEVA.db-shm"})
            EXPECT_EQ(ModoEnCarpetaPrograma(carpeta.Ruta(f)), 0600u) << f;
        con.Cierra();
    }
    QFile::remove(carpeta.Ruta("Provexa.log"));
    QFile::remove(carpeta.Ruta("Provexa.log.1"));
    {
        BitacoraPrograma bitacora(carpeta.Ruta("Provexa.log"), 16, 2);
        bitacora.Escribe("primera linea del registro\n");
        bitacora.Escribe("segunda linea del registro\n");
    }
    ASSERT_TRUE(QFile::exists(carpeta.Ruta("Provexa.log.1")));
    ASSERT_TRUE(GuardaConfiguracion(QStringLiteral("Prueba/Valor"), 1));

    for (const char* d : {"", "datos", "layouts"}) {
        if (!QFileInfo::exists(carpeta.Ruta(d))) continue;
        EXPECT_EQ(ModoEnCarpetaPrograma(carpeta.Ruta(d)), 0700u) << d;
    }
    for (QDirIterator it(carpeta.Ruta(""), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString f = it.next();
        if (QFileInfo(f).isSymLink()) continue;
        EXPECT_EQ(ModoEnCarpetaPrograma(f) & 077, 0u) << f.toStdString();
    }
    for (const char* f : {"Provexa.MNU", "Provexa.conf", "Provexa.log", "Provexa.log.1", "datos/MUNI.db",
                          "datos/MUNI.db-wal", "datos/NUEVA.db", "FolioORC.FOL"})
        EXPECT_EQ(ModoEnCarpetaPrograma(carpeta.Ruta(f)), 0600u) << f;
}
