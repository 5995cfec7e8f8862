// The entry field and the simple controls, driven by keys and clicks on a shown form.
#include <gtest/gtest.h>

#include "platform/controls/ayuda.h"
#include "platform/datos/sado.h"
#include "support/base_prueba.h"
#include "support/caja_cierre.h"
#include "support/dialogos_guion.h"
#include "forma_demostracion.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace provexa;
using namespace provexa::controles;
using namespace provexa::pruebas;

namespace {

// Gives each test its own demonstration form, shown and active, because key events and focus
// checks need an active window. The scripted dialogs are declared before the form, so they are
// already in place when SetUp builds it and outlive it at the end.
class CamposDeForma : public ::testing::Test {
protected:
    // A failed assertion here ends SetUp and googletest then skips the test body, so no test goes
    // on with a window that never became active; without one, focusWidget() would be null and the
    // focus checks would mean nothing.
    void SetUp() override
    {
        forma = std::make_unique<FormaDemostracion>();
        forma->show();
        QApplication::setActiveWindow(forma.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma.get()));
    }
    void TearDown() override { forma.reset(); }

    // Moves the focus and lets the pending events run, so GotFocus and LostFocus work is done
    // before the caller goes on. The ASSERT returns only from this helper: the calling test
    // continues after a failure, and the failure is still reported.
    void Enfoca(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }

    DialogosGuionados dialogos;
    std::unique_ptr<FormaDemostracion> forma;
};

}  // namespace

// Takes one edit through three attempts to leave: Tab refused, click refused, click accepted. The
// typed text stays pending between them, so the last attempt accepts the same "dos" without typing
// it again.
TEST_F(CamposDeForma, ValidarConCancelConservaElFocoAlSalirConTabYConElRaton)
{
    sText* t = forma->txtTexto;
    int validaciones = 0;
    QVariant anterior, propuesto;
    QString tecleado;
    bool rechazar = true;
    // Samples the field while the check is running: Text() gives the accepted value, the signal's
    // argument the proposed one and TextoSinFormato() what was typed. The capture is by reference,
    // so changing rechazar later changes the answer of this same handler.
    QObject::connect(t, &sText::Validar, [&](const QVariant& v, bool* cancel) {
        ++validaciones;
        anterior = t->Text();
        propuesto = v;
        tecleado = t->TextoSinFormato();
        *cancel = rechazar;
    });
    QSignalSpy modificado(t, &sText::Modificado);
    QSignalSpy clics(forma->btnGuardar, &sButton::Click);

    // Sets the accepted value by code before the edit. The later count of 0 for Modificado
    // therefore also shows that this write was not taken for a change of the user's.
    t->setText(QStringLiteral("uno"));
    Enfoca(t);
    // With the whole text selected the typed keys replace it; otherwise "dos" would be added to
    // "uno" and the proposed value would not be "dos".
    t->selectAll();
    QTest::keyClicks(t, QStringLiteral("dos"));

    // The first attempt checks once, going from 0 to 1, and the focus is back in the field when
    // the key has been handled.
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), t);
    EXPECT_EQ(validaciones, 1);
    EXPECT_EQ(anterior.toString(), QStringLiteral("uno"));  // Text still holds the old value
    EXPECT_EQ(propuesto.toString(), QStringLiteral("dos"));
    EXPECT_EQ(tecleado, QStringLiteral("dos"));

    // A click on another control is a new attempt to leave, so the check runs again and the count
    // goes from 1 to 2.
    QTest::mouseClick(forma->btnGuardar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), t);
    EXPECT_EQ(validaciones, 2);
    EXPECT_EQ(clics.count(), 0);  // the click was refused with the value
    EXPECT_EQ(modificado.count(), 0);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("uno"));

    // From here the handler accepts. One click now does three things: it accepts the pending text,
    // moves the focus to the button and emits that button's Click.
    rechazar = false;
    QTest::mouseClick(forma->btnGuardar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), forma->btnGuardar);
    EXPECT_EQ(clics.count(), 1);
    EXPECT_EQ(modificado.count(), 1);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("dos"));
    EXPECT_TRUE(t->EstaModificado());
}

TEST_F(CamposDeForma, LaTeclaDeAccesoDeUnBotonNoPasaSobreUnValorRechazado)
{
    sText* t = forma->txtTexto;
    bool rechazar = true;
    QObject::connect(t, &sText::Validar, [&](const QVariant&, bool* cancel) { *cancel = rechazar; });
    QSignalSpy clics(forma->btnGuardar, &sButton::Click);
    // The ampersand makes Alt+G the button's access key. Such a key can fire the button without
    // the focus leaving the field first, so it needs its own test beside Tab and the mouse.
    forma->btnGuardar->setText(QStringLiteral("&Guardar"));
    Enfoca(t);
    QTest::keyClicks(t, QStringLiteral("malo"));
    QTest::keyClick(t, Qt::Key_G, Qt::AltModifier);
    QTest::qWait(300);  // a button clicks a moment after its access key
    EXPECT_EQ(clics.count(), 0);
    EXPECT_EQ(QApplication::focusWidget(), t);

    // The field still holds "malo" from the refused attempt. The same key now makes the field
    // accept it and the button click once.
    rechazar = false;
    QTest::keyClick(t, Qt::Key_G, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(clics.count(), 1);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("malo"));
}

TEST_F(CamposDeForma, UnValorRechazadoNoDejaCambiarDePestana)
{
    sText* t = forma->txtTexto;  // on the first tab
    bool rechazar = true;
    QObject::connect(t, &sText::Validar, [&](const QVariant&, bool* cancel) { *cancel = rechazar; });
    Enfoca(t);
    QTest::keyClicks(t, QStringLiteral("malo"));
    // tabRect() counts tabs from 0 while TabActual() counts from 1: index 1 here is the tab that
    // TabActual() reports as 2.
    const QPoint segunda = forma->tabs->tabRect(1).center();
    QTest::mouseClick(forma->tabs, Qt::LeftButton, {}, segunda);
    QApplication::processEvents();
    // The refusal has to leave three things as they were: the current tab, the field's visibility
    // and the focus. A tab that changed while the focus was kept would leave the user in a field
    // that can't be seen.
    EXPECT_EQ(forma->tabs->TabActual(), 1);
    EXPECT_TRUE(t->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), t);

    rechazar = false;
    QTest::mouseClick(forma->tabs, Qt::LeftButton, {}, segunda);
    QApplication::processEvents();
    EXPECT_EQ(forma->tabs->TabActual(), 2);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("malo"));
}

