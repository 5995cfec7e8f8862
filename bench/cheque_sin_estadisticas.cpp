// Saving a cheque that pays 200 purchase orders (600 invoices marked paid) after a history of
// 100, 1,000 and 10,000 earlier cheques of 200 documents each, on tables whose statistics were
// never taken (no ANALYZE; a server with autovacuum off, or one that has not come round yet),
// against the bare statements writing the same rows: the header, the 200 detail rows in the same
// batches and the 600 invoices updated by their keys. The check that no live payout holds the
// documents, the read of every payout's rows by the documents' keys, is timed alone too. Each
// side runs once untimed before it is timed on each history, so both meet their tables in the
// database's cache. After the run it prints each side's median on each history, its ratio to the
// bare write and its exponent (how its time grows with the history: 0 flat, 1 in proportion). On
// SQLite by default; on the PostgreSQL server named by PROVEXA_PG (in a schema of its own) when set.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <vector>

#include "cheques_bench.h"
#include "sin_estadisticas_bench.h"
#include "treasury/pagos/documentos_pago.h"

using namespace provexa;

namespace {

constexpr int kCorridas = 7;
const std::vector<int64_t> kHistorias{100, 1000, 10000};

enum Lado { kDesnuda, kRevision, kGuardado };
const std::vector<const char*> kNombres{"escritura desnuda", "revision de pagos vigentes", "guardado del cheque"};

// The history's statistics are never taken.
struct ChequesSinEstadisticas : bench::BaseCheques {
    bench::TiemposPorHistoria tiempos;

    ChequesSinEstadisticas() : bench::BaseCheques(QStringLiteral("cs.db")) {}

    bool Revision(const pagos::DatosCheque& d)
    {
        std::vector<pagos::DocumentoAPagar> documentos;
        for (const auto& r : d.documentos) documentos.push_back({r.tipo, r.anio, r.clave, r.folioDoc});
        bool ok = false;
        const auto vigente = pagos::PrimerPagoVigente(con, documentos, pagos::PoliticaCheque().ordenVigentes, ok);
        return ok && !vigente;
    }
    bool Corre(Lado lado)
    {
        pagos::DatosCheque d = Cheque();
        switch (lado) {
        case kDesnuda: return EscrituraDesnuda(d);
        case kRevision: return Revision(d);
        case kGuardado: return Guarda(d);
        }
        return false;
    }
};

ChequesSinEstadisticas& LaBase()
{
    static ChequesSinEstadisticas b;
    return b;
}

void BM_ChequeSinEstadisticas(benchmark::State& estado)
{
    auto& b = LaBase();
    const Lado lado = Lado(estado.range(0));
    const int historia = int(estado.range(1));
    b.Historia(historia);
    // Untimed once: the side meets its tables in the cache.
    b.Libera();
    if (!b.Corre(lado)) estado.SkipWithError("la primera vuelta falló");
    for (auto _ : estado) {
        estado.PauseTiming();
        b.Libera();
        estado.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const bool ok = b.Corre(lado);
        b.tiempos[{lado, historia}].push_back(t.nsecsElapsed() / 1e9);
        if (!ok) {
            estado.SkipWithError("falló");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_ChequeSinEstadisticas)
    // The sides side by side on each history, the shorter first.
    ->ArgsProduct({{kDesnuda, kRevision, kGuardado}, {kHistorias.begin(), kHistorias.end()}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kCorridas);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::AvisaReferenciasApagadas();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& b = LaBase();
    bench::ImprimeSinEstadisticas(b.pg, kCorridas, kNombres, kHistorias, "cheques", b.tiempos);
    return 0;
}
