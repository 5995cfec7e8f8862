// Regeneration of the commitment ledger: running figures recomputed from the movements, both
// committed tables rebuilt, the run's condition, the budget items and a failing run.
#include <gtest/gtest.h>

#include <map>

#include "base_contable.h"
#include "budget/regenera_saldos.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "support/planes_observados.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class RegeneraSaldos : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped()) return;
        CargaAnchosDePrueba();
        // The budget item is the account's third level.
        Parametros().EMP_PttosNivelPartidaenCuenta = 1;
        Parametros().EMP_PttosNivelLineaenCuenta = 3;
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasAcopladasConCCosto (EMP_Cuenta) VALUES ('5102')"));
    }
    void Ejecuta(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString();
    }

    struct Movimiento {
        const char *cuenta, *cc, *partida;
        int n;
        QDate fecha;
        double comprometido, liquidado, saldo, acumulado;
        int cancelacion;
        const char *poliza, *beneficiario;
        int alterna = 0;
    };
    void Inserta(const Movimiento& m)
    {
        Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                               "SPA_Folio, QPC_Tipo, QPC_FechaComprometido, QPC_Poliza, QPC_Beneficiario, QPC_Comprometido, "
                               "QPC_Liquidado, QPC_Saldo, qpc_acumulado, QPC_Asignado, QPC_Disponible, QPC_Cancelacion, "
                               "QPC_PartidaAlterna) VALUES (?, ?, ?, ?, 1, 2, ?, ?, ?, ?, ?, ?, ?, 1000, 0, ?, ?)"),
                {QString::fromUtf8(m.cuenta), QString::fromUtf8(m.cc), QString::fromUtf8(m.partida), m.n, m.fecha,
                 QString::fromUtf8(m.poliza), QString::fromUtf8(m.beneficiario), m.comprometido, m.liquidado, m.saldo,
                 m.acumulado, m.cancelacion, m.alterna});
    }

    // Ledger rows in ledger order, as "account|cc|item|n com liq saldo acum disp payee".
    QStringList Libro()
    {
        QStringList r;
        const auto rs = con->Ejecuta(QStringLiteral(
            "SELECT * FROM COM_VDReporteSolicPago ORDER BY QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_FechaComprometido, "
            "QPC_Consecutivo"));
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            const auto d = [&](const char* c) { return QString::number(NuloADoble(rs->Campo(QString::fromLatin1(c))), 'f', 2); };
            r << QStringLiteral("%1|%2|%3|%4 %5 %6 %7 %8 %9 %10")
                     .arg(NuloATexto(rs->Campo(QStringLiteral("QPC_Cuenta"))), NuloATexto(rs->Campo(QStringLiteral("QPC_CCosto"))),
                          NuloATexto(rs->Campo(QStringLiteral("QPC_Partida"))),
                          NuloATexto(rs->Campo(QStringLiteral("QPC_Consecutivo"))), d("QPC_Comprometido"), d("QPC_Liquidado"),
                          d("QPC_Saldo"), d("qpc_acumulado"), d("QPC_Disponible"))
                     .arg(NuloATexto(rs->Campo(QStringLiteral("QPC_Beneficiario"))));
        }
        return r;
    }
    // A committed table as key -> amount ("account|cc" or "account|cc|YYYYMM").
    std::map<QString, double> Tabla(bool mensual)
    {
        std::map<QString, double> t;
        const auto rs = con->Ejecuta(mensual ? QStringLiteral("SELECT * FROM COM_PresupuestoComprometido")
                                             : QStringLiteral("SELECT * FROM COM_VDPresupuestoComprometido"));
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QString k = NuloATexto(rs->Campo(QStringLiteral("PRE_Cuenta"))) + QLatin1Char('|') +
                        NuloATexto(rs->Campo(QStringLiteral("PRE_CCosto")));
            if (mensual) k += QLatin1Char('|') + NuloATexto(rs->Campo(QStringLiteral("PRE_AAAAMM")));
            t[k] = NuloADoble(rs->Campo(QStringLiteral("PRE_Importe")));
        }
        return t;
    }

    // The order writers and the commit procedures, as the purchasing side calls them.
    void Orden(long folio, const QString& cuenta, const QString& partida, double importe,
               const QDate& fecha = QDate(2026, 3, 15))
    {
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave) VALUES (?, ?, 1)"),
                {qlonglong(folio), fecha});
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                               "SMSD_CCostos, SMSD_Partida, ORDC_Importe, ORDC_Total) VALUES (?, 1, 'P', ?, '01 02 03', ?, ?, ?)"),
                {qlonglong(folio), cuenta, partida, importe, importe});
    }
    void Libro(long folio, double signo, bool ejerce, bool marca17, const QString& poliza = QStringLiteral(" "),
               const QString& beneficiario = QStringLiteral("PAPELERA D'NORTE"))
    {
        const auto rs = EjecutaSP(con, true, QStringLiteral("COM_VD_ListaCuentasOC"), {qlonglong(folio)});
        ASSERT_TRUE(rs);
        for (; !rs->EOF_(); rs->MoveNext()) {
            const double importe = signo * NuloADoble(rs->Campo(QStringLiteral("Importe")));
            const bool acoplada = NuloATexto(rs->Campo(QStringLiteral("CuentaMayor"))) == QLatin1String("5102");
            ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_VD_ActualizaReporteCompromisoOC"),
                                  {QString(), QString(), QStringLiteral("NOMBRE"), rs->Campo(QStringLiteral("Cuenta")),
                                   rs->Campo(QStringLiteral("SoloCCosto")), rs->Campo(QStringLiteral("Fecha")),
                                   ejerce ? QVariant(QDate(2026, 3, 20)) : QVariant(), qlonglong(folio), poliza,
                                   rs->Campo(QStringLiteral("Partida")), beneficiario, importe, importe, QStringLiteral("03"),
                                   1000.0, ejerce ? 1 : 0, ejerce ? (marca17 ? 1 : 0) : (acoplada ? 1 : 0)}));
        }
    }
    void Procedimiento(const char* nombre, long folio)
    {
        ASSERT_TRUE(EjecutaSP(con, true, QString::fromLatin1(nombre), {qlonglong(folio)}));
    }
};

