/*
 * Checks the power amp from its control maths outwards: first the schedules and surfaces that turn
 * presence and deep into filter settings, then the smoothers that carry those values from block to
 * block, then the sound. Expected settings are literal numbers. The sound tests compare amps fed
 * identical noise, so a difference can come only from how their controls were set. The output
 * equaliser is tested alone, by measuring sines and by splitting one signal into different block
 * sizes. Audio is processed in place, so a test that still needs its input keeps a copy or refills
 * the buffer.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "AmpTestHarness.h"
#include "HostileSettings.h"
#include "TestSignals.h"

#include "amp/common/DiezelVh4Ch3PowerAmp.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;
constexpr double kPi = 3.141592653589793;

// One expected band at one pair of knob positions. The member pointer picks which band of the
// returned settings is compared, so a single loop can cover shelves and bells alike.
struct BandCase {
    const char* name;
    float presence;
    float deep;
    Vh4Ch3BankSettings::Band Vh4Ch3BankSettings::*band;
    Vh4Ch3BankSettings::Band expected;
};

TEST(DiezelVh4Ch3PowerAmp, PresenceAndDeepScheduleTheBank) {
    using S = Vh4Ch3BankSettings;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const BandCase cases[] = {
        {"presence 0, first shelf", 0.0f, 0.5f, &S::presenceShelfA, {0.0f, 64.0f, 0.75f}},
        {"presence 0, second shelf", 0.0f, 0.5f, &S::presenceShelfB, {0.0f, 9000.0f, 0.2f}},
        {"presence 1, first shelf", 1.0f, 0.5f, &S::presenceShelfA, {8.15f, 800.0f, 0.32f}},
        {"presence 1, second shelf", 1.0f, 0.5f, &S::presenceShelfB, {3.92f, 2500.0f, 0.42f}},
        {"presence 0.625 halfway", 0.625f, 0.5f, &S::presenceShelfA, {4.325f, 207.5f, 0.5f}},
        {"presence infinite reads as 1", inf, 0.5f, &S::presenceShelfA, {8.15f, 800.0f, 0.32f}},
        {"presence NaN reads as 0", nan, 0.5f, &S::presenceShelfB, {0.0f, 9000.0f, 0.2f}},
        {"deep 1, bell", 0.5f, 1.0f, &S::deepBell, {17.5f, 108.0f, 1.8f}},
        {"deep 0.5, bell as built", 0.5f, 0.5f, &S::deepBell, {7.3f, 100.0f, 1.02f}},
        {"deep 0.5, shelves as built", 0.5f, 0.5f, &S::deepShelfB, {-3.0f, 680.0f, 0.62f}},
        {"deep -1 reads as 0", 0.5f, -1.0f, &S::deepShelfA, {0.0f, 30.0f, 0.7f}},
        {"deep NaN reads as 0", 0.5f, nan, &S::deepBell, {0.0f, 92.0f, 0.3f}},
    };
    // One schedules object serves every case, and being const it can carry nothing from one lookup
    // to the next.
    const Vh4Ch3BankSchedules schedules;
    for (const BandCase& c : cases) {
        const S::Band got = schedules.at(c.presence, c.deep).*c.band;
        EXPECT_NEAR(got.gainDb, c.expected.gainDb, 1e-4f) << c.name;
        // The tolerance follows the size of the value: near 9000 Hz neighbouring floats are about
        // 0.001 apart, so 1e-2 Hz leaves some ten float steps, while gains and Qs are held more
        // tightly.
        EXPECT_NEAR(got.freqHz, c.expected.freqHz, 1e-2f) << c.name;
        EXPECT_NEAR(got.q, c.expected.q, 1e-5f) << c.name;
    }
    EXPECT_NEAR(schedules.at(0.5f, 1.0f).driveLevelDb, 0.85f, 1e-6f);
    EXPECT_NEAR(schedules.at(0.5f, 0.0f).driveLevelDb, 1.0f, 1e-6f);
    EXPECT_NEAR(schedules.at(0.0f, 0.5f).lowBellFreqHz, 45.0f, 1e-4f);
}

TEST(DiezelVh4Ch3PowerAmp, SurfacesInTheirFirstCellAndAtTheirEnds) {
    constexpr unsigned kGrid = DiezelVh4Ch3PowerAmp::kSurfaceGrid;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (float presence : {0.0f, 0.1f, 0.2f}) {
        // With deep held at 0.1, only the low bell's gain may move with presence: at presence 0.2
        // it is -1.2 * 0.2 = -0.24 dB. The mid bell must stay at -0.5 dB, 300 Hz and Q 0.5 along
        // this edge of the grid.
        const Vh4Ch3SurfaceValues s = vh4Ch3Surfaces(kGrid, presence, 0.1f);
        EXPECT_NEAR(s.lowBellGainDb, -1.2f * presence, 1e-5f) << presence;
        EXPECT_NEAR(s.midBellGainDb, -0.5f, 1e-6f) << presence;
        EXPECT_NEAR(s.midBellFreqHz, 300.0f, 1e-4f) << presence;
        EXPECT_NEAR(s.midBellQ, 0.5f, 1e-6f) << presence;
    }
    const Vh4Ch3SurfaceValues top = vh4Ch3Surfaces(kGrid, 1.0f, 1.0f), atTop = vh4Ch3Surfaces(kGrid, 0.99999f, 0.99999f);
    EXPECT_EQ(top.midBellGainDb, atTop.midBellGainDb) << "1 reads the last cell at 0.99999";
    // Converting NaN, an infinity or 1e30 to an integer cell index is undefined in C++, so such
    // positions have to be dealt with before the grid is read. Only finiteness is asked for here,
    // not which cell they land in.
    for (float bad : {nan, inf, -inf, 1e30f}) {
        const Vh4Ch3SurfaceValues s = vh4Ch3Surfaces(kGrid, bad, bad);
        for (float v : {s.lowBellGainDb, s.midBellGainDb, s.midBellFreqHz, s.midBellQ}) {
            EXPECT_TRUE(std::isfinite(v)) << bad;
        }
    }
}

// The knobs' start positions sit on the middle nodes; a knob at 1 reads the top cell at 0.99999, so its
// results fall just short of the top nodes (-6.6 dB, Q 0.9, 340 Hz).
TEST(DiezelVh4Ch3PowerAmp, TheBellsAtTheStartAndAtTheTopOfBothKnobs) {
    constexpr unsigned kGrid = DiezelVh4Ch3PowerAmp::kSurfaceGrid;
    const Vh4Ch3SurfaceValues start = vh4Ch3Surfaces(kGrid, 0.5f, 0.5f);
    EXPECT_NEAR(start.lowBellGainDb, -0.2f, 5e-7f);
    EXPECT_NEAR(start.midBellGainDb, -2.52f, 5e-7f);
    EXPECT_NEAR(start.midBellFreqHz, 300.0f, 5e-5f);
    EXPECT_NEAR(start.midBellQ, 0.5f, 1e-7f); // within the last bit
    const Vh4Ch3SurfaceValues zero = vh4Ch3Surfaces(kGrid, 0.0f, 0.0f);
    // At 0 the results are compared exactly, unlike at the middle and top: the corner node's
    // values must come out without any rounding from the interpolation.
    EXPECT_EQ(zero.lowBellGainDb, 0.0f);
    EXPECT_EQ(zero.midBellGainDb, -0.5f);
    EXPECT_EQ(zero.midBellFreqHz, 300.0f);
    EXPECT_EQ(zero.midBellQ, 0.5f);
    const Vh4Ch3SurfaceValues top = vh4Ch3Surfaces(kGrid, 1.0f, 1.0f);
    EXPECT_NEAR(top.midBellGainDb, -6.599892f, 5e-7f);
    // 0.89998806 to its last printed digit is finer than a float there: the nearest float.
    EXPECT_EQ(top.midBellQ, 0.89998806f);
    // The shortfall from 340 Hz is 0.0008 Hz, which is the missing 0.00001 of knob travel times a
    // slope of 80 Hz per unit. Deep is at 0 here, as the mid bell's frequency at this corner is
    // what presence alone gives.
    EXPECT_NEAR(vh4Ch3Surfaces(kGrid, 1.0f, 0.0f).midBellFreqHz, 339.9992f, 5e-5f);
    // Deep from 0.75 up leaves the low bell flat whatever the presence.
    for (float presence : {0.0f, 0.3f, 0.6f, 1.0f}) {
        EXPECT_EQ(vh4Ch3Surfaces(kGrid, presence, 0.8f).lowBellGainDb, 0.0f) << presence;
    }
}

// The six smoothers start at the positions 0.5 and 0.5 and their surface values, and glide with a 3.2 ms
// time constant at the block rate: each block moves them 1 - exp(-N / (0.0032 fs)) of the way to their
// targets, the surface values towards the surfaces at the stored positions.
TEST(DiezelVh4Ch3PowerAmp, PresenceAndDeepGlideWithA3point2MsTimeConstant) {
    constexpr unsigned kGrid = DiezelVh4Ch3PowerAmp::kSurfaceGrid;
    DiezelVh4Ch3PowerAmp amp(kBlock, kRate);
    const Vh4Ch3SurfaceValues start = vh4Ch3Surfaces(kGrid, 0.5f, 0.5f);
    // Checks all six smoothed values at once. The tolerances differ because the values do: the
    // frequency is in the hundreds, so it gets 2e-3, while the positions and Q, at most 1, get
    // 2e-6.
    const auto expectAt = [&](const Vh4Ch3SurfaceValues& expected, double presence, double deep, const char* when) {
        const Vh4Ch3SurfaceValues got = amp.getSmoothedSurfaces();
        EXPECT_NEAR(amp.getSmoothedPresence(), presence, 2e-6) << when;
        EXPECT_NEAR(amp.getSmoothedDeep(), deep, 2e-6) << when;
        EXPECT_NEAR(got.lowBellGainDb, expected.lowBellGainDb, 2e-5) << when;
        EXPECT_NEAR(got.midBellGainDb, expected.midBellGainDb, 2e-5) << when;
        EXPECT_NEAR(got.midBellFreqHz, expected.midBellFreqHz, 2e-3) << when;
        EXPECT_NEAR(got.midBellQ, expected.midBellQ, 2e-6) << when;
    };
    expectAt(start, 0.5, 0.5, "built");
    // The two knobs go to opposite ends, so a mix-up of presence and deep would show in the
    // positions as well as in the surfaces.
    amp.setPresence(1.0f, false);
    amp.setDeep(0.0f, false);
    const Vh4Ch3SurfaceValues target = vh4Ch3Surfaces(kGrid, 1.0f, 0.0f);
    std::vector<float> block(kBlock, 0.0f);
    double left = 1.0;
    // With 256 samples this is exp(-256 / 141.12), about 0.163. After one block presence therefore
    // stands at 1 - 0.5 * 0.163 = 0.918 and deep at 0.082; after three blocks only about 0.4 % of
    // the way is left.
    const double keep = std::exp(-static_cast<double>(kBlock) / (0.0032 * kRate));
    for (int b = 1; b <= 3; ++b) {
        amp.process(block.data(), block.data());
        left *= keep;
        // Each surface value runs straight from its start to its target. Looking up the surfaces
        // at the gliding positions instead would give other numbers, since the surfaces bend
        // between their nodes.
        const auto at = [&](float from, float to) { return static_cast<float>(to + (from - to) * left); };
        expectAt({at(start.lowBellGainDb, target.lowBellGainDb), at(start.midBellGainDb, target.midBellGainDb),
                  at(start.midBellFreqHz, target.midBellFreqHz), at(start.midBellQ, target.midBellQ)},
                 1.0 - 0.5 * left, 0.5 * left, "gliding");
    }
}

TEST(DiezelVh4Ch3PowerAmp, SilenceSettlesToSilence) {
    DiezelVh4Ch3PowerAmp amp(kBlock, kRate);
    std::vector<float> block(kBlock);
    float first = 0.0f, last = 0.0f;
    for (int b = 0; b < 600; ++b) {
        // The block is processed in place, so it holds the previous output and must be zeroed
        // again; otherwise the amp would be fed its own tail.
        std::fill(block.begin(), block.end(), 0.0f);
        amp.process(block.data(), block.data());
        // max_element compares magnitudes but returns the signed sample, hence the outer fabs.
        const float peak = std::fabs(*std::max_element(block.begin(), block.end(),
                                                       [](float a, float c) { return std::fabs(a) < std::fabs(c); }));
        (b == 0 ? first : last) = peak;
    }
    EXPECT_LT(first, 0.05f) << "the rest level cancels the halves' sum at 0";
    EXPECT_LT(last, 1e-5f);
}

// Output of amp over blocks of scaled noise.
std::vector<float> runNoise(DiezelVh4Ch3PowerAmp& amp, int blocks, float level) {
    // Adapts the in-place amp to a player that hands over separate input and output buffers,
    // leaving the input untouched.
    const auto run = [&](const float* in, float* out) {
        std::copy(in, in + kBlock, out);
        amp.process(out, out);
    };
    return amptest::playNoise(run, kBlock, blocks, level, 100u);
}

TEST(DiezelVh4Ch3PowerAmp, ImmediateJumpsAndOtherwiseGlides) {
    // The reference amp keeps its built positions. It shows how far the controls move the sound,
    // which gives the scale for judging whether the glide has arrived.
    DiezelVh4Ch3PowerAmp jumped(kBlock, kRate), glided(kBlock, kRate), reference(kBlock, kRate);
    jumped.setPresence(1.0f, true);
    jumped.setDeep(0.0f, true);
    glided.setPresence(1.0f, false);
    glided.setDeep(0.0f, false);
    const std::vector<float> a = runNoise(jumped, 60, 2.0f), b = runNoise(glided, 60, 2.0f),
                             r = runNoise(reference, 60, 2.0f);
    double firstDiff = 0.0, lastDiff = 0.0, lastMove = 0.0;
    for (int i = 0; i < kBlock; ++i) {
        firstDiff = std::max(firstDiff, double(std::fabs(a[i] - b[i])));
        // Index into the last block. By then 60 blocks, about 0.35 s, have passed, which is over a
        // hundred time constants of 3.2 ms.
        const std::size_t k = a.size() - kBlock + i;
        lastDiff = std::max(lastDiff, double(std::fabs(a[k] - b[k])));
        lastMove = std::max(lastMove, double(std::fabs(a[k] - r[k])));
    }
    EXPECT_GT(firstDiff, 1e-3) << "the glide starts from 0.5";
    EXPECT_GT(lastMove, 1e-2) << "the controls change the sound";
    EXPECT_LT(lastDiff, 1e-3 * lastMove) << "the glide has arrived";
}

TEST(DiezelVh4Ch3PowerAmp, HostileSettersGiveBoundedFiniteOutputWithoutAllocation) {
    DiezelVh4Ch3PowerAmp amp(kBlock, kRate);
    expectBoundedUnderHostileSettings(
        kBlock,
        [&](float bad) {
            // Presence takes the gliding path and deep the immediate one, so each bad value goes
            // through both ways of setting a control.
            amp.setPresence(bad, false);
            amp.setDeep(bad, true);
        },
        [&](float* l, float*, float* out) { amp.process(l, out); }, 20.0f, 200.0f);
}

// The equaliser's gain on a steady sine, dB.
double outputEqGainDb(double freqHz) {
    DiezelVh4Ch3OutputEq eq(512, kRate);
    std::vector<float> block(512);
    double in2 = 0.0, out2 = 0.0;
    for (int b = 0; b < 172; ++b) {
        for (int i = 0; i < 512; ++i) {
            // The sample index runs on across blocks, so the sine has no phase jump at a block
            // boundary that would add energy at other frequencies.
            block[i] = static_cast<float>(0.25 * std::sin(2.0 * kPi * freqHz * (b * 512 + i) / kRate));
        }
        const std::vector<float> x = block;
        eq.process(block.data(), block.data());
        // The first 86 blocks, about a second, let the filters settle; the sums cover the second
        // half only. Input and output are summed over the same samples, so an incomplete last
        // cycle matters little to the ratio.
        if (b >= 86) {
            for (int i = 0; i < 512; ++i) {
                in2 += double(x[i]) * x[i];
                out2 += double(block[i]) * block[i];
            }
        }
    }
    return 10.0 * std::log10(out2 / in2);
}

TEST(DiezelVh4Ch3OutputEq, ShapesTheOutputAtItsCorners) {
    struct Case {
        double freqHz;
        double lowDb;
        double highDb;
    };
    // The 38.4 Hz boost rides on the 93 Hz shelf; at 1767.7 Hz the 4000 Hz shelf's skirt takes back
    // the small peak; the two top shelves take off 4.56 dB at the top.
    const Case cases[] = {{38.4, 5.0, 8.5}, {541.0, 0.2, 1.8}, {1767.7, -0.8, 0.8}, {18000.0, -5.2, -3.9}};
    for (const Case& c : cases) {
        const double db = outputEqGainDb(c.freqHz);
        EXPECT_GT(db, c.lowDb) << c.freqHz;
        EXPECT_LT(db, c.highDb) << c.freqHz;
    }
}

TEST(DiezelVh4Ch3OutputEq, AThirteenSampleBlockEqualsTheSampleBySampleResult) {
    // Thirteen is odd, so a loop working in groups of two, four or eight samples would also have
    // to get its remainder right. Seven such blocks also make the filter states carry over between
    // calls, and the results must be equal to the last bit.
    DiezelVh4Ch3OutputEq block13(13, kRate), single(1, kRate);
    const std::vector<float> x = noise(13 * 7, 4u);
    std::vector<float> a = x, b = x;
    for (int k = 0; k < 7; ++k) {
        block13.process(a.data() + 13 * k, a.data() + 13 * k);
    }
    for (std::size_t i = 0; i < b.size(); ++i) {
        single.process(&b[i], &b[i]);
    }
    EXPECT_EQ(a, b);
}

// The two bells the surfaces drive are built at 65 Hz, Q 0.72 (low) and 300 Hz, Q 1 (mid); from the
// first block the low bell's corner and Q follow the presence schedule and the mid bell's follow the
// surfaces (300 Hz, Q 0.50000006 at the start positions).
TEST(DiezelVh4Ch3PowerAmp, TheBellsAreBuiltAtTheirCorners) {
    DiezelVh4Ch3PowerAmp amp(kBlock, kRate);
    EXPECT_FLOAT_EQ(amp.getLowBell().getFreq(), 65.0f);
    EXPECT_FLOAT_EQ(amp.getLowBell().getQ(), 0.72f);
    EXPECT_FLOAT_EQ(amp.getMidBell().getFreq(), 300.0f);
    EXPECT_FLOAT_EQ(amp.getMidBell().getQ(), 1.0f);
    std::vector<float> block(kBlock, 0.0f);
    amp.process(block.data(), block.data());
    // The knobs have not moved since the amp was built, so the smoothers already stand at their
    // targets and a single block is enough to bring the mid bell from Q 1 to the surface's value.
    const Vh4Ch3SurfaceValues start = vh4Ch3Surfaces(DiezelVh4Ch3PowerAmp::kSurfaceGrid, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(amp.getMidBell().getFreq(), start.midBellFreqHz);
    EXPECT_FLOAT_EQ(amp.getMidBell().getQ(), start.midBellQ);
}

} // namespace
