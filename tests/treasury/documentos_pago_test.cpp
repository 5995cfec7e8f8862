// Payable documents on one small company of the four kinds: the look-up of a typed key with its
// refusals, the live payout that holds a document, and the paid and unpaid marks of the invoice
// sets.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/base_nucleo.h"
#include "platform/sql/guion.h"
#include "support/planes_observados.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/rejilla_documentos.h"

namespace provexa::pruebas {
namespace {

using namespace pagos;
using namespace pagos::textos_documentos;

// Supplier 1 (account 2101 01) and 2 (2101 02).
// Orders: 100 of supplier 1, lines 600.50 + 400.25, with a payment request; 120 with instalments
//   1 (receipt 501) and 2 (receipt 502, 3000); 130 cancelled; 140 of supplier 2; 170 of supplier 3,
//   who has no account.
// Receipts of company 1: 500 (order 100, processed), 503 (order 100, not processed), 501, 502
//   (order 120, processed); company 2's receipt 600 names order 100 too.
// Official receipts: R-1 cancelled (10) and live (11: lines 800 + 200, retention 50, tax 160);
//   R-2 only cancelled; R-3 of supplier 2.
// Prior year: order 2024-120 (700), order 2024-121 with instalment 1 (receipt 801, 300),
//   instalment 2023-120-1; receipt 2024-7 "RA-7" (lines 500, retention 20, tax 80).
const char* const kDocumentosPago =
    "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES "
    "(1, ' PAPELERA DEL NORTE ', '2101 01'), (2, 'OTRO', '2101 02'), (3, 'SIN CUENTA', ' ');"
    "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) VALUES "
    "(100, 1, ''), (120, 1, 'P'), (130, 1, 'C'), (140, 2, ''), (170, 3, '');"
    "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) VALUES "
    "(100, 1, 'P1', 600.50), (100, 2, 'P2', 400.25), (120, 1, 'P1', 5000), (140, 1, 'P1', 10);"
    "INSERT INTO COM_OrdenCompraParcialidades (OCP_Folio, OCP_Parcialidad, OCP_Entrada, OCP_Total) VALUES "
    "(120, 1, 501, 2000), (120, 2, 502, 3000);"
    "INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC) VALUES (100);"
    "INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, COC_Folio, CEC_Estatus) VALUES "
    "(1, 1, 500, 100, 'A'), (1, 1, 503, 100, ''), (1, 1, 501, 120, 'A'), (1, 1, 502, 120, 'A'), (2, 1, 600, 100, 'A');"
    "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_ReferenciaAlt, SPA_Estatus, SPA_Nombre, SPA_CuentaProv, "
    "SPA_ImporteIVA) VALUES (10, 'R-1', 'B', 'ANTERIOR', '2101 01', 0), (11, 'R-1', 'A', 'JUAN PEREZ ', '2101 01', 160), "
    "(12, 'R-2', 'B', 'X', '2101 01', 0), (13, 'R-3', '', 'Y', '2101 02', 0);"
    "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_ImporteActual) VALUES (11, 1, 800), (11, 2, 200);"
    "INSERT INTO COM_VDReciboSolicPagoRet (SPA_Folio, SPA_Importe) VALUES (11, 50);"
    "INSERT INTO CXP_ADEFASOrdenes (OCE_Anio, OCE_Folio, OCE_ProvNombre, OCE_CtaProv) VALUES "
    "(2024, 120, 'PAPELERA ANTERIOR', '2101 01'), (2024, 121, 'PAPELERA ANTERIOR', '2101 01');"
    "INSERT INTO CXP_ADEFASOrdenesD (OCD_Anio, OCD_Folio, OCD_Renglon, OCD_Total) VALUES (2024, 120, 1, 700);"
    "INSERT INTO CXP_ADEFASOrdenesParcialidades (OCP_Anio, OCP_Folio, OCP_Parcialidad, OCP_Entrada, OCP_Total, "
    "OCP_ProvNombre, OCP_CtaProv) VALUES (2024, 121, 1, 801, 300, 'PARCIAL', '2101 01'), "
    "(2023, 120, 1, 901, 50, 'VIEJA', '2101 01');"
    "INSERT INTO CXP_ADEFASRecibos (ROE_Anio, ROE_Folio, ROE_Referencia, ROE_Nombre, ROE_CtaProv, ROE_ImporteIVA) "
    "VALUES (2024, 7, 'RA-7', 'RECIBO ANTERIOR', '2101 01', 80);"
    "INSERT INTO CXP_ADEFASRecibosD (ROD_Anio, ROD_Folio, ROD_Importe) VALUES (2024, 7, 500);"
    "INSERT INTO CXP_ADEFASRecibosRet (ROR_Anio, ROR_Folio, ROR_Importe) VALUES (2024, 7, 20);"
    "INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_Estatus) VALUES "
    "(3, 100, 'F-OC100', ''), (3, 120, 'F-OC120', ''), (1, 500, 'F-500', ''), (1, 503, 'F-503', ''), "
    "(1, 600, 'F-600', ''), (1, 501, 'F-501', ''), (1, 502, 'F-502', ''), (2, 11, 'F-R11', ''), "
    "(2, 10, 'F-R10', ''), (1, 500, 'F-500B', 'B');"
    "INSERT INTO CXP_ADEFASDetalleFacturas (FAC_Anio, FAC_FolioDoc, FAC_TipoDoc, FAC_Factura, FAC_Estatus) VALUES "
    "(2024, 120, 1, 'A-120', ''), (2023, 120, 1, 'A-120-23', ''), (2024, 801, 3, 'A-801', ''), "
    "(2023, 901, 3, 'A-901', ''), (2024, 7, 2, 'A-7', '')";

// Fixture that loads the small company described above into the engine's database before each
// test. The tests add the payouts they need themselves (cheque 1, chain 5, cash-office folio 8),
// so the base script holds no payout. A payout added to it would change what PagoVigente answers
// and could collide with those folios.
class DocumentosPago : public PruebaNucleo {
protected:
    // The order matters: the base class opens con, the reference checks are switched off on that
    // connection, and then the script runs. With the checks still on, order lines naming products
    // such as P1, which the script does not create, could be rejected.
    void SetUp() override
    {
        // A skip or fatal assertion inside the base SetUp leaves only that function, not this one.
        // The check on the next line is what keeps con from being used when no database was
        // opened.
        PruebaNucleo::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Orders without their products: the references are not what these rules read.
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        // The constant is one string of statements separated by semicolons. The result carries the
        // statement that failed and the engine's message, so a broken insert is reported here and
        // not later as a puzzling mismatch in a test.
        const auto r = sql::EjecutaGuion(*con, QString::fromUtf8(kDocumentosPago));
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
    }
    // The invoices marked paid, by invoice number.
    QStringList Pagadas(const QString& tabla)
    {
        // The table name only chooses between two fixed queries, because the columns have
        // different prefixes in each table. CXP_DetalleFacturas gets the current-year query and
        // any other name gets the prior-year one.
        const bool actual = tabla == QLatin1String("CXP_DetalleFacturas");
        const auto rs = con->Ejecuta(actual ? QStringLiteral("SELECT CXP_Factura FROM CXP_DetalleFacturas WHERE "
                                                             "CXP_Pagado = 1 ORDER BY CXP_Factura")
                                            : QStringLiteral("SELECT FAC_Factura FROM CXP_ADEFASDetalleFacturas WHERE "
                                                             "FAC_Pagado = 1 ORDER BY FAC_Factura"));
        QStringList l;
        // A failed query gives a false rs and so an empty list. The queries order by invoice
        // number as text, which lets the tests compare whole lists: F-500 comes before F-502, and
        // F-OC100 before F-R11.
        for (; rs && !rs->EOF_(); rs->MoveNext()) l << rs->Campo(0).toString();
        return l;
    }
};

TEST_P(DocumentosPago, BusquedaYRechazos)
{
    // One typed key and what the look-up must answer. Refused rows give only mensaje and leave the
    // later fields at their defaults, so those pointers stay null and must not be read for them.
    struct Caso {
        // The kinds are 1 for a current-year order, 2 for an official receipt, 3 for a prior-year
        // order and 4 for a prior-year receipt. The grid tests below show them as "Orden de
        // Compra", "Recibo Oficial", "OC Ant." and "RO Ant.". The year has a meaning only for
        // kinds 3 and 4.
        int tipo, anio;
        const char* clave;
        const char* cuenta;
        QString mensaje;  // empty: found
        const char* nombre = nullptr;
        const char* importe = nullptr;
        // The number of the document itself, whatever was typed: 120 for the key "120-2", 11 for
        // the reference "R-1", 7 for "RA-7".
        int folioDoc = 0;
        // The text for the reference column. It does not treat instalments alike in both years:
        // the current-year key "120-2" gives "120", while the prior-year key "121-1" keeps
        // "121-1".
        const char* referencia = nullptr;
    };
    const QString ok;
    // The amounts come from the loaded lines. Order 100 is 600.50 + 400.25 = 1000.75, and "120-2"
    // takes its instalment's 3000 and not the order's 5000. Receipt R-1 is 800 + 200 + 160 tax -
    // 50 retained = 1110, and RA-7 is 500 + 80 - 20 = 560. A text that is no folio, or a number
    // too large for one, gets the same answer as an unknown folio.
    const std::vector<Caso> casos = {
        {1, 0, "100", "2101 01", ok, "PAPELERA DEL NORTE", "1000.7500", 100, "100"},
        // The year typed for a current-year kind plays no part.
        {1, 2024, "100", "2101 01 ", ok, "PAPELERA DEL NORTE", "1000.7500", 100, "100"},
        {1, 0, "120-2", "2101 01", ok, "PAPELERA DEL NORTE", "3000.0000", 120, "120"},
        {1, 0, "120", "2101 01", kTieneParcialidades},
        {1, 0, "120-9", "2101 01", kParcialidadInexistente},
        {1, 0, "100-1", "2101 01", kSinParcialidades},
        {1, 0, "130", "2101 01", kOrdenCancelada},
        {1, 0, "140", "2101 01", kOrdenOtroProveedor},
        {1, 0, "100", "", kOrdenOtroProveedor},
        // Its supplier has no account: that is what is said, with where to set it.
        {1, 0, "170", "2101 01", ProveedorOrdenSinCuenta(QStringLiteral("SIN CUENTA"))},
        {1, 0, "999", "2101 01", kNoExiste},
        {1, 0, "1) OR (1=1", "2101 01", kNoExiste},
        {1, 0, "99999999999", "2101 01", kNoExiste},
        // The live receipt of a shared reference; tax in, retentions out.
        {2, 0, "R-1", "2101 01", ok, "JUAN PEREZ", "1110.0000", 11, "11"},
        {2, 0, "R-2", "2101 01", kReciboCancelado},
        {2, 0, "R-3", "2101 01", kReciboOtroProveedor},
        {2, 0, "R-1' OR '1'='1", "2101 01", kNoExiste},
        // A plain prior-year folio is refused only for instalments of its own year.
        {3, 2024, "120", "2101 01", ok, "PAPELERA ANTERIOR", "700.0000", 120, "120"},
        {3, 2024, "121", "2101 01", kTieneParcialidades},
        {3, 2024, "121-1", "2101 01", ok, "PARCIAL", "300.0000", 121, "121-1"},
        {3, 2023, "121-1", "2101 01", kNoExiste},
        {3, 2024, "121-1", "2101 02", kOrdenOtroProveedor},
        {3, 1999, "120", "2101 01", kFaltaAnio},
        {3, 2051, "120", "2101 01", kFaltaAnio},
        {3, 0, "120", "2101 01", kFaltaAnio},
        {4, 2024, "RA-7", "2101 01", ok, "RECIBO ANTERIOR", "560.0000", 7, "7"},
        {4, 2023, "RA-7", "2101 01", kNoExiste},
        {4, 2024, "RA-7", "2101 02", kReciboOtroProveedor},
    };
    for (const Caso& c : casos) {
        // The fifth argument is the key as typed and the last the account of the supplier being
        // paid. The account must match the document's own under the cheque policy, and a trailing
        // blank in it makes no difference, as the second row shows.
        const Busqueda b = BuscaDocumento(con, PoliticaCheque(), c.tipo, c.anio, QString::fromUtf8(c.clave),
                                          QString::fromUtf8(c.cuenta));
        SCOPED_TRACE(std::to_string(c.tipo) + " " + c.clave);
        // Refused rows leave the loop body here, before the expected name, amount and reference
        // are read. Those are null pointers for such rows.
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(b.estado, Busqueda::Estado::Rechazado);
            EXPECT_EQ(b.mensaje, c.mensaje);
            continue;
        }
        // Asserted and not just expected, since the fields of documento mean something only when
        // the search found one. The message is printed because it tells which rule refused the
        // key.
        ASSERT_EQ(b.estado, Busqueda::Estado::Encontrado) << b.mensaje.toStdString();
        EXPECT_EQ(b.documento.nombre, QString::fromUtf8(c.nombre));
        // Texto() writes the amount with four decimals, so 1000.75 is compared as "1000.7500". The
        // grid tests further down compare the two-decimal form the user sees.
        EXPECT_EQ(b.documento.importe.Texto(), QString::fromUtf8(c.importe));
        EXPECT_EQ(b.documento.folioDoc, c.folioDoc);
        EXPECT_EQ(b.documento.referencia, QString::fromUtf8(c.referencia));
    }
    // The look-up shows nothing itself: every refusal travels back in mensaje. Showing it in a
    // dialog is left to the grid, which the RejillaDocumentosPago tests check.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// Documents whose amount, as the statement sums it, lies past the column a payment line is stored
// in (past the money type too): refused, never taken at 0.00.
TEST_P(DocumentosPago, UnDocumentoCuyaSumaNoCabeSeRechaza)
{
    // Two sizes of excess are prepared. Order 151 has two lines of 99,999,999,999,999.99, together
    // 199,999,999,999,999.98. Order 150, receipt R-4 and prior-year order 122 get ten such lines
    // each in the loop below, together 999,999,999,999,999.90. Each single line can be stored; it
    // is the sum that cannot be.
    QString guion = QStringLiteral(
        "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) VALUES (150, 1, ''), (151, 1, '');"
        "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_ReferenciaAlt, SPA_Estatus, SPA_Nombre, SPA_CuentaProv, "
        "SPA_ImporteIVA) VALUES (14, 'R-4', '', 'GRANDE', '2101 01', 0);"
        "INSERT INTO CXP_ADEFASOrdenes (OCE_Anio, OCE_Folio, OCE_ProvNombre, OCE_CtaProv) VALUES "
        "(2024, 122, 'GRANDE', '2101 01');"
        "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) VALUES "
        "(151, 1, 'P1', 99999999999999.99), (151, 2, 'P2', 99999999999999.99);");
    // Each turn adds one line to three documents. arg() replaces every %1 in the text, so a single
    // call numbers both the order's and the receipt's line as well as the prior-year one. The text
    // before ends in a semicolon, as each piece here does, so the pieces can simply be joined.
    for (int r = 1; r <= 10; ++r)
        guion += QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) "
                                "VALUES (150, %1, 'P1', 99999999999999.99);"
                                "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_ImporteActual) "
                                "VALUES (14, %1, 99999999999999.99);"
                                "INSERT INTO CXP_ADEFASOrdenesD (OCD_Anio, OCD_Folio, OCD_Renglon, OCD_Total) "
                                "VALUES (2024, 122, %1, 99999999999999.99);")
                     .arg(r);
    const auto r = sql::EjecutaGuion(*con, guion);
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
    const struct {
        int tipo, anio;
        const char* clave;
    } casos[] = {{1, 0, "150"}, {1, 0, "151"}, {2, 0, "R-4"}, {3, 2024, "122"}};
    // One key of each summing statement: a current order twice, a receipt and a prior-year order.
    // All must be refused with the same message, whichever table the amount was added up from.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave);
        const Busqueda b =
            BuscaDocumento(con, PoliticaCheque(), c.tipo, c.anio, QString::fromLatin1(c.clave), QStringLiteral("2101 01"));
        EXPECT_EQ(b.estado, Busqueda::Estado::Rechazado);
        EXPECT_EQ(b.mensaje, kImporteDocumentoExcedido);
    }
}

