// Committed budget of purchase orders: commit, release, the order's budget lines and the
// committed cost-centre key of coupled accounts.
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "base_contable.h"
#include "accountinglink/contexto_sesion.h"
#include "support/planes_observados.h"
#include "budget/comprometido.h"
#include "budget/libro_compromisos.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/sql/conexion.h"
#include "platform/sql/transaccion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class Comprometido : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        // The order's suppliers and products are not what these tests look at.
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasAcopladasConCCosto (EMP_Cuenta) VALUES ('2101')"));
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave) "
                               "VALUES (1, '2026-03-15 00:00:00', 1)"));
        struct L {
            int renglon;
            const char *cuenta, *cc, *partida;
            double importe, total;
            const char* estatus;
        };
        const L lineas[] = {
            {1, "5101 01 001", "01 02 03", "001", 100, 116, ""},
            {2, "5101 01 001", "01 02 03 ", "001", 50.1, 58.1, ""},
            {3, "5101 01 002", "01 02 03", "002", 20, 23.2, "C"},
            {4, "2101 01", "01 02 03", "A", 10, 11.6, ""},
            {5, "2101 01", "01 02 03", "B", 5, 5.8, ""},
        };
        for (const L& l : lineas)
            Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                                   "SMSD_CCostos, SMSD_Partida, ORDC_Importe, ORDC_Total, ORDC_EstatusD) "
                                   "VALUES (1, ?, 'P', ?, ?, ?, ?, ?, ?)"),
                    {l.renglon, QString::fromLatin1(l.cuenta), QString::fromLatin1(l.cc), QString::fromLatin1(l.partida),
                     l.importe, l.total, QString::fromLatin1(l.estatus)});
    }
    void Ejecuta(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString();
    }
    bool Llama(const QString& proc, long folio) { return EjecutaSP(con, true, proc, {qlonglong(folio)}) != nullptr; }
    // Current and monthly committed amounts of a key; Null when there is no row.
    QVariant Actual(const QString& cuenta, const QString& cc)
    {
        return Valor(QStringLiteral("SELECT PRE_Importe FROM COM_VDPresupuestoComprometido WHERE PRE_Cuenta = ? AND "
                                    "PRE_CCosto = ?"),
                     {cuenta, cc.isEmpty() ? QStringLiteral("") : cc});
    }
    QVariant Mensual(const QString& cuenta, const QString& cc, int aaaamm)
    {
        return Valor(QStringLiteral("SELECT PRE_Importe FROM COM_PresupuestoComprometido WHERE PRE_Cuenta = ? AND "
                                    "PRE_CCosto = ? AND PRE_AAAAMM = ?"),
                     {cuenta, cc.isEmpty() ? QStringLiteral("") : cc, aaaamm});
    }
};

TEST_P(Comprometido, ComprometeYDescompromete)
{
    ASSERT_TRUE(Llama(QStringLiteral("COM_ComprometePresupuesto"), 1));
    struct Caso {
        const char *cuenta, *cc;
        double importe;
    };
    // Totals (no separated tax); the cancelled line left out; the coupled account by budget item.
    const Caso casos[] = {
        {"5101 01 001", "01 02 03", 174.1},
        {"2101 01", "01 02 03 A", 11.6},
        {"2101 01", "01 02 03 B", 5.8},
    };
    for (const Caso& c : casos) {
        EXPECT_DOUBLE_EQ(Actual(c.cuenta, c.cc).toDouble(), c.importe) << c.cuenta << "|" << c.cc;
        EXPECT_DOUBLE_EQ(Mensual(c.cuenta, c.cc, 202603).toDouble(), c.importe) << c.cuenta << "|" << c.cc;
    }
    EXPECT_TRUE(Actual(QStringLiteral("5101 01 002"), QStringLiteral("01 02 03")).isNull());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDPresupuestoComprometido")).toInt(), 3);
    // The committed amount of the account, as the budget figures read it.
    EXPECT_DOUBLE_EQ(ObtenImporteCuenta(QStringLiteral("5101 01 001"), QStringLiteral("01 02 03")).ADoble(), 174.1);
    EXPECT_DOUBLE_EQ(EjecutaSP(con, true, QStringLiteral("COM_CuentasImportes"),
                               {QStringLiteral("2101 01"), QString(), QStringLiteral("%")})
                         ->Campo(QStringLiteral("Importe"))
                         .toDouble(),
                     17.4);

    ASSERT_TRUE(Llama(QStringLiteral("COM_DesComprometePresupuesto"), 1));
    for (const Caso& c : casos) {
        EXPECT_EQ(Actual(c.cuenta, c.cc).toDouble(), 0.0);
        EXPECT_EQ(Mensual(c.cuenta, c.cc, 202603).toDouble(), 0.0);
    }
}

TEST_P(Comprometido, SoloCuentaYSubtotal)
{
    Parametros().EMP_PttosValidarSoloCuenta = true;
    Parametros().PAR_SepararIVA = true;
    ASSERT_TRUE(Llama(QStringLiteral("COM_ComprometePresupuesto"), 1));
    EXPECT_DOUBLE_EQ(Actual(QStringLiteral("5101 01 001"), QString()).toDouble(), 150.1);
    EXPECT_DOUBLE_EQ(Actual(QStringLiteral("2101 01"), QString()).toDouble(), 15);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_PresupuestoComprometido")).toInt(), 2);
}

TEST_P(Comprometido, MilCompromisosVuelvenACero)
{
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(Llama(QStringLiteral("COM_ComprometePresupuesto"), 1));
    EXPECT_DOUBLE_EQ(Actual(QStringLiteral("5101 01 001"), QStringLiteral("01 02 03")).toDouble(), 174100);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(Llama(QStringLiteral("COM_DesComprometePresupuesto"), 1));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDPresupuestoComprometido WHERE PRE_Importe <> 0")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_PresupuestoComprometido WHERE PRE_Importe <> 0")).toInt(), 0);
}

TEST_P(Comprometido, OrdenInexistenteNoEscribeNada)
{
    ASSERT_TRUE(con->BeginTrans());
    EXPECT_FALSE(Llama(QStringLiteral("COM_ComprometePresupuesto"), 99));
    con->RollbackTrans();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDPresupuestoComprometido")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_PresupuestoComprometido")).toInt(), 0);
}

