#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "FilterTestSignals.h"
#include "InitFlagChecks.h"

#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "filter/FiveBandParamEQ/FiveBandParamEQ.h"
#include "filter/LoFi/LoFi.h"
#include "tables/LoFiTables.h"

// The drive, mix, depth, profile and noise knobs take the init flag; the two rates and the shaper
// switch take the value alone.
static_assert(std::is_same_v<decltype(&LoFi::setMix), void (LoFi::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LoFi::setWobbleDepth), void (LoFi::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LoFi::setWobbleRate), void (LoFi::*)(float)>);
static_assert(std::is_same_v<decltype(&LoFi::setDropoutDepth), void (LoFi::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LoFi::setDropoutRate), void (LoFi::*)(float)>);
static_assert(std::is_same_v<decltype(&LoFi::setProfile), void (LoFi::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LoFi::setNoiseLevel), void (LoFi::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LoFi::setDrive), void (LoFi::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&LoFi::setDriveType), void (LoFi::*)(bool)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The unit's initialisation: every knob at 0.5, tanh drive.
void initialise(LoFi& lofi) {
    lofi.setMix(0.5f, true);
    lofi.setWobbleDepth(0.5f, true);
    lofi.setWobbleRate(0.5f);
    lofi.setDropoutDepth(0.5f, true);
    lofi.setDropoutRate(0.5f);
    lofi.setProfile(0.5f, true);
    lofi.setNoiseLevel(0.5f, true);
    lofi.setDrive(0.5f, true);
    lofi.setDriveType(false);
}

using filtertest::noise;

TEST(LoFi, KnobsAtHalfTravelAndTheRateSettersSkipRepeatedHundredths) {
    // As built, before any knob: both rates stand at 1 Hz and each setter's last accepted hundredth
    // is 1, so a first knob of 0.015 or 0.019 (the hundredth 1) is skipped and 0.025 is taken.
    {
        LoFi fresh(kBlock, kRate);
        EXPECT_EQ(fresh.getWobbleRateHz(), 1.0f);
        EXPECT_EQ(fresh.getDropoutRateHz(), 1.0f);
        fresh.setWobbleRate(0.015f);
        fresh.setDropoutRate(0.019f);
        EXPECT_EQ(fresh.getWobbleRateHz(), 1.0f);
        EXPECT_EQ(fresh.getDropoutRateHz(), 1.0f);
        fresh.setWobbleRate(0.025f);
        fresh.setDropoutRate(0.025f);
        EXPECT_EQ(fresh.getWobbleRateHz(), 0.2f + 0.05f * 1.2f);
        EXPECT_EQ(fresh.getDropoutRateHz(), StandardTaper("t30").calc(0.025f) * 75.6f + 4.4f);
    }
    // The drive is built on the sine shaper (the unit's default then picks tanh): a fresh LoFi runs
    // as one set to sine, not as one set to tanh (heard once the delay lines, some 6 ms, pass it on).
    {
        const auto run = [](int driveType) {
            LoFi lofi(kBlock, kRate);
            lofi.setMix(1.0f, true);
            lofi.setDrive(1.0f, true);
            if (driveType >= 0) {
                lofi.setDriveType(driveType == 1);
            }
            std::vector<float> left(16 * kBlock), right(16 * kBlock);
            for (std::size_t i = 0; i < left.size(); ++i) {
                left[i] = right[i] = 0.8f * std::sin(0.05f * static_cast<float>(i));
            }
            for (std::size_t b = 0; b < 16; ++b) {
                float* l = left.data() + b * kBlock;
                float* r = right.data() + b * kBlock;
                lofi.process(l, r, l, r);
            }
            return left;
        };
        const std::vector<float> built = run(-1);
        EXPECT_EQ(built, run(1));
        EXPECT_NE(built, run(0));
    }
    LoFi lofi(kBlock, kRate);
    initialise(lofi);
    EXPECT_FLOAT_EQ(lofi.getDryTarget(), 1.0f);
    EXPECT_FLOAT_EQ(lofi.getWetTarget(), 1.0f);
    EXPECT_FLOAT_EQ(lofi.getWobbleRateHz(), 1.4f);
    EXPECT_NEAR(lofi.getDropoutRateHz(), 27.08f, 1e-3f);
    EXPECT_FLOAT_EQ(lofi.getDropoutFloorTarget(), 0.5f);
    EXPECT_NEAR(lofi.getProfileEq().getLevelDB(), 5.0f, 1e-5f);
    EXPECT_NEAR(lofi.getWobbleDepthTarget(), 0.3f, 0.05f);
    EXPECT_NEAR(lofi.getDriveGain(), 12.5f, 0.05f);
    EXPECT_NEAR(20.0f * std::log10(lofi.getDriveOutputTarget()), -14.5f, 0.05f);
    lofi.setWobbleRate(0.501f); // the same hundredth: nothing changes
    EXPECT_FLOAT_EQ(lofi.getWobbleRateHz(), 1.4f);
    lofi.setWobbleRate(0.509f); // still 0.50: the hundredths are cut, not rounded
    EXPECT_FLOAT_EQ(lofi.getWobbleRateHz(), 1.4f);
    lofi.setWobbleRate(0.51f);
    EXPECT_NEAR(lofi.getWobbleRateHz(), 1.4f + 0.02f * 8.6f, 1e-4f);
    // The wobble rate runs 0.2 Hz to 1.4 Hz over the first half of the knob and on to 10 Hz.
    for (const auto& [knob, hz] : {std::pair{0.0f, 0.2f}, {0.25f, 0.8f}, {0.75f, 5.7f}, {1.0f, 10.0f}}) {
        lofi.setWobbleRate(knob);
        EXPECT_NEAR(lofi.getWobbleRateHz(), hz, 1e-5f) << knob;
    }
    lofi.setDropoutRate(0.509f); // still 0.50
    EXPECT_NEAR(lofi.getDropoutRateHz(), 27.08f, 1e-3f);
    // The dropout rate is "t30" of the knob times 75.6 plus 4.4 Hz: 4.4 to 80 Hz.
    const StandardTaper t30("t30");
    for (float knob : {0.0f, 0.25f, 0.8f, 1.0f}) {
        lofi.setDropoutRate(knob);
        EXPECT_EQ(lofi.getDropoutRateHz(), t30.calc(knob) * 75.6f + 4.4f) << knob;
    }
    lofi.setDropoutRate(0.0f);
    lofi.setDropoutRate(0.01f);
    lofi.setDropoutRate(0.0f);
    EXPECT_FLOAT_EQ(lofi.getDropoutRateHz(), 4.4f);
    lofi.setDropoutRate(1.0f);
    EXPECT_FLOAT_EQ(lofi.getDropoutRateHz(), 80.0f);
    lofi.setMix(1.0f, true);
    EXPECT_FLOAT_EQ(lofi.getDryTarget(), 0.0f);
    EXPECT_FLOAT_EQ(lofi.getWetTarget(), 1.0f);
    // Below half the wet share is "t35" of twice the mix, above half the dry share "t35" of twice
    // the rest; the other share stays 1.
    const StandardTaper t35("t35");
    lofi.setMix(0.2f, true);
    EXPECT_FLOAT_EQ(lofi.getDryTarget(), 1.0f);
    EXPECT_EQ(lofi.getWetTarget(), t35.calc(0.4f));
    lofi.setMix(0.85f, true);
    EXPECT_NEAR(lofi.getDryTarget(), t35.calc(0.3f), 1e-6f);
    EXPECT_FLOAT_EQ(lofi.getWetTarget(), 1.0f);
}

TEST(LoFi, MixZeroPassesTheInputUnchanged) {
    LoFi lofi(kBlock, kRate);
    initialise(lofi);
    lofi.setMix(0.0f, true);
    for (int b = 0; b < 20; ++b) {
        const std::vector<float> in = noise(kBlock, 3u + static_cast<unsigned>(b));
        std::vector<float> left(in), right(in);
        lofi.process(left.data(), right.data(), left.data(), right.data());
        ASSERT_EQ(left, in) << b;
        ASSERT_EQ(right, in) << b;
    }
}

// The last step mixes the profiled path with the input as it came: left wet x profiled + dry x in,
// right dry x in + wet x profiled. A twin at mix 1 (dry 0, wet 1) gives the profiled path alone:
// the path before the mix does not depend on the mix.
TEST(LoFi, TheBlockEndsInTheWetAndDryMixOfTheProfiledPathAndTheInput) {
    for (const float mix : {0.2f, 0.8f}) { // a wet share below 1, then a dry share below 1
        SCOPED_TRACE(mix);
        LoFi mixed(kBlock, kRate), wetOnly(kBlock, kRate);
        initialise(mixed);
        initialise(wetOnly);
        mixed.setMix(mix, true);
        wetOnly.setMix(1.0f, true);
        ASSERT_EQ(wetOnly.getDryTarget(), 0.0f);
        ASSERT_EQ(wetOnly.getWetTarget(), 1.0f);
        const float dry = mixed.getDryTarget();
        const float wet = mixed.getWetTarget();
        ASSERT_LT(dry * wet, 1.0f);
        ASSERT_GT(dry * wet, 0.0f);
        for (int b = 0; b < 20; ++b) {
            const std::vector<float> inL = noise(kBlock, 40u + static_cast<unsigned>(b));
            const std::vector<float> inR = noise(kBlock, 90u + static_cast<unsigned>(b));
            std::vector<float> outL(kBlock), outR(kBlock), pathL(kBlock), pathR(kBlock);
            mixed.process(inL.data(), inR.data(), outL.data(), outR.data());
            wetOnly.process(inL.data(), inR.data(), pathL.data(), pathR.data());
            for (std::size_t i = 0; i < inL.size(); ++i) {
                ASSERT_EQ(outL[i], wet * pathL[i] + dry * inL[i]) << b << " " << i;
                ASSERT_EQ(outR[i], dry * inR[i] + wet * pathR[i]) << b << " " << i;
            }
        }
    }
}

// A mix set without immediate glides: the dry and wet shares each follow a 49.73592 Hz smoother at
// the block rate, stepped once a block (mix 0.5 to 1: the dry share falls from 1 toward 0, the wet
// share stays 1; then back to 0, where the wet share falls and the dry share rises to 1).
TEST(LoFi, TheMixGlidesOnceABlockThroughA49Point73592HzSmootherAtTheBlockRate) {
    LoFi gliding(kBlock, kRate), wetOnly(kBlock, kRate);
    initialise(gliding);
    initialise(wetOnly);
    wetOnly.setMix(1.0f, true);
    SmoothedValue dry(49.73592f, kRate / kBlock), wet(49.73592f, kRate / kBlock);
    dry.setTarget(1.0f, true);
    wet.setTarget(1.0f, true);
    for (int b = 0; b < 60; ++b) {
        if (b == 0) {
            gliding.setMix(1.0f, false);
            dry.setTarget(0.0f, false);
        }
        if (b == 30) {
            gliding.setMix(0.0f, false);
            dry.setTarget(1.0f, false);
            wet.setTarget(0.0f, false);
        }
        const std::vector<float> inL = noise(kBlock, 140u + static_cast<unsigned>(b));
        const std::vector<float> inR = noise(kBlock, 190u + static_cast<unsigned>(b));
        std::vector<float> outL(kBlock), outR(kBlock), pathL(kBlock), pathR(kBlock);
        gliding.process(inL.data(), inR.data(), outL.data(), outR.data());
        wetOnly.process(inL.data(), inR.data(), pathL.data(), pathR.data());
        const float d = dry.process();
        const float w = wet.process();
        ASSERT_GT(d, 0.0f) << b;
        ASSERT_LT(d, 1.0f) << b;
        for (std::size_t i = 0; i < inL.size(); ++i) {
            ASSERT_EQ(outL[i], w * pathL[i] + d * inL[i]) << b << " " << i;
            ASSERT_EQ(outR[i], d * inR[i] + w * pathR[i]) << b << " " << i;
        }
    }
}

// The profile knob: 0 is the flat profile, k/6 is profile k exactly (every value as stored, bit for
// bit, as the EQ's bands take it), between them the frequencies morph geometrically and the gains
// linearly.
TEST(LoFi, TheProfileKnobMorphsThroughTheStoredProfiles) {
    LoFi lofi(kBlock, kRate);
    for (int k = 0; k <= 6; ++k) {
        lofi.setProfile(static_cast<float>(k) / 6.0f, true);
        const tables::LoFiProfile& stored = tables::kLoFiProfiles[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < 13; ++i) {
            EXPECT_EQ(lofi.getCurrentProfile()[i], stored[i]) << k << " " << i;
        }
        const FiveBandParamEQ& eq = lofi.getProfileEq();
        EXPECT_EQ(eq.getFilter1Frequency(), stored[0]) << k;
        EXPECT_EQ(eq.getFilter2GainDB(), stored[3]) << k;
        EXPECT_EQ(eq.getFilter3Frequency(), stored[5]) << k;
        EXPECT_EQ(eq.getFilter4GainDB(), stored[9]) << k;
        EXPECT_EQ(eq.getFilter5Frequency(), stored[11]) << k;
    }
    lofi.setProfile(0.25f, true); // halfway between profiles 1 and 2
    EXPECT_NEAR(lofi.getCurrentProfile()[0], std::sqrt(303.0f * 1780.0f), 0.05f);
    EXPECT_NEAR(lofi.getCurrentProfile()[9], (7.77f + 10.2f) / 2.0f, 1e-4f);
    EXPECT_NEAR(lofi.getCurrentProfile()[1], (0.82f + 0.85f) / 2.0f, 1e-6f);     // Q1 linearly
    EXPECT_NEAR(lofi.getCurrentProfile()[8], std::sqrt(1140.0f * 6250.0f), 0.01f); // f4 geometrically
    {
        // Halfway between profiles 3 and 4: each of the five frequencies geometric, each gain and Q linear.
        LoFi between(kBlock, kRate);
        between.setProfile(7.0f / 12.0f, true);
        const std::array<float, 13>& p = between.getCurrentProfile();
        const std::array<float, 13> expected{std::sqrt(352.0f * 126.0f), (1.71f + 0.97f) / 2.0f, 1350.0f, -7.0f, 0.71f,
                                             4250.0f, 7.5f, 0.71f, 1140.0f, 0.0f, 0.71f, std::sqrt(7580.0f * 1380.0f),
                                             (0.61f + 0.97f) / 2.0f};
        for (std::size_t i = 0; i < 13; ++i) {
            EXPECT_NEAR(p[i], expected[i], 2e-6f * std::fabs(expected[i]) + 1e-5f) << i;
        }
    }
    const FiveBandParamEQ& eq = lofi.getProfileEq();
    EXPECT_NEAR(eq.getFilter4GainDB(), (7.77f + 10.2f) / 2.0f, 1e-4f);
    EXPECT_EQ(eq.getFilter1Q(), 0.707f); // the cut bands keep their Q
    EXPECT_EQ(eq.getFilter5Q(), 0.707f);
    // The level follows the knob through its eleven points: halfway between 6 and 9 dB here, and at
    // 0.75 halfway between 4.4 and 9.5 dB.
    EXPECT_NEAR(eq.getLevelDB(), 7.5f, 1e-5f);
    lofi.setProfile(0.75f, true);
    EXPECT_NEAR(eq.getLevelDB(), 6.95f, 1e-5f);
    lofi.setProfile(7.0f, true); // held at 1
    EXPECT_EQ(lofi.getCurrentProfile()[11], 375.0f);
    EXPECT_NEAR(eq.getLevelDB(), 4.0f, 1e-6f);
    lofi.setProfile(-1.0f, true); // held at 0: the flat profile at 0 dB
    EXPECT_EQ(lofi.getCurrentProfile()[0], 10.0f);
    EXPECT_EQ(lofi.getCurrentProfile()[11], 22000.0f);
    EXPECT_NEAR(eq.getLevelDB(), 0.0f, 1e-6f);
}

// The processor's tape and profile path formed from its parts, sample for sample, for a LoFi set up
// by initialise() with the mix at 1 (its output is then the profile equaliser's output alone): the
// slow 0.2765 Hz wobble and the 5 / 5.1 Hz flutters sweep 4.73..7.65 ms (each limit ms x fs / 1000
// rounded once from double; flutter weight 0.07); the random wow, drawn from the 32-bit xorshift
// (13, 17, 5) from state 1 at each wrap of its phase with a new rate between 0.5 and 2 times the
// wobble rate, smoothed at 4.44 Hz Q 0.707, adds up to 40.2 ms times the depth, which glides over
// 0.3 s; each delay is held within 0 .. 0.49 x fs; the dropout value, drawn from a second xorshift at
// the dropout rate and smoothed at 40 Hz Q 0.707, dips the level toward its floor. The signal around
// them: a +15 dB 5 kHz Q 0.707 pre-emphasis, the drive (tanh, or sine with the drive type on) and the
// -15 dB de-emphasis into the delay lines, hiss (a uniform draw per channel through an 813 Hz Q 0.7
// high-pass and a 3471 Hz Q 0.7 low-pass) at the noise gain, and the profile equaliser of the same
// block size over each block. Each block leaves its samples' delays and dropout gains here, so a test
// reads them from the reference while the unit's output, bit for bit the reference's, shows that the
// unit ran the same ones.
class LoFiReference {
public:
    LoFiReference(const LoFi& lofi, int block, float rate)
        : rate(rate), eq(block, rate), preLeft(15.0f, 5000.0f, 0.707f, rate), preRight(15.0f, 5000.0f, 0.707f, rate),
          deLeft(-15.0f, 5000.0f, 0.707f, rate), deRight(-15.0f, 5000.0f, 0.707f, rate),
          hissHighLeft(0.0f, 813.0f, 0.7f, rate), hissHighRight(0.0f, 813.0f, 0.7f, rate),
          hissLowLeft(0.0f, 3471.0f, 0.7f, rate), hissLowRight(0.0f, 3471.0f, 0.7f, rate), hiss(-1.0f, 1.0f),
          lineLeft(static_cast<std::size_t>(0.5f * rate), FractionalDelay::kLinear),
          lineRight(static_cast<std::size_t>(0.5f * rate), FractionalDelay::kLinear), noiseGain(49.73592f, rate),
          depth(TimeConstantSec{0.3f}, rate), floor(SmoothedValue::kDefaultCutoffHz, rate),
          slow(0.2765f, 0.0f, rate, 1.0f, 0.0f), leftFlutter(5.0f, 0.0f, rate, 1.0f, 0.0f),
          rightFlutter(5.1f, 0.0f, rate, 1.0f, 0.0f), wowSmoother(0.0f, 4.44f, 0.707f, rate),
          dropoutSmoother(0.0f, 40.0f, 0.707f, rate), wobbleRate(lofi.getWobbleRateHz()),
          wowIncrement(wobbleRate / rate), dropoutIncrement(lofi.getDropoutRateHz() / rate),
          shortest(static_cast<float>(4.73 * static_cast<double>(rate) / 1000.0)),
          longest(static_cast<float>(7.65 * static_cast<double>(rate) / 1000.0)),
          span(static_cast<float>(40.2 * static_cast<double>(rate) / 1000.0)),
          tapeLeft(static_cast<std::size_t>(block)), tapeRight(tapeLeft), delaysLeft(tapeLeft), delaysRight(tapeLeft),
          gains(tapeLeft) {
        eq.setLevelDB(0.0f, true);
        eq.setFilter1Type(0);
        eq.setFilter1Order(1);
        eq.setFilter2Type(2);
        eq.setFilter3Type(2);
        eq.setFilter4Type(3);
        eq.setFilter5Type(4);
        eq.setFilter5Order(1);
        eq.setFilter1Bypass(false, true);
        eq.setFilter2Bypass(false, true);
        eq.setFilter3Bypass(false, true);
        eq.setFilter4Bypass(false, true);
        eq.setFilter5Bypass(false, true);
        const std::array<float, 13>& p = lofi.getCurrentProfile();
        eq.setFilter1Frequency(p[0], true);
        eq.setFilter1Q(p[1], true);
        eq.setFilter2Frequency(p[2], true);
        eq.setFilter2Q(p[4], true);
        eq.setFilter2GainDB(p[3], true);
        eq.setFilter3Frequency(p[5], true);
        eq.setFilter3Q(p[7], true);
        eq.setFilter3GainDB(p[6], true);
        eq.setFilter4Frequency(p[8], true);
        eq.setFilter4Q(p[10], true);
        eq.setFilter4GainDB(p[9], true);
        eq.setFilter5Frequency(p[11], true);
        eq.setFilter5Q(p[12], true);
        eq.setLevelDB(lofi.getProfileEq().getLevelDB(), true);
        noiseDb.init({-90.0f, -60.0f, -30.0f});
        TaperPiecewiseLinear driveGainTaper, driveOutputDb;
        driveGainTaper.init({1.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f});
        driveOutputDb.init({0.0f, -12.0f, -13.0f, -16.0f, -16.0f, -16.0f});
        driveGain = driveGainTaper.calc(0.5f);
        driveOutput = std::pow(10.0f, driveOutputDb.calc(0.5f) / 20.0f);
        setNoiseLevel(0.5f, true);
        setWobbleDepth(0.5f, true);
        setDropoutDepth(0.5f, true);
    }

    // The knobs as the unit's setters map them.
    void setWobbleDepth(float knob, bool immediate) { depth.setTarget(t30.calc(knob), immediate); }
    void setDropoutDepth(float knob, bool immediate) { floor.setTarget(1.0f - t50.calc(knob), immediate); }
    void setNoiseLevel(float knob, bool immediate) {
        noiseGain.setTarget(std::pow(10.0f, noiseDb.calc(t30r.calc(knob)) / 20.0f), immediate);
    }
    // false the hyperbolic tangent, true the sine.
    void setDriveType(bool sine) { sineDrive = sine; }

    // One block of the unit's block size into the equaliser's output.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
        const auto shape = [this](float x) { return sineDrive ? std::sin(x) : std::tanh(x); };
        const auto draw = [](std::uint32_t& state) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return static_cast<float>(state & 0x7fffffffu) * 0x1.0p-30f - 1.0f;
        };
        for (std::size_t at = 0; at < tapeLeft.size(); ++at) {
            const float d = depth.process();
            const float f = floor.process();
            const float s = slow.process();
            wowPhase += wowIncrement;
            if (wowPhase >= 1.0f) {
                wowPhase -= 1.0f;
                wowValue = draw(wowState);
                const float u2 = draw(wowState);
                wowIncrement = (wobbleRate * (0.5f + 0.75f * (u2 + 1.0f)) + wobbleRate) / rate;
            }
            dropoutPhase += dropoutIncrement;
            if (dropoutPhase >= 1.0f) {
                dropoutPhase -= 1.0f;
                dropoutValue = draw(dropoutState);
            }
            const float wander = wowSmoother.processSample(wowValue);
            const float smoothDropout = dropoutSmoother.processSample(dropoutValue);
            const float wow = (span * (wander + 1.0f) / 2.0f) * d;
            const auto delay = [&](float flutter) {
                return std::clamp(shortest + (longest - shortest) * (0.07f * flutter + s + 1.0f) / 2.0f + wow, 0.0f,
                                  0.49f * rate);
            };
            delaysLeft[at] = delay(leftFlutter.process());
            delaysRight[at] = delay(rightFlutter.process());
            gains[at] = (smoothDropout + 1.0f) * (1.0f - f) / 2.0f + f;
            const float drivenLeft = deLeft.processSample(shape(driveGain * preLeft.processSample(inLeft[at])) * driveOutput);
            const float drivenRight = deRight.processSample(shape(driveGain * preRight.processSample(inRight[at])) * driveOutput);
            const float hissInLeft = hiss.next();
            const float hissInRight = hiss.next();
            const float n = noiseGain.process();
            const float hissLeft = n * hissLowLeft.processSample(hissHighLeft.processSample(hissInLeft));
            const float hissRight = n * hissLowRight.processSample(hissHighRight.processSample(hissInRight));
            tapeLeft[at] = gains[at] * (lineLeft.process(drivenLeft, delaysLeft[at]) + hissLeft);
            tapeRight[at] = gains[at] * (lineRight.process(drivenRight, delaysRight[at]) + hissRight);
        }
        eq.process(tapeLeft.data(), tapeRight.data(), outLeft, outRight);
    }

