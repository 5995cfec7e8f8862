// Factoring chains and their payments on a small company with an accounting database: a chain of
// three documents paid two at a time with the marks and chain states each step leaves, the
// payment's journal entry, folios taken by another workstation, two workstations paying one
// document, and both windows as a user on a 1366x768 screen drives them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <set>
#include <thread>

#include "../budget/base_contable.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "catalogs/forms/vista_rejilla.h"
#include "core/folios.h"
#include "core/forms/registro_formas.h"
#include "core/moneda_bd.h"
#include "core/version_documento.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "platform/sql/conexion.h"
#include "platform/sql/guion.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/frm_cadenas_productivas.h"
#include "treasury/forms/frm_cadenas_productivas_pagar.h"
#include "treasury/pagos/cadena_productiva.h"
#include "treasury/pagos/cheque.h"
#include "treasury/pagos/documentos_pago.h"
#include "treasury/pagos/pago_cadena.h"
#include "treasury/pagos/poliza_pago.h"
#include "treasury/procedimientos_tesoreria.h"

namespace provexa::pruebas {
namespace {

using namespace pagos;
using namespace pagos::textos_cadena;
using namespace pagos::textos_pago_cadena;

// The work's user, whom the audit entries name.
constexpr long kUsuarioCadena = 7;

// Supplier 1 (2101 01). Order 100 (600.50 + 400.25) with a payment request and processed
// receipt 500; official receipt 11 of reference "77" (100 and 16 of tax); prior-year order
// 2024-120 (700); order 140 of supplier 2 (2101 02, 10.05).
const char* const kEmpresaCadenas =
    "INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES (1, 'PAPELERA DEL NORTE', '2101 01'), "
    "(2, 'FERRETERIA SUR', '2101 02');"
    "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave, ORDC_EstatusC) VALUES (100, 1, ''), (140, 2, '');"
    "INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) VALUES "
    "(100, 1, 'P1', 600.50), (100, 2, 'P2', 400.25), (140, 1, 'P1', 10.05);"
    "INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC) VALUES (100);"
    "INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, COC_Folio, CEC_Estatus) VALUES "
    "(1, 1, 500, 100, 'A');"
    "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_ReferenciaAlt, SPA_Estatus, SPA_Nombre, SPA_CuentaProv, "
    "SPA_ImporteIVA) VALUES (11, '77', 'A', 'JUAN PEREZ', '2101 01', 16);"
    "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_ImporteActual) VALUES (11, 1, 100);"
    "INSERT INTO CXP_ADEFASOrdenes (OCE_Anio, OCE_Folio, OCE_ProvNombre, OCE_CtaProv) VALUES "
    "(2024, 120, 'PAPELERA ANTERIOR', '2101 01');"
    "INSERT INTO CXP_ADEFASOrdenesD (OCD_Anio, OCD_Folio, OCD_Renglon, OCD_Total) VALUES (2024, 120, 1, 700);"
    "INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_Estatus) VALUES "
    "(3, 100, 'F-OC100', ''), (1, 500, 'F-500', ''), (2, 11, 'F-R11', '');"
    "INSERT INTO CXP_ADEFASDetalleFacturas (FAC_Anio, FAC_FolioDoc, FAC_TipoDoc, FAC_Factura, FAC_Estatus) VALUES "
    "(2024, 120, 1, 'A-120', '')";

// Seeds a small company and offers builders and readers for chains and payments. The documents are
// tied to invoice rows: order 100 to F-OC100 and, through receipt 500, to F-500; official receipt
// 11 to F-R11; prior-year order 120 to A-120. Order 140 has no invoice row. Paying a document
// marks its invoices, and Pagadas reads those marks back.
class CadenaProductivaPrueba : public PruebaContable {
protected:
    void TearDown() override
    {
        // The hook is global, so a test that ends early would otherwise leave it set for the tests
        // that follow.
        gEntreConfirmacionesPago = nullptr;
        PruebaContable::TearDown();
    }
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Done before the test bodies run, since some of them call CON_SP_PolizaCadena by name
        // through EjecutaSP.
        RegistraProcedimientosTesoreria();
        // The same number as kUsuarioCadena, so the session and the explicit argument name one
        // user.
        gUsuarioID = 7;
        // The script fills only the rows the tests need; its order lines, for example, name
        // products P1 and P2 that it does not insert. Foreign keys are therefore not enforced
        // while it runs.
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        const auto r = sql::EjecutaGuion(*con, QString::fromUtf8(kEmpresaCadenas));
        ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
        if (EsPostgres()) {
            // The replica role also silences ordinary triggers, so the session goes back to origin
            // before the code under test writes anything.
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("SET session_replication_role = origin")));
        }
    }

    // Builds a grid row. The type is 1 for a purchase order, 2 for an official receipt and 3 for a
    // prior-year order, and the year is 0 except for type 3. The key is what the user types and
    // folioDoc the document behind it: receipt "77" has folio 11. Supplier name and account are
    // the same for every row, so order 140 also carries 2101 01 here although its supplier's
    // account is 2101 02.
    static RenglonDocumento Doc(int tipo, int anio, const char* clave, int32_t folioDoc, const char* importe)
    {
        return {tipo, anio, QString::fromUtf8(clave), folioDoc, QStringLiteral("PAPELERA DEL NORTE"),
                TextoAMoneda(QString::fromUtf8(importe)), QStringLiteral("2101 01")};
    }
    // Builds a chain with both dates valid. The total's text is fixed at the sum of the three
    // usual documents, 1000.75 + 100 + 700, and does not follow other lists.
    static DatosCadena Cadena(int32_t folio, std::vector<RenglonDocumento> docs)
    {
        DatosCadena d;
        d.folio = folio;
        d.fecha = QDate(2026, 4, 1);
        d.fechaVence = QDate(2026, 6, 30);
        d.documentos = std::move(docs);
        d.textoTotal = QStringLiteral("1,800.75");
        return d;
    }
    // Builds a payment of type D dated 20/04/2026, with the entry number it hopes to get. Folio
    // and number are only proposals: the save or the entry may take the next free one.
    static DatosPagoCadena Pago(int32_t folio, std::vector<RenglonDocumento> docs, int32_t numero = 5)
    {
        DatosPagoCadena d;
        d.folio = folio;
        d.fecha = QDate(2026, 4, 20);
        d.fechaVen = QDate(2026, 6, 30);
        d.tipoPoliza = QStringLiteral("D");
        d.nombreTipo = QStringLiteral("DIARIO");
        d.numeroPoliza = numero;
        d.usuario = 1;
        d.ctaBanco = QStringLiteral("1102 01 001");
        d.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
        d.concepto = QStringLiteral("PAGO DE CADENA PRODUCTIVA");
        d.documentos = std::move(docs);
        // The sum is dereferenced at once, so the documents passed in have to add up within what
        // Moneda can hold.
        for (const auto& r : d.documentos) d.total = *Moneda::Suma(d.total, r.importe);
        d.textoTotal = d.total.Texto();
        return d;
    }
    // Returns one string per row with the columns joined by a bar, so a whole result can be
    // compared with a list. Amounts are usually multiplied by 100 and cast in the query, so the
    // text does not depend on how an engine writes decimals.
    QStringList Filas(const QString& sql)
    {
        QStringList l;
        const auto rs = con->Ejecuta(sql);
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < int(rs->Columnas().size()); ++i) c << rs->Campo(i).toString();
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }
    // Lists the invoices marked paid, current and prior-year together, as invoice|payment
    // folio|entry number. The cheque folio column carries the chain payment's folio, so
    // "F-500|1|5" means payment 1 with entry 5.
    QStringList Pagadas()
    {
        return Filas(QStringLiteral("SELECT CXP_Factura, CXP_FolioCheque, CXP_NoPoliza FROM CXP_DetalleFacturas WHERE "
                                    "CXP_Pagado = 1 UNION ALL SELECT FAC_Factura, FAC_FolioCheque, FAC_NoPoliza FROM "
                                    "CXP_ADEFASDetalleFacturas WHERE FAC_Pagado = 1 ORDER BY 1"));
    }
    // The chain's state, then each row's key and state.
    QString Estados(int32_t cadena)
    {
        // Gives for instance "P:100|P,77|G,120|P": the chain is held by a payment, which took 100
        // and 120 but not 77. Rows sort by document type first, which is why 120, of type 3, comes
        // last. A cancelled chain shows "B".
        return Valor(QStringLiteral("SELECT CAP_Estatus FROM CXP_CadenaProductiva WHERE CAP_Folio = ?"), {cadena})
                   .toString() +
               QLatin1Char(':') +
               Filas(QStringLiteral("SELECT CPD_Referencia, CPD_Estatus FROM CXP_CadenaProductivaDet WHERE CPD_Folio = ") +
                     QString::number(cadena) + QStringLiteral(" ORDER BY CPD_TipoDoc, CPD_Referencia"))
                   .join(QLatin1Char(','));
    }
    // Reads the row version as it is now. Cancelling takes the version a window loaded, so tests
    // pass this one for an up-to-date window and a kept one for a stale window.
    int64_t VersionCadena(int32_t folio)
    {
        return Valor(QStringLiteral("SELECT VersionFila FROM CXP_CadenaProductiva WHERE CAP_Folio = ?"), {folio})
            .toLongLong();
    }
    int64_t VersionPago(int32_t folio)
    {
        return Valor(QStringLiteral("SELECT VersionFila FROM CXP_CadenaProductivaPago WHERE CPP_Folio = ?"), {folio})
            .toLongLong();
    }
    // The entry's rows: account, side and amount of its lines, after its header rows.
    QStringList Poliza(int numero)
    {
        QStringList l;
        // Only entries of type D are read. The header rows that hold the concept have no account
        // and come first, as "||0.0000|0", followed by the debits (D) and the bank's credit (H).
        const auto rs = contable->Ejecuta(
            QStringLiteral("SELECT PCUENTA, PDH, PIMP, PCONCILIA, PCNC1, PCNC2 FROM [Polizas Diario] WHERE PTPOL = 'D' "
                           "AND PNPOL = ? ORDER BY PCNC1, PCNC2"),
            {numero});
        for (; rs && !rs->EOF_(); rs->MoveNext())
            l << rs->Campo(0).toString().trimmed() + QLatin1Char('|') + rs->Campo(1).toString().trimmed() +
                     QLatin1Char('|') + LeeMoneda(rs->Campo(2)).Texto() + QLatin1Char('|') + rs->Campo(3).toString();
        return l;
    }
    // Counts audit rows. In these tests module 17 stands for chains and 18 for their payments,
    // with action 1 for a save and 2 for a cancellation.
    int Auditorias(int modulo, int accion)
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = ? AND BIT_Accion = ?"),
                     {modulo, accion})
            .toInt();
    }
    // Chain 1: order 100, receipt 77 and the prior-year order 2024-120.
    void GuardaCadenaDeTres()
    {
        // Not const, because GuardaCadena may replace the folio when it is already taken.
        DatosCadena c = Cadena(1, {Doc(1, 0, "100", 100, "1000.75"), Doc(2, 0, "77", 11, "100"),
                                   Doc(3, 2024, "120", 120, "700")});
        const ResultadoGuardaCadena r = GuardaCadena(con, kUsuarioCadena, c);
        ASSERT_EQ(r.estado, ResultadoGuardaCadena::Estado::Guardada) << r.mensaje.toStdString();
    }
};

