// What issuing a purchase order of 1 000 lines does to the budget: the lock of its budget keys,
// the commitment (both committed tables) and one ledger row per budget line, in the order's
// transaction, against a bare insert of the order's 1 000 ledger rows in one multi-row
// statement, same database, same run. And the whole issue of such an order from its quotation
// (GeneraOrdenCompra: turns, quotation claimed, header, data, lines, marks, terms, budget and
// ledger) against the bare insert of its header and lines, at 1 000 and at 10 000 lines: the
// issue grows as its rows do when both ratios match. The two are timed in turns, round after
// round, so a change of the shared machine's load falls on both alike, and each round's CPU time
// is kept beside its wall-clock time (this process's, plus the server process's on PostgreSQL):
// under a heavy load the wall clock counts the waits for a processor too. The order is checked
// against its budget with the committed amounts as they stand under the lock; the accounting
// database's figures are not timed (they belong to the accounting product): fixed figures stand
// in for them. On SQLite by default; on the PostgreSQL server named by PROVEXA_PG (in a schema of
// its own, dropped at the end) when it is set. After the runs it prints each ratio of the best
// and of the median times, and the machine's load average.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "base_bench.h"
#include "budget/comprometido.h"
#include "budget/procedimientos_presupuesto.h"
#include "core/basedatos.h"
#include "core/esquema.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "platform/sql/lote_filas.h"
#include "turnos_bench.h"
#include "purchasing/forma_pago.h"
#include "purchasing/generacion_orden.h"

using namespace provexa;

