#pragma once
// Reading an exchange file into the company database: the whole file is read and every field
// checked by its kind before anything is written; then one transaction applies it, new rows
// inserted and, for the types that follow the sender, existing rows updated, in multi-row
// statements with every value bound. A file is refused whole, naming the line and the reason;
// nothing of it is then applied.

#include <QString>

#include "exchange/exporta_intercambio.h"
#include "exchange/tipos_intercambio.h"
#include "platform/sql/conexion.h"

namespace provexa {

struct ResultadoImportacion {
    bool ok = false;
    QString mensaje;   // why the file was refused
    int insertadas = 0;
    int actualizadas = 0;
};

// Applies the file at `ruta`; empty lines and lines of types the file does not define are
// passed over.
ResultadoImportacion ImportaIntercambio(sql::Conexion& con, const ArchivoIntercambio& archivo, const QString& ruta,
                                        const AvanceIntercambio& avance = {});

}  // namespace provexa
