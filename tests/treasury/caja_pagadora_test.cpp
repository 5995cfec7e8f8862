// The paying cash office's dispatch lists and payment days on a small company: the dispatch
// grid's refusals, the save and cancellation of a list, a payment day saved, changed and
// printed, documents paid by two workstations at once, failures part-way, and both windows as
// a user on a 1366x768 screen drives them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QThread>
#include <QTest>
#include <set>
#include <thread>

#include "base_caja_pagadora.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/bitacora.h"
#include "core/folios.h"
#include "core/forms/registro_formas.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/frm_caja_pagadora_enviar.h"
#include "treasury/forms/frm_caja_pagadora_pagar.h"
#include "treasury/pagos/cadena_productiva.h"
#include "treasury/pagos/cheque.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/pago_cadena.h"

namespace provexa::pruebas {
namespace {

using namespace caja;
using namespace caja::textos_envio_caja;
using namespace caja::textos_dia_pago;
using pagos::RenglonDocumento;

// The work's user, whom the audit entries name.
constexpr long kUsuarioCajaPagadora = 7;

// Types a document into the dispatch grid's row as a user does: kind, year, folio with Enter.
void DocumentoEnEnvio(pagos::RejillaDocumentos& r, int fila, const QString& tipo, const QString& anio,
                      const QString& folio)
{
    // The kind goes into its cell in one step, while the year and the folio are typed one key at a
    // time and closed with Enter, because the grid looks a document up as its cells are entered.
    // The year comes before the folio, so the key is complete when the folio's Enter arrives.
    catalogos::RejillaDatos& d = r.Datos();
    d.PonCursor(fila, pagos::columna_documentos::kTipo);
    d.EscribeEnCelda(tipo);
    for (const auto& [columna, texto] :
         {std::pair{pagos::columna_documentos::kAnio, anio}, std::pair{pagos::columna_documentos::kFolio, folio}}) {
        // An empty year leaves its cell untouched, without even an Enter, as for a current-year
        // document.
        if (texto.isEmpty()) continue;
        d.PonCursor(fila, columna);
        for (QChar c : texto) d.Teclea(c);
        d.Tecla(catalogos::tecla::kEnter);
    }
}

// Fixture that runs each test once per database engine. Its helpers read the stored state back as
// text, one row per string with the columns joined by '|'. Amounts are multiplied by 10000 and
// cast to integers, so 50.2550 compares as 502550 and no decimal formatting enters the comparison.
class CajaPagadora : public PruebaCajaPagadora {
protected:
    // Dispatch 1: instalments 1 and 2 of order 1234 and the prior-year receipt 505; dispatch 2:
    // order 100.
    void DespachaDocumentos()
    {
        // The asked folios 1 and 2 hold on empty tables. When folio 1 is already taken, the saves
        // move on and the two lists are stored as 2 and 3, so a test that stores a list beforehand
        // must count from there.
        DatosEnvioCaja a = EnvioCaja(1, {DocCaja(1, 0, "1234-1", 1234, "300"), DocCaja(1, 0, "1234-2", 1234, "200.50"),
                                         DocCaja(4, 2024, "505", 5, "50.2550")});
        // The receipt gets its own name and account, so tests can tell it from the two
        // instalments. The apostrophe in the name also puts a quote through the save, the name
        // search and the printout.
        a.documentos[2].nombre = QStringLiteral("JUAN O'BRIEN");
        a.documentos[2].cuenta = QStringLiteral("2101 02");
        ASSERT_EQ(GuardaEnvioCaja(con, kUsuarioCajaPagadora, a).estado, ResultadoEnvioCaja::Estado::Guardada);
        DatosEnvioCaja b = EnvioCaja(2, {DocCaja(1, 0, "100", 100, "1000.75")});
        ASSERT_EQ(GuardaEnvioCaja(con, kUsuarioCajaPagadora, b).estado, ResultadoEnvioCaja::Estado::Guardada);
    }
    // The search rows whose reference is one of `claves`.
    std::vector<QStringList> Documentos(const QStringList& claves)
    {
        // Rows come in the search's order, not in the order of `claves`, and a reference that is
        // not waiting to be paid is simply absent. Tests that need a certain number of rows check
        // the size before they index.
        std::vector<QStringList> v;
        const auto todos = BuscaDocumentosCaja(con, {});
        EXPECT_TRUE(todos);
        // A failed search is recorded by the expectation above and then read as an empty list, so
        // the test goes on without dereferencing nothing.
        for (const QStringList& r : todos.value_or(std::vector<QStringList>{}))
            if (claves.contains(r.value(columna_dia_pago::kFolio))) v.push_back(r);
        return v;
    }
    // Reduces a search result to its references, in the order found. A search without a result
    // reads the same as one that matched no rows: an empty list.
    QStringList Referencias(const std::optional<std::vector<QStringList>>& renglones)
    {
        QStringList l;
        for (const QStringList& r : renglones.value_or(std::vector<QStringList>{})) l << r.value(columna_dia_pago::kFolio);
        return l;
    }
    // The stored payments of one day, such as "4|2024|505|5|502550": kind, year, reference,
    // document folio and amount in ten-thousandths. The order is by kind and then by reference as
    // text, whatever order the rows were saved in.
    QStringList Dia(const QDate& fecha)
    {
        return FilasCaja(QStringLiteral("SELECT CPD_TipoDoc, CPD_Anio, CPD_Referencia, CPD_FolioDoc, "
                                        "CAST(CPD_Total * 10000 AS INTEGER) FROM CXP_CajaPagadoraPagoDet WHERE CPD_Fecha = ? "
                                        "ORDER BY CPD_TipoDoc, CPD_Referencia"),
                         {fecha});
    }
    // The total kept in the day's header, in ten-thousandths. It is read apart from the rows so a
    // test can check that the two agree, for example 3000000 + 502550 = 3502550.
    qlonglong TotalDia(const QDate& fecha)
    {
        return Valor(QStringLiteral("SELECT CAST(CJP_Total * 10000 AS INTEGER) FROM CXP_CajaPagadoraPago WHERE "
                                    "CJP_Fecha = ?"),
                     {fecha})
            .toLongLong();
    }
};

// The limit is the stored amount digit for digit (through a double a large one was another
// amount); Null is 0. SQLite keeps a NUMERIC as a double itself: there only what a double holds
// is compared.
TEST_P(CajaPagadora, ElLimiteSeLeeExacto)
{
    // `cabeEnDoble` is false for the two amounts of 18 significant digits: a double is sure to
    // keep 15, so an engine that stores the amount as a double cannot give their last digits back.
    struct Caso {
        QVariant guardado;
        const char* limite;
        bool cabeEnDoble;
    } const casos[] = {
        {QStringLiteral("0.0001"), "0.0001", true},
        {QStringLiteral("1000.75"), "1000.75", true},
        {QStringLiteral("12345678901234.5678"), "12345678901234.5678", false},
        {QStringLiteral("99999999999999.9999"), "99999999999999.9999", false},
        {QVariant(), "0", true},
    };
    for (const Caso& c : casos) {
        LimiteCaja(c.guardado);
        // Even where the comparison is skipped, the limit has been written above; what is left out
        // is just the check of digits the engine did not keep.
        if (EsPostgres() || c.cabeEnDoble) {
            EXPECT_EQ(PoliticaCajaPagadora(con, gEmpClave).limite, TextoAMoneda(QString::fromLatin1(c.limite))) << c.limite;
        }
    }
}

// Runs a table of typed documents against a limit: each row expects either one refusal text or an
// accepted row with its amount and document folio. The chain and the cheque are inserted directly,
// so the grid meets them as stored facts and not as the result of another save.
TEST_P(CajaPagadora, RejillaDeEnvioRechazaYAceptaPorTipoYLimite)
{
    // A live chain holds order 100's twin folio 2024-120; a live cheque the receipt 77.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CadenaProductiva (CAP_Folio, CAP_Fecha, CAP_Estatus) "
                                            "VALUES (3, '2026-03-02 00:00:00', 'G')")));
    // The chain's kind 3, year 2024 and reference '120' are the key the grid will look for when
    // "OC Ant." 2024 120 is typed. Folio 3 and the date of the header reappear in the refusal as
    // "3 - 02/03/2026".
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CadenaProductivaDet (CPD_Folio, CPD_TipoDoc, CPD_Anio, "
                                            "CPD_Referencia, CPD_FolioDoc) VALUES (3, 3, 2024, '120', 120)")));
    struct Caso {
        const char* limite;
        const char* tipo;
        const char* anio;
        const char* folio;
        QString mensaje;    // the refusal, or nothing when accepted
        const char* importe;  // accepted: the amount shown
        const char* referencia;
    };
    // A refusal by the limit says where the limit is set, and what it is.
    const auto excede = [](const QString& mensaje, const char* limite) {
        // `limite` is the text as the message shows it, "1,000.74", not the plain "1000.74" that
        // is stored. The place where the limit is set follows the refusal on a second line.
        return mensaje + QStringLiteral("\nEl límite de la caja pagadora (%1) se fija en Datos Generales › Empresa › "
                                        "PERSONALIZABLES › Caja pagadora.")
                             .arg(QLatin1String(limite));
    };
    // The limit is inclusive: order 100 costs 1000.75, so a limit of 1000.75 accepts it and
    // 1000.74 refuses it. A limit of 0 is a real limit and refuses any positive amount; it does
    // not mean that there is none.
    const Caso casos[] = {
        {"1000.75", "Orden de Compra", "", "100", {}, "1,000.75", "100"},
        {"1000.74", "Orden de Compra", "", "100", excede(pagos::textos_documentos::kOrdenExcedeLimite, "1,000.74"), "", ""},
        {"0", "Orden de Compra", "", "1234-2", excede(pagos::textos_documentos::kOrdenExcedeLimite, "0.00"), "", ""},
        {"0", "RO Ant.", "2024", "505", excede(pagos::textos_documentos::kReciboExcedeLimite, "0.00"), "", ""},
        // An instalment takes its own amount and keeps its order's folio.
        {"5000", "Orden de Compra", "", "1234-2", {}, "200.50", "1234"},
        {"5000", "Orden de Compra", "", "1234", pagos::textos_documentos::kTieneParcialidades, "", ""},
        {"5000", "Orden de Compra", "", "100-1", pagos::textos_documentos::kSinParcialidades, "", ""},
        // Receipts go without their tax, less their retentions.
        {"5000", "Recibo Oficial", "", "77", {}, "90.00", "11"},
        {"5000", "RO Ant.", "2024", "505", {}, "50.26", "5"},
        {"5000", "OC Ant.", "2024", "120",
         QStringLiteral("Este Documento OC Ant. - 2024 - 120 Ya fue subido a cadena productiva: 3 - 02/03/2026, "
                        "Verifique..."),
         "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.folio + " limit " + c.limite);
        // The limit must be stored before the grid is built, because the grid receives the policy
        // in its constructor. A grid kept from one case to the next would still hold the earlier
        // limit.
        LimiteCaja(QString::fromLatin1(c.limite));
        pagos::RejillaDocumentos r(con, PoliticaCajaPagadora(con, gEmpClave), kTituloEnvio, {});
        r.Limpia();
        // Cleared after the grid is set up, so what is compared below was shown by the typing
        // alone.
        dialogos.Limpia();
        DocumentoEnEnvio(r, 0, QString::fromUtf8(c.tipo), QString::fromLatin1(c.anio), QString::fromLatin1(c.folio));
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
            // The cell shows two decimals: the receipt stored as 50.2550 reads 50.26 here,
            // although the saves further down keep its four decimals.
            EXPECT_EQ(r.Datos().Celda(0, pagos::columna_documentos::kImporte), QString::fromLatin1(c.importe));
            ASSERT_EQ(r.Documentos().size(), 1u);
            // The document folio is not the typed text: receipt "77" carries folio 11, "505"
            // carries 5, and instalment "1234-2" carries its order's 1234.
            EXPECT_EQ(r.Documentos()[0].folioDoc, QString::fromLatin1(c.referencia).toInt());
            EXPECT_FALSE(r.Documentos()[0].cuenta.isEmpty());
        } else {
            // Exactly one message is expected, and the refused row must not count as a document,
            // or a later save would take it along.
            EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
            EXPECT_TRUE(r.Documentos().empty());
        }
    }
    // A cheque that paid the receipt refuses it with its journal entry.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, "
                                            "CHE_Estatus) VALUES (9, '2026-03-05 00:00:00', 'E', 31, 'G')")));
    // Kind 2, year 0 and reference '77' are how a current-year receipt is keyed. The refusal
    // quotes the header inserted above: entry type E, number 31, 05/03/2026.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia) "
                                            "VALUES (9, 2, 0, '77')")));
    // The limit of the last case, 5000, is still in force and receipt 77 was accepted under it, so
    // the cheque is the one thing that has changed.
    pagos::RejillaDocumentos r(con, PoliticaCajaPagadora(con, gEmpClave), kTituloEnvio, {});
    r.Limpia();
    dialogos.Limpia();
    DocumentoEnEnvio(r, 0, QStringLiteral("Recibo Oficial"), {}, QStringLiteral("77"));
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("Este Documento Recibo Oficial - 77 Ya fue pagado. E 31 05/03/2026, Verifique...")});
}

