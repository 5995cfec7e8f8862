#include "inventory/kardex/hilo_plegado.h"

#include "core/lotes_en_hilo.h"

namespace provexa {

namespace {
// Batches waiting for the writer: enough that neither side waits on the other's every batch,
// few enough that a fold far ahead of the writes does not hold the history in rows.
constexpr size_t kLotesEnEspera = 8;
}  // namespace

bool HiloPlegado::Ejecuta(bool enHilo, const Plegado& pliega, const Entrega& escribe)
{
    return LotesEnHilo<Lote>::Ejecuta(enHilo, LadoEnHilo::Produccion, kLotesEnEspera, pliega, escribe);
}

}  // namespace provexa
