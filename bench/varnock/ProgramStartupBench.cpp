// Start-up of the built program, from the process start until a line of its standard output:
// - MainScreen: until the fixture main screen has been created (its first log line), the time a
//   user waits for the window;
// - DemoSynchronised: with "--demo", until the fixture screen sees the simulated device's ten
//   user presets listed, that is connected and the data synchronised.
// Beside them stand the connect thread's own limits (0.25 s for the handshake, then 5 s for the
// data), which the synchronised figure must stay well inside. Each iteration starts a fresh
// process in a fresh private home and kills it outside the measured interval.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <stdexcept>

#include "TempDir.h"

namespace {

constexpr int kTimeoutMs = 60000;

// Seconds from the start of the program until `marker` appears on its standard output.
double secondsUntil(const QStringList& arguments, const char* marker) {
    namespace fs = std::filesystem;
    const TempDir home;
    const fs::path bin = home.file("bin");
    fs::create_directories(bin);
    std::error_code linkError;
    fs::create_hard_link(VARNOCK_PROGRAM, bin / "Varnock", linkError);
    if (linkError) {
        fs::copy_file(VARNOCK_PROGRAM, bin / "Varnock");
    }
    fs::copy(VARNOCK_FIXTURE_SCREENS, bin, fs::copy_options::recursive);
    fs::create_directories(home.file("runtime"));
    fs::permissions(home.file("runtime"), fs::perms::owner_all);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(home.file("config")));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(home.file("data")));
    environment.insert("XDG_CACHE_HOME", QString::fromStdString(home.file("cache")));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(home.file("runtime")));
    environment.insert("QT_QPA_PLATFORM", "minimal");
    environment.insert("QT_QUICK_BACKEND", "software");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);

    QElapsedTimer clock;
    clock.start();
    process.start(QString::fromStdString((bin / "Varnock").string()), arguments);
    QByteArray output;
    double seconds = -1;
    while (process.waitForReadyRead(kTimeoutMs)) {
        output += process.readAll();
        if (output.contains(marker)) {
            seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            break;
        }
    }
    process.kill();
    process.waitForFinished();
    if (seconds < 0) {
        throw std::runtime_error(std::string("the program never logged: ") + marker);
    }
    return seconds;
}

void run(benchmark::State& state, const QStringList& arguments, const char* marker) {
    for (auto _ : state) {
        state.SetIterationTime(secondsUntil(arguments, marker));
    }
}

void MainScreen(benchmark::State& state) {
    run(state, {"--stay-open"}, "Fixture screen: root context");
}

void DemoSynchronised(benchmark::State& state) {
    run(state, {"--demo"}, "Fixture screen: 10 user presets listed");
    state.counters["connectLimitS"] = 5.25;
}

} // namespace

BENCHMARK(MainScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DemoSynchronised)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