// The steps build on one another and the folios depend on their order: 1 is the list without
// documents, 2 the two instalments and receipt 505, 3 order 100, and 4 receipt 77. Adding a save
// in between moves the folios that the later messages and cancellations name.
TEST_P(CajaPagadora, EnvioGuardaRechazaYCancela)
{
    // The checks before a save, in their order.
    EXPECT_EQ(ValidaEnvioCaja(EnvioCaja(0, {}), false)->mensaje, kFaltaFolioEnvio);
    // A valid folio with the date taken out, so the date is the first thing found missing. The
    // missing folio above is reported although that list has no documents either.
    DatosEnvioCaja sinFecha = EnvioCaja(1, {});
    sinFecha.fecha = {};
    EXPECT_EQ(ValidaEnvioCaja(sinFecha, false)->campo, CampoEnvioCaja::Fecha);
    // The second argument says that the list is already cancelled, which refuses it even with its
    // folio and date in place.
    EXPECT_EQ(ValidaEnvioCaja(EnvioCaja(1, {}), true)->mensaje, kEnvioCancelado);

    // A list without documents stores its header alone.
    DatosEnvioCaja vacia = EnvioCaja(1, {});
    ASSERT_EQ(GuardaEnvioCaja(con, kUsuarioCajaPagadora, vacia).estado, ResultadoEnvioCaja::Estado::Guardada);
    // Each text is list folio, list status, reference and document status. A list without
    // documents still gives one row, with the last two empty.
    EXPECT_EQ(EstadosCaja(), QStringList{QStringLiteral("1|G||")});
    DespachaDocumentos();  // under 1, taken: saved as 3, with the note
    // Folio 1 belongs to the empty list, so the first dispatch, which asked for 1, is stored as 2,
    // and the second, which asked for 2, as 3. Receipt 505 keeps its four decimals (502550) and
    // its own account.
    EXPECT_EQ(FilasCaja(QStringLiteral("SELECT CJD_Folio, CJD_TipoDoc, CJD_Anio, CJD_Referencia, CJD_FolioDoc, "
                                       "CJD_CtaProveedor, CAST(CJD_Total * 10000 AS INTEGER), CJD_Estatus FROM "
                                       "CXP_CajaPagadoraDet ORDER BY CJD_Folio, CJD_Referencia")),
              (QStringList{QStringLiteral("2|1|0|1234-1|1234|2101 01|3000000|G"),
                           QStringLiteral("2|1|0|1234-2|1234|2101 01|2005000|G"),
                           QStringLiteral("2|4|2024|505|5|2101 02|502550|G"), QStringLiteral("3|1|0|100|100|2101 01|10007500|G")}));
    // Three new lists so far, the empty one included: a save that had to change its folio still
    // leaves a single entry.
    EXPECT_EQ(AuditoriasCaja(modulo_bitacora::kEnvioCajaPagadora, accion_bitacora::kNuevo), 3);
    // Asks for folio 3, which order 100's list holds. The save goes through under the next folio
    // and writes it back into the caller's data, so `tomada.folio` is 4 afterwards and the message
    // names both numbers.
    DatosEnvioCaja tomada = EnvioCaja(3, {DocCaja(2, 0, "77", 11, "90")});
    const ResultadoEnvioCaja rt = GuardaEnvioCaja(con, kUsuarioCajaPagadora, tomada);
    ASSERT_EQ(rt.estado, ResultadoEnvioCaja::Estado::Guardada);
    EXPECT_EQ(rt.mensaje, QStringLiteral("El folio 3 ya ha sido utilizado por otro envio a caja pagadora. El folio "
                                         "actual se cambiará a: 4"));
    EXPECT_EQ(tomada.folio, 4);

    // A document another list took since the grid checked it refuses the whole save.
    DatosEnvioCaja otra = EnvioCaja(5, {DocCaja(3, 2024, "120", 120, "700"), DocCaja(1, 0, "100", 100, "1000.75")});
    // Document 120 comes first and is free; order 100, second, is already in list 3. The refusal
    // arises after a good document, which shows that the save does not keep the part before it.
    const ResultadoEnvioCaja r = GuardaEnvioCaja(con, kUsuarioCajaPagadora, otra);
    EXPECT_EQ(r.estado, ResultadoEnvioCaja::Estado::Rechazada);
    EXPECT_EQ(r.mensaje, QStringLiteral("Este Documento Orden de Compra - 100 Ya fue enviado a caja pagadora : 3 - "
                                        "01/04/2026, Verifique..."));
    // Lists 1 to 4. The refused save left no header behind.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadora")).toInt(), 4);

    // A list with a paid document cannot be cancelled; a saved one can, once, as loaded.
    bool ok = false;
    // Read before its document is paid, as a window opened earlier would have it. The cancellation
    // below must answer that the list has a paid document, not that the list was changed by
    // someone else.
    const auto tres = LeeEnvioCaja(con, 3, ok);
    ASSERT_TRUE(ok && tres);
    ASSERT_EQ(tres->datos.documentos.size(), 1u);
    EXPECT_EQ(tres->datos.documentos[0].clave, QStringLiteral("100"));
    ASSERT_EQ(GuardaDiaPago(con, kUsuarioCajaPagadora, QDate(2026, 4, 2), Documentos({QStringLiteral("100")}), std::nullopt, {}).estado,
              ResultadoDiaPago::Estado::Guardado);
    // Cancelling asks for confirmation twice, so two answers are queued. With the second one No,
    // as further down, the list is left as it was.
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_FALSE(CancelaEnvioCaja(con, kUsuarioCajaPagadora, 3, tres->version, {}));
    EXPECT_EQ(dialogos.Textos().last(), kEnvioPagado);
    const auto dos = LeeEnvioCaja(con, 2, ok);
    ASSERT_TRUE(dos);
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::No};
    EXPECT_FALSE(CancelaEnvioCaja(con, kUsuarioCajaPagadora, 2, dos->version, {}));
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    // 550.76 is the list's total at two decimals: 300 + 200.50 + 50.2550 = 550.7550.
    ASSERT_TRUE(CancelaEnvioCaja(con, kUsuarioCajaPagadora, 2, dos->version, QStringLiteral("550.76")));
    EXPECT_EQ(dialogos.Textos().last(), kEnvioCanceladoExito);
    EXPECT_EQ(AuditoriasCaja(modulo_bitacora::kEnvioCajaPagadora, accion_bitacora::kCancelacion), 1);
    dialogos.Limpia();
    // The same version is used again on purpose. The cancellation changed the stored list, so a
    // window still holding the earlier version is told the document was modified instead of
    // cancelling it a second time.
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_FALSE(CancelaEnvioCaja(con, kUsuarioCajaPagadora, 2, dos->version, {}));
    EXPECT_EQ(dialogos.Textos().last(), kDocumentoModificado);
    // Its documents are free again, and no longer offered to the cash office.
    EXPECT_EQ(Referencias(BuscaDocumentosCaja(con, {})), QStringList{QStringLiteral("77")});
    // Folio 5 is still free because the refused save above did not use it up. Instalment 1 was in
    // the cancelled list 2, and a cancelled list no longer holds its documents.
    DatosEnvioCaja libre = EnvioCaja(5, {DocCaja(1, 0, "1234-1", 1234, "300")});
    EXPECT_EQ(GuardaEnvioCaja(con, kUsuarioCajaPagadora, libre).estado, ResultadoEnvioCaja::Estado::Guardada);
}

