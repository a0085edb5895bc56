// The composition root against the simulated device (the only tap is the recording of what
// reaches the device), the QML surface it and the registrations publish, and the enumeration
// values QML sees.

#include "RecordingDemoDevice.h"
#include "source/Core/BrevikStomp.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Backend/Backend.h"
#include "Backend/ImageHelper.h"
#include "Backend/Registration.h"
#include "EventLoopWait.h"
#include "FakeHidApi.h"
#include "MetaObjectSurface.h"
#include "Mailbox/SnackbarMessage.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "Parameters/ContinuousParameters.h"
#include "Parameters/ParametersModel.h"
#include "Presets/PresetsModel.h"
#include "SignalChain/NodeUiModel.h"

namespace {

// Name of the amp block expected in group G1 of the preset at list index 2, the one the first test
// loads.
const char* const kDemoAmp = "ACD_AC30Brilliant";

// A Backend with no device to find: the HID library is a fake and no udev monitor runs.
struct OfflineBackend {
    // Declared before backend because the options carry its address: members are built in this
    // order and destroyed in reverse, so the fake is there for the whole life of the back end.
    FakeHidApi hid;
    Backend backend{options(hid)};

    // Static because it runs inside backend's initializer. The meta types are registered here,
    // ahead of the constructor, since queued connections can carry only argument types Qt already
    // knows.
    static BackendOptions options(FakeHidApi& hid) {
        registerMetaTypes();
        BackendOptions options;
        options.hid = &hid;
        options.watchUsb = false;
        return options;
    }
};

// A back end that does find a device: the simulated one, wrapped so that each request it receives
// lands in inbox. The pointer, unlike a plain member, lets the constructor prepare the options
// first and lets a test destroy the back end early, while hid and inbox still exist.
struct DemoBackend {
    FakeHidApi hid;
    DeviceInbox inbox;
    std::unique_ptr<Backend> backend;

    DemoBackend() {
        registerMetaTypes();
        BackendOptions options;
        options.hid = &hid;
        options.offerSimulatedDevice = true;
        // The factory is handed the inbox that the test reads later, so inbox has to outlive the
        // back end; its place above backend in the member list ensures that.
        options.simulatedDeviceFactory = RecordingDemoDevice::factory(inbox);
        options.watchUsb = false;
        backend = std::make_unique<Backend>(std::move(options));
    }