TEST_P(Comprometido, LineasDePresupuestoDeLaOrden)
{
    const RecordsetRef rs = EjecutaSP(con, true, QStringLiteral("COM_VD_ListaCuentasOC"), {1});
    ASSERT_TRUE(rs);
    QStringList filas;
    for (; !rs->EOF_(); rs->MoveNext())
        filas << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(rs->Campo(QStringLiteral("Cuenta")).toString(), rs->Campo(QStringLiteral("CCosto")).toString(),
                          rs->Campo(QStringLiteral("SoloCCosto")).toString(), rs->Campo(QStringLiteral("Partida")).toString(),
                          rs->Campo(QStringLiteral("CuentaMayor")).toString())
                     .arg(rs->Campo(QStringLiteral("Importe")).toDouble());
    EXPECT_EQ(filas, (QStringList{QStringLiteral("2101 01|01 02 03|01 02 03|A|2101|11.6"),
                                  QStringLiteral("2101 01|01 02 03|01 02 03|B|2101|5.8"),
                                  QStringLiteral("5101 01 001|01 02 03|01 02 03|001|5101|174.1")}));
}

TEST_P(Comprometido, ClaveAcopladaIgualEnCodigoYEnSentencia)
{
    struct Caso {
        const char *cuenta, *cc, *partida;
        bool soloCuenta, acoplada;
        const char* clave;
    };
    const Caso casos[] = {
        {"2101 01", "01 02 03", "A", false, true, "01 02 03 A"},
        {"2101", "01 02", " 7 ", false, true, "01 02 7"},
        {"21010 1", "01 02", "A", false, false, "01 02"},  // a longer first segment is another account
        {"5101 01 001", "01 02 03 ", "001", false, false, "01 02 03"},
        {"2101 01", "01 02 03", "A", true, true, ""},
    };
    const QString sql = QStringLiteral("SELECT ") +
                        ExpresionCCostoComprometido(QStringLiteral("t.c"), QStringLiteral("t.cc"), QStringLiteral("t.p")) +
                        QStringLiteral(" FROM (SELECT CAST(? AS VARCHAR(50)) AS c, CAST(? AS VARCHAR(50)) AS cc, "
                                       "CAST(? AS VARCHAR(50)) AS p) t");
    for (const Caso& c : casos) {
        Parametros().EMP_PttosValidarSoloCuenta = c.soloCuenta;
        const QString esperado = QString::fromLatin1(c.clave);
        EXPECT_EQ(ClaveCCostoComprometido(QString::fromLatin1(c.cc), QString::fromLatin1(c.partida), c.acoplada), esperado);
        EXPECT_EQ(Valor(sql, {c.soloCuenta ? 1 : 0, QString::fromLatin1(c.cuenta), QString::fromLatin1(c.cc),
                              QString::fromLatin1(c.partida)})
                      .toString(),
                  esperado)
            << c.cuenta;
    }
}

TEST_P(Comprometido, PartidaAlternaDelDestino)
{
    const ContextoSesion ctx;
    bool ok = false;
    EXPECT_FALSE(PartidaAlternaDestino(ctx, *con, 1, ok).has_value());  // the order has no request
    EXPECT_TRUE(ok);
    Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_FolioORC, TOD_Clave) VALUES (5, 1, 3)"));
    EXPECT_FALSE(PartidaAlternaDestino(ctx, *con, 1, ok).has_value());  // no such destination
    Ejecuta(QStringLiteral("INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoPartidaAlterna, EMP_Clave) "
                           "VALUES (3, '245', 2)"));
    EXPECT_FALSE(PartidaAlternaDestino(ctx, *con, 1, ok).has_value());  // another company's destination
    Ejecuta(QStringLiteral("UPDATE INV_DestinosPartidas SET EMP_Clave = 1"));
    EXPECT_EQ(PartidaAlternaDestino(ctx, *con, 1, ok).value_or(QString()), QStringLiteral("245"));
}

// Two orders of 600 each on one account that has 1000 available.
class CompromisoConcurrente : public Comprometido {
protected:
    void SetUp() override
    {
        Comprometido::SetUp();
        if (IsSkipped()) return;
        Parametros().EMP_PttosValidarSoloCuenta = true;
        Parametros().EMP_EnlaceContable = true;
        for (int folio : {10, 11}) {
            Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave) "
                                   "VALUES (?, '2026-03-15 00:00:00', 1)"),
                    {folio});
            Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                                   "SMSD_CCostos, SMSD_Partida, ORDC_Importe, ORDC_Total, ORDC_EstatusD) "
                                   "VALUES (?, 1, 'P', '5101 01 009', '01 02 03', '009', 600, 600, '')"),
                    {folio});
        }
    }
    // The accounting side, fixed: 1000 assigned, nothing exercised, held by account.
    static std::optional<CifrasContables> Cifras(int, const QString&, const QString&)
    {
        CifrasContables c;
        c.hayPresupuesto = c.hayNaturaleza = true;
        c.asignado = Moneda::DeDoble(1000);
        return c;
    }
    static std::optional<Moneda> Asignado(const QString&, const QString&) { return Moneda::DeDoble(1000); }
};

