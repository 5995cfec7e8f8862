// What a look-up whose work does not grow costs as the history beside it grows: each operation
// below timed with 1x, 10x and 100x history (in the order given: the history only grows), then,
// after the run, each one's best time on each history, its ratio to the smallest and its
// exponent (how its time grows with the history: 0 flat, 1 in proportion). A new look-up that
// reads the history shows at once as an exponent well above 0.
//
//  - the official-receipts daily run: 31 days of 5 receipts each, with 0, 31 000 and 310 000
//    earlier keys of the kind booked on other days, each day's keys by one entry of that day
//    in the journal with two lines a key (its first history counts as 1x);
//  - the cash office's daily run on the same 31 days (5 payments a day) with as many earlier
//    keys of its own kind beside the receipts';
//  - the direct orders' and the receipts' entry runs on the same days (5 orders with a payment
//    request a day; 5 orders a day, each received whole by one receipt), each paying its orders
//    with the day's entry, with as many earlier keys of their own kinds;
//  - the stock enquiry at a date: 2 000 balances (1 000 products in two warehouses) at the
//    end of a kardex of 10 000, 100 000 and 1 000 000 movements, and at the day of its 10 000th
//    movement (the same balances, with 0, 90 000 and 990 000 movements after the date);
//  - the next cheque number of an account: 200 look-ups among 10 000, 100 000 and 1 000 000
//    cheques of the account;
//  - the next cheque folio (200 look-ups) and the check that no live payout holds a cheque's
//    200 documents, among 100, 1 000 and 10 000 earlier cheques of 200 documents each;
//  - the budget read of each order paid (where the committed keys stand against the month, and
//    the commitment ledger's groups) for 200 keys (10 accounts, 20 cost centres), with 12, 120
//    and 1 200 earlier months of each key: a committed row and a ledger row a key and month.
//
// `--sin_estadisticas` takes no statistics on either engine (autovacuum off on the server's
// tables): the figures of a server that has not analysed its tables yet. Without it the server
// counts each history as it is loaded, as a site's has it; SQLite is never counted, as the
// program leaves it. On SQLite by default; on the PostgreSQL server named by PROVEXA_PG (schemas
// of their own, dropped at the end) when set.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <optional>
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/liquidacion_entradas.h"
#include "accounting/poliza_oc_directas.h"
#include "accounting/poliza_pagos_caja.h"
#include "accounting/poliza_recibos_oficiales.h"
#include "accounting/procedimientos_contabilidad.h"
#include "accountinglink/base_contable.h"
#include "accountinglink/enlace_contable.h"
#include "accountinglink/poliza_diario.h"
#include "base_bench.h"
#include "cheques_bench.h"
#include "budget/comprometido.h"
#include "budget/libro_compromisos.h"
#include "budget/procedimientos_presupuesto.h"
#include "core/parametros.h"
#include "inventory/reports/consulta_existencias.h"
#include "platform/sql/estadisticas.h"
#include "platform/sql/guion.h"
#include "purchasing/procedimientos_orden.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/numero_banco.h"

using namespace provexa;