TEST_F(CamposDeForma, SoloElCierreDeLaVentanaSaltaLaRevisionDelCampo)
{
    // A tab the program changes hides the field with the window still open: the value is checked
    // as on any other move, or it would reach a save unchecked.
    sText* t = forma->txtTexto;
    // Counts the checks. The handler refuses each time, so a value that got accepted in spite of
    // it would show in Text().
    int validaciones = 0;
    QObject::connect(t, &sText::Validar, [&](const QVariant&, bool* cancel) {
        ++validaciones;
        *cancel = true;
    });
    Enfoca(t);
    QTest::keyClicks(t, QStringLiteral("malo"));
    // Unlike a click on the tab, this change by code is carried out even though the value is
    // refused: the field ends hidden, checked once, and its accepted text is still empty.
    forma->tabs->setTabActual(2);
    QApplication::processEvents();
    EXPECT_FALSE(t->isVisible());
    EXPECT_EQ(validaciones, 1);
    EXPECT_EQ(t->Text().toString(), QString());

    // Closing the window, on its own or as a form in the main window, is not leaving the field:
    // nothing is checked or said.
    auto cierraCon = [](QWidget* ventana, FormaDemostracion* f) {
        // Counts only the checks made from here on, on the form given. The window to close and the
        // form to watch are separate arguments because the last call closes the sub-window around
        // the form, not the form itself.
        int revisadas = 0;
        QObject::connect(f->txtTexto, &sText::Validar, [&](const QVariant&, bool* cancel) {
            ++revisadas;
            *cancel = true;
        });
        f->txtTexto->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // An EXPECT and not an ASSERT, because the lambda returns a value and googletest's fatal
        // assertions work only in functions that return void.
        EXPECT_EQ(QApplication::focusWidget(), f->txtTexto);
        // Leaves an unaccepted edit in the field. Without it a count of 0 would prove little, as
        // there would be nothing to check on closing.
        QTest::keyClicks(f->txtTexto, QStringLiteral("malo"));
        ventana->close();
        QApplication::processEvents();
        return revisadas;
    };
    forma->tabs->setTabActual(1);
    auto sola = std::make_unique<FormaDemostracion>();
    sola->show();
    QApplication::setActiveWindow(sola.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(sola.get()));
    EXPECT_EQ(cierraCon(sola.get(), sola.get()), 0);

    QMainWindow principal;
    auto* mdi = new QMdiArea(&principal);
    principal.setCentralWidget(mdi);
    // The form is created without a parent; addSubWindow() takes it over, and the main window on
    // the stack destroys the area and what it holds.
    auto* hija = new FormaDemostracion;
    QMdiSubWindow* sub = mdi->addSubWindow(hija);
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    mdi->setActiveSubWindow(sub);
    EXPECT_EQ(cierraCon(hija, hija), 0);
    // The sub-window's own close box.
    auto* otra = new FormaDemostracion;
    QMdiSubWindow* subOtra = mdi->addSubWindow(otra);
    subOtra->show();
    mdi->setActiveSubWindow(subOtra);
    EXPECT_EQ(cierraCon(subOtra, otra), 0);
    // Covers the whole test: neither the refusal on the tab change nor any of the three closings
    // showed a message.
    EXPECT_TRUE(dialogos.Textos().isEmpty());
}

TEST_F(CamposDeForma, EscribirElValorEnValidarDeshaceLaEdicion)
{
    sText* t = forma->txtNumero;
    t->setText(5);
    // The handler writes the accepted value back and never touches the cancel flag. The field must
    // take that write as the end of the edit: the typed 9 is dropped, the focus moves on and
    // Modificado is not emitted.
    QObject::connect(t, &sText::Validar, [&](const QVariant&, bool*) { t->setText(5); });
    QSignalSpy modificado(t, &sText::Modificado);
    Enfoca(t);
    t->selectAll();
    QTest::keyClicks(t, QStringLiteral("9"));
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), t);
    EXPECT_EQ(modificado.count(), 0);
    EXPECT_DOUBLE_EQ(t->Text().toDouble(), 5.0);
    EXPECT_EQ(t->TextoSinFormato(), QStringLiteral("5"));
}

// Follows two counters through the test. Cambio goes to 1 with the write by code and to 2 with the
// accepted edit; Modificado stays at 0 until the user's edit is accepted and then stays at 1.
TEST_F(CamposDeForma, ModificadoSoloPorElUsuarioYCambioSiempre)
{
    sText* t = forma->txtTexto;
    QSignalSpy modificado(t, &sText::Modificado);
    QSignalSpy cambio(t, &sText::Cambio);

    t->setText(QStringLiteral("por código"));
    Enfoca(t);
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(modificado.count(), 0);
    EXPECT_EQ(cambio.count(), 1);
    EXPECT_FALSE(t->EstaModificado());

    Enfoca(t);
    // Puts the cursor at the end first, so that "!" is appended whatever the field selected or
    // wherever it put the cursor on entry.
    QTest::keyClick(t, Qt::Key_End);
    QTest::keyClicks(t, QStringLiteral("!"));
    EXPECT_EQ(modificado.count(), 0);  // not yet accepted
    // Return accepts the edit with the focus still in the field. The Tab that follows must find
    // nothing pending, or the same change would be reported twice.
    QTest::keyClick(t, Qt::Key_Return);
    EXPECT_EQ(modificado.count(), 1);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("por código!"));
    // Leaving afterwards does not report the same change again.
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(modificado.count(), 1);
    EXPECT_EQ(cambio.count(), 2);

    // Clearing through the line edit's own API is a change by code as well.
    static_cast<QLineEdit*>(t)->clear();
    // The cast calls clear() as QLineEdit's own, so the accepted value has to follow a change that
    // did not come through setText().
    EXPECT_EQ(t->Text().toString(), QString());
    Enfoca(t);
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(modificado.count(), 1);

    // A value longer than MaxLength written by code, again and again, is no change of the user's.
    t->setMaxLength(5);
    // The value given has seven characters and the field keeps five, "ABCDE". The second write
    // repeats a value that differs from the one held, and leaving must still not take that
    // difference for an edit.
    t->setText(QStringLiteral("ABCDEFG"));
    t->setText(QStringLiteral("ABCDEFG"));
    EXPECT_EQ(t->Text().toString(), QStringLiteral("ABCDE"));
    Enfoca(t);
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(modificado.count(), 1);
}