TEST_P(DocumentosPago, PagoVigenteEnChequeCadenaOCaja)
{
    const QDate fecha(2026, 4, 2);
    // Status 'G' stands for a live payout in these tests and 'B' for a cancelled one. Cheque 2 is
    // cancelled from the start, so the receipt R-1 it holds must come out as free.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, "
                                            "CHE_Estatus) VALUES (1, ?, 'E', 31, 'G'), (2, ?, 'E', 32, 'B')"),
                             {fecha, fecha}));
    // Current-year kinds are stored under year 0, and the look-up relies on that. These rows give
    // no CHD_FolioDoc, so the document has to be recognised by its kind, year and reference.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia) "
                                            "VALUES (1, 1, 0, '100'), (2, 2, 0, 'R-1')")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CadenaProductiva (CAP_Folio, CAP_Fecha, CAP_Estatus) "
                                            "VALUES (5, ?, 'G')"),
                             {QDate(2026, 4, 3)}));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CadenaProductivaDet (CPD_Folio, CPD_TipoDoc, CPD_Anio, "
                                            "CPD_Referencia) VALUES (5, 3, 2024, '120')")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadora (CAJ_Folio, CAJ_Fecha, CAJ_Estatus) "
                                            "VALUES (8, ?, 'G')"),
                             {QDate(2026, 4, 4)}));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraDet (CJD_Folio, CJD_TipoDoc, CJD_Anio, "
                                            "CJD_Referencia) VALUES (8, 4, 2024, 'RA-7')")));
    // A key and the notice expected for it. An empty mensaje means that no live payout holds the
    // document.
    struct Caso {
        int tipo, anio;
        const char* clave;
        QString mensaje;
    };
    // Each kind of payout has its own wording, and the notice carries its number and date: entry E
    // 31 for the cheque, folio 5 for the chain, folio 8 for the cash office. Order 120 of 2023 is
    // free although 2024's is in the chain, because the year is part of a prior-year document's
    // identity.
    const std::vector<Caso> casos = {
        {1, 0, "100", QStringLiteral("Este Documento Orden de Compra - 100 Ya fue pagado. E 31 02/04/2026, Verifique...")},
        // A current-year kind is checked under year 0 whatever the Año cell holds.
        {1, 2024, "100", QStringLiteral("Este Documento Orden de Compra - 100 Ya fue pagado. E 31 02/04/2026, Verifique...")},
        // In a cancelled cheque only: free.
        {2, 0, "R-1", QString()},
        {3, 2024, "120",
         QStringLiteral("Este Documento OC Ant. - 2024 - 120 Ya fue subido a cadena productiva: 5 - 03/04/2026, "
                        "Verifique...")},
        {3, 2023, "120", QString()},
        {4, 2024, "RA-7",
         QStringLiteral("Este Documento RO Ant. - 2024 - RA-7 Ya fue enviado a caja pagadora : 8 - 04/04/2026, "
                        "Verifique...")},
    };
    for (const Caso& c : casos) {
        bool ok = false;
        // The answer is an optional message, empty when nothing holds the document. ok says
        // separately that the question could be answered; it starts as false here, so the call
        // itself must set it. A caller should read "no message" as "free" only when ok is true.
        const auto m = PagoVigente(con, c.tipo, c.anio, QString::fromUtf8(c.clave), ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(m.value_or(QString()), c.mensaje) << c.clave;
    }
    // A whole list at once: the first document held, in the list's order, whatever payout holds it.
    bool ok = false;
    // R-1 is only in a cancelled cheque and is passed over, so RA-7 is the first one held. Order
    // 100 is held too, by a cheque, but it comes later in the list. The position in the list
    // decides, not the kind of payout.
    const std::vector<DocumentoAPagar> lista = {{2, 0, QStringLiteral("R-1"), 0},
                                                {4, 2024, QStringLiteral("RA-7"), 0},
                                                {1, 0, QStringLiteral("100"), 0}};
    EXPECT_EQ(PrimerPagoVigente(con, lista, PoliticaCheque().ordenVigentes, ok).value_or(QString()),
              QStringLiteral("Este Documento RO Ant. - 2024 - RA-7 Ya fue enviado a caja pagadora : 8 - 04/04/2026, "
                             "Verifique..."));
    // With R-1 alone the answer is empty, and ok must still be true. This separates a list with
    // nothing held from one that could not be checked.
    EXPECT_FALSE(PrimerPagoVigente(con, {lista[0]}, PoliticaCheque().ordenVigentes, ok));
    EXPECT_TRUE(ok);
    // Cancelling the cheque frees its documents.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_Cheques SET CHE_Estatus = 'B' WHERE CHE_Folio = 1")));
    // No detail row was touched: the document is freed by the status in the cheque's header alone.
    // Any query for live payouts therefore has to join the header.
    EXPECT_FALSE(PagoVigente(con, 1, 0, QStringLiteral("100"), ok));
    EXPECT_TRUE(ok);
}

