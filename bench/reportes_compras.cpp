// The orders-made report over 100 000 order lines (one line per order, so the report prints as
// many order lines as the rows it reads), printed to PDF, against the bare select of the same
// rows printed line by line by the same printer. On SQLite by default; on the PostgreSQL server
// named by PROVEXA_PG (in a schema of its own, dropped at the end) when set.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "base_bench.h"
#include "platform/sql/estadisticas.h"
#include "catalogs/impresion_comun.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "purchasing/reportes_ordenes_compra.h"

using namespace provexa;
using namespace provexa::compras;

namespace {

constexpr int kLineas = 100000;

struct BaseCompras : bench::BaseBench {
    BaseCompras() : BaseBench(QStringLiteral("c.db"))
    {
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        EmpresaStock(100);
        con->Ejecuta(Serie(50) + QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) SELECT i + 101, "
                                                "'PROVEEDOR DE MATERIALES NUMERO ' || CAST(i + 101 AS VARCHAR(10)) FROM s"));
        // Order i + 1: type i % 5 + 1, supplier i % 50 + 101 (past the seeded ones), one of 365 days, every 20th cancelled.
        con->BeginTrans();
        con->Ejecuta(Serie(kLineas) +
                     QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, SMSC_Tipo1SolMA, DYD_ClaveDire,"
                                    " PRO_Clave, ORDC_EstatusC) SELECT i + 1, %1, i % 5 + 1, i % 30, i % 50 + 101,"
                                    " CASE WHEN i % 20 = 0 THEN 'C' ELSE '' END FROM s")
                         .arg(Fecha(QStringLiteral("i % 365"))));
        con->Ejecuta(Serie(kLineas) +
                     QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total)"
                                    " SELECT i + 1, 1, %1, (i % 1000) + 0.25 FROM s")
                         .arg(Codigo(QStringLiteral("i % 100"))));
        con->CommitTrans();
        // The server counts the loaded rows, as a site's has them; SQLite is left without counts,
        // as the program leaves it.
        sql::ActualizaEstadisticas(*con);
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(carpeta.filePath(QStringLiteral("r.pdf"))));
    }
    ~BaseCompras()
    {
        gImpresora.EstableceDestino(nullptr);
    }
};

BaseCompras& LaBaseCompras()
{
    static BaseCompras b;
    return b;
}

CriteriosReporteCompras TodoElAnio()
{
    CriteriosReporteCompras c;
    c.tipos = {false, true, true, true, true, true};
    c.fechas = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
    return c;
}

// The report's statement read and printed one row per line, nothing else.
void BM_SelectDesnudoImpreso100k(benchmark::State& estado)
{
    auto& b = LaBaseCompras();
    const CondicionSQL s = ConsultaOrdenesRealizadas(TodoElAnio());
    long filas = 0;
    for (auto _ : estado) {
        filas = 0;
        const auto rs = b.con->Ejecuta(s.texto, s.valores);
        if (!rs) estado.SkipWithError("la consulta falló");
        gImpresora.DatosEmpresa(DBINSGRAL().CIANOM, QString());
        gImpresora.IniciaDocumento();
        gImpresora.Titulo(QStringLiteral("RENGLONES"));
        const QString plantilla = QStringLiteral("###### ") + impresion::CampoTexto(12) + QLatin1Char(' ') +
                                  impresion::CampoTexto(60) + QStringLiteral(" #,###,###.#0");
        for (; rs && !rs->EOF_(); rs->MoveNext(), ++filas)
            gImpresora.ImprimeFormato(plantilla, NuloALargo(rs->Campo(0)),
                                      catalogos::FechaDiaMesAnio(NuloAFecha(rs->Campo(1))), NuloATexto(rs->Campo(5)),
                                      NuloADoble(rs->Campo(6)));
        gImpresora.TerminaDocumento();
    }
    estado.counters["filas"] = double(filas);
}

// The whole report: statement, order lines, totals and summary by type, to PDF.
void BM_OrdenesRealizadas100k(benchmark::State& estado)
{
    auto& b = LaBaseCompras();
    const CriteriosReporteCompras c = TodoElAnio();
    for (auto _ : estado)
        if (ImprimeOrdenesRealizadas(b.con, c) != FinReporteCompras::Impreso) estado.SkipWithError("el reporte falló");
    estado.counters["paginas"] = double(gImpresora.UltimoDocumento().paginas.size());
}

}  // namespace

BENCHMARK(BM_SelectDesnudoImpreso100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrdenesRealizadas100k)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
