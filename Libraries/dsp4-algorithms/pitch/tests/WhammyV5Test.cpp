#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "dsp4-math/SmoothedValue.h"
#include "pitch/DiatonicPitch/DiatonicPitchShifter.h"
#include "pitch/WhammyV5/WhammyV5Classic.h"
#include "pitch/WhammyV5/WhammyV5Detune.h"
#include "pitch/WhammyV5/WhammyV5Harmony.h"

// The harmony's setters take the value and the init flag; its block, reset and read-backs stand so.
static_assert(std::is_same_v<decltype(&WhammyV5Harmony::setMix), void (WhammyV5Harmony::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&WhammyV5Harmony::setPitch), void (WhammyV5Harmony::*)(int, bool)>);
static_assert(std::is_same_v<decltype(&WhammyV5Harmony::setPedal), void (WhammyV5Harmony::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&WhammyV5Harmony::process),
                             void (WhammyV5Harmony::*)(const float*, const float*, float*, float*)>);
static_assert(std::is_same_v<decltype(&WhammyV5Harmony::reset), void (WhammyV5Harmony::*)()>);
static_assert(std::is_same_v<decltype(&WhammyV5Harmony::getMix), float (WhammyV5Harmony::*)() const>);
static_assert(std::is_same_v<decltype(&WhammyV5Harmony::getPedal), float (WhammyV5Harmony::*)() const>);
static_assert(std::is_same_v<decltype(&WhammyV5Harmony::getPitchIndex), int (WhammyV5Harmony::*)() const>);
static_assert(std::is_same_v<decltype(&WhammyV5Harmony::getInterval),
                             std::pair<float, float> (WhammyV5Harmony::*)(int) const>);
// The pitch shifter's setters take the value alone (its first settings glide as a set does); the
// detune's range takes the name alone and its pedal the value and the init flag.
static_assert(std::is_same_v<decltype(&WhammyV5Classic::setPitch), void (WhammyV5Classic::*)(int)>);
static_assert(std::is_same_v<decltype(&WhammyV5Classic::setPedal), void (WhammyV5Classic::*)(float)>);
static_assert(std::is_same_v<decltype(&WhammyV5Classic::initPitch), void (WhammyV5Classic::*)(int)>);
static_assert(std::is_same_v<decltype(&WhammyV5Classic::initPedal), void (WhammyV5Classic::*)(float)>);
static_assert(std::is_same_v<decltype(&WhammyV5Classic::reset), void (WhammyV5Classic::*)()>);
static_assert(std::is_same_v<decltype(&WhammyV5Classic::getPedal), float (WhammyV5Classic::*)() const>);
static_assert(std::is_same_v<decltype(&WhammyV5Classic::getPitchInterval), std::string (WhammyV5Classic::*)() const>);
static_assert(std::is_same_v<decltype(&WhammyV5Detune::setPitch), void (WhammyV5Detune::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&WhammyV5Detune::setPedal), void (WhammyV5Detune::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&WhammyV5Detune::setMix), void (WhammyV5Detune::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&WhammyV5Detune::initPitch), void (WhammyV5Detune::*)(const std::string&)>);
static_assert(std::is_same_v<decltype(&WhammyV5Detune::initPedal), void (WhammyV5Detune::*)(float)>);
static_assert(std::is_same_v<decltype(&WhammyV5Detune::initMix), void (WhammyV5Detune::*)(float)>);
static_assert(std::is_same_v<decltype(&WhammyV5Detune::reset), void (WhammyV5Detune::*)()>);
static_assert(std::is_same_v<decltype(&WhammyV5Detune::getMix), float (WhammyV5Detune::*)() const>);
static_assert(std::is_same_v<decltype(&WhammyV5Detune::getPedal), float (WhammyV5Detune::*)() const>);
static_assert(std::is_same_v<decltype(&WhammyV5Detune::getPitchInterval), std::string (WhammyV5Detune::*)() const>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

float semitonesOf(const DiatonicPitchShifter& core) {
    return 12.0f * std::log2(core.getTargetRatio());
}

// Block b of two steady tones, 196 Hz on the left and 311 Hz on the right, at two levels.
void fillTwoTones(int b, std::vector<float>& left, std::vector<float>& right) {
    for (int i = 0; i < kBlock; ++i) {
        const double t = static_cast<double>(b * kBlock + i) / kRate;
        left[i] = static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * 196.0 * t));
        right[i] = static_cast<float>(0.2 * std::sin(2.0 * 3.141592653589793 * 311.0 * t));
    }
}

// Every pitch position at full pedal: its interval name and its whole shift in cents.
TEST(WhammyV5Classic, EachPitchPositionShiftsByItsInterval) {
    struct Case {
        const char* name;
        float cents;
    };
    const Case intervals[10] = {{"Dive Bomb", -3600.0f}, {"-Oct2", -2400.0f}, {"-Oct", -1200.0f}, {"-5th", -700.0f},
                                {"-4th", -500.0f},       {"-2nd", -200.0f},   {"+4th", 500.0f},   {"+5th", 700.0f},
                                {"+Oct", 1200.0f},       {"+Oct2", 2400.0f}};
    for (int position = 0; position < 10; ++position) {
        WhammyV5Classic whammy(kBlock, kRate);
        whammy.setPedal(1.0f);
        whammy.setPitch(position);
        EXPECT_EQ(whammy.getPitchInterval(), intervals[position].name) << position;
        EXPECT_NEAR(100.0f * semitonesOf(whammy.getShifter()), intervals[position].cents, 0.05f) << position;
    }
}

