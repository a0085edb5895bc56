#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"
#include "DriveTestKit.h"

#include "dist/common/ThirdOrderSection.h"
#include "dist/BluesDriver/BluesDriver.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/SVHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/fitted/BluesDriverCurves.h"

// The setter forms: every knob takes the init flag.
static_assert(std::is_same_v<decltype(&BluesDriver::setLevel), void (BluesDriver::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BluesDriver::setTone), void (BluesDriver::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BluesDriver::setGain), void (BluesDriver::*)(float, bool)>);

// The stages' setters, in the forms the owning model calls them with.
static_assert(std::is_same_v<decltype(&BluesDriverPreEq::setGain), void (BluesDriverPreEq::*)(float, bool)>);

static_assert(std::is_same_v<decltype(&BluesDriverVoicingEq::setGain), void (BluesDriverVoicingEq::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BluesDriverVoicingEq::setLevel), void (BluesDriverVoicingEq::*)(float, bool)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float gain;
    float tone;
    float level;
};

void apply(BluesDriver& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setTone(k.tone, immediate);
    drive.setLevel(k.level, immediate);
}

BlockRun runOf(std::shared_ptr<BluesDriver> drive, int blockSize) {
    return stereoRun(drive, blockSize);
}

Factory factoryOf(const Knobs& k) {
    return knobbedFactory(k, apply, runOf);
}

// Gain 0.5 picks the third endpoint of every gain taper: the input stage is then exactly the shelves
// 33.49 dB at 104.6 Hz (Q 2) and -1.3 dB at 13 kHz (Q 2) and the trim.
TEST(BluesDriver, GainHalfSelectsTheThirdEndpointOfTheInputShelves) {
    BluesDriverPreEq preEq(kBlock, kRate);
    preEq.setGain(0.5f, true);
    BqHighShelfDouble shelf1(33.49f, 104.6f, 2.0f, kRate);
    BqHighShelfDouble shelf2(-1.3f, 13000.0f, 2.0f, kRate);
    const std::vector<float> in = noise(kBlock * 8, 4, 0.2f);
    std::vector<float> stage(in);
    std::vector<float> expected(in);
    for (std::size_t start = 0; start < in.size(); start += kBlock) {
        preEq.process(stage.data() + start);
    }
    shelf1.process(expected.data(), expected.data() + expected.size(), expected.data());
    shelf2.process(expected.data(), expected.data() + expected.size(), expected.data());
    // The trim is 10^-1.193582 as the nearest float, 0.0640350878.
    const float trim = 0.0640350878f;
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(stage[i], expected[i] * trim) << i;
    }
}

std::array<double, BiQuadDouble::kNumCoefficients> coefficientsOf(const BiQuadDouble& section) {
    std::array<double, BiQuadDouble::kNumCoefficients> c{};
    section.getCoefficients(c.data());
    return c;
}

// Each section of the two knob-tracking equalisers is designed from its own three lists at its own
// knob: as built, before any block, the input shelves stand at 23.9 dB, 190 Hz, Q 1.95 and -0.13 dB,
// 14 kHz, Q 2; after a block each section holds the endpoints of its gain, corner and Q lists at the
// smoothed gain (input shelves; the voicing's two high shelves and first peak) or level (the voicing's
// second peak and low shelf). The knobs are set apart so that a list read at the other knob, or
// another section's list, gives other coefficients.
TEST(BluesDriver, EachEqualiserSectionTakesItsListsAtItsKnob) {
    using Coefficients = std::array<double, BiQuadDouble::kNumCoefficients>;
    {
        BluesDriverPreEq built(kBlock, kRate);
        const BluesDriverPreEq::Shelves shelves = built.shelves();
        EXPECT_EQ(coefficientsOf(*shelves.of[0]), coefficientsOf(BqHighShelfDouble(23.9f, 190.0f, 1.95f, kRate)));
        EXPECT_EQ(coefficientsOf(*shelves.of[1]), coefficientsOf(BqHighShelfDouble(-0.13f, 14000.0f, 2.0f, kRate)));
    }
    std::vector<float> block(8 * kBlock, 0.0f);
    const struct {
        float gain;
        Coefficients shelf1, shelf2;
    } inputCases[] = {
        {0.0f, coefficientsOf(BqHighShelfDouble(23.92f, 190.0f, 1.95f, kRate)),
         coefficientsOf(BqHighShelfDouble(-0.13f, 14000.0f, 2.0f, kRate))},
        {0.25f, coefficientsOf(BqHighShelfDouble(27.369f, 155.0f, 2.0f, kRate)),
         coefficientsOf(BqHighShelfDouble(-0.34f, 14700.0f, 2.0f, kRate))},
        {0.75f, coefficientsOf(BqHighShelfDouble(38.75f, 71.8f, 2.0f, kRate)),
         coefficientsOf(BqHighShelfDouble(-3.45f, 12300.0f, 2.0f, kRate))},
        {1.0f, coefficientsOf(BqHighShelfDouble(42.81f, 49.7f, 2.0f, kRate)),
         coefficientsOf(BqHighShelfDouble(-6.5f, 12000.0f, 1.7f, kRate))},
    };
    for (const auto& c : inputCases) {
        BluesDriverPreEq preEq(kBlock, kRate);
        preEq.setGain(c.gain, true);
        preEq.process(block.data());
        const BluesDriverPreEq::Shelves shelves = preEq.shelves();
        EXPECT_EQ(coefficientsOf(*shelves.of[0]), c.shelf1) << "input shelf 1, gain " << c.gain;
        EXPECT_EQ(coefficientsOf(*shelves.of[1]), c.shelf2) << "input shelf 2, gain " << c.gain;
    }

    constexpr float kOversampledRate = 8.0f * kRate;
    const auto peak = [&](float db, float hz, float q) {
        return coefficientsOf(BqPeakDouble(db, hz, q, kOversampledRate));
    };
    const auto highShelf = [&](float db, float hz, float q) {
        return coefficientsOf(BqHighShelfDouble(db, hz, q, kOversampledRate));
    };
    const auto lowShelf = [&](float db, float hz, float q) {
        return coefficientsOf(BqLowShelfDouble(db, hz, q, kOversampledRate));
    };
    const struct {
        float gain, level;
        Coefficients sections[5];
    } voicingCases[] = {
        {0.75f, 0.25f,
         {highShelf(36.39f, 22.5f, 3.0f), peak(-0.15f, 1600.0f, 0.5f), highShelf(-8.5f, 11000.0f, 1.65f),
          peak(2.6f, 39.0f, 0.7f), lowShelf(0.0f, 150.0f, 0.7f)}},
        {0.25f, 0.75f,
         {highShelf(26.41f, 36.2f, 2.9f), peak(0.0f, 5000.0f, 0.4f), highShelf(-1.9f, 14000.0f, 1.7f),
          peak(2.75f, 35.0f, 0.75f), lowShelf(1.65f, 250.0f, 0.7f)}},
        {1.0f, 0.5f,
         {highShelf(40.47f, 18.3f, 3.1f), peak(-0.15f, 1800.0f, 0.5f), highShelf(-11.2f, 8600.0f, 1.9f),
          peak(2.65f, 39.0f, 0.6f), lowShelf(1.0f, 200.0f, 0.7f)}},
        {0.5f, 1.0f,
         {highShelf(31.52f, 28.9f, 3.0f), peak(-0.115f, 5000.0f, 0.4f), highShelf(-4.2f, 12000.0f, 2.0f),
          peak(5.05f, 32.5f, 0.55f), lowShelf(1.0f, 500.0f, 1.5f)}},
    };
    const char* const names[5] = {"high shelf 1", "peak 1", "high shelf 2", "peak 2", "low shelf"};
    for (const auto& c : voicingCases) {
        BluesDriverVoicingEq voicing(8 * kBlock, kOversampledRate);
        voicing.setGain(c.gain, true);
        voicing.setLevel(c.level, true);
        voicing.process(block.data());
        const BluesDriverVoicingEq::Sections sections = voicing.sections();
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(coefficientsOf(*sections.of[k]), c.sections[k])
                << names[k] << ", gain " << c.gain << ", level " << c.level;
        }
    }
}

