#pragma once
// Batches handed from one side of a long run to the other, in order, with one of the two sides
// on a thread of its own: the side that gives them waits while a few wait already, the other
// takes them as they come. Either side failing stops the other at its next batch.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace provexa {

enum class LadoEnHilo {
    Produccion,  // the side that gives the batches runs on the thread of its own
    Consumo,     // the side that takes them does
};

template <typename Lote>
struct LotesEnHilo {
    // Takes a batch; false stops the run.
    using Entrega = std::function<bool(Lote&&)>;
    // Gives its batches to the Entrega it is given, one after another, and says whether it gave
    // them all (it stops when the Entrega returns false).
    using Produccion = std::function<bool(const Entrega&)>;

    // Runs `produce`, handing each batch to `consume` in order: with `enHilo`, the side `lado`
    // on a thread of its own and at most `enEspera` batches waiting; otherwise each batch is
    // taken as it is given. True when both went through to the end.
    static bool Ejecuta(bool enHilo, LadoEnHilo lado, size_t enEspera, const Produccion& produce,
                        const Entrega& consume)
    {
        if (!enHilo) return produce(consume);

        std::mutex mutex;
        std::condition_variable cambio;
        std::deque<Lote> cola;
        bool produccionTermino = false;  // the last batch was given (or giving stopped)
        bool consumoParo = false;        // taking one failed: giving stops at its next batch
        bool produccionOk = false;
        bool consumoOk = true;

        const std::function<void()> produccion = [&] {
            const bool ok = produce([&](Lote&& lote) {
                std::unique_lock<std::mutex> candado(mutex);
                cambio.wait(candado, [&] { return cola.size() < enEspera || consumoParo; });
                if (consumoParo) return false;
                cola.push_back(std::move(lote));
                cambio.notify_all();
                return true;
            });
            std::lock_guard<std::mutex> candado(mutex);
            produccionOk = ok;
            produccionTermino = true;
            cambio.notify_all();
        };
        const std::function<void()> consumo = [&] {
            for (;;) {
                Lote lote;
                {
                    std::unique_lock<std::mutex> candado(mutex);
                    cambio.wait(candado, [&] { return !cola.empty() || produccionTermino; });
                    // Giving that stopped fails the run: what waits need not be taken.
                    if (cola.empty() || (produccionTermino && !produccionOk)) break;
                    lote = std::move(cola.front());
                    cola.pop_front();
                    cambio.notify_all();
                }
                if (!consume(std::move(lote))) {
                    std::lock_guard<std::mutex> candado(mutex);
                    consumoOk = false;
                    consumoParo = true;
                    cambio.notify_all();
                    break;
                }
            }
        };
        std::thread hilo(lado == LadoEnHilo::Produccion ? produccion : consumo);
        (lado == LadoEnHilo::Produccion ? consumo : produccion)();
        hilo.join();
        return produccionOk && consumoOk;
    }
};

}  // namespace provexa
