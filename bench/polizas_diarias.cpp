// A 31-day commitment-entry run (the procedure of each day over 500 ledger rows on 250 budget
// accounts, the day's entry of 501 rows written and committed on both sides) against a bare
// multi-row insert of the same journal rows, one statement a day, same databases, same run; and
// the same run with 10 and 100 times its rows of history in the ledger before it (the same
// accounts, 500 rows a day on the days before the run: 310 days and eight and a half years),
// which a run reads past through the ledger's date index. On SQLite by default; on the
// PostgreSQL server named by PROVEXA_PG (schemas of their own, dropped at the end) when set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <optional>
#include <limits>

#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/polizas_diarias.h"
#include "accounting/procedimientos_contabilidad.h"
#include "base_bench.h"
#include "libro_memorandum_bench.h"
#include "accountinglink/base_contable.h"
#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "insercion_polizas.h"
#include "platform/sql/estadisticas.h"

using namespace provexa;

namespace {

constexpr int kDiasCorrida = 31;
constexpr int kRenglonesLibroDia = 500;
const QDate kPrimerDiaCorrida{2024, 1, 1};

struct BaseCorridaPolizas {
    // Holds the accounting connection open for the whole benchmark.
    std::optional<AlcanceContable> alcance;
    bench::BaseBench empresa{QStringLiteral("e.db")};
    bench::BaseBench contable{QStringLiteral("c.db")};
    // The rows the run writes, day by day, for the bare insert.
    std::vector<std::vector<FilaPoliza>> lineas;
    double corrida = std::numeric_limits<double>::max();  // with no history
    double desnuda = std::numeric_limits<double>::max();
    int historia = 0;  // the ledger's rows before the run, in runs' worth

    BaseCorridaPolizas()
    {
        // Each day: 500 commitments on 250 budget accounts and two cost centres, with cents.
        bench::PreparaLibroMemorandum(empresa, contable, kDiasCorrida, kRenglonesLibroDia);
        alcance.emplace();
        for (int d = 0; d < kDiasCorrida; ++d) {
            const RecordsetRef rs = EjecutaSP(gConexion, true, QStringLiteral("CON_SP_PolizaCompromiso"),
                                              {kPrimerDiaCorrida.addDays(d).startOfDay(), QVariant(), gEmpClave});
            lineas.push_back(rs ? LineasPoliza(*rs, QString()).filas : std::vector<FilaPoliza>{});
        }
    }
    // History up to `veces` runs' worth of rows, written set-based on the days before the run,
    // day after day backwards, with movement numbers of their own; counted as a load is.
    bool Historia(int veces)
    {
        if (veces <= historia) return true;
        const int desde = historia * kDiasCorrida * kRenglonesLibroDia;
        const int filas = (veces - historia) * kDiasCorrida * kRenglonesLibroDia;
        const QString i = QStringLiteral("(s.i + %1)").arg(desde);
        const QString antes = QStringLiteral("(1 + %1 / %2)").arg(i).arg(kRenglonesLibroDia);
        const QString dia = empresa.pg ? QStringLiteral("CAST(DATE '2024-01-01' - %1 AS TIMESTAMP)").arg(antes)
                                       : QStringLiteral("date('2024-01-01', '-' || %1 || ' days') || ' 00:00:00'").arg(antes);
        const QString cuenta = empresa.pg ? QStringLiteral("'5101 ' || lpad(CAST(%1 %% 250 AS TEXT), 3, '0')").arg(i)
                                          : QStringLiteral("'5101 ' || substr('000' || (%1 % 250), -3)").arg(i);
        empresa.con->BeginTrans();
        empresa.con->Ejecuta(empresa.Serie(filas) +
                             QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                            "QPC_Consecutivo, QPC_FechaComprometido, QPC_FechaEjercido, QPC_Comprometido, "
                                            "QPC_Liquidado) SELECT %1, CASE WHEN %3 %% 2 = 0 THEN '01 02 03' ELSE "
                                            "'01 02 04' END, '001', 1000000 + %3, %2, %2, 100 + (%3 %% 97) + 0.25, 50 FROM s")
                                 .arg(cuenta, dia, i)
                                 .replace(QStringLiteral("%%"), QStringLiteral("%")));
        if (!empresa.con->CommitTrans()) return false;
        historia = veces;
        return sql::ActualizaEstadisticas(*empresa.con, {QStringLiteral("COM_VDReporteSolicPago")});
    }
    DatosCorridaPolizas Datos() const
    {
        DatosCorridaPolizas d;
        d.inicio = kPrimerDiaCorrida;
        d.fin = kPrimerDiaCorrida.addDays(kDiasCorrida - 1);
        d.tipo = QStringLiteral("D");
        d.numero = 1;
        d.concepto = QStringLiteral("COMPROMISOS DEL DIA");
        d.usuario = 1;
        d.hoy = kPrimerDiaCorrida;
        return d;
    }
    // The entries and what they booked: each round books the days afresh under the same numbers.
    void Vacia()
    {
        contable.con->Ejecuta(QStringLiteral("DELETE FROM [Polizas Diario]"));
        contable.con->Ejecuta(QStringLiteral("DELETE FROM ORIGENPOL"));
        // The company's claims of those entries go with them, or the next round books only
        // what the earlier one did not.
        empresa.con->Ejecuta(QStringLiteral("DELETE FROM CON_PolizaReclamo"));
    }
    long Filas()
    {
        const auto rs = contable.con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]"));
        return rs && !rs->EOF_() ? rs->Campo(0).toLongLong() : -1;
    }
    long Esperadas() const
    {
        long n = 0;
        for (const auto& l : lineas) n += long(l.size()) + 1;
        return n;
    }
};