// Each fixed output gain meets every form it is given in, at the digits each is written with: the
// power of ten, the level in dB and the six-digit figure. The floats nearest the figures would miss
// the second gain's exponent and level.
TEST(BluesDriver, TheFixedGainsMeetTheirPowersLevelsAndFigures) {
    struct Case {
        const char* stage;
        float gain;
        double exponent, exponentStep;
        double levelDb, levelStep;
        double figure, figureStep;
    };
    auto rounded = [](double value, double step) { return std::round(value / step); };
    for (const Case& c : {Case{"input shelving", 0.0640350878f, -1.193582, 1e-6, -23.87164, 1e-5, 0.0640351, 1e-7},
                          Case{"interstage", 0.06262045f, -1.2032838, 1e-7, -24.065676, 1e-6, 0.0626205, 1e-7}}) {
        const double g = c.gain;
        EXPECT_EQ(c.gain, static_cast<float>(std::pow(10.0, c.exponent))) << c.stage;
        EXPECT_EQ(rounded(std::log10(g), c.exponentStep), rounded(c.exponent, c.exponentStep)) << c.stage;
        EXPECT_EQ(rounded(20.0 * std::log10(g), c.levelStep), rounded(c.levelDb, c.levelStep)) << c.stage;
        EXPECT_EQ(rounded(g, c.figureStep), rounded(c.figure, c.figureStep)) << c.stage;
    }
}

// The inter-stage equaliser is its five sections in turn times 10^-1.2032838 as the nearest float,
// bit for bit.
TEST(BluesDriver, TheInterStageEqualiserEndsInItsTrim) {
    constexpr int kSpan = 64;
    BluesDriverVoicingEq eq(kSpan, 8.0f * 44100.0f);
    BluesDriverVoicingEq apart(kSpan, 8.0f * 44100.0f);
    for (BluesDriverVoicingEq* e : {&eq, &apart}) {
        e->setGain(0.5f, true);
        e->setLevel(0.5f, true);
    }
    // 10^-1.2032838 as the nearest float, 0.06262045.
    const float trim = 0.06262045f;
    const std::vector<float> in = noise(kSpan * 4, 6, 0.2f);
    for (std::size_t start = 0; start < in.size(); start += kSpan) {
        std::vector<float> block(in.begin() + static_cast<std::ptrdiff_t>(start),
                                 in.begin() + static_cast<std::ptrdiff_t>(start + kSpan));
        std::vector<float> expected = block;
        eq.process(block.data());
        apart.beginBlock();
        for (BiQuadDouble* section : apart.sections().of) {
            section->process(expected.data(), expected.data() + expected.size(), expected.data());
        }
        for (std::size_t i = 0; i < block.size(); ++i) {
            ASSERT_EQ(block[i], expected[i] * trim) << start + i;
        }
    }
}

