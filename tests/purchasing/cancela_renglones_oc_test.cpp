// Cancellation of order lines on each engine: the lines, their cancellation records, the
// committed tables and the commitment ledger, and the refusals and failures that write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "requests/contexto_abierto.h"
#include "../budget/base_contable.h"
#include "core/basedatos.h"
#include "core/parametros.h"
#include "purchasing/cancela_renglones_oc.h"
#include "purchasing/filas_texto.h"
#include "purchasing/forms/modelo_cancelacion_oc.h"
#include "support/claves_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Used only in failure messages, to show the rows that were found on one line.
std::string TextoCancel(const QStringList& l) { return l.join(QLatin1String(" / ")).toStdString(); }

const QString kCtaCancelA = QStringLiteral("5101 01 001");
const QString kCtaCancelB = QStringLiteral("5101 01 002");
const QString kCCCancel = QStringLiteral("01 02 03");
// Has to match the code that SetUp registers for the purchasing department, letter case included,
// since one refusal case depends on the case alone.
const QString kClaveComprasCancel = QStringLiteral("ADQuisiWJ4");

// Order 1 of supplier 7 with three lines, ready to be cancelled line by line. SetUp commits no
// budget: a test calls Compromete for round starting amounts, or runs COM_ComprometePresupuesto
// when the commitment has to come from the order's own lines. Elegidos then loads the lines to
// tick, Cancela saves them, and LineasOrden, Comprometidos and Libro read back what the save
// changed.
class CancelaRenglones : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        FijaClavesDePrueba(*con, {{"Compras/CancelacionCompras", "ADQuisiWJ4"}});
        CargaAnchosDePrueba();
        Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (7, 'PAPELERA DEL NORTE')"));
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        // The order's month, March 2026, is the 202603 that Compromete writes; the two must change
        // together.
        Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave, ORDC_EstatusC) "
                               "VALUES (1, '2026-03-15 00:00:00', 7, 'P')"));
        // Line 1 ordered 10 and received 7; line 2 untouched; line 3 with 2.5 pending of 4.
        struct L {
            int renglon;
            QString cuenta;
            // Quantities and amounts are kept as decimal texts, so 2.5 or 18.56 is written as it
            // stands here.
            const char *cantidad, *saldo, *precio, *importe, *impuesto, *total;
        };
        const L lineas[] = {
            {1, kCtaCancelA, "10", "3", "10", "100", "16", "116"},
            {2, kCtaCancelA, "5", "5", "2", "10", "1.6", "11.6"},
            {3, kCtaCancelB, "4", "2.5", "4", "16", "2.56", "18.56"},
        };
        // The received quantity is worked out as ordered less pending, giving 7, 0 and 1.5, so the
        // quantities of each line agree from the start.
        for (const L& l : lineas)
            Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, "
                                   "SMSD_CCostos, SMSD_Partida, ORDC_Cantidad, DOC_CantSaldo, DOC_CantEntrada, "
                                   "DOC_CantCancelada, ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, ORDC_Total) "
                                   "VALUES (1, ?, 'P1', ?, ?, '211', ?, ?, ?, 0, ?, ?, ?, ?)"),
                    {l.renglon, l.cuenta, kCCCancel, QString::fromLatin1(l.cantidad), QString::fromLatin1(l.saldo),
                     (TextoAMoneda(QString::fromLatin1(l.cantidad)).ADoble() - TextoAMoneda(QString::fromLatin1(l.saldo)).ADoble()),
                     QString::fromLatin1(l.precio), QString::fromLatin1(l.importe), QString::fromLatin1(l.impuesto),
                     QString::fromLatin1(l.total)});
    }
    // ASSERT returns from this helper only; the test is marked as failed but goes on with its next
    // statement.
    void Ejecuta(const QString& sql, const QVariantList& v = {}) { ASSERT_TRUE(con->Ejecuta(sql, v)) << sql.toStdString(); }

    // The committed rows of both accounts under the key given, current and of the order's month.
    void Compromete(const QString& cc)
    {
        // Both accounts start above what any case releases from them here, so a result such as 200
        // - 34.80 = 165.20 shows the release directly.
        for (const auto& [cuenta, importe] : {std::pair{kCtaCancelA, 200}, std::pair{kCtaCancelB, 50}}) {
            Ejecuta(QStringLiteral("INSERT INTO COM_VDPresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_Importe) "
                                   "VALUES (?, ?, ?)"),
                    {cuenta, cc, importe});
            // The monthly row takes the same amount as the current one, so a release that reached
            // only one table would show as two unequal pairs in Comprometidos.
            Ejecuta(QStringLiteral("INSERT INTO COM_PresupuestoComprometido (PRE_Cuenta, PRE_CCosto, PRE_AAAAMM, "
                                   "PRE_Importe) VALUES (?, ?, 202603, ?)"),
                    {cuenta, cc, importe});
        }
    }
    // Loads through LeeOrdenCancelable, as the cancellation's caller would. If the load fails the
    // test is marked and an empty list comes back, so callers that index the result check its size
    // first.
    std::vector<compras::RenglonOC> Cargados()
    {
        bool ok = false;
        const auto o = compras::LeeOrdenCancelable(*con, 1, ok);
        EXPECT_TRUE(ok && o);
        return o ? o->renglones : std::vector<compras::RenglonOC>{};
    }
    // The loaded lines with only those given ticked.
    std::vector<compras::RenglonOC> Elegidos(std::initializer_list<int> renglones)
    {
        std::vector<compras::RenglonOC> r;
        // The result follows the order in which the lines were loaded, not the order of the
        // argument, and a number the order does not have is left out without an error.
        for (const compras::RenglonOC& l : Cargados())
            if (std::find(renglones.begin(), renglones.end(), l.renglon) != renglones.end()) r.push_back(l);
        return r;
    }
    // Saves the lines exactly as passed in. They may have been loaded before a change to the
    // tables, which is how the tests act out two workstations working on one order.
    compras::FinCancelacion Cancela(const std::vector<compras::RenglonOC>& r,
                           std::optional<compras::DepartamentoCancelacion> d = compras::DepartamentoCancelacion::Compras,
                           const QString& clave = kClaveComprasCancel)
    {
        bool ok = false;
        // The order is read again only for its tax mark, which tells the save whether the
        // commitment included tax. A failed read passes false.
        const auto o = compras::LeeOrdenCancelable(*con, 1, ok);
        return compras::CancelaRenglonesOC(pruebas::ContextoAbierto(), *con, 1, r, d, clave, QStringLiteral("YA NO SE REQUIERE"),
                                           o && o->comprometioImpuesto);
    }
    // The rows as texts, the columns `montos` as amounts with two decimals.
    QStringList Filas(const QString& sql, std::initializer_list<int> montos = {})
    {
        return FilasComoTexto(*con, sql, montos);
    }
    QStringList LineasOrden()
    {
        return Filas(QStringLiteral("SELECT ORDC_Renglon, DOC_CantSaldo, DOC_CantCancelada FROM COM_OrdenCOMPRAD "
                                    "ORDER BY ORDC_Renglon"),
                     {1, 2});
    }
    // Four texts when each account has one row per table: A and B current, then A and B monthly.
    // The expected lists in the tests follow this order.
    QStringList Comprometidos()
    {
        return Filas(QStringLiteral("SELECT PRE_Importe FROM COM_VDPresupuestoComprometido ORDER BY PRE_Cuenta"), {0}) +
               Filas(QStringLiteral("SELECT PRE_Importe FROM COM_PresupuestoComprometido ORDER BY PRE_Cuenta"), {0});
    }
    // Counts the ledger rows of every type, so it fits checks that nothing at all was written.
    int Libro() { return Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDReporteSolicPago")).toInt(); }
};

