// The device model: connection and tab flags with their signal order, the firmware versions and
// update handshake, the cloud backup and restore hand-overs; and the published surfaces of the
// device part of the screens' contract.
#include "Device/DeviceUiModel.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"
#include "Device/BlockPresetCreator.h"
#include "Device/DawModeManager.h"
#include "Device/ScenesManager.h"
#include "GenericLogCapture.h"
#include "MetaObjectSurface.h"
#include "NodeLibraryFakes.h"
#include "Presets/PresetsModel.h"
#include "SettingsPages/WifiNetworksListModel.h"
#include "SnackbarTestSupport.h"

namespace {

// Stands in for the update side of the connection in both directions: it counts what the model
// sends out, and it keeps the callback the model subscribes with, so that a test can play the
// device's request by calling it.
class FakeUpdates : public IUpdateManager {
public:
    int requested = 0;
    int ready = 0;
    // Empty until the model subscribes. Calling an empty std::function throws
    // std::bad_function_call, so a test checks it before the first call.
    std::function<void()> updateRequested;

    void requestFirmwareUpdate() override { ++requested; }
    void notifyReadyForFirmwareUpdate() override { ++ready; }
    // The receiver is ignored and the returned connection is a default one, tied to nothing. The
    // callback therefore does not end with its receiver as a real Qt connection would; it stays
    // callable for as long as this fake lives.
    QMetaObject::Connection subscribeFirmwareUpdateRequested(QObject*, std::function<void()> callback) override {
        // One place for one subscriber: a second subscription would replace the first callback
        // without a sign.
        updateRequested = std::move(callback);
        return {};
    }
};

// Gives each test its own model over fresh fakes. The snackbar queue is not a member here but is
// reached through free functions, so it is emptied on both sides of a test; otherwise a message
// left by one test could satisfy or break a check in another.
class DeviceUiModelTest : public ::testing::Test {
protected:
    void SetUp() override { clearSnackbarQueue(); }
    void TearDown() override { clearSnackbarQueue(); }

    // The model is built with pointers to the four objects declared before it. Members are
    // constructed in order of declaration and destroyed in reverse, so the model has to stay last:
    // it then starts after its collaborators and goes before them.
    FixtureAssets assets;
    FakeNodeInfoProvider nodeInfo;
    FakeBlockPresetManager blockPresets;
    FakeUpdates updates;
    DeviceUiModel device{&assets.provider, &nodeInfo, &blockPresets, &updates};
};

// Fills in the tab alone and leaves the rest of the info at its defaults, since the tab is what
// the flags are derived from in these tests.
LoadedPresetInfo loadFrom(vlx::TabType tab) {
    LoadedPresetInfo info;
    info.tabType = tab;
    return info;
}

} // namespace

// The model's own signals named connect and disconnect hide the QObject functions of those names,
// so the spies below watch the requests sent towards the device. Requests that do not fit the
// present state are dropped, which the counts show.
TEST_F(DeviceUiModelTest, ConnectAndDisconnectRequestsFollowTheConnectionState) {
    QSignalSpy connectRequests(&device, &DeviceUiModel::connect);
    QSignalSpy disconnectRequests(&device, &DeviceUiModel::disconnect);
    QSignalSpy connectedChanged(&device, &DeviceUiModel::isConnectedChanged);

    device.onDisconnect(); // not connected: nothing
    device.onConnect();
    EXPECT_EQ(connectRequests.count(), 1);
    // Reported twice on purpose: only a change of state raises the signal, so the count stays at 1
    // after the second report.
    device.onDeviceConnectedChanged(true);
    device.onDeviceConnectedChanged(true);
    EXPECT_EQ(connectedChanged.count(), 1);
    EXPECT_TRUE(device.isConnected());
    device.onConnect(); // connected: nothing
    device.onDisconnect();
    // Both counts are read at the end, so they also cover the dropped calls. A disconnect let
    // through before the connection, or a connect let through after it, would make one of them 2.
    EXPECT_EQ(connectRequests.count(), 1);
    EXPECT_EQ(disconnectRequests.count(), 1);
}

