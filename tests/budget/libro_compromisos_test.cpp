// The commitment ledger: rows of commitments, exercises, cancellations and undone payments with
// their running figures, and the readers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base_contable.h"
#include "budget/libro_compromisos.h"
#include "budget/regenera_saldos.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/condiciones.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/sql/procedimientos.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class LibroCompromisos : public PruebaContable {
protected:
    // One order-ledger row of 5101 01 001 / 01 02 03 / item 001, assigned 1000.
    bool EscribeOC(double importe, bool ejerce, bool marca17, const QVariant& fechaEj = {},
                   const QString& beneficiario = QStringLiteral("PAPELERA D'NORTE"), long folio = 10)
    {
        return EjecutaSP(con, true, QStringLiteral("COM_VD_ActualizaReporteCompromisoOC"),
                         {QStringLiteral(""), QStringLiteral(""), QStringLiteral("PAPELERIA"), QStringLiteral("5101 01 001"),
                          QStringLiteral("01 02 03"), QStringLiteral("20260315"), fechaEj, qlonglong(folio),
                          ejerce ? QStringLiteral("77") : QStringLiteral(" "), QStringLiteral("001"), beneficiario, importe,
                          importe, QStringLiteral("3"), 1000.0, ejerce ? 1 : 0, marca17 ? 1 : 0}) != nullptr;
    }
    struct Fila {
        double comprometido, liquidado, saldo, acumulado, disponible;
        int cancelacion;
    };
    std::vector<Fila> Filas()
    {
        std::vector<Fila> f;
        const auto rs = EjecutaSP(con, true, QStringLiteral("COM_VDReprocesarSaldos"), {QString()});
        EXPECT_TRUE(rs);
        for (; rs && !rs->EOF_(); rs->MoveNext())
            f.push_back({rs->Campo(QStringLiteral("QPC_Comprometido")).toDouble(),
                         rs->Campo(QStringLiteral("QPC_Liquidado")).toDouble(), rs->Campo(QStringLiteral("QPC_Saldo")).toDouble(),
                         rs->Campo(QStringLiteral("qpc_acumulado")).toDouble(),
                         rs->Campo(QStringLiteral("QPC_Disponible")).toDouble(),
                         NuloABooleano(rs->Campo(QStringLiteral("QPC_Cancelacion"))) ? 1 : 0});
        return f;
    }
};