// Saves the same two lines under three settings and follows the figures through every table the
// save writes. The cases share one database, so each begins by putting back the starting state.
TEST_P(CancelaRenglones, RenglonesRegistroComprometidoYLibro)
{
    struct Caso {
        // The first setting keeps tax out of the commitment, the second keeps the cost centre out
        // of its key. Neither changes the cancellation records, which are the same in the three
        // cases.
        bool separarIVA, soloCuenta;
        // With tax the release is 34.80 on A and 11.60 on B, leaving 165.20 and 38.40 of 200 and
        // 50; without it 30 and 10 are released, leaving 170 and 40.
        QStringList registros, comprometidos, libro;
    } casos[] = {
        // The pending part's tax is the stored tax in proportion: 16 x 3 / 10 and 2.56 x 2.5 / 4.
        {false, false,
         {"1|3.00|10.00|30.00|4.80|34.80", "3|2.50|4.00|10.00|1.60|11.60"},
         {"165.20", "38.40", "165.20", "38.40"},
         {"5101 01 001|01 02 03|-34.80|PAPELERA DEL NORTE", "5101 01 002|01 02 03|-11.60|PAPELERA DEL NORTE"}},
        {true, false,
         {"1|3.00|10.00|30.00|4.80|34.80", "3|2.50|4.00|10.00|1.60|11.60"},
         {"170.00", "40.00", "170.00", "40.00"},
         {"5101 01 001|01 02 03|-30.00|PAPELERA DEL NORTE", "5101 01 002|01 02 03|-10.00|PAPELERA DEL NORTE"}},
        // Validating by account only, the commitment's key and the ledger's cost centre are empty.
        {true, true,
         {"1|3.00|10.00|30.00|4.80|34.80", "3|2.50|4.00|10.00|1.60|11.60"},
         {"170.00", "40.00", "170.00", "40.00"},
         {"5101 01 001||-30.00|PAPELERA DEL NORTE", "5101 01 002||-10.00|PAPELERA DEL NORTE"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.separarIVA) + std::to_string(c.soloCuenta));
        // The rows of the previous case have to go, or Compromete would add a second row per
        // account and the record count would include old cancellations.
        for (const char* t : {"COM_OrdenCompraD_DatosCancel", "COM_VDPresupuestoComprometido",
                              "COM_PresupuestoComprometido", "COM_VDReporteSolicPago"})
            Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = CASE ORDC_Renglon WHEN 1 THEN 3 "
                               "WHEN 2 THEN 5 ELSE 2.5 END, DOC_CantCancelada = 0"));
        // Both settings are assigned in every case, since a value left by the previous one would
        // still apply.
        Parametros().PAR_SepararIVA = c.separarIVA;
        Parametros().EMP_PttosValidarSoloCuenta = c.soloCuenta;
        // The rows must carry the key that the save will look up: an empty cost centre when only
        // the account is validated.
        Compromete(c.soloCuenta ? QStringLiteral("") : kCCCancel);

        // Line 2 is not ticked.
        ASSERT_EQ(Cancela(Elegidos({1, 3})), compras::FinCancelacion::Hecha) << con->Errors().size();
        EXPECT_EQ(LineasOrden(), (QStringList{"1|0.00|3.00", "2|5.00|0.00", "3|0.00|2.50"})) << TextoCancel(LineasOrden());
        EXPECT_EQ(Filas(QStringLiteral("SELECT ORDC_Renglon, DAT_Pendiente, DAT_PUnitario, DAT_Importe, DAT_Impuesto, "
                                       "DAT_Total FROM COM_OrdenCompraD_DatosCancel ORDER BY ORDC_Renglon"),
                        {1, 2, 3, 4, 5}),
                  c.registros)
            << TextoCancel(Filas(QStringLiteral("SELECT * FROM COM_OrdenCompraD_DatosCancel")));
        // The record keeps the line's own cost centre even in the case where the commitment and
        // the ledger leave it empty.
        EXPECT_EQ(Filas(QStringLiteral("SELECT DAT_Motivo, DAT_CAncelPor, DAT_Cuenta, DAT_CCostos FROM "
                                       "COM_OrdenCompraD_DatosCancel WHERE ORDC_Renglon = 3")),
                  QStringList{"YA NO SE REQUIERE|COMPRAS|5101 01 002|01 02 03"});
        // The record is dated on the day of the cancellation, not with the order's date in March.
        EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT MAX(DAT_Fecha) FROM COM_OrdenCompraD_DatosCancel"))),
                  QDate::currentDate());
        EXPECT_EQ(Comprometidos(), c.comprometidos) << TextoCancel(Comprometidos());
        // The ledger takes a release as a negative commitment, one row per account here, under the
        // supplier's name.
        EXPECT_EQ(Filas(QStringLiteral("SELECT QPC_Cuenta, QPC_CCosto, QPC_Comprometido, QPC_Beneficiario FROM "
                                       "COM_VDReporteSolicPago WHERE QPC_Tipo = 2 ORDER BY QPC_Cuenta"),
                        {2}),
                  c.libro)
            << TextoCancel(Filas(QStringLiteral("SELECT QPC_Cuenta, QPC_CCosto, QPC_Comprometido FROM COM_VDReporteSolicPago")));

        // The cancelled lines now have nothing pending: a second save of the same lines writes nothing.
        ASSERT_EQ(Cancela(Elegidos({1, 3})), compras::FinCancelacion::Hecha);
        // Elegidos loaded the lines again, now with 0 pending. The save still ends as Hecha, and
        // the two records of the first save remain the only ones.
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraD_DatosCancel")).toInt(), 2);
    }
}

