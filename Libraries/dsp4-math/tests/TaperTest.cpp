#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/MNTaper.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperCurves.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

namespace {

std::vector<std::string> allTaperNames() {
    std::vector<std::string> names{"t50"};
    for (int n = 5; n <= 45; n += 5) {
        for (const char* suffix : {"", "s", "r", "rs", "ri", "rsi", "i", "si"}) {
            names.push_back("t" + std::to_string(n) + suffix);
        }
    }
    return names;
}

} // namespace

TEST(StandardTaper, EveryNameRunsFromZeroToOneAndInvertsExactly) {
    const std::vector<std::string> names = allTaperNames();
    ASSERT_EQ(names.size(), 73u);
    for (const std::string& name : names) {
        const StandardTaper taper(name.c_str());
        EXPECT_NEAR(taper.calc(0.0f), 0.0f, 1e-6f) << name;
        EXPECT_NEAR(taper.calc(1.0f), 1.0f, 1e-6f) << name;
        float previous = -1.0f;
        for (int i = 0; i <= 100; ++i) {
            const float x = static_cast<float>(i) / 100.0f;
            const float y = taper.calc(x);
            EXPECT_GT(y, previous) << name << " is not rising at " << x;
            previous = y;
            // Where a curve is nearly flat (the steepest S forms near mid-travel) float cannot
            // tell neighbouring positions apart; there the inverse must at least land on a
            // position with the same value.
            const float back = taper.calcInverse(y);
            const bool samePosition = std::fabs(back - x) <= 2e-4f;
            const bool sameValue = std::fabs(taper.calc(back) - y) <= 2e-6f;
            EXPECT_TRUE(samePosition || sameValue) << name << " at " << x << " gave " << back;
        }
    }
}

// What each name promises at mid-travel: tN gives N %, tNr 100 - N %, the S forms reach the
// same values at three-quarter travel, and the "i" forms are the inverse curves.
TEST(StandardTaper, MidTravelValuesFollowTheName) {
    for (int n = 5; n <= 45; n += 5) {
        const float p = static_cast<float>(n) / 100.0f;
        const std::string t = "t" + std::to_string(n);
        struct Case {
            std::string name;
            float position;
            float value;
        };
        const std::vector<Case> cases = {
            {t, 0.5f, p},
            {t + "r", 0.5f, 1.0f - p},
            {t + "s", 0.75f, (1.0f + p) / 2.0f},
            {t + "s", 0.25f, (1.0f - p) / 2.0f},
            {t + "rs", 0.75f, (2.0f - p) / 2.0f},
            {t + "i", p, 0.5f},
            {t + "ri", 1.0f - p, 0.5f},
            {t + "si", (1.0f + p) / 2.0f, 0.75f},
            {t + "rsi", (2.0f - p) / 2.0f, 0.75f},
        };
        for (const Case& c : cases) {
            EXPECT_NEAR(StandardTaper(c.name.c_str()).calc(c.position), c.value, 1e-4f)
                << c.name << " at " << c.position;
        }
    }
    EXPECT_NEAR(StandardTaper("t5").calc(0.5f), 0.05f, 1e-6f);
    EXPECT_NEAR(StandardTaper("t5r").calc(0.5f), 0.95f, 1e-6f);
    EXPECT_NEAR(StandardTaper("t35").calc(0.5f), 0.35f, 1e-6f);
    EXPECT_NEAR(StandardTaper("t20s").calc(0.75f), 0.6f, 1e-6f);
    // The exponential taper through 0.3 at mid travel, (b^x - 1) / (b - 1) with b = 5.44445.
    EXPECT_NEAR(StandardTaper("t30").calc(0.25f), 0.118693f, 5e-7f);
    EXPECT_NEAR(StandardTaper("t30").calc(0.75f), 0.576951f, 5e-7f);
}

TEST(StandardTaper, InverseFormsSwapTheCurveKindAndKeepTheBase) {
    const StandardTaper t5i("t5i");
    const StandardTaper t5ri("t5ri");
    const TaperLogarithmic log361(361.0f);
    const TaperExponential exp1048499(1048499.0f);
    for (float x : {0.1f, 0.3f, 0.5f, 0.9f}) {
        EXPECT_EQ(t5i.calc(x), log361.calc(x)) << x;
        EXPECT_EQ(t5ri.calc(x), exp1048499.calc(x)) << x;
    }
}

