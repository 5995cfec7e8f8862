#pragma once
// The passwords of the authorisation road: the sub-direction's and the direction's (one per
// direction), the purchasing office's and the stock purchase's. Each dialog's own password and
// the masters belong to the company and are kept in its database as hashes (core/claves_empresa.h):
// no file of the program folder opens, sets or resets one. Besides the dialog's own password a
// master is accepted in any letter case: the purchasing and stock masters whole, and for the two
// direction dialogs a prefix that the typed text must be followed by the direction key to
// match. Until an administrator of the company sets the master, a dialog without its own
// password says so and opens with nothing.

#include <QString>

#include "platform/sql/conexion.h"

namespace provexa::solicitudes {

enum class ClaveDialogo { Subdireccion, Direccion, Compras, Stock };

class ClaveAutorizacion {
public:
    // Reads the dialog's password and its master on `con` (the company's, kept by the caller
    // while this lives): what is in force for this opening. `direccion` names the direction of
    // the two direction dialogs (0 for the others); `usuario` is the one a refusal and a change are
    // written with (the opening's context's).
    ClaveAutorizacion(sql::Conexion& con, ClaveDialogo dialogo, int direccion, long usuario);

    // The typed text is accepted when, trimmed, it is the dialog's own password (letter case
    // counts), or when its upper-case form is the master. A refusal is written to the log
    // (never what was typed).
    bool Acepta(const QString& tecleado);

    // Writes `nueva` (trimmed) as the dialog's own password, logged with the user and
    // the workstation. It counts from the next opening: this one keeps the password it read.
    // False when it could not be written.
    bool Cambia(const QString& nueva);

    // The dialog has no password of its own yet: only the master opens it.
    bool SinContrasena() const { return propia_.isEmpty(); }
    // Nothing opens it: no own password and no master set by the administrator.
    bool Cerrado() const { return propia_.isEmpty() && maestra_.isEmpty(); }
    // What the dialog tells while it has no password of its own: the master to type (for a
    // direction, followed by its key), or that the administrator must set the master first.
    QString AyudaPrimeraContrasena() const;

    // The name of a dialog's own password in the company: "AutSDIR<key>", "AutDIR<key>",
    // "AutCOMPRAS", "AutSTOCK" (the files older versions kept them in were these names with
    // ".PSW").
    static QString NombreClave(ClaveDialogo dialogo, int direccion);
    // The name of the dialog's master ("Autorizacion/...").
    static QString NombreMaestra(ClaveDialogo dialogo);

private:
    bool EsMaestra(const QString& texto) const;

    sql::Conexion& con_;
    ClaveDialogo dialogo_;
    long usuario_ = 0;
    int direccion_;
    QString propia_;   // hash of the dialog's own password, empty when none
    QString maestra_;  // hash of the master, empty when the administrator set none
};

}  // namespace provexa::solicitudes