TEST_P(LibroCompromisos, CompromisoEjercicioCancelacionYPagoDeshecho)
{
    ASSERT_TRUE(EscribeOC(300, false, false));                      // order issued
    ASSERT_TRUE(EscribeOC(300, true, false, QDate(2026, 3, 20)));   // paid
    ASSERT_TRUE(EscribeOC(-300, true, true, QDate(2026, 3, 20), QStringLiteral("* * CHEQUE CANCELADO * *")));  // undone
    ASSERT_TRUE(EscribeOC(-300, false, false));                     // cancelled
    const std::vector<Fila> f = Filas();
    ASSERT_EQ(f.size(), 4u);
    const Fila esperado[] = {
        {300, 0, 300, 0, 1000, 0},
        {0, 300, 0, 300, 700, 0},
        {0, -300, 300, 0, 1000, 1},
        {-300, 0, 0, 0, 1000, 0},
    };
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_DOUBLE_EQ(f[i].comprometido, esperado[i].comprometido) << i;
        EXPECT_DOUBLE_EQ(f[i].liquidado, esperado[i].liquidado) << i;
        EXPECT_DOUBLE_EQ(f[i].saldo, esperado[i].saldo) << i;
        EXPECT_DOUBLE_EQ(f[i].acumulado, esperado[i].acumulado) << i;
        EXPECT_DOUBLE_EQ(f[i].disponible, esperado[i].disponible) << i;
        EXPECT_EQ(f[i].cancelacion, esperado[i].cancelacion) << i;
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT QPC_Beneficiario FROM COM_VDReporteSolicPago WHERE QPC_Consecutivo = 1")).toString(),
              QStringLiteral("PAPELERA D'NORTE"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT QPC_Mes FROM COM_VDReporteSolicPago WHERE QPC_Consecutivo = 1")).toString(),
              QStringLiteral("03"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT QPC_Tipo FROM COM_VDReporteSolicPago WHERE QPC_Consecutivo = 1")).toInt(), 2);
    EXPECT_TRUE(Valor(QStringLiteral("SELECT QPC_FechaEjercido FROM COM_VDReporteSolicPago WHERE QPC_Consecutivo = 1")).isNull());
}

TEST_P(LibroCompromisos, SaldoInicialSeSumaAlEjercido)
{
    const QVariantList saldoIni{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("5101 01 001"),
                                QStringLiteral("01 02 03"), QDate(2026, 1, 1), QVariant(), 5, QStringLiteral(""),
                                QStringLiteral("001"), QStringLiteral("SALDO"), 0.0, 150.0, QStringLiteral("01"), 1000.0, 0};
    ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_VD_ActualizaReporteCompromisoSaldoIni"), saldoIni));
    ASSERT_TRUE(EscribeOC(100, false, false));
    ASSERT_TRUE(EscribeOC(100, true, false, QDate(2026, 3, 20)));
    const std::vector<Fila> f = Filas();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_DOUBLE_EQ(f[0].comprometido + f[0].liquidado + f[0].saldo, 0);
    EXPECT_DOUBLE_EQ(f[0].acumulado, 150);
    EXPECT_DOUBLE_EQ(f[1].acumulado, 0);
    EXPECT_DOUBLE_EQ(f[2].acumulado, 250);
    EXPECT_DOUBLE_EQ(f[2].disponible, 750);
    EXPECT_DOUBLE_EQ(f[2].saldo, 0);
}

TEST_P(LibroCompromisos, SaldoPasadoDeSuColumnaSeRechaza)
{
    // Each order fits; the running balance of the second does not, and the posting is refused
    // whole, naming the account, not stored past the column or wrapped around.
    ASSERT_TRUE(EscribeOC(60000000000000.0, false, false));
    con->LimpiaErrores();
    EXPECT_FALSE(EscribeOC(60000000000000.0, false, false, {}, QStringLiteral("PAPELERA D'NORTE"), 11));
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_EQ(con->Errors().first().descripcion, QStringLiteral("Un saldo de la cuenta 5101 01 001 no cabe en su columna."));
    con->LimpiaErrores();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(), 1);
    ASSERT_TRUE(EscribeOC(-60000000000000.0, false, false));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(), 2);
}

TEST_P(LibroCompromisos, PartidaAlternaMarcada)
{
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_SolicMaterialC (SMSC_Consecutivo, SMSC_FolioORC, TOD_Clave) "
                                            "VALUES (5, 10, 3)")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO INV_DestinosPartidas (INV_DestinoClave, INV_DestinoPartidaAlterna, "
                                            "EMP_Clave) VALUES (3, '001', 1)")));
    ASSERT_TRUE(EscribeOC(10, false, false, {}, QStringLiteral("X"), 10));
    ASSERT_TRUE(EscribeOC(10, false, false, {}, QStringLiteral("X"), 11));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(QPC_PartidaAlterna) FROM COM_VDReporteSolicPago WHERE SPA_Folio = 10")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(QPC_PartidaAlterna) FROM COM_VDReporteSolicPago WHERE SPA_Folio = 11")).toInt(), 0);
}

TEST_P(LibroCompromisos, Lectores)
{
    ASSERT_TRUE(EscribeOC(300, false, false));
    ASSERT_TRUE(EscribeOC(300, true, false, QDate(2026, 4, 2)));
    // A condition with bound values.
    const CondicionSQL c(QStringLiteral("QPC_Liquidado > ?"), {0});
    QVariantList v{c.texto};
    v += c.valores;
    auto rs = EjecutaSP(con, true, QStringLiteral("COM_VDReprocesarSaldos"), v);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Campo(QStringLiteral("QPC_Consecutivo")).toInt(), 2);
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF_());

    int n = 0;
    rs = EjecutaSP(con, true, QStringLiteral("COM_VD_ReporteSolicPago"),
                   {QStringLiteral("5101 01 001"), QString(), QDate(2026, 4, 1), QDate(2026, 4, 30)});
    ASSERT_TRUE(rs);
    for (; !rs->EOF_(); rs->MoveNext()) ++n;
    EXPECT_EQ(n, 1);
    rs = EjecutaSP(con, true, QStringLiteral("COM_VD_ReporteSolicPago"),
                   {QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"), QDate(2026, 3, 1), QDate(2026, 3, 31)});
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->EOF_());
    EXPECT_TRUE(rs->Campo(QStringLiteral("SPA_Referencia")).isNull());

    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Programa (PRG_Clave, PRG_Descripcion) VALUES ('02', 'OBRAS')")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_SubPrograma (PRG_Clave, SPRG_Clave, SPRG_Descripcion) "
                                            "VALUES ('02', '02', 'CALLES')")));
    rs = EjecutaSP(con, true, QStringLiteral("COM_VD_NombreProgSProg"), {QStringLiteral("02")});
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(QStringLiteral("Programa")).toString(), QStringLiteral("OBRAS"));
    EXPECT_EQ(rs->Campo(QStringLiteral("SubPrograma")).toString(), QStringLiteral("CALLES"));
    rs = EjecutaSP(con, true, QStringLiteral("COM_VD_NombreProgSProg"), {QStringLiteral("09")});
    ASSERT_TRUE(rs);
    EXPECT_TRUE(rs->EOF_());
}

