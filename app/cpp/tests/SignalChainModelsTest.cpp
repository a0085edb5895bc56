// The signal-chain, group, node and outputs models against recording services and a fixture
// catalogue whose pictures exist: chain rebuilds and their signals, node events and moves
// under the item-model tester, lookups that take text from the screens, node predicates and
// pictures, and the outputs grid under each template.

#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"
#include "source/DemoDevice/DemoDevice.h"

#include "ParameterTestSupport.h"
#include "SignalChainFakes.h"

#include <QAbstractItemModelTester>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "ConnectionManager/ConnectionManager.h"
#include "FakeHidApi.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Parameters/DiscreteParameters.h"
#include "Presets/PresetsProvider.h"
#include "SignalChain/SignalChainUiModel.h"

namespace {

// Only the name is filled in, so the tests tell split and mix points apart by name alone.
vlx::SplitMixNode point(const std::string& name) {
    return vlx::SplitMixNode{name, {}};
}

// G1: combo, fuzz; G2: cabinet; M1: empty; split and mix points.
vlx::SignalChain twoGroupChain(vlx::TemplateType type = vlx::TemplateType::gtrParallel1) {
    vlx::SignalChain chain;
    vlx::NodeData combo = nodeData("ACD_ComboA");
    // The combo is the one node given a parameter here: its "cabsimid" control is built from
    // "Cab1". The other nodes come straight from nodeData().
    combo.parameters.push_back({"cabsimid", cabinetControl("Cab1")});
    chain.guitarGroups = {{combo, nodeData("ACD_Fuzz")}, {nodeData("ACD_Cab1")}};
    // The inner braces stand for one group that holds no nodes, so the model reports one mic group
    // rather than none.
    chain.micGroups = {{}};
    chain.templateType = type;
    chain.splitNodes = {point("split1")};
    // The order matters: the mixer group shows these points as rows "SplitMix$mix1" and
    // "SplitMix$mix2", in this sequence.
    chain.mixNodes = {point("mix1"), point("mix2")};
    return chain;
}

// Reads the ids through index() and data() as a view would, so the role lookup is exercised along
// with the row order. The group must not be null and each row must yield a node model, because
// neither is checked before use.
QStringList rowIds(GroupUiModel* group) {
    QStringList ids;
    for (int r = 0; r < group->rowCount(); ++r) {
        ids << group->data(group->index(r), GroupUiModel::NodeModelRole).value<NodeUiModel*>()->nodeIdAsString();
    }
    return ids;
}

} // namespace

