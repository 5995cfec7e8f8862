#pragma once
// The cipher of the logins and passwords this workstation must recover to open a connection
// (the company list's): libsodium's secretbox (XSalsa20 with a Poly1305 tag, a fresh random
// nonce each time), under a random key made at first use in the file Provexa.llave of the
// user's private configuration ($XDG_CONFIG_HOME/provexa, else ~/.config/provexa; the folder
// 0700, the file 0600), never in the program folder, so a copy of that folder opens nothing.
// A key an earlier version left in the program folder is moved there once. No key is compiled
// in or shipped: the stored text opens only with that file, and a text changed by hand is
// refused whole.
//
// Stored form: "$sb1$" + base64 of nonce and sealed text; it holds no blank and no ";", so it
// travels inside the company list file. A blank value is stored as the empty text.

#include <QString>

namespace provexa {

// The private folder (ending in "/"), the key file and the prefix of the stored form.
QString CarpetaCredenciales();
QString ArchivoLlaveCredenciales();
inline const QString kPrefijoCredencial = QStringLiteral("$sb1$");

// Plain value -> stored form; "" when the value is blank after trimming, or when the key file
// could not be read or made (*ok false then, and the log says why).
QString CifraCredencial(const QString& texto, bool* ok = nullptr);
// Stored form -> plain value; "" for an empty text. *ok false when the text is not of this
// form, was changed, or the key file is missing or another one (reading never makes a key).
QString DescifraCredencial(const QString& almacenado, bool* ok = nullptr);
bool EsCredencialCifrada(const QString& almacenado);

}  // namespace provexa