QStringList SaldosGuardados(sql::Conexion& con);
QStringList SumasDelLibro(sql::Conexion& con);

TEST_P(LibroCompromisos, EscritoresSimultaneosDeUnaCuentaNoFallan)
{
    // Four workstations write 30 rows each of one account, cost centre and item at once, each
    // row in a transaction of its own: every write succeeds, with its own row number, and the
    // running balance and the group's kept figures count them all.
    constexpr int kEstaciones = 4, kFilas = 30;
    std::atomic<int> fallas{0};
    auto estacion = [&](int n) {
        sql::Conexion c(base->Datos());
        if (!c.Abre()) {
            fallas += kFilas;
            return;
        }
        for (int i = 0; i < kFilas; ++i) {
            const QVariantList v{QStringLiteral(""), QStringLiteral(""), QStringLiteral("PAPELERIA"),
                                 QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"), QStringLiteral("20260315"),
                                 QVariant(), qlonglong(100 * n + i), QStringLiteral(" "), QStringLiteral("001"),
                                 QStringLiteral("PAPELERA"), 1.25, 1.25, QStringLiteral("3"), 1000.0, 0, 0};
            if (!sql::EjecutaProcedimiento(c, QStringLiteral("COM_VD_ActualizaReporteCompromisoOC"), v)) ++fallas;
        }
        c.Cierra();
    };
    std::vector<std::thread> hilos;
    for (int n = 0; n < kEstaciones; ++n) hilos.emplace_back(estacion, n);
    for (auto& h : hilos) h.join();
    EXPECT_EQ(fallas.load(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT QPC_Consecutivo) FROM COM_VDReporteSolicPago")).toInt(),
              kEstaciones * kFilas);
    EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(QPC_Consecutivo) FROM COM_VDReporteSolicPago")).toInt(),
              kEstaciones * kFilas);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT QPC_Saldo FROM COM_VDReporteSolicPago WHERE QPC_Consecutivo = ?"),
                           {kEstaciones * kFilas})
                         .toDouble(),
                     1.25 * kEstaciones * kFilas);
    EXPECT_EQ(SaldosGuardados(*con), SumasDelLibro(*con));
    EXPECT_EQ(SaldosGuardados(*con),
              QStringList{QStringLiteral("5101 01 001|01 02 03|001|%1|%2|0.0000")
                              .arg(kEstaciones * kFilas)
                              .arg(Moneda::DeDoble(1.25 * kEstaciones * kFilas).Texto())});
}

