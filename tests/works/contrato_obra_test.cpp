// Saving and cancelling a works contract on both engines: the budget check at the limit, the
// contract number, a failure at the ledger row, two workstations taking folios and one available
// amount, an account-only company, movements that stop a cancellation and a stale cancel.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <thread>

#include "base_obras.h"
#include "core/folios.h"
#include "core/parametros.h"
#include "core/version_documento.h"
#include "platform/sql/procedimientos.h"
#include "works/contrato_obra.h"

using namespace provexa;
using namespace provexa::obras;
using namespace provexa::pruebas;

namespace {

// Saves and cancels works contracts through ContratoObra, then reads the tables to see what was
// left in them: the contract row, the committed amounts and the ledger. NuevoContrato supplies a
// complete contract, Reglas fixes the budget and the date, and Cargado reads a saved contract back
// with the version that a cancellation compares. A refusal by a rule is expected as a
// RechazoContrato, a database failure as Ninguno with the reason on the connection. The final test
// checks the rules that need no database.
class ContratoObraPrueba : public PruebaObras {
protected:
    // Procedures are registered without naming a connection, so a replacement outlives its test;
    // left in place, the failing ledger writer could break the saves of later tests.
    void TearDown() override
    {
        // A test may have put another ledger writer in place.
        RegistraProcedimientosPresupuesto();
        PruebaObras::TearDown();
    }
    // A new contract as the window hands it over: folio shown, 1,000.00 on 5101 01 001 / 01 02 03.
    static DatosContrato NuevoContrato(int32_t folio = 1, const QString& numero = QStringLiteral("LP-001/2026"))
    {
        DatosContrato c;
        // Only the folio the window showed: the save gives another if this one has been taken
        // meanwhile.
        c.folio = folio;
        c.contrato = numero;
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
        c.estatus = QStringLiteral("A");
        return c;
    }
    // The rules on a connection with a fixed authorised budget and date.
    static ContratoObra Reglas(sql::Conexion& c, const char* presupuesto = "1500.00")
    {
        ContratoObra r(c);
        const Moneda p = TextoAMoneda(QString::fromLatin1(presupuesto));
        // The amount is captured by value because the rules outlive this function, and it is given
        // for whatever key is asked, so the budget never depends on the accounting database.
        r.presupuestado = [p](const QString&, const QString&) { return std::optional<Moneda>(p); };
        // One day after the contract's own date of 20 May, so that a check can tell which of the
        // two was stored.
        r.hoy = QDate(2026, 5, 21);
        return r;
    }
    // Counts whole tables, so it suits only tests that have written no rows of their own. Between
    // them the four tables hold the contract, the current and the monthly commitment, and the
    // ledger.
    void EsperaNadaEscrito()
    {
        EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VD_ControldeObra")), 0);
        EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VDPresupuestoComprometido")), 0);
        EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_PresupuestoComprometido")), 0);
        EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VDReporteSolicPago")), 0);
    }
    DatosContrato Cargado(int32_t folio)
    {
        // ok tells a failed read from a folio that does not exist. Since EXPECT_TRUE does not stop
        // the test, value_or keeps an empty result from being dereferenced.
        bool ok = false;
        const auto c = LeeContratoObra(*con, folio, ok);
        EXPECT_TRUE(ok && c);
        return c.value_or(DatosContrato{});
    }
};

TEST_P(ContratoObraPrueba, ElDisponibleJustoPasaYUnCentavoMasNo)
{
    // 1,500.00 authorised, 499.99 taken by another contract: 1,000.01 available.
    FilaObra otro;
    otro.folio = 1;
    otro.importe = QStringLiteral("499.99");
    otro.contrato = QStringLiteral("OTRO");
    InsertaFilaObra(otro);
    ComprometeObraDePrueba("499.99", QStringLiteral("5101 01 001"), QStringLiteral("01 02 03"), QDate(2026, 5, 20));

    DatosContrato c = NuevoContrato(2);
    // One cent over the 1,000.01 available; the count of 1 below is the other contract's row
    // alone.
    c.importe = TextoAMoneda(QStringLiteral("1000.02"));
    ResultadoContrato r = Reglas(*con).GrabaContrato(c, {}, QStringLiteral("PAPELERIA"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.rechazo, RechazoContrato::NoSuficiente);
    EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VD_ControldeObra")), 1);

    c.importe = TextoAMoneda(QStringLiteral("1000.01"));
    // The three texts are figures as a window would show them. The refusal above was reached with
    // none given, so the check does not rest on them.
    r = Reglas(*con).GrabaContrato(c, {QStringLiteral("1,500.00"), QStringLiteral("0.00"), QStringLiteral("1,000.01")},
                                   QStringLiteral("PAPELERIA"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.folio, 2);
    // Folio 2 was asked for and was free, so the user need not be told of another number.
    EXPECT_FALSE(r.folioCambiado);
    const DatosContrato g = Cargado(2);
    EXPECT_EQ(g.contrato, QStringLiteral("LP-001/2026"));
    EXPECT_EQ(g.importe, TextoAMoneda(QStringLiteral("1000.01")));
    EXPECT_EQ(g.estatus, QStringLiteral("A"));
    EXPECT_EQ(g.finEjecucion, QDate(2026, 9, 30));
    // The movement is dated with hoy, 21 May, not with the contract's date.
    EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT OBR_FechaMov FROM COM_VD_ControldeObra WHERE OBR_Folio = 2"))),
              QDate(2026, 5, 21));
    EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT OBR_NoOrdendePago FROM COM_VD_ControldeObra WHERE OBR_Folio = 2"))),
              QStringLiteral("NoOrdPago"));
    // Committed under the cost centre (the account is not coupled), current and from May on,
    // beside the other contract's.
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1500.00")));
    EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT PRE_CCosto FROM COM_VDPresupuestoComprometido"))), QStringLiteral("01 02 03"));
    // The month is a number made of year and month, so MIN gives the first month committed: May
    // 2026.
    EXPECT_EQ(Valor(QStringLiteral("SELECT MIN(PRE_AAAAMM) FROM COM_PresupuestoComprometido")).toInt(), 202605);
    // One ledger row of kind 3 with the contractor, the amount and the budget item of the account.
    const auto rs = con->Ejecuta(QStringLiteral("SELECT QPC_Tipo, QPC_Beneficiario, QPC_Comprometido, QPC_Partida, "
                                                "QPC_CCosto, QPC_Mes, QPC_Programa FROM COM_VDReporteSolicPago"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(QStringLiteral("QPC_Tipo")).toInt(), 3);
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("QPC_Beneficiario"))), QStringLiteral("CONSTRUCTORA DEL VALLE"));
    EXPECT_EQ(TextoAMoneda(NuloATexto(rs->Campo(QStringLiteral("QPC_Comprometido")))), TextoAMoneda(QStringLiteral("1000.01")));
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("QPC_Partida"))), QStringLiteral("01 0"));
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("QPC_CCosto"))), QStringLiteral("01 02 03"));
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("QPC_Mes"))), QStringLiteral("05"));
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("QPC_Programa"))), QStringLiteral("P01 OBRA PUBLICA"));
    // A second row would mean that the save wrote the ledger twice; the other contract has none,
    // because it was inserted without a save.
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF_());
}