BaseCorridaPolizas& LaBaseCorrida()
{
    static BaseCorridaPolizas b;
    return b;
}

void BM_InsercionDesnudaDiaria(benchmark::State& estado)
{
    auto& b = LaBaseCorrida();
    const DatosCorridaPolizas d = b.Datos();
    for (auto _ : estado) {
        estado.PauseTiming();
        b.Vacia();
        estado.ResumeTiming();
        QElapsedTimer t;
        t.start();
        for (int dia = 0; dia < kDiasCorrida; ++dia) {
            EncabezadoPoliza e;
            e.tipo = d.tipo;
            e.numero = dia + 1;
            e.usuario = d.usuario;
            e.fecha = kPrimerDiaCorrida.addDays(dia);
            e.escrita = d.hoy;
            e.cabecera = PiezasConcepto(d.concepto, 1);
            if (!bench::InsercionDesnudaPoliza(*b.contable.con, b.contable.pg, e, b.lineas[dia])) {
                estado.SkipWithError("la inserción falló");
                return;
            }
        }
        b.desnuda = std::min(b.desnuda, t.nsecsElapsed() / 1e9);
    }
    if (b.Filas() != b.Esperadas()) estado.SkipWithError("faltan renglones");
    estado.counters["renglones"] = double(b.Esperadas());
}

// The run with `estado.range(0)` runs' worth of history before it (benchmarks run in the
// order given: the history only grows).
void BM_CorridaPolizasDiarias(benchmark::State& estado)
{
    auto& b = LaBaseCorrida();
    const int veces = int(estado.range(0));
    if (!b.Historia(veces)) {
        estado.SkipWithError("la historia no se escribió");
        return;
    }
    const auto clase = ClasePolizaCuentasOrden(ClaseCuentasOrden::Compromiso);
    double mejor = std::numeric_limits<double>::max();
    for (auto _ : estado) {
        estado.PauseTiming();
        b.Vacia();
        estado.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const auto r = CorrePolizasDiariasDeSesion(*clase, b.Datos());
        if (r.polizas != kDiasCorrida) {
            estado.SkipWithError("la corrida no escribió todas las pólizas");
            break;
        }
        mejor = std::min(mejor, t.nsecsElapsed() / 1e9);
    }
    if (b.Filas() != b.Esperadas()) estado.SkipWithError("faltan renglones");
    if (veces == 0) b.corrida = mejor;
    estado.counters["historia"] = double(veces);
    estado.counters["frente_desnuda"] = mejor / b.desnuda;
    estado.counters["frente_sin_historia"] = mejor / b.corrida;
}

}  // namespace

BENCHMARK(BM_InsercionDesnudaDiaria)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CorridaPolizasDiarias)->Arg(0)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
