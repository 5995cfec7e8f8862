// The energy-order window with the accounting link: a private-vehicle order typed from the
// keyboard (F3 chooses the product, the account by levels, quantity, price and Enter), saved and
// loaded again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "requests/contexto_abierto.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/base_energeticos.h"
#include "purchasing/forms/frm_orden_energeticos.h"
#include "requests/guardado_solicitud.h"
#include "requests/forms/rejilla_renglones.h"
#include "ui/forms/localizar.h"

using namespace provexa;
using namespace provexa::pruebas;
namespace fo = provexa::compras;

namespace {

// Drives the energy-order window with real focus changes and key presses, and checks the result on
// screen, in the order it holds and in the database. Values that the window must react to go in
// through Pon, and grid cells are typed with Teclea and Tecla into whatever widget has the focus.
// For that reason the tests wait for the window to be active before sending keys. Where a test
// needs an existing order, GuardaDatos stores it without the window and BuscarFolio loads it.
class VentanaOrdenEnergeticos : public PruebaEnergeticos {
protected:
    // The parameters are set before any window is created. The product segment XXX 999 is the
    // shape of codes such as PAP 016, and the fixed process date keeps the results independent of
    // the day of the run.
    void SetUp() override
    {
        PruebaEnergeticos::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Parametros().EMP_EnlaceContable = true;
        Parametros().EMP_SegmentoProducto = QStringLiteral("XXX 999");
        gFechaProceso = QDate(2026, 1, 1);
    }
    // The focused widget is looked up again for each key because the first one can open a cell
    // editor that takes the focus. Sending the rest to the grid would miss that editor. The grid
    // serves only when nothing has the focus.
    static void Teclea(QWidget* rejilla, const QString& texto)
    {
        for (const QChar c : texto)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rejilla, c.toLatin1());
    }
    static void Tecla(QWidget* rejilla, Qt::Key k)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rejilla, k);
    }
    // Sets the value and then emits the signal by hand, so the window does what follows a user's
    // change, such as looking up the department's name or comparing with the saved order.
    static void Pon(controles::sText* campo, const QVariant& valor)
    {
        campo->setText(valor);
        emit campo->Modificado();
    }
};

}  // namespace

