#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"

#include "dist/BluesBreaker/BluesBreaker.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/UpDownSampler.h"
#include "tables/fitted/BluesBreakerCurves.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/BluesBreakerTables.h"
#include "tables/EndpointList.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// The knob setters and each stage's position setters take the unit's init flag, with which the value
// takes effect at once (and a circuit section starts from a clear history); rev takes the switch
// alone. A form that changes changes what the unit passes.
static_assert(std::is_same_v<decltype(&BluesBreaker::setGain), void (BluesBreaker::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BluesBreaker::setTone), void (BluesBreaker::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BluesBreaker::setVolume), void (BluesBreaker::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BluesBreaker::setRev), void (BluesBreaker::*)(bool)>);
static_assert(std::is_same_v<decltype(&BluesBreakerGainStage::setGain), void (BluesBreakerGainStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BluesBreakerClipper::setGain), void (BluesBreakerClipper::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BluesBreakerToneVolume::setTone), void (BluesBreakerToneVolume::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&BluesBreakerToneVolume::setVolume), void (BluesBreakerToneVolume::*)(float, bool)>);

struct Knobs {
    float gain;
    float tone;
    float volume;
    bool rev;
};

void apply(BluesBreaker& drive, const Knobs& k, bool immediate) {
    drive.setGain(k.gain, immediate);
    drive.setTone(k.tone, immediate);
    drive.setVolume(k.volume, immediate);
    drive.setRev(k.rev);
}

BlockRun runOf(BluesBreaker& drive, int blockSize) {
    return [&drive, blockSize](const float* in, float* out) {
        std::copy(in, in + blockSize, drive.getInputBuffer());
        drive.process(drive.getInputBuffer(), out);
    };
}

std::vector<float> run(const Knobs& k, const std::vector<float>& in, int blockSize = kBlock) {
    BluesBreaker drive(blockSize, kRate);
    apply(drive, k, true);
    return runBlocks(runOf(drive, blockSize), in, blockSize);
}

// The chain is the DC blocker, the selected gain stage and its rails, the diode clipper and the tone
// and volume network, then the sign turned over: built from its public stages with the positions the
// tapers give at these knobs (gain 0.9 is position 1, held below 1 by each stage; tone 29/30 and volume
// 14/15 are 1, held at 0.999 and 0.9999), the same bits come out negated; then while every position
// glides to the tapers' middles, and on past the switch to the other gain stage, which starts clear.
TEST(BluesBreaker, IsItsStagesInOrderWithTheOutputNegated) {
    // The knobs through the pedal's three tapers, as its setters take them.
    TaperPiecewiseLinear gainTaper, toneTaper, volumeTaper;
    gainTaper.init(tables::endpoints(tables::kBluesBreakerGainTaper));
    toneTaper.init(tables::endpoints(tables::kBluesBreakerToneTaper));
    volumeTaper.init(tables::endpoints(tables::kBluesBreakerVolumeTaper));
    constexpr int kBlocks = 90;
    const std::vector<float> in = noise(kBlock * kBlocks, 5, 0.3f);
    BluesBreaker drive(kBlock, kRate);
    apply(drive, {0.9f, 29.0f / 30.0f, 14.0f / 15.0f, false}, true);
    OnePoleLag dc(16.0f, kRate, 0.0f);
    BluesBreakerGainStage stageA(kBlock, kRate, BluesBreakerGainStage::kStageA);
    BluesBreakerGainStage stageB(kBlock, kRate, BluesBreakerGainStage::kStageB);
    BluesBreakerClipper clipper(kBlock, kRate);
    BluesBreakerToneVolume toneVolume(kBlock, kRate);
    for (BluesBreakerGainStage* stage : {&stageA, &stageB}) {
        stage->setGain(0.999f, true);
    }
    clipper.setGain(0.9999f, true);
    toneVolume.setTone(0.999f, true);
    toneVolume.setVolume(0.9999f, true);
    BluesBreakerGainStage* active = &stageA;
    std::vector<float> expected(kBlock), out(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 30) {
            // Gliding from the ends to the middle of the three tapers.
            const Knobs middle{0.4f, 0.3f, 0.6f, false};
            apply(drive, middle, false);
            const float g = gainTaper.calc(middle.gain);
            stageA.setGain(g, false);
            stageB.setGain(g, false);
            clipper.setGain(g, false);
            toneVolume.setTone(toneTaper.calc(middle.tone), false);
            toneVolume.setVolume(volumeTaper.calc(middle.volume), false);
        }
        if (b == 60) {
            // The other gain stage, from a clear state.
            drive.setRev(true);
            stageB.clearState();
            active = &stageB;
        }
        const float* x = in.data() + b * kBlock;
        dc.processHighPass(x, x + kBlock, expected.data());
        active->process(expected.data(), kBlock);
        active->clip(expected.data(), kBlock);
        clipper.process(expected.data(), kBlock);
        toneVolume.process(expected.data(), kBlock);
        runOf(drive, kBlock)(x, out.data());
        for (int i = 0; i < kBlock; ++i) {
            ASSERT_EQ(out[i], -expected[i]) << "block " << b << ", sample " << i;
            // The stages ran in the drive's work buffer; only the negated result went to out.
            ASSERT_EQ(drive.getInputBuffer()[i], expected[i]) << "work buffer, block " << b << ", sample " << i;
        }
    }
}

