// What issuing a purchase order of 1 000 lines does to the budget: the lock of its budget keys,
// the commitment (both committed tables) and one ledger row per budget line, in the order's
// transaction, against a bare insert of the order's 1 000 ledger rows in one multi-row
// statement, same database, same run. The order is checked against its budget with the
// committed amounts as they stand under the lock; the accounting database's figures are not
// timed (they belong to the accounting product): fixed figures stand in for them. On SQLite by
// default; on the PostgreSQL server named by PROVEXA_PG (in a schema of its own, dropped at the
// end) when it is set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include "budget/comprometido.h"
#include "budget/procedimientos_presupuesto.h"
#include "core/basedatos.h"
#include "core/esquema.h"
#include "core/parametros.h"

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
        Parametros().EMP_EnlaceContable = true;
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

// Every iteration starts from an empty ledger and empty committed tables.
void Vacia(Base& b)
{
    for (const char* t : {"COM_VDReporteSolicPago", "COM_VDPresupuestoComprometido", "COM_PresupuestoComprometido"})
        b.con->Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

void BM_ComprometeOrdenConLibro1000Lineas(benchmark::State& estado)
{
    auto& b = LaBase();
    const FuenteAsignado asignado = [](const QString&, const QString&) { return Moneda::DeDoble(100000); };
    const FuenteCifras cifras = [](int, const QString&, const QString&) {
        CifrasContables c;
        c.porCCosto = c.hayPresupuesto = c.hayNaturaleza = true;
        c.asignado = Moneda::DeDoble(100000);
        return std::optional<CifrasContables>(c);
    };
    for (auto _ : estado) {
        estado.PauseTiming();
        Vacia(b);
        estado.ResumeTiming();
        b.con->BeginTrans();
        const ResultadoCompromiso r = CompruebaYComprometeOrden(*b.con, 1, true, QStringLiteral("PROVEEDOR"), cifras, asignado);
        if (!b.con->CommitTrans() || !r.ok || !r.rechazadas.empty()) estado.SkipWithError("el compromiso falló");
    }
}

void BM_InsercionDesnudaLibro1000Filas(benchmark::State& estado)
{
    // The same 1 000 ledger rows, every column the order writes: one multi-row statement on
    // PostgreSQL; on SQLite statements of 50 rows, its fastest form (binding slows down with
    // the number of values in one statement).
    auto& b = LaBase();
    const int porSentencia = b.esquema.isEmpty() ? 50 : kLineas;
    QStringList filas;
    QVariantList v;
    for (int i = 0; i < porSentencia; ++i) filas << QStringLiteral("(") + QStringLiteral("?, ").repeated(21) + QStringLiteral("?)");
    const QString sql = QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                       "QPC_Consecutivo, SPA_Folio, QPC_Tipo, QPC_FechaComprometido, QPC_FechaEjercido, "
                                       "QPC_Mes, QPC_Poliza, QPC_Beneficiario, QPC_Obra, QPC_Programa, QPC_SubPrograma, "
                                       "QPC_Comprometido, QPC_Liquidado, QPC_Saldo, qpc_acumulado, QPC_Asignado, "
                                       "QPC_Disponible, QPC_Cancelacion, QPC_PartidaAlterna) VALUES ") +
                        filas.join(QStringLiteral(", "));
    std::vector<QVariantList> lotes;
    for (int i = 0; i < kLineas; ++i) {
        if (i % porSentencia == 0) lotes.emplace_back();
        lotes.back() << QStringLiteral("5101 01 %1").arg(i / 10) << QStringLiteral("01 02 %1").arg(i % 10)
                     << QStringLiteral("1") << 1 << 1 << 2 << QDate(2026, 3, 15) << QVariant() << QStringLiteral("03")
                     << QString() << QStringLiteral("PROVEEDOR") << QString() << QStringLiteral("PROGRAMA")
                     << QStringLiteral("SUBPROGRAMA") << 10.0 + i << 0 << 10.0 + i << 0 << 100000 << 100000 << 0 << 0;
    }
    const auto inserta = [&] {
        bool ok = b.con->BeginTrans();
        for (const QVariantList& lote : lotes) ok = ok && b.con->Ejecuta(sql, lote);
        return b.con->CommitTrans() && ok;
    };
    // Prepared once before the timing, as the writer's statements are by its first order.
    inserta();
    for (auto _ : estado) {
        estado.PauseTiming();
        Vacia(b);
        estado.ResumeTiming();
        if (!inserta()) estado.SkipWithError("la inserción falló");
    }
}

}  // namespace

BENCHMARK(BM_InsercionDesnudaLibro1000Filas);
BENCHMARK(BM_ComprometeOrdenConLibro1000Lineas);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
