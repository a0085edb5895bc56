#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/SwordFuzz/SwordFuzz.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/fitted/SwordFuzzCurves.h"

// The setter forms: every knob takes the init flag.
static_assert(std::is_same_v<decltype(&SwordFuzz::setLevel), void (SwordFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&SwordFuzz::setFuzz), void (SwordFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&SwordFuzz::setWeight), void (SwordFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&SwordFuzz::setTexture), void (SwordFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&SwordFuzz::setSquelch), void (SwordFuzz::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&SwordFuzz::setSharpness), void (SwordFuzz::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float level = 1.0f;
    float fuzz = 0.5f;
    float weight = 0.5f;
    float texture = 0.0f;
    float squelch = 0.0f;
    float sharpness = 0.5f;
};

void apply(SwordFuzz& drive, const Knobs& k, bool immediate) {
    drive.setLevel(k.level, immediate);
    drive.setFuzz(k.fuzz, immediate);
    drive.setWeight(k.weight, immediate);
    drive.setTexture(k.texture, immediate);
    drive.setSquelch(k.squelch, immediate);
    drive.setSharpness(k.sharpness, immediate);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, stereoRun<SwordFuzz>, immediate);
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

TEST(SwordFuzz, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, Knobs{0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, Knobs{}}) {
        // The clipper holds +-2.537 (twice that between the main and the reference path), the level
        // halves it, and the output shelves and the decimation filter's ringing lift it a little; past
        // the curve the lower rail's slope lets a loud input through at about 0.0001216 x drive 2075 x
        // level 0.5, some 0.13 of its amplitude.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 5.0f, 400, "SwordFuzz", 0.15f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "SwordFuzz");
    }
    // The stereo form plays (left + right) x 0.5 on both outputs.
    expectStereoFormHearsTheAverage<SwordFuzz>(
        [] {
            auto fuzz = std::make_shared<SwordFuzz>(kBlock, kRate);
            apply(*fuzz, Knobs{0.8f, 0.3f, 0.7f, 0.2f, 0.5f, 0.6f}, true);
            return fuzz;
        },
        kBlock, "SwordFuzz");
}

