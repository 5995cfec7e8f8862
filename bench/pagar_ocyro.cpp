// Paying orders from exercised journal entries: a run over 1 000 entries that each pay one
// order of 10 lines (the look-up, the paid mark, the claim, one ledger row per line under the
// lock of the budget keys, the commitment released, each order in its own transaction), against
// the bare insert of the same 10 000 ledger rows, one statement and one transaction per order,
// same database, same run. The accounting database's budget figures are not timed (they belong
// to the accounting product): a fixed figure stands in for them. On SQLite by default; on the
// PostgreSQL server named by PROVEXA_PG (in a schema of its own, dropped at the end) when set.
// Both sides run three times; after the benchmarks it prints the best and the median time of each
// and their ratios.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "base_bench.h"

#include "budget/comprometido.h"
#include "budget/procedimientos_presupuesto.h"
#include "core/esquema.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "purchasing/procedimientos_orden.h"
#include "treasury/marcas/pagar_ocyro.h"

using namespace provexa;

namespace {

constexpr int kPolizasBanco = 1000;
constexpr int kLineasOrdenBanco = 10;
const QDate kDiaBanco(2026, 3, 20);

struct BasePagos : bench::BaseBench {
    BasePagos() : BaseBench(QStringLiteral("pagos.db"))
    {
        InstalaEsquema(*con);
        RegistraProcedimientosPresupuesto();
        RegistraProcedimientosOrdenCompra();
        gConexion = con;
        gEmpClave = 1;
        Parametros().EMP_EnlaceContable = true;
        con->Ejecuta(pg ? QStringLiteral("SET session_replication_role = replica") : QStringLiteral("PRAGMA foreign_keys = OFF"));
        con->Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (1, 'PROVEEDOR')"));
        con->BeginTrans();
        for (int o = 1; o <= kPolizasBanco; ++o) {
            con->Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave, "
                                        "ORDC_PptoConImpuesto) VALUES (?, '2026-03-15 00:00:00', 1, 1)"),
                         {o});
            for (int i = 0; i < kLineasOrdenBanco; ++i)
                con->Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, "
                                            "SMSD_Cuenta, SMSD_CCostos, SMSD_Partida, ORDC_Cantidad, ORDC_Importe, "
                                            "ORDC_Total) VALUES (?, ?, 'P', ?, ?, ?, 1, ?, ?)"),
                             {o, i + 1, QStringLiteral("5101 01 %1").arg(o % 50, 3, 10, QLatin1Char('0')),
                              QStringLiteral("01 02 %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("211"),
                              QStringLiteral("%1.25").arg(10 + i), QStringLiteral("%1.29").arg(11 + i)});
        }
        con->CommitTrans();
    }
};

BasePagos& LaBasePagos()
{
    static BasePagos b;
    return b;
}

