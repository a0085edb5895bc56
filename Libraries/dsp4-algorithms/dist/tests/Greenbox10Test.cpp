#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/SVLowShelf.h"

#include "dist/Greenbox10/Greenbox10.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/EndpointList.h"
#include "tables/GreenboxTables.h"
#include "tables/fitted/Greenbox10Curves.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// Drive, tone, level and blend take the unit's init flag; the bass switch its position alone (it
// always glides), as do the clip stage's; the clip stage's drive takes the tapered and the raw knob
// and the flag, the tone network's tone and level the position and the flag.
static_assert(std::is_same_v<decltype(&Greenbox10::setDrive), void (Greenbox10::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Greenbox10::setTone), void (Greenbox10::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Greenbox10::setLevel), void (Greenbox10::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Greenbox10::setBlend), void (Greenbox10::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Greenbox10::setBassMode), void (Greenbox10::*)(int)>);
static_assert(std::is_same_v<decltype(&Greenbox10::processMono), void (Greenbox10::*)(const float*, float*)>);
static_assert(std::is_same_v<decltype(&Greenbox10ClipStage::setDrive), void (Greenbox10ClipStage::*)(float, float, bool)>);
static_assert(std::is_same_v<decltype(&Greenbox10ClipStage::setBassMode), void (Greenbox10ClipStage::*)(int)>);
static_assert(std::is_same_v<decltype(&Greenbox10DriveFilter::setDrive), void (Greenbox10DriveFilter::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Greenbox10DriveFilter::setBassMode), void (Greenbox10DriveFilter::*)(int)>);
static_assert(std::is_same_v<decltype(&Greenbox10ToneStage::setTone), void (Greenbox10ToneStage::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Greenbox10ToneStage::setLevel), void (Greenbox10ToneStage::*)(float, bool)>);

// The drive section runs a whole block per call. A constant input settles back near itself: the
// feedback network blocks DC, so the limited feedback is only the curves' small value at 0 (at most
// about 0.004), and above drive 0.7 the low shelf is flat.
TEST(Greenbox10, ClipStagePassesASettledConstantThroughWholeBlocks) {
    Greenbox10ClipStage stage(kBlock, 48000.0f);
    stage.setBassMode(0);
    stage.setDrive(1.0f, 1.0f, true);
    std::vector<float> block(kBlock);
    for (const float level : {0.0f, 0.1f, 0.5f, -0.5f}) {
        for (int b = 0; b < 400; ++b) {
            std::fill(block.begin(), block.end(), level);
            stage.process(block.data());
        }
        for (const float y : block) {
            EXPECT_NEAR(y, level, 0.03f * std::fabs(level) + 0.0045f) << level;
        }
    }
}

