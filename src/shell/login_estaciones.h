#pragma once
// The move of a server company from the owner's login stored on this workstation to the
// workstations' login (see rol_estaciones.h): the owner's login is asked, the workstation's own
// login role made (or given a new password), and the company list keeps that login instead.
// The command "--login-estaciones EMPRESA" runs it from a terminal on each workstation.

#include <QString>
#include <QTextStream>

#include "shell/empresas.h"

namespace provexa {

// Moves company `e` of the list. False, with the reason in `mensaje`, when the company is
// embedded, the owner's login was not given or refused, the role could not be made or the list
// could not be written (nothing changed then).
bool MueveALoginEstaciones(const CEmpresa& e, QString& mensaje);

// The command: the owner's login read from `entrada` (the terminal, the password without echo,
// or lines piped in). Exit code 0 moved, 1 not.
int ComandoLoginEstaciones(const QString& empresa, QTextStream& salida, int entrada);

namespace textos {
inline const QString kOperacionMover = QStringLiteral("dar a esta estación su propio usuario de la base de datos");
inline const QString kLoginMovido = QStringLiteral(
    "La empresa %1 entra ahora con el usuario %2 de las estaciones; el usuario propietario ya no se guarda en esta "
    "estación.");
}  // namespace textos

}  // namespace provexa
