#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"

#include "dsp4-math/kernels/ClippedRational.h"

namespace {

constexpr float kTable[6] = {-0.7319134f, 2.5866849f, 0.0f, -0.8542217f, 2.6922901f, 0.01228446f};

// The vector form against the plain one, in place: both clip ends and their neighbours, zero of
// both signs, NaN (taken as 0), infinities and a sweep past the clip; a count that leaves a tail.
TEST(ClippedRational, RunGivesThePlainFormBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const clippedrational::Settings settings{kTable, 1.7f, 0.45f};
    std::vector<float> in = {
        1.0f / 1.7f, -1.0f / 1.7f, std::nextafter(1.0f / 1.7f, 2.0f),      0.0f, -0.0f, 1e-40f, -1e-40f,
        inf,         -inf,         std::numeric_limits<float>::quiet_NaN()};
    for (int i = 0; i <= 401; ++i) {
        in.push_back(-1.2f + 2.4f * static_cast<float>(i) / 401.0f);
    }
    std::vector<float> expected(in.size());
    clippedrational::runPlain(settings, in.data(), expected.data(), static_cast<int>(in.size()));
    std::vector<float> out = in;
    clippedrational::run(settings, out.data(), out.data(), static_cast<int>(out.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "input " << in[i];
    }
    // The clip: everything past either end reads the end, NaN reads 0, and the curve is odd.
    EXPECT_EQ(bitsOf(out[7]), bitsOf(expected[0]));
    EXPECT_EQ(bitsOf(out[8]), bitsOf(-expected[0]));
    EXPECT_EQ(bitsOf(out[9]), bitsOf(out[3]));
}

} // namespace
