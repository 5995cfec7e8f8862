// The investment workbook of 1 000 contracts booked on 50 accounts and 5 programmes, each with its
// supervision line: the whole build (contracts read, names and budget figures looked up once per
// account and cost centre, cells written, file saved) against writing the same cells from figures
// computed beforehand and saving the file, same databases, same run. On SQLite by default; on
// the PostgreSQL server named by PROVEXA_PG (schemas of their own, dropped at the end) when set.
// After the benchmarks it prints the ratio of the best times.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <optional>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>
#include <vector>

#include "base_bench.h"
#include "accountinglink/base_contable.h"
#include "accountinglink/enlace_contable.h"
#include "budget/procedimientos_presupuesto.h"
#include "core/parametros.h"
#include "core/procedimientos_nucleo.h"
#include "core/sesion.h"
#include "platform/workbook/libro_excel.h"
#include "works/reporte_inversion.h"

using namespace provexa;
using namespace provexa::obras;

namespace {

// The contracts query and the cost-centre keys spell 50 and 5 out as literals (i % 50 % 5), so
// changing these counts means changing that SQL too. With 1000 contracts over 50 accounts, each
// account is shared by 20 contracts.
constexpr int kContratosInversion = 1000;
constexpr int kCuentasInversion = 50;

struct BaseInversion {
    // Holds the accounting connection open for the whole benchmark.
    std::optional<AlcanceContable> alcance;
    bench::BaseBench empresa{QStringLiteral("e.db")};
    bench::BaseBench contable{QStringLiteral("c.db")};
    QTemporaryDir carpeta;
    std::vector<ContratoInversion> precalculados;
    // Both times start at the largest double, so the first run always replaces them and a value
    // still above 1e9 tells main that the benchmark did not run.
    double libro = std::numeric_limits<double>::max();
    double celdas = std::numeric_limits<double>::max();

    BaseInversion()
    {
        bench::BaseBench& e = empresa;
        InstalaEsquema(*e.con);
        CreaBaseContable(*contable.con);
        RegistraProcedimientosNucleo();
        RegistraProcedimientosPresupuesto();
        // The report code works with these session globals, so they are set before the accounting
        // scope is entered and before any contract is read.
        gConexion = e.con;
        gEmpClave = 1;
        gConexionContable = contable.con;
        // The scope is an optional because a plain member would be built before the constructor
        // body, when gConexionContable does not yet point at this database.
        alcance.emplace();
        // Segment lengths of the keys inserted below: '6101 01 007' splits as 4, 2 and 3
        // characters, '01 03 01' as 2, 2 and 2.
        gLongitudesCuenta = {4, 2, 3};
        gLongitudesCCosto = {2, 2, 2};
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO");
        // Gives the SQL that pads a number to three digits in either engine's dialect: 7 becomes
        // '007'. The parentheses in the SQLite form are needed because || binds tighter than %, so
        // '000' || i % 50 would concatenate first.
        const auto tres = [](const bench::BaseBench& b, const QString& i) {
            return b.pg ? QStringLiteral("lpad(CAST(%1 AS TEXT), 3, '0')").arg(i)
                        : QStringLiteral("substr('000' || (%1), -3)").arg(i);
        };
        auto& c = *contable.con;
        c.BeginTrans();
        // Each number yields a pair of accounts, '6101 01 007' for the works and '6101 02 007' for
        // their supervision.
        c.Ejecuta(contable.Serie(kCuentasInversion) +
                  QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) SELECT "
                                 "'6101 01 ' || %1, 'OBRA PUBLICA ' || i, '', 'S', 'D', 3, 1 FROM s UNION ALL SELECT "
                                 "'6101 02 ' || %1, 'SUPERVISION ' || i, '', 'S', 'D', 3, 1 FROM s")
                      .arg(tres(contable, QStringLiteral("i"))));
        c.Ejecuta(contable.Serie(5) + QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) "
                                                     "SELECT '01 0' || (i + 1), 'PROGRAMA ' || i, 2, 0 FROM s UNION ALL "
                                                     "SELECT '01 0' || (i + 1) || ' 01', 'SUBPROGRAMA ' || i, 3, 1 FROM s"));
        c.Ejecuta(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) "
                                 "VALUES ('01', 'OBRAS PUBLICAS', 1, 0)"));
        // The cross join with k = 0 and 1 writes one budget row for each account of the pair. For
        // i = 7 these are '6101 01 007' and '6101 02 007', both on cost centre '01 03 01' (7 % 5 +
        // 1 = 3), with 1007 in PPVAL01 and 50007.25 in PPVAL12.
        c.Ejecuta(contable.Serie(kCuentasInversion) +
                  QStringLiteral("INSERT INTO [Presupuestos Adicionales] (PCTAS, PCONTAD, PPTIPO, PPREG, PPVAL01, PPVAL12) "
                                 "SELECT '6101 0' || (1 + j.k) || ' ' || %1, '01 0' || (i % 5 + 1) || ' 01', 'P', 'S', "
                                 "1000 + i, 50000.25 + i FROM s CROSS JOIN (SELECT 0 AS k UNION ALL SELECT 1) j")
                      .arg(tres(contable, QStringLiteral("i"))));
        c.CommitTrans();
        e.con->BeginTrans();
        // Account and cost centre must form a pair that has a budget row. Contract i = 57 gives 57
        // % 50 = 7, hence '6101 01 007' and '6101 02 007', and 7 % 5 + 1 = 3, hence '01 03 01',
        // the same key the budget insert made for 7.
        e.con->Ejecuta(e.Serie(kContratosInversion) +
                       QStringLiteral("INSERT INTO COM_VD_ControldeObra (OBR_Folio, OBR_FolioInterno, OBR_TipoObra, "
                                      "OBR_Estatus, OBR_Contrato, OBR_NumerodeObra, OBR_NombredeObra, OBR_Fondo, OBR_Origen, "
                                      "OBR_Cuenta, OBR_CCosto, OBR_CuentaSupervision, OBR_CCostoSupervision, OBR_Importe) "
                                      "SELECT i + 1, 0, 'ALTA', 'A', 'C-' || i, 'OB-' || i, 'PAVIMENTACION DE LA CALLE ' || i, "
                                      "'FISM', 'FEDERAL', '6101 01 ' || %1, '01 0' || (i % 50 % 5 + 1) || ' 01', "
                                      "'6101 02 ' || %1, '01 0' || (i % 50 % 5 + 1) || ' 01', 1000 FROM s")
                           .arg(tres(e, QStringLiteral("i % 50"))));
        e.con->CommitTrans();
        // PostgreSQL plans from gathered statistics, and freshly loaded tables have none until
        // they are analysed.
        if (e.pg) e.con->Ejecuta(QStringLiteral("ANALYZE"));
        if (contable.pg) contable.con->Ejecuta(QStringLiteral("ANALYZE"));
        // Reads the contracts once, outside any timing, for the cells-only benchmark. It has to
        // come last, since it needs the committed rows, the globals and the open accounting scope.
        ReporteInversion r;
        LeeContratosInversion(*e.con, contable.con, r, precalculados);
    }
};