private:
    float rate;
    FiveBandParamEQ eq;
    SVHighShelf preLeft, preRight, deLeft, deRight;
    SVHpf hissHighLeft, hissHighRight;
    SVLpf hissLowLeft, hissLowRight;
    RandomUniform hiss;
    FractionalDelay lineLeft, lineRight;
    TaperPiecewiseLinear noiseDb;
    const StandardTaper t30r{"t30r"}, t30{"t30"}, t50{"t50"};
    SmoothedValue noiseGain, depth, floor;
    LfoSine slow, leftFlutter, rightFlutter;
    SVLpf wowSmoother, dropoutSmoother;
    float driveGain = 0.0f, driveOutput = 0.0f;
    bool sineDrive = false;
    std::uint32_t wowState = 1u, dropoutState = 1u;
    float wobbleRate;
    float wowPhase = 0.0f, wowIncrement, wowValue = 0.0f;
    float dropoutPhase = 0.0f, dropoutIncrement, dropoutValue = 0.0f;
    float shortest, longest, span;
    std::vector<float> tapeLeft, tapeRight;

public:
    // The delays (samples) and the dropout gains of the last block's samples.
    std::vector<float> delaysLeft, delaysRight, gains;
};

// A LoFi as the unit sets it up, with the mix at 1 (and another profile where one is given), and its
// reference.
struct LoFiPair {
    explicit LoFiPair(int block = kBlock, float rate = kRate, float profile = 0.5f)
        : lofi(block, rate), reference(ready(lofi, profile), block, rate) {}
    static LoFi& ready(LoFi& lofi, float profile) {
        initialise(lofi);
        lofi.setMix(1.0f, true);
        lofi.setProfile(profile, true);
        return lofi;
    }
    // One block of a sine on each side through both; the unit's output must be the reference's, bit
    // for bit.
    void run(int firstSample, float amplitude = 0.3f) {
        const std::size_t n = static_cast<std::size_t>(lofi.getBlockSize());
        std::vector<float> left(n), right(n), expectedLeft(n), expectedRight(n);
        for (std::size_t j = 0; j < n; ++j) {
            const float i = static_cast<float>(firstSample) + static_cast<float>(j);
            left[j] = amplitude * std::sin(0.031f * i);
            right[j] = 0.7f * amplitude * std::sin(0.017f * i);
        }
        reference.process(left.data(), right.data(), expectedLeft.data(), expectedRight.data());
        lofi.process(left.data(), right.data(), left.data(), right.data());
        ASSERT_EQ(left, expectedLeft) << "block from sample " << firstSample;
        ASSERT_EQ(right, expectedRight) << "block from sample " << firstSample;
    }
    LoFi lofi;
    LoFiReference reference;
};

