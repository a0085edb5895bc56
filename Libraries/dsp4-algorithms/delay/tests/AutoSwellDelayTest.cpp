#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include <type_traits>
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"
#include "LogCapture.h"
#include "StandardOutputFlush.h"

#include "delay/AutoSwellDelay/AutoSwellDelay.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/FractionalDelay.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/RandomUniform.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/SwellDetector.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();

// The setters' forms: the delay time, feedback, wow/flutter and mix take the init flag; swell, tone
// and sensitivity act at once and take the value alone, as do the taper choice, the dry-swell switch
// and the seamless time. A flag coming back, or going, fails to build here.
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setSwell), void (AutoSwellDelay::*)(float)>,
              "AutoSwellDelay::setSwell takes the time alone");
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setTone), void (AutoSwellDelay::*)(float)>,
              "AutoSwellDelay::setTone takes the value alone");
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setSensitivity), void (AutoSwellDelay::*)(float)>,
              "AutoSwellDelay::setSensitivity takes the value alone");
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setSwellTaper), void (AutoSwellDelay::*)(int)>,
              "AutoSwellDelay::setSwellTaper takes the choice alone");
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setFeedback), void (AutoSwellDelay::*)(float, bool)>,
              "AutoSwellDelay::setFeedback takes the init flag");
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setWowFlutter), void (AutoSwellDelay::*)(float, bool)>,
              "AutoSwellDelay::setWowFlutter takes the init flag");
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setMix), void (AutoSwellDelay::*)(float, bool)>,
              "AutoSwellDelay::setMix takes the init flag");
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setDelayTime), void (AutoSwellDelay::*)(float, bool)>,
              "AutoSwellDelay::setDelayTime takes the init flag");
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setDelayTimeSeamless), void (AutoSwellDelay::*)(float)>,
              "AutoSwellDelay::setDelayTimeSeamless takes the time alone");
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setDrySwell), void (AutoSwellDelay::*)(bool)>,
              "AutoSwellDelay::setDrySwell takes the switch alone");

// The setters' forms as the unit's handlers call them: the init flag where the setter takes one.
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setHighShelfFreq), void (AutoSwellDelay::*)(float)>);
static_assert(std::is_same_v<decltype(&AutoSwellDelay::setLowShelfFreq), void (AutoSwellDelay::*)(float)>);

// The delay time glides through four 25 Hz one-poles at the sample rate; feedback, wow depth and
// the dry and wet gains step once a block with a 0.02 s time constant.
TEST(AutoSwellDelay, TheTimeGlidesAt25HzAndTheBlockValuesIn20Milliseconds) {
    const AutoSwellDelay delay(kBlock, kRate);
    const auto stageWeight = [](float hz) { return SmoothedValue4(hz, kRate).getInputWeight(); };
    EXPECT_EQ(delay.getDelayTimeSmoother().getInputWeight(), stageWeight(25.0f));
    EXPECT_NE(delay.getDelayTimeSmoother().getInputWeight(), stageWeight(24.5f));
    EXPECT_NE(delay.getDelayTimeSmoother().getInputWeight(), stageWeight(25.5f));
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        delaytest::expectTimeConstant(delay.getBlockSmoother(which), 0.02f, 0.005f, kRate / kBlock);
    }
}

TEST(AutoSwellDelay, TimesAreHeldBetween30MsAnd1Point5S) {
    struct Case {
        float request, expected;
    };
    for (const Case& c : {Case{0.01f, 0.03f}, Case{2.0f, 1.5f}, Case{kNan, 0.03f}, Case{0.7f, 0.7f}}) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setDelayTime(c.request, true);
        EXPECT_FLOAT_EQ(delay.getDelayTime(), c.expected) << c.request;
    }
    // A seamless change's time is held to the same ends when the fade-out hands it over.
    for (const Case& c : {Case{0.001f, 0.03f}, Case{5.0f, 1.5f}}) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setDelayTime(0.5f, true);
        delay.setDelayTimeSeamless(c.request);
        std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f), outL(kBlock), outR(kBlock);
        for (int b = 0; b < 4000 / kBlock; ++b) {
            delay.process(l.data(), r.data(), outL.data(), outR.data());
        }
        EXPECT_EQ(delay.getTransitionPhase(), SeamlessTimeChange::Phase::running) << c.request;
        EXPECT_FLOAT_EQ(delay.getDelayTime(), c.expected) << c.request;
    }
}

// Each taper choice shapes the swell gain in its own form: 0 "t20"; 1 0.5·(3 - 2c)·c·c + 0.5·c, left
// to right; 2 ((6c - 15)·c + 10)·c·c·c of the clamped "t25r", nested. With
// mix 0 (dry gain 1 at once) and the echo 1.5 s away the output is the swelled dry signal alone,
// compared bit for bit with a detector of its own run on the same input.
// The swell time is held to 0.1 .. 4 s (the detectors' ramps rise 1 / (t fs) a sample) and the taper
// choice to 0 .. 2.
TEST(AutoSwellDelay, SwellTimeAndTaperChoiceAreHeldToTheirRanges) {
    for (const auto& [request, held] : {std::pair{0.05f, 0.1f}, std::pair{9.0f, 4.0f}, std::pair{1.5f, 1.5f}}) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setSwell(request);
        EXPECT_FLOAT_EQ(delay.getSwellRiseStep(), 1.0f / (held * kRate)) << request;
    }
    for (const auto& [request, held] : {std::pair{5, 2}, std::pair{-1, 0}, std::pair{0, 0}, std::pair{2, 2}}) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setSwellTaper(request);
        EXPECT_EQ(delay.getSwellTaper(), held) << request;
    }
    EXPECT_EQ(AutoSwellDelay(kBlock, kRate).getSwellTaper(), 1);
}

// The delay time glides per sample through four one-pole stages at 25 Hz; feedback, wow depth and
// the dry and wet gains glide once a block with a 0.02 s time constant (0.5 x for the wow).
TEST(AutoSwellDelay, TheControlsGlideAsBuilt) {
    AutoSwellDelay delay(kBlock, kRate);
    delay.setDelayTime(0.5f, false);
    delay.setFeedback(1.0f, false);
    delay.setWowFlutter(1.0f, false);
    delay.setMix(0.5f, false);
    OnePoleLpf stages[4] = {{25.0f, kRate}, {25.0f, kRate}, {25.0f, kRate}, {25.0f, kRate}};
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    for (int k = 1; k <= 8; ++k) {
        delay.process(l.data(), r.data(), l.data(), r.data());
        float v = 0.0f;
        for (int i = 0; i < kBlock; ++i) {
            v = 0.5f;
            for (OnePoleLpf& stage : stages) {
                v = stage.process(v);
            }
        }
        EXPECT_NEAR(delay.getDelayTimeNow(), v, 1e-6f) << "block " << k;
        const auto at = [&](double tau, double to) { return to * (1.0 - std::exp(-k * kBlock / (tau * kRate))); };
        for (const auto& [what, value, to] : {std::tuple{"feedback", delay.getFeedback(), 1.0},
                                              std::tuple{"wow", delay.getWowFlutter(), 0.5},
                                              std::tuple{"dry", delay.getDryGain(), 1.0},
                                              std::tuple{"wet", delay.getWetGain(), 1.0}}) {
            EXPECT_GE(value, std::min(at(0.0195, to), at(0.0205, to)) - 1e-6) << what << ", block " << k;
            EXPECT_LE(value, std::max(at(0.0195, to), at(0.0205, to)) + 1e-6) << what << ", block " << k;
        }
    }
}

