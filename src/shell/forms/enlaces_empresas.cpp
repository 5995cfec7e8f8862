/*
 * Gives both hooks a starting function that shows a notice, so they can be called before the real
 * windows are installed.
 */
#include "shell/forms/enlaces_empresas.h"

#include <QString>

#include "platform/dialogs/dialogos.h"

namespace provexa {

std::function<void(QWidget*)> gAbreNuevaEmpresa = [](QWidget*) {
    Mensaje(QString::fromUtf8(textos::kNuevaEmpresaNoDisponible), Icono::Informacion);
};

std::function<void(QWidget*)> gAbreAcceso = [](QWidget*) {
    Mensaje(QString::fromUtf8(textos::kAccesoNoDisponible), Icono::Informacion);
};

}  // namespace provexa
