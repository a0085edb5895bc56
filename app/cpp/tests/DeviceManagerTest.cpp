/*
 * Plays the connection manager's part against the device manager: the tests call its slots with
 * scan results and connection outcomes and count the signals it sends back. A connection runs from
 * requestAvailableDevices through onAvailableDevicesChanged to connectDevice, then to a success or
 * failure slot and finally to onConnectedDeviceChanged, which is where the device gets remembered.
 * The remembered device lives in QSettings and messages go to a process-wide snackbar queue, so
 * the fixture clears both around its tests. Separate tests cover the rules for comparing devices,
 * the list model and the property, signal and slot surface.
 */
#include "Device/DeviceManager.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogTestSupport.h"
#include "Core/EnumWrappers.h"
#include "MetaObjectSurface.h"
#include "SnackbarTestSupport.h"

namespace {

// The address stays empty, since a USB device is told apart by its identifier.
vlx::DeviceInfo usb(int id, std::string name = {}) {
    return {vlx::kTransportUsbHid, id, {}, std::move(name)};
}

vlx::DeviceInfo bluetooth(int id, std::string address, std::string name = {}) {
    return {vlx::kTransportBluetooth, id, std::move(address), std::move(name)};
}

// The cast holds only while availableDevices() really returns a DeviceInfoList. A row outside the
// list becomes a default DeviceInfo, so a wrong row shows as a failed comparison.
vlx::DeviceInfo deviceAt(DeviceManager& manager, int row) {
    auto* list = static_cast<DeviceInfoList*>(manager.availableDevices());
    return list->deviceAt(row).value_or(vlx::DeviceInfo{});
}

// Every test starts with no remembered device and an empty snackbar queue.
class DeviceManagerTest : public ::testing::Test {
protected:
    // QSettings::remove also deletes everything below the key, so this one call clears both the
    // flag stored at lastConnectedDevice and the fields stored under lastConnectedDevice/.
    void SetUp() override {
        QSettings().remove(QStringLiteral("lastConnectedDevice"));
        clearSnackbarQueue();
    }
    // Cleaning up again afterwards keeps a remembered device from reaching tests outside this
    // fixture that use the same settings store.
    void TearDown() override { SetUp(); }
};

TEST(DeviceRules, SameDeviceAndValidityFollowTheTransportKind) {
    // Bluetooth devices are matched by address, so id 5 with "aa" and id 6 with "aa" are the same
    // device. The other kinds are matched by identifier, and names do not count. An equal
    // identifier under a different kind is still a different device.
    EXPECT_FALSE(isSameDevice(bluetooth(5, "aa"), bluetooth(5, "bb")));
    EXPECT_TRUE(isSameDevice(bluetooth(5, "aa", "x"), bluetooth(6, "aa", "y")));
    EXPECT_TRUE(isSameDevice(vlx::DeviceInfo{0, 7, "a", "x"}, vlx::DeviceInfo{0, 7, "b", "y"}));
    EXPECT_FALSE(isSameDevice(usb(7), vlx::DeviceInfo{vlx::kTransportSimulated, 7, {}, {}}));

    struct Case {
        vlx::DeviceInfo device;
        bool valid;
    };
    // USB needs a non-zero identifier and Bluetooth a non-empty address, so bluetooth(0, "aa") is
    // valid despite its id of 0. Kind 2 and the simulated kind pass with nothing filled in, while
    // a default DeviceInfo does not.
    const std::vector<Case> cases{{usb(0), false},           {usb(3), true},
                                  {bluetooth(0, ""), false}, {bluetooth(0, "aa"), true},
                                  {{2, 0, {}, {}}, true},    {{vlx::kTransportSimulated, 0, {}, {}}, true},
                                  {vlx::DeviceInfo{}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(isValidDevice(c.device), c.valid)
            << "kind " << c.device.transportType << " id " << c.device.identifier << " address " << c.device.address;
    }
}

TEST(DeviceInfoList, RowsRolesAndInsertionAtTheTop) {
    DeviceInfoList list;
    // The tester listens to the model's signals and aborts on an inconsistent row insertion or
    // reset, so setDevices and addDevice are checked for correct notifications as well as for
    // content.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.setDevices({usb(1, "Pedal"), {vlx::kTransportSimulated, 0, {}, {}}});
    // Insertion happens at row 0 and moves the others down: "Pedal" goes from row 0 to 1 and the
    // simulated device from row 1 to 2.
    list.addDevice(bluetooth(0, "aa:bb"));
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.data(list.index(0), DeviceInfoList::AddressRole).toString(), "aa:bb");
    // This device was added without a name, so the model supplies a fallback for display.
    EXPECT_EQ(list.data(list.index(0), DeviceInfoList::NameRole).toString(), "Brevik Pro");
    EXPECT_EQ(list.data(list.index(1), Qt::DisplayRole).toString(), "Pedal");
    EXPECT_EQ(list.data(list.index(1), DeviceInfoList::IdRole).toInt(), 1);
    const auto type = [&](int row) {
        return list.data(list.index(row), DeviceInfoList::ConnectionTypeRole).value<ConnectionType::Type>();
    };
    EXPECT_EQ(type(0), ConnectionType::Bluetooth);
    EXPECT_EQ(type(1), ConnectionType::USB);
    // The simulated transport has no connection type of its own on the screens and is shown as
    // Unknown.
    EXPECT_EQ(type(2), ConnectionType::Unknown);
    EXPECT_FALSE(list.data(list.index(1), Qt::UserRole + 9).isValid());
    EXPECT_FALSE(list.data(QModelIndex(), DeviceInfoList::NameRole).isValid());
    // Row 3 is one past the last of three rows; both it and -1 must give an empty optional.
    EXPECT_FALSE(list.deviceAt(3).has_value());
    EXPECT_FALSE(list.deviceAt(-1).has_value());
    // Membership follows the same-device rule, so the different name does not matter.
    EXPECT_TRUE(list.contains(usb(1, "renamed")));
    // Roles after the name start at Qt::UserRole + 1, which is 256 + 1 = 257.
    EXPECT_EQ(list.roleNames().value(257), "connectionType");
}

TEST_F(DeviceManagerTest, TheConnectedDeviceIsRememberedAcrossRestartsUntilDisconnect) {
    {
        DeviceManager first;
        first.tryConnectToLastConnectedDevice(); // nothing remembered yet
        EXPECT_FALSE(first.connectionInProgress());
        EXPECT_FALSE(first.rescanInProgress());

        QSignalSpy idChanged(&first, &DeviceManager::connectedDeviceIdChanged);
        first.onConnectedDeviceChanged(bluetooth(4, "aa:bb", "Stage"));
        EXPECT_EQ(idChanged.count(), 1);
        // The id is a QVariant because its type depends on the transport: the address string for
        // this Bluetooth device, and the integer 0 once nothing is connected.
        EXPECT_EQ(first.connectedDeviceId(), QVariant(QStringLiteral("aa:bb")));
        EXPECT_EQ(deviceAt(first, 0).address, "aa:bb"); // listed although no scan reported it
        // A disconnect reported by the connection manager keeps the remembered device.
        first.onConnectedDeviceChanged(vlx::DeviceInfo{});
        // An empty DeviceInfo is how a lost connection is reported. It resets the current id but
        // leaves the stored device alone, which is what makes a later reconnection possible.
        EXPECT_EQ(first.connectedDeviceId(), QVariant(0));
    }
    const QSettings settings;
    // The parent key holds a flag of its own beside the four fields, so a reader can tell whether
    // a device is stored at all.
    EXPECT_EQ(settings.value("lastConnectedDevice").toBool(), true);
    EXPECT_EQ(settings.value("lastConnectedDevice/transportType").toInt(), 1);
    EXPECT_EQ(settings.value("lastConnectedDevice/id").toInt(), 4);
    EXPECT_EQ(settings.value("lastConnectedDevice/address").toString(), "aa:bb");
    EXPECT_EQ(settings.value("lastConnectedDevice/deviceName").toString(), "Stage");

    // A second manager stands for the restarted application; it has the device right after
    // construction, with no slot called.
    DeviceManager second;
    const vlx::DeviceInfo& restored = second.lastConnectedDevice();
    EXPECT_EQ(restored.transportType, 1);
    EXPECT_EQ(restored.identifier, 4);
    EXPECT_EQ(restored.address, "aa:bb");
    EXPECT_EQ(restored.deviceName, "Stage");
    EXPECT_TRUE(logFileText().contains("[Generic] [debug] Last connected device successfully restored"));

    QSignalSpy disconnects(&second, &DeviceManager::disconnectConnectedDevice);
    QSignalSpy requests(&second, &DeviceManager::requestAvailableDevices);
    // Unlike a reported loss, a disconnect asked for by the user also forgets the device. The
    // signal goes out even though this manager never saw a connection.
    second.disconnect();
    EXPECT_EQ(disconnects.count(), 1);
    for (const char* key : {"lastConnectedDevice", "lastConnectedDevice/transportType", "lastConnectedDevice/id",
                            "lastConnectedDevice/address", "lastConnectedDevice/deviceName"}) {
        EXPECT_FALSE(QSettings().contains(QString::fromLatin1(key))) << key;
    }
    second.tryConnectToLastConnectedDevice();
    // With nothing remembered the attempt ends before any scan, so the spy still reads 0.
    EXPECT_EQ(requests.count(), 0);
}

TEST_F(DeviceManagerTest, AutomaticReconnectionGivesUpAfterThreeScansWithoutTheDevice) {
    DeviceManager manager;
    // Connecting and then reporting an empty device leaves usb(9) remembered but not connected,
    // the starting point for a reconnection.
    manager.onConnectedDeviceChanged(usb(9));
    manager.onConnectedDeviceChanged(vlx::DeviceInfo{});
    QSignalSpy requests(&manager, &DeviceManager::requestAvailableDevices);
    QSignalSpy connects(&manager, &DeviceManager::connectDevice);
    QSignalSpy autoChanged(&manager, &DeviceManager::autoconnectionInProgressChanged);

    manager.tryConnectToLastConnectedDevice();
    EXPECT_TRUE(manager.connectionInProgress());
    EXPECT_TRUE(manager.autoconnectionInProgress());
    for (int scan = 0; scan < 3; ++scan) {
        // Results that nobody requested are dropped, so each round depends on the manager having
        // asked for a scan again.
        ASSERT_TRUE(manager.rescanInProgress()) << "scan " << scan;
        manager.onAvailableDevicesChanged({usb(2)});
    }
    // The attempt itself sends the first request, and the first two fruitless results send one
    // each, making 3. The third result ends the attempt.
    EXPECT_EQ(requests.count(), 3);
    EXPECT_EQ(connects.count(), 0);
    EXPECT_FALSE(manager.rescanInProgress());
    EXPECT_FALSE(manager.connectionInProgress());
    EXPECT_FALSE(manager.autoconnectionInProgress());
    EXPECT_EQ(autoChanged.count(), 2); // on, then off once
    // Giving up on an automatic reconnection queues this message; a failed manual request does
    // not.
    EXPECT_TRUE(snackbarQueued(MailboxEventType::ConnectionUnsuccessful));
}

TEST_F(DeviceManagerTest, AutomaticReconnectionConnectsToTheDeviceUnderItsNewName) {
    DeviceManager manager;
    manager.onConnectedDeviceChanged(usb(9, "Old"));
    QSignalSpy connects(&manager, &DeviceManager::connectDevice);

    manager.tryConnectToLastConnectedDevice();
    // The match is made on identifier 9 despite the changed name. The signal then carries the
    // scanned entry and not the stored one, so the new name is passed on.
    manager.onAvailableDevicesChanged({usb(2), usb(9, "New")});
    ASSERT_EQ(connects.count(), 1);
    EXPECT_EQ(connects[0][0].value<vlx::DeviceInfo>().deviceName, "New");
    // Sending the request does not finish the reconnection; the flag stays on until the outcome is
    // reported.
    EXPECT_TRUE(manager.autoconnectionInProgress());

    manager.onConnectionRequestSucceed();
    manager.onConnectedDeviceChanged(usb(9, "New"));
    EXPECT_FALSE(manager.connectionInProgress());
    EXPECT_FALSE(manager.autoconnectionInProgress());
    EXPECT_EQ(QSettings().value("lastConnectedDevice/deviceName").toString(), "New");
}

TEST_F(DeviceManagerTest, AConnectRequestIsTriedThreeTimes) {
    DeviceManager manager;
    // The list has to be filled through a requested scan first, because connectTo takes a row
    // number and unrequested results are ignored.
    manager.rescan();
    manager.onAvailableDevicesChanged({usb(3)});
    QSignalSpy connects(&manager, &DeviceManager::connectDevice);

    manager.connectTo(0);
    EXPECT_TRUE(manager.connectionInProgress());
    EXPECT_FALSE(manager.autoconnectionInProgress());
    // A failure repeats the request while attempts remain: connectTo sends the first, and the two
    // failures send the second and third. The request is still running after that, waiting for the
    // third answer.
    manager.onConnectionRequestFailed();
    manager.onConnectionRequestFailed();
    EXPECT_EQ(connects.count(), 3); // the request and two repeats
    EXPECT_TRUE(manager.connectionInProgress());
    manager.onConnectionRequestSucceed();
    EXPECT_FALSE(manager.connectionInProgress());

    // The counter started again: three more failures end the next request without a message.
    manager.connectTo(0);
    for (int failure = 0; failure < 3; ++failure) {
        manager.onConnectionRequestFailed();
    }
    // The 3 signals from before plus one request and two repeats make 6. The third failure sends
    // nothing and ends the request.
    EXPECT_EQ(connects.count(), 6);
    EXPECT_FALSE(manager.connectionInProgress());
    EXPECT_FALSE(snackbarQueued(MailboxEventType::ConnectionUnsuccessful));
    // Nothing settings-side happens before the connection manager reports the device.
    EXPECT_FALSE(QSettings().contains("lastConnectedDevice"));
}

TEST_F(DeviceManagerTest, AFailureWithNoRequestRunningOnlyWithdrawsTheMessage) {
    DeviceManager manager;
    // The message is queued beforehand, so finding it gone afterwards shows that the failure slot
    // withdrew it.
    SnackbarMessageMailboxBackend::instance().post(MailboxEventType::ConnectionUnsuccessful);
    QSignalSpy connects(&manager, &DeviceManager::connectDevice);
    manager.onConnectionRequestFailed();
    EXPECT_EQ(connects.count(), 0);
    EXPECT_FALSE(snackbarQueued(MailboxEventType::ConnectionUnsuccessful));
}

TEST_F(DeviceManagerTest, ScansAreShownUsbFirstAndOnlyWhenRequested) {
    DeviceManager manager;
    QSignalSpy requests(&manager, &DeviceManager::requestAvailableDevices);
    QAbstractItemModelTester tester(manager.availableDevices(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    manager.onAvailableDevicesChanged({usb(1)}); // nobody asked
    EXPECT_EQ(manager.availableDevices()->rowCount(), 0);

    manager.rescan();
    manager.rescan();
    // The second rescan came while the first was unanswered and was absorbed by it.
    EXPECT_EQ(requests.count(), 1);
    // The USB devices arrive second and fourth but must fill rows 0 and 1. The order among the
    // remaining rows is not checked.
    manager.onAvailableDevicesChanged({bluetooth(0, "aa"), usb(1), {vlx::kTransportSimulated, 0, {}, {}}, usb(2)});
    ASSERT_EQ(manager.availableDevices()->rowCount(), 4);
    EXPECT_EQ(deviceAt(manager, 0).transportType, vlx::kTransportUsbHid);
    EXPECT_EQ(deviceAt(manager, 1).transportType, vlx::kTransportUsbHid);
    EXPECT_FALSE(manager.rescanInProgress());

    // The hot-plug hook scans again.
    manager.rescanAfterDeviceChange();
    // The previous scan has been answered, so this one is not absorbed and the count goes from 1
    // to 2.
    EXPECT_EQ(requests.count(), 2);
}

TEST_F(DeviceManagerTest, ARowOutsideTheListIsIgnoredWithAWarning) {
    DeviceManager manager;
    QSignalSpy connects(&manager, &DeviceManager::connectDevice);
    // The list is empty here, so row 5 must be refused before any request state changes.
    manager.connectTo(5);
    EXPECT_EQ(connects.count(), 0);
    EXPECT_FALSE(manager.connectionInProgress());
    EXPECT_TRUE(logFileText().contains("[Generic] [warning] Device list has no row 5; nothing to connect to"));
}

TEST(DeviceManagerSurface, MatchesTheScreensContract) {
    // An empty result means that the meta-object agrees with the text. Screens bind to these
    // members by name, so a renamed or retyped property, signal, slot or invokable has to be
    // changed here and in the screens together.
    EXPECT_EQ(surfaceMismatch(DeviceManager::staticMetaObject, "QObject",
                              "property QAbstractListModel* availableDevices read constant\n"
                              "property QVariant connectedDeviceId read notify connectedDeviceIdChanged\n"
                              "property bool rescanInProgress read notify rescanInProgressChanged\n"
                              "property bool connectionInProgress read notify connectionInProgressChanged\n"
                              "property bool autoconnectionInProgress read notify autoconnectionInProgressChanged\n"
                              "signal connectedDeviceIdChanged()\n"
                              "signal rescanInProgressChanged(bool)\n"
                              "signal connectionInProgressChanged(bool)\n"
                              "signal autoconnectionInProgressChanged(bool)\n"
                              "signal requestAvailableDevices()\n"
                              "signal connectDevice(vlx::DeviceInfo device)\n"
                              "signal disconnectConnectedDevice()\n"
                              "slot onAvailableDevicesChanged(std::vector<vlx::DeviceInfo> devices)\n"
                              "slot onConnectedDeviceChanged(vlx::DeviceInfo device)\n"
                              "slot onConnectionRequestFailed()\n"
                              "slot onConnectionRequestSucceed()\n"
                              "slot onApplicationStateChanged(Qt::ApplicationState state)\n"
                              "invokable void rescan()\n"
                              "invokable void disconnect()\n"
                              "invokable void connectTo(int index)\n"
                              "invokable void tryConnectToLastConnectedDevice()\n")
                  .toStdString(),
              "");
    // The role numbers are part of the contract too. NameRole is 0, the value of Qt::DisplayRole,
    // which is why reading DisplayRole returns the name.
    EXPECT_EQ(surfaceMismatch(DeviceInfoList::staticMetaObject, "QAbstractListModel",
                              "enum DeviceInfoRole: NameRole=0, ConnectionTypeRole=257, IdRole=258, AddressRole=259\n")
                  .toStdString(),
              "");
}

} // namespace
