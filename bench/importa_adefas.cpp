// Importing 1,000 unpaid orders of the previous year (5 lines and 2 invoices each) into the
// prior-year tables, read from the previous year's database and each document checked as it is
// written, against a bare multi-row insert of the same rows in one transaction, in turns. On
// SQLite by default; on the PostgreSQL server named by PROVEXA_PG (each database in a schema of
// its own) when set. After the benchmark it prints the ratio of the best and of the median times.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <vector>

#include "accounting/anio_anterior_importacion.h"
#include "base_bench.h"
#include "core/esquema.h"
#include "core/sesion.h"
#include "platform/sql/lote_filas.h"
#include "turnos_bench.h"

using namespace provexa;

namespace {

// The seeding, the bare rows and both checks in the benchmark rest on this number, so they change
// together; folios start at 1000.
constexpr int kOrdenesBenchADEFAS = 1000;

// Both databases, the documents found in the previous one and the times measured. The documents
// are looked up once, in the constructor, and every round of the import uses the same list, so the
// search for candidates stays out of the timing.
struct BasesImportacionADEFAS {
    bench::BaseBench anterior{QStringLiteral("anterior.db")};
    bench::BaseBench actual{QStringLiteral("actual.db")};
    std::vector<DocumentoADEFAS> docs;
    bench::TiemposEnTurnos tiempos;  // the import, the bare insert

    // Order matters: both schemas first, then the previous year's orders, lines and invoices, then
    // the account mapping in the current database, and last the candidates, which are read from
    // all of these.
    BasesImportacionADEFAS()
    {
        InstalaEsquema(*anterior.con);
        InstalaEsquema(*actual.con);
        gConexion = actual.con;
        auto& a = *anterior.con;
        // The previous year's rows go in without the catalogues they name, so unchecked; the
        // checks come back before anything is timed (the import only reads that database).
        a.Ejecuta(anterior.pg ? QStringLiteral("SET session_replication_role = replica")
                              : QStringLiteral("PRAGMA foreign_keys = OFF"));
        a.Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES "
                                 "(1, 'PAPELERA DEL NORTE', '2111 001')"));
        const int n = kOrdenesBenchADEFAS;
        // One order per i with folio 1000 + i, all for supplier 1; i % 300 spreads the dates over
        // 300 values.
        a.Ejecuta(anterior.Serie(n) + QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC, "
                                                     "ORDC_FechaELAB) SELECT 1000 + i, 1, '', %1 FROM s")
                                          .arg(anterior.Fecha(QStringLiteral("i % 300"))));
        a.Ejecuta(anterior.Serie(5 * n) +
                  QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion, "
                                 "SMSD_Cuenta, SMSD_CCostos, ORDC_Importe, ORDC_Impuesto, ORDC_Total) SELECT 1000 + i / 5, "
                                 "1 + i % 5, %1, 'MATERIAL DE OFICINA', '5101 01 001', '01 02 03', 100.25, 16.04, 116.29 "
                                 "FROM s")
                      .arg(anterior.Codigo(QStringLiteral("i % 50"))));
        // Two consecutive i share an order: i = 7 gives invoice F7 of folio 1003. The bare rows
        // number their invoices in the same way.
        a.Ejecuta(anterior.Serie(2 * n) +
                  QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_FechaFac, "
                                 "CXP_Importe, CXP_Estatus, CXP_UUID) SELECT 3, 1000 + i / 2, 'F' || CAST(i AS VARCHAR(10)), "
                                 "%1, 290.72, '', 'B7C2A1D4-0000-4000-8000-000000000000' FROM s")
                      .arg(anterior.Fecha(QStringLiteral("i % 300"))));
        a.Ejecuta(anterior.pg ? QStringLiteral("SET session_replication_role = origin")
                              : QStringLiteral("PRAGMA foreign_keys = ON"));
        // Maps the account of the supplier inserted above to the prior-year one, which is the
        // account the bare rows carry in OCE_CtaProv. The key has to match PRO_CuentaContab.
        actual.con->Ejecuta(QStringLiteral("INSERT INTO CXP_ADEFASCuentas (AC_CuentaProv, AC_CuentaADEFAS) VALUES "
                                           "('2111 001', '2112 01 001')"));
        CandidatosADEFAS(a, *actual.con, 2025, docs);
    }

    // Details and invoices are deleted before the headers, so no row is left naming an order that
    // is gone. Both contenders write the same keys, so each needs the tables empty before its
    // turn.
    void Vacia()
    {
        for (const char* t : {"CXP_ADEFASDetalleFacturas", "CXP_ADEFASOrdenesD", "CXP_ADEFASOrdenes"})
            actual.con->Ejecuta(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    }
    // Counts order lines, not orders: a full load gives 5000. A failed query gives -1, which can't
    // be mistaken for a count.
    int Importadas()
    {
        const auto rs = actual.con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM CXP_ADEFASOrdenesD"));
        return rs ? rs->Campo(0).toInt() : -1;
    }
};

