// The order-line cancellation window and the relation of released orders on screen: ticking
// lines and the totals of what stays, the save through the window, and the list's locate,
// cancelled locator and double-click reprint hook.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QStandardItemModel>

#include "budget/base_reportes.h"
#include "core/parametros.h"
#include "core/sesion.h"
#include "core/valores.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/forms/modelo_cancelacion_oc.h"
#include "purchasing/forms/relocompras.h"
#include "purchasing/forms/scancordencompraprod.h"
#include "support/claves_prueba.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Fixture for the cancellation window and the relation of released orders. It seeds one released
// order, 7, whose three lines stand in different states, so that a test can tell a pending line
// from a partly received one and from one cancelled before. Windows are built inside the tests, on
// their own stack, and use the data left here.
class VentanasCancelacionOC : public PruebaReportes {
protected:
    // The base fixture prepares the database first, and this part adds order 7, the cancellation
    // code and the parameter the windows read.
    void SetUp() override
    {
        PruebaReportes::SetUp();
        // A skip or a fatal failure in the base SetUp does not stop this function by itself.
        // Without the return, the lines below would go on to use a connection that may not be
        // there.
        if (IsSkipped() || HasFatalFailure()) return;
        // Sets a code for the purchasing department only. The general warehouse stays without one
        // on purpose, because MarcasTotalesYGrabar needs a department whose code is missing.
        FijaClavesDePrueba(*con, {{"Compras/CancelacionCompras", "ADQuisiWJ4"}});
        // Parametros() is shared by the whole process, so what is changed here has to be put back
        // in TearDown.
        Parametros().PAR_SepararIVA = true;
        // Order 7: line 1 ordered 10 with 7 received, line 2 whole, line 3 cancelled earlier.
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave, ORDC_EntregarEN, "
                               "ORDC_FechaLib, ORDC_HoraLib, ORDC_Liberada, SMSC_Tipo1SolMA, ORDC_TipoORDEN) "
                               "VALUES (7, ?, 7, 1, ?, ?, 1, 1, 1)"),
                {QDateTime(QDate(2026, 3, 2), QTime(9, 0)), QDateTime(QDate::currentDate(), QTime(10, 0)),
                 QDateTime(QDate::currentDate(), QTime(10, 0))});
        // Amounts are kept as text so that they reach the database with their written digits.
        struct L {
            int renglon;
            const char *producto, *cantidad, *saldo, *cancelada, *precio, *importe, *impuesto;
        } lineas[] = {{1, "P1", "10", "3", "0", "10", "100", "16"},
                      {2, "P2", "5", "5", "0", "2", "10", "1.6"},
                      {3, "P1", "4", "0", "4", "1", "4", "0.64"}};
        for (const L& l : lineas)
            Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, SMSD_Descripcion, "
                                   "SMSD_Cuenta, SMSD_CCostos, ORDC_Cantidad, DOC_CantSaldo, DOC_CantEntrada, "
                                   "DOC_CantCancelada, ORDC_PrecioUNITARIO, ORDC_Importe, ORDC_Impuesto, ORDC_Total) "
                                   "VALUES (7, ?, ?, 'PAPEL', '5101 01 001', '01 02 03', ?, ?, ?, ?, ?, ?, ?, 0)"),
                    {l.renglon, QString::fromLatin1(l.producto), QString::fromLatin1(l.cantidad),
                     QString::fromLatin1(l.saldo),
                     QString::number(QString::fromLatin1(l.cantidad).toDouble() - QString::fromLatin1(l.saldo).toDouble() -
                                     QString::fromLatin1(l.cancelada).toDouble()),
                     QString::fromLatin1(l.cancelada), QString::fromLatin1(l.precio),
                     QString::fromLatin1(l.importe), QString::fromLatin1(l.impuesto)});
    }
    void TearDown() override
    {
        // Closes whatever a test left on screen, so that a window does not live on into the next
        // test.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
        // Processing events does not by itself carry out deferred deletions when no event loop is
        // running, so they are sent explicitly. They have to finish before the base fixture takes
        // its resources down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Back to default parameters, so the tax setting does not leak into other suites in the
        // same process.
        Parametros() = CParametros{};
        PruebaReportes::TearDown();
    }
};

