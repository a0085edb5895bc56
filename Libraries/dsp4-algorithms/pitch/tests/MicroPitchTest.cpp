#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/SmoothedValue.h"

#include "ToneAnalysis.h"

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/StandardTaper.h"
#include "pitch/MicroPitch/MicroPitch.h"

// Every setter takes the value and the immediate flag.
static_assert(std::is_same_v<decltype(&MicroPitch::setPitchL), void (MicroPitch::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MicroPitch::setPitchR), void (MicroPitch::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MicroPitch::setDlyLeft), void (MicroPitch::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MicroPitch::setDlyRight), void (MicroPitch::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MicroPitch::setFeedback), void (MicroPitch::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MicroPitch::setMix), void (MicroPitch::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&MicroPitch::setSpread), void (MicroPitch::*)(float, bool)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr double kPi = 3.141592653589793;

float centsOf(const DiatonicPitchShifter& core) {
    return 1200.0f * std::log2(core.getTargetRatio());
}

TEST(MicroPitch, OnlyAWholeCentChangeReachesTheCore) {
    MicroPitch micro(kBlock, kRate);
    // As built the last whole cents are 0 on both sides: a first pitch of under a cent either way
    // is no change and leaves each core at its ratio of 1.
    micro.setPitchL(0.7f, true);
    micro.setPitchR(-0.9f, true);
    EXPECT_EQ(micro.getLeftCore().getTargetRatio(), 1.0f);
    EXPECT_EQ(micro.getRightCore().getTargetRatio(), 1.0f);
    micro.setPitchL(12.3f, true);
    EXPECT_NEAR(centsOf(micro.getLeftCore()), 12.3f, 1e-3f);
    micro.setPitchL(12.9f, false); // truncates to 12 as well
    EXPECT_NEAR(centsOf(micro.getLeftCore()), 12.3f, 1e-3f);
    micro.setPitchL(13.0f, false);
    EXPECT_NEAR(centsOf(micro.getLeftCore()), 13.0f, 1e-3f);
    // The right side's knob runs 0 to -50 cents: its whole part is taken towards zero, so -25.9
    // after -25.0 is still -25 and changes nothing, and -26.1 moves on.
    micro.setPitchR(-25.0f, true);
    micro.setPitchR(-25.9f, false);
    EXPECT_NEAR(centsOf(micro.getRightCore()), -25.0f, 1e-3f);
    micro.setPitchR(-26.1f, false);
    EXPECT_NEAR(centsOf(micro.getRightCore()), -26.1f, 1e-3f);
    micro.setPitchR(-37.6f, true);
    EXPECT_NEAR(centsOf(micro.getRightCore()), -37.6f, 1e-3f);
    micro.setPitchR(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_NEAR(centsOf(micro.getRightCore()), -37.6f, 1e-3f) << "a NaN pitch is ignored";
}

// A pitch is taken as it comes wherever its whole part converts to an int (-2^31 up to just under
// 2^31 cents) and ignored outside: a value the shifter refuses (no finite ratio past about 153,600
// cents) is still stored as the last whole cents, so a later pitch of the first one's whole cents
// applies again; a value past the int range leaves it.
TEST(MicroPitch, APitchIsTakenWhereverItsWholeCentsAreAnInt) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float between;
        float expectedCents; // of 10.7 set after 10.2 and the value between
    } cases[] = {
        {2e6f, 10.7f},           {2147483520.0f, 10.7f}, {-2147483648.0f, 10.7f},
        {2147483648.0f, 10.2f},  {-2147483904.0f, 10.2f}, {inf, 10.2f},
        {std::numeric_limits<float>::quiet_NaN(), 10.2f},
    };
    for (const auto& c : cases) {
        MicroPitch micro(kBlock, kRate);
        micro.setPitchL(10.2f, true);
        micro.setPitchL(c.between, true);
        micro.setPitchL(10.7f, true);
        EXPECT_NEAR(centsOf(micro.getLeftCore()), c.expectedCents, 1e-3f) << c.between;
    }
    // Two million cents down has the ratio 0, a finite one: it reaches the core, and the path stays
    // finite.
    MicroPitch micro(kBlock, kRate);
    micro.setPitchR(-2e6f, true);
    EXPECT_EQ(micro.getRightCore().getTargetRatio(), 0.0f);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    micro.setMix(1.0f, true);
    for (int b = 0; b < 100; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[i] = std::sin(0.05f * static_cast<float>(b * kBlock + i));
        }
        micro.process(in.data(), in.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i]));
        }
    }
}

