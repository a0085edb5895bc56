#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"
#include "DspMeasure.h"

#include "FilterResponse.h"
#include "dsp4-math/BiasShiftAcCouplingCap.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqTonestack.h"
#include "dsp4-math/FastHPFLPF.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OneDli.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/PalomarPEQChannel.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/ThreeDli.h"
#include "dsp4-math/ThreeDliBiquad.h"

namespace {

constexpr float kFs = 44100.0f;
constexpr int kBlock = 512;

// A tone-stack table whose entries are easy to recognise: entry (i, j, k) holds
// (0.5 + 0.25·i + 0.01·j + 0.001·k, 1 + 0.1·j, 1 + 0.1·k, 100 + 10·i, 2000 + 100·j).
std::vector<float> makeTable() {
    std::vector<float> table(tonestack::kTableSize);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            for (int k = 0; k < 5; ++k) {
                float* e = &table[static_cast<size_t>(((i * 5 + j) * 5 + k) * 5)];
                e[0] = 0.5f + 0.25f * i + 0.01f * j + 0.001f * k;
                e[1] = 1.0f + 0.1f * j;
                e[2] = 1.0f + 0.1f * k;
                e[3] = 100.0f + 10.0f * i;
                e[4] = 2000.0f + 100.0f * j;
            }
        }
    }
    return table;
}

tonestack::Entry entryAt(const std::vector<float>& table, int i, int j, int k) {
    tonestack::Entry e;
    for (int v = 0; v < 5; ++v) {
        e[v] = table[static_cast<size_t>(((i * 5 + j) * 5 + k) * 5 + v)];
    }
    return e;
}

// Settled output for a constant input of 1, from a per-sample processor.
template <typename Step>
float settledDc(Step step, int samples = 44100) {
    float y = 0.0f;
    for (int n = 0; n < samples; ++n) {
        y = step(1.0f);
    }
    return y;
}

// Settled amplitude ratio for an alternating ±1 input (half the sample rate).
template <typename Step>
float settledNyquist(Step step, int samples = 44100) {
    float y = 0.0f;
    for (int n = 0; n < samples; ++n) {
        y = step(n % 2 == 0 ? 1.0f : -1.0f);
    }
    return std::fabs(y);
}

} // namespace

TEST(OnePoleHpf, BlocksDcAndPassesHighFrequencies) {
    OnePoleHpf hpf(100.0f, kFs, kBlock);
    const float a = std::exp(-6.2831855f * 100.0f / kFs);
    EXPECT_FLOAT_EQ(hpf.process(1.0f), (1.0f + a) / 2.0f); // step response starts at (1 + a)/2
    EXPECT_NEAR(settledDc([&](float x) { return hpf.process(x); }), 0.0f, 1e-6f);

    auto run = [&](const float* in, float* out, int n) {
        for (int i = 0; i < n; ++i) {
            out[i] = hpf.process(in[i]);
        }
    };
    hpf.reset();
    EXPECT_NEAR(filtertest::measuredGainDb(run, 100.0), -3.01, 0.05);
    hpf.reset();
    EXPECT_NEAR(filtertest::measuredGainDb(run, 10000.0), 0.0, 0.01);
    hpf.reset();
    EXPECT_LT(filtertest::measuredGainDb(run, 10.0), -19.0);

    // processBlock is the per-sample step over a block; setFreq keeps the state.
    const std::vector<float> x = filtertest::testSignal(2 * kBlock);
    OnePoleHpf perSample(100.0f, kFs, kBlock);
    OnePoleHpf perBlock(100.0f, kFs, kBlock);
    std::vector<float> expected(x.size());
    std::vector<float> got(x.size());
    for (size_t n = 0; n < x.size(); ++n) {
        expected[n] = perSample.process(x[n]);
    }
    perBlock.processBlock(x.data(), got.data());
    perBlock.setFreq(100.0f);
    perBlock.processBlock(x.data() + kBlock, got.data() + kBlock);
    EXPECT_EQ(got, expected);
}

// Gains at DC, at half the sample rate and the geometric mean at the centre frequency.
TEST(FirstOrderShelf, GainsAtDcNyquistAndCentre) {
    struct Case {
        float dcDb;
        float piDb;
        float centreHz;
    };
    for (const Case& c : {Case{0.0f, -3.0f, 13000.0f}, Case{6.0f, -6.0f, 1000.0f}, Case{-12.0f, 3.0f, 300.0f}}) {
        const std::string name = std::to_string(c.dcDb) + "/" + std::to_string(c.piDb) + " at " + std::to_string(c.centreHz);
        FirstOrderShelf shelf(1, kFs, c.dcDb, c.piDb, c.centreHz);
        auto step = [&](float x) { return shelf.process(x); };
        EXPECT_NEAR(dspmeasure::toDb(settledDc(step)), c.dcDb, 0.01) << name;
        shelf.reset();
        EXPECT_NEAR(dspmeasure::toDb(settledNyquist(step)), c.piDb, 0.01) << name;
        shelf.reset();
        auto run = [&](const float* in, float* out, int n) {
            for (int i = 0; i < n; ++i) {
                out[i] = shelf.process(in[i]);
            }
        };
        EXPECT_NEAR(filtertest::measuredGainDb(run, c.centreHz), (c.dcDb + c.piDb) / 2.0, 0.05) << name;
    }

    // The setters redesign in place: the same shelf reached through them behaves identically,
    // and the state is kept across a redesign.
    const std::vector<float> x = filtertest::testSignal(2 * kBlock);
    FirstOrderShelf direct(kBlock, kFs, 4.0f, -2.0f, 2000.0f);
    std::vector<float> expected = x;
    direct.processBlock(expected.data());
    direct.processBlock(expected.data() + kBlock);
    FirstOrderShelf viaSetters(kBlock, kFs, 0.0f, 0.0f, 500.0f);
    viaSetters.setGainDcDB(4.0f);
    viaSetters.setGainPiDB(-2.0f);
    viaSetters.setCenterFreqHz(2000.0f);
    std::vector<float> got(x.size());
    viaSetters.processBlock(x.data(), got.data());
    viaSetters.setAllParameters(4.0f, -2.0f, 2000.0f);
    viaSetters.processBlock(x.data() + kBlock, got.data() + kBlock);
    EXPECT_EQ(got, expected);
}