// The block as its steps, on copies of the built filters tuned to where the fuzz's settings stand
// after each block; set at once those are the knobs' figures (weight 0.3: 208 Hz, Q 0.9, 0 dB;
// sharpness 0.7: 16000 Hz, +2 dB; texture 0.4, squelch 0.03, drive 100 + 1975 (20^0.3 - 1) / 19,
// level 0.4). x the mean of the two inputs, o = the weight high-pass of x, the clipper fed
// t |o| high-passed at 11 Hz + (1 - t) o - u, eight times up through the curve of d s, less the same
// of -u alone, then the sharpness shelf, the sharpness low-pass, the weight shelf, the 10 Hz output
// high-pass and the level, bit for bit. Half-way every knob glides to another place.
TEST(SwordFuzz, TheBlockIsItsSteps) {
    SwordFuzz fuzz(kBlock, kRate);
    SVHpf weightHighPass = fuzz.getWeightHighPass(), rectifierHighPass = fuzz.getRectifierHighPass(),
          outputHighPass = fuzz.getOutputHighPass();
    SVLowShelf weightShelf = fuzz.getWeightShelf();
    SVLpf sharpnessLowPass = fuzz.getSharpnessLowPass();
    SVHighShelf sharpnessShelf = fuzz.getSharpnessShelf();
    apply(fuzz, Knobs{0.8f, 0.3f, 0.3f, 0.4f, 0.5f, 0.7f}, true);
    float t = 0.4f, u = 0.06f * 0.5f, level = 0.4f;
    float d = static_cast<float>(100.0 + 1975.0 * (std::pow(20.0, 0.3) - 1.0) / 19.0);
    float weightHz = 208.0f, weightQ = 0.9f, weightDb = 0.0f, sharpnessHz = 16000.0f, sharpnessDb = 2.0f;
    const auto& table = tables::kSwordFuzzClipCurve;
    CubicSpline<256, float> curve(table.rows, table.scale, table.lo, table.hi);
    UpDownSampler mainSampler(kBlock, 8, 10), referenceSampler(kBlock, 8, 10);
    constexpr int kBlocks = 100;
    const std::vector<float> left = noise(kBlock * kBlocks, 13, 0.3f), right = noise(kBlock * kBlocks, 14, 0.2f);
    std::vector<float> main(kBlock), rectified(kBlock), reference(kBlock), mainUp(8 * kBlock), referenceUp(8 * kBlock);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        if (b == kBlocks / 2) {
            apply(fuzz, Knobs{0.5f, 0.7f, 0.8f, 0.1f, 0.2f, 0.2f}, false);
        }
        std::vector<float> inL(left.begin() + static_cast<std::ptrdiff_t>(at),
                               left.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        std::vector<float> inR(right.begin() + static_cast<std::ptrdiff_t>(at),
                               right.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        fuzz.process(inL.data(), inR.data(), outL.data(), outR.data());
        if (b == 0) {
            // Set at once, the knobs stand at their figures.
            const float figures[] = {t, u, level, d, weightHz, weightQ, weightDb, sharpnessHz, sharpnessDb};
            const float within[] = {5e-8f, 5e-9f, 5e-8f, 5e-5f, 0.5f, 0.05f, 0.5f, 0.5f, 0.5f};
            const float standing[] = {
                fuzz.getTexture(),         fuzz.getSquelchOffset(),        fuzz.getLevel(),
                fuzz.getDrive(),           fuzz.getWeightHighPassFreq(),   fuzz.getWeightHighPassQ(),
                fuzz.getWeightShelfGain(), fuzz.getSharpnessLowPassFreq(), fuzz.getSharpnessShelfGain()};
            for (std::size_t k = 0; k < std::size(figures); ++k) {
                EXPECT_NEAR(standing[k], figures[k], within[k]) << "setting " << k;
            }
        }
        // The copies follow where the settings stand after the block.
        t = fuzz.getTexture();
        u = fuzz.getSquelchOffset();
        level = fuzz.getLevel();
        d = fuzz.getDrive();
        weightHz = fuzz.getWeightHighPassFreq();
        weightQ = fuzz.getWeightHighPassQ();
        weightDb = fuzz.getWeightShelfGain();
        sharpnessHz = fuzz.getSharpnessLowPassFreq();
        sharpnessDb = fuzz.getSharpnessShelfGain();
        weightHighPass.setFreq(weightHz);
        weightHighPass.setQ(weightQ);
        weightShelf.setGainDB(weightDb);
        sharpnessLowPass.setFreq(sharpnessHz);
        sharpnessShelf.setGainDB(sharpnessDb);
        for (int i = 0; i < kBlock; ++i) {
            main[i] = (left[at + i] + right[at + i]) * 0.5f;
        }
        weightHighPass.process(main.data(), main.data() + kBlock, main.data());
        for (int i = 0; i < kBlock; ++i) {
            rectified[i] = std::fabs(main[i]);
        }
        rectifierHighPass.processInPlace(rectified.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            main[i] = t * rectified[i] + (1.0f - t) * main[i] - u;
            reference[i] = -u;
        }
        const auto clip = [&](float* chunk, int count) {
            for (int i = 0; i < count; ++i) {
                chunk[i] = curve.calc(d * chunk[i]);
            }
        };
        for (auto [sampler, block, up] :
             {std::tuple{&mainSampler, &main, &mainUp}, std::tuple{&referenceSampler, &reference, &referenceUp}}) {
            sampler->getUpsampler().upsample(block->data(), up->data(), kBlock, 8);
            sampler->filterAround(up->data(), 8 * kBlock, clip);
            sampler->getDownsampler().downsample(up->data(), block->data(), kBlock, 8);
        }
        for (int i = 0; i < kBlock; ++i) {
            main[i] -= reference[i];
        }
        sharpnessShelf.processInPlace(main.data(), kBlock);
        sharpnessLowPass.processInPlace(main.data(), kBlock);
        weightShelf.processInPlace(main.data(), kBlock);
        outputHighPass.processInPlace(main.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(outL[i], main[i] * level) << "block " << b << ", sample " << i;
        }
        ASSERT_EQ(outR, outL) << "block " << b;
    }
}

// The clipper: the identity inside about +-2.4, 2.487 at 2.5 and 2.528 at 2.6, flat at about +-2.537.
TEST(SwordFuzz, ClipCurveIsTheIdentityThenFlat) {
    const auto& c = tables::kSwordFuzzClipCurve;
    CubicSpline<256, float> curve(c.rows, c.scale, c.lo, c.hi);
    const std::pair<float, float> cases[] = {{0.0f, 0.0f},   {1.0f, 1.0f},     {-2.0f, -2.0f},    {2.5f, 2.487f},
                                             {2.6f, 2.528f}, {-2.5f, -2.487f}, {6.0f, 2.536754f}, {-6.0f, -2.5378226f}};
    for (const auto& [x, y] : cases) {
        EXPECT_NEAR(curve.calc(x), y, 3e-3f) << x;
    }
    // Between its knots too it follows y = x across -2.4 .. 2.4, within the same 0.003, and only
    // then bends onto the rails.
    for (int k = 0; k <= 4800; ++k) {
        const float x = -2.4f + 4.8f * static_cast<float>(k) / 4800.0f;
        ASSERT_NEAR(curve.calc(x), x, 3e-3f) << x;
    }
}

// The filters as built, each against one built from its figures: the 1000 Hz Q 1.15 weight high-pass,
// the 0 dB 294 Hz Q 0.7 weight shelf, the 18000 Hz Q 0.4 sharpness low-pass, the 0 dB 3500 Hz Q 0.7
// sharpness shelf, the 10 Hz Q 0.7 output and 11 Hz Q 0.7 rectifier high-passes; and the squelch
// offset 0.06 x the knob.
TEST(SwordFuzz, TheFiltersAndTheSquelchOffsetAreTheirFigures) {
    using drivetest::expectBuiltAs;
    SwordFuzz fuzz(kBlock, kRate);
    expectBuiltAs(fuzz.getWeightHighPass(), SVHpf(0.0f, 1000.0f, 1.15f, kRate), "weight high-pass");
    expectBuiltAs(fuzz.getWeightShelf(), SVLowShelf(0.0f, 294.0f, 0.7f, kRate), "weight shelf");
    expectBuiltAs(fuzz.getSharpnessLowPass(), SVLpf(0.0f, 18000.0f, 0.4f, kRate), "sharpness low-pass");
    expectBuiltAs(fuzz.getSharpnessShelf(), SVHighShelf(0.0f, 3500.0f, 0.7f, kRate), "sharpness shelf");
    expectBuiltAs(fuzz.getOutputHighPass(), SVHpf(0.0f, 10.0f, 0.7f, kRate), "output high-pass");
    expectBuiltAs(fuzz.getRectifierHighPass(), SVHpf(0.0f, 11.0f, 0.7f, kRate), "rectifier high-pass");
    for (float knob : {1.0f, 0.5f, 0.0f}) {
        fuzz.setSquelch(knob, true);
        EXPECT_EQ(fuzz.getSquelchOffset(), 0.06f * knob) << knob;
    }
    // Both paths run the clipper at eight times the rate through the order-10 filters.
    drivetest::expectSamplerOf(fuzz.getMainOversampler(), kBlock, 8, 10, "main oversampler");
    drivetest::expectSamplerOf(fuzz.getReferenceOversampler(), kBlock, 8, 10, "reference oversampler");
}

// "weight" and "sharpness" through their ten-segment tapers, on both sides of the middle where the
// first half's filter stops and the second half's shelf starts: between points the tapers are
// straight (knob 0.25 stands half-way between the third and fourth points, 0.75 between the eighth
// and ninth).
TEST(SwordFuzz, WeightAndSharpnessFollowTheirTapersBetweenTheirPoints) {
    struct Row {
        float knob;
        float highPassHz, highPassQ, weightShelfDb, lowPassHz, sharpShelfDb;
    };
    const Row rows[] = {
        {0.0f, 400.0f, 0.7f, 0.0f, 8850.0f, 0.0f},
        {0.25f, 240.0f, 0.865f, 0.0f, 12425.0f, 0.0f},
        {0.5f, 80.0f, 1.15f, 0.0f, 16000.0f, 0.0f},
        {0.75f, 80.0f, 1.15f, 1.33f, 16000.0f, 2.5f},
    };
    SwordFuzz fuzz(kBlock, kRate);
    for (const Row& r : rows) {
        fuzz.setWeight(r.knob, true);
        fuzz.setSharpness(r.knob, true);
        EXPECT_NEAR(fuzz.getWeightHighPassFreq(), r.highPassHz, 5e-4f) << r.knob;
        EXPECT_NEAR(fuzz.getWeightHighPassQ(), r.highPassQ, 5e-7f) << r.knob;
        EXPECT_NEAR(fuzz.getWeightShelfGain(), r.weightShelfDb, 5e-6f) << r.knob;
        EXPECT_NEAR(fuzz.getSharpnessLowPassFreq(), r.lowPassHz, 5e-3f) << r.knob;
        EXPECT_NEAR(fuzz.getSharpnessShelfGain(), r.sharpShelfDb, 5e-6f) << r.knob;
    }
}

// Past the curve's domain the lower rail keeps its slope (0.0001216 x - 2.537093) while the upper one
// is flat: a loud tone driven hard follows the input's shape on its lower half only, which brings out
// its second harmonic; rails held flat on both sides would give almost none.
TEST(SwordFuzz, TheLowerRailKeepsItsSlopePastTheCurve) {
    const std::vector<float> in = sine(200.0f, 1.0f, kBlock * 400);
    Knobs k;
    k.fuzz = 1.0f;
    const std::vector<float> out = runOf(k, in);
    const float fundamental = toneAmplitude(out, 200.0f, out.size() / 2);
    EXPECT_GT(toneAmplitude(out, 400.0f, out.size() / 2), 0.01f * fundamental);
}

// Texture 1 sends the rectified signal alone: a 200 Hz tone comes out mostly at 400 Hz; texture 0 keeps
// 200 Hz. Squelch offsets the clipper and takes the offset's own response off again: with silence in,
// squelch 1 gives silence out.
TEST(SwordFuzz, TextureRectifiesAndSquelchCancelsItsOwnOffset) {
    const std::vector<float> in = sine(200.0f, 0.01f, kBlock * 400);
    Knobs k;
    k.fuzz = 0.0f;
    k.texture = 1.0f;
    const std::vector<float> octave = runOf(k, in);
    EXPECT_GT(toneAmplitude(octave, 400.0f, octave.size() / 2),
              2.0f * toneAmplitude(octave, 200.0f, octave.size() / 2));
    k.texture = 0.0f;
    const std::vector<float> plain = runOf(k, in);
    EXPECT_GT(toneAmplitude(plain, 200.0f, plain.size() / 2), 2.0f * toneAmplitude(plain, 400.0f, plain.size() / 2));
    k.squelch = 1.0f;
    EXPECT_LT(peakOf(runOf(k, std::vector<float>(kBlock * 100, 0.0f))), 1e-6f);
}

// The drive 100 + 1975 (20^v - 1) / 19 into the curve: 100 at fuzz 0, about 460.9 at 0.5, 2075 at 1. A
// quiet tone keeps the curve on its identity, so the output follows the drive.
TEST(SwordFuzz, FuzzSetsTheDrive) {
    const std::vector<float> in = sine(1000.0f, 1e-5f, kBlock * 400);
    const auto gainAt = [&](float fuzz) {
        Knobs k;
        k.fuzz = fuzz;
        const std::vector<float> out = runOf(k, in);
        return toneAmplitude(out, 1000.0f, out.size() / 2);
    };
    const float atZero = gainAt(0.0f);
    EXPECT_NEAR(gainAt(0.5f) / atZero, 4.609194f, 1e-3f);
    EXPECT_NEAR(gainAt(1.0f) / atZero, 20.75f, 5e-3f);
}

// Level 1 gives 0.5 of the result; until it is set the output is silent.
TEST(SwordFuzz, LevelScalesTheOutputAndStartsSilent) {
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 50);
    Knobs k;
    const std::vector<float> full = runOf(k, in);
    k.level = 0.5f;
    const std::vector<float> half = runOf(k, in);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(half[i], 0.5f * full[i], 1e-6f) << i;
    }
    auto unset = std::make_shared<SwordFuzz>(kBlock, kRate);
    EXPECT_EQ(peakOf(runBlocks(stereoRun(unset, kBlock), in, kBlock)), 0.0f);
}

