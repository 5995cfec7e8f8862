// The import of the previous year's unpaid documents: the candidates and their amounts, the copy
// of each ticked document with all its rows, the stops of the account look-up, a failure undone
// whole, two workstations importing one list, and the printed list of imported documents.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <latch>
#include <thread>
#include <vector>

#include "accounting/anio_anterior.h"
#include "accounting/anio_anterior_documentos.h"
#include "accounting/anio_anterior_importacion.h"
#include "anio_anterior_base.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/printing/impresora.h"
#include "platform/printing/sesion_impresion.h"
#include "platform/sql/conexion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

using Fin = ResultadoImportacionADEFAS::Fin;

// Checks the import from the previous year's database (`anterior`) into the current one (`con`).
// Each test plants orders, instalments, receipts and invoices in the previous year, loads them
// through `Candidatos`, hands that list to the import, and reads the copied rows back with `Filas`
// or `Cuenta`. The candidate list is a snapshot: it does not change when documents are imported
// afterwards, and several tests depend on that to play a stale window. The fixture plants
// suppliers and account mappings first, because an order or receipt whose account has no mapping
// stops the import.
class ImportacionADEFAS : public PruebaAnioAnterior {
protected:
    void SetUp() override
    {
        PruebaAnioAnterior::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be tested again here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        Proveedor(1, QStringLiteral("ZAPATA HNOS"), QStringLiteral("2111 001"));
        Proveedor(2, QStringLiteral("ÁLVAREZ Y CIA"), QStringLiteral("2111 002"));
        MapaCuenta(QStringLiteral("2111 001"), QStringLiteral("2112 01 001"));
        MapaCuenta(QStringLiteral("2111 002"), QStringLiteral("2112 01 002"));
        // Account 2111 009 is the default of `ReciboCompleto`, so receipts find their mapping
        // without a supplier row. Account 2111 003 is left unmapped on purpose: the test of the
        // account look-up adds it itself.
        MapaCuenta(QStringLiteral("2111 009"), QStringLiteral("2112 01 009"));
    }

    void MapaCuenta(const QString& prov, const QString& adefas)
    {
        // ASSERT leaves only this helper, not the calling test; the test goes on with the failure
        // recorded.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ADEFASCuentas (AC_CuentaProv, AC_CuentaADEFAS) VALUES (?, ?)"),
                                 {prov, adefas}));
    }
    // A receipt of the previous year with its lines, retentions and tax.
    void ReciboCompleto(int folio, const QString& ref, const QString& nombre, const QStringList& lineas,
                        const QStringList& retenciones, const QVariant& iva, const QString& cuenta = QStringLiteral("2111 009"))
    {
        EnAnterior(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Tipo, SPA_ReferenciaAlt, SPA_Concepto, "
                                  "SPA_Nombre, SPA_FechaComprometido, SPA_CuentaProv, SPA_Estatus, SPA_ImporteIVA) VALUES "
                                  "(?, 2, ?, 'APOYO', ?, ?, ?, '', ?)"),
                   {folio, ref, nombre, QDateTime(QDate(2025, 11, 3), QTime()), cuenta, iva});
        // Lines are numbered from 1 in list order. An empty string in the list is stored as a Null
        // amount, not as zero.
        int r = 1;
        for (const QString& l : lineas)
            EnAnterior(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                      "SPD_ImporteActual) VALUES (?, ?, '5101 01 001', '01 02 03', ?)"),
                       {folio, r++, l.isEmpty() ? QVariant() : QVariant(l)});
        for (const QString& t : retenciones)
            EnAnterior(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoRet (SPA_Folio, SPA_CuentaRet, SPA_Importe) VALUES "
                                      "(?, '2117 01', ?)"),
                       {folio, t});
    }
    // The folio means something different for each type in these tests: type 1 carries the folio
    // of a purchase receipt, type 2 that of a payment receipt and type 3 that of the order itself.
    // Status B marks a cancelled invoice.
    void Factura(int tipo, int folio, const QString& numero, const char* estatus = "")
    {
        EnAnterior(QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_Importe, "
                                  "CXP_Pagado, CXP_Estatus, CXP_FechaFac) VALUES (?, ?, ?, 116, 0, ?, ?)"),
                   {tipo, folio, numero, QString::fromLatin1(estatus), QDateTime(QDate(2025, 10, 1), QTime())});
    }
    // Ties a purchase receipt to its order. Type 1 invoices carry only the purchase receipt's
    // folio, so this row is what leads from an order to them.
    void EntradaDeOrden(int folioEntrada, int orden)
    {
        EnAnterior(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, COC_Folio) "
                                  "VALUES (1, 1, ?, ?)"),
                   {folioEntrada, orden});
    }

    // Documents already imported into `con` under `anio` are left out, so calling this again after
    // an import shows what is still pending. It uses EXPECT because a function that returns a
    // value cannot contain ASSERT.
    std::vector<DocumentoADEFAS> Candidatos(int anio = 2025)
    {
        std::vector<DocumentoADEFAS> docs;
        EXPECT_TRUE(CandidatosADEFAS(*anterior, *con, anio, docs));
        return docs;
    }
    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // selection.
    static QStringList Folios(const std::vector<DocumentoADEFAS>& docs)
    {
        QStringList r;
        for (const DocumentoADEFAS& d : docs) r << d.folioVisible;
        return r;
    }
    // Returns the first column of the first row. A failed query gives -1, which cannot be mistaken
    // for a count of zero.
    int Cuenta(const QString& sql, const QVariantList& v = {})
    {
        const auto rs = con->Ejecuta(sql, v);
        return rs ? rs->Campo(0).toInt() : -1;
    }
    // Flattens a result into text, columns joined by | and rows by a line break, so one comparison
    // covers values, order and number of rows. Null is written as NULL to tell it from an empty
    // text, and a failed query gives a marker that no expected text matches.
    QString Filas(const QString& sql)
    {
        QStringList r;
        const auto rs = con->Ejecuta(sql);
        if (!rs) return QStringLiteral("<falla>");
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs->Columnas().size(); ++i)
                c << (rs->Campo(i).isNull() ? QStringLiteral("NULL") : rs->Campo(i).toString().trimmed());
            r << c.join(u'|');
        }
        return r.join(u'\n');
    }
};