namespace {

bool gSinEstadisticas = false;

enum Operacion {
    kCorridaRecibos,
    kCorridaCaja,
    kCorridaDirectas,
    kCorridaEntradas,
    kExistencias,
    kExistenciasAnteriores,
    kNumeroCheque,
    kFolioCheque,
    kPagosVigentes,
    kPresupuesto,
    kUltima = kPresupuesto
};
const char* const kNombres[] = {"corrida de recibos oficiales (31 dias)", "corrida de pagos de caja (31 dias)",
                                "corrida de O.C. directas (31 dias)", "corrida de entradas (31 dias)",
                                "existencias a la fecha (2 000 saldos)",
                                "existencias a una fecha anterior (2 000 saldos, 10 000 movimientos hasta ella)",
                                "siguiente numero de cheque (200 lecturas)", "siguiente folio de cheque (200 lecturas)",
                                "revision de pagos vigentes (200 documentos)",
                                "lectura del presupuesto de una orden (200 claves)"};
const char* const kUnidades[] = {"claves anteriores", "claves anteriores", "claves anteriores", "claves anteriores",
                                 "movimientos", "movimientos", "cheques", "cheques", "cheques", "meses"};
// (operation, history) -> best seconds.
std::map<std::pair<int, int64_t>, double> gMejores;

void Anota(int operacion, int64_t historia, double segundos)
{
    double& m = gMejores.try_emplace({operacion, historia}, std::numeric_limits<double>::max()).first->second;
    m = std::min(m, segundos);
}

// The tables' statistics as the run asks: counted after each load, or never (and never by
// autovacuum).
void Estadisticas(bench::BaseBench& b, const QStringList& tablas)
{
    if (!gSinEstadisticas) {
        sql::ActualizaEstadisticas(*b.con, tablas);
        return;
    }
    if (!b.pg) return;
    for (const QString& t : tablas)
        b.con->Ejecuta(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(t));
}

// Each database is loaded once, on its first benchmark, and kept for the run.
template <typename Base>
Base& LaBase()
{
    static Base b;
    return b;
}

// ---- the official-receipts run

constexpr int kDiasRecibos = 31;
constexpr int kRecibosDia = 5;
const QDate kPrimerDiaRecibos{2026, 1, 1};

const char* const kContable =
    "INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES ('RCTA', 'XXXX XX XXX');"
    "INSERT INTO [Configuracion de Empresa] (ID, VALOR) VALUES ('RCCTO', 'XX XX XX');"
    "INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
    "('5101', 'MATERIALES Y SUMINISTROS', '', 'N', 'D', 1, 0), ('5101 01', 'MATERIALES DE OFICINA', '', 'N', 'D', 2, 0),"
    "('5101 01 001', 'PAPELERIA', '', 'S', 'D', 3, 1), ('2101', 'PROVEEDORES', '', 'N', 'A', 1, 0),"
    "('2101 01', 'PROVEEDORES LOCALES', '', 'N', 'A', 2, 0), ('2101 01 007', 'PAPELERA DEL NORTE', '', 'N', 'A', 3, 1),"
    "('1101', 'CAJA', '', 'N', 'D', 1, 0), ('1101 01', 'CAJA PAGADORA', '', 'N', 'D', 2, 0),"
    "('1101 01 001', 'CAJA PAGADORA GENERAL', '', 'N', 'D', 3, 1), ('1151', 'INVENTARIOS', '', 'N', 'D', 1, 0),"
    "('1151 01', 'PAPELERIA EN ALMACEN', '', 'N', 'D', 2, 1), ('1150', 'ALMACENES', '', 'N', 'D', 1, 0),"
    "('1150 01', 'ALMACEN CENTRAL', '', 'N', 'D', 2, 1);"
    "INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
    "('01', 'PRESIDENCIA', 1, 0), ('01 02', 'TESORERIA', 2, 0), ('01 02 03', 'CAJA GENERAL', 3, 1);"
    "INSERT INTO Presupuestos (PCTAS, PPTIPO, PPREG, PPVAL01) VALUES ('5101 01 001', 'P', 'S', 1000000);"
    "INSERT INTO REGISTRO (CLAVE, VALOR) VALUES ('TPOL1', 'DDIARIO        EEGRESOS       IINGRESOS      ');"
    "INSERT INTO TIPOPOL (TIPPOL1) VALUES ('DDIARIO     EEGRESOS    IINGRESOS   ')";

struct BaseRecibos {
    // Holds the accounting connection open for the whole benchmark.
    std::optional<AlcanceContable> alcance;
    bench::BaseBench empresa{QStringLiteral("r.db")};
    bench::BaseBench contable{QStringLiteral("rc.db")};
    int64_t historia = 0;  // earlier keys of the kind