// Every harmony index: the lower interval at pedal 0 and the upper one at pedal 1, in cents.
TEST(WhammyV5Harmony, EachIndexSweepsFromItsLowerToItsUpperInterval) {
    const float pairs[9][2] = {{200.0f, 400.0f},   {300.0f, 400.0f},   {400.0f, 500.0f},
                               {500.0f, 700.0f},   {700.0f, 900.0f},   {700.0f, 1000.0f},
                               {-500.0f, -300.0f}, {-700.0f, -500.0f}, {-1200.0f, 1200.0f}};
    for (int index = 0; index < 9; ++index) {
        for (int end = 0; end < 2; ++end) {
            WhammyV5Harmony harmony(kBlock, kRate);
            harmony.setPedal(static_cast<float>(end), true);
            harmony.setPitch(index, true);
            EXPECT_NEAR(100.0f * semitonesOf(harmony.getShifter()), pairs[index][end], 0.05f)
                << index << " pedal " << end;
        }
    }
}

// The pedal taper (5^p - 1)/4 gives 0.309017 of the interval at mid-travel.
TEST(WhammyV5Classic, ThePedalSweepsTheShiftFromNoneToTheInterval) {
    struct Case {
        int pitch;
        float pedal;
        const char* expectedInterval;
        float expectedPedal;
        float expectedSemitones;
    };
    const Case cases[] = {
        {0, 1.0f, "Dive Bomb", 1.0f, -36.0f},
        {0, 0.0f, "Dive Bomb", 0.0f, 0.0f},
        {8, 0.5f, "+Oct", 0.5f, 3.708204f},
        {2, 0.5f, "-Oct", 0.5f, -3.708204f},
        // (5^p - 1)/4 between the ends: slow from the heel, fastest towards the toe.
        {8, 0.1f, "+Oct", 0.1f, 0.523857f},
        {8, 0.25f, "+Oct", 0.25f, 1.486046f},
        {8, 0.75f, "+Oct", 0.75f, 7.031105f},
        {8, 0.9f, "+Oct", 0.9f, 9.770099f},
        {9, 1.0f, "+Oct2", 1.0f, 24.0f},
        {3, 1.0f, "-5th", 1.0f, -7.0f},
        {1, 1.0f, "-Oct2", 1.0f, -24.0f},
        {4, 1.0f, "-4th", 1.0f, -5.0f},
        {5, 1.0f, "-2nd", 1.0f, -2.0f},
        {6, 1.0f, "+4th", 1.0f, 5.0f},
        {7, 1.0f, "+5th", 1.0f, 7.0f},
        {42, 1.0f, "+Oct", 1.0f, 12.0f}, // an unknown index is "+Oct"
        {-1, 1.0f, "+Oct", 1.0f, 12.0f},
        {0, 1.5f, "Dive Bomb", 0.0f, 0.0f}, // out of range: pedal 0, no shift
        {8, -0.5f, "+Oct", 0.0f, 0.0f},     // below the heel as well
        {0, std::numeric_limits<float>::quiet_NaN(), "Dive Bomb", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        WhammyV5Classic whammy(kBlock, kRate);
        whammy.setPedal(c.pedal);
        whammy.setPitch(c.pitch); // re-applies the stored pedal through the new interval
        EXPECT_EQ(whammy.getPitchInterval(), c.expectedInterval) << c.pitch;
        EXPECT_EQ(whammy.getPedal(), c.expectedPedal) << c.pitch << " " << c.pedal;
        EXPECT_NEAR(semitonesOf(whammy.getShifter()), c.expectedSemitones, 5e-4f) << c.pitch << " " << c.pedal;
        if (c.pedal == 0.5f) {
            // Mid-travel is 0.309017 of the interval, to its sixth place.
            EXPECT_NEAR(semitonesOf(whammy.getShifter()) / (c.expectedSemitones / 3.708204f * 12.0f), 0.309017f, 5e-7f)
                << c.pitch;
        }
        // The unit's first settings take the same path.
        WhammyV5Classic initialised(kBlock, kRate);
        initialised.initPedal(c.pedal);
        initialised.initPitch(c.pitch);
        EXPECT_EQ(initialised.getPitchInterval(), c.expectedInterval) << c.pitch;
        EXPECT_EQ(initialised.getPedal(), c.expectedPedal) << c.pitch << " " << c.pedal;
        EXPECT_EQ(initialised.getShifter().getTargetRatio(), whammy.getShifter().getTargetRatio()) << c.pitch;
    }
    WhammyV5Classic fresh(kBlock, kRate);
    EXPECT_EQ(fresh.getPitchInterval(), "+Oct");
    EXPECT_EQ(fresh.getPedal(), 0.0f);
    EXPECT_EQ(fresh.getShifter().getTargetRatio(), 1.0f);
    EXPECT_FALSE(fresh.getShifter().isDiatonic()) << "the core runs in chromatic mode";
    // In that mode every new shift glides, once a sample, through the core's 5 Hz one-pole
    // (the diatonic mode's 10000 Hz would all but jump); the cutoff read back from the weight.
    const double cutoffHz =
        -std::log(1.0 - static_cast<double>(fresh.getShifter().getPitchSmoothingWeight())) * kRate / (2.0 * M_PI);
    EXPECT_NEAR(cutoffHz, 5.0, 0.05);
}

// A pedal outside 0..1 (or not a number) taken while a shift sounds is the heel: the stored pedal
// and the shift asked of the core both drop to 0 at once, whatever the interval, and the interval
// stays. From a fresh object (pedal 0, no shift) a bad pedal that changed nothing would look the same.
TEST(WhammyV5Classic, ABadPedalFromASoundingShiftIsTheHeel) {
    const float bad[] = {1.5f, -0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (const int pitch : {0, 7, 9}) {
        for (const float value : bad) {
            WhammyV5Classic whammy(kBlock, kRate);
            whammy.setPitch(pitch);
            whammy.setPedal(0.7f);
            const std::string interval = whammy.getPitchInterval();
            ASSERT_NE(whammy.getShifter().getTargetRatio(), 1.0f) << pitch;
            whammy.setPedal(value);
            EXPECT_EQ(whammy.getPedal(), 0.0f) << pitch << " " << value;
            EXPECT_EQ(whammy.getShifter().getTargetRatio(), 1.0f) << pitch << " " << value;
            EXPECT_EQ(whammy.getPitchInterval(), interval) << pitch << " " << value;
        }
    }
}

// An interval index outside 0..9 selects "+Oct" from whatever interval was chosen before (a fresh
// object is at "+Oct" already), and the stored pedal sounds through it at once.
TEST(WhammyV5Classic, AnUnknownIndexSelectsTheOctaveFromAnyInterval) {
    for (const int index : {42, 10, -1, std::numeric_limits<int>::min()}) {
        WhammyV5Classic whammy(kBlock, kRate);
        whammy.setPitch(3); // "-5th"
        whammy.setPedal(1.0f);
        ASSERT_NEAR(semitonesOf(whammy.getShifter()), -7.0f, 5e-4f);
        whammy.setPitch(index);
        EXPECT_EQ(whammy.getPitchInterval(), "+Oct") << index;
        EXPECT_EQ(whammy.getPedal(), 1.0f) << index;
        EXPECT_NEAR(semitonesOf(whammy.getShifter()), 12.0f, 5e-4f) << index;
    }
}

TEST(WhammyV5Classic, AToePedalRaisesASineAnOctaveOnBothOutputs) {
    WhammyV5Classic whammy(kBlock, kRate);
    whammy.setPedal(1.0f);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock), kept;
    const float hz = 220.0f;
    for (int b = 0; b < 2 * 44100 / kBlock; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(b * kBlock + i) / kRate;
            inL[i] = static_cast<float>(0.6 * std::sin(2.0 * 3.141592653589793 * hz * t));
            inR[i] = 0.5f * inL[i];
        }
        whammy.process(inL.data(), inR.data(), outL.data(), outR.data());
        ASSERT_EQ(outL, outR);
        if (b * kBlock >= 44100) {
            kept.insert(kept.end(), outL.begin(), outL.end());
        }
    }
    // Power at the octave against a quarter tone on either side of it and at the input.
    const auto power = [&kept](double f) { return tone_analysis::powerAt(kept, f); };
    const double octave = power(2.0 * hz);
    EXPECT_GT(octave, 10.0 * power(2.0 * hz * std::exp2(0.5 / 12.0)));
    EXPECT_GT(octave, 10.0 * power(2.0 * hz * std::exp2(-0.5 / 12.0)));
    EXPECT_GT(octave, 10.0 * power(hz));

    // reset clears the core's signal state alone: the interval and the pedal stay, and silence then
    // comes out as silence at once.
    whammy.setPitch(2);
    whammy.reset();
    EXPECT_EQ(whammy.getPitchInterval(), "-Oct");
    EXPECT_EQ(whammy.getPedal(), 1.0f);
    const std::vector<float> silence(kBlock, 0.0f);
    for (int b = 0; b < 20; ++b) {
        whammy.process(silence.data(), silence.data(), outL.data(), outR.data());
        ASSERT_EQ(outL, silence) << b;
    }
}

