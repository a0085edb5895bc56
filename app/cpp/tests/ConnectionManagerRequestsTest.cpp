// What the connection manager sends to the simulated device: the status requests after a
// connect, and one table over the manager interfaces' requests and the request slots.

#include "RecordingDemoDevice.h"
#include "source/Core/ConnectionManager.h"

#include <functional>
#include <string>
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

struct RecordingFixture {
    FakeHidApi hid;
    DeviceInbox inbox;
    ConnectionManager manager{hid, RecordingDemoDevice::factory(inbox)};

    bool connect() {
        QSignalSpy established(&manager, &ConnectionManager::deviceConnectionEstablished);
        manager.onConnectDevice(vlx::makeDemoDeviceInfo());
        return established.wait(10000) && manager.isDeviceConnected();
    }

    std::vector<std::string> requestsAfter(std::size_t from, std::size_t count) {
        return ::requestsAfter(inbox, from, count);
    }
};

} // namespace

TEST(ConnectionManagerRequests, ConnectQueuesTheStatusRequestsInOrder) {
    RecordingFixture fixture;
    ASSERT_TRUE(fixture.connect());
    // The SDK's own data synchronisation (nine messages) runs before the connection is announced;
    // the status requests follow it. The product profile, the on-load MIDI messages, the signal chain and the
    // two assignment refreshes are answered by the SDK from its own state, without a message.
    const std::vector<std::string> expected = {
        "settingsMessage.currentFwRequest { dummy: true }",
        "presetMessage.presetListRequest { listEnum: 1 }", // user
        "presetMessage.presetListRequest { listEnum: 4 }", // factory
        "presetMessage.favoriteListRequest { dummy: true }",
        "presetMessage.presetListRequest { listEnum: 3 }", // cloud
        "userIRMessage.userIRListRequest { dummy: true }",
        "songMessage.songListRequest { dummy: true }",
        "setlistMessage.setlistListRequest { dummy: true }",
        "settingsMessage.userPreferencesRequest { dummy: true }",
        "settingsMessage.footswitchSettingsRequest { dummy: true }",
        "settingsMessage.inputSettingsRequest { dummy: true }",
        "settingsMessage.outputSettingsRequest { dummy: true }",
        "settingsMessage.expressionControlSettingsRequest { dummy: true }",
        "settingsMessage.usbSettingsRequest { dummy: true }",
        "settingsMessage.midiSettingsRequest { dummy: true }",
        "settingsMessage.bluetoothSettingsRequest { dummy: true }",
        "settingsMessage.internalSettingsRequest { dummy: true }",
        "presetMessage.currentPresetInfoRequest { dummy: true }",
        "presetMessage.sceneListRequest { dummy: true }",
        "presetMessage.currentSceneDataRequest { dummy: true }",
        "mixerMessage.allChannelsDisplayDataRequest { dummy: true }",
        "mixerMessage.allChannelsDisplayStateRequest { dummy: true }",
        "mixerMessage.globalEqDisplayInfoRequest { dummy: true }",
        "mixerMessage.reAmpModeRequest { dummy: true }",
        "mixerMessage.masterLevelInfoRequest { dummy: true }",
        "looperMessage.looperDataRequest { dummy: true }",
    };
    const std::size_t dataSync = 9;
    const std::vector<std::string> sent = fixture.requestsAfter(0, dataSync + expected.size());
    ASSERT_EQ(sent.size(), dataSync + expected.size());
    const std::vector<std::string> tail(sent.begin() + dataSync, sent.end());
    EXPECT_EQ(tail, expected);
}

