// The model descriptor and control description texts that the model tables give.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/Catalogue/amps/ac30.h"
#include "dsp4-core/CddAcdTranslator/CddAcdData.h"

namespace {

using nlohmann::json;

// Pins the two JSON texts generated from a model definition, the descriptor and the control
// description, at three depths. Two models are compared as written, cabinet amps by the tail of
// their parameter list, and a model made up on the spot by how its numbers and optional keys come
// out. The texts are then parsed back into AcdData and CddData, which must equal the records built
// straight from the same definition. The last test repeats that for the built-in control
// descriptions and holds both document lists against the registry. No test leaves state for
// another; each looks up or builds its own model.
TEST(ModelDocuments, TheFallbackUnitsDocumentsAreTheSmallest) {
    const acd::ModelDefinition* unknown = acd::findModelDefinition("RUVO_Unknown");
    ASSERT_NE(unknown, nullptr);
    const std::string descriptor = acd::descriptorText(*unknown);
    // Compared as raw text, so key order, spacing and number format count as well as content: two
    // texts that parse to equal JSON can still fail here. The fallback has no tapTempoParam3 key
    // at all, whereas the amp in the next test writes one with "none".
    EXPECT_EQ(descriptor,
              R"({"VelmarId":"RUVO_Unknown","info":{"algoName":"Empty","algoCategory":"utility","acdCategory":"",)"
              R"("tapTempo":"none","tapTempoParam":"none","tapTempoParam2":"none","algoRootFolder":"Unknown",)"
              R"("comments":["This file is auto generated"]},"io":{"hasBypass":true,"inputs":2,"outputs":2},)"
              R"("parameters":[]})");
    // Follows from the literal above, so both have to change together.
    EXPECT_EQ(descriptor.size(), 295u);
    const CddData description = json::parse(acd::controlDescriptionText(*unknown)).get<CddData>();
    EXPECT_EQ(description.info.displayNames, (DisplayNames{"Unknown", "Unknown"}));
    EXPECT_TRUE(description.ui.empty());
}

TEST(ModelDocuments, TheAmpsDocumentsFollowTheFormat) {
    const acd::ModelDefinition& amp = ACD_AC30Brilliant::definition();
    // The control type decides which keys follow it: a continuous control carries min and max, a
    // list carries listItems, and a bool carries neither.
    EXPECT_EQ(
        acd::descriptorText(amp),
        R"({"VelmarId":"ACD_AC30Brilliant","info":{"algoName":"AC30Brilliant","algoCategory":"amp",)"
        R"("acdCategory":"DspUnitACDAmp","tapTempo":"none","tapTempoParam":"none","tapTempoParam2":"none",)"
        R"("tapTempoParam3":"none","algoRootFolder":"AC30","comments":["This file is auto generated"]},)"
        R"("io":{"hasBypass":true,"inputs":2,"outputs":2},"parameters":[)"
        R"({"name":"Volume","controlId":"volume","controlType":"continuous","min":0,"max":1},)"
        R"({"name":"Treble","controlId":"treble","controlType":"continuous","min":0,"max":1},)"
        R"({"name":"Bass","controlId":"bass","controlType":"continuous","min":0,"max":1},)"
        R"({"name":"Cut","controlId":"cut","controlType":"continuous","min":0,"max":1},)"
        R"({"name":"OutputLevel","controlId":"outputLevel","controlType":"continuous","min":0,"max":1},)"
        R"({"name":"GatePreset","controlId":"gatePreset","controlType":"list","listItems":["off","low","mid","high","super"]},)"
        R"({"name":"Bypass","controlId":"bypass","controlType":"bool"},)"
        R"({"name":"BypassType","controlId":"bypassType","controlType":"list","listItems":["Pre","Post","PostNoPreKill"]},)"
        R"({"name":"ClipState","controlId":"clipState","controlType":"bool"},)"
        R"({"name":"MuteInput","controlId":"muteInput","controlType":"bool"},)"
        R"({"name":"MuteOutput","controlId":"muteOutput","controlType":"bool"}]})");
    // The description picks and orders controls on its own: it shows seven of the eleven above and
    // puts bypass first, though the descriptor has it seventh. Its labels are separate from the
    // descriptor's list items too, so "mid" is shown as "MED" and "super" as "MAX". The id key
    // starts with a small v here and with a capital in the descriptor. name8 is not cut to eight
    // characters: "Amp Level" has nine.
    EXPECT_EQ(
        acd::controlDescriptionText(amp),
        R"({"velmarId":"ACD_AC30Brilliant","info":{"comments":"","displayNames":{"name32":"UK30 Brilliant",)"
        R"("name8":"UK30 Brilliant"}},"ui":[)"
        R"({"controlId":"bypass","displayNames":{"name32":"Bypass","name8":"Bypass"},"displayType":"2PositionToggle",)"
        R"("displayListItems":[{"name32":"Off","name8":""},{"name32":"On","name8":""}]},)"
        R"({"controlId":"volume","displayNames":{"name32":"Volume","name8":"Volume"},"displayType":"knob"},)"
        R"({"controlId":"treble","displayNames":{"name32":"Treble","name8":"Treble"},"displayType":"knob"},)"
        R"({"controlId":"bass","displayNames":{"name32":"Bass","name8":"Bass"},"displayType":"knob"},)"
        R"({"controlId":"cut","displayNames":{"name32":"Cut","name8":"Cut"},"displayType":"knob"},)"
        R"({"controlId":"outputLevel","displayNames":{"name32":"Amp Level","name8":"Amp Level"},"displayType":"knob"},)"
        R"({"controlId":"gatePreset","displayNames":{"name32":"Noise Gate","name8":"Noise Gate"},"displayType":"multi",)"
        R"("displayListItems":[{"name32":"OFF","name8":""},{"name32":"LOW","name8":""},{"name32":"MED","name8":""},)"
        R"({"name32":"HIGH","name8":""},{"name32":"MAX","name8":""}]}]})");
}

// A cabinet amp's descriptor ends with the cabinet stage's controls under the names the
// cabinet units publish for them, in the base's order after the seven amp controls.
TEST(ModelDocuments, TheCabinetAmpsTailNamesAreTheCabinetStages) {
    // Each pair is the controlId, then the name. The comparison is case-sensitive and in order, so
    // moving or respelling one of these 18 controls fails for both models below.
    const std::vector<std::pair<std::string, std::string>> expected{{"cabsimid", "CabSimID"},
                                                                    {"cabsim2enabled", "CabSim2Enabled"},
                                                                    {"cab2simid", "Cab2SimID"},
                                                                    {"mic", "Mic"},
                                                                    {"miccab2", "MicCab2"},
                                                                    {"micposition", "MicPosition"},
                                                                    {"micpositioncab2", "MicPositionCab2"},
                                                                    {"micdistance", "MicDistance"},
                                                                    {"micdistancecab2", "MicDistanceCab2"},
                                                                    {"micaxis", "MicAxis"},
                                                                    {"micaxiscab2", "MicAxisCab2"},
                                                                    {"hpf", "HPF"},
                                                                    {"hpfcab2", "HPFCab2"},
                                                                    {"lpf", "LPF"},
                                                                    {"lpfcab2", "LPFCab2"},
                                                                    {"pancab1", "PanCab1"},
                                                                    {"pancab2", "PanCab2"},
                                                                    {"dualcabblend", "DualCabBlend"}};
    for (const char* modelId : {"ACD_OchrelCabIR", "ACD_BVDrovinV3CabIR"}) {
        const acd::ModelDefinition* model = acd::findModelDefinition(modelId);
        ASSERT_NE(model, nullptr) << modelId;
        const json parameters = json::parse(acd::descriptorText(*model)).at("parameters");
        // Guards the unsigned subtraction in the loop: with fewer than 18 parameters the start
        // index would wrap round to a huge number.
        ASSERT_GE(parameters.size(), expected.size()) << modelId;
        std::vector<std::pair<std::string, std::string>> tail;
        // Walks the last 18 entries; a list of 29 parameters, for example, is read from index 11
        // to 28.
        for (std::size_t i = parameters.size() - expected.size(); i < parameters.size(); ++i) {
            tail.emplace_back(parameters[i].at("controlId").get<std::string>(),
                              parameters[i].at("name").get<std::string>());
        }
        EXPECT_EQ(tail, expected) << modelId;
        // The entry just before the tail has to be the last of the amp's own controls, so an extra
        // control slipped in between the two groups is caught even though the tail itself still
        // matches.
        EXPECT_EQ(parameters[parameters.size() - expected.size() - 1].at("controlId"), "muteOutput") << modelId;
    }
}

TEST(ModelDocuments, NumbersAndOptionalKeys) {
    acd::ModelDefinition model;
    model.modelId = "ACD_Numbers";
    model.tapTempo = "time";
    model.tapTempoParam = "DelayTime";
    // The limits mix fractions, a value needing 16 digits and whole numbers, because each is
    // written differently: -12 must come out without a decimal point.
    model.controls = {acd::continuous("delaytime", "DelayTime", 0.03, 1.5, 0.5f),
                      acd::continuous("tapTime", "TapTime", 0.03, 6.666666666666667, 0.5f),
                      acd::discrete("sag", "Sag", -12, 12, 0)};
    model.displayNames = DisplayNames{"Numbers", "Num"};
    acd::UiDefinition pitch = acd::knob("delaytime", "Time");
    // The order here is min, max, step, so this range runs downwards from 0 to -50 in steps of -1.
    // It must reach the text as given, with the ends not swapped.
    pitch.displayMap = DisplayMap{0, -50, -1, "t20r", "ms", 1};
    pitch.acdMap = std::make_pair(0.975, 10.8);
    acd::UiDefinition steps = acd::choice("sag", "Sag", {"-1", "0", "+1"});
    // One value per choice, in the same order: the label "+1" stands for 1.
    steps.acdListMap = {-1, 0, 1};
    model.ui = {pitch, steps};

    const std::string descriptor = acd::descriptorText(model);
    // The closing brace is part of the searched text, which proves that max is the last key and
    // that no stray digits follow 1.5.
    EXPECT_NE(descriptor.find(R"("min":0.03,"max":1.5})"), std::string::npos) << descriptor;
    EXPECT_NE(descriptor.find(R"("max":6.666666666666667})"), std::string::npos) << descriptor;
    EXPECT_NE(descriptor.find(R"("min":-12,"max":12})"), std::string::npos) << descriptor;
    const std::string description = acd::controlDescriptionText(model);
    EXPECT_NE(
        description.find(R"("displayMap":{"max":-50,"min":0,"step":-1,"taper":"t20r","units":"ms","precision":1})"),
        std::string::npos)
        << description;
    // 10.8 has to stay a double up to the text; widened from a float it would print as
    // 10.800000190734863.
    EXPECT_NE(description.find(R"("acdMap":{"min":0.975,"max":10.8})"), std::string::npos) << description;
    EXPECT_NE(description.find(R"("acdListMap":[-1,0,1])"), std::string::npos) << description;

    // Reading narrows the numbers to float, so the expected values here are float literals
    // although the text carries the full double.
    const AcdData read = json::parse(descriptor).get<AcdData>();
    EXPECT_EQ(read.parameters[1].max, 6.666666666666667f);
    EXPECT_EQ(read.info.tapTempoParam, "DelayTime");
    const CddData shown = json::parse(description).get<CddData>();
    EXPECT_EQ(shown.ui[0].displayMap.step, -1.0f);
    EXPECT_EQ(shown.ui[0].acdMap.max, 10.8f);

    // The records made straight from the table are the ones the texts read as, also for steps
    // that are no whole number, a list control, and the cabinet and microphone lists that the
    // reader puts in.
    model.controls.push_back(acd::list("voicing", "Voicing", {"warm", "bright"}, "warm"));
    // None of these three numbers is exact in binary, so the record comparison below holds only if
    // the text carries enough digits to give back the same floats.
    acd::UiDefinition fine = acd::knob("tapTime", "Tap");
    fine.displayMap = DisplayMap{0.1f, 6.666667f, 0.05f, "t50", "s", 2};
    model.ui.push_back(fine);
    model.ui.push_back(acd::shown("cabsimid", DisplayNames{"Cabinet", "Cab"}, "cab"));
    model.ui.push_back(acd::shown("sicid", DisplayNames{"Speaker", "Spk"}, "multi"));
    model.ui.push_back(acd::shown("micaxis", DisplayNames{"Mic Axis", "Axis"}, "multi"));
    // Both texts are generated anew, since the model has gained a control and four shown elements
    // since the first ones were made.
    const AcdData descriptorRead = json::parse(acd::descriptorText(model)).get<AcdData>();
    const CddData descriptionRead = json::parse(acd::controlDescriptionText(model)).get<CddData>();
    EXPECT_TRUE(acd::descriptorRecord(model) == descriptorRead);
    EXPECT_TRUE(acd::controlDescriptionRecord(model) == descriptionRead);
    // Shows that the reader really filled the lists in; otherwise the equality above could also
    // hold with both sides empty. The elements count from 0, so 3 is cabsimid and 5 is micaxis.
    EXPECT_FALSE(descriptionRead.ui[3].cabIds.empty());
    EXPECT_FALSE(descriptionRead.ui[5].acdListMap.empty());
}

TEST(ModelDocuments, TheBuiltInListsReadAndAgree) {
    std::set<std::string> descriptorIds;
    std::string previous;
    for (const char* text : acd::acdDocuments()) {
        const AcdData descriptor = json::parse(text).get<AcdData>();
        // The comparison is strict, so a repeated id fails here, while the set below would
        // silently merge it.
        EXPECT_LT(previous, descriptor.velmarId) << "not in ascending byte order";
        previous = descriptor.velmarId;
        descriptorIds.insert(descriptor.velmarId);
    }
    // After the loop this is the last id of the list; in byte order "RUVO_" sorts behind "ACD_".
    EXPECT_EQ(previous, "RUVO_Unknown");

    // Every registered model has its descriptor, and nothing else has one.
    std::set<std::string> registered;
    for (const DspUnitRegistration* record : acd::builtInRegistrations()) {
        registered.insert(record->name);
    }
    // Comparing whole sets catches a gap on either side: a model without a descriptor or a
    // descriptor without a model.
    EXPECT_EQ(registered, descriptorIds);

    // Every description has its descriptor, every shown control is one of its controls, and the
    // record built from the table is the one read from the text.
    for (const char* text : acd::cddDocuments()) {
        const CddData description = json::parse(text).get<CddData>();
        SCOPED_TRACE(description.velmarId);
        // Checked in one direction: a descriptor without a description passes.
        ASSERT_EQ(descriptorIds.count(description.velmarId), 1u);
        const acd::ModelDefinition* model = acd::findModelDefinition(description.velmarId);
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(acd::controlDescriptionRecord(*model) == description);
        // The record comparison cannot notice a misspelt controlId in a table's shown elements, as
        // both sides would carry the same mistake. Each one is therefore looked up among the
        // model's controls by exact id.
        for (const UiElement& element : description.ui) {
            bool found = false;
            for (const acd::ControlDefinition& control : model->controls) {
                found = found || control.controlId == element.controlId;
            }
            EXPECT_TRUE(found) << element.controlId;
        }
    }
}

} // namespace