// A contract handed to its save by any caller is refused as the capture refuses it, with its
// message: a required field empty, or an execution period that does not end after it starts.
TEST_P(ContratoObraPrueba, LoQueLaCapturaRehusaNoSeGraba)
{
    // Each case spoils one thing in a contract that is otherwise valid, so the refusal can be put
    // down to that change. Blanks alone count as an empty field, a default QDate as a missing
    // date, and a period that ends on the day it starts is refused like one that ends before.
    const struct {
        const char* caso;
        std::function<void(DatosContrato&)> cambia;
        RechazoContrato rechazo;
        QString mensaje;
    } casos[] = {
        {"sin numero de contrato", [](DatosContrato& c) { c.contrato = QStringLiteral("  "); }, RechazoContrato::FaltaCampo,
         textos_contrato::kCapturarCampo},
        {"sin fecha", [](DatosContrato& c) { c.fecha = {}; }, RechazoContrato::FaltaCampo, textos_contrato::kCapturarCampo},
        {"sin contratista", [](DatosContrato& c) { c.contratista.clear(); }, RechazoContrato::FaltaCampo,
         textos_contrato::kCapturarCampo},
        {"sin cuenta", [](DatosContrato& c) { c.cuenta.clear(); }, RechazoContrato::FaltaCampo,
         textos_contrato::kCapturarCampo},
        {"sin fin de ejecucion", [](DatosContrato& c) { c.finEjecucion = {}; }, RechazoContrato::FaltaCampo,
         textos_contrato::kCapturarCampo},
        {"fin antes del inicio", [](DatosContrato& c) { c.finEjecucion = QDate(2026, 5, 31); },
         RechazoContrato::FechasIncorrectas, textos_contrato::kFechasIncorrectas},
        {"fin el dia del inicio", [](DatosContrato& c) { c.finEjecucion = c.inicioEjecucion; },
         RechazoContrato::FechasIncorrectas, textos_contrato::kFechasIncorrectas},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        DatosContrato c = NuevoContrato();
        k.cambia(c);
        const ResultadoContrato r = Reglas(*con).GrabaContrato(c, {}, {});
        EXPECT_FALSE(r.ok);
        // Compared as int and std::string so that a failure prints readable values.
        EXPECT_EQ(int(r.rechazo), int(k.rechazo));
        EXPECT_EQ(TextoRechazoContrato(r.rechazo).toStdString(), k.mensaje.toStdString());
        EsperaNadaEscrito();
    }
    // The same contract unchanged is accepted, which shows that the refusals above came from the
    // changes and not from the base data.
    EXPECT_TRUE(Reglas(*con).GrabaContrato(NuevoContrato(), {}, {}).ok);
}

