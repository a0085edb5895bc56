/*
 * Checks the Red amp in parts and as a whole: the output equaliser against expected targets and a
 * hand-built filter chain, the tone network against response tables, and the complete amp for
 * muting, gain glide, knob effect and extreme settings. The equaliser's targets link its two
 * tests: the first pins what the knobs give, the second feeds them to separate filters. The
 * whole-amp tests bring their amps to a common state with initialise and then compare output
 * buffers.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "BitPattern.h"
#include "HostileSettings.h"
#include "TestSignals.h"

#include "amp/Kdz100S/Kdz100SRed.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

using Setter = void (Kdz100SRed::*)(float, bool);
const Setter kControls[] = {&Kdz100SRed::setGain,     &Kdz100SRed::setBass,   &Kdz100SRed::setMid,
                            &Kdz100SRed::setTreb,     &Kdz100SRed::setVolume, &Kdz100SRed::setPresence,
                            &Kdz100SRed::setResonance};

void initialise(Kdz100SRed& amp) {
    for (Setter setter : kControls) {
        (amp.*setter)(0.5f, true);
    }
}

// The default seed is fixed, so amps run with equal arguments hear identical noise and their
// outputs can be compared sample by sample.
std::vector<float> runNoise(Kdz100SRed& amp, int blocks, float level, unsigned seed = 45u) {
    return amptest::playNoiseStereo(amp, kBlock, blocks, level, seed);
}

TEST(Kdz100SRedOutputEq, PresenceAndResonanceSetTheirBands) {
    // Targets: resonance bell gain, presence shelf gain, frequency, Q, top bell gain.
    struct Case {
        const char* name;
        float presence;
        float resonance;
        float expected[5];
    };
    // Resonance moves only the first target here, presence the other four. The shelf gain is 4.5
    // dB at presence 0.9 and 9 dB at 1, while the top bell is still at 0 dB at 0.9 and reaches 6
    // dB at 1. At presence 0 the shelf rests flat at 19000 Hz with Q 0.4.
    const Case cases[] = {
        {"presence 1, resonance 1", 1.0f, 1.0f, {6.50016f, 9.0f, 10000.0f, 0.3f, 6.0f}},
        {"presence 0.9 keeps the top bell at 0 dB", 0.9f, 0.0f, {0.0f, 4.5f, 10000.0f, 0.3f, 0.0f}},
        {"presence -0.2 acts as 0", -0.2f, 0.0f, {0.0f, 0.0f, 19000.0f, 0.4f, 0.0f}},
        {"NaN acts as 0", std::numeric_limits<float>::quiet_NaN(), 0.0f, {0.0f, 0.0f, 19000.0f, 0.4f, 0.0f}},
    };
    for (const Case& c : cases) {
        Kdz100SRedOutputEq eq(kBlock, kRate);
        eq.setPresence(c.presence, true);
        eq.setResonance(c.resonance, true);
        // The targets are read without processing any audio, so they must be in place as soon as
        // the setters return.
        for (int s = 0; s < 5; ++s) {
            EXPECT_NEAR(eq.target(s), c.expected[s], 1e-4f) << c.name << " smoother " << s;
        }
    }
}

// With its controls at rest the equaliser is its six filters in series at the designs the targets
// give, sample by sample and bit for bit: the first block redesigns as it goes, the later ones run
// without redesigning.
TEST(Kdz100SRedOutputEq, AtRestEqualsItsSixFiltersInSeriesBitForBit) {
    Kdz100SRedOutputEq eq(kBlock, kRate);
    eq.setPresence(0.95f, true);
    eq.setResonance(0.6f, true);
    // The first three filters have fixed designs. The other three are built with starting values
    // and then take theirs from the equaliser's targets below, so this test follows the knob
    // mapping instead of repeating its numbers.
    SVBell cut305(-3.0f, 305.0f, 0.9f, kRate);
    SVBell cut113(-0.975f, 113.0f, 1.8f, kRate);
    SVHighShelf air(2.8f, 17000.0f, 0.35f, kRate);
    SVHighShelf presenceShelf(4.5f, 10000.0f, 0.3f, kRate);
    SVBell topBell(0.0f, 11000.0f, 0.5f, kRate);
    SVBell resonanceBell(0.0f, 112.5f, 5.15f, kRate);
    resonanceBell.setGainDB(eq.target(0));
    presenceShelf.setAllParameters(eq.target(1), eq.target(2), eq.target(3));
    topBell.setGainDB(eq.target(4));
    std::vector<float> block(kBlock);
    for (int b = 0; b < 4; ++b) {
        // The phase counts on across blocks, so no jump at a block edge hides or adds an error.
        // The two tones lie near 351 Hz (0.05 * 44100 / 2 pi) and 13.3 kHz, so both the low bells
        // and the high shelves have something to work on.
        for (int i = 0; i < kBlock; ++i) {
            block[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(0.05 * (b * kBlock + i)) +
                                                                    0.3 * std::sin(1.9 * (b * kBlock + i)));
        }
        // The input is copied before the equaliser overwrites block in place.
        std::vector<float> expected = block;
        for (float& x : expected) {
            // The order of this list is the order in the chain; rounding differs with the order,
            // so a swap could break the exact match. The casts give the list one pointer type,
            // which the loop needs to deduce it.
            for (SVCore* f : {static_cast<SVCore*>(&cut305), static_cast<SVCore*>(&cut113),
                              static_cast<SVCore*>(&air), static_cast<SVCore*>(&presenceShelf),
                              static_cast<SVCore*>(&topBell), static_cast<SVCore*>(&resonanceBell)}) {
                // A range of one sample, read and written in place, takes each sample through the
                // whole chain before the next one starts.
                f->process(&x, &x + 1, &x);
            }
        }
        eq.process(block.data());
        for (std::size_t i = 0; i < block.size(); ++i) {
            // Comparing bit patterns is stricter than comparing floats, where 0 and -0 count as
            // equal.
            ASSERT_EQ(bitsOf(block[i]), bitsOf(expected[i])) << "block " << b << " sample " << i;
        }
    }
}

TEST(Kdz100SRed, SilentUntilTheVolumeIsSetThenSilenceSettlesToSilence) {
    Kdz100SRed amp(kBlock, kRate);
    amp.setGain(0.5f, true);
    const float muted = peakOf(runNoise(amp, 20, 1.0f));
    EXPECT_LT(muted, 1e-4f) << "the volume starts at 0";
    initialise(amp);
    // The same amp plays on after the muted run, so raising the volume must lift the peak at least
    // a hundredfold over what was left while muted.
    EXPECT_GT(peakOf(runNoise(amp, 20, 1.0f)), 100.0f * muted);
    const std::vector<float> quiet = runNoise(amp, 600, 0.0f);
    EXPECT_LT(peakOf(quiet, quiet.size() - kBlock), 1e-5f);
    amp.setVolume(1.0f, true);
    EXPECT_NEAR(amp.tonestack().volumeTarget(), 1.1873f, 1e-6f) << "above unity at full volume";
}

TEST(Kdz100SRed, AGainGlideTakesSecondsUnlessImmediate) {
    Kdz100SRed jumped(kBlock, kRate), glided(kBlock, kRate), reference(kBlock, kRate);
    for (Kdz100SRed* amp : {&jumped, &glided, &reference}) {
        initialise(*amp);
    }
    jumped.setGain(1.0f, true);
    glided.setGain(1.0f, false);
    // Integer division gives 172 blocks, or 44032 samples, just short of a second.
    const int blocks = static_cast<int>(kRate) / kBlock; // one second
    const std::vector<float> a = runNoise(jumped, blocks, 1.0f), b = runNoise(glided, blocks, 1.0f),
                             r = runNoise(reference, blocks, 1.0f);
    // Only the last block counts. The distance between the jumped and the reference amp there
    // measures the full effect of moving gain from 0.5 to 1; the gliding amp must still be more
    // than a tenth of that away from the jumped one.
    const std::size_t last = a.size() - kBlock;
    EXPECT_GT(maxDifference(a, b, last), 0.1 * maxDifference(a, r, last)) << "not settled after one second";
}

TEST(Kdz100SRed, TheControlsAndTheImpedanceEqualiserMoveTheSound) {
    Kdz100SRed reference(kBlock, kRate);
    initialise(reference);
    const std::vector<float> base = runNoise(reference, 20, 1.0f);
    for (Setter setter : kControls) {
        Kdz100SRed a(kBlock, kRate);
        initialise(a);
        (a.*setter)(1.0f, true);
        EXPECT_GT(maxDifference(runNoise(a, 20, 1.0f), base), 1e-5);
    }
    Kdz100SRed withEq(kBlock, kRate);
    initialise(withEq);
    withEq.setSpeakerImpedanceEnable(true);
    EXPECT_GT(maxDifference(runNoise(withEq, 20, 1.0f), base), 1e-4);
}

TEST(Kdz100SRed, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    Kdz100SRed amp(kBlock, kRate);
    initialise(amp);
    // Allocated before the check starts, so the process callback adds no allocation of its own.
    std::vector<float> outR(kBlock);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            for (auto setter : kControls) {
                (amp.*setter)(bad, bad > 0.5f);
            }
            amp.setSpeakerImpedanceEnable(bad > 0.5f);
        },
        [&](float* l, float* r, float* out) { amp.process(l, r, out, outR.data()); });
}

// Bass, middle and treble through their tapers into the Red channel's own passive network (fourth order,
// positions held to 0.0001 .. 0.999), the others at 0.5: what each knob at 0 and 1 adds over its middle
// is the network's response, in dB (the volume after it cancels).
TEST(Kdz100SRedTonestack, KnobsShapeTheResponseAsTheNetworkDoes) {
    using Stack = Kdz100SRedTonestack;
    // Rows hold a frequency in Hz and the dB at knob 0, 0.5 and 1. At 2000 Hz treble spans from
    // -25.68 + 11.56 = -14.12 dB below its middle to -7.34 + 11.56 = 4.22 dB above it. The setup
    // callback opens the volume so that there is a level to measure.
    amptest::expectStackKnobTables<Stack>(
        {{"bass",
          &Stack::setBass,
          {{100.0, -26.51, -15.27, -14.72},
           {500.0, -17.66, -19.13, -19.38},
           {2000.0, -11.37, -11.56, -11.57},
           {5000.0, -10.74, -10.79, -10.79}}},
         {"mid",
          &Stack::setMid,
          {{100.0, -15.97, -15.27, -14.65},
           {500.0, -21.30, -19.13, -17.59},
           {2000.0, -12.37, -11.56, -10.95},
           {5000.0, -11.51, -10.79, -10.25}}},
         {"treble",
          &Stack::setTreb,
          {{100.0, -13.78, -15.27, -16.51},
           {500.0, -22.33, -19.13, -14.99},
           {2000.0, -25.68, -11.56, -7.34},
           {5000.0, -26.48, -10.79, -6.34}}}},
        [](Stack& stack) { stack.setVolume(1.0f, true); }, kBlock, kRate);
}

} // namespace
