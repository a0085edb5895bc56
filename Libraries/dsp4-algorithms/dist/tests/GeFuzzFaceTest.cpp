#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/GeFuzzFace/GeFuzzFace.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubicShaper.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/GeFuzzFaceTables.h"

// The setter forms: both knobs, by reference, with the init flag.
static_assert(std::is_same_v<decltype(&GeFuzzFace::setGain), void (GeFuzzFace::*)(const float&, bool)>);
static_assert(std::is_same_v<decltype(&GeFuzzFace::setLevel), void (GeFuzzFace::*)(const float&, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

BlockRun runOf(std::shared_ptr<GeFuzzFace> fuzz, int blockSize) {
    return [fuzz, blockSize](const float* in, float* out) {
        std::copy(in, in + blockSize, fuzz->getInputBuffer());
        fuzz->process(fuzz->getInputBuffer(), fuzz->getInputBuffer() + blockSize, fuzz->getOutputBuffer());
        std::copy(fuzz->getOutputBuffer(), fuzz->getOutputBuffer() + blockSize, out);
    };
}

// The knob's filter settings always glide: each run starts after a second of silence.
Factory factoryOf(float gain, float level) {
    return [gain, level](int blockSize) {
        auto fuzz = std::make_shared<GeFuzzFace>(blockSize, kRate);
        fuzz->setGain(gain, true);
        fuzz->setLevel(level, true);
        const BlockRun run = runOf(fuzz, blockSize);
        std::vector<float> silence(static_cast<std::size_t>(blockSize), 0.0f), out(silence);
        for (int i = 0; i < 44100 / blockSize; ++i) {
            run(silence.data(), out.data());
        }
        return run;
    };
}

// The bias follower at three times the rate: rise 0.017 s, fall 0.024 s, depth 0.2.
TEST(GeFuzzFace, BiasFollowerTimesAndDepth) {
    EXPECT_EQ(GeFuzzFace::kBiasRiseSeconds, 0.017f);
    EXPECT_EQ(GeFuzzFace::kBiasFallSeconds, 0.024f);
    EXPECT_EQ(GeFuzzFace::kBiasDepth, 0.2f);
}

// The drive "t50"(knob) x 0.535 + 0.015 (0.015 at knob 0, 0.55 at knob 1), and the fixed voicing:
// the 66.8 Hz input high-pass (Q 0.707), the oversampled shelf at 70 Hz (-10 dB at Nyquist before
// the fuzz knob), the second shelf at 31 Hz (15.8 dB at Nyquist), the third at 6000 Hz (-3 dB) and
// the 3200 Hz low-pass.
TEST(GeFuzzFace, TheDriveLawAndTheFixedVoicing) {
    GeFuzzFace fuzz(kBlock, kRate);
    const StandardTaper t50("t50");
    for (const float knob : {0.0f, 0.25f, 0.5f, 1.0f}) {
        fuzz.setGain(knob, true);
        EXPECT_NEAR(fuzz.getGainTarget(), t50.calc(knob) * 0.535f + 0.015f, 5e-7f) << knob;
    }
    fuzz.setGain(0.0f, true);
    EXPECT_NEAR(fuzz.getGainTarget(), 0.015f, 5e-7f);
    fuzz.setGain(1.0f, true);
    EXPECT_NEAR(fuzz.getGainTarget(), 0.55f, 5e-6f);
    EXPECT_EQ(GeFuzzFace::kInputHighPassHz, 66.8f);
    EXPECT_EQ(GeFuzzFace::kInputHighPassQ, 0.707f);
    EXPECT_EQ(GeFuzzFace::kOversampledShelfHz, 70.0f);
    EXPECT_EQ(GeFuzzFace::kOversampledShelfNyquistDb, -10.0f);
    EXPECT_EQ(GeFuzzFace::kShelf2Hz, 31.0f);
    EXPECT_EQ(GeFuzzFace::kShelf2NyquistDb, 15.8f);
    EXPECT_EQ(GeFuzzFace::kShelf3Hz, 6000.0f);
    EXPECT_EQ(GeFuzzFace::kShelf3NyquistDb, -3.0f);
    EXPECT_EQ(GeFuzzFace::kLowPassHz, 3200.0f);
}

TEST(GeFuzzFace, FamilyPropertiesAndSilenceStaysNearlySilent) {
    for (float gain : {0.0f, 0.5f, 1.0f}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(gain, 1.0f), 1.0f, 400, "GeFuzzFace");
        // The steep second curve magnifies the last bit of the block-rate settings (a smoother at
        // fs / 13 and one at fs settle a bit apart).
        expectOddBlocksMatchSingleSamples(factoryOf(gain, 1.0f), 1e-3f, "GeFuzzFace");
        const std::vector<float> silent =
            runBlocks(factoryOf(gain, 1.0f)(kBlock), std::vector<float>(kBlock * 10), kBlock);
        EXPECT_LT(peakOf(silent), 1e-6f) << gain; // the curves' small offsets at 0 are blocked
    }
}

// The level is t15(knob) x 0.02, a straight factor on the output; the fuzz knob raises the drive of
// a quiet signal.
TEST(GeFuzzFace, LevelScalesTheOutputAndFuzzRaisesTheDrive) {
    const std::vector<float> in = sine(440.0f, 0.01f, kBlock * 100);
    const std::vector<float> full = runBlocks(factoryOf(0.5f, 1.0f)(kBlock), in, kBlock);
    const std::vector<float> muted = runBlocks(factoryOf(0.5f, 0.0f)(kBlock), in, kBlock);
    EXPECT_EQ(peakOf(muted), 0.0f);
    const StandardTaper t15("t15");
    const std::vector<float> half = runBlocks(factoryOf(0.5f, 0.5f)(kBlock), in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(half[i], full[i] * t15.calc(0.5f), 1e-6f) << i;
    }
    // Knobs past the travel reach the tapers as they come: a level knob of 1.5 is t15(1.5) / t15(1)
    // louder, a negative one turns the output over.
    for (float knob : {1.5f, 2.0f, -0.5f}) {
        const std::vector<float> past = runBlocks(factoryOf(0.5f, knob)(kBlock), in, kBlock);
        const float scale = t15.calc(knob) / t15.calc(1.0f);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_NEAR(past[i], full[i] * scale, 1e-6f + 1e-6f * std::fabs(past[i])) << knob << " " << i;
        }
    }
    const auto level = [&](float gain) {
        const std::vector<float> out = runBlocks(factoryOf(gain, 1.0f)(kBlock), in, kBlock);
        return toneAmplitude(out, 440.0f, out.size() / 2);
    };
    EXPECT_LT(level(0.0f), level(1.0f));
    // The fuzz knob, too, drives harder past its travel.
    EXPECT_LT(level(1.0f), level(1.5f));
}

