#pragma once
// A long rebuild folds its movements on a thread of its own while the calling thread writes the
// rows the fold gives: over a million movements the fold takes about half as long as the
// writes, and they need not wait for each other. Only the calling thread touches the
// connection, and only it reports progress.

#include <QString>
#include <functional>
#include <vector>

#include "inventory/kardex/escritor_kardex.h"

namespace provexa {

class HiloPlegado {
public:
    // A run of this many movements folds on a thread of its own; a posting's few are folded and
    // written in turn, which costs less than starting a thread.
    static constexpr size_t kMovimientosEnHilo = 2000;
    // Rows a batch carries over.
    static constexpr size_t kFilasLote = 1000;

    struct Lote {
        std::vector<EscritorKardex::FilaKardex> filas;
        // What the fold passed just before row `fila` of the batch (`filas.size()`: after its
        // last), in order: a product reached, or a progress mark (no product). The writer tells
        // each where the fold met it, among the rows it writes.
        struct Aviso {
            size_t fila;
            QString producto;
        };
        std::vector<Aviso> avisos;
    };
    // Takes a batch; false stops the run.
    using Entrega = std::function<bool(Lote&&)>;
    // What folds: hands its rows to the Entrega it is given, batch after batch, and says whether
    // it folded everything (it stops when the Entrega returns false).
    using Plegado = std::function<bool(const Entrega&)>;

    // Runs `pliega`, and `escribe` on the calling thread for each batch in order: on a thread of
    // its own when `enHilo`, with a few batches waiting at most; otherwise each batch is written
    // as it is given. True when both went through to the end.
    static bool Ejecuta(bool enHilo, const Plegado& pliega, const Entrega& escribe);
};

}  // namespace provexa