// Each case must end with its own result and leave the lines, the records and the commitments as
// they were. Where a case changes the order itself, the expected lines include that change and
// nothing more.
TEST_P(CancelaRenglones, RechazosYFallasNoEscribenNada)
{
    Compromete(kCCCancel);
    // Taken once before the loop; every case is compared with this state, so whatever a case
    // alters has to be put back at its end.
    const QStringList lineas = LineasOrden(), comprometidos = Comprometidos();
    // What happens to the database after the lines were loaded and before they are saved.
    enum class Antes { Nada, OtraEstacion, OrdenCancelada, SinLibro };
    struct Caso {
        const char* nombre;
        std::optional<compras::DepartamentoCancelacion> departamento;
        QString clave;
        Antes antes;
        // The result tells the cause apart: a missing department, a wrong code, an order that
        // changed since it was loaded, or a write that failed.
        compras::FinCancelacion fin;
    } casos[] = {
        {"sin departamento", std::nullopt, kClaveComprasCancel, Antes::Nada, compras::FinCancelacion::SinDepartamento},
        // Another department's code, the right one in other letter case, and none.
        {"otra clave", compras::DepartamentoCancelacion::AlmacenGeneral, kClaveComprasCancel, Antes::Nada,
         compras::FinCancelacion::ClaveIncorrecta},
        {"mayúsculas", compras::DepartamentoCancelacion::Compras, QStringLiteral("ADQUISIWJ4"), Antes::Nada,
         compras::FinCancelacion::ClaveIncorrecta},
        {"vacía", compras::DepartamentoCancelacion::Compras, QString(), Antes::Nada, compras::FinCancelacion::ClaveIncorrecta},
        {"recibido en otra estación", compras::DepartamentoCancelacion::Compras, kClaveComprasCancel, Antes::OtraEstacion,
         compras::FinCancelacion::Modificada},
        {"orden cancelada", compras::DepartamentoCancelacion::Compras, kClaveComprasCancel, Antes::OrdenCancelada,
         compras::FinCancelacion::Modificada},
        {"libro que falla", compras::DepartamentoCancelacion::Compras, kClaveComprasCancel, Antes::SinLibro,
         compras::FinCancelacion::Falla},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Loaded before the changes below, so in the cases of another workstation the save
        // receives lines that no longer match the table.
        const auto elegidos = Elegidos({1, 3});
        QStringList esperadas = lineas;
        if (c.antes == Antes::OtraEstacion) {
            Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = 1 WHERE ORDC_Renglon = 3"));
            esperadas[2] = QStringLiteral("3|1.00|0.00");
        }
        if (c.antes == Antes::OrdenCancelada) Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'C'"));
        // The table is not created again, so this has to stay the last case. It makes the ledger
        // write fail, and the checks below require that nothing else of the save remains.
        if (c.antes == Antes::SinLibro) Ejecuta(QStringLiteral("DROP TABLE COM_VDReporteSolicPago"));
        EXPECT_EQ(Cancela(elegidos, c.departamento, c.clave), c.fin);
        // Every refusal or failure has to close its transaction, or the statements that follow
        // would run inside it.
        EXPECT_FALSE(con->EnTransaccion());
        EXPECT_EQ(LineasOrden(), esperadas);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraD_DatosCancel")).toInt(), 0);
        EXPECT_EQ(Comprometidos(), comprometidos);
        // In the last case there is no table left to count.
        if (c.antes != Antes::SinLibro) { EXPECT_EQ(Libro(), 0); }
        // Undoes the changes of the two workstation cases, so that the next Elegidos loads the
        // original lines.
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = 2.5 WHERE ORDC_Renglon = 3"));
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'P'"));
    }
}

