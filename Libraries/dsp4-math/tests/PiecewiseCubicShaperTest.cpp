#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/PiecewiseCubicShaper.h"

namespace {

using Rows = std::array<PiecewiseCubicShaper<double>::Row, 8>;

constexpr float kLower = -0.9f;
constexpr float kUpper = 0.8f;
constexpr float kGain = 0.75f;
constexpr std::array<float, 7> kBreakpoints{-0.6f, -0.4f, -0.2f, 0.0f, 0.2f, 0.4f, 0.6f};

// Every row its own cubic, so a sample shaped on the wrong segment, or with its terms taken in
// another order, lands on other bits.
Rows distinctRows() {
    Rows rows{};
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double s = static_cast<double>(k);
        rows[k] = {0.5 + s, -0.25 * s + 0.1, 1.0 + 0.03 * s, 10.0 * s - 0.7};
    }
    return rows;
}

// The shaping law written out: the input held to [lower, upper] (a NaN, like anything not above
// the lower limit, as the lower limit), the segment the count of breakpoints it lies strictly
// above, the cubic in double times the gain, rounded once.
float shapedByTheLaw(const Rows& rows, float x) {
    float a = kLower;
    if (x > kLower) {
        a = x < kUpper ? x : kUpper;
    }
    std::size_t k = 0;
    for (const float b : kBreakpoints) {
        k += a > b ? 1 : 0;
    }
    const auto& c = rows[k];
    const double v = static_cast<double>(a);
    return static_cast<float>((((c[0] * v + c[1]) * v + c[2]) * v + c[3]) * static_cast<double>(kGain));
}

std::uint32_t bitsOf(float x) {
    std::uint32_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

// The inputs the law singles out: NaN and the infinities, the two limits and past them, each
// breakpoint exactly and one float either side, and samples inside each segment. Forty-three
// samples, so the block form's eight-sample groups and its one-by-one rest both meet them.
std::vector<float> edgeInputs() {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> in = {std::nanf(""), -inf, inf, -5.0f, 5.0f, kLower, kUpper,
                             std::nextafter(kLower, 0.0f), std::nextafter(kUpper, 0.0f),
                             std::nextafter(kLower, -1.0f), std::nextafter(kUpper, 1.0f)};
    for (const float b : kBreakpoints) {
        in.push_back(b);
        in.push_back(std::nextafter(b, -1.0f));
        in.push_back(std::nextafter(b, 1.0f));
    }
    for (float x = -0.7f; in.size() < 43; x += 0.2f) {
        in.push_back(x);
    }
    in[41] = std::nanf("");
    in[42] = kBreakpoints[3];
    return in;
}

// The double-row shaper's block step and its copying step, which the fuzzes run, against the
// law sample by sample, bit for bit: the limits (a NaN as the lower one), a sample on a breakpoint
// on the lower segment, and each segment's own cubic.
TEST(PiecewiseCubicShaperDouble, TheBlockStepsShapeEverySampleByTheLaw) {
    const Rows rows = distinctRows();
    const std::vector<float> in = edgeInputs();
    const int n = static_cast<int>(in.size());
    PiecewiseCubicShaper<double> shaper(kLower, kUpper, kBreakpoints, rows, kGain, n);

    std::vector<float> out(in.size());
    shaper.process(in.data(), in.data() + n, out.data());
    std::vector<float> copied = in;
    shaper.processCopy(copied.data(), copied.data() + n, copied.data());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float expected = shapedByTheLaw(rows, in[i]);
        const std::string what = "sample " + std::to_string(i) + " = " + std::to_string(in[i]);
        EXPECT_EQ(bitsOf(shaper.calc(in[i])), bitsOf(expected)) << "calc, " << what;
        EXPECT_EQ(bitsOf(out[i]), bitsOf(expected)) << "process, " << what;
        EXPECT_EQ(bitsOf(copied[i]), bitsOf(expected)) << "processCopy in place, " << what;
    }
    // The law's own cases, as a caller hears them.
    EXPECT_EQ(out[0], shaper.calc(kLower)) << "a NaN is shaped as the lower limit";
    EXPECT_EQ(out[3], shaper.calc(kLower)) << "below the range: the lower limit";
    EXPECT_EQ(out[4], shaper.calc(kUpper)) << "above the range: the upper limit";
    for (std::size_t k = 0; k < kBreakpoints.size(); ++k) {
        const float b = kBreakpoints[k];
        const auto& c = rows[k];
        const double v = static_cast<double>(b);
        const float onLower = static_cast<float>((((c[0] * v + c[1]) * v + c[2]) * v + c[3]) * kGain);
        EXPECT_EQ(shaper.calc(b), onLower) << "breakpoint " << k << " takes segment " << k;
    }
}

} // namespace
