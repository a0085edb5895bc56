#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "common/CircuitSection.h"
#include "common/WidenedSpline.h"
#include "dist/NobelsOdr1/NobelsOdr1.h"
#include "dist/NobelsOdr1/NobelsOdr1Stages.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak2.h"
#include "dsp4-math/DiodeClipper.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/DrivePotTaper.h"
#include "tables/EndpointList.h"
#include "tables/NobelsOdr1Tables.h"
#include "tables/fitted/JRockettDudeCurves.h"
#include "tables/fitted/NobelsOdr1Curves.h"

namespace {

// Each knob setter takes the knob and the unit's init flag, with which the value takes effect at once
// instead of being smoothed; a setter that gains or loses the flag changes what the unit passes.
static_assert(std::is_same_v<decltype(&NobelsOdr1::setDrive), void (NobelsOdr1::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&NobelsOdr1::setSpectrum), void (NobelsOdr1::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&NobelsOdr1::setLevel), void (NobelsOdr1::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&NobelsOdr1::setBassCut), void (NobelsOdr1::*)(float, bool)>);
// The switch always glides: it takes its state alone.
static_assert(std::is_same_v<decltype(&NobelsOdr1::setBassCutEnable), void (NobelsOdr1::*)(bool)>);
// The stages' setters take the owner's flag on.
static_assert(std::is_same_v<decltype(&NobelsOdr1ClipStage::setDrive), void (NobelsOdr1ClipStage::*)(float, bool)>);
static_assert(
    std::is_same_v<decltype(&NobelsOdr1ClipStage::setBassCut), void (NobelsOdr1ClipStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&NobelsOdr1SpectrumStage::setSpectrum),
                             void (NobelsOdr1SpectrumStage::*)(float, bool)>);
// The block call reads its inputs only.
static_assert(std::is_same_v<decltype(&NobelsOdr1::process),
                             void (NobelsOdr1::*)(const float*, const float*, float*, float*)>);

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float drive;
    float spectrum;
    float level;
    bool bassCut;
};

void apply(NobelsOdr1& drive, const Knobs& k, bool immediate) {
    drive.setDrive(k.drive, immediate);
    drive.setSpectrum(k.spectrum, immediate);
    drive.setLevel(k.level, immediate);
    drive.setBassCutEnable(k.bassCut);
}

// The bass-cut switch always glides: each run starts after a second of silence.
Factory factoryOf(const Knobs& k, bool immediate = true) {
    return [k, immediate](int blockSize) {
        auto drive = std::make_shared<NobelsOdr1>(blockSize, kRate);
        apply(*drive, k, immediate);
        const BlockRun run = stereoRun(drive, blockSize);
        warmUp(run, blockSize);
        return run;
    };
}

float amplitudeAt(const Knobs& k, float hz, float inputAmplitude) {
    const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), sine(hz, inputAmplitude, kBlock * 300), kBlock);
    return toneAmplitude(out, hz, out.size() / 2);
}

// The output filter is the bilinear design (K = 2 x the whole-hertz rate) normalised by its z^0
// denominator term, run in direct form I in double with the numerator's terms summed first and the
// feedback's subtracted: bit for bit over a long run.
// y = sum of b_j x(n-j) minus sum of a_j y(n-j): the feedback's five terms are summed on their own
// before they are taken off the numerator's sum.
TEST(NobelsOdr1, OutputFilterSubtractsItsFeedbackSumFromItsNumeratorSum) {
    constexpr int kBlocks = 1000;
    // A rate with a fraction: the design takes its whole hertz only.
    const float rate = kRate + 0.75f;
    const double k = 2.0 * std::trunc(static_cast<double>(rate));
    std::array<double, 6> b = CircuitSection<5>::bilinear({0.0, 0.11, 0.002807816, 1.32377981e-6, 5.70792816e-12, 0.0}, k);
    std::array<double, 6> a = CircuitSection<5>::bilinear(
        {1.0, 0.11356414, 0.000395025239, 3.26843347e-7, 1.7724226e-11, 2.19983551e-16}, k);
    const double a0 = a[0];
    for (std::size_t j = 0; j < 6; ++j) {
        b[j] = b[j] / a0;
        a[j] = a[j] / a0;
    }
    NobelsOdr1OutputFilter filter(kBlock, rate);
    std::vector<float> in = noise(kBlocks * kBlock, 31, 0.6f);
    in[0] = 1.0f;
    std::vector<float> out = in;
    for (int i = 0; i < kBlocks; ++i) {
        filter.process(out.data() + i * kBlock, out.data() + i * kBlock);
    }
    std::array<double, 5> xh{};
    std::array<double, 5> yh{};
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double x = in[i];
        double y = b[0] * x;
        for (std::size_t j = 0; j < 5; ++j) {
            y += b[j + 1] * xh[j];
        }
        double feedback = a[1] * yh[0];
        for (std::size_t j = 1; j < 5; ++j) {
            feedback += a[j + 1] * yh[j];
        }
        y -= feedback;
        for (std::size_t j = 4; j > 0; --j) {
            xh[j] = xh[j - 1];
            yh[j] = yh[j - 1];
        }
        xh[0] = x;
        yh[0] = y;
        ASSERT_EQ(out[i], static_cast<float>(y)) << i;
    }
}

