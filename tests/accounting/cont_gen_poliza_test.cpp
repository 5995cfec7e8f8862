// The warehouse journal dialog Cont_GenPoliza: the choice of entry and its check box, the
// warehouse list and its value, the keys of the list, the reset that keeps the choices, a run of
// the receipts entry from the window, and the window on a 1366x768 screen; a picture of it is
// written when PROVEXA_CAPTURAS names a folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include "../budget/base_contable.h"
#include "pantalla_polizas.h"
#include "accounting/forms/cont_gen_poliza.h"
#include "accounting/forms/formas_contabilidad.h"
#include "accounting/procedimientos_contabilidad.h"
#include "core/forms/registro_formas.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/newskin.h"
#include "platform/controls/stext.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

class ContGenPolizaForma : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RegistraProcedimientosContabilidad();
        RegistraFormasContabilidad();
        CatalogoDePolizas();
        ASSERT_TRUE(con->Ejecuta(EsPostgres() ? QStringLiteral("SET session_replication_role = replica")
                                              : QStringLiteral("PRAGMA foreign_keys = OFF")));
        // The keys leave gaps so that a position cannot pass for a key: position 2 of the list is
        // warehouse 12. Warehouse 0 is there to show that its name, NINGUNO, does not reach the
        // list.
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO INV_Almacen (ALM_Clave, ALM_Nombre) VALUES "
                                                "(0, 'NINGUNO'), (2, 'OBRAS PUBLICAS'), (12, 'TALLER MUNICIPAL')")));
    }
    static QAction* HerramientaGen(ContGenPoliza& f, const char* nombre)
    {
        // The search is by object name and gives null when no action has it, so the names passed
        // must match those set on the toolbar.
        return f.Barra->findChild<QAction*>(QString::fromLatin1(nombre));
    }
};

