// The stock engine on volumes a warehouse reaches. On SQLite by default; on the PostgreSQL
// server named by PROVEXA_PG (in a schema of its own, dropped at the end) when set.
//   - Posting one other entry of 1 000 lines (1 000 products already stocked) against bare
//     inserts of the rows such a posting writes (1 000 kardex rows, 4 000 balance rows and their
//     4 000 mirror rows) into empty tables of the same shape.
//   - Regenerating the kardex of 1 000 000 movements (10 000 posted documents of 100 lines over
//     two years, 1 000 products in two warehouses) against a bare insert of the same kardex rows
//     copied from a table of the same shape: once over the kardex as it stands (the rows found as
//     they were are not written again) and once over an emptied kardex (every row written);
//     the emptied one also pair by pair, each rebuild right after its own bare insert.
//   - The kardex regeneration window's run over the same history from its first day (refusal
//     check, counts of each pass, the products to compute, the regeneration and its audit),
//     against the same bare insert.
//   - After that history: the rebuild of every product from mid-history (1 January of the second
//     year) against the rebuild from the first day; a forward posting of 1 000 lines against the
//     same rows written into copies of the tables as the history left them, made as the tables
//     are (keys, indexes, references and page fill), and against its bare insert into empty
//     tables without keys; and a posting of 1 000 lines and one of a single
//     line dated in the history's last days (each recomputes what follows from its date)
//     against the forward posting of as many lines, and against it plus a bare copy of the
//     kardex rows the recomputation rewrites. Each of these postings, and the bare write into
//     the copies, is first made once and rolled back, untimed: both sides meet their tables in
//     the database's cache, as a site's postings of the day keep them.
// After the run the ratios these comparisons stand for are printed with the load average, so
// one run gives them on a loaded machine alike.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base_bench.h"
#include "core/sesion.h"
#include "inventory/kardex/afecta_existencias.h"
#include "platform/sql/estadisticas.h"
#include "platform/sql/lote_filas.h"
#include "inventory/kardex/regenera_kardex.h"
#include "inventory/kardex/generacion_kardex.h"

using namespace provexa;

namespace {

// PROVEXA_BENCH_DOCUMENTOS gives a shorter history (a profile under an instrumenting tool).
const int kDocumentos = qEnvironmentVariableIntValue("PROVEXA_BENCH_DOCUMENTOS") > 0
                            ? qEnvironmentVariableIntValue("PROVEXA_BENCH_DOCUMENTOS")
                            : 10000;
constexpr int kLineasDocumento = 100;
constexpr int kProductos = 1000;
const long kMovimientos = long(kDocumentos) * kLineasDocumento;

struct Base : bench::BaseBench {
    int folio = 900000;

    Base() : BaseBench(QStringLiteral("k.db"))
    {
        EmpresaStock(kProductos);
    }
    long Cuenta(const QString& tabla)
    {
        const auto rs = con->Ejecuta(QStringLiteral("SELECT COUNT(*) FROM ") + tabla);
        return rs && !rs->EOF_() ? rs->Campo(0).toLongLong() : -1;
    }

    // One other entry of `lineas` lines, one product each, dated after every earlier one.
    void DocumentoNuevo(int lineas) { DocumentoFechado(lineas, 800 + (folio + 1 - 900000)); }

    // One other entry of `lineas` lines (one product each, from the first) dated `dias` days
    // after 01/01/2024, for the postings after the history.
    void DocumentoFechado(int lineas, int dias)
    {
        ++folio;
        const QString fecha = Fecha(QString::number(dias));
        con->Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, "
                                    "TES_Tipo, TES_Clave, TOD_Clave, CES_Estatus, ALM_Clave) VALUES (1, %1, 19, %2, 'E', "
                                    "1, 1, '', 1)")
                         .arg(fecha)
                         .arg(folio));
        con->Ejecuta(Serie(lineas) +
                     QStringLiteral("INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, "
                                    "PRD_Codigo, DES_Consecutivo, DES_Cantidad, DES_Costo, DES_Importe) SELECT 1, %1, 19, "
                                    "%2, %3, i, 10, 7.5, 75 FROM s")
                         .arg(fecha)
                         .arg(folio)
                         .arg(Codigo(QStringLiteral("i"))));
    }

    // 10 000 posted documents of 100 lines: entries that update the cost and exits, over two
    // years, in two warehouses; each document moves 100 of the 1 000 products.
    void Historia()
    {
        const QString d = QStringLiteral("(i % 730)");
        con->BeginTrans();
        con->Ejecuta(Serie(kDocumentos) +
                     QStringLiteral("INSERT INTO INV_CuerpoEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, "
                                    "TES_Tipo, TES_Clave, TOD_Clave, CES_Estatus, ALM_Clave, CES_FechaProcesada) "
                                    "SELECT 1, %1, CASE WHEN i % 3 = 2 THEN 20 ELSE 19 END, i + 1, "
                                    "CASE WHEN i % 3 = 2 THEN 'S' ELSE 'E' END, 1, 1, 'A', i % 2 + 1, %1 FROM s")
                         .arg(Fecha(d)));
        con->Ejecuta(Serie(kLineasDocumento) +
                     QStringLiteral("INSERT INTO INV_DetalleEntradaSalida (EMP_Clave, CES_Fecha, FOR_Clave, CES_Folio, "
                                    "PRD_Codigo, DES_Consecutivo, DES_Cantidad, DES_Costo, DES_Importe) "
                                    "SELECT 1, H.CES_Fecha, H.FOR_Clave, H.CES_Folio, %1, s.i, "
                                    "1 + (H.CES_Folio + s.i) % 20, 5 + (H.CES_Folio * 7 + s.i) % 100, "
                                    "(1 + (H.CES_Folio + s.i) % 20) * (5 + (H.CES_Folio * 7 + s.i) % 100) "
                                    "FROM INV_CuerpoEntradaSalida H, s")
                         .arg(Codigo(QStringLiteral("(H.CES_Folio * 100 + s.i) % 1000"))));
        con->CommitTrans();
    }
};

