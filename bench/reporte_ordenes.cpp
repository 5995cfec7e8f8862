// The purchase orders by account and cost centre over 100 000 order lines (5 000 orders of 20
// lines, 40 accounts, 10 cost centres): the program's reading of the report's statement against
// the engine's own C API reading the same statement, in alternating turns, and the report read,
// composed and written to PDF. Run with PROVEXA_PG set for PostgreSQL. After the benchmarks it
// prints the ratio of the reading (of the best reads, and the best and median of the rounds) and
// the seconds to PDF (the best of the runs).
#include <benchmark/benchmark.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlDriver>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

#include "base_bench.h"
#include "core/lectura_campos.h"
#include "core/moneda_bd.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/dialecto.h"
#include "platform/sql/sentencia_repetida.h"
#include "platform/sql/sqlite/funciones_sqlite.h"
#include "purchasing/ordenes_cuenta_ccosto.h"

using namespace provexa;

namespace {

constexpr int kOrdenes = 5000;
constexpr int kRenglones = 20;

struct BaseOrdenes : bench::BaseBench {
    BaseOrdenes() : BaseBench(QStringLiteral("ordenes.db"))
    {
        EmpresaStock(100);
        con->BeginTrans();
        // Suppliers from 101 on, past the ones a new company is seeded with.
        con->Ejecuta(Serie(50) + QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) "
                                                "SELECT i + 101, 'PROVEEDOR DE MATERIALES ' || i FROM s"));
        con->Ejecuta(Serie(kOrdenes) + QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo) SELECT i + 1 FROM s"));
        con->Ejecuta(Serie(kOrdenes) +
                     QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, SMSC_Consecutivo, ORDC_FechaELAB, PRO_Clave, "
                                    "ORDC_EstatusC) SELECT i + 1, i + 1, %1, i % 50 + 101, CASE WHEN i % 97 = 0 THEN 'C' ELSE 'A' END "
                                    "FROM s")
                         .arg(Fecha(QStringLiteral("(i % 360)"))));
        con->Ejecuta(Serie(kRenglones) +
                     QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion, "
                                    "SMSD_Cuenta, SMSD_CCostos, ORDC_Cantidad, ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, "
                                    "ORDC_Total) SELECT O.SMSC_FolioORC, s.i + 1, %1, 'ARTICULO DE PAPELERIA Y OFICINA', "
                                    "'51' || ((O.SMSC_FolioORC + s.i) % 40 + 10) || ' 01 001', "
                                    "'01 02 ' || ((O.SMSC_FolioORC * 7 + s.i) % 10 + 10), s.i + 1, 12.25, "
                                    "(s.i + 1) * 12.25, (s.i + 1) * 1.96, (s.i + 1) * 14.21 FROM COM_OrdenCOMPRA O CROSS JOIN s")
                         .arg(Codigo(QStringLiteral("(O.SMSC_FolioORC + s.i) % 100"))));
        con->CommitTrans();
        if (pg) con->Ejecuta(QStringLiteral("ANALYZE"));
    }
};

BaseOrdenes& Base()
{
    static BaseOrdenes b;
    return b;
}

compras::FiltroOrdenesCuentaCCosto Filtro()
{
    return {QDate(2024, 1, 1), QDate(2024, 12, 31), {}, {}, false};
}

// The best time of each measure, in seconds.
double gMotor = 1e9, gPrograma = 1e9, gPdf = 1e9, gComposicion = 1e9;
long gFilas = 0;

// How a caller of PostgreSQL's client library takes a column's values to use them (by the type
// the server describes the column with).
enum class ClaseMotor { Entero, Decimal, Fecha, Logico, Texto };

ClaseMotor ClaseDeTipo(Oid tipo)
{
    switch (tipo) {
    case 20:  // BIGINT
    case 21:  // SMALLINT
    case 23: return ClaseMotor::Entero;  // INT
    case 700:  // REAL
    case 701:  // DOUBLE PRECISION
    case 1700: return ClaseMotor::Decimal;  // NUMERIC
    case 1082:  // DATE
    case 1114:  // TIMESTAMP
    case 1184: return ClaseMotor::Fecha;  // TIMESTAMP WITH TIME ZONE
    case 16: return ClaseMotor::Logico;  // BOOLEAN
    default: return ClaseMotor::Texto;
    }
}

// The digits of `t` from `desde`, `n` of them, as a number.
int Cifras(const char* t, int desde, int n)
{
    int r = 0;
    for (int k = desde; k < desde + n; ++k) r = r * 10 + (t[k] - '0');
    return r;
}