TEST_P(ImportacionADEFAS, CandidatosEnOrdenConSusImportesSinLosYaImportados)
{
    Orden(20, 2, "1000");
    Orden(15, 1, "800");
    Parcialidad(15, 1, 600, "300");
    Parcialidad(15, 2, 601, "500");
    // The payment names the instalment as order-instalment, "15-1", so only that one drops out and
    // 15-2 stays pending.
    Pago("cheque", 1, "", 1, 0, QStringLiteral("15-1"));  // instalment 1 is paid
    ReciboCompleto(7, QStringLiteral("R-7"), QStringLiteral("BETO"), {QStringLiteral("600"), QStringLiteral("400")},
                   {QStringLiteral("100")}, QStringLiteral("160"));
    // Receipt 8 has no lines and so must not be offered, although nothing has been paid on it.
    EnAnterior(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_ReferenciaAlt, SPA_Nombre, SPA_Estatus) "
                              "VALUES (8, 'R-8', 'SIN LINEAS', '')"));

    std::vector<DocumentoADEFAS> docs = Candidatos();
    // Orders and instalments by name in Spanish order (Á with A), never the whole order 15;
    // then the receipts, at lines less retentions plus tax.
    EXPECT_EQ(Folios(docs), (QStringList{QStringLiteral("20"), QStringLiteral("15-2"), QStringLiteral("R-7")}));
    ModeloDocumentosADEFAS m(false);
    m.Carga(docs);
    // 600 + 400 of lines, less 100 of retention, plus 160 of tax gives 1,060.00.
    EXPECT_EQ(m.data(m.index(2, m.ColumnaImporte())).toString(), QStringLiteral("1,060.00"));
    EXPECT_EQ(m.data(m.index(1, m.ColumnaReferencia())).toString(), QStringLiteral("15-2"));
    // The grid shows a receipt by its own folio, 7, while `folioVisible` holds its alternate
    // reference, R-7.
    EXPECT_EQ(m.data(m.index(2, m.ColumnaReferencia())).toString(), QStringLiteral("7"));
    // 1,000 of order 20 plus 500 of instalment 15-2. The 800 of order 15 must not enter, or its
    // instalments would be counted twice. The general total adds the receipt: 1,500 + 1,060 =
    // 2,560.
    EXPECT_EQ(m.TextoTotalOC(), QStringLiteral("Total OC: 1,500.00"));
    EXPECT_EQ(m.TextoTotal(), QStringLiteral("Total : 2,560.00"));

    // Imported under the configured year: left out; under another year: offered again.
    ASSERT_EQ(ImportaDocumentosADEFAS(*anterior, *con, 2025, {docs[0], docs[1]}).importados, 2);
    EXPECT_EQ(Folios(Candidatos()), QStringList{QStringLiteral("R-7")});
    // The import above was stored under 2025, so a look-up for 2026 finds none of it and offers
    // all three documents again.
    EXPECT_EQ(Folios(Candidatos(2026)), (QStringList{QStringLiteral("20"), QStringLiteral("15-2"), QStringLiteral("R-7")}));
}