    BaseRecibos()
    {
        InstalaEsquema(*empresa.con);
        CreaBaseContable(*contable.con);
        sql::EjecutaGuion(*contable.con, QString::fromUtf8(kContable), true);
        AseguraOrigenPolizas(*contable.con);
        RegistraProcedimientosNucleo();
        RegistraProcedimientosPresupuesto();
        RegistraProcedimientosContabilidad();
        RegistraProcedimientosOrdenCompra();
        // The receipts leave out the catalogue rows they name.
        empresa.con->Ejecuta(empresa.pg ? QStringLiteral("SET session_replication_role = replica")
                                        : QStringLiteral("PRAGMA foreign_keys = OFF"));
        empresa.con->Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa (EMP_Clave, EMP_Nombre) VALUES (1, 'MUNICIPIO')"));
        const QString i = QStringLiteral("s.i");
        const QString dia = empresa.Fecha(QStringLiteral("%1 / %2 + %3").arg(i).arg(kRecibosDia).arg(
            QDate(2024, 1, 1).daysTo(kPrimerDiaRecibos)));
        empresa.con->Ejecuta(empresa.Serie(kDiasRecibos * kRecibosDia) +
                             QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_FechaComprometido, "
                                            "SPA_Beneficiario, SPA_Estatus, SPA_Poliza, SPA_TipoPol, SPA_Tipo, "
                                            "SPA_CuentaProv, SPA_CuentaIVA, SPA_ImporteIVA) SELECT 1 + s.i, %1, "
                                            "'PAPELERA DEL NORTE', '', 0, '', 1, '2101 01 007', '1190 01', 0 FROM s")
                                 .arg(dia));
        empresa.con->Ejecuta(empresa.Serie(kDiasRecibos * kRecibosDia) +
                             QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, "
                                            "SPD_CCosto, SPD_Partida, SPD_ImporteActual) SELECT 1 + s.i, 1, '5101 01 001', "
                                            "'01 02 03', '211', 10.25 FROM s"));
        // The cash office paid each day's receipts.
        empresa.con->Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_Parametros (PAR_ClaveEmpresa, PAR_CtaCajaPagadora, "
                                            "PAR_SepararIVA, PAR_CuentaIVA, PAR_CuentaAlmacenDeProductos) "
                                            "VALUES (1, '1101 01 001', 0, '1190 01', 0)"));
        OrdenesDelDia(dia);
        empresa.con->Ejecuta(empresa.Serie(kDiasRecibos) +
                             QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha) SELECT %1 FROM s")
                                 .arg(empresa.Fecha(QStringLiteral("s.i + %1").arg(QDate(2024, 1, 1).daysTo(kPrimerDiaRecibos)))));
        empresa.con->Ejecuta(empresa.Serie(kDiasRecibos * kRecibosDia) +
                             QStringLiteral("INSERT INTO CXP_CajaPagadoraPagoDet (CPD_Fecha, CPD_TipoDoc, CPD_FolioDoc, "
                                            "CPD_CtaProveedor, CPD_Total, CPD_Estatus) SELECT %1, 2, 1 + s.i, "
                                            "'2101 01 007', 10.25, '' FROM s")
                                 .arg(dia));
        Estadisticas(empresa, {QStringLiteral("COM_VDReciboSolicPago"), QStringLiteral("COM_VDReciboSolicPagoD"),
                               QStringLiteral("CXP_CajaPagadoraPago"), QStringLiteral("CXP_CajaPagadoraPagoDet"),
                               QStringLiteral("COM_OrdenCOMPRA"), QStringLiteral("COM_OrdenCOMPRAD"),
                               QStringLiteral("COM_OrdenCompraSolPago"), QStringLiteral("INV_CuerpoEntradaCompra"),
                               QStringLiteral("INV_DetalleEntradaCompra")});
        Estadisticas(contable, {QStringLiteral("ORIGENPOL"), QStringLiteral("[Polizas Diario]")});
    }
    // Five direct orders a day (folios from 10 001, a payment request of their day) and five
    // orders a day received whole (folios from 20 001, a processed receipt of each in the central
    // warehouse), one line of one product each: `dia` gives the day of row s.i.
    void OrdenesDelDia(const QString& dia)
    {
        empresa.con->Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES "
                                            "(7, 'PAPELERA DEL NORTE', '2101 01 007')"));
        empresa.con->Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                                            "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave, PRD_CuentaContab) "
                                            "VALUES ('P 01', 'HOJAS', 1, 1, 1, 1, 2, 1, '1151 01')"));
        empresa.con->Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre, ALM_CuentaContab) VALUES "
                                            "(1, 'CENTRAL', '1150 01')"));
        const int n = kDiasRecibos * kRecibosDia;
        for (const int primero : {10001, 20001}) {
            empresa.con->Ejecuta(empresa.Serie(n) +
                                 QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, SMSC_Consecutivo, SMSC_ConsecCOM, "
                                                "SCOC_Grupo, SCOC_Numero, PRO_Clave, ORDC_FechaELAB, ORDC_TipoORDEN, "
                                                "ORDC_EntregarEN, ORDC_EstatusC, SMSC_Tipo1SolMA, ORDC_PptoConImpuesto) "
                                                "SELECT %1 + s.i, 0, 57, 1, 2, 7, %2, 1, 1, '', 1, 1 FROM s")
                                     .arg(primero)
                                     .arg(dia));
            empresa.con->Ejecuta(empresa.Serie(n) +
                                 QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, "
                                                "SMSD_Descripcion, SMSD_Cuenta, SMSD_CCostos, SMSD_Partida, ORDC_Cantidad, "
                                                "DOC_CantSaldo, ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, ORDC_Total) "
                                                "SELECT %1 + s.i, 1, 'P 01', 'HOJAS', '5101 01 001', '01 02 03', '211', 1, "
                                                "0, 86.21, 86.21, 13.79, 100 FROM s")
                                     .arg(primero));
        }
        empresa.con->Ejecuta(empresa.Serie(n) + QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) "
                                                               "SELECT 10001 + s.i, %1 FROM s")
                                                    .arg(dia));
        empresa.con->Ejecuta(empresa.Serie(n) +
                             QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                            "CEC_Fecha, COC_Folio, PRO_Clave, CEC_Estatus) SELECT 1, 3, 1 + s.i, %1, "
                                            "20001 + s.i, 7, 'A' FROM s")
                                 .arg(dia));
        empresa.con->Ejecuta(empresa.Serie(n) +
                             QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                            "CEC_Fecha, DEC_Consecutivo, PRD_Codigo, DEC_Subtotal, DEC_Total, ALM_Clave, "
                                            "ORDC_Renglon) SELECT 1, 3, 1 + s.i, %1, 0, 'P 01', 86.21, 100, 1, 1 FROM s")
                                 .arg(dia));
    }
    void Sesion()
    {
        gConexion = empresa.con;
        gEmpClave = 1;
        gConexionContable = contable.con;
        alcance.emplace();
        gLongitudesCuenta = {4, 2, 3};
        gLongitudesCCosto = {2, 2, 2};
        Parametros().EMP_NivelesCuenta = 3;
        Parametros().EMP_NivelesCCosto = 3;
    }
    // Earlier keys of each kind up to `claves`, 1 000 a day on the days before the run, written
    // set-based, with the journal entry that booked them (the cash office's keys name the
    // receipts' entry of their day): one a day, a debit and a credit line a key. Each entry has
    // a number of its own, as the runs that wrote them would have numbered them: the first free
    // number of the type and user, whatever the month (the journal's numbers are told apart by
    // type and user alone), so each day's number follows the one before.
    static constexpr int kPorDia = 1000;
    bool Historia(int64_t claves)
    {
        if (claves <= historia) return true;
        for (int64_t desde = historia; desde < claves; desde += kPorDia) {
            const int atras = int(desde / kPorDia);
            const QDate dia = kPrimerDiaRecibos.addDays(-1 - atras);
            const int numero = 1 + atras;
            for (const char* clase : {"RECIBOS", "PAGOSCAJA", "OCDIRECTAS", "ENTRADAS"})
                if (!contable.con->Ejecuta(contable.Serie(kPorDia) +
                                               QStringLiteral("INSERT INTO ORIGENPOL (OCLASE, OORIGEN, PTPOL, PNPOL, "
                                                              "PMUSUARIO, PFEC) SELECT ?, ? || CAST(s.i AS VARCHAR(10)), "
                                                              "'E', ?, 1, ? FROM s"),
                                           {QString::fromLatin1(clase), dia.toString(QStringLiteral("yyyy-MM-dd ")),
                                            numero, dia.startOfDay()}))
                    return false;
            if (!contable.con->Ejecuta(contable.Serie(2 * kPorDia) +
                                       QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PMES, PTPOL, PNPOL, PFEC, "
                                                      "PCONC, PDH, PIMP, PCONTAD, PCNC1, PCNC2, PMUSUARIO) SELECT CASE "
                                                      "WHEN s.i % 2 = 0 THEN '5101 01 001' ELSE '2101 01 007' END, ?, "
                                                      "'E', ?, ?, 'RECIBOS OFICIALES', CASE WHEN s.i % 2 = 0 THEN 'D' "
                                                      "ELSE 'H' END, 10.25, '01 02 03', 0, 1 + s.i, 1 FROM s"),
                                       {dia.month(), numero, dia.startOfDay()}))
                return false;
        }
        historia = claves;
        Estadisticas(contable, {QStringLiteral("ORIGENPOL"), QStringLiteral("[Polizas Diario]")});
        return true;
    }
    // Each round books the days afresh.
    void Vacia()
    {
        contable.con->Ejecuta(QStringLiteral("DELETE FROM [Polizas Diario] WHERE PFEC >= ?"), {kPrimerDiaRecibos.startOfDay()});
        contable.con->Ejecuta(QStringLiteral("DELETE FROM ORIGENPOL WHERE PFEC >= ?"), {kPrimerDiaRecibos.startOfDay()});
        for (const char* s : {"DELETE FROM COM_VDReporteSolicPago", "DELETE FROM COM_VDReporteSolicPagoSaldo",
                              "DELETE FROM CON_PolizaReclamoDoc",
                              "DELETE FROM CON_PolizaReclamo",
                              "UPDATE COM_VDReciboSolicPago SET SPA_Estatus = '', SPA_Poliza = 0, SPA_TipoPol = '', "
                              "SPA_FechaEjercido = NULL",
                              "UPDATE CXP_CajaPagadoraPago SET CJP_PolizaPagos = 0",
                              // What paying the orders marked, released and wrote.
                              "DELETE FROM COM_OrdenCompraPagada", "DELETE FROM COM_PresupuestoComprometido",
                              "DELETE FROM COM_VDPresupuestoComprometido",
                              "UPDATE INV_CuerpoEntradaCompra SET CEC_PolizaGenerada = 0"})
            empresa.con->Ejecuta(QString::fromLatin1(s));
    }
    // The run's start number is the next one after the history's, as its user types it.
    DatosCorridaPolizas Datos() const
    {
        DatosCorridaPolizas d;
        d.inicio = kPrimerDiaRecibos;
        d.fin = kPrimerDiaRecibos.addDays(kDiasRecibos - 1);
        d.tipo = QStringLiteral("E");
        d.numero = int32_t(1 + historia / kPorDia);
        d.concepto = QStringLiteral("RECIBOS OFICIALES");
        d.usuario = 1;
        d.hoy = d.fin;
        return d;
    }
};