TEST_P(CadenaProductivaPrueba, CadenaGuardaRechazaYCancela)
{
    // The checks before a chain's save, in their order.
    EXPECT_EQ(ValidaCadena(Cadena(0, {}), false)->mensaje, kFaltaFolioCadena);
    // Both dates are missing at first, so the message shows which is checked first: the chain's
    // date, and only once that is filled the due date.
    DatosCadena sinFecha = Cadena(1, {});
    sinFecha.fecha = {};
    sinFecha.fechaVence = {};
    EXPECT_EQ(ValidaCadena(sinFecha, false)->mensaje, kFaltaFechaCadena);
    sinFecha.fecha = QDate(2026, 4, 1);
    EXPECT_EQ(ValidaCadena(sinFecha, false)->campo, CampoCadena::FechaVence);
    // The second argument says that the chain shown is cancelled; it is refused even though folio
    // and dates are in order.
    EXPECT_EQ(ValidaCadena(Cadena(1, {}), true)->mensaje, kCadenaCancelada);

    GuardaCadenaDeTres();
    EXPECT_EQ(Filas(QStringLiteral("SELECT CAP_Folio, CAP_Estatus FROM CXP_CadenaProductiva")),
              QStringList{QStringLiteral("1|G")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CPD_TipoDoc, CPD_Anio, CPD_Referencia, CPD_FolioDoc, CPD_CtaProveedor, "
                                   "CAST(CPD_Total * 100 AS INTEGER), CPD_Estatus FROM CXP_CadenaProductivaDet ORDER BY "
                                   "CPD_TipoDoc")),
              (QStringList{QStringLiteral("1|0|100|100|2101 01|100075|G"), QStringLiteral("2|0|77|11|2101 01|10000|G"),
                           QStringLiteral("3|2024|120|120|2101 01|70000|G")}));
    EXPECT_EQ(Auditorias(17, 1), 1);
    // A chain marks nothing paid.
    EXPECT_TRUE(Pagadas().isEmpty());
    // ok tells whether the read worked and the returned value whether the chain exists; both are
    // needed before its contents are used. The version loaded here serves the cancellations below.
    bool ok = false;
    const auto cargada = LeeCadena(con, 1, ok);
    ASSERT_TRUE(ok && cargada);
    ASSERT_EQ(cargada->datos.documentos.size(), 3u);
    EXPECT_EQ(cargada->datos.documentos[2].anio, 2024);
    EXPECT_EQ(cargada->datos.documentos[2].cuenta, QStringLiteral("2101 01"));

    // A second chain with one of its documents is refused at its save, whatever its grid saw;
    // so is a cheque.
    DatosCadena otra = Cadena(2, {Doc(1, 0, "140", 140, "10.05"), Doc(2, 0, "77", 11, "100")});
    // Receipt 77 is already in chain 1, and that refuses the whole chain: order 140, which is
    // free, is not stored either.
    const ResultadoGuardaCadena r2 = GuardaCadena(con, kUsuarioCadena, otra);
    EXPECT_EQ(r2.estado, ResultadoGuardaCadena::Estado::Rechazada);
    EXPECT_EQ(r2.mensaje,
              QStringLiteral("Este Documento Recibo Oficial - 77 Ya fue subido a cadena productiva: 1 - 01/04/2026, "
                             "Verifique..."));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CadenaProductiva")).toInt(), 1);
    // PagoVigente returns the text of what holds a document, or nothing. The tests also ask for
    // libre to be true before they take a document as free, so an empty answer is not enough by
    // itself.
    bool libre = false;
    EXPECT_TRUE(PagoVigente(con, 1, 0, QStringLiteral("100"), libre)->contains(QStringLiteral("cadena productiva: 1")));

    // Cancelled after two Yes; its rows stay, its documents are free again.
    dialogos.respuestas = {Respuesta::Si, Respuesta::No};
    // No to the second question leaves the chain untouched, which is why the same version is still
    // good for the next attempt.
    EXPECT_FALSE(CancelaCadena(con, kUsuarioCadena, 1, cargada->version, QStringLiteral("1,800.75")));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(CancelaCadena(con, kUsuarioCadena, 1, cargada->version, QStringLiteral("1,800.75")));
    EXPECT_EQ(dialogos.Textos().last(), kCadenaCanceladaExito);
    // Only the chain's own state changes to "B"; its rows keep "G". Whether a document is free
    // therefore depends on the state of its chain and not on the row alone.
    EXPECT_EQ(Estados(1), QStringLiteral("B:100|G,77|G,120|G"));
    EXPECT_EQ(Auditorias(17, 2), 1);
    EXPECT_FALSE(PagoVigente(con, 1, 0, QStringLiteral("100"), libre));
    EXPECT_TRUE(libre);
    // The same window pressing Cancelar again: told the chain changed.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    // The successful cancellation changed the chain's version, so the one loaded earlier is now
    // stale and both Yes answers lead to the changed-document message.
    EXPECT_FALSE(CancelaCadena(con, kUsuarioCadena, 1, cargada->version, QString()));
    EXPECT_EQ(dialogos.Textos().last(), kDocumentoModificado);
    // The chain refused above is saved now with the same data, because cancelling chain 1 released
    // receipt 77.
    EXPECT_EQ(GuardaCadena(con, kUsuarioCadena, otra).estado, ResultadoGuardaCadena::Estado::Guardada);
}

