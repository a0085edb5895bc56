// The built program, launched as a user would start it: on the minimal platform, with settings,
// data and the single-instance lock in a private home, from a folder of its own that holds either
// nothing else or the fixture screens (tests/fixture-screens). One launch at a time, except where
// a second instance is the point.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"

#include <sys/stat.h>

namespace {

constexpr int kRunTimeoutMs = 90000;

struct ProgramRun {
    bool finished = false;
    int exitCode = 0;
    QString out;
    QString err;
};

// A private home and a program folder; the program finds its screen files beside itself.
class ProgramHome {
public:
    explicit ProgramHome(bool withFixtureScreens) {
        namespace fs = std::filesystem;
        const fs::path bin = dir_.file("bin");
        fs::create_directories(bin);
        std::error_code linkError;
        fs::create_hard_link(VARNOCK_PROGRAM, bin / "Varnock", linkError);
        if (linkError) {
            fs::copy_file(VARNOCK_PROGRAM, bin / "Varnock");
        }
        if (withFixtureScreens) {
            fs::copy(VARNOCK_FIXTURE_SCREENS, bin, fs::copy_options::recursive);
        }
        fs::create_directories(dir_.file("runtime"));
        fs::permissions(dir_.file("runtime"), fs::perms::owner_all);
    }

    QString program() const { return QString::fromStdString(dir_.file("bin/Varnock")); }
    QString binDir() const { return QString::fromStdString(dir_.file("bin")); }
    QString dataDir() const { return QString::fromStdString(dir_.file("data")); }
    QString runtimeDir() const { return QString::fromStdString(dir_.file("runtime")); }
    // A file in the home's scratch folder.
    QString write(const std::string& name, const std::string& content) const {
        return QString::fromStdString(dir_.write(name, content));
    }
    // The crash reports written so far.
    int crashReports() const {
        int count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.file("data"))) {
            count += entry.path().parent_path().filename() == "reports" ? 1 : 0;
        }
        return count;
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(dir_.file("config")));
        environment.insert("XDG_DATA_HOME", dataDir());
        environment.insert("XDG_CACHE_HOME", QString::fromStdString(dir_.file("cache")));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir_.file("runtime")));
        environment.insert("QT_QPA_PLATFORM", "minimal");
        // The minimal platform needs no display and, unlike the offscreen one, frees its screen at
        // exit (no leak report under the address sanitizer); it has no OpenGL, so the scene graph
        // draws in software.
        environment.insert("QT_QUICK_BACKEND", "software");
        return environment;
    }

    void start(QProcess& process, const QStringList& arguments) const {
        process.setProcessEnvironment(environment());
        process.start(program(), arguments);
    }

    // Starts the program and reads its standard output until its event loop runs; returns what it
    // read (the text holds "Starting the event loop" unless the program ended or fell silent).
    QString startUntilEventLoop(QProcess& process, const QStringList& arguments) const {
        start(process, arguments);
        QString out;
        while (!out.contains("Starting the event loop") && process.waitForReadyRead(kRunTimeoutMs)) {
            out += QString::fromUtf8(process.readAllStandardOutput());
        }
        return out;
    }

    ProgramRun run(const QStringList& arguments) const {
        QProcess process;
        start(process, arguments);
        ProgramRun run;
        run.finished = process.waitForFinished(kRunTimeoutMs);
        if (!run.finished) {
            process.kill();
            process.waitForFinished();
        }
        run.exitCode = process.exitCode();
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

private:
    TempDir dir_;
};

// The log line of `text` on the Generic logger at `level`, as standard output carries it.
bool hasGenericLine(const QString& out, const QString& level, const QString& text) {
    return out.contains(QStringLiteral("[Generic] [%1] %2\r\n").arg(level, text));
}

// The exit code of -1 as the parent sees it.
constexpr int kNoMainScreen = 255;

} // namespace