// Each core runs in chromatic mode (its pitch glides through the 5 Hz ratio smoother, as a core set
// to mode 1 does) with its trim at the fs / 2.1 ceiling (21,000 Hz at 44.1 kHz), and is built with
// a delay line of at most 0.5 s, which it leaves at 0; each core's own mix is set wholly wet.
TEST(MicroPitch, BothCoresAreChromaticWithTheirTrimAtItsCeiling) {
    const MicroPitch micro(kBlock, kRate);
    DiatonicPitchShifter chromatic(kBlock, kRate, 0.5f);
    chromatic.setMode(1);
    const DiatonicPitchShifter diatonic(kBlock, kRate, 0.5f);
    ASSERT_NE(chromatic.getPitchSmoothingWeight(), diatonic.getPitchSmoothingWeight());
    for (const DiatonicPitchShifter* core : {&micro.getLeftCore(), &micro.getRightCore()}) {
        EXPECT_EQ(core->getPitchSmoothingWeight(), chromatic.getPitchSmoothingWeight());
        for (const int section : {0, 1}) {
            EXPECT_EQ(core->getTrim(section).getInputWeight(), OnePoleLpf(21000.0f, kRate).getInputWeight())
                << "both trims at the 21 kHz ceiling";
        }
        EXPECT_EQ(core->getDelayLine().getMaxDelaySeconds(), 0.5f);
        EXPECT_EQ(core->getDelayLine().getDelaySeconds(), 0.0f);
        EXPECT_EQ(core->getTargetRatio(), 1.0f) << "no pitch offset until a pitch is set";
        EXPECT_EQ(core->getWetDryTarget(), 1.0f) << "a core built at its full wet mix";
    }
}

TEST(MicroPitch, MixZeroPassesTheInputsAndMixOneTheDetunedPaths) {
    MicroPitch dryOnly(kBlock, kRate);
    dryOnly.setMix(0.0f, true);
    dryOnly.setDlyLeft(0.0f, true);
    dryOnly.setDlyRight(0.0f, true);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 20; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = std::sin(0.02f * static_cast<float>(b * kBlock + i));
            inR[i] = 0.3f * std::cos(0.05f * static_cast<float>(b * kBlock + i));
        }
        dryOnly.process(inL.data(), inR.data(), outL.data(), outR.data());
        ASSERT_EQ(outL, inL) << b;
        ASSERT_EQ(outR, inR) << b;
    }

    // Mix 1, spread 1, the left path 50 cents up and the right 50 down: a 220 Hz sine comes
    // out a quarter tone higher on the left and lower on the right (within 10 cents).
    MicroPitch micro(kBlock, kRate);
    micro.setMix(1.0f, true);
    micro.setSpread(1.0f, true);
    micro.setPitchL(50.0f, true);
    micro.setPitchR(-50.0f, true);
    micro.setDlyLeft(0.01f, true);
    micro.setDlyRight(0.02f, true);
    micro.setFeedback(0.0f, true);
    std::vector<float> keptL, keptR;
    for (int b = 0; b < 3 * 44100 / kBlock; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = inR[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * (b * kBlock + i) / kRate));
        }
        micro.process(inL.data(), inR.data(), outL.data(), outR.data());
        if (b * kBlock >= 2 * 44100) {
            keptL.insert(keptL.end(), outL.begin(), outL.end());
            keptR.insert(keptR.end(), outR.begin(), outR.end());
        }
    }
    EXPECT_NEAR(tone_analysis::strongestCentsFrom(keptL, 220.0), 50.0f, 10.0f);
    EXPECT_NEAR(tone_analysis::strongestCentsFrom(keptR, 220.0), -50.0f, 10.0f);
}

