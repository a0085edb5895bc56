// The preset handler's scene, node and transfer events, driven through its receive dispatch.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "AreaTestSupport.h"
#include "PresetMessage.pb.h"
#include "PresetTestSupport.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "source/Builders/PresetBuilders.h"
#include "source/Handlers/PresetHandler.h"
#include "source/Interfaces/PresetInterface.h"

namespace {

using json = nlohmann::json;
using linktest::lz4Block;
using presettest::amplifierRecord;
using vlx::SceneSlot;

// A handler over a model whose translator knows the built-in models, with the AC30 loaded in G1.
struct PresetEventsTest : ::testing::Test, presettest::PresetHandlerOverModel {
    // The base classes are built first, so handler, model and translator already exist here. The
    // tests then start from a G1 that holds one node, "amp", which the later node order depends
    // on.
    PresetEventsTest() { model.host.loadPreset(presettest::amplifierAudioGraph(), model.tempoBpm); }

    // Only the inner preset message reaches the handler, and the envelope is destroyed when this
    // returns. The tests check model and signals straight afterwards, so they rely on the handler
    // finishing its work within the call.
    void deliver(std::unique_ptr<VelmarMessageBVS> envelope) { handler.handleMessage(envelope->presetmessage()); }

    // The group must exist and be a DspUnitHost: the result of getNode is dereferenced unchecked,
    // and a reference cast to the wrong type throws std::bad_cast. The ids come in chain order,
    // which the tests use to find new nodes.
    std::vector<std::string> groupNodes(const std::string& groupId) {
        return dynamic_cast<DspUnitHost&>(*model.host.getNode(groupId)).getNodeIds();
    }

