// A day whose entry would book an amount on no account is refused, naming what to give one and
// where, and nothing of it is written in either database; once the account is set the day books.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "base_poliza_entradas.h"
#include "accounting/corrida_polizas.h"
#include "accounting/corrida_polizas_sesion.h"
#include "accounting/cuentas_faltantes.h"
#include "accounting/poliza_oc_directas.h"
#include "accounting/poliza_pagos_caja.h"
#include "accounting/poliza_salidas.h"
#include "accounting/polizas_diarias.h"
#include "cuentas_orden_de_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

namespace tc = textos_cuentas_faltantes;

// Fixture of the missing-account tests, built on PolizaEntradas, whose helpers load documents and
// run days. The tests share one rhythm: load a document whose account is blank or not in the
// chart, run its day, compare the dialog text word for word, then check that entry rows and claims
// stand as before. Two of them then set the account and run the same day again, so a refusal must
// leave the day fit to be booked later.
class PolizasSinCuenta : public PolizaEntradas {
protected:
    // Claims of every day, pending or booked.
    int Reclamos() { return Valor(QStringLiteral("SELECT COUNT(*) FROM CON_PolizaReclamo")).toInt(); }
    // The entries' lines with no account.
    int LineasSinCuenta()
    {
        // TRIM makes an account of blanks count as none, as well as an empty one. A NULL account
        // or a NULL PDH compares as unknown in SQL, so such a row is not counted.
        return ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE PDH <> '' AND TRIM(PCUENTA) = ''"))
            .toInt();
    }
    // Loads one requisition with a single line of 915.24. An empty cuenta makes a line without an
    // account, while the product keeps whatever account it has, so the two gaps can be set up
    // apart from each other.
    void Requisicion(int folio, const char* producto, const char* cuenta, int dia = 1)
    {
        // Days count from 1: dia 1 is kDiaEntradas itself and dia 3 is two days later, the same
        // numbering the runs use for their range.
        const QDateTime fecha = kDiaEntradas.addDays(dia - 1).startOfDay();
        Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, CRQ_Estatus, "
                               "ALM_Clave) VALUES (1, ?, 5, ?, 'A', 1)"),
                {fecha, folio});
        // The line repeats the header's company, date, form and folio, which tie the two rows
        // together; change one insert and the other must follow.
        Ejecuta(QStringLiteral("INSERT INTO INV_DetalleRequisicion (EMP_Clave, CRQ_Fecha, FOR_Clave, CRQ_Folio, PRD_Codigo, "
                               "DRQ_Consecutivo, DRQ_Importe, DRQ_Cuenta, DRQ_CCosto, ALM_Clave) VALUES (1, ?, 5, ?, ?, 1, "
                               "915.24, ?, '01 02', 1)"),
                {fecha, folio, QString::fromLatin1(producto), QString::fromLatin1(cuenta)});
    }
};