TEST_P(VentanaOrdenEnergeticos, UnaOrdenDeVehiculoParticularSeTecleaGuardaYRecarga)
{
    // This workstation's energy-order reservations are freed when the window becomes active;
    // another workstation's stay.
    for (const char* estacion : {"ESTACION1", "ESTACION2"})
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_FolioUtilizado (EMP_Clave, FOU_NombreComputadora, "
                                                    "FOU_ForClave, FOU_Folio) VALUES (?, ?, 10, ?)"),
                                     {gEmpClave, QString::fromLatin1(estacion), estacion[8] == '1' ? 5 : 6}),
                  1);
    // The QPointer becomes null if the window destroys itself on closing, and then the delete at
    // the end of the test does nothing.
    QPointer<fo::frmOrdenEnergeticos> f = new fo::frmOrdenEnergeticos;
    ASSERT_TRUE(f->Preparada()) << dialogos.Textos().join(" | ").toStdString();
    f->resize(1100, 760);
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // The first folio is proposed although the other workstation still holds a reservation for 6.
    EXPECT_EQ(f->txtFolio->Text().toInt(), 1);
    QStringList quedan;
    for (auto rs = con->Ejecuta(QStringLiteral("SELECT FOU_NombreComputadora FROM GEN_FolioUtilizado WHERE FOU_ForClave = 10"));
         rs && !rs->EOF_(); rs->MoveNext())
        quedan << NuloATexto(rs->Campo(0));
    EXPECT_EQ(quedan, QStringList{QStringLiteral("ESTACION2")});
    EXPECT_TRUE(f->MensajeALTA->isVisible());
    EXPECT_EQ(f->txtCentroCOSTO.size(), 3);

    f->txtFecha->setText(QDate(2026, 3, 2));
    Pon(f->txtClaveDire, 3);
    Pon(f->txtClaveDepa, 1);
    Pon(f->txtClavePROVEEDOR, 1);
    EXPECT_EQ(f->lblNomTitDepa->text(), QStringLiteral("Bacheo - "));
    // A private vehicle has no key of its own, so the key box gives way to a free description; the
    // saved row has 0 as its vehicle.
    f->chkParticular->setChecked(true);
    EXPECT_FALSE(f->txtVehiculo->isVisible());
    EXPECT_TRUE(f->txtVehiculoDesc->isVisible());
    f->txtVehiculoDesc->setText(QStringLiteral("Camioneta blanca"));
    f->txtConductorNom->setText(QStringLiteral("Ana Ruiz"));
    const QStringList niveles = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    // The focus enters the boxes first because leaving them is what joins the levels into the
    // order's cost centre. Moving on to the grid does that, and the order then holds 01 02 03.
    f->txtCentroCOSTO.first()->setFocus();
    for (int i = 0; i < 3; ++i) f->txtCentroCOSTO[i]->setText(niveles[i]);

    // F3 on the code: the product catalogue; the choice is typed into the cell with Enter.
    f->FG->setFocus();
    EXPECT_EQ(f->Orden().encabezado.centroCosto, QStringLiteral("01 02 03")) << dialogos.Textos().join(" | ").toStdString();
    // The grid's cursor counts rows from 1 and the model from 0, so this row is read below as
    // index 0.
    ASSERT_EQ(f->FG->Cursor(), (solicitudes::CeldaRejilla{1, 0}));
    // The timer is armed before the key because F3 opens a modal dialog and does not return until
    // it closes. The function runs inside the dialog's own event loop, sets the chosen code and
    // accepts.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<ui::Localizar*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->CodigoSalida = QStringLiteral("PAP 016");
        d->accept();
    });
    QTest::keyClick(f->FG, Qt::Key_F3);
    // The dialog took the activation away, so the window is made active again before more keys are
    // sent.
    f->activateWindow();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->FG->setFocus();
    const solicitudes::DisposicionRejilla& d = f->Orden().lineas.disposicion;
    const QAbstractItemModel* m = f->FG->model();
    EXPECT_EQ(m->index(0, d.Columna(solicitudes::RolColumna::Descripcion)).data().toString(), QStringLiteral("Engrapadora"));
    EXPECT_EQ(f->FG->Cursor(), (solicitudes::CeldaRejilla{1, 1}));
    // The account level by level, then quantity and price.
    for (const char* nivel : {"5101", "01", "001"}) {
        Teclea(f->FG, QString::fromLatin1(nivel));
        Tecla(f->FG, Qt::Key_Return);
    }
    EXPECT_EQ(f->FG->Cursor(), (solicitudes::CeldaRejilla{1, d.Columna(solicitudes::RolColumna::Cantidad)})) << dialogos.Textos().join(" | ").toStdString();
    Teclea(f->FG, QStringLiteral("2"));
    Tecla(f->FG, Qt::Key_Return);
    EXPECT_EQ(f->FG->Cursor(), (solicitudes::CeldaRejilla{1, d.Columna(solicitudes::RolColumna::Precio)}));
    Teclea(f->FG, QStringLiteral("10"));
    Tecla(f->FG, Qt::Key_Return);
    // Enter on the price finishes the row and opens the next one at its code.
    EXPECT_EQ(f->FG->Cursor(), (solicitudes::CeldaRejilla{2, 0}));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(" | ").toStdString();
    // 2 at 10 gives 20.00; the tax is 3.20, 16 per cent of it, and the total 23.20.
    EXPECT_EQ(m->index(0, d.Columna(solicitudes::RolColumna::Importe)).data().toString(), QStringLiteral("20.00"));
    EXPECT_EQ(f->lblSUBTOTAL->text(), QStringLiteral("20.00"));
    EXPECT_EQ(f->lblIMPUESTO->text(), QStringLiteral("3.20"));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("23.20"));
    EXPECT_TRUE(f->cmdGrabar->isEnabled());
    if (!EsPostgres()) f->grab().save(QStringLiteral("/tmp/frm_orden_energeticos.png"));

    // Saved: the print question (No), and a new order proposes the next folio.
    dialogos.porOmision = Respuesta::No;
    QTest::mouseClick(f->cmdGrabar, Qt::LeftButton);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticos WHERE OEN_Particular = 1 AND OEN_Vehiculo = 0")), 1)
        << dialogos.Textos().join(" | ").toStdString();
    EXPECT_EQ(f->txtFolio->Text().toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GEN_RememberLastCaptured")).toInt(), 5);
    EXPECT_TRUE(f->MensajeALTA->isVisible());

    f->BuscarFolio(1);
    EXPECT_FALSE(f->MensajeALTA->isVisible());
    EXPECT_TRUE(f->chkParticular->isChecked());
    EXPECT_EQ(f->txtVehiculoDesc->Text().toString(), QStringLiteral("Camioneta blanca"));
    EXPECT_EQ(f->txtConductorNom->Text().toString(), QStringLiteral("Ana Ruiz"));
    // The model was taken before saving and is still read here, so the grid has to refill the same
    // model and not replace it.
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("PAP 016"));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("001"));
    EXPECT_EQ(f->txtCentroCOSTO[2]->Text().toString(), QStringLiteral("03"));
    EXPECT_EQ(f->lblTOTAL->text(), QStringLiteral("23.20"));
    EXPECT_TRUE(f->cmdEliminar->isEnabled());
    dialogos.porOmision = Respuesta::Si;
    f->close();
    delete f;
}