TEST_P(RegeneraSaldos, DaLoMismoQueLosEscritores)
{
    // Order 1 issued and paid; order 2 issued and cancelled; order 3 issued, paid and its paid
    // mark undone with the journal entry it carries; order 4 on a coupled account, open; order
    // 5 issued, open; order 6 in a later month, open; order 7 in an earlier month, paid and its
    // paid mark undone without journal entry. Whatever path wrote them, the regeneration gives
    // the same ledger and committed tables: an undone payment recommits (the committed amount
    // is the ledger's sum) and the monthly table holds each month's closing balance.
    Orden(1, QStringLiteral("5101 01 001"), QStringLiteral("001"), 100);
    Orden(2, QStringLiteral("5101 01 001"), QStringLiteral("001"), 40.5);
    Orden(3, QStringLiteral("5101 01 001"), QStringLiteral("001"), 70.25);
    Orden(4, QStringLiteral("5102 01 003"), QStringLiteral("003"), 30);
    Orden(5, QStringLiteral("5101 01 002"), QStringLiteral("002"), 12);
    Orden(6, QStringLiteral("5101 01 001"), QStringLiteral("001"), 9.5, QDate(2026, 4, 2));
    Orden(7, QStringLiteral("5101 01 001"), QStringLiteral("001"), 20, QDate(2026, 2, 2));
    // Each month's orders are written in their month, so the ledger's order is the order of
    // writing.
    Procedimiento("COM_ComprometePresupuesto", 7);
    Libro(7, 1, false, false);
    Libro(7, 1, true, false, QStringLiteral("P-13"));
    Procedimiento("COM_DesComprometePresupuesto", 7);
    Libro(7, -1, true, true, QStringLiteral(" "), kBeneficiarioChequeCancelado);
    Procedimiento("COM_ComprometePresupuesto", 7);
    for (long f = 1; f <= 5; ++f) {
        Procedimiento("COM_ComprometePresupuesto", f);
        Libro(f, 1, false, false);
    }
    Libro(1, 1, true, false, QStringLiteral("P-11"));
    Procedimiento("COM_DesComprometePresupuesto", 1);
    Procedimiento("COM_DesComprometePresupuesto", 2);
    Libro(2, -1, false, false);
    Libro(3, 1, true, false, QStringLiteral("P-12"));
    Procedimiento("COM_DesComprometePresupuesto", 3);
    Libro(3, -1, true, true, QStringLiteral("P-12"), kBeneficiarioCancelacion);
    Procedimiento("COM_ComprometePresupuesto", 3);
    Procedimiento("COM_ComprometePresupuesto", 6);
    Libro(6, 1, false, false);

    const QStringList libro = Libro();
    const auto actual = Tabla(false);
    const auto mensual = Tabla(true);
    EXPECT_DOUBLE_EQ(actual.at(QStringLiteral("5101 01 001|01 02 03")), 99.75);
    EXPECT_DOUBLE_EQ(actual.at(QStringLiteral("5102 01 003|01 02 03 003")), 30);
    EXPECT_DOUBLE_EQ(mensual.at(QStringLiteral("5101 01 001|01 02 03|202602")), 20);
    EXPECT_DOUBLE_EQ(mensual.at(QStringLiteral("5101 01 001|01 02 03|202603")), 90.25);
    EXPECT_DOUBLE_EQ(mensual.at(QStringLiteral("5101 01 001|01 02 03|202604")), 99.75);

    // Spoil the figures and the tables, then regenerate everything.
    Ejecuta(QStringLiteral("UPDATE COM_VDReporteSolicPago SET QPC_Saldo = QPC_Saldo + 999, QPC_Disponible = 5, "
                           "qpc_acumulado = qpc_acumulado + 1 WHERE QPC_Liquidado <> 0 OR QPC_Comprometido <> 0"));
    Ejecuta(QStringLiteral("DELETE FROM COM_VDPresupuestoComprometido WHERE PRE_Cuenta = '5101 01 002'"));
    Ejecuta(QStringLiteral("UPDATE COM_PresupuestoComprometido SET PRE_Importe = 1"));
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) "
                           "VALUES ('9999', '', 5)"));
    std::vector<int> avance;
    const ResultadoRegeneracion r =
        RegeneraSaldosLibro(con, QString(), QString(), [&](int p, const QString&) { avance.push_back(p); });
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.filas, 13);
    EXPECT_EQ(Libro().join(QLatin1Char('\n')).toStdString(), libro.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(Tabla(false), actual);
    EXPECT_EQ(Tabla(true), mensual);
    ASSERT_FALSE(avance.empty());
    EXPECT_EQ(avance.back(), 100);
    EXPECT_TRUE(std::is_sorted(avance.begin(), avance.end()));
}

