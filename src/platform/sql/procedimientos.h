#pragma once
// Stored procedures of the company database are C++ functions registered here by name (the
// module that owns a procedure registers it). A call gets its values by position, runs
// atomically on the connection given (a savepoint when a transaction is open) and answers with
// its first result set.

#include "platform/sql/conexion.h"

#include <QString>
#include <functional>

namespace provexa::sql {

class LlamadaProcedimiento {
public:
    LlamadaProcedimiento(Conexion& c, const QVariantList& valores) : con(c), args(valores) {}

    Conexion& con;
    const QVariantList& args;

    // The value at a position; Null when the caller passed fewer values.
    QVariant Arg(int i) const { return i < args.size() ? args[i] : QVariant(); }

    // Runs one statement on the procedure's connection; an empty reference on failure (the
    // error stays recorded and the procedure should return false).
    RecordsetRef Ejecuta(const QString& sql, const QVariantList& valores = {}) { return con.Ejecuta(sql, valores); }

    // The first result set the procedure produces is its answer; later ones are ignored.
    void Devuelve(RecordsetRef rs) { if (!resultado) resultado = std::move(rs); }

    // Raises an error with a native number and text (50998 ends the session in the handler).
    bool Falla(long nativo, const QString& texto);

    RecordsetRef resultado;
};

using Procedimiento = std::function<bool(LlamadaProcedimiento&)>;

void RegistraProcedimiento(const QString& nombre, Procedimiento p);
bool ExisteProcedimiento(const QString& nombre);

// Runs a registered procedure; an empty reference when it failed or does not exist.
RecordsetRef EjecutaProcedimiento(Conexion& con, const QString& nombre, const QVariantList& valores);

}  // namespace provexa::sql