// The output filter's response, the network's figures to half a unit in their last digit: a broad
// band-pass of about +10 dB at 20 Hz, +17.5 dB at 100 Hz, +12.7 dB at 1 kHz, +7.6 dB at 5 kHz and
// +0.9 dB at 10 kHz, each read where the transform puts its frequency (bilinearHz), over the second
// half of four seconds (the band's lowest pole settles in about a tenth of one).
TEST(NobelsOdr1, OutputFilterMeetsItsResponse) {
    const struct {
        double hz;
        double db;
        double within;
    } figures[] = {{20.0, 10.0, 0.5}, {100.0, 17.5, 0.05}, {1000.0, 12.7, 0.05}, {5000.0, 7.6, 0.05}, {10000.0, 0.9, 0.05}};
    for (const auto& f : figures) {
        NobelsOdr1OutputFilter filter(kBlock, kRate);
        const double gain = dspmeasure::fundamentalGain([&](float* block) { filter.process(block, block); }, kBlock,
                                                        kRate, bilinearHz(f.hz, kRate), 1e-3, 4.0);
        EXPECT_NEAR(toDb(gain), f.db, f.within) << f.hz << " Hz";
    }
}

TEST(NobelsOdr1, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 1.0f, 1.0f, false}, Knobs{0.0f, 0.0f, 0.5f, true}, Knobs{0.5f, 0.5f, 0.8f, false}}) {
        // The clipping core's envelope releases over 0.22 s.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 10.0f, 2000, "NobelsOdr1");
        // The gain filter (up to +55 dB) lifts the rounding by which the biquads' block forms differ
        // (blocks of 13 and 16 differ as much): about 0.1 % of the output's peak.
        expectOddBlocksMatchSingleSamples(factoryOf(k), 2e-3f, "NobelsOdr1");
    }
}