// A dispatch saved by any caller is refused as its window refuses it without a folio or a date,
// with the window's message; nothing is stored.
TEST_P(CajaPagadora, EnvioGuardadoSinVentanaRechazaLoQueLaVentanaRechaza)
{
    // Each case takes a dispatch that would be saved and spoils one thing in it, so the refusal
    // can come from nothing else.
    const struct {
        const char* caso;
        std::function<void(DatosEnvioCaja&)> cambia;
        QString mensaje;
    } casos[] = {
        {"sin folio", [](DatosEnvioCaja& d) { d.folio = 0; }, kFaltaFolioEnvio},
        {"sin fecha", [](DatosEnvioCaja& d) { d.fecha = {}; }, kFaltaFechaEnvio},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Built afresh for each case, so the change made by one does not carry over into the next.
        DatosEnvioCaja d = EnvioCaja(9, {DocCaja(1, 0, "100", 100, "1000.75")});
        c.cambia(d);
        const ResultadoEnvioCaja r = GuardaEnvioCaja(con, kUsuarioCajaPagadora, d);
        EXPECT_EQ(r.estado, ResultadoEnvioCaja::Estado::Rechazada);
        EXPECT_EQ(r.mensaje.toStdString(), c.mensaje.toStdString());
        EXPECT_EQ(FilasCaja(QStringLiteral("SELECT CAJ_Folio FROM CXP_CajaPagadora")), QStringList());
    }
}

// A payment day saved by any caller without a date is refused as Grabar refuses it, with its
// message; nothing is stored.
TEST_P(CajaPagadora, DiaDePagoSinFechaOSinDocumentosNoSeGuarda)
{
    // Must come before the table: the first case takes its row from the search, which offers
    // documents already dispatched. With a real row in it, the date is all that case lacks.
    DespachaDocumentos();
    const struct {
        const char* caso;
        QDate fecha;
        std::vector<QStringList> renglones;
        QString mensaje;
    } casos[] = {
        {"sin fecha", QDate(), Documentos({QStringLiteral("100")}), caja::textos_dia_pago::kFaltaFechaPago},
        {"sin fecha ni documentos", QDate(), {}, caja::textos_dia_pago::kFaltaFechaPago},
        {"sin documentos", QDate(2026, 4, 2), {}, caja::textos_dia_pago::kFaltaDocumentos},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // An empty version says that the caller found no day stored. When both the date and the
        // documents are missing, the date is the one reported.
        const ResultadoDiaPago r = GuardaDiaPago(con, kUsuarioCajaPagadora, c.fecha, c.renglones, std::nullopt, {});
        EXPECT_EQ(r.estado, ResultadoDiaPago::Estado::Rechazado);
        EXPECT_EQ(r.mensaje.toStdString(), c.mensaje.toStdString());
        // Checked by the header table, so a day stored without any payment rows would show up as
        // well.
        EXPECT_EQ(FilasCaja(QStringLiteral("SELECT CJP_Fecha FROM CXP_CajaPagadoraPago")), QStringList());
    }
}

