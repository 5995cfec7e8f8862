/*
 * Keeps the program folder closed to other OS users: new folders and files get owner-only modes,
 * and existing ones lose their group and other bits. ProtegeCarpetaPrograma makes the folder if
 * needed, then walks its tree. Failures come back as false, without a message.
 */
#include "platform/programa/archivos_propios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/programa/carpeta.h"

namespace provexa {
namespace {

// Tightens what `ruta` names and, for a folder, everything below it, without following links.
bool ProtegeArbolPropio(const QByteArray& ruta, bool esRaiz)
{
    struct stat st {};
    if (::lstat(ruta.constData(), &st) != 0) return errno == ENOENT;
    if (S_ISLNK(st.st_mode)) return true;
    const bool carpeta = S_ISDIR(st.st_mode);
    // A set-group-id folder is skipped with everything below it; the root gets no such exemption.
    if (carpeta && !esRaiz && (st.st_mode & S_ISGID)) return true;
    bool ok = true;
    // The mask 07700 keeps the owner's and the special bits: 0755 becomes 0700, 0644 becomes 0600.
    if ((st.st_mode & 077) != 0) ok = ::chmod(ruta.constData(), st.st_mode & 07700) == 0;
    if (!carpeta) return ok;
    DIR* d = ::opendir(ruta.constData());
    if (!d) return false;
    while (const dirent* e = ::readdir(d)) {
        const QByteArray nombre(e->d_name);
        if (nombre == "." || nombre == "..") continue;
        // The call stands before && so that one failure does not stop the remaining entries from
        // being tightened.
        ok = ProtegeArbolPropio(ruta + '/' + nombre, false) && ok;
    }
    ::closedir(d);
    return ok;
}

}  // namespace

bool EnCarpetaPrograma(const QString& ruta)
{
    const QString carpeta = QFileInfo(CarpetaPrograma()).canonicalFilePath();
    if (carpeta.isEmpty()) return false;
    // The file itself may not exist yet: its folder decides.
    const QFileInfo info(ruta);
    QString real = info.exists() ? info.canonicalFilePath() : QFileInfo(info.absolutePath()).canonicalFilePath();
    if (real.isEmpty()) return false;
    // The added slash keeps a sibling such as /x/datos2 from passing as inside /x/datos.
    return real == carpeta || real.startsWith(carpeta + QLatin1Char('/'));
}

bool CreaCarpetaPropia(const QString& ruta)
{
    const QString absoluta = QDir::cleanPath(QDir(ruta).absolutePath());
    if (QFileInfo(absoluta).isDir()) return true;
    const QString arriba = QFileInfo(absoluta).absolutePath();
    // Parents come first: with only /a present, /a/b/c makes b, then c. The root is its own
    // parent, which ends the recursion.
    if (arriba != absoluta && !CreaCarpetaPropia(arriba)) return false;
    return ::mkdir(QFile::encodeName(absoluta).constData(), 0700) == 0 || errno == EEXIST;
}

bool CreaArchivoPropio(const QString& ruta)
{
    // O_EXCL makes check and creation one step, so an existing file is not opened and EEXIST
    // counts as success.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno == EEXIST;
    ::close(fd);
    return true;
}

bool QuitaPermisosAjenos(const QString& ruta)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat st {};
    if (::lstat(nombre.constData(), &st) != 0) return errno == ENOENT;
    if (S_ISLNK(st.st_mode) || (st.st_mode & 077) == 0) return true;
    return ::chmod(nombre.constData(), st.st_mode & 07700) == 0;
}

bool ProtegeCarpetaPrograma()
{
    QString carpeta = CarpetaPrograma();
    carpeta.chop(1);
    if (!CreaCarpetaPropia(carpeta)) return false;
    // A folder named through a link: the folder it reaches.
    return ProtegeArbolPropio(QFile::encodeName(QFileInfo(carpeta).canonicalFilePath()), true);
}

}  // namespace provexa