// The drive section's block step against its parts: five times up (order-10 filters), the feedback
// network, the morphing curve taken from the input, the output curve, back down, then the low shelf
// at the tapers of the raw drive, which glides with 3.2 ms once a block (from 0.2 to 0.9, where the
// shelf runs out flat). At the ends of the drive the network takes 0.001 and 0.999 while the morph
// and the shelf still take the raw 0 and 1 (curve 0 with its neighbour's share 0, then curve 10 alone).
TEST(Greenbox10, TheClipStageRunsItsStepsAndItsShelfGlidesWithTheRawDrive) {
    constexpr float kFs = 48000.0f;
    const struct {
        float tapered, raw, held;                // as set at once
        float laterTapered, laterRaw, laterHeld; // gliding from block 10
    } cases[] = {{0.3f, 0.2f, 0.3f, 0.99f, 0.9f, 0.99f}, {0.0f, 0.0f, 0.001f, 1.0f, 1.0f, 0.999f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        Greenbox10ClipStage stage(kBlock, kFs);
        // As built, before any block tunes it: the shelf at -6 dB, 75 Hz, Q 0.6.
        EXPECT_NEAR(stage.getLowShelf().getGainDb(), -6.0f, 5e-6f);
        EXPECT_EQ(stage.getLowShelf().getFreq(), 75.0f);
        EXPECT_EQ(stage.getLowShelf().getQ(), 0.6f);
        Greenbox10DriveFilter network(5 * kBlock, 5.0f * kFs);
        Greenbox10Clipper clipper(5 * kBlock, 5.0f * kFs);
        UpDownSampler sampler(kBlock, 5, 10);
        stage.setBassMode(1);
        network.setBassMode(1);
        stage.setDrive(c.tapered, c.raw, true);
        network.setDrive(c.held, true);
        clipper.setMorph(c.raw);
        const auto taper = [](const auto& points) {
            TaperPiecewiseLinear t;
            t.init(tables::endpoints(points));
            return t;
        };
        const TaperPiecewiseLinear gainDb = taper(tables::kGreenbox10LowShelfGain),
                                   hz = taper(tables::kGreenbox10LowShelfFrequency),
                                   q = taper(tables::kGreenbox10LowShelfQ);
        SmoothedValue raw(c.raw, TimeConstantSec{0.0032f}, kFs / kBlock);
        SVLowShelf shelf(-6.0f, 75.0f, 0.6f, kFs);
        const std::vector<float> in = noise(kBlock * 40, 77, 0.4f);
        std::vector<float> block(kBlock), up(5 * kBlock), limited(5 * kBlock);
        for (int b = 0; b < 40; ++b) {
            if (b == 10) {
                stage.setDrive(c.laterTapered, c.laterRaw, false);
                network.setDrive(c.laterHeld, false);
                clipper.setMorph(c.laterRaw);
                raw.setTarget(c.laterRaw, false);
            }
            std::copy_n(in.begin() + b * kBlock, kBlock, block.begin());
            std::vector<float> expected = block;
            stage.process(block.data());
            sampler.getUpsampler().upsample(expected.data(), up.data(), kBlock, 5);
            sampler.getUpFilter()->process(up.data(), up.data() + up.size(), up.data());
            network.process(up.data(), limited.data(), 5 * kBlock);
            clipper.processMorph(limited.data(), 5 * kBlock);
            for (std::size_t j = 0; j < up.size(); ++j) {
                up[j] = up[j] - limited[j];
            }
            clipper.processOutput(up.data(), 5 * kBlock);
            sampler.getDownFilter()->process(up.data(), up.data() + up.size(), up.data());
            sampler.getDownsampler().downsample(up.data(), expected.data(), kBlock, 5);
            const float d = raw.process();
            shelf.setAllParameters(gainDb.calc(d), hz.calc(d), q.calc(d));
            for (int i = 0; i < kBlock; ++i) {
                ASSERT_EQ(block[i], shelf.processSample(expected[i])) << "block " << b << " sample " << i;
            }
        }
    }
}

struct Knobs {
    float drive;
    float tone;
    float level;
    float blend;
    int bassMode;
};

void apply(Greenbox10& drive, const Knobs& k, bool immediate) {
    drive.setDrive(k.drive, immediate);
    drive.setTone(k.tone, immediate);
    drive.setLevel(k.level, immediate);
    drive.setBlend(k.blend, immediate);
    drive.setBassMode(k.bassMode);
}

// The bass capacitor always glides: each run starts after a second of silence.
Factory factoryOf(const Knobs& k, bool immediate = true) {
    return [k, immediate](int blockSize) {
        auto drive = std::make_shared<Greenbox10>(blockSize, kRate);
        apply(*drive, k, immediate);
        const BlockRun run = stereoRun(drive, blockSize);
        if (immediate) {
            warmUp(run, blockSize);
        }
        return run;
    };
}

// The drive network and the tone network run their sections in this form: each bilinear coefficient
// (K = 2 fs, K^2, K^3) formed term by term, then y = (b0 x + b1 x1 + b2 x2 + b3 x3 - a1 y1 - a2 y2 -
// a3 y3) / a0 in double, stored as float, the history carried across blocks: bit for bit.
TEST(Greenbox10, NetworksRunTheBilinearSectionAsWritten) {
    using Poly = std::array<double, 4>;
    constexpr int kBlocks = 1000;
    const double k = 2.0 * static_cast<double>(kRate);
    const double k2 = k * k;
    const double k3 = k2 * k;
    const auto digital = [&](const Poly& p) {
        return Poly{p[0] + p[1] * k + p[2] * k2 + p[3] * k3, 3.0 * p[0] + p[1] * k - p[2] * k2 - 3.0 * p[3] * k3,
                    3.0 * p[0] - p[1] * k - p[2] * k2 + 3.0 * p[3] * k3, p[0] - p[1] * k + p[2] * k2 - p[3] * k3};
    };
    const auto smoothed = [](float target, bool immediate) {
        SmoothedValue s(kRate / kBlock);
        s.setTarget(target, immediate);
        return s.process();
    };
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
    std::vector<float> in = noise(kBlocks * kBlock, 23, 0.6f);
    in[0] = 1.0f;

    // The drive network at a held drive of 0.4; the bass capacitance glides from 0 towards 47 nF, so
    // the first block's design is the one the network keeps only if nothing steps it again: the
    // whole signal goes through one call of process (one step, one design).
    // The bass switch's capacitances: 47 nF "Stock", 69 nF "Bass+", 115 nF "Bass++" (and any other
    // value).
    const struct {
        int mode;
        float farad;
    } bass[] = {{0, 4.7e-8f}, {1, 6.9e-8f}, {2, 1.15e-7f}, {5, 1.15e-7f}, {-1, 1.15e-7f}};
    for (const auto& c : bass) {
        Greenbox10DriveFilter drive(kBlock, kRate);
        drive.setDrive(0.4f, true);
        drive.setBassMode(c.mode);
        std::vector<float> driven(in.size());
        drive.process(in.data(), driven.data(), static_cast<int>(in.size()));
        const double alpha = smoothed(0.4f, true);
        const double cb = smoothed(c.farad, false);
        expectSection(digital({0.0, 0.01, cb * (557.0 + 5000.0 * alpha) + 2.55e-7 * alpha + 2.601e-8,
                               cb * (1.22247e-4 + 1.1985e-3 * alpha)}),
                      digital({1.0, 0.010224601 + 4700.0 * cb + 2.55e-5 * alpha,
                               2.6587422e-8 + 2.60661e-7 * alpha + cb * (48.0556247 + 0.11985 * alpha),
                               cb * (1.249608834e-4 + 1.2251067e-3 * alpha)}),
                      in, driven, "drive");
    }

    // As built the drive position and the bass capacitance are 0, so the network has no s^3 terms:
    // H(s) = 0.01 s / (1 + 0.010224601 s + 2.6587422e-8 s^2) until a setting arrives. A drive sent
    // without immediate glides from that 0 once a block at the control rate (3.2 ms).
    for (const float glideTo : {0.0f, 0.6f}) {
        Greenbox10DriveFilter fresh(kBlock, kRate);
        if (glideTo > 0.0f) {
            fresh.setDrive(glideTo, false);
        }
        std::vector<float> driven(in.size());
        fresh.process(in.data(), driven.data(), static_cast<int>(in.size()));
        const double alpha = glideTo > 0.0f ? smoothed(glideTo, false) : 0.0;
        expectSection(digital({0.0, 0.01, 2.55e-7 * alpha + 2.601e-8, 0.0}),
                      digital({1.0, 0.010224601 + 2.55e-5 * alpha, 2.6587422e-8 + 2.60661e-7 * alpha, 0.0}), in,
                      driven, glideTo > 0.0f ? "drive gliding from 0" : "drive as built");
    }

    Greenbox10ToneStage tone(kBlock, kRate);
    tone.setTone(0.3f, true);
    tone.setLevel(0.6f, true);
    std::vector<float> toned = in;
    for (int i = 0; i < kBlocks; ++i) {
        tone.process(toned.data() + i * kBlock, kBlock);
    }
    const float t = smoothed(0.3f, true);
    const double l = smoothed(0.6f, true);
    const double tt = t;
    const double t2 = static_cast<double>(t * t); // T^2 in single precision
    expectSection(digital({0.0, 2e7 * l, l * (960.0 + 100800.0 * tt - 96000.0 * t2), 0.0}),
                  digital({2.2e8, 22322560.0 + 1008000.0 * tt - 1056000.0 * t2,
                           10360.672 + 102019.2 * tt - 106867.2 * t2, 0.213312 + 21.3312 * tt - 21.3312 * t2}),
                  in, toned, "tone");
}

// Once the bass capacitor has settled, the drive network passes no DC and about 0.98 at the top of
// its band (its s^3 terms' ratio, at half the oversampled rate), for every drive and bass switch.
TEST(Greenbox10, TheDriveNetworkBlocksDcAndPassesAbout0point98AtTheTop) {
    for (const int mode : {0, 2}) {
        for (const float drive : {0.0f, 0.5f, 1.0f}) {
            Greenbox10DriveFilter network(5 * kBlock, 5 * 48000.0f);
            network.setDrive(drive, true);
            network.setBassMode(mode);
            std::vector<float> dc(5 * kBlock, 1.0f), top(5 * kBlock);
            for (std::size_t i = 0; i < top.size(); ++i) {
                top[i] = i % 2 == 0 ? 1.0f : -1.0f;
            }
            std::vector<float> out(5 * kBlock);
            for (int b = 0; b < 400; ++b) {
                network.process(dc.data(), out.data(), 5 * kBlock);
            }
            EXPECT_NEAR(out.back(), 0.0f, 1e-4f) << "DC, mode " << mode << ", drive " << drive;
            for (int b = 0; b < 1500; ++b) {
                network.process(top.data(), out.data(), 5 * kBlock);
            }
            EXPECT_NEAR(std::fabs(out.back()), 0.98f, 0.005f) << "top, mode " << mode << ", drive " << drive;
        }
    }
}

// As built the tone network's tone and level positions are 0. Sent new positions without immediate,
// each glides from there once a block with 3.2 ms at the block rate, and each block's section is
// designed from the two positions after that block's step (T^2 in single precision), the history
// carried on: bit for bit, through a second tone glide from block 20.
TEST(Greenbox10, TheToneNetworksPotsGlideFromZeroOnceABlock) {
    using Poly = std::array<double, 4>;
    const double k = 2.0 * static_cast<double>(kRate);
    const double k2 = k * k;
    const double k3 = k2 * k;
    const auto digital = [&](const Poly& p) {
        return Poly{p[0] + p[1] * k + p[2] * k2 + p[3] * k3, 3.0 * p[0] + p[1] * k - p[2] * k2 - 3.0 * p[3] * k3,
                    3.0 * p[0] - p[1] * k - p[2] * k2 + 3.0 * p[3] * k3, p[0] - p[1] * k + p[2] * k2 - p[3] * k3};
    };
    Greenbox10ToneStage stage(kBlock, kRate);
    stage.setTone(0.7f, false);
    stage.setLevel(0.6f, false);
    SmoothedValue tone(0.0f, TimeConstantSec{0.0032f}, kRate / kBlock), level(0.0f, TimeConstantSec{0.0032f}, kRate / kBlock);
    tone.setTarget(0.7f, false);
    level.setTarget(0.6f, false);
    const std::vector<float> in = noise(kBlock * 40, 29, 0.6f);
    double x1 = 0.0, x2 = 0.0, x3 = 0.0, y1 = 0.0, y2 = 0.0, y3 = 0.0;
    for (int blk = 0; blk < 40; ++blk) {
        if (blk == 20) {
            stage.setTone(0.2f, false);
            tone.setTarget(0.2f, false);
        }
        std::vector<float> block(in.begin() + blk * kBlock, in.begin() + (blk + 1) * kBlock);
        stage.process(block.data(), kBlock);
        const float t = tone.process();
        const double l = level.process();
        const double tt = t;
        const double t2 = static_cast<double>(t * t);
        const Poly b = digital({0.0, 2e7 * l, l * (960.0 + 100800.0 * tt - 96000.0 * t2), 0.0});
        const Poly a = digital({2.2e8, 22322560.0 + 1008000.0 * tt - 1056000.0 * t2,
                                10360.672 + 102019.2 * tt - 106867.2 * t2, 0.213312 + 21.3312 * tt - 21.3312 * t2});
        for (int i = 0; i < kBlock; ++i) {
            const double x = in[static_cast<std::size_t>(blk * kBlock + i)];
            const double y = (b[0] * x + b[1] * x1 + b[2] * x2 + b[3] * x3 - a[1] * y1 - a[2] * y2 - a[3] * y3) / a[0];
            x3 = x2;
            x2 = x1;
            x1 = x;
            y3 = y2;
            y2 = y1;
            y1 = y;
            ASSERT_EQ(block[static_cast<std::size_t>(i)], static_cast<float>(y)) << "block " << blk << " sample " << i;
        }
    }
}

// An immediate tone or level setting also clears the tone network's history: after a loud run the
// network sent its tone or its level again at once plays as a fresh one given the same positions at
// once; the same setting made gliding keeps the history. An immediate drive clears the drive
// network's history the same way (its bass capacitance settled first, as a fresh one's is).
TEST(Greenbox10, AnImmediateToneOrLevelClearsTheToneNetworksHistory) {
    const std::vector<float> loud = noise(kBlock * 10, 45, 1.0f);
    const std::vector<float> in = noise(kBlock * 10, 46, 0.3f);
    const auto play = [](Greenbox10ToneStage& stage, const std::vector<float>& signal) {
        std::vector<float> out = signal;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            stage.process(out.data() + at, kBlock);
        }
        return out;
    };
    for (const bool immediate : {true, false}) {
        for (const bool tone : {true, false}) {
            Greenbox10ToneStage used(kBlock, kRate), fresh(kBlock, kRate);
            for (Greenbox10ToneStage* network : {&used, &fresh}) {
                network->setTone(0.4f, true);
                network->setLevel(0.6f, true);
            }
            play(used, loud);
            if (tone) {
                used.setTone(0.4f, immediate);
            } else {
                used.setLevel(0.6f, immediate);
            }
            EXPECT_EQ(play(used, in) == play(fresh, in), immediate)
                << (tone ? "tone" : "level") << ", immediate " << immediate;
        }
    }
    const auto drive = [](Greenbox10DriveFilter& network, const std::vector<float>& signal) {
        std::vector<float> out(signal.size());
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            network.process(signal.data() + at, out.data() + at, kBlock);
        }
        return out;
    };
    const std::vector<float> settle(kBlock * 2000, 0.0f);
    for (const bool immediate : {true, false}) {
        Greenbox10DriveFilter used(kBlock, kRate), fresh(kBlock, kRate);
        for (Greenbox10DriveFilter* network : {&used, &fresh}) {
            network->setBassMode(1);
            network->setDrive(0.4f, true);
            drive(*network, settle);
        }
        drive(used, loud);
        used.setDrive(0.4f, immediate);
        EXPECT_EQ(drive(used, in) == drive(fresh, in), immediate) << "drive, immediate " << immediate;
    }
}