TEST(LoFi, WobbleDepthAndDropoutDepthSetHowFarTheDelayAndTheLevelMove) {
    struct Case {
        const char* name;
        float wobbleDepth;
        float dropoutDepth;
        float minDelayMs;
        float maxDelayMs;
        float minGain;
        float maxGain;
    };
    const float flutterExcess = 0.035f * (7.65f - 4.73f); // 7 % flutter on top of the slow sine
    const Case cases[] = {
        {"no wow, no dropouts", 0.0f, 0.0f, 4.73f - flutterExcess, 7.65f + flutterExcess, 1.0f, 1.0f},
        // The dropout smoother is a second-order low-pass: its steps overshoot by a few per cent.
        {"full wow, full dropouts", 1.0f, 1.0f, 4.73f - flutterExcess, 7.65f + 40.2f + flutterExcess, -0.05f, 1.05f},
    };
    for (const Case& c : cases) {
        LoFiPair pair;
        pair.lofi.setWobbleDepth(c.wobbleDepth, true);
        pair.reference.setWobbleDepth(c.wobbleDepth, true);
        pair.lofi.setDropoutDepth(c.dropoutDepth, true);
        pair.reference.setDropoutDepth(c.dropoutDepth, true);
        float lowDelay = 1e9f, highDelay = 0.0f, lowGain = 1e9f, highGain = -1e9f;
        for (int b = 0; b < static_cast<int>(8.0f * kRate) / kBlock; ++b) {
            ASSERT_NO_FATAL_FAILURE(pair.run(b * kBlock)) << c.name;
            for (const std::vector<float>* delays : {&pair.reference.delaysLeft, &pair.reference.delaysRight}) {
                for (float d : *delays) {
                    lowDelay = std::min(lowDelay, d * 1000.0f / kRate);
                    highDelay = std::max(highDelay, d * 1000.0f / kRate);
                }
            }
            for (float g : pair.reference.gains) {
                lowGain = std::min(lowGain, g);
                highGain = std::max(highGain, g);
            }
        }
        EXPECT_GE(lowDelay, c.minDelayMs) << c.name;
        EXPECT_LE(highDelay, c.maxDelayMs) << c.name;
        EXPECT_GE(lowGain, c.minGain - 1e-6f) << c.name;
        EXPECT_LE(highGain, c.maxGain + 1e-6f) << c.name;
        if (c.wobbleDepth == 0.0f) {
            EXPECT_LT(lowDelay, 4.73f + 0.3f) << c.name; // the slow sine spans the sweep
            EXPECT_GT(highDelay, 7.65f - 0.3f) << c.name;
            EXPECT_EQ(lowGain, 1.0f) << c.name;
        } else {
            EXPECT_GT(highDelay, 7.65f + 5.0f) << c.name; // the random wow lengthens the delay
            EXPECT_LT(lowGain, 0.4f) << c.name;           // and the level dips well down
        }
    }
}

