// The official-receipts report over a small set of receipts: which receipts each criterion
// chooses (statuses, levels, type, folios, a beneficiary with a quote and wildcards), the three
// layouts with their group headings and totals, the refusals, and the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "../budget/base_reportes.h"
#include "core/basedatos.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "treasury/forms/formas_tesoreria.h"
#include "treasury/forms/sreporte_recibos_oficiales.h"
#include "treasury/reporte_recibos_oficiales.h"
#include "treasury/reportes/lineas_reportes.h"

namespace provexa::pruebas {
namespace {

using recibos::CriteriosRecibosOficiales;
using recibos::FinReporteRecibos;
using recibos::FormatoRecibosOficiales;

// Seeds five receipts and their account lines, chosen so that each criterion separates some from
// the others. Tests compare either the folios of the report's statement or the text of the printed
// PDF. With the March criteria, receipts 41, 42 and 43 come out; 44 and 45 are there to be left
// out.
class ReporteRecibosOficiales : public PruebaReportes {
protected:
    void SetUp() override
    {
        PruebaReportes::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // An empty status is committed, A is exercised and B is cancelled. Receipt 44 is A with
        // policy 0, and the tests expect it under no status, since exercised receipts need their
        // policy. Receipt 45 falls one day before 2026. The quote and the percent sign in 41 test
        // how the beneficiary filter treats them.
        struct Recibo {
            int folio;
            const char* estatus;
            int poliza;
            QDate fecha;
            int tipo;
            const char* beneficiario;
        } const recibos[] = {
            {41, "", 0, QDate(2026, 3, 2), 1, "O'BRIEN 100% SA"},
            {42, "A", 15, QDate(2026, 3, 3), 2, "PAPELERA DEL NORTE"},
            {43, "B", 0, QDate(2026, 3, 4), 3, "FERRETERIA SUR"},
            {44, "A", 0, QDate(2026, 3, 5), 1, "SIN POLIZA"},
            {45, "", 0, QDate(2025, 12, 31), 1, "DEL OTRO AÑO"},
        };
        // The reference is the folio times 100, so 41 prints as 4100. The exercised date is stored
        // only for a receipt with a policy, which is 42; the others get a null. The beneficiary is
        // read as UTF-8 because of the Ñ in receipt 45.
        for (const Recibo& r : recibos)
            Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Referencia, SPA_Estatus, SPA_Poliza, "
                                   "SPA_TipoPol, SPA_FechaComprometido, SPA_FechaEjercido, SPA_UnidadResp, SPA_Concepto, "
                                   "SPA_Nombre, SPA_Beneficiario, SPA_Tipo) VALUES (?, ?, ?, ?, 'D', ?, ?, 'TESORERIA', "
                                   "'PAGO', ?, ?, ?)"),
                    {r.folio, r.folio * 100, QString::fromLatin1(r.estatus), r.poliza, r.fecha,
                     r.poliza ? QVariant(QDate(2026, 3, 20)) : QVariant(), QStringLiteral("RECIBO %1").arg(r.folio),
                     QString::fromUtf8(r.beneficiario), r.tipo});
        // Receipt 41 has two lines, 1,000.25 + 200.10 = 1,200.35, and the others one each, which
        // decides who gets a total of its own. The March lines of 41, 42 and 43 add up to
        // 100,001,250.34. The line of 43 has a shorter account and no cost centre.
        struct Linea {
            int folio, renglon;
            const char *cuenta, *ccosto, *importe;
        } const lineas[] = {
            {41, 1, "5101 01 001", "01 02 03", "1000.25"}, {41, 2, "5101 02 002", "01 03 01", "200.10"},
            {42, 1, "5101 01 002", "02 02 03", "99999999.99"}, {43, 1, "2101 01", "", "50"},
            {44, 1, "5101 01 001", "01 02 03", "10"},       {45, 1, "5101 01 001", "01 02 03", "5"},
        };
        // The same 5,000 is assigned to each line and prints in the Asignado column.
        for (const Linea& l : lineas)
            Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                                   "SPD_AsignadoAnual, SPD_ImporteActual) VALUES (?, ?, ?, ?, 5000, ?)"),
                    {l.folio, l.renglon, QString::fromLatin1(l.cuenta), QString::fromLatin1(l.ccosto),
                     QString::fromLatin1(l.importe)});
    }

    // Base criteria with the three statuses ticked and the whole of March. The layout is left at
    // its default, which the tests rely on as the summary.
    static CriteriosRecibosOficiales Marzo()
    {
        CriteriosRecibosOficiales c;
        c.comprometidos = c.ejercidos = c.cancelados = true;
        c.fechaInicial = QDate(2026, 3, 1);
        c.fechaFinal = QDate(2026, 3, 31);
        return c;
    }
    // The folios the report's statement chooses, in its order.
    QList<int> Folios(const CriteriosRecibosOficiales& c)
    {
        // In the detail layout the statement gives a row per account line, so receipt 41 appears
        // twice here and the caller has to remove the repeats.
        const CondicionSQL q = recibos::ConsultaRecibosOficiales(c);
        QList<int> r;
        const sql::RecordsetRef rs = con->Ejecuta(q.texto, q.valores);
        EXPECT_TRUE(rs) << q.texto.toStdString();
        for (; rs && !rs->EOF_(); rs->MoveNext()) r << rs->Campo(QStringLiteral("SPA_Folio")).toInt();
        return r;
    }
};

