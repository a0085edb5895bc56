// The connection manager against the simulated device through the SDK (no fake in between):
// connecting, the failure path, the bridge of notifications to Qt signals, the request slots,
// and its meta-object surface.

#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"
#include "source/DemoDevice/DemoDevice.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ConnectionManager/ConnectionManager.h"
#include "ConnectionManager/ConnectionManagerPrivate.h"
#include "FakeHidApi.h"
#include "GenericLogCapture.h"
#include "LogTestSupport.h"
#include "Mailbox/SnackbarMessage.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "MetaObjectSurface.h"
#include "RecordingDemoDevice.h"
#include "source/Core/FrontPanel.h"

// The SDK facade of a connection manager, to raise its own notifications.
struct ConnectionManagerTestAccess {
    // The reference points into the object behind sdk_, so it must not be kept beyond the
    // manager's lifetime.
    static vlx::ConnectionManager& facade(ConnectionManager& manager) { return manager.sdk_->sdkConnectionManager; }
};

namespace {

// An upper bound rather than a delay: the waits that use it return as soon as their signal or
// condition arrives, so only a failing test spends the whole ten seconds.
constexpr int kConnectWaitMs = 10000;

// Fails the running test on any warning that a queued argument type is not registered.
class QueueWarningGuard {
public:
    // The message handler is process-wide, so the one found here is saved and put back by the
    // destructor. Only one guard may be alive at a time: previous_ is shared by all instances, and
    // a second guard would store handle itself there and make it call itself without end.
    QueueWarningGuard() { previous_ = qInstallMessageHandler(&QueueWarningGuard::handle); }
    ~QueueWarningGuard() { qInstallMessageHandler(previous_); }

private:
    // Static because Qt takes a plain function pointer. The failure it adds is non-fatal, so the
    // test runs on and can report further unregistered types.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QStringLiteral("Cannot queue arguments"))) {
            ADD_FAILURE() << text.toStdString();
        }
        // The message is passed on even when it has just failed the test, so installing the guard
        // does not hide output from the handler that was there before.
        if (previous_ != nullptr) {
            previous_(type, context, text);
        }
    }
    static inline QtMessageHandler previous_ = nullptr;
};

// Member order matters. The manager is built from hid and its notices write to the two counters,
// so all three must be declared before it, to exist first and be destroyed last.
struct Fixture {
    FakeHidApi hid;
    int failureNotices = 0;
    int discardNotices = 0;
    // Both callbacks capture this, so a fixture must stay where it was constructed; a copy or a
    // move would leave them counting in the old object.
    ConnectionManager manager{hid, vlx::demoDeviceFactory(),
                              ConnectionNotices{[this] { ++failureNotices; }, [this] { ++discardNotices; }}};

    // Returns false on a timeout as well as on a connection that did not hold. The spy exists
    // before the request, and wait() counts only signals emitted after it starts while it runs the
    // event loop, so the helper relies on the connection being announced from that loop and not
    // from inside onConnectDevice.
    bool connectDemo() {
        QSignalSpy established(&manager, &ConnectionManager::deviceConnectionEstablished);
        manager.onConnectDevice(vlx::makeDemoDeviceInfo());
        return established.wait(kConnectWaitMs) && manager.isDeviceConnected();
    }
};

// Runs `fire` on a thread of its own, as the SDK worker would, and waits for it.
void onWorkerThread(const std::function<void()>& fire) {
    // The join blocks the calling thread until the notification has returned. The GUI thread
    // therefore handles no events meanwhile, which lets callers check that nothing has been
    // delivered yet, and the references captured by fire stay valid. A callback that waited for
    // the GUI thread would deadlock here.
    std::thread worker(fire);
    worker.join();
}