// An infinite knob acts as 1 and a NaN as 0; the weight and sharpness tapers read theirs within 0..1.
TEST(SwordFuzz, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(runOf({inf, inf, 1e30f, inf, inf, 2.0f}, in), runOf({1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}, in));
    EXPECT_EQ(runOf({0.5f, nan, -1.0f, nan, nan, nan}, in), runOf({0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, in));
}

// Level, fuzz, texture and squelch are not held to 0..1: level 2 doubles level 1's output, and a
// fuzz, texture or squelch past 1 sounds otherwise than 1, the output staying finite.
TEST(SwordFuzz, KnobsGoOnOutsideZeroToOne) {
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 50);
    Knobs k;
    const std::vector<float> one = runOf(k, in);
    k.level = 2.0f;
    const std::vector<float> two = runOf(k, in);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(two[i], 2.0f * one[i], 1e-5f) << i;
    }
    const Knobs ends{1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0.5f};
    const std::vector<float> atEnds = runOf(ends, in);
    for (const Knobs& past : {Knobs{1.0f, 1.2f, 0.5f, 1.0f, 1.0f, 0.5f}, Knobs{1.0f, 1.0f, 0.5f, 3.0f, 1.0f, 0.5f},
                              Knobs{1.0f, 1.0f, 0.5f, 1.0f, 9.0f, 0.5f}, Knobs{1.0f, 1.0f, 0.5f, 1e30f, -1e30f, 0.5f},
                              Knobs{1.0f, 3.0f, 0.5f, 1e30f, 1.0f, 0.5f}}) {
        const std::vector<float> out = runOf(past, in);
        EXPECT_NE(out, atEnds) << past.fuzz << " " << past.texture << " " << past.squelch;
        for (const float y : out) {
            ASSERT_TRUE(std::isfinite(y)) << past.fuzz << " " << past.texture << " " << past.squelch;
        }
    }
}

