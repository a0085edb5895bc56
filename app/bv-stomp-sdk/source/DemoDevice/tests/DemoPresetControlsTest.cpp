// The simulated device's presets, and a preset with a unit of each effect category, through the
// SDK's preset area: the device's answers go to the preset handler, the current-preset model
// loads them into its unit host, and every block of the reported signal chain must show each
// control of its layout, named and with a display value, through the control translation.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "DemoDeviceTestSupport.h"
#include "PresetTestSupport.h"
#include "source/Builders/PresetBuilders.h"
#include "source/Shared/PresetTabListTypes.h"

namespace {

using nlohmann::json;

struct ReportedChains : presettest::PresetHandlerOverModel {
    ReportedChains() {
        watching = presets.signalChainUpdated.connect(
            [this](vlx::SignalChain chain, bool) { chains.push_back(std::move(chain)); });
    }

    // Hands every preset-area answer of the device to the handler, as the router would.
    void receiveAll(const std::vector<demotest::Envelope>& answers) {
        for (const demotest::Envelope& answer : answers) {
            if (answer.has_presetmessage()) {
                receive(answer.presetmessage());
            }
        }
    }

    std::vector<vlx::SignalChain> chains;
    vlx::ScopedConnection watching;
};

// What reached the SDK since the last call, after the device has taken its turns.
std::vector<demotest::Envelope> answersOf(demotest::DeviceLink& link) {
    for (int turn = 0; turn < 32; ++turn) {
        link.device.runOnce();
    }
    while (link.sdk->pollForFrames() == vlx::IReceiver::kPollReportRead) {
        link.sdk->receive();
    }
    std::vector<demotest::Envelope> answers;
    while (link.sdk->isMessageWaiting()) {
        answers.push_back(*link.sdk->popMessage());
    }
    return answers;
}

// Every block of `chain` (group members, split and mix nodes) shows each control its layout
// names, in layout order, with the layout's names and a translated value; returns the blocks.
std::vector<std::string> expectEveryControlTranslated(const vlx::SignalChain& chain,
                                                      const CddAcdTranslator& translator) {
    std::vector<std::string> blocks;
    const auto check = [&](const std::string& modelId, const std::vector<vlx::ParameterControlData>& parameters) {
        SCOPED_TRACE(modelId);
        blocks.push_back(modelId);
        const std::vector<UiElement> layout = translator.getUiElements(modelId);
        ASSERT_FALSE(layout.empty());
        ASSERT_EQ(parameters.size(), layout.size()) << "a control of the layout is not shown";
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const auto& [controlId, control] = parameters[i];
            EXPECT_EQ(controlId, layout[i].controlId);
            EXPECT_EQ(std::visit([](const auto& data) { return data.displayNames; }, control),
                      layout[i].displayNames)
                << controlId;
            const DisplayNames value = std::visit([](const auto& data) { return data.displayData.displayValue; }, control);
            EXPECT_NE(value.name32, "?") << controlId << " has no translated value";
            EXPECT_FALSE(value.name32.empty()) << controlId;
        }
    };
    for (const auto* groups : {&chain.guitarGroups, &chain.micGroups}) {
        for (const std::vector<vlx::NodeData>& group : *groups) {
            for (const vlx::NodeData& node : group) {
                check(node.velmarId, node.parameters);
            }
        }
    }
    for (const auto* nodes : {&chain.splitNodes, &chain.mixNodes}) {
        for (const vlx::SplitMixNode& node : *nodes) {
            check(node.nodeId, node.parameters);
        }
    }
    return blocks;
}

const std::vector<std::string> kSplitAndMixNodes{"split1", "split2", "split3", "mix1", "mix2", "mix3"};

std::vector<std::string> withSplitAndMix(std::vector<std::string> blocks) {
    blocks.insert(blocks.end(), kSplitAndMixNodes.begin(), kSplitAndMixNodes.end());
    return blocks;
}