// Several rounds, because handling one queued call can post another. It does not wait for work
// still running on other threads, so callers first wait for a signal or join the worker.
void drainEvents() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST(ConnectionManagerSurface, MatchesThePublishedSignalsSlotsAndInterfaceIds) {
    FakeHidApi hid;
    ConnectionManager manager(hid, vlx::demoDeviceFactory());
    // The test directory is a string literal macro, joined with the file name at compile time.
    // Text mode turns CRLF into a plain newline, so the comparison does not depend on how the
    // golden file was checked out.
    QFile golden(QStringLiteral(VARNOCK_APP_TEST_DIR "/ConnectionManagerSurface.golden"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString expected = QString::fromUtf8(golden.readAll());
    const QStringList ids = {
        "Velmar.UserPreferencesManager/1.0", "Velmar.FootswitchSettingsManager/1.0",
        "Velmar.GlobalEqSettingsManager/1.0", "Velmar.TapTempoManager/1.0", "Velmar.FrontPanelConnector/1.0",
        "Velmar.PresetFootswitchAssignmentsManager/1.0", "Velmar.ExpPedalAssignmentsManager/1.0",
        "Velmar.UserIRsManager/1.0", "Velmar.PresetSettingsManager/1.0", "Velmar.ISongsManager/1.0",
        "Velmar.SetlistsManager/1.0", "Velmar.IOutputAssignManager/1.0", "Velmar.ILooperManager/1.0",
        "Velmar.BlockPresetManager/1.0", "Velmar.BackupsManager/1.0", "Velmar.IPresetsManager/1.0",
        "Velmar.ScenesManager/1.0", "Velmar.IDawModeManager/1.0", "Velmar.IUpdateManager/1.0",
        // Not ids of this class: the same names with and without the leading I.
        "Velmar.LooperManager/1.0", "Velmar.IScenesManager/1.0"};
    const QString actual = describeMetaObject(manager, ids);
    // The whole description is compared as one string, so any added, removed or reordered entry in
    // it fails the test; surfaceDifference only makes the message readable.
    EXPECT_EQ(expected, actual) << surfaceDifference(expected, actual).toStdString();

    // The cast by class name answers the direct bases only.
    EXPECT_EQ(manager.qt_metacast("ILocalBackupsManager"), manager.qt_metacast("Velmar.BackupsManager/1.0"));
    EXPECT_NE(manager.qt_metacast("SettingsManager"), nullptr);
    EXPECT_EQ(manager.qt_metacast("IOSettingsManager"), nullptr);
}

// Every signal's arguments can be queued to a receiver on another thread: a queued connection to
// each signal raises no "Cannot queue arguments" warning.
// The preset load request names its list by the screens' list choice, down to the loading adapter.
static_assert(std::is_same_v<decltype(&IPresetsManager::loadPreset),
                             void (IPresetsManager::*)(Selection::Choice, int, bool)>);
// A changed parameter list stops the build instead of failing a test. Adding an overload does so
// too, because the address of an overloaded name has no single type for decltype.
static_assert(std::is_same_v<decltype(&PresetsLoadingAdapter::loadPreset),
                             void (PresetsLoadingAdapter::*)(Selection::Choice, int, bool)>);

// No signal is emitted here. Qt looks up the argument types when a queued connection is made, so
// an unregistered type shows as a warning, caught by the guard, and as an invalid connection.
TEST(ConnectionManagerSurface, EverySignalCanBeQueued) {
    QueueWarningGuard guard;
    FakeHidApi hid;
    ConnectionManager manager(hid, vlx::demoDeviceFactory());
    QObject receiver;
    // A slot may take fewer arguments than the signal gives it, so the parameterless deleteLater()
    // can be connected to every signal whatever its signature. It never runs, which matters
    // because the receiver is on the stack.
    const QMetaMethod target = receiver.metaObject()->method(receiver.metaObject()->indexOfSlot("deleteLater()"));
    const QMetaObject& meta = *manager.metaObject();
    int signalCount = 0;
    // Starting at methodOffset() leaves out the methods inherited from QObject and covers those
    // the manager declares itself.
    for (int index = meta.methodOffset(); index < meta.methodCount(); ++index) {
        const QMetaMethod method = meta.method(index);
        if (method.methodType() != QMetaMethod::Signal) {
            continue;
        }
        ++signalCount;
        const QMetaObject::Connection connection =
            QObject::connect(&manager, method, &receiver, target, Qt::QueuedConnection);
        EXPECT_TRUE(connection) << method.methodSignature().toStdString();
        QObject::disconnect(connection);
    }
    // The exact number keeps the loop from passing without having checked anything, and makes
    // adding or removing a signal a deliberate change here. Qt lists a signal with default
    // arguments once for each way of calling it, and each of those counts.
    EXPECT_EQ(signalCount, 201);
}

TEST(ConnectionManagerConnection, ConnectsDisconnectsAndReconnectsToTheSimulatedDevice) {
    QueueWarningGuard guard;
    Fixture fixture;
    ConnectionManager& manager = fixture.manager;
    QSignalSpy connected(&manager, &ConnectionManager::deviceConnectedChanged);
    QSignalSpy device(&manager, &ConnectionManager::connectedDeviceChanged);
    QSignalSpy frontPanel(&manager, &ConnectionManager::frontPanelConnectedChanged);

    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        // The spies live across all cycles, so they are emptied here; index 0 then means this
        // cycle's connect and index 1 its disconnect.
        connected.clear();
        device.clear();
        frontPanel.clear();
        ASSERT_TRUE(fixture.connectDemo());
        ASSERT_EQ(connected.count(), 1);
        EXPECT_TRUE(connected.at(0).at(0).toBool());
        EXPECT_EQ(device.at(0).at(0).value<vlx::DeviceInfo>().transportType, vlx::kTransportSimulated);
        // One per bridged notification of the core object's interfaces.
        EXPECT_EQ(manager.subscriptionCount(), 180u);
        // This counter is not cleared between cycles. The discard notice comes once per
        // established connection, so it reads 1, 2 and 3 in turn.
        EXPECT_EQ(fixture.discardNotices, cycle + 1);

        // An equal device while connected changes nothing.
        manager.onConnectDevice(vlx::makeDemoDeviceInfo());
        EXPECT_EQ(connected.count(), 1);

        // The disconnect takes effect before the call returns: the state, the subscription count
        // and the signals are all checked below without running the event loop.
        manager.onDisconnect();
        EXPECT_FALSE(manager.isDeviceConnected());
        EXPECT_EQ(manager.subscriptionCount(), 0u);
        ASSERT_EQ(connected.count(), 2);
        EXPECT_FALSE(connected.at(1).at(0).toBool());
        // The signal comes exactly once in a whole cycle even though this test raises no front
        // panel connection of its own.
        ASSERT_EQ(frontPanel.count(), 1);
        EXPECT_EQ(device.at(1).at(0).value<vlx::DeviceInfo>().transportType, vlx::kTransportNone);

        // A second disconnect is silent.
        manager.onDisconnect();
        EXPECT_EQ(connected.count(), 2);
    }
    // Disconnecting on request must not count as a failed connection, in any of the three cycles.
    EXPECT_EQ(fixture.failureNotices, 0);
}

TEST(ConnectionManagerConnection, FailedConnectSignalsAndNotifiesOnce) {
    Fixture fixture; // the fake HID library opens nothing
    fixture.hid.openSucceeds = false;
    QSignalSpy failed(&fixture.manager, &ConnectionManager::deviceConnectionFailed);
    QSignalSpy connected(&fixture.manager, &ConnectionManager::deviceConnectedChanged);
    vlx::DeviceInfo usb;
    // This transport leads to the HID library, here the fake one, and not to the simulated device,
    // so openSucceeds decides the outcome.
    usb.transportType = vlx::kTransportUsbHid;
    usb.identifier = 68;
    fixture.manager.onConnectDevice(usb);
    ASSERT_TRUE(failed.wait(kConnectWaitMs));
    // The wait ends at the first signal. Draining the queue afterwards gives a wrongly repeated
    // signal or notice the chance to arrive before the counts are read.
    drainEvents();
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(fixture.failureNotices, 1);
    EXPECT_EQ(connected.count(), 0);
    EXPECT_FALSE(fixture.manager.isDeviceConnected());
    EXPECT_EQ(fixture.manager.connectedDevice().identifier, 68); // keeps the device asked for
}

// By default the notices are the snackbar mailbox's: a failed attempt queues the "connection
// unsuccessful" message, an established connection withdraws it.
TEST(ConnectionManagerConnection, DefaultNoticesUseTheSnackbarMailbox) {
    // The mailbox is a single instance for the whole process, so messages from earlier tests may
    // still be in it. The discard below sets a known start before anything is counted.
    SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance();
    const auto queuedConnectionMessages = [&mailbox] {
        // A message is recognised by its full set of tags, taken from the same table row. The at()
        // throws if the table has no row for this event type.
        const std::set<QString> tags = snackbarMessageTable().at(MailboxEventType::ConnectionUnsuccessful).tags;
        int count = 0;
        for (const auto& envelope : mailbox.envelopes()) {
            count += envelope->tags == tags ? 1 : 0;
        }
        return count;
    };
    mailbox.discard(MailboxEventType::ConnectionUnsuccessful);
    FakeHidApi hid;
    // Leaving out the third constructor argument is what selects the default notices under test,
    // which is why the fixture with its counting callbacks is not used.
    ConnectionManager manager(hid, vlx::demoDeviceFactory());
    hid.openSucceeds = false;
    QSignalSpy failed(&manager, &ConnectionManager::deviceConnectionFailed);
    vlx::DeviceInfo usb;
    usb.transportType = vlx::kTransportUsbHid;
    usb.identifier = 68;
    manager.onConnectDevice(usb);
    ASSERT_TRUE(failed.wait(kConnectWaitMs));
    EXPECT_EQ(queuedConnectionMessages(), 1);

    QSignalSpy established(&manager, &ConnectionManager::deviceConnectionEstablished);
    // The same manager goes from a failed attempt to a successful one. openSucceeds is still
    // false, which does not matter because the simulated device is not opened through the HID
    // library.
    manager.onConnectDevice(vlx::makeDemoDeviceInfo());
    ASSERT_TRUE(established.wait(kConnectWaitMs));
    // Checked before the remaining events are drained, so the message must already be withdrawn
    // when the wait for the established signal returns.
    EXPECT_EQ(queuedConnectionMessages(), 0);
    drainEvents();
}

// The SDK event logger lives beside the SDK facade: each established connection is logged once,
// across reconnects, and before the connection manager announces it.
TEST(ConnectionManagerConnection, EventLoggerLogsEachConnectionOnceBeforeItIsAnnounced) {
    // The capture has to exist before the fixture so that it is in place when the first connection
    // is logged.
    GenericLogCapture capture;
    if (!capture.attached()) {
        GTEST_SKIP() << "the Generic logger could not be created in this process";
    }
    Fixture fixture;
    std::vector<std::string> order;
    // With no context object the lambda runs directly inside the emission, so take() returns just
    // what was logged up to the announcement. It must also empty the capture: otherwise the first
    // connection's line would be found again at the second announcement and give an extra
    // "logged".
    QObject::connect(&fixture.manager, &ConnectionManager::deviceConnectionEstablished, [&] {
        for (const std::string& line : capture.take()) {
            if (line == "DeviceConnectionEstablished called") {
                order.push_back("logged");
            }
        }
        order.push_back("announced");
    });
    for (int cycle = 0; cycle < 2; ++cycle) {
        ASSERT_TRUE(fixture.connectDemo());
        fixture.manager.onDisconnect();
    }
    // A line logged too late would be missing before its own announcement and turn up in front of
    // the next one, so this single comparison covers both the number and the order.
    EXPECT_EQ(order, (std::vector<std::string>{"logged", "announced", "logged", "announced"}));
}

// One row per kind of conversion the bridge makes: the notification fired on a worker thread,
// the Qt signal received on the GUI thread with the converted arguments.
TEST(ConnectionManagerBridge, EachNotificationFiredOnAWorkerReachesTheGuiThreadConverted) {
    QueueWarningGuard guard;
    Fixture fixture;
    ASSERT_TRUE(fixture.connectDemo());
    ConnectionManager& manager = fixture.manager;
    // The core object belongs to the current connection, so this reference, and the rows that
    // capture it, may be used only until the disconnect.
    vlx::BrevikStomp& core = *manager.core();

    struct Row {
        const char* name;
        // The spy is made from this text, so the type names must match the signal's declared
        // signature. A misspelling is caught only at run time, by the isValid() check in the loop.
        const char* signal; // SIGNAL() form
        // Called only after the whole table has been built. The callbacks capture core and sources
        // by reference, so both must outlive the rows.
        std::function<void()> fire;
        // The list may be shorter than the signal's arguments. An empty one means that only
        // delivery, thread hand-over and the number of emissions are checked.
        QVariantList expected; // the first arguments compared (QVariant-comparable ones)
    };
    vlx::MixerInterface::SourceStates sources;
    const std::vector<Row> rows = {
        {"presetMoved", SIGNAL(presetMoved(uint, uint)), [&] { core.presetInterface.presetMoved(3u, 7u); }, {3u, 7u}},
        {"currentPresetInfoChanged swaps the flags",
         SIGNAL(currentPresetInfoChanged(QString, bool, bool)),
         [&] { core.presetInterface.currentPresetInfoChanged("Lead", true, false); },
         {QStringLiteral("Lead"), false, true}},
        {"currentPresetDataReceived as QString",
         SIGNAL(currentPresetDSPChanged(QString)),
         [&] { core.presetInterface.currentPresetDataReceived("{}"); },
         {QStringLiteral("{}")}},
        {"songAdded as QString",
         SIGNAL(songAdded(QString)),
         [&] { core.songsInterface.songAdded("Intro"); },
         {QStringLiteral("Intro")}},
        {"setlistSongAdded as slot numbers",
         SIGNAL(setlistSongAdded(SlotNumber, SlotNumber)),
         [&] { core.setlistsInterface.setlistSongAdded(2u, 5u); },
         {}},
        {"tapTempoBpmChanged",
         SIGNAL(tapTempoBpmChanged(float)),
         [&] { core.settingsInterface.tapTempoBpmChanged(120.5f); },
         {120.5f}},
        {"currentBPMRequestReceived feeds tapTempoBpmChanged",
         SIGNAL(tapTempoBpmChanged(float)),
         [&] { core.settingsInterface.currentBPMRequestReceived(99.0f); },
         {99.0f}},
        {"factoryReset true",
         SIGNAL(factoryResetComplete()),
         [&] { core.settingsInterface.factoryResetReceived(true); },
         {}},
        {"unpair whatever the flag",
         SIGNAL(allBluetoothDevicesUnpaired()),
         [&] { core.settingsInterface.bluetoothUnpairAllDevicesReceived(false); },
         {}},
        {"mixer channel state",
         SIGNAL(outputMixerChannelStateChanged(vlx::MixerOutputID, OutputChannelState)),
         [&] {
             // This row checks delivery alone; the converted fields of a channel state are
             // compared after the loop.
             core.mixerInterface.channelDisplayStateChanged(vlx::MixerOutputID{2}, true, 0.5f, false, true, false,
                                                            false, false, true, sources, true);
         },
         {}},
        {"mixer channel data",
         SIGNAL(outputMixerChannelDataChanged(vlx::MixerOutputID, OutputChannelData)),
         [&] { core.mixerInterface.channelDisplayDataChanged(vlx::MixerOutputID{1}, 9u, 0.25f, 0.5f, true, false); },
         {}},
        {"sd card files",
         SIGNAL(restoreFilesOnSdCardReceived(BackupList)),
         [&] {
             // The two file entries arrive as one list, in the order given, which QVariant can
             // compare with a QStringList.
             core.backupInterface.restoreFilesOnSdCardReceived({{"a.vbk"}, {"b.vbk"}});
         },
         {QStringList{"a.vbk", "b.vbk"}}},
        {"wifi forgotten keeps std::string",
         SIGNAL(wifiNetworkForgotten(std::string, vlx::WifiSecurity)),
         [&] { core.wifiInterface.wifiNetworkForgotten("home", vlx::WifiSecurity{3}); },
         {}},
        {"wifi error A", SIGNAL(wifiConnectionError()), [&] { core.wifiInterface.wifiErrorA(); }, {}},
        {"wifi error B", SIGNAL(wifiConnectionError()), [&] { core.wifiInterface.wifiErrorB(); }, {}},
        {"looper position",
         SIGNAL(bvsLooperPositionChanged(vlx::BVSLooperPosition)),
         [&] { core.looperInterface.bvsLooperPositionChanged(vlx::BVSLooperPosition::MicLinePost); },
         {}},
        {"daw play", SIGNAL(dawModePlayChanged(bool)), [&] { core.midiInterface.dawModePlayChanged(true); }, {true}},
        {"firmware update",
         SIGNAL(firmwareUpdateRequested()),
         [&] { core.updateInterface.firmwareUpdateRequested(); },
         {}},
    };
    // The connection's own data synchronisation and status requests answer through some of these
    // signals too: let them finish first, until none of the signals has fired for a while.
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.isDataSynced(); }, kConnectWaitMs));
    {
        // There is one spy per row, so a signal named by two rows is counted twice. That does no
        // harm, because only a change in the total is looked at.
        std::vector<std::unique_ptr<QSignalSpy>> answers;
        for (const Row& row : rows) {
            answers.push_back(std::make_unique<QSignalSpy>(&manager, row.signal));
        }
        const auto answered = [&answers] {
            int count = 0;
            for (const auto& spy : answers) {
                count += spy->count();
            }
            return count;
        };
        // Ends once the total has stayed the same for 500 ms, or after 20 rounds, about ten
        // seconds. Starting at -1 forces at least one wait. With totals of 0, then 3, then 3
        // again, the first round stores 0, the second stores 3, and the loop stops after two
        // waits.
        for (int seen = -1, round = 0; answered() != seen && round < 20; ++round) {
            seen = answered();
            QTest::qWait(500);
        }
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row because some rows share a signal, such as tapTempoBpmChanged, and
        // must not see each other's emissions.
        QSignalSpy spy(&manager, row.signal);
        ASSERT_TRUE(spy.isValid());
        onWorkerThread(row.fire);
        // The worker has finished but this thread has handled no events since, so a correct bridge
        // has only posted the call. A count above zero means the signal was emitted directly on
        // the worker thread.
        EXPECT_EQ(spy.count(), 0) << "emitted inside the notification";
        ASSERT_TRUE(spy.wait(2000));
        // Lets a duplicate emission arrive before the count is required to be exactly one.
        drainEvents();
        ASSERT_EQ(spy.count(), 1);
        for (int index = 0; index < row.expected.size(); ++index) {
            EXPECT_EQ(spy.at(0).at(index), row.expected.at(index)) << "argument " << index;
        }
    }

    // Rows whose values QVariant does not compare.
    QSignalSpy state(&manager, &ConnectionManager::outputMixerChannelStateChanged);
    QSignalSpy eqState(&manager, &ConnectionManager::eqChannelStateChanged);
    QSignalSpy data(&manager, &ConnectionManager::outputMixerChannelDataChanged);
    QSignalSpy sceneEdit(&manager, &ConnectionManager::nodeSceneEditChanged);
    QSignalSpy reset(&manager, &ConnectionManager::factoryResetComplete);
    // All six notifications come from one worker run, so they are queued in this order. Waiting
    // for the first scene edit therefore means that the three mixer notifications before it have
    // been handled.
    onWorkerThread([&] {
        core.mixerInterface.channelDisplayStateChanged(vlx::MixerOutputID{0}, true, 0.75f, true, false, true, false,
                                                       true, true, sources, false);
        // Channel 2 must reach the output mixer signal but not the EQ one, which is why state
        // expects two emissions below and eqState one.
        core.mixerInterface.channelDisplayStateChanged(vlx::MixerOutputID{2}, false, 0.1f, false, false, false, false,
                                                       false, true, sources, false);
        core.mixerInterface.channelDisplayDataChanged(vlx::MixerOutputID{1}, 9u, 0.25f, 0.5f, true, false);
        // This notification carries only the flag. The node it concerns is filled in by the bridge
        // and arrives as G1$ACD_FxLoop2, while the next call names its group and node itself.
        core.presetInterface.fxLoop2SceneEditSet(true);
        core.presetInterface.nodeSceneEditSet("M2", "ACD_Chorus", false);
        // A reset reported as false must produce no signal, unlike the true case in the table. It
        // is fired last, so the drain after the wait is needed before a zero count means anything.
        core.settingsInterface.factoryResetReceived(false);
    });
    ASSERT_TRUE(sceneEdit.wait(2000));
    drainEvents();
    ASSERT_EQ(state.count(), 2);
    // Argument 0 is the channel and argument 1 the converted structure. The first emission belongs
    // to channel 0, whose fader was set to 0.75.
    const auto first = state.at(0).at(1).value<OutputChannelState>();
    EXPECT_FLOAT_EQ(first.faderLevel, 0.75f);
    EXPECT_TRUE(first.linkToMasterLvl);
    EXPECT_TRUE(first.isStereo);
    EXPECT_TRUE(first.soloActive);
    EXPECT_TRUE(first.monoOutActive);
    ASSERT_EQ(eqState.count(), 1); // channels 0 and 1 only
    EXPECT_EQ(static_cast<std::uint32_t>(eqState.at(0).at(0).value<vlx::MixerOutputID>()), 0u);
    ASSERT_EQ(data.count(), 1);
    const auto reading = data.at(0).at(1).value<OutputChannelData>();
    EXPECT_EQ(reading.numBlockTimestamp, 9u);
    EXPECT_FLOAT_EQ(reading.sumSquaresR, 0.5f);
    EXPECT_TRUE(reading.clipStatusL);
    ASSERT_EQ(sceneEdit.count(), 2);
    EXPECT_EQ(sceneEdit.at(0).at(0).value<NodeId>().toString(), QStringLiteral("G1$ACD_FxLoop2"));
    EXPECT_EQ(sceneEdit.at(1).at(0).value<NodeId>().toString(), QStringLiteral("M2$ACD_Chorus"));
    EXPECT_EQ(reset.count(), 0);
}