// A texture far past 1 drives the clipper as the blend gives, held only where the oversampling
// filters would overflow: on the sloped lower rail a texture of 2e9 comes out about twice as loud
// as one of 1e9, and a texture or squelch near the largest float leaves the output finite.
TEST(SwordFuzz, AFarTextureDrivesTheLowerRailAsItComes) {
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 50);
    const auto peakAt = [&](float texture) {
        Knobs k;
        k.fuzz = 0.0f;
        k.texture = texture;
        return peakOf(runOf(k, in));
    };
    EXPECT_NEAR(peakAt(2e9f) / peakAt(1e9f), 2.0f, 0.05f);
    // ... and on up to the curve's own hold, where the rail's cube would overflow (about 7e12 into
    // the curve): textures of 1e11 and 2e11 still scale the lower rail.
    EXPECT_NEAR(peakAt(2e11f) / peakAt(1e11f), 2.0f, 0.05f);
    for (const Knobs& far : {Knobs{1.0f, 0.0f, 0.5f, 3e38f, 0.0f, 0.5f}, Knobs{1.0f, 1.0f, 0.5f, -3e38f, 3e38f, 0.5f},
                             Knobs{1.0f, 0.5f, 0.5f, 1.0f, -3e38f, 0.5f}}) {
        for (const float y : runOf(far, in)) {
            ASSERT_TRUE(std::isfinite(y)) << far.texture << " " << far.squelch;
        }
    }
}

