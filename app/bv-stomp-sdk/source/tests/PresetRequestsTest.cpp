// The preset area's request road: PresetInterface requests through the task queue into
// PresetHandler's steps and out as envelopes, the steps that answer from the current-preset
// model, and the steps' refusals (bad group, unwritable JSON). No threads: the tests run the
// queued tasks themselves.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "AreaTestSupport.h"
#include "PresetMessage.pb.h"
#include "PresetTestSupport.h"
#include "VelmarMessageBVS.pb.h"
#include "source/Handlers/PresetHandler.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Shared/BuiltInModels.h"
#include "source/Shared/TaskQueue.h"

namespace {

using areatest::Envelope;
using vlx::GroupId;

// Whether another thread could take `mutex` now: false while anyone holds it.
bool isFree(std::mutex& mutex) {
    // The probe runs on a second thread because calling try_lock on a std::mutex that the calling
    // thread already holds is undefined behaviour. The get() blocks until that thread has
    // finished, so the captured reference stays valid for the whole probe.
    return std::async(std::launch::async,
                      [&mutex] {
                          // A failed try_lock means some thread holds the mutex, which may well be
                          // the caller itself. Nothing was acquired then, so nothing is released
                          // on this path.
                          if (!mutex.try_lock()) {
                              return false;
                          }
                          // The lock was taken only to test it and must be given back here, on the
                          // thread that took it. Otherwise the next user of the model would wait
                          // forever.
                          mutex.unlock();
                          return true;
                      })
        .get();
}

// Records the signals of the request steps into `log` as "name(...)" lines. A line raised while
// the current-preset model's mutex was held ends in " under the model lock".
void watchRequestSignals(areatest::EventLog& log, vlx::PresetInterface& preset, vlx::CurrentPresetModel& model) {
    // Each slot below gets its own copy of this lambda, but the copies refer to the same log and
    // model. Both must therefore outlive the connections.
    const auto record = [&log, &model](std::string line) {
        // The probe happens while the slot is running, so it sees the lock as it is at the moment
        // of the signal. A step that emits while holding the mutex gets a line with the suffix,
        // and an exact comparison with the expected lines then fails.
        if (!isFree(model.mutex)) {
            line += " under the model lock";
        }
        log.events.push_back(std::move(line));
    };
    // The connections are stored in the log beside the lines they write, so the tests need not
    // hold them.
    log.connections.emplace_back(
        preset.activeDisplayParametersChanged.connect([record](const std::vector<vlx::DisplayParameterData>& list) {
            std::string text;
            for (const auto& entry : list) {
                // The group is printed as its number, not its wire name: G2 with node amp and
                // parameter gain becomes "2/amp/gain", and SplitMix gives a leading 0. The
                // separator goes in front of each entry but the first, so an empty list prints as
                // "[]".
                text += (text.empty() ? "" : ", ") + areatest::toText(entry.groupId) + "/" + entry.nodeId + "/" +
                        entry.parameterId;
            }
            record("activeDisplayParametersChanged([" + text + "])");
        }));
    // The chain itself is ignored and only the flag is recorded, so these tests prove that the
    // signal was raised but not what the chain contained.
    log.connections.emplace_back(preset.signalChainUpdated.connect([record](const vlx::SignalChain&, bool sceneLoaded) {
        record("signalChainUpdated(" + areatest::toText(sceneLoaded) + ")");
    }));
    log.connections.emplace_back(
        preset.expPedalAssignmentsUpdated.connect([record](const vlx::ExpPedalAssignments& assignments) {
            // Only the Exp1 functions are counted. A function assigned to another pedal type
            // leaves this line at "exp1: 0".
            record("expPedalAssignmentsUpdated(exp1: " +
                   std::to_string(assignments.getFunctionCount(vlx::ExpPedalType::Exp1)) + ")");
        }));
    log.connections.emplace_back(
        preset.footswitchAssignmentsChanged.connect([record](const vlx::FootswitchAssignments& assignments) {
            // The assignments are a list of lists, so the count is the sum of the inner sizes. One
            // function on one footswitch gives "1 functions", however many inner lists are empty.
            std::size_t count = 0;
            for (const auto& list : assignments.getAssignments()) {
                count += list.size();
            }
            record("footswitchAssignmentsChanged(" + std::to_string(count) + " functions)");
        }));
    log.connections.emplace_back(
        preset.onLoadMidiMsgAssignmentsUpdated.connect([record](const vlx::OnLoadMidiMsgAssignments& assignments) {
            std::string text;
            for (const auto& message : assignments.messages()) {
                // The "ch" is wrapped in a std::string because the conditional yields a plain char
                // pointer, and two pointers cannot be added. Only the channel is shown: messages
                // on channels 3 and 9 print as "ch3, ch9".
                text += (text.empty() ? "" : ", ") + std::string("ch") + std::to_string(message.channel);
            }
            record("onLoadMidiMsgAssignmentsUpdated([" + text + "])");
        }));
    log.connections.emplace_back(preset.productProfileReceived.connect([record](const vlx::ProductProfile& profile) {
        std::string text;
        for (const auto& category : profile.effectCategories) {
            // Only the category names are listed. The models inside a category are not, so an
            // empty category such as Delay still shows up.
            text += (text.empty() ? "" : ", ") + category.categoryName;
        }
        record("productProfileReceived([" + text + "])");
    }));
    log.connections.emplace_back(preset.presetLevelChanged.connect(
        [record](float level) { record("presetLevelChanged(" + areatest::toText(level) + ")"); }));
}

// One complete setup for a single case: the interface, the handler and the link come from the base
// fixture, and the signals are already being recorded when the constructor returns. Tests build a
// new one per case so that queued tasks, model state and recorded lines cannot carry over.
struct PresetArea : areatest::AreaFixture<vlx::PresetInterface, vlx::PresetHandler> {
    // The handler translates with `translator` when one is given, else with the link's empty one.
    explicit PresetArea(bool connected = true, CddAcdTranslator* translator = nullptr)
        : AreaFixture(connected, translator) {
        // This runs in the constructor body, after the base and the reference members below are
        // initialised, so `preset` is already bound when the slots are connected to it.
        watchRequestSignals(log, preset, link.currentPresetModel);
    }

    // This is the link's own model, returned by reference. Changes a test makes through it are
    // what the handler's steps see when the tasks run.
    vlx::CurrentPresetModel& model() { return link.currentPresetModel; }