TEST_P(DocumentosPago, CualquierEscrituraDeUnaClaveEsElMismoDocumento)
{
    const QDate fecha(2026, 4, 2);
    // One kind of payout together with the script that creates it. The loop below runs the same
    // spellings against each kind, so the three searches are held to one rule about keys.
    struct Retenedor {
        PagoRetenedor pago;
        const char* guion;  // the live payout holding order 100 and instalment 2 of order 120
        // The end of the notice, after the key. The start is put together in the loop because it
        // repeats the key as it was typed.
        const char* mensaje100;
    };
    const std::vector<Retenedor> retenedores = {
        {PagoRetenedor::Cheque,
         "INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, CHE_Estatus) VALUES "
         "(1, '2026-04-02 00:00:00', 'E', 31, 'G');"
         "INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, CHD_FolioDoc) VALUES "
         "(1, 1, 0, '100', 100), (1, 1, 0, '120-2', 120)",
         " Ya fue pagado. E 31 02/04/2026, Verifique..."},
        {PagoRetenedor::Cadena,
         "INSERT INTO CXP_CadenaProductiva (CAP_Folio, CAP_Fecha, CAP_Estatus) VALUES (5, '2026-04-02 00:00:00', 'G');"
         "INSERT INTO CXP_CadenaProductivaDet (CPD_Folio, CPD_TipoDoc, CPD_Anio, CPD_Referencia, CPD_FolioDoc) VALUES "
         "(5, 1, 0, '100', 100), (5, 1, 0, '120-2', 120)",
         " Ya fue subido a cadena productiva: 5 - 02/04/2026, Verifique..."},
        {PagoRetenedor::Caja,
         "INSERT INTO CXP_CajaPagadora (CAJ_Folio, CAJ_Fecha, CAJ_Estatus) VALUES (8, '2026-04-02 00:00:00', 'G');"
         "INSERT INTO CXP_CajaPagadoraDet (CJD_Folio, CJD_TipoDoc, CJD_Anio, CJD_Referencia, CJD_FolioDoc) VALUES "
         "(8, 1, 0, '100', 100), (8, 1, 0, '120-2', 120)",
         " Ya fue enviado a caja pagadora : 8 - 02/04/2026, Verifique..."},
    };
    // A way of typing a key, and whether the payout holding "100" and "120-2" must be found
    // through it.
    struct Escritura {
        const char* clave;
        bool retenida;
    };
    // Another instalment of the same order, or the whole of an order paid by instalments, is
    // another document; a zero instalment is the order itself.
    const std::vector<Escritura> escrituras = {{"100", true},    {"0100", true},   {"00100", true}, {" 100", true},
                                               {"100 ", true},   {"120-2", true},  {"120-02", true}, {"0120-002", true},
                                               {"100-0", true},  {"0100-00", true}, {"120-1", false}, {"120", false},
                                               {"120-0", false}, {"1000", false}};
    // Each turn creates one live payout, asks about all the spellings, and cancels everything
    // again before the next kind is tried.
    for (const Retenedor& r : retenedores) {
        const auto g = sql::EjecutaGuion(*con, QString::fromUtf8(r.guion));
        ASSERT_TRUE(g.ok) << g.error.descripcion.toStdString();
        for (const Escritura& e : escrituras) {
            SCOPED_TRACE(std::string(e.clave) + " / " + std::to_string(int(r.pago)));
            bool ok = false;
            // Only the kind under test is asked for, so a match cannot come from one of the other
            // two searches.
            const auto m = PagoVigente(con, 1, 0, QString::fromUtf8(e.clave), {r.pago}, ok);
            EXPECT_TRUE(ok);
            EXPECT_EQ(m.has_value(), e.retenida);
            // The wording is compared just for "100" with or without blanks around it. The notice
            // keeps those blanks, because it shows the key as typed even though the search uses
            // the uniform spelling.
            if (m && QByteArray(e.clave).trimmed() == "100") {
                EXPECT_EQ(*m, QStringLiteral("Este Documento Orden de Compra - ") + QString::fromUtf8(e.clave) +
                                  QString::fromUtf8(r.mensaje100));
            }
        }
        // All payouts are cancelled before the next turn. The check after the loop needs this as
        // well: it asks without naming a kind, and a cheque 1 left alive would answer for "100" in
        // place of the old '0100' row being tested.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_Cheques SET CHE_Estatus = 'B'")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CadenaProductiva SET CAP_Estatus = 'B'")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CajaPagadora SET CAJ_Estatus = 'B'")));
    }
    // A row stored as it was typed before keys were kept in one spelling is found all the same.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, "
                                            "CHE_Estatus) VALUES (2, ?, 'E', 32, 'G')"),
                             {fecha}));
    // These two references are stored with leading zeros, beside the folio as a number. The search
    // has to bring the stored text to the uniform spelling too; doing so only with the typed key
    // would miss them.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, "
                                            "CHD_FolioDoc) VALUES (2, 1, 0, '0100', 100), (2, 1, 0, '0120-02', 120)")));
    // The typed keys are already in uniform spelling and the stored ones are not: "100" must find
    // '0100', and "120-2" must find '0120-02'.
    for (const char* clave : {"100", "120-2"}) {
        bool ok = false;
        EXPECT_TRUE(PagoVigente(con, 1, 0, QString::fromUtf8(clave), ok)) << clave;
    }
    // One payout holding one document twice, however typed, is refused at its save.
    bool ok = false;
    // No live payout holds any of these, so the notice can only come from comparing the list with
    // itself. "130" and "0130" are the same order, and the second is named as it was typed. Order
    // 130 is cancelled, which this call does not look at: it checks payouts and repetitions, not
    // the document's own state.
    EXPECT_EQ(PrimerPagoVigente(con, {{2, 0, QStringLiteral("R-1"), 0}, {1, 0, QStringLiteral("130"), 0},
                                      {1, 0, QStringLiteral("0130"), 0}},
                                PoliticaCheque().ordenVigentes, ok)
                  .value_or(QString()),
              QStringLiteral("Este Documento Orden de Compra - 0130 ya esta Registrado, Verifique..."));
    // An order's key loses its outer blanks and its leading zeros, in the folio and in the
    // instalment. A receipt's reference loses only its outer blanks, as its text is a name and not
    // a number.
    EXPECT_EQ(ClaveCanonicaDocumento(1, QStringLiteral(" 0120-02")), QStringLiteral("120-2"));
    EXPECT_EQ(ClaveCanonicaDocumento(2, QStringLiteral(" R-1 ")), QStringLiteral("R-1"));
    // An order's key is a folio of up to ten digits, then maybe "-" and its instalment's.
    const struct {
        // Blanks are accepted around the key but not inside it: "\t12-3\n" is good and "12 -3" is
        // not. Each number may reach 2147483647. The length is checked apart from the value, so
        // "00000000001" is refused for its eleven digits although it amounts to 1. Only the digits
        // 0 to 9 count, which excludes the Arabic-Indic ones in the last row.
        const char* clave;
        const char* canonica;  // null: no order key
    } formas[] = {
        {"7", "7"},          {"0012-0", "12"},   {"\t12-3\n", "12-3"}, {"2147483647-2147483647", "2147483647-2147483647"},
        {"2147483648", nullptr}, {"1-2147483648", nullptr}, {"12345678901", nullptr}, {"00000000001", nullptr},
        {"12-", nullptr},     {"-3", nullptr},    {"12--3", nullptr},  {"12-3-4", nullptr},
        {"1a", nullptr},      {"12 -3", nullptr}, {"+12", nullptr},    {"", nullptr},
        {"\u0661\u0662", nullptr},
    };
    for (const auto& f : formas) {
        const auto c = ClaveCanonicaDocumento(1, QString::fromUtf8(f.clave));
        // First whether there is a key at all, then its text. The second comparison is guarded on
        // both sides, so a wrong acceptance or refusal is reported without reading through a null
        // pointer.
        EXPECT_EQ(c.has_value(), f.canonica != nullptr) << f.clave;
        if (c && f.canonica) {
            EXPECT_EQ(*c, QString::fromUtf8(f.canonica)) << f.clave;
        }
    }
}

