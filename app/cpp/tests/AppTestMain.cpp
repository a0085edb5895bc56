#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Core/Application.h"
#include "TempDir.h"

// The application's objects need the application object, and its settings store, data directory
// and single-instance lock must not be the user's: each test process gets a private home for
// them, removed when it ends (so test processes running side by side are no second instances).
// Items and windows run on the minimal platform, which needs no display (and, unlike the
// offscreen one, frees its screen at exit).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const TempDir home;
    setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);
    // The runtime directory must be private to the user (0700).
    const std::string runtime = home.file("runtime");
    QDir().mkpath(QString::fromStdString(runtime));
    QFile::setPermissions(QString::fromStdString(runtime),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "minimal", 1);
    QCoreApplication::setOrganizationName(QStringLiteral("Varnock"));
    QCoreApplication::setApplicationName(QStringLiteral("varnock-app-tests"));
    // A second instance would end at once with exit code 0, and the tests would pass unrun: make
    // sure the lock goes to this process's own runtime directory.
    if (QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) != QString::fromStdString(runtime)) {
        std::fprintf(stderr, "the private runtime directory %s is not usable\n", runtime.c_str());
        return 1;
    }
    Application application(argc, argv);
    return RUN_ALL_TESTS();
}
