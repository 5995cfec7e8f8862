// Who may read the files the program writes: a saved printout or workbook is its OS user's
// alone, whatever the file had before and whatever the process's umask allows.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/printing/documento.h"
#include "platform/programa/escritura_archivo.h"
#include "platform/workbook/libro_excel.h"

using namespace provexa;
using provexa::impresion::Documento;
using provexa::impresion::EscribePdf;

namespace {

mode_t ModoDe(const QString& ruta)
{
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// The process's umask for the life of a test, the previous one put back afterwards.
class MascaraPermisiva {
public:
    MascaraPermisiva() : anterior_(::umask(0)) {}
    ~MascaraPermisiva() { ::umask(anterior_); }

private:
    mode_t anterior_;
};

}  // namespace

TEST(LecturaArchivos, LoQueElUsuarioGuardaSoloLoLeeSuUsuario)
{
    const MascaraPermisiva mascara;
    QTemporaryDir dir;
    Documento documento;
    documento.paginas.resize(1);
    struct Caso {
        const char* nombre;
        std::function<bool(const QString&)> escribe;
    };
    const Caso casos[] = {
        {"informe.pdf", [&](const QString& r) { return EscribePdf(documento, r); }},
        {"libro.xlsx", [](const QString& r) { return LibroExcel(1).Guarda(r); }},
        {"propio.txt",
         [](const QString& r) { return GrabaArchivoCompleto(r, QByteArrayLiteral("x"), nullptr, LecturaArchivo::Propietario); }},
    };
    for (const Caso& c : casos) {
        const QString ruta = dir.filePath(QLatin1String(c.nombre));
        ASSERT_TRUE(c.escribe(ruta)) << c.nombre;
        EXPECT_EQ(ModoDe(ruta), 0600u) << c.nombre;
        // Written again over a file that anybody could read.
        ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0644), 0);
        ASSERT_TRUE(c.escribe(ruta)) << c.nombre;
        EXPECT_EQ(ModoDe(ruta), 0600u) << c.nombre;
    }
    // A file of the usual kind keeps what it had.
    const QString usual = dir.filePath(QStringLiteral("Provexa.MNU"));
    ASSERT_TRUE(GrabaArchivoCompleto(usual, QByteArrayLiteral("a")));
    ASSERT_EQ(::chmod(QFile::encodeName(usual).constData(), 0640), 0);
    ASSERT_TRUE(GrabaArchivoCompleto(usual, QByteArrayLiteral("b")));
    EXPECT_EQ(ModoDe(usual), 0640u);
}

TEST(LecturaArchivos, UnaCarpetaQueComparteSuGrupoLoDaASusRespaldos)
{
    const MascaraPermisiva mascara;
    QTemporaryDir dir;
    const QByteArray carpeta = QFile::encodeName(dir.path());
    const QString respaldo = dir.filePath(QStringLiteral("muni.BAK"));
    const auto graba = [&] { return GrabaArchivoCompleto(respaldo, QByteArrayLiteral("r"), nullptr, LecturaArchivo::GrupoDeCarpeta); };

    // A folder of the user's own: the backup is his alone.
    ASSERT_TRUE(graba());
    EXPECT_EQ(ModoDe(respaldo), 0600u);

    // The operators' folder: its group and the set-group-id bit.
    const group* g = ::getgrnam("daemon");
    const gid_t grupo = g ? g->gr_gid : 1;
    if (::chown(carpeta.constData(), uid_t(-1), grupo) != 0) GTEST_SKIP() << "cannot give the folder another group";
    ASSERT_EQ(::chmod(carpeta.constData(), 02770), 0);
    ASSERT_TRUE(graba());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(respaldo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_gid, grupo);
}