// Gliding settings arrive where immediate ones start; NaN and infinite knobs, and a level knob past
// the taper's float range, are ignored and leave the output finite.
TEST(GeFuzzFace, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<GeFuzzFace>(kBlock, kRate);
    gliding->setGain(0.0f, true);
    gliding->setLevel(0.0f, true);
    const BlockRun glide = runOf(gliding, kBlock);
    std::vector<float> silence(kBlock), sink(kBlock);
    for (int i = 0; i < 700; ++i) {
        glide(silence.data(), sink.data());
    }
    gliding->setGain(0.8f, false);
    gliding->setLevel(0.9f, false);
    const std::vector<float> in = noise(kBlock * 300, 8, 0.2f);
    const std::vector<float> glided = runBlocks(glide, in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf(0.8f, 0.9f)(kBlock), in, kBlock);
    EXPECT_LT(peakOf(std::vector<float>(glided.begin(), glided.begin() + kBlock)), 0.5f * peakOf(direct, 0));
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-4f) << i;
    }

    auto fuzz = std::make_shared<GeFuzzFace>(kBlock, kRate);
    const BlockRun run = runOf(fuzz, kBlock);
    const float values[] = {std::nanf(""), -INFINITY, INFINITY, -1.0f, 0.0f, 0.5f, 1.0f, 9.0f, 30.0f};
    const std::vector<float> signal = sine(100.0f, 5.0f, kBlock);
    std::vector<float> out(kBlock);
    int step = 0;
    for (float a : values) {
        for (float b : values) {
            fuzz->setGain(a, step % 2 == 0);
            fuzz->setLevel(b, step++ % 3 == 0);
            AllocationCounter allocations;
            run(signal.data(), out.data());
            ASSERT_EQ(allocations.count(), 0u);
            ASSERT_TRUE(allFinite(out)) << a << " " << b;
            // With the fuzz knob within its travel, the level a knob as large as 9 gives (t15(9) x
            // 0.02) times the curve's end, 4.1, the second shelf's 15.8 dB treble gain and twice that
            // for the filters' overshoot bounds the output. Past the travel the shelves' gains run
            // on (to 754 dB of bass at the hold), huge but finite.
            if (std::fabs(a) <= 1.0f) {
                ASSERT_LT(peakOf(out), 4.1f * 6.2f * 2.0f * StandardTaper("t15").calc(9.0f) * 0.02f) << a << " " << b;
            }
        }
    }
}