TEST(Program, WithoutScreenFilesLogsTheFailuresAndExitsWithMinusOne) {
    const ProgramHome home(false);
    const ProgramRun run = home.run({});
    ASSERT_TRUE(run.finished) << run.out.toStdString();
    EXPECT_EQ(run.exitCode, kNoMainScreen) << run.out.toStdString();
    const QRegularExpression banner(
        QStringLiteral(
            "\\[Generic\\] \\[info\\] Varnock started: %1, version 1\\.8\\.2, build 9615, commit [0-9a-f]{40}\r\n")
            .arg(QRegularExpression::escape(QSysInfo::prettyProductName())));
    EXPECT_TRUE(banner.match(run.out).hasMatch()) << run.out.toStdString();
    for (const auto& [level, text] :
         std::vector<std::pair<QString, QString>>{{"critical", "External resource doesn't registered successfully"},
                                                  {"info", "Instantiating view"},
                                                  {"critical", "QQmlApplicationEngine: object was not created."},
                                                  {"info", "Starting the event loop"},
                                                  {"info", "Exiting with result -1"}}) {
        EXPECT_TRUE(hasGenericLine(run.out, level, text)) << text.toStdString() << "\n" << run.out.toStdString();
    }
    // The missing files are named, with the folders looked in.
    EXPECT_TRUE(run.out.contains(QStringLiteral("[Generic] [critical] Screen files not found in %1 or %1/qml: "
                                                "qml/qml.rcc, qml/qml_DetailedView_common.rcc, "
                                                "qml/qml_DetailedView_desktop.rcc, qml/qml_FrontPanelView_common.rcc")
                                     .arg(home.binDir())))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith("flushed stdout\n")) << run.out.toStdString();
    EXPECT_TRUE(run.err.endsWith("flushed stderr\n")) << run.err.toStdString();
}

TEST(Program, WithTheFixtureScreensEveryLayoutStartsAndQuitsCleanly) {
    struct Case {
        QStringList arguments;
        // LayoutInfo logs its layout when built (desktop) and again when the options set one.
        int layoutLines;
        const char* lastLayout;
        bool windowSizesLogged;
    };
    const std::vector<Case> cases{
        {{}, 1, "Desktop", false},
        {{"--desktop", "--mobile"}, 2, "Desktop", false},
        {{"--mobile"}, 2, "Mobile", true},
        {{"--hardware"}, 2, "Hardware", false},
        {{"--Mobile", "--hardware=1"}, 1, "Desktop", false},
        {{"--extender"}, 1, "Desktop", false},
    };
    for (const Case& c : cases) {
        const std::string name = c.arguments.join(' ').toStdString();
        const ProgramHome home(true);
        const ProgramRun run = home.run(c.arguments);
        ASSERT_TRUE(run.finished) << name;
        EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.out.toStdString();
        EXPECT_TRUE(hasGenericLine(run.out, "info", "External resource registered successfully")) << name;
        EXPECT_TRUE(hasGenericLine(run.out, "info", "Exiting with result 0")) << name;
        EXPECT_EQ(run.out.count("[Backend] [info] Layout: "), c.layoutLines) << name;
        EXPECT_TRUE(run.out.mid(run.out.lastIndexOf("Layout: "))
                        .startsWith(QStringLiteral("Layout: %1 version").arg(c.lastLayout)))
            << name;
        EXPECT_EQ(run.out.contains("Device screen size: "), c.windowSizesLogged) << name;
        EXPECT_TRUE(run.out.contains("Fixture screen: root context: backend=true imageHelper=true portal=true "
                                     "presetListSelector=true presetNavigator=true presetsListFilterModel=true "
                                     "songsListFilterModel=true "
                                     "blockPlaceholderImagePath=qrc:/tarnapp-assets/placeholder_block "
                                     "isRunningOnHardware=false isTouchZoneHighlightingEnabled=false "
                                     "usingHardwareAssets=false appVersion=1.8.2 appBuildNumber=9615 "
                                     "appUrlScheme=brevik"))
            << name << "\n"
            << run.out.toStdString();
    }
}