// Follows one day, 10 April 2026, through its life: first saved with instalment 1 and receipt 505,
// then with 505 and order 100, then a save that fails, and last the replenished state that closes
// it. Each step takes its rows and version from the one before, so their order matters.
TEST_P(CajaPagadora, DiaDePagoGuardadoCambiadoEImpreso)
{
    DespachaDocumentos();
    const QDate dia(2026, 4, 10);
    // The search: every kind, one kind, the whole reference, the name.
    EXPECT_EQ(Referencias(BuscaDocumentosCaja(con, {})),
              (QStringList{QStringLiteral("1234-1"), QStringLiteral("1234-2"), QStringLiteral("505"), QStringLiteral("100")}));
    // Filters are kind, reference and name; an empty one, or kind 0, does not filter. No document
    // of kind 2 has been dispatched, hence the empty result.
    EXPECT_EQ(Referencias(BuscaDocumentosCaja(con, {2, {}, {}})), QStringList{});
    // "1234" finds neither "1234-1" nor "1234-2", since the reference must match whole. The name,
    // two lines below, matches by a part of it and without regard to case.
    EXPECT_EQ(Referencias(BuscaDocumentosCaja(con, {0, QStringLiteral("1234"), {}})), QStringList{});
    EXPECT_EQ(Referencias(BuscaDocumentosCaja(con, {0, QStringLiteral("1234-2"), {}})), QStringList{QStringLiteral("1234-2")});
    EXPECT_EQ(Referencias(BuscaDocumentosCaja(con, {0, {}, QStringLiteral("o'bri")})), QStringList{QStringLiteral("505")});
    const auto r5 = Documentos({QStringLiteral("505")});
    ASSERT_EQ(r5.size(), 1u);
    // The columns of a search row: kind, year, reference, name, amount at two decimals, account,
    // document folio and dispatch folio. The amount is display text, 50.26 for a stored 50.2550,
    // so a save that took it from here would store another amount.
    EXPECT_EQ(r5[0], (QStringList{QStringLiteral("RO Ant."), QStringLiteral("2024"), QStringLiteral("505"),
                                  QStringLiteral("JUAN O'BRIEN"), QStringLiteral("50.26"),
                                  QStringLiteral("2101 02"), QStringLiteral("5"), QStringLiteral("1")}));

    // The date is checked first. With a date, a total of zero is answered as a day without
    // documents.
    EXPECT_EQ(ValidaDiaPago({}, TextoAMoneda(QStringLiteral("1")))->mensaje, caja::textos_dia_pago::kFaltaFechaPago);
    EXPECT_EQ(ValidaDiaPago(dia, Moneda())->mensaje, kFaltaDocumentos);
    // The day's total is stored in a NUMERIC(18,4) column: past it (or past the money type) refused.
    EXPECT_FALSE(ValidaDiaPago(dia, Moneda::MaximoColumna()));
    // The column's maximum itself passes; one ten-thousandth more is refused. The empty optional
    // stands for a sum that the money type could not hold, and gets the same message.
    for (const std::optional<Moneda>& excede :
         {std::optional<Moneda>(Moneda::DeDiezmilesimos(Moneda::MaximoColumna().Diezmilesimos() + 1)),
          std::optional<Moneda>()})
        EXPECT_EQ(ValidaDiaPago(dia, excede)->mensaje, pagos::textos_documentos::kTotalExcede);

    // Instalment 1 and the receipt paid: their rows take the dispatch's values, the list is 'P'.
    ASSERT_EQ(GuardaDiaPago(con, kUsuarioCajaPagadora, dia, Documentos({QStringLiteral("1234-1"), QStringLiteral("505")}), std::nullopt,
                            QStringLiteral("350.26"))
                  .estado,
              ResultadoDiaPago::Estado::Guardado);
    EXPECT_EQ(Dia(dia), (QStringList{QStringLiteral("1|0|1234-1|1234|3000000"), QStringLiteral("4|2024|505|5|502550")}));
    // 300 + 50.2550 = 350.2550, the sum of the stored amounts. The "350.26" handed to the save
    // does not become the total.
    EXPECT_EQ(TotalDia(dia), 3502550);
    // One paid document is enough to turn its list to 'P', while each document keeps a status of
    // its own. Instalment 2 is still 'G' inside a paid list, and the search below goes on offering
    // it.
    EXPECT_EQ(EstadosCaja(), (QStringList{QStringLiteral("1|P|1234-1|P"), QStringLiteral("1|P|1234-2|G"),
                                          QStringLiteral("1|P|505|P"), QStringLiteral("2|G|100|G")}));
    EXPECT_EQ(AuditoriasCaja(modulo_bitacora::kPagoCajaPagadora, accion_bitacora::kNuevo), 1);
    EXPECT_EQ(Referencias(BuscaDocumentosCaja(con, {})), (QStringList{QStringLiteral("1234-2"), QStringLiteral("100")}));

    // Loaded: each document once, with its dispatch list; printed.
    auto cargado = LeeDiaPago(con, dia);
    ASSERT_TRUE(cargado && cargado->existe);
    ASSERT_EQ(cargado->renglones.size(), 2u);
    // The dispatch folio comes back with the loaded row, in the column where the search puts it,
    // so loaded and searched rows can be mixed in one save, as is done below.
    EXPECT_EQ(cargado->renglones[0].value(columna_dia_pago::kFolioCaja), QStringLiteral("1"));
    EXPECT_TRUE(ImprimeDiaPago(dia, cargado->renglones));
    const QStringList pdf = LineasPdfCaja();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Orden de Compra 1234-1 PAPELERA DEL NORTE 300.00"))) << pdf.join('\n').toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("RO Ant. 505 JUAN O'BRIEN 50.26")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Total 350.26")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Documentos Pagados: 2")));
    // The heading must appear in exactly one line; the filter matches by its beginning because the
    // rest depends on the date.
    EXPECT_TRUE(pdf.filter(QStringLiteral("Listado de Documentos pagados el")).size() == 1);

    // Saved again without instalment 1 and with order 100: instalment 1 goes back to its list,
    // instalment 2 stays unpaid, one row each, the total of the rows.
    std::vector<QStringList> nuevos = {cargado->renglones[1]};
    // Receipt 505 is already paid, but by this same day, so saving the day again accepts it. Order
    // 100 comes from the search as a new payment.
    for (const QStringList& r : Documentos({QStringLiteral("100")})) nuevos.push_back(r);
    ASSERT_EQ(GuardaDiaPago(con, kUsuarioCajaPagadora, dia, nuevos, cargado->version, {}).estado, ResultadoDiaPago::Estado::Guardado);
    EXPECT_EQ(Dia(dia), (QStringList{QStringLiteral("1|0|100|100|10007500"), QStringLiteral("4|2024|505|5|502550")}));
    // 1000.75 + 50.2550 = 1051.0050. The 300 of instalment 1, now taken out, is no longer in it.
    EXPECT_EQ(TotalDia(dia), 10510050);
    // List 1 stays 'P' although instalment 1 went back to 'G', because receipt 505 in it is still
    // paid.
    EXPECT_EQ(EstadosCaja(), (QStringList{QStringLiteral("1|P|1234-1|G"), QStringLiteral("1|P|1234-2|G"),
                                          QStringLiteral("1|P|505|P"), QStringLiteral("2|P|100|P")}));
    EXPECT_EQ(AuditoriasCaja(modulo_bitacora::kPagoCajaPagadora, accion_bitacora::kCambio), 1);
    // The window that loaded the first version is told the day changed; nothing moves.
    EXPECT_EQ(GuardaDiaPago(con, kUsuarioCajaPagadora, dia, nuevos, cargado->version, {}).estado, ResultadoDiaPago::Estado::Modificado);
    // So is one that found the day without a list.
    EXPECT_EQ(GuardaDiaPago(con, kUsuarioCajaPagadora, dia, nuevos, std::nullopt, {}).estado, ResultadoDiaPago::Estado::Modificado);

    // A failure part-way leaves the day as it was.
    cargado = LeeDiaPago(con, dia);
    ASSERT_TRUE(cargado);
    // From here, inserting a payment row fails. The day was read again just above so that its
    // version is current; with the old one the save would stop at the version check and never
    // reach the insert.
    FallaCaja(QStringLiteral("CXP_CajaPagadoraPagoDet"), QStringLiteral("INSERT"));
    dialogos.Limpia();
    EXPECT_EQ(GuardaDiaPago(con, kUsuarioCajaPagadora, dia, Documentos({QStringLiteral("1234-1")}), cargado->version, {}).estado,
              ResultadoDiaPago::Estado::Falla);
    EXPECT_FALSE(dialogos.mostrados.empty());
    // Removed before the checks, and needed by any later save that writes payment rows.
    QuitaFallaCaja(QStringLiteral("CXP_CajaPagadoraPagoDet"));
    EXPECT_EQ(Dia(dia), (QStringList{QStringLiteral("1|0|100|100|10007500"), QStringLiteral("4|2024|505|5|502550")}));
    // Instalment 1, which the failed save tried to pay, is back at 'G' in its list.
    EXPECT_EQ(EstadosCaja()[0], QStringLiteral("1|P|1234-1|G"));

    // A document of a cancelled list is not offered; a replenished day cannot change.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CajaPagadora SET CAJ_Estatus = 'B' WHERE CAJ_Folio = 1")));
    // Instalments 1 and 2 belong to the cancelled list, and receipt 505 and order 100 are paid, so
    // nothing is left to offer.
    EXPECT_EQ(Referencias(BuscaDocumentosCaja(con, {})), QStringList{});
    // The version is left as it was, so the refusal that follows is due to the status and not to a
    // stale version.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CajaPagadoraPago SET CJP_Estatus = 'P'")));
    const ResultadoDiaPago repuesto = GuardaDiaPago(con, kUsuarioCajaPagadora, dia, nuevos, cargado->version, {});
    EXPECT_EQ(repuesto.estado, ResultadoDiaPago::Estado::Rechazado);
    EXPECT_EQ(repuesto.mensaje, kDiaRepuesto);
}

