// The SDK end to end against the simulated device, as the application drives it: the
// connection manager's threads, the core object's worker, the in-memory pipes and a temporary
// SQLite store, nothing faked in between.
//
// Connecting: from connect() until deviceConnectionEstablished, after which the core object
// reports its data synchronised. Beside it stand the connect thread's own limits (0.25 s for
// the handshake, then 5 s for the data), which a connection must stay well inside. Each
// iteration builds a fresh connection manager and tears it down (disconnect, then joining
// every thread) outside the measured interval.
//
// Loading: from loadUserPreset(slot) until signalChainUpdated brings the chain of the loaded
// document, that is the first chain after the device's load answer for that slot. Two slots
// take turns, so every load changes the current preset.
//
// Cadence: a burst of loopback texts queued at once goes out one per worker turn, one frame
// each, and the simulated device echoes every one. Echoes per second over the burst are the
// reports per second the worker's cadence lets through, beside the 1000 a second the USB HID
// link carries (one report per millisecond), which the turn is paced to match.
//
// All intervals end when the slot runs on the SDK's thread, not when the benchmark thread
// wakes up to read it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FakeHidApi.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"
#include "source/DemoDevice/DemoDevice.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kWaitLimit = 10s;
// The connect thread's time-outs: the handshake, then the data synchronisation.
constexpr double kConnectLimitMs = 250.0 + 5000.0;
// The demo document's amp, which every loaded chain holds in its first guitar group.
constexpr const char* kDemoAmp = "ACD_AC30Brilliant";
// The USB HID link's report rate, one 64-byte report per millisecond.
constexpr double kHidReportsPerSecond = 1000.0;
constexpr int kLoopbackBurst = 500;

bool holdsDemoAmp(const vlx::SignalChain& chain) {
    if (chain.guitarGroups.empty()) {
        return false;
    }
    for (const vlx::NodeData& node : chain.guitarGroups[0]) {
        if (node.velmarId == kDemoAmp) {
            return true;
        }
    }
    return false;
}

double secondsBetween(SteadyClock::time_point start, SteadyClock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

// One connection manager on the simulated transport and what its threads report, stamped on
// the reporting thread. Destroying it joins every thread of the session.
class Session {
public:
    Session() {
        connections_.emplace_back(manager_->deviceConnectionEstablished.connect([this](vlx::BrevikStomp* core) {
            const SteadyClock::time_point now = SteadyClock::now();
            record([&] {
                core_ = core;
                establishedAt_ = now;
            });
        }));
        connections_.emplace_back(
            manager_->deviceConnectionFailed.connect([this] { record([&] { failed_ = true; }); }));
    }

    ~Session() {
        loopbackConnection_.disconnect();
        coreConnections_.clear();
        connections_.clear();
        manager_->disconnect();
        manager_.reset();
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Connects to a fresh simulated device with a temporary store; returns the seconds until
    // the connection was established, or nothing when it failed.
    std::optional<double> connect() {
        const vlx::DeviceInfo device = vlx::makeDemoDeviceInfo();
        const SteadyClock::time_point startedAt = SteadyClock::now();
        manager_->connect(device);
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, kWaitLimit, [&] { return core_ != nullptr || failed_; }) || failed_) {
            return std::nullopt;
        }
        return secondsBetween(startedAt, establishedAt_);
    }

    vlx::BrevikStomp& core() {
        std::lock_guard<std::mutex> lock(mutex_);
        return *core_;
    }

    // Loads the user preset in `slot`; returns the seconds until the loaded chain arrived, or
    // nothing when it did not within the wait limit.
    std::optional<double> load(unsigned slot) {
        watchPresets();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            awaitedSlot_ = slot;
            loadAnswered_ = false;
            chainAt_.reset();
        }
        const SteadyClock::time_point startedAt = SteadyClock::now();
        core().presetInterface.loadUserPreset(vlx::UserPresetSlotIndex{slot});
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, kWaitLimit, [&] { return chainAt_.has_value(); })) {
            return std::nullopt;
        }
        return secondsBetween(startedAt, *chainAt_);
    }

    // Queues `count` loopback texts at once; returns the seconds until the last echo arrived,
    // or nothing when the echoes did not all come within the wait limit.
    std::optional<double> loopbackBurst(int count) {
        watchLoopback();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            echoesAwaited_ = count;
            lastEchoAt_.reset();
        }
        const SteadyClock::time_point startedAt = SteadyClock::now();
        for (int index = 0; index < count; ++index) {
            core().testInterface.loopback("cadence");
        }
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, kWaitLimit, [&] { return lastEchoAt_.has_value(); })) {
            return std::nullopt;
        }
        return secondsBetween(startedAt, *lastEchoAt_);
    }