// The two paths and their mix: the mono mix through the 18 Hz high-pass, kept as the clean path times
// the smoothed tapered level; the clip stage at the drive taper of the knob (the raw knob to its morph
// and its shelf) and the tone network at the tone and level tapers; then (1 - B) clean + B driven at
// the smoothed blend, the 4 Hz high-pass and the output shelf at the tapers of the smoothed raw tone,
// on both outputs: bit for bit at blend 1 (the driven path alone) and at blend 0.3, with the tone, the
// level and the blend (to 0.8) gliding from block 10.
TEST(Greenbox10, TheDrivenPathIsItsStagesInOrder) {
    const auto taper = [](const auto& points) {
        TaperPiecewiseLinear t;
        t.init(tables::endpoints(points));
        return t;
    };
    const TaperPiecewiseLinear driveTaper = taper(tables::kGreenbox10DriveTaper),
                               toneTaper = taper(tables::kGreenbox10ToneTaper),
                               levelTaper = taper(tables::kGreenbox10LevelTaper),
                               gainDb = taper(tables::kGreenbox10OutputShelfGain),
                               hz = taper(tables::kGreenbox10OutputShelfFrequency),
                               q = taper(tables::kGreenbox10OutputShelfQ);
    for (const float blendAtOnce : {1.0f, 0.3f}) {
        SCOPED_TRACE(blendAtOnce);
        Greenbox10 drive(kBlock, kRate);
        apply(drive, {0.6f, 0.4f, 0.7f, blendAtOnce, 1}, true);
        SmoothedValue blend(blendAtOnce, TimeConstantSec{0.0032f}, kRate / kBlock),
            level(levelTaper.calc(0.7f), TimeConstantSec{0.0032f}, kRate / kBlock);
        Greenbox10ClipStage clip(kBlock, kRate);
        clip.setBassMode(1);
        clip.setDrive(driveTaper.calc(0.6f), 0.6f, true);
        Greenbox10ToneStage network(kBlock, kRate);
        network.setTone(toneTaper.calc(0.4f), true);
        network.setLevel(levelTaper.calc(0.7f), true);
        SmoothedValue rawTone(0.4f, TimeConstantSec{0.0032f}, kRate / kBlock);
        OnePoleHpf inputHighPass(18.0f, kRate, kBlock), outputHighPass(4.0f, kRate, kBlock);
        SVHighShelf shelf(1.2f, 250.0f, 0.5f, kRate);
        const std::vector<float> inL = noise(kBlock * 30, 41, 0.4f);
        const std::vector<float> inR = noise(kBlock * 30, 42, 0.4f);
        std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock), w(kBlock), dry(kBlock);
        for (int b = 0; b < 30; ++b) {
            if (b == 10) {
                drive.setTone(0.8f, false);
                drive.setLevel(0.9f, false);
                network.setTone(toneTaper.calc(0.8f), false);
                network.setLevel(levelTaper.calc(0.9f), false);
                rawTone.setTarget(0.8f, false);
                level.setTarget(levelTaper.calc(0.9f), false);
                if (blendAtOnce < 1.0f) {
                    drive.setBlend(0.8f, false);
                    blend.setTarget(0.8f, false);
                }
            }
            std::copy_n(inL.begin() + b * kBlock, kBlock, l.begin());
            std::copy_n(inR.begin() + b * kBlock, kBlock, r.begin());
            drive.process(l.data(), r.data(), outL.data(), outR.data());
            const float lv = level.process();
            for (int i = 0; i < kBlock; ++i) {
                w[i] = inputHighPass.process((l[i] + r[i]) * 0.5f);
                dry[i] = w[i] * lv;
            }
            clip.process(w.data());
            network.process(w.data(), kBlock);
            const float mix = blend.process();
            const float t = rawTone.process();
            shelf.setAllParameters(gainDb.calc(t), hz.calc(t), q.calc(t));
            for (int i = 0; i < kBlock; ++i) {
                const float expected = shelf.processSample(outputHighPass.process((1.0f - mix) * dry[i] + mix * w[i]));
                ASSERT_EQ(outL[i], expected) << "block " << b << " sample " << i;
                ASSERT_EQ(outR[i], expected) << "block " << b << " sample " << i;
            }
        }
    }
}

