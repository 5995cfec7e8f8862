// Saving a cheque that pays 200 purchase orders, each with a payment-request invoice and a
// processed receipt of two invoices (600 invoices marked paid), against bare statements writing
// the same rows: the header, the 200 detail rows in the same batches and the 600 invoices
// updated by their keys. Each after a history of earlier cheques (the argument: how many, 200
// other documents each), then after ten times as many: a save costs the same whatever the
// history. On SQLite by default; on the PostgreSQL server named by PROVEXA_PG (in a schema of
// its own) when set.
#include <benchmark/benchmark.h>

#include "cheques_bench.h"

using namespace provexa;

namespace {

using bench::kDocumentosCheque;

struct ChequesConEstadisticas : bench::BaseCheques {
    ChequesConEstadisticas() : bench::BaseCheques(QStringLiteral("c.db")) {}
    // The history up to `cheques`, its statistics as a server's own would hold them.
    void Historia(int cheques)
    {
        if (bench::BaseCheques::Historia(cheques) && pg) con->Ejecuta(QStringLiteral("ANALYZE CXP_Cheques, CXP_ChequesDet"));
    }
};

ChequesConEstadisticas& LaBaseCheques()
{
    static ChequesConEstadisticas b;
    return b;
}

// Each iteration frees the documents and makes the next cheque untimed, then times `corre` on it
// (false: it failed, `error` tells the run).
template <typename Corre>
void MideCheques(benchmark::State& estado, const char* error, Corre corre)
{
    auto& b = LaBaseCheques();
    b.Historia(int(estado.range(0)));
    for (auto _ : estado) {
        estado.PauseTiming();
        b.Libera();
        pagos::DatosCheque d = b.Cheque();
        estado.ResumeTiming();
        if (!corre(b, d)) {
            estado.SkipWithError(error);
            return;
        }
    }
}

void BM_EscrituraDesnudaCheque(benchmark::State& estado)
{
    MideCheques(estado, "la escritura falló",
                [](ChequesConEstadisticas& b, const pagos::DatosCheque& d) { return b.EscrituraDesnuda(d); });
}

void BM_GuardaCheque200Documentos(benchmark::State& estado)
{
    MideCheques(estado, "el cheque no se guardó", [](ChequesConEstadisticas& b, pagos::DatosCheque& d) { return b.Guarda(d); });
    if (estado.error_occurred()) return;
    auto& b = LaBaseCheques();
    const int marcadas = b.con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM CXP_DetalleFacturas WHERE CXP_FolioCheque = ?"),
                                        {b.folio})
                             ->Campo(0)
                             .toInt();
    if (marcadas != 3 * kDocumentosCheque) estado.SkipWithError("no se marcaron todas las facturas");
}

}  // namespace

// Side by side on each history, the shorter first.
BENCHMARK(BM_EscrituraDesnudaCheque)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GuardaCheque200Documentos)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_EscrituraDesnudaCheque)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GuardaCheque200Documentos)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::AvisaReferenciasApagadas();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