// A catalogue named on the command line that cannot be used refuses the start with one line: the
// catalogue's fixed message as it stands, then the file and the reason; a missing value and
// unknown options are reported and the program goes on.
TEST(Program, CommandLineMistakesAreReportedInOneLineEach) {
    const ProgramHome home(true);
    const QString missing = home.binDir() + "/no-such-catalogue.json";
    const QString empty = home.write("empty.json", "");
    const QString broken = home.write("broken.json", "{\"modules\": {");
    const QString wrongShape = home.write("shape.json", "{\"modules\": [\"ACD_AC30Brilliant\"]}");
    struct Case {
        QStringList arguments;
        int exitCode;
        QString level;
        QString line;
    };
    const std::vector<Case> cases{
        {{"--extender", "no-such-catalogue.json"},
         1,
         "error",
         "Error: AssetsProvider: cannot open assets json " + missing + ": No such file or directory"},
        {{"--extender", empty},
         1,
         "error",
         "Error: AssetsProvider: cannot parse assets json " + empty + ": illegal value at offset 0"},
        {{"--extender", broken},
         1,
         "error",
         "Error: AssetsProvider: cannot parse assets json " + broken +
             ": unterminated object at offset 13"},
        {{"--extender", wrongShape},
         1,
         "error",
         "Error: AssetsProvider: cannot parse assets json " + wrongShape +
             ": \"modules\" is not an object"},
        {{"--extender"}, 0, "warning", "--extender needs a catalogue file: the built-in catalogue is used"},
        {{"--extender", ""}, 0, "warning", "--extender needs a catalogue file: the built-in catalogue is used"},
        {{"--verbose", "--desktop", "--Mobile"}, 0, "warning", "Unknown options ignored: --verbose --Mobile"},
    };
    for (const Case& c : cases) {
        const std::string name = c.arguments.join(' ').toStdString();
        QProcess process;
        process.setWorkingDirectory(home.binDir());
        home.start(process, c.arguments);
        ASSERT_TRUE(process.waitForFinished(kRunTimeoutMs)) << name;
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(process.exitCode(), c.exitCode) << name << "\n" << out.toStdString();
        EXPECT_TRUE(hasGenericLine(out, c.level, c.line)) << name << "\n" << out.toStdString();
        EXPECT_EQ(out.contains("Instantiating view"), c.exitCode == 0) << name;
        EXPECT_FALSE(out.contains("No record for node")) << name;
    }
}

// A logout, a shutdown or Ctrl+C ends the program as closing its window does: exit code 0, the
// teardown in order, the single-instance files removed and no crash report at the next start.
TEST(Program, TerminationSignalsEndTheProgramThroughItsTeardown) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        const ProgramHome home(true);
        QProcess process;
        QString out = home.startUntilEventLoop(process, {"--stay-open"});
        ASSERT_TRUE(out.contains("Starting the event loop")) << out.toStdString();
        EXPECT_FALSE(QDir(home.runtimeDir()).isEmpty()) << "the lock and the socket";
        ::kill(static_cast<pid_t>(process.processId()), signalNumber);
        ASSERT_TRUE(process.waitForFinished(kRunTimeoutMs));
        out += QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(hasGenericLine(out, "info",
                                   signalNumber == SIGINT ? "Quitting on signal SIGINT" : "Quitting on signal SIGTERM"))
            << out.toStdString();
        EXPECT_TRUE(hasGenericLine(out, "info", "Exiting with result 0")) << out.toStdString();
        EXPECT_TRUE(out.endsWith("flushed stdout\n")) << out.toStdString();
        EXPECT_TRUE(QDir(home.runtimeDir()).isEmpty())
            << QDir(home.runtimeDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();

        const ProgramRun next = home.run({});
        EXPECT_EQ(next.exitCode, 0) << next.out.toStdString();
        EXPECT_EQ(home.crashReports(), 0);
    }
}

// The sign-in redirect may start the program: the first instance opens a "brevik:" URL of its
// own command line as it would a later instance's, and logs it without its query.
TEST(Program, TheFirstInstanceOpensAUrlOfItsOwnCommandLine) {
    const ProgramHome home(true);
    const ProgramRun run = home.run({"brevik://signin/callback?code=one-time-secret"});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("[Input] [debug] URL opened: brevik://signin/callback\r\n")) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains("one-time-secret"));
}

TEST(Program, ASecondInstanceExitsSilentlyWithZero) {
    const ProgramHome home(true);
    QProcess first;
    const QString firstOut = home.startUntilEventLoop(first, {"--stay-open"});
    ASSERT_TRUE(firstOut.contains("Starting the event loop")) << firstOut.toStdString();

    const ProgramRun second = home.run({"--demo"});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_TRUE(second.out.isEmpty()) << second.out.toStdString();
    // It ends before logging and before the exit actions are armed; only the platform plugin may
    // have said something on standard error.
    EXPECT_FALSE(second.err.contains("flushed stderr")) << second.err.toStdString();

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(kRunTimeoutMs));
}