// A payment whose documents sum past the total's column is refused by name.
TEST_P(CadenaProductivaPrueba, PagoQueNoCabeEnSuColumnaSeRechaza)
{
    // Two amounts of 60000000000000.00 add up to 120000000000000.00, which Moneda still holds but
    // the total's column does not. The refusal points at the grid, where the amounts come from.
    const DatosPagoCadena p =
        Pago(1, {Doc(1, 0, "100", 100, "60000000000000.00"), Doc(3, 2024, "120", 120, "60000000000000.00")});
    const auto r = ValidaPagoCadena(p, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensaje, textos_documentos::kTotalExcede);
    EXPECT_EQ(r->campo, CampoPagoCadena::Rejilla);
}

// A chain saved by any caller is refused as its window refuses it without a folio, a date or a
// due date, with the window's message; nothing is stored.
TEST_P(CadenaProductivaPrueba, CadenaGuardadaSinVentanaRechazaLoQueLaVentanaRechaza)
{
    const struct {
        const char* caso;
        // Spoils one field of an otherwise valid chain, so the refusal can only come from that
        // field.
        std::function<void(DatosCadena&)> cambia;
        QString mensaje;
    } casos[] = {
        {"sin folio", [](DatosCadena& d) { d.folio = 0; }, kFaltaFolioCadena},
        {"sin fecha", [](DatosCadena& d) { d.fecha = {}; }, kFaltaFechaCadena},
        {"sin vencimiento", [](DatosCadena& d) { d.fechaVence = {}; }, kFaltaVence},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Built again for every case, so a field spoiled by one does not carry over to the next.
        DatosCadena d = Cadena(1, {Doc(1, 0, "100", 100, "1000.75"), Doc(3, 2024, "120", 120, "700")});
        c.cambia(d);
        const ResultadoGuardaCadena r = GuardaCadena(con, kUsuarioCadena, d);
        EXPECT_EQ(r.estado, ResultadoGuardaCadena::Estado::Rechazada);
        EXPECT_EQ(r.mensaje.toStdString(), c.mensaje.toStdString());
        // Checked inside the loop: a chain stored by one case would hold the documents and the
        // folio that the following cases use.
        EXPECT_EQ(Filas(QStringLiteral("SELECT CAP_Folio FROM CXP_CadenaProductiva")), QStringList());
    }
}

// A chain payment saved without Generar (a loader, another window) is refused as Generar refuses
// a payment without a date or without documents to pay, with its message; nothing is stored.
TEST_P(CadenaProductivaPrueba, PagoGuardadoSinGenerarRechazaLoQueGenerarRechaza)
{
    // The documents must already be in a chain, or the payment would be refused for that reason
    // instead of the one under test.
    GuardaCadenaDeTres();
    const struct {
        const char* caso;
        std::function<void(DatosPagoCadena&)> cambia;
        QString mensaje;
    } casos[] = {
        {"sin fecha", [](DatosPagoCadena& d) { d.fecha = {}; }, kFaltaFechaPago},
        {"sin documentos", [](DatosPagoCadena& d) { d.documentos.clear(); }, kFaltaDocumentosPago},
        {"documentos que suman cero",
         [](DatosPagoCadena& d) {
             // Only the rows' amounts go to zero; the total computed by Pago still says 1700.75.
             // The refusal must therefore come from adding up the documents and not from the total
             // field.
             for (auto& x : d.documentos) x.importe = Moneda();
         },
         kFaltaDocumentosPago},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DatosPagoCadena p = Pago(1, {Doc(1, 0, "100", 100, "1000.75"), Doc(3, 2024, "120", 120, "700")});
        c.cambia(p);
        // The accounting connection is left empty, since saving a payment writes only to the
        // company's database; the entry is Generar's part.
        const ResultadoGuardaPagoCadena r = GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCadena), p);
        EXPECT_EQ(r.estado, ResultadoGuardaPagoCadena::Estado::Rechazado);
        EXPECT_EQ(r.mensaje.toStdString(), c.mensaje.toStdString());
        EXPECT_EQ(Filas(QStringLiteral("SELECT CPP_Folio FROM CXP_CadenaProductivaPago")), QStringList());
        EXPECT_TRUE(Pagadas().isEmpty());
    }
}