    // These two references only give the base fixture's members names that read better in the
    // tests. They own nothing.
    vlx::PresetInterface& preset = interface;
    areatest::EventLog& events = log;
};

// The compressed preset text of a message, or null when it carries none.
std::string* compressedPresetJson(PresetMessage& message) {
    // The switch follows the member set in the message's oneof. A further request that carries a
    // compressed text needs its own case here, or its text is compared in compressed form and the
    // expected body does not match.
    switch (message.type_case()) {
    case PresetMessage::kAddCloudPreset:
        // The pointer leads into the message passed in, so it can be used to rewrite the text in
        // place and is valid only as long as that message.
        return message.mutable_addcloudpreset()->mutable_presetjson();
    case PresetMessage::kImportPresetRequest:
        return message.mutable_importpresetrequest()->mutable_presetjson();
    case PresetMessage::kLoadPresetDetached:
        return message.mutable_loadpresetdetached()->mutable_presetjson();
    default:
        // Messages with any other member, or with none set, end up here, and the caller then
        // prints them unchanged.
        return nullptr;
    }
}

// The message's one-line text, with a compressed preset text shown decompressed.
std::string readable(PresetMessage message) {
    // The message was taken by value, so decompressing in place changes only this copy and the
    // captured envelope keeps its original bytes. The size passed is 65536, ample for the short
    // texts of the request table; the test with the long text decompresses for itself.
    if (std::string* compressed = compressedPresetJson(message)) {
        *compressed = linktest::lz4Text(*compressed, 1 << 16);
    }
    // The debug text leaves out a string field that is empty, which is why an unknown template
    // type is expected as "switchTemplate { }" with no field inside.
    return message.ShortDebugString();
}

// The cast lets tests build groups that the enum does not name, such as -1, 12 and 99, to reach
// the refusal paths.
GroupId group(std::int32_t value) {
    return static_cast<GroupId>(value);
}
// Lets the tables write scene slots as plain numbers. The same number is expected in the message,
// so scene(8) appears as "sceneSlot: 8".
vlx::SceneSlot scene(std::int32_t value) {
    return static_cast<vlx::SceneSlot>(value);
}
// Converts without a range check, as the two helpers above do. The number goes to the wire
// unchanged: footswitch(12) is expected as "footswitchAddress: 12".
vlx::FootswitchAddress footswitch(std::int32_t value) {
    return static_cast<vlx::FootswitchAddress>(value);
}

// Only the label is set; the other fields keep their defaults. Those defaults are part of the
// expected JSON in the request table (colorA 3, colorB 0, isActive true, linkGroup 0, switchType
// 0), so changing one of them means changing that text too.
vlx::FootswitchFunction tapFunction(std::string label) {
    vlx::FtswTapFunction tap;
    tap.customLabel = std::move(label);
    return tap;
}

// Sets only channel 1 and cc 11. The remaining values in the expected JSON (heel 0, toe 127, taper
// "t50", liveMode false) are the defaults of the type.
vlx::ExpressionPedalFunction midiPedalFunction() {
    vlx::ExpMidiFunction midi;
    midi.channel = 1;
    midi.cc = 11;
    return midi;
}

using Call = std::function<void(vlx::PresetInterface&)>;

// Table test with one row per request. A row gives the call, the number of the message member it
// must produce, that message's text and the signals it must raise. A new request is covered by
// adding a row; the loop after the table does the checking.
TEST(PresetRequests, EveryRequestSendsItsMemberWithItsFieldsOrAnswersFromTheModel) {
    struct Case {
        const char* name;
        // The rows use generic lambdas, which become concrete when they are stored in this
        // std::function taking a PresetInterface.
        Call call;
        int member; // 0: nothing is sent
        std::string body;
        // Left empty, this still demands something: the loop compares it for every row, so a
        // request with no events listed must raise none of the watched signals.
        std::vector<std::string> events = {};
    };
    // String arguments are temporaries or are overwritten right after the call: the task must
    // hold its own copies.
    const std::vector<Case> cases = {
        // Loads: the tab and the slots that the method fills in.
        {"loadUserPreset", [](auto& p) { p.loadUserPreset({7}); }, 10, "loadPreset { tabEnum: 1 presetSlot: 7 }"},
        {"loadFavoritePreset", [](auto& p) { p.loadFavoritePreset({3}); }, 10,
         "loadPreset { tabEnum: 2 presetSlot: 3 }"},
        {"loadCloudPreset", [](auto& p) { p.loadCloudPreset({4}); }, 10, "loadPreset { tabEnum: 3 presetSlot: 4 }"},
        {"loadFactoryPreset", [](auto& p) { p.loadFactoryPreset({5}); }, 10, "loadPreset { tabEnum: 4 presetSlot: 5 }"},
        {"loadSongPreset", [](auto& p) { p.loadSongPreset({2}, {3}, {9}); }, 10,
         "loadPreset { tabEnum: 5 songSlot: 2 songPresetSlot: 3 presetSlot: 9 }"},
        {"loadSetlistSongPreset", [](auto& p) { p.loadSetlistSongPreset({1}, {2}, {3}, {4}, {5}); }, 10,
         "loadPreset { tabEnum: 6 setlistSlot: 1 setlistSongSlot: 2 songSlot: 3 songPresetSlot: 4 presetSlot: 5 }"},
        {"loadCloudPresetDetached", [](auto& p) { p.loadCloudPresetDetached(std::string(R"({"name":"Air"})")); }, 80,
         R"(loadPresetDetached { tabEnum: 3 presetJson: "{\"name\":\"Air\"}" })"},
        // Lists.
        {"getUserPresetList", [](auto& p) { p.getUserPresetList(); }, 4, "presetListRequest { listEnum: 1 }"},
        {"getFactoryPresetList", [](auto& p) { p.getFactoryPresetList(); }, 4, "presetListRequest { listEnum: 4 }"},
        {"getCloudPresetList", [](auto& p) { p.getCloudPresetList(); }, 4, "presetListRequest { listEnum: 3 }"},
        {"getFavoritePresetList", [](auto& p) { p.getFavoritePresetList(); }, 6, "favoriteListRequest { dummy: true }"},
        {"getCurrentPresetInfo", [](auto& p) { p.getCurrentPresetInfo(); }, 1,
         "currentPresetInfoRequest { dummy: true }"},
        {"getCurrentPresetData", [](auto& p) { p.getCurrentPresetData(); }, 78,
         "currentPresetDataJsonRequest { dummy: true }"},
        {"getNextEmptyPresetSlot", [](auto& p) { p.getNextEmptyPresetSlot(12); }, 81,
         "requestNextEmptyPresetSlot { afterSlot: 12 }"},
        // User presets, favourites and cloud presets.
        {"saveCurrentPreset", [](auto& p) { p.saveCurrentPreset({8}); }, 14, "saveCurrentPreset { userSlot: 8 }"},
        {"clearUserPreset", [](auto& p) { p.clearUserPreset({6}); }, 15, "clearUserPreset { userSlot: 6 }"},
        {"moveUserPreset", [](auto& p) { p.moveUserPreset({2}, {5}); }, 16, "moveUserPreset { oldSlot: 2 newSlot: 5 }"},
        {"renameCurrentPreset", [](auto& p) { p.renameCurrentPreset({std::string("Lead")}); }, 13,
         R"(renameCurrentPreset { displayName: "Lead" })"},
        {"addFavoritePreset", [](auto& p) { p.addFavoritePreset({11}); }, 19, "addFavorite { presetSlot: 11 }"},
        {"moveFavoritePreset", [](auto& p) { p.moveFavoritePreset({1}, {3}); }, 20,
         "moveFavorite { oldSlot: 1 newSlot: 3 }"},
        {"removeFavoritePreset", [](auto& p) { p.removeFavoritePreset({11}); }, 21,
         "removeFavorite { presetSlot: 11 }"},
        {"addCloudPreset",
         [](auto& p) {
             std::string text = R"({"name":"Sky"})";
             // Passed as a named variable, not a temporary, so that it can be changed while the
             // task is still queued. If the task kept a reference, the message would carry
             // "overwritten" instead of the Sky text.
             p.addCloudPreset(text);
             text.assign("overwritten");
         },
         17, R"(addCloudPreset { presetJson: "{\"name\":\"Sky\"}" })"},
        {"removeCloudPreset", [](auto& p) { p.removeCloudPreset({2}); }, 18, "removeCloudPreset { cloudSlot: 2 }"},
        {"exportPreset", [](auto& p) { p.exportPreset(vlx::PresetListType::FactoryPresets, 9); }, 115,
         "exportPresetRequest { listEnum: 4 presetSlot: 9 }"},
        {"importPreset", [](auto& p) { p.importPreset(std::string(R"({"name":"Mine"})")); }, 117,
         R"(importPresetRequest { presetJson: "{\"name\":\"Mine\"}" })"},
        // Parameters, in their wire form.
        {"changeParameterWire string",
         [](auto& p) {
             std::string value = "ACD_Cab412";
             // Same check as for addCloudPreset, here for the string value of a parameter, while
             // the group, node and parameter names are temporaries that are gone before the task
             // runs.
             p.changeParameterWire(std::string("G2"), std::string("cab1"), std::string("cabId"), value);
             value.assign("overwritten");
         },
         12, R"(changeParameter { groupId: "G2" nodeId: "cab1" parameterId: "cabId" stringVal: "ACD_Cab412" })"},
        {"changeParameterWire int", [](auto& p) { p.changeParameterWire(std::string("M1"), "eq1", "band", 3); }, 12,
         R"(changeParameter { groupId: "M1" nodeId: "eq1" parameterId: "band" intVal: 3 })"},
        {"changeParameterWire float",
         [](auto& p) { p.changeParameterWire(std::string("SplitMix"), "mix1", "panA", 0.25f); }, 12,
         R"(changeParameter { groupId: "SplitMix" nodeId: "mix1" parameterId: "panA" floatVal: 0.25 })"},
        {"changeParameterWire bool", [](auto& p) { p.changeParameterWire(std::string("G7"), "amp", "bypass", true); },
         12, R"(changeParameter { groupId: "G7" nodeId: "amp" parameterId: "bypass" boolVal: true })"},
        // A node the current preset does not hold: nothing to translate, nothing sent.
        {"changeParameter of an unknown node",
         [](auto& p) { p.changeParameter(GroupId::G1, "nowhere", "gain", vlx::KnobDisplayData{}); }, 0, ""},
        // Nodes and groups, each group as its wire string.
        {"insertNode", [](auto& p) { p.insertNode(GroupId::G3, "amp1", "ACD_Plexi"); }, 34,
         R"(insertNode { groupId: "G3" nodeIdInsertLocation: "amp1" velmarId: "ACD_Plexi" })"},
        {"insertNodeAtBlockIndex", [](auto& p) { p.insertNodeAtBlockIndex(GroupId::M4, "eq", "ACD_Eq", 2); }, 99,
         R"(insertNodeAtBlockIndex { groupId: "M4" nodeIdInsertLocation: "eq" velmarId: "ACD_Eq" index: 2 })"},
        {"removeNode", [](auto& p) { p.removeNode(GroupId::SplitMix, "split2"); }, 35,
         R"(removeNode { destGroup: "SplitMix" nodeToRemove: "split2" })"},
        {"moveNode", [](auto& p) { p.moveNode(GroupId::G1, GroupId::M2, "drive", "amp"); }, 37,
         R"(moveNode { sourceGroup: "G1" destGroup: "M2" nodeIdToMove: "drive" nodeIdInsertLocation: "amp" })"},
        {"replaceNode", [](auto& p) { p.replaceNode(GroupId::G5, "amp", "ACD_Twin"); }, 39,
         R"(replaceNode { destGroup: "G5" nodeIdToReplace: "amp" velmarId: "ACD_Twin" })"},
        {"replaceNodeWithBlock", [](auto& p) { p.replaceNodeWithBlock(GroupId::G6, "amp", "ACD_Twin", 4); }, 100,
         R"(replaceNodeWithBlock { destGroup: "G6" nodeIdToReplace: "amp" velmarId: "ACD_Twin" index: 4 })"},
        {"undoReplaceNode", [](auto& p) { p.undoReplaceNode(std::string(R"({"n":1})"), GroupId::M3, "amp"); }, 121,
         R"(undoReplaceNode { originalNodeJson: "{\"n\":1}" groupId: "M3" currentNodeIdToReplace: "amp" })"},
        {"getNodeJson", [](auto& p) { p.getNodeJson(GroupId::G2, "delay"); }, 119,
         R"(nodeJsonRequest { groupId: "G2" nodeId: "delay" })"},
        {"pasteBlock", [](auto& p) { p.pasteBlock("rev", GroupId::M1, std::string(R"({"p":2})")); }, 132,
         R"(PasteBlock { nodeId: "rev" groupId: "M1" nodeJson: "{\"p\":2}" })"},
        {"getNodeDefaultDisplayNames", [](auto& p) { p.getNodeDefaultDisplayNames("ACD_Plexi"); }, 95,
         R"(nodeDefaultDisplayNamesRequest { velmarId: "ACD_Plexi" })"},
        // Template names, converted before posting; an unknown type travels as "".
        {"switchTemplate gtrSeries", [](auto& p) { p.switchTemplate(vlx::TemplateType::gtrSeries); }, 43,
         R"(switchTemplate { templateType: "gtrSeries" })"},
        {"switchTemplate gtrMicMix2", [](auto& p) { p.switchTemplate(vlx::TemplateType::gtrMicMix2); }, 43,
         R"(switchTemplate { templateType: "gtrMicMix2" })"},
        {"switchTemplate micSplit", [](auto& p) { p.switchTemplate(vlx::TemplateType::micSplit); }, 43,
         R"(switchTemplate { templateType: "micSplit" })"},
        {"switchTemplate unknown", [](auto& p) { p.switchTemplate(static_cast<vlx::TemplateType>(12)); }, 43,
         "switchTemplate { }"},
        // Block presets.
        {"saveBlockPreset", [](auto& p) { p.saveBlockPreset(std::string("Warm"), "amp", GroupId::G4); }, 92,
         R"(saveBlockPreset { blockDisplayName: "Warm" nodeId: "amp" groupId: "G4" })"},
        {"renameBlockPreset", [](auto& p) { p.renameBlockPreset(std::string("Hot"), 3, "ACD_Plexi"); }, 93,
         R"(renameBlockPreset { blockDisplayName: "Hot" index: 3 velmarId: "ACD_Plexi" })"},
        {"removeBlockPreset", [](auto& p) { p.removeBlockPreset(2, "ACD_Plexi"); }, 94,
         R"(removeBlockPreset { index: 2 velmarId: "ACD_Plexi" })"},
        {"moveBlockPreset", [](auto& p) { p.moveBlockPreset(1, 4, "ACD_Plexi"); }, 123,
         R"(moveBlockPreset { oldIndex: 1 newIndex: 4 velmarId: "ACD_Plexi" })"},
        {"updateBlockPreset", [](auto& p) { p.updateBlockPreset(5, "amp", GroupId::G2); }, 124,
         R"(updateBlockPreset { index: 5 nodeId: "amp" groupId: "G2" })"},
        {"setBlockPresetFavorite", [](auto& p) { p.setBlockPresetFavorite(6, "ACD_Plexi", true); }, 142,
         R"(setFavoriteBlockPreset { velmarId: "ACD_Plexi" blockIndex: 6 favorite: true })"},
        {"setOnLoadDefault", [](auto& p) { p.setOnLoadDefault(2, "ACD_Plexi"); }, 97,
         R"(setOnLoadDefault { index: 2 velmarId: "ACD_Plexi" })"},
        {"requestAllBlockPresets", [](auto& p) { p.requestAllBlockPresets(); }, 135,
         "requestAllBlockPresets { dummy: true }"},
        // Scenes.
        {"createScene",
         [](auto& p) {
             std::string name = "Chorus";
             p.createScene(name);
             // The task has not run yet at this point, so the expected "Chorus" proves that the
             // name was copied when the request was made.
             name.assign("overwritten");
         },
         103, R"(createScene { sceneName: "Chorus" })"},
        {"createSceneFrom", [](auto& p) { p.createSceneFrom(std::string("Verse"), scene(2)); }, 131,
         R"(createSceneFrom { sceneName: "Verse" sceneSlot: 2 })"},
        {"deleteScene", [](auto& p) { p.deleteScene(scene(3)); }, 105, "deleteScene { sceneSlot: 3 }"},
        {"loadScene", [](auto& p) { p.loadScene(scene(8)); }, 101, "loadScene { sceneSlot: 8 }"},
        {"moveScene", [](auto& p) { p.moveScene(scene(1), scene(4)); }, 128,
         "moveScene { oldSceneSlot: 1 newSceneSlot: 4 }"},
        {"setSceneName", [](auto& p) { p.setSceneName(scene(5), std::string("Solo")); }, 109,
         R"(setSceneName { sceneSlot: 5 sceneName: "Solo" })"},
        {"setNodeSceneEdit", [](auto& p) { p.setNodeSceneEdit(GroupId::M2, "comp", true); }, 107,
         R"(setNodeSceneEdit { nodeId: "comp" groupId: "M2" sceneEditEnable: true })"},
        {"setFxLoop1SceneEdit", [](auto& p) { p.setFxLoop1SceneEdit(true); }, 111,
         "setFxLoop1SceneEdit { enable: true }"},
        {"setFxLoop2SceneEdit", [](auto& p) { p.setFxLoop2SceneEdit(true); }, 113,
         "setFxLoop2SceneEdit { enable: true }"},
        {"setSceneAmpControl1", [](auto& p) { p.setSceneAmpControl1(true); }, 133,
         "setSceneAmpControl1 { isActive: true }"},
        {"setSceneAmpControl2", [](auto& p) { p.setSceneAmpControl2(true); }, 134,
         "setSceneAmpControl2 { isActive: true }"},
        {"requestSceneList", [](auto& p) { p.requestSceneList(); }, 126, "sceneListRequest { dummy: true }"},
        {"requestCurrentSceneData", [](auto& p) { p.requestCurrentSceneData(); }, 127,
         "currentSceneDataRequest { dummy: true }"},
        // Assignments: functions as compact, key-sorted JSON.
        {"addExpPedalAssignment",
         [](auto& p) {
             // The three values are the function kind, the node id and the group. In the JSON they
             // come out sorted by key, so groupId stands before nodeId although it was given last.
             p.addExpPedalAssignment(vlx::ExpPedalType::Exp2, vlx::ExpOnOffFunction{"on-off", "drive1", "G2"});
         },
         56,
         R"(addExpPedalAssignment { expPedalTypeEnum: 1 expPedalFuncJson: "{\"func\":\"on-off\",\"groupId\":\"G2\",\"nodeId\":\"drive1\"}" })"},
        {"changeExpPedalAssignment",
         [](auto& p) { p.changeExpPedalAssignment(vlx::ExpPedalType::ToeSwitch, 2, midiPedalFunction()); }, 60,
         R"(changeExpPedalAssignment { expPedalTypeEnum: 4 functionIndex: 2 functionJson: "{\"cc\":11,\"channel\":1,\"func\":\"midi\",\"heel\":0,\"liveMode\":false,\"taper\":\"t50\",\"toe\":127}" })"},
        {"removeExpPedalAssignment", [](auto& p) { p.removeExpPedalAssignment(vlx::ExpPedalType::ExpMidi1, 1); }, 57,
         "removeExpPedalAssignment { expPedalTypeEnum: 2 functionIndex: 1 }"},
        {"addOnLoadMidiMsgAssignment",
         [](auto& p) {
             // The four numbers are channel, pcValue, ccNumber and ccValue in that order. {2, 5,
             // 7, 64} therefore becomes channel 2, pcValue 5, ccNumber 7, ccValue 64, while the
             // JSON lists them alphabetically, starting with ccNumber.
             p.addOnLoadMidiMsgAssignment({2, 5, 7, 64});
         },
         83,
         R"(addOnLoadMidiMsgAssignment { onLoadMidiMsgFuncJson: "{\"ccNumber\":7,\"ccValue\":64,\"channel\":2,\"pcValue\":5}" })"},
        {"changeOnLoadMidiMsgAssignment",
         [](auto& p) {
             // Zeros are written out in this JSON, unlike an empty string field in the message
             // text, so the three zero values must appear in the expected body.
             p.changeOnLoadMidiMsgAssignment(3, {1, 0, 0, 0});
         },
         87,
         R"(changeOnLoadMidiMsgAssignment { messageIndex: 3 messageJson: "{\"ccNumber\":0,\"ccValue\":0,\"channel\":1,\"pcValue\":0}" })"},
        {"removeOnLoadMidiMsgAssignment", [](auto& p) { p.removeOnLoadMidiMsgAssignment(4); }, 85,
         "removeOnLoadMidiMsgAssignment { messageIndex: 4 }"},
        {"setFootswitchAssignment",
         [](auto& p) {
             vlx::FootswitchFunction function = tapFunction("Tap");
             p.setFootswitchAssignment(footswitch(12), 1, function, true);
             // The whole function object is replaced while the task waits. The message must still
             // show the label "Tap", so the task needs a copy of the function and not just of its
             // label.
             function = tapFunction("overwritten");
         },
         54,
         R"(setFootswitchAssignment { footswitchAddress: 12 functionIndex: 1 functionJson: "{\"colorA\":3,\"colorB\":0,\"customLabel\":\"Tap\",\"func\":\"tap\",\"isActive\":true,\"linkGroup\":0,\"switchType\":0}" swap: true })"},
        {"clearFootswitchAssignment", [](auto& p) { p.clearFootswitchAssignment(footswitch(3), 2); }, 55,
         "clearFootswitchAssignment { footswitchAddress: 3 functionIndex: 2 }"},
        {"setExpAutoOffTime", [](auto& p) { p.setExpAutoOffTime(450.5f); }, 89,
         "setExpAutoOffTime { expAutoOffTimeMS: 450.5 }"},
        // Preset settings.
        {"enableFxLoop1", [](auto& p) { p.enableFxLoop1(true); }, 45, "enableFxLoop1 { enable: true }"},
        {"enableFxLoop2", [](auto& p) { p.enableFxLoop2(true); }, 46, "enableFxLoop2 { enable: true }"},
        {"setFxLoop1Bypass", [](auto& p) { p.setFxLoop1Bypass(true); }, 49, "setFxLoop1Bypass { bypass: true }"},
        {"setFxLoop2Bypass", [](auto& p) { p.setFxLoop2Bypass(true); }, 50, "setFxLoop2Bypass { bypass: true }"},
        {"enableHeadphoneOutput", [](auto& p) { p.enableHeadphoneOutput(true, vlx::OutputType::USB12Input); }, 70,
         "enableHeadphoneOutput { enable: true output: 2 }"},
        {"enableOutput1", [](auto& p) { p.enableOutput1(true, vlx::OutputType::ComboOutput); }, 71,
         "enableOutput1 { enable: true output: 1 }"},
        {"enableOutput2", [](auto& p) { p.enableOutput2(true, vlx::OutputType::USB12Input); }, 72,
         "enableOutput2 { enable: true output: 2 }"},
        {"setAmpControl1", [](auto& p) { p.setAmpControl1(true); }, 62, "setAmpControl1 { isActive: true }"},
        {"setAmpControl2", [](auto& p) { p.setAmpControl2(true); }, 63, "setAmpControl2 { isActive: true }"},
        {"setPresetSpillover", [](auto& p) { p.setPresetSpillover(true); }, 66,
         "setPresetSpillover { isActive: true }"},
        {"setPresetImpedanceMode", [](auto& p) { p.setPresetImpedanceMode(std::string("1M")); }, 68,
         R"(setPresetInputImpedanceMode { presetInputImpedanceMode: "1M" })"},
        {"setPresetFootswitchColorActive", [](auto& p) { p.setPresetFootswitchColorActive(vlx::RgbColor::GreenFull); },
         137, "setPresetFootswitchColorActive { value: 9 }"},
        {"setPresetFootswitchColorInactive",
         [](auto& p) { p.setPresetFootswitchColorInactive(vlx::RgbColor::BlueDimmed); }, 139,
         "setPresetFootswitchColorInactive { value: 14 }"},
        {"setPresetLevel",
         [](auto& p) { p.setPresetLevel(0.5f); },
         76,
         "setPresetLevel { presetLevel: 0.5 }",
         {"presetLevelChanged(0.5)"}},
        // Answers from the model, before any preset data has arrived.
        {"activateDisplayParameter",
         [](auto& p) { p.activateDisplayParameter(GroupId::M1, std::string("comp"), std::string("threshold"), {}); },
         0,
         "",
         {"activeDisplayParametersChanged([8/comp/threshold])"}},
        {"disableAllActiveDisplayParameters",
         [](auto& p) { p.disableAllActiveDisplayParameters(); },
         0,
         "",
         {"activeDisplayParametersChanged([])"}},
        {"getCurrentSignalChain", [](auto& p) { p.getCurrentSignalChain(); }, 0, "", {"signalChainUpdated(false)"}},
        {"getExpPedalAssignments",
         [](auto& p) { p.getExpPedalAssignments(); },
         0,
         "",
         {"expPedalAssignmentsUpdated(exp1: 0)"}},
        {"getFootswitchAssignments",
         [](auto& p) { p.getFootswitchAssignments(); },
         0,
         "",
         {"footswitchAssignmentsChanged(0 functions)"}},
        {"getOnLoadMidiMsgAssignments",
         [](auto& p) { p.getOnLoadMidiMsgAssignments(); },
         0,
         "",
         {"onLoadMidiMsgAssignmentsUpdated([])"}},
        {"getProductProfile", [](auto& p) { p.getProductProfile(); }, 0, "", {"productProfileReceived([])"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new area per row matters because some requests change the model: a level or display
        // parameter left by one row could alter what a later row raises.
        PresetArea area;
        c.call(area.preset);
        // The call may only queue a task. Sending or signalling here would mean that the work was
        // done on the caller's thread, outside the order of the queue.
        EXPECT_TRUE(area.sent().empty()) << "sent before the worker ran the task";
        EXPECT_TRUE(area.events.take().empty()) << "signalled before the worker ran the task";
        // The queued task runs here on the test's own thread, so the results can be read on the
        // next lines without waiting.
        area.runTasks();
        const std::vector<Envelope> sent = area.sent();
        // A row with member 0 needs its own branch because there is no envelope to index. Its
        // `body` is not looked at.
        if (c.member == 0) {
            EXPECT_TRUE(sent.empty());
        } else {
            // An ASSERT guards the index below. It leaves the whole test when it fails, so rows
            // after the failing one are not run, whereas the EXPECT checks let the loop go on.
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].batchstatus(), 0);
            ASSERT_TRUE(sent[0].has_presetmessage());
            // The oneof case has the value of the member's field number in the message definition,
            // so the table pins the wire numbers themselves. Renumbering a member breaks its row
            // even if the name stays.
            EXPECT_EQ(static_cast<int>(sent[0].presetmessage().type_case()), c.member);
            EXPECT_EQ(readable(sent[0].presetmessage()), c.body);
        }
        // Checked for sending rows as well as for model answers. setPresetLevel is the one row
        // that both sends a message and raises a signal.
        EXPECT_EQ(area.events.take(), c.events);
    }
}

// The valid groups are 0 to 11: SplitMix is 0, G1 to G7 are 1 to 7 and M1 to M4 are 8 to 11. The
// rows use 12, the first value past the end, along with -1 and 99, so both ends of the range are
// covered. moveNode has two rows because either of its groups can be the bad one.
TEST(PresetRequests, AGroupOutsideTheTwelveGroupsIsRefusedWithoutAnyEffect) {
    struct Case {
        const char* name;
        Call call;
    };
    const std::vector<Case> cases = {
        {"getNodeJson", [](auto& p) { p.getNodeJson(group(12), "amp"); }},
        {"insertNode", [](auto& p) { p.insertNode(group(-1), "amp", "ACD_Plexi"); }},
        {"insertNodeAtBlockIndex", [](auto& p) { p.insertNodeAtBlockIndex(group(12), "amp", "ACD_Plexi", 1); }},
        {"moveNode, bad source", [](auto& p) { p.moveNode(group(12), GroupId::G1, "amp", "eq"); }},
        {"moveNode, bad destination", [](auto& p) { p.moveNode(GroupId::G1, group(99), "amp", "eq"); }},
        {"pasteBlock", [](auto& p) { p.pasteBlock("amp", group(12), "{}"); }},
        {"removeNode", [](auto& p) { p.removeNode(group(12), "amp"); }},
        {"replaceNode", [](auto& p) { p.replaceNode(group(12), "amp", "ACD_Plexi"); }},
        {"replaceNodeWithBlock", [](auto& p) { p.replaceNodeWithBlock(group(12), "amp", "ACD_Plexi", 1); }},
        {"saveBlockPreset", [](auto& p) { p.saveBlockPreset("Warm", "amp", group(12)); }},
        {"setNodeSceneEdit", [](auto& p) { p.setNodeSceneEdit(group(12), "amp", true); }},
        {"undoReplaceNode", [](auto& p) { p.undoReplaceNode("{}", group(12), "amp"); }},
        {"updateBlockPreset", [](auto& p) { p.updateBlockPreset(1, "amp", group(12)); }},
        {"activateDisplayParameter", [](auto& p) { p.activateDisplayParameter(group(12), "amp", "gain", {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresetArea area;
        c.call(area.preset);
        // The refusal is judged after the tasks have run, so it does not matter whether the
        // interface or the handler turns the request down.
        area.runTasks();
        EXPECT_TRUE(area.sent().empty());
        EXPECT_TRUE(area.events.take().empty());
        // A refused activation must not leave a hidden entry either, as that entry would turn up
        // in the list raised by the next valid activation.
        EXPECT_TRUE(area.model().activeDisplayParameters.empty());
    }
}

// A level request is sent for each client id tried here, but the local effects depend on the id.
// With 1 and 3 the model takes the level, the signal is raised and the value is added to the
// pending levels; with 2 none of these happens.
TEST(PresetRequests, PresetLevelIsAppliedSignalledAndRecordedOnlyForTheLocalClientIds) {
    struct Case {
        int clientId;
        bool applies;
    };
    for (const Case c : {Case{1, true}, Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE("client id " + std::to_string(c.clientId));
        PresetArea area;
        // The id must be in place before runTasks, since the handler's step runs there.
        area.model().clientId = c.clientId;
        // Read from the model instead of being written as a number, so the "unchanged" check for
        // id 2 does not depend on the default level.
        const float levelBefore = area.model().host.getPresetLevel();
        area.preset.setPresetLevel(0.5f);
        // Two levels are queued before anything runs, to show that they are not merged: both are
        // sent, both are signalled, and the last one stays in the model.
        area.preset.setPresetLevel(0.25f);
        area.runTasks();

        const std::vector<Envelope> sent = area.sent();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1].presetmessage().ShortDebugString(), "setPresetLevel { presetLevel: 0.25 }");
        if (c.applies) {
            // Exact comparison of floats is fine here because 0.25 and 0.5 have exact binary
            // representations.
            EXPECT_EQ(area.model().host.getPresetLevel(), 0.25f);
            EXPECT_EQ(area.events.take(),
                      (std::vector<std::string>{"presetLevelChanged(0.5)", "presetLevelChanged(0.25)"}));
            // The pending levels keep the order of the requests, oldest first, so 0.5 stands
            // before 0.25.
            EXPECT_EQ(area.handler.pendingPresetLevels(), (std::deque<float>{0.5f, 0.25f}));
        } else {
            EXPECT_EQ(area.model().host.getPresetLevel(), levelBefore);
            EXPECT_TRUE(area.events.take().empty());
            EXPECT_TRUE(area.handler.pendingPresetLevels().empty());
        }
    }
}

// The local effects do not depend on the send succeeding. With the link down nothing goes out, yet
// the model, the signal and the pending list all show 0.75.
TEST(PresetRequests, PresetLevelIsAppliedAlsoWhenTheConnectionRefusesTheMessage) {
    PresetArea area(/*connected=*/false);
    area.preset.setPresetLevel(0.75f);
    area.runTasks();
    EXPECT_TRUE(area.sent().empty());
    EXPECT_EQ(area.model().host.getPresetLevel(), 0.75f);
    EXPECT_EQ(area.events.take(), std::vector<std::string>{"presetLevelChanged(0.75)"});
    // The level is recorded as pending although its message never left.
    EXPECT_EQ(area.handler.pendingPresetLevels(), std::deque<float>{0.75f});
}

TEST(PresetRequests, SceneEditOffDropsThePendingChangesEvenWhenTheConnectionIsDown) {
    // Declared before the area, so it is destroyed after it. The area is handed only a pointer to
    // this translator.
    CddAcdTranslator translator{vlx::builtInControlDescriptions(), vlx::builtInModelDescriptors()};
    PresetArea area(/*connected=*/false, &translator);
    // The graph must be loaded first, because changeParameter needs to find node "amp" in G1. For
    // a node the current preset does not hold, it sends nothing, as the row "changeParameter of an
    // unknown node" shows.
    area.model().host.loadPreset(presettest::amplifierAudioGraph(), area.model().tempoBpm);
    // Each accepted change adds an entry to the handler's pending list even with the connection
    // down. The two calls use different parameters, volume and treble, and so leave two entries.
    area.preset.changeParameter(GroupId::G1, "amp", "volume", vlx::KnobDisplayData{{"6", "6"}, 0.6f, ""});
    area.preset.changeParameter(GroupId::G1, "amp", "treble", vlx::KnobDisplayData{{"4", "4"}, 0.4f, ""});
    area.runTasks();
    // Must hold before going on: with an empty list, the later check that switching scene editing
    // off clears it would pass without proving anything.
    ASSERT_EQ(area.handler.pendingParameterChanges().size(), 2u) << "the changes to wait for";

    // A refused group changes nothing; switching scene editing on keeps the list.
    area.preset.setNodeSceneEdit(group(12), "amp", false);
    // The call before this one asks for "off" with a bad group, this one asks for "on" with a good
    // group. Neither may clear the list, so clearing needs both a valid group and the value false.
    area.preset.setNodeSceneEdit(GroupId::G1, "amp", true);
    area.runTasks();
    EXPECT_EQ(area.handler.pendingParameterChanges().size(), 2u);

    // The valid request that does clear the list. It runs in its own batch of tasks, after the
    // count of 2 has been checked, so the drop can be put down to this call alone.
    area.preset.setNodeSceneEdit(GroupId::G1, "amp", false);
    area.runTasks();
    EXPECT_TRUE(area.handler.pendingParameterChanges().empty());
    // Still nothing sent, so the list was emptied without the device ever being told.
    EXPECT_TRUE(area.sent().empty());
}

// Assignments travel as JSON text, and a function that cannot be turned into JSON must stop the
// request instead of sending a broken or empty text. The rows use two causes: strings that are not
// valid UTF-8, and footswitch values of two different types.
TEST(PresetRequests, AFunctionWhoseJsonCannotBeWrittenSendsNothing) {
    vlx::ExpParamFunction badTaper;
    badTaper.nodeId = "amp";
    badTaper.paramId = "gain";
    badTaper.heel = 0.0f;
    badTaper.toe = 1.0f;
    badTaper.valueType = "float";
    // The byte 0xC3 opens a two-byte UTF-8 sequence, but the string ends right after it, so the
    // taper is not valid UTF-8. The fields set above it are ordinary values.
    badTaper.taper = "t\xc3";
    vlx::FtswParameterChangeFunction mixedValues;
    // One value is an integer and the other a string. Each would be fine alone; the mixture is
    // what gets the function refused.
    mixedValues.valueA = 1;
    mixedValues.valueB = std::string("one");
    struct Case {
        const char* name;
        Call call;
    };
    const std::vector<Case> cases = {
        {"exp on-off node id not UTF-8",
         [](auto& p) {
             // The byte 0xFF does not occur anywhere in valid UTF-8, so this node id cannot be
             // written as JSON text.
             p.addExpPedalAssignment(vlx::ExpPedalType::Exp1, vlx::ExpOnOffFunction{"on-off", "\xff", "G1"});
         }},
        {"exp param taper not UTF-8",
         [&](auto& p) { p.changeExpPedalAssignment(vlx::ExpPedalType::Exp1, 0, badTaper); }},
        {"footswitch label not UTF-8",
         [](auto& p) { p.setFootswitchAssignment(footswitch(1), 0, tapFunction("\xc3\x28"), false); }},
        {"footswitch values of two types",
         [&](auto& p) { p.setFootswitchAssignment(footswitch(1), 0, mixedValues, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresetArea area;
        c.call(area.preset);
        area.runTasks();
        EXPECT_TRUE(area.sent().empty());
    }

    // Valid non-ASCII text goes out as it is, not escaped.
    PresetArea area;
    area.preset.setFootswitchAssignment(footswitch(1), 0, tapFunction("Größe ♩"), false);
    area.runTasks();
    const std::vector<Envelope> sent = area.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].presetmessage().setfootswitchassignment().functionjson().find(R"("customLabel":"Größe ♩")"),
              std::string::npos);
}

TEST(PresetRequests, PresetTextsTravelAsOneLz4BlockThatDecompressesByteForByte) {
    // A byte-order mark, a long repetitive body, trailing spaces and a malformed tail: the
    // text is carried, never parsed.
    std::string text = "\xEF\xBB\xBF{\"nodes\":[";
    for (int i = 0; i < 4000; ++i) {
        // Each entry is 52 bytes long and the node names cycle from amp0 to amp6, so 4000 of them
        // make 208000 bytes that repeat with a short period and compress well.
        text += R"({"nodeId":"amp)" + std::to_string(i % 7) + R"(","VelmarId":"ACD_Plexi","gain":0.5},)";
    }
    // The tail closes the list and then adds spaces, a newline and a stray "{,". Parsing the text
    // and writing it again could not reproduce this.
    text += "]}   \n{,";
    struct Case {
        const char* name;
        Call call;
        // Each request keeps its text in a different member, so each row supplies its own way to
        // get at the still compressed bytes.
        std::function<std::string(const PresetMessage&)> presetJson;
    };
    const std::vector<Case> cases = {
        {"addCloudPreset", [&](auto& p) { p.addCloudPreset(text); },
         [](const PresetMessage& m) { return m.addcloudpreset().presetjson(); }},
        {"importPreset", [&](auto& p) { p.importPreset(text); },
         [](const PresetMessage& m) { return m.importpresetrequest().presetjson(); }},
        {"loadCloudPresetDetached", [&](auto& p) { p.loadCloudPresetDetached(text); },
         [](const PresetMessage& m) { return m.loadpresetdetached().presetjson(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresetArea area;
        c.call(area.preset);
        area.runTasks();
        const std::vector<Envelope> sent = area.sent();
        ASSERT_EQ(sent.size(), 1u);
        const std::string block = c.presetJson(sent[0].presetmessage());
        // The text is 208021 bytes in total, so the block must stay below 20802. This catches a
        // text sent as it is, or packed without real compression.
        EXPECT_LT(block.size(), text.size() / 10) << "not compressed";
        // Compared with == inside EXPECT_TRUE so that a failure prints the short message and not
        // two texts of about 200 KB.
        EXPECT_TRUE(linktest::lz4Text(block, text.size()) == text) << "not the text byte for byte";
    }
}

// Random text does not compress: 128 KiB of it is past one link message, and the import fails
// at once instead of waiting for an answer to a request that never left.
TEST(PresetRequests, AnImportLargerThanOneLinkMessageFailsAtOnce) {
    // The fixed seed makes the same text on every run, as the standard defines the output of this
    // generator exactly.
    std::mt19937 random(43);
    std::string text(128 * 1024, ' ');
    for (char& c : text) {
        // Adds 0 to 89 to "!", which is 33, and so gives the printable ASCII characters from 33 to
        // 122. Text like this has hardly any repeated stretches for LZ4 to shorten.
        c = static_cast<char>('!' + random() % 90);
    }
    PresetArea area;
    int failures = 0;
    // Declared after the area and the counter, so it is destroyed first and the slot cannot run
    // once either of them is gone.
    vlx::ScopedConnection failed = area.preset.importPresetFailed.connect([&] { ++failures; });
    area.preset.importPreset(text);
    area.runTasks();
    EXPECT_TRUE(area.sent().empty());
    // Exactly one failure: the caller must hear about it, but must not be told twice.
    EXPECT_EQ(failures, 1);
}

// Fills the model by hand, asks for its parts and compares the signals line by line. A signal
// raised while the model's mutex was held would end in " under the model lock" and fail the
// comparison, so the order "copy, unlock, signal" is checked along with the contents.
TEST(PresetRequests, ModelAnswersCarryWhatTheModelHoldsAndAreRaisedAfterItsLockIsReleased) {
    PresetArea area;
    vlx::CurrentPresetModel& model = area.model();
    // Shows that the answers do not wait for preset data: the model still counts as not having
    // received any, and the requests below are answered all the same.
    ASSERT_FALSE(model.presetDataReceived);
    // The model is changed directly and without its mutex, which is possible because no task runs
    // until runTasks is called further down.
    model.expPedalAssignments.addFunction(vlx::ExpPedalType::Exp1, midiPedalFunction());
    model.footswitchAssignments.setFunction(footswitch(4), 0, tapFunction("Tap"));
    model.onLoadMidiMsgAssignments.add({3, 1, 0, 0});
    model.onLoadMidiMsgAssignments.add({9, 2, 0, 0});
    // Delay has no models on purpose: a category without content must still reach the listener.
    model.productProfile.effectCategories = {{"Drive", {"ACD_Tube"}}, {"Delay", {}}};

    area.preset.getExpPedalAssignments();
    area.preset.getFootswitchAssignments();
    area.preset.getOnLoadMidiMsgAssignments();
    area.preset.getProductProfile();
    area.preset.activateDisplayParameter(GroupId::G2, "amp", "gain", {});
    // The second activation adds to the first and does not replace it, so its signal carries both
    // entries in order of activation. The last call then empties the list and signals that too,
    // which gives three display signals in all.
    area.preset.activateDisplayParameter(GroupId::SplitMix, "mix1", "panA", vlx::MeterDisplayData{});
    area.preset.disableAllActiveDisplayParameters();
    area.runTasks();

    EXPECT_TRUE(area.sent().empty());
    // The lines must come in the order in which the requests were made, so this also checks that
    // the queue runs its tasks first in, first out.
    EXPECT_EQ(area.events.take(), (std::vector<std::string>{
                                      "expPedalAssignmentsUpdated(exp1: 1)",
                                      "footswitchAssignmentsChanged(1 functions)",
                                      "onLoadMidiMsgAssignmentsUpdated([ch3, ch9])",
                                      "productProfileReceived([Drive, Delay])",
                                      "activeDisplayParametersChanged([2/amp/gain])",
                                      "activeDisplayParametersChanged([2/amp/gain, 0/mix1/panA])",
                                      "activeDisplayParametersChanged([])",
                                  }));
    // The empty list in the last signal could be built separately, so the model itself is checked
    // as well.
    EXPECT_TRUE(model.activeDisplayParameters.empty());
}

} // namespace