// The spectrum stage's sixteen lists and the clipping stage's four, entry k at knob k/10, as listed.
TEST(NobelsOdr1, SpectrumAndClipStageListsHoldTheirValues) {
    using List = std::array<float, 11>;
    struct Case {
        const char* name;
        const List& stored;
        List listed;
    };
    const Case cases[] = {
        {"low shelf gain", tables::kNobelsOdr1SpectrumLowShelfGain,
         {8.4f, 8.4f, 8.65f, 7.1f, 6.4f, 6.85f, 6.5f, 6.0f, 4.12f, 7.88f, 7.58f}},
        {"low shelf frequency", tables::kNobelsOdr1SpectrumLowShelfFrequency,
         {68.0f, 68.0f, 61.0f, 61.0f, 60.0f, 68.0f, 76.0f, 76.0f, 60.0f, 100.0f, 100.0f}},
        {"low shelf Q", tables::kNobelsOdr1SpectrumLowShelfQ,
         {3.5f, 3.5f, 2.9f, 2.9f, 2.5f, 2.5f, 2.0f, 2.06f, 2.12f, 2.12f, 2.12f}},
        {"peak 1 gain", tables::kNobelsOdr1SpectrumPeak1Gain,
         {-5.34f, -5.34f, -3.1f, -3.1f, -2.6f, -1.38f, -0.82f, 0.0f, 0.82f, 7.48f, 7.78f}},
        {"peak 1 frequency", tables::kNobelsOdr1SpectrumPeak1Frequency,
         {375.0f, 375.0f, 320.0f, 290.0f, 312.0f, 298.0f, 298.0f, 298.0f, 335.0f, 317.0f, 317.0f}},
        {"peak 1 Q", tables::kNobelsOdr1SpectrumPeak1Q,
         {0.42f, 0.42f, 0.5f, 0.5f, 0.42f, 0.42f, 0.42f, 0.42f, 1.0f, 1.1f, 1.1f}},
        {"peak 2 gain", tables::kNobelsOdr1SpectrumPeak2Gain,
         {4.38f, 4.38f, 1.95f, 1.52f, 0.6f, 0.0f, 0.0f, -0.91f, -2.75f, -2.6f, -3.0f}},
        {"peak 2 frequency", tables::kNobelsOdr1SpectrumPeak2Frequency,
         {725.0f, 725.0f, 720.0f, 732.0f, 720.0f, 720.0f, 720.0f, 690.0f, 690.0f, 672.0f, 672.0f}},
        {"peak 2 Q", tables::kNobelsOdr1SpectrumPeak2Q,
         {1.28f, 1.28f, 1.48f, 1.6f, 1.6f, 1.5f, 1.5f, 0.8f, 0.8f, 0.8f, 0.8f}},
        {"high shelf 1 gain", tables::kNobelsOdr1SpectrumHighShelf1Gain,
         {-0.92f, -0.92f, -12.42f, -12.52f, -8.99f, -9.94f, -4.75f, -5.58f, -1.2f, 11.29f, 11.55f}},
        {"high shelf 1 frequency", tables::kNobelsOdr1SpectrumHighShelf1Frequency,
         {1680.0f, 1680.0f, 2280.0f, 2280.0f, 2280.0f, 8290.0f, 3250.0f, 10290.0f, 4500.0f, 1680.0f, 1680.0f}},
        {"high shelf 1 Q", tables::kNobelsOdr1SpectrumHighShelf1Q,
         {1.5f, 1.5f, 2.1f, 1.5f, 1.5f, 0.4f, 1.2f, 0.6f, 3.2f, 2.4f, 2.4f}},
        {"high shelf 2 gain", tables::kNobelsOdr1SpectrumHighShelf2Gain,
         {-19.2f, -19.2f, 2.5f, 5.5f, 5.5f, 3.5f, 3.2f, 2.0f, 2.0f, -5.1f, -5.1f}},
        {"high shelf 2 frequency", tables::kNobelsOdr1SpectrumHighShelf2Frequency,
         {3820.0f, 3820.0f, 5520.0f, 7820.0f, 7820.0f, 9920.0f, 12920.0f, 12600.0f, 12600.0f, 11500.0f, 12010.0f}},
        {"high shelf 2 Q", tables::kNobelsOdr1SpectrumHighShelf2Q,
         {1.95f, 1.95f, 1.3f, 2.1f, 2.1f, 2.6f, 2.1f, 2.1f, 3.1f, 2.12f, 2.12f}},
        {"output gain", tables::kNobelsOdr1SpectrumOutputGain,
         {0.38681f, 0.38681f, 0.43152f, 0.52481f, 0.58546f, 0.57544f, 0.59566f, 0.63826f, 0.84139f, 0.48697f,
          0.48697f}},
        {"clip compensation", NobelsOdr1ClipStage::kCompensation,
         {0.64565f, 0.85114f, 0.87096f, 1.0116f, 0.95499f, 1.0593f, 0.93325f, 0.92257f, 0.90157f, 0.88105f, 0.80353f}},
        {"clip shelf gain", NobelsOdr1ClipStage::kShelfGainDb,
         {-8.7f, -9.0f, -9.5f, -9.0f, -9.0f, -8.5f, -6.1f, -8.0f, -4.6f, -2.5f, -2.2f}},
        {"clip shelf frequency", NobelsOdr1ClipStage::kShelfFrequencyHz,
         {41.0f, 61.0f, 32.0f, 32.0f, 29.0f, 35.0f, 120.0f, 75.0f, 46.0f, 44.0f, 52.0f}},
        {"clip shelf Q", NobelsOdr1ClipStage::kShelfQ,
         {2.2f, 2.5f, 2.7f, 2.1f, 1.8f, 2.4f, 3.0f, 1.1f, 2.1f, 3.2f, 3.9f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.stored, c.listed) << c.name;
    }
}

// The spectrum stage: a low shelf, two peaks and two high shelves in series, each tuned once a block
// (gain, frequency, then Q) from its list at the spectrum value, then the listed output gain; the
// spectrum glides with 0.005 s at the block rate from the value it is built with. Built at 0.2 and
// moved to 0.8, it runs as those sections built here do, bit for bit, from its input block into a
// separate output, leaving the input as it was.
TEST(NobelsOdr1, TheSpectrumStageTunesItsFiveSectionsAndGainOnceABlock) {
    NobelsOdr1SpectrumStage stage(kBlock, kRate, 0.2f);
    stage.setSpectrum(0.8f, false);
    SmoothedValue spectrum(0.2f, TimeConstantSec{0.005f}, kRate / kBlock);
    spectrum.setTarget(0.8f, false);
    const auto taper = [](const std::array<float, 11>& points) {
        TaperPiecewiseLinear t;
        t.init(tables::endpoints(points));
        return t;
    };
    const TaperPiecewiseLinear lowGain = taper(tables::kNobelsOdr1SpectrumLowShelfGain),
                               lowHz = taper(tables::kNobelsOdr1SpectrumLowShelfFrequency),
                               lowQ = taper(tables::kNobelsOdr1SpectrumLowShelfQ),
                               peak1Gain = taper(tables::kNobelsOdr1SpectrumPeak1Gain),
                               peak1Hz = taper(tables::kNobelsOdr1SpectrumPeak1Frequency),
                               peak1Q = taper(tables::kNobelsOdr1SpectrumPeak1Q),
                               peak2Gain = taper(tables::kNobelsOdr1SpectrumPeak2Gain),
                               peak2Hz = taper(tables::kNobelsOdr1SpectrumPeak2Frequency),
                               peak2Q = taper(tables::kNobelsOdr1SpectrumPeak2Q),
                               high1Gain = taper(tables::kNobelsOdr1SpectrumHighShelf1Gain),
                               high1Hz = taper(tables::kNobelsOdr1SpectrumHighShelf1Frequency),
                               high1Q = taper(tables::kNobelsOdr1SpectrumHighShelf1Q),
                               high2Gain = taper(tables::kNobelsOdr1SpectrumHighShelf2Gain),
                               high2Hz = taper(tables::kNobelsOdr1SpectrumHighShelf2Frequency),
                               high2Q = taper(tables::kNobelsOdr1SpectrumHighShelf2Q),
                               outputGain = taper(tables::kNobelsOdr1SpectrumOutputGain);
    // Built at point 5 of each list.
    BqLowShelf lowShelf(6.85f, 68.0f, 2.5f, kRate);
    BqPeak2 peak1(-1.38f, 298.0f, 0.42f, kRate), peak2(0.0f, 720.0f, 1.5f, kRate);
    BqHighShelf highShelf1(-9.94f, 8290.0f, 0.4f, kRate), highShelf2(3.5f, 9920.0f, 2.6f, kRate);
    for (int b = 0; b < 12; ++b) {
        const std::vector<float> in = noise(kBlock, 400 + b, 0.5f);
        std::vector<float> expected = in, input = in;
        std::vector<float> out(kBlock);
        stage.process(input.data(), out.data());
        ASSERT_EQ(input, in) << "block " << b;
        const float x = spectrum.process();
        const auto tune = [x](auto& section, const TaperPiecewiseLinear& gain, const TaperPiecewiseLinear& hz,
                              const TaperPiecewiseLinear& q) {
            section.setGain(gain.calc(x));
            section.setFreq(hz.calc(x));
            section.setQ(q.calc(x));
        };
        tune(lowShelf, lowGain, lowHz, lowQ);
        tune(peak1, peak1Gain, peak1Hz, peak1Q);
        tune(peak2, peak2Gain, peak2Hz, peak2Q);
        tune(highShelf1, high1Gain, high1Hz, high1Q);
        tune(highShelf2, high2Gain, high2Hz, high2Q);
        float* e = expected.data();
        for (BiQuad* section : std::initializer_list<BiQuad*>{&lowShelf, &peak1, &peak2, &highShelf1, &highShelf2}) {
            section->process(e, e + kBlock, e);
        }
        const float g = outputGain.calc(x);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[i], expected[i] * g) << "block " << b << " sample " << i;
        }
    }
    // The stage holds its spectrum to 0..1 itself, built or set: past either end it plays as the end.
    const auto run = [](float built, float set) {
        NobelsOdr1SpectrumStage stage(kBlock, kRate, built);
        stage.setSpectrum(set, false);
        std::vector<float> out = noise(kBlock * 30, 410, 0.5f);
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            stage.process(out.data() + at, out.data() + at);
        }
        return out;
    };
    EXPECT_EQ(run(1.5f, -0.5f), run(1.0f, 0.0f));
    EXPECT_EQ(run(-2.0f, 3.0f), run(0.0f, 1.0f));
    EXPECT_NE(run(1.0f, 0.0f), run(0.0f, 1.0f));
}

