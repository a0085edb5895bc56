// The assignment filter's questions answered from a real signal-chain model: which blocks have a
// parameters panel, and which of their controls no assignment drives (cabinet selection by the
// block's kind, the response controls of IR and external-cabinet blocks).

#include "source/DemoDevice/DemoDevice.h"

#include "SignalChainFakes.h"

#include <gtest/gtest.h>

#include "ConnectionManager/ConnectionManager.h"
#include "FakeHidApi.h"
#include "Presets/PresetsProvider.h"
#include "SignalChain/AssignableChainControls.h"
#include "SignalChain/AssignmentNodeFilters.h"
#include "SignalChain/SignalChainUiModel.h"

namespace {

vlx::KnobControlData knob() {
    vlx::KnobControlData control;
    control.displayData.position = 0.5f;
    return control;
}

struct AssignableChain : ChainFixture {
    AssignableChainControls controls{&model};

    // G1: a combo whose only controls are its cabinet selection and bypass, and a fuzz with a knob;
    // G2: an external cabinet with a response knob.
    vlx::SignalChain signalChain() const {
        vlx::NodeData combo = nodeData("ACD_ComboA");
        combo.parameters.push_back({"cabsimid", cabinetControl("Cab1")});
        combo.parameters.push_back({"bypass", vlx::TwoPositionSwitchControlData{}});
        vlx::NodeData fuzz = nodeData("ACD_Fuzz");
        fuzz.parameters.push_back({"gain", knob()});
        vlx::NodeData external = nodeData("ACD_ExternalCab");
        external.parameters.push_back({"lowfreq", knob()});
        vlx::SignalChain chain;
        chain.guitarGroups = {{combo, fuzz}, {external}};
        chain.micGroups = {{}};
        chain.templateType = vlx::TemplateType::gtrParallel1;
        return chain;
    }
};

TEST(AssignableChainControls, SkipsCabinetAndIrResponseControlsByTheBlocksKind) {
    AssignableChain f;
    f.model.onCurrentSignalChainChanged(f.signalChain(), false);
    const NodeId combo("ACD_ComboA", "G1");
    const NodeId fuzz("ACD_Fuzz", "G1");
    const NodeId external("ACD_ExternalCab", "G2");

    EXPECT_TRUE(f.controls.hasParametersModel(combo));
    EXPECT_FALSE(f.controls.hasParametersModel(NodeId("ACD_Fuzz", "G2"))) << "not in the chain";

    struct Case {
        NodeId node;
        const char* control;
        bool skipped;
    };
    const std::vector<Case> cases{
        {combo, "cabsimid", true},    {combo, "micposition", true}, {combo, "gain", false},
        {combo, "lowfreq", false},    {fuzz, "mic", false},         {fuzz, "cab2simid", true},
        {fuzz, "dualcabblend", true}, {external, "lowfreq", true},  {external, "highfreqq", true},
        {external, "sicid", false},   {external, "mic", true},      {NodeId("ACD_Fuzz", "G2"), "cab2simid", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.controls.isCabinetOrIrResponseControl(c.node, c.control), c.skipped)
            << c.node.toString().toStdString() << " " << c.control;
    }
}

// The filter built on the chain model, as the back end builds it: a combo whose only
// continuous-looking control is its cabinet selection has nothing to assign.
TEST(AssignableChainControls, TheFilterOffersOnlyBlocksWithAssignableControls) {
    AssignableChain f;
    f.model.onCurrentSignalChainChanged(f.signalChain(), false);
    NodesWithoutParamsAssignmentFilter filter(&f.model);
    filter.setCheckForDiscreteParams(true);
    filter.rebuildFromSignalChain(f.signalChain());
    EXPECT_FALSE(filter.acceptsNode(NodeId("ACD_ComboA", "G1")));
    EXPECT_TRUE(filter.acceptsNode(NodeId("ACD_Fuzz", "G1")));
}

} // namespace
