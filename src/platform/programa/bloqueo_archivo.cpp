#include "platform/programa/bloqueo_archivo.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace provexa {

// flock, not fcntl: its lock belongs to the open file, so two holders within one process
// exclude each other too, and closing some other descriptor of the file does not drop it.
BloqueoArchivo::BloqueoArchivo(const QString& ruta) : ruta_(ruta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    int r;
    do r = ::flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return;
    }
    descriptor_ = fd;
}

BloqueoArchivo::~BloqueoArchivo()
{
    if (descriptor_ < 0) return;
    // Removed while still held: whoever opens the name afterwards meets no file, not a stale one.
    QFile::remove(ruta_);
    ::close(descriptor_);
}

bool BloqueoArchivo::Ocupado(const QString& ruta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int r;
    do r = ::flock(fd, LOCK_SH | LOCK_NB);
    while (r != 0 && errno == EINTR);
    const bool ocupado = r != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return ocupado;
}

}  // namespace provexa
