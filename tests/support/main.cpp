// Test entry point: a QApplication (offscreen in ctest) so form tests can create widgets, and
// a private program folder so no test touches the user's.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir carpeta;
    qputenv("PROVEXA_DIR", carpeta.path().toLocal8Bit());
    // Per-user settings go to the same throwaway folder.
    qputenv("XDG_CONFIG_HOME", (carpeta.path() + QStringLiteral("/config")).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Provexa-pruebas"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
