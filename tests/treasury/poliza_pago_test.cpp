// The journal entry of a cheque: the lines of CON_SP_PolizaCheques, the concept and beneficiary
// header rows, the transfer mark on every row, the exact number refused while it exists, the
// audit entry, a cheque with nothing to book and an amount that does not fit.

#include <gtest/gtest.h>

#include "../budget/base_contable.h"
#include "accountinglink/enlace_contable.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "platform/sql/conexion.h"
#include "treasury/pagos/poliza_pago.h"
#include "treasury/procedimientos_tesoreria.h"

namespace provexa::pruebas {
namespace {

// Fixture for the payment entries, instantiated per engine by the macro at the end. The payouts
// are inserted through con, the resulting rows are read back from [Polizas Diario] through
// contable, and dialogos shows what the user was told. The tests call the line procedure alone or
// EscribePolizaPago, which turns those lines into rows.
class PolizaPagoPrueba : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested here. Without this exit the inserts below would run on connections that may
        // not have been opened.
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosTesoreria();
        gUsuarioID = 7;
        // Cheque 5 pays an order and an official receipt; cheque 6 has no document.
        ASSERT_TRUE(con->Ejecuta(
            QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, CHE_CtaBanco, "
                           "CHE_NoCheque, CHE_CtaProveedor, CHE_Concepto, CHE_Beneficiario, CHE_Total, CHE_Estatus) "
                           "VALUES (5, ?, 'E', 31, '1102 01 001', 150, '2101 01', 'PAGO', 'PAPELERA', 1500.75, 'G'), "
                           "(6, ?, 'E', 32, '1102 01 001', 151, '2101 01', 'PAGO', 'PAPELERA', 0, 'G')"),
            {kFecha, kFecha}));
        // The two documents add up to the cheque's 1500.75, yet both end in half a cent: rounded
        // one by one they give 500.26 + 1000.50 = 1500.76. That extra cent is what the writer has
        // to absorb. They are inserted in the reverse of their key order, type 2 before type 1, so
        // the order of the lines can be checked too.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral(
            "INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, CHD_FolioDoc, CHD_Nombre, "
            "CHD_Importe) VALUES (5, 2, 0, '00123', 123, 'PAPELERA', 500.255), (5, 1, 0, '120-2', 120, 'PAPELERA', 1000.495)")));
    }

    // The defaults fit cheque 5, whose CHE_NoPoliza is 31. Other tests change the number for
    // another payout, or the accounting user, which is part of what makes an entry distinct. This
    // user ends in PMUSUARIO and is separate from the gUsuarioID set in SetUp.
    DatosPolizaPago Datos(int32_t numero = 31, int32_t usuario = 1)
    {
        DatosPolizaPago d;
        d.tipo = QStringLiteral("E");
        d.numero = numero;
        d.usuario = usuario;
        d.fecha = kFecha;
        // One day after fecha on purpose: the entry test expects kFecha in PFEC, so storing this
        // date there by mistake would show.
        d.escrita = QDate(2026, 4, 3);
        // Both texts are longer than the 30 characters a header row holds, so they have to be cut
        // in two. Here the 30th character is the space before the final 1, which is why the first
        // piece is expected without it.
        d.concepto = QStringLiteral("PAGO DE FACTURAS DE PAPELERIA 1");  // 31 characters
        d.beneficiario = QStringLiteral("PAPELERA DEL NORTE SA DE CV SUCURSAL CENTRO 1");  // 45
        // This flag decides PCONCILIA on the rows of the entry: '1' for a transfer, '0' when a
        // test clears it.
        d.transferencia = true;
        d.paraAbono = true;
        d.moduloBitacora = modulo_bitacora::kCheque;
        d.textoBitacora = QStringLiteral("Cheque No.: 5 Total: 1,500.75");
        return d;
    }
    // Counts header rows and movements together. For the full data of cheque 5 that is two concept
    // pieces, two beneficiary pieces and three movements, 7 in total.
    int Renglones(int numero, int usuario = 1)
    {
        return ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PTPOL = 'E' AND PNPOL = ? "
                                            "AND PMUSUARIO = ?"),
                             {numero, usuario})
            .toInt();
    }
    // Counts over the whole test and not per cheque, so the expected figure grows with every entry
    // written: 1 after the first, 2 after the one for the second user.
    int Auditorias()
    {
        return Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_Bitacora WHERE BIT_Modulo = 9 AND BIT_Accion = 4")).toInt();
    }

    const QDate kFecha{2026, 4, 2};
};

