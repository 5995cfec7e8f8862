// Replenishments of the paying cash office on a small company with an accounting database:
// the checks before Generar, the days claimed with the entry's data, the bank counters, the
// journal entry, cancellation giving the days back, a failure part-way, and two workstations
// replenishing one day.

#include <gtest/gtest.h>

#include <QThread>
#include <set>
#include <thread>

#include "base_caja_pagadora.h"
#include "accountinglink/polizas_bancos.h"
#include "core/bitacora.h"
#include "core/folios.h"
#include "core/version_documento.h"
#include "treasury/caja/reposicion_caja.h"
#include "treasury/pagos/cheque.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/poliza_pago.h"

namespace provexa::pruebas {
namespace {

using namespace caja;
using namespace caja::textos_reposicion;

// The work's user, whom the audit entries name.
constexpr long kUsuarioReposicion = 7;

// The base leaves one day already replenished by entry E-3, two days waiting (350.26 and 200.50),
// and a bank whose next cheque is 150 and next transfer 20. The helpers flatten rows of both
// databases into strings, so a test can compare whole states around a call.
class ReposicionCaja : public PruebaCajaPagadora {
protected:
    void SetUp() override
    {
        PruebaCajaPagadora::SetUp();
        // A skip or fatal failure in the base only leaves the base's SetUp, so it is tested here
        // before any day is seeded.
        if (IsSkipped() || HasFatalFailure()) return;
        DiasPagadosCaja();
    }
    // Builds a request that passes validation, claiming the days waiting at the moment of the
    // call. Those days are stale once their rows are saved again, so a test that needs a current
    // request must call this again.
    DatosReposicion Reposicion(int32_t folio, int32_t numero = 40)
    {
        DatosReposicion d;
        d.folio = folio;
        d.fecha = QDate(2026, 4, 20);
        d.tipoPoliza = QStringLiteral("E");
        d.nombreTipo = QStringLiteral("EGRESOS");
        d.numeroPoliza = numero;
        d.usuario = 1;
        d.ctaBanco = QStringLiteral("1102 01 001");
        d.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
        d.numeroCheque = 150;
        d.ctaCaja = QStringLiteral("5101 01 002");
        d.nombreCaja = QStringLiteral("CAJA PAGADORA");
        d.beneficiario = QStringLiteral("CAJA PAGADORA");
        d.concepto = QStringLiteral("REPOSICION DE CAJA");
        d.paraAbono = true;
        const auto dias = DiasPorReponer(con);
        EXPECT_TRUE(dias);
        for (const DiaReposicion& x : dias.value_or(std::vector<DiaReposicion>{})) {
            d.dias.push_back(x);
            d.total = *Moneda::Suma(d.total, x.importe);
        }
        d.textoTotal = d.total.Texto();
        return d;
    }
    // One string per day in date order: status, type, entry number and cash account. A claimed day
    // reads P|E|40|5101 01 002, and a day given back reads ||0|.
    QStringList Dias()
    {
        return FilasCaja(QStringLiteral("SELECT CJP_Estatus, CJP_TipoPoliza, CJP_NoPoliza, CJP_CtaCaja FROM "
                                        "CXP_CajaPagadoraPago ORDER BY CJP_Fecha"));
    }
    // Next cheque and next transfer number in one string: 150/20 becomes 151/20 when a cheque is
    // taken.
    QString Contadores()
    {
        return ValorContable(QStringLiteral("SELECT FOLIO FROM BANCOS WHERE CUENTA = '1102 01 001'")).toString() +
               QLatin1Char('/') +
               ValorContable(QStringLiteral("SELECT FOLIOT FROM BANCOS WHERE CUENTA = '1102 01 001'")).toString();
    }
    // Lines of an E entry as account, D or H, amount and PCONCILIA, leaving out rows whose PCNC1
    // is 0. Amounts pass through Moneda, so 550.76 reads 550.7600 whatever format the engine
    // returns. A failed query gives an empty list, as an entry without lines does.
    QStringList Poliza(int numero)
    {
        QStringList l;
        const auto rs = contable->Ejecuta(
            QStringLiteral("SELECT PCUENTA, PDH, PIMP, PCONCILIA FROM [Polizas Diario] WHERE PTPOL = 'E' AND PNPOL = ? "
                           "AND PCNC1 > 0 ORDER BY PCNC1"),
            {numero});
        for (; rs && !rs->EOF_(); rs->MoveNext())
            l << rs->Campo(0).toString().trimmed() + QLatin1Char('|') + rs->Campo(1).toString().trimmed() +
                     QLatin1Char('|') + TextoAMoneda(rs->Campo(2).toString()).Texto() + QLatin1Char('|') +
                     rs->Campo(3).toString().trimmed();
        return l;
    }
};

TEST_P(ReposicionCaja, OnceRechazosEnSuOrden)
{
    using namespace pagos::textos_cheque;
    struct Caso {
        std::function<void(DatosReposicion&)> cambia;
        QString mensaje;
        CampoReposicion campo;
    };
    // Several cases show what is really checked: type and bank are refused for a blank name while
    // their codes remain, a beneficiary of spaces counts as missing, and a zero total is answered
    // as missing days although both days are still listed.
    const Caso casos[] = {
        {[](DatosReposicion& d) { d.folio = 0; }, kFaltaFolioCheque, CampoReposicion::Folio},
        {[](DatosReposicion& d) { d.fecha = {}; }, kFaltaFecha, CampoReposicion::Fecha},
        {[](DatosReposicion& d) { d.nombreTipo.clear(); }, kFaltaTipoPoliza, CampoReposicion::Tipo},
        {[](DatosReposicion& d) { d.numeroPoliza = 0; }, kFaltaNumero, CampoReposicion::Numero},
        {[](DatosReposicion& d) { d.usuario = 0; }, kFaltaUsuario, CampoReposicion::Usuario},
        {[](DatosReposicion& d) { d.nombreBanco.clear(); }, kFaltaBanco, CampoReposicion::Banco},
        {[](DatosReposicion& d) { d.numeroCheque = 0; }, kFaltaCheque, CampoReposicion::Cheque},
        {[](DatosReposicion& d) { d.ctaCaja.clear(); }, kFaltaCaja, CampoReposicion::Caja},
        {[](DatosReposicion& d) { d.beneficiario = QStringLiteral("  "); }, kFaltaBeneficiario,
         CampoReposicion::Beneficiario},
        {[](DatosReposicion& d) { d.total = Moneda(); }, kFaltaDias, CampoReposicion::Dias},
    };
    for (const Caso& c : casos) {
        DatosReposicion d = Reposicion(1);
        c.cambia(d);
        const auto r = ValidaReposicion(d, false);
        ASSERT_TRUE(r) << c.mensaje.toStdString();
        EXPECT_EQ(r->mensaje, c.mensaje);
        EXPECT_EQ(r->campo, c.campo);
    }
    // The second argument marks the replenishment as cancelled, which refuses even a request with
    // nothing missing.
    EXPECT_EQ(ValidaReposicion(Reposicion(1), true)->mensaje, kCancelado);
    EXPECT_FALSE(ValidaReposicion(Reposicion(1), false));
}

// A replenishment saved without Generar (a loader, another window) is refused as Generar refuses
// one without a date or without days, with its message; nothing is stored and no day is taken.
TEST_P(ReposicionCaja, GuardadaSinGenerarRechazaLoQueGenerarRechaza)
{
    const struct {
        const char* caso;
        std::function<void(DatosReposicion&)> cambia;
        QString mensaje;
    } casos[] = {
        {"sin fecha", [](DatosReposicion& d) { d.fecha = {}; }, pagos::textos_cheque::kFaltaFecha},
        {"sin dias", [](DatosReposicion& d) { d.dias.clear(); }, kFaltaDias},
    };
    const QStringList dias = Dias();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DatosReposicion d = Reposicion(1);
        c.cambia(d);
        // With no ValidaReposicion in front, the refusal must come from the save itself. The case
        // without days keeps its total of 550.76, so the list is checked and not just the sum.
        const ResultadoGuardaReposicion r = GuardaReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), d);
        EXPECT_EQ(r.estado, ResultadoGuardaReposicion::Estado::Rechazado);
        EXPECT_EQ(r.mensaje.toStdString(), c.mensaje.toStdString());
        EXPECT_EQ(FilasCaja(QStringLiteral("SELECT CPR_Folio FROM CXP_CajaPagadoraReposicion")), QStringList());
        EXPECT_EQ(Dias(), dias);
        EXPECT_EQ(Contadores(), QStringLiteral("150/20"));
    }
}

