#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "BitPattern.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/ObsessiveDrive/ObsessiveDrive.h"
#include "dist/ObsessiveDrive/ObsessiveDriveStages.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/fitted/ObsessiveDriveCurves.h"

// The pedal's forms: drive, tone, volume and blend take the value and the init flag, the voicing
// switch its flag alone.
static_assert(std::is_same_v<decltype(&ObsessiveDrive::setDrive), void (ObsessiveDrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ObsessiveDrive::setTone), void (ObsessiveDrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ObsessiveDrive::setVolume), void (ObsessiveDrive::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&ObsessiveDrive::setFilter), void (ObsessiveDrive::*)(int)>);
static_assert(std::is_same_v<decltype(&ObsessiveDrive::setBlend), void (ObsessiveDrive::*)(float, bool)>);
static_assert(
    std::is_same_v<decltype(&ObsessiveDrive::process), void (ObsessiveDrive::*)(float*, float*, float*, float*)>);

namespace {

using namespace drive_test;

constexpr int kBlock = 64;
constexpr int kLength = 4 * kBlock;
constexpr float kUpRate = 4.0f * kRate;

struct Knobs {
    float drive;
    float tone;
    float volume;
    int filter;
    float blend;
};

void apply(ObsessiveDrive& drive, const Knobs& k, bool immediate) {
    drive.setFilter(k.filter);
    drive.setDrive(k.drive, immediate);
    drive.setTone(k.tone, immediate);
    drive.setVolume(k.volume, immediate);
    drive.setBlend(k.blend, immediate);
}

// The voicing's component values always glide in from 0; warm runs 0.05 s of silence first.
Factory factoryOf(const Knobs& k, bool immediate = true, bool warm = true) {
    return [k, immediate, warm](int blockSize) {
        auto drive = std::make_shared<ObsessiveDrive>(blockSize, kRate);
        apply(*drive, k, immediate);
        BlockRun run = stereoRun(drive, blockSize);
        if (warm) {
            warmUp(run, blockSize, 0.05f);
        }
        return run;
    };
}

std::vector<float> runOf(const Knobs& k, const std::vector<float>& in) {
    return runBlocks(factoryOf(k)(kBlock), in, kBlock);
}

// The gain in dB at hz of a stage run at four times the rate, a block at a time, on a small sine.
template <typename Run> float upRateGainDb(Run run, float hz) {
    const std::vector<float> in = sine(hz, 1e-4f, kLength * 300, kUpRate);
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); i += kLength) {
        run(in.data() + i, out.data() + i, kLength);
    }
    return toDb(toneAmplitude(out, hz, out.size() / 2, kUpRate) / 1e-4f);
}

// The fixed stages as built, each against one built from its figures: the 25 Hz Q 0.7 input high-pass
// and the output equaliser (-0.7 dB 4217.5 Hz Q 0.6, +2 dB 115 Hz Q 0.6, +1 dB 8000 Hz Q 0.2, a 25 Hz
// Q 0.7 high-pass, a -1.5 dB 8000 Hz Q 0.7 high shelf, a +2 dB 80 Hz Q 0.95 low shelf); the clipper's
// 12361 Hz low-pass with a zero and 5 Hz high-pass at four times the rate, its -0.8 dB input and its
// rest 1.1843932e-7; the gain stage's bias (threshold 0.1, 1 ms either way, depth 0.51).
TEST(ObsessiveDrive, TheFixedStagesAreTheirFigures) {
    using drivetest::expectBuiltAs;
    const ObsessiveDrive drive(kBlock, kRate);
    expectBuiltAs(drive.getInputHighPass(), BqHpf(0.0f, 25.0f, 0.7f, kRate), "input high-pass");
    expectBuiltAs(drive.getPresenceCut(), BqPeak(-0.7f, 4217.5f, 0.6f, kRate), "presence cut");
    expectBuiltAs(drive.getBassPeak(), BqPeak(2.0f, 115.0f, 0.6f, kRate), "bass peak");
    // The drive stages run at four times the rate through the factor-4 filter pair of choice 12.
    ObsessiveDrive built(kBlock, kRate);
    drivetest::expectSamplerOf(built.getOversampler(), kBlock, 4, 12, "oversampler");
    expectBuiltAs(drive.getAirPeak(), BqPeak(1.0f, 8000.0f, 0.2f, kRate), "air peak");
    expectBuiltAs(drive.getOutputHighPass(), BqHpf(0.0f, 25.0f, 0.7f, kRate), "output high-pass");
    expectBuiltAs(drive.getTrebleShelf(), SVHighShelf(-1.5f, 8000.0f, 0.7f, kRate), "treble shelf");
    expectBuiltAs(drive.getLowShelf(), SVLowShelf(2.0f, 80.0f, 0.95f, kRate), "low shelf");
    const float up = 4.0f * kRate;
    const ObsessiveDriveClipper clipper(4 * kBlock, up);
    expectBuiltAs(clipper.getPreFilter(), OnePoleLpfWithZero(12361.0f, up, 4 * kBlock), "clipper low-pass");
    expectBuiltAs(clipper.getPostFilter(), OnePoleHpf(5.0f, up, 4 * kBlock), "clipper high-pass");
    EXPECT_EQ(ObsessiveDriveClipper::kClipInputScale, static_cast<float>(std::pow(10.0, -0.08)));
    EXPECT_EQ(ObsessiveDriveClipper::kClipRest, 1.1843932e-7f);
    EXPECT_EQ(ObsessiveDriveClipper::kClipJoin, 2.0310369f);
    const ObsessiveDriveGainStage gain(4 * kBlock, up);
    EXPECT_EQ(gain.getBiasThreshold(), 0.1f);
    EXPECT_EQ(gain.getBiasDepth(), 0.51f);
    EXPECT_NEAR(gain.getBiasCoefficient(), 1.0 - std::exp(-1.0 / (0.001 * up)), 1e-7);
    // The bias coefficient is its formula rounded once to float at every rate.
    for (const double rate : {44100.0, 48000.0, 96000.0, 4 * 96000.0}) {
        EXPECT_EQ(ObsessiveDriveGainStage(4 * kBlock, static_cast<float>(rate)).getBiasCoefficient(),
                  static_cast<float>(-std::expm1(-1.0 / (0.001 * rate))))
            << rate;
    }
}

