#include <cmath>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "common/WidenedSpline.h"
#include "dist/common/FeedbackClipCore.h"
#include "dist/JRockettDude/JRockettDude.h"
#include "dist/JRockettDude/JRockettDudeStages.h"
#include "dsp4-math/AttackReleaseGain.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/WideSpline.h"
#include "tables/fitted/JRockettDudeCurves.h"

namespace {

// Each knob setter takes the knob and the unit's init flag, with which the value takes effect at once
// instead of being smoothed; a setter that gains or loses the flag changes what the unit passes.
static_assert(std::is_same_v<decltype(&JRockettDude::setDrive), void (JRockettDude::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JRockettDude::setTreble), void (JRockettDude::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JRockettDude::setDeep), void (JRockettDude::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JRockettDude::setLevel), void (JRockettDude::*)(float, bool)>);
// The level and treble stages take the flag from the setters that forward to them.
static_assert(std::is_same_v<decltype(&JRockettDudeLevelStage::setLevel), void (JRockettDudeLevelStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&JRockettDudeTrebleStage::setTreble), void (JRockettDudeTrebleStage::*)(float, bool)>);

// The stages' setters, in the forms the owning model calls them with.
static_assert(std::is_same_v<decltype(&JRockettDudeDeepStage::setDeep), void (JRockettDudeDeepStage::*)(float, bool)>);

static_assert(
    std::is_same_v<decltype(&JRockettDudeDriveStage::setDrive), void (JRockettDudeDriveStage::*)(float, bool)>);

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
    EXPECT_NEAR(lower.calc(-25.01) - driveMiddle.calc(-20.0), 0.62, 0.005);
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
    // Below 0 each knob acts as 0 (the level apart, since level 0 mutes the rest).
    EXPECT_EQ(runBlocks(factoryOf({-2.0f, -5.0f, -3.0f, 0.5f})(kBlock), in, kBlock),
              runBlocks(factoryOf({0.0f, 0.0f, 0.0f, 0.5f})(kBlock), in, kBlock));
    EXPECT_EQ(runBlocks(factoryOf({0.5f, 0.5f, 0.5f, -1.0f})(kBlock), in, kBlock),
              runBlocks(factoryOf({0.5f, 0.5f, 0.5f, 0.0f})(kBlock), in, kBlock));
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

// A drive, treble or deep knob that is not a number changes nothing, at once or gliding: the drive
// plays bit for bit as its twin that was not given it, also as that knob later glides to a new
// position (a NaN kept in a smoother would hold the knob at its taper's bottom for good). A NaN level
// plays as level 0, which its taper reads it as: bit for bit the twin set to 0 with the same flag,
// and a later level glides on from there.
TEST(JRockettDude, ANaNKnobChangesNothing) {
    using Setter = void (JRockettDude::*)(float, bool);
    struct Case {
        const char* name;
        Setter set;
        bool twinTakesZero; // the twin is set to 0 where the NaN was given
    };
    const Case cases[] = {{"drive", &JRockettDude::setDrive, false},
                          {"treble", &JRockettDude::setTreble, false},
                          {"deep", &JRockettDude::setDeep, false},
                          {"level", &JRockettDude::setLevel, true}};
    const std::vector<float> signal = noise(kBlock * 40, 13, 0.3f);
    for (const auto& [name, set, twinTakesZero] : cases) {
        for (const bool immediate : {true, false}) {
            JRockettDude given(kBlock, kRate), twin(kBlock, kRate);
            apply(given, {0.4f, 0.4f, 0.4f, 0.4f}, true);
            apply(twin, {0.4f, 0.4f, 0.4f, 0.4f}, true);
            (given.*set)(std::nanf(""), immediate);
            if (twinTakesZero) {
                (twin.*set)(0.0f, immediate);
            }
            std::vector<float> a(kBlock), b(kBlock), ignored(kBlock);
            // A block between the NaN and the next knob, so the level's jump or glide to 0 is heard.
            std::vector<float> first(signal.begin(), signal.begin() + kBlock);
            given.process(first.data(), first.data(), a.data(), ignored.data());
            twin.process(first.data(), first.data(), b.data(), ignored.data());
            ASSERT_EQ(a, b) << name << (immediate ? " at once" : " gliding") << ", first block";
            (given.*set)(0.9f, false);
            (twin.*set)(0.9f, false);
            for (std::size_t at = 0; at < signal.size(); at += kBlock) {
                std::vector<float> in(signal.begin() + static_cast<long>(at),
                                      signal.begin() + static_cast<long>(at + kBlock));
                given.process(in.data(), in.data(), a.data(), ignored.data());
                twin.process(in.data(), in.data(), b.data(), ignored.data());
                ASSERT_EQ(a, b) << name << (immediate ? " at once" : " gliding") << ", sample " << at;
            }
        }
    }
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
// once, from the first block on, and not those of one set to 0. The stage's setting at once, past
// its smoother, leaves the smoother where it was: each block sets the knob filters from the
// smoother's step again, so a stage handed a knob that way plays as one never handed it.
TEST(JRockettDude, TheDeepStageStartsAtHalfDeep) {
    const std::vector<float> signal = noise(kBlock * 8, 5, 0.5f);
    const auto run = [&signal](float deep, bool set, bool handed = false) {
        JRockettDudeDeepStage stage(kBlock, kRate);
        if (set) {
            stage.setDeep(deep, true);
        }
        if (handed) {
            stage.applyDeepNow(deep);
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
    EXPECT_EQ(unset, run(0.0f, false, true));
    EXPECT_EQ(unset, run(1.0f, false, true));
    const std::vector<float> atZero = run(0.0f, true);
    EXPECT_NE(std::vector<float>(unset.begin(), unset.begin() + kBlock),
              std::vector<float>(atZero.begin(), atZero.begin() + kBlock));
}

// The level, treble and deep stages hold their own knobs to 0..1 as well: called directly past
// either end, each plays as at that end.
template <class Stage, class Set> std::vector<float> stageRun(Set set, float knob) {
    Stage stage(kBlock, kRate);
    set(stage, knob);
    std::vector<float> out = noise(kBlock * 8, 19, 0.5f);
    for (std::size_t at = 0; at < out.size(); at += kBlock) {
        std::vector<float> in(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(at + kBlock));
        stage.process(in.data(), out.data() + at);
    }
    return out;
}

TEST(JRockettDude, TheStagesHoldTheirKnobsToTheirEnds) {
    const auto level = [](JRockettDudeLevelStage& s, float k) { s.setLevel(k, true); };
    const auto treble = [](JRockettDudeTrebleStage& s, float k) { s.setTreble(k, true); };
    const auto deep = [](JRockettDudeDeepStage& s, float k) { s.setDeep(k, true); };
    for (const auto& [beyond, end] : {std::pair{1.5f, 1.0f}, std::pair{-0.5f, 0.0f}}) {
        EXPECT_EQ((stageRun<JRockettDudeLevelStage>(level, beyond)), (stageRun<JRockettDudeLevelStage>(level, end)))
            << beyond;
        EXPECT_EQ((stageRun<JRockettDudeTrebleStage>(treble, beyond)), (stageRun<JRockettDudeTrebleStage>(treble, end)))
            << beyond;
        EXPECT_EQ((stageRun<JRockettDudeDeepStage>(deep, beyond)), (stageRun<JRockettDudeDeepStage>(deep, end)))
            << beyond;
    }
    EXPECT_NE((stageRun<JRockettDudeTrebleStage>(treble, 0.0f)), (stageRun<JRockettDudeTrebleStage>(treble, 1.0f)));
    EXPECT_NE((stageRun<JRockettDudeDeepStage>(deep, 0.0f)), (stageRun<JRockettDudeDeepStage>(deep, 1.0f)));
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

// The input, level and treble stages with their own sections, block for block: the input stage a
// -14 dB 68 Hz Q 1.4 low shelf, a 3875 Hz low-pass and x 0.5522; the level stage five sections
// (-12.2 dB 29 Hz Q 1.75 shelf, 6 dB 68 Hz Q 0.29 and -1.4 dB 520 Hz Q 0.38 peaks, -9.3 dB 7800 Hz
// Q 1.1 and -12 dB 15500 Hz Q 3.2 shelves) and x 5.3088446 at level 1; the treble stage a low-pass
// at the cutoff taper of the knob, x 0.52481.
TEST(JRockettDude, TheInputLevelAndTrebleStagesRunTheirSections) {
    const std::vector<float> signal = noise(kBlock * 6, 17, 0.7f);
    const auto blocks = [&](auto&& run) {
        std::vector<float> out = signal;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            run(out.data() + at);
        }
        return out;
    };
    {
        JRockettDudeInputStage stage(kBlock, kRate);
        BqLowShelf shelf(-14.0f, 68.0f, 1.4f, kRate);
        OnePoleLpfWithZero lowPass(3875.0f, kRate, kBlock);
        const std::vector<float> byStage = blocks([&](float* b) { stage.process(b, b); });
        const std::vector<float> byParts = blocks([&](float* b) {
            shelf.process(b, b + kBlock, b);
            for (int i = 0; i < kBlock; ++i) {
                b[i] = lowPass.process(b[i]) * 0.5522f;
            }
        });
        EXPECT_EQ(byStage, byParts) << "input stage";
    }
    // The level's own figure times the stage gain, the product taken first, at knobs on the taper's
    // points (1, 0.5) and between them (0.3, 0.8).
    TaperPiecewiseLinear levelTaper;
    levelTaper.init(
        {0.0f, 0.04910064f, 0.20272228f, 0.3192485f, 0.43381497f, 0.57134533f, 0.72264731f, 0.87856036f, 1.0f});
    for (float knob : {1.0f, 0.5f, 0.3f, 0.8f}) {
        JRockettDudeLevelStage stage(kBlock, kRate);
        stage.setLevel(knob, true);
        const float level = levelTaper.calc(knob);
        BqLowShelf shelf(-12.2f, 29.0f, 1.75f, kRate);
        BqPeak lowPeak(6.0f, 68.0f, 0.29f, kRate), midPeak(-1.4f, 520.0f, 0.38f, kRate);
        BqHighShelf highShelf(-9.3f, 7800.0f, 1.1f, kRate), topShelf(-12.0f, 15500.0f, 3.2f, kRate);
        const std::vector<float> byStage = blocks([&](float* b) { stage.process(b, b); });
        const std::vector<float> byParts = blocks([&](float* b) {
            shelf.process(b, b + kBlock, b);
            lowPeak.process(b, b + kBlock, b);
            midPeak.process(b, b + kBlock, b);
            highShelf.process(b, b + kBlock, b);
            topShelf.process(b, b + kBlock, b);
            for (int i = 0; i < kBlock; ++i) {
                b[i] = b[i] * (level * 5.3088446f);
            }
        });
        EXPECT_EQ(byStage, byParts) << "level stage at " << knob;
    }
    for (float knob : {0.0f, 0.3f, 1.0f}) {
        JRockettDudeTrebleStage stage(kBlock, kRate);
        stage.setTreble(knob, true);
        TaperPiecewiseLinear cutoff;
        cutoff.init({420.0f, 530.0f, 840.0f, 1720.0f, 22039.0f});
        OnePoleLpfWithZero lowPass(420.0f, kRate, kBlock);
        lowPass.setFreq(cutoff.calc(knob));
        const std::vector<float> byStage = blocks([&](float* b) { stage.process(b, b); });
        const std::vector<float> byParts = blocks([&](float* b) {
            for (int i = 0; i < kBlock; ++i) {
                b[i] = lowPass.process(b[i]) * 0.52481f;
            }
        });
        EXPECT_EQ(byStage, byParts) << "treble " << knob;
    }
    {
        // The treble knob glides with 0.03 s stepped once a block, each step setting the cutoff.
        JRockettDudeTrebleStage stage(kBlock, kRate);
        stage.setTreble(0.0f, true);
        stage.setTreble(1.0f, false);
        SmoothedValue knob(0.0f, TimeConstantSec{0.03f}, kRate / kBlock);
        knob.setTarget(1.0f, false);
        TaperPiecewiseLinear cutoff;
        cutoff.init({420.0f, 530.0f, 840.0f, 1720.0f, 22039.0f});
        OnePoleLpfWithZero lowPass(420.0f, kRate, kBlock);
        const std::vector<float> byStage = blocks([&](float* b) { stage.process(b, b); });
        const std::vector<float> byParts = blocks([&](float* b) {
            lowPass.setFreq(cutoff.calc(knob.process()));
            for (int i = 0; i < kBlock; ++i) {
                b[i] = lowPass.process(b[i]) * 0.52481f;
            }
        });
        EXPECT_EQ(byStage, byParts) << "treble glide";
    }
    {
        // The treble stage's setting at once, past its smoother, leaves the smoother where it was:
        // the next block sets the cutoff and gain from the smoother's step again, so a stage handed
        // a knob that way plays as one never handed it.
        JRockettDudeTrebleStage handed(kBlock, kRate), plain(kBlock, kRate);
        handed.setTreble(0.6f, true);
        plain.setTreble(0.6f, true);
        handed.applyTrebleNow(0.0f);
        EXPECT_EQ(blocks([&](float* b) { handed.process(b, b); }), blocks([&](float* b) { plain.process(b, b); }));
    }
    {
        // Before any setting the level and the treble stand at 1.
        JRockettDudeLevelStage freshLevel(kBlock, kRate), fullLevel(kBlock, kRate);
        fullLevel.setLevel(1.0f, true);
        EXPECT_EQ(blocks([&](float* b) { freshLevel.process(b, b); }), blocks([&](float* b) { fullLevel.process(b, b); }));
        JRockettDudeTrebleStage freshTreble(kBlock, kRate), fullTreble(kBlock, kRate);
        fullTreble.setTreble(1.0f, true);
        EXPECT_EQ(blocks([&](float* b) { freshTreble.process(b, b); }),
                  blocks([&](float* b) { fullTreble.process(b, b); }));
    }
}

// The chain between its 77 Hz and 5 Hz high-passes, on the mono mix, as its seven stages run in
// order; level changes glide with a 0.03 s time constant stepped once a block.
TEST(JRockettDude, TheChainRunsItsStagesBetweenItsHighPassesAndTheLevelGlides) {
    const std::vector<float> left = noise(kBlock * 30, 23, 0.4f), right = noise(kBlock * 30, 24, 0.4f);
    JRockettDude drive(kBlock, kRate);
    JRockettDudeInputStage input(kBlock, kRate);
    JRockettDudeDriveStage driveStage(kBlock, kRate);
    JRockettDudeDiodeStage diode(kBlock, kRate);
    JRockettDudeVoicingEq voicing(kBlock, kRate);
    JRockettDudeLevelStage level(kBlock, kRate);
    JRockettDudeDeepStage deep(kBlock, kRate);
    JRockettDudeTrebleStage treble(kBlock, kRate);
    OnePoleHpf inputHighPass(77.0f, kRate, kBlock), outputHighPass(5.0f, kRate, kBlock);
    drive.setDrive(0.7f, true);
    drive.setTreble(0.4f, true);
    drive.setDeep(0.6f, true);
    drive.setLevel(1.0f, true);
    driveStage.setDrive(0.7f, true);
    treble.setTreble(0.4f, true);
    deep.setDeep(0.6f, true);
    level.setLevel(1.0f, true);
    for (int b = 0; b < 30; ++b) {
        if (b == 10) {
            drive.setLevel(0.5f, false);
            level.setLevel(0.5f, false);
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        std::vector<float> outL(kBlock), outR(kBlock), w(kBlock);
        std::vector<float> inL(left.begin() + at, left.begin() + at + kBlock), inR(right.begin() + at, right.begin() + at + kBlock);
        drive.process(inL.data(), inR.data(), outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = inputHighPass.process((inL[i] + inR[i]) * 0.5f);
        }
        input.process(w.data(), w.data());
        driveStage.process(w.data(), w.data());
        diode.process(w.data(), w.data());
        voicing.process(w.data(), w.data());
        level.process(w.data(), w.data());
        deep.process(w.data(), w.data());
        treble.process(w.data(), w.data());
        for (int i = 0; i < kBlock; ++i) {
            w[i] = outputHighPass.process(w[i]);
        }
        ASSERT_EQ(outL, w) << "block " << b;
        ASSERT_EQ(outR, w) << "block " << b;
    }
    // The level's glide: one block after a change from 1 to 0.5 the stage scales by a 0.03 s
    // smoother's first step toward the taper's 0.43381497.
    JRockettDudeLevelStage full(kBlock, kRate), gliding(kBlock, kRate);
    full.setLevel(1.0f, true);
    gliding.setLevel(1.0f, true);
    gliding.setLevel(0.5f, false);
    SmoothedValue expected(1.0f, TimeConstantSec{0.03f}, kRate / kBlock);
    expected.setTarget(0.43381497f, false);
    for (int b = 0; b < 5; ++b) {
        std::vector<float> a = noise(kBlock, 31 + b, 0.5f), c = a;
        full.process(a.data(), a.data());
        gliding.process(c.data(), c.data());
        const float l = expected.process();
        for (int i = 0; i < kBlock; ++i) {
            if (a[i] != 0.0f) {
                ASSERT_NEAR(c[i] / a[i], l, 1e-6f) << b << " " << i;
            }
        }
    }
}

// The two clipping stages with their own figures, block for block, each around the shared clipping
// core: the parts it is handed (5x oversamplers of order 10, the pieces, the thresholds, the
// 0.05/0.22 s envelope at 5 fs, the output curve) and what each stage does before and after it.
struct CoreParts {
    explicit CoreParts(int n, float rate = kRate)
        : dryOversampler(n, 5, 10), filteredOversampler(n, 5, 10), oversampledDry(static_cast<std::size_t>(5 * n)),
          oversampledFiltered(static_cast<std::size_t>(5 * n)), envelopeBuffer(static_cast<std::size_t>(5 * n)),
          envelope(0.05f, 0.22f, 5.0f * rate),
          outputCurve(widened_spline::splineOf<100, tables::kJRockettDudeOutputCurve>()) {}
    UpDownSampler dryOversampler;
    UpDownSampler filteredOversampler;
    UpDownSampler::UpSampleFilter510 extra1, extra2, extra3;
    std::vector<float> oversampledDry, oversampledFiltered, envelopeBuffer;
    AttackReleaseGain envelope;
    CubicSpline<100, double> outputCurve;
};

// Drive: the fourth-order network of the pot (each coefficient c0 + c1 p + c2 p^2 from its table
// row, d0 = n0 and d4 = n4, K = 2 x the whole-hertz rate) in direct form I in double; the core with
// thresholds -25.01 and 9.98; x 0.95 x the output gain taper of the knob; a 5 Hz high-pass. Pot
// and knob glide over 0.005 s, stepped once a block. At a rate with a fraction of a hertz only the
// network's K drops the fraction.
TEST(JRockettDude, TheDriveStageRunsItsNetworkAndGainsAroundTheCore) {
    struct Row {
        double c0, c1, c2;
        double at(double p) const { return c0 + c1 * p + c2 * (p * p); }
    };
    const Row n[5] = {{1.3354e10, -1.3255e10, 0},
                      {176053607.6, 14500043028, -14566800600},
                      {131185.7738408, 14519472.01235, -14541879.41011},
                      {11.69213451284672, 1375.769457879704, -1377.165374583704},
                      {5.02488919296e-8, 6.72776631072e-6, -6.72776631072e-6}};
    const Row d[5] = {n[0],
                      {67256567.6, -66693592, -63889.1},
                      {22576.7338408, -22085.176338, -321.77106704},
                      {1.40703903764672, -1.287798444136, -0.1080015268112},
                      n[4]};
    TaperPiecewiseLinear potTaper, gainTaper;
    potTaper.init({0, 0.0031f, 0.0413f, 0.0793f, 0.1101f, 0.141f, 0.3169f, 0.4928f, 0.7303f, 0.9704f, 0.99f});
    gainTaper.init(
        {0.64565f, 0.85114f, 0.87096f, 1.0116f, 0.95499f, 1.0593f, 0.93325f, 0.92257f, 0.90157f, 0.88105f, 0.80353f});
    EXPECT_EQ(potTaper.calc(0.5f), 0.141f);
    EXPECT_EQ(gainTaper.calc(0.5f), 1.0593f);

    // From half drive gliding to 0.85, and from the knob's bottom (pot 0) at once to its top (pot 0.99).
    struct Case {
        float rate;
        float from;
        float to;
        bool jump;
    };
    for (const Case& c : {Case{kRate, 0.5f, 0.85f, false}, Case{44100.75f, 0.5f, 0.85f, false},
                          Case{kRate, 0.0f, 1.0f, true}}) {
        const float rate = c.rate;
        JRockettDudeDriveStage stage(kBlock, rate);
        stage.setDrive(c.from, true);
        CoreParts core(kBlock, rate);
        CubicSpline<512, double> lower = widened_spline::splineOf<512, tables::kJRockettDudeLowerPiece>();
        CubicSpline<256, double> middle = widened_spline::splineOf<256, tables::kJRockettDudeDriveMiddlePiece>();
        CubicSpline<512, double> upper = widened_spline::splineOf<512, tables::kJRockettDudeDriveUpperPiece>();
        OnePoleHpf highPass(5.0f, rate, kBlock);
        SmoothedValue pot(potTaper.calc(c.from), TimeConstantSec{0.005f}, rate / kBlock);
        SmoothedValue knob(c.from, TimeConstantSec{0.005f}, rate / kBlock);
        const double k = 2.0 * 44100.0;
        double x[5] = {}, y[4] = {};
        for (int b = 0; b < 40; ++b) {
            if (b == 15) {
                stage.setDrive(c.to, c.jump);
                pot.setTarget(potTaper.calc(c.to), c.jump);
                knob.setTarget(c.to, c.jump);
            }
            const std::vector<float> in = noise(kBlock, 40 + b, b < 25 ? 0.3f : 0.02f);
            std::vector<float> out(kBlock);
            stage.process(in.data(), out.data());

            const double p = pot.process();
            const float outputGain = gainTaper.calc(knob.process());
            double bz[5], az[5];
            const auto bilinear = [&](const Row* c, double* z) {
                const double c0 = c[0].at(p), c1 = c[1].at(p) * k, c2 = c[2].at(p) * k * k, c3 = c[3].at(p) * k * k * k,
                             c4 = c[4].at(p) * k * k * k * k;
                z[0] = c0 + c1 + c2 + c3 + c4;
                z[1] = 4.0 * c0 + 2.0 * c1 - 2.0 * c3 - 4.0 * c4;
                z[2] = 6.0 * c0 - 2.0 * c2 + 6.0 * c4;
                z[3] = 4.0 * c0 - 2.0 * c1 + 2.0 * c3 - 4.0 * c4;
                z[4] = c0 - c1 + c2 - c3 + c4;
            };
            bilinear(n, bz);
            bilinear(d, az);
            if (c.jump) {
                EXPECT_EQ(p, b < 15 ? 0.0 : 0.99f) << b;
                EXPECT_EQ(outputGain, b < 15 ? 0.64565f : 0.80353f) << b;
            }
            std::vector<float> filtered(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                for (int j = 4; j > 0; --j) {
                    x[j] = x[j - 1];
                }
                x[0] = in[i];
                const double v = ((bz[0] * x[0] + bz[1] * x[1] + bz[2] * x[2] + bz[3] * x[3] + bz[4] * x[4]) -
                                  (az[1] * y[0] + az[2] * y[1] + az[3] * y[2] + az[4] * y[3])) /
                                 az[0];
                for (int j = 3; j > 0; --j) {
                    y[j] = y[j - 1];
                }
                y[0] = v;
                filtered[i] = static_cast<float>(v);
            }
            feedbackclip::run<256>({core.dryOversampler, core.filteredOversampler, core.extra1, core.extra2,
                                    core.extra3, core.oversampledDry.data(), core.oversampledFiltered.data(),
                                    core.envelopeBuffer.data(), lower, middle, upper, -25.01f, 9.98f, core.envelope,
                                    core.outputCurve},
                                   in.data(), filtered.data(), kBlock);
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[i], highPass.process(filtered[i] * (0.95f * outputGain)))
                    << "rate " << rate << ", from " << c.from << ", block " << b << " sample " << i;
            }
        }
    }
}

// Deep: the input x 0.3144 in place, a 9 dB 45 Hz Q 1 low shelf and a 5.2 dB 4200 Hz Q 0.5 high
// shelf, the knob shelf, high-pass and gain from the deep lists; the core with thresholds -25.01
// and 24.98; x 1.748; a 5 Hz high-pass. The knob glides over 0.005 s, stepped once a block.
TEST(JRockettDude, TheDeepStageRunsItsShelvesAndGainsAroundTheCore) {
    TaperPiecewiseLinear shelfGain, shelfHz, shelfQ, highPassHz, gainDb;
    shelfGain.init({-19.1f, -21.5f, -9.9f, -8.2f, 0.0f});
    shelfHz.init({670.0f, 820.0f, 1170.0f, 2280.0f, 2280.0f});
    shelfQ.init({2.0f, 1.4f, 1.7f, 1.8f, 1.8f});
    highPassHz.init({1.0f, 12.0f, 62.0f, 105.0f, 280.0f});
    gainDb.init({23.4f, 25.1f, 22.5f, 24.2f, 24.0f});

    // From 0.3 gliding to 0.9, and from the knob's bottom at once to its top, where the knob filters
    // stand at -19.1 dB, 670 Hz, Q 2, 1 Hz and x 14.791 (23.4 dB), then at 0 dB, 2280 Hz, Q 1.8,
    // 280 Hz and x 15.849 (24 dB).
    struct Case {
        float from;
        float to;
        bool jump;
    };
    for (const Case& c : {Case{0.3f, 0.9f, false}, Case{0.0f, 1.0f, true}}) {
        SCOPED_TRACE(c.from);
        JRockettDudeDeepStage stage(kBlock, kRate);
        stage.setDeep(c.from, true);
        CoreParts core(kBlock);
        CubicSpline<512, double> lower = widened_spline::splineOf<512, tables::kJRockettDudeLowerPiece>();
        CubicSpline<512, double> middle = widened_spline::splineOf<512, tables::kJRockettDudeDeepMiddlePiece>();
        CubicSpline<512, double> upper = widened_spline::splineOf<512, tables::kJRockettDudeDeepUpperPiece>();
        BqLowShelf lowShelf(9.0f, 45.0f, 1.0f, kRate);
        BqHighShelf highShelf(5.2f, 4200.0f, 0.5f, kRate);
        BqLowShelf knobShelf(-19.1f, 670.0f, 2.0f, kRate);
        OnePoleHpf knobHighPass(1.0f, kRate, kBlock), outputHighPass(5.0f, kRate, kBlock);
        SmoothedValue deep(c.from, TimeConstantSec{0.005f}, kRate / kBlock);
        for (int b = 0; b < 40; ++b) {
            if (b == 15) {
                stage.setDeep(c.to, c.jump);
                deep.setTarget(c.to, c.jump);
            }
            std::vector<float> in = noise(kBlock, 60 + b, b < 25 ? 0.8f : 0.05f);
            std::vector<float> dry = in;
            std::vector<float> out(kBlock);
            stage.process(in.data(), out.data());

            const float position = deep.process();
            knobShelf.setGain(shelfGain.calc(position));
            knobShelf.setFreq(shelfHz.calc(position));
            knobShelf.setQ(shelfQ.calc(position));
            knobHighPass.setFreq(highPassHz.calc(position));
            const float knobGain = std::pow(10.0f, gainDb.calc(position) / 20.0f);
            if (c.jump) {
                const bool top = b >= 15;
                EXPECT_EQ(position, top ? 1.0f : 0.0f) << b;
                EXPECT_EQ(shelfGain.calc(position), top ? 0.0f : -19.1f) << b;
                EXPECT_EQ(shelfHz.calc(position), top ? 2280.0f : 670.0f) << b;
                EXPECT_EQ(shelfQ.calc(position), top ? 1.8f : 2.0f) << b;
                EXPECT_EQ(highPassHz.calc(position), top ? 280.0f : 1.0f) << b;
                EXPECT_NEAR(knobGain, top ? 15.849f : 14.791f, 5e-4f) << b;
            }
            for (int i = 0; i < kBlock; ++i) {
                dry[i] = dry[i] * 0.3144f;
            }
            ASSERT_EQ(in, dry) << "the input is scaled in place, block " << b;
            std::vector<float> filtered = dry;
            float* f = filtered.data();
            lowShelf.process(f, f + kBlock, f);
            highShelf.process(f, f + kBlock, f);
            knobShelf.process(f, f + kBlock, f);
            for (int i = 0; i < kBlock; ++i) {
                f[i] = knobHighPass.process(f[i]) * knobGain;
            }
            feedbackclip::run<512>({core.dryOversampler, core.filteredOversampler, core.extra1, core.extra2,
                                    core.extra3, core.oversampledDry.data(), core.oversampledFiltered.data(),
                                    core.envelopeBuffer.data(), lower, middle, upper, -25.01f, 24.98f, core.envelope,
                                    core.outputCurve},
                                   dry.data(), f, kBlock);
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(out[i], outputHighPass.process(f[i] * 1.748f)) << "block " << b << " sample " << i;
            }
        }
    }
}

// The clipping core's steps one after another: both copies repeated five times through their
// oversampler's up filter and their extra cascade; each filtered sample replaced by the dry one less
// the feedback piece its value selects (lower at or below -25.01, upper at or above 9.98, middle
// between; the piece and the difference in double, stored as float); the 0.05/0.22 s follower of
// the result (a step toward the rectified sample by the attack weight where the sample lies above
// where that step lands, else by the release weight); the result less 0.4 x the follower; the
// output curve; the third cascade, the down filter and every fifth sample. The core runs its
// filters and pieces in vector lanes that keep the plain steps' operations and order, so it gives
// these steps' bits.
TEST(JRockettDude, TheClippingCoreRunsItsStepsAsWritten) {
    CoreParts core(kBlock), reference(kBlock);
    CubicSpline<512, double> lower = widened_spline::splineOf<512, tables::kJRockettDudeLowerPiece>();
    CubicSpline<256, double> middle = widened_spline::splineOf<256, tables::kJRockettDudeDriveMiddlePiece>();
    CubicSpline<512, double> upper = widened_spline::splineOf<512, tables::kJRockettDudeDriveUpperPiece>();
    const int size = 5 * kBlock;
    // The follower's coefficients 1 - exp(-1 / (t x 5 fs)) and its state, from 0, across blocks.
    const auto coefficient = [](double seconds) {
        return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * 5.0 * static_cast<double>(kRate))));
    };
    const float attack = coefficient(0.05);
    const float release = coefficient(0.22);
    float e = 0.0f;
    for (int b = 0; b < 30; ++b) {
        const std::vector<float> dry = noise(kBlock, 300 + b, 2.0f);
        std::vector<float> filtered = noise(kBlock, 340 + b, b < 15 ? 40.0f : 4.0f), expected = filtered;
        feedbackclip::run<256>({core.dryOversampler, core.filteredOversampler, core.extra1, core.extra2, core.extra3,
                                core.oversampledDry.data(), core.oversampledFiltered.data(), core.envelopeBuffer.data(),
                                lower, middle, upper, -25.01f, 9.98f, core.envelope, core.outputCurve},
                               dry.data(), filtered.data(), kBlock);
        float* d = reference.oversampledDry.data();
        float* v = reference.oversampledFiltered.data();
        reference.dryOversampler.getUpsampler().upsample(dry.data(), d, kBlock, 5);
        reference.filteredOversampler.getUpsampler().upsample(expected.data(), v, kBlock, 5);
        reference.dryOversampler.getUpFilter()->process(d, d + size, d);
        reference.extra1.process(d, d + size, d);
        reference.filteredOversampler.getUpFilter()->process(v, v + size, v);
        reference.extra2.process(v, v + size, v);
        for (int i = 0; i < size; ++i) {
            const float u = v[i];
            const double piece = u <= -25.01f ? lower.calc(u) : (u >= 9.98f ? upper.calc(u) : middle.calc(u));
            v[i] = static_cast<float>(static_cast<double>(d[i]) - piece);
        }
        for (int i = 0; i < size; ++i) {
            const float m = std::fabs(v[i]) * 1.0f;
            const float c = e + (m - e) * attack;
            e = m > c ? c : e + (m - e) * release;
            v[i] = v[i] - 0.4f * e;
        }
        for (int i = 0; i < size; ++i) {
            v[i] = static_cast<float>(reference.outputCurve.calc(v[i]));
        }
        reference.extra3.process(v, v + size, v);
        reference.filteredOversampler.getDownFilter()->process(v, v + size, v);
        reference.filteredOversampler.getDownsampler().downsample(v, expected.data(), kBlock, 5);
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(filtered[i], expected[i]) << "block " << b << ", sample " << i;
        }
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(JRockettDude, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<JRockettDude>(
        "JRockettDude",
        [](int blockSize) {
            auto d = std::make_shared<JRockettDude>(blockSize, kRate);
            d->setDrive(0.4f, true);
            d->setTreble(0.4f, true);
            d->setDeep(0.4f, true);
            d->setLevel(0.4f, true);
            return d;
        },
        stereoRun<JRockettDude>, kBlock,
        {{"Drive", [](JRockettDude& d, bool f) { d.setDrive(0.9f, f); }},
         {"Treble", [](JRockettDude& d, bool f) { d.setTreble(0.9f, f); }},
         {"Deep", [](JRockettDude& d, bool f) { d.setDeep(0.9f, f); }},
         {"Level", [](JRockettDude& d, bool f) { d.setLevel(0.9f, f); }}});
}

} // namespace
