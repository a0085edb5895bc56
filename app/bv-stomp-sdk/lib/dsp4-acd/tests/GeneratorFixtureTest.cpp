// The unit generator on a small catalogue of its own (catalogue/fixtures/generator.json): the
// paths the model catalogue does not take yet, an interface algorithm in the stereo form,
// constructor extras (the pooled convolver of a convolution effect among them), every flag policy,
// a text setter, a control that forwards nothing, a chosen base tail and the optional descriptor
// keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "dsp4-acd/Catalogue/fixtures/generator.h"
#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/Parameter/Parameter.h"

namespace {

using nlohmann::json;

constexpr int kBlockSize = 8;
constexpr float kSampleRate = 48000.0f;

using Value = std::variant<float, int, bool, std::string>;

void apply(IDspUnit& unit, const std::string& controlId, const Value& value, bool init) {
    std::visit(
        [&](const auto& v) {
            auto& parameter = dynamic_cast<Parameter<std::decay_t<decltype(v)>>&>(*unit.getParameter(controlId));
            init ? parameter.init(v) : parameter.set(v);
        },
        value);
}

amp::SetterValue asSetterValue(const Value& value) {
    return std::visit([](const auto& v) { return amp::SetterValue(v); }, value);
}

TEST(GeneratorFixture, EachControlReachesItsSetterWithItsFlagPolicy) {
    ACD_FixtureTopBoost topBoost("topBoost", kBlockSize, kSampleRate);
    ACD_FixtureChannelRW channel("channel", kBlockSize, kSampleRate);
    struct Case {
        IDspUnit* unit;
        const amp::SetterLog* log;
        const char* controlId;
        Value value;
        bool init;
        const char* setter;
        amp::SetterFlag flag;
    } cases[] = {
        // Through IStandardAmpAlgorithmInterface: the float takes the init flag, int and bool false.
        {&topBoost, &topBoost.getAlgorithm(), "gain", 0.8f, true, "setGain", amp::SetterFlag::set},
        {&topBoost, &topBoost.getAlgorithm(), "gain", 1.5f, false, "setGain", amp::SetterFlag::cleared},
        {&topBoost, &topBoost.getAlgorithm(), "sag", 2, true, "setSag", amp::SetterFlag::cleared},
        {&topBoost, &topBoost.getAlgorithm(), "sag", 7, false, "setSag", amp::SetterFlag::cleared},
        {&topBoost, &topBoost.getAlgorithm(), "brightsw", true, true, "setBrightSw", amp::SetterFlag::cleared},
        // A setter of the class beside the interface, taking the value alone.
        {&topBoost, &topBoost.getAlgorithm(), "voice", false, true, "setVoice", amp::SetterFlag::none},
        // "true" from both paths, and a text setter without a flag.
        {&channel, &channel.getAlgorithm(), "mode", 3, false, "setMode", amp::SetterFlag::set},
        {&channel, &channel.getAlgorithm(), "mode", 4, true, "setMode", amp::SetterFlag::set},
        {&channel, &channel.getAlgorithm(), "inputjack", std::string("guitar"), false, "setInputJack",
         amp::SetterFlag::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controlId) + (c.init ? " init" : " set"));
        const long before = c.log->callCount();
        apply(*c.unit, c.controlId, c.value, c.init);
        ASSERT_EQ(c.log->callCount(), before + 1);
        const amp::SetterCall& call = *c.log->lastCall();
        EXPECT_EQ(call.setter, c.setter);
        EXPECT_EQ(call.value, asSetterValue(c.value));
        EXPECT_EQ(call.flag, c.flag);
    }
    EXPECT_EQ(topBoost.getAlgorithm().getGain(), 1.5f);
    EXPECT_FALSE(topBoost.getAlgorithm().getGainImmediate());
    EXPECT_EQ(topBoost.getAlgorithm().getSag(), 7);
    EXPECT_EQ(channel.getAlgorithm().getInputJack(), "guitar");

    // A control without a setter is stored and forwards nothing.
    const long before = channel.getAlgorithm().callCount();
    apply(channel, "level", 3.5f, true);
    EXPECT_EQ(dynamic_cast<Parameter<float>&>(*channel.getParameter("level")).get(), 3.5f);
    EXPECT_EQ(channel.getAlgorithm().callCount(), before);

    // The interface dispatches to the stand-in's override.
    IStandardAmpAlgorithmInterface& algorithm = topBoost.getAlgorithm();
    algorithm.setGain(0.25f, true);
    EXPECT_EQ(topBoost.getAlgorithm().getGain(), 0.25f);
    EXPECT_TRUE(topBoost.getAlgorithm().getGainImmediate());
}