namespace {

constexpr int kLineas = 1000;

struct Base {
    QTemporaryDir carpeta;
    ConexionRef con;
    QString esquema;
    long servidor = 0;  // PostgreSQL: the process id of the connection's server process
    Base()
    {
        const QString pg = qEnvironmentVariable("PROVEXA_PG");
        if (pg.isEmpty()) {
            con = std::make_shared<sql::Conexion>(sql::DatosConexion::SQLite(carpeta.filePath(QStringLiteral("b.db"))));
            con->Abre();
            // The log is copied into the database untimed before every round (VaciaOrdenSinRastro),
            // never by the commit that passes SQLite's threshold of a thousand pages: an order of
            // ten thousand lines passes it on its own and its bare insert does not, so the timed
            // commit of one side alone would copy its pages back into the database.
            con->Ejecuta(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        } else {
            esquema = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
            auto admin = std::make_shared<sql::Conexion>(sql::DatosConexion::PostgreSQL(pg));
            admin->Abre();
            admin->Ejecuta(QStringLiteral("CREATE SCHEMA ") + esquema);
            auto datos = sql::DatosConexion::PostgreSQL(pg);
            datos.opciones = QStringLiteral("options=-csearch_path=") + esquema;
            con = std::make_shared<sql::Conexion>(datos);
            con->Abre();
            if (const auto rs = con->Ejecuta(QStringLiteral("SELECT pg_backend_pid()")); rs && !rs->EOF_())
                servidor = rs->Campo(0).toLongLong();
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

// Each operation's times against its bare insert's, printed as ratios after the runs.
bench::TiemposEnTurnos gTiemposCompromiso;
// The order's against its bare insert's, by its number of lines: wall clock and CPU time.
std::map<int, bench::TiemposEnTurnos> gTiemposOrden, gCpuOrden;

// CPU seconds of this process and of the server process `servidor` (0: none; the server runs on
// this machine, its time read in nanoseconds from /proc, as clock ticks would be too coarse for
// an order of a thousand lines).
double CpuOrden(long servidor)
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    double s = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    if (servidor <= 0) return s;
    QFile f(QStringLiteral("/proc/%1/schedstat").arg(servidor));
    if (f.open(QIODevice::ReadOnly)) s += double(f.readAll().split(' ').value(0).toLongLong()) / 1e9;
    return s;
}

Base& LaBase()
{
    static Base b;
    return b;
}

// Every iteration starts from an empty ledger and empty committed tables. On PostgreSQL they are
// truncated: the rows a delete leaves dead stay in the tables and their indexes for as long as
// any session of the shared server holds an older snapshot, and each round would read more of
// them than the one before.
void Vacia(Base& b)
{
    for (const char* t : {"COM_VDReporteSolicPago", "COM_VDReporteSolicPagoSaldo", "COM_VDPresupuestoComprometido",
                          "COM_PresupuestoComprometido"})
        if (!b.con->Ejecuta(QStringLiteral("%1 %2")
                                .arg(b.esquema.isEmpty() ? QStringLiteral("DELETE FROM") : QStringLiteral("TRUNCATE"),
                                     QLatin1String(t))))
            std::fprintf(stderr, "No se vació %s\n", t);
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
        const bool ok = bench::MideVuelta(gTiemposCompromiso.uno, [&] {
            b.con->BeginTrans();
            const ContextoSesion ctx(b.con, nullptr, 1);
            const ResultadoCompromiso r =
                CompruebaYComprometeOrden(ctx, *b.con, 1, true, QStringLiteral("PROVEEDOR"), cifras, asignado);
            return b.con->CommitTrans() && r.ok && r.rechazadas.empty();
        });
        if (!ok) {
            estado.SkipWithError("el compromiso falló");
            break;
        }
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
    // Prepared once before the timing, as the writer's statements are by its first order. The
    // benchmark library calls this function more than once: the rows an earlier call left are
    // deleted first, or the warm-up fails on their keys.
    Vacia(b);
    if (!inserta()) estado.SkipWithError("la inserción falló");
    for (auto _ : estado) {
        estado.PauseTiming();
        Vacia(b);
        estado.ResumeTiming();
        if (!bench::MideVuelta(gTiemposCompromiso.otro, inserta)) {
            estado.SkipWithError("la inserción falló");
            break;
        }
    }
}

// The order of `lineas` lines as the window hands it, from quotation `lineas`-1-1 of request
// `lineas`, which asks for one of each product the order takes: each order is checked against a
// request of its own size, so the larger order does not carry a larger request than its lines
// (the check reads the request's rows of the order's products).
compras::orden::OrdenAGenerar OrdenDeBanco(Base& b, int lineas)
{
    static std::set<int> preparadas;
    if (preparadas.empty()) {
        RegistraProcedimientosCompras();
        gSegmentosProducto = {};
        gSegmentosProducto[1] = QStringLiteral("XXXXXXXXXX");
    }
    if (preparadas.insert(lineas).second) {
        b.con->Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_ConsecCOM, SMSC_ValidaPresupuesto) "
                                      "VALUES (?, ?, 1)"),
                       {lineas, lineas});
        b.con->Ejecuta(QStringLiteral("INSERT INTO COM_SolicCOTC (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, PRO_Clave, "
                                      "SMSC_Consecutivo) VALUES (?, 1, 1, 1, ?)"),
                       {lineas, lineas});
        b.con->BeginTrans();
        for (int i = 0; i < lineas; ++i)
            b.con->Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo, "
                                          "SMSD_Cantidad) VALUES (?, ?, ?, 1)"),
                           {lineas, i + 1, QStringLiteral("P%1").arg(i)});
        b.con->CommitTrans();
    }
    compras::orden::OrdenAGenerar o;
    o.folioSolicitud = lineas;
    o.claveProveedor = 1;
    o.nombreProveedor = QStringLiteral("PROVEEDOR");
    o.datos.folio = 100;
    o.datos.fecha = QDate(2026, 3, 15);
    o.ahora = QDateTime(QDate(2026, 3, 15), QTime(10, 0));
    for (int i = 0; i < lineas; ++i) {
        compras::orden::RenglonOrden r;
        r.codigo = QStringLiteral("P%1").arg(i);
        r.descripcion = QStringLiteral("Producto %1").arg(i);
        r.cuenta = QStringLiteral("%1 01 %2").arg(i % 2 ? 2101 : 5101).arg(i / 10, 3, 10, QLatin1Char('0'));
        r.ccostos = QStringLiteral("01 02 %1").arg(i % 10, 2, 10, QLatin1Char('0'));
        r.partida = QString::number(i % 7);
        r.cantidad = r.cantidadCotizada = Moneda::DeDoble(1);
        r.precio = r.importe = Moneda::DeDoble(10 + i * 0.01);
        r.total = r.importe;
        o.renglones.push_back(r);
        o.total = Moneda::Suma(o.total, r.total).value_or(o.total);
    }
    return o;
}