TEST(AutoSwellDelay, EachSwellTaperShapesTheRisingGainAsWritten) {
    const StandardTaper t20("t20");
    const StandardTaper t25r("t25r");
    const auto stated = [&](int taper, float s) {
        if (taper == 0) {
            return t20.calc(s);
        }
        if (taper == 1) {
            const float c = std::clamp(s, 0.0f, 1.0f);
            return 0.5f * (3.0f - 2.0f * c) * c * c + 0.5f * c;
        }
        const float c = std::clamp(t25r.calc(s), 0.0f, 1.0f);
        return ((6.0f * c - 15.0f) * c + 10.0f) * c * c * c;
    };
    constexpr int kBlocks = 120; // 0.17 s: the onset and the whole 0.1 s rise
    for (int taper = 0; taper <= 2; ++taper) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setMix(0.0f, true);
        delay.setDelayTime(1.5f, true);
        delay.setSwell(0.1f);
        delay.setSwellTaper(taper);
        SwellDetector detector(kRate, kBlock, 0.04f, -55.0f);
        detector.setRiseTime(0.1f);
        int rising = 0;
        int apart = 0;
        std::vector<float> in(kBlock), out(kBlock), silent(kBlock), outR(kBlock);
        for (int b = 0, n = 0; b < kBlocks; ++b) {
            for (float& x : in) {
                x = n >= 300 ? 0.5f * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(n) / kRate) : 0.0f;
                ++n;
            }
            delay.process(in.data(), silent.data(), out.data(), outR.data());
            for (int i = 0; i < kBlock; ++i) {
                float gain = 1.0f;
                const float d = detector.process(in[static_cast<std::size_t>(i)], gain);
                const float expected = stated(taper, gain) * d;
                apart += out[static_cast<std::size_t>(i)] != expected ? 1 : 0;
                rising += gain > 0.0f && gain < 1.0f ? 1 : 0;
            }
        }
        EXPECT_EQ(apart, 0) << "taper " << taper << ": samples not as written";
        EXPECT_GT(rising, 4000) << "taper " << taper << ": the gain rose over the swell time";
    }
}

// Without wow the line is read at d·44.1 samples before the sample is written, so the echo of the
// swelled input (delayed by the detector's look-ahead) comes d·44.1 + 1 samples after it, and each
// repeat is g times the one before. A lone soft click stays under the
// detector's threshold, so nothing swells it away.
TEST(AutoSwellDelay, AnImpulseEchoesAtTheDelayAfterTheLookAheadAndDecaysByTheFeedback) {
    for (const float ms : {30.0f, 250.0f, 1000.0f}) {
        for (const float g : {0.0f, 0.5f, 1.0f}) {
            AutoSwellDelay delay(kBlock, kRate);
            delay.setMix(1.0f, true);
            delay.setDrySwell(false);
            delay.setWowFlutter(0.0f, true);
            delay.setFeedback(g, true);
            delay.setDelayTime(ms / 1000.0f, true);
            const auto d = static_cast<std::size_t>(std::lround(ms * 44.1f));
            const auto look = static_cast<std::size_t>(delay.getLookAhead());
            std::vector<float> in(look + 2 * d + d / 2 + 2 * kBlock, 0.0f);
            in[0] = 0.05f;
            const std::vector<float> out = delaytest::runStereoLeft(delay, in);
            const auto first =
                std::max_element(out.begin() + 10, out.begin() + static_cast<std::ptrdiff_t>(look + d + d / 2));
            EXPECT_EQ(static_cast<std::size_t>(first - out.begin()), look + d + 1) << ms;
            EXPECT_NEAR(*first, 0.05f, 1e-4f) << ms;
            const float second = *std::max_element(out.begin() + static_cast<std::ptrdiff_t>(look + d + d / 2),
                                                   out.begin() + static_cast<std::ptrdiff_t>(look + 2 * d + d / 2));
            EXPECT_NEAR(second, g * 0.05f, 1e-4f) << ms << " g " << g;
        }
    }
}

// Between whole samples the lines are read through a first-order all-pass, not linearly: a click
// read half a sample between two cells comes back as a line of that all-pass (of our own, built
// as the delay builds its lines) gives it, ringing on with its sign turned past the two cells that
// a linear read shares it between.
TEST(AutoSwellDelay, TheLinesReadBetweenSamplesThroughAnAllpass) {
    constexpr float seconds = 11025.5f / kRate;
    AutoSwellDelay delay(kBlock, kRate);
    delay.setMix(1.0f, true);
    delay.setDrySwell(false);
    delay.setWowFlutter(0.0f, true);
    delay.setFeedback(0.0f, true);
    delay.setDelayTime(seconds, true);
    const auto look = static_cast<std::size_t>(delay.getLookAhead());
    std::vector<float> in(look + 11025 + 8 * kBlock, 0.0f);
    in[0] = 0.05f;
    const std::vector<float> out = delaytest::runStereoLeft(delay, in);
    const auto heard = [&](int interpolation) {
        FractionalDelay line(static_cast<std::size_t>(1.6f * kRate), interpolation);
        std::vector<float> y(in.size(), 0.0f);
        for (std::size_t n = 0; n < in.size(); ++n) {
            y[n] = line.read(seconds * kRate);
            line.write(n == look ? 0.05f : 0.0f);
        }
        return y;
    };
    const std::vector<float> allpass = heard(FractionalDelay::kAllpass);
    const std::vector<float> linear = heard(FractionalDelay::kLinear);
    float apart = 0.0f;
    for (std::size_t n = look + 11000; n < in.size(); ++n) {
        // The delay's own stages around its lines round the click apart from this bare line: its shape is held.
        ASSERT_NEAR(out[n], allpass[n], 2e-4f) << n;
        apart = std::max(apart, std::fabs(out[n] - linear[n]));
    }
    EXPECT_GT(apart, 5e-3f) << "a linear read lies well apart";
    const auto first = static_cast<std::size_t>(
        std::max_element(out.begin() + static_cast<std::ptrdiff_t>(look + 11000), out.end()) - out.begin());
    EXPECT_EQ(linear[first + 1], 0.0f);
    EXPECT_LT(out[first + 1], -0.01f) << "the all-pass rings on past the two cells";
}

// The dry path as built is the swelled signal (the flag starts set): behind the look-ahead, and only
// with the flag cleared the raw input itself.
TEST(AutoSwellDelay, TheDryPathStartsSwelled) {
    const auto dryOut = [](int flag) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setMix(0.0f, true); // dry 1, wet at the taper's foot
        delay.setDelayTime(1.0f, true);
        if (flag >= 0) {
            delay.setDrySwell(flag == 1);
        }
        std::vector<float> in(8 * kBlock);
        for (std::size_t i = 0; i < in.size(); ++i) {
            in[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
        }
        return std::pair{in, delaytest::runStereoLeft(delay, in)};
    };
    const auto [in, built] = dryOut(-1);
    EXPECT_EQ(built, dryOut(1).second);
    const std::vector<float> raw = dryOut(0).second;
    EXPECT_NE(built, raw);
    for (std::size_t i = 0; i < in.size(); ++i) {
        ASSERT_EQ(raw[i], in[i]) << i;
    }
}