TEST_P(DocumentosPago, MarcasPagadoYNoPagadoPorConjunto)
{
    // One document of each sort, with its folio as the last value. For R-1 that folio is 11, and
    // it is what tells the live receipt from the cancelled receipt 10, which has the same
    // reference.
    const std::vector<DocumentoAPagar> documentos = {
        {1, 0, QStringLiteral("100"), 100},   {1, 0, QStringLiteral("120-2"), 120},
        {2, 0, QStringLiteral("R-1"), 11},    {3, 2024, QStringLiteral("120"), 120},
        {3, 2024, QStringLiteral("121-1"), 121}, {4, 2024, QStringLiteral("RA-7"), 7},
    };
    // The marks are made here inside a transaction opened and committed by the test. Later calls
    // in this file run without one, so neither function depends on finding a transaction open.
    ASSERT_TRUE(con->BeginTrans());
    // The last argument is the entry's number, its type, its date and the cheque's folio, in that
    // order. The values read back from F-500 below confirm which column each one goes to.
    ASSERT_TRUE(MarcaPagado(*con, gEmpClave, documentos, {31, QStringLiteral("E"), QDate(2026, 4, 2), 9}));
    ASSERT_TRUE(con->CommitTrans());
    // Order 100: its payment request and its processed receipt of this company; instalment 2 of
    // order 120 its own receipt alone; receipt 11, not the cancelled 10 of the same reference.
    EXPECT_EQ(Pagadas(QStringLiteral("CXP_DetalleFacturas")),
              (QStringList{QStringLiteral("F-500"), QStringLiteral("F-502"), QStringLiteral("F-OC100"),
                           QStringLiteral("F-R11")}));
    // Prior-year invoices by year: 2023's order 120 and instalment stay open.
    EXPECT_EQ(Pagadas(QStringLiteral("CXP_ADEFASDetalleFacturas")),
              (QStringList{QStringLiteral("A-120"), QStringLiteral("A-7"), QStringLiteral("A-801")}));
    // F-500 is reached indirectly, through the processed receipt of order 100, so it shows that
    // invoices found that way get the full set of payment data and not just the paid mark.
    const auto rs = con->Ejecuta(QStringLiteral("SELECT CXP_NoPoliza, CXP_TipoPoliza, CXP_FechaPoliza, CXP_FolioCheque, "
                                                "CXP_Estatus FROM CXP_DetalleFacturas WHERE CXP_Factura = 'F-500'"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->Campo(0).toInt(), 31);
    EXPECT_EQ(rs->Campo(1).toString(), QStringLiteral("E"));
    EXPECT_EQ(rs->Campo(2).toDateTime().date(), QDate(2026, 4, 2));
    EXPECT_EQ(rs->Campo(3).toInt(), 9);
    EXPECT_EQ(rs->Campo(4).toString(), QStringLiteral("P"));
    // The invoice cancelled with its document keeps its state.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CXP_Estatus FROM CXP_DetalleFacturas WHERE CXP_Factura = 'F-500B'")).toString(),
              QStringLiteral("B"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT FAC_NoPoliza FROM CXP_ADEFASDetalleFacturas WHERE FAC_Factura = 'A-801'"))
                  .toInt(),
              31);

    // The same documents have to be handed over, since the invoices to release are found from them
    // again by the same rules. The number, type and date are left empty because releasing an
    // invoice clears them.
    ASSERT_TRUE(MarcaNoPagado(*con, gEmpClave, documentos, {0, {}, {}, 9}));
    EXPECT_TRUE(Pagadas(QStringLiteral("CXP_DetalleFacturas")).isEmpty());
    EXPECT_TRUE(Pagadas(QStringLiteral("CXP_ADEFASDetalleFacturas")).isEmpty());
    // Released invoices do not go back to nulls: the number and folio become 0, the texts empty
    // and the date 1 January 1900. The four counted are F-500, F-502, F-OC100 and F-R11, the ones
    // marked above.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_DetalleFacturas WHERE CXP_NoPoliza = 0 AND "
                                   "CXP_TipoPoliza = '' AND CXP_FolioCheque = 0 AND CXP_Estatus = '' AND "
                                   "CXP_FechaPoliza = ?"),
                    {QDate(1900, 1, 1)})
                  .toInt(),
              4);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CXP_Estatus FROM CXP_DetalleFacturas WHERE CXP_Factura = 'F-500B'")).toString(),
              QStringLiteral("B"));
}

// The receipts an order paid whole marks are those of the company handed, whichever the session's.
TEST_P(DocumentosPago, LasEntradasMarcadasSonDeLaEmpresaQueSeIndica)
{
    // Order 100 is the one with receipts in two companies: 500 in company 1 and 600 in company 2.
    // It is paid whole, so its receipts have to be searched for, unlike an instalment, which names
    // its own.
    const std::vector<DocumentoAPagar> orden = {{1, 0, QStringLiteral("100"), 100}};
    // Only the receipt's invoice changes with the company. F-OC100 belongs to the order's payment
    // request and is marked in both cases.
    const struct {
        int empresa;
        QStringList pagadas;
    } casos[] = {
        {1, {QStringLiteral("F-500"), QStringLiteral("F-OC100")}},
        {2, {QStringLiteral("F-600"), QStringLiteral("F-OC100")}},
    };
    for (const auto& c : casos) {
        // The company is taken from the case and not from gEmpClave, which the other tests use.
        // The marks are removed with the same company before the next turn; otherwise F-500 would
        // still be in the list expected for company 2.
        ASSERT_TRUE(MarcaPagado(*con, c.empresa, orden, {31, QStringLiteral("E"), QDate(2026, 4, 2), 9}));
        EXPECT_EQ(Pagadas(QStringLiteral("CXP_DetalleFacturas")), c.pagadas) << c.empresa;
        ASSERT_TRUE(MarcaNoPagado(*con, c.empresa, orden, {0, {}, {}, 9}));
        EXPECT_TRUE(Pagadas(QStringLiteral("CXP_DetalleFacturas")).isEmpty()) << c.empresa;
    }
}

