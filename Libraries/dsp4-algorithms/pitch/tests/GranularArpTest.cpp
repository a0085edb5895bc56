#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "pitch/GranularArp/GranularArp.h"

namespace {

// The setters' forms: the engine's layer count, divider, stereo width, step time and mix take the
// unit's init flag; the glitch weight and the int and bool controls take the value alone, as the
// engine stores them at once. A flag coming back, or going, fails to build here.
static_assert(std::is_same_v<decltype(&GranularArp::setSpeedRandomization), void (GranularArp::*)(float)>,
              "GranularArp::setSpeedRandomization takes the weight alone");
static_assert(std::is_same_v<decltype(&GranularArp::setNumLayers), void (GranularArp::*)(int, bool)>,
              "GranularArp::setNumLayers takes the init flag");
static_assert(std::is_same_v<decltype(&GranularArp::setDivision), void (GranularArp::*)(int, bool)>,
              "GranularArp::setDivision takes the init flag");
static_assert(std::is_same_v<decltype(&GranularArp::setStereoWidth), void (GranularArp::*)(float, bool)>,
              "GranularArp::setStereoWidth takes the init flag");
static_assert(std::is_same_v<decltype(&GranularArp::setMix), void (GranularArp::*)(float, bool)>,
              "GranularArp::setMix takes the init flag");
static_assert(std::is_same_v<decltype(&GranularArp::setSteps), void (GranularArp::*)(int)>,
              "GranularArp::setSteps takes the count alone");
static_assert(std::is_same_v<decltype(&GranularArp::setSyncTime), void (GranularArp::*)(float, bool)>,
              "GranularArp::setSyncTime takes the init flag");
static_assert(std::is_same_v<decltype(&GranularArp::setArpScale), void (GranularArp::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularArp::setArpDirection), void (GranularArp::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularArp::setArpRange), void (GranularArp::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularArp::setPitchShift), void (GranularArp::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularArp::setSpeed), void (GranularArp::*)(int)>);
static_assert(std::is_same_v<decltype(&GranularArp::setReverse), void (GranularArp::*)(bool)>);
static_assert(std::is_same_v<decltype(&GranularArp::setArm), void (GranularArp::*)(bool)>);

using tone_analysis::kRate;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;

// Runs blocks of a mono signal through the arpeggiator; returns the left output.
std::vector<float> run(GranularArp& arp, const std::vector<float>& in) {
    std::vector<float> out;
    std::vector<float> l(kBlock), r(kBlock), ol(kBlock), or_(kBlock);
    for (std::size_t start = 0; start + kBlock <= in.size(); start += kBlock) {
        for (int i = 0; i < kBlock; ++i) {
            l[i] = r[i] = in[start + static_cast<std::size_t>(i)];
        }
        arp.process(l.data(), r.data(), ol.data(), or_.data());
        out.insert(out.end(), ol.begin(), ol.end());
    }
    return out;
}

// A 440 Hz note after 0.2 s of silence, `seconds` long.
std::vector<float> note(double seconds) {
    std::vector<float> in(static_cast<std::size_t>((0.2 + seconds) * kRate), 0.0f);
    for (std::size_t n = static_cast<std::size_t>(0.2 * kRate); n < in.size(); ++n) {
        in[n] = sine(static_cast<int>(n), 440.0);
    }
    return in;
}

// The arpeggio step needs every voice holding from the start: as built, each of the four voices
// is frozen, its loop limit saved and replaced by the unlimited count. The engine is built with
// four layers and its layer mode on (off would put the repeat count back in every voice).
TEST(GranularArp, EveryVoiceIsFrozenWhenBuilt) {
    const GranularArp arp(kBlock, kRate, 1.0f);
    EXPECT_EQ(arp.engine().getMaxLayers(), 4);
    for (int layer = 0; layer < GranularArp::kLayers; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_TRUE(arp.engine().voice(layer).isFrozen());
        EXPECT_EQ(arp.engine().voice(layer).getNumLoops(), 2147483647);
    }
}

TEST(GranularArp, ControlsAreClampedOnTheirWayToTheEngine) {
    GranularArp arp(kBlock, kRate, 1.0f);
    struct Layers {
        int value;
        int expected;
    };
    for (const Layers c : {Layers{0, 1}, Layers{-3, 1}, Layers{9, 4}, Layers{2, 2}}) {
        arp.setNumLayers(c.value, true);
        EXPECT_EQ(arp.engine().getNumLayers(), c.expected) << c.value;
    }
    // Steps 17 ("inf") and above give the largest int, which the engine runs as endless.
    struct Steps {
        int value;
        int expected;
    };
    constexpr int kLargestInt = std::numeric_limits<int>::max();
    for (const Steps c : {Steps{0, 1}, Steps{-3, 1}, Steps{17, kLargestInt}, Steps{40, kLargestInt}, Steps{5, 5}}) {
        arp.setSteps(c.value);
        EXPECT_EQ(arp.engine().voice(0).getNumSteps(), c.expected) << c.value;
    }
    struct Mix {
        float mix;
        float dry;
        float wet;
    };
    // The flat-middle t35 law with its knee at 0.5: a quarter either side of the middle is t35(0.5);
    // further out and nearer the middle the far gain is t35 of twice the distance from its end.
    const StandardTaper t35("t35");
    for (const Mix c : {Mix{0.5f, 1.0f, 1.0f}, Mix{0.0f, 1.0f, 0.0f}, Mix{1.0f, 0.0f, 1.0f}, Mix{-2.0f, 1.0f, 0.0f},
                        Mix{0.25f, 1.0f, 0.35f}, Mix{0.75f, 0.35f, 1.0f}, Mix{2.0f, 0.0f, 1.0f},
                        Mix{0.1f, 1.0f, t35.calc(0.2f)}, Mix{0.4f, 1.0f, t35.calc(0.8f)},
                        Mix{0.6f, t35.calc(0.8f), 1.0f}, Mix{0.9f, t35.calc(0.2f), 1.0f}}) {
        arp.setMix(c.mix, true);
        EXPECT_NEAR(arp.getDryTarget(), c.dry, 1e-6f) << c.mix;
        EXPECT_NEAR(arp.getWetTarget(), c.wet, 1e-6f) << c.mix;
    }
    arp.setSyncTime(0.5f, true);
    arp.setSyncTime(std::numeric_limits<float>::quiet_NaN(), true); // never a length
    arp.setSyncTime(4.0f, true);
    EXPECT_EQ(arp.engine().getLoopTimeSamples(), 44100);
    arp.setSyncTime(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ(arp.engine().getLoopTimeSamples(), 44100);
    arp.setSyncTime(-1.0f, true); // below 0 s: held at 0 s, a loop of 0 samples
    EXPECT_EQ(arp.engine().getLoopTimeSamples(), 0);
    // A time whose samples are not whole is cut to whole samples: 33.3 ms is 1468.53, a loop of 1468.
    arp.setSyncTime(0.0333f, true);
    EXPECT_EQ(arp.engine().getLoopTimeSamples(), 1468);
    // Speed -2..3 plays at 0.125x to 4x, as the display items read; past the ends, the ends.
    const struct {
        int speed;
        float factor;
    } speeds[] = {{-2, 0.125f}, {-1, 0.25f}, {0, 0.5f}, {1, 1.0f}, {2, 2.0f}, {3, 4.0f}, {9, 4.0f}, {-9, 0.125f}};
    for (const auto& c : speeds) {
        arp.setSpeed(c.speed);
        EXPECT_EQ(arp.engine().voice(0).getSpeedFactor(), c.factor) << c.speed;
    }
    // Reverse reaches every voice, on and off again.
    for (const bool reverse : {true, false}) {
        arp.setReverse(reverse);
        for (int layer = 0; layer < GranularArp::kLayers; ++layer) {
            EXPECT_EQ(arp.engine().voice(layer).isReverseRequested(), reverse) << layer;
        }
    }
}

// Each control past its range plays as its end: a scale past 35 as 35 and below 0 as 0, a direction
// as 0..2, a range as 0..7, a pitch shift as -24..24 semitones, a stereo width and a speed
// randomisation as 0..1; the end's neighbour inside the range sounds otherwise.
// The time divider 1 to 13 is 1.0 to 4.0 in quarters (0.75 + 0.25 v); any other value divides by 2.
// The arpeggiator is armed as built.
TEST(GranularArp, TheTimeDividerRunsInQuartersAndOtherValuesGiveTwo) {
    GranularArp arp(kBlock, kRate, 1.0f);
    EXPECT_TRUE(arp.isArmed());
    const struct {
        int value;
        float divisor;
    } cases[] = {{1, 1.0f}, {2, 1.25f}, {4, 1.75f}, {5, 2.0f}, {12, 3.75f}, {13, 4.0f}, {0, 2.0f}, {14, 2.0f}, {-3, 2.0f}};
    for (const auto& c : cases) {
        arp.setDivision(c.value, true);
        EXPECT_EQ(arp.engine().getDivisor(), c.divisor) << c.value;
    }
    // A new divider re-spreads the active layers: over a 1 s step layer i loops 44100 / divider^i
    // samples, each layer but the last first waiting its own length. With the flag the second
    // layer's wait jumps to its new length; without it the wait heads there from where it was.
    // The step time, the layer count and the stereo width pass their flag on likewise.
    GranularArp spread(kBlock, kRate, 1.0f);
    spread.setNumLayers(3, true);
    spread.setSyncTime(1.0f, true);
    spread.setDivision(5, true);
    EXPECT_EQ(spread.engine().voice(0).getInputDelay(), 44100.0f);
    EXPECT_EQ(spread.engine().voice(1).getLengthTarget(), 22050.0f);
    EXPECT_EQ(spread.engine().voice(1).getInputDelay(), 22050.0f);
    EXPECT_EQ(spread.engine().voice(2).getInputDelay(), 0.0f);
    spread.setDivision(13, false);
    EXPECT_EQ(spread.engine().voice(1).getLengthTarget(), 11025.0f);
    EXPECT_EQ(spread.engine().voice(1).getInputDelayTarget(), 11025.0f);
    EXPECT_EQ(spread.engine().voice(1).getInputDelay(), 22050.0f);
    spread.setDivision(13, true);
    EXPECT_EQ(spread.engine().voice(1).getInputDelay(), 11025.0f);
    spread.setSyncTime(0.5f, false);
    EXPECT_EQ(spread.engine().voice(0).getLengthTarget(), 22050.0f);
    EXPECT_EQ(spread.engine().voice(0).getInputDelayTarget(), 22050.0f);
    EXPECT_EQ(spread.engine().voice(0).getInputDelay(), 44100.0f);
    spread.setSyncTime(0.5f, true);
    EXPECT_EQ(spread.engine().voice(0).getInputDelay(), 22050.0f);
    spread.setNumLayers(4, false); // layer 2 is no longer the last: it waits its 1378 samples
    EXPECT_EQ(spread.engine().voice(2).getInputDelayTarget(), 1378.0f);
    EXPECT_EQ(spread.engine().voice(2).getInputDelay(), 0.0f);
    spread.setNumLayers(4, true);
    EXPECT_EQ(spread.engine().voice(2).getInputDelay(), 1378.0f);
    const float width = spread.engine().getStereoWidth();
    ASSERT_NE(width, 0.25f);
    spread.setStereoWidth(0.25f, false);
    EXPECT_EQ(spread.engine().getStereoWidthTarget(), 0.25f);
    EXPECT_EQ(spread.engine().getStereoWidth(), width);
    spread.setStereoWidth(0.25f, true);
    EXPECT_EQ(spread.engine().getStereoWidth(), 0.25f);
}

TEST(GranularArp, EachControlPastItsRangePlaysAsItsEnd) {
    using Set = void (*)(GranularArp&, float);
    struct Case {
        const char* name;
        Set set;
        float beyond;
        float end;
        float inside;
    };
    const Case cases[] = {
        {"scale", [](GranularArp& a, float v) { a.setArpScale(static_cast<int>(v)); }, 40.0f, 35.0f, 34.0f},
        {"scale", [](GranularArp& a, float v) { a.setArpScale(static_cast<int>(v)); }, -3.0f, 0.0f, 1.0f},
        {"direction", [](GranularArp& a, float v) { a.setArpDirection(static_cast<int>(v)); }, 5.0f, 2.0f, 1.0f},
        {"direction", [](GranularArp& a, float v) { a.setArpDirection(static_cast<int>(v)); }, -1.0f, 0.0f, 1.0f},
        {"range", [](GranularArp& a, float v) { a.setArpRange(static_cast<int>(v)); }, 9.0f, 7.0f, 6.0f},
        {"range", [](GranularArp& a, float v) { a.setArpRange(static_cast<int>(v)); }, -2.0f, 0.0f, 1.0f},
        {"pitch", [](GranularArp& a, float v) { a.setPitchShift(static_cast<int>(v)); }, 30.0f, 24.0f, 23.0f},
        {"pitch", [](GranularArp& a, float v) { a.setPitchShift(static_cast<int>(v)); }, -30.0f, -24.0f, -23.0f},
        {"width", [](GranularArp& a, float v) { a.setStereoWidth(v, true); }, 1.5f, 1.0f, 0.5f},
        {"width", [](GranularArp& a, float v) { a.setStereoWidth(v, true); }, -0.5f, 0.0f, 0.5f},
        {"randomisation", [](GranularArp& a, float v) { a.setSpeedRandomization(v); }, 2.0f, 1.0f, 0.5f},
        {"randomisation", [](GranularArp& a, float v) { a.setSpeedRandomization(v); }, -1.0f, 0.0f, 0.5f},
    };
    const std::vector<float> in = note(1.0);
    const auto play = [&in](Set set, float value) {
        GranularArp arp(kBlock, kRate, 1.0f);
        arp.setMix(1.0f, true);
        arp.setSyncTime(0.1f, true);
        arp.setNumLayers(2, true);
        arp.setSteps(17);
        arp.setSpeedRandomization(0.0f);
        arp.setArpScale(3);
        arp.setArpDirection(1);
        arp.setArpRange(3);
        arp.setStereoWidth(0.5f, true);
        set(arp, value);
        return run(arp, in);
    };
    for (const Case& c : cases) {
        const std::vector<float> atEnd = play(c.set, c.end);
        EXPECT_EQ(play(c.set, c.beyond), atEnd) << c.name << " " << c.beyond;
        EXPECT_NE(play(c.set, c.inside), atEnd) << c.name << " " << c.inside;
    }
}

TEST(GranularArp, ANoteIsReplayedAtTheArpeggioRate) {
    struct Case {
        int speed;
        int pitch;
        double expectedHz;
    };
    for (const Case c : {Case{2, 0, 880.0}, Case{0, 0, 220.0}, Case{1, -12, 220.0}, Case{1, 0, 440.0}}) {
        GranularArp arp(kBlock, kRate, 1.0f);
        arp.setMix(1.0f, true); // wet only
        arp.setSyncTime(0.1f, true);
        arp.setNumLayers(1, true);
        arp.setArpScale(0);
        arp.setSpeed(c.speed);
        arp.setPitchShift(c.pitch);
        arp.setSpeedRandomization(0.0f);
        arp.setSteps(17);
        const std::vector<float> out = run(arp, note(1.2));
        const std::vector<float> tail(out.begin() + static_cast<long>(0.6 * kRate), out.end());
        EXPECT_GT(tone_analysis::powerAt(tail, c.expectedHz), 0.001) << "speed " << c.speed << " pitch " << c.pitch;
        EXPECT_NEAR(strongestCentsFrom(tail, c.expectedHz), 0.0f, 10.0f) << "speed " << c.speed << " pitch " << c.pitch;
    }
}

// Dry and wet start at 0 and glide to a mix with a 3.2 ms time constant, one step a block: every
// sample of a block has the same gain.
TEST(GranularArp, DryAndWetStartSilentAndGlideOnceABlockAt3Point2Ms) {
    GranularArp arp(kBlock, static_cast<float>(kRate), 1.0f);
    arp.setArm(false); // the engine holds nothing: the output is the dry path alone
    arp.setMix(0.5f, false);
    const std::vector<float> out = run(arp, std::vector<float>(8 * kBlock, 0.5f));
    const double keep = std::exp(-kBlock / (0.0032 * kRate));
    // Bit for bit, a 3.2 ms smoother at the block rate from 0 towards the mix's dry gain of 1.
    SmoothedValue model(SmoothedValue::kDefaultCutoffHz, static_cast<float>(kRate) / kBlock);
    model.setTarget(1.0f);
    for (int b = 0; b < 8; ++b) {
        const float gain = model.process();
        const double dry = 1.0 - std::pow(keep, b + 1);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[static_cast<std::size_t>(b * kBlock + i)], gain * 0.5f) << b << " " << i;
            // The glide's closed form in double, against the float smoother that steps it: 2.6e-8
            // apart at most.
            ASSERT_NEAR(out[static_cast<std::size_t>(b * kBlock + i)], 0.5 * dry, 2e-7) << b << " " << i;
        }
    }
}