TEST_F(CamposDeForma, FechasNumerosYHoras)
{
    // One row per entry: the field, the keys typed and the text shown once the field is left.
    // Dates are read day first, with or without separators and with two-digit years: "5/6/29"
    // becomes 5 June 2029. A time can leave out its colon, as "930" does for 09:30.
    struct Caso {
        sText* campo;
        const char* tecleado;
        const char* mostrado;
    } casos[] = {
        {forma->txtFecha, "1/2/2026", "01/02/2026"},
        {forma->txtFecha, "31122025", "31/12/2025"},
        {forma->txtFecha, "5/6/29", "05/06/2029"},
        {forma->txtHora, "930", "09:30"},
        {forma->txtHora, "17:05:09", "17:05:09"},
        {forma->txtNumero, "-1,234.5", "-1,234.5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        // Empties the field by code, since several rows share one field and the text of the row
        // before would mix with the new keys.
        c.campo->setText(QVariant());
        Enfoca(c.campo);
        QTest::keyClicks(c.campo, QString::fromLatin1(c.tecleado));
        QTest::keyClick(c.campo, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), c.campo);
        EXPECT_EQ(c.campo->CurrentText(), QString::fromLatin1(c.mostrado));
    }
    // Each field still holds the last row typed into it, so these checks depend on the order of
    // the table: a row added after "5/6/29" for the date field would change the date expected
    // here.
    EXPECT_EQ(forma->txtFecha->Text().toDate(), QDate(2029, 6, 5));
    EXPECT_DOUBLE_EQ(forma->txtNumero->Text().toDouble(), -1234.5);
    // CurrentText() keeps the thousands comma that the user sees, while TextoSinFormato() gives
    // the same number without it.
    EXPECT_EQ(forma->txtNumero->TextoSinFormato(), QStringLiteral("-1234.5"));
    EXPECT_EQ(forma->txtHora->Text().toString(), QStringLiteral("17:05:09"));
    EXPECT_TRUE(dialogos.mostrados.empty());

    // Letters never reach a number or date field.
    forma->txtNumero->setText(QVariant());
    Enfoca(forma->txtNumero);
    // The letter is dropped on its own and the digits around it are kept, so "1a2" gives 12 and
    // not an empty field.
    QTest::keyClicks(forma->txtNumero, QStringLiteral("1a2"));
    EXPECT_EQ(forma->txtNumero->CurrentText(), QStringLiteral("12"));

    // A field without sign does not take a minus sign, and says so instead of turning -50 into 50.
    forma->txtNumero->setText(QVariant());
    forma->txtNumero->setEditPermiteSigno(false);
    // Only the sign is refused; the digits still enter and leave 50. That differs from what was
    // typed, which is why the notice checked below matters.
    QTest::keyClicks(forma->txtNumero, QStringLiteral("-50"));
    EXPECT_EQ(forma->txtNumero->CurrentText(), QStringLiteral("50"));
    EXPECT_EQ(dialogos.avisos, QStringList{QStringLiteral("No se tomó \"-\": este campo no acepta cantidades negativas.")});
    forma->txtNumero->setEditPermiteSigno(true);

    // An empty date reads below 1900; a date set by code shows as dd/mm/yyyy.
    forma->txtFecha->setText(QVariant());
    EXPECT_LT(forma->txtFecha->Text().toDate().year(), 1900);
    forma->txtFecha->setText(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    EXPECT_EQ(forma->txtFecha->CurrentText(), QStringLiteral("04/03/2026"));
}

// A text that is no date at all, such as 31 February, is stopped before the form's own check:
// Validar is not emitted, so its handlers are not handed a date that can't exist.
TEST_F(CamposDeForma, UnaFechaImposibleAvisaYConservaElFoco)
{
    sText* t = forma->txtFecha;
    QSignalSpy validar(t, &sText::Validar);
    Enfoca(t);
    QTest::keyClicks(t, QStringLiteral("31/02/2026"));
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), t);
    EXPECT_EQ(validar.count(), 0);
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("Demostración de campos"));  // the skin's caption
}