// The direct filter setters reach their filters: the rectifier's high-pass and the sharpness shelf's
// frequency stay as set, while the weight high-pass takes its control's frequency again each block.
TEST(SwordFuzz, DirectFilterSettersReachTheirFilters) {
    const std::vector<float> in = sine(200.0f, 0.01f, kBlock * 100);
    const Knobs k{1.0f, 0.0f, 0.5f, 1.0f, 0.0f, 1.0f};
    const std::vector<float> plain = runOf(k, in);
    const auto runWith = [&](const std::function<void(SwordFuzz&)>& set) {
        auto drive = std::make_shared<SwordFuzz>(kBlock, kRate);
        apply(*drive, k, true);
        set(*drive);
        return runBlocks(stereoRun(drive, kBlock), in, kBlock);
    };
    EXPECT_NE(runWith([](SwordFuzz& d) { d.setRectifierHighPassFreq(3000.0f); }), plain);
    EXPECT_NE(runWith([](SwordFuzz& d) { d.setSharpnessShelfFreq(500.0f); }), plain);
    EXPECT_EQ(runWith([](SwordFuzz& d) { d.setWeightHighPassFreq(3000.0f); }), plain);

    // Each of the nine hands its value to its own filter as it comes: right after the call the named
    // filter stands as one built from its figures and given that value, the others as built (those a
    // block sets again from their controls too, which no output shows).
    using drivetest::expectBuiltAs;
    const auto expectFilters = [](const SwordFuzz& d, const SVHpf& weight, const SVLowShelf& weightShelf,
                                  const SVLpf& lowPass, const SVHighShelf& sharpShelf, const SVHpf& rectifier,
                                  const std::string& what) {
        expectBuiltAs(d.getWeightHighPass(), weight, (what + ": weight high-pass").c_str());
        expectBuiltAs(d.getWeightShelf(), weightShelf, (what + ": weight shelf").c_str());
        expectBuiltAs(d.getSharpnessLowPass(), lowPass, (what + ": sharpness low-pass").c_str());
        expectBuiltAs(d.getSharpnessShelf(), sharpShelf, (what + ": sharpness shelf").c_str());
        expectBuiltAs(d.getRectifierHighPass(), rectifier, (what + ": rectifier high-pass").c_str());
        expectBuiltAs(d.getOutputHighPass(), SVHpf(0.0f, 10.0f, 0.7f, kRate), (what + ": output high-pass").c_str());
    };
    struct Direct {
        const char* what;
        std::function<void(SwordFuzz&)> set;
        // Gives the built figures the same value.
        std::function<void(SVHpf&, SVLowShelf&, SVLpf&, SVHighShelf&, SVHpf&)> onFigures;
    };
    const Direct directs[] = {
        {"rectifier high-pass frequency", [](SwordFuzz& d) { d.setRectifierHighPassFreq(3000.0f); },
         [](SVHpf&, SVLowShelf&, SVLpf&, SVHighShelf&, SVHpf& r) { r.setFreq(3000.0f); }},
        {"sharpness shelf frequency", [](SwordFuzz& d) { d.setSharpnessShelfFreq(500.0f); },
         [](SVHpf&, SVLowShelf&, SVLpf&, SVHighShelf& h, SVHpf&) { h.setFreq(500.0f); }},
        {"sharpness shelf gain", [](SwordFuzz& d) { d.setSharpnessShelfGain(3.5f); },
         [](SVHpf&, SVLowShelf&, SVLpf&, SVHighShelf& h, SVHpf&) { h.setGainDB(3.5f); }},
        {"weight high-pass frequency", [](SwordFuzz& d) { d.setWeightHighPassFreq(3000.0f); },
         [](SVHpf& w, SVLowShelf&, SVLpf&, SVHighShelf&, SVHpf&) { w.setFreq(3000.0f); }},
        {"weight high-pass Q", [](SwordFuzz& d) { d.setWeightHighPassQ(2.2f); },
         [](SVHpf& w, SVLowShelf&, SVLpf&, SVHighShelf&, SVHpf&) { w.setQ(2.2f); }},
        {"weight shelf frequency", [](SwordFuzz& d) { d.setWeightShelfFreq(600.0f); },
         [](SVHpf&, SVLowShelf& l, SVLpf&, SVHighShelf&, SVHpf&) { l.setFreq(600.0f); }},
        {"weight shelf gain", [](SwordFuzz& d) { d.setWeightShelfGain(-4.0f); },
         [](SVHpf&, SVLowShelf& l, SVLpf&, SVHighShelf&, SVHpf&) { l.setGainDB(-4.0f); }},
        {"sharpness low-pass frequency", [](SwordFuzz& d) { d.setSharpnessLowPassFreq(9000.0f); },
         [](SVHpf&, SVLowShelf&, SVLpf& p, SVHighShelf&, SVHpf&) { p.setFreq(9000.0f); }},
        {"sharpness low-pass Q", [](SwordFuzz& d) { d.setSharpnessLowPassQ(0.9f); },
         [](SVHpf&, SVLowShelf&, SVLpf& p, SVHighShelf&, SVHpf&) { p.setQ(0.9f); }},
    };
    for (const Direct& direct : directs) {
        SwordFuzz fuzz(kBlock, kRate);
        direct.set(fuzz);
        SVHpf weight(0.0f, 1000.0f, 1.15f, kRate), rectifier(0.0f, 11.0f, 0.7f, kRate);
        SVLowShelf weightShelf(0.0f, 294.0f, 0.7f, kRate);
        SVLpf lowPass(0.0f, 18000.0f, 0.4f, kRate);
        SVHighShelf sharpShelf(0.0f, 3500.0f, 0.7f, kRate);
        direct.onFigures(weight, weightShelf, lowPass, sharpShelf, rectifier);
        expectFilters(fuzz, weight, weightShelf, lowPass, sharpShelf, rectifier, direct.what);
    }
}

