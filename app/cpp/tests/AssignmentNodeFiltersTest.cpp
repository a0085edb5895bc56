/*
 * Drives the two assignment filters directly, by feeding chains and node changes in and asking
 * acceptsNode afterwards. The filter for blocks without parameters remembers the ids it has to
 * refuse, so an id it has not met is accepted; several expectations below rest on that default.
 * Its answers depend on the kinds of a block's controls, on the discrete switch and, when it has a
 * source, on which controls that source says to skip. FakeChain plays that source, so no real
 * chain model is needed. Ids pair a name with a group, and both parts have to match.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QVariant>

#include "LogTestSupport.h"
#include "MetaObjectSurface.h"
#include "SignalChain/AssignmentNodeFilters.h"

namespace {

const NodeGroup kSplitMix{};
// The index counts from zero while group names count from one: a fifth mic group has index 4 and
// is called M5 in the warning checked below.
const NodeGroup kG1{NodeGroup::Kind::Guitar, 0};
const NodeGroup kG2{NodeGroup::Kind::Guitar, 1};
const NodeGroup kM1{NodeGroup::Kind::Mic, 0};

vlx::ParameterControlData knob(const std::string& id) {
    return {id, vlx::KnobControlData{}};
}
vlx::ParameterControlData slider(const std::string& id) {
    return {id, vlx::SliderControlData{}};
}
vlx::ParameterControlData threeWay(const std::string& id) {
    return {id, vlx::ThreePositionSwitchControlData{}};
}
vlx::ParameterControlData toggle(const std::string& id) {
    return {id, vlx::TwoPositionSwitchControlData{}};
}
vlx::ParameterControlData cabinet(const std::string& id) {
    return {id, vlx::CabControlData{}};
}

// One name fills both ids, so a test does not depend on which of the two the filter reads.
vlx::NodeData node(const std::string& name, std::vector<vlx::ParameterControlData> controls) {
    vlx::NodeData data;
    data.nodeId = name;
    data.velmarId = name;
    data.parameters = std::move(controls);
    return data;
}

// A chain whose node models report the cabinet-selection controls "cabsimid" and "mic" of the
// nodes they know.
class FakeChain : public AssignableControlsSource {
public:
    // Empty unless a test fills it, in which case hasParametersModel answers false for every id
    // and the cabinet answers below should have no effect.
    std::vector<NodeId> known;

    bool hasParametersModel(const NodeId& id) const override {
        for (const NodeId& k : known) {
            if (k == id) {
                return true;
            }
        }
        return false;
    }
    // Ignores the node on purpose: it says yes even for a node that is not in known, so only a
    // filter that also asks hasParametersModel can treat the two cases differently.
    bool isCabinetOrIrResponseControl(const NodeId& /*id*/, const std::string& controlId) const override {
        return controlId == "cabsimid" || controlId == "mic";
    }
};

// Name and group both decide: split2 is refused in the split and mix group but accepted in G1, and
// split4 is accepted even in the split and mix group because it is not one of the refused names.
TEST(SplitMixAssignmentFilter, RefusesOnlyTheSplitAndMixBlocksOfTheirGroup) {
    const SplitMixAssignmentFilter filter;
    const std::vector<std::pair<NodeId, bool>> cases{
        {NodeId("split2", kSplitMix), false}, {NodeId("mix3", kSplitMix), false},  {NodeId("split1", kSplitMix), false},
        {NodeId("split2", kG1), true},        {NodeId("split4", kSplitMix), true}, {NodeId("ACD_Chorus", kG1), true},
    };
    for (const auto& [id, accepted] : cases) {
        EXPECT_EQ(filter.acceptsNode(id), accepted) << id.toString().toStdString();
    }
}

TEST(NodesWithoutParamsAssignmentFilter, OffersBlocksByTheKindsOfTheirControls) {
    struct Case {
        const char* name;
        vlx::NodeData node;
        bool withoutDiscrete;
        bool withDiscrete;
    };
    // A three-way switch counts only once discrete controls are allowed, and a lone bypass never
    // does. The last two rows carry the same gain knob that makes ordinary blocks acceptable, yet
    // expect a refusal both ways, so there the block itself outweighs its controls.
    const std::vector<Case> cases{
        {"one knob", node("ACD_Knob", {knob("gain")}), true, true},
        {"one slider", node("ACD_Slider", {slider("level")}), true, true},
        {"bypass only", node("ACD_Bypass", {toggle("bypass")}), false, false},
        {"no controls", node("ACD_Empty", {}), false, false},
        {"bypass and a three-way switch", node("ACD_Switch", {toggle("bypass"), threeWay("mode")}), false, true},
        {"knob and discrete: in neither set", node("ACD_Both", {threeWay("mode"), knob("gain"), toggle("x")}), true,
         true},
        {"user IR with knobs", node("ACD_UserIRBVS_3", {knob("gain")}), false, false},
        {"external cabinet", node("ACD_ExternalCab", {knob("gain")}), false, false},
    };
    for (const Case& c : cases) {
        NodesWithoutParamsAssignmentFilter filter(static_cast<const SignalChainUiModel*>(nullptr));
        // The position id is deliberately named "anything": the filter has to take the block's
        // name from the node data and only the group from the position.
        filter.onNodeInserted(c.node, NodeId("anything", kG2));
        const NodeId id(c.node.nodeId, kG2);
        EXPECT_EQ(filter.acceptsNode(id), c.withoutDiscrete) << c.name;
        // Nothing is inserted again after the switch, so the filter must have kept enough from the
        // one insertion to answer under either setting.
        filter.setProperty("checkForDiscreteParams", true);
        EXPECT_EQ(filter.acceptsNode(id), c.withDiscrete) << c.name << " (discrete allowed)";
    }
}