TEST_P(ContratoObraPrueba, ElNumeroDeUnContratoCanceladoEstaLibreYElDeUnoActivoNo)
{
    FilaObra cancelado;
    cancelado.folio = 1;
    cancelado.contrato = QStringLiteral("LP-001/2026");
    cancelado.estatus = QStringLiteral("B");
    InsertaFilaObra(cancelado);
    bool ok = false;
    // Nothing found with ok true means the number is free; ok false would mean that the search
    // itself failed, and must not be taken for a free number.
    EXPECT_FALSE(ContratoConNumero(*con, QStringLiteral("LP-001/2026"), ok));
    EXPECT_TRUE(ok);
    ASSERT_TRUE(Reglas(*con).GrabaContrato(NuevoContrato(2), {}, {}).ok);
    const auto usado = ContratoConNumero(*con, QStringLiteral("LP-001/2026"), ok);
    ASSERT_TRUE(usado);
    EXPECT_EQ(usado->folio, 2);

    // Typed while it was free, taken by another workstation before the save: nothing written.
    const ResultadoContrato r = Reglas(*con, "9000").GrabaContrato(NuevoContrato(3), {}, {});
    EXPECT_FALSE(r.ok);
    // With 9000 authorised and 1000 committed the money is enough, so only the repeated number can
    // stop this save.
    EXPECT_EQ(r.rechazo, RechazoContrato::NumeroUtilizado);
    EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VD_ControldeObra")), 2);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1000")));
}

TEST_P(ContratoObraPrueba, UnaFallaEnElRenglonDelLibroNoDejaNada)
{
    // Puts a ledger writer in place that fails on each call, so the save breaks part-way and has
    // to undo whatever it has already written.
    sql::RegistraProcedimiento(QStringLiteral("COM_VD_ActualizaReporteCompromisoObra"),
                               [](sql::LlamadaProcedimiento& p) { return p.Falla(50000, QStringLiteral("falla del libro")); });
    const ResultadoContrato r = Reglas(*con).GrabaContrato(NuevoContrato(), {}, {});
    EXPECT_FALSE(r.ok);
    // Ninguno here does not mean success: no rule refused the contract, the database failed. A
    // caller has to look at ok first and then at the connection's errors.
    EXPECT_EQ(r.rechazo, RechazoContrato::Ninguno);
    EXPECT_FALSE(con->Errors().isEmpty());
    // The failed save must close its own transaction, or the next one on this connection would
    // start inside it.
    EXPECT_FALSE(con->EnTransaccion());
    EsperaNadaEscrito();
}

