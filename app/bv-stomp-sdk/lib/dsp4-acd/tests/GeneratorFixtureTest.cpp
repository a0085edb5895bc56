// The unit generator on a small catalogue of its own (catalogue/fixtures/generator.json): the
// paths the model catalogue does not take yet, an interface algorithm in the stereo form,
// constructor extras (the pooled convolver of a convolution effect among them), every flag policy,
// a text setter, a control that forwards nothing, a chosen base tail and the optional descriptor
// keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "NotifiedOrder.h"
#include "dsp4-acd/Catalogue/fixtures/generator.h"
#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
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

// The unit class holds its controls: its getters give the table's defaults before anything
// reached the algorithm, its handlers store and pass on what they receive, out of range too, and
// reset touches neither.
TEST(GeneratorFixture, TheUnitsMembersHoldTheDefaultsAndPassValuesOnAsReceived) {
    ACD_FixtureTopBoost topBoost("topBoost", kBlockSize, kSampleRate);
    ACD_FixtureChannelRW channel("channel", kBlockSize, kSampleRate);
    EXPECT_EQ(topBoost.getGain(), 0.5f);
    EXPECT_EQ(topBoost.getSag(), 0);
    EXPECT_FALSE(topBoost.getBrightSw());
    EXPECT_TRUE(topBoost.getVoice());
    EXPECT_EQ(channel.getMode(), 1);
    EXPECT_EQ(channel.getInputJack(), "bass");
    EXPECT_EQ(channel.getLevel(), 0.0f);
    EXPECT_EQ(topBoost.getAlgorithm().callCount(), 0);
    EXPECT_EQ(channel.getAlgorithm().callCount(), 0);

    struct Case {
        const char* what;
        std::function<void()> handler;
        const amp::SetterLog* log;
        const char* setter;
        Value passed;
        amp::SetterFlag flag;
    } cases[] = {
        {"init beyond the range", [&] { topBoost.initGain(1.5f); }, &topBoost.getAlgorithm(), "setGain", 1.5f,
         amp::SetterFlag::set},
        {"set below the range", [&] { topBoost.setGain(-0.25f); }, &topBoost.getAlgorithm(), "setGain", -0.25f,
         amp::SetterFlag::cleared},
        {"whole number init", [&] { topBoost.initSag(9); }, &topBoost.getAlgorithm(), "setSag", 9,
         amp::SetterFlag::cleared},
        {"on/off init", [&] { topBoost.initBrightSw(true); }, &topBoost.getAlgorithm(), "setBrightSw", true,
         amp::SetterFlag::cleared},
        {"list item outside the list", [&] { channel.setInputJack("none of them"); }, &channel.getAlgorithm(),
         "setInputJack", std::string("none of them"), amp::SetterFlag::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.handler();
        const amp::SetterCall* call = c.log->lastCall();
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->setter, c.setter);
        EXPECT_EQ(call->value, asSetterValue(c.passed));
        EXPECT_EQ(call->flag, c.flag);
    }
    EXPECT_EQ(topBoost.getGain(), -0.25f);
    EXPECT_EQ(topBoost.getSag(), 9);
    EXPECT_EQ(channel.getInputJack(), "none of them");

    const long calls = topBoost.getAlgorithm().callCount();
    topBoost.reset();
    EXPECT_EQ(topBoost.getAlgorithm().callCount(), calls);
    EXPECT_EQ(topBoost.getGain(), -0.25f);
}

// A restore runs every own control's init handler, in table order after the base's controls,
// also for a control whose key the archive lacks: the algorithm receives the kept value again.
TEST(GeneratorFixture, ARestoreInitialisesTheBaseFirstThenEveryOwnControlInOrder) {
    ACD_FixtureTopBoost unit("topBoost", kBlockSize, kSampleRate);
    unit.setGain(0.3f);
    NotifiedOrder order;
    order.watch<float>(*unit.getParameter("outputLevel"));
    order.watch<std::string>(*unit.getParameter("gatePreset"));
    order.watch<float>(*unit.getParameter("gain"));
    order.watch<int>(*unit.getParameter("sag"));
    order.watch<bool>(*unit.getParameter("brightsw"));
    order.watch<bool>(*unit.getParameter("voice"));
    order.names.clear();

    DspArchive archive{std::string(R"({"sag":2,"outputLevel":0.5})")};
    unit.setArchive(archive);
    const std::vector<std::string> own{"gain", "sag", "brightsw", "voice"};
    ASSERT_GE(order.names.size(), own.size() + 2);
    EXPECT_EQ(std::vector<std::string>(order.names.end() - 4, order.names.end()), own);
    for (std::size_t i = 0; i + own.size() < order.names.size(); ++i) {
        EXPECT_TRUE(order.names[i] == "outputLevel" || order.names[i] == "gatePreset") << order.names[i];
    }
    EXPECT_EQ(unit.getGain(), 0.3f);
    EXPECT_EQ(unit.getSag(), 2);
    const amp::SetterCall* gain = unit.getAlgorithm().lastCallOf("setGain");
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->value, amp::SetterValue(0.3f));
    EXPECT_EQ(gain->flag, amp::SetterFlag::set);
    EXPECT_EQ(unit.getAlgorithm().lastCall()->setter, "setVoice");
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

// A unit without an algorithm passes its input through, and its handlers store what they take.
TEST(GeneratorFixture, AUnitWithoutAnAlgorithmPassesItsInputThrough) {
    ACD_FixtureEffect unit("test", 8, 44100.0f);
    auto& stereo = static_cast<DspUnitBypassStereo&>(unit);
    const std::vector<float> left{1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<float> right{-1, -2, -3, -4, -5, -6, -7, -8};
    std::vector<float> inLeft = left;
    std::vector<float> inRight = right;
    std::vector<float> outLeft(8);
    std::vector<float> outRight(8);
    stereo.processStereo(inLeft.data(), inRight.data(), outLeft.data(), outRight.data());
    EXPECT_EQ(outLeft, left);
    EXPECT_EQ(outRight, right);
    stereo.processStereo(inLeft.data(), inRight.data(), inLeft.data(), inRight.data()); // in place
    EXPECT_EQ(inLeft, left);
    EXPECT_EQ(unit.getTime(), 0.5f);
    dynamic_cast<Parameter<float>&>(*unit.getParameter("time")).set(1.25f);
    EXPECT_EQ(unit.getTime(), 1.25f);
    // A unit's own class has its base alone: only the tests' twins show a setter log.
    EXPECT_FALSE((std::is_base_of_v<acd::AlgorithmSetterLogSource, ACD_FixtureEffect>));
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