// A listener to the relayed load may read the flags at once, so they must already describe the new
// tab by then. Flag signals and the relay write into one shared log, which makes their relative
// order comparable and not just their number.
TEST_F(DeviceUiModelTest, TabFlagsFlipBeforeEveryPresetLoadedRelay) {
    using T = vlx::TabType;
    std::vector<std::string> log;
    // Builds a listener that logs the flag's label with + for true and - for false, for example
    // "audition-". The label is held as a bare pointer, which suits the string literals passed
    // here because they live as long as the program.
    const auto record = [&log](const char* what) {
        return [&log, what](bool value) { log.push_back(std::string(what) + (value ? "+" : "-")); };
    };
    QObject::connect(&device, &DeviceUiModel::isFactoryPresetLoadedChanged, record("factory"));
    QObject::connect(&device, &DeviceUiModel::isAuditioningChanged, record("audition"));
    QObject::connect(&device, &DeviceUiModel::isSongPresetLoadedChanged, record("song"));
    // The relay is logged with the number of its tab, so a load from CloudPresets appears as
    // "loaded3".
    QObject::connect(&device, &DeviceUiModel::presetLoaded,
                     [&log](LoadedPresetInfo info) { log.push_back("loaded" + std::to_string(int(info.tabType))); });

    // One load and the complete log it must leave: the flags that changed, then the relay.
    struct Step {
        T tab;
        std::vector<std::string> expected;
    };
    // The steps build on each other, as the model keeps its flags between them. After the first
    // load auditioning is on, so the factory load logs "factory+", "audition-", "loaded4". Flags
    // are signalled in the order factory, audition, song, whether they go on or off: the sixth
    // step turns audition on before song goes off. The second load in a row from UserPresets
    // changes no flag and is still relayed. Inserting or moving a step changes what the next ones
    // must expect.
    const std::vector<Step> steps{
        {T::CloudPresets, {"audition+", "loaded3"}},
        {T::FactoryPresets, {"factory+", "audition-", "loaded4"}},
        {T::UserPresets, {"factory-", "loaded1"}},
        {T::UserPresets, {"loaded1"}},
        {T::Songs, {"song+", "loaded5"}},
        {T::CloudPresets, {"audition+", "song-", "loaded3"}},
        {T::Setlists, {"audition-", "loaded6"}},
    };
    for (const Step& step : steps) {
        // Only the log starts afresh for each step; the device's flags carry over.
        log.clear();
        device.onPresetLoaded(loadFrom(step.tab));
        EXPECT_EQ(log, step.expected) << "load from tab " << int(step.tab);
    }
    // Setlists has no flag of its own, so the last step leaves all three off.
    EXPECT_FALSE(device.isAuditioning());
    EXPECT_FALSE(device.isFactoryPresetLoaded());
    EXPECT_FALSE(device.isSongPresetLoaded());
}

// Covers the required version read from a document, the reported version, and the update request
// in both directions: from the device through the subscribed callback, and from the screens
// through the meta-object or a direct call.
TEST_F(DeviceUiModelTest, FirmwareVersionsAndTheUpdateHandshake) {
    EXPECT_EQ(device.property("requiredFirmwareVersion").toString(), "1.8");

    // The directory object has to outlive the calls of the helper below, which writes its
    // documents there.
    TempDir dir;
    // Writes the text as a requirement document and gives back the version read from it. The same
    // file name serves each call, so a document is read before the next one is written.
    const auto versionOf = [&dir](const char* text) {
        return DeviceUiModel::readFirmwareRequirement(QString::fromStdString(dir.write("requirement.json", text)))
            .toString();
    };
    // A part that is missing or is not a number counts as 0: major 2 alone gives "2.0", and the
    // minor "x" gives "1.0". An array in place of the object has neither part and gives "0.0".
    EXPECT_EQ(versionOf(R"({"major": 2})"), "2.0");
    EXPECT_EQ(versionOf(R"({"major": 1, "minor": "x"})"), "1.0");
    EXPECT_EQ(versionOf("[1, 8]"), "0.0");
    // Created after the readable documents, so that the expected log holds the missing file's
    // message alone.
    GenericLogCapture capture;
    // A file that cannot be read gives an empty version text, which keeps it apart from the "0.0"
    // of a readable document without the numbers.
    EXPECT_EQ(DeviceUiModel::readFirmwareRequirement(QStringLiteral("/nonexistent/requirement.json")).toString(), "");
    // The message is compared only when the capture could attach; the empty version above is
    // checked either way.
    if (capture.attached()) {
        EXPECT_EQ(capture.take(),
                  (std::vector<std::string>{"Cannot read the file with firmware version requirements"}));
    }

    QSignalSpy versionChanged(&device, &DeviceUiModel::currentFirmwareVersionChanged);
    device.onSystemFirmwareVersionReceived("1.8.2");
    device.onSystemFirmwareVersionReceived("1.8.2");
    EXPECT_EQ(versionChanged.count(), 2); // every report
    EXPECT_EQ(device.firmwareVersion(), "1.8.2");

    QSignalSpy updateRequested(&device, &DeviceUiModel::isFirmwareUpdateRequestedChanged);
    // Shows that the model subscribed while it was being constructed, as nothing in the test has
    // asked it to. It also guards the two calls below from an empty callback.
    ASSERT_TRUE(updates.updateRequested);
    updates.updateRequested();
    updates.updateRequested();
    EXPECT_TRUE(device.isFirmwareUpdateRequested());
    // The flag stays true after the first request, yet the second one is signalled too. A screen
    // can thus react to a repeated request, but must not take the signal for a change of value.
    EXPECT_EQ(updateRequested.count(), 2);

    // Both meta-object entries of the request, and the native call, send one request each.
    const QMetaObject& meta = DeviceUiModel::staticMetaObject;
    // The name is published twice with one signature, as a signal and as an invokable. A lookup by
    // signature would yield just one of them, so the entries are collected by index, starting at
    // methodOffset() to leave out the inherited methods.
    std::vector<int> entries;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodSignature() == "requestFirmwareUpdate()") {
            entries.push_back(i);
        }
    }
    ASSERT_EQ(entries.size(), 2u);
    for (const int entry : entries) {
        const int before = updates.requested;
        // The direct connection runs the call before invoke() returns, so the counter can be
        // compared straight away.
        ASSERT_TRUE(meta.method(entry).invoke(&device, Qt::DirectConnection));
        EXPECT_EQ(updates.requested, before + 1) << "entry " << entry;
    }
    device.requestFirmwareUpdate();
    device.notifyReadyForFirmwareUpdate();
    // Two requests through the meta-object entries and one through the native call make 3.
    EXPECT_EQ(updates.requested, 3);
    EXPECT_EQ(updates.ready, 1);
}