TEST(SignalChainUiModel, ARebuildBuildsTheGroupsAndAnnouncesItInOrder) {
    ChainFixture f;
    std::vector<std::string> order;
    // The name is captured by value because the outer lambda's parameter is gone when the signal
    // fires. The list is captured by reference so that the slots append to one shared sequence.
    // The connections run directly on this thread, so the sequence is the order of emission.
    const auto record = [&order](const char* name) { return [&order, name] { order.emplace_back(name); }; };
    QObject::connect(&f.model, &SignalChainUiModel::signalChainAboutToBeLoaded, record("aboutToBeLoaded"));
    QObject::connect(&f.model, &SignalChainUiModel::templateTypeChanged, record("templateType"));
    QObject::connect(&f.model, &SignalChainUiModel::isEmptyChanged, record("isEmpty"));
    QObject::connect(&f.model, &SignalChainUiModel::signalChainLoaded, record("loaded"));
    QObject::connect(&f.model, &SignalChainUiModel::splitMixGroupsChanged, record("splitMix"));
    QObject::connect(&f.model, &SignalChainUiModel::allNodesReplaced, record("allNodes"));
    QSignalSpy all(&f.model, &SignalChainUiModel::allNodesReplaced);
    QSignalSpy counts(&f.model, &SignalChainUiModel::groupCountsChanged);

    f.model.onCurrentSignalChainChanged(twoGroupChain(), true);

    // The groups must be in place before "loaded", and the split/mix and node-list announcements
    // come after it. A listener that reads the model in one of these slots depends on this order.
    EXPECT_EQ(order, (std::vector<std::string>{"aboutToBeLoaded", "templateType", "isEmpty", "loaded", "splitMix",
                                                "allNodes"}));
    // The list runs group by group, G1 before G2, and carries the plain model ids without a group
    // prefix. Split and mix points are left out of it.
    EXPECT_EQ(all.at(0).at(0).toStringList(), (QStringList{"ACD_ComboA", "ACD_Fuzz", "ACD_Cab1"}));
    EXPECT_EQ(counts.count(), 1);
    EXPECT_EQ(f.model.numOfGuitarGroups(), 2);
    EXPECT_EQ(f.model.numOfMicGroups(), 1);
    EXPECT_FALSE(f.model.isEmpty());
    EXPECT_EQ(f.model.templateType(), SignalPathTemplate::Type::GtrParallel1);
    EXPECT_EQ(rowIds(f.model.guitarGroupModelForIndex(0)), (QStringList{"G1$ACD_ComboA", "G1$ACD_Fuzz"}));
    ASSERT_NE(f.model.mixerGroupModel(), nullptr);
    EXPECT_EQ(rowIds(f.model.mixerGroupModel()), (QStringList{"SplitMix$mix1", "SplitMix$mix2"}));
    // The displayed name is a fixed caption, not the point's own name "split1".
    EXPECT_EQ(f.model.splitterGroupModel()->nodeModelForIndex(0)->nodeName(), "SPLITTER");
    EXPECT_EQ(f.model.mixerGroupModel()->nodeModelForIndex(0)->panelStyle(), NodeUiModel::PanelStyle::Mixer);
    // Split and mix points can be looked up by string id too. Comparing pointers shows that the
    // lookup returns the group's own node model and not a second one for the same point.
    EXPECT_EQ(f.model.nodeModelForStringId("SplitMix$split1"), f.model.splitterGroupModel()->nodeModelForIndex(0));
    // The outputs follow the chain.
    EXPECT_EQ(f.model.outputs()->data(f.model.outputs()->index(0), OutputsListModel::InputName), "Upper Path");

    // The same template again: no templateTypeChanged, but isEmptyChanged always.
    QSignalSpy templates(&f.model, &SignalChainUiModel::templateTypeChanged);
    QSignalSpy empties(&f.model, &SignalChainUiModel::isEmptyChanged);
    f.model.onCurrentSignalChainChanged(twoGroupChain(), false);
    EXPECT_EQ(templates.count(), 0);
    EXPECT_EQ(empties.count(), 1);
    // This spy has been listening since before the first load. The second chain again has two
    // guitar groups and one mic group, so the count stays at one.
    EXPECT_EQ(counts.count(), 1);
}

TEST(SignalChainUiModel, SeriesTemplatesHaveNoSplitterOrMixer) {
    // The flag says whether the template is expected to have a splitter group and a mixer group.
    const std::vector<std::pair<vlx::TemplateType, bool>> cases = {
        {vlx::TemplateType::gtrSeries, false},   {vlx::TemplateType::gtrMicSeries, false},
        {vlx::TemplateType::micSeries, false},   {vlx::TemplateType::gtrSplit, true},
        {vlx::TemplateType::gtrMicMix3, true},
    };
    for (const auto& [type, hasSplitMix] : cases) {
        ChainFixture f;
        QSignalSpy splitMix(&f.model, &SignalChainUiModel::splitMixGroupsChanged);
        vlx::SignalChain chain = twoGroupChain(type);
        // With the points removed, the existence of the two groups can depend on the template
        // alone and not on what the chain holds.
        chain.splitNodes.clear();
        chain.mixNodes.clear();
        f.model.onCurrentSignalChainChanged(chain, false);
        const int t = static_cast<int>(type);
        // The signal comes once for series templates as well, even though both group pointers are
        // null there. Receivers therefore have to cope with null groups.
        EXPECT_EQ(splitMix.count(), 1) << "template " << t;
        EXPECT_EQ(f.model.mixerGroupModel() != nullptr, hasSplitMix) << "template " << t;
        EXPECT_EQ(f.model.splitterGroupModel() != nullptr, hasSplitMix) << "template " << t;
        if (hasSplitMix) {
            // A template with a mixer but no mix points gives an empty group, which is different
            // from the null pointer of a series template.
            EXPECT_EQ(f.model.mixerGroupModel()->size(), 0) << "template " << t;
        }
    }
}