// The drive knob through the pedal: the gain network's resistance is 1 MΩ x 1.84 x the drive list
// (9.2 kΩ at 0, 1.5272 MΩ at 1), and the output low shelf takes the gain list's +1, 0 and -1.5 dB at
// 0.05, 0.3 and 0.75, always at 100 Hz.
TEST(ObsessiveDrive, TheDriveKnobSetsTheResistanceAndTheShelf) {
    using drivetest::expectBuiltAs;
    struct Case {
        float knob;
        double drive; // the resistance in MΩ
        float shelfDb;
    };
    for (const Case& c : {Case{0.0f, 0.0092, 1.0f}, Case{0.05f, 0.0184, 1.0f}, Case{0.3f, 0.1288, 0.0f},
                          Case{0.75f, 0.92, -1.5f}, Case{1.0f, 1.5272, -1.5f}}) {
        ObsessiveDrive drive(kBlock, kRate);
        drive.setDrive(c.knob, true);
        EXPECT_NEAR(drive.getGainStage().getDriveTarget(), c.drive, 5e-5) << c.knob;
        expectBuiltAs(drive.getDriveShelf(), SVLowShelf(c.shelfDb, 100.0f, 0.8f, kRate), "drive shelf");
    }
}

// The glides as built: the blend and dry level start at 0 and step once a block, the network's seven
// components start at 0 and step every sample at four times the rate, all through 49.73592 Hz. The
// filter switch gives each voicing's components; the tone knob moves the tone pot (0.95 at 1, 0.06 at
// 0), and in HP also c2 (4.5e-8 F x 0.85 at 0), while LP keeps c2 at 4.05e-8 F.
TEST(ObsessiveDrive, TheGlidesStartAtZeroAndTheKnobsGiveTheComponents) {
    const ObsessiveDrive drive(kBlock, kRate);
    const float perBlock = SmoothedValue(0.0f, 49.73592f, kRate / kBlock).getInputWeight();
    const float perSample = SmoothedValue(0.0f, 49.73592f, kUpRate).getInputWeight();
    for (const SmoothedValue* s : {&drive.getBlendSmoother(), &drive.getDryLevelSmoother()}) {
        EXPECT_EQ(s->getCurrent(), 0.0f);
        EXPECT_EQ(s->getInputWeight(), perBlock);
    }
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(drive.getToneStage().getComponent(i).getCurrent(), 0.0f) << i;
        EXPECT_EQ(drive.getToneStage().getComponent(i).getInputWeight(), perSample) << i;
    }

    struct Case {
        int filter;
        float tone;
        float tonePot;
        double r1, c1, c2;
    };
    for (const Case& c : {Case{0, 1.0f, 0.95f, 15384.0, 1e-7, 4.5e-8}, Case{0, 0.0f, 0.06f, 15384.0, 1e-7, 3.825e-8},
                          Case{1, 1.0f, 0.95f, 38832.0, 5e-8, 4.05e-8}, Case{1, 0.0f, 0.06f, 38832.0, 5e-8, 4.05e-8},
                          // Any value but 0 is the second voicing.
                          Case{2, 1.0f, 0.95f, 38832.0, 5e-8, 4.05e-8}, Case{-1, 0.0f, 0.06f, 38832.0, 5e-8, 4.05e-8}}) {
        ObsessiveDriveToneStage stage(kLength, kUpRate);
        stage.setTone(c.tone, true);
        stage.setFilter(c.filter);
        stage.setTone(c.tone, true);
        EXPECT_EQ(stage.getComponent(0).getCurrent(), c.tonePot) << c.filter << " " << c.tone;
        EXPECT_EQ(stage.getComponent(2).getTarget(), static_cast<float>(c.r1)) << c.filter;
        EXPECT_EQ(stage.getComponent(3).getTarget(), static_cast<float>(c.c1)) << c.filter;
        EXPECT_NEAR(stage.getComponent(4).getTarget(), c.c2, 5e-13) << c.filter << " " << c.tone;
        EXPECT_EQ(stage.getComponent(5).getTarget(), 12000.0f);
        EXPECT_EQ(stage.getComponent(6).getTarget(), 1e6f);
    }

    // Set on a stage as built, the seven glide together, one step every sample at four times the
    // rate: a block of kLength samples brings each 1 - (1 - w)^kLength of its way from 0.
    ObsessiveDriveToneStage gliding(kLength, kUpRate);
    gliding.setFilter(0);
    gliding.setTone(0.5f, false);
    gliding.setVolume(0.5f, false);
    std::vector<float> block(kLength, 0.0f);
    for (int b = 1; b <= 2; ++b) {
        gliding.process(block.data(), block.data(), kLength);
        const double reached = 1.0 - std::pow(1.0 - static_cast<double>(perSample), kLength * b);
        for (std::size_t i = 0; i < 7; ++i) {
            const SmoothedValue& glide = gliding.getComponent(i);
            EXPECT_NEAR(glide.getCurrent(), glide.getTarget() * reached, 1e-5 * glide.getTarget())
                << i << ", block " << b;
        }
    }

    // The volume knob moves the volume pot through its list (0, 0.06, 0.17, 0.3, 0.41, 0.52, 0.62,
    // 0.75, 0.88, 0.98, 1 at tenths, straight between), not by the knob itself: at once a jump, else
    // a target.
    for (const auto& [knob, pot] : {std::pair{0.0f, 0.0}, std::pair{0.25f, 0.235}, std::pair{0.5f, 0.52},
                                    std::pair{0.75f, 0.815}, std::pair{0.95f, 0.99}, std::pair{1.0f, 1.0}}) {
        for (const bool immediate : {true, false}) {
            ObsessiveDrive pedal(kBlock, kRate);
            pedal.setVolume(knob, immediate);
            const SmoothedValue& volumePot = pedal.getToneStage().getComponent(1);
            EXPECT_NEAR(immediate ? volumePot.getCurrent() : volumePot.getTarget(), pot, 5e-7) << knob;
            EXPECT_EQ(volumePot.getCurrent(), immediate ? volumePot.getTarget() : 0.0f) << knob;
        }
    }

    // Set live on a pedal as built, the blend and the dry level (the volume knob itself) take one
    // step of their glide a block, from 0: after b blocks each stands where a 49.73592 Hz glide at
    // the block rate stepped b times puts it.
    ObsessiveDrive live(kBlock, kRate);
    live.setBlend(0.8f, false);
    live.setVolume(0.6f, false);
    SmoothedValue blend(0.0f, 49.73592f, kRate / kBlock), dryLevel(0.0f, 49.73592f, kRate / kBlock);
    blend.setTarget(0.8f);
    dryLevel.setTarget(0.6f);
    std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    for (int b = 1; b <= 4; ++b) {
        live.process(in.data(), in.data(), outL.data(), outR.data());
        EXPECT_EQ(live.getBlendSmoother().getCurrent(), blend.process()) << "blend, block " << b;
        EXPECT_EQ(live.getDryLevelSmoother().getCurrent(), dryLevel.process()) << "dry level, block " << b;
    }
}