// An order paid whole marks the invoices of its processed receipts, the receipts found through
// their order's folio on a history never analysed: never a walk over every receipt of the company.
TEST_P(DocumentosPago, LasEntradasDeUnaOrdenPagadaSeBuscanPorSuOrden)
{
    // On PostgreSQL a background analysis could give the planner statistics halfway through the
    // test, and the plan would then depend on timing. Switching it off for this table keeps the
    // "never analysed" condition in place.
    if (EsPostgres()) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("ALTER TABLE INV_CuerpoEntradaCompra SET (autovacuum_enabled = false)")));
    }
    // 5000 earlier processed receipts of the company, each of an order of its own.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 5000) "
                                            "INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                            "COC_Folio, CEC_Estatus) SELECT 1, 1, 1000 + i, 10000 + i, 'A' FROM s")));
    // Two orders in one call, one with receipts and one without. The 5000 added receipts have
    // folios 1001 to 6000 and orders 10001 to 15000, clear of both the company's own receipts and
    // these two orders.
    const std::vector<DocumentoAPagar> documentos = {{1, 0, QStringLiteral("100"), 100}, {1, 0, QStringLiteral("140"), 140}};
    // Created before the first mark and closed with Termina before its plans are read, so it
    // covers both the marking and the releasing. It is told the table whose statements matter.
    PlanesObservados planes(*con, QStringLiteral("INV_CuerpoEntradaCompra"));
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(MarcaPagado(*con, gEmpClave, documentos, {31, QStringLiteral("E"), QDate(2026, 4, 2), 9}));
    ASSERT_TRUE(con->CommitTrans());
    // Order 100's payment request and its processed receipt of this company; order 140 has none.
    EXPECT_EQ(Pagadas(QStringLiteral("CXP_DetalleFacturas")), (QStringList{QStringLiteral("F-500"), QStringLiteral("F-OC100")}));
    ASSERT_TRUE(MarcaNoPagado(*con, gEmpClave, documentos, {0, {}, {}, 9}));
    EXPECT_TRUE(Pagadas(QStringLiteral("CXP_DetalleFacturas")).isEmpty());
    planes.Termina();
    // One plan for marking and one for releasing, although each call was given two orders. The
    // exact count also protects the loop below, which would check nothing if no plan had been
    // collected.
    ASSERT_EQ(planes.planes.size(), 2u);
    // One pattern covers the wording of both engines: PostgreSQL's sequential scan and SQLite's
    // SCAN of the table under its alias e. Use of the primary key is listed as well, because that
    // index does not lead to an order's receipts.
    static const QRegularExpression recorre(
        QStringLiteral("Seq Scan on inv_cuerpoentradacompra|inv_cuerpoentradacompra_pkey|^\\W*SCAN e\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression porOrden(QStringLiteral("ix_inv_cuerpoentradacompra_orden"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Both conditions are needed. The absence of a full walk does not prove that the index by
    // order was used, and its presence does not exclude a walk elsewhere in the same plan.
    for (const auto& [sentencia, plan] : planes.planes) {
        const std::string texto = sentencia.toStdString() + "\n" + plan.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(recorre.match(plan.join(QLatin1Char('\n'))).hasMatch()) << texto;
        EXPECT_TRUE(porOrden.match(plan.join(QLatin1Char('\n'))).hasMatch()) << texto;
    }
}

TEST_P(DocumentosPago, PoliticasDeOtrasRejillas)
{
    // A factoring chain's grid: no supplier compared, no instalments, receipts without their tax.
    const PoliticaGrid cadena = PoliticaCadena();
    // The cash office's: a limit per document.
    PoliticaGrid caja;
    // The limit is given in ten-thousandths: 10007500 is 1,000.75, exactly the amount of order
    // 100. That makes the order the boundary case.
    caja.limite = Moneda::DeDiezmilesimos(10007500);  // 1,000.75
    struct Caso {
        // A reference to one of the two policies above, not a copy. Changing caja while the table
        // is in use would change its rows too, so the lower limit is set only after the loop.
        const PoliticaGrid& politica;
        int tipo, anio;
        const char* clave;
        QString mensaje;
        const char* importe;
    };
    // The chain takes order 120 whole, at its line's 5000, and does not know instalment keys.
    // Receipts leave out the tax but still subtract retentions: R-1 is 1000 - 50 = 950 and RA-7 is
    // 500 - 20 = 480. Prior-year order 121 has an instalment but no lines, so it is found with 0.
    // Under the cash limit R-1 counts with its tax, 1110, and exceeds 1,000.75.
    const std::vector<Caso> casos = {
        {cadena, 1, 0, "120", {}, "5000.0000"},
        {cadena, 1, 0, "120-2", kNoExiste, ""},
        {cadena, 1, 0, "140", {}, "10.0000"},
        {cadena, 2, 0, "R-1", {}, "950.0000"},
        {cadena, 3, 2024, "121", {}, "0.0000"},
        {cadena, 4, 2024, "RA-7", {}, "480.0000"},
        // A document of exactly the limit goes; a cent more does not.
        {caja, 1, 0, "100", {}, "1000.7500"},
        {caja, 2, 0, "R-1", kReciboExcedeLimite + QLatin1Char('\n') + kDondeLimiteCaja.arg(QStringLiteral("1,000.75")), ""},
        {caja, 3, 2024, "120", {}, "700.0000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + " " + c.clave);
        const Busqueda b = BuscaDocumento(con, c.politica, c.tipo, c.anio, QString::fromUtf8(c.clave),
                                          QStringLiteral("2101 01"));
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(b.mensaje, c.mensaje);
            continue;
        }
        ASSERT_EQ(b.estado, Busqueda::Estado::Encontrado) << b.mensaje.toStdString();
        EXPECT_EQ(b.documento.importe.Texto(), QString::fromUtf8(c.importe));
    }
    // One ten-thousandth below the order's amount is enough to refuse it. The message rounds the
    // limit to two decimals, so it still reads 1,000.75. The order also has its own wording,
    // different from the receipt's in the table.
    caja.limite = Moneda::DeDiezmilesimos(10007499);
    EXPECT_EQ(BuscaDocumento(con, caja, 1, 0, QStringLiteral("100"), QStringLiteral("2101 01")).mensaje,
              kOrdenExcedeLimite + QLatin1Char('\n') + kDondeLimiteCaja.arg(QStringLiteral("1,000.75")));

    // A document in a live chain and a live cheque: the chain's grid names the chain first.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, "
                                            "CHE_NoPoliza, CHE_Estatus) VALUES (1, ?, 'E', 31, 'G')"),
                             {QDate(2026, 4, 2)}));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia) "
                                            "VALUES (1, 1, 0, '100')")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CadenaProductiva (CAP_Folio, CAP_Fecha, CAP_Estatus) "
                                            "VALUES (5, ?, 'G')"),
                             {QDate(2026, 4, 3)}));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CadenaProductivaDet (CPD_Folio, CPD_TipoDoc, CPD_Anio, "
                                            "CPD_Referencia) VALUES (5, 1, 0, '100')")));
    // The two calls below ask about the same order and the same data. The list of payout kinds is
    // also an order of preference: without one the cheque is named first, and with the chain at
    // its head the chain is.
    bool ok = false;
    EXPECT_TRUE(PagoVigente(con, 1, 0, QStringLiteral("100"), ok)->contains(QStringLiteral("Ya fue pagado.")));
    EXPECT_TRUE(PagoVigente(con, 1, 0, QStringLiteral("100"), {PagoRetenedor::Cadena, PagoRetenedor::Cheque}, ok)
                    ->contains(QStringLiteral("cadena productiva: 5")));
}