// The tone and level network's prototype term by term, and the output voicing: peaks of 5.5 dB at
// 130 Hz (Q 2.3) and 0.5 dB at 700 Hz (Q 0.05), then a -0.8 dB low shelf at 80 Hz (Q 3), in turn,
// bit for bit.
TEST(BluesDriver, TheToneLevelTermsAndTheOutputVoicingAreTheirFigures) {
    for (const double t : {0.0, 0.3, 0.8, 1.0}) {
        for (const double l : {0.00006, 0.175, 0.988}) {
            const BluesDriverToneLevelPrototype h = bluesDriverToneLevelPrototype(t, l);
            const double n[4] = {0.0, 180.0 * l, 0.0068544 * l + 0.0324 * t * l, 1.233792e-6 * t * l};
            const double d[3] = {100000.0 * (1.0 + l), 395.024 * (1.0 + l) - 360.0 * l * l,
                                 0.07679232 * (1.0 + l) - 0.0755424 * l * l + 0.0050544 * t * (1.0 + l) -
                                     0.00324 * t * t * (1.0 + l)};
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(h.numerator[k], n[k], 1e-12 * std::fabs(n[k])) << "n" << k << " t " << t << " l " << l;
            }
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(h.denominator[k], d[k], 1e-12 * std::fabs(d[k])) << "d" << k << " t " << t << " l " << l;
            }
        }
    }

    constexpr float kRate = 44100.0f;
    for (const int n : {1, 5, 64}) {
        BluesDriverPostEq postEq(n, kRate);
        BqPeakDouble peak1(5.5, 130.0, 2.3, kRate);
        BqPeakDouble peak2(0.5, 700.0, 0.05, kRate);
        BqLowShelfDouble lowShelf(-0.8, 80.0, 3.0, kRate);
        const std::vector<float> in = noise(n * 50, 21, 0.5f);
        for (int b = 0; b < 50; ++b) {
            std::vector<float> block(in.begin() + b * n, in.begin() + (b + 1) * n);
            std::vector<float> expected = block;
            postEq.process(block.data());
            for (BiQuadDouble* section : {static_cast<BiQuadDouble*>(&peak1), static_cast<BiQuadDouble*>(&peak2),
                                          static_cast<BiQuadDouble*>(&lowShelf)}) {
                section->process(expected.data(), expected.data() + expected.size(), expected.data());
            }
            ASSERT_EQ(block, expected) << "block size " << n << ", block " << b;
        }
    }
}

// Tone 0 and tone 1 both remove the t - t^2 term of the network's cubic denominator; level 0's
// tapered 0.00006 keeps d0 at 100006.
TEST(BluesDriver, ToneEndsDropTheCubicToneTermAndLevelZeroKeepsTheNetworkStable) {
    for (double l : {0.00006, 0.175, 0.988}) {
        for (double t : {0.0, 1.0}) {
            const BluesDriverToneLevelPrototype h = bluesDriverToneLevelPrototype(t, l);
            EXPECT_DOUBLE_EQ(h.denominator[3], 2.249856e-6 * (1.0 + l - l * l)) << t << " " << l;
            EXPECT_EQ(h.numerator[0], 0.0);
        }
        const BluesDriverToneLevelPrototype mid = bluesDriverToneLevelPrototype(0.5, l);
        EXPECT_GT(mid.denominator[3], 2.249856e-6 * (1.0 + l - l * l));
        // Between the ends the tone term 2.249856e-7 (t - t^2)(1 + l) adds to it.
        EXPECT_NEAR(mid.denominator[3], 2.249856e-6 * (1.0 + l - l * l) + 2.249856e-7 * 0.25 * (1.0 + l), 1e-18)
            << l;
    }
    EXPECT_NEAR(bluesDriverToneLevelPrototype(0.3, 0.00006).denominator[0], 100006.0, 1e-6);
}