// The weight high-pass's Q starts at 0.7 and glides with a 0.01 s time constant, one step a block. The
// filters keep their built parts: the weight shelf at 294 Hz, the sharpness shelf at 3500 Hz and the
// sharpness low-pass at Q 0.4, so setting those values directly leaves the sound as it is (with both
// shelves lifted, weight and sharpness 1), and another value changes it.
// The squelch offset, like the other controls, starts at 0 and takes one 49.73592 Hz step a block.
TEST(SwordFuzz, TheSquelchGlidesFromZeroOneStepABlock) {
    SwordFuzz fuzz(kBlock, kRate);
    EXPECT_EQ(fuzz.getSquelchOffset(), 0.0f);
    fuzz.setSquelch(1.0f, false);
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    fuzz.process(l.data(), r.data(), l.data(), r.data());
    const float weight = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    EXPECT_NEAR(fuzz.getSquelchOffset(), 0.06f * weight, 1e-8f);
}

// Every other smoothed value starts at 0 as well and glides toward its knob's figure by one
// 49.73592 Hz step a block (knob 1: texture 1, drive 2075, level 0.5, weight high-pass 80 Hz, weight
// shelf 2.66 dB, sharpness low-pass 16000 Hz, sharpness shelf 5 dB).
TEST(SwordFuzz, TheOtherSmoothersStartAtZeroAndTakeOneDefaultStepABlock) {
    struct Row {
        const char* name;
        float (SwordFuzz::*read)() const;
        float target;
    };
    const Row rows[] = {
        {"texture", &SwordFuzz::getTexture, 1.0f},
        {"drive", &SwordFuzz::getDrive, 2075.0f},
        {"level", &SwordFuzz::getLevel, 0.5f},
        {"weight high-pass Hz", &SwordFuzz::getWeightHighPassFreq, 80.0f},
        {"weight shelf dB", &SwordFuzz::getWeightShelfGain, 2.66f},
        {"sharpness low-pass Hz", &SwordFuzz::getSharpnessLowPassFreq, 16000.0f},
        {"sharpness shelf dB", &SwordFuzz::getSharpnessShelfGain, 5.0f},
    };
    SwordFuzz fuzz(kBlock, kRate);
    for (const Row& row : rows) {
        EXPECT_EQ((fuzz.*row.read)(), 0.0f) << row.name;
    }
    apply(fuzz, Knobs{1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f}, false);
    const double w = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    double reached = 0.0;
    for (int b = 1; b <= 3; ++b) {
        fuzz.process(l.data(), r.data(), l.data(), r.data());
        reached = reached + w * (1.0 - reached);
        for (const Row& row : rows) {
            EXPECT_NEAR((fuzz.*row.read)(), row.target * reached, 2e-6 * row.target) << row.name << " block " << b;
        }
    }
}