TEST(GranularArp, DisarmedItPassesTheDryPathAndFeedsTheEngineSilence) {
    GranularArp arp(kBlock, kRate, 1.0f);
    arp.setMix(0.5f, true);
    arp.setSyncTime(0.1f, true);
    arp.setArm(false);
    const std::vector<float> in = note(0.8);
    const std::vector<float> out = run(arp, in);
    for (std::size_t n = 0; n < out.size(); ++n) {
        ASSERT_EQ(out[n], in[n]) << n;
    }
    GranularArp armed(kBlock, kRate, 1.0f);
    armed.setMix(0.5f, true);
    armed.setSyncTime(0.1f, true);
    const std::vector<float> wet = run(armed, in);
    double difference = 0.0;
    for (std::size_t n = 0; n < wet.size(); ++n) {
        difference += std::fabs(wet[n] - in[n]);
    }
    EXPECT_GT(difference, 10.0);
}

// Each side has its own path: the dry gain scales each input onto its own output, and while armed
// the engine hears the two inputs as a pair, so a note on either input alone comes back in the wet
// signal (the engine would stay silent were the other input fed in its place).
TEST(GranularArp, EachOutputTakesItsOwnInputAndTheEngineHearsBoth) {
    const std::vector<float> tone = note(0.8);
    const std::vector<float> silence(tone.size(), 0.0f);
    std::vector<float> other(tone.size());
    for (std::size_t n = 0; n < other.size(); ++n) {
        other[n] = 0.3f * std::sin(0.013f * static_cast<float>(n));
    }
    // Runs the pair through a fresh arpeggiator; returns the left and right outputs.
    const auto play = [](bool armed, float mix, const std::vector<float>& inL, const std::vector<float>& inR) {
        GranularArp arp(kBlock, kRate, 1.0f);
        arp.setMix(mix, true);
        arp.setSyncTime(0.1f, true);
        arp.setArm(armed);
        std::vector<float> l = inL, r = inR, outL(inL.size()), outR(inR.size());
        for (std::size_t start = 0; start + kBlock <= l.size(); start += kBlock) {
            arp.process(&l[start], &r[start], &outL[start], &outR[start]);
        }
        return std::make_pair(outL, outR);
    };
    // Disarmed at mix 0.5 (dry 1): each output is its own input, sample for sample.
    const auto [dryL, dryR] = play(false, 0.5f, tone, other);
    const std::size_t played = tone.size() / kBlock * kBlock;
    for (std::size_t n = 0; n < played; ++n) {
        ASSERT_EQ(dryL[n], tone[n]) << n;
        ASSERT_EQ(dryR[n], other[n]) << n;
    }
    // Armed at mix 1 (dry 0): a note on the left input alone, and on the right alone, is heard.
    const auto energy = [](const std::vector<float>& a, const std::vector<float>& b) {
        double e = 0.0;
        for (std::size_t n = 0; n < a.size(); ++n) {
            e += static_cast<double>(a[n]) * a[n] + static_cast<double>(b[n]) * b[n];
        }
        return e;
    };
    const auto [leftL, leftR] = play(true, 1.0f, tone, silence);
    const auto [rightL, rightR] = play(true, 1.0f, silence, tone);
    EXPECT_GT(energy(leftL, leftR), 1.0);
    EXPECT_GT(energy(rightL, rightR), 1.0);
}

