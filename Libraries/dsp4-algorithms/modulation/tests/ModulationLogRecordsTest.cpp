#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "StandardOutputFlush.h"
#include "dsp4-math/StandardTaper.h"

#include "modulation/Chorus/ChorusSine.h"
#include "modulation/Chorus/ChorusTriangle.h"
#include "modulation/Chorus_CE5/Chorus_CE5Mono.h"
#include "modulation/Chorus_CE5/Chorus_CE5Stereo.h"
#include "modulation/Flanger/FlangerSine.h"
#include "modulation/Flanger/FlangerTriangle.h"
#include "modulation/Flanger2p0/Flanger2p0Mono.h"
#include "modulation/Flanger2p0/Flanger2p0Stereo.h"
#include "modulation/JC120VibratoEffect/JC120VibratoEffect.h"
#include "modulation/KdzFlanger/KdzFlanger.h"
#include "modulation/Phaser4Stage/PhaseShiftStage.h"
#include "modulation/Phaser4Stage/Phaser4StageCore.h"
#include "modulation/Phaser4Stage/PhaserP90.h"
#include "modulation/PhaserVelmar/PhaserVelmar.h"
#include "modulation/RingModulator/RingModulator.h"
#include "modulation/SmallStone/SmallStone.h"
#include "modulation/Torvane/TorvaneLeslie.h"
#include "modulation/Torvane/TorvaneOssiter.h"
#include "modulation/TremoloBias/TremoloBias.h"
#include "modulation/TremoloHarmonic/TremoloHarmonic.h"
#include "modulation/TremoloHarmonic/TrisoletTremolo.h"
#include "modulation/TremoloSine/TremoloSine.h"
#include "modulation/TremoloVintage/TremoloVintage.h"