TEST_P(VentanaOrdenEnergeticos, SoloSeImprimeLoGuardadoSinCambios)
{
    fo::OrdenEnergeticos o = Orden(1);
    ASSERT_TRUE(fo::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config).guardada) << dialogos.Textos().join(" | ").toStdString();
    QPointer<fo::frmOrdenEnergeticos> f = new fo::frmOrdenEnergeticos;
    ASSERT_TRUE(f->Preparada()) << dialogos.Textos().join(" | ").toStdString();
    f->show();
    EXPECT_FALSE(f->cmdImprimir->isEnabled());  // a new order
    f->BuscarFolio(1);
    EXPECT_TRUE(f->cmdImprimir->isEnabled());
    Pon(f->txtObservaciones, QStringLiteral("Sin guardar"));
    EXPECT_FALSE(f->cmdImprimir->isEnabled());
    // Putting the original empty text back enables printing again. The window therefore compares
    // with what was saved instead of remembering that something was once edited.
    Pon(f->txtObservaciones, QString());
    EXPECT_TRUE(f->cmdImprimir->isEnabled());
    f->txtTipo->setCurrentIndex(2);
    EXPECT_FALSE(f->cmdImprimir->isEnabled());
    // The changed type is still unsaved, so closing asks; No lets it go.
    dialogos.porOmision = Respuesta::No;
    f->close();
    delete f;
}

