#include <cmath>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"

#include "dist/DS1/DS1.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

namespace {

using namespace drive_test;

constexpr int kBlock = 64;

// The knobs take a plain float with the immediate flag; the network's positions take the clear and
// the jump flags.
static_assert(std::is_same_v<decltype(&DS1::setDistortion), void (DS1::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DS1::setTone), void (DS1::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DS1::setLevel), void (DS1::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&DS1ToneLevel::setTone), void (DS1ToneLevel::*)(float, bool, bool)>);
static_assert(std::is_same_v<decltype(&DS1ToneLevel::setLevel), void (DS1ToneLevel::*)(float, bool, bool)>);

struct Knobs {
    float distortion;
    float tone;
    float level;
};

void apply(DS1& drive, const Knobs& k, bool immediate) {
    drive.setDistortion(k.distortion, immediate);
    drive.setTone(k.tone, immediate);
    drive.setLevel(k.level, immediate);
}

BlockRun runOf(std::shared_ptr<DS1> drive, int blockSize) {
    return stereoRun(drive, blockSize);
}

// The cutoffs always glide: each run starts after a second of silence.
Factory factoryOf(const Knobs& k) {
    return [k](int blockSize) {
        auto drive = std::make_shared<DS1>(blockSize, kRate, 3, 10);
        apply(*drive, k, true);
        const BlockRun run = runOf(drive, blockSize);
        warmUp(run, blockSize);
        return run;
    };
}

// The curves: A saturates asymmetrically, B passes its input (less 2.1 mV, which the 0.002135 added
// after it cancels) between -4.2 and 2.5, C limits near +0.625 and -0.61.
// The tone and level network's parts: 22 nF and 100 nF, then 2200, 2200, 6800, 20000, 6800,
// 100000, 10000 and 1e6 ohm.
TEST(DS1ToneLevel, HoldsItsTenComponents) {
    const DS1ToneLevel network(64, 44100.0f);
    const std::vector<double> parts(network.getComponents(), network.getComponents() + 10);
    EXPECT_EQ(parts, (std::vector<double>{2.2e-8, 1e-7, 2200.0, 2200.0, 6800.0, 20000.0, 6800.0, 100000.0, 10000.0,
                                          1e6}));
}

TEST(DS1, CurvesKeepTheirShapes) {
    DS1 drive(kBlock, kRate, 3, 10);
    EXPECT_NEAR(drive.boosterCurve().calc(5.0f), 3.914f, 0.01f);
    EXPECT_NEAR(drive.boosterCurve().calc(-5.0f), -4.239f, 0.01f);
    EXPECT_NEAR(drive.boosterCurve().calc(0.05f), 2.456f, 0.01f);
    for (float x : {-4.0f, -1.0f, 0.0f, 1.3f, 2.4f}) {
        EXPECT_NEAR(drive.railsCurve().calc(x) + 0.002135f, x, 0.01f) << x;
    }
    EXPECT_NEAR(drive.railsCurve().calc(4.0f), 3.0005f, 1e-3f);
    EXPECT_NEAR(drive.railsCurve().calc(-4.7f), -4.4991f, 1e-3f);
    EXPECT_NEAR(drive.diodeCurve().calc(9.0f), 0.625f, 1e-3f);
    EXPECT_NEAR(drive.diodeCurve().calc(-9.0f), -0.61f, 1e-3f);
}

// The network's numerator carries the level; level 0 leaves the tapered 0.01.
TEST(DS1, ToneLevelNumeratorCarriesTheLevel) {
    for (double t : {0.01, 0.5, 0.99}) {
        const DS1ToneLevelPrototype quiet = ds1ToneLevelPrototype(t, 0.01);
        const DS1ToneLevelPrototype loud = ds1ToneLevelPrototype(t, 0.9999);
        EXPECT_NEAR(quiet.numerator[1] / loud.numerator[1], 0.01 / 0.9999, 1e-9) << t;
        EXPECT_GT(quiet.denominator[0], 0.0);
    }
    const std::vector<float> in = sine(500.0f, 0.1f, kBlock * 200);
    const auto level = [&](float knob) {
        const std::vector<float> out = runBlocks(factoryOf({0.5f, 0.5f, knob})(kBlock), in, kBlock);
        return toneAmplitude(out, 500.0f, out.size() / 2);
    };
    EXPECT_LT(toDb(level(0.0f) / level(1.0f)), -30.0f);
}

// The network's prototype from its ten parts, multiplied out: at two tone and level positions each
// coefficient of N(s) and D(s), worked by hand from
//   N  = (2.68e7 l - 2e7 t l) + (5306.4 l - 968 t l) s + 2.03456 t l s^2,
//   d0 = (10.1 + l)(3.8212e6 + 3.56e5 t - 4e5 t^2) - 3.58e6 l^2,
//   d1 = (10.1 + l)(3163.334496 + 551.9024 t - 458.56 t^2) - 3115.912 l^2,
//   d2 = 0.47422496 (10.1 + l - l^2 + 2.02 t + 0.2 t l) - 0.0844448 t^2 (10.1 + l).
TEST(DS1, ToneLevelPrototypeHoldsTheNetworksCoefficients) {
    struct Case {
        double t, l;
        double numerator[3];
        double denominator[3];
    };
    const Case cases[] = {
        {0.3, 0.7, {14560000.0, 3511.2, 0.4272576}, {40279400.0, 33979.6591328, 5.11447676608}},
        {0.9, 0.2, {1760000.0, 887.04, 0.3662208}, {39178080.0, 33748.0779968, 5.04023819904}},
    };
    for (const Case& c : cases) {
        const DS1ToneLevelPrototype h = ds1ToneLevelPrototype(c.t, c.l);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(h.numerator[k], c.numerator[k], 1e-11 * c.numerator[k]) << "t " << c.t << ", n" << k;
            EXPECT_NEAR(h.denominator[k], c.denominator[k], 1e-11 * c.denominator[k]) << "t " << c.t << ", d" << k;
        }
    }
}

