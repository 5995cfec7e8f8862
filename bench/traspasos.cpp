// The product loader over 50 000 products (a file of fixed-width lines, read, checked and loaded
// with their supplier-0 relation rows, the old ones deleted first) against a bare multi-row
// insert of the same rows after the same deletes, same database, same run. On SQLite by default;
// on the PostgreSQL server named by PROVEXA_PG when set. After the benchmarks it prints the
// ratio of the best times.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QGuiApplication>
#include <cstdio>
#include <limits>

#include "base_bench.h"
#include "core/codigo_segmentado.h"
#include "exchange/traspasos/traspaso_catalogos.h"
#include "platform/sql/lote_filas.h"

using namespace provexa;

namespace {

// Measures how long the product loader takes against a bare insert of the same rows, and prints
// the ratio of their best times. One shared database holds the catalogues and the text lines that
// both ways parse on each run. Its first use loads the products once, so that later runs start
// from filled tables. Each benchmark keeps its shortest time in that shared object, where main
// reads it after the benchmarks have ended.
constexpr int kProductosTraspaso = 50000;
constexpr int kLineasTraspaso = 50;      // lines, 20 sublines each
const QDate kHoyTraspaso{2025, 3, 14};

struct BaseTraspaso {
    bench::BaseBench empresa{QStringLiteral("e.db")};
    QStringList lineas;
    // Best time in seconds of each way. The maximum means not measured yet: the first run replaces
    // it, and main tests for it before printing.
    double cargador = std::numeric_limits<double>::max();
    double desnuda = std::numeric_limits<double>::max();

    BaseTraspaso()
    {
        bench::BaseBench& e = empresa;
        InstalaEsquema(*e.con);
        SiembraDatosCatalogos(*e.con);
        SiembraDatosProductos(*e.con);
        e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA')"));
        e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion) VALUES (1, 'IVA')"));
        e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS')"));
        e.con->BeginTrans();
        for (int l = 2; l <= kLineasTraspaso + 1; ++l) {
            e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion) VALUES (?, 'LINEA')"), {l});
            for (int s = 1; s <= 20; ++s) {
                e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave) VALUES (?, ?)"), {l, s});
                e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave) VALUES "
                                              "(?, ?, 0)"),
                               {l, s});
                e.con->Ejecuta(QStringLiteral("INSERT INTO GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, "
                                              "SSS_Clave) VALUES (?, ?, 0, 0)"),
                               {l, s});
            }
        }
        e.con->CommitTrans();
        int cuenta = 0;
        // The mask has the shape of the codes built below, two digits, a blank and three digits.
        DivideSegmentos(QStringLiteral("99 999"), gSegmentosProducto, cuenta);
        lineas.reserve(kProductosTraspaso);
        for (int i = 1; i <= kProductosTraspaso; ++i)
            lineas << QStringLiteral("%1 %2 %3 %4          %5")
                          .arg(i % kLineasTraspaso + 2, 3)
                          .arg(i % 20 + 1, 2)
                          .arg(i / 1000, 2, 10, QLatin1Char('0'))
                          .arg(i % 1000, 3, 10, QLatin1Char('0'))
                          .arg(QStringLiteral("PRODUCTO DE PRUEBA %1 D'ACERO").arg(i), -40);
    }
};

bool InsercionDesnuda(BaseTraspaso& b);

// Loaded once before the timings, so every run of either kind deletes the same 50 000 products.
BaseTraspaso& BaseTrasp()
{
    static BaseTraspaso b;
    // Initialised after b and only on the first call. InsercionDesnuda takes the base as a
    // parameter because calling BaseTrasp from it would re-enter this initialisation.
    static const bool cargada = InsercionDesnuda(b);
    (void)cargada;
    return b;
}

// The same rows after the same deletes.
bool InsercionDesnuda(BaseTraspaso& b)
{
    sql::Conexion& con = *b.empresa.con;
    // Parsing is part of the timed work here, as it is in the loader's benchmark.
    const auto productos = traspasos::LeeProductos(b.lineas);
    // The relation rows go before the products they name. A negative count is a failure; zero
    // deleted rows is not, as on a first load into empty tables.
    if (!con.BeginTrans() ||
        con.EjecutaCambio(QStringLiteral("DELETE FROM INV_ProveedorProducto WHERE PRO_Clave = 0")) < 0 ||
        con.EjecutaCambio(QStringLiteral("DELETE FROM GEN_Producto")) < 0)
        return false;
    // The very rows the loader writes, in the same statements, with no check and no savepoint.
    LoteFilas p(con, traspasos::InsercionProductosTraspaso(), traspasos::TiposProductoTraspaso());
    const QDateTime alta = kHoyTraspaso.startOfDay();
    for (const auto& f : productos)
        if (!p.Agrega(traspasos::ValoresProductoTraspaso(f, alta))) return false;
    // The product batch is finished before the relation rows that name those products are begun.
    if (!p.Termina()) return false;
    LoteFilas r(con, QStringLiteral("INSERT INTO INV_ProveedorProducto (PRO_Clave, PRP_Observacion, PRD_Codigo) VALUES "),
                {TipoValor::Entero, TipoValor::Texto, TipoValor::Texto});
    for (const auto& f : productos)
        if (!r.Agrega({0, QStringLiteral(""), f.codigo})) return false;
    // The commit is reached only when the last batch was written.
    return r.Termina() && con.CommitTrans();
}

// Runs `corre` once an iteration and lowers `mejor` to the shortest time seen. It keeps its own
// clock because main needs the best single run in seconds.
template <typename Corre>
void MideTraspaso(benchmark::State& estado, double& mejor, Corre corre)
{
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        if (!corre()) estado.SkipWithError("la carga falló");
        mejor = std::min(mejor, t.nsecsElapsed() / 1e9);
    }
}

void BM_InsercionDesnuda(benchmark::State& state)
{
    BaseTraspaso& b = BaseTrasp();
    MideTraspaso(state, b.desnuda, [&] { return InsercionDesnuda(b); });
}

void BM_TraspasoProductos(benchmark::State& state)
{
    BaseTraspaso& b = BaseTrasp();
    MideTraspaso(state, b.cargador, [&] {
        const auto r = traspasos::TraspasaProductos(*b.empresa.con, traspasos::LeeProductos(b.lineas), kHoyTraspaso);
        // A load that ends but generates fewer products than the file has lines counts as a
        // failure, since its time would not be comparable.
        return r.hecho && r.generados == kProductosTraspaso;
    });
}

}  // namespace

// Three iterations each, so the printed figure is the best of three.
BENCHMARK(BM_InsercionDesnuda)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TraspasoProductos)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QGuiApplication is constructed, so the variable is set
    // before it; a value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const BaseTraspaso& b = BaseTrasp();
    // With a benchmark filtered out its time is still the maximum, and no ratio is printed. A
    // loader at 1.5 s against 1.0 s prints 1.50.
    if (b.cargador < 1e9 && b.desnuda < 1e9)
        std::printf("%s, %d productos: cargador %.3f s / inserción desnuda %.3f s = %.2f veces\n",
                    b.empresa.pg ? "PostgreSQL" : "SQLite", kProductosTraspaso, b.cargador, b.desnuda,
                    b.cargador / b.desnuda);
    return 0;
}
