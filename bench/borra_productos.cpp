// Deleting 10 000 products that nothing refers to, from a company whose other 10 000 products
// carry a stored history (200 000 kardex rows, 20 000 balance rows, 50 000 request lines), against
// the same deletion in a company with no history at all. Every deleted product is checked
// against each table that refers to products: with an index led by the referring column each
// check is one index step, whatever the history holds. Prints both times, their ratio and the
// load average. On SQLite by default; on the PostgreSQL server named by PROVEXA_PG when set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <limits>

#include "base_bench.h"
#include "platform/sql/estadisticas.h"

using namespace provexa;

namespace {

constexpr int kProductos = 10000;

struct BaseBorrado : bench::BaseBench {
    BaseBorrado(const QString& archivo, bool conHistoria) : BaseBench(archivo)
    {
        EmpresaStock(kProductos);
        con->BeginTrans();
        // The products to delete: Q0000 .. Q9999, named by nothing.
        con->Ejecuta(Serie(kProductos) +
                     QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                                    "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave) SELECT %1, 'BORRABLE', "
                                    "1, 2101, 1, 1, 1, 1 FROM s")
                         .arg(Codigo(QStringLiteral("i")).replace(QStringLiteral("'P'"), QStringLiteral("'Q'"))));
        if (conHistoria) {
            con->Ejecuta(Serie(200000) +
                         QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                        "KAR_Consecutivo, KAR_Tipo, KAR_Cantidad, KAR_Importe, KAR_Costo, KAR_Existencia) "
                                        "SELECT 1, %1, (i / 10000) % 2 + 1, %2, i / 20000 + 1, 2, 1, 7.5, 7.5, 1 FROM s")
                             .arg(Codigo(QStringLiteral("i % 10000")), Fecha(QStringLiteral("i / 20000"))));
            con->Ejecuta(Serie(2 * kProductos) +
                         QStringLiteral("INSERT INTO INV_Existencias (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave) "
                                        "SELECT 1, %1, 999999, i / 10000 + 1 FROM s")
                             .arg(Codigo(QStringLiteral("i % 10000"))));
            con->Ejecuta(Serie(1000) + QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo) SELECT i + 1 FROM s"));
            con->Ejecuta(Serie(50000) +
                         QStringLiteral("INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo) "
                                        "SELECT i / 50 + 1, i % 50 + 1, %1 FROM s")
                             .arg(Codigo(QStringLiteral("(i * 7) % 10000"))));
        }
        con->CommitTrans();
        // The server counts the loaded rows, as a site's has them; SQLite is left without counts,
        // as the program leaves it.
        sql::ActualizaEstadisticas(*con);
    }
};

BaseBorrado& SinHistoria()
{
    static BaseBorrado b(QStringLiteral("sin.db"), false);
    return b;
}

BaseBorrado& ConHistoria()
{
    static BaseBorrado b(QStringLiteral("con.db"), true);
    return b;
}

double gMejorSin = std::numeric_limits<double>::max();
double gMejorCon = std::numeric_limits<double>::max();

// The deletion inside a transaction that is rolled back (outside the time), so every round
// deletes the same rows.
void Borra(benchmark::State& estado, BaseBorrado& b, double& mejor)
{
    for (auto _ : estado) {
        b.con->BeginTrans();
        QElapsedTimer t;
        t.start();
        const int borrados = b.con->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Producto WHERE PRD_Codigo LIKE 'Q%'"));
        mejor = std::min(mejor, t.nsecsElapsed() / 1e9);
        estado.PauseTiming();
        b.con->RollbackTrans();
        estado.ResumeTiming();
        if (borrados != kProductos) {
            estado.SkipWithError("no se borraron los productos");
            break;
        }
    }
}

void BM_BorraProductosSinHistoria(benchmark::State& estado) { Borra(estado, SinHistoria(), gMejorSin); }
void BM_BorraProductosConHistoria(benchmark::State& estado) { Borra(estado, ConHistoria(), gMejorCon); }

QString CargaPromedio()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

}  // namespace

BENCHMARK(BM_BorraProductosSinHistoria)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BorraProductosConHistoria)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gMejorSin < std::numeric_limits<double>::max() && gMejorCon < std::numeric_limits<double>::max())
        std::printf("Borrar %d productos: sin historia %.1f ms, con historia %.1f ms, razón %.2f (carga %s)\n", kProductos,
                    gMejorSin * 1e3, gMejorCon * 1e3, gMejorCon / gMejorSin, qPrintable(CargaPromedio()));
    return 0;
}
