#include <cmath>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/JRockettDude/JRockettDude.h"
#include "dist/JRockettDude/JRockettDudeStages.h"
#include "dsp4-math/WideSpline.h"
#include "tables/fitted/JRockettDudeCurves.h"

namespace {

// Each knob setter takes the knob and the unit's init flag, with which the value takes effect at once
// instead of being smoothed; a setter that gains or loses the flag changes what the unit passes.
static_assert(std::is_same_v<decltype(&JRockettDude::setDrive), void (JRockettDude::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JRockettDude::setTreble), void (JRockettDude::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JRockettDude::setDeep), void (JRockettDude::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JRockettDude::setLevel), void (JRockettDude::*)(float, bool)>);

using namespace drive_test;

constexpr int kBlock = 64;

struct Knobs {
    float drive;
    float treble;
    float deep;
    float level;
};

void apply(JRockettDude& drive, const Knobs& k, bool immediate) {
    drive.setDrive(k.drive, immediate);
    drive.setTreble(k.treble, immediate);
    drive.setDeep(k.deep, immediate);
    drive.setLevel(k.level, immediate);
}

Factory factoryOf(const Knobs& k, bool immediate = true) {
    return knobbedFactory(k, apply, stereoRun<JRockettDude>, immediate);
}

float amplitudeAt(const Knobs& k, float hz, float inputAmplitude) {
    const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), sine(hz, inputAmplitude, kBlock * 300), kBlock);
    return toneAmplitude(out, hz, out.size() / 2);
}

TEST(JRockettDude, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 1.0f, 1.0f, 1.0f}, Knobs{0.0f, 0.0f, 0.0f, 0.5f}, Knobs{0.5f, 0.5f, 0.5f, 0.5f}}) {
        // The clipping cores' envelopes release over 0.22 s; the output high-passes pass their slow
        // fall for a while.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 10.0f, 2000, "JRockettDude");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "JRockettDude");
    }
}

// The feedback pieces as they stand after the 1.26 scale: the drive middle piece's row
// below its range at -20, the lower piece from -25.01 down (a step of about 0.62 there), the deep
// pieces mirrored, and the output curve's identity and top.
TEST(JRockettDude, CurvesMeetTheirStatedValues) {
    WideSpline<512> lower(tables::kJRockettDudeLowerPiece);
    WideSpline<256> driveMiddle(tables::kJRockettDudeDriveMiddlePiece);
    WideSpline<512> driveUpper(tables::kJRockettDudeDriveUpperPiece);
    WideSpline<512> deepMiddle(tables::kJRockettDudeDeepMiddlePiece);
    WideSpline<512> deepUpper(tables::kJRockettDudeDeepUpperPiece);
    WideSpline<100> output(tables::kJRockettDudeOutputCurve);
    const struct {
        double got;
        double expected;
    } cases[] = {{lower.calc(-3000.0), 1.894986},     {lower.calc(-25.01), 1.284565},
                 {driveMiddle.calc(-20.0), 0.661599}, {driveMiddle.calc(1.0), -0.448025},
                 {driveMiddle.calc(9.98), -0.601733}, {driveUpper.calc(1000.0), -0.874632},
                 {deepMiddle.calc(10.0), -1.166089},  {deepUpper.calc(3000.0), -1.894986},
                 {output.calc(1.0), 0.999981},        {output.calc(5.0), 2.536754}};
    for (const auto& c : cases) {
        EXPECT_NEAR(c.got, c.expected, 0.003);
    }
    EXPECT_NEAR(lower.calc(-25.01) - driveMiddle.calc(-20.0), 0.62, 0.01);
}