// Level: 0 mutes, 0.5 is 0.12129819 of level 1. Spectrum 0 and 0.1 give the same voicing. Knobs
// and the bass cut past either end act as that end.
TEST(NobelsOdr1, LevelTaperAndEqualSpectrumPoints) {
    const float full = amplitudeAt({0.4f, 0.5f, 1.0f, false}, 700.0f, 0.001f);
    EXPECT_NEAR(amplitudeAt({0.4f, 0.5f, 0.5f, false}, 700.0f, 0.001f) / full, 0.12129819f, 0.002f);
    // The level itself, to its figure's places: 0 at knob 0, 0.12129819 at 0.5, unity at 1; and
    // along the taper's eleven points (one a tenth of the knob), straight between them: at 0.0625
    // 0.625 of 0.005028613, at 0.25 half-way from 0.035771687 to 0.06497766, at 0.625 a quarter of
    // the way from 0.14603889 to 0.35295048, at 0.75 half-way to 0.61753833, at 0.875 three
    // quarters of the way to 0.998007. Each within half a unit of the points' last place, or of the
    // float where that is coarser.
    const std::pair<float, double> levels[] = {
        {0.0f, 0.0},          {0.5f, 0.12129819},    {1.0f, 1.0},           {0.0625f, 0.003142883125},
        {0.25f, 0.0503746735}, {0.625f, 0.1977667875}, {0.75f, 0.485244405}, {0.875f, 0.9028898325},
    };
    for (const auto& [knob, gain] : levels) {
        NobelsOdr1 drive(kBlock, kRate);
        drive.setLevel(knob, true);
        const float g = static_cast<float>(gain);
        const double within = std::max(5e-9, 0.5 * static_cast<double>(std::nextafter(g, 2.0f) - g));
        EXPECT_NEAR(drive.getLevel(), gain, within) << knob;
    }
    const std::vector<float> in = noise(kBlock * 30, 6, 0.2f);
    EXPECT_EQ(peakOf(runBlocks(factoryOf({0.4f, 0.5f, 0.0f, false})(kBlock), in, kBlock)), 0.0f);
    EXPECT_EQ(runBlocks(factoryOf({0.4f, 0.0f, 0.7f, false})(kBlock), in, kBlock),
              runBlocks(factoryOf({0.4f, 0.1f, 0.7f, false})(kBlock), in, kBlock));
    EXPECT_EQ(runBlocks(factoryOf({2.0f, -1.0f, 3.0f, false})(kBlock), in, kBlock),
              runBlocks(factoryOf({1.0f, 0.0f, 1.0f, false})(kBlock), in, kBlock));
    EXPECT_EQ(runBlocks(factoryOf({-1.0f, 2.0f, 1.0f, false})(kBlock), in, kBlock),
              runBlocks(factoryOf({0.0f, 1.0f, 1.0f, false})(kBlock), in, kBlock));
    EXPECT_EQ(peakOf(runBlocks(factoryOf({0.4f, 0.5f, -3.0f, false})(kBlock), in, kBlock)), 0.0f);
    // The continuous bass cut is held to 0..1 as well.
    const auto withBassCut = [&](float value) {
        auto drive = std::make_shared<NobelsOdr1>(kBlock, kRate);
        apply(*drive, {0.6f, 0.5f, 1.0f, false}, true);
        drive->setBassCut(value, true);
        return runBlocks(stereoRun(drive, kBlock), in, kBlock);
    };
    EXPECT_EQ(withBassCut(-1.0f), withBassCut(0.0f));
    EXPECT_EQ(withBassCut(2.0f), withBassCut(1.0f));
    EXPECT_NE(withBassCut(0.0f), withBassCut(1.0f));
}

// The output level starts at 0.5 and glides with a 5 ms time constant, one step a block: each block
// moves it 1 - exp(-N / (0.005 fs)) of the way to the taper's value; an initialising set jumps.
TEST(NobelsOdr1, TheLevelStartsAtHalfAndGlidesOverFiveMilliseconds) {
    NobelsOdr1 drive(kBlock, kRate);
    EXPECT_EQ(drive.getLevel(), 0.5f);
    drive.setLevel(1.0f, false);
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    const double keep = std::exp(-static_cast<double>(kBlock) / (0.005 * kRate));
    double left = 0.5;
    for (int b = 1; b <= 4; ++b) {
        drive.process(l.data(), r.data(), l.data(), r.data());
        left *= keep;
        EXPECT_NEAR(drive.getLevel(), 1.0 - left, 2e-6) << b;
    }
    drive.setLevel(0.5f, true);
    EXPECT_EQ(drive.getLevel(), 0.12129819f);
}

