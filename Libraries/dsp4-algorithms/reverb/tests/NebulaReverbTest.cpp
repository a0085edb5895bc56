#include <gtest/gtest.h>

#include <type_traits>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "InitFlagChecks.h"
#include "ReverbChecks.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/ModulatedDelay.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/ShimmerPitchShifter.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "reverb/NebulaReverb/NebulaReverse.h"
#include "reverb/NebulaReverb/NebulaTamed.h"
#include "reverb/NebulaReverb/NebulaReverb.h"

// Every control of both wrappers takes the value and the init flag (which the wrappers ignore).
static_assert(std::is_convertible_v<decltype(&NebulaReverse::setDiffusion), void (NebulaReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaReverse::setSize), void (NebulaReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaReverse::setResponse), void (NebulaReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaReverse::setMix), void (NebulaReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaReverse::setPitchShift), void (NebulaReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaReverse::setFeedback), void (NebulaReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaReverse::setFeedbackLowCut), void (NebulaReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaReverse::setFeedbackHighCut), void (NebulaReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaReverse::setModulationDepth), void (NebulaReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaReverse::setModulationSpeed), void (NebulaReverse::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaTamed::setDiffusion), void (NebulaTamed::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaTamed::setSize), void (NebulaTamed::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaTamed::setMix), void (NebulaTamed::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaTamed::setPitchShift), void (NebulaTamed::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaTamed::setFeedback), void (NebulaTamed::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaTamed::setFeedbackLowCut), void (NebulaTamed::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaTamed::setFeedbackHighCut), void (NebulaTamed::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&NebulaTamed::setModulationDepth), void (NebulaTamed::*)(float, bool)>);

// The setters' forms as the unit's handlers call them: the init flag where the setter takes one.
static_assert(std::is_same_v<decltype(&NebulaReverb::setChainLength), void (NebulaReverb::*)(int)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setDiffusion), void (NebulaReverb::*)(float)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setFeedback), void (NebulaReverb::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setFeedbackHighCut), void (NebulaReverb::*)(float)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setFeedbackLowCut), void (NebulaReverb::*)(float)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setMix), void (NebulaReverb::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setModDepth), void (NebulaReverb::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setModRate), void (NebulaReverb::*)(float)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setModRateScale), void (NebulaReverb::*)(float)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setPitchShift), void (NebulaReverb::*)(float)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setSize), void (NebulaReverb::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&NebulaReverb::setVoiceCount), void (NebulaReverb::*)(int, bool)>);

