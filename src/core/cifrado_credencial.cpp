#include "core/cifrado_credencial.h"

#include <QByteArray>
#include <QFile>

#include <sodium.h>
#include <sys/stat.h>

#include "platform/log.h"
#include "platform/programa/carpeta.h"
#include "platform/programa/escritura_archivo.h"

namespace provexa {
namespace {

bool IniciaSodiumCredencial()
{
    static const bool listo = sodium_init() >= 0;
    return listo;
}

// The key: read from its file, or made there when the file is missing. A file of another size
// is never replaced (what was sealed under it would be lost): no key then.
bool LeeLlave(QByteArray& llave)
{
    const QString archivo = ArchivoLlaveCredenciales();
    const QByteArray nombre = QFile::encodeName(archivo);
    QFile f(archivo);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            EscribeLog(QStringLiteral("No se pudo leer la llave de los accesos %1: %2").arg(archivo, f.errorString()));
            return false;
        }
        llave = f.readAll();
        if (llave.size() != crypto_secretbox_KEYBYTES) {
            EscribeLog(QStringLiteral("La llave de los accesos %1 no es válida.").arg(archivo));
            return false;
        }
        // Somebody opened it to others: it goes back to its OS user alone.
        struct stat st {};
        if (::stat(nombre.constData(), &st) == 0 && (st.st_mode & 077) && ::chmod(nombre.constData(), 0600) == 0)
            EscribeLog(QStringLiteral("La llave de los accesos %1 era legible por otros usuarios; quedó solo para el suyo.")
                           .arg(archivo));
        return true;
    }
    llave.resize(crypto_secretbox_KEYBYTES);
    randombytes_buf(llave.data(), size_t(llave.size()));
    QString error;
    if (!GrabaArchivoCompleto(archivo, llave, &error, LecturaArchivo::Propietario)) {
        EscribeLog(QStringLiteral("No se pudo crear la llave de los accesos %1: %2").arg(archivo, error));
        return false;
    }
    return true;
}

}  // namespace

QString ArchivoLlaveCredenciales() { return CarpetaPrograma() + QStringLiteral("Provexa.llave"); }

bool EsCredencialCifrada(const QString& almacenado) { return almacenado.trimmed().startsWith(kPrefijoCredencial); }

QString CifraCredencial(const QString& texto, bool* ok)
{
    if (ok) *ok = true;
    if (texto.trimmed().isEmpty()) return {};
    QByteArray llave;
    if (!IniciaSodiumCredencial() || !LeeLlave(llave)) {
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
    if (!IniciaSodiumCredencial() || !QFile::exists(ArchivoLlaveCredenciales()) || !LeeLlave(llave)) return falla();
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