// The tone and level network runs its section in this form: the bilinear coefficients (K = 2 fs, K^2,
// K^3) formed term by term, then y = (b0 x + b1 x1 + b2 x2 + b3 x3 - a1 y1 - a2 y2 - a3 y3) / a0 in
// double, stored as float, the history carried across blocks: bit for bit over a long run.
TEST(BluesDriver, ToneLevelRunsTheBilinearSectionAsWritten) {
    constexpr int kBlocks = 1000;
    BluesDriverToneLevel network(kBlock, kRate);
    network.setTone(0.3f, true);
    network.setLevel(0.5f, true); // the level taper's middle endpoint, 0.175
    SmoothedValue tone(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
    SmoothedValue level(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
    tone.setImmediate(0.3f);
    level.setImmediate(0.175f);
    const BluesDriverToneLevelPrototype h = bluesDriverToneLevelPrototype(tone.process(), level.process());
    const double k = 2.0 * static_cast<double>(kRate);
    const double k2 = k * k;
    const double k3 = k2 * k;
    const auto digital = [&](const std::array<double, 4>& p) {
        return std::array<double, 4>{
            p[0] + p[1] * k + p[2] * k2 + p[3] * k3, 3.0 * p[0] + p[1] * k - p[2] * k2 - 3.0 * p[3] * k3,
            3.0 * p[0] - p[1] * k - p[2] * k2 + 3.0 * p[3] * k3, p[0] - p[1] * k + p[2] * k2 - p[3] * k3};
    };
    const std::array<double, 4> b = digital(h.numerator);
    const std::array<double, 4> a = digital(h.denominator);

    std::vector<float> block = noise(kBlocks * kBlock, 21, 0.6f);
    block[0] = 1.0f;
    const std::vector<float> in = block;
    for (int i = 0; i < kBlocks; ++i) {
        network.process(block.data() + i * kBlock);
    }
    double x1 = 0.0, x2 = 0.0, x3 = 0.0, y1 = 0.0, y2 = 0.0, y3 = 0.0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double x = in[i];
        const double y = (b[0] * x + b[1] * x1 + b[2] * x2 + b[3] * x3 - a[1] * y1 - a[2] * y2 - a[3] * y3) / a[0];
        x3 = x2;
        x2 = x1;
        x1 = x;
        y3 = y2;
        y2 = y1;
        y1 = y;
        ASSERT_EQ(block[i], static_cast<float>(y)) << i;
    }
}

// A tone or level set at once clears the network's history as well: after a noisy run the next block
// plays as on a fresh network at the same settings. Set to glide (here to the value it already has)
// the history carries on.
TEST(BluesDriver, AnImmediateToneOrLevelClearsTheNetworksHistory) {
    const std::vector<float> in = noise(kBlock * 6, 41, 0.5f);
    const auto play = [&](BluesDriverToneLevel& network) {
        std::vector<float> out(in);
        for (int b = 0; b < 5; ++b) {
            network.process(out.data() + b * kBlock);
        }
    };
    const struct {
        const char* what;
        void (BluesDriverToneLevel::*setter)(float, bool);
        float value;
        bool immediate;
        bool clears;
    } cases[] = {
        {"tone at once", &BluesDriverToneLevel::setTone, 0.3f, true, true},
        {"level at once", &BluesDriverToneLevel::setLevel, 0.6f, true, true},
        {"tone gliding", &BluesDriverToneLevel::setTone, 0.3f, false, false},
        {"level gliding", &BluesDriverToneLevel::setLevel, 0.6f, false, false},
    };
    for (const auto& c : cases) {
        BluesDriverToneLevel network(kBlock, kRate), fresh(kBlock, kRate);
        for (BluesDriverToneLevel* n : {&network, &fresh}) {
            n->setTone(0.3f, true);
            n->setLevel(0.6f, true);
        }
        play(network);
        (network.*c.setter)(c.value, c.immediate);
        std::vector<float> next(in.end() - kBlock, in.end()), expected(next);
        network.process(next.data());
        fresh.process(expected.data());
        EXPECT_EQ(next == expected, c.clears) << c.what;
    }
}

// Only the tone and level network clears its history when a knob is set at once: after a loud run a
// drive sent its gain again at once (where it already stands) plays on exactly as its twin left
// alone, the input shelves, the oversampled stages and the output filters ringing on; one sent its
// tone or its level again at once plays otherwise, its network started afresh.
TEST(BluesDriver, OnlyTheToneAndLevelNetworkClearsItsHistoryAtOnce) {
    const Knobs knobs{0.6f, 0.4f, 0.7f};
    const std::vector<float> loud = noise(kBlock * 20, 93, 0.8f), quiet = noise(kBlock * 4, 94, 0.1f);
    const auto play = [](BluesDriver& d, const std::vector<float>& in) { return playBothInputsLeft(d, in, kBlock); };
    const struct {
        const char* what;
        void (BluesDriver::*setter)(float, bool);
        float value;
        bool keeps;
    } cases[] = {{"gain", &BluesDriver::setGain, knobs.gain, true},
                 {"tone", &BluesDriver::setTone, knobs.tone, false},
                 {"level", &BluesDriver::setLevel, knobs.level, false}};
    for (const auto& c : cases) {
        BluesDriver touched(kBlock, kRate), twin(kBlock, kRate);
        for (BluesDriver* d : {&touched, &twin}) {
            apply(*d, knobs, true);
            play(*d, loud);
        }
        (touched.*c.setter)(c.value, true);
        EXPECT_EQ(play(touched, quiet) == play(twin, quiet), c.keeps) << c.what;
    }
}

// The level knob goes through the level taper before its smoother: sent knob 0.7 (tapered 0.475)
// without immediate, the network's level glides from 0 toward 0.475 once a block at the default
// rate, each block's section designed at the tone and that level and run on the carried history,
// bit for bit; the taper read at the smoothed knob instead gives other blocks.
TEST(BluesDriver, TheToneNetworksLevelGlidesOnTheTaperedKnob) {
    TaperPiecewiseLinear taper;
    taper.init({0.00006f, 0.0443f, 0.175f, 0.55f, 0.988f});
    ASSERT_NEAR(taper.calc(0.7f), 0.475f, 5e-7f);
    const double k = 2.0 * static_cast<double>(kRate);
    const std::vector<float> in = noise(kBlock * 12, 47, 0.5f);
    for (const bool taperFirst : {true, false}) {
        BluesDriverToneLevel network(kBlock, kRate);
        network.setTone(0.3f, true);
        network.setLevel(0.7f, false);
        SmoothedValue level(0.0f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
        level.setTarget(taperFirst ? taper.calc(0.7f) : 0.7f);
        third_order_section::History history;
        bool same = true;
        for (int b = 0; b < 12; ++b) {
            std::vector<float> block(in.begin() + b * kBlock, in.begin() + (b + 1) * kBlock), expected = block;
            network.process(block.data());
            const float l = taperFirst ? level.process() : taper.calc(level.process());
            const BluesDriverToneLevelPrototype h = bluesDriverToneLevelPrototype(0.3f, l);
            third_order_section::run(third_order_section::digital(h.numerator, k, k * k, k * k * k),
                                     third_order_section::digital(h.denominator, k, k * k, k * k * k), history,
                                     expected.data(), kBlock);
            same = same && block == expected;
        }
        EXPECT_EQ(same, taperFirst) << (taperFirst ? "tapered, then smoothed" : "smoothed, then tapered");
    }
}

// Every smoother starts at 0: a fresh input equaliser plays as one set to gain 0 at once, a fresh
// inter-stage equaliser as one set to gain and level 0, and a fresh tone and level network, whose
// level (0, below the taper's 0.00006 at knob 0) carries its whole numerator, is silent.
TEST(BluesDriver, TheStagesStartWithTheirControlsAtZero) {
    const std::vector<float> in = noise(kBlock * 6, 12, 0.3f);
    const auto play = [&](auto& stage, int count) {
        std::vector<float> out(in);
        for (std::size_t at = 0; at + count <= out.size(); at += count) {
            stage.process(out.data() + at);
        }
        return out;
    };
    BluesDriverPreEq pre(kBlock, kRate), preZero(kBlock, kRate), preNear(kBlock, kRate);
    preZero.setGain(0.0f, true);
    preNear.setGain(0.05f, true);
    EXPECT_EQ(play(pre, kBlock), play(preZero, kBlock));
    EXPECT_NE(play(pre, kBlock), play(preNear, kBlock));
    BluesDriverVoicingEq voicing(kBlock, 8.0f * kRate), voicingZero(kBlock, 8.0f * kRate),
        gainNear(kBlock, 8.0f * kRate), levelNear(kBlock, 8.0f * kRate);
    voicingZero.setGain(0.0f, true);
    voicingZero.setLevel(0.0f, true);
    gainNear.setGain(0.05f, true);
    levelNear.setLevel(0.05f, true);
    const std::vector<float> voiced = play(voicing, kBlock);
    EXPECT_EQ(voiced, play(voicingZero, kBlock));
    EXPECT_NE(voiced, play(gainNear, kBlock));
    EXPECT_NE(voiced, play(levelNear, kBlock));
    BluesDriverToneLevel network(kBlock, kRate), levelZero(kBlock, kRate);
    levelZero.setLevel(0.0f, true);
    EXPECT_EQ(play(network, kBlock), std::vector<float>(in.size(), 0.0f));
    EXPECT_GT(peakOf(play(levelZero, kBlock)), 0.0f);
}

// Every smoother glides once a block at the block rate through the default 49.73592 Hz: after one
// block a stage sent its controls without immediate plays as one set at once to the values that glide
// reaches in one step from 0 (and not to those of a 40 Hz glide). The inter-stage equaliser is built
// as the drive builds it, for the oversampled block at 8 fs, so its block rate is the drive's.
TEST(BluesDriver, EachStageGlidesOnceABlockAtTheDefaultRate) {
    const std::vector<float> in = noise(8 * kBlock, 31, 0.3f);
    const auto stepped = [](float to, float cutoffHz) {
        SmoothedValue s(0.0f, cutoffHz, kRate / kBlock);
        s.setTarget(to);
        return s.process();
    };
    const auto play = [&in](auto& stage) {
        std::vector<float> out(in);
        stage.process(out.data());
        return out;
    };
    const float rates[2] = {SmoothedValue::kDefaultCutoffHz, 40.0f};
    BluesDriverPreEq pre(kBlock, kRate);
    pre.setGain(0.8f, false);
    BluesDriverVoicingEq voicing(8 * kBlock, 8.0f * kRate);
    voicing.setGain(0.7f, false);
    voicing.setLevel(0.9f, false);
    BluesDriverToneLevel network(kBlock, kRate);
    network.setLevel(0.5f, true);
    network.setTone(0.8f, false);
    const std::vector<float> preOut = play(pre), voicingOut = play(voicing), networkOut = play(network);
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(rates[r]);
        BluesDriverPreEq preSet(kBlock, kRate);
        preSet.setGain(stepped(0.8f, rates[r]), true);
        EXPECT_EQ(preOut == play(preSet), r == 0);
        BluesDriverVoicingEq voicingSet(8 * kBlock, 8.0f * kRate);
        voicingSet.setGain(stepped(0.7f, rates[r]), true);
        voicingSet.setLevel(stepped(0.9f, rates[r]), true);
        EXPECT_EQ(voicingOut == play(voicingSet), r == 0);
        BluesDriverToneLevel networkSet(kBlock, kRate);
        networkSet.setLevel(0.5f, true);
        networkSet.setTone(stepped(0.8f, rates[r]), true);
        EXPECT_EQ(networkOut == play(networkSet), r == 0);
    }
}

// Identical left and right inputs give, on both outputs, what the mono block form gives for that input;
// different ones play as (left + right) x 0.5 on both inputs.
TEST(BluesDriver, IdenticalInputsPlayAsTheMonoForm) {
    expectIdenticalInputsPlayAsTheMonoForm<BluesDriver>(
        [](BluesDriver& pedal) {
            apply(pedal, {0.7f, 0.4f, 0.6f}, true);
        },
        &BluesDriver::processBlock, 6u, kBlock);
    expectStereoFormHearsTheAverage<BluesDriver>(
        [] {
            auto pedal = std::make_shared<BluesDriver>(kBlock, kRate);
            apply(*pedal, {0.7f, 0.4f, 0.6f}, true);
            return pedal;
        },
        kBlock, "BluesDriver");
}

// The saturators meet every value they are given at its printed places: the domain, the slope at 0,
// the points inside, and beyond either end the straight line they continue on (no hard limit), which
// the curve meets at the domain's end.
TEST(BluesDriver, SaturatorsMeetTheirValuesAndContinueOnTheirLines) {
    BluesDriverSpline256 s256(tables::kBluesDriverSpline256, 1);
    BluesDriverSpline50 s50(tables::kBluesDriverSpline50, 1);
    BluesDriverSpline100 s100(tables::kBluesDriverSpline100, 1);
    struct Line {
        double slope, offset;
    };
    struct Curve {
        const char* name;
        std::function<double(double)> calc;
        float lo, hi;
        double tableLo, tableHi;
        double slopeAtZero, slopeStep;
        std::vector<std::pair<double, double>> points; // four places
        Line below, above;
    };
    const Curve curves[] = {
        {"256", [&](double x) { return s256.calc(x); }, tables::kBluesDriverSpline256.lo,
         tables::kBluesDriverSpline256.hi, -0.8361470, 0.8197130, 12.49, 0.01,
         {{0.1, 1.2568}, {-0.1, -1.2335}, {0.5, 4.2313}, {-0.5, -4.3350}}, {0.296503, -4.21539}, {0.351552, 4.08382}},
        {"50", [&](double x) { return s50.calc(x); }, tables::kBluesDriverSpline50.lo, tables::kBluesDriverSpline50.hi,
         -1.2814589, 1.2861128, 1.466, 0.001, {{0.5, 0.6400}, {-0.5, -0.6251}, {1.0, 0.8100}},
         {0.132789, -0.661824}, {0.0951553, 0.722112}},
        {"100", [&](double x) { return s100.calc(x); }, tables::kBluesDriverSpline100.lo,
         tables::kBluesDriverSpline100.hi, -0.4894900, 0.5647900, 15.98, 0.01,
         {{0.1, 1.6212}, {-0.1, -1.5461}, {0.5, 4.5644}}, {0.0368295, -3.98612}, {0.369869, 4.40042}},
    };
    for (const Curve& c : curves) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.lo, static_cast<float>(c.tableLo));
        EXPECT_EQ(c.hi, static_cast<float>(c.tableHi));
        // The slope at 0 from either side, to half a unit of its last place.
        constexpr double h = 1e-7;
        EXPECT_NEAR((c.calc(h) - c.calc(0.0)) / h, c.slopeAtZero, 0.5 * c.slopeStep);
        EXPECT_NEAR((c.calc(0.0) - c.calc(-h)) / h, c.slopeAtZero, 0.5 * c.slopeStep);
        for (const auto& [x, y] : c.points) {
            EXPECT_NEAR(c.calc(x), y, 0.5e-4) << "at " << x;
        }
        // Beyond the ends: the lines as written (their coefficients held as floats), far out and
        // just past the end; the curve meets each line at its end of the domain.
        const auto line = [](const Line& l, double x) {
            return static_cast<double>(static_cast<float>(l.slope)) * x +
                   static_cast<double>(static_cast<float>(l.offset));
        };
        for (const double x : {c.lo - 1e-4, c.lo - 0.5, c.lo - 10.0, -100.0}) {
            EXPECT_NEAR(c.calc(x), line(c.below, x), 1e-9 * (1.0 + std::fabs(x))) << "below at " << x;
        }
        for (const double x : {c.hi + 1e-4, c.hi + 0.5, c.hi + 10.0, 100.0}) {
            EXPECT_NEAR(c.calc(x), line(c.above, x), 1e-9 * (1.0 + std::fabs(x))) << "above at " << x;
        }
        EXPECT_NEAR(c.calc(c.lo), line(c.below, c.lo), 1e-5) << "meets the lower line";
        EXPECT_NEAR(c.calc(c.hi), line(c.above, c.hi), 1e-5) << "meets the upper line";
    }
}

