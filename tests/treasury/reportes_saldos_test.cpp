// The payables balance and ageing reports over invoices of the three kinds: which invoices enter
// and under which supplier account, the supplier levels, the age columns and their checks, and
// the printed layouts with their subtotals and totals.

#include <gtest/gtest.h>

#include <QDate>
#include <cstdlib>
#include <functional>

#include "../budget/base_reportes.h"
#include "accountinglink/nombres_contables.h"
#include "budget/presupuesto_cuenta.h"
#include "core/basedatos.h"
#include "core/moneda_bd.h"
#include "core/sesion.h"
#include "platform/printing/plantilla.h"
#include "treasury/reportes/lineas_reportes.h"
#include "treasury/reportes/reportes_saldos.h"

namespace provexa::pruebas {
namespace {

namespace rt = reportes_tesoreria;

// Column 0 takes what is not yet overdue, columns 1 to 3 end at the three thresholds and column 4
// takes the rest. The dates stand on both sides of every edge.
TEST(AntiguedadSaldos, ColumnaPorDiasVencidos)
{
    const QDate corte(2026, 3, 31);
    // Each threshold is the last day of its column. Counted back from 31 March, 1 March is 30 days
    // and falls in column 1, 28 February is 31 and falls in 2, 30 January is 60 and stays in 2, 29
    // January is 61 and falls in 3, 31 December is 90 and stays in 3, 30 December is 91 and falls
    // in 4.
    const rt::VencimientosAntiguedad v{30, 60, 90};
    // The invoice date stands in when there is no due date: 20 March is 11 days back, which is
    // column 1. With neither date the amount counts as not yet due.
    struct Caso {
        QDate vence, factura;
        int columna;
    } const casos[] = {
        {QDate(2026, 4, 15), {}, 0},   {QDate(2026, 3, 31), {}, 0},           {QDate(2026, 3, 30), {}, 1},
        {QDate(2026, 3, 1), {}, 1},    {QDate(2026, 2, 28), {}, 2},           {QDate(2026, 1, 30), {}, 2},
        {QDate(2026, 1, 29), {}, 3},   {QDate(2025, 12, 31), {}, 3},          {QDate(2025, 12, 30), {}, 4},
        {{}, QDate(2026, 3, 20), 1},   {{}, {}, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(rt::ColumnaAntiguedad(c.vence, c.factura, corte, v), c.columna)
            << c.vence.toString(Qt::ISODate).toStdString() << " " << c.factura.toString(Qt::ISODate).toStdString();
    // Equal thresholds leave the middle column empty.
    const rt::VencimientosAntiguedad iguales{30, 30, 90};
    // With 30, 30 and 90 the middle column would have to start at day 31 and end at day 30, so no
    // day fits. Days 31 to 90 go straight to column 3.
    for (int d = 1; d < 120; ++d) EXPECT_NE(rt::ColumnaAntiguedad(corte.addDays(-d), {}, corte, iguales), 2) << d;
}

TEST(AntiguedadSaldos, FechasYCamposComoLosImprimeQt)
{
    // Every day of a long span, and the years where the written form changes width or sign.
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // Qt's own formatting is the reference. ASSERT stops at the first day that differs; the loop
    // covers some eighty thousand days and would otherwise repeat one fault for all of them.
    for (QDate d(1890, 1, 1); d <= QDate(2110, 12, 31); d = d.addDays(1))
        ASSERT_EQ(rt::FechaReporte(d), d.toString(formato)) << d.toString(Qt::ISODate).toStdString();
    // The Julian day goes into the message because Qt gives an empty ISO text for years below 0 or
    // above 9999.
    for (const QDate& d : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(1000, 1, 1), QDate(9999, 12, 31),
                           QDate(10000, 1, 1), QDate(-1, 6, 15), QDate(-4713, 1, 2)})
        EXPECT_EQ(rt::FechaReporte(d), d.toString(formato)) << d.toJulianDay();
    EXPECT_EQ(rt::FechaReporte(QDate()), QString());
    EXPECT_EQ(rt::FechaReporte(QVariant()), QString());

    // A field written into its columns matches the template's text field: shorter values padded,
    // longer ones cut, the rest of the line untouched.
    const QString plantilla = rt::LineaReporte({{4, 8}, {13, 10}, {116, 14}});
    // The values are empty, short, exactly 8 long, and 17 long, which is cut in all three fields.
    // The accented one checks that width is counted in characters and not in UTF-8 bytes.
    for (const QString& v : {QString(), QStringLiteral("F-1"), QStringLiteral("12345678"),
                             QStringLiteral("FACTURA-LARGA-123"), QStringLiteral("ñáé")}) {
        // A new blank line for each value: writing over the previous one could hide a field that
        // is not padded to its full width.
        QString linea = rt::LineaEnBlanco();
        rt::ColocaCampo(linea, 4, 8, v);
        rt::ColocaCampo(linea, 13, 10, v);
        rt::ColocaCampo(linea, 116, 14, v);
        EXPECT_EQ(linea, impresion::AplicaPlantilla(plantilla, {v, v, v})) << v.toStdString();
    }
}

// An amount formatted from its exact value prints what its text printed through a double and
// what the template's amount field prints for it: cents, halves of a cent, negatives, zero, the
// widest the field shows and amounts past it up to the largest the column holds.
TEST(AntiguedadSaldos, ImporteDelCampoComoElDeSuTexto)
{
    // The picture is 14 characters wide, the width the expected texts are padded to below.
    const QString imagen = QStringLiteral("###,###,##0.00");
    const QString plantilla = rt::LineaReporte({{4}});
    // Amounts are given in ten-thousandths, so 12345000 is 1,234.50. Halves of a cent round away
    // from zero: 50 is 0.005 and prints 0.01, 26750 is 2.675 and prints 2.68. A negative that
    // rounds to nothing, -49, prints without its sign.
    struct Caso {
        qint64 diezmilesimos;
        const char* campo;
    } const casos[] = {
        {0, "          0.00"},
        {12345000, "      1,234.50"},
        {-12345000, "     -1,234.50"},
        {50, "          0.01"},
        {-50, "         -0.01"},
        {49, "          0.00"},
        {-49, "          0.00"},
        {26750, "          2.68"},
        {999999999900, "99,999,999.99"},
        {999999999999, "100,000,000.00"},
        {9999999999900, "999,999,999.99"},
        // Wider than the field: whole, never cut.
        {9999999999950, "1,000,000,000.00"},
        {-9999999999900, "-999,999,999.99"},
        {12345678901200, "1,234,567,890.12"},
        {Moneda::MaximoColumna().Diezmilesimos(), "100,000,000,000,000.00"},
        {-Moneda::MaximoColumna().Diezmilesimos(), "-100,000,000,000,000.00"},
    };
    for (const Caso& c : casos) {
        const Moneda m = Moneda::DeDiezmilesimos(c.diezmilesimos);
        SCOPED_TRACE(m.Texto().toStdString());
        const QString campo = rt::CampoImporteReporte(m);
        // rightJustified pads and does not cut, so the expected texts longer than 14 characters
        // stay whole, as the field itself has to leave them.
        EXPECT_EQ(campo, QString::fromLatin1(c.campo).rightJustified(14, QLatin1Char(' ')));
        // Through a double, alike where a double still holds the cents.
        if (std::llabs(c.diezmilesimos) < 1000000000000000) {
            // The limit is 100,000 million in units of money. The column's maximum and its
            // negative lie past it; they have 18 significant digits, more than a double can hold,
            // so for them the two ways may differ.
            EXPECT_EQ(campo, impresion::CampoNumerico(impresion::ValorNumerico(m.Texto()), imagen));
        }
        // Trimmed on both sides, since the blanks around the figure come from the template line
        // here and from the field there.
        EXPECT_EQ(impresion::AplicaPlantilla(plantilla, {rt::ImporteReporte(m)}).trimmed(), campo.trimmed());
    }
}

TEST(AntiguedadSaldos, RevisionYRotulos)
{
    const QDate corte(2026, 3, 31);
    // The checks run in a fixed order and the first that fails is the one told: date, first
    // threshold above zero, first against second, first against third, second against third. So
    // 70, 80, 60 is told as first against third although the second is also past the third, and
    // 50, 10, 40 as first against second. Equal thresholds pass.
    struct Caso {
        QDate fecha;
        rt::VencimientosAntiguedad v;
        rt::CampoAntiguedad campo;
        QString mensaje;
    } const casos[] = {
        {corte, {30, 60, 90}, rt::CampoAntiguedad::Ninguno, {}},
        {corte, {30, 30, 90}, rt::CampoAntiguedad::Ninguno, {}},
        {{}, {30, 60, 90}, rt::CampoAntiguedad::Fecha, rt::textos::kAntiguedadSinFecha},
        {corte, {0, 60, 90}, rt::CampoAntiguedad::Primero, rt::textos::kAntiguedadPrimeroMenor},
        {corte, {70, 60, 90}, rt::CampoAntiguedad::Primero, rt::textos::kAntiguedadPrimeroSegundo},
        {corte, {70, 80, 60}, rt::CampoAntiguedad::Primero, rt::textos::kAntiguedadPrimeroTercero},
        {corte, {50, 10, 40}, rt::CampoAntiguedad::Primero, rt::textos::kAntiguedadPrimeroSegundo},
        {corte, {30, 95, 90}, rt::CampoAntiguedad::Segundo, rt::textos::kAntiguedadSegundoTercero},
    };
    for (const Caso& c : casos) {
        // The result gives the field at fault together with the message, and both are compared
        // because the same field can be refused for different reasons.
        const rt::RevisionAntiguedad r = rt::RevisaAntiguedad(c.fecha, c.v);
        EXPECT_EQ(r.campo, c.campo) << c.v.d1 << "/" << c.v.d2 << "/" << c.v.d3;
        EXPECT_EQ(r.mensaje, c.mensaje);
    }
    // Captions are built from the thresholds: a column starts one day after the one before ends,
    // so 30 and 30 give "31-30". The day ranges are padded on the left to 14 characters; with 100
    // the last caption grows to 15 and is not cut.
    const auto r = rt::RotulosAntiguedad({30, 30, 90});
    EXPECT_EQ(r[0], QStringLiteral("Por vencer"));
    EXPECT_EQ(r[1], QStringLiteral("     1-30 días"));
    EXPECT_EQ(r[2], QStringLiteral("    31-30 días"));
    EXPECT_EQ(r[4], QStringLiteral("Más de 90 días"));
    EXPECT_EQ(rt::RotulosAntiguedad({30, 60, 100})[4], QStringLiteral("Más de 100 días"));
}

// Seeds one document of each invoice kind and the invoices that hang from them. The sums by
// account that the tests compare with are 1,500.60 for 2101 01 001, 400.40 for 2101 01 777 and
// 100,000,059.99 for 2101 02 005.
class ReportesSaldos : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Only this account is given a name in the accounting catalogue, so the other two print
        // their number with nothing beside it.
        EjecutaContable(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
                                       "('2101 01 001', 'PAPELERA', 'PAPELERA DEL NORTE SA', 'N', 'A', 3, 1)"));
        Inserta(QStringLiteral("UPDATE GEN_Proveedor SET PRO_CuentaContab = '2101 01 001' WHERE PRO_Clave = 7;"
                               "UPDATE GEN_Proveedor SET PRO_CuentaContab = '2101 02 005' WHERE PRO_Clave = 8"));
        // Receipt 10 of this company's purchase format; a receipt of another format shares its folio.
        Inserta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                               "PRO_Clave) VALUES (?, ?, 10, ?, ?)"),
                {gEmpClave, 1, QDate(2026, 3, 1).startOfDay(), 7});
        // This one belongs to format 3 and supplier 8. If invoices were joined to receipts by
        // folio alone, A-1 to A-3 would come out a second time under the account 2101 02 005.
        Inserta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, CEC_Fecha, "
                               "PRO_Clave) VALUES (?, ?, 10, ?, ?)"),
                {gEmpClave, 3, QDate(2026, 3, 1).startOfDay(), 8});
        // The three kinds reach their account by different ways: kind 1 through the supplier of
        // the receipt, kind 2 through the account written on the document itself, kind 3 through
        // the supplier of the purchase order.
        Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_CuentaProv) VALUES (20, '2101 01 777');"
                               "INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, PRO_Clave) VALUES (30, 8)"));
        // Amounts are kept as text so that they reach the database without passing through a
        // double. Three of the nine invoices have to stay out of the reports: PAGADA is marked as
        // paid, BAJA carries status B, and HUERFANA names folio 99, for which there is no
        // document.
        struct Factura {
            int tipo, folio;
            const char* factura;
            QDate fechaFac, fechaVen;
            const char* importe;
            int pagado;
            const char* estatus;
        } const facturas[] = {
            {1, 10, "A-1", QDate(2026, 3, 1), QDate(2026, 3, 31), "1000.10", 0, ""},
            {1, 10, "A-2", QDate(2026, 2, 1), QDate(2026, 3, 30), "200.20", 0, ""},
            {1, 10, "A-3", QDate(2026, 1, 1), QDate(2026, 3, 1), "300.30", 0, ""},
            {1, 10, "PAGADA", QDate(2026, 1, 1), QDate(2026, 3, 1), "7777", 1, ""},
            {1, 10, "BAJA", QDate(2026, 1, 1), QDate(2026, 3, 1), "8888", 0, "B"},
            {2, 20, "R-1", QDate(2026, 1, 1), QDate(2026, 2, 28), "400.40", 0, ""},
            {3, 30, "O-1", QDate(2025, 11, 1), QDate(2025, 12, 30), "99999999.99", 0, ""},
            {3, 30, "O-2", QDate(2026, 3, 20), QDate(), "60", 0, ""},
            {2, 99, "HUERFANA", QDate(2026, 1, 1), QDate(2026, 3, 1), "5", 0, ""},
        };
        // An invalid due date is stored as NULL. O-2 is the one without it, and it serves to check
        // the blank date in the detail and the ageing by invoice date.
        for (const Factura& f : facturas)
            Inserta(QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_FechaFac, "
                                   "CXP_FechaVen, CXP_Importe, CXP_Pagado, CXP_Estatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {f.tipo, f.folio, QString::fromLatin1(f.factura), f.fechaFac.startOfDay(),
                     f.fechaVen.isValid() ? QVariant(f.fechaVen.startOfDay()) : QVariant(), QString::fromLatin1(f.importe),
                     f.pagado, QString::fromLatin1(f.estatus)});
    }

    // Invoice (or account, in the summary) and amount of the statement's rows, in its order.
    QStringList Filas(rt::FormatoSaldos formato, const QStringList& niveles)
    {
        // The two formats return different columns, Total in the summary and Factura in the
        // detail, so the text of each row is built according to the format asked for.
        const CondicionSQL q = rt::ConsultaSaldosProveedores(gEmpClave, formato, niveles);
        const sql::RecordsetRef rs = con->Ejecuta(q.texto, q.valores);
        EXPECT_TRUE(rs) << q.texto.toStdString();
        QStringList r;
        // A failed statement has already been recorded above; the check on rs keeps the loop from
        // using it and an empty list is returned.
        for (; rs && !rs->EOF_(); rs->MoveNext())
            r << (formato == rt::FormatoSaldos::Resumen
                      ? rs->Campo(QStringLiteral("CtaProveedor")).toString() + QLatin1Char('=') +
                            LeeMoneda(rs->Campo(QStringLiteral("Total"))).Texto()
                      : rs->Campo(QStringLiteral("CtaProveedor")).toString() + QLatin1Char(' ') +
                            rs->Campo(QStringLiteral("Factura")).toString());
        return r;
    }
};