// One row per operation: without a device it sends nothing; with one it sends the named
// request with its arguments in order.
TEST(ConnectionManagerRequests, EachOperationSendsItsRequestOnlyWhileConnected) {
    struct Row {
        const char* name;
        std::function<void(ConnectionManager&)> call;
        std::vector<std::string> expected;
    };
    const NodeId chorus("ACD_Chorus", "G3");
    const std::vector<Row> rows = {
        {"onMoveMyPreset",
         [](ConnectionManager& m) { m.onMoveMyPreset(3, 7); },
         {"presetMessage.moveUserPreset { oldSlot: 3 newSlot: 7 }"}},
        {"onCreatePreset loads then renames",
         [](ConnectionManager& m) { m.onCreatePreset(5); },
         {"presetMessage.loadPreset { tabEnum: 1 presetSlot: 5 }",
          "presetMessage.renameCurrentPreset { displayName: \"New Preset\" }"}},
        {"onSaveAsCurrentPreset renames then saves",
         [](ConnectionManager& m) { m.onSaveAsCurrentPreset(4, QStringLiteral("Crunch")); },
         {"presetMessage.renameCurrentPreset { displayName: \"Crunch\" }",
          "presetMessage.saveCurrentPreset { userSlot: 4 }"}},
        {"onWifiConnectToNetwork",
         [](ConnectionManager& m) { m.onWifiConnectToNetwork("home", vlx::WifiSecurity{3}, true, "pw"); },
         {"wifiMessage.wifiConnect { ssid: \"home\" security: 3 isHidden: true passphrase: \"pw\" }"}},
        {"onChannelSrcStateChanged",
         [](ConnectionManager& m) {
             m.onChannelSrcStateChanged(vlx::MixerOutputID{2}, vlx::StereoOutputChannelSource{1}, true);
         },

         {"mixerMessage.setChannelSourceState { idEnum: 2 sourceEnum: 1 isActive: true }"}},
        {"onSwitchTemplate",
         [](ConnectionManager& m) { m.onSwitchTemplate(SignalPathTemplate::Type{}); },
         {"presetMessage.switchTemplate { templateType: \"gtrSeries\" }"}},
        {"setLineInputGain",
         [](ConnectionManager& m) { static_cast<IOSettingsManager&>(m).setLineInputGain(12); },

         {"settingsMessage.lineInputGain { value: 12 originatorId: 1 }"}},
        {"setTunerReferenceFrequency",
         [](ConnectionManager& m) { m.setTunerReferenceFrequency(442); },
         {"tunerMessage.setTunerReferenceFrequency { referenceFrequency: 442 }"}},
        {"renameBlockPreset puts the name first",
         [](ConnectionManager& m) { m.renameBlockPreset(QStringLiteral("ACD_Chorus"), 2, QStringLiteral("Wide")); },

         {"presetMessage.renameBlockPreset { blockDisplayName: \"Wide\" index: 2 velmarId: \"ACD_Chorus\" }"}},
        {"saveBlockPreset",
         [chorus](ConnectionManager& m) { m.saveBlockPreset(chorus, QStringLiteral("Mine")); },
         {"presetMessage.saveBlockPreset { blockDisplayName: \"Mine\" nodeId: \"ACD_Chorus\" groupId: \"G3\" }"}},
        {"createScene from the base scene",
         [](ConnectionManager& m) { m.createScene("Verse", vlx::SceneSlot{8}); },

         {"presetMessage.createScene { sceneName: \"Verse\" }"}},
        {"createScene from a scene",
         [](ConnectionManager& m) { m.createScene("Verse", vlx::SceneSlot{2}); },
         {"presetMessage.createSceneFrom { sceneName: \"Verse\" sceneSlot: 2 }"}},
        {"setSceneEdit of FX loop 1",
         [](ConnectionManager& m) { m.setSceneEdit(NodeId("ACD_FxLoop1", "G1"), true); },
         {"presetMessage.setFxLoop1SceneEdit { enable: true }"}},
        {"setSceneEdit of a node",
         [chorus](ConnectionManager& m) { m.setSceneEdit(chorus, true); },
         {"presetMessage.setNodeSceneEdit { nodeId: \"ACD_Chorus\" groupId: \"G3\" sceneEditEnable: true }"}},
        {"moveSetlistSong",
         [](ConnectionManager& m) { m.moveSetlistSong(1, 2, 3); },
         {"setlistMessage.moveSetlistSong { setlistSlot: 1 oldSetlistSongSlot: 2 newSetlistSongSlot: 3 }"}},
        {"assignSongPreset",
         [](ConnectionManager& m) {
             m.assignSongPreset(1, 2, 3, vlx::SceneSlot{4}, QStringLiteral("Solo"), vlx::RgbColor{1}, vlx::RgbColor{2});
         },

         {"songMessage.assignSongPreset { songSlot: 1 songPresetSlot: 2 userPresetSlot: 3 footswitchLabel: \"Solo\" "
          "footswitchColor: 1 presetSceneSlot: 4 footswitchColorInactive: 2 }"}},
        {"sendDawReturnToZero released",
         [](ConnectionManager& m) { m.sendDawReturnToZero(false); },
         {"midiMessage.sendMidiNoteOn { note: 94 }"}},
        {"enableOutput sends three",
         [](ConnectionManager& m) {
             m.enableOutput(vlx::OutputType::ComboOutput, vlx::OutputAssign{true, false, true});
         },

         {"presetMessage.enableOutput1 { output: 1 }", "presetMessage.enableOutput2 { enable: true output: 1 }",
          "presetMessage.enableHeadphoneOutput { enable: true output: 1 }"}},
        {"playStop of the looper",
         [](ConnectionManager& m) { m.playStop(); },
         {"looperMessage.looperPlayStop { dummy: true }"}},
        {"removeUserIR", [](ConnectionManager& m) { m.removeUserIR(4); }, {"userIRMessage.removeUserIR { slot: 4 }"}},
        // The assignment adapter: FX-loop blocks of on/off functions travel in the device's group
        // "FxLoop"; the caller's function keeps "G1".
        {"setFootswitchAssignment",
         [](ConnectionManager& m) {
             vlx::FtswOnOffFunction function;
             function.nodes = {{"G1", "ACD_FxLoop1"}, {"G1", "ACD_Chorus"}};
             m.setFootswitchAssignment({vlx::FootswitchAddress{3}, 1}, function, true);
             EXPECT_EQ(function.nodes[0].groupId, "G1");
         },
         {R"(presetMessage.setFootswitchAssignment { footswitchAddress: 3 functionIndex: 1 functionJson: "{\"colorA\":3,\"colorB\":0,\"customLabel\":\"\",\"func\":\"on-off\",\"isActive\":true,\"linkGroup\":0,\"nodes\":[{\"groupId\":\"FxLoop\",\"nodeId\":\"ACD_FxLoop1\"},{\"groupId\":\"G1\",\"nodeId\":\"ACD_Chorus\"}],\"switchType\":0}" swap: true })"}},
        {"clearFootswitchAssignment",
         [](ConnectionManager& m) {
             m.clearFootswitchAssignment({vlx::FootswitchAddress{12}, 2});
         },
         {"presetMessage.clearFootswitchAssignment { footswitchAddress: 12 functionIndex: 2 }"}},
        {"addExpPedalAssignment",
         [](ConnectionManager& m) {
             vlx::ExpOnOffFunction function;
             function.groupId = "G1";
             function.nodeId = "ACD_FxLoop2";
             const vlx::ExpressionPedalFunction caller = function;
             m.addExpPedalAssignment(vlx::ExpPedalType::ToeSwitch, caller);
             EXPECT_EQ(std::get<vlx::ExpOnOffFunction>(caller).groupId, "G1");
         },
         {R"(presetMessage.addExpPedalAssignment { expPedalTypeEnum: 4 expPedalFuncJson: "{\"func\":\"on-off\",\"groupId\":\"FxLoop\",\"nodeId\":\"ACD_FxLoop2\"}" })"}},
        {"changeExpPedalAssignment keeps a parameter function's group",
         [](ConnectionManager& m) {
             vlx::ExpParamFunction function;
             function.groupId = "G1";
             function.nodeId = "ACD_FxLoop1";
             function.paramId = "level";
             function.heel = 0.0f;
             function.toe = 1.0f;
             function.valueType = "float";
             m.changeExpPedalAssignment({vlx::ExpPedalType::Exp2, 1}, function);
         },
         {R"(presetMessage.changeExpPedalAssignment { expPedalTypeEnum: 1 functionIndex: 1 functionJson: "{\"expAutoOff\":true,\"expAutoOn\":0,\"func\":\"param\",\"groupId\":\"G1\",\"heel\":0.0,\"liveMode\":false,\"nodeId\":\"ACD_FxLoop1\",\"paramId\":\"level\",\"taper\":\"t50\",\"toe\":1.0,\"valueType\":\"float\"}" })"}},
        {"removeExpPedalAssignment",
         [](ConnectionManager& m) {
             m.removeExpPedalAssignment({vlx::ExpPedalType::ExpMidi1, 3});
         },
         {"presetMessage.removeExpPedalAssignment { expPedalTypeEnum: 2 functionIndex: 3 }"}},
        {"sendMidiCCMessage",
         [](ConnectionManager& m) { m.sendMidiCCMessage(1, 2, 3); },
         {"midiMessage.sendMidiCC { channel: 1 cc: 2 value: 3 }"}},
        {"requestPresetLists",
         [](ConnectionManager& m) { m.requestPresetLists(); },
         {"presetMessage.presetListRequest { listEnum: 1 }", "presetMessage.favoriteListRequest { dummy: true }"}},
    };

    RecordingFixture fixture;
    // Without a device: nothing reaches the device, not even after it connects.
    for (const Row& row : rows) {
        row.call(fixture.manager);
    }
    ASSERT_TRUE(fixture.connect());
    fixture.requestsAfter(0, 35); // the data synchronisation and the status requests
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::size_t from = fixture.inbox.size();
        row.call(fixture.manager);
        EXPECT_EQ(fixture.requestsAfter(from, row.expected.size()), row.expected);
    }
}