// The network runs the bilinear design of its prototype in direct form I, the numerator's terms
// summed first, then the feedback's subtracted, the sum divided by a0, in double: bit for bit.
TEST(DS1, ToneLevelRunsItsSectionInDirectFormOne) {
    const float rate = kRate;
    DS1ToneLevel network(kBlock, rate);
    network.setTone(0.3f, true, false);
    network.setLevel(0.7f, true, false);
    SmoothedValue tone(0.5f, SmoothedValue::kDefaultCutoffHz, rate / kBlock);
    SmoothedValue level(0.5f, SmoothedValue::kDefaultCutoffHz, rate / kBlock);
    tone.setImmediate(0.3f);
    level.setImmediate(0.7f);
    const double t = tone.process();
    const double l = level.process();
    const DS1ToneLevelPrototype h = ds1ToneLevelPrototype(t, l);
    const double k = 2.0 * static_cast<double>(rate);
    const double k2 = k * k;
    const auto& p = h.numerator;
    const auto& d = h.denominator;
    const double b[3] = {p[0] + p[1] * k + p[2] * k2, 2.0 * p[0] - 2.0 * p[2] * k2, p[0] - p[1] * k + p[2] * k2};
    const double a[3] = {d[0] + d[1] * k + d[2] * k2, 2.0 * d[0] - 2.0 * d[2] * k2, d[0] - d[1] * k + d[2] * k2};

    std::vector<float> block = sine(1234.5f, 0.8f, kBlock);
    block[3] = 1.0f;
    const std::vector<float> in = block;
    network.process(block.data());
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (int i = 0; i < kBlock; ++i) {
        const double x = in[static_cast<std::size_t>(i)];
        const double y = (b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2) / a[0];
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        ASSERT_EQ(block[static_cast<std::size_t>(i)], static_cast<float>(y)) << i;
    }
}