TEST(SignalChainUiModel, AChainWithoutModelNodesIsEmptyWhateverItsSplitPointsHold) {
    ChainFixture f;
    vlx::SignalChain chain = twoGroupChain();
    // Both guitar groups are now empty, and the mic group already was. Only the split and mix
    // points are left in the chain.
    chain.guitarGroups = {{}, {}};
    f.model.onCurrentSignalChainChanged(chain, false);
    EXPECT_TRUE(f.model.isEmpty());
    // "split1" is still shown although isEmpty() is true, so the emptiness test must not count
    // split or mix points.
    EXPECT_EQ(f.model.splitterGroupModel()->size(), 1);
    EXPECT_TRUE(f.model.getNotEmptyGroupIndicies(GroupType::Guitar).isEmpty());
}

TEST(SignalChainUiModel, NodeEventsChangeTheGroupsInPlace) {
    ChainFixture f;
    f.model.onCurrentSignalChainChanged(twoGroupChain(), false);
    GroupUiModel* g1 = f.model.guitarGroupModelForIndex(0);
    // The groups exist only after a chain has been loaded, so the tester is attached here. In
    // Fatal mode it aborts as soon as the row signals and the actual rows disagree.
    QAbstractItemModelTester tester(g1, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&f.model, &SignalChainUiModel::nodeInserted);
    QSignalSpy deleted(&f.model, &SignalChainUiModel::nodeDeleted);
    QSignalSpy replaced(&f.model, &SignalChainUiModel::nodeReplaced);
    QSignalSpy moved(&f.model, &SignalChainUiModel::nodeMoved);
    QSignalSpy empties(&f.model, &SignalChainUiModel::isEmptyChanged);
    QSignalSpy updates(&f.model, &SignalChainUiModel::updated);
    QSignalSpy sizes(g1, &GroupUiModel::sizeChanged);

    // The second argument names the node to insert in front of. ACD_Synth therefore lands between
    // the combo and the fuzz, while the empty name in the next call means the end of the group.
    f.model.onNodeInserted(nodeData("ACD_Synth"), NodeId("ACD_Fuzz", "G1"));
    f.model.onNodeInserted(nodeData("ACD_UA1176"), NodeId("", "G1"));
    f.model.onNodeInserted(nodeData("ACD_HalfA"), NodeId("Nowhere", "G1")); // nothing
    f.model.onNodeInserted(nodeData("ACD_HalfA"), NodeId("", "G5"));        // no such group
    EXPECT_EQ(rowIds(g1), (QStringList{"G1$ACD_ComboA", "G1$ACD_Synth", "G1$ACD_Fuzz", "G1$ACD_UA1176"}));
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted.at(0), (QList<QVariant>{"ACD_Synth", "G1$ACD_Synth"}));
    // Four insertions were requested, but an unknown neighbour and an unknown group change
    // nothing, so the size changed twice: from 2 to 3 and from 3 to 4.
    EXPECT_EQ(sizes.count(), 2);

    // The combo leaves row 0 and goes in front of ACD_UA1176. With its own row gone, that position
    // is row 2. The last argument is the name the node has after the move, unchanged here.
    f.model.onNodeMoved(NodeId("ACD_ComboA", "G1"), NodeId("ACD_UA1176", "G1"), "ACD_ComboA");
    EXPECT_EQ(rowIds(g1), (QStringList{"G1$ACD_Synth", "G1$ACD_Fuzz", "G1$ACD_ComboA", "G1$ACD_UA1176"}));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(sizes.count(), 2); // a move keeps the size

    // The second argument of nodeData() is the node's name in its id. The new node therefore keeps
    // the id name ACD_Synth while its model becomes ACD_HalfA.
    f.model.onNodeReplaced(nodeData("ACD_HalfA", "ACD_Synth"), NodeId("ACD_Synth", "G1"));
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.at(0), (QList<QVariant>{"ACD_Synth", "ACD_HalfA"}));
    EXPECT_EQ(g1->nodeModelForIndex(0)->velmarId(), "ACD_HalfA");

    f.model.onNodeRemoved(NodeId("ACD_Fuzz", "G1"));
    f.model.onNodeRemoved(NodeId("ACD_Fuzz", "G1")); // gone already
    // The second removal finds no such node and must stay silent, so one signal is expected for
    // two calls.
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0), (QList<QVariant>{"ACD_Fuzz", "G1$ACD_Fuzz"}));
    // A move or a replacement keeps the number of nodes, and neither emits isEmptyChanged.
    EXPECT_EQ(empties.count(), 3); // two insertions and one removal
    // Two insertions, one move, one replacement and one removal make five. The two failed
    // insertions and the repeated removal add nothing.
    EXPECT_EQ(updates.count(), 5);
    EXPECT_EQ(g1->size(), 3);
}

