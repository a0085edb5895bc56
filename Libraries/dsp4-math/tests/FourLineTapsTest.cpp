// The four lines' taps read in vector lanes against their plain reads (each line's own read), bit
// for bit.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/FourLineTaps.h"

namespace {

// The lane reads of the output taps against each line's own read, bit for bit: fractions and
// whole delays, both ends of the ring, delays past the end, negative, -0, NaN and infinite ones
// (clamped), while the write index goes round every ring more than once; and only the groups asked
// for are read.
TEST(FourLineTaps, TheLanesGiveTheLinesOwnReadsBitForBit) {
    inEachFloatMode([&] {
        std::array<FractionalDelay, 4> lines{
            FractionalDelay(37, FractionalDelay::kLinear), FractionalDelay(50, FractionalDelay::kLinear),
            FractionalDelay(64, FractionalDelay::kLinear), FractionalDelay(101, FractionalDelay::kLinear)};
        ASSERT_TRUE(fourlinetaps::lanesExact(lines));
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        const std::array<float, 16> positions{0.0f,   -0.0f, 63.999f, 100.0f, 0.25f,  49.5f, 1e-7f, 200.0f,
                                              36.75f, nan,   -3.5f,   inf,    8.125f, -inf,  64.0f, 99.03f};
        for (int n = 0; n < 260; ++n) {
            for (std::size_t j = 0; j < 4; ++j) {
                lines[j].write(std::sin(0.37f * static_cast<float>(n) + static_cast<float>(j)));
            }
            for (std::size_t groups : {std::size_t{4}, std::size_t{2}}) {
                std::array<float, 16> taps{};
                taps.fill(1.0f);
                fourlinetaps::read(lines, positions, groups, taps);
                fourlinetaps::Taps expected{};
                expected.fill(1.0f);
                fourlinetaps::readPlain(lines, positions, groups, expected);
                for (std::size_t k = 0; k < 16; ++k) {
                    ASSERT_EQ(bitsOf(taps[k]), bitsOf(expected[k]))
                        << "tap " << k << " after " << n << " writes, " << groups << " groups";
                }
            }
        }
        lines[2].setInterpolation(FractionalDelay::kAllpass);
        EXPECT_FALSE(fourlinetaps::lanesExact(lines));
    });
}

} // namespace