// The network starts with tone and level at 0.5. Its setters' two flags: clear jumps the smoother
// and clears the history (the network plays on as a fresh one), jump moves the smoother alone (the
// history of earlier blocks rings on), neither lets it glide.
TEST(DS1ToneLevel, StartsAtHalfAndClearsOrJumpsAsAsked) {
    const std::vector<float> before = noise(kBlock * 4, 7, 0.5f);
    const std::vector<float> after = sine(700.0f, 0.5f, kBlock * 2);
    const auto play = [&](DS1ToneLevel& network) {
        std::vector<float> out = after;
        for (std::size_t at = 0; at < out.size(); at += kBlock) {
            network.process(out.data() + at);
        }
        return out;
    };
    const auto warmed = [&](DS1ToneLevel& network) {
        std::vector<float> warm = before;
        for (std::size_t at = 0; at < warm.size(); at += kBlock) {
            network.process(warm.data() + at);
        }
    };
    const auto setBoth = [](DS1ToneLevel& network, bool clear, bool jump) {
        network.setTone(0.3f, clear, jump);
        network.setLevel(0.7f, clear, jump);
    };
    DS1ToneLevel fresh(kBlock, kRate), halves(kBlock, kRate);
    halves.setTone(0.5f, false, true);
    halves.setLevel(0.5f, false, true);
    EXPECT_EQ(play(fresh), play(halves)) << "as built";

    DS1ToneLevel clean(kBlock, kRate), cleared(kBlock, kRate), jumped(kBlock, kRate), glided(kBlock, kRate);
    setBoth(clean, false, true);
    warmed(cleared);
    setBoth(cleared, true, false);
    warmed(jumped);
    setBoth(jumped, false, true);
    warmed(glided);
    setBoth(glided, false, false);
    const std::vector<float> reference = play(clean);
    EXPECT_EQ(play(cleared), reference) << "clear";
    const std::vector<float> rung = play(jumped);
    EXPECT_NE(rung, reference) << "jump keeps the history";
    const std::vector<float> glide = play(glided);
    EXPECT_GT(std::fabs(glide.back() - reference.back()), 1e-4f) << "neither flag glides";

    // The glide steps once a block at the block rate through the default 49.73592 Hz: a fresh network
    // sent 0.3 and 0.7 without either flag plays its first block as one jumped to the first step of
    // that glide from 0.5 (and not to that of a 40 Hz glide).
    DS1ToneLevel gliding(kBlock, kRate);
    setBoth(gliding, false, false);
    std::vector<float> first(after.begin(), after.begin() + kBlock);
    gliding.process(first.data());
    for (const float cutoffHz : {SmoothedValue::kDefaultCutoffHz, 40.0f}) {
        const auto step = [cutoffHz](float to) {
            SmoothedValue s(0.5f, cutoffHz, kRate / kBlock);
            s.setTarget(to);
            return s.process();
        };
        DS1ToneLevel stepped(kBlock, kRate);
        stepped.setTone(step(0.3f), false, true);
        stepped.setLevel(step(0.7f), false, true);
        std::vector<float> block(after.begin(), after.begin() + kBlock);
        stepped.process(block.data());
        EXPECT_EQ(block == first, cutoffHz == SmoothedValue::kDefaultCutoffHz) << cutoffHz << " Hz";
    }
}

// The distortion knob through its taper (0, 0.01, 0.015, 0.15, 1 at the quarter points): drive
// 22.1 c + 1, high-pass 87 c + 3 Hz, low-pass 60000 - 42600 c Hz; distortion 1 gives 23.1, 90 Hz
// and 17400 Hz.
// The booster and the core as built, at three times the rate where they run oversampled: the
// booster's 500 Hz high-pass (at the rate) and 40 kHz low-pass with its zero, the input trim 1.16
// and output trim 0.97; the core's 23 Hz high-pass, its 0.5 dB high shelf at 1000 Hz and 1.25 dB
// low shelf at 500 Hz (Q 0.707), the diode trim 1.029 and the rail offset 0.002135; its tracking
// high-pass built at 72 Hz and its low-pass with zero at 60,000 Hz, before the first block retunes them.
TEST(DS1, TheBoosterAndTheCoreAreBuiltWithTheirFigures) {
    const DS1 drive(kBlock, kRate, 3, 10);
    const float over = 3.0f * kRate;
    EXPECT_EQ(drive.getBoosterHighPass().pole(), OnePoleHpf(500.0f, kRate, kBlock).pole());
    EXPECT_EQ(drive.getBoosterLowPass().pole(), OnePoleLpfWithZero(40000.0f, over, 3 * kBlock).pole());
    EXPECT_EQ(drive.getCoreHighPass().pole(), OnePoleHpf(23.0f, over, 3 * kBlock).pole());
    EXPECT_NE(drive.getCoreHighPass().pole(), OnePoleHpf(23.5f, over, 3 * kBlock).pole());
    EXPECT_EQ(drive.getTrackingHighPass().pole(), OnePoleHpf(72.0f, over, 3 * kBlock).pole());
    EXPECT_NE(drive.getTrackingHighPass().pole(), OnePoleHpf(72.5f, over, 3 * kBlock).pole());
    EXPECT_EQ(drive.getCoreLowPass().pole(), OnePoleLpfWithZero(60000.0f, over, 3 * kBlock).pole());
    EXPECT_NE(drive.getCoreLowPass().pole(), OnePoleLpfWithZero(60000.5f, over, 3 * kBlock).pole());
    EXPECT_EQ(drive.getBoosterInputTrim(), 1.16f);
    EXPECT_EQ(drive.getBoosterOutputTrim(), 0.97f);
    EXPECT_EQ(drive.getDiodeTrim(), 1.029f);
    EXPECT_EQ(DS1::kRailOffset, 0.002135f);
    const struct {
        const char* what;
        float db, hz, q;
        float readDb, readHz, readQ;
    } shelves[] = {
        {"high shelf", 0.5f, 1000.0f, 0.707f, drive.getCoreHighShelf().getGainDb(), drive.getCoreHighShelf().getFreq(),
         drive.getCoreHighShelf().getQ()},
        {"low shelf", 1.25f, 500.0f, 0.707f, drive.getCoreLowShelf().getGainDb(), drive.getCoreLowShelf().getFreq(),
         drive.getCoreLowShelf().getQ()},
    };
    for (const auto& c : shelves) {
        EXPECT_NEAR(c.readDb, c.db, 5e-5f) << c.what;
        EXPECT_EQ(c.readHz, c.hz) << c.what;
        EXPECT_EQ(c.readQ, c.q) << c.what;
    }
}

