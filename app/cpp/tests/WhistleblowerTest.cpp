/*
 * Checks that Whistleblower turns the signals of the connection manager and of an announced core
 * into lines of the Generic log. The tests raise the signals by hand: announcing a core through
 * deviceConnectionEstablished makes the logger subscribe to the core's interfaces, and from then
 * on their signals write lines. GenericLogCapture collects these, and take returns and forgets
 * them, so each check sees just what came since the last one. Besides the text of the lines, the
 * tests cover reconnection, destruction in either order and on two threads, and keeping secrets
 * out.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FakeHidApi.h"
#include "GenericLogCapture.h"
#include "LinkTestSupport.h"
#include "Logging/AppLogger.h"
#include "SdkEvents/Whistleblower.h"
#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"

namespace {

using Lines = std::vector<std::string>;

// A core object whose worker never runs: the test raises its interfaces' signals itself.
struct ManualCore {
    // The core gets one end of a pipe made from the two queues below. The tests that need its
    // worker to act turn it by hand with runOnce.
    explicit ManualCore(vlx::ConnectionManager& manager)
        : core(manager, linktest::pipeEnd(toDevice, fromDevice), vlx::systemClock(), vlx::BrevikStomp::Worker::Manual) {
    }

    // Both queues must stay declared before the core: they have to exist when its constructor uses
    // them and must outlive it on destruction.
    vlx::FrameQueue toDevice{15};
    vlx::FrameQueue fromDevice{15};
    vlx::BrevikStomp core;
};

// The members are destroyed from the bottom up, so the logger goes before the manager it listens
// to, and the capture goes last, still there for the logger's closing line. A core made inside a
// test is gone before all of them, unless the test resets the logger itself.
class WhistleblowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a captured log, the tests that expect no lines would pass without proving
        // anything, so the whole test is skipped.
        if (!capture.attached()) {
            GTEST_SKIP() << "the Generic logger could not be created in this process";
        }
    }

    // Builds the logger and announces `core` to it; forgets the lines written so far.
    void attach(vlx::BrevikStomp& target) {
        // Built on the first call only; later calls announce further cores to the same logger,
        // which is what a reconnection looks like to it.
        if (!logger) {
            logger = std::make_unique<Whistleblower>(manager);
        }
        // Raises the manager's signal directly, with no device behind it. The lines dropped
        // afterwards are those of the logger's constructor and of this announcement.
        manager.deviceConnectionEstablished(&target);
        capture.take();
    }

    GenericLogCapture capture;
    FakeHidApi hid;
    vlx::ConnectionManager manager{hid};
    std::unique_ptr<Whistleblower> logger;
};

// The line is the exact text. Each printed argument stands in brackets followed by a space, so
// lines with arguments end in a space; with no argument to print, the line ends at "called".
struct EventCase {
    const char* name;
    std::function<void(vlx::BrevikStomp&)> emit;
    std::string line;
};

TEST_F(WhistleblowerTest, EachEventWritesItsLineOncePerEmission) {
    ManualCore connection(manager);
    attach(connection.core);

    vlx::LooperData looper;
    // Halves and whole numbers are exact as floats, so the expected two decimals do not depend on
    // rounding.
    looper.volume = 0.5f;
    looper.highPassFc = 80.0f;
    looper.lowPassFc = 12000.0f;
    looper.position = vlx::BVSLooperPosition::MicLinePost;
    looper.state = vlx::LooperState::S_DUB;

    // This type brings its own text form: 0.5 is printed as such, not as 0.50 like a plain float
    // argument.
    vlx::MeterDisplayData meter;
    meter.displayValue.name32 = "Level";
    meter.position = 0.5f;

    // Like looper and meter, captured by reference in the table, so it must outlive the loop that
    // runs the cases. The four numbers are channel, pc value, cc number and cc value, in that
    // order.
    vlx::OnLoadMidiMsgAssignments onLoad;
    onLoad.add({1, 2, 3, 4});

    // Each entry stands for a formatting rule. Large or nested data is left out or reduced to a
    // length or count: a backup of 1048576 bytes prints as [1048576]. Many enums print their type
    // and name, others just the name or the number. A value with no name still prints, with empty
    // braces, as PresetListType 9 does. Text is passed through as it is, so %s and braces in a
    // preset name must not be taken for format marks.
    const std::vector<EventCase> cases = {
        {"two unsigned", [](auto& c) { c.presetInterface.presetMoved(3, 7); },
         "PresetMoved called with parameters: [3] [7] "},
        {"name with brackets", [](auto& c) { c.tunerInterface.tunerInputsChanged(true, false); },
         "TunerInputsChanged [Line, Mic] called with parameters: [true] [false] "},
        {"bool not printed", [](auto& c) { c.tunerInterface.updateTunerDisplay(true); }, "UpdateTunerDisplay called"},
        {"no argument", [](auto& c) { c.presetInterface.presetLimitReached(); }, "PresetLimitReached called"},
        {"json left out",
         [](auto& c) { c.presetInterface.importPresetResponse("{\"name\":\"x\"}", vlx::PresetListType(1), 12); },
         "ImportPresetResponse called with parameters: [vlx::PresetListType {UserPresets}] [12] "},
        {"export json left out",
         [](auto& c) { c.presetInterface.exportPresetResponse("{}", vlx::PresetListType(9), 2); },
         "ExportPresetResponse called with parameters: [vlx::PresetListType {}] [2] "},
        {"preset data left out", [](auto& c) { c.presetInterface.currentPresetDataReceived("{big}"); },
         "CurrentPresetDataReceived called"},
        {"channel names left out", [](auto& c) { c.settingsInterface.allMidiChannelNamesChanged({}); },
         "AllMidiChannelNamesChanged called"},
        {"backup as length", [](auto& c) { c.backupInterface.backupTransmitSuccess(std::string(1048576, 'x')); },
         "BackupTransmitSuccess called with parameters: [1048576] "},
        {"sd files as count",
         [](auto& c) {
             // Three files print as [3]; their names do not reach the log.
             c.backupInterface.restoreFilesOnSdCardReceived({{"a"}, {"b"}, {"c"}});
         },
         "RestoreFilesOnSdCardReceived called with parameters: [3] "},
        {"float two decimals", [](auto& c) { c.presetInterface.presetLevelChanged(-3.5f); },
         "PresetLevelChanged called with parameters: [-3.50] "},
        {"signed int", [](auto& c) { c.settingsInterface.micInputGainChanged(-6); },
         "MicInputGainChanged called with parameters: [-6] "},
        {"user eq as number", [](auto& c) { c.mixerInterface.globalUserEqSet(vlx::UserEq(2)); },
         "GlobalUserEqSet called with parameters: [2] "},
        {"eleven brackets",
         [](auto& c) {
             // The output id prints as a bare number, but the map's key by its name, and the map's
             // true as 1. The trailing comma and space inside the map are part of the expected
             // text.
             c.mixerInterface.channelDisplayStateChanged(vlx::MixerOutputID(1), true, 0.25f, false, true, false, false,
                                                         true, false, {{vlx::StereoOutputChannelSource(1), true}},
                                                         true);
         },
         "ChannelDisplayStateChanged called with parameters: [1] [true] [0.25] [false] [true] [false] [false] [true] "
         "[false] [std::map {size=1, elements={Mic: 1, }}] [true] "},
        {"eq band map",
         [](auto& c) {
             // Floats inside a map print with six decimals, while the single float after it keeps
             // two.
             c.mixerInterface.globalEqDisplayInfoChanged({{vlx::BVSGlobalEQBands(0), -3.5f}}, 1.0f);
         },
         "GlobalEqDisplayInfoChanged called with parameters: [std::map {size=1, elements={_31Hz: -3.500000, }}] "
         "[1.00] "},
        {"looper position", [](auto& c) { c.looperInterface.bvsLooperPositionChanged(vlx::BVSLooperPosition(1)); },
         "LooperPositionChanged called with parameters: [vlx::BVSLooperPosition {InstrumentPost}] "},
        {"setting looper position",
         [](auto& c) { c.settingsInterface.looperPositionChanged(vlx::GlobalSettings::LooperPosition(1)); },
         "LooperPositionChanged called with parameters: [vlx::GlobalSettings::LooperPosition {InstrumentPost}] "},
        {"looper data in line format", [&looper](auto& c) { c.looperInterface.looperDataChanged(looper); },
         "LooperDataChanged called with parameters: [vlx::LooperData {volume=0.50, highPassFc=80.00, "
         "lowPassFc=12000.00, position=MicLinePost, state=S_DUB}] "},
        {"text unchanged, never a format",
         [](auto& c) { c.presetInterface.currentPresetInfoChanged("a]\n{%s}", true, false); },
         "CurrentPresetInfoChanged called with parameters: [a]\n{%s}] [true] [false] "},
        {"preset loaded", [](auto& c) { c.presetInterface.presetLoaded(vlx::TabType(5), 1, 2, 3, 4, 5, true); },
         "PresetLoaded called with parameters: [vlx::TabType {Songs}] [1] [2] [3] [4] [5] [true] "},
        {"display data", [&meter](auto& c) { c.presetInterface.parameterChanged("n", "p", "G1", meter, false); },
         "ParameterChanged called with parameters: [n] [p] [G1] [MeterDisplayData { Level, 0.5 }] [false] "},
        {"node data",
         [](auto& c) {
             // Only the first two fields of the node show; the nested data is left out.
             c.presetInterface.nodeInserted("G1", "amp1", "x", {"amp1", "AC30", {}});
         },
         "NodeInserted called with parameters: [G1] [amp1] [x] [vlx::NodeData = (*amp1, 'AC30')] "},
        {"favourite slots",
         [](auto& c) {
             c.presetInterface.favoritePresetListUpdate({0, 4});
         },
         "FavoritePresetListUpdate called with parameters: [std::vector {size=2, elements=[0, 4]}] "},
        {"favourite entries",
         [](auto& c) {
             // Of the five fields, the line holds the two slots and the name; the two 20s at the
             // end are not printed.
             c.presetInterface.favoriteListEntriesChanged({{1, 12, "Lead", 20, 20}});
         },
         "FavoriteListEntriesChanged called with parameters: [std::vector<vlx::FavoriteSlot> {size=1, slots: [\n"
         "\tvlx::FavoriteSlot {favoriteSlot=1, userSlot=12, displayName='Lead'}\n]}] "},
        {"block presets",
         [](auto& c) {
             // The two empty texts are left out, and the flags print as 0 and 1 rather than false
             // and true.
             c.presetInterface.blockPresetUpdated("AC30", {{"Clean", false, "", "", true}});
         },
         "BlockPresetUpdated called with parameters: [AC30] [std::vector<vlx::BlockPresetData> {size=1, slots: "
         "std::vector {size=1, elements=[BlockPreset {name=Clean, dualCabEnabled=0, favorite=1}]}}] "},
        {"scene", [](auto& c) { c.presetInterface.sceneLoaded(vlx::SceneSlot(8), "Base"); },
         "sceneLoaded called with parameters: [baseScene] [Base] "},
        {"output state", [](auto& c) { c.presetInterface.output1StateChanged(true, vlx::OutputType(1)); },
         "Output1StateChanged called with parameters: [true] [vlx::OutputType {ComboOutput}] "},
        {"footswitch cleared",
         [](auto& c) { c.presetInterface.footswitchAssignmentCleared(vlx::FootswitchAddress(10), 2); },
         "FootswitchAssignmentCleared called with parameters: [Footswitch 0 (A)] [2] "},
        {"pedal removed", [](auto& c) { c.presetInterface.expPedalAssignmentRemoved(vlx::ExpPedalType(0), -1); },
         "ExpPedalAssignmentRemoved called with parameters: [vlx::ExpPedalType {Exp1}] [-1] "},
        {"on-load message",
         [](auto& c) {
             c.presetInterface.onLoadMidiMsgAssignmentAdded({1, 2, 3, 4});
         },
         "onLoadMidiMsgAssignmentAdded called with parameters: [\n\tchannel: 1; pc value: 2; cc number: 3; cc value: "
         "4] "},
        {"on-load list", [&onLoad](auto& c) { c.presetInterface.onLoadMidiMsgAssignmentsUpdated(onLoad); },
         "onLoadMidiMsgAssignmentsUpdated called with parameters: [\n\tchannel: 1; pc value: 2; cc number: 3; cc "
         "value: 4] "},
        {"setting enum",
         [](auto& c) { c.settingsInterface.sceneChangeBehaviorChanged(vlx::GlobalSettings::SceneChangeBehavior(0)); },
         "SceneChangeBehaviorChanged called with parameters: [Retain] "},
        {"default colour",
         [](auto& c) {
             // The signal for the inactive colour carries a value of the Active enum type, so that
             // type's name is what the line shows.
             c.settingsInterface.defaultPresetFootswitchColorInactiveChanged(
                 vlx::GlobalSettings::DefaultFootswitchColorActive(2));
         },
         "DefaultPresetFootswitchColorInactiveChanged called with parameters: "
         "[vlx::GlobalSettings::DefaultFootswitchColorActive {Pink}] "},
        {"settings event of the preset share",
         [](auto& c) { c.settingsInterface.showFavoriteBlockPresetsChanged(false); },
         "ShowFavoriteBlockPresetsChanged called with parameters: [false] "},
        {"network forgotten", [](auto& c) { c.wifiInterface.wifiNetworkForgotten("Home", vlx::WifiSecurity(2)); },
         "NetworkForgotten called with parameters: [Home] [WEP] "},
        {"wifi status",
         [](auto& c) {
             // The printed order is not the field order: the first flag gives ON, the second "not
             // connected", and the empty address leaves nothing after "IP: ".
             c.wifiInterface.wifiStatusChanged({true, "m", false, "", "Home", vlx::WifiSecurity(1)});
         },
         "WifiStatusChanged called with parameters: [vlx::WifiStatus {ON, SSID: Home, None, not connected, MAC: m, "
         "IP: }] "},
        {"song preset assigned",
         [](auto& c) {
             // Scene slots count from 0 and their names from 1, so slot 0 prints as scene1; slot
             // 8, in the scene case above, is the base scene.
             c.songsInterface.songPresetAssigned(1, 2, 3, vlx::SceneSlot(0), "Verse", "V", vlx::RgbColor(3),
                                                 vlx::RgbColor(0));
         },
         "SongPresetAssigned called with parameters: [1] [2] [3] [scene1] [Verse] [V] [vlx::RgbColor {RedFull}] "
         "[vlx::RgbColor {Off}] "},
        {"song bpm", [](auto& c) { c.songsInterface.songBpmReceived(4, 120.0f); },
         "SongBpmReceived called with parameters: [4] [120.00] "},
        {"setlist change",
         [](auto& c) {
             // Only the number of each setlist is printed; its name is left out.
             c.setlistsInterface.setlistChanged({{3, "Gig"}});
         },
         "SetlistChanged called with parameters: [vlx::SetlistChangedList {std::vector {size=1, elements=[3]}}] "},
        {"setlist songs",
         [](auto& c) {
             c.setlistsInterface.setlistSongListReceived(2, {{5}, {6}});
         },
         "SetlistSongListReceived called with parameters: [2] [vlx::SetlistSongList {std::vector {size=2, "
         "elements=[5, 6]}}] "},
        {"user ir list",
         [](auto& c) {
             // The flag is not printed. The comma and two spaces behind the name belong to the
             // expected text.
             c.userIRInterface.userIRListReceived({{"Cab A", true}});
         },
         "UserIRListReceived called with parameters: [vlx::UserIRList: [ Cab A,  ]] "},
        {"user ir failure with name", [](auto& c) { c.userIRInterface.addUserIRFailed("big.wav"); },
         "AddUserIRFailed called with parameters: [big.wav] "},
        {"update", [](auto& c) { c.updateInterface.firmwareUpdateRequested(); }, "FirmwareUpdateRequested called"},
        {"backup progress", [](auto& c) { c.backupInterface.backupTransmitProgress(10, 3); },
         "BackupTransmitProgress called with parameters: [10] [3] "},
        {"mixer failure", [](auto& c) { c.mixerInterface.setChannelSoloStateFailed(); },
         "setChannelSoloStateFailed called"},
        {"preset failure", [](auto& c) { c.presetInterface.moveNodeFailed(); }, "moveNodeFailed called"},
        {"preset failure of import", [](auto& c) { c.presetInterface.importPresetFailed(); },
         "ImportPresetFailed called"},
        {"settings failure", [](auto& c) { c.settingsInterface.currentBPMRequestFailed(); },
         "currentBPMRequestFailed called"},
        {"wifi failure", [](auto& c) { c.wifiInterface.connectToNetworkFailedInvalidKey(); },
         "connectToNetworkFailedInvalidKey called"},
        {"backup failure", [](auto& c) { c.backupInterface.restoreFailed(); }, "restoreFailed called"},
        {"songs failure", [](auto& c) { c.songsInterface.setSongBpmActiveFailed(); }, "setSongBpmActiveFailed called"},
        {"setlists failure", [](auto& c) { c.setlistsInterface.removeSetlistSongFailed(); },
         "removeSetlistSongFailed called"},
    };

    // Each signal is raised twice and must give two equal lines: a double subscription would give
    // four, and a slot that works once would give one. As take empties the capture, a stray line
    // is charged to the case that wrote it.
    for (const auto& c : cases) {
        c.emit(connection.core);
        c.emit(connection.core);
        EXPECT_EQ(capture.take(), (Lines{c.line, c.line})) << c.name;
    }
}

// These signals have no line by intent, so a new entry for one of them in the logger makes this
// test fail. Some resemble logged ones: channelDisplayStateChanged writes a line,
// channelDisplayDataChanged does not.
TEST_F(WhistleblowerTest, SignalsOutsideTheTablesWriteNothing) {
    ManualCore connection(manager);
    attach(connection.core);
    auto& c = connection.core;

    c.presetInterface.presetError17();
    c.presetInterface.sceneMoved(vlx::SceneSlot(0), vlx::SceneSlot(1));
    c.presetInterface.activeDisplayParametersChanged({});
    c.looperInterface.looperFailure1();
    c.mixerInterface.mixerFailure13();
    c.mixerInterface.channelDisplayDataChanged(vlx::MixerOutputID(0), 1, 0.0f, 0.0f, false, false);
    c.mixerInterface.userEqNamesChanged("a", "b", "c", "d");
    c.settingsInterface.setShowSavePromptFailed();
    c.settingsInterface.setDefaultFootswitchColorActiveFailed();
    c.settingsInterface.footswitchLedsChanged(vlx::GlobalSettings::FootswitchLeds(1));
    c.settingsInterface.productIdReceived(vlx::GlobalSettings::ProductId(1));
    c.tunerInterface.tunerNoteStatusUpdated(3, 1.5f);
    c.tunerInterface.tunerReferenceFrequencySet(440);
    c.songsInterface.songError12();
    c.midiInterface.midiMessageAcknowledged();
    c.testInterface.loopbackReceived("ping");

    // One check for the whole group; if it fails, the printed lines name the signals responsible.
    EXPECT_EQ(capture.take(), Lines{});
}

TEST_F(WhistleblowerTest, ConnectionManagerEventsAndOwnLifetimeLines) {
    // Built here rather than through attach, which would throw away the constructor's line that is
    // checked next.
    logger = std::make_unique<Whistleblower>(manager);
    EXPECT_EQ(capture.take(), Lines{"__cdecl Whistleblower::Whistleblower(class vlx::ConnectionManager &) called"});

    manager.deviceConnectionFailed();
    manager.deviceCommunicationFailed();
    // The front panel line is written without a look at the object, so a null pointer has to be
    // accepted.
    manager.frontPanelConnectionEstablished(nullptr);
    manager.frontPanelConnectionFailed();
    manager.frontPanelCommunicationFailed();
    EXPECT_EQ(capture.take(), (Lines{"DeviceConnectionFailed called", "DeviceCommunicationFailed called",
                                     "FrontPanelConnectionEstablished called", "FrontPanelConnectionFailed called",
                                     "FrontPanelCommunicationFailed called"}));

    ManualCore connection(manager);
    // Raised before the connection is announced: not logged.
    connection.core.presetInterface.presetMoved(1, 2);
    EXPECT_EQ(capture.take(), Lines{});
    // Only now does the logger subscribe to the core; the announcement has a line of its own.
    manager.deviceConnectionEstablished(&connection.core);
    EXPECT_EQ(capture.take(), Lines{"DeviceConnectionEstablished called"});

    // The destructor writes this line itself, so the logger must still have a working log at that
    // point.
    logger.reset();
    EXPECT_EQ(capture.take(), Lines{"__cdecl Whistleblower::~Whistleblower(void) called"});
}

TEST_F(WhistleblowerTest, ReconnectionsNeverDoubleALine) {
    // Held by pointer so that the core can be destroyed in the middle of the test while the logger
    // lives on.
    auto first = std::make_unique<ManualCore>(manager);
    attach(first->core);
    // The same core announced again keeps one slot per signal.
    attach(first->core);
    // Two announcements, one line: the second replaced the subscriptions of the first instead of
    // adding to them.
    first->core.presetInterface.presetMoved(1, 2);
    EXPECT_EQ(capture.take(), Lines{"PresetMoved called with parameters: [1] [2] "});

    // A disconnection destroys the core object with its slots; the next one is subscribed afresh.
    first.reset();
    // Announcing this core makes the logger let go of the previous one, which no longer exists; it
    // must not touch the old signals while doing so. The failure signal shows that the other
    // interfaces are subscribed again too.
    ManualCore second(manager);
    attach(second.core);
    second.core.presetInterface.presetMoved(3, 4);
    second.core.wifiInterface.enableWifiFailed();
    EXPECT_EQ(capture.take(), (Lines{"PresetMoved called with parameters: [3] [4] ", "enableWifiFailed called"}));

    // A core object that is still alive when another is announced is no longer traced.
    ManualCore third(manager);
    attach(third.core);
    // The second core still works and raises its signal, but its slots were dropped when the third
    // was announced, so only [7] [8] appears.
    second.core.presetInterface.presetMoved(5, 6);
    third.core.presetInterface.presetMoved(7, 8);
    EXPECT_EQ(capture.take(), Lines{"PresetMoved called with parameters: [7] [8] "});
}

TEST_F(WhistleblowerTest, LoggerDestroyedBeforeTheCoreLeavesNoSlotBehind) {
    ManualCore connection(manager);
    attach(connection.core);
    // The reverse of the usual order: the logger goes while the core and the manager can still
    // raise signals, so its destructor has to undo its subscriptions to both.
    logger.reset();
    capture.take();

    // Under AddressSanitizer a slot left behind would touch the destroyed logger here.
    connection.core.presetInterface.presetMoved(1, 2);
    connection.core.mixerInterface.clearMutesFailed();
    // The manager's own signals must find no slot either; a surviving one would also subscribe to
    // the core again.
    manager.deviceConnectionEstablished(&connection.core);
    manager.deviceConnectionFailed();
    EXPECT_EQ(capture.take(), Lines{});
}

TEST_F(WhistleblowerTest, DestructionWhileConnectionsAreAnnouncedOnAnotherThread) {
    ManualCore connection(manager);
    // Built without attach, since the announcements are to come from the other thread alone.
    logger = std::make_unique<Whistleblower>(manager);
    std::atomic<bool> stop{false};
    std::atomic<int> announced{0};
    // Stands for the SDK's connect thread announcing connections while the GUI thread tears the
    // logger down: the slot must either finish before the destructor or find the logger gone.
    std::thread connectThread([&] {
        while (!stop.load()) {
            // The same core each time, so every turn makes the logger drop and renew its
            // subscriptions, which keeps the thread inside the slot for much of the time.
            manager.deviceConnectionEstablished(&connection.core);
            announced.fetch_add(1);
        }
    });
    // Three finished announcements show that the thread is in full swing before the logger is
    // destroyed.
    while (announced.load() < 3) {
        std::this_thread::yield();
    }
    logger.reset();
    // The first announcement to finish after this count may have begun before the logger was gone.
    // Waiting for three more means that at least two ran from start to end without it.
    const int afterDestruction = announced.load();
    while (announced.load() < afterDestruction + 3) {
        std::this_thread::yield();
    }
    stop = true;
    // Joined before the locals it uses by reference go out of scope; destroying a thread that is
    // still joinable would end the program.
    connectThread.join();

    // Drops what the announcements wrote while the logger lived. The signal after it shows that
    // none of them left a slot on the core.
    capture.take();
    connection.core.presetInterface.presetMoved(1, 2);
    EXPECT_EQ(capture.take(), Lines{});
}

TEST_F(WhistleblowerTest, NoSecretReachesTheLog) {
    ManualCore connection(manager);
    attach(connection.core);
    auto& c = connection.core;
    const std::string passphrase = "correct-horse-battery";
    const unsigned int pin = 482913;

    // The pin arrives as a signal argument and is masked: its line shows [***] in place of the
    // number.
    c.settingsInterface.bluetoothPairRequested(pin);
    // A request to the device, not a signal. It carries the passphrase into the core's queue, so
    // it is the sending path that is tested here.
    c.wifiInterface.connectToNetwork("Home", vlx::WifiSecurity(3), false, passphrase);
    c.wifiInterface.wifiStatusChanged({true, "m", true, "10.0.0.2", "Home", vlx::WifiSecurity(3)});
    c.wifiInterface.wifiNetworkListReceived({{"Home", vlx::WifiSecurity(3), true, true, 70}});
    // The queued request reaches the device's pipe through the worker.
    for (int turn = 0; turn < 5; ++turn) {
        // The worker is manual, so nothing leaves the queue until it is turned; without these
        // turns the request would never be processed and its path not tested.
        c.runOnce();
    }

    const Lines lines = capture.take();
    // An empty log would pass the search below without proving anything.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "BluetoothPairRequested called with parameters: [***] ");
    // Searches all lines, whichever signal or request wrote them. The pin is sought in decimal
    // digits, the form in which an unmasked number would be printed.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(passphrase), std::string::npos) << line;
        EXPECT_EQ(line.find(std::to_string(pin)), std::string::npos) << line;
    }
}

} // namespace