// Once an entry has booked the day, no save may change it, whatever it brings. Each attempt is
// judged by its message and by a snapshot of the stored state taken before the first one.
TEST_P(CajaPagadora, DiaContabilizadoQuedaCerrado)
{
    DespachaDocumentos();
    const QDate dia(2026, 4, 10);
    ASSERT_EQ(GuardaDiaPago(con, kUsuarioCajaPagadora, dia, Documentos({QStringLiteral("1234-1"), QStringLiteral("505")}), std::nullopt, {})
                  .estado,
              ResultadoDiaPago::Estado::Guardado);
    const auto cargado = LeeDiaPago(con, dia);
    ASSERT_TRUE(cargado && cargado->existe);
    // The cash-office payments entry 7 books the day, as the run marks it.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CajaPagadoraPago SET CJP_PolizaPagos = 7, ") + SumaVersion() +
                                 QStringLiteral(" WHERE CJP_Fecha = ?"),
                             {dia}));
    // Marking the day raised its version, so it is read again. Both readings are kept: `cargado`
    // stands for a window opened before the entry, `contabilizado` for one opened after.
    const auto contabilizado = LeeDiaPago(con, dia);
    ASSERT_TRUE(contabilizado);
    // The snapshot joins the day's rows, the list states, the total and the number of audit
    // entries per action. A refused save that left nothing but an audit entry would therefore
    // still be noticed.
    const auto estado = [&] {
        return Dia(dia) + EstadosCaja() + QStringList{QString::number(TotalDia(dia))} +
               FilasCaja(QStringLiteral("SELECT BIT_Accion, COUNT(*) FROM GEN_Bitacora GROUP BY BIT_Accion ORDER BY 1"));
    };
    const QStringList antes = estado();
    // Loaded rows come as instalment 1 and then receipt 505, so this keeps 505 and drops the
    // instalment.
    std::vector<QStringList> sinUno = {contabilizado->renglones[1]};
    std::vector<QStringList> conOtro = contabilizado->renglones;
    for (const QStringList& r : Documentos({QStringLiteral("100")})) conOtro.push_back(r);
    struct Intento {
        const char* caso;
        std::vector<QStringList> renglones;
        int64_t version;
    };
    // Saved again as loaded (by a window open since before the entry, too), a payment taken
    // out, one added, and the day emptied: each refused whole.
    const std::vector<Intento> intentos = {
        {"igual", contabilizado->renglones, contabilizado->version},
        {"ventana anterior", cargado->renglones, cargado->version},
        {"sin un pago", sinUno, contabilizado->version},
        {"con otro pago", conOtro, contabilizado->version},
        {"vaciado", {}, contabilizado->version},
    };
    for (const Intento& i : intentos) {
        SCOPED_TRACE(i.caso);
        // The booking is checked before the other reasons: the attempt with the old version is not
        // answered as modified, nor the empty one as lacking documents. A change in the order of
        // those checks would show up here.
        const ResultadoDiaPago r = GuardaDiaPago(con, kUsuarioCajaPagadora, dia, i.renglones, i.version, {});
        EXPECT_EQ(r.estado, ResultadoDiaPago::Estado::Rechazado);
        EXPECT_EQ(r.mensaje, QStringLiteral("El día 10/04/2026 ya fue contabilizado en la póliza de pagos en caja 7, no "
                                            "se puede modificar."));
        EXPECT_EQ(estado(), antes);
    }
    // Its payments stay paid: not offered to another day, nor paid on one, nor dispatched again.
    EXPECT_EQ(Referencias(BuscaDocumentosCaja(con, {})), (QStringList{QStringLiteral("1234-2"), QStringLiteral("100")}));
    // Both rows are already paid on 10 April; the message names the first of them.
    EXPECT_EQ(GuardaDiaPago(con, kUsuarioCajaPagadora, QDate(2026, 4, 11), cargado->renglones, std::nullopt, {}).mensaje,
              DocumentoYaPagado(QStringLiteral("1234-1")));
    // Instalment 1 is taken for the dispatch too: it stays with list 1, so a new list cannot have
    // it.
    DatosEnvioCaja otra = EnvioCaja(9, {DocCaja(1, 0, "1234-1", 1234, "300")});
    EXPECT_EQ(GuardaEnvioCaja(con, kUsuarioCajaPagadora, otra).estado, ResultadoEnvioCaja::Estado::Rechazada);
    EXPECT_EQ(estado(), antes);
}

