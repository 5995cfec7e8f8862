#pragma once
// The cipher of the logins and passwords this workstation must recover to open a connection
// (the company list's): libsodium's secretbox (XSalsa20 with a Poly1305 tag, a fresh random
// nonce each time), under a random key made at first use in the program folder's file
// Provexa.llave, readable by the workstation's OS user alone. No key is compiled in or shipped:
// the stored text opens only with that file, and a text changed by hand is refused whole.
//
// Stored form: "$sb1$" + base64 of nonce and sealed text; it holds no blank and no ";", so it
// travels inside the company list file. A blank value is stored as the empty text.

#include <QString>

namespace provexa {

// The key file and the prefix of the stored form.
QString ArchivoLlaveCredenciales();
inline const QString kPrefijoCredencial = QStringLiteral("$sb1$");

// Plain value -> stored form; "" when the value is blank after trimming, or when the key file
// could not be read or made (*ok false then, and the log says why).
QString CifraCredencial(const QString& texto, bool* ok = nullptr);
// Stored form -> plain value; "" for an empty text. *ok false when the text is not of this
// form, was changed, or the key file is missing or another one.
QString DescifraCredencial(const QString& almacenado, bool* ok = nullptr);
bool EsCredencialCifrada(const QString& almacenado);

}  // namespace provexa
