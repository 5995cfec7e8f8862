// Changes of a works contract on both engines: a contract of 1,000.00 with 500.00 available,
// each kind of change at its limit and one cent past it, cancellations, a failure at the ledger
// row, a stale cancellation from another workstation and a payment order racing a cancellation.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "base_obras.h"
#include "budget/comprometido.h"
#include "core/version_documento.h"
#include "budget/presupuesto_cuenta.h"
#include "platform/sql/procedimientos.h"
#include "works/contrato_obra.h"
#include "works/movimiento_obra.h"

using namespace provexa;
using namespace provexa::obras;
using namespace provexa::pruebas;

namespace {

class MovimientoObraPrueba : public PruebaObras {
protected:
    void SetUp() override
    {
        PruebaObras::SetUp();
        // A skip raised in the base SetUp returns from that function but not from this one, so the
        // check is needed before anything uses the connection.
        if (IsSkipped()) return;
        DatosContrato c;
        c.folio = 1;
        c.contrato = QStringLiteral("LP-001/2026");
        c.fecha = QDate(2026, 5, 20);
        c.oficioAutorizacion = QStringLiteral("OF-77");
        c.numeroObra = QStringLiteral("OB-12");
        c.nombreObra = QStringLiteral("PAVIMENTACION CALLE 5");
        c.inicioEjecucion = QDate(2026, 6, 1);
        c.finEjecucion = QDate(2026, 9, 30);
        c.contratista = QStringLiteral("CONSTRUCTORA DEL VALLE");
        c.programa = QStringLiteral("P01 OBRA PUBLICA");
        c.fondo = QStringLiteral("FONDO III");
        c.origen = QStringLiteral("FEDERAL");
        c.cuenta = QStringLiteral("5101 01 001");
        c.ccosto = QStringLiteral("01 02 03");
        c.importe = TextoAMoneda(QStringLiteral("1000.00"));
        ContratoObra reglas(*con);
        // The budget comes from a function the test supplies, and the current day is set by hand,
        // so the outcome depends neither on accounting data nor on the clock.
        reglas.presupuestado = Presupuesto();
        reglas.hoy = QDate(2026, 5, 21);
        ASSERT_TRUE(reglas.GrabaContrato(c, {}, {}).ok);
        bool ok = false;
        // The contract is read back instead of keeping c, so that contrato_ carries the row
        // version as stored. The saves compare it later to tell whether the contract was written
        // since it was loaded.
        contrato_ = *LeeContratoObra(*con, 1, ok);
    }
    void TearDown() override
    {
        // Procedures are registered by name and not on a connection, so the failing ledger
        // procedure that one test installs would otherwise still be there for the next test.
        RegistraProcedimientosPresupuesto();
        PruebaObras::TearDown();
    }
    // Answers 1,500.00 for whatever account and cost centre it is asked about. With 1,000.00
    // contracted, the first extension can reach 500.00 and no further.
    static FuentePresupuestado Presupuesto()
    {
        return [](const QString&, const QString&) { return std::optional<Moneda>(TextoAMoneda(QStringLiteral("1500.00"))); };
    }
    // Builds fresh rules on the connection it is given. Passing a second connection is how a test
    // acts as another workstation. The current day is fixed at 2 June 2026, the same day that
    // Cambio puts on its changes.
    MovimientosObra Reglas(sql::Conexion& c)
    {
        MovimientosObra r(c);
        r.presupuestado = Presupuesto();
        r.hoy = QDate(2026, 6, 2);
        return r;
    }
    // Builds a complete change whose period starts on 1 June 2026. The row number and version are
    // left for the caller, who needs them to cancel a stored change but not to save a new one.
    static CambioObra Cambio(const QString& tipo, const char* importe, QDate fin = QDate(2026, 12, 31))
    {
        CambioObra m;
        m.tipo = tipo;
        m.acuerdo = QStringLiteral("AC-3");
        m.fecha = QDate(2026, 6, 2);
        m.inicio = QDate(2026, 6, 1);
        m.fin = fin;
        m.importe = TextoAMoneda(QString::fromLatin1(importe));
        return m;
    }
    // Worked out again from the database at every call, so it shows what was really stored and not
    // the amount kept in contrato_.
    Moneda Total() { return *CifrasObra(*con).TotalContrato(1); }
    // Reads the version the movement has now. Call it when the simulated window loads the row:
    // storing an order or a cancellation changes the version, and a value read earlier is then
    // refused as Modificado.
    int64_t VersionMovimiento(int interno)
    {
        return Valor(QStringLiteral("SELECT VersionFila FROM COM_VD_ControldeObra WHERE OBR_Folio = 1 AND OBR_FolioInterno = ?"),
                     {interno})
            .toLongLong();
    }
    int Filas(const char* tabla) { return CuentaFilasObra(QString::fromLatin1(tabla)); }
    DatosContrato contrato_;
};

// A plain TEST: the function works on three flags and needs no database or engine.
TEST(TipoMovtoObra, LasCajasDanElCodigoYLaDescripcion)
{
    struct Caso {
        bool re, am, rd;
        const char* codigo;
        const char* descripcion;
    };
    // All eight combinations of the three boxes. Extension and reduction exclude each other, with
    // or without rescheduling, so those two rows yield no type, and neither does leaving the three
    // boxes clear.
    const Caso casos[] = {{true, false, false, "RE", "REPROGRAMACION"},  {true, true, false, "RA", "REPROG-AMPLIACION"},
                          {true, false, true, "RR", "REPROG-REDUCCION"}, {false, true, false, "AM", "AMPLIACION"},
                          {false, false, true, "RD", "REDUCCION"},       {false, true, true, "", ""},
                          {true, true, true, "", ""},                    {false, false, false, "", ""}};
    for (const Caso& c : casos) {
        const TipoMovimientoObra t = TipoMovto(c.re, c.am, c.rd);
        EXPECT_EQ(t.codigo, QString::fromLatin1(c.codigo)) << c.re << c.am << c.rd;
        EXPECT_EQ(t.descripcion, QString::fromLatin1(c.descripcion));
    }
}

// Amounts follow one another: 1,500.00 less 1,000.00 allows an extension of 500.00 but not 500.01.
// That makes 1,500.00, the reduction with rescheduling brings it to 1,300.00, and a reduction of
// 1,300.00 then empties the contract where 1,300.01 is refused. Reordering or adding a case
// changes the expected figures of those after it.
TEST_P(MovimientoObraPrueba, CadaCambioEnSuLimiteYUnCentavoMas)
{
    struct Caso {
        const char* tipo;
        const char* importe;
        QDate fin;
        bool graba;
        RechazoMovimiento rechazo;
        const char* total;         // contract amount after
        const char* comprometido;  // committed after
    };
    // Each case starts from what the cases before it left.
    const Caso casos[] = {
        {"RE", "0", QDate(2026, 6, 1), false, RechazoMovimiento::FechasIncorrectas, "1000", "1000"},
        {"RE", "0", QDate(2026, 12, 31), true, RechazoMovimiento::Ninguno, "1000", "1000"},
        {"AM", "500.01", {}, false, RechazoMovimiento::SinDisponible, "1000", "1000"},
        {"AM", "0", {}, false, RechazoMovimiento::ImporteCero, "1000", "1000"},
        {"AM", "500.00", {}, true, RechazoMovimiento::Ninguno, "1500", "1500"},
        {"RR", "200.00", QDate(2026, 12, 31), true, RechazoMovimiento::Ninguno, "1300", "1300"},
        {"RD", "1300.01", {}, false, RechazoMovimiento::ReduccionMayor, "1300", "1300"},
        {"RD", "1300.00", {}, true, RechazoMovimiento::Ninguno, "0", "0"},
    };
    // Both counters start at one because storing the contract already wrote its own movement row
    // and its own ledger row.
    int filas = 1, libro = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.importe);
        // The same contrato_ serves all the cases, although four of them store a change. Saving a
        // change therefore leaves the version of the contract row as it was, and a window can
        // record several changes in a row without loading the contract again.
        const ResultadoMovimiento r = Reglas(*con).GrabaCambio(contrato_, Cambio(QString::fromLatin1(c.tipo), c.importe, c.fin), {});
        EXPECT_EQ(r.ok, c.graba);
        EXPECT_EQ(r.rechazo, c.rechazo);
        EXPECT_FALSE(con->EnTransaccion());
        if (c.graba) {
            ++filas;
            // The contract itself holds internal number 0, so the first stored change gets 1 when
            // the table reaches two rows. Refused attempts use up no number.
            EXPECT_EQ(r.interno, filas - 1);
            // A plain rescheduling moves no money and posts nothing to the ledger. Four changes
            // are stored but three are posted, so the run ends with five movement rows and four
            // ledger rows.
            if (QString::fromLatin1(c.tipo) != u"RE") ++libro;
        }
        // Checked after refusals too, where the counts and both amounts must be the ones the
        // previous case left.
        EXPECT_EQ(Filas("COM_VD_ControldeObra"), filas);
        EXPECT_EQ(Filas("COM_VDReporteSolicPago"), libro);
        EXPECT_EQ(Total(), TextoAMoneda(QString::fromLatin1(c.total)));
        // With no payment order in this test nothing is exercised, so the committed amount has to
        // follow the contract total at every step.
        EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QString::fromLatin1(c.comprometido)));
    }
    // The rescheduling keeps its new period and no amount; the extension keeps no period.
    EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT OBR_FechadeEjecucionFin FROM COM_VD_ControldeObra "
                                              "WHERE OBR_Folio = 1 AND OBR_FolioInterno = 1"))),
              QDate(2026, 12, 31));
    // Cambio sent 1 June 2026 as the start, yet the extension stores 1 January 1900, the date that
    // stands for no period.
    EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT OBR_FechadeEjecucionIni FROM COM_VD_ControldeObra "
                                              "WHERE OBR_Folio = 1 AND OBR_FolioInterno = 2"))),
              QDate(1900, 1, 1));
    // Internal number 3 is the reduction with rescheduling, the third change that was accepted.
    EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT OBR_OficioAutorizacion FROM COM_VD_ControldeObra "
                                              "WHERE OBR_Folio = 1 AND OBR_FolioInterno = 3"))),
              QStringLiteral("AC-3"));
}