// The pitch shifter's block against its steps written out, bit for bit while the shift glides: per
// sample the mean of the two inputs, 0.5 x (inL + inR), through a chromatic core that is both the
// signal and the detector input, the one result on both outputs. The sides carry different tones,
// so a plain sum or one side alone reads apart. A reset while running, mid-glide, is the core's own
// reset and nothing more: the shift it is gliding to, the interval and the pedal stay.
TEST(WhammyV5Classic, RunsItsStepsOverTheBlock) {
    WhammyV5Classic whammy(kBlock, kRate);
    std::vector<float> detection(kBlock, 0.0f);
    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f, detection.data());
    shifter.setMode(1);
    shifter.setChromaticPitchInterval(0.0f);
    const TaperExponential taper(5.0f);
    const auto pedalTo = [&](float pedal) {
        whammy.setPedal(pedal);
        shifter.setChromaticPitchInterval((1200.0f * taper.calc(pedal) + 0.0f) / 100.0f);
    };
    pedalTo(0.7f);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 1500; ++b) {
        if (b == 700) {
            pedalTo(0.2f);
        } else if (b == 710) {
            whammy.reset();
            shifter.reset();
            EXPECT_EQ(whammy.getPedal(), 0.2f);
            EXPECT_EQ(whammy.getPitchInterval(), "+Oct");
        }
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(b * kBlock + i) / kRate;
            inL[static_cast<std::size_t>(i)] = static_cast<float>(0.4 * std::sin(2.0 * 3.141592653589793 * 196.0 * t));
            inR[static_cast<std::size_t>(i)] = static_cast<float>(0.3 * std::sin(2.0 * 3.141592653589793 * 247.0 * t));
        }
        whammy.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float x = 0.5f * (inL[k] + inR[k]);
            const float y = shifter.process(x, x);
            ASSERT_EQ(outL[k], y) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[k], y) << "block " << b << " sample " << i;
        }
    }
}

