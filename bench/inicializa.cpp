// The initialisation of a company database holding 1 000 000 document and kardex rows (5 000
// other entries of 100 lines, 500 000 kardex rows of 1 000 products) against bare DELETEs of
// the same tables in one transaction, pacing off, in the same run. On SQLite by default; on
// the PostgreSQL server named by PROVEXA_PG (in a schema of its own, dropped at the end) when
// set. Each iteration fills the tables again first, outside the timing.
// After the run the ratios of the smallest and the middle times are printed with the load
// average.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "admin/inicializa_bd.h"
#include "base_bench.h"

using namespace provexa;

namespace {

constexpr int kDocumentosInicializa = 5000;
constexpr int kLineasInicializa = 100;
constexpr int kKardexInicializa = 500000;
constexpr int kProductosInicializa = 1000;

struct BaseInicializa : bench::BaseBench {
    BaseInicializa() : BaseBench(QStringLiteral("ini.db")) { EmpresaStock(kProductosInicializa); }

    bool Llena()
    {
        const QString fecha = Fecha(QStringLiteral("i % 700"));
        bool ok = con->BeginTrans();
        ok = ok && con->EjecutaCambio(Serie(kDocumentosInicializa) +
                                      QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, "
                                                     "CES_Folio, CES_Estatus, ALM_Clave) SELECT 1, %1, 19, i, 'A', 1 FROM s")
                                          .arg(fecha)) >= 0;
        ok = ok && con->EjecutaCambio(Serie(kDocumentosInicializa * kLineasInicializa) +
                                      QStringLiteral("INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, "
                                                     "CES_Folio, PRD_Codigo, DES_Consecutivo, DES_Cantidad, DES_Costo, "
                                                     "DES_Importe) SELECT 1, NULL, 19, i / %1, %2, i % %1, 10, 7.5, 75 FROM s")
                                          .arg(kLineasInicializa)
                                          .arg(Codigo(QStringLiteral("i % 1000")))) >= 0;
        ok = ok && con->EjecutaCambio(Serie(kKardexInicializa) +
                                      QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                                     "KAR_Consecutivo, KAR_ForClave, KAR_Folio, KAR_Tipo, KAR_Cantidad, "
                                                     "KAR_Importe, KAR_Costo, KAR_Existencia) SELECT 1, %1, 1, %2, i / 1000 + "
                                                     "1, 19, i / 100, 2, 10, 75, 7.5, 10 FROM s")
                                          .arg(Codigo(QStringLiteral("i % 1000")), fecha)) >= 0;
        return con->CommitTrans() && ok;
    }
};

BaseInicializa& BaseDeInicializacion()
{
    static BaseInicializa b;
    return b;
}

// Wall and processor milliseconds of each timed iteration, by benchmark.
struct TiemposInicializa {
    std::vector<double> pared, cpu;
};
std::map<std::string, TiemposInicializa>& TiemposDeInicializacion()
{
    static std::map<std::string, TiemposInicializa> t;
    return t;
}

double MsCpuInicializa()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template <typename Borra>
void MideBorrado(benchmark::State& estado, const char* nombre, Borra borra)
{
    BaseInicializa& b = BaseDeInicializacion();
    TiemposInicializa& t = TiemposDeInicializacion()[nombre];
    for (auto _ : estado) {
        estado.PauseTiming();
        if (!b.Llena()) {
            estado.SkipWithError("no se llenaron las tablas");
            break;
        }
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        const double cpu = MsCpuInicializa();
        if (!borra(*b.con)) {
            estado.SkipWithError("el borrado falló");
            break;
        }
        t.pared.push_back(reloj.nsecsElapsed() / 1e6);
        t.cpu.push_back(MsCpuInicializa() - cpu);
    }
}

void BM_InicializaBaseDatos1M(benchmark::State& estado)
{
    MideBorrado(estado, "inicializa", [](sql::Conexion& con) {
        return admin::InicializaBaseDatos(con).estado == admin::EstadoInicializacion::Concluida;
    });
}

// Every table of the initialisation emptied by a bare DELETE, one transaction.
void BM_BorradoDesnudo1M(benchmark::State& estado)
{
    MideBorrado(estado, "desnudo", [](sql::Conexion& con) {
        bool ok = con.BeginTrans();
        for (const QString& t : admin::TablasInicializadas())
            ok = ok && con.EjecutaCambio(QStringLiteral("DELETE FROM ") + t) >= 0;
        if (!ok) {
            con.RollbackTrans();
            return false;
        }
        return con.CommitTrans();
    });
}

// The smallest and the middle value.
std::pair<double, double> MinimoYMediana(std::vector<double> v)
{
    if (v.empty()) return {0, 0};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2]};
}

}  // namespace

BENCHMARK(BM_BorradoDesnudo1M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InicializaBaseDatos1M)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    QFile carga(QStringLiteral("/proc/loadavg"));
    const QByteArray promedio =
        carga.open(QIODevice::ReadOnly) ? carga.readAll().split(' ').mid(0, 3).join(' ') : QByteArray("?");
    std::printf("\nInitialisation / bare deletes (%s, load average %s), target <= 1.5x:\n",
                qEnvironmentVariableIsEmpty("PROVEXA_PG") ? "SQLite" : "PostgreSQL", promedio.constData());
    auto& t = TiemposDeInicializacion();
    for (const auto& [que, de] : {std::pair{"wall", &TiemposInicializa::pared}, std::pair{"cpu", &TiemposInicializa::cpu}}) {
        const auto [xMin, xMed] = MinimoYMediana(t["inicializa"].*de);
        const auto [yMin, yMed] = MinimoYMediana(t["desnudo"].*de);
        if (yMin <= 0 || yMed <= 0) continue;
        std::printf("  %-4s min %9.1f / %9.1f ms = %5.2fx   median %9.1f / %9.1f ms = %5.2fx\n", que, xMin, yMin,
                    xMin / yMin, xMed, yMed, xMed / yMed);
    }
    benchmark::Shutdown();
    return 0;
}