// The drive filter and the tone and level network hold every pot position within 0.001..0.999: a table
// end of 0 (level up to 0.1, drive and tone 0) reaches them as 0.001 and one of 1 as 0.999, while a
// position just inside the bounds is its own.
TEST(Greenbox10, TheStagesHoldTheirPotPositionsWithin0point001And0point999) {
    const std::vector<float> in = noise(kBlock * 12, 9, 0.3f);
    const auto tone = [&](void (Greenbox10ToneStage::*set)(float, bool), float position) {
        Greenbox10ToneStage stage(kBlock, kRate);
        stage.setTone(0.5f, true);
        stage.setLevel(0.5f, true);
        (stage.*set)(position, true);
        std::vector<float> out(in);
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            stage.process(out.data() + at, kBlock);
        }
        return out;
    };
    const auto drive = [&](float alpha) {
        Greenbox10DriveFilter stage(kBlock, kRate);
        stage.setBassMode(0);
        stage.setDrive(alpha, true);
        std::vector<float> out(in.size());
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            stage.process(in.data() + at, out.data() + at, kBlock);
        }
        return out;
    };
    for (auto set : {&Greenbox10ToneStage::setTone, &Greenbox10ToneStage::setLevel}) {
        EXPECT_EQ(tone(set, 0.0f), tone(set, 0.001f));
        EXPECT_EQ(tone(set, 1.0f), tone(set, 0.999f));
        EXPECT_NE(tone(set, 0.0011f), tone(set, 0.001f));
        EXPECT_NE(tone(set, 0.9989f), tone(set, 0.999f));
    }
    EXPECT_EQ(drive(0.0f), drive(0.001f));
    EXPECT_EQ(drive(1.0f), drive(0.999f));
    EXPECT_NE(drive(0.0011f), drive(0.001f));
    EXPECT_NE(drive(0.9989f), drive(0.999f));
    // As built, before any setting, the tone network's tone and level positions are 0, below the
    // setters' hold: its numerator carries the level, so a fresh network is silent.
    Greenbox10ToneStage unset(kBlock, kRate);
    std::vector<float> out(in);
    for (std::size_t at = 0; at < out.size(); at += kBlock) {
        unset.process(out.data() + at, kBlock);
    }
    EXPECT_EQ(out, std::vector<float>(in.size(), 0.0f));
}