// The tone knob turned after the voicing is chosen: in HP it moves the tone pot and c2's target
// (4.5e-8 F times the capacitor list 0.85, 0.85, 0.87, 0.9, 0.95, 1, ...: the capacitor only glides,
// even at once), in LP the tone pot alone. No other component moves. The switch to HP works c2 out
// from the tone last set.
TEST(ObsessiveDrive, ToneAfterTheVoicingMovesC2InHpOnly) {
    struct Case {
        int filter;
        float tone;
        bool immediate;
        double c2;
        float tonePot;
    };
    for (const Case& c : {Case{0, 0.0f, true, 3.825e-8, 0.06f}, Case{0, 0.25f, false, 3.9825e-8, 0.31f},
                          Case{0, 0.35f, true, 4.1625e-8, 0.415f}, Case{0, 1.0f, false, 4.5e-8, 0.95f},
                          Case{1, 0.0f, true, 4.05e-8, 0.06f}, Case{1, 0.25f, false, 4.05e-8, 0.31f}}) {
        ObsessiveDrive drive(kBlock, kRate);
        drive.setFilter(c.filter); // at the stored tone 0.5: c2 4.5e-8 F in HP
        std::vector<float> in(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 40; ++b) {
            drive.process(in.data(), in.data(), outL.data(), outR.data());
        }
        const ObsessiveDriveToneStage& stage = drive.getToneStage();
        std::vector<float> targets, currents;
        for (std::size_t i = 0; i < 7; ++i) {
            targets.push_back(stage.getComponent(i).getTarget());
            currents.push_back(stage.getComponent(i).getCurrent());
        }
        drive.setTone(c.tone, c.immediate);
        const std::string what = std::to_string(c.filter) + " " + std::to_string(c.tone);
        EXPECT_NEAR(stage.getComponent(4).getTarget(), c.c2, 5e-14) << what;
        EXPECT_EQ(stage.getComponent(4).getCurrent(), currents[4]) << what;
        EXPECT_NEAR(stage.getComponent(0).getTarget(), c.tonePot, 5e-7) << what;
        EXPECT_EQ(stage.getComponent(0).getCurrent(), c.immediate ? stage.getComponent(0).getTarget() : currents[0])
            << what;
        for (std::size_t i : {1u, 2u, 3u, 5u, 6u}) {
            EXPECT_EQ(stage.getComponent(i).getTarget(), targets[i]) << what << " component " << i;
            EXPECT_EQ(stage.getComponent(i).getCurrent(), currents[i]) << what << " component " << i;
        }
    }
    // The tone turned in LP is kept: switched to HP, c2 takes 4.5e-8 F times the list at it, and
    // back in LP 4.05e-8 F again.
    for (const auto& [tone, c2] : {std::pair{0.0f, 3.825e-8}, std::pair{0.25f, 3.9825e-8}, std::pair{0.8f, 4.5e-8}}) {
        ObsessiveDrive drive(kBlock, kRate);
        drive.setFilter(1);
        drive.setTone(tone, true);
        drive.setFilter(0);
        EXPECT_NEAR(drive.getToneStage().getComponent(4).getTarget(), c2, 5e-14) << tone;
        drive.setFilter(1);
        EXPECT_NEAR(drive.getToneStage().getComponent(4).getTarget(), 4.05e-8, 5e-14) << tone;
    }
}

// The output low shelf, whose gain and corner the drive's lists set, is built at 0 dB, 100 Hz and Q 0.8;
// the tone network's shelf is built at 0 dB, 30 Hz and Q 0.8 and the filter switch lifts it to +6 dB
// in either voicing. The tone stage keeps a tone of 0.5 until its knob is set: a fresh stage switched
// to HP gives c2 4.5e-8 F times the capacitor list at 0.5 (1), not at 0 (0.85).
TEST(ObsessiveDrive, TheDriveShelfKeepsItsQ) {
    using drivetest::expectBuiltAs;
    EXPECT_EQ(ObsessiveDrive::kDriveShelfQ, 0.8f);
    // At 0 dB a shelf passes its input whatever its corner, so the built settings are read back too.
    const ObsessiveDrive drive(kBlock, kRate);
    const struct {
        const SVLowShelf& built;
        float hz;
        float rate;
        const char* what;
    } shelves[] = {{drive.getDriveShelf(), 100.0f, kRate, "drive shelf as built"},
                   {drive.getToneStage().getBassShelf(), 30.0f, kUpRate, "bass shelf as built"}};
    for (const auto& shelf : shelves) {
        expectBuiltAs(shelf.built, SVLowShelf(0.0f, shelf.hz, 0.8f, shelf.rate), shelf.what);
        EXPECT_EQ(shelf.built.getGainDb(), 0.0f) << shelf.what;
        EXPECT_EQ(shelf.built.getFreqHz(), shelf.hz) << shelf.what;
        EXPECT_EQ(shelf.built.getQ(), 0.8f) << shelf.what;
    }
    for (const int filter : {0, 1}) {
        ObsessiveDriveToneStage stage(kLength, kUpRate);
        stage.setFilter(filter);
        expectBuiltAs(stage.getBassShelf(), SVLowShelf(6.0f, 30.0f, 0.8f, kUpRate), "bass shelf switched");
        EXPECT_NEAR(stage.getComponent(4).getTarget(), filter == 0 ? 4.5e-8 : 4.05e-8, 5e-13) << filter;
    }
}