// A change handed to its save by any caller without its agreement or its date is refused as the
// change window refuses it, with its message; nothing is written.
TEST_P(MovimientoObraPrueba, UnCambioSinAcuerdoOSinFechaNoSeGraba)
{
    // An agreement made of blanks counts as missing, so a check for an empty text alone would let
    // the first case through.
    const struct {
        const char* caso;
        std::function<void(CambioObra&)> cambia;
    } casos[] = {
        {"sin acuerdo", [](CambioObra& m) { m.acuerdo = QStringLiteral("  "); }},
        {"sin fecha", [](CambioObra& m) { m.fecha = {}; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // 100.00 fits well within the 500.00 available, which leaves the missing field as the
        // reason for the refusal.
        CambioObra m = Cambio(QStringLiteral("AM"), "100.00");
        c.cambia(m);
        const ResultadoMovimiento r = Reglas(*con).GrabaCambio(contrato_, m, {});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.rechazo, RechazoMovimiento::FaltaCampo);
        EXPECT_EQ(TextoRechazoMovimiento(r.rechazo).toStdString(), textos_contrato::kCapturarCampo.toStdString());
        EXPECT_EQ(Filas("COM_VD_ControldeObra"), 1);
        EXPECT_EQ(Total(), TextoAMoneda(QStringLiteral("1000")));
    }
}

TEST_P(MovimientoObraPrueba, CancelarUnaReduccionLaDevuelveYUnaAmpliacionMayorAlSaldoNo)
{
    ASSERT_TRUE(Reglas(*con).GrabaCambio(contrato_, Cambio(QStringLiteral("AM"), "500.00"), {}).ok);
    ASSERT_TRUE(Reglas(*con).GrabaCambio(contrato_, Cambio(QStringLiteral("RD"), "1200.00"), {}).ok);
    // 1,000.00 plus 500.00 less 1,200.00 leaves 300.00, less than the extension that is about to
    // be cancelled.
    ASSERT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("300")));

    // The extension of 500.00 is above the balance of 300.00: nothing changes.
    CambioObra am = Cambio(QStringLiteral("AM"), "500.00");
    am.interno = 1;
    // The version is current, so the refusal below comes from the amount and not from a stale row.
    am.version = VersionMovimiento(1);
    ResultadoMovimiento r = Reglas(*con).CancelaCambio(contrato_, am, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.rechazo, RechazoMovimiento::AmpliacionMayor);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("300")));
    // Contract, extension and reduction have one ledger row apiece; the refused cancellation adds
    // none.
    EXPECT_EQ(Filas("COM_VDReporteSolicPago"), 3);

    CambioObra rd = Cambio(QStringLiteral("RD"), "1200.00");
    rd.interno = 2;
    rd.version = VersionMovimiento(2);
    r = Reglas(*con).CancelaCambio(contrato_, rd, {});
    ASSERT_TRUE(r.ok);
    // Cancelling marks the row with status B and keeps it, so the movement and its number stay in
    // the table.
    EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT OBR_Estatus FROM COM_VD_ControldeObra WHERE OBR_FolioInterno = 2"))),
              QStringLiteral("B"));
    // Giving back the reduction adds its amount again: 300.00 plus 1,200.00 is 1,500.00.
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1500")));
    EXPECT_EQ(Total(), TextoAMoneda(QStringLiteral("1500")));
    // Highest consecutive first, so the first row read is the posting the cancellation has just
    // made.
    const auto rs = con->Ejecuta(QStringLiteral("SELECT QPC_Beneficiario, QPC_Comprometido, QPC_Mes FROM COM_VDReporteSolicPago "
                                                "ORDER BY QPC_Consecutivo DESC"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(NuloATexto(rs->Campo(0)), QStringLiteral("** C A N C E L A REDUCCION **"));
    EXPECT_EQ(TextoAMoneda(NuloATexto(rs->Campo(1))), TextoAMoneda(QStringLiteral("1200")));
    // The posting falls in May, the month of the contract date of 20 May, although the change and
    // the current day are both in June.
    EXPECT_EQ(NuloATexto(rs->Campo(2)), QStringLiteral("05"));

    // The same cancellation from a window that still shows it active.
    r = Reglas(*con).CancelaCambio(contrato_, rd, {});
    // rd still carries the version read before the first cancellation. Without this refusal the
    // 1,200.00 would be given back twice and the committed amount would reach 2,700.00.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.rechazo, RechazoMovimiento::Modificado);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1500")));
}

TEST_P(MovimientoObraPrueba, UnaFallaEnElLibroNoDejaElCambio)
{
    // Replaces the ledger procedure with one that reports an error, so the save fails at that step
    // after passing its validations. TearDown registers the procedures again.
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ActualizaReporteCompromisoObra"),
                               [](sql::LlamadaProcedimiento& p) { return p.Falla(50000, QStringLiteral("falla del libro")); });
    const ResultadoMovimiento r = Reglas(*con).GrabaCambio(contrato_, Cambio(QStringLiteral("AM"), "100.00"), {});
    EXPECT_FALSE(r.ok);
    // The failed save must also close its transaction, or the connection would stay inside it and
    // the counts below could include uncommitted rows.
    EXPECT_FALSE(con->EnTransaccion());
    // The one row left is the contract: the change goes away together with its failed posting.
    EXPECT_EQ(Filas("COM_VD_ControldeObra"), 1);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1000")));
}