Base& LaBase()
{
    static Base b;
    return b;
}

// The rows one posting of a 1 000-line document writes (1 000 kardex rows numbered `numero`,
// 4 000 rows in each balance table) as plain batched statements into the tables named
// `prefijo` + the engine's name, in one transaction. With `reemplaza` a balance row already
// there takes the new figures, as the posting's rows after the history do.
bool EscribeFilasPosteo(sql::Conexion& con, const QString& prefijo, int numero, bool reemplaza)
{
    con.BeginTrans();
    LoteFilas kardex(con,
                     QStringLiteral("INSERT INTO %1INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, "
                                    "KAR_Consecutivo, KAR_ForClave, KAR_Folio, KAR_Tipo, TES_Clave, TOD_Clave, "
                                    "KAR_Observacion, KAR_Cantidad, KAR_Importe, KAR_Costo, KAR_Existencia, "
                                    "KAR_VendidoOCompradoA, KAR_FechaProcesada) VALUES ")
                         .arg(prefijo),
                     {TipoValor::Entero, TipoValor::Texto, TipoValor::Entero, TipoValor::Fecha, TipoValor::Entero,
                      TipoValor::Entero, TipoValor::Entero, TipoValor::Entero, TipoValor::Entero, TipoValor::Entero,
                      TipoValor::Texto, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal,
                      TipoValor::Decimal, TipoValor::Texto, TipoValor::Fecha},
                     QString(), 150);
    const QString reemplazo =
        reemplaza ? QStringLiteral(" ON CONFLICT (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave) DO UPDATE SET "
                                   "EXI_ExistenciaActual = excluded.EXI_ExistenciaActual, EXI_CostoActual = "
                                   "excluded.EXI_CostoActual, EXI_ImporteActual = excluded.EXI_ImporteActual, "
                                   "EXI_UltimoMovKardex = excluded.EXI_UltimoMovKardex")
                  : QString();
    std::vector<std::unique_ptr<LoteFilas>> saldos;
    for (const char* t : {"INV_Existencias", "INV_ExiGlobal"})
        saldos.push_back(std::make_unique<LoteFilas>(
            con,
            QStringLiteral("INSERT INTO %1%2 (EMP_Clave, PRD_Codigo, EXI_AAAAMMProceso, ALM_Clave, "
                           "EXI_ExistenciaActual, EXI_CostoActual, EXI_ImporteActual, EXI_UltimoMovKardex) VALUES ")
                .arg(prefijo, QString::fromLatin1(t)),
            std::vector<TipoValor>{TipoValor::Entero, TipoValor::Texto, TipoValor::Entero, TipoValor::Entero,
                                   TipoValor::Decimal, TipoValor::Decimal, TipoValor::Decimal, TipoValor::Entero},
            reemplazo, 200));
    const QDateTime ahora = QDateTime::currentDateTime();
    for (int i = 0; i < kProductos; ++i) {
        const QString p = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
        kardex.Agrega({1, p, 1, QDate(2026, 3, 1), numero, 19, numero, 2, 1, 1, QStringLiteral("Entrada:X/Y"),
                       QStringLiteral("10.0000"), QStringLiteral("75.0000"), QStringLiteral("7.5000"),
                       QStringLiteral("20.0000"), QString(), ahora});
        for (auto& s : saldos)
            for (const auto& [periodo, almacen] : {std::pair{999999, 0}, {202600, 0}, {999999, 1}, {202603, 1}})
                s->Agrega({1, p, periodo, almacen, QStringLiteral("20.0000"), QStringLiteral("7.5000"),
                           QStringLiteral("150.0000"), numero});
    }
    kardex.Termina();
    for (auto& s : saldos) s->Termina();
    return con.CommitTrans();
}

