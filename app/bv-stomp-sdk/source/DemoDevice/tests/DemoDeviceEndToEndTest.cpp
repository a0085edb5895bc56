// The whole SDK against the simulated device, with nothing faked in between: the connection
// manager's threads, the core object's worker, the in-memory pipes and the SQLite store.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeHidApi.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"
#include "source/DemoDevice/DemoDevice.h"
#include "source/DemoDevice/DemoPresetDocument.h"

namespace {

using namespace std::chrono_literals;

// The demo document uses this string as node id and as model id, so the test can compare it with
// velmarId in a chain and with nodeId in a parameter change.
constexpr const char* kAmp = "ACD_AC30Brilliant";

// What the SDK reported, written on its threads and read by the test.
struct Reports {
    // The predicate runs with the mutex held, so it reads the fields directly and must not call
    // locked() or record(), which would lock the same non-recursive mutex again. Returns at once
    // if the condition already holds, and false if it still does not after the limit.
    bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit = 10s) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, ready);
    }
    // Reads what the SDK's threads may still be writing.
    template <typename Read> auto locked(Read&& read) {
        // The plain auto return type yields a copy, so the caller can use the result after the
        // lock is released.
        std::lock_guard<std::mutex> lock(mutex);
        return read();
    }
    template <typename Action> void record(Action&& action) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            action();
        }
        // Notified after the inner scope has released the mutex, so a woken waiter can take it
        // straight away.
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    // Borrowed from the connection manager and replaced at each new connection.
    vlx::BrevikStomp* core = nullptr;
    int established = 0;
    int failed = 0;
    std::vector<vlx::PresetDisplayData> userPresets;
    // Signals in order of arrival: "loaded tab/slot", "info name" or "chain".
    std::vector<std::string> events;
    std::vector<vlx::SignalChain> chains;
    // The new value, and whether the change was reported as local.
    std::vector<std::pair<vlx::DisplayDataVariant, bool>> trebleChanges;
};

// The treble control of the amp in a chain, as the application would show it.
const vlx::ControlDataVariant* trebleOf(const vlx::SignalChain& chain) {
    // Looks in the first guitar group only, where the demo document has its amp. The result points
    // into the given chain, so callers keep that chain in a local variable while they use it.
    if (chain.guitarGroups.empty()) {
        return nullptr;
    }
    for (const vlx::NodeData& node : chain.guitarGroups[0]) {
        for (const auto& [id, control] : node.parameters) {
            if (node.velmarId == kAmp && id == "treble") {
                return &control;
            }
        }
    }
    return nullptr;
}

struct DemoSession : ::testing::Test {
    DemoSession() {
        // Connected before any connect() call, so no report can be missed. Count and pointer
        // change under one lock: a waiter that sees the new count also sees the core object that
        // belongs to it.
        connections.emplace_back(manager.deviceConnectionEstablished.connect([this](vlx::BrevikStomp* core) {
            reports.record([&] {
                ++reports.established;
                reports.core = core;
            });
        }));
        connections.emplace_back(
            manager.deviceConnectionFailed.connect([this] { reports.record([&] { ++reports.failed; }); }));
    }

    // Connects and watches the preset signals the test reads.
    vlx::BrevikStomp& connect(int expected) {
        manager.connect(vlx::makeDemoDeviceInfo());
        // The count runs on over the whole session, so the caller passes 1 for the first
        // connection and 2 for the second. A failure ends the wait early instead of using up the
        // full limit.
        EXPECT_TRUE(reports.waitFor([&] { return reports.established == expected || reports.failed > 0; }));
        EXPECT_EQ(reports.locked([&] { return reports.failed; }), 0);
        vlx::BrevikStomp& core = *reports.locked([&] { return reports.core; });
        vlx::PresetInterface& presets = core.presetInterface;
        // The handlers from an earlier connect() belong to the previous core object; the list is
        // emptied so that it holds those of the current one only.
        coreConnections.clear();
        coreConnections.emplace_back(presets.userPresetListUpdate.connect([this](std::vector<vlx::PresetDisplayData> list) {
            reports.record([&] { reports.userPresets = list; });
        }));
        coreConnections.emplace_back(presets.presetLoaded.connect(
            [this](vlx::TabType tab, unsigned, unsigned, unsigned, unsigned, unsigned slot, bool) {
                reports.record([&] {
                    reports.events.push_back("loaded " + std::to_string(static_cast<int>(tab)) + "/" +
                                             std::to_string(slot));
                });
            }));
        coreConnections.emplace_back(presets.currentPresetInfoChanged.connect([this](std::string name, bool, bool) {
            reports.record([&] { reports.events.push_back("info " + name); });
        }));
        coreConnections.emplace_back(presets.signalChainUpdated.connect([this](vlx::SignalChain chain, bool) {
            reports.record([&] {
                reports.events.push_back("chain");
                reports.chains.push_back(chain);
            });
        }));
        coreConnections.emplace_back(presets.parameterChanged.connect(
            [this](std::string, std::string nodeId, std::string parameterId, vlx::DisplayDataVariant value, bool local) {
                // Other parameters are dropped, so every entry in trebleChanges concerns this one
                // knob.
                if (nodeId == kAmp && parameterId == "treble") {
                    reports.record([&] { reports.trebleChanges.emplace_back(value, local); });
                }
            }));
        return core;
    }