TEST_P(MovimientoObraPrueba, PagosHastaElSaldoYOrdenesQueNoPasanDelContrato)
{
    PagoObra p;
    p.fecha = QDate(2026, 7, 3);
    p.referencia = QStringLiteral("EST-1");
    // One cent above the 1,000.00 balance of the contract.
    p.importe = TextoAMoneda(QStringLiteral("1000.01"));
    ResultadoMovimiento r = Reglas(*con).GrabaPago(contrato_, p);
    EXPECT_EQ(r.rechazo, RechazoMovimiento::PagoMayor);
    EXPECT_EQ(Filas("COM_VD_ControldeObra"), 1);
    // Two payments of 600.00, each alone within the balance: both registered, nothing committed.
    p.importe = TextoAMoneda(QStringLiteral("600.00"));
    // Registering a payment compares it with the balance but does not reserve it, so 600.00 passes
    // twice although the two add up to 1,200.00. The limit on their sum is enforced later, when
    // the orders are stored.
    ASSERT_TRUE(Reglas(*con).GrabaPago(contrato_, p).ok);
    ASSERT_TRUE(Reglas(*con).GrabaPago(contrato_, p).ok);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1000")));
    EXPECT_EQ(Filas("COM_VDReporteSolicPago"), 1);

    p.orden = QStringLiteral("OP-15");
    p.interno = 1;
    p.version = VersionMovimiento(1);
    // The order is what moves the money: 600.00 passes from committed to exercised, leaving 400.00
    // committed.
    ASSERT_TRUE(Reglas(*con).RegistraOrdenPago(contrato_, p, {}).ok);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("400")));
    EXPECT_EQ(*CifrasObra(*con).EjercidoContrato(1), TextoAMoneda(QStringLiteral("600")));
    p.interno = 2;
    p.version = VersionMovimiento(2);
    r = Reglas(*con).RegistraOrdenPago(contrato_, p, {});
    // The second 600.00 exceeds the 400.00 still committed, so its order is refused even though
    // the payment itself was accepted.
    EXPECT_EQ(r.rechazo, RechazoMovimiento::PagoMayor);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("400")));

    // Cancelling the ordered payment reverses its posting; the other only changes status.
    p.interno = 1;
    // Read again because storing the order changed the row; the version used for the order would
    // now be refused.
    p.version = VersionMovimiento(1);
    ASSERT_TRUE(Reglas(*con).CancelaPago(contrato_, p, {}).ok);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1000")));
    EXPECT_EQ(*CifrasObra(*con).EjercidoContrato(1), Moneda());
    const auto rs = con->Ejecuta(QStringLiteral("SELECT QPC_Beneficiario, QPC_Liquidado FROM COM_VDReporteSolicPago "
                                                "ORDER BY QPC_Consecutivo DESC"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(NuloATexto(rs->Campo(0)), QStringLiteral("** C A N C E L A  ESTIMACION ** **"));
    p.interno = 2;
    p.version = VersionMovimiento(2);
    ASSERT_TRUE(Reglas(*con).CancelaPago(contrato_, p, {}).ok);
    // Contract, order and reversal make three rows. The second payment never had an order, so
    // there was no posting to reverse.
    EXPECT_EQ(Filas("COM_VDReporteSolicPago"), 3);
    // A stale window cancelling it again is refused.
    EXPECT_EQ(Reglas(*con).CancelaPago(contrato_, p, {}).rechazo, RechazoMovimiento::Modificado);
}

TEST_P(MovimientoObraPrueba, LaOrdenDeUnPagoQueOtraEstacionCancelaALaVezSeRechaza)
{
    PagoObra p;
    p.fecha = QDate(2026, 7, 3);
    p.importe = TextoAMoneda(QStringLiteral("600.00"));
    ASSERT_TRUE(Reglas(*con).GrabaPago(contrato_, p).ok);
    p.interno = 1;
    p.orden = QStringLiteral("OP-15");
    // Taken before the other workstation touches the row, as a window still showing the payment as
    // active would have it.
    p.version = VersionMovimiento(1);

    // The other workstation is cancelling the payment: the row claimed and marked, not yet
    // committed, with the contract's budget keys held.
    auto otra = base->Abre();
    ASSERT_TRUE(otra->BeginTrans());
    // The keys stay held until the commit below. Storing an order needs the same keys, and that is
    // what makes the thread wait.
    ASSERT_TRUE(BloqueaClavesObra(*otra, contrato_));
    // Claiming succeeds with the version that p also holds and changes it in the row, so p becomes
    // stale once this transaction commits.
    ASSERT_EQ(ReclamaVersion(*otra, QStringLiteral("COM_VD_ControldeObra"),
                             CondicionSQL(QStringLiteral("OBR_Folio = 1 AND OBR_FolioInterno = 1")), p.version),
              ReclamoVersion::Hecho);
    ASSERT_EQ(otra->EjecutaCambio(QStringLiteral("UPDATE COM_VD_ControldeObra SET OBR_Estatus = 'B' "
                                                 "WHERE OBR_Folio = 1 AND OBR_FolioInterno = 1")),
              1);

    // The flag is atomic because this thread reads it while the other may be writing it. The
    // result r needs no such care, as it is read after the join.
    std::atomic<bool> terminado{false};
    ResultadoMovimiento r;
    // The order runs in its own thread, on a connection opened there, because the call blocks
    // until the keys are released.
    std::thread t([&] {
        auto propia = base->Abre();
        r = Reglas(*propia).RegistraOrdenPago(contrato_, p, {});
        terminado = true;
    });
    // Gives the thread time to open its connection and reach the held keys. An order that did not
    // wait would normally have finished by then and set the flag.
    QThread::msleep(300);
    EXPECT_FALSE(terminado.load());  // it waits for the keys
    // The commit has to come before the join: it releases the keys, and without it the join would
    // wait for a thread that is itself waiting.
    ASSERT_TRUE(otra->CommitTrans());
    t.join();
    EXPECT_FALSE(r.ok);
    // Once it has the keys, the order finds a version other than the one it was given. Checking
    // the version before waiting would have let a cancelled payment be posted.
    EXPECT_EQ(r.rechazo, RechazoMovimiento::Modificado);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1000")));
    // The ledger holds just the contract's row: the simulated cancellation touched only the
    // payment, and the refused order posted nothing.
    EXPECT_EQ(Filas("COM_VDReporteSolicPago"), 1);
    EXPECT_EQ(*CifrasObra(*con).EjercidoContrato(1), Moneda());

    // The other way round: the order stored first, a cancellation with the version shown before
    // is refused and the posting stays.
    ASSERT_TRUE(Reglas(*con).GrabaPago(contrato_, p).ok);
    // The cancelled payment keeps number 1, so the new one is number 2.
    p.interno = 2;
    p.version = VersionMovimiento(2);
    // Here the order wins. It changes the row version, which leaves the copy in p out of date for
    // the cancellation that follows.
    ASSERT_TRUE(Reglas(*otra).RegistraOrdenPago(contrato_, p, {}).ok);
    EXPECT_EQ(Reglas(*con).CancelaPago(contrato_, p, {}).rechazo, RechazoMovimiento::Modificado);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("400")));
    otra->Cierra();
}