// A front panel connecting adds its seven rows; a turn and a light reading raised on a worker
// reach the GUI thread with their values, and the disconnect ends the rows with the rest.
TEST(ConnectionManagerBridge, TheFrontPanelsTurnsAndLightReadingsReachTheGuiThread) {
    QueueWarningGuard guard;
    Fixture fixture;
    ASSERT_TRUE(fixture.connectDemo());
    ConnectionManager& manager = fixture.manager;
    // The manager is given the address of this object, so it has to stay alive until the
    // disconnect at the end has removed the rows attached to it.
    vlx::FrontPanel panel;
    QSignalSpy connected(&manager, &ConnectionManager::frontPanelConnectedChanged);
    onWorkerThread([&] { ConnectionManagerTestAccess::facade(manager).frontPanelConnectionEstablished(&panel); });
    ASSERT_TRUE(connected.wait(2000));
    EXPECT_TRUE(connected.at(0).at(0).toBool());
    EXPECT_TRUE(manager.hasFrontPanel());
    // The 180 rows of the core object plus the panel's seven.
    EXPECT_EQ(manager.subscriptionCount(), 187u);

    QSignalSpy turned(&manager, &ConnectionManager::frontPanelEncoderTurned);
    QSignalSpy light(&manager, &ConnectionManager::frontPanelLightSensorChanged);
    onWorkerThread([&] {
        panel.encoderTurned(vlx::EncoderAddress{4}, -37);
        panel.lightSensorChanged(0.25f);
    });
    EXPECT_EQ(turned.count() + light.count(), 0) << "emitted inside the notification";
    // The light reading is raised after the turn, so once it has arrived the turn has been
    // delivered as well.
    ASSERT_TRUE(light.wait(2000));
    drainEvents();
    ASSERT_EQ(turned.count(), 1);
    EXPECT_EQ(static_cast<std::uint32_t>(turned.at(0).at(0).value<vlx::EncoderAddress>()), 4u);
    // A negative step checks that the sign survives the conversion.
    EXPECT_EQ(turned.at(0).at(1).toInt(), -37);
    ASSERT_EQ(light.count(), 1);
    EXPECT_FLOAT_EQ(light.at(0).at(0).toFloat(), 0.25f);

    manager.onDisconnect();
    EXPECT_EQ(manager.subscriptionCount(), 0u);
    EXPECT_FALSE(manager.hasFrontPanel());
}

