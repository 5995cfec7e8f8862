// The daily entry of the cash office's payments: its lines, and the paid mark of the invoices of
// the documents paid that day (orders with and without a payment request, their receipts,
// official receipts), which spares cancelled payment rows and the prior-year documents, marks
// again invoices a cheque paid, dates the mark with the day posted, and books each day once; a
// replenishment of the days charges the cash office back what their entries credited it.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "prueba_polizas.h"
#include "../budget/base_contable.h"
#include "../purchasing/filas_texto.h"
#include "../ui/impresion_qt.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/poliza_pagos_caja.h"
#include "accounting/procedimientos_contabilidad.h"
#include "core/basedatos.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "treasury/caja/dia_pago_caja.h"
#include "treasury/caja/reposicion_caja.h"
#include "treasury/pagos/cheque.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

const QDate kDiaCaja{2026, 6, 8};

// The work's user, whom the audit entries name.
constexpr long kUsuarioPolizaReposicion = 7;

class PolizaPagosCaja : public PruebaPolizas {
protected:
    void SetUp() override
    {
        PruebaPolizas::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Ejecuta(QStringLiteral("INSERT INTO GEN_Empresa_Parametros (PAR_ClaveEmpresa, PAR_CtaCajaPagadora) "
                                   "VALUES (1, '1101 01 ')"));
        Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha) VALUES (?), (?)"),
                    {kDiaCaja.startOfDay(), kDiaCaja.addDays(1).startOfDay()});
    }
    // A payment row of day `dia` (0 = kDiaCaja).
    void PagoCaja(int tipo, int folio, const char* cuenta, const char* total, const char* estatus = "", int dia = 0)
    {
        Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPagoDet (CPD_Fecha, CPD_TipoDoc, CPD_FolioDoc, "
                                   "CPD_CtaProveedor, CPD_Total, CPD_Estatus) VALUES (?, ?, ?, ?, ?, ?)"),
                    {kDiaCaja.addDays(dia).startOfDay(), tipo, folio, QString::fromLatin1(cuenta), QString::fromLatin1(total),
                     QString::fromLatin1(estatus)});
    }
    void EntradaCaja(int folio, int orden, const char* estatus)
    {
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                                   "COC_Folio, CEC_Estatus) VALUES (1, 1, ?, ?, ?, ?)"),
                    {folio, kDiaCaja.addDays(-20).startOfDay(), orden, QString::fromLatin1(estatus)});
    }
    // An unpaid invoice of the document.
    void FacturaCaja(int tipo, int folio, const char* factura)
    {
        Ejecuta(QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_Importe, "
                                   "CXP_Pagado, CXP_NoPoliza, CXP_TipoPoliza, CXP_FechaPoliza, CXP_FolioCheque, "
                                   "CXP_Estatus) VALUES (?, ?, ?, 10, 0, 0, '', ?, 0, '')"),
                    {tipo, folio, QString::fromLatin1(factura), QDate(1900, 1, 1).startOfDay()});
    }
    // "invoice|paid|entry|type|day|cheque|status" of every invoice.
    QStringList FacturasCaja()
    {
        return FilasComoTexto(*con, QStringLiteral("SELECT CXP_Factura, CXP_Pagado, CXP_NoPoliza, CXP_TipoPoliza, "
                                                   "CXP_FechaPoliza, CXP_FolioCheque, CXP_Estatus FROM CXP_DetalleFacturas "
                                                   "ORDER BY CXP_Factura"));
    }
    // "TOTAL|Cuenta|tipo" of the procedure's lines of day `dia`.
    static QStringList LineasCaja(int dia)
    {
        return LineasDelProcedimiento(QStringLiteral("CON_SP_PolizaPagosCaja"), {kDiaCaja.addDays(dia).startOfDay(), QVariant(), gEmpClave},
                                      {QStringLiteral("Cuenta"), QStringLiteral("tipo")});
    }
    ResultadoCorridaPolizas CorreCaja(int primerDia, int ultimoDia)
    {
        DatosCorridaPolizas d;
        d.inicio = kDiaCaja.addDays(primerDia);
        d.fin = kDiaCaja.addDays(ultimoDia);
        d.tipo = QStringLiteral("E");
        d.numero = 30;
        d.concepto = QStringLiteral("PAGOS EN CAJA");
        d.usuario = 1;
        // Run a week later: the marks carry the day posted.
        d.hoy = kDiaCaja.addDays(7);
        dialogos.Limpia();
        return CorrePolizasDiariasDeSesion(*ClasePolizaPagosCaja(), d);
    }
};