namespace {

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

const std::string kModulation = "Libraries/dsp4-algorithms/modulation/";

// A setter's call on an effect built for the row alone.
template <typename Effect> std::function<void()> on(void (Effect::*setter)(float, bool), float value) {
    return [=] {
        Effect effect(kBlock, kRate);
        (effect.*setter)(value, false);
    };
}

// A four-stage phaser whose first stage takes the given modulation selector (1 is the modulation
// value; the others are reported and connected to it all the same).
void buildPhaserWithSelector(std::int32_t selector) {
    static const Phaser4StageSettings settings{100.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.1f, 0.5f, 0.5f, 0, 0.5f,
                                               0.1f,   10.0f, 0.0f, 0.2f, 1.0f};
    const PhaseShiftStageConfig first{1.0f, selector, 0, 0, 0, 300.0f, 1.0f};
    static const PhaseShiftStageConfig other{1.0f, 1, 0, 0, 0, 300.0f, 1.0f};
    const Phaser4StageConfig config{&settings, {&first, &other, &other, &other}};
    Phaser4StageCore core(kRate, config);
}

// A core whose stages all take selector 1, asked for the modulation signal of the given selector.
void lookUpModulationSignal(std::int32_t selector) {
    static const Phaser4StageSettings settings{100.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.1f, 0.5f, 0.5f, 0, 0.5f,
                                               0.1f,   10.0f, 0.0f, 0.2f, 1.0f};
    static const PhaseShiftStageConfig stage{1.0f, 1, 0, 0, 0, 300.0f, 1.0f};
    const Phaser4StageConfig config{&settings, {&stage, &stage, &stage, &stage}};
    Phaser4StageCore core(kRate, config);
    core.getModulationSignal(selector);
}

void setInfiniteDepthOfSign(float sign) {
    static const Phaser4StageSettings settings{100.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.1f, 0.5f, 0.5f, 0, 0.5f,
                                               0.1f,   10.0f, 0.0f, 0.2f, 1.0f};
    static const PhaseShiftStageConfig stage{1.0f, 1, 0, 0, 0, 300.0f, 1.0f};
    const Phaser4StageConfig config{&settings, {&stage, &stage, &stage, &stage}};
    Phaser4StageCore core(kRate, config);
    core.setDepth(sign * std::numeric_limits<float>::infinity());
}

void setInfiniteDepth() { setInfiniteDepthOfSign(1.0f); }
void setMinusInfiniteDepth() { setInfiniteDepthOfSign(-1.0f); }

// The modulation effects' records: a knob or rate outside its range is an error (the P90's knob a
// warning) under the effect's source, at the line the effect names where it names one; the
// settings some effects trace under their tags.
TEST(ModulationLogRecords, SettersLogTheirRecords) {
    const std::string smallStone = kModulation + "SmallStone/SmallStone";
    // Past 10 Hz the rate's "t30" position falls below 0: the value the record prints.
    char p90RateText[64];
    std::snprintf(p90RateText, sizeof p90RateText, "invalid knob value, %f",
                  static_cast<double>(StandardTaper("t30").calc(1.0f - (20.0f - 0.1f) / (10.0f - 0.1f))));
    // Below 0.1 Hz it rises above 1.
    char p90SlowRateText[64];
    std::snprintf(p90SlowRateText, sizeof p90SlowRateText, "invalid knob value, %f",
                  static_cast<double>(StandardTaper("t30").calc(1.0f - (0.01f - 0.1f) / (10.0f - 0.1f))));
    const std::string sine = kModulation + "TremoloSine/TremoloSine";
    const std::string vintage = kModulation + "TremoloVintage/TremoloVintage";
    vlx::testing::expectRecords({
        {"SmallStone rate below 0.15 Hz", on(&SmallStone::setRate, 0.1f), "Error", smallStone, "Knob value received for rate is below MIN_HZ", 141},
        {"SmallStone rate above 16 Hz", on(&SmallStone::setRate, 20.0f), "Error", smallStone, "Knob value received for rate is above MAX_HZ", 146},
        {"SmallStone rate knob below 0", on(&SmallStone::setRateKnob, -0.5f), "Error", smallStone, "Knob value received for rate is below 0.0", 121},
        {"SmallStone rate knob above 1", on(&SmallStone::setRateKnob, 1.5f), "Error", smallStone, "Knob value received for rate is above 1.0", 126},
        {"SmallStone rate tagged", on(&SmallStone::setRate, 0.1f), "Debug", "SmallStone", "Knob value received for rate is below MIN_HZ"},
        {"SmallStone rate above 16 Hz tagged", on(&SmallStone::setRate, 20.0f), "Debug", "SmallStone", "Knob value received for rate is above MAX_HZ"},
        {"SmallStone rate knob below 0 tagged", on(&SmallStone::setRateKnob, -0.5f), "Debug", "SmallStone", "Knob value received for rate is below 0.0"},
        {"SmallStone rate knob above 1 tagged", on(&SmallStone::setRateKnob, 1.5f), "Debug", "SmallStone", "Knob value received for rate is above 1.0"},
        {"P90 depth knob above 1", [] { PhaserP90(kBlock, kRate).setDepthKnob(1.5f); }, "Warn", kModulation + "Phaser4Stage/PhaserP90", "invalid knob value, 1.500000", 190},
        {"P90 depth knob below 0", [] { PhaserP90(kBlock, kRate).setDepthKnob(-0.5f); }, "Warn", kModulation + "Phaser4Stage/PhaserP90", "invalid knob value, -0.500000", 190},
        {"P90 rate above 10 Hz", [] {
             PhaserP90 phaser(kBlock, kRate);
             phaser.setRate(20.0f, true);
             std::vector<float> in(kBlock, 0.0f), out(kBlock);
             phaser.process(in.data(), out.data());
         }, "Warn", kModulation + "Phaser4Stage/PhaserP90", p90RateText, 190},
        {"P90 rate below 0.1 Hz", [] {
             PhaserP90 phaser(kBlock, kRate);
             phaser.setRate(0.01f, true);
             std::vector<float> in(kBlock, 0.0f), out(kBlock);
             phaser.process(in.data(), out.data());
         }, "Warn", kModulation + "Phaser4Stage/PhaserP90", p90SlowRateText, 190},
        {"harmonic tremolo shape above 1", on(&TremoloHarmonic::setLfoShape, 1.5f), "Error", kModulation + "TremoloHarmonic/TremoloHarmonic", "Knob value out of range"},
        {"harmonic tremolo shape below 0", on(&TremoloHarmonic::setLfoShape, -0.1f), "Error", kModulation + "TremoloHarmonic/TremoloHarmonic", "Knob value out of range"},
        {"sine tremolo duty below 0", on(&TremoloSine::setDutyCycle, -0.5f), "Error", sine, "doh"},
        {"sine tremolo duty above 1", on(&TremoloSine::setDutyCycle, 1.5f), "Error", sine, "doh"},
        {"sine tremolo clip above 1", on(&TremoloSine::setLfoClip, 1.5f), "Error", sine, "doh"},
        {"sine tremolo clip below 0", on(&TremoloSine::setLfoClip, -0.5f), "Error", sine, "doh"},
        {"sine tremolo shape above 1", on(&TremoloSine::setShape, 2.0f), "Error", sine, "doh"},
        {"sine tremolo shape below 0", on(&TremoloSine::setShape, -0.5f), "Error", sine, "doh"},
        {"vintage tremolo duty above 1", on(&TremoloVintage::setDutyCycle, 1.5f), "Error", vintage, "doh"},
        {"vintage tremolo duty below 0", on(&TremoloVintage::setDutyCycle, -0.5f), "Error", vintage, "doh"},
        {"vintage tremolo attack below 0", on(&TremoloVintage::setAttackRatio, -1.0f), "Error", vintage, "doh"},
        {"vintage tremolo attack above 1", on(&TremoloVintage::setAttackRatio, 1.5f), "Error", vintage, "doh"},
        {"vintage tremolo release above 1", on(&TremoloVintage::setReleaseRatio, 3.0f), "Error", vintage, "doh"},
        {"vintage tremolo release below 0", on(&TremoloVintage::setReleaseRatio, -0.5f), "Error", vintage, "doh"},
        {"phase stage without a modulation source", [] { PhaseShiftStage(kRate, nullptr, 100.0f, 1.0f, 300.0f, 1.0f, nullptr, nullptr, nullptr); }, "Error", kModulation + "Phaser4Stage/PhaseShiftStage", "doh", 43},
        {"phaser stage selector 0", [] { buildPhaserWithSelector(0); }, "Error", kModulation + "Phaser4Stage/Phaser4StageCore", "doh", 155},
        {"phaser stage selector 2", [] { buildPhaserWithSelector(2); }, "Error", kModulation + "Phaser4Stage/Phaser4StageCore", "doh", 160},
        {"phaser signal lookup, selector 0", [] { lookUpModulationSignal(0); }, "Error", kModulation + "Phaser4Stage/Phaser4StageCore", "doh", 155},
        {"phaser signal lookup, selector 3", [] { lookUpModulationSignal(3); }, "Error", kModulation + "Phaser4Stage/Phaser4StageCore", "doh", 160},
        {"phaser depth infinite, P90", setInfiniteDepth, "Debug", "RUVO_PhaserP90", "Depth Value set to INF"},
        {"phaser depth infinite, UniVibe", setInfiniteDepth, "Debug", "RUVO_UniVibe", "Depth Value set to INF"},
        {"phaser depth minus infinite, P90", setMinusInfiniteDepth, "Debug", "RUVO_PhaserP90", "Depth Value set to INF"},
        {"phaser depth minus infinite, UniVibe", setMinusInfiniteDepth, "Debug", "RUVO_UniVibe", "Depth Value set to INF"},
        {"Trisolet intensity", on(&TrisoletTremolo::setIntensity, 0.25f), "Debug", "TrisoletIntensityFilter", "Intensity: knob=0.250, value=0.250, panel=3.25"},
        {"Trisolet intensity above 1", on(&TrisoletTremolo::setIntensity, 1.5f), "Debug", "TrisoletIntensityFilter", "Intensity: knob=1.500, value=1.000, panel=14.50"},
        {"Trisolet intensity below 0", on(&TrisoletTremolo::setIntensity, -0.5f), "Debug", "TrisoletIntensityFilter", "Intensity: knob=-0.500, value=0.000, panel=-3.50"},
        {"KdzFlanger built", [] { KdzFlanger(kBlock, kRate, 2.0f); }, "Debug", "RUVO_KdzFlanger", "I BOOTED with inputScale = 2.000000"},
        {"KdzFlanger regen", [] { KdzFlanger(kBlock, kRate, 1.0f).setRegen(0.5f, false); }, "Debug", "RUVO_KdzFlanger", "Regen internal, 0.505000"},
        {"KdzFlanger regen above 1", [] { KdzFlanger(kBlock, kRate, 1.0f).setRegen(2.0f, false); }, "Debug", "RUVO_KdzFlanger", "Regen internal, 1.000000"},
        {"KdzFlanger regen below 0", [] { KdzFlanger(kBlock, kRate, 1.0f).setRegen(-1.0f, false); }, "Debug", "RUVO_KdzFlanger", "Regen internal, 0.010000"},
        {"Leslie 122 drive", [] { TorvaneLeslie122(kBlock, kRate, 1.0f).setDrive(0.5f, false); }, "Debug", "RUVO_TorvaneLeslie122", "Drive set, 0.500000"},
        {"Ossiter built", [] { TorvaneOssiter(kBlock, kRate); }, "Debug", "RUVO_TorvaneOssiter", "Drive set, 0.300000"},
        {"BV Ossiter built", [] { BVTorvaneOssiter(kBlock, kRate); }, "Debug", "RUVO_BVTorvaneOssiter", "Drive set, 0.300000"},
        {"Leslie 147 drive", [] { TorvaneLeslie147(kBlock, kRate, 1.0f).setDrive(0.25f, true); }, "Debug", "RUVO_TorvaneLeslie147", "Drive set, 0.250000"},
        {"Leslie 147 built", [] { TorvaneLeslie147(kBlock, kRate, 1.0f); }, "Debug", "RUVO_TorvaneLeslie147", "Constructor completed."},
        {"Ossiter drive", [] { TorvaneOssiter(kBlock, kRate).setDrive(0.75f, true); }, "Debug", "RUVO_TorvaneOssiter", "Drive set, 0.750000"},
        {"BV Ossiter drive", [] { BVTorvaneOssiter(kBlock, kRate).setDrive(0.75f, false); }, "Debug", "RUVO_BVTorvaneOssiter", "Drive set, 0.750000"},
        {"BV Ossiter dynamics", [] { BVTorvaneOssiter(kBlock, kRate).setEnableDynamics(true); }, "Debug", "RUVO_BVTorvaneOssiter", "Dynamics(internal) set, 1"},
        {"Ossiter dynamics", [] { TorvaneOssiter(kBlock, kRate).setDynamics(false); }, "Debug", "RUVO_TorvaneOssiter", "Dynamics(internal) set, 0"},
    });
}

// A tremolo knob refused outside 0..1 is recorded at the line of the setter that refused it: both
// ends of one knob come from its one check, and each of the seven checked knobs from a line of its
// own. A line taken inside the shared check would give every knob the same line of another file
// under the tremolo's source.
TEST(ModulationLogRecords, ARefusedTremoloKnobNamesItsSettersLine) {
    using Site = std::pair<std::string, int>; // the record's source and line
    const auto siteOf = vlx::testing::siteOfOnlyRecord;
    const struct {
        const char* name;
        void (*set)(float);
    } knobs[] = {
        {"harmonic shape", [](float k) { on(&TremoloHarmonic::setLfoShape, k)(); }},
        {"sine duty", [](float k) { on(&TremoloSine::setDutyCycle, k)(); }},
        {"sine clip", [](float k) { on(&TremoloSine::setLfoClip, k)(); }},
        {"sine shape", [](float k) { on(&TremoloSine::setShape, k)(); }},
        {"vintage duty", [](float k) { on(&TremoloVintage::setDutyCycle, k)(); }},
        {"vintage attack", [](float k) { on(&TremoloVintage::setAttackRatio, k)(); }},
        {"vintage release", [](float k) { on(&TremoloVintage::setReleaseRatio, k)(); }},
    };
    std::vector<Site> sites;
    for (const auto& knob : knobs) {
        const Site above = siteOf([&] { knob.set(1.5f); });
        const Site below = siteOf([&] { knob.set(-0.5f); });
        ASSERT_GT(above.second, 0) << knob.name;
        EXPECT_EQ(above, below) << knob.name;
        for (const Site& other : sites) {
            EXPECT_NE(above, other) << knob.name;
        }
        sites.push_back(above);
    }
}

// Every warning or error of a capture, as test failures under the case's name (the debug traces of
// the tapers and stages are not error records).
void expectNoErrorRecords(const char* name, const vlx::testing::LogCapture& capture) {
    for (const vlx::testing::LogRecord& record : capture.records()) {
        if (record.level != "Debug") {
            ADD_FAILURE() << name << " logged " << vlx::testing::describe(record);
        }
    }
}

// The rotary cabinets' settings past their ranges, then a loud block: each clamped without an error.
template <typename Rotary, typename Treble> void expectRotaryClampsSilently(const char* name, Rotary& rotary, Treble treble) {
    std::vector<float> left(kBlock), right(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        left[static_cast<std::size_t>(i)] = 3.0f * std::sin(0.3f * static_cast<float>(i));
        right[static_cast<std::size_t>(i)] = -left[static_cast<std::size_t>(i)];
    }
    vlx::testing::LogCapture capture;
    rotary.setSlowTarget(4.0f);
    rotary.setFastTarget(-3.0f);
    rotary.setRamp(9.0f);
    rotary.setSensitivity(-2.0f);
    rotary.setExpressionPedalEnabled(true);
    rotary.setExpressionPedal(6.0f, false);
    rotary.setLevel(24.0f, false);
    rotary.setLevel(-300.0f, true);
    treble(rotary);
    rotary.setSlowFast(true, false);
    rotary.process(left.data(), right.data(), left.data(), right.data());
    expectNoErrorRecords(name, capture);
}

// The rotary cabinets clamp their controls, and the Velmar phaser takes its knobs unchecked, without
// an error record: settings past their ranges and the blocks after them log no warning or error.
TEST(ModulationLogRecords, RotaryClampsAndVelmarKnobsPastTheirRangesLogNoError) {
    TorvaneLeslie122 leslie122(kBlock, kRate, 1.0f);
    expectRotaryClampsSilently("Leslie 122", leslie122, [](TorvaneLeslie122& r) { r.setTone(3.0f, false); });
    TorvaneLeslie147 leslie147(kBlock, kRate, 1.0f);
    expectRotaryClampsSilently("Leslie 147", leslie147, [](TorvaneLeslie147& r) { r.setTone(-2.0f, true); });
    TorvaneOssiter ossiter(kBlock, kRate);
    expectRotaryClampsSilently("Ossiter", ossiter, [](TorvaneOssiter& r) { r.setTone(5.0f, false); });
    BVTorvaneOssiter bv(kBlock, kRate);
    expectRotaryClampsSilently("BV Ossiter", bv, [](BVTorvaneOssiter& r) { r.setHighCut(-4.0f, true); });

    PhaserVelmar velmar(kBlock, kRate);
    std::vector<float> block(kBlock, 0.5f);
    vlx::testing::LogCapture capture;
    velmar.setRate(40.0f, false);
    velmar.setDepth(3.0f, true);
    velmar.setFeedbackLvl(-5.0f, false);
    velmar.setDutyCycle(2.5f, true);
    velmar.setModShape(7, false);
    velmar.setWetLvl(-1.5f, true);
    velmar.process(block.data(), block.data());
    expectNoErrorRecords("PhaserVelmar", capture);
}

// The rotary cabinets' blocks leave no record of any level, in every speed mode: the switch at
// fast, dynamics speeding the rotors up under a loud input, the brake from fast and at the slow
// position (the rotors stopped), the pedal, and a drive far past the largest float; each mode with
// a loud, a quiet and a silent stretch. The setters' own traces are set aside before the blocks.
template <typename Rotary, typename Dynamics>
void expectTheBlocksLogNothing(const char* name, Rotary& rotary, Dynamics dynamics) {
    std::vector<float> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock);
    vlx::testing::LogCapture capture;
    const std::function<void()> modes[] = {
        [&] { rotary.setSlowFast(true, false); },
        [&] {
            rotary.setSlowFast(false, false);
            rotary.setSensitivity(0.0f);
            dynamics(rotary, true);
        },
        [&] {
            rotary.setSlowFast(true, true);
            rotary.setBrake(true);
        },
        [&] {
            rotary.setBrake(false);
            rotary.setSlowFast(false, true);
            rotary.setBrake(true);
        },
        [&] {
            rotary.setBrake(false);
            rotary.setExpressionPedalEnabled(true);
            rotary.setExpressionPedal(0.7f, false);
        },
        [&] { rotary.setDrive(1e38f, true); },
    };
    int sample = 0;
    for (std::size_t m = 0; m < std::size(modes); ++m) {
        modes[m]();
        capture.clear();
        for (int b = 0; b < 200; ++b) {
            const float level = b < 100 ? 0.8f : b < 150 ? 0.001f : 0.0f;
            for (int i = 0; i < kBlock; ++i, ++sample) {
                left[static_cast<std::size_t>(i)] = level * std::sin(0.07f * static_cast<float>(sample % 10000));
                right[static_cast<std::size_t>(i)] = level * std::cos(0.05f * static_cast<float>(sample % 10000));
            }
            rotary.process(left.data(), right.data(), outL.data(), outR.data());
        }
        EXPECT_TRUE(capture.records().empty())
            << name << " mode " << m << ": " << vlx::testing::describe(capture.records().front());
    }
}

