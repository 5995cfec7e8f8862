#pragma once
// Batches handed from one side of a long run to the other, in order, with one of the two sides
// on a thread of its own: the side that gives them waits while a few wait already, the other
// takes them as they come. Either side failing stops the other at its next batch.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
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
        enEspera = std::max<size_t>(enEspera, 1);

        std::mutex mutex;
        std::condition_variable cambio;
        std::deque<Lote> cola;
        bool produccionTermino = false;  // the last batch was given (or giving stopped)
        bool consumoParo = false;        // taking one failed: giving stops at its next batch
        bool produccionOk = false;
        bool consumoOk = true;
        // What either side threw (memory run out over a million rows): the other side stops, and
        // it is thrown again on the calling thread once both have.
        std::exception_ptr error;
        // Called while handling what a side threw: the first thrown is the one kept.
        const auto guardaError = [&] {
            std::lock_guard<std::mutex> candado(mutex);
            if (!error) error = std::current_exception();
        };

        const auto produccion = [&] {
            bool ok = false;
            try {
                ok = produce([&](Lote&& lote) {
                    std::unique_lock<std::mutex> candado(mutex);
                    cambio.wait(candado, [&] { return cola.size() < enEspera || consumoParo; });
                    if (consumoParo) return false;
                    cola.push_back(std::move(lote));
                    cambio.notify_all();
                    return true;
                });
            } catch (...) {
                guardaError();
            }
            std::lock_guard<std::mutex> candado(mutex);
            produccionOk = ok;
            produccionTermino = true;
            cambio.notify_all();
        };
        const auto consumo = [&] {
            try {
                for (;;) {
                    Lote lote;
                    {
                        std::unique_lock<std::mutex> candado(mutex);
                        cambio.wait(candado, [&] { return !cola.empty() || produccionTermino; });
                        // Giving that stopped fails the run: what waits need not be taken.
                        if (cola.empty() || (produccionTermino && !produccionOk)) return;
                        lote = std::move(cola.front());
                        cola.pop_front();
                        cambio.notify_all();
                    }
                    if (!consume(std::move(lote))) break;
                }
            } catch (...) {
                guardaError();
            }
            std::lock_guard<std::mutex> candado(mutex);
            consumoOk = false;
            consumoParo = true;
            cambio.notify_all();
        };
        std::thread hilo;
        try {
            if (lado == LadoEnHilo::Produccion) hilo = std::thread(produccion);
            else hilo = std::thread(consumo);
        } catch (const std::system_error&) {
            // No thread to be had: each batch is taken as it is given.
            return produce(consume);
        }
        if (lado == LadoEnHilo::Produccion) consumo();
        else produccion();
        hilo.join();
        if (error) std::rethrow_exception(error);
        return produccionOk && consumoOk;
    }
};

}  // namespace provexa