TEST_P(PolizaPagosCaja, MarcaLasFacturasDeLosDocumentosPagadosEnElDia)
{
    // 901: an order with a payment request and two processed receipts (one of whose invoices a
    // cheque paid already: it takes this entry's mark too), a captured and a cancelled one.
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (901, ?), (903, ?), (904, ?)"),
                {kDiaCaja.startOfDay(), kDiaCaja.startOfDay(), kDiaCaja.startOfDay()});
    PagoCaja(1, 901, "2101 01 007", "1000.10");
    FacturaCaja(3, 901, "A-OC901");
    for (const auto& [folio, estatus] : {std::pair{11, "A"}, std::pair{12, "A"}, std::pair{13, ""}, std::pair{14, "B"}}) {
        EntradaCaja(folio, 901, estatus);
        FacturaCaja(1, folio, QStringLiteral("A-E%1").arg(folio).toLatin1().constData());
    }
    FacturaCaja(1, 12, "A-E12-CHEQUE");
    Ejecuta(QStringLiteral("UPDATE CXP_DetalleFacturas SET CXP_Pagado = 1, CXP_NoPoliza = 4, CXP_TipoPoliza = 'C', "
                               "CXP_FolioCheque = 150, CXP_Estatus = 'P' WHERE CXP_Factura = 'A-E12-CHEQUE'"));
    // 902: an order without a request: its own invoice stays, its processed receipt is marked.
    PagoCaja(1, 902, "2101 01 008", "200.20");
    FacturaCaja(3, 902, "B-OC902");
    EntradaCaja(21, 902, "A");
    FacturaCaja(1, 21, "B-E21");
    // 903: its payment row was cancelled.
    PagoCaja(1, 903, "2101 01 007", "50", "C");
    FacturaCaja(3, 903, "C-OC903");
    // An official receipt paid; a prior-year order of the same folio as a current one.
    PagoCaja(2, 41, "2101 01 009", "300.30");
    FacturaCaja(2, 41, "D-RO41");
    PagoCaja(3, 904, "2101 01 008", "0.05");
    FacturaCaja(3, 904, "E-OC904");
    // Next day: only a cancelled payment.
    PagoCaja(2, 42, "2101 01 009", "70", "C", 1);
    FacturaCaja(2, 42, "F-RO42");

    EXPECT_EQ(LineasCaja(0), (QStringList{"1000.10|2101 01 007|C", "200.25|2101 01 008|C", "300.30|2101 01 009|C",
                                          "1500.65|1101 01|A"}));
    EXPECT_TRUE(LineasCaja(1).isEmpty());

    const auto r = CorreCaja(0, 1);
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Terminada) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(r.polizas, 1);
    const QString marca = QStringLiteral("|1|30|E|08/06/2026|99999|P");
    const QString libre = QStringLiteral("|0|0||01/01/1900|0|");
    EXPECT_EQ(FacturasCaja(), (QStringList{
                                  "A-E11" + marca,
                                  "A-E12" + marca,
                                  "A-E12-CHEQUE" + marca,
                                  "A-E13" + libre,
                                  "A-E14" + libre,
                                  "A-OC901" + marca,
                                  "B-E21" + marca,
                                  "B-OC902" + libre,
                                  "C-OC903" + libre,
                                  "D-RO41" + marca,
                                  "E-OC904" + libre,
                                  "F-RO42" + libre,
                              }));
    // The entry: the day's lines on the accounts, the credit on the cash office's.
    EXPECT_EQ(FilasComoTexto(*contable, QStringLiteral("SELECT PCUENTA, PDH, PNPOL FROM [Polizas Diario] "
                                                       "WHERE PDH IN ('D', 'H') ORDER BY PCNC1"),
                             {}),
              (QStringList{"2101 01 007|D|30", "2101 01 008|D|30", "2101 01 009|D|30", "1101 01|H|30"}));
    // The day booked is closed to the payment-day window, naming the entry.
    const auto dia = caja::LeeDiaPago(gConexion, kDiaCaja);
    ASSERT_TRUE(dia && dia->existe);
    const caja::ResultadoDiaPago guardado = caja::GuardaDiaPago(gConexion, kUsuarioPolizaReposicion, kDiaCaja, {}, dia->version, {});
    EXPECT_EQ(guardado.estado, caja::ResultadoDiaPago::Estado::Rechazado);
    EXPECT_EQ(guardado.mensaje, caja::textos_dia_pago::DiaContabilizado(kDiaCaja, 30));
}