    // A plain text search in the recorded requests, starting at index from. Passing the inbox size
    // taken just before an action leaves out older traffic, such as the requests made while
    // connecting. Two calls with different fragments may be satisfied by two different requests.
    bool sent(const std::string& fragment, std::size_t from = 0) const {
        for (const std::string& request : inbox.requestsSince(from)) {
            if (request.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// The main road with no fake between the program and the device: the constructor connects to the
// simulated device (the only device the scan offers), the device model follows the connection,
// the preset lists follow the device, a load reaches the device, comes back to the navigator and
// rebuilds the chain model with the amp's parameters, a write of the amp's knob reaches the
// device, and the back end is torn down while connected.
TEST(Backend, ConnectsToTheSimulatedDeviceListsLoadsAndWrites) {
    DemoBackend demo;
    Backend& backend = *demo.backend;
    // Fatal on failure, since every later step needs the connection. The wait is needed because
    // connecting goes on after the constructor has returned.
    ASSERT_TRUE(waitFor([&] { return backend.connectionManager()->isDeviceConnected(); }));
    // The device model is told through the event loop, so it may lag behind the connection manager
    // and gets a wait of its own.
    EXPECT_TRUE(waitFor([&] { return backend.device()->isConnected(); }));

    PresetsModel* const user = backend.presetListSelector()->getPresetsModel(Selection::My);
    // The lists fill only after the connection, so the size is awaited before an item is read;
    // indices 0 and 2 are used below.
    ASSERT_TRUE(waitFor([&] { return user->size() == 10; })) << user->size();
    EXPECT_EQ(user->getListItemName(0), QStringLiteral("Guitar Mic Parallel"));

    SignalChainUiModel* const chain = backend.signalChain();
    // Attached before the load, because a spy records only what is emitted during its own
    // lifetime. A rebuild caused by the connection itself may be counted too, which is why the
    // wait further down also compares the preset name.
    QSignalSpy chainLoads(chain, &SignalChainUiModel::signalChainLoaded);
    const std::size_t beforeLoad = demo.inbox.size();
    // The navigator works with display indices, so list index 2 is converted first and the result
    // is used both for the load and for the comparison with the navigator's answer.
    const int displayIndex = user->getDisplayIndex(2);
    backend.presetNavigator()->loadPreset(Selection::My, displayIndex);
    // These two waits check the two directions separately: first that the request went out to the
    // device, then that the navigator moved to the loaded preset.
    EXPECT_TRUE(waitFor([&] { return demo.sent("loadPreset", beforeLoad); }));
    EXPECT_TRUE(waitFor([&] { return backend.presetNavigator()->currentDisplayIndex() == displayIndex; }));

    // The load rebuilt the chain model: the loaded preset's name and its amp with a parameters
    // panel that holds the amp's controls.
    ASSERT_TRUE(waitFor([&] { return chainLoads.count() >= 1 && chain->presetName() == user->getListItemName(2); }))
        << chain->presetName().toStdString();
    // Looked up only after the rebuilt chain has arrived, since a model fetched earlier could
    // belong to the previous chain. The null checks are fatal because the following lines
    // dereference the results.
    NodeUiModel* const amp = chain->nodeModelForId(NodeId(kDemoAmp, "G1"));
    ASSERT_NE(amp, nullptr);
    ASSERT_NE(amp->parametersModel(), nullptr);
    EXPECT_FALSE(amp->parametersModel()->regularParameters().empty());
    // The lookup by id returns a general parameter; the cast yields null when volume is missing or
    // is not a continuous parameter, and the fatal check below catches both.
    auto* const volume =
        qobject_cast<ContinuousParameter*>(amp->parametersModel()->parameterById(QStringLiteral("volume")));
    ASSERT_NE(volume, nullptr);

    // A turn of the chain model's knob reaches the device.
    const std::size_t beforeWrite = demo.inbox.size();
    // Moves the knob to the end farther from where it stands, so the write is a real change
    // whatever value the preset holds. With a range of 0 to 1, a position of 0.7 goes to 0, and a
    // position of 0.5 or less goes to 1.
    const float middle = (volume->minPosition() + volume->maxPosition()) / 2.0f;
    volume->setPosition(volume->position() > middle ? volume->minPosition() : volume->maxPosition());
    EXPECT_TRUE(waitFor([&] { return demo.sent("changeParameter", beforeWrite) && demo.sent("volume", beforeWrite); }));

    // The device manager hears of the connection and of a rescan, which lists the simulated device.
    QSignalSpy rescans(backend.deviceManager(), &DeviceManager::rescanInProgressChanged);
    // Two changes of the progress flag are awaited, one when the rescan starts and one when it
    // ends, so the rescan has to finish and not merely begin.
    backend.deviceManager()->rescanAfterDeviceChange();
    EXPECT_TRUE(waitFor([&] { return rescans.count() >= 2; }));
    // Destroys the back end while the device is still connected, which is itself part of the test.
    // From here on backend and the model pointers taken from it dangle and must not be used.
    demo.backend.reset();
}

// Notifications of the connected device through the real bridge: a song-preset assignment reaches
// the active song's place and the footswitch row; a moved block makes the chain be asked for again.
TEST(Backend, DeviceNotificationsReachTheSongModelTheRowAndTheChainRequests) {
    DemoBackend demo;
    Backend& backend = *demo.backend;
    ConnectionManager* const cm = backend.connectionManager();
    ASSERT_TRUE(waitFor([&] { return cm->isDeviceConnected(); }));
    SongUiModel* const song = backend.songsManager()->activeSongModel();
    // Puts the active song model on slot 4, the song named by the notification below, so that the
    // assignment concerns this model.
    song->setSlot(4, true);
    QSignalSpy assignments(song, &SongUiModel::assignmentsUpdated);
    QSignalSpy rowChanges(backend.footswitchUiModel(), &FootswitchUiModel::dataChanged);

    // As the SDK worker emits it.
    std::thread worker([core = cm->core()] {
        // Emitted from a foreign thread to cross the same thread boundary as a real notification:
        // the models live in the test's thread and may be changed only there.
        core->songsInterface.songPresetAssigned(4, 2, 7, vlx::SceneSlot(1), "Verse", "V", vlx::RgbColor(3),
                                                vlx::RgbColor(4));
    });
    // Joining first means the emission is complete before the wait starts. The models still change
    // only when the waiting thread runs its event loop and delivers what was queued.
    worker.join();
    ASSERT_TRUE(waitFor([&] { return assignments.count() >= 1 && rowChanges.count() >= 1; }))
        << assignments.count() << " " << rowChanges.count();
    // Places are indexed from zero, so the notification's place 2 is found at index 1, now holding
    // preset 7 of song 4.
    SongFootswitchAssignmentModel* const place = song->getAssignment(1);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->presetSlot(), 7u);
    EXPECT_EQ(place->songSlot(), 4u);

    // The SDK answers the chain request from its copy of the current preset.
    QSignalSpy chains(cm, &ConnectionManager::currSignalChainChanged);
    // Let the answers to the requests of the connection settle first.
    QTest::qWait(500);
    // Forgets the chains that answered the connection's own requests, so the single one counted
    // below can be put down to the moved block.
    chains.clear();
    // Only the ids and texts of a move are sent, no chain. The chain that arrives afterwards is
    // therefore the answer to a request the back end made in response.
    Q_EMIT cm->nodeMoved(NodeId("Drive", "G1"), NodeId("", "G1"), "Drive", "{}");
    EXPECT_TRUE(waitFor([&] { return chains.count() == 1; })) << chains.count();
}

// With an empty fake HID library and no simulated device on offer, construction has to succeed and
// leave every member usable, because the screens read these properties whether or not a device is
// present.
TEST(Backend, WithoutADeviceStartsDisconnectedAndAnswersItsQmlMethods) {
    OfflineBackend offline;
    Backend& backend = offline.backend;
    EXPECT_FALSE(backend.connectionManager()->isDeviceConnected());
    const QString first = backend.generateErrorReport();
    const QString second = backend.generateErrorReport();
    // A report id is eight lowercase hexadecimal digits, and two calls in a row give different
    // ones.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}$").match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, second);
    // Every property hands out the same member for the back end's whole life.
    for (int i = backend.metaObject()->propertyOffset(); i < backend.metaObject()->propertyCount(); ++i) {
        const QMetaProperty property = backend.metaObject()->property(i);
        QObject* const member = property.read(&backend).value<QObject*>();
        ASSERT_NE(member, nullptr) << property.name();
        EXPECT_EQ(property.read(&backend).value<QObject*>(), member) << property.name();
        // Explicit C++ ownership keeps the QML engine's garbage collector from deleting a member
        // that the back end itself still owns and uses.
        EXPECT_EQ(QQmlEngine::objectOwnership(member), QQmlEngine::CppOwnership) << property.name();
    }
}

// The device model hears the connection manager from the event loop, never inside the emit; the
// SD-card and the cloud restore reach the screens through the same device-model signal.
TEST(Backend, RelaysDeviceEventsQueuedThroughTheDeviceModel) {
    OfflineBackend offline;
    Backend& backend = offline.backend;
    // Delivers whatever construction left in the queue before the spies are attached, so the
    // counts start from a quiet state.
    QCoreApplication::processEvents();
    QSignalSpy restores(backend.device(), &DeviceUiModel::restoreStarted);
    QSignalSpy failures(backend.device(), &DeviceUiModel::restoreFailed);

    Q_EMIT backend.connectionManager()->localRestoreStarted();
    Q_EMIT backend.connectionManager()->restoreFailed();
    // Still zero straight after both emits: a direct connection would already have counted. The
    // next processEvents then delivers one of each.
    EXPECT_EQ(restores.count(), 0) << "queued";
    QCoreApplication::processEvents();
    EXPECT_EQ(restores.count(), 1);
    EXPECT_EQ(failures.count(), 1);

    // No event processing follows these two emits, yet both counts rise from 1 to 2, which shows
    // the cloud client is connected to the device model directly.
    Q_EMIT backend.cloudClient()->restoreStarted();
    Q_EMIT backend.cloudClient()->restoreFailed();
    EXPECT_EQ(restores.count(), 2) << "direct between models";
    EXPECT_EQ(failures.count(), 2);
}

// The footswitch row hears the connection manager from the event loop and the device model's
// favourite changes at once; the display updater follows the row model, and the gesture executor
// answers the device's song steps.
TEST(Backend, DeviceEventsReachTheFootswitchRow) {
    OfflineBackend offline;
    Backend& backend = offline.backend;
    // As in the previous test, leftovers of the construction are delivered first so that they
    // cannot be counted as row changes.
    QCoreApplication::processEvents();
    ConnectionManager* const cm = backend.connectionManager();
    FootswitchUiModel* const row = backend.footswitchUiModel();
    QSignalSpy rowChanges(row, &FootswitchUiModel::dataChanged);
    QSignalSpy displays(backend.footswitchDisplayUpdater(), &FootswitchDisplayUpdater::displayUpdated);

    // Only the tab type and the slot are set. The tab type matters most here: it selects
    // favourites, which the checks of favourite changes further down depend on.
    LoadedPresetInfo loaded;
    loaded.tabType = vlx::TabType::FavoritePresets;
    loaded.presetSlot = 2;
    Q_EMIT cm->presetLoaded(loaded);
    EXPECT_FALSE(row->hasLoadedPreset()) << "queued";
    QCoreApplication::processEvents();
    EXPECT_TRUE(row->hasLoadedPreset());
    EXPECT_EQ(row->loadedPresetInfo().presetSlot, 2u);
    EXPECT_EQ(row->selectedPresetType(), Selection::Favorite);
    EXPECT_GE(rowChanges.count(), 1);
    // A lower bound, because one event may redraw a footswitch more than once. The cast matches
    // the spy's signed count.
    EXPECT_GE(displays.count(), static_cast<int>(FootswitchUiModel::kFootswitches)) << "every footswitch redrawn";

    // With favourites selected, a change of the favourites list recomputes the row at once.
    rowChanges.clear();
    // The exact counts, 1 and then 2, without any event processing in between show that the device
    // model's favourite signals reach the row directly and that each causes one recomputation.
    // This works only while the loaded preset keeps favourites selected.
    Q_EMIT backend.device()->favoritePresetAdded(1, 3, vlx::PresetDisplayData{});
    EXPECT_EQ(rowChanges.count(), 1);
    Q_EMIT backend.device()->favoritePresetRemoved(1, 3);
    EXPECT_EQ(rowChanges.count(), 2);

    rowChanges.clear();
    // Two different notifications are queued together and delivered in one go, so at least two row
    // changes are expected, none of them before the event loop runs.
    Q_EMIT cm->songPresetAssigned(1, 1, 1, vlx::SceneSlot{}, QString(), QString(), vlx::RgbColor{}, vlx::RgbColor{});
    Q_EMIT cm->setlistSongsReceived(SlotNumber{}, vlx::SetlistSongList{});
    EXPECT_EQ(rowChanges.count(), 0) << "queued";
    QCoreApplication::processEvents();
    EXPECT_GE(rowChanges.count(), 2);

    // In songs mode on an effect page, the device's next-song request first returns the row to
    // the preset page.
    row->setSongsModeActive(true);
    // Sets up the precondition: the effect page has to be showing, or the return to the preset
    // page below would prove nothing.
    row->onModeLayoutChanged(ModeLayout::Effect);
    Q_EMIT cm->loadNextSongReceived();
    EXPECT_EQ(row->modeLayout(), ModeLayout::Effect) << "queued";
    QCoreApplication::processEvents();
    EXPECT_EQ(row->modeLayout(), ModeLayout::Preset);
}

// The texts now waiting in the mailbox, sorted so that the order of posting does not matter.
// Duplicates are kept, so a message posted twice shows up as a mismatch. The cast throws if an
// envelope carries anything other than a SnackbarMessage.
std::vector<QString> queuedSnackbarTexts() {
    std::vector<QString> texts;
    for (const auto& envelope : SnackbarMessageMailboxBackend::instance().envelopes()) {
        texts.push_back(std::any_cast<SnackbarMessage>(envelope->payload).text());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The expected counterpart of queuedSnackbarTexts, sorted the same way so the two vectors can be
// compared directly. Looking up an id that is not in the message table throws instead of yielding
// an empty text.
std::vector<QString> sortedTextsOf(std::vector<MailboxEventType::Value> ids) {
    std::vector<QString> texts;
    for (const MailboxEventType::Value id : ids) {
        texts.push_back(snackbarMessageTable().at(id).text);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The standing hints and NoInternet are queued at construction; the connectivity handler then
// withdraws and posts NoInternet as the cloud client's flag goes, whatever came before.
TEST(Backend, QueuesTheStartUpMessagesAndFollowsInternetConnectivity) {
    using E = MailboxEventType::Value;
    SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance();
    // The mailbox is one instance for the whole process, so back ends built by earlier tests may
    // have left messages in it. Every id of the table is discarded before the new back end posts
    // its own.
    for (const auto& entry : snackbarMessageTable()) {
        mailbox.discard(entry.first);
    }
    OfflineBackend offline;
    Backend& backend = offline.backend;
    // The messages that must stay queued through every change of connectivity below; only
    // NoInternet comes and goes.
    const std::vector<E> hints{E::NewUploads, E::FootswitchPresetsModeInfo, E::FootswitchEffectsModeInfo,
                               E::IRImportFiles};
    std::vector<E> withNoInternet = hints;
    withNoInternet.push_back(E::NoInternet);
    // Checked without running the event loop, so the messages have to be posted by the constructor
    // itself.
    EXPECT_EQ(queuedSnackbarTexts(), sortedTextsOf(withNoInternet));

    CloudClient* const cloud = backend.cloudClient();
    // The cloud client's signal is emitted by hand, so the outcome does not depend on the real
    // network. The handler acts within the emit, as the comparison follows at once.
    Q_EMIT cloud->isInternetConnectedChanged(true);
    EXPECT_EQ(queuedSnackbarTexts(), sortedTextsOf(hints));
    Q_EMIT cloud->isInternetConnectedChanged(false);
    // The repeated false must not add a second NoInternet; the sorted list would then hold its
    // text twice and be one entry longer than expected.
    Q_EMIT cloud->isInternetConnectedChanged(false);
    EXPECT_EQ(queuedSnackbarTexts(), sortedTextsOf(withNoInternet)) << "posted once";
    Q_EMIT cloud->isInternetConnectedChanged(true);
    EXPECT_EQ(queuedSnackbarTexts(), sortedTextsOf(hints));
    // Empties the shared mailbox again so that later tests in the same process do not find these
    // messages.
    for (const auto& entry : snackbarMessageTable()) {
        mailbox.discard(entry.first);
    }
}

// Holds the names, types and access of what QML can reach against a written contract. QML resolves
// names at run time, so a renamed property would otherwise break a screen without any compile
// error.
TEST(Backend, QmlSurfaceMatchesTheScreensContract) {
    struct Case {
        const QMetaObject* meta;
        const char* golden;
    };
    // Both filters are published under their base type NodesFilter. getDualCabReferenceImageSize
    // is listed twice because Qt's meta-object records a method with a default argument once more
    // without that argument.
    const std::vector<Case> cases{
        {&Backend::staticMetaObject,
         "property BlockPresetCreator* blockPresetCreator read constant\n"
         "property CloudClient* cloudClient read constant\n"
         "property DeviceManager* deviceManager read constant\n"
         "property DeviceUiModel* device read constant\n"
         "property FootswitchDisplayUpdater* footswitchDisplayUpdater read constant\n"
         "property FootswitchFunctionExecutor* footswitchFunctionExecutor read constant\n"
         "property FootswitchUiModel* footswitchUiModel read constant\n"
         "property FrontPanel* frontPanel read constant\n"
         "property GlobalSettingsUiModel* globalSettings read constant\n"
         "property LocalBackupsModel* localBackupsModel read constant\n"
         "property LooperManager* looperManager read constant\n"
         "property MouseClicker* mouseClicker read constant\n"
         "property NodeCategoriesProvider* nodeCategoriesProvider read constant\n"
         "property NodesFilter* nodesWithoutParamsAssignmentFilter read constant\n"
         "property NodesFilter* splitMixAssignmentFilter read constant\n"
         "property PresetsManager* presetsManager read constant\n"
         "property ProcessorUtilizationProvider* processorUtilizationProvider read constant\n"
         "property ScenesManager* scenesManager read constant\n"
         "property SetlistsUiManager* setlistsManager read constant\n"
         "property SignalChainUiModel* signalChain read constant\n"
         "property SongsManager* songsManager read constant\n"
         "property Translator* translator read constant\n"
         "property UserIRs* userIRs read constant\n"
         "invokable void logCritical(QString message)\n"
         "invokable void logWarning(QString message)\n"
         "invokable void logInfo(QString message)\n"
         "invokable void logDebug(QString message)\n"
         "invokable QString generateErrorReport()\n"},
        {&ImageHelper::staticMetaObject, "invokable QSize getImageSize(QString path)\n"
                                         "invokable QSize getDualCabReferenceImageSize(bool useHardwareAsset)\n"
                                         "invokable QSize getDualCabReferenceImageSize()\n"
                                         "invokable QSize getWidestCabImageSize()\n"},
    };
    for (const Case& c : cases) {
        // The mismatch comes back as text and is compared with an empty string, so a failure
        // prints the difference itself along with the class name.
        EXPECT_EQ(surfaceMismatch(*c.meta, "QObject", QString::fromUtf8(c.golden)).toStdString(), "")
            << c.meta->className();
    }
}

// What QML sees after the registrations: an expression evaluated in a component that imports the
// modules, or the error of a component that may not be created.
class QmlProbe {
public:
    // Registration has to precede the first component, since imports are resolved when a component
    // is compiled. It applies to the whole process and is repeated by every probe.
    QmlProbe() {
        registerMetaTypes();
        registerQmlTypes();
    }

    // Wraps the expression in a small object and reads the result from its value property. If the
    // component does not compile, the error text is returned in place of the value, so the
    // caller's comparison fails and shows the reason. A misspelt enumeration name gives undefined,
    // whose text is empty and matches no number either.
    QVariant evaluate(const QString& expression) {
        QQmlComponent component(&engine_);
        component.setData(("import QtQml 2.15\nimport Velmar.Enums 1.0\nimport Velmar.Mailbox 1.0\n"
                           "QtObject { property var value: " +
                           expression + " }")
                              .toUtf8(),
                          QUrl());
        // The caller owns what create returns. The pointer is declared after the component, so the
        // object is deleted first, once its value has been copied out.
        std::unique_ptr<QObject> object(component.create());
        return object ? object->property("value") : QVariant(component.errorString());
    }

    // Tries to create one bare element of the type. An empty result means it was created;
    // otherwise the text tells a type that may not be created from a module that is not installed.
    QString creationError(const QString& module, const QString& type) {
        QQmlComponent component(&engine_);
        component.setData(("import QtQml 2.15\nimport " + module + " 1.0\n" + type + " {}").toUtf8(), QUrl());
        std::unique_ptr<QObject> object(component.create());
        return object ? QString() : component.errorString();
    }

private:
    // Shared by all evaluations of one probe. The components are locals of the methods, so they
    // are gone before the engine is.
    QQmlEngine engine_;
};

// Pins the numbers behind the names, because a value inserted in the middle of an enumeration
// would shift all those after it without any error on the QML side.
TEST(Registration, EnumerationValuesAreTheOnesQmlSees) {
    QmlProbe qml;
    const std::vector<std::pair<const char*, int>> cases{
        {"MusicalNote.Unknown", -1},
        {"MusicalNote.C", 0},
        {"MusicalNote.B", 11},
        {"TapLed.Off", 2},
        {"FootswitchColors.Default", 20},
        {"ExpPedalAssignmentType.Count", 5},
        {"EffectsModeLayout.Unknown", 2},
        {"PresetModeLayout.Unknown", 0},
        {"SongsModeLayout.Unknown", 0},
        {"Taper.Slow", 1},
        {"Selection.Factory", 1},
        {"Selection.Empty", 8},
        {"SignalPathTemplate.MicSplit", 11},
        {"PresetSceneSlot.BaseScene", 8},
        {"GroupType.Mix", 3},
        {"CloudCategory.Undefined", 8},
        {"LooperFunctionTypes.Reverse", 6},
        {"SwitchTypes.Momentary", 1},
        {"SwitchLink.D", 4},
        {"MailboxEventType.NoInternet", 1},
        {"WifiSecurity.WPA_WPA2_EAP", 4},
        {"PresetGenre.Showtune", 55},
        {"LayoutInfo.Hardware", 2},
        {"InputImpedance.Unknown", 7},
        {"ConnectionType.Unknown", 2},
        {"SceneChangeBehavior.Revert", 1},
        {"EventSeverity.Status", 3},
    };
    for (const auto& [expression, value] : cases) {
        const QVariant result = qml.evaluate(expression);
        // Compared as text, so it makes no difference whether the script engine hands back an
        // integer or a floating-point number: both turn 11 into "11".
        EXPECT_EQ(result.toString(), QString::number(value)) << expression;
    }
}

TEST(Registration, CreatableAndUncreatableTypes) {
    QmlProbe qml;
    struct Case {
        const char* module;
        const char* type;
        const char* error; // null: created
    };
    // The outcomes differ in kind: creatable types, types that exist only as members handed out by
    // C++, two types reachable only through attached properties with a message of their own, and a
    // module that the registrations leave out altogether.
    const std::vector<Case> cases{
        {"Velmar.Enums", "TapLed", nullptr},
        {"Velmar.Enums", "LayoutInfo", nullptr},
        {"Velmar.AppSettings", "AppSettings", nullptr},
        {"Velmar.Enums", "InputImpedance", "Element is not creatable."},
        {"Velmar.DeviceManager", "DeviceManager", "Element is not creatable."},
        {"Velmar.MouseClicker", "MouseClicker", "Element is not creatable."},
        {"Velmar.SignalChain", "SignalChainUiModel", "Element is not creatable."},
        {"Velmar.SignalChain", "NodeElement", nullptr},
        {"Velmar.DeviceUiModel", "DeviceUiModel", "Element is not creatable."},
        {"Velmar.Songs", "SongsManager", "Element is not creatable."},
        {"Velmar.Songs", "SongPresetFootswitchLedData", nullptr},
        {"Velmar.FrontPanel", "FootswitchFunctionExecutor", "Element is not creatable."},
        {"Velmar.FrontPanel", "FootswitchDisplayUpdater", "Element is not creatable."},
        {"Velmar.FrontPanel", "FootswitchUiModel", "Element is not creatable."},
        {"Velmar.PresetFootswitchAssignments", "PresetFootswitchAssignmentsExecutor", nullptr},
        {"Velmar.Setlists", "SetlistsUiManager", "Element is not creatable."},
        {"Velmar.PresetFootswitchAssignments", "FootswitchSceneFunction", nullptr},
        {"Velmar.PresetFootswitchAssignments", "AbstractFootswitchFunction", "Element is not creatable."},
        {"Velmar.ExpPedalAssignments", "ExpPedalParamFunction", "Element is not creatable."},
        {"Velmar.NodeCategoriesProvider", "NodeCategoriesProvider", nullptr},
        {"Velmar.UserIR", "UserIRCategoryModel", nullptr},
        {"Velmar.Translator", "Translator", "Element is not creatable."},
        {"Velmar.Joint", "Joint", "Joint is only available via attached properties."},
        {"Velmar.TestObject", "TestObject", "TestObject is only available via attached properties."},
        {"Velmar.InputPanel", "InputPanelMock", "module \"Velmar.InputPanel\" is not installed"},
    };
    for (const Case& c : cases) {
        const QString error = qml.creationError(c.module, c.type);
        if (c.error == nullptr) {
            EXPECT_TRUE(error.isEmpty()) << c.type << ": " << error.toStdString();
        } else {
            // Only a part of the message is compared, because the engine puts the position in the
            // source in front of the reason.
            EXPECT_TRUE(error.contains(c.error)) << c.type << ": " << error.toStdString();
        }
    }
}

// Qt looks up the arguments of a queued signal by the type name as written in its declaration. A
// missing name is reported only at run time and the slot is not called, so the compiler gives no
// help here.
TEST(Registration, QueuedTypesAndAliasesAreKnown) {
    registerMetaTypes();
    registerQmlTypes(); // registers the pointer types of the QML classes
    // An alias has to lead to the same id as the type behind it; merely being known would not be
    // enough, since values stored under one name are read back under the other.
    EXPECT_EQ(QMetaType::type("VelmarId"), QMetaType::type("std::string"));
    EXPECT_EQ(QMetaType::type("cloud::PresetId"), QMetaType::type("QString"));
    EXPECT_EQ(QMetaType::type("ControlsList"), qMetaTypeId<std::vector<vlx::ControlDataVariant>>());
    // The constant's name, not its value, is part of the registered name, because that is how a
    // signal declaration spells the array type.
    EXPECT_EQ(QMetaType::type("std::array<std::string,vlx::GlobalSettings::NUM_MIDI_CHANNELS>"),
              qMetaTypeId<vlx::GlobalSettings::MidiChannelNames>());
    // Every name the screens and the queued connections rely on.
    for (const char* name : {"std::string",
                             "std::monostate",
                             "std::vector<std::string>",
                             "std::vector<bool>",
                             "std::vector<vlx::BlockPresetData>",
                             "std::vector<vlx::PresetSlot>",
                             "std::vector<vlx::FavoriteSlot>",
                             "std::vector<vlx::PresetDisplayData>",
                             "vlx::PresetDisplayData",
                             "Selection::Choice",
                             "vlx::TabType",
                             "cloud::PresetData",
                             "cloud::PresetId",
                             "cloud::SignalPathData",
                             "cloud::UserId",
                             "CloudBackupRequest *",
                             "CloudRestoreRequest *",
                             "std::vector<cloud::PresetData>",
                             "PresetListExchangeInfo",
                             "QList<PresetListExchangeInfo>",
                             "SongDisplayInfo",
                             "QList<SongDisplayInfo>",
                             "PresetGenre::Genre",
                             "vlx::WifiStatus",
                             "vlx::WifiSecurity",
                             "vlx::WifiNetworkList",
                             "vlx::MixerOutputID",
                             "vlx::StereoOutputChannelSource",
                             "OutputChannelData",
                             "OutputChannelState",
                             "vlx::SignalChain",
                             "vlx::NodeData",
                             "vlx::TemplateType",
                             "MailboxEventType::Value",
                             "ControlsList",
                             "NodeId",
                             "std::vector<NodeId>",
                             "QVector<NodeId>",
                             "VelmarId",
                             "std::vector<QVariant>",
                             "vlx::DisplayDataVariant",
                             "vlx::DeviceInfo",
                             "std::vector<vlx::DeviceInfo>",
                             "ConnectionType::Type",
                             "std::vector<std::shared_ptr<Envelope>>",
                             "std::vector<AbstractFrontPanelItem *>",
                             "vlx::EncoderAddress",
                             "vlx::ParameterId",
                             "std::vector<OutputChannelMeter *>",
                             "vlx::GlobalSettings::TunerDisplay",
                             "vlx::GlobalSettings::LooperPosition",
                             "vlx::GlobalSettings::PresetFootswitchModeLayout",
                             "vlx::GlobalSettings::SongsFootswitchModeLayoutAuto",
                             "vlx::GlobalSettings::SongsLabelDisplay",
                             "vlx::GlobalSettings::EffectsFootswitchModeLayout",
                             "vlx::GlobalSettings::ModeLayout",
                             "vlx::GlobalSettings::TapLed",
                             "vlx::GlobalSettings::TapTempoMode",
                             "vlx::GlobalSettings::Outputs1Level",
                             "vlx::GlobalSettings::Outputs2Level",
                             "vlx::GlobalSettings::Outputs1",
                             "vlx::GlobalSettings::Outputs2",
                             "vlx::GlobalSettings::SampleRate",
                             "vlx::GlobalSettings::MidiOutThruMerge",
                             "vlx::GlobalSettings::MidiReceiveChannel",
                             "vlx::GlobalSettings::MidiReceiveClock",
                             "vlx::GlobalSettings::MidiOptions",
                             "vlx::GlobalSettings::ExpressionGlobalVolume",
                             "vlx::GlobalSettings::Expression1Polarity",
                             "vlx::GlobalSettings::Expression2Polarity",
                             "vlx::GlobalSettings::ExpressionToeSwitch",
                             "vlx::GlobalSettings::AmpControl1Polarity",
                             "vlx::GlobalSettings::AmpControl2Polarity",
                             "vlx::GlobalSettings::Loop3Level",
                             "vlx::GlobalSettings::Loop4Level",
                             "vlx::GlobalSettings::DefaultFootswitchColorActive",
                             "std::map<vlx::BVSGlobalEQBands, float>",
                             "vlx::FootswitchAssignments",
                             "vlx::FootswitchFunction",
                             "AssignmentSlot",
                             "vlx::ExpPedalAssignments",
                             "vlx::ExpPedalType",
                             "vlx::ExpressionPedalFunction",
                             "ExpPedalAssignmentSlot",
                             "ExpPedalAssignmentType::Type",
                             "std::vector<std::shared_ptr<AbstractExpPedalFunction>>",
                             "vlx::OutputType",
                             "vlx::OutputAssign",
                             "AbstractRegularParameter *",
                             "GroupType::Type",
                             "vlx::UserIRList",
                             "vlx::RgbColor",
                             "vlx::SongList",
                             "vlx::SongChangedList",
                             "vlx::SongPresetList",
                             "vlx::SongPresetChangedList",
                             "vlx::SetlistList",
                             "vlx::SetlistSongList",
                             "vlx::SetlistChangedList",
                             "vlx::SetlistSongRemovedList",
                             "vlx::SetlistSongChangedList",
                             "vlx::SetlistSongChangedListEntry",
                             "SlotNumber",
                             "LoadedPresetInfo",
                             "vlx::LooperData",
                             "vlx::UserEq",
                             "NodeAuditionData",
                             "vlx::OnLoadMidiMsgAssignments",
                             "vlx::OnLoadMidiMessageFunction",
                             "vlx::FootswitchAddress",
                             "vlx::LinkGroup",
                             "vlx::PresetListType",
                             "NodeDataIR",
                             "std::vector<MailboxEventType::Value>",
                             "vlx::SceneSlot",
                             "vlx::GlobalSettings::SceneChangeBehavior",
                             "std::map<std::string,std::vector<bool> >",
                             "std::array<std::string,vlx::GlobalSettings::NUM_MIDI_CHANNELS>",
                             "ParametricEqBandModel *",
                             "ParametricEqBandModel::FilterType",
                             "ParametricEqBandListModel::EqType",
                             "vlx::LooperInterface::LooperData",
                             "CloudBackupRequest *",
                             "CloudRestoreRequest *",
                             "AbstractRegularParameter *",
                             "std::map<vlx::BVSGlobalEQBands,float>"}) {
        // The lookup registers nothing by itself: a name that was not registered yields
        // UnknownType, and the message names the one that failed while the loop goes on to the
        // rest.
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
    }
}

} // namespace