// The rows one posting of a 1 000-line document writes, as plain batched inserts into empty
// tables of the same shape.
void BM_InsercionDesnudaDocumento(benchmark::State& estado)
{
    auto& b = LaBase();
    for (const char* t : {"INV_Existencias", "INV_ExiGlobal", "INV_Kardex"})
        b.con->Ejecuta(QStringLiteral("CREATE TABLE copia_%1 AS SELECT * FROM %1 WHERE 1 = 0").arg(QString::fromLatin1(t)));
    int vuelta = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        for (const char* t : {"INV_Existencias", "INV_ExiGlobal", "INV_Kardex"})
            b.con->Ejecuta(QStringLiteral("DELETE FROM copia_%1").arg(QString::fromLatin1(t)));
        ++vuelta;
        estado.ResumeTiming();
        if (!EscribeFilasPosteo(*b.con, QStringLiteral("copia_"), vuelta, false)) {
            estado.SkipWithError("la inserción falló");
            break;
        }
    }
}

void BM_PosteaDocumento1000Lineas(benchmark::State& estado)
{
    auto& b = LaBase();
    // The products are stocked already: the posting moves existing rows.
    b.DocumentoNuevo(kProductos);
    ProcesaDocumentoStock(b.con, 1, {&DescriptorOtrasEntradasSalidas(), {1, 19, b.folio}, QDateTime::currentDateTime()}, {});
    for (auto _ : estado) {
        estado.PauseTiming();
        b.DocumentoNuevo(kProductos);
        estado.ResumeTiming();
        if (ProcesaDocumentoStock(b.con, 1, {&DescriptorOtrasEntradasSalidas(), {1, 19, b.folio}, QDateTime::currentDateTime()},
                                  {}) != ResultadoStock::Procesado) {
            estado.SkipWithError("el posteo falló");
            break;
        }
    }
}