TEST_P(ReportesSaldos, FacturasAbiertasBajoLaCuentaDeSuDocumento)
{
    // Amounts read as text show four decimals. The first sum is 1,000.10 + 200.20 + 300.30, and
    // the last is 99,999,999.99 + 60.
    EXPECT_EQ(Filas(rt::FormatoSaldos::Resumen, {}),
              (QStringList{"2101 01 001=1500.6000", "2101 01 777=400.4000", "2101 02 005=100000059.9900"}));
    const QStringList detalle = Filas(rt::FormatoSaldos::Detalle, {});
    // The six are A-1, A-2, A-3, R-1, O-1 and O-2.
    EXPECT_EQ(detalle.size(), 6) << Texto(detalle);
    EXPECT_TRUE(detalle.contains(QStringLiteral("2101 01 777 R-1"))) << Texto(detalle);
    EXPECT_TRUE(detalle.contains(QStringLiteral("2101 02 005 O-2"))) << Texto(detalle);
    // Supplier levels, each on its own characters; a quote is a value, never statement text.
    EXPECT_EQ(Filas(rt::FormatoSaldos::Resumen, {"", "02"}), (QStringList{"2101 02 005=100000059.9900"}));
    // A level can be a range: 777 lies between 700 and 800. The first two levels match on the
    // parts 2101 and 01 of the account.
    EXPECT_EQ(Filas(rt::FormatoSaldos::Resumen, {"2101", "01", "700-800"}), (QStringList{"2101 01 777=400.4000"}));
    // A comma makes a list of values, and blank levels before it filter nothing, so accounts with
    // different second levels are both found.
    EXPECT_EQ(Filas(rt::FormatoSaldos::Resumen, {"", "", "001,005"}),
              (QStringList{"2101 01 001=1500.6000", "2101 02 005=100000059.9900"}));
    EXPECT_TRUE(Filas(rt::FormatoSaldos::Resumen, {"2101' OR '1'='1"}).isEmpty());
}

