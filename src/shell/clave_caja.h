#pragma once
// The administrator password that guards adding and deleting companies in the chooser. The
// file AutUsuarioCaja.PSW of the program folder holds the installation's password (as a hash);
// the master password (its hash, the setting "Empresas/ClaveMaestra") is always accepted, in
// any letter case. A file written by an older version (scrambled line) is still accepted and is
// replaced by the hash at the first accepted entry.

#include <QString>

#include "core/archivo_psw.h"

namespace provexa {

class ClaveCaja {
public:
    // Reads the file (creating it empty when missing).
    explicit ClaveCaja(QString archivo = ArchivoClaveCaja());

    // The typed text is accepted when, trimmed, it is the file's password, or when its upper-case
    // form is the master password.
    bool Acepta(const QString& tecleado);

    // Makes `nueva` (trimmed) the file's password. False when the file could not be written.
    bool Cambia(const QString& nueva);

    static QString ArchivoClaveCaja();

private:
    QString archivo_;
    ContenidoPSW contenido_;
};

}  // namespace provexa