// A refused value is told once; leaving again puts back the accepted value, and that leave does
// nothing else: a click on a button (or a form's own check before it acts) must not go on with a
// value the user did not type and has not yet seen.
TEST_F(CamposDeForma, AlVolverAlValorAnteriorElClicNoActuaConEl)
{
    sText* t = forma->txtFecha;
    t->setText(QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    QSignalSpy clics(forma->btnGuardar, &sButton::Click);
    Enfoca(t);
    t->selectAll();
    QTest::keyClicks(t, QStringLiteral("31/02/2026"));
    // First attempt: the box is shown, the refused text stays in the field and the button does not
    // click.
    QTest::mouseClick(forma->btnGuardar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(clics.count(), 0);

    QTest::mouseClick(forma->btnGuardar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogos.mostrados.size(), 1u);  // not told again
    EXPECT_EQ(clics.count(), 0);               // the click only put the accepted date back
    EXPECT_EQ(t->text(), QStringLiteral("04/03/2026"));
    EXPECT_EQ(dialogos.avisos, QStringList{QStringLiteral("No se tomó \"31/02/2026\": se dejó el valor anterior del campo.")});

    QTest::mouseClick(forma->btnGuardar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(clics.count(), 1);  // now with the date on screen
    EXPECT_EQ(t->Text().toDate(), QDate(2026, 3, 4));

    // A form that checks the field itself before acting is stopped the same way.
    Enfoca(t);
    t->selectAll();
    // A new wrong text starts the sequence again. The first AceptaCambio() returns false and shows
    // a box, the second returns false and puts the accepted date back, and the third returns true
    // because nothing is pending. The boxes add up to two: one for the earlier date and one for
    // this.
    QTest::keyClicks(t, QStringLiteral("99/99/2026"));
    EXPECT_FALSE(t->AceptaCambio());
    EXPECT_FALSE(t->AceptaCambio());
    EXPECT_EQ(t->text(), QStringLiteral("04/03/2026"));
    EXPECT_TRUE(t->AceptaCambio());
    EXPECT_EQ(dialogos.mostrados.size(), 2u);
}

// A form's own check on leaving (a box, then the focus back) tells its problem once: leaving
// again with the same text goes where the user was going, the problem told in the status line;
// the window's exit, its close box and another window are no leave at all.
TEST(CampoQueSeDeja, ElProblemaSeDiceUnaVezYNuncaAtrapa)
{
    const QString falta = QStringLiteral("Debe indicar el número.");
    // The ways of moving on once the problem has been told. Only the first is a real second leave
    // and gives a notice; the others must give no box.
    enum class Como { TabDosVeces, Salir, CajaDeCierre, OtraVentana, OtraVentanaActivada };
    const struct {
        Como como;
        const char* que;
    } casos[] = {
        {Como::TabDosVeces, "leaving again with the same text"},
        {Como::Salir, "the window's Salir button"},
        {Como::CajaDeCierre, "the sub-window's close box"},
        {Como::OtraVentana, "another window opened"},
        {Como::OtraVentanaActivada, "another window brought forward by the main window"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // Dialogs, main window and forms are built anew for each case, so a window closed or
        // opened by one case does not reach the next.
        DialogosGuionados dialogos;
        QMainWindow principal;
        auto* mdi = new QMdiArea(&principal);
        principal.setCentralWidget(mdi);
        auto* forma = new FormaDemostracion;
        auto* salir = new sButton(QStringLiteral("&Salir"), forma, QStringLiteral("btnSalir"));
        forma->layout()->addWidget(salir);
        QObject::connect(salir, &QPushButton::clicked, forma, &QWidget::close);
        // A guarded pointer: it turns null by itself when the sub-window is destroyed, which is
        // how the end of the loop tells that the window is really gone.
        QPointer<QMdiSubWindow> sub = mdi->addSubWindow(forma);
        forma->setAttribute(Qt::WA_DeleteOnClose);
        // Closing the form destroys it, and its destruction then closes the sub-window that held
        // it. The connection is queued so that the sub-window closes only after the form's
        // destructor has finished.
        QObject::connect(forma, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
        sText* t = forma->txtNumero;
        // Stands for a form's own check: if the field is empty it shows a box and takes the focus
        // back. Nothing is ever typed here, so the condition holds each time the signal comes, and
        // pulling the focus back each time would trap the user.
        QObject::connect(t, &sText::LostFocus, forma, [&] {
            if (!t->TextoSinFormato().isEmpty()) return;
            Mensaje(falta, Icono::Informacion);
            t->setFocus(Qt::OtherFocusReason);
        });
        principal.resize(900, 700);
        principal.show();
        QApplication::setActiveWindow(&principal);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
        mdi->setActiveSubWindow(sub);
        t->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), t);

        QTest::keyClick(t, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(dialogos.Textos(), QStringList{falta});
        EXPECT_EQ(QApplication::focusWidget(), t);
        // Forgets the first message, so that what is checked from here on comes only from the
        // second move.
        dialogos.Limpia();
        switch (c.como) {
        case Como::TabDosVeces:
            // The text has not changed since the problem was told. The message now goes to the
            // notices instead of a box, and the focus stays where Tab took it in spite of the
            // form's setFocus().
            QTest::keyClick(t, Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), t);
            EXPECT_EQ(dialogos.avisos, QStringList{falta});
            break;
        case Como::Salir: QTest::mouseClick(salir, Qt::LeftButton); break;
        case Como::CajaDeCierre: PulsaCajaDeCierre(sub); break;
        case Como::OtraVentana: {
            // As a window opened from the menu takes the focus.
            auto* otra = new FormaDemostracion;
            mdi->addSubWindow(otra)->show();
            otra->txtTexto->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), otra->txtTexto);
            break;
        }
        case Como::OtraVentanaActivada: {
            // The area takes the focus from the window it puts behind before the new one has it.
            auto* otra = new FormaDemostracion;
            QMdiSubWindow* encima = mdi->addSubWindow(otra);
            encima->show();
            mdi->setActiveSubWindow(encima);
            QApplication::processEvents();
            EXPECT_TRUE(encima->isAncestorOf(QApplication::focusWidget()));
            break;
        }
        }
        // Closing takes two rounds, and processEvents() alone does not deliver the deferred
        // deletes. With Salir, the first round deletes the form, which queues the sub-window's
        // close; the second runs that close and deletes the sub-window.
        for (int i = 0; i < 2; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Checked after the deletions, so that a box shown while the windows are being destroyed
        // is caught as well.
        EXPECT_TRUE(dialogos.mostrados.empty()) << dialogos.Textos().join(QStringLiteral(" | ")).toStdString();
        // Only these two cases close the window. In the others the sub-window stays open, so the
        // pointer says nothing about them.
        if (c.como == Como::Salir || c.como == Como::CajaDeCierre) {
            EXPECT_FALSE(sub);
        }
    }
}

// A plain entry box checked when it is left follows the same rule: Enter and a move within its
// window run the check; another window brought forward does not.
TEST(CampoQueSeDeja, UnaCajaSimpleSeRevisaSoloDentroDeSuVentana)
{
    QMainWindow principal;
    auto* mdi = new QMdiArea(&principal);
    principal.setCentralWidget(mdi);
    auto* forma = new QWidget;
    auto* caja = new QLineEdit(forma);
    auto* otraCaja = new QLineEdit(forma);
    auto* capa = new QVBoxLayout(forma);
    capa->addWidget(caja);
    capa->addWidget(otraCaja);
    int revisiones = 0;
    // Attaches the check to a plain QLineEdit, which has no Validar or LostFocus of its own; the
    // counter tells how often it ran.
    AlDejarCampo(caja, forma, [&revisiones] { ++revisiones; });
    QMdiSubWindow* sub = mdi->addSubWindow(forma);
    principal.resize(900, 700);
    principal.show();
    QApplication::setActiveWindow(&principal);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    mdi->setActiveSubWindow(sub);
    caja->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), caja);

    QTest::keyClicks(caja, QStringLiteral("7"));
    QTest::keyClick(caja, Qt::Key_Return);
    EXPECT_EQ(revisiones, 1);
    // Changes the text again after Enter, so that the Tab has a new value to check and the count
    // goes from 1 to 2.
    QTest::keyClicks(caja, QStringLiteral("8"));
    QTest::keyClick(caja, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), otraCaja);
    EXPECT_EQ(revisiones, 2);

    caja->setFocus(Qt::OtherFocusReason);
    // Leaves a third edit unchecked before the other window comes forward; the count must still be
    // 2 afterwards.
    QTest::keyClicks(caja, QStringLiteral("9"));
    QMdiSubWindow* encima = mdi->addSubWindow(new QLineEdit);
    encima->show();
    mdi->setActiveSubWindow(encima);
    QApplication::processEvents();
    EXPECT_EQ(revisiones, 2);
}