TEST_P(RegeneraSaldos, FigurasDeCadaMovimiento)
{
    // One group over three months: an opening row, a commitment, an exercise, a cancelled
    // exercise with its journal entry, an undone payment without one, a cancellation, a row
    // that exercises nothing; a second group that ends negative.
    const Movimiento movs[] = {
        {"5101 01 001", "01 02 03", "001", 1, QDate(2026, 1, 5), 0, 0, 0, 250, 0, "", "APERTURA"},
        {"5101 01 001", "01 02 03", "001", 2, QDate(2026, 1, 9), 500, 0, 7, 7, 0, "", "O'HIGGINS"},
        {"5101 01 001", "01 02 03", "001", 3, QDate(2026, 2, 1), 0, 200, 7, 7, 0, "P-1", "PAPELERA"},
        {"5101 01 001", "01 02 03", "001", 4, QDate(2026, 2, 3), 0, -50, 7, 7, 1, "P-2", "PAPELERA"},
        {"5101 01 001", "01 02 03", "001", 5, QDate(2026, 2, 4), -30, -30, 7, 7, 1, "", "PAPELERA"},
        {"5101 01 001", "01 02 03", "001", 6, QDate(2026, 4, 2), -100, 0, 7, 7, 1, "", "PAPELERA"},
        {"5101 01 001", "01 02 03", "001", 7, QDate(2026, 4, 3), 25, 0, 7, 7, 0, "", "OTRO"},
        {"5101 01 002", "", "002", 1, QDate(2026, 1, 5), -80, 0, 7, 7, 0, "", "X"},
    };
    for (const Movimiento& m : movs) Inserta(m);
    ASSERT_TRUE(RegeneraSaldosLibro(con, QString(), QString()).ok);
    const QStringList esperado = {
        // committed, exercised, balance, exercised total, available, payee
        "5101 01 001|01 02 03|001|1 0.00 0.00 0.00 250.00 750.00 APERTURA",
        "5101 01 001|01 02 03|001|2 500.00 0.00 500.00 0.00 1000.00 O'HIGGINS",
        "5101 01 001|01 02 03|001|3 0.00 200.00 300.00 450.00 550.00 PAPELERA",
        "5101 01 001|01 02 03|001|4 0.00 -50.00 350.00 400.00 600.00 * * CANCELACIÓN * *",
        "5101 01 001|01 02 03|001|5 0.00 -30.00 380.00 370.00 630.00 * * CHEQUE CANCELADO * *",
        "5101 01 001|01 02 03|001|6 -100.00 0.00 280.00 0.00 1000.00 * * CANCELACIÓN * *",
        "5101 01 001|01 02 03|001|7 25.00 0.00 305.00 0.00 1000.00 OTRO",
        "5101 01 002||002|1 -80.00 0.00 -80.00 0.00 1000.00 X",
    };
    EXPECT_EQ(Libro(), esperado);
    // One monthly row per month with movements, the balance after its last one; the negative
    // group keeps its balance, as the live path keeps it.
    const std::map<QString, double> mensual = {
        {QStringLiteral("5101 01 001|01 02 03|202601"), 500},
        {QStringLiteral("5101 01 001|01 02 03|202602"), 380},
        {QStringLiteral("5101 01 001|01 02 03|202604"), 305},
        {QStringLiteral("5101 01 002||202601"), -80},
    };
    EXPECT_EQ(Tabla(true), mensual);
    EXPECT_EQ(Tabla(false), (std::map<QString, double>{{QStringLiteral("5101 01 001|01 02 03"), 305},
                                                         {QStringLiteral("5101 01 002|"), -80}}));
}

