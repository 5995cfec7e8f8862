// Committing a purchase order of 1 000 lines (both committed tables) against a bare prepared
// insert of the order's 1 000 ledger rows, same database, same run. On SQLite by default; on
// the PostgreSQL server named by PROVEXA_PG (in a schema of its own, dropped at the end) when
// it is set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "budget/procedimientos_presupuesto.h"
#include "core/basedatos.h"
#include "core/esquema.h"

using namespace provexa;

namespace {

constexpr int kLineas = 1000;

struct Base {
    QTemporaryDir carpeta;
    ConexionRef con;
    QString esquema;
    Base()
    {
        const QString pg = qEnvironmentVariable("PROVEXA_PG");
        if (pg.isEmpty()) {
            con = std::make_shared<sql::Conexion>(sql::DatosConexion::SQLite(carpeta.filePath(QStringLiteral("b.db"))));
            con->Abre();
        } else {
            esquema = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
            auto admin = std::make_shared<sql::Conexion>(sql::DatosConexion::PostgreSQL(pg));
            admin->Abre();
            admin->Ejecuta(QStringLiteral("CREATE SCHEMA ") + esquema);
            auto datos = sql::DatosConexion::PostgreSQL(pg);
            datos.opciones = QStringLiteral("options=-csearch_path=") + esquema;
            con = std::make_shared<sql::Conexion>(datos);
            con->Abre();
        }
        InstalaEsquema(*con);
        RegistraProcedimientosPresupuesto();
        con->Ejecuta(pg.isEmpty() ? QStringLiteral("PRAGMA foreign_keys = OFF")
                                  : QStringLiteral("SET session_replication_role = replica"));
        con->Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasAcopladasConCCosto (EMP_Cuenta) VALUES ('2101')"));
        con->Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave) "
                                    "VALUES (1, '2026-03-15 00:00:00', 1)"));
        con->BeginTrans();
        for (int i = 0; i < kLineas; ++i)
            con->Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                                        "SMSD_CCostos, SMSD_Partida, ORDC_Importe, ORDC_Total) VALUES (1, ?, 'P', ?, ?, ?, ?, ?)"),
                         {i + 1, QStringLiteral("%1 01 %2").arg(i % 2 ? 2101 : 5101).arg(i / 10, 3, 10, QLatin1Char('0')),
                          QStringLiteral("01 02 %1").arg(i % 10, 2, 10, QLatin1Char('0')), QStringLiteral("%1").arg(i % 7),
                          10.0 + i * 0.01, 11.6 + i * 0.01});
        con->CommitTrans();
    }
    ~Base()
    {
        if (esquema.isEmpty()) return;
        con.reset();
        auto admin = std::make_shared<sql::Conexion>(sql::DatosConexion::PostgreSQL(qEnvironmentVariable("PROVEXA_PG")));
        if (admin->Abre()) admin->Ejecuta(QStringLiteral("DROP SCHEMA ") + esquema + QStringLiteral(" CASCADE"));
    }
};

Base& LaBase()
{
    static Base b;
    return b;
}

void BM_ComprometeOrden1000Lineas(benchmark::State& estado)
{
    auto& b = LaBase();
    for (auto _ : estado) {
        b.con->BeginTrans();
        benchmark::DoNotOptimize(EjecutaSP(b.con, true, QStringLiteral("COM_ComprometePresupuesto"), {1}));
        b.con->CommitTrans();
    }
}

void BM_InsercionDesnudaLibro1000Filas(benchmark::State& estado)
{
    auto& b = LaBase();
    QSqlQuery q(b.con->db());
    for (auto _ : estado) {
        estado.PauseTiming();
        b.con->Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago"));
        estado.ResumeTiming();
        b.con->BeginTrans();
        q.prepare(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                                 "SPA_Folio, QPC_Tipo, QPC_Comprometido) VALUES (?, ?, ?, ?, 1, 2, ?)"));
        for (int i = 0; i < kLineas; ++i) {
            q.bindValue(0, QStringLiteral("5101 01 %1").arg(i / 10));
            q.bindValue(1, QStringLiteral("01 02 %1").arg(i % 10));
            q.bindValue(2, QStringLiteral("1"));
            q.bindValue(3, 1);
            q.bindValue(4, 10.0 + i);
            q.exec();
        }
        b.con->CommitTrans();
    }
}

}  // namespace

BENCHMARK(BM_InsercionDesnudaLibro1000Filas);
BENCHMARK(BM_ComprometeOrden1000Lineas);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