void Prepara1M()
{
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    auto& b = LaBase();
    // The posting benchmarks' documents go; the history takes their place.
    for (const char* t : {"INV_Kardex", "INV_Existencias", "INV_ExiGlobal", "INV_DetalleEntradaSalida",
                          "INV_CuerpoEntradaSalida"})
        b.con->Ejecuta(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    b.Historia();
    // The server plans from statistics, which a bulk load leaves stale until analysed: the
    // documents loaded, as a site's import leaves them analysed, before the first regeneration
    // reads them.
    if (b.pg)
        for (const char* t : {"INV_DetalleEntradaSalida", "INV_CuerpoEntradaSalida"})
            b.con->Ejecuta(QStringLiteral("ANALYZE %1").arg(QString::fromLatin1(t)));
    // The first regeneration writes the kardex that the bare insert copies.
    RegeneraKardex(*b.con, 1, std::nullopt, QDate());
    b.con->Ejecuta(QStringLiteral("CREATE TABLE kardex_copia AS SELECT * FROM INV_Kardex"));
    // The server plans from statistics, which a bulk load leaves stale until analysed.
    if (b.pg)
        for (const char* t : {"INV_Kardex", "INV_Existencias", "INV_ExiGlobal", "INV_DetalleEntradaSalida",
                              "INV_CuerpoEntradaSalida"})
            b.con->Ejecuta(QStringLiteral("ANALYZE %1").arg(QString::fromLatin1(t)));
}


void BM_InsercionDesnudaKardex1M(benchmark::State& estado)
{
    auto& b = LaBase();
    static const bool lista = (Prepara1M(), true);
    (void)lista;
    for (auto _ : estado) {
        estado.PauseTiming();
        b.con->Ejecuta(QStringLiteral("DELETE FROM INV_Kardex"));
        estado.ResumeTiming();
        b.con->BeginTrans();
        b.con->Ejecuta(QStringLiteral("INSERT INTO INV_Kardex SELECT * FROM kardex_copia"));
        if (!b.con->CommitTrans()) {
            estado.SkipWithError("la copia falló");
            break;
        }
    }
    if (b.Cuenta(QStringLiteral("INV_Kardex")) != kMovimientos) estado.SkipWithError("el kardex no quedó completo");
}

void BM_RegeneraKardex1M(benchmark::State& estado)
{
    auto& b = LaBase();
    static const bool lista = (Prepara1M(), true);
    (void)lista;
    for (auto _ : estado) {
        const ResultadoKardex r = RegeneraKardex(*b.con, 1, std::nullopt, QDate());
        if (!r.ok || r.movimientos != kMovimientos) estado.SkipWithError("la regeneración falló");
    }
}

void BM_EjecutaRegeneracion1M(benchmark::State& estado)
{
    auto& b = LaBase();
    static const bool lista = (Prepara1M(), true);
    (void)lista;
    const ContextoSesion ctx(b.con, nullptr, 1);
    for (auto _ : estado) {
        const inventario::ResultadoGeneracion r = inventario::EjecutaRegeneracion(ctx, QDate(2024, 1, 1), {});
        long lineas = 0;
        for (long n : r.contadores) lineas += n;
        if (r.estado != inventario::EstadoGeneracion::Concluida || lineas != kMovimientos)
            estado.SkipWithError("la regeneración de la ventana falló");
    }
}

// The same rebuild over a kardex emptied first: every row is written, none found as it was.
void BM_RegeneraKardex1MSinFilas(benchmark::State& estado)
{
    auto& b = LaBase();
    static const bool lista = (Prepara1M(), true);
    (void)lista;
    for (auto _ : estado) {
        estado.PauseTiming();
        b.con->Ejecuta(QStringLiteral("DELETE FROM INV_Kardex"));
        estado.ResumeTiming();
        const ResultadoKardex r = RegeneraKardex(*b.con, 1, std::nullopt, QDate());
        if (!r.ok || r.movimientos != kMovimientos) {
            estado.SkipWithError("la regeneración falló");
            break;
        }
    }
}

// The rebuild into an emptied kardex timed right after a bare insert of its rows, pair by pair:
// where the machine's speed drifts from one minute to the next (a shared host), each ratio
// compares two runs a few seconds apart. The counters are the median, lowest and highest ratio.
void BM_ParesRegeneraVaciadaDesnuda(benchmark::State& estado)
{
    auto& b = LaBase();
    static const bool lista = (Prepara1M(), true);
    (void)lista;
    std::vector<double> cocientes;
    for (auto _ : estado) {
        estado.PauseTiming();
        b.con->Ejecuta(QStringLiteral("DELETE FROM INV_Kardex"));
        QElapsedTimer reloj;
        reloj.start();
        b.con->BeginTrans();
        b.con->Ejecuta(QStringLiteral("INSERT INTO INV_Kardex SELECT * FROM kardex_copia"));
        if (!b.con->CommitTrans()) {
            estado.SkipWithError("la copia falló");
            break;
        }
        const double desnuda = double(reloj.nsecsElapsed());
        b.con->Ejecuta(QStringLiteral("DELETE FROM INV_Kardex"));
        estado.ResumeTiming();
        reloj.restart();
        const ResultadoKardex r = RegeneraKardex(*b.con, 1, std::nullopt, QDate());
        cocientes.push_back(double(reloj.nsecsElapsed()) / desnuda);
        if (!r.ok || r.movimientos != kMovimientos) {
            estado.SkipWithError("la regeneración falló");
            break;
        }
    }
    if (cocientes.empty()) return;
    std::sort(cocientes.begin(), cocientes.end());
    estado.counters["mediana"] = cocientes[cocientes.size() / 2];
    estado.counters["menor"] = cocientes.front();
    estado.counters["mayor"] = cocientes.back();
}

// The same products from the middle of the history: the second year is folded again from the
// state the first one left.
void BM_RegeneraKardex1MDesdeMitad(benchmark::State& estado)
{
    auto& b = LaBase();
    static const bool lista = (Prepara1M(), true);
    (void)lista;
    for (auto _ : estado) {
        const ResultadoKardex r = RegeneraKardex(*b.con, 1, std::nullopt, QDate(2025, 1, 1));
        if (!r.ok) estado.SkipWithError("la regeneración falló");
    }
}

// A copy named "hist_" + `tabla` of a stock table as the history left it, made as the table
// itself is: its keys, indexes, references to the product catalogue and page fill, then its rows.
void CopiaComoLaTabla(Base& b, const QString& tabla)
{
    const QString copia = QStringLiteral("hist_") + tabla;
    if (!b.pg) {
        // The engine keeps the statements that made the table and its indexes.
        std::vector<QString> ddl;
        const auto rs = b.con->Ejecuta(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT "
                                                      "NULL ORDER BY CASE type WHEN 'table' THEN 0 ELSE 1 END"),
                                       {tabla});
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QString d = rs->Campo(0).toString();
            d.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(tabla)), copia);
            d.replace(QRegularExpression(QStringLiteral("INDEX (\\w+)")), QStringLiteral("INDEX hist_\\1"));
            ddl.push_back(d);
        }
        for (const QString& d : ddl) b.con->Ejecuta(d);
    } else {
        QString opciones;
        const auto rs = b.con->Ejecuta(QStringLiteral("SELECT COALESCE(array_to_string(reloptions, ', '), '') FROM "
                                                      "pg_class WHERE oid = CAST(CAST(? AS TEXT) AS regclass)"),
                                       {tabla});
        if (rs && !rs->EOF_()) opciones = rs->Campo(0).toString();
        // As the server words it: the program's dialect reads LIKE as a comparison.
        QSqlQuery(b.con->db())
            .exec(QStringLiteral("CREATE TABLE %1 (LIKE %2 INCLUDING ALL)%3")
                      .arg(copia, tabla, opciones.isEmpty() ? QString() : QStringLiteral(" WITH (%1)").arg(opciones)));
        std::vector<QString> referencias;
        const auto fk = b.con->Ejecuta(QStringLiteral("SELECT pg_get_constraintdef(oid) FROM pg_constraint WHERE conrelid = "
                                                      "CAST(CAST(? AS TEXT) AS regclass) AND contype = 'f'"),
                                       {tabla});
        for (; fk && !fk->EOF_(); fk->MoveNext()) referencias.push_back(fk->Campo(0).toString());
        for (const QString& r : referencias) b.con->Ejecuta(QStringLiteral("ALTER TABLE %1 ADD %2").arg(copia, r));
    }
    b.con->Ejecuta(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(copia, tabla));
    // Counted as the program counts its tables after a bulk change (on the server only).
    sql::ActualizaEstadisticas(*b.con, {copia});
}