// The detune's block against its steps written out with its parts, bit for bit while the pedal
// glides: once a block the shifter's level (1 + 2m, a 1 Hz glide) and the detuned share (m, a
// 49.73592 Hz glide); per sample the voice of the mono sum at half that level through a chromatic
// shifter 24 cents down ("Deep"), and each output 1.413 x (its own input x (1 - share) + the voice
// x share).
TEST(WhammyV5Detune, RunsItsStepsInTheirOrderOverTheBlock) {
    WhammyV5Detune detune(kBlock, kRate);
    std::vector<float> detection(kBlock, 0.0f);
    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f, detection.data());
    shifter.setMode(1);
    detune.setPitch("Deep");
    shifter.setChromaticPitchInterval(-24.0f / 100.0f);
    SmoothedValue level(0.0f, 1.0f, kRate / kBlock), share(0.0f, 49.73592f, kRate / kBlock);
    detune.setPedal(0.2f, true);
    level.setTarget(1.0f + 2.0f * 0.2f, true);
    share.setTarget(0.2f, true);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 2000; ++b) {
        if (b == 500) {
            detune.setPedal(0.8f, false); // past 0.5: the full depth
            level.setTarget(1.0f + 2.0f * 0.5f, false);
            share.setTarget(0.5f, false);
        }
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(b * kBlock + i) / kRate;
            inL[static_cast<std::size_t>(i)] = static_cast<float>(0.4 * std::sin(2.0 * 3.141592653589793 * 196.0 * t));
            inR[static_cast<std::size_t>(i)] = static_cast<float>(0.3 * std::sin(2.0 * 3.141592653589793 * 247.0 * t));
        }
        detune.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float g = level.process();
        const float m = share.process();
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float x = (inL[k] + inR[k]) * (0.5f * g);
            const float voice = shifter.process(x, x) * m;
            ASSERT_EQ(outL[k], ((1.0f - m) * inL[k] + voice) * 1.413f) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[k], ((1.0f - m) * inR[k] + voice) * 1.413f) << "block " << b << " sample " << i;
        }
    }
}

TEST(WhammyV5Detune, ThePedalsFirstHalfSetsTheMixAndTheShiftersLevel) {
    struct Case {
        float pedal;
        float expectedPedal, expectedMix, expectedGain;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 1.0f},
        {0.25f, 0.25f, 0.25f, 1.5f},
        {0.5f, 0.5f, 0.5f, 2.0f},
        {0.8f, 0.8f, 0.5f, 2.0f},
        {1.0f, 1.0f, 0.5f, 2.0f},
        {-0.1f, 0.0f, 0.0f, 1.0f},
        {1.5f, 0.0f, 0.0f, 1.0f}, // past the toe: 0 as well, not the toe
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        WhammyV5Detune detune(kBlock, kRate);
        detune.setPedal(c.pedal, true);
        EXPECT_EQ(detune.getPedal(), c.expectedPedal) << c.pedal;
        EXPECT_EQ(detune.getMix(), c.expectedMix) << c.pedal;
        EXPECT_EQ(detune.getGainTarget(), c.expectedGain) << c.pedal;
    }
    struct Range {
        std::string name;
        const char* expectedName;
        float expectedSemitones;
    };
    for (const Range& r : {Range{"Shallow", "Shallow", -0.10f}, Range{"Deep", "Deep", -0.24f},
                           Range{"", "Shallow", -0.10f}, Range{"Medium", "Shallow", -0.10f}}) {
        WhammyV5Detune detune(kBlock, kRate);
        detune.setPitch(r.name);
        EXPECT_EQ(detune.getPitchInterval(), r.expectedName) << r.name;
        EXPECT_NEAR(semitonesOf(detune.getShifter()), r.expectedSemitones, 1e-4f) << r.name;
    }
    WhammyV5Detune detune(kBlock, kRate);
    detune.setMix(1.2f, true);
    EXPECT_EQ(detune.getMix(), 0.0f);
    detune.setMix(0.6f, true);
    detune.setMix(-0.3f, true); // below 0 as well: 0, not the last mix
    EXPECT_EQ(detune.getMix(), 0.0f);
    detune.setMix(0.6f, true);
    detune.setMix(std::numeric_limits<float>::quiet_NaN(), true); // no number: out of range too
    EXPECT_EQ(detune.getMix(), 0.0f);

    // The initialisers are the setters applied at once: the first block already runs on the
    // targets (a mix of 0.25 keeps 0.75 of the dry left impulse).
    WhammyV5Detune init(kBlock, kRate);
    init.initPitch("Deep");
    init.initPedal(0.25f);
    EXPECT_EQ(init.getPitchInterval(), "Deep");
    EXPECT_NEAR(semitonesOf(init.getShifter()), -0.24f, 1e-4f);
    std::vector<float> inL(kBlock, 0.0f), inR(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    inL[0] = 1.0f;
    init.process(inL.data(), inR.data(), outL.data(), outR.data());
    EXPECT_NEAR(outL[0], 0.75f * 1.413f, 1e-3f);
    init.initMix(2.0f);
    EXPECT_EQ(init.getMix(), 0.0f);
}

// The level into the shifter glides with a 1 Hz cutoff (time constant 1/(2 pi) s), stepped once a
// block: from its start at 0 it covers 1 - exp(-2 pi x 1 Hz x t) of the way to 2 x min(pedal, 0.5) + 1.
TEST(WhammyV5Detune, TheShiftersLevelGlidesWithAOneHertzCutoff) {
    WhammyV5Detune detune(kBlock, kRate);
    detune.setPedal(0.5f, false);
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int block = 1; block <= 400; ++block) {
        detune.process(in.data(), in.data(), outL.data(), outR.data());
        if (block % 100 == 0) {
            const double t = static_cast<double>(block) * kBlock / kRate;
            // The law in double against the float glide's block steps (6.2e-7 seen).
            EXPECT_NEAR(detune.getGain(), 2.0 * (1.0 - std::exp(-2.0 * 3.141592653589793 * t)), 5e-6) << block;
        }
    }
}

