// The eight gliding taps' vector step against its plain form, bit for bit: the delays, their whole
// parts and fractions, and whether any moved, from the first steps of a glide to where it settles.

#include <gtest/gtest.h>

#include <cstdint>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/GlidingTaps.h"

namespace {

TEST(GlidingTaps, TheLanesGiveThePlainStepBitForBit) {
    inEachFloatMode([&] {
        constexpr float kLongest = 1021.0f;
        // Delays gliding up and down, through 0 to below it, past the longest, a whole number, and one
        // already at its target; the glide of the reverbs and a fast one.
        const glidingtaps::Delays start{0.0f, 483.89f, 12.5f, 1000.0f, 3.0f, 700.25f, -4.0f, 256.0f};
        const glidingtaps::Delays target{967.78f, 2.0f, -30.0f, 1500.0f, 3.0f, 0.75f, 40.0f, 256.0f};
        for (const float glide : {0.001f, 0.25f}) {
            glidingtaps::Delays fast = start;
            glidingtaps::Delays plain = start;
            glidingtaps::Wholes fastWhole{};
            glidingtaps::Wholes plainWhole{};
            glidingtaps::Delays fastFraction{};
            glidingtaps::Delays plainFraction{};
            bool settled = false;
            for (int n = 0; n < 40000 && !settled; ++n) {
                const bool moved = glidingtaps::step(fast, target, glide, kLongest, fastWhole, fastFraction);
                ASSERT_EQ(moved, glidingtaps::stepPlain(plain, target, glide, kLongest, plainWhole, plainFraction))
                    << "glide " << glide << ", step " << n;
                for (std::size_t i = 0; i < glidingtaps::kTaps; ++i) {
                    ASSERT_EQ(bitsOf(fast[i]), bitsOf(plain[i]))
                        << "glide " << glide << ", step " << n << ", tap " << i;
                    ASSERT_EQ(fastWhole[i], plainWhole[i]) << "glide " << glide << ", step " << n << ", tap " << i;
                    ASSERT_EQ(bitsOf(fastFraction[i]), bitsOf(plainFraction[i]))
                        << "glide " << glide << ", step " << n << ", tap " << i;
                }
                settled = !moved;
            }
            EXPECT_TRUE(settled) << "glide " << glide;
            EXPECT_EQ(plainWhole[2], 0) << "a delay below 0 reads at 0";
            EXPECT_EQ(plainWhole[3], 1021) << "a delay past the longest reads at the longest";
        }
    });
}

} // namespace