TEST(DemoPresetControls, EveryPresetOfTheDeviceShowsEveryControlOfEveryBlock) {
    demotest::DeviceLink link;
    for (std::uint32_t slot = 1; slot <= 10; ++slot) {
        SCOPED_TRACE("user preset " + std::to_string(slot));
        ReportedChains sdk;
        link.deliver(demotest::take(
            vlx::buildLoadPreset(static_cast<std::uint32_t>(vlx::TabType::UserPresets), 0, 0, 0, 0, slot)));
        sdk.receiveAll(answersOf(link));
        ASSERT_EQ(sdk.chains.size(), 1u);
        EXPECT_EQ(expectEveryControlTranslated(sdk.chains.front(), sdk.translator),
                  withSplitAndMix({"ACD_AC30Brilliant"}));
    }
}

// The current-preset model's report of the demo preset with `units` put in their groups (one unit
// a group, the rest of the preset as the device serves it).
std::vector<vlx::SignalChain> chainsOf(const std::vector<std::pair<const char*, const char*>>& units,
                                       ReportedChains& sdk) {
    json document = json::parse(vlx::demoPresetJson());
    json& graph = document.at("audioGraph");
    for (const auto& [group, modelId] : units) {
        const json node{{"nodeId", modelId}, {"nodeType", "dspUnit"}, {"VelmarId", modelId}, {"dspUnitParameters", {}}};
        graph.at(group[0] == 'G' ? "guitarNodes" : "micNodes")[group] = json::array({node});
    }
    PresetMessage info;
    info.mutable_currentpresetinfochanged()->set_displayname("Built for the test");
    sdk.receive(info);
    PresetMessage data;
    data.mutable_currentpresetdatachanged()->set_presetjson(linktest::lz4Block(document.dump()));
    sdk.receive(data);
    return sdk.chains;
}

// One unit with a control layout of each category, one per group; the wah's layout is derived
// from its controls.
TEST(DemoPresetControls, AUnitOfEachCategoryShowsEveryControl) {
    const std::vector<std::pair<const char*, const char*>> units = {
        {"G1", "ACD_AC30BrilliantCabIR"}, // amp, with the cabinet base's selectors
        {"G2", "ACD_Mar1960aV30"},        // cabsim
        {"G3", "ACD_TubeScreamer"},       // dist, a reversed knob
        {"G4", "ACD_BVPingPong"},         // delay, with the note divisions
        {"G5", "ACD_PhaserP90"},          // modulation, a rate tap tempo
        {"G6", "ACD_BVLargeHall"},        // reverb
        {"G7", "ACD_WhammyV5Classic"},    // pitch
        {"M1", "ACD_ExternalCab"},        // utility, the impedance-curve selector
        {"M2", "ACD_CryBabyQ535"},        // filter, with list controls
        {"M3", "ACD_UA1176"},             // dynamicRange, a shortened list and a meter
    };
    std::vector<std::string> expected;
    for (const auto& [group, modelId] : units) {
        expected.push_back(modelId);
    }
    ReportedChains sdk;
    const std::vector<vlx::SignalChain> chains = chainsOf(units, sdk);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(expectEveryControlTranslated(chains.front(), sdk.translator), withSplitAndMix(expected));
}

// A block whose unit had no control layout used to empty the whole reported chain; with the
// derived layout the compressor shows its controls (its gain-reduction reading among them) and
// the amp before it stays in the chain.
TEST(DemoPresetControls, APresetWithACompressorReportsItsWholeChain) {
    ReportedChains sdk;
    const std::vector<vlx::SignalChain> chains = chainsOf({{"G2", "ACD_CompressorSimpleSoftKnee"}}, sdk);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(expectEveryControlTranslated(chains.front(), sdk.translator),
              withSplitAndMix({"ACD_AC30Brilliant", "ACD_CompressorSimpleSoftKnee"}));
    std::vector<std::string> shown;
    for (const std::vector<vlx::NodeData>& group : chains.front().guitarGroups) {
        for (const vlx::NodeData& node : group) {
            for (const auto& [controlId, control] : node.parameters) {
                if (node.velmarId == "ACD_CompressorSimpleSoftKnee") {
                    shown.push_back(controlId);
                }
            }
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"bypass", "attacktime", "releasetime", "thresholddb", "kneewidthdb",
                                               "ratiodb", "makeupgaindb", "drywet", "displaygainreductiondb"}));
}

} // namespace
