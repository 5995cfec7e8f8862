// Regenerating a commitment ledger of 1 000 000 rows (1 000 accounts of 1 000 movements each,
// spread over 40 cost centres, half of the accounts coupled with cost centre; commitments,
// exercises and cancellations over a year) against a bare insert of the same rows copied from
// a table of the same shape, same database, same run. On SQLite by default; on the
// PostgreSQL server named by PROVEXA_PG (in a schema of its own, dropped at the end) when set.
// After the runs it prints the ratio of the best and of the median times.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "base_bench.h"
#include "budget/procedimientos_presupuesto.h"
#include "budget/regenera_saldos.h"
#include "core/basedatos.h"
#include "core/esquema.h"
#include "core/parametros.h"
#include "platform/sql/estadisticas.h"
#include "turnos_bench.h"

using namespace provexa;

namespace {

constexpr int kFilas = 1000000;

struct Base : bench::BaseBench {
    Base() : BaseBench(QStringLiteral("b.db"))
    {
        InstalaEsquema(*con);
        RegistraProcedimientosPresupuesto();
        gConexion = con;
        gLongitudesCuenta = {4, 2, 3};
        gLongitudesCCosto = {2, 2, 2};
        Parametros().EMP_NivelesCuenta = 3;
        Parametros().EMP_PttosNivelPartidaenCuenta = 1;
        Parametros().EMP_PttosNivelLineaenCuenta = 3;

        // Row i: account i mod 1000 (major account 5102, coupled, from 500 on), its movement
        // number i div 1000, dated through the year, on one of 40 cost centres.
        con->Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasAcopladasConCCosto (EMP_Cuenta) VALUES ('5102')"));
        const QString serie = pg ? QStringLiteral("generate_series(0, %1) AS s(i)").arg(kFilas - 1)
                                 : QStringLiteral("s");
        const QString tres = pg ? QStringLiteral("lpad(CAST(i % 1000 AS TEXT), 3, '0')")
                                : QStringLiteral("substr('000' || (i % 1000), -3)");
        const QString fecha = pg ? QStringLiteral("CAST(DATE '2026-01-01' + (i / 1000) % 365 AS TIMESTAMP)")
                                 : QStringLiteral("date('2026-01-01', '+' || ((i / 1000) % 365) || ' days') || ' 00:00:00'");
        const QString con_ = pg ? QString()
                                : QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s "
                                                 "WHERE i < %1) ").arg(kFilas - 1);
        con->Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                    "QPC_Consecutivo, SPA_Folio, QPC_Tipo, QPC_FechaComprometido, QPC_Poliza, "
                                    "QPC_Beneficiario, QPC_Comprometido, QPC_Liquidado, QPC_Asignado, QPC_Cancelacion) ") +
                     con_ +
                     QStringLiteral("SELECT CASE WHEN i %% 1000 < 500 THEN '5101 01 ' ELSE '5102 01 ' END || %1, "
                                    "'0' || CAST((i / 1000) %% 5 + 1 AS VARCHAR(2)) || ' 0' || "
                                    "CAST((i / 5000) %% 8 + 1 AS VARCHAR(2)) || ' 01', %1, i / 1000 + 1, i, 2, %2, '', "
                                    "'PROVEEDOR', "
                                    "CASE WHEN i %% 3 = 0 THEN 100 ELSE 0 END, "
                                    "CASE WHEN i %% 50 = 2 THEN -10 WHEN i %% 3 = 1 THEN 30 ELSE 0 END, 100000, "
                                    "CASE WHEN i %% 50 = 2 THEN 1 ELSE 0 END FROM %3")
                         .arg(tres, fecha, serie)
                         .replace(QStringLiteral("%%"), QStringLiteral("%")));
        con->Ejecuta(QStringLiteral("CREATE TABLE libro_copia AS SELECT * FROM COM_VDReporteSolicPago"));
    }
    long Filas()
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago"));
        return rs && !rs->EOF_() ? rs->Campo(0).toLongLong() : -1;
    }
    void Vacia() { con->Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago")); }
    bool Copia()
    {
        con->BeginTrans();
        con->Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago SELECT * FROM libro_copia"));
        return con->CommitTrans();
    }
};

Base& LaBase()
{
    static Base b;
    return b;
}

// The regeneration against the bare insert, printed as a ratio after the runs.
bench::TiemposEnTurnos gTiemposLibro;

void BM_InsercionDesnudaLibro1M(benchmark::State& estado)
{
    auto& b = LaBase();
    for (auto _ : estado) {
        estado.PauseTiming();
        b.Vacia();
        estado.ResumeTiming();
        if (!bench::MideVuelta(gTiemposLibro.otro, [&] { return b.Copia(); })) estado.SkipWithError("la copia falló");
    }
    if (b.Filas() != kFilas) estado.SkipWithError("el libro no quedó completo");
}

void BM_RegeneraLibro1M(benchmark::State& estado)
{
    auto& b = LaBase();
    for (auto _ : estado) {
        // Every run starts from the ledger as written, none of its figures computed, and counted
        // as a load leaves it. (The rebuild's plan does not depend on the count: the first
        // round, before any count, plans as the others do.)
        estado.PauseTiming();
        b.Vacia();
        b.Copia();
        sql::ActualizaEstadisticas(*b.con, {QStringLiteral("COM_VDReporteSolicPago")});
        estado.ResumeTiming();
        if (!bench::MideVuelta(gTiemposLibro.uno, [&] {
                const ResultadoRegeneracion r = RegeneraSaldosLibro(b.con, QString(), QString());
                return r.ok && r.filas == kFilas;
            })) {
            estado.SkipWithError("la regeneración falló");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_InsercionDesnudaLibro1M)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RegeneraLibro1M)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gTiemposLibro.Imprime(LaBase().pg ? "PostgreSQL" : "SQLite", "regeneración", "inserción desnuda");
    return 0;
}