// Each case gets its own day and receipt, and goes through refusal, correction and a second run of
// that same day. The second run proves that the refused one left nothing behind that would block
// it.
TEST_P(PolizasSinCuenta, LaPolizaDeEntradasNombraLoQueNoTieneCuentaYNoEscribeNada)
{
    // prepara may hold several statements parted by a semicolon and a space, so that pair of
    // characters must not appear inside a statement. corrige is run whole, as a single statement.
    struct Caso {
        const char* caso;
        const char* prepara;  // what leaves an account out
        int almacen;
        const char* producto;
        QString falta;        // what the refusal names
        const char* corrige;  // the account set afterwards
    };
    // The cases share one database and their order matters: the first sets
    // PAR_CuentaAlmacenDeProductos to 1 and expects the warehouse to be named, the second puts it
    // back to 0 and expects the product, and the later ones inherit that 0. The gap takes several
    // forms, a blank, a NULL and an empty string, and each must be refused alike. Each corrige
    // also keeps its gap from leaking into the next case.
    const std::vector<Caso> casos = {
        {"almacén", "UPDATE GEN_Empresa_Parametros SET PAR_CuentaAlmacenDeProductos = 1; "
                    "UPDATE INV_Almacen SET ALM_CuentaContab = ' ' WHERE ALM_Clave = 2",
         2, "P 01", tc::Almacen(QStringLiteral("2"), QStringLiteral("OBRAS")),
         "UPDATE INV_Almacen SET ALM_CuentaContab = '1150 02' WHERE ALM_Clave = 2"},
        {"producto", "UPDATE GEN_Empresa_Parametros SET PAR_CuentaAlmacenDeProductos = 0; "
                     "UPDATE GEN_Producto SET PRD_CuentaContab = NULL WHERE PRD_Codigo = 'P 02'", 1, "P 02",
         tc::Producto(QStringLiteral("P 02"), QStringLiteral("CLAVOS")),
         "UPDATE GEN_Producto SET PRD_CuentaContab = '1151 02' WHERE PRD_Codigo = 'P 02'"},
        {"proveedor", "UPDATE GEN_Proveedor SET PRO_CuentaContab = '' WHERE PRO_Clave = 7", 1, "P 01",
         tc::Proveedor(QStringLiteral("7"), QStringLiteral("PAPELERA DEL NORTE")),
         "UPDATE GEN_Proveedor SET PRO_CuentaContab = '2101 01 007' WHERE PRO_Clave = 7"},
        {"I.V.A.", "UPDATE GEN_Empresa_Parametros SET PAR_SepararIVA = 1, PAR_CuentaIVA = ''", 1, "P 01", tc::CuentaIVA(),
         "UPDATE GEN_Empresa_Parametros SET PAR_CuentaIVA = '1190 01'"},
    };
    int dia = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Raised before use, so the cases take days 1 to 4 and folios 101 to 104, and a day
        // already booked is never in a later case's range.
        ++dia;
        const int folio = 100 + dia;
        Entrada(folio, dia, 0, c.almacen);
        // The two amounts differ by 874.40, which is 16% of 5465.00, so the receipt carries a tax
        // part for the I.V.A. case to leave without an account.
        LineaEntrada(folio, 0, "5465.00", "6339.40", c.producto);
        for (const QString& s : QString::fromLatin1(c.prepara).split(QStringLiteral("; "))) Ejecuta(s);
        // A fatal assertion inside a helper ends just that helper, so the test has to stop itself
        // here instead of running on half-loaded data.
        ASSERT_FALSE(HasFatalFailure());
        // Counted after the setup and right before the run, because earlier cases have already
        // booked their days; the check is for no change, not for zero.
        const int renglones = RenglonesPoliza();
        const int reclamos = Reclamos();

        const ResultadoCorridaPolizas r = Corre(dia, dia);
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
        EXPECT_EQ(r.polizas, 0);
        // Comparing with a list of one text also proves that a single dialog was shown. For case 2
        // its date is kDiaEntradas plus one day.
        EXPECT_EQ(dialogos.Textos(),
                  QStringList{textos_polizas::kSinCuenta.arg(kDiaEntradas.addDays(dia - 1).toString(QStringLiteral("dd/MM/yyyy")),
                                                             QStringLiteral("- ") + c.falta)});
        // Nothing of the day in either database: no entry row, no claim, the receipt unposted.
        EXPECT_EQ(RenglonesPoliza(), renglones);
        EXPECT_EQ(Reclamos(), reclamos);
        EXPECT_EQ(Valor(QStringLiteral("SELECT CEC_PolizaGenerada FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ?"), {folio})
                      .toInt(),
                  0);
        // A refusal must also close its transaction; one left open would carry over into the
        // correction and the second run.
        EXPECT_FALSE(gConexion->EnTransaccion());

        // With its account the day books, every line on an account.
        Ejecuta(QString::fromLatin1(c.corrige));
        const ResultadoCorridaPolizas bien = Corre(dia, dia);
        EXPECT_EQ(bien.polizas, 1) << dialogos.Textos().join('|').toStdString();
        // This counts over the whole journal, so it covers the days booked by the earlier cases
        // too.
        EXPECT_EQ(LineasSinCuenta(), 0);
        EXPECT_EQ(Valor(QStringLiteral("SELECT CEC_PolizaGenerada FROM INV_CuerpoEntradaCompra WHERE CEC_Folio = ?"), {folio})
                      .toInt(),
                  1);
    }
}