// The fuzz knob's filter settings at its ends and its middle: input Q 1.65 k^12 + 0.24, the oversampled
// shelf's Nyquist gain 10 k^4 - 10 dB and the second shelf's DC gain 23 k^4 - 7.1 dB. The laws are even
// in the knob and run on past its travel; only a magnitude past 2.399, where the second shelf's design
// would overflow, stays at 2.399's settings. setGain hands the same three to its glides.
TEST(GeFuzzFace, FuzzKnobSetsTheFilters) {
    struct Case {
        float knob;
        double q;
        double qWithin; // half a unit of the last digit of q
        float shelfNyquistDb;
        float shelf2DcDb;
    };
    const Case cases[] = {
        {0.0f, 0.24, 5e-3, -10.0f, -7.1f},  {0.5f, 0.240402833, 5e-10, -9.375f, -5.6625f},
        {1.0f, 1.89, 5e-3, 0.0f, 15.9f},    {-0.5f, 0.240402833, 5e-10, -9.375f, -5.6625f},
        {-1.0f, 1.89, 5e-3, 0.0f, 15.9f},   {2.0f, 6758.64, 5e-3, 150.0f, 360.9f},
        {-2.0f, 6758.64, 5e-3, 150.0f, 360.9f},
        {2.399f, 59958.21, 5e-2, 321.223386f, 754.713787f},
        {3.0f, 59958.21, 5e-2, 321.223386f, 754.713787f},
        {-1e30f, 59958.21, 5e-2, 321.223386f, 754.713787f},
    };
    for (const Case& c : cases) {
        const GeFuzzFace::KnobFilters f = GeFuzzFace::knobFilters(c.knob);
        EXPECT_NEAR(static_cast<double>(f.q), c.q, c.qWithin) << c.knob;
        EXPECT_FLOAT_EQ(f.q, static_cast<float>(c.q)) << c.knob;
        EXPECT_FLOAT_EQ(f.shelfNyquistDb, c.shelfNyquistDb) << c.knob;
        EXPECT_FLOAT_EQ(f.shelf2DcDb, c.shelf2DcDb) << c.knob;
        GeFuzzFace fuzz(kBlock, kRate);
        fuzz.setGain(c.knob, false);
        EXPECT_EQ(fuzz.getHighPassQSmoother().getTarget(), f.q) << c.knob;
        EXPECT_EQ(fuzz.getOversampledShelfSmoother().getTarget(), f.shelfNyquistDb) << c.knob;
        EXPECT_EQ(fuzz.getShelf2DcSmoother().getTarget(), f.shelf2DcDb) << c.knob;
    }
}

// A fuzz knob past its travel runs its laws: a full-scale tone at the input high-pass's centre stays
// finite for a second at knobs up to and past the hold at 2.399 (past which the second shelf's design
// would overflow and leave NaN for good), and the fuzz comes back once the knob returns to 1.
TEST(GeFuzzFace, AFuzzKnobPastItsTravelStaysFiniteAndComesBack) {
    const float knobs[] = {2.0f, 2.399f, 2.4f, 30.0f, -1e30f};
    const std::vector<float> tone = sine(66.8f, 1.0f, kBlock);
    for (float knob : knobs) {
        auto fuzz = std::make_shared<GeFuzzFace>(kBlock, kRate);
        const BlockRun run = runOf(fuzz, kBlock);
        fuzz->setLevel(1.0f, true);
        fuzz->setGain(knob, true);
        std::vector<float> out(kBlock);
        for (int i = 0; i < 44100 / kBlock; ++i) {
            run(tone.data(), out.data());
            ASSERT_TRUE(allFinite(out)) << knob << " block " << i;
        }
        fuzz->setGain(1.0f, false);
        for (int i = 0; i < 2 * 44100 / kBlock; ++i) {
            run(tone.data(), out.data());
        }
        EXPECT_LT(peakOf(out), 4.1f * 6.2f * 2.0f * StandardTaper("t15").calc(1.0f) * 0.02f) << knob;
    }
}