TEST_P(CadenaProductivaPrueba, PagoDeDosYCancelaciones)
{
    GuardaCadenaDeTres();
    bool ok = false;
    const auto cargada = LeeCadena(con, 1, ok);
    ASSERT_TRUE(ok && cargada);

    // The payment of two of them.
    DatosPagoCadena p = Pago(1, {Doc(1, 0, "100", 100, "1000.75"), Doc(3, 2024, "120", 120, "700")});
    // The two flags say that the payment is new and that it is not shown as cancelled. For a
    // stored payment the first is false and the version loaded is passed as well. This one call
    // both saves the payment and books its entry.
    const ResultadoGeneraPagoCadena g = GeneraPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), p, true, false);
    ASSERT_FALSE(g.rechazo) << g.rechazo->mensaje.toStdString();
    EXPECT_EQ(g.mensaje, kPolizaGenerada);
    EXPECT_EQ(Filas(QStringLiteral("SELECT CPP_Folio, CPP_TipoPoliza, CPP_NoPoliza, CPP_CtaBanco, "
                                   "CAST(CPP_Total * 100 AS INTEGER), CPP_Estatus FROM CXP_CadenaProductivaPago")),
              QStringList{QStringLiteral("1|D|5|1102 01 001|170075|G")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CPPD_Tipo, CPPD_Anio, CPPD_Referencia, CPPD_FolioDoc, "
                                   "CAST(CPPD_Importe * 100 AS INTEGER) FROM CXP_CadenaProductivaPagoDet ORDER BY CPPD_Tipo")),
              (QStringList{QStringLiteral("1|0|100|100|100075"), QStringLiteral("3|2024|120|120|70000")}));
    // Order 100 marks two invoices, its own F-OC100 and the F-500 of its receipt 500, so two
    // documents give three marks. F-R11 stays out because receipt 77 was not paid.
    EXPECT_EQ(Pagadas(), (QStringList{QStringLiteral("A-120|1|5"), QStringLiteral("F-500|1|5"),
                                      QStringLiteral("F-OC100|1|5")}));
    // One paid document is enough to put the whole chain in "P", while receipt 77 keeps "G" and
    // can still be paid.
    EXPECT_EQ(Estados(1), QStringLiteral("P:100|P,77|G,120|P"));
    EXPECT_EQ(Auditorias(18, 1), 1);

    // The chain cannot be cancelled now, from a window loaded before or after the payment.
    for (const int64_t version : {cargada->version, VersionCadena(1)}) {
        // The answers are reset for each version, as an attempt may use them up.
        dialogos.Limpia();
        dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
        EXPECT_FALSE(CancelaCadena(con, kUsuarioCadena, 1, version, QStringLiteral("1,800.75")));
        // Even the stale version gets the message about the payment and not the one about a
        // changed document, so the user learns the real obstacle.
        EXPECT_EQ(dialogos.Textos().last(), kCadenaPagada);
    }
    // Nor can a cheque pay a paid document; the one left is paid by another payment.
    bool libre = false;
    EXPECT_TRUE(PagoVigente(con, 1, 0, QStringLiteral("100"), libre)->contains(QStringLiteral("cadena productiva: 1")));
    // A different folio and entry number do not help: what counts is that order 100 is already
    // paid, and the message names the entry that paid it.
    DatosPagoCadena repetido = Pago(2, {Doc(1, 0, "100", 100, "1000.75")}, 6);
    EXPECT_EQ(GeneraPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), repetido, true, false).rechazo->mensaje,
              QStringLiteral("Este Documento Orden de Compra - 100 Ya fue pagado. D 5 20/04/2026, Verifique..."));
    // Receipt 77 is the only row left in "G"; once it is paid, chain 1 is held by two separate
    // payments.
    DatosPagoCadena resto = Pago(2, {Doc(2, 0, "77", 11, "100")}, 6);
    EXPECT_EQ(GeneraPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), resto, true, false).mensaje, kPolizaGenerada);
    EXPECT_EQ(Estados(1), QStringLiteral("P:100|P,77|P,120|P"));

    // Cancelling the first payment: its marks and chain rows go back; the chain stays paid by the second.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::No};
    EXPECT_FALSE(CancelaPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), 1, VersionPago(1), QString()));
    // Read after the declined attempt, which changed nothing, and kept so that it can serve as the
    // stale version once the payment is cancelled.
    const int64_t version = VersionPago(1);
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(CancelaPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), 1, version, QStringLiteral("1,700.75")));
    EXPECT_EQ(dialogos.Textos().last(),
              QStringLiteral("Pago Cadena productiva cancelado con éxito.\n\nDebe cancelar la póliza D-5 20/04/2026 en "
                             "Vantrel."));
    // Only the marks of payment 1 are removed; F-R11 still belongs to payment 2 and entry 6.
    EXPECT_EQ(Pagadas(), QStringList{QStringLiteral("F-R11|2|6")});
    // The chain may leave "P" only when its last payment is gone, so it stays there while 77 is
    // paid, even though 100 and 120 are back in "G".
    EXPECT_EQ(Estados(1), QStringLiteral("P:100|G,77|P,120|G"));
    EXPECT_EQ(Auditorias(18, 2), 1);
    // A window that loaded it before: told it changed.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    EXPECT_FALSE(CancelaPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), 1, version, QString()));
    EXPECT_EQ(dialogos.Textos().last(), kDocumentoModificado);

    // Once no payment holds a document of it, the chain goes back to 'G' and can be cancelled.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    ASSERT_TRUE(CancelaPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), 2, VersionPago(2), QString()));
    EXPECT_TRUE(Pagadas().isEmpty());
    EXPECT_EQ(Estados(1), QStringLiteral("G:100|G,77|G,120|G"));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    // The version is read at this point because the one in cargada dates from before the payments.
    ASSERT_TRUE(CancelaCadena(con, kUsuarioCadena, 1, VersionCadena(1), QStringLiteral("1,800.75")));
    EXPECT_EQ(dialogos.Textos().last(), kCadenaCanceladaExito);
    EXPECT_EQ(Estados(1), QStringLiteral("B:100|G,77|G,120|G"));
    // One audit row: the two refused cancellations further up left none.
    EXPECT_EQ(Auditorias(17, 2), 1);
    // Its documents are free for a cheque again.
    EXPECT_FALSE(PagoVigente(con, 1, 0, QStringLiteral("100"), libre));
}

TEST_P(CadenaProductivaPrueba, PolizaDelPagoYPolizaExistente)
{
    GuardaCadenaDeTres();
    // CON_SP_PolizaCadena: a debit on each chain row's supplier account, then the bank's credit.
    DatosPagoCadena p = Pago(1, {Doc(1, 0, "100", 100, "1000.75"), Doc(3, 2024, "120", 120, "700")});
    // Saved without accounting, so the payment's rows exist but no entry does, and the procedure
    // can be looked at alone.
    ASSERT_EQ(GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCadena), p).estado, ResultadoGuardaPagoCadena::Estado::Guardado);
    // The payment was given 2101 01 for this document. Changing the account only in the chain row
    // afterwards shows where the procedure takes it from: the debit of 700 appears under 2101 02.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CadenaProductivaDet SET CPD_CtaProveedor = '2101 02' WHERE "
                                            "CPD_Referencia = '120'")));
    auto rs = EjecutaSP(gConexion, true, QStringLiteral("CON_SP_PolizaCadena"), {1});
    ASSERT_TRUE(rs);
    QStringList lineas;
    for (; !rs->EOF_(); rs->MoveNext())
        lineas << rs->Campo(QStringLiteral("Cuenta")).toString() + QLatin1Char('|') +
                      rs->Campo(QStringLiteral("tipo")).toString() + QLatin1Char('|') +
                      LeeMoneda(rs->Campo(QStringLiteral("TOTAL"))).Texto();
    // The procedure marks debits "C" and the credit "A", which the stored entry shows as "D" and
    // "H". The credit equals the debits: 1000.75 + 700 = 1700.75.
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("2101 01|C|1000.7500"), QStringLiteral("2101 02|C|700.0000"),
                                   QStringLiteral("1102 01 001|A|1700.7500")}));
    // A folio without a payment books nothing.
    auto vacio = EjecutaSP(gConexion, true, QStringLiteral("CON_SP_PolizaCadena"), {9});
    ASSERT_TRUE(vacio);
    // The query succeeds and has no rows; not even a bank line of zero is returned.
    EXPECT_TRUE(vacio->EOF_());

    // The entry number was taken meanwhile: the entry takes the next free one, which the payment
    // and its marks then carry.
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PMES, PTPOL, PNPOL, PFEC, PCONC, PMUSUARIO) "
                                   "VALUES ('', 4, 'D', 7, ?, 'OTRA', 1)"),
                    {QDate(2026, 4, 20)});
    // Asks for entry 7, which the insert above has just taken for the same month and type, so 8 is
    // the number it must end up with.
    DatosPagoCadena q = Pago(2, {Doc(2, 0, "77", 11, "100.00")}, 7);
    const ResultadoGeneraPagoCadena g = GeneraPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), q, true, false);
    EXPECT_EQ(g.mensaje, kPolizaGenerada + QLatin1Char('\n') + textos_poliza_pago::kOtroNumero.arg(7).arg(8));
    // Getting another number still counts as success, so the window is told to clear itself as
    // after any payment.
    EXPECT_TRUE(g.limpia);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CPP_NoPoliza FROM CXP_CadenaProductivaPago WHERE CPP_Folio = 2")).toInt(), 8);
    // Counting marks whose number is not 8 proves that none kept the 7 with which the payment was
    // first proposed.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_DetalleFacturas WHERE CXP_FolioCheque = 2 AND "
                                   "CXP_NoPoliza <> 8")).toInt(),
              0);
    // Entry 7 still has just the row inserted above; nothing of the payment was added to it.
    EXPECT_EQ(Poliza(7).size(), 1);
    // One concept row, the receipt's debit and the bank's credit; no transfer mark.
    EXPECT_EQ(Poliza(8), (QStringList{QStringLiteral("||0.0000|0"), QStringLiteral("2101 01|D|100.0000|0"),
                                      QStringLiteral("1102 01 001|H|100.0000|0")}));
    // Generar again on the payment shown: its entry is there, nothing is booked twice.
    bool ok = false;
    auto guardado = LeePagoCadena(con, 2, ok);
    ASSERT_TRUE(ok && guardado);
    // The type's name, the user, the bank's name and the total's text are filled in by the test,
    // as Pago does for a new payment, before Generar runs on the stored one.
    guardado->datos.nombreTipo = QStringLiteral("DIARIO");
    guardado->datos.usuario = 1;
    guardado->datos.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
    guardado->datos.textoTotal = QStringLiteral("100.00");
    EXPECT_EQ(GeneraPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), guardado->datos, false, false, guardado->version).mensaje,
              textos_poliza_pago::kYaExiste);
    // Still the concept, the debit and the credit: the second Generar recognised the entry and
    // added no rows.
    EXPECT_EQ(Poliza(8).size(), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CadenaProductivaPago")).toInt(), 2);
    // Both runs of Generar together leave a single audit row of this action for payment 2.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 18 AND BIT_Accion = 4 AND "
                                   "BIT_Descripcion LIKE 'Cheque No.: 2 Total:%'"))
                  .toInt(),
              1);
    // A cancelled payment shown writes nothing.
    EXPECT_EQ(GeneraPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), guardado->datos, false, true).rechazo->mensaje, kPagoCancelado);
}