// The tone network handed a NaN tone or level position, at once or gliding, keeps its setting and
// its history: it plays on bit for bit as its twin never given it, also once a later position glides
// in (a NaN let into a smoother would stay there and make every later block no number).
TEST(Greenbox10, TheToneNetworkDropsANaNPosition) {
    const std::vector<float> in = noise(kBlock * 12, 17, 0.4f);
    for (const bool immediate : {true, false}) {
        for (auto set : {&Greenbox10ToneStage::setTone, &Greenbox10ToneStage::setLevel}) {
            SCOPED_TRACE(testing::Message() << (immediate ? "at once, " : "gliding, ")
                                            << (set == &Greenbox10ToneStage::setTone ? "tone" : "level"));
            const auto play = [&](bool takesNan) {
                Greenbox10ToneStage stage(kBlock, kRate);
                stage.setTone(0.5f, true);
                stage.setLevel(0.5f, true);
                std::vector<float> out(in);
                for (std::size_t b = 0; b * kBlock < out.size(); ++b) {
                    if (b == 3 && takesNan) {
                        (stage.*set)(std::nanf(""), immediate);
                    }
                    if (b == 6) {
                        (stage.*set)(0.2f, immediate);
                    }
                    stage.process(out.data() + b * kBlock, kBlock);
                }
                return out;
            };
            const std::vector<float> given = play(true);
            ASSERT_TRUE(allFinite(given));
            EXPECT_EQ(given, play(false));
        }
    }
}

// The histories are cleared only by a drive, tone or level set at once: after a loud run, a pedal sent
// its blend again at once and its bass switch again (each where it already stands) plays on exactly as
// its twin left alone, while one sent its drive again at once does not.
TEST(Greenbox10, OnlyAnImmediateDriveToneOrLevelClearsTheHistories) {
    const Knobs k{0.6f, 0.4f, 0.7f, 0.5f, 1};
    const std::vector<float> loud = noise(kBlock * 20, 93, 0.8f), quiet = noise(kBlock * 4, 94, 0.1f);
    const auto play = [](Greenbox10& d, const std::vector<float>& in) { return playBothInputsLeft(d, in, kBlock); };
    const struct {
        const char* what;
        void (*set)(Greenbox10&);
        bool keeps;
    } cases[] = {
        {"blend at once", [](Greenbox10& d) { d.setBlend(0.5f, true); }, true},
        {"bass switch", [](Greenbox10& d) { d.setBassMode(1); }, true},
        {"drive at once", [](Greenbox10& d) { d.setDrive(0.6f, true); }, false},
    };
    for (const auto& c : cases) {
        Greenbox10 touched(kBlock, kRate), twin(kBlock, kRate);
        for (Greenbox10* d : {&touched, &twin}) {
            apply(*d, k, true);
            play(*d, std::vector<float>(kBlock * 2000, 0.0f)); // the bass capacitance settles
            play(*d, loud);
        }
        c.set(touched);
        EXPECT_EQ(play(touched, quiet) == play(twin, quiet), c.keeps) << c.what;
    }
}

TEST(Greenbox10, FamilyProperties) {
    for (const Knobs& k :
         {Knobs{1.0f, 0.5f, 1.0f, 1.0f, 2}, Knobs{0.0f, 0.0f, 0.5f, 0.5f, 0}, Knobs{0.55f, 1.0f, 0.8f, 0.0f, 1}}) {
        // The clean path is linear: the bound grows with the input. The tone network's slowest pole
        // has a time constant of about 0.1 s.
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 10.0f, 1000, "Greenbox10", 1.5f);
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "Greenbox10");
    }
}

// The morph blends the two clip curves around ten times the drive knob: drive 1 is curve 10 alone,
// 0.55 half of curves 5 and 6, 0 curve 0; a knob outside 0..1 is held at the nearest end. The curves
// invert and saturate near 0.45 (beyond their ranges the end rows still lean slightly).
TEST(Greenbox10, ClipperMorphBlendsNeighbouringCurves) {
    const auto curve = [](const tables::FittedSpline<256>& t, float x) {
        CubicSpline<256, float> spline(t.rows, t.scale, t.lo, t.hi);
        return spline.calc(x);
    };
    const struct {
        float morph;
        const tables::FittedSpline<256>* lower;
        const tables::FittedSpline<256>* upper;
        float share;
    } cases[] = {{1.0f, &tables::kGreenbox10ClipCurve10, &tables::kGreenbox10ClipCurve10, 0.0f},
                 {3.0f, &tables::kGreenbox10ClipCurve10, &tables::kGreenbox10ClipCurve10, 0.0f},
                 {0.55f, &tables::kGreenbox10ClipCurve5, &tables::kGreenbox10ClipCurve6, 0.5f},
                 // Shares that no float sum carries exactly: the blend is worked in double.
                 {0.37f, &tables::kGreenbox10ClipCurve3, &tables::kGreenbox10ClipCurve4, 10.0f * 0.37f - 3.0f},
                 {0.93f, &tables::kGreenbox10ClipCurve9, &tables::kGreenbox10ClipCurve10, 10.0f * 0.93f - 9.0f},
                 {0.0f, &tables::kGreenbox10ClipCurve0, &tables::kGreenbox10ClipCurve1, 0.0f},
                 {-1.0f, &tables::kGreenbox10ClipCurve0, &tables::kGreenbox10ClipCurve1, 0.0f}};
    for (const auto& c : cases) {
        Greenbox10Clipper clipper(5 * kBlock, 5 * 48000.0f);
        clipper.setMorph(c.morph);
        std::vector<float> x{-200.0f, -10.0f, -1.0f, -0.37f, -0.1f, 0.0f, 0.1f, 0.23f, 1.0f, 3.3f, 10.0f, 200.0f};
        const std::vector<float> in = x;
        clipper.processMorph(x.data(), static_cast<int>(x.size()));
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double f = c.share;
            const auto expected = static_cast<float>(static_cast<double>(curve(*c.lower, in[i])) * (1.0 - f) +
                                                     static_cast<double>(curve(*c.upper, in[i])) * f);
            EXPECT_EQ(x[i], expected) << c.morph << " at " << in[i];
            if (std::fabs(in[i]) <= 10.0f) {
                EXPECT_LT(std::fabs(x[i]), 0.46f) << c.morph << " at " << in[i];
            }
        }
        EXPECT_NEAR(x[1], -x[10], 0.01f) << c.morph;
        EXPECT_LT(x[10], -0.38f) << c.morph;
    }
    // As built, before any drive arrives, the morph sits at 0.5: curve 5 alone.
    Greenbox10Clipper unset(5 * kBlock, 5 * 48000.0f);
    std::vector<float> x{-200.0f, -10.0f, -1.0f, -0.1f, 0.0f, 0.1f, 1.0f, 10.0f, 200.0f};
    const std::vector<float> in = x;
    unset.processMorph(x.data(), static_cast<int>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i], curve(tables::kGreenbox10ClipCurve5, in[i])) << "as built at " << in[i];
    }
}