// The two inverting transistor curves: their breakpoints and rows entry by entry, their values at the
// ends of their ranges and at 0 (to half a unit in the last digit), held at the end values beyond the
// range, and a sample on a breakpoint read by the lower segment.
TEST(GeFuzzFace, TransistorCurvesHoldTheirTablesAndEnds) {
    const std::array<float, 7> breakpoints1{-0.25731495f, -0.04564828f, -0.015981622f, 0.013685048f,
                                            0.043351717f, 0.07301838f,  0.14268504f};
    const std::array<std::array<double, 4>, 8> rows1{{
        {-0.0026911898, -0.021502184, -0.052111518, 0.4228322},
        {-2.1929624, -2.191487, -0.7337906, 0.35378698},
        {-192.59723, -72.21025, -5.9359894, 0.24410692},
        {35923.957, 84.55807, -28.598995, -0.010701002},
        {-701.9436, 134.744, -9.394634, -0.18904236},
        {75.579605, 7.4988484, -2.7458067, -0.30148748},
        {4.7321634, 1.4097186, -0.72336143, -0.38911614},
        {-0.0059730927, 0.02693589, -0.039365087, -0.44479614},
    }};
    const std::array<float, 7> breakpoints2{-0.036521226f, -0.030521225f, -0.020521225f, 0.0f,
                                            0.034478776f,  0.089478776f,  0.16947877f};
    const std::array<std::array<double, 4>, 8> rows2{{
        {-904.86957, -225.93596, -18.310953, 3.6125495},
        {888214.06, 83295.42, 2524.573, 28.391787},
        {636053.1, 46384.82, 976.15765, 8.346725},
        {34928.543, 1892.9222, -90.46079, 4.440892e-16},
        {13626.135, 54.150967, -90.46079, 2.220446e-16},
        {1800.3368, -38.757343, -41.879032, -1.079877},
        {51.68733, 14.49385, -9.407309, -3.1590147},
        {-0.022376848, 0.0640604, -0.060440354, -4.076923},
    }};
    EXPECT_EQ(tables::kGeFuzzFaceStage1Breakpoints, breakpoints1);
    EXPECT_EQ(tables::kGeFuzzFaceStage1Rows, rows1);
    EXPECT_EQ(tables::kGeFuzzFaceStage2Breakpoints, breakpoints2);
    EXPECT_EQ(tables::kGeFuzzFaceStage2Rows, rows2);
    EXPECT_EQ(tables::kGeFuzzFaceStage1Lower, -1.8642292f);
    EXPECT_EQ(tables::kGeFuzzFaceStage1Upper, 1.25268507f);
    EXPECT_EQ(tables::kGeFuzzFaceStage2Lower, -0.0697449f);
    EXPECT_EQ(tables::kGeFuzzFaceStage2Upper, 0.85286063f);

    const PiecewiseCubicShaper<double> stage1(tables::kGeFuzzFaceStage1Lower, tables::kGeFuzzFaceStage1Upper,
                                              tables::kGeFuzzFaceStage1Breakpoints, tables::kGeFuzzFaceStage1Rows, 1.0f,
                                              1);
    const PiecewiseCubicShaper<double> stage2(tables::kGeFuzzFaceStage2Lower, tables::kGeFuzzFaceStage2Upper,
                                              tables::kGeFuzzFaceStage2Breakpoints, tables::kGeFuzzFaceStage2Rows, 1.0f,
                                              1);
    struct Case {
        const PiecewiseCubicShaper<double>* curve;
        float x;
        float y;
        float within;
    };
    const Case cases[] = {
        {&stage1, tables::kGeFuzzFaceStage1Lower, 0.463f, 5e-4f},
        {&stage1, 0.0f, -0.011f, 5e-4f},
        {&stage1, tables::kGeFuzzFaceStage1Upper, -0.464f, 5e-4f},
        {&stage2, tables::kGeFuzzFaceStage2Lower, 4.098f, 5e-4f},
        {&stage2, 0.0f, 0.0f, 1e-12f},
        {&stage2, tables::kGeFuzzFaceStage2Upper, -4.096f, 5e-4f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve->calc(c.x), c.y, c.within) << c.x;
    }
    EXPECT_EQ(stage1.calc(-5.0f), stage1.calc(tables::kGeFuzzFaceStage1Lower));
    EXPECT_EQ(stage1.calc(5.0f), stage1.calc(tables::kGeFuzzFaceStage1Upper));
    EXPECT_EQ(stage2.calc(-5.0f), stage2.calc(tables::kGeFuzzFaceStage2Lower));
    EXPECT_EQ(stage2.calc(5.0f), stage2.calc(tables::kGeFuzzFaceStage2Upper));
    // On a breakpoint: segment i, the number of breakpoints the sample exceeds.
    for (std::size_t i = 0; i < 7; ++i) {
        const float x = tables::kGeFuzzFaceStage1Breakpoints[i];
        const std::array<double, 4>& r = tables::kGeFuzzFaceStage1Rows[i];
        const double v = static_cast<double>(x);
        EXPECT_EQ(stage1.calc(x), static_cast<float>(((r[0] * v + r[1]) * v + r[2]) * v + r[3])) << i;
    }
}

