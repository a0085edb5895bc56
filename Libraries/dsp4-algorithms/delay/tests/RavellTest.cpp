#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "InitFlagChecks.h"

#include "delay/Ravell/Ravell.h"
#include "dsp4-math/StandardTaper.h"

// The setters' forms: the ones that take the init flag and the ones that take the value alone.
static_assert(std::is_convertible_v<decltype(&Ravell::setDelayTime), void (Ravell::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&Ravell::setNumLayers), void (Ravell::*)(int, bool)>);
static_assert(std::is_convertible_v<decltype(&Ravell::setNumLoops), void (Ravell::*)(int)>);
static_assert(std::is_convertible_v<decltype(&Ravell::setPitchShift), void (Ravell::*)(int)>);
static_assert(std::is_convertible_v<decltype(&Ravell::setSpeedMode), void (Ravell::*)(int)>);
static_assert(std::is_convertible_v<decltype(&Ravell::setReverse), void (Ravell::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&Ravell::setStereoWidth), void (Ravell::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&Ravell::setMix), void (Ravell::*)(float, bool)>);
static_assert(std::is_convertible_v<decltype(&Ravell::setFreeze), void (Ravell::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&Ravell::setOverdub), void (Ravell::*)(bool)>);
static_assert(std::is_convertible_v<decltype(&Ravell::setUndoOverdub), void (Ravell::*)(bool)>);

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// Uniform noise in [-0.5, 0.5) from a fixed seed.
float noiseSample(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
}

// Runs `blocks` blocks of noise (or silence) through the looper; returns the summed |left|.
double run(Ravell& looper, int blocks, bool silent, unsigned& seed) {
    std::vector<float> l(kBlock), r(kBlock);
    double level = 0.0;
    for (int b = 0; b < blocks; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            l[i] = r[i] = silent ? 0.0f : noiseSample(seed);
        }
        looper.process(l.data(), r.data(), l.data(), r.data());
        for (float x : l) {
            level += std::fabs(x);
        }
    }
    return level;
}

TEST(Ravell, ConstructionAndTheClampedControls) {
    Ravell looper(kBlock, kRate, 3.0f);
    const GranularLayers& main = looper.mainBank();
    EXPECT_EQ(main.getNumLayers(), 4);
    EXPECT_EQ(main.getLoopTimeSamples(), 44100);
    EXPECT_EQ(main.voice(0).getStep(), -12); // an octave down until the unit sets its control
    EXPECT_FLOAT_EQ(main.voice(0).getTargetRate(), 0.5f);
    EXPECT_EQ(main.voice(2).getNumLoops(), 4);
    EXPECT_EQ(looper.getDryTarget(), 1.0f);
    EXPECT_EQ(looper.getWetTarget(), 1.0f);

    struct Time {
        float seconds;
        int samples;
    };
    for (const Time t : {Time{0.0f, 0}, Time{4.0f, 132300}, Time{-1.0f, 0}, Time{0.5f, 22050},
                         Time{std::numeric_limits<float>::quiet_NaN(), 22050}}) {
        looper.setDelayTime(t.seconds, true);
        EXPECT_EQ(looper.mainBank().getLoopTimeSamples(), t.samples) << t.seconds;
        EXPECT_EQ(looper.overdubBank().getLoopTimeSamples(), t.samples) << t.seconds;
    }
    looper.setDelayTime(0.0f, true);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(looper.mainBank().voice(i).getLengthTarget(), 0.0f) << i;
    }
    struct Layers {
        int value;
        int expected;
    };
    // Both banks, the overdub one too, are built with four layers of four loops and take every
    // layer and loop count, held to 1 .. 4 and 1 .. 8.
    for (const GranularLayers* bank : {&looper.mainBank(), &looper.overdubBank()}) {
        EXPECT_EQ(bank->getNumLayers(), 4);
        for (int i = 0; i < Ravell::kLayers; ++i) {
            EXPECT_EQ(bank->voice(i).getNumLoops(), 4) << i;
        }
    }
    for (const Layers c : {Layers{0, 1}, Layers{9, 4}, Layers{3, 3}}) {
        looper.setNumLayers(c.value, true);
        EXPECT_EQ(looper.mainBank().getNumLayers(), c.expected) << c.value;
        EXPECT_EQ(looper.overdubBank().getNumLayers(), c.expected) << c.value;
    }
    for (const Layers c : {Layers{20, 8}, Layers{0, 1}, Layers{5, 5}}) {
        looper.setNumLoops(c.value);
        for (const GranularLayers* bank : {&looper.mainBank(), &looper.overdubBank()}) {
            EXPECT_EQ(bank->voice(0).getNumLoops(), c.expected) << c.value;
            EXPECT_EQ(bank->voice(Ravell::kLayers - 1).getNumLoops(), c.expected) << c.value;
        }
    }
    looper.setNumLoops(20);
    EXPECT_EQ(looper.mainBank().voice(0).getNumLoops(), 8);
    looper.setPitchShift(30);
    EXPECT_EQ(looper.mainBank().voice(0).getStep(), 12);
    // Held to 12 on every voice of both banks: the overdub bank's are built at -12 and move too.
    for (const GranularLayers* bank : {&looper.mainBank(), &looper.overdubBank()}) {
        for (int i = 0; i < Ravell::kLayers; ++i) {
            EXPECT_EQ(bank->voice(i).getStep(), 12) << i;
        }
    }
    looper.setMix(1.0f, true);
    EXPECT_NEAR(looper.getDryTarget(), 0.0f, 1e-6f);
    EXPECT_EQ(looper.getWetTarget(), 1.0f);
}