// Every iteration starts with the quotation free and no order 100.
void VaciaOrden(Base& b)
{
    Vacia(b);
    for (const char* t : {"COM_OrdenCOMPRAD", "COM_OrdenCompra_Datos", "COM_FormaPagoOC"})
        b.con->Ejecuta(QStringLiteral("DELETE FROM %1 WHERE SMSC_FolioORC = 100").arg(QLatin1String(t)));
    b.con->Ejecuta(QStringLiteral("DELETE FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 100"));
    b.con->Ejecuta(QStringLiteral("UPDATE COM_SolicCOTC SET SMSC_FolioORC = 0"));
}

// Before each timed round, with the rows of the round before deleted: what the deletions left is
// cleared away untimed, so a round never pays for the other operation's rows. On SQLite the
// write-ahead log is checkpointed (a commit that fills it checkpoints every page in it, the
// deletions' too); on PostgreSQL the order's tables are vacuumed (their dead rows would
// otherwise be read by the next round, whichever operation it times, until autovacuum comes).
void VaciaOrdenSinRastro(Base& b)
{
    VaciaOrden(b);
    if (b.esquema.isEmpty()) {
        b.con->Ejecuta(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        return;
    }
    for (const char* t : {"COM_OrdenCOMPRAD", "COM_OrdenCompra_Datos", "COM_FormaPagoOC", "COM_OrdenCOMPRA", "COM_SolicCOTC"})
        b.con->Ejecuta(QStringLiteral("VACUUM %1").arg(QLatin1String(t)));
}

// The order's header and its lines, every column the issue writes, nothing else. Kept out of
// line, so that a profile of the benchmark names it beside GeneraOrdenCompra.
[[gnu::noinline]] bool InsercionDesnudaOrden(Base& b, const compras::orden::OrdenAGenerar& o)
{
    using T = TipoValor;
    bool ok = b.con->BeginTrans();
    ok = ok && b.con->EjecutaCambio(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave) "
                                                   "VALUES (100, ?, 1)"),
                                    {QDateTime(o.datos.fecha, QTime())}) == 1;
    LoteFilas lote(*b.con,
                   QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, ORDC_FechaELAB, PRD_Codigo, "
                                  "SMSD_Descripcion, SMSD_Cuenta, SMSD_CCostos, SMSD_Partida, SMSD_SubCta, SMSD_SSubCta, "
                                  "SMSD_SSSubCta, ORDC_UnidadM, ORDC_Marca, ORDC_TiempoENT, ORDC_Cantidad, "
                                  "ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, ORDC_Total, ORDC_EstatusD, "
                                  "DOC_CantEntrada, DOC_FolioUltEntrada, DOC_CantDevuelta, DOC_FolioUltDevol, "
                                  "DOC_CantCancelada, DOC_FolioUltCancel, DOC_CantDevueltaDef, DOC_FolioUltDevolDef, "
                                  "DOC_CantSaldo) VALUES "),
                   {T::Entero, T::Entero, T::Fecha, T::Texto, T::Texto, T::Texto, T::Texto, T::Texto, T::Entero,
                    T::Entero, T::Entero, T::Texto, T::Texto, T::Entero, T::Decimal, T::Decimal, T::Decimal, T::Decimal,
                    T::Decimal, T::Texto, T::Decimal, T::Entero, T::Decimal, T::Entero, T::Decimal, T::Entero,
                    T::Decimal, T::Entero, T::Decimal});
    int n = 0;
    for (const auto& r : o.renglones)
        ok = ok && lote.Agrega({100, ++n, QStringLiteral("2026-03-15 00:00:00"), r.codigo, r.descripcion, r.cuenta,
                                r.ccostos, r.partida, 0, 0, 0, r.unidad, r.marca, 0, r.cantidad.Texto(), r.precio.Texto(),
                                r.importe.Texto(), r.impuesto.Texto(), r.total.Texto(), QString(), 0, 0, 0, 0, 0, 0, 0, 0,
                                r.cantidad.Texto()});
    ok = ok && lote.Termina();
    return b.con->CommitTrans() && ok;
}