TEST(GroupUiModel, MovesAnnounceTheRowsTheyMove) {
    ChainFixture f;
    vlx::SignalChain chain = twoGroupChain();
    // This replaces both guitar groups with a single one of three nodes, so rows 0, 1 and 2 can be
    // followed through the moves.
    chain.guitarGroups = {{nodeData("ACD_Fuzz"), nodeData("ACD_Synth"), nodeData("ACD_UA1176")}};
    f.model.onCurrentSignalChainChanged(chain, false);
    GroupUiModel* g1 = f.model.guitarGroupModelForIndex(0);
    QAbstractItemModelTester tester(g1, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy rowsMoved(g1, &QAbstractItemModel::rowsMoved);

    g1->moveNode(NodeId("ACD_Fuzz", "G1"), NodeId("ACD_UA1176", "G1"));
    EXPECT_EQ(rowIds(g1), (QStringList{"G1$ACD_Synth", "G1$ACD_Fuzz", "G1$ACD_UA1176"}));
    ASSERT_EQ(rowsMoved.count(), 1);
    EXPECT_EQ(rowsMoved.at(0).at(1).toInt(), 0);
    // Arguments 1 and 4 of rowsMoved are the first source row and the destination row. Qt counts
    // the destination in the rows as they were before the move: ACD_UA1176 stood at row 2, so 2 is
    // announced although the fuzz ends up at row 1.
    EXPECT_EQ(rowsMoved.at(0).at(4).toInt(), 2);

    // ACD_Synth is at row 0 after the first move. The empty name sends it to the end.
    g1->moveNode(NodeId("ACD_Synth", "G1"), NodeId("", "G1"));
    EXPECT_EQ(rowIds(g1), (QStringList{"G1$ACD_Fuzz", "G1$ACD_UA1176", "G1$ACD_Synth"}));
    // In front of itself or its successor: nothing moves and nothing is announced.
    g1->moveNode(NodeId("ACD_Fuzz", "G1"), NodeId("ACD_UA1176", "G1"));
    g1->moveNode(NodeId("ACD_Fuzz", "G1"), NodeId("ACD_Fuzz", "G1"));
    // Four moves were requested and two announced. Qt's beginMoveRows() rejects a destination that
    // is the moved row itself or the row right after it, so such moves have to be caught before
    // rows are touched.
    EXPECT_EQ(rowsMoved.count(), 2);

    EXPECT_EQ(g1->nodeModelForIndex(-1), nullptr);
    EXPECT_EQ(g1->nodeModelForIndex(g1->size()), nullptr);
    EXPECT_FALSE(g1->data(g1->index(0), Qt::DisplayRole).isValid());
    // The role number is the first one after Qt::UserRole, which is 256. The name "nodeModel" is
    // what QML delegates bind to, so renaming it breaks them.
    EXPECT_EQ(g1->roleNames(), (QHash<int, QByteArray>{{257, "nodeModel"}}));
    EXPECT_TRUE(g1->containsNodeWithId("G1$ACD_Synth"));
}

TEST(SignalChainUiModel, AnOrdinaryMoveIsShownAtOnceAndTheDevicesAnswerOnlyRenames) {
    ChainFixture f;
    f.model.onCurrentSignalChainChanged(twoGroupChain(), false);
    GroupUiModel* g1 = f.model.guitarGroupModelForIndex(0);
    GroupUiModel* g2 = f.model.guitarGroupModelForIndex(1);
    // A move between groups removes a row from one model and inserts one into the other, so each
    // model gets its own tester.
    QAbstractItemModelTester tester1(g1, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester tester2(g2, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Into the second group, position beyond its size: to its end.
    f.model.moveNodeTo(NodeId("ACD_Fuzz", "G1"), GroupType::Guitar, 1, 7);
    EXPECT_EQ(rowIds(g1), QStringList{"G1$ACD_ComboA"});
    EXPECT_EQ(rowIds(g2), (QStringList{"G2$ACD_Cab1", "G2$ACD_Fuzz"}));
    ASSERT_EQ(f.chainManager.moves.size(), 1u);
    // Position 7 in a group of one node is turned into the "end of group" form, an empty name with
    // the target group, before the request goes to the manager.
    EXPECT_EQ(f.chainManager.moves[0].inFrontOf, NodeId("", "G2"));
    // An ordinary node sends no additional data with its move, unlike the impulse response in the
    // next test.
    EXPECT_FALSE(f.chainManager.moves[0].extra.isValid());

    // Refused while the first is on its way; the device's report of it is ignored.
    f.model.moveNodeTo(NodeId("ACD_ComboA", "G1"), GroupType::Guitar, 1, 0);
    QSignalSpy moved(&f.model, &SignalChainUiModel::nodeMoved);
    f.model.onNodeMoved(NodeId("ACD_Fuzz", "G1"), NodeId("", "G2"), "ACD_Fuzz_2");
    // Still one request: the combo's move was dropped and not queued for later.
    EXPECT_EQ(f.chainManager.moves.size(), 1u);
    EXPECT_EQ(moved.count(), 0);

    // The device's chain with the same layout renames the moved node and rebuilds nothing.
    QSignalSpy about(&f.model, &SignalChainUiModel::signalChainAboutToBeLoaded);
    QSignalSpy all(&f.model, &SignalChainUiModel::allNodesReplaced);
    // The template differs from the one shown, GtrParallel1. The chain is still taken as the
    // answer to the move, because its groups hold the same nodes in the same places.
    vlx::SignalChain after = twoGroupChain(vlx::TemplateType::gtrSplit);
    after.guitarGroups = {{nodeData("ACD_ComboA")}, {nodeData("ACD_Cab1"), nodeData("ACD_Fuzz", "ACD_Fuzz_2")}};
    f.model.onCurrentSignalChainChanged(after, false);
    EXPECT_EQ(about.count(), 0);
    EXPECT_EQ(all.count(), 0);
    // Since the rebuild is skipped as a whole, the template of this chain is not taken over
    // either.
    EXPECT_EQ(f.model.templateType(), SignalPathTemplate::Type::GtrParallel1);
    // The same group object is still in place, so pointers and views that hold it stay valid
    // through the answer.
    EXPECT_EQ(f.model.guitarGroupModelForIndex(1), g2);
    EXPECT_EQ(rowIds(g2), (QStringList{"G2$ACD_Cab1", "G2$ACD_Fuzz_2"}));
    // The new name has to reach the parameters model's node as well as the row's id, so that both
    // refer to the node by the same name.
    EXPECT_EQ(g2->nodeModelForIndex(1)->parametersModel()->node().nodeId.name, "ACD_Fuzz_2");

    // Moves are accepted again; after one, a chain of another layout is rebuilt in full.
    f.model.moveNodeTo(NodeId("ACD_ComboA", "G1"), GroupType::Guitar, 1, 0);
    EXPECT_EQ(f.chainManager.moves.size(), 2u);
    // After the combo's move the model shows G1 empty and G2 with three nodes. This chain has two
    // nodes in G1 and one in G2, so it cannot pass for the answer to that move.
    f.model.onCurrentSignalChainChanged(twoGroupChain(), false);
    EXPECT_EQ(about.count(), 1);
    // The group is fetched again because a full rebuild creates new group models, and g1 may no
    // longer point to a live one.
    EXPECT_EQ(rowIds(f.model.guitarGroupModelForIndex(0)), (QStringList{"G1$ACD_ComboA", "G1$ACD_Fuzz"}));
}

TEST(SignalChainUiModel, AnImpulseResponseMovedIntoAnotherGroupWaitsForTheDevice) {
    ChainFixture f;
    vlx::SignalChain chain = twoGroupChain();
    vlx::NodeData ir = nodeData("ACD_UserIRBVS");
    ir.parameters.push_back({"file", multiDescription({"Alpha.wav", "Beta.wav"}, 1)});
    // G1 now holds three nodes and G2 one. These are the sizes that must still be there after the
    // move request.
    chain.guitarGroups[0].push_back(ir);
    f.model.onCurrentSignalChainChanged(chain, false);

    f.model.moveNodeTo(NodeId("ACD_UserIRBVS", "G1"), GroupType::Guitar, 1, 0);
    // Nothing has moved on the screen yet: the request is out, but both groups keep their sizes
    // until the report arrives.
    EXPECT_EQ(f.model.guitarGroupModelForIndex(0)->size(), 3);
    EXPECT_EQ(f.model.guitarGroupModelForIndex(1)->size(), 1);
    ASSERT_EQ(f.chainManager.moves.size(), 1u);
    // Position 0 of G2 is taken by ACD_Cab1, so the request asks for the place in front of that
    // node.
    EXPECT_EQ(f.chainManager.moves[0].inFrontOf, NodeId("ACD_Cab1", "G2"));
    // The request for an impulse response carries a NodeDataIR along with the two node ids.
    ASSERT_TRUE(f.chainManager.moves[0].extra.canConvert<NodeDataIR>());

    // The device's report applies it.
    f.model.onNodeMoved(NodeId("ACD_UserIRBVS", "G1"), NodeId("ACD_Cab1", "G2"), "ACD_UserIRBVS");
    EXPECT_EQ(rowIds(f.model.guitarGroupModelForIndex(1)), (QStringList{"G2$ACD_UserIRBVS", "G2$ACD_Cab1"}));
}

TEST(SignalChainUiModel, LookupsAnswerNullOrMinusOneForWhatTheyCannotFind) {
    ChainFixture f;
    // Before the first chain.
    EXPECT_EQ(f.model.nodeModelForStringId("G1$ACD_ComboA"), nullptr);
    EXPECT_EQ(f.model.getNodeIndex(GroupType::Guitar, "G1$ACD_ComboA"), -1);
    // With no groups loaded there is nothing to move, and no request may reach the manager.
    f.model.moveNodeTo(NodeId("ACD_ComboA", "G1"), GroupType::Guitar, 0, 0);
    EXPECT_TRUE(f.chainManager.moves.empty());

    f.model.onCurrentSignalChainChanged(twoGroupChain(), false);
    // The index runs on across the groups of one type: ACD_ComboA is 0, ACD_Fuzz 1 and ACD_Cab1 2.
    EXPECT_EQ(f.model.getNodeIndex(GroupType::Guitar, "G2$ACD_Cab1"), 2);
    // ACD_Fuzz exists, but in G1. The group part of the id has to match too.
    EXPECT_EQ(f.model.getNodeIndex(GroupType::Guitar, "G2$ACD_Fuzz"), -1);
    EXPECT_EQ(f.model.getNodesCount(GroupType::Guitar), 3);
    // The chain has two mix points, yet they are not counted as nodes of this group type.
    EXPECT_EQ(f.model.getNodesCount(GroupType::Mix), 0);
    // For this group type the lookup leads to the mic groups and not to the splitter group.
    EXPECT_EQ(f.model.groupModelForIndex(GroupType::Split, 0), f.model.micGroupModelForIndex(0));
    EXPECT_EQ(f.model.guitarGroupModelForIndex(2), nullptr);
    // Only the group part of the id is used here, so the node named in it need not exist.
    EXPECT_EQ(f.model.groupModelForNodeStringId("G2$anything"), f.model.guitarGroupModelForIndex(1));
    EXPECT_TRUE(f.model.containsNodeWithVelmarId("ACD_Fuzz"));
    EXPECT_FALSE(f.model.containsNodeWithVelmarId("mix1"));
    EXPECT_EQ(f.model.getNotEmptyGroupIndicies(GroupType::Guitar), (QVector<int>{0, 1}));

    // Text that is no node id: null or -1, never an exception into QML.
    for (const char* text : {"", "G1", "G1$a$b", "X9$ACD_Fuzz", "g1$ACD_Fuzz"}) {
        // The texts cover an empty string, a missing separator, one separator too many, an unknown
        // group and a lower-case group letter. Group names are therefore matched with regard to
        // case.
        EXPECT_EQ(f.model.nodeModelForStringId(text), nullptr) << text;
        EXPECT_EQ(f.model.groupModelForNodeStringId(text), nullptr) << text;
        EXPECT_EQ(f.model.getNodeIndex(GroupType::Guitar, text), -1) << text;
    }
    // Node ids of groups that do not exist.
    f.model.onNodeMoved(NodeId("ACD_Fuzz", NodeGroup{NodeGroup::Kind::Guitar, 9}), NodeId(), "x");
    EXPECT_EQ(f.model.nodeModelForId(NodeId("ACD_Fuzz", NodeGroup{NodeGroup::Kind::Mic, 3})), nullptr);
}

TEST(SignalChainUiModel, RelaysParameterUpdatesToTheNodesAndRequestsToTheManager) {
    ChainFixture f;
    f.model.onCurrentSignalChainChanged(twoGroupChain(), false);
    std::vector<std::string> order;
    QObject::connect(&f.model, &SignalChainUiModel::parameterUpdateReceived, [&order] { order.emplace_back("update"); });
    QObject::connect(&f.model, &SignalChainUiModel::cab2EnabledChanged, [&order] { order.emplace_back("cab2"); });
    // The parameter id alone sets off cab2EnabledChanged, even on a fuzz node. It follows the
    // general update signal, and an ordinary parameter such as "drive" gives the update signal
    // only.
    f.model.onParameterUpdateReceived(NodeId("ACD_Fuzz", "G1"), "cabsim2enabled",
                                      vlx::TwoPositionSwitchDisplayData{}, false);
    f.model.onParameterUpdateReceived(NodeId("ACD_Fuzz", "G1"), "drive", vlx::KnobDisplayData{}, false);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "cab2", "update"}));

    // The short call leaves the remaining arguments at their defaults, which the checks below pin
    // down: impulse response index -1, add mode on and no node JSON.
    f.model.auditionNode(GroupType::Mic, 1, 2, "ACD_Hall");
    f.model.auditionNode(GroupType::Guitar, 0, 1, "ACD_UserIRBVS", "Beta.wav", 4, false, 7);
    f.model.cancelNodeAuditioning();
    f.model.applyAuditionedNode();
    ASSERT_EQ(f.chainManager.auditions.size(), 2u);
    const NodeAuditionData& first = f.chainManager.auditions[0];
    EXPECT_EQ(first.groupType, 1);
    EXPECT_EQ(first.velmarId, "ACD_Hall");
    EXPECT_EQ(first.irIndex, -1);
    EXPECT_TRUE(first.addMode);
    EXPECT_TRUE(first.nodeJson.empty());
    EXPECT_EQ(f.chainManager.auditions[1].blockIndex, 7);
    EXPECT_EQ(f.chainManager.auditions[1].name, "Beta.wav");
    EXPECT_EQ(f.chainManager.cancels, 1);
    EXPECT_EQ(f.chainManager.commits, 1);

    EXPECT_EQ(f.model.fxLoopVelmarIds(), (QStringList{"ACD_FxLoop1", "ACD_FxLoop2"}));
    // The category is removed after the first query and no chain is loaded in between. The ids
    // must therefore be read from the profile on each call and not kept from the first.
    f.profile.categories.erase(CategoryId::FxLoops);
    EXPECT_TRUE(f.model.fxLoopVelmarIds().isEmpty());
}