TEST_P(PolizaPagoPrueba, RenglonesDelCheque)
{
    // The procedure is run without the writer, so a failure here points to the lines themselves.
    // It marks the sides with C and A; the writer's test below expects the same lines as D and H.
    auto rs = EjecutaSP(gConexion, true, QStringLiteral("CON_SP_PolizaCheques"), {5});
    ASSERT_TRUE(rs);
    struct Renglon {
        QString cuenta, tipo, total;
    };
    // The documents in the order of their key, then the bank's credit for their sum, the
    // cheque's total: every amount exact, the writer takes them to cents.
    const std::vector<Renglon> esperados = {{QStringLiteral("2101 01"), QStringLiteral("C"), QStringLiteral("1000.4950")},
                                            {QStringLiteral("2101 01"), QStringLiteral("C"), QStringLiteral("500.2550")},
                                            {QStringLiteral("1102 01 001"), QStringLiteral("A"), QStringLiteral("1500.7500")}};
    // Fatal because the loop walks the expected rows and reads fields without testing for the end
    // of the recordset; a shorter result would be read past its last row.
    ASSERT_EQ(rs->RecordCount(), int(esperados.size()));
    for (const Renglon& r : esperados) {
        EXPECT_EQ(rs->Campo(QStringLiteral("Cuenta")).toString(), r.cuenta);
        EXPECT_EQ(rs->Campo(QStringLiteral("tipo")).toString(), r.tipo);
        EXPECT_EQ(Moneda::DeDoble(rs->Campo(QStringLiteral("TOTAL")).toDouble()).Texto(), r.total);
        EXPECT_EQ(rs->Campo(QStringLiteral("CentroCosto")).toString(), QString());
        EXPECT_EQ(rs->Campo(QStringLiteral("Concepto")).toString(), QString());
        EXPECT_EQ(rs->Campo(QStringLiteral("Senal")).toString(), QString());
        rs->MoveNext();
    }
    // Cheque 6 has no documents and a total of 0. The procedure must still return a recordset, but
    // an empty one: a bank credit of 0 on its own would already be a line to book.
    rs = EjecutaSP(gConexion, true, QStringLiteral("CON_SP_PolizaCheques"), {6});
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 0);
}