TEST(ModulationLogRecords, TheRotaryBlocksLogNothingInAnySpeedMode) {
    const auto leslieDynamics = [](auto& rotary, bool on) { rotary.setEnableDynamics(on); };
    TorvaneLeslie122 leslie122(kBlock, kRate, 1.0f);
    expectTheBlocksLogNothing("Leslie 122", leslie122, leslieDynamics);
    TorvaneLeslie147 leslie147(kBlock, kRate, 1.0f);
    expectTheBlocksLogNothing("Leslie 147", leslie147, leslieDynamics);
    TorvaneOssiter ossiter(kBlock, kRate);
    expectTheBlocksLogNothing("Ossiter", ossiter, [](TorvaneOssiter& rotary, bool on) { rotary.setDynamics(on); });
    BVTorvaneOssiter bv(kBlock, kRate);
    expectTheBlocksLogNothing("BV Ossiter", bv, [](BVTorvaneOssiter& rotary, bool on) { rotary.setEnableDynamics(on); });
}

// A stage's modulation source is swapped without a check or a record, even for none: only the
// constructor reports a missing one.
TEST(ModulationLogRecords, PhaseStageTakesAModulationSourceSilently) {
    const float modulation = 0.25f;
    PhaseShiftStage stage(kRate, &modulation, 100.0f, 1.0f, 300.0f, 1.0f, nullptr, nullptr, nullptr);
    const float other = -0.5f;
    for (const float* source : {static_cast<const float*>(nullptr), &other, &modulation}) {
        vlx::testing::LogCapture capture;
        stage.setModulationSource(source);
        EXPECT_TRUE(capture.records().empty()) << (source == nullptr ? "none" : "a source");
    }
}