TEST(ToneStackTable, InterpolationReadsGridPointsExactlyAndClamps) {
    const std::vector<float> table = makeTable();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string name;
        float c1, c2, c3;
        tonestack::Entry expected;
    };
    const std::vector<Case> cases = {
        {"centre", 0.5f, 0.5f, 0.5f, entryAt(table, 2, 2, 2)},
        {"top corner", 1.0f, 1.0f, 1.0f, entryAt(table, 4, 4, 4)},
        {"bottom corner", 0.0f, 0.0f, 0.0f, entryAt(table, 0, 0, 0)},
        {"grid point", 0.25f, 0.75f, 1.0f, entryAt(table, 1, 3, 4)},
        {"clamped", 1.7f, -0.2f, nan, entryAt(table, 4, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tonestack::interpolate(table.data(), c.c1, c.c2, c.c3), c.expected) << c.name;
    }
    // Between grid points the table (linear in its indices here) is followed linearly.
    const tonestack::Entry between = tonestack::interpolate(table.data(), 0.375f, 0.125f, 0.9f);
    EXPECT_NEAR(between[0], 0.5f + 0.25f * 1.5f + 0.01f * 0.5f + 0.001f * 3.6f, 1e-6f);
    EXPECT_NEAR(between[3], 100.0f + 10.0f * 1.5f, 1e-4f);
    EXPECT_NEAR(between[4], 2000.0f + 100.0f * 0.5f, 1e-3f);
}

TEST(ThreeDli, ControlsSetTheBandGainsAndClamp) {
    const std::vector<float> table = makeTable();
    ThreeDli tone(table.data(), kBlock, kFs);
    auto step = [&](float x) { return tone.process(x); };
    // At DC only the low band remains: the output settles at the low gain t1.
    EXPECT_NEAR(settledDc(step), entryAt(table, 2, 2, 2)[0], 1e-5f);

    tone.setControl1(1.7f);
    tone.setControl2(1.0f);
    tone.setControl3(1.0f);
    EXPECT_EQ(tone.getControl1(), 1.0f);
    tone.setControl2(-0.2f);
    EXPECT_EQ(tone.getControl2(), 0.0f);
    tone.setControl2(1.0f);
    tone.snapGains();
    tone.reset();
    EXPECT_NEAR(settledDc(step), entryAt(table, 4, 4, 4)[0], 1e-5f);

    // Equal band gains recombine to a flat gain whatever the crossovers.
    std::vector<float> flat(tonestack::kTableSize);
    for (size_t e = 0; e < flat.size(); e += 5) {
        flat[e] = flat[e + 1] = flat[e + 2] = 0.8f;
        flat[e + 3] = 300.0f;
        flat[e + 4] = 3000.0f;
    }
    ThreeDli flatTone(flat.data(), kBlock, kFs);
    for (float x : filtertest::testSignal(256)) {
        ASSERT_NEAR(flatTone.process(x), 0.8f * x, 1e-6f);
    }
}

TEST(ThreeDli, SmoothedGainsGlideTowardTheTargets) {
    const std::vector<float> table = makeTable();
    ThreeDli tone(table.data(), kBlock, kFs);
    settledDc([&](float x) { return tone.processSmoothed(x); });
    const float before = entryAt(table, 2, 2, 2)[0];
    const float after = entryAt(table, 4, 2, 2)[0];
    tone.setControl1(1.0f);
    const float first = tone.processSmoothed(1.0f);
    EXPECT_GT(first, before);
    EXPECT_LT(first, before + 0.01f * (after - before)); // one step of a 10 Hz one-pole
    // The float glide stalls a few 1e-5 short of the target (the step rounds to nothing).
    EXPECT_NEAR(settledDc([&](float x) { return tone.processSmoothed(x); }), after, 1e-4f);
}

// The block runner is the gliding step over every sample of the block in turn, in place or not,
// the gains and the states carried from block to block.
TEST(ThreeDli, TheBlockRunnerIsTheGlidingStepOverTheBlock) {
    const std::vector<float> table = makeTable();
    ThreeDli bySample(table.data(), kBlock, kFs), byBlock(table.data(), kBlock, kFs);
    bySample.setControl1(1.0f);
    byBlock.setControl1(1.0f);
    const std::vector<float> x = filtertest::testSignal(2 * kBlock);
    std::vector<float> expected(x.size()), got = x;
    for (std::size_t n = 0; n < x.size(); ++n) {
        expected[n] = bySample.processSmoothed(x[n]);
    }
    byBlock.processBlock(got.data(), got.data() + kBlock, got.data());
    byBlock.processBlock(x.data() + kBlock, x.data() + x.size(), got.data() + kBlock);
    EXPECT_EQ(got, expected);
}

