/*
 * Writes real password files and reads them back, checking that a rewrite either succeeds or
 * leaves the earlier file as it was, and that both the hashed line and the older scrambled one are
 * understood. Lee and Escribe work on the raw bytes, so a test can plant content of its own and
 * compare what is on disk without going through the functions it is checking.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/archivo_psw.h"
#include "core/disco_lleno.h"
#include "core/hash_clave.h"

using namespace provexa;
using provexa::pruebas::CarpetaLlena;

namespace {

// A file that cannot be opened gives the same empty array as a file with nothing in it.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Escribe(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    // ASSERT leaves this helper alone: the calling test is marked as failed but goes on running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

TEST(ArchivoPSW, DiscoLlenoConservaLaClaveAnteriorYLoDice)
{
    CarpetaLlena disco;
    const QString ruta = disco.Ruta() + QStringLiteral("AutUsuarioCaja.PSW");
    ASSERT_TRUE(GrabaClavePSW(ruta, QStringLiteral("Vieja")));
    const QByteArray antes = Lee(ruta);

    // The first password is saved before the limit is set, so the failure hits the rewrite of an
    // existing file.
    disco.Limita(0, 16);
    EXPECT_FALSE(GrabaClavePSW(ruta, QStringLiteral("Nueva")));
    disco.Libera();

    EXPECT_EQ(Lee(ruta), antes);
    EXPECT_TRUE(ComparaClavePSW(LeeArchivoPSW(ruta), QStringLiteral("Vieja")));
    // The pattern's final asterisk also matches any leftover named after the password file; the
    // one match allowed is the file itself.
    EXPECT_EQ(QDir(disco.Ruta()).entryList({QStringLiteral("AutUsuarioCaja.PSW*")}, QDir::Files).size(), 1)
        << "no temporary file is left behind";
}

TEST(ArchivoPSW, RenglonAnteriorQueCifraAFinDeLineaSeLeeEntero)
{
    // With the shipped shift, "ú" scrambles to CR and "÷" to LF.
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/Prueba.PSW");
    // The breaking character stands in the middle, at the end, at the start and twice in a row. A
    // reader that stopped at the first CR or LF would return "a" for "a÷b".
    for (const char* clave : {"Clúster9", "a÷b", "Contraseñaú", "÷inicio", "úú"}) {
        const QString c = QString::fromUtf8(clave);
        const QByteArray linea = CifraLineaPSW(c);
        // Without a CR or LF inside the scrambled text the sample would prove nothing.
        ASSERT_TRUE(linea.contains('\r') || linea.contains('\n')) << clave;
        Escribe(ruta, linea + "\r\n");
        const ContenidoPSW contenido = LeeArchivoPSW(ruta);
        EXPECT_FALSE(contenido.esHash);
        EXPECT_EQ(contenido.claveAnterior, c) << clave;
        EXPECT_TRUE(ComparaClavePSW(contenido, c)) << clave;
        EXPECT_FALSE(ComparaClavePSW(contenido, c.chopped(1))) << clave;
    }
    // Files written by other tools: a bare LF or CR ends the line too, and a hash is read from
    // the first line alone.
    Escribe(ruta, CifraLineaPSW(QStringLiteral("Simple")) + "\n");
    EXPECT_EQ(LeeArchivoPSW(ruta).claveAnterior, QStringLiteral("Simple"));
    const QString hash = HashClave(QStringLiteral("h"));
    Escribe(ruta, hash.toLatin1() + "\r\notra cosa\r\n");
    EXPECT_TRUE(ComparaClavePSW(LeeArchivoPSW(ruta), QStringLiteral("h")));
    Escribe(ruta, "\r\n");
    EXPECT_TRUE(LeeArchivoPSW(ruta).vacio);
}

TEST(ArchivoPSW, ReescribirConservaGrupoYPermisos)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/AutUsuarioCaja.PSW");
    Escribe(ruta, "x\r\n");
    // A group other than the writer's own, and a mode the writer would not choose.
    const group* g = ::getgrnam("daemon");
    const gid_t grupo = g ? g->gr_gid : 1;
    const QByteArray nombre = QFile::encodeName(ruta);
    // An owner of -1 leaves the owner unchanged. An ordinary user may only give a file to a group
    // he belongs to, hence the skip.
    if (::chown(nombre.constData(), uid_t(-1), grupo) != 0) GTEST_SKIP() << "cannot give the file another group";
    ASSERT_EQ(::chmod(nombre.constData(), 0640), 0);
    // With the process's own group, a newly created file could match by chance.
    ASSERT_NE(grupo, ::getegid());

    ASSERT_TRUE(GrabaClavePSW(ruta, QStringLiteral("Nueva")));
    struct stat st {};
    ASSERT_EQ(::stat(nombre.constData(), &st), 0);
    EXPECT_EQ(st.st_gid, grupo);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(ComparaClavePSW(LeeArchivoPSW(ruta), QStringLiteral("Nueva")));
}
