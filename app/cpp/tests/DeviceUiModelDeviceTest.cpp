// The device model wired to the connection manager the way the composition root wires it, against
// the simulated device: connection state, the node library's rebuild on the product profile and
// the tab flags of real preset loads. (The simulated device reports no firmware version.)
#include "source/Core/ConnectionManager.h"
#include "source/DemoDevice/DemoDevice.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "ConnectionManager/ConnectionManager.h"
#include "Device/DeviceUiModel.h"
#include "FakeHidApi.h"
#include "NodeLibraryFakes.h"

namespace {

constexpr int kWaitMs = 10000;
// The preset lists of the loading request: 1 factory, 2 user.
constexpr Selection::Choice kFactoryList = Selection::Factory;
constexpr Selection::Choice kUserList = Selection::My;

} // namespace

TEST(DeviceUiModelOnTheDevice, FollowsTheConnectionTheProfileAndPresetLoads) {
    FakeHidApi hid;
    ConnectionManager manager{hid, vlx::demoDeviceFactory(), ConnectionNotices{[] {}, [] {}}};
    FixtureAssets assets;
    DeviceUiModel device(&assets.provider, &manager, &manager, &manager);
    QObject::connect(&manager, &ConnectionManager::deviceConnectedChanged, &device,
                     &DeviceUiModel::onDeviceConnectedChanged, Qt::QueuedConnection);
    QObject::connect(&manager, &ConnectionManager::productProfileReceived, &device,
                     &DeviceUiModel::onProductProfileReceived, Qt::QueuedConnection);
    QObject::connect(&manager, &ConnectionManager::presetLoaded, &device, &DeviceUiModel::onPresetLoaded,
                     Qt::QueuedConnection);

    QSignalSpy connected(&device, &DeviceUiModel::isConnectedChanged);
    manager.onConnectDevice(vlx::makeDemoDeviceInfo());
    ASSERT_TRUE(connected.wait(kWaitMs));
    EXPECT_TRUE(device.isConnected());
    ASSERT_TRUE(QTest::qWaitFor([&device] { return device.categoryNodesLoader()->repository() != nullptr; }, kWaitMs));

    // The device announces its own load on connecting; each load below waits for its own tab.
    QSignalSpy factory(&device, &DeviceUiModel::isFactoryPresetLoadedChanged);
    manager.loadPreset(kFactoryList, 1, false);
    ASSERT_TRUE(QTest::qWaitFor([&device] { return device.isFactoryPresetLoaded(); }, kWaitMs));
    EXPECT_EQ(factory.count(), 1);
    manager.loadPreset(kUserList, 2, false);
    ASSERT_TRUE(QTest::qWaitFor([&device] { return !device.isFactoryPresetLoaded(); }, kWaitMs));
    EXPECT_EQ(factory.count(), 2);

    manager.onDisconnect();
    ASSERT_TRUE(QTest::qWaitFor([&device] { return !device.isConnected(); }, kWaitMs));
}
