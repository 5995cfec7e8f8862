#pragma once
// Passwords that older versions kept in the program folder, taken into the company once. The
// masters were Argon2id hashes in Provexa.conf and the authorisation dialogs' own passwords
// one-line files (AutDIR<key>.PSW, AutSDIR<key>.PSW, AutCOMPRAS.PSW, AutSTOCK.PSW), and the
// receipt windows' key ValidaPptosInRO.PSW. The first
// login of an administrator of a company copies into it (core/claves_empresa.h) each one the
// company does not hold yet, except the hashes older versions shipped (public, the same on every
// installation), and notes the take-over in the company's log of passwords. From then on the
// folder's lines and files are never read for that company, on any workstation.

#include <QStringList>

#include "platform/sql/conexion.h"

namespace provexa {

struct TomaClaves {
    bool ok = true;          // false when the company's tables could not be read or written
    bool hecha = false;      // this call took the folder in (false: done before, or failed)
    QStringList tomadas;     // the names of the passwords taken in
};

// Takes the folder's passwords into the company of `con`, in one transaction, as the
// administrator `usuario`. Nothing happens when the company already took them in.
TomaClaves TomaClavesDeLaCarpeta(sql::Conexion& con, long usuario);

// A company created by this version has nothing of an older folder to take in: whatever a
// folder holds when its first administrator logs in was not set through the program. Writes
// the log row that closes the take-over for the company of `con`; false when it failed.
bool CierraTomaEmpresaNueva(sql::Conexion& con);

// What the administrator is told of a take-over that took something in (empty otherwise).
QString TextoTomaClaves(const TomaClaves& t);

}  // namespace provexa