TEST_P(ContGenPolizaForma, EntradaOSalidaAlmacenYNuevo)
{
    ASSERT_TRUE(FormaRegistrada(QStringLiteral("Cont_GenPoliza")));
    // The guarded pointer turns null by itself if the form is destroyed.
    QPointer<QWidget> w = AbreForma(QStringLiteral("Cont_GenPoliza"));
    auto* f = qobject_cast<ContGenPoliza*>(w.data());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Póliza para Vantrel"));
    EXPECT_EQ(f->Encabezado1->Caption(), QStringLiteral("GENERACION DE POLIZA CONTABLE  DE ENTRADAS Y SALIDAS"));
    f->show();
    // Qt reports a focus widget only for the active window, so the focus checks at the end depend
    // on this call.
    QApplication::setActiveWindow(f);
    auto* entrada = f->findChild<QRadioButton*>(QStringLiteral("optTipoPoliza(0)"));
    auto* salida = f->findChild<QRadioButton*>(QStringLiteral("optTipoPoliza(1)"));
    auto* casilla = f->findChild<QCheckBox*>(QStringLiteral("chkDescomprometer"));
    auto* almacen = f->findChild<QComboBox*>(QStringLiteral("cboAlmacen"));
    ASSERT_TRUE(entrada && salida && casilla && almacen);
    EXPECT_EQ(entrada->text(), QStringLiteral("Poliza de Entrada"));
    EXPECT_EQ(salida->text(), QStringLiteral("Poliza de Salida"));
    EXPECT_EQ(casilla->text(), QStringLiteral("Descomprometer ordenes de compra"));

    // On opening: receipts, the box hidden, all warehouses.
    EXPECT_TRUE(entrada->isChecked());
    // A child of an unshown window is never visible, so this check says something only because the
    // form was shown before.
    EXPECT_FALSE(casilla->isVisible());
    QStringList lista;
    for (int i = 0; i < almacen->count(); ++i) lista << almacen->itemText(i);
    EXPECT_EQ(lista, (QStringList{"0000 - Todos", "0002 - OBRAS PUBLICAS", "0012 - TALLER MUNICIPAL"}));
    EXPECT_EQ(almacen->currentIndex(), 0);
    EXPECT_EQ(f->Almacen(), 0);
    almacen->setCurrentIndex(2);
    EXPECT_EQ(f->Almacen(), 12);

    // The box shows with the issues entry only, and comes back unmarked.
    QTest::mouseClick(salida, Qt::LeftButton);
    EXPECT_TRUE(casilla->isVisible());
    // The mark is set just before going back to receipts, so the checks that follow tell a cleared
    // box from one that was merely hidden.
    casilla->setChecked(true);
    QTest::mouseClick(entrada, Qt::LeftButton);
    EXPECT_FALSE(casilla->isVisible());
    EXPECT_FALSE(casilla->isChecked());
    QTest::mouseClick(salida, Qt::LeftButton);
    EXPECT_TRUE(casilla->isVisible());
    EXPECT_FALSE(casilla->isChecked());

    // Nuevo keeps the choice, the warehouse, the box and the type.
    casilla->setChecked(true);
    f->txtTipo->setText(QStringLiteral("E"));
    f->txtNumero->setText(15);
    HerramientaGen(*f, "Nuevo")->trigger();
    EXPECT_TRUE(salida->isChecked());
    EXPECT_EQ(f->Almacen(), 12);
    EXPECT_TRUE(casilla->isChecked());
    EXPECT_EQ(f->txtTipo->text(), QStringLiteral("E"));
    // The number is the one value set above that Nuevo clears.
    EXPECT_TRUE(f->txtNumero->text().isEmpty());

    // Enter and Esc in the list move the focus on and back.
    almacen->setFocus();
    QTest::keyClick(almacen, Qt::Key_Return);
    // The widget Enter leads to is remembered, so that Esc can be shown to land on a different one
    // instead of moving forward as well.
    QWidget* siguiente = QApplication::focusWidget();
    EXPECT_NE(siguiente, almacen);
    almacen->setFocus();
    QTest::keyClick(almacen, Qt::Key_Escape);
    EXPECT_NE(QApplication::focusWidget(), almacen);
    EXPECT_NE(QApplication::focusWidget(), siguiente);
    // Neither key may change the chosen warehouse while moving the focus.
    EXPECT_EQ(almacen->currentIndex(), 2);
    f->close();
    // Closing may only queue the form's deletion, and no event loop runs here to carry it out.
    // Delivering the deferred deletes now keeps the form from outliving the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(ContGenPolizaForma, GeneraLaPolizaDeEntradaDelAlmacenElegido)
{
    const QDate dia(2026, 4, 6);
    // Its product and supplier carry their accounts: a day with a line on no account is refused.
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Proveedor (PRO_Clave, PRO_Nombre, PRO_CuentaContab) VALUES "
                                            "(7, 'PAPELERA', '2101 01 007')")));
    ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, LIN_Clave, SLI_Clave, "
                                            "PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, TIM_Clave, PRD_CuentaContab) "
                                            "VALUES ('P 01', 'HOJAS', 1, 1, 1, 1, 2, 1, '1151 01')")));
    // Receipt 1 goes to warehouse 2 and receipt 2 to warehouse 12, with the same day, supplier,
    // product and amounts, so the warehouse alone decides which one the run takes.
    for (const auto& [folio, alm] : {std::pair{1, 2}, std::pair{2, 12}}) {
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO INV_CuerpoEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                                "CEC_Fecha, CEC_Estatus, PRO_Clave) VALUES (1, 3, ?, ?, 'A', 7)"),
                                 {folio, dia.startOfDay()}));
        ASSERT_TRUE(con->Ejecuta(QStringLiteral("INSERT INTO INV_DetalleEntradaCompra (EMP_Clave, CEC_ForClave, CEC_Folio, "
                                                "CEC_Fecha, DEC_Consecutivo, PRD_Codigo, DEC_Subtotal, DEC_Total, ALM_Clave) "
                                                "VALUES (1, 3, ?, ?, 0, 'P 01', 10, 11.60, ?)"),
                                 {folio, dia.startOfDay(), alm}));
    }
    ContGenPoliza f;
    f.show();
    // Position 1 is warehouse 2, because position 0 is the line for all of them.
    f.cboAlmacen->setCurrentIndex(1);
    f.txtFechaIni->setText(dia);
    f.txtFechaFin->setText(dia);
    // The test gives the number but not the type, so the D in the expected D-7 is the form's own
    // value.
    f.txtNumero->setText(7);
    HerramientaGen(f, "Generar")->trigger();
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("1 Pólizas de entrada generada correctamente\n"
                                                            "Pólizas escritas: D-7 (06/04/2026).")});
    // Receipt 1 is the one in the chosen warehouse, so its folio must be the one marked as posted.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CEC_Folio FROM INV_CuerpoEntradaCompra WHERE CEC_PolizaGenerada = 1")).toInt(), 1);
    EXPECT_FALSE(f.lblMensajeDes->isVisible());
    // A successful run empties the number but leaves the warehouse chosen, as Nuevo does.
    EXPECT_TRUE(f.txtNumero->text().isEmpty());
    EXPECT_EQ(f.Almacen(), 2);
    EXPECT_EQ(f.lblMensajeDes->font().bold(), true);
}

TEST_P(ContGenPolizaForma, EnUnaPantallaDe1366x768)
{
    if (EsPostgres()) GTEST_SKIP() << "la ventana no depende del motor";
    QMainWindow ventana;
    auto* f = new ContGenPoliza;
    QMdiSubWindow* sub = MuestraPolizaEn1366x768(ventana, f);
    const QMdiArea* area = sub->mdiArea();
    // The issues entry is chosen because it brings up the check box, so the window is measured
    // with that control showing. Pending events are processed next to let the layout settle before
    // the geometry is read.
    f->optTipoPoliza[1]->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(area->rect().contains(sub->geometry())) << sub->width() << "x" << sub->height();
    // A layout squeezed to fit could still shrink the fields until they are useless, so minimum
    // widths are checked besides the outer size.
    for (auto* t : f->findChildren<controles::sText*>()) EXPECT_GE(t->width(), 30) << t->objectName().toStdString();
    EXPECT_GE(f->cboAlmacen->width(), 150);
    if (qEnvironmentVariableIsSet("PROVEXA_CAPTURAS")) {
        // Saving does not create the folder, so it must already exist; a picture that cannot be
        // written fails the test.
        EXPECT_TRUE(ventana.grab().save(qEnvironmentVariable("PROVEXA_CAPTURAS") + QStringLiteral("/Cont_GenPoliza.png")));
    }
}

}  // namespace

// Parameterised tests run only once their suite is instantiated, so without this line none of the
// cases above would execute.
PROVEXA_INSTANCIA_MOTORES(ContGenPolizaForma);