TEST(DS1, TheDistortionKnobFollowsItsTaperAndLaws) {
    DS1 drive(kBlock, kRate, 3, 10);
    // As built, distortion 0: drive 1 and the corners bound for 3 Hz and 60000 Hz.
    EXPECT_EQ(drive.getDriveTarget(), 1.0f);
    EXPECT_EQ(drive.getHighPassTarget(), 3.0f);
    EXPECT_EQ(drive.getLowPassTarget(), 60000.0f);
    const struct {
        float knob;
        float c;
    } cases[] = {{0.0f, 0.0f},   {0.25f, 0.01f}, {0.5f, 0.015f}, {0.75f, 0.15f},
                 {1.0f, 1.0f},   {0.625f, 0.0825f}, {0.125f, 0.005f}, {0.375f, 0.0125f}, {0.875f, 0.575f},
                 {-1.0f, 0.0f},  // a knob past either end is held to it
                 {2.0f, 1.0f}};
    for (const auto& k : cases) {
        drive.setDistortion(k.knob, true);
        EXPECT_NEAR(drive.getDriveTarget(), 22.1f * k.c + 1.0f, 5e-6f) << k.knob;
        EXPECT_NEAR(drive.getHighPassTarget(), 87.0f * k.c + 3.0f, 5e-5f) << k.knob;
        EXPECT_NEAR(drive.getLowPassTarget(), 60000.0f - 42600.0f * k.c, 5e-3f) << k.knob;
    }
    drive.setDistortion(1.0f, true);
    EXPECT_NEAR(drive.getDriveTarget(), 23.1f, 5e-5f);
    EXPECT_NEAR(drive.getHighPassTarget(), 90.0f, 5e-4f);
    EXPECT_NEAR(drive.getLowPassTarget(), 17400.0f, 0.5f);
}