TEST_P(PolizaPagosCaja, UnDiaSinLineasNoMarcaNada)
{
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (905, ?)"),
                {kDiaCaja.startOfDay()});
    // A payment of 0: the cash office paid the document, but the day has nothing to post.
    PagoCaja(1, 905, "2101 01 007", "0");
    FacturaCaja(3, 905, "G-OC905");
    const auto r = CorreCaja(0, 0);
    EXPECT_EQ(r.polizas, 0);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kSinInformacion});
    EXPECT_EQ(FacturasCaja(), QStringList{"G-OC905|0|0||01/01/1900|0|"});
}

TEST_P(PolizaPagosCaja, LaReposicionDevuelveALaCajaLoQueSusDiasLeAbonaron)
{
    // Ten days of one payment of 100.005 each: each day's entry credits the cash office its day
    // rounded to cents once, 100.01, so 1,000.10 leaves the account over the ten days.
    for (int dia = 2; dia < 10; ++dia)
        Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha) VALUES (?)"), {kDiaCaja.addDays(dia).startOfDay()});
    Ejecuta(QStringLiteral("UPDATE CXP_CajaPagadoraPago SET CJP_Total = 100.005, CJP_Estatus = '', CJP_TipoPoliza = '', "
                           "CJP_NoPoliza = 0, CJP_CtaCaja = ''"));
    for (int dia = 0; dia < 10; ++dia) PagoCaja(1, 900 + dia, "2101 01 007", "100.005", "", dia);
    const auto r = CorreCaja(0, 9);
    ASSERT_EQ(r.polizas, 10) << dialogos.Textos().join('|').toStdString();
    const auto saldoCaja = [this] {
        return FilasComoTexto(*contable,
                              QStringLiteral("SELECT CAST(ROUND(SUM(CASE WHEN PDH = 'D' THEN PIMP ELSE -PIMP END) * 100, 0) "
                                             "AS INTEGER) FROM [Polizas Diario] WHERE PDH IN ('D', 'H') AND "
                                             "PCUENTA = '1101 01'"));
    };
    EXPECT_EQ(saldoCaja(), QStringList{"-100010"});  // cents
    // The replenishment of the ten days charges the cash office what they credited it, and its
    // cheque is for that amount: the account is back at 0.00 and the entry balances.
    caja::DatosReposicion d;
    d.folio = 1;
    d.fecha = kDiaCaja.addDays(12);
    d.tipoPoliza = QStringLiteral("E");
    d.nombreTipo = QStringLiteral("EGRESOS");
    d.numeroPoliza = 60;
    d.usuario = 1;
    d.ctaBanco = QStringLiteral("1102 01 001");
    d.nombreBanco = QStringLiteral("CUENTA DE CHEQUES");
    d.numeroCheque = 150;
    d.ctaCaja = QStringLiteral("1101 01");
    d.nombreCaja = QStringLiteral("CAJA PAGADORA");
    d.beneficiario = QStringLiteral("CAJA PAGADORA");
    d.concepto = QStringLiteral("REPOSICION DE CAJA");
    const auto dias = caja::DiasPorReponer(gConexion);
    ASSERT_TRUE(dias);
    ASSERT_EQ(dias->size(), 10u);
    for (const caja::DiaReposicion& x : *dias) {
        EXPECT_EQ(x.importe.Texto(), TextoAMoneda(QStringLiteral("100.01")).Texto());
        d.dias.push_back(x);
        d.total = *Moneda::Suma(d.total, x.importe);
    }
    d.textoTotal = d.total.Texto();
    dialogos.Limpia();
    caja::RegistraProcedimientosReposicion();
    const caja::ResultadoGeneraReposicion g = caja::GeneraReposicion(ContextoSesion(gConexion, contable, gEmpClave, kUsuarioPolizaReposicion), d, true, false);
    EXPECT_FALSE(g.rechazo);
    EXPECT_EQ(g.mensaje, pagos::textos_cheque::kGenerada) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(saldoCaja(), QStringList{"0"});
    EXPECT_EQ(FilasComoTexto(*contable,
                             QStringLiteral("SELECT PCUENTA, PDH, PIMP FROM [Polizas Diario] WHERE PTPOL = 'E' AND "
                                            "PNPOL = 60 AND PDH IN ('D', 'H') ORDER BY PCNC1"),
                             {2}),
              (QStringList{"1101 01|D|1000.10", "1102 01 001|H|1000.10"}));
    EXPECT_EQ(FilasComoTexto(*con, QStringLiteral("SELECT CPR_Total, (SELECT SUM(CPRD_Importe) FROM "
                                                  "CXP_CajaPagadoraReposicionDet) FROM CXP_CajaPagadoraReposicion"),
                             {0, 1}),
              QStringList{"1000.10|1000.10"});
}

