// Every kind of daily entry books its documents to the cent: 333 lines of 0.0033 and one of
// 100.00 are 101.0989, booked as 101.10 on both sides, however the kind groups the lines.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "accountinglink/contexto_sesion.h"
#include "base_poliza_entradas.h"
#include "../purchasing/filas_texto.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/liquidacion_entradas.h"
#include "accounting/poliza_oc_directas.h"
#include "accounting/poliza_pagos_caja.h"
#include "accounting/poliza_recibos_oficiales.h"
#include "accounting/poliza_salidas.h"
#include "accounting/polizas_diarias.h"
#include "budget/comprometido.h"
#include "platform/sql/conexion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Gives every kind of daily entry the same 334 amounts and checks that each books 101.10 on both
// sides. SetUp does all the seeding: source documents on day 1 for five kinds, and
// commitment-ledger rows on day 2 for the four memorandum-account kinds. The single test then runs
// the kinds one after another on the same databases, so their entries pile up in [Polizas Diario]
// and each check looks at the newest one. The amounts expose early rounding: 333 times 0.0033 is
// 1.0989, but each 0.0033 rounded alone is 0.00, which would leave only 100.00.
constexpr int kLineasCentavos = 334;

// Line `i` (from 0) of a document: 0.0033, the last 100.00.
QString ImporteCentavos(int i) { return i + 1 < kLineasCentavos ? QStringLiteral("0.0033") : QStringLiteral("100.00"); }

// Everything is seeded once per test, before any kind runs, so no kind's data depends on the order
// of the runs.
class PolizasCentavos : public PolizaEntradas {
protected:
    void SetUp() override
    {
        PolizaEntradas::SetUp();
        // The rest needs the connection and catalogues of the base fixture, and a fatal failure
        // there doesn't stop this function by itself.
        if (IsSkipped() || HasFatalFailure()) return;
        const QDateTime dia = kDiaEntradas.startOfDay();
        // A receipt of order 500.
        Orden(500, QStringLiteral("01 02 03"), "101.0989", "0", "101.0989");
        // Only the receipt's header is made here; its 334 lines are added in the loop below.
        Entrada(1, 1, 500);
        // Order 600 delivered directly, committed on another day.
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, SMSC_Consecutivo, SMSC_ConsecCOM, SCOC_Grupo, "
                               "SCOC_Numero, PRO_Clave, ORDC_FechaELAB, ORDC_TipoORDEN, ORDC_EntregarEN, ORDC_EstatusC, "
                               "SMSC_Tipo1SolMA, ORDC_PptoConImpuesto) VALUES (600, 0, 57, 1, 2, 7, ?, 1, 1, '', 1, 1)"),
                {QDate(2026, 3, 15).startOfDay()});
        // The order itself is dated 15 March; this row is what carries the day of the run.
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (600, ?)"), {dia});
        // An official receipt, a cash-office day and a requisition of the day.
        Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, SPA_Beneficiario, "
                               "SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, SPA_CuentaProv, SPA_CuentaIVA, "
                               "SPA_ImporteIVA) VALUES (70, ?, 'PAPELERA', '', 0, '', 1, '2101 01 007', '1190 01', 0)"),
                {dia});
        // An UPDATE without a row to change succeeds silently, so this relies on the base fixture
        // having created the company's parameters.
        Ejecuta(QStringLiteral("UPDATE GEN_Empresa_Parametros SET PAR_CtaCajaPagadora = '1101 01'"));
        Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha) VALUES (?)"), {dia});
        // Status 'A' makes the requisition a processed one; left empty, it would count as still
        // captured.
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, CRQ_Estatus, "
                               "ALM_Clave) VALUES (1, ?, 5, 90, 'A', 1)"),
                {dia});
        // One debit and credit pair for each memorandum-account kind, keyed by type 1 to 4. A kind
        // without its pair is refused and writes nothing.
        Ejecuta(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, CCO_CuentaAbono) VALUES "
                               "(1, '8101', '8102'), (2, '8201', '8202'), (3, '8301', '8302'), (4, '8401', '8402')"));
        // The memorandum-account kinds read the ledger of the next day: one budget account per
        // line, so each kind's lines of 0.0033 are apart on both sides.
        const QDateTime siguiente = kDiaEntradas.addDays(1).startOfDay();
        // About two thousand inserts share one transaction; otherwise each would commit on its
        // own, which is slow on SQLite in particular.
        ASSERT_TRUE(con->BeginTrans());
        for (int i = 0; i < kLineasCentavos; ++i) {
            const QString importe = ImporteCentavos(i);
            // The temporary byte arrays live until the end of the call, so the pointers are valid
            // only for its duration and must not be kept by the callee.
            LineaEntrada(1, i + 1, importe.toLatin1().constData(), importe.toLatin1().constData());
            // All the lines of order 600 share account, cost centre and budget item, so a kind
            // that groups by them gets one sum. Quantity 1 and no tax keep price, amount and total
            // equal.
            Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion, "
                                   "SMSD_Cuenta, SMSD_CCostos, SMSD_Partida, ORDC_Cantidad, DOC_CantSaldo, "
                                   "ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, ORDC_Total) "
                                   "VALUES (600, ?, 'P 01', 'HOJAS', ?, '01 02 03', '211', 1, 0, ?, ?, 0, ?)"),
                    {i + 1, kCuentaEntradas, importe, importe, importe});
            Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                   "SPD_Partida, SPD_ImporteActual) VALUES (70, ?, '5101 01 001', '01 02 03', '211', ?)"),
                    {i + 1, importe});
            // Each line is a document of its own, with folios 1000 to 1333, but all are on the
            // same supplier account.
            Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPagoDet (CPD_Fecha, CPD_TipoDoc, CPD_FolioDoc, "
                                   "CPD_CtaProveedor, CPD_Total, CPD_Estatus) VALUES (?, 2, ?, '2101 01 007', ?, '')"),
                    {dia, 1000 + i, importe});
            Ejecuta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, "
                                   "PRD_Codigo, DRQ_Consecutivo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) "
                                   "VALUES (1, ?, 5, 90, 'P 01', ?, ?, '5101 01', '01', 1)"),
                    {dia, i + 1, importe});
            // Accounts run from '5101 000' to '5101 333', so grouping can't merge the small
            // amounts. Each row is committed and exercised on the same day, has a journal number
            // and carries both amounts, so all four memorandum-account kinds find it. The casts
            // fix the text parameters at four decimals.
            Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                   "QPC_Consecutivo, QPC_FechaComprometido, QPC_FechaEjercido, QPC_Poliza, "
                                   "QPC_Comprometido, QPC_Liquidado) VALUES (?, '01', '001', ?, ?, ?, '1', "
                                   "CAST(? AS NUMERIC(18,4)), CAST(? AS NUMERIC(18,4)))"),
                    {QStringLiteral("5101 %1").arg(i, 3, 10, QLatin1Char('0')), 9000 + i, siguiente, siguiente, importe,
                     importe});
        }
        ASSERT_TRUE(con->CommitTrans());
        // Order 600 is committed only now because its lines had to be in place first.
        ASSERT_TRUE(con->BeginTrans());
        {
            // The inner block destroys the session context before the main transaction commits.
            ContextoSesion ctx;
            ctx.AbreContable();
            ASSERT_TRUE(CompruebaYComprometeOrden(ctx, *con, 600, false, QStringLiteral("PAPELERA DEL NORTE")).ok);
        }
        ASSERT_TRUE(con->CommitTrans());
    }
};