// The one-control network's block form, as the amp chains run it (CurveFunction::processBlock):
// process() on every sample in turn, in place or into another buffer, the gliding gains and the
// two splitter states carried from block to block.
TEST(CurveFunction, TheBlockRunnerIsTheGlidingStepOverTheBlock) {
    const OneDli::Row table[OneDli::kRows] = {{0.5f, 1.0f, 2.0f, 150.0f, 2500.0f},
                                             {0.7f, 1.1f, 1.6f, 200.0f, 3000.0f},
                                             {1.0f, 1.0f, 1.0f, 250.0f, 3500.0f},
                                             {1.4f, 0.9f, 0.6f, 300.0f, 4000.0f},
                                             {2.0f, 0.8f, 0.3f, 350.0f, 4500.0f}};
    OneDli bySample(table, kBlock, kFs);
    CurveFunction byBlock(table, kBlock, kFs);
    bySample.calc(0.9f, kFs);
    byBlock.calc(0.9f, kFs);
    const std::vector<float> x = filtertest::testSignal(2 * kBlock);
    std::vector<float> expected(x.size()), got = x;
    for (std::size_t n = 0; n < x.size(); ++n) {
        expected[n] = bySample.process(x[n]);
    }
    byBlock.processBlock(got.data(), got.data() + kBlock, got.data());
    byBlock.processBlock(x.data() + kBlock, x.data() + x.size(), got.data() + kBlock);
    for (std::size_t n = 0; n < x.size(); ++n) {
        ASSERT_EQ(bitsOf(got[n]), bitsOf(expected[n])) << "sample " << n;
    }
}

// Settled gains: processSmoothed then gives process's bits and leaves the gains; a control that
// moves a target unsettles them.
TEST(ThreeDli, SettledGainsMakeTheSmoothedStepTheUnsmoothedOne) {
    const std::vector<float> table = makeTable();
    ThreeDli smoothed(table.data(), kBlock, kFs);
    ThreeDli plain(table.data(), kBlock, kFs);
    smoothed.setControl1(1.0f);
    plain.setControl1(1.0f);
    EXPECT_FALSE(smoothed.gainsSettled()) << "a moved control glides its gain";
    int steps = 0;
    while (!smoothed.gainsSettled() && steps < 1000000) {
        smoothed.processSmoothed(0.0f);
        ++steps;
    }
    ASSERT_TRUE(smoothed.gainsSettled());
    for (int i = 0; i < steps; ++i) {
        plain.processSmoothed(0.0f); // the same gains and (silent) states
    }
    for (float x : filtertest::testSignal(256)) {
        ASSERT_EQ(plain.process(x), smoothed.processSmoothed(x));
    }
    EXPECT_TRUE(smoothed.gainsSettled());
    smoothed.setControl2(1.0f);
    EXPECT_FALSE(smoothed.gainsSettled());
}

TEST(ThreeBandTone, ControlsMapLinearlyOntoTheGainRanges) {
    const ThreeBandTone::Parameters parameters{200.0f, 2000.0f, 0.1f, 2.1f, 1.0f, 0.5f, 1.5f, 1.0f, 0.2f, 3.0f, 1.0f};
    ThreeBandTone tone(parameters, kBlock, kFs);
    // Gains start at 0 and only glide toward the initial targets in processSmoothed.
    EXPECT_EQ(tone.process(1.0f), 0.0f);
    tone.reset();
    EXPECT_NEAR(settledDc([&](float x) { return tone.processSmoothed(x); }), 1.0f, 1e-4f);

    tone.setControl1(0.25f, true);
    EXPECT_NEAR(settledDc([&](float x) { return tone.process(x); }), 0.6f, 1e-5f);
    tone.setControl1(5.0f, false);
    const float first = tone.processSmoothed(1.0f);
    EXPECT_LT(first, 0.62f);
    EXPECT_NEAR(settledDc([&](float x) { return tone.processSmoothed(x); }), 2.1f, 2e-4f);

    // All three bands at the same gain: a flat gain.
    tone.setControl1(0.5f, true);
    tone.setControl2(0.6f, true); // 0.5 + 0.6
    tone.setControl3(1.0f, false);
    tone.setControl3((1.1f - 0.2f) / 2.8f, false);
    tone.snapGains();
    for (float x : filtertest::testSignal(256)) {
        ASSERT_NEAR(tone.process(x), 1.1f * x, 1e-5f);
    }
}

// processBlock moves the gains once per block by 1 - exp(-2 pi 10 N / fs), 0.517839 at 512
// samples and 44.1 kHz, and holds them over the block: with the three bands at one gain the
// output is that gain times the input, the same for every sample of the block.
TEST(ThreeBandTone, ProcessBlockStepsTheGainsOncePerBlock) {
    const ThreeBandTone::Parameters parameters{200.0f, 2000.0f, 0.0f, 2.0f, 1.0f, 0.0f, 2.0f, 1.0f, 0.0f, 2.0f, 1.0f};
    ThreeBandTone tone(parameters, kBlock, kFs);
    const std::vector<float> x = filtertest::testSignal(kBlock);
    std::vector<float> y(x.size());
    for (const float gain : {0.517839f, 0.767520f, 0.887907f}) {
        tone.processBlock(x.data(), x.data() + kBlock, y.data());
        for (int n = 0; n < kBlock; ++n) {
            ASSERT_NEAR(y[n], gain * x[n], 2e-5f) << "gain " << gain << " sample " << n;
        }
    }
    // In place, after a change without immediate: one step of the way from 0.887907 to 0.5.
    tone.setControl1(0.25f, false);
    tone.setControl2(0.25f, false);
    tone.setControl3(0.25f, false);
    std::vector<float> z(x);
    tone.processBlock(z.data(), z.data() + kBlock, z.data());
    const float stepped = 0.887907f + (0.5f - 0.887907f) * 0.517839f;
    for (int n = 0; n < kBlock; ++n) {
        ASSERT_NEAR(z[n], stepped * x[n], 2e-5f) << n;
    }
}

