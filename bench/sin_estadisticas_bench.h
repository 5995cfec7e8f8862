#pragma once
// The summary of the benchmarks that time sides of an operation on tables whose statistics were
// never taken, each side on a growing history: each side's median on each history, its ratio to
// the bare write's there and its exponent (how its time grows with the history: 0 flat, 1 in
// proportion).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace provexa::bench {

// (side, history) -> seconds of each run.
using TiemposPorHistoria = std::map<std::pair<int, int>, std::vector<double>>;

// Not a number when the side did not run there.
inline double MedianaDeCorridas(std::vector<double> t)
{
    if (t.empty()) return NAN;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// A line a side (`nombres[side]`, side 0 the bare write), each history named by its count and
// `unidad` ("cheques").
inline void ImprimeSinEstadisticas(bool pg, int corridas, const std::vector<const char*>& nombres,
                                   const std::vector<int64_t>& historias, const char* unidad,
                                   const TiemposPorHistoria& tiempos)
{
    const auto mediana = [&](int lado, int64_t h) {
        const auto t = tiempos.find({lado, int(h)});
        return t == tiempos.end() ? NAN : MedianaDeCorridas(t->second);
    };
    std::printf("%s, estadisticas nunca tomadas, medianas de %d corridas:\n", pg ? "PostgreSQL" : "SQLite", corridas);
    for (int lado = 0; lado < int(nombres.size()); ++lado) {
        std::printf("  %s:", nombres[lado]);
        double anterior = NAN;
        int64_t historiaAnterior = 0;
        for (const int64_t h : historias) {
            const double m = mediana(lado, h);
            std::printf("  %lld %s %.1f ms (%.2f veces la escritura)", (long long)h, unidad, m * 1e3, m / mediana(0, h));
            if (!std::isnan(anterior))
                std::printf(" exponente %.2f", std::log(m / anterior) / std::log(double(h) / historiaAnterior));
            anterior = m;
            historiaAnterior = h;
        }
        std::printf("\n");
    }
}

}  // namespace provexa::bench