// The level stage's overall gain after its five sections: at level 0.5 the taper's 0.43381497 times
// 5.3088446, 2.3031 to the figure's places; level 0 mutes.
TEST(JRockettDude, TheLevelStagesGainAfterItsSectionsIsItsFigure) {
    for (const auto& [knob, figure, tolerance] :
         {std::tuple{0.5f, 2.3031, 5e-5}, std::tuple{0.0f, 0.0, 0.0}}) {
        JRockettDudeLevelStage stage(kBlock, kRate);
        stage.setLevel(knob, true);
        std::vector<float> filtered = noise(kBlock, 5, 0.5f);
        std::vector<float> out(kBlock);
        stage.process(filtered.data(), out.data());
        for (int i = 0; i < kBlock; ++i) {
            if (filtered[i] != 0.0f) {
                ASSERT_NEAR(out[i] / filtered[i], figure, tolerance) << "level " << knob << ", sample " << i;
            }
        }
    }
}

// Level 0.5 is the taper's 0.43381497 against level 1. Level 0 mutes the chain up to the deep stage:
// what remains is what silence gives (the feedback pieces' small offset at 0, high-passed away).
// Opposite inputs are silence too.
TEST(JRockettDude, LevelScalesByItsTaperAndOppositeInputsCancel) {
    const float full = amplitudeAt({0.5f, 0.5f, 0.5f, 1.0f}, 700.0f, 0.001f);
    EXPECT_NEAR(amplitudeAt({0.5f, 0.5f, 0.5f, 0.5f}, 700.0f, 0.001f) / full, 0.43381497f, 0.03f);
    const std::vector<float> silence(kBlock * 20, 0.0f);
    const Knobs muted{0.5f, 0.5f, 0.5f, 0.0f};
    const std::vector<float> silent = runBlocks(factoryOf(muted)(kBlock), silence, kBlock);
    EXPECT_EQ(runBlocks(factoryOf(muted)(kBlock), noise(kBlock * 20, 2), kBlock), silent);
    EXPECT_LT(peakOf(silent), 1e-3f);

    const Knobs loud{1.0f, 1.0f, 1.0f, 1.0f};
    const std::vector<float> quiet = runBlocks(factoryOf(loud)(kBlock), silence, kBlock);
    auto drive = std::make_shared<JRockettDude>(kBlock, kRate);
    apply(*drive, loud, true);
    std::vector<float> left = noise(kBlock * 20, 4);
    std::vector<float> right(left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        right[i] = -left[i];
    }
    std::vector<float> out(left.size());
    std::vector<float> outRight(left.size());
    for (std::size_t start = 0; start < left.size(); start += kBlock) {
        drive->process(left.data() + start, right.data() + start, out.data() + start, outRight.data() + start);
    }
    EXPECT_EQ(out, quiet);
    EXPECT_EQ(outRight, quiet);
}

// Treble moves the low-pass corner (more top with the knob up); drive compresses a loud sine against
// a quiet one; knobs above 1 act as 1.
TEST(JRockettDude, TrebleAndDriveShapeTheSignal) {
    const auto tilt = [](float treble) {
        const Knobs k{0.3f, treble, 0.5f, 1.0f};
        return toDb(amplitudeAt(k, 5000.0f, 0.001f) / amplitudeAt(k, 500.0f, 0.001f));
    };
    EXPECT_GT(tilt(1.0f), tilt(0.0f) + 6.0f);
    const auto spread = [](float drive) {
        const Knobs k{drive, 0.5f, 0.5f, 1.0f};
        return toDb(amplitudeAt(k, 300.0f, 1.0f) / amplitudeAt(k, 300.0f, 0.01f));
    };
    EXPECT_LT(spread(1.0f), 40.0f);
    const std::vector<float> in = noise(kBlock * 30, 8, 0.3f);
    EXPECT_EQ(runBlocks(factoryOf({2.0f, 5.0f, 3.0f, 9.0f})(kBlock), in, kBlock),
              runBlocks(factoryOf({1.0f, 1.0f, 1.0f, 1.0f})(kBlock), in, kBlock));
}

// Settings made with immediate = false glide from the built-in values to where immediate ones start.
TEST(JRockettDude, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.8f, 0.2f, 0.9f, 0.3f};
    const std::vector<float> in = sine(300.0f, 0.2f, kBlock * 600);
    const std::vector<float> glided = runBlocks(factoryOf(k, false)(kBlock), in, kBlock);
    const std::vector<float> direct = runBlocks(factoryOf(k)(kBlock), in, kBlock);
    for (std::size_t i = in.size() - kBlock; i < in.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-4f) << i;
    }
}

