#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "ToneAnalysis.h"

#include "AllocationCounter.h"

#include "dsp4-math/ComplexFilterBank.h"
#include "pitch/DeepFreeze/DeepFreeze.h"
#include "pitch/Freeze/Freeze.h"

// The freeze value alone; dry and wet with the init flag.
static_assert(std::is_same_v<decltype(&Freeze::setFreeze), void (Freeze::*)(int)>);
static_assert(std::is_same_v<decltype(&Freeze::setDry), void (Freeze::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Freeze::setWet), void (Freeze::*)(float, bool)>);

namespace {

using tone_analysis::kPi;
using tone_analysis::kRate;
using tone_analysis::powerAt;
using tone_analysis::sine;
using tone_analysis::strongestCentsFrom;

constexpr int kBlock = 64;

// A note is played, frozen and released: over the silence that follows the held sum still
// sounds at the note's frequency (and not at a neighbouring semitone); freeze 2 silences it.
TEST(Freeze, AFrozenNoteHoldsItsSpectrumUntilCleared) {
    for (double hz : {220.0, 440.0}) {
        Freeze freeze(kBlock, kRate, 8);
        for (int n = 0; n < 22050; ++n) {
            freeze.process(sine(n, hz));
        }
        freeze.setFreeze(1);
        std::vector<float> held;
        for (int n = 0; n < 44100; ++n) {
            const float y = freeze.process(0.0f);
            if (n >= 22050) {
                held.push_back(y);
            }
        }
        EXPECT_GT(powerAt(held, hz), 1e-4) << hz;
        EXPECT_GT(powerAt(held, hz), 20.0 * powerAt(held, hz * std::exp2(1.0 / 12.0))) << hz;
        EXPECT_GT(powerAt(held, hz), 20.0 * powerAt(held, hz * std::exp2(-1.0 / 12.0))) << hz;

        freeze.setFreeze(2);
        float last = 1.0f;
        for (int n = 0; n < 22050; ++n) {
            last = freeze.process(0.0f);
        }
        EXPECT_LT(std::fabs(last), 1e-4f) << hz;
    }
}

// The dry and wet gains are one-pole smoothers of 3.2 ms at the sample rate, from 0: each step
// gives target + (previous - target) b, b = exp(-1 / (0.0032 fs)) (3.15 ms or 3.25 ms would miss by
// over 1e-3); an init jumps. Both freeze effects mix alike.
template <class Effect> void expectDryAndWetGlides(const char* name) {
    const double b = std::exp(-1.0 / (0.0032 * static_cast<double>(kRate)));
    Effect freeze(kBlock, kRate, 8);
    // As built, before any setter: both gains stand at 0 with nothing to glide to.
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(freeze.stepDrySmoother(), 0.0f) << name << " dry as built, step " << n;
        ASSERT_EQ(freeze.stepWetSmoother(), 0.0f) << name << " wet as built, step " << n;
    }
    freeze.setDry(1.0f, false);
    freeze.setWet(0.5f, false);
    double dry = 0.0, wet = 0.0;
    for (int n = 0; n < 600; ++n) {
        dry = 1.0 + (dry - 1.0) * b;
        wet = 0.5 + (wet - 0.5) * b;
        // The reference steps in double; the float smoothers round apart from it.
        ASSERT_NEAR(freeze.stepDrySmoother(), dry, 2e-6) << name << " dry, sample " << n;
        ASSERT_NEAR(freeze.stepWetSmoother(), wet, 2e-6) << name << " wet, sample " << n;
    }
    freeze.setDry(0.25f, true);
    EXPECT_EQ(freeze.stepDrySmoother(), 0.25f) << name;
    freeze.setWet(0.75f, true);
    EXPECT_EQ(freeze.stepWetSmoother(), 0.75f) << name;
    // The levels are not limited: past either end of the knob they are taken as they come.
    for (const float level : {1.5f, -0.25f, 4.0f}) {
        freeze.setDry(level, true);
        freeze.setWet(-level, true);
        EXPECT_EQ(freeze.stepDrySmoother(), level) << name;
        EXPECT_EQ(freeze.stepWetSmoother(), -level) << name;
    }
    // A level that is not a number, or infinite, is ignored: it would stay in its smoother for good
    // and make every later sample of the unit not a number. The glide goes on to the last level.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        freeze.setDry(0.25f, true);
        freeze.setWet(0.75f, true);
        freeze.setDry(bad, true);
        freeze.setWet(bad, false);
        EXPECT_EQ(freeze.stepDrySmoother(), 0.25f) << name << " " << bad;
        EXPECT_EQ(freeze.stepWetSmoother(), 0.75f) << name << " " << bad;
    }
}

TEST(Freeze, DryAndWetGlideWithAThreePointTwoMillisecondOnePole) {
    expectDryAndWetGlides<Freeze>("Freeze");
    expectDryAndWetGlides<DeepFreeze>("DeepFreeze");
}

