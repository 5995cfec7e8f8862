// Cash-desk lists of cheques on each engine: the search filters, a save with its rows, states,
// audit entry and printout, a folio or a cheque taken meanwhile, a failure that stores nothing,
// the cancellation and its refusals, two workstations at once, and the window as a user on a
// 1366x768 screen works it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <deque>
#include <set>
#include <thread>

#include "base_cheques_entregados.h"
#include "core/folios.h"
#include "core/forms/registro_formas.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/frm_cheques_entrega_caja.h"
#include "treasury/pagos/documentos_pago.h"

namespace provexa::pruebas {
namespace {

using namespace pagos;
using namespace pagos::textos_cheques_entregados;

// The work's user, whom the audit entries name.
constexpr long kUsuarioEntregaCaja = 7;

using ListasCaja = PruebaChequesEntregados;

// Takes the folio column of each row, in the order of the rows. An empty optional gives an empty
// list, the same as a search with no matches, so a test that needs to tell the two apart must
// check the optional itself.
QStringList FoliosDeRenglonesCaja(const std::optional<std::vector<QStringList>>& renglones)
{
    QStringList l;
    if (renglones)
        for (const QStringList& r : *renglones) l << r.value(columna_cheques::kFolio);
    return l;
}

// Runs one table of filters twice: first over the issued cheques, then, once all four available
// cheques are saved in one list, over those at the cash desk. Both searches must answer alike, in
// rows and in order.
TEST_P(ListasCaja, FiltrosDeAmbasBusquedas)
{
    struct Caso {
        FiltroCheques filtro;
        QStringList folios;
    };
    // An empty text or a zero number leaves that field out of the search, so each case below sets
    // just the fields it is about.
    const auto filtro = [](const char* tipo, int32_t numero, int32_t cheque, const char* concepto,
                           const char* beneficiario) {
        return FiltroCheques{QString::fromUtf8(tipo), numero, cheque, QString::fromUtf8(concepto),
                             QString::fromUtf8(beneficiario)};
    };
    // Cheque 4 is cancelled and is never expected. " E " finds the same as "E", so the filter is
    // trimmed. Conditions add up: 31 is the policy number of cheque 1, which is of type E, so "D"
    // with 31 finds nothing.
    const std::vector<Caso> casos = {
        {filtro("", 0, 0, "", ""), {"1", "2", "3", "5"}},
        {filtro(" E ", 0, 0, "", ""), {"1", "2", "5"}},
        {filtro("", 32, 0, "", ""), {"2"}},
        {filtro("", 0, 152, "", ""), {"3"}},
        // "%" and "_" are matched as they are, not as wildcards.
        {filtro("", 0, 0, "50%", ""), {"1"}},
        {filtro("", 0, 0, "_", ""), {"3"}},
        {filtro("", 0, 0, "%", ""), {"1"}},
        {filtro("", 0, 0, " facturas ", ""), {"2"}},
        {filtro("", 0, 0, "", "O'BRIEN"), {"2"}},
        {filtro("E", 0, 0, "", "PAPELERA"), {"1", "5"}},
        {filtro("D", 31, 0, "", ""), {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FoliosDeRenglonesCaja(BuscaChequesGenerados(con, c.filtro)), c.folios)
            << c.filtro.tipo.toStdString() << c.filtro.concepto.toStdString() << c.filtro.beneficiario.toStdString();
    // The optional is checked here because front() and back() need rows; the table above compares
    // folios alone, and this pins the text of the columns: date as dd/MM/yyyy, amount with
    // thousands separators and two decimals.
    const auto generados = BuscaChequesGenerados(con, {});
    ASSERT_TRUE(generados);
    EXPECT_EQ(generados->front(), (QStringList{"1", "E", "31", "02/04/2026", "PAPELERA DEL NORTE", "1,000.75"}));
    EXPECT_EQ(generados->back().value(columna_cheques::kImporte), QStringLiteral("12,345,678.90"));

    // At the cash desk the same filters find the same cheques (the concept is the cheque's).
    EXPECT_TRUE(FoliosDeRenglonesCaja(BuscaChequesEnCaja(con, {})).isEmpty());
    // Only available cheques can go into a list, so cheque 4 is left out. The last argument is the
    // total as text, which the audit entry repeats; where no audit text is checked, "x" will do.
    ASSERT_EQ(GuardaListaCaja(con, kUsuarioEntregaCaja, 1, QDate(2026, 4, 5), {1, 2, 3, 5}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Guardado);
    for (const Caso& c : casos)
        EXPECT_EQ(FoliosDeRenglonesCaja(BuscaChequesEnCaja(con, c.filtro)), c.folios)
            << c.filtro.tipo.toStdString() << c.filtro.concepto.toStdString() << c.filtro.beneficiario.toStdString();
    // Listing a cheque moves it from one search to the other: with all four at the desk, the
    // issued search has nothing left.
    EXPECT_TRUE(FoliosDeRenglonesCaja(BuscaChequesGenerados(con, {})).isEmpty());
}

// Follows one list through its whole path: validation, next folio, save, the rows and states left
// in the database, the audit entry, reading it back and printing what was read.
TEST_P(ListasCaja, GuardaRenglonesEstadosBitacoraEImpresion)
{
    // Each call breaks a single rule, so the message or field returned shows which check refused
    // it. The third passes a default amount as the total, and the answer points to the search
    // field.
    EXPECT_EQ(ValidaListaCaja(0, QDate(2026, 4, 5), TextoAMoneda("1"), false)->mensaje, kFaltaFolio);
    EXPECT_EQ(ValidaListaCaja(1, QDate(), TextoAMoneda("1"), false)->mensaje, kFaltaFechaCaja);
    EXPECT_EQ(ValidaListaCaja(1, QDate(2026, 4, 5), Moneda(), false)->campo, CampoLista::Busqueda);
    EXPECT_EQ(ValidaListaCaja(1, QDate(2026, 4, 5), TextoAMoneda("1"), true)->mensaje, kListaCancelada);
    // An empty result means the list may be saved.
    EXPECT_FALSE(ValidaListaCaja(1, QDate(2026, 4, 5), TextoAMoneda("1"), false));

    // With no lists stored the numbering starts at 1; after the save below it must answer 2.
    EXPECT_EQ(SiguienteFolioListaCaja(con), 1);
    // The cheques go in as 3, 1 on purpose: the list read back further down has cheque 3 as its
    // second row, so its order does not follow the order of this argument.
    const ResultadoEntrega r = GuardaListaCaja(con, kUsuarioEntregaCaja, 1, QDate(2026, 4, 5), {3, 1}, QStringLiteral("1,099.90"));
    ASSERT_EQ(r.estado, ResultadoEntrega::Estado::Guardado);
    EXPECT_EQ(r.folio, 1);
    // Each item is the cheque's folio, its state and, after the slash, a mark that stays "-" until
    // a supplier day takes it. In these tests G is issued, C at the cash desk, E delivered and B
    // cancelled.
    EXPECT_EQ(Estados(), QStringLiteral("1:C/ 2:G/- 3:C/ 4:B/- 5:G/-"));
    // The cheques' stored values, the amount with its four decimals.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CHC_Folio, CHC_FolioCheque, CHC_TipoPoliza, CHC_NoPoliza, "
                                   "CAST(CHC_Importe * 10000 AS INTEGER), CHC_Beneficiario FROM CXP_ChequesEntCaja "
                                   "ORDER BY CHC_FolioCheque")),
              (QStringList{"1|1|E|31|10007500|PAPELERA DEL NORTE", "1|3|D|5|991525|FERRETERIA SUR"}));
    // The list's own date and, below, the policy's date are separate columns; both are compared as
    // QDate and not as text.
    EXPECT_EQ(NuloAFecha(Valor(QStringLiteral("SELECT CHC_Fecha FROM CXP_ChequesEntCaja WHERE CHC_FolioCheque = 1"))),
              QDate(2026, 4, 5));
    EXPECT_EQ(
        NuloAFecha(Valor(QStringLiteral("SELECT CHC_FechaPoliza FROM CXP_ChequesEntCaja WHERE CHC_FolioCheque = 3"))),
        QDate(2026, 4, 3));
    // Counts the matching audit entries: module 10, action 1 for a save (the cancellation test
    // looks for action 2), with the text built from the folio and the total passed to the save.
    EXPECT_EQ(Bitacora(10, 1, QStringLiteral("Listado de Cheque No.: 1 Total: 1,099.90")), 1);
    EXPECT_EQ(SiguienteFolioListaCaja(con), 2);

    // The read has two outcomes to report: ok says whether it worked, the optional whether the
    // list exists. Folio 2 below shows the difference, with no list but ok still true.
    bool ok = false;
    const auto lista = LeeListaCaja(con, 1, ok);
    ASSERT_TRUE(ok && lista);
    EXPECT_EQ(lista->fecha, QDate(2026, 4, 5));
    EXPECT_FALSE(lista->cancelado);
    ASSERT_EQ(lista->renglones.size(), 2u);
    // Cheque 3 is stored as 99.1525 (991525 in the query above) and shown with two decimals,
    // 99.15.
    EXPECT_EQ(lista->renglones[1], (QStringList{"3", "D", "5", "03/04/2026", "FERRETERIA SUR", "99.15"}));
    EXPECT_FALSE(LeeListaCaja(con, 2, ok));
    EXPECT_TRUE(ok);

    // The printout works from this structure alone. The row of cheque 5, which is not in the
    // stored list, is added by hand to get a large amount into the total: 1,000.75 + 99.15 +
    // 12,345,678.90 = 12,346,778.80.
    ImpresionCheques p;
    p.titulo = kImpresionCaja;
    p.fecha = lista->fecha;
    p.folio = 1;
    p.firma = true;
    p.renglones = lista->renglones;
    p.renglones.push_back({"5", "E", "33", "04/04/2026", "PAPELERA DEL NORTE", "12,345,678.90"});
    ASSERT_TRUE(ImprimeListaCheques(p));
    // Whole lines are compared, so each row must come out with its columns in the heading's order
    // and nothing between them but a space.
    const QStringList l = LineasPdf();
    const QString texto = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(l.contains(QStringLiteral("Listado de Cheques entregados a Caja el 5 de Abril de 2026")))
        << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Folio: 1"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Folio Tipo No. Poliza Fecha Beneficiario Importe"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("1 E 31 02/04/2026 PAPELERA DEL NORTE 1,000.75"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("3 D 5 03/04/2026 FERRETERIA SUR 99.15"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("5 E 33 04/04/2026 PAPELERA DEL NORTE 12,345,678.90")))
        << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Total 12,346,778.80"))) << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Cheques entregados: 3"))) << texto.toStdString();
    // With firma set, the signature caption closes the document, after the total and the count.
    EXPECT_EQ(l.last(), QStringLiteral("Recibió")) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("CANCELADO")));
    // A cancelled list says so after its folio.
    p.cancelado = true;
    // Only the flag changes between the two printouts, so the mark can come from nowhere else.
    ASSERT_TRUE(ImprimeListaCheques(p));
    EXPECT_TRUE(LineasPdf().contains(QStringLiteral("Folio: 1 * * CANCELADO * *")));
}