TEST(SignalChainUiModel, APartialLoadNamesThePresetFromItsList) {
    ChainFixture f;
    PresetListExchangeInfo user;
    user.name = "Crunch";
    user.displayIndex = 4;
    // The same entry is put in both lists, with display index 4 to match the slot of the loaded
    // preset below.
    f.presets.lists[Selection::My] = {user};
    f.presets.lists[Selection::Favorite] = {user};
    QSignalSpy favorites(&f.model, &SignalChainUiModel::isFavoriteChanged);

    LoadedPresetInfo device;
    device.tabType = vlx::TabType::UserPresets;
    device.presetSlot = 4;
    // The page is moved off 0 first, as otherwise the reset made by the load could not be seen.
    f.model.assignments()->setPageIndex(1);
    f.model.onPresetLoaded(device); // not partial: the device's own announcement follows
    EXPECT_EQ(f.model.presetName(), "");
    EXPECT_EQ(f.model.assignments()->pageIndex(), 0u) << "every load shows the first footswitch page";

    LoadedPresetInfo partial = device;
    partial.partially = true;
    // An old name is set so that the partial load has something to replace.
    f.model.onCurrentPresetInfoChanged("Old", false, true);
    f.model.onPresetLoaded(partial);
    EXPECT_EQ(f.model.presetName(), "Crunch");
    EXPECT_TRUE(f.model.isFavorite());
    EXPECT_FALSE(f.model.isDirty());
    EXPECT_EQ(favorites.count(), 1);
}