TEST(SwordFuzz, TheHighPassQGlidesFromItsStartAndTheFiltersKeepTheirBuiltParts) {
    SwordFuzz fuzz(kBlock, kRate);
    EXPECT_EQ(fuzz.getWeightHighPassQ(), 0.7f);
    fuzz.setWeight(0.5f, false);
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    const double keep = std::exp(-static_cast<double>(kBlock) / (0.01 * kRate));
    double left = 1.15 - 0.7;
    for (int b = 1; b <= 4; ++b) {
        fuzz.process(l.data(), r.data(), l.data(), r.data());
        left *= keep;
        EXPECT_NEAR(fuzz.getWeightHighPassQ(), 1.15 - left, 2e-6) << b;
    }

    const std::vector<float> in = sine(200.0f, 0.01f, kBlock * 100);
    const Knobs k{1.0f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f}; // weight and sharpness 1
    const auto runWith = [&](const std::function<void(SwordFuzz&)>& set) {
        auto drive = std::make_shared<SwordFuzz>(kBlock, kRate);
        apply(*drive, k, true);
        set(*drive);
        return runBlocks(stereoRun(drive, kBlock), in, kBlock);
    };
    const std::vector<float> plain = runWith([](SwordFuzz&) {});
    EXPECT_EQ(runWith([](SwordFuzz& d) { d.setWeightShelfFreq(294.0f); }), plain);
    EXPECT_EQ(runWith([](SwordFuzz& d) { d.setSharpnessShelfFreq(3500.0f); }), plain);
    EXPECT_EQ(runWith([](SwordFuzz& d) { d.setSharpnessLowPassQ(0.4f); }), plain);
    EXPECT_NE(runWith([](SwordFuzz& d) { d.setWeightShelfFreq(300.0f); }), plain);
    EXPECT_NE(runWith([](SwordFuzz& d) { d.setSharpnessShelfFreq(3400.0f); }), plain);
    EXPECT_NE(runWith([](SwordFuzz& d) { d.setSharpnessLowPassQ(0.45f); }), plain);
    EXPECT_EQ(SwordFuzz::kShelfQ, 0.7f); // both shelves
}