TEST_P(RegeneraSaldos, SoloLaCuentaYElCentroDeCostoPedidos)
{
    const Movimiento movs[] = {
        {"5101 01 001", "01 02 03", "001", 1, QDate(2026, 3, 1), 100, 0, 7, 0, 0, "", "A"},
        {"5101 01 001", "01 02 04", "001", 1, QDate(2026, 3, 1), 60, 0, 7, 0, 0, "", "B"},
        {"5102 01 003", "01 02 03", "003", 1, QDate(2026, 3, 1), 30, 0, 7, 0, 0, "", "C"},
        {"5101 01 002", "01 02 03", "XXX", 1, QDate(2026, 3, 1), 20, 0, 7, 0, 0, "", "D"},
    };
    for (const Movimiento& m : movs) Inserta(m);
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) VALUES "
                           "('5101 01 001', '01 02 03', 1), ('5101 01 001', '01 02 04', 2), "
                           "('5102 01 003', '01 02 03 OLD', 3), ('5101 01 002', '01 02 03', 4)"));

    struct Caso {
        const char *cuenta, *cc;
        std::map<QString, double> actual;
        QStringList saldos;  // balance of each row, in ledger order
    };
    const Caso casos[] = {
        {"5101 01 001", "01 02 03",
         {{"5101 01 001|01 02 03", 100}, {"5101 01 001|01 02 04", 2}, {"5101 01 002|01 02 03", 4},
          {"5102 01 003|01 02 03 OLD", 3}},
         {"100", "7", "7", "7"}},
        {"", "01 02 03",
         {{"5101 01 001|01 02 03", 100}, {"5101 01 001|01 02 04", 2}, {"5101 01 002|01 02 03", 20},
          {"5102 01 003|01 02 03 003", 30}},
         {"100", "7", "20", "30"}},
        {"", "", {{"5101 01 001|01 02 03", 100}, {"5101 01 001|01 02 04", 60}, {"5101 01 002|01 02 03", 20},
                  {"5102 01 003|01 02 03 003", 30}},
         {"100", "60", "20", "30"}},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(RegeneraSaldosLibro(con, QString::fromLatin1(c.cuenta), QString::fromLatin1(c.cc)).ok);
        EXPECT_EQ(Tabla(false), c.actual) << c.cuenta << "|" << c.cc;
        QStringList saldos;
        for (const QString& l : Libro()) saldos << QString::number(l.section(QLatin1Char(' '), -4, -4).toDouble());
        EXPECT_EQ(saldos, c.saldos) << c.cuenta << "|" << c.cc;
    }
    // The item of the account outside the first two runs was rewritten by the third only.
    EXPECT_EQ(Valor(QStringLiteral("SELECT QPC_Partida FROM COM_VDReporteSolicPago WHERE QPC_Cuenta = '5101 01 002'"))
                  .toString(),
              QStringLiteral("002"));
}

