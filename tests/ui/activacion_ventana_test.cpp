// The activation watcher of the forms: each change heard once, inside the main window's area and
// as a window of its own.
#include <gtest/gtest.h>

#include <QApplication>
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
