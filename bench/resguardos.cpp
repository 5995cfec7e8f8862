// Replacing the holder of a custody receipt of 1,000 assets (the new holder in the same
// department, so no movement is recorded) among a site's history (20,000 other assets on 2,000
// receipts, each replaced five times before), against two bare sides, same database, same run:
// a multi-row insert of the same 1,000 receipt lines in one transaction, and every row the
// replacement writes (the new lines, the old ones stamped, the holders replaced, the assets'
// receipt number) as plain statements into the same tables, on 1,000 assets of their own. Each
// replacement starts from the receipt the previous one made. On SQLite by default; on the
// PostgreSQL server named by PROVEXA_PG (a schema of its own, dropped at the end) when set. All
// sides run the same number of times; after the benchmarks it prints the best and the median
// time of each and their ratios.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "assets/reemplazo_resguardo.h"
#include "platform/sql/estadisticas.h"
#include "resguardos_bench.h"

using namespace provexa;

namespace {

using bench::kActivosResguardo;
// The history: other assets, ten to a receipt, each receipt replaced this many times before.
constexpr int kActivosHistoria = 20000;
constexpr int kReemplazosHistoria = 5;
// The assets of the bare writes, past the history's.
constexpr int kPrimerActivoDesnudo = 100001;

struct BaseResguardos {
    bench::BaseResguardos empresa{QStringLiteral("r.db"), kPrimerActivoDesnudo, 2000000};
    std::vector<double> reemplazo, desnuda, escrituras;  // seconds of each run
    int32_t resguardo = 1;
    int32_t responsable = 1;
    int32_t desnudo = 1000000;

    BaseResguardos()
    {
        bench::BaseResguardos& e = empresa;
        e.con->BeginTrans();
        e.Empresa();
        // The history: receipts 2 .. 2001 of ten assets each, held by employee 1, each the last
        // of a chain of replaced receipts whose lines stay stamped.
        e.con->Ejecuta(e.Serie(kActivosHistoria) +
                       QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, LIN_Clave, "
                                      "SLI_Clave, CLS_Clave, ACT_NResguardo, ACT_Uso, ACT_Eliminado) SELECT i + 10001, "
                                      "'INV-' || (i + 10000), 'ACTIVO ' || i, 1, 1, 1, i / 10 + 2, 'PERSONAL', 0 FROM s"));
        e.con->Ejecuta(QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) SELECT ACT_Clave, 1 FROM INV_Activo "
                                      "WHERE ACT_Clave > 10000"));
        e.con->Ejecuta(e.Serie(kReemplazosHistoria + 1) +
                       QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario, INV_FechaCambio) "
                                      "SELECT CASE WHEN s.i = 0 THEN A.ACT_NResguardo ELSE 500000 + A.ACT_NResguardo * 10 + "
                                      "s.i END, A.ACT_Clave, 1, CASE WHEN s.i = 0 THEN NULL ELSE %1 END FROM INV_Activo A "
                                      "CROSS JOIN s WHERE A.ACT_Clave > 10000")
                           .arg(e.Fecha(QStringLiteral("s.i"))));
        e.con->Ejecuta(e.Serie(kReemplazosHistoria) +
                       QStringLiteral("INSERT INTO INV_ResguardoHistorial (INV_Resguardo, INV_Anterior, INV_Indice) "
                                      "SELECT R.N, 500000 + R.N * 10 + s.i + 1, s.i + 1 FROM (SELECT DISTINCT "
                                      "ACT_NResguardo AS N FROM INV_Activo WHERE ACT_Clave > 10000) R CROSS JOIN s"));
        e.ActivosDesnudos();
        e.con->CommitTrans();
        // The server counts the loaded rows, as a site's has them; SQLite is left without counts,
        // as the program leaves it.
        sql::ActualizaEstadisticas(*e.con);
    }
};

BaseResguardos& BaseR()
{
    static BaseResguardos b;
    return b;
}