namespace {

// The poles of the feedback low cut and high cut set at hz, the poles the core's setters give.
float lowCutPole(float hz) {
    OnePoleHpf filter(20.0f, reverbtest::kRate, reverbtest::kBlock);
    filter.setFreq(hz);
    return filter.pole();
}

float highCutPole(float hz) {
    OnePoleLpfWithZero filter(20000.0f, reverbtest::kRate, reverbtest::kBlock);
    filter.setFreq(hz);
    return filter.pole();
}

using namespace reverbtest;

// The all-pass gain every built voice runs with (the chained ones and those past the chain), or
// NaN where two voices differ.
float everyVoicesGain(const NebulaReverb& core, int voices = 50) {
    const float first = core.getVoiceFeedback(0);
    for (int v = 1; v < voices; ++v) {
        if (core.getVoiceFeedback(v) != first) {
            return std::nanf("");
        }
    }
    return first;
}

// A unit's block: the core of its algorithm over the four buffers.
template <typename Wrapper> struct NebulaUnit {
    NebulaUnit(int blockSize = kBlock, float sampleRate = kRate) : wrapper(blockSize, sampleRate, 1.0f, 1.0f, 50, 50) {}
    Wrapper wrapper;
    void process(float* inL, float* inR, float* outL, float* outR) { wrapper.getCore().process(inL, inR, outL, outR); }
};

TEST(NebulaReverb, VoiceDelaysFollowThePrimeTableAndControlsTheirLaws) {
    NebulaReverse reverse(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    NebulaTamed tamed(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    NebulaReverb& core = reverse.getCore();
    EXPECT_EQ(core.getDelaySize(), 4000);
    EXPECT_EQ(core.getActiveVoices(), 50);
    EXPECT_EQ(core.getChainLength(), 35);
    EXPECT_FLOAT_EQ(NebulaReverb::primeShare(0, 50), 0.977f);
    EXPECT_FLOAT_EQ(NebulaReverb::primeShare(49, 50), 0.641f);
    EXPECT_FLOAT_EQ(core.getVoiceDelay(0), 4000.0f * 0.977f);
    EXPECT_FLOAT_EQ(core.getVoiceDelay(49), 4000.0f * 0.641f);
    EXPECT_FLOAT_EQ(core.getFeedbackLowCut().pole(), lowCutPole(218.0f));
    EXPECT_FLOAT_EQ(core.getFeedbackHighCut().pole(), highCutPole(2000.0f));
    // Voice i sweeps over depth 0.1 of voiceDelays[i], the delay of voice 49 - i: voice 0 (the
    // shortest) takes the longest delay's share, voice 49 the shortest's.
    for (const int voice : {0, 20, 49}) {
        EXPECT_FLOAT_EQ(core.getVoiceDepthMs(voice), core.getVoiceDelay(voice) * 0.1f * 1000.0f / kRate) << voice;
    }
    EXPECT_FLOAT_EQ(core.getVoiceDepthMs(0), 4000.0f * 0.977f * 0.1f * 1000.0f / kRate);
    // Voice i sweeps at its own share times 0.05 times the rate (0.14 as built), not reversed: voice 0
    // at 0.977, voice 49 at 0.641.
    for (const auto& [voice, share] : {std::pair{0, 0.977f}, std::pair{20, NebulaReverb::primeShare(20, 50)},
                                       std::pair{49, 0.641f}}) {
        EXPECT_FLOAT_EQ(core.getVoiceRateHz(voice), share * 0.05f * 0.14f) << voice;
    }
    reverse.setModulationSpeed(1.0f, true);
    EXPECT_FLOAT_EQ(core.getVoiceRateHz(0), 0.977f * 0.05f);
    EXPECT_FLOAT_EQ(core.getVoiceRateHz(49), 0.641f * 0.05f);
    reverse.setModulationSpeed(0.14f, true);
    // The rate scale (0.05 as built) is stored and reaches the voices with the next rate setting.
    core.setModRateScale(0.1f);
    EXPECT_FLOAT_EQ(core.getVoiceRateHz(0), 0.977f * 0.05f * 0.14f);
    core.setModRate(0.14f);
    EXPECT_FLOAT_EQ(core.getVoiceRateHz(0), 0.977f * 0.1f * 0.14f);
    EXPECT_FLOAT_EQ(core.getVoiceRateHz(49), 0.641f * 0.1f * 0.14f);
    core.setModRateScale(0.05f);
    core.setModRate(0.14f);
    // A depth outside 0..1 is stored but leaves the voices' sweeps as they were: an infinity too,
    // and a NaN, which is no depth inside the range either.
    const float builtDepthMs = core.getVoiceDepthMs(0);
    for (const float outside : {2.0f, -0.5f, INFINITY, -INFINITY}) {
        core.setModDepth(outside, true);
        EXPECT_EQ(core.getModDepth(), outside);
        EXPECT_EQ(core.getVoiceDepthMs(0), builtDepthMs) << outside;
    }
    core.setModDepth(std::nanf(""), true);
    EXPECT_TRUE(std::isnan(core.getModDepth()));
    EXPECT_EQ(core.getVoiceDepthMs(0), builtDepthMs) << "NaN";
    core.setModDepth(0.1f, true);
    expectSetterCases(
        {
            {"Reverse Diffusion 1", [&] { reverse.setDiffusion(1.0f, true); }, [&] { return everyVoicesGain(core); },
             -0.82f},
            {"Tamed Diffusion 1", [&] { tamed.setDiffusion(1.0f, true); },
             [&] { return everyVoicesGain(tamed.getCore()); }, -0.98f},
            {"core diffusion 1.5 (clamped)", [&] { core.setDiffusion(1.5f); }, [&] { return everyVoicesGain(core); },
             -0.99f},
            {"core diffusion -1.5 (clamped)", [&] { core.setDiffusion(-1.5f); }, [&] { return everyVoicesGain(core); },
             0.99f},
            // An infinity runs to the clamp; a NaN is 0.
            {"core diffusion infinity (clamped)", [&] { core.setDiffusion(INFINITY); },
             [&] { return everyVoicesGain(core); }, -0.99f},
            {"core diffusion -infinity (clamped)", [&] { core.setDiffusion(-INFINITY); },
             [&] { return everyVoicesGain(core); }, 0.99f},
            {"core diffusion NaN (as 0)", [&] { core.setDiffusion(std::nanf("")); },
             [&] { return everyVoicesGain(core); }, 0.0f},
            // The gain the voices are built with stays -0.9 whatever the diffusion.
            {"voiceGain after a diffusion", [&] { core.setDiffusion(0.3f); }, [&] { return core.getVoiceGain(); },
             -0.9f},
            {"Size 0", [&] { reverse.setSize(0.0f, true); }, [&] { return float(core.getDelaySize()); }, 120.0f},
            {"Size 1", [&] { tamed.setSize(1.0f, true); }, [&] { return float(tamed.getCore().getDelaySize()); },
             4000.0f},
            // Between the ends: trunc(4000 x (0.03 + 0.97 x 0.5)) and trunc(4000 x (0.03 + 0.97 x 0.25)).
            {"Reverse Size 0.5", [&] { reverse.setSize(0.5f, true); }, [&] { return float(core.getDelaySize()); },
             2060.0f},
            {"Tamed Size 0.25", [&] { tamed.setSize(0.25f, true); },
             [&] { return float(tamed.getCore().getDelaySize()); }, 1090.0f},
            {"Tamed Size 1 again", [&] { tamed.setSize(1.0f, true); },
             [&] { return float(tamed.getCore().getDelaySize()); }, 4000.0f},
            {"Reverse Size 0 again", [&] { reverse.setSize(0.0f, true); }, [&] { return float(core.getDelaySize()); },
             120.0f},
            {"FeedbackLowCut 0", [&] { reverse.setFeedbackLowCut(0.0f, true); },
             [&] { return core.getFeedbackLowCut().pole(); }, lowCutPole(20.0f)},
            {"FeedbackLowCut 1", [&] { reverse.setFeedbackLowCut(1.0f, true); },
             [&] { return core.getFeedbackLowCut().pole(); }, lowCutPole(2000.0f)},
            {"FeedbackHighCut 0", [&] { reverse.setFeedbackHighCut(0.0f, true); },
             [&] { return core.getFeedbackHighCut().pole(); }, highCutPole(20000.0f)},
            // Between the ends: 1980 x 0.5 + 20 and 20000 - 18000 x 0.5, then 20000 - 18000 at 1.
            {"FeedbackLowCut 0.5", [&] { tamed.setFeedbackLowCut(0.5f, false); },
             [&] { return tamed.getCore().getFeedbackLowCut().pole(); }, lowCutPole(1010.0f)},
            {"FeedbackHighCut 0.5", [&] { tamed.setFeedbackHighCut(0.5f, false); },
             [&] { return tamed.getCore().getFeedbackHighCut().pole(); }, highCutPole(11000.0f)},
            {"FeedbackHighCut 1", [&] { reverse.setFeedbackHighCut(1.0f, false); },
             [&] { return core.getFeedbackHighCut().pole(); }, highCutPole(2000.0f)},
            {"FeedbackLowCut 0.25", [&] { reverse.setFeedbackLowCut(0.25f, false); },
             [&] { return core.getFeedbackLowCut().pole(); }, lowCutPole(515.0f)},
            {"voice count 80 (above the capacity)", [&] { core.setVoiceCount(80, true); },
             [&] { return float(core.getActiveVoices()); }, 50.0f},
            {"voice count 0", [&] { core.setVoiceCount(0, true); }, [&] { return float(core.getActiveVoices()); },
             1.0f},
            {"Response 1 (ignored above the capacity)", [&] { reverse.setResponse(1.0f, true); },
             [&] { return float(core.getActiveVoices()); }, 1.0f},
            {"Response 0", [&] { reverse.setResponse(0.0f, true); }, [&] { return float(core.getActiveVoices()); },
             50.0f},
            // The request is the integer part of 50 x + 50: 50.9 asks for the 50 voices held (a
            // rounded 51 would be above the capacity and leave the one voice standing).
            {"voice count 0 before a fractional response", [&] { core.setVoiceCount(0, true); },
             [&] { return float(core.getActiveVoices()); }, 1.0f},
            {"Response 0.018 (50.9 truncated)", [&] { reverse.setResponse(0.018f, true); },
             [&] { return float(core.getActiveVoices()); }, 50.0f},
            {"Response 0.03 (51.5) is above the capacity",
             [&] {
                 core.setVoiceCount(0, true);
                 reverse.setResponse(0.03f, true);
             },
             [&] { return float(core.getActiveVoices()); }, 1.0f},
            // Not held to the knob's 0..1: -0.5 asks for 25 voices and -3 for fewer than one, which
            // the core takes as one; a NaN asks for nothing and leaves the count.
            {"Response -0.5 (25 voices)", [&] { reverse.setResponse(-0.5f, true); },
             [&] { return float(core.getActiveVoices()); }, 25.0f},
            {"Response NaN changes nothing", [&] { reverse.setResponse(std::nanf(""), true); },
             [&] { return float(core.getActiveVoices()); }, 25.0f},
            {"Response -3 (one voice)", [&] { reverse.setResponse(-3.0f, true); },
             [&] { return float(core.getActiveVoices()); }, 1.0f},
            {"Response -1e30 (one voice)",
             [&] {
                 reverse.setResponse(0.0f, true);
                 reverse.setResponse(-1.0e30f, true);
             },
             [&] { return float(core.getActiveVoices()); }, 1.0f},
            {"Response 0 again", [&] { reverse.setResponse(0.0f, true); },
             [&] { return float(core.getActiveVoices()); }, 50.0f},
            {"Mix 0.25, wet", [&] { reverse.setMix(0.25f, true); }, [&] { return core.getWetTarget(); },
             StandardTaper("t35").calc(0.5f)},
            {"Mix 0.25, dry", [] {}, [&] { return core.getDryTarget(); }, 1.0f},
            {"Mix 0.75, dry", [&] { tamed.setMix(0.75f, true); }, [&] { return tamed.getCore().getDryTarget(); },
             StandardTaper("t35").calc(0.5f)},
            {"Mix 0.75, wet", [] {}, [&] { return tamed.getCore().getWetTarget(); }, 1.0f},
            {"Mix 1, dry", [&] { reverse.setMix(1.0f, true); }, [&] { return core.getDryTarget(); }, 0.0f},
            {"Mix 1.1 changes nothing", [&] { reverse.setMix(1.1f, true); }, [&] { return core.getDryTarget(); }, 0.0f},
            {"Mix -0.1 changes nothing", [&] { reverse.setMix(-0.1f, true); }, [&] { return core.getWetTarget(); },
             1.0f},
            {"Mix 0 is taken, wet", [&] { reverse.setMix(0.0f, true); }, [&] { return core.getWetTarget(); },
             StandardTaper("t35").calc(0.0f)},
            {"Mix 0, dry", [] {}, [&] { return core.getDryTarget(); }, 1.0f},
            // Ignored, not held to 1: the dry target stays at Mix 0.75's, where 1 would give 0.
            {"Mix 1.1 after 0.75 keeps 0.75's dry",
             [&] {
                 reverse.setMix(0.75f, true);
                 reverse.setMix(1.1f, true);
             },
             [&] { return core.getDryTarget(); }, StandardTaper("t35").calc(0.5f)},
            {"Tamed ModulationDepth 1", [&] { tamed.setModulationDepth(1.0f, true); },
             [&] { return tamed.getCore().getModDepth(); }, 0.5f},
            {"core depth 2 is kept", [&] { core.setModDepth(2.0f, false); }, [&] { return core.getModDepth(); }, 2.0f},
            {"Feedback 1", [&] { reverse.setFeedback(1.0f, true); }, [&] { return core.getFeedbackTarget(); }, 1.0f},
            {"core feedback -0.5 turns each pass over", [&] { core.setFeedback(-0.5f, true); },
             [&] { return core.getFeedbackTarget(); }, -0.5f},
            {"core feedback -3 (held at -1)", [&] { core.setFeedback(-3.0f, true); },
             [&] { return core.getFeedbackTarget(); }, -1.0f},
            {"core feedback 1.5 (held at 1)", [&] { core.setFeedback(1.5f, true); },
             [&] { return core.getFeedbackTarget(); }, 1.0f},
            {"core feedback -infinity (held at -1)", [&] { core.setFeedback(-INFINITY, true); },
             [&] { return core.getFeedbackTarget(); }, -1.0f},
            {"core size 1.5 goes on along its law", [&] { core.setSize(1.5f, true); },
             [&] { return float(core.getDelaySize()); }, 6000.0f},
            {"core size -0.5 goes on along its law", [&] { core.setSize(-0.5f, true); },
             [&] { return float(core.getDelaySize()); }, -2000.0f},
            {"core size infinity stops at the int range's end", [&] { core.setSize(INFINITY, true); },
             [&] { return float(core.getDelaySize()); }, 2147483520.0f},
            {"core size NaN (as 0)", [&] { core.setSize(std::nanf(""), true); },
             [&] { return float(core.getDelaySize()); }, 0.0f},
            {"core low cut 2 goes on along its law", [&] { core.setFeedbackLowCut(2.0f); },
             [&] { return core.getFeedbackLowCut().pole(); }, lowCutPole(3980.0f)},
            {"core high cut 1.05 goes on along its law", [&] { core.setFeedbackHighCut(1.05f); },
             [&] { return core.getFeedbackHighCut().pole(); }, highCutPole(1100.0f)},
            {"core high cut 1.5 stops at 0 Hz", [&] { core.setFeedbackHighCut(1.5f); },
             [&] { return core.getFeedbackHighCut().pole(); }, highCutPole(0.0f)},
            // An infinite knob gives an infinite corner, whose one-pole has its pole at 0.
            {"core low cut infinity", [&] { core.setFeedbackLowCut(INFINITY); },
             [&] { return core.getFeedbackLowCut().pole(); }, 0.0f},
            {"core high cut -infinity", [&] { core.setFeedbackHighCut(-INFINITY); },
             [&] { return core.getFeedbackHighCut().pole(); }, 0.0f},
            {"core high cut infinity stops at 0 Hz", [&] { core.setFeedbackHighCut(INFINITY); },
             [&] { return core.getFeedbackHighCut().pole(); }, highCutPole(0.0f)},
            // PitchShift -12..24 semitones reaches the shifter as its pitch ratio.
            {"Reverse PitchShift 12", [&] { reverse.setPitchShift(12.0f, true); },
             [&] { return core.getShifter().getTargetRatio(); }, 2.0f},
            {"Reverse PitchShift -12", [&] { reverse.setPitchShift(-12.0f, false); },
             [&] { return core.getShifter().getTargetRatio(); }, 0.5f},
            // An interval with no finite ratio reaches the shifter, which keeps the pitch it has.
            {"Reverse PitchShift NaN keeps -12", [&] { reverse.setPitchShift(std::nanf(""), false); },
             [&] { return core.getShifter().getTargetRatio(); }, 0.5f},
            {"Reverse PitchShift infinity keeps -12", [&] { reverse.setPitchShift(INFINITY, false); },
             [&] { return core.getShifter().getTargetRatio(); }, 0.5f},
            {"Tamed PitchShift 24", [&] { tamed.setPitchShift(24.0f, true); },
             [&] { return tamed.getCore().getShifter().getTargetRatio(); }, 4.0f},
            {"Tamed PitchShift 7", [&] { tamed.setPitchShift(7.0f, false); },
             [&] { return tamed.getCore().getShifter().getTargetRatio(); }, 1.4983071f},
            {"chain length 80 (limited to the voices)", [&] { core.setChainLength(80); },
             [&] { return float(core.getChainLength()); }, 50.0f},
        },
        1e-5f);
}

// The modulation depth reaches the stages at full scale on the reverse reverb and halved on the
// tamed one; a depth past 0..1 leaves every stage's sweep as it was.
TEST(NebulaReverb, TheModulationDepthScalesTheStagesAndADepthPastItsRangeLeavesThem) {
    NebulaReverse reverse(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    NebulaTamed tamed(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    reverse.setModulationDepth(0.5f, true);
    tamed.setModulationDepth(0.5f, true);
    for (const int voice : {0, 20, 49}) {
        const float reverseMs = reverse.getCore().getVoiceDelay(voice) * 0.5f * 1000.0f / kRate;
        const float tamedMs = tamed.getCore().getVoiceDelay(voice) * 0.25f * 1000.0f / kRate;
        EXPECT_FLOAT_EQ(reverse.getCore().getVoiceDepthMs(voice), reverseMs) << voice;
        EXPECT_FLOAT_EQ(tamed.getCore().getVoiceDepthMs(voice), tamedMs) << voice;
        for (const float outside : {2.0f, -1.0f}) {
            reverse.getCore().setModDepth(outside, true);
            EXPECT_FLOAT_EQ(reverse.getCore().getVoiceDepthMs(voice), reverseMs) << voice << " " << outside;
        }
        reverse.setModulationDepth(0.5f, true);
    }
}

// Before any control reaches them both algorithms run at the core's built settings: 50 voices
// sweeping at speed 0.14, every voice at gain -0.9, feedback 0.5 and the mix law at 0.5 (dry and
// wet 1), the chain output high-passed at a fixed 217 Hz, the shifter's grain floor(0.2 fs) samples.
TEST(NebulaReverb, BothStartAtTheCoresBuiltSettings) {
    NebulaReverse reverse(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    NebulaTamed tamed(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    for (NebulaReverb* core : {&reverse.getCore(), &tamed.getCore()}) {
        // 50 active voices and the modulation speed 0.14, which the tamed reverb never changes.
        EXPECT_EQ(core->getActiveVoices(), 50);
        EXPECT_FLOAT_EQ(core->getVoiceRateHz(0), 0.977f * 0.05f * 0.14f);
        EXPECT_FLOAT_EQ(core->getVoiceRateHz(49), 0.641f * 0.05f * 0.14f);
        EXPECT_EQ(core->getVoiceGain(), -0.9f);
        EXPECT_EQ(everyVoicesGain(*core), -0.9f);
        EXPECT_EQ(core->getFeedbackTarget(), 0.5f);
        EXPECT_EQ(core->getDryTarget(), 1.0f);
        EXPECT_EQ(core->getWetTarget(), 1.0f);
        EXPECT_EQ(core->getGrainTarget(), std::floor(kRate * 200.0f / 1000.0f));
        // The shifter at 0 semitones, its pitch glide built with a 1000 Hz cutoff.
        EXPECT_EQ(core->getShifter().getTargetRatio(), 1.0f);
        EXPECT_EQ(core->getShifter().getPitchSmoothingWeight(),
                  ShimmerPitchShifter(kRate, static_cast<int>(std::ceil(kRate * 0.2f)), 1000.0f).getPitchSmoothingWeight());
        EXPECT_NE(core->getShifter().getPitchSmoothingWeight(),
                  ShimmerPitchShifter(kRate, static_cast<int>(std::ceil(kRate * 0.2f)), 999.5f).getPitchSmoothingWeight());
        OnePoleHpf built = core->getHighPass();
        OnePoleHpf reference(217.0f, kRate, kBlock);
        // The feedback path's filters as the algorithms leave them: low cut 218 Hz (knob 0.1), high
        // cut 2000 Hz (knob 1).
        OnePoleHpf lowCut = core->getFeedbackLowCut();
        OnePoleHpf lowCutReference(218.0f, kRate, kBlock);
        OnePoleLpfWithZero highCut = core->getFeedbackHighCut();
        OnePoleLpfWithZero highCutReference(2000.0f, kRate, kBlock);
        for (int n = 0; n < 300; ++n) {
            const float x = std::sin(0.02f * static_cast<float>(n)) + (n % 9 == 0 ? 0.4f : 0.0f);
            ASSERT_EQ(built.process(x), reference.process(x)) << n;
            ASSERT_EQ(lowCut.process(x), lowCutReference.process(x)) << n;
            ASSERT_EQ(highCut.process(x), highCutReference.process(x)) << n;
        }
    }
    // A knob between the ends moves the filters themselves: 1010 Hz and 11000 Hz at 0.5.
    reverse.setFeedbackLowCut(0.5f, false);
    reverse.setFeedbackHighCut(0.5f, false);
    OnePoleHpf lowCut = reverse.getCore().getFeedbackLowCut();
    OnePoleHpf lowCutReference(1010.0f, kRate, kBlock);
    OnePoleLpfWithZero highCut = reverse.getCore().getFeedbackHighCut();
    OnePoleLpfWithZero highCutReference(11000.0f, kRate, kBlock);
    for (int n = 0; n < 300; ++n) {
        const float x = std::sin(0.05f * static_cast<float>(n)) + (n % 7 == 0 ? 0.3f : 0.0f);
        ASSERT_EQ(lowCut.process(x), lowCutReference.process(x)) << n;
        ASSERT_EQ(highCut.process(x), highCutReference.process(x)) << n;
    }
    // The shifter's line is built with a half length of ceil(0.2 fs) samples (its second tap starts
    // there) and its grain is floor(0.2 fs): at 44101 Hz, 8820.2 samples, 8821 and 8820.
    NebulaReverse between(kBlock, 44101.0f, 1.0f, 1.0f, 50, 50);
    EXPECT_EQ(between.getCore().getShifter().getDelayB(), 8821.0f);
    EXPECT_EQ(between.getCore().getGrainTarget(), 8820.0f);
}

// The dry, wet and feedback smoothers glide per sample at the rate with the default 3.2 ms time
// constant: each one's weight on its target is that of a SmoothedValue built at fs.
TEST(NebulaReverb, TheMixAndFeedbackSmoothersGlideOver3_2MsAtTheRate) {
    NebulaReverse reverse(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    NebulaTamed tamed(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    const float weight = SmoothedValue(kRate).getInputWeight();
    EXPECT_NEAR(-1.0 / (kRate * std::log(1.0 - static_cast<double>(weight))), 0.0032, 0.00005);
    for (NebulaReverb* core : {&reverse.getCore(), &tamed.getCore()}) {
        for (const SmoothedValue* s : {&core->getDrySmoother(), &core->getWetSmoother(), &core->getFeedbackSmoother()}) {
            EXPECT_EQ(s->getInputWeight(), weight);
        }
    }
}

// A core depth outside 0..1 is kept and handed on by the next size and voice-count changes, which
// then leave each voice's sweep where it stood (in ms) although its delay moved; a depth back inside
// sweeps each voice over that share of its new delay.
TEST(NebulaReverb, ADepthPastItsRangeIsUsedByTheNextSizeAndVoiceCountChange) {
    NebulaReverse reverse(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    NebulaReverb& core = reverse.getCore();
    const int voices[] = {0, 20, 24};
    float builtMs[3];
    for (int k = 0; k < 3; ++k) {
        builtMs[k] = core.getVoiceDepthMs(voices[k]);
    }
    core.setModDepth(2.0f, true);
    reverse.setSize(0.5f, false);
    ASSERT_EQ(core.getDelaySize(), 2060);
    EXPECT_EQ(core.getModDepth(), 2.0f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(core.getVoiceDelay(voices[k]), 2060.0f * NebulaReverb::primeShare(voices[k], 50));
        EXPECT_EQ(core.getVoiceDepthMs(voices[k]), builtMs[k]) << "size, voice " << voices[k];
    }
    core.setVoiceCount(25, true);
    EXPECT_EQ(core.getModDepth(), 2.0f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(core.getVoiceDepthMs(voices[k]), builtMs[k]) << "count, voice " << voices[k];
    }
    core.setModDepth(0.2f, true);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(core.getVoiceDepthMs(voices[k]), core.getVoiceDelay(voices[k]) * 0.2f * 1000.0f / kRate)
            << voices[k];
    }
}

// The two algorithms' diffusion laws apart: Reverse's offset 0.4 and slope 0.42, Tamed's offset
// 0.84 and slope 0.14, each applied negated to the stages.
// The base stage delay is trunc(0.090703 fs) samples: 4000 at 44.1 kHz and 17414 at 192 kHz,
// where 0.0907025 would give 3999 and 0.0907035 17415.
TEST(NebulaReverb, TheBaseStageDelayIsTheFractionOfTheRate) {
    for (const auto& [rate, samples] : {std::pair{44100.0f, 4000}, std::pair{48000.0f, 4353}, std::pair{192000.0f, 17414}}) {
        NebulaReverse reverse(kBlock, rate, 1.0f, 1.0f, 50, 50);
        EXPECT_EQ(reverse.getCore().getDelaySize(), samples) << rate;
    }
}

TEST(NebulaReverb, TheDiffusionLawsHoldTheirOffsetsAndSlopes) {
    NebulaReverse reverse(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    NebulaTamed tamed(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    for (const float x : {0.0f, 0.25f, 0.5f}) {
        reverse.setDiffusion(x, true);
        EXPECT_NEAR(everyVoicesGain(reverse.getCore()), -(0.42 * x + 0.4), 1e-6) << x;
        tamed.setDiffusion(x, true);
        EXPECT_NEAR(everyVoicesGain(tamed.getCore()), -(0.14 * x + 0.84), 1e-6) << x;
    }
    reverse.setDiffusion(1.0f, true);
    const float reverseTop = everyVoicesGain(reverse.getCore());
    tamed.setDiffusion(1.0f, true);
    const float tamedTop = everyVoicesGain(tamed.getCore());
    reverse.setDiffusion(0.0f, true);
    EXPECT_NEAR(everyVoicesGain(reverse.getCore()) - reverseTop, 0.42f, 1e-6f);
    tamed.setDiffusion(0.0f, true);
    EXPECT_NEAR(everyVoicesGain(tamed.getCore()) - tamedTop, 0.14f, 1e-6f);
}

// Without feedback the wet signal is the all-pass chain of the input, high-passed: the chain
// keeps the impulse's energy (a 35-voice all-pass chain has a long, slowly built tail), the
// high-pass only takes energy away, and the left channel is the right one 27 ms later.
// findPrimes over 2..1000 gives the voices' table: with 168 voices (a = 1) the i-th share is the
// (166 - i)-th prime over 1000. A range without primes, or reversed, gives none.
TEST(NebulaReverb, FindPrimesGivesTheVoicesTable) {
    std::vector<int> primes{42};
    ASSERT_EQ(NebulaReverb::findPrimes(2, 1000, primes), 168);
    ASSERT_EQ(primes.size(), 168u);
    EXPECT_EQ(primes.front(), 2);
    EXPECT_EQ(primes.back(), 997);
    for (int i = 0; i < 167; ++i) {
        EXPECT_FLOAT_EQ(NebulaReverb::primeShare(i, 168),
                        static_cast<float>(primes[static_cast<std::size_t>(166 - i)]) / 1000.0f)
            << i;
    }
    const struct {
        int low;
        int high;
        std::vector<int> expected;
    } rows[] = {{-5, 10, {2, 3, 5, 7}}, {24, 28, {}}, {13, 13, {13}}, {50, 10, {}}, {0, 1, {}}};
    for (const auto& row : rows) {
        EXPECT_EQ(NebulaReverb::findPrimes(row.low, row.high, primes), static_cast<int>(row.expected.size()));
        EXPECT_EQ(primes, row.expected) << row.low << ".." << row.high;
    }
}

TEST(NebulaReverb, WithoutFeedbackTheChainKeepsAtMostTheInputsEnergyAndTheLeftSideLags) {
    NebulaUnit<NebulaReverse> unit;
    NebulaReverb& core = unit.wrapper.getCore();
    core.setFeedback(0.0f, true);
    core.setMix(1.0f, true);
    const Stereo response = impulseResponse(unit, 400);
    const auto lag = static_cast<std::size_t>(kRate * 0.027f);
    double right = 0.0;
    double rightEarlier = 0.0; // what the left side has received by the end
    double left = 0.0;
    for (std::size_t i = 0; i < response.right.size(); ++i) {
        right += double(response.right[i]) * response.right[i];
        left += double(response.left[i]) * response.left[i];
        if (i + lag < response.right.size()) {
            rightEarlier += double(response.right[i]) * response.right[i];
        }
    }
    EXPECT_GT(right, 0.05);
    EXPECT_LT(right, 1.0);
    // The linear read between two samples takes a few per cent off the highs.
    EXPECT_NEAR(left, rightEarlier, 0.08 * rightEarlier);
    EXPECT_LT(left, rightEarlier);
    for (std::size_t i = 0; i < lag; ++i) {
        ASSERT_EQ(response.left[i], 0.0f) << i;
    }
    EXPECT_NE(response.right[0], 0.0f);
    // 27 ms is 1190.7 samples at 44.1 kHz, read linearly: 0.3 of the right side's first sample at
    // 1190, then 0.7 of it and 0.3 of the next at 1191.
    const float r0 = response.right[0];
    const float r1 = response.right[1];
    EXPECT_NEAR(response.left[lag], 0.3f * r0, 1e-3f * std::fabs(r0));
    EXPECT_NEAR(response.left[lag + 1], 0.7f * r0 + 0.3f * r1, 1e-3f * (std::fabs(r0) + std::fabs(r1)));
}

// A block whose voices' sweeps all rest skips their smoother steps: blocks give the bits of the
// per-sample form across a depth glide (sweeps moving, then resting) and a size jump.
TEST(NebulaReverb, RestingSweepsGiveThePerSampleBits) {
    NebulaUnit<NebulaTamed> blocks;
    NebulaUnit<NebulaTamed> samples;
    constexpr int kBlocks = 40;
    std::vector<float> left(kBlock * kBlocks), right(left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = noiseAt(static_cast<int>(i));
        right[i] = noiseAt(static_cast<int>(i + left.size()));
    }
    std::vector<float> outLeft(left.size()), outRight(left.size());
    for (NebulaReverb* core : {&blocks.wrapper.getCore(), &samples.wrapper.getCore()}) {
        core->setFeedback(0.6f, true);
        core->setMix(0.7f, true);
        core->setModDepth(0.4f, false);
    }
    for (int b = 0; b < kBlocks; ++b) {
        if (b == kBlocks / 2) {
            for (NebulaReverb* core : {&blocks.wrapper.getCore(), &samples.wrapper.getCore()}) {
                core->setSize(0.6f, true);
            }
        }
        const std::size_t at = static_cast<std::size_t>(b * kBlock);
        std::vector<float> l(left.begin() + at, left.begin() + at + kBlock);
        std::vector<float> r(right.begin() + at, right.begin() + at + kBlock);
        blocks.process(l.data(), r.data(), outLeft.data() + at, outRight.data() + at);
        for (int i = 0; i < kBlock; ++i) {
            float out[2];
            samples.wrapper.getCore().processStereoSample(left[at + i], right[at + i], out);
            ASSERT_EQ(outLeft[at + i], out[0]) << b << " " << i;
            ASSERT_EQ(outRight[at + i], out[1]) << b << " " << i;
        }
    }
}

// The two inputs apart: the stages hear their mean, and each side adds its own dry input, so each
// side is a twin's fed the mean on both inputs, apart from the dry gain times its own input's
// difference from the mean.
TEST(NebulaReverb, TheStagesHearTheInputsMeanAndEachSideKeepsItsOwnDry) {
    NebulaUnit<NebulaTamed> apart;
    NebulaUnit<NebulaTamed> same;
    for (NebulaReverb* core : {&apart.wrapper.getCore(), &same.wrapper.getCore()}) {
        core->setFeedback(0.6f, true);
        core->setMix(0.7f, true);
        core->setModDepth(0.4f, false); // the sweeps move, then rest
    }
    const float dry = apart.wrapper.getCore().getDrySmoother().getCurrent();
    ASSERT_GT(dry, 0.1f);
    std::vector<float> l(kBlock), r(kBlock), m(kBlock), aL(kBlock), aR(kBlock), bL(kBlock), bR(kBlock);
    double wet = 0.0;
    for (int b = 0, n = 0; b < 60; ++b) {
        for (int i = 0; i < kBlock; ++i, ++n) {
            l[i] = b < 30 ? noiseAt(n) : 0.0f;
            r[i] = b < 10 ? 0.0f : 0.4f * noiseAt(n + 100000);
            m[i] = (l[i] + r[i]) * 0.5f;
        }
        apart.process(l.data(), r.data(), aL.data(), aR.data());
        same.process(m.data(), m.data(), bL.data(), bR.data());
        for (int i = 0; i < kBlock; ++i) {
            // A difference of two outputs: each side's sum rounds before the subtraction.
            ASSERT_NEAR(aL[i] - bL[i], dry * (l[i] - m[i]), 2e-6f) << b << " " << i;
            ASSERT_NEAR(aR[i] - bR[i], dry * (r[i] - m[i]), 2e-6f) << b << " " << i;
            wet += double(bR[i] - dry * m[i]) * (bR[i] - dry * m[i]);
        }
    }
    EXPECT_GT(wet, 1.0);
}

// The algorithms' per-sample form is the core's mono form: the input is both the chain's input and
// the dry signal on both sides, as the stereo form with the same sample on each.
TEST(NebulaReverb, ProcessSampleIsTheMonoForm) {
    NebulaReverse mono(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    NebulaReverse stereo(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    NebulaTamed tamed(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    NebulaTamed tamedStereo(kBlock, kRate, 1.0f, 1.0f, 50, 50);
    for (int i = 0; i < 4000; ++i) {
        const float x = noiseAt(i);
        float a[2];
        float b[2];
        mono.processSample(x, a);
        stereo.getCore().processStereoSample(x, x, b);
        ASSERT_EQ(a[0], b[0]) << i;
        ASSERT_EQ(a[1], b[1]) << i;
        tamed.processSample(x, a);
        tamedStereo.getCore().processStereoSample(x, x, b);
        ASSERT_EQ(a[0], b[0]) << i;
        ASSERT_EQ(a[1], b[1]) << i;
    }
}

TEST(NebulaReverb, FullFeedbackStaysBoundedAndAFuzzAllocatesNothing) {
    NebulaUnit<NebulaTamed> unit;
    unit.wrapper.setFeedback(1.0f, true);
    unit.wrapper.setPitchShift(12.0f, true);
    unit.wrapper.setMix(1.0f, true);
    const Stereo response = impulseResponse(unit, 600);
    EXPECT_LT(peakOrInfinity(response), 4.0f);
    const std::vector<double> energies = windowEnergies(response, static_cast<std::size_t>(kRate));
    EXPECT_LT(energies.back(), energies.front());

    using U = NebulaUnit<NebulaReverse>;
    fuzzControls<U>("NebulaReverse", {[](U& u, float v) { u.wrapper.setDiffusion(v, false); },
                                      [](U& u, float v) { u.wrapper.setSize(v, false); },
                                      [](U& u, float v) { u.wrapper.setResponse(v, false); },
                                      [](U& u, float v) { u.wrapper.setMix(v, false); },
                                      [](U& u, float v) { u.wrapper.setPitchShift(v, false); },
                                      [](U& u, float v) { u.wrapper.setFeedback(v, false); },
                                      [](U& u, float v) { u.wrapper.setFeedbackLowCut(v, false); },
                                      [](U& u, float v) { u.wrapper.setFeedbackHighCut(v, false); },
                                      [](U& u, float v) { u.wrapper.setModulationDepth(v, false); },
                                      [](U& u, float v) { u.wrapper.setModulationSpeed(v, false); }});
}

// A core built with room for 40 voices, 20 of them voiced, a starting gain of 0.5 and a size factor
// of 0.5: the 20 stand (the 50-voice start needs room for more than 49), spread over the shares of
// a = trunc(168 / 20) = 8 (0.941 down to 0.811) at its built depth 0.05 and rate 0.14; the size is
// the whole base delay again (4000 samples), every voice's gain -0.9, and the chain runs 35.
TEST(NebulaReverb, ACoreBuiltWithFewerVoicesKeepsItsCountAndTheBaseSize) {
    const NebulaReverb core(kBlock, kRate, 0.5f, 0.5f, 20, 40);
    EXPECT_EQ(core.getActiveVoices(), 20);
    EXPECT_EQ(core.getDelaySize(), 4000);
    EXPECT_EQ(core.getVoiceGain(), -0.9f);
    EXPECT_EQ(core.getChainLength(), 35);
    EXPECT_FLOAT_EQ(core.getVoiceDelay(0), 4000.0f * 0.941f);
    EXPECT_FLOAT_EQ(core.getVoiceDelay(19), 4000.0f * 0.811f);
    EXPECT_FLOAT_EQ(core.getVoiceRateHz(0), 0.941f * 0.05f * 0.14f);
    EXPECT_FLOAT_EQ(core.getVoiceRateHz(19), 0.811f * 0.05f * 0.14f);
    EXPECT_FLOAT_EQ(core.getVoiceDepthMs(19), 4000.0f * 0.811f * 0.05f * 1000.0f / kRate);

    // Past the table's start the share is 1000: one voice (a = 168) takes it at i = 0, as the 168th
    // of 168 does. Voice 0 is then given a centre of 4,000,000 samples, past its line, which it
    // leaves; its depth and rate follow the share all the same (a sweep of 4,000,000 x 0.05 samples
    // in ms, at 1000 x 0.05 x 0.14 = 7 Hz), and the voices past the first keep their settings.
    EXPECT_EQ(NebulaReverb::primeShare(0, 1), 1000.0f);
    EXPECT_EQ(NebulaReverb::primeShare(167, 168), 1000.0f);
    EXPECT_FLOAT_EQ(NebulaReverb::primeShare(166, 168), 0.002f);
    NebulaReverb single(kBlock, kRate, 0.5f, 0.5f, 20, 40);
    single.setVoiceCount(1, true);
    EXPECT_EQ(single.getActiveVoices(), 1);
    EXPECT_EQ(single.getVoiceDelay(0), 4000000.0f);
    EXPECT_FLOAT_EQ(single.getVoiceRateHz(0), 7.0f);
    EXPECT_FLOAT_EQ(single.getVoiceDepthMs(0), 4000000.0f * 0.05f * 1000.0f / kRate);
    EXPECT_EQ(single.getVoiceDelay(1), core.getVoiceDelay(1));
    EXPECT_EQ(single.getVoiceRateHz(19), core.getVoiceRateHz(19));
    EXPECT_EQ(single.getVoiceDepthMs(19), core.getVoiceDepthMs(19));
}

// The units pass their init flag (true from a preset load, false from a turned knob) and both
// wrappers ignore it: on a running reverb, every control given once with the flag and once
// without leaves the two twins sounding the same, bit for bit, block after block.
template <typename Wrapper>
void expectTheFlagChangesNothing(const char* name,
                                 const std::vector<std::function<void(Wrapper&, bool)>>& controls) {
    SCOPED_TRACE(name);
    NebulaUnit<Wrapper> loaded;
    NebulaUnit<Wrapper> turned;
    std::vector<float> inL(kBlock), inR(kBlock), outLoaded(2 * kBlock), outTurned(2 * kBlock);
    const auto runBlock = [&](int b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[static_cast<std::size_t>(i)] = noiseAt(b * kBlock + i);
            inR[static_cast<std::size_t>(i)] = noiseAt(b * kBlock + i + 7);
        }
        std::vector<float> l = inL, r = inR;
        loaded.process(l.data(), r.data(), outLoaded.data(), outLoaded.data() + kBlock);
        l = inL;
        r = inR;
        turned.process(l.data(), r.data(), outTurned.data(), outTurned.data() + kBlock);
        ASSERT_EQ(outLoaded, outTurned) << "block " << b;
    };
    for (int b = 0; b < 4; ++b) {
        runBlock(b);
    }
    for (const auto& control : controls) {
        control(loaded.wrapper, true);
        control(turned.wrapper, false);
    }
    for (int b = 4; b < 40; ++b) {
        runBlock(b);
    }
}

TEST(NebulaReverb, TheUnitsInitFlagChangesNothingInEitherWrapper) {
    expectTheFlagChangesNothing<NebulaReverse>(
        "NebulaReverse", {[](NebulaReverse& w, bool f) { w.setDiffusion(0.8f, f); },
                          [](NebulaReverse& w, bool f) { w.setSize(0.3f, f); },
                          [](NebulaReverse& w, bool f) { w.setResponse(0.0f, f); },
                          [](NebulaReverse& w, bool f) { w.setMix(0.8f, f); },
                          [](NebulaReverse& w, bool f) { w.setPitchShift(-5.0f, f); },
                          [](NebulaReverse& w, bool f) { w.setFeedback(0.7f, f); },
                          [](NebulaReverse& w, bool f) { w.setFeedbackLowCut(0.3f, f); },
                          [](NebulaReverse& w, bool f) { w.setFeedbackHighCut(0.4f, f); },
                          [](NebulaReverse& w, bool f) { w.setModulationDepth(0.9f, f); },
                          [](NebulaReverse& w, bool f) { w.setModulationSpeed(0.7f, f); }});
    expectTheFlagChangesNothing<NebulaTamed>(
        "NebulaTamed", {[](NebulaTamed& w, bool f) { w.setDiffusion(0.2f, f); },
                        [](NebulaTamed& w, bool f) { w.setSize(0.6f, f); },
                        [](NebulaTamed& w, bool f) { w.setMix(0.2f, f); },
                        [](NebulaTamed& w, bool f) { w.setPitchShift(12.0f, f); },
                        [](NebulaTamed& w, bool f) { w.setFeedback(0.3f, f); },
                        [](NebulaTamed& w, bool f) { w.setFeedbackLowCut(0.6f, f); },
                        [](NebulaTamed& w, bool f) { w.setFeedbackHighCut(0.1f, f); },
                        [](NebulaTamed& w, bool f) { w.setModulationDepth(0.8f, f); }});
}

// A new voice count spreads the voices' delays again and sets each voice's sweep depth from them:
// at once with the init flag, gliding without it.
TEST(NebulaReverb, ANewVoiceCountJumpsTheSweepDepthsWithTheFlagAndGlidesWithout) {
    const auto make = [] {
        auto core = std::make_unique<NebulaReverb>(kBlock, kRate, 1.0f, 1.0f, 20, 50);
        core->setModDepth(0.5f, true);
        core->setMix(0.7f, true);
        return core;
    };
    const auto runBlock = [](NebulaReverb& core, int b) {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const float t = static_cast<float>(b * kBlock + i);
            inL[static_cast<std::size_t>(i)] = 0.4f * std::sin(0.031f * t);
            inR[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.047f * t);
        }
        core.process(inL.data(), inR.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    initflag::expectJumpsAndGlideArrives(
        "voice count", make, [](NebulaReverb& core, bool f) { core.setVoiceCount(40, f); }, runBlock, 20, 0, -1.0, 4);
}

// The block against its steps written out, bit for bit, with the two inputs apart, from voices,
// filters, a shifter, a side line and glides of our own built and set as the core builds and sets
// them: voice v (an all-pass of gain -0.9 on a line of 4000 samples) centred at share 49 - v of
// 4000 samples, share i being the prime 164 - i (from 0) over 1000, and swept over 0.05 of its own
// share's delay, gliding to 0.1 of it (the wrappers' depth is given without the immediate flag), at
// that share x 0.05 x 0.14 Hz; per sample the three glides (dry and wet from 0,
// the feedback from 0.5), the inputs' mean plus the feedback times the last shifted sample through
// voices 0 to 34 in order, the 217 Hz high pass, the feedback path's low cut, high cut and shifter
// in that order, and the left side the right one 27 ms later, each over its own dry input.
template <typename Wrapper> void expectTheBlockIsItsSteps(const char* name) {
    SCOPED_TRACE(name);
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "diffusion 0.6, size 0.8" : "as built");
        NebulaUnit<Wrapper> unit;
        NebulaReverb& core = unit.wrapper.getCore();
        // As built: the dry and wet gains rest at 0 and glide to the mix law's 1, the feedback stands
        // at 0.5.
        EXPECT_EQ(core.getDrySmoother().getCurrent(), 0.0f);
        EXPECT_EQ(core.getWetSmoother().getCurrent(), 0.0f);
        EXPECT_EQ(core.getFeedbackSmoother().getCurrent(), 0.5f);
        core.setFeedback(0.7f, false);
        core.setMix(0.6f, false);
        core.setPitchShift(7.0f);
        core.setFeedbackLowCut(0.2f);
        core.setFeedbackHighCut(0.5f);
        // On the second core a diffusion of 0.6 (voice gain -0.6) and a size of 0.8 (3200
        // samples) reach every voice.
        const float gain = moved ? -0.6f : -0.9f;
        const float size = moved ? 3200.0f : 4000.0f;
        if (moved) {
            core.setDiffusion(0.6f);
            core.setSize(0.8f, true);
            ASSERT_EQ(core.getDelaySize(), 3200);
        }

        std::vector<int> primes;
        for (int n = 2; n <= 1000; ++n) {
            bool prime = true;
            for (int d = 2; d * d <= n; ++d) {
                prime = prime && n % d != 0;
            }
            if (prime) {
                primes.push_back(n);
            }
        }
        ASSERT_EQ(primes.size(), 168u);
        const auto share = [&](int i) {
            return static_cast<float>(primes[static_cast<std::size_t>(164 - i)]) / 1000.0f;
        };
        std::vector<ModulatedDelay> voices;
        voices.reserve(50);
        for (int v = 0; v < 50; ++v) {
            voices.emplace_back(kRate, kBlock, -1.0f, 4000.0f, 4000.0f, false, true);
            ModulatedDelay& voice = voices.back();
            voice.setFeedback(gain);
            voice.setDelay(size * share(49 - v));
            if (moved) {
                // The size given at once sets the sweeps at once too.
                voice.setDepthMs(size * share(v) * 0.1f * 1000.0f / kRate, true);
            } else {
                voice.setDepthMs(size * share(v) * 0.05f * 1000.0f / kRate, true);
                voice.setDepthMs(size * share(v) * 0.1f * 1000.0f / kRate, false);
            }
            voice.setRate(share(v) * 0.05f * 0.14f);
        }
        SmoothedValue dry(kRate), wet(kRate), feedback(0.5f, SmoothedValue::kDefaultCutoffHz, kRate);
        float dryTarget = 0.0f, wetTarget = 0.0f;
        MNTaper("t35", 0.5f).calc(0.6f, dryTarget, wetTarget);
        dry.setTarget(dryTarget);
        wet.setTarget(wetTarget);
        feedback.setTarget(0.7f);
        OnePoleHpf highPass(217.0f, kRate, kBlock), lowCut(20.0f, kRate, kBlock);
        lowCut.setFreq(20.0f + 1980.0f * 0.2f);
        OnePoleLpfWithZero highCut(20000.0f, kRate, kBlock);
        highCut.setFreq(20000.0f - 18000.0f * 0.5f);
        ShimmerPitchShifter shifter(kRate, static_cast<int>(std::ceil(kRate * 200.0f / 1000.0f)), 1000.0f);
        shifter.setPitch(0.0f);
        shifter.setWindowLength(std::floor(kRate * 200.0f / 1000.0f));
        shifter.setPitch(7.0f);
        // 27 ms at 44.1 kHz: a line of trunc(1190.7 + 1) samples read at the float nearest 1190.7
        // (1190.69995), not at the float product 44100 x 0.027f (1190.70007).
        FractionalDelay side(1191, FractionalDelay::kLinear);
        constexpr float kSideDelaySamples = 1190.7f;
        float shifted = 0.0f;

        constexpr int kBlocks = 80;
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        double fedBack = 0.0;
        for (int b = 0, n = 0; b < kBlocks; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                inL[static_cast<std::size_t>(i)] = b < 20 ? noiseAt(n + i) : 0.0f;
                inR[static_cast<std::size_t>(i)] = b < 30 ? 0.3f * std::sin(0.021f * static_cast<float>(n + i)) : 0.0f;
            }
            unit.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i, ++n) {
                const float d = dry.process(), w = wet.process(), fb = feedback.process();
                float x = (inL[i] + inR[i]) * 0.5f + fb * shifted;
                for (int v = 0; v < 35; ++v) {
                    x = voices[static_cast<std::size_t>(v)].processSine(x);
                }
                const float y = highPass.process(x);
                shifted = shifter.process(highCut.process(lowCut.process(y)));
                const float delayed = side.process(y, kSideDelaySamples);
                ASSERT_EQ(outL[i], w * delayed + d * inL[i]) << "block " << b << " sample " << i;
                ASSERT_EQ(outR[i], w * y + d * inR[i]) << "block " << b << " sample " << i;
                fedBack += b >= 40 ? static_cast<double>(shifted) * shifted : 0.0;
            }
        }
        EXPECT_GT(fedBack, 1e-6) << "the shifted tail goes round";
    }
}

TEST(NebulaReverb, TheBlockIsItsStepsWithTheInputsApart) {
    expectTheBlockIsItsSteps<NebulaReverse>("NebulaReverse");
    expectTheBlockIsItsSteps<NebulaTamed>("NebulaTamed");
}

} // namespace
