#pragma once
// The logins of the links a company keeps to other databases (the accounting database, the
// previous year's) are this workstation's: the company database, which every workstation's
// login reads, holds only where a link goes (server and database, and the prior-year login's
// name); the login and password are kept sealed (core/cifrado_credencial.h) in the file
// Provexa.enlaces of the user's private configuration, beside the key, one line a link:
//   base64("<kind>\n<server>\n<database>") + " " + sealed login + " " + sealed password
// (an empty value written "-"). Each workstation keeps its own: the link's login is typed once
// on each, where the link is set up.
//
// Values of the earlier reversible cipher ("@...@", under a key of the installation's own
// Provexa.conf [Cifrado]; no key ships) are read once where that key is still there and moved
// here.

#include <QString>
#include <optional>

#include "core/cifrado.h"

namespace provexa {

inline const QString kEnlaceContable = QStringLiteral("contable");
inline const QString kEnlaceAnioAnterior = QStringLiteral("anterior");

struct AccesoEnlace {
    QString usuario;
    QString contrasena;
};

QString ArchivoAccesosEnlace();

// The login kept for a link (kind, server, database as they are stored, compared trimmed);
// nothing when this workstation keeps none or it does not open.
std::optional<AccesoEnlace> LeeAccesoEnlace(const QString& tipo, const QString& servidor, const QString& base);
// Keeps `acceso` for the link, replacing what was kept for it; an empty login and password
// removes it. False (the log says why) when the file could not be written or the key made.
bool GuardaAccesoEnlace(const QString& tipo, const QString& servidor, const QString& base, const AccesoEnlace& acceso);

}  // namespace provexa
