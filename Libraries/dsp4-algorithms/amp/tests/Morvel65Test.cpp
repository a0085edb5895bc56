/*
 * Tests the Morvel65 amp from the inside out: the tone stack alone against stored grid rows and a
 * band model, then whole blocks against copies of the stages run by hand, then the response to
 * settings. The comparisons of blocks are exact, so a setting made on the amp must also be made on
 * the copy that owns it, before the same block, because glides advance as samples are processed.
 * Inputs come from sine and noise, and afterSettings turns a sequence of setter calls into an
 * output that another sequence can be compared with.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AmpTestHarness.h"
#include "Morvel65ToneTables.h"
#include "StereoAmpChecks.h"

#include "amp/Morvel65/Morvel65.h"
#include "amp/common/Morvel65Tonestack.h"

namespace {

using namespace stereoamp;

constexpr float kPi = 3.14159265358979f;

// The offset is the index of the first sample, so blocks made with offset b * kBlock join into one
// unbroken sine.
std::vector<float> sine(int count, float hz, float amplitude, int offset = 0) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        v[static_cast<std::size_t>(i)] = amplitude * std::sin(2.0f * kPi * hz * static_cast<float>(i + offset) / kRate);
    }
    return v;
}

// The steady gain of the tone stack alone at a frequency: the peak over the last 4096 samples of a
// one-second sine of amplitude 1.
float toneStackGain(float bass, float mid, float treble, float hz) {
    Morvel65Tonestack stack(kBlock, kRate);
    stack.setControl1(bass);
    stack.setControl2(mid);
    stack.setControl3(treble);
    // Puts the smoothed gains at their targets before the first sample, so the run measures the
    // chosen knobs and not a glide towards them.
    stack.snapGains();
    const std::vector<float> in = sine(44100, hz, 1.0f);
    float peak = 0.0f;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float y = stack.processSmoothed(in[i]);
        // By then the start-up of the filters has died away. The window must span half a period to
        // be sure of a crest: at 8 Hz that is 44100 / 16, about 2756 samples, which fits in 4096.
        // Below about 5.4 Hz it no longer would.
        if (i >= in.size() - 4096) {
            peak = std::max(peak, std::fabs(y));
        }
    }
    return peak;
}

TEST(Morvel65Tonestack, GridHoldsTheMeasuredRows) {
    struct Case {
        float bass, mid, treble;
        tonestack::Entry row;
    };
    // A row is the low, middle and high band gain followed by the lower and upper crossover in Hz.
    // These knob values lie on points of the 5 x 5 x 5 grid, whose step is 0.25, so the
    // interpolation has to return the stored row itself.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, {0.080899f, 0.008899f, 0.060899f, 376.0f, 2160.0f}},
        {0.0f, 0.0f, 1.0f, {0.063089f, 0.004f, 0.99999f, 576.0f, 2832.0f}},
        {0.5f, 0.5f, 0.5f, {0.18376f, 0.008f, 0.34376f, 180.0f, 2512.0f}},
        {1.0f, 0.0f, 0.0f, {0.48069f, 0.004f, 0.064693f, 76.0f, 2344.0f}},
        {0.0f, 1.0f, 0.0f, {0.10254f, 0.098539f, 0.17854f, 432.0f, 2064.0f}},
        {1.0f, 1.0f, 1.0f, {0.35465f, 0.058f, 0.99999f, 88.0f, 2712.0f}},
    };
    for (const Case& c : cases) {
        const tonestack::Entry got =
            tonestack::interpolate(tables::kMorvel65TonestackTable.data(), c.bass, c.mid, c.treble);
        for (std::size_t k = 0; k < got.size(); ++k) {
            // The tolerance is absolute for the gains and relative for the crossovers: 1e-6 for a
            // gain of 0.18, about 0.0028 for 2832 Hz.
            EXPECT_NEAR(got[k], c.row[k], 1e-6f * std::max(1.0f, c.row[k]))
                << c.bass << "," << c.mid << "," << c.treble << " column " << k;
        }
    }
    // Every row: gains in (0, 0.99999], crossovers ascending and below Nyquist.
    const auto& table = tables::kMorvel65TonestackTable;
    // 125 rows of 5 floats lie end to end, so row r starts at r * 5 and the last one covers 620 to
    // 624.
    for (std::size_t r = 0; r < 125; ++r) {
        const float* row = &table[r * 5];
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(row[k], 0.0f) << "row " << r;
            EXPECT_LE(row[k], 0.99999f) << "row " << r;
        }
        EXPECT_LT(row[3], row[4]) << "row " << r;
        EXPECT_LT(row[4], 20000.0f) << "row " << r;
    }
}

// |H| of the three-band split at a frequency: two one-pole low-passes at the crossovers, the
// bands weighted by their gains.
float bandModelGain(const tonestack::Entry& e, float hz) {
    // The point on the unit circle for this frequency; dividing by z below is a delay of one
    // sample.
    const std::complex<double> z = std::polar(1.0, 2.0 * 3.14159265358979 * hz / kRate);
    auto lowPass = [&](double cornerHz) {
        // The pole of a one-pole low-pass with this corner: 76 Hz at 44100 Hz gives exp(-0.01083),
        // about 0.9892. The factor 1 - p makes the gain 1 at 0 Hz.
        const double p = std::exp(-2.0 * 3.14159265358979 * cornerHz / kRate);
        return (1.0 - p) / (1.0 - p / z);
    };
    // The low band passes through both filters, the middle is what the upper one lets through less
    // the low band, and the high band is the rest. The three add up to 1, so equal gains would
    // give a flat response, and at 0 Hz only the low gain remains.
    const std::complex<double> upper = lowPass(e[4]), both = lowPass(e[3]) * upper;
    const double low = e[0], mid = e[1], high = e[2];
    // The bands are added as complex numbers before the magnitude is taken, since they overlap
    // near the crossovers with different phases; adding their magnitudes would give too much
    // there.
    return static_cast<float>(std::abs(low * both + mid * (upper - both) + high * (1.0 - upper)));
}

TEST(Morvel65Tonestack, MagnitudeFollowsTheBandGains) {
    struct Case {
        float bass, mid, treble, hz;
    };
    // The last case lies between grid points. Its expected gain comes from the same interpolate
    // function, so it checks that the stack runs on the interpolated row, not that the
    // interpolation is right.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 40.0f},   {0.0f, 0.0f, 0.0f, 100.0f},  {0.0f, 0.0f, 1.0f, 8000.0f},
        {0.0f, 1.0f, 0.0f, 1000.0f}, {1.0f, 1.0f, 1.0f, 5000.0f}, {0.5f, 0.5f, 0.5f, 440.0f},
        {0.3f, 0.8f, 0.6f, 2000.0f},
    };
    for (const Case& c : cases) {
        const tonestack::Entry e =
            tonestack::interpolate(tables::kMorvel65TonestackTable.data(), c.bass, c.mid, c.treble);
        EXPECT_NEAR(toneStackGain(c.bass, c.mid, c.treble, c.hz), bandModelGain(e, c.hz),
                    0.02f * bandModelGain(e, c.hz))
            << c.bass << "," << c.mid << "," << c.treble << " at " << c.hz << " Hz";
    }
    // Far below the lower crossover the low gain: bass 1 gives about 0.48 at 8 Hz.
    EXPECT_NEAR(toneStackGain(1.0f, 0.0f, 0.0f, 8.0f), 0.48069f, 0.03f);
    // Treble up lifts the top and leaves the bottom nearly alone; bass up the reverse.
    EXPECT_GT(toneStackGain(0.5f, 0.5f, 1.0f, 8000.0f), 2.0f * toneStackGain(0.5f, 0.5f, 0.0f, 8000.0f));
    EXPECT_GT(toneStackGain(1.0f, 0.5f, 0.5f, 40.0f), 2.0f * toneStackGain(0.0f, 0.5f, 0.5f, 40.0f));
}

// Three equal amps get the same signal by different routes: two inputs, a mono buffer folded
// beforehand, and that buffer as input and output at once. Each keeps its own state, so all three
// must play every block to stay comparable.
TEST(Morvel65, BothOutputsCarryTheFoldedMonoChain) {
    Morvel65 stereo(kBlock, kRate, 1.0f), mono(kBlock, kRate, 1.0f), inPlace(kBlock, kRate, 1.0f);
    for (Morvel65* amp : {&stereo, &mono, &inPlace}) {
        amp->setGain(0.8f, true);
        amp->setBrightSw(true, true);
    }
    std::vector<float> outL(kBlock), outR(kBlock), out(kBlock), folded(kBlock);
    for (int b = 0; b < 40; ++b) {
        const std::vector<float> a = noise(kBlock, 7u + static_cast<unsigned>(b));
        const std::vector<float> c = sine(kBlock, 220.0f, 0.7f, b * kBlock);
        stereo.process(a.data(), c.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            // Halving a float is exact except close to underflow, so the only rounding in the fold
            // is that of the one addition.
            folded[static_cast<std::size_t>(i)] =
                0.5f * a[static_cast<std::size_t>(i)] + 0.5f * c[static_cast<std::size_t>(i)];
        }
        mono.processMono(folded.data(), out.data());
        ASSERT_EQ(outL, outR) << "block " << b;
        ASSERT_EQ(outL, out) << "block " << b;
        // Comes last because it overwrites folded, which the mono amp has to read first.
        inPlace.processMono(folded.data(), folded.data());
        ASSERT_EQ(folded, out) << "block " << b;
    }
    // Three silent amps would agree as well; the last block must contain sound.
    EXPECT_GT(peakOf(out), 0.01f);
}

// Bit for bit against its steps on copies of its stages, built and set as the amp builds and sets
// them: the mean of two different inputs at the input scale, the preamp, the 10 Hz DC blocker, the
// tone stack per sample, the power amp, the sag's gains over the block and their application, the
// output equaliser and the output gain; the knobs glide and the bright switch fades in from block 8.
TEST(Morvel65, TheBlockIsItsStepsBitForBit) {
    // A level other than 1 makes the scaling count: 3 / 4.2426 is about 0.7071.
    const float level = 3.0f;
    Morvel65 amp(kBlock, kRate, level);
    Morvel65Preamp preamp(kBlock, kRate);
    OnePoleLag dcBlocker(10.0f, kRate, 0.0f);
    Morvel65Tonestack toneStack(kBlock, kRate);
    Morvel65PowerSupply supply(kRate);
    Morvel65PowerAmp power(kBlock, kRate);
    Morvel65OutputEq outputEq(kBlock, kRate);
    // Sends each knob to the amp and to the stage that owns it. The tone stack's setters have no
    // flag, so an immediate change needs snapGains here, while a gliding one is left for
    // processSmoothed to carry out.
    const auto set = [&](float gain, float bass, float mid, float treb, bool immediate) {
        amp.setGain(gain, immediate);
        amp.setBass(bass, immediate);
        amp.setMid(mid, immediate);
        amp.setTreb(treb, immediate);
        preamp.setGain(gain, immediate);
        toneStack.setControl1(bass);
        toneStack.setControl2(mid);
        toneStack.setControl3(treb);
        if (immediate) {
            toneStack.snapGains();
        }
    };
    set(0.6f, 0.3f, 0.7f, 0.4f, true);
    amp.setBias(0.3f, true);
    power.setBias(0.3f);
    amp.setSag(2, true);
    supply.setSag(2);
    std::vector<float> sagGains(kBlock);
    for (int b = 0; b < 60; ++b) {
        // The change comes before the block is processed on either side, so the amp and the copies
        // start their glides on the same sample; the remaining 52 blocks compare the glides as
        // well as where they end.
        if (b == 8) {
            set(0.9f, 0.8f, 0.2f, 0.9f, false);
            amp.setBrightSw(true, false);
            preamp.setBright(true, false);
        }
        const std::vector<float> inL = noise(kBlock, 90u + static_cast<unsigned>(b));
        // Over 60 blocks the seeds run from 90 to 149 on the left and from 190 to 249 on the
        // right, so no noise block serves both sides and a swapped or dropped input shows.
        const std::vector<float> inR = noise(kBlock, 190u + static_cast<unsigned>(b));
        std::vector<float> outL(kBlock), outR(kBlock), w(kBlock), p(kBlock);
        amp.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            // Written with one ready-made factor, level / 4.2426. Multiplying by level and
            // dividing afterwards could round differently and break the exact comparison.
            w[k] = (inL[k] * 0.5f + inR[k] * 0.5f) * (level / 4.2426f);
        }
        float* const x = w.data();
        preamp.process(x);
        dcBlocker.processHighPass(x, x + kBlock, x);
        for (float& v : w) {
            v = toneStack.processSmoothed(v);
        }
        power.process(x, p.data());
        // The gains for the whole block are taken from the power amp's output before any of them
        // is applied, and applyBlock reads that same output again, so p must not change in
        // between.
        supply.processBlock(p.data(), p.data() + kBlock, sagGains.data());
        supply.applyBlock(sagGains.data(), p.data(), p.data() + kBlock, x);
        outputEq.process(x, x + kBlock, x);
        for (float& v : w) {
            v = v * Morvel65::kOutputGain;
        }
        // Stops at the first block that differs: the stages carry state from block to block, so
        // later blocks would mostly repeat the same failure.
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
}

// The amp divides the level it is built with by 4.2426: the units' level 1 scales the mono input by
// 1 / 4.2426.
TEST(Morvel65, TheInputLevelIsDividedBy4point2426) {
    stereoamp::expectInputScaledByTheBuiltLevel<Morvel65>(
        [](Morvel65& a) {
            a.setGain(0.8f, true);
            a.setBass(0.5f, true);
            a.setMid(0.5f, true);
            a.setTreb(0.5f, true);
        },
        4.2426f, 1.0f);
}

TEST(Morvel65, SilenceSettlesToSilence) {
    expectSilenceSettles<Morvel65>([](Morvel65& a) { a.setGain(1.0f, true); });
    // Takes the very first block of an amp with no setter called, where an offset left by a stage
    // would show before the 10 Hz DC blocker had time to drain it.
    Morvel65 fresh(kBlock, kRate, 1.0f);
    EXPECT_LT(peakOf(runSilence(fresh, 1)), 1e-3f) << "the stages' resting outputs are removed";
}

// The output of a fixed setting over 100 blocks of noise, compared between two setter sequences.
std::vector<float> afterSettings(const std::function<void(Morvel65&)>& settings) {
    // Only the gain is preset; the other knobs stay as built unless the given settings change
    // them. The qualified name is needed to reach the shared template, which this function hides.
    return stereoamp::afterSettings<Morvel65>([&](Morvel65& a) {
        a.setGain(0.9f, true);
        settings(a);
    });
}

TEST(Morvel65, SettingsSelectTheirRowsAndPoints) {
    const auto none = afterSettings([](Morvel65&) {});
    // The equalities with the baseline carry weight only together with the differences below,
    // which show that the same setters do change the sound.
    EXPECT_EQ(afterSettings([](Morvel65& a) { a.setBias(0.5f, false); }), none) << "bias 0.5 is the rest point";
    EXPECT_EQ(afterSettings([](Morvel65& a) { a.setSag(1, false); }), none) << "sag 1 is the built setting";
    EXPECT_NE(afterSettings([](Morvel65& a) { a.setBias(0.0f, false); }), none);
    EXPECT_NE(afterSettings([](Morvel65& a) { a.setBias(0.0f, false); }),
              afterSettings([](Morvel65& a) { a.setBias(1.0f, false); }));

    struct SagCase {
        int setting, sameAs;
    };
    // Settings below 0 play as 0 and settings above 2 as 2, however far outside they lie.
    for (const SagCase& c : {SagCase{-1, 0}, SagCase{-100, 0}, SagCase{3, 2}, SagCase{7, 2}}) {
        EXPECT_EQ(afterSettings([&](Morvel65& a) { a.setSag(c.setting, false); }),
                  afterSettings([&](Morvel65& a) { a.setSag(c.sameAs, false); }))
            << "sag " << c.setting;
    }
    EXPECT_NE(afterSettings([](Morvel65& a) { a.setSag(0, false); }),
              afterSettings([](Morvel65& a) { a.setSag(2, false); }));
    // The units pass sag with the flag clear; bias and sag take their value at once either way.
    stereoamp::expectBiasAndSagIgnoreTheFlag<Morvel65>([](Morvel65& a) { a.setGain(0.9f, true); });

    // Gain positions past the ends read the end rows.
    EXPECT_EQ(afterSettings([](Morvel65& a) { a.setGain(7.0f, true); }),
              afterSettings([](Morvel65& a) { a.setGain(1.0f, true); }));
    EXPECT_EQ(afterSettings([](Morvel65& a) { a.setGain(-2.0f, true); }),
              afterSettings([](Morvel65& a) { a.setGain(0.0f, true); }));
    EXPECT_EQ(afterSettings([](Morvel65& a) { a.setTreb(3.0f, true); }),
              afterSettings([](Morvel65& a) { a.setTreb(1.0f, true); }));
    // The bright switch lifts the top end of the first triode.
    EXPECT_NE(afterSettings([](Morvel65& a) { a.setBrightSw(true, true); }), none);
}

TEST(Morvel65, ImmediateJumpsAndOtherwiseGlides) {
    using Setter = std::function<void(Morvel65&, bool)>;
    // Bias and sag are missing from the list because they take their value at once with either
    // flag, so there is no glide to look for.
    const std::vector<std::pair<std::string, Setter>> setters = {
        {"gain", [](Morvel65& a, bool now) { a.setGain(0.1f, now); }},
        {"bass", [](Morvel65& a, bool now) { a.setBass(1.0f, now); }},
        {"mid", [](Morvel65& a, bool now) { a.setMid(1.0f, now); }},
        {"treb", [](Morvel65& a, bool now) { a.setTreb(0.0f, now); }},
    };
    for (const auto& [name, set] : setters) {
        expectImmediateJumpsAndGlideArrives<Morvel65>(name, set);
    }
    // The bright blend steps once per block: seven seconds.
    expectImmediateJumpsAndGlideArrives<Morvel65>(
        "bright", [](Morvel65& a, bool now) { a.setBrightSw(true, now); }, 5000);
}

TEST(Morvel65, OddBlockEqualsSampleBySample) {
    expectOddBlockEqualsSampleBySample<Morvel65>([](Morvel65& a) {
        a.setGain(0.7f, true);
        a.setBass(0.3f, true);
    });
}

TEST(Morvel65, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    // The flags are mixed so that jumps and glides both meet the bad values. A NaN makes each
    // comparison false: gain then glides, sag gets -1000 and the bright switch goes off.
    expectHostileSettersBounded<Morvel65>([](Morvel65& amp, float bad) {
        amp.setGain(bad, bad > 0.5f);
        amp.setBass(bad, true);
        amp.setMid(bad, false);
        amp.setTreb(bad, true);
        amp.setBias(bad, false);
        amp.setSag(bad > 0.0f ? 1000 : -1000, false);
        amp.setBrightSw(bad > 0.5f, false);
        amp.setMasterVolume(bad, false); // not this amp's: logged, no effect
    });
}

// Given separate buffers, process uses its input as working space, so a caller that still needs
// the input must keep a copy. The output is the same either way.
TEST(Morvel65OutputEq, LeavesTheFirstTwoFiltersInItsInput) {
    Morvel65OutputEq inPlace(kBlock, kRate), apart(kBlock, kRate);
    for (int b = 0; b < 10; ++b) {
        // The copy c is taken before the calls, since the run in place overwrites a.
        std::vector<float> a = noise(kBlock, 90u + static_cast<unsigned>(b)), c = a, out(kBlock);
        inPlace.process(a.data(), a.data() + kBlock, a.data());
        apart.process(c.data(), c.data() + kBlock, out.data());
        ASSERT_EQ(a, out) << "block " << b;
        ASSERT_NE(c, out) << "the input holds the block after two filters only";
    }
}

TEST(Morvel65, ToneKnobsShapeTheResponseAsTheirNetworkDoes) {
    morvel65tables::expectToneTables<Morvel65>(kBlock, kRate);
}

} // namespace
