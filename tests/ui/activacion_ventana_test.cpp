// The activation watcher of the forms: each change heard once, inside the main window's area and
// as a window of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <memory>
#include <vector>

#include "ui/forms/activacion_ventana.h"

namespace {

// A form that records what its watcher tells it (the watcher goes before the record).
struct ActivacionVentanaForma {
    QWidget* w = new QWidget;
    std::vector<bool> cambios;
    std::unique_ptr<provexa::ui::ActivacionVentana> vigia =
        std::make_unique<provexa::ui::ActivacionVentana>(w, [this](bool activa) { cambios.push_back(activa); });
};

}  // namespace

TEST(ActivacionVentana, EnElAreaCadaCambioDeSubventanaSeOyeUnaVez)
{
    // The forms are built before they are put into their sub-windows, as the main window does.
    ActivacionVentanaForma a, b;
    QMdiArea area;  // closed first: its sub-windows take the forms with them
    area.resize(600, 400);
    QMdiSubWindow* subA = area.addSubWindow(a.w);
    QMdiSubWindow* subB = area.addSubWindow(b.w);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    subA->show();
    subB->show();
    area.setActiveSubWindow(subA);
    QCoreApplication::processEvents();
    a.cambios.clear();
    b.cambios.clear();

    area.setActiveSubWindow(subB);
    QCoreApplication::processEvents();
    area.setActiveSubWindow(subA);
    QCoreApplication::processEvents();
    area.setActiveSubWindow(subA);  // already active: nothing new
    QCoreApplication::processEvents();
    EXPECT_EQ(a.cambios, (std::vector<bool>{false, true}));
    EXPECT_EQ(b.cambios, (std::vector<bool>{true, false}));
}

TEST(ActivacionVentana, ComoVentanaPropiaSeOyeIrYVolver)
{
    std::unique_ptr<QWidget> duena;
    ActivacionVentanaForma f;
    duena.reset(f.w);
    f.w->show();
    f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w));
    QWidget otra;
    otra.show();
    otra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w));
    EXPECT_EQ(f.cambios, (std::vector<bool>{true, false, true}));
}

namespace {

// A form whose watcher tells only going to and coming back from another window; it has a field
// to hold the focus, as the forms do.
struct ActivacionVentanaFormaOtras {
    QWidget* w = new QWidget;
    QLineEdit* campo = new QLineEdit(w);
    std::vector<bool> cambios;
    std::unique_ptr<provexa::ui::ActivacionVentana> vigia = std::make_unique<provexa::ui::ActivacionVentana>(
        w, provexa::ui::ActivacionVentana::Aviso::SoloOtrasVentanas, [this](bool activa) { cambios.push_back(activa); });
};

// A modal box of the form, closed by itself; `despues` runs as soon as it is closed, as the code
// after a box does (a form opened once a password is accepted).
void CajaModalActivacionVentana(QWidget* padre, const std::function<void()>& despues = {})
{
    QDialog caja(padre);
    QTimer::singleShot(50, &caja, &QDialog::accept);
    caja.exec();
    if (despues) despues();
}

}  // namespace

TEST(ActivacionVentana, SoloOtrasVentanasEnElAreaCallaSuCajaYOyeLaVueltaDeLaVentanaAbiertaTrasElla)
{
    ActivacionVentanaFormaOtras a;
    QMdiArea area;
    area.resize(600, 400);
    QMdiSubWindow* subA = area.addSubWindow(a.w);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    subA->show();
    area.setActiveSubWindow(subA);
    a.campo->setFocus();
    QTest::qWait(50);
    a.cambios.clear();
    const auto vuelveElArea = [&] {
        area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        QTest::qWait(50);
    };

    // Its own box, closed: nothing is told.
    CajaModalActivacionVentana(a.w);
    vuelveElArea();
    EXPECT_EQ(a.cambios, std::vector<bool>{});

    // Its own box, then another form opened at once: leaving for it and coming back from it are
    // told, once each.
    auto* b = new QWidget;
    auto* campoB = new QLineEdit(b);
    QMdiSubWindow* subB = nullptr;
    CajaModalActivacionVentana(a.w, [&] {
        subB = area.addSubWindow(b);
        subB->show();
        area.setActiveSubWindow(subB);
        campoB->setFocus();
    });
    vuelveElArea();
    ASSERT_EQ(area.activeSubWindow(), subB);
    EXPECT_EQ(a.cambios, std::vector<bool>{false});
    subB->close();
    QTest::qWait(50);
    ASSERT_EQ(area.activeSubWindow(), subA);
    EXPECT_EQ(a.cambios, (std::vector<bool>{false, true}));
}

TEST(ActivacionVentana, SoloOtrasVentanasComoVentanaPropiaOyeLaVueltaDeLaVentanaAbiertaTrasSuCaja)
{
    std::unique_ptr<QWidget> duena;
    ActivacionVentanaFormaOtras f;
    duena.reset(f.w);
    f.w->show();
    f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w));
    f.campo->setFocus();
    f.cambios.clear();

    CajaModalActivacionVentana(f.w);
    f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w));
    EXPECT_EQ(f.cambios, std::vector<bool>{});

    QWidget otra;
    auto* campoOtra = new QLineEdit(&otra);
    CajaModalActivacionVentana(f.w, [&] {
        otra.show();
        otra.activateWindow();
        campoOtra->setFocus();
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
    QTest::qWait(50);
    f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w));
    EXPECT_EQ(f.cambios, (std::vector<bool>{false, true}));
}