// The tape's wow: a 2.3 Hz sine of amplitude 0.014 whose rate a 0.1 Hz triangle (from 90 degrees,
// amplitude 0.4) sweeps, the sine's rate being the triangle's value plus 2.3 Hz at every sample; the
// echoes' tone shelves turn at 2000 Hz with Q 3.
TEST(AutoSwellDelay, TheWowSweepsItsRateAndTheToneShelvesTurnAt2kHz) {
    AutoSwellDelay delay(kBlock, kRate);
    EXPECT_EQ(delay.getWow().getFreq(), 2.3f);
    EXPECT_EQ(delay.getWow().getPhase(), 0.0f);
    EXPECT_EQ(delay.getWow().getAmplitude(), 0.014f);
    EXPECT_EQ(delay.getWow().getOffset(), 0.0f);
    EXPECT_EQ(delay.getWowRate().getFreq(), 0.1f);
    EXPECT_EQ(delay.getWowRate().getPhase(), 90.0f);
    EXPECT_EQ(delay.getWowRate().getAmplitude(), 0.4f);
    EXPECT_EQ(delay.getWowRate().getOffset(), 0.0f);
    // All four shelves as built, before any tone: flat (0 dB) at 2000 Hz, Q 3.
    for (const BiQuad* shelf : {static_cast<const BiQuad*>(&delay.getHighShelfLeft()),
                                static_cast<const BiQuad*>(&delay.getLowShelfLeft()),
                                static_cast<const BiQuad*>(&delay.getHighShelfRight()),
                                static_cast<const BiQuad*>(&delay.getLowShelfRight())}) {
        EXPECT_EQ(shelf->getFreq(), 2000.0f);
        EXPECT_EQ(shelf->getQ(), 3.0f);
        EXPECT_NEAR(shelf->getGain(), 0.0f, 1e-6f);
    }
    LfoTriangle sweep(0.1f, 90.0f, kRate, 0.4f, 0.0f);
    std::vector<float> l(kBlock, 0.0f), r(kBlock, 0.0f);
    for (int b = 0; b < 200; ++b) {
        delay.process(l.data(), r.data(), l.data(), r.data());
        float last = 0.0f;
        for (int i = 0; i < kBlock; ++i) {
            last = sweep.process();
        }
        ASSERT_EQ(delay.getWow().getFreq(), last + 2.3f) << b;
    }
    // The shelves' corners move one pair at a time (left and right together), keeping their Q.
    delay.setHighShelfFreq(3000.0f);
    EXPECT_EQ(delay.getHighShelfLeft().getFreq(), 3000.0f);
    EXPECT_EQ(delay.getHighShelfRight().getFreq(), 3000.0f);
    EXPECT_EQ(delay.getLowShelfLeft().getFreq(), 2000.0f);
    EXPECT_EQ(delay.getLowShelfRight().getFreq(), 2000.0f);
    delay.setLowShelfFreq(500.0f);
    EXPECT_EQ(delay.getLowShelfLeft().getFreq(), 500.0f);
    EXPECT_EQ(delay.getLowShelfRight().getFreq(), 500.0f);
    EXPECT_EQ(delay.getHighShelfLeft().getFreq(), 3000.0f);
    EXPECT_EQ(delay.getHighShelfRight().getFreq(), 3000.0f);
    EXPECT_EQ(delay.getLowShelfLeft().getQ(), 3.0f);
    EXPECT_EQ(delay.getHighShelfLeft().getQ(), 3.0f);
}

// The flutter as built: noise drawn within +-0.01 s, a 1 Hz low-pass of it and a 0.5 Hz lag of
// that, each at the sample rate. Its share of the read position stays under a sample, so the
// echo-position test below cannot tell these figures from their neighbours: they are read here.
TEST(AutoSwellDelay, TheFlutterNoiseAndItsTwoFiltersAreBuiltAtTheirFigures) {
    for (const float rate : {kRate, 48000.0f}) {
        SCOPED_TRACE(rate);
        const AutoSwellDelay delay(kBlock, rate);
        RandomUniform built = delay.getFlutterNoise();
        RandomUniform expected(-0.01f, 0.01f), wider(-0.015f, 0.015f), narrower(-0.005f, 0.005f);
        for (int n = 0; n < 8; ++n) {
            const float value = built.next();
            EXPECT_EQ(value, expected.next()) << n;
            EXPECT_NE(value, wider.next()) << n;
            EXPECT_NE(value, narrower.next()) << n;
        }
        const auto lowPassAt = [rate](float hz) { return OnePoleLpf(hz, rate).getInputWeight(); };
        EXPECT_EQ(delay.getFlutterLowPass().getInputWeight(), lowPassAt(1.0f));
        EXPECT_NE(delay.getFlutterLowPass().getInputWeight(), lowPassAt(0.5f));
        EXPECT_NE(delay.getFlutterLowPass().getInputWeight(), lowPassAt(1.5f));
        const auto lagAt = [rate](float hz) { return OnePoleLag(hz, rate, 0.0f).coefficient(); };
        EXPECT_EQ(delay.getFlutterLag().coefficient(), lagAt(0.5f));
        EXPECT_NE(delay.getFlutterLag().coefficient(), lagAt(0.45f));
        EXPECT_NE(delay.getFlutterLag().coefficient(), lagAt(0.55f));
    }
}

// The modulation steps once a sample in every state, the clear included: one noise draw into the
// 1 Hz low-pass and its 0.5 Hz lag, and the wow retuned to 2.3 Hz plus the sweep's next value. Each
// sample's states against sources of our own, through a seamless change, whose fade-out ends by
// emptying the filters and restarting the oscillators.
TEST(AutoSwellDelay, TheModulationStepsEverySampleThroughASeamlessChange) {
    AutoSwellDelay delay(1, kRate);
    delay.setDelayTime(0.2f, true);
    RandomUniform noise(-0.01f, 0.01f);
    OnePoleLpf lowPass(1.0f, kRate);
    OnePoleLag lag(0.5f, kRate, 0.0f);
    LfoTriangle sweep(0.1f, 90.0f, kRate, 0.4f, 0.0f);
    float x = 0.0f, y = 0.0f, outL = 0.0f, outR = 0.0f;
    int cleared = 0, resets = 0;
    for (int n = 0; n < 3000; ++n) {
        if (n == 500) {
            delay.setDelayTimeSeamless(0.1f);
        }
        const SeamlessTimeChange::Phase before = delay.getTransitionPhase();
        cleared += before == SeamlessTimeChange::Phase::clearing ? 1 : 0;
        delay.process(&x, &y, &outL, &outR);
        lag.process(lowPass.process(noise.next()));
        const float rate = sweep.process() + 2.3f;
        if (before == SeamlessTimeChange::Phase::fadingOut &&
            delay.getTransitionPhase() == SeamlessTimeChange::Phase::clearing) {
            // The end of the fade-out empties both filters and restarts the oscillators; the
            // noise runs on.
            lowPass = OnePoleLpf(1.0f, kRate);
            lag = OnePoleLag(0.5f, kRate, 0.0f);
            sweep = LfoTriangle(0.1f, 90.0f, kRate, 0.4f, 0.0f);
            ++resets;
        }
        ASSERT_EQ(delay.getFlutterLowPass().getState(), lowPass.getState()) << "sample " << n;
        ASSERT_EQ(delay.getFlutterLag().state(), lag.state()) << "sample " << n;
        ASSERT_EQ(delay.getWow().getFreq(), rate) << "sample " << n;
    }
    EXPECT_EQ(cleared, 138);
    EXPECT_EQ(resets, 1);
}