// The block is its eight steps, rebuilt from parts: a fresh input high-pass, clipper, mid boost and
// factor-4 filter pair of choice 12, the gain and tone stages and the output equaliser as the setters
// left them before the first block (their settings are held above), with the dry level and blend the
// pedal's smoothers stand at. The mono mix, its 25 Hz high-pass, the dry share at the dry level; four
// times up (each sample four times, the anti-imaging filter), the gain stage, the clipper, the mid
// boost, the tone stage, the anti-aliasing filter and every fourth sample; the presence cut, treble
// shelf, bass peak, output high-pass, air peak, low shelf and drive shelf in that order; (1 - blend)
// of the dry share and blend of the rest. Bit for bit while volume and blend glide and the voicing
// switches, and on after every glide has come to rest, where the block runs the stages in its one
// pipelined pass.
TEST(ObsessiveDrive, TheBlockIsItsSteps) {
    ObsessiveDrive drive(kBlock, kRate);
    drive.setDrive(0.6f, true);
    drive.setTone(0.4f, true);
    drive.setVolume(0.8f, true);
    drive.setFilter(0);
    drive.setBlend(0.7f, true);
    ObsessiveDriveGainStage gain = drive.getGainStage();
    ObsessiveDriveToneStage tone = drive.getToneStage();
    BqHpf inputHighPass(0.0f, 25.0f, 0.7f, kRate);
    ObsessiveDriveClipper clipper(kLength, kUpRate);
    ObsessiveDriveMidBoost midBoost(kLength, kUpRate);
    UpDownSampler oversampler(kBlock, 4, 12);
    BqPeak presenceCut = drive.getPresenceCut();
    SVHighShelf trebleShelf = drive.getTrebleShelf();
    BqPeak bassPeak = drive.getBassPeak();
    BqHpf outputHighPass = drive.getOutputHighPass();
    BqPeak airPeak = drive.getAirPeak();
    SVLowShelf lowShelf = drive.getLowShelf();
    SVLowShelf driveShelf = drive.getDriveShelf();

    constexpr int kBlocks = 160;
    int settledBlocks = 0;
    const std::vector<float> left = sine(220.0f, 0.3f, kBlock * kBlocks);
    const std::vector<float> right = noise(kBlock * kBlocks, 31, 0.2f);
    std::vector<float> outL(kBlock), outR(kBlock), x(kBlock), dry(kBlock), up(kLength), stage(kLength);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 4) {
            drive.setVolume(0.5f, false);
            tone.setVolume(0.5f, false);
            drive.setBlend(0.4f, false);
        }
        if (b == 9) {
            drive.setFilter(1);
            tone.setFilter(1);
        }
        std::vector<float> inL(left.begin() + b * kBlock, left.begin() + (b + 1) * kBlock);
        std::vector<float> inR(right.begin() + b * kBlock, right.begin() + (b + 1) * kBlock);
        settledBlocks += drive.getToneStage().isSettled() ? 1 : 0;
        drive.process(inL.data(), inR.data(), outL.data(), outR.data());
        const float dryLevel = drive.getDryLevelSmoother().getCurrent();
        const float blend = drive.getBlendSmoother().getCurrent();

        for (int i = 0; i < kBlock; ++i) {
            x[i] = inputHighPass.processSample((inL[i] + inR[i]) * 0.5f);
            dry[i] = x[i] * dryLevel;
            for (int k = 0; k < 4; ++k) {
                up[4 * i + k] = x[i];
            }
        }
        oversampler.getUpFilter()->process(up.data(), up.data() + kLength, up.data());
        gain.process(up.data(), stage.data(), kLength);
        clipper.process(stage.data(), kLength);
        midBoost.process(stage.data(), kLength);
        tone.process(stage.data(), up.data(), kLength);
        oversampler.getDownFilter()->process(up.data(), up.data() + kLength, up.data());
        for (int i = 0; i < kBlock; ++i) {
            float y = trebleShelf.processSample(presenceCut.processSample(up[4 * i]));
            y = airPeak.processSample(outputHighPass.processSample(bassPeak.processSample(y)));
            y = driveShelf.processSample(lowShelf.processSample(y));
            const float expected = (1.0f - blend) * dry[i] + blend * y;
            ASSERT_EQ(outL[i], expected) << "block " << b << ", sample " << i;
            ASSERT_EQ(outR[i], expected) << "block " << b << ", sample " << i;
        }
    }
    EXPECT_LT(drive.getBlendSmoother().getCurrent(), 0.65f); // it glided
    EXPECT_GT(settledBlocks, 0);
}

TEST(ObsessiveDrive, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 1.0f, 1.0f, 1, 1.0f}, Knobs{0.0f, 0.0f, 0.5f, 0, 0.5f}, Knobs{0.5f, 0.5f, 1.0f, 0, 0.0f}}) {
        // The dry path passes the input at up to the volume knob; the wet one is clipped.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 3.0f, 200, "ObsessiveDrive", 1.15f);
        expectOddBlocksMatchSingleSamples(factoryOf(k, true, false), 1e-5f, "ObsessiveDrive");
    }
}

// Blend 0 is the 25 Hz high-passed input at the raw volume knob, bit for bit.
TEST(ObsessiveDrive, BlendZeroIsTheHighPassedInputAtTheVolume) {
    const std::vector<float> in = noise(kBlock * 100, 5, 0.3f);
    for (float volume : {0.3f, 1.0f}) {
        const std::vector<float> out = runOf({0.7f, 0.4f, volume, 1, 0.0f}, in);
        BqHpf highPass(0.0f, 25.0f, 0.7f, kRate);
        for (int b = 0; b < 0.05f * kRate / kBlock; ++b) {
            const std::vector<float> silence(kBlock, 0.0f);
            std::vector<float> scratch(kBlock);
            highPass.process(silence.data(), silence.data() + kBlock, scratch.data());
        }
        std::vector<float> expected(in);
        highPass.process(expected.data(), expected.data() + expected.size(), expected.data());
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(out[i], volume * expected[i]) << volume << " " << i;
        }
    }
}

// The gain network at drive 0 (9.2 kΩ) and 1 (1.5272 MΩ), heard on a small signal through its +2 dB
// and the op-amp curve's slope at zero.
TEST(ObsessiveDriveGainStage, DriveResistanceSetsTheGain) {
    CubicSpline<256, float> curve(tables::kObsessiveDriveGainCurve.rows, tables::kObsessiveDriveGainCurve.scale,
                                  tables::kObsessiveDriveGainCurve.lo, tables::kObsessiveDriveGainCurve.hi);
    const float curveDb = toDb((curve.calc(1e-3f) - curve.calc(-1e-3f)) / 2e-3f) + 2.0f;
    struct Case {
        float drive;
        float hz;
        float db;
    };
    const Case cases[] = {
        {0.0092f, 300.0f, 10.8f}, {0.0092f, 3000.0f, 21.25f}, {1.5272f, 300.0f, 43.29f}, {1.5272f, 1000.0f, 45.87f}};
    for (const Case& c : cases) {
        ObsessiveDriveGainStage stage(kLength, kUpRate);
        stage.setDrive(c.drive, true);
        const auto run = [&](const float* in, float* out, int count) { stage.process(in, out, count); };
        EXPECT_NEAR(upRateGainDb(run, c.hz) - curveDb, c.db, 0.15f) << c.drive << " " << c.hz;
    }
}

// The drive glides from 0 through 49.73592 Hz at the block rate, one step a call: a fresh stage told
// to glide plays its first block as one set at once to that single step of such a smoother, and apart
// from a step of a 50 Hz one or of one stepped at four times the rate.
TEST(ObsessiveDriveGainStage, TheDriveGlidesFromZeroOnceABlockAtFortyNineSevenHertz) {
    const std::vector<float> in = noise(kLength, 23u);
    const auto firstBlock = [&](float drive, bool immediate) {
        ObsessiveDriveGainStage stage(kLength, kUpRate);
        stage.setDrive(drive, immediate);
        std::vector<float> out(kLength);
        stage.process(in.data(), out.data(), kLength);
        return out;
    };
    const auto oneStep = [](float target, float hz, float rate) {
        SmoothedValue s(0.0f, hz, rate);
        s.setTarget(target);
        return s.process();
    };
    const auto apart = [](const std::vector<float>& a, const std::vector<float>& b) {
        float worst = 0.0f;
        for (std::size_t i = 0; i < a.size(); ++i) {
            worst = std::max(worst, std::fabs(a[i] - b[i]));
        }
        return worst;
    };
    // A drive set at once is stepped once more on its way in (within a rounding of itself), so the
    // same drive glided and jumped to agree to a few float steps; a 0.5 % other weight is far apart.
    const float blockRate = kUpRate / static_cast<float>(kLength);
    for (const float drive : {0.0092f, 0.5f, 1.5272f}) {
        const std::vector<float> glided = firstBlock(drive, false);
        EXPECT_LT(apart(glided, firstBlock(oneStep(drive, 49.73592f, blockRate), true)), 2e-6f) << drive;
        EXPECT_GT(apart(glided, firstBlock(oneStep(drive, 50.0f, blockRate), true)), 1e-4f) << drive;
        EXPECT_GT(apart(glided, firstBlock(oneStep(drive, 49.73592f, kUpRate), true)), 1e-2f) << drive;
        EXPECT_GT(apart(glided, firstBlock(drive, true)), 1e-2f) << drive;
    }
}