// The circuit's parts: the gain stage's two sets (rev off, rev on), the tone and volume network's
// components, and the clipper's DC blocker, retuned each block to 142.8 a + 13.2 Hz.
TEST(BluesBreaker, TheCircuitPartsAndTheClipperCornerAreTheirFigures) {
    const struct {
        const BluesBreakerGainStage::Components& parts;
        double c3, r1, r2;
    } stages[] = {{BluesBreakerGainStage::kStageA, 1e-11, 26880.0, 32580.0},
                  {BluesBreakerGainStage::kStageB, 4.7e-11, 4700.0, 3300.0}};
    for (const auto& s : stages) {
        EXPECT_EQ(s.parts.c1, 1e-8);
        EXPECT_EQ(s.parts.c2, 1e-8);
        EXPECT_EQ(s.parts.c3, s.c3);
        EXPECT_EQ(s.parts.r1, s.r1);
        EXPECT_EQ(s.parts.r2, s.r2);
        EXPECT_EQ(s.parts.rp, 100000.0);
    }
    const BluesBreakerToneVolume::Components& tv = BluesBreakerToneVolume::kComponents;
    EXPECT_EQ(tv.c1, 1e-8);
    EXPECT_EQ(tv.c2, 1e-8);
    EXPECT_EQ(tv.c3, 1e-7);
    EXPECT_EQ(tv.r1, 985.0);
    EXPECT_EQ(tv.r2, 6740.0);
    EXPECT_EQ(tv.r3, 1e6);
    EXPECT_EQ(tv.tonePot, 25000.0);
    EXPECT_EQ(tv.volumePot, 100000.0);

    for (const float a : {0.0001f, 0.37f, 0.9999f}) {
        BluesBreakerClipper clipper(kBlock, kRate);
        clipper.setGain(a, true);
        std::vector<float> block(kBlock, 0.1f);
        clipper.process(block.data(), kBlock);
        EXPECT_NEAR(clipper.getDcBlockerHz(), 142.8f * a + 13.2f, 5e-5f) << a;
    }
    // The rails and the diode curves each run at four times the rate through the factor-4 pair of order 10.
    BluesBreakerGainStage stage(kBlock, kRate, BluesBreakerGainStage::kStageA);
    drivetest::expectSamplerOf(stage.getOversampler(), kBlock, 4, 10, "gain stage oversampler");
    BluesBreakerClipper clipper(kBlock, kRate);
    drivetest::expectSamplerOf(clipper.getOversampler(), kBlock, 4, 10, "clipper oversampler");
}

// The diode clipper's block at a held position a: the DC blocker retuned to 142.8 a + 13.2 Hz; 10 a
// split into its whole part h and fraction f; at 4x (repetition, the order-10 anti-imaging filter)
// each sample x becomes v = (1 - f) curve h(|x|) + f curve h+1(|x|), in double, with x's sign (v for
// x > 0, -v otherwise), a magnitude past a curve's range read at the range's end; then the
// anti-aliasing filter and every fourth sample. Position 0.0001 is curve 0 with 0.001 of curve 1,
// 0.37 curves 3 and 4 at 0.7, 0.9999 curve 9 with 0.999 of curve 10. The gain stage's rails run the
// 33-point spline at 4x the same way, past both ends of its domain too: bit for bit.
TEST(BluesBreaker, TheClipperMixesTwoCurvesAndTheRailsRunTheirSplineAt4x) {
    const tables::FittedPiecewiseCubic<8>* const tables[] = {
        &tables::kBluesBreakerClipCurve0, &tables::kBluesBreakerClipCurve1, &tables::kBluesBreakerClipCurve2,
        &tables::kBluesBreakerClipCurve3, &tables::kBluesBreakerClipCurve4, &tables::kBluesBreakerClipCurve5,
        &tables::kBluesBreakerClipCurve6, &tables::kBluesBreakerClipCurve7, &tables::kBluesBreakerClipCurve8,
        &tables::kBluesBreakerClipCurve9, &tables::kBluesBreakerClipCurve10};
    const std::vector<float> in = noise(kBlock * 20, 37, 6.0f);
    const auto atFourTimes = [](UpDownSampler& sampler, float* block, auto shape) {
        std::vector<float> os(4 * kBlock);
        sampler.getUpsampler().upsample(block, os.data(), kBlock, 4);
        sampler.getUpFilter()->process(os.data(), os.data() + os.size(), os.data());
        for (float& x : os) {
            x = shape(x);
        }
        sampler.getDownFilter()->process(os.data(), os.data() + os.size(), os.data());
        sampler.getDownsampler().downsample(os.data(), block, kBlock, 4);
    };
    const struct {
        float position;
        int whole;
        float share;
    } cases[] = {{0.0001f, 0, 0.001f}, {0.37f, 3, 0.7f}, {0.9999f, 9, 0.999f}};
    for (const auto& c : cases) {
        BluesBreakerClipper clipper(kBlock, kRate);
        clipper.setGain(c.position, true);
        OnePoleLag dc(13.2f, kRate, 0.0f);
        UpDownSampler sampler(kBlock, 4, 10);
        const float scaled = 10.0f * c.position;
        const int h = static_cast<int>(scaled);
        const double f = scaled - static_cast<float>(h);
        ASSERT_EQ(h, c.whole) << c.position;
        ASSERT_NEAR(f, c.share, 2e-6) << c.position;
        const auto& lowerTable = *tables[h];
        const auto& upperTable = *tables[h + 1];
        const PiecewiseCubic lower(lowerTable.rows, lowerTable.breakpoints, 1.0f, 0.0f, lowerTable.hi);
        const PiecewiseCubic upper(upperTable.rows, upperTable.breakpoints, 1.0f, 0.0f, upperTable.hi);
        std::vector<float> out = in, expected = in;
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            clipper.process(out.data() + at, kBlock);
            float* block = expected.data() + at;
            dc.setFreqFast(142.8f * c.position + 13.2f);
            dc.processHighPass(block, block + kBlock, block);
            atFourTimes(sampler, block, [&](float x) {
                const float m = std::fabs(x);
                const auto v = static_cast<float>((1.0 - f) * lower.calc(std::fmin(m, lowerTable.hi)) +
                                                  f * upper.calc(std::fmin(m, upperTable.hi)));
                return x > 0.0f ? v : -v;
            });
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(out[i], expected[i]) << "position " << c.position << " sample " << i;
        }
    }
    BluesBreakerGainStage stage(kBlock, kRate, BluesBreakerGainStage::kStageB);
    UpDownSampler sampler(kBlock, 4, 10);
    CubicSpline<33, float> rails(tables::kBluesBreakerRailClipper.rows, tables::kBluesBreakerRailClipper.scale,
                                 tables::kBluesBreakerRailClipper.lo, tables::kBluesBreakerRailClipper.hi);
    std::vector<float> out = in, expected = in;
    for (std::size_t at = 0; at < in.size(); at += kBlock) {
        stage.clip(out.data() + at, kBlock);
        atFourTimes(sampler, expected.data() + at, [&](float x) { return rails.calc(x); });
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(out[i], expected[i]) << "rails, sample " << i;
    }
}

