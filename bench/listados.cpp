// The detail listing of other entries and exits over 20 000 lines (1 000 documents of 20
// lines) against the bare read of the same rows: what the walk and the layout add, and then the
// PDF.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

#include "accountinglink/contexto_sesion.h"
#include "base_bench.h"
#include "inventory/listings/listado_stock.h"
#include "platform/printing/sesion_impresion.h"

using namespace provexa;

namespace {

constexpr int kDocumentosListado = 1000;
constexpr int kLineasListado = 20;

struct BaseListado : bench::BaseBench {
    BaseListado() : BaseBench(QStringLiteral("listados.db"))
    {
        EmpresaStock(kLineasListado);
        con->BeginTrans();
        // One document in three is an exit: i = 5 gives 5 % 3 = 2, so type 'S', form 20, folio 6
        // and warehouse 2, while i = 4 gives type 'E', form 19, folio 5 and warehouse 1. The day
        // offset stays under 28 so that the documents fit in the single month the filter asks for.
        con->Ejecuta(Serie(kDocumentosListado) +
                     QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, "
                                    "TES_Tipo, TES_Clave, TOD_Clave, CES_Estatus, ALM_Clave, CES_Observaciones) "
                                    "SELECT 1, %1, CASE WHEN i % 3 = 2 THEN 20 ELSE 19 END, i + 1, "
                                    "CASE WHEN i % 3 = 2 THEN 'S' ELSE 'E' END, 1, 1, 'A', i % 2 + 1, 'OBSERVACION' FROM s")
                         .arg(Fecha(QStringLiteral("(i % 28)"))));
        // Crosses the headers just inserted with the series of 20 lines, so it must follow the
        // header insert. The key columns are copied from the header, and the amount agrees with
        // quantity and cost: 2 x 7.5 = 15.
        con->Ejecuta(Serie(kLineasListado) +
                     QStringLiteral("INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, "
                                    "PRD_Codigo, DES_Consecutivo, DES_Cantidad, DES_Costo, DES_Importe) "
                                    "SELECT 1, H.CES_Fecha, H.FOR_Clave, H.CES_Folio, %1, s.i, 2, 7.5, 15 "
                                    "FROM INV_CuerpoEntradaSalida H CROSS JOIN s")
                         .arg(Codigo(QStringLiteral("s.i"))));
        con->CommitTrans();
    }
};

// The best time of each measure, in seconds (printed after the benchmarks).
double gListado = 1e9, gCompuesto = 1e9, gLectura = 1e9;

// Built on first use and shared by the three benchmarks; each calls it before timing starts, which
// keeps the loading out of the figures.
BaseListado& Base()
{
    static BaseListado b;
    return b;
}

// The range has to cover every document date and match the dates bound in the bare read, or the
// two sides would handle different rows.
listados::FiltroListado FiltroBench()
{
    listados::FiltroListado f;
    f.inicial = QDate(2024, 1, 1);
    f.final_ = QDate(2024, 1, 31);
    return f;
}

// Common body of the two listing benchmarks. They differ only in the destination and in where the
// best time goes, so the gap between their results is the cost of producing the PDF. Any ending
// other than Impreso makes the callable return false.
void Listado(benchmark::State& state, std::shared_ptr<impresion::DestinoImpresion> destino, double& mejor)
{
    BaseListado& b = Base();
    bench::MideImpresion(state, std::move(destino), mejor, [&] {
        listados::FiltroListado f = FiltroBench();
        const ContextoSesion ctx(b.con, nullptr, 1);
        return listados::ImprimeListadoEntradasSalidas(ctx, f) == listados::FinListado::Impreso;
    });
}

void BM_ListadoDetalle20000LineasCompuesto(benchmark::State& state)
{
    Listado(state, std::make_shared<bench::SinSalida>(), gCompuesto);
}

void BM_ListadoDetalle20000Lineas(benchmark::State& state)
{
    // The folder must outlive the runs that write the PDF into it; it is removed when the function
    // returns.
    QTemporaryDir dir;
    Listado(state, std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("listado.pdf"))), gListado);
}

// The rows of the listing read and nothing else.
void BM_LecturaSola20000Lineas(benchmark::State& state)
{
    BaseListado& b = Base();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        long filas = 0;
        // The upper bound is 23:59:59 so that the whole last day falls inside BETWEEN.
        const auto rs = b.con->Ejecuta(
            QStringLiteral("SELECT V.*, P.LIN_Clave, P.AGP_Clave FROM INV_VW_ImprimeEntradasSalidas V "
                           "LEFT JOIN GEN_Producto P ON P.PRD_Codigo = V.PRD_Codigo WHERE V.EMP_Clave = ? "
                           "AND COALESCE(V.CES_Estatus, '') = ? AND V.CES_Fecha BETWEEN ? AND ? AND V.PRD_Codigo <> ? "
                           "ORDER BY V.TES_Tipo, V.CES_Fecha, V.FOR_Clave, V.CES_Folio, V.ALM_Clave, V.DES_Consecutivo"),
            {1, QStringLiteral("A"), QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
             QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)), QStringLiteral("0")});
        // A null result skips the loop and leaves the count at zero, which the check below
        // reports.
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            // Fetches a column of each row and stops the compiler from discarding the value as
            // unused.
            benchmark::DoNotOptimize(rs->Campo(QStringLiteral("DES_Importe")));
            ++filas;
        }
        gLectura = std::min(gLectura, t.nsecsElapsed() / 1e9);
        // Expects exactly 1000 x 20 = 20000 rows; any other count means the read is no fair base
        // for the ratios.
        if (filas != kDocumentosListado * kLineasListado) state.SkipWithError("faltan filas");
    }
}

}  // namespace

BENCHMARK(BM_LecturaSola20000Lineas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListadoDetalle20000LineasCompuesto)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListadoDetalle20000Lineas)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so this must come first.
    // It lets the benchmark run without a display, and a value already set in the environment is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* motor = Base().pg ? "PostgreSQL" : "SQLite";
    // A time still at 1e9 belongs to a benchmark that was filtered out. Each ratio needs the bare
    // read and its own listing, so one can be printed without the other.
    if (gCompuesto < 1e9 && gLectura < 1e9)
        std::printf("%s: listado compuesto %.3f s / lectura sola %.3f s = %.2f veces\n", motor, gCompuesto, gLectura,
                    gCompuesto / gLectura);
    if (gListado < 1e9 && gLectura < 1e9)
        std::printf("%s: listado a PDF %.3f s / lectura sola %.3f s = %.2f veces\n", motor, gListado, gLectura,
                    gListado / gLectura);
    return 0;
}