// With no fake anywhere: the program connects to the simulated device, lists its ten user
// presets, loads one and quits cleanly; the device's store persists in the user's data folder.
TEST(Program, WithDemoReachesTheSimulatedDeviceEndToEnd) {
    const ProgramHome home(true);
    const ProgramRun run = home.run({"--demo"});
    ASSERT_TRUE(run.finished) << run.out.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Fixture screen: 10 user presets listed")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Fixture screen: loaded user preset ")) << run.out.toStdString();
    EXPECT_TRUE(hasGenericLine(run.out, "info", "Exiting with result 0"));
    EXPECT_FALSE(run.out.contains("[critical]")) << run.out.toStdString();
    // Every block the simulated device offers has its panel in the built-in catalogue.
    EXPECT_FALSE(run.out.contains("No record for node")) << run.out.toStdString();
    bool storeFound = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.dataDir().toStdString())) {
        storeFound = storeFound || entry.path().filename() == "demo-device.sqlite";
    }
    EXPECT_TRUE(storeFound);
}

// A demo store that cannot be used as it is says so in the log and in the snackbar, the line
// naming the store and why: a damaged one is kept aside and replaced, and the device connects
// on the new one; one that cannot be opened at all (a folder, a FIFO, a link to an endless
// device) leaves the device unbuilt, and the user is told at once, not only by the connection's
// time-out.
TEST(Program, WithDemoAStoreThatCannotBeUsedIsReportedInTheLogAndTheSnackbar) {
    const ProgramHome home(true);
    // The first run makes the store where every later run looks for it.
    ASSERT_EQ(home.run({"--demo"}).exitCode, 0);
    std::string store;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.dataDir().toStdString())) {
        store = entry.path().filename() == "demo-device.sqlite" ? entry.path().string() : store;
    }
    ASSERT_FALSE(store.empty());
    const QString storeText = QString::fromStdString(store);

    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString line;     // the start of the log line
        QString snackbar; // the message the screens show
    };
    // The reason is the store's exception, whose source is the tree's path, never the build's.
    const QString unavailable = "[Backend] [error] Demo device store " + storeText +
                                " could not be opened: app/bv-stomp-sdk/source/DemoDevice/DemoDeviceStorage: ";
    const QString unavailableMessage = "The Demo Device's Store Could Not Be Opened. The Log Says Why.";
    const std::vector<Case> cases{
        {"damaged",
         [&] {
             std::fstream file(store, std::ios::in | std::ios::out | std::ios::binary);
             file.write(std::string(100, '\xA5').data(), 100);
         },
         "[Backend] [warning] Demo device store " + storeText + " was damaged; kept as " + storeText + ".damaged-",
         "The Demo Device's Store Was Damaged. It Was Kept Aside And A New One Made."},
        {"a folder",
         [&] {
             std::filesystem::remove(store);
             std::filesystem::create_directory(store);
         },
         unavailable, unavailableMessage},
        {"a FIFO",
         [&] {
             std::filesystem::remove_all(store);
             ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0);
         },
         unavailable, unavailableMessage},
        {"a link to /dev/zero",
         [&] {
             std::filesystem::remove_all(store);
             std::filesystem::create_symlink("/dev/zero", store);
         },
         unavailable, unavailableMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        QProcess process;
        const bool damaged = std::string(c.what) == "damaged";
        // A damaged store ends as a sound run does; otherwise the program stays until the lines come.
        home.start(process, damaged ? QStringList{"--demo"} : QStringList{"--demo", "--stay-open"});
        QString out;
        const QString shown = "Fixture screen: snackbar: " + c.snackbar;
        while (!(out.contains(c.line) && out.contains(shown)) && process.waitForReadyRead(kRunTimeoutMs)) {
            out += QString::fromUtf8(process.readAllStandardOutput());
        }
        if (!damaged) {
            process.terminate();
        }
        ASSERT_TRUE(process.waitForFinished(kRunTimeoutMs));
        out += QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_EQ(process.exitCode(), 0) << out.toStdString();
        EXPECT_EQ(out.count(c.line), 1) << out.toStdString();
        EXPECT_TRUE(out.contains(shown)) << out.toStdString();
        EXPECT_EQ(out.contains("Fixture screen: loaded user preset "), damaged) << out.toStdString();
    }
}