// Plays the device's side by emitting the model's own backup signals. A hand-over listens for
// success and failure together, and whichever comes first ends both, so a late answer can neither
// overwrite the data nor raise a message.
TEST_F(DeviceUiModelTest, BackupHandOverRunsOnceAndThenListensNoMore) {
    std::vector<std::string> order;
    QObject::connect(&device, &DeviceUiModel::backupStarted, [&order] { order.push_back("started"); });
    QObject::connect(&device, &DeviceUiModel::requestBackup, [&order] { order.push_back("request"); });

    CloudBackupRequest request(QStringLiteral("mine"));
    QSignalSpy dataSet(&request, &CloudBackupRestoreRequest::dataChanged);
    device.executeBackupRequest(&request);
    // The start is announced before the request leaves, so a screen showing progress is ready
    // before an answer can arrive.
    EXPECT_EQ(order, (std::vector<std::string>{"started", "request"}));
    Q_EMIT device.backupRequestSuccess("bytes");
    EXPECT_EQ(request.data(), QByteArray("bytes"));
    Q_EMIT device.backupFailed(); // the hand-over has ended
    Q_EMIT device.backupRequestSuccess("later");
    // Still 1 after two successes: "later" came when the hand-over was over and did not reach the
    // request.
    EXPECT_EQ(dataSet.count(), 1);
    EXPECT_FALSE(snackbarQueued(MailboxEventType::BackupFailed));

    // The same request object may be handed over again. This time failure comes first: it queues
    // the message, and the success after it leaves the data untouched, so the count remains 1.
    device.executeBackupRequest(&request);
    Q_EMIT device.backupFailed();
    EXPECT_TRUE(snackbarQueued(MailboxEventType::BackupFailed));
    Q_EMIT device.backupRequestSuccess("after failure");
    EXPECT_EQ(dataSet.count(), 1);

    // A request destroyed while its hand-over is pending is not touched.
    {
        // The inner scope destroys this request before any answer has come, with its hand-over
        // still open.
        CloudBackupRequest gone(QStringLiteral("gone"));
        device.executeBackupRequest(&gone);
    }
    Q_EMIT device.backupRequestSuccess("nobody");
    // A null request is accepted as well. Nothing is compared from here on; the test passes by
    // getting through the calls and whatever events they left queued.
    device.executeBackupRequest(nullptr);
    QCoreApplication::processEvents();
}