TEST_P(CadenaProductivaPrueba, PagoDeUnaCadenaGuardadaConOtraEscrituraDeLaClave)
{
    // A chain saved when keys were kept as typed holds order 100 as "0100" (its own account).
    GuardaCadenaDeTres();
    // Edits the stored row directly to get the older spelling. The account is changed too, to 2101
    // 03, so that it can be told apart from the 2101 01 the payment carries.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CadenaProductivaDet SET CPD_Referencia = '0100', "
                                            "CPD_CtaProveedor = '2101 03' WHERE CPD_Referencia = '100'")));
    DatosPagoCadena p = Pago(1, {Doc(1, 0, "100", 100, "1000.75")});
    ASSERT_EQ(GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCadena), p).estado, ResultadoGuardaPagoCadena::Estado::Guardado);
    // The payment came with key "100" and yet took the row spelled "0100": leading zeros do not
    // make it another document.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CPD_Estatus FROM CXP_CadenaProductivaDet WHERE CPD_Referencia = '0100'")),
              QStringList{QStringLiteral("P")});
    // The entry debits the account of the chain row the payment paid, never an empty account.
    auto rs = EjecutaSP(gConexion, true, QStringLiteral("CON_SP_PolizaCadena"), {1});
    ASSERT_TRUE(rs);
    QStringList lineas;
    for (; !rs->EOF_(); rs->MoveNext())
        lineas << rs->Campo(QStringLiteral("Cuenta")).toString() + QLatin1Char('|') +
                      rs->Campo(QStringLiteral("tipo")).toString();
    // 2101 03 exists only in the chain row, so the debit proves that the procedure found that row
    // in spite of its spelling.
    EXPECT_EQ(lineas, (QStringList{QStringLiteral("2101 03|C"), QStringLiteral("1102 01 001|A")}));
    // Any spelling of it is now held by that payment.
    DatosPagoCadena otra = Pago(2, {Doc(1, 0, "00100", 100, "1000.75")}, 6);
    // A third spelling, "00100", under a new folio and entry number, is still recognised as the
    // order already paid.
    EXPECT_EQ(GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCadena), otra).estado, ResultadoGuardaPagoCadena::Estado::Rechazado);
}

// Generar from a window whose payment another workstation cancelled meanwhile writes nothing.
TEST_P(CadenaProductivaPrueba, GenerarDeUnPagoCanceladoSeRechaza)
{
    GuardaCadenaDeTres();
    // No other entry of this test uses number 9, so finding it empty at the end means that nothing
    // was booked.
    DatosPagoCadena p = Pago(1, {Doc(1, 0, "100", 100, "1000.75")}, 9);
    ASSERT_EQ(GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCadena), p).estado, ResultadoGuardaPagoCadena::Estado::Guardado);
    bool ok = false;
    // Loaded while the payment is still valid; the window keeps this state and version after the
    // other workstation's change.
    auto cargado = LeePagoCadena(con, 1, ok);
    ASSERT_TRUE(ok && cargado);
    cargado->datos.nombreTipo = QStringLiteral("DIARIO");
    cargado->datos.usuario = 1;
    cargado->datos.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
    // Does directly what another workstation's cancellation leaves behind: state "B" and a higher
    // version, which is what makes the loaded copy stale.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CadenaProductivaPago SET CPP_Estatus = 'B', VersionFila = "
                                            "VersionFila + 1 WHERE CPP_Folio = 1")));
    dialogos.Limpia();
    // The call says that the payment is not cancelled, as the window believes. The stored version
    // decides: the result has no message and the user is told by a dialog instead.
    EXPECT_TRUE(GeneraPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), cargado->datos, false, false, cargado->version).mensaje.isEmpty());
    EXPECT_EQ(dialogos.Textos(), QStringList{kDocumentoModificado});
    EXPECT_TRUE(Poliza(9).isEmpty());
}

// A Generar that died between the accounting and the company commit leaves its entry (here under
// another number than the one stored) and the payment's version unchanged: a window loaded
// before may cancel the payment, and the cancel names the entry accounting holds; a later Generar
// books nothing.
TEST_P(CadenaProductivaPrueba, CancelarTrasUnGenerarInterrumpidoNombraLaPolizaQueQuedo)
{
    GuardaCadenaDeTres();
    EjecutaContable(QStringLiteral("INSERT INTO [Polizas Diario] (PCUENTA, PMES, PTPOL, PNPOL, PFEC, PCONC, PMUSUARIO) "
                                   "VALUES ('', 4, 'D', 7, ?, 'OTRA', 1)"),
                    {QDate(2026, 4, 20)});
    // Stored with number 7, which accounting already uses, so its entry will have to take 8. The
    // two databases can then disagree about the number.
    DatosPagoCadena p = Pago(1, {Doc(1, 0, "100", 100, "1000.75")}, 7);
    ASSERT_EQ(GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCadena), p).estado, ResultadoGuardaPagoCadena::Estado::Guardado);
    bool ok = false;
    auto cargado = LeePagoCadena(con, 1, ok);
    ASSERT_TRUE(ok && cargado);
    cargado->datos.nombreTipo = QStringLiteral("DIARIO");
    cargado->datos.usuario = 1;
    cargado->datos.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
    // Returning false stops Generar at the point between its two commits: accounting has kept the
    // entry and the company's database has not yet recorded it.
    gEntreConfirmacionesPago = [] { return false; };
    GeneraPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), cargado->datos, false, false, cargado->version);
    gEntreConfirmacionesPago = nullptr;
    // The entry is complete in accounting under 8, while the payment still says 7 in the check
    // that follows.
    ASSERT_EQ(Poliza(8).size(), 3);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CPP_NoPoliza FROM CXP_CadenaProductivaPago WHERE CPP_Folio = 1")).toInt(), 7);

    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    // The version loaded before the interrupted run is accepted, because that run never committed
    // a change to the payment.
    ASSERT_TRUE(CancelaPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), 1, cargado->version, QString()));
    // The number comes from the entry found in accounting. Going by the stored 7 would send the
    // user to cancel somebody else's entry.
    EXPECT_EQ(dialogos.Textos().last(),
              QStringLiteral("Pago Cadena productiva cancelado con éxito.\n\nDebe cancelar la póliza D-8 ") +
                  p.fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" en Vantrel."));
    dialogos.Limpia();
    // The payment is cancelled by now, so this Generar returns no message, adds nothing to entry 8
    // and opens no entry 9.
    EXPECT_TRUE(GeneraPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), cargado->datos, false, false, cargado->version).mensaje.isEmpty());
    EXPECT_EQ(Poliza(8).size(), 3);
    EXPECT_EQ(Poliza(9).size(), 0);
}

