// The in-order spline kernel's vector form against its plain form, bit for bit, and its row choice
// against CubicSpline's: inputs on and beside every segment edge, past both ends, NaN and infinities,
// and a tail past the last whole four.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/kernels/SplineTermsInOrder.h"

namespace {

TEST(SplineTermsInOrder, TheLanesGiveThePlainFormBitForBitOnCubicSplinesRows) {
    constexpr int kPoints = 9;
    float rows[kPoints + 1][4];
    for (int k = 0; k <= kPoints; ++k) {
        const float s = static_cast<float>(k) - 4.0f;
        rows[k][0] = -0.013f * s;
        rows[k][1] = 0.21f + 0.01f * s;
        rows[k][2] = 1.1f - 0.02f * s * s;
        rows[k][3] = 0.003f * s;
    }
    const float lo = -2.7f;
    const float hi = 3.1f;
    const splinetermsinorder::Spline spline{rows, kPoints - 1, lo, hi, 0.93f};
    const CubicSpline<kPoints, float> reference(rows, 0.93f, lo, hi);
    inEachFloatMode([&] {
        std::vector<float> in{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 0.0f, -0.0f, 40.0f, -40.0f, 1e-40f};
        for (int k = 0; k <= kPoints - 1; ++k) {
            const float edge = lo + (hi - lo) * static_cast<float>(k) / static_cast<float>(kPoints - 1);
            for (const float x : {edge, std::nextafter(edge, 10.0f), std::nextafter(edge, -10.0f)}) {
                in.push_back(x);
            }
        }
        for (int i = 0; i <= 97; ++i) {
            in.push_back(-4.0f + 0.0834f * static_cast<float>(i));
        }
        for (const float x : in) {
            ASSERT_EQ(splinetermsinorder::rowFor(spline, x), reference.rowFor(x)) << x;
        }
        std::vector<float> plain = in;
        std::vector<float> lanes = in;
        splinetermsinorder::runPlain(spline, plain.data(), static_cast<int>(plain.size()));
        splinetermsinorder::run(spline, lanes.data(), static_cast<int>(lanes.size()));
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(bitsOf(lanes[i]), bitsOf(plain[i])) << in[i];
        }
    });
}

} // namespace
