#include "inventory/kardex/hilo_plegado.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace provexa {

namespace {
// Batches waiting for the writer: enough that neither side waits on the other's every batch,
// few enough that a fold far ahead of the writes does not hold the history in rows.
constexpr size_t kLotesEnEspera = 8;
}  // namespace

bool HiloPlegado::Ejecuta(bool enHilo, const Plegado& pliega, const Entrega& escribe)
{
    if (!enHilo) return pliega(escribe);

    std::mutex mutex;
    std::condition_variable cambio;
    std::deque<Lote> cola;
    bool plegadoTermino = false;  // the fold gave its last batch (or stopped)
    bool escrituraParo = false;   // a write failed: the fold stops at its next batch
    bool plegadoOk = false;

    std::thread hilo([&] {
        const bool ok = pliega([&](Lote&& lote) {
            std::unique_lock<std::mutex> candado(mutex);
            cambio.wait(candado, [&] { return cola.size() < kLotesEnEspera || escrituraParo; });
            if (escrituraParo) return false;
            cola.push_back(std::move(lote));
            cambio.notify_all();
            return true;
        });
        std::lock_guard<std::mutex> candado(mutex);
        plegadoOk = ok;
        plegadoTermino = true;
        cambio.notify_all();
    });

    bool escrituraOk = true;
    for (;;) {
        Lote lote;
        {
            std::unique_lock<std::mutex> candado(mutex);
            cambio.wait(candado, [&] { return !cola.empty() || plegadoTermino; });
            // A fold that stopped fails the run: what waits need not be written.
            if (cola.empty() || (plegadoTermino && !plegadoOk)) break;
            lote = std::move(cola.front());
            cola.pop_front();
            cambio.notify_all();
        }
        if (!escribe(std::move(lote))) {
            escrituraOk = false;
            std::lock_guard<std::mutex> candado(mutex);
            escrituraParo = true;
            cambio.notify_all();
            break;
        }
    }
    hilo.join();
    return plegadoOk && escrituraOk;
}

}  // namespace provexa
