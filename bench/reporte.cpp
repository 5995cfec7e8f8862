// A 100 000-line report composed by the report printer and rendered to PDF.
#include <benchmark/benchmark.h>

#include "base_bench.h"
#include "platform/printing/impresora.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace provexa::impresion;

namespace {

// The best time of each measure, in seconds (printed after the benchmarks).
double gAPdf = 1e9, gSoloComposicion = 1e9;

// Fills one whole document from start to end on a printer whose destination the caller has already
// set. Both benchmarks call it repeatedly on the same printer, so their times differ by what the
// destination costs.
void ComponeReporte(Impresora& imp, int lineas)
{
    imp.DatosEmpresa(QStringLiteral("MUNICIPIO DE PRUEBA"), QStringLiteral("MPR850101AB1"));
    imp.IniciaDocumento();
    imp.Titulo(QStringLiteral("RELACION DE MOVIMIENTOS"));
    imp.AgregaEncabezado(QStringLiteral("13/DIC/2026 10:00:00"), 1);
    imp.AgregaEncabezado(QStringLiteral("FOLIO  FECHA      DESCRIPCION                               CANTIDAD        IMPORTE"));
    imp.ModoImpresion(1);
    const QString plantilla = QStringLiteral("###### \\        \\ \\                                      \\ ###,##0.000 ##,###,##0.00");
    const QString fecha = QStringLiteral("13/12/2026");
    const QString descripcion = QStringLiteral("ARTICULO DE PAPELERIA Y OFICINA");
    for (int i = 1; i <= lineas; ++i) {
        imp.ImprimeFormato(plantilla, i, fecha, descripcion, i * 0.5, i * 12.25);
        // A cancelled run leaves the loop but still reaches TerminaDocumento, so the document is
        // closed either way.
        if (imp.Cancelado()) break;
    }
    imp.TerminaDocumento();
}

void BM_Reporte100000LineasAPdf(benchmark::State& state)
{
    // Declared before the printer so that it is destroyed after it, taking the PDF with it.
    QTemporaryDir dir;
    Impresora imp;
    imp.EstableceDestino(std::make_shared<DestinoPdf>(dir.filePath(QStringLiteral("reporte.pdf"))));
    const int lineas = int(state.range(0));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ComponeReporte(imp, lineas);
        gAPdf = std::min(gAPdf, t.nsecsElapsed() / 1e9);
    }
    // With 100000 lines each iteration counts 100 thousands; the rate divides by processor time
    // and the inversion turns it into seconds per thousand, so 2 s an iteration gives 0.02.
    state.counters["seg_por_1000_lineas"] =
        benchmark::Counter(double(lineas) / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["paginas"] = double(imp.UltimoDocumento().paginas.size());
}

void BM_Reporte100000LineasSoloComposicion(benchmark::State& state)
{
    Impresora imp;
    imp.EstableceDestino(std::make_shared<provexa::bench::SinSalida>());
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ComponeReporte(imp, int(state.range(0)));
        gSoloComposicion = std::min(gSoloComposicion, t.nsecsElapsed() / 1e9);
    }
}

}  // namespace

// The closing messages in main spell out 100000, so this argument and the next must agree with
// them.
BENCHMARK(BM_Reporte100000LineasSoloComposicion)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reporte100000LineasAPdf)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Qt reads the platform when the application is constructed, so this must come first; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a filter keeps its initial 1e9 and prints nothing.
    if (gSoloComposicion < 1e9) std::printf("100000 lineas compuestas en %.3f s\n", gSoloComposicion);
    if (gAPdf < 1e9) std::printf("100000 lineas a PDF en %.3f s\n", gAPdf);
    return 0;
}