// Offers each odd spelling of an order to the four saves that can take a document: cheque,
// factoring chain, cash dispatch and chain payment. They must agree on one message, which repeats
// the key as it was given, and leave the tables as they were.
TEST_P(CajaPagadora, LosPagosRechazanUnaClaveSinFormaCanonica)
{
    // Order 100 and instalment 1 of order 1234 wait, dispatched, in a live list.
    DespachaDocumentos();
    // One row with five counts: cheques, chains, cash dispatches, chain payments and invoice
    // details marked as paid. Comparing it after each spelling covers the four saves at once.
    const auto cuenta = [this] {
        return FilasCaja(QStringLiteral("SELECT (SELECT COUNT(*) FROM CXP_Cheques), (SELECT COUNT(*) FROM "
                                        "CXP_CadenaProductiva), (SELECT COUNT(*) FROM CXP_CajaPagadora), (SELECT "
                                        "COUNT(*) FROM CXP_CadenaProductivaPago), (SELECT COUNT(*) FROM "
                                        "CXP_DetalleFacturas WHERE CXP_Pagado = 1)"));
    };
    const QStringList antes = cuenta();
    // `folioDoc` is the folio the row claims. In the last two spellings the key is well formed but
    // names another order: "99" and "1234-1", both given with folio 100.
    struct Escritura {
        const char* clave;
        int32_t folioDoc;
    };
    // Each spelt so the plain digits (and instalment) stored would be another text, or naming
    // another order than the document folio given with it.
    const std::vector<Escritura> escrituras = {
        {"+100", 100},   {"1e2", 100},      {"0x64", 100},      {"\xef\xbc\x91\xef\xbc\x90\xef\xbc\x90", 100},
        {"100.0", 100},  {"-100", 100},     {"100-", 100},      {"1234 - 1", 1234},
        {"1234-+1", 1234}, {"1234--1", 1234}, {"99", 100},       {"1234-1", 100},
    };
    // Everything but the key and the folio is the same in each row, so those two are what the
    // saves object to.
    const auto renglon = [](const Escritura& e) {
        return RenglonDocumento{1, 0, QString::fromUtf8(e.clave), e.folioDoc, QStringLiteral("PAPELERA DEL NORTE"),
                                TextoAMoneda(QStringLiteral("300")), QStringLiteral("2101 01")};
    };
    for (const Escritura& e : escrituras) {
        SCOPED_TRACE(e.clave);
        const QString esperado =
            QStringLiteral("Este Documento Orden de Compra - ") + QString::fromUtf8(e.clave) + QStringLiteral(" no existe, Verifique...");
        // The header is filled in completely, so no other missing value can be the reason for the
        // refusal.
        pagos::DatosCheque cheque;
        cheque.folio = 1;
        cheque.fecha = QDate(2026, 4, 2);
        cheque.tipoPoliza = QStringLiteral("E");
        cheque.numeroPoliza = 31;
        cheque.ctaBanco = QStringLiteral("1102 01");
        cheque.numeroCheque = 500;
        cheque.documentos = {renglon(e)};
        const auto rc = pagos::GuardaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCajaPagadora), cheque, {}, [](const QString&, bool, long minimo) { return minimo; });
        EXPECT_EQ(rc.estado, pagos::ResultadoGuardaCheque::Estado::Rechazado);
        EXPECT_EQ(rc.mensaje, esperado);
        pagos::DatosCadena cadena;
        cadena.folio = 1;
        cadena.fecha = cadena.fechaVence = QDate(2026, 4, 2);
        cadena.documentos = {renglon(e)};
        const auto rk = pagos::GuardaCadena(con, kUsuarioCajaPagadora, cadena);
        EXPECT_EQ(rk.estado, pagos::ResultadoListaPago::Estado::Rechazada);
        EXPECT_EQ(rk.mensaje, esperado);
        // Orders 100 and 1234-1 are already in a live dispatch, yet the answer is that the
        // document does not exist, not that it was already sent. The key is judged before its use
        // elsewhere.
        DatosEnvioCaja envio = EnvioCaja(9, {renglon(e)});
        const auto re = GuardaEnvioCaja(con, kUsuarioCajaPagadora, envio);
        EXPECT_EQ(re.estado, ResultadoEnvioCaja::Estado::Rechazada);
        EXPECT_EQ(re.mensaje, esperado);
        // No chain has been saved in this test, and the message is still the one about the key.
        pagos::DatosPagoCadena pago;
        pago.folio = 1;
        pago.fecha = QDate(2026, 4, 2);
        pago.tipoPoliza = QStringLiteral("E");
        pago.numeroPoliza = 32;
        pago.ctaBanco = QStringLiteral("1102 01");
        pago.documentos = {renglon(e)};
        const auto rp = pagos::GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCajaPagadora), pago);
        EXPECT_EQ(rp.estado, pagos::ResultadoGuardaPagoCadena::Estado::Rechazado);
        EXPECT_EQ(rp.mensaje, esperado);
        // Since nothing is ever stored, each round can use the same folios again.
        EXPECT_EQ(cuenta(), antes);
    }
}