TEST(BqTonestack, BandGainsShapeTheResponse) {
    // Unity in every band: the input passes unchanged whatever the crossovers.
    BqTonestack unity(0.0f, 0.0f, 0.0f, 150.0f, 3000.0f, kFs);
    const std::vector<float> x = filtertest::testSignal(kBlock);
    std::vector<float> y(x.size());
    unity.process(x.data(), y.data(), kBlock);
    for (size_t n = 0; n < x.size(); ++n) {
        ASSERT_NEAR(y[n], x[n], 1e-5f) << n;
    }

    // +6 dB lows, 0 dB mids, -6 dB highs: exact at DC, close to each band's gain inside it.
    BqTonestack stack(6.0f, 0.0f, -6.0f, 100.0f, 5000.0f, kFs);
    float c[5];
    stack.getCoefficients(c);
    EXPECT_NEAR(filtertest::magnitudeDb(c, 0.0), 6.0, 1e-3);
    EXPECT_NEAR(filtertest::magnitudeDb(c, 20.0), 6.0, 0.5);
    EXPECT_NEAR(filtertest::magnitudeDb(c, 700.0), 0.0, 1.0);
    EXPECT_LT(filtertest::magnitudeDb(c, 20000.0), -3.0);

    // A crossover at or above Nyquist is designed just below it.
    BqTonestack truncated(6.0f, 0.0f, -6.0f, 30000.0f, 40000.0f, kFs);
    BqTonestack limited(6.0f, 0.0f, -6.0f, 21829.5f, 21829.5f, kFs);
    float ct[5];
    float cl[5];
    truncated.getCoefficients(ct);
    limited.getCoefficients(cl);
    EXPECT_EQ(std::vector<float>(ct, ct + 5), std::vector<float>(cl, cl + 5));
}

// The held form against the per-sample redesign, block by block: settled, gliding, after a design
// from dB between blocks (the next sample designs from the smoothers again) and across a gain
// whose zero changes sign (equal as floats, not as bits).
TEST(BqTonestack, HeldBlockFormMatchesTheRedesignEverySample) {
    BqTonestack plain(3.0f, -2.0f, 1.0f, 200.0f, 2500.0f, kFs);
    BqTonestack held(3.0f, -2.0f, 1.0f, 200.0f, 2500.0f, kFs);
    const std::vector<float> x = filtertest::testSignal(kBlock);
    const auto both = [&](BqTonestack& a, BqTonestack& b, auto&& change) {
        change(a);
        change(b);
    };
    const std::vector<std::function<void(BqTonestack&)>> steps = {
        [](BqTonestack&) {},
        [](BqTonestack& s) { s.setParameters(0.5f, 2.0f, 0.25f, 120.0f, 4000.0f, false); },
        [](BqTonestack&) {},
        [](BqTonestack& s) { s.designDb(6.0f, 0.0f, -6.0f, 100.0f, 5000.0f); },
        [](BqTonestack& s) { s.setParameters(0.0f, 1.0f, 1.0f, 300.0f, 3000.0f, true); },
        [](BqTonestack& s) { s.setParameters(-0.0f, 1.0f, 1.0f, 300.0f, 3000.0f, true); },
        [](BqTonestack&) {},
    };
    for (std::size_t step = 0; step < steps.size(); ++step) {
        both(plain, held, steps[step]);
        std::vector<float> a = x;
        std::vector<float> b = x;
        plain.processBlock(a.data(), kBlock);
        held.processBlockHeld(b.data(), kBlock);
        for (int n = 0; n < kBlock; ++n) {
            ASSERT_EQ(bitsOf(b[static_cast<std::size_t>(n)]), bitsOf(a[static_cast<std::size_t>(n)]))
                << "step " << step << " sample " << n;
        }
    }
}

TEST(BqTonestack, ParametersGlideAndResetSnaps) {
    const std::vector<float> x = filtertest::testSignal(2 * kBlock);
    auto run = [&](BqTonestack& s) {
        std::vector<float> y = x;
        s.processBlock(y.data(), kBlock);
        s.processBlock(y.data() + kBlock, kBlock);
        return y;
    };
    BqTonestack target(3.0f, -2.0f, 1.0f, 200.0f, 4000.0f, kFs);
    const std::vector<float> expected = run(target);

    // Gliding: the output differs from the target's until the smoothers arrive ...
    BqTonestack gliding(0.0f, 0.0f, 0.0f, 100.0f, 1000.0f, kFs);
    gliding.setParameters(std::pow(10.0f, 3.0f / 20.0f), std::pow(10.0f, -2.0f / 20.0f), std::pow(10.0f, 1.0f / 20.0f),
                          200.0f, 4000.0f, false);
    EXPECT_NE(run(gliding), expected);
    // ... and reset snaps them, so the stack then behaves as one built with those values.
    gliding.reset();
    EXPECT_EQ(run(gliding), expected);

    BqTonestack snapped(0.0f, 0.0f, 0.0f, 100.0f, 1000.0f, kFs);
    snapped.setParameters(std::pow(10.0f, 3.0f / 20.0f), std::pow(10.0f, -2.0f / 20.0f), std::pow(10.0f, 1.0f / 20.0f),
                          200.0f, 4000.0f, true);
    EXPECT_EQ(run(snapped), expected);

    // One block of 512 equals two of 256 while the parameters glide.
    BqTonestack whole(0.0f, 0.0f, 0.0f, 100.0f, 1000.0f, kFs);
    BqTonestack halves(0.0f, 0.0f, 0.0f, 100.0f, 1000.0f, kFs);
    whole.setParameters(2.0f, 0.5f, 1.5f, 300.0f, 2000.0f, false);
    halves.setParameters(2.0f, 0.5f, 1.5f, 300.0f, 2000.0f, false);
    std::vector<float> a(x.begin(), x.begin() + kBlock);
    std::vector<float> b = a;
    whole.processBlock(a.data(), kBlock);
    halves.processBlock(b.data(), 256);
    halves.processBlock(b.data() + 256, 256);
    EXPECT_EQ(a, b);
}

