/*
 * Tests the amp from outside and against its own parts. Some tests rebuild the signal path from a
 * separate preamp, four-band EQ and master stage and demand the same samples as the whole amp, or
 * measure one of those stages alone. Others hand the amp to the shared stereo checks, mostly with
 * a common set of knob positions applied first. Knob setters take a value and a flag that asks for
 * a jump instead of a glide, and much of the testing turns on which controls honour that flag and
 * on the glides that start at construction.
 */
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "StereoAmpChecks.h"

#include "amp/DrovinV3/DrovinV3Lite.h"

namespace {

using namespace stereoamp;

// A common starting point with a nonzero gain, since an amp whose gain was never set is silent.
// Bright and contour are left as constructed, so tests can switch them on as a change from here.
void initialise(DrovinV3Lite& a) {
    a.setGain(0.6f, true);
    a.setBass(0.7f, true);
    a.setMid(0.4f, true);
    a.setMidHi(0.5f, true);
    a.setTreb(0.6f, true);
    a.setMasterVolume(0.8f, true);
}

// Two amps are needed: the first must stay untouched to show the silent starting state, while the
// second has its gain set and is checked for polarity.
TEST(DrovinV3Lite, SilentUntilItsGainIsSetThenNotInverted) {
    DrovinV3Lite amp(kBlock, kRate, 1.0f);
    EXPECT_EQ(peakOf(runNoise(amp, 10)), 0.0f) << "the gain starts at 0";

    // A slow, small sine below the limiter: the output follows the input's sign.
    DrovinV3Lite lite(kBlock, kRate, 1.0f);
    // Knob position 0 is not the same as never set: the correlation below can exceed 0 only if
    // sound comes through, so the lowest knob position must still pass some signal.
    lite.setGain(0.0f, true);
    std::vector<float> in(kBlock), outL(kBlock), outR(kBlock);
    double correlation = 0.0;
    for (int b = 0; b < 400; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            // The phase comes from the running sample index b * kBlock + i, so the sine continues
            // unbroken from block to block; restarting it at i = 0 would add a click at each
            // boundary.
            in[static_cast<std::size_t>(i)] =
                0.02f * std::sin(2.0f * 3.14159265f * 300.0f * static_cast<float>(b * kBlock + i) / kRate);
        }
        lite.process(in.data(), in.data(), outL.data(), outR.data());
        ASSERT_EQ(outL, outR);
        // Only blocks 300 to 399 count, which leaves the first 300 for the glides that begin at
        // construction to run their course.
        if (b >= 300) {
            for (int i = 0; i < kBlock; ++i) {
                correlation += static_cast<double>(in[static_cast<std::size_t>(i)]) * outL[static_cast<std::size_t>(i)];
            }
        }
    }
    // A sum of input times output is positive when the two mostly share a sign and negative when
    // the output is inverted, so no exact gain or delay has to be known.
    EXPECT_GT(correlation, 0.0);
}

// The preamp builds the vintage-boost and overdrive switches and stores their settings, but its
// block does not run them: switched on, driven and levelled, the preamp's output stays the same.
// The mono input is scaled by twice the built level over 6.7741: the unit's level 1 gives 2 / 6.7741.
TEST(DrovinV3Lite, TheInputIsScaledByTwiceTheLevelOver6point7741) {
    expectInputScaledByTheBuiltLevel<DrovinV3Lite>(initialise, 6.7741f, 2.0f);
}

// The block against its stages: the mean of the inputs times 2 / 6.7741, the preamp, the four-band EQ
// (bass at 50 Hz, every band gliding up from silence to 0.5), the master stage (limiter at -6 dB,
// gliding to full master from 0), x 4.5106382, the same samples on both outputs.
TEST(DrovinV3Lite, TheBlockIsItsStagesAtTheirFigures) {
    DrovinV3Lite amp(kBlock, kRate, 1.0f);
    DrovinV3LitePreamp preamp(kBlock, kRate);
    DrovinV3FourBandEq eq(kBlock, kRate, 50.0f, 0.0f);
    DrovinV3MasterStage master(kBlock, kRate, -6.0f);
    // These calls repeat the amp's starting state. The bands must glide (false) from the 0 given
    // to the constructor; a jump to 0.5 would make the first blocks differ, and the comparison
    // below has no tolerance.
    for (int band = 0; band < 4; ++band) {
        eq.setBand(band, 0.5f, false);
    }
    master.setMaster(1.0f, false);
    amp.setGain(0.6f, true);
    preamp.setGain(0.6f, true);
    amp.setMasterVolume(0.8f, false);
    // The master is retargeted from 1 to 0.8 before a block has run, by a glide on both sides.
    // Passing true on just one side would break the match from the start.
    master.setMaster(0.8f, false);
    std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
    for (int b = 0; b < 30; ++b) {
        // The arguments run from 0 to 29 for the left and from 100 to 129 for the right, so the
        // two never coincide and the mixing of the channels is tested too.
        const std::vector<float> left = noiseBlock(b), right = noiseBlock(b + 100);
        amp.process(left.data(), right.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            // With 0.4 on the left and 0.2 on the right the mean is 0.3, and times 2 / 6.7741,
            // about 0.2952, it gives about 0.0886 into the preamp.
            w[i] = 0.5f * (left[i] + right[i]) * (2.0f * (1.0f / 6.7741f));
        }
        preamp.process(w.data());
        eq.process(w.data());
        master.process(w.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], w[i] * 4.5106382f) << "block " << b << " sample " << i;
            ASSERT_EQ(outR[i], outL[i]) << "block " << b << " sample " << i;
        }
    }
    // Two silent chains would also match sample for sample, so the last block must hold some
    // signal for the equalities above to mean anything.
    EXPECT_GT(std::fabs(outL[0]) + std::fabs(outL[kBlock / 2]), 0.0f);
}