TEST_P(MovimientoObraPrueba, UnaVentanaQueCargoElContratoAntesDeSuBajaOSuCambioNoGrabaNada)
{
    // A payment registered while the contract was active, for the order stage below.
    PagoObra pagado;
    pagado.fecha = QDate(2026, 7, 3);
    pagado.importe = TextoAMoneda(QStringLiteral("300.00"));
    ASSERT_TRUE(Reglas(*con).GrabaPago(contrato_, pagado).ok);
    pagado.interno = 1;
    pagado.orden = QStringLiteral("OP-9");
    pagado.version = VersionMovimiento(1);
    PagoObra nuevo;
    nuevo.fecha = QDate(2026, 7, 4);
    nuevo.importe = TextoAMoneda(QStringLiteral("200.00"));

    const DatosContrato mostrado = contrato_;
    // Runs four writes from the same old window and collects their results. It captures by
    // reference, so a version assigned to pagado later is used by the next call. The amounts fit
    // the contract as first loaded, so the first round gives them no other ground for refusal.
    const auto intentos = [&] {
        struct Intento {
            const char* que;
            ResultadoMovimiento r;
        };
        return std::vector<Intento>{
            {"ampliacion", Reglas(*con).GrabaCambio(mostrado, Cambio(QStringLiteral("AM"), "200.00"), {})},
            {"reprogramacion", Reglas(*con).GrabaCambio(mostrado, Cambio(QStringLiteral("RE"), "0"), {})},
            {"pago", Reglas(*con).GrabaPago(mostrado, nuevo)},
            {"orden", Reglas(*con).RegistraOrdenPago(mostrado, pagado, {})}};
    };
    // Makes the four attempts, expects the same refusal and message from all of them, and then
    // checks that rows, committed and exercised amounts are as given. The nested traces tell which
    // round and which attempt failed.
    const auto sinEscribir = [&](const char* cuando, int filas, const char* comprometido) {
        SCOPED_TRACE(cuando);
        for (const auto& i : intentos()) {
            SCOPED_TRACE(i.que);
            EXPECT_FALSE(i.r.ok);
            EXPECT_EQ(i.r.rechazo, RechazoMovimiento::Modificado);
            EXPECT_EQ(TextoRechazoMovimiento(i.r.rechazo), kDocumentoModificado);
            EXPECT_FALSE(con->EnTransaccion());
        }
        EXPECT_EQ(Filas("COM_VD_ControldeObra"), filas);
        EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QString::fromLatin1(comprometido)));
        EXPECT_EQ(*CifrasObra(*con).EjercidoContrato(1), Moneda());
    };

    // Another workstation wrote the contract row since this window loaded it.
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("UPDATE COM_VD_ControldeObra SET ") + SumaVersion() +
                                 QStringLiteral(" WHERE OBR_Folio = 1 AND OBR_FolioInterno = 0")),
              1);
    // Only the version of the contract row was raised, so the version alone must stop the four
    // attempts. The two rows are the contract and the payment registered above.
    sinEscribir("version", 2, "1000");
    const int libro = Filas("COM_VDReporteSolicPago");

    // ... and then cancelled its payment and the contract itself.
    pagado.version = VersionMovimiento(1);
    auto otra = base->Abre();
    // contrato_ is already out of date here and the cancellation still succeeds: it depends on the
    // payment's own version, unlike the four writes tried above.
    ASSERT_TRUE(Reglas(*otra).CancelaPago(contrato_, pagado, {}).ok);
    bool ok = false;
    // Cancelling the contract does need its current version, so it is loaded again after the
    // version was raised.
    const DatosContrato actual = *LeeContratoObra(*otra, 1, ok);
    ContratoObra contratos(*otra);
    contratos.presupuestado = Presupuesto();
    contratos.hoy = QDate(2026, 7, 5);
    ASSERT_TRUE(contratos.CancelaContrato(actual, {}).ok);
    otra->Cierra();
    // Counted after the contract's cancellation, which posts to the ledger itself; the attempts
    // that follow must add nothing to this number.
    const int libroBaja = Filas("COM_VDReporteSolicPago");
    ASSERT_GT(libroBaja, libro);
    pagado.version = VersionMovimiento(1);
    // Still two rows, since cancelling marks them and does not delete them, while the committed
    // amount has dropped to zero.
    sinEscribir("baja", 2, "0");
    EXPECT_EQ(Filas("COM_VDReporteSolicPago"), libroBaja);
    // Not even a window that loaded it after its cancellation writes into it.
    bool leido = false;
    const DatosContrato cancelado = *LeeContratoObra(*con, 1, leido);
    // The version matches this time, so the refusal has to come from the cancelled state of the
    // contract.
    EXPECT_EQ(Reglas(*con).GrabaCambio(cancelado, Cambio(QStringLiteral("AM"), "200.00"), {}).rechazo,
              RechazoMovimiento::Modificado);
    EXPECT_EQ(ComprometidoCuentaObra(), Moneda());
}

