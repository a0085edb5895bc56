// The operations adapters inside the connection manager, against the simulated device: a parameter
// change reaches the device's wire, the chain shown holds the demo preset's amp once the product
// profile has arrived, and a disconnect and reconnect leaves one subscription per notification.

#include "RecordingDemoDevice.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"

#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include "ConnectionManager/ConnectionManager.h"
#include "EventLoopWait.h"
#include "FakeHidApi.h"

namespace {

const char* const kDemoAmp = "ACD_AC30Brilliant";

struct DemoFixture {
    FakeHidApi hid;
    DeviceInbox inbox;
    ConnectionManager manager{hid, RecordingDemoDevice::factory(inbox)};

    bool connect() {
        QSignalSpy established(&manager, &ConnectionManager::deviceConnectionEstablished);
        manager.onConnectDevice(vlx::makeDemoDeviceInfo());
        return established.wait(10000) && manager.isDeviceConnected();
    }
};

bool g1HoldsTheDemoAmp(const QSignalSpy& chains) {
    for (const QList<QVariant>& emitted : chains) {
        const auto chain = emitted.at(0).value<vlx::SignalChain>();
        if (chain.guitarGroups.empty()) {
            continue;
        }
        for (const vlx::NodeData& node : chain.guitarGroups.front()) {
            if (node.velmarId == kDemoAmp) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TEST(OperationsWithTheDemoDevice, AParameterChangeReachesTheWireAndEchoesLocally) {
    DemoFixture fixture;
    ASSERT_TRUE(fixture.connect());
    QSignalSpy updates(&fixture.manager, &ConnectionManager::parameterUpdateReceived);
    const std::size_t from = fixture.inbox.size();

    vlx::KnobDisplayData volume;
    volume.position = 0.25f;
    fixture.manager.changeParameter(NodeId(kDemoAmp, "G1"), "volume", volume);
    vlx::TwoPositionSwitchDisplayData on;
    on.position = true;
    fixture.manager.changeParameter(NodeId("ACD_FxLoop1", "G1"), "bypass", on);

    const auto sent = [&](const std::string& fragment) {
        for (const std::string& request : fixture.inbox.requestsSince(from)) {
            if (request.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(waitFor([&] { return sent("changeParameter") && sent(kDemoAmp) && sent("volume"); }));
    EXPECT_TRUE(waitFor([&] { return sent("setFxLoop1Bypass"); }));
    // The preset handler's own echo comes back with the local flag.
    ASSERT_TRUE(waitFor([&] { return updates.count() > 0; }));
    EXPECT_EQ(updates.at(0).at(0).value<NodeId>(), NodeId(kDemoAmp, "G1"));
    EXPECT_TRUE(updates.at(0).at(3).toBool());
}

TEST(OperationsWithTheDemoDevice, TheChainShownHoldsTheAmpOnceTheProfileHasArrived) {
    DemoFixture fixture;
    QSignalSpy chains(&fixture.manager, &ConnectionManager::currSignalChainChanged);
    QSignalSpy profiles(&fixture.manager, &ConnectionManager::productProfileReceived);
    ASSERT_TRUE(fixture.connect());
    ASSERT_TRUE(waitFor([&] { return profiles.count() > 0 && chains.count() > 0; }));
    // The simulated device's product profile lists no models: the chain shown is empty of them.
    const bool injected = fixture.manager.getNodeCategories().size() <= 1;
    ::testing::Test::RecordProperty("profileInjected", injected ? "yes" : "no");
    if (injected) {
        EXPECT_FALSE(g1HoldsTheDemoAmp(chains));
        // A profile that lists the amp, raised on a thread of its own as the SDK worker would.
        vlx::ProductProfile profile;
        profile.effectCategories = {{"combos", {kDemoAmp}}};
        vlx::BrevikStomp* core = fixture.manager.core();
        std::thread([core, profile] { core->presetInterface.productProfileReceived(profile); }).join();
    }
    // The profile asks for the chain again; its answer keeps the amp.
    EXPECT_TRUE(waitFor([&] { return g1HoldsTheDemoAmp(chains); }));
}

TEST(OperationsWithTheDemoDevice, ReconnectingKeepsOneDeliveryPerNotification) {
    DemoFixture fixture;
    ASSERT_TRUE(fixture.connect());
    fixture.manager.onDisconnect();
    ASSERT_TRUE(fixture.connect());
    QSignalSpy updates(&fixture.manager, &ConnectionManager::parameterUpdateReceived);
    QSignalSpy removed(&fixture.manager, &ConnectionManager::nodeRemoved);
    vlx::BrevikStomp* core = fixture.manager.core();
    std::thread([core] {
        core->presetInterface.fxLoop2BypassChanged(true);
        core->presetInterface.nodeRemoved("G2", "Gone", "Gone");
    }).join();
    ASSERT_TRUE(waitFor([&] { return updates.count() > 0 && removed.count() > 0; }));
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(removed.count(), 1);
}
