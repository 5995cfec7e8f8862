// The 31-day commitment-entry run over days it already posted (each day's claim read, its entry
// looked for in accounting, the ledger read again, nothing new written), beside none, one and ten
// years of other days' journal in [Polizas Diario] (146 000 rows a year: ten entries of 40 rows a
// day), against the same run with no journal beside it: what a day's look-up of its own entries
// costs as the journal grows. The ledger is the one of `polizas_diarias` (500 rows a day on 250
// budget accounts). On SQLite by default; on the PostgreSQL server named by PROVEXA_PG (schemas of
// their own, dropped at the end) when set; the journal's statistics are taken after each load.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <limits>
#include <optional>

#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/polizas_diarias.h"
#include "accounting/procedimientos_contabilidad.h"
#include "accountinglink/base_contable.h"
#include "accountinglink/enlace_contable.h"
#include "base_bench.h"
#include "libro_memorandum_bench.h"
#include "core/basedatos.h"
#include "platform/sql/estadisticas.h"

using namespace provexa;

namespace {

constexpr int kDiasPosteados = 31;
constexpr int kLibroPorDia = 500;
constexpr int kDiarioPorDia = 400;  // other days' journal rows: ten entries of 40 rows
constexpr int kDiasPorAnio = 365;
const QDate kPrimerDiaPosteado{2024, 1, 1};

struct BaseDiaPosteado {
    std::optional<AlcanceContable> alcance;
    bench::BaseBench empresa{QStringLiteral("e.db")};
    bench::BaseBench contable{QStringLiteral("c.db")};
    int anios = 0;  // years of journal before the run's days
    double sinDiario = std::numeric_limits<double>::max();
    bool posteado = false;

    BaseDiaPosteado()
    {
        bench::PreparaLibroMemorandum(empresa, contable, kDiasPosteados, kLibroPorDia);
        alcance.emplace();
    }
    DatosCorridaPolizas Datos() const
    {
        DatosCorridaPolizas d;
        d.inicio = kPrimerDiaPosteado;
        d.fin = kPrimerDiaPosteado.addDays(kDiasPosteados - 1);
        d.tipo = QStringLiteral("D");
        d.numero = 1;
        d.concepto = QStringLiteral("COMPROMISOS DEL DIA");
        d.usuario = 1;
        d.hoy = kPrimerDiaPosteado;
        return d;
    }
    // The run's days posted once, before any timing.
    bool Postea()
    {
        if (posteado) return true;
        const auto clase = ClasePolizaCuentasOrden(ClaseCuentasOrden::Compromiso);
        posteado = CorrePolizasDiariasDeSesion(*clase, Datos()).polizas == kDiasPosteados;
        return posteado;
    }
    // Journal up to `hasta` years on the days before the run's (the same type and user, numbers
    // 100 to 109 each day), written set-based, then its statistics taken.
    bool Diario(int hasta)
    {
        if (hasta <= anios) return true;
        const int desde = anios * kDiasPorAnio * kDiarioPorDia;
        const int filas = (hasta - anios) * kDiasPorAnio * kDiarioPorDia;
        const QString i = QStringLiteral("(s.i + %1)").arg(desde);
        const QString antes = QStringLiteral("(1 + %1 / %2)").arg(i).arg(kDiarioPorDia);
        const QString fecha = contable.pg ? QStringLiteral("CAST(DATE '2024-01-01' - %1 AS TIMESTAMP)").arg(antes)
                                          : QStringLiteral("date('2024-01-01', '-' || %1 || ' days') || ' 00:00:00'").arg(antes);
        const QString mes = contable.pg ? QStringLiteral("CAST(EXTRACT(MONTH FROM %1) AS SMALLINT)").arg(fecha)
                                        : QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(fecha);
        // Row 0 of each entry is its header, the others its lines, debits and credits in turn.
        const QString renglon = QStringLiteral("(%1 % 40)").arg(i);
        contable.con->BeginTrans();
        contable.con->Ejecuta(
            contable.Serie(filas) +
            QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PMES, PTPOL, PNPOL, PFEC, PCONC, PDH, PIMP, PBCU, PCONTAD, "
                           "PCONCILIA, PCNC1, PCNC2, PMUSUARIO, PMFECHA, PDOLAR, PFLUJOE, PAGADO, FECPAGO, NOIETU, REFERENCIA1, "
                           "REFERENCIA2) SELECT CASE WHEN %1 = 0 THEN '' ELSE '8201 01' END, %2, 'D', 100 + (%3 / 40) % 10, "
                           "%4, 'HISTORIA', CASE WHEN %1 = 0 THEN '' WHEN %1 % 2 = 1 THEN 'D' ELSE 'H' END, "
                           "CASE WHEN %1 = 0 THEN 0 ELSE 10.25 END, '', '', '', %1, CASE WHEN %1 = 0 THEN 1 ELSE 0 END, 1, "
                           "%4, 0, '', 0, %4, 0, 0, '' FROM s")
                .arg(renglon, mes, i, fecha));
        if (!contable.con->CommitTrans()) return false;
        const auto rs = contable.con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PFEC < ?"),
                                              {kPrimerDiaPosteado.startOfDay()});
        if (!rs || rs->EOF_() || rs->Campo(0).toLongLong() != qlonglong(hasta) * kDiasPorAnio * kDiarioPorDia) return false;
        anios = hasta;
        return sql::ActualizaEstadisticas(*contable.con, {QStringLiteral("[Polizas Diario]")});
    }
};

BaseDiaPosteado& LaBaseDiaPosteado()
{
    static BaseDiaPosteado b;
    return b;
}

// The run again over its posted days with `estado.range(0)` years of journal beside them
// (benchmarks run in the order given: the journal only grows).
void BM_DiasPosteadosConDiario(benchmark::State& estado)
{
    auto& b = LaBaseDiaPosteado();
    const int anios = int(estado.range(0));
    if (!b.Postea() || !b.Diario(anios)) {
        estado.SkipWithError("la preparación falló");
        return;
    }
    const auto clase = ClasePolizaCuentasOrden(ClaseCuentasOrden::Compromiso);
    double mejor = std::numeric_limits<double>::max();
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        const auto r = CorrePolizasDiariasDeSesion(*clase, b.Datos());
        const double s = t.nsecsElapsed() / 1e9;
        if (r.polizas != 0 || r.fin != ResultadoCorridaPolizas::Fin::Terminada) {
            estado.SkipWithError("la corrida escribió o falló");
            break;
        }
        mejor = std::min(mejor, s);
    }
    if (anios == 0) b.sinDiario = mejor;
    estado.counters["anios"] = double(anios);
    estado.counters["renglones_diario"] = double(anios) * kDiasPorAnio * kDiarioPorDia;
    estado.counters["frente_sin_diario"] = mejor / b.sinDiario;
}

}  // namespace

BENCHMARK(BM_DiasPosteadosConDiario)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