// A line whose stored amount and tax add past the column: its cancellation record could not be
// stored (SQLite would keep it past the column, PostgreSQL fail with its raw overflow). It is
// refused naming the line, alike on both engines, and nothing is written.
TEST_P(CancelaRenglones, UnRenglonCuyoTotalNoCabeSeRechazaNombrandoloSinEscribirNada)
{
    Compromete(kCCCancel);
    // The one unit ordered is still pending, so the record would take the whole amount and tax:
    // 90,000,000,000,000 + 20,000,000,000,000 = 110,000,000,000,000. The stored total is lower
    // than that sum, so the excess shows only when the two are added.
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Cuenta, SMSD_CCostos, "
                           "SMSD_Partida, ORDC_Cantidad, DOC_CantSaldo, DOC_CantEntrada, DOC_CantCancelada, "
                           "ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, ORDC_Total) VALUES (1, 4, 'P1', ?, ?, '211', "
                           "1, 1, 0, 0, '90000000000000', '90000000000000', '20000000000000', '99999999999999')"),
            {kCtaCancelA, kCCCancel});
    const QStringList lineas = LineasOrden(), comprometidos = Comprometidos();
    EXPECT_EQ(Cancela(Elegidos({1, 4})), compras::FinCancelacion::Falla);
    ASSERT_FALSE(con->Errors().isEmpty());
    EXPECT_EQ(con->Errors().first().descripcion, compras::textos::ImporteCanceladoExcedido(4));
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(LineasOrden(), lineas);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraD_DatosCancel")).toInt(), 0);
    EXPECT_EQ(Comprometidos(), comprometidos);
    EXPECT_EQ(Libro(), 0);
}

