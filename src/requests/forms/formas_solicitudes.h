#pragma once
// The windows of material and service requests, registered by name in the form registry.

#include <QString>
#include <functional>

namespace provexa {

void RegistraFormasSolicitudes();

// Whether the session's user holds the right of a menu key (the shell installs it): the look-up
// form shows any request to a holder of an authorisation or purchasing queue's right.
void InstalaDerechoMenuSolicitudes(std::function<bool(const QString& clave)> derecho);

}  // namespace provexa