// The four-stage core records only an infinite depth: a finite one outside 0..0.2, held at its end,
// and a NaN, taken as 0, log nothing.
TEST(ModulationLogRecords, PhaserCoreFiniteDepthsLogNothing) {
    static const Phaser4StageSettings settings{100.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.1f, 0.5f, 0.5f, 0, 0.5f,
                                               0.1f,   10.0f, 0.0f, 0.2f, 1.0f};
    static const PhaseShiftStageConfig stage{1.0f, 1, 0, 0, 0, 300.0f, 1.0f};
    const Phaser4StageConfig config{&settings, {&stage, &stage, &stage, &stage}};
    Phaser4StageCore core(kRate, config);
    for (const float depth :
         {0.5f, -1.0f, 0.1f, std::numeric_limits<float>::max(), std::numeric_limits<float>::quiet_NaN()}) {
        vlx::testing::LogCapture capture;
        core.setDepth(depth);
        EXPECT_TRUE(capture.records().empty()) << depth;
    }
}

// A setter's call on an effect built for the row, the records of the build set aside.
template <typename Effect, typename Setter, typename... Extra>
std::function<void(float, bool, vlx::testing::LogCapture&)> afterBuild(Setter setter, Extra... extra) {
    return [=](float value, bool immediate, vlx::testing::LogCapture& capture) {
        Effect effect(kBlock, kRate, extra...);
        capture.clear();
        (effect.*setter)(value, immediate);
    };
}