TEST(ConnectionManagerBridge, NothingReachesTheScreensAfterADisconnect) {
    Fixture fixture;
    ASSERT_TRUE(fixture.connectDemo());
    ConnectionManager& manager = fixture.manager;
    vlx::BrevikStomp& core = *manager.core();
    QSignalSpy moved(&manager, &ConnectionManager::presetMoved);
    // Posted while connected, delivered after the disconnect: dropped.
    onWorkerThread([&] { core.presetInterface.presetMoved(1u, 2u); });
    // The worker was joined and no events have run since, so the posted call is still waiting in
    // this thread's queue when the connection ends.
    manager.onDisconnect();
    // Gives the waiting call its chance to run; without this a count of zero would prove nothing.
    // The core reference must not be used from here on.
    drainEvents();
    EXPECT_EQ(moved.count(), 0);
}

// The SDK's refusal of a device value or a preset document reaches the application's log, one
// line each with the SDK's text, whichever thread raises it.
TEST(ConnectionManagerBridge, DeviceDataRefusalsAreLogged) {
    Fixture fixture;
    ASSERT_TRUE(fixture.connectDemo());
    vlx::BrevikStomp& core = *fixture.manager.core();
    const QString line = QStringLiteral(
        "[Backend] [error] Invalid preset received: the chain has more than one convolution model (2)\r\n");
    // The log is shared with the other tests in the process, so the test compares the number of
    // matching lines before and after instead of expecting just one.
    const int before = logFileText().count(line);
    onWorkerThread([&] {
        core.presetInterface.deviceDataRefused(
            "Invalid preset received: the chain has more than one convolution model (2)");
    });
    // No events are processed between the worker's end and this check, so the line has to be
    // written inside the notification, on the thread that raised it.
    EXPECT_EQ(logFileText().count(line), before + 1);
}