TEST_P(RegeneraSaldos, PartidasDesdeLaCuenta)
{
    Inserta({"5101 01 001", "01 02 03", "999", 1, QDate(2026, 3, 1), 10, 0, 0, 0, 0, "", "A"});
    Inserta({"5101 01 001", "01 02 03", "ALT", 1, QDate(2026, 3, 1), 15, 0, 0, 0, 0, "", "B", 1});
    ASSERT_TRUE(RegeneraSaldosLibro(con, QString(), QString()).ok);
    EXPECT_EQ(Libro(), (QStringList{"5101 01 001|01 02 03|001|1 10.00 0.00 10.00 0.00 1000.00 A",
                                    "5101 01 001|01 02 03|ALT|1 15.00 0.00 15.00 0.00 1000.00 B"}));
    // Both items of an account without coupling count under its one committed key.
    EXPECT_EQ(Tabla(false), (std::map<QString, double>{{QStringLiteral("5101 01 001|01 02 03"), 25}}));

    // No budget-item level: every item emptied, except the alternate one.
    Parametros().EMP_PttosNivelPartidaenCuenta = 0;
    ASSERT_TRUE(RegeneraSaldosLibro(con, QString(), QString()).ok);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Partida = ''")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Partida = 'ALT'")).toInt(), 1);

    // An empty ledger: nothing to do, the tables emptied.
    Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPago"));
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) VALUES "
                           "('X', '', -1)"));
    const ResultadoRegeneracion r = RegeneraSaldosLibro(con, QString(), QString());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.filas, 0);
    EXPECT_TRUE(Tabla(false).empty());
}

TEST_P(RegeneraSaldos, CentroDeCostoDeSusPrimerosNiveles)
{
    // A cost centre typed to its first levels regenerates every cost centre beneath it: the
    // committed rows it empties are the ones it rebuilds. Another first level stays as it was.
    Inserta({"5101 01 001", "01 02 03", "001", 1, QDate(2026, 3, 1), 100, 0, 7, 0, 0, "", "A"});
    Inserta({"5101 01 001", "01 02 04", "001", 1, QDate(2026, 3, 1), 60, 0, 7, 0, 0, "", "B"});
    Inserta({"5102 01 003", "01 02 03", "003", 1, QDate(2026, 3, 1), 30, 0, 7, 0, 0, "", "C"});
    Inserta({"5101 01 001", "02 01 01", "001", 1, QDate(2026, 3, 1), 5, 0, 7, 0, 0, "", "D"});
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) VALUES "
                           "('5101 01 001', '01 02 03', 1), ('5102 01 003', '01 02 03 003', 2), "
                           "('5101 01 001', '02 01 01', 3)"));
    for (const char* cc : {"01", "01 02"}) {
        const ResultadoRegeneracion r = RegeneraSaldosLibro(con, QString(), QString::fromLatin1(cc));
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.filas, 3) << cc;
        EXPECT_EQ(Tabla(false), (std::map<QString, double>{{QStringLiteral("5101 01 001|01 02 03"), 100},
                                                             {QStringLiteral("5101 01 001|01 02 04"), 60},
                                                             {QStringLiteral("5101 01 001|02 01 01"), 3},
                                                             {QStringLiteral("5102 01 003|01 02 03 003"), 30}}))
            << cc;
        EXPECT_EQ(Tabla(true).size(), 3u) << cc;
    }
}