// Checks that the two ways of giving budget back, by line and by whole order, add up to exactly
// what was committed.
TEST_P(CancelaRenglones, LaLiberacionDeLaOrdenNoDevuelveOtraVezLoCancelado)
{
    // The order's whole commitment, then lines 1 and 3 cancelled: releasing the order (its
    // cancellation, its paid mark) gives back only what the line cancellation left committed.
    for (const bool separarIVA : {false, true}) {
        SCOPED_TRACE(separarIVA);
        for (const char* t : {"COM_OrdenCompraD_DatosCancel", "COM_VDPresupuestoComprometido", "COM_PresupuestoComprometido"})
            Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = CASE ORDC_Renglon WHEN 1 THEN 3 "
                               "WHEN 2 THEN 5 ELSE 2.5 END, DOC_CantCancelada = 0"));
        Parametros().PAR_SepararIVA = separarIVA;
        // The procedure commits the order's own amounts, since the round figures of Compromete
        // could not end at zero.
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {1}));
        ASSERT_EQ(Cancela(Elegidos({1, 3})), compras::FinCancelacion::Hecha);
        // With tax, 127.60 and 18.56 were committed and the lines gave back 34.80 and 11.60, so
        // this must release 92.80 and 6.96. Releasing the full order again would leave -34.80 and
        // -11.60.
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_DesComprometePresupuesto"), {1}));
        EXPECT_EQ(Comprometidos(), (QStringList{"0.00", "0.00", "0.00", "0.00"})) << TextoCancel(Comprometidos());
    }
}

TEST_P(CancelaRenglones, CancelarRenglonesCambiaLaVersionDeLaOrden)
{
    // A follow-up window that loaded the order before holds its old totals: the version tells it.
    const auto version = [&] {
        // Read straight from the table each time it is called, so the same lambda gives the value
        // before and after the save.
        return Valor(QStringLiteral("SELECT VersionFila FROM COM_OrdenCOMPRA WHERE SMSC_FolioORC = 1")).toLongLong();
    };
    const qlonglong antes = version();
    ASSERT_EQ(Cancela(Elegidos({1})), compras::FinCancelacion::Hecha);
    // One save raises the version by exactly one.
    EXPECT_EQ(version(), antes + 1);
}