// The steps build on each other: the two good saves at the start are what the later refusals and
// the failure must leave untouched, in states, rows and audit entries.
TEST_P(ListasCaja, FolioOChequeTomadosYFallaSinRastro)
{
    ASSERT_EQ(GuardaListaCaja(con, kUsuarioEntregaCaja, 1, QDate(2026, 4, 5), {1}, QStringLiteral("1,000.75")).estado,
              ResultadoEntrega::Estado::Guardado);
    // Folio 1 was taken by another workstation: stored under 2.
    ResultadoEntrega r = GuardaListaCaja(con, kUsuarioEntregaCaja, 1, QDate(2026, 4, 5), {2}, QStringLiteral("250.10"));
    ASSERT_EQ(r.estado, ResultadoEntrega::Estado::Guardado);
    // The folio asked for is only a proposal. Callers must go on with r.folio, the one really
    // stored.
    EXPECT_EQ(r.folio, 2);
    EXPECT_EQ(FolioCambiado(1, 2),
              QStringLiteral("\nEl folio 1 ya ha sido utilizado por otro listado. El folio actual se cambiará a: 2"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CHC_Folio, CHC_FolioCheque FROM CXP_ChequesEntCaja ORDER BY CHC_Folio")),
              (QStringList{"1|1", "2|2"}));
    // A cheque listed meanwhile, or cancelled: the list is refused whole.
    for (int32_t cheque : {1, 4}) {
        // Cheque 3 is available and comes first in the list, yet it must still be G afterwards:
        // one cheque that cannot be taken turns down the others too.
        r = GuardaListaCaja(con, kUsuarioEntregaCaja, 3, QDate(2026, 4, 5), {3, cheque}, QStringLiteral("x"));
        EXPECT_EQ(r.estado, ResultadoEntrega::Estado::Rechazado);
        EXPECT_EQ(r.mensaje, NoDisponible(cheque));
    }
    // r still holds the last round, cheque 4. The literal pins the wording, which the comparison
    // with NoDisponible alone would not.
    EXPECT_EQ(r.mensaje, QStringLiteral("El cheque 4 ya no está disponible, Verifique..."));
    EXPECT_EQ(Estados(), QStringLiteral("1:C/ 2:C/ 3:G/- 4:B/- 5:G/-"));

    // A failure after the claim stores nothing.
    FallaAlEscribir(QStringLiteral("CXP_ChequesEntCaja"));
    // Clears the earlier dialogs so that the check below sees only the failure's. A refusal comes
    // back as a message in the result, while a database failure is also shown to the user.
    dialogos.Limpia();
    r = GuardaListaCaja(con, kUsuarioEntregaCaja, 3, QDate(2026, 4, 5), {3, 5}, QStringLiteral("x"));
    EXPECT_EQ(r.estado, ResultadoEntrega::Estado::Falla);
    EXPECT_FALSE(dialogos.mostrados.empty());
    QuitaFalla(QStringLiteral("CXP_ChequesEntCaja"));
    // Cheques 3 and 5 are back to G although the save had already claimed them, so claim and rows
    // share one transaction. The counts of 2 below are the two good saves.
    EXPECT_EQ(Estados(), QStringLiteral("1:C/ 2:C/ 3:G/- 4:B/- 5:G/-"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_ChequesEntCaja")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 10")).toInt(), 2);
}