TEST(JRockettDude, SetterFuzzStaysFinite) {
    auto drive = std::make_shared<JRockettDude>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        stereoRun(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, b, a}, step % 2 == 0);
        },
        5.0f, 10.0f);
}

// The two clipping stages run a block from input into output: into a separate buffer they give the
// bits they give in place; the drive stage leaves its input as it was, the deep stage leaves it
// scaled by its input gain (it scales it in place before copying it).
template <class Stage> void expectSameBitsAsInPlace(float inputGain) {
    Stage inPlace(kBlock, kRate);
    Stage apart(kBlock, kRate);
    const std::vector<float> signal = noise(kBlock * 20, 7, 0.8f);
    for (std::size_t at = 0; at < signal.size(); at += kBlock) {
        const auto from = signal.begin() + static_cast<long>(at);
        std::vector<float> work(from, from + kBlock);
        std::vector<float> input = work;
        std::vector<float> output(kBlock, 99.0f);
        inPlace.process(work.data(), work.data());
        apart.process(input.data(), output.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(output[static_cast<std::size_t>(i)], work[static_cast<std::size_t>(i)]) << at + i;
            ASSERT_EQ(input[static_cast<std::size_t>(i)], from[i] * inputGain) << at + i;
        }
    }
}

TEST(JRockettDude, ClippingStagesRunFromInputIntoOutput) {
    expectSameBitsAsInPlace<JRockettDudeDriveStage>(1.0f);
    expectSameBitsAsInPlace<JRockettDudeDeepStage>(0.3144f);
}

// The drive stage's pot position and knob and the deep stage's knob start at 0.5 and glide with a 5 ms
// time constant, one step a block: each block moves them 1 - exp(-N / (0.005 fs)) of the way (drive 1:
// the pot towards 0.99, its taper's top). Ahead of the deep knob's filters sit a +9 dB low shelf at
// 45 Hz (Q 1) and a +5.2 dB high shelf at 4200 Hz (Q 0.5).
TEST(JRockettDude, DriveAndDeepGlideFromHalfOverFiveMilliseconds) {
    JRockettDudeDriveStage drive(kBlock, kRate);
    JRockettDudeDeepStage deep(kBlock, kRate);
    EXPECT_EQ(drive.getPot(), 0.5f);
    EXPECT_EQ(drive.getKnob(), 0.5f);
    EXPECT_EQ(deep.getDeep(), 0.5f);
    drive.setDrive(1.0f, false);
    deep.setDeep(0.0f, false);
    const double keep = std::exp(-static_cast<double>(kBlock) / (0.005 * kRate));
    double left = 1.0;
    std::vector<float> in(kBlock, 0.0f), out(kBlock);
    for (int b = 1; b <= 4; ++b) {
        drive.process(in.data(), out.data());
        deep.process(in.data(), out.data());
        left *= keep;
        EXPECT_NEAR(drive.getPot(), 0.99 + (0.5 - 0.99) * left, 2e-6) << b;
        EXPECT_NEAR(drive.getKnob(), 1.0 - 0.5 * left, 2e-6) << b;
        EXPECT_NEAR(deep.getDeep(), 0.5 * left, 2e-6) << b;
    }
    EXPECT_EQ(JRockettDudeDeepStage::kLowShelfGainDb, 9.0f);
    EXPECT_EQ(JRockettDudeDeepStage::kLowShelfHz, 45.0f);
    EXPECT_EQ(JRockettDudeDeepStage::kLowShelfQ, 1.0f);
    EXPECT_EQ(JRockettDudeDeepStage::kHighShelfGainDb, 5.2f);
    EXPECT_EQ(JRockettDudeDeepStage::kHighShelfHz, 4200.0f);
    EXPECT_EQ(JRockettDudeDeepStage::kHighShelfQ, 0.5f);
}

