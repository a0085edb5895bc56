#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "KnobbedAmpChecks.h"

#include "amp/Corvint/CorvintAmp6L6Blue.h"
#include "amp/Corvint/CorvintAmp6L6BlueHalf.h"
#include "amp/Corvint/CorvintAmp6L6Green.h"
#include "amp/Corvint/CorvintAmp6L6GreenHalf.h"
#include "amp/Corvint/CorvintAmp6L6Red.h"
#include "amp/Corvint/CorvintAmp6L6RedHalf.h"
#include "amp/common/CorvintPowerAmp.h"
#include "amp/common/CorvintPreampBlocks.h"
#include "amp/common/CorvintPreamps.h"

namespace {

using namespace knobbedamp;

template <typename Amp> Setters<Amp> controls() {
    return {&Amp::setGain,   &Amp::setLow,      &Amp::setMid,      &Amp::setHigh,
            &Amp::setVolume, &Amp::setPresence, &Amp::setResonance};
}

template <typename Amp> void initialise(Amp& amp, float value = 0.5f) {
    knobbedamp::initialise(amp, controls<Amp>(), value);
}

template <typename Amp> class CorvintChannelTest : public ::testing::Test {};
using Channels = ::testing::Types<CorvintAmp6L6Blue, CorvintAmp6L6BlueHalf, CorvintAmp6L6Green, CorvintAmp6L6GreenHalf,
                                  CorvintAmp6L6Red, CorvintAmp6L6RedHalf>;
TYPED_TEST_SUITE(CorvintChannelTest, Channels);

TYPED_TEST(CorvintChannelTest, PlaysAndSilenceSettlesToSilence) {
    TypeParam amp(kBlock, kRate);
    initialise(amp);
    const std::vector<float> loud = play(amp, 100);
    EXPECT_TRUE(allFinite(loud));
    EXPECT_GT(peakOf(loud), 0.05f);
    EXPECT_LT(peakOf(loud), 2.0f);
    const std::vector<float> quiet = play(amp, 2000, 0.0f);
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
}

TYPED_TEST(CorvintChannelTest, OppositeInputsPlayAsSilence) {
    TypeParam opposite(kBlock, kRate), silent(kBlock, kRate);
    initialise(opposite);
    initialise(silent);
    std::vector<float> outL(kBlock), outR(kBlock), silentL(kBlock), silentR(kBlock);
    const std::vector<float> zeros(kBlock, 0.0f);
    for (int b = 0; b < 50; ++b) {
        const std::vector<float> left = noiseBlock(b);
        std::vector<float> right = left;
        for (float& x : right) {
            x = -x;
        }
        opposite.process(left.data(), right.data(), outL.data(), outR.data());
        silent.process(zeros.data(), zeros.data(), silentL.data(), silentR.data());
        ASSERT_EQ(outL, silentL);
        ASSERT_EQ(outR, silentL);
        for (float y : outL) {
            ASSERT_EQ(y, 0.0f) << "silence stays silence";
        }
    }
}

TYPED_TEST(CorvintChannelTest, EveryKnobMovesTheSoundAndIsHeldToItsRange) {
    TypeParam reference(kBlock, kRate);
    initialise(reference);
    const std::vector<float> base = play(reference, 40);
    for (auto setter : controls<TypeParam>()) {
        TypeParam moved(kBlock, kRate), low(kBlock, kRate), below(kBlock, kRate), notANumber(kBlock, kRate),
            high(kBlock, kRate), above(kBlock, kRate);
        for (TypeParam* amp : {&moved, &low, &below, &notANumber, &high, &above}) {
            initialise(*amp);
        }
        (moved.*setter)(0.9f, true);
        EXPECT_GT(maxDifference(play(moved, 40), base), 1e-4);
        (low.*setter)(0.0f, true);
        (below.*setter)(-2.0f, true);
        (notANumber.*setter)(std::numeric_limits<float>::quiet_NaN(), true);
        const std::vector<float> atZero = play(low, 20);
        EXPECT_EQ(play(below, 20), atZero);
        EXPECT_EQ(play(notANumber, 20), atZero);
        (high.*setter)(1.0f, true);
        (above.*setter)(1.5f, true);
        EXPECT_EQ(play(above, 20), play(high, 20));
    }
}

TYPED_TEST(CorvintChannelTest, ImmediateJumpsAndFalseGlides) {
    // A quiet input, so that the saturated stages do not hide the first block's difference. The knobs
    // glide for 3.2 ms, but the sag envelope (193 ms release) and the couplings remember the glide's
    // path: 1.5 s later the two have met.
    expectJumpsAndGlides(controls<TypeParam>(), 0.02f, 1, 1000);
}

TYPED_TEST(CorvintChannelTest, AThirteenSampleBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample(controls<TypeParam>(), 1e-6f);
}

TYPED_TEST(CorvintChannelTest, ResetRestartsTheStagesAndKeepsTheKnobs) {
    TypeParam kept(kBlock, kRate), reset(kBlock, kRate);
    initialise(kept);
    initialise(reset);
    play(kept, 50);
    play(reset, 50);
    reset.reset();
    EXPECT_NE(play(kept, 1, 0.5f, 50), play(reset, 1, 0.5f, 50));
    play(kept, 1000, 0.5f, 51);
    play(reset, 1000, 0.5f, 51);
    const std::vector<float> a = play(kept, 1, 0.5f, 1051), b = play(reset, 1, 0.5f, 1051);
    EXPECT_LT(maxDifference(a, b), 2e-3 * std::max(0.1f, peakOf(a)));
}

TYPED_TEST(CorvintChannelTest, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded(controls<TypeParam>(), 5.0f);
}

// Each channel's preamp, as the channel builds it.
template <typename Amp> struct ChannelPreamp;
template <> struct ChannelPreamp<CorvintAmp6L6Blue> { using type = CorvintBluePreamp; };
template <> struct ChannelPreamp<CorvintAmp6L6BlueHalf> { using type = CorvintBluePreamp; };
template <> struct ChannelPreamp<CorvintAmp6L6Green> { using type = CorvintGreenPreamp; };
template <> struct ChannelPreamp<CorvintAmp6L6GreenHalf> { using type = CorvintGreenPreamp; };
template <> struct ChannelPreamp<CorvintAmp6L6Red> { using type = CorvintRedPreamp; };
template <> struct ChannelPreamp<CorvintAmp6L6RedHalf> { using type = CorvintRedPreamp; };

// The block is its steps: the inputs' mean, the channel's preamp, the power amp (its impedance curve
// off), times the channel's output gain, to both outputs; rebuilt from a preamp and a power amp built,
// reset and set as the channel builds and sets them, bit for bit, the inputs apart and all seven knobs
// gliding from block 6 (and again from block 30), 80 blocks.
TYPED_TEST(CorvintChannelTest, TheBlockIsItsStepsBitForBit) {
    TypeParam amp(kBlock, kRate);
    typename ChannelPreamp<TypeParam>::type preamp(kBlock, kRate);
    CorvintPowerAmp power(kBlock, kRate);
    preamp.reset();
    power.reset();
    power.setSpeakerImpedanceEnable(0);
    const auto setKnobs = [&](const std::array<float, 7>& k, bool immediate) {
        amp.setGain(k[0], immediate);
        amp.setLow(k[1], immediate);
        amp.setMid(k[2], immediate);
        amp.setHigh(k[3], immediate);
        amp.setVolume(k[4], immediate);
        amp.setPresence(k[5], immediate);
        amp.setResonance(k[6], immediate);
        preamp.setGain(k[0], immediate);
        preamp.tonePots().setLow(k[1], immediate);
        preamp.tonePots().setMid(k[2], immediate);
        preamp.tonePots().setHigh(k[3], immediate);
        preamp.tonePots().setVolume(k[4], immediate);
        power.setPresence(k[5], immediate);
        power.setResonance(k[6], immediate);
    };
    setKnobs({0.6f, 0.3f, 0.7f, 0.4f, 0.6f, 0.5f, 0.3f}, true);
    std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
    for (int b = 0; b < 80; ++b) {
        if (b == 6) {
            setKnobs({0.9f, 0.8f, 0.1f, 0.9f, 0.8f, 0.9f, 0.8f}, false);
        }
        if (b == 30) {
            setKnobs({0.2f, 0.5f, 0.6f, 0.1f, 0.4f, 0.2f, 1.0f}, false);
        }
        const std::vector<float> inL = noiseBlock(b);
        const std::vector<float> inR = noiseBlock(1000 + b, kBlock, 0.3f);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = (inL[i] + inR[i]) * 0.5f;
        }
        preamp.process(w.data(), w.data());
        power.process(w.data(), w.data());
        for (float& v : w) {
            v *= TypeParam::kOutputGain;
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

template <typename Full, typename Half> void expectHalfPlaysAsFull() {
    Full full(kBlock, kRate);
    Half half(kBlock, kRate);
    initialise(full, 0.6f);
    initialise(half, 0.6f);
    EXPECT_EQ(play(full, 60), play(half, 60));
    EXPECT_EQ(Full::kOutputGain, Half::kOutputGain);
}

TEST(CorvintChannels, EachHalfFormPlaysExactlyAsItsFullForm) {
    expectHalfPlaysAsFull<CorvintAmp6L6Blue, CorvintAmp6L6BlueHalf>();
    expectHalfPlaysAsFull<CorvintAmp6L6Green, CorvintAmp6L6GreenHalf>();
    expectHalfPlaysAsFull<CorvintAmp6L6Red, CorvintAmp6L6RedHalf>();
}

TEST(CorvintChannels, AnEmptyBlockSizeBuildsAndDoesNothing) {
    CorvintAmp6L6Red amp(0, kRate);
    initialise(amp);
    float l = 7.0f, r = 7.0f;
    amp.process(&l, &r, &l, &r);
    EXPECT_EQ(l, 7.0f);
    EXPECT_EQ(r, 7.0f);
}

// The Low, Mid and High knobs through their tapers into each channel's passive stack with its volume
// pot (the Volume knob and the other two at 0.5), in dB: the circuit's response through the bilinear
// transform at the host rate, worked once by nodal analysis from its parts (those of
// amp/common/tools/passivenetworks.py), before the stack's output scale (and, on Red, before its fixed
// 50 Hz shelf and first-order section). The stacks meet them within 0.02 dB.
struct ChannelTables {
    std::vector<amptest::ResponseRow> low, mid, high;
};
const ChannelTables kBlueTables = {{{100.0, -36.17, -21.03, -17.28},
                                    {500.0, -30.92, -29.69, -31.04},
                                    {2000.0, -25.09, -25.76, -25.81},
                                    {5000.0, -27.92, -28.03, -28.04}},
                                   {{100.0, -21.56, -21.03, -20.56},
                                    {500.0, -32.57, -29.69, -27.52},
                                    {2000.0, -26.82, -25.76, -24.86},
                                    {5000.0, -28.72, -28.03, -27.47}},
                                   {{100.0, -19.91, -21.03, -22.04},
                                    {500.0, -26.52, -29.69, -30.24},
                                    {2000.0, -35.98, -25.76, -20.89},
                                    {5000.0, -43.08, -28.03, -22.43}}};
const ChannelTables kGreenTables = {{{100.0, -36.68, -19.87, -17.90},
                                     {500.0, -28.91, -30.92, -32.07},
                                     {2000.0, -21.13, -21.61, -21.63},
                                     {5000.0, -22.25, -22.33, -22.33}},
                                    {{100.0, -20.06, -19.87, -19.67},
                                     {500.0, -34.77, -30.92, -28.42},
                                     {2000.0, -22.40, -21.61, -20.94},
                                     {5000.0, -22.91, -22.33, -21.85}},
                                    {{100.0, -18.62, -19.87, -21.00},
                                     {500.0, -27.40, -30.92, -28.45},
                                     {2000.0, -34.41, -21.61, -16.41},
                                     {5000.0, -38.88, -22.33, -16.52}}};
const ChannelTables kRedTables = {{{100.0, -24.08, -17.16, -14.39},
                                   {500.0, -20.68, -19.36, -20.43},
                                   {2000.0, -16.82, -17.05, -17.12},
                                   {5000.0, -15.88, -15.93, -15.94}},
                                  {{100.0, -18.77, -17.16, -16.39},
                                   {500.0, -23.28, -19.36, -17.83},
                                   {2000.0, -20.65, -17.05, -15.91},
                                   {5000.0, -18.60, -15.93, -15.05}},
                                  {{100.0, -16.32, -17.16, -17.91},
                                   {500.0, -18.44, -19.36, -19.68},
                                   {2000.0, -20.90, -17.05, -13.69},
                                   {5000.0, -21.18, -15.93, -11.90}}};

// gainDb(stack, hz) of a stack with its Low, Mid, High and Volume pots at 0.5 but for `knob` (0 Low,
// 1 Mid, 2 High) at `position`.
template <typename Stack, typename Make> double stackDb(Make make, int knob, float position, double hz) {
    Stack stack = make();
    CorvintTonePots& pots = stack.pots();
    pots.setLow(knob == 0 ? position : 0.5f, true);
    pots.setMid(knob == 1 ? position : 0.5f, true);
    pots.setHigh(knob == 2 ? position : 0.5f, true);
    pots.setVolume(0.5f, true);
    return amptest::stageGainDb([&](float* b) { stack.process(b, b); }, kBlock, kRate, hz);
}

const char* const kKnobNames[] = {"low", "mid", "high"};

const std::vector<amptest::ResponseRow>& rowsOf(const ChannelTables& t, int knob) {
    return knob == 0 ? t.low : knob == 1 ? t.mid : t.high;
}

// Blue and Green meet their tables times their scales; Red, whose fixed sections only shift the
// table, meets what each knob's ends add over its middle.
TEST(CorvintTonestacks, ToneKnobsShapeTheResponseAsTheirNetworksDo) {
    for (int knob = 0; knob < 3; ++knob) {
        amptest::expectStageResponseTable(
            kKnobNames[knob], rowsOf(kBlueTables, knob),
            [&](float position, double hz) {
                const auto make = [] {
                    return CorvintTonestack(kBlock, kRate, tables::kCorvintBlueTonestackTapers,
                                            corvintBlueTonestackPolynomials, 0.7922);
                };
                return stackDb<CorvintTonestack>(make, knob, position, hz) - 20.0 * std::log10(0.7922);
            },
            0.02);
        amptest::expectStageResponseTable(
            kKnobNames[knob], rowsOf(kGreenTables, knob),
            [&](float position, double hz) {
                const auto make = [] {
                    return CorvintTonestack(kBlock, kRate, tables::kCorvintGreenTonestackTapers,
                                            corvintGreenTonestackPolynomials, 0.9505);
                };
                return stackDb<CorvintTonestack>(make, knob, position, hz) - 20.0 * std::log10(0.9505);
            },
            0.02);
        amptest::expectResponseTable(
            kKnobNames[knob], rowsOf(kRedTables, knob),
            [&](float position, double hz) {
                return stackDb<CorvintRedTonestack>([] { return CorvintRedTonestack(kBlock, kRate); }, knob, position,
                                                    hz);
            },
            0.02);
    }
}

// A channel as the table check builds it: (block size, rate, level); it takes no level.
template <typename Channel> struct Built : Channel {
    Built(int blockSize, float sampleRate, float) : Channel(blockSize, sampleRate) {}
};

// Through the whole channel, every other knob at 0.5, at a level where the triodes are linear enough: what
// a knob's ends add over its middle, within the 0.02 dB that the two-decimal figures hold to.
template <typename Channel> void expectChannelTables(const ChannelTables& t, double level) {
    using Amp = Built<Channel>;
    amptest::expectToneKnobTables<Amp>(
        {{"low", &Amp::setLow, t.low}, {"mid", &Amp::setMid, t.mid}, {"high", &Amp::setHigh, t.high}},
        [](Amp& amp) { initialise(amp); }, amptest::Stereo{}, kBlock, kRate, level, 0.02);
}

TEST(CorvintChannels, ToneKnobsShapeTheChannelsAsTheirNetworksDo) {
    expectChannelTables<CorvintAmp6L6Blue>(kBlueTables, 1e-5);
    expectChannelTables<CorvintAmp6L6Green>(kGreenTables, 1e-5);
    expectChannelTables<CorvintAmp6L6Red>(kRedTables, 1e-5);
}

} // namespace