private:
    void watchLoopback() {
        if (loopbackConnection_.connected()) {
            return;
        }
        loopbackConnection_ = core().testInterface.loopbackReceived.connect([this](std::string) {
            const SteadyClock::time_point now = SteadyClock::now();
            record([&] {
                if (echoesAwaited_ > 0 && --echoesAwaited_ == 0) {
                    lastEchoAt_ = now;
                }
            });
        });
    }

    template <typename Action> void record(Action&& action) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            action();
        }
        changed_.notify_all();
    }

    void watchPresets() {
        if (!coreConnections_.empty()) {
            return;
        }
        vlx::PresetInterface& presets = core().presetInterface;
        coreConnections_.emplace_back(presets.presetLoaded.connect(
            [this](vlx::TabType tab, unsigned, unsigned, unsigned, unsigned, unsigned slot, bool) {
                record([&] {
                    if (tab == vlx::TabType::UserPresets && slot == awaitedSlot_) {
                        loadAnswered_ = true;
                    }
                });
            }));
        coreConnections_.emplace_back(presets.signalChainUpdated.connect([this](vlx::SignalChain chain, bool) {
            const SteadyClock::time_point now = SteadyClock::now();
            const bool loaded = holdsDemoAmp(chain);
            record([&] {
                if (loadAnswered_ && loaded && !chainAt_) {
                    chainAt_ = now;
                }
            });
        }));
    }

    FakeHidApi hid_;
    std::unique_ptr<vlx::ConnectionManager> manager_ =
        std::make_unique<vlx::ConnectionManager>(hid_, vlx::HidDeviceIds{}, vlx::demoDeviceFactory());

    std::mutex mutex_; // guards everything below
    std::condition_variable changed_;
    vlx::BrevikStomp* core_ = nullptr;
    bool failed_ = false;
    SteadyClock::time_point establishedAt_;
    unsigned awaitedSlot_ = 0;
    bool loadAnswered_ = false;
    std::optional<SteadyClock::time_point> chainAt_;
    int echoesAwaited_ = 0;
    std::optional<SteadyClock::time_point> lastEchoAt_;

    std::vector<vlx::ScopedConnection> connections_;
    std::vector<vlx::ScopedConnection> coreConnections_;
    vlx::ScopedConnection loopbackConnection_;
};

void BM_ConnectToDataSynced(benchmark::State& state) {
    for (auto _ : state) {
        Session session;
        const std::optional<double> seconds = session.connect();
        if (!seconds) {
            state.SkipWithError("the simulated device did not connect");
            break;
        }
        state.SetIterationTime(*seconds);
        if (!session.core().isDataSynced()) {
            state.SkipWithError("connected without synchronised data");
            break;
        }
    }
    state.counters["limit_ms"] = kConnectLimitMs;
}
BENCHMARK(BM_ConnectToDataSynced)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadUserPresetToModelUpdated(benchmark::State& state) {
    Session session;
    if (!session.connect()) {
        state.SkipWithError("the simulated device did not connect");
        return;
    }
    unsigned slot = 1;
    for (auto _ : state) {
        const std::optional<double> seconds = session.load(slot);
        if (!seconds) {
            state.SkipWithError("no chain after the load answer");
            break;
        }
        state.SetIterationTime(*seconds);
        slot = slot == 1 ? 2 : 1;
    }
}
BENCHMARK(BM_LoadUserPresetToModelUpdated)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoopbackReportsPerSecond(benchmark::State& state) {
    Session session;
    if (!session.connect()) {
        state.SkipWithError("the simulated device did not connect");
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const std::optional<double> burst = session.loopbackBurst(kLoopbackBurst);
        if (!burst) {
            state.SkipWithError("not every loopback text came back");
            break;
        }
        state.SetIterationTime(*burst);
        seconds += *burst;
    }
    const double reports = static_cast<double>(state.iterations()) * kLoopbackBurst;
    state.counters["reports_per_s"] = seconds > 0.0 ? reports / seconds : 0.0;
    state.counters["limit_reports_per_s"] = kHidReportsPerSecond;
}
BENCHMARK(BM_LoopbackReportsPerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
