#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/GreenRussianBmp/GreenRussianBmp.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain;
    float level;
    float blend;
    float tone;
    float mids;
};

void apply(GreenRussianBmp& fuzz, const Knobs& k, bool immediate) {
    fuzz.setGain(k.gain, immediate);
    fuzz.setOutputLevel(k.level, immediate);
    fuzz.setBlend(k.blend, immediate);
    fuzz.setTone(k.tone, immediate);
    fuzz.setMidsKnob(k.mids);
}

BlockRun runOf(std::shared_ptr<GreenRussianBmp> fuzz, int blockSize) {
    return monoRun(fuzz, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return knobbedFactory(k, apply, runOf);
}

TEST(GreenRussianBmp, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 1.0f, 1.0f, 0.5f, 0.5f}, Knobs{0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
                           Knobs{1.0f, 1.0f, 1.0f, 1.0f, 1.0f}}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 8.0f, 400, "GreenRussianBmp");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-5f, "GreenRussianBmp");
    }
}

// Blend 0 is the dry path alone: 1.414 x input x the tapered level (t40 of 1 is 1, times 10^0.55).
TEST(GreenRussianBmp, BlendZeroIsTheScaledDryInputAndBlendOneIgnoresIt) {
    const std::vector<float> in = noise(kBlock * 10, 4, 0.3f);
    const std::vector<float> dry = runBlocks(factoryOf({0.7f, 1.0f, 0.0f, 0.5f, 0.5f})(kBlock), in, kBlock);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(dry[i], in[i] * 1.414f * 3.5481339f, 1e-5f) << i;
    }
    // The one-block form takes a whole block from in.
    GreenRussianBmp whole(kBlock, kRate);
    apply(whole, {0.7f, 1.0f, 0.0f, 0.5f, 0.5f}, true);
    std::vector<float> block(kBlock);
    whole.process(in.data(), block.data());
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_NEAR(block[static_cast<std::size_t>(i)], dry[static_cast<std::size_t>(i)], 1e-6f) << i;
    }
    // The fuzz path alone: a quiet and a loud input come out at nearly the same level (hard clipping).
    const Factory wet = factoryOf({1.0f, 0.5f, 1.0f, 0.5f, 0.5f});
    const std::vector<float> quiet = runBlocks(wet(kBlock), sine(200.0f, 0.05f, kBlock * 100), kBlock);
    const std::vector<float> loud = runBlocks(wet(kBlock), sine(200.0f, 0.5f, kBlock * 100), kBlock);
    EXPECT_LT(std::fabs(toDb(peakOf(loud, loud.size() / 2) / peakOf(quiet, quiet.size() / 2))), 6.0f);
}

// The tone knob moves the balance from the low path (knob 0) to the high path (knob 1), and the mids
// knob moves both corners; values outside 0..1 act as the ends.
TEST(GreenRussianBmp, ToneAndMidsShapeTheSpectrumAndOutOfRangeKnobsActAsTheEnds) {
    const auto ratio = [](const Knobs& k) {
        const Factory f = factoryOf(k);
        const std::vector<float> low = runBlocks(f(kBlock), sine(150.0f, 0.01f, kBlock * 200), kBlock);
        const std::vector<float> high = runBlocks(f(kBlock), sine(5000.0f, 0.01f, kBlock * 200), kBlock);
        return toneAmplitude(high, 5000.0f, high.size() / 2) / toneAmplitude(low, 150.0f, low.size() / 2);
    };
    EXPECT_GT(toDb(ratio({0.0f, 0.5f, 1.0f, 1.0f, 0.5f})), toDb(ratio({0.0f, 0.5f, 1.0f, 0.0f, 0.5f})) + 20.0f);
    const std::vector<float> in = noise(kBlock * 20, 6, 0.2f);
    EXPECT_EQ(runBlocks(factoryOf({2.0f, -1.0f, 3.0f, 9.0f, -4.0f})(kBlock), in, kBlock),
              runBlocks(factoryOf({1.0f, 0.0f, 1.0f, 1.0f, 0.0f})(kBlock), in, kBlock));
}