TEST_P(ImportacionADEFAS, CadaDocumentoSeCopiaConSusRenglonesYFacturas)
{
    // Order 20: two lines, invoices on two of its purchase receipts (one cancelled) and one of its own.
    Orden(20, 2, "1000");
    // A second line for order 20, besides the one `Orden` stores. Its Null tax must arrive as
    // Null, not as zero.
    EnAnterior(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion, "
                              "SMSD_Cuenta, ORDC_Importe, ORDC_Impuesto, ORDC_Total) VALUES (20, 2, 'P2', 'TONER', "
                              "'5101 01 001', 100.5, NULL, 100.5)"));
    EntradaDeOrden(501, 20);
    EntradaDeOrden(502, 20);
    Factura(1, 501, QStringLiteral("A1"));
    Factura(1, 501, QStringLiteral("A2"));
    Factura(1, 502, QStringLiteral("A3"));
    Factura(1, 502, QStringLiteral("AX"), "B");
    Factura(3, 20, QStringLiteral("O1"));
    // Instalment 15-2: its invoices are those of its purchase receipt 600.
    Orden(15, 1, "800");
    Parcialidad(15, 2, 600, "500");
    Factura(1, 600, QStringLiteral("P1"));
    // Purchase receipt 15 merely shares its number with order 15. Its invoice would be copied by
    // mistake if the order's folio were used to look for type 1 invoices.
    Factura(1, 15, QStringLiteral("NO"));
    // A receipt whose name carries a quote and whose tax and one line amount are Null.
    ReciboCompleto(7, QStringLiteral("R-7"), QStringLiteral("O'Brien"), {QStringLiteral("1000"), QString()},
                   {QStringLiteral("100")}, QVariant());
    Factura(2, 7, QStringLiteral("R1"));

    const std::vector<DocumentoADEFAS> docs = Candidatos();
    ASSERT_EQ(docs.size(), 3u);
    const ResultadoImportacionADEFAS r = ImportaDocumentosADEFAS(*anterior, *con, 2025, docs);
    EXPECT_EQ(r.fin, Fin::Completa);
    EXPECT_EQ(r.importados, 3);

    // The header holds the mapped ADEFAS account: supplier 2 has 2111 002, which the mapping turns
    // into 2112 01 002.
    EXPECT_EQ(Filas(QStringLiteral("SELECT OCE_Anio, OCE_Folio, OCE_ProvNombre, OCE_CtaProv FROM CXP_ADEFASOrdenes")),
              QStringLiteral("2025|20|ÁLVAREZ Y CIA|2112 01 002"));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM CXP_ADEFASOrdenesD WHERE OCD_Anio = 2025 AND OCD_Folio = 20")), 2);
    EXPECT_EQ(Filas(QStringLiteral("SELECT OCD_Producto, OCD_DescripcionProd, OCD_Impuesto FROM CXP_ADEFASOrdenesD "
                                   "WHERE OCD_Renglon = 2")),
              QStringLiteral("P2|TONER|NULL"));
    // The type and folio are rewritten on the way. Invoices of order 20 come from source types 1
    // and 3 but all land as type 1 under the order's folio; those of an instalment land as type 3
    // under its purchase receipt, 600; those of a receipt keep type 2. AX is missing because it is
    // cancelled, and NO because it belongs to another receipt.
    EXPECT_EQ(Filas(QStringLiteral("SELECT FAC_TipoDoc, FAC_FolioDoc, FAC_Factura FROM CXP_ADEFASDetalleFacturas ORDER BY "
                                   "FAC_TipoDoc, FAC_Factura")),
              QStringLiteral("1|20|A1\n1|20|A2\n1|20|A3\n1|20|O1\n2|7|R1\n3|600|P1"));
    // The cast to INTEGER removes the decimals, which the two engines may write differently as
    // text.
    EXPECT_EQ(Filas(QStringLiteral("SELECT OCP_Folio, OCP_Parcialidad, OCP_Entrada, CAST(OCP_Total AS INTEGER), "
                                   "OCP_CtaProv FROM CXP_ADEFASOrdenesParcialidades")),
              QStringLiteral("15|2|600|500|2112 01 001"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT ROE_Folio, ROE_Referencia, ROE_Nombre, ROE_CtaProv, ROE_ImporteIVA FROM "
                                   "CXP_ADEFASRecibos")),
              QStringLiteral("7|R-7|O'Brien|2112 01 009|NULL"));
    // PostgreSQL sorts Nulls last in ascending order and SQLite first, so the query states the
    // place for both engines to give the same text.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ROD_Cuenta, CAST(ROD_Importe AS INTEGER) FROM CXP_ADEFASRecibosD ORDER BY "
                                   "ROD_Importe NULLS FIRST")),
              QStringLiteral("5101 01 001|NULL\n5101 01 001|1000"));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM CXP_ADEFASRecibosRet WHERE ROR_Folio = 7")), 1);

    // The same list saved again (a stale window) passes every document over and doubles nothing.
    const ResultadoImportacionADEFAS otra = ImportaDocumentosADEFAS(*anterior, *con, 2025, docs);
    // Passing over documents already stored is not a failure: the run still ends as complete, and
    // the skipped ones are told apart only by `omitidos`.
    EXPECT_EQ(otra.fin, Fin::Completa);
    EXPECT_EQ(otra.importados, 0);
    EXPECT_EQ(otra.omitidos, 3);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM CXP_ADEFASDetalleFacturas")), 6);
}