TEST_P(CadenaProductivaPrueba, FolioDeCadenaTomadoPorOtraEstacion)
{
    // A second connection to the same database plays the other workstation.
    auto otra = base->Abre();
    // Another workstation saves chain 1 first: this one's chain is saved under 2, with the note.
    DatosCadena suya = Cadena(1, {Doc(1, 0, "140", 140, "10.05")});
    ASSERT_EQ(GuardaCadena(otra, kUsuarioCadena, suya).estado, ResultadoGuardaCadena::Estado::Guardada);
    DatosCadena c = Cadena(1, {Doc(1, 0, "100", 100, "1000.75"), Doc(3, 2024, "120", 120, "700")});
    const ResultadoGuardaCadena r = GuardaCadena(con, kUsuarioCadena, c);
    ASSERT_EQ(r.estado, ResultadoGuardaCadena::Estado::Guardada);
    EXPECT_EQ(r.mensaje, QStringLiteral("El folio 1 ya ha sido utilizado por otra cadena productiva. El folio actual se "
                                        "cambiará a: 2"));
    // The caller's own structure gets the new folio, so what the window holds agrees with what was
    // stored.
    EXPECT_EQ(c.folio, 2);
    // The document rows must follow the chain to folio 2; left under 1 they would mix with the
    // other workstation's order 140.
    EXPECT_EQ(Filas(QStringLiteral("SELECT CPD_Folio, CPD_Referencia FROM CXP_CadenaProductivaDet ORDER BY CPD_Folio, "
                                   "CPD_Referencia")),
              (QStringList{QStringLiteral("1|140"), QStringLiteral("2|100"), QStringLiteral("2|120")}));
}

TEST_P(CadenaProductivaPrueba, FolioDePagoTomadoPorOtraEstacion)
{
    auto otra = base->Abre();
    // One chain holds both orders, so the two payments compete only for folio and entry number and
    // not for a document.
    DatosCadena c = Cadena(1, {Doc(1, 0, "140", 140, "10.05"), Doc(1, 0, "100", 100, "1000.75")});
    ASSERT_EQ(GuardaCadena(con, kUsuarioCadena, c).estado, ResultadoGuardaCadena::Estado::Guardada);
    // The other's payment 1 with its entry 5; this one's under 2 with its own documents in the
    // entry after it.
    DatosPagoCadena deOtra = Pago(1, {Doc(1, 0, "140", 140, "10.05")}, 5);
    // Goes through the other connection to the company's data but the same accounting one, so
    // entry 5 is already there when the second payment asks for it.
    ASSERT_EQ(GeneraPagoCadena(ContextoSesion(otra, contable, gEmpClave, kUsuarioCadena), deOtra, true, false).mensaje, kPolizaGenerada);
    DatosPagoCadena p = Pago(1, {Doc(1, 0, "100", 100, "1000.75")}, 5);
    const ResultadoGeneraPagoCadena g = GeneraPagoCadena(ContextoSesion(con, contable, gEmpClave, kUsuarioCadena), p, true, false);
    // Folio and entry number both move, from 1 to 2 and from 5 to 6, but the note speaks only of
    // the folio.
    EXPECT_EQ(g.mensaje, kPolizaGenerada + QStringLiteral("\nEl folio 1 ya ha sido utilizado por otro pago de cadena "
                                                          "productiva. El folio actual se cambiará a: 2"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CPP_Folio, CPP_NoPoliza FROM CXP_CadenaProductivaPago ORDER BY CPP_Folio")),
              (QStringList{QStringLiteral("1|5"), QStringLiteral("2|6")}));
    // mid(1) skips the concept row. Order 140 is debited to 2101 01 because Doc gives every row
    // that account.
    EXPECT_EQ(Poliza(5).mid(1), (QStringList{QStringLiteral("2101 01|D|10.0500|0"), QStringLiteral("1102 01 001|H|10.0500|0")}));
    EXPECT_EQ(Poliza(6).mid(1),
              (QStringList{QStringLiteral("2101 01|D|1000.7500|0"), QStringLiteral("1102 01 001|H|1000.7500|0")}));
    // Payment 1 leaves no mark here, since order 140 has no invoice row; both marks belong to
    // payment 2 and carry its final entry number.
    EXPECT_EQ(Pagadas(), (QStringList{QStringLiteral("F-500|2|6"), QStringLiteral("F-OC100|2|6")}));
}

TEST_P(CadenaProductivaPrueba, DosEstacionesPaganUnDocumento)
{
    GuardaCadenaDeTres();
    // Both windows accepted order 100 in their grids; the second to save is refused and writes nothing.
    auto otra = base->Abre();
    DatosPagoCadena a = Pago(1, {Doc(1, 0, "100", 100, "1000.75")}, 5);
    // The free receipt 77 comes before the taken order 100, so a save that marked rows as it went
    // would leave 77 paid. The states checked below show it still in "G".
    DatosPagoCadena b = Pago(1, {Doc(2, 0, "77", 11, "100"), Doc(1, 0, "100", 100, "1000.75")}, 6);
    ASSERT_EQ(GuardaPagoCadena(ContextoSesion(otra, {}, gEmpClave, kUsuarioCadena), a).estado, ResultadoGuardaPagoCadena::Estado::Guardado);
    const ResultadoGuardaPagoCadena rb = GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCadena), b);
    EXPECT_EQ(rb.estado, ResultadoGuardaPagoCadena::Estado::Rechazado);
    EXPECT_EQ(rb.mensaje, QStringLiteral("Este Documento Orden de Compra - 100 Ya fue pagado. D 5 20/04/2026, Verifique..."));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CadenaProductivaPago")).toInt(), 1);
    EXPECT_EQ(Estados(1), QStringLiteral("P:100|P,77|G,120|G"));
    // A document whose chain was cancelled meanwhile is refused as out of any chain.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_CadenaProductiva SET CAP_Estatus = 'B'")));
    // The row of 120 itself still says "G"; it is the chain's "B" that takes the document out of
    // reach.
    DatosPagoCadena c = Pago(2, {Doc(3, 2024, "120", 120, "700")}, 7);
    EXPECT_EQ(GuardaPagoCadena(ContextoSesion(con, {}, gEmpClave, kUsuarioCadena), c).mensaje,
              QStringLiteral("Este Documento OC Ant. - 2024 - 120 No está en Cadena productiva, Verifique..."));
}

