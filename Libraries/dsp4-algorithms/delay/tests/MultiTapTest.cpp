#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DelayTestSupport.h"

#include "delay/MultiTap/BoilerPlateMultiTap.h"

namespace {

using delaytest::sum;

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;
const float kNan = std::numeric_limits<float>::quiet_NaN();

BoilerPlateMultiTap echoesOnly(float timeSec, int mode, float feedback) {
    BoilerPlateMultiTap delay(kBlock, kRate);
    delay.setDelayTime(timeSec, true);
    delay.setLevel(0.0f, true);
    delay.setDryLevel(-std::numeric_limits<float>::infinity(), true);
    delay.setFeedback(feedback, true);
    delay.setBrite(15000.0f, true);
    delay.setMode(mode);
    return delay;
}

// The three taps sit at t, 2t and 3t, each 0.99 of the input, and the mode picks which sound;
// a mode outside 0..3 keeps the taps as they were.
// The mode takes its value alone, as the unit's handler passes it: a flag parameter coming back fails
// to build here.
static_assert(std::is_same_v<decltype(&BoilerPlateMultiTap::setMode), void (BoilerPlateMultiTap::*)(int)>,
              "BoilerPlateMultiTap::setMode takes the mode alone");

static_assert(std::is_same_v<decltype(&BoilerPlateMultiTap::setBrite), void (BoilerPlateMultiTap::*)(float, bool)>,
              "BoilerPlateMultiTap::setBrite takes the unit's init flag (and does not use it)");

TEST(BoilerPlateMultiTap, TheTapsSitAtOneTwoAndThreeTimesTheDelayAsTheModePicks) {
    struct Case {
        int mode;
        float tap1, tap2, tap3;
    };
    for (const Case& c : {Case{0, 0.99f, 0.99f, 0.0f}, Case{1, 0.0f, 0.99f, 0.99f}, Case{2, 0.99f, 0.0f, 0.99f},
                          Case{3, 0.99f, 0.99f, 0.99f}, Case{7, 0.99f, 0.99f, 0.99f}}) {
        BoilerPlateMultiTap delay = echoesOnly(0.1f, 3, 0.0f);
        delay.setMode(c.mode);
        std::vector<float> in(4 * 4410, 0.0f);
        in[0] = 1.0f;
        const std::vector<float> out = delaytest::runStereoLeft(delay, in);
        const float expected[3] = {c.tap1, c.tap2, c.tap3};
        for (std::size_t k = 1; k <= 3; ++k) {
            const std::size_t at = 4410 * k;
            EXPECT_NEAR(sum(out, at - 100, at + 100), expected[k - 1], 1e-3f) << c.mode << " tap " << k;
            if (expected[k - 1] > 0.0f) {
                EXPECT_NEAR(out[at], expected[k - 1], 2e-3f) << c.mode << " tap " << k;
            }
        }
    }
}

// A time above 0.5 s is taken as 0.5 s: taps at 0.5, 1.0 and 1.5 s. Feedback reads back as set, beyond
// 0..1 too (the line's limit holds the loop); a NaN reads back as 0.
// A new time glides per sample with the 0.5 Hz one-pole 1 - exp(-pi/fs) (time constant about 0.32 s):
// after n samples each tap has n·pi/fs e-folds of its way still to go, and the three keep 1:2:3.
TEST(BoilerPlateMultiTap, ANewTimeGlidesAtHalfAHertzKeepingTheTapsRatio) {
    BoilerPlateMultiTap delay = echoesOnly(0.2f, 3, 0.0f);
    delay.setDelayTime(0.4f, false);
    std::vector<float> silence(kBlock, 0.0f), outL(kBlock), outR(kBlock);
    constexpr double kPi = 3.141592653589793;
    for (int b = 1; b <= 441; ++b) { // 0.64 s, two time constants
        delay.process(silence.data(), silence.data(), outL.data(), outR.data());
        if (b % 49 != 0) {
            continue;
        }
        const double left = std::exp(-kPi * b * kBlock / static_cast<double>(kRate));
        for (int tap = 0; tap < 3; ++tap) {
            const double expected = (tap + 1) * (0.4 - 0.2 * left);
            EXPECT_NEAR(delay.getDelayTime(tap), expected, 2e-5 * (tap + 1)) << "tap " << tap << ", block " << b;
        }
    }
}

TEST(BoilerPlateMultiTap, TimesAboveHalfASecondAreTruncated) {
    for (const float request : {0.5f, 0.6f, 3.0f}) {
        BoilerPlateMultiTap delay(kBlock, kRate);
        delay.setDelayTime(request, true);
        EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(0), 0.5f) << request;
        EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(1), 1.0f) << request;
        EXPECT_FLOAT_EQ(delay.getCore().getDelayTime(2), 1.5f) << request;
    }
    const std::pair<float, float> feedbacks[] = {{0.9f, 0.9f}, {1.5f, 1.5f}, {-0.5f, -0.5f}, {kNan, 0.0f}};
    for (const auto& [set, read] : feedbacks) {
        BoilerPlateMultiTap delay(kBlock, kRate);
        delay.setFeedback(set, true);
        EXPECT_FLOAT_EQ(delay.getFeedback(), read) << set;
    }
}

// The line stores at most ±10, so three taps at 0.99 give at most 29.7, however hot the input.
TEST(BoilerPlateMultiTap, TheLineIsHeldToTenEitherWay) {
    BoilerPlateMultiTap delay = echoesOnly(0.03f, 3, 1.0f);
    const std::vector<float> hot(kBlock * 300, 1000.0f);
    const std::vector<float> out = delaytest::runStereoLeft(delay, hot);
    EXPECT_NEAR(*std::max_element(out.begin(), out.end()), 29.7f, 0.01f); // the interpolators may overshoot a little
}

TEST(BoilerPlateMultiTap, OutputStaysFiniteAndBoundedUnderASetterFuzzTableAndProcessAllocatesNothing) {
    struct Setting {
        float level, time, feedback, brite;
        int mode;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Setting table[] = {{-6.0f, 0.3f, 0.5f, 8000.0f, 0}, {0.0f, 0.03f, 1.0f, 15000.0f, 3},
                             {0.0f, 0.5f, 1.0f, 2000.0f, 3},  {0.0f, 0.001f, 5.0f, 1e9f, 9},
                             {kNan, kNan, kNan, kNan, -1},    {0.0f, inf, -1.0f, -1.0f, 2},
                             {0.0f, -1.0f, 0.9f, 15000.0f, 3}};
    const std::vector<float> in = delaytest::noise(static_cast<std::size_t>(2.0f * kRate), 41u);
    for (const Setting& s : table) {
        BoilerPlateMultiTap delay(kBlock, kRate);
        delay.setLevel(s.level, true);
        delay.setDelayTime(s.time, true);
        delay.setFeedback(s.feedback, true);
        delay.setBrite(s.brite, true);
        delay.setMode(s.mode);
        const float loudest = delaytest::fuzzPeak(in, [&](float* l, float* r) { delay.process(l, r, l, r); });
        // Three taps at 0.99 of a line held to +-10, and the interpolators' overshoot: a corner of
        // 1e9 Hz leaves the full feedback's loop open at every frequency. Past a feedback of 1 the line
        // sits at its limits and flips between them, and an allpass read with fraction f of such a
        // line reaches (1 + f) / (1 - f) times them: 19 at the 0.9 of a 1 ms tap.
        const float bound = s.feedback > 1.0f ? 3.0f * 0.99f * 10.0f * 19.0f : 32.0f;
        EXPECT_LT(loudest, bound) << s.time << " " << s.feedback;
    }
}

} // namespace