// The swept and the curve-mapped choruses, the flangers, the ring modulator, the JC120 vibrato and
// the harmonic tremolo's rate take a knob or a rate from anywhere without a record, beyond their
// ranges and as no number, from "init" and from "set" alike (they limit, map or pass the value on): no
// out-of-range report and no trace of their own; the bucket-brigade flanger's regeneration trace is
// its only setter record.
TEST(ModulationLogRecords, ChorusFlangerRingAndVibratoSettersTakeAnyValueSilently) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(float, bool, vlx::testing::LogCapture&)> set;
    } setters[] = {
        {"sine chorus rate", afterBuild<ChorusSine>(&ChorusSine::setRate)},
        {"sine chorus depth", afterBuild<ChorusSine>(&ChorusSine::setDepth)},
        {"sine chorus centre", afterBuild<ChorusSine>(&ChorusSine::setDelay)},
        {"sine chorus phase", afterBuild<ChorusSine>(&ChorusSine::setLRPhase)},
        {"sine chorus wet", afterBuild<ChorusSine>(&ChorusSine::setWetLvl)},
        {"triangle chorus rate", afterBuild<ChorusTriangle>(&ChorusTriangle::setRate)},
        {"triangle chorus depth", afterBuild<ChorusTriangle>(&ChorusTriangle::setDepth)},
        {"triangle chorus centre", afterBuild<ChorusTriangle>(&ChorusTriangle::setDelay)},
        {"triangle chorus phase", afterBuild<ChorusTriangle>(&ChorusTriangle::setLRPhase)},
        {"triangle chorus wet", afterBuild<ChorusTriangle>(&ChorusTriangle::setWetLvl)},
        {"CE5 mono mix", afterBuild<Chorus_CE5Mono>(&Chorus_CE5Mono::setMix)},
        {"CE5 mono rate", afterBuild<Chorus_CE5Mono>(&Chorus_CE5Mono::setRate)},
        {"CE5 mono normalised rate", afterBuild<Chorus_CE5Mono>(&Chorus_CE5Mono::setRateNormalized)},
        {"CE5 mono depth", afterBuild<Chorus_CE5Mono>(&Chorus_CE5Mono::setDepth)},
        {"CE5 mono high-pass", afterBuild<Chorus_CE5Mono>(&Chorus_CE5Mono::setHighpassFilter)},
        {"CE5 mono low-pass", afterBuild<Chorus_CE5Mono>(&Chorus_CE5Mono::setLowpassFilter)},
        {"CE5 stereo mix", afterBuild<Chorus_CE5Stereo>(&Chorus_CE5Stereo::setMix)},
        {"CE5 stereo rate", afterBuild<Chorus_CE5Stereo>(&Chorus_CE5Stereo::setRate)},
        {"CE5 stereo normalised rate", afterBuild<Chorus_CE5Stereo>(&Chorus_CE5Stereo::setRateNormalized)},
        {"CE5 stereo depth", afterBuild<Chorus_CE5Stereo>(&Chorus_CE5Stereo::setDepth)},
        {"CE5 stereo high-pass", afterBuild<Chorus_CE5Stereo>(&Chorus_CE5Stereo::setHighpassFilter)},
        {"CE5 stereo low-pass", afterBuild<Chorus_CE5Stereo>(&Chorus_CE5Stereo::setLowpassFilter)},
        {"CE5 stereo width", afterBuild<Chorus_CE5Stereo>(&Chorus_CE5Stereo::setWidth)},
        {"flanger rate", afterBuild<FlangerSine>(&FlangerSine::setRate)},
        {"flanger depth", afterBuild<FlangerSine>(&FlangerSine::setDepth)},
        {"flanger feedback", afterBuild<FlangerSine>(&FlangerSine::setFdbkLvl)},
        {"flanger phase", afterBuild<FlangerSine>(&FlangerSine::setLRPhase)},
        {"flanger wet", afterBuild<FlangerSine>(&FlangerSine::setWetLvl)},
        {"KdzFlanger manual", afterBuild<KdzFlanger>(&KdzFlanger::setManual, 1.0f)},
        {"KdzFlanger width", afterBuild<KdzFlanger>(&KdzFlanger::setWidth, 1.0f)},
        {"KdzFlanger speed", afterBuild<KdzFlanger>(&KdzFlanger::setRate, 1.0f)},
        {"ring rate", afterBuild<RingModulator>(&RingModulator::setRate, 1.0f)},
        {"ring depth", afterBuild<RingModulator>(&RingModulator::setDepth, 1.0f)},
        {"ring balance", afterBuild<RingModulator>(&RingModulator::setBalance, 1.0f)},
        {"ring duty", afterBuild<RingModulator>(&RingModulator::setDutyCycle, 1.0f)},
        {"ring shape", afterBuild<RingModulator>(&RingModulator::setModShape, 1.0f)},
        {"ring wet", afterBuild<RingModulator>(&RingModulator::setWetLvl, 1.0f)},
        {"ring period",
         [](float value, bool, vlx::testing::LogCapture& capture) {
             RingModulator ring(kBlock, kRate, 1.0f);
             capture.clear();
             ring.setPeriodMs(value);
         }},
        {"JC120 vibrato rate", afterBuild<JC120VibratoEffect>(&JC120VibratoEffect::setRate)},
        {"JC120 vibrato depth", afterBuild<JC120VibratoEffect>(&JC120VibratoEffect::setDepth)},
        {"harmonic tremolo rate", afterBuild<TrisoletTremolo>(&TrisoletTremolo::setRate)},
    };
    for (const auto& setter : setters) {
        for (const float value : {-1.0f, 0.5f, 2.0f, 2000.0f, nan}) {
            for (const bool immediate : {true, false}) {
                vlx::testing::LogCapture capture;
                setter.set(value, immediate, capture);
                // The chorus's corner curves trace each look-up under their own tag, as every
                // piecewise-linear taper does; those records are the taper's, not the setter's.
                std::vector<vlx::testing::LogRecord> records;
                for (const vlx::testing::LogRecord& record : capture.records()) {
                    if (record.source != "TaperPiecewiseLinear") {
                        records.push_back(record);
                    }
                }
                EXPECT_TRUE(records.empty()) << setter.name << " " << value << " " << immediate << ": "
                                             << vlx::testing::describe(records.front());
            }
        }
    }
}

// The bucket-brigade flanger's regeneration setter traces its mapped value, 0.01 + 0.99 x the knob
// held to 0..1, in one record under its tag, from "init" and from "set" alike.
TEST(ModulationLogRecords, KdzFlangerRegenTracesItsMappedValueOnceFromInitAndSet) {
    const struct {
        float knob;
        const char* text;
    } cases[] = {{-1.0f, "Regen internal, 0.010000"},
                 {0.0f, "Regen internal, 0.010000"},
                 {0.5f, "Regen internal, 0.505000"},
                 {1.0f, "Regen internal, 1.000000"},
                 {2.0f, "Regen internal, 1.000000"}};
    for (const auto& c : cases) {
        for (const bool immediate : {true, false}) {
            KdzFlanger flanger(kBlock, kRate, 1.0f);
            vlx::testing::LogCapture capture;
            flanger.setRegen(c.knob, immediate);
            const std::vector<vlx::testing::LogRecord> records = capture.records();
            ASSERT_EQ(records.size(), 1u) << c.knob << " " << immediate;
            EXPECT_TRUE(vlx::testing::holdsRecord(records, "Debug", "RUVO_KdzFlanger", c.text))
                << c.knob << " " << immediate << ": " << vlx::testing::describe(records.front());
        }
    }
}

