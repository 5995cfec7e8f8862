// Test entry point: a QApplication (offscreen in ctest) so form tests can create widgets, and
// a private program folder so no test touches the user's.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/forms/aplicacion.h"

namespace {

// Many tests share one process: a window a test leaves open would go on taking the focus and
// answering its events in the tests after it, with that test's databases already gone. The
// windows still shown when a test ends are hidden. They are not destroyed: a window that asks
// before closing would wait for an answer nobody gives, and the test that made it may still
// own it.
class VentanasDeCadaPrueba : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    qputenv("PROVEXA_DIR", carpeta.path().toLocal8Bit());
    // Per-user settings go to the same throwaway folder.
    qputenv("XDG_CONFIG_HOME", (carpeta.path() + QStringLiteral("/config")).toLocal8Bit());
    // Qt warns on the output when there is no runtime folder, and ctest reads the test list
    // from that output: a private one keeps the list clean.
    const QString runtime = carpeta.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    provexa::AplicacionProvexa app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Provexa-pruebas"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new VentanasDeCadaPrueba);
    return RUN_ALL_TESTS();
}