TEST_F(CamposDeForma, ElCeroSeAceptaSoloCuandoSePermite)
{
    sText* t = forma->txtNumero;
    t->setEditPermiteCero(false);
    Enfoca(t);
    QTest::keyClicks(t, QStringLiteral("0"));
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(t->CurrentText(), QString());
    EXPECT_DOUBLE_EQ(t->Text().toDouble(), 0.0);
    t->setText(0);
    EXPECT_EQ(t->CurrentText(), QString());
    t->setEditPermiteCero(true);
    t->setText(0);
    EXPECT_EQ(t->CurrentText(), QStringLiteral("0"));
}

TEST_F(CamposDeForma, TeclasUltimaTeclaYMayusculas)
{
    sText* t = forma->txtTexto;
    // The signal passes the character code by pointer and the field uses what the handler leaves
    // there: 0 drops the key, another code replaces it. For 'a', 97 - 32 gives 65, which is 'A',
    // so "ab*c" ends as "ABC".
    QObject::connect(t, &sText::KeyPress, [](int* ascii) {
        if (*ascii == '*') *ascii = 0;                       // dropped
        else if (*ascii >= 'a' && *ascii <= 'z') *ascii -= 32;  // replaced
    });
    Enfoca(t);
    QTest::keyClicks(t, QStringLiteral("ab*c"));
    EXPECT_EQ(t->CurrentText(), QStringLiteral("ABC"));
    QTest::keyClick(t, Qt::Key_Escape);
    EXPECT_EQ(t->UltimaTecla(), 27);

    Enfoca(forma->txtRFC);
    // Eighteen characters are typed; the first thirteen stay, in upper case, and "extra" is cut
    // off.
    QTest::keyClicks(forma->txtRFC, QStringLiteral("gomj800101ab1extra"));
    EXPECT_EQ(forma->txtRFC->CurrentText(), QStringLiteral("GOMJ800101AB1"));  // upper case, 13 at most
}

TEST_F(CamposDeForma, LaAyudaVaALaLineaDeEstadoYSeBorraAlSalir)
{
    QStringList lineas;
    InstalaLineaAyuda([&](const QString& t) { lineas << t; });
    forma->txtTexto->setHelp(QStringLiteral("Nombre del proveedor"));
    Enfoca(forma->txtTexto);
    QTest::keyClick(forma->txtTexto, Qt::Key_Tab);
    // Removes the receiver before the list it writes to goes out of scope: the form lives on until
    // TearDown and could still send a line while it is destroyed.
    InstalaLineaAyuda({});
    // The two lines read next must exist. More may follow, since the field that takes the focus
    // can send its own.
    ASSERT_GE(lineas.size(), 2);
    EXPECT_EQ(lineas[0], QStringLiteral("Nombre del proveedor"));
    EXPECT_EQ(lineas[1], QString());
}

TEST(CampoDeVentanaNueva, ElPrimerCampoTieneSuEntradaYSuSalida)
{
    QStringList lineas;
    InstalaLineaAyuda([&](const QString& t) { lineas << t; });
    // Removes the receiver on any way out, including an ASSERT that returns early. Order matters:
    // declared after the list and before the window, it runs once the window is destroyed and
    // while the list still exists.
    struct Quita {
        ~Quita() { InstalaLineaAyuda({}); }
    } quita;
    // The field is the first control of a window being shown: the focus reaches it with the
    // window's activation, and that is an entry like any other.
    QWidget ventana;
    auto* capa = new QVBoxLayout(&ventana);
    auto* primero = new sText(&ventana, QStringLiteral("txtNombre"));
    auto* segundo = new sText(&ventana, QStringLiteral("txtDomicilio"));
    capa->addWidget(primero);
    capa->addWidget(segundo);
    primero->setHelp(QStringLiteral("Nombre del proveedor"));
    // The spies are connected before the window is shown; later they would miss the first entry,
    // which is what this test is about.
    QSignalSpy gano(primero, &sText::GotFocus), perdio(primero, &sText::LostFocus);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    ASSERT_EQ(QApplication::focusWidget(), primero);
    EXPECT_EQ(gano.count(), 1);
    EXPECT_EQ(lineas.value(lineas.size() - 1), QStringLiteral("Nombre del proveedor"));

    // A message box over the window is neither a leave nor an entry.
    {
        // A second top-level window takes the activation and is destroyed at the end of the block.
        // The counts below must be those from before it: one entry and no leave.
        QWidget mensaje;
        mensaje.show();
        QApplication::setActiveWindow(&mensaje);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mensaje));
    }
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    ASSERT_EQ(QApplication::focusWidget(), primero);
    EXPECT_EQ(gano.count(), 1);
    EXPECT_EQ(perdio.count(), 0);

    QTest::keyClick(primero, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), segundo);
    EXPECT_EQ(gano.count(), 1);
    EXPECT_EQ(perdio.count(), 1);
}

