/*
 * Checks which node may be chosen for a place in the signal chain, and how chosen nodes are
 * collected and filtered. The first part gives NodeSelectionRestrictions a fake chain, fake
 * categories and a utilization budget, sets its inputs and compares canBeSelected, asked directly
 * or announced by signal. The second part fills a NodesContainer and a NodesFilterWrapper and
 * counts change signals and queued conflict messages. That message queue is one instance for the
 * whole process, so a test has to clear it before counting.
 */
#include <QMetaEnum>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>

#include "source/DemoDevice/DemoDevice.h"

#include "ConnectionManager/ConnectionManager.h"
#include "FakeAssignmentServices.h"
#include "FakeHidApi.h"
#include "LogTestSupport.h"
#include "Mailbox/SnackbarMessage.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "SignalChain/NodeSelectionRestrictions.h"
#include "NodeLibrary/NodesContainer.h"
#include "SignalChain/AssignmentNodeFilters.h"

namespace {

// ---- Fixtures of the selection rules ----

// A chain as a list of blocks, with the device's FX-loop list: the signal-chain model with what
// the rules read of it stood in for.
struct ChainServices {
    FakeScenes scenes;
    FakeHidApi hid;
    // Not connected: it stands in for every service of the (empty) signal chain.
    ConnectionManager services{hid, vlx::demoDeviceFactory()};
};

// ChainServices is a base and not a member because bases are constructed in order before members:
// services and scenes then exist when SignalChainUiModel is given their addresses, and they
// outlive it on destruction. Swapping the two bases would hand over objects that have not been
// constructed yet.
class FixtureChain : private ChainServices, public SignalChainUiModel {
public:
    FixtureChain()
        : SignalChainUiModel(nullptr, nullptr, &services, &services, &services, &services, &services, &services,
                             &services, &scenes, nullptr, nullptr) {}

    // Tests write this list directly, which emits no signal. A restriction object sees the change
    // at its next calculation, so a test that waits for an answer by signal has to change an input
    // or emit one of the chain's own signals.
    std::vector<ChainNode> nodes;
    QStringList loops;

    bool containsNodeWithVelmarId(const QString& velmarId) const override {
        return std::any_of(nodes.begin(), nodes.end(), [&](const ChainNode& node) { return node.velmarId == velmarId; });
    }
    QStringList fxLoopVelmarIds() const override { return loops; }
    std::vector<ChainNode> guitarAndMicNodes() const override { return nodes; }
};

class FixtureCategories : public NodeCategoriesProvider {
public:
    // An id outside the table gives no category rather than a default one. The cases for models
    // without a category use ACD_Mystery, which has to stay out of the table.
    std::optional<CategoryId> findNodeCategory(const QString& velmarId) const override {
        static const std::map<QString, CategoryId> categories{
            {"ACD_ComboA", CategoryId::Combos},       {"ACD_ComboB", CategoryId::Combos},
            {"ACD_ComboC", CategoryId::Combos},       {"ACD_HalfA", CategoryId::HalfStacks},
            {"ACD_Cab1", CategoryId::Cabinets},       {"ACD_ExternalCab", CategoryId::Cabinets},
            {"ACD_Ravell", CategoryId::Stompbox},     {"ACD_Fuzz", CategoryId::Stompbox},
            {"ACD_BVSpring63Conv", CategoryId::Reverb}, {"ACD_BVCathedralConv", CategoryId::Reverb},
            {"ACD_FxLoop1", CategoryId::FxLoops},
        };
        const auto found = categories.find(velmarId);
        return found == categories.end() ? std::nullopt : std::optional<CategoryId>(found->second);
    }
};

// A budget of 100 percent; every model costs 10 but the heavy one.
const std::string kUtilizationProfile = R"({
    "productId": "bvStomp",
    "utilizationBudget": 100,
    "modules": [{"velmarId": "ACD_Heavy", "utilizationPercentage": 60},
                {"velmarId": "ACD_ComboA", "utilizationPercentage": 10},
                {"velmarId": "ACD_Fuzz", "utilizationPercentage": 10}]
})";

class NodeSelectionRestrictionsTest : public ::testing::Test {
protected:
    NodeSelectionRestrictionsTest() {
        chain_.loops = QStringList{"L0", "L1", "L2", "L3", "L4"};
        restrictions_.setSignalChain(&chain_);
        restrictions_.setCategoriesProvider(&categories_);
        restrictions_.setUtilizationProvider(&utilization_);
    }