TEST_P(LibroCompromisos, DosDocumentosQueEscribenLasMismasCuentasEnOrdenInversoNoSeTraban)
{
    // Orders 10 and 11 both charge 5101 01 001 and 5101 01 002. Each workstation writes its
    // order's rows one call at a time in one transaction: the first in the order 001, 002, the
    // other 002, 001, the second starting while the first holds its first row.
    ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                          : QStringLiteral("PRAGMA foreign_keys = OFF")));
    for (int folio : {10, 11})
        for (int renglon : {1, 2})
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, "
                                                    "SMSD_Cuenta, SMSD_CCostos, SMSD_Partida, ORDC_Importe, ORDC_Total) "
                                                    "VALUES (?, ?, 'P', ?, '01 02 03', '001', 5, 5)"),
                                     {folio, renglon, QStringLiteral("5101 01 00%1").arg(renglon)}));
    auto fila = [](int folio, const QString& cuenta) {
        return QVariantList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("PAPELERIA"), cuenta,
                            QStringLiteral("01 02 03"), QStringLiteral("20260315"), QVariant(), qlonglong(folio),
                            QStringLiteral(" "), QStringLiteral("001"), QStringLiteral("PAPELERA"), 5.0, 5.0,
                            QStringLiteral("3"), 1000.0, 0, 0};
    };
    const QString proc = QStringLiteral("COM_VD_ActualizaReporteCompromisoOC");
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(sql::EjecutaProcedimiento(*con, proc, fila(10, QStringLiteral("5101 01 001"))));
    std::atomic<bool> otraOk{false};
    std::thread otra([&] {
        sql::Conexion c(base->Datos());
        if (!c.Abre() || !c.BeginTrans()) return;
        const bool ok = sql::EjecutaProcedimiento(c, proc, fila(11, QStringLiteral("5101 01 002"))) &&
                        sql::EjecutaProcedimiento(c, proc, fila(11, QStringLiteral("5101 01 001")));
        otraOk = ok && c.CommitTrans();
        if (!ok) c.RollbackTrans();
        c.Cierra();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const bool ok = sql::EjecutaProcedimiento(*con, proc, fila(10, QStringLiteral("5101 01 002"))) != nullptr;
    EXPECT_TRUE(ok) << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
    EXPECT_TRUE(ok ? con->CommitTrans() : con->RollbackTrans());
    otra.join();
    EXPECT_TRUE(otraOk.load());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(), 4);
}

// Where each group stands, one line a group: as a statement of six columns (account, cost
// centre, item, last row number, balance, exercised total) gives it.
QStringList Grupos(sql::Conexion& con, const QString& sql)
{
    QStringList l;
    const auto rs = con.Ejecuta(sql + QStringLiteral(" ORDER BY QPC_Cuenta, QPC_CCosto, QPC_Partida"));
    EXPECT_TRUE(rs);
    for (; rs && !rs->EOF_(); rs->MoveNext())
        l << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(NuloATexto(rs->Campo(0)), NuloATexto(rs->Campo(1)),
                                                      NuloATexto(rs->Campo(2)))
                 .arg(NuloALargo(rs->Campo(3)))
                 .arg(LeeMoneda(rs->Campo(4)).Texto(), LeeMoneda(rs->Campo(5)).Texto());
    return l;
}
QStringList SaldosGuardados(sql::Conexion& con)
{
    return Grupos(con, QStringLiteral("SELECT QPC_Cuenta, QPC_CCosto, QPC_Partida, QPC_Ultimo, QPC_Saldo, QPC_Acumulado "
                                      "FROM COM_VDReporteSolicPagoSaldo"));
}
QStringList SumasDelLibro(sql::Conexion& con)
{
    return Grupos(con, QStringLiteral("SELECT QPC_Cuenta, QPC_CCosto, QPC_Partida, MAX(QPC_Consecutivo), "
                                      "SUM(QPC_Comprometido - QPC_Liquidado), SUM(CASE WHEN QPC_Comprometido = 0 AND "
                                      "QPC_Liquidado = 0 THEN qpc_acumulado ELSE QPC_Liquidado END) "
                                      "FROM COM_VDReporteSolicPago GROUP BY QPC_Cuenta, QPC_CCosto, QPC_Partida"));
}