// Before any Deep value is set the stage runs at its starting position, Deep 0.5, although its knob
// filters were built from the Deep-0 entries: an unset stage gives the bits of one set to 0.5 at
// once, from the first block on, and not those of one set to 0.
TEST(JRockettDude, TheDeepStageStartsAtHalfDeep) {
    const std::vector<float> signal = noise(kBlock * 8, 5, 0.5f);
    const auto run = [&signal](float deep, bool set) {
        JRockettDudeDeepStage stage(kBlock, kRate);
        if (set) {
            stage.setDeep(deep, true);
        }
        std::vector<float> out(signal.size());
        for (std::size_t at = 0; at < signal.size(); at += kBlock) {
            const auto from = signal.begin() + static_cast<long>(at);
            std::vector<float> in(from, from + kBlock);
            stage.process(in.data(), out.data() + at);
        }
        return out;
    };
    const std::vector<float> unset = run(0.0f, false);
    EXPECT_EQ(unset, run(0.5f, true));
    const std::vector<float> atZero = run(0.0f, true);
    EXPECT_NE(std::vector<float>(unset.begin(), unset.begin() + kBlock),
              std::vector<float>(atZero.begin(), atZero.begin() + kBlock));
}

// The diode stage and the voicing end on their fixed gains, 0.8054341 and 0.40738025: a stage gives
// the bits of its own filters over the block times that gain.
TEST(JRockettDude, FixedStagesEndOnTheirGains) {
    const std::vector<float> signal = noise(kBlock * 4, 11, 0.8f);
    struct Case {
        const char* stage;
        float gain;
        std::vector<float> (*byStage)(const std::vector<float>&);
        std::vector<float> (*byParts)(const std::vector<float>&);
    };
    const Case cases[] = {
        {"diode", 0.8054341f,
         [](const std::vector<float>& in) {
             JRockettDudeDiodeStage stage(kBlock, kRate);
             std::vector<float> out(in.size());
             for (std::size_t at = 0; at < in.size(); at += kBlock) {
                 stage.process(in.data() + at, out.data() + at);
             }
             return out;
         },
         [](const std::vector<float>& in) {
             DiodeClipper diode(0.8622f, 1.2e-5f, 0.012f, 5.57f, kRate, 0.0253f);
             OnePoleHpf highPass(5.0f, kRate, kBlock);
             std::vector<float> out(in.size());
             for (std::size_t at = 0; at < in.size(); at += kBlock) {
                 diode.processBlock(in.data() + at, out.data() + at, kBlock);
                 for (std::size_t i = at; i < at + kBlock; ++i) {
                     out[i] = highPass.process(out[i]);
                 }
             }
             return out;
         }},
        {"voicing", 0.40738025f,
         [](const std::vector<float>& in) {
             JRockettDudeVoicingEq stage(kBlock, kRate);
             std::vector<float> out = in;
             for (std::size_t at = 0; at < in.size(); at += kBlock) {
                 stage.process(out.data() + at, out.data() + at);
             }
             return out;
         },
         [](const std::vector<float>& in) {
             BqLowShelf lowShelf(7.1f, 220.0f, 3.0f, kRate);
             BqPeak2 peak(1.5f, 1220.0f, 0.9f, kRate);
             BqHighShelf highShelf(-1.5f, 1980.0f, 1.8f, kRate);
             BqHighShelf topShelf(-5.6f, 7900.0f, 2.1f, kRate);
             std::vector<float> out = in;
             float* all = out.data();
             const float* end = all + out.size();
             lowShelf.process(all, end, all);
             peak.process(all, end, all);
             highShelf.process(all, end, all);
             topShelf.process(all, end, all);
             return out;
         }},
    };
    for (const Case& c : cases) {
        const std::vector<float> byStage = c.byStage(signal);
        const std::vector<float> byParts = c.byParts(signal);
        for (std::size_t i = 0; i < signal.size(); ++i) {
            ASSERT_EQ(byStage[i], byParts[i] * c.gain) << c.stage << " " << i;
        }
    }
}

} // namespace
