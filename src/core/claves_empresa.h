#pragma once
// The checked passwords that belong to a company, kept in its database (GEN_Claves) as Argon2id
// hashes: the masters (the request authorisation's, the maintenance login's, the database
// initialisation's) and the authorisation dialogs' own passwords. A file of the program folder
// never sets, resets or opens one: the workstation's OS user can write every file there. No
// master has a value until an administrator of the company sets one; until then it opens
// nothing. Every change, reset, take-over and refused change is written to GEN_BitacoraClaves
// with the user, the workstation and the server's time, never a value.

#include <QList>
#include <QString>

#include "platform/sql/conexion.h"

namespace provexa {

// How a typed value is compared with its hash.
enum class FormaClave {
    Mayusculas,  // trimmed, in any letter case (the authorisation masters)
    Exacta,      // exactly as typed (the maintenance, initialisation and receipt-mode passwords)
    SinBlancos,  // without the blanks around it, letter case counting (order-line cancellation)
};

struct ClaveMaestraEmpresa {
    QString nombre;       // "Seccion/Clave", as older versions named it in Provexa.conf
    FormaClave forma;
    QString descripcion;  // what it opens, for the administrator
    bool avisa = true;    // an administrator's login warns while it is not set
};

// The receipt windows' authorisation key (older versions: ValidaPptosInRO.PSW in the program
// folder), compared without the blanks around it, letter case counting.
inline const QString kNombreClaveRecibos = QStringLiteral("ValidaPptosInRO");

// Every master of a company.
const QList<ClaveMaestraEmpresa>& ClavesMaestrasEmpresa();
// The master named `nombre` (any letter case), or nullptr.
const ClaveMaestraEmpresa* BuscaClaveMaestra(const QString& nombre);

// The text whose hash a password keeps.
QString TextoComprobadoClave(FormaClave forma, const QString& valor);

// The stored hash of `nombre`; empty when none is set. ok false when the read failed (the
// errors stay on the connection).
QString HashClaveEmpresa(sql::Conexion& con, const QString& nombre, bool& ok);
// Whether `comprobado` (already in the form of TextoComprobadoClave) is the password `nombre`.
// Never true for a password not set, or when it cannot be read.
bool VerificaClaveEmpresa(sql::Conexion& con, const QString& nombre, const QString& comprobado);

// What a window says, in place of "wrong password", while the master `nombre` holds no value:
// that none is set and who sets it. Empty when it holds one, or cannot be read.
QString AvisoClaveSinFijar(sql::Conexion& con, const QString& nombre);

// What the log says happened.
namespace accion_clave {
inline const QString kFijada = QStringLiteral("Fijada");
inline const QString kCambiada = QStringLiteral("Cambiada");
inline const QString kRestablecida = QStringLiteral("Restablecida por el administrador");
inline const QString kQuitada = QStringLiteral("Quitada por el administrador");
inline const QString kTomada = QStringLiteral("Tomada de la carpeta del programa");
inline const QString kTomaCarpeta = QStringLiteral("Toma de la carpeta del programa");
inline const QString kEmpresaNueva = QStringLiteral("Empresa nueva: nada que tomar de la carpeta del programa");
inline const QString kRechazada = QStringLiteral("Cambio rechazado");
inline const QString kNoAceptada = QStringLiteral("Contraseña rechazada");
}  // namespace accion_clave

// Writes `hash` as the password `nombre` and its log row, in one transaction (joined when the
// connection is inside one). `usuario` is who did it. On the workstations' login of a server
// company, which only reads the passwords, both go over the owner's login, asked for then
// (`ConexionDerechos`). False when a statement failed or the owner's login was not given
// (nothing written).
bool GuardaHashClaveEmpresa(sql::Conexion& con, const QString& nombre, const QString& hash, const QString& accion,
                            long usuario);
// The same with the hash of `comprobado`; false also when it is empty.
bool GuardaClaveEmpresa(sql::Conexion& con, const QString& nombre, const QString& comprobado, const QString& accion,
                        long usuario);
// Removes the password `nombre` (a dialog's own password goes back to the master alone) and
// logs it, over the owner's login as above.
bool QuitaClaveEmpresa(sql::Conexion& con, const QString& nombre, const QString& accion, long usuario);
// A log row alone (a refused change).
bool AnotaBitacoraClave(sql::Conexion& con, const QString& nombre, const QString& accion, long usuario);
// A password typed wrong in a window, as `usuario`: a log row (who, where, when, never what
// was typed), and a line in the program's log when the row could not be written.
void AnotaRechazoClave(sql::Conexion& con, const QString& nombre, long usuario);

}  // namespace provexa