// A document already paid must not be paid again under another spelling of its key, or under a key
// that names no document. The first half tries the saves that take documents, the second the
// payment day, which takes them from a dispatch.
TEST_P(CajaPagadora, NingunaEscrituraPagaDosVecesUnDocumento)
{
    // Order 100, receipt 11 (reference "77") and prior-year receipt 2024-5 (reference "505") go
    // up to factoring chain 1 and are paid by its chain payment 1.
    const std::vector<RenglonDocumento> pagados = {DocCaja(1, 0, "100", 100, "1000.75"), DocCaja(2, 0, "77", 11, "90"),
                                                   DocCaja(4, 2024, "505", 5, "50.2550")};
    // The chain has to be saved first, because the chain payment below pays documents that are in
    // a chain.
    pagos::DatosCadena cadena;
    cadena.folio = 1;
    cadena.fecha = cadena.fechaVence = QDate(2026, 4, 2);
    cadena.documentos = pagados;
    ASSERT_EQ(pagos::GuardaCadena(con, kUsuarioCajaPagadora, cadena).estado, pagos::ResultadoListaPago::Estado::Guardada);
    const auto pagoCadena = [](int32_t folio, std::vector<RenglonDocumento> documentos) {
        pagos::DatosPagoCadena pago;
        pago.folio = folio;
        pago.fecha = QDate(2026, 4, 2);
        pago.tipoPoliza = QStringLiteral("E");
        pago.numeroPoliza = 32;
        pago.ctaBanco = QStringLiteral("1102 01");
        pago.documentos = std::move(documentos);
        return pago;
    };
    {
        pagos::DatosPagoCadena pago = pagoCadena(1, pagados);
        const auto r = pagos::GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCajaPagadora), pago);
        ASSERT_EQ(r.estado, pagos::ResultadoGuardaPagoCadena::Estado::Guardado) << r.mensaje.toStdString();
    }
    // The live payout rows of each kind.
    const auto vivos = [this] {
        // Rows whose header is not cancelled ('B'), in the order cheque, chain, cash dispatch and
        // chain payment. Three documents in the chain and the same three in its payment give
        // "0|3|0|3".
        return FilasCaja(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM CXP_ChequesDet d JOIN CXP_Cheques c ON c.CHE_Folio = d.CHD_Folio WHERE "
            "c.CHE_Estatus <> 'B'), (SELECT COUNT(*) FROM CXP_CadenaProductivaDet d JOIN CXP_CadenaProductiva c ON "
            "c.CAP_Folio = d.CPD_Folio WHERE c.CAP_Estatus <> 'B'), (SELECT COUNT(*) FROM CXP_CajaPagadoraDet d JOIN "
            "CXP_CajaPagadora c ON c.CAJ_Folio = d.CJD_Folio WHERE c.CAJ_Estatus <> 'B'), (SELECT COUNT(*) FROM "
            "CXP_CadenaProductivaPagoDet d JOIN CXP_CadenaProductivaPago c ON c.CPP_Folio = d.CPPD_Folio WHERE "
            "c.CPP_Estatus <> 'B')"));
    };
    ASSERT_EQ(vivos(), QStringList{QStringLiteral("0|3|0|3")});
    // With `folioDoc` 0 the row brings no folio to lean on, so the save has to recognise the
    // document by its key alone.
    struct Escritura {
        int tipo, anio;
        const char* clave;
        int32_t folioDoc;  // as a row would carry it; 0 when the save is given the key alone
    };
    // A zero instalment is the order itself; a receipt's reference is the text it is stored
    // with, so a spelling its grid would not find names no receipt.
    const std::vector<Escritura> escrituras = {
        {1, 0, "100-0", 100},   {1, 0, "0100-00", 100}, {1, 0, "100-0", 0},   {2, 0, "077", 11},
        {2, 0, "077", 0},       {2, 0, "77 ", 11},      {2, 0, " 77", 11},   {2, 0, "78", 11},
        {4, 2024, "0505", 5},   {4, 2024, "0505", 0},   {4, 2024, "505 ", 5}, {4, 2023, "505", 5},
    };
    // "100-0" and "0100-00" both come down to order 100, which is paid. "077" is not the receipt
    // stored as "77", and 2023 with "505" is a different key from 2024 with "505".
    for (const Escritura& e : escrituras) {
        SCOPED_TRACE(std::to_string(e.tipo) + " " + e.clave + " " + std::to_string(e.folioDoc));
        const std::vector<RenglonDocumento> renglones = {
            {e.tipo, e.anio, QString::fromUtf8(e.clave), e.folioDoc, QStringLiteral("PAPELERA DEL NORTE"),
             TextoAMoneda(QStringLiteral("90")), QStringLiteral("2101 01")}};
        pagos::DatosCheque cheque;
        cheque.folio = 1;
        cheque.fecha = QDate(2026, 4, 2);
        cheque.tipoPoliza = QStringLiteral("E");
        cheque.numeroPoliza = 31;
        cheque.ctaBanco = QStringLiteral("1102 01");
        cheque.numeroCheque = 500;
        cheque.documentos = renglones;
        // Just the state is compared, since the reason differs between spellings: some name a paid
        // document, others none at all.
        EXPECT_EQ(pagos::GuardaCheque(ContextoSesion(con, contable, gEmpClave, kUsuarioCajaPagadora), cheque, {}, [](const QString&, bool, long minimo) { return minimo; }).estado,
                  pagos::ResultadoGuardaCheque::Estado::Rechazado);
        pagos::DatosCadena otraCadena;
        // Folio 1 is in use by the saved chain and its payment, so these attempts ask for 2.
        otraCadena.folio = 2;
        otraCadena.fecha = otraCadena.fechaVence = QDate(2026, 4, 2);
        otraCadena.documentos = renglones;
        EXPECT_EQ(pagos::GuardaCadena(con, kUsuarioCajaPagadora, otraCadena).estado, pagos::ResultadoListaPago::Estado::Rechazada);
        DatosEnvioCaja envio = EnvioCaja(9, renglones);
        EXPECT_EQ(GuardaEnvioCaja(con, kUsuarioCajaPagadora, envio).estado, ResultadoEnvioCaja::Estado::Rechazada);
        pagos::DatosPagoCadena otroPago = pagoCadena(2, renglones);
        EXPECT_EQ(pagos::GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCajaPagadora), otroPago).estado, pagos::ResultadoGuardaPagoCadena::Estado::Rechazado);
        // Checked after each spelling, so a save that let one through is reported with that
        // spelling.
        EXPECT_EQ(vivos(), QStringList{QStringLiteral("0|3|0|3")});
    }

    // The chain and its payment cancelled, the documents dispatched to the cash office: a
    // payment day takes a document only as dispatched, never under another spelling.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CadenaProductiva SET CAP_Estatus = 'B'")));
    // Both are cancelled, the payment as well as the chain; the dispatch below needs the three
    // documents free.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CadenaProductivaPago SET CPP_Estatus = 'B'")));
    DatosEnvioCaja envio = EnvioCaja(3, pagados);
    ASSERT_EQ(GuardaEnvioCaja(con, kUsuarioCajaPagadora, envio).estado, ResultadoEnvioCaja::Estado::Guardada);
    const std::vector<QStringList> despachados = Documentos({QStringLiteral("100"), QStringLiteral("77"), QStringLiteral("505")});
    ASSERT_EQ(despachados.size(), 3u);
    for (const Escritura& e : escrituras) {
        SCOPED_TRACE(std::string("dia de pago ") + e.clave);
        // Copied by value because the key and the year are overwritten below; the next spelling
        // must start again from the row as dispatched.
        for (QStringList renglon : despachados) {
            // A spelling is tried just on the row of its own kind, so "0505" replaces the key of
            // the prior-year receipt and not that of order 100.
            if (pagos::TipoDocumentoDeTexto(renglon.value(columna_dia_pago::kTipo))->codigo != e.tipo) continue;
            // A year is typed for a prior-year document only.
            const QString anio = e.anio > 0 ? QString::number(e.anio) : QString();
            // Blanks around the dispatched key leave the key itself: that is no other spelling.
            if (QString::fromUtf8(e.clave).trimmed() == renglon.value(columna_dia_pago::kFolio) &&
                anio == renglon.value(columna_dia_pago::kAnio))
                continue;
            // The rest of the row stays as the search gave it, with its right document folio and
            // dispatch folio. "77 " was skipped above because it trims to the dispatched "77";
            // year 2023 with "505" gets here because the year differs.
            renglon[columna_dia_pago::kFolio] = QString::fromUtf8(e.clave);
            renglon[columna_dia_pago::kAnio] = anio;
            EXPECT_NE(GuardaDiaPago(con, kUsuarioCajaPagadora, QDate(2026, 4, 15), {renglon}, std::nullopt, {}).estado,
                      ResultadoDiaPago::Estado::Guardado);
        }
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraPagoDet")).toInt(), 0);
    // The same rows, unchanged and on the same date, are accepted. That shows the refusals above
    // came from the spelling and not from the day or the documents.
    ASSERT_EQ(GuardaDiaPago(con, kUsuarioCajaPagadora, QDate(2026, 4, 15), despachados, std::nullopt, {}).estado, ResultadoDiaPago::Estado::Guardado);
    EXPECT_EQ(Dia(QDate(2026, 4, 15)).size(), 3);
}

// First the plain sequence, where one workstation saves after the other with rows it read earlier;
// then, on the server engine, two saves that really compete.
TEST_P(CajaPagadora, DosEstacionesPaganUnDocumento)
{
    DespachaDocumentos();
    // Both windows offered instalment 2; the second day to save is refused and writes nothing.
    const auto instalment = Documentos({QStringLiteral("1234-2")});
    // A second connection to the same database plays the other workstation.
    auto otra = base->Abre();
    ASSERT_EQ(GuardaDiaPago(otra, kUsuarioCajaPagadora, QDate(2026, 4, 11), instalment, std::nullopt, {}).estado,
              ResultadoDiaPago::Estado::Guardado);
    // The free order 100 goes first and the paid instalment second, so the check afterwards can
    // show that order 100 was not left paid by the refused save.
    std::vector<QStringList> dos = Documentos({QStringLiteral("100")});
    dos.push_back(instalment[0]);
    const ResultadoDiaPago r = GuardaDiaPago(con, kUsuarioCajaPagadora, QDate(2026, 4, 12), dos, std::nullopt, {});
    EXPECT_EQ(r.estado, ResultadoDiaPago::Estado::Rechazado);
    EXPECT_EQ(r.mensaje, DocumentoYaPagado(QStringLiteral("1234-2")));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraPago")).toInt(), 1);
    // Index 3 follows the three documents of list 1: it is order 100, still waiting.
    EXPECT_EQ(EstadosCaja()[3], QStringLiteral("2|G|100|G"));

    if (!EsPostgres()) return;  // two sessions at once need the server
    // While this workstation holds the payout turn, two others pay order 100 on two days.
    const auto cien = Documentos({QStringLiteral("100")});
    // The turn is taken inside a transaction and given up at its commit, which holds the two saves
    // back until both have been started.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(BloqueaEleccionFolio(*con, pagos::kTurnoPagos));
    ResultadoDiaPago rb, rc;
    // Each thread opens its own connection inside itself, since a Qt database connection may be
    // used just from the thread that created it. The rows in `cien` were read beforehand, so both
    // saves start from the same offer.
    std::thread b([&] { rb = GuardaDiaPago(base->Abre(), kUsuarioCajaPagadora, QDate(2026, 4, 13), cien, std::nullopt, {}); });
    std::thread c([&] { rc = GuardaDiaPago(base->Abre(), kUsuarioCajaPagadora, QDate(2026, 4, 14), cien, std::nullopt, {}); });
    // Gives both threads time to arrive at the wait. The expectations do not depend on which of
    // them goes first.
    QThread::msleep(300);
    // An expectation and not an assertion: leaving the test here would destroy threads that have
    // not been joined, which ends the whole program.
    EXPECT_TRUE(con->CommitTrans());
    b.join();
    c.join();
    // Compared as a set because either save may win. Two equal results would collapse into one
    // element and fail.
    EXPECT_EQ(std::set({int(rb.estado), int(rc.estado)}),
              std::set({int(ResultadoDiaPago::Estado::Guardado), int(ResultadoDiaPago::Estado::Rechazado)}));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraPagoDet WHERE CPD_Referencia = '100'")).toInt(), 1);
}