    FixtureChain chain_;
    FixtureCategories categories_;
    ProcessorUtilizationProvider utilization_{kUtilizationProfile, nullptr};
    NodeSelectionRestrictions restrictions_;
};

using R = NodeSelectionRestrictions::Restriction;

SignalChainContents::ChainNode block(const char* velmarId, bool cab2Enabled = false) {
    return {velmarId, cab2Enabled};
}

} // namespace

TEST(RestrictionChecks, HoldOneCheckPerRestriction) {
    const QMetaEnum restrictions = QMetaEnum::fromType<NodeSelectionRestrictions::Restriction>();
    // Equal sizes together with one entry for each enumerator leave no room for a missing check or
    // a surplus one. A new Restriction therefore needs its entry in RESTRICTION_CHECKS.
    ASSERT_EQ(RESTRICTION_CHECKS.size(), size_t(restrictions.keyCount()));
    for (int i = 0; i < restrictions.keyCount(); ++i) {
        EXPECT_EQ(RESTRICTION_CHECKS.count(R(restrictions.value(i))), 1u) << restrictions.key(i);
    }
}

TEST_F(NodeSelectionRestrictionsTest, EachRuleDecidesAgainstTheChain) {
    const struct {
        const char* name;
        R rule;
        // The cabinet rule allows two cabinets, and a block with its second cabinet enabled counts
        // as two. So two combos leave no room for a third, and a dual-cab combo leaves none for
        // ACD_HalfA: 2 + 1 = 3. The looper rule allows two blocks of ACD_Ravell, the convolution
        // rule one model.
        std::vector<SignalChainContents::ChainNode> chain;
        const char* velmarId;
        // The block that would leave the chain; its share is taken off first. With two loopers
        // present, a looper for a looper gives 2 - 1 + 1 = 2 and passes. A replaced block without
        // a category takes nothing off, so a third combo stays refused.
        const char* toReplace;
        // Matters for FX loops. Loops 0 and 1 are refused on the mic line where 2 and 4 pass, and
        // a loop is refused on the split and mix lines. ACD_Fuzz, being no loop, passes on the
        // split line.
        GroupType::Type line;
        bool dualCab;
        // Works together with dualCab: a dual cab for the only dual cab gives 2 - 2 + 2 = 2 and
        // passes; with a combo beside it the sum is 3 - 2 + 2 = 3 and the swap is refused.
        bool replacedDualCab;
        bool expected;
    } cases[] = {
        {"a third combo", R::ComboHalfStackCabinetsLimit, {block("ACD_ComboA"), block("ACD_ComboB")}, "ACD_ComboC", "", GroupType::Guitar, false, false, false},
        {"a cabinet beside a dual-cab combo", R::ComboHalfStackCabinetsLimit, {block("ACD_ComboA", true)}, "ACD_HalfA", "", GroupType::Guitar, false, false, false},
        {"the external cabinet always", R::ComboHalfStackCabinetsLimit, {block("ACD_ComboA", true)}, "ACD_ExternalCab", "", GroupType::Guitar, true, false, true},
        {"an effect beside two combos", R::ComboHalfStackCabinetsLimit, {block("ACD_ComboA"), block("ACD_ComboB")}, "ACD_Fuzz", "", GroupType::Guitar, false, false, true},
        {"a combo for a combo", R::ComboHalfStackCabinetsLimit, {block("ACD_ComboA"), block("ACD_ComboB")}, "ACD_ComboC", "ACD_ComboA", GroupType::Guitar, false, false, true},
        {"dual cab for the only dual cab", R::ComboHalfStackCabinetsLimit, {block("ACD_Cab1", true)}, "ACD_Cab1", "ACD_Cab1", GroupType::Guitar, true, true, true},
        {"dual cab for a dual cab beside a combo", R::ComboHalfStackCabinetsLimit, {block("ACD_Cab1", true), block("ACD_ComboA")}, "ACD_Cab1", "ACD_Cab1", GroupType::Guitar, true, true, false},
        {"a model of no category", R::ComboHalfStackCabinetsLimit, {}, "ACD_Mystery", "", GroupType::Guitar, false, false, false},
        {"a chain block of no category weighs nothing", R::ComboHalfStackCabinetsLimit, {block("ACD_Mystery"), block("ACD_ComboA")}, "ACD_ComboB", "", GroupType::Guitar, false, false, true},
        {"replacing a block of no category", R::ComboHalfStackCabinetsLimit, {block("ACD_ComboA"), block("ACD_ComboB")}, "ACD_ComboC", "ACD_Mystery", GroupType::Guitar, false, false, false},
        {"a second convolution model", R::ConvolutionReverbLimit, {block("ACD_BVSpring63Conv")}, "ACD_BVCathedralConv", "", GroupType::Guitar, false, false, false},
        {"a convolution model for the only one", R::ConvolutionReverbLimit, {block("ACD_BVSpring63Conv")}, "ACD_BVCathedralConv", "ACD_BVSpring63Conv", GroupType::Guitar, false, false, true},
        {"replacing a convolution model the chain lacks", R::ConvolutionReverbLimit, {}, "ACD_Fuzz", "ACD_BVSpring63Conv", GroupType::Guitar, false, false, false},
        {"a third looper", R::RavellEffectsLimit, {block("ACD_Ravell"), block("ACD_Ravell")}, "ACD_Ravell", "", GroupType::Guitar, false, false, false},
        {"a second looper", R::RavellEffectsLimit, {block("ACD_Ravell")}, "ACD_Ravell", "", GroupType::Guitar, false, false, true},
        {"a looper for a looper", R::RavellEffectsLimit, {block("ACD_Ravell"), block("ACD_Ravell")}, "ACD_Ravell", "ACD_Ravell", GroupType::Guitar, false, false, true},
        {"loop 0 on the mic line", R::FXLoopCoexistence, {}, "L0", "", GroupType::Mic, false, false, false},
        {"loop 1 on the mic line", R::FXLoopCoexistence, {}, "L1", "", GroupType::Mic, false, false, false},
        {"loop 2 on the mic line", R::FXLoopCoexistence, {}, "L2", "", GroupType::Mic, false, false, true},
        {"loop 4 on the mic line", R::FXLoopCoexistence, {}, "L4", "", GroupType::Mic, false, false, true},
        {"a loop on the split line", R::FXLoopCoexistence, {}, "L2", "", GroupType::Split, false, false, false},
        {"a loop on the mix line", R::FXLoopCoexistence, {}, "L0", "", GroupType::Mix, false, false, false},
        {"loop 2 beside loop 4", R::FXLoopCoexistence, {block("L4")}, "L2", "", GroupType::Guitar, false, false, false},
        {"loop 3 beside loop 4", R::FXLoopCoexistence, {block("L4")}, "L3", "", GroupType::Guitar, false, false, false},
        {"loop 4 twice", R::FXLoopCoexistence, {block("L4")}, "L4", "", GroupType::Guitar, false, false, false},
        {"loop 0 beside loop 4", R::FXLoopCoexistence, {block("L4")}, "L0", "", GroupType::Guitar, false, false, true},
        {"loop 1 beside loop 4", R::FXLoopCoexistence, {block("L4")}, "L1", "", GroupType::Guitar, false, false, true},
        {"loop 3 for loop 4", R::FXLoopCoexistence, {block("L4")}, "L3", "L4", GroupType::Guitar, false, false, true},
        {"no loop anywhere", R::FXLoopCoexistence, {block("L4")}, "ACD_Fuzz", "", GroupType::Split, false, false, true},
        {"a heavy model into a full budget", R::ProcessorUtilization, {}, "ACD_Heavy", "", GroupType::Guitar, false, false, false},
        {"a heavy model for a heavy one", R::ProcessorUtilization, {}, "ACD_Heavy", "ACD_Heavy", GroupType::Guitar, false, false, true},
        {"a light model", R::ProcessorUtilization, {}, "ACD_Fuzz", "", GroupType::Guitar, false, false, true},
    };
    // The load comes from this provider, not from chain_.nodes, which is empty in the utilization
    // cases. Another ACD_Heavy makes 60 + 60 = 120 and is refused, in exchange for the first it
    // stays at 60, and ACD_Fuzz makes 70.
    utilization_.setNodes({"ACD_Heavy"}); // 60 of 100 used
    for (const auto& c : cases) {
        chain_.nodes = c.chain;
        // One rule runs at a time, so that a refusal can be put down to it. The inputs are all
        // written again for each case because the same object serves them all and would keep the
        // values of the case before.
        restrictions_.setEnabledRestrictions({c.rule});
        restrictions_.setVelmarId(c.velmarId);
        restrictions_.setVelmarIdToReplace(c.toReplace);
        restrictions_.setSignalChainLineType(c.line);
        restrictions_.setDualCabEnabled(c.dualCab);
        restrictions_.setBlockToReplaceDualCabEnabled(c.replacedDualCab);
        EXPECT_EQ(restrictions_.canBeSelected(), c.expected) << c.name;
    }
}

