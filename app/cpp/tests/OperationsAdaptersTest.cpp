// The operations adapters against a standalone preset interface (its notifications raised by the
// test) and recorded requests: the effects-loop routing and insertion, the SDK group numbers, the
// product-profile filter, partial and full loads, own-change accounting, auditions, the footswitch
// corrections, and attach and detach.

#include "RecordingPresetRequests.h"
#include "source/Interfaces/PresetInterface.h"

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "Core/FxLoopBlocks.h"
#include "LogTestSupport.h"
#include "MetaObjectSurface.h"
#include "Operations/NodesOperationsAdapter.h"
#include "Operations/ParameterOperationsAdapter.h"
#include "Operations/PresetFootswitchAssignmentsValidator.h"
#include "Operations/PresetsLoadingAdapter.h"
#include "Operations/SignalChainOperationsAdapter.h"

namespace {

using Calls = std::vector<std::string>;

// Runs the notifications handed over to the GUI thread.
void deliver() {
    // processEvents handles what is already posted to this thread and then returns, so a test
    // raises a notification, calls this, and only then reads its spies. Read earlier, a spy still
    // shows the old count.
    QCoreApplication::processEvents();
}

// Without a modelId the name serves for both, so block("Amp") is a node "Amp" of model "Amp".
// Tests that must tell the place from the model in it pass both, as in block("Rat1", "ACD_Rat").
vlx::NodeData block(const std::string& name, const std::string& modelId = {}) {
    return vlx::NodeData{name, modelId.empty() ? name : modelId, {}};
}

// Keeps the order of the group, so a comparison with an expected list checks the positions of the
// blocks as well as which ones are there.
std::vector<std::string> names(const std::vector<vlx::NodeData>& group) {
    std::vector<std::string> result;
    for (const vlx::NodeData& node : group) {
        result.push_back(node.nodeId);
    }
    return result;
}

// The recorded requests write this value as v0 and a two-position switch as v3 with its position,
// which is how the expected calls tell the kinds of value apart.
vlx::KnobDisplayData knob() {
    return vlx::KnobDisplayData{DisplayNames{"5", "5"}, 0.5f, ""};
}

// The index counts from zero: makeNodeGroup(false, 0) is the group the notifications call "G1" and
// the requests number 1, and makeNodeGroup(false, 1) is "G2".
const NodeGroup kG1 = makeNodeGroup(false, 0);

} // namespace

// ---- Parameters.

TEST(ParameterOperations, ChangesGoToTheLoopSetterOrToTheSdkGroupOfTheNode) {
    const vlx::TwoPositionSwitchDisplayData on{DisplayNames{"On", ""}, true};
    // G2 and G7 are sent as 2 and 7, M3 as 10 and SplitMix as 0. The loop setters are for the loop
    // blocks in G1: the same ACD_FxLoop1 in G2 goes out as an ordinary parameter change of group
    // 2.
    const struct {
        NodeId node;
        vlx::DisplayDataVariant value;
        Calls expected;
    } cases[] = {
        {NodeId("ACD_FxLoop1", "G1"), on, {"setFxLoop1Bypass(1)"}},
        {NodeId("ACD_FxLoop2", "G1"), vlx::TwoPositionSwitchDisplayData{}, {"setFxLoop2Bypass(0)"}},
        {NodeId("ACD_FxLoop1", "G2"), knob(), {"changeParameter(2,ACD_FxLoop1,gain,v0)"}},
        {NodeId("Amp", "M3"), knob(), {"changeParameter(10,Amp,gain,v0)"}},
        {NodeId("mix1", "SplitMix"), knob(), {"changeParameter(0,mix1,gain,v0)"}},
        {NodeId("Amp", "G7"), on, {"changeParameter(7,Amp,gain,v3:1)"}},
        // A loop's switch given another kind of value is logged and dropped.
        {NodeId("ACD_FxLoop1", "G1"), knob(), {}},
    };
    // Each case gets its own interface, recorder and adapter, so the recorded calls can be
    // compared whole and not just by their last entry.
    for (const auto& c : cases) {
        vlx::PresetInterface preset(nullptr, nullptr, nullptr);
        RecordingPresetRequests requests;
        ParameterOperationsAdapter adapter;
        adapter.attach(&preset, &requests);
        QSignalSpy updates(&adapter, &ParameterOperationsAdapter::parameterUpdateReceived);
        // Matters for the last case: a plain std::get for the switch would throw
        // std::bad_variant_access when handed a knob value.
        EXPECT_NO_THROW(adapter.changeParameter(c.node, "gain", c.value));
        EXPECT_EQ(requests.calls, c.expected) << c.node.toString().toStdString();
        // The adapter does not echo its own change as an update; parameterUpdateReceived is for
        // what the interface notifies.
        EXPECT_EQ(updates.count(), 0);
    }
}