// The manual-sweep flangers take every setting as it comes, and the read delay is held to 23..L
// samples before the line is read: whatever the settings, from the shortest and longest windows to
// a manual knob past either end and a depth past 1, neither form reports a thing over a second of
// sound, from its setters or from its line.
TEST(ModulationLogRecords, ManualSweepFlangersReadInsideTheirLinesSilently) {
    const struct {
        const char* name;
        float rateHz, depth, manual;
    } settings[] = {
        {"shortest window", 0.1f, 1.0f, 1.0f},       {"longest window", 0.1f, 1.0f, 0.0f},
        {"manual past 1", 0.3f, 1.0f, 3.0f},         {"manual below 0", 0.3f, 1.0f, -2.0f},
        {"depth past 1", 0.1f, 2.0f, 0.5f},          {"rate past 12 Hz", 40.0f, 1.0f, 0.5f},
        {"rate 0, depth below 0", 0.0f, -1.0f, 0.5f},
    };
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (const auto& s : settings) {
        vlx::testing::LogCapture capture;
        Flanger2p0Mono mono(kBlock, kRate);
        Flanger2p0Stereo stereo(kBlock, kRate);
        for (const bool immediate : {true, false}) {
            mono.setRate(s.rateHz, immediate);
            mono.setDepth(s.depth, immediate);
            mono.setManual(s.manual, immediate);
            mono.setFeedback(1.0f, immediate);
            mono.setMix(2.0f, immediate);
            stereo.setRate(s.rateHz, immediate);
            stereo.setDepth(s.depth, immediate);
            stereo.setManual(s.manual, immediate);
            stereo.setFeedback(-1.0f, immediate);
            stereo.setLRPhase(180.0f, immediate);
            stereo.setMix(-1.0f, immediate);
        }
        for (int block = 0; block < static_cast<int>(kRate) / kBlock; ++block) {
            for (int i = 0; i < kBlock; ++i) {
                const float t = static_cast<float>(block * kBlock + i);
                inL[static_cast<std::size_t>(i)] = std::sin(0.05f * t);
                inR[static_cast<std::size_t>(i)] = std::sin(0.021f * t);
            }
            mono.process(inL.data(), outL.data());
            stereo.process(inL.data(), inR.data(), outL.data(), outR.data());
        }
        EXPECT_TRUE(capture.records().empty()) << s.name << ": " << vlx::testing::describe(capture.records().front());
    }
}

// The swept chorus and flanger hand their tap delays to the line as the smoothers give them: within
// the knobs' ranges no tap leaves the line and nothing is reported; a centre or depth that takes a
// tap past the line's end is read there and reported by the line, one record for each tap and
// sample past it, with the delay asked for in samples (one sample a block, so every tap is seen).
template <typename Effect>
void expectTheLineReportsEachTapPastItsEnd(const char* name, float depthKnob, float thirdKnob, int lineSamples) {
    const auto set = [](Effect& effect, float depth, float third) {
        effect.setRate(10.0f, true);
        effect.setDepth(depth, true);
        if constexpr (std::is_same_v<Effect, ChorusSine> || std::is_same_v<Effect, ChorusTriangle>) {
            effect.setDelay(third, true);
        } else {
            effect.setFdbkLvl(third, true);
        }
        effect.setLRPhase(0.5f, true);
        effect.setWetLvl(1.0f, true);
    };
    float in = 0.25f, outL = 0.0f, outR = 0.0f;
    {
        Effect inRange(1, kRate);
        set(inRange, 1.0f, 1.0f);
        vlx::testing::LogCapture capture;
        for (int n = 0; n < static_cast<int>(kRate) / 2; ++n)
            inRange.process(&in, &in, &outL, &outR);
        EXPECT_TRUE(capture.records().empty()) << name << ": " << vlx::testing::describe(capture.records().front());
    }
    Effect past(1, kRate);
    set(past, depthKnob, thirdKnob);
    int reported = 0;
    for (int n = 0; n < static_cast<int>(kRate) / 2; ++n) {
        vlx::testing::LogCapture capture;
        past.process(&in, &in, &outL, &outR);
        std::vector<std::string> expected;
        for (const float ms : {past.getDelayL(), past.getDelayR()}) {
            const float samples = ms * 0.001f * kRate;
            if (samples > static_cast<float>(lineSamples)) {
                char text[160];
                std::snprintf(text, sizeof text, "dlyTime=%f, dlyLine.size()=%d, numExtraInterpSamples=3",
                              static_cast<double>(samples), lineSamples);
                expected.emplace_back(text);
            }
        }
        const std::vector<vlx::testing::LogRecord> records = capture.records();
        ASSERT_EQ(records.size(), expected.size()) << name << " sample " << n;
        for (std::size_t r = 0; r < records.size(); ++r) {
            EXPECT_EQ(records[r].level, "Error") << name;
            EXPECT_EQ(records[r].source, "Libraries/dsp4-math/ConstFractDelay") << name;
            EXPECT_EQ(records[r].text, expected[r]) << name << " sample " << n;
        }
        reported += static_cast<int>(records.size());
        ASSERT_TRUE(std::isfinite(outL) && std::isfinite(outR)) << name;
    }
    EXPECT_GT(reported, 0) << name;
}

TEST(ModulationLogRecords, TheSweptChorusAndFlangerLinesReportATapPastTheirEnd) {
    // A centre of 8.5 + 41.5 x 3 = 133 ms against the chorus's 100 ms line; a sweep of 4.4 +- 21 ms
    // against the flanger's 20 ms line (its far side below 0 ms reads the input, unreported). The
    // lines hold ceil(ms x fs x 0.001) samples: 4410, and 883 (0.001 is no float, so 20 ms come to
    // 882.00004 samples).
    expectTheLineReportsEachTapPastItsEnd<ChorusSine>("sine chorus", 1.0f, 3.0f, 4410);
    expectTheLineReportsEachTapPastItsEnd<ChorusTriangle>("triangle chorus", 1.0f, 3.0f, 4410);
    expectTheLineReportsEachTapPastItsEnd<FlangerSine>("sine flanger", 5.0f, 1.0f, 883);
    expectTheLineReportsEachTapPastItsEnd<FlangerTriangle>("triangle flanger", 5.0f, 1.0f, 883);
}