// As built, before any control arrives, each stage sits where its pots are first set: the gain
// stages at wiper 0.5, the clipper at 0.0001 (its DC blocker on 142.8 x 0.0001 + 13.2 Hz), the tone
// and volume pots at 0.5. A stage fresh from construction plays as one given those positions at
// once, and not as one a step away.
TEST(BluesBreaker, StagesStartAtTheirFirstWiperPositions) {
    const std::vector<float> in = sine(330.0f, 0.4f, kBlock * 20);
    const auto play = [&](auto& stage, auto step) {
        std::vector<float> out = in;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            step(stage, out.data() + at);
        }
        return out;
    };
    const auto gainStep = [](BluesBreakerGainStage& s, float* b) { s.process(b, kBlock); };
    const auto clipStep = [](BluesBreakerClipper& s, float* b) { s.process(b, kBlock); };
    const auto toneStep = [](BluesBreakerToneVolume& s, float* b) { s.process(b, kBlock); };
    for (const auto* parts : {&BluesBreakerGainStage::kStageA, &BluesBreakerGainStage::kStageB}) {
        BluesBreakerGainStage fresh(kBlock, kRate, *parts), half(kBlock, kRate, *parts), near(kBlock, kRate, *parts);
        half.setGain(0.5f, true);
        near.setGain(0.45f, true);
        const std::vector<float> out = play(fresh, gainStep);
        EXPECT_EQ(out, play(half, gainStep));
        EXPECT_NE(out, play(near, gainStep));
    }
    BluesBreakerClipper fresh(kBlock, kRate), least(kBlock, kRate), near(kBlock, kRate);
    least.setGain(0.0001f, true);
    near.setGain(0.01f, true);
    const std::vector<float> clipped = play(fresh, clipStep);
    EXPECT_FLOAT_EQ(fresh.getDcBlockerHz(), 142.8f * 0.0001f + 13.2f);
    EXPECT_EQ(clipped, play(least, clipStep));
    EXPECT_NE(clipped, play(near, clipStep));
    BluesBreakerToneVolume network(kBlock, kRate), halves(kBlock, kRate), toneAway(kBlock, kRate),
        volumeAway(kBlock, kRate);
    halves.setTone(0.5f, true);
    halves.setVolume(0.5f, true);
    toneAway.setTone(0.45f, true);
    volumeAway.setVolume(0.45f, true);
    const std::vector<float> shaped = play(network, toneStep);
    EXPECT_EQ(shaped, play(halves, toneStep));
    EXPECT_NE(shaped, play(toneAway, toneStep));
    EXPECT_NE(shaped, play(volumeAway, toneStep));
}