TEST(ParameterOperations, NotificationsBecomeOneSignalOnTheGuiThread) {
    vlx::PresetInterface preset(nullptr, nullptr, nullptr);
    RecordingPresetRequests requests;
    ParameterOperationsAdapter adapter;
    adapter.attach(&preset, &requests);
    QSignalSpy updates(&adapter, &ParameterOperationsAdapter::parameterUpdateReceived);

    // A loop's bypass arrives as a bare bool with no node or parameter name. The adapter has to
    // supply the loop's node id, the name "bypass" and a switch value, here false as position
    // false with the text "Off".
    preset.fxLoop2BypassChanged(false);
    preset.parameterChanged("G1", "ACD_AC30Brilliant", "volume", knob(), true);
    preset.parameterChanged("X9", "Amp", "volume", knob(), false); // unknown group: logged, dropped
    EXPECT_EQ(updates.count(), 0) << "handed to the GUI thread, not emitted on the raising thread";
    deliver();

    // Three notifications were raised and two signals are expected, in the order raised: the loop
    // first, then the volume of the G1 block. The assertion also guards the indexing below.
    ASSERT_EQ(updates.count(), 2);
    EXPECT_EQ(updates[0][0].value<NodeId>(), FX_LOOP_2_BLOCK_ID.nodeId);
    EXPECT_EQ(updates[0][1].value<std::string>(), "bypass");
    // std::get throws if the update carries another kind of value, so this line checks the type
    // too.
    const auto loop = std::get<vlx::TwoPositionSwitchDisplayData>(updates[0][2].value<vlx::DisplayDataVariant>());
    EXPECT_EQ(loop.displayValue, (DisplayNames{"Off", ""}));
    EXPECT_FALSE(loop.position);
    EXPECT_FALSE(updates[0][3].toBool());
    EXPECT_EQ(updates[1][0].value<NodeId>(), NodeId("ACD_AC30Brilliant", kG1));
    // The last argument of parameterChanged is passed through unchanged, while the loop update
    // above, whose notification has no such flag, reports false.
    EXPECT_TRUE(updates[1][3].toBool());
    EXPECT_TRUE(logFileText().contains(QStringLiteral("Parameter update of an unknown group dropped: X9")));
}

TEST(ParameterOperations, ReattachingKeepsOneSetOfSubscriptionsAndDetachingEndsThemAll) {
    vlx::PresetInterface preset(nullptr, nullptr, nullptr);
    vlx::PresetInterface other(nullptr, nullptr, nullptr);
    RecordingPresetRequests requests;
    ParameterOperationsAdapter adapter;
    QSignalSpy updates(&adapter, &ParameterOperationsAdapter::parameterUpdateReceived);

    adapter.attach(&preset, &requests);
    // Attaching the same interface again must replace the subscriptions, not add to them. With a
    // doubled set the single notification below would be counted twice.
    adapter.attach(&preset, &requests);
    EXPECT_EQ(adapter.subscriptionCount(), 3u);
    preset.fxLoop1BypassChanged(true);
    deliver();
    EXPECT_EQ(updates.count(), 1);

    // A notification raised before the detach but not yet delivered reaches no handler either.
    preset.fxLoop1BypassChanged(true);
    // The notification raised just before is still queued here. Ending the subscriptions is not
    // enough for it: the queued call itself must find that it no longer applies, or the next
    // deliver() would raise the count to 2.
    adapter.attach(nullptr, nullptr);
    deliver();
    preset.fxLoop1BypassChanged(true);
    deliver();
    // While detached a change is dropped quietly. The recorder given earlier is still alive and
    // would show any request that slipped through.
    adapter.changeParameter(NodeId("Amp", "G1"), "gain", knob());
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(adapter.subscriptionCount(), 0u);
    EXPECT_TRUE(requests.calls.empty());

    // Detach and re-attach, then another interface: one subscription set each time.
    adapter.attach(&preset, &requests);
    // Attaches to another interface with no detach in between. The old one must be let go: of the
    // two notifications below only the one from other counts, which takes the total from 1 to 2.
    adapter.attach(&other, &requests);
    EXPECT_EQ(adapter.subscriptionCount(), 3u);
    preset.fxLoop1BypassChanged(true);
    other.fxLoop1BypassChanged(true);
    deliver();
    EXPECT_EQ(updates.count(), 2);
}

// ---- Preset loading.

TEST(PresetsLoading, FullLoadsSendPartialLoadsAnnounce) {
    // A full load sends one request with the index as its last argument and zeros for the setlist
    // and song places before it. A partial load sends nothing and announces the choice instead.
    // The announced tab is not the list number: list 3 gives tab 2, list 1 gives tab 4 and list 6
    // gives tab 6. Lists 0, 7 and 8 lead to neither.
    const struct {
        int list;
        int index;
        bool partial;
        Calls expected;
        int announcedTab; // -1: nothing announced
    } cases[] = {
        {5, 7, false, {"loadSongPreset(0,0,7)"}, -1},
        {6, 4, false, {"loadSetlistSongPreset(0,0,0,0,4)"}, -1},
        {1, 2, false, {"loadFactoryPreset(2)"}, -1},
        {2, 9, false, {"loadUserPreset(9)"}, -1},
        {4, 1, false, {"loadCloudPreset(1)"}, -1},
        {3, 3, true, {}, 2},
        {1, 3, true, {}, 4},
        {6, 3, true, {}, 6},
        {0, 3, false, {}, -1},
        {7, 3, true, {}, -1},
        {8, 3, false, {}, -1},
    };
    for (const auto& c : cases) {
        vlx::PresetInterface preset(nullptr, nullptr, nullptr);
        RecordingPresetRequests requests;
        PresetsLoadingAdapter adapter;
        adapter.attach(&preset, &requests);
        QSignalSpy loaded(&adapter, &PresetsLoadingAdapter::presetLoaded);
        adapter.loadPreset(static_cast<Selection::Choice>(c.list), c.index, c.partial);
        const std::string name = "list " + std::to_string(c.list) + (c.partial ? " partial" : "");
        EXPECT_EQ(requests.calls, c.expected) << name;
        // Stops the test on a wrong count, so loaded[0][0] below is read only when there is an
        // announcement.
        ASSERT_EQ(loaded.count(), c.announcedTab < 0 ? 0 : 1) << name;
        if (c.announcedTab >= 0) {
            const auto info = loaded[0][0].value<LoadedPresetInfo>();
            EXPECT_EQ(static_cast<int>(info.tabType), c.announcedTab) << name;
            // The rows that announce something all use index 3, which must arrive as the preset
            // slot, with the other four slots left at zero.
            EXPECT_EQ(info.presetSlot, 3u);
            EXPECT_EQ(info.setlistSlot + info.setlistSongSlot + info.songSlot + info.songPresetSlot, 0u);
            EXPECT_TRUE(info.partially);
            EXPECT_FALSE(info.sync);
        }
    }
}

