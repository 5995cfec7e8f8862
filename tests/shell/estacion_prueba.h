#pragma once
// Another workstation on the company database: a connection of its own that the server (on
// PostgreSQL) lists under that workstation's name, as the program's connections on that machine
// would be listed.

#include <memory>

#include "platform/sql/conexion.h"
#include "shell/sesiones.h"

namespace provexa::pruebas {

inline sql::ConexionRef ConexionDeEstacion(sql::DatosConexion datos, const QString& estacion)
{
    if (datos.motor == sql::Motor::PostgreSQL) {
        const QString nombre = QStringLiteral("application_name=") + NombreEstacionEnServidor(estacion);
        datos.opciones = datos.opciones.isEmpty() ? nombre : datos.opciones + QLatin1Char(';') + nombre;
    }
    auto con = std::make_shared<sql::Conexion>(datos);
    return con->Abre() ? con : nullptr;
}

}  // namespace provexa::pruebas
