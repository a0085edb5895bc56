#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "BitPattern.h"
#include "dsp4-math/AnalyticTracking.h"
#include "dsp4-math/BandAnalysisLanes.h"
#include "dsp4-math/BqBandPassComplex.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr double kPi = 3.141592653589793;

TEST(BqBandPassComplex, FastAtan2CoversTheCircle) {
    EXPECT_EQ(fastAtan2(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(fastAtan2(1.0f, 0.0f), 1.5707964f);
    EXPECT_EQ(fastAtan2(-1.0f, 0.0f), -1.5707964f);
    EXPECT_EQ(fastAtan2(0.0f, -1.0f), 3.1415927f);
    double worst = 0.0;
    for (int i = 0; i < 3600; ++i) {
        const double angle = -kPi + (i + 0.5) * (2.0 * kPi / 3600.0);
        for (double radius : {1e-3, 1.0, 250.0}) {
            const auto y = static_cast<float>(radius * std::sin(angle));
            const auto x = static_cast<float>(radius * std::cos(angle));
            worst = std::max(worst, std::fabs(double(fastAtan2(y, x)) - std::atan2(double(y), double(x))));
        }
    }
    EXPECT_LT(worst, 0.0051);
    // The two fits' worked values: t / (1 + 0.28 t^2) inside the unit slope, pi/2 - t / (t^2 + 0.28)
    // outside it (t = 0.5: 0.46728972; t = 2: 1.1035066), and a half turn added or taken beyond x < 0.
    EXPECT_NEAR(fastAtan2(1.0f, 2.0f), 0.46728972, 1e-7);
    EXPECT_NEAR(fastAtan2(2.0f, 1.0f), 1.1035066, 5e-7);
    EXPECT_NEAR(fastAtan2(1.0f, -2.0f), 3.14159265 - 0.46728972, 5e-7);
    EXPECT_NEAR(fastAtan2(-2.0f, 1.0f), -1.1035066, 5e-7);
}

// The lane form of the arctangent and of the phase advance, lane by lane against the scalar ones,
// bit for bit: the axes and signed zeros, |y| = |x| and its neighbours (where the scalar form
// changes branch), tiny, huge and infinite values. A NaN in gives a NaN out in both.
TEST(BqBandPassComplex, FastAtan2InLanesGivesTheScalarBits) {
    const float one = 1.0f;
    const float values[] = {0.0f,
                            -0.0f,
                            one,
                            -one,
                            std::nextafter(one, 2.0f),
                            std::nextafter(one, 0.0f),
                            -std::nextafter(one, 0.0f),
                            0.37f,
                            -2.5f,
                            1e-38f,
                            -3e-41f,
                            6e37f,
                            INFINITY,
                            -INFINITY,
                            NAN};
    std::vector<float> ys;
    std::vector<float> xs;
    for (float y : values) {
        for (float x : values) {
            ys.push_back(y);
            xs.push_back(x);
        }
    }
    for (std::size_t first = 0; first < ys.size(); first += bandlanes::kLaneCount) {
        bandlanes::Lanes y = {};
        bandlanes::Lanes x = {};
        const std::size_t count = std::min<std::size_t>(bandlanes::kLaneCount, ys.size() - first);
        for (std::size_t v = 0; v < count; ++v) {
            y[v] = ys[first + v];
            x[v] = xs[first + v];
        }
        bandlanes::Lanes angle;
        bandlanes::fastAtan2Lanes(y, x, angle);
        // The same lanes as an analytic pair against a previous one: re = y, im = x, previous (x, -y).
        bandlanes::Lanes advance;
        bandlanes::phaseAdvanceLanes(y, x, x, -y, advance);
        for (std::size_t v = 0; v < count; ++v) {
            const float expected = fastAtan2(y[v], x[v]);
            const float expectedAdvance = tracking::phaseAdvance(y[v], x[v], x[v], -y[v]);
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(angle[v])) << y[v] << ", " << x[v];
            } else {
                EXPECT_EQ(bitsOf(angle[v]), bitsOf(expected)) << y[v] << ", " << x[v];
            }
            if (std::isnan(expectedAdvance)) {
                EXPECT_TRUE(std::isnan(advance[v])) << y[v] << ", " << x[v];
            } else {
                EXPECT_EQ(bitsOf(advance[v]), bitsOf(expectedAdvance)) << y[v] << ", " << x[v];
            }
        }
    }
}