// Amounts are copied digit for digit, to the largest the column holds (a double's 15 digits made
// 12,345,678,901,234.56 into ...234.60, and the largest amount overflowed the column). SQLite
// keeps a NUMERIC as a double itself: there only what a double holds is compared.
TEST_P(ImportacionADEFAS, LosImportesSeCopianCifraPorCifra)
{
    // The amounts must stay in ascending order, because the rows are read back sorted by amount
    // and compared with this array one by one. The two extremes cancel each other, so the sum of
    // the lines stays far from the limit of the column.
    const struct {
        const char* texto;
        bool cabeEnDoble;
    } importes[] = {{"-99999999999999.9999", false}, {"-12.5", true}, {"0.0001", true},
                    {"12345678901234.5678", false}, {"99999999999999.9999", false}};
    QStringList lineas;
    for (const auto& i : importes) lineas << QString::fromLatin1(i.texto);
    ReciboCompleto(7, QStringLiteral("R-7"), QStringLiteral("BETO"), lineas, {}, QStringLiteral("12345678901234.5678"));
    ASSERT_EQ(ImportaDocumentosADEFAS(*anterior, *con, 2025, Candidatos()).importados, 1);
    const auto rs = con->Ejecuta(QStringLiteral("SELECT ROD_Importe FROM CXP_ADEFASRecibosD ORDER BY ROD_Importe"));
    ASSERT_TRUE(rs);
    // Makes sure there is one row for each amount before the loop steps through both side by side.
    ASSERT_EQ(rs->RecordCount(), int(std::size(importes)));
    for (const auto& i : importes) {
        if (EsPostgres() || i.cabeEnDoble) {
            EXPECT_EQ(QuitaComasMoneda(rs->Campo(0)), TextoAMoneda(QString::fromLatin1(i.texto))) << i.texto;
        }
        // The row advances even when its comparison is skipped on SQLite; otherwise the later
        // amounts would be compared with the wrong rows.
        rs->MoveNext();
    }
    if (EsPostgres()) {
        EXPECT_EQ(QuitaComasMoneda(con->Ejecuta(QStringLiteral("SELECT ROE_ImporteIVA FROM CXP_ADEFASRecibos"))->Campo(0)),
                  TextoAMoneda(QStringLiteral("12345678901234.5678")));
    }
}