TEST(WhammyV5Detune, AFreshObjectPassesItsInputAt1Point413AndAToePedalMixesTheCopy) {
    WhammyV5Detune fresh(kBlock, kRate);
    // As built no setter has run: no range name, pedal and mix 0, the level target 1 and the core
    // asked for no shift.
    EXPECT_EQ(fresh.getPitchInterval(), "");
    EXPECT_EQ(fresh.getPedal(), 0.0f);
    EXPECT_EQ(fresh.getMix(), 0.0f);
    EXPECT_EQ(fresh.getGainTarget(), 1.0f);
    EXPECT_EQ(fresh.getShifter().getTargetRatio(), 1.0f);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        inL[i] = 0.01f * static_cast<float>(i);
        inR[i] = -0.02f * static_cast<float>(i);
    }
    fresh.process(inL.data(), inR.data(), outL.data(), outR.data());
    for (int i = 0; i < kBlock; ++i) {
        EXPECT_EQ(outL[i], 1.413f * inL[i]) << i;
        EXPECT_EQ(outR[i], 1.413f * inR[i]) << i;
    }
    EXPECT_EQ(fresh.getGain(), 0.0f) << "the level's glide heads for 0 until the first pedal";
    // Immediate: the first block already mixes half dry; a settled copy sits 10 cents below a
    // sine and beats against the dry half, the copy being mono on both sides.
    WhammyV5Detune detune(kBlock, kRate);
    detune.setPitch("Shallow");
    detune.setPedal(1.0f, true);
    for (int i = 0; i < kBlock; ++i) {
        inL[i] = inR[i] = 0.0f;
    }
    inL[0] = 1.0f;
    detune.process(inL.data(), inR.data(), outL.data(), outR.data());
    EXPECT_NEAR(outL[0], 0.5f * 1.413f, 1e-3f) << "dry half of the left impulse";
    EXPECT_NEAR(outR[0], 0.0f, 1e-3f) << "the right dry path stays apart";
}

TEST(WhammyV5Harmony, ThePedalSweepsTheVoiceAcrossThePair) {
    struct Case {
        int pitch;
        float pedal;
        int expectedIndex;
        float expectedPedal, expectedSemitones;
    };
    const Case cases[] = {
        {0, 0.0f, 0, 0.0f, 2.0f},  {0, 1.0f, 0, 1.0f, 4.0f},   {6, 1.0f, 6, 1.0f, -3.0f},
        {6, 0.0f, 6, 0.0f, -5.0f}, {8, 0.0f, 8, 0.0f, -12.0f}, {8, 0.5f, 8, 0.5f, -4.583509f},
        {8, 1.0f, 8, 1.0f, 12.0f}, {3, 1.0f, 3, 1.0f, 7.0f},   {9, 1.0f, 0, 1.0f, 4.0f},
        {-2, 0.0f, 0, 0.0f, 2.0f}, {5, 2.0f, 5, 0.0f, 7.0f}, // a pedal beyond 1 is 0
        {8, -0.5f, 8, 0.0f, -12.0f}, // and one below 0
        // Each pair's ends: 300/400, 400/500, 700/900, 700/1000 and -700/-500 cents.
        {1, 0.0f, 1, 0.0f, 3.0f},  {1, 1.0f, 1, 1.0f, 4.0f},   {2, 0.0f, 2, 0.0f, 4.0f},
        {2, 1.0f, 2, 1.0f, 5.0f},  {4, 0.0f, 4, 0.0f, 7.0f},   {4, 1.0f, 4, 1.0f, 9.0f},
        {5, 1.0f, 5, 1.0f, 10.0f}, {7, 0.0f, 7, 0.0f, -7.0f},  {7, 1.0f, 7, 1.0f, -5.0f},
        {3, 0.0f, 3, 0.0f, 5.0f},
        {8, std::numeric_limits<float>::quiet_NaN(), 8, 0.0f, -12.0f}, // a non-number is out of range too
    };
    for (const Case& c : cases) {
        WhammyV5Harmony harmony(kBlock, kRate);
        harmony.setPedal(c.pedal, false);
        harmony.setPitch(c.pitch, false);
        EXPECT_EQ(harmony.getPitchIndex(), c.expectedIndex) << c.pitch;
        EXPECT_EQ(harmony.getPedal(), c.expectedPedal) << c.pitch << " " << c.pedal;
        EXPECT_NEAR(semitonesOf(harmony.getShifter()), c.expectedSemitones, 5e-4f) << c.pitch << " " << c.pedal;
    }
    WhammyV5Harmony harmony(kBlock, kRate);
    EXPECT_EQ(harmony.getMix(), 0.5f);
    EXPECT_NEAR(semitonesOf(harmony.getShifter()), 2.0f, 1e-4f);
    harmony.setMix(-0.2f, true);
    EXPECT_EQ(harmony.getMix(), 0.5f);
    harmony.setMix(0.8f, true);
    harmony.setMix(1.5f, true); // above 1 as well: 0.5, not the last mix
    EXPECT_EQ(harmony.getMix(), 0.5f);
    harmony.setMix(0.8f, true);
    harmony.setMix(std::numeric_limits<float>::quiet_NaN(), true); // and a non-number
    EXPECT_EQ(harmony.getMix(), 0.5f);
    // An index below 0 or at or past the nine pairs reads as the first pair.
    for (const int index : {12, 9, -1}) {
        EXPECT_EQ(harmony.getInterval(index), std::make_pair(200.0f, 400.0f)) << index;
    }
    EXPECT_EQ(harmony.getInterval(8), std::make_pair(-1200.0f, 1200.0f));
    // The octave pair passes through no shift where the taper reaches one half, at log5(3) = 0.682606:
    // about 0.68 of the travel.
    const auto octavePair = [](float pedal) {
        WhammyV5Harmony pair(kBlock, kRate);
        pair.setPitch(8, true);
        pair.setPedal(pedal, true);
        return semitonesOf(pair.getShifter());
    };
    EXPECT_NEAR(octavePair(0.682606f), 0.0f, 5e-4f);
    EXPECT_LT(octavePair(0.675f), 0.0f);
    EXPECT_GT(octavePair(0.685f), 0.0f);

    // At mix 0 both outputs are the plain sum of the inputs.
    harmony.setMix(0.0f, true);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        inL[i] = 0.01f * static_cast<float>(i);
        inR[i] = 0.5f - 0.003f * static_cast<float>(i);
    }
    harmony.process(inL.data(), inR.data(), outL.data(), outR.data());
    for (int i = 0; i < kBlock; ++i) {
        EXPECT_EQ(outL[i], inL[i] + inR[i]) << i;
        EXPECT_EQ(outR[i], outL[i]) << i;
    }
}