TEST_P(CompromisoConcurrente, DosEstacionesNoGastanElMismoDisponible)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    ASSERT_TRUE(con->BeginTrans());
    const ResultadoCompromiso a = CompruebaYComprometeOrden(ctx, *con, 10, true, QStringLiteral("PAPELERA"), Cifras, Asignado);
    ASSERT_TRUE(a.ok);
    EXPECT_TRUE(a.rechazadas.empty());

    // The other workstation checks the same account while the first order's save is still open.
    std::atomic<int> fin{0};
    ResultadoCompromiso b;
    std::thread otra([&] {
        sql::Conexion c(base->Datos());
        if (c.Abre() && c.BeginTrans()) {
            b = CompruebaYComprometeOrden(ctx, c, 11, true, QStringLiteral("PAPELERA"), Cifras, Asignado);
            if (b.ok) c.CommitTrans();
            else c.RollbackTrans();
        }
        c.Cierra();
        fin = 1;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(fin.load(), 0) << "the second check did not wait for the first commitment";
    ASSERT_TRUE(con->CommitTrans());
    otra.join();

    // It saw the first commitment: 600 + 600 - 1000 short.
    EXPECT_FALSE(b.ok);
    ASSERT_EQ(b.rechazadas.size(), 1u);
    EXPECT_EQ(b.rechazadas[0].cuenta, QStringLiteral("5101 01 009"));
    EXPECT_EQ(b.rechazadas[0].faltante, QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(Actual(QStringLiteral("5101 01 009"), QString()).toDouble(), 600);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SPA_Folio FROM COM_VDReporteSolicPago")).toInt(), 10);
}

TEST_P(CompromisoConcurrente, FueraDeUnaTransaccionNoCompromete)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    const ResultadoCompromiso r = CompruebaYComprometeOrden(ctx, *con, 10, true, QString(), Cifras, Asignado);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(con->Errors().isEmpty());
    EXPECT_TRUE(Actual(QStringLiteral("5101 01 009"), QString()).isNull());
}

TEST_P(CompromisoConcurrente, LaOrdenQueCabeSeComprometeConSuLibro)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // Cents that fill the budget exactly fit: 1000 assigned, 399.70 committed, 600.30 asked.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET ORDC_Total = 600.30 WHERE SMSC_FolioORC = 10"));
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) "
                           "VALUES ('5101 01 009', '', 399.70)"));
    ASSERT_TRUE(con->BeginTrans());
    const ResultadoCompromiso r = CompruebaYComprometeOrden(ctx, *con, 10, true, QStringLiteral("PAPELERA"), Cifras, Asignado);
    ASSERT_TRUE(con->CommitTrans());
    EXPECT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(Actual(QStringLiteral("5101 01 009"), QString()).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT QPC_Comprometido FROM COM_VDReporteSolicPago")).toDouble(), 600.30);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT QPC_Asignado FROM COM_VDReporteSolicPago")).toDouble(), 1000);
    EXPECT_EQ(Valor(QStringLiteral("SELECT QPC_Beneficiario FROM COM_VDReporteSolicPago")).toString(),
              QStringLiteral("PAPELERA"));
}

// The committed sum a budget check compares: a coupled account keeps its rows under the cost
// centre and each budget item, and by account and cost centre all of them count.
TEST_P(Comprometido, SumaComprometidaDeCuentasAcopladas)
{
    struct R {
        const char *cuenta, *cc;
        double importe;
    };
    for (const R& r : {R{"2101 01", "01 02 03 A", 100}, R{"2101 01", "01 02 03 B", 200}, R{"2101 01", "01 02 04 A", 400},
                       R{"2101 01", "01 02 03 A 7", 800}, R{"5101 01 001", "01 02 03", 10},
                       R{"5101 01 001", "01 02 03 X", 20}, R{"5101 01 001", "", 30}})
        Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) "
                               "VALUES (?, ?, ?)"),
                {QString::fromLatin1(r.cuenta), QString::fromLatin1(r.cc), r.importe});
    struct Caso {
        const char *cuenta, *cc;
        bool porCCosto, var, soloCuenta;
        double esperado;
    };
    const Caso casos[] = {
        {"2101 01", "01 02 03", true, false, false, 300},      // both items of the cost centre
        {"2101 01", "01 02", true, false, false, 0},           // not a cost centre beneath it
        {"5101 01 001", "01 02 03", true, false, false, 10},   // not coupled: the cost centre alone
        {"5101 01 001", "01 02 03", false, false, false, 60},  // by account: every row
        {"5101 01 001", "", false, true, true, 30},            // var check by account only
    };
    for (const Caso& c : casos) {
        Parametros().EMP_PttosValidarSoloCuenta = c.soloCuenta;
        CifrasContables cifras;
        cifras.porCCosto = c.porCCosto;
        bool ok = false;
        const Moneda m = ComprometidoPresupuesto(*con, QString::fromLatin1(c.cuenta), QString::fromLatin1(c.cc), cifras,
                                                 c.var, ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(m, Moneda::DeDoble(c.esperado)) << c.cuenta << " / " << c.cc;
    }
}

PROVEXA_INSTANCIA_MOTORES(Comprometido);
TEST_P(CompromisoConcurrente, LaOrdenDeUnaCuentaAcopladaVeLoComprometidoDeSuCentroDeCosto)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    // Held by account and cost centre: 600 of 1000 are already committed under the cost centre
    // and budget item of the coupled account, so 600 more do not fit.
    Parametros().EMP_PttosValidarSoloCuenta = false;
    Parametros().EMP_PttosValidarCuentayCCosto = true;
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET SMSD_Cuenta = '2101 01', SMSD_Partida = 'A' WHERE SMSC_FolioORC = 10"));
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) "
                           "VALUES ('2101 01', '01 02 03 A', 600)"));
    const FuenteCifras porCCosto = [](int, const QString&, const QString&) {
        auto c = Cifras(0, {}, {});
        c->porCCosto = true;
        return c;
    };
    ASSERT_TRUE(con->BeginTrans());
    const ResultadoCompromiso r = CompruebaYComprometeOrden(ctx, *con, 10, true, QStringLiteral("PAPELERA"), porCCosto, Asignado);
    con->RollbackTrans();
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.rechazadas.size(), 1u);
    EXPECT_EQ(r.rechazadas[0].faltante, QStringLiteral("200"));
}

// Lines of one account under two cost centres: a budget held by account takes their sum, one
// held by account and cost centre takes each cost centre alone.
TEST_P(CompromisoConcurrente, LosCentrosDeCostoDeUnaCuentaSeSumanSoloSiElPresupuestoEsPorCuenta)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                           "SMSD_CCostos, SMSD_Partida, ORDC_Importe, ORDC_Total, ORDC_EstatusD) "
                           "VALUES (10, 2, 'Q', '5101 01 009', '01 02 04', '009', 600, 600, '')"));
    for (const bool porCCosto : {false, true}) {
        SCOPED_TRACE(porCCosto ? "por cuenta y centro de costo" : "por cuenta");
        const FuenteCifras cifras = [porCCosto](int, const QString&, const QString&) {
            auto c = Cifras(0, {}, {});
            c->porCCosto = porCCosto;
            return c;
        };
        ASSERT_TRUE(con->BeginTrans());
        const ResultadoCompromiso r = CompruebaYComprometeOrden(ctx, *con, 10, true, QStringLiteral("PAPELERA"), cifras, Asignado);
        con->RollbackTrans();
        EXPECT_EQ(r.ok, porCCosto);
        if (porCCosto) {
            EXPECT_TRUE(r.rechazadas.empty());
        } else {
            ASSERT_EQ(r.rechazadas.size(), 1u);
            EXPECT_EQ(r.rechazadas[0].cuenta, QStringLiteral("5101 01 009"));
            EXPECT_EQ(r.rechazadas[0].faltante, QStringLiteral("200"));
        }
    }
}

