#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"

// The application's objects need a Qt application object, and its settings store and data
// directory must not be the user's: each test process gets a private home for both, removed
// when it ends. Items and windows run on the minimal platform, which needs no display (and, unlike
// the offscreen one, frees its screen at exit).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const TempDir home;
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "minimal", 1);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnock"));
    QCoreApplication::setApplicationName(QStringLiteral("varnock-app-tests"));
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
