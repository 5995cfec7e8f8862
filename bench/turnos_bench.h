#pragma once
// Two ways of doing the same work timed in turns, for a benchmark that compares them on a
// shared machine: each round times both, the one that goes first alternating, so a change of the
// machine's load falls on both alike. The comparison is given on the best times and on the
// medians of the same number of rounds.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace provexa::bench {

// The rounds a comparison runs: `porOmision`, or PROVEXA_BENCH_RONDAS (a run under callgrind
// needs one).
inline int RondasEnTurnos(int porOmision)
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PROVEXA_BENCH_RONDAS", &ok);
    return ok && n > 0 ? n : porOmision;
}

struct TiemposEnTurnos {
    std::vector<double> uno, otro;  // seconds a round

    static double Minimo(const std::vector<double>& t) { return t.empty() ? 0 : *std::min_element(t.begin(), t.end()); }
    static double Mediana(std::vector<double> t)
    {
        if (t.empty()) return 0;
        std::sort(t.begin(), t.end());
        const size_t m = t.size() / 2;
        return t.size() % 2 ? t[m] : (t[m - 1] + t[m]) / 2;
    }
    // "<uno> min / mediana s, <otro> min / mediana s: min x, mediana y veces", one line.
    void Imprime(const char* titulo, const char* nombreUno, const char* nombreOtro) const
    {
        if (uno.empty() || otro.empty() || Minimo(otro) <= 0 || Mediana(otro) <= 0) return;
        std::printf("%s, %zu rondas: %s %.3f / %.3f s, %s %.3f / %.3f s (mínimo / mediana) = %.2f veces el mínimo, "
                    "%.2f veces la mediana\n",
                    titulo, uno.size(), nombreUno, Minimo(uno), Mediana(uno), nombreOtro, Minimo(otro), Mediana(otro),
                    Minimo(uno) / Minimo(otro), Mediana(uno) / Mediana(otro));
    }
};

// One round a benchmark iteration: `prepara` (untimed) before each of `uno` and `otro`, which
// answer false on a failure. The iteration's time is that of `uno` (the benchmark uses manual
// time); the counters carry the ratios so far.
template <typename Prepara, typename Uno, typename Otro>
void MideEnTurnos(benchmark::State& estado, TiemposEnTurnos& t, Prepara prepara, Uno uno, Otro otro)
{
    const auto mide = [&](auto& corre, std::vector<double>& tiempos) {
        prepara();
        QElapsedTimer reloj;
        reloj.start();
        const bool ok = corre();
        tiempos.push_back(reloj.nsecsElapsed() / 1e9);
        return ok;
    };
    for (auto _ : estado) {
        bool ok;
        if (t.uno.size() % 2 == 0) ok = mide(otro, t.otro) && mide(uno, t.uno);
        else ok = mide(uno, t.uno) && mide(otro, t.otro);
        if (!ok) {
            estado.SkipWithError("una de las dos falló");
            return;
        }
        estado.SetIterationTime(t.uno.back());
    }
    estado.counters["otro_min_s"] = TiemposEnTurnos::Minimo(t.otro);
    estado.counters["veces_min"] = TiemposEnTurnos::Minimo(t.uno) / TiemposEnTurnos::Minimo(t.otro);
    estado.counters["veces_mediana"] = TiemposEnTurnos::Mediana(t.uno) / TiemposEnTurnos::Mediana(t.otro);
}

// Runs `corre` once, its time in seconds appended to `tiempos`: for two benchmarks run one after
// the other whose times a TiemposEnTurnos compares at the end. False when `corre` failed.
template <typename Corre>
bool MideVuelta(std::vector<double>& tiempos, Corre corre)
{
    QElapsedTimer reloj;
    reloj.start();
    const bool ok = corre();
    tiempos.push_back(reloj.nsecsElapsed() / 1e9);
    return ok;
}

}  // namespace provexa::bench