// Freeze 1 twice captures once: the second call keeps the first capture even though the input
// changed in between; 0 after 1 captures the new input.
TEST(Freeze, OnlyAChangeOfTheFreezeValueCaptures) {
    Freeze freeze(kBlock, kRate, 8);
    for (int n = 0; n < 22050; ++n) {
        freeze.process(sine(n, 220.0));
    }
    freeze.setFreeze(1);
    for (int n = 0; n < 22050; ++n) {
        freeze.process(sine(n, 660.0));
    }
    freeze.setFreeze(1);
    std::vector<float> held;
    for (int n = 0; n < 22050; ++n) {
        held.push_back(freeze.process(0.0f));
    }
    EXPECT_GT(powerAt(held, 220.0), 20.0 * powerAt(held, 660.0));
    for (int n = 0; n < 22050; ++n) {
        freeze.process(sine(n, 660.0));
    }
    freeze.setFreeze(0);
    held.clear();
    for (int n = 0; n < 22050; ++n) {
        held.push_back(freeze.process(0.0f));
    }
    EXPECT_GT(powerAt(held, 660.0), 20.0 * powerAt(held, 220.0));

    // "Off" releases the tone and "Off" again does nothing more; any value other than 2 is a
    // trigger, so 5 after "Off" captures the note then playing.
    const auto heldAfter = [&](int value, double hz) {
        for (int n = 0; n < 22050; ++n) {
            freeze.process(hz > 0.0 ? sine(n, hz) : 0.0f);
        }
        freeze.setFreeze(value);
        std::vector<float> out;
        for (int n = 0; n < 22050; ++n) {
            out.push_back(freeze.process(0.0f));
        }
        return std::vector<float>(out.begin() + 11025, out.end());
    };
    EXPECT_LT(powerAt(heldAfter(2, 440.0), 660.0), 1e-9);
    EXPECT_LT(powerAt(heldAfter(2, 440.0), 440.0), 1e-9);
    const std::vector<float> five = heldAfter(5, 440.0);
    EXPECT_GT(powerAt(five, 440.0), 1e-4);
    EXPECT_GT(powerAt(five, 440.0), 20.0 * powerAt(five, 660.0));
}

// Each sample is the held sum of an engine of its own (8 bands a step of four, up to 5 kHz) fed
// the captures the freeze value asks for, bit for bit: a change to a trigger value captures with the
// frequencies locked, a repeat does nothing, "Off" clears the held levels, and a trigger after it
// captures again, the trigger that came before it too.
TEST(Freeze, EachSampleIsTheHeldSumOfItsEngineUnderTheFreezeValue) {
    Freeze freeze(kBlock, kRate, 8);
    ComplexFilterBank bank(kBlock, kRate, 8.0f, 4.0f, 5000.0f);
    struct Change {
        int at;
        int value;
        void (*engine)(ComplexFilterBank&);
    };
    const Change changes[] = {{8000, 1, [](ComplexFilterBank& b) { b.update(true); }},
                              {16000, 1, [](ComplexFilterBank&) {}},
                              {24000, 2, [](ComplexFilterBank& b) { b.clearHeld(); }},
                              {32000, 0, [](ComplexFilterBank& b) { b.update(true); }},
                              {40000, 5, [](ComplexFilterBank& b) { b.update(true); }},
                              // "Off" is stored too: the trigger held before it captures again after it.
                              {44000, 2, [](ComplexFilterBank& b) { b.clearHeld(); }},
                              {48000, 5, [](ComplexFilterBank& b) { b.update(true); }}};
    std::size_t next = 0;
    for (int n = 0; n < 56000; ++n) {
        if (next < std::size(changes) && n == changes[next].at) {
            freeze.setFreeze(changes[next].value);
            changes[next].engine(bank);
            ++next;
        }
        const float x = n < 20000 ? sine(n, 220.0) + 0.3f * sine(n, 1250.0) : sine(n, 330.0);
        ASSERT_EQ(freeze.process(x), bank.processFreeze(x)) << n;
    }
}

TEST(Freeze, SilentBeforeTheFirstCaptureAndNoAllocationWhileRunning) {
    Freeze freeze(kBlock, kRate, 8);
    freeze.setDry(std::numeric_limits<float>::quiet_NaN(), true);
    freeze.setWet(1.0f, true);
    EXPECT_EQ(freeze.stepWetSmoother(), 1.0f);
    EXPECT_EQ(freeze.stepDrySmoother(), 0.0f) << "a NaN level is ignored";
    AllocationCounter allocations;
    float peak = 0.0f;
    for (int n = 0; n < 22050; ++n) {
        if (n == 11025) {
            // The unit's first init: 0 is the position the freeze was built at, so the note
            // playing is not captured.
            freeze.setFreeze(0);
        }
        peak = std::max(peak, std::fabs(freeze.process(sine(n, 330.0))));
    }
    EXPECT_EQ(peak, 0.0f);
    for (int v : {1, 0, 2, 2, 7, -1}) {
        freeze.setFreeze(v);
        for (int n = 0; n < 4410; ++n) {
            const float y = freeze.process(sine(n, 330.0));
            ASSERT_TRUE(std::isfinite(y));
            ASSERT_LT(std::fabs(y), 10.0f);
        }
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