TEST_P(RegeneraSaldos, LaPartidaSaleDeLaMascaraNoDeUnaCuentaCorta)
{
    // The alphabetically first account of the ledger has two levels only (a coupled major
    // account): it keeps its item and its coupled key; the others take theirs from the level.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_CuentasAcopladasConCCosto (EMP_Cuenta) VALUES ('2101')"));
    Inserta({"2101 01", "01 02 03", "A", 1, QDate(2026, 3, 1), 40, 0, 7, 0, 0, "", "A"});
    Inserta({"5101 01 001", "01 02 03", "999", 1, QDate(2026, 3, 1), 10, 0, 7, 0, 0, "", "B"});
    const ResultadoRegeneracion r = RegeneraSaldosLibro(con, QString(), QString());
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.cuentasFusionadas.isEmpty());
    EXPECT_EQ(Libro(), (QStringList{"2101 01|01 02 03|A|1 40.00 0.00 40.00 0.00 1000.00 A",
                                    "5101 01 001|01 02 03|001|1 10.00 0.00 10.00 0.00 1000.00 B"}));
    EXPECT_EQ(Tabla(false), (std::map<QString, double>{{QStringLiteral("2101 01|01 02 03 A"), 40},
                                                         {QStringLiteral("5101 01 001|01 02 03"), 10}}));
}

TEST_P(RegeneraSaldos, PartidasQueLaCuentaJuntaSeSuman)
{
    // Rows of one account and cost centre under two items that the account gives as one (both
    // numbered 1 and 2): one group, renumbered in ledger order, its balance their sum; the
    // account is reported and the run goes through.
    Inserta({"5101 01 001", "01 02 03", "001", 1, QDate(2026, 3, 1), 100, 0, 7, 0, 0, "", "A"});
    Inserta({"5101 01 001", "01 02 03", "001", 2, QDate(2026, 3, 9), 0, 30, 7, 0, 0, "P-1", "A"});
    Inserta({"5101 01 001", "01 02 03", "999", 1, QDate(2026, 3, 5), 50, 0, 7, 0, 0, "", "B"});
    Inserta({"5101 01 001", "01 02 03", "999", 2, QDate(2026, 4, 2), 25, 0, 7, 0, 0, "", "C"});
    Inserta({"5101 01 002", "01 02 03", "002", 1, QDate(2026, 3, 1), 5, 0, 7, 0, 0, "", "D"});
    const ResultadoRegeneracion r = RegeneraSaldosLibro(con, QString(), QString());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.cuentasFusionadas, QStringList{QStringLiteral("5101 01 001")});
    EXPECT_EQ(Libro(), (QStringList{"5101 01 001|01 02 03|001|1 100.00 0.00 100.00 0.00 1000.00 A",
                                    "5101 01 001|01 02 03|001|2 50.00 0.00 150.00 0.00 1000.00 B",
                                    "5101 01 001|01 02 03|001|3 0.00 30.00 120.00 30.00 970.00 A",
                                    "5101 01 001|01 02 03|001|4 25.00 0.00 145.00 0.00 1000.00 C",
                                    "5101 01 002|01 02 03|002|1 5.00 0.00 5.00 0.00 1000.00 D"}));
    EXPECT_EQ(Tabla(false), (std::map<QString, double>{{QStringLiteral("5101 01 001|01 02 03"), 145},
                                                         {QStringLiteral("5101 01 002|01 02 03"), 5}}));

    // The window says which accounts were merged.
    Ejecuta(QStringLiteral("UPDATE COM_VDReporteSolicPago SET QPC_Partida = '998' WHERE QPC_Consecutivo = 4"));
    ASSERT_TRUE(provexa::RegeneraSaldos(QString(), QString()).ok);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.endsWith(QStringLiteral(":\n5101 01 001")));
}