// Spread s places u = 0.5 + 0.5 s of each voice on its own side and 1 - u on the other: at 0 both
// sides carry the same blend, at 0.5 three quarters and one quarter, at 1 each voice alone.
TEST(MicroPitch, SpreadBlendsTheVoices) {
    const auto run = [](float spread) {
        MicroPitch micro(kBlock, kRate);
        micro.setMix(1.0f, true);
        micro.setSpread(spread, true);
        micro.setPitchL(30.0f, true);
        micro.setPitchR(-30.0f, true);
        micro.setDlyLeft(0.01f, true);
        micro.setDlyRight(0.02f, true);
        micro.setFeedback(0.0f, true);
        std::vector<float> inL(kBlock), outL(kBlock), outR(kBlock);
        std::vector<float> left, right;
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                inL[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * (b * kBlock + i) / kRate));
            }
            micro.process(inL.data(), inL.data(), outL.data(), outR.data());
            left.insert(left.end(), outL.begin(), outL.end());
            right.insert(right.end(), outR.begin(), outR.end());
        }
        return std::make_pair(left, right);
    };
    const auto [voiceL, voiceR] = run(1.0f);
    const auto [sameL, sameR] = run(0.0f);
    const auto [halfL, halfR] = run(0.5f);
    EXPECT_EQ(sameL, sameR);
    for (std::size_t i = 0; i < voiceL.size(); ++i) {
        ASSERT_EQ(sameL[i], 0.5f * voiceL[i] + 0.5f * voiceR[i]) << i;
        ASSERT_EQ(halfL[i], 0.75f * voiceL[i] + 0.25f * voiceR[i]) << i;
        ASSERT_EQ(halfR[i], 0.75f * voiceR[i] + 0.25f * voiceL[i]) << i;
    }
}

// The spread law against a twin at spread 1 (whose outputs are the two paths, sL and sR, at mix 1):
// with u = 0.5 s + 0.5, the left output is u sL + (1 - u) sR and the right u sR + (1 - u) sL, so
// spread 0 gives both sides the average; mix 0.5 adds each dry input at 1 to the paths at 1. The
// mix follows "t35" on each side of its knee at 0.5: below it the paths come in at t35(2 mix) over
// the whole dry input, above it the dry input goes out at t35(2 (1 - mix)) under the whole paths.
TEST(MicroPitch, TheSpreadLawMixesTheTwoPathsAndMixHalfKeepsBothWhole) {
    struct Case {
        float spread;
        float mix;
    };
    const StandardTaper t35("t35");
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.3f, 1.0f}, Case{-0.5f, 1.0f}, Case{1.0f, 0.5f}, Case{1.0f, 0.25f},
                         Case{1.0f, 0.1f}, Case{1.0f, 0.75f}, Case{0.3f, 0.9f}}) {
        MicroPitch paths(kBlock, kRate);
        MicroPitch spread(kBlock, kRate);
        for (MicroPitch* m : {&paths, &spread}) {
            m->setPitchL(30.0f, true);
            m->setPitchR(-20.0f, true);
            m->setDlyLeft(0.005f, true);
            m->setDlyRight(0.012f, true);
            m->setFeedback(0.3f, true);
        }
        paths.setMix(1.0f, true);
        paths.setSpread(1.0f, true);
        spread.setMix(c.mix, true);
        spread.setSpread(c.spread, true);
        const float u = 0.5f * c.spread + 0.5f;
        const float wet = c.mix <= 0.5f ? t35.calc(2.0f * c.mix) : 1.0f;
        const float dry = c.mix <= 0.5f ? 1.0f : t35.calc(2.0f * (1.0f - c.mix));
        std::vector<float> inL(kBlock), inR(kBlock), sL(kBlock), sR(kBlock), outL(kBlock), outR(kBlock);
        double worst = 0.0;
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const double t = static_cast<double>(b * kBlock + i) / kRate;
                inL[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * t));
                inR[i] = static_cast<float>(0.3 * std::sin(2.0 * kPi * 330.0 * t));
            }
            paths.process(inL.data(), inR.data(), sL.data(), sR.data());
            spread.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                const float wantL = wet * (u * sL[i] + (1.0f - u) * sR[i]) + dry * inL[i];
                const float wantR = wet * (u * sR[i] + (1.0f - u) * sL[i]) + dry * inR[i];
                worst = std::max(worst, static_cast<double>(std::fabs(outL[i] - wantL)));
                worst = std::max(worst, static_cast<double>(std::fabs(outR[i] - wantR)));
            }
        }
        // The levels and the spread are snapped smoothers, which can rest a float step beside their figures.
        EXPECT_LT(worst, 1e-5) << c.spread << " " << c.mix;
    }
}