// Days whose amounts sum past the total's column are refused by name before anything is stored.
TEST_P(ReposicionCaja, TotalQueNoCabeEnSuColumnaSeRechaza)
{
    DatosReposicion d = Reposicion(1);
    const Moneda grande = TextoAMoneda(QStringLiteral("60000000000000.00"));
    d.dias = {{QDate(2026, 4, 1), grande, 0}, {QDate(2026, 4, 2), grande, 0}};
    // The addition itself succeeds, giving 120000000000000.00, so the refusal comes from the
    // validator and not from an overflow in Moneda.
    d.total = *Moneda::Suma(grande, grande);
    const auto r = ValidaReposicion(d, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensaje, pagos::textos_documentos::kTotalExcede);
    EXPECT_EQ(r->campo, CampoReposicion::Dias);
}

// The steps form one sequence: cheque, repeated Generar, cancellation, repeated cancellation,
// transfer. Each relies on the rows and counters the one before it left.
TEST_P(ReposicionCaja, GeneraCancelaYVuelveAOfrecerLosDias)
{
    EXPECT_EQ(DiasPorReponer(con)->size(), 2u);
    DatosReposicion d = Reposicion(1);
    // New requests pass true here; a stored one passes false together with the version it was read
    // with.
    ResultadoGeneraReposicion g = GeneraReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), d, true, false);
    EXPECT_FALSE(g.rechazo);
    EXPECT_EQ(g.mensaje, pagos::textos_cheque::kGenerada);
    EXPECT_TRUE(g.limpia);
    EXPECT_EQ(Dias(), (QStringList{QStringLiteral("P|E|3|1101 01"), QStringLiteral("P|E|40|5101 01 002"),
                                   QStringLiteral("P|E|40|5101 01 002")}));
    EXPECT_TRUE(DiasPorReponer(con)->empty());
    EXPECT_EQ(Contadores(), QStringLiteral("151/20"));
    // The entry balances, with 550.76 debited to the cash account and credited to the bank.
    // PCONCILIA is 0 on both lines for a cheque.
    EXPECT_EQ(Poliza(40), (QStringList{QStringLiteral("5101 01 002|D|550.7600|0"), QStringLiteral("1102 01 001|H|550.7600|0")}));
    EXPECT_EQ(AuditoriasCaja(modulo_bitacora::kReposicionCajaPagadora, accion_bitacora::kNuevo), 1);
    EXPECT_EQ(AuditoriasCaja(modulo_bitacora::kReposicionCajaPagadora, accion_bitacora::kPolizaOImpresion), 1);
    // Amounts are compared as whole ten-thousandths, 350.26 as 3502600, which keeps each engine's
    // decimal format out of the comparison.
    EXPECT_EQ(FilasCaja(QStringLiteral("SELECT CPRD_Folio, CAST(CPRD_Importe * 10000 AS INTEGER) FROM "
                                       "CXP_CajaPagadoraReposicionDet ORDER BY CPRD_Fecha")),
              (QStringList{QStringLiteral("1|3502600"), QStringLiteral("1|2005000")}));

    // Generar on the stored live replenishment writes no company row: the entry exists.
    bool ok = false;
    auto guardada = LeeReposicion(con, 1, ok);
    ASSERT_TRUE(ok && guardada);
    EXPECT_EQ(guardada->datos.dias.size(), 2u);
    EXPECT_TRUE(guardada->datos.paraAbono);
    DatosReposicion mostrada = guardada->datos;
    // Validation refuses a blank type or bank name and a zero user, so these are filled in first;
    // X is enough as a name.
    mostrada.nombreTipo = QStringLiteral("EGRESOS");
    mostrada.usuario = 1;
    mostrada.nombreBanco = mostrada.nombreCaja = QStringLiteral("X");
    mostrada.textoTotal = mostrada.total.Texto();
    EXPECT_EQ(GeneraReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), mostrada, false, false, guardada->version).mensaje, textos_poliza_pago::kYaExiste);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraReposicion")).toInt(), 1);

    // Cancelled: the days are offered again without entry data; the entry and counter stay.
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(CancelaReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), guardada->datos, guardada->version));
    // The user is told to cancel the entry in the accounting system because cancelling here leaves
    // its two lines in place, as checked below.
    EXPECT_EQ(dialogos.Textos().last(),
              QStringLiteral("Cheque cancelado con éxito.\n\nDebe cancelar la póliza E-40 20/04/2026 en Vantrel."));
    EXPECT_EQ(Dias(), (QStringList{QStringLiteral("P|E|3|1101 01"), QStringLiteral("||0|"), QStringLiteral("||0|")}));
    EXPECT_EQ(DiasPorReponer(con)->size(), 2u);
    EXPECT_EQ(Contadores(), QStringLiteral("151/20"));
    EXPECT_EQ(Poliza(40).size(), 2);
    // A window still showing it live is told it was cancelled.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    // The version passed was read before the cancellation, so it no longer matches the stored row.
    EXPECT_FALSE(CancelaReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), guardada->datos, guardada->version));
    EXPECT_EQ(dialogos.Textos().last(), kReposicionCancelada);

    // Replenished again by transfer: its counter moves, under the next folio when 1 is taken.
    DatosReposicion t = Reposicion(1, 41);
    t.transferencia = true;
    t.numeroCheque = 20;
    g = GeneraReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), t, true, false);
    EXPECT_EQ(g.mensaje, pagos::textos_cheque::kGenerada +
                             QStringLiteral("\nEl folio 1 ya ha sido utilizado por otra reposición. El folio actual "
                                            "se cambiará a: 2"));
    // The cancelled replenishment still holds folio 1. The request is updated in place, so the
    // caller sees the folio really stored.
    EXPECT_EQ(t.folio, 2);
    EXPECT_EQ(Contadores(), QStringLiteral("151/21"));
    // The fourth field is PCONCILIA, 1 for a transfer where the cheque had 0. With no entry,
    // value(0) gives an empty string and the check fails without reading past the list.
    EXPECT_EQ(Poliza(t.numeroPoliza).value(0).section(QLatin1Char('|'), 3), QStringLiteral("1"));
}