void BM_InsercionDesnudaResguardo(benchmark::State& estado)
{
    BaseResguardos& b = BaseR();
    sql::Conexion& c = *b.empresa.con;
    for (auto _ : estado) {
        const int32_t n = b.desnudo++;
        QElapsedTimer t;
        t.start();
        bool ok = c.BeginTrans();
        {
            LoteFilas lote(c, QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) VALUES "),
                           {TipoValor::Entero, TipoValor::Entero, TipoValor::Entero}, {}, 500);
            for (int a = 1; ok && a <= kActivosResguardo; ++a) ok = lote.Agrega({n, a, 2});
            ok = ok && lote.Termina();
        }
        ok = ok && c.CommitTrans();
        b.desnuda.push_back(t.nsecsElapsed() / 1e9);
        if (!ok) {
            estado.SkipWithError("la inserción falló");
            break;
        }
        // The lines written here belong to no receipt: gone again, untimed, so the replacements
        // read the same tables whichever side runs first.
        estado.PauseTiming();
        c.EjecutaCambio(QStringLiteral("DELETE FROM INV_Resguardo WHERE INV_Resguardo = ?"), {n});
        estado.ResumeTiming();
    }
}

// Every row a replacement of holder writes, as plain statements on the bare side's own 1,000
// assets.
void BM_EscrituraDesnudaReemplazo(benchmark::State& estado)
{
    BaseResguardos& b = BaseR();
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        const bool ok = b.empresa.EscrituraDesnuda();
        b.escrituras.push_back(t.nsecsElapsed() / 1e9);
        if (!ok) {
            estado.SkipWithError("las escrituras fallaron");
            break;
        }
    }
}

void BM_ReemplazoResguardo(benchmark::State& estado)
{
    BaseResguardos& b = BaseR();
    for (auto _ : estado) {
        estado.PauseTiming();
        activos::ReemplazoResguardo r(b.empresa.con);
        r.empresa = QStringLiteral("MUNICIPIO");
        const bool listo = r.Carga(b.resguardo) == activos::CargaReemplazo::Cargado && r.QuitaResponsable(0) &&
                           r.AsignaResponsable(3 - b.responsable);
        estado.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const bool ok = listo && r.Guarda() == activos::ResultadoReemplazo::Guardado;
        b.reemplazo.push_back(t.nsecsElapsed() / 1e9);
        if (!ok) {
            estado.SkipWithError("el reemplazo falló");
            continue;
        }
        b.resguardo = r.guardado;
        b.responsable = 3 - b.responsable;
    }
}

constexpr int kCorridasResguardo = 9;

// The best and the median of the runs.
std::pair<double, double> MejorYMediana(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return {t.front(), t[t.size() / 2]};
}

}  // namespace

BENCHMARK(BM_InsercionDesnudaResguardo)->Unit(benchmark::kMillisecond)->Iterations(kCorridasResguardo);
BENCHMARK(BM_EscrituraDesnudaReemplazo)->Unit(benchmark::kMillisecond)->Iterations(kCorridasResguardo);
BENCHMARK(BM_ReemplazoResguardo)->Unit(benchmark::kMillisecond)->Iterations(kCorridasResguardo);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const BaseResguardos& b = BaseR();
    // Over every run each side made (repetitions make more than one benchmark's worth).
    if (!b.reemplazo.empty() && !b.desnuda.empty()) {
        const auto [rMejor, rMediana] = MejorYMediana(b.reemplazo);
        const auto [dMejor, dMediana] = MejorYMediana(b.desnuda);
        std::printf("%s, %d activos, %zu y %zu corridas: reemplazo de responsable %.4f s (mediana %.4f) / inserción "
                    "desnuda %.4f s (mediana %.4f) = %.2f veces (medianas %.2f)\n",
                    b.empresa.pg ? "PostgreSQL" : "SQLite", kActivosResguardo, b.reemplazo.size(), b.desnuda.size(),
                    rMejor, rMediana, dMejor, dMediana, rMejor / dMejor, rMediana / dMediana);
        if (!b.escrituras.empty()) {
            const auto [eMejor, eMediana] = MejorYMediana(b.escrituras);
            std::printf("%s: reemplazo de responsable / sus escrituras desnudas %.4f s (mediana %.4f) = %.2f veces "
                        "(medianas %.2f)\n",
                        b.empresa.pg ? "PostgreSQL" : "SQLite", eMejor, eMediana, rMejor / eMejor, rMediana / eMediana);
        }
    }
    return 0;
}