TEST_F(CamposDeForma, ListaFijaConYSinEleccion)
{
    sText* t = forma->txtListaFija;
    // Choices are numbered from 1, and 0 means that none is chosen.
    EXPECT_EQ(t->Seleccion(), 0);
    Enfoca(t);
    QTest::keyClicks(t, QStringLiteral("zz"));  // typing does not invent a choice
    EXPECT_EQ(t->Seleccion(), 0);
    // The first Down chooses element 1. The next three would reach 4, but the list has three
    // elements and the choice stops at the last one.
    QTest::keyClick(t, Qt::Key_Down);
    EXPECT_EQ(t->Seleccion(), 1);
    QTest::keyClick(t, Qt::Key_Down);
    QTest::keyClick(t, Qt::Key_Down);
    QTest::keyClick(t, Qt::Key_Down);
    EXPECT_EQ(t->Seleccion(), 3);
    EXPECT_EQ(t->CurrentText(), QStringLiteral("Extranjero"));
    // A letter moves to an element that starts with it, here "Nacional", the second. It does not
    // enter the field as text.
    QTest::keyClick(t, Qt::Key_N);
    EXPECT_EQ(t->Seleccion(), 2);
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_EQ(t->Seleccion(), 0);
    t->setSeleccion(2);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("Nacional"));
    EXPECT_EQ(t->ClaveElemento(2).toInt(), 2);
    // Emptying the list also drops the choice, which would otherwise point at an element that no
    // longer exists.
    t->LimpiaElementos();
    EXPECT_EQ(t->Seleccion(), 0);
    EXPECT_EQ(t->ListCount(), 0);

    // The free list takes any text.
    Enfoca(forma->txtListaLibre);
    QTest::keyClicks(forma->txtListaLibre, QStringLiteral("Otro"));
    QTest::keyClick(forma->txtListaLibre, Qt::Key_Tab);
    EXPECT_EQ(forma->txtListaLibre->Text().toString(), QStringLiteral("Otro"));
    // The text is accepted although it matches no element, so the value is "Otro" while the choice
    // stays at 0.
    EXPECT_EQ(forma->txtListaLibre->Seleccion(), 0);
}

TEST_F(CamposDeForma, UnaListaSeAbreConElRatonYSeEligeEnElla)
{
    sText* t = forma->txtListaFija;
    // It shows itself as a list: an arrow at its end.
    QAction* flecha = t->findChild<QAction*>(QStringLiteral("btnLista"));
    ASSERT_NE(flecha, nullptr);
    EXPECT_TRUE(flecha->isVisible());
    EXPECT_EQ(forma->txtListaLibre->findChild<QAction*>(QStringLiteral("btnLista")) != nullptr, true);
    // A click on the field opens its choices; a click on one chooses it.
    QTest::mouseClick(t, Qt::LeftButton);
    QApplication::processEvents();
    // The list opens as a popup, so it is found as the application's active popup and not through
    // the field.
    auto* lista = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->isVisible());
    ASSERT_EQ(lista->model()->rowCount(), 3);
    // Rows of the model count from 0, so row 1 is the element that Seleccion() reports as 2.
    const QModelIndex nacional = lista->model()->index(1, 0);
    EXPECT_EQ(nacional.data().toString(), QStringLiteral("Nacional"));
    // The choice is made here by setting the current row and pressing Return in the list, without
    // a click at a screen position.
    lista->setCurrentIndex(nacional);
    QTest::keyClick(lista, Qt::Key_Return);
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(t->Seleccion(), 2);
    // Accepted as a choice of the user when the field is left.
    QSignalSpy modificado(t, &sText::Modificado);
    // The spy was created after the choice, so its single count belongs to the acceptance on
    // leaving.
    QTest::keyClick(t, Qt::Key_Tab);
    EXPECT_EQ(modificado.count(), 1);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("Nacional"));
    // The arrow opens it too.
    Enfoca(t);
    flecha->trigger();
    // Looks at the same view as the first opening, so the field has to keep and reuse its list
    // instead of creating one each time.
    EXPECT_TRUE(lista->isVisible());
    QTest::keyClick(lista, Qt::Key_Escape);
}

TEST_F(CamposDeForma, CasillaMarcosYPestanas)
{
    QSignalSpy clic(forma->chkActivo, &sCheck::Click);
    QSignalSpy cambio(forma->chkActivo, &sCheck::Cambio);
    // A change by code emits Cambio but not Click; handlers that answer the user must not run when
    // the program fills the form.
    forma->chkActivo->setValue(true);
    EXPECT_EQ(clic.count(), 0);
    EXPECT_EQ(cambio.count(), 1);
    // Clicks near the left edge, where a check box draws its mark, because the middle of a wide
    // widget may lie beyond its text and not respond. The box was on, so this click turns it off.
    QTest::mouseClick(forma->chkActivo, Qt::LeftButton, {}, QPoint(5, forma->chkActivo->height() / 2));
    EXPECT_EQ(clic.count(), 1);
    EXPECT_FALSE(forma->chkActivo->Value());

    EXPECT_EQ(forma->tabs->TabActual(), 1);
    EXPECT_TRUE(forma->marco1->isVisible());
    EXPECT_FALSE(forma->marco2->isVisible());
    forma->tabs->setTabActual(2);
    EXPECT_FALSE(forma->marco1->isVisible());
    EXPECT_TRUE(forma->marco2->isVisible());
    EXPECT_EQ(forma->windowTitle(), QStringLiteral("Demostración de campos"));
}