TEST_F(NodeSelectionRestrictionsTest, ALoopBeyondTheTablesOnlyExcludesItself) {
    chain_.loops.append("L5");
    // L5 is refused here just for being in the chain already. L0 passes beside it, and on the mic
    // line L5 passes too once the chain no longer holds it.
    chain_.nodes = {block("L5")};
    restrictions_.setEnabledRestrictions({R::FXLoopCoexistence});
    restrictions_.setVelmarId("L5");
    EXPECT_FALSE(restrictions_.canBeSelected());
    restrictions_.setVelmarId("L0");
    EXPECT_TRUE(restrictions_.canBeSelected());
    restrictions_.setSignalChainLineType(GroupType::Mic);
    restrictions_.setVelmarId("L5");
    chain_.nodes.clear();
    EXPECT_TRUE(restrictions_.canBeSelected());
}

TEST_F(NodeSelectionRestrictionsTest, AllRulesRunUntilTheListIsWrittenAndAnEmptyListLeavesTheBaseCondition) {
    NodeSelectionRestrictions fresh;
    EXPECT_FALSE(fresh.canBeSelected());
    EXPECT_TRUE(fresh.enabledRestrictions().isEmpty());

    chain_.nodes = {block("ACD_Ravell"), block("ACD_Ravell")};
    restrictions_.setVelmarId("ACD_Ravell");
    // The list reads as empty before it was ever written, although all rules run; after an empty
    // list is written it reads the same with no rule running. The getter alone cannot tell the two
    // apart.
    EXPECT_TRUE(restrictions_.enabledRestrictions().isEmpty());
    EXPECT_FALSE(restrictions_.canBeSelected()) << "all five rules are active from the start";

    QSignalSpy listChanged(&restrictions_, &NodeSelectionRestrictions::enabledRestrictionsChanged);
    restrictions_.setEnabledRestrictions({});
    EXPECT_EQ(listChanged.count(), 1) << "emitted also for an unchanged list";
    // Two loopers are still in the chain, so a third passes just because the looper rule no longer
    // runs.
    EXPECT_TRUE(restrictions_.canBeSelected());
    restrictions_.setVelmarId("");
    EXPECT_FALSE(restrictions_.canBeSelected());

    // A value that is no rule is refused whole: the old list stays.
    restrictions_.setVelmarId("ACD_Ravell");
    restrictions_.setEnabledRestrictions({R::RavellEffectsLimit});
    restrictions_.setEnabledRestrictions({R::ProcessorUtilization, R(9)});
    EXPECT_EQ(restrictions_.enabledRestrictions(), QList<R>{R::RavellEffectsLimit});
    EXPECT_FALSE(restrictions_.canBeSelected());
    EXPECT_TRUE(logFileText().contains("9 is no restriction"));
}