// Runs a table of single changes to the March criteria, each under the summary and the detail
// layouts, because both must choose the same receipts.
TEST_P(ReporteRecibosOficiales, CadaCriterioEligeSusRecibos)
{
    // The function alters a fresh copy of the March criteria, and the folios are listed in the
    // order the statement returns them.
    struct Caso {
        const char* nombre;
        std::function<void(CriteriosRecibosOficiales&)> ajusta;
        QList<int> folios;
    };
    const Caso casos[] = {
        {"comprometidos", [](auto& c) { c.ejercidos = c.cancelados = false; }, {41}},
        {"ejercidos con su poliza", [](auto& c) { c.comprometidos = c.cancelados = false; }, {42}},
        {"cancelados", [](auto& c) { c.comprometidos = c.ejercidos = false; }, {43}},
        {"comprometidos y cancelados", [](auto& c) { c.ejercidos = false; }, {41, 43}},
        {"los tres", [](auto&) {}, {41, 42, 43}},
        {"sin fechas: desde 1900 hasta hoy",
         [](auto& c) {
             // With no initial date the range reaches back past the start of the year, so receipt
             // 45 joins 41.
             c.fechaInicial = c.fechaFinal = QDate();
             c.ejercidos = c.cancelados = false;
         },
         {41, 45}},
        {"segundo nivel de cuenta", [](auto& c) { c.nivelesCuenta = {"", "02"}; }, {41}},
        {"primer y tercer nivel", [](auto& c) { c.nivelesCuenta = {"5101", "", "002"}; }, {41, 42}},
        {"nivel de centro de costo", [](auto& c) { c.nivelesCCosto = {"02"}; }, {42}},
        {"rango de centros de costo", [](auto& c) { c.nivelesCCosto = {"", "02-03"}; }, {41, 42}},
        {"tipo 2", [](auto& c) { c.tipo = 2; }, {42}},
        {"tipo 10, todos", [](auto& c) { c.tipo = 10; }, {41, 42, 43}},
        {"folios por rango", [](auto& c) { c.folios = QStringLiteral("42-44"); }, {42, 43}},
        {"folios por lista", [](auto& c) { c.folios = QStringLiteral("43,41"); }, {41, 43}},
        {"beneficiario con comilla", [](auto& c) { c.beneficiario = QStringLiteral("O'BRIEN"); }, {41}},
        {"beneficiario con %", [](auto& c) { c.beneficiario = QStringLiteral("100%"); }, {41}},
        {"un % solo no es comodin", [](auto& c) { c.beneficiario = QStringLiteral("%"); }, {41}},
        {"un _ solo no es comodin", [](auto& c) { c.beneficiario = QStringLiteral("_"); }, {}},
    };
    for (const Caso& k : casos) {
        // Built again for each case, so no change leaks into the next one.
        CriteriosRecibosOficiales c = Marzo();
        k.ajusta(c);
        for (FormatoRecibosOficiales f : {FormatoRecibosOficiales::Resumen, FormatoRecibosOficiales::Detalle}) {
            c.formato = f;
            QList<int> folios = Folios(c);
            // std::unique removes only neighbouring repeats. That is enough when the lines of a
            // receipt come together; if they came back scattered, the repeat would remain and the
            // comparison would fail.
            folios.erase(std::unique(folios.begin(), folios.end()), folios.end());
            EXPECT_EQ(folios, k.folios) << k.nombre << (f == FormatoRecibosOficiales::Resumen ? " resumen" : " detalle");
        }
    }
    // Budgets checked by account only: a cost-centre filter typed before counts for nothing.
    Parametros().EMP_PttosValidarSoloCuenta = true;
    CriteriosRecibosOficiales c = Marzo();
    c.nivelesCCosto = {"02"};
    // The same filter gave just receipt 42 in the table above; now all three come out, so it is
    // ignored and not treated as an error.
    EXPECT_EQ(Folios(c), (QList<int>{41, 42, 43}));
}