TEST_P(ContratoObraPrueba, DosGrabacionesNoGastanElMismoDisponible)
{
    // Both windows showed 1,500.00 available; the second save finds 500.00 left.
    ASSERT_TRUE(Reglas(*con).GrabaContrato(NuevoContrato(1, QStringLiteral("A-1")), {}, {}).ok);
    // A connection of its own, as another workstation has; it sees the first save only because
    // that was committed.
    auto otra = base->Abre();
    // The window still asks for folio 1 and 1000.00, but the available amount is worked out again
    // at the save: 1500 - 1000 = 500.
    const ResultadoContrato r = Reglas(*otra).GrabaContrato(NuevoContrato(1, QStringLiteral("A-2")), {}, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.rechazo, RechazoContrato::NoSuficiente);
    EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VD_ControldeObra")), 1);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1000")));
    // With 1000 authorised and 1000 committed nothing is left, which has its own refusal, distinct
    // from an amount that is merely too small.
    EXPECT_EQ(Reglas(*otra, "1000").GrabaContrato(NuevoContrato(1, QStringLiteral("A-2")), {}, {}).rechazo,
              RechazoContrato::SinDisponible);
}

TEST_P(ContratoObraPrueba, DosEstacionesQueGrabanALaVezTomanFoliosDistintos)
{
    // The other workstation holds the folio turn with folio 1 written, then commits.
    auto otra = base->Abre();
    // The turn is taken inside a transaction so that it stays held until the commit below.
    ASSERT_TRUE(otra->BeginTrans());
    ASSERT_TRUE(BloqueaEleccionFolio(*otra, QStringLiteral("COM_VD_ControldeObra")));
    QVariantList v;
    for (int i = 0; i < 35; ++i) v << QStringLiteral(" ");
    v[0] = 1;
    v[2] = QStringLiteral("OTRA");
    // Another account than the contract's, so what the two saves compete for is the folio.
    v[14] = QStringLiteral("1102 01 001");
    v[22] = QStringLiteral("100");
    v[32] = QStringLiteral("ALTA");
    ASSERT_TRUE(sql::EjecutaProcedimiento(*otra, QStringLiteral("COM_VD_SPCapturaControldeObra"), v));

    std::atomic<bool> terminado{false};
    ResultadoContrato r;
    std::thread t([&] {
        // The thread opens its own connection; sharing one would put its save inside another
        // transaction.
        auto propia = base->Abre();
        r = Reglas(*propia).GrabaContrato(NuevoContrato(1), {}, {});
        terminado = true;
    });
    // Gives the other save time to start and reach the turn before its state is looked at.
    QThread::msleep(300);
    EXPECT_FALSE(terminado.load());  // it waits for the turn
    // The commit has to come before the join: the thread waits for the turn that this transaction
    // holds, so joining first would block both.
    ASSERT_TRUE(otra->CommitTrans());
    t.join();
    ASSERT_TRUE(r.ok);
    // The save asked for 1, found it written once the turn was released, and took 2; folioCambiado
    // lets the window say so.
    EXPECT_EQ(r.folio, 2);
    EXPECT_TRUE(r.folioCambiado);
    EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VD_ControldeObra")), 2);
}

