#pragma once
// What a failed connection to another database (the accounting server tested from the company
// settings, the previous year's database) shows after the error handler has spoken.

#include "core/sesion.h"

#include <QString>

namespace provexa {

// The message with its title and icon, or an empty message for nothing more.
struct AvisoPrueba {
    QString texto, titulo;
    bool critico = false;
};

// By the failure: a refused login → "Password" under the window's title; a server that was not
// found or did not answer → "El servidor con nombre " + the trimmed server + " no fué
// localizado..." (critical, "Error de Acceso a la Base de Datos"); 0, a reference conflict and a
// closed connection say nothing more; any other → "Error número: " + number + ", " + description.
AvisoPrueba AvisoFallaPrueba(const ConexionRef& con, const QString& servidor, const QString& tituloVentana);

inline const QString kTituloAvisoAccesoBD = QStringLiteral("Error de Acceso a la Base de Datos");

}  // namespace provexa