BasesImportacionADEFAS& LasBasesADEFAS()
{
    // Built on the first call and kept until the program ends, so the benchmark and main see the
    // same databases and the same times, even if the library runs the benchmark function more than
    // once.
    static BasesImportacionADEFAS b;
    return b;
}

// The rows the import writes, built before the clock starts and written as they stand.
struct FilasDesnudasADEFAS {
    // Values go by position: each list must keep the order of the columns and of the types given
    // in InsercionDesnudaADEFAS.
    std::vector<QVariantList> cabeceras, lineas, facturas;

    FilasDesnudasADEFAS()
    {
        // With a valid date and a null time, Qt sets the time to midnight.
        const QDateTime fecha(QDate(2025, 3, 1), QTime());
        for (int i = 0; i < kOrdenesBenchADEFAS; ++i) {
            const int folio = 1000 + i;
            cabeceras.push_back({2025, folio, fecha, QStringLiteral("PAPELERA DEL NORTE"), QStringLiteral("2112 01 001")});
            for (int r = 1; r <= 5; ++r)
                lineas.push_back({2025, folio, r, QStringLiteral("P0001"), QStringLiteral("MATERIAL DE OFICINA"),
                                  QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"), QStringLiteral("100.2500"),
                                  QStringLiteral("16.0400"), QStringLiteral("116.2900")});
            // Numbers run on across orders: i = 3 gives F6 and F7, the same pair the seeding gives
            // folio 1003.
            for (int f = 0; f < 2; ++f)
                facturas.push_back({2025, folio, 1, QStringLiteral("F%1").arg(2 * i + f), fecha, QVariant(), QString(),
                                    QStringLiteral("290.7200"), QVariant(), 0, QVariant(), QString(), QVariant(),
                                    QStringLiteral("B7C2A1D4-0000-4000-8000-000000000000"), QVariant(), QString(), 0});
        }
    }
};