// The dry and wet gains glide once a block by 49.73592 Hz steps at the block rate (3.2 ms):
// disarmed, a steady input comes out at the dry gain, which rises from 0 (mix 1) to 1 (mix 0).
TEST(GranularArp, TheDryGainGlidesOnceABlockAtTheBlockRate) {
    GranularArp arp(kBlock, kRate, 1.0f);
    arp.setArm(false);
    arp.setMix(1.0f, true);
    arp.setMix(0.0f, false);
    std::vector<float> inL(kBlock, 1.0f), inR(kBlock, 1.0f), outL(kBlock), outR(kBlock);
    constexpr double kPi = 3.141592653589793;
    for (int k = 1; k <= 8; ++k) {
        arp.process(inL.data(), inR.data(), outL.data(), outR.data());
        const auto at = [&](double hz) { return 1.0 - std::exp(-2.0 * kPi * hz * k * kBlock / kRate); };
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_GE(outL[static_cast<std::size_t>(i)], at(49.735915) - 1e-6) << "block " << k;
            ASSERT_LE(outL[static_cast<std::size_t>(i)], at(49.735925) + 1e-6) << "block " << k;
            ASSERT_EQ(outR[static_cast<std::size_t>(i)], outL[static_cast<std::size_t>(i)]) << "block " << k;
        }
    }
}