PROVEXA_INSTANCIA_MOTORES(CompromisoConcurrente);

// The monthly table across months: a key without a row for the order's month starts from the
// balance of its last earlier month (of any year), a row already there and every later row move
// by the amount, and releasing the order brings each back.
TEST_P(Comprometido, MesesAnterioresYPosterioresDelCompromiso)
{
    struct Fila {
        const char *cuenta, *cc;
        int aaaamm;
        double antes, comprometido;
    };
    const Fila filas[] = {
        {"5101 01 001", "01 02 03", 202512, 7, 7},
        {"5101 01 001", "01 02 03", 202602, 20.25, 20.25},
        {"5101 01 001", "01 02 03", 202603, -1, 194.35},  // made: 20.25 + 174.10
        {"5101 01 001", "01 02 03", 202604, 99.5, 273.6},
        {"2101 01", "01 02 03 A", 202603, 5, 16.6},
        {"2101 01", "01 02 03 A", 202605, 8, 19.6},
        {"2101 01", "01 02 03 B", 202603, -1, 5.8},  // made from nothing before it
        {"2101 01", "01 02 03 B", 202604, 3, 8.8},
        {"5101 01 002", "01 02 03", 202604, 4, 4},  // only the cancelled line's key: untouched
    };
    for (const Fila& f : filas)
        if (f.antes >= 0)
            Ejecuta(QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe, "
                                   "PRE_AAAAMM) VALUES (?, ?, ?, ?)"),
                    {QString::fromLatin1(f.cuenta), QString::fromLatin1(f.cc), f.antes, f.aaaamm});
    ASSERT_TRUE(Llama(QStringLiteral("COM_ComprometePresupuesto"), 1));
    for (const Fila& f : filas)
        EXPECT_NEAR(Mensual(QString::fromLatin1(f.cuenta), QString::fromLatin1(f.cc), f.aaaamm).toDouble(),
                    f.comprometido, 1e-9)
            << f.cuenta << "|" << f.cc << "|" << f.aaaamm;
    ASSERT_TRUE(Llama(QStringLiteral("COM_DesComprometePresupuesto"), 1));
    for (const Fila& f : filas) {
        // The rows made for the month stay, with the balance the month had before.
        const double saldo = f.antes >= 0 ? f.antes : (QString::fromLatin1(f.cc).endsWith(u'B') ? 0 : 20.25);
        EXPECT_NEAR(Mensual(QString::fromLatin1(f.cuenta), QString::fromLatin1(f.cc), f.aaaamm).toDouble(), saldo, 1e-9)
            << f.cuenta << "|" << f.cc << "|" << f.aaaamm;
    }
}

// An order committed from the lines its issue has in hand writes exactly what committing it
// from its stored lines writes: both committed tables and its ledger rows with the programme
// names, coupled keys by budget item, blanks trimmed and lines of one key summed.
TEST_P(Comprometido, OrdenNuevaComoLaGuardada)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_EnlaceContable = true;
    Ejecuta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('02', 'OBRAS')"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_SubPrograma (PRG_Clave, SPRG_Clave, SPRG_Descripcion) "
                           "VALUES ('02', '02', 'CAMINOS')"));
    Ejecuta(QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe, PRE_AAAAMM) "
                           "VALUES ('5101 01 001', '01 02 03', 10, 202602)"));
    const auto asignado = [](const QString&, const QString&) { return std::optional<Moneda>(Moneda::DeDoble(1000)); };
    const auto escrito = [&] {
        QStringList t;
        const char* consultas[] = {
            "SELECT PRE_Cuenta, PRE_CCosto, PRE_Importe FROM COM_VDPresupuestoComprometido ORDER BY 1, 2",
            "SELECT PRE_Cuenta, PRE_CCosto, PRE_AAAAMM, PRE_Importe FROM COM_PresupuestoComprometido ORDER BY 1, 2, 3",
            "SELECT QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, QPC_Comprometido, QPC_Saldo, QPC_Programa, "
            "QPC_SubPrograma, QPC_Beneficiario, QPC_Mes FROM COM_VDReporteSolicPago ORDER BY 1, 2, 3, 4"};
        for (const char* c : consultas) {
            const RecordsetRef rs = con->Ejecuta(QString::fromLatin1(c));
            if (!rs) return QStringList{QStringLiteral("falla")};
            for (; !rs->EOF_(); rs->MoveNext()) {
                QStringList f;
                for (const QVariant& v : rs->Filas()[size_t(rs->AbsolutePosition())]) {
                    const bool numero = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                                        v.typeId() == QMetaType::LongLong;
                    f << (numero ? QString::number(v.toDouble(), 'f', 4) : v.toString().trimmed());
                }
                t << f.join(QLatin1Char('|'));
            }
        }
        return t;
    };
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(CompruebaYComprometeOrden(ctx, *con, 1, false, QStringLiteral("PAPELERA"), {}, asignado).ok);
    const QStringList guardada = escrito();
    con->RollbackTrans();
    // The stored lines as the issue had them: the cancelled line was never part of a new order.
    const std::vector<LineaComprometida> renglones = {
        {QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"), QStringLiteral("001"), Moneda::DeDoble(116)},
        {QStringLiteral(" 5101 01 001"), QStringLiteral("01 02 03 "), QStringLiteral("001 "), Moneda::DeDoble(58.1)},
        {QStringLiteral("2101 01"), QStringLiteral("01 02 03"), QStringLiteral("A"), Moneda::DeDoble(11.6)},
        {QStringLiteral("2101 01"), QStringLiteral("01 02 03"), QStringLiteral("B"), Moneda::DeDoble(5.8)},
    };
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(CompruebaYComprometeOrdenNueva(ctx, *con, 1, renglones, false, QStringLiteral("PAPELERA"), {}, asignado).ok);
    const QStringList nueva = escrito();
    con->RollbackTrans();
    EXPECT_EQ(nueva, guardada);
    // The month made from February's 10, and every ledger row with its programme names.
    for (const char* fila : {"5101 01 001|01 02 03|202603.0000|184.1000",
                             "5101 01 001|01 02 03|001|1.0000|174.1000|174.1000|OBRAS|CAMINOS|PAPELERA|03",
                             "2101 01|01 02 03|A|1.0000|11.6000|11.6000|OBRAS|CAMINOS|PAPELERA|03",
                             "2101 01|01 02 03|B|1.0000|5.8000|5.8000|OBRAS|CAMINOS|PAPELERA|03"})
        EXPECT_TRUE(guardada.contains(QString::fromLatin1(fila))) << fila << "\n"
                                                                   << guardada.join(QLatin1Char('\n')).toStdString();
}