// The gain stage rebuilt from its figures, a block at a time: the drive's one 49.73592 Hz step a call
// from 0, the third-order prototype through the bilinear map (k = 2 x the rate, no pre-warping) run in
// double, +2 dB (10^0.1), the bias (charging by (h - 0.1 - 2 bias) when h runs 0.1 above it, else
// discharging, 1 ms either way) taken off 0.51 times, and the op-amp curve, bit for bit (each
// bilinear term as N k^n with k^2 = k k and k^3 = k^2 k, summed from the highest power down). Loud
// enough to charge the bias, while the drive glides and is then set at once.
TEST(ObsessiveDriveGainStage, EachSampleIsTheNetworkTheBiasAndTheCurve) {
    ObsessiveDriveGainStage stage(kLength, kUpRate);
    CubicSpline<256, float> curve(tables::kObsessiveDriveGainCurve.rows, tables::kObsessiveDriveGainCurve.scale,
                                  tables::kObsessiveDriveGainCurve.lo, tables::kObsessiveDriveGainCurve.hi);
    SmoothedValue drive(0.0f, 49.73592f, kUpRate / static_cast<float>(kLength));
    const double k = 2.0 * static_cast<double>(kUpRate);
    const double k2 = k * k;
    const double k3 = k2 * k;
    const auto coefficient = static_cast<float>(-std::expm1(-1.0 / (0.001 * static_cast<double>(kUpRate))));
    const float twoDb = static_cast<float>(std::pow(10.0, 0.1));
    double x[4] = {0.0, 0.0, 0.0, 0.0}, y[4] = {0.0, 0.0, 0.0, 0.0};
    float bias = 0.0f;
    const std::vector<float> in = noise(kLength * 30, 44u, 0.5f);
    std::vector<float> out(kLength);
    int charged = 0;
    for (int c = 0; c < 30; ++c) {
        const float target = c < 20 ? 0.9f : 0.05f;
        const bool immediate = c == 20;
        stage.setDrive(target, immediate);
        drive.setTarget(target, immediate);
        if (immediate) {
            std::fill(std::begin(x), std::end(x), 0.0);
            std::fill(std::begin(y), std::end(y), 0.0);
        }
        stage.process(in.data() + c * kLength, out.data(), kLength);
        const double e = drive.process();
        const double n3 = 5.8193024e-06 + 3.0627907e-04 * e, n2 = 13.609115 + 634.85532 * e, n1 = 10340.0;
        const double d3 = 5.9431173e-06 + 3.1279565e-04 * e, d2 = 1.6200655 + 2.1205008 * e;
        const double d1 = 10713.362 + 198.0 * e, d0 = 1e6;
        const double b[4] = {n3 * k3 + n2 * k2 + n1 * k, -3.0 * n3 * k3 - n2 * k2 + n1 * k,
                             3.0 * n3 * k3 - n2 * k2 - n1 * k, -(n3 * k3) + n2 * k2 - n1 * k};
        const double a[4] = {d3 * k3 + d2 * k2 + d1 * k + d0, -3.0 * d3 * k3 - d2 * k2 + d1 * k + 3.0 * d0,
                             3.0 * d3 * k3 - d2 * k2 - d1 * k + 3.0 * d0, -(d3 * k3) + d2 * k2 - d1 * k + d0};
        for (int i = 0; i < kLength; ++i) {
            x[0] = in[static_cast<std::size_t>(c * kLength + i)];
            const double v =
                (b[0] * x[0] + b[1] * x[1] + b[2] * x[2] + b[3] * x[3] - a[1] * y[1] - a[2] * y[2] - a[3] * y[3]) /
                a[0];
            x[3] = x[2];
            x[2] = x[1];
            x[1] = x[0];
            y[3] = y[2];
            y[2] = y[1];
            y[1] = v;
            float h = twoDb * static_cast<float>(v);
            if (h - bias > 0.1f) {
                bias += (h - 0.1f - 2.0f * bias) * coefficient;
                ++charged;
            } else {
                bias -= bias * coefficient;
            }
            h -= 0.51f * bias;
            ASSERT_EQ(out[static_cast<std::size_t>(i)], curve.calc(h)) << "call " << c << ", sample " << i;
        }
    }
    EXPECT_GT(charged, 100);
}

// The clipper rebuilt from its figures: the 12361 Hz low-pass with a zero of 10^-0.08 times the input,
// the lower piece below -2.0310369, the upper one above 2.0310369, the middle one between, less
// 1.1843932e-7, then the 5 Hz high-pass; sample for sample over a swing that crosses both joins.
TEST(ObsessiveDriveClipper, EachSampleIsItsLowPassPieceRestAndHighPass) {
    ObsessiveDriveClipper clipper(kLength, kUpRate);
    const auto spline = [](const tables::FittedSpline<256>& c) {
        return CubicSpline<256, float>(c.rows, c.scale, c.lo, c.hi);
    };
    CubicSpline<256, float> lower = spline(tables::kObsessiveDriveClipLowerCurve);
    CubicSpline<256, float> middle = spline(tables::kObsessiveDriveClipMiddleCurve);
    CubicSpline<256, float> upper = spline(tables::kObsessiveDriveClipUpperCurve);
    OnePoleLpfWithZero low(12361.0f, kUpRate, kLength);
    OnePoleHpf high(5.0f, kUpRate, kLength);
    const float scale = static_cast<float>(std::pow(10.0, -0.08));
    std::vector<float> buffer(kLength);
    int pieces[3] = {0, 0, 0};
    for (int c = 0; c < 20; ++c) {
        for (int i = 0; i < kLength; ++i) {
            buffer[static_cast<std::size_t>(i)] = 6.0f * std::sin(0.013f * static_cast<float>(c * kLength + i));
        }
        const std::vector<float> in = buffer;
        clipper.process(buffer.data(), kLength);
        for (int i = 0; i < kLength; ++i) {
            const float v = low.process(scale * in[static_cast<std::size_t>(i)]);
            const int piece = v < -2.0310369f ? 0 : v > 2.0310369f ? 2 : 1;
            ++pieces[piece];
            const float y = (piece == 0 ? lower.calc(v) : piece == 2 ? upper.calc(v) : middle.calc(v)) - 1.1843932e-7f;
            ASSERT_EQ(buffer[static_cast<std::size_t>(i)], high.process(y)) << "call " << c << ", sample " << i;
        }
    }
    EXPECT_GT(pieces[0], 100);
    EXPECT_GT(pieces[1], 100);
    EXPECT_GT(pieces[2], 100);
}