// Follows one window from load to save: the totals move with each tick, three attempts to save are
// refused for different reasons, and the fourth writes the cancellation and empties the window.
TEST_P(VentanasCancelacionOC, MarcasTotalesYGrabar)
{
    compras::SCancOrdenCOMPRAProd v;
    v.show();
    bool ok = false;
    const auto orden = compras::LeeOrdenCancelable(*con, 7, ok);
    // Both are needed: ok says the read itself worked, and orden holds the order, which is
    // dereferenced just below.
    ASSERT_TRUE(ok && orden);
    v.CargaOrden(*orden);
    auto* m = v.modelo;
    // Index of the tick cell of a row. Ticks are set through the model, as a click in the grid
    // would do, so its rules on locked rows apply.
    const auto marca = [&](int fila) { return m->index(fila, compras::ModeloCancelacionOC::kColumnaMarca); };
    // What stays: 3 x 10 and 5 x 2 with their pending tax (4.80 and 1.60).
    EXPECT_EQ(v.lblTOTAL->text(), QStringLiteral("46.40"));
    // Column 2 shows the quantity still pending, 3, and not the 10 that were ordered.
    EXPECT_EQ(m->data(m->index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("3"));
    // The cancelled line comes ticked and is locked; the others can be ticked.
    EXPECT_EQ(m->data(marca(2), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(m->flags(marca(2)) & Qt::ItemIsUserCheckable);
    // The flags only inform the view; the model must refuse the change as well when it is asked
    // directly.
    EXPECT_FALSE(m->setData(marca(2), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(v.txtPassword->isEnabled());

    ASSERT_TRUE(m->setData(marca(0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(v.lblSubTOTAL->text(), QStringLiteral("10.00"));
    EXPECT_EQ(v.lblTOTAL->text(), QStringLiteral("11.60"));
    EXPECT_TRUE(v.txtPassword->isEnabled() && v.txtMotivo->isEnabled());
    // Unticking has to bring back the exact first total, which shows that the sums do not drift as
    // marks come and go. The line is then ticked again because the save below needs it.
    ASSERT_TRUE(m->setData(marca(0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(v.lblTOTAL->text(), QStringLiteral("46.40"));
    ASSERT_TRUE(m->setData(marca(0), Qt::Checked, Qt::CheckStateRole));

    // The picture is taken only when the environment variable names a folder, so an ordinary run
    // writes no file.
    if (const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS"); !carpeta.isEmpty()) {
        EXPECT_TRUE(v.grab().save(carpeta + QStringLiteral("/SCancOrdenCOMPRAProd.png")));
    }

    // No department, a department whose code nobody has set (it says so), then a wrong code:
    // refused, nothing written.
    v.txtPassword->setText(QStringLiteral("ADQuisiWJ4"));
    // With the right code typed but no department chosen, the missing department is what gets
    // reported.
    EXPECT_FALSE(v.Grabar());
    // Option 0 is the general warehouse, which has no code set, so the notice is about the setting
    // and not about what the user typed.
    v.optCancelEn[0]->setChecked(true);
    EXPECT_FALSE(v.Grabar());
    v.optCancelEn[2]->setChecked(true);
    // The same letters in lower case are refused: the comparison respects case.
    v.txtPassword->setText(QStringLiteral("adquisiwj4"));
    EXPECT_FALSE(v.Grabar());
    // The notice must name the setting that is missing and point to the administrator, since the
    // user at the window cannot solve it alone. For a department with its code set, the same
    // function returns an empty text.
    const QString sinFijar = compras::AvisoCancelacionSinClave(*con, compras::DepartamentoCancelacion::AlmacenGeneral);
    EXPECT_TRUE(sinFijar.contains(QStringLiteral("Compras/CancelacionAlmacenGeneral"))) << sinFijar.toStdString();
    EXPECT_TRUE(sinFijar.contains(QStringLiteral("administrador"))) << sinFijar.toStdString();
    EXPECT_TRUE(compras::AvisoCancelacionSinClave(*con, compras::DepartamentoCancelacion::Compras).isEmpty());
    // Comparing the complete list fixes the order of the three refusals and shows that each gave a
    // single message.
    EXPECT_EQ(dialogos.Textos(),
              (QStringList{compras::kSinDepartamentoCancelacion, sinFijar, compras::kClaveCancelacionIncorrecta}));
    v.txtPassword->setText(QStringLiteral("ADQuisiWJ4"));
    v.txtMotivo->setText(QStringLiteral("SOBRANTE"));
    ASSERT_TRUE(v.Grabar());
    // After a save the window is empty again, with a blank total and not 0.00, so the same order
    // cannot be saved twice by a second press.
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_TRUE(v.lblTOTAL->text().isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT DOC_CantCancelada FROM COM_OrdenCOMPRAD WHERE ORDC_Renglon = 1")).toDouble(), 3.0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT DAT_Motivo FROM COM_OrdenCompraD_DatosCancel")).toString(), QStringLiteral("SOBRANTE"));
}

// Checks the answer to each kind of order number, using one window for all the cases so that what
// an earlier case loaded is still there for the next.
TEST_P(VentanasCancelacionOC, FolioDeLaOrden)
{
    Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave, ORDC_EstatusC) "
                           "VALUES (8, ?, 7, 'C')"),
            {QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
    compras::SCancOrdenCOMPRAProd v;
    v.show();
    struct Caso {
        long folio;
        bool acepta;
        const char* mensaje;
        int renglones;
    } casos[] = {
        {0, false, "Debe de especificar el Folio de la Orden de Compra...", 0},
        {99, false, "NO EXISTE ese Folio de Orden de Compra...", 0},
        {7, true, "", 3},
        // A cancelled order clears what was loaded.
        {8, false, "La ORDEN DE COMPRA fué CANCELADA anteriormente, Verifique...", 0},
    };
    // The order of the cases matters: 8 comes right after 7, so its expected 0 rows prove that the
    // three lines of order 7 were removed. Messages are cleared on each turn, and an accepted
    // order must show none.
    for (const Caso& c : casos) {
        dialogos.Limpia();
        EXPECT_EQ(v.ValidaFolio(c.folio), c.acepta) << c.folio;
        EXPECT_EQ(dialogos.Textos().join(QString()), QString::fromUtf8(c.mensaje)) << c.folio;
        EXPECT_EQ(v.modelo->rowCount(), c.renglones) << c.folio;
    }
}

// Runs the relation over two released orders, 7 from SetUp and 123 added here for another
// supplier, and replaces the window's two outside steps, the locator dialog and the reprint, with
// functions of the test.
TEST_P(VentanasCancelacionOC, RelacionLocalizaYReimprime)
{
    Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave, ORDC_EntregarEN, "
                           "ORDC_FechaLib, ORDC_HoraLib, ORDC_Liberada) VALUES (123, ?, 8, 1, ?, ?, 1)"),
            {QDateTime(QDate(2026, 3, 2), QTime(9, 0)), QDateTime(QDate::currentDate(), QTime(11, 0)),
             QDateTime(QDate::currentDate(), QTime(11, 0))});
    Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) "
                           "VALUES (123, 1, 'P1', 5)"));
    compras::RelOCompras v;
    v.show();
    std::vector<long> reimpresas;
    // The hook only notes the order number, so nothing is printed. It keeps a reference to the
    // local vector, which was declared after the window but is used only while the test runs.
    v.ReimprimeOC = [&](long folio) { reimpresas.push_back(folio); };
    ASSERT_TRUE(v.Procesar());
    ASSERT_EQ(v.modelo->rowCount(), 2);
    EXPECT_EQ(v.lblSolicitudes->Caption(), QStringLiteral("2"));
    EXPECT_TRUE(v.BtnLOCALIZAR->isEnabled() && v.btnIMPRIMIR->isEnabled());

    // Locate order 123 (shown as 000123); then a cancelled locator runs that search again.
    v.PideBusqueda = [] { return std::pair<int, long>{2, 123}; };
    v.Localizar();
    EXPECT_EQ(v.modelo->item(v.FG->currentIndex().row(), 0)->text(), QStringLiteral("000123"));
    // The selection is moved away from the order found. Otherwise the next check would pass even
    // if the cancelled locator did nothing.
    v.FG->setCurrentIndex(v.modelo->index(0, 0));
    // A first value of -1 stands for a cancelled locator, and the 0 beside it must not be taken as
    // the order to look for.
    v.PideBusqueda = [] { return std::pair<int, long>{-1, 0}; };
    v.Localizar();
    EXPECT_EQ(v.FG->currentIndex().row(), 1);

    // The signal is emitted directly, with no need for mouse positions. The hook must receive the
    // number 123, although the cell shows 000123.
    emit v.FG->doubleClicked(v.FG->currentIndex());
    EXPECT_EQ(reimpresas, std::vector<long>{123});

    // A supplier with no released order: the list empties and says so.
    dialogos.Limpia();
    v.txtProv->setText(99);
    // Procesar returns false when nothing is found. The rows of the earlier search must go too, or
    // the user would see orders of another supplier under this filter.
    EXPECT_FALSE(v.Procesar());
    EXPECT_EQ(v.modelo->rowCount(), 0);
    EXPECT_FALSE(v.BtnLOCALIZAR->isEnabled());
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::kSinOrdenesLiberadas});
}

// An order whose lines sum past the money type shows no amount in the relation (never 0.00 or a
// wrapped-round figure), and the user is told once; the other orders keep theirs.
TEST_P(VentanasCancelacionOC, RelacionConUnaOrdenQueNoCabeLaMuestraSinImporte)
{
    // Two orders with the same header data, so the only difference between them is the size of
    // their lines.
    for (int folio : {123, 124})
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRA (SMSC_FolioORC, ORDC_FechaELAB, PRO_Clave, ORDC_EntregarEN, "
                               "ORDC_FechaLib, ORDC_HoraLib, ORDC_Liberada) VALUES (?, ?, 8, 1, ?, ?, 1)"),
                {folio, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), QDateTime(QDate::currentDate(), QTime(11, 0)),
                 QDateTime(QDate::currentDate(), QTime(11, 0))});
    Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) "
                           "VALUES (123, 1, 'P1', 5)"));
    // Each line fits its column, but ten of them add up to 999,999,999,999,990, which is more than
    // the money type holds.
    for (int r = 1; r <= 10; ++r)
        Inserta(QStringLiteral("INSERT INTO COM_OrdenCOMPRAD (SMSC_FolioORC, ORDC_Renglon, PRD_Codigo, ORDC_Total) "
                               "VALUES (124, ?, 'P1', '99999999999999')"),
                {r});
    compras::RelOCompras v;
    v.show();
    dialogos.Limpia();
    // One order without an amount does not make the whole query fail.
    ASSERT_TRUE(v.Procesar());
    // Pairs of order and amount, compared as complete texts and wherever they appear. "000124="
    // matches only a blank amount, since a zero would give "000124=0.00".
    QStringList importes;
    for (int f = 0; f < v.modelo->rowCount(); ++f)
        importes << v.modelo->item(f, 0)->text() + QLatin1Char('=') + v.modelo->item(f, 1)->text();
    EXPECT_TRUE(importes.contains(QStringLiteral("000123=5.00"))) << importes.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(importes.contains(QStringLiteral("000124="))) << importes.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(dialogos.Textos(), QStringList{textos_importes::kTotalExcedido});
}