// The block against its stages built from their figures: the 66.8 Hz high-pass at the gliding Q;
// three times up through the 36 cascades; the bias shift (rise 0.017 s, fall 0.024 s, depth 0.2),
// the first transistor, the 10 Hz blocker, the shelf of -10 dB at Nyquist gliding with the knob, the
// drive and the second transistor; back down; the 10 Hz blocker, the 31 Hz shelf of 15.8 dB at
// Nyquist with its DC gain gliding, the 6000 Hz shelf of -3 dB, the 3200 Hz low-pass and the level;
// then a gliding fuzz knob and level.
template <int kN> void expectTheStages(float fs) {
    SCOPED_TRACE(std::to_string(kN) + " samples a block at " + std::to_string(fs) + " Hz");
    const float blockRate = fs / static_cast<float>(kN);
    GeFuzzFace fuzz(kN, fs);
    fuzz.setGain(0.6f, true);
    fuzz.setLevel(0.7f, true);
    const GeFuzzFace::KnobFilters knob = GeFuzzFace::knobFilters(0.6f);
    SmoothedValue q(SmoothedValue::kDefaultCutoffHz, blockRate), nyquistDb(SmoothedValue::kDefaultCutoffHz, blockRate),
        dcDb(SmoothedValue::kDefaultCutoffHz, blockRate);
    q.setTarget(knob.q);
    nyquistDb.setTarget(knob.shelfNyquistDb);
    dcDb.setTarget(knob.shelf2DcDb);
    // From block 10 the drive and the level glide 0.003 s with a step a block, the knob's filters too.
    SmoothedValue gainGlide(StandardTaper("t50").calc(0.6f) * 0.535f + 0.015f, TimeConstantSec{0.003f}, blockRate);
    SmoothedValue levelGlide(StandardTaper("t15").calc(0.7f) * 0.02f, TimeConstantSec{0.003f}, blockRate);
    BqHpf inputHighPass(0.0f, 66.8f, 0.707f, fs);
    UpDownSampler::UpSampleFilter36 up, down;
    PiecewiseCubicShaper<double> stage1(tables::kGeFuzzFaceStage1Lower, tables::kGeFuzzFaceStage1Upper,
                                        tables::kGeFuzzFaceStage1Breakpoints, tables::kGeFuzzFaceStage1Rows, 1.0f, 3 * kN);
    PiecewiseCubicShaper<double> stage2(tables::kGeFuzzFaceStage2Lower, tables::kGeFuzzFaceStage2Upper,
                                        tables::kGeFuzzFaceStage2Breakpoints, tables::kGeFuzzFaceStage2Rows, 1.0f, 3 * kN);
    OnePoleLag oversampledBlocker(10.0f, 3.0f * fs, 0.0f), blocker(10.0f, fs, 0.0f);
    FirstOrderShelf oversampledShelf(3 * kN, fs, 0.0f, -10.0f, 70.0f), shelf2(kN, fs, 0.0f, 15.8f, 31.0f),
        shelf3(kN, fs, 0.0f, -3.0f, 6000.0f);
    OnePoleLpf lowPass(3200.0f, fs);
    const float rise = std::exp(-1.0f / (3.0f * fs * 0.017f)), fall = std::exp(-1.0f / (3.0f * fs * 0.024f));
    float bias = 0.0f;
    std::vector<float> w(kN), os(3 * kN), out(kN);
    for (int b = 0; b < 30; ++b) {
        const std::vector<float> in = noise(kN, 700 + b, 0.4f);
        if (b == 10) {
            fuzz.setGain(0.3f, false);
            fuzz.setLevel(0.9f, false);
            const GeFuzzFace::KnobFilters next = GeFuzzFace::knobFilters(0.3f);
            q.setTarget(next.q);
            nyquistDb.setTarget(next.shelfNyquistDb);
            dcDb.setTarget(next.shelf2DcDb);
            gainGlide.setTarget(StandardTaper("t50").calc(0.3f) * 0.535f + 0.015f, false);
            levelGlide.setTarget(StandardTaper("t15").calc(0.9f) * 0.02f, false);
        }
        fuzz.process(in.data(), in.data() + kN, out.data());
        const float g = gainGlide.process();
        const float l = levelGlide.process();
        inputHighPass.setQ(q.process());
        oversampledShelf.setGainPiDB(nyquistDb.process());
        shelf2.setGainDcDB(dcDb.process());
        inputHighPass.process(in.data(), in.data() + kN, w.data());
        upsample3x(w.data(), w.data() + kN, os.data());
        // Each stage over the whole oversampled block in turn, the two cascades included, as the
        // block is laid out (the algorithm interleaves them chunk by chunk in one pass).
        float* const chunk = os.data();
        const int count = 3 * kN;
        up.process(chunk, chunk + count, chunk);
        for (int i = 0; i < count; ++i) {
            const float m = std::fabs(chunk[i]);
            bias = std::max(rise * m + (1.0f - rise) * bias, fall * m + (1.0f - fall) * bias);
            chunk[i] = chunk[i] + 0.0f - 0.2f * bias;
        }
        stage1.processCopy(chunk, chunk + count, chunk);
        oversampledBlocker.processHighPass(chunk, chunk + count, chunk);
        oversampledShelf.processBlock(chunk);
        for (int i = 0; i < count; ++i) {
            chunk[i] *= g;
        }
        stage2.processCopy(chunk, chunk + count, chunk);
        down.process(chunk, chunk + count, chunk);
        downsample3x(os.data(), os.data() + 3 * kN, w.data());
        blocker.processHighPass(w.data(), w.data() + kN, w.data());
        for (int i = 0; i < kN; ++i) {
            const float expected = l * lowPass.process(shelf3.process(shelf2.process(w[i])));
            ASSERT_EQ(out[i], expected) << "block " << b << " sample " << i;
        }
    }
}