// The same rows written into copies of the stock tables as the history left them, made as the
// tables are (keys, indexes, references, page fill): what writing a posting's rows costs in
// tables of that size, without the posting. The balance rows of a period already there take the
// new figures.
void BM_EscrituraDesnudaTrasHistoria(benchmark::State& estado)
{
    auto& b = LaBase();
    static const bool lista = (Prepara1M(), true);
    (void)lista;
    for (const char* t : {"INV_Kardex", "INV_Existencias", "INV_ExiGlobal"}) CopiaComoLaTabla(b, QString::fromLatin1(t));
    // Numbers past every warehouse's last one: each iteration adds 1 000 rows, as a posting does.
    int numero = 1000000;
    // Written once and rolled back first, untimed, as each posting below is tried: both sides
    // start from the same state of the cache, of the statements prepared and of the index
    // pages split for the new keys.
    if (!b.con->BeginTrans()) {
        estado.SkipWithError("la transacción de ensayo no se abrió");
        return;
    }
    const bool ensayo = EscribeFilasPosteo(*b.con, QStringLiteral("hist_"), numero + 1, true);
    b.con->RollbackTrans();
    if (!ensayo) {
        estado.SkipWithError("la escritura de ensayo falló");
        return;
    }
    for (auto _ : estado)
        if (!EscribeFilasPosteo(*b.con, QStringLiteral("hist_"), ++numero, true)) estado.SkipWithError("la escritura falló");
    for (const char* t : {"hist_INV_Kardex", "hist_INV_Existencias", "hist_INV_ExiGlobal"})
        b.con->Ejecuta(QStringLiteral("DROP TABLE ") + QString::fromLatin1(t));
}

// Postings after the 1 000 000 movements: `lineas` lines dated `dias` days after 01/01/2024
// (the history ends at 729; later dates post forward, earlier ones recompute what follows).
void PosteaTrasHistoria(benchmark::State& estado, int lineas, int dias)
{
    auto& b = LaBase();
    static const bool lista = (Prepara1M(), true);
    (void)lista;
    // The bare side's copies of the history push the stock tables' pages out of the database's
    // cache, where a site's postings of the day keep them, while the bare side writes into its
    // copies just after filling them. The first document is posted and rolled back, untimed, as
    // the bare side's first rows are written: it reads in what a posting reads, and no row of it
    // remains.
    b.DocumentoFechado(lineas, dias);
    if (!b.con->BeginTrans()) {
        estado.SkipWithError("la transacción de ensayo no se abrió");
        return;
    }
    const ResultadoStock ensayo =
        AfectaExistencias(*b.con, {&DescriptorOtrasEntradasSalidas(), {1, 19, b.folio}, QDateTime::currentDateTime()});
    b.con->RollbackTrans();
    if (ensayo != ResultadoStock::Procesado) {
        estado.SkipWithError("el posteo de ensayo falló");
        return;
    }
    bool primero = true;
    for (auto _ : estado) {
        estado.PauseTiming();
        if (!primero) b.DocumentoFechado(lineas, dias);
        primero = false;
        estado.ResumeTiming();
        if (ProcesaDocumentoStock(b.con, 1, {&DescriptorOtrasEntradasSalidas(), {1, 19, b.folio}, QDateTime::currentDateTime()},
                                  {}) != ResultadoStock::Procesado) {
            estado.SkipWithError("el posteo falló");
            break;
        }
    }
}
void BM_PosteaTrasHistoria1000Lineas(benchmark::State& estado) { PosteaTrasHistoria(estado, kProductos, 800); }
void BM_PosteaTrasHistoria1Linea(benchmark::State& estado) { PosteaTrasHistoria(estado, 1, 800); }
void BM_PosteaRetroactivo1000Lineas(benchmark::State& estado) { PosteaTrasHistoria(estado, kProductos, 727); }
void BM_PosteaRetroactivo1Linea(benchmark::State& estado) { PosteaTrasHistoria(estado, 1, 727); }

// The floor of a back-dated posting's recomputation: the kardex rows it rewrites (those of its
// products dated from its date on, as the back-dated postings left them) copied by a bare
// INSERT ... SELECT into an empty table of the same shape.
void InsercionDesnudaReescritas(benchmark::State& estado, int lineas, int dias)
{
    auto& b = LaBase();
    static const bool lista = (Prepara1M(), true);
    (void)lista;
    b.con->Ejecuta(QStringLiteral("CREATE TABLE reescritas_INV_Kardex AS SELECT * FROM INV_Kardex WHERE 1 = 0"));
    // The documents' products: the first `lineas` codes.
    const QString filas = QStringLiteral(" FROM INV_Kardex WHERE EMP_Clave = 1 AND KAR_Fecha >= %1 AND PRD_Codigo >= "
                                         "'P0000' AND PRD_Codigo < 'P%2'")
                              .arg(b.Fecha(QString::number(dias)))
                              .arg(lineas, 4, 10, QLatin1Char('0'));
    long n = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        b.con->Ejecuta(QStringLiteral("DELETE FROM reescritas_INV_Kardex"));
        estado.ResumeTiming();
        b.con->BeginTrans();
        n = b.con->EjecutaCambio(QStringLiteral("INSERT INTO reescritas_INV_Kardex SELECT *") + filas);
        if (!b.con->CommitTrans() || n <= 0) {
            estado.SkipWithError("la copia falló");
            break;
        }
    }
    estado.counters["filas"] = double(n);
    b.con->Ejecuta(QStringLiteral("DROP TABLE reescritas_INV_Kardex"));
}
void BM_InsercionDesnudaReescritas1000Lineas(benchmark::State& estado)
{
    InsercionDesnudaReescritas(estado, kProductos, 727);
}
void BM_InsercionDesnudaReescritas1Linea(benchmark::State& estado) { InsercionDesnudaReescritas(estado, 1, 727); }