// The order issued and its bare insert in turns, each from an empty order 100 and a free
// quotation.
void BM_OrdenFrenteADesnuda(benchmark::State& estado)
{
    auto& b = LaBase();
    const int lineas = int(estado.range(0));
    const compras::orden::OrdenAGenerar o = OrdenDeBanco(b, lineas);
    const FuenteAsignado asignado = [](const QString&, const QString&) { return Moneda::DeDoble(100000); };
    const FuenteCifras cifras = [](int, const QString&, const QString&) {
        CifrasContables c;
        c.porCCosto = c.hayPresupuesto = c.hayNaturaleza = true;
        c.asignado = Moneda::DeDoble(100000);
        return std::optional<CifrasContables>(c);
    };
    bench::TiemposEnTurnos& cpu = gCpuOrden[lineas];
    const auto conCpu = [&](std::vector<double>& tiempos, const auto& corre) {
        const double antes = CpuOrden(b.servidor);
        const bool ok = corre();
        tiempos.push_back(CpuOrden(b.servidor) - antes);
        return ok;
    };
    const auto genera = [&] {
        compras::orden::OrigenCotizacion origen({lineas, 1, 1}, std::nullopt);
        const ContextoSesion ctx(b.con, nullptr, 1);
        const auto r = compras::orden::GeneraOrdenCompra(ctx, *b.con, origen, o, cifras, asignado);
        return r.fin == compras::orden::FinGeneracion::Generada && r.folio == 100;
    };
    const auto inserta = [&] { return InsercionDesnudaOrden(b, o); };
    bench::TiemposEnTurnos& tiempos = gTiemposOrden[lineas];
    bench::MideEnTurnos(
        estado, tiempos, [&] { VaciaOrdenSinRastro(b); }, [&] { return conCpu(cpu.uno, genera); },
        [&] { return conCpu(cpu.otro, inserta); });
    estado.counters["cpu_veces_min"] = bench::TiemposEnTurnos::Minimo(cpu.uno) / bench::TiemposEnTurnos::Minimo(cpu.otro);
    estado.counters["cpu_veces_mediana"] =
        bench::TiemposEnTurnos::Mediana(cpu.uno) / bench::TiemposEnTurnos::Mediana(cpu.otro);
    VaciaOrden(b);
}

}  // namespace

BENCHMARK(BM_InsercionDesnudaLibro1000Filas);
BENCHMARK(BM_ComprometeOrdenConLibro1000Lineas);
BENCHMARK(BM_OrdenFrenteADesnuda)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(bench::RondasEnTurnos(41));
BENCHMARK(BM_OrdenFrenteADesnuda)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(bench::RondasEnTurnos(15));

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::AvisaReferenciasApagadas();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* motor = qEnvironmentVariableIsEmpty("PROVEXA_PG") ? "SQLite" : "PostgreSQL";
    gTiemposCompromiso.Imprime(motor, "compromiso con su libro", "inserción desnuda del libro");
    for (const auto& [lineas, tiempos] : gTiemposOrden) {
        const QByteArray titulo = QStringLiteral("%1, orden de %2 líneas").arg(QLatin1String(motor)).arg(lineas).toUtf8();
        tiempos.Imprime(titulo.constData(), "GeneraOrdenCompra", "inserción desnuda de la orden");
        const QByteArray tituloCpu = titulo + QByteArrayLiteral(", tiempo de CPU") +
                                     (qEnvironmentVariableIsEmpty("PROVEXA_PG") ? QByteArray()
                                                                                : QByteArrayLiteral(" (programa y servidor)"));
        gCpuOrden[lineas].Imprime(tituloCpu.constData(), "GeneraOrdenCompra", "inserción desnuda de la orden");
    }
    QFile carga(QStringLiteral("/proc/loadavg"));
    if (carga.open(QIODevice::ReadOnly)) std::printf("Carga media (1, 5, 15 min): %s", carga.readLine().constData());
    return 0;
}
