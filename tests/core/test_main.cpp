// The core tests need an application object: QSettings, event loops and
// QtKeychain's jobs rely on one.
#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Standard locations point into a test folder, so nothing touches the
    // user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