TEST_P(RegeneraSaldos, UnaFallaDejaTodoComoEstaba)
{
    Inserta({"5101 01 001", "01 02 03", "001", 1, QDate(2026, 3, 1), 100, 0, 7, 0, 0, "", "A"});
    Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) VALUES "
                           "('5101 01 001', '01 02 03', 1)"));
    Ejecuta(QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe, PRE_AAAAMM) "
                           "VALUES ('5101 01 001', '01 02 03', 1, 202603)"));
    // The last write of the run fails.
    if (EsPostgres()) {
        Ejecuta(QStringLiteral("SET session_replication_role = DEFAULT"));
        Ejecuta(QStringLiteral("CREATE FUNCTION falla() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN RAISE EXCEPTION 'sin escritura'; END $$"));
        Ejecuta(QStringLiteral("CREATE TRIGGER t_falla BEFORE INSERT OR UPDATE ON COM_VDPresupuestoComprometido "
                               "FOR EACH ROW EXECUTE FUNCTION falla()"));
    } else {
        Ejecuta(QStringLiteral("CREATE TRIGGER t_falla BEFORE INSERT ON COM_VDPresupuestoComprometido "
                               "BEGIN SELECT RAISE(ABORT, 'sin escritura'); END"));
    }
    const QStringList libro = Libro();
    const auto actual = Tabla(false);
    const auto mensual = Tabla(true);

    const ResultadoRegeneracion r = provexa::RegeneraSaldos(QString(), QString());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Libro(), libro);
    EXPECT_EQ(Tabla(false), actual);
    EXPECT_EQ(Tabla(true), mensual);
    ASSERT_FALSE(dialogos.mostrados.empty());
    EXPECT_EQ(dialogos.mostrados.back().texto,
              QStringLiteral("No se pudo concluir la regeneración de saldos; los saldos quedan como estaban."));
    EXPECT_FALSE(con->EnTransaccion());
}

TEST_P(RegeneraSaldos, SinFechaVaPrimeroYUnSaldoQueNoCabeNoSeEscribe)
{
    // A row without a commitment date comes first in its group and counts toward every month.
    Inserta({"5101 01 001", "01 02 03", "001", 1, QDate(2026, 3, 1), 100.25, 0, 7, 0, 0, "", "A"});
    Inserta({"5101 01 001", "01 02 03", "001", 2, QDate(), 10.5, 0, 7, 0, 0, "", "B"});
    ASSERT_TRUE(RegeneraSaldosLibro(con, QString(), QString()).ok);
    const auto saldo = [&](int n) {
        return NuloADoble(Valor(QStringLiteral("SELECT QPC_Saldo FROM COM_VDReporteSolicPago WHERE QPC_Consecutivo = ?"),
                                {n}));
    };
    EXPECT_DOUBLE_EQ(saldo(2), 10.5);
    EXPECT_DOUBLE_EQ(saldo(1), 110.75);
    EXPECT_EQ(Tabla(true), (std::map<QString, double>{{QStringLiteral("5101 01 001|01 02 03|202603"), 110.75}}));
    EXPECT_EQ(Tabla(false), (std::map<QString, double>{{QStringLiteral("5101 01 001|01 02 03"), 110.75}}));

    // A balance past the largest amount its column holds fails the run, which leaves the
    // ledger and both tables as they were, alike on both engines.
    Inserta({"5101 01 001", "01 02 03", "001", 3, QDate(2026, 3, 2), 99999999999999.0, 0, 7, 0, 0, "", "C"});
    const QStringList libro = Libro();
    const auto actual = Tabla(false);
    const auto mensual = Tabla(true);
    EXPECT_FALSE(RegeneraSaldosLibro(con, QString(), QString()).ok);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Libro(), libro);
    EXPECT_EQ(Tabla(false), actual);
    EXPECT_EQ(Tabla(true), mensual);
}

TEST_P(RegeneraSaldos, UnSaldoEnElLimiteDeSuColumnaSeRegenera)
{
    // The largest amount the column holds, as each engine stores it (SQLite keeps the nearest
    // number it can), is a balance the run keeps, not one it refuses.
    Inserta({"5101 01 001", "01 02 03", "001", 1, QDate(2026, 3, 1), 0, 0, 0, 0, 0, "", "A"});
    Ejecuta(QStringLiteral("UPDATE COM_VDReporteSolicPago SET QPC_Comprometido = '99999999999999.9999'"));
    ASSERT_TRUE(RegeneraSaldosLibro(con, QString(), QString()).ok);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Saldo = QPC_Comprometido "
                                   "AND QPC_Saldo > 99999999999999")).toInt(),
              1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDPresupuestoComprometido WHERE PRE_Importe = "
                                   "(SELECT QPC_Comprometido FROM COM_VDReporteSolicPago)")).toInt(),
              1);
}