TEST_P(VentanasCancelacionOC, UnTotalQueNoCabeSeMuestraEnBlancoConAviso)
{
    // Ten lines at the largest amount a column holds: their sum is beyond the money type.
    compras::OrdenCancelable o;
    // The order is built in memory and not read from the database, because loading it into the
    // window is enough to calculate the totals.
    o.folio = 9;
    for (int i = 1; i <= 10; ++i) {
        compras::RenglonOC r;
        r.renglon = i;
        // 10000 ten-thousandths are a quantity of 1. With the pending quantity equal to the
        // ordered one, each line counts with its full amount.
        r.cantidad = r.saldo = Moneda::DeDiezmilesimos(10000);
        r.unitario = r.importe = r.total = Moneda::MaximoColumna();
        o.renglones.push_back(r);
    }
    compras::SCancOrdenCOMPRAProd v;
    v.show();
    dialogos.Limpia();
    v.CargaOrden(o);
    // The three labels go blank together, even the tax, which no line here sets. A lone figure
    // beside two blanks could be read as a valid total.
    EXPECT_TRUE(v.lblSubTOTAL->text().isEmpty());
    EXPECT_TRUE(v.lblImpuesto->text().isEmpty());
    EXPECT_TRUE(v.lblTOTAL->text().isEmpty());
    EXPECT_EQ(dialogos.Textos(), QStringList{compras::kTotalCancelacionExcede});
    // One ticked: the nine that stay fit, to the cent.
    auto* m = v.modelo;
    // Nine lines read 900,000,000,000,000.00 and ten do not fit, so the limit of the money type
    // lies between those sums.
    ASSERT_TRUE(m->setData(m->index(0, compras::ModeloCancelacionOC::kColumnaMarca), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(v.lblSubTOTAL->text(), QStringLiteral("900,000,000,000,000.00"));
    EXPECT_EQ(v.lblTOTAL->text(), QStringLiteral("900,000,000,000,000.00"));
    // Still the one message from the load: recalculating with totals that fit adds no other.
    EXPECT_EQ(dialogos.Textos().size(), 1);
}

TEST_P(VentanasCancelacionOC, ImportesYTotalesAlCentavoConSigno)
{
    // One line pending whole: its amount and tax in the grid and the totals of what stays, from
    // their exact digits (a double shows 99,999,999,999,999.98 for the first), halves away from
    // zero, a negative sign kept and never shown on a zero.
    struct Caso {
        // The first pair is the input; next come the grid cells for amount and total, then the
        // three labels. The two formats differ below one: the grid writes 0.01 where the labels
        // write .01.
        const char *importe, *impuesto;
        const char *celdaImporte, *celdaTotal;
        const char *subtotal, *iva, *total;
    } casos[] = {
        {"99999999999999.99", "0.01", "99,999,999,999,999.99", "100,000,000,000,000.00", "99,999,999,999,999.99", ".01",
         "100,000,000,000,000.00"},
        {"0.005", "0", "0.01", "0.01", ".01", ".00", ".01"},
        {"-10.5", "-1.68", "-10.50", "-12.18", "-10.50", "-1.68", "-12.18"},
        {"-0.004", "0", "0.00", "0.00", ".00", ".00", ".00"},
        {"0", "0", "0.00", "0.00", ".00", ".00", ".00"},
    };
    compras::SCancOrdenCOMPRAProd v;
    v.show();
    for (const Caso& c : casos) {
        compras::OrdenCancelable o;
        o.folio = 9;
        compras::RenglonOC r;
        r.renglon = 1;
        // Ordered and pending are both 1, so no proportion is applied and any difference in the
        // figures comes from the formatting.
        r.cantidad = r.saldo = Moneda::DeDiezmilesimos(10000);
        r.unitario = r.importe = TextoAMoneda(QString::fromLatin1(c.importe));
        r.impuesto = TextoAMoneda(QString::fromLatin1(c.impuesto));
        // The sum is made in whole ten-thousandths, without passing through a double, so the
        // expected total keeps its last digit: 99,999,999,999,999.99 plus 0.01 is exactly
        // 100,000,000,000,000.00.
        r.total = Moneda::DeDiezmilesimos(r.importe.Diezmilesimos() + r.impuesto.Diezmilesimos());
        o.renglones.push_back(r);
        // Loading again replaces the previous order, which is why row 0 is always the line of the
        // current case.
        v.CargaOrden(o);
        const auto celda = [&](int columna) { return v.modelo->data(v.modelo->index(0, columna), Qt::DisplayRole).toString(); };
        EXPECT_EQ(celda(7), QString::fromLatin1(c.celdaImporte)) << c.importe;
        EXPECT_EQ(celda(10), QString::fromLatin1(c.celdaTotal)) << c.importe;
        EXPECT_EQ(v.lblSubTOTAL->text(), QString::fromLatin1(c.subtotal)) << c.importe;
        EXPECT_EQ(v.lblImpuesto->text(), QString::fromLatin1(c.iva)) << c.importe;
        EXPECT_EQ(v.lblTOTAL->text(), QString::fromLatin1(c.total)) << c.importe;
    }
    // Not even the largest case counts as an overflow, so no notice may appear.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

}  // namespace

// TEST_P only defines the tests; this line supplies the parameters they run with. A new fixture in
// this file needs its own.
PROVEXA_INSTANCIA_MOTORES(VentanasCancelacionOC);