TEST(GeneratorFixture, TheAlgorithmIsBuiltWithTheBlockTheRateAndItsExtras) {
    ACD_FixtureTopBoost topBoost("topBoost", kBlockSize, kSampleRate);
    EXPECT_EQ(topBoost.getAlgorithm().getBlockSize(), kBlockSize);
    EXPECT_EQ(topBoost.getAlgorithm().getSampleRate(), kSampleRate);
    EXPECT_EQ(topBoost.getAlgorithm().getArgument1(), 1.0f);
    ACD_FixtureChannelRW channel("channel", kBlockSize, kSampleRate);
    EXPECT_EQ(channel.getAlgorithm().getArgument1(), 2);
    EXPECT_TRUE(channel.getAlgorithm().getArgument2());
    // Nothing reaches the algorithm before the first init or set.
    EXPECT_EQ(topBoost.getAlgorithm().callCount(), 0);
    EXPECT_EQ(channel.getAlgorithm().callCount(), 0);
    // A convolution effect hands its pooled convolver over: none, as the pool is never filled here.
    ACD_FixtureConvolution convolution("convolution", kBlockSize, kSampleRate);
    EXPECT_EQ(convolution.getAlgorithm().getArgument1(), nullptr);
}

class StereoProbe : public ACD_FixtureTopBoost {
public:
    using ACD_FixtureTopBoost::ACD_FixtureTopBoost;
    using ACD_FixtureTopBoost::processAmp;
};

TEST(GeneratorFixture, TheStereoFormPassesTheFourBuffers) {
    StereoProbe unit("topBoost", kBlockSize, kSampleRate);
    std::vector<float> left{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<float> right{-1, -2, -3, -4, -5, -6, -7, -8};
    std::vector<float> outLeft(kBlockSize);
    std::vector<float> outRight(kBlockSize);
    unit.processAmp(left.data(), right.data(), outLeft.data(), outRight.data());
    EXPECT_EQ(outLeft, left);
    EXPECT_EQ(outRight, right);
}

// The optional keys in their places ("bypassForwarding" after "acdCategory", "seamless",
// "impedance" and "capacitance" after "algoRootFolder", "additionalInfo" between "io" and
// "parameters"), no "tapTempoParam3" where the table has none, and an empty comment list.
TEST(GeneratorFixture, TheDescriptorCarriesTheOptionalKeys) {
    EXPECT_EQ(
        acd::descriptorText(ACD_FixtureEffect::definition()),
        R"({"VelmarId":"ACD_FixtureEffect","info":{"algoName":"FixtureEffect","algoCategory":"delay",)"
        R"("acdCategory":"","bypassForwarding":true,"tapTempo":"time","tapTempoParam":"Time","tapTempoParam2":"none",)"
        R"("algoRootFolder":"FixtureEffect","seamless":false,"impedance":"1e6","capacitance":"0.0","comments":[]},)"
        R"("io":{"hasBypass":true,"inputs":2,"outputs":2},"additionalInfo":{"dependentParams":[]},"parameters":[)"
        R"({"name":"Time","controlId":"time","controlType":"continuous","min":0.03,"max":1.5},)"
        R"({"name":"Division","controlId":"division","controlType":"list","listItems":["off","half","dottedHalf"]},)"
        R"({"name":"Bypass","controlId":"bypass","controlType":"bool"},)"
        R"({"name":"BypassType","controlId":"bypassType","controlType":"list","listItems":["Pre","Post","PostNoPreKill"]},)"
        R"({"name":"ClipState","controlId":"clipState","controlType":"bool"},)"
        R"({"name":"MuteInput","controlId":"muteInput","controlType":"bool"},)"
        R"({"name":"MuteOutput","controlId":"muteOutput","controlType":"bool"}]})");

    const CddData shown = json::parse(acd::controlDescriptionText(ACD_FixtureEffect::definition())).get<CddData>();
    EXPECT_EQ(shown.info.displayNames, (DisplayNames{"Fixture Effect", "Fx"}));
    ASSERT_EQ(shown.ui.size(), 3u);
    EXPECT_EQ(shown.ui[1].displayMap, (DisplayMap{30, 1500, 1, "t20", "ms", 0}));
    EXPECT_EQ(shown.ui[1].acdMap.min, 0.03f);
    EXPECT_EQ(shown.ui[1].acdMap.max, 1.5f);
    EXPECT_EQ(shown.ui[2].acdListMap, (std::vector<std::int32_t>{0, 2, 1}));
    EXPECT_EQ(shown.ui[2].displayListItems.size(), 3u);
}

// A family that lists only some of its base's controls lists those, after its own.
TEST(GeneratorFixture, AChosenBaseTailIsListedAsChosen) {
    std::vector<std::string> ids;
    for (const acd::ControlDefinition& control : ACD_FixtureChannelRW::definition().controls) {
        ids.push_back(control.controlId);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"mode", "inputjack", "level", "gatePreset", "cabsimType", "clipState"}));
    EXPECT_EQ(ACD_FixtureChannelRW::definition().controls[1].logLabel, "Jack");
}

} // namespace