void BM_CorridaDiaria(benchmark::State& estado)
{
    auto& b = LaBase<BaseRecibos>();
    b.Sesion();
    const Operacion op = Operacion(estado.range(0));
    const int64_t claves = estado.range(1);
    if (!b.Historia(claves)) {
        estado.SkipWithError("la historia no se escribió");
        return;
    }
    for (auto _ : estado) {
        estado.PauseTiming();
        b.Vacia();
        estado.ResumeTiming();
        QElapsedTimer t;
        t.start();
        const DatosCorridaPolizas datos = b.Datos();
        const std::unique_ptr<ClasePoliza> clase =
            op == kCorridaRecibos    ? std::unique_ptr<ClasePoliza>(ClasePolizaRO(0))
            : op == kCorridaCaja     ? std::unique_ptr<ClasePoliza>(ClasePolizaPagosCaja())
            : op == kCorridaDirectas ? std::unique_ptr<ClasePoliza>(ClasePolizaOCDirectas())
                                     : std::unique_ptr<ClasePoliza>(ClasePolizaEntradas(0));
        const auto r = CorrePolizasDiariasDeSesion(*clase, datos);
        const double s = t.nsecsElapsed() / 1e9;
        if (r.polizas != kDiasRecibos) {
            estado.SkipWithError("la corrida no escribió todas las pólizas");
            break;
        }
        if (r.numeros.isEmpty() || r.numeros.first() != datos.numero) {
            estado.SkipWithError("el número tecleado ya estaba ocupado");
            break;
        }
        Anota(op, claves, s);
    }
    estado.counters["claves_anteriores"] = double(claves);
}