// The harmony against its steps written out: a fresh object mixes 0.5 of the +2 semitone voice with
// 0.5 of the plain sum from its first block; a later mix glides with the smoother's 49.73592 Hz
// corner, stepped once a block.
TEST(WhammyV5Harmony, AFreshMixIsSettledAndALaterOneGlidesOnceABlock) {
    WhammyV5Harmony harmony(kBlock, kRate);
    std::vector<float> sums(kBlock, 0.0f);
    DiatonicPitchShifter shifter(kBlock, kRate, 0.5f, sums.data());
    shifter.setMode(1);
    shifter.setChromaticPitchInterval(2.0f);
    SmoothedValue mix(0.0f, 49.73592f, kRate / kBlock);
    mix.setTarget(0.5f, true);
    std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 300; ++b) {
        if (b == 100) {
            harmony.setMix(1.0f, false);
            mix.setTarget(1.0f, false);
        }
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(b * kBlock + i) / kRate;
            inL[static_cast<std::size_t>(i)] = static_cast<float>(0.4 * std::sin(2.0 * 3.141592653589793 * 196.0 * t));
            inR[static_cast<std::size_t>(i)] = static_cast<float>(0.2 * std::sin(2.0 * 3.141592653589793 * 330.0 * t));
        }
        harmony.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float m = mix.process();
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const float s = inL[k] + inR[k];
            sums[k] = s;
            const float y = shifter.process(s, s) * m + s * (1.0f - m);
            ASSERT_EQ(outL[k], y) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[k], y) << "block " << b << " sample " << i;
        }
    }
}

// Each of the three pedals builds its core with a 0.5 s pre-delay line, whichever buffer it is
// given.
TEST(WhammyV5, EachPedalsCoreHasAHalfSecondPreDelayLine) {
    std::vector<float> outside(kBlock, 0.0f);
    const WhammyV5Classic classic(kBlock, kRate);
    const WhammyV5Classic classicOutside(kBlock, kRate, outside.data());
    const WhammyV5Detune detune(kBlock, kRate);
    const WhammyV5Detune detuneOutside(kBlock, kRate, outside.data());
    const WhammyV5Harmony harmony(kBlock, kRate);
    const struct {
        const char* name;
        const DiatonicPitchShifter& core;
    } cores[] = {{"classic", classic.getShifter()},
                 {"classic, outside buffer", classicOutside.getShifter()},
                 {"detune", detune.getShifter()},
                 {"detune, outside buffer", detuneOutside.getShifter()},
                 {"harmony", harmony.getShifter()}};
    for (const auto& c : cores) {
        EXPECT_EQ(c.core.getDelayLine().getMaxDelaySeconds(), 0.5f) << c.name;
    }
}

// A negative block size builds each pedal with an empty scratch block, and a block of it does
// nothing; the scratch was once sized from the negative count, a length no vector can have.
TEST(WhammyV5, ANegativeBlockSizeBuildsEmptyAndProcessesNothing) {
    float left = 0.25f;
    float right = -0.5f;
    EXPECT_NO_THROW({
        WhammyV5Classic classic(-1, kRate);
        classic.process(&left, &right, &left, &right);
    });
    EXPECT_NO_THROW({
        WhammyV5Detune detune(-1, kRate);
        detune.process(&left, &right, &left, &right);
    });
    EXPECT_NO_THROW({
        WhammyV5Harmony harmony(-1, kRate);
        harmony.process(&left, &right, &left, &right);
    });
    EXPECT_EQ(left, 0.25f);
    EXPECT_EQ(right, -0.5f);
}

