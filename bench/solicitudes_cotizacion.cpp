// Storing the requests for quotation of one generation: six suppliers with 500 lines each
// (3 000 quotation lines, six headers, the request's 500 lines marked and its version raised) in
// one transaction, against a bare insert of the same headers and lines in multi-row statements,
// same database, same run. On SQLite by default; on the PostgreSQL server named by PROVEXA_PG
// (in a schema of its own, dropped at the end) when it is set.
#include <benchmark/benchmark.h>

#include <QDateTime>

#include "base_bench.h"
#include "core/esquema.h"
#include "purchasing/generacion_cotizacion.h"

using namespace provexa;

namespace {

// Times the storing of a whole quotation generation and, as its yardstick, a plain multi-row
// insert of the same rows. Both benchmarks share one database, built on first use, whose
// constructor writes the request to the tables and keeps the matching input in memory. Each pass
// empties the two quotation tables with the clock stopped and then stores the rows again. The
// first benchmark goes through the purchasing code; the second prepares its statements and values
// before its loop, so only their execution is timed.
constexpr int kLineas = 500;
constexpr int kProveedores = 6;

struct BaseCotizacion : bench::BaseBench {
    compras::DatosGeneracion datos;
    BaseCotizacion() : BaseBench(QStringLiteral("cotizacion.db"))
    {
        InstalaEsquema(*con);
        con->Ejecuta(pg ? QStringLiteral("SET session_replication_role = replica") : QStringLiteral("PRAGMA foreign_keys = OFF"));
        con->Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_ConsecCOM, SMSC_Situacion, "
                                    "SMSC_Tipo1SolMA) VALUES (1, 1, 2, 1)"));
        con->BeginTrans();
        datos.folio = 1;
        datos.consecCOM = 1;
        datos.ahora = QDateTime(QDate(2026, 12, 14), QTime(9, 5));
        for (int k = 1; k <= kProveedores; ++k) datos.proveedores.push_back(k);
        for (int i = 1; i <= kLineas; ++i) {
            compras::LineaCotizacion l;
            l.renglon = i;
            l.codigo = QStringLiteral("P-%1").arg(i, 4, 10, QLatin1Char('0'));
            l.descripcion = QStringLiteral("Producto de prueba número %1").arg(i);
            l.cantidad = l.solicitada = Moneda::DeDoble(i % 17 + 1);
            l.unidad = QStringLiteral("PIEZA");
            l.cuenta = QStringLiteral("5101 01 001");
            l.ccostos = QStringLiteral("01 02");
            datos.lineas.push_back(l);
            con->Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialD (SMSC_Consecutivo, SMSD_Renglon, PRD_Codigo, "
                                        "SMSD_Descripcion, SMSD_Cantidad) VALUES (1, ?, ?, ?, ?)"),
                         {i, l.codigo, l.descripcion, l.cantidad.Texto()});
        }
        con->CommitTrans();
    }
    // Only the quotation tables are emptied. The request's own rows stay, so what a generation
    // changes in them carries over to the next pass.
    void Vacia()
    {
        con->Ejecuta(QStringLiteral("DELETE FROM COM_SolicCOTD"));
        con->Ejecuta(QStringLiteral("DELETE FROM COM_SolicCOTC"));
    }
};

BaseCotizacion& LaBase()
{
    // Both benchmarks call this ahead of their loops, which keeps the schema and the 500 inserts
    // out of the timings.
    static BaseCotizacion b;
    return b;
}

void BM_GeneraSeisProveedores500Lineas(benchmark::State& estado)
{
    auto& b = LaBase();
    for (auto _ : estado) {
        estado.PauseTiming();
        b.Vacia();
        estado.ResumeTiming();
        const auto r = compras::GeneraSolicitudesCotizacion(*b.con, b.datos);
        // SkipWithError does not leave the loop by itself, so the break is needed.
        if (r.estado != compras::ResultadoGeneracion::Estado::Guardada) {
            estado.SkipWithError("la generación falló");
            break;
        }
    }
}