// The release has to use the stored amount and tax. Working them out again from 1 x 10.01 at 16 %
// would give 11.61, two cents more than the 11.59 committed.
TEST_P(CancelaRenglones, UnRenglonCanceladoEnteroDevuelveLoQueComprometio)
{
    // Line 2 as the order stored it: 1 x 10.01 at 16 %, its amount balanced to 10.00 and the cent
    // taken from the tax (1.59).
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET ORDC_Cantidad = 1, DOC_CantSaldo = 1, ORDC_PrecioUNITARIO = 10.01, "
                           "ORDC_Importe = 10, ORDC_Impuesto = 1.59, ORDC_Total = 11.59 WHERE ORDC_Renglon = 2"));
    const struct {
        bool separarIVA;
        QStringList registro, comprometidos;
    } casos[] = {
        {false, {"10.00|1.59|11.59"}, {"116.00", "18.56", "116.00", "18.56"}},
        {true, {"10.00|1.59|11.59"}, {"100.00", "16.00", "100.00", "16.00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.separarIVA);
        for (const char* t : {"COM_OrdenCompraD_DatosCancel", "COM_VDPresupuestoComprometido", "COM_PresupuestoComprometido"})
            Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = 1, DOC_CantCancelada = 0 WHERE ORDC_Renglon = 2"));
        Parametros().PAR_SepararIVA = c.separarIVA;
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {1}));
        ASSERT_EQ(Cancela(Elegidos({2})), compras::FinCancelacion::Hecha);
        EXPECT_EQ(Filas(QStringLiteral("SELECT DAT_Importe, DAT_Impuesto, DAT_Total FROM COM_OrdenCompraD_DatosCancel"),
                        {0, 1, 2}),
                  c.registro);
        EXPECT_EQ(Comprometidos(), c.comprometidos) << TextoCancel(Comprometidos());
    }
}

// Two connections compete for the same order. The line cancellation must wait until the other
// transaction ends and then judge the order by its new status, not by the one it was loaded with.
TEST_P(CancelaRenglones, UnaOrdenQueOtraEstacionCancelaNoSeCancelaPorRenglones)
{
    // Loaded while the order was still active, so the lines themselves give no sign of the
    // cancellation.
    const auto elegidos = Elegidos({1, 3});
    // Another workstation is cancelling the whole order (and will give back its budget).
    ASSERT_TRUE(con->BeginTrans());
    // The update stays uncommitted, so it holds the lock that the second connection has to wait
    // for.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'C' WHERE SMSC_FolioORC = 1"));
    // Atomic because this thread reads it while the other one is still running.
    std::atomic<int> fin{0};
    // Starts with a value the test does not expect, so if the second connection could not open,
    // the final check would fail.
    compras::FinCancelacion r = compras::FinCancelacion::Hecha;
    std::thread otra([&] {
        // A connection of its own is needed: work done on `con` would belong to the open
        // transaction and would not wait.
        sql::Conexion c(base->Datos());
        if (c.Abre())
            r = compras::CancelaRenglonesOC(ContextoSesion(), c, 1, elegidos, compras::DepartamentoCancelacion::Compras, kClaveComprasCancel,
                                            QStringLiteral("YA NO SE REQUIERE"), true);
        c.Cierra();
        fin = 1;
    });
    // Gives the other thread time to open its connection and reach the lock before the check that
    // it has not finished.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(fin.load(), 0) << "the line cancellation did not wait for the order's cancellation";
    // Ends the wait; from here the other connection can see the order as cancelled.
    ASSERT_TRUE(con->CommitTrans());
    // `r` is an ordinary variable, so it is read only after the thread has ended.
    otra.join();
    EXPECT_EQ(r, compras::FinCancelacion::Modificada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraD_DatosCancel")).toInt(), 0);
    // Nothing was cancelled by line, so the order's own cancellation remains the only one to give
    // budget back.
    EXPECT_EQ(LineasOrden(), (QStringList{"1|3.00|0.00", "2|5.00|0.00", "3|2.50|0.00"}));
}

// Covers the two questions asked of a loaded line, how much is pending and whether it can be
// cancelled, and then what a save does when the answer is no for one of them.
TEST_P(CancelaRenglones, LecturaDeLaOrdenYPendientes)
{
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = 0, DOC_CantCancelada = 5 WHERE ORDC_Renglon = 2"));
    const auto r = Cargados();
    ASSERT_EQ(r.size(), 3u);
    struct Caso {
        // DeDiezmilesimos counts in ten-thousandths, so 30000 is 3 and 25000 is 2.5.
        Moneda pendiente;
        bool cancelable;
    } casos[] = {{Moneda::DeDiezmilesimos(30000), true},
                 {Moneda(), false},
                 {Moneda::DeDiezmilesimos(25000), true}};
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].Pendiente(), casos[i].pendiente) << i;
        EXPECT_EQ(r[i].Cancelable(), casos[i].cancelable) << i;
    }
    // A line already cancelled (nothing pending) is skipped even when it comes ticked.
    ASSERT_EQ(Cancela(r), compras::FinCancelacion::Hecha);
    EXPECT_EQ(LineasOrden(), (QStringList{"1|0.00|3.00", "2|0.00|5.00", "3|0.00|2.50"}));
}