// The groups' kept figures are what the ledger's rows sum to after every kind of write: each
// writer of the ledger, a document written row by row, an opening row after exercises (which
// counts its exercised total, not its amount), a refused write (nothing kept of it), the
// regeneration that merges two budget items into one and renumbers them, and the rebuilds.
TEST_P(LibroCompromisos, LosSaldosGuardadosSonLasSumasDelLibroTrasCadaEscritura)
{
    const auto fila = [](const QString& cuenta, const QString& partida, double importe, bool ejerce, int marca17 = 0,
                         int marca18 = 0) {
        return QVariantList{QStringLiteral("OBRA"), QStringLiteral(""), QStringLiteral("PAPELERIA"), cuenta,
                            QStringLiteral("01 02 03"), QStringLiteral("20260315"),
                            ejerce ? QVariant(QDate(2026, 3, 20)) : QVariant(), qlonglong(10),
                            ejerce ? QStringLiteral("77") : QStringLiteral(" "), partida, QStringLiteral("PAPELERA"),
                            importe, importe, QStringLiteral("3"), 1000.0, ejerce ? 1 : 0, marca17, marca18};
    };
    const QString c1 = QStringLiteral("5101 01 001"), c2 = QStringLiteral("5101 01 002");
    struct Paso {
        const char* nombre;
        std::function<bool()> escribe;
    };
    const Paso pasos[] = {
        {"orden", [&] { return EscribeOC(300, false, false); }},
        {"orden pagada", [&] { return EscribeOC(120.5, true, false, QDate(2026, 3, 20)); }},
        {"pago deshecho", [&] { return EscribeOC(-120.5, true, true, QDate(2026, 3, 20)); }},
        {"recibo", [&] { return bool(EjecutaSP(con, true, QStringLiteral("COM_VD_ActualizaReporteCompromiso"),
                                               fila(c1, QStringLiteral("002"), 40.25, false))); }},
        {"recibo ejercido", [&] { return bool(EjecutaSP(con, true, QStringLiteral("COM_VD_ActualizaReporteCompromiso"),
                                                        fila(c1, QStringLiteral("002"), 40.25, true))); }},
        {"recibo anterior", [&] { return bool(EjecutaSP(con, true, QStringLiteral("COM_VD_ActualizaReporteCompromisoAnt"),
                                                        fila(c2, QStringLiteral("001"), 15, true))); }},
        {"saldo inicial tras ejercicios",
         [&] { return bool(EjecutaSP(con, true, QStringLiteral("COM_VD_ActualizaReporteCompromisoSaldoIni"),
                                     fila(c1, QStringLiteral("002"), 500, false))); }},
        {"obra", [&] { return bool(EjecutaSP(con, true, QStringLiteral("COM_VD_ActualizaReporteCompromisoObra"),
                                             fila(c2, QStringLiteral("003"), 75, true, 0, 1))); }},
        {"documento fila por fila",
         [&] {
             std::vector<MovimientoLibro> m(5);
             for (size_t i = 0; i < m.size(); ++i) {
                 m[i].cuenta = i < 3 ? c1 : c2;
                 m[i].ccosto = QStringLiteral("01 02 03");
                 m[i].partida = QStringLiteral("001");
                 m[i].folio = 20;
                 m[i].fechaComprometido = QDate(2026, 3, 16);
                 m[i].comprometido = Moneda::DeDiezmilesimos(12345 * qint64(i + 1));
             }
             return EscribeMovimientosLibro(*con, {c1, c2}, qsizetype(m.size()),
                                            [&](qsizetype i) { return &m[size_t(i)]; }, true);
         }},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        ASSERT_TRUE(p.escribe());
        EXPECT_EQ(SaldosGuardados(*con), SumasDelLibro(*con));
    }
    const QStringList antes = SaldosGuardados(*con);
    EXPECT_EQ(antes.size(), 4);
    // Refused whole: neither the rows nor the kept figures move.
    EXPECT_FALSE(EscribeOC(99999999999999.0, false, false));
    con->LimpiaErrores();
    EXPECT_EQ(SaldosGuardados(*con), antes);

    // The regeneration with no budget-item level makes every item of 5101 01 001 one item.
    ASSERT_TRUE(RegeneraSaldosLibro(con, QString(), QString()).ok);
    EXPECT_EQ(SaldosGuardados(*con), SumasDelLibro(*con));
    EXPECT_LT(SaldosGuardados(*con).size(), antes.size());

    // Rows changed by hand are taken again by the rebuild, of the groups asked or of all; the
    // groups that lost their kept rows get them back from the seed.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE COM_VDReporteSolicPago SET QPC_Comprometido = QPC_Comprometido + 1")));
    ASSERT_TRUE(RehaceSaldosLibro(*con, QStringLiteral("QPC_Cuenta = ?"), {c2}));
    const QStringList sumas = SumasDelLibro(*con);
    QStringList esperado = SaldosGuardados(*con);
    for (int i = 0; i < esperado.size(); ++i)
        if (esperado[i].startsWith(c2)) EXPECT_EQ(esperado[i], sumas[i]);
        else EXPECT_NE(esperado[i], sumas[i]);
    ASSERT_TRUE(RehaceSaldosLibro(*con));
    EXPECT_EQ(SaldosGuardados(*con), sumas);
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM COM_VDReporteSolicPagoSaldo WHERE QPC_Cuenta = ?"), {c1}));
    ASSERT_TRUE(CompletaSaldosLibro(*con));
    EXPECT_EQ(SaldosGuardados(*con), sumas);
}

