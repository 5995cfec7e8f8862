// The report windows of committed budget, goals and requisitions: what they show when they
// open, what the typed filters become and what their print button prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include "base_reportes.h"
#include "budget/forms/frm_reporte_comprometido.h"
#include "budget/forms/frm_reporte_requisiciones.h"
#include "budget/forms/frm_reportes_metas.h"
#include "core/parametros.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// Opens the report windows on a few inserted rows, sets filters much as a user would, clicks print
// and compares the printed lines with the expected text. Rows go in before the window is built and
// filters are set before the click, because the print is read back afterwards through Cuerpo() or
// LineasPdf(). Muestra() gives the window the activation that the focus checks rely on, and
// Teclea() ends with Enter, after which the padded text is checked. The tests on tab order and
// level names print nothing and look at the focus chain and the labels.
class FrmReportesDeDocumentos : public PruebaReportes {
protected:
    // Shows the window active, so that the focus moves as the user sees it.
    static void Muestra(QWidget* w)
    {
        w->show();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
    }
    // Types into a field and leaves it with Enter.
    static void Teclea(controles::sText* c, const QString& texto)
    {
        // keyClicks() sends its keys to the field without giving it the focus, so the focus is set
        // first for the field to have one to lose.
        c->setFocus();
        QTest::keyClicks(c, texto);
        QTest::keyClick(c, Qt::Key_Return);
    }
};

TEST_P(FrmReportesDeDocumentos, Comprometido)
{
    // One receipt with two lines on different accounts, 40 on 5101 01 002 and 60 on 5101 01 001,
    // so that an account filter without effect would show as a total of 100 instead of 40.
    Inserta(QStringLiteral(
        "INSERT INTO COM_VDReciboSolicPago (SPA_Folio, SPA_Referencia, SPA_Estatus, SPA_FechaComprometido, SPA_Nombre) "
        "VALUES (31, 4455, '', '2026-03-02 00:00:00', 'RECIBO UNO');"
        "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Cuenta, SPD_CCosto, SPD_ImporteActual) "
        "VALUES (31, '5101 01 002', '01 02 03', 40);"
        "INSERT INTO COM_VDReciboSolicPagoD (SPA_Folio, SPD_Cuenta, SPD_CCosto, SPD_ImporteActual) "
        "VALUES (31, '5101 01 001', '01 02 03', 60)"));
    // The test closes the window and does not delete it; QPointer turns null if the window is
    // destroyed, where a plain pointer would dangle.
    QPointer<frmReporteComprometido> f = new frmReporteComprometido;
    Muestra(f);
    ASSERT_EQ(f->sTxtCuenta.size(), 3);
    ASSERT_EQ(f->sTxtCentroCosto.size(), 3);
    EXPECT_EQ(f->txtFechaINI->Text().toDate(), QDate::currentDate());
    EXPECT_TRUE(f->OptComprometido->isChecked());
    EXPECT_TRUE(f->opOrdenado[0]->isChecked());

    // The start date opens at today, so the period is set to March 2026 to take in the receipt
    // dated the 2nd.
    f->txtFechaINI->setText(QDate(2026, 3, 1));
    f->txtFechaFIN->setText(QDate(2026, 3, 31));
    // The third account level takes only digits, "," and "-", and its zeros.
    Teclea(f->sTxtCuenta[2], QStringLiteral("2x"));
    EXPECT_EQ(f->sTxtCuenta[2]->CurrentText(), QStringLiteral("002"));
    f->opOrdenado[2]->setChecked(true);
    f->btnIMPRIMIR->click();
    // Level 002 leaves just the line of 40, which makes up both the type total and the general
    // total. The body is compared whole, so an extra line or another order fails too.
    EXPECT_EQ(Texto(Cuerpo()), Texto({"TIPO: RECIBOS OFICIALES", "31 4455 02/03/2026 RECIBO UNO 40.00", "--------------",
                                      "TOTAL TIPO 40.00", "--------------", "TOTAL GENERAL 40.00"}));
    EXPECT_TRUE(f->btnIMPRIMIR->isEnabled());
    f->close();
}

