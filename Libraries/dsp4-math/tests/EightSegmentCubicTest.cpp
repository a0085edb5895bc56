// The eight-segment tube curve's vector forms against its plain forms, bit for bit: inputs on and
// beside every breakpoint, past both ends of the clip, NaN and infinities, plain and centred, and a
// tail past the last whole four.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/EightSegmentCubic.h"

namespace {

TEST(EightSegmentCubic, TheLanesGiveThePlainFormsBitForBit) {
    inEachFloatMode([&] {
        // Seven breakpoints part the input range into eight segments, one row for each. The factor
        // s runs from -3.5 to 3.5, so no two rows are equal and a lane that picks the wrong row
        // can show up in the bits.
        const std::array<float, 7> breakpoints{-0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.75f};
        std::array<eightsegmentcubic::Row, 8> rows{};
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const float s = static_cast<float>(k) - 3.5f;
            rows[k] = {-0.1f * s, 0.05f * s, 1.1f - 0.02f * s * s, 0.01f * s};
        }
        const float inputScale = 1.3f;
        const eightsegmentcubic::Curve curve{inputScale, -0.8f, 1.1f, rows, breakpoints, 0.97f};
        std::vector<float> in{std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              0.0f,
                              -0.0f,
                              5.0f,
                              -5.0f};
        for (const float b : breakpoints) {
            // Each breakpoint lies between -2 and 2, so the two calls step one float up and one
            // down. Around 0 these are the smallest denormals of either sign.
            for (const float x : {b, std::nextafter(b, 2.0f), std::nextafter(b, -2.0f)}) {
                in.push_back(x * inputScale);
            }
        }
        // With 7 special values and 21 around the breakpoints, these 101 points make 129 inputs:
        // 32 whole fours and one left over for the tail.
        for (int i = 0; i <= 100; ++i) {
            in.push_back(-1.5f + 0.03f * static_cast<float>(i));
        }
        const float offset = eightsegmentcubic::map(curve, 0.0f);
        for (const bool centred : {false, true}) {
            // The runs overwrite their buffer, so each form gets its own copy and in keeps the
            // inputs for the failure message.
            std::vector<float> fast = in;
            std::vector<float> plain = in;
            const int n = static_cast<int>(in.size());
            if (centred) {
                eightsegmentcubic::runCentred(curve, offset, fast.data(), n);
                eightsegmentcubic::runCentredPlain(curve, offset, plain.data(), n);
            } else {
                eightsegmentcubic::run(curve, fast.data(), n);
                eightsegmentcubic::runPlain(curve, plain.data(), n);
            }
            for (std::size_t i = 0; i < in.size(); ++i) {
                // A float comparison would fail on equal NaNs and let 0 pass for -0.
                ASSERT_EQ(bitsOf(fast[i]), bitsOf(plain[i])) << (centred ? "centred, " : "") << "input " << in[i];
            }
        }
    });
}

} // namespace
