/*
 * Drives the workstation password dialog with key events and clicks, and checks what it leaves
 * behind in two places: the label handed to it and the password file. The dialog clears the label
 * when it activates and, once accepted, leaves "1" in it, so an empty label means refused. One
 * fixture opens it with a master password configured; a derived one opens it with none, where
 * setting a first password also counts as acceptance. The file is deleted before the dialog is
 * built and again after the case, so a password stored by one case does not reach the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "core/hash_clave.h"
#include "platform/programa/carpeta.h"
#include "shell/clave_caja.h"
#include "shell/forms/frm_aut_usuario_caja.h"
#include "support/configuracion_prueba.h"
#include "support/dialogos_guion.h"

using namespace provexa;
using namespace provexa::pruebas;

namespace {

// The dialog is created on the heap and deletes itself on close, while the label belongs to the
// fixture and outlives it. Cases can therefore read the answer after the dialog has gone.
class DialogoClave : public ::testing::Test {
protected:
    // The workstation's master is MAESTRA7 (the dialog asks for a password).
    DialogoClave() : configuracion(ConfiguracionConMaestraDelSelector(QStringLiteral("MAESTRA7"))) {}
    void SetUp() override { Abre(); }
    void Abre()
    {
        // This has to come before the dialog is built: a password left in the file would be asked
        // for in place of the master.
        QFile::remove(ClaveCaja::ArchivoClaveCaja());
        // Starts non-empty so that an empty label later proves the dialog cleared it.
        entrada.setText(QStringLiteral("viejo"));
        d = new FrmAutUsuarioCaja;
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->AsignarFormulario(28, &entrada);
        d->show();
        // The focus checks need an active window, since hasFocus() is false for widgets of an
        // inactive one.
        QApplication::setActiveWindow(d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        caja = Hijo<QLineEdit>("txtContrasena");
    }
    void TearDown() override
    {
        // The pointer is null when the case already closed the dialog and its deletion ran.
        // Otherwise closing queues that deletion, and processEvents() does not run deferred
        // deletes, hence the explicit flush.
        if (d) d->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(ClaveCaja::ArchivoClaveCaja());
    }
    template <class T>
    T* Hijo(const char* nombre)
    {
        return d->findChild<T*>(QString::fromLatin1(nombre));
    }
    // Replaces the field's text and then presses `fin`, the key that commits it. An empty `texto`
    // commits an empty field.
    void Teclea(QLineEdit* t, const QString& texto, Qt::Key fin = Qt::Key_Return)
    {
        t->setFocus();
        t->clear();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, fin);
    }

    ConfiguracionDePrueba configuracion;
    QLabel entrada;
    // Becomes null when the dialog is deleted, which is why closing is checked as "null or not
    // visible": the deletion may still be pending.
    QPointer<FrmAutUsuarioCaja> d;
    QLineEdit* caja = nullptr;
    DialogosGuionados dialogos;
};

}  // namespace

// The first two wrong passwords are dropped silently, with the field emptied and still focused;
// the third shows the message and closes the dialog.
TEST_F(DialogoClave, TresIntentosYSeCierraSinAceptar)
{
    EXPECT_TRUE(entrada.text().isEmpty());  // cleared on activation
    EXPECT_TRUE(QFile::exists(ClaveCaja::ArchivoClaveCaja()));
    EXPECT_FALSE(Hijo<QPushButton>("btnAceptar")->isEnabled());
    EXPECT_FALSE(Hijo<QPushButton>("btnCONTRASENA")->isEnabled());
    EXPECT_EQ(caja->echoMode(), QLineEdit::Password);

    Teclea(caja, QStringLiteral("uno"));
    EXPECT_TRUE(caja->text().isEmpty());
    EXPECT_TRUE(caja->hasFocus());
    // Tab commits an attempt just as Return does, and a wrong one keeps the focus from moving on.
    Teclea(caja, QStringLiteral("dos"), Qt::Key_Tab);
    EXPECT_TRUE(caja->hasFocus());
    EXPECT_TRUE(dialogos.mostrados.empty());
    Teclea(caja, QStringLiteral("tres"));
    ASSERT_EQ(dialogos.mostrados.size(), 1u);
    EXPECT_EQ(dialogos.mostrados[0].texto, textos::kTresIntentos);
    EXPECT_EQ(dialogos.mostrados[0].titulo, QStringLiteral("CONTRASEÑA"));
    EXPECT_EQ(dialogos.mostrados[0].icono, Icono::Informacion);
    EXPECT_TRUE(!d || !d->isVisible());
    EXPECT_TRUE(entrada.text().isEmpty());
}

TEST_F(DialogoClave, EscCierraSinAceptar)
{
    Teclea(caja, QStringLiteral("algo"), Qt::Key_Escape);
    EXPECT_TRUE(!d || !d->isVisible());
    EXPECT_TRUE(entrada.text().isEmpty());
    EXPECT_TRUE(dialogos.mostrados.empty());
}

// The master is matched without regard to case: "maestra7" passes for MAESTRA7. A password stored
// in the file is compared exactly, as the change case below shows.
TEST_F(DialogoClave, MaestraEnMinusculasAceptaYMarcaLaEntrada)
{
    Teclea(caja, QStringLiteral("maestra7"));
    EXPECT_FALSE(caja->isEnabled());
    EXPECT_TRUE(Hijo<QPushButton>("btnAceptar")->isEnabled());
    EXPECT_TRUE(Hijo<QPushButton>("btnCONTRASENA")->isEnabled());
    EXPECT_TRUE(Hijo<QPushButton>("btnAceptar")->hasFocus());
    Hijo<QPushButton>("btnAceptar")->click();
    EXPECT_EQ(entrada.text(), QStringLiteral("1"));
    EXPECT_TRUE(!d || !d->isVisible());
}

TEST_F(DialogoClave, CambioDeContrasena)
{
    Teclea(caja, QStringLiteral("MAESTRA7"));
    Hijo<QPushButton>("btnCONTRASENA")->click();
    auto* marco = Hijo<QFrame>("FrameCONTRASENA");
    auto* nueva = Hijo<QLineEdit>("txtCONTRASENA1");
    auto* comprueba = Hijo<QLineEdit>("txtCONTRASENA2");
    auto* acepta1 = Hijo<QPushButton>("btnACEPTAR1");
    EXPECT_TRUE(marco->isVisible());
    EXPECT_FALSE(Hijo<QPushButton>("btnCONTRASENA")->isVisible());
    EXPECT_FALSE(Hijo<QPushButton>("btnAceptar")->isEnabled());
    EXPECT_TRUE(nueva->hasFocus());
    EXPECT_FALSE(comprueba->isEnabled());

    // Three spaces count as no password, so the confirmation field stays out of reach.
    Teclea(nueva, QStringLiteral("   "));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kFaltaNueva});
    EXPECT_TRUE(nueva->hasFocus());
    Teclea(nueva, QStringLiteral("Caja2026"));
    EXPECT_TRUE(comprueba->isEnabled());
    EXPECT_TRUE(comprueba->hasFocus());
    Teclea(comprueba, QString());
    EXPECT_EQ(dialogos.Textos().last(), textos::kFaltaComprobar);
    // The comparison is case-sensitive: "caja2026" differs from "Caja2026", so the confirmation is
    // emptied and the button that stores stays disabled.
    Teclea(comprueba, QStringLiteral("caja2026"));
    EXPECT_EQ(dialogos.Textos().last(), textos::kNoEsIgual);
    EXPECT_TRUE(comprueba->text().isEmpty());
    EXPECT_FALSE(acepta1->isEnabled());
    // Leaving the confirmed password with Tab moves to the frame's Aceptar, as the field asks.
    Teclea(comprueba, QStringLiteral("Caja2026"), Qt::Key_Tab);
    EXPECT_TRUE(acepta1->isEnabled());
    EXPECT_TRUE(acepta1->hasFocus());
    // Return there stores it, and the dialog says so.
    QTest::keyClick(acepta1, Qt::Key_Return);
    EXPECT_EQ(dialogos.Textos().last(), textos::kContrasenaGrabada);

    EXPECT_FALSE(marco->isVisible());
    EXPECT_TRUE(Hijo<QPushButton>("btnCONTRASENA")->isVisible());
    EXPECT_TRUE(Hijo<QPushButton>("btnAceptar")->isEnabled());
    QFile f(ClaveCaja::ArchivoClaveCaja());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray linea = f.readAll().trimmed();
    // The file holds a hash that verifies against the password, not its text.
    EXPECT_TRUE(VerificaHashClave(QString::fromLatin1(linea), QStringLiteral("Caja2026")));
    EXPECT_FALSE(linea.contains("Caja2026"));

    // From now on the file's password is asked, exactly.
    ClaveCaja leida;
    // This object is built after the save, so it answers from the stored file instead of the
    // master.
    EXPECT_TRUE(leida.Acepta(QStringLiteral("Caja2026")));
    EXPECT_FALSE(leida.Acepta(QStringLiteral("CAJA2026")));
}

// Return on the confirmed password stores it at once; the frame's fields and buttons are whole
// on a 1366x768 screen, and the dialog gives the room back when the frame closes.
TEST_F(DialogoClave, ReturnGrabaYElMarcoCabeEntero)
{
    Teclea(caja, QStringLiteral("MAESTRA7"));
    Hijo<QPushButton>("btnCONTRASENA")->click();
    QApplication::processEvents();
    // Measured after the pending events have run, so the layout already includes the open frame;
    // the closed height is compared with it at the end.
    const int abierto = d->height();
    EXPECT_LE(d->frameGeometry().height(), 768);
    for (const char* n : {"txtCONTRASENA1", "txtCONTRASENA2"}) EXPECT_GE(Hijo<QLineEdit>(n)->width(), 150) << n;
    for (const char* n : {"btnACEPTAR1", "btnCANCELAR1"}) {
        auto* b = Hijo<QPushButton>(n);
        // The button's corner is mapped into dialog coordinates, because its own geometry is
        // relative to its parent. A button cut off by the dialog's edge fails here.
        EXPECT_TRUE(d->rect().contains(QRect(b->mapTo(d.data(), QPoint(0, 0)), b->size()))) << n;
        EXPECT_GE(b->height(), b->sizeHint().height()) << n;
    }
    Teclea(Hijo<QLineEdit>("txtCONTRASENA1"), QStringLiteral("Caja2027"));
    Teclea(Hijo<QLineEdit>("txtCONTRASENA2"), QStringLiteral("Caja2027"));
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kContrasenaGrabada});
    EXPECT_FALSE(Hijo<QFrame>("FrameCONTRASENA")->isVisible());
    QApplication::processEvents();
    EXPECT_LT(d->height(), abierto);
    EXPECT_TRUE(ClaveCaja().Acepta(QStringLiteral("Caja2027")));
}

TEST_F(DialogoClave, CancelarDelMarcoNoGraba)
{
    Teclea(caja, QStringLiteral("MAESTRA7"));
    Hijo<QPushButton>("btnCONTRASENA")->click();
    Teclea(Hijo<QLineEdit>("txtCONTRASENA1"), QStringLiteral("Otra"));
    Hijo<QPushButton>("btnCANCELAR1")->click();
    EXPECT_FALSE(Hijo<QFrame>("FrameCONTRASENA")->isVisible());
    EXPECT_TRUE(Hijo<QPushButton>("btnAceptar")->isEnabled());
    QFile f(ClaveCaja::ArchivoClaveCaja());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Opening the dialog already creates the file, so cancelling is proved by its being empty, not
    // by its absence.
    EXPECT_TRUE(f.readAll().isEmpty());
}

// No password set on the workstation: the dialog says so and who sets it, asks for a new one twice
// and, once stored, counts as accepted; leaving it sets and opens nothing.
class DialogoSinClave : public DialogoClave {
protected:
    // The base constructor has already set up the MAESTRA7 configuration. This one follows it and
    // still precedes SetUp(), so the dialog opens with a configuration that names no master.
    DialogoSinClave() { sinMaestra.emplace(QByteArray("[Empresas]\nUsuarioOmision=SA\n")); }
    std::optional<ConfiguracionDePrueba> sinMaestra;
};

TEST_F(DialogoSinClave, LaPrimeraPersonaLaFijaDosVecesYPasa)
{
    auto* aviso = Hijo<QLabel>("lblSinClave");
    ASSERT_TRUE(aviso);
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(aviso->text(), textos::kSinClaveCaja);
    EXPECT_TRUE(d->rect().contains(QRect(aviso->mapTo(d.data(), QPoint(0, 0)), aviso->size())));
    EXPECT_FALSE(caja->isEnabled());
    auto* nueva = Hijo<QLineEdit>("txtCONTRASENA1");
    auto* comprueba = Hijo<QLineEdit>("txtCONTRASENA2");
    EXPECT_TRUE(nueva->hasFocus());
    // Typed as a user does, into whatever has the focus.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Primera1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(comprueba->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Primera2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialogos.Textos(), QStringList{textos::kNoEsIgual});
    EXPECT_TRUE(d && d->isVisible());
    // Typed straight after the mismatch with no clearing here: the dialog must have emptied the
    // field and kept the focus, or the text would read "Primera2Primera1".
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Primera1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialogos.Textos().last(), textos::kContrasenaGrabada);
    // Storing the first password accepts at once, with no click on btnAceptar.
    EXPECT_EQ(entrada.text(), QStringLiteral("1"));
    EXPECT_TRUE(!d || !d->isVisible());

    // The next opening asks for it.
    ClaveCaja leida;
    EXPECT_TRUE(leida.HayClave());
    EXPECT_TRUE(leida.Acepta(QStringLiteral("Primera1")));
    // The first dialog is removed completely before a second one is opened on the stored password.
    if (d) d->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FrmAutUsuarioCaja otra;
    QLabel respuesta;
    otra.AsignarFormulario(28, &respuesta);
    otra.show();
    EXPECT_FALSE(otra.findChild<QLabel*>(QStringLiteral("lblSinClave"))->isVisible());
    EXPECT_TRUE(otra.findChild<QLineEdit*>(QStringLiteral("txtContrasena"))->isEnabled());
}

// Here the frame's cancel closes the whole dialog, whereas with a master configured it returns to
// the accepted dialog.
TEST_F(DialogoSinClave, SalirSinFijarlaNoAbreNada)
{
    auto* nueva = Hijo<QLineEdit>("txtCONTRASENA1");
    Teclea(nueva, QStringLiteral("Algo"));
    Hijo<QPushButton>("btnCANCELAR1")->click();
    EXPECT_TRUE(!d || !d->isVisible());
    EXPECT_TRUE(entrada.text().isEmpty());
    EXPECT_FALSE(ClaveCaja().HayClave());
}