// The bass cut lowers the lows of the driven signal; more drive compresses a loud sine against a quiet
// one.
TEST(NobelsOdr1, BassCutAndDriveShapeTheSignal) {
    EXPECT_LT(amplitudeAt({0.3f, 0.5f, 1.0f, true}, 60.0f, 0.001f),
              0.8f * amplitudeAt({0.3f, 0.5f, 1.0f, false}, 60.0f, 0.001f));
    const auto spread = [](float drive) {
        const Knobs k{drive, 0.5f, 1.0f, false};
        return toDb(amplitudeAt(k, 300.0f, 1.0f) / amplitudeAt(k, 300.0f, 0.01f));
    };
    EXPECT_LT(spread(1.0f), spread(0.0f));
}

// Settings made with immediate = false glide to where immediate ones start (the immediate run has had a
// second of silence first, so the two agree to the slow states' residue).
TEST(NobelsOdr1, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.2f, 0.9f, true};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 600);
    auto gliding = std::make_shared<NobelsOdr1>(kBlock, kRate);
    apply(*gliding, k, false);
    const std::vector<float> glided = runBlocks(stereoRun(gliding, kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf(k)(kBlock), in, kBlock);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-3f) << i;
    }
}

// A NaN drive, spectrum or bass cut leaves that setting where it was, jumping or gliding: the pedal
// plays bit for bit as its twin that never saw the NaN (taken as 0, or let into a smoother, it would
// be heard).
TEST(NobelsOdr1, ANaNDriveSpectrumOrBassCutLeavesTheSettingAsItWas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 40);
    const auto play = [&](void (NobelsOdr1::*set)(float, bool), bool immediate) {
        auto drive = std::make_shared<NobelsOdr1>(kBlock, kRate);
        apply(*drive, {0.6f, 0.3f, 0.8f, false}, true);
        drive->setBassCut(0.4f, true);
        if (set != nullptr) {
            ((*drive).*set)(nan, immediate);
        }
        return runBlocks(stereoRun(drive, kBlock), in, kBlock);
    };
    const std::vector<float> twin = play(nullptr, true);
    const struct {
        const char* setting;
        void (NobelsOdr1::*set)(float, bool);
    } settings[] = {{"drive", &NobelsOdr1::setDrive},
                    {"spectrum", &NobelsOdr1::setSpectrum},
                    {"bass cut", &NobelsOdr1::setBassCut}};
    for (const auto& c : settings) {
        for (const bool immediate : {true, false}) {
            EXPECT_EQ(play(c.set, immediate), twin) << c.setting << (immediate ? " at once" : " gliding");
        }
    }
}

// The spectrum stage on its own drops a NaN spectrum too, at once or gliding, and when it is built
// with one: it plays on bit for bit as its twin never given it (built at 0.5, where the smoother
// starts), also once a later value glides in.
TEST(NobelsOdr1, TheSpectrumStageDropsANaNSpectrum) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in = noise(kBlock * 12, 27, 0.3f);
    const auto play = [&](float builtAt, bool takesNan, bool immediate) {
        NobelsOdr1SpectrumStage stage(kBlock, kRate, builtAt);
        std::vector<float> out(in);
        for (std::size_t b = 0; b * kBlock < out.size(); ++b) {
            if (b == 3 && takesNan) {
                stage.setSpectrum(nan, immediate);
            }
            if (b == 6) {
                stage.setSpectrum(0.8f, immediate);
            }
            stage.process(out.data() + b * kBlock, out.data() + b * kBlock);
        }
        return out;
    };
    for (const bool immediate : {true, false}) {
        const std::vector<float> twin = play(0.5f, false, immediate);
        const std::vector<float> given = play(0.5f, true, immediate);
        ASSERT_TRUE(allFinite(given)) << immediate;
        EXPECT_EQ(given, twin) << (immediate ? "at once" : "gliding");
        EXPECT_EQ(play(nan, false, immediate), twin) << "built with a NaN";
    }
}

TEST(NobelsOdr1, SetterFuzzStaysFinite) {
    auto drive = std::make_shared<NobelsOdr1>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        stereoRun(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a, step % 3 == 0}, step % 2 == 0);
            drive->setBassCut(b, step % 2 == 1);
        },
        5.0f, 10.0f);
}

// The clipping stage's gain filter at drive d and bass-cut value bc (0 on, 1 off): the third-order
// section of its circuit, through the bilinear transform with k = 2 x the whole-hertz rate.
struct GainFilter {
    std::array<double, 4> b;
    std::array<double, 4> a;
};

GainFilter gainFilterOf(double d, double bc, double k) {
    const double k2 = k * k;
    const double k3 = k2 * k;
    const double c = 1.9159e-6 * bc + 7.021e-7;
    const double r = 780.0 * bc + 720.0;
    const double c0 = 1.3354e10 - 1.3255e10 * d;
    const double g = c * r * c0;
    const double n1 = g + 3.19446e15 * c * (d - d * d) + 2.3859e13 * c - 2.49231e8 * (d * d) + 2.48381e8 * d +
                      2718270.0;
    const double n2 = c * r * (2.48381e8 * d - 2.49231e8 * (d * d) + 2718270.0) + 2.04956e11 * c * (d - d * d) +
                      1.53079e9 * c - 53.9198 * (d * d) + 53.7503 * d + 0.573545;
    const double n3 = c * r * (53.7503 * d - 53.9198 * (d * d) + 0.573545) + 40863.5 * c * (d - d * d) + 305.204 * c;
    const double m1 = g - 63889.1 * (d * d) - 786552.0 * d + 857270.0;
    const double m2 =
        c * r * (-63889.1 * (d * d) - 786552.0 * d + 857270.0) - 4.08635 * (d * d) + 3.91679 * d + 0.201345;
    const double m3 = c * r * (3.91679 * d - 4.08635 * (d * d) + 0.201345);
    const double b0 = c0 + n1 * k + n2 * k2 + n3 * k3, b1 = 3.0 * c0 + n1 * k - n2 * k2 - 3.0 * n3 * k3,
                 b2 = 3.0 * c0 - n1 * k - n2 * k2 + 3.0 * n3 * k3, b3 = c0 - n1 * k + n2 * k2 - n3 * k3;
    const double a0 = c0 + m1 * k + m2 * k2 + m3 * k3, a1 = 3.0 * c0 + m1 * k - m2 * k2 - 3.0 * m3 * k3,
                 a2 = 3.0 * c0 - m1 * k - m2 * k2 + 3.0 * m3 * k3, a3 = c0 - m1 * k + m2 * k2 - m3 * k3;
    return {{b0, b1, b2, b3}, {a0, a1, a2, a3}};
}