// A drive set at once clears the network's histories and keeps the bias: a stage that played a quiet
// signal (the bias never charging) plays on, once so set, as a fresh stage so set; one that played
// loud enough to charge the bias does not.
TEST(ObsessiveDriveGainStage, ADriveSetAtOnceClearsTheHistoriesAndKeepsTheBias) {
    const auto scaled = [](float by, unsigned seed) {
        std::vector<float> v = noise(kLength * 4, seed);
        for (float& x : v) {
            x *= by;
        }
        return v;
    };
    const auto play = [](ObsessiveDriveGainStage& stage, const std::vector<float>& in) {
        std::vector<float> out(in.size());
        for (std::size_t i = 0; i < in.size(); i += kLength) {
            stage.process(in.data() + i, out.data() + i, kLength);
        }
        return out;
    };
    const std::vector<float> after = scaled(1e-3f, 41u);
    for (const auto& [loudness, biasCharged] : {std::pair{1e-3f, false}, std::pair{1.0f, true}}) {
        ObsessiveDriveGainStage used(kLength, kUpRate);
        used.setDrive(1.5272f, true);
        play(used, scaled(loudness, 40u));
        used.setDrive(0.0092f, true);
        ObsessiveDriveGainStage fresh(kLength, kUpRate);
        fresh.setDrive(0.0092f, true);
        const std::vector<float> heard = play(used, after);
        EXPECT_EQ(heard == play(fresh, after), !biasCharged) << loudness;
    }
}

TEST(ObsessiveDriveMidBoost, BoostsAbout14DbNear512Hz) {
    ObsessiveDriveMidBoost boost(64, kUpRate);
    const auto run = [&](const float* in, float* out, int count) {
        std::copy(in, in + count, out);
        boost.process(out, count);
    };
    EXPECT_NEAR(upRateGainDb(run, 512.0f), 14.39f, 0.05f);
}

// The two voicings' networks at tone 0.5 (pot 0.57) and volume 1, their 30 Hz shelf taken off.
TEST(ObsessiveDriveToneStage, VoicingsSetTheNetwork) {
    struct Case {
        int filter;
        float hz;
        float db;
    };
    const Case cases[] = {{0, 300.0f, -6.32f}, {0, 3000.0f, -10.18f}, {1, 300.0f, -10.9f}, {1, 3000.0f, -16.4f}};
    SVLowShelf shelf(6.0f, 30.0f, 0.8f, kUpRate);
    const auto shelfRun = [&](const float* in, float* out, int count) { shelf.process(in, in + count, out); };
    for (const Case& c : cases) {
        ObsessiveDriveToneStage stage(kLength, kUpRate);
        stage.setFilter(c.filter);
        stage.setTone(0.5f, true);
        stage.setVolume(1.0f, true);
        const auto run = [&](const float* in, float* out, int count) { stage.process(in, out, count); };
        EXPECT_NEAR(upRateGainDb(run, c.hz) - upRateGainDb(shelfRun, c.hz), c.db, 0.1f) << c.filter << " " << c.hz;
    }
}

// The three networks against their analog prototypes through the bilinear map s = 2 fs (1 - 1/z) /
// (1 + 1/z), fs four times the rate: the gain network of the drive resistance (heard as the ratio
// of two frequencies, which takes the +2 dB and the op-amp curve's slope out), the fixed mid boost,
// and the tone and volume network of each voicing at tone 0.5 (pot 0.57) and volume 1 (its 30 Hz
// shelf taken off).
TEST(ObsessiveDriveStages, TheNetworksAreTheirPrototypesThroughTheBilinearMap) {
    const double pi = 3.14159265358979323846;
    const auto sOf = [&](double hz) {
        const std::complex<double> zInverse = std::polar(1.0, -2.0 * pi * hz / kUpRate);
        return 2.0 * static_cast<double>(kUpRate) * (1.0 - zInverse) / (1.0 + zInverse);
    };
    const auto db = [](std::complex<double> h) { return 20.0 * std::log10(std::abs(h)); };

    const auto gainNetwork = [&](double e, double hz) {
        const std::complex<double> s = sOf(hz);
        const double n3 = 5.8193024e-06 + 3.0627907e-04 * e;
        const double n2 = 13.609115 + 634.85532 * e;
        const double d3 = 5.9431173e-06 + 3.1279565e-04 * e;
        const double d2 = 1.6200655 + 2.1205008 * e;
        const double d1 = 10713.362 + 198.0 * e;
        return (n3 * s * s * s + n2 * s * s + 10340.0 * s) / (d3 * s * s * s + d2 * s * s + d1 * s + 1e6);
    };
    for (const float drive : {0.0092f, 1.5272f}) {
        for (const auto& [low, high] : {std::pair{300.0f, 3000.0f}, std::pair{100.0f, 1000.0f}}) {
            const auto measure = [&](float hz) {
                ObsessiveDriveGainStage stage(kLength, kUpRate);
                stage.setDrive(drive, true);
                return upRateGainDb([&](const float* in, float* out, int count) { stage.process(in, out, count); }, hz);
            };
            EXPECT_NEAR(measure(high) - measure(low), db(gainNetwork(drive, high)) - db(gainNetwork(drive, low)), 5e-4)
                << drive << " " << low << "/" << high;
        }
    }

    for (const float hz : {100.0f, 512.0f, 3000.0f}) {
        ObsessiveDriveMidBoost boost(64, kUpRate);
        const auto run = [&](const float* in, float* out, int count) {
            std::copy(in, in + count, out);
            boost.process(out, count);
        };
        const std::complex<double> s = sOf(hz);
        const std::complex<double> h =
            (9.6636969e-8 * s * s + 0.01909203 * s + 1.0) / (9.6636969e-8 * s * s + 0.00364203 * s + 1.0);
        EXPECT_NEAR(upRateGainDb(run, hz), db(h), 5e-4) << hz;
    }

    struct Voicing {
        int filter;
        double r1, c1, c2;
    };
    for (const Voicing& v : {Voicing{0, 15384.0, 1e-7, 4.5e-8}, Voicing{1, 38832.0, 5e-8, 4.05e-8}}) {
        for (const float hz : {300.0f, 3000.0f}) {
            ObsessiveDriveToneStage stage(kLength, kUpRate);
            stage.setFilter(v.filter);
            stage.setTone(0.5f, true);
            stage.setVolume(1.0f, true);
            SVLowShelf shelf(6.0f, 30.0f, 0.8f, kUpRate);
            const double a = 0.57, b = 1.0, c = v.r1, d = v.c1, e = v.c2, f = 12000.0, g = 1e6;
            const std::complex<double> s = sOf(hz);
            const std::complex<double> h = (a * b * d * e * f * g * s * s + b * d * g * s) /
                                           ((c * d * e * (a * f + g) + a * d * e * f * g) * s * s +
                                            (c * d + d * g + e * g + a * e * f) * s + 1.0);
            const float measured =
                upRateGainDb([&](const float* in, float* out, int count) { stage.process(in, out, count); }, hz) -
                upRateGainDb([&](const float* in, float* out, int count) { shelf.process(in, in + count, out); }, hz);
            EXPECT_NEAR(measured, db(h), 2e-3) << v.filter << " " << hz;
        }
    }
}