// Follows a restore request from creation through its data to its end. Setting the data is what
// starts the hand-over, and three things end one: an answer, a newer delivery or request, and the
// loss of the connection.
TEST_F(DeviceUiModelTest, RestoreRequestsStayNativeOneAtATimeAndEndWithTheConnection) {
    // Connected first so that the report of false further down is a change of state; a report that
    // repeats the present state is not signalled.
    device.onDeviceConnectedChanged(true);
    QSignalSpy restores(&device, &DeviceUiModel::requestRestore);

    // A QPointer turns null when its object is destroyed, which is how the test sees later that
    // the model has let the request go.
    QPointer<CloudRestoreRequest> first = device.makeRestoreRequest(1700000000);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->timestamp(), 1700000000);
    // An object without a parent that an invokable returns to QML may otherwise be taken over by
    // the engine and garbage collected. Explicit C++ ownership leaves its lifetime to the model,
    // also while a hand-over is pending.
    EXPECT_EQ(QQmlEngine::objectOwnership(first), QQmlEngine::CppOwnership);
    first->setData("one");
    first->setData("two"); // a second delivery starts a second hand-over
    ASSERT_EQ(restores.count(), 2);
    EXPECT_EQ(restores.last()[0].value<std::string>(), "two");
    Q_EMIT device.restoreFinished();
    EXPECT_TRUE(snackbarQueued(MailboxEventType::RestoreSuccessful)); // once: the first hand-over was replaced
    Q_EMIT device.restoreFailed();
    // The finished restore closed the hand-over, so a failure signalled after it finds no listener
    // and queues no message.
    EXPECT_FALSE(snackbarQueued(MailboxEventType::RestoreFailed));

    // A new request replaces the pending one.
    QPointer<CloudRestoreRequest> second = device.makeRestoreRequest(2);
    // Deletion through deleteLater() waits for an event that a plain processEvents() call does not
    // deliver outside a running event loop. Sending it by hand makes the replaced request
    // disappear before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    second->setData("three");
    // Two deliveries from the first request and one from the second make 3.
    EXPECT_EQ(restores.count(), 3);

    // A disconnect ends the pending hand-over and the request.
    device.onDeviceConnectedChanged(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    // The delivery of "three" was never answered, so its hand-over was still open at the
    // disconnect. Had it survived, this failure would queue a message.
    Q_EMIT device.restoreFailed();
    EXPECT_FALSE(snackbarQueued(MailboxEventType::RestoreFailed));
}