TEST(StandardTaper, UnknownNamesFallBackToTheStraightLine) {
    for (const char* name : {"t55", "", "t", "T10", "t10x", "t05", "t-5", "t100", "t4294967301", "linear"}) {
        const StandardTaper taper(name);
        EXPECT_EQ(taper.calc(0.3f), 0.3f) << name;
        EXPECT_EQ(taper.calcInverse(0.7f), 0.7f) << name;
    }
    const StandardTaper fromNull(nullptr);
    EXPECT_EQ(fromNull.calc(0.3f), 0.3f);
    EXPECT_EQ(StandardTaper("t50").calc(0.3f), 0.3f);
    // Positions are not clamped.
    EXPECT_EQ(StandardTaper("t50").calc(1.5f), 1.5f);
    EXPECT_GT(StandardTaper("t10").calc(1.2f), 1.0f);
}

TEST(TaperPiecewiseLinear, SegmentsAtEquallySpacedKnobPositions) {
    TaperPiecewiseLinear taper;
    taper.init({0.0f, 0.5f, 1.0f, 0.25f});
    struct Case {
        float knob;
        float value;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f},   {1.0f / 6.0f, 0.25f}, {1.0f / 3.0f, 0.5f}, {0.5f, 0.75f},
        {1.0f, 0.25f},  {-3.0f, 0.0f},        {2.0f, 0.25f},       {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(taper.calc(c.knob), c.value, 1e-6f) << "knob " << c.knob;
    }

    // A second init appends: (0, 1) then (1, 0) is a tent.
    TaperPiecewiseLinear tent;
    tent.init({0.0f, 1.0f});
    tent.init({1.0f, 0.0f});
    EXPECT_FLOAT_EQ(tent.calc(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(tent.calc(0.75f), 0.5f);
}

TEST(TaperPiecewiseLinear, TooFewEndpointsOrNoneAtAll) {
    TaperPiecewiseLinear single;
    single.init({0.4f});
    EXPECT_FLOAT_EQ(single.calc(0.3f), 0.3f);
    TaperPiecewiseLinear empty;
    empty.init({});
    EXPECT_FLOAT_EQ(empty.calc(0.8f), 0.8f);
    const TaperPiecewiseLinear uninitialised;
    EXPECT_EQ(uninitialised.calc(0.5f), 0.0f);
}

TEST(MNTaper, FlatMiddleThenTheTaper) {
    MNTaper law("t35", 0.5f);
    MixTaper& mix = law;
    struct Case {
        float mix;
        float gainA;
        float gainB;
    };
    const std::vector<Case> cases = {
        {0.0f, 1.0f, 0.0f}, {0.25f, 1.0f, 0.35f}, {0.5f, 1.0f, 1.0f}, {0.75f, 0.35f, 1.0f}, {1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        float a = -1.0f;
        float b = -1.0f;
        mix.calc(c.mix, a, b);
        EXPECT_NEAR(a, c.gainA, 1e-5f) << "mix " << c.mix;
        EXPECT_NEAR(b, c.gainB, 1e-5f) << "mix " << c.mix;
    }

    // A knee below 0.5 leaves a dip in the middle where neither gain reaches 1.
    MNTaper dip("t20", 0.48f);
    float a = 0.0f;
    float b = 0.0f;
    dip.calc(0.5f, a, b);
    EXPECT_LT(a, 1.0f);
    EXPECT_LT(b, 1.0f);
    EXPECT_FLOAT_EQ(a, b);
    dip.calc(0.48f, a, b);
    EXPECT_EQ(a, 1.0f);
    dip.calc(0.52f, a, b);
    EXPECT_EQ(b, 1.0f);
    // Below the knee the taper reads mix/(1 - knee), divided: a product with the reciprocal lands
    // an ulp apart at these mixes, and the gains with it.
    StandardTaper t20("t20");
    for (const float m : {0.19f, 0.38f, 0.51f}) {
        dip.calc(m, a, b);
        EXPECT_EQ(b, t20.calc(m / (1.0f - 0.48f))) << "mix " << m;
        dip.calc(1.0f - m, a, b);
        EXPECT_EQ(a, t20.calc((1.0f - (1.0f - m)) / (1.0f - 0.48f))) << "mix " << 1.0f - m;
    }
}
