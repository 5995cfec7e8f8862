#pragma once
// The program's own reversible cipher for values that are stored where they can be read but
// must be recovered later (logins of the company list and of the accounting link, user
// passwords, menu rights, group marks, the supervisor password).
//
// Stored form: "@" + enciphered text + "@", the enciphered text as long as the plain one. A
// blank plain value is stored as the empty text. The stored form never holds a blank or a ";",
// so it can travel inside the company list file (fields closed by ";") and the accounting-link
// text (parts separated by blanks) without breaking them.
//
// The fixed keys live in the program settings (section [Cifrado] of Provexa.conf), never in
// code: use the accessors below. None ships: only an installation of an earlier release has
// them, and uses them to read what it stored under them, once.

#include <QString>
#include <optional>

namespace provexa {

// Plain value -> stored form ("" when the value is blank after trimming).
QString Cifra(const QString& texto, const QString& clave);
// Stored form -> plain value ("" when the stored text is blank). The first and last characters
// of the trimmed stored text (the "@" marks) are dropped without checking them.
QString Descifra(const QString& almacenado, const QString& clave);

// The character loop itself, without the marks: same length in and out. Characters outside
// the cipher's alphabet are taken as its first character (the blank), so they do not come
// back: check values with PrimerCaracterNoCifrable before storing them.
QString CifraTexto(const QString& texto, const QString& clave);
QString DescifraTexto(const QString& texto, const QString& clave);

// The first character of `texto` outside the cipher's alphabet (printable ASCII and printable
// Latin-1 but "¤" and "¦"; a surrogate pair stays whole); empty when the value comes back whole.
QString PrimerCaracterNoCifrable(const QString& texto);

// Sum of the ANSI (Windows-1252) codes of the key's characters.
int SumaClave(const QString& clave);

// Fixed keys, read from the program settings.
QString ClaveCifradoEmpresas();        // logins of the company list file ("Cifrado/Empresas")
QString ClaveCifradoEnlaceContable();  // accounting-link login and password ("Cifrado/EnlaceContable")
QString ClaveCifradoSupervisor();      // supervisor password ("Cifrado/Supervisor")
QString ClaveCifradoAnioAnterior();    // prior-year database login ("Cifrado/AnioAnterior")

// A value in the stored form ("@" + text + "@").
bool EsValorCifradoAnterior(const QString& valor);
// Such a value deciphered under the installation's key `nombreClave` ("Cifrado/..."); nothing
// when it is not of that form or the settings hold no such key (none ships: only an earlier
// installation's own Provexa.conf has them), so a value is never read under a wrong key.
std::optional<QString> DescifraValorAnterior(const QString& valor, const QString& nombreClave);

}  // namespace provexa