// One value of the client library's text as a usable value, the least a caller must do with it:
// a Null told from an empty text, a number read as its number, a date as its day and its second
// of the day, a text taken in place (its bytes, not copied).
void TomaValorDelMotor(const PGresult* r, int fila, int i, ClaseMotor clase)
{
    const char* v = PQgetvalue(r, fila, i);
    const int n = PQgetlength(r, fila, i);
    if (n == 0 && PQgetisnull(r, fila, i)) {
        benchmark::DoNotOptimize(n);
        return;
    }
    switch (clase) {
    case ClaseMotor::Entero: {
        long long e = 0;
        std::from_chars(v, v + n, e);
        benchmark::DoNotOptimize(e);
        break;
    }
    case ClaseMotor::Decimal: {
        double d = 0;
        std::from_chars(v, v + n, d);
        benchmark::DoNotOptimize(d);
        break;
    }
    case ClaseMotor::Fecha: {
        const std::chrono::year_month_day dia{std::chrono::year(Cifras(v, 0, 4)), std::chrono::month(unsigned(Cifras(v, 5, 2))),
                                              std::chrono::day(unsigned(Cifras(v, 8, 2)))};
        const int segundo = n >= 19 ? Cifras(v, 11, 2) * 3600 + Cifras(v, 14, 2) * 60 + Cifras(v, 17, 2) : 0;
        benchmark::DoNotOptimize(dia);
        benchmark::DoNotOptimize(segundo);
        break;
    }
    case ClaseMotor::Logico: benchmark::DoNotOptimize(v[0] == 't'); break;
    case ClaseMotor::Texto: benchmark::DoNotOptimize(std::string_view(v, size_t(n))); break;
    }
}

// The statement read on the engine's own C API: every value of every row taken as a caller
// takes it to use it (on SQLite, a text as its bytes and a number as its value; on PostgreSQL,
// whose values all come as text, each one read by its column's type: TomaValorDelMotor).
long LecturaDelMotor(sql::Conexion& con, const CondicionSQL& c)
{
    long filas = 0;
    if (con.motor() == sql::Motor::SQLite) {
        sqlite3* db = sql::ManejadorSQLite(con.db());
        const QByteArray texto = sql::AdaptaSQL(c.texto, sql::Motor::SQLite).toUtf8();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr);
        for (int i = 0; i < c.valores.size(); ++i) sql::VinculaSQLite(st, i + 1, c.valores[i]);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, i)); break;
                default: benchmark::DoNotOptimize(sqlite3_column_text(st, i)); benchmark::DoNotOptimize(sqlite3_column_bytes(st, i));
                }
            }
            ++filas;
        }
        sqlite3_finalize(st);
        return filas;
    }
    const QVariant h = con.db().driver()->handle();
    PGconn* pg = *static_cast<PGconn* const*>(h.constData());
    QString texto = sql::AdaptaSQL(c.texto, sql::Motor::PostgreSQL);
    for (int i = 1; texto.contains(QLatin1Char('?')); ++i) texto.replace(texto.indexOf(QLatin1Char('?')), 1, QStringLiteral("$%1").arg(i));
    std::vector<QByteArray> valores;
    std::vector<const char*> punteros;
    for (const QVariant& v : c.valores) valores.push_back(sql::ValorParaMotor(v).toString().toUtf8());
    for (const QByteArray& v : valores) punteros.push_back(v.constData());
    PGresult* r = PQexecParams(pg, texto.toUtf8().constData(), int(punteros.size()), nullptr, punteros.data(), nullptr,
                               nullptr, 0);
    std::vector<ClaseMotor> clases;
    for (int i = 0; i < PQnfields(r); ++i) clases.push_back(ClaseDeTipo(PQftype(r, i)));
    const int n = int(clases.size());
    filas = PQntuples(r);
    for (int f = 0; f < filas; ++f)
        for (int i = 0; i < n; ++i) TomaValorDelMotor(r, f, i, clases[size_t(i)]);
    PQclear(r);
    return filas;
}

// The program's read of the statement as a report reads it: every field of every row taken
// straight from the row as what a reader takes it for, by the column's kind (a text as its
// string, a whole number, an amount's ten-thousandths, a day: sql::CamposFila, as the
// orders-by-account report reads its fields), and where the reader leaves a value to Campo's,
// that value converted as the report converts it.
long LecturaDelPrograma(sql::Conexion& con, const CondicionSQL& c)
{
    const auto rs = con.Ejecuta(c.texto, c.valores);
    long filas = 0;
    if (!rs || rs->EOF_()) return filas;
    enum class Uso { Texto, Entero, Moneda, Fecha, Valor };
    std::vector<Uso> usos;
    for (int i = 0; i < rs->Columnas().size(); ++i) {
        // The column's kind from its first value (on SQLite a Null has none: it reads as a text).
        switch (rs->Campo(i).typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: usos.push_back(Uso::Entero); break;
        case QMetaType::Double: usos.push_back(Uso::Moneda); break;
        case QMetaType::QDate:
        case QMetaType::QDateTime: usos.push_back(Uso::Fecha); break;
        case QMetaType::QString:
        case QMetaType::UnknownType: usos.push_back(Uso::Texto); break;
        default: usos.push_back(Uso::Valor);
        }
    }
    using Leido = sql::CamposFila::Leido;
    sql::CamposFila campos(*rs);
    const auto toma = [](const QVariant& v) { benchmark::DoNotOptimize(v); };
    for (; !rs->EOF_(); rs->MoveNext(), ++filas)
        for (int i = 0; i < int(usos.size()); ++i) {
            switch (usos[size_t(i)]) {
            case Uso::Texto: {
                const QString* t = nullptr;
                if (campos.Texto(i, t) == Leido::Otro) benchmark::DoNotOptimize(NuloATexto(campos, i));
                else benchmark::DoNotOptimize(t);
                break;
            }
            case Uso::Entero: {
                qint64 n = 0;
                if (campos.Entero(i, n) == Leido::Otro) benchmark::DoNotOptimize(NuloALargo(campos, i));
                else benchmark::DoNotOptimize(n);
                break;
            }
            case Uso::Moneda: {
                qint64 d = 0;
                if (campos.Diezmilesimos(i, d) == Leido::Otro) benchmark::DoNotOptimize(LeeMoneda(campos, i));
                else benchmark::DoNotOptimize(d);
                break;
            }
            case Uso::Fecha: {
                QDate f;
                if (campos.Fecha(i, f) == Leido::Otro) benchmark::DoNotOptimize(NuloAFecha(campos, i));
                else benchmark::DoNotOptimize(f);
                break;
            }
            case Uso::Valor: campos.Valor(i, toma); break;
            }
        }
    return filas;
}