// The engine's own floor of the same recomputation: the kardex rows it rewrites written again in
// place, in the kardex as it stands (its key, indexes and references), each row taking the
// content of the row one number below it, as the recomputation moves them, in the document's
// warehouse (one row more at its end) and, in the other, the figures over all warehouses; and the
// balance rows a posted line keeps (its warehouse's all-time and month rows, the all-warehouse
// all-time and year rows) from the date's month taking new figures, in both balance tables.
// One transaction, timed up to its writes; it is then rolled back, untimed, so the history stays
// as the postings left it.
void ReescrituraDesnudaEnSitio(benchmark::State& estado, int lineas, int dias)
{
    auto& b = LaBase();
    static const bool lista = (Prepara1M(), true);
    (void)lista;
    const QString productos =
        QStringLiteral("EMP_Clave = 1 AND PRD_Codigo >= 'P0000' AND PRD_Codigo < 'P%1'").arg(lineas, 4, 10, QLatin1Char('0'));
    const QString contenido = QStringLiteral(
        "KAR_Fecha, KAR_ForClave, KAR_Folio, KAR_Tipo, TES_Clave, TOD_Clave, KAR_Observacion, KAR_Cantidad, "
        "KAR_Importe, KAR_Costo, KAR_Existencia, KAR_VendidoOCompradoA, KAR_FechaProcesada, KAR_ConsecutivoAlmacenes, "
        "KAR_ExistenciaAlmacenes, KAR_CostoAlmacenes, KAR_ImporteAlmacenes");
    QStringList asigna;
    for (const QString& c : contenido.split(QStringLiteral(", "))) asigna << c + QStringLiteral(" = m.") + c;
    // What moves: each row from the date under the number above its own (untimed, read once).
    b.con->Ejecuta(QStringLiteral("DROP TABLE IF EXISTS movidas_INV_Kardex"));
    b.con->Ejecuta(QStringLiteral("CREATE TABLE movidas_INV_Kardex AS SELECT EMP_Clave, PRD_Codigo, ALM_Clave, "
                                  "KAR_Consecutivo + 1 AS KAR_Consecutivo, ") +
                   contenido + QStringLiteral(" FROM INV_Kardex WHERE ") + productos +
                   QStringLiteral(" AND ALM_Clave = 1 AND KAR_Fecha >= ") + b.Fecha(QString::number(dias)));
    b.con->Ejecuta(QStringLiteral("CREATE INDEX movidas_llave ON movidas_INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, "
                                  "KAR_Consecutivo)"));
    const QString mes = QString::number(QDate(2024, 1, 1).addDays(dias).year() * 100 + QDate(2024, 1, 1).addDays(dias).month());
    const QString anio = QString::number(QDate(2024, 1, 1).addDays(dias).year() * 100);
    const QString saldos = QStringLiteral(" SET EXI_ExistenciaActual = EXI_ExistenciaActual + 10, EXI_CostoActual = "
                                          "EXI_CostoActual + 0.01, EXI_ImporteActual = EXI_ImporteActual + 75 WHERE ") +
                           productos + QStringLiteral(" AND (EXI_AAAAMMProceso = 999999 AND ALM_Clave IN (0, 1) OR "
                                                      "EXI_AAAAMMProceso = ") +
                           anio + QStringLiteral(" AND ALM_Clave = 0 OR EXI_AAAAMMProceso >= ") + mes +
                           QStringLiteral(" AND EXI_AAAAMMProceso < 999999 AND ALM_Clave = 1)");
    const QString enSitio = QStringLiteral("UPDATE INV_Kardex SET ") + asigna.join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM movidas_INV_Kardex m WHERE INV_Kardex.EMP_Clave = m.EMP_Clave AND "
                                           "INV_Kardex.PRD_Codigo = m.PRD_Codigo AND INV_Kardex.ALM_Clave = m.ALM_Clave "
                                           "AND INV_Kardex.KAR_Consecutivo = m.KAR_Consecutivo");
    const QString alFinal = QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Consecutivo, ") +
                            contenido + QStringLiteral(") SELECT m.EMP_Clave, m.PRD_Codigo, m.ALM_Clave, m.KAR_Consecutivo, ") +
                            contenido.split(QStringLiteral(", ")).replaceInStrings(QRegularExpression(QStringLiteral("^")),
                                                                                    QStringLiteral("m."))
                                .join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM movidas_INV_Kardex m WHERE NOT EXISTS (SELECT 1 FROM INV_Kardex k WHERE "
                                           "k.EMP_Clave = m.EMP_Clave AND k.PRD_Codigo = m.PRD_Codigo AND k.ALM_Clave = "
                                           "m.ALM_Clave AND k.KAR_Consecutivo = m.KAR_Consecutivo)");
    const QString otros = QStringLiteral("UPDATE INV_Kardex SET KAR_ConsecutivoAlmacenes = KAR_ConsecutivoAlmacenes + 1, "
                                         "KAR_ExistenciaAlmacenes = KAR_ExistenciaAlmacenes + 10, KAR_CostoAlmacenes = "
                                         "KAR_CostoAlmacenes + 0.01, KAR_ImporteAlmacenes = KAR_ImporteAlmacenes + 75 WHERE ") +
                          productos + QStringLiteral(" AND ALM_Clave <> 1 AND KAR_Fecha >= ") + b.Fecha(QString::number(dias));
    long n = 0, s = 0;
    for (auto _ : estado) {
        b.con->BeginTrans();
        n = b.con->EjecutaCambio(enSitio);
        const long nuevas = b.con->EjecutaCambio(alFinal);
        const long deOtros = b.con->EjecutaCambio(otros);
        s = b.con->EjecutaCambio(QStringLiteral("UPDATE INV_Existencias") + saldos);
        const long g = b.con->EjecutaCambio(QStringLiteral("UPDATE INV_ExiGlobal") + saldos);
        estado.PauseTiming();
        b.con->RollbackTrans();
        if (n <= 0 || nuevas < 0 || deOtros < 0 || s <= 0 || g < 0) {
            estado.SkipWithError("la reescritura falló");
            break;
        }
        n += nuevas + deOtros;
        s += g;
        estado.ResumeTiming();
    }
    estado.counters["kardex"] = double(n);
    estado.counters["saldos"] = double(s);
    b.con->Ejecuta(QStringLiteral("DROP TABLE movidas_INV_Kardex"));
}
void BM_ReescrituraEnSitio1000Lineas(benchmark::State& estado) { ReescrituraDesnudaEnSitio(estado, kProductos, 727); }

}  // namespace

