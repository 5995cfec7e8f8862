#pragma once
// What one piece of work hands down to the rules and look-ups it calls: the company connection,
// the accounting connection, the company key, the user, the user's cost centres and the process
// date. It is made where
// the work starts (a window's handler, a session run, a payout) and lives as long as the work;
// what it opened it closes at its end. The rules and look-ups it is handed to run on its
// connections as they are: they never open, close or keep alive a connection they were handed,
// and never read the company, the user or the date from the session's globals.

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

#include "accountinglink/enlace_contable.h"
#include "core/sesion.h"

namespace provexa {

class ContextoSesion {
public:
    // The session's: its company connection, company key, user, user's cost centres and process
    // date, with the accounting connection as it is (AbreContable opens it for the length of the
    // context; off the link's thread none, EnlaceContableEnSuHilo).
    ContextoSesion();
    // Connections the caller opened and keeps (a workstation's own): nothing is opened or closed.
    // The user's cost centres are none until the caller sets them.
    ContextoSesion(ConexionRef empresa, ConexionRef contable, int claveEmpresa, long usuario = 0,
                   const QDate& fecha = {});
    ContextoSesion(const ContextoSesion&) = delete;
    ContextoSesion& operator=(const ContextoSesion&) = delete;

    // Opens the session's accounting connection when it is closed and holds it until the context
    // ends (a failure is told by the opening); `sinContable` then tells a company that has no
    // accounting database, for the first step that needs it.
    void AbreContable();

    // Before a step that writes (a day of a run): both connections answer. A connection whose
    // session was lost (the server restarted, the network failed) is opened again when
    // `pregunta` says so, asked once for both; one closed on purpose, or never opened, is left as
    // it is. False when a lost one was not opened again (the user said no, or the server is not
    // back yet).
    bool Reanuda(const std::function<bool()>& pregunta) const;

    ConexionRef empresa;
    ConexionRef contable;
    // Told when a step needs the accounting database and `contable` is not open; empty: its
    // opening has told the user why already.
    QString sinContable;
    int claveEmpresa = 0;
    long usuario = 0;
    // The cost centres the user may work with, as AccesoCCostoUsuario reads them ("00" admits
    // every one for user 0).
    QStringList ccostosUsuario;
    QDate fecha;

private:
    std::optional<AlcanceContable> alcance_;
};

}  // namespace provexa