// Its response in dB at f Hz for a sample rate fs.
double gainFilterDb(const GainFilter& f, double hz, double fs) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * 3.141592653589793 * hz / fs);
    const std::complex<double> num = f.b[0] + z1 * (f.b[1] + z1 * (f.b[2] + z1 * f.b[3]));
    const std::complex<double> den = f.a[0] + z1 * (f.a[1] + z1 * (f.a[2] + z1 * f.a[3]));
    return 20.0 * std::log10(std::abs(num / den));
}

// The gain filter rises with frequency and drive: from about +0 to +15 dB over 20 Hz..20 kHz at
// drive 0 and from +27 to +55 dB at drive 0.99, bass cut on; with it off the lows lift, +37 dB at
// 20 Hz at drive 0.99. Each to half a decibel, at 44.1 kHz.
TEST(NobelsOdr1, TheClipStagesGainFilterSpansItsDecibels) {
    const double fs = 44100.0;
    const double k = 2.0 * fs;
    struct Case {
        double drive;
        double bassCut;
        double lowestDb;
        double highestDb;
    };
    for (const Case c : {Case{0.0, 0.0, 0.0, 15.0}, Case{0.99, 0.0, 27.0, 55.0}}) {
        const GainFilter f = gainFilterOf(c.drive, c.bassCut, k);
        double lowest = 1e9;
        double highest = -1e9;
        for (int i = 0; i <= 2000; ++i) {
            const double db = gainFilterDb(f, 20.0 * std::pow(1000.0, i / 2000.0), fs);
            lowest = std::min(lowest, db);
            highest = std::max(highest, db);
        }
        EXPECT_NEAR(lowest, c.lowestDb, 0.5) << c.drive;
        EXPECT_NEAR(highest, c.highestDb, 0.5) << c.drive;
        EXPECT_NEAR(gainFilterDb(f, 20.0, fs), c.lowestDb, 0.5) << c.drive;
    }
    EXPECT_NEAR(gainFilterDb(gainFilterOf(0.99, 1.0, k), 20.0, fs), 37.0, 0.5);
}