TEST(DrovinV3Lite, ThePreampStoresVintageBoostAndOverdriveWithoutRunningThem) {
    DrovinV3LitePreamp plain(kBlock, kRate), switched(kBlock, kRate);
    // Both preamps get the same gain, which leaves the switches and their drive and level as the
    // only difference between them.
    for (DrovinV3LitePreamp* p : {&plain, &switched}) {
        p->setGain(0.7f, true);
    }
    switched.setVintageBoost(true, true);
    switched.setOverdrive(true, false);
    switched.setOverdriveDrive(1.0f, true);
    switched.setOverdriveLevel(1.0f, false);
    std::vector<float> a(kBlock), b(kBlock);
    for (int block = 0; block < 50; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            a[static_cast<std::size_t>(i)] =
                0.3f * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(block * kBlock + i) / kRate);
        }
        // process works in place, so the input has to be copied before either preamp runs.
        b = a;
        plain.process(a.data());
        switched.process(b.data());
        ASSERT_EQ(a, b) << block;
    }
}

TEST(DrovinV3Lite, BassAtZeroCutsFifteenDecibelsAtFiftyHertz) {
    // Returns the EQ's gain at 50 Hz relative to -15 dB, because 0.17782794 is 10^(-15/20). With
    // the knob at 0.5 the peak is about 0.1778 and the result 0 dB; at 0 a peak near 0.0316, which
    // is -30 dB, gives -15.
    auto gainAt50 = [](float v) {
        DrovinV3FourBandEq eq(kBlock, kRate, 50.0f, 1.0f);
        eq.setBand(0, v, true);
        std::vector<float> block(kBlock);
        float peak = 0.0f;
        for (int b = 0; b < 800; ++b) {
            for (int i = 0; i < kBlock; ++i) {
                block[static_cast<std::size_t>(i)] =
                    std::sin(2.0f * 3.14159265f * 50.0f * static_cast<float>(b * kBlock + i) / kRate);
            }
            eq.process(block.data());
            // The peak is taken from the last 100 of 800 blocks, after the filter's start-up
            // transient. That window must span at least one 20 ms cycle, or the crest could be
            // missed.
            if (b >= 700) {
                peak = std::max(peak, peakOf(block));
            }
        }
        return 20.0f * std::log10(peak / 0.17782794f);
    };
    EXPECT_NEAR(gainAt50(0.5f), 0.0f, 0.05f);
    EXPECT_NEAR(gainAt50(0.0f), -15.0f, 0.3f);
}

TEST(DrovinV3Lite, ToneKnobsAlwaysGlide) {
    for (const auto& set : std::vector<std::function<void(DrovinV3Lite&, bool)>>{
             [](DrovinV3Lite&a, bool now) { a.setBass(1.0f, now); },
             [](DrovinV3Lite&a, bool now) { a.setTreb(0.0f, now); }}) {
        // Both runs differ only in the immediate flag, so equal results mean the tone knobs ignore
        // it. Bass moves from 0.7 to 1 and treble from 0.6 to 0, so there is a real distance to
        // glide.
        EXPECT_EQ(afterSettings<DrovinV3Lite>([&](DrovinV3Lite& a) {
                      initialise(a);
                      set(a, true);
                  }),
                  afterSettings<DrovinV3Lite>([&](DrovinV3Lite& a) {
                      initialise(a);
                      set(a, false);
                  }));
    }
    // The counterpart to the equalities above: switching bright on must change the result, which
    // shows that the comparison does notice a changed setting.
    EXPECT_NE(afterSettings<DrovinV3Lite>([](DrovinV3Lite& a) {
                  initialise(a);
                  a.setBright(true, true);
              }),
              afterSettings<DrovinV3Lite>(initialise));
}

TEST(DrovinV3Lite, KnobsJumpWithImmediateAndOtherwiseGlide) {
    using Setter = std::function<void(DrovinV3Lite&, bool)>;
    // Unlike the tone knobs, these controls honour the flag. The targets lie well away from the
    // initial 0.6 gain and 0.8 master, so a jump and a glide can be told apart.
    const std::vector<std::pair<std::string, Setter>> setters = {
        {"gain", [](DrovinV3Lite& a, bool now) { a.setGain(0.1f, now); }},
        {"master", [](DrovinV3Lite& a, bool now) { a.setMasterVolume(0.1f, now); }},
        {"contour", [](DrovinV3Lite& a, bool now) { a.setContour(true, now); }},
    };
    for (const auto& [name, set] : setters) {
        expectImmediateJumpsAndGlideArrives<DrovinV3Lite>(name, initialise, set);
    }
}

