// Saving and reloading a stock document of 1 000 lines through the document engine, against a
// bare prepared insert of the same lines (one statement per line, one transaction), same
// database, same run. After the runs it prints the ratio of the best and of the median times.
// On SQLite by default; on the PostgreSQL server named by PROVEXA_PG (in a schema of its own,
// dropped at the end) when set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "base_bench.h"
#include "core/cuerpo_detalle.h"
#include "turnos_bench.h"

using namespace provexa;

namespace {

// Times two ways of storing the same thousand lines and keeps both sets of times for one ratio.
// The document engine saves and reloads folio 1, while the bare insert deletes and rewrites folio
// 2, so neither disturbs the other's rows in the database they share. The rounds to be compared go
// to gTiemposDocumento, the document's in uno and the insert's in otro, and main prints them once
// the benchmarks have run.
constexpr int kLineas = 1000;

struct Base : bench::BaseBench {
    Base() : BaseBench(QStringLiteral("b.db"))
    {
        bench::CreaTablasDocumentoStock(*con);
        con->BeginTrans();
        for (int i = 0; i < kLineas; ++i)
            con->Ejecuta(QStringLiteral("INSERT INTO INV_Producto VALUES (1, ?, ?, 'PZA')"),
                         {QStringLiteral("P%1").arg(i), QStringLiteral("Producto %1").arg(i)});
        // The bare insert writes its lines under folio 2, which gets its header here; folio 1 is
        // written, header and lines, by the document engine.
        con->Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio) VALUES (1, 1, 2)"));
        con->CommitTrans();
    }
};

Base& LaBase()
{
    // Built on the first call, which comes after main has created the application object that Qt's
    // database drivers need, and then shared by both benchmarks.
    static Base b;
    return b;
}

// Saving and reloading against the bare insert, printed as a ratio after the runs.
bench::TiemposEnTurnos gTiemposDocumento;

// Must name the same key that LlenaDocumento writes (1, 1, 1); otherwise the reload would look for
// another document.
const CondicionSQL kDocumento(QStringLiteral("EMP_Clave = ? AND FOR_Clave = ? AND CES_Folio = ?"), {1, 1, 1});

void LlenaDocumento(cCuerpoDetalle& d)
{
    d.Restaura();
    d.Campo(QStringLiteral("EMP_Clave"))->ValorActual = 1;
    d.Campo(QStringLiteral("FOR_Clave"))->ValorActual = 1;
    d.Campo(QStringLiteral("CES_Folio"))->ValorActual = 1;
    d.Campo(QStringLiteral("CES_Fecha"))->ValorActual = QStringLiteral("20180315");
    for (int i = 0; i < kLineas; ++i) {
        const QString k = QStringLiteral("Row%1").arg(i);
        d.AgregaDetalle(k);
        d.GetCampoDetalle(k, QStringLiteral("EMP_Clave"))->ValorActual = 1;
        d.GetCampoDetalle(k, QStringLiteral("FOR_Clave"))->ValorActual = 1;
        d.GetCampoDetalle(k, QStringLiteral("CES_Folio"))->ValorActual = 1;
        d.GetCampoDetalle(k, QStringLiteral("DES_Consecutivo"))->ValorActual = i;
        // These codes have to match the products loaded by Base, P0 to P999.
        d.GetCampoDetalle(k, QStringLiteral("PRD_Codigo"))->ValorActual = QStringLiteral("P%1").arg(i);
        d.GetCampoDetalle(k, QStringLiteral("DES_Cantidad"))->ValorActual = i + 0.5;
        d.GetCampoDetalle(k, QStringLiteral("DES_Costo"))->ValorActual = 12.25;
    }
}