// The flanger hands the line half its feedback gain each block. A gain up to 2 in size is within the
// line's range (held at +-1 from 1 on): nothing is reported. Past 2 (knob 2.39: 2.0037; 3: 2.51;
// -3: -2.47) half of it is not, and the line reports it, once a block.
template <typename Effect>
void expectTheLineReportsAFeedbackPastItsRange(const char* name) {
    const struct {
        float knob;
        bool reported;
    } cases[] = {{1.0f, false}, {1.5f, false}, {2.38f, false}, {-2.4f, false},
                 {2.39f, true}, {3.0f, true},  {-3.0f, true}};
    float in[kBlock] = {0.25f};
    float outL[kBlock], outR[kBlock];
    for (const auto& c : cases) {
        Effect flanger(kBlock, kRate);
        flanger.setFdbkLvl(c.knob, true);
        for (int block = 0; block < 3; ++block) {
            vlx::testing::LogCapture capture;
            flanger.process(in, in, outL, outR);
            if (!c.reported) {
                EXPECT_TRUE(capture.records().empty())
                    << name << " " << c.knob << ": " << vlx::testing::describe(capture.records().front());
                continue;
            }
            ASSERT_EQ(capture.records().size(), 1u) << name << " " << c.knob << " block " << block;
            EXPECT_TRUE(vlx::testing::holdsRecord(capture.records(), "Error", "Libraries/dsp4-math/ConstFractDelay",
                                                  "Is this right? See ConstFractDelay::setFeedback."))
                << name << " " << c.knob << ": " << vlx::testing::describe(capture.records().front());
        }
    }
}

TEST(ModulationLogRecords, TheFlangerLineReportsAFeedbackGainPastTwoOnceABlock) {
    expectTheLineReportsAFeedbackPastItsRange<FlangerSine>("sine flanger");
    expectTheLineReportsAFeedbackPastItsRange<FlangerTriangle>("triangle flanger");
}

// The harmonic tremolo's LFO delay tap follows the rate as it comes: at 10 Hz it stays inside the
// 50 ms line and nothing is reported; at 100 Hz its position passes 9 and the tap the line's end,
// which the line reports once a block (the tap is set once a block), with the delay asked for.
TEST(ModulationLogRecords, TheHarmonicTremolosLfoTapPastItsLineIsReportedByTheLine) {
    const std::string line = "Libraries/dsp4-math/ConstFractDelay";
    std::vector<float> in(kBlock, 0.25f), outL(kBlock), outR(kBlock);
    for (const float hz : {10.0f, 100.0f}) {
        TremoloHarmonic tremolo(kBlock, kRate);
        tremolo.setRate(hz, true);
        vlx::testing::LogCapture capture;
        const int blocks = static_cast<int>(kRate) / kBlock;
        for (int b = 0; b < blocks; ++b)
            tremolo.process(in.data(), in.data(), outL.data(), outR.data());
        int reported = 0;
        for (const vlx::testing::LogRecord& record : capture.records()) {
            if (record.source != line)
                continue;
            ++reported;
            EXPECT_EQ(record.level, "Error");
            EXPECT_EQ(record.text.rfind("dlyTime=", 0), 0u) << record.text;
        }
        if (hz < 62.5f) {
            EXPECT_EQ(reported, 0) << hz;
        } else {
            // Once the rate position has glided past 9 every block reports its tap.
            EXPECT_GT(reported, blocks / 2) << hz;
            EXPECT_LE(reported, blocks) << hz;
        }
    }
}

// The P90's depth knob outside 0..1 (NaN too) is followed by a flush of standard output once logged;
// a knob within the range, its ends included, logs and flushes nothing.
TEST(ModulationLogRecords, PhaserP90DepthKnobWarningFlushesStandardOutput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, bool> cases[] = {{1.5f, true},  {-0.5f, true}, {nan, true},
                                            {0.5f, false}, {0.0f, false}, {1.0f, false}};
    for (const auto& [knob, flushes] : cases) {
        PhaserP90 phaser(kBlock, kRate);
        EXPECT_EQ(vlx::testing::flushesStandardOutput([&] { phaser.setDepthKnob(knob); }), flushes) << knob;
    }
}

// The four-stage core's report of a stage record whose modulation selector is not 1 is followed by a
// flush of standard output; a record that selects the modulation value logs and flushes nothing.
TEST(ModulationLogRecords, PhaserCoreSelectorReportFlushesStandardOutput) {
    for (const auto& [selector, flushes] : {std::pair{0, true}, std::pair{2, true}, std::pair{1, false}}) {
        EXPECT_EQ(vlx::testing::flushesStandardOutput([selector = selector] { buildPhaserWithSelector(selector); }),
                  flushes)
            << selector;
    }
}

// A phase stage built without a modulation source flushes standard output after its record, one built
// with a source flushes nothing; and the construction completes all the same: given a source later
// and with both feedback pointers set, the stage plays bit for bit as one built with that source.
TEST(ModulationLogRecords, PhaseStageWithoutASourceFlushesAndIsBuiltWhole) {
    const float gain = 0.5f;
    float slot = 0.25f;
    float sink = 0.0f;
    float modulation = 0.3f;
    EXPECT_TRUE(vlx::testing::flushesStandardOutput(
        [] { PhaseShiftStage(kRate, nullptr, 100.0f, 1.0f, 300.0f, 1.0f, nullptr, nullptr, nullptr); }));
    EXPECT_FALSE(vlx::testing::flushesStandardOutput(
        [&] { PhaseShiftStage(kRate, &modulation, 100.0f, 1.0f, 300.0f, 1.0f, nullptr, nullptr, nullptr); }));

    PhaseShiftStage late(kRate, nullptr, 100.0f, 0.8f, 300.0f, 0.9f, &gain, &slot, &sink);
    late.setModulationSource(&modulation);
    float builtSink = 0.0f;
    PhaseShiftStage built(kRate, &modulation, 100.0f, 0.8f, 300.0f, 0.9f, &gain, &slot, &builtSink);
    for (int n = 0; n < 64; ++n) {
        modulation = 0.6f * std::sin(0.05f * static_cast<float>(n));
        const float x = std::sin(0.37f * static_cast<float>(n));
        ASSERT_EQ(late.process(x), built.process(x)) << n;
        ASSERT_EQ(late.getFeedbackTerm(), built.getFeedbackTerm()) << n;
        ASSERT_EQ(sink, builtSink) << n;
    }
}