TEST_P(ReportesSaldos, SaldosResumenYDetalleImpresos)
{
    ASSERT_EQ(rt::ImprimeSaldosProveedores(ContextoSesion(con, contable, gEmpClave), rt::FormatoSaldos::Resumen, {}, QStringLiteral("Reporte de saldos")),
              rt::FinReporteSaldos::Impreso);
    QStringList l = LineasPdf();
    // Comparisons with contains on the list are of whole lines, so they also prove that nothing
    // else is printed on the line; those on the joined text look for a part.
    EXPECT_TRUE(l.contains(QStringLiteral("REPORTE DE RESUMEN DE SALDOS"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Proveedor Importe"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("2101 01 001 PAPELERA DEL NORTE SA 1,500.60"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("2101 01 777 400.40"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL 100,001,960.99"))) << Texto(l);
    // The summary has a single row for each account, so a subtotal would repeat it.
    EXPECT_FALSE(l.join('\n').contains(QStringLiteral("Total 2101"))) << Texto(l);

    ASSERT_EQ(rt::ImprimeSaldosProveedores(ContextoSesion(con, contable, gEmpClave), rt::FormatoSaldos::Detalle, {}, QStringLiteral("Reporte de saldos")),
              rt::FinReporteSaldos::Impreso);
    l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("REPORTE DE SALDOS"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Proveedor Factura Fecha Vence Importe"))) << Texto(l);
    // The account and its name share the line with A-3, the oldest invoice of the supplier; A-2
    // prints below without them.
    EXPECT_TRUE(l.contains(QStringLiteral("2101 01 001 PAPELERA DEL NORTE SA A-3 01/01/2026 01/03/2026 300.30")))
        << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("A-2 01/02/2026 30/03/2026 200.20"))) << Texto(l);
    // With no due date the column stays blank, so a single date stands before the amount.
    EXPECT_TRUE(l.contains(QStringLiteral("O-2 20/03/2026 60.00"))) << Texto(l);
    // Subtotals only for suppliers of more than one invoice.
    EXPECT_TRUE(l.contains(QStringLiteral("Total 2101 01 001 1,500.60"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total 2101 02 005 100,000,059.99"))) << Texto(l);
    // This account has just the invoice R-1, whose own line already gives the amount.
    EXPECT_FALSE(l.join('\n').contains(QStringLiteral("Total 2101 01 777"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL 100,001,960.99"))) << Texto(l);

    // Nothing selected: the message under the window's caption, nothing printed.
    EXPECT_EQ(rt::ImprimeSaldosProveedores(ContextoSesion(con, contable, gEmpClave), rt::FormatoSaldos::Detalle, {"9999"}, QStringLiteral("Reporte de saldos")),
              rt::FinReporteSaldos::SinDatos);
    EXPECT_FALSE(HayDocumento());
    // One dialog in all also shows that the two printouts before this request told the user
    // nothing.
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, rt::textos::kSinFacturasSaldos);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Reporte de saldos"));
}

TEST_P(ReportesSaldos, AntiguedadPorColumnasConTotalesPorPeriodo)
{
    const QString titulo = QStringLiteral("Reporte de antigüedad de saldos");
    // The empty list of levels takes every supplier, and the date is the day the ages are counted
    // back from. It is also written out in the heading, with the month in words.
    ASSERT_EQ(rt::ImprimeAntiguedadSaldos(ContextoSesion(con, contable, gEmpClave), {}, QDate(2026, 3, 31), {30, 60, 90}, titulo),
              rt::FinReporteSaldos::Impreso);
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("REPORTE DE ANTIGÜEDAD DE SALDOS AL 31 de Marzo de 2026"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral(
        "Factura Fecha Vence Por vencer 1-30 días 31-60 días 61-90 días Más de 90 días Total")))
        << Texto(l);
    // Unlike the detail of balances, this layout gives the account and its name a line of their
    // own above the invoices.
    EXPECT_TRUE(l.contains(QStringLiteral("2101 01 001 PAPELERA DEL NORTE SA"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("A-1 01/03/2026 31/03/2026 1,000.10 0.00 0.00 0.00 0.00 1,000.10"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("A-2 01/02/2026 30/03/2026 0.00 200.20 0.00 0.00 0.00 200.20"))) << Texto(l);
    // The lines are joined so that the order can be checked too: the account has to stand directly
    // above its invoice. R-1 was due 31 days before, one day into the third column.
    EXPECT_TRUE(l.join('\n').contains(QStringLiteral("2101 01 777\nR-1 01/01/2026 28/02/2026 0.00 0.00 400.40 0.00 0.00 400.40"))) << Texto(l);
    // Due 30 December, 91 days back, so the amount falls past the last threshold.
    EXPECT_TRUE(l.contains(QStringLiteral("O-1 01/11/2025 30/12/2025 0.00 0.00 0.00 0.00 99,999,999.99 99,999,999.99"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total 2101 01 001 1,500.60"))) << Texto(l);
    // Looked for in the joined text, since an invoice number would be just a part of its line.
    EXPECT_FALSE(l.join('\n').contains(QStringLiteral("PAGADA"))) << Texto(l);
    EXPECT_FALSE(l.join('\n').contains(QStringLiteral("BAJA"))) << Texto(l);
    // Period totals: due today 1,000.10; 1-30 días 200.20 + 300.30 + 60; 31-60 400.40; none 61-90.
    EXPECT_TRUE(l.contains(QStringLiteral("Totales por periodo 1,000.10 560.50 400.40 0.00 99,999,999.99 100,001,960.99")))
        << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL 100,001,960.99"))) << Texto(l);

    // A refused request prints nothing and names its fault.
    EXPECT_EQ(rt::ImprimeAntiguedadSaldos(ContextoSesion(con, contable, gEmpClave), {}, QDate(2026, 3, 31), {30, 95, 90}, titulo),
              rt::FinReporteSaldos::Rechazado);
    EXPECT_FALSE(HayDocumento());
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, rt::textos::kAntiguedadSegundoTercero);
    // A third threshold of three digits widens its caption and the report goes on.
    ASSERT_EQ(rt::ImprimeAntiguedadSaldos(ContextoSesion(con, contable, gEmpClave), {}, QDate(2026, 3, 31), {30, 60, 100}, titulo),
              rt::FinReporteSaldos::Impreso);
    EXPECT_TRUE(LineasPdf().join('\n').contains(QStringLiteral("Más de 100 días")));
}

// A municipality's amounts are wider than the fields' pictures: each prints whole in every
// report, in its own column, its totals too.
TEST_P(ReportesSaldos, LasCifrasGrandesSeImprimenEnteras)
{
    // Both invoices hang from receipt 10 and so add to account 2101 01 001: 1,234,567,890.12 +
    // 68,433,090.25 + 1,500.60 = 1,303,002,480.97. G-1 falls due on the cut-off day and goes to
    // the first age column; G-2 is 30 days overdue and goes to the second.
    const struct {
        const char* factura;
        QDate vence;
        const char* importe;
    } grandes[] = {{"G-1", QDate(2026, 3, 31), "1234567890.12"}, {"G-2", QDate(2026, 3, 1), "68433090.25"}};
    for (const auto& g : grandes)
        Inserta(QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_FechaFac, "
                               "CXP_FechaVen, CXP_Importe, CXP_Pagado, CXP_Estatus) VALUES (1, 10, ?, ?, ?, ?, 0, '')"),
                {QString::fromLatin1(g.factura), QDate(2026, 1, 1).startOfDay(), g.vence.startOfDay(),
                 QString::fromLatin1(g.importe)});
    const QString titulo = QStringLiteral("Reporte de saldos");
    // The printing is kept as a function and called inside the loop, so that the lines read after
    // it belong to that report and not to the last one of the list.
    struct Caso {
        const char* reporte;
        std::function<rt::FinReporteSaldos()> imprime;
        QStringList lineas;
    } const casos[] = {
        {"resumen",
         [&] { return rt::ImprimeSaldosProveedores(ContextoSesion(con, contable, gEmpClave), rt::FormatoSaldos::Resumen, {}, titulo); },
         {"2101 01 001 PAPELERA DEL NORTE SA 1,303,002,480.97", "TOTAL GENERAL 1,403,002,941.36"}},
        {"detalle",
         [&] { return rt::ImprimeSaldosProveedores(ContextoSesion(con, contable, gEmpClave), rt::FormatoSaldos::Detalle, {}, titulo); },
         {"G-1 01/01/2026 31/03/2026 1,234,567,890.12", "G-2 01/01/2026 01/03/2026 68,433,090.25",
          "Total 2101 01 001 1,303,002,480.97", "TOTAL GENERAL 1,403,002,941.36"}},
        {"antigüedad",
         [&] { return rt::ImprimeAntiguedadSaldos(ContextoSesion(con, contable, gEmpClave), {}, QDate(2026, 3, 31), {30, 60, 90}, titulo); },
         {"G-1 01/01/2026 31/03/2026 1,234,567,890.12 0.00 0.00 0.00 0.00 1,234,567,890.12",
          "G-2 01/01/2026 01/03/2026 0.00 68,433,090.25 0.00 0.00 0.00 68,433,090.25",
          "Total 2101 01 001 1,303,002,480.97",
          "Totales por periodo 1,234,568,890.22 68,433,650.75 400.40 0.00 99,999,999.99 1,403,002,941.36",
          "TOTAL GENERAL 1,403,002,941.36"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.reporte);
        ASSERT_EQ(c.imprime(), rt::FinReporteSaldos::Impreso);
        const QStringList l = LineasPdf();
        // The period totals join the seeded invoices too: 1,234,567,890.12 + 1,000.10 =
        // 1,234,568,890.22, and 68,433,090.25 + 560.50 = 68,433,650.75.
        for (const QString& linea : c.lineas) EXPECT_TRUE(l.contains(linea)) << linea.toStdString() << "\n" << Texto(l);
        EXPECT_FALSE(l.join('\n').contains(QLatin1Char('%'))) << Texto(l);
    }
}

// Ten invoices at the largest amount their column holds: their sum lies beyond the money type.
// A supplier's sum, a subtotal, a period and the grand total that take them print blank, never
// a wrapped-around figure or 0.00; the other suppliers' totals still print, and the printout ends
// with the notice.
TEST_P(ReportesSaldos, TotalesQueExcedenElTipoEnBlanco)
{
    // Ten is the fewest that pass the limit. In ten-thousandths each one is nearly 10^18 and a
    // signed 64-bit number ends near 9.22 x 10^18, so nine still fit. All are 30 days overdue,
    // which puts the excess in a single age column.
    for (int i = 0; i < 10; ++i)
        Inserta(QStringLiteral("INSERT INTO CXP_DetalleFacturas (CXP_Tipo, CXP_Folio, CXP_Factura, CXP_FechaFac, "
                               "CXP_FechaVen, CXP_Importe, CXP_Pagado, CXP_Estatus) VALUES (1, 10, ?, ?, ?, ?, 0, '')"),
                {QStringLiteral("G-%1").arg(i), QDate(2026, 1, 1).startOfDay(), QDate(2026, 3, 1).startOfDay(),
                 QStringLiteral("99999999999999")});
    const QString titulo = QStringLiteral("Reporte de saldos");
    // True only if there was exactly one dialog, with this text and this caption. It then clears
    // the list, so the next printout is judged on its own.
    const auto avisado = [&] {
        const bool uno = dialogos.mostrados.size() == 1u && dialogos.mostrados[0].texto == rt::kTotalesExcedidos &&
                         dialogos.mostrados[0].titulo == titulo;
        dialogos.mostrados.clear();
        return uno;
    };

    ASSERT_EQ(rt::ImprimeSaldosProveedores(ContextoSesion(con, contable, gEmpClave), rt::FormatoSaldos::Resumen, {}, titulo), rt::FinReporteSaldos::Impreso);
    QStringList l = LineasPdf();
    // The line has to end with the name: the row of the supplier stays in the report and just its
    // amount is blank.
    EXPECT_TRUE(l.contains(QStringLiteral("2101 01 001 PAPELERA DEL NORTE SA"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("2101 01 777 400.40"))) << Texto(l);
    // A supplier printed after the one that exceeds the type keeps its right sum, so the excess is
    // not carried from one group to the next.
    EXPECT_TRUE(l.contains(QStringLiteral("2101 02 005 100,000,059.99"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL"))) << Texto(l);
    EXPECT_TRUE(avisado());

    ASSERT_EQ(rt::ImprimeSaldosProveedores(ContextoSesion(con, contable, gEmpClave), rt::FormatoSaldos::Detalle, {}, titulo), rt::FinReporteSaldos::Impreso);
    l = LineasPdf();
    // Each invoice fits the type by itself, so the detail prints it whole; just the sums that take
    // the ten are blank.
    EXPECT_TRUE(l.contains(QStringLiteral("G-0 01/01/2026 01/03/2026 99,999,999,999,999.00"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total 2101 01 001"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total 2101 02 005 100,000,059.99"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL"))) << Texto(l);
    EXPECT_TRUE(avisado());

    ASSERT_EQ(rt::ImprimeAntiguedadSaldos(ContextoSesion(con, contable, gEmpClave), {}, QDate(2026, 3, 31), {30, 60, 90}, titulo),
              rt::FinReporteSaldos::Impreso);
    l = LineasPdf();
    // The 1-30 días column and the grand total are left blank; the other periods print.
    EXPECT_TRUE(l.contains(QStringLiteral("Totales por periodo 1,000.10 400.40 0.00 99,999,999.99"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total 2101 01 001"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL"))) << Texto(l);
    EXPECT_TRUE(avisado());

    // Within the type nothing is blank and nothing is told.
    ASSERT_EQ(rt::ImprimeSaldosProveedores(ContextoSesion(con, contable, gEmpClave), rt::FormatoSaldos::Resumen, {"", "", "777"}, titulo),
              rt::FinReporteSaldos::Impreso);
    EXPECT_TRUE(LineasPdf().contains(QStringLiteral("TOTAL GENERAL 400.40")));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// Names read ahead for many accounts are those a look-up of each gives: the long name, the short
// one when the long is blank, nothing for an account the catalogue lacks, across more accounts
// than one statement reads.
TEST_P(ReportesSaldos, NombresLeidosDeAntemanoComoUnoAUno)
{
    // The two ways a long name can be missing, blanks and NULL; either one has to give the short
    // name.
    EjecutaContable(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES "
                                   "('2101 01 002', 'CORTO', '   ', 'N', 'A', 3, 1), "
                                   "('2101 01 003', 'SOLO CORTO', NULL, 'N', 'A', 3, 1)"));
    // The list includes an account the catalogue lacks, 2101 01 999, and repeats the first one,
    // since a list taken from report rows can hold the same account more than once.
    QStringList cuentas{QStringLiteral("2101 01 001"), QStringLiteral("2101 01 002"), QStringLiteral("2101 01 003"),
                        QStringLiteral("2101 01 999"), QStringLiteral("2101 01 001")};
    QStringList valores;
    // Adds 2102 000 to 2102 449. Those whose number divides by 7 are asked for but not put in the
    // catalogue, 65 in all, so gaps are spread over the whole list and a name set against the
    // wrong account would show.
    for (int i = 0; i < 450; ++i) {
        const QString c = QStringLiteral("2102 %1").arg(i, 3, 10, QLatin1Char('0'));
        cuentas << c;
        // The first arg fills the account and the second fills both places of the number, so the
        // short and the long name of an account can be told apart by their prefix.
        if (i % 7) valores << QStringLiteral("('%1', 'C%2', 'LARGO %2', 'N', 'A', 2, 1)").arg(c).arg(i);
    }
    EjecutaContable(QStringLiteral("INSERT INTO CUENTAS (CCTAS, CNOM, CNOMLARGO, CCCTO, CNAT, NIVEL, NIVELA) VALUES ") +
                    valores.join(QLatin1Char(',')));
    // On the session's accounting connection, as a report window opens it.
    ContextoSesion ctx;
    // The one-by-one look-up below reads through gConexionContable, so the names read ahead have
    // to come from the session's connection for the two to be comparable.
    ctx.AbreContable();
    rt::NombresContables nombres(ctx.contable);
    // Reads the whole list in one call before any name is asked for, duplicates and missing
    // accounts included.
    nombres.PrecargaCuentas(cuentas);
    for (const QString& c : cuentas) EXPECT_EQ(nombres.Cuenta(c), BuscaNombreLargoCuenta(gConexionContable, c)) << c.toStdString();
    // Fixed texts besides the comparison above, which would also pass if both ways gave the same
    // wrong name.
    EXPECT_EQ(nombres.Cuenta(QStringLiteral("2101 01 001")), QStringLiteral("PAPELERA DEL NORTE SA"));
    EXPECT_EQ(nombres.Cuenta(QStringLiteral("2101 01 002")), QStringLiteral("CORTO"));
    EXPECT_EQ(nombres.Cuenta(QStringLiteral("2101 01 003")), QStringLiteral("SOLO CORTO"));
    // 449 is the last of the list and leaves 1 when divided by 7, so it is in the catalogue; 007
    // divides evenly and has no name.
    EXPECT_EQ(nombres.Cuenta(QStringLiteral("2102 449")), QStringLiteral("LARGO 449"));
    EXPECT_TRUE(nombres.Cuenta(QStringLiteral("2102 007")).isEmpty());
    // An account without a name is an ordinary result and must not raise a message to the user.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// Only the tests on this fixture run once for each engine; the AntiguedadSaldos ones are plain
// functions without a database and run once.
PROVEXA_INSTANCIA_MOTORES(ReportesSaldos);

}  // namespace
}  // namespace provexa::pruebas