TEST(SignalChainUiModel, PublishesItsAssignmentModelsInCppOwnership) {
    ChainFixture f;
    // The casts give the two pointers a common type, which the braced list of the loop needs.
    for (QObject* member : {static_cast<QObject*>(f.model.expPedalAssignments()),
                            static_cast<QObject*>(f.model.assignments())}) {
        // Without C++ ownership the QML engine may take a parentless object returned to it for its
        // own and garbage-collect it while the model still uses it.
        EXPECT_EQ(QQmlEngine::objectOwnership(member), QQmlEngine::CppOwnership) << member->metaObject()->className();
    }
    // Reads through the meta-object as QML does, so both the property name and its pointer type
    // have to fit.
    EXPECT_EQ(f.model.property("assignments").value<PresetFootswitchAssignments*>(), f.model.assignments());
    EXPECT_EQ(f.model.property("expPedalAssignments").value<ExpPedalAssignments*>(), f.model.expPedalAssignments());
}

TEST(CurrentSceneInfo, FollowsLoadsAndMoves) {
    struct Case {
        int from;
        int to;
        int expected; // -1: no signal
    };
    // Scene 3 is current in each case. Moving 1 to 5 takes a scene from before it to behind it, so
    // it becomes 2; moving 5 to 1 pushes it to 4. Moving 3 to 6 carries it along. In 4 to 6 and 0
    // to 2 both ends lie on one side, so nothing changes. Moving 3 onto itself still signals, with
    // 3.
    const std::vector<Case> cases = {{1, 5, 2}, {5, 1, 4}, {3, 6, 6}, {4, 6, -1}, {0, 2, -1}, {3, 3, 3}};
    for (const Case& c : cases) {
        FakeScenesManager scenes;
        CurrentSceneInfo info(&scenes);
        scenes.reportSceneMoved(1, 2); // no current scene yet: nothing
        QSignalSpy changes(&info, &CurrentSceneInfo::currentSceneChanged);
        scenes.reportSceneLoaded(3);
        scenes.reportSceneLoaded(3); // the same scene again: no signal
        // The first load is the one signal so far, so a signal caused by the move has index 1 in
        // the spy.
        ASSERT_EQ(changes.count(), 1);
        scenes.reportSceneMoved(c.from, c.to);
        const std::string name = std::to_string(c.from) + " to " + std::to_string(c.to);
        if (c.expected < 0) {
            EXPECT_EQ(changes.count(), 1) << name;
            // No signal must also mean no silent change, so the stored scene is checked as well.
            EXPECT_EQ(static_cast<int>(*info.currentScene()), 3) << name;
        } else {
            ASSERT_EQ(changes.count(), 2) << name;
            EXPECT_EQ(static_cast<int>(changes.at(1).at(0).value<vlx::SceneSlot>()), c.expected) << name;
        }
    }
}

