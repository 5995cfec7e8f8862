// Sixteen workstations saving new stock documents (three lines each) through the document
// engine at once, each on its own connection, all proposing the same folio: documents saved
// per second, and the statements that failed along the way (a folio taken is asked for, not
// tried), with the load average. On SQLite by default; on the PostgreSQL server named by
// PROVEXA_PG (in a schema of its own, dropped at the end) when set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "base_bench.h"
#include "core/cuerpo_detalle.h"

using namespace provexa;

namespace {

// Measures how many documents per second the engine saves when many threads compete for the same
// folio. Each round empties the tables, starts one thread per workstation and waits for them all
// before reading the shared counters. A round counts only if all the documents were saved; its
// rate and failures then go to the globals that main prints at the end.
constexpr int kEstaciones = 16;
constexpr int kPorEstacion = 50;
constexpr int kLineasDocumento = 3;

struct BaseEstaciones : bench::BaseBench {
    BaseEstaciones() : BaseBench(QStringLiteral("g.db"))
    {
        bench::CreaTablasDocumentoStock(*con);
        // The only product, named by every line the workstations save.
        con->Ejecuta(QStringLiteral("INSERT INTO INV_Producto VALUES (1, 'P1', 'Tornillo', 'PZA')"));
    }
};

BaseEstaciones& LaBase()
{
    static BaseEstaciones b;
    return b;
}

// The best round's rate, whereas gFallidas adds up the failures of all the rounds.
double gPorSegundo = 0;
int gFallidas = 0;

// One round: every workstation saves its documents; the tables are emptied before it.
void BM_DieciseisEstacionesGuardan(benchmark::State& estado)
{
    auto& b = LaBase();
    for (auto _ : estado) {
        estado.PauseTiming();
        // Lines go before headers, so no line is left without its header between the two
        // statements.
        b.con->Ejecuta(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida"));
        b.con->Ejecuta(QStringLiteral("DELETE FROM INV_CuerpoEntradaSalida"));
        estado.ResumeTiming();
        // Atomic because the 16 threads add to them at the same time.
        std::atomic<int> guardados{0}, fallidas{0};
        QElapsedTimer reloj;
        reloj.start();
        auto estacion = [&] {
            // A Qt database connection may be used only in the thread that created it, so each
            // workstation opens its own from the shared one's settings. If it cannot open, the
            // thread leaves, and its 50 missing documents make the round fail below.
            auto propia = std::make_shared<sql::Conexion>(b.con->datos());
            if (!propia->Abre()) return;
            {
                // The inner block destroys the document before its connection is closed.
                cCuerpoDetalle d;
                d.TablaCuerpo = QStringLiteral("INV_CuerpoEntradaSalida");
                d.TablaDetalle = QStringLiteral("INV_DetalleEntradaSalida");
                if (d.INICIALIZA(propia)) {
                    d.CampoFOLIOCuerpo = QStringLiteral("CES_Folio");
                    d.CampoORDENDetalle = QStringLiteral("DES_Consecutivo");
                    for (int i = 0; i < kPorEstacion; ++i) {
                        d.Restaura();
                        d.EstableceDocumentoNuevo(true);
                        d.Campo(QStringLiteral("EMP_Clave"))->ValorActual = 1;
                        d.Campo(QStringLiteral("FOR_Clave"))->ValorActual = 1;
                        // Every document proposes folio 1, so after the first one saved in a round
                        // the others find it taken.
                        d.Campo(QStringLiteral("CES_Folio"))->ValorActual = 1;
                        d.Campo(QStringLiteral("CES_Fecha"))->ValorActual = QStringLiteral("20180315");
                        for (int r = 0; r < kLineasDocumento; ++r) {
                            const QString k = QStringLiteral("Row%1").arg(r);
                            d.AgregaDetalle(k);
                            d.SetCampoDetalle(k, QStringLiteral("EMP_Clave"), 1);
                            d.SetCampoDetalle(k, QStringLiteral("FOR_Clave"), 1);
                            d.SetCampoDetalle(k, QStringLiteral("DES_Consecutivo"), r);
                            d.SetCampoDetalle(k, QStringLiteral("PRD_Codigo"), QStringLiteral("P1"));
                            d.SetCampoDetalle(k, QStringLiteral("DES_Cantidad"), QStringLiteral("1.5"));
                        }
                        if (d.ActualizaDocumento()) ++guardados;
                        fallidas += int(propia->ErroresTransaccion().size());
                    }
                }
            }
            propia->Cierra();
        };
        std::vector<std::thread> hilos;
        for (int e = 0; e < kEstaciones; ++e) hilos.emplace_back(estacion);
        // The threads use the counters by reference, so all must have ended before the totals are
        // read. The time includes opening and closing the connections.
        for (auto& h : hilos) h.join();
        const double segundos = reloj.nsecsElapsed() / 1e9;
        // 16 workstations with 50 documents each must give 800.
        if (guardados != kEstaciones * kPorEstacion) {
            estado.SkipWithError("no se guardaron todos los documentos");
            break;
        }
        // For example, 800 documents in 2 seconds are 400 per second.
        gPorSegundo = std::max(gPorSegundo, guardados / segundos);
        gFallidas += fallidas;
        estado.counters["documentos_por_segundo"] = guardados / segundos;
        estado.counters["sentencias_fallidas"] = fallidas.load();
    }
}

// Keeps the first three fields, the load over 1, 5 and 15 minutes: "0.50 0.40 0.30 1/200 99" gives
// "0.50 0.40 0.30". Where the file cannot be opened the result is empty.
QString CargaPromedio()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2) : QString();
}

}  // namespace

// Real time is needed because the saving happens in other threads, and the processor time of the
// main one would hardly show it.
BENCHMARK(BM_DieciseisEstacionesGuardan)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The load is read here, after the rounds, so it still reflects the work they caused.
    std::printf("%s, %d estaciones: %.0f documentos por segundo (la mejor vuelta), %d sentencias fallidas (carga %s)\n",
                LaBase().pg ? "PostgreSQL" : "SQLite", kEstaciones, gPorSegundo, gFallidas, qPrintable(CargaPromedio()));
    return 0;
}
