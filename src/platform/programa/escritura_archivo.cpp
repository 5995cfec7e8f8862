#include "platform/programa/escritura_archivo.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace provexa {
namespace {

QString TextoErrno() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

bool GrabaArchivoCompleto(const QString& ruta, const QByteArray& contenido, QString* error)
{
    const auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    struct stat anterior {};
    const bool existia = ::stat(QFile::encodeName(ruta).constData(), &anterior) == 0;

    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return falla(f.errorString());
    // QSaveFile's commit() does not see a failure of the buffered bytes' last flush, so every
    // step is checked here and the writing cancelled at the first one that fails.
    const auto cancela = [&](const QString& motivo) {
        f.cancelWriting();
        f.commit();  // discards the temporary file
        return falla(motivo);
    };
    // The system's reason ("No space left on device") says more than the device's.
    const auto motivo = [&] {
        const int e = errno;
        return e != 0 ? QString::fromLocal8Bit(std::strerror(e)) : f.errorString();
    };
    errno = 0;
    if (f.write(contenido) != contenido.size()) return cancela(motivo());
    if (!f.flush()) return cancela(motivo());
    // A disk that allocates late reports a full disk only when the bytes reach it.
    if (::fsync(int(f.handle())) != 0) return cancela(motivo());
    if (existia) {
        const int fd = int(f.handle());
        struct stat nuevo {};
        if (fd < 0 || ::fstat(fd, &nuevo) != 0) return cancela(TextoErrno());
        // The group first: changing it may clear permission bits that the mode then restores.
        if (nuevo.st_gid != anterior.st_gid && ::fchown(fd, uid_t(-1), anterior.st_gid) != 0)
            return cancela(QStringLiteral("no se puede conservar el grupo del archivo: ") + TextoErrno());
        if (::fchmod(fd, anterior.st_mode & 07777) != 0)
            return cancela(QStringLiteral("no se pueden conservar los permisos del archivo: ") + TextoErrno());
    }
    if (!f.commit()) return falla(f.errorString());
    return true;
}

}  // namespace provexa