// The same rows in one transaction, a multi-row insert a table.
bool InsercionDesnudaADEFAS(sql::Conexion& con, const FilasDesnudasADEFAS& f)
{
    using T = TipoValor;
    // Writes one table, stopping at the first row refused. The result of Termina counts too, since
    // the batch is complete only after it.
    const auto escribe = [&con](const QString& antes, std::vector<T> tipos, const std::vector<QVariantList>& filas) {
        LoteFilas lote(con, antes, std::move(tipos), {}, 500);
        for (const QVariantList& fila : filas)
            if (!lote.Agrega(fila)) return false;
        return lote.Termina();
    };
    // Each step runs only if the ones before it succeeded, so a failure skips the remaining tables
    // and falls through to the rollback. Headers go first, ahead of the invoices and lines that
    // carry their folio.
    bool ok = con.BeginTrans();
    ok = ok && escribe(QStringLiteral("INSERT INTO CXP_ADEFASOrdenes (OCE_Anio, OCE_Folio, OCE_Fecha, OCE_ProvNombre, "
                                      "OCE_CtaProv) VALUES "),
                       {T::Entero, T::Entero, T::Fecha, T::Texto, T::Texto}, f.cabeceras);
    ok = ok && escribe(QStringLiteral("INSERT INTO CXP_ADEFASDetalleFacturas (FAC_Anio, FAC_FolioDoc, FAC_TipoDoc, "
                                      "FAC_Factura, FAC_FechaFac, FAC_FechaVen, FAC_PorcIVA, FAC_Importe, "
                                      "FAC_ClaveDirectorio, FAC_Pagado, FAC_NoPoliza, FAC_TipoPoliza, FAC_FechaPoliza, "
                                      "FAC_UUID, FAC_FolioCheque, FAC_Estatus, FAC_RetISR) VALUES "),
                       {T::Entero, T::Entero, T::Entero, T::Texto, T::Fecha, T::Fecha, T::Texto, T::Decimal, T::Entero,
                        T::Entero, T::Entero, T::Texto, T::Fecha, T::Texto, T::Entero, T::Texto, T::Entero},
                       f.facturas);
    ok = ok && escribe(QStringLiteral("INSERT INTO CXP_ADEFASOrdenesD (OCD_Anio, OCD_Folio, OCD_Renglon, OCD_Producto, "
                                      "OCD_DescripcionProd, OCD_Cuenta, OCD_CCostos, OCD_Importe, OCD_Impuesto, "
                                      "OCD_Total) VALUES "),
                       {T::Entero, T::Entero, T::Entero, T::Texto, T::Texto, T::Texto, T::Texto, T::Decimal, T::Decimal,
                        T::Decimal},
                       f.lineas);
    if (ok) return con.CommitTrans();
    // When BeginTrans itself failed there may be no transaction open, hence the question before
    // rolling back.
    if (con.EnTransaccion()) con.RollbackTrans();
    return false;
}

// The import and the bare insert in turns, each into emptied tables, as many rounds of each.
void BM_ImportaADEFAS1000OrdenesFrenteADesnuda(benchmark::State& estado)
{
    auto& b = LasBasesADEFAS();
    // With fewer candidates the import would do less work than the bare insert and the ratio would
    // mean nothing. SkipWithError only marks the run, so the return is needed to leave.
    if (b.docs.size() != size_t(kOrdenesBenchADEFAS)) {
        estado.SkipWithError("faltan candidatos");
        return;
    }
    const FilasDesnudasADEFAS filas;
    bench::MideEnTurnos(
        estado, b.tiempos, [&b] { b.Vacia(); },
        [&b] {
            // A turn counts as good only if all 1000 documents went in; a partial import is
            // reported as a failure.
            const ResultadoImportacionADEFAS r = ImportaDocumentosADEFAS(*b.anterior.con, *b.actual.con, 2025, b.docs);
            return r.importados == kOrdenesBenchADEFAS;
        },
        [&b, &filas] { return InsercionDesnudaADEFAS(*b.actual.con, filas); });
    // The tables still hold what the last turn wrote, so 5 lines for each of the 1000 orders must
    // be there. Headers and invoices are not counted here.
    if (b.Importadas() != 5 * kOrdenesBenchADEFAS) estado.SkipWithError("faltan renglones");
}

}  // namespace

// Manual time makes the library report the times handed to it instead of its own clock, which
// would also take in the emptying of the tables. The fixed iteration count keeps the library from
// choosing the number of rounds itself.
BENCHMARK(BM_ImportaADEFAS1000OrdenesFrenteADesnuda)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(bench::RondasEnTurnos(7));

int main(int argc, char** argv)
{
    // Created before the benchmarks run, and so before the databases, which are opened on first
    // use.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Reads the times gathered by the benchmark from the same shared object, so it has to come
    // after the run.
    LasBasesADEFAS().tiempos.Imprime(LasBasesADEFAS().actual.pg ? "PostgreSQL, 1000 documentos" : "SQLite, 1000 documentos",
                                     "importación", "inserción desnuda");
    // The global shares the current-year connection with the static object; its hold is dropped
    // here, while the application object still exists.
    if (gConexion) gConexion.reset();
    return 0;
}
