// The saturation curve's eight lanes against its plain form, bit for bit: zeros of both signs, the
// clamp at 64 and past it, NaN and infinities, tiny values, over the exponents the tape delays use
// and beyond.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/PowerTanh.h"

namespace {

TEST(PowerTanh, TheLanesGiveThePlainCurveBitForBit) {
    inEachFloatMode([&] {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        std::vector<float> u{0.0f, -0.0f, 1e-40f, -1e-30f, 64.0f, -64.0f, 65.0f, 1e9f, nan, inf, -inf};
        for (int i = 0; i < 400; ++i) {
            u.push_back(-3.0f + 0.015f * static_cast<float>(i));
        }
        while (u.size() % 8 != 0) {
            u.push_back(0.25f);
        }
        for (const float exponent : {0.5f, 0.75f, 1.0f, 1.25f, 2.0f}) {
            std::vector<float> e(u.size(), exponent);
            std::vector<float> y(u.size());
            for (std::size_t i = 0; i < u.size(); i += 8) {
                powertanh::eight(u.data() + i, e.data() + i, y.data() + i);
            }
            for (std::size_t i = 0; i < u.size(); ++i) {
                ASSERT_EQ(bitsOf(y[i]), bitsOf(powertanh::plain(u[i], exponent)))
                    << u[i] << " at exponent " << exponent;
            }
        }
    });
}

} // namespace