TEST_P(CadenaProductivaPrueba, DosEstacionesAlMismoTiempo)
{
    // Needs separate sessions that really wait for one another on a lock, so it runs only on
    // PostgreSQL.
    if (!EsPostgres()) GTEST_SKIP() << "two sessions at once need the server";
    GuardaCadenaDeTres();
    // While this workstation holds the payout turn, two others pay order 100 under folio 1.
    DatosPagoCadena b = Pago(1, {Doc(1, 0, "100", 100, "1000.75")}, 5);
    DatosPagoCadena c = Pago(1, {Doc(1, 0, "100", 100, "1000.75"), Doc(2, 0, "77", 11, "100")}, 6);
    // The turn belongs to this transaction, which keeps it until the commit below; the two
    // payments cannot choose folios or check documents before then.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(BloqueaEleccionFolio(*con, kTurnoPagos));
    // Each thread writes its own result, and both are read only after the joins, so no further
    // locking is needed.
    ResultadoGuardaPagoCadena rb, rc;
    std::thread estacionB([&] {
        // Each thread opens a connection of its own, because sharing con would put it inside the
        // transaction that holds the turn.
        auto con2 = base->Abre();
        rb = GuardaPagoCadena(ContextoSesion(con2, {}, gEmpClave, kUsuarioCadena), b);
    });
    std::thread estacionC([&] {
        auto con3 = base->Abre();
        rc = GuardaPagoCadena(ContextoSesion(con3, {}, gEmpClave, kUsuarioCadena), c);
    });
    QThread::msleep(300);  // B and C wait for the turn
    // An EXPECT and not an ASSERT: returning here with the threads not yet joined would end the
    // whole program.
    EXPECT_TRUE(con->CommitTrans());
    estacionB.join();
    estacionC.join();
    // Either workstation may get the turn first, so the outcomes are compared as a set: one saved
    // and one refused, in no fixed order.
    EXPECT_EQ(std::set({int(rb.estado), int(rc.estado)}),
              std::set({int(ResultadoGuardaPagoCadena::Estado::Guardado), int(ResultadoGuardaPagoCadena::Estado::Rechazado)}));
    // Whichever one won, order 100 is in a single payment.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CadenaProductivaPagoDet WHERE CPPD_Referencia = '100'")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CadenaProductivaPago")).toInt(), 1);
}

// Runs the tests of this fixture once for each engine.
PROVEXA_INSTANCIA_MOTORES(CadenaProductivaPrueba);

// Replaces a field's content by keystrokes, so the field's own handling runs as it does for a
// user. Typing an empty text would send no key at all, so the selected content is removed with
// Backspace; Return then confirms the value.
void TecleaCampoCadena(QLineEdit* campo, const QString& texto)
{
    campo->setFocus();
    campo->selectAll();
    if (texto.isEmpty()) QTest::keyClick(campo, Qt::Key_Backspace);
    else QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

// Both windows, as a user on a 1366x768 screen drives them.
class VentanasCadenas : public CadenaProductivaPrueba {
protected:
    void SetUp() override
    {
        CadenaProductivaPrueba::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The windows are opened by name in Abre, so they have to be registered first.
        RegistraFormasTesoreria();
        gNombreComputadora = QStringLiteral("ESTACION1");
        gUsuarioContable = 1;
        CargaAnchosDePrueba();
    }
    template <typename Forma>
    Forma* Abre(const QString& nombre, const QString& clave)
    {
        // The cast gives null when the window did not open or is of another class, so callers
        // assert on the result before using it.
        auto* f = qobject_cast<Forma*>(AbreForma(nombre, clave, {}, Presentacion::Propia));
        if (f) {
            // Fits inside a 1366x768 screen with room for the frame.
            f->resize(1340, 700);
            f->show();
            // The tests move focus between fields, and Qt gives keyboard focus only inside the
            // active window.
            QApplication::setActiveWindow(f);
        }
        return f;
    }
    // Fills one grid row as a user would. The type is written into its cell; year and folio are
    // typed key by key and confirmed with Enter, so the grid looks up the document as it does in
    // real use.
    static void DocumentoEnRejilla(RejillaDocumentos& r, int fila, const QString& tipo, const QString& anio,
                                   const QString& folio)
    {
        catalogos::RejillaDatos& d = r.Datos();
        d.PonCursor(fila, columna_documentos::kTipo);
        d.EscribeEnCelda(tipo);
        // The year goes before the folio, because a prior-year order is identified by both and the
        // lookup needs the year already in place.
        for (const auto& [columna, texto] : {std::pair{columna_documentos::kAnio, anio}, std::pair{columna_documentos::kFolio, folio}}) {
            // Orders of the current year and receipts have no year; their cell is skipped, not
            // confirmed empty.
            if (texto.isEmpty()) continue;
            d.PonCursor(fila, columna);
            for (QChar c : texto) d.Teclea(c);
            d.Tecla(catalogos::tecla::kEnter);
        }
    }
    static void CapturaCadena(QWidget* f, const QString& nombre)
    {
        // Pictures are saved only when this environment variable names a folder; an ordinary run
        // writes none.
        const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
        if (carpeta.isEmpty()) return;
        QDir().mkpath(carpeta);
        EXPECT_TRUE(f->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png")));
    }
};

TEST_P(VentanasCadenas, CadenaCapturadaMostradaYCancelada)
{
    // The pointer turns null if the window is destroyed on its own, which keeps the delete at the
    // end harmless.
    QPointer<frmCadenasProductivas> c = Abre<frmCadenasProductivas>(QStringLiteral("frmCadenasProductivas"),
                                                                   QStringLiteral("CADENAPROD"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->txtFolio->CurrentText(), QStringLiteral("1"));
    EXPECT_FALSE(c->btnNuevo->isEnabled());
    EXPECT_FALSE(c->btnCancelar->isEnabled());
    // Documents of two suppliers; a receipt without its tax.
    DocumentoEnRejilla(c->Rejilla(), 0, QStringLiteral("Orden de Compra"), {}, QStringLiteral("100"));
    DocumentoEnRejilla(c->Rejilla(), 1, QStringLiteral("Orden de Compra"), {}, QStringLiteral("140"));
    DocumentoEnRejilla(c->Rejilla(), 2, QStringLiteral("OC Ant."), QStringLiteral("2024"), QStringLiteral("120"));
    DocumentoEnRejilla(c->Rejilla(), 3, QStringLiteral("Recibo Oficial"), {}, QStringLiteral("77"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // 1000.75 + 10.05 + 700 + 100 = 1810.80. With the receipt's 16 of tax it would be 1826.80.
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("1,810.80"));
    if (!EsPostgres()) CapturaCadena(c, QStringLiteral("frmCadenasProductivas"));
    // No due date: refused, nothing stored.
    c->txtFechaVence->setText(QString());
    c->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kFaltaVence});
    c->txtFechaVence->setText(QDate(2026, 6, 30));
    dialogos.Limpia();
    c->btnGrabar->click();
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // A successful save clears the window and proposes the next folio without any dialog.
    EXPECT_EQ(c->txtFolio->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CAP_Folio, CAP_FechaVence FROM CXP_CadenaProductiva")).size(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_CadenaProductivaDet WHERE CPD_Folio = 1")).toInt(), 4);

    // Chain 1 shown read-only; Grabar on it writes nothing.
    TecleaCampoCadena(c->txtFolio, QStringLiteral("1"));
    // Focus leaves the folio field before the chain shown is checked.
    c->txtFecha->setFocus();
    EXPECT_TRUE(c->btnCancelar->isEnabled());
    EXPECT_FALSE(c->txtFecha->isEnabled());
    EXPECT_EQ(c->txtFechaVence->Text().toDate(), QDate(2026, 6, 30));
    EXPECT_EQ(c->lblTotal->text(), QStringLiteral("1,810.80"));
    // Loaded documents come back by type and not as they were typed: the prior-year order was
    // entered in the third row and now stands in the fourth, after the receipt.
    EXPECT_EQ(c->Rejilla().Datos().Celda(3, columna_documentos::kAnio), QStringLiteral("2024"));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    c->btnCancelar->click();
    EXPECT_EQ(dialogos.Textos(), (QStringList{kPreguntaCadena1, kPreguntaCadena2, kCadenaCanceladaExito}));
    // Only the chain's state matters here, so the document rows after the colon are cut off.
    EXPECT_EQ(Estados(1).left(2), QStringLiteral("B:"));
    // Shown again: cancelled, and Grabar says so.
    TecleaCampoCadena(c->txtFolio, QStringLiteral("1"));
    c->txtFecha->setFocus();
    // The chain can still be looked up by its folio after being cancelled; only the label and the
    // refusal of Grabar set it apart.
    EXPECT_TRUE(c->lblCancelado->isVisible());
    dialogos.Limpia();
    c->btnGrabar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kCadenaCancelada});
    delete c;
}