// The tone taper's position is held to 0.01..0.99; the level taper's (0, 0.422, 1) is raised to 0.01
// below it and set to 0.9999 from 0.99 up, while 0.98844 (knob 0.99) stays; between its endpoints
// each taper runs straight (the tone's 0.15 and 0.82 at knobs 0.25 and 0.75). As built: level
// 0.9999, tone 0.01.
TEST(DS1, TheToneAndLevelPositionsAreHeldAtTheirEnds) {
    DS1 drive(kBlock, kRate, 3, 10);
    EXPECT_EQ(drive.getToneLevel().getLevelTarget(), 0.9999f);
    EXPECT_EQ(drive.getToneLevel().getToneTarget(), 0.01f);
    for (const auto& [knob, tone] :
         {std::pair{0.0f, 0.01f}, std::pair{1.0f, 0.99f}, std::pair{0.5f, 0.5f}, std::pair{-1.0f, 0.01f},
          std::pair{2.0f, 0.99f}, std::pair{0.25f, 0.15f}, std::pair{0.75f, 0.82f}, std::pair{0.125f, 0.075f},
          std::pair{0.375f, 0.325f}, std::pair{0.625f, 0.66f}, std::pair{0.875f, 0.91f},
          // Either side of each hold, inside the knob's travel: 0.006 and 0.9928 are held, 0.012 and
          // 0.9856 pass.
          std::pair{0.01f, 0.01f}, std::pair{0.02f, 0.012f}, std::pair{0.99f, 0.99f}, std::pair{0.98f, 0.9856f}}) {
        drive.setTone(knob, true);
        EXPECT_NEAR(drive.getToneLevel().getToneTarget(), tone, 5e-7f) << knob;
    }
    for (const auto& [knob, level] :
         {std::pair{0.0f, 0.01f}, std::pair{1.0f, 0.9999f}, std::pair{0.99f, 0.98844f}, std::pair{0.5f, 0.422f},
          std::pair{-1.0f, 0.01f}, std::pair{2.0f, 0.9999f}, std::pair{0.25f, 0.211f}, std::pair{0.75f, 0.711f},
          // Either side of each break inside the travel: 0.00844 is raised to 0.01, 0.01688 passes,
          // 0.99422 becomes 0.9999.
          std::pair{0.01f, 0.01f}, std::pair{0.02f, 0.01688f}, std::pair{0.995f, 0.9999f}}) {
        drive.setLevel(knob, true);
        EXPECT_NEAR(drive.getToneLevel().getLevelTarget(), level, 5e-6f) << knob;
    }
}

// processBlock is the input bell (1.5 dB, 222 Hz, Q 1.19), the core, the tone and level network at
// the tapers' positions (tone 0.5 at knob 0.5, level 0.422 at knob 0.5) and the output voicing in
// its order (high shelf 3 dB 600 Hz, low shelf 0.75 dB 700 Hz, low-pass 16 kHz, low shelf -2 dB
// 45 Hz, bell 2 dB 60 Hz Q 2.11, low-pass 18 kHz, high shelf -0.6 dB 1410 Hz, bell 0.5 dB 190 Hz
// Q 1.58; Q 0.707 elsewhere) times 1.122, bit for bit.
// The booster and the clipping core built from their parts, one pass per step over the block at
// three times the rate, in this order: the drive and the two tracking corners step once a block;
// trim 1.16, high-pass 500 Hz; up; low-pass 40 kHz; curve A, trim 0.97; curve B, plus 0.002135;
// times the drive; high-passes 23 Hz and tracking, the tracking low-pass; high shelf 0.5 dB at
// 1 kHz; curve B, plus 0.002135; low shelf 1.25 dB at 500 Hz; curve C, trim 1.029; down. The
// curves' segments are the drive's own (their shapes are held by their tests above).
class DS1CoreSteps {
public:
    DS1CoreSteps(const DS1& curves, float distortionKnob, bool immediate) : curves(curves) {
        TaperPiecewiseLinear taper;
        taper.init({0.0f, 0.01f, 0.015f, 0.15f, 1.0f});
        const float c = taper.calc(distortionKnob);
        // As built (distortion 0), then the knob.
        drive.setTarget(1.0f, true);
        highPassHz.setTarget(3.0f);
        lowPassHz.setTarget(60000.0f);
        drive.setTarget(22.1f * c + 1.0f, immediate);
        highPassHz.setTarget(87.0f * c + 3.0f);
        lowPassHz.setTarget(60000.0f - 42600.0f * c);
    }

