// Saving a cheque that pays 200 purchase orders (600 invoices marked paid) after a history of
// 100, 1,000 and 10,000 earlier cheques of 200 documents each, on tables whose statistics were
// never taken (no ANALYZE; a server with autovacuum off, or one that has not come round yet),
// against the bare statements writing the same rows: the header, the 200 detail rows in the same
// batches and the 600 invoices updated by their keys. The check that no live payout holds the
// documents, the read of every payout's rows by the documents' keys, is timed alone too. Each
// side runs once untimed before it is timed on each history, so both meet their tables in the
// database's cache. After the run it prints each side's median on each history, its ratio to the
// bare write and its exponent (how its time grows with the history: 0 flat, 1 in proportion). On
// SQLite by default; on the PostgreSQL server named by PROVEXA_PG (in a schema of its own) when set.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "base_bench.h"
#include "core/esquema.h"
#include "core/sesion.h"
#include "treasury/pagos/cheque.h"
#include "treasury/pagos/documentos_pago.h"

using namespace provexa;

namespace {

constexpr int kDocumentosCheque = 200;
constexpr int kPrimerFolioCheque = 1000000;
constexpr int kCorridas = 7;
const std::vector<int64_t> kHistorias{100, 1000, 10000};

enum Lado { kDesnuda, kRevision, kGuardado };
const char* const kNombres[] = {"escritura desnuda", "revision de pagos vigentes", "guardado del cheque"};

struct BaseCheques : bench::BaseBench {
    int folio = kPrimerFolioCheque;
    int historia = 0;
    std::map<std::pair<int, int>, std::vector<double>> tiempos;  // (side, history) -> seconds

    BaseCheques() : BaseBench(QStringLiteral("cs.db"))
    {
        InstalaEsquema(*con);
        RegistraProcedimientosNucleo();
        gConexion = con;
        gEmpClave = 1;
        gUsuarioID = 1;
        con->Ejecuta(pg ? QStringLiteral("SET session_replication_role = replica") : QStringLiteral("PRAGMA foreign_keys = OFF"));
        con->Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES "
                                    "(1, 'PAPELERA DEL NORTE', '2101 01')"));
        const int n = kDocumentosCheque;
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) "
                                               "SELECT 1000 + i, 1, 'T' FROM s"));
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC) SELECT 1000 + i FROM s"));
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                               "COC_Folio, PRO_Clave, CEC_Estatus) SELECT 1, 1, 5000 + i, 1000 + i, 1, 'A' "
                                               "FROM s"));
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, "
                                               "CXP_Estatus) SELECT 3, 1000 + i, 'S', '' FROM s"));
        for (const char* factura : {"A", "B"})
            con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, "
                                                   "CXP_Estatus) SELECT 1, 5000 + i, '%1', '' FROM s")
                                        .arg(QLatin1String(factura)));
    }

    pagos::DatosCheque Cheque()
    {
        pagos::DatosCheque d;
        d.folio = ++folio;
        d.fecha = QDate(2026, 4, 2);
        d.tipoPoliza = QStringLiteral("E");
        d.numeroPoliza = folio;
        d.ctaBanco = QStringLiteral("1102 01 001");
        d.numeroCheque = 150 + folio;
        d.ctaProveedor = QStringLiteral("2101 01");
        d.beneficiario = QStringLiteral("PAPELERA DEL NORTE");
        d.concepto = QStringLiteral("PAGO DE FACTURAS");
        for (int i = 0; i < kDocumentosCheque; ++i) {
            const Moneda importe = Moneda::DeDiezmilesimos(10007500);
            d.documentos.push_back({1, 0, QString::number(1000 + i), 1000 + i, QStringLiteral("PAPELERA DEL NORTE"),
                                    importe, {}});
            d.total = *Moneda::Suma(d.total, importe);
        }
        d.textoTotal = d.total.Texto();
        return d;
    }
    // Earlier live cheques up to `cheques`, each paying 200 documents of its own; their
    // statistics are left as the load leaves them: never taken.
    void Historia(int cheques)
    {
        if (cheques <= historia) return;
        const int n = cheques - historia;
        con->Ejecuta(Serie(n) + QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, "
                                               "CHE_NoPoliza, CHE_CtaBanco, CHE_NoCheque, CHE_CtaProveedor, CHE_Total, "
                                               "CHE_Estatus, CHE_Transferencia, CHE_ParaAbono) SELECT %1 + i, %2, 'E', "
                                               "%1 + i, '1102 01 001', %1 + i, '2101 01', 20000, 'G', 0, 1 FROM s")
                                    .arg(historia + 1)
                                    .arg(Fecha(QStringLiteral("i % 700"))));
        con->Ejecuta(Serie(n * kDocumentosCheque) +
                     QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, "
                                    "CHD_FolioDoc, CHD_Nombre, CHD_Importe) SELECT %1 + i / %2, 1, 0, "
                                    "CAST(%3 + i AS VARCHAR(20)), %3 + i, 'OTRO PROVEEDOR', 100 FROM s")
                         .arg(historia + 1)
                         .arg(kDocumentosCheque)
                         .arg(100000 + historia * kDocumentosCheque));
        historia = cheques;
    }
    void Libera()
    {
        con->Ejecuta(QStringLiteral("DELETE FROM CXP_ChequesDet WHERE CHD_Folio > ?"), {kPrimerFolioCheque});
        con->Ejecuta(QStringLiteral("DELETE FROM CXP_Cheques WHERE CHE_Folio > ?"), {kPrimerFolioCheque});
    }

    // The same rows as the save, as bare statements in one transaction.
    bool EscrituraDesnuda(const pagos::DatosCheque& d)
    {
        con->BeginTrans();
        con->Ejecuta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, "
                                    "CHE_CtaBanco, CHE_NoCheque, CHE_CtaProveedor, CHE_Concepto, CHE_Beneficiario, "
                                    "CHE_Total, CHE_Estatus, CHE_Transferencia, CHE_ParaAbono) VALUES "
                                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'G', 0, 1)"),
                     {d.folio, d.fecha, d.tipoPoliza, d.numeroPoliza, d.ctaBanco, d.numeroCheque, d.ctaProveedor,
                      d.concepto, d.beneficiario, d.total.Texto()});
        QStringList ordenes, entradas;
        for (size_t i = 0; i < d.documentos.size(); i += 100) {
            QStringList filas;
            QVariantList v;
            for (size_t j = i; j < std::min(d.documentos.size(), i + 100); ++j) {
                const auto& r = d.documentos[j];
                filas << QStringLiteral("(?, ?, ?, ?, ?, ?, ?)");
                v << d.folio << r.tipo << r.folioDoc << r.nombre << r.importe.Texto() << r.clave << r.anio;
            }
            con->Ejecuta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_FolioDoc, CHD_Nombre, "
                                        "CHD_Importe, CHD_Referencia, CHD_Anio) VALUES ") +
                             filas.join(QStringLiteral(", ")),
                         v);
        }
        for (const auto& r : d.documentos) {
            ordenes << QString::number(r.folioDoc);
            entradas << QString::number(r.folioDoc + 4000);
        }
        const QString marca = QStringLiteral("UPDATE CXP_DetalleFacturas SET CXP_Pagado = 1, CXP_NoPoliza = ?, "
                                             "CXP_TipoPoliza = ?, CXP_FechaPoliza = ?, CXP_FolioCheque = ?, "
                                             "CXP_Estatus = 'P' WHERE CXP_Tipo = %1 AND CXP_Folio IN (%2)");
        const QVariantList v{d.numeroPoliza, d.tipoPoliza, d.fecha, d.folio};
        con->Ejecuta(marca.arg(3).arg(ordenes.join(QLatin1Char(','))), v);
        con->Ejecuta(marca.arg(1).arg(entradas.join(QLatin1Char(','))), v);
        return con->CommitTrans();
    }
    bool Revision(const pagos::DatosCheque& d)
    {
        std::vector<pagos::DocumentoAPagar> documentos;
        for (const auto& r : d.documentos) documentos.push_back({r.tipo, r.anio, r.clave, r.folioDoc});
        bool ok = false;
        const auto vigente = pagos::PrimerPagoVigente(con, documentos, pagos::PoliticaCheque().ordenVigentes, ok);
        return ok && !vigente;
    }
    bool Guardado(pagos::DatosCheque& d)
    {
        const pagos::TomaNumeroBanco sinContable = [](const QString&, bool, long minimo) { return std::max(1L, minimo); };
        return pagos::GuardaCheque(con, d, {}, sinContable).estado == pagos::ResultadoGuardaCheque::Estado::Guardado;
    }
    bool Corre(Lado lado)
    {
        pagos::DatosCheque d = Cheque();
        switch (lado) {
        case kDesnuda: return EscrituraDesnuda(d);
        case kRevision: return Revision(d);
        case kGuardado: return Guardado(d);
        }
        return false;
    }
};