// A report the SDK's number check refuses, whole or in part, is one line in the application's
// log naming the report and the field.
TEST(ConnectionManagerBridge, RefusedReportNumbersAreLogged) {
    FakeHidApi hid;
    // The device factory is given both of these, the outbox by pointer, so they are declared
    // before the manager and outlive it.
    DeviceInbox inbox;
    DeviceOutbox outbox;
    ConnectionManager manager{hid, RecordingDemoDevice::factory(inbox, &outbox)};
    QSignalSpy established(&manager, &ConnectionManager::deviceConnectionEstablished);
    manager.onConnectDevice(vlx::makeDemoDeviceInfo());
    ASSERT_TRUE(established.wait(kConnectWaitMs) && manager.isDeviceConnected());

    const QString volume = QStringLiteral(
        "[Backend] [error] Reported number refused, not a number: looperMessage.LooperDataChanged.voldB = nan; that "
        "value is dropped, the rest of the report applies.\r\n");
    const QString master =
        QStringLiteral("[Backend] [error] Reported number refused, not a finite number: "
                       "mixerMessage.masterLevelInfoChanged.masterLevel = inf; the report is dropped.\r\n");
    const int volumeBefore = logFileText().count(volume);
    const int masterBefore = logFileText().count(master);
    // Only voldB is bad here and stateEnum is an ordinary value, which is the case where one field
    // is dropped and the rest of the report applies. The next report holds nothing but its bad
    // number and is dropped whole.
    ASSERT_TRUE(outbox.send("looperMessage { LooperDataChanged { voldB: nan stateEnum: 2 } }"));
    ASSERT_TRUE(outbox.send("mixerMessage { masterLevelInfoChanged { masterLevel: inf } }"));
    QElapsedTimer waited;
    waited.start();
    // The reports travel through the device connection, so the log has to be polled while events
    // keep running. Waiting for the second report's line is enough, since the first was sent
    // before it. On a timeout the loop just ends and the checks below fail.
    while (logFileText().count(master) == masterBefore && waited.elapsed() < kConnectWaitMs) {
        QTest::qWait(5);
    }
    EXPECT_EQ(logFileText().count(volume), volumeBefore + 1);
    EXPECT_EQ(logFileText().count(master), masterBefore + 1);
    manager.onDisconnect();
}