    // Declared before the manager: the manager's destructor joins the threads that write it.
    Reports reports;
    // Must stand before the manager, whose initialiser uses it.
    FakeHidApi hid;
    vlx::ConnectionManager manager{hid, vlx::HidDeviceIds{}, vlx::demoDeviceFactory()};
    // Both connection lists stand after the manager, so they are destroyed before it.
    std::vector<vlx::ScopedConnection> connections;
    std::vector<vlx::ScopedConnection> coreConnections;
};

TEST_F(DemoSession, ConnectsListsLoadsAndTurnsAKnobThenReconnects) {
    vlx::BrevikStomp& core = connect(1);
    EXPECT_TRUE(core.isDataSynced());
    vlx::PresetInterface& presets = core.presetInterface;

    presets.getUserPresetList();
    // Ten presets plus the placeholder at index 0, which makes the index equal to the slot number:
    // userPresets[3] is slot 3.
    ASSERT_TRUE(reports.waitFor([&] { return reports.userPresets.size() == 11; }));
    const std::vector<vlx::PresetDisplayData> userPresets = reports.locked([&] { return reports.userPresets; });
    EXPECT_EQ(userPresets[0].displayName, ""); // the placeholder before slot 1

    presets.loadUserPreset(vlx::UserPresetSlotIndex{3});
    // Waits for both events in whichever order they come, so the copy taken below has what the
    // checks need.
    ASSERT_TRUE(reports.waitFor([&] {
        return std::find(reports.events.begin(), reports.events.end(), "chain") != reports.events.end() &&
               std::find(reports.events.begin(), reports.events.end(), "loaded 1/3") != reports.events.end();
    }));
    const std::vector<std::string> events = reports.locked([&] { return reports.events; });
    const auto loaded = std::find(events.begin(), events.end(), "loaded 1/3");
    // Searching backwards from position 0 can match only at the start, so this finds the first
    // event that begins with "info ".
    const auto info = std::find_if(events.begin(), events.end(),
                                   [](const std::string& event) { return event.rfind("info ", 0) == 0; });
    ASSERT_NE(info, events.end());
    EXPECT_LT(loaded, info) << "the load answer comes before the current preset's info";
    EXPECT_EQ(*info, "info " + userPresets[3].displayName);

    // The loaded preset's data is the simulated device's document: its amp in G1, treble at 0.5.
    const vlx::SignalChain loadedChain = reports.locked([&] { return reports.chains.back(); });
    // Read from the document itself, so a different template there needs no change here.
    EXPECT_EQ(loadedChain.templateType,
              vlx::templateTypeFromString(nlohmann::json::parse(vlx::demoPresetJson())["audioGraph"]["template"]));
    const vlx::ControlDataVariant* loadedTreble = trebleOf(loadedChain);
    ASSERT_NE(loadedTreble, nullptr);
    EXPECT_NEAR(std::get<vlx::KnobControlData>(*loadedTreble).displayData.position, 0.5f, 0.01f);

    // Turn the amp's treble: reported at once as a local change, and the model follows.
    vlx::KnobDisplayData turned;
    turned.position = 0.8f;
    presets.changeParameter(vlx::GroupId::G1, kAmp, "treble", turned);
    ASSERT_TRUE(reports.waitFor([&] { return !reports.trebleChanges.empty(); }));
    // Taking the first entry relies on the load above having reported no treble change.
    const auto trebleChange = reports.locked([&] { return reports.trebleChanges[0]; });
    EXPECT_TRUE(trebleChange.second);
    const auto& reported = std::get<vlx::KnobDisplayData>(trebleChange.first);
    EXPECT_NEAR(reported.position, 0.8f, 0.01f);

    // Counted before the request, so that the chain left by the load cannot satisfy the wait.
    const std::size_t chainsBefore = reports.locked([&] { return reports.chains.size(); });
    presets.getCurrentSignalChain();
    ASSERT_TRUE(reports.waitFor([&] { return reports.chains.size() > chainsBefore; }));
    const vlx::SignalChain chain = reports.locked([&] { return reports.chains.back(); });
    const vlx::ControlDataVariant* treble = trebleOf(chain);
    ASSERT_NE(treble, nullptr);
    // The document says 0.5, so 0.8 shows that the change was kept and not just reported.
    EXPECT_NEAR(std::get<vlx::KnobControlData>(*treble).displayData.position, 0.8f, 0.01f);

    // A second connection gets a fresh core object and a fresh device, and synchronises again.
    EXPECT_TRUE(manager.disconnect());
    vlx::BrevikStomp& again = connect(2);
    EXPECT_TRUE(again.isDataSynced());
    // The eleven entries from the first connection would otherwise end the wait before the new
    // device has answered.
    reports.record([&] { reports.userPresets.clear(); });
    again.presetInterface.getUserPresetList();
    EXPECT_TRUE(reports.waitFor([&] { return reports.userPresets.size() == 11; }));
}

} // namespace
