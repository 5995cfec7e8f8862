#pragma once
// Kardex rows written in batches, by the posting and by the rebuild alike.

#include "platform/sql/lote_filas.h"
#include "inventory/kardex/plegado_kardex.h"

namespace provexa {

class EscritorKardex {
public:
    // `reemplaza`: a row may take a number a row already holds (the rebuild writes over the
    // rows it recomputes); otherwise every row is new.
    EscritorKardex(sql::Conexion& con, int empresa, bool reemplaza = false);
    bool Agrega(const KardexCalculado& k);
    bool Termina() { return lote_.Termina(); }

private:
    int empresa_;
    sql::Motor motor_;
    LoteFilas lote_;
};

}  // namespace provexa