TEST(ConnectionManagerProductProfile, BuildsTheCategoryTable) {
    FakeHidApi hid;
    ConnectionManager manager(hid, vlx::demoDeviceFactory());
    vlx::ProductProfile profile;
    // "combos" comes twice to show that the first list wins: ACD_A and ACD_B are kept and ACD_C is
    // dropped. The fxLoops list names only the third loop; the manager puts ACD_FxLoop1 and
    // ACD_FxLoop2 in front of it.
    profile.effectCategories = {{"combos", {"ACD_A", "ACD_B"}}, {"fxLoops", {"ACD_FxLoop3"}}, {"combos", {"ACD_C"}}};
    manager.setProductProfile(profile);
    const NodeCategoryTable& table = manager.getNodeCategories();
    EXPECT_EQ(table.at(CategoryId::Combos), (std::vector<std::string>{"ACD_A", "ACD_B"}));
    // The profile has no IR list, so the category is filled with the manager's own entry.
    EXPECT_EQ(table.at(CategoryId::ImpulseResponse), (std::vector<std::string>{"ACD_UserIRBVS"}));
    EXPECT_EQ(table.at(CategoryId::FxLoops), (std::vector<std::string>{"ACD_FxLoop1", "ACD_FxLoop2", "ACD_FxLoop3"}));

    EXPECT_EQ(manager.getNodeCategory("ACD_B"), CategoryId::Combos);
    // Neither this name nor ACD_CabSimBVS below is in the profile, yet both get a category. Other
    // names that are not in the table raise an exception.
    EXPECT_EQ(manager.getNodeCategory("RUVO_Unknown"), CategoryId::Unknown);
    EXPECT_EQ(manager.getNodeCategory("ACD_CabSimBVS"), CategoryId::Cabinets);
    try {
        manager.getNodeCategory("ACD_Nowhere");
        // Reached only if the call returns normally. The try block is written out, instead of
        // using EXPECT_THROW, so that the exception's text can be compared too.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not find category for node: ACD_Nowhere");
    }

    // A second profile replaces the table.
    profile.effectCategories = {{"delay", {"ACD_D"}}};
    manager.setProductProfile(profile);
    EXPECT_EQ(manager.getNodeCategories().count(CategoryId::Combos), 0u);
    // The key itself is gone, so the built-in first and second loops are added only when a profile
    // brings an fxLoops list.
    EXPECT_EQ(manager.getNodeCategories().count(CategoryId::FxLoops), 0u);

    // Names the application does not know all file under Unknown; the first in the device's list
    // keeps it, whatever their alphabetical order. A profile's own "IR" list stays as it came.
    struct Case {
        // A vector and not a map, because the order of the categories and repeated names are what
        // these cases test.
        std::vector<vlx::EffectCategory> categories;
        std::vector<std::string> unknown;
        std::vector<std::string> impulseResponse;
    };
    // In the third case "mid" comes before "beta", so Unknown holds ACD_M alone. The first "IR"
    // list is kept, the second is ignored, and ACD_UserIRBVS is not added because the profile
    // brought its own list.
    const Case cases[] = {
        {{{"zeta", {"ACD_Z"}}, {"alpha", {"ACD_A"}}}, {"ACD_Z"}, {"ACD_UserIRBVS"}},
        {{{"alpha", {"ACD_A"}}, {"zeta", {"ACD_Z"}}}, {"ACD_A"}, {"ACD_UserIRBVS"}},
        {{{"mid", {"ACD_M"}}, {"IR", {"ACD_OwnIR"}}, {"beta", {"ACD_B"}}, {"IR", {"ACD_Later"}}},
         {"ACD_M"},
         {"ACD_OwnIR"}},
    };
    for (const Case& c : cases) {
        profile.effectCategories = c.categories;
        manager.setProductProfile(profile);
        EXPECT_EQ(manager.getNodeCategories().at(CategoryId::Unknown), c.unknown) << c.unknown.front();
        EXPECT_EQ(manager.getNodeCategories().at(CategoryId::ImpulseResponse), c.impulseResponse)
            << c.unknown.front();
    }
}

