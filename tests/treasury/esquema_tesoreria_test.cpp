// The keys and defaults of the treasury tables that the payment screens rely on.

#include <gtest/gtest.h>

#include <QDate>

#include "core/base_nucleo.h"

using namespace provexa;
using namespace provexa::sql;
using namespace provexa::pruebas;

namespace {

class EsquemaTesoreria : public PruebaNucleo {};

// Two workstations showing the same unmarked order both save its payment request: the second
// is refused, so the order never carries two marks.
TEST_P(EsquemaTesoreria, UnaOrdenLlevaUnaSolaSolicitudDePago)
{
    Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre) VALUES (7, 'PAPELERA DEL NORTE');"
                           "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave) VALUES (120, 7)"));
    const QString marca = QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha, SPA_Factura) "
                                         "VALUES (?, ?, ?)");
    ASSERT_EQ(con->EjecutaCambio(marca, {120, QDate(2026, 3, 2), QStringLiteral("A-15")}), 1);
    EXPECT_LT(con->EjecutaCambio(marca, {120, QDate(2026, 3, 2), QStringLiteral("A-16")}), 0);
    EXPECT_EQ(Nativo(), nativo::kClaveDuplicada);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraSolPago WHERE SPA_FolioOC = ?"), {120}).toInt(), 1);
    // Only an existing order can be marked.
    EXPECT_LT(con->EjecutaCambio(marca, {121, QDate(2026, 3, 2), QString()}), 0);
    EXPECT_EQ(Nativo(), nativo::kConflictoReferencia);
}

// The invoice inserts name neither the status nor the paying cheque: the row is open and
// unpaid, and the readers that leave out cancelled invoices (<> 'B') still find it.
TEST_P(EsquemaTesoreria, UnaFacturaGuardadaSinEstatusQuedaAbiertaYSinCheque)
{
    ASSERT_EQ(con->EjecutaCambio(
                  QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_FechaFac, "
                                 "CXP_FechaVen, CXP_PorcIVA, CXP_Importe, CXP_ClaveDirectorio, CXP_Pagado, "
                                 "CXP_NoPoliza, CXP_TipoPoliza, CXP_FechaPoliza, CXP_UUID) "
                                 "VALUES (3, 120, 'F-1', ?, ?, '16', 1160.5, 7, 0, 0, '', ?, ?)"),
                  {QDate(2026, 3, 1), QDate(2026, 3, 31), QDate(1900, 1, 1),
                   QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")}),
              1);
    const auto rs = con->Ejecuta(QStringLiteral("SELECT CXP_Estatus, CXP_FolioCheque, CXP_RetISR FROM CXP_DetalleFacturas"));
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_FALSE(rs->Campo(0).isNull());
    EXPECT_EQ(rs->Campo(0).toString(), QString());
    EXPECT_EQ(rs->Campo(1).toInt(), 0);
    EXPECT_EQ(rs->Campo(2).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CXP_DetalleFacturas WHERE CXP_Tipo = 3 AND CXP_Folio = 120 "
                                   "AND CXP_Estatus <> 'B'"))
                  .toInt(),
              1);
}

// A payout pays a document once: the same kind, year and typed folio twice in one cheque,
// chain, chain payment or cash-office list is refused; the same folio of another year is
// another document.
TEST_P(EsquemaTesoreria, CadaPagoIncluyeUnDocumentoUnaSolaVez)
{
    struct Caso {
        const char* encabezado;
        const char* detalle;
    };
    const Caso casos[] = {
        {"INSERT INTO CXP_Cheques (CHE_Folio, CHE_Estatus) VALUES (1, 'G')",
         "INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, CHD_FolioDoc) VALUES (1, ?, ?, ?, 12)"},
        {"INSERT INTO CXP_CadenaProductiva (CAP_Folio, CAP_Estatus) VALUES (1, 'G')",
         "INSERT INTO CXP_CadenaProductivaDet (CPD_Folio, CPD_TipoDoc, CPD_Anio, CPD_Referencia, CPD_FolioDoc) "
         "VALUES (1, ?, ?, ?, 12)"},
        {"INSERT INTO CXP_CadenaProductivaPago (CPP_Folio, CPP_Estatus) VALUES (1, 'G')",
         "INSERT INTO CXP_CadenaProductivaPagoDet (CPPD_Folio, CPPD_Tipo, CPPD_Anio, CPPD_Referencia, CPPD_FolioDoc) "
         "VALUES (1, ?, ?, ?, 12)"},
        {"INSERT INTO CXP_CajaPagadora (CAJ_Folio, CAJ_Estatus) VALUES (1, 'G')",
         "INSERT INTO CXP_CajaPagadoraDet (CJD_Folio, CJD_TipoDoc, CJD_Anio, CJD_Referencia, CJD_FolioDoc) "
         "VALUES (1, ?, ?, ?, 12)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.detalle);
        ASSERT_EQ(con->EjecutaCambio(QString::fromLatin1(c.encabezado)), 1);
        const QString detalle = QString::fromLatin1(c.detalle);
        ASSERT_EQ(con->EjecutaCambio(detalle, {3, 2024, QStringLiteral("12-2")}), 1);
        EXPECT_LT(con->EjecutaCambio(detalle, {3, 2024, QStringLiteral("12-2")}), 0);
        EXPECT_EQ(Nativo(), nativo::kClaveDuplicada);
        EXPECT_EQ(con->EjecutaCambio(detalle, {3, 2025, QStringLiteral("12-2")}), 1);
        EXPECT_EQ(con->EjecutaCambio(detalle, {1, 0, QStringLiteral("12")}), 1);
    }
}

// Payout details belong to their payout: a detail of a payout that does not exist is refused.
TEST_P(EsquemaTesoreria, UnDetalleDePagoSinSuEncabezadoSeRechaza)
{
    EXPECT_LT(con->EjecutaCambio(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, "
                                                "CHD_Referencia) VALUES (99, 2, 0, 'R-7')")),
              0);
    EXPECT_EQ(Nativo(), nativo::kConflictoReferencia);
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(EsquemaTesoreria);