// The levels and the spread glide one step a block: a mix let go from 1 to 0.25 (dry 0 to 1, wet 1
// to t35(0.5)) and a spread from 1 to 0 (u from 1 to 0.5) give, block by block, the spread law over
// a twin's two paths with dry, wet and u each taken from a 3.2 ms one-pole at the block rate.
TEST(MicroPitch, TheLevelsAndTheSpreadStepOnceABlock) {
    const StandardTaper t35("t35");
    MicroPitch paths(kBlock, kRate);
    MicroPitch gliding(kBlock, kRate);
    for (MicroPitch* m : {&paths, &gliding}) {
        m->setPitchL(30.0f, true);
        m->setPitchR(-20.0f, true);
        m->setDlyLeft(0.005f, true);
        m->setDlyRight(0.012f, true);
        m->setFeedback(0.3f, true);
        m->setMix(1.0f, true);
        m->setSpread(1.0f, true);
    }
    gliding.setMix(0.25f, false);
    gliding.setSpread(0.0f, false);
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue dry(0.0f, TimeConstantSec{0.0032f}, blockRate), wet(1.0f, TimeConstantSec{0.0032f}, blockRate),
        spread(1.0f, TimeConstantSec{0.0032f}, blockRate);
    dry.setTarget(1.0f);
    wet.setTarget(t35.calc(0.5f));
    spread.setTarget(0.0f);
    std::vector<float> inL(kBlock), inR(kBlock), sL(kBlock), sR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 60; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(b * kBlock + i) / kRate;
            inL[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * t));
            inR[i] = static_cast<float>(0.3 * std::sin(2.0 * kPi * 330.0 * t));
        }
        paths.process(inL.data(), inR.data(), sL.data(), sR.data());
        gliding.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float d = dry.process();
        const float w = wet.process();
        const float u = 0.5f * spread.process() + 0.5f;
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], w * (u * sL[i] + (1.0f - u) * sR[i]) + d * inL[i]) << b << " " << i;
            ASSERT_EQ(outR[i], w * (u * sR[i] + (1.0f - u) * sL[i]) + d * inR[i]) << b << " " << i;
        }
    }
}

// The feedback steps once a block too: let go from 0 to 0.5, each path's line takes its input plus
// g times the path's last shifted sample, g from a 3.2 ms one-pole at the block rate, block by
// block; written out with two chromatic cores and two linear lines of their own. Bit for bit, first
// at mix 1 and spread 1 (each output its own path), then with the mix let go to 0.3 and the spread
// to 0.3 from there: the dry, wet and spread glides (3.2 ms at the block rate) mix the two paths and
// the two inputs as the spread law says.
TEST(MicroPitch, TheFeedbackStepsOnceABlock) {
    MicroPitch micro(kBlock, kRate);
    micro.setMix(1.0f, true);
    micro.setSpread(1.0f, true);
    micro.setDlyLeft(0.005f, true);
    micro.setDlyRight(0.012f, true);
    micro.setFeedback(0.5f, false);
    const float blockRate = kRate / static_cast<float>(kBlock);
    SmoothedValue dry(0.0f, TimeConstantSec{0.0032f}, blockRate), wet(1.0f, TimeConstantSec{0.0032f}, blockRate),
        spread(1.0f, TimeConstantSec{0.0032f}, blockRate);
    DiatonicPitchShifter coreL(kBlock, kRate, 0.5f), coreR(kBlock, kRate, 0.5f);
    for (DiatonicPitchShifter* core : {&coreL, &coreR}) {
        core->setMode(1);
        core->setWetDry(1.0f, false);
    }
    FractionalDelay lineL(static_cast<std::size_t>(120.0f * kRate), FractionalDelay::kLinear);
    FractionalDelay lineR(static_cast<std::size_t>(120.0f * kRate), FractionalDelay::kLinear);
    SmoothedValue feedback(0.0f, TimeConstantSec{0.0032f}, kRate / static_cast<float>(kBlock));
    feedback.setTarget(0.5f);
    float lastL = 0.0f;
    float lastR = 0.0f;
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 120; ++b) {
        if (b == 60) {
            micro.setMix(0.3f, false);
            micro.setSpread(0.3f, false);
            dry.setTarget(1.0f);
            wet.setTarget(StandardTaper("t35").calc(0.6f));
            spread.setTarget(0.3f);
        }
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(b * kBlock + i) / kRate;
            inL[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * t));
            inR[i] = static_cast<float>(0.3 * std::sin(2.0 * kPi * 330.0 * t));
        }
        micro.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float d = dry.process();
        const float w = wet.process();
        const float g = feedback.process();
        const float u = 0.5f * spread.process() + 0.5f;
        for (int i = 0; i < kBlock; ++i) {
            lastL = coreL.process(lineL.process(inL[i] + g * lastL, 0.005f * kRate));
            lastR = coreR.process(lineR.process(inR[i] + g * lastR, 0.012f * kRate));
            ASSERT_EQ(outL[i], w * (u * lastL + (1.0f - u) * lastR) + d * inL[i]) << b << " " << i;
            ASSERT_EQ(outR[i], w * (u * lastR + (1.0f - u) * lastL) + d * inR[i]) << b << " " << i;
        }
    }
}