TEST(BqBandPassComplex, GainCorrectionFitIsContinuousAndHeldBeyondItsLimits) {
    EXPECT_FLOAT_EQ(bandPassComplexGainCorrection(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(bandPassComplexGainCorrection(0.3f), 1.0f);
    EXPECT_NEAR(bandPassComplexGainCorrection(100.0f), 0.0104f, 1e-4f);
    EXPECT_EQ(bandPassComplexGainCorrection(1000.0f), bandPassComplexGainCorrection(100.0f));
    for (float threshold : {1.5f, 2.0f, 3.0f, 4.0f, 7.0f, 12.5f, 30.0f}) {
        const float below = bandPassComplexGainCorrection(std::nextafter(threshold, 0.0f));
        const float above = bandPassComplexGainCorrection(std::nextafter(threshold, 1000.0f));
        EXPECT_NEAR(below, above, 2e-3f * below) << threshold;
    }
    // Falling with Q over the whole fit.
    float previous = 2.0f;
    for (float q = 1.0f; q <= 100.0f; q += 0.25f) {
        const float g = bandPassComplexGainCorrection(q);
        ASSERT_LT(g, previous) << q;
        previous = g;
    }

    BqBandPassComplex wide(0.0f, 1000.0f, 0.5f, kRate);
    EXPECT_EQ(wide.getQ(), 1.0f);
    EXPECT_EQ(wide.getGainCorrection(), 1.0f);
    BqBandPassComplex narrow(0.0f, 1000.0f, 1000.0f, kRate);
    BqBandPassComplex capped(0.0f, 1000.0f, 100.0f, kRate);
    EXPECT_EQ(narrow.getGainCorrection(), capped.getGainCorrection());
    EXPECT_FLOAT_EQ(narrow.getQ(), 1000.0f);
}

TEST(BqBandPassComplex, ConstructorTruncatesAtNyquistSetFreqDoesNot) {
    BqBandPassComplex f(0.0f, kRate / 2.0f, 4.0f, kRate);
    EXPECT_NEAR(f.getFreq(), 0.99f * kRate / 2.0f, 0.5f);
    f.setFreq(kRate / 2.0f);
    EXPECT_NEAR(f.getFreq(), kRate / 2.0f, 0.5f);

    BqBandPassComplex g(6.0f, 1234.0f, 3.0f, kRate);
    EXPECT_NEAR(g.getFreq(), 1234.0f, 0.01f);
    EXPECT_NEAR(g.getGainDb(), 6.0f, 1e-5f);
    EXPECT_FLOAT_EQ(g.getQ(), 3.0f);
    g.setGainDb(-12.0f);
    g.setQ(0.2f);
    EXPECT_NEAR(g.getGainDb(), -12.0f, 1e-5f);
    EXPECT_FLOAT_EQ(g.getQ(), 1.0f);
}

// Drives a cosine through the filter and returns the output's magnitudes and per-sample phase
// advances after it has settled.
struct Steady {
    double minMagnitude = 1e9;
    double maxMagnitude = 0.0;
    double meanAdvance = 0.0;
    double worstAdvanceError = 0.0;
};

Steady drive(BqBandPassComplex& f, double freqHz, double expectedAdvance) {
    constexpr int kSettle = 40000;
    constexpr int kMeasure = 8000;
    Steady s;
    std::complex<float> previous;
    for (int n = 0; n < kSettle + kMeasure; ++n) {
        float re = 0.0f;
        float im = 0.0f;
        f.process(static_cast<float>(std::cos(2.0 * kPi * freqHz * n / kRate)), re, im);
        const std::complex<float> c(re, im);
        if (n >= kSettle) {
            const double magnitude = std::abs(c);
            s.minMagnitude = std::min(s.minMagnitude, magnitude);
            s.maxMagnitude = std::max(s.maxMagnitude, magnitude);
            const std::complex<float> d = c * std::conj(previous);
            const double advance = fastAtan2(d.imag(), d.real());
            s.meanAdvance += advance / kMeasure;
            s.worstAdvanceError = std::max(s.worstAdvanceError, std::fabs(advance - expectedAdvance));
        }
        previous = c;
    }
    return s;
}

TEST(BqBandPassComplex, SettlesAtItsCentreToAUnitEnvelopeTurningByTheCentreFrequency) {
    // The one-sided response leaves a small image of the negative frequency, largest at low Q.
    const struct {
        float freqHz;
        float q;
        double ripple;
    } cases[] = {{200.0f, 4.0f, 0.04}, {1000.0f, 4.0f, 0.04}, {1000.0f, 10.0f, 0.01},
                 {3000.0f, 30.0f, 0.01}, {8000.0f, 100.0f, 0.01}, {15000.0f, 10.0f, 0.01}};
    for (const auto& c : cases) {
        BqBandPassComplex f(0.0f, c.freqHz, c.q, kRate);
        const double w0 = 2.0 * kPi * c.freqHz / kRate;
        const Steady s = drive(f, c.freqHz, w0);
        const double mid = 0.5 * (s.minMagnitude + s.maxMagnitude);
        EXPECT_NEAR(mid, 1.0, 0.1) << c.freqHz << " Hz, Q " << c.q;
        EXPECT_LT(s.maxMagnitude - s.minMagnitude, 2.0 * c.ripple * mid) << c.freqHz << " Hz, Q " << c.q;
        // A steady turn repeats the arctangent's own error (below 0.0051 rad) every sample.
        EXPECT_NEAR(s.meanAdvance, w0, 0.0051) << c.freqHz << " Hz, Q " << c.q;
        EXPECT_LT(s.worstAdvanceError, 0.0051 + 2.0 * c.ripple) << c.freqHz << " Hz, Q " << c.q;
    }

    // The gain is part of the band-pass numerator, which both stages apply: 6 dB gives 12 dB.
    BqBandPassComplex loud(6.0f, 1000.0f, 10.0f, kRate);
    const Steady s = drive(loud, 1000.0, 2.0 * kPi * 1000.0 / kRate);
    EXPECT_NEAR(0.5 * (s.minMagnitude + s.maxMagnitude), std::pow(10.0, 12.0 / 20.0), 0.4);
}

TEST(BqBandPassComplex, PeaksAtTheCentreAndNarrowsWithQ) {
    const auto level = [](float q, double freqHz) {
        BqBandPassComplex f(0.0f, 2000.0f, q, kRate);
        const Steady s = drive(f, freqHz, 0.0);
        return s.maxMagnitude;
    };
    for (float q : {2.0f, 8.0f}) {
        const double centre = level(q, 2000.0);
        EXPECT_GT(centre, 2.0 * level(q, 1000.0)) << q;
        EXPECT_GT(centre, 2.0 * level(q, 4000.0)) << q;
    }
    EXPECT_LT(level(8.0f, 2500.0) / level(8.0f, 2000.0), level(2.0f, 2500.0) / level(2.0f, 2000.0));
}

} // namespace
