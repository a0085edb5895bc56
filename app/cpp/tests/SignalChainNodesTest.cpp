// The node model's predicates, names, pictures, elements and block operations read from a
// fixture catalogue and profile, and the outputs grid under each template.

#include "source/Core/BrevikStomp.h"
#include "source/Core/ConnectionManager.h"
#include "source/DemoDevice/DemoDevice.h"

#include "ParameterTestSupport.h"
#include "SignalChainFakes.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "ConnectionManager/ConnectionManager.h"
#include "FakeHidApi.h"
#include "Parameters/DiscreteParameters.h"
#include "SignalChain/SignalChainUiModel.h"

namespace {

// Drives the node and outputs models from outside, through signal-chain slots, parameter updates
// and fake services, and reads back the properties the interface would see. The node tests load a
// one-block chain through the fixture, act on the node model it returns, and compare names,
// pictures and lamp states or the requests that the fakes recorded. Requests and state travel
// separately: a setter or block operation reaches a service, and a change reported by the fake or
// fed into the chain model moves the node's properties. Signal spies are created after the
// starting state is loaded, so their counts cover only the later steps. The last test does the
// same for the outputs grid and its own fake service.
const QString kPrefix = QStringLiteral("qrc:/tarnapp-assets/");

// Each call to show() loads a whole new chain, so tests take the node pointer afresh from its
// result. The block always sits in the first guitar group, which is why expected ids read
// NodeId("ACD_Cab1", "G1"). The pointer comes from the chain model and callers do not delete it.
struct NodeFixture : ChainFixture {
    // A chain whose first guitar group holds `node` alone; its node model.
    NodeUiModel* show(const vlx::NodeData& node) {
        vlx::SignalChain chain;
        chain.guitarGroups = {{node}};
        // The false is the sceneLoaded argument: the chain arrives as a plain chain change, not as
        // the result of a scene load.
        model.onCurrentSignalChainChanged(chain, false);
        return model.guitarGroupModelForIndex(0)->nodeModelForIndex(0);
    }
};

// The cabinet travels as an ordinary parameter under the key "cabsimid". Later updates must use
// the same key to reach it.
vlx::NodeData withCabinet(const char* velmarId, const std::string& cabId) {
    vlx::NodeData data = nodeData(velmarId);
    data.parameters.push_back({"cabsimid", cabinetControl(cabId)});
    return data;
}

// An update carries only the display part of a control. Taking it from the same builder as
// withCabinet() keeps the cabinet ids of the starting state and of the updates alike.
vlx::CabDisplayData cabinetUpdate(const std::string& cabId) {
    return cabinetControl(cabId).displayData;
}

} // namespace

