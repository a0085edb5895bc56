// The clipped rational shaper's vector form against its plain form, bit for bit: both ends of the
// clip, signed zeros, NaN and infinities, and a tail past the last whole four.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/ClippedRational.h"

namespace {

constexpr float kTable[6] = {-0.7319134f, 2.5866849f, 0.0f, -0.8542217f, 2.6922901f, 0.01228446f};

TEST(ClippedRational, TheLanesGiveThePlainFormBitForBit) {
    inEachFloatMode([&] {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        std::vector<float> in{0.0f, -0.0f,  1e-6f, -1e-6f, 0.3f, -0.3f, 0.999f,
                              1.0f, 1.001f, -1.0f, -7.0f,  nan,  inf,   -inf};
        for (int i = 0; i < 200; ++i) {
            in.push_back(-2.0f + 0.02f * static_cast<float>(i));
        }
        in.push_back(0.5f);
        const clippedrational::Shape shape{kTable, 1.7f, 0.8f};
        std::vector<float> fast(in.size());
        std::vector<float> plain(in.size());
        clippedrational::run(shape, in.data(), fast.data(), static_cast<int>(in.size()));
        clippedrational::runPlain(shape, in.data(), plain.data(), static_cast<int>(in.size()));
        for (std::size_t i = 0; i < in.size(); ++i) {
            ASSERT_EQ(bitsOf(fast[i]), bitsOf(plain[i])) << "input " << in[i];
        }
    });
}

} // namespace