TEST_P(MovimientoObraPrueba, ElDisponibleDescuentaLoQueOtrosDocumentosComprometieron)
{
    // An official receipt took 400.00 of the same budget key (1,500.00 authorised, 1,000.00
    // contracted): 100.00 are left for the works, in the figure and in the save.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(ComprometeLineas(*con, {{contrato_.cuenta, contrato_.ccosto, QString(), TextoAMoneda(QStringLiteral("400.00")), false}},
                                 QDate(2026, 6, 1), 1));
    ASSERT_TRUE(con->CommitTrans());
    // 1,500.00 less 1,000.00 contracted less 400.00 of the receipt leaves 100.00. The receipt
    // lowers the available amount but does not count as contracted.
    const auto figuras = CifrasObra(*con).Figuras(contrato_.cuenta, contrato_.ccosto, 1, Total(), Presupuesto());
    ASSERT_TRUE(figuras);
    EXPECT_EQ(figuras->contratado, TextoAMoneda(QStringLiteral("1000")));
    EXPECT_EQ(figuras->disponible, TextoAMoneda(QStringLiteral("100")));
    EXPECT_EQ(Reglas(*con).GrabaCambio(contrato_, Cambio(QStringLiteral("AM"), "100.01"), {}).rechazo,
              RechazoMovimiento::SinDisponible);
    // Takes the last 100.00, so the contract stands at 1,100.00 and the key has nothing available.
    ASSERT_TRUE(Reglas(*con).GrabaCambio(contrato_, Cambio(QStringLiteral("AM"), "100.00"), {}).ok);
    // A paid estimate moves its amount from committed to exercised: the figure stays.
    PagoObra p;
    p.fecha = QDate(2026, 7, 3);
    p.importe = TextoAMoneda(QStringLiteral("250.00"));
    ASSERT_TRUE(Reglas(*con).GrabaPago(contrato_, p).ok);
    // The extension took internal number 1, so this payment is number 2.
    p.interno = 2;
    p.orden = QStringLiteral("OP-1");
    p.version = VersionMovimiento(2);
    ASSERT_TRUE(Reglas(*con).RegistraOrdenPago(contrato_, p, {}).ok);
    // Of the 1,500.00, the works now hold 850.00 committed and 250.00 exercised, and the receipt
    // 400.00, which still leaves zero. Counting the paid 250.00 as both committed and exercised,
    // or as neither, would change this figure.
    EXPECT_EQ(CifrasObra(*con).Figuras(contrato_.cuenta, contrato_.ccosto, 1, Total(), Presupuesto())->disponible, Moneda());
    // A new contract on the key finds nothing left.
    DatosContrato otro = contrato_;
    otro.folio = 2;
    otro.contrato = QStringLiteral("LP-002/2026");
    // One cent is enough to show that the key is used up for other contracts as well, not just for
    // extensions of this one.
    otro.importe = TextoAMoneda(QStringLiteral("0.01"));
    ContratoObra contratos(*con);
    contratos.presupuestado = Presupuesto();
    EXPECT_EQ(contratos.GrabaContrato(otro, {}, {}).rechazo, RechazoContrato::SinDisponible);
}

PROVEXA_INSTANCIA_MOTORES(MovimientoObraPrueba);

}  // namespace