TEST(NodeUiModel, PredicatesFollowCategoryModelAndPanelStyle) {
    using P = NodeUiModel::PanelStyle;
    struct Case {
        const char* velmarId;
        QString category;
        P panelStyle;
        // amp, cabinet, effect, IR, FX loop, standalone cab, external cab, dual cab, EQ pedal, synth,
        // parametric EQ, unknown
        std::array<bool, 12> flags;
    };
    // Some rows differ where they look alike. Both EQ blocks have the category "EQ", but only
    // ACD_GraphicEq counts as an EQ pedal and only ACD_FiveBandParamEQ as a parametric EQ.
    // ACD_NotInProfile gets the category "Unknown" and still answers false to isUnknown(), which
    // holds for RUVO_Unknown alone. Both of them count as effects. The two cabinet blocks are
    // standalone cabinets, yet hasCabinet() is false for them; it is true for the combo.
    const std::vector<Case> cases = {
        {"ACD_ComboA", "Combo Amps", P::Combo, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ACD_GK800RB", "Amp Heads", P::Preamp, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ACD_Fuzz", "Stompbox", P::Pedal, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ACD_GraphicEq", "EQ", P::WidePedalEQ, {0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"ACD_FiveBandParamEQ", "EQ", P::ParametricEq, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"ACD_Synth", "Synth", P::SynthPedal, {0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {"ACD_ExternalCab", "Cabinets", P::Head, {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},
        {"ACD_CabSimBVS", "Cabinets", P::Head, {0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0}},
        {"ACD_UserIRBVS", "Impulse Response", P::IR, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ACD_FxLoop1", "FX Loops", P::Pedal, {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"RUVO_Unknown", "Unknown", P::Preamp, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"ACD_NotInProfile", "Unknown", P::Preamp, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new fixture for each row keeps the previous block from influencing the next one.
        NodeFixture f;
        NodeUiModel* node = f.show(nodeData(c.velmarId));
        // A null node ends the whole test here, because the checks below dereference it.
        ASSERT_NE(node, nullptr) << c.velmarId;
        // The order must match the list beside Case::flags. Swapping two calls here would make the
        // comparison blame the wrong predicate.
        const std::array<bool, 12> flags = {node->isAmp(),          node->hasCabinet(),        node->isEffect(),
                                            node->isIR(),           node->isFXLoop(),          node->isStandaloneCabinet(),
                                            node->isExternalCabinet(), node->isDualCabinet(),  node->isEqPedal(),
                                            node->isSynthPedal(),   node->isParametricEq(),    node->isUnknown()};
        EXPECT_EQ(flags, c.flags) << c.velmarId;
        EXPECT_EQ(node->nodeCategory(), c.category) << c.velmarId;
        EXPECT_EQ(node->panelStyle(), c.panelStyle) << c.velmarId;
        // Index 10 is the parametric EQ flag, so the band list model must exist for that kind of
        // block and be null for the others in the table.
        EXPECT_EQ(node->parametricEqModel() != nullptr, c.flags[10]) << c.velmarId;
        EXPECT_EQ(node->staticSeriesNodeImage(), node->staticParallelNodeImage()) << c.velmarId;
    }
    NodeFixture f;
    EXPECT_TRUE(f.show(nodeData("ACD_UA1176"))->isSeventySixerPedal());
    EXPECT_TRUE(f.show(nodeData("ACD_GK800RB"))->isRockBottomAmp());
    // The same amp passes isRockBottomAmp(), so being an amp is not enough to satisfy either of
    // these predicates.
    EXPECT_FALSE(f.show(nodeData("ACD_GK800RB"))->isDrovin800Amp());
}

TEST(NodeUiModel, NamesComeFromTheProfileOrTheImpulseResponsesFile) {
    NodeFixture f;
    NodeUiModel* fuzz = f.show(nodeData("ACD_Fuzz"));
    EXPECT_EQ(fuzz->nodeName(), "Fuzz Face");
    EXPECT_EQ(f.show(nodeData("ACD_ExternalCab"))->nodeName(), "EXTERNAL CAB");
    EXPECT_EQ(f.show(nodeData("ACD_Synth"))->shortNodeName(), "?");

    vlx::NodeData ir = nodeData("ACD_UserIRBVS");
    // The selected index is 1, so the name shown is the second file, "Beta.wav", and not a name
    // from the profile.
    ir.parameters.push_back({"file", multiDescription({"Alpha.wav", "Beta.wav"}, 1)});
    NodeUiModel* node = f.show(ir);
    EXPECT_EQ(node->nodeName(), "Beta.wav");
    QSignalSpy files(node, &NodeUiModel::irFileUpdated);
    QSignalSpy names(node, &NodeUiModel::nodeNameChanged);
    f.model.onParameterUpdateReceived(node->nodeId(), "file", vlx::MultiDisplayData{{"Alpha.wav", "Alp"}, 0}, false);
    EXPECT_EQ(node->nodeName(), "Alpha.wav");
    // The update also carries the short form "Alp", but an impulse response shows its full file
    // name in both places.
    EXPECT_EQ(node->shortNodeName(), "Alpha.wav");
    EXPECT_EQ(files.count(), 1);
    EXPECT_EQ(names.count(), 1);
    // Another node's update is not this node's.
    f.model.onParameterUpdateReceived(NodeId("ACD_UserIRBVS", "G2"), "file",
                                      vlx::MultiDisplayData{{"Gamma.wav", "Gam"}, 0}, false);
    EXPECT_EQ(node->nodeName(), "Alpha.wav");
}

TEST(NodeUiModel, ACombosPictureFollowsItsCabinet) {
    NodeFixture f;
    NodeUiModel* combo = f.show(withCabinet("ACD_ComboA", "Cab1"));
    EXPECT_EQ(combo->staticSeriesNodeImage(), kPrefix + "combo_a_combo");
    EXPECT_EQ(combo->detailedNodeImage(), kPrefix + "combo_a_detailed");
    EXPECT_EQ(combo->nodeVisualCategory(), "Combo Amps");
    QSignalSpy statics(combo, &NodeUiModel::staticSeriesNodeImageChanged);
    QSignalSpy visuals(combo, &NodeUiModel::nodeVisualCategoryChanged);

    struct Step {
        const char* cabId;
        QString image;
        QString detailed;
        QString visualCategory;
        // A running total since the spies were created, not a count for the one step.
        int announcements;
    };
    // Starting from Cab1, the totals run 1, 1, 2, 3: the repeated Cab3 adds nothing and each real
    // change adds one. Cab3 changes the block picture to the head but leaves the detailed picture
    // as it was, while Cab2 changes both.
    const std::vector<Step> steps = {
        {"Cab3", kPrefix + "combo_a_head", kPrefix + "combo_a_detailed", "Half Stacks", 1},
        {"Cab3", kPrefix + "combo_a_head", kPrefix + "combo_a_detailed", "Half Stacks", 1}, // same cabinet
        {"Cab2", kPrefix + "combo_a_alt", kPrefix + "combo_a_alt_detailed", "Combo Amps", 2},
        {"Cab1", kPrefix + "combo_a_combo", kPrefix + "combo_a_detailed", "Combo Amps", 3},
    };
    for (const Step& step : steps) {
        f.model.onParameterUpdateReceived(combo->nodeId(), "cabsimid", cabinetUpdate(step.cabId), false);
        EXPECT_EQ(combo->staticSeriesNodeImage(), step.image) << step.cabId;
        EXPECT_EQ(combo->detailedNodeImage(), step.detailed) << step.cabId;
        EXPECT_EQ(combo->nodeVisualCategory(), step.visualCategory) << step.cabId;
        EXPECT_EQ(statics.count(), step.announcements) << step.cabId;
        // The category signal follows the cabinet and not the text. Going from Cab2 to Cab1 keeps
        // "Combo Amps", yet the total still rises from 2 to 3.
        EXPECT_EQ(visuals.count(), step.announcements) << step.cabId;
    }
    // The node data keeps the cabinet last received.
    const vlx::NodeData kept = combo->toNodeData();
    // std::get throws if the parameter holds another kind of control, so this also checks that the
    // update left a cabinet control in place.
    EXPECT_EQ(std::get<vlx::CabControlData>(kept.parameters.front().second).displayData.cabId, "Cab1");

    // The visual category depends on amp and cabinet together. Cab1 makes ACD_ComboA a combo but
    // ACD_HalfA a half stack, and Cab2 turns ACD_HalfA into a combo.
    NodeUiModel* half = f.show(withCabinet("ACD_HalfA", "Cab2"));
    EXPECT_EQ(half->staticSeriesNodeImage(), kPrefix + "half_a_alt");
    EXPECT_EQ(half->nodeVisualCategory(), "Combo Amps");
    f.model.onParameterUpdateReceived(half->nodeId(), "cabsimid", cabinetUpdate("Cab1"), false);
    EXPECT_EQ(half->staticSeriesNodeImage(), kPrefix + "half_a");
    EXPECT_EQ(half->nodeVisualCategory(), "Half Stacks");
}

TEST(NodeUiModel, ABlockWithoutPicturesIsDrawnAsThePlaceholder) {
    NodeFixture f;
    NodeUiModel* head = f.show(nodeData("ACD_GK800RB"));
    EXPECT_EQ(head->detailedNodeImage(), kPrefix + "placeholder_detailed");
    EXPECT_EQ(head->staticSeriesNodeImage(), kPrefix + "placeholder_block");
    // The missing pictures do not disturb the rest of the node: style, footswitch position and
    // parameters are still filled in.
    EXPECT_EQ(head->panelStyle(), NodeUiModel::PanelStyle::Preamp);
    EXPECT_EQ(head->footswitch()->position(), QPoint(1, 2));
    EXPECT_EQ(head->parametersModel()->node().modelId, "ACD_GK800RB");

    // A parametric EQ without a detailed picture keeps its own style.
    NodeUiModel* eq = f.show(nodeData("ACD_FiveBandParamEQ"));
    EXPECT_EQ(eq->panelStyle(), NodeUiModel::PanelStyle::ParametricEq);
}

TEST(NodeUiModel, APedalsLampFollowsItsBypassSwitch) {
    NodeFixture f;
    vlx::NodeData fuzz = nodeData("ACD_Fuzz");
    vlx::TwoPositionSwitchControlData bypass;
    bypass.displayListItems = listItems({"Off", "On"});
    // The switch starts at false, meaning not bypassed, so the lamp is expected to be lit. The
    // lamp is the inverse of the switch: false gives red_on and true gives red_off.
    bypass.displayData = vlx::TwoPositionSwitchDisplayData{{"Off", "Off"}, false};
    fuzz.parameters.push_back({"bypass", bypass});
    NodeUiModel* node = f.show(fuzz);
    EXPECT_EQ(node->footswitch()->position(), QPoint(10, 20));
    EXPECT_EQ(node->footswitch()->asset(), "qrc:/assets/footswitches/stomp");
    EXPECT_EQ(node->indicator()->position(), QPoint(3, 4));
    EXPECT_EQ(node->indicator()->asset(), "qrc:/indicators/red_on");
    ASSERT_NE(node->parametersModel()->bypass(), nullptr);
    f.model.onParameterUpdateReceived(node->nodeId(), "bypass", vlx::TwoPositionSwitchDisplayData{{"On", "On"}, true},
                                      false);
    EXPECT_EQ(node->indicator()->asset(), "qrc:/indicators/red_off");

    // Replaced by a model without a footswitch: both elements are cleared.
    QSignalSpy about(node, &NodeUiModel::aboutToBeUpdated);
    // The replacement is applied to the existing node model, so the pointer stays in use
    // afterwards. The footswitch and indicator objects stay too, which is why their contents have
    // to be emptied.
    f.model.onNodeReplaced(nodeData("ACD_Cab1", "ACD_Fuzz"), node->nodeId());
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(node->footswitch()->asset(), "");
    EXPECT_EQ(node->indicator()->position(), QPoint(0, 0));
}

TEST(NodeUiModel, BlockOperationsGoToTheServices) {
    NodeFixture f;
    NodeUiModel* cab = f.show(nodeData("ACD_Cab1"));
    // The fake only records requests, so the block remains ACD_Cab1 and the next two calls are
    // still addressed to it.
    cab->enableSecondCabinet();
    cab->replaceWith("ACD_Cab2");
    cab->deleteFromSignalChain();
    f.show(nodeData("ACD_GK800RB"))->enableSecondCabinet(); // a head: nothing
    // The single cabinet to return to comes from the block's cabinet parameter: "Cab2" leads to a
    // request for ACD_Cab2.
    f.show(withCabinet("ACD_CabSimBVS", "Cab2"))->disableSecondCabinet();
    using Request = std::pair<NodeId, std::string>;
    // Exactly three entries in call order. A fourth would mean that the head had asked for a
    // second cabinet.
    EXPECT_EQ(f.chainManager.replaced,
              (std::vector<Request>{{NodeId("ACD_Cab1", "G1"), "ACD_CabSimBVS"},
                                    {NodeId("ACD_Cab1", "G1"), "ACD_Cab2"},
                                    {NodeId("ACD_CabSimBVS", "G1"), "ACD_Cab2"}}));
    EXPECT_EQ(f.chainManager.removed, std::vector<NodeId>{NodeId("ACD_Cab1", "G1")});

    // A change made on the panel goes to the signal-chain service.
    vlx::NodeData fuzz = nodeData("ACD_Fuzz");
    fuzz.parameters.push_back({"drive", knobDescription(0.0f, 10.0f, 0.1f)});
    NodeUiModel* node = f.show(fuzz);
    // Emitting the parameters model's signal by hand plays the part of a control on the panel. The
    // value is left at its default because only the routing is checked.
    Q_EMIT node->parametersModel()->paramUpdateRequested(node->nodeId(), "drive", vlx::KnobDisplayData{});
    ASSERT_EQ(f.chainManager.changes.size(), 1u);
    EXPECT_EQ(f.chainManager.changes[0].first, NodeId("ACD_Fuzz", "G1"));

    // Scene edit changes only when the service reports it, for this node.
    QSignalSpy sceneEdits(node, &NodeUiModel::sceneEditEnabledChanged);
    // Setting the property records a request and leaves the value at false until the service
    // answers.
    node->setSceneEditEnabled(true);
    EXPECT_FALSE(node->sceneEditEnabled());
    ASSERT_EQ(f.scenes.sceneEditRequests.size(), 1u);
    f.scenes.reportSceneEdit(NodeId("ACD_Fuzz", "G2"), true);
    EXPECT_FALSE(node->sceneEditEnabled());
    f.scenes.reportSceneEdit(node->nodeId(), true);
    EXPECT_TRUE(node->sceneEditEnabled());
    // With the fake's list emptied, loading a scene must make the node read its state again and
    // switch scene edit off.
    f.scenes.sceneEditNodes.clear();
    f.scenes.reportSceneLoaded(2);
    EXPECT_FALSE(node->sceneEditEnabled());
    // One signal for switching on and one for switching off. The request itself and the report for
    // "G2" add none.
    EXPECT_EQ(sceneEdits.count(), 2);
}

TEST(OutputsListModel, TheGridUnderEachTemplate) {
    FakeOutputAssign service;
    OutputsListModel outputs(&service);
    // The tester watches the model for the whole test and aborts it if the model breaks the rules
    // of Qt's item models.
    QAbstractItemModelTester tester(&outputs, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Before the first chain nothing can be sent.
    EXPECT_FALSE(outputs.setData(outputs.index(0), true, OutputsListModel::Out1));
    EXPECT_TRUE(service.sent.empty());

    for (int t = 0; t < 12; ++t) {
        vlx::SignalChain chain;
        chain.templateType = static_cast<vlx::TemplateType>(t);
        outputs.updateFromSignalChain(chain);
        // The loop goes by the numeric values of the template enum, so reordering the enum changes
        // which templates these four numbers select. Only the lower row depends on the template.
        const bool lowerActive = t == 3 || t == 6 || t == 10 || t == 11;
        EXPECT_EQ(outputs.data(outputs.index(0), OutputsListModel::InputEnabled), true) << t;
        EXPECT_EQ(outputs.data(outputs.index(1), OutputsListModel::InputEnabled), lowerActive) << t;
        EXPECT_EQ(outputs.data(outputs.index(2), OutputsListModel::InputEnabled), true) << t;
    }
    EXPECT_EQ(outputs.data(outputs.index(2), OutputsListModel::InputName), "USB 1/2");
    // The grid has rows 0 to 2, so index(3) is an invalid index and yields an empty QVariant.
    EXPECT_FALSE(outputs.data(outputs.index(3), OutputsListModel::InputName).isValid());

    // Mic-only templates: the upper path shows and edits the lower path's flags.
    vlx::SignalChain mic;
    mic.templateType = vlx::TemplateType::micSeries;
    // Three flags for each row, in row order: upper, lower, USB. The upper row's own flags are all
    // false, so a true read from row 0 can only come from the lower path. The middle flag of each
    // three is Out1, still off for the lower path and on for USB.
    mic.outputRouting = {false, false, false, true, false, true, false, true, false};
    outputs.updateFromSignalChain(mic);
    EXPECT_EQ(outputs.data(outputs.index(0), OutputsListModel::Headphones), true);
    EXPECT_EQ(outputs.data(outputs.index(0), OutputsListModel::Out2), true);
    EXPECT_EQ(outputs.data(outputs.index(2), OutputsListModel::Out1), true);
    EXPECT_TRUE(outputs.setData(outputs.index(0), true, OutputsListModel::Out1));
    ASSERT_EQ(service.sent.size(), 1u);
    EXPECT_EQ(service.sent[0].first, vlx::OutputType::ComboOutput);
    // One edit sends the complete set of flags for the path, the two that were already on together
    // with the new Out1.
    EXPECT_TRUE(service.sent[0].second.headphone && service.sent[0].second.output1 && service.sent[0].second.output2);
    EXPECT_EQ(outputs.data(outputs.index(1), OutputsListModel::Out1), true);
    EXPECT_EQ(outputs.data(outputs.index(2), OutputsListModel::Out1), true);

    // Refused: the value it already has, the name and enabled roles, a row outside the grid.
    EXPECT_FALSE(outputs.setData(outputs.index(1), true, OutputsListModel::Out1));
    EXPECT_FALSE(outputs.setData(outputs.index(1), false, OutputsListModel::InputEnabled));
    EXPECT_FALSE(outputs.setData(outputs.index(1), "x", OutputsListModel::InputName));
    EXPECT_FALSE(outputs.setData(outputs.index(5), true, OutputsListModel::Out2));
    EXPECT_EQ(service.sent.size(), 1u);

    // A state event stores the flag and announces its role for every row.
    QSignalSpy changes(&outputs, &QAbstractItemModel::dataChanged);
    service.reportHeadphones(true, vlx::OutputType::USB12Input);
    EXPECT_EQ(outputs.data(outputs.index(2), OutputsListModel::Headphones), true);
    // One signal spans rows 0 to 2, although the event names only the USB input. Since the upper
    // row can mirror the lower path, one changed flag may be visible in two rows.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changes.at(0).at(1).toModelIndex().row(), 2);
    EXPECT_EQ(changes.at(0).at(2).value<QVector<int>>(), QVector<int>{OutputsListModel::Headphones});
}
