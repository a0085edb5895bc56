/*
 * Checks the effects-loop blocks from two sides: that the model database can build each listed one
 * with switches matching its description, and that a preset holding one loads into the host with
 * its stored values. The second test follows the block from preset JSON to the live unit and on to
 * the signal chain the model reports. Both use the database, translator and host that the fixture
 * inherits.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "PresetTestSupport.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Shared/SdkConstants.h"

namespace {

using json = nlohmann::json;

struct FxLoopModelsTest : ::testing::Test, presettest::DescribedModel {};

// Not the fallback unit: a unit of the block itself, with a switch for every control of the
// block's description.
TEST_F(FxLoopModelsTest, TheModelDatabaseBuildsEveryEffectsLoopBlock) {
    for (const char* id : vlx::fxLoopModelIds) {
        std::unique_ptr<IDspUnit> unit(model.database.create(id, 512, 44100.0f));
        // Fatal, because the next line dereferences the unit.
        ASSERT_NE(unit, nullptr) << id;
        EXPECT_EQ(unit->getName(), id);
        const auto controls = translator.getUiElements(id);
        EXPECT_EQ(controls.size(), 2u) << id;
        for (const auto& control : controls) {
            // The description and the unit are separate sources: a control is looked up in the
            // unit by the id the translator gives.
            EXPECT_EQ(unit->getParameter(control.controlId)->getType(), typeid(bool)) << id << " " << control.controlId;
        }
    }
}

TEST_F(FxLoopModelsTest, APresetPlacesTheBlockWithItsStoredSwitches) {
    const json loop = {{"nodeId", "loop"},
                       {"nodeType", "dspUnit"},
                       {"VelmarId", "ACD_FxLoop3_4"},
                       {"dspUnitParameters", {{"trails", true}, {"jackdetect4", false}}}};
    model.host.loadPreset(presettest::audioGraph("gtrSeries", json::array({loop})), model.tempoBpm);
    ASSERT_EQ(model.getVelmarId("G1", "loop"), "ACD_FxLoop3_4");
    // The cast is to a reference, so a node G1 of another type throws std::bad_cast instead of
    // yielding a null pointer.
    IDspUnit& unit = *dynamic_cast<DspUnitHost&>(*model.host.getNode("G1")).getNode("loop");
    EXPECT_TRUE(static_cast<Parameter<bool>*>(unit.getParameter("trails"))->get());
    EXPECT_FALSE(static_cast<Parameter<bool>*>(unit.getParameter("jackdetect4"))->get());
    // The preset stores neither this switch nor the bypass type, so both must keep the unit's own
    // defaults.
    EXPECT_TRUE(static_cast<Parameter<bool>*>(unit.getParameter("jackdetect3"))->get());
    EXPECT_EQ(static_cast<Parameter<std::string>*>(unit.getParameter("bypassType"))->get(), "Pre");

    const vlx::SignalChain chain = model.getSignalChain();
    ASSERT_EQ(chain.guitarGroups.at(0).size(), 1u);
    std::vector<std::string> shown;
    for (const auto& parameter : chain.guitarGroups[0][0].parameters) {
        shown.push_back(parameter.first);
    }
    // The unit has more parameters than the chain shows: the jack detection switches and the
    // bypass type stay out, while `bypass` is listed although the preset does not store it.
    EXPECT_EQ(shown, (std::vector<std::string>{"bypass", "trails"}));
}

} // namespace
