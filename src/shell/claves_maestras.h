#pragma once
// The command that sets the company's passwords (core/claves_empresa.h) and the company
// chooser's own password.
//
// "provexa --clave NOMBRE [EMPRESA]" sets or changes a master of a company: it asks for the
// user name and password of an administrator of that company, then, when the master holds a
// value, for that current value, and then for the new one twice. "provexa --restablece-clave
// NOMBRE [EMPRESA]" is the administrator's way out of a forgotten one: a master is given a new
// value without the current one, and a dialog's own password (AutDIR<key>, AutSDIR<key>,
// AutCOMPRAS, AutSTOCK) is removed, so that the master opens the dialog again and "Cambiar
// contraseña" sets a new one; so is the receipt windows' key (ValidaPptosInRO), which then
// opens only to the maintenance login's code until "Modificar" sets a new one. On a server
// company whose workstations log in with their own login, the change is written over the
// database owner's login, which the command then asks for as well. Every change, reset and refusal is logged in the company
// database with the user, the workstation and the time, never a value. EMPRESA is the short
// name in the company list, not needed when there is only one.
//
// "provexa --clave Empresas/ClaveMaestra" guards the workstation's company list and stays in
// its Provexa.conf: once it holds a value of the administrator's own, the command first asks
// for that value; each change and refusal goes to Provexa.log.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/sql/conexion.h"

class QTextStream;

namespace provexa {

// How the command asks a question: the prompt, and the line typed.
using LectorClave = std::function<QString(const QString& indicacion)>;

// Says what happened on `salida`; the program's exit code: 0 written, 1 not written (not an
// administrator, wrong current value, the entries differ, the value is empty, the database or
// the file could not be read or written), 2 no such password.
int ComandoClave(const QString& nombre, const QString& empresa, bool restablece, const LectorClave& lee,
                 QTextStream& salida);

// One line of the command's input: shows `indicacion` on `error`, then reads from `descriptor`
// up to the line's end, without echo on a terminal (with it when `eco`: a user name). Each call
// takes exactly one line, so lines piped into the command answer its questions in order.
QString LeeLineaSinEco(int descriptor, const QString& indicacion, QTextStream& error, bool eco = false);

// Every master of the company that has no value yet, each with what it guards, and the
// supervisor password of company `claveEmpresa` when unset; an optional one (the maintenance login's) says that it is. *faltaObligatoria tells whether one that is not
// optional is among them.
QStringList ClavesMaestrasSinFijar(sql::Conexion& con, long claveEmpresa, bool& ok, bool* faltaObligatoria = nullptr);
// The warning of an administrator's login while masters that are not optional have no value
// (empty when none): it lists every master still without one.
QString AvisoClavesSinFijar(sql::Conexion& con, long claveEmpresa, const QString& empresa);

namespace textos {
inline const QString kTituloClavesDeFabrica = QStringLiteral("Contraseñas maestras");
}  // namespace textos

}  // namespace provexa
