// The order follow-up windows on screen: each opens by its name, the release window shows and
// saves the release of an order (picture in /tmp for review), a cancelled order is refused
// after its warning, the direct-charge mark follows the order shown, the hidden reprint, and the
// paid window's entry of the journal entry against the accounting database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "../budget/base_contable.h"
#include "core/forms/registro_formas.h"
#include "core/parametros.h"
#include "core/version_documento.h"
#include "core/sesion.h"
#include "platform/controls/controles_basicos.h"
#include "platform/controls/stext.h"
#include "purchasing/base_seguimiento.h"
#include "purchasing/forms/formas_compras.h"
#include "purchasing/forms/scanc_orden_compra.h"
#include "purchasing/forms/sdefine_oc_pagada.h"
#include "purchasing/forms/sfecha_liberacion_oc.h"
#include "purchasing/forms/sreimprime_oc.h"
#include "purchasing/seguimiento_orden.h"
#include "requests/reglas_renglones.h"

using namespace provexa;
using namespace provexa::pruebas;
using namespace provexa::compras;
namespace tsg = seguimiento::textos;

namespace {

// Fixture for the four follow-up windows, opened by name through the form registry as the
// application does. The orders come from the base fixture, and the tests drive the windows with
// real key presses and clicks, so focus and leaving a field behave as on screen.
class VentanasSeguimientoOC : public PruebaSeguimiento {
protected:
    void SetUp() override
    {
        PruebaSeguimiento::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Starts from default parameters whatever an earlier suite left, and then fixes rounding
        // at two decimals, on which the expected amounts depend.
        Parametros() = CParametros{};
        Parametros().PAR_DecimalesRedondeo = 2;
        // The windows' own loader of the order shown comes with them.
        RegistraFormasCompras();
    }
    void TearDown() override
    {
        // Puts back the reprint action before anything else. A test may have replaced it with a
        // lambda that refers to its own local variables, and those are gone by now.
        SReimprimeOC::AccionReimprimir = accionReimprimir_;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
        // Closed windows delete themselves later, through a posted event. It is delivered here,
        // while the base fixture's resources still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Parametros() = CParametros{};
        PruebaSeguimiento::TearDown();
    }
    // Copied when the fixture is built, before SetUp and the test body run, so it holds the action
    // that was in place before the test touched it.
    const SReimprimeOC::Accion accionReimprimir_ = SReimprimeOC::AccionReimprimir;