TEST_P(VentanasCadenas, PagoCapturadoYCancelado)
{
    // Saved before the windows open, so the chain can be shown in one and its documents paid in
    // the other.
    GuardaCadenaDeTres();
    QPointer<frmCadenasProductivas> c = Abre<frmCadenasProductivas>(QStringLiteral("frmCadenasProductivas"),
                                                                   QStringLiteral("CADENAPROD"));
    ASSERT_TRUE(c);
    TecleaCampoCadena(c->txtFolio, QStringLiteral("1"));
    c->txtFecha->setFocus();
    // The chain window stays open from here with the chain as it was before the payment; its stale
    // state is used further down.
    ASSERT_TRUE(c->btnCancelar->isEnabled());

    QPointer<frmCadenasProductivasPagar> p = Abre<frmCadenasProductivasPagar>(
        QStringLiteral("frmCadenasProductivasPagar"), QStringLiteral("CADENAPRODPAGO"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->txtFolio->CurrentText(), QStringLiteral("1"));
    EXPECT_EQ(p->txtTipo->CurrentText(), QStringLiteral("D"));
    EXPECT_EQ(p->lblTipo->text(), QStringLiteral("DIARIO"));
    // Accounting has no entry of type D yet, so the first number is proposed.
    EXPECT_EQ(p->txtNumero->CurrentText(), QStringLiteral("1"));
    EXPECT_FALSE(p->btnCancelar->isEnabled());
    ASSERT_EQ(p->txtCtaBanco.size(), 3);
    // The account is typed level by level, and the short last level "1" is padded to "001"; the
    // account's name appears once all three are in.
    TecleaCampoCadena(p->txtCtaBanco[0], QStringLiteral("1102"));
    TecleaCampoCadena(p->txtCtaBanco[1], QStringLiteral("1"));
    TecleaCampoCadena(p->txtCtaBanco[2], QStringLiteral("1"));
    EXPECT_EQ(p->txtCtaBanco[2]->CurrentText(), QStringLiteral("001"));
    EXPECT_EQ(p->lblCuentaBanco->text(), QStringLiteral("CUENTA DE CHEQUES"));
    // The type typed in lower case names its type; an empty one goes back to "D".
    TecleaCampoCadena(p->txtTipo, QStringLiteral("e"));
    EXPECT_EQ(p->lblTipo->text(), QStringLiteral("EGRESOS"));
    TecleaCampoCadena(p->txtTipo, QString());
    EXPECT_EQ(p->txtTipo->CurrentText(), QStringLiteral("D"));
    EXPECT_EQ(p->lblTipo->text(), QStringLiteral("DIARIO"));
    TecleaCampoCadena(p->txtConcepto, QStringLiteral("pago de cadena productiva de abril"));
    EXPECT_EQ(p->txtConcepto->CurrentText(), QStringLiteral("PAGO DE CADENA PRODUCTIVA DE ABRIL"));
    DocumentoEnRejilla(p->Rejilla(), 0, QStringLiteral("Orden de Compra"), {}, QStringLiteral("100"));
    DocumentoEnRejilla(p->Rejilla(), 1, QStringLiteral("OC Ant."), QStringLiteral("2024"), QStringLiteral("120"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QLatin1Char('|')).toStdString();
    // Not in a chain: refused, the key left in its cell.
    DocumentoEnRejilla(p->Rejilla(), 2, QStringLiteral("Orden de Compra"), {}, QStringLiteral("140"));
    // Order 140 exists and could go into a chain, but chain 1 does not have it.
    EXPECT_EQ(dialogos.Textos(),
              QStringList{QStringLiteral("Este Documento Orden de Compra - 140 No está en Cadena productiva, Verifique...")});
    EXPECT_EQ(p->Rejilla().Datos().Celda(2, columna_documentos::kFolio), QStringLiteral("140"));
    // The refused row adds nothing: 1000.75 + 700 = 1700.75, although its key is still visible in
    // the grid.
    EXPECT_EQ(p->lblTotal->text(), QStringLiteral("1,700.75"));
    if (!EsPostgres()) CapturaCadena(p, QStringLiteral("frmCadenasProductivasPagar"));

    dialogos.Limpia();
    // The leftover key in the third row does not stop Generar; only the two accepted documents are
    // paid.
    p->btnGenerar->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{kPolizaGenerada});
    EXPECT_EQ(Filas(QStringLiteral("SELECT CPP_Folio, CPP_Concepto, CPP_CtaBanco, CPP_NoPoliza FROM "
                                   "CXP_CadenaProductivaPago")),
              QStringList{QStringLiteral("1|PAGO DE CADENA PRODUCTIVA DE ABRIL|1102 01 001|1")});
    EXPECT_EQ(Poliza(1).size(), 5);  // two concept rows, two debits and the bank's credit
    // Cleared for the next payment from the same bank.
    EXPECT_EQ(p->txtFolio->CurrentText(), QStringLiteral("2"));
    EXPECT_EQ(p->txtNumero->CurrentText(), QStringLiteral("2"));
    // Folio and number advance and the concept is emptied, but the bank account stays, so the next
    // payment does not have to type it again.
    EXPECT_EQ(p->lblCuentaBanco->text(), QStringLiteral("CUENTA DE CHEQUES"));
    EXPECT_TRUE(p->txtConcepto->CurrentText().isEmpty());
    EXPECT_EQ(Estados(1), QStringLiteral("P:100|P,77|G,120|P"));

    // The chain window still shows chain 1: its cancellation is refused.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    // This window loaded the chain before the payment and still offers Cancelar; the state is
    // checked again when the button is used.
    c->btnCancelar->click();
    EXPECT_EQ(dialogos.Textos().last(), kCadenaPagada);

    // Payment 1 shown read-only, then cancelled.
    TecleaCampoCadena(p->txtFolio, QStringLiteral("1"));
    p->txtFecha->setFocus();
    EXPECT_FALSE(p->txtConcepto->isEnabled());
    EXPECT_TRUE(p->btnCancelar->isEnabled());
    EXPECT_EQ(p->lblTotal->text(), QStringLiteral("1,700.75"));
    // The payment's rows load with the order first and the prior-year order second, its year
    // included.
    EXPECT_EQ(p->Rejilla().Datos().Celda(1, columna_documentos::kAnio), QStringLiteral("2024"));
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::Si, Respuesta::Si};
    p->btnCancelar->click();
    // The date was left as the window proposed it, so the message is expected to carry today's
    // date.
    EXPECT_EQ(dialogos.Textos().last(),
              QStringLiteral("Pago Cadena productiva cancelado con éxito.\n\nDebe cancelar la póliza D-1 ") +
                  QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" en Vantrel."));
    EXPECT_TRUE(Pagadas().isEmpty());
    // It was the chain's only payment, so the chain itself returns to "G" together with its rows.
    EXPECT_EQ(Estados(1), QStringLiteral("G:100|G,77|G,120|G"));
    delete p;
    delete c;
}

// Runs the window tests once for each engine.
PROVEXA_INSTANCIA_MOTORES(VentanasCadenas);

}  // namespace
}  // namespace provexa::pruebas
