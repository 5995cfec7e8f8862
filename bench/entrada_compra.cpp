// Posting a purchase receipt of 200 lines (200 products already stocked, a supplier discount,
// freight and a sale price on every line) against bare inserts of the rows such a posting
// writes (200 kardex rows, 800 balance rows and their 800 mirror rows, 400 supplier rows) into
// empty tables of the same shape. On SQLite by default; on the PostgreSQL server named by
// PROVEXA_PG (in a schema of its own, dropped at the end) when set. After the runs it prints the
// ratio of the best and of the median times.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "base_bench.h"
#include "core/sesion.h"
#include "inventory/receipts/procesa_entrada.h"
#include "platform/sql/lote_filas.h"
#include "turnos_bench.h"

using namespace provexa;

namespace {

// Compares the posting of a stored receipt with plain batched inserts of as many rows. The bare
// side fills copies of the stock, kardex and supplier tables that are emptied before each round;
// the posting side stores a new receipt with the benchmark's clock stopped and then times
// ProcesaEntrada alone. Both work on one shared BaseEntradas and add seconds to gTiemposEntrada,
// the inserts in otro and the posting in uno, from which main prints the ratio.
constexpr int kLineasEntrada = 200;

struct BaseEntradas : bench::BaseBench {
    // Folio of the latest receipt stored, 0 before the first. EntradaNueva raises it and the
    // posting benchmark reads it to know which receipt to post.
    int folio = 0;

    BaseEntradas() : BaseBench(QStringLiteral("e.db"))
    {
        EmpresaStock(kLineasEntrada);
        // Supplier 101 is the one that each receipt header names, so it has to exist before the
        // first posting.
        con->Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_TipoProveedor) VALUES "
                                    "(101, 'ACEROS DEL NORTE', 1)"));
    }

    // A stored receipt of one line per product, dated after every earlier one.
    void EntradaNueva()
    {
        ++folio;
        // The day moves with the folio: folio 1 falls on day 801, folio 2 on day 802.
        const QString fecha = Fecha(QString::number(800 + folio));
        con->Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                    "COC_Folio, PRO_Clave, CEC_Descuento1, CEC_FleteFacturado, CEC_Estatus) VALUES "
                                    "(1, 1, %2, %1, %2, 101, 2, 150, '')")
                         .arg(fecha)
                         .arg(folio));
        // A single statement writes all the lines from the series s. The amounts agree with each
        // other: 10 units at 7.5 make the subtotal of 75.
        con->Ejecuta(Serie(kLineasEntrada) +
                     QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                    "CEC_Fecha, DEC_Consecutivo, PRD_Codigo, DEC_Cantidad, DEC_CostoUnitario, "
                                    "DEC_Subtotal, DEC_PorImpuesto1, ALM_Clave, DEC_PrecioVenta) SELECT 1, 1, %2, %1, "
                                    "i, %3, 10, 7.5, 75, 16, 1, 9.5 FROM s")
                         .arg(fecha)
                         .arg(folio)
                         .arg(Codigo(QStringLiteral("i"))));
    }
};

// The posting's times against the bare inserts', printed as a ratio after the runs.
bench::TiemposEnTurnos gTiemposEntrada;

BaseEntradas& LaBaseEntradas()
{
    static BaseEntradas b;
    return b;
}

