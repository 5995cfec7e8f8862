// Products requested against what the warehouse delivered: 10 000 base lines (request lines of
// distinct product and account) and 100 000 requisition lines, the summary composed (no PDF),
// against the bare select of the same base lines and deliveries read row by row, same database,
// same run. On SQLite by default; on the PostgreSQL server named by PROVEXA_PG when set.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

#include "base_bench.h"
#include "platform/sql/estadisticas.h"
#include "core/parametros.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/reporte_productos_entregados.h"

using namespace provexa;
using namespace provexa::compras;

namespace {

constexpr int kSolicitudes = 1000, kLineasSolicitud = 10;
constexpr int kRequisiciones = 10000, kLineasRequisicion = 10;

struct BaseEntregados : bench::BaseBench {
    BaseEntregados() : BaseBench(QStringLiteral("entregados.db"))
    {
        EmpresaStock(100);
        // Line k of the requests and of the requisitions names product k % 100 and account
        // (k / 100) % 100 of one cost centre: 10 000 distinct base lines, each delivered ten times.
        const QString cuenta = pg ? QStringLiteral("'5101 01 ' || lpad(CAST((%1) AS TEXT), 3, '0')")
                                  : QStringLiteral("'5101 01 ' || substr('000' || (%1), -3)");
        con->BeginTrans();
        con->Ejecuta(Serie(kSolicitudes) +
                     QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_Situacion, SMSC_ParaUsoEn, "
                                    "SMSC_FechaSolMA) SELECT i + 1, 2, 1, %1 FROM s")
                         .arg(Fecha(QStringLiteral("i % 28"))));
        con->Ejecuta(Serie(kSolicitudes * kLineasSolicitud) +
                     QStringLiteral("INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSD_Renglon, SMSC_FechaSolMA, PRD_Codigo, "
                                    "SMSD_Cuenta, SMSD_CCostos, SMSD_Partida, SMSD_Cantidad) SELECT i / %1 + 1, i % %1 + 1, %2, "
                                    "%3, %4, '01 02 03', '1', 10 FROM s")
                         .arg(kLineasSolicitud)
                         .arg(Fecha(QStringLiteral("(i / %1) % 28").arg(kLineasSolicitud)), Codigo(QStringLiteral("i % 100")),
                              cuenta.arg(QStringLiteral("(i / 100) % 100"))));
        con->Ejecuta(Serie(kRequisiciones) +
                     QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, CRQ_Fecha) "
                                    "SELECT 1, 1, i + 1, 1, %1 FROM s")
                         .arg(Fecha(QStringLiteral("i % 28"))));
        con->Ejecuta(Serie(kRequisiciones * kLineasRequisicion) +
                     QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, CRQ_Fecha, "
                                    "PRD_Codigo, DRQ_Consecutivo, DRQ_Cuenta, DRQ_CCosto, DRQ_Cantidad, DRQ_Costo, DRQ_Importe) "
                                    "SELECT 1, 1, i / %1 + 1, 1, %2, %3, i % %1 + 1, %4, '01 02 03', 1, 7.5, 7.5 FROM s")
                         .arg(kLineasRequisicion)
                         .arg(Fecha(QStringLiteral("(i / %1) % 28").arg(kLineasRequisicion)),
                              Codigo(QStringLiteral("(i % 10000) % 100")), cuenta.arg(QStringLiteral("((i % 10000) / 100) % 100"))));
        if (!con->CommitTrans()) std::fprintf(stderr, "no se pudo escribir la base del banco\n");
        // The server counts the loaded rows, as a site's has them; SQLite is left without counts,
        // as the program leaves it.
        sql::ActualizaEstadisticas(*con);
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
    }
};

BaseEntregados& Base()
{
    static BaseEntregados b;
    return b;
}

CriteriosProductosEntregados Criterios()
{
    CriteriosProductosEntregados c;
    c.fechas = {QDate(2024, 1, 1), QDate(2024, 1, 31)};
    c.almacen = 1;
    c.agrupacion = CriteriosProductosEntregados::CCostoProducto;
    return c;
}

double gReporte = 1e9, gLectura = 1e9;
long gBases = 0, gEntregas = 0;

// The two statements of the report, every row read, nothing else.
void BM_LecturaDesnuda(benchmark::State& estado)
{
    BaseEntregados& b = Base();
    const CriteriosProductosEntregados c = Criterios();
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        gBases = gEntregas = 0;
        for (const CondicionSQL& s : {ConsultaBaseProductosEntregados(c), ConsultaEntregas(c)}) {
            const auto rs = b.con->Ejecuta(s.texto, s.valores);
            if (!rs) estado.SkipWithError("la consulta falló");
            long& n = gBases == 0 ? gBases : gEntregas;
            for (; rs && !rs->EOF_(); rs->MoveNext(), ++n)
                for (int i = 0; i < rs->Columnas().size(); ++i) benchmark::DoNotOptimize(rs->Campo(i));
        }
        gLectura = std::min(gLectura, t.nsecsElapsed() / 1e9);
    }
    estado.counters["bases"] = double(gBases);
    estado.counters["entregas"] = double(gEntregas);
}

void BM_ResumenCompuesto(benchmark::State& estado)
{
    BaseEntregados& b = Base();
    bench::MideImpresion(estado, std::make_shared<bench::SinSalida>(), gReporte, [&] {
        return ImprimeProductosEntregados(b.con, Criterios()) == FinProductosEntregados::Impreso;
    });
}

}  // namespace

BENCHMARK(BM_LecturaDesnuda)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ResumenCompuesto)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gReporte < 1e9 && gLectura < 1e9)
        std::printf("%s, %ld lineas base y %ld entregas: resumen %.3f s / lectura desnuda %.3f s = %.2f veces\n",
                    Base().pg ? "PostgreSQL" : "SQLite", gBases, gEntregas, gReporte, gLectura, gReporte / gLectura);
    return 0;
}