// With wow and flutter the line is read at T = t + depth (W 0.15 t + F - S) seconds: W the wow's
// sine, F the 1 Hz low-pass of noise within +-0.01 and S its 0.5 Hz lag, depth half the control.
// Each click's echo lands within a sample of where that read position, worked here from primitives
// of our own, puts it; the wow moves it by up to about 46 samples at 1 s.
TEST(AutoSwellDelay, WowAndFlutterMoveTheReadPositionAsTheirSumSays) {
    AutoSwellDelay delay(kBlock, kRate);
    delay.setMix(1.0f, true);
    delay.setDrySwell(false);
    delay.setWowFlutter(1.0f, true);
    delay.setFeedback(0.0f, true);
    delay.setDelayTime(1.0f, true);
    const auto look = static_cast<std::size_t>(delay.getLookAhead());
    constexpr std::size_t kClicks = 12;
    constexpr std::size_t kSpacing = 5000;
    std::vector<float> in(kClicks * kSpacing + 44100 + look + 4 * kBlock, 0.0f);
    for (std::size_t k = 0; k < kClicks; ++k) {
        in[100 + k * kSpacing] = 0.05f;
    }
    const std::vector<float> out = delaytest::runStereoLeft(delay, in);

    RandomUniform noise(-0.01f, 0.01f);
    OnePoleLpf lowPass(1.0f, kRate);
    OnePoleLag lag(0.5f, kRate, 0.0f);
    LfoSine wow(2.3f, 0.0f, kRate, 0.014f, 0.0f);
    LfoTriangle sweep(0.1f, 90.0f, kRate, 0.4f, 0.0f);
    std::vector<double> readAt(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float f = lowPass.process(noise.next());
        const float s = lag.process(f);
        wow.setFreq(sweep.process() + 2.3f);
        const float w = wow.process();
        readAt[i] = (1.0 + 0.5 * (w * 0.15 * 1.0 + (f - s))) * kRate;
    }
    double widest = 0.0;
    for (std::size_t k = 0; k < kClicks; ++k) {
        const std::size_t written = 100 + k * kSpacing + look + 1;
        const std::size_t from = written + 44100 - 200, to = written + 44100 + 200;
        std::size_t predicted = from;
        for (std::size_t i = from; i < to; ++i) {
            if (std::fabs(double(i - written) - readAt[i]) <
                std::fabs(double(predicted - written) - readAt[predicted])) {
                predicted = i;
            }
        }
        const auto peak =
            static_cast<std::size_t>(std::max_element(out.begin() + static_cast<std::ptrdiff_t>(from),
                                                      out.begin() + static_cast<std::ptrdiff_t>(to),
                                                      [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
                                     out.begin());
        EXPECT_LE(std::abs(static_cast<long>(peak) - static_cast<long>(predicted)), 1) << "click " << k;
        widest = std::max(widest, std::fabs(double(predicted) - double(written + 44100)));
    }
    EXPECT_GT(widest, 20.0);
}

// A seamless change keeps the echoes silent for one sample per 512 cells of the line while it is
// cleared (ceil(70561 / 512) = 138 samples at 44,100 Hz), between two 10 ms fades.
// The dry and wet levels of a steady tone: the dry path before the first echo arrives and the echo
// once the input has stopped (0.5 s delay, no feedback, no wow, the dry path unswelled).
struct Levels {
    double dry;
    double wet;
};
Levels levelsOf(float tone, float mix, float hz) {
    AutoSwellDelay delay(kBlock, kRate);
    delay.setDelayTime(0.5f, true);
    delay.setFeedback(0.0f, true);
    delay.setWowFlutter(0.0f, true);
    delay.setSwell(0.1f);
    delay.setDrySwell(false);
    delay.setMix(mix, true);
    delay.setTone(tone);
    const std::size_t n = static_cast<std::size_t>(1.5f * kRate) / kBlock * kBlock;
    std::vector<float> inL(n, 0.0f), inR(n), outL(n), outR(n);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRate); ++i) {
        inL[i] = 0.1f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / kRate);
    }
    inR = inL;
    for (std::size_t i = 0; i < n; i += kBlock) {
        delay.process(inL.data() + i, inR.data() + i, outL.data() + i, outR.data() + i);
    }
    const auto peak = [&](double fromSec, double toSec) {
        float p = 0.0f;
        for (auto i = static_cast<std::size_t>(fromSec * kRate); i < static_cast<std::size_t>(toSec * kRate); ++i) {
            p = std::max(p, std::fabs(outL[i]));
        }
        return static_cast<double>(p) / 0.1;
    };
    return {peak(0.2, 0.45), peak(1.2, 1.45)};
}

// Tone x below 0.5 sets both high shelves' linear gain A to x + 0.5, above it both low shelves' to
// 1.5 - x; 0.5 leaves both at 1. Far above and below the 2000 Hz corners the echo takes the shelf's
// plateau, A squared (tone 0 halves the high shelves' A: a quarter, -12 dB, up top).
TEST(AutoSwellDelay, ToneTiltsTheEchoByItsShelvesLinearGains) {
    struct Case {
        float tone;
        float hz;
        double gain;
    };
    const double flatLow = levelsOf(0.5f, 1.0f, 60.0f).wet;
    const double flatHigh = levelsOf(0.5f, 1.0f, 16000.0f).wet;
    EXPECT_NEAR(flatLow, 1.0, 0.01);
    EXPECT_NEAR(flatHigh, 1.0, 0.01);
    for (const Case& c : {Case{0.0f, 16000.0f, 0.5}, Case{0.25f, 16000.0f, 0.75}, Case{0.0f, 60.0f, 1.0},
                          Case{1.0f, 60.0f, 0.5}, Case{0.75f, 60.0f, 0.75}, Case{1.0f, 16000.0f, 1.0}}) {
        const double flat = c.hz < 1000.0f ? flatLow : flatHigh;
        EXPECT_NEAR(levelsOf(c.tone, 1.0f, c.hz).wet / flat, c.gain * c.gain, 0.005) << c.tone << " at " << c.hz;
    }
}

// Both detectors are built at -55 dB with a 0.04 s look-ahead; sensitivity x then sets (1 - x)·36 - 60 dB, straight between
// -24 dB at 0 and -60 dB at 1, the knob held to 0..1 first.
TEST(AutoSwellDelay, SensitivitySetsBothThresholdsByItsLaw) {
    AutoSwellDelay delay(kBlock, kRate);
    EXPECT_EQ(delay.getThresholdDb(0), -55.0f);
    EXPECT_EQ(delay.getThresholdDb(1), -55.0f);
    // Their 0.04 s look-ahead, as the power of two at or above int(0.04 fs) samples.
    EXPECT_EQ(delay.getLookAhead(), 2048);
    EXPECT_EQ(AutoSwellDelay(kBlock, 48000.0f).getLookAhead(), 2048);
    EXPECT_EQ(AutoSwellDelay(kBlock, 96000.0f).getLookAhead(), 4096);
    EXPECT_EQ(AutoSwellDelay(kBlock, 22050.0f).getLookAhead(), 1024);
    for (const auto& [x, db] : {std::pair{0.0f, -24.0f}, {0.25f, -33.0f}, {0.5f, -42.0f}, {1.0f, -60.0f},
                                {-1.0f, -24.0f}, {2.0f, -60.0f}}) {
        delay.setSensitivity(x);
        EXPECT_NEAR(delay.getThresholdDb(0), db, 5e-6f) << x;
        EXPECT_NEAR(delay.getThresholdDb(1), db, 5e-6f) << x;
    }
}

// Sensitivity x sets both detectors' threshold to (1 - x)·36 - 60 dB: at 0 (-24 dB) a tone at -36 dB
// after silence passes unswelled while one at -12 dB is swelled in from silence; at 1 (-60 dB) the
// -36 dB tone is swelled too, and one at -72 dB is not.
TEST(AutoSwellDelay, SensitivitySetsTheOnsetThreshold) {
    struct Case {
        float sensitivity;
        float levelDb;
        bool swelled;
    };
    for (const Case& c : {Case{0.0f, -36.0f, false}, Case{0.0f, -12.0f, true}, Case{1.0f, -36.0f, true},
                          Case{1.0f, -72.0f, false}}) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setMix(0.0f, true);
        delay.setDelayTime(1.5f, true); // no echo within the run
        delay.setSwell(1.0f);
        delay.setSensitivity(c.sensitivity);
        const float amplitude = std::pow(10.0f, c.levelDb / 20.0f);
        const std::size_t n = static_cast<std::size_t>(0.5f * kRate) / kBlock * kBlock;
        std::vector<float> in(n), outL(n), outR(n);
        for (std::size_t i = 0; i < n; ++i) {
            in[i] = i < n / 2 ? 0.0f : amplitude * std::sin(0.07f * static_cast<float>(i));
        }
        std::vector<float> right = in;
        for (std::size_t i = 0; i < n; i += kBlock) {
            delay.process(in.data() + i, right.data() + i, outL.data() + i, outR.data() + i);
        }
        // The last 0.1 s, well inside the 1 s swell of a detected onset.
        float peak = 0.0f;
        for (std::size_t i = n - static_cast<std::size_t>(0.1f * kRate); i < n; ++i) {
            peak = std::max(peak, std::fabs(outL[i]));
        }
        if (c.swelled) {
            EXPECT_LT(peak, 0.6f * amplitude) << c.sensitivity << " " << c.levelDb;
        } else {
            EXPECT_GT(peak, 0.95f * amplitude) << c.sensitivity << " " << c.levelDb;
        }
    }
}