TEST_P(PolizaPagoPrueba, PolizaDeUnaTransferenciaParaAbono)
{
    const auto r = EscribePolizaPago(con, contable, QStringLiteral("CON_SP_PolizaCheques"), 5, Datos());
    ASSERT_EQ(r.estado, ResultadoPoliza::Estado::Escrita);
    EXPECT_EQ(r.numero, 31);
    // The writer must not leave the session's accounting connection open when it returns. The
    // test's own contable is still usable, as the next query runs on it.
    EXPECT_FALSE(ConexionContableAbierta());
    EXPECT_TRUE(dialogos.mostrados.empty());

    // The order makes the comparison by position possible. Header rows carry PCNC1 = 0 and come
    // first, with PCNC2 from 1 for the concept pieces and from 11 for the beneficiary pieces.
    // Movements follow, numbered 1 to 3 in PCNC1 with PCNC2 = 0.
    const auto rs = contable->Ejecuta(QStringLiteral("SELECT PCUENTA, PCONC, PDH, PIMP, PCONCILIA, PCNC1, PCNC2, PFEC "
                                                     "FROM [Polizas Diario] ORDER BY PCNC1, PCNC2"));
    ASSERT_TRUE(rs);
    struct Fila {
        QString cuenta, conc, dh, imp;
        int cnc1, cnc2;
    };
    // Header rows have no account and an amount of zero; movements repeat the first concept piece
    // in PCONC. On the debit side 1000.49 + 500.26 = 1500.75 equals the bank's credit, so the
    // entry balances although 1000.495 alone would round to 1000.50.
    const std::vector<Fila> esperadas = {
        {QString(), QStringLiteral("PAGO DE FACTURAS DE PAPELERIA"), QString(), QStringLiteral("0.0000"), 0, 1},
        {QString(), QStringLiteral("1"), QString(), QStringLiteral("0.0000"), 0, 2},
        {QString(), QStringLiteral("PAPELERA DEL NORTE SA DE CV SU"), QStringLiteral("1"), QStringLiteral("0.0000"), 0, 11},
        {QString(), QStringLiteral("CURSAL CENTRO 1"), QStringLiteral("1"), QStringLiteral("0.0000"), 0, 12},
        // The entry is the cheque's 1500.75: the largest document (1000.495 to 1000.50) carries
        // the cent that rounding each document added.
        {QStringLiteral("2101 01"), QStringLiteral("PAGO DE FACTURAS DE PAPELERIA"), QStringLiteral("D"),
         QStringLiteral("1000.4900"), 1, 0},
        {QStringLiteral("2101 01"), QStringLiteral("PAGO DE FACTURAS DE PAPELERIA"), QStringLiteral("D"),
         QStringLiteral("500.2600"), 2, 0},
        {QStringLiteral("1102 01 001"), QStringLiteral("PAGO DE FACTURAS DE PAPELERIA"), QStringLiteral("H"),
         QStringLiteral("1500.7500"), 3, 0},
    };
    ASSERT_EQ(rs->RecordCount(), int(esperadas.size()));
    for (const Fila& f : esperadas) {
        EXPECT_EQ(rs->Campo(QStringLiteral("PCUENTA")).toString(), f.cuenta);
        EXPECT_EQ(rs->Campo(QStringLiteral("PCONC")).toString(), f.conc);
        EXPECT_EQ(rs->Campo(QStringLiteral("PDH")).toString(), f.dh);
        EXPECT_EQ(Moneda::DeDoble(rs->Campo(QStringLiteral("PIMP")).toDouble()).Texto(), f.imp);
        EXPECT_EQ(rs->Campo(QStringLiteral("PCONCILIA")).toString(), QStringLiteral("1"));
        EXPECT_EQ(rs->Campo(QStringLiteral("PCNC1")).toInt(), f.cnc1);
        EXPECT_EQ(rs->Campo(QStringLiteral("PCNC2")).toInt(), f.cnc2);
        EXPECT_EQ(rs->Campo(QStringLiteral("PFEC")).toDateTime().date(), kFecha);
        rs->MoveNext();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT BIT_Descripcion FROM GEN_Bitacora WHERE BIT_Modulo = 9 AND BIT_Accion = 4"))
                  .toString(),
              QStringLiteral("Cheque No.: 5 Total: 1,500.75"));
}