TEST(PresetsLoading, TheDeviceLoadIsAnnouncedAndNothingHappensWhileDetached) {
    vlx::PresetInterface preset(nullptr, nullptr, nullptr);
    RecordingPresetRequests requests;
    PresetsLoadingAdapter adapter;
    QSignalSpy loaded(&adapter, &PresetsLoadingAdapter::presetLoaded);
    // A partial load needs no request, so it could be announced even without an interface. It must
    // still do nothing until the adapter is attached.
    adapter.loadPreset(Selection::Favorite, 3, true);
    adapter.auditionCloudPreset(QStringLiteral("{}"));
    EXPECT_EQ(loaded.count(), 0);

    adapter.attach(&preset, &requests);
    // The JSON text must reach the request exactly as given, which is why the expected call
    // repeats it character for character.
    adapter.auditionCloudPreset(QStringLiteral("{\"name\":1}"));
    EXPECT_EQ(requests.calls, (Calls{"loadCloudPresetDetached({\"name\":1})"}));
    // The slots are given as setlist 2, setlist song 5, song 9, song preset 1 and preset 14. All
    // five differ, so two swapped fields would show in the comparison below.
    preset.presetLoaded(vlx::TabType::Setlists, 2, 5, 9, 1, 14, true);
    deliver();
    ASSERT_EQ(loaded.count(), 1);
    const auto info = loaded[0][0].value<LoadedPresetInfo>();
    EXPECT_EQ(info.tabType, vlx::TabType::Setlists);
    EXPECT_EQ(std::vector<unsigned>({info.setlistSlot, info.setlistSongSlot, info.songSlot, info.songPresetSlot,
                                     info.presetSlot}),
              std::vector<unsigned>({2, 5, 9, 1, 14}));
    EXPECT_FALSE(info.partially);
    EXPECT_TRUE(info.sync);
}

// ---- The chain shown.

namespace {

vlx::ProductProfile profileOf(std::vector<std::string> modelIds) {
    return vlx::ProductProfile{{vlx::EffectCategory{"Stompbox", std::move(modelIds)}}};
}

} // namespace

TEST(SignalChainOperations, LoopBlocksLeadG1AndBlocksTheProfileLacksAreRemoved) {
    SignalChainOperationsAdapter adapter;
    adapter.setProductProfile(profileOf({"ACD_FxLoop1", "ACD_FxLoop2", "A", "B"}));

    vlx::SignalChain chain;
    // The chain itself holds only flags for the loops, not blocks; adjustedChain makes the blocks
    // from them. Loop 1 keeps its default bypass flag, so it is expected as Off, and loop 2 as On.
    chain.fxLoop1Enabled = chain.fxLoop2Enabled = chain.fxLoop2Bypassed = true;
    chain.guitarGroups = {{block("A"), block("B")}, {block("C"), block("ACD_CabSimBVS")}};
    chain.micGroups = {{block("RUVO_Unknown"), block("A")}};
    const vlx::SignalChain shown = adapter.adjustedChain(chain);
    // Both loop blocks go in front of what the group already held, loop 1 before loop 2. The other
    // groups get none.
    ASSERT_EQ(names(shown.guitarGroups[0]), (std::vector<std::string>{"ACD_FxLoop1", "ACD_FxLoop2", "A", "B"}));
    // Index 0 is the loop 1 block and index 1 the loop 2 block. The bypass switch is read as the
    // first parameter of each, so the order of the parameters in a loop block matters.
    for (const auto& [index, on, text] : {std::tuple{0, false, "Off"}, std::tuple{1, true, "On"}}) {
        const auto& bypass =
            std::get<vlx::TwoPositionSwitchControlData>(shown.guitarGroups[0][index].parameters.at(0).second);
        EXPECT_EQ(bypass.displayData.position, on);
        EXPECT_EQ(bypass.displayData.displayValue.name32, text);
    }
    // The cabinet and the unknown block stay whatever the profile says; C goes, with its log line.
    EXPECT_EQ(names(shown.guitarGroups[1]), (std::vector<std::string>{"ACD_CabSimBVS"}));
    EXPECT_EQ(names(shown.micGroups[0]), (std::vector<std::string>{"RUVO_Unknown", "A"}));
    EXPECT_TRUE(logFileText().contains(
        QStringLiteral("C has been removed from the current signal chain because it's missing in the Product Profile")));

    // No guitar group: no loop blocks, the mic groups still filtered. A new profile replaces the set.
    adapter.setProductProfile(profileOf({"B"}));
    vlx::SignalChain micOnly;
    // With no guitar group there is nothing to put the loop block into. The list must stay empty
    // rather than gain a group for it.
    micOnly.fxLoop1Enabled = true;
    micOnly.micGroups = {{block("A"), block("B")}};
    const vlx::SignalChain micShown = adapter.adjustedChain(micOnly);
    EXPECT_TRUE(micShown.guitarGroups.empty());
    EXPECT_EQ(names(micShown.micGroups[0]), (std::vector<std::string>{"B"}));
}