TEST(SkinDeForma, EnUnaVentanaHijaTitulaSuFormaYSusMensajes)
{
    QMainWindow principal;
    principal.setWindowTitle(QStringLiteral("Provexa"));
    auto* mdi = new QMdiArea(&principal);
    principal.setCentralWidget(mdi);
    auto* otra = new FormaDemostracion;  // a form opened earlier
    otra->skin->setCaption(QStringLiteral("Otra forma"));
    mdi->addSubWindow(otra);
    auto* forma = new FormaDemostracion;
    mdi->addSubWindow(forma);
    // This caption is set after the form entered the area and the other one before it, so both
    // orders have to end in the right title.
    forma->skin->setCaption(QStringLiteral("Proveedores"));
    principal.show();
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Provexa"));
    EXPECT_EQ(forma->parentWidget()->windowTitle(), QStringLiteral("Proveedores"));
    // Any control leads to the caption of the form that holds it. With two forms open, the answers
    // show that it does not depend on which was opened last.
    EXPECT_EQ(TituloFormulario(forma->txtFecha), QStringLiteral("Proveedores"));
    EXPECT_EQ(TituloFormulario(otra->txtFecha), QStringLiteral("Otra forma"));
}

// Catalogue keys need a database.
class CampoCatalogo : public PruebaConMotor {
protected:
    // Prepares the engine, the table, the catalogue and then the form, in that order, so the field
    // finds its catalogue and connection ready from the first key.
    void SetUp() override
    {
        PruebaConMotor::SetUp();
        // A skip inside the base SetUp returns only from that function; without this line the code
        // below would use an engine that is not there.
        if (IsSkipped()) return;
        // Keys 1 and 2 have department 0 and key 3 has department 5. The field accepts only
        // department 0, so key 3 is in the table and still counts as missing.
        Ejecuta(QStringLiteral("CREATE TABLE GEN_DirecDepa (DYD_ClaveDire INT, DYD_ClaveDepa INT, DYD_NombreDD VARCHAR(40));"
                               "INSERT INTO GEN_DirecDepa VALUES (1, 0, 'DIRECCION DE OBRAS');"
                               "INSERT INTO GEN_DirecDepa VALUES (2, 0, 'TESORERIA');"
                               "INSERT INTO GEN_DirecDepa VALUES (3, 5, 'UN DEPARTAMENTO')"));
        auto& ado = datos::AdoPrincipal();
        // The data object is shared beyond this fixture, so it is emptied before the test's own
        // catalogue is registered.
        ado.LimpiaCatalogos();
        ado.AgregaCatalogo(QStringLiteral("GEN_DirecDepa|DYD_ClaveDire,4|DYD_NombreDD,40"));
        ado.EstableceConexion(con);
        forma = std::make_unique<FormaDemostracion>();
        forma->show();
        QApplication::setActiveWindow(forma.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(forma.get()));
    }
    // Undoes SetUp backwards: the form goes while its catalogue and connection still exist, then
    // the search and error handlers, which hold references to a test's locals, and the connection
    // is released before the base class finishes with the engine.
    void TearDown() override
    {
        forma.reset();
        InstalaBuscadorCatalogo({});
        InstalaManejadorErrorCatalogo({});
        datos::AdoPrincipal().EstableceConexion({});
        datos::AdoPrincipal().LimpiaCatalogos();
        PruebaConMotor::TearDown();
    }
    // Replaces the field's text and tries to leave with Tab. It does not check where the focus
    // ends, because some callers expect the key to be refused.
    void Teclea(const QString& texto)
    {
        sText* t = forma->txtDireccion;
        t->setFocus();
        QApplication::processEvents();
        t->selectAll();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, Qt::Key_Tab);
    }

    DialogosGuionados dialogos;
    std::unique_ptr<FormaDemostracion> forma;
};

TEST_P(CampoCatalogo, LaClaveLlenaSuEtiquetaYUnaClaveInexistenteSeRechaza)
{
    sText* t = forma->txtDireccion;
    QSignalSpy antes(t, &sText::AntesCatalogo);
    // A key set by code fills the label at once, without the field being entered or left.
    t->setText(2);
    EXPECT_EQ(forma->lblDireccion->Caption(), QStringLiteral("TESORERIA"));

    Teclea(QStringLiteral("1"));
    EXPECT_EQ(forma->lblDireccion->Caption(), QStringLiteral("DIRECCION DE OBRAS"));
    EXPECT_EQ(t->Text().toString(), QStringLiteral("1"));
    // At least one for the key set by code and one for the typed key; a lower bound, as the field
    // may announce further look-ups.
    EXPECT_GE(antes.count(), 2);

    // 3 exists only as a department: the fixed restriction leaves it out.
    Teclea(QStringLiteral("3"));
    EXPECT_EQ(QApplication::focusWidget(), t);
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("La clave capturada no existe en el catálogo.")), 1);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("1"));
    // Leaving again with the same key does not repeat the message: the field goes back to its
    // accepted key, the status line says so, and Tab leaves with the key on screen.
    QTest::keyClick(t, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("La clave capturada no existe en el catálogo.")), 1);
    EXPECT_EQ(t->text(), QStringLiteral("1"));
    EXPECT_EQ(dialogos.avisos, QStringList{QStringLiteral("No se tomó \"3\": se dejó el valor anterior del campo.")});
    EXPECT_NE(QApplication::focusWidget(), t);
    // A new wrong key is told again.
    Teclea(QStringLiteral("3"));
    EXPECT_EQ(dialogos.Cuenta(QStringLiteral("La clave capturada no existe en el catálogo.")), 2);

    // With new keys allowed, a key missing from the catalogue is no longer an error: 9 is accepted
    // and the label stays empty, as there is no name to show.
    t->setEditCatalogoNuevos(true);
    QSignalSpy nueva(t, &sText::NuevaClave);
    QTest::keyClick(t, Qt::Key_Insert);
    EXPECT_EQ(nueva.count(), 1);
    Teclea(QStringLiteral("9"));
    EXPECT_NE(QApplication::focusWidget(), t);
    EXPECT_EQ(t->Text().toString(), QStringLiteral("9"));
    EXPECT_EQ(forma->lblDireccion->Caption(), QString());
}