// The mix law: dry 1 while 1 - mix >= 0.5, else t35 of 2 (1 - mix); wet 1 while mix >= 0.5, else t35
// of 2 mix.
TEST(AutoSwellDelay, MixSplitsDryAndWetByTheFlatMiddleTaper) {
    const StandardTaper t35("t35");
    struct Case {
        float mix;
        double dry;
        double wet;
    };
    for (const Case& c : {Case{0.5f, 1.0, 1.0}, Case{0.25f, 1.0, t35.calc(0.5f)}, Case{0.75f, t35.calc(0.5f), 1.0},
                          Case{0.1f, 1.0, t35.calc(0.2f)}}) {
        const Levels l = levelsOf(0.5f, c.mix, 300.0f);
        EXPECT_NEAR(l.dry, c.dry, 2e-3) << c.mix;
        EXPECT_NEAR(l.wet, c.wet, 5e-3) << c.mix;
    }
}

// Past their ends the feedback, wow/flutter and mix take their ends' values (wow/flutter as half the
// knob, the mix through the "t35" taper: mix 0 wet t35(0) beside dry 1), and a tone past 0 or 1
// shelves as 0 or 1 does; the shelves are built flat (0 dB).
TEST(AutoSwellDelay, ControlsPastTheirEndsTakeTheirEndsValues) {
    const float floor = StandardTaper("t35").calc(0.0f);
    struct Case {
        float value;
        float feedback, wow, dry, wet;
    };
    for (const Case& c : {Case{-1.0f, 0.0f, 0.0f, 1.0f, floor}, Case{0.0f, 0.0f, 0.0f, 1.0f, floor},
                          Case{1.0f, 1.0f, 0.5f, floor, 1.0f}, Case{2.0f, 1.0f, 0.5f, floor, 1.0f}}) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setFeedback(c.value, true);
        delay.setWowFlutter(c.value, true);
        delay.setMix(c.value, true);
        EXPECT_NEAR(delay.getFeedback(), c.feedback, 1e-6f) << c.value;
        EXPECT_NEAR(delay.getWowFlutter(), c.wow, 1e-6f) << c.value;
        EXPECT_NEAR(delay.getDryGain(), c.dry, 1e-6f) << c.value;
        EXPECT_NEAR(delay.getWetGain(), c.wet, 1e-6f) << c.value;
    }
    const AutoSwellDelay built(kBlock, kRate);
    EXPECT_EQ(built.getHighShelfLeft().getGain(), 0.0f);
    EXPECT_EQ(built.getLowShelfLeft().getGain(), 0.0f);
    const auto shelves = [](float tone) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setTone(tone);
        return std::pair{delay.getHighShelfLeft().getGain(), delay.getLowShelfLeft().getGain()};
    };
    EXPECT_EQ(shelves(-1.0f), shelves(0.0f));
    EXPECT_EQ(shelves(2.0f), shelves(1.0f));
    EXPECT_NE(shelves(0.0f), shelves(0.5f));
    EXPECT_NE(shelves(1.0f), shelves(0.5f));
}

// Each fade steps by 1 / floor(0.01 fs) until the float sum of the steps is at least 1 (441 samples
// at 44,100 Hz, 480 at 48,000 Hz, 441 at 44,171 Hz where 0.01 fs is 441.71; 221 at 22,050 Hz and 961
// at 96,000 Hz, where floor(0.01 fs) steps stop a rounding short of 1); the clear empties a line of
// int(1.6 fs) + 1 cells 512 a sample (138 samples at 44,100 Hz, 151 at 48,000 Hz, 139 at 44,171 Hz,
// whose 70673.6 is cut to 70673, 69 at 22,050 Hz and 301 at 96,000 Hz).
TEST(AutoSwellDelay, ASeamlessChangeClearsSilentlyBetweenTheFades) {
    const struct {
        float rate;
        int fade, clear;
    } rates[] = {
        {kRate, 441, 138}, {48000.0f, 480, 151}, {44171.0f, 441, 139}, {22050.0f, 221, 69}, {96000.0f, 961, 301}};
    for (const auto& r : rates) {
    SCOPED_TRACE(r.rate);
    AutoSwellDelay delay(1, r.rate); // one sample a call, to watch the phases
    delay.setMix(1.0f, true);
    delay.setDrySwell(false);
    delay.setFeedback(0.8f, true);
    delay.setDelayTime(0.1f, true);
    float x = 0.0f;
    float outL = 0.0f;
    float outR = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        x = 0.02f * std::sin(0.03f * static_cast<float>(i));
        float y = x;
        delay.process(&x, &y, &outL, &outR);
    }
    delay.setDelayTimeSeamless(1.0f);
    int fadingOut = 0;
    int clearing = 0;
    int fadingIn = 0;
    for (int i = 0; i < 5000 && (i == 0 || delay.getTransitionPhase() != SeamlessTimeChange::Phase::running); ++i) {
        const SeamlessTimeChange::Phase phase = delay.getTransitionPhase();
        x = 0.02f * std::sin(0.03f * static_cast<float>(20000 + i));
        float y = x;
        delay.process(&x, &y, &outL, &outR);
        fadingOut += phase == SeamlessTimeChange::Phase::fadingOut ? 1 : 0;
        fadingIn += phase == SeamlessTimeChange::Phase::fadingIn ? 1 : 0;
        if (phase == SeamlessTimeChange::Phase::clearing) {
            ++clearing;
            EXPECT_EQ(outL, 0.0f) << "the dry path alone (at t35(0))";
        }
    }
    EXPECT_EQ(delay.getBufferSize(), static_cast<std::size_t>(1.6f * r.rate) + 1);
    if (r.rate == 44171.0f) {
        EXPECT_EQ(delay.getBufferSize(), 70674u);
    }
    EXPECT_EQ(fadingOut, r.fade);
    EXPECT_EQ(clearing, r.clear);
    EXPECT_EQ(fadingIn, r.fade);
    EXPECT_FLOAT_EQ(delay.getDelayTime(), 1.0f);
    }
}

// The fades' gains, heard on a steady input long swelled up to full (the swelled signal then is the
// input itself) with no feedback and no wow or flutter: over the fade-out each echo is the line's
// read times g = 1 - position, and while the lines are cleared only the dry part sounds; over the
// fade-in the lines are written with the swelled signal times g = position^4, which comes back
// 0.03 s (the new time) later. The position climbs 1/441 a sample; the mix at 1 leaves no dry part.
TEST(AutoSwellDelay, TheFadesScaleTheEchoByOneLessThePositionAndTheWritesByItsFourthPower) {
    constexpr float c = 0.1f;
    // A sample written comes back the delay and one sample later (the line is read before it is
    // written, counting from the last sample in it), as the impulse above does.
    const int newDelay = static_cast<int>(0.03f * kRate) + 1;
    AutoSwellDelay delay(1, kRate);
    delay.setMix(1.0f, true);
    delay.setFeedback(0.0f, true);
    delay.setWowFlutter(0.0f, true);
    delay.setDelayTime(0.1f, true);
    float x = c, y = c, outL = 0.0f, outR = 0.0f;
    std::vector<float> settled;
    for (int i = 0; i < 60000; ++i) { // the swell rises over its time as built, then holds
        delay.process(&x, &y, &outL, &outR);
        if (i >= 55000) {
            settled.push_back(outL);
        }
    }
    const float steady = outL; // the echo c plus the dry part
    for (const float v : settled) {
        ASSERT_NEAR(v, steady, 1e-7f);
    }
    delay.setDelayTimeSeamless(0.03f);
    std::vector<float> heard;
    std::vector<SeamlessTimeChange::Phase> phases;
    for (int i = 0; i < 441 + 138 + 441 + newDelay + 10; ++i) {
        phases.push_back(delay.getTransitionPhase());
        delay.process(&x, &y, &outL, &outR);
        heard.push_back(outL);
    }
    const std::size_t clearFrom = 441;
    const std::size_t inFrom = 441 + 138;
    ASSERT_EQ(phases[clearFrom - 1], SeamlessTimeChange::Phase::fadingOut);
    ASSERT_EQ(phases[clearFrom], SeamlessTimeChange::Phase::clearing);
    ASSERT_EQ(phases[inFrom], SeamlessTimeChange::Phase::fadingIn);
    ASSERT_EQ(phases[inFrom + 441], SeamlessTimeChange::Phase::running);
    const float dry = heard[clearFrom]; // the dry part alone
    for (std::size_t i = clearFrom; i < inFrom; ++i) {
        ASSERT_EQ(heard[i], dry) << i;
    }
    const float echo = steady - dry;
    ASSERT_NEAR(echo, c, 1e-5f);
    const float step = 1.0f / 441.0f;
    float position = 0.0f;
    for (std::size_t k = 0; k < 441; ++k) {
        // The echo is the output less its dry part, a difference that rounds once more.
        EXPECT_NEAR(heard[k] - dry, (1.0f - position) * echo, 2e-6f) << "fade-out sample " << k;
        position += step;
    }
    position = 0.0f;
    for (std::size_t k = 0; k < 441; ++k) {
        const float g = position * position * position * position;
        EXPECT_EQ(heard[inFrom + k], dry) << "fade-in sample " << k << ": the new lines are empty";
        // A difference of two outputs: the echo's sum with the dry part rounds before the subtraction.
        EXPECT_NEAR(heard[inFrom + k + static_cast<std::size_t>(newDelay)] - dry, g * c, 2e-6f)
            << "the echo of fade-in sample " << k;
        position += step;
    }
}