// As built both banks stand at width 0.5 and speed mode 1 (every voice at speed code 1); the loops
// are held to 1 .. 8, the pitch to -12 .. 12, the speed mode to -1 .. 11 and the width and the mix
// to 0 .. 1 at either end.
TEST(Ravell, TheBuiltWidthAndSpeedModeAndTheLowerLimits) {
    Ravell looper(kBlock, kRate, 3.0f);
    EXPECT_FLOAT_EQ(looper.mainBank().getStereoWidthTarget(), 0.5f);
    EXPECT_FLOAT_EQ(looper.overdubBank().getStereoWidthTarget(), 0.5f);
    // The width, the loop time and the layers are set at once when built: before any block the
    // width stands at 0.5 and the layers at 1 s, 1/2, 1/4 and 1/8 of it.
    for (const GranularLayers* bank : {&looper.mainBank(), &looper.overdubBank()}) {
        EXPECT_EQ(bank->getStereoWidth(), 0.5f);
        int length = 44100;
        for (int i = 0; i < Ravell::kLayers; ++i) {
            EXPECT_EQ(bank->voice(i).getLength(), static_cast<float>(length)) << i;
            length /= 2;
        }
    }
    for (const GranularLayers* bank : {&looper.mainBank(), &looper.overdubBank()}) {
        for (int i = 0; i < Ravell::kLayers; ++i) {
            EXPECT_EQ(bank->voice(i).getSpeedMode(), 1) << i;
        }
    }
    looper.setNumLoops(0);
    EXPECT_EQ(looper.mainBank().voice(1).getNumLoops(), 1);
    looper.setPitchShift(-30);
    EXPECT_EQ(looper.overdubBank().voice(0).getStep(), -12);
    looper.setSpeedMode(-5);
    EXPECT_EQ(looper.mainBank().voice(2).getSpeedMode(), -1);
    // Past the top the mode is 11, which locks each voice's speed and leaves its code where it stands
    // (an unheld 20 would be "any other mode": code 1 on every voice).
    looper.setSpeedMode(2);
    looper.setSpeedMode(20);
    for (const GranularLayers* bank : {&looper.mainBank(), &looper.overdubBank()}) {
        for (int i = 0; i < Ravell::kLayers; ++i) {
            EXPECT_EQ(bank->voice(i).getSpeedMode(), 2) << i;
        }
    }
    // The mix is held to 0..1 before its taper: 2 plays as 1 (dry 0, wet 1), -1 as 0 (dry 1).
    for (const auto& [mix, held] : {std::pair{2.0f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
        Ravell past(kBlock, kRate, 3.0f);
        Ravell at(kBlock, kRate, 3.0f);
        past.setMix(mix, true);
        at.setMix(held, true);
        EXPECT_EQ(past.getDryTarget(), at.getDryTarget()) << mix;
        EXPECT_EQ(past.getWetTarget(), at.getWetTarget()) << mix;
    }
    for (const auto& [width, held] : {std::pair{-1.0f, 0.0f}, std::pair{2.0f, 1.0f}, std::pair{0.3f, 0.3f}}) {
        looper.setStereoWidth(width, true);
        EXPECT_FLOAT_EQ(looper.mainBank().getStereoWidthTarget(), held) << width;
        EXPECT_FLOAT_EQ(looper.overdubBank().getStereoWidthTarget(), held) << width;
    }
}

// The looper is built playing forward; reverse asks every voice of both banks for the other
// direction, and forward asks them all back.
TEST(Ravell, ReverseTurnsEveryVoiceOfBothBanks) {
    Ravell looper(kBlock, kRate, 3.0f);
    const auto expectAll = [&looper](bool reversed) {
        for (const GranularLayers* bank : {&looper.mainBank(), &looper.overdubBank()}) {
            for (int i = 0; i < Ravell::kLayers; ++i) {
                EXPECT_EQ(bank->voice(i).isReverseRequested(), reversed) << (bank == &looper.mainBank()) << " " << i;
            }
        }
    };
    expectAll(false);
    looper.setReverse(true);
    expectAll(true);
    looper.setReverse(false);
    expectAll(false);
}

// The mix through the "t35" taper with its knee at 0.5: dry 1 up to mix 0.5 and then t35(2(1 - mix)),
// wet t35(2 mix) below 0.5 and then 1. The gains glide once a block by the 49.73592 Hz step from the
// built mix 0.5: while the banks are still recording their first slices (silent) a steady input
// comes out at the dry gain, k blocks after mix 1 at t35(0) + (1 - t35(0)) p^k.
TEST(Ravell, TheMixTapersAroundTheKneeAndGlidesOnceABlock) {
    const StandardTaper t35("t35");
    struct Case {
        float mix, dry, wet;
    };
    for (const Case& c :
         {Case{0.0f, 1.0f, t35.calc(0.0f)}, Case{0.25f, 1.0f, t35.calc(0.5f)}, Case{0.4f, 1.0f, t35.calc(0.8f)},
          Case{0.6f, t35.calc(0.8f), 1.0f}, Case{0.75f, t35.calc(0.5f), 1.0f}}) {
        Ravell looper(kBlock, kRate, 3.0f);
        looper.setMix(c.mix, false);
        EXPECT_NEAR(looper.getDryTarget(), c.dry, 1e-6f) << c.mix;
        EXPECT_NEAR(looper.getWetTarget(), c.wet, 1e-6f) << c.mix;
    }

    Ravell looper(kBlock, kRate, 3.0f);
    looper.setMix(1.0f, false);
    const double floor = t35.calc(0.0f);
    const double p = std::exp(-2.0 * 3.141592653589793 * 49.73592 * kBlock / static_cast<double>(kRate));
    std::vector<float> l(kBlock), r(kBlock);
    for (int k = 1; k <= 8; ++k) {
        std::fill(l.begin(), l.end(), 0.5f);
        std::fill(r.begin(), r.end(), 0.5f);
        looper.process(l.data(), r.data(), l.data(), r.data());
        const double dry = floor + (1.0 - floor) * std::pow(p, k);
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(l[0], 0.5 * dry, 2e-6) << "block " << k;
        EXPECT_NEAR(r[kBlock - 1], 0.5 * dry, 2e-6) << "block " << k;
    }

    // The wet gain alike, from the 1 the built mix of 0.5 gives it at once down to mix 0's floor.
    Ravell wet(kBlock, kRate, 3.0f);
    EXPECT_EQ(wet.getWetGain(), 1.0f) << "set at once when built";
    wet.setMix(0.0f, false);
    EXPECT_EQ(wet.getWetGain(), 1.0f) << "the target only";
    for (int k = 1; k <= 8; ++k) {
        std::fill(l.begin(), l.end(), 0.0f);
        std::fill(r.begin(), r.end(), 0.0f);
        wet.process(l.data(), r.data(), l.data(), r.data());
        // The glide's closed form in double, against the float smoother that steps it.
        EXPECT_NEAR(wet.getWetGain(), floor + (1.0 - floor) * std::pow(p, k), 2e-6) << "block " << k;
    }
}

// The time, the layer count and the width jump with the init flag and glide without it; the mix
// is held by its own glide test.
TEST(Ravell, TheTimeLayersAndWidthJumpWithTheFlagAndGlideWithout) {
    const struct {
        const char* what;
        void (*set)(Ravell&, bool);
    } rows[] = {{"time", [](Ravell& r, bool flag) { r.setDelayTime(0.05f, flag); }},
                {"layers", [](Ravell& r, bool flag) { r.setNumLayers(4, flag); }},
                {"width", [](Ravell& r, bool flag) { r.setStereoWidth(1.0f, flag); }}};
    const auto make = [] {
        auto looper = std::make_unique<Ravell>(kBlock, kRate, 3.0f);
        looper->setMix(0.7f, true);
        looper->setPitchShift(0);
        looper->setNumLayers(2, true);
        looper->setDelayTime(0.1f, true);
        looper->setStereoWidth(0.2f, true);
        return looper;
    };
    const auto runBlock = [](Ravell& looper, int b) {
        std::vector<float> l(kBlock), r(kBlock);
        unsigned seed = 11u + static_cast<unsigned>(b);
        for (int i = 0; i < kBlock; ++i) {
            l[static_cast<std::size_t>(i)] = noiseSample(seed);
            r[static_cast<std::size_t>(i)] = 0.5f * noiseSample(seed);
        }
        looper.process(l.data(), r.data(), l.data(), r.data());
        l.insert(l.end(), r.begin(), r.end());
        return l;
    };
    for (const auto& row : rows) {
        initflag::expectJumpsAndGlideArrives(row.what, make, row.set, runBlock, 150, 0, -1.0, 40);
    }
}

TEST(Ravell, ItRepeatsWhatItCapturedAndFreezingHoldsIt) {
    Ravell looper(kBlock, kRate, 3.0f);
    looper.setMix(1.0f, true); // wet only
    looper.setPitchShift(0);
    looper.setNumLayers(1, true);
    looper.setDelayTime(0.1f, true);
    looper.setNumLoops(2);
    unsigned seed = 5u;
    run(looper, 69, false, seed); // 0.1 s of noise is captured
    EXPECT_GT(run(looper, 69, true, seed), 50.0) << "the first repeat of the slice";
    run(looper, 69 * 4, true, seed);
    EXPECT_LT(run(looper, 69, true, seed), 1e-3) << "two repeats, then silent slices";

    // Frozen right after its first capture, a slice repeats without end.
    Ravell frozen(kBlock, kRate, 3.0f);
    frozen.setMix(1.0f, true);
    frozen.setPitchShift(0);
    frozen.setNumLayers(1, true);
    frozen.setDelayTime(0.1f, true);
    frozen.setNumLoops(2);
    run(frozen, 69, false, seed);
    frozen.setFreeze(true);
    for (int k = 0; k < 6; ++k) {
        EXPECT_GT(run(frozen, 69, true, seed), 50.0) << "pass " << k;
    }
}

TEST(Ravell, OverdubMergesIntoTheFrozenSlicesAndUndoTakesItOut) {
    Ravell looper(kBlock, kRate, 3.0f);
    looper.setDelayTime(0.2f, true);
    looper.setNumLoops(1);
    unsigned seed = 3u;
    // Overdub and undo while not frozen are ignored and not remembered.
    looper.setOverdub(true);
    looper.setOverdub(false);
    EXPECT_FALSE(looper.isCommitPending());
    looper.setUndoOverdub(true); // not remembered: the first undo while frozen still counts

    run(looper, 300, false, seed);
    looper.setFreeze(true);
    run(looper, 300, false, seed);
    const GranularLayers& main = looper.mainBank();
    const int size = main.voice(0).getBufferLength();
    const std::vector<float> before(main.voiceRawBuffer(0), main.voiceRawBuffer(0) + size);

    looper.setOverdub(true);
    run(looper, 300, false, seed);
    looper.setOverdub(false);
    ASSERT_TRUE(looper.isCommitPending());
    std::vector<float> l(kBlock), r(kBlock);
    int blocks = 0;
    while (looper.isCommitPending() && blocks < 5000) {
        for (int i = 0; i < kBlock; ++i) {
            l[i] = r[i] = noiseSample(seed);
        }
        looper.process(l.data(), r.data(), l.data(), r.data());
        ++blocks;
        // The merge comes at the end of the first block in which every overdub layer is complete.
        bool allComplete = true;
        for (int i = 0; i < Ravell::kLayers; ++i) {
            allComplete = allComplete && looper.overdubBank().isVoiceComplete(i);
        }
        ASSERT_FALSE(allComplete && looper.isCommitPending()) << "block " << blocks;
    }
    ASSERT_FALSE(looper.isCommitPending());
    // The merge releases the overdub bank, which captures afresh.
    for (int i = 0; i < Ravell::kLayers; ++i) {
        EXPECT_FALSE(looper.overdubBank().voice(i).isFrozen()) << i;
    }
    const std::vector<float> added(looper.overdubBank().voiceRawBuffer(0),
                                   looper.overdubBank().voiceRawBuffer(0) + size);
    run(looper, size / kBlock + 2, true, seed);
    for (int i = 0; i < size; i += 17) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(main.voiceRawBuffer(0)[k], before[k] + added[k]) << i;
    }
    looper.setUndoOverdub(true);
    run(looper, size / kBlock + 2, true, seed);
    for (int i = 0; i < size; i += 17) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(main.voiceRawBuffer(0)[k], before[k]) << i;
    }
    // Undo given again while it is on is no change: nothing more is taken out.
    looper.setUndoOverdub(true);
    run(looper, size / kBlock + 2, true, seed);
    for (int i = 0; i < size; i += 17) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(main.voiceRawBuffer(0)[k], before[k]) << i;
    }
    // Letting undo go takes nothing out: undo acts as it turns on, not as it turns off.
    looper.setUndoOverdub(false);
    run(looper, size / kBlock + 2, true, seed);
    for (int i = 0; i < size; i += 17) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(main.voiceRawBuffer(0)[k], before[k]) << i;
    }
    // A second press with no new overdub takes the same overdub out once more.
    looper.setUndoOverdub(true);
    run(looper, size / kBlock + 2, true, seed);
    for (int i = 0; i < size; i += 17) {
        const auto k = static_cast<std::size_t>(i);
        ASSERT_EQ(main.voiceRawBuffer(0)[k], before[k] - added[k]) << i;
    }
}