// A dropout rate far outside its travel, played for a while and then set back to 0, leaves the
// dropouts as they were: the level still swings over most of its range, as it does for a twin that
// never saw the rate. Far above (a knob of 40, some 1e29 Hz, or 100, where "t30" is infinite, for a
// block) it does not stay near its middle with a new target drawn every sample; below 0 Hz (a knob
// of -1, -12.6 Hz, for 136 s) it does not stand still, the phase gone too far down for 4.4 Hz to
// bring it back. The level is read off the wet output of a steady 1 kHz sine (no wow, no hiss), as
// the loudest and the quietest peak of its 512-sample windows.
TEST(LoFi, ADropoutRateFarOutsideItsTravelLeavesTheDropoutsAsTheyWere) {
    constexpr int block = 4096;
    constexpr int window = 512;
    const struct {
        float knob;
        int blocks;
    } cases[] = {{0.0f, 0}, {40.0f, 1}, {100.0f, 1}, {-1.0f, 6'000'000 / block}};
    for (const auto& c : cases) {
        LoFi lofi(block, kRate);
        initialise(lofi);
        lofi.setMix(1.0f, true);
        lofi.setNoiseLevel(0.0f, true);
        lofi.setWobbleDepth(0.0f, true);
        lofi.setDropoutDepth(1.0f, true);
        std::vector<float> left(block, 0.0f), right(block, 0.0f);
        lofi.setDropoutRate(c.knob);
        for (int b = 0; b < c.blocks; ++b) {
            lofi.process(left.data(), right.data(), left.data(), right.data());
        }
        lofi.setDropoutRate(0.0f);
        float quietest = 1e9f, loudest = 0.0f;
        for (int b = 0; b < static_cast<int>(4.0f * kRate) / block; ++b) {
            for (int i = 0; i < block; ++i) {
                const float t = static_cast<float>(b * block + i) / kRate;
                left[static_cast<std::size_t>(i)] = 0.3f * std::sin(6.2831853f * 1000.0f * t);
            }
            right = left;
            lofi.process(left.data(), right.data(), left.data(), right.data());
            for (int w = 0; w < block; w += window) {
                float peak = 0.0f;
                for (int i = w; i < w + window; ++i) {
                    peak = std::max(peak, std::fabs(left[static_cast<std::size_t>(i)]));
                }
                quietest = std::min(quietest, peak);
                loudest = std::max(loudest, peak);
            }
        }
        ASSERT_GT(loudest, 0.01f) << c.knob;
        EXPECT_LT(quietest, 0.5f * loudest) << c.knob; // the level swings over most of its range
    }
}