// Every iteration starts with no order paid, no ledger row and nothing committed.
void VaciaPagos(BasePagos& b)
{
    for (const char* t : {"COM_OrdenCompraPagada", "COM_VDReporteSolicPago", "COM_VDReporteSolicPagoSaldo",
                          "COM_VDPresupuestoComprometido", "COM_PresupuestoComprometido"})
        b.con->Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

// Seconds of each run of either side.
std::vector<double> gPago, gDesnuda;

// The best and the median of the runs.
std::pair<double, double> MejorYMedianaPagos(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return {t.front(), t[t.size() / 2]};
}

std::vector<marcas::PolizaEjercicio> PolizasBanco()
{
    std::vector<marcas::PolizaEjercicio> p;
    for (int o = 1; o <= kPolizasBanco; ++o)
        p.push_back({QStringLiteral("E"), o, kDiaBanco, QStringLiteral("PAGO OC=%1").arg(o)});
    return p;
}

void BM_PagaOrdenesDe1000Polizas(benchmark::State& estado)
{
    auto& b = LaBasePagos();
    const auto polizas = PolizasBanco();
    const FuenteAsignado asignado = [](const QString&, const QString&) { return Moneda::DeDoble(100000); };
    for (auto _ : estado) {
        estado.PauseTiming();
        VaciaPagos(b);
        estado.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const ContextoSesion ctx(b.con, nullptr, 1);
        const auto r = marcas::PagaDocumentosDePolizas(ctx, polizas, {}, asignado);
        gPago.push_back(t.nsecsElapsed() / 1e9);
        if (r.ordenes != kPolizasBanco || r.fallas != 0) {
            estado.SkipWithError("las órdenes no se pagaron");
            break;
        }
    }
}

void BM_InsercionDesnudaLibroDe1000Ordenes(benchmark::State& estado)
{
    // Each order's 10 ledger rows, every column the payment writes, one statement in a
    // transaction of its own.
    auto& b = LaBasePagos();
    QStringList filas;
    for (int i = 0; i < kLineasOrdenBanco; ++i)
        filas << QStringLiteral("(") + QStringLiteral("?, ").repeated(21) + QStringLiteral("?)");
    const QString sql = QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                       "QPC_Consecutivo, SPA_Folio, QPC_Tipo, QPC_FechaComprometido, QPC_FechaEjercido, "
                                       "QPC_Mes, QPC_Poliza, QPC_Beneficiario, QPC_Obra, QPC_Programa, QPC_SubPrograma, "
                                       "QPC_Comprometido, QPC_Liquidado, QPC_Saldo, qpc_acumulado, QPC_Asignado, "
                                       "QPC_Disponible, QPC_Cancelacion, QPC_PartidaAlterna) VALUES ") +
                        filas.join(QStringLiteral(", "));
    std::vector<QVariantList> lotes;
    for (int o = 1; o <= kPolizasBanco; ++o) {
        lotes.emplace_back();
        for (int i = 0; i < kLineasOrdenBanco; ++i)
            lotes.back() << QStringLiteral("5101 01 %1").arg(o % 50, 3, 10, QLatin1Char('0'))
                         << QStringLiteral("01 02 %1").arg(i, 2, 10, QLatin1Char('0')) << QStringLiteral("211") << o << o
                         << 2 << QDate(2026, 3, 15) << kDiaBanco << QStringLiteral("03") << QString::number(o)
                         << QStringLiteral("PROVEEDOR") << QString() << QString() << QString()
                         << QStringLiteral("0.0000") << QStringLiteral("%1.2900").arg(11 + i)
                         << QStringLiteral("-%1.2900").arg(11 + i) << QStringLiteral("%1.2900").arg(11 + i)
                         << QStringLiteral("100000.0000") << QStringLiteral("99990.0000") << 0 << 0;
    }
    const auto inserta = [&] {
        bool ok = true;
        for (const QVariantList& lote : lotes) {
            ok = ok && b.con->BeginTrans() && b.con->Ejecuta(sql, lote);
            ok = b.con->CommitTrans() && ok;
        }
        return ok;
    };
    for (auto _ : estado) {
        estado.PauseTiming();
        VaciaPagos(b);
        estado.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const bool ok = inserta();
        gDesnuda.push_back(t.nsecsElapsed() / 1e9);
        if (!ok) {
            estado.SkipWithError("la inserción falló");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_InsercionDesnudaLibroDe1000Ordenes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PagaOrdenesDe1000Polizas)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::AvisaReferenciasApagadas();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!gPago.empty() && !gDesnuda.empty()) {
        const auto [pMejor, pMediana] = MejorYMedianaPagos(gPago);
        const auto [dMejor, dMediana] = MejorYMedianaPagos(gDesnuda);
        std::printf("%s, %d órdenes de %d líneas: pago %.3f s (mediana %.3f) / inserción desnuda %.3f s (mediana %.3f) "
                    "= %.2f veces (medianas %.2f)\n",
                    LaBasePagos().pg ? "PostgreSQL" : "SQLite", kPolizasBanco, kLineasOrdenBanco, pMejor, pMediana,
                    dMejor, dMediana, pMejor / dMejor, pMediana / dMediana);
    }
    return 0;
}
