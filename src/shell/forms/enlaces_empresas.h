#pragma once
// The windows the company chooser opens that belong to other parts of the shell: the
// new-company wizard and the login. Each is reached through one function, which the part that
// owns the window sets at start (tests set their own). Until then a notice says the window is
// not available yet.

#include <functional>

class QWidget;

namespace provexa {

// Shows the new-company wizard modally, owned by `propietario`; the wizard appends the company
// and rewrites the company list itself.
extern std::function<void(QWidget* propietario)> gAbreNuevaEmpresa;
// Shows the login for gEmpresaActual modally, owned by `propietario` (the backdrop).
extern std::function<void(QWidget* propietario)> gAbreAcceso;

namespace textos {
inline const char* const kNuevaEmpresaNoDisponible = "El asistente para agregar empresas aún no está disponible.";
inline const char* const kAccesoNoDisponible = "El acceso a la empresa aún no está disponible.";
}  // namespace textos

}  // namespace provexa