// reset settles the smoothers at their targets (the detune's level and share, the harmony's mix):
// a pedal or mix set to glide and then reset plays as one set at once.
TEST(WhammyV5, ResetSettlesTheDetuneAndHarmonySmoothers) {
    std::vector<float> inL(kBlock), inR(kBlock), aL(kBlock), aR(kBlock), bL(kBlock), bR(kBlock);
    const auto fill = [&](int b) {
        for (int i = 0; i < kBlock; ++i) {
            const double t = static_cast<double>(b * kBlock + i) / kRate;
            inL[i] = static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * 196.0 * t));
            inR[i] = 0.3f * inL[i];
        }
    };
    WhammyV5Detune gliding(kBlock, kRate), atOnce(kBlock, kRate);
    gliding.setPedal(0.4f, false);
    gliding.reset();
    atOnce.setPedal(0.4f, true);
    WhammyV5Harmony harmonyGliding(kBlock, kRate), harmonyAtOnce(kBlock, kRate);
    harmonyGliding.setMix(0.9f, false);
    harmonyGliding.reset();
    harmonyAtOnce.setMix(0.9f, true);
    harmonyAtOnce.reset(); // the core's reset settles its +2 semitone glide in both
    for (int b = 0; b < 50; ++b) {
        fill(b);
        gliding.process(inL.data(), inR.data(), aL.data(), aR.data());
        atOnce.process(inL.data(), inR.data(), bL.data(), bR.data());
        ASSERT_EQ(aL, bL) << b;
        ASSERT_EQ(aR, bR) << b;
        harmonyGliding.process(inL.data(), inR.data(), aL.data(), aR.data());
        harmonyAtOnce.process(inL.data(), inR.data(), bL.data(), bR.data());
        ASSERT_EQ(aL, bL) << b;
    }
    // The pitch shifter's reset silences its core and keeps the interval, the pedal and the shift.
    WhammyV5Classic whammy(kBlock, kRate);
    whammy.setPitch(2);
    whammy.setPedal(0.7f);
    const float ratio = whammy.getShifter().getTargetRatio();
    for (int b = 0; b < 50; ++b) {
        fill(b);
        whammy.process(inL.data(), inR.data(), aL.data(), aR.data());
    }
    ASSERT_GT(std::fabs(aL[kBlock - 1]) + std::fabs(aL[kBlock / 2]), 0.0f);
    whammy.reset();
    EXPECT_EQ(whammy.getPitchInterval(), "-Oct");
    EXPECT_EQ(whammy.getPedal(), 0.7f);
    EXPECT_EQ(whammy.getShifter().getTargetRatio(), ratio);
    const std::vector<float> silence(kBlock, 0.0f);
    for (int b = 0; b < 4; ++b) {
        whammy.process(silence.data(), silence.data(), aL.data(), aR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(aL[i], 0.0f) << b << " " << i;
            ASSERT_EQ(aR[i], 0.0f) << b << " " << i;
        }
    }
    // The harmony's reset alike: a running core falls silent, its pair, pedal, mix and shift kept.
    WhammyV5Harmony harmony(kBlock, kRate);
    harmony.setPitch(3, true);
    harmony.setPedal(0.6f, true);
    const float shift = semitonesOf(harmony.getShifter());
    for (int b = 0; b < 50; ++b) {
        fill(b);
        harmony.process(inL.data(), inR.data(), aL.data(), aR.data());
    }
    ASSERT_GT(std::fabs(aL[kBlock - 1]) + std::fabs(aL[kBlock / 2]), 0.0f);
    harmony.reset();
    EXPECT_EQ(harmony.getPitchIndex(), 3);
    EXPECT_EQ(harmony.getPedal(), 0.6f);
    EXPECT_EQ(harmony.getMix(), 0.5f);
    EXPECT_EQ(semitonesOf(harmony.getShifter()), shift);
    for (int b = 0; b < 4; ++b) {
        harmony.process(silence.data(), silence.data(), aL.data(), aR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(aL[i], 0.0f) << "harmony " << b << " " << i;
            ASSERT_EQ(aR[i], 0.0f) << "harmony " << b << " " << i;
        }
    }
    // The detune's reset alike: its running core falls silent, the range, pedal and mix kept.
    WhammyV5Detune detune(kBlock, kRate);
    detune.setPitch("Deep");
    detune.setPedal(0.5f, true);
    for (int b = 0; b < 50; ++b) {
        fill(b);
        detune.process(inL.data(), inR.data(), aL.data(), aR.data());
    }
    ASSERT_GT(std::fabs(aL[kBlock - 1]) + std::fabs(aL[kBlock / 2]), 0.0f);
    // A new pedal left gliding on the running object: the reset lands the level on it.
    detune.setPedal(0.2f, false);
    fill(50);
    detune.process(inL.data(), inR.data(), aL.data(), aR.data());
    ASSERT_GT(detune.getGain(), 1.4f);
    detune.reset();
    EXPECT_EQ(detune.getGain(), 1.4f);
    EXPECT_EQ(detune.getPitchInterval(), "Deep");
    EXPECT_EQ(detune.getPedal(), 0.2f);
    EXPECT_EQ(detune.getMix(), 0.2f);
    for (int b = 0; b < 4; ++b) {
        detune.process(silence.data(), silence.data(), aL.data(), aR.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(aL[i], 0.0f) << "detune " << b << " " << i;
            ASSERT_EQ(aR[i], 0.0f) << "detune " << b << " " << i;
        }
    }
}

// The harmony's reset on a running object lands a mix caught half-way through its glide on its
// target: two twins with the same history, one mix gliding and one set at once, play the same
// blocks after the reset, bit for bit. (The core's reset silences it but keeps its tap geometry and
// its detected period, so a running object is held against its running twin, not a fresh one.)
TEST(WhammyV5Harmony, AResetWhileRunningLandsAGlidingMixOnItsTarget) {
    std::vector<float> inL(kBlock), inR(kBlock), aL(kBlock), aR(kBlock), bL(kBlock), bR(kBlock);
    const auto fill = [&](int b) { fillTwoTones(b, inL, inR); };
    WhammyV5Harmony gliding(kBlock, kRate), atOnce(kBlock, kRate);
    for (WhammyV5Harmony* h : {&gliding, &atOnce}) {
        h->setPitch(3, true);
        h->setPedal(0.6f, true);
        for (int b = 0; b < 200; ++b) {
            fill(b);
            h->process(inL.data(), inR.data(), aL.data(), aR.data());
        }
    }
    gliding.setMix(0.9f, false);
    atOnce.setMix(0.9f, true);
    fill(200);
    gliding.process(inL.data(), inR.data(), aL.data(), aR.data());
    atOnce.process(inL.data(), inR.data(), bL.data(), bR.data());
    ASSERT_NE(aL, bL); // the glide is on its way
    gliding.reset();
    atOnce.reset();
    for (int b = 201; b < 300; ++b) {
        fill(b);
        gliding.process(inL.data(), inR.data(), aL.data(), aR.data());
        atOnce.process(inL.data(), inR.data(), bL.data(), bR.data());
        ASSERT_EQ(aL, bL) << b;
        ASSERT_EQ(aR, bR) << b;
    }
}