// Generar from a window whose replenishment another workstation cancelled meanwhile writes
// nothing, while its days are offered again.
TEST_P(ReposicionCaja, GenerarDeUnaReposicionCanceladaSeRechaza)
{
    // Saved without Generar, so no journal entry exists yet and the last check can tell whether
    // the late Generar wrote one.
    DatosReposicion d = Reposicion(1);
    ASSERT_EQ(GuardaReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), d).estado, ResultadoGuardaReposicion::Estado::Guardado);
    bool ok = false;
    auto cargada = LeeReposicion(con, 1, ok);
    ASSERT_TRUE(ok && cargada);
    DatosReposicion mostrada = cargada->datos;
    mostrada.nombreTipo = QStringLiteral("EGRESOS");
    mostrada.usuario = 1;
    mostrada.nombreBanco = mostrada.nombreCaja = QStringLiteral("X");
    mostrada.textoTotal = mostrada.total.Texto();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(CancelaReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), cargada->datos, cargada->version));
    // The days are free again, so the refusal below rests on the outdated version and not on days
    // already taken.
    EXPECT_EQ(DiasPorReponer(con)->size(), 2u);
    dialogos.Limpia();
    EXPECT_TRUE(GeneraReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), mostrada, false, false, cargada->version).mensaje.isEmpty());
    EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});
    EXPECT_TRUE(Poliza(40).isEmpty());
}