TEST_P(PolizaPagoPrueba, NumeroExistenteSinBeneficiarioYNadaQueAsentar)
{
    // Fatal, since the rest of the test depends on entry 31 of user 1 being there.
    ASSERT_EQ(EscribePolizaPago(con, contable, QStringLiteral("CON_SP_PolizaCheques"), 5, Datos()).estado,
              ResultadoPoliza::Estado::Escrita);
    // Pressed again: the number exists, nothing is added, no second audit entry.
    const auto otra = EscribePolizaPago(con, contable, QStringLiteral("CON_SP_PolizaCheques"), 5, Datos());
    EXPECT_EQ(otra.estado, ResultadoPoliza::Estado::Existe);
    EXPECT_EQ(Renglones(31), 7);
    EXPECT_EQ(Auditorias(), 1);

    // The same number under another accounting user is another entry; a cheque (not a
    // transfer) without beneficiary has no pieces from 11 on and '0' as its mark.
    DatosPolizaPago d = Datos(31, 2);
    // Blanks alone count as no beneficiary, so the two pieces from 11 on are left out and 2
    // concept rows + 3 movements = 5 rows remain.
    d.beneficiario = QStringLiteral("   ");
    d.transferencia = false;
    ASSERT_EQ(EscribePolizaPago(con, contable, QStringLiteral("CON_SP_PolizaCheques"), 5, d).estado, ResultadoPoliza::Estado::Escrita);
    EXPECT_EQ(Renglones(31, 2), 5);
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PMUSUARIO = 2 AND "
                                           "PCONCILIA = '0' AND PCNC2 < 11"))
                  .toInt(),
              5);

    // A cheque without documents books nothing and is not audited.
    EXPECT_EQ(EscribePolizaPago(con, contable, QStringLiteral("CON_SP_PolizaCheques"), 6, Datos(32)).estado,
              ResultadoPoliza::Estado::NadaQueAsentar);
    EXPECT_EQ(Renglones(32), 0);
    // Two entries were written, one per accounting user. Neither the repeated number nor the
    // cheque with nothing to book added an audit row.
    EXPECT_EQ(Auditorias(), 2);
    // Both of those outcomes are reported through estado alone and show no dialogue, unlike the
    // failure in the next test.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

TEST_P(PolizaPagoPrueba, ImporteQueNoCabeSeRechaza)
{
    // A document rounds past the largest amount the column holds: refused and said, never 0.00.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("UPDATE CXP_ChequesDet SET CHD_Importe = 99999999999999.9999 WHERE CHD_Folio = 5")));
    // To cents the amount becomes 100,000,000,000,000.00, one digit more than the column takes.
    // The update changed both documents of cheque 5 and left its header total at 1500.75, so the
    // refusal comes from the documents.
    EXPECT_EQ(EscribePolizaPago(con, contable, QStringLiteral("CON_SP_PolizaCheques"), 5, Datos()).estado,
              ResultadoPoliza::Estado::Falla);
    // Counted without a filter, so header rows left behind by a half-written entry would be caught
    // as well.
    EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario]")).toInt(), 0);
    EXPECT_EQ(Auditorias(), 0);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_TRUE(dialogos.mostrados[0].texto.contains(QStringLiteral("excede el máximo")))
        << dialogos.mostrados[0].texto.toStdString();
}