TEST(SignalChainUiModel, DescribesActiveDisplayParameters) {
    const auto parameter = [](const char* id, vlx::GroupId group, vlx::DisplayDataVariant data) {
        return vlx::DisplayParameterData{id, "ACD_Fuzz", group, std::move(data)};
    };
    // In the printed text this becomes "Hall, 2": the first of the two names, then the number. The
    // switch below likewise gives "On, 1", its true value printed as 1.
    vlx::MultiDisplayData multi{{"Hall", "HAL"}, 2};
    vlx::TwoPositionSwitchDisplayData on{{"On", "ON"}, true};
    vlx::KnobDisplayData knob({"3.5", "3.5"}, 0.3f, "dB");
    EXPECT_EQ(describeActiveDisplayParameters({}), "Active Display Parameters: \nstd::vector {size=0, elements=[]}");
    EXPECT_EQ(describeActiveDisplayParameters({parameter("type", vlx::GroupId::M2, multi)}),
              "Active Display Parameters: \nstd::vector {size=1, elements=[DisplayParameterData {id=type, "
              "nodeId=ACD_Fuzz, groupId=M2, displayData=Hall, 2}]}");
    // Four elements are enough to shorten the list: the first two and the last are printed, with
    // "..." for the rest. The size still gives the full count, and the group value 12 prints as
    // Unknown.
    const std::string four = describeActiveDisplayParameters(
        {parameter("a", vlx::GroupId::G1, knob), parameter("b", vlx::GroupId::SplitMix, on),
         parameter("c", vlx::GroupId::G2, knob), parameter("d", static_cast<vlx::GroupId>(12), on)});
    EXPECT_NE(four.find("size=4"), std::string::npos);
    EXPECT_NE(four.find("id=b, nodeId=ACD_Fuzz, groupId=SplitMix, displayData=On, 1}, ..., DisplayParameterData "
                        "{id=d, nodeId=ACD_Fuzz, groupId=Unknown"),
              std::string::npos)
        << four;
    // The third element is the one replaced by the dots, so its id must not appear.
    EXPECT_EQ(four.find("id=c"), std::string::npos);
}