// Each stage's smoothers glide once a block at the block rate through the default 49.73592 Hz: after
// one block a stage sent a new position without immediate plays as one set at once to the position
// that glide reaches in one step (and not as one a 40 Hz glide would reach); the clipper's DC corner
// follows the glide block by block.
TEST(BluesBreaker, EachStageGlidesOnceABlockAtTheDefaultRate) {
    const std::vector<float> in = sine(330.0f, 0.4f, kBlock);
    const auto stepped = [](float from, float to, float cutoffHz, int steps) {
        SmoothedValue s(from, cutoffHz, kRate / kBlock);
        s.setTarget(to);
        float value = from;
        for (int i = 0; i < steps; ++i) {
            value = s.process();
        }
        return value;
    };
    const auto play = [&in](auto& stage) {
        std::vector<float> out = in;
        stage.process(out.data(), kBlock);
        return out;
    };
    const float rates[2] = {SmoothedValue::kDefaultCutoffHz, 40.0f};
    EXPECT_EQ(SmoothedValue::kDefaultCutoffHz, 49.73592f);
    for (const auto* parts : {&BluesBreakerGainStage::kStageA, &BluesBreakerGainStage::kStageB}) {
        BluesBreakerGainStage gliding(kBlock, kRate, *parts);
        gliding.setGain(0.9f, false);
        const std::vector<float> out = play(gliding);
        for (int r = 0; r < 2; ++r) {
            BluesBreakerGainStage set(kBlock, kRate, *parts);
            set.setGain(stepped(0.5f, 0.9f, rates[r], 1), true);
            EXPECT_EQ(out == play(set), r == 0) << "gain stage, glide " << rates[r] << " Hz";
        }
    }
    BluesBreakerClipper clipper(kBlock, kRate);
    clipper.setGain(0.7f, false);
    for (int b = 1; b <= 4; ++b) {
        play(clipper);
        EXPECT_FLOAT_EQ(clipper.getDcBlockerHz(), 142.8f * stepped(0.0001f, 0.7f, rates[0], b) + 13.2f) << b;
        EXPECT_GT(std::fabs(clipper.getDcBlockerHz() - (142.8f * stepped(0.0001f, 0.7f, rates[1], b) + 13.2f)), 1.0f);
    }
    BluesBreakerToneVolume network(kBlock, kRate);
    network.setTone(0.9f, false);
    network.setVolume(0.2f, false);
    const std::vector<float> shaped = play(network);
    for (int r = 0; r < 2; ++r) {
        BluesBreakerToneVolume set(kBlock, kRate);
        set.setTone(stepped(0.5f, 0.9f, rates[r], 1), true);
        set.setVolume(stepped(0.5f, 0.2f, rates[r], 1), true);
        EXPECT_EQ(shaped == play(set), r == 0) << "tone and volume, glide " << rates[r] << " Hz";
    }
}

// Each receiving stage holds the wiper position it is handed before smoothing it: the gain stages and
// the tone pot within 0.001..0.999, the clipper within 0.0001..0.9999, the volume pot within
// 0.00001..0.9999. A position beyond a hold sounds as the hold itself, and one just inside the hold
// as itself.
TEST(BluesBreaker, StagesHoldTheWiperPositionsTheyAreHanded) {
    struct Case {
        const char* what;
        float handed, held, inside;
    };
    const std::vector<float> in = noise(kBlock * 8, 23, 0.5f);
    const auto through = [&in](auto&& set, auto&& process) {
        std::vector<float> out(in);
        set();
        for (std::size_t start = 0; start < out.size(); start += kBlock) {
            process(out.data() + start);
        }
        return out;
    };
    for (const Case& c :
         {Case{"gain stage", 1.0f, 0.999f, 0.9989f}, Case{"gain stage", 0.0f, 0.001f, 0.0011f},
          Case{"clipper", 1.0f, 0.9999f, 0.9998f}, Case{"clipper", 0.0f, 0.0001f, 0.00011f},
          Case{"tone", 1.0f, 0.999f, 0.9989f}, Case{"tone", 0.0f, 0.001f, 0.0011f},
          Case{"volume", 1.0f, 0.9999f, 0.9998f}, Case{"volume", 0.0f, 0.00001f, 0.000011f}}) {
        std::vector<float> outs[3];
        for (int k = 0; k < 3; ++k) {
            const float position = k == 0 ? c.handed : (k == 1 ? c.held : c.inside);
            const std::string what = c.what;
            if (what == "gain stage") {
                BluesBreakerGainStage stage(kBlock, kRate, BluesBreakerGainStage::kStageA);
                outs[k] = through([&] { stage.setGain(position, true); }, [&](float* b) { stage.process(b, kBlock); });
            } else if (what == "clipper") {
                BluesBreakerClipper clipper(kBlock, kRate);
                outs[k] =
                    through([&] { clipper.setGain(position, true); }, [&](float* b) { clipper.process(b, kBlock); });
            } else {
                BluesBreakerToneVolume network(kBlock, kRate);
                outs[k] = through(
                    [&] {
                        if (what == "tone") {
                            network.setTone(position, true);
                        } else {
                            network.setVolume(position, true);
                        }
                    },
                    [&](float* b) { network.process(b, kBlock); });
            }
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(outs[0][i], outs[1][i]) << c.what << " handed " << c.handed << ", sample " << i;
        }
        EXPECT_NE(outs[2], outs[1]) << c.what << " just inside its hold, at " << c.inside;
    }
}