// A list for the cash desk, or a day delivered to suppliers, saved by any caller is refused as
// Grabar refuses it, with its message: no folio, no date, no cheque; nothing changes.
TEST_P(ListasCaja, GuardarSinLaVentanaRechazaLoQueGrabarRechaza)
{
    const QString antes = Estados();
    // The calls are stored as functions and run inside the loop, so that each one happens under
    // its own trace and against the states taken at the start.
    const struct {
        const char* caso;
        std::function<ResultadoEntrega()> guarda;
        QString mensaje;
    } casos[] = {
        {"lista sin folio", [this] { return GuardaListaCaja(con, kUsuarioEntregaCaja, 0, QDate(2026, 4, 5), {1}, QStringLiteral("x")); },
         textos_cheques_entregados::kFaltaFolio},
        {"lista sin fecha", [this] { return GuardaListaCaja(con, kUsuarioEntregaCaja, 1, QDate(), {1}, QStringLiteral("x")); },
         textos_cheques_entregados::kFaltaFechaCaja},
        {"lista sin cheques", [this] { return GuardaListaCaja(con, kUsuarioEntregaCaja, 1, QDate(2026, 4, 5), {}, QStringLiteral("x")); },
         textos_cheques_entregados::kFaltaCheques},
        {"dia sin fecha", [this] { return GuardaDiaEntrega(con, kUsuarioEntregaCaja, QDate(), {1}, {}, QStringLiteral("x")); },
         textos_cheques_entregados::kFaltaFechaProveedor},
        {"dia sin cheques", [this] { return GuardaDiaEntrega(con, kUsuarioEntregaCaja, QDate(2026, 4, 6), {}, {}, QStringLiteral("x")); },
         textos_cheques_entregados::kFaltaCheques},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const ResultadoEntrega r = c.guarda();
        EXPECT_EQ(r.estado, ResultadoEntrega::Estado::Rechazado);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(r.mensaje.toStdString(), c.mensaje.toStdString());
        EXPECT_EQ(Estados(), antes);
        EXPECT_EQ(Filas(QStringLiteral("SELECT CHC_Folio FROM CXP_ChequesEntCaja")), QStringList());
    }
}