// The issues entry names the product whose inventory account is missing and the requisition line
// without an account, the direct-orders entry the supplier without one, the cash-office entry the
// company's cash-office account; a kind that names nothing
// tells its lines by side and amount.
TEST_P(PolizasSinCuenta, LasDemasClasesTambienRechazanElDia)
{
    ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                          : QStringLiteral("PRAGMA foreign_keys = OFF")));
    // Two separate gaps fall on the same day: requisition 1 has a line account but a product
    // without one, and requisition 2 the reverse. The refusal must list both in one dialog, the
    // product first, instead of stopping at the first it finds.
    Ejecuta(QStringLiteral("UPDATE GEN_Producto SET PRD_CuentaContab = '' WHERE PRD_Codigo = 'P 02'"));
    Requisicion(1, "P 02", "5101 01");
    Requisicion(2, "P 01", "");
    const QString dia = kDiaEntradas.toString(QStringLiteral("dd/MM/yyyy"));
    dialogos.Limpia();
    ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(*ClasePolizaSalidas(0, false), Datos(1, 1));
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{textos_polizas::kSinCuenta.arg(
                  dia, QStringLiteral("- ") + tc::Producto(QStringLiteral("P 02"), QStringLiteral("CLAVOS")) +
                           QStringLiteral("\n- ") + tc::LineaRequisicion(QStringLiteral("2"), QStringLiteral("P 01")))});
    // Zero can be asked for outright in this test, since each of its runs is refused and none
    // books anything.
    EXPECT_EQ(RenglonesPoliza(), 0);
    EXPECT_EQ(Reclamos(), 0);

    // A direct order of a supplier loaded without an account.
    Orden(30, QStringLiteral("01 02 03"), "100", "16", "116");
    // Dates the payment request of order 30 on day 1, which brings the order into the range of the
    // run below.
    Ejecuta(QStringLiteral("INSERT INTO COM_OrdenCompraSolPago (SPA_FolioOC, SPA_Fecha) VALUES (30, ?)"),
            {kDiaEntradas.startOfDay()});
    Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_CuentaContab = NULL WHERE PRO_Clave = 7"));
    dialogos.Limpia();
    r = CorrePolizasDiariasDeSesion(*ClasePolizaOCDirectas(), Datos(1, 1));
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(dialogos.Textos(),
              QStringList{textos_polizas::kSinCuenta.arg(
                  dia, QStringLiteral("- ") + tc::Proveedor(QStringLiteral("7"), QStringLiteral("PAPELERA DEL NORTE")))});
    EXPECT_EQ(RenglonesPoliza(), 0);
    EXPECT_EQ(Reclamos(), 0);
    // The order must not be recorded as paid either, or it would look settled without an entry
    // behind it.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = 30")).toInt(), 0);

    // A cash-office day of a company without its cash-office account.
    Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPago (CJP_Fecha) VALUES (?)"), {kDiaEntradas.startOfDay()});
    // The detail line has its supplier account filled in, so the company's cash-office account is
    // the one gap left for the refusal to name.
    Ejecuta(QStringLiteral("INSERT INTO CXP_CajaPagadoraPagoDet (CPD_Fecha, CPD_TipoDoc, CPD_Anio, CPD_FolioDoc, "
                           "CPD_CtaProveedor, CPD_Total, CPD_Estatus, CPD_Referencia) VALUES (?, 2, 2026, 70, "
                           "'2101 01 007', 10, '', '70')"),
            {kDiaEntradas.startOfDay()});
    dialogos.Limpia();
    r = CorrePolizasDiariasDeSesion(*ClasePolizaPagosCaja(), Datos(1, 1));
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kSinCuenta.arg(dia, QStringLiteral("- ") + tc::CuentaCaja())});
    EXPECT_EQ(RenglonesPoliza(), 0);
    EXPECT_EQ(Reclamos(), 0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CJP_PolizaPagos FROM CXP_CajaPagadoraPago")).toInt(), 0);

    // Stands in for a procedure that returns a balanced entry: a charge of 1830.48 on 8101 and a
    // credit of the same amount on an account of two blanks. The blank account is thus what the
    // day is refused for.
    sql::RegistraProcedimiento(QStringLiteral("PRU_PolizaSinCuenta"), [](sql::LlamadaProcedimiento& p) {
        p.Devuelve(p.Ejecuta(QStringLiteral("SELECT 1830.48 AS TOTAL, '8101' AS Cuenta, '' AS CentroCosto, '' AS "
                                            "Concepto, 'C' AS tipo UNION ALL SELECT 1830.48, '  ', '', '', 'A'")));
        return true;
    });
    CuentasOrdenDePrueba clase(ClaseCuentasOrden::Pagado);
    clase.procedimiento = QStringLiteral("PRU_PolizaSinCuenta");
    // With no names to offer, the refusal falls back to kSinCuentaLineas and describes the line
    // itself: the row of type 'A' for 1830.48 is told as "abono de 1,830.48".
    clase.nombraCuentas = false;
    clase.revisa = false;
    dialogos.Limpia();
    r = CorrePolizasDiariasDeSesion(clase, Datos(1, 1));
    EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_polizas::kSinCuentaLineas.arg(dia, QStringLiteral("abono de 1,830.48"))});
    EXPECT_EQ(RenglonesPoliza(), 0);
    EXPECT_EQ(Reclamos(), 0);
}

