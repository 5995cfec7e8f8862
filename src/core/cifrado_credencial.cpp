#include "core/cifrado_credencial.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/log.h"
#include "platform/programa/carpeta.h"

namespace provexa {
namespace {

bool IniciaSodiumCredencial()
{
    static const bool listo = sodium_init() >= 0;
    return listo;
}

QString LlaveDeCarpetaPrograma() { return CarpetaPrograma() + QStringLiteral("Provexa.llave"); }

// The whole key file, when it is there and can be read; `existe` tells a missing file from an
// unreadable one.
bool LeeArchivoLlave(const QString& archivo, QByteArray& contenido, bool& existe)
{
    QFile f(archivo);
    existe = f.exists();
    if (!existe) return false;
    if (!f.open(QIODevice::ReadOnly)) {
        EscribeLog(QStringLiteral("No se pudo leer la llave de los accesos %1: %2").arg(archivo, f.errorString()));
        return false;
    }
    contenido = f.readAll();
    return true;
}

// Puts `llave` at `archivo` only when no file is there: written whole into a file of its own
// first, then linked to its name, which fails when another process got there first. So two
// processes meeting a missing key never replace each other's: both go on with the one linked.
// False only when the file could not be written (a file already there is no failure).
bool CreaLlaveSiFalta(const QString& archivo, const QByteArray& llave)
{
    const QByteArray destino = QFile::encodeName(archivo);
    QByteArray temporal(destino + ".XXXXXX");
    const int fd = ::mkstemp(temporal.data());  // O_CREAT | O_EXCL, mode 0600
    if (fd < 0) {
        EscribeLog(QStringLiteral("No se pudo crear la llave de los accesos %1: %2").arg(archivo, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    ::fchmod(fd, 0600);
    qsizetype escritos = 0;
    while (escritos < llave.size()) {
        const ssize_t n = ::write(fd, llave.constData() + escritos, size_t(llave.size() - escritos));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        escritos += n;
    }
    const bool completo = escritos == llave.size() && ::fsync(fd) == 0;
    ::close(fd);
    const int enlazado = completo ? ::link(temporal.constData(), destino.constData()) : -1;
    const int error = errno;
    ::unlink(temporal.constData());
    if (completo && (enlazado == 0 || error == EEXIST)) return true;
    EscribeLog(QStringLiteral("No se pudo crear la llave de los accesos %1: %2").arg(archivo, QString::fromLocal8Bit(std::strerror(error))));
    return false;
}

// A key left in the program folder by an earlier version goes, once, to the user's private
// configuration: in the program folder it would travel with a copy of the folder. When a key
// is already there the old one is removed only when it is the same (a different one may still
// open a list copied from elsewhere, and is left with a line in the log).
void MueveLlaveAnterior(const QString& archivo)
{
    const QString anterior = LlaveDeCarpetaPrograma();
    QByteArray vieja;
    bool existe = false;
    if (QFileInfo(anterior).absoluteFilePath() == QFileInfo(archivo).absoluteFilePath() ||
        !LeeArchivoLlave(anterior, vieja, existe) || vieja.size() != crypto_secretbox_KEYBYTES)
        return;
    if (!CreaLlaveSiFalta(archivo, vieja)) return;
    QByteArray actual;
    if (LeeArchivoLlave(archivo, actual, existe) && actual == vieja) {
        QFile::remove(anterior);
        EscribeLog(QStringLiteral("La llave de los accesos pasó de %1 a %2.").arg(anterior, archivo));
    } else {
        EscribeLog(QStringLiteral("La llave de los accesos %1 no es la de %2 y se dejó donde estaba; bórrela cuando la lista "
                                  "de empresas abra sin ella.")
                       .arg(anterior, archivo));
    }
    sodium_memzero(vieja.data(), size_t(vieja.size()));
}

// Whether the key's folder is one no other user of the machine can swap for his own: a folder
// of this OS user, not a link (a link planted by another user would have the key read from, and
// the links' logins written to, a folder of his), inside a folder that another user cannot
// rename it out of: owned by this user or the system, and open to everyone only where each
// entry is removed by its own owner alone (the sticky bit of a shared folder such as /tmp).
bool CarpetaLlaveSegura(const QString& carpeta)
{
    const QString ruta = QDir::cleanPath(carpeta);
    const QByteArray nombre = QFile::encodeName(ruta);
    const QByteArray padre = QFile::encodeName(QFileInfo(ruta).path());
    struct stat st {};
    struct stat sp {};
    if (::lstat(nombre.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        ::stat(padre.constData(), &sp) != 0 || (sp.st_uid != ::geteuid() && sp.st_uid != 0) ||
        ((sp.st_mode & S_IWOTH) && !(sp.st_mode & S_ISVTX))) {
        EscribeLog(QStringLiteral("La carpeta privada %1 de la llave de los accesos no es una carpeta solo de su usuario "
                                  "(es un enlace, es de otro usuario o está dentro de una carpeta que otros pueden "
                                  "cambiar): no se usó.")
                       .arg(carpeta));
        return false;
    }
    return true;
}

// The key: read from its file, or, when `crea`, made there when the file is missing (by one
// process only, whoever else meets it missing at the same time). A file of another size is
// never replaced (what was sealed under it would be lost): no key then.
bool LeeLlave(QByteArray& llave, bool crea)
{
    const QString carpeta = CarpetaCredenciales();
    const QByteArray nombreCarpeta = QFile::encodeName(carpeta);
    if (!QDir().mkpath(carpeta)) {
        EscribeLog(QStringLiteral("No se pudo preparar la carpeta privada %1 de la llave de los accesos.").arg(carpeta));
        return false;
    }
    if (!CarpetaLlaveSegura(carpeta)) return false;
    if (::chmod(nombreCarpeta.constData(), 0700) != 0) {
        EscribeLog(QStringLiteral("No se pudo preparar la carpeta privada %1 de la llave de los accesos.").arg(carpeta));
        return false;
    }
    const QString archivo = ArchivoLlaveCredenciales();
    MueveLlaveAnterior(archivo);
    bool existe = false;
    if (!LeeArchivoLlave(archivo, llave, existe)) {
        if (existe || !crea) return false;
        QByteArray nueva(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
        randombytes_buf(nueva.data(), size_t(nueva.size()));
        const bool creada = CreaLlaveSiFalta(archivo, nueva);
        sodium_memzero(nueva.data(), size_t(nueva.size()));
        if (!creada || !LeeArchivoLlave(archivo, llave, existe)) return false;
    }
    if (llave.size() != crypto_secretbox_KEYBYTES) {
        EscribeLog(QStringLiteral("La llave de los accesos %1 no es válida.").arg(archivo));
        return false;
    }
    // Somebody opened it to others: it goes back to its OS user alone.
    const QByteArray nombre = QFile::encodeName(archivo);
    struct stat st {};
    if (::stat(nombre.constData(), &st) == 0 && (st.st_mode & 077) && ::chmod(nombre.constData(), 0600) == 0)
        EscribeLog(QStringLiteral("La llave de los accesos %1 era legible por otros usuarios; quedó solo para el suyo.").arg(archivo));
    return true;
}

}  // namespace

QString CarpetaCredenciales()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    return (config.isEmpty() ? QDir::home().filePath(QStringLiteral(".config")) : config) + QStringLiteral("/provexa/");
}

QString ArchivoLlaveCredenciales() { return CarpetaCredenciales() + QStringLiteral("Provexa.llave"); }

bool EsCredencialCifrada(const QString& almacenado) { return almacenado.trimmed().startsWith(kPrefijoCredencial); }

QString CifraCredencial(const QString& texto, bool* ok)
{
    if (ok) *ok = true;
    if (texto.trimmed().isEmpty()) return {};
    QByteArray llave;
    if (!IniciaSodiumCredencial() || !LeeLlave(llave, true)) {
        if (ok) *ok = false;
        return {};
    }
    const QByteArray plano = texto.toUtf8();
    QByteArray sellado(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plano.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sellado.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plano.constData()),
                          static_cast<unsigned long long>(plano.size()), nonce,
                          reinterpret_cast<const unsigned char*>(llave.constData()));
    sodium_memzero(llave.data(), size_t(llave.size()));
    return kPrefijoCredencial + QString::fromLatin1(sellado.toBase64());
}

QString DescifraCredencial(const QString& almacenado, bool* ok)
{
    if (ok) *ok = true;
    const QString t = almacenado.trimmed();
    if (t.isEmpty()) return {};
    const auto falla = [ok] {
        if (ok) *ok = false;
        return QString();
    };
    if (!EsCredencialCifrada(t)) return falla();
    const QByteArray sellado = QByteArray::fromBase64(t.mid(kPrefijoCredencial.size()).toLatin1());
    if (sellado.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return falla();
    QByteArray llave;
    if (!IniciaSodiumCredencial() || !LeeLlave(llave, false)) return falla();
    const auto* nonce = reinterpret_cast<const unsigned char*>(sellado.constData());
    QByteArray plano(sellado.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const bool abierto =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plano.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(sellado.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char*>(llave.constData())) == 0;
    sodium_memzero(llave.data(), size_t(llave.size()));
    if (!abierto) return falla();
    return QString::fromUtf8(plano);
}

}  // namespace provexa