// Checks the full layout: headings by status, the receipt's own lines, its account lines with
// their budget columns, and the totals.
TEST_P(ReporteRecibosOficiales, DetalleConGruposYTotales)
{
    CriteriosRecibosOficiales c = Marzo();
    c.formato = FormatoRecibosOficiales::Detalle;
    ASSERT_EQ(recibos::ImprimeRecibosOficiales(con, c), FinReporteRecibos::Impreso);
    const QStringList l = LineasPdf();
    const QString todo = l.join('\n');
    EXPECT_TRUE(l.contains(QStringLiteral("REPORTE DE RECIBOS OFICIALES del 1 al 31 de Marzo de 2026"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Cuenta C. Costo Asignado Ejercido Comprometido Importe Saldo"))) << Texto(l);
    // The groups in status order, each with its heading; the first one too.
    const qsizetype comp = l.indexOf(QStringLiteral("COMPROMETIDOS")), ejer = l.indexOf(QStringLiteral("EJERCIDOS")),
                    canc = l.indexOf(QStringLiteral("CANCELADOS"));
    // A heading that is not found gives -1, so the chain of comparisons also proves that the three
    // are present.
    EXPECT_TRUE(comp >= 0 && comp < ejer && ejer < canc) << Texto(l);
    // Receipt 41 has no policy and no exercised date: the date's place is empty and nothing
    // follows the dash. Receipt 42, on the next check, shows both.
    EXPECT_TRUE(l.contains(QStringLiteral("41 4100 02/03/2026 TESORERIA PAGO D -"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("42 4200 03/03/2026 TESORERIA PAGO 20/03/2026 D - 15"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("RECIBO 41 O'BRIEN 100% SA"))) << Texto(l);
    // The three 0.00 come from columns for which the seeded rows give no amount; the 5,000.00 is
    // the assigned sum.
    EXPECT_TRUE(l.contains(QStringLiteral("5101 01 001 01 02 03 5,000.00 0.00 0.00 1,000.25 0.00"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("5101 01 002 02 02 03 5,000.00 0.00 0.00 99,999,999.99 0.00"))) << Texto(l);
    // Only the receipt of two lines has its total; the grand total counts every line.
    EXPECT_EQ(todo.count(QStringLiteral("Total Recibo")), 1) << Texto(l);
    // Receipts 42 and 43 have a single line, which would merely repeat as a total, so the count
    // above expects one total in all.
    EXPECT_TRUE(l.contains(QStringLiteral("Total Recibo 1,200.35"))) << Texto(l);
    // 1,000.25 + 200.10 + 99,999,999.99 + 50.00, across the three status groups.
    EXPECT_TRUE(l.contains(QStringLiteral("Total General 100,001,250.34"))) << Texto(l);
}

// Compares the two layouts that leave something out: the summary has no account lines or totals,
// and the support one keeps lines and totals but drops the budget columns.
TEST_P(ReporteRecibosOficiales, ResumenYSoporte)
{
    CriteriosRecibosOficiales c = Marzo();
    ASSERT_EQ(recibos::ImprimeRecibosOficiales(con, c), FinReporteRecibos::Impreso);
    QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("RECIBO 42 PAPELERA DEL NORTE"))) << Texto(l);
    // The word is searched in the joined text, so neither a receipt's total nor the general one
    // may appear anywhere.
    EXPECT_FALSE(l.join('\n').contains(QStringLiteral("Total"))) << Texto(l);
    EXPECT_FALSE(l.join('\n').contains(QStringLiteral("5101 01"))) << Texto(l);
    EXPECT_FALSE(l.join('\n').contains(QStringLiteral("Cuenta C. Costo"))) << Texto(l);

    // The support layout wins over the detail one: keys and the amount only.
    c.formato = FormatoRecibosOficiales::Soporte;
    ASSERT_EQ(recibos::ImprimeRecibosOficiales(con, c), FinReporteRecibos::Impreso);
    l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("Cuenta C. Costo Importe"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("5101 02 002 01 03 01 200.10"))) << Texto(l);
    // The comparison takes the whole line, so it also proves that the policy type and the dash of
    // the detail layout are gone.
    EXPECT_TRUE(l.contains(QStringLiteral("41 4100 02/03/2026 TESORERIA PAGO"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total Recibo 1,200.35"))) << Texto(l);
    EXPECT_TRUE(l.contains(QStringLiteral("Total General 100,001,250.34"))) << Texto(l);
}

// Lines whose sum lies past the money type: the receipt's total and the grand total print blank
// and the notice follows once, never a total short of a line; the other receipt keeps its total.
TEST_P(ReporteRecibosOficiales, TotalesQueNoCabenSeDejanEnBlanco)
{
    for (int renglon = 2; renglon <= 11; ++renglon)
        Inserta(QStringLiteral("INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Renglon, SPD_Cuenta, SPD_CCosto, "
                               "SPD_ImporteActual) VALUES (42, ?, '5101 01 002', '02 02 03', 99999999999999.99)"),
                {renglon});
    for (FormatoRecibosOficiales f : {FormatoRecibosOficiales::Detalle, FormatoRecibosOficiales::Soporte}) {
        CriteriosRecibosOficiales c = Marzo();
        c.formato = f;
        // The messages are emptied before each layout, so each one must give its own notice, once.
        dialogos.Limpia();
        ASSERT_EQ(recibos::ImprimeRecibosOficiales(con, c), FinReporteRecibos::Impreso);
        const QStringList l = LineasPdf();
        EXPECT_TRUE(l.contains(QStringLiteral("Total Recibo 1,200.35"))) << Texto(l);
        // A list's contains looks for an equal line, so these two checks ask for the labels with
        // no amount after them.
        EXPECT_TRUE(l.contains(QStringLiteral("Total Recibo"))) << Texto(l);
        EXPECT_TRUE(l.contains(QStringLiteral("Total General"))) << Texto(l);
        // Three in all: the totals of receipts 41 and 42 and the general one. Receipt 43 has one
        // line and adds none.
        EXPECT_EQ(l.join('\n').count(QStringLiteral("Total")), 3) << Texto(l);
        EXPECT_EQ(dialogos.Textos(), QStringList{reportes_tesoreria::kTotalesExcedidos});
    }
}

// Neither case prints, but they differ: with no status ticked the criteria are incomplete, while
// an unused type is a valid question without an answer.
TEST_P(ReporteRecibosOficiales, SinEstatusOSinRecibosNoImprime)
{
    CriteriosRecibosOficiales c = Marzo();
    c.comprometidos = c.ejercidos = c.cancelados = false;
    EXPECT_EQ(recibos::ImprimeRecibosOficiales(con, c), FinReporteRecibos::SinEstatus);
    c = Marzo();
    // No seeded receipt is of type 9. It is not the same as 10, which takes every type.
    c.tipo = 9;
    EXPECT_EQ(recibos::ImprimeRecibosOficiales(con, c), FinReporteRecibos::SinDatos);
    EXPECT_FALSE(HayDocumento());
    // The messages of both calls are kept in order, so the first belongs to the missing status and
    // the second to the empty result.
    ASSERT_EQ(dialogos.mostrados.size(), 2u);
    EXPECT_EQ(dialogos.mostrados[0].texto, recibos::textos::kSinEstatusRecibos);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("ERROR"));
    EXPECT_EQ(dialogos.mostrados[1].texto, recibos::textos::kSinRecibosOficiales);
    // The spaces at both ends are part of the title and count in the comparison.
    EXPECT_EQ(dialogos.mostrados[1].titulo, QStringLiteral(" No hay Registros "));
}

// Follows one window through its whole use: opening, the account filter that ticks the detail box,
// and three prints that fail in different ways. After each of those the Imprimiendo flag must be
// down again.
TEST_P(ReporteRecibosOficiales, VentanaConSusNivelesYSuBanderaDeImpresion)
{
    RegistraFormasTesoreria();
    // The level names are set before the window opens, because its labels are checked against them
    // as soon as it is shown. They count from 1 here and from 0 in the window, so level 1 appears
    // in lblCuenta[0].
    Parametros().EMP_CtaNivel[1] = QStringLiteral("Cuenta");
    Parametros().EMP_CtaNivel[2] = QStringLiteral("Subcuenta");
    auto* f = qobject_cast<recibos::SReporteRecibosOficiales*>(AbreForma(
        QStringLiteral("SReporteRecibosOficiales"), QStringLiteral("MNUREPORTERECIBOSOFICIALES"), {}, Presentacion::Propia));
    ASSERT_TRUE(f);
    f->resize(1366, 768);
    f->show();
    QApplication::processEvents();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Recibos Oficiales"));
    // Fatal, because the steps below index these boxes.
    ASSERT_EQ(f->sTxtCuenta.size(), 3);
    EXPECT_EQ(f->sTxtCentroCosto.size(), 3);
    EXPECT_EQ(f->lblCuenta[0]->text(), QStringLiteral("Cuenta"));
    EXPECT_EQ(f->lblCuenta[1]->text(), QStringLiteral("Subcuenta"));
    EXPECT_EQ(f->cboTipo->text(), QStringLiteral("Todos"));
    EXPECT_EQ(f->Criterios().tipo, recibos::kTipoReciboTodos);
    EXPECT_EQ(f->Criterios().fechaInicial, QDate::currentDate());
    f->grab().save(QStringLiteral("/tmp/SReporteRecibosOficiales.png"));

    // An account filter asks for the detail; emptying it takes it back.
    f->sTxtCuenta[1]->setFocus();
    // The letter is typed between the digits to show that the box drops it and keeps 02.
    QTest::keyClicks(f->sTxtCuenta[1], QStringLiteral("0x2"));
    EXPECT_EQ(f->sTxtCuenta[1]->CurrentText(), QStringLiteral("02"));
    // The tick is checked after Tab has left the box, once the entry is finished.
    QTest::keyClick(f->sTxtCuenta[1], Qt::Key_Tab);
    EXPECT_TRUE(f->CheckDetalle->Value());
    EXPECT_EQ(f->Criterios().formato, FormatoRecibosOficiales::Detalle);
    f->sTxtCuenta[1]->setFocus();
    // Selecting everything first makes a single Delete empty the box, and the detail tick must go
    // when it is left.
    f->sTxtCuenta[1]->selectAll();
    QTest::keyClick(f->sTxtCuenta[1], Qt::Key_Delete);
    QTest::keyClick(f->sTxtCuenta[1], Qt::Key_Tab);
    EXPECT_FALSE(f->CheckDetalle->Value());

    // No status: the message, "Comprometidos" ticked; no receipt: the message; the flag is down
    // after each.
    f->btnIMPRIMIR->click();
    EXPECT_TRUE(f->Check1[1]->Value());
    EXPECT_FALSE(f->Imprimiendo);
    // The second print gets past the status check thanks to that tick, but the dates are still
    // today's and no receipt is found.
    f->btnIMPRIMIR->click();
    EXPECT_FALSE(f->Imprimiendo);
    // Both messages in this order show that the second click went further than the first.
    EXPECT_EQ(dialogos.Textos(), (QStringList{recibos::textos::kSinEstatusRecibos, recibos::textos::kSinRecibosOficiales}));
    EXPECT_FALSE(HayDocumento());
    // A failed statement: the database error shown, nothing printed, the flag down.
    Inserta(QStringLiteral("DROP TABLE COM_VDReciboSolicPagoD"));
    dialogos.Limpia();
    f->btnIMPRIMIR->click();
    EXPECT_FALSE(f->Imprimiendo);
    // A single message, so a failed statement is not also reported as a search without receipts.
    // The texts are added to the failure to tell which others appeared.
    ASSERT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join('|').toStdString();
    EXPECT_EQ(dialogos.mostrados[0].titulo, provexa::textos::kTituloAccesoBD);
    EXPECT_FALSE(HayDocumento());
    f->close();
}

// Gives the suite its parameters; the name must be the fixture's, as in the TEST_P lines.
PROVEXA_INSTANCIA_MOTORES(ReporteRecibosOficiales);

}  // namespace
}  // namespace provexa::pruebas