// A key the accountant deleted or restructured after it was set reaches no entry: each kind
// refuses the day whose lines name an account that is not a posting-level account of the chart
// (absent, or a major account), as it refuses a blank one, naming the account, what carries it
// and where it is set, writing nothing in either database; once the chart has it the day books.
TEST_P(PolizasSinCuenta, UnaCuentaQueElCatalogoNoTieneDeUltimoNivelSeRechazaNombrandoQuienLaLleva)
{
    ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                          : QStringLiteral("PRAGMA foreign_keys = OFF")));
    // The charge account 8299 is the one the last case expects to be refused; the message names it
    // alone, not the credit account 8102.
    Ejecuta(QStringLiteral("INSERT INTO CON_CuentasOrdenPoliza (CCO_Tipo, CCO_CuentaCargo, CCO_CuentaAbono) VALUES "
                           "(1, '8299', '8102')"));
    // clase is a factory because each case runs twice, and the refused run and the second one each
    // get a fresh object. documento receives the day number, so that its dates and folios follow
    // the case's place in the list.
    struct Caso {
        const char* caso;
        std::function<std::unique_ptr<ClasePoliza>()> clase;
        std::function<void(int dia)> documento;  // the day's document, carrying the account
        const char* cuenta;                      // the account the chart does not have at posting level
        QString nombrado;                        // what the refusal names
        const char* corrige;                     // the accounting database's correction
    };
    // Changes to products, suppliers and the chart stay in place from one case to the next, which
    // works because each correction makes the account valid before the next case starts. The
    // corrections share NIVELA = 1, whatever the NIVEL: it is what turns 2101 from a major account
    // into one that can be posted to. The %1 holds the place of a folio not known until the loop
    // runs.
    const std::vector<Caso> casos = {
        {"producto", [] { return ClasePolizaEntradas(0); },
         [this](int dia) {
             Ejecuta(QStringLiteral("UPDATE GEN_Producto SET PRD_CuentaContab = '1151 09' WHERE PRD_Codigo = 'P 02'"));
             Entrada(200 + dia, dia, 0);
             LineaEntrada(200 + dia, 0, "100.00", "100.00", "P 02");
         },
         "1151 09", tc::Producto(QStringLiteral("P 02"), QStringLiteral("CLAVOS")),
         "INSERT INTO CUENTAS (CCTAS, CNOM, NIVEL, NIVELA) VALUES ('1151 09', 'CLAVOS', 2, 1)"},
        {"proveedor en una cuenta mayor", [] { return ClasePolizaEntradas(0); },
         [this](int dia) {
             Ejecuta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_CuentaContab = '2101' WHERE PRO_Clave = 7"));
             Entrada(200 + dia, dia, 0);
             LineaEntrada(200 + dia, 0, "100.00", "100.00");
         },
         "2101", tc::Proveedor(QStringLiteral("7"), QStringLiteral("PAPELERA DEL NORTE")),
         "UPDATE CUENTAS SET NIVELA = 1 WHERE CCTAS = '2101'"},
        {"línea de requisición", [] { return ClasePolizaSalidas(0, false); },
         [this](int dia) { Requisicion(300 + dia, "P 01", "5101 01 009", dia); },
         "5101 01 009", tc::LineaRequisicion(QStringLiteral("%1"), QStringLiteral("P 01")),
         "INSERT INTO CUENTAS (CCTAS, CNOM, NIVEL, NIVELA) VALUES ('5101 01 009', 'VARIOS', 3, 1)"},
        {"cuenta de cargo de la póliza de compromiso", [] { return ClasePolizaCuentasOrden(ClaseCuentasOrden::Compromiso); },
         [this](int dia) {
             // The day number doubles as the consecutive, and the date is moved by the same count,
             // so as case 4 this row falls three days after kDiaEntradas.
             Ejecuta(QStringLiteral("INSERT INTO COM_VDReporteSolicPago (QPC_Cuenta, QPC_CCosto, QPC_Partida, "
                                    "QPC_Consecutivo, QPC_FechaComprometido, QPC_Comprometido) VALUES ('5101 01 001', "
                                    "'01 02 03', '211', ?, ?, 75.25)"),
                     {dia, kDiaEntradas.addDays(dia - 1).startOfDay()});
         },
         "8299", tc::CuentaCuentasOrden(true, QStringLiteral("1"), QStringLiteral("Compromiso")),
         "INSERT INTO CUENTAS (CCTAS, CNOM, NIVEL, NIVELA) VALUES ('8299', 'COMPROMETIDO', 1, 1)"},
    };
    int dia = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        ++dia;
        c.documento(dia);
        ASSERT_FALSE(HasFatalFailure());
        const int renglones = RenglonesPoliza();
        const int reclamos = Reclamos();
        dialogos.Limpia();
        const ResultadoCorridaPolizas r = CorrePolizasDiariasDeSesion(*c.clase(), Datos(dia, dia));
        EXPECT_EQ(r.fin, ResultadoCorridaPolizas::Fin::Fallida);
        EXPECT_EQ(r.polizas, 0);
        // Filled in before the text goes into the larger message. The requisition is case 3, so
        // its folio becomes 303, matching the 300 + dia its document was loaded with.
        const QString nombrado = c.nombrado.contains(QStringLiteral("%1")) ? c.nombrado.arg(300 + dia) : c.nombrado;
        EXPECT_EQ(dialogos.Textos(),
                  QStringList{textos_polizas::kFueraDeCatalogo.arg(
                      kDiaEntradas.addDays(dia - 1).toString(QStringLiteral("dd/MM/yyyy")), QString::fromLatin1(c.cuenta),
                      QStringLiteral("- ") + tc::ConCuenta(nombrado, QString::fromLatin1(c.cuenta)))});
        EXPECT_EQ(RenglonesPoliza(), renglones);
        EXPECT_EQ(Reclamos(), reclamos);
        EXPECT_FALSE(gConexion->EnTransaccion());

        // The correction goes to the accounting database, where the chart lives; the product,
        // supplier or requisition keeps the very account that was refused.
        EjecutaContable(QString::fromLatin1(c.corrige));
        dialogos.Limpia();
        const ResultadoCorridaPolizas bien = CorrePolizasDiariasDeSesion(*c.clase(), Datos(dia, dia));
        EXPECT_EQ(bien.polizas, 1) << dialogos.Textos().join('|').toStdString();
        // The match is on the whole trimmed key, so lines on 2101 01 007 do not count for 2101.
        // Exactly one line must carry the account, which shows that the day was booked on it and
        // not on a substitute.
        EXPECT_EQ(ValorContable(QStringLiteral("SELECT COUNT(*) FROM [Polizas Diario] WHERE TRIM(PCUENTA) = ?"),
                                {QString::fromLatin1(c.cuenta)})
                      .toInt(),
                  1);
    }
}

}  // namespace

// A TEST_P suite runs nothing until it is instantiated. The tests must hold on each engine they
// are given, hence the EsPostgres() branches above.
PROVEXA_INSTANCIA_MOTORES(PolizasSinCuenta);