// A wobble depth far past its travel ("t30" of 10) asks for a wow of many seconds: each side's delay
// is held at 0.49 x fs (21609 samples at 44.1 kHz), and the lines, half a second long, play a burst
// back that late, not sooner. Below its travel the wow shortens the delay, down to 0 and no further.
TEST(LoFi, TheDelayIsHeldAtFortyNineHundredthsOfTheRateAndTheLinesReachIt) {
    LoFi lofi(kBlock, kRate);
    initialise(lofi);
    lofi.setMix(1.0f, true);
    lofi.setDropoutDepth(0.0f, true); // no level dips
    lofi.setNoiseLevel(0.0f, true);   // hiss at -90 dB
    LoFiReference reference(lofi, kBlock, kRate);
    reference.setDropoutDepth(0.0f, true);
    reference.setNoiseLevel(0.0f, true);
    lofi.setWobbleDepth(10.0f, true);
    reference.setWobbleDepth(10.0f, true);
    const float ceiling = 0.49f * kRate;
    const int held = static_cast<int>(ceiling);
    ASSERT_EQ(held, 21609);
    float before = 0.0f, after = 0.0f;
    const std::vector<float> ceilings(kBlock, ceiling);
    for (int b = 0; b < (held + 1000) / kBlock; ++b) {
        std::vector<float> left(kBlock, 0.0f), right(kBlock, 0.0f), expectedLeft(kBlock), expectedRight(kBlock);
        if (b == 0) {
            for (int i = 0; i < kBlock; ++i) {
                left[static_cast<std::size_t>(i)] = right[static_cast<std::size_t>(i)] =
                    0.5f * std::sin(2.0f * 3.14159265f * 1000.0f * static_cast<float>(i) / kRate);
            }
        }
        reference.process(left.data(), right.data(), expectedLeft.data(), expectedRight.data());
        lofi.process(left.data(), right.data(), left.data(), right.data());
        // The unit runs the reference's delays, every one at the ceiling: its output is the
        // reference's, bit for bit.
        ASSERT_EQ(reference.delaysLeft, ceilings) << b;
        ASSERT_EQ(reference.delaysRight, ceilings) << b;
        ASSERT_EQ(left, expectedLeft) << b;
        ASSERT_EQ(right, expectedRight) << b;
        for (int i = 0; i < kBlock; ++i) {
            const float level = std::max(std::fabs(left[static_cast<std::size_t>(i)]), std::fabs(right[static_cast<std::size_t>(i)]));
            float& peak = b * kBlock + i < held - 8 ? before : after;
            peak = std::max(peak, level);
        }
    }
    EXPECT_LT(before, 1e-3f);
    EXPECT_GT(after, 0.02f);

    // A wobble depth below its travel gives a wow that shortens the delay: where it would fall below 0
    // it is held at 0, on both sides.
    LoFiPair shortened;
    shortened.lofi.setWobbleDepth(-10.0f, true);
    shortened.reference.setWobbleDepth(-10.0f, true);
    float lowest = 1e9f;
    for (int b = 0; b < static_cast<int>(8.0f * kRate) / kBlock; ++b) {
        ASSERT_NO_FATAL_FAILURE(shortened.run(b * kBlock));
        for (const std::vector<float>* delays : {&shortened.reference.delaysLeft, &shortened.reference.delaysRight}) {
            lowest = std::min(lowest, *std::min_element(delays->begin(), delays->end()));
        }
    }
    EXPECT_EQ(lowest, 0.0f);
}