// The tremolos' knob reports are each followed by a flush of standard output; a knob inside 0..1
// logs and flushes nothing.
// Of the four tremolos only the checked knobs report, and only outside 0..1: the rates, the
// harmonic tremolo's intensity and mode, the wet levels and the bias tremolo's intensity and level
// clamp or take any value without a record, and a checked knob at either end of its range or inside
// it is taken silently.
TEST(ModulationLogRecords, TheTremolosReportOnlyACheckedKnobOutsideItsRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto periodOf = [](auto* built) {
        return [built](float value, bool, vlx::testing::LogCapture& capture) {
            std::remove_pointer_t<decltype(built)> tremolo(kBlock, kRate);
            capture.clear();
            tremolo.setPeriodMs(value);
        };
    };
    const struct {
        const char* name;
        std::function<void(float, bool, vlx::testing::LogCapture&)> set;
        std::vector<float> values;
    } setters[] = {
        {"harmonic rate", afterBuild<TremoloHarmonic>(&TremoloHarmonic::setRate), {-1.0f, 0.5f, 20.0f, 2000.0f, nan}},
        {"harmonic normalised rate", afterBuild<TremoloHarmonic>(&TremoloHarmonic::setRateNormalized),
         {-1.0f, 0.5f, 2.0f, 2000.0f, nan}},
        {"harmonic intensity", afterBuild<TremoloHarmonic>(&TremoloHarmonic::setIntensity),
         {-1.0f, 0.5f, 2.0f, 2000.0f, nan}},
        {"harmonic mode", afterBuild<TremoloHarmonic>(&TremoloHarmonic::setMode), {-1.0f, 0.5f, 1.0f, 2.0f, nan}},
        {"harmonic shape inside", afterBuild<TremoloHarmonic>(&TremoloHarmonic::setLfoShape), {0.0f, 0.5f, 1.0f}},
        {"sine rate", afterBuild<TremoloSine>(&TremoloSine::setRate), {-1.0f, 0.5f, 20.0f, 2000.0f, nan}},
        {"sine period", periodOf(static_cast<TremoloSine*>(nullptr)), {-1.0f, 0.0f, 250.0f, nan}},
        {"sine wet", afterBuild<TremoloSine>(&TremoloSine::setWetLvl), {-1.0f, 0.5f, 2.0f, nan}},
        {"sine duty inside", afterBuild<TremoloSine>(&TremoloSine::setDutyCycle), {0.0f, 0.5f, 1.0f}},
        {"sine clip inside", afterBuild<TremoloSine>(&TremoloSine::setLfoClip), {0.0f, 0.5f, 1.0f}},
        {"sine shape inside", afterBuild<TremoloSine>(&TremoloSine::setShape), {0.0f, 0.5f, 1.0f}},
        {"vintage rate", afterBuild<TremoloVintage>(&TremoloVintage::setRate), {-1.0f, 0.5f, 20.0f, 2000.0f, nan}},
        {"vintage period", periodOf(static_cast<TremoloVintage*>(nullptr)), {-1.0f, 0.0f, 250.0f, nan}},
        {"vintage wet", afterBuild<TremoloVintage>(&TremoloVintage::setWetLvl), {-1.0f, 0.5f, 2.0f, nan}},
        {"vintage duty inside", afterBuild<TremoloVintage>(&TremoloVintage::setDutyCycle), {0.0f, 0.5f, 1.0f}},
        {"vintage attack inside", afterBuild<TremoloVintage>(&TremoloVintage::setAttackRatio), {0.0f, 0.5f, 1.0f}},
        {"vintage release inside", afterBuild<TremoloVintage>(&TremoloVintage::setReleaseRatio), {0.0f, 0.5f, 1.0f}},
        {"bias rate", afterBuild<TremoloBias>(&TremoloBias::setRate), {-1.0f, 0.5f, 20.0f, 2000.0f, nan}},
        {"bias intensity", afterBuild<TremoloBias>(&TremoloBias::setIntensity), {-1.0f, 0.5f, 2.0f, nan}},
        {"bias level", afterBuild<TremoloBias>(&TremoloBias::setLevel), {-1.0f, 0.5f, 2.0f, nan}},
    };
    for (const auto& setter : setters) {
        for (const float value : setter.values) {
            for (const bool immediate : {true, false}) {
                vlx::testing::LogCapture capture;
                setter.set(value, immediate, capture);
                EXPECT_TRUE(capture.records().empty()) << setter.name << " " << value << " " << immediate << ": "
                                                       << vlx::testing::describe(capture.records().front());
            }
        }
    }
}

TEST(ModulationLogRecords, TremoloKnobReportsFlushStandardOutput) {
    const struct {
        const char* name;
        std::function<void(float)> set;
    } setters[] = {
        {"harmonic shape", [](float v) { TremoloHarmonic(kBlock, kRate).setLfoShape(v, false); }},
        {"sine duty", [](float v) { TremoloSine(kBlock, kRate).setDutyCycle(v, false); }},
        {"sine clip", [](float v) { TremoloSine(kBlock, kRate).setLfoClip(v, false); }},
        {"sine shape", [](float v) { TremoloSine(kBlock, kRate).setShape(v, false); }},
        {"vintage duty", [](float v) { TremoloVintage(kBlock, kRate).setDutyCycle(v, false); }},
        {"vintage attack", [](float v) { TremoloVintage(kBlock, kRate).setAttackRatio(v, false); }},
        {"vintage release", [](float v) { TremoloVintage(kBlock, kRate).setReleaseRatio(v, false); }},
    };
    for (const auto& s : setters) {
        for (const auto& [knob, flushes] : {std::pair{1.5f, true}, std::pair{-0.5f, true}, std::pair{0.5f, false}}) {
            EXPECT_EQ(vlx::testing::flushesStandardOutput([&s, knob = knob] { s.set(knob); }), flushes)
                << s.name << " " << knob;
        }
    }
}

} // namespace