TEST_P(ImportacionADEFAS, UnaListaViejaPasaSobreLoYaImportadoYCopiaElResto)
{
    Orden(50, 1, "10");
    Orden(51, 1, "20");
    Factura(3, 50, QStringLiteral("O50"));
    Factura(3, 51, QStringLiteral("O51"));
    Orden(15, 1, "800");
    Parcialidad(15, 1, 600, "300");
    Parcialidad(15, 2, 601, "500");
    Factura(1, 600, QStringLiteral("P1"));
    Factura(1, 601, QStringLiteral("P2"));
    ReciboCompleto(7, QStringLiteral("R-7"), QStringLiteral("BETO"), {QStringLiteral("100")}, {}, QVariant());
    ReciboCompleto(8, QStringLiteral("R-8"), QStringLiteral("BETO"), {QStringLiteral("200")}, {QStringLiteral("5")},
                   QVariant());
    const std::vector<DocumentoADEFAS> docs = Candidatos();
    // Two orders, two instalments and two receipts. Order 15 itself is not counted, since its
    // instalments stand for it.
    ASSERT_EQ(docs.size(), 6u);
    // Another workstation imports one document of each kind after this list was loaded.
    std::vector<DocumentoADEFAS> tomados;
    for (const DocumentoADEFAS& d : docs)
        if (QStringList{QStringLiteral("51"), QStringLiteral("15-1"), QStringLiteral("R-7")}.contains(d.folioVisible))
            tomados.push_back(d);
    ASSERT_EQ(tomados.size(), 3u);
    ASSERT_EQ(ImportaDocumentosADEFAS(*anterior, *con, 2025, tomados).importados, 3);

    // The full old list is saved again, so each kind has one document to pass over and one to
    // copy. A skipped document must not end the run or leave a transaction open for the next one.
    const ResultadoImportacionADEFAS r = ImportaDocumentosADEFAS(*anterior, *con, 2025, docs);
    EXPECT_EQ(r.fin, Fin::Completa);
    EXPECT_EQ(r.importados, 3);
    EXPECT_EQ(r.omitidos, 3);
    EXPECT_FALSE(con->EnTransaccion());
    // One line for each folio shows that the second run added no lines to order 51, which was
    // already there.
    EXPECT_EQ(Filas(QStringLiteral("SELECT OCD_Folio, COUNT(*) FROM CXP_ADEFASOrdenesD GROUP BY OCD_Folio ORDER BY 1")),
              QStringLiteral("50|1\n51|1"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT OCP_Folio, OCP_Parcialidad FROM CXP_ADEFASOrdenesParcialidades ORDER BY 2")),
              QStringLiteral("15|1\n15|2"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT FAC_Factura FROM CXP_ADEFASDetalleFacturas ORDER BY FAC_Factura")),
              QStringLiteral("O50\nO51\nP1\nP2"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT ROD_Folio, COUNT(*) FROM CXP_ADEFASRecibosD GROUP BY ROD_Folio ORDER BY 1")),
              QStringLiteral("7|1\n8|1"));
    // Only receipt 8 was given a retention, so a single row is right here.
    EXPECT_EQ(Filas(QStringLiteral("SELECT ROR_Folio FROM CXP_ADEFASRecibosRet")), QStringLiteral("8"));
    EXPECT_TRUE(Candidatos().empty());
}

TEST_P(ImportacionADEFAS, LaBusquedaDeCuentaDetieneElGuardadoEnSuDocumento)
{
    struct Caso {
        const char* cuentaAdefas;  // nullptr: no row for the supplier's account
        Fin fin;
        QString mensaje;
    };
    const Caso casos[] = {
        {nullptr, Fin::SinCuenta,
         QStringLiteral("No existen cuentas de ADEFAS registradas.\nEntre a Utilerías -> ADEFAS -> Cuentas")},
        {"  ", Fin::CuentaVacia,
         QStringLiteral("No existe cuenta de ADEFAS registrada para: 2111 003\nEntre a Utilerías -> ADEFAS -> Cuentas")},
    };
    Proveedor(3, QStringLiteral("MORALES"), QStringLiteral("2111 003"));
    Orden(30, 1, "10");
    Orden(31, 2, "20");
    Orden(32, 3, "30");
    Orden(33, 1, "40");
    // `GrabarDocs` is given neither connections nor year, unlike `ImportaDocumentosADEFAS`, so the
    // test configuration is saved before it is called.
    GuardaConfiguracionDePrueba();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        // Both cases run on one database, so the mapping and the orders copied by the previous
        // case are cleared first. The lines go before their headers because of the foreign key
        // between them.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM CXP_ADEFASCuentas WHERE AC_CuentaProv = '2111 003'")));
        if (c.cuentaAdefas) MapaCuenta(QStringLiteral("2111 003"), QString::fromLatin1(c.cuentaAdefas));
        for (const char* t : {"CXP_ADEFASOrdenesD", "CXP_ADEFASOrdenes"})
            ASSERT_TRUE(con->Ejecuta(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t)));
        dialogos.Limpia();
        // In grid order: 30, 31, then 32 whose supplier has no ADEFAS account, then 33.
        std::vector<DocumentoADEFAS> docs = Candidatos();
        // Candidates come by supplier name, which would put 32 (MORALES) ahead of 30 (ZAPATA
        // HNOS). Sorting by folio leaves two good documents before the stop and one after it.
        std::sort(docs.begin(), docs.end(), [](const auto& a, const auto& b) { return a.folio < b.folio; });
        const ResultadoImportacionADEFAS r = GrabarDocs(docs, QStringLiteral("ADEFAS Documentos"));
        EXPECT_EQ(r.fin, c.fin);
        // Orders 30 and 31 stay imported, since the stop undoes nothing already finished. Order 33
        // is not tried although its account is mapped, so it is still offered together with 32.
        EXPECT_EQ(r.importados, 2);
        EXPECT_EQ(dialogos.Textos(), QStringList{c.mensaje});
        EXPECT_FALSE(gConexionADEFAS);
        EXPECT_EQ(Filas(QStringLiteral("SELECT OCE_Folio FROM CXP_ADEFASOrdenes ORDER BY OCE_Folio")),
                  QStringLiteral("30\n31"));
        EXPECT_EQ(Folios(Candidatos()).size(), 2);
    }
}

TEST_P(ImportacionADEFAS, UnaFallaDespuesDeLaCabeceraNoDejaNadaDelDocumento)
{
    Orden(40, 1, "10");
    Orden(41, 2, "20");
    Orden(42, 1, "30");
    // A line of order 41 already stored without its header makes the copy of its lines fail.
    ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                          : QStringLiteral("PRAGMA foreign_keys = OFF")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ADEFASOrdenesD (OCD_Anio, OCD_Folio, OCD_Renglon) VALUES "
                                            "(2025, 41, 1)")));
    ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = DEFAULT")
                                          : QStringLiteral("PRAGMA foreign_keys = ON")));
    std::vector<DocumentoADEFAS> docs = Candidatos();
    // By name, 41 (ÁLVAREZ Y CIA) would come first. By folio, 40 is imported before the failure,
    // which shows that the undo reaches only the document that failed.
    std::sort(docs.begin(), docs.end(), [](const auto& a, const auto& b) { return a.folio < b.folio; });
    const ResultadoImportacionADEFAS r = ImportaDocumentosADEFAS(*anterior, *con, 2025, docs);
    EXPECT_EQ(r.fin, Fin::FallaActual);
    EXPECT_EQ(r.importados, 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT OCE_Folio FROM CXP_ADEFASOrdenes ORDER BY OCE_Folio")), QStringLiteral("40"));
    EXPECT_FALSE(con->EnTransaccion());
    // Order 41 is offered again because its header was undone, and 42 because the run ended before
    // reaching it.
    EXPECT_EQ(Folios(Candidatos()), (QStringList{QStringLiteral("41"), QStringLiteral("42")}));
}