TEST_P(RegeneraSaldos, UnaFallaAlEscribirLosMesesNoDejaSuTablaDeTrabajo)
{
    if (EsPostgres()) GTEST_SKIP() << "PostgreSQL calcula los meses en la misma sentencia";
    Inserta({"5101 01 001", "01 02 03", "001", 1, QDate(2026, 3, 1), 100.25, 0, 7, 0, 0, "", "A"});
    // The monthly committed table refuses its rows, after the months were gathered.
    Ejecuta(QStringLiteral("CREATE TRIGGER rechaza_mes BEFORE INSERT ON COM_PresupuestoComprometido "
                           "BEGIN SELECT RAISE(ABORT, 'mes rechazado'); END"));
    const QStringList libro = Libro();
    EXPECT_FALSE(RegeneraSaldosLibro(con, QString(), QString()).ok);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(Libro(), libro);
    const QString trabajo = QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE name = 'regen_saldos_meses'");
    EXPECT_EQ(Valor(trabajo).toInt(), 0);
    Ejecuta(QStringLiteral("DROP TRIGGER rechaza_mes"));
    ASSERT_TRUE(RegeneraSaldosLibro(con, QString(), QString()).ok);
    EXPECT_EQ(Valor(trabajo).toInt(), 0);
    EXPECT_EQ(Tabla(true), (std::map<QString, double>{{QStringLiteral("5101 01 001|01 02 03|202603"), 100.25}}));
}

// A ledger refilled after the server counted it empty (an initialisation, a re-import) is taken
// for one row until it is counted again: the rebuild's statements must not become a nested loop
// of its computed rows against the ledger, and the rebuild leaves the ledger and both committed
// tables counted.
TEST_P(RegeneraSaldos, LosPlanesNoDependenDeLoQueElServidorContoDelLibro)
{
    if (!EsPostgres()) GTEST_SKIP() << "SQLite plans without counts of its own";
    if (!PuedeFijarEstadisticas(*con)) GTEST_SKIP() << "the session cannot set the server's counts";
    Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Consecutivo, "
                           "SPA_Folio, QPC_Tipo, QPC_FechaComprometido, QPC_Comprometido, QPC_Liquidado, QPC_Asignado) "
                           "SELECT '5101 01 ' || LPAD(CAST(i % 200 AS VARCHAR), 3, '0'), '01 02 03', "
                           "LPAD(CAST(i % 200 AS VARCHAR), 3, '0'), i, 1, 2, "
                           "CAST('2026-01-01' AS TIMESTAMP) + (i % 300) * INTERVAL '1 day', 10, 3, 1000 "
                           "FROM generate_series(1, 4000) i"));
    const QStringList tablas{QStringLiteral("COM_VDReporteSolicPago"), QStringLiteral("COM_PresupuestoComprometido"),
                             QStringLiteral("COM_VDPresupuestoComprometido")};
    for (const QString& cuenta : {QString(), QStringLiteral("5101 01 007")}) {
        ASSERT_TRUE(CuentaVaciasConPaginas(*con, tablas));
        PlanesObservados planes(*con, tablas.join(QLatin1Char('|')));
        const ResultadoRegeneracion r = RegeneraSaldosLibro(con, cuenta, QString(), {});
        planes.Termina();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.filas, cuenta.isEmpty() ? 4000 : 20);
        ASSERT_FALSE(planes.planes.empty());
        for (const auto& [sentencia, plan] : planes.planes)
            EXPECT_FALSE(plan.join(QLatin1Char('\n')).contains(QLatin1String("Nested Loop")))
                << sentencia.toStdString() << "\n" << plan.join(QLatin1Char('\n')).toStdString();
        const auto contadas = con->Ejecuta(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = "
                                                          "CAST('com_vdreportesolicpago' AS regclass)"));
        ASSERT_TRUE(contadas && !contadas->EOF_());
        EXPECT_EQ(contadas->Campo(0).toDouble(), 4000.0);
    }
    // The figures are the ones the rows give.
    const auto rs = con->Ejecuta(QStringLiteral("SELECT MAX(QPC_Saldo), MAX(qpc_acumulado) FROM COM_VDReporteSolicPago "
                                                "WHERE QPC_Cuenta = '5101 01 007'"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(NuloADoble(rs->Campo(0)), 140.0);
    EXPECT_EQ(NuloADoble(rs->Campo(1)), 60.0);
}

PROVEXA_INSTANCIA_MOTORES(RegeneraSaldos);

}  // namespace