// A second seamless change during a change restarts the fade-out from position 0: asked again 200
// samples into the fade-out or the fade-in, or while the lines are cleared, the fade-out runs its
// whole 441 samples from there, and the later time is the one applied.
TEST(AutoSwellDelay, ASecondSeamlessChangeRestartsTheFadeOut) {
    using Phase = SeamlessTimeChange::Phase;
    // Each fade is caught 200 samples in, the clear at its first sample.
    for (const Phase restartIn : {Phase::fadingOut, Phase::clearing, Phase::fadingIn}) {
        SCOPED_TRACE(static_cast<int>(restartIn));
        AutoSwellDelay delay(1, kRate);
        delay.setMix(1.0f, true);
        delay.setDelayTime(0.1f, true);
        float x = 0.0f, y = 0.0f, outL = 0.0f, outR = 0.0f;
        delay.setDelayTimeSeamless(0.5f);
        int steps = 0;
        int inPhase = 0;
        while (delay.getTransitionPhase() != restartIn || (restartIn != Phase::clearing && inPhase < 200)) {
            delay.process(&x, &y, &outL, &outR);
            inPhase = delay.getTransitionPhase() == restartIn ? inPhase + 1 : 0;
            ASSERT_LT(++steps, 5000);
        }
        delay.setDelayTimeSeamless(0.8f);
        int fadingOut = 0;
        while (delay.getTransitionPhase() == Phase::fadingOut) {
            delay.process(&x, &y, &outL, &outR);
            ASSERT_LT(++fadingOut, 5000);
        }
        EXPECT_EQ(fadingOut, 441);
        EXPECT_FLOAT_EQ(delay.getDelayTime(), 0.8f);
    }
    // Asked again 40 samples into the clear, the change starts over: the whole fade-out, then all
    // 138 samples of the clear from the lines' first cell (int(1.6 fs) + 1 = 70561 cells).
    AutoSwellDelay delay(1, kRate);
    delay.setMix(1.0f, true);
    delay.setDelayTime(0.1f, true);
    float x = 0.0f, y = 0.0f, outL = 0.0f, outR = 0.0f;
    delaytest::expectSeamlessRestart(
        [&] { return delay.getTransitionPhase(); },
        [&](SeamlessTimeChange::Phase) { delay.process(&x, &y, &outL, &outR); },
        [&] { delay.setDelayTimeSeamless(0.5f); }, Phase::clearing, 40, 70561, 512);
}

// Each side is its own path: its detector, swell, line and shelves on its own input, under the one
// modulated time. With the two inputs apart (notes starting at other times, other pitches), a
// second delay fed the sides swapped gives back the first one's right output on its left, sample
// for sample; the two sides differ. Over a seamless change too.
TEST(AutoSwellDelay, EachSideSwellsDelaysAndTiltsItsOwnInput) {
    const std::size_t n = static_cast<std::size_t>(1.2f * kRate) / kBlock * kBlock;
    std::vector<float> a(n, 0.0f), b(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const auto t = static_cast<float>(i);
        a[i] = i >= 300 && i < 20000 ? 0.4f * std::sin(0.06f * t) : 0.0f;
        b[i] = i >= 9000 ? 0.3f * std::sin(0.11f * t) : 0.0f;
    }
    const auto run = [&](std::vector<float> inL, std::vector<float> inR, std::vector<float>& outL,
                         std::vector<float>& outR) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setDelayTime(0.2f, true);
        delay.setFeedback(0.6f, true);
        delay.setWowFlutter(0.8f, true);
        delay.setMix(0.6f, true);
        delay.setSwell(0.3f);
        delay.setTone(0.2f);
        outL.assign(n, 0.0f);
        outR.assign(n, 0.0f);
        for (std::size_t i = 0; i < n; i += kBlock) {
            if (i == 30 * static_cast<std::size_t>(kBlock)) {
                delay.setDelayTimeSeamless(0.13f);
            }
            delay.process(inL.data() + i, inR.data() + i, outL.data() + i, outR.data() + i);
        }
    };
    std::vector<float> l, r, swappedL, swappedR;
    run(a, b, l, r);
    run(b, a, swappedL, swappedR);
    EXPECT_EQ(r, swappedL);
    EXPECT_EQ(l, swappedR);
    float apart = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        apart = std::max(apart, std::fabs(l[i] - r[i]));
    }
    EXPECT_GT(apart, 0.1f);
}

// Each sample's two inputs are read before its outputs are written, so the outputs may be the input
// buffers: each side written over its own input, and (a mono caller) all four on one buffer, play as
// outputs apart, sample for sample, with the dry path raw and swelled and through a seamless change.
TEST(AutoSwellDelay, TheOutputsMayBeTheInputBuffers) {
    enum class Buffers { apart, eachOverItsOwn, allOnOne };
    const std::size_t n = static_cast<std::size_t>(kBlock) * 200;
    const std::vector<float> left = delaytest::noise(n, 91u);
    const std::vector<float> right = delaytest::noise(n, 92u);
    // mono: the left noise on both inputs.
    const auto run = [&](Buffers buffers, bool mono, bool drySwell) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setDelayTime(0.05f, true);
        delay.setFeedback(0.5f, true);
        delay.setWowFlutter(0.6f, true);
        delay.setMix(0.4f, true);
        delay.setTone(0.3f);
        delay.setDrySwell(drySwell);
        std::vector<float> heard;
        std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
        for (std::size_t at = 0; at < n; at += kBlock) {
            if (at == 40 * static_cast<std::size_t>(kBlock)) {
                delay.setDelayTimeSeamless(0.07f);
            }
            const auto from = static_cast<std::ptrdiff_t>(at);
            std::copy_n(left.begin() + from, kBlock, l.begin());
            std::copy_n((mono ? left : right).begin() + from, kBlock, r.begin());
            switch (buffers) {
            case Buffers::apart:
                delay.process(l.data(), r.data(), outL.data(), outR.data());
                break;
            case Buffers::eachOverItsOwn:
                delay.process(l.data(), r.data(), l.data(), r.data());
                outL = l;
                outR = r;
                break;
            case Buffers::allOnOne:
                delay.process(l.data(), l.data(), l.data(), l.data());
                outL = l;
                outR = l;
                break;
            }
            heard.insert(heard.end(), outL.begin(), outL.end());
            heard.insert(heard.end(), outR.begin(), outR.end());
        }
        return heard;
    };
    for (const bool drySwell : {false, true}) {
        EXPECT_EQ(run(Buffers::eachOverItsOwn, false, drySwell), run(Buffers::apart, false, drySwell))
            << "each side over its own input, dry swell " << drySwell;
        EXPECT_EQ(run(Buffers::allOnOne, true, drySwell), run(Buffers::apart, true, drySwell))
            << "all four on one buffer, dry swell " << drySwell;
    }
}