// The detune's reset on a running object lands both its level and its mix on their targets: two
// twins with the same history, one new pedal gliding and one set at once, play the same blocks
// after the reset, bit for bit, on both outputs (a mix left gliding would keep the dry share apart).
TEST(WhammyV5Detune, AResetWhileRunningLandsTheGlidingLevelAndMixOnTheirTargets) {
    std::vector<float> inL(kBlock), inR(kBlock), aL(kBlock), aR(kBlock), bL(kBlock), bR(kBlock);
    const auto fill = [&](int b) { fillTwoTones(b, inL, inR); };
    WhammyV5Detune gliding(kBlock, kRate), atOnce(kBlock, kRate);
    for (WhammyV5Detune* d : {&gliding, &atOnce}) {
        d->setPitch("Deep");
        d->setPedal(0.5f, true);
        for (int b = 0; b < 200; ++b) {
            fill(b);
            d->process(inL.data(), inR.data(), aL.data(), aR.data());
        }
    }
    gliding.setPedal(0.1f, false);
    atOnce.setPedal(0.1f, true);
    fill(200);
    gliding.process(inL.data(), inR.data(), aL.data(), aR.data());
    atOnce.process(inL.data(), inR.data(), bL.data(), bR.data());
    ASSERT_NE(aL, bL); // the glides are on their way
    gliding.reset();
    atOnce.reset();
    EXPECT_EQ(gliding.getGain(), 1.2f);
    for (int b = 201; b < 300; ++b) {
        fill(b);
        gliding.process(inL.data(), inR.data(), aL.data(), aR.data());
        atOnce.process(inL.data(), inR.data(), bL.data(), bR.data());
        ASSERT_EQ(aL, bL) << b;
        ASSERT_EQ(aR, bR) << b;
    }
}

TEST(WhammyV5, SetterFuzzKeepsTheOutputFiniteAndBoundedWithoutAllocating) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {0.0f, 1.0f, 0.5f, -3.0f, 4.0f, nan, std::numeric_limits<float>::infinity()};
    WhammyV5Classic classic(kBlock, kRate);
    WhammyV5Detune detune(kBlock, kRate);
    WhammyV5Harmony harmony(kBlock, kRate);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    int n = 0;
    for (float v : values) {
        const int index = std::isfinite(v) ? static_cast<int>(v * 3.0f) : 99;
        classic.setPedal(v);
        classic.setPitch(index);
        detune.setPedal(v, false);
        detune.setPitch(v > 0.5f ? "Deep" : "Shallow");
        harmony.setMix(v, false);
        harmony.setPitch(index, true);
        harmony.setPedal(v, false);
        AllocationCounter allocations;
        for (int b = 0; b < 100; ++b) {
            for (int i = 0; i < kBlock; ++i, ++n) {
                in[i] = (n / 3000) % 2 == 1 ? std::sin(0.03f * static_cast<float>(n)) : 0.0f;
            }
            for (int which = 0; which < 3; ++which) {
                if (which == 0) {
                    classic.process(in.data(), in.data(), outL.data(), outR.data());
                } else if (which == 1) {
                    detune.process(in.data(), in.data(), outL.data(), outR.data());
                } else {
                    harmony.process(in.data(), in.data(), outL.data(), outR.data());
                }
                for (int i = 0; i < kBlock; ++i) {
                    ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << v << " " << which;
                    ASSERT_LT(std::fabs(outL[i]) + std::fabs(outR[i]), 12.0f) << v << " " << which;
                }
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << v;
    }
}

// Blocks of a 220 Hz sine on both sides, the two outputs one after the other.
template <typename Whammy> std::vector<float> runWhammyBlock(Whammy& whammy, int b) {
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        in[static_cast<std::size_t>(i)] =
            static_cast<float>(0.5 * std::sin(2.0 * 3.141592653589793 * 220.0 * (b * kBlock + i) / kRate));
    }
    whammy.process(in.data(), in.data(), outL.data(), outR.data());
    outL.insert(outL.end(), outR.begin(), outR.end());
    return outL;
}

// The detune's pedal and mix jump with the init flag and glide without it.
TEST(WhammyV5Detune, ThePedalAndTheMixJumpWithTheFlagAndGlideWithout) {
    const auto make = [] {
        auto detune = std::make_unique<WhammyV5Detune>(kBlock, kRate);
        detune->setPitch("Deep");
        detune->setPedal(0.1f, true);
        return detune;
    };
    const struct {
        const char* what;
        void (*set)(WhammyV5Detune&, bool);
        double arrived;
    } rows[] = {// the pedal's glide leaves the copy's grains where they were for good
                {"pedal", [](WhammyV5Detune& d, bool f) { d.setPedal(0.4f, f); }, -1.0},
                // the mix's smoother ends an ulp from the jumped one's (1.8e-7 seen)
                {"mix", [](WhammyV5Detune& d, bool f) { d.setMix(0.8f, f); }, 1e-6}};
    for (const auto& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.what, make, row.set, runWhammyBlock<WhammyV5Detune>, 200, 400,
                                             row.arrived, 40);
    }
}

// The harmony's mix jumps with the init flag and glides without it; a new pedal or pair glides the
// voice at 5 Hz with either flag.
TEST(WhammyV5Harmony, TheMixJumpsWithTheFlagAndThePedalAndPairGlideEitherWay) {
    const auto make = [] {
        auto harmony = std::make_unique<WhammyV5Harmony>(kBlock, kRate);
        harmony->setPitch(3, true);
        harmony->setPedal(0.5f, true);
        harmony->setMix(0.3f, true);
        return harmony;
    };
    initflag::expectJumpsAndGlideArrives(
        "mix", make, [](WhammyV5Harmony& h, bool f) { h.setMix(0.8f, f); }, runWhammyBlock<WhammyV5Harmony>, 200, 400,
        -1.0, 40);
    initflag::expectFlagIgnored("pedal", make, [](WhammyV5Harmony& h, bool f) { h.setPedal(0.9f, f); },
                                runWhammyBlock<WhammyV5Harmony>, 200, 60);
    initflag::expectFlagIgnored("pair", make, [](WhammyV5Harmony& h, bool f) { h.setPitch(6, f); },
                                runWhammyBlock<WhammyV5Harmony>, 200, 60);
}

} // namespace
