#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "DemoDeviceTestSupport.h"
#include "FakeClock.h"
#include "FakeHidApi.h"
#include "TempDir.h"
#include "dsp4-utility/Exception.h"
#include "source/Builders/ConnectionBuilders.h"
#include "source/Builders/MixerBuilders.h"
#include "source/Builders/PresetBuilders.h"
#include "source/Builders/SettingsBuilders.h"
#include "source/Builders/TestBuilders.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"
#include "source/DemoDevice/DemoDeviceStorageRequests.h"

#include <sys/stat.h>

namespace {

using demotest::DeviceLink;
using demotest::Envelope;
using demotest::take;
using Texts = std::vector<std::string>;

const std::string kResponse = "connectionResponse { }";

Envelope loopback(const std::string& data, std::int32_t batchStatus = 0) {
    Envelope envelope = take(vlx::buildLoopbackTest(data));
    envelope.set_batchstatus(batchStatus);
    return envelope;
}

std::string echo(const std::string& data) {
    return data.empty() ? "loopbackTest { }" : "loopbackTest { data: \"" + data + "\" }";
}

TEST(DemoDevice, AnswersTheFirstConnectionRequestOnlyAndTakesHeartbeats) {
    DeviceLink link;
    // clientId 0 is the default value, so the response prints without fields.
    EXPECT_EQ(link.exchange(take(vlx::buildConnectionRequest())), Texts{kResponse});
    EXPECT_EQ(link.exchange(take(vlx::buildConnectionRequest())), Texts{});
    EXPECT_EQ(link.exchange(take(vlx::buildConnectionHeartbeat())), Texts{});
    // A response or an error from the SDK side is not a request.
    EXPECT_EQ(link.exchange(take(vlx::buildConnectionResponse(3))), Texts{});
    EXPECT_EQ(link.exchange(take(vlx::buildConnectionError(1))), Texts{});
}

TEST(DemoDevice, RoutesEachAreaToItsAnswer) {
    struct Case {
        const char* name;
        Envelope request;
        Texts answers;
    };
    const std::vector<Case> cases{
        {"loopback", loopback("ping"), {echo("ping")}},
        {"empty loopback", loopback(""), {echo("")}},
        {"other test kind", take(vlx::buildCpuTemperatureRequest()), {}},
        {"settings area", take(vlx::buildUserPreferencesRequest()), {}},
        {"mixer area", take(vlx::buildMasterLevelInfoRequest()), {}},
        {"preset area",
         take(vlx::buildCurrentPresetInfoRequest()),
         {"currentPresetInfoChanged { displayName: \"Guitar Mic Parallel\" isFavorite: true }",
          "presetLoaded { tabEnum: 1 presetSlot: 1 }"}},
    };
    for (const Case& c : cases) {
        DeviceLink link;
        EXPECT_EQ(link.exchange(c.request), c.answers) << c.name;
    }
}

TEST(DemoDevice, HandlesABatchWhenItEndsInArrivalOrder) {
    DeviceLink link;
    link.deliver(loopback("a", 1));
    link.deliver(loopback("b", 2));
    link.deliver(loopback("c", 2));
    EXPECT_EQ(link.answers(), Texts{});
    link.deliver(loopback("d", 3));
    EXPECT_EQ(link.answers(), (Texts{echo("a"), echo("b"), echo("c"), echo("d")}));

    // Not a batch status: dropped.
    EXPECT_EQ(link.exchange(loopback("e", 7)), Texts{});

    // A batch whose end never came is handled in front of the next complete one.
    link.deliver(loopback("x", 1));
    link.deliver(loopback("y", 1));
    link.deliver(loopback("z", 3));
    EXPECT_EQ(link.answers(), (Texts{echo("x"), echo("y"), echo("z")}));
}

// A turn reads before it sends: the answer to a request leaves in the turn the request arrived,
// and further answers one frame per turn after it, in order.
TEST(DemoDevice, AnswersInTheTurnTheRequestArrives) {
    DeviceLink link;
    link.deliver(loopback("a"));
    link.deliver(loopback("b"));
    EXPECT_EQ(link.fromDevice.size_approx(), 0u);
    link.device.runOnce();
    EXPECT_EQ(link.fromDevice.size_approx(), 1u);
    link.device.runOnce();
    EXPECT_EQ(link.fromDevice.size_approx(), 2u);
    link.device.runOnce();
    EXPECT_EQ(link.fromDevice.size_approx(), 2u);
    EXPECT_EQ(link.answers(), (Texts{echo("a"), echo("b")}));
}

// The SDK's core and the device in lockstep, one turn each per round, from the connection
// request to data-synchronised. The path needs 19 frames in a row (each answer waits for the
// request it answers): the device answers in the round a request arrives and the core sees the
// state in the round it handles the last answer, so the rounds stay within 1.1 times that.
TEST(DemoDevice, TheSdkIsDataSynchronisedWithinTheRoundsItsFramesNeed) {
    FakeHidApi hid;
    FakeClock clock;
    vlx::ConnectionManager manager{hid, vlx::HidDeviceIds{}, {}, clock};
    std::atomic<bool> stop{false};
    vlx::FrameQueue toDevice{15};
    vlx::FrameQueue fromDevice{15};
    vlx::DemoDevice device(toDevice, fromDevice, &stop, std::string());
    vlx::BrevikStomp core(manager, demotest::pipeEnd(toDevice, fromDevice), clock, vlx::BrevikStomp::Worker::Manual);
    int rounds = 0;
    while (!core.isDataSynced() && rounds < 100) {
        ++rounds;
        core.runOnce();
        device.runOnce();
    }
    EXPECT_TRUE(core.isDataSynced());
    EXPECT_LE(rounds, 20) << rounds;
}

// A device whose store is damaged starts on a fresh one, says where the old one was kept, and
// the SDK synchronises with it as with any other.
TEST(DemoDevice, ADamagedStoreIsReplacedAndTheDeviceStillConnects) {
    TempDir dir;
    const std::string path = dir.write("demo.sqlite", std::string(8192, '\xA5'));
    std::vector<std::pair<std::string, std::string>> notices;
    const vlx::SimulatedDeviceFactory factory = vlx::demoDeviceFactory(
              path, [&](const std::string& store, const std::string& kept) { notices.emplace_back(store, kept); });
    FakeHidApi hid;
    FakeClock clock;
    vlx::ConnectionManager manager{hid, vlx::HidDeviceIds{}, {}, clock};
    std::atomic<bool> stop{false};
    vlx::FrameQueue toDevice{15};
    vlx::FrameQueue fromDevice{15};
    const std::unique_ptr<vlx::ISimulatedDevice> built = factory(toDevice, fromDevice, &stop);
    auto& device = static_cast<vlx::DemoDevice&>(*built);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, path);
    EXPECT_EQ(notices[0].second.rfind(path + ".damaged-", 0), 0u);
    EXPECT_EQ(device.storage().execute(vlx::NumOfTableRowsRequest(vlx::DemoStorageTable::UserPresets)), 10);