TEST_P(PolizaPagosCaja, UnDiaDeMilQuinientosPagosSeGuardaYSeContabiliza)
{
    // One dispatch list of 1,500 documents: orders and official receipts whose references hold
    // blanks and both quotes, each amount in whole cents.
    constexpr int kPagos = 1500;
    const QDate dia = kDiaCaja.addDays(3);
    Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadora (CAJ_Folio, CAJ_Fecha, CAJ_Estatus) VALUES (1, ?, 'G')"),
            {dia.startOfDay()});
    Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraDet (CJD_Folio, CJD_TipoDoc, CJD_Anio, CJD_Referencia, CJD_FolioDoc, "
                           "CJD_Beneficiario, CJD_CtaProveedor, CJD_Total, CJD_Estatus) WITH RECURSIVE n(i) AS (SELECT 1 "
                           "UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) SELECT 1, 1 + i % 2, 0, CASE WHEN "
                           "i % 2 = 0 THEN CAST(i AS VARCHAR(10)) ELSE 'R ''' || CAST(i AS VARCHAR(10)) || ' \"X\"' END, i, "
                           "'PROVEEDOR', '2101 01 00' || CAST(i % 5 AS VARCHAR(1)), (100 + i * 37 % 10000) / 100.0, 'G' "
                           "FROM n"),
            {kPagos});
    qint64 centavos = 0;
    for (int i = 1; i <= kPagos; ++i) centavos += 100 + i * 37 % 10000;

    const auto renglones = caja::BuscaDocumentosCaja(gConexion, {});
    ASSERT_TRUE(renglones);
    ASSERT_EQ(renglones->size(), size_t(kPagos));
    const caja::ResultadoDiaPago g = caja::GuardaDiaPago(gConexion, kUsuarioPolizaReposicion, dia, *renglones, std::nullopt, QStringLiteral("x"));
    ASSERT_EQ(g.estado, caja::ResultadoDiaPago::Estado::Guardado) << g.mensaje.toStdString()
                                                                  << con->DescripcionError().toStdString();
    // Every document paid on the day (the fixture's two other days hold none), the day's total
    // their exact sum.
    EXPECT_EQ(FilasComoTexto(*con, QStringLiteral("SELECT (SELECT COUNT(*) FROM CXP_CajaPagadoraPagoDet), (SELECT "
                                                  "MAX(CAST(ROUND(CJP_Total * 100, 0) AS INTEGER)) FROM "
                                                  "CXP_CajaPagadoraPago), (SELECT COUNT(*) FROM CXP_CajaPagadoraDet "
                                                  "WHERE CJD_Estatus = 'P')")),
              QStringList{QStringLiteral("%1|%2|%1").arg(kPagos).arg(centavos)});

    // The day's run books it whole: the cash office is credited the exact sum, the accounts
    // debited as much, and the day is closed under the entry's number.
    const auto r = CorreCaja(3, 3);
    ASSERT_EQ(r.polizas, 1) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(FilasComoTexto(*contable,
                             QStringLiteral("SELECT PDH, COUNT(*), CAST(ROUND(SUM(PIMP) * 100, 0) AS INTEGER) FROM "
                                            "[Polizas Diario] WHERE PDH IN ('D', 'H') GROUP BY PDH ORDER BY PDH")),
              (QStringList{QStringLiteral("D|5|%1").arg(centavos), QStringLiteral("H|1|%1").arg(centavos)}));
    EXPECT_EQ(FilasComoTexto(*con, QStringLiteral("SELECT CJP_PolizaPagos FROM CXP_CajaPagadoraPago ORDER BY CJP_Fecha")),
              (QStringList{"0", "0", "30"}));
}

}  // namespace

PROVEXA_INSTANCIA_MOTORES(PolizaPagosCaja);