// The clipping stage's block against its steps written out with its parts, bit for bit, gliding and
// settled: the block's drive, bass cut and knob (0.005 s glides from 0.5), the knob's compensation and
// shelf, the gain filter's coefficients from its circuit polynomials through the bilinear transform
// at K = 2 x the whole-hertz rate, the filter in direct form I, both copies five times up through
// their own up filter and an extra one, the clean copy less the diode curve (lower at or below -10,
// upper at or above 9.98, else the middle piece), the envelope (0.05 s up, 0.22 s down at the high
// rate) taken off at 0.4, the output curve, the third extra filter and the way down, the shelf,
// 0.95 x the compensation and the 5 Hz DC blocker.
TEST(NobelsOdr1, ClipStageRunsItsStepsInTheirOrderOverTheBlock) {
    const int n = kBlock;
    // A rate with a fraction: the gain filter's design takes its whole hertz only. The third run
    // starts from the stage as built: drive, knob and bass cut glide from 0.5. At 88200 and 96000 Hz
    // an envelope attack formed from 0.05f s stands a float step off its coefficient.
    struct Run {
        float bassCut;
        bool fresh;
        float rate;
    };
    for (const Run& run : {Run{0.0f, false, kRate + 0.75f}, Run{1.0f, false, kRate + 0.75f}, Run{1.0f, true, kRate + 0.75f},
                           Run{1.0f, false, 96000.0f}, Run{0.0f, false, 88200.0f}}) {
        const float bassCut = run.bassCut;
        const bool fresh = run.fresh;
        const float rate = run.rate;
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        NobelsOdr1ClipStage stage(n, rate);
        if (fresh) {
            stage.setBassCut(bassCut, false);
        } else {
            stage.setDrive(0.3f, true);
            stage.setBassCut(bassCut, true);
        }
        stage.setDrive(0.85f, false);

        const float blockRate = rate / n;
        SmoothedValue drive(0.5f, TimeConstantSec{0.005f}, blockRate), knob(0.5f, TimeConstantSec{0.005f}, blockRate),
            bass(0.5f, TimeConstantSec{0.005f}, blockRate);
        TaperPiecewiseLinear driveTaper, compensation, shelfGain, shelfFreq, shelfQ;
        driveTaper.init(tables::endpoints(tables::kDrivePotTaper));
        compensation.init(tables::endpoints(NobelsOdr1ClipStage::kCompensation));
        shelfGain.init(tables::endpoints(NobelsOdr1ClipStage::kShelfGainDb));
        shelfFreq.init(tables::endpoints(NobelsOdr1ClipStage::kShelfFrequencyHz));
        shelfQ.init(tables::endpoints(NobelsOdr1ClipStage::kShelfQ));
        if (fresh) {
            bass.setTarget(bassCut, false);
        } else {
            drive.setTarget(driveTaper.calc(0.3f), true);
            knob.setTarget(0.3f, true);
            bass.setTarget(bassCut, true);
        }
        drive.setTarget(driveTaper.calc(0.85f), false);
        knob.setTarget(0.85f, false);

        const double k = 2.0 * static_cast<double>(static_cast<int>(rate));
        double x1 = 0.0, x2 = 0.0, x3 = 0.0, y1 = 0.0, y2 = 0.0, y3 = 0.0;
        UpDownSampler a(n, 5, 10), b(n, 5, 10);
        UpDownSampler::UpSampleFilter510 extra1, extra2, extra3;
        CubicSpline<512, double> lower = widened_spline::splineOf<512, tables::kNobelsOdr1LowerPiece>();
        CubicSpline<256, double> middle =
            widened_spline::splineOf<256, tables::kJRockettDudeDriveMiddlePiece>();
        CubicSpline<512, double> upper = widened_spline::splineOf<512, tables::kJRockettDudeDriveUpperPiece>();
        CubicSpline<100, double> limit = widened_spline::splineOf<100, tables::kNobelsOdr1OutputCurve>();
        // The envelope follower as its rule and coefficients read: 1 - exp(-1 / (t x 5 fs)), in double.
        const float attack = static_cast<float>(-std::expm1(-1.0 / (0.05 * 5.0 * static_cast<double>(rate))));
        const float release = static_cast<float>(-std::expm1(-1.0 / (0.22 * 5.0 * static_cast<double>(rate))));
        float envelope = 0.0f;
        BqLowShelf shelf(-5.0f, 45.0f, 2.5f, rate);
        OnePoleHpf dcBlocker(5.0f, rate, n);

        const std::vector<float> in = sine(180.0f, 0.6f, n * 200);
        std::vector<float> out(n), filtered(n), clean(5 * n), shaped(5 * n), expected(n);
        for (std::size_t at = 0; at + n <= in.size(); at += n) {
            const float* x = in.data() + at;
            stage.process(x, out.data());

            const double d = drive.process();
            const double bc = bass.process();
            const float kn = knob.process();
            const float comp = compensation.calc(kn);
            shelf.setGain(shelfGain.calc(kn));
            shelf.setFreq(shelfFreq.calc(kn));
            shelf.setQ(shelfQ.calc(kn));
            const GainFilter f = gainFilterOf(d, bc, k);
            const double b0 = f.b[0], b1 = f.b[1], b2 = f.b[2], b3 = f.b[3];
            const double a0 = f.a[0], a1 = f.a[1], a2 = f.a[2], a3 = f.a[3];
            for (int i = 0; i < n; ++i) {
                const double x0 = x[i];
                const double y = (b0 * x0 + b1 * x1 + b2 * x2 + b3 * x3 - a1 * y1 - a2 * y2 - a3 * y3) / a0;
                x3 = x2;
                x2 = x1;
                x1 = x0;
                y3 = y2;
                y2 = y1;
                y1 = y;
                filtered[static_cast<std::size_t>(i)] = static_cast<float>(y);
            }
            a.getUpsampler().upsample(x, clean.data(), n, 5);
            a.getUpFilter()->process(clean.data(), clean.data() + 5 * n, clean.data());
            b.getUpsampler().upsample(filtered.data(), shaped.data(), n, 5);
            b.getUpFilter()->process(shaped.data(), shaped.data() + 5 * n, shaped.data());
            extra1.process(clean.data(), clean.data() + 5 * n, clean.data());
            extra2.process(shaped.data(), shaped.data() + 5 * n, shaped.data());
            for (std::size_t i = 0; i < shaped.size(); ++i) {
                const double v = shaped[i];
                const double curve = v <= -10.0 ? lower.calc(v) : v >= 9.98 ? upper.calc(v) : middle.calc(v);
                shaped[i] = clean[i] - static_cast<float>(curve);
            }
            for (float& v : shaped) {
                const float o = std::fabs(v);
                const float a = envelope + (o - envelope) * attack;
                envelope = o > a ? a : envelope + (o - envelope) * release;
                v = v - 0.4f * envelope;
            }
            for (float& v : shaped) {
                v = static_cast<float>(limit.calc(v));
            }
            extra3.process(shaped.data(), shaped.data() + 5 * n, shaped.data());
            b.getDownFilter()->process(shaped.data(), shaped.data() + 5 * n, shaped.data());
            b.getDownsampler().downsample(shaped.data(), expected.data(), n, 5);
            shelf.process(expected.data(), expected.data() + n, expected.data());
            for (int i = 0; i < n; ++i) {
                const float e = dcBlocker.process(expected[static_cast<std::size_t>(i)] * (0.95f * comp));
                ASSERT_EQ(out[static_cast<std::size_t>(i)], e) << bassCut << " " << fresh << " " << at + i;
            }
        }
    }
}

// The clipping stage runs a block from input into output: into a separate buffer it gives the bits it
// gives in place, and its input is left as it was.
TEST(NobelsOdr1, ClipStageRunsFromInputIntoOutput) {
    NobelsOdr1ClipStage inPlace(kBlock, kRate);
    NobelsOdr1ClipStage apart(kBlock, kRate);
    inPlace.setDrive(0.8f, true);
    apart.setDrive(0.8f, true);
    const std::vector<float> signal = noise(kBlock * 20, 11, 0.8f);
    for (std::size_t at = 0; at < signal.size(); at += kBlock) {
        const auto from = signal.begin() + static_cast<long>(at);
        std::vector<float> work(from, from + kBlock);
        const std::vector<float> input = work;
        std::vector<float> output(kBlock, 99.0f);
        inPlace.process(work.data(), work.data());
        apart.process(input.data(), output.data());
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            ASSERT_EQ(output[i], work[i]) << at + i;
            ASSERT_EQ(input[i], signal[at + i]) << at + i;
        }
    }
}