BENCHMARK(BM_InsercionDesnudaDocumento)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PosteaDocumento1000Lineas)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_InsercionDesnudaKardex1M)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RegeneraKardex1M)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_EjecutaRegeneracion1M)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RegeneraKardex1MSinFilas)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RegeneraKardex1MDesdeMitad)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ParesRegeneraVaciadaDesnuda)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_EscrituraDesnudaTrasHistoria)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PosteaTrasHistoria1000Lineas)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PosteaTrasHistoria1Linea)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PosteaRetroactivo1000Lineas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PosteaRetroactivo1Linea)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsercionDesnudaReescritas1000Lineas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsercionDesnudaReescritas1Linea)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReescrituraEnSitio1000Lineas)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

// The console report, keeping each benchmark's wall and processor time per iteration (all in
// milliseconds) by its function's name and by which figure it is: the one run, or with
// --benchmark_repetitions each repetition and the mean and median of them. A ratio compares like
// with like (a mean with a mean, the second repetition with the second); a spread (stddev, cv)
// is no time of the operation, and a ratio of two spreads says nothing, so it is not kept. On a
// loaded machine the wall time waits for the disk and the other processes; on SQLite, whose work
// is all in this process, the processor time is the steadier figure.
class ReporteKardex final : public benchmark::ConsoleReporter {
public:
    using Cifras = std::vector<std::pair<std::string, std::pair<double, double>>>;
    void ReportRuns(const std::vector<Run>& corridas) override
    {
        for (const Run& r : corridas) {
            if (r.error_occurred) continue;
            std::string cual;
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name != "mean" && r.aggregate_name != "median") continue;
                cual = r.aggregate_name;
            } else if (r.repetitions > 1) {
                cual = "repetition " + std::to_string(r.repetition_index + 1);
            }
            tiempos[r.run_name.function_name].emplace_back(cual, std::make_pair(r.GetAdjustedRealTime(),
                                                                                r.GetAdjustedCPUTime()));
        }
        ConsoleReporter::ReportRuns(corridas);
    }
    // The figures of `nombre` (empty when it did not run).
    const Cifras& De(const char* nombre) const
    {
        static const Cifras ninguna;
        const auto it = tiempos.find(nombre);
        return it == tiempos.end() ? ninguna : it->second;
    }
    std::map<std::string, Cifras> tiempos;
};

// The figure `cual` of a benchmark's figures, or null.
const std::pair<double, double>* CifraKardex(const ReporteKardex::Cifras& cifras, const std::string& cual)
{
    for (const auto& [c, t] : cifras)
        if (c == cual) return &t;
    return nullptr;
}

std::string QueKardex(const char* que, const std::string& cual)
{
    return cual.empty() ? std::string(que) : std::string(que) + " [" + cual + "]";
}