// With both delays at 0 the paths are not delayed: each line gives back the sample just written, so
// each core hears its input plus g times its own last shifted sample, from one sample to the next.
// Bit for bit against two chromatic cores fed so, with no line between.
TEST(MicroPitch, WithBothDelaysZeroEachCoreHearsItsInputAtOnce) {
    MicroPitch micro(kBlock, kRate);
    micro.setMix(1.0f, true);
    micro.setSpread(1.0f, true);
    micro.setPitchL(40.0f, true);
    micro.setPitchR(-30.0f, true);
    micro.setDlyLeft(0.0f, true);
    micro.setDlyRight(0.0f, true);
    micro.setFeedback(0.6f, true);
    DiatonicPitchShifter coreL(kBlock, kRate, 0.5f), coreR(kBlock, kRate, 0.5f);
    for (DiatonicPitchShifter* core : {&coreL, &coreR}) {
        core->setMode(1);
        core->setWetDry(1.0f, false);
    }
    coreL.setChromaticPitchInterval(0.4f);
    coreR.setChromaticPitchInterval(-0.3f);
    float lastL = 0.0f;
    float lastR = 0.0f;
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 200; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(b * kBlock + i) / kRate;
            inL[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * t));
            inR[i] = static_cast<float>(0.3 * std::sin(2.0 * kPi * 330.0 * t));
        }
        micro.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            lastL = coreL.process(inL[i] + 0.6f * lastL);
            lastR = coreR.process(inR[i] + 0.6f * lastR);
            ASSERT_EQ(outL[i], 1.0f * (1.0f * lastL + 0.0f * lastR) + 0.0f * inL[i]) << b << " " << i;
            ASSERT_EQ(outR[i], 1.0f * (1.0f * lastR + 0.0f * lastL) + 0.0f * inR[i]) << b << " " << i;
        }
    }
}

// Each path's delay glides to value x fs samples with a 0.032 s time constant, one step a sample.
TEST(MicroPitch, EachDelayGlidesWithThirtyTwoMilliseconds) {
    MicroPitch micro(kBlock, kRate);
    micro.setDlyLeft(0.01f, false);
    micro.setDlyRight(0.2f, false);
    SmoothedValue left(0.0f, TimeConstantSec{0.032f}, kRate), right(0.0f, TimeConstantSec{0.032f}, kRate);
    left.setTarget(0.01f * kRate);
    right.setTarget(0.2f * kRate);
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 300; ++b) {
        micro.process(in.data(), in.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            left.process();
            right.process();
        }
        ASSERT_EQ(micro.getDelayLeft(), left.getCurrent()) << b;
        ASSERT_EQ(micro.getDelayRight(), right.getCurrent()) << b;
    }
}

// A delay is taken as it comes: one set past the controls' 0.5 s still reads that far back, so a
// burst comes out half a second later at 1 s than at 0.5 s. Each line holds 120 s (120 fs samples).
TEST(MicroPitch, ADelayPastTheControlsHalfSecondIsTakenAsItComes) {
    {
        const MicroPitch micro(kBlock, kRate);
        EXPECT_EQ(micro.getLeftLine().getMaxDelay(), 5292000u);
        EXPECT_EQ(micro.getRightLine().getMaxDelay(), 5292000u);
    }
    int onset[2] = {-1, -1};
    const float delays[2] = {0.5f, 1.0f};
    for (int k = 0; k < 2; ++k) {
        MicroPitch micro(kBlock, kRate);
        micro.setMix(1.0f, true);
        micro.setSpread(1.0f, true);
        micro.setFeedback(0.0f, true);
        micro.setDlyLeft(delays[k], true);
        micro.setDlyRight(delays[k], true);
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 2 * 44100 / kBlock && onset[k] < 0; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                const int n = b * kBlock + i;
                inL[i] = inR[i] = n < 256 ? 0.5f * std::sin(0.1f * static_cast<float>(n)) : 0.0f;
            }
            micro.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock && onset[k] < 0; ++i) {
                if (std::fabs(outL[i]) > 1e-3f) {
                    onset[k] = b * kBlock + i;
                }
            }
        }
        ASSERT_GE(onset[k], 0) << delays[k];
    }
    EXPECT_NEAR(onset[1] - onset[0], 22050, 64);
}