TEST(ThreeDliBiquad, GlidesInFromSilenceToTheCentredSetting) {
    const std::vector<float> table = makeTable();
    ThreeDliBiquad tone(table.data(), kBlock, kFs);
    std::vector<float> block(kBlock, 1.0f);
    tone.process(block.data());
    EXPECT_LT(std::fabs(block[0]), 0.01f); // starts from -60 dB
    for (int i = 0; i < 200; ++i) {
        std::fill(block.begin(), block.end(), 1.0f);
        tone.process(block.data());
    }
    EXPECT_NEAR(block.back(), entryAt(table, 2, 2, 2)[0], 1e-4f);

    // Controls clamp; reset snaps the glide and clears the state.
    tone.setControls(1.7f, 1.0f, 3.0f, false);
    tone.reset();
    for (int i = 0; i < 100; ++i) {
        std::vector<float> ones(kBlock, 1.0f);
        tone.process(ones.data(), block.data());
    }
    EXPECT_NEAR(block.back(), entryAt(table, 4, 4, 4)[0], 1e-4f);
}

namespace {

PalomarPEQChannel makeChannel() {
    return PalomarPEQChannel(kBlock, kFs, {0.0f, 100.0f, 0.7f}, {0.0f, 700.0f, 0.6f}, {0.0f, 2500.0f, 0.3f}, 200.0f,
                             2000.0f);
}

double channelGainDb(PalomarPEQChannel& channel, double freqHz) {
    return filtertest::measuredGainDb(
        [&](const float* in, float* out, int n) { channel.process(in, in + n, out); }, freqHz);
}

} // namespace

// After a reset the channel glides to new settings with 8 ms smoothers: the bass amplitude a step
// a sample, the mid amplitude, frequency and Q and the treble amplitude a step a block; the
// sections then run bass, mid, treble, bit for bit as sections so driven.
TEST(PalomarPEQChannel, TheBassGlidesEverySampleAndTheRestOnceABlock) {
    PalomarPEQChannel channel = makeChannel();
    channel.reset();
    channel.setBass(9.0f, false);
    channel.setMid(-6.0f, false);
    channel.setTreble(4.0f, false);
    channel.setMidFreq(1500.0f, false);
    channel.setMidQ(0.4f, false);
    const float blockRate = kFs / static_cast<float>(kBlock);
    const auto amplitude = [](float db) { return std::pow(10.0f, db / 40.0f); };
    SmoothedValue bass(1.0f, TimeConstantSec{0.008f}, kFs), mid(1.0f, TimeConstantSec{0.008f}, blockRate),
        treble(1.0f, TimeConstantSec{0.008f}, blockRate), midHz(700.0f, TimeConstantSec{0.008f}, blockRate),
        midQ(0.0f, TimeConstantSec{0.008f}, blockRate);
    bass.setTarget(amplitude(9.0f));
    mid.setTarget(amplitude(-6.0f));
    treble.setTarget(amplitude(4.0f));
    midHz.setTarget(1500.0f);
    BqPeak bassBand(0.0f, 100.0f, 0.7f, kFs), midBand(0.0f, 700.0f, 0.6f, kFs), trebleBand(0.0f, 2500.0f, 0.3f, kFs);
    midQ.setImmediate(1.0377753f); // the middle Q as built
    midQ.setTarget(0.4f * 5.8f + 0.2f);
    std::vector<float> x(kBlock);
    for (int b = 0; b < 20; ++b) {
        for (int i = 0; i < kBlock; ++i) {
            x[static_cast<std::size_t>(i)] = 0.3f * std::sin(0.05f * static_cast<float>(b * kBlock + i));
        }
        std::vector<float> out(kBlock);
        channel.process(x.data(), x.data() + kBlock, out.data());
        midBand.setAllParameters(mid.process(), midHz.process(), midQ.process());
        trebleBand.setGainLinear(treble.process());
        for (int i = 0; i < kBlock; ++i) {
            bassBand.setGainLinear(bass.process());
            const float expected =
                trebleBand.processSample(midBand.processSample(bassBand.processSample(x[static_cast<std::size_t>(i)])));
            ASSERT_EQ(out[static_cast<std::size_t>(i)], expected) << "block " << b << " sample " << i;
        }
    }
}

TEST(PalomarPEQChannel, BandsClampAndTheMidQControlSetsTheBandwidth) {
    PalomarPEQChannel channel = makeChannel();
    channel.setBass(20.0f, true); // clamped to +12 dB
    channel.reset();
    EXPECT_NEAR(channelGainDb(channel, 100.0), 12.0, 0.1);

    // Mid at +12 dB at its upper limit (2 kHz, asked for 5 kHz); control 0 is Q 0.2 (wide),
    // control 1 is Q 6 (narrow): one octave below, the wide bell is still high, the narrow one
    // nearly gone. The measured shape matches a lone peaking section with that Q. The law takes a
    // control as it comes while its Q stays above 0 (2 is Q 11.8, -0.02 Q 0.084); further below 0
    // the control is taken as 0.
    for (const auto& [control, q] : {std::pair<float, float>{0.0f, 0.2f},
                                     {1.0f, 6.0f},
                                     {2.0f, 11.8f},
                                     {-0.02f, -0.02f * 5.8f + 0.2f},
                                     {-1.0f, 0.2f}}) {
        PalomarPEQChannel mid = makeChannel();
        mid.setMid(12.0f, true);
        mid.setMidFreq(5000.0f, true);
        mid.setMidQ(control, true);
        mid.reset();
        BqPeak reference(12.0f, 2000.0f, q, kFs);
        float c[5];
        reference.getCoefficients(c);
        for (double hz : {2000.0, 1900.0, 1000.0}) {
            const double bass = filtertest::magnitudeDb(c, hz);
            EXPECT_NEAR(channelGainDb(mid, hz), bass, 0.3) << "Q control " << control << " at " << hz;
        }
    }

    // A control whose Q is not finite is refused: the band keeps its Q, and a later control still
    // glides the band where it sends it (an infinite Q in the smoother would hold the band flat for
    // good).
    for (float refused : {std::numeric_limits<float>::infinity(), 1e38f}) {
        PalomarPEQChannel mid = makeChannel();
        mid.setMid(12.0f, true);
        mid.setMidFreq(2000.0f, true);
        mid.setMidQ(1.0f, true);
        mid.reset();
        mid.setMidQ(refused, false);
        EXPECT_NEAR(channelGainDb(mid, 2000.0), 12.0, 0.3) << "refused control " << refused;
        mid.setMidQ(0.0f, false);
        BqPeak reference(12.0f, 2000.0f, 0.2f, kFs);
        float c[5];
        reference.getCoefficients(c);
        for (double hz : {2000.0, 1000.0}) {
            EXPECT_NEAR(channelGainDb(mid, hz), filtertest::magnitudeDb(c, hz), 0.3)
                << "after refused control " << refused << " at " << hz;
        }
    }

    // Left alone, the smoothers glide in from 0 to the flat setting.
    PalomarPEQChannel fresh = makeChannel();
    std::vector<float> silence(kBlock, 0.0f);
    for (int i = 0; i < 100; ++i) {
        fresh.process(silence.data(), silence.data() + kBlock, silence.data());
    }
    EXPECT_NEAR(channelGainDb(fresh, 1000.0), 0.0, 0.05);
}