TEST_P(VentanaOrdenEnergeticos, SinFolioLaDireccionVuelveAlFolioYEscEnElCentroDeCostoLoDeja)
{
    // The second cost centre differs from the order's own only in its last level, so typing 04 in
    // one box is enough to name another existing centre.
    EjecutaContable(QStringLiteral("INSERT INTO [Centros de Costo] (CCTO_CVE, CCTO_NOM, NIVEL, NIVELA) VALUES "
                                   "('01 02 04', 'CAJA CHICA', 3, 1)"));
    gCCostosUsuario = {QStringLiteral("00")};
    fo::OrdenEnergeticos o = Orden(1);
    ASSERT_TRUE(fo::GuardaDatos(con, pruebas::ContextoAbierto().contable, o, config).guardada) << dialogos.Textos().join(" | ").toStdString();
    QPointer<fo::frmOrdenEnergeticos> f = new fo::frmOrdenEnergeticos;
    ASSERT_TRUE(f->Preparada()) << dialogos.Textos().join(" | ").toStdString();
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));

    // Leaving the direction: without a folio the focus goes back to it; with one it goes on.
    for (const bool conFolio : {false, true}) {
        f->txtFolio->setText(conFolio ? QVariant(7) : QVariant(QString()));
        f->txtClaveDire->setFocus();
        QTest::keyClick(f->txtClaveDire, Qt::Key_Tab);
        // Lets a focus change posted while leaving the box happen before the focus is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget() == f->txtFolio, !conFolio) << conFolio;
    }

    // Another cost centre typed in the last box and left with Esc: the order keeps its own.
    f->BuscarFolio(1);
    ASSERT_EQ(f->Orden().encabezado.centroCosto, QStringLiteral("01 02 03"));
    controles::sText* caja = f->txtCentroCOSTO[2];
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, QStringLiteral("04"));
    QTest::keyClick(caja, Qt::Key_Escape);
    // Esc has already restored the box, so leaving it now must not bring the 04 back into the
    // order.
    f->txtClaveDire->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(caja->Text().toString(), QStringLiteral("03"));
    EXPECT_EQ(f->Orden().encabezado.centroCosto, QStringLiteral("01 02 03"));
    EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(" | ").toStdString();
    // The same change left without Esc is taken.
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, QStringLiteral("04"));
    f->txtClaveDire->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Orden().encabezado.centroCosto, QStringLiteral("01 02 04")) << dialogos.Textos().join(" | ").toStdString();
    dialogos.porOmision = Respuesta::No;
    f->close();
    delete f;
}

// The place of this line does not matter: Google Test joins suites and parameters when the run
// starts, so the test below is included too.
PROVEXA_INSTANCIA_MOTORES(VentanaOrdenEnergeticos);

TEST_P(VentanaOrdenEnergeticos, GrabarSinProductosLoDiceUnaVezYDejaElFocoEnLaRejilla)
{
    QPointer<fo::frmOrdenEnergeticos> f = new fo::frmOrdenEnergeticos;
    ASSERT_TRUE(f->Preparada()) << dialogos.Textos().join(" | ").toStdString();
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // The header is filled in completely so that the missing products are the only reason left to
    // refuse the save.
    f->txtFecha->setText(QDate(2026, 3, 2));
    Pon(f->txtClaveDire, 3);
    Pon(f->txtClaveDepa, 1);
    Pon(f->txtClavePROVEEDOR, 1);
    const QStringList niveles = {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    f->txtCentroCOSTO.first()->setFocus();
    for (int i = 0; i < 3; ++i) f->txtCentroCOSTO[i]->setText(niveles[i]);
    // Leaving the cost-centre boxes passes their levels to the order. The focus goes to the folio
    // and not to the grid, so that finding it on the grid later shows the refusal moved it.
    f->txtFolio->setFocus();
    dialogos.Limpia();

    // The save's own check refuses it: told once, under the window's caption, and the focus
    // where the products go; nothing is stored.
    QTest::mouseClick(f->cmdGrabar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos.Cuenta(solicitudes::textos::guardado::kSinProductos), 1) << dialogos.Textos().join(" | ").toStdString();
    // The total is checked as well as the count of this message, so a second, different message
    // would also fail.
    EXPECT_EQ(dialogos.mostrados.size(), 1u) << dialogos.Textos().join(" | ").toStdString();
    // EXPECT does not stop the test, so the list is checked before its first element is read.
    if (!dialogos.mostrados.empty()) {
        EXPECT_EQ(dialogos.mostrados[0].titulo, fo::textos::oe::kCaption);
    }
    EXPECT_EQ(QApplication::focusWidget(), f->FG) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenEnergeticos")), 0);
    f->close();
    delete f;
}
