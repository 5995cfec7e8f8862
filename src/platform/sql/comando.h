#pragma once
// A command built in steps: connection, kind, text and positional values, then Execute. Used
// through the scratch command gComando.

#include "platform/sql/conexion.h"

namespace provexa::sql {

enum TipoComando { adCmdText = 1, adCmdStoredProc = 4, adCmdUnknown = 8 };

class Comando {
public:
    ConexionRef ActiveConnection;
    int CommandType = adCmdUnknown;
    QString CommandText;
    QVariantList Parameters;

    // Runs the command; an empty reference when it failed (the connection holds the errors).
    RecordsetRef Execute();
};

using ComandoRef = std::shared_ptr<Comando>;

}  // namespace provexa::sql