// Every row of a table, each value as text ("-" for Null, amounts as TextoNumero writes them,
// dates as days), in the order given: what two ways of writing the same rows must leave alike.
QStringList FilasDeTabla(sql::Conexion& con, const QString& sql)
{
    QStringList t;
    const RecordsetRef rs = con.Ejecuta(sql);
    if (!rs) return {QStringLiteral("falla")};
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList f;
        for (const QVariant& v : rs->Filas()[size_t(rs->AbsolutePosition())]) {
            if (v.isNull()) f << QStringLiteral("-");
            else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) f << v.toDate().toString(Qt::ISODate);
            else if (v.typeId() == QMetaType::Double ||
                     (v.typeId() == QMetaType::QString && v.toString().contains(QLatin1Char('.'))))
                f << TextoNumero(v.toDouble());  // an amount alike as SQLite's number and the server's text
            else f << v.toString().trimmed();
        }
        t << f.join(QLatin1Char('|'));
    }
    return t;
}

// Two lists of rows alike, or the first row that differs.
::testing::AssertionResult MismasFilas(const QStringList& leidas, const QStringList& esperadas)
{
    for (qsizetype i = 0; i < std::max(leidas.size(), esperadas.size()); ++i)
        if (leidas.value(i) != esperadas.value(i))
            return ::testing::AssertionFailure() << "fila " << i << " de " << leidas.size() << ": \""
                                                 << leidas.value(i).toStdString() << "\" en vez de \""
                                                 << esperadas.value(i).toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

// An order of 2 400 lines on 600 accounts, past every batch of the writers and readers (keys a
// statement, accounts a read), leaves each ledger and committed row as its lines give them: a
// group already in the ledger numbered and balanced on from its last row, a key with an earlier
// month carried on from it, the programme names of each cost centre, the assigned budget asked
// once per account and cost centre, the alternate budget item of the request's destination marked
// on its rows alone (every other row, so no row takes the mark of the one before it). The
// assigned budget failing at a line past a thousand leaves no ledger row of the order.
TEST_P(Comprometido, OrdenDeMilesDeLineasFilaPorFila)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_EnlaceContable = true;
    Ejecuta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('02', 'OBRAS')"));
    Ejecuta(QStringLiteral("INSERT INTO GEN_SubPrograma (PRG_Clave, SPRG_Clave, SPRG_Descripcion) "
                           "VALUES ('02', '02', 'CAMINOS')"));
    Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_FolioORC, TOD_Clave) VALUES (5, 1, 3)"));
    Ejecuta(QStringLiteral("INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoPartidaAlterna, EMP_Clave) "
                           "VALUES (3, '0', 1)"));
    const auto cuenta = [](int i) { return QStringLiteral("5101 %1").arg(i / 4, 3, 10, QLatin1Char('0')); };
    const auto ccosto = [](int i) { return (i / 2) % 2 ? QStringLiteral("01 03 04") : QStringLiteral("01 02 03"); };
    const auto importe = [](int i) { return Moneda::DeDiezmilesimos(100000 + i * 100); };
    constexpr int kLineas = 2400, kPrevia = 2001;
    Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                           "SPA_Folio, QPC_Tipo, QPC_Comprometido, QPC_Saldo) VALUES (?, ?, '1', 4, 7, 2, 50, 50)"),
            {cuenta(kPrevia), ccosto(kPrevia)});
    ASSERT_TRUE(RehaceSaldosLibro(*con));
    Ejecuta(QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe, PRE_AAAAMM) "
                           "VALUES (?, ?, 50, 202602)"),
            {cuenta(kPrevia), ccosto(kPrevia)});
    std::vector<LineaComprometida> renglones;
    for (int i = 0; i < kLineas; ++i)
        renglones.push_back({cuenta(i), ccosto(i), QString::number(i % 2), importe(i)});
    int preguntas = 0;
    QString falla;
    const FuenteAsignado asignado = [&](const QString& c, const QString& cc) -> std::optional<Moneda> {
        ++preguntas;
        if (c == falla) return std::nullopt;
        return Moneda::DeDoble(cc == QLatin1String("01 02 03") ? 1000 : 2000);
    };
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(CompruebaYComprometeOrdenNueva(ctx, *con, 1, renglones, false, QStringLiteral("PAPELERA"), {}, asignado).ok);
    EXPECT_EQ(preguntas, kLineas / 2);
    QStringList libro, actual, mensual;
    for (int i = 0; i < kLineas; ++i) {
        const bool previa = i == kPrevia;
        const Moneda saldo = previa ? *Moneda::Suma(importe(i), Moneda::DeDoble(50)) : importe(i);
        const bool obras = ccosto(i) == QLatin1String("01 02 03");
        libro << QStringLiteral("%1|%2|%3|%4|1|2|2026-03-15|-|03|-|PAPELERA|-|%5|%6|%7|0|%8|0|%9|%9|0|")
                         .arg(cuenta(i), ccosto(i), QString::number(i % 2), QString::number(previa ? 5 : 1),
                              obras ? QStringLiteral("OBRAS") : QString(), obras ? QStringLiteral("CAMINOS") : QString(),
                              TextoNumero(importe(i).ADoble()), TextoNumero(saldo.ADoble()),
                              obras ? QStringLiteral("1000") : QStringLiteral("2000")) +
                     QString::number(i % 2 ? 0 : 1);
        if (i % 2) continue;
        const Moneda suma = *Moneda::Suma(importe(i), importe(i + 1));
        const bool febrero = cuenta(i) == cuenta(kPrevia) && ccosto(i) == ccosto(kPrevia);
        actual << QStringLiteral("%1|%2|%3").arg(cuenta(i), ccosto(i), TextoNumero(suma.ADoble()));
        if (febrero) mensual << QStringLiteral("%1|%2|202602|50").arg(cuenta(i), ccosto(i));
        mensual << QStringLiteral("%1|%2|202603|%3")
                       .arg(cuenta(i), ccosto(i),
                            TextoNumero((febrero ? *Moneda::Suma(suma, Moneda::DeDoble(50)) : suma).ADoble()));
    }
    EXPECT_TRUE(MismasFilas(FilasDeTabla(*con, QStringLiteral("SELECT QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, SPA_Folio, "
                                                "QPC_Tipo, QPC_FechaComprometido, QPC_FechaEjercido, QPC_Mes, QPC_Poliza, "
                                                "QPC_Beneficiario, QPC_Obra, QPC_Programa, QPC_SubPrograma, "
                                                "QPC_Comprometido, QPC_Liquidado, QPC_Saldo, qpc_acumulado, QPC_Asignado, "
                                                "QPC_Disponible, QPC_Cancelacion, QPC_PartidaAlterna "
                                                "FROM COM_VDReporteSolicPago WHERE SPA_Folio = 1 ORDER BY 1, 2, 3, 4")),
              libro));
    EXPECT_TRUE(MismasFilas(FilasDeTabla(*con, QStringLiteral("SELECT PRE_Cuenta, PRE_CCosto, PRE_Importe FROM "
                                                "COM_VDPresupuestoComprometido ORDER BY 1, 2")),
              actual));
    EXPECT_TRUE(MismasFilas(FilasDeTabla(*con, QStringLiteral("SELECT PRE_Cuenta, PRE_CCosto, PRE_AAAAMM, PRE_Importe FROM "
                                                "COM_PresupuestoComprometido ORDER BY 1, 2, 3")),
              mensual));
    con->RollbackTrans();

    falla = cuenta(1500);
    ASSERT_TRUE(con->BeginTrans());
    EXPECT_FALSE(CompruebaYComprometeOrdenNueva(ctx, *con, 1, renglones, false, QStringLiteral("PAPELERA"), {}, asignado).ok);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(), 1);
    con->RollbackTrans();
}

