#pragma once
// The one-line password files (".PSW") of the program folder. A file holds the Argon2id hash of
// its password. Files written by older versions hold the password scrambled instead (every
// character's ANSI code shifted up by a fixed offset, the setting "Claves/DesplazamientoPSW");
// such a line is still read, and the caller replaces it by the hash once the password is
// accepted.

#include <QString>

namespace provexa {

// What the file holds.
struct ContenidoPSW {
    bool vacio = true;       // no file, or no first line
    bool esHash = false;     // the line is a hash
    QString hash;            // esHash: the hash
    QString claveAnterior;   // !esHash: the unscrambled password of an older file
};

// Reads the file's line, creating the file empty when it is missing. An older scrambled line is
// read whole, up to its CR LF: some characters scramble to a CR or a LF of their own.
ContenidoPSW LeeArchivoPSW(const QString& ruta);

// True when `clave` is the file's password (a hash is verified, an older line compared
// exactly). Never true for an empty file.
bool ComparaClavePSW(const ContenidoPSW& contenido, const QString& clave);

// Replaces the file by one line with the hash of `clave`, keeping the file's group and
// permissions. False (and a note in the log) when it could not be written whole: the old file
// then stays as it was.
bool GrabaClavePSW(const QString& ruta, const QString& clave);

// The scrambling of older files, both ways.
QString DescifraLineaPSW(const QByteArray& linea);
QByteArray CifraLineaPSW(const QString& clave);

}  // namespace provexa
