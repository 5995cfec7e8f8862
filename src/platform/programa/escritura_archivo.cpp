#include "platform/programa/escritura_archivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/programa/archivos_propios.h"

namespace provexa {
namespace {

QString TextoErrnoEscritura(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// The file a write to `ruta` reaches: a link is followed, so the link stays a link.
QString DestinoReal(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (info.isSymLink()) {
        const QString destino = info.symLinkTarget();
        if (!destino.isEmpty()) return destino;
    }
    return ruta;
}

// Creates a new empty file beside `destino` with the permissions `modo` (the process's umask
// applied); its name in `nombre`. The descriptor, or -1 with errno set.
int CreaTemporalVecino(const QFileInfo& destino, QByteArray& nombre, mode_t modo)
{
    const QString base = destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QLatin1Char('.');
    for (int intento = 0; intento < 100; ++intento) {
        nombre = QFile::encodeName(base + QString::number(QRandomGenerator::global()->generate64(), 36));
        const int fd = ::open(nombre.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, modo);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The permissions a file written for `lectura` ends with, in a folder described by `carpeta`.
mode_t ModoLectura(LecturaArchivo lectura, const struct stat& carpeta)
{
    if (lectura == LecturaArchivo::GrupoDeCarpeta && (carpeta.st_mode & S_ISGID)) return 0640;
    return 0600;
}

}  // namespace

bool GrabaArchivoCompleto(const QString& ruta, const EscritorArchivo& escribe, QString* error, LecturaArchivo lectura)
{
    // What the program keeps in its own folder is its OS user's alone, whatever the umask.
    if (lectura == LecturaArchivo::Usual && EnCarpetaPrograma(DestinoReal(ruta))) lectura = LecturaArchivo::Propietario;
    const auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    const QString destino = DestinoReal(ruta);
    const QByteArray nombreDestino = QFile::encodeName(destino);
    struct stat anterior {};
    const bool existia = ::stat(nombreDestino.constData(), &anterior) == 0;

    // The temporary file sits beside the destination, so the rename never crosses devices.
    const QFileInfo info(destino);
    struct stat carpeta {};
    const bool usual = lectura == LecturaArchivo::Usual;
    if (!usual && ::stat(QFile::encodeName(info.absolutePath()).constData(), &carpeta) != 0)
        return falla(TextoErrnoEscritura(errno));
    QByteArray plantilla;
    const int fdTemporal = CreaTemporalVecino(info, plantilla, usual ? 0666 : 0600);
    if (fdTemporal < 0) return falla(TextoErrnoEscritura(errno));
    ::close(fdTemporal);
    const QString temporal = QFile::decodeName(plantilla);
    const auto cancela = [&](const QString& motivo) {
        ::unlink(plantilla.constData());
        return falla(motivo);
    };

    QString motivo;
    if (!escribe(temporal, &motivo))
        return cancela(motivo.isEmpty() ? QStringLiteral("No se pudo escribir el archivo ") + ruta : motivo);

    const int fd = ::open(plantilla.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return cancela(TextoErrnoEscritura(errno));
    const auto cierraYCancela = [&](const QString& m) {
        ::close(fd);
        return cancela(m);
    };
    // A disk that allocates late reports a full disk only when the bytes reach it.
    if (::fsync(fd) != 0) return cierraYCancela(TextoErrnoEscritura(errno));
    if (!usual) {
        // The file made in a set-group-id folder already carries the folder's group.
        if (::fchmod(fd, ModoLectura(lectura, carpeta)) != 0)
            return cierraYCancela(QStringLiteral("no se pueden fijar los permisos del archivo: ") + TextoErrnoEscritura(errno));
    } else if (existia) {
        struct stat nuevo {};
        if (::fstat(fd, &nuevo) != 0) return cierraYCancela(TextoErrnoEscritura(errno));
        // The group first: changing it may clear permission bits that the mode then restores.
        if (nuevo.st_gid != anterior.st_gid && ::fchown(fd, uid_t(-1), anterior.st_gid) != 0)
            return cierraYCancela(QStringLiteral("no se puede conservar el grupo del archivo: ") +
                                  TextoErrnoEscritura(errno));
        if (::fchmod(fd, anterior.st_mode & 07777) != 0)
            return cierraYCancela(QStringLiteral("no se pueden conservar los permisos del archivo: ") +
                                  TextoErrnoEscritura(errno));
    }
    if (::close(fd) != 0) return cancela(TextoErrnoEscritura(errno));
    if (std::rename(plantilla.constData(), nombreDestino.constData()) != 0) return cancela(TextoErrnoEscritura(errno));
    return true;
}

bool GrabaArchivoCompleto(const QString& ruta, const QByteArray& contenido, QString* error, LecturaArchivo lectura)
{
    return GrabaArchivoCompleto(
        ruta,
        [&contenido](const QString& temporal, QString* motivo) {
            const int fd = ::open(QFile::encodeName(temporal).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd < 0) {
                if (motivo) *motivo = TextoErrnoEscritura(errno);
                return false;
            }
            const char* p = contenido.constData();
            qint64 falta = contenido.size();
            while (falta > 0) {
                const ssize_t n = ::write(fd, p, size_t(falta));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    // The system's reason ("No space left on device") says more than any other.
                    if (motivo) *motivo = TextoErrnoEscritura(n < 0 ? errno : ENOSPC);
                    ::close(fd);
                    return false;
                }
                p += n;
                falta -= n;
            }
            if (::close(fd) != 0) {
                if (motivo) *motivo = TextoErrnoEscritura(errno);
                return false;
            }
            return true;
        },
        error, lectura);
}

}  // namespace provexa
