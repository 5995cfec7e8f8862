#pragma once
// A folder on a disk that runs out of room while a test writes to it.
//
// Where the machine allows it (the tests run as root), a small tmpfs is mounted for the test:
// the test fills it and leaves a few pages free, and the write that needs more fails with
// "no space left on device", exactly as on a full disk. Elsewhere the folder is an ordinary
// temporary folder and the process may not grow any file past a size limit (the write that
// crosses it fails with "file too large"): the same failure seen from the program.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace provexa::pruebas {

class CarpetaLlena {
public:
    static constexpr qint64 kPagina = 4096;

    // `kib`: the size of the disk (a database that must fit on it before it fills needs more).
    explicit CarpetaLlena(qint64 kib = 64)
    {
        const QByteArray opciones = "size=" + QByteArray::number(kib) + "k,mode=0777";
        montada_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, opciones.constData()) == 0;
    }
    ~CarpetaLlena()
    {
        Libera();
        if (montada_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    CarpetaLlena(const CarpetaLlena&) = delete;
    CarpetaLlena& operator=(const CarpetaLlena&) = delete;

    QString Ruta() const { return dir_.path() + QLatin1Char('/'); }
    bool EsDiscoLleno() const { return montada_; }

    // From now on the folder takes `paginas` more small files (one page each, as the files of
    // these tests are) and no file grows past `bytes`: on a tmpfs the rest of the disk is
    // filled, elsewhere the process's file size limit is set to `bytes`.
    void Limita(int paginas, qint64 bytes)
    {
        if (montada_) {
            const QByteArray relleno = QFile::encodeName(Ruta() + QStringLiteral("relleno"));
            const int fd = ::open(relleno.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
            if (fd < 0) return;
            const QByteArray pagina(kPagina, 'x');
            qint64 total = 0;
            while (::write(fd, pagina.constData(), size_t(kPagina)) == kPagina) total += kPagina;
            // A short last write may have taken part of a page: round down to whole pages.
            total -= paginas * kPagina;
            const int r = ::ftruncate(fd, total < 0 ? 0 : total);
            (void)r;
            ::close(fd);
            return;
        }
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        ::getrlimit(RLIMIT_FSIZE, &anterior_);
        rlimit l = anterior_;
        l.rlim_cur = rlim_t(bytes);
        limitada_ = ::setrlimit(RLIMIT_FSIZE, &l) == 0;
    }

    // The disk has room again.
    void Libera()
    {
        if (montada_) QFile::remove(Ruta() + QStringLiteral("relleno"));
        if (limitada_) {
            ::setrlimit(RLIMIT_FSIZE, &anterior_);
            limitada_ = false;
        }
    }

private:
    QTemporaryDir dir_;
    bool montada_ = false;
    bool limitada_ = false;
    rlimit anterior_{};
};

}  // namespace provexa::pruebas
