// The validated text box on screen: typing through the inner box, leaving with Enter, the range
// message and the wrong-date question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "impresion_qt.h"
#include "support/dialogos_guion.h"
#include "ui/forms/rtxt_box.h"

using namespace provexa;
using namespace provexa::ui;
using namespace provexa::pruebas;

namespace {

// Drives an RtxtBox on screen with simulated keys and focus changes, then checks the text, value,
// signals and focus that result. Forma stacks the box above a plain QLineEdit and leaves the focus
// in the line edit, so that a later setFocus on Text1 is a real entry and Tab or Enter has
// somewhere to go. Properties are set before that entry, because the box applies its rules while
// it is typed in and left. Tests that expect a message create DialogosGuionados before the window
// and read from it what was shown.
struct Forma {
    QWidget w;
    RtxtBox* caja;
    QLineEdit* otro;
    Forma()
    {
        auto* l = new QVBoxLayout(&w);
        caja = new RtxtBox(&w);
        caja->setObjectName(QStringLiteral("RtxtBox1"));
        otro = new QLineEdit(&w);
        l->addWidget(caja);
        l->addWidget(otro);
        w.show();
        w.activateWindow();
        (void)QTest::qWaitForWindowActive(&w);
        otro->setFocus();  // the box is entered by each test
    }
};

TEST(RtxtBox, FechaTecleadaYEnter)
{
    Forma f;
    f.caja->setRFecha(true);
    f.caja->setRayuda(QStringLiteral("Fecha del documento"));
    EXPECT_TRUE(f.caja->Rayuda().startsWith(QStringLiteral("Fecha del documento  DD/MM/AAAA,  Ejemplo: ")));
    // The spies are built before the entry because QSignalSpy counts only what is emitted after
    // its construction.
    QSignalSpy gano(f.caja, &RtxtBox::GanoFoco), modificado(f.caja, &RtxtBox::Modificado),
        perdio(f.caja, &RtxtBox::PerdioFoco);
    f.caja->Text1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(gano.count(), 1);
    // Only digits are typed; the box puts the slashes in, so 15032024 reads 15/03/2024.
    QTest::keyClicks(f.caja->Text1, QStringLiteral("15032024"));
    EXPECT_EQ(f.caja->Text1->text(), QStringLiteral("15/03/2024"));
    // Enter moves the focus to the next control, and that one departure gives one Modificado and
    // one PerdioFoco.
    QTest::keyClick(f.caja->Text1, Qt::Key_Return);
    EXPECT_TRUE(f.otro->hasFocus());
    EXPECT_EQ(f.caja->RText().toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(modificado.count(), 1);
    EXPECT_EQ(perdio.count(), 1);
    EXPECT_EQ(f.caja->KeyAscii(), 13);
}

TEST(RtxtBox, FechaIncorrectaAlSalirPregunta)
{
    DialogosGuionados guion;
    guion.respuestas = {Respuesta::Cancelar};
    Forma f;
    f.caja->setRFecha(true);
    f.caja->setRText(QDate(2024, 1, 2));
    f.caja->Text1->setFocus(Qt::TabFocusReason);
    // The four digits replace day and month, giving 31/04/2024; April has 30 days, so leaving must
    // ask.
    QTest::keyClicks(f.caja->Text1, QStringLiteral("3104"));  // over 02/01/2024: the year stays
    f.otro->setFocus(Qt::MouseFocusReason);  // left without a key
    ASSERT_EQ(guion.mostrados.size(), 1u);
    EXPECT_EQ(guion.mostrados[0].texto, QStringLiteral("Fecha 31/04/2024  Incorrecta, desea corregirla ?"));
    EXPECT_EQ(f.caja->Text1->text(), QStringLiteral("02/01/2024"));  // Cancel: the text on entry
}

TEST(RtxtBox, NumeroFueraDeRango)
{
    DialogosGuionados guion;
    Forma f;
    f.caja->setRNumero(3);
    f.caja->setRNumMin(1);
    f.caja->setRNumMax(10);
    f.caja->Text1->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.caja->Text1, QStringLiteral("12"));
    QTest::keyClick(f.caja->Text1, Qt::Key_Return);
    ASSERT_EQ(guion.mostrados.size(), 1u);
    EXPECT_TRUE(guion.mostrados[0].texto.startsWith(QStringLiteral("El numero seleccionado esta fuera de rango")));
    // 12 is above the maximum of 10; after the message the box holds 1, the minimum set above.
    EXPECT_EQ(f.caja->Text1->text(), QStringLiteral("1"));
    // Lets pending events run before the focus is read, so a return of the focus that was queued
    // is seen.
    QApplication::processEvents();
    EXPECT_TRUE(f.caja->Text1->hasFocus());  // back in the box
}

TEST(RtxtBox, FiltroDeUnCaracterYSendKey)
{
    Forma f;
    f.caja->setRFiltro(QStringLiteral("SN"));
    f.caja->setMaxLength(1);
    QSignalSpy cambio(f.caja, &RtxtBox::CAMBIO);
    f.caja->Text1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.caja->Text1, Qt::Key_S);
    // X is not in the filter SN: the text stays S and CAMBIO is not emitted again.
    QTest::keyClick(f.caja->Text1, Qt::Key_X);
    EXPECT_EQ(f.caja->Text1->text(), QStringLiteral("S"));
    EXPECT_EQ(cambio.count(), 1);
    // The box is already full at one character, so N replaces S instead of being refused, and the
    // lower-case n arrives as N.
    f.caja->SendKey('n');
    EXPECT_EQ(f.caja->Text1->text(), QStringLiteral("N"));
    EXPECT_EQ(cambio.count(), 2);
}

