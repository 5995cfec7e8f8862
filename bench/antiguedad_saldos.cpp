// The ageing report of what is owed to suppliers over 50 000 open invoices (40 000 of purchase
// receipts under 500 supplier accounts, 10 000 of official receipts) printed to PDF, against a
// bare select of the same invoices printed line by line to PDF, same databases, same run, the
// two in turns. On SQLite by default; on the PostgreSQL server named by PROVEXA_PG (schemas of
// their own, dropped at the end) when set. After the benchmarks it prints the ratio of the best
// and of the median times, and the same for the CPU time of this process and, on PostgreSQL, of
// the server processes serving its two connections.
#include <benchmark/benchmark.h>

#include <QDate>
#include <optional>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "base_bench.h"
#include "accountinglink/base_contable.h"
#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/procedimientos_nucleo.h"
#include "platform/printing/plantilla.h"
#include "platform/printing/sesion_impresion.h"
#include "treasury/reportes/lineas_reportes.h"
#include "treasury/reportes/reportes_saldos.h"
#include "turnos_bench.h"

using namespace provexa;

namespace {

constexpr int kEntradasAntiguedad = 8000;   // 5 invoices each
constexpr int kRecibosAntiguedad = 2000;    // 5 invoices each
constexpr int kProveedoresAntiguedad = 500;
const QDate kCorteAntiguedad{2024, 12, 31};

struct BaseAntiguedad {
    // Holds the accounting connection open for the whole benchmark.
    std::optional<AlcanceContable> alcance;
    bench::BaseBench empresa{QStringLiteral("e.db")};
    bench::BaseBench contable{QStringLiteral("c.db")};
    bench::TiemposEnTurnos tiempos;    // the report, the bare select
    bench::TiemposEnTurnos cpuCliente;  // the same rounds, CPU time of this process
    bench::TiemposEnTurnos cpuServidor; // and of the server processes (PostgreSQL)
    std::vector<long> servidores;       // their process ids
    long filas = 0;
    size_t paginasReporte = 0, paginasDesnuda = 0;

    BaseAntiguedad()
    {
        AjustaSesion();
        bench::BaseBench& e = empresa;
        InstalaEsquema(*e.con);
        CreaBaseContable(*contable.con);
        RegistraProcedimientosNucleo();
        gConexion = e.con;
        gEmpClave = 1;
        gConexionContable = contable.con;
        alcance.emplace();
        gLongitudesCuenta = {4, 2, 3};
        const QString cuenta = e.pg ? QStringLiteral("'2101 01 ' || lpad(CAST(%1 AS TEXT), 3, '0')")
                                    : QStringLiteral("'2101 01 ' || substr('000' || (%1), -3)");
        const QString cuentaC = contable.pg ? QStringLiteral("'2101 01 ' || lpad(CAST(%1 AS TEXT), 3, '0')")
                                            : QStringLiteral("'2101 01 ' || substr('000' || (%1), -3)");
        contable.con->Ejecuta(contable.Serie(kProveedoresAntiguedad + 1) +
                              QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) "
                                             "SELECT %1, 'PROVEEDOR', 'PROVEEDOR DE MATERIALES Y SERVICIOS ' || i, 'N', "
                                             "'A', 3, 1 FROM s")
                                  .arg(cuentaC.arg(QStringLiteral("i"))));
        e.con->BeginTrans();
        e.con->Ejecuta(e.Serie(kProveedoresAntiguedad) +
                       QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) "
                                      "SELECT i + 1, 'PROVEEDOR ' || i, %1 FROM s")
                           .arg(cuenta.arg(QStringLiteral("i"))));
        e.con->Ejecuta(e.Serie(kEntradasAntiguedad) +
                       QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                      "PRO_Clave) SELECT 1, 1, i + 1, %1, i % %2 + 1 FROM s")
                           .arg(e.Fecha(QStringLiteral("i % 360")))
                           .arg(kProveedoresAntiguedad));
        e.con->Ejecuta(e.Serie(kRecibosAntiguedad) +
                       QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_CuentaProv) SELECT i + 1, %1 FROM s")
                           .arg(cuenta.arg(QStringLiteral("i % 100 + 400"))));
        // Five invoices a document, due over the whole year, with cents; one in 20 paid.
        const auto facturas = [&](int tipo, int documentos) {
            e.con->Ejecuta(
                e.Serie(documentos * 5) +
                QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_FechaFac, "
                               "CXP_FechaVen, CXP_Importe, CXP_Pagado, CXP_Estatus) SELECT %1, i / 5 + 1, 'F-' || i, %2, "
                               "%3, 100 + (i % 977) + 0.35, CASE WHEN i % 20 = 0 THEN 1 ELSE 0 END, '' FROM s")
                    .arg(tipo)
                    .arg(e.Fecha(QStringLiteral("i % 330")), e.Fecha(QStringLiteral("i % 330 + 30"))));
        };
        facturas(1, kEntradasAntiguedad);
        facturas(2, kRecibosAntiguedad);
        e.con->CommitTrans();
        if (e.pg) {
            e.con->Ejecuta(QStringLiteral("ANALYZE"));
            for (const sql::ConexionRef& c : {e.con, contable.con})
                if (const auto rs = c->Ejecuta(QStringLiteral("SELECT pg_backend_pid()")); rs && !rs->EOF_())
                    servidores.push_back(rs->Campo(0).toLongLong());
        }
    }

    static void AjustaSesion() { DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO"); }
};