// Pins what the meta-objects publish, because QML binds to these names at run time and the C++
// compiler does not notice when one goes missing.
TEST(DeviceSurface, EveryClassPublishesItsTable) {
    // A class's meta-object, the name of its direct base, and the expected text of its published
    // members.
    struct Surface {
        const QMetaObject* meta;
        const char* base;
        const char* golden;
    };
    // A deliberate change to a property, signal, slot, invokable or enum value belongs in these
    // texts too. Role numbers are part of the contract: 0 is Qt::DisplayRole and 256 is
    // Qt::UserRole, so IdRole=256 takes the first free number while SecurityRole=257 starts one
    // later. requestFirmwareUpdate() stands in the first table twice, as signal and as invokable,
    // matching the two entries the handshake test looks for.
    const Surface surfaces[] = {
        {&DeviceUiModel::staticMetaObject, "QObject",
         "property CategoryNodesLoader* categoryNodesLoader read constant\n"
         "property QString firmwareVersion read notify currentFirmwareVersionChanged\n"
         "property QString requiredFirmwareVersion read constant\n"
         "property bool isFirmwareUpdateRequested read notify isFirmwareUpdateRequestedChanged\n"
         "property bool isConnected read notify isConnectedChanged\n"
         "property bool isAuditioning read notify isAuditioningChanged\n"
         "property bool isFactoryPresetLoaded read notify isFactoryPresetLoadedChanged\n"
         "property bool isSongPresetLoaded read notify isSongPresetLoadedChanged\n"
         "property bool screenshotsEnabled read constant\n"
         "signal currentFirmwareVersionChanged()\n"
         "signal isFirmwareUpdateRequestedChanged()\n"
         "signal isConnectedChanged(bool)\n"
         "signal isAuditioningChanged(bool)\n"
         "signal isFactoryPresetLoadedChanged(bool)\n"
         "signal isSongPresetLoadedChanged(bool)\n"
         "signal systemFirmwareVersionReceived(std::string displayName)\n"
         "signal currentPresetInfoChanged(QString presetName, bool isFavorite, bool isDirty)\n"
         "signal userPresetListUpdated(std::vector<vlx::PresetDisplayData> userPresets)\n"
         "signal factoryPresetsListUpdated(std::vector<vlx::PresetDisplayData> factoryPresets)\n"
         "signal cloudPresetsListUpdated(std::vector<vlx::PresetDisplayData> cloudPresets)\n"
         "signal presetListEntriesChanged(std::vector<vlx::PresetSlot> listEntries)\n"
         "signal presetLoaded(LoadedPresetInfo loadedPresetInfo)\n"
         "signal presetMoved(uint oldSlot, uint newSlot)\n"
         "signal favoritePresetMoved(uint oldSlot, uint newSlot)\n"
         "signal presetLoadFailed()\n"
         "signal currentSignalChainChanged(vlx::SignalChain signalChain, bool sceneLoaded)\n"
         "signal currentPresetDSPChanged(QString presetDSP)\n"
         "signal nodeRemoved(NodeId node, std::string displayData)\n"
         "signal nodeMoved(NodeId node, NodeId newPosition, std::string newNodeId, std::string displayData)\n"
         "signal nodeInserted(vlx::NodeData node, NodeId position, std::string displayData)\n"
         "signal nodeReplaced(vlx::NodeData node, NodeId replacedNode, std::string displayData)\n"
         "signal parameterUpdateReceived(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool)\n"
         "signal favoritePresetListUpdated(std::vector<uint> favoritePresets)\n"
         "signal favoritePresetAdded(uint favoriteSlot, uint userSlot, vlx::PresetDisplayData displayData)\n"
         "signal favoritePresetRemoved(uint favoriteSlot, uint userSlot)\n"
         "signal favoriteListEntriesChanged(std::vector<vlx::FavoriteSlot> listEntries)\n"
         "signal cloudPresetRemoved(uint presetSlot)\n"
         "signal cloudPresetAdded(vlx::PresetDisplayData displayData)\n"
         "signal factoryResetComplete()\n"
         "signal restoreStarted()\n"
         "signal restoreFinished()\n"
         "signal restoreFailed()\n"
         "signal backupStarted()\n"
         "signal backupFinished()\n"
         "signal backupFailed()\n"
         "signal signalChainModifiedFromAnotherDevice()\n"
         "signal connect()\n"
         "signal disconnect()\n"
         "signal auditionCloudPreset(QString cloudPresetData)\n"
         "signal saveAsCurrentPreset(int presetSlot, QString newPresetName)\n"
         "signal moveMyPreset(int oldSlot, int newSlot)\n"
         "signal moveFavoritePreset(int oldSlot, int newSlot)\n"
         "signal addFavorite(int presetSlot)\n"
         "signal removeFavorite(int presetSlot)\n"
         "signal createPreset(int presetSlot)\n"
         "signal clearPreset(int presetSlot)\n"
         "signal deleteDownloadedPreset(int zeroIndex)\n"
         "signal saveDownloadedPreset(QString presetJson)\n"
         "signal requestCurrentPresetDSP()\n"
         "signal switchTemplate(SignalPathTemplate::Type templateType)\n"
         "signal requestBackup()\n"
         "signal backupRequestSuccess(std::string data)\n"
         "signal requestRestore(std::string data)\n"
         "signal requestFactoryReset()\n"
         "signal requestFirmwareUpdate()\n"
         "signal pressHardwareFootswitch(vlx::EncoderAddress address)\n"
         "signal holdHardwareFootswitch(vlx::EncoderAddress address)\n"
         "signal releaseHardwareFootswitch(vlx::EncoderAddress address)\n"
         "signal turnHardwareFootswitch(vlx::EncoderAddress address, int angle)\n"
         "slot onDeviceConnectedChanged(bool connected)\n"
         "slot onProductProfileReceived()\n"
         "slot onPresetLoaded(LoadedPresetInfo loadedPresetInfo)\n"
         "slot onSystemFirmwareVersionReceived(std::string displayName)\n"
         "slot onConnect()\n"
         "slot onDisconnect()\n"
         "invokable void executeBackupRequest(CloudBackupRequest* request)\n"
         "invokable CloudRestoreRequest* makeRestoreRequest(int timestamp)\n"
         "invokable void tryCaptureScreenshot()\n"
         "invokable void requestFirmwareUpdate()\n"
         "invokable void notifyReadyForFirmwareUpdate()\n"},
        {&PresetsModel::staticMetaObject, "StompListModel",
         "property int size read notify sizeChanged\n"
         "property bool isEmpty read notify isEmptyChanged\n"
         "signal isEmptyChanged(bool)\n"
         "signal sizeChanged(int)\n"
         "signal presetAppended()\n"
         "invokable void resetList(QList<PresetListExchangeInfo> presets)\n"
         "invokable void clear()\n"
         "invokable QString getListItemName(int row)\n"
         "invokable int getDisplayIndex(int row)\n"
         "invokable int getListIndexByDisplayIndex(int displayIndex)\n"
         "invokable int getPresetDisplayIndexBefore(int displayIndex)\n"
         "invokable int getPresetDisplayIndexAfter(int displayIndex)\n"
         "invokable void revealPresetScenes(uint displayIndex)\n"
         "invokable void hideAllPresetScenes()\n"
         "invokable QList<PresetListExchangeInfo> getPresetsForFilter(QString filterText)\n"
         "invokable QList<PresetListExchangeInfo> getAllPresets()\n"
         "invokable QList<PresetListExchangeInfo> getPresetsWithoutScenes()\n"
         "invokable QString convertToDictionary()\n"
         "enum PresetRole: NameRole=0, IdRole=256, IsEmptyRole=257, ListIndexRole=258, DisplayIndexRole=259, "
         "SceneSlotRole=260, IsSceneRole=261, PrevSceneRole=262, NextSceneRole=263\n"},
        {&DawModeManager::staticMetaObject, "QObject", "signal dawModeStateChanged()\n"},
        {&ScenesManager::staticMetaObject, "QObject",
         "property std::vector<QString> currentScenes read notify currentPresetScenesChanged\n"
         "property PresetSceneSlot::Slot currentSceneSlot read notify currentSceneSlotChanged\n"
         "property bool baseSceneLoaded read notify baseSceneLoadedChanged\n"
         "signal baseSceneLoadedChanged(bool)\n"
         "signal currentPresetScenesReceived(std::vector<QString> scenes)\n"
         "signal currentPresetScenesChanged(std::vector<QString> scenes)\n"
         "signal currentSceneSlotChanged(PresetSceneSlot::Slot)\n"
         "signal sceneLoaded(PresetSceneSlot::Slot)\n"
         "signal sceneCreated(PresetSceneSlot::Slot, QString sceneName)\n"
         "signal sceneNameChanged(PresetSceneSlot::Slot, QString sceneName)\n"
         "signal sceneDeleted(PresetSceneSlot::Slot)\n"
         "signal sceneMoved(PresetSceneSlot::Slot, PresetSceneSlot::Slot)\n"
         "slot onPresetLoaded(LoadedPresetInfo preset)\n"
         "invokable void loadBaseScene()\n"
         "invokable void loadScene(PresetSceneSlot::Slot sceneSlot)\n"
         "invokable void loadSceneByIndex(int index)\n"
         "invokable void deleteScene(PresetSceneSlot::Slot sceneSlot)\n"
         "invokable void renameScene(PresetSceneSlot::Slot sceneSlot, QString sceneName)\n"
         "invokable void moveScene(PresetSceneSlot::Slot oldSlot, PresetSceneSlot::Slot newSlot)\n"
         "invokable bool scenesLimitReached()\n"},
        {&BlockPresetCreator::staticMetaObject, "QObject",
         "property int totalBlockPresetsLimit read constant\n"
         "signal blockPresetNamesReceived(QString velmarId, QStringList displayNames)\n"
         "invokable void saveBlockPreset(NodeId nodeId, QString presetName)\n"
         "invokable void updateBlockPreset(NodeId nodeId, uint index)\n"
         "invokable void renameBlockPreset(QString velmarId, int index, QString newName)\n"
         "invokable void requestPresetsForBlock(QString velmarId)\n"
         "invokable bool blockPresetsLimitReached()\n"
         "invokable QStringList getPresetsForBlock(QString velmarId)\n"},
        {&WifiNetworksListModel::staticMetaObject, "QAbstractListModel",
         "enum WifiNetworkRole: SsidRole=0, SecurityRole=257, SavedRole=258, ConnectedRole=259, "
         "RequiresPasswordRole=260, SignalRole=261\n"},
    };
    // Expectations rather than assertions, so a mismatch in one class does not hide those in the
    // classes after it.
    for (const Surface& surface : surfaces) {
        // An empty text means that the surface matches. Comparing the text itself, and not just
        // whether it is empty, puts the difference into the failure output beside the class name.
        EXPECT_EQ(surfaceMismatch(*surface.meta, surface.base, QString::fromUtf8(surface.golden)).toStdString(), "")
            << surface.meta->className();
    }
}
