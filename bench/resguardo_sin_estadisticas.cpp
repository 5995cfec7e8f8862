// Replacing the holder of a custody receipt of 1,000 assets by another employee when both
// hold 1,100, 11,000 and 110,000 assets (the receipt's and others, each on receipts of ten),
// on tables whose statistics were never taken (no ANALYZE; a server with autovacuum off, or
// one that has not come round yet). Timed apart: the check that the new holder does not hold
// the receipt's assets already (adding him to the screen), the save of the replacement, and
// the bare write of the rows the save writes (the new receipt's lines, the old ones stamped,
// the holders replaced, the assets' receipt number) as plain statements on 1,000 assets of
// their own. Each side runs once untimed before it is timed on each history, so both meet
// their tables in the database's cache. After the run it prints each side's median on each
// history, its ratio to the bare write and its exponent (how its time grows with the
// holder's assets: 0 flat, 1 in proportion). On SQLite by default; on the PostgreSQL server
// named by PROVEXA_PG (a schema of its own, dropped at the end) when set.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <optional>
#include <vector>

#include "assets/reemplazo_resguardo.h"
#include "resguardos_bench.h"
#include "sin_estadisticas_bench.h"

using namespace provexa;

namespace {

using bench::kActivosResguardo;
constexpr int kCorridas = 7;
// The assets each of the two holders answers for, the receipt's included.
const std::vector<int64_t> kActivosResponsable{1100, 11000, 110000};
// The others' keys start here; the bare writes' assets after every other.
constexpr int kPrimerActivoHistoria = 10001;
constexpr int kPrimerActivoDesnudo = 1000001;

enum Lado { kDesnuda, kRevision, kGuardado };
const std::vector<const char*> kNombres{"escritura desnuda", "revision del nuevo responsable", "guardado del reemplazo"};

struct ResguardosSinEstadisticas : bench::BaseResguardos {
    int otros = 0;  // other assets held by both employees
    int32_t resguardo = 1;
    int32_t responsable = 1;
    // The replacement ready to be saved, its new holder checked (by the check's side).
    std::optional<activos::ReemplazoResguardo> listo;
    bench::TiemposPorHistoria tiempos;

    // The bare writes' receipt numbered below every receipt's, so the replacement's next number
    // stays its own.
    ResguardosSinEstadisticas() : bench::BaseResguardos(QStringLiteral("rs.db"), kPrimerActivoDesnudo, -2000000)
    {
        con->BeginTrans();
        Empresa();
        ActivosDesnudos();
        con->CommitTrans();
    }

    // Other shared assets up to `total` - 1,000, ten to a receipt, each held by both employees;
    // their statistics are left as the load leaves them: never taken. Their receipts are
    // numbered below zero, so the replacement's next number (the highest plus one) never falls
    // on one of them as the history grows.
    void Historia(int total)
    {
        const int objetivo = total - kActivosResguardo;
        if (objetivo <= otros) return;
        const int n = objetivo - otros;
        const int desde = kPrimerActivoHistoria + otros;
        con->BeginTrans();
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, "
                                               "LIN_Clave, SLI_Clave, CLS_Clave, ACT_NResguardo, ACT_Uso, ACT_Eliminado) "
                                               "SELECT i + %1, 'INV-' || (i + %1), 'ACTIVO ' || i, 1, 1, 1, -10 - (i + %1) "
                                               "/ 10, 'COMPARTIDO', 0 FROM s")
                                    .arg(desde));
        for (int k : {1, 2})
            con->Ejecuta(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) SELECT ACT_Clave, ? FROM "
                                        "INV_Activo WHERE ACT_Clave >= ? AND ACT_Clave < ?"),
                         {k, desde, desde + n});
        con->Ejecuta(QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) SELECT "
                                    "ACT_NResguardo, ACT_Clave, 1 FROM INV_Activo WHERE ACT_Clave >= ? AND ACT_Clave < ?"),
                     {desde, desde + n});
        con->CommitTrans();
        otros = objetivo;
    }

    // Receipt `resguardo` loaded and its holder removed, as the screen leaves it before the new
    // holder is typed.
    activos::ReemplazoResguardo Cargado()
    {
        activos::ReemplazoResguardo r(con);
        r.empresa = QStringLiteral("MUNICIPIO");
        if (r.Carga(resguardo) != activos::CargaReemplazo::Cargado || !r.QuitaResponsable(0)) r.resguardo = 0;
        return r;
    }
};

ResguardosSinEstadisticas& LaBase()
{
    static ResguardosSinEstadisticas b;
    return b;
}

// One run of a side; `mide` times what it runs, the rest (loading the receipt) untimed.
template <typename Mide>
bool Corre(ResguardosSinEstadisticas& b, Lado lado, Mide mide)
{
    switch (lado) {
    case kDesnuda: return mide([&] { return b.EscrituraDesnuda(); });
    case kRevision: {
        activos::ReemplazoResguardo r = b.Cargado();
        if (r.resguardo == 0) return false;
        return mide([&] { return r.AsignaResponsable(3 - b.responsable); });
    }
    case kGuardado: {
        activos::ReemplazoResguardo r = b.Cargado();
        if (r.resguardo == 0 || !r.AsignaResponsable(3 - b.responsable)) return false;
        const bool ok = mide([&] { return r.Guarda() == activos::ResultadoReemplazo::Guardado; });
        if (ok) {
            b.resguardo = r.guardado;
            b.responsable = 3 - b.responsable;
        }
        return ok;
    }
    }
    return false;
}

void BM_ResguardoSinEstadisticas(benchmark::State& estado)
{
    auto& b = LaBase();
    const Lado lado = Lado(estado.range(0));
    const int activos = int(estado.range(1));
    b.Historia(activos);
    const auto sinMedir = [](const auto& f) { return f(); };
    // Untimed once: the side meets its tables in the cache.
    if (!Corre(b, lado, sinMedir)) estado.SkipWithError("la primera vuelta falló");
    for (auto _ : estado) {
        estado.PauseTiming();
        double segundos = 0;
        const bool ok = Corre(b, lado, [&](const auto& f) {
            QElapsedTimer t;
            t.start();
            const bool hecho = f();
            segundos = t.nsecsElapsed() / 1e9;
            return hecho;
        });
        b.tiempos[{lado, activos}].push_back(segundos);
        estado.SetIterationTime(segundos);
        estado.ResumeTiming();
        if (!ok) {
            estado.SkipWithError("falló");
            break;
        }
    }
}

}  // namespace

// The sides side by side on each history, the shorter first.
BENCHMARK(BM_ResguardoSinEstadisticas)
    ->ArgsProduct({{kDesnuda, kRevision, kGuardado}, {kActivosResponsable.begin(), kActivosResponsable.end()}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kCorridas);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& b = LaBase();
    bench::ImprimeSinEstadisticas(b.pg, kCorridas, kNombres, kActivosResponsable, "activos", b.tiempos);
    return 0;
}