// The algorithm runs its oversampled stages chunk by chunk inside the cascades' shared pass (256
// samples a chunk): a block of 64 samples is one chunk, one of 512 at 48 kHz six.
TEST(GeFuzzFace, TheBlockIsItsStagesAtTheirFigures) {
    expectTheStages<64>(44100.0f);
    expectTheStages<512>(48000.0f);
}

// The glides and filters of fixed time: drive and level glide 0.003 s at the block rate; the DC
// blockers sit at 10 Hz, the first at three times the rate; the bias follower rises with 0.017 s
// and falls with 0.024 s at three times the rate. Half a unit of each figure's last digit either
// side gives another coefficient.
TEST(GeFuzzFace, TheGlidesBlockersAndBiasFollowerHaveTheirTimes) {
    constexpr int kN = 64;
    constexpr float kFs = 44100.0f;
    const float blockRate = kFs / static_cast<float>(kN);
    GeFuzzFace fuzz(kN, kFs);
    const auto glide = [&](float seconds) { return SmoothedValue(TimeConstantSec{seconds}, blockRate).getInputWeight(); };
    for (const SmoothedValue* s : {&fuzz.getGainSmoother(), &fuzz.getLevelSmoother()}) {
        EXPECT_EQ(s->getInputWeight(), glide(0.003f));
        EXPECT_NE(s->getInputWeight(), glide(0.0025f));
        EXPECT_NE(s->getInputWeight(), glide(0.0035f));
    }
    // The fuzz knob's three filter settings glide with 3.2 ms at the block rate, from 0 toward their
    // values at knob 0.5; drive and level stand at theirs for knob 0.5 from the start.
    const struct {
        const char* what;
        const SmoothedValue& smoother;
        double target;
        double within; // half a unit of the target's last digit
    } knobFilters[] = {{"input high-pass Q", fuzz.getHighPassQSmoother(), 0.240402833, 5e-10},
                       {"oversampled shelf at Nyquist", fuzz.getOversampledShelfSmoother(), -9.375, 5e-4},
                       {"second shelf at DC", fuzz.getShelf2DcSmoother(), -5.6625, 5e-5}};
    for (const auto& k : knobFilters) {
        EXPECT_EQ(k.smoother.getCurrent(), 0.0f) << k.what;
        EXPECT_NEAR(static_cast<double>(k.smoother.getTarget()), k.target, k.within) << k.what;
        EXPECT_EQ(k.smoother.getInputWeight(), glide(0.0032f)) << k.what;
        EXPECT_NE(k.smoother.getInputWeight(), glide(0.00325f)) << k.what;
    }
    EXPECT_FLOAT_EQ(fuzz.getGainSmoother().getCurrent(), StandardTaper("t50").calc(0.5f) * 0.535f + 0.015f);
    EXPECT_FLOAT_EQ(fuzz.getLevelSmoother().getCurrent(), StandardTaper("t15").calc(0.5f) * 0.02f);
    const auto blocker = [](float hz, float rate) { return OnePoleLag(hz, rate, 0.0f).coefficient(); };
    EXPECT_EQ(fuzz.getOversampledDcBlocker().coefficient(), blocker(10.0f, 3.0f * kFs));
    EXPECT_EQ(fuzz.getDcBlocker().coefficient(), blocker(10.0f, kFs));
    for (float hz : {9.5f, 10.5f}) {
        EXPECT_NE(fuzz.getOversampledDcBlocker().coefficient(), blocker(hz, 3.0f * kFs)) << hz;
        EXPECT_NE(fuzz.getDcBlocker().coefficient(), blocker(hz, kFs)) << hz;
    }
    const auto follower = [&](float seconds) { return std::exp(-1.0f / (3.0f * kFs * seconds)); };
    EXPECT_EQ(fuzz.getBiasRise(), follower(0.017f));
    EXPECT_EQ(fuzz.getBiasFall(), follower(0.024f));
    EXPECT_NE(fuzz.getBiasRise(), follower(0.0165f));
    EXPECT_NE(fuzz.getBiasRise(), follower(0.0175f));
    EXPECT_NE(fuzz.getBiasFall(), follower(0.0235f));
    EXPECT_NE(fuzz.getBiasFall(), follower(0.0245f));
    EXPECT_NE(fuzz.getBiasRise(), std::exp(-1.0f / (kFs * 0.017f))); // not at the base rate
}

// Both knobs jump with the init flag and glide without it (the gain's filter settings glide either
// way; its drive is what the flag jumps).
TEST(GeFuzzFace, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<GeFuzzFace>(
        "GeFuzzFace",
        [](int blockSize) {
            auto d = std::make_shared<GeFuzzFace>(blockSize, kRate);
            d->setGain(0.4f, true);
            d->setLevel(0.4f, true);
            return d;
        },
        runOf, kBlock,
        {{"gain", [](GeFuzzFace& d, bool f) { d.setGain(0.9f, f); }},
         {"level", [](GeFuzzFace& d, bool f) { d.setLevel(0.9f, f); }}});
}

} // namespace