TEST(BiasShiftAcCouplingCap, ChargesAboveTheThresholdAndRecoversBelow) {
    const float capacitance = 1e-7f;
    const float r1 = 9620.0f;
    const float r3 = 220000.0f;
    BiasShiftAcCouplingCap cap(1.0f, 1.0f, 1.0f, capacitance, r1, 1500.0f, r3, 40.8f, kBlock, kFs);
    std::vector<float> in(kBlock, 100.0f);
    std::vector<float> bias(kBlock);
    for (int i = 0; i < 20; ++i) {
        cap.processBlock(in.data(), bias.data());
    }
    // Charging stops where the excess over the threshold is split evenly: bias = (x - t)/2.
    EXPECT_NEAR(bias.back(), (100.0f - 40.8f) / 2.0f, 1e-3f);

    // Below the threshold the bias only decays, by exp(-1/(C·(r1 + r3)·fs)) per sample.
    std::fill(in.begin(), in.end(), 0.0f);
    const float start = bias.back();
    cap.processBlock(in.data(), bias.data());
    const double recovery = std::exp(-1.0 / (double(capacitance) * (r1 + r3) * kFs));
    EXPECT_NEAR(bias[0] / start, recovery, 1e-5);
    EXPECT_NEAR(bias[100] / bias[99], recovery, 1e-5);

    // processCorrected writes the driven signal minus the same bias.
    BiasShiftAcCouplingCap a(2.0f, 1.0f, 1.0f, capacitance, r1, 1500.0f, r3, 50.0f, kBlock, kFs);
    BiasShiftAcCouplingCap b(2.0f, 1.0f, 1.0f, capacitance, r1, 1500.0f, r3, 50.0f, kBlock, kFs);
    std::vector<float> x = filtertest::testSignal(kBlock);
    for (float& v : x) {
        v *= 100.0f;
    }
    std::vector<float> corrected(kBlock);
    a.processCorrected(x.data(), corrected.data());
    b.processBlock(x.data(), bias.data());
    for (int n = 0; n < kBlock; ++n) {
        ASSERT_EQ(corrected[n], x[n] * 2.0f - bias[n]) << n;
    }
}

TEST(FastHPFLPF, ImpulseReappearsAtEveryTapDelay) {
    // Delays between 44 and 81 samples: every first echo arrives before any second one.
    const std::vector<FastHPFLPF::Tap> taps = {
        {1.0f, 12000.0f, 70.0f, 0.9f},   {1.1f, 12000.0f, 70.0f, 0.9f}, {1.2f, 10000.0f, 50.0f, 0.8f},
        {1.3f, 10000.0f, 50.0f, 0.8f},   {1.45f, 9000.0f, 40.0f, 0.7f}, {1.6f, 9000.0f, 40.0f, 0.7f},
        {1.75f, 8000.0f, 30.0f, 0.945f}, {1.85f, 8000.0f, 30.0f, 0.945f},
    };
    FastHPFLPF bank(taps.data(), static_cast<int>(taps.size()), kFs);
    std::vector<float> x(1024, 0.0f);
    x[0] = 1.0f;
    std::vector<float> y(x.size());
    bank.process(x.data(), x.data() + x.size(), y.data());
    EXPECT_EQ(y[0], 0.0f);
    std::vector<int> delays;
    for (const auto& tap : taps) {
        delays.push_back(static_cast<int>(tap.delayMs * 0.001f * kFs));
    }
    for (int d : delays) {
        EXPECT_FLOAT_EQ(y[d], 1.0f) << "delay " << d;
    }
    for (int n = 1; n < delays.front(); ++n) {
        ASSERT_EQ(y[n], 0.0f) << n;
    }
    // Between the first echoes there is silence; the second echo comes back damped.
    EXPECT_EQ(y[static_cast<size_t>(delays.front()) + 1], 0.0f);
    EXPECT_GT(y[2 * static_cast<size_t>(delays.front())], 0.0f);
    EXPECT_LT(y[2 * static_cast<size_t>(delays.front())], 0.9f);

    // In place, and in two blocks, gives the same output.
    FastHPFLPF inPlace(taps.data(), static_cast<int>(taps.size()), kFs);
    std::vector<float> z = x;
    inPlace.process(z.data(), z.data() + 300, z.data());
    inPlace.process(z.data() + 300, z.data() + z.size(), z.data() + 300);
    EXPECT_EQ(z, y);
}