// Rows whose ledger group comes back after another one continue its numbering and balance:
// parts of an order cancelled in any order (which also ask the assigned budget once per account
// and cost centre), and an order validated by account only whose cost centres, written empty,
// interleave its budget items.
TEST_P(Comprometido, FilasDeUnGrupoQueVuelveSiguenSuNumeracion)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    Parametros().EMP_EnlaceContable = true;
    int preguntas = 0;
    const FuenteAsignado asignado = [&](const QString&, const QString&) {
        ++preguntas;
        return std::optional<Moneda>(Moneda::DeDoble(1000));
    };
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(CancelarOCParcial(ctx, *con, 1, {{4, Moneda::DeDoble(1)}, {1, Moneda::DeDoble(2)}, {5, Moneda::DeDoble(3)},
                                            {2, Moneda::DeDoble(4)}},
                                  asignado));
    EXPECT_EQ(preguntas, 2);
    EXPECT_TRUE(MismasFilas(FilasDeTabla(*con, QStringLiteral("SELECT QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                                                "QPC_Comprometido, QPC_Saldo, QPC_Asignado FROM COM_VDReporteSolicPago "
                                                "ORDER BY 1, 2, 3, 4")),
              (QStringList{QStringLiteral("2101 01|01 02 03|A|1|-1|-1|1000"), QStringLiteral("2101 01|01 02 03|B|1|-3|-3|1000"),
                           QStringLiteral("5101 01 001|01 02 03|001|1|-2|-2|1000"),
                           QStringLiteral("5101 01 001|01 02 03|001|2|-4|-6|1000")})));
    con->RollbackTrans();

    Parametros().EMP_PttosValidarSoloCuenta = true;
    const QString cuenta = QStringLiteral("5101 01 009");
    const std::vector<LineaComprometida> renglones = {
        {cuenta, QStringLiteral("01 02 03"), QStringLiteral("1"), Moneda::DeDoble(10)},
        {cuenta, QStringLiteral("01 02 03"), QStringLiteral("2"), Moneda::DeDoble(20)},
        {cuenta, QStringLiteral("01 02 04"), QStringLiteral("1"), Moneda::DeDoble(30)},
    };
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(CompruebaYComprometeOrdenNueva(ctx, *con, 1, renglones, false, QStringLiteral("PAPELERA"), {}, asignado).ok)
        << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
    EXPECT_TRUE(MismasFilas(FilasDeTabla(*con, QStringLiteral("SELECT QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                                                              "QPC_Comprometido, QPC_Saldo FROM COM_VDReporteSolicPago "
                                                              "ORDER BY 1, 2, 3, 4")),
                            {QStringLiteral("5101 01 009||1|1|10|10"), QStringLiteral("5101 01 009||1|2|30|40"),
                             QStringLiteral("5101 01 009||2|1|20|20")}));
    con->RollbackTrans();
}

// A commitment or release that would leave an amount its column cannot hold is refused before
// anything is written, on both engines: the month made from an earlier balance, a later month
// already there, the current amount, a release below the floor and two lines of one key that
// only together pass the limit; an amount that still fits is written.
TEST_P(Comprometido, UnComprometidoQueNoCabeEnSuColumnaSeRechaza)
{
    constexpr int64_t kCasiTope = 999999999999990000;  // 99,999,999,999,999.0000
    constexpr int64_t kCabe = 999999999999960000;      // 99,999,999,999,996.0000
    struct Caso {
        const char* nombre;
        std::optional<int64_t> febrero, mayo, actual;
        std::vector<int64_t> importes;
        int signo;
        bool cabe;
    };
    const Caso casos[] = {
        {"mes hecho del anterior", kCasiTope, {}, {}, {25000}, 1, false},
        {"mes posterior", {}, kCasiTope, {}, {25000}, 1, false},
        {"comprometido actual", {}, {}, kCasiTope, {25000}, 1, false},
        {"liberacion bajo el piso", -kCasiTope, {}, {}, {25000}, -1, false},
        {"dos renglones de una clave", {}, {}, {}, {600000000000000000, 600000000000000000}, 1, false},
        {"cabe todavia", kCabe, kCabe, kCabe, {25000}, 1, true},
    };
    const QString cuenta = QStringLiteral("5101 01 001"), cc = QStringLiteral("01 02 03");
    for (const Caso& c : casos) {
        Ejecuta(QStringLiteral("DELETE FROM COM_PresupuestoComprometido"));
        Ejecuta(QStringLiteral("DELETE FROM COM_VDPresupuestoComprometido"));
        for (const auto& [aaaamm, importe] : {std::pair(202602, c.febrero), std::pair(202605, c.mayo)})
            if (importe)
                Ejecuta(QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe, "
                                       "PRE_AAAAMM) VALUES (?, ?, CAST(? AS NUMERIC(18,4)), ?)"),
                        {cuenta, cc, Moneda::DeDiezmilesimos(*importe).Texto(), aaaamm});
        if (c.actual)
            Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) "
                                   "VALUES (?, ?, CAST(? AS NUMERIC(18,4)))"),
                    {cuenta, cc, Moneda::DeDiezmilesimos(*c.actual).Texto()});
        std::vector<LineaComprometida> lineas;
        for (const int64_t i : c.importes)
            lineas.push_back({cuenta, cc, QStringLiteral("001"), Moneda::DeDiezmilesimos(i)});
        ASSERT_TRUE(con->BeginTrans());
        const bool escrito = ComprometeLineas(*con, lineas, QDate(2026, 3, 15), c.signo);
        EXPECT_EQ(escrito, c.cabe) << c.nombre;
        if (!c.cabe) { EXPECT_FALSE(con->Errors().isEmpty()) << c.nombre; }
        con->RollbackTrans();
    }
}