// A delay that is no finite number, or whose sample count overflows (the largest float, either
// sign), is refused with and without the flag: each delay keeps its last (in its smoother the
// infinity would stay for good).
TEST(MicroPitch, ADelayWithoutAFiniteSampleCountIsRefused) {
    MicroPitch micro(kBlock, kRate);
    micro.setDlyLeft(0.25f, true);
    micro.setDlyRight(0.125f, true);
    const float largest = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float seconds : {largest, -largest, inf, -inf}) {
        for (const bool immediate : {true, false}) {
            micro.setDlyLeft(seconds, immediate);
            micro.setDlyRight(seconds, immediate);
        }
    }
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    micro.process(in.data(), in.data(), outL.data(), outR.data());
    EXPECT_EQ(micro.getDelayLeft(), 0.25f * kRate);
    EXPECT_EQ(micro.getDelayRight(), 0.125f * kRate);
}

// A mix past 0..1 is not held: at 1.5 the wet gain stays 1 and the dry gain goes on along the law
// below 0, so the output is the mix-1 output plus that (inverted) dry share of the input.
TEST(MicroPitch, AMixPastItsEndsGoesOnAlongTheLaw) {
    MicroPitch atOne(kBlock, kRate);
    MicroPitch past(kBlock, kRate);
    atOne.setMix(1.0f, true);
    past.setMix(1.5f, true);
    float dryPast = 0.0f;
    float wetPast = 0.0f;
    MNTaper("t35", 0.5f).calc(1.5f, dryPast, wetPast);
    ASSERT_EQ(wetPast, 1.0f);
    ASSERT_LT(dryPast, -0.01f);
    std::vector<float> in(kBlock), oneL(kBlock), oneR(kBlock), pastL(kBlock), pastR(kBlock);
    for (int b = 0; b < 8; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            in[i] = std::sin(0.03f * static_cast<float>(b * kBlock + i));
        }
        atOne.process(in.data(), in.data(), oneL.data(), oneR.data());
        past.process(in.data(), in.data(), pastL.data(), pastR.data());
        for (int i = 0; i < kBlock; ++i) {
            // A difference of two rounded outputs, not the unit's own sum: it holds to the rounding of
            // the sum, half a float step of an output under 2.
            ASSERT_NEAR(pastL[i] - oneL[i], dryPast * in[i], 2.4e-7f) << b << " " << i;
            ASSERT_NEAR(pastR[i] - oneR[i], dryPast * in[i], 2.4e-7f) << b << " " << i;
        }
    }
}

// The left output after a second of a 220 Hz tone through a 10 ms path with the given feedback.
std::vector<float> feedbackOutput(float amount) {
    MicroPitch micro(kBlock, kRate);
    micro.setMix(1.0f, true);
    micro.setDlyLeft(0.01f, true);
    micro.setDlyRight(0.01f, true);
    micro.setFeedback(amount, true);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 700; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            inL[i] = inR[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * (b * kBlock + i) / kRate));
        }
        micro.process(inL.data(), inR.data(), outL.data(), outR.data());
    }
    return outL;
}

// The feedback is at most 0.95; below it is taken as it comes down to just above -1, where it is
// held (from -1 on each path's loop would keep all it is fed and grow without bound).
TEST(MicroPitch, TheFeedbackIsAtMostNinetyFiveHundredthsAndHeldJustAboveMinusOne) {
    struct Case {
        float amount;
        float actsAs;
        bool same;
    };
    const Case cases[] = {
        {1.0f, 0.95f, true},     // the feedback's own limit
        {0.9f, 0.95f, false},    // under it, taken
        {-0.5f, 0.0f, false},    // a negative feedback is taken
        {-0.97f, -0.95f, false}, // past -0.95, still taken
        {-1.5f, -0.99999994f, true}, // held just above -1
        {-1.0f, -0.99999994f, true}, // -1 itself too
    };
    for (const Case& c : cases) {
        const std::vector<float> out = feedbackOutput(c.amount);
        const std::vector<float> reference = feedbackOutput(c.actsAs);
        if (c.same) {
            EXPECT_EQ(out, reference) << c.amount;
        } else {
            EXPECT_NE(out, reference) << c.amount;
        }
    }
}