    vlx::BrevikStomp core(manager, demotest::pipeEnd(toDevice, fromDevice), clock, vlx::BrevikStomp::Worker::Manual);
    for (int rounds = 0; !core.isDataSynced() && rounds < 100; ++rounds) {
        core.runOnce();
        device.runOnce();
    }
    EXPECT_TRUE(core.isDataSynced());
}

TEST(DemoDevice, RunReturnsAtOnceWhenStoppedBeforehandWithoutTouchingThePipes) {
    DeviceLink link;
    link.deliver(take(vlx::buildConnectionRequest()));
    link.stop = true;
    link.device.run();
    EXPECT_EQ(link.toDevice.size_approx(), 1u);
    EXPECT_EQ(link.fromDevice.size_approx(), 0u);
}

TEST(DemoDevice, RunReturnsPromptlyOnceTheStopFlagIsSet) {
    // Shared with the device thread, so that a device that never stops cannot leave the
    // thread with dangling references when the test gives up on it.
    auto link = std::make_shared<DeviceLink>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([link, finished] {
        link->device.run();
        *finished = true;
    });
    link->deliver(take(vlx::buildConnectionRequest()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (link->fromDevice.size_approx() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(link->fromDevice.size_approx(), 1u) << "the running device answers";

    link->stop = true;
    const auto stopDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!*finished && std::chrono::steady_clock::now() < stopDeadline) {
        std::this_thread::yield();
    }
    if (!*finished) {
        thread.detach();
        FAIL() << "run() did not return after the stop flag was set";
    }
    thread.join();
}

TEST(DemoDevice, FactoryOpensTheStoragePathItWasGiven) {
    TempDir dir;
    const std::string path = dir.file("demo.sqlite");
    const vlx::DeviceInfo entry = vlx::makeDemoDeviceInfo();
    EXPECT_EQ(entry, (vlx::DeviceInfo{vlx::kTransportSimulated, 0, "", ""}));
    {
        std::atomic<bool> stop{false};
        vlx::FrameQueue toDevice{15};
        vlx::FrameQueue fromDevice{15};
        const std::unique_ptr<vlx::ISimulatedDevice> device =
            vlx::demoDeviceFactory(path)(toDevice, fromDevice, &stop);
        ASSERT_NE(device, nullptr);
        auto& demo = dynamic_cast<vlx::DemoDevice&>(*device);
        ASSERT_TRUE(demo.storage().execute(vlx::StoreCurrentPresetRequest(3, "Kept", true, 1)));
    }

    // The next device on that path finds the store as it was left: preset 3 current, with
    // unsaved changes (the info names the preset's stored name).
    DeviceLink link(path);
    EXPECT_EQ(link.exchange(take(vlx::buildCurrentPresetInfoRequest())),
              (Texts{"currentPresetInfoChanged { displayName: \"Guitar Parallel 1\" isDirty: true }",
                     "presetLoaded { tabEnum: 1 presetSlot: 3 }"}));
}

// A store that cannot be opened, created or seeded (not a damaged one) fails the device; the
// factory tells why before it throws on, and leaves whatever the path names as it was.
TEST(DemoDevice, ConstructionFailsWhenTheStoreCannotBeOpenedAndTheFactorySaysWhy) {
    TempDir dir;
    std::atomic<bool> stop{false};
    vlx::FrameQueue toDevice{15};
    vlx::FrameQueue fromDevice{15};
    EXPECT_THROW(vlx::DemoDevice(toDevice, fromDevice, &stop, dir.file("missing/folder/demo.sqlite")), vlx::Exception);

    std::filesystem::create_directory(dir.file("folder.sqlite"));
    ASSERT_EQ(::mkfifo(dir.file("fifo.sqlite").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.sqlite"));
    for (const char* name : {"missing/demo.sqlite", "folder.sqlite", "fifo.sqlite", "zero.sqlite"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        std::vector<std::pair<std::string, std::string>> failures;
        int replaced = 0;
        const vlx::SimulatedDeviceFactory factory = vlx::demoDeviceFactory(
                  path, [&](const std::string&, const std::string&) { ++replaced; },
                  [&](const std::string& store, const std::string& reason) { failures.emplace_back(store, reason); });
        EXPECT_THROW(factory(toDevice, fromDevice, &stop), vlx::Exception);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].first, path);
        EXPECT_NE(failures[0].second.find(": Could not "), std::string::npos) << failures[0].second;
        EXPECT_EQ(replaced, 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.sqlite")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo.sqlite")));
    EXPECT_EQ(std::filesystem::read_symlink(dir.file("zero.sqlite")), "/dev/zero");
}

} // namespace