// The wet gain glides the same way: two arpeggiators that learnt one note at mix 0, then disarmed
// and sent to mix 1, one at once and one gliding, play the same loop, the glider's at 1 - e^(-k T / 3.2 ms)
// of the other's in block k.
TEST(GranularArp, TheWetGainGlidesOnceABlockAtTheBlockRate) {
    GranularArp at(kBlock, kRate, 1.0f);
    GranularArp glider(kBlock, kRate, 1.0f);
    for (GranularArp* arp : {&at, &glider}) {
        arp->setMix(0.0f, true);
        arp->setSyncTime(0.1f, true);
        arp->setNumLayers(1, true);
        arp->setSteps(17);
        arp->setSpeedRandomization(0.0f);
        run(*arp, note(0.6));
        arp->setArm(false);
    }
    at.setMix(1.0f, true);
    glider.setMix(1.0f, false);
    const std::vector<float> silence(16 * kBlock, 0.0f);
    const std::vector<float> whole = run(at, silence);
    const std::vector<float> gliding = run(glider, silence);
    const double keep = std::exp(-kBlock / (0.0032 * kRate));
    // Bit for bit, the glider's wet gain is a 3.2 ms smoother at the block rate from 0 towards 1,
    // times the loop the other plays at a gain of 1.
    SmoothedValue model(SmoothedValue::kDefaultCutoffHz, static_cast<float>(kRate) / kBlock);
    model.setTarget(1.0f);
    int checked = 0;
    for (int b = 0; b < 16; ++b) {
        const float gain = model.process();
        const double wet = 1.0 - std::pow(keep, b + 1);
        for (int i = 0; i < kBlock; ++i) {
            const std::size_t n = static_cast<std::size_t>(b * kBlock + i);
            ASSERT_EQ(gliding[n], gain * whole[n]) << b << " " << i;
            if (std::fabs(whole[n]) > 1e-3f) {
                // A quotient of two outputs, against the glide's law in double: 1.1e-7 apart at most.
                ASSERT_NEAR(gliding[n] / whole[n], wet, 5e-7) << b << " " << i;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 200);
}

TEST(GranularArp, OneStepSoundsOnlyTheFirstGrainOfANote) {
    GranularArp arp(kBlock, kRate, 1.0f);
    arp.setMix(1.0f, true);
    arp.setSyncTime(0.05f, true);
    arp.setNumLayers(1, true);
    arp.setSpeedRandomization(0.0f);
    arp.setSteps(1);
    const std::vector<float> out = run(arp, note(1.0));
    // Past the recording and the first grain of the note, the voice is exactly silent.
    for (std::size_t n = static_cast<std::size_t>(0.45 * kRate); n < out.size(); ++n) {
        ASSERT_EQ(out[n], 0.0f) << n;
    }
}

TEST(GranularArp, SettersFuzzedToTheirEndsAndNaNGiveBoundedOutputWithoutAllocating) {
    const float floats[] = {0.0f, 1.0f, -5.0f, 7.0f, std::numeric_limits<float>::quiet_NaN(), 0.37f};
    const int ints[] = {-100, -1, 0, 1, 3, 17, 40};
    GranularArp arp(kBlock, kRate, 1.0f);
    GranularArp twin(kBlock, kRate, 1.0f);
    std::vector<float> in(kBlock), l(kBlock), r(kBlock), tl(kBlock), tr(kBlock);
    int n = 0;
    for (int round = 0; round < 6 * 7; ++round) {
        for (GranularArp* a : {&arp, &twin}) {
            const float f = floats[round % 6];
            const int k = ints[round % 7];
            a->setMix(f, true);
            a->setSyncTime(f, round % 2 == 0);
            a->setStereoWidth(f, true);
            a->setSpeedRandomization(f);
            a->setNumLayers(k, true);
            a->setDivision(k, true);
            a->setSteps(k);
            a->setArpScale(k);
            a->setArpDirection(k);
            a->setArpRange(k);
            a->setPitchShift(k * 3);
            a->setSpeed(k);
            a->setReverse(round % 3 == 0);
            a->setArm(round % 5 != 0);
        }
        for (int b = 0; b < 60; ++b) {
            for (float& x : in) {
                x = (n / 3000) % 2 == 0 ? sine(n, 330.0) : 0.0f;
                ++n;
            }
            std::vector<float> inR = in;
            arp.process(in.data(), in.data(), l.data(), r.data());
            twin.process(inR.data(), inR.data(), tl.data(), tr.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i])) << round;
                ASSERT_LT(std::fabs(l[i]), 8.0f) << round;
                ASSERT_EQ(l[i], tl[i]) << "the same settings give the same sequence, round " << round;
                ASSERT_EQ(r[i], tr[i]) << round;
            }
        }
    }
    AllocationCounter allocations;
    arp.process(in.data(), in.data(), l.data(), r.data());
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