// A payout of 333 documents of 0.0033 and one of 100.00 pays 101.0989: its entry books 101.10
// on both sides, every cent of its documents, for each kind of payout.
TEST_P(PolizaPagoPrueba, CadaPagoAsientaElTotalDeSusDocumentosAlCentavo)
{
    // Indexes 0 to 332 give the 333 small documents and index 333 the large one. Rounded one by
    // one, the small ones would be 0.00 and the entry would book just 100.00, losing 1.10. The
    // amounts travel as text, so no binary fraction is involved.
    const auto importe = [](int i) { return i + 1 < 334 ? QStringLiteral("0.0033") : QStringLiteral("100.00"); };
    // One transaction holds the inserts for the three payouts. It is committed before the first
    // entry is written, so the writer does not start inside it.
    ASSERT_TRUE(con->BeginTrans());
    ASSERT_TRUE(con->Ejecuta(
        QStringLiteral("INSERT INTO CXP_Cheques (CHE_Folio, CHE_Fecha, CHE_TipoPoliza, CHE_NoPoliza, CHE_CtaBanco, "
                       "CHE_NoCheque, CHE_CtaProveedor, CHE_Concepto, CHE_Beneficiario, CHE_Total, CHE_Estatus) "
                       "VALUES (7, ?, 'E', 40, '1102 01 001', 152, '2101 01', 'PAGO', 'PAPELERA', 101.0989, 'G')"),
        {kFecha}));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CadenaProductivaPago (CPP_Folio, CPP_Fecha, CPP_TipoPoliza, "
                                            "CPP_NoPoliza, CPP_CtaBanco, CPP_Concepto, CPP_Total) VALUES "
                                            "(8, ?, 'E', 41, '1102 01 001', 'PAGO', 101.0989)"),
                             {kFecha}));
    ASSERT_TRUE(con->Ejecuta(
        QStringLiteral("INSERT INTO CXP_CajaPagadoraReposicion (CPR_Folio, CPR_Fecha, CPR_TipoPoliza, CPR_NoPoliza, "
                       "CPR_CtaBanco, CPR_CtaCajaPagadora, CPR_Concepto, CPR_Total) VALUES "
                       "(9, ?, 'E', 42, '1102 01 001', '1101 01', 'REPOSICION', 101.0989)"),
        {kFecha}));
    // The replenishment has one payment of 101.0989 in place of 334 documents, with the same
    // moment stored here and in its detail row. Its case is the plain one: a single amount rounded
    // to 101.10.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha, CJP_Total) VALUES (?, 101.0989)"),
                             {kFecha.startOfDay()}));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraReposicionDet (CPRD_Folio, CPRD_Fecha, "
                                            "CPRD_Importe) VALUES (9, ?, 101.0989)"),
                             {kFecha.startOfDay()}));
    for (int i = 0; i < 334; ++i) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_ChequesDet (CHD_Folio, CHD_Tipo, CHD_Anio, CHD_Referencia, "
                                                "CHD_FolioDoc, CHD_Nombre, CHD_Importe) VALUES (7, 2, 0, ?, ?, 'PAPELERA', ?)"),
                                 {QString::number(1000 + i), 1000 + i, importe(i)}));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO CXP_CadenaProductivaPagoDet (CPPD_Folio, CPPD_Tipo, CPPD_Anio, "
                                                "CPPD_Referencia, CPPD_FolioDoc, CPPD_Nombre, CPPD_Importe) "
                                                "VALUES (8, 2, 0, ?, ?, 'PAPELERA', ?)"),
                                 {QString::number(1000 + i), 1000 + i, importe(i)}));
    }
    ASSERT_TRUE(con->CommitTrans());
    // Folio and entry number differ per payout, so the query by PNPOL further down sees one entry
    // at a time although the three share a type and a user.
    const struct {
        const char* procedimiento;
        int folio, numero;
    } pagos[] = {{"CON_SP_PolizaCheques", 7, 40}, {"CON_SP_PolizaCadena", 8, 41}, {"CON_SP_PolizaReposicion", 9, 42}};
    for (const auto& p : pagos) {
        SCOPED_TRACE(p.procedimiento);
        ASSERT_EQ(EscribePolizaPago(con, contable, QString::fromLatin1(p.procedimiento), p.folio, Datos(p.numero)).estado,
                  ResultadoPoliza::Estado::Escrita);
        // Header rows hold an amount of zero and neither D nor H in PDH. Without that filter they
        // would form groups of their own and count as zero rows. The third column counts movements
        // of 0.00 per side.
        const auto rs = contable->Ejecuta(QStringLiteral("SELECT PDH, SUM(PIMP), SUM(CASE WHEN PIMP = 0 THEN 1 ELSE 0 END) "
                                                         "FROM [Polizas Diario] WHERE PNPOL = ? AND PDH IN ('D', 'H') "
                                                         "GROUP BY PDH ORDER BY PDH"),
                                          {p.numero});
        ASSERT_TRUE(rs);
        QStringList lados;
        for (; !rs->EOF_(); rs->MoveNext())
            lados << rs->Campo(0).toString() + QLatin1Char('|') + Moneda::DeDoble(rs->Campo(1).toDouble()).Texto() +
                         QLatin1Char('|') + rs->Campo(2).toString();
        // The zero at the end matters as much as the sum: a document of 0.0033 may not appear as a
        // movement of 0.00, even when the side adds up to 101.10.
        EXPECT_EQ(lados, (QStringList{"D|101.1000|0", "H|101.1000|0"}));
    }
}

// TEST_P only registers a pattern. Without an instantiation the tests above would not run on any
// engine.
PROVEXA_INSTANCIA_MOTORES(PolizaPagoPrueba);

}  // namespace
}  // namespace provexa::pruebas