// ---- the stock enquiry at a date

constexpr int kProductos = 1000;
const QDate kFechaExistencias(2030, 1, 1);

struct BaseExistencias : bench::BaseBench {
    int64_t movimientos = 0;
    BaseExistencias() : BaseBench(QStringLiteral("e.db")) { EmpresaStock(kProductos); }
    // Movements up to `n`, continuing the kardex: movement i is of product i % 1000, warehouse
    // (i / 1000) % 2 + 1, number i / 2000 + 1 of its warehouse, on day i / 2000.
    bool Historia(int64_t n)
    {
        if (n <= movimientos) return true;
        const QString i = QStringLiteral("(s.i + %1)").arg(movimientos);
        con->BeginTrans();
        con->Ejecuta(Serie(int(n - movimientos)) +
                     QStringLiteral("INSERT INTO INV_Kardex (EMP_Clave, PRD_Codigo, ALM_Clave, KAR_Fecha, KAR_Consecutivo, "
                                    "KAR_Tipo, KAR_Cantidad, KAR_Importe, KAR_Costo, KAR_Existencia) SELECT 1, %1, "
                                    "(%3 / 1000) %% 2 + 1, %2, %3 / 2000 + 1, 2, 1, 7.5, 7.5, %3 / 2000 + 1 FROM s")
                         .arg(Codigo(i + QStringLiteral(" %% 1000")), Fecha(i + QStringLiteral(" / 2000")), i)
                         .replace(QStringLiteral("%%"), QStringLiteral("%")));
        if (!con->CommitTrans()) return false;
        movimientos = n;
        Estadisticas(*this, {QStringLiteral("INV_Kardex")});
        return true;
    }
};

