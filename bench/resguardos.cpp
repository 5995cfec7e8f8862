// Replacing the holder of a custody receipt of 1,000 assets (the new holder in the same
// department, so no movement is recorded) against a bare multi-row insert of the same 1,000
// receipt lines in one transaction, same database, same run. Each replacement starts from the
// receipt the previous one made. On SQLite by default; on the PostgreSQL server named by
// PROVEXA_PG (a schema of its own, dropped at the end) when set. After the benchmarks it prints
// the ratio of the best times.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <limits>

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
    double reemplazo = std::numeric_limits<double>::max();
    double desnuda = std::numeric_limits<double>::max();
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
        b.desnuda = std::min(b.desnuda, t.nsecsElapsed() / 1e9);
        if (!ok) estado.SkipWithError("la inserción falló");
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
        b.reemplazo = std::min(b.reemplazo, t.nsecsElapsed() / 1e9);
        if (!ok) {
            estado.SkipWithError("el reemplazo falló");
            continue;
        }
        b.resguardo = r.guardado;
        b.responsable = 3 - b.responsable;
    }
}

}  // namespace

BENCHMARK(BM_InsercionDesnudaResguardo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReemplazoResguardo)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const BaseResguardos& b = BaseR();
    if (b.reemplazo < 1e9 && b.desnuda < 1e9)
        std::printf("%s, %d activos: reemplazo de responsable %.4f s / inserción desnuda %.4f s = %.2f veces\n",
                    b.empresa.pg ? "PostgreSQL" : "SQLite", kActivosResguardo, b.reemplazo, b.desnuda,
                    b.reemplazo / b.desnuda);
    return 0;
}