// The two banks as the looper builds them, beside it, sample for sample on the same noise: the
// overdub bank runs all along but is heard only while overdubbing, as (aL + bL)·g_w + left·g_d; at
// other times the output is aL·g_w + left·g_d. At the built mix 0.5 both gains are 1; at 0.3 the wet
// gain and at 0.8 the dry gain is below 1, so the banks' sum is taken before the wet gain. An overdub
// asked for while not frozen changes nothing.
TEST(Ravell, TheOverdubBankIsHeardOnTopOfTheMainBankOnlyWhileOverdubbing) {
    for (const float mix : {0.5f, 0.3f, 0.8f}) {
        SCOPED_TRACE(mix);
        Ravell looper(kBlock, kRate, 3.0f);
        if (mix != 0.5f) {
            looper.setMix(mix, true);
        }
        const float wet = looper.getWetGain();
        const float dry = looper.getDryTarget();
        ASSERT_TRUE(mix == 0.5f ? (wet == 1.0f && dry == 1.0f) : (mix < 0.5f ? wet < 1.0f : dry < 1.0f));
        GranularLayers main(kBlock, kRate, 3.0f, 4);
        GranularLayers dub(kBlock, kRate, 3.0f, 4);
        for (GranularLayers* bank : {&main, &dub}) {
            bank->setLoopTime(1.0f, true);
            bank->setNumLayers(4, true);
            bank->setNumLoops(4);
            bank->setSpeedMode(1);
            bank->setStereoWidth(0.5f, true);
            bank->setPitchShift(-12);
            bank->setReverse(false);
        }
        looper.setDelayTime(0.05f, true);
        main.setLoopTime(0.05f, true);
        dub.setLoopTime(0.05f, true);
        unsigned seed = 11u;
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        double overdubHeard = 0.0;
        for (int b = 0; b < 300; ++b) {
            if (b == 20) {
                looper.setOverdub(true); // not frozen: ignored
            }
            if (b == 100) {
                looper.setFreeze(true);
                main.setFreeze(true);
            }
            const bool overdubbing = b >= 150;
            if (b == 150) {
                looper.setOverdub(true);
            }
            for (int i = 0; i < kBlock; ++i) {
                inL[i] = noiseSample(seed);
                inR[i] = 0.5f * noiseSample(seed);
            }
            looper.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                float aL = 0.0f, aR = 0.0f, bL = 0.0f, bR = 0.0f;
                main.process(inL[i], inR[i], aL, aR);
                dub.process(inL[i], inR[i], bL, bR);
                if (overdubbing) {
                    ASSERT_EQ(outL[i], (aL + bL) * wet + inL[i] * dry) << b << " " << i;
                    ASSERT_EQ(outR[i], (aR + bR) * wet + inR[i] * dry) << b << " " << i;
                    overdubHeard += std::fabs(bL) + std::fabs(bR);
                } else {
                    ASSERT_EQ(outL[i], aL * wet + inL[i] * dry) << b << " " << i;
                    ASSERT_EQ(outR[i], aR * wet + inR[i] * dry) << b << " " << i;
                }
            }
        }
        EXPECT_GT(overdubHeard, 10.0) << "the overdub bank sounded while overdubbing";
    }
}

