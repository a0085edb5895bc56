#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"

// The application's objects need a Qt application object, and its settings store and data
// directory must not be the user's: each test process gets a private home for both, removed
// when it ends. No window is shown, so no platform plugin is loaded.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const TempDir home;
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnock"));
    QCoreApplication::setApplicationName(QStringLiteral("varnock-app-tests"));
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