// The databases are built on the first call and shared by both benchmarks. Each benchmark calls
// this before its timed loop, so the set-up is not measured.
BaseInversion& BaseInv()
{
    static BaseInversion b;
    return b;
}

// Times each call of construye and keeps the smallest in mejor, a field of the shared base that
// main reads afterwards. The callable creates its own workbook, so building and destroying it
// counts on both sides.
template <typename Construye>
void MideLibroInversion(benchmark::State& estado, double& mejor, Construye construye)
{
    BaseInversion& b = BaseInv();
    for (auto _ : estado) {
        // A timer apart from the library's own, because main needs the best single run and the
        // library reports an average over the iterations.
        QElapsedTimer t;
        t.start();
        if (!construye(b)) estado.SkipWithError("el libro no se escribió");
        mejor = std::min(mejor, t.nsecsElapsed() / 1e9);
    }
}

void BM_LibroInversion1000Contratos(benchmark::State& estado)
{
    MideLibroInversion(estado, BaseInv().libro, [](BaseInversion& b) {
        ReporteInversion r;
        r.carpeta = b.carpeta.path();
        LibroExcel libro;
        return GeneraReporteInversion(*b.empresa.con, b.contable.con, r, libro) == FinReporteInversion::Guardado;
    });
    // Each contract takes two lines, its own and its supervision's: 2000 in all.
    estado.counters["lineas"] = double(2 * kContratosInversion);
}

void BM_CeldasPrecalculadas1000Contratos(benchmark::State& estado)
{
    MideLibroInversion(estado, BaseInv().celdas, [](BaseInversion& b) {
        ReporteInversion r;
        LibroExcel libro;
        EscribeLibroInversion(libro, r, b.precalculados);
        // The size check fails the run if the constructor read fewer contracts than expected, as a
        // shorter workbook would distort the ratio. The milliseconds in the name give successive
        // runs different files.
        return b.precalculados.size() == size_t(kContratosInversion) &&
               libro.Guarda(b.carpeta.filePath(QStringLiteral("p%1.xlsx").arg(QDateTime::currentMSecsSinceEpoch())));
    });
}

}  // namespace

BENCHMARK(BM_CeldasPrecalculadas1000Contratos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LibroInversion1000Contratos)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const BaseInversion& b = BaseInv();
    // If a benchmark filter leaves either side out, its time is still the initial maximum and no
    // ratio is printed.
    if (b.libro < 1e9 && b.celdas < 1e9)
        std::printf("%s, %d contratos en %d cuentas: libro %.3f s / celdas precalculadas %.3f s = %.2f veces\n",
                    b.empresa.pg ? "PostgreSQL" : "SQLite", kContratosInversion, kCuentasInversion, b.libro, b.celdas,
                    b.libro / b.celdas);
    return 0;
}