TEST(LoFi, InPlaceEqualsSeparateBuffersAndTheDriveGlidesInBlockSteps) {
    LoFi inPlace(kBlock, kRate);
    LoFi separate(kBlock, kRate);
    initialise(inPlace);
    initialise(separate);
    inPlace.setDrive(1.0f, false);
    separate.setDrive(1.0f, false);
    for (int b = 0; b < 50; ++b) {
        const std::vector<float> in = noise(kBlock, 20u + static_cast<unsigned>(b));
        std::vector<float> left(in), right(in), outLeft(kBlock), outRight(kBlock);
        inPlace.process(left.data(), right.data(), left.data(), right.data());
        separate.process(in.data(), in.data(), outLeft.data(), outRight.data());
        ASSERT_EQ(left, outLeft) << b;
        ASSERT_EQ(right, outRight) << b;
    }
    // 50 steps of a smoother made for 49.73592 Hz at the sample rate: 30 % of the way from 12.5 to
    // 25, and the output gain as far from -14.5 dB towards -16 dB (as factors).
    const double step = 1.0 - std::exp(-2.0 * 3.141592653589793 * 49.73592 / kRate);
    const double reached = 1.0 - std::pow(1.0 - step, 50.0);
    // Both laws in double against the float smoothers' 50 steps: apart by their rounding (1.0e-6 and
    // 2.4e-7 seen).
    EXPECT_NEAR(inPlace.getDriveGain(), 12.5 + 12.5 * reached, 5e-6);
    const double outputFrom = std::pow(10.0, -14.5 / 20.0), outputTo = std::pow(10.0, -16.0 / 20.0);
    EXPECT_NEAR(inPlace.getDriveOutput(), outputFrom + (outputTo - outputFrom) * reached, 1e-6);
}

