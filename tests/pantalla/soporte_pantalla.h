#pragma once
// Window tests on a real display: the program's windows driven as a user drives them, under an X
// server (xvfb-run, Qt's xcb platform), where showing a message box takes the activation from
// the window and the window system decides where it goes back when the box closes.
//
// - Keys go to whatever control holds the focus at each step (QApplication::focusWidget()), never
//   to a control the test picks: a key with no control to take it fails the test.
// - Buttons are clicked with the mouse, which moves the focus as a click does.
// - Message boxes are the real ones (the program's Qt dialogs, no scripted answers): the test
//   says beforehand which key answers the next box (`Cajas`), and reads its text afterwards.
//   A box nobody expected fails the test and is closed with Esc, so a run never hangs on it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <deque>
#include <memory>

#include "platform/dialogs/dialogos.h"
#include "platform/forms/dialogos_qt.h"

namespace provexa::pruebas::pantalla {

// Lets the window system and the program answer what the last step caused (activation, focus,
// timers of a fraction of a second).
inline void Asienta(int ms = 60)
{
    QTest::qWait(ms);
}

// True when `ventana` became the active window within the time given.
inline bool EsperaActiva(QWidget* ventana, int ms = 5000)
{
    return QTest::qWaitForWindowActive(ventana, ms);
}

// Shows a window as the program opens one and waits until it is active.
inline void Abre(QWidget* ventana)
{
    ventana->show();
    ventana->raise();
    ventana->activateWindow();
    ASSERT_TRUE(EsperaActiva(ventana)) << "La ventana no quedó activa: " << ventana->windowTitle().toStdString();
    Asienta();
}

// The control that holds the focus now (the one a key typed now goes to), or null.
inline QWidget* Foco()
{
    return QApplication::focusWidget();
}

// One key typed to whatever holds the focus now; fails the test when nothing does.
inline void Pulsa(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget* foco = Foco();
    if (!foco) {
        ADD_FAILURE() << "Ningún control tiene el foco: la tecla se perdería (activa: "
                      << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString()
                                                       : std::string("ninguna"))
                      << ")";
        return;
    }
    QTest::keyClick(foco, tecla, mod);
    Asienta();
}

// Text typed key by key, each one to whatever holds the focus when it is typed.
inline void Escribe(const QString& texto)
{
    for (const QChar c : texto) {
        QWidget* foco = Foco();
        if (!foco) {
            ADD_FAILURE() << "Ningún control tiene el foco al escribir \"" << texto.toStdString() << "\"";
            return;
        }
        QTest::keyClicks(foco, QString(c));
        QCoreApplication::processEvents();
    }
    Asienta();
}

inline void Tab() { Pulsa(Qt::Key_Tab); }
inline void Enter() { Pulsa(Qt::Key_Return); }

// A click on a button (or any control) where the user would click it: in its middle.
inline void Clic(QWidget* control)
{
    ASSERT_TRUE(control);
    ASSERT_TRUE(control->isVisible() && control->isEnabled())
        << "No se puede hacer clic en " << control->objectName().toStdString();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    Asienta();
}

// The whole screen (the box over its window, as the clerk sees them) saved as
// <PROVEXA_CAPTURAS>/<nombre>_<n>.png, n counting the screens saved; nothing without the folder.
inline void CapturaPantalla(const QString& nombre)
{
    static int n = 0;
    const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
    if (carpeta.isEmpty() || !QGuiApplication::primaryScreen()) return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral("%1/%2_%3.png").arg(carpeta, nombre).arg(++n, 2, 10, QLatin1Char('0')));
}

// Answers the next message boxes, in order, each with its key sent to the active modal window
// while the box waits (a key alone, or with modifiers: Qt::ALT | Qt::Key_S); keeps each box's
// text. Lives across the step that shows the boxes:
//   Cajas cajas({Qt::Key_Return});
//   Escribe("999999"); Tab();
//   EXPECT_TRUE(cajas.Texto(0).startsWith("No existe"));
class Cajas {
public:
    explicit Cajas(std::initializer_list<QKeyCombination> teclas) : teclas_(teclas)
    {
        QObject::connect(&reloj_, &QTimer::timeout, [this] { Mira(); });
        reloj_.start(20);
    }
    ~Cajas() { reloj_.stop(); }

    // The texts of the boxes answered so far.
    const QStringList& Textos() const { return textos_; }
    QString Texto(int i = 0) const { return i < textos_.size() ? textos_[i] : QString(); }
    // Waits for the boxes still expected (the box may come from a timer of the window).
    bool EsperaTodas(int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (!teclas_.empty() && t.elapsed() < ms) QTest::qWait(20);
        return teclas_.empty();
    }
    // Whether each box answered was the active window when its key was sent.
    const std::vector<bool>& Activas() const { return activas_; }

private:
    void Mira()
    {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caja || !caja->isVisible() || teclas_.empty() || caja == ultima_) return;
        // The key goes when the box has the activation, as the user's would; a box that never
        // gets it is answered after a while all the same, and the test sees that it was not.
        if (QApplication::activeWindow() != caja) {
            if (!espera_.isValid()) espera_.start();
            if (espera_.elapsed() < 3000) return;
        }
        activas_.push_back(QApplication::activeWindow() == caja);
        espera_.invalidate();
        ultima_ = caja;
        textos_ << caja->text();
        CapturaPantalla(QStringLiteral("caja"));
        const QKeyCombination tecla = teclas_.front();
        teclas_.pop_front();
        QWidget* destino = QApplication::focusWidget();
        if (!destino || destino->window() != caja) destino = caja;
        QTest::keyClick(destino, tecla.key(), tecla.keyboardModifiers());
    }

    std::deque<QKeyCombination> teclas_;
    QStringList textos_;
    std::vector<bool> activas_;
    QTimer reloj_;
    QElapsedTimer espera_;
    QPointer<QMessageBox> ultima_;
};

// The program's own message boxes for the test's life, and a watch that fails the test and
// closes any box left waiting with no answer armed.
class DialogosReales {
public:
    DialogosReales() : anterior_(InstalaDialogos(&qt_))
    {
        QObject::connect(&vigia_, &QTimer::timeout, [this] { Vigila(); });
        vigia_.start(200);
    }
    ~DialogosReales()
    {
        vigia_.stop();
        InstalaDialogos(anterior_);
    }

private:
    void Vigila()
    {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (caja != vista_) {
            vista_ = caja;
            desde_.start();
            return;
        }
        if (!caja || desde_.elapsed() < 8000) return;
        ADD_FAILURE() << "Caja de mensaje sin respuesta prevista: " << caja->text().toStdString();
        QTest::keyClick(caja, Qt::Key_Escape);
    }

    DialogosQt qt_;
    Dialogos* anterior_;
    QTimer vigia_;
    QPointer<QMessageBox> vista_;
    QElapsedTimer desde_;
};

// What every window test checks first: a real display (the xcb platform) is there.
inline void RequierePantalla()
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "Estas pruebas corren en un servidor X: xvfb-run -a -s \"-screen 0 1366x768x24\" con "
           "QT_QPA_PLATFORM=xcb (ctest lo hace).";
}

// Saves what the window looks like now, for a person to look at (PROVEXA_CAPTURAS names the
// folder; nothing is saved without it).
inline void Captura(QWidget* ventana, const QString& nombre)
{
    const QString carpeta = qEnvironmentVariable("PROVEXA_CAPTURAS");
    if (carpeta.isEmpty() || !ventana) return;
    ventana->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

}  // namespace provexa::pruebas::pantalla