// Argument 0: save and reload (the figure compared with the bare insert); 1 save only;
// 2 reload only.
void BM_DocumentoGuardaYRecarga(benchmark::State& estado)
{
    const int modo = int(estado.range(0));
    auto& b = LaBase();
    cCuerpoDetalle d;
    d.TablaCuerpo = QStringLiteral("INV_CuerpoEntradaSalida");
    d.TablaDetalle = QStringLiteral("INV_DetalleEntradaSalida");
    d.RelacionaFKDetalle(QStringLiteral("PRD_Codigo"), QStringLiteral("PRD_Descripcion"), QStringLiteral("INV_Producto"),
                         QStringLiteral("PRD_Unidad"));
    d.INICIALIZA(b.con);
    d.CampoFOLIOCuerpo = QStringLiteral("CES_Folio");
    d.CampoORDENDetalle = QStringLiteral("DES_Consecutivo");
    LlenaDocumento(d);
    // An untimed save comes first, so the reload-only mode has a document to find and the timed
    // saves meet one already stored. If it fails, the library skips the loop below.
    if (!d.ActualizaDocumento()) estado.SkipWithError("no se guardó el documento");
    // Takes the times of modes 1 and 2, which must stay out of the ratio: the bare insert is set
    // against the full save and reload.
    std::vector<double> descartados;
    for (auto _ : estado) {
        if (!bench::MideVuelta(modo == 0 ? gTiemposDocumento.uno : descartados,
                               [&] {
                                   // The short circuits choose the work: mode 0 saves and then
                                   // searches, mode 1 only saves, mode 2 only searches. The count
                                   // is checked in every mode, so a reload that brings back fewer
                                   // than 1 000 lines fails the round.
                                   return (modo == 2 || d.ActualizaDocumento()) && (modo == 1 || d.Buscar(kDocumento)) &&
                                          d.CountDetalle() == kLineas;
                               })) {
            estado.SkipWithError("falló el guardado o la recarga");
            break;
        }
    }
    estado.SetItemsProcessed(estado.iterations() * kLineas);
}

void BM_InsercionPreparadaDirecta(benchmark::State& estado)
{
    auto& b = LaBase();
    QSqlDatabase db = b.con->db();
    QSqlQuery borra(db), inserta(db);
    borra.prepare(QStringLiteral("DELETE FROM INV_DetalleEntradaSalida WHERE EMP_Clave = 1 AND FOR_Clave = 1 AND CES_Folio = 2"));
    inserta.prepare(QStringLiteral("INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, FOR_Clave, CES_Folio, DES_Consecutivo, "
                                   "PRD_Codigo, DES_Cantidad, DES_Costo) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // The codes are built ahead of the loop, so the timed stretch does not include formatting
    // them.
    QStringList productos;
    for (int i = 0; i < kLineas; ++i) productos << QStringLiteral("P%1").arg(i);
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        // One transaction covers the delete and the inserts; without it each statement would be
        // committed by itself, and those commits would weigh on the time.
        db.transaction();
        // The lines of the round before are removed inside the timed stretch, so the table does
        // not grow from round to round.
        borra.exec();
        for (int i = 0; i < kLineas; ++i) {
            inserta.bindValue(0, 1);
            inserta.bindValue(1, 1);
            inserta.bindValue(2, 2);
            inserta.bindValue(3, i);
            inserta.bindValue(4, productos[i]);
            inserta.bindValue(5, i + 0.5);
            inserta.bindValue(6, 12.25);
            if (!inserta.exec()) {
                estado.SkipWithError("falló la inserción");
                break;
            }
        }
        db.commit();
        // Read after the commit, so its cost counts too. Nanoseconds become seconds: 25 000 000
        // gives 0.025.
        gTiemposDocumento.otro.push_back(reloj.nsecsElapsed() / 1e9);
    }
    estado.SetItemsProcessed(estado.iterations() * kLineas);
}

}  // namespace

BENCHMARK(BM_InsercionPreparadaDirecta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentoGuardaYRecarga)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gTiemposDocumento.Imprime(LaBase().pg ? "PostgreSQL" : "SQLite", "guardado y recarga", "inserción preparada directa");
    return 0;
}