// Three situations run in turn: a day changed after it was read, a write that fails half-way, and
// two sessions after the same days. The first two must leave tables and counters as found, because
// the next one starts from them.
TEST_P(ReposicionCaja, DiaCambiadoOFallaNoGuardanNada)
{
    // A day saved again since it was read refuses the save.
    DatosReposicion d = Reposicion(1);
    // Advances the version of the 11/04 row and leaves its amount and status alone, so the version
    // is what refuses the save.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CajaPagadoraPago SET ") + SumaVersion() +
                             QStringLiteral(" WHERE CJP_Fecha = '2026-04-11 00:00:00'")));
    ResultadoGeneraReposicion g = GeneraReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), d, true, false);
    ASSERT_TRUE(g.rechazo);
    EXPECT_EQ(g.rechazo->mensaje, kDiaYaRepuesto);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraReposicion")).toInt(), 0);
    EXPECT_EQ(Contadores(), QStringLiteral("150/20"));

    // A failure after the days are written leaves nothing.
    d = Reposicion(1);
    // The request was read again just above; the old one would be refused for its version before
    // reaching the failing update.
    FallaCaja(QStringLiteral("CXP_CajaPagadoraPago"), QStringLiteral("UPDATE"));
    dialogos.Limpia();
    g = GeneraReposicion(ContextoSesion(con, contable, gEmpClave, kUsuarioReposicion), d, true, false);
    EXPECT_FALSE(g.limpia);
    EXPECT_FALSE(dialogos.mostrados.empty());
    QuitaFallaCaja(QStringLiteral("CXP_CajaPagadoraPago"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraReposicion")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraReposicionDet")).toInt(), 0);
    EXPECT_EQ(Dias().mid(1), (QStringList{QStringLiteral("||0|"), QStringLiteral("||0|")}));
    EXPECT_EQ(Contadores(), QStringLiteral("150/20"));

    if (!EsPostgres()) return;  // two sessions at once need the server
    // While this workstation holds the payout turn, two others replenish the same days.
    DatosReposicion b = Reposicion(1, 50), c = Reposicion(1, 51);
    // The turn must be held before the threads start, and this transaction keeps it until the
    // commit below.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(BloqueaEleccionFolio(*con, pagos::kTurnoPagos));
    ResultadoGuardaReposicion rb, rc;
    // Each workstation takes its cheque number on its own accounting connection.
    const auto guarda = [this](DatosReposicion& d) {
        auto propia = AbreContable();
        // Each thread opens its own treasury connection, as a shared one would put both saves in a
        // single session. The callback makes the bank number come from the thread's own accounting
        // connection.
        return GuardaReposicion(ContextoSesion(base->Abre(), contable, gEmpClave, kUsuarioReposicion), d, {}, [&propia](const QString& cuenta, bool transferencia, long minimo) {
            return TomaFolioBancoEn(*propia, cuenta, transferencia, minimo);
        });
    };
    std::thread tb([&] { rb = guarda(b); });
    std::thread tc([&] { rc = guarda(c); });
    // Gives both threads time to reach the held turn. The expected outcome does not depend on
    // their getting there.
    QThread::msleep(300);
    // Releases the turn the threads wait for, so it must precede the joins. An ASSERT would return
    // with joinable threads, whose destructors end the process.
    EXPECT_TRUE(con->CommitTrans());
    tb.join();
    tc.join();
    // Either thread may win, so the results are compared as a set; two equal results would
    // collapse into one element and fail.
    EXPECT_EQ(std::set({int(rb.estado), int(rc.estado)}),
              std::set({int(ResultadoGuardaReposicion::Estado::Guardado), int(ResultadoGuardaReposicion::Estado::Rechazado)}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraReposicion")).toInt(), 1);
}

PROVEXA_INSTANCIA_MOTORES(ReposicionCaja);

}  // namespace
}  // namespace provexa::pruebas
