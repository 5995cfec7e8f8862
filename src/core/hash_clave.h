#pragma once
// Passwords that are only checked, never recovered, are kept as Argon2id hashes (libsodium's
// crypto_pwhash_str form, "$argon2id$..."): the hash is safe to store in a file or a setting.

#include <QString>

namespace provexa {

// The hash of the text (UTF-8); empty when hashing failed (out of memory).
QString HashClave(const QString& clave);
// True when `clave` is the password of `hash`.
bool VerificaHashClave(const QString& hash, const QString& clave);
// True when the text has the form of a stored hash (as opposed to an older stored form).
bool EsHashClave(const QString& texto);

}  // namespace provexa
