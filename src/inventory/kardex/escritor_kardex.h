#pragma once
// Kardex rows written in batches, by the posting and by the rebuild alike.

#include "platform/sql/lote_filas.h"
#include "inventory/kardex/plegado_kardex.h"

namespace provexa {

class EscritorKardex {
public:
    EscritorKardex(sql::Conexion& con, int empresa);
    bool Agrega(const KardexCalculado& k);
    bool Termina() { return lote_.Termina(); }

private:
    int empresa_;
    sql::Motor motor_;
    LoteFilas lote_;
};

}  // namespace provexa