// An immediate setting also clears the circuit section's history: after a loud run, a gain stage sent
// its gain position again at once, or the tone and volume network its tone or its volume, plays as a
// fresh one given the same positions at once; the same setting made gliding keeps the history.
TEST(BluesBreaker, AnImmediateSettingClearsItsSectionsHistory) {
    const std::vector<float> loud = noise(kBlock * 10, 43, 1.0f);
    const std::vector<float> in = noise(kBlock * 10, 44, 0.3f);
    const auto play = [](auto& stage, const std::vector<float>& signal) {
        std::vector<float> out = signal;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            stage.process(out.data() + at, kBlock);
        }
        return out;
    };
    for (const bool immediate : {true, false}) {
        for (const auto* parts : {&BluesBreakerGainStage::kStageA, &BluesBreakerGainStage::kStageB}) {
            BluesBreakerGainStage used(kBlock, kRate, *parts), fresh(kBlock, kRate, *parts);
            used.setGain(0.3f, true);
            play(used, loud);
            used.setGain(0.3f, immediate);
            fresh.setGain(0.3f, true);
            EXPECT_EQ(play(used, in) == play(fresh, in), immediate) << "gain stage, immediate " << immediate;
        }
        for (const bool tone : {true, false}) {
            BluesBreakerToneVolume used(kBlock, kRate), fresh(kBlock, kRate);
            for (BluesBreakerToneVolume* network : {&used, &fresh}) {
                network->setTone(0.4f, true);
                network->setVolume(0.6f, true);
            }
            play(used, loud);
            if (tone) {
                used.setTone(0.4f, immediate);
            } else {
                used.setVolume(0.6f, immediate);
            }
            EXPECT_EQ(play(used, in) == play(fresh, in), immediate)
                << (tone ? "tone" : "volume") << ", immediate " << immediate;
        }
    }
}

// Both circuit stages run their section in this form: each coefficient of the bilinear transform
// (K = 2 fs, K^2, K^3) formed term by term, then y = (b0 x + b1 x1 + b2 x2 + b3 x3 - a1 y1 - a2 y2 -
// a3 y3) / a0 in double, stored as float, the history carried across blocks: bit for bit.
TEST(BluesBreaker, CircuitStagesRunTheBilinearSectionAsWritten) {
    using Poly = std::array<double, 4>;
    const double k = 2.0 * static_cast<double>(kRate);
    const double k2 = k * k;
    const double k3 = k2 * k;
    const auto digital = [&](const Poly& p) {
        return Poly{p[0] + p[1] * k + p[2] * k2 + p[3] * k3, 3.0 * p[0] + p[1] * k - p[2] * k2 - 3.0 * p[3] * k3,
                    3.0 * p[0] - p[1] * k - p[2] * k2 + 3.0 * p[3] * k3, p[0] - p[1] * k + p[2] * k2 - p[3] * k3};
    };
    const auto smoothed = [](float position) {
        SmoothedValue s(0.5f, SmoothedValue::kDefaultCutoffHz, kRate / kBlock);
        s.setImmediate(position);
        return static_cast<double>(s.process());
    };
    // The blocks through the section n / d in that form, against what the stage made of them.
    const auto expectSection = [](const Poly& b, const Poly& a, const std::vector<float>& in,
                                  const std::vector<float>& out, const char* what) {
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
            ASSERT_EQ(out[i], static_cast<float>(y)) << what << " sample " << i;
        }
    };
    constexpr int kBlocks = 1000;
    std::vector<float> in = noise(kBlocks * kBlock, 17, 0.6f);
    in[0] = 1.0f;
    const auto runBlocks = [](auto& stage, std::vector<float>& block) {
        for (int i = 0; i < kBlocks; ++i) {
            stage.process(block.data() + i * kBlock, kBlock);
        }
    };

    struct StageCase {
        BluesBreakerGainStage::Components parts;
        float position;
        const char* name;
    };
    for (const StageCase& c : {StageCase{BluesBreakerGainStage::kStageA, 0.37f, "stage A"},
                               StageCase{BluesBreakerGainStage::kStageB, 0.999f, "stage B"}}) {
        BluesBreakerGainStage stage(kBlock, kRate, c.parts);
        stage.setGain(c.position, true);
        std::vector<float> out = in;
        runBlocks(stage, out);
        const double m = smoothed(c.position);
        const auto& p = c.parts;
        const double p3 = p.c1 * p.c2 * p.c3 * p.r1 * p.r2 * p.rp * m;
        const Poly n{1.0, p.r2 * p.c1 + p.r1 * p.c1 + p.r1 * p.c2 + p.rp * m * (p.c2 + p.c3),
                     p.c1 * p.c2 * p.r1 * p.r2 +
                         p.rp * m *
                             (p.c1 * p.c2 * p.r2 + p.c1 * p.c2 * p.r1 + p.c1 * p.c3 * p.r1 + p.c1 * p.c3 * p.r2 +
                              p.c2 * p.c3 * p.r1),
                     p3};
        const Poly d{1.0, p.r2 * p.c1 + p.r1 * p.c1 + p.r1 * p.c2 + p.rp * m * p.c3,
                     p.c1 * p.c2 * p.r1 * p.r2 + p.rp * m * (p.c1 * p.c3 * p.r1 + p.c1 * p.c3 * p.r2 + p.c2 * p.c3 * p.r1),
                     p3};
        expectSection(digital(n), digital(d), in, out, c.name);
    }

    BluesBreakerToneVolume toneVolume(kBlock, kRate);
    toneVolume.setTone(0.3f, true);
    toneVolume.setVolume(0.7f, true);
    std::vector<float> out = in;
    runBlocks(toneVolume, out);
    const double t = smoothed(0.3f);
    const double v = smoothed(0.7f);
    // Each power is formed before its factor multiplies it: 1000 v^2 is 1000 (v v), not (1000 v) v.
    const double t2 = t * t;
    const double v2 = v * v;
    const Poly d{132725.0 - 25000.0 * t,
                 13332.96139 + 1327.25 * v - 1000.0 * v2 - 2518.50375 * t - 250.0 * t * v - 6.25 * t2,
                 6.04789029 + 0.60461389 * v - 0.5871 * v2 - 1.84387875 * t - 0.1850375 * t * v + 0.25 * t * v2 -
                     0.63125 * t2 - 0.0625 * t2 * v,
                 1.751389e-4 * (1.0 + 0.1 * v - 0.1 * v2) + 6.49625e-4 * (t + 0.1 * t * v - 0.1 * t * v2) -
                     6.25e-4 * (t2 + 0.1 * t2 * v - 0.1 * t2 * v2)};
    expectSection(digital({0.0, 10000.0 * v, 2.5 * t * v, 0.0}), digital(d), in, out, "tone and volume");
}