TEST(NodesWithoutParamsAssignmentFilter, FollowsTheChainAndItsNodeChanges) {
    FakeChain chain;
    NodesWithoutParamsAssignmentFilter filter(&chain);
    EXPECT_TRUE(filter.acceptsNode(NodeId("ACD_Bypass", kG1))) << "before any chain every block is offered";

    vlx::SignalChain signalChain;
    signalChain.guitarGroups = {{node("ACD_Bypass", {toggle("bypass")})}, {node("ACD_Delay", {knob("time")})}};
    signalChain.micGroups = {{node("ACD_Bypass", {toggle("bypass")})}};
    filter.rebuildFromSignalChain(signalChain);
    EXPECT_FALSE(filter.acceptsNode(NodeId("ACD_Bypass", kG1)));
    // G2 holds only the delay, so this id is unknown there and accepted, although the same name is
    // refused in G1 and M1.
    EXPECT_TRUE(filter.acceptsNode(NodeId("ACD_Bypass", kG2)));
    EXPECT_FALSE(filter.acceptsNode(NodeId("ACD_Bypass", kM1)));

    // Replaced by a block with both kinds: the replaced id leaves both sets, the new one enters none.
    filter.onNodeReplaced(node("ACD_Both", {knob("gain"), threeWay("mode")}), NodeId("ACD_Bypass", kG1));
    EXPECT_TRUE(filter.acceptsNode(NodeId("ACD_Bypass", kG1)));
    EXPECT_TRUE(filter.acceptsNode(NodeId("ACD_Both", kG1)));

    filter.onNodeRemoved(NodeId("ACD_Bypass", kM1));
    EXPECT_TRUE(filter.acceptsNode(NodeId("ACD_Bypass", kM1)));

    // A new chain starts from empty sets.
    filter.onNodeInserted(node("ACD_Lonely", {}), NodeId("x", kG2));
    // ACD_Lonely has no controls and would be refused if its entry survived; the empty chain has
    // to clear it.
    filter.rebuildFromSignalChain(vlx::SignalChain());
    EXPECT_TRUE(filter.acceptsNode(NodeId("ACD_Lonely", kG2)));
}

TEST(NodesWithoutParamsAssignmentFilter, SkipsCabinetControlsOnlyOfNodesWithAParametersModel) {
    FakeChain chain;
    chain.known = {NodeId("ACD_Cab", kG1)};
    NodesWithoutParamsAssignmentFilter filter(&chain);
    // In G1 the source removes cabsimid and mic, which leaves the bypass and so nothing to assign.
    // In G2 the same data keeps its mic knob and is accepted.
    const vlx::NodeData cab = node("ACD_Cab", {cabinet("cabsimid"), knob("mic"), toggle("bypass")});
    filter.onNodeInserted(cab, NodeId("ACD_Cab", kG1));
    filter.onNodeInserted(cab, NodeId("ACD_Cab", kG2));
    filter.setCheckForDiscreteParams(true);
    EXPECT_FALSE(filter.acceptsNode(NodeId("ACD_Cab", kG1))) << "its cabinet controls do not count";
    EXPECT_TRUE(filter.acceptsNode(NodeId("ACD_Cab", kG2))) << "no node model: the full list counts";
}

TEST(NodesWithoutParamsAssignmentFilter, IgnoresGroupsTheDeviceCannotHaveWithAWarning) {
    NodesWithoutParamsAssignmentFilter filter(static_cast<const SignalChainUiModel*>(nullptr));
    vlx::SignalChain signalChain;
    // Five groups, indices 0 to 3 plus one too many. The fourth must still be processed, so its
    // bypass-only block is refused, while the fifth is only logged.
    signalChain.micGroups.assign(5, {node("ACD_Bypass", {toggle("bypass")})});
    filter.rebuildFromSignalChain(signalChain);
    EXPECT_FALSE(filter.acceptsNode(NodeId("ACD_Bypass", NodeGroup{NodeGroup::Kind::Mic, 3})));
    EXPECT_TRUE(logFileText().contains(
        "[Backend] [warning] Assignment filter: signal chain group M5 does not exist; its blocks are ignored"));
}

TEST(AssignmentNodeFiltersSurface, MatchesTheScreensContract) {
    EXPECT_EQ(surfaceMismatch(NodesWithoutParamsAssignmentFilter::staticMetaObject, "NodesFilter",
                              "property bool checkForDiscreteParams read write\n")
                  .toStdString(),
              "");
    EXPECT_EQ(surfaceMismatch(SplitMixAssignmentFilter::staticMetaObject, "NodesFilter", "\n").toStdString(), "");
}

} // namespace