// At a level far below the clippers' knees (an input of 1e-10) the whole fuzz path is linear, so two
// runs that differ in one setting differ by that setting's own factor. The pre-gain runs from
// 10^-1.05 = 0.089125 at gain 0 to 10^0.665 = 4.62381 at gain 1: the ratio of the outputs is theirs,
// 51.88000. The mids knob moves the tone's corners, low-pass 1480 Hz and high-pass 3400 Hz at 0,
// 1790 Hz and 1907 Hz at 1: the ratio of the outputs is that of the tone's two responses (one-pole
// low-pass weighted by 0.755964 at tone 0 and 0.140317 at tone 1, plus the input minus a one-pole lag
// weighted by 0.019953 and 0.999), worked out here from those corners with exact exponential
// coefficients, at frequencies where a hertz off either corner shows.
TEST(GreenRussianBmp, PreGainEndsAndMidsCornersInTheSmallSignalPath) {
    const auto level = [](const Knobs& k, float hz) {
        const std::vector<float> in = sine(hz, 1e-10f, kBlock * 400);
        const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), in, kBlock);
        return static_cast<double>(toneAmplitude(out, hz, out.size() / 2));
    };
    const double gainRatio = level({1.0f, 1.0f, 1.0f, 0.0f, 0.0f}, 1000.0f) / level({0.0f, 1.0f, 1.0f, 0.0f, 0.0f}, 1000.0f);
    EXPECT_NEAR(gainRatio, 4.6238103 / 0.089125097, 5e-4);

    const double pi = 3.14159265358979323846;
    const auto onePole = [&](double cornerHz, double hz) {
        const double c = 1.0 - std::exp(-2.0 * pi * cornerHz / kRate);
        return c / (1.0 - (1.0 - c) * std::polar(1.0, -2.0 * pi * hz / kRate));
    };
    const auto tone = [&](double lowHz, double highHz, double lowWeight, double highWeight, double hz) {
        return std::abs(lowWeight * onePole(lowHz, hz) + highWeight * (1.0 - onePole(highHz, hz)));
    };
    struct Case {
        float toneKnob;
        double lowWeight, highWeight;
        float hz;
    };
    for (const Case& c : {Case{0.0f, 0.755963981, 0.019953, 1000.0f}, Case{0.0f, 0.755963981, 0.019953, 3000.0f},
                          Case{1.0f, 0.140316993, 0.999, 1000.0f}, Case{1.0f, 0.140316993, 0.999, 2500.0f}}) {
        const double measured =
            level({0.5f, 1.0f, 1.0f, c.toneKnob, 0.0f}, c.hz) / level({0.5f, 1.0f, 1.0f, c.toneKnob, 1.0f}, c.hz);
        const double expected = tone(1480.0, 3400.0, c.lowWeight, c.highWeight, c.hz) /
                                tone(1790.0, 1907.0, c.lowWeight, c.highWeight, c.hz);
        EXPECT_NEAR(measured / expected, 1.0, 1e-5) << "tone " << c.toneKnob << " at " << c.hz << " Hz";
    }
}

// Gliding settings reach what immediate ones give; NaN and infinite settings leave the output finite.
TEST(GreenRussianBmp, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<GreenRussianBmp>(kBlock, kRate);
    apply(*gliding, {0.0f, 0.0f, 0.0f, 0.0f, 0.5f}, true);
    apply(*gliding, {0.8f, 0.7f, 0.6f, 0.4f, 0.5f}, false);
    const std::vector<float> in = noise(kBlock * 400, 3, 0.2f);
    const std::vector<float> glided = runBlocks(runOf(gliding, kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf({0.8f, 0.7f, 0.6f, 0.4f, 0.5f})(kBlock), in, kBlock);
    EXPECT_LT(std::fabs(glided[5]), std::fabs(direct[5]) + 1e-3f);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 2e-3f) << i;
    }

    auto fuzz = std::make_shared<GreenRussianBmp>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        runOf(fuzz, kBlock),
        [&](float a, float b, int step) {
            apply(*fuzz, {a, b, a, b, a}, step % 2 == 0);
        },
        5.0f, 30.0f);
}

// A short last range runs its own samples only: they come out as the same samples of a whole block
// would, and nothing past the range's end is written (the tone's paths hold one block, and a tone run
// over the whole block would write past a short output).
TEST(GreenRussianBmp, AShortRangeWritesItsOwnSamplesOnly) {
    const std::vector<float> in = noise(kBlock, 6, 0.3f);
    GreenRussianBmp whole(kBlock, kRate);
    GreenRussianBmp part(kBlock, kRate);
    for (GreenRussianBmp* fuzz : {&whole, &part}) {
        apply(*fuzz, {0.7f, 0.8f, 0.6f, 0.3f, 0.4f}, true);
    }
    std::vector<float> full(kBlock);
    whole.process(in.data(), full.data());
    for (const int count : {1, 17, kBlock - 1}) {
        GreenRussianBmp shortRun(kBlock, kRate);
        apply(shortRun, {0.7f, 0.8f, 0.6f, 0.3f, 0.4f}, true);
        std::vector<float> out(kBlock, 123.0f);
        shortRun.process(in.data(), in.data() + count, out.data());
        for (int i = 0; i < kBlock; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (i < count) {
                ASSERT_EQ(out[k], full[k]) << count << " samples, sample " << i;
            } else {
                ASSERT_EQ(out[k], 123.0f) << count << " samples: sample " << i << " written";
            }
        }
    }
}

} // namespace