TEST_P(ImportacionADEFAS, DosEstacionesImportandoLaMismaListaNoDuplicanNada)
{
    // Forty orders, folios 100 to 139, alternate between the two suppliers. Each has one line, one
    // purchase receipt (folio + 1000) and one invoice, so each target table must end with exactly
    // 40 rows.
    for (int f = 100; f < 140; ++f) {
        Orden(f, 1 + f % 2, "10.25");
        EntradaDeOrden(f + 1000, f);
        Factura(1, f + 1000, QStringLiteral("F%1").arg(f));
    }
    const std::vector<DocumentoADEFAS> docs = Candidatos();
    ASSERT_EQ(docs.size(), 40u);
    std::atomic<int> importados{0}, fallas{0};
    // Holds both threads until each has tried to open its connections, so that the two imports
    // start together and compete for the same documents.
    std::latch salida(2);
    const auto estacion = [&] {
        // Each workstation has its own pair of connections, as two separate programs would. Only
        // the constant list and the atomic counters are shared.
        sql::Conexion propia(base->Datos());
        sql::Conexion previa(baseAnterior->Datos());
        const bool abiertas = propia.Abre() && previa.Abre();
        // This comes before the check of `abiertas` on purpose: a thread that returned without
        // arriving would leave the other waiting forever.
        salida.arrive_and_wait();
        if (!abiertas) {
            ++fallas;
            return;
        }
        const ResultadoImportacionADEFAS r = ImportaDocumentosADEFAS(previa, propia, 2025, docs);
        if (r.fin != Fin::Completa) ++fallas;
        importados += r.importados;
    };
    std::thread a(estacion), b(estacion);
    a.join();
    b.join();
    EXPECT_EQ(fallas.load(), 0);
    // How the documents are split between the two varies from run to run; only the sum is fixed. A
    // document counted by both would make it more than 40.
    EXPECT_EQ(importados.load(), 40);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM CXP_ADEFASOrdenes")), 40);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM CXP_ADEFASOrdenesD")), 40);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM CXP_ADEFASDetalleFacturas")), 40);
}