// The oversampled stages one after another, as the one-pass forms must leave their spans: the
// curves sample by sample and the coupling network as its bilinear third-order section, K = 2 times
// the oversampled rate, run numerator first and divided by a0, on state carried from span to span,
// beside the unit's own stages for the passes under test.
struct OversampledStagesInTurn {
    static constexpr float kOversampledRate = 8.0f * 44100.0f;

    OversampledStagesInTurn() {
        const double k = 2.0 * static_cast<double>(kOversampledRate);
        b = third_order_section::digital({0.0, 10242.83, 8.1357693, 6.6693e-4}, k, k * k, k * k * k);
        a = third_order_section::digital({1115000.0, 27419.279, 63.4269026, 4.59096e-3}, k, k * k, k * k * k);
    }

    // The first curve, the network and the second curve over span in place.
    void between(std::vector<float>& span) {
        for (float& x : span) {
            x = static_cast<float>(firstCurve.calc(x));
        }
        third_order_section::run(b, a, history, span.data(), static_cast<int>(span.size()));
        for (float& x : span) {
            x = static_cast<float>(secondCurve.calc(x));
        }
    }

    BluesDriverSpline256 firstCurve{tables::kBluesDriverSpline256, 1};
    BluesDriverSpline50 secondCurve{tables::kBluesDriverSpline50, 1};
    BluesDriverSpline100 lastCurve{tables::kBluesDriverSpline100, 1};
    BluesDriverCouplingFilter coupling{1, kOversampledRate};
    third_order_section::Polynomial b{};
    third_order_section::Polynomial a{};
    third_order_section::History history;
};