BaseCheques& LaBase()
{
    static BaseCheques b;
    return b;
}

void BM_ChequeSinEstadisticas(benchmark::State& estado)
{
    auto& b = LaBase();
    const Lado lado = Lado(estado.range(0));
    const int historia = int(estado.range(1));
    b.Historia(historia);
    // Untimed once: the side meets its tables in the cache.
    b.Libera();
    if (!b.Corre(lado)) estado.SkipWithError("la primera vuelta falló");
    for (auto _ : estado) {
        estado.PauseTiming();
        b.Libera();
        estado.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const bool ok = b.Corre(lado);
        b.tiempos[{lado, historia}].push_back(t.nsecsElapsed() / 1e9);
        if (!ok) {
            estado.SkipWithError("falló");
            break;
        }
    }
}

double Mediana(std::vector<double> t)
{
    if (t.empty()) return NAN;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

BENCHMARK(BM_ChequeSinEstadisticas)
    // The sides side by side on each history, the shorter first.
    ->ArgsProduct({{kDesnuda, kRevision, kGuardado}, {kHistorias.begin(), kHistorias.end()}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kCorridas);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& b = LaBase();
    std::printf("%s, estadisticas nunca tomadas, medianas de %d corridas:\n", b.pg ? "PostgreSQL" : "SQLite", kCorridas);
    for (const Lado lado : {kDesnuda, kRevision, kGuardado}) {
        std::printf("  %s:", kNombres[lado]);
        double anterior = NAN;
        int64_t historiaAnterior = 0;
        for (const int64_t h : kHistorias) {
            const double m = Mediana(b.tiempos[{lado, int(h)}]);
            const double desnuda = Mediana(b.tiempos[{kDesnuda, int(h)}]);
            std::printf("  %lld cheques %.1f ms (%.2f veces la escritura)", (long long)h, m * 1e3, m / desnuda);
            if (!std::isnan(anterior))
                std::printf(" exponente %.2f", std::log(m / anterior) / std::log(double(h) / historiaAnterior));
            anterior = m;
            historiaAnterior = h;
        }
        std::printf("\n");
    }
    return 0;
}