// An order whose lines of one account sum past what an amount holds is refused naming the
// account, never checked or committed with a wrapped-around sum: ten lines of one key, and ten
// lines of one account and cost centre under ten budget items, which only the check sums together.
TEST_P(Comprometido, LineasQueSumanMasDeUnImporteSeRechazan)
{
    ContextoSesion ctx;
    ctx.AbreContable();
    const QString cuenta = QStringLiteral("5101 01 001"), cc = QStringLiteral("01 02 03");
    const FuenteCifras cifras = [](int, const QString&, const QString&) {
        CifrasContables c;
        c.porCCosto = c.hayPresupuesto = c.hayNaturaleza = true;
        c.asignado = Moneda::MaximoColumna();
        return std::optional<CifrasContables>(c);
    };
    const auto asignado = [](const QString&, const QString&) { return std::optional<Moneda>(Moneda::MaximoColumna()); };
    for (const bool porPartida : {false, true}) {
        SCOPED_TRACE(porPartida ? "una partida por renglon" : "una sola clave");
        std::vector<LineaComprometida> renglones;
        for (int i = 0; i < 10; ++i)
            renglones.push_back({cuenta, cc, porPartida ? QString::number(i) : QStringLiteral("001"), Moneda::MaximoColumna()});
        ASSERT_TRUE(con->BeginTrans());
        const ResultadoCompromiso r = CompruebaYComprometeOrdenNueva(ctx, *con, 1, renglones, true, QStringLiteral("PAPELERA"),
                                                                     cifras, asignado);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.rechazadas.empty());
        ASSERT_FALSE(con->Errors().isEmpty());
        EXPECT_TRUE(con->Errors().first().descripcion.contains(cuenta)) << con->Errors().first().descripcion.toStdString();
        con->RollbackTrans();
    }
}

// The lines a payment hands to its release reach only the release of that order on that
// connection and thread; a nested hand-over hides the outer one only while it lives.
TEST(LineasEntregadas, SoloLaOrdenYLaConexionQueLasEntreganLasVen)
{
    sql::Conexion a(sql::DatosConexion::SQLite(QString())), b(sql::DatosConexion::SQLite(QString()));
    EXPECT_EQ(LiberacionDeLineas::Para(a, 7), nullptr);
    {
        const LiberacionDeLineas fuera(a, 7, {{QStringLiteral("5101"), QString(), QString(), Moneda::DeDiezmilesimos(1)}},
                                       QDate(2026, 3, 15));
        struct Caso {
            const char* nombre;
            const sql::Conexion* con;
            long folio;
            bool la;
        };
        const Caso casos[] = {{"la suya", &a, 7, true}, {"otra orden", &a, 8, false}, {"otra conexion", &b, 7, false}};
        for (const Caso& c : casos)
            EXPECT_EQ(LiberacionDeLineas::Para(*c.con, c.folio), c.la ? &fuera : nullptr) << c.nombre;
        const LiberacionDeLineas* otroHilo = &fuera;
        std::thread([&] { otroHilo = LiberacionDeLineas::Para(a, 7); }).join();
        EXPECT_EQ(otroHilo, nullptr);
        {
            const LiberacionDeLineas dentro(a, 8, {}, QDate(2026, 3, 15));
            EXPECT_EQ(LiberacionDeLineas::Para(a, 8), &dentro);
            EXPECT_EQ(LiberacionDeLineas::Para(a, 7), nullptr);
        }
        EXPECT_EQ(LiberacionDeLineas::Para(a, 7), &fuera);
        EXPECT_EQ(LiberacionDeLineas::Para(a, 8), nullptr);
    }
    EXPECT_EQ(LiberacionDeLineas::Para(a, 7), nullptr);
}