// process against the sample-by-sample loop over the taps in float, bit for bit (signed zeros
// included), in place and over blocks of uneven length: eleven taps (a full vector and a part one)
// whose shortest line is one sample (stretches of one), and eight whose 20-sample line wraps
// inside a stretch.
TEST(FastHPFLPF, VectorStretchesRunAsTheSampleLoop) {
    const std::vector<std::vector<FastHPFLPF::Tap>> banks = {
        {{0.0f, 12000.0f, 70.0f, 0.9f},
         {1.1f, 12000.0f, 70.0f, 0.9f},
         {1.2f, 10000.0f, 50.0f, 0.8f},
         {1.3f, 10000.0f, 50.0f, -0.8f},
         {1.45f, 9000.0f, 40.0f, 0.7f},
         {1.6f, 9000.0f, 40.0f, 0.7f},
         {1.75f, 8000.0f, 30.0f, 0.945f},
         {1.85f, 8000.0f, 30.0f, 0.945f},
         {2.0f, 3000.0f, 300.0f, 0.5f},
         {3.0f, 500.0f, 20.0f, 0.99f},
         {0.7f, 15000.0f, 800.0f, 0.3f}},
        {{0.46f, 12000.0f, 70.0f, 0.9f},
         {63.0f, 12000.0f, 70.0f, 0.997f},
         {70.0f, 10000.0f, 50.0f, 0.8f},
         {0.8f, 10000.0f, 50.0f, 0.8f},
         {93.0f, 9000.0f, 40.0f, 0.7f},
         {1.6f, 9000.0f, 40.0f, 0.7f},
         {5.0f, 8000.0f, 30.0f, 0.945f},
         {2.2f, 8000.0f, 30.0f, 0.945f}},
    };
    for (const std::vector<FastHPFLPF::Tap>& taps : banks) {
        FastHPFLPF block(taps.data(), static_cast<int>(taps.size()), kFs);
        struct Line {
            std::vector<float> buffer;
            std::size_t pos = 0;
            float lp = 0.0f, hp = 0.0f;
        };
        std::vector<Line> lines;
        for (std::size_t j = 0; j < taps.size(); ++j) {
            Line line;
            line.buffer.assign(static_cast<std::size_t>(std::max(1, static_cast<int>(taps[j].delayMs * 0.001f * kFs))),
                               0.0f);
            lines.push_back(line);
        }
        std::uint32_t seed = 12345u;
        int n = 0;
        for (const int length : {512, 7, 100, 33, 1, 4096}) {
            std::vector<float> x(static_cast<std::size_t>(length));
            for (float& v : x) {
                seed = seed * 1664525u + 1013904223u;
                v = n++ % 97 < 40 ? static_cast<float>(static_cast<std::int32_t>(seed)) * 4.6e-10f : -0.0f;
            }
            std::vector<float> expected(x.size());
            for (std::size_t k = 0; k < x.size(); ++k) {
                float sum = 0.0f;
                for (std::size_t j = 0; j < lines.size(); ++j) {
                    Line& line = lines[j];
                    const float d = line.buffer[line.pos];
                    sum += d;
                    line.lp += (d - line.lp) * block.getLPFCoef(static_cast<int>(j));
                    line.hp += (line.lp - line.hp) * block.getHPFCoef(static_cast<int>(j));
                    line.buffer[line.pos] = (line.lp - line.hp) * taps[j].feedback + x[k];
                    line.pos = line.pos + 1 == line.buffer.size() ? 0 : line.pos + 1;
                }
                expected[k] = sum;
            }
            block.process(x.data(), x.data() + length, x.data());
            ASSERT_EQ(std::memcmp(x.data(), expected.data(), x.size() * sizeof(float)), 0)
                << taps.size() << " taps, block of " << length;
        }
    }
}

// Each line is a comb whose loop is low-passed and loses what its second low-pass keeps: the line's
// output t, lp += (t - lp) a, lc += (lp - lc) b, the line takes (lp - lc) g + x; the bank's output
// is the plain sum of the lines. Against that law in double over noise, with five lines (the three
// padding lines add nothing), and an empty bank gives silence.
TEST(FastHPFLPF, EveryLineIsABandLimitedFeedbackComb) {
    const std::vector<FastHPFLPF::Tap> taps = {{0.5f, 3000.0f, 200.0f, 0.9f},
                                               {0.7f, 12000.0f, 70.0f, 0.945f},
                                               {1.1f, 1500.0f, 800.0f, -0.6f},
                                               {0.3f, 15000.0f, 20.0f, 0.997f},
                                               {0.9f, 6000.0f, 400.0f, 0.5f}};
    FastHPFLPF bank(taps.data(), static_cast<int>(taps.size()), kFs);
    struct Line {
        std::vector<double> buffer;
        std::size_t pos = 0;
        double lp = 0.0, lc = 0.0, a = 0.0, b = 0.0, g = 0.0;
    };
    std::vector<Line> lines;
    for (std::size_t j = 0; j < taps.size(); ++j) {
        Line line;
        line.buffer.assign(static_cast<std::size_t>(taps[j].delayMs * 0.001f * kFs), 0.0);
        line.a = 1.0 - std::exp(-2.0 * 3.141592653589793 * taps[j].lowPassHz / kFs);
        line.b = 1.0 - std::exp(-2.0 * 3.141592653589793 * taps[j].highPassHz / kFs);
        line.g = taps[j].feedback;
        lines.push_back(line);
    }
    std::vector<float> x(3000), y(x.size());
    std::uint32_t seed = 777u;
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<std::int32_t>(seed)) * 4.6e-10f;
    }
    bank.process(x.data(), x.data() + x.size(), y.data());
    double largest = 0.0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        double sum = 0.0;
        for (Line& line : lines) {
            const double t = line.buffer[line.pos];
            sum += t;
            line.lp += (t - line.lp) * line.a;
            line.lc += (line.lp - line.lc) * line.b;
            line.buffer[line.pos] = (line.lp - line.lc) * line.g + x[n];
            line.pos = (line.pos + 1) % line.buffer.size();
        }
        ASSERT_NEAR(y[n], sum, 2e-5 * (1.0 + std::fabs(sum))) << "sample " << n;
        largest = std::max(largest, std::fabs(sum));
    }
    EXPECT_GT(largest, 0.5);

    FastHPFLPF empty(taps.data(), 0, kFs);
    std::vector<float> out(64, 7.0f);
    empty.process(x.data(), x.data() + 64, out.data());
    EXPECT_EQ(out, std::vector<float>(64, 0.0f));
}

