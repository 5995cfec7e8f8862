#pragma once
// The administrator password that guards adding and deleting companies in the chooser. The
// file AutUsuarioCaja.PSW of the program folder holds the workstation's password (as a hash);
// the master password (its hash, the setting "Empresas/ClaveMaestra", set with provexa --clave)
// is also accepted, in any letter case. Nothing ships with a value: until one is set the
// chooser asks the first person who adds or deletes a company to set it. The hash earlier
// versions shipped as the master (its password is the same on every installation) counts as
// none. A file written by an older version (scrambled line) is still accepted and is replaced
// by the hash at the first accepted entry.

#include <QString>

#include "core/archivo_psw.h"

namespace provexa {

class ClaveCaja {
public:
    // Reads the file (creating it empty when missing).
    explicit ClaveCaja(QString archivo = ArchivoClaveCaja());

    // Whether a password is set: the file's, or a master of the workstation's own.
    bool HayClave() const;

    // The typed text is accepted when, trimmed, it is the file's password, or when its upper-case
    // form is the master password. Nothing is accepted while no password is set.
    bool Acepta(const QString& tecleado);

    // Makes `nueva` (trimmed) the file's password. False when the file could not be written.
    bool Cambia(const QString& nueva);

    static QString ArchivoClaveCaja();
    // The master's hash in Provexa.conf; empty when it holds none or the one earlier versions shipped.
    static QString HashMaestra();

private:
    QString archivo_;
    ContenidoPSW contenido_;
};

}  // namespace provexa