TEST_P(FrmReportesDeDocumentos, ElFiltroEncabezaLaTabulacion)
{
    // The window opens in the first account box; Tab runs through the levels, then the rest.
    QPointer<frmReporteComprometido> f = new frmReporteComprometido;
    Muestra(f);
    // focusWidget() is null while no window of the application is active, and the next line
    // dereferences it.
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "sTxtCuenta(0)");
    QStringList orden;
    // The walk starts after the first account box and stops when the chain comes round to it or
    // seven names are gathered. The chain also holds widgets that Tab passes over, hence the test
    // of focus policy and visibility.
    for (QWidget* w = f->sTxtCuenta[0]->nextInFocusChain(); w != f->sTxtCuenta[0] && orden.size() < 7;
         w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible()) orden << w->objectName();
    EXPECT_EQ(Texto(orden), Texto({"sTxtCuenta(1)", "sTxtCuenta(2)", "sTxtCentroCosto(0)", "sTxtCentroCosto(1)",
                                   "sTxtCentroCosto(2)", "txtFechaINI", "txtFechaFIN"}));
    f->close();
}

TEST_P(FrmReportesDeDocumentos, NombresDeLosNivelesDelFiltro)
{
    // The deeper levels take their names only when the second account level (the first
    // cost-centre level) has one.
    const struct {
        const char* caso;
        QStringList cuenta, ccosto;
        QStringList lblCuenta, lblCCosto;
    } casos[] = {
        {"no names", {"", "", ""}, {"", "", ""}, {"Nivel 1", "Nivel 2", "Nivel 3"}, {"Nivel 1", "Nivel 2", "Nivel 3"}},
        {"every name",
         {"Mayor", "Sub", "Subsub"},
         {"Direccion", "Depto", "Area"},
         {"Mayor", "Sub", "Subsub"},
         {"Direccion", "Depto", "Area"}},
        {"second account name and first cost-centre name missing",
         {"Mayor", "", "Subsub"},
         {"", "Depto", "Area"},
         {"Mayor", "Nivel 2", "Nivel 3"},
         {"Nivel 1", "Nivel 2", "Nivel 3"}},
        {"a deeper level without a name",
         {"", "Sub", ""},
         {"Direccion", "", "Area"},
         {"Nivel 1", "Sub", ""},
         {"Direccion", "", "Area"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (int i = 0; i < 3; ++i) {
            // The parameters count levels from 1, the table and the labels from 0.
            Parametros().EMP_CtaNivel[i + 1] = c.cuenta[i];
            Parametros().EMP_CCNivel[i + 1] = c.ccosto[i];
        }
        // Built after the names are set, and anew for each case, because the labels are read
        // straight after construction without showing the window.
        frmReporteComprometido f;
        QStringList cuenta, ccosto;
        for (QLabel* l : f.lblCuenta) cuenta << l->text();
        for (QLabel* l : f.lblCCosto) ccosto << l->text();
        EXPECT_EQ(Texto(cuenta), Texto(c.lblCuenta));
        EXPECT_EQ(Texto(ccosto), Texto(c.lblCCosto));
    }
}

TEST_P(FrmReportesDeDocumentos, Metas)
{
    Inserta(QStringLiteral(
        "INSERT INTO PPT_Metas (MET_CCostos, MET_Clave, MET_Descripcion, MET_Meta) VALUES ('01', 1, 'META', 3);"
        "INSERT INTO PPT_Actividades (ACT_CCostos, ACT_Meta, ACT_Clave, ACT_Descripcion, ACT_NoEventos, ACT_Costo, "
        "ACT_Trim1) VALUES ('01', 1, 1, 'ACTIVIDAD', 4, 80, 3)"));
    QPointer<frmMetasYActividadesAvanceRep> f = new frmMetasYActividadesAvanceRep;
    Muestra(f);
    // Stops the test if the box is missing, since it is dereferenced further down; the plan window
    // below does lack it.
    ASSERT_TRUE(f->chkImportes);
    // A lone 1 takes the zeros of the first cost-centre level; letters are not taken.
    Teclea(f->txtCentroCostos, QStringLiteral("1a"));
    f->txtMetas->setFocus();
    EXPECT_EQ(f->txtCentroCostos->CurrentText(), QStringLiteral("01"));
    Teclea(f->txtMetas, QStringLiteral("5-1"));
    f->btnImprimir->click();
    // The range typed backwards, 5-1, is in ascending order by the time the print is done, and
    // goal 1 falls inside it.
    EXPECT_EQ(f->txtMetas->CurrentText(), QStringLiteral("1-5"));
    const QStringList l = Cuerpo();
    // 3 events out of the 4 planned give 3 / 4 = 75.0.
    EXPECT_TRUE(l.contains(QStringLiteral("1 ACTIVIDAD 4 3 3 75.0"))) << l.join('\n').toStdString();
    // Printing again from the same window with the box ticked moves the report from events to
    // amounts, so the total carries the activity's cost of 80.
    f->chkImportes->setChecked(true);
    f->btnImprimir->click();
    EXPECT_TRUE(Cuerpo().contains(QStringLiteral("TOTAL GENERAL 80.00 0.00 0.0")));
    f->close();

    QPointer<frmMetasYActividadesReporte> plan = new frmMetasYActividadesReporte;
    Muestra(plan);
    EXPECT_EQ(plan->chkImportes, nullptr);
    plan->btnImprimir->click();
    EXPECT_TRUE(Cuerpo().contains(QStringLiteral("TOTAL GENERAL 80.00")));
    plan->close();
}

TEST_P(FrmReportesDeDocumentos, Requisiciones)
{
    // The warehouses go in as 0, 2, 1, so GENERAL coming first proves that the list is sorted and
    // not left in insertion order.
    Inserta(QStringLiteral(
        "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (0, 'RESERVADO');"
        "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (2, 'TALLER');"
        "INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES (1, 'GENERAL');"
        "INSERT INTO INV_CuerpoRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, CRQ_Fecha, CRQ_Estatus, "
        "CRQ_CuentaMayor) VALUES (1, 1, 1, 2, '2026-03-02 00:00:00', 'A', 5101);"
        "INSERT INTO INV_DetalleRequisicion (EMP_Clave, FOR_Clave, CRQ_Folio, ALM_Clave, DRQ_Consecutivo, PRD_Codigo, "
        "DRQ_Cuenta, DRQ_SubCta, DRQ_Importe) VALUES (1, 1, 1, 2, 1, 'P1', '5101 01 001', 1, 12.5)"));
    QPointer<frmReporteRequisicionesporCuenta> f = new frmReporteRequisicionesporCuenta;
    Muestra(f);
    // The reserved warehouse 0 is not offered.
    ASSERT_EQ(f->CboAlmacen->count(), 2);
    EXPECT_EQ(f->CboAlmacen->itemText(0), QStringLiteral("0001 - GENERAL"));
    EXPECT_EQ(f->CboAlmacen->currentIndex(), 0);
    // Index 1 is TALLER, the warehouse that holds the requisition.
    f->CboAlmacen->setCurrentIndex(1);
    // A level taken moves to the next box.
    Teclea(f->sTxtCuenta[0], QStringLiteral("5101"));
    EXPECT_TRUE(f->sTxtCuenta[1]->hasFocus());
    // With the start date emptied, the requisition of 2 March 2026 still has to be printed.
    f->txtFechaINI->setText(QString());
    f->btnIMPRIMIR->click();
    const QStringList l = LineasPdf();
    EXPECT_TRUE(l.contains(QStringLiteral("ALMACEN : 0002 - TALLER"))) << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("5101 01 001 MATERIALES Y SUMINISTROS 12.50")));
    EXPECT_TRUE(l.contains(QStringLiteral("TOTAL GENERAL 12.50")));
    f->close();
}

// A TEST_P suite runs only once it is instantiated, so the fixture needs this line for its tests
// to run.
PROVEXA_INSTANCIA_MOTORES(FrmReportesDeDocumentos);

}  // namespace