TEST_F(NodeSelectionRestrictionsTest, TheAnswerFollowsTheInputsAndTheChainUntilRecalculationIsSwitchedOff) {
    restrictions_.setEnabledRestrictions({R::FXLoopCoexistence, R::RavellEffectsLimit});
    QSignalSpy answers(&restrictions_, &NodeSelectionRestrictions::canBeSelectedChanged);
    restrictions_.setVelmarId("ACD_Ravell");
    ASSERT_EQ(answers.count(), 1);
    EXPECT_TRUE(answers.takeFirst().at(0).toBool());

    chain_.nodes = {block("ACD_Ravell"), block("ACD_Ravell")};
    // Emitting the chain's own signal is what makes the object look at the new list; the answer
    // goes from true to false.
    Q_EMIT chain_.nodeInserted("ACD_Ravell", "G1$ACD_Ravell");
    ASSERT_EQ(answers.count(), 1);
    EXPECT_FALSE(answers.takeFirst().at(0).toBool());

    // Only an FX-loop candidate makes the line matter.
    chain_.nodes.clear();
    restrictions_.setSignalChainLineType(GroupType::Split);
    EXPECT_EQ(answers.count(), 0) << "a looper's answer ignores the line: the emptied chain is not seen yet";
    // The candidate changes but the answer stays false, and canBeSelectedChanged is emitted for a
    // changed answer, not for each new input. Moving L0 to the guitar line below turns it to true.
    restrictions_.setVelmarId("L0");
    EXPECT_EQ(answers.count(), 0) << "refused on the split line";
    restrictions_.setSignalChainLineType(GroupType::Guitar);
    ASSERT_EQ(answers.count(), 1);
    EXPECT_TRUE(answers.takeFirst().at(0).toBool());

    restrictions_.setEnableAutomaticRecalculations(false);
    restrictions_.setEnableAutomaticRecalculations(true);
    restrictions_.setVelmarId("L0"); // unchanged: nothing
    // L0 is refused on the mix line, but no calculation follows this write. canBeSelected works
    // the answer out when called, which is how the refusal shows below.
    restrictions_.setSignalChainLineType(GroupType::Mix);
    EXPECT_EQ(answers.count(), 0) << "switching it back on does not restore it";
    EXPECT_FALSE(restrictions_.canBeSelected()) << "asked explicitly";
}