    // Opens a window by name and returns it ready for the keyboard, or nullptr if the name opens
    // nothing, the window is of another type, or it does not become active in time. Callers must
    // check the result before using it.
    template <typename T>
    T* AbreSeguimiento(const QString& nombre)
    {
        auto* f = qobject_cast<T*>(AbreForma(nombre));
        if (!f) return nullptr;
        f->show();
        f->activateWindow();
        // Key presses and focus changes need an active window; without this wait the tests would
        // depend on the speed of the desktop.
        if (!QTest::qWaitForWindowActive(f)) return nullptr;
        QCoreApplication::processEvents();
        return f;
    }
    // The folio typed and the field left with Tab.
    static void TecleaFolio(MarcoSeguimientoOC* m, int folio)
    {
        m->txtOrdenCompra->setFocus();
        // Selecting the old number makes the typed digits replace it. Without this, a second order
        // typed in the same window would be appended to the first.
        m->txtOrdenCompra->selectAll();
        QTest::keyClicks(m->txtOrdenCompra, QString::number(folio));
        // Leaving the field is what loads the order, so a test that only set the text would see
        // nothing shown.
        QTest::keyClick(m->txtOrdenCompra, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    // Takes the place of the message boxes: a test queues its answers in respuestas and afterwards
    // asks which texts were shown. As a member it outlives the test body, so it still covers
    // windows closed in TearDown.
    DialogosGuionados dialogos;
};

// The name, the title and the Escape key are checked through the base class the four windows
// share, with no order loaded.
TEST_P(VentanasSeguimientoOC, LasCuatroVentanasAbrenPorSuNombreYEscLasCierra)
{
    const struct {
        const char *nombre, *titulo;
    } ventanas[] = {{"SCancOrdenCOMPRA", "Cancelación de Órdenes de COMPRA"},
                    {"SFechaLiberacionOC", "Fecha de Liberación de la ORDEN DE COMPRA"},
                    {"SDefineOCPagada", "ESTABLECER ESTATUS DE UNA ORDEN DE COMPRA COMO PAGADA"},
                    {"SReimprimeOC", "REIMPRIMIR ORDEN DE COMPRA"}};
    for (const auto& v : ventanas) {
        auto* f = AbreSeguimiento<MarcoSeguimientoOC>(QString::fromUtf8(v.nombre));
        ASSERT_TRUE(f) << v.nombre;
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(v.titulo));
        // Closing may delete the window, and a plain pointer would then dangle. QPointer turns
        // null, so the check below accepts both a deleted window and a hidden one.
        QPointer<MarcoSeguimientoOC> abierta(f);
        f->txtOrdenCompra->setFocus();
        QTest::keyClick(f->txtOrdenCompra, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!abierta || !abierta->isVisible()) << v.nombre;
    }
    // Leaving with an empty order number must not bring up the request for one in any of the four.
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// Covers the whole life of a release date in one window: order shown, date questioned, date saved,
// order shown again as released, and a later change turned down.
TEST_P(VentanasSeguimientoOC, LaVentanaDeLiberacionMuestraYGrabaLaFecha)
{
    auto* f = AbreSeguimiento<SFechaLiberacionOC>(QStringLiteral("SFechaLiberacionOC"));
    ASSERT_TRUE(f);
    TecleaFolio(f, kOrden);
    ASSERT_EQ(f->RenglonesMostrados(), 2);
    EXPECT_EQ(f->lblAlmacen->Caption(), QStringLiteral("ALMACEN GENERAL"));
    EXPECT_EQ(f->lblFechaOrdenCompra->Caption(), QStringLiteral("10/Mar/2026"));
    EXPECT_EQ(f->FG->item(0, 7)->text(), QStringLiteral("10.00"));
    EXPECT_EQ(f->FG->item(0, 9)->text(), QStringLiteral("1.59"));
    EXPECT_EQ(f->FG->item(1, 7)->text(), QStringLiteral("21.00"));
    EXPECT_EQ(f->lblTOTAL->Caption(), QStringLiteral("35.96"));
    EXPECT_TRUE(f->btnCANCELAR->isEnabled());
    EXPECT_TRUE(f->txtFechaLiberacion->isEnabled());
    // The order has no release yet, so the mark is hidden and the window proposes today's date.
    EXPECT_FALSE(f->lblLiberada->isVisible());
    EXPECT_EQ(f->txtFechaLiberacion->Text().toDate(), QDate::currentDate());
    f->grab().save(QStringLiteral("/tmp/sfecha_liberacion_oc.png"));

    // An earlier date than the order's asks; No sends the focus back.
    f->txtFechaLiberacion->setText(QDate(2026, 3, 1));
    // The order is dated 10 March and the date typed is 1 March, which raises the question. The
    // answer is queued beforehand because the call does not return until it has one.
    dialogos.respuestas = {Respuesta::No};
    EXPECT_FALSE(f->SaleFechaLiberacion());
    EXPECT_EQ(dialogos.Cuenta(tsg::kLiberacionMenor), 1);
    // The same date is accepted once the user says Yes: an early release is confirmed, not
    // forbidden.
    dialogos.respuestas = {Respuesta::Si};
    EXPECT_TRUE(f->SaleFechaLiberacion());
    ASSERT_TRUE(f->Graba());
    EXPECT_EQ(FechaLiberacionGuardada(kOrden), QDate(2026, 3, 1));
    // A successful save clears the window, so the order has to be typed again to see what was
    // stored.
    EXPECT_EQ(f->RenglonesMostrados(), 0);
    // The status line says what was stored, over whatever it said before.
    EXPECT_EQ(dialogos.avisos.value(dialogos.avisos.size() - 1),
              QStringLiteral("Orden de compra %1 liberada el 01/03/2026: fecha grabada.").arg(kOrden));

    // Shown again: released, with its date.
    TecleaFolio(f, kOrden);
    EXPECT_TRUE(f->lblLiberada->isVisible());
    EXPECT_EQ(f->txtFechaLiberacion->Text().toDate(), QDate(2026, 3, 1));

    // A date typed and "Otro": the question, and No writes nothing.
    f->txtFechaLiberacion->setFocus();
    f->txtFechaLiberacion->setText(QDate(2026, 3, 25));
    // Forgets the earlier messages, so the count below belongs to this click alone.
    dialogos.Limpia();
    dialogos.respuestas = {Respuesta::No};
    f->btnOTRO->click();
    EXPECT_EQ(dialogos.Cuenta(tsg::kGrabarLiberacion), 1);
    // The stored date is still the 1st, not the 25th that was typed.
    EXPECT_EQ(FechaLiberacionGuardada(kOrden), QDate(2026, 3, 1));
}

// Both windows warn about a cancelled order and neither lets the user act on it; the paid window
// also shows no lines.
TEST_P(VentanasSeguimientoOC, UnaOrdenCanceladaSeAvisaYNoSeActua)
{
    auto* f = AbreSeguimiento<SFechaLiberacionOC>(QStringLiteral("SFechaLiberacionOC"));
    ASSERT_TRUE(f);
    TecleaFolio(f, kOrdenCancelada);
    EXPECT_EQ(dialogos.Cuenta(tsg::kCancelada), 1);
    EXPECT_FALSE(f->btnCANCELAR->isEnabled());
    EXPECT_FALSE(f->lblLiberada->isVisible());
    // Closed before the next one opens, so that the second window can become active and receive
    // the keys.
    f->close();

    auto* p = AbreSeguimiento<SDefineOCPagada>(QStringLiteral("SDefineOCPagada"));
    ASSERT_TRUE(p);
    // The first window already gave this same warning. Without clearing it, the count of 1 below
    // would not hold.
    dialogos.Limpia();
    TecleaFolio(p, kOrdenCancelada);
    EXPECT_EQ(dialogos.Cuenta(tsg::kCancelada), 1);
    EXPECT_EQ(p->RenglonesMostrados(), 0);
    EXPECT_FALSE(p->chkOrdenPagada->isEnabled());
    EXPECT_FALSE(p->btnOTRO->isEnabled());
}

// An order whose line does not fit the money type shows no amount (the line and the totals
// blank, told once) and cannot be marked paid: a mark would record a total of 0.00.
TEST_P(VentanasSeguimientoOC, UnaOrdenSinCifrasSeMuestraEnBlancoYNoSeMarcaPagada)
{
    constexpr int kOrdenSinCifras = 20;
    // One line of 1000 units at 99,999,999,999,999 comes to 99,999,999,999,999,000, far more than
    // the money type holds. The stored amount is 0, so a window that trusted that column would
    // show 0.00 where a blank is expected.
    OrdenSeguimiento(kOrdenSinCifras, 1);
    Inserta(QStringLiteral("COM_OrdenCOMPRAD"), {{QStringLiteral("SMSC_FolioORC"), kOrdenSinCifras},
                                                  {QStringLiteral("ORDC_Renglon"), 1},
                                                  {QStringLiteral("PRD_Codigo"), QStringLiteral("P-001")},
                                                  {QStringLiteral("ORDC_Cantidad"), QStringLiteral("1000")},
                                                  {QStringLiteral("ORDC_PrecioUNITARIO"), QStringLiteral("99999999999999")},
                                                  {QStringLiteral("ORDC_Importe"), QStringLiteral("0")},
                                                  {QStringLiteral("ORDC_Impuesto"), QStringLiteral("0")}});
    auto* p = AbreSeguimiento<SDefineOCPagada>(QStringLiteral("SDefineOCPagada"));
    ASSERT_TRUE(p);
    dialogos.Limpia();
    TecleaFolio(p, kOrdenSinCifras);
    // The line is still listed; what is missing is its amounts.
    EXPECT_EQ(p->RenglonesMostrados(), 1);
    EXPECT_TRUE(p->lblTOTAL->Caption().isEmpty());
    EXPECT_TRUE(p->FG->item(0, 7)->text().isEmpty());
    EXPECT_TRUE(p->FG->item(0, 10)->text().isEmpty());
    EXPECT_EQ(dialogos.Cuenta(textos_importes::kTotalExcedido), 1);
    dialogos.Limpia();
    // The action is a replaceable function and could be empty, so it is checked before the call.
    ASSERT_TRUE(SDefineOCPagada::AccionPagar);
    // Called directly, without the button, to show that the refusal is in the action itself and
    // does not rest on a disabled control.
    SDefineOCPagada::AccionPagar(*p);
    EXPECT_EQ(dialogos.Textos(), QStringList{solicitudes::textos::kImporteExcedido});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM COM_OrdenCompraPagada WHERE PAG_FolioOC = ?"), {kOrdenSinCifras}).toInt(),
              0);
}

// The order changes in the database between being shown and being saved. Leaving with Yes must
// notice it, keep the window open and store no date.
TEST_P(VentanasSeguimientoOC, SalirConUnaFechaPendienteDeUnaOrdenCanceladaEnOtraEstacionNoCierra)
{
    auto* f = AbreSeguimiento<SFechaLiberacionOC>(QStringLiteral("SFechaLiberacionOC"));
    ASSERT_TRUE(f);
    TecleaFolio(f, kOrden);
    f->txtFechaLiberacion->setFocus();
    f->txtFechaLiberacion->setText(QDate(2026, 3, 25));
    // Written straight to the table, as another station would do it, so the window still holds
    // what it read before.
    Ejecuta(QStringLiteral("UPDATE COM_OrdenCOMPRA SET ORDC_EstatusC = 'C' WHERE SMSC_FolioORC = %1").arg(kOrden));
    dialogos.respuestas = {Respuesta::Si};
    f->btnSALIR->click();
    EXPECT_EQ(dialogos.Cuenta(kDocumentoModificado), 1);
    // Staying open keeps the typed date in view; closing would drop it after the user had asked to
    // save it.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Filas(QStringLiteral("COM_LiberacionORDENCOMPRA")), 0);
}

// The direct-charge order goes first and the ordinary one second, in the same window, because the
// mark has to be cleared as well as set.
TEST_P(VentanasSeguimientoOC, CargoDirectoSigueALaOrdenMostrada)
{
    auto* f = AbreSeguimiento<SReimprimeOC>(QStringLiteral("SReimprimeOC"));
    ASSERT_TRUE(f);
    TecleaFolio(f, kOrdenCargoDirecto);
    EXPECT_TRUE(f->chkCargoDirecto->isChecked());
    EXPECT_TRUE(f->txtAlmacen->TextoSinFormato().isEmpty());
    EXPECT_TRUE(f->Option2[2]->isChecked());
    TecleaFolio(f, kOrden);
    EXPECT_FALSE(f->chkCargoDirecto->isChecked());
    EXPECT_EQ(f->lblAlmacen->Caption(), QStringLiteral("ALMACEN GENERAL"));
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// The same 0 in the order field is treated in two ways: the cancellation window lets the user
// leave through its exit button without a word, while the release window asks for the number.
TEST_P(VentanasSeguimientoOC, SinFolioLaCancelacionSaleYLasDemasLoPiden)
{
    auto* c = AbreSeguimiento<SCancOrdenCOMPRA>(QStringLiteral("SCancOrdenCOMPRA"));
    ASSERT_TRUE(c);
    // The window deletes itself once closed: it is read only while it still exists.
    QPointer<SCancOrdenCOMPRA> cancelacion(c);
    c->txtOrdenCompra->setFocus();
    QTest::keyClicks(c->txtOrdenCompra, QStringLiteral("0"));
    // The pointer goes to the button before the press, as it would with a real mouse, while the
    // order field still has the focus.
    QTest::mouseMove(c->btnSALIR);
    QTest::mouseClick(c->btnSALIR, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(!cancelacion || !cancelacion->isVisible());
    EXPECT_TRUE(dialogos.mostrados.empty());

    auto* l = AbreSeguimiento<SFechaLiberacionOC>(QStringLiteral("SFechaLiberacionOC"));
    ASSERT_TRUE(l);
    l->txtOrdenCompra->setFocus();
    QTest::keyClicks(l->txtOrdenCompra, QStringLiteral("0"));
    QTest::keyClick(l->txtOrdenCompra, Qt::Key_Tab);
    EXPECT_EQ(dialogos.Cuenta(tsg::kFaltaFolio), 1);
    // The focus comes back although Tab was pressed, so the user can type the number at once.
    EXPECT_TRUE(l->txtOrdenCompra->hasFocus());
}

// Reprinting without showing the window must load the order first and run the action afterwards,
// and must not run it for a cancelled order.
TEST_P(VentanasSeguimientoOC, LaReimpresionOcultaCargaElFolioYReimprime)
{
    std::vector<std::pair<int32_t, int>> impresas;
    // The values are copied while the action runs, since the test has no hold on the hidden window
    // once the call returns. Two lines prove that the order was loaded before the action.
    SReimprimeOC::AccionReimprimir = [&](SReimprimeOC& v) { impresas.emplace_back(v.Folio(), v.RenglonesMostrados()); };
    ReimprimeOrdenCompra(kOrden);
    ReimprimeOrdenCompra(kOrdenCancelada);
    // Two calls and one print: the cancelled order gave its warning and stopped there.
    ASSERT_EQ(impresas.size(), 1u);
    EXPECT_EQ(impresas[0], std::pair(int32_t(kOrden), 2));
    EXPECT_EQ(dialogos.Cuenta(tsg::kCancelada), 1);
}

// Covers only the fixture above; the paid window's fixture below is instantiated apart.
PROVEXA_INSTANCIA_MOTORES(VentanasSeguimientoOC);

// The paid window's entry against the accounting database.
class PagadaSeguimientoOC : public PruebaContable {
protected:
    void SetUp() override
    {
        PruebaContable::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The only entry this fixture adds: type E, number 12, 10 March 2026. The tests below rely
        // on a different type or number not being found.
        EjecutaContable(QStringLiteral("INSERT INTO [Polizas Ejercicio] (PTPOL, PNPOL, PFEC) VALUES (?, ?, ?)"),
                        {QStringLiteral("E"), 12, QDate(2026, 3, 10)});
        ventana = std::make_unique<SDefineOCPagada>();
        // The unique_ptr owns the window. If closing also deleted it, the pointer would delete it
        // a second time.
        ventana->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    void TearDown() override
    {
        // The window goes before the base fixture, and then the action is emptied, because the
        // tests leave in it a lambda that refers to their local variables.
        ventana.reset();
        SDefineOCPagada::AccionPagar = nullptr;
        PruebaContable::TearDown();
    }
    // Fills the three fields of an entry without calling the window's check, so each test decides
    // when that happens, with SaleFecha or a button.
    void Poliza(const char* numero, const char* tipo, const QDate& fecha)
    {
        ventana->txtPoliza->setText(QString::fromLatin1(numero));
        ventana->txtTipo->setText(QString::fromLatin1(tipo));
        ventana->txtFecha->setText(fecha);
    }
    std::unique_ptr<SDefineOCPagada> ventana;
};

// A known type shows its name, in lower case too and without changing what was typed. An unknown
// one leaves the label alone, and an empty field becomes D with a blank label.
TEST_P(PagadaSeguimientoOC, ElTipoMuestraSuNombreDelRegistro)
{
    const struct {
        const char* tecleado;
        const char* tipo;
        const char* etiqueta;
    } casos[] = {{"D", "D", "DIARIO"}, {"I", "I", "INGRESOS"}, {"E", "E", "EGRESOS"}, {"i", "i", "INGRESOS"},
                 {"X", "X", "ANTES"}, {"", "D", ""}};
    for (const auto& c : casos) {
        ventana->txtTipo->setText(QString::fromLatin1(c.tecleado));
        // The marker makes an untouched label visible, as with X. The empty case does not set it,
        // but the label still reads ANTES from the X case before it, so the blank expected there
        // shows that it was cleared.
        if (*c.tecleado) ventana->lblTipo->setCaption(QStringLiteral("ANTES"));
        ventana->SaleTipo();
        EXPECT_EQ(ventana->txtTipo->TextoSinFormato(), QLatin1String(c.tipo)) << c.tecleado;
        EXPECT_EQ(ventana->lblTipo->Caption(), QLatin1String(c.etiqueta)) << c.tecleado;
    }
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// The payment action is replaced by a counter, so the test sees whether the window reached the
// payment without making one.
TEST_P(PagadaSeguimientoOC, UnaPolizaInexistenteVaciaLosCamposYNoPaga)
{
    int pagadas = 0;
    SDefineOCPagada::AccionPagar = [&](SDefineOCPagada&) { ++pagadas; };
    ventana->ClickPagada(true);
    ventana->chkOrdenPagada->setChecked(true);
    // Number and date exist, but under type E. The three values must match together, so D 12 is
    // not found.
    Poliza("12", "D", QDate(2026, 3, 10));
    ventana->SaleFecha();
    EXPECT_EQ(dialogos.Cuenta(tsg::kPolizaNoExiste), 1);
    // Emptying the fields keeps a rejected entry from being paid by mistake later.
    for (auto* t : {ventana->txtPoliza, ventana->txtTipo, ventana->txtFecha}) EXPECT_TRUE(t->TextoSinFormato().isEmpty());
    // "Pagar" checks again before it runs.
    Poliza("12", "D", QDate(2026, 3, 10));
    // The fields are filled again without leaving the date, so the button's own check is what
    // stops the payment.
    ventana->btnGRABAR->click();
    EXPECT_EQ(pagadas, 0);
    Poliza("12", "E", QDate(2026, 3, 10));
    // Clears the earlier warnings, so that the correct entry can be shown to give none and the
    // count after "Otro" starts from zero.
    dialogos.Limpia();
    ventana->SaleFecha();
    ventana->btnGRABAR->click();
    EXPECT_EQ(pagadas, 1);
    EXPECT_TRUE(dialogos.mostrados.empty());

    // "Otro" with the mark ticked: Yes checks the entry before paying.
    Poliza("13", "E", QDate(2026, 3, 10));
    dialogos.respuestas = {Respuesta::Si};
    ventana->Otro();
    EXPECT_EQ(dialogos.Cuenta(tsg::kCambiarAPagada), 1);
    EXPECT_EQ(dialogos.Cuenta(tsg::kPolizaNoExiste), 1);
    // Number 13 does not exist, so the counter stays at the 1 of the earlier payment: answering
    // Yes does not skip the check.
    EXPECT_EQ(pagadas, 1);
}

// Separate from the first suite because this fixture rests on another base, the one with the
// accounting database.
PROVEXA_INSTANCIA_MOTORES(PagadaSeguimientoOC);

}  // namespace