    // Asks the handler's own translator for the expected name, so the tests do not depend on its
    // wording.
    std::string ampName() const { return translator.getDisplayNames("ACD_AC30Brilliant").name32; }
};

// ---- Scenes ----------------------------------------------------------------------------------

// A scene with every group present; `edit` puts node entries into groups.
json sceneJson(const std::string& name, const json& guitar = json::object(), const json& mic = json::object()) {
    // The two loop flags differ on purpose of comparison: a reader that swapped them, or left both
    // at one default, would fail the check.
    json scene = {{"sceneName", name},
                  {"guitarNodes", json::object()},
                  {"micNodes", json::object()},
                  {"splitMix", {{"mixPoints", json::object()}, {"splitPoints", json::object()}}},
                  {"fxLoop1SceneEdit", false},
                  {"fxLoop2SceneEdit", true}};
    // Every group gets an entry, empty if need be, because a scene lacking one is refused. The
    // contains check matters, as indexing a const json object with a missing key is not allowed. A
    // group in the argument that is not in this list is dropped silently.
    for (const char* group : {"G1", "G2", "G3", "G4", "G5", "G6", "G7"}) {
        scene["guitarNodes"][group] = guitar.contains(group) ? guitar[group] : json::object();
    }
    for (const char* group : {"M1", "M2", "M3", "M4"}) {
        scene["micNodes"][group] = mic.contains(group) ? mic[group] : json::object();
    }
    return scene;
}

// Records scene signals for as long as it lives. The callback captures this, so an instance must
// stay where it was built. The connections are declared after the list and therefore destroyed
// before it.
struct SceneSignals {
    explicit SceneSignals(vlx::PresetInterface& presetInterface) {
        connections.emplace_back(presetInterface.sceneLoaded.connect(
            [this](SceneSlot slot, std::string name) { loaded.emplace_back(static_cast<int>(slot), name); }));
    }
    std::vector<std::pair<int, std::string>> loaded;
    std::vector<vlx::ScopedConnection> connections;
};

// A node whose parameters hold nothing but bypass is not listed as edited, while one with a
// further parameter, or with an empty parameter object, is. The default json type sorts its keys,
// so "edited" precedes "empty" whatever order they are written in, and guitar groups come before
// mic groups.
TEST_F(PresetEventsTest, ALoadedSceneListsItsEditedNodesAndSplitMixPointsMixFirst) {
    SceneSignals signals(presets);
    const json guitar = {{"G2",
                          {{"onlyBypass", {{"dspUnitParameters", {{"bypass", false}}}}},
                           {"edited", {{"dspUnitParameters", {{"bypass", false}, {"gain", 0.5}}}}},
                           {"empty", {{"dspUnitParameters", json::object()}}}}}};
    const json mic = {{"M3", {{"drive", {{"dspUnitParameters", {{"level", 1}}}}}}}};
    json scene = sceneJson("Chorus", guitar, mic);
    // Replaces the empty splitMix object whole. The points carry no parameters, since their keys
    // alone put them on the list.
    scene["splitMix"] = {{"mixPoints", {{"mix1", json::object()}}}, {"splitPoints", {{"split1", json::object()}}}};

    deliver(vlx::buildSceneLoaded(2, lz4Block(scene.dump())));

    EXPECT_EQ(signals.loaded, (std::vector<std::pair<int, std::string>>{{2, "Chorus"}}));
    EXPECT_EQ(model.currentScene, SceneSlot{2});
    EXPECT_EQ(model.currentSceneName, "Chorus");
    using Edits = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(model.nodeSceneEdits, (Edits{{"edited", "G2"}, {"empty", "G2"}, {"drive", "M3"}}));
    EXPECT_EQ(model.splitMixSceneEdits, (std::vector<std::string>{"mix1", "split1"}));
    EXPECT_FALSE(model.fxLoop1SceneEdit);
    EXPECT_TRUE(model.fxLoop2SceneEdit);

    // The base scene clears it all without reading any scene text.
    deliver(vlx::buildSceneLoaded(8, ""));
    EXPECT_EQ(signals.loaded.back(), (std::pair<int, std::string>{8, ""}));
    EXPECT_EQ(model.currentScene, SceneSlot{8});
    EXPECT_TRUE(model.nodeSceneEdits.empty() && model.splitMixSceneEdits.empty());
    // This flag was true after the first scene, so false here shows a real reset; the other flag
    // was false already.
    EXPECT_FALSE(model.fxLoop2SceneEdit);
}

// The four texts fail at different stages, and none may leave a partly applied scene behind.
TEST_F(PresetEventsTest, AnUnreadableSceneLeavesTheSceneStateAndEmitsNothing) {
    // Sets up a known state in slot 1. The recorder is connected only afterwards, so this load
    // does not count among its signals.
    deliver(vlx::buildSceneLoaded(1, lz4Block(sceneJson("Verse", {{"G1", {{"a", {{"dspUnitParameters", {{"x", 1}}}}}}}}).dump())));
    SceneSignals signals(presets);
    json withoutM4 = sceneJson("Broken");
    withoutM4["micNodes"].erase("M4");
    // A node with no parameter object at all is refused, unlike one whose parameter object is
    // merely empty.
    json nodeWithoutParameters = sceneJson("Broken", {{"G1", {{"a", json::object()}}}});
    // The first two decompress and parse but have the wrong shape, the third decompresses to
    // broken JSON, and the fourth does not decompress.
    const std::string cases[] = {lz4Block(withoutM4.dump()), lz4Block(nodeWithoutParameters.dump()),
                                 lz4Block("{not json"), "\xff\x01 not lz4"};
    for (const std::string& sceneText : cases) {
        // Slot 3 and the name "Broken" differ from the loaded scene, so any early write to the
        // model would show below.
        deliver(vlx::buildSceneLoaded(3, sceneText));
    }

    EXPECT_TRUE(signals.loaded.empty());
    EXPECT_EQ(model.currentScene, SceneSlot{1});
    EXPECT_EQ(model.currentSceneName, "Verse");
    EXPECT_EQ(model.nodeSceneEdits, (std::vector<std::pair<std::string, std::string>>{{"a", "G1"}}));
}

TEST_F(PresetEventsTest, SceneEditEventsAddAndRemoveOneEntryAtATime) {
    std::vector<std::tuple<std::string, std::string, bool>> set;
    // The callback holds a reference to the list declared above it, so the connection has to be
    // the first of the two to go.
    vlx::ScopedConnection connection = presets.nodeSceneEditSet.connect(
        [&](std::string group, std::string node, bool enable) { set.emplace_back(group, node, enable); });

    // Duplicates are kept: two additions make two entries, and the single removal below takes one
    // away, leaving one.
    deliver(vlx::buildNodeSceneEditSet("G1", "amp", true));
    deliver(vlx::buildNodeSceneEditSet("G1", "amp", true));
    // "SplitMix" as the group selects the other list, which stores the node id alone.
    deliver(vlx::buildNodeSceneEditSet("SplitMix", "mix1", true));
    deliver(vlx::buildNodeSceneEditSet("G1", "amp", false));
    // Entries are stored as node then group, the reverse of the message's order.
    EXPECT_EQ(model.nodeSceneEdits, (std::vector<std::pair<std::string, std::string>>{{"amp", "G1"}}));
    EXPECT_EQ(model.splitMixSceneEdits, std::vector<std::string>{"mix1"});

    // Not listed (another group, or the split-and-mix list): a warning, no change, no signal.
    set.clear();
    // Removal needs both parts to match: "amp" is listed, but under G1.
    deliver(vlx::buildNodeSceneEditSet("G2", "amp", false));
    deliver(vlx::buildNodeSceneEditSet("SplitMix", "mix2", false));
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(model.nodeSceneEdits.size(), 1u);

    deliver(vlx::buildNodeSceneEditSet("SplitMix", "mix1", false));
    EXPECT_EQ(set, (std::vector<std::tuple<std::string, std::string, bool>>{{"SplitMix", "mix1", false}}));
    EXPECT_TRUE(model.splitMixSceneEdits.empty());
}

TEST_F(PresetEventsTest, SceneNamesFollowTheListCreateAndDeleteEvents) {
    std::vector<int> deleted;
    vlx::ScopedConnection connection =
        presets.sceneDeleted.connect([&](SceneSlot slot) { deleted.push_back(static_cast<int>(slot)); });

    deliver(vlx::buildSceneListResponse({"A", "B", "C"}));
    deliver(vlx::buildSceneCreated(2, "D")); // appended whatever the slot says
    EXPECT_EQ(model.sceneNames, (std::vector<std::string>{"A", "B", "C", "D"}));

    // Slot 1 is a zero-based index into the names, so "B" goes and "C" and "D" each move down one
    // place.
    deliver(vlx::buildSceneDeleted(1));
    EXPECT_EQ(model.sceneNames, (std::vector<std::string>{"A", "C", "D"}));
    // Past the end now, and the largest slot: the names stay, each deletion is reported as sent.
    deliver(vlx::buildSceneDeleted(3));
    // As a signed int this slot reads -1, which is why -1 closes the expected list.
    deliver(vlx::buildSceneDeleted(4294967295u));
    EXPECT_EQ(model.sceneNames, (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(deleted, (std::vector<int>{1, 3, -1}));
}

// ---- Node events ----------------------------------------------------------------------------

struct NodeReport {
    std::string group;
    // The insert location for insertions; the replacement test puts the id of the replaced node
    // here.
    std::string location;
    std::string displayName;
    vlx::NodeData node;
};

TEST_F(PresetEventsTest, AnInsertedNodeIsFoundBeforeItsInsertLocationAndDescribed) {
    std::vector<NodeReport> inserted;
    vlx::ScopedConnection connection = presets.nodeInserted.connect(
        [&](std::string group, std::string location, std::string name, vlx::NodeData node) {
            inserted.push_back({group, location, name, node});
        });

    // An empty location appends, giving amp, second. The next insertion goes in front of "amp",
    // giving first, amp, second, so the new ids are expected at index 2 and then index 0.
    deliver(vlx::buildNodeInserted("G1", "", amplifierRecord("second").dump()));
    deliver(vlx::buildNodeInserted("G1", "amp", amplifierRecord("first").dump()));
    const std::vector<std::string> nodes = groupNodes("G1");
    // Fatal checks, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(nodes.size(), 3u);
    ASSERT_EQ(nodes[1], "amp");

    ASSERT_EQ(inserted.size(), 2u);
    // The expected id is read back from the host, not taken from the record that was sent.
    EXPECT_EQ(inserted[0].node.nodeId, nodes[2]);
    EXPECT_EQ(inserted[1].node.nodeId, nodes[0]);
    EXPECT_EQ(inserted[1].location, "amp");
    EXPECT_EQ(inserted[1].displayName, ampName());
    EXPECT_EQ(inserted[1].node.velmarId, "ACD_AC30Brilliant");
    std::vector<std::string> controls;
    // Collects the ids in iteration order, so the comparison below covers the order of the
    // controls as well as their presence.
    for (const auto& [id, data] : inserted[1].node.parameters) {
        controls.push_back(id);
    }
    EXPECT_EQ(controls, (std::vector<std::string>{"bypass", "volume", "treble", "bass", "cut", "outputLevel",
                                                  "gatePreset"}));

    // A record without parameters makes no unit, so the insert location stays the first node and
    // no id stands before it.
    json withoutParameters = amplifierRecord("none");
    withoutParameters.erase("dspUnitParameters");
    deliver(vlx::buildNodeInserted("G1", nodes[0], withoutParameters.dump()));
    EXPECT_EQ(groupNodes("G1"), nodes);
    // The signal still fires when no unit was made, with "?" as the name and no id.
    EXPECT_EQ(inserted.back().displayName, "?");
    EXPECT_TRUE(inserted.back().node.nodeId.empty() && inserted.back().node.parameters.empty());

    // A group that is not there: the failure is reported with nothing computed.
    deliver(vlx::buildNodeInserted("G9", "", amplifierRecord("x").dump()));
    // The group is echoed, but the name is empty here, not "?", which tells a missing group from a
    // record that made no unit.
    EXPECT_EQ(inserted.back().group, "G9");
    EXPECT_TRUE(inserted.back().displayName.empty() && inserted.back().node.velmarId.empty());
}

TEST_F(PresetEventsTest, ReplacedRemovedAndMovedNodesReportWhatTheHostDid) {
    std::vector<NodeReport> replaced;
    std::vector<std::vector<std::string>> removed;
    std::vector<std::vector<std::string>> moved;
    vlx::ScopedConnection c1 = presets.nodeReplaced.connect(
        [&](std::string group, std::string id, std::string name, vlx::NodeData node) {
            replaced.push_back({group, id, name, node});
        });
    vlx::ScopedConnection c2 = presets.nodeRemoved.connect(
        [&](std::string group, std::string id, std::string name) { removed.push_back({group, id, name}); });
    // Of the six strings, the checks below cover the target group first, the source group second,
    // the node's id in the target fifth and its display name last.
    vlx::ScopedConnection c3 = presets.nodeMoved.connect(
        [&](std::string a, std::string b, std::string c, std::string d, std::string e, std::string f) {
            moved.push_back({a, b, c, d, e, f});
        });

    deliver(vlx::buildNodeReplaced("G1", "amp", amplifierRecord("amp").dump()));
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].location, "amp");
    // The old id is reported as the location, while the node data carries whatever id the host now
    // holds.
    EXPECT_EQ(replaced[0].node.nodeId, groupNodes("G1").at(0));
    EXPECT_EQ(replaced[0].displayName, ampName());

    deliver(vlx::buildNodeReplaced("G1", "nothere", amplifierRecord("x").dump()));
    EXPECT_EQ(replaced.back().location, ""); // not the id of the message
    EXPECT_EQ(replaced.back().displayName, "?");

    // Read again after the replacement, since the id may no longer be the one the test began with.
    const std::string amp = groupNodes("G1").at(0);
    deliver(vlx::buildNodeMoved("G1", "G2", amp, ""));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0][0], "G2");
    EXPECT_EQ(moved[0][1], "G1");
    EXPECT_EQ(moved[0][4], groupNodes("G2").at(0));
    EXPECT_EQ(moved[0][5], ampName());

    // A failed move is still reported, with empty id and name where a failed replacement gives
    // "?".
    deliver(vlx::buildNodeMoved("G1", "G2", amp, "")); // no longer in G1
    EXPECT_EQ(moved.back()[4], "");
    EXPECT_EQ(moved.back()[5], "");

    deliver(vlx::buildNodeRemoved("G2", moved[0][4]));
    // The report carries the display name even though the node has left the group.
    EXPECT_EQ(removed.back(), (std::vector<std::string>{"G2", moved[0][4], ampName()}));
    EXPECT_TRUE(groupNodes("G2").empty());
}