// resetState, which the end of a seamless change's fade-out runs, empties the four tone shelves as it
// restarts the modulation: once echoes of two different inputs have passed through them, every
// shelf holds a state, and none after it.
TEST(AutoSwellDelay, ResetStateEmptiesTheFourToneShelves) {
    AutoSwellDelay delay(kBlock, kRate);
    delay.setMix(0.5f, true);
    delay.setFeedback(0.5f, true);
    delay.setDelayTime(0.03f, true);
    delay.setTone(0.2f);
    const std::vector<float> left = delaytest::noise(static_cast<std::size_t>(kBlock) * 80, 81u);
    const std::vector<float> right = delaytest::noise(left.size(), 82u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (std::size_t at = 0; at < left.size(); at += kBlock) {
        std::copy_n(left.begin() + static_cast<std::ptrdiff_t>(at), kBlock, l.begin());
        std::copy_n(right.begin() + static_cast<std::ptrdiff_t>(at), kBlock, r.begin());
        delay.process(l.data(), r.data(), outL.data(), outR.data());
    }
    const BiQuad* shelves[] = {&delay.getHighShelfLeft(), &delay.getLowShelfLeft(), &delay.getHighShelfRight(),
                               &delay.getLowShelfRight()};
    for (const BiQuad* shelf : shelves) {
        float w1 = 0.0f, w2 = 0.0f;
        shelf->getState(w1, w2);
        EXPECT_NE(w1, 0.0f);
    }
    delay.resetState();
    for (const BiQuad* shelf : shelves) {
        float w1 = 1.0f, w2 = 1.0f;
        shelf->getState(w1, w2);
        EXPECT_EQ(w1, 0.0f);
        EXPECT_EQ(w2, 0.0f);
    }
}

TEST(AutoSwellDelay, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float time, feedback, mix, swell, wow, tone, sensitivity;
        int taper;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {
        {0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 1},  {0.03f, 1.0f, 1.0f, 0.1f, 1.0f, 0.0f, 1.0f, 0},
        {1.5f, 1.0f, 1.0f, 4.0f, 1.0f, 1.0f, 0.0f, 2},  {0.001f, 5.0f, 3.0f, 9.0f, 9.0f, 9.0f, 9.0f, 7},
        {kNan, kNan, kNan, kNan, kNan, kNan, kNan, -3}, {inf, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, 1}};
    std::vector<float> in(static_cast<std::size_t>(2.0f * kRate));
    unsigned seed = 81;
    for (std::size_t i = 0; i < in.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        in[i] = (i / 4410) % 2 == 0 ? static_cast<float>(seed >> 8) / 16777216.0f - 0.5f : 0.0f; // notes and rests
    }
    for (const Setting& s : table) {
        AutoSwellDelay delay(kBlock, kRate);
        delay.setDelayTime(s.time, true);
        delay.setFeedback(s.feedback, true);
        delay.setMix(s.mix, true);
        delay.setSwell(s.swell);
        delay.setWowFlutter(s.wow, true);
        delay.setTone(s.tone);
        delay.setSensitivity(s.sensitivity);
        delay.setSwellTaper(s.taper);
        delay.setDelayTimeSeamless(0.3f);
        const float loudest = delaytest::fuzzPeak(in, [&](float* l, float* r) { delay.process(l, r, l, r); });
        EXPECT_LT(loudest, 16.0f) << s.time << " " << s.feedback;
    }
}


// The block against its steps written out, bit for bit, with the two inputs apart, from stages of
// our own built and set as the delay builds and sets its own: once a block the feedback, wow depth,
// dry and wet glides; per sample each side's swell detector and the chosen taper's shaping of its
// gain on the look-ahead signal, the four-stage time glide, the read position from the flutter
// noise's low-pass less its lag and the wow retuned by its sweep, the read through the high and then
// the low shelf under the wet gain over the swelled (or, dry swell off, the raw) dry input, and the
// line's write of the feedback on the untoned read over the swelled input. Each taper in turn, the
// tone on either side of its middle, a time glide, and a seamless change through its fade-out,
// filters and oscillators restarted, cleared lines and fade-in.
TEST(AutoSwellDelay, TheBlockIsItsStepsWithTheInputsApartThroughASeamlessChange) {
    AutoSwellDelay delay(kBlock, kRate);
    const float blockRate = kRate / static_cast<float>(kBlock);
    const TimeConstantSec glide{0.02f};
    SmoothedValue fb(0.0f, glide, blockRate), depth(0.0f, glide, blockRate), dry(0.0f, glide, blockRate),
        wet(0.0f, glide, blockRate);
    SmoothedValue4 time(0.0f, 25.0f, kRate);
    const int maxDelay = static_cast<int>(1.6f * kRate);
    FractionalDelay lines[2] = {FractionalDelay(static_cast<std::size_t>(maxDelay), 1),
                                FractionalDelay(static_cast<std::size_t>(maxDelay), 1)};
    const std::size_t bufferSize = lines[0].getBufferSize();
    ASSERT_EQ(bufferSize, delay.getBufferSize());
    RandomUniform noise(-0.01f, 0.01f);
    OnePoleLag lag(0.5f, kRate, 0.0f);
    OnePoleLpf lowPass(1.0f, kRate);
    LfoSine wow(2.3f, 0.0f, kRate, 0.014f, 0.0f);
    LfoTriangle sweep(0.1f, 90.0f, kRate, 0.4f, 0.0f);
    BqLowShelf lowShelves[2] = {BqLowShelf(0.0f, 2000.0f, 3.0f, kRate), BqLowShelf(0.0f, 2000.0f, 3.0f, kRate)};
    BqHighShelf highShelves[2] = {BqHighShelf(0.0f, 2000.0f, 3.0f, kRate), BqHighShelf(0.0f, 2000.0f, 3.0f, kRate)};
    SwellDetector detectors[2] = {SwellDetector(kRate, kBlock, 0.04f, -55.0f),
                                  SwellDetector(kRate, kBlock, 0.04f, -55.0f)};
    const StandardTaper t20("t20"), t25r("t25r");
    MNTaper mixTaper("t35", 0.5f);
    int taper = 1;
    bool drySwell = true;
    const auto tone = [&](float x) {
        delay.setTone(x);
        for (int side = 0; side < 2; ++side) {
            highShelves[side].setGainLinear(x < 0.5f ? x + 0.5f : 1.0f);
            lowShelves[side].setGainLinear(x > 0.5f ? 1.5f - x : 1.0f);
        }
    };
    const auto shape = [&](float gain) {
        if (taper == 0) {
            return t20.calc(gain);
        }
        if (taper == 1) {
            const float c = std::clamp(gain, 0.0f, 1.0f);
            return 0.5f * (3.0f - 2.0f * c) * c * c + 0.5f * c;
        }
        const float c = std::clamp(t25r.calc(gain), 0.0f, 1.0f);
        return ((6.0f * c - 15.0f) * c + 10.0f) * c * c * c;
    };
    delay.setDelayTime(0.05f, true);
    time.setTarget(0.05f, true);
    delay.setFeedback(0.5f, false);
    fb.setTarget(0.5f, false);
    delay.setWowFlutter(0.8f, false);
    depth.setTarget(0.5f * 0.8f, false);
    delay.setMix(0.6f, false);
    float gd = 0.0f, gw = 0.0f;
    mixTaper.calc(0.6f, gd, gw);
    dry.setTarget(gd, false);
    wet.setTarget(gw, false);
    delay.setSensitivity(0.7f);
    delay.setSwell(0.3f);
    for (SwellDetector& detector : detectors) {
        detector.setThreshold((1.0f - 0.7f) * 36.0f - 60.0f);
        detector.setRiseTime(0.3f);
    }
    tone(0.2f);
    int state = 0;
    float fadePosition = 0.0f, pending = 0.0f;
    const float fadeStep = 1.0f / std::floor(0.01f * kRate);
    std::size_t clearPosition = 0;
    int seenStates = 0;
    constexpr int kBlocks = 1800;
    const std::size_t total = static_cast<std::size_t>(kBlock) * kBlocks;
    const std::vector<float> noiseL = delaytest::noise(total, 111u), noiseR = delaytest::noise(total, 112u);
    std::vector<float> l(kBlock), r(kBlock), outL(kBlock), outR(kBlock);
    for (int b = 0; b < kBlocks; ++b) {
        if (b == 300 || b == 600) {
            taper = b == 300 ? 0 : 2;
            delay.setSwellTaper(taper);
        }
        if (b == 450) {
            delay.setDelayTime(0.08f, false);
            time.setTarget(0.08f, false);
            tone(0.85f);
        }
        if (b == 900) {
            drySwell = false;
            delay.setDrySwell(false);
        }
        if (b == 1000) {
            delay.setDelayTimeSeamless(0.06f);
            pending = 0.06f;
            fadePosition = 0.0f;
            clearPosition = 0;
            state = 1;
        }
        const std::size_t at = static_cast<std::size_t>(b) * kBlock;
        const bool left = b % 150 < 40, right = (b + 70) % 130 < 30;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            l[i] = left ? 0.5f * noiseL[at + i] : 0.0f;
            r[i] = right ? 0.5f * noiseR[at + i] : 0.0f;
        }
        delay.process(l.data(), r.data(), outL.data(), outR.data());
        const float f = fb.process(), w = depth.process(), gDry = dry.process(), gWet = wet.process();
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock); ++i) {
            const float x[2] = {l[i], r[i]};
            float y[2], dryIn[2];
            for (int side = 0; side < 2; ++side) {
                float swell = 1.0f;
                const float ahead = detectors[side].process(x[side], swell);
                y[side] = shape(swell) * ahead;
                dryIn[side] = drySwell ? y[side] : x[side];
            }
            const float t = time.process();
            const float p = lowPass.process(noise.next());
            const float q = lag.process(p);
            wow.setFreq(sweep.process() + 2.3f);
            const float s = wow.process();
            const float read = ((s * 0.15f * t + (p - q)) * w + t) * kRate;
            seenStates |= 1 << state;
            float out[2];
            if (state == 2) {
                out[0] = dryIn[0] * gDry;
                out[1] = dryIn[1] * gDry;
                const std::size_t end = std::min(bufferSize, clearPosition + 512);
                lines[0].fillRange(clearPosition, end, 0.0f);
                lines[1].fillRange(clearPosition, end, 0.0f);
                clearPosition = end;
                if (clearPosition >= bufferSize) {
                    state = 3;
                    clearPosition = 0;
                }
            } else {
                const float g = state == 0   ? 1.0f
                                : state == 1 ? 1.0f - fadePosition
                                             : fadePosition * fadePosition * fadePosition * fadePosition;
                for (int side = 0; side < 2; ++side) {
                    const float e = lines[side].read(read) * g;
                    out[side] = lowShelves[side].processSample(highShelves[side].processSample(e)) * gWet +
                                dryIn[side] * gDry;
                    lines[side].write((f * e + y[side]) * g);
                }
                if (state != 0) {
                    fadePosition += fadeStep;
                    if (fadePosition >= 1.0f) {
                        fadePosition = 0.0f;
                        if (state == 1) {
                            state = 2;
                            lag.reset();
                            lowPass.reset();
                            wow.reset();
                            sweep.reset();
                            for (int side = 0; side < 2; ++side) {
                                lowShelves[side].reset();
                                highShelves[side].reset();
                            }
                            time.setTarget(pending, true);
                        } else {
                            state = 0;
                        }
                    }
                }
            }
            ASSERT_EQ(outL[i], out[0]) << "block " << b << " sample " << i << " state " << state;
            ASSERT_EQ(outR[i], out[1]) << "block " << b << " sample " << i << " state " << state;
        }
        ASSERT_EQ(static_cast<int>(delay.getTransitionPhase()), state) << "block " << b;
    }
    EXPECT_EQ(seenStates, 15); // every state of the change was run
}

} // namespace