// Blend 0 is the clean path alone: the 18 Hz high-passed input times the tapered level, then the
// 4 Hz high-pass and the output shelf, flat from tone 0.3 to 0.9. Level 0.05 tapers to 0 and
// silences it, like level 0; level 0.5 tapers to 0.44 (0.33 + 0.11), level 1 to 1.
TEST(Greenbox10, BlendZeroIsTheCleanPathAtTheTaperedLevel) {
    const std::vector<float> in = sine(1000.0f, 0.1f, kBlock * 80);
    const struct {
        float level;
        float gain;
    } cases[] = {{0.0f, 0.0f}, {0.05f, 0.0f}, {0.5f, 0.44f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        const std::vector<float> out = runBlocks(factoryOf({0.7f, 0.6f, c.level, 0.0f, 0})(kBlock), in, kBlock);
        const float measured = toneAmplitude(out, 1000.0f, out.size() / 2) / 0.1f;
        EXPECT_NEAR(measured, c.gain, 0.01f) << c.level;
        if (c.gain == 0.0f) {
            EXPECT_EQ(peakOf(out), 0.0f) << c.level;
        }
    }
}

// The clean path at blend 0 against its filters built from their figures: the 18 Hz input high-pass,
// the level, the 4 Hz output high-pass and the output shelf at the ends of the tone knob (1.2 dB
// at 250 Hz, Q 0.5 at tone 0; 1.5 dB at 6000 Hz, Q 0.7 at tone 1), bit for bit. The shelf is built at
// the tone-0 figures.
TEST(Greenbox10, TheCleanPathIsItsFiltersAtTheirFiguresBitForBit) {
    const struct {
        float tone;
        float gainDb, hz, q;
    } cases[] = {{0.0f, 1.2f, 250.0f, 0.5f}, {1.0f, 1.5f, 6000.0f, 0.7f}};
    const std::vector<float> inL = noise(kBlock * 40, 31, 0.4f);
    const std::vector<float> inR = noise(kBlock * 40, 32, 0.4f);
    {
        // As built, before any block tunes it: 1.2 dB at 250 Hz, Q 0.5.
        const Greenbox10 built(kBlock, kRate);
        EXPECT_NEAR(built.getOutputShelf().getGainDb(), 1.2f, 5e-6f);
        EXPECT_EQ(built.getOutputShelf().getFreq(), 250.0f);
        EXPECT_EQ(built.getOutputShelf().getQ(), 0.5f);
    }
    for (const auto& c : cases) {
        Greenbox10 drive(kBlock, kRate);
        apply(drive, {0.5f, c.tone, 1.0f, 0.0f, 0}, true);
        OnePoleHpf inputHighPass(18.0f, kRate, kBlock);
        OnePoleHpf outputHighPass(4.0f, kRate, kBlock);
        SVHighShelf shelf(c.gainDb, c.hz, c.q, kRate);
        std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 40; ++b) {
            std::copy_n(inL.begin() + b * kBlock, kBlock, l.begin());
            std::copy_n(inR.begin() + b * kBlock, kBlock, r.begin());
            drive.process(l.data(), r.data(), outL.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                const float x = (l[i] + r[i]) * 0.5f;
                const float expected = shelf.processSample(outputHighPass.process(inputHighPass.process(x) * 1.0f));
                ASSERT_EQ(outL[i], expected) << "tone " << c.tone << " block " << b << " sample " << i;
            }
        }
    }
}

// Level and tone glide with 3.2 ms at the block rate: the clean path's level from 1 toward the taper's
// 0.44 at knob 0.5, and the output shelf from tone 0 along its three tapers toward tone 1, each
// smoother stepped once a block, bit for bit.
TEST(Greenbox10, TheLevelAndTheToneShelfGlideOnceABlock) {
    const std::vector<float> inL = noise(kBlock * 30, 33, 0.4f);
    const std::vector<float> inR = noise(kBlock * 30, 34, 0.4f);
    Greenbox10 drive(kBlock, kRate);
    apply(drive, {0.5f, 0.0f, 1.0f, 0.0f, 0}, true);
    drive.setLevel(0.5f, false);
    drive.setTone(1.0f, false);
    const auto taper = [](const auto& points) {
        TaperPiecewiseLinear t;
        t.init(tables::endpoints(points));
        return t;
    };
    const TaperPiecewiseLinear gainDb = taper(tables::kGreenbox10OutputShelfGain),
                               hz = taper(tables::kGreenbox10OutputShelfFrequency),
                               q = taper(tables::kGreenbox10OutputShelfQ);
    SmoothedValue level(1.0f, TimeConstantSec{0.0032f}, kRate / kBlock), tone(0.0f, TimeConstantSec{0.0032f}, kRate / kBlock);
    level.setTarget(0.44f, false);
    tone.setTarget(1.0f, false);
    OnePoleHpf inputHighPass(18.0f, kRate, kBlock);
    OnePoleHpf outputHighPass(4.0f, kRate, kBlock);
    SVHighShelf shelf(1.2f, 250.0f, 0.5f, kRate);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 30; ++b) {
        std::copy_n(inL.begin() + b * kBlock, kBlock, l.begin());
        std::copy_n(inR.begin() + b * kBlock, kBlock, r.begin());
        drive.process(l.data(), r.data(), outL.data(), outR.data());
        const float lv = level.process();
        const float t = tone.process();
        shelf.setAllParameters(gainDb.calc(t), hz.calc(t), q.calc(t));
        for (int i = 0; i < kBlock; ++i) {
            const float x = (l[i] + r[i]) * 0.5f;
            const float expected = shelf.processSample(outputHighPass.process(inputHighPass.process(x) * lv));
            ASSERT_EQ(outL[i], expected) << "block " << b << " sample " << i;
        }
    }
}

