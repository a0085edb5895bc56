/*
 * Checks that two in-place runs of a piecewise curve, run and runPlain, agree to the last bit. One
 * probe list is built up front, and each pairing of limit order and centring gets its own copies
 * of it, so no run sees another's output.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"

#include "dsp4-math/kernels/BreakpointCubic.h"

namespace {

// One row per segment: seven breakpoints cut the input range into eight.
const std::array<breakpointcubic::Row, 8> kRows = {{{0.1f, -0.2f, 1.1f, 0.0f},
                                                    {-0.3f, 0.5f, 0.9f, 0.01f},
                                                    {0.7f, 0.1f, 1.3f, -0.02f},
                                                    {-1.1f, 0.2f, 1.0f, 0.03f},
                                                    {0.4f, -0.6f, 0.8f, 0.0f},
                                                    {1.2f, 0.3f, 0.7f, -0.01f},
                                                    {-0.5f, -0.4f, 1.2f, 0.02f},
                                                    {0.2f, 0.9f, 0.6f, -0.03f}}};
const std::array<float, 7> kBreakpoints = {-0.75f, -0.5f, -0.2f, 0.0f, 0.25f, 0.5f, 0.8f};

// The vector form against the plain one, plain and centred, with the maximum above and below the
// minimum: every breakpoint and its neighbours (the segment choice), both clip ends, NaN (the lower
// end), infinities and a sweep; a count that leaves a tail.
TEST(BreakpointCubic, RunGivesThePlainFormBitForBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float inputScale = 1.5f;
    std::vector<float> probes = {0.0f,   -0.0f,      inf,        -inf, std::numeric_limits<float>::quiet_NaN(),
                                 1e-40f, inputScale, -inputScale};
    for (const float b : kBreakpoints) {
        // Breakpoints are in scaled units, so the input that lands on one is b times the scale:
        // 0.8 gives 1.2.
        const float at = b * inputScale;
        probes.insert(probes.end(), {at, std::nextafter(at, -inf), std::nextafter(at, inf)});
    }
    // Sweeps from -1.95 to 1.95, past the scale of 1.5 at both ends. With 8 listed probes and 21
    // around breakpoints, the 302 here make 331, three more than a multiple of four.
    for (int i = 0; i <= 301; ++i) {
        probes.push_back(inputScale * (-1.3f + 2.6f * static_cast<float>(i) / 301.0f));
    }
    for (const bool inverted : {false, true}) {
        const breakpointcubic::Curve curve{
            kRows, kBreakpoints, inputScale, inverted ? 0.9f : -0.4f, inverted ? -0.4f : 0.9f, 1.05f};
        // The curve's own output at zero input, which the centred runs take off.
        const float offset = breakpointcubic::map(curve, 0.0f);
        for (const bool centred : {false, true}) {
            std::vector<float> expected = probes;
            breakpointcubic::runPlain(curve, centred, offset, expected.data(), static_cast<int>(expected.size()));
            std::vector<float> out = probes;
            breakpointcubic::run(curve, centred, offset, out.data(), static_cast<int>(out.size()));
            for (std::size_t i = 0; i < out.size(); ++i) {
                // Comparing bits also tells -0 from +0, which a float comparison would let pass.
                ASSERT_EQ(bitsOf(out[i]), bitsOf(expected[i]))
                    << "input " << probes[i] << (centred ? ", centred" : "") << (inverted ? ", inverted" : "");
            }
            // Relies on 0.0f staying the first probe.
            if (centred) {
                EXPECT_EQ(bitsOf(out[0]), bitsOf(0.0f)) << "silence maps to zero once centred";
            }
        }
    }
}

} // namespace