// The enquiry at `fecha` over the first `n` movements, noted as `operacion`.
void ExistenciasHistoria(benchmark::State& estado, int operacion, const QDate& fecha)
{
    auto& b = LaBase<BaseExistencias>();
    gConexion = b.con;
    gEmpClave = 1;
    const int64_t n = estado.range(0);
    if (!b.Historia(n)) {
        estado.SkipWithError("la historia no se escribió");
        return;
    }
    size_t filas = 0;
    for (auto _ : estado) {
        inventario::FiltroStock f = inventario::FiltroInicial(inventario::FormaStock::Existencias);
        f.almacen.clear();
        QElapsedTimer t;
        t.start();
        const ContextoSesion ctx(gConexion, nullptr, 1);
        const auto r = inventario::ConsultaExistencias(ctx, f, fecha);
        const double s = t.nsecsElapsed() / 1e9;
        if (!r) {
            estado.SkipWithError("la consulta falló");
            break;
        }
        filas = r->size();
        Anota(operacion, n, s);
    }
    estado.counters["movimientos"] = double(n);
    estado.counters["filas"] = double(filas);
}

// After the latest movement: every movement lies before the date.
void BM_ExistenciasALaFecha(benchmark::State& estado) { ExistenciasHistoria(estado, kExistencias, kFechaExistencias); }

// The day of the 10 000th movement (movements are 2 000 a day from 01/01/2024): the same
// balances whatever the history, with 0, 90 000 and 990 000 movements after the date.
void BM_ExistenciasFechaAnterior(benchmark::State& estado)
{
    ExistenciasHistoria(estado, kExistenciasAnteriores, QDate(2024, 1, 5));
}

// ---- the next cheque number

constexpr int kLecturasNumero = 200;

struct BaseNumeros : bench::BaseBench {
    int64_t cheques = 0;
    BaseNumeros() : BaseBench(QStringLiteral("n.db")) { InstalaEsquema(*con); }
    // Cheques up to `n` of one account, numbered as their folio, one in ten a transfer, one in
    // fifty cancelled.
    bool Historia(int64_t n)
    {
        if (n <= cheques) return true;
        const QString i = QStringLiteral("(s.i + %1)").arg(cheques + 1);
        con->BeginTrans();
        con->Ejecuta(Serie(int(n - cheques)) +
                     QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_CtaBanco, CHE_NoCheque, CHE_Transferencia, "
                                    "CHE_Estatus) SELECT %1, '1102 01 001', %1, CASE WHEN %1 %% 10 = 0 THEN 1 ELSE 0 END, "
                                    "CASE WHEN %1 %% 50 = 1 THEN 'B' ELSE 'E' END FROM s")
                         .arg(i)
                         .replace(QStringLiteral("%%"), QStringLiteral("%")));
        if (!con->CommitTrans()) return false;
        cheques = n;
        Estadisticas(*this, {QStringLiteral("CXP_Cheques"), QStringLiteral("CXP_CajaPagadoraReposicion")});
        return true;
    }
};