// Samples at to at + n - 1 of two sines (the slow one at 0.9) and an impulse every period samples,
// loud enough to reach the curves' end lines.
struct SpanSignal {
    float slow;
    float fast;
    float fastLevel;
    int period;
    float impulse;

    std::vector<float> at(int start, int n) const {
        std::vector<float> span(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(start + i);
            span[static_cast<std::size_t>(i)] = 0.9f * std::sin(slow * t) + fastLevel * std::sin(fast * t) +
                                                ((start + i) % period == 0 ? impulse : 0.0f);
        }
        return span;
    }
};

void expectSameBits(const std::vector<float>& span, const std::vector<float>& expected) {
    ASSERT_EQ(span.size(), expected.size());
    for (std::size_t i = 0; i < span.size(); ++i) {
        ASSERT_EQ(bitsOf(span[i]), bitsOf(expected[i])) << "span of " << span.size() << ", sample " << i;
    }
}

// The block as its passes in the drive's order, on stages built and set as the drive builds and sets
// them: the mean of two inputs apart; the 3.8 Hz input high-pass, the 0.911 trim and the input
// shelves; eight times up and the anti-imaging filter; the voicing's step for the block, then the
// first saturator, the coupling network, the second saturator, the voicing and the third saturator;
// the anti-aliasing filter and every eighth sample; the tone and level network, the output voicing,
// the 8 Hz output high-pass and the 0.9808 trim; the same to both outputs. Bit for bit, set at once
// and then while all three knobs glide.
TEST(BluesDriver, TheBlockIsItsPassesInTurnBitForBit) {
    constexpr int kUp = 8 * kBlock;
    BluesDriver drive(kBlock, kRate);
    SVHpf inputHighPass(0.0f, 3.8f, 0.58f, kRate), outputHighPass(0.0f, 8.0f, 0.7f, kRate);
    BluesDriverPreEq preEq(kBlock, kRate);
    BluesDriverSpline256 spline256(tables::kBluesDriverSpline256, kUp);
    BluesDriverCouplingFilter coupling(kUp, 8.0f * kRate);
    BluesDriverSpline50 spline50(tables::kBluesDriverSpline50, kUp);
    BluesDriverVoicingEq voicing(kUp, 8.0f * kRate);
    BluesDriverSpline100 spline100(tables::kBluesDriverSpline100, kUp);
    BluesDriverToneLevel toneLevel(kBlock, kRate);
    BluesDriverPostEq postEq(kBlock, kRate);
    UpDownSampler::UpSampleFilter810 antiImaging, antiAliasing;
    const auto setAll = [&](float gain, float tone, float level, bool immediate) {
        drive.setGain(gain, immediate);
        drive.setTone(tone, immediate);
        drive.setLevel(level, immediate);
        preEq.setGain(gain, immediate);
        voicing.setGain(gain, immediate);
        toneLevel.setTone(tone, immediate);
        toneLevel.setLevel(level, immediate);
        voicing.setLevel(level, immediate);
    };
    setAll(0.7f, 0.4f, 0.6f, true);
    constexpr int kBlocks = 60;
    const std::vector<float> left = noise(kBlock * kBlocks, 51, 0.5f), right = noise(kBlock * kBlocks, 52, 0.3f);
    std::vector<float> mono(kBlock), work(kBlock), up(kUp), saturated(kUp), kept(kBlock), expected(kBlock);
    std::vector<float> outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == kBlocks / 2) {
            setAll(0.2f, 0.9f, 0.3f, false);
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        std::vector<float> inL(left.begin() + static_cast<std::ptrdiff_t>(at),
                               left.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        std::vector<float> inR(right.begin() + static_cast<std::ptrdiff_t>(at),
                               right.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
        drive.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            mono[i] = (left[at + i] + right[at + i]) * 0.5f;
        }
        preEq.processAfter(inputHighPass, 0.911f, mono.data(), work.data());
        Upsampler().upsample(work.data(), up.data(), kBlock, 8);
        antiImaging.process(up.data(), up.data() + kUp, up.data());
        voicing.beginBlock();
        saturated = up;
        coupling.processSpanThrough(spline256, spline50, voicing, spline100, saturated.data(), kUp);
        antiAliasing.process(saturated.data(), saturated.data() + kUp, saturated.data());
        Downsampler().downsample(saturated.data(), kept.data(), kBlock, 8);
        postEq.processAround(toneLevel, outputHighPass, 0.9808f, kept.data(), expected.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(bitsOf(outL[i]), bitsOf(expected[i])) << "block " << b << ", sample " << i;
        }
        ASSERT_EQ(outR, outL) << "block " << b;
    }
}