TEST(SwordFuzz, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.3f, 0.7f, 0.2f, 0.5f, 0.6f};
    expectGlideSettles(factoryOf(k, false)(kBlock), factoryOf(k)(kBlock), sine(300.0f, 0.2f, kBlock * 400), 1e-4f);
}

TEST(SwordFuzz, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<SwordFuzz>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            stereoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, a, b, a, b}, step % 2 == 0);
            },
            // The table's fuzz of 3 drives the curve with about 831,000, whose sloped lower rail
            // takes a clipper input of about 7.7 (texture 3) to some -780, times 0.5 x level 3.
            amplitude, 2000.0f);
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(SwordFuzz, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<SwordFuzz>(
        "SwordFuzz",
        [](int blockSize) {
            auto drive = std::make_shared<SwordFuzz>(blockSize, kRate);
            apply(*drive, Knobs{0.6f, 0.4f, 0.5f, 0.3f, 0.2f, 0.5f}, true);
            return drive;
        },
        stereoRun<SwordFuzz>, kBlock,
        {{"level", [](SwordFuzz& d, bool f) { d.setLevel(1.0f, f); }},
         {"fuzz", [](SwordFuzz& d, bool f) { d.setFuzz(0.9f, f); }},
         {"weight", [](SwordFuzz& d, bool f) { d.setWeight(0.9f, f); }},
         {"texture", [](SwordFuzz& d, bool f) { d.setTexture(0.9f, f); }},
         {"squelch", [](SwordFuzz& d, bool f) { d.setSquelch(0.9f, f); }},
         {"sharpness", [](SwordFuzz& d, bool f) { d.setSharpness(0.9f, f); }}});
}

} // namespace
