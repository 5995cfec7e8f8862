/*
 * Hashes passwords with libsodium's salted Argon2id text form and checks a typed password against
 * such a hash; neither works when the library cannot start.
 */
#include "core/hash_clave.h"

#include <sodium.h>

namespace provexa {
namespace {

bool IniciaSodium()
{
    // sodium_init gives -1 on failure and 0 or 1 otherwise; the static runs it once and keeps the
    // result.
    static const bool listo = sodium_init() >= 0;
    return listo;
}

}  // namespace

QString HashClave(const QString& clave)
{
    if (!IniciaSodium()) return {};
    const QByteArray texto = clave.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, texto.constData(), static_cast<unsigned long long>(texto.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool VerificaHashClave(const QString& hash, const QString& clave)
{
    if (!IniciaSodium() || !EsHashClave(hash)) return false;
    const QByteArray h = hash.trimmed().toLatin1();
    const QByteArray texto = clave.toUtf8();
    // Each hash has its own random salt, so hashing the password again and comparing texts would
    // not match.
    return crypto_pwhash_str_verify(h.constData(), texto.constData(), static_cast<unsigned long long>(texto.size())) ==
           0;
}

bool EsHashClave(const QString& texto) { return texto.trimmed().startsWith(QLatin1String("$argon2id$")); }

}  // namespace provexa