// a against the sum of b and c (each side printed as its parts), wall and processor time, for
// each figure the three have alike.
void CocienteKardexSuma(const ReporteKardex& r, const char* que, const char* a, const char* b, const char* c,
                        const char* meta)
{
    for (const auto& [cual, x] : r.De(a)) {
        const auto* y = CifraKardex(r.De(b), cual);
        const auto* z = CifraKardex(r.De(c), cual);
        if (!y || !z) continue;
        const auto [xr, xc] = x;
        const auto [yr, yc] = *y;
        const auto [zr, zc] = *z;
        if (yr + zr <= 0 || yc + zc <= 0) continue;
        std::printf("%-58s wall %9.1f / (%9.1f + %9.1f) ms = %6.2fx   cpu %9.1f / (%9.1f + %9.1f) ms = %6.2fx  (%s)\n",
                    QueKardex(que, cual).c_str(), xr, yr, zr, xr / (yr + zr), xc, yc, zc, xc / (yc + zc), meta);
    }
}

// a against b, wall and processor time, for each figure the two have alike.
void CocienteKardex(const ReporteKardex& r, const char* que, const char* a, const char* b, const char* meta)
{
    for (const auto& [cual, x] : r.De(a)) {
        const auto* y = CifraKardex(r.De(b), cual);
        if (!y || y->first <= 0 || y->second <= 0) continue;
        const auto [xr, xc] = x;
        const auto [yr, yc] = *y;
        std::printf("%-58s wall %9.1f / %9.1f ms = %6.2fx   cpu %9.1f / %9.1f ms = %6.2fx  (%s)\n",
                    QueKardex(que, cual).c_str(), xr, yr, xr / yr, xc, yc, xc / yc, meta);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ReporteKardex reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    QFile carga(QStringLiteral("/proc/loadavg"));
    // The first three figures: the load over 1, 5 and 15 minutes.
    const QByteArray promedio =
        carga.open(QIODevice::ReadOnly) ? carga.readAll().split(' ').mid(0, 3).join(' ') : QByteArray("?");
    const bool servidor = !qEnvironmentVariableIsEmpty("PROVEXA_PG");
    std::printf("\nRatios (%s, load average %s):\n", servidor ? "PostgreSQL" : "SQLite", promedio.constData());
    CocienteKardex(reporte, "posting of 1 000 lines / its bare insert", "BM_PosteaDocumento1000Lineas",
                   "BM_InsercionDesnudaDocumento", "<= 2x");
    CocienteKardex(reporte, "rebuild of 1 000 000 movements / bare insert", "BM_RegeneraKardex1M",
                   "BM_InsercionDesnudaKardex1M", "<= 1.5x");
    CocienteKardex(reporte, "rebuild into an emptied kardex / bare insert", "BM_RegeneraKardex1MSinFilas",
                   "BM_InsercionDesnudaKardex1M", servidor ? "<= 3x" : "<= 1.5x");
    CocienteKardex(reporte, "rebuild from mid-history / from the first day", "BM_RegeneraKardex1MDesdeMitad",
                   "BM_RegeneraKardex1M", servidor ? "<= 3x" : "<= 1.5x");
    CocienteKardex(reporte, "forward 1 000-line posting after the history / bare write",
                   "BM_PosteaTrasHistoria1000Lineas", "BM_EscrituraDesnudaTrasHistoria",
                   "<= 2x; the same rows into copies of the history's tables, keys and references included");
    CocienteKardex(reporte, "forward 1 000-line posting after the history / bare insert",
                   "BM_PosteaTrasHistoria1000Lineas", "BM_InsercionDesnudaDocumento",
                   "into empty tables without keys: what the rows alone cost");
    CocienteKardex(reporte, "back-dated 1 000-line posting / forward posting", "BM_PosteaRetroactivo1000Lineas",
                   "BM_PosteaTrasHistoria1000Lineas", "<= 2x");
    CocienteKardex(reporte, "back-dated one-line posting / forward one-line posting", "BM_PosteaRetroactivo1Linea",
                   "BM_PosteaTrasHistoria1Linea", "<= 2x");
    CocienteKardexSuma(reporte, "back-dated 1 000-line posting / (forward + bare insert of its rewrites)",
                       "BM_PosteaRetroactivo1000Lineas", "BM_PosteaTrasHistoria1000Lineas",
                       "BM_InsercionDesnudaReescritas1000Lineas", "<= 2x");
    CocienteKardexSuma(reporte, "back-dated one-line posting / (forward + bare insert of its rewrites)",
                       "BM_PosteaRetroactivo1Linea", "BM_PosteaTrasHistoria1Linea",
                       "BM_InsercionDesnudaReescritas1Linea", "<= 2x");
    CocienteKardexSuma(reporte, "back-dated 1 000-line posting / (forward + the same rewrites in place)",
                       "BM_PosteaRetroactivo1000Lineas", "BM_PosteaTrasHistoria1000Lineas",
                       "BM_ReescrituraEnSitio1000Lineas", "the engine's floor: kardex and balance rows rewritten bare");
    benchmark::Shutdown();
    return 0;
}
