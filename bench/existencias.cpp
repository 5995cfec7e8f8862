// The existence report on a kardex of 1 000 000 rows (1 000 products in two warehouses, 500
// movements each over 500 days), printed to PDF, against the bare query of the balances at the
// same date read to its end. On SQLite by default; on the PostgreSQL server named by
// PROVEXA_PG (in a schema of its own, dropped at the end) when set.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "base_bench.h"
#include "platform/sql/estadisticas.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/reports/consulta_existencias.h"
#include "inventory/reports/reporte_inventarios.h"
#include "platform/printing/sesion_impresion.h"

using namespace provexa;

namespace {

constexpr int kProductos = 1000;
constexpr long kFilas = 1000000;
const QDate kFecha(2024, 12, 31);

struct Base : bench::BaseBench {
    Base() : BaseBench(QStringLiteral("e.db"))
    {
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        EmpresaStock(kProductos);
        // Row i: product i % 1000, warehouse 1 or 2, movement number i / 2000 + 1 on that day.
        con->BeginTrans();
        con->Ejecuta(Serie(int(kFilas)) +
                     QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                                    "KAR_Tipo, KAR_Cantidad, KAR_Importe, KAR_Costo, KAR_Existencia) SELECT 1, %1, "
                                    "(i / 1000) % 2 + 1, %2, i / 2000 + 1, 2, 1, 7.5, 7.5, i / 2000 + 1 FROM s")
                         .arg(Codigo(QStringLiteral("i % 1000")), Fecha(QStringLiteral("i / 2000"))));
        con->CommitTrans();
        // The server counts the loaded rows, as a site's has them; SQLite is left without counts,
        // as the program leaves it.
        sql::ActualizaEstadisticas(*con);
    }
};

Base& LaBase()
{
    static Base b;
    return b;
}

// The balances at the date of every product and warehouse, read to the end.
void BM_ExistenciaAFechaDesnuda1M(benchmark::State& estado)
{
    auto& b = LaBase();
    const CondicionSQL c = ExistenciaAFecha(kFecha, CondicionSQL(QStringLiteral("EMP_Clave = ?"), {1}));
    long filas = 0;
    for (auto _ : estado) {
        filas = 0;
        const auto rs = b.con->Ejecuta(c.texto, c.valores);
        if (!rs) estado.SkipWithError("la consulta falló");
        for (; rs && !rs->EOF_(); rs->MoveNext()) ++filas;
    }
    estado.counters["filas"] = double(filas);
}

// The report's statement alone: products, balances at the date, unit, sorted.
void BM_ConsultaExistencias1M(benchmark::State& estado)
{
    LaBase();
    size_t filas = 0;
    for (auto _ : estado) {
        inventario::FiltroStock f = inventario::FiltroInicial(inventario::FormaStock::Existencias);
        f.almacen.clear();
        const ContextoSesion ctx(LaBase().con, nullptr, 1);
        const auto r = inventario::ConsultaExistencias(ctx, f, kFecha);
        if (!r) estado.SkipWithError("la consulta falló");
        filas = r ? r->size() : 0;
    }
    estado.counters["filas"] = double(filas);
}

// The whole report: statement, headings, lines and totals, rendered to PDF.
void BM_ReporteInventarios1M(benchmark::State& estado)
{
    auto& b = LaBase();
    (void)b;
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(b.carpeta.filePath(QStringLiteral("r.pdf"))));
    for (auto _ : estado) {
        inventario::FiltroStock f = inventario::FiltroInicial(inventario::FormaStock::Existencias);
        f.almacen.clear();
        const ContextoSesion ctx(b.con, nullptr, 1);
        if (inventario::ImprimeReporteInventarios(ctx, f, kFecha, inventario::Valuacion::CostoPromedio) !=
            inventario::ResultadoReporteStock::Impreso)
            estado.SkipWithError("el reporte falló");
    }
    estado.counters["paginas"] = double(gImpresora.UltimoDocumento().paginas.size());
    gImpresora.EstableceDestino(nullptr);
}

}  // namespace

BENCHMARK(BM_ExistenciaAFechaDesnuda1M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConsultaExistencias1M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReporteInventarios1M)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
