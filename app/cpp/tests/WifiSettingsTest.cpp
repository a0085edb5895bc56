// The Wi-Fi page on its own (scanning, the network list, joining, the failure message), and the
// settings pages driving the real connection manager against the simulated device: what reaches
// the device, what range checks keep from it, and that a Wi-Fi passphrase reaches no log.

#include "RecordingDemoDevice.h"
#include "source/Core/ConnectionManager.h"

#include <string>
#include <vector>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include "ConnectionManager/ConnectionManager.h"
#include "EventLoopWait.h"
#include "FakeHidApi.h"
#include "LogTestSupport.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "SettingsPages/GlobalSettingsUiModel.h"

namespace {

// The IPv4 address is filled in only for a connected status, so status(true) describes a radio
// that is on with no address yet. The MAC address is fixed because a test compares it.
vlx::WifiStatus status(bool enabled, bool connected = false) {
    vlx::WifiStatus s;
    s.isEnabled = enabled;
    s.isConnected = connected;
    s.macAddress = "aa:bb:cc:dd:ee:ff";
    s.ipV4Address = connected ? "192.168.1.20" : "";
    return s;
}

// Security is passed as a plain number and cast. In these tests an unsaved network with 3 needs a
// password and one with 1 does not. The signal strength is the same for every entry, so it cannot
// tell rows apart.
vlx::WifiNetworkInfo network(const std::string& ssid, int security, bool saved = false) {
    vlx::WifiNetworkInfo n;
    n.ssid = ssid;
    n.security = static_cast<vlx::WifiSecurity>(security);
    n.isSaved = saved;
    n.rss = 70;
    return n;
}

// The mailbox is reached through a single shared instance, so its count may include messages left
// by other code. Callers therefore compare against a count taken beforehand, not against a fixed
// number.
std::size_t queuedMessages() {
    return SnackbarMessageMailboxBackend::instance().envelopes().size();
}

} // namespace

TEST(WifiSettingsUiModel, ScansWaitForWifiToBeOn) {
    WifiSettingsUiModel page;
    QSignalSpy turnOn(&page, &WifiSettingsUiModel::turnOn);
    QSignalSpy scan(&page, &WifiSettingsUiModel::scanNetworks);
    QSignalSpy listRequests(&page, &WifiSettingsUiModel::requestNetworkList);
    page.rescan();
    // Setting the property by name goes through Qt's meta-object system. The result is true only
    // if the name is a declared property that accepts the value, so a renamed property fails here.
    ASSERT_TRUE(page.setProperty("isOn", true));
    EXPECT_EQ(turnOn.count(), 1);
    EXPECT_EQ(scan.count(), 0); // still off until the device says otherwise
    EXPECT_FALSE(page.isOn());

    // The device's status, not the user's request, turns the page on. It also starts the one scan
    // that the earlier rescan() did not.
    page.statusChanged(status(true));
    EXPECT_TRUE(page.isOn());
    EXPECT_EQ(scan.count(), 1);
    EXPECT_TRUE(page.isScanning());
    page.rescan(); // a scan runs: nothing more
    EXPECT_EQ(scan.count(), 1);
    EXPECT_EQ(listRequests.count(), 1); // every status asks for the list
    EXPECT_EQ(page.macAddress(), QStringLiteral("aa:bb:cc:dd:ee:ff"));

    // The list's arrival ends the scan. The three entries cover each outcome: "home" is secured
    // and unsaved, "cafe" is open, and "lab" is secured but already saved.
    page.networkListReceived({network("home", 3), network("cafe", 1), network("lab", 3, true)});
    EXPECT_FALSE(page.isScanning());
    WifiNetworksListModel& list = *page.networksListModel();
    // Fatal mode aborts the test as soon as the model breaks Qt's row and signal rules. The tester
    // stays attached to the end, so the changes made by forgetting and by later lists are checked
    // too.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(list.rowCount(), 3);
    const auto requiresPassword = [&list](int row) {
        return list.data(list.index(row), WifiNetworksListModel::RequiresPasswordRole).toBool();
    };
    EXPECT_TRUE(requiresPassword(0));
    EXPECT_FALSE(requiresPassword(1)); // open
    EXPECT_FALSE(requiresPassword(2)); // saved

    // A forgotten network stays out of later lists until the next scan.
    page.networkForgotten("home", vlx::WifiSecurity{3});
    page.networkListReceived({network("home", 3), network("cafe", 1)});
    EXPECT_EQ(list.rowCount(), 1);
    // This rescan takes effect because the earlier list ended the previous scan. It lifts the
    // filter on "home", so the same two entries that gave one row now give two.
    page.rescan();
    page.networkListReceived({network("home", 3), network("cafe", 1)});
    EXPECT_EQ(list.rowCount(), 2);
}