PROVEXA_INSTANCIA_MOTORES(CajaPagadora);

// Both windows, as a user on a 1366x768 screen drives them.
class VentanasCajaPagadora : public CajaPagadora {
protected:
    // The base set-up may skip the test or fail, and then there is no database to open windows on.
    // The forms are registered before any test asks for one by name.
    void SetUp() override
    {
        CajaPagadora::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraFormasTesoreria();
        CargaAnchosDePrueba();
    }
    // Opens a form by its registered name and returns null when it cannot be opened or is of
    // another class, which the tests assert. The size fits a 1366x768 screen, and the window is
    // made active so that focus and keys reach its fields.
    template <typename Forma>
    Forma* AbreCaja(const QString& nombre, const QString& clave)
    {
        auto* f = qobject_cast<Forma*>(AbreForma(nombre, clave, {}, Presentacion::Propia));
        if (f) {
            f->resize(1340, 700);
            f->show();
            QApplication::setActiveWindow(f);
        }
        return f;
    }
    // Selecting the old text first makes the typing replace it. For an empty text there would be
    // no keys to send, so Backspace clears the selection. The final Tab leaves the field, which is
    // when the window reads the new value; the tests look at what was loaded right after this
    // call.
    static void TecleaCampoCaja(QLineEdit* campo, const QString& texto)
    {
        campo->setFocus();
        campo->selectAll();
        if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Backspace);
        else QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    // A single click comes before the double click, as with a real mouse. The events go to the
    // viewport because the cell's rectangle is given in its coordinates.
    static void DobleClicCaja(pagos::RejillaLista* rejilla, int fila)
    {
        const QRect celda = rejilla->visualRect(rejilla->model()->index(fila, 0));
        QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(rejilla->viewport(), Qt::LeftButton, {}, celda.center());
    }
};

// Covers a list typed, saved, shown again by its folio and cancelled, all through the window's own
// controls.
TEST_P(VentanasCajaPagadora, EnvioCapturadoMostradoYCancelado)
{
    QPointer<frmCajaPagadoraEnviar> e =
        AbreCaja<frmCajaPagadoraEnviar>(QStringLiteral("frmCajaPagadoraEnviar"), QStringLiteral("CAJAENTREGAR"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->txtFolio->CurrentText(), QStringLiteral("1"));
    DocumentoEnEnvio(e->Rejilla(), 0, QStringLiteral("Orden de Compra"), {}, QStringLiteral("1234-1"));
    DocumentoEnEnvio(e->Rejilla(), 1, QStringLiteral("RO Ant."), QStringLiteral("2024"), QStringLiteral("505"));
    DocumentoEnEnvio(e->Rejilla(), 2, QStringLiteral("Recibo Oficial"), {}, QStringLiteral("77"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // 300 + 50.2550 + 90 = 440.2550, shown as 440.26.
    EXPECT_EQ(e->lblTotal->text(), QStringLiteral("440.26"));
    e->btnGrabar->click();
    EXPECT_TRUE(dialogos.mostrados.empty());
    // A successful save gives a notice, not a dialog the user has to close. `value` returns an
    // empty text if there was no notice, so the comparison fails instead of reading out of range.
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              e->windowTitle() + QStringLiteral(": folio 1 guardado con 3 documento(s), total 440.26."));
    // After the save the window is ready for the next list.
    EXPECT_EQ(e->txtFolio->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CajaPagadoraDet WHERE CJD_Folio = 1")).toInt(), 3);

    // The stored list shown read-only, its prior-year year only; cancelled.
    TecleaCampoCaja(e->txtFolio, QStringLiteral("1"));
    EXPECT_FALSE(e->txtFecha->isEnabled());
    EXPECT_TRUE(e->btnCancelar->isEnabled());
    // Loaded rows do not follow the typing order: receipt 505 was typed second and is now third.
    // An order of the current year shows an empty year cell.
    EXPECT_EQ(e->Rejilla().Datos().Celda(0, pagos::columna_documentos::kAnio), QString());
    EXPECT_EQ(e->Rejilla().Datos().Celda(2, pagos::columna_documentos::kAnio), QStringLiteral("2024"));
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    e->btnCancelar->click();
    EXPECT_EQ(dialogos.Textos().last(), kEnvioCanceladoExito);
    // The folio is typed again so the window loads the list as it now stands, with its cancelled
    // mark.
    TecleaCampoCaja(e->txtFolio, QStringLiteral("1"));
    EXPECT_TRUE(e->lblCancelado->isVisible());
    e->close();
}

// Covers a day composed by double-clicking documents in the search, refused without a date, saved,
// loaded again, extended, printed and saved once more.
TEST_P(VentanasCajaPagadora, DiaDePagoCargadoCambiadoEImpreso)
{
    DespachaDocumentos();
    QPointer<frmCajaPagadoraPagar> p =
        AbreCaja<frmCajaPagadoraPagar>(QStringLiteral("frmCajaPagadoraPagar"), QStringLiteral("CAJAPAGAR"));
    ASSERT_TRUE(p);
    // A new day searches every document waiting.
    TecleaCampoCaja(p->txtFecha, QStringLiteral("10/04/2026"));
    EXPECT_FALSE(p->btnNuevo->isEnabled());
    // Two instalments, receipt 505 and order 100. With the kind chosen below, the receipt drops
    // out and three are left.
    ASSERT_EQ(p->Busqueda().Renglones().size(), 4u);
    p->txtTipo->setCurrentIndex(1);
    p->btnBuscar->click();
    EXPECT_EQ(p->Busqueda().Renglones().size(), 3u);
    DobleClicCaja(p->fg, 0);
    // The first double click moves its row to the payments, so row 0 is then the next document:
    // 300 + 200.50 = 500.50.
    DobleClicCaja(p->fg, 0);
    EXPECT_EQ(p->lblTotal->text(), QStringLiteral("500.50"));
    // Empty date: refused.
    p->txtFecha->setText(QString());
    p->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{caja::textos_dia_pago::kFaltaFechaPago});
    dialogos.Limpia();
    p->txtFecha->setText(QDate(2026, 4, 10));
    p->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kDiaGuardado});
    EXPECT_EQ(TotalDia(QDate(2026, 4, 10)), 5005000);

    // The saved day loaded, the receipt added to it.
    dialogos.Limpia();
    // Typing the date again loads the saved day, and this time the button for a new one is
    // enabled, unlike on a day with nothing stored.
    TecleaCampoCaja(p->txtFecha, QStringLiteral("10/04/2026"));
    EXPECT_TRUE(p->btnNuevo->isEnabled());
    ASSERT_EQ(p->Pagados().Renglones().size(), 2u);
    p->btnBuscar->click();
    // Receipt 505 and order 100 are what is left to pay.
    ASSERT_EQ(p->Busqueda().Renglones().size(), 2u);
    DobleClicCaja(p->fg, 0);
    // 500.50 + 50.2550 = 550.7550, shown as 550.76; the total stored below keeps the four
    // decimals.
    EXPECT_EQ(p->lblTotal->text(), QStringLiteral("550.76"));
    // Lets the window paint its pending changes before the picture is taken, which is done on just
    // one engine.
    QApplication::processEvents();
    if (!EsPostgres()) CapturaCaja(p, QStringLiteral("frmCajaPagadoraPagar"));
    p->btnImprimir->click();
    // Printed before saving: the listing has the three documents on screen, although the stored
    // day still has two.
    EXPECT_TRUE(LineasPdfCaja().contains(QStringLiteral("Documentos Pagados: 3")));
    p->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kDiaGuardado});
    EXPECT_EQ(TotalDia(QDate(2026, 4, 10)), 5507550);
    // The first save of the day counts as new; just the second is a change.
    EXPECT_EQ(AuditoriasCaja(modulo_bitacora::kPagoCajaPagadora, accion_bitacora::kCambio), 1);
    p->close();
}

PROVEXA_INSTANCIA_MOTORES(VentanasCajaPagadora);

}  // namespace
}  // namespace provexa::pruebas