// Bounded for any level, silent after silence, no DC through, and volume 0 nearly mutes.
TEST(BluesBreaker, OutputIsBoundedSettlesToSilenceAndPassesNoDc) {
    struct Case {
        Knobs knobs;
        float amplitude;
        float bound;
    };
    for (const Case& c :
         {Case{{0.5f, 0.5f, 1.0f, false}, 100.0f, 8.0f}, Case{{1.0f, 1.0f, 1.0f, true}, 100.0f, 8.0f},
          Case{{0.0f, 0.0f, 1.0f, false}, 1.0f, 8.0f}, Case{{1.0f, 0.5f, 0.0f, false}, 100.0f, 0.01f}}) {
        std::vector<float> in = sine(220.0f, c.amplitude, kBlock * 200);
        in.resize(in.size() + kBlock * 1000, 0.0f); // the network settles with a time constant of about 0.1 s
        const std::vector<float> out = run(c.knobs, in);
        ASSERT_TRUE(allFinite(out));
        EXPECT_LT(peakOf(out), c.bound) << c.knobs.gain << " " << c.amplitude;
        EXPECT_LT(peakOf(out, out.size() - kBlock), 1e-4f) << c.knobs.gain;
    }
    const std::vector<float> dc = run({0.7f, 0.5f, 1.0f, false}, std::vector<float>(kBlock * 1000, 0.5f));
    EXPECT_LT(peakOf(dc, dc.size() - kBlock), 1e-3f);
}

// More gain, more drive: the output level of a quiet sine rises with the gain knob.
TEST(BluesBreaker, TheGainKnobRaisesTheLevelOfAQuietSine) {
    float previous = 0.0f;
    for (float gain : {0.0f, 0.3f, 0.6f, 0.9f}) {
        const std::vector<float> out = run({gain, 0.5f, 1.0f, false}, sine(500.0f, 0.01f, kBlock * 100));
        const float level = toneAmplitude(out, 500.0f, out.size() / 2);
        EXPECT_GT(level, previous) << gain;
        previous = level;
    }
}

// Immediate knobs jump, gliding ones reach the same place later; one 13-sample block equals
// thirteen one-sample blocks once the controls are at rest.
TEST(BluesBreaker, ImmediateJumpsGlidingSettlesAndOddBlocksMatchSingleSamples) {
    const std::vector<float> in = noise(13 * 400, 9, 0.2f);
    const Knobs knobs{0.6f, 0.3f, 0.8f, true};
    const std::vector<float> thirteen = run(knobs, in, 13);
    const std::vector<float> single = run(knobs, in, 1);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_NEAR(thirteen[i], single[i], 1e-5f) << i;
    }

    BluesBreaker gliding(kBlock, kRate);
    apply(gliding, {0.0f, 0.5f, 0.0f, false}, true);
    apply(gliding, {0.6f, 0.3f, 0.8f, false}, false);
    BluesBreaker jumped(kBlock, kRate);
    apply(jumped, {0.6f, 0.3f, 0.8f, false}, true);
    const std::vector<float> signal = noise(kBlock * 300, 2, 0.2f);
    const std::vector<float> glided = runBlocks(runOf(gliding, kBlock), signal, kBlock);
    const std::vector<float> direct = runBlocks(runOf(jumped, kBlock), signal, kBlock);
    EXPECT_LT(std::fabs(glided[10]), 0.5f * peakOf(direct, 0) + 1e-6f);
    EXPECT_LT(std::fabs(glided[0] - direct[0]) + std::fabs(glided[kBlock] - direct[kBlock]), 10.0f);
    for (std::size_t i = signal.size() - kBlock; i < signal.size(); ++i) {
        ASSERT_NEAR(glided[i], direct[i], 1e-3f) << i;
    }
}