TEST(ConnectionManagerSlots, WithoutADeviceOnlyBackupAndRestoreReport) {
    FakeHidApi hid;
    ConnectionManager manager(hid, vlx::demoDeviceFactory());
    QSignalSpy backupFailed(&manager, &ConnectionManager::backupFailed);
    QSignalSpy restoreFailed(&manager, &ConnectionManager::restoreFailed);
    // These first four requests have no result to compare; they must simply return when there is
    // no device to send them to.
    manager.onCreatePreset(1);
    manager.onWifiConnectToNetwork("home", vlx::WifiSecurity{3}, false, "secret");
    manager.onSwitchTemplate(SignalPathTemplate::Type{});
    manager.startChannelMetering();
    manager.onRequestBackup();
    manager.onRequestRestore("data");
    // Both failures are reported before the slots return, as no events are processed between the
    // calls and these checks.
    EXPECT_EQ(backupFailed.count(), 1);
    EXPECT_EQ(restoreFailed.count(), 1);
}

// A template type missing from the template table is one error line with the table's own text,
// and the slot returns normally.
TEST(ConnectionManagerSlots, AnUnknownTemplateTypeLogsTheMappingsText) {
    Fixture fixture;
    ASSERT_TRUE(fixture.connectDemo());
    const QString line = QStringLiteral("[Backend] [error] Cannot match signal path template to template type\r\n");
    const int before = logFileText().count(line);
    // The cast makes a value for which the template table has no entry. The error must stay inside
    // the slot, since an exception leaving it would end the test here.
    fixture.manager.onSwitchTemplate(static_cast<SignalPathTemplate::Type>(12));
    EXPECT_EQ(logFileText().count(line), before + 1);
    fixture.manager.onDisconnect();
}