    void process(float* block) {
        const float a = drive.process();
        trackingHighPass.setFreq(highPassHz.process());
        trackingLowPass.setFreq(lowPassHz.process());
        for (int i = 0; i < kBlock; ++i) {
            block[i] = inputHighPass.process(block[i] * 1.16f);
        }
        float* const os = oversampled.data();
        const auto each = [&](auto step) {
            for (float& x : oversampled) {
                x = step(x);
            }
        };
        sampler.getUpsampler().upsample(block, os, kBlock, 3);
        sampler.getUpFilter()->process(os, os + 3 * kBlock, os);
        each([&](float x) { return boosterLowPass.process(x); });
        each([&](float x) { return curves.boosterCurve().calc(x) * 0.97f; });
        each([&](float x) { return curves.railsCurve().calc(x) + 0.002135f; });
        each([&](float x) { return x * a; });
        each([&](float x) { return fixedHighPass.process(x); });
        each([&](float x) { return trackingHighPass.process(x); });
        each([&](float x) { return trackingLowPass.process(x); });
        each([&](float x) { return highShelf.processSample(x); });
        each([&](float x) { return curves.railsCurve().calc(x) + 0.002135f; });
        each([&](float x) { return lowShelf.processSample(x); });
        each([&](float x) { return curves.diodeCurve().calc(x) * 1.029f; });
        sampler.getDownFilter()->process(os, os + 3 * kBlock, os);
        sampler.getDownsampler().downsample(os, block, kBlock, 3);
    }

private:
    static constexpr float kOversampledRate = 3.0f * kRate;
    const DS1& curves;
    SmoothedValue drive{SmoothedValue::kDefaultCutoffHz, kRate / kBlock};
    SmoothedValue highPassHz{SmoothedValue::kDefaultCutoffHz, kRate / kBlock};
    SmoothedValue lowPassHz{SmoothedValue::kDefaultCutoffHz, kRate / kBlock};
    OnePoleHpf inputHighPass{500.0f, kRate, kBlock};
    UpDownSampler sampler{kBlock, 3, 10};
    std::vector<float> oversampled = std::vector<float>(3 * kBlock);
    OnePoleLpfWithZero boosterLowPass{40000.0f, kOversampledRate, 3 * kBlock};
    OnePoleHpf fixedHighPass{23.0f, kOversampledRate, 3 * kBlock};
    OnePoleHpf trackingHighPass{72.0f, kOversampledRate, 3 * kBlock};
    OnePoleLpfWithZero trackingLowPass{60000.0f, kOversampledRate, 3 * kBlock};
    SVHighShelf highShelf{0.5f, 1000.0f, 0.707f, kOversampledRate};
    SVLowShelf lowShelf{1.25f, 500.0f, 0.707f, kOversampledRate};
};

// The stereo block on the mean of two inputs apart, both outputs alike. Set at once, and set gliding
// from the built distortion 0, tone 0.01 and level 0.9999: the drive then glides from 1 once a block
// at the block rate through the default 49.73592 Hz, and the tone and level positions glide from
// where the build left them.
TEST(DS1, TheBlockIsItsStagesAtTheirFiguresBitForBit) {
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "set at once" : "gliding");
        DS1 drive(kBlock, kRate, 3, 10);
        drive.setDistortion(0.6f, immediate);
        drive.setTone(0.5f, immediate);
        drive.setLevel(0.5f, immediate);
        DS1CoreSteps core(drive, 0.6f, immediate);
        SVBell bell(1.5f, 222.0f, 1.19f, kRate);
        DS1ToneLevel toneLevel(kBlock, kRate);
        toneLevel.setTone(0.01f, false, true);
        toneLevel.setLevel(0.9999f, false, true);
        toneLevel.setTone(0.5f, false, immediate);
        toneLevel.setLevel(0.422f, false, immediate);
        SVHighShelf shelf600(3.0f, 600.0f, 0.707f, kRate);
        SVLowShelf shelf700(0.75f, 700.0f, 0.707f, kRate);
        SVLpf low16k(0.0f, 16000.0f, 0.707f, kRate);
        SVLowShelf shelf45(-2.0f, 45.0f, 0.707f, kRate);
        SVBell bell60(2.0f, 60.0f, 2.11f, kRate);
        SVLpf low18k(0.0f, 18000.0f, 0.707f, kRate);
        SVHighShelf shelf1410(-0.6f, 1410.0f, 0.707f, kRate);
        SVBell bell190(0.5f, 190.0f, 1.58f, kRate);
        SVCore* const voicing[] = {&shelf600, &shelf700, &low16k, &shelf45, &bell60, &low18k, &shelf1410, &bell190};
        const std::vector<float> left = noise(kBlock * 30, 13, 0.4f), right = noise(kBlock * 30, 14, 0.3f);
        std::vector<float> out(kBlock), outR(kBlock);
        for (int b = 0; b < 30; ++b) {
            const std::size_t at = static_cast<std::size_t>(b) * kBlock;
            std::vector<float> inL(left.begin() + static_cast<std::ptrdiff_t>(at),
                                   left.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
            std::vector<float> inR(right.begin() + static_cast<std::ptrdiff_t>(at),
                                   right.begin() + static_cast<std::ptrdiff_t>(at + kBlock));
            drive.process(inL.data(), inR.data(), out.data(), outR.data());
            std::vector<float> expected(kBlock);
            for (int i = 0; i < kBlock; ++i) {
                expected[i] = bell.processSample(0.5f * left[at + i] + 0.5f * right[at + i]);
            }
            core.process(expected.data());
            toneLevel.process(expected.data());
            for (SVCore* filter : voicing) {
                filter->processInPlace(expected.data(), kBlock);
            }
            for (float& x : expected) {
                x *= 1.122f;
            }
            ASSERT_EQ(out, expected) << "block " << b;
            ASSERT_EQ(outR, out) << "block " << b;
        }
    }
}