TEST(RtxtBox, LaPrimeraCajaDeUnaVentanaNuevaTieneSuEntrada)
{
    // The box is the first control of a window being shown: the focus reaches it with the
    // window's activation, and that is an entry like any other.
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* caja = new RtxtBox(&w);
    auto* otro = new QLineEdit(&w);
    l->addWidget(caja);
    l->addWidget(otro);
    caja->setRDefault(QStringLiteral("NINGUNO"));
    // Connected before show, since the activation itself gives the first GanoFoco.
    QSignalSpy gano(caja, &RtxtBox::GanoFoco), modificado(caja, &RtxtBox::Modificado),
        perdio(caja, &RtxtBox::PerdioFoco);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(caja->Text1->hasFocus());
    EXPECT_EQ(gano.count(), 1);
    // Nothing was typed, so leaving fills in the default, and that counts as one Modificado.
    QTest::keyClick(caja->Text1, Qt::Key_Tab);
    EXPECT_TRUE(otro->hasFocus());
    EXPECT_EQ(caja->Text1->text(), QStringLiteral("NINGUNO"));
    EXPECT_EQ(gano.count(), 1);
    EXPECT_EQ(modificado.count(), 1);
    EXPECT_EQ(perdio.count(), 1);

    // Another window taking the activation and giving it back is no entry and no leave.
    {
        // The inner block destroys this window before the activation goes back to w.
        QWidget pregunta;
        pregunta.show();
        QApplication::setActiveWindow(&pregunta);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pregunta));
    }
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_TRUE(otro->hasFocus());
    caja->Text1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(gano.count(), 2);
    {
        QWidget pregunta;
        pregunta.show();
        QApplication::setActiveWindow(&pregunta);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&pregunta));
    }
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(caja->Text1->hasFocus());
    // The count of 2 comes from the setFocus above; losing and regaining the activation adds
    // neither an entry nor a leave.
    EXPECT_EQ(gano.count(), 2);
    EXPECT_EQ(perdio.count(), 1);
}

TEST(RtxtBox, CeroYTabTomaElValorPorOmisionComoCeroYEnter)
{
    // Each key gets a fresh Forma, so the second pass does not start from the date left by the
    // first.
    for (const auto tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
        Forma f;
        f.caja->setRFecha(true);
        f.caja->setRDefault(QStringLiteral("01/01/2020"));
        f.caja->Text1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.caja->Text1, Qt::Key_0);
        QTest::keyClick(f.caja->Text1, tecla);
        EXPECT_TRUE(f.otro->hasFocus());
        EXPECT_EQ(f.caja->Text1->text(), QStringLiteral("01/01/2020"));
        EXPECT_EQ(f.caja->RText().toDate(), QDate(2020, 1, 1));
        // KeyAscii gives 13 after Tab as well: both keys leave the same trace.
        EXPECT_EQ(f.caja->KeyAscii(), 13);
    }
}

}  // namespace