// Each clamp writes exactly one "Error" record under the delay's source and flushes standard output;
// every value inside its range (the taper choices 0, 1 and 2, the ends themselves) writes nothing and
// flushes nothing. A seamless time past the range writes nothing when asked for and its one record
// when the fade-out ends and the time is applied.
TEST(AutoSwellDelay, EachClampLogsItsOneRecordAndFlushesAndNothingInRangeLogs) {
    const std::string source = "Libraries/dsp4-algorithms/delay/AutoSwellDelay/AutoSwellDelay";
    const auto one = [](std::function<void(AutoSwellDelay&)> set) {
        return [set] {
            AutoSwellDelay delay(kBlock, kRate);
            set(delay);
        };
    };
    const struct {
        const char* name;
        std::function<void()> call;
        const char* text; // nullptr: no record
    } cases[] = {
        {"time 0.01", one([](AutoSwellDelay& d) { d.setDelayTime(0.01f, true); }), "Knob value received for delay time is below MINDELAY"},
        {"time 2", one([](AutoSwellDelay& d) { d.setDelayTime(2.0f, false); }), "Knob value received for delay time is above MAXDELAY"},
        {"taper 5", one([](AutoSwellDelay& d) { d.setSwellTaper(5); }), "Knob value received for taper choice is above setSwellTaperMax"},
        {"taper -1", one([](AutoSwellDelay& d) { d.setSwellTaper(-1); }), "Knob value received for taper choice is below setSwellTaperMin"},
        {"feedback 1.5", one([](AutoSwellDelay& d) { d.setFeedback(1.5f, true); }), "Knob value received for feedback is above 1"},
        {"swell 0.05", one([](AutoSwellDelay& d) { d.setSwell(0.05f); }), "Knob value received for swell time is below setSwellMin"},
        {"tone -0.5", one([](AutoSwellDelay& d) { d.setTone(-0.5f); }), "Knob value received for tone is below 0"},
        {"in range", one([](AutoSwellDelay& d) {
             for (const int choice : {0, 1, 2}) {
                 d.setSwellTaper(choice);
             }
             for (const float x : {0.0f, 0.5f, 1.0f}) {
                 d.setFeedback(x, true);
                 d.setMix(x, false);
                 d.setSensitivity(x);
                 d.setTone(x);
                 d.setWowFlutter(x, true);
             }
             d.setDelayTime(0.03f, true);
             d.setDelayTime(1.5f, false);
             d.setSwell(0.1f);
             d.setSwell(4.0f);
             d.setDrySwell(false);
             d.setLowShelfFreq(500.0f);
             d.setHighShelfFreq(5000.0f);
             d.setDelayTimeSeamless(2.0f); // applied only at the end of the fade-out
         }), nullptr},
    };
    for (const auto& c : cases) {
        std::vector<vlx::testing::LogRecord> records;
        {
            vlx::testing::LogCapture capture;
            c.call();
            records = capture.records();
        }
        if (c.text == nullptr) {
            for (const auto& record : records) {
                ADD_FAILURE() << c.name << ": " << vlx::testing::describe(record);
            }
            EXPECT_FALSE(vlx::testing::flushesStandardOutput(c.call)) << c.name;
            continue;
        }
        ASSERT_EQ(records.size(), 1u) << c.name;
        EXPECT_EQ(records[0].level, "Error") << c.name;
        EXPECT_EQ(records[0].source, source) << c.name;
        EXPECT_EQ(records[0].text, c.text) << c.name;
        EXPECT_TRUE(vlx::testing::flushesStandardOutput(c.call)) << c.name;
    }

    AutoSwellDelay delay(1, kRate);
    float x = 0.0f, y = 0.0f, outL = 0.0f, outR = 0.0f;
    delay.setDelayTimeSeamless(2.0f);
    vlx::testing::LogCapture capture;
    for (int n = 0; n < 441; ++n) { // the 441-sample fade-out, at whose last sample the time is applied
        ASSERT_TRUE(capture.records().empty()) << "sample " << n;
        delay.process(&x, &y, &outL, &outR);
    }
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.records()[0].text, "Knob value received for delay time is above MAXDELAY");
    EXPECT_EQ(delay.getDelayTime(), 1.5f);
    for (int n = 0; n < 1000; ++n) {
        delay.process(&x, &y, &outL, &outR);
    }
    EXPECT_EQ(capture.records().size(), 1u);
}