TEST(LoFi, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float values[] = {kNaN, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f};
    for (float v : values) {
        for (bool sine : {false, true}) {
            LoFi lofi(kBlock, kRate);
            lofi.setMix(v, true);
            lofi.setWobbleDepth(v, true);
            lofi.setWobbleRate(v);
            lofi.setDropoutDepth(v, false);
            lofi.setDropoutRate(v);
            lofi.setProfile(v, false);
            lofi.setNoiseLevel(v, true);
            lofi.setDrive(v, true);
            lofi.setDriveType(sine);
            const std::vector<float> in = noise(kBlock, 4u);
            std::vector<float> left(in), right(in);
            float peak = 0.0f;
            AllocationCounter allocations;
            for (int b = 0; b < 200; ++b) {
                std::copy(in.begin(), in.end(), left.begin());
                std::copy(in.begin(), in.end(), right.begin());
                lofi.process(left.data(), right.data(), left.data(), right.data());
                for (float y : left) {
                    peak = std::isfinite(y) ? std::fmax(peak, std::fabs(y)) : std::numeric_limits<float>::infinity();
                }
            }
            EXPECT_EQ(allocations.count(), 0u);
            EXPECT_LT(peak, 50.0f) << v << " sine " << sine;
        }
    }
}

// The tape's delay limits are ms x fs / 1000 samples, each the float nearest its quotient at every
// rate: 4.73 ms is 52.1719017 samples at 11,030 Hz and 7.65 ms 84.3641968 at 11,028 Hz, not the float
// step beside them that a float product and division give (at 44,100, 48,000 and 96,000 Hz the two
// agree). With no wobble depth there is no wow and each delay runs between the two limits alone; the
// unit's output, sample by sample, is that of the reference running those delays.
TEST(LoFi, TheDelayLimitsAreTheNearestFloatsToTheirSampleCounts) {
    for (const float rate : {44100.0f, 48000.0f, 96000.0f, 11030.0f, 11028.0f}) {
        // Profile 4, a band from 126 Hz to 1380 Hz, well inside half of every rate here.
        LoFiPair pair(1, rate, 4.0f / 6.0f);
        pair.lofi.setWobbleDepth(0.0f, true);
        pair.reference.setWobbleDepth(0.0f, true);
        const double fs = static_cast<double>(rate);
        const float shortest = static_cast<float>(4.73 * fs / 1000.0);
        const float longest = static_cast<float>(7.65 * fs / 1000.0);
        LfoSine slow(0.2765f, 0.0f, rate, 1.0f, 0.0f), leftFlutter(5.0f, 0.0f, rate, 1.0f, 0.0f),
            rightFlutter(5.1f, 0.0f, rate, 1.0f, 0.0f);
        for (int i = 0; i < 1000; ++i) {
            ASSERT_NO_FATAL_FAILURE(pair.run(i)) << rate << " Hz";
            const float s = slow.process();
            const auto delay = [&](float flutter) {
                return shortest + (longest - shortest) * (0.07f * flutter + s + 1.0f) / 2.0f;
            };
            ASSERT_EQ(pair.reference.delaysLeft[0], delay(leftFlutter.process())) << rate << " Hz, sample " << i;
            ASSERT_EQ(pair.reference.delaysRight[0], delay(rightFlutter.process())) << rate << " Hz, sample " << i;
        }
    }
}