TEST(WifiSettingsUiModel, JoiningVariantsAndTheFailureMessage) {
    WifiSettingsUiModel page;
    QSignalSpy join(&page, &WifiSettingsUiModel::connectToNetwork);
    const vlx::WifiSecurity wpa{3};
    // All four entry points end in the same signal and differ in the hidden flag and the
    // passphrase. The variants without a password send an empty one.
    page.connect(QStringLiteral("open"), vlx::WifiSecurity{1});
    page.connectToHidden(QStringLiteral("hidden"), wpa);
    page.connectWithPassword(QStringLiteral("home"), wpa, QStringLiteral("pass one"));
    page.connectToHiddenWithPassword(QStringLiteral("attic"), wpa, QStringLiteral("pass two"));
    // Fatal on purpose, since the loop below indexes the first four recorded calls.
    ASSERT_EQ(join.count(), 4);
    const std::vector<std::tuple<std::string, bool, std::string>> expected = {
        {"open", false, ""}, {"hidden", true, ""}, {"home", false, "pass one"}, {"attic", true, "pass two"}};
    for (int call = 0; call < 4; ++call) {
        const auto& [ssid, hidden, passphrase] = expected[static_cast<std::size_t>(call)];
        EXPECT_EQ(join.at(call).at(0).value<std::string>(), ssid);
        EXPECT_EQ(join.at(call).at(2).toBool(), hidden) << ssid;
        EXPECT_EQ(join.at(call).at(3).value<std::string>(), passphrase) << ssid;
    }
    EXPECT_TRUE(page.isConnecting());
    page.statusChanged(status(true, false)); // on, not yet connected
    EXPECT_TRUE(page.isConnecting());

    // A failure message left by an earlier test would be part of the baseline, and the discards
    // below could then take the count under it.
    SnackbarMessageMailboxBackend::instance().discard(MailboxEventType::WifiConnectionFailed);
    const std::size_t before = queuedMessages();
    page.connectionError();
    EXPECT_FALSE(page.isConnecting());
    EXPECT_EQ(queuedMessages(), before + 1);
    Q_EMIT page.discardCurrentError();
    EXPECT_EQ(queuedMessages(), before);
    page.connectionError();
    // Forgetting a network leaves the message queued, while switching Wi-Fi off withdraws it.
    page.forget(QStringLiteral("home"), wpa); // not a new attempt: the message stays
    EXPECT_EQ(queuedMessages(), before + 1);
    page.setIsOn(false);
    EXPECT_EQ(queuedMessages(), before);

    // A second attempt is started so that the "off" status has something to end. Earlier, a status
    // that was on but unconnected left the attempt running.
    page.connect(QStringLiteral("open"), vlx::WifiSecurity{1});
    page.statusChanged(status(false));
    EXPECT_FALSE(page.isConnecting());
}

// ---- Against the simulated device ----

namespace {

// The manager is built from the HID fake and the inbox, so it is declared after them. It is then
// also destroyed first, while both still exist.
struct DeviceFixture {
    FakeHidApi hid;
    DeviceInbox inbox;
    ConnectionManager manager{hid, RecordingDemoDevice::factory(inbox)};

    bool connect() {
        QSignalSpy established(&manager, &ConnectionManager::deviceConnectionEstablished);
        manager.onConnectDevice(vlx::makeDemoDeviceInfo());
        if (!(established.wait(10000) && manager.isDeviceConnected())) {
            return false;
        }
        // Waits out the start-up traffic, so that positions taken later in the inbox count only
        // what a test causes.
        requestsAfter(0, 35); // the data synchronisation and the status requests
        return true;
    }

    // Waits until the device has seen `count` more requests than `from`, or two seconds.
    std::vector<std::string> requestsAfter(std::size_t from, std::size_t count) {
        ::requestsAfter(inbox, from, count);
        // Pending events run before the inbox is read. The result holds everything since `from`,
        // possibly more than `count`, which lets callers notice unwanted extra requests.
        QCoreApplication::processEvents();
        return inbox.requestsSince(from);
    }
};

} // namespace

TEST(SettingsPagesOnTheDevice, WritesReachTheDeviceAndOutOfRangeNumbersDoNot) {
    DeviceFixture fixture;
    ASSERT_TRUE(fixture.connect());
    GlobalSettingsUiModel settings(&fixture.manager);

    std::size_t from = fixture.inbox.size();
    settings.footswitchSettings()->setTapLed(TapLed::Momentary);
    const auto tapLed = fixture.requestsAfter(from, 1);
    ASSERT_EQ(tapLed.size(), 1u);
    EXPECT_NE(tapLed[0].find("tapLed"), std::string::npos) << tapLed[0];

    from = fixture.inbox.size();
    // The first three calls must send nothing. The valid 442 goes last and gives the wait
    // something to end on; had an earlier call got through, the list would hold more than one
    // request.
    settings.ioSettings()->setMidiReceiveChannel(17);
    settings.ioSettings()->midiChannels()->renameChannel(0, QStringLiteral("Omni"));
    settings.tunerSettings()->setReferenceFrequency(-1);
    settings.tunerSettings()->setReferenceFrequency(442);
    const auto tuner = fixture.requestsAfter(from, 1);
    ASSERT_EQ(tuner.size(), 1u);
    EXPECT_EQ(tuner[0], "tunerMessage.setTunerReferenceFrequency { referenceFrequency: 442 }");
}

TEST(SettingsPagesOnTheDevice, TheWifiPassphraseReachesTheDeviceButNoLog) {
    DeviceFixture fixture;
    ASSERT_TRUE(fixture.connect());
    GlobalSettingsUiModel settings(&fixture.manager);
    WifiSettingsUiModel& wifi = *settings.wifiSettings();
    // The composition root's wiring of the page's join request.
    QObject::connect(&wifi, &WifiSettingsUiModel::connectToNetwork, &fixture.manager,
                     &ConnectionManager::onWifiConnectToNetwork);

    // A distinctive text, so a match in the log could hardly be a coincidence.
    const std::string passphrase = "correct-horse-battery-7731";
    const std::size_t from = fixture.inbox.size();
    wifi.connectWithPassword(QStringLiteral("studio"), vlx::WifiSecurity{3}, QString::fromStdString(passphrase));
    const auto requests = fixture.requestsAfter(from, 1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find(passphrase), std::string::npos); // it did reach the device
    // The failure path runs before the log is read, so anything it writes is covered by the check
    // as well.
    wifi.connectionError();
    EXPECT_FALSE(logFileText().contains(QString::fromStdString(passphrase)));
}
