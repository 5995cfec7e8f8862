#pragma once
// Writing an exchange file: every row of each type's table, types in file order, one line a
// row; the file is written whole or not at all.

#include <QString>
#include <functional>

#include "exchange/tipos_intercambio.h"
#include "platform/sql/conexion.h"

namespace provexa {

// What a run tells the window as it goes.
struct AvanceIntercambio {
    // A step starts: its caption and the progress bar's maximum (the value goes back to 0).
    std::function<void(const QString& leyenda, int maximo)> paso;
    // The progress bar's value.
    std::function<void(int valor)> valor;
};

// Writes the file at `ruta`. False, with the message for the user in `error`, when a table
// could not be read, a plain value could not be written or the file could not be written; the
// file of that name then stays as it was.
bool ExportaIntercambio(sql::Conexion& con, const ArchivoIntercambio& archivo, const QString& ruta,
                        const AvanceIntercambio& avance, QString* error);

}  // namespace provexa