// The dry and wet levels, the feedback and the spread glide once a block with 3.2 ms.
TEST(MicroPitch, TheLevelsFeedbackAndSpreadGlideWith3Point2MsAtTheBlockRate) {
    const MicroPitch micro(kBlock, kRate);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const auto weight = [&](float seconds) { return SmoothedValue(TimeConstantSec{seconds}, blockRate).getInputWeight(); };
    for (int which = 0; which < 4; ++which) {
        EXPECT_EQ(micro.getGlideWeight(which), weight(0.0032f)) << which;
        EXPECT_NE(micro.getGlideWeight(which), weight(0.00315f)) << which;
        EXPECT_NE(micro.getGlideWeight(which), weight(0.00325f)) << which;
    }
}

// The delays, the feedback, the mix and the spread jump with the init flag and glide without it; the
// pitches take a new whole cent the same with either flag.
TEST(MicroPitch, EachFlaggedSetterJumpsWithTheFlagAndGlidesWithout) {
    const auto make = [] {
        auto m = std::make_unique<MicroPitch>(kBlock, kRate);
        m->setPitchL(30.0f, true);
        m->setPitchR(-20.0f, true);
        m->setDlyLeft(0.005f, true);
        m->setDlyRight(0.012f, true);
        m->setFeedback(0.3f, true);
        m->setMix(0.5f, true);
        m->setSpread(0.5f, true);
        return m;
    };
    const auto run = [](MicroPitch& m, int b) {
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(b * kBlock + i) / kRate;
            inL[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 220.0 * t));
            inR[static_cast<std::size_t>(i)] = static_cast<float>(0.3 * std::sin(2.0 * kPi * 330.0 * t));
        }
        m.process(inL.data(), inR.data(), outL.data(), outR.data());
        outL.insert(outL.end(), outR.begin(), outR.end());
        return outL;
    };
    const struct {
        const char* what;
        void (*set)(MicroPitch&, bool);
        double arrived;
    } rows[] = {{"left delay", [](MicroPitch& m, bool f) { m.setDlyLeft(0.0173f, f); }, -1.0},
                {"right delay", [](MicroPitch& m, bool f) { m.setDlyRight(0.0437f, f); }, -1.0},
                {"feedback", [](MicroPitch& m, bool f) { m.setFeedback(0.8f, f); }, -1.0},
                // the mix's smoother ends an ulp from the jumped one's (6e-8 seen); the spread's
                // glide lands on the jumped bits
                {"mix", [](MicroPitch& m, bool f) { m.setMix(0.9f, f); }, 5e-7},
                {"spread", [](MicroPitch& m, bool f) { m.setSpread(1.0f, f); }, 0.0}};
    for (const auto& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.what, make, row.set, run, 200, 200, row.arrived, 80);
    }
    initflag::expectFlagIgnored("left pitch", make, [](MicroPitch& m, bool f) { m.setPitchL(45.0f, f); }, run, 200, 40);
    initflag::expectFlagIgnored("right pitch", make, [](MicroPitch& m, bool f) { m.setPitchR(-7.0f, f); }, run, 200, 40);
}

TEST(MicroPitch, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, 0.5f, -3.0f, 4.0f, nan, std::numeric_limits<float>::infinity(), 1e30f};
    MicroPitch micro(kBlock, kRate);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    int n = 0;
    for (float v : values) {
        micro.setPitchL(50.0f * v, false);
        micro.setPitchR(-50.0f * v, true);
        micro.setDlyLeft(0.5f * v, false);
        micro.setDlyRight(0.25f * v, true);
        micro.setFeedback(v, false);
        micro.setMix(v, true);
        micro.setSpread(std::isfinite(v) && std::fabs(v) < 10.0f ? v : 0.5f, false);
        AllocationCounter allocations;
        for (int b = 0; b < 200; ++b) {
            for (int i = 0; i < kBlock; ++i, ++n) {
                inL[i] = (n / 4000) % 2 == 1 ? std::sin(0.04f * static_cast<float>(n)) : 0.0f;
                inR[i] = -inL[i];
            }
            micro.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << v;
                ASSERT_LT(std::fabs(outL[i]) + std::fabs(outR[i]), 100.0f) << v;
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
}

} // namespace