TEST_P(ContratoObraPrueba, EmpresaPorCuentaGrabaYCancelaConLaMismaClave)
{
    // With this parameter the commitment is kept by account alone, so the key stored below has an
    // empty cost centre. The cancellation must build the same key, or the 1000 would stay
    // committed.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    // A supervision account is locked with the contract's, once, and holds no commitment.
    DatosContrato c = NuevoContrato();
    c.cuentaSupervision = QStringLiteral("1102 01 001");
    ASSERT_TRUE(Reglas(*con).GrabaContrato(c, {}, {}).ok);
    EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT OBR_CuentaSupervision FROM COM_VD_ControldeObra"))),
              QStringLiteral("1102 01 001"));
    EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT PRE_CCosto FROM COM_VDPresupuestoComprometido"))), QString());
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1000")));
    const ResultadoContrato r = Reglas(*con).CancelaContrato(Cargado(1), QStringLiteral("PAPELERIA"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(ComprometidoCuentaObra(), Moneda());
    // The release brings the amount down to 0 on the row the save made: the row is neither deleted
    // nor joined by a negative one under another key.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_VDPresupuestoComprometido")).toInt(), 1);
    EXPECT_EQ(NuloATexto(Valor(QStringLiteral("SELECT OBR_Estatus FROM COM_VD_ControldeObra WHERE OBR_Folio = 1"))),
              QStringLiteral("B"));
    const auto rs = con->Ejecuta(QStringLiteral("SELECT QPC_Beneficiario, QPC_Comprometido, QPC_Saldo FROM COM_VDReporteSolicPago "
                                                "ORDER BY QPC_Consecutivo DESC"));
    // The newest ledger row comes first, and it is the cancellation's: -1000 against the 1000 of
    // the save, which leaves a balance of 0.
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(NuloATexto(rs->Campo(QStringLiteral("QPC_Beneficiario"))), textos_contrato::kCancelada);
    EXPECT_EQ(TextoAMoneda(NuloATexto(rs->Campo(QStringLiteral("QPC_Comprometido")))), TextoAMoneda(QStringLiteral("-1000")));
    EXPECT_EQ(TextoAMoneda(NuloATexto(rs->Campo(QStringLiteral("QPC_Saldo")))), Moneda());
    // Its amount is available again.
    EXPECT_TRUE(Reglas(*con).GrabaContrato(NuevoContrato(2, QStringLiteral("OTRO")), {}, {}).ok);
}

TEST_P(ContratoObraPrueba, LaCancelacionPideQueNoHayaMovimientosActivosYLaVersionCargada)
{
    ASSERT_TRUE(Reglas(*con).GrabaContrato(NuevoContrato(), {}, {}).ok);
    FilaObra am;
    // A movement of the same folio, active by default. It is written directly and commits nothing,
    // so the committed amount stays at the contract's 1000.
    am.interno = 1;
    am.tipo = QStringLiteral("AM");
    am.importeMov = QStringLiteral("50");
    InsertaFilaObra(am);
    EXPECT_EQ(Reglas(*con).CancelaContrato(Cargado(1), {}).rechazo, RechazoContrato::TieneMovimientos);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1000")));

    // A cancelled movement does not stop it, but a contract changed since it was loaded does.
    Ejecuta(QStringLiteral("UPDATE COM_VD_ControldeObra SET OBR_Estatus = 'B' WHERE OBR_FolioInterno = 1"));
    // Kept from before the version changes below, as a window left open would keep it.
    const DatosContrato viejo = Cargado(1);
    // Raises the version of the contract's own row (interno 0), as a save from another workstation
    // would.
    Ejecuta(QStringLiteral("UPDATE COM_VD_ControldeObra SET VersionFila = VersionFila + 1 WHERE OBR_FolioInterno = 0"));
    const ResultadoContrato r = Reglas(*con).CancelaContrato(viejo, {});
    EXPECT_EQ(r.rechazo, RechazoContrato::Modificado);
    EXPECT_EQ(TextoRechazoContrato(r.rechazo), kDocumentoModificado);
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1000")));

    // Loaded afresh, the same contract carries the current version and can be cancelled.
    ASSERT_TRUE(Reglas(*con).CancelaContrato(Cargado(1), {}).ok);
    EXPECT_EQ(ComprometidoCuentaObra(), Moneda());
    // A second window that still shows it active: told it is already cancelled, nothing released
    // twice.
    EXPECT_EQ(Reglas(*con).CancelaContrato(viejo, {}).rechazo, RechazoContrato::YaDeBaja);
    EXPECT_EQ(ComprometidoCuentaObra(), Moneda());
}

// The budget read from the accounting database that cannot be read stops the cancellation:
// nothing released, no ledger row carrying 0.00 assigned.
TEST_P(ContratoObraPrueba, UnPresupuestoQueLaContabilidadNoDaDetieneLaCancelacion)
{
    // Saved with the fixed budget of Reglas, so this step does not need the accounting database.
    ASSERT_TRUE(Reglas(*con).GrabaContrato(NuevoContrato(), {}, {}).ok);
    const int filasLibro = CuentaFilasObra(QStringLiteral("COM_VDReporteSolicPago"));
    // The contract's account takes its budget by cost centre.
    EjecutaContable(QStringLiteral("DROP TABLE [Presupuestos Adicionales]"));
    // Built without Reglas so that presupuestado keeps its default, which reads the accounting
    // database where the table has just been dropped.
    ContratoObra reglas(*con);
    reglas.hoy = QDate(2026, 5, 21);
    EXPECT_FALSE(reglas.CancelaContrato(Cargado(1), {}).ok);
    EXPECT_FALSE(con->EnTransaccion());
    EXPECT_EQ(ComprometidoCuentaObra(), TextoAMoneda(QStringLiteral("1000")));
    // Compared with the count taken after the save, because that save already left a ledger row of
    // its own.
    EXPECT_EQ(CuentaFilasObra(QStringLiteral("COM_VDReporteSolicPago")), filasLibro);
}

TEST(ContratoObraReglas, CamposFechasEImportes)
{
    std::array<QString, 15> textos;
    for (auto& t : textos) t = QStringLiteral("x");
    EXPECT_EQ(CampoFaltanteContrato(textos), -1);
    // Positions 9 and 12 are both empty and the lower one is given, so the window can go to the
    // first field to fill in; -1 means none is missing.
    textos[9] = QStringLiteral("  ");
    textos[12] = QString();
    EXPECT_EQ(CampoFaltanteContrato(textos), 9);
    // The end must be strictly later than the start: the same day fails and the next day passes.
    EXPECT_FALSE(PeriodoEjecucionCorrecto(QDate(2026, 1, 5), QDate(2026, 1, 5)));
    EXPECT_FALSE(PeriodoEjecucionCorrecto(QDate(2026, 1, 5), QDate(2026, 1, 4)));
    EXPECT_TRUE(PeriodoEjecucionCorrecto(QDate(2026, 1, 5), QDate(2026, 1, 6)));
    const Moneda mil = TextoAMoneda(QStringLiteral("1000.00"));
    // The available amount comes first and the contract's second. An equal amount passes, one cent
    // more does not, and with zero available even 0.01 gets the refusal for nothing left.
    EXPECT_EQ(ChecaImporteContrato(mil, mil), RechazoContrato::Ninguno);
    EXPECT_EQ(ChecaImporteContrato(mil, TextoAMoneda(QStringLiteral("1000.01"))), RechazoContrato::NoSuficiente);
    EXPECT_EQ(ChecaImporteContrato(Moneda(), TextoAMoneda(QStringLiteral("0.01"))), RechazoContrato::SinDisponible);
    EXPECT_EQ(ImporteObra(QStringLiteral("$1,234.56")), TextoAMoneda(QStringLiteral("1234.56")));
    // Text past the limit gives no amount instead of a cut or wrapped one; the second value would
    // not fit a 64-bit integer even before scaling.
    EXPECT_FALSE(ImporteObra(QStringLiteral("100000000000000")));
    EXPECT_FALSE(ImporteObra(QStringLiteral("99999999999999999999")));
    EXPECT_EQ(NivelesDeClaveObra(QStringLiteral("5101 01 001"), {4, 2, 3}), QStringList({"5101", "01", "001"}));
    // The result has one entry for each width. The key runs out after two levels, so the third is
    // empty, and so is the fourth, whose width is 0.
    EXPECT_EQ(NivelesDeClaveObra(QStringLiteral("01 02"), {2, 2, 2, 0}), QStringList({"01", "02", "", ""}));
}

// Runs the fixture's tests on each engine; ContratoObraReglas is a plain TEST and runs once.
PROVEXA_INSTANCIA_MOTORES(ContratoObraPrueba);

}  // namespace