TEST_F(NodeSelectionRestrictionsTest, DestroyedSourcesReadAsNull) {
    restrictions_.setVelmarId("ACD_Fuzz");
    EXPECT_TRUE(restrictions_.canBeSelected());
    // The setter takes no ownership: the test destroys the chain itself, and the object then reads
    // it as null and refuses, instead of following a pointer to a dead object.
    auto chain = std::make_unique<FixtureChain>();
    restrictions_.setSignalChain(chain.get());
    chain.reset();
    EXPECT_EQ(restrictions_.signalChain(), nullptr);
    EXPECT_FALSE(restrictions_.canBeSelected());
}

// ---- Nodes container and filter wrapper ----

namespace {

const NodeId kMix1("mix1", "SplitMix");
const NodeId kSplit1("split1", "SplitMix");
const NodeId kFuzz("ACD_Fuzz", "G1");
const NodeId kDrive("ACD_Drive", "G2");

// Counts messages whose text equals that of a block assignment conflict. any_cast throws when a
// payload is no SnackbarMessage, so the queue must hold nothing else. The count covers the whole
// queue, including what earlier tests left.
int queuedConflicts() {
    const QString text = snackbarMessageTable().at(MailboxEventType::BlockAssignmentConflict).text;
    int count = 0;
    for (const auto& envelope : SnackbarMessageMailboxBackend::instance().envelopes()) {
        count += std::any_cast<SnackbarMessage>(envelope->payload).text() == text ? 1 : 0;
    }
    return count;
}

struct ContainerSpies {
    explicit ContainerSpies(NodesContainer& container)
        : nodes(&container, &NodesContainer::nodeIdsChanged), empty(&container, &NodesContainer::isEmptyChanged) {}
    QSignalSpy nodes;
    QSignalSpy empty;
};

} // namespace

TEST(NodesContainer, StartsUnlimitedAndUnfiltered) {
    NodesContainer container;
    // The largest 32-bit int, 2^31 - 1, stands for no limit.
    EXPECT_EQ(container.maxNumOfNodes(), 2147483647);
    EXPECT_TRUE(container.multipleSelectionModeEnabled());
    EXPECT_EQ(container.filter(), nullptr);
    EXPECT_TRUE(container.acceptable(kMix1));
    EXPECT_TRUE(container.isEmpty());
}