TEST_F(PresetEventsTest, ATemplateSwitchReportsTheChainAndAnUnknownTemplateKeepsIt) {
    std::vector<std::pair<vlx::TemplateType, bool>> chains;
    // Keeps just the template type and the flag, which is false for a template switch.
    vlx::ScopedConnection connection = presets.signalChainUpdated.connect(
        [&](vlx::SignalChain chain, bool sceneLoaded) { chains.emplace_back(chain.templateType, sceneLoaded); });

    deliver(vlx::buildTemplateSwitched("gtrMicMix2"));
    deliver(vlx::buildTemplateSwitched("noSuchTemplate"));
    using Chains = std::vector<std::pair<vlx::TemplateType, bool>>;
    // The unknown template also sends a signal, describing the chain still in place, hence two
    // equal entries.
    EXPECT_EQ(chains, (Chains{{vlx::TemplateType::gtrMicMix2, false}, {vlx::TemplateType::gtrMicMix2, false}}));
    EXPECT_EQ(model.host.getTemplateId(), "gtrMicMix2");
}

// ---- Preset transfers -----------------------------------------------------------------------

TEST_F(PresetEventsTest, TransferredPresetTextsArriveByteForByteUpToTheBufferSize) {
    std::vector<std::tuple<std::string, vlx::PresetListType, unsigned>> exported;
    std::vector<std::string> imported;
    int importFailures = 0;
    vlx::ScopedConnection c1 = presets.exportPresetResponse.connect(
        [&](std::string text, vlx::PresetListType list, unsigned slot) { exported.emplace_back(text, list, slot); });
    vlx::ScopedConnection c2 = presets.importPresetResponse.connect(
        [&](std::string text, vlx::PresetListType, unsigned) { imported.push_back(text); });
    vlx::ScopedConnection c3 = presets.importPresetFailed.connect([&] { ++importFailures; });

    // A byte order mark, a trailing comma, text after the brace and trailing spaces would be
    // refused or altered by a JSON round trip, so equality shows the text is passed on unparsed.
    const std::string odd = "\xEF\xBB\xBF{\"name\": \"x\",   } trailing   ";
    deliver(vlx::buildExportPresetResponse(lz4Block(odd), 4, 17));
    ASSERT_EQ(exported.size(), 1u);
    // List number 4 in the message arrives as FactoryPresets, and the slot is unchanged.
    EXPECT_EQ(exported[0], std::make_tuple(odd, vlx::PresetListType::FactoryPresets, 17u));

    // Exactly the buffer size must still pass; one more character, used below, must not.
    const std::string atLimit(vlx::PresetHandler::kDecompressionBufferSize, 'a');
    deliver(vlx::buildExportPresetResponse(lz4Block(atLimit), 1, 1));
    ASSERT_EQ(exported.size(), 2u);
    EXPECT_EQ(std::get<0>(exported[1]).size(), atLimit.size());

    // Neither the oversized text nor the empty one is announced, so the count stays at 2.
    deliver(vlx::buildExportPresetResponse(lz4Block(atLimit + "a"), 1, 1));
    deliver(vlx::buildExportPresetResponse("", 1, 1));
    EXPECT_EQ(exported.size(), 2u);

    deliver(vlx::buildImportPresetResponse(lz4Block(odd), 1, 5));
    EXPECT_EQ(imported, std::vector<std::string>{odd});
    deliver(vlx::buildImportPresetResponse(lz4Block(atLimit + "a"), 1, 5));
    EXPECT_EQ(imported.size(), 1u);
    // One failure in total: the good import before it raised none, and the oversized one is
    // reported instead of being dropped silently like the export.
    EXPECT_EQ(importFailures, 1);
}

TEST_F(PresetEventsTest, NodeDocumentAnswersPassThroughUnread) {
    std::vector<std::vector<std::string>> answers;
    vlx::ScopedConnection c1 = presets.nodeJsonResponse.connect(
        [&](std::string a, std::string b, std::string c) { answers.push_back({a, b, c}); });
    vlx::ScopedConnection c2 = presets.undoReplaceNodeResponse.connect(
        [&](std::string a, std::string b, std::string c) { answers.push_back({a, b, c}); });
    // Text that is not valid JSON still arrives, so the handler does not parse it. Both callbacks
    // append to one list, which also checks that each answer reaches its own signal in turn with
    // its arguments in order.
    deliver(vlx::buildNodeJsonResponse("{bad", "G7", "n"));
    deliver(vlx::buildUndoReplaceNodeResponse("new", "old", "M1"));
    EXPECT_EQ(answers, (std::vector<std::vector<std::string>>{{"{bad", "G7", "n"}, {"new", "old", "M1"}}));
}

} // namespace