void BM_SiguienteNumeroCheque(benchmark::State& estado)
{
    auto& b = LaBase<BaseNumeros>();
    const int64_t n = estado.range(0);
    if (!b.Historia(n)) {
        estado.SkipWithError("la historia no se escribió");
        return;
    }
    const pagos::TomaNumeroBanco toma = [](const QString&, bool, long minimo) { return minimo; };
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < kLecturasNumero; ++k)
            if (!pagos::NumeroBancoDePago(*b.con, QStringLiteral("1102 01 001"), k % 2 == 1, 0, toma, 0, 0)) {
                estado.SkipWithError("la lectura falló");
                return;
            }
        Anota(kNumeroCheque, n, t.nsecsElapsed() / 1e9);
    }
    estado.counters["cheques"] = double(n);
}

// ---- the next cheque folio and the live-payout check, on the cheque benches' company

constexpr int kLecturasFolio = 200;

struct BaseChequesHistoria : bench::BaseCheques {
    BaseChequesHistoria() : BaseCheques(QStringLiteral("ch.db")) {}
    bool Crece(int cheques)
    {
        if (cheques > historia) {
            con->BeginTrans();
            Historia(cheques);
            if (!con->CommitTrans()) return false;
            Estadisticas(*this, {QStringLiteral("CXP_Cheques"), QStringLiteral("CXP_ChequesDet")});
        }
        return true;
    }
};

void BM_ChequesHistoria(benchmark::State& estado)
{
    auto& b = LaBase<BaseChequesHistoria>();
    gConexion = b.con;
    gEmpClave = 1;
    const Operacion op = Operacion(estado.range(0));
    const int n = int(estado.range(1));
    if (!b.Crece(n)) {
        estado.SkipWithError("la historia no se escribió");
        return;
    }
    const pagos::DatosCheque d = b.Cheque();
    std::vector<pagos::DocumentoAPagar> documentos;
    for (const auto& r : d.documentos) documentos.push_back({r.tipo, r.anio, r.clave, r.folioDoc});
    for (auto _ : estado) {
        QElapsedTimer t;
        t.start();
        bool ok = true;
        if (op == kFolioCheque) {
            for (int k = 0; k < kLecturasFolio && ok; ++k) ok = pagos::SiguienteFolioCheque(b.con) == n + 1;
        } else {
            ok = false;
            ok = !pagos::PrimerPagoVigente(b.con, documentos, pagos::PoliticaCheque().ordenVigentes, ok) && ok;
        }
        const double s = t.nsecsElapsed() / 1e9;
        if (!ok) {
            estado.SkipWithError("la lectura falló");
            return;
        }
        Anota(op, n, s);
    }
    estado.counters["cheques"] = double(n);
}

// ---- the budget read of each order paid

constexpr int kCuentasPresupuesto = 10, kCCostosPresupuesto = 20;
constexpr int kClavesPresupuesto = kCuentasPresupuesto * kCCostosPresupuesto;
const QDate kFechaPresupuesto(2026, 3, 15);

struct BasePresupuesto : bench::BaseBench {
    int64_t meses = 0;
    BasePresupuesto() : BaseBench(QStringLiteral("p.db")) { InstalaEsquema(*con); }
    static QString Cuenta(int k) { return QStringLiteral("5101 01 %1").arg(k, 3, 10, QLatin1Char('0')); }
    // Months up to `n` before the read's, going back from December 2025: row i is of key i % 200
    // (account i % 200 / 20, cost centre i % 20) and of month i / 200.
    bool Historia(int64_t n)
    {
        if (n <= meses) return true;
        const QString i = QStringLiteral("(s.i + %1)").arg(meses * kClavesPresupuesto);
        const QString clave = QStringLiteral("'5101 01 00' || CAST(%1 %% 200 / 20 AS VARCHAR(10)), '01 02 ' || "
                                             "CAST(10 + %1 %% 20 AS VARCHAR(10))")
                                  .arg(i);
        const QString mes = QStringLiteral("(2025 - %1 / 200 / 12) * 100 + 12 - %1 / 200 %% 12").arg(i);
        const int filas = int((n - meses) * kClavesPresupuesto);
        con->BeginTrans();
        con->Ejecuta(QString(Serie(filas) + QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, "
                                                    "PRE_AAAAMM, PRE_Importe) SELECT %1, %2, 10 FROM s")
                                         .arg(clave, mes))
                         .replace(QStringLiteral("%%"), QStringLiteral("%")));
        con->Ejecuta(QString(Serie(filas) + QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, "
                                                    "QPC_Partida, QPC_Consecutivo, SPA_Folio, QPC_Tipo, "
                                                    "QPC_Comprometido, QPC_Liquidado) SELECT %1, '211', 1 + %2 / 200, "
                                                    "1 + %2 / 200, 2, 10, 10 FROM s")
                                         .arg(clave, i))
                         .replace(QStringLiteral("%%"), QStringLiteral("%")));
        // The ledger's rows went in by hand: where its groups stand is taken from them.
        if (!RehaceSaldosLibro(*con) || !con->CommitTrans()) return false;
        meses = n;
        Estadisticas(*this, {QStringLiteral("COM_PresupuestoComprometido"), QStringLiteral("COM_VDReporteSolicPago"),
                             QStringLiteral("COM_VDReporteSolicPagoSaldo")});
        return true;
    }
};

