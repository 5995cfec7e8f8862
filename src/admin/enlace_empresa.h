#pragma once
// The company editor's accounting link: the fields a stored setting cannot hold, the test
// connection to a server and the check of the accounting database after a save.

#include <QString>

#include "accountinglink/enlace_contable.h"
#include "core/aviso_conexion.h"
#include "core/sesion.h"

namespace provexa::admin {

// Whether the setting can be stored as typed: the server and the database name are split at
// blanks when the setting is read, so neither may hold one (a file's path may: it is read whole;
// a login or password too: enciphered, they have none).
bool EnlaceSinBlancos(const EnlaceContable& e);

// A connection of its own to the server's maintenance database with the login typed, opened
// (EstaAbierta) or holding why not; the accounting connection is not touched.
ConexionRef ConexionPruebaContable(const QString& servidor, const QString& usuario, const QString& contrasena);

// What a failed test connection shows after the error handler (shared with the prior-year link).
using ::provexa::AvisoPrueba;
using ::provexa::AvisoFallaPrueba;

// The check after a save with the link on: the stored setting's database must answer the read
// of its account mask, on `contable` (the caller's, opened for the stored setting). Sets
// gEnlaceContableOK; a failure is shown.
bool VerificaBaseContable(const ConexionRef& contable);

namespace textos_enlace {
inline const QString kFaltaServidor = QStringLiteral("Debe indicar el nombre del Servidor");
inline const QString kFaltaUsuario = QStringLiteral("Debe indicar el usuario del Servidor");
inline const QString kBaseIncompleta =
    QStringLiteral("La base de datos de contabilidad no contiene los datos requeridos por el sistema");
inline const QString kEnlaceConBlancos = QStringLiteral(
    "El servidor y la base de datos de Vantrel no pueden contener espacios en blanco, favor de verificar...");
}  // namespace textos_enlace

}  // namespace provexa::admin