// A tone or volume set at once clears the network's histories (the next sample of silence gives
// exactly 0), one gliding there keeps them; the tone knobs here share the capacitor's factor 1.
TEST(ObsessiveDriveToneStage, AKnobSetAtOnceClearsTheNetworksHistories) {
    ObsessiveDriveToneStage played(kLength, kUpRate);
    played.setFilter(0);
    played.setTone(0.5f, true);
    played.setVolume(1.0f, true);
    const std::vector<float> in = noise(kLength * 40, 12, 0.5f);
    std::vector<float> out(in.size());
    for (std::size_t i = 0; i < in.size(); i += kLength) {
        played.process(in.data() + i, out.data() + i, kLength);
    }
    using Set = void (ObsessiveDriveToneStage::*)(float, bool);
    for (const auto& [set, what] : {std::pair<Set, const char*>{&ObsessiveDriveToneStage::setTone, "tone"},
                                    std::pair<Set, const char*>{&ObsessiveDriveToneStage::setVolume, "volume"}}) {
        for (const bool immediate : {true, false}) {
            ObsessiveDriveToneStage stage = played;
            (stage.*set)(0.7f, immediate);
            // A sample of silence: with the histories cleared the network gives 0, and the shelf
            // behind it gives what it gives of 0 from its own state.
            SVLowShelf shelf = played.getBassShelf();
            const float zero = 0.0f;
            float y = 0.0f;
            stage.process(&zero, &y, 1);
            EXPECT_EQ(y == shelf.processSample(0.0f), immediate) << what << " immediate " << immediate;
        }
    }
}

// The tone network's glides with controls moved mid-run (after the glides came to rest, while they
// move, and at once), bit for bit as the form that steps every glide and redesigns every sample gave
// them: the FNV-1a hash of that form's output bits.
TEST(ObsessiveDriveToneStage, MidRunMovesMatchThePerSampleForm) {
    ObsessiveDriveToneStage stage(kLength, kUpRate);
    stage.setFilter(0);
    stage.setTone(0.5f, true);
    stage.setVolume(1.0f, true);
    const std::vector<float> in = noise(kLength * 120, 11, 0.5f);
    std::vector<float> out(in.size());
    const auto runChunks = [&](int from, int to) {
        for (int c = from; c < to; ++c) {
            stage.process(in.data() + c * kLength, out.data() + c * kLength, kLength);
        }
    };
    runChunks(0, 40);
    stage.setTone(0.9f, false);
    runChunks(40, 41);
    stage.setVolume(0.6f, false);
    runChunks(41, 70);
    stage.setFilter(1);
    runChunks(70, 100);
    stage.setVolume(0.2f, true);
    runChunks(100, 120);
    const std::uint64_t hash = floatRunHash(out);
    EXPECT_EQ(hash, 0x40eef61e07a6d020ull) << std::hex << hash;
}

