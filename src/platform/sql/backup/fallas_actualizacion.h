#pragma once
// What went wrong during one rebuild of a database, in the order it happened: each failure the
// lot (a statement, a table, a file) it happened in, the engine's number and its text. The
// program writes them to its error log; the engine's steps only add to them.

#include <QString>
#include <vector>

#include "platform/sql/conexion.h"

namespace provexa::sql {

struct FallaActualizacion {
    QString lote;
    long numero = 0;
    QString descripcion;
};

class FallasActualizacion {
public:
    void Agrega(const QString& lote, long numero, const QString& descripcion);
    // The connection's errors; the process-wide error when the connection holds none.
    void Agrega(const QString& lote, const Conexion& con);
    void Agrega(const QString& lote, const ErrorBD& e);

    // Whether a failure added since the last call was a full disk (the engine's own text only
    // names a page or a statement); asking forgets it.
    bool TomaDiscoLleno();

    const std::vector<FallaActualizacion>& Lista() const { return lista_; }
    bool Vacio() const { return lista_.empty(); }

private:
    std::vector<FallaActualizacion> lista_;
    bool discoLleno_ = false;
};

}  // namespace provexa::sql