TEST(SignalChainOperations, TheNotifiedChainIsShownAndEachProfileAsksForTheChainAgain) {
    vlx::PresetInterface preset(nullptr, nullptr, nullptr);
    RecordingPresetRequests requests;
    SignalChainOperationsAdapter adapter;
    adapter.setProductProfile(profileOf({"A"})); // detached: kept, nothing asked
    EXPECT_TRUE(requests.calls.empty());
    adapter.attach(&preset, &requests);
    EXPECT_EQ(adapter.subscriptionCount(), 1u);
    QSignalSpy shown(&adapter, &SignalChainOperationsAdapter::currSignalChainChanged);

    vlx::SignalChain chain;
    chain.guitarGroups = {{block("A"), block("Z")}};
    // Z is not in the profile, so the signal must carry the filtered chain, not the one notified.
    // The flag goes through as the second argument.
    preset.signalChainUpdated(chain, true);
    deliver();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(names(shown[0][0].value<vlx::SignalChain>().guitarGroups[0]), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(shown[0][1].toBool());

    adapter.setProductProfile(profileOf({"A", "Z"}));
    adapter.requestCurrentSignalChain();
    // One request comes from setting the profile while attached and one from the explicit call.
    // That there are just two also shows that neither attach() nor the notified chain asks for the
    // chain.
    EXPECT_EQ(requests.calls, (Calls{"getCurrentSignalChain()", "getCurrentSignalChain()"}));
}

// ---- Nodes.

namespace {

// The order of the members matters. They are built from top to bottom and destroyed in reverse, so
// the interface and the recorder outlive the adapter that points to them, and the spies, which
// take the adapter's address, come after it.
struct NodesFixture {
    vlx::PresetInterface preset{nullptr, nullptr, nullptr};
    RecordingPresetRequests requests;
    NodesOperationsAdapter adapter{nullptr};
    QSignalSpy inserted{&adapter, &NodesOperationsAdapter::nodeInserted};
    QSignalSpy removed{&adapter, &NodesOperationsAdapter::nodeRemoved};
    QSignalSpy modified{&adapter, &NodesOperationsAdapter::signalChainModifiedFromAnotherDevice};

    // The chain is handed straight to the adapter's slot instead of through a notification, so a
    // test starts with a filled copy and without a call to deliver(). The loop flags are set apart
    // from the blocks, so a test that puts a loop block in the group sets the flag too.
    explicit NodesFixture(std::vector<std::vector<vlx::NodeData>> guitar, bool loop1 = false, bool loop2 = false) {
        adapter.attach(&preset, &requests);
        vlx::SignalChain chain;
        chain.guitarGroups = std::move(guitar);
        chain.fxLoop1Enabled = loop1;
        chain.fxLoop2Enabled = loop2;
        adapter.onCurrSignalChainChanged(chain);
    }
    // at(0) throws when there is no guitar group. After a detach the copy is empty, so such a test
    // looks at signalChain() directly.
    std::vector<std::string> g1() const { return names(adapter.signalChain().guitarGroups.at(0)); }
};

// nodeIndex is a position in the group, counted from zero. With addMode the model is inserted in
// front of the block at that position; without it the model takes that block's place. The group is
// left at its default, and the expected requests show it as group 1.
NodeAuditionData audition(unsigned int nodeIndex, const std::string& modelId, bool addMode) {
    NodeAuditionData data;
    data.nodeIndex = nodeIndex;
    data.velmarId = modelId;
    data.addMode = addMode;
    return data;
}

} // namespace

TEST(NodesOperations, RemovingLoop2LeavesTheCopyAtOnceAndItsNotificationIsOwn) {
    NodesFixture f({{FX_LOOP_1_NODE_DATA, FX_LOOP_2_NODE_DATA, block("Amp")}}, true, true);
    // This signal is expected straight from removeNode, before any deliver(), while nodeRemoved
    // waits for the notification.
    QSignalSpy loop2Removed(&f.adapter, &NodesOperationsAdapter::fxLoop2Removed);
    f.adapter.removeNode(FX_LOOP_2_BLOCK_ID.nodeId);
    EXPECT_EQ(f.g1(), (std::vector<std::string>{"ACD_FxLoop1", "Amp"}));
    EXPECT_EQ(f.requests.calls, (Calls{"enableFxLoop2(0)"}));
    EXPECT_EQ(loop2Removed.count(), 1);

    // The answer to the adapter's own request. The block has already left the copy, so the
    // notification must still lead to nodeRemoved but not count as a change by another device.
    f.preset.fxLoop2EnableChanged(false);
    deliver();
    ASSERT_EQ(f.removed.count(), 1);
    EXPECT_EQ(f.removed[0][0].value<NodeId>(), FX_LOOP_2_BLOCK_ID.nodeId);
    EXPECT_EQ(f.removed[0][1].value<std::string>(), "ACD_FxLoop2");
    EXPECT_EQ(f.modified.count(), 0);
    EXPECT_FALSE(f.adapter.signalChain().fxLoop2Enabled);
}

TEST(NodesOperations, RemovingALoopThatIsNotInTheChainLeavesEveryOtherBlock) {
    // The cases put a block that must survive at the front of the group. In the first, loop 1 is
    // asked for while loop 2 stands at position 0, so a removal that took a loop's usual position
    // for granted would drop the wrong block.
    struct Case {
        const char* what;
        std::vector<vlx::NodeData> chain;
        bool loop1, loop2;
        NodeId removed;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases{
        {"loop 1 absent, loop 2 first", {FX_LOOP_2_NODE_DATA, block("Amp")}, false, true, FX_LOOP_1_BLOCK_ID.nodeId,
         {"ACD_FxLoop2", "Amp"}},
        {"loop 2 absent, loop 1 first", {FX_LOOP_1_NODE_DATA, block("Amp")}, true, false, FX_LOOP_2_BLOCK_ID.nodeId,
         {"ACD_FxLoop1", "Amp"}},
        {"no loops", {block("Drive"), block("Amp")}, false, false, FX_LOOP_2_BLOCK_ID.nodeId, {"Drive", "Amp"}},
    };
    for (const auto& c : cases) {
        NodesFixture f({c.chain}, c.loop1, c.loop2);
        f.adapter.removeNode(c.removed);
        EXPECT_EQ(f.g1(), c.left) << c.what;
    }
}

TEST(NodesOperations, NotificationsWithoutAPendingOwnChangeComeFromAnotherDevice) {
    NodesFixture f({{block("Amp")}});
    // The empty position means the end of the group, so Drive lands after Amp.
    f.preset.nodeInserted("G1", "", "Drive", block("Drive"));
    deliver();
    EXPECT_EQ(f.inserted.count(), 1);
    EXPECT_EQ(f.modified.count(), 1);
    EXPECT_EQ(f.adapter.ownChangesPending(), 0);
    EXPECT_EQ(f.g1(), (std::vector<std::string>{"Amp", "Drive"}));

    // Two requests, three notifications: only the third is someone else's.
    f.adapter.removeNode(NodeId("Amp", kG1));
    // Each of the two requests leaves one own change pending, and the two notifications that
    // follow use them up. That is why the removal of Drive afterwards counts as foreign and takes
    // modified from 1 to 2.
    f.adapter.moveNode(NodeId("Drive", kG1), NodeId("", kG1));
    f.preset.nodeRemoved("G1", "Amp", "Amp");
    f.preset.nodeMoved("G1", "G1", "Drive", "", "Drive", "Drive");
    deliver();
    EXPECT_EQ(f.modified.count(), 1);
    f.preset.nodeRemoved("G1", "Drive", "Drive");
    deliver();
    EXPECT_EQ(f.modified.count(), 2);
    EXPECT_EQ(f.requests.calls, (Calls{"removeNode(1,Amp)", "moveNode(1,1,Drive,)"}));
    // A group outside the eleven names is logged and dropped, not accounted.
    f.preset.nodeRemoved("G9", "Drive", "Drive");
    deliver();
    // Two is the count from the removals of Amp and Drive; the one from G9 adds nothing.
    EXPECT_EQ(f.removed.count(), 2);
}

TEST(NodesOperations, EnablingLoop2PutsItInFrontOfTheFirstBlockAfterTheEnabledLoops) {
    const struct {
        std::vector<vlx::NodeData> g1;
        bool loop1;
    } cases[] = {
        {{FX_LOOP_1_NODE_DATA, block("Amp"), block("Cab")}, true},
        {{block("Amp"), block("Cab")}, false},
    };
    for (const auto& c : cases) {
        NodesFixture f({c.g1}, c.loop1);
        // Nothing was requested here, so the adapter has to work out the place itself: the
        // notification says only that the loop is on.
        f.preset.fxLoop2EnableChanged(true);
        deliver();
        ASSERT_EQ(f.inserted.count(), 1);
        // The signal names the block the loop goes in front of. It is Amp in both cases, at
        // position 1 when loop 1 leads the group and at position 0 when it does not, so the loop
        // lands at 1 or 0.
        EXPECT_EQ(f.inserted[0][1].value<NodeId>(), NodeId("Amp", kG1)) << c.loop1;
        EXPECT_EQ(f.inserted[0][2].value<std::string>(), "FX Loop 2");
        EXPECT_EQ(f.g1()[c.loop1 ? 1 : 0], "ACD_FxLoop2");
        EXPECT_TRUE(f.adapter.signalChain().fxLoop2Enabled);
    }
}

TEST(NodesOperations, ReplacingWithALoopModelEnablesTheLoopInsteadOfSendingTheModel) {
    NodesFixture f({{block("Amp"), block("Drive")}});
    // A loop cannot be sent as a model. This becomes two requests, one that removes Drive and one
    // that enables the loop, and the trailing -1 appears in neither.
    f.adapter.replaceNode(NodeId("Drive", kG1), "ACD_FxLoop1", -1);
    f.adapter.replaceNode(NodeId("Amp", kG1), "ACD_Ts808", 4);
    EXPECT_EQ(f.requests.calls,
              (Calls{"removeNode(1,Drive)", "enableFxLoop1(1)", "replaceNodeWithBlock(1,Amp,ACD_Ts808,4)"}));
    // Own changes are counted per request, not per call: two for the loop and one for the ordinary
    // replacement.
    EXPECT_EQ(f.adapter.ownChangesPending(), 3);
}

TEST(NodesOperations, AReplaceAuditionFetchesTheBlockFirstAndCancelRestoresIt) {
    NodesFixture f({{block("Amp", "ACD_AC30"), block("Drive", "ACD_Ts808")}});
    // Position 1 is Drive. Its JSON is asked for before anything is replaced, because cancelling
    // needs it to restore the block with its settings.
    f.adapter.auditionNode(audition(1, "ACD_Rat", false));
    EXPECT_EQ(f.requests.calls, (Calls{"getNodeJson(1,Drive)"}));

    // The answer is what sets off the replacement; until it arrives only the getNodeJson request
    // has been sent.
    f.preset.nodeJsonResponse("{drive}", "G1", "Drive");
    deliver();
    EXPECT_EQ(f.requests.calls.back(), "replaceNode(1,Drive,ACD_Rat)");
    // Updates the copy so that the place Drive now holds ACD_Rat, which is what the cancel below
    // looks for.
    f.preset.nodeReplaced("G1", "Drive", "Rat", block("Drive", "ACD_Rat"));
    deliver();

    // Undone only while the place still holds the auditioned model.
    f.adapter.cancelNodeAudition();
    EXPECT_EQ(f.requests.calls.back(), "undoReplaceNode({drive},1,Drive)");
    EXPECT_FALSE(f.adapter.runningAudition());

    // The same audition cancelled too early: the copy still shows ACD_Ts808 at Drive, so there is
    // nothing to undo and no third request.
    NodesFixture g({{block("Amp", "ACD_AC30"), block("Drive", "ACD_Ts808")}});
    g.adapter.auditionNode(audition(1, "ACD_Rat", false));
    g.preset.nodeJsonResponse("{drive}", "G1", "Drive");
    deliver();
    g.adapter.cancelNodeAudition(); // the replacement never arrived
    EXPECT_EQ(g.requests.calls, (Calls{"getNodeJson(1,Drive)", "replaceNode(1,Drive,ACD_Rat)"}));
}

TEST(NodesOperations, AnAddAuditionInsertsOnceThenReplacesAndCancelRemovesThePlace) {
    NodesFixture f({{block("Amp"), block("Cab")}});
    f.adapter.auditionNode(audition(1, "ACD_Rat", true));
    // The interface chooses the id of the new block, here Rat1. The adapter must remember it,
    // since the following replace and remove requests are addressed to that id.
    f.preset.nodeInserted("G1", "Cab", "Rat", block("Rat1", "ACD_Rat"));
    deliver();
    // The second model goes into the place already made instead of adding another block. No JSON
    // is fetched this time, as the place held nothing before the audition that would need
    // restoring.
    f.adapter.auditionNode(audition(1, "ACD_Ts808", true));
    f.adapter.cancelNodeAudition();
    EXPECT_EQ(f.requests.calls,
              (Calls{"insertNode(1,Cab,ACD_Rat)", "replaceNode(1,Rat1,ACD_Ts808)", "removeNode(1,Rat1)"}));
    EXPECT_EQ(f.modified.count(), 0);
}

TEST(NodesOperations, AuditioningInPlaceOfALoopBlockDisablesTheLoopAndCancelPutsItBackWithItsBypass) {
    // A copy, so that switching the bypass on does not touch the shared constant the other tests
    // use.
    vlx::NodeData loop1 = FX_LOOP_1_NODE_DATA;
    std::get<vlx::TwoPositionSwitchControlData>(loop1.parameters.at(0).second).displayData.position = true;
    NodesFixture f({{loop1, block("Amp")}}, true);
    f.adapter.auditionNode(audition(0, "ACD_Rat", false));
    // The loop block leaves the copy at once. What followed it, Amp, becomes the position for the
    // insertion.
    EXPECT_EQ(f.g1(), (std::vector<std::string>{"Amp"}));
    f.preset.nodeInserted("G1", "Amp", "Rat", block("Rat1", "ACD_Rat"));
    deliver();
    f.adapter.cancelNodeAudition();
    // Enabling a loop does not carry its bypass, so cancelling sends that separately, after the
    // loop is back. The 1 is the switch position set at the top of this test; it has to be kept
    // from before the loop was disabled.
    EXPECT_EQ(f.requests.calls, (Calls{"enableFxLoop1(0)", "insertNode(1,Amp,ACD_Rat)", "removeNode(1,Rat1)",
                                       "enableFxLoop1(1)", "setFxLoop1Bypass(1)"}));
    EXPECT_FALSE(f.adapter.runningAudition());
}

TEST(NodesOperations, AuditionPlacesOutsideTheGroupAndDetachedRequestsSendNothing) {
    NodesFixture f({{block("Amp")}});
    // The group has one block, so position 3 does not exist. The audition must not start at all,
    // or a later cancel would act on a place that was never changed.
    f.adapter.auditionNode(audition(3, "ACD_Rat", false));
    EXPECT_TRUE(f.requests.calls.empty());
    EXPECT_FALSE(f.adapter.runningAudition());

    // Detaching also empties the copy, so no stale blocks are left for later calls to find.
    f.adapter.attach(nullptr, nullptr);
    EXPECT_TRUE(f.adapter.signalChain().guitarGroups.empty());
    f.adapter.removeNode(NodeId("Amp", kG1));
    f.adapter.auditionNode(audition(0, "ACD_Rat", true));
    EXPECT_TRUE(f.requests.calls.empty());
}

TEST(NodesOperations, AMovedUserIrNodeGetsItsImpulseResponseWhenTheMoveArrives) {
    NodesFixture f({{block("Amp")}, {block("ACD_UserIRBVS1", "ACD_UserIRBVS")}});
    // The file name and the 4 are not part of the move request. The adapter holds them until the
    // move is reported.
    f.adapter.moveNode(NodeId("ACD_UserIRBVS1", makeNodeGroup(false, 1)), NodeId("", kG1), "Room.wav", 4);
    // The notification names the target group first and the source second, the reverse of the
    // recorded moveNode(2,1,...). It also brings a new id, ACD_UserIRBVS2, and the file must be
    // set on that one: the old id is gone once the node has moved.
    f.preset.nodeMoved("G1", "G2", "ACD_UserIRBVS1", "", "ACD_UserIRBVS2", "IR");
    deliver();
    EXPECT_EQ(f.requests.calls,
              (Calls{"moveNode(2,1,ACD_UserIRBVS1,)", "changeParameter(1,ACD_UserIRBVS2,file,v1:Room.wav:4)"}));
    EXPECT_EQ(f.g1(), (std::vector<std::string>{"Amp", "ACD_UserIRBVS2"}));
}

// ---- Footswitch corrections.

namespace {

// Each target is a group name and a node id. The custom label is there so that a test can see that
// a correction keeps the rest of the function and changes only its targets.
vlx::FtswOnOffFunction onOff(std::vector<vlx::FtswOnOffNode> targets) {
    vlx::FtswOnOffFunction function;
    function.nodes = std::move(targets);
    function.customLabel = "kept";
    return function;
}

} // namespace

TEST(PresetFootswitchAssignmentsValidator, LoopTargetsLeaveTheirFunctionsAndEmptyFunctionsAreCleared) {
    PresetFootswitchAssignmentsValidator validator;
    validator.onAssignmentChanged(AssignmentSlot{vlx::FootswitchAddress(3), 1}, onOff({{"G1", "ACD_FxLoop1"}, {"G2", "Amp"}}));
    validator.onAssignmentChanged(AssignmentSlot{vlx::FootswitchAddress(4), 0}, onOff({{"G1", "ACD_FxLoop2"}}));
    validator.onAssignmentChanged(AssignmentSlot{vlx::FootswitchAddress(5), 0}, onOff({{"G1", "ACD_FxLoop1"}, {"G1", "ACD_FxLoop2"}}));
    // Another group's node of a loop's name alone is not tracked, but goes with a tracked one.
    validator.onAssignmentChanged(AssignmentSlot{vlx::FootswitchAddress(6), 0}, onOff({{"G3", "ACD_FxLoop1"}}));
    validator.onAssignmentChanged(AssignmentSlot{vlx::FootswitchAddress(7), 0}, onOff({{"G3", "ACD_FxLoop1"}, {"G1", "ACD_FxLoop1"}}));
    // Only On/Off functions are tracked; a cleared place is forgotten.
    validator.onAssignmentChanged(AssignmentSlot{vlx::FootswitchAddress(8), 0}, vlx::FtswSceneFunction{});
    validator.onAssignmentChanged(AssignmentSlot{vlx::FootswitchAddress(9), 0}, onOff({{"G1", "ACD_FxLoop1"}}));
    validator.onAssignmentCleared(AssignmentSlot{vlx::FootswitchAddress(9), 0});

    // A correction without a function means that the place is to be cleared. A missing correction
    // would look the same to the caller, since an empty optional comes back either way, so that
    // case is recorded as a failure here.
    const auto find = [](const std::vector<PresetFootswitchAssignmentsValidator::Correction>& list,
                         AssignmentSlot slot) {
        for (const auto& correction : list) {
            if (correction.first == slot) {
                return correction.second;
            }
        }
        ADD_FAILURE() << "no correction for " << static_cast<int>(slot.footswitchAddress) << "," << slot.functionIndex;
        return std::optional<vlx::FtswOnOffFunction>();
    };
    const auto loop1 = validator.corrections(1);
    // The three are 3/1, 5/0 and 7/0. Place 4/0 has only loop 2, 6/0 is not tracked, 8/0 holds a
    // scene function and 9/0 was cleared.
    ASSERT_EQ(loop1.size(), 3u);
    const auto at31 = find(loop1, AssignmentSlot{vlx::FootswitchAddress(3), 1});
    ASSERT_TRUE(at31);
    ASSERT_EQ(at31->nodes.size(), 1u);
    EXPECT_EQ(at31->nodes[0].nodeId, "Amp");
    EXPECT_EQ(at31->customLabel, "kept");
    const auto at50 = find(loop1, AssignmentSlot{vlx::FootswitchAddress(5), 0});
    ASSERT_TRUE(at50);
    EXPECT_EQ(at50->nodes[0].nodeId, "ACD_FxLoop2");
    // Both targets of 7/0 carry the loop's name, so none is left and the place is cleared.
    EXPECT_FALSE(find(loop1, AssignmentSlot{vlx::FootswitchAddress(7), 0}));

    const auto loop2 = validator.corrections(2);
    // The two are 4/0 and 5/0. Asking for the loop 1 corrections did not alter what is tracked:
    // 5/0 still counts for loop 2.
    ASSERT_EQ(loop2.size(), 2u);
    EXPECT_FALSE(find(loop2, AssignmentSlot{vlx::FootswitchAddress(4), 0}));

    // A whole new set replaces what was tracked.
    validator.onAssignmentsChanged(vlx::FootswitchAssignments{});
    EXPECT_TRUE(validator.corrections(1).empty());
}

// The adapter passes on every place the device names; one outside the 20 footswitches and 5
// places holds nothing, so the removal of its loop sends nothing for it.
TEST(PresetFootswitchAssignmentsValidator, APlaceOutsideTheAssignmentsIsNothingToCorrect) {
    ExpFtswAssignmentOperationsAdapter adapter;
    PresetFootswitchAssignmentsValidator validator;
    validator.setAssignmentsAdapter(&adapter);
    // Footswitches run from 0 to 19 and places from 0 to 4. Each row breaks one of the two limits,
    // just past the end or far beyond it, while the other number stays in range.
    const AssignmentSlot outside[] = {
        {vlx::FootswitchAddress(20), 0},
        {vlx::FootswitchAddress(3), 5},
        {static_cast<vlx::FootswitchAddress>(-1), 0}, // the device's 4294967295
        {vlx::FootswitchAddress(19), 4294967295u},
    };
    for (const AssignmentSlot& slot : outside) {
        Q_EMIT adapter.presetFootswitchAssignmentChanged(slot, onOff({{"G1", "ACD_FxLoop1"}, {"G2", "Amp"}}));
        Q_EMIT adapter.presetFootswitchAssignmentChanged(slot, onOff({{"G1", "ACD_FxLoop2"}}));
    }
    EXPECT_TRUE(validator.corrections(1).empty());
    EXPECT_TRUE(validator.corrections(2).empty());

    // The last place of the last footswitch is one of them.
    const AssignmentSlot last{vlx::FootswitchAddress(19), 4};
    Q_EMIT adapter.presetFootswitchAssignmentChanged(last, onOff({{"G1", "ACD_FxLoop1"}}));
    // No deliver() is needed: the validator's handler has already run by the time the adapter's
    // signal returns.
    const auto corrections = validator.corrections(1);
    ASSERT_EQ(corrections.size(), 1u);
    EXPECT_EQ(corrections[0].first, last);
    EXPECT_FALSE(corrections[0].second);
}

TEST(PresetFootswitchAssignmentsValidator, FollowsTheAdapterItIsGivenAndOnlyThatOne) {
    ExpFtswAssignmentOperationsAdapter adapter;
    PresetFootswitchAssignmentsValidator validator;
    validator.setAssignmentsAdapter(&adapter);
    validator.setAssignmentsAdapter(&adapter);
    Q_EMIT adapter.presetFootswitchAssignmentChanged(AssignmentSlot{vlx::FootswitchAddress(1), 0},
                                                     onOff({{"G1", "ACD_FxLoop2"}}));
    EXPECT_EQ(validator.corrections(2).size(), 1u);

    // Letting go of the adapter stops the following but keeps what was tracked. The clearing
    // signalled next is not seen, so the loop 2 correction is still there.
    validator.setAssignmentsAdapter(nullptr);
    Q_EMIT adapter.presetFootswitchAssignmentCleared(AssignmentSlot{vlx::FootswitchAddress(1), 0});
    EXPECT_EQ(validator.corrections(2).size(), 1u);
    validator.onFxLoop2Removed(); // no adapter: nothing to send through, nothing thrown
}

// ---- Surfaces.

TEST(OperationsAdapters, PublishOnlyTheirSignals) {
    // The expected text has one line per signal, with the argument names where the declaration
    // gives them. A class with an empty text publishes nothing. A renamed argument or a method
    // newly made a slot changes the surface, so the text has to change with it.
    const struct {
        const QMetaObject* meta;
        const char* golden;
    } cases[] = {
        {&ParameterOperationsAdapter::staticMetaObject,
         "signal parameterUpdateReceived(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool)\n"},
        {&NodesOperationsAdapter::staticMetaObject,
         "signal nodeInserted(vlx::NodeData node, NodeId pos, std::string displayData)\n"
         "signal nodeRemoved(NodeId node, std::string displayData)\n"
         "signal nodeReplaced(vlx::NodeData node, NodeId replacedNode, std::string displayData)\n"
         "signal nodeMoved(NodeId node, NodeId newPosition, std::string newNodeId, std::string displayData)\n"
         "signal fxLoop1Removed()\n"
         "signal fxLoop2Removed()\n"
         "signal signalChainModifiedFromAnotherDevice()\n"},
        {&PresetsLoadingAdapter::staticMetaObject, "signal presetLoaded(LoadedPresetInfo loadedPresetInfo)\n"},
        {&SignalChainOperationsAdapter::staticMetaObject,
         "signal currSignalChainChanged(vlx::SignalChain signalChain, bool sceneLoaded)\n"},
        {&PresetFootswitchAssignmentsValidator::staticMetaObject, ""},
    };
    for (const auto& c : cases) {
        // The helper returns a description of the difference, empty when there is none. Comparing
        // it with an empty string puts that description in the failure output.
        EXPECT_EQ(surfaceMismatch(*c.meta, "QObject", QString::fromUtf8(c.golden)).toStdString(), "")
            << c.meta->className();
    }
    // No interface of the connection manager is reachable by a cast.
    PresetsLoadingAdapter adapter;
    // qt_metacast returns null for a name that is neither the class, one of its bases nor a
    // declared interface. Both forms are tried, the plain class name and the interface id.
    EXPECT_EQ(adapter.qt_metacast("ISignalChainManager"), nullptr);
    EXPECT_EQ(adapter.qt_metacast("Velmar.FrontPanelConnector/1.0"), nullptr);
}