// The cheque's document grid on the same company, driven as the user types.
class RejillaDocumentosPago : public DocumentosPago {
protected:
    void SetUp() override
    {
        // The company is loaded first, as the rows added here belong to the same tables, and the
        // grid is created last on the open connection. The skip check is repeated because the
        // parent's early return does not stop this function.
        DocumentosPago::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Keys that start with digits, as the grid asks of every key.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral(
            "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_ReferenciaAlt, SPA_Estatus, SPA_Nombre, SPA_CuentaProv, "
            "SPA_ImporteIVA) VALUES (14, '77', '', 'MARIA LOPEZ', '2101 01', 16.05)")));
        // Receipt 77 amounts to 100.30 + 16.05 tax = 116.35 for a cheque. Several totals below are
        // built on that figure.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, "
                                                "SPD_ImporteActual) VALUES (14, 1, 100.30)")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ADEFASRecibos (ROE_Anio, ROE_Folio, ROE_Referencia, "
                                                "ROE_Nombre, ROE_CtaProv, ROE_ImporteIVA) VALUES "
                                                "(2024, 8, '88', 'RECIBO OCHO', '2101 01', 0)")));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ADEFASRecibosD (ROD_Anio, ROD_Folio, ROD_Importe) "
                                                "VALUES (2024, 8, 40)")));
        // The grid gets its connection, its policy, the title for its dialogs and a function that
        // gives the supplier's account. The account is asked for through the function, so it need
        // not be known when the grid is created; here it is fixed as supplier 1's.
        rejilla = std::make_unique<RejillaDocumentos>(con, PoliticaCheque(), QStringLiteral("Generación de cheques"),
                                                      [] { return QStringLiteral("2101 01"); });
        // Keeps the last total the grid announced, already formatted. A grid created later in a
        // test without this line does not update it.
        rejilla->alCambiarTotal = [this](const QString& t) { total = t; };
    }
    catalogos::RejillaDatos& D() { return rejilla->Datos(); }
    // Types a cell's text and leaves it with Enter.
    void Escribe(int fila, int columna, const QString& texto)
    {
        D().PonCursor(fila, columna);
        // The kind is put in the cell as a whole text. The other columns are typed key by key and
        // closed with Enter, which is the route by which the grid checks the year and looks up the
        // folio.
        if (columna == columna_documentos::kTipo) {
            D().EscribeEnCelda(texto);
            return;
        }
        for (QChar c : texto) D().Teclea(c);
        D().Tecla(catalogos::tecla::kEnter);
    }
    void Documento(int fila, const QString& tipo, const QString& anio, const QString& folio)
    {
        // The order is that of a user filling the row and has to stay: the grid does not accept a
        // folio on a row without a kind. An empty year is skipped and not typed as a blank, so the
        // Año cell is left alone.
        Escribe(fila, columna_documentos::kTipo, tipo);
        if (!anio.isEmpty()) Escribe(fila, columna_documentos::kAnio, anio);
        Escribe(fila, columna_documentos::kFolio, folio);
    }
    QStringList Renglon(int fila)
    {
        // The six visible columns from the kind to the reference, the last one included. In the
        // lists returned, position 4 is the amount and position 5 the reference.
        QStringList l;
        for (int c = 0; c <= columna_documentos::kReferencia; ++c) l << D().Celda(fila, c);
        return l;
    }
    std::unique_ptr<RejillaDocumentos> rejilla;
    // The text last received through alCambiarTotal. Tests compare it after a refusal too, to see
    // that a rejected row adds nothing.
    QString total;
};

TEST_P(RejillaDocumentosPago, CuatroTiposTotalYRechazos)
{
    EXPECT_EQ(D().Renglones(), kRenglonesRejillaDocumentos);
    Documento(0, QStringLiteral("Orden de Compra"), QStringLiteral("2024"), QStringLiteral("100"));
    // Enter in Folio goes to the next row's Tipo.
    EXPECT_EQ(D().Fila(), 1);
    EXPECT_EQ(D().Col(), columna_documentos::kTipo);
    // The amount in this row is the receipt with its tax, 100.30 + 16.05 = 116.35, since the grid
    // follows the cheque's policy.
    Documento(1, QStringLiteral("Recibo Oficial"), {}, QStringLiteral("77"));
    Documento(2, QStringLiteral("OC Ant."), QStringLiteral("2024"), QStringLiteral("121-1"));
    Documento(3, QStringLiteral("RO Ant."), QStringLiteral("2024"), QStringLiteral("88"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // The year of a current-year kind is emptied.
    EXPECT_EQ(Renglon(0), (QStringList{QStringLiteral("Orden de Compra"), {}, QStringLiteral("100"),
                                       QStringLiteral("PAPELERA DEL NORTE"), QStringLiteral("1,000.75"),
                                       QStringLiteral("100")}));
    EXPECT_EQ(Renglon(1)[4], QStringLiteral("116.35"));
    EXPECT_EQ(Renglon(2)[5], QStringLiteral("121-1"));
    // 1,000.75 + 116.35 + 300.00 + 40.00 = 1,457.10, one amount from each kind of document. The
    // refusals below must leave this figure as it is.
    EXPECT_EQ(total, QStringLiteral("1,457.10"));

    struct Caso {
        QString tipo, anio, folio;
        QString mensaje, titulo;
        QString queda;  // what the Folio cell holds after
    };
    // A document of a live cheque.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, "
                                            "CHE_NoPoliza, CHE_Estatus) VALUES (1, ?, 'E', 31, 'G')"),
                             {QDate(2026, 4, 2)}));
    // Instalment 1 of order 120 is taken by a live cheque. Unlike order 100 it is not in the grid,
    // so it meets the "already paid" refusal and not the duplicate one.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia) "
                                            "VALUES (1, 1, 0, '120-1')")));
    const QString oc = QStringLiteral("Orden de Compra");
    // What stays in the Folio cell depends on the refusal. A document that exists but cannot be
    // paid keeps its key on screen, while an unknown key or one that does not start with a digit
    // is erased. The dialog's title varies as well: the duplicate and the missing folio have their
    // own, and the rest use the grid's.
    const std::vector<Caso> casos = {
        {oc, {}, QStringLiteral("100"), QStringLiteral("Este Documento Orden de Compra - 100 ya esta Registrado, Verifique..."),
         QStringLiteral("DUPLICADO"), QStringLiteral("100")},
        {oc, {}, QStringLiteral("120-1"),
         QStringLiteral("Este Documento Orden de Compra - 120-1 Ya fue pagado. E 31 02/04/2026, Verifique..."),
         QStringLiteral("Generación de cheques"), QStringLiteral("120-1")},
        {oc, {}, QStringLiteral("140"), kOrdenOtroProveedor, QStringLiteral("Generación de cheques"), QStringLiteral("140")},
        {oc, {}, QStringLiteral("999"), kNoExiste, QStringLiteral("Generación de cheques"), {}},
        {oc, {}, QStringLiteral("R-1"), textos_rejilla_documentos::kFaltaFolio, QStringLiteral("ERROR"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.folio.toStdString());
        dialogos.Limpia();
        // Row 4 is emptied before each case because a refused key can stay in its cell and would
        // mix with the next one. The row is cleared directly, without the keys that would start
        // the checks.
        for (int c = 0; c < D().Columnas(); ++c) D().PonCelda(4, c, QString());
        Documento(4, c.tipo, c.anio, c.folio);
        // Exactly one dialog, asserted because the next lines read the first entry. A refusal that
        // showed two notices would fail here as well.
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].texto, c.mensaje);
        EXPECT_EQ(dialogos.mostrados[0].titulo, c.titulo);
        EXPECT_EQ(D().Celda(4, columna_documentos::kFolio), c.queda);
        EXPECT_TRUE(D().Celda(4, columna_documentos::kImporte).isEmpty());
        // The cursor stays on the refused cell; the total is the same.
        EXPECT_EQ(D().Fila(), 4);
        EXPECT_EQ(total, QStringLiteral("1,457.10"));
    }
    // A year out of range, and Año or Folio before Tipo.
    dialogos.Limpia();
    Escribe(5, columna_documentos::kTipo, QStringLiteral("OC Ant."));
    Escribe(5, columna_documentos::kAnio, QStringLiteral("1999"));
    // The year is checked when its cell is left, before any folio has been typed, and the refused
    // year is erased.
    EXPECT_EQ(dialogos.Textos(), QStringList{kFaltaAnio});
    EXPECT_TRUE(D().Celda(5, columna_documentos::kAnio).isEmpty());
    // Row 6 has no kind. The key typed in its Folio is dropped, and the cursor goes to the Tipo
    // cell of the first row, not to that of row 6.
    D().PonCursor(6, columna_documentos::kFolio);
    D().Teclea(QLatin1Char('1'));
    EXPECT_EQ(D().Fila(), 0);
    EXPECT_EQ(D().Col(), columna_documentos::kTipo);
    EXPECT_TRUE(D().Celda(6, columna_documentos::kFolio).isEmpty());

    // What the payout pays: the accepted rows only.
    const auto docs = rejilla->Documentos();
    // Row 4 with its refused key and row 5 with only a kind are left out. Only rows whose document
    // was accepted reach the payout.
    ASSERT_EQ(docs.size(), 4u);
    // The year 2024 typed for order 100 was discarded, so the document goes out under year 0. That
    // is the year under which PagoVigente looks for current-year kinds.
    EXPECT_EQ(docs[0].anio, 0);
    EXPECT_EQ(docs[2].anio, 2024);
    // The folio and the key are handed over separately. MarcaPagado receives both, and the key is
    // what tells instalment 1 from the whole of order 121.
    EXPECT_EQ(docs[2].folioDoc, 121);
    EXPECT_EQ(docs[2].clave, QStringLiteral("121-1"));
    EXPECT_EQ(docs[3].importe.Texto(), QStringLiteral("40.0000"));
}