// The processor sample for sample against its reference (above), in one-sample blocks with the tanh
// drive and in blocks of 64 with the sine drive; within each run the wobble and dropout depths go to
// 1 after a second, the noise to its top after two, and the drive type flips half way through the
// third second. The wobble depth, the dropout floor and the noise gain still step once a sample in
// the blocks of 64 (the drive and the mix stand still here), and the reference's equaliser, of the
// same block size, takes each block's tape samples at once, so both passes hold the unit to the
// reference's bits.
TEST(LoFi, TheDriveTapeAndHissRunTheirSourcesAndFilters) {
    for (const auto& pass : {std::pair{false, 1}, std::pair{true, kBlock}}) {
        const bool sine = pass.first;
        const int block = pass.second;
        SCOPED_TRACE(sine ? "sine drive, 64-sample blocks" : "tanh drive, one-sample blocks");
        LoFiPair pair(block, kRate);
        pair.lofi.setDriveType(sine);
        pair.reference.setDriveType(sine);
        EXPECT_EQ(pair.lofi.getWobbleRateHz(), 1.4f);
        EXPECT_NEAR(pair.lofi.getDropoutRateHz(), 0.3f * 75.6f + 4.4f, 1e-3f);
        const int total = 3 * static_cast<int>(kRate) / block * block;
        for (int i0 = 0; i0 < total; i0 += block) {
            // A knob moves at the start of the block that holds its sample.
            const auto due = [i0, block](int at) { return at >= i0 && at < i0 + block; };
            if (due(static_cast<int>(kRate))) {
                pair.lofi.setWobbleDepth(1.0f, false);
                pair.lofi.setDropoutDepth(1.0f, false);
                pair.reference.setWobbleDepth(1.0f, false);
                pair.reference.setDropoutDepth(1.0f, false);
            }
            if (due(2 * static_cast<int>(kRate))) {
                pair.lofi.setNoiseLevel(1.0f, false); // -30 dB
                pair.reference.setNoiseLevel(1.0f, false);
            }
            if (due(5 * static_cast<int>(kRate) / 2)) {
                pair.lofi.setDriveType(!sine);
                pair.reference.setDriveType(!sine);
            }
            ASSERT_NO_FATAL_FAILURE(pair.run(i0));
        }
    }
}

} // namespace

// A NaN knob plays as a knob at 0, knob by knob from the unit's settings: the tapers' hold lets a
// NaN through, so each setter reads it as 0 before it maps it.
TEST(LoFi, ANaNKnobPlaysAsZero) {
    struct Row {
        const char* name;
        void (*set)(LoFi&, float);
    };
    static constexpr Row rows[] = {
        {"mix", [](LoFi& l, float x) { l.setMix(x, true); }},
        {"wobble depth", [](LoFi& l, float x) { l.setWobbleDepth(x, true); }},
        {"wobble rate", [](LoFi& l, float x) { l.setWobbleRate(x); }},
        {"dropout depth", [](LoFi& l, float x) { l.setDropoutDepth(x, true); }},
        {"dropout rate", [](LoFi& l, float x) { l.setDropoutRate(x); }},
        {"profile", [](LoFi& l, float x) { l.setProfile(x, true); }},
        {"noise level", [](LoFi& l, float x) { l.setNoiseLevel(x, true); }},
        {"drive", [](LoFi& l, float x) { l.setDrive(x, true); }},
    };
    for (const Row& row : rows) {
        LoFi atNaN(kBlock, kRate), atZero(kBlock, kRate);
        initialise(atNaN);
        initialise(atZero);
        row.set(atNaN, kNaN);
        row.set(atZero, 0.0f);
        for (int b = 0; b < 40; ++b) {
            const std::vector<float> inL = noise(kBlock, 500u + static_cast<unsigned>(b));
            const std::vector<float> inR = noise(kBlock, 900u + static_cast<unsigned>(b));
            std::vector<float> nanL(kBlock), nanR(kBlock), zeroL(kBlock), zeroR(kBlock);
            atNaN.process(inL.data(), inR.data(), nanL.data(), nanR.data());
            atZero.process(inL.data(), inR.data(), zeroL.data(), zeroR.data());
            ASSERT_EQ(nanL, zeroL) << row.name << ", block " << b;
            ASSERT_EQ(nanR, zeroR) << row.name << ", block " << b;
        }
    }
}

// Each flagged knob, moved from the unit's 0.5 after a warm-up: with the flag the new value is heard
// in the next block, without it the knob is still on its way there, and the glide arrives.
TEST(LoFi, EachFlaggedKnobJumpsWithTheFlagAndGlidesWithout) {
    struct Row {
        const char* name;
        void (LoFi::*set)(float, bool);
        float to;
        int lookBlocks;
        double arrived; // negative: the wobble's glide leaves the line's read point behind for good
    };
    // The drive is heard only once the line's delay has come round, and its glide leaves a
    // trace in the slow filters after it that is still fading 300 blocks on (3.4e-3 seen). The mix's
    // and the dropout depth's glides land on the jumped values' bits; the noise level's and the
    // profile's twins stay apart by the rounding the glide left in the states (1.2e-7 at most seen).
    static constexpr Row rows[] = {{"mix", &LoFi::setMix, 1.0f, 1, 0.0},
                                   {"wobble depth", &LoFi::setWobbleDepth, 1.0f, 1, -1.0},
                                   {"dropout depth", &LoFi::setDropoutDepth, 1.0f, 1, 0.0},
                                   {"noise level", &LoFi::setNoiseLevel, 1.0f, 1, 5e-7},
                                   {"drive", &LoFi::setDrive, 1.0f, 40, 1e-2},
                                   {"profile", &LoFi::setProfile, 1.0f, 1, 5e-7}};
    const auto make = [] {
        auto lofi = std::make_unique<LoFi>(kBlock, kRate);
        initialise(*lofi);
        return lofi;
    };
    const auto run = [](LoFi& lofi, int b) {
        const std::vector<float> inL = noise(kBlock, 300u + static_cast<unsigned>(b));
        const std::vector<float> inR = noise(kBlock, 700u + static_cast<unsigned>(b));
        std::vector<float> out(2 * kBlock);
        lofi.process(inL.data(), inR.data(), out.data(), out.data() + kBlock);
        return out;
    };
    for (const Row& row : rows) {
        initflag::expectJumpsAndGlideArrives(
            row.name, make, [&row](LoFi& lofi, bool immediate) { (lofi.*row.set)(row.to, immediate); }, run, 20,
            300, row.arrived, row.lookBlocks);
    }
}