TEST_P(CampoCatalogo, F2YF3AbrenLaBusquedaConLaRestriccionDelCampo)
{
    sText* t = forma->txtDireccion;
    std::vector<PeticionBusqueda> peticiones;
    // Stands in for the search window: it records the request, returns key 2 when asked by key and
    // nothing otherwise. F2 therefore changes nothing, and the single Modificado counted below
    // comes from F3.
    InstalaBuscadorCatalogo([&](const PeticionBusqueda& p) -> std::optional<QString> {
        peticiones.push_back(p);
        return p.porClave ? std::optional<QString>(QStringLiteral("2")) : std::nullopt;
    });
    // Sets the variable restriction just before the catalogue is used. The request must carry it
    // joined with AND to the field's fixed one, each in its own parentheses.
    QObject::connect(t, &sText::AntesCatalogo, [t] { t->setCatRestriccion(QStringLiteral("DYD_ClaveDire < 3")); });
    QSignalSpy modificado(t, &sText::Modificado);
    t->setFocus();
    QApplication::processEvents();
    QTest::keyClick(t, Qt::Key_F2);
    QTest::keyClick(t, Qt::Key_F3);
    ASSERT_EQ(peticiones.size(), 2u);
    EXPECT_FALSE(peticiones[0].porClave);
    EXPECT_TRUE(peticiones[1].porClave);
    EXPECT_EQ(peticiones[0].catalogo->tabla, QStringLiteral("GEN_DirecDepa"));
    EXPECT_EQ(peticiones[0].restriccion, QStringLiteral("(DYD_ClaveDepa = 0) AND (DYD_ClaveDire < 3)"));
    EXPECT_EQ(t->Text().toString(), QStringLiteral("2"));
    EXPECT_EQ(forma->lblDireccion->Caption(), QStringLiteral("TESORERIA"));
    EXPECT_EQ(modificado.count(), 1);

    // A form that handles F2 itself stops the field's own search.
    QObject::connect(t, &sText::KeyDown, [](int* codigo, int) {
        // 113 is the code that F2 arrives with. Setting it to 0 marks the key as handled, so the
        // number of requests stays at 2.
        if (*codigo == 113) *codigo = 0;
    });
    QTest::keyClick(t, Qt::Key_F2);
    EXPECT_EQ(peticiones.size(), 2u);
}

TEST_P(CampoCatalogo, UnaConsultaFallidaVaAlManejadorYLaClaveNoSeAceptaNiSeDaPorInexistente)
{
    std::vector<sql::ConexionRef> fallas;
    InstalaManejadorErrorCatalogo([&](const sql::ConexionRef& c) { fallas.push_back(c); });
    // A catalogue whose table is gone: every look-up fails.
    datos::AdoPrincipal().AgregaCatalogo(QStringLiteral("PERDIDO,GEN_Perdida|PER_Clave,4|PER_Nombre,40"));
    sql::Err().Clear();
    sText* t = forma->txtDireccion;
    // PERDIDO is the name the catalogue is registered under; its table GEN_Perdida is never
    // created. The fixed restriction is removed because it names a column of GEN_DirecDepa.
    t->setCatalogo(QStringLiteral("PERDIDO"));
    t->setCatRestriccionFija(QString());
    QSignalSpy modificado(t, &sText::Modificado);
    // Runs with new keys refused and allowed. The second is the delicate one: a failed query finds
    // no row either, and taking that for a missing key would accept 7 as a new one.
    for (bool nuevas : {false, true}) {
        SCOPED_TRACE(nuevas);
        t->setEditCatalogoNuevos(nuevas);
        fallas.clear();
        dialogos.Limpia();
        Teclea(QStringLiteral("7"));
        EXPECT_EQ(QApplication::focusWidget(), t);  // the focus stays in the field
        ASSERT_EQ(fallas.size(), 1u);
        EXPECT_EQ(fallas[0], con);
        EXPECT_EQ(dialogos.Cuenta(QStringLiteral("La clave capturada no existe en el catálogo.")), 0);
        // The field still holds its starting value of 0, and the user is not told that the key
        // does not exist, since the query could not tell.
        EXPECT_EQ(t->Text(), QVariant(0));  // not accepted
        EXPECT_EQ(modificado.count(), 0);
    }
}

TEST_P(CampoCatalogo, SinConexionOConUnCatalogoNoRegistradoLaClaveNoSeAcepta)
{
    std::vector<sql::ConexionRef> fallas;
    InstalaManejadorErrorCatalogo([&](const sql::ConexionRef& c) { fallas.push_back(c); });
    sText* t = forma->txtDireccion;
    // The most lenient setting on purpose: even when keys outside the catalogue are allowed, one
    // that can't be looked up must not be accepted.
    t->setEditCatalogoNuevos(true);
    QSignalSpy modificado(t, &sText::Modificado);

    t->setCatalogo(QStringLiteral("NO_REGISTRADO"));
    Teclea(QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), t);
    EXPECT_EQ(t->Text(), QVariant(0));
    EXPECT_EQ(dialogos.mostrados.size(), 1u);  // told why the key is not taken
    // A catalogue that is not registered is explained to the user in a box; no query failed, so
    // the error handler is not called.
    EXPECT_TRUE(fallas.empty());

    t->setCatalogo(QStringLiteral("GEN_DirecDepa"));
    // Second case: the catalogue is known but there is no connection. Clearing the error first
    // makes sure that the 3709 checked below comes from this look-up.
    datos::AdoPrincipal().EstableceConexion({});
    sql::Err().Clear();
    Teclea(QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), t);
    EXPECT_EQ(t->Text(), QVariant(0));
    ASSERT_EQ(fallas.size(), 1u);
    // The handler is still called, with a null connection, so a handler must be ready for one and
    // take the error from sql::Err().
    EXPECT_EQ(fallas[0], nullptr);
    EXPECT_EQ(sql::Err().Number, 3709);
    EXPECT_EQ(modificado.count(), 0);
}

// A TEST_P suite has no cases until it is instantiated; this runs the catalogue tests against the
// engines that the macro supplies.
PROVEXA_INSTANCIA_MOTORES(CampoCatalogo);