// Each round reads with both, in turns (the engine's first in even rounds): the server's own
// time, most of either read, drifts with the machine's load, and each pair of reads meets the
// same drift. The ratio of each round is kept; their best and median are printed at the end.
std::vector<double> gCocientes;
// Each round's processor time of this process for each read (the client's share of it).
std::vector<double> gCpuMotor, gCpuPrograma;

double SegundosCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LecturaDelMotorYDelPrograma(benchmark::State& state)
{
    BaseOrdenes& b = Base();
    const CondicionSQL c = compras::ConsultaOrdenesCuentaCCosto(Filtro());
    int ronda = 0;
    for (auto _ : state) {
        double motor = 0, programa = 0;
        long filasMotor = 0, filasPrograma = 0;
        double cpuMotor = 0, cpuPrograma = 0;
        const auto mide = [](auto&& lee, double& segundos, double& cpu) {
            QElapsedTimer t;
            const double cpu0 = SegundosCpu();
            t.start();
            const long n = lee();
            segundos = t.nsecsElapsed() / 1e9;
            cpu = SegundosCpu() - cpu0;
            return n;
        };
        for (int turno = 0; turno < 2; ++turno) {
            if ((turno == 0) == (ronda % 2 == 0)) filasMotor = mide([&] { return LecturaDelMotor(*b.con, c); }, motor, cpuMotor);
            else filasPrograma = mide([&] { return LecturaDelPrograma(*b.con, c); }, programa, cpuPrograma);
        }
        ++ronda;
        gCpuMotor.push_back(cpuMotor);
        gCpuPrograma.push_back(cpuPrograma);
        gFilas = filasMotor;
        gMotor = std::min(gMotor, motor);
        gPrograma = std::min(gPrograma, programa);
        gCocientes.push_back(programa / motor);
        if (filasPrograma != filasMotor) state.SkipWithError("no se leyeron las mismas filas");
    }
    state.counters["filas"] = double(gFilas);
}

void Reporte(benchmark::State& state, std::shared_ptr<impresion::DestinoImpresion> destino, double& mejor)
{
    BaseOrdenes& b = Base();
    bench::MideImpresion(state, std::move(destino), mejor, [&] {
        return compras::ImprimeOrdenesCuentaCCosto(b.con, Filtro()) == compras::FinReporteOrdenes::Impreso;
    });
}

void BM_ReporteLeidoYCompuesto(benchmark::State& state)
{
    Reporte(state, std::make_shared<bench::SinSalida>(), gComposicion);
}

void BM_ReporteAPdf(benchmark::State& state)
{
    QTemporaryDir dir;
    Reporte(state, std::make_shared<impresion::DestinoPdf>(dir.filePath(QStringLiteral("ordenes.pdf"))), gPdf);
}

}  // namespace

BENCHMARK(BM_LecturaDelMotorYDelPrograma)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ReporteLeidoYCompuesto)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReporteAPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* motor = Base().pg ? "PostgreSQL" : "SQLite";
    if (!gCocientes.empty()) {
        std::sort(gCocientes.begin(), gCocientes.end());
        std::printf("%s, %ld filas: lectura del programa %.3f s / lectura del motor %.3f s = %.2f veces (mejores); "
                    "por ronda: mejor %.2f, mediana %.2f veces\n",
                    motor, gFilas, gPrograma, gMotor, gPrograma / gMotor, gCocientes.front(),
                    gCocientes[gCocientes.size() / 2]);
        std::printf("%s: procesador por lectura (mediana): programa %.1f ms, motor %.1f ms\n", motor,
                    Mediana(gCpuPrograma) * 1e3, Mediana(gCpuMotor) * 1e3);
    }
    double carga[3] = {0, 0, 0};
    if (getloadavg(carga, 3) == 3) std::printf("carga: %.2f %.2f %.2f\n", carga[0], carga[1], carga[2]);
    if (gComposicion < 1e9) std::printf("%s: reporte leído y compuesto en %.3f s\n", motor, gComposicion);
    if (gPdf < 1e9) std::printf("%s: reporte a PDF en %.3f s\n", motor, gPdf);
    return 0;
}