// The tone network rebuilt from its figures, sample by sample: seven component glides from 0
// (49.73592 Hz at four times the rate, each stepped every sample in the order tone pot, volume pot,
// r1, c1, c2, r2, r3); the voicing's components (HP 15384 ohm, 100 nF, 45 nF x the capacitor list,
// 12 kohm, 1 Mohm; LP 38832 ohm, 50 nF, 40.5 nF, 12 kohm, 1 Mohm); the tone pot from its list held
// to 0.001..0.999, the volume pot from its list, either set at once clearing the histories; every
// sample N2 = abdefg, N1 = bdg, D2 = cde(af + g) + adefg, D1 = cd + dg + eg + aef through the
// bilinear map with k = 2 x the rate, direct form I in double; then the 30 Hz Q 0.8 low shelf at
// +6 dB. Bit for bit while the glides move, after they rest, across a change of voicing and a
// volume set at once.
TEST(ObsessiveDriveToneStage, EachSampleIsTheNetworkOfItsGlidingComponents) {
    struct Network {
        SmoothedValue a{kUpRate}, b{kUpRate}, c{kUpRate}, d{kUpRate}, e{kUpRate}, f{kUpRate}, g{kUpRate};
        TaperPiecewiseLinear volumeList, tonePotList, toneCapList;
        SVLowShelf shelf{0.0f, 30.0f, 0.8f, kUpRate};
        float tone = 0.5f;
        bool lowPass = false;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

        Network() {
            volumeList.init({0.0f, 0.06f, 0.17f, 0.3f, 0.41f, 0.52f, 0.62f, 0.75f, 0.88f, 0.98f, 1.0f});
            tonePotList.init({0.06f, 0.16f, 0.26f, 0.36f, 0.47f, 0.57f, 0.66f, 0.74f, 0.85f, 0.9f, 0.95f});
            toneCapList.init({0.85f, 0.85f, 0.87f, 0.9f, 0.95f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
        }
        void setFilter(int flag) {
            const float capFactor = toneCapList.calc(tone);
            lowPass = flag != 0;
            shelf.setGainDB(6.0f);
            c.setTarget(lowPass ? 38832.0f : 15384.0f);
            d.setTarget(lowPass ? 5e-8f : 1e-7f);
            e.setTarget(lowPass ? 4.05e-8f : 4.5e-8f * capFactor);
            f.setTarget(12000.0f);
            g.setTarget(1e6f);
        }
        void pot(SmoothedValue& which, float position, bool immediate) {
            which.setTarget(position, immediate);
            if (immediate) {
                x1 = x2 = y1 = y2 = 0.0;
            }
        }
        void setTone(float knob, bool immediate) {
            tone = knob;
            if (!lowPass) {
                e.setTarget(4.5e-8f * toneCapList.calc(knob));
            }
            pot(a, std::clamp(tonePotList.calc(knob), 0.001f, 0.999f), immediate);
        }
        void setVolume(float knob, bool immediate) { pot(b, volumeList.calc(knob), immediate); }
        void run(const float* in, float* out, int count) {
            const double k = 2.0 * static_cast<double>(kUpRate), k2 = k * k;
            for (int i = 0; i < count; ++i) {
                const double pa = a.process(), pb = b.process(), pc = c.process(), pd = d.process(), pe = e.process(),
                             pf = f.process(), pg = g.process();
                const double n2 = pa * pb * pd * pe * pf * pg * k2;
                const double n1 = pb * pd * pg * k;
                const double d2 = (pc * pd * pe * (pa * pf + pg) + pa * pd * pe * pf * pg) * k2;
                const double d1 = (pc * pd + pd * pg + pe * pg + pa * pe * pf) * k;
                const double b0 = n1 + n2, b1 = -2.0 * n2, b2 = -n1 + n2;
                const double a0 = 1.0 + d1 + d2, a1 = 2.0 - 2.0 * d2, a2 = 1.0 - d1 + d2;
                const double x = in[i];
                const double y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
                x2 = x1;
                x1 = x;
                y2 = y1;
                y1 = y;
                out[i] = static_cast<float>(y);
            }
            shelf.processInPlace(out, count);
        }
    };
    ObsessiveDriveToneStage stage(kLength, kUpRate);
    Network network;
    const std::vector<float> in = noise(kLength * 120, 23, 0.5f);
    std::vector<float> got(kLength), want(kLength);
    for (int chunk = 0; chunk < 120; ++chunk) {
        const auto both = [&](auto set) {
            set(stage);
            set(network);
        };
        if (chunk == 0) {
            both([](auto& t) { t.setFilter(0); });
            both([](auto& t) { t.setTone(0.5f, true); });
            both([](auto& t) { t.setVolume(1.0f, true); });
        } else if (chunk == 40) {
            both([](auto& t) { t.setTone(0.9f, false); });
        } else if (chunk == 41) {
            both([](auto& t) { t.setVolume(0.6f, false); });
        } else if (chunk == 70) {
            both([](auto& t) { t.setFilter(1); });
            both([](auto& t) { t.setTone(0.2f, false); });
        } else if (chunk == 100) {
            both([](auto& t) { t.setVolume(0.2f, true); });
        }
        const float* x = in.data() + chunk * kLength;
        stage.process(x, got.data(), kLength);
        network.run(x, want.data(), kLength);
        ASSERT_EQ(got, want) << "chunk " << chunk;
    }
}

// Until the filter switch and the knobs are set the network's components are 0: blend 1 is silent.
TEST(ObsessiveDrive, SilentBeforeTheComponentsAreSet) {
    auto drive = std::make_shared<ObsessiveDrive>(kBlock, kRate);
    drive->setBlend(1.0f, true);
    EXPECT_EQ(peakOf(runBlocks(stereoRun(drive, kBlock), sine(440.0f, 0.5f, kBlock * 20), kBlock)), 0.0f);
}

// Knobs above 1 act as 1, below 0 and NaN as 0; a NaN blend as 0 and an infinite one as 1.
TEST(ObsessiveDrive, KnobEndsAgree) {
    const std::vector<float> in = noise(kBlock * 40, 3, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(runOf({3.0f, 2.0f, 1e30f, 1, inf}, in), runOf({1.0f, 1.0f, 1.0f, 1, 1.0f}, in));
    EXPECT_EQ(runOf({nan, -1.0f, nan, 0, nan}, in), runOf({0.0f, 0.0f, 0.0f, 0, 0.0f}, in));
    // A NaN tone is 0 in either voicing (in HP it also sets c2), heard on the processed path.
    for (const int filter : {0, 1}) {
        EXPECT_EQ(runOf({0.6f, nan, 0.8f, filter, 1.0f}, in), runOf({0.6f, 0.0f, 0.8f, filter, 1.0f}, in)) << filter;
    }
    // The dry level takes the volume knob itself, so its ends are heard on the dry path alone (blend
    // 0): past 1 the input passes at 1, below 0 at 0; the drive below 0 acts as 0 on the processed one.
    EXPECT_EQ(runOf({0.7f, 0.4f, 1e30f, 1, 0.0f}, in), runOf({0.7f, 0.4f, 1.0f, 1, 0.0f}, in));
    EXPECT_EQ(runOf({0.7f, 0.4f, 4.0f, 1, 0.0f}, in), runOf({0.7f, 0.4f, 1.0f, 1, 0.0f}, in));
    EXPECT_EQ(runOf({-2.0f, 0.4f, 0.8f, 1, 1.0f}, in), runOf({0.0f, 0.4f, 0.8f, 1, 1.0f}, in));
    for (const auto& [knob, held] : {std::pair{-0.5f, 0.0f}, std::pair{1.5f, 1.0f}}) {
        ObsessiveDrive drive(kBlock, kRate);
        drive.setVolume(knob, false);
        EXPECT_EQ(drive.getDryLevelSmoother().getTarget(), held) << knob;
    }
}

// The blend is not held to 0..1: outside it the same line goes on, 3 taking 3 of the processed
// signal and -2 of the dry one, -1 twice the dry one less the processed, bit for bit (the mix is the
// last step, so the two paths it mixes are those of the runs at 0 and 1).
TEST(ObsessiveDrive, BlendGoesOnAlongItsLineOutsideZeroToOne) {
    const std::vector<float> in = noise(kBlock * 40, 7, 0.3f);
    const std::vector<float> dry = runOf({0.6f, 0.5f, 0.8f, 1, 0.0f}, in);
    const std::vector<float> wet = runOf({0.6f, 0.5f, 0.8f, 1, 1.0f}, in);
    for (const float blend : {3.0f, -1.0f}) {
        const std::vector<float> out = runOf({0.6f, 0.5f, 0.8f, 1, blend}, in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(out[i], (1.0f - blend) * dry[i] + blend * wet[i]) << blend << " " << i;
        }
    }
}

TEST(ObsessiveDrive, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.7f, 0.3f, 0.9f, 0, 1.0f};
    expectGlideSettles(factoryOf(k, false, false)(kBlock), factoryOf(k, true, false)(kBlock),
                       sine(300.0f, 0.2f, kBlock * 800), 1e-3f);
}

TEST(ObsessiveDrive, SetterFuzzStaysFinite) {
    for (float amplitude : {0.0f, 1.0f}) {
        auto drive = std::make_shared<ObsessiveDrive>(kBlock, kRate);
        expectSetterFuzzStaysFinite(
            stereoRun(drive, kBlock),
            [&](float a, float b, int step) {
                apply(*drive, {a, b, a, step % 2, b}, step % 3 == 0);
            },
            amplitude, 5.0f);
    }
}

// Every flagged knob jumps with the init flag and glides without it.
TEST(ObsessiveDrive, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<ObsessiveDrive>(
        "ObsessiveDrive",
        [](int blockSize) {
            auto d = std::make_shared<ObsessiveDrive>(blockSize, kRate);
            apply(*d, {0.4f, 0.4f, 0.4f, 0, 0.4f}, true);
            return d;
        },
        stereoRun<ObsessiveDrive>, kBlock,
        {{"drive", [](ObsessiveDrive& d, bool f) { d.setDrive(0.9f, f); }},
         {"tone", [](ObsessiveDrive& d, bool f) { d.setTone(0.9f, f); }},
         {"volume", [](ObsessiveDrive& d, bool f) { d.setVolume(0.9f, f); }},
         {"blend", [](ObsessiveDrive& d, bool f) { d.setBlend(0.9f, f); }}});
}

} // namespace