void BM_InsercionDesnudaMismasFilas(benchmark::State& estado)
{
    // The same six headers and 3 000 lines, every column the generation writes, in statements of
    // 500 rows (50 on SQLite, its fastest form), in one transaction.
    auto& b = LaBase();
    // The 3 000 lines make 6 statements of 500 rows or 60 of 50. The size must divide the total
    // exactly: the one SQL text serves every batch, and a short last batch would have fewer values
    // than placeholders.
    const int porSentencia = b.pg ? kLineas : 50;
    // 21 repeated placeholders and a last one give 22, one for each column named below.
    const QString fila = QStringLiteral("(") + QStringLiteral("?, ").repeated(21) + QStringLiteral("?)");
    QStringList filas;
    for (int i = 0; i < porSentencia; ++i) filas << fila;
    const QString sql = QStringLiteral("INSERT INTO COM_SolicCOTD (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, SCOC_Renglon, "
                                       "SCOC_FechaELAB, PRD_Codigo, SMSD_Descripcion, SMSD_SubCta, SMSD_SSubCta, "
                                       "SMSD_SSSubCta, SCOC_Cantidad, SCOC_UnidadM, SCOC_Marca, SCOC_TiempoENT, "
                                       "SCOC_PrecioUNITARIO, SCOC_Importe, SCOC_Impuesto, SCOC_Total, SCOC_Estatus, "
                                       "SMSD_Cuenta, SMSD_CCostos, SMSD_Partida) VALUES ") +
                        filas.join(QStringLiteral(", "));
    std::vector<QVariantList> lotes;
    int n = 0;
    for (int k = 1; k <= kProveedores; ++k)
        for (const compras::LineaCotizacion& l : b.datos.lineas) {
            // The count runs on across suppliers, so with 50 rows a new batch starts at 0, 50, 100
            // and so on.
            if (n++ % porSentencia == 0) lotes.emplace_back();
            // The values follow the column order of the statement above; a column added there
            // needs its value at the same place here and one more placeholder in the row.
            lotes.back() << 1 << 1 << k << l.renglon << b.datos.ahora << l.codigo << l.descripcion << 0 << 0 << 0
                         << l.cantidad.Texto() << l.unidad << QString() << 0 << 0 << 0 << 0 << 0 << QString() << l.cuenta
                         << l.ccostos << QString();
        }
    QStringList encabezados;
    QVariantList valoresEncabezados;
    for (int k = 1; k <= kProveedores; ++k) {
        // Four placeholders a header, filled in order with the quotation number, the date, the
        // time and the supplier key, which equals the number.
        encabezados << QStringLiteral("(1, 1, ?, ?, ?, ?, 1, '', 1, '', '', 0, 0, '')");
        valoresEncabezados << k << b.datos.ahora << b.datos.ahora << k;
    }
    const QString sqlEncabezados =
        QStringLiteral("INSERT INTO COM_SolicCOTC (SMSC_ConsecCOM, SCOC_Grupo, SCOC_Numero, SCOC_FechaELAB, SCOC_HoraELAB, "
                       "PRO_Clave, SMSC_Consecutivo, SCOC_Cotizo, TIM_Clave, SCOC_FormaPAGO, SCOC_Observaciones, "
                       "SMSC_FolioORC, SCOC_SenCuadro, SCOC_Estatus) VALUES ") +
        encabezados.join(QStringLiteral(", "));
    const auto inserta = [&] {
        bool ok = b.con->BeginTrans() && b.con->Ejecuta(sqlEncabezados, valoresEncabezados);
        for (const QVariantList& lote : lotes) ok = ok && b.con->Ejecuta(sql, lote);
        // CommitTrans stands first so that it runs even after a failed insert and no transaction
        // is left open for the next pass.
        return b.con->CommitTrans() && ok;
    };
    // The tables may still hold the rows of the other benchmark's last pass.
    b.Vacia();
    inserta();  // prepared once before the timing
    for (auto _ : estado) {
        estado.PauseTiming();
        b.Vacia();
        estado.ResumeTiming();
        if (!inserta()) {
            estado.SkipWithError("la inserción falló");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_GeneraSeisProveedores500Lineas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsercionDesnudaMismasFilas)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    bench::AvisaReferenciasApagadas();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
