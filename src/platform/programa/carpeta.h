#pragma once
// The program folder: company list, scripts, layouts, password and counter files, the program
// settings file Provexa.conf and the log. $PROVEXA_DIR when set, else ~/.local/share/provexa.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace provexa {

// The folder, always ending in "/".
QString CarpetaPrograma();

// Creates the folder when missing and copies into it every shipped file (install and update
// scripts, settings defaults, layouts) that is not there yet. Files already present are kept:
// the administrator may have changed them. Returns false when the folder cannot be written.
bool PreparaCarpetaPrograma();

// A value of the program settings file (Provexa.conf in the program folder, "Seccion/Clave").
// Values the program must not compile in (cipher keys, built-in logins) live there; when the
// folder's file lacks the key, the shipped default file answers.
QVariant ValorConfiguracion(const QString& clave);
// Writes a value ("Seccion/Clave", or "Clave" for the section General) into the folder's
// Provexa.conf: the file is written whole through GrabaArchivoCompleto, every other line of it
// (the comments that explain the settings, blank lines, the order, a line in another encoding,
// the line ends) kept byte for byte; the key's line is the one the reader takes, and a key not
// there yet goes after the last one of its section as the reader sees it, a section not there
// at the end. A folder without the file starts from the shipped one. False, with the reason in
// `error`, when the file was not written: it cannot be read, the result would not read back
// with the new value and the others unchanged, or the write failed (a full disk leaves it as
// it was).
bool GuardaConfiguracion(const QString& clave, const QVariant& valor, QString* error = nullptr);
// The value the program ships for a setting (what the folder's file held before anybody
// changed it); invalid when the shipped file has no such key.
QVariant ValorConfiguracionEnviado(const QString& clave);
// Every key of the settings: the folder's file and the shipped one together, sorted.
QStringList ClavesConfiguracion();

}  // namespace provexa
