/*
 * Checks the DualRectifier amp from the bottom up: first its gain network, tone stack, input
 * stage, power amp and output equaliser alone, then the whole amp. Stage tests read a schedule's
 * target directly or push signal through one stage and measure level. The whole-amp tests mostly
 * play the same noise through several instances and compare the outputs, so they depend on
 * separate instances behaving identically when set identically. The setters' second argument
 * decides whether a value jumps or glides, which is why some tests run many blocks before they
 * measure.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "DspMeasure.h"
#include "HostileSettings.h"
#include "TestSignals.h"

#include "amp/DualRectifier/DualRectifier.h"

namespace {

constexpr float kRate = 44100.0f;
// Samples per block for most of the tests, about 5.8 ms at 44100 Hz. Run lengths below are counted
// in these blocks, so changing it also changes how long the glides and tails get to settle.
constexpr int kBlock = 256;
constexpr double kPi = 3.141592653589793;

// The gain network: B1 ~ p, so far below its band the gain follows the position in proportion, and
// p = 0 mutes the path.
TEST(DualRectifierGainNetwork, TheLowEndFollowsThePositionAndZeroMutes) {
    // Builds a new network for each reading, so no filter state carries over from another position
    // or frequency. The network is constructed with kRate, but the tone is reckoned at twice that
    // rate: one tick stands for half a sample period of kRate.
    const auto gain = [](double p, double hz) {
        DualRectifierGainNetwork net(kRate);
        net.updateCoefficients(p);
        return dspmeasure::sineGainDb(
            [&](float* b) {
                for (int i = 0; i < kBlock; ++i) {
                    b[i] = net.tick(b[i]);
                }
            },
            kBlock, 2.0f * kRate, hz, 0.5f);
    };
    // Halving the position must cost 20 log10(2), about 6.02 dB, at 1 Hz. The pairs are 0.2
    // against 0.1, 0.4 against 0.2 and 0.8 against 0.4, so proportionality is tested over three
    // octaves of the control.
    for (double p : {0.2, 0.4, 0.8}) {
        EXPECT_NEAR(gain(p, 1.0) - gain(p / 2.0, 1.0), 20.0 * std::log10(2.0), 0.1) << p;
    }
    // -200 dB is an amplitude ratio of 1e-10, so this demands a real mute and not just a low gain.
    // A reading of minus infinity from an exact zero would pass too.
    EXPECT_LT(gain(0.0, 1000.0), -200.0);
}

// Sets one knob on a new stack and reads the schedule's target without processing a block. The
// setters are called with the immediate flag false, so target() has to report where a glide is
// heading, not where it stands now.
TEST(DualRectifierTonestack, SettersHoldTheirPositionsAndFeedTheirSchedules) {
    using T = DualRectifierTonestack;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        void (T::*setter)(float, bool);
        float value;
        T::Schedule schedule;
        float expected;
    };
    // Treble, presence and mid each feed two schedules from one setter, so one call must update
    // both; the rows pair them up. Treble 1.0 and 1.5 expect the same level, 1.0901845, because
    // both are held to 0.9999. The NaN row needs its own handling in the setter: NaN compares
    // false with both ends of a range, yet it must land on the lower one.
    const Case cases[] = {
        {"treble 1 acts as 0.9999: level", &T::setTreb, 1.0f, T::kTrebleLevel, 1.0901845f},
        {"treble 1.5 acts as 0.9999: level", &T::setTreb, 1.5f, T::kTrebleLevel, 1.0901845f},
        {"treble 1.5: shelf", &T::setTreb, 1.5f, T::kTrebleShelfGain, -4.0f},
        {"presence 0.5: shelf", &T::setPresence, 0.5f, T::kPresenceShelfGain, 0.0f},
        {"presence 0.0625: shelf halfway", &T::setPresence, 0.0625f, T::kPresenceShelfGain, -3.0f},
        {"presence 0.5: network", &T::setPresence, 0.5f, T::kNetworkPresence, 0.439f},
        {"presence 0.0625: network halfway", &T::setPresence, 0.0625f, T::kNetworkPresence, 0.01085f},
        {"mid 0.25: five-point shelf", &T::setMid, 0.25f, T::kMidShelfGain, -1.0f},
        {"mid 0.25: nine-point network", &T::setMid, 0.25f, T::kNetworkMid, 0.14345f},
        {"master -1 acts as 1e-10", &T::setMaster, -1.0f, T::kNetworkMaster, 1e-10f},
        {"master NaN acts as 1e-10", &T::setMaster, nan, T::kNetworkMaster, 1e-10f},
        {"bass 1: network at 0.9999", &T::setBass, 1.0f, T::kNetworkBass, 0.9997584f},
    };
    for (const Case& c : cases) {
        T stack(kBlock, kRate);
        (stack.*c.setter)(c.value, false);
        // The tolerance is absolute. At the largest magnitude in the table, 4.0, it is about four
        // float steps, which leaves room for rounding in the interpolation.
        EXPECT_NEAR(stack.target(c.schedule), c.expected, 2e-6f) << c.name;
    }
    // Each of the five is held to 1e-10 .. 0.9999: past either end it feeds its schedule as that end.
    struct Held {
        const char* name;
        void (T::*setter)(float, bool);
        T::Schedule schedule;
    };
    const Held held[] = {{"bass", &T::setBass, T::kNetworkBass},
                         {"mid", &T::setMid, T::kNetworkMid},
                         {"treble", &T::setTreb, T::kTrebleLevel},
                         {"presence", &T::setPresence, T::kNetworkPresence},
                         {"master", &T::setMaster, T::kNetworkMaster}};
    // Takes a new stack per call, so two readings differ only through the value passed in.
    const auto targetAt = [](const Held& h, float value) {
        T stack(kBlock, kRate);
        (stack.*h.setter)(value, false);
        return stack.target(h.schedule);
    };
    for (const Held& h : held) {
        EXPECT_EQ(targetAt(h, -1.0f), targetAt(h, 1e-10f)) << h.name << " below";
        EXPECT_EQ(targetAt(h, 1.5f), targetAt(h, 0.9999f)) << h.name << " above";
        // Guards the two equalities above: a setter that ignored its value, or fed another
        // schedule, would satisfy both of them but would give equal ends here.
        EXPECT_NE(targetAt(h, 1e-10f), targetAt(h, 0.9999f)) << h.name << ": the ends differ";
    }
}

// Holds the other four knobs at the middle and turns only the master down, so the silence has to
// come from the master alone.
TEST(DualRectifierTonestack, MasterAtItsMinimumMutesTheStack) {
    DualRectifierTonestack stack(kBlock, kRate);
    for (auto setter : {&DualRectifierTonestack::setBass, &DualRectifierTonestack::setMid,
                        &DualRectifierTonestack::setTreb, &DualRectifierTonestack::setPresence}) {
        (stack.*setter)(0.5f, true);
    }
    // Zero is held to 1e-10 and not passed on as an exact 0, hence a small bound on the peak below
    // instead of a comparison with 0.
    stack.setMaster(0.0f, true);
    float peak = 0.0f;
    for (int b = 0; b < 20; ++b) {
        std::vector<float> x = noise(kBlock, 30u + static_cast<unsigned>(b));
        stack.process(x.data());
        // The peak is gathered from the first block on, so the immediate flag must take effect
        // before any sample is played; a glide down from the middle would show up here.
        peak = std::max(peak, peakOf(x.data(), x.data() + kBlock));
    }
    EXPECT_LT(peak, 1e-6f);
}

// One setter feeds two schedules, the input level and the network position, and both targets are
// checked for each gain.
TEST(DualRectifierInputStage, TheGainSchedulesTheInputLevel) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float gain;
        float level;
        float network;
    };
    // The level is not monotonic: about 12 dB (3.981) at gain 0, 22 dB (12.589) at 0.875 and back
    // to 20 dB (10) at 1. The position follows the gain itself, held to 1e-10 .. 1.0, so 1.3 plays
    // as 1 and NaN as the floor. The upper end is 1.0 here, not the tone stack's 0.9999.
    const Case cases[] = {
        {0.875f, 12.589249f, 0.875f}, {1.0f, 9.999995f, 1.0f}, {1.3f, 9.999995f, 1.0f},
        {0.0f, 3.981f, 1e-10f},       {nan, 3.981f, 1e-10f},
    };
    for (const Case& c : cases) {
        DualRectifierInputStage stage(kBlock, kRate);
        stage.setGain(c.gain, true);
        // EXPECT_FLOAT_EQ allows four float steps relative to the value, so a network position of
        // 0 would not pass for 1e-10.
        EXPECT_FLOAT_EQ(stage.target(DualRectifierInputStage::kInputLevel), c.level) << c.gain;
        EXPECT_FLOAT_EQ(stage.target(DualRectifierInputStage::kNetworkPosition), c.network) << c.gain;
    }
}

TEST(DualRectifierPowerAmp, SilenceSettlesToSilence) {
    DualRectifierPowerAmp amp(kBlock, kRate);
    amp.setVoicing(0.5f, false);
    std::vector<float> block(kBlock);
    // 400 blocks are about 2.3 s, time for the start-up transient to die away. The block is
    // cleared on every pass because process works in place and would otherwise be fed its own
    // output. Only the last block is judged.
    for (int b = 0; b < 400; ++b) {
        std::fill(block.begin(), block.end(), 0.0f);
        amp.process(block.data());
    }
    EXPECT_LT(peakOf(block.data(), block.data() + kBlock), 1e-5f);
}

// No control reaches the power amp's voicing: DualRectifier sets it once, at 0.5 and gliding, which
// leaves the 350 Hz shelf at +0.35 dB and the second shelf at 18500 Hz and -5.25 dB (Q 0.5), glided in
// from 0. Once settled the voicing is the chain of those three shelves after the 0.199526 input level.
TEST(DualRectifierPowerAmp, TheVoicingSettlesOnTheMiddleEntries) {
    DualRectifierPowerAmp amp(kBlock, kRate);
    amp.setVoicing(0.5f, false);
    std::vector<float> block(kBlock, 0.0f);
    // About 11.6 s of silence lets the gliding voicing arrive. Zero input also leaves no signal in
    // the filters, so they can be compared with the newly built shelves below, which start from
    // rest.
    for (int b = 0; b < 2000; ++b) {
        std::fill(block.begin(), block.end(), 0.0f);
        amp.processVoicing(block.data());
    }
    // Arguments are the gain in dB, the corner in Hz, Q and the sample rate.
    SVHighShelf low(0.35f, 350.0f, 0.6f, kRate);
    SVHighShelf high(-5.25f, 18500.0f, 0.5f, kRate);
    SVLowShelf cut(-23.0f, 17.5f, 0.35f, kRate);
    std::vector<float> expected(kBlock);
    for (int i = 0; i < kBlock; ++i) {
        // The sine is 0 at sample 0, so the first sample is just the 0.5 impulse. The impulse
        // excites the whole spectrum, bringing in the low shelves as well as the high one that the
        // 9 kHz tone exercises. The factor 0.199526 is -14 dB.
        block[i] = static_cast<float>(0.5 * std::sin(2.0 * kPi * 9000.0 * i / kRate)) + (i == 0 ? 0.5f : 0.0f);
        expected[i] = block[i] * 0.199526f;
    }
    // A braced list needs one element type, so the shelves are cast to their shared base. Each
    // filters the buffer in place, which chains them in list order.
    for (SVCore* f : {static_cast<SVCore*>(&low), static_cast<SVCore*>(&high), static_cast<SVCore*>(&cut)}) {
        f->process(expected.data(), expected.data() + kBlock, expected.data());
    }
    amp.processVoicing(block.data());
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_NEAR(block[i], expected[i], 2e-6f) << i;
    }
}

// Measures the equaliser's gain for one sine as the ratio of output to input energy. It plays 172
// blocks of 512, about 2 s, and sums only the second half, so the filters' onset does not count.
double outputEqGainDb(double freqHz) {
    DualRectifierOutputEq eq(512, kRate);
    std::vector<float> block(512);
    double in2 = 0.0, out2 = 0.0;
    for (int b = 0; b < 172; ++b) {
        for (int i = 0; i < 512; ++i) {
            // The phase runs on from b * 512 + i, so the tone is continuous across blocks;
            // restarting it in each block would add clicks and spread energy to other frequencies.
            block[i] = static_cast<float>(0.25 * std::sin(2.0 * kPi * freqHz * (b * 512 + i) / kRate));
        }
        // process overwrites the block, so the input is kept for the energy sum.
        const std::vector<float> x = block;
        eq.process(block.data());
        if (b >= 86) {
            for (int i = 0; i < 512; ++i) {
                in2 += double(x[i]) * x[i];
                out2 += double(block[i]) * block[i];
            }
        }
    }
    return 10.0 * std::log10(out2 / in2);
}

TEST(DualRectifierOutputEq, ShapesTheOutputAtItsCorners) {
    struct Case {
        double freqHz;
        double lowDb;
        double highDb;
    };
    // The top: the 1200 Hz shelf's +7 dB less the 10 kHz shelf's skirt and the output's 4.2 dB; the lows:
    // the 70 Hz shelf's +3.3 dB less the output level.
    const Case cases[] = {{30.0, -2.0, 0.5}, {6000.0, 1.5, 4.5}};
    // At 30 Hz the expected sum is 3.3 - 4.2 = -0.9 dB, within -2.0 .. 0.5. At 6 kHz it is 7 - 4.2
    // = 2.8 dB before the 10 kHz shelf's skirt, within 1.5 .. 4.5.
    for (const Case& c : cases) {
        const double db = outputEqGainDb(c.freqHz);
        EXPECT_GT(db, c.lowDb) << c.freqHz;
        EXPECT_LT(db, c.highDb) << c.freqHz;
    }
    // The narrow +3.5 dB peak (Q 7) stands out of its neighbours a fifth away.
    const double peak = outputEqGainDb(120.5);
    // Compared with its neighbours rather than with a fixed level, so the output level, common to
    // the three readings, cancels out.
    EXPECT_GT(peak, outputEqGainDb(90.0) + 1.5);
    EXPECT_GT(peak, outputEqGainDb(160.0) + 1.5);
}

// Runs blocks of scaled noise through both channels; returns the left outputs.
std::vector<float> runNoise(DualRectifier& amp, int blocks, float level) {
    // Equal block counts and levels must yield equal noise from call to call, since the tests
    // below compare separate amps sample by sample. A second call on the same amp continues from
    // the state the first one left.
    return amptest::playNoiseStereo(amp, kBlock, blocks, level, 60u, false);
}

TEST(DualRectifier, SoundsThenSilenceSettlesToSilence) {
    DualRectifier amp(kBlock, kRate);
    const std::vector<float> loud = runNoise(amp, 40, 0.5f);
    // Proves that the amp was sounding; otherwise a dead amp would pass the silence check that
    // follows.
    EXPECT_GT(peakOf(loud.data() + loud.size() - kBlock, loud.data() + loud.size()), 0.01f);
    // The same amp plays on with zero input for about 3.5 s, so whatever the loud part left in its
    // stages has to decay below 1e-5.
    const std::vector<float> quiet = runNoise(amp, 600, 0.0f);
    EXPECT_LT(peakOf(quiet.data() + quiet.size() - kBlock, quiet.data() + quiet.size()), 1e-5f);
}

// A new amp stands with its six controls at 0.5, where its units' stored values start: setting all six
// there at once changes no sample.
TEST(DualRectifier, ANewAmpPlaysWithItsSixControlsAtTheMiddle) {
    DualRectifier fresh(kBlock, kRate), centred(kBlock, kRate), moved(kBlock, kRate);
    for (auto setter : {&DualRectifier::setMaster, &DualRectifier::setPresence, &DualRectifier::setBass,
                        &DualRectifier::setMid, &DualRectifier::setTreb, &DualRectifier::setGain}) {
        (centred.*setter)(0.5f, true);
        (moved.*setter)(0.5f, true);
    }
    // The contrast case: a gain of 0.6 instead of 0.5 must be audible in this noise, or the
    // equality of the other two amps would say little.
    moved.setGain(0.6f, true);
    const std::vector<float> a = runNoise(fresh, 20, 0.3f);
    EXPECT_EQ(a, runNoise(centred, 20, 0.3f));
    EXPECT_NE(a, runNoise(moved, 20, 0.3f));
}

// Feeds one amp x on the left with a silent right, the other half of x on both sides. Both means
// are x / 2, and halving a float of ordinary size loses no bits, so the outputs can be compared
// for exact equality.
TEST(DualRectifier, BothOutputsCarryTheAverageOfTheInputs) {
    DualRectifier leftOnly(kBlock, kRate), both(kBlock, kRate);
    std::vector<float> l1(kBlock), r1(kBlock), l2(kBlock), r2(kBlock), silent(kBlock, 0.0f);
    for (int b = 0; b < 8; ++b) {
        std::vector<float> x = noise(kBlock, 3u + static_cast<unsigned>(b)), half = x;
        for (float& v : half) {
            v *= 0.5f;
        }
        std::vector<float> half2 = half;
        leftOnly.process(x.data(), silent.data(), l1.data(), r1.data());
        both.process(half.data(), half2.data(), l2.data(), r2.data());
        EXPECT_EQ(l1, r1) << "block " << b;
        EXPECT_EQ(l1, l2) << "a left-only input enters at half its level, block " << b;
    }
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs, the preamp, the tone stack with master and presence, the
// power amp, the output equaliser and the output level; every knob glides from block 6 on.
TEST(DualRectifier, TheBlockIsItsStepsBitForBit) {
    DualRectifier amp(kBlock, kRate);
    DualRectifierPreamp preamp(kBlock, kRate);
    DualRectifierTonestack tonestack(kBlock, kRate);
    DualRectifierPowerAmp power(kBlock, kRate);
    DualRectifierOutputEq outputEq(kBlock, kRate);
    // The power amp copy needs the same voicing call with the same gliding flag as the amp's own;
    // a jump here would make the first blocks differ while the amp still glides.
    power.setVoicing(0.5f, false);
    // Gives the amp and the separate stages the same values and flag in one call, so the two sides
    // cannot drift apart. Gain goes to the preamp and the other five to the tone stack.
    const auto set = [&](float gain, float bass, float mid, float treb, float master, float presence, bool immediate) {
        amp.setMaster(master, immediate);
        amp.setPresence(presence, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setTreb(treb, immediate);
        amp.setGain(gain, immediate);
        tonestack.setMaster(master, immediate);
        tonestack.setPresence(presence, immediate);
        tonestack.setBass(bass, immediate);
        tonestack.setMid(mid, immediate);
        tonestack.setTreb(treb, immediate);
        preamp.setGain(gain, immediate);
    };
    set(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, true);
    set(0.7f, 0.3f, 0.6f, 0.8f, 0.6f, 0.4f, true);
    for (int b = 0; b < 30; ++b) {
        // The change comes between blocks and reaches both sides before either processes, so their
        // glides start on the same sample.
        if (b == 6) {
            set(0.2f, 0.9f, 0.1f, 0.3f, 0.8f, 0.9f, false);
        }
        // Left seeds run from 60 to 89 and right seeds from 160 to 189, so no block is shared
        // between the channels, and an amp that used only one input would fail.
        std::vector<float> inL = noise(kBlock, 60u + static_cast<unsigned>(b));
        std::vector<float> inR = noise(kBlock, 160u + static_cast<unsigned>(b));
        std::vector<float> outL(kBlock), outR(kBlock), x(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            // The inputs are read again after amp.process, so this also relies on the amp leaving
            // them unchanged.
            x[i] = (inL[i] + inR[i]) * 0.5f;
        }
        preamp.process(x.data());
        tonestack.process(x.data());
        power.process(x.data());
        outputEq.process(x.data());
        for (float& v : x) {
            v *= DualRectifier::kOutputLevel;
        }
        // ASSERT ends the test at the first block that differs: the stages carry state, so later
        // blocks would mostly repeat the same mismatch.
        ASSERT_EQ(outL, x) << "block " << b;
        ASSERT_EQ(outR, x) << "block " << b;
    }
}

// Plays three amps: one jumps to gain 1, one glides there and one stays at its starting gain as
// the reference. The first two must differ at the start and agree at the end.
TEST(DualRectifier, ImmediateJumpsAndOtherwiseTheGainGlides) {
    DualRectifier jumped(kBlock, kRate), glided(kBlock, kRate), reference(kBlock, kRate);
    jumped.setGain(1.0f, true);
    glided.setGain(1.0f, false);
    const std::vector<float> a = runNoise(jumped, 120, 0.2f), b = runNoise(glided, 120, 0.2f),
                             r = runNoise(reference, 120, 0.2f);
    double firstDiff = 0.0, lastDiff = 0.0, lastMove = 0.0;
    for (int i = 0; i < kBlock; ++i) {
        firstDiff = std::max(firstDiff, double(std::fabs(a[i] - b[i])));
        // Indexes the last block: of 120 * 256 = 30720 samples, k runs from 30464 to 30719.
        const std::size_t k = a.size() - kBlock + i;
        lastDiff = std::max(lastDiff, double(std::fabs(a[k] - b[k])));
        lastMove = std::max(lastMove, double(std::fabs(a[k] - r[k])));
    }
    EXPECT_GT(firstDiff, 1e-4);
    EXPECT_GT(lastMove, 1e-3) << "the gain changes the sound";
    // The limit is relative to what the gain change does to the sound: if it moves the last block
    // by 0.1, the glide may still be off by less than 0.002. The check on lastMove keeps that
    // limit from shrinking to nothing.
    EXPECT_LT(lastDiff, 0.02 * lastMove) << "the glide has arrived";
}

TEST(DualRectifier, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    DualRectifier amp(kBlock, kRate);
    // Sized before the check starts, so the processing callback itself allocates nothing.
    std::vector<float> outR(kBlock);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            // The flag varies with the value: above 0.5 the knobs jump, otherwise they glide. NaN
            // compares false and so takes the gliding path.
            for (auto setter : {&DualRectifier::setGain, &DualRectifier::setBass, &DualRectifier::setMid,
                                &DualRectifier::setTreb, &DualRectifier::setMaster, &DualRectifier::setPresence}) {
                (amp.*setter)(bad, bad > 0.5f);
            }
        },
        [&](float* l, float* r, float* out) { amp.process(l, r, out, outR.data()); });
}

// Bass, middle and treble are the three knobs of the passive stack loaded by the master (master and
// presence at 0.5): the table is that stack's response, met through the whole amp at a level where it
// is linear enough.
TEST(DualRectifier, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    // Each row is a frequency in Hz and the gain in dB at three knob positions. The middle column
    // is the same for all three knobs (-34.07 at 100 Hz, for example) because it is the shared
    // setting with everything at 0.5. Treble moves 2 kHz by about 20 dB, while bass moves 5 kHz by
    // only 0.07 dB.
    const std::vector<amptest::ToneKnob<DualRectifier>> knobs = {{"bass",
                                                                  &DualRectifier::setBass,
                                                                  {{100.0, -47.45, -34.07, -32.26},
                                                                   {500.0, -36.56, -38.21, -38.90},
                                                                   {2000.0, -31.35, -31.67, -31.70},
                                                                   {5000.0, -27.47, -27.54, -27.54}}},
                                                                 {"mid",
                                                                  &DualRectifier::setMid,
                                                                  {{100.0, -34.75, -34.07, -33.12},
                                                                   {500.0, -40.82, -38.21, -36.06},
                                                                   {2000.0, -33.25, -31.67, -30.94},
                                                                   {5000.0, -29.04, -27.54, -26.89}}},
                                                                 {"treble",
                                                                  &DualRectifier::setTreb,
                                                                  {{100.0, -32.93, -34.07, -34.55},
                                                                   {500.0, -40.90, -38.21, -32.47},
                                                                   {2000.0, -45.96, -31.67, -25.97},
                                                                   {5000.0, -44.70, -27.54, -22.75}}}};
    for (const amptest::ToneKnob<DualRectifier>& knob : knobs) {
        amptest::expectResponseTable(knob.name, knob.rows, [&](float position, double hz) {
            // A new amp per reading keeps the tail of one tone or position out of the next
            // measurement.
            DualRectifier amp(kBlock, kRate);
            // The six knobs go to the middle first and the one under test is set after them; in
            // the other order the loop would put it back to 0.5.
            for (auto setter : {&DualRectifier::setGain, &DualRectifier::setBass, &DualRectifier::setMid,
                                &DualRectifier::setTreb, &DualRectifier::setMaster, &DualRectifier::setPresence}) {
                (amp.*setter)(0.5f, true);
            }
            (amp.*knob.set)(position, true);
            // The tone is played at 1e-4, small enough for the amp's nonlinear stages to act
            // nearly as plain gains, so the result can be compared with a linear network.
            return amptest::stereoGainDb(amp, kBlock, kRate, hz, 1e-4);
        });
    }
}

} // namespace