void BM_InsercionDesnudaEntrada(benchmark::State& estado)
{
    auto& b = LaBaseEntradas();
    const char* tablas[] = {"INV_Existencias", "INV_ExiGlobal", "INV_Kardex", "INV_AcumComprasProveedor"};
    // The condition that is never true copies the columns without any row. A table created this
    // way has none of the original's keys or indexes, so the inserts have none to maintain.
    for (const char* t : tablas)
        b.con->Ejecuta(QStringLiteral("CREATE TABLE copia_%1 AS SELECT * FROM %1 WHERE 1 = 0").arg(QString::fromLatin1(t)));
    int vuelta = 0;
    using T = TipoValor;
    for (auto _ : estado) {
        estado.PauseTiming();
        // Emptied while the clock is stopped, so each round inserts into empty tables and the
        // deletes are not measured.
        for (const char* t : tablas) b.con->Ejecuta(QStringLiteral("DELETE FROM copia_%1").arg(QString::fromLatin1(t)));
        ++vuelta;
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        b.con->BeginTrans();
        // The types go by position, one for each of the 17 columns named in the statement, and the
        // values given to Agrega follow the same order. Adding a column means changing all three
        // lists.
        LoteFilas kardex(*b.con,
                         QStringLiteral("INSERT INTO copia_INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                        "KAR_Consecutivo, KAR_ForClave, KAR_Folio, KAR_Tipo, TES_Clave, TOD_Clave, "
                                        "KAR_Observacion, KAR_Cantidad, KAR_Importe, KAR_Costo, KAR_Existencia, "
                                        "KAR_VendidoOCompradoA, KAR_FechaProcesada) VALUES "),
                         {T::Entero, T::Texto, T::Entero, T::Fecha, T::Entero, T::Entero, T::Entero, T::Entero, T::Entero,
                          T::Entero, T::Texto, T::Decimal, T::Decimal, T::Decimal, T::Decimal, T::Texto, T::Fecha},
                         QString(), 150);
        // One batch for the balances and one for their mirror; the loop below gives both the same
        // rows.
        std::vector<std::unique_ptr<LoteFilas>> saldos;
        for (const char* t : {"copia_INV_Existencias", "copia_INV_ExiGlobal"})
            saldos.push_back(std::make_unique<LoteFilas>(
                *b.con,
                QStringLiteral("INSERT INTO %1 (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, "
                               "EXI_ExistenciaActual, EXI_CostoActual, EXI_ImporteActual, EXI_UltimoMovKardex) VALUES ")
                    .arg(QString::fromLatin1(t)),
                std::vector<TipoValor>{T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Decimal,
                                       T::Entero},
                QString(), 200));
        LoteFilas proveedores(*b.con,
                              QStringLiteral("INSERT INTO copia_INV_AcumComprasProveedor (EMP_Clave, PRD_Codigo, "
                                             "PRO_Clave, ACP_AnoMesProceso, ACP_CantidadComprada, ACP_ImporteOriginal, "
                                             "ACP_FechaUltimaCompra, ACP_FolioCOmpra) VALUES "),
                              {T::Entero, T::Texto, T::Entero, T::Entero, T::Decimal, T::Decimal, T::Fecha, T::Entero});
        // Taken once, so all the kardex rows of a round carry the same processing time.
        const QDateTime ahora = QDateTime::currentDateTime();
        for (int i = 0; i < kLineasEntrada; ++i) {
            // Pads the number to four digits: 7 gives P0007.
            const QString p = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
            kardex.Agrega({1, p, 1, QDate(2026, 3, 1), vuelta, 1, vuelta, 1, 0, 101, QStringLiteral("Entrada por Compra"),
                           QStringLiteral("10.0000"), QStringLiteral("75.0000"), QStringLiteral("7.5000"),
                           QStringLiteral("20.0000"), QStringLiteral("ACEROS DEL NORTE"), ahora});
            // Four pairs of period and warehouse for each product: 200 products make 800 rows in
            // each of the two tables. The figures agree, 20 units at 7.5 being worth 150.
            for (auto& s : saldos)
                for (const auto& [periodo, almacen] : {std::pair{999999, 0}, {202600, 0}, {999999, 1}, {202603, 1}})
                    s->Agrega({1, p, periodo, almacen, QStringLiteral("20.0000"), QStringLiteral("7.5000"),
                               QStringLiteral("150.0000"), 0});
            // Two periods for each product, hence 400 supplier rows.
            for (const int periodo : {202603, 999999})
                proveedores.Agrega({1, p, 101, periodo, QStringLiteral("10.0000"), QStringLiteral("75.0000"),
                                    QDate(2026, 3, 1), vuelta});
        }
        // The batches are finished before the commit, so that whatever they write belongs to the
        // transaction being timed.
        kardex.Termina();
        for (auto& s : saldos) s->Termina();
        proveedores.Termina();
        // The commit's result decides the round: if it fails, the benchmark stops and no time is
        // noted.
        if (!b.con->CommitTrans()) {
            estado.SkipWithError("la inserción falló");
            break;
        }
        gTiemposEntrada.otro.push_back(reloj.nsecsElapsed() / 1e9);
    }
}

void BM_PosteaEntrada200Lineas(benchmark::State& estado)
{
    auto& b = LaBaseEntradas();
    // The products are stocked already: the posting moves existing rows.
    b.EntradaNueva();
    entradas::ProcesaEntrada(b.con, 1, 1, b.folio, QDateTime::currentDateTime());
    for (auto _ : estado) {
        estado.PauseTiming();
        // Each round posts a receipt of its own. It is stored with the clock stopped, and the new
        // folio is in place before the lambda below reads it.
        b.EntradaNueva();
        estado.ResumeTiming();
        // Only Procesada counts as a good round; with another outcome the benchmark stops with an
        // error.
        if (!bench::MideVuelta(gTiemposEntrada.uno, [&] {
                return entradas::ProcesaEntrada(b.con, 1, 1, b.folio, QDateTime::currentDateTime()) ==
                       entradas::FinProceso::Procesada;
            })) {
            estado.SkipWithError("el posteo falló");
            break;
        }
    }
}

}  // namespace

// The fixed count gives both sides 20 rounds and keeps the library from calling the function
// repeatedly to look for a suitable number, which matters here because the copies are created at
// its start.
BENCHMARK(BM_InsercionDesnudaEntrada)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PosteaEntrada200Lineas)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The engine's name comes from the environment variable, so printing it does not need the
    // database.
    gTiemposEntrada.Imprime(qEnvironmentVariableIsEmpty("PROVEXA_PG") ? "SQLite" : "PostgreSQL",
                            "posteo de la entrada", "inserción desnuda");
    return 0;
}