TEST_P(PolizasCentavos, CadaClaseAsientaElTotalDeSusDocumentosAlCentavo)
{
    // The factory builds each kind only when its turn comes, after all the seeding. The name
    // serves only to tell in a failure which kind it was.
    struct Clase {
        const char* nombre;
        std::function<std::unique_ptr<ClasePoliza>()> clase;
        int dia;  // 1 = kDiaEntradas
    };
    using K = ClaseCuentasOrden;
    const std::vector<Clase> clases = {
        {"ENTRADAS", [] { return ClasePolizaEntradas(0); }, 1},
        {"OCDIRECTAS", [] { return ClasePolizaOCDirectas(); }, 1},
        {"RECIBOS", [] { return ClasePolizaRO(0); }, 1},
        {"PAGOSCAJA", [] { return ClasePolizaPagosCaja(); }, 1},
        {"SALIDAS", [] { return ClasePolizaSalidas(0, false); }, 1},
        {"COMPROMISO", [] { return ClasePolizaCuentasOrden(K::Compromiso); }, 2},
        {"CUENTAS DE ORDEN", [] { return ClasePolizaCuentasOrden(K::CuentasOrden); }, 2},
        {"EJERCIDO", [] { return ClasePolizaCuentasOrden(K::Ejercido); }, 2},
        {"PAGADO", [] { return ClasePolizaCuentasOrden(K::Pagado); }, 2},
    };
    // The checks inside are non-fatal, so one kind that fails doesn't hide the results of those
    // after it.
    for (const Clase& c : clases) {
        SCOPED_TRACE(c.nombre);
        dialogos.Limpia();
        const ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(*c.clase(), Datos(c.dia, c.dia));
        // This count also guards the query below: had the kind written nothing, MAX(PNPOL) would
        // pick the previous kind's entry, whose totals are the same. The query also relies on each
        // new entry getting a higher number than those before it.
        EXPECT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
        // Each side of the entry just written: its total, and no line of 0.00.
        EXPECT_EQ(FilasComoTexto(*contable,
                                 QStringLiteral("SELECT PDH, SUM(PIMP), SUM(CASE WHEN PIMP = 0 THEN 1 ELSE 0 END) "
                                                "FROM [Polizas Diario] WHERE PNPOL = (SELECT MAX(PNPOL) FROM "
                                                "[Polizas Diario]) AND PDH IN ('D', 'H') GROUP BY PDH ORDER BY PDH"),
                                 {1}),
                  (QStringList{"D|101.10|0", "H|101.10|0"}));
    }
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizasCentavos);