BaseAntiguedad& BaseAnt()
{
    static BaseAntiguedad b;
    return b;
}

// The same open invoices read with a bare select and printed one line each with the fields of
// the report's invoice line (number, dates, the amount in the first age column and the total,
// zeros in the other four), without suppliers, ageing or totals: both sides print the same text.
bool SeleccionDesnuda(BaseAntiguedad& b)
{
    const auto rs = b.empresa.con->Ejecuta(QStringLiteral(
        "SELECT CXP_Factura, CXP_FechaFac, CXP_FechaVen, CXP_Importe FROM CXP_DetalleFacturas "
        "WHERE CXP_Pagado = 0 AND CXP_Estatus <> 'B' ORDER BY CXP_Tipo, CXP_Folio"));
    if (!rs) return false;
    namespace rt = reportes_tesoreria;
    const QString imagen = QStringLiteral("###,###,##0.00");
    const QString cero = impresion::CampoNumerico(0, imagen);
    const QString blanco = rt::LineaEnBlanco();
    gImpresora.IniciaDocumento();
    long filas = 0;
    for (; !rs->EOF_(); rs->MoveNext(), ++filas) {
        const QString importe = impresion::CampoNumerico(impresion::ValorNumerico(rs->Campo(3)), imagen);
        QString l = blanco;
        rt::ColocaCampo(l, 4, 8, NuloATexto(rs->Campo(0)));
        rt::ColocaCampo(l, 13, 10, rt::FechaReporte(rs->Campo(1)));
        rt::ColocaCampo(l, 24, 10, rt::FechaReporte(rs->Campo(2)));
        rt::ColocaCampo(l, 35, 14, importe);
        for (int c : {51, 67, 83, 99}) rt::ColocaCampo(l, c, 14, cero);
        rt::ColocaCampo(l, 116, 14, importe);
        gImpresora.ImprimeLinea(l);
    }
    b.filas = filas;
    return gImpresora.TerminaDocumento();
}

// CPU seconds of this process.
double CpuCliente()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// CPU seconds of the server processes (user and system, from /proc: the server runs on this
// machine); 0 on SQLite or when they cannot be read.
double CpuServidor(const std::vector<long>& pids)
{
    double s = 0;
    for (long pid : pids) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray linea = f.readAll();
        // The fields after the command name, which is in parentheses and may hold blanks.
        const QList<QByteArray> campos = linea.mid(linea.lastIndexOf(')') + 2).split(' ');
        if (campos.size() > 12) s += double(campos[11].toLongLong() + campos[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
    }
    return s;
}

// `imprime` to a PDF of its own, its CPU time (this process and the server's) kept apart.
template <typename Imprime>
bool ImprimeYMideCpu(BaseAntiguedad& b, const QString& archivo, std::vector<double>& cliente,
                     std::vector<double>& servidor, size_t& paginas, Imprime imprime)
{
    gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(archivo));
    const double c0 = CpuCliente(), s0 = CpuServidor(b.servidores);
    const bool ok = imprime();
    cliente.push_back(CpuCliente() - c0);
    servidor.push_back(CpuServidor(b.servidores) - s0);
    paginas = gImpresora.UltimoDocumento().paginas.size();
    gImpresora.EstableceDestino(nullptr);
    return ok;
}

// Both printouts in turns, as many rounds of each.
void BM_AntiguedadFrenteADesnudaAPdf(benchmark::State& estado)
{
    BaseAntiguedad& b = BaseAnt();
    QTemporaryDir dir;
    bench::MideEnTurnos(
        estado, b.tiempos, [] {},
        [&] {
            return ImprimeYMideCpu(b, dir.filePath(QStringLiteral("a.pdf")), b.cpuCliente.uno, b.cpuServidor.uno,
                                   b.paginasReporte, [&] {
                                       const ContextoSesion ctx(b.empresa.con, gConexionContable, 1);
                                       return reportes_tesoreria::ImprimeAntiguedadSaldos(
                                                  ctx, {}, kCorteAntiguedad, {30, 60, 90}, QString()) ==
                                              reportes_tesoreria::FinReporteSaldos::Impreso;
                                   });
        },
        [&] {
            return ImprimeYMideCpu(b, dir.filePath(QStringLiteral("d.pdf")), b.cpuCliente.otro, b.cpuServidor.otro,
                                   b.paginasDesnuda, [&] { return SeleccionDesnuda(b); });
        });
    estado.counters["filas"] = double(b.filas);
    estado.counters["paginas"] = double(b.paginasReporte);
    estado.counters["paginas_desnuda"] = double(b.paginasDesnuda);
}

}  // namespace

BENCHMARK(BM_AntiguedadFrenteADesnudaAPdf)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(bench::RondasEnTurnos(7));

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const BaseAntiguedad& b = BaseAnt();
    const QByteArray titulo =
        QStringLiteral("%1, %2 facturas").arg(b.empresa.pg ? "PostgreSQL" : "SQLite").arg(b.filas).toUtf8();
    b.tiempos.Imprime(titulo.constData(), "antigüedad a PDF", "selección desnuda a PDF");
    b.cpuCliente.Imprime("  CPU del programa", "antigüedad", "selección desnuda");
    if (b.empresa.pg) b.cpuServidor.Imprime("  CPU del servidor", "antigüedad", "selección desnuda");
    return 0;
}