// A line can be cancelled in two steps with a cancelled receipt between them. The quantity of the
// first step must not become pending again, and both steps together must release the line's stored
// total once.
TEST_P(CancelaRenglones, UnaEntradaDeshechaTrasLaCancelacionDejaPendienteSoloLoNoCancelado)
{
    // The whole order committed with its tax (127.60 on account A, 18.56 on B), then the 3
    // pending of line 1 cancelled.
    Parametros().PAR_SepararIVA = false;
    // The commitment has to exist before the first cancellation, so that both releases are taken
    // from real amounts.
    ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {1}));
    ASSERT_EQ(Cancela(Elegidos({1})), compras::FinCancelacion::Hecha);
    // The receipt of 7 is cancelled: the line has its 7 to receive again.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_CantEntrada = 0, DOC_CantSaldo = DOC_CantSaldo + 7 "
                           "WHERE ORDC_Renglon = 1"));
    // Loaded again because the pending quantity went from 0 to 7 when the receipt was undone.
    const auto r = Cargados();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Pendiente(), Moneda::DeDiezmilesimos(70000));  // 10 ordered - 0 received - 3 cancelled
    // Fills the window's model from the same lines, since a line cancelled in part must still be
    // offered for its remainder without being ticked beforehand.
    compras::ModeloCancelacionOC modelo;
    modelo.Carga(r);
    EXPECT_FALSE(modelo.Marcados()[0]) << "a line with something to cancel comes unticked";
    ASSERT_EQ(Cancela(Elegidos({1})), compras::FinCancelacion::Hecha);
    // The cancelled quantity adds up over both saves, 3 + 7 = 10, which is the whole line.
    EXPECT_EQ(LineasOrden(), (QStringList{"1|0.00|10.00", "2|5.00|0.00", "3|2.50|0.00"})) << TextoCancel(LineasOrden());
    // The second record holds 7 x 10 = 70 plus 16 x 7 / 10 = 11.20 of tax, 81.20 in all. With the
    // first 34.80 it makes the line's 116.00.
    EXPECT_EQ(Filas(QStringLiteral("SELECT DAT_Pendiente, DAT_Total FROM COM_OrdenCompraD_DatosCancel ORDER BY DAT_Pendiente"),
                    {0, 1}),
              (QStringList{"3.00|34.80", "7.00|81.20"}));
    // The whole line came back, and only it: what stays committed is what the live lines hold.
    EXPECT_EQ(Comprometidos(), (QStringList{"11.60", "18.56", "11.60", "18.56"})) << TextoCancel(Comprometidos());
    // The ledger gets both releases, -34.80 and -81.20, and their sum equals the line's stored
    // total with its sign changed.
    EXPECT_EQ(Filas(QStringLiteral("SELECT SUM(QPC_Comprometido) FROM COM_VDReporteSolicPago"), {0}),
              QStringList{"-116.00"});
}

