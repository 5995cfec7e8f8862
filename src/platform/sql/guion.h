#pragma once
// Runs a database script: batches ended by a line "GO" (the last batch runs too, with or
// without its "GO"), each batch made of statements separated by ";".

#include "platform/sql/conexion.h"

#include <QString>
#include <QStringList>

namespace provexa::sql {

QStringList DivideLotes(const QString& guion);

struct ResultadoGuion {
    bool ok = true;
    int loteFallido = -1;      // 0-based batch that failed
    QString sentenciaFallida;  // the statement that failed
    ErrorBD error;
};

// Stops at the first failing statement. Runs inside a transaction when `atomico` is set.
ResultadoGuion EjecutaGuion(Conexion& con, const QString& guion, bool atomico = false);
ResultadoGuion EjecutaArchivoGuion(Conexion& con, const QString& ruta, bool atomico = false);

}  // namespace provexa::sql