// The blend is not limited to 0..1: the output is (1 - B) clean + B driven, so blend 2 and -1 give
// 2 driven - clean and 2 clean - driven, measured against the two paths alone, and so on far out
// (2000 and -5000, not held at some round bound; 1e30 still finite), held relative to the share.
TEST(Greenbox10, BlendBeyondZeroAndOneMixesThePathsLinearly) {
    const std::vector<float> in = sine(1000.0f, 0.01f, kBlock * 80);
    const auto run = [&](float blend) { return runBlocks(factoryOf({0.2f, 0.6f, 0.5f, blend, 0})(kBlock), in, kBlock); };
    const std::vector<float> clean = run(0.0f);
    const std::vector<float> driven = run(1.0f);
    for (float blend : {2.0f, -1.0f, 2000.0f, -5000.0f, 1e30f}) {
        const std::vector<float> out = run(blend);
        ASSERT_TRUE(allFinite(out)) << blend;
        float worst = 0.0f;
        for (std::size_t i = out.size() / 2; i < out.size(); ++i) {
            const double law = (1.0 - blend) * clean[i] + static_cast<double>(blend) * driven[i];
            worst = std::max(worst, static_cast<float>(std::fabs(out[i] - law)));
        }
        EXPECT_LT(worst, 1e-5f * std::max(1.0f, std::fabs(blend))) << blend;
        EXPECT_GT(peakOf(out), 1e-3f * std::min(1.0f, std::fabs(blend))) << blend;
    }
}

// A share the mix cannot carry (a NaN, an infinity, or finite past 1e30 up to the largest float) is
// ignored, at once or gliding: the last share (0.5) plays on, bit for bit, and every sample stays
// a number.
TEST(Greenbox10, ABlendTheMixCannotCarryKeepsTheLastShare) {
    const std::vector<float> in = sine(1000.0f, 0.1f, kBlock * 40);
    const Knobs knobs{0.2f, 0.6f, 0.5f, 0.5f, 0};
    const std::vector<float> expected = runBlocks(factoryOf(knobs)(kBlock), in, kBlock);
    const float inf = std::numeric_limits<float>::infinity();
    for (const float refused : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 2e30f, -1e35f,
                                std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}) {
        for (const bool immediate : {true, false}) {
            SCOPED_TRACE(testing::Message() << refused << (immediate ? " at once" : " gliding"));
            auto drive = std::make_shared<Greenbox10>(kBlock, kRate);
            apply(*drive, knobs, true);
            const BlockRun run = stereoRun(drive, kBlock);
            warmUp(run, kBlock);
            drive->setBlend(refused, immediate);
            const std::vector<float> out = runBlocks(run, in, kBlock);
            ASSERT_TRUE(allFinite(out));
            EXPECT_EQ(out, expected);
        }
    }
}

// The blend glides with 3.2 ms once a block: sent from 0 to 1 without immediate, block b mixes the
// clean and the driven paths at the b-th step of that glide, (1 - B) clean + B driven (and not at
// the steps of a 40 Hz glide).
TEST(Greenbox10, TheBlendGlidesOnceABlock) {
    const std::vector<float> in = sine(1000.0f, 0.01f, kBlock * 12);
    const Knobs clean{0.2f, 0.6f, 0.5f, 0.0f, 0};
    Knobs driven = clean;
    driven.blend = 1.0f;
    const std::vector<float> cleanOut = runBlocks(factoryOf(clean)(kBlock), in, kBlock);
    const std::vector<float> drivenOut = runBlocks(factoryOf(driven)(kBlock), in, kBlock);
    auto drive = std::make_shared<Greenbox10>(kBlock, kRate);
    apply(*drive, clean, true);
    const BlockRun run = stereoRun(drive, kBlock);
    warmUp(run, kBlock);
    drive->setBlend(1.0f, false);
    const std::vector<float> out = runBlocks(run, in, kBlock);
    for (const bool ownTime : {true, false}) {
        SmoothedValue blend = ownTime ? SmoothedValue(0.0f, TimeConstantSec{0.0032f}, kRate / kBlock)
                                     : SmoothedValue(0.0f, 40.0f, kRate / kBlock);
        blend.setTarget(1.0f);
        float worst = 0.0f;
        for (std::size_t at = 0; at < in.size(); at += kBlock) {
            const float b = blend.process();
            for (std::size_t i = at; i < at + kBlock; ++i) {
                worst = std::max(worst, std::fabs(out[i] - ((1.0f - b) * cleanOut[i] + b * drivenOut[i])));
            }
        }
        if (ownTime) {
            EXPECT_LT(worst, 1e-5f);
        } else {
            EXPECT_GT(worst, 1e-3f);
        }
    }
}

// Identical inputs give, on both outputs, what the mono form gives for that input (the mean of two
// equal samples is the sample).
TEST(Greenbox10, IdenticalInputsPlayAsTheMonoForm) {
    expectIdenticalInputsPlayAsTheMonoForm<Greenbox10>(
        [](Greenbox10& pedal) {
            apply(pedal, {0.6f, 0.4f, 0.7f, 0.5f, 1}, true);
        },
        &Greenbox10::processMono, 7u, kBlock);
}

// The output high shelf over the tone knob, on the clean path at full level: tone 0 lifts the band
// above 250 Hz by 1.2 dB, tone 1 the band above 6 kHz by 1.5 dB, tone 0.6 is flat.
TEST(Greenbox10, ToneMovesTheOutputShelf) {
    const struct {
        float tone;
        float hz;
        float db;
    } cases[] = {{0.0f, 5000.0f, 1.2f},  {0.0f, 200.0f, 0.5f},   {0.6f, 200.0f, 0.0f},
                 {0.6f, 12000.0f, 0.0f}, {1.0f, 18000.0f, 1.5f}, {1.0f, 500.0f, 0.0f}};
    for (const auto& c : cases) {
        const std::vector<float> in = sine(c.hz, 0.1f, kBlock * 200);
        const std::vector<float> out = runBlocks(factoryOf({0.5f, c.tone, 1.0f, 0.0f, 0})(kBlock), in, kBlock);
        EXPECT_NEAR(toDb(toneAmplitude(out, c.hz, out.size() / 2) / 0.1f), c.db, 0.25f) << c.tone << " " << c.hz;
    }
}