// A document refused at its last row, inside a transaction that goes on and commits, leaves no
// trace in the groups its earlier rows had already moved: neither rows nor kept figures. The
// row refused is one whose balance passes its column or one with no budget item (the column
// admits none); the groups come one after another or in any order.
TEST_P(LibroCompromisos, UnDocumentoRechazadoEnSuUltimaFilaNoMueveLosSaldosGuardados)
{
    const QString c1 = QStringLiteral("5101 01 001"), c2 = QStringLiteral("5101 01 002"), c3 = QStringLiteral("5101 01 003");
    const auto movimiento = [](const QString& cuenta, const QString& partida, double importe) {
        MovimientoLibro m;
        m.cuenta = cuenta;
        m.ccosto = QStringLiteral("01 02 03");
        m.partida = partida;
        m.folio = 30;
        m.fechaComprometido = QDate(2026, 3, 16);
        m.comprometido = Moneda::DeDoble(importe);
        return m;
    };
    ASSERT_TRUE(EscribeMovimientosLibro(*con, {movimiento(c1, QStringLiteral("001"), 5),
                                              movimiento(c3, QStringLiteral("001"), 60000000000000.0)}));
    const QStringList antes = SaldosGuardados(*con);
    const int filas = Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt();
    struct Caso {
        const char* nombre;
        MovimientoLibro ultimo;
    };
    const Caso casos[] = {
        {"saldo que no cabe", movimiento(c3, QStringLiteral("001"), 60000000000000.0)},
        {"sin partida", movimiento(c3, QString(), 1)},
    };
    for (const Caso& caso : casos) {
        for (const bool seguidos : {false, true}) {
            SCOPED_TRACE(std::string(caso.nombre) + (seguidos ? " seguidos" : ""));
            const std::vector<MovimientoLibro> m = {movimiento(c1, QStringLiteral("001"), 10),
                                                    movimiento(c2, QStringLiteral("001"), 20), caso.ultimo};
            ASSERT_TRUE(con->BeginTrans());
            EXPECT_FALSE(EscribeMovimientosLibro(*con, {c1, c2, c3}, qsizetype(m.size()),
                                                 [&](qsizetype i) { return &m[size_t(i)]; }, seguidos));
            con->LimpiaErrores();
            ASSERT_TRUE(con->CommitTrans());
            EXPECT_EQ(SaldosGuardados(*con), antes);
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(), filas);
        }
    }
}

// A document of more rows than one statement carries, its groups' rows spread over every
// statement, in groups that come one after another and in groups that come in any order: each
// statement moves its groups' kept figures by its own rows, none counted twice or missed.
TEST_P(LibroCompromisos, LosSaldosGuardadosDeUnDocumentoDeMuchasSentencias)
{
    const QStringList cuentas = {QStringLiteral("5101 01 001"), QStringLiteral("5101 01 002"), QStringLiteral("5101 01 003")};
    for (const bool seguidos : {false, true}) {
        SCOPED_TRACE(seguidos ? "seguidos" : "en cualquier orden");
        std::vector<MovimientoLibro> m(12001);
        for (size_t i = 0; i < m.size(); ++i) {
            m[i].cuenta = cuentas[int(seguidos ? i * 3 / m.size() : i % 3)];
            m[i].ccosto = QStringLiteral("01 02 03");
            m[i].partida = QStringLiteral("001");
            m[i].folio = 40;
            m[i].fechaComprometido = QDate(2026, 3, 16);
            if (i % 4 == 3) m[i].liquidado = Moneda::DeDiezmilesimos(qint64(i));
            else m[i].comprometido = Moneda::DeDiezmilesimos(12345 + qint64(i));
        }
        ASSERT_TRUE(EscribeMovimientosLibro(*con, cuentas, qsizetype(m.size()),
                                            [&](qsizetype i) { return &m[size_t(i)]; }, seguidos));
        EXPECT_EQ(SaldosGuardados(*con), SumasDelLibro(*con));
    }
}