TEST(DrovinV3Lite, SilenceSettlesToSilence) {
    expectSilenceSettles<DrovinV3Lite>(initialise);
}

TEST(DrovinV3Lite, OneInputPlaysAsHalfOnBoth) {
    // The amp takes the mean of its inputs, so 0.4 on one side and 0 on the other enters as 0.2.
    stereoamp::expectOneInputPlaysAsHalfOnBoth<DrovinV3Lite>(initialise,
                                                       [](DrovinV3Lite& a, float* block) { a.processInPlace(block); });
}

TEST(DrovinV3Lite, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<DrovinV3Lite>(initialise);
}

TEST(DrovinV3Lite, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    expectHostileSettersBounded<DrovinV3Lite>(
        [](DrovinV3Lite& amp, float bad) {
            // Comparing with 0.5 turns the value into a flag, so jumps and glides both get
            // exercised; a NaN compares false and would take the glide.
            amp.setGain(bad, bad > 0.5f);
            amp.setBass(bad, true);
            amp.setMid(bad, false);
            amp.setMidHi(bad, true);
            amp.setTreb(bad, false);
            amp.setMasterVolume(bad, true);
            amp.setBright(bad > 0.5f, false);
            amp.setContour(bad > 0.5f, true);
            amp.setBias(bad, false); // not this amp's: logged, no effect
        },
        256.0f); // the limiter's 30 ms attack lets the first peaks of full-up settings through
}

// The four EQ knobs set the four-band EQ's bands (bass at 50 Hz) at their own values, every other knob
// at 0.5: the table is that EQ's response at the amp's rate, met through the whole amp at a level
// where it is linear enough.
TEST(DrovinV3Lite, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    // Each row holds a frequency, then the level in dB with the knob down, centred and up. Bass at
    // 100 Hz reads -22.72, -15.00 and -7.28, that is 7.72 dB either side of the centre. The order
    // of the knobs must match the EQ's band numbers, because the loop below uses the band as the
    // index.
    const std::vector<amptest::ToneKnob<DrovinV3Lite>> knobs = {{"bass",
                                                                 &DrovinV3Lite::setBass,
                                                                 {{100.0, -22.72, -15.00, -7.28},
                                                                  {500.0, -15.54, -15.00, -14.46},
                                                                  {2000.0, -15.04, -15.00, -14.97},
                                                                  {5000.0, -15.01, -15.00, -14.99}}},
                                                                {"mid",
                                                                 &DrovinV3Lite::setMid,
                                                                 {{100.0, -19.85, -15.00, -10.15},
                                                                  {500.0, -23.92, -15.00, -6.08},
                                                                  {2000.0, -16.01, -15.00, -13.99},
                                                                  {5000.0, -15.16, -15.00, -14.84}}},
                                                                {"mid high",
                                                                 &DrovinV3Lite::setMidHi,
                                                                 {{100.0, -15.33, -15.00, -14.67},
                                                                  {500.0, -20.37, -15.00, -9.63},
                                                                  {2000.0, -25.66, -15.00, -4.34},
                                                                  {5000.0, -17.80, -15.00, -12.20}}},
                                                                {"treble",
                                                                 &DrovinV3Lite::setTreb,
                                                                 {{100.0, -15.03, -15.00, -14.97},
                                                                  {500.0, -15.65, -15.00, -14.35},
                                                                  {2000.0, -20.94, -15.00, -9.06},
                                                                  {5000.0, -26.94, -15.00, -3.06}}}};
    for (int band = 0; band < 4; ++band) {
        const auto networkDb = [&](float knob, double hz) {
            // A new EQ for each measurement keeps filter state from one frequency or knob position
            // out of the next. Only the band under test moves; the others stay at 0.5.
            DrovinV3FourBandEq eq(kBlock, kRate, 50.0f, 1.0f);
            for (int b = 0; b < 4; ++b) {
                eq.setBand(b, b == band ? knob : 0.5f, true);
            }
            return amptest::stageGainDb([&](float* block) { eq.process(block); }, kBlock, kRate, hz);
        };
        const auto& knob = knobs[static_cast<std::size_t>(band)];
        amptest::expectStageResponseTable(knob.name, knob.rows, networkDb, 0.01);
    }
    // The same rows are now met through the whole amp. Since the loop above has already held them
    // against the EQ alone, a failure only here points to the amp's wiring or to the stages around
    // the EQ.
    amptest::expectToneKnobTables<DrovinV3Lite>(
        knobs,
        [](DrovinV3Lite& a) {
            a.setGain(0.5f, true);
            for (auto setter : {&DrovinV3Lite::setBass, &DrovinV3Lite::setMid, &DrovinV3Lite::setMidHi,
                                &DrovinV3Lite::setTreb, &DrovinV3Lite::setMasterVolume}) {
                (a.*setter)(0.5f, true);
            }
        },
        amptest::Stereo{}, kBlock, kRate, 1e-3);
}

} // namespace