TEST_P(RejillaDocumentosPago, UnaClaveEscritaDeOtraFormaEsUnDuplicado)
{
    Documento(0, QStringLiteral("Orden de Compra"), {}, QStringLiteral("0100"));
    Documento(1, QStringLiteral("Orden de Compra"), {}, QStringLiteral("120-02"));
    ASSERT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // Kept in the one spelling stored.
    EXPECT_EQ(D().Celda(0, columna_documentos::kFolio), QStringLiteral("100"));
    EXPECT_EQ(D().Celda(1, columna_documentos::kFolio), QStringLiteral("120-2"));
    // Order 100 at 1,000.75 plus instalment 2 of order 120 at 3,000.00. The keys typed with extra
    // zeros found the same amounts as the plain ones.
    EXPECT_EQ(total, QStringLiteral("4,000.75"));
    // The grid holds "100" and "120-2" by now, and each of these is another way of typing one of
    // them. The comparison has to be made on the uniform spelling, or the same document could be
    // paid twice in one cheque.
    for (const char* clave : {"100", "00100", " 100", "120-2", "0120-2"}) {
        SCOPED_TRACE(clave);
        dialogos.Limpia();
        for (int c = 0; c < D().Columnas(); ++c) D().PonCelda(2, c, QString());
        Documento(2, QStringLiteral("Orden de Compra"), {}, QString::fromUtf8(clave));
        ASSERT_EQ(dialogos.mostrados.size(), 1u);
        EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("DUPLICADO"));
        EXPECT_TRUE(D().Celda(2, columna_documentos::kImporte).isEmpty());
        EXPECT_EQ(total, QStringLiteral("4,000.75"));
    }
    EXPECT_EQ(rejilla->Documentos().size(), 2u);
}

TEST_P(RejillaDocumentosPago, UnDocumentoEnCeroONegativoSeRechaza)
{
    // Receipt "78": retentions above its lines (-50.00); receipt "79": nothing to pay.
    const auto r = sql::EjecutaGuion(
        *con, QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_ReferenciaAlt, SPA_Estatus, SPA_Nombre, "
                             "SPA_CuentaProv, SPA_ImporteIVA) VALUES (15, '78', '', 'RETENIDO', '2101 01', 0), "
                             "(16, '79', '', 'EN CERO', '2101 01', 0);"
                             "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_ImporteActual) VALUES "
                             "(15, 1, 100);"
                             "INSERT INTO COM_VDReciboSolicPagoRet (SPA_Folio, SPA_Importe) VALUES (15, 150)"));
    // "78" has 100 in lines and 150 retained, so -50. "79" has a header and no lines at all, so 0.
    // Both documents exist and belong to the supplier: the amount is the only reason left to
    // refuse them.
    ASSERT_TRUE(r.ok) << r.error.descripcion.toStdString();
    // A good row goes in first so that the total is not zero. A negative amount let through would
    // then show as 66.35 and not 116.35.
    Documento(0, QStringLiteral("Recibo Oficial"), {}, QStringLiteral("77"));
    ASSERT_TRUE(dialogos.mostrados.empty());
    for (const char* clave : {"78", "79"}) {
        SCOPED_TRACE(clave);
        dialogos.Limpia();
        Documento(1, QStringLiteral("Recibo Oficial"), {}, QString::fromUtf8(clave));
        EXPECT_EQ(dialogos.Textos(), QStringList{kImporteNoPositivo});
        EXPECT_TRUE(D().Celda(1, columna_documentos::kImporte).isEmpty());
        EXPECT_EQ(total, QStringLiteral("116.35"));
    }
    // What the payout pays adds up to the total shown.
    const auto docs = rejilla->Documentos();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].importe.Texto(), QStringLiteral("116.3500"));
}

TEST_P(RejillaDocumentosPago, BorrarCargarYSoloLectura)
{
    // Order 100 for 1,000.75 and prior-year order 2024-120 for 700.00, together the 1,700.75
    // expected after the first answer.
    Documento(0, QStringLiteral("Orden de Compra"), {}, QStringLiteral("100"));
    Documento(1, QStringLiteral("OC Ant."), QStringLiteral("2024"), QStringLiteral("120"));
    // No keeps the row; Yes takes it and keeps the minimum of rows.
    dialogos.respuestas = {Respuesta::No, Respuesta::Si};
    D().PonCursor(1, columna_documentos::kTipo);
    D().Tecla(catalogos::tecla::kSuprimir);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, QStringLiteral("Desea ELIMINAR el Registro...OC Ant. - Año: 2024 - 120 ?"));
    EXPECT_EQ(dialogos.mostrados[0].botonPredeterminado, 1);
    EXPECT_EQ(total, QStringLiteral("1,700.75"));
    // The second Delete takes the second queued answer, Yes. The total falls by 700.00, and the
    // number of rows stays the same because an empty one takes the place of the one removed.
    D().Tecla(catalogos::tecla::kSuprimir);
    EXPECT_EQ(D().Renglones(), kRenglonesRejillaDocumentos);
    EXPECT_TRUE(D().Celda(1, columna_documentos::kTipo).isEmpty());
    EXPECT_EQ(total, QStringLiteral("1,000.75"));
    // Delete on an empty row asks nothing.
    dialogos.Limpia();
    D().PonCursor(3, columna_documentos::kTipo);
    D().Tecla(catalogos::tecla::kSuprimir);
    EXPECT_TRUE(dialogos.mostrados.empty());

    // A stored payout fills in without any check (order 130 is cancelled by now), one empty row after.
    std::vector<RenglonDocumento> guardados;
    // Each amount is 5000 ten-thousandths, that is 0.50, so 25 rows make 12.50. The same cancelled
    // order repeated 25 times would be refused if typed; loading shows what was stored and does
    // not judge it.
    for (int i = 0; i < 25; ++i)
        guardados.push_back({1, 0, QStringLiteral("130"), 130, QStringLiteral("X"), Moneda::DeDiezmilesimos(5000), {}});
    guardados.push_back({3, 2024, QStringLiteral("121-1"), 121, QStringLiteral("PARCIAL"), Moneda::DeDiezmilesimos(3000000), {}});
    // The grid grows to fit what is loaded: 26 documents and one empty row give 27. Loading also
    // announces the new total, 12.50 + 300.00 = 312.50.
    rejilla->Carga(guardados);
    rejilla->PonEditable(false);
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(D().Renglones(), 27);
    // After loading, the reference column shows the folio, 121. The same document typed by hand
    // shows "121-1" there, as the earlier test expects.
    EXPECT_EQ(Renglon(25), (QStringList{QStringLiteral("OC Ant."), QStringLiteral("2024"), QStringLiteral("121-1"),
                                        QStringLiteral("PARCIAL"), QStringLiteral("300.00"), QStringLiteral("121")}));
    EXPECT_EQ(total, QStringLiteral("312.50"));
    // Row 26 is the empty one after the 26 documents. Nothing in the row itself prevents typing,
    // so it is the read-only state that keeps the cell blank.
    D().PonCursor(26, columna_documentos::kTipo);
    D().Teclea(QLatin1Char('O'));
    EXPECT_TRUE(D().Celda(26, columna_documentos::kTipo).isEmpty());
    // Clearing works on a read-only grid too. It brings the row count back down to the minimum and
    // announces a total of 0.00.
    rejilla->Limpia();
    EXPECT_EQ(D().Renglones(), kRenglonesRejillaDocumentos);
    EXPECT_EQ(total, QStringLiteral("0.00"));
}