// Rev selects the second gain stage, and the stage taking over starts from a clear history (its
// network and its oversampling filters): Rev on a second time clears nothing (the output runs on
// exactly as without the call), and back to off clears the first stage, so that what it heard
// before the switches leaves no trace.
TEST(BluesBreaker, RevClearsTheNewlySelectedStageOnceOnSelection) {
    const Knobs knobs{0.8f, 0.5f, 0.8f, false};
    std::vector<float> loud(kBlock * 40);
    for (std::size_t i = 0; i < loud.size(); ++i) {
        loud[i] = 0.9f * std::sin(2.0f * 3.14159265f * 110.0f * static_cast<float>(i) / kRate);
    }
    const std::vector<float> silence(kBlock * 700, 0.0f);

    BluesBreaker once(kBlock, kRate);
    BluesBreaker twice(kBlock, kRate);
    for (BluesBreaker* drive : {&once, &twice}) {
        apply(*drive, knobs, true);
        drive->setRev(true);
        runBlocks(runOf(*drive, kBlock), loud, kBlock);
    }
    twice.setRev(true);
    EXPECT_EQ(runBlocks(runOf(twice, kBlock), silence, kBlock), runBlocks(runOf(once, kBlock), silence, kBlock));

    // The first stage loud or quiet, then the second on silence until all else has forgotten the
    // difference, then back to the first: it answers alike, whatever it heard before.
    std::vector<std::vector<float>> afterSwitch;
    const std::vector<float>* const histories[] = {&loud, &silence};
    for (const std::vector<float>* before : histories) {
        BluesBreaker drive(kBlock, kRate);
        apply(drive, knobs, true);
        runBlocks(runOf(drive, kBlock), *before, kBlock);
        drive.setRev(true);
        runBlocks(runOf(drive, kBlock), silence, kBlock);
        drive.setRev(false);
        afterSwitch.push_back(runBlocks(runOf(drive, kBlock), loud, kBlock));
    }
    float worst = 0.0f;
    for (std::size_t i = 0; i < loud.size(); ++i) {
        worst = std::max(worst, std::fabs(afterSwitch[0][i] - afterSwitch[1][i]));
    }
    EXPECT_LT(worst, 1e-6f);
}

// A gain glide handed out while the first stage plays reaches the second stage as a target only: the
// stage not selected is never run, so its smoother stands where it was set until rev selects it, and
// from there it glides once a block (it does not take over at the point the first stage's glide had
// reached). The chain built from its public stages, the second one stepped only once selected, gives
// the same signal negated.
TEST(BluesBreaker, TheStageNotSelectedHoldsItsGainUntilRevSelectsIt) {
    const std::vector<float> in = noise(kBlock * 30, 11, 0.3f);
    BluesBreaker drive(kBlock, kRate);
    apply(drive, Knobs{0.9f, 29.0f / 30.0f, 14.0f / 15.0f, false}, true); // stages at 0.999, clipper 0.9999
    drive.setGain(0.0f, false);                                            // stages to 0.001, clipper 0.0001
    std::vector<float> out(in.size());
    const auto play = [&](BluesBreaker& d, std::size_t from, std::size_t to) {
        for (std::size_t start = from; start < to; start += kBlock) {
            std::copy(in.data() + start, in.data() + start + kBlock, d.getInputBuffer());
            d.process(d.getInputBuffer(), out.data() + start);
        }
    };
    play(drive, 0, 10 * kBlock);
    drive.setRev(true);
    play(drive, 10 * kBlock, in.size());

    OnePoleLag dc(16.0f, kRate, 0.0f);
    BluesBreakerGainStage stageA(kBlock, kRate, BluesBreakerGainStage::kStageA);
    BluesBreakerGainStage stageB(kBlock, kRate, BluesBreakerGainStage::kStageB);
    BluesBreakerClipper clipper(kBlock, kRate);
    BluesBreakerToneVolume toneVolume(kBlock, kRate);
    for (BluesBreakerGainStage* stage : {&stageA, &stageB}) {
        stage->setGain(0.999f, true);
        stage->setGain(0.001f, false);
    }
    clipper.setGain(0.9999f, true);
    clipper.setGain(0.0001f, false);
    toneVolume.setTone(0.999f, true);
    toneVolume.setVolume(0.9999f, true);
    stageB.clearState();
    std::vector<float> expected(in);
    for (std::size_t start = 0; start < in.size(); start += kBlock) {
        BluesBreakerGainStage& stage = start < 10 * kBlock ? stageA : stageB;
        float* block = expected.data() + start;
        dc.processHighPass(block, block + kBlock, block);
        stage.process(block, kBlock);
        stage.clip(block, kBlock);
        clipper.process(block, kBlock);
        toneVolume.process(block, kBlock);
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_FLOAT_EQ(out[i], -expected[i]) << "sample " << i;
    }
}