// The pass through the whole oversampled chain against its stages run one after another (the
// voicing's own pass and the last curve after the three above): spans on carried state shorter
// than, as long as and past the voicing's stagger, of whole fours and not, with the knobs gliding
// so each span's voicing is tuned anew.
TEST(BluesDriver, TheOversampledPassGivesItsStagesInTurnBitForBit) {
    OversampledStagesInTurn stages;
    const SpanSignal signal{0.013f, 0.41f, 0.3f, 37, 3.0f};
    BluesDriverVoicingEq voicing(64, OversampledStagesInTurn::kOversampledRate);
    BluesDriverVoicingEq voicingApart(64, OversampledStagesInTurn::kOversampledRate);
    for (BluesDriverVoicingEq* eq : {&voicing, &voicingApart}) {
        eq->setGain(0.2f, true);
        eq->setLevel(0.9f, true);
        eq->setGain(0.95f, false);
        eq->setLevel(0.1f, false);
    }
    int at = 0;
    for (const int n : {0, 4, 8, 12, 3, 16, 20, 256, 24, 7, 64, 256, 2, 40}) {
        std::vector<float> span = signal.at(at, n);
        at += n;
        std::vector<float> expected = span;
        stages.between(expected);
        voicingApart.beginBlock();
        voicingApart.processSpan(expected.data(), n);
        for (float& x : expected) {
            x = static_cast<float>(stages.lastCurve.calc(x));
        }
        voicing.beginBlock();
        stages.coupling.processSpanThrough(stages.firstCurve, stages.secondCurve, voicing, stages.lastCurve,
                                           span.data(), n);
        expectSameBits(span, expected);
    }
}

// The base-rate passes against the stages run one after another: the input high-pass, trim and
// shelves, and the tone network, output voicing, output high-pass and trim, over blocks shorter
// and longer than the passes' stagger, with the knobs gliding so each block is tuned anew.
TEST(BluesDriver, TheBaseRatePassesGiveTheirStagesInTurnBitForBit) {
    constexpr float kRate = 44100.0f;
    constexpr float kInputTrim = 0.911f;
    constexpr float kOutputTrim = 0.9808f;
    for (const int n : {1, 2, 3, 4, 5, 64}) {
        BluesDriverPreEq preEq(n, kRate);
        BluesDriverPreEq preEqApart(n, kRate);
        SVHpf inputHighPass(0.0f, 3.8f, 0.58f, kRate);
        SVHpf inputHighPassApart(0.0f, 3.8f, 0.58f, kRate);
        BluesDriverToneLevel toneLevel(n, kRate);
        BluesDriverToneLevel toneLevelApart(n, kRate);
        BluesDriverPostEq postEq(n, kRate);
        BluesDriverPostEq postEqApart(n, kRate);
        SVHpf outputHighPass(0.0f, 8.0f, 0.7f, kRate);
        SVHpf outputHighPassApart(0.0f, 8.0f, 0.7f, kRate);
        for (BluesDriverPreEq* p : {&preEq, &preEqApart}) {
            p->setGain(0.2f, true);
            p->setGain(0.9f, false);
        }
        for (BluesDriverToneLevel* p : {&toneLevel, &toneLevelApart}) {
            p->setTone(0.1f, true);
            p->setLevel(0.3f, true);
            p->setTone(0.8f, false);
            p->setLevel(0.7f, false);
        }
        std::vector<float> in(static_cast<std::size_t>(n));
        std::vector<float> shelved(in.size());
        std::vector<float> out(in.size());
        for (int block = 0; block < 300 / n + 4; ++block) {
            for (int i = 0; i < n; ++i) {
                const float t = static_cast<float>(block * n + i);
                in[static_cast<std::size_t>(i)] = 0.6f * std::sin(0.05f * t) + 0.2f * std::sin(1.3f * t);
            }
            preEq.processAfter(inputHighPass, kInputTrim, in.data(), shelved.data());
            std::vector<float> expected(in.size());
            inputHighPassApart.process(in.data(), in.data() + n, expected.data());
            for (float& x : expected) {
                x *= kInputTrim;
            }
            preEqApart.process(expected.data());
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(bitsOf(shelved[static_cast<std::size_t>(i)]), bitsOf(expected[static_cast<std::size_t>(i)]))
                    << "input stages, block of " << n << ", block " << block << ", sample " << i;
            }
            postEq.processAround(toneLevel, outputHighPass, kOutputTrim, shelved.data(), out.data());
            toneLevelApart.process(expected.data());
            postEqApart.process(expected.data());
            outputHighPassApart.process(expected.data(), expected.data() + n, expected.data());
            for (float& x : expected) {
                x *= kOutputTrim;
            }
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(bitsOf(out[static_cast<std::size_t>(i)]), bitsOf(expected[static_cast<std::size_t>(i)]))
                    << "output stages, block of " << n << ", block " << block << ", sample " << i;
            }
        }
    }
}