TEST(NodesContainer, AddsRemovesAndReplacesWithinItsLimit) {
    NodesContainer container;
    ContainerSpies spies(container);
    container.setMaxNumOfNodes(1);
    container.addNode(kFuzz);
    EXPECT_EQ(spies.nodes.count(), 1);
    EXPECT_EQ(spies.empty.count(), 1);
    EXPECT_FALSE(container.canAddNode(kDrive));

    container.addNode(kDrive); // full: logged, unchanged
    container.addNode(kFuzz);
    EXPECT_EQ(container.nodeIds(), QVector<NodeId>{kFuzz});
    EXPECT_TRUE(logFileText().contains("NodesContainer::cannot add node to container"));

    container.replaceFirstNode(kDrive);
    EXPECT_EQ(container.nodeIds(), QVector<NodeId>{kDrive});
    EXPECT_EQ(spies.nodes.count(), 2);
    EXPECT_EQ(spies.empty.count(), 1) << "a replacement emits only nodeIdsChanged";

    EXPECT_FALSE(container.tryRemoveNode(kFuzz));
    EXPECT_EQ(spies.nodes.count(), 2);
    // Takes the last node out, so isEmptyChanged fires for the second time; clear then makes it
    // three, although the container was empty already.
    EXPECT_TRUE(container.tryRemoveNode(kDrive));
    EXPECT_EQ(spies.nodes.count(), 3);
    container.replaceFirstNode(kDrive); // empty: logged, unchanged
    EXPECT_TRUE(container.isEmpty());

    container.clear();
    EXPECT_EQ(spies.nodes.count(), 4) << "clearing an empty container still announces it";
    EXPECT_EQ(spies.empty.count(), 3);

    // Two nodes go into a container with a limit of 1, since resetNodes sets the list whole. The
    // same list again changes nothing, and one default NodeId has the whole list refused.
    container.resetNodes({kFuzz, kDrive});
    EXPECT_EQ(spies.nodes.count(), 5) << "no size check";
    container.resetNodes({kFuzz, kDrive});
    container.resetNodes({kFuzz, NodeId()});
    EXPECT_EQ(spies.nodes.count(), 5) << "unchanged, or holding no node";
}

TEST(NodesContainer, ARejectedNodePostsTheConflictAndAGoneFilterReadsNull) {
    NodesContainer container;
    auto filter = std::make_unique<SplitMixAssignmentFilter>();
    container.setFilter(filter.get());
    ContainerSpies spies(container);
    container.discardCurrentError();
    container.addNode(kMix1);
    container.replaceFirstNode(kSplit1);
    EXPECT_EQ(queuedConflicts(), 1) << "one message until discarded";
    EXPECT_EQ(spies.nodes.count(), 0);
    EXPECT_TRUE(container.isEmpty());
    container.discardCurrentError();
    EXPECT_EQ(queuedConflicts(), 0);

    // The container does not own the filter. Once it is gone no filter applies, and kMix1, refused
    // before, is accepted.
    filter.reset();
    EXPECT_EQ(container.filter(), nullptr);
    EXPECT_TRUE(container.acceptable(kMix1));
}

TEST(NodesFilterWrapper, ExcludeLetsRejectedNodesPassAndIncludeHoldsAcceptedOnesBack) {
    NodesFilterWrapper wrapper;
    // The names read from the wrapped filter's side: an excluded node is exempt from the filter
    // and passes, an included node is refused even where the filter accepts it. Without a filter
    // the include list holds nothing back, so kFuzz passes at first.
    wrapper.setExclude({kMix1});
    wrapper.setInclude({kFuzz});
    EXPECT_TRUE(wrapper.acceptsNode(kSplit1)) << "no wrapped filter";
    EXPECT_TRUE(wrapper.acceptsNode(kFuzz));

    SplitMixAssignmentFilter splitMix;
    wrapper.setFilter(&splitMix);
    // kMix1 passes by exemption, kSplit1 is refused by the filter itself, kFuzz is held back by
    // the include list, and kDrive is in neither list and passes the filter.
    EXPECT_TRUE(wrapper.acceptsNode(kMix1));
    EXPECT_FALSE(wrapper.acceptsNode(kSplit1));
    EXPECT_FALSE(wrapper.acceptsNode(kFuzz));
    EXPECT_TRUE(wrapper.acceptsNode(kDrive));

    QSignalSpy excluded(&wrapper, &NodesFilterWrapper::excludeChanged);
    wrapper.setExclude({kMix1});
    EXPECT_EQ(excluded.count(), 0);
    wrapper.setExclude({kMix1, kSplit1});
    wrapper.setExclude({kSplit1, kMix1});
    EXPECT_EQ(excluded.count(), 2) << "another order is another list";
}