// Every order paid reads its accounts' committed months and ledger groups: on a server that
// read is kept prepared on the session from its second run on, not planned again at each order.
TEST_P(Comprometido, LaLecturaDelComprometidoQuedaPreparadaEnElServidor)
{
    if (!EsPostgres()) GTEST_SKIP() << "solo PostgreSQL prepara sus lecturas por nombre";
    ASSERT_TRUE(Llama(QStringLiteral("COM_ComprometePresupuesto"), 1));
    const QStringList cuentas = {QStringLiteral("5101 01 001"), QStringLiteral("2101 01")};
    for (int vez = 0; vez < 2; ++vez) {
        LecturaPreviaLiberacion previa;
        ASSERT_TRUE(LeeLibroYComprometido(*con, cuentas, QDate(2026, 3, 15), previa));
        ASSERT_TRUE(previa.meses);
    }
    QSqlQuery q(con->db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE name LIKE 'provexa_lectura_%' "
                                      "AND statement LIKE '%COM_PresupuestoComprometido%COM_VDReporteSolicPago%'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

// The budget read of an order paid seeks each committed key of its accounts, the key's rows from
// the month on and its last month before it, and each ledger group's kept row, on tables whose
// statistics were never taken: never a walk over the months or ledger rows of years before.
TEST_P(Comprometido, LaLecturaDelPresupuestoDeUnaOrdenPagadaNoRecorreLaHistoria)
{
    if (EsPostgres()) {
        for (const char* t : {"COM_PresupuestoComprometido", "COM_VDReporteSolicPago", "COM_VDReporteSolicPagoSaldo"})
            Ejecuta(QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(QLatin1String(t)));
    }
    // 4 accounts of 5 cost centres, each key with 400 months back from February 2026 (month
    // 24313 counted from year 0), a committed row and a ledger row a month; one key also in
    // March and April.
    const QString serie = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ");
    const QString clave = QStringLiteral("'5101 01 00' || CAST(i % 4 AS VARCHAR(10)), '01 02 0' || CAST(i / 4 % 5 AS VARCHAR(10))");
    Ejecuta(serie.arg(7999) + QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_AAAAMM, "
                                             "PRE_Importe) SELECT %1, (24313 - i / 20) / 12 * 100 + (24313 - i / 20) % 12 + 1, "
                                             "10 + i / 20 FROM s").arg(clave));
    Ejecuta(QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_AAAAMM, PRE_Importe) "
                           "VALUES ('5101 01 000', '01 02 00', 202603, 5), ('5101 01 000', '01 02 00', 202604, 6)"));
    Ejecuta(serie.arg(7999) + QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                             "QPC_Consecutivo, SPA_Folio, QPC_Tipo, QPC_Comprometido, QPC_Liquidado) "
                                             "SELECT %1, '211', 1 + i / 20, 1 + i, 2, 10, 2.5 FROM s").arg(clave));
    ASSERT_TRUE(RehaceSaldosLibro(*con));
    const QStringList cuentas = {QStringLiteral("5101 01 000"), QStringLiteral("5101 01 001"), QStringLiteral("5101 01 002"),
                                 QStringLiteral("5101 01 003"), QStringLiteral("5101 01 009")};
    PlanesObservados planes(*con, QStringLiteral("COM_PresupuestoComprometido|COM_VDReporteSolicPagoSaldo"));
    LecturaPreviaLiberacion previa;
    ASSERT_TRUE(LeeLibroYComprometido(*con, cuentas, QDate(2026, 3, 15), previa));
    planes.Termina();
    ASSERT_EQ(previa.grupos.size(), 20);
    const EstadoGrupoLibro g = previa.grupos.value({QStringLiteral("5101 01 002"), QStringLiteral("01 02 03"),
                                                    QStringLiteral("211")});
    EXPECT_EQ(g.ultimo, 400);
    EXPECT_EQ(g.saldo, Moneda::DeDoble(400 * 7.5));
    EXPECT_EQ(g.acumulado, Moneda::DeDoble(400 * 2.5));
    ASSERT_FALSE(planes.planes.empty());
    // A whole-table step over the months (the statement names them p and q), a read of every
    // month of an account (its key's first column alone: SQLite's "(PRE_Cuenta=?)", the server's
    // index condition on the account list), or any read of the ledger's own rows.
    static const QRegularExpression recorre(
        QStringLiteral("Seq Scan on com_presupuestocomprometido|^\\W*SCAN [pq]\\b|SEARCH ([pq]|COM_PresupuestoComprometido) USING [^(]*\\(PRE_Cuenta=\\?\\)|"
                       "com_presupuestocomprometido\\b[^\\n]*\\n[^\\n]*pre_cuenta = ANY|com_vdreportesolicpago(?!saldo)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    for (const auto& [sentencia, plan] : planes.planes) {
        const QString lineas = plan.join(QLatin1Char('\n'));
        EXPECT_FALSE(recorre.match(lineas).hasMatch()) << sentencia.toStdString() << "\n" << lineas.toStdString();
    }
}

// Committing at March 2026 moves each key's months from March on and makes March from the key's
// last month before it, whatever shape the key's months take: months only before (the empty cost
// centre among them), only after, before, at and after, an account with no key at all, and a key
// of an account the lines do not touch. Read by the writer itself or ahead with the ledger's
// groups, as an order paid reads it.
TEST_P(Comprometido, LosMesesDeCadaClaveSeMuevenComoEstaban)
{
    struct Mes {
        const char *cuenta, *cc;
        int aaaamm;
        double antes, despues;  // antes < 0: no row before
    };
    const Mes meses[] = {
        {"5101 02 001", "", 202601, 10, 10},    {"5101 02 001", "", 202602, 12, 12},
        {"5101 02 001", "", 202603, -1, 17},    {"5101 02 001", "01", 202603, -1, 5},
        {"5101 02 001", "01", 202605, 8, 13},   {"5101 02 001", "01", 202607, 9, 14},
        {"5101 02 001", "02", 202512, 3, 3},    {"5101 02 001", "02", 202603, 4, 9},
        {"5101 02 001", "02", 202604, 6, 11},   {"5101 02 001", "03", 202602, 7, 7},
        {"5101 02 002", "01", 202603, -1, 5},   {"5101 02 003", "01", 202603, -1, 5},
        {"5101 02 003", "01", 202604, 2, 7},    {"5101 02 004", "01", 202602, 1, 1},
    };
    const QStringList cuentas = {QStringLiteral("5101 02 001"), QStringLiteral("5101 02 002"),
                                 QStringLiteral("5101 02 003")};
    std::vector<LineaComprometida> lineas;
    const std::pair<int, const char*> claves[] = {{0, ""}, {0, "01"}, {0, "02"}, {1, "01"}, {2, "01"}};
    for (const auto& [cuenta, cc] : claves)
        lineas.push_back({cuentas[cuenta], QString::fromLatin1(cc), QStringLiteral("001"), Moneda::DeDoble(5)});
    for (const bool leidosAntes : {false, true}) {
        SCOPED_TRACE(leidosAntes ? "leidos con el libro" : "leidos por el escritor");
        Ejecuta(QStringLiteral("DELETE FROM COM_PresupuestoComprometido"));
        for (const Mes& m : meses)
            if (m.antes >= 0)
                Ejecuta(QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe, "
                                       "PRE_AAAAMM) VALUES (?, ?, ?, ?)"),
                        {QString::fromLatin1(m.cuenta), QString::fromLatin1(m.cc), m.antes, m.aaaamm});
        {
            sql::Transaccion t(*con);
            ASSERT_TRUE(t && BloqueaClavesPresupuesto(*con, cuentas));
            LecturaPreviaLiberacion previa;
            ASSERT_TRUE(!leidosAntes || LeeLibroYComprometido(*con, cuentas, QDate(2026, 3, 15), previa));
            ASSERT_TRUE(ComprometeLineas(*con, lineas, QDate(2026, 3, 15), 1, leidosAntes ? &previa : nullptr));
            ASSERT_TRUE(t.Confirma());
        }
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_PresupuestoComprometido")).toInt(), std::size(meses));
        for (const Mes& m : meses)
            EXPECT_NEAR(Mensual(QString::fromLatin1(m.cuenta), QString::fromLatin1(m.cc), m.aaaamm).toDouble(), m.despues,
                        1e-9)
                << m.cuenta << "|" << m.cc << "|" << m.aaaamm;
    }
}

}  // namespace
