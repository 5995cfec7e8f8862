// Replacing the holder of a custody receipt of 1,000 assets (the new holder in the same
// department, so no movement is recorded) against a bare multi-row insert of the same 1,000
// receipt lines in one transaction, same database, same run. Each replacement starts from the
// receipt the previous one made. On SQLite by default; on the PostgreSQL server named by
// PROVEXA_PG (a schema of its own, dropped at the end) when set. Both sides run the same number
// of times; after the benchmarks it prints the best and the median time of each and their
// ratios.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "assets/procedimientos_activos.h"
#include "assets/reemplazo_resguardo.h"
#include "assets/siembra_assets.h"
#include "base_bench.h"
#include "core/esquema.h"
#include "platform/sql/lote_filas.h"

using namespace provexa;

namespace {

constexpr int kActivosResguardo = 1000;

struct BaseResguardos {
    bench::BaseBench empresa{QStringLiteral("r.db")};
    std::vector<double> reemplazo, desnuda;  // seconds of each run
    int32_t resguardo = 1;
    int32_t responsable = 1;
    int32_t desnudo = 1000000;

    BaseResguardos()
    {
        bench::BaseBench& e = empresa;
        InstalaEsquema(*e.con);
        RegistraProcedimientosActivos();
        SiembraDatosActivos(*e.con);
        gConexion = e.con;
        gEmpClave = 1;
        e.con->BeginTrans();
        e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_Grupo (LIN_Clave, LIN_Descripcion) VALUES (1, 'MOBILIARIO')"));
        e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_SubGrupo (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 1, "
                                      "'SILLAS')"));
        e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES "
                                      "(3, 0, 'OBRAS')"));
        e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_DirecDepa (DYD_ClaveDire, DYD_ClaveDepa, DYD_NombreDD) VALUES "
                                      "(3, 7, 'ALUMBRADO')"));
        for (int k : {1, 2}) {
            e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_Personal (CAT_Clave, CAT_Nombre) VALUES (?, 'EMPLEADO')"), {k});
            e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_PersonalDpto (CAT_Clave, DYD_ClaveDire, DYD_ClaveDepa) VALUES "
                                          "(?, 3, '000007')"),
                           {k});
        }
        e.con->Ejecuta(e.Serie(kActivosResguardo) +
                       QStringLiteral("INSERT INTO INV_Activo (ACT_Clave, ACT_Inventario, ACT_Descripcion, LIN_Clave, "
                                      "SLI_Clave, CLS_Clave, ACT_NResguardo, ACT_Uso, ACT_Eliminado) SELECT i + 1, "
                                      "'INV-' || i, 'ACTIVO ' || i, 1, 1, 1, 1, 'PERSONAL', 0 FROM s"));
        e.con->Ejecuta(e.Serie(kActivosResguardo) +
                       QStringLiteral("INSERT INTO INV_Asigna (INV_Clave, INV_Usuario) SELECT i + 1, 1 FROM s"));
        e.con->Ejecuta(e.Serie(kActivosResguardo) +
                       QStringLiteral("INSERT INTO INV_Resguardo (INV_Resguardo, INV_Clave, INV_Usuario) SELECT 1, i + "
                                      "1, 1 FROM s"));
        e.con->CommitTrans();
        e.con->Ejecuta(QStringLiteral("ANALYZE"));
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
BENCHMARK(BM_ReemplazoResguardo)->Unit(benchmark::kMillisecond)->Iterations(kCorridasResguardo);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const BaseResguardos& b = BaseR();
    if (b.reemplazo.size() == size_t(kCorridasResguardo) && b.desnuda.size() == size_t(kCorridasResguardo)) {
        const auto [rMejor, rMediana] = MejorYMediana(b.reemplazo);
        const auto [dMejor, dMediana] = MejorYMediana(b.desnuda);
        std::printf("%s, %d activos, %d corridas: reemplazo de responsable %.4f s (mediana %.4f) / inserción desnuda "
                    "%.4f s (mediana %.4f) = %.2f veces (medianas %.2f)\n",
                    b.empresa.pg ? "PostgreSQL" : "SQLite", kActivosResguardo, kCorridasResguardo, rMejor, rMediana,
                    dMejor, dMediana, rMejor / dMejor, rMediana / dMediana);
    }
    return 0;
}