TEST(Ravell, SettersFuzzedToTheirEndsAndNaNGiveBoundedOutputWithoutAllocating) {
    const float floats[] = {0.0f, 3.0f, -5.0f, 7.0f, std::numeric_limits<float>::quiet_NaN(), 0.37f};
    const int ints[] = {-100, -1, 0, 1, 4, 11, 40};
    Ravell looper(kBlock, kRate, 3.0f);
    unsigned seed = 1u;
    std::vector<float> l(kBlock), r(kBlock);
    for (int round = 0; round < 42; ++round) {
        const float f = floats[round % 6];
        const int k = ints[round % 7];
        looper.setDelayTime(f * 0.1f, round % 2 == 0);
        looper.setMix(f, true);
        looper.setStereoWidth(f, true);
        looper.setNumLayers(k, true);
        looper.setNumLoops(k);
        looper.setPitchShift(k);
        looper.setSpeedMode(k);
        looper.setReverse(round % 3 == 0);
        looper.setFreeze(round % 4 < 2);
        looper.setOverdub(round % 8 < 3);
        looper.setUndoOverdub(round % 5 == 0);
        AllocationCounter allocations;
        for (int b = 0; b < 40; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                l[i] = noiseSample(seed);
                r[i] = noiseSample(seed);
            }
            looper.process(l.data(), r.data(), l.data(), r.data());
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i])) << round;
                ASSERT_LT(std::fabs(l[i]), 16.0f) << round;
            }
        }
        EXPECT_EQ(allocations.count(), 0u) << round;
    }
}

} // namespace