// The diode stage with its own parts, block for block: a diode clipper (0.8622 ohm, 2.7e-7 F,
// 0.012 A, emission 5.57, 0.0253 V) into a -0.5 dB 81 Hz Q 0.9 low shelf and a -9.6 dB 8700 Hz Q 3.1
// high shelf, x 20 x 10^-1.395 = 0.8054341, worked in double and applied in double (its nearest
// float, 0.80543405, reads 0.8054340 to those places), each sample rounded to float once.
TEST(NobelsOdr1, TheDiodeStageRunsItsClipperAndShelves) {
    const double gain = 20.0 * std::pow(10.0, -1.395);
    EXPECT_NEAR(gain, 0.8054341, 5e-8);
    NobelsOdr1DiodeStage stage(kBlock, kRate);
    DiodeClipper diode(0.8622f, 2.7e-7f, 0.012f, 5.57f, kRate, 0.0253f);
    BqLowShelf lowShelf(-0.5f, 81.0f, 0.9f, kRate);
    BqHighShelf highShelf(-9.6f, 8700.0f, 3.1f, kRate);
    for (int b = 0; b < 20; ++b) {
        const std::vector<float> in = noise(kBlock, 70 + b, 3.0f);
        std::vector<float> out(kBlock), expected(kBlock);
        stage.process(in.data(), out.data());
        diode.processBlock(in.data(), expected.data(), kBlock);
        lowShelf.process(expected.data(), expected.data() + kBlock, expected.data());
        highShelf.process(expected.data(), expected.data() + kBlock, expected.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[i], static_cast<float>(static_cast<double>(expected[i]) * gain))
                << "block " << b << " sample " << i;
        }
    }
}

// The chain between its two 5 Hz DC blockers, on the mono mix, as its five stages run in order, and
// the level last; level changes glide with a 0.005 s time constant stepped once a block. The bass-cut
// switch hands the clipping stage 0 when on and 1 when off, always as a target to glide to.
TEST(NobelsOdr1, TheChainRunsItsStagesBetweenItsBlockersAndTheLevelGlides) {
    for (const bool bassCut : {true, false}) {
        SCOPED_TRACE(bassCut ? "bass cut on" : "bass cut off");
        NobelsOdr1 drive(kBlock, kRate);
        NobelsOdr1InputStage input(kBlock, kRate);
        NobelsOdr1ClipStage clip(kBlock, kRate);
        NobelsOdr1DiodeStage diode(kBlock, kRate);
        NobelsOdr1SpectrumStage spectrum(kBlock, kRate, 0.5f);
        NobelsOdr1OutputFilter output(kBlock, kRate);
        OnePoleHpf inputBlocker(5.0f, kRate, kBlock), outputBlocker(5.0f, kRate, kBlock);
        drive.setDrive(0.6f, true);
        drive.setLevel(1.0f, true);
        drive.setBassCutEnable(bassCut);
        clip.setDrive(0.6f, true);
        clip.setBassCut(bassCut ? 0.0f : 1.0f, false);
        TaperPiecewiseLinear levelTaper;
        levelTaper.init({0, 0.005028613f, 0.035771687f, 0.06497766f, 0.095872514f, 0.12129819f, 0.14603889f,
                         0.35295048f, 0.61753833f, 0.998007f, 1});
        SmoothedValue level(levelTaper.calc(1.0f), TimeConstantSec{0.005f}, kRate / kBlock);
        for (int b = 0; b < 30; ++b) {
            if (b == 3) { // until here the spectrum stands at 0.5, as the chain builds it
                drive.setSpectrum(0.3f, true);
                spectrum.setSpectrum(0.3f, true);
            }
            if (b == 10) {
                drive.setLevel(0.5f, false);
                level.setTarget(levelTaper.calc(0.5f), false);
            }
            std::vector<float> inL = noise(kBlock, 80 + b, 0.4f), inR = noise(kBlock, 120 + b, 0.4f);
            std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
            drive.process(inL.data(), inR.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                w[i] = inputBlocker.process((inL[i] + inR[i]) * 0.5f);
            }
            input.process(w.data(), w.data());
            clip.process(w.data(), w.data());
            diode.process(w.data(), w.data());
            spectrum.process(w.data(), w.data());
            output.process(w.data(), w.data());
            const float l = level.process();
            for (int i = 0; i < kBlock; ++i) {
                w[i] = l * outputBlocker.process(w[i]);
            }
            ASSERT_EQ(outL, w) << "block " << b;
            ASSERT_EQ(outR, w) << "block " << b;
        }
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(NobelsOdr1, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<NobelsOdr1>(
        "NobelsOdr1",
        [](int blockSize) {
            auto d = std::make_shared<NobelsOdr1>(blockSize, kRate);
            d->setDrive(0.4f, true);
            d->setSpectrum(0.4f, true);
            d->setLevel(0.4f, true);
            d->setBassCut(0.4f, true);
            return d;
        },
        stereoRun<NobelsOdr1>, kBlock,
        {{"Drive", [](NobelsOdr1& d, bool f) { d.setDrive(0.9f, f); }},
         {"Spectrum", [](NobelsOdr1& d, bool f) { d.setSpectrum(0.9f, f); }},
         {"Level", [](NobelsOdr1& d, bool f) { d.setLevel(0.9f, f); }},
         {"BassCut", [](NobelsOdr1& d, bool f) { d.setBassCut(0.9f, f); }}});
}

} // namespace