// The printed list, read back from its PDF.
class ImpresionADEFAS : public ImportacionADEFAS {
protected:
    void SetUp() override
    {
        ImportacionADEFAS::SetUp();
        // The parent's SetUp may have returned early, so the check is needed once more at this
        // level.
        if (IsSkipped() || HasFatalFailure()) return;
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        DBINSGRAL().ERFC1 = QStringLiteral("MPR010101AB1");
        ASSERT_TRUE(carpeta_.isValid());
        pdf_ = carpeta_.filePath(QStringLiteral("adefas.pdf"));
        // The printer is global, so this destination would outlive the test. TearDown takes it
        // away again before the temporary folder is removed with the fixture.
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
    }
    void TearDown() override
    {
        gImpresora.EstableceDestino(nullptr);
        ImportacionADEFAS::TearDown();
    }
    // Returns the text lines of the PDF, or an empty list if nothing was printed. The -layout
    // option keeps the columns of a row on one line, and `simplified` reduces the gaps between
    // them to one blank, so rows can be compared as plain text.
    QStringList LineasPdfADEFAS()
    {
        QStringList r;
        if (!QFile::exists(pdf_)) return r;
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
        // Also fails when pdftotext is not installed, since a process that did not start cannot
        // finish.
        EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
            if (!l.simplified().isEmpty()) r << l.simplified();
        return r;
    }
    QTemporaryDir carpeta_;
    QString pdf_;
};