TEST(BluesDriver, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 0.5f, 1.0f}, Knobs{0.0f, 0.0f, 1.0f}, Knobs{0.5f, 1.0f, 0.5f}}) {
        // The saturators continue on straight lines, so a +40 dB input is bounded but not limited.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 8.0f, 1000, "BluesDriver", 0.5f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "BluesDriver");
    }
}

// Level 0 leaves the output nearly silent; more gain lifts a quiet sine.
TEST(BluesDriver, LevelZeroIsNearlySilentAndGainLiftsTheDrive) {
    const std::vector<float> in = sine(500.0f, 0.01f, kBlock * 200);
    const auto level = [&](const Knobs& k) {
        const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), in, kBlock);
        return toneAmplitude(out, 500.0f, out.size() / 2);
    };
    EXPECT_LT(toDb(level({0.5f, 0.5f, 0.0f}) / level({0.5f, 0.5f, 1.0f})), -60.0f);
    EXPECT_GT(level({1.0f, 0.5f, 1.0f}), level({0.0f, 0.5f, 1.0f}));
}

// Each knob past either end plays as that end: gain, tone and level are clamped to 0..1.
TEST(BluesDriver, EachKnobPastItsEndsPlaysAsTheEnd) {
    const std::vector<float> in = sine(500.0f, 0.2f, kBlock * 40);
    const Knobs base{0.4f, 0.6f, 0.7f};
    // The hold is 0..1 itself: a knob a thousandth inside either end plays as itself, not as the end.
    const struct {
        const char* knob;
        float Knobs::*member;
        float beyond, end, inside;
    } cases[] = {
        {"gain", &Knobs::gain, 1.5f, 1.0f, 0.999f},   {"gain", &Knobs::gain, -0.5f, 0.0f, 0.001f},
        {"tone", &Knobs::tone, 2.0f, 1.0f, 0.999f},   {"tone", &Knobs::tone, -1.0f, 0.0f, 0.001f},
        {"level", &Knobs::level, 1.5f, 1.0f, 0.999f}, {"level", &Knobs::level, -0.5f, 0.0f, 0.001f},
    };
    for (const auto& c : cases) {
        Knobs beyond = base;
        Knobs end = base;
        Knobs inside = base;
        beyond.*c.member = c.beyond;
        end.*c.member = c.end;
        inside.*c.member = c.inside;
        const std::vector<float> atEnd = runBlocks(factoryOf(end)(kBlock), in, kBlock);
        EXPECT_EQ(runBlocks(factoryOf(beyond)(kBlock), in, kBlock), atEnd) << c.knob << " " << c.beyond;
        EXPECT_NE(runBlocks(factoryOf(inside)(kBlock), in, kBlock), atEnd) << c.knob << " " << c.inside;
    }
}

TEST(BluesDriver, GlidesSettleAndSetterFuzzStaysFinite) {
    auto gliding = std::make_shared<BluesDriver>(kBlock, kRate);
    apply(*gliding, {0.0f, 0.0f, 0.0f}, true);
    apply(*gliding, {0.8f, 0.6f, 0.9f}, false);
    const std::vector<float> in = noise(kBlock * 800, 8, 0.2f);
    expectGlideSettles(runOf(gliding, kBlock), factoryOf({0.8f, 0.6f, 0.9f})(kBlock), in, 1e-3f);

    auto drive = std::make_shared<BluesDriver>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a}, step % 2 == 0);
        },
        1.0f, 16.0f);
}

// Every knob is held to 0..1: past either end the pedal plays as at that end.
TEST(BluesDriver, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 30, 4, 0.3f);
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    EXPECT_EQ(run({2.0f, 5.0f, 3.0f}), run({1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(run({-1.0f, -2.0f, -0.5f}), run({0.0f, 0.0f, 0.0f}));
}

// Every knob jumps with the init flag and glides without it.
TEST(BluesDriver, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<BluesDriver>(
        "BluesDriver",
        [](int blockSize) {
            auto d = std::make_shared<BluesDriver>(blockSize, kRate);
            d->setGain(0.4f, true);
            d->setTone(0.4f, true);
            d->setLevel(0.4f, true);
            return d;
        },
        stereoRun<BluesDriver>, kBlock,
        {{"Gain", [](BluesDriver& d, bool f) { d.setGain(0.9f, f); }},
         {"Tone", [](BluesDriver& d, bool f) { d.setTone(0.9f, f); }},
         {"Level", [](BluesDriver& d, bool f) { d.setLevel(0.9f, f); }}});
}

} // namespace