// The release follows what was stored when the order was committed: the tax of the line and the
// order's mark. Neither today's setting nor the product's present rate may change it.
TEST_P(CancelaRenglones, LaDevolucionEsLoQueElRenglonComprometioAunqueCambieLaConfiguracion)
{
    // Line 2 stored untaxed (amount 10, total 10) of a product taxed at 16 % today.
    Ejecuta(QStringLiteral("INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Porcentaje) VALUES (9, 16)"));
    // From here product 'P1' exists with a 16 % tax type, so a rate is there to be found, and the
    // test can show that it is not applied.
    Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, PRD_UnidadCompra, "
                           "PRD_UnidadVenta, TII_Clave, TIM_Clave) VALUES ('P1', 'PAPEL', 1, 1, 1, 1, 9, 1)"));
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET ORDC_Impuesto = 0, ORDC_Total = 10 WHERE ORDC_Renglon = 2"));
    struct Caso {
        const char* nombre;
        // The setting in force when the order commits its budget, and the one in force when the
        // line is cancelled.
        bool separarAlEmitir, separarHoy;
        int renglon;
        QStringList comprometidos;  // accounts A and B, current and monthly, after the cancellation
    } casos[] = {
        // Committed with its tax (16.00 + 1.60 of line 1's pending 3), released after the setting changed.
        {"con impuesto y luego separado", false, true, 1, {"91.20", "18.56", "91.20", "18.56"}},
        {"separado y luego con impuesto", true, false, 1, {"80.00", "16.00", "80.00", "16.00"}},
        // The untaxed line gives back its stored 10.00, no tax worked out at the product's rate.
        {"sin impuesto guardado", false, false, 2, {"116.00", "18.56", "116.00", "18.56"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"COM_OrdenCompraD_DatosCancel", "COM_VDPresupuestoComprometido", "COM_PresupuestoComprometido",
                              "COM_VDReporteSolicPago"})
            Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // Resets all three lines, because the cases do not cancel the same one.
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRAD SET DOC_CantSaldo = CASE ORDC_Renglon WHEN 1 THEN 3 "
                               "WHEN 2 THEN 5 ELSE 2.5 END, DOC_CantCancelada = 0"));
        // The order keeps the setting its commitment followed.
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_PptoConImpuesto = ?"), {c.separarAlEmitir ? 0 : 1});
        // The setting must agree with the mark just stored while the budget is committed.
        Parametros().PAR_SepararIVA = c.separarAlEmitir;
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {1}));
        // Changed only after the commitment and before the cancellation, since the gap between the
        // two is what the case is about.
        Parametros().PAR_SepararIVA = c.separarHoy;
        ASSERT_EQ(Cancela(Elegidos({c.renglon})), compras::FinCancelacion::Hecha);
        EXPECT_EQ(Comprometidos(), c.comprometidos) << TextoCancel(Comprometidos());
    }
}

// Same question as for single lines, asked of the release of the whole order. No line is cancelled
// here, so a matching release has to end at zero.
TEST_P(CancelaRenglones, LaLiberacionDeLaOrdenSigueLoQueLaOrdenComprometio)
{
    // Committed with one setting, released whole after the setting changed: the order gives back
    // what it committed (its mark), to the cent. An older order without the mark follows today's.
    struct Caso {
        std::optional<bool> conImpuesto;  // the order's mark
        // In each case the two differ, so a release that looked only at today's setting could not
        // reach zero in the marked orders.
        bool separarAlEmitir, separarHoy;
        // Without a mark, 110 and 16 are committed and 127.60 and 18.56 released, so the tax of
        // 17.60 and 2.56 is left below zero.
        QStringList comprometidos;
    } casos[] = {
        {true, false, true, {"0.00", "0.00", "0.00", "0.00"}},
        {false, true, false, {"0.00", "0.00", "0.00", "0.00"}},
        // No mark: committed before tax, released with it today (what an old order does).
        {std::nullopt, true, false, {"-17.60", "-2.56", "-17.60", "-2.56"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conImpuesto ? (*c.conImpuesto ? "con" : "sin") : "nulo");
        for (const char* t : {"COM_VDPresupuestoComprometido", "COM_PresupuestoComprometido"})
            Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // An empty QVariant binds NULL, which stands for no mark and is different from 0, a
        // commitment made without tax.
        Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_PptoConImpuesto = ?"),
                {c.conImpuesto ? QVariant(*c.conImpuesto ? 1 : 0) : QVariant()});
        Parametros().PAR_SepararIVA = c.separarAlEmitir;
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_ComprometePresupuesto"), {1}));
        // Has to come between the two procedures: the first must see the old setting and the
        // second the new one.
        Parametros().PAR_SepararIVA = c.separarHoy;
        ASSERT_TRUE(EjecutaSP(con, true, QStringLiteral("COM_DesComprometePresupuesto"), {1}));
        EXPECT_EQ(Comprometidos(), c.comprometidos) << TextoCancel(Comprometidos());
    }
}

}  // namespace

// TEST_P bodies run only once their suite is instantiated, so without this line none of the tests
// above would be executed.
PROVEXA_INSTANCIA_MOTORES(CancelaRenglones);