// As built the first gain stage (rev off) is the active one: a drive never sent rev plays as one sent
// rev off, and not as one sent rev on.
TEST(BluesBreaker, TheFirstGainStageIsActiveAsBuilt) {
    const std::vector<float> in = noise(kBlock * 20, 47, 0.4f);
    const auto play = [&in](int rev) {
        BluesBreaker drive(kBlock, kRate);
        drive.setGain(0.7f, true);
        drive.setTone(0.5f, true);
        drive.setVolume(0.8f, true);
        if (rev >= 0) {
            drive.setRev(rev == 1);
        }
        return runBlocks(runOf(drive, kBlock), in, kBlock);
    };
    const std::vector<float> neverSent = play(-1);
    EXPECT_EQ(neverSent, play(0));
    EXPECT_NE(neverSent, play(1));
}

// A NaN knob is clamped as it comes and its taper reads it as knob 0: the drive plays as one set to
// 0, not as one that kept its last position.
TEST(BluesBreaker, ANanKnobPlaysAsKnobZero) {
    const std::vector<float> in = sine(220.0f, 0.5f, kBlock * 40);
    const Knobs start{0.7f, 0.6f, 0.8f, false};
    struct Case {
        const char* knob;
        void (BluesBreaker::*set)(float, bool);
    };
    const Case cases[] = {{"gain", &BluesBreaker::setGain},
                          {"tone", &BluesBreaker::setTone},
                          {"volume", &BluesBreaker::setVolume}};
    for (const Case& c : cases) {
        const auto play = [&](float value) {
            BluesBreaker drive(kBlock, kRate);
            apply(drive, start, true);
            (drive.*c.set)(value, true);
            return runBlocks(runOf(drive, kBlock), in, kBlock);
        };
        EXPECT_EQ(play(std::nanf("")), play(0.0f)) << c.knob;
    }
}

// A knob past either end plays as the knob's clamp: the gain knob within 0.00001..0.9999, tone and
// volume within 0..1.
TEST(BluesBreaker, KnobsPastTheirEndsPlayAsTheirClamps) {
    const std::vector<float> in = sine(220.0f, 0.5f, kBlock * 40);
    const Knobs start{0.7f, 0.6f, 0.8f, false};
    const struct {
        const char* knob;
        void (BluesBreaker::*set)(float, bool);
        float beyond, clamp;
    } cases[] = {
        {"gain", &BluesBreaker::setGain, 2.0f, 0.9999f},  {"gain", &BluesBreaker::setGain, -1.0f, 0.00001f},
        {"tone", &BluesBreaker::setTone, 1.5f, 1.0f},     {"tone", &BluesBreaker::setTone, -0.5f, 0.0f},
        {"volume", &BluesBreaker::setVolume, 2.0f, 1.0f}, {"volume", &BluesBreaker::setVolume, -1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const auto play = [&](float value) {
            BluesBreaker drive(kBlock, kRate);
            apply(drive, start, true);
            (drive.*c.set)(value, true);
            return runBlocks(runOf(drive, kBlock), in, kBlock);
        };
        EXPECT_EQ(play(c.beyond), play(c.clamp)) << c.knob << " " << c.beyond;
    }
}

TEST(BluesBreaker, SetterFuzzStaysFiniteAndProcessAllocatesNothing) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const float values[] = {nan, -inf, inf, -1.0f, 0.0f, 0.5f, 1.0f, 3.0f};
    BluesBreaker drive(kBlock, kRate);
    const BlockRun block = runOf(drive, kBlock);
    const std::vector<float> in = sine(110.0f, 10.0f, kBlock);
    std::vector<float> out(kBlock);
    int step = 0;
    for (float a : values) {
        for (float b : values) {
            drive.setGain(a, step % 2 == 0);
            drive.setTone(b, step % 3 == 0);
            drive.setVolume(a, step % 5 == 0);
            drive.setRev(step % 4 < 2);
            ++step;
            AllocationCounter allocations;
            block(in.data(), out.data());
            ASSERT_EQ(allocations.count(), 0u);
            ASSERT_TRUE(allFinite(out)) << a << " " << b;
            ASSERT_LT(peakOf(out), 8.0f) << a << " " << b;
        }
    }
}

// Every knob jumps with the init flag and glides without it.
TEST(BluesBreaker, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<BluesBreaker>(
        "BluesBreaker",
        [](int blockSize) {
            auto d = std::make_shared<BluesBreaker>(blockSize, kRate);
            d->setGain(0.4f, true);
            d->setTone(0.4f, true);
            d->setVolume(0.4f, true);
            return d;
        },
        monoIntoRun<BluesBreaker>, kBlock,
        {{"Gain", [](BluesBreaker& d, bool f) { d.setGain(0.9f, f); }},
         {"Tone", [](BluesBreaker& d, bool f) { d.setTone(0.9f, f); }},
         {"Volume", [](BluesBreaker& d, bool f) { d.setVolume(0.9f, f); }}});
}

} // namespace