// A group's balance moves by more in one document than its column holds while every running
// balance of the document fits: from 60 billion exercised with nothing committed (a balance of
// -60 billion) two commitments of 60 billion bring it to 0 and then to 60 billion. The document
// goes in whole and the group's kept figures are its rows' sums.
TEST_P(LibroCompromisos, UnDocumentoQueMueveElSaldoMasDeLoQueCabeEnSuColumnaSeEscribe)
{
    const QString c1 = QStringLiteral("5101 01 001");
    const auto movimiento = [&](const QString& partida, double comprometido, double liquidado) {
        MovimientoLibro m;
        m.cuenta = c1;
        m.ccosto = QStringLiteral("01 02 03");
        m.partida = partida;
        m.folio = 50;
        m.fechaComprometido = QDate(2026, 3, 16);
        m.comprometido = Moneda::DeDoble(comprometido);
        m.liquidado = Moneda::DeDoble(liquidado);
        return m;
    };
    // Groups that come one after another and groups that come in any order, a budget item each.
    for (const bool seguidos : {false, true}) {
        SCOPED_TRACE(seguidos ? "seguidos" : "en cualquier orden");
        const QString partida = seguidos ? QStringLiteral("002") : QStringLiteral("001");
        ASSERT_TRUE(EscribeMovimientosLibro(*con, {movimiento(partida, 0, 60000000000000.0)}));
        const std::vector<MovimientoLibro> m = {movimiento(partida, 60000000000000.0, 0),
                                                movimiento(partida, 60000000000000.0, 0)};
        EXPECT_TRUE(EscribeMovimientosLibro(*con, {c1}, qsizetype(m.size()), [&](qsizetype i) { return &m[size_t(i)]; },
                                            seguidos))
            << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
        con->LimpiaErrores();
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago WHERE QPC_Partida = ?"), {partida})
                      .toInt(),
                  3);
        EXPECT_EQ(SaldosGuardados(*con), SumasDelLibro(*con));
    }
}

// Another workstation writes a row of the account while a regeneration is about to take its
// groups' kept figures again from the ledger: whichever waits for the other, the kept figures
// end as the ledger's rows sum them, the other workstation's row counted.
TEST_P(LibroCompromisos, UnaEscrituraDuranteLaRegeneracionQuedaEnLosSaldosGuardados)
{
    ASSERT_TRUE(EscribeOC(300, false, false));
    ASSERT_TRUE(EscribeOC(120.5, true, false, QDate(2026, 3, 20)));
    std::atomic<bool> otraOk{false};
    std::thread otra;
    const AvanceRegeneracion avance = [&](int porcentaje, const QString&) {
        if (porcentaje != 95 || otra.joinable()) return;
        otra = std::thread([&] {
            sql::Conexion c(base->Datos());
            if (!c.Abre()) return;
            otraOk = sql::EjecutaProcedimiento(
                         c, QStringLiteral("COM_VD_ActualizaReporteCompromisoOC"),
                         {QStringLiteral(""), QStringLiteral(""), QStringLiteral("PAPELERIA"), QStringLiteral("5101 01 001"),
                          QStringLiteral("01 02 03"), QStringLiteral("20260316"), QVariant(), qlonglong(12),
                          QStringLiteral(" "), QStringLiteral("001"), QStringLiteral("PAPELERA"), 7.25, 7.25,
                          QStringLiteral("3"), 1000.0, 0, 0}) != nullptr;
            c.Cierra();
        });
        // The other workstation's write goes as far as it can before the regeneration goes on.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };
    const bool regenerada = RegeneraSaldosLibro(con, QStringLiteral("5101 01 001"), QString(), avance).ok;
    if (otra.joinable()) otra.join();
    EXPECT_TRUE(regenerada);
    EXPECT_TRUE(otraOk.load());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(), 3);
    EXPECT_EQ(SaldosGuardados(*con), SumasDelLibro(*con));
}

PROVEXA_INSTANCIA_MOTORES(LibroCompromisos);

}  // namespace