// A knob set at once jumps its smoother and clears nothing: after a loud run, a drive sent its
// distortion, tone and level again at once (each where it already stands) plays on exactly as its
// twin left alone, every filter's and the network's history ringing on.
TEST(DS1, AKnobSetAtOnceKeepsEveryHistory) {
    DS1 touched(kBlock, kRate, 3, 10), twin(kBlock, kRate, 3, 10);
    for (DS1* d : {&touched, &twin}) {
        apply(*d, {0.6f, 0.5f, 0.7f}, true);
    }
    const std::vector<float> loud = noise(kBlock * 20, 91, 0.8f), quiet = noise(kBlock * 4, 92, 0.1f);
    const auto play = [](DS1& d, const std::vector<float>& in) { return playBothInputsLeft(d, in, kBlock); };
    play(touched, loud);
    play(twin, loud);
    apply(touched, {0.6f, 0.5f, 0.7f}, true);
    EXPECT_EQ(play(touched, quiet), play(twin, quiet));
}

TEST(DS1, FamilyProperties) {
    for (const Knobs& k : {Knobs{1.0f, 0.5f, 1.0f}, Knobs{0.0f, 0.0f, 1.0f}, Knobs{0.5f, 1.0f, 0.5f}}) {
        expectBoundedSettlingAndAllocationFree(factoryOf(k), 4.0f, 800, "DS1");
        expectOddBlocksMatchSingleSamples(factoryOf(k), 1e-4f, "DS1");
    }
}

// More distortion, more drive; immediate moves only the drive, the cutoffs glide; the setter fuzz
// keeps the output finite.
TEST(DS1, DistortionDrivesHarderAndSetterFuzzStaysFinite) {
    const std::vector<float> in = sine(300.0f, 0.005f, kBlock * 200);
    const auto level = [&](float distortion) {
        const std::vector<float> out = runBlocks(factoryOf({distortion, 0.5f, 1.0f})(kBlock), in, kBlock);
        return toneAmplitude(out, 300.0f, out.size() / 2);
    };
    EXPECT_GT(level(1.0f), 2.0f * level(0.0f));

    auto drive = std::make_shared<DS1>(kBlock, kRate, 3, 10);
    expectSetterFuzzStaysFinite(
        runOf(drive, kBlock),
        [&](float a, float b, int step) {
            apply(*drive, {a, b, a}, step % 2 == 0);
        },
        100.0f, 8.0f);
}

// The two inputs apart: the distortion hears their mean.
TEST(DS1, TheStereoFormHearsTheInputsMean) {
    expectStereoFormHearsTheAverage<DS1>(
        [] {
            auto drive = std::make_shared<DS1>(kBlock, kRate, 3, 10);
            drive->setDistortion(0.6f, true);
            drive->setTone(0.5f, true);
            drive->setLevel(0.8f, true);
            return drive;
        },
        kBlock, "DS1");
}

// Every knob jumps with the init flag and glides without it.
TEST(DS1, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    expectEachFlagJumpsOrGlides<DS1>(
        "DS1",
        [](int blockSize) {
            auto d = std::make_shared<DS1>(blockSize, kRate, 3, 10);
            d->setDistortion(0.4f, true);
            d->setTone(0.4f, true);
            d->setLevel(0.4f, true);
            return d;
        },
        stereoRun<DS1>, kBlock,
        {{"distortion", [](DS1& d, bool f) { d.setDistortion(0.9f, f); }},
         {"tone", [](DS1& d, bool f) { d.setTone(0.9f, f); }},
         {"level", [](DS1& d, bool f) { d.setLevel(0.9f, f); }}});
}

} // namespace