// A list can be cancelled only while its cheques are still at the cash desk. The test moves cheque
// 2 out to a supplier day and back again to see the same cancellation refused and then accepted.
TEST_P(ListasCaja, CancelacionYSusRechazos)
{
    ASSERT_EQ(GuardaListaCaja(con, kUsuarioEntregaCaja, 1, QDate(2026, 4, 5), {1, 2}, QStringLiteral("1,250.85")).estado,
              ResultadoEntrega::Estado::Guardado);
    // Kept to compare at the end: listing and cancelling bring cheque 1 back to G, so its state
    // alone would not reveal that it changed.
    const int64_t version =
        Valor(QStringLiteral("SELECT VersionFila FROM CXP_Cheques WHERE CHE_Folio = 1")).toLongLong();
    // No to either question: nothing.
    for (const std::deque<Respuesta>& respuestas :
         {std::deque{Respuesta::Si, Respuesta::No}, std::deque{Respuesta::No}}) {
        // Answers are used in order, one per question. The first round agrees and then declines,
        // the second declines at once, so both questions are covered.
        dialogos.respuestas = respuestas;
        EXPECT_FALSE(CancelaListaCaja(con, kUsuarioEntregaCaja, 1, QString()));
    }
    EXPECT_EQ(Estados(), QStringLiteral("1:C/ 2:C/ 3:G/- 4:B/- 5:G/-"));

    // One cheque delivered: refused, nothing changes.
    ASSERT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaCaja, QDate(2026, 4, 6), {2}, {}, QStringLiteral("250.10")).estado,
              ResultadoEntrega::Estado::Guardado);
    // Both questions get a yes here, so the refusal can only come from the state of the cheques.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_FALSE(CancelaListaCaja(con, kUsuarioEntregaCaja, 1, QString()));
    EXPECT_EQ(dialogos.Textos().last(), kNoCancelable);
    EXPECT_EQ(Estados(), QStringLiteral("1:C/ 2:E/E 3:G/- 4:B/- 5:G/-"));

    // Taken out of its day, the list can be cancelled again: its cheques back to G, its rows B.
    ASSERT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaCaja, QDate(2026, 4, 6), {5}, {2}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Rechazado);  // cheque 5 is not at the cash desk: the day stays
    // Puts cheque 5 at the cash desk, the one thing the day's save above lacked; the same call
    // then goes through. Its first list of cheques is added to the day and its second taken out,
    // which returns cheque 2 to C, not to G.
    ASSERT_EQ(GuardaListaCaja(con, kUsuarioEntregaCaja, 2, QDate(2026, 4, 6), {5}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Guardado);
    ASSERT_EQ(GuardaDiaEntrega(con, kUsuarioEntregaCaja, QDate(2026, 4, 6), {5}, {2}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Guardado);
    EXPECT_EQ(Estados(), QStringLiteral("1:C/ 2:C/ 3:G/- 4:B/- 5:E/E"));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(CancelaListaCaja(con, kUsuarioEntregaCaja, 1, QStringLiteral("1,250.85")));
    EXPECT_EQ(dialogos.Textos().last(), kCancelada);
    // Only the cheques of list 1 go back to G. Cheque 5 belongs to list 2 and keeps its delivery.
    EXPECT_EQ(Estados(), QStringLiteral("1:G/- 2:G/- 3:G/- 4:B/- 5:E/E"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT CHC_Estatus FROM CXP_ChequesEntCaja WHERE CHC_Folio = 1")),
              QStringList{"B"});
    EXPECT_EQ(Bitacora(10, 2, QStringLiteral("Listado Cheques No.: 1 Total: 1,250.85")), 1);
    // The cheque window that loaded cheque 1 before its trip to the cash desk is stale now.
    EXPECT_GT(Valor(QStringLiteral("SELECT VersionFila FROM CXP_Cheques WHERE CHE_Folio = 1")).toLongLong(), version);
    bool ok = false;
    EXPECT_TRUE(LeeListaCaja(con, 1, ok)->cancelado);

    // A second cancellation (a window that still shows the list) is told it changed.
    dialogos.Limpia();
    // Both questions are answered again because the list's state is checked after them. The
    // message differs from the one for delivered cheques.
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_FALSE(CancelaListaCaja(con, kUsuarioEntregaCaja, 1, QString()));
    EXPECT_EQ(dialogos.Textos().last(), kDocumentoModificado);
    // The cheques go into a new list.
    EXPECT_EQ(GuardaListaCaja(con, kUsuarioEntregaCaja, 3, QDate(2026, 4, 7), {1, 2}, QStringLiteral("x")).estado,
              ResultadoEntrega::Estado::Guardado);
    EXPECT_EQ(Estados(), QStringLiteral("1:C/ 2:C/ 3:G/- 4:B/- 5:E/E"));
}

TEST_P(ListasCaja, DosEstacionesAlMismoTiempo)
{
    if (!EsPostgres()) GTEST_SKIP() << "two sessions at once need the server";
    // While this workstation holds the payout turn, B and C list cheque 1 under folio 1 and D
    // lists cheque 2 under folio 1: one of B and C gets cheque 1, the other is refused, and D's
    // list takes the next folio.
    ASSERT_TRUE(con->BeginTrans());
    // The turn is held inside the open transaction, so the three saves started below have to wait
    // until it ends.
    ASSERT_TRUE(BloqueaEleccionFolio(*con, kTurnoPagos));
    ResultadoEntrega rb, rc, rd;
    // Each thread opens its own connection, since sharing one would not give separate sessions.
    // The cheques are copied into the thread because the parameter is gone once this lambda
    // returns; the result is written by reference and may be read only after join.
    const auto estacion = [this](ResultadoEntrega& r, std::vector<int32_t> cheques) {
        return std::thread([this, &r, cheques] {
            auto otra = base->Abre();
            r = GuardaListaCaja(otra, kUsuarioEntregaCaja, 1, QDate(2026, 4, 5), cheques, QStringLiteral("x"));
        });
    };
    std::thread b = estacion(rb, {1}), c = estacion(rc, {1}), d = estacion(rd, {2});
    // Gives the three threads time to reach the lock. The checks below hold for any order in which
    // they then get their turn.
    QThread::msleep(300);
    // Ends the wait. It is an EXPECT and not an ASSERT because leaving the test before the joins
    // would destroy running threads, which ends the whole program.
    EXPECT_TRUE(con->CommitTrans());
    b.join();
    c.join();
    d.join();
    // Compared as a multiset because either B or C may win cheque 1; only the mix of two saved and
    // one refused is fixed.
    EXPECT_EQ(std::multiset({int(rb.estado), int(rc.estado), int(rd.estado)}),
              std::multiset({int(ResultadoEntrega::Estado::Guardado), int(ResultadoEntrega::Estado::Guardado),
                             int(ResultadoEntrega::Estado::Rechazado)}));
    EXPECT_EQ((rb.estado == ResultadoEntrega::Estado::Rechazado ? rb : rc).mensaje, NoDisponible(1));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CHC_Folio, COUNT(*) FROM CXP_ChequesEntCaja GROUP BY CHC_Folio ORDER BY 1")),
              (QStringList{"1|1", "2|1"}));
    EXPECT_EQ(Estados(), QStringLiteral("1:C/ 2:C/ 3:G/- 4:B/- 5:G/-"));
}

// Value-parameterized tests run only once instantiated; this gives the suite its engines. The
// window's fixture is a suite of its own and needs the same line after its tests.
PROVEXA_INSTANCIA_MOTORES(ListasCaja);

// Adds to the database fixture what the window needs: the registered forms, and a way to open the
// form by name as the application does.
class VentanaListaCaja : public PruebaChequesEntregados {
protected:
    void SetUp() override
    {
        PruebaChequesEntregados::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked about here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraFormasTesoreria();
    }
    // Returns null if the form did not open or is of another class, and the caller must assert on
    // it. The size checks are EXPECTs because ASSERT cannot be used in a function that returns a
    // value.
    frmChequesEntregaCaja* Abre()
    {
        auto* f = qobject_cast<frmChequesEntregaCaja*>(AbreForma(
            QStringLiteral("frmChequesEntregaCaja"), QStringLiteral("CHENTREGADOSCAJA"), {}, Presentacion::Propia));
        if (f) {
            // At its own size, which fits the main window of a 1366x768 screen.
            EXPECT_LE(f->width(), 1366);
            EXPECT_LE(f->height(), 700);
            f->show();
            // Qt gives keyboard focus only within the active window, and the searches that start
            // on leaving a field depend on focus.
            QApplication::setActiveWindow(f);
        }
        return f;
    }
};

// One session from start to end. Each step uses the grids as the one before left them, so the row
// numbers below depend on the order of the clicks.
TEST_P(VentanaListaCaja, ArmaGuardaMuestraYCancela)
{
    QPointer<frmChequesEntregaCaja> f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), kTituloCaja);
    EXPECT_EQ(f->txtFolio->CurrentText(), QStringLiteral("1"));
    EXPECT_EQ(f->txtFecha->Text().toDate(), QDate::currentDate());
    EXPECT_FALSE(f->btnNuevo->isEnabled());
    EXPECT_FALSE(f->btnCancelar->isEnabled());
    // The empty grid already shows a minimum of blank rows, which is why a double click can land
    // on a row without a cheque.
    EXPECT_EQ(f->Busqueda().Datos().Renglones(), kRenglonesListaMinimo);

    // Leaving the folio searches the issued cheques of type E.
    TecleaCampoEntregados(f->txtFolio, QStringLiteral("1"));
    // Cheque 3 is missing because it is of type D and the window starts with type E.
    EXPECT_EQ(FoliosDeRenglonesCaja(f->Busqueda().Renglones()), (QStringList{"1", "2", "5"}));
    TecleaCampoEntregados(f->txtTipo, QString());
    EXPECT_EQ(f->txtTipo->CurrentText(), QString());
    f->btnBuscar->click();
    EXPECT_EQ(FoliosDeRenglonesCaja(f->Busqueda().Renglones()), (QStringList{"1", "2", "3", "5"}));

    // A cheque leaves the search grid when it is added, and the rows below move up: from 1, 2, 3,
    // 5 row 0 takes cheque 1, and in the remaining 2, 3, 5 row 1 is cheque 3.
    DobleClicEntregados(f->fg, 0);  // cheque 1
    DobleClicEntregados(f->fg, 1);  // cheque 3
    DobleClicEntregados(f->fg, 5);  // an empty row: nothing
    EXPECT_EQ(FoliosDeRenglonesCaja(f->Entregados().Renglones()), (QStringList{"1", "3"}));
    EXPECT_EQ(FoliosDeRenglonesCaja(f->Busqueda().Renglones()), (QStringList{"2", "5"}));
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("1,099.90"));
    // Buscar offers cheque 1 again; a second time it is told and leaves the search grid.
    f->btnBuscar->click();
    DobleClicEntregados(f->fg, 0);
    EXPECT_EQ(dialogos.Textos(), QStringList{kDuplicado});
    EXPECT_EQ(FoliosDeRenglonesCaja(f->Busqueda().Renglones()), (QStringList{"2", "3", "5"}));
    DobleClicEntregados(f->fg, 0);  // cheque 2
    // 1,099.90 plus the 250.10 of cheque 2; the refused duplicate added nothing.
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("1,350.00"));
    if (!EsPostgres()) CapturaEntregados(f, QStringLiteral("frmChequesEntregaCaja"));
    // Removed after the question.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si};
    // Row 1 of the delivered grid is cheque 3, so the total falls by 99.15, from 1,350.00 to
    // 1,250.85.
    DobleClicEntregados(f->fgEntregados, 1);
    EXPECT_EQ(dialogos.Textos(), QStringList{kQuitar});
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("1,250.85"));

    dialogos.Limpia();
    // One click saves, prints and leaves the window ready for the next list: next folio, total at
    // zero and type E again.
    f->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kGuardadaCaja});
    EXPECT_EQ(Estados(), QStringLiteral("1:C/ 2:C/ 3:G/- 4:B/- 5:G/-"));
    const QStringList impreso = LineasPdf();
    EXPECT_TRUE(impreso.contains(QStringLiteral("Folio: 1")));
    EXPECT_TRUE(impreso.contains(QStringLiteral("Cheques entregados: 2")));
    EXPECT_TRUE(impreso.contains(QStringLiteral("Total 1,250.85")));
    EXPECT_EQ(f->txtFolio->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(f->txtTipo->CurrentText(), QStringLiteral("E"));

    // Folio 1 shown read-only; Grabar prints it again and writes nothing.
    TecleaCampoEntregados(f->txtFolio, QStringLiteral("1"));
    EXPECT_FALSE(f->fg->isEnabled());
    EXPECT_FALSE(f->txtBeneficiario->isEnabled());
    EXPECT_TRUE(f->btnCancelar->isEnabled());
    EXPECT_EQ(f->lblTotal->text(), QStringLiteral("1,250.85"));
    dialogos.Limpia();
    f->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kGuardadaCaja});
    EXPECT_TRUE(LineasPdf().contains(QStringLiteral("Folio: 1")));
    // Still the two rows of the first save, although the user saw the same message as then.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_ChequesEntCaja")).toInt(), 2);

    // Cancelar acts on the list on screen, so folio 1 is loaded again first.
    TecleaCampoEntregados(f->txtFolio, QStringLiteral("1"));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    f->btnCancelar->click();
    EXPECT_EQ(dialogos.Textos().last(), kCancelada);
    EXPECT_EQ(Estados(), QStringLiteral("1:G/- 2:G/- 3:G/- 4:B/- 5:G/-"));
    // The cancelled list keeps its folio, so the next one offered is 2 and not 1.
    EXPECT_EQ(f->txtFolio->CurrentText(), QStringLiteral("2"));

    // The cancelled list: shown with its mark, refused by Grabar, printed with the mark.
    TecleaCampoEntregados(f->txtFolio, QStringLiteral("1"));
    // isHidden looks at the label's own flag, whether or not its parents are on screen.
    EXPECT_FALSE(f->lblCancelado->isHidden());
    dialogos.Limpia();
    // A cancelled list cannot go through Grabar, not even to be printed again; Imprimir is the way
    // to get its copy.
    f->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kListaCancelada});
    f->btnImprimir->click();
    EXPECT_TRUE(LineasPdf().contains(QStringLiteral("Folio: 1 * * CANCELADO * *")));
    delete f;
}

PROVEXA_INSTANCIA_MOTORES(VentanaListaCaja);

}  // namespace
}  // namespace provexa::pruebas