TEST_P(RejillaDocumentosPago, PoliticasDeCadenaYDePagoDeCadena)
{
    // Live cheque 1 pays order 100. Live chain 5 holds order 100, order 150 (its row paid) and the
    // prior-year receipt 2024-88 at the chain's own amount; cancelled chain 6 holds the prior-year
    // order 2024-120; live chain payment 3 pays order 140.
    const char* const estado =
        "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) VALUES (150, 1, '');"
        "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) VALUES (150, 1, 'P1', 250);"
        "INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, CHE_Estatus) VALUES "
        "(1, '2026-04-02 00:00:00', 'E', 31, 'G');"
        "INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia) VALUES (1, 1, 0, '100');"
        "INSERT INTO CXP_CadenaProductiva (CAP_Folio, CAP_Fecha, CAP_Estatus) VALUES (5, '2026-04-03 00:00:00', 'G'), "
        "(6, '2026-04-01 00:00:00', 'B');"
        "INSERT INTO CXP_CadenaProductivaDet (CPD_Folio, CPD_TipoDoc, CPD_Anio, CPD_Referencia, CPD_FolioDoc, "
        "CPD_Beneficiario, CPD_CtaProveedor, CPD_Total, CPD_Estatus) VALUES "
        "(5, 1, 0, '100', 100, 'PAPELERA', '2101 01', 1000.75, 'G'), (5, 1, 0, '150', 150, 'PAPELERA', '2101 01', 250, 'P'), "
        "(5, 4, 2024, '88', 8, ' CADENA OCHO ', '2101 01', 39.99, 'G'), "
        "(6, 3, 2024, '120', 120, 'PAPELERA ANTERIOR', '2101 01', 700, 'G');"
        "INSERT INTO CXP_CadenaProductivaPago (CPP_Folio, CPP_Fecha, CPP_TipoPoliza, CPP_NoPoliza, CPP_Estatus) VALUES "
        "(3, '2026-04-05 00:00:00', 'D', 12, 'G');"
        "INSERT INTO CXP_CadenaProductivaPagoDet (CPPD_Folio, CPPD_Tipo, CPPD_Anio, CPPD_Referencia) VALUES "
        "(3, 1, 0, '140')";
    const auto r = sql::EjecutaGuion(*con, QString::fromUtf8(estado));
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();

    // The three grids compared: a cheque's, a chain's and a chain payment's. They differ only in
    // the policy handed to the same class.
    enum Rejilla { Cheque, Cadena, Pago };
    struct Caso {
        Rejilla rejilla;
        const char* tipo;
        const char* anio;
        const char* folio;
        QString mensaje;  // empty: accepted with the values below
        const char* nombre = "";
        const char* importe = "";
        const char* referencia = "";
        // The supplier account the row carries. It is compared only for the chain, whose rows can
        // belong to different suppliers.
        const char* cta = "";
    };
    const QString oc = QStringLiteral("Este Documento Orden de Compra - ");
    // For a chain payment the document's own state is checked before its place in a chain:
    // cancelled order 130 is in no chain and is still refused as cancelled. An accepted row takes
    // its name and amount from the chain, so receipt 88 shows 39.99 and "CADENA OCHO" without its
    // outer blanks, not the receipt's own 40.00. Cancelled chain 6 does not count as holding order
    // 2024-120.
    const std::vector<Caso> casos = {
        // In a chain and a cheque: each grid names its own payout first.
        {Cadena, "Orden de Compra", "", "100", oc + QStringLiteral("100 Ya fue subido a cadena productiva: 5 - 03/04/2026, Verifique...")},
        {Cheque, "Orden de Compra", "", "100", oc + QStringLiteral("100 Ya fue pagado. E 31 02/04/2026, Verifique...")},
        {Pago, "Orden de Compra", "", "100", oc + QStringLiteral("100 Ya fue pagado. E 31 02/04/2026, Verifique...")},
        // A receipt with its tax for a cheque, without it (and with its account) for a chain.
        {Cheque, "Recibo Oficial", "", "77", {}, "MARIA LOPEZ", "116.35", "14", ""},
        {Cadena, "Recibo Oficial", "", "77", {}, "MARIA LOPEZ", "100.30", "14", "2101 01"},
        // Another supplier goes into a chain; an order with instalments goes whole, an instalment key not at all.
        {Cheque, "Orden de Compra", "", "140", kOrdenOtroProveedor},
        {Cadena, "Orden de Compra", "", "140", {}, "OTRO", "10.00", "140", "2101 02"},
        {Cadena, "Orden de Compra", "", "120", {}, "PAPELERA DEL NORTE", "5,000.00", "120", "2101 01"},
        {Cadena, "Orden de Compra", "", "120-2", kNoExiste},
        {Cadena, "OC Ant.", "2024", "120", {}, "PAPELERA ANTERIOR", "700.00", "120", "2101 01"},
        // A chain payment: paid by another chain payment, not in a live chain, its chain row paid,
        // the document itself refused, or the chain row's values.
        {Pago, "Orden de Compra", "", "140", oc + QStringLiteral("140 Ya fue pagado. D 12 05/04/2026, Verifique...")},
        {Pago, "Recibo Oficial", "", "77",
         QStringLiteral("Este Documento Recibo Oficial - 77 No está en Cadena productiva, Verifique...")},
        {Pago, "OC Ant.", "2024", "120",
         QStringLiteral("Este Documento OC Ant. - 2024 - 120 No está en Cadena productiva, Verifique...")},
        {Pago, "Orden de Compra", "", "150", oc + QStringLiteral("150 Ya fue pagado, Verifique...")},
        {Pago, "Orden de Compra", "", "130", kOrdenCancelada},
        {Pago, "Orden de Compra", "", "999", kNoExiste},
        {Pago, "RO Ant.", "2024", "88", {}, "CADENA OCHO", "39.99", "8", ""},
    };
    const auto politica = [](Rejilla r) {
        return r == Cheque ? PoliticaCheque() : r == Cadena ? PoliticaCadena() : PoliticaPagoCadena();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(int(c.rejilla)) + " " + c.tipo + " " + c.folio);
        // A new grid for each case brings the right policy and empty rows, so no case can meet a
        // duplicate left by an earlier one. No total function is attached, and the total is not
        // checked in this test.
        rejilla = std::make_unique<RejillaDocumentos>(con, politica(c.rejilla), QStringLiteral("Cadenas productivas"),
                                                      [] { return QStringLiteral("2101 01"); });
        dialogos.Limpia();
        Documento(0, QString::fromUtf8(c.tipo), QString::fromUtf8(c.anio), QString::fromUtf8(c.folio));
        if (!c.mensaje.isEmpty()) {
            EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
            EXPECT_TRUE(D().Celda(0, columna_documentos::kImporte).isEmpty());
            continue;
        }
        EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(D().Celda(0, columna_documentos::kNombre), QString::fromUtf8(c.nombre));
        EXPECT_EQ(D().Celda(0, columna_documentos::kImporte), QString::fromUtf8(c.importe));
        EXPECT_EQ(D().Celda(0, columna_documentos::kReferencia), QString::fromUtf8(c.referencia));
        // Asserted through Documentos() because the account has no column of its own among those
        // read above. The order of supplier 2 must carry 2101 02, not the 2101 01 the grid's
        // function returns.
        if (c.rejilla == Cadena) { EXPECT_EQ(rejilla->Documentos().at(0).cuenta, QString::fromUtf8(c.cta)); }
    }

    // The chain's duplicate message and Delete question name the year; the payment's duplicate does not.
    rejilla = std::make_unique<RejillaDocumentos>(con, PoliticaCadena(), QStringLiteral("Cadenas productivas"),
                                                  [] { return QString(); });
    Documento(0, QStringLiteral("OC Ant."), QStringLiteral("2024"), QStringLiteral("120"));
    dialogos.Limpia();
    // The same prior-year order as in row 0. The chain's notice gives the year, "OC Ant. - 2024 -
    // 120", since orders of two years can share a folio.
    Documento(1, QStringLiteral("OC Ant."), QStringLiteral("2024"), QStringLiteral("120"));
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("Este Documento OC Ant. - 2024 - 120 ya esta Registrado, Verifique...")});
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No};
    // The question is answered No, so the row stays. Here the year is written plainly, "2024 -
    // 120", where the cheque's grid asks with "Año: 2024 - 120".
    D().PonCursor(0, columna_documentos::kTipo);
    D().Tecla(catalogos::tecla::kSuprimir);
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Desea ELIMINAR el Registro...OC Ant. - 2024 - 120 ?")});
    rejilla = std::make_unique<RejillaDocumentos>(con, PoliticaPagoCadena(), QStringLiteral("Pago de Cadenas Productivas"),
                                                  [] { return QString(); });
    // Receipt 2024-88 is accepted because live chain 5 holds it. The second entry then meets the
    // duplicate check, whose notice gives only the key under this policy.
    Documento(0, QStringLiteral("RO Ant."), QStringLiteral("2024"), QStringLiteral("88"));
    dialogos.Limpia();
    Documento(1, QStringLiteral("RO Ant."), QStringLiteral("2024"), QStringLiteral("88"));
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Este Documento RO Ant. - 88 ya esta Registrado, Verifique...")});
}

// Each fixture needs its own line to run on the engines. The grid's fixture derives from the other
// one, but parameterised tests belong to the suite they are written under, so it neither repeats
// the parent's tests nor shares its instantiation.
PROVEXA_INSTANCIA_MOTORES(DocumentosPago);
PROVEXA_INSTANCIA_MOTORES(RejillaDocumentosPago);

}  // namespace
}  // namespace provexa::pruebas