void BM_LecturaPresupuesto(benchmark::State& estado)
{
    auto& b = LaBase<BasePresupuesto>();
    const int64_t n = estado.range(0);
    if (!b.Historia(n)) {
        estado.SkipWithError("la historia no se escribió");
        return;
    }
    QStringList cuentas;
    for (int k = 0; k < kCuentasPresupuesto; ++k) cuentas << BasePresupuesto::Cuenta(k);
    for (auto _ : estado) {
        LecturaPreviaLiberacion previa;
        QElapsedTimer t;
        t.start();
        const bool ok = LeeLibroYComprometido(*b.con, cuentas, kFechaPresupuesto, previa);
        const double s = t.nsecsElapsed() / 1e9;
        if (!ok || previa.grupos.size() != kClavesPresupuesto) {
            estado.SkipWithError("la lectura falló");
            return;
        }
        Anota(kPresupuesto, n, s);
    }
    estado.counters["meses"] = double(n);
}

void ImprimeResumen(bool pg)
{
    std::printf("\n%s, %s, mejores tiempos:\n", pg ? "PostgreSQL" : "SQLite",
                gSinEstadisticas ? "estadisticas nunca tomadas" : "estadisticas tomadas tras cada carga");
    for (int op = kCorridaRecibos; op <= kUltima; ++op) {
        std::printf("  %s:", kNombres[op]);
        double primera = NAN, anterior = NAN;
        int64_t historiaAnterior = 0;
        for (const auto& [clave, s] : gMejores) {
            if (clave.first != op) continue;
            if (std::isnan(primera)) primera = s;
            std::printf("  %lld %s %.1f ms (%.2fx)", (long long)clave.second, kUnidades[op], s * 1e3, s / primera);
            if (!std::isnan(anterior) && historiaAnterior > 0)
                std::printf(" exponente %.2f", std::log(s / anterior) / std::log(double(clave.second) / historiaAnterior));
            anterior = s;
            historiaAnterior = clave.second;
        }
        std::printf("\n");
    }
}

}  // namespace

BENCHMARK(BM_CorridaDiaria)
    // The history only grows: both kinds on each history before the next.
    ->ArgsProduct({{kCorridaRecibos, kCorridaCaja, kCorridaDirectas, kCorridaEntradas}, {0, 31000, 310000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// Both enquiries on each history before the next is loaded (the kardex only grows).
BENCHMARK(BM_ExistenciasALaFecha)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExistenciasFechaAnterior)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExistenciasALaFecha)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExistenciasFechaAnterior)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExistenciasALaFecha)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExistenciasFechaAnterior)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SiguienteNumeroCheque)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK(BM_ChequesHistoria)
    // The history only grows: each size's two look-ups before the next size.
    ->ArgsProduct({{kFolioCheque, kPagosVigentes}, {100, 1000, 10000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK(BM_LecturaPresupuesto)->Arg(12)->Arg(120)->Arg(1200)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int resto = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sin_estadisticas") == 0) gSinEstadisticas = true;
        else argv[resto++] = argv[i];
    }
    argc = resto;
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("estadisticas", gSinEstadisticas ? "nunca tomadas" : "tomadas tras cada carga");
    bench::AvisaReferenciasApagadas();
    benchmark::RunSpecifiedBenchmarks();
    ImprimeResumen(!qEnvironmentVariable("PROVEXA_PG").isEmpty());
    benchmark::Shutdown();
    return 0;
}