// The subscription contract: the callback runs later on the receiver's thread, never inside the
// emission, and never once the receiver is gone; a subscription made before the connect serves
// every later connection.
TEST(ConnectionManagerSubscriptions, CallbacksRunQueuedAndEndWithTheirReceiver) {
    Fixture fixture;
    ConnectionManager& manager = fixture.manager;
    // Subscribing through the interface checks the contract as users of ILooperManager see it,
    // without the manager's own class.
    ILooperManager& looper = manager;
    std::vector<vlx::BVSLooperPosition> received;
    QObject receiver;
    auto gone = std::make_unique<QObject>();
    int goneCalls = 0;
    // The first argument does two jobs: its thread is where the callback runs, and its lifetime
    // limits that of the subscription.
    looper.subscribeBvsLooperPositionChanged(&receiver, [&](vlx::BVSLooperPosition position) {
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
        received.push_back(position);
    });
    const QMetaObject::Connection goneConnection =
        looper.subscribeBvsLooperPositionChanged(gone.get(), [&](vlx::BVSLooperPosition) { ++goneCalls; });
    gone.reset();
    // Destroying the receiver has already broken the connection, so the handle converts to false
    // before anything is emitted.
    EXPECT_FALSE(goneConnection);

    // Emitted by hand with no device connected, so this part tests the subscription alone, apart
    // from the bridge.
    Q_EMIT manager.bvsLooperPositionChanged(vlx::BVSLooperPosition::InstrumentPost);
    EXPECT_TRUE(received.empty()) << "ran inside the emission";
    drainEvents();
    ASSERT_EQ(received.size(), 1u);

    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE("connection " + std::to_string(cycle));
        ASSERT_TRUE(fixture.connectDemo());
        vlx::BrevikStomp& core = *manager.core();
        QSignalSpy spy(&manager, &ConnectionManager::bvsLooperPositionChanged);
        onWorkerThread([&] { core.looperInterface.bvsLooperPositionChanged(vlx::BVSLooperPosition::MicLinePre); });
        ASSERT_TRUE(spy.wait(2000));
        // The spy sees the manager's signal at once, but the subscriber's callback is queued a
        // second time from there, so it may still be pending when the wait returns.
        drainEvents();
        // One call came from the emission by hand and one comes from each cycle, so the size is 2
        // and then 3. A subscription renewed on every connect would give more.
        ASSERT_EQ(received.size(), static_cast<std::size_t>(cycle + 2));
        EXPECT_EQ(received.back(), vlx::BVSLooperPosition::MicLinePre);
        manager.onDisconnect();
    }
    // Covers all three emissions, each made after that receiver was destroyed.
    EXPECT_EQ(goneCalls, 0);
}