// Blend 1 is the driven path alone: a loud sine is limited, more so at full drive, and the bass
// switch lifts the lows of the driven path.
TEST(Greenbox10, DriveLimitsAndTheBassSwitchLiftsTheLows) {
    const auto amplitude = [](const Knobs& k, float hz, float inputAmplitude) {
        const std::vector<float> out = runBlocks(factoryOf(k)(kBlock), sine(hz, inputAmplitude, kBlock * 200), kBlock);
        return toneAmplitude(out, hz, out.size() / 2);
    };
    const float quiet = amplitude({1.0f, 0.5f, 1.0f, 1.0f, 0}, 500.0f, 0.01f);
    const float loud = amplitude({1.0f, 0.5f, 1.0f, 1.0f, 0}, 500.0f, 1.0f);
    EXPECT_LT(loud / quiet, 20.0f); // 40 dB more input, far less than 40 dB more output
    EXPECT_GT(amplitude({0.3f, 0.5f, 1.0f, 1.0f, 2}, 100.0f, 0.01f),
              1.2f * amplitude({0.3f, 0.5f, 1.0f, 1.0f, 0}, 100.0f, 0.01f));
}

// Drive, tone and level are held to 0..1: a knob past either end gives that end's samples.
TEST(Greenbox10, DriveToneAndLevelPastTheirEndsActAsTheEnds) {
    const std::vector<float> in = sine(700.0f, 0.2f, kBlock * 40);
    const auto run = [&](const Knobs& k) { return runBlocks(factoryOf(k)(kBlock), in, kBlock); };
    EXPECT_EQ(run({-1.0f, 0.5f, 0.5f, 1.0f, 0}), run({0.0f, 0.5f, 0.5f, 1.0f, 0}));
    EXPECT_EQ(run({2.0f, 0.5f, 0.5f, 1.0f, 0}), run({1.0f, 0.5f, 0.5f, 1.0f, 0}));
    EXPECT_EQ(run({0.5f, -1.0f, 0.5f, 1.0f, 0}), run({0.5f, 0.0f, 0.5f, 1.0f, 0}));
    EXPECT_EQ(run({0.5f, 2.0f, 0.5f, 1.0f, 0}), run({0.5f, 1.0f, 0.5f, 1.0f, 0}));
    EXPECT_EQ(run({0.5f, 0.5f, -1.0f, 1.0f, 0}), run({0.5f, 0.5f, 0.0f, 1.0f, 0}));
    EXPECT_EQ(run({0.5f, 0.5f, 2.0f, 1.0f, 0}), run({0.5f, 0.5f, 1.0f, 1.0f, 0}));
    EXPECT_NE(run({0.5f, 0.5f, 0.5f, 1.0f, 0}), run({0.5f, 0.5f, 1.0f, 1.0f, 0}));
    EXPECT_NE(run({0.9f, 0.5f, 0.5f, 1.0f, 0}), run({1.0f, 0.5f, 0.5f, 1.0f, 0}));
}

// Settings made with immediate = false glide from the start positions to where immediate ones start.
TEST(Greenbox10, GlidingSettingsSettleWhereImmediateOnesStart) {
    const Knobs k{0.6f, 0.5f, 0.8f, 0.0f, 0};
    const std::vector<float> in = sine(1000.0f, 0.1f, kBlock * 400);
    expectGlideSettles(factoryOf(k, false)(kBlock), factoryOf(k)(kBlock), in, 1e-4f);
}

// The drive, tone and level knobs past either end play as that end (blend alone is not clamped).
TEST(Greenbox10, KnobsPastTheirEndsPlayAsTheEnds) {
    const std::vector<float> in = sine(330.0f, 0.2f, kBlock * 40);
    const Knobs base{0.4f, 0.6f, 0.7f, 0.8f, 0};
    const struct {
        const char* knob;
        float Knobs::*member;
        float beyond, end;
    } cases[] = {
        {"drive", &Knobs::drive, 1.5f, 1.0f}, {"drive", &Knobs::drive, -0.5f, 0.0f},
        {"tone", &Knobs::tone, 2.0f, 1.0f},   {"tone", &Knobs::tone, -1.0f, 0.0f},
        {"level", &Knobs::level, 1.5f, 1.0f}, {"level", &Knobs::level, -0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        Knobs beyond = base;
        Knobs end = base;
        beyond.*c.member = c.beyond;
        end.*c.member = c.end;
        EXPECT_EQ(runBlocks(factoryOf(beyond)(kBlock), in, kBlock), runBlocks(factoryOf(end)(kBlock), in, kBlock))
            << c.knob << " " << c.beyond;
    }
}

TEST(Greenbox10, SetterFuzzStaysFinite) {
    auto drive = std::make_shared<Greenbox10>(kBlock, kRate);
    expectSetterFuzzStaysFinite(
        stereoRun(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a, b, step % 4}, step % 2 == 0);
        },
        5.0f, 100.0f);
}

// Every knob jumps with the init flag and glides without it.
TEST(Greenbox10, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<Greenbox10>(
        "Greenbox10",
        [](int blockSize) {
            auto d = std::make_shared<Greenbox10>(blockSize, kRate);
            d->setDrive(0.4f, true);
            d->setTone(0.4f, true);
            d->setLevel(0.4f, true);
            d->setBlend(0.4f, true);
            return d;
        },
        stereoRun<Greenbox10>, kBlock,
        {{"drive", [](Greenbox10& d, bool f) { d.setDrive(0.9f, f); }},
         {"tone", [](Greenbox10& d, bool f) { d.setTone(0.9f, f); }},
         {"level", [](Greenbox10& d, bool f) { d.setLevel(0.9f, f); }},
         {"blend", [](Greenbox10& d, bool f) { d.setBlend(0.9f, f); }}});
}

} // namespace
