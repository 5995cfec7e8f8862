#pragma once
// A secret typed at the workstation (the database owner's password) is held as briefly as it
// can be: the process cannot be dumped or traced by its own OS user's other programs while it
// runs, and the text is wiped, not just freed, once the operation that needed it ends.

#include <QString>

namespace provexa {

// Makes the process non-dumpable for the whole of its life: no core file, no debugger or
// memory reader attached by the same OS user (only an administrator of the machine may).
// Whole-process rather than while a secret is held: the workstation's own login and the key
// of the company list are held from the first login on, and a secret's copies that the
// libraries made and freed stay in the process's memory after it is let go. False when the
// system refused it.
bool ProtegeProcesoDeVolcados();

// Overwrites the characters of `texto` with zeros where they are kept: every copy that shares
// that text (Qt's copies share until one changes) reads zeros afterwards, so call it once
// nothing needs the secret any more. A text the program was compiled with is left alone.
void BorraTexto(const QString& texto);

// The same text in a buffer of its own, shared with no other copy, so wiping it later touches
// nothing else.
QString CopiaPropia(const QString& texto);

// Wipes a secret when the block that holds it ends, however it ends.
class BorraAlSalir {
public:
    explicit BorraAlSalir(const QString& texto) : texto_(texto) {}
    BorraAlSalir(const BorraAlSalir&) = delete;
    BorraAlSalir& operator=(const BorraAlSalir&) = delete;
    ~BorraAlSalir() { BorraTexto(texto_); }

private:
    const QString& texto_;
};

}  // namespace provexa