TEST_P(ImpresionADEFAS, ListaCadaDocumentoConSuImporteYElTotal)
{
    // With nothing imported, printing returns false, tells the user and creates no file.
    EXPECT_FALSE(ImprimeADEFASImportadas(*con, QStringLiteral("ADEFAS Documentos")));
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("No se encontro información.")});
    EXPECT_FALSE(QFile::exists(pdf_));

    Orden(20, 2, "1000");
    Parcialidad(15, 2, 600, "500");
    Orden(15, 1, "800");
    // A receipt of 1,000.00 less 100.00 with 160.00 of tax, and two receipts of one reference and name.
    ReciboCompleto(7, QStringLiteral("R-7"), QStringLiteral("BETO"), {QStringLiteral("1000")}, {QStringLiteral("100")},
                   QStringLiteral("160"));
    ReciboCompleto(8, QStringLiteral("R-8"), QStringLiteral("CARLOS"), {QStringLiteral("50")}, {}, QVariant());
    ReciboCompleto(9, QStringLiteral("R-8"), QStringLiteral("CARLOS"), {QStringLiteral("50")}, {}, QVariant());
    // Order 20, instalment 15-2 and the three receipts; order 15 gives way to its instalment.
    ASSERT_EQ(ImportaDocumentosADEFAS(*anterior, *con, 2025, Candidatos()).importados, 5);

    ASSERT_TRUE(ImprimeADEFASImportadas(*con, QStringLiteral("ADEFAS Documentos")));
    const QStringList l = LineasPdfADEFAS();
    const QString texto = l.join(u'\n');
    // Only the day is compared; the rest of the printed date is left unchecked.
    EXPECT_TRUE(texto.contains(QStringLiteral("REPORTE DE ADEFAS IMPORTADAS AL ") +
                               QDate::currentDate().toString(QStringLiteral("dd/"))))
        << texto.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Tipo Año Folio Nombre Importe"))) << texto.toStdString();
    // The printed amount of a receipt is its lines less its retentions: 1,000 - 100 = 900 for R-7,
    // without the 160 of tax that the candidate grid adds. The two R-8 rows are alike but are
    // separate documents and must not be merged. The total is 1,000 + 500 + 900 + 50 + 50 = 2,500.
    const QStringList esperadas{
        QStringLiteral("Orden de compra 2025 20 ÁLVAREZ Y CIA 1,000.00"),
        QStringLiteral("Orden de compra 2025 15-2 ZAPATA HNOS 500.00"),
        QStringLiteral("Recibo Oficial 2025 R-7 BETO 900.00"),
        QStringLiteral("Recibo Oficial 2025 R-8 CARLOS 50.00"),
        QStringLiteral("Recibo Oficial 2025 R-8 CARLOS 50.00"),
        QStringLiteral("Total 2,500.00"),
        QStringLiteral("TOTAL DE REGISTROS: 5"),
    };
    const int primera = int(l.indexOf(esperadas.first()));
    ASSERT_GE(primera, 0) << texto.toStdString();
    // Compares a run of consecutive lines, so a missing, repeated or misplaced row fails, as does
    // anything printed between them.
    EXPECT_EQ(l.mid(primera, esperadas.size()), esperadas) << texto.toStdString();
}

// Ten documents at the largest amount the column holds: their total lies past the money type and
// is left blank and told, never printed short of an amount.
TEST_P(ImpresionADEFAS, UnTotalQueExcedeElTipoSeDejaEnBlanco)
{
    // Ten times 99,999,999,999,999 is 999,999,999,999,990. Each receipt is valid by itself; only
    // their sum is too large.
    for (int folio = 1; folio <= 10; ++folio)
        ReciboCompleto(folio, QStringLiteral("R-%1").arg(folio), QStringLiteral("GRANDE"),
                       {QStringLiteral("99999999999999")}, {}, QVariant());
    ASSERT_EQ(ImportaDocumentosADEFAS(*anterior, *con, 2025, Candidatos()).importados, 10);
    dialogos.Limpia();
    ASSERT_TRUE(ImprimeADEFASImportadas(*con, QStringLiteral("ADEFAS Documentos")));
    const QStringList l = LineasPdfADEFAS();
    // Matches a whole line, so the word must stand alone: any amount printed beside it would make
    // the line differ.
    EXPECT_TRUE(l.contains(QStringLiteral("Total"))) << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL DE REGISTROS: 10"))) << l.join(u'\n').toStdString();
    // The list is still printed and returns true. The missing total is told in exactly one
    // message.
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_adefas_importacion::kTotalExcedido});
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(ImportacionADEFAS);
// A derived fixture does not inherit the instantiation of its parent, so its tests need their own
// line to run on the engines.
PROVEXA_INSTANCIA_MOTORES(ImpresionADEFAS);