// The two one-poles of each line step as s += (x - s) c, in float, bit for bit: the low-pass on the
// line's output, the low-cut on the low-pass's new state. The form s (1 - c) + c x is the same
// filter but rounds apart in the last bits, which the double law above cannot see.
TEST(FastHPFLPF, EachLinesOnePolesStepAsStatePlusDifferenceTimesCoefficient) {
    const std::vector<FastHPFLPF::Tap> taps = {{0.5f, 3000.0f, 200.0f, 0.9f},
                                               {0.7f, 12000.0f, 70.0f, 0.945f},
                                               {1.1f, 1500.0f, 800.0f, -0.6f},
                                               {0.3f, 15000.0f, 20.0f, 0.997f}};
    FastHPFLPF plain(taps.data(), static_cast<int>(taps.size()), kFs);
    struct Line {
        std::vector<float> buffer;
        std::size_t pos = 0;
        float lp = 0.0f, lc = 0.0f, a = 0.0f, b = 0.0f, g = 0.0f;
    };
    std::vector<Line> lines;
    for (std::size_t j = 0; j < taps.size(); ++j) {
        Line line;
        line.buffer.assign(static_cast<std::size_t>(taps[j].delayMs * 0.001f * kFs), 0.0f);
        line.a = plain.getLPFCoef(static_cast<int>(j));
        line.b = plain.getHPFCoef(static_cast<int>(j));
        line.g = taps[j].feedback;
        lines.push_back(line);
    }
    std::vector<float> x(2000), y(x.size()), expected(x.size());
    std::uint32_t seed = 4242u;
    for (float& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<std::int32_t>(seed)) * 4.6e-10f;
    }
    for (std::size_t n = 0; n < x.size(); ++n) {
        float sum = 0.0f;
        for (Line& line : lines) {
            const float t = 1.0f * line.buffer[line.pos];
            sum += t;
            line.lp += (t - line.lp) * line.a;
            line.lc += (line.lp - line.lc) * line.b;
            line.buffer[line.pos] = (line.lp - line.lc) * line.g + x[n];
            line.pos = (line.pos + 1) % line.buffer.size();
        }
        expected[n] = sum;
    }
    plain.process(x.data(), x.data() + x.size(), y.data());
    ASSERT_EQ(std::memcmp(y.data(), expected.data(), y.size() * sizeof(float)), 0);
}

TEST(FastHPFLPF, TapSettersGettersAndBadArguments) {
    const std::vector<FastHPFLPF::Tap> taps = {
        {10.0f, 12000.0f, 70.0f, 0.5f}, {0.0f, 8000.0f, 100.0f, 0.5f}, // second: shorter than a sample
        {5.0f, 6000.0f, 40.0f, 0.6f},   {7.0f, 4000.0f, 20.0f, 0.7f},
    };
    FastHPFLPF bank(taps.data(), static_cast<int>(taps.size()), kFs);
    EXPECT_NEAR(bank.getLPFFreq(0), 12000.0f, 0.5f);
    EXPECT_NEAR(bank.getHPFFreq(3), 20.0f, 0.01f);
    EXPECT_EQ(bank.getGain(2), 0.6f);
    // As built, each corner's coefficient is 1 - exp(-2 pi f / fs).
    for (const auto& [line, hz, lowPass] : {std::tuple{0, 12000.0, true}, std::tuple{2, 6000.0, true},
                                            std::tuple{0, 70.0, false}, std::tuple{3, 20.0, false}}) {
        const double expected = 1.0 - std::exp(-2.0 * 3.141592653589793 * hz / double(kFs));
        EXPECT_NEAR(lowPass ? bank.getLPFCoef(line) : bank.getHPFCoef(line), expected, 2e-7 + 1e-6 * expected)
            << "line " << line << ", " << hz << " Hz";
    }
    bank.setLPFCoef(1, 0.25f);
    bank.setHPFCoef(1, 0.01f);
    bank.setGain(1, 0.3f);
    EXPECT_EQ(bank.getLPFCoef(1), 0.25f);
    EXPECT_EQ(bank.getHPFCoef(1), 0.01f);
    EXPECT_EQ(bank.getGain(1), 0.3f);
    bank.setHPFFreq(2, 80.0f);
    EXPECT_NEAR(bank.getHPFFreq(2), 80.0f, 0.01f);

    // Out-of-range indices change nothing and read as 0.
    bank.setLPFFreq(4, 100.0f);
    bank.setGain(-1, 2.0f);
    EXPECT_EQ(bank.getGain(4), 0.0f);
    EXPECT_EQ(bank.getLPFCoef(-1), 0.0f);

    // The zero-length tap runs as a one-sample delay: an impulse comes back at sample 1.
    std::vector<float> x(64, 0.0f);
    x[0] = 1.0f;
    std::vector<float> y(x.size());
    bank.process(x.data(), x.data() + x.size(), y.data());
    EXPECT_EQ(y[0], 0.0f);
    EXPECT_EQ(y[1], 1.0f);
}
