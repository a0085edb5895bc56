// The direct FIR's sixteen-lane form against its plain sums, bit for bit: tap counts below, at and
// past a vector's width, runs with and without a tail past the last whole sixteen.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/DirectFir.h"

namespace {

TEST(DirectFir, TheLanesGiveThePlainSumsBitForBit) {
    inEachFloatMode([&] {
        for (const int taps : {1, 3, 16, 37, 300}) {
            std::vector<float> h(static_cast<std::size_t>(taps));
            for (int k = 0; k < taps; ++k) {
                h[static_cast<std::size_t>(k)] =
                    std::exp(-0.02f * static_cast<float>(k)) * std::sin(0.9f * static_cast<float>(k) + 0.3f);
            }
            for (const int count : {0, 5, 16, 53, 128}) {
                std::vector<float> samples(static_cast<std::size_t>(taps - 1 + count));
                for (std::size_t i = 0; i < samples.size(); ++i) {
                    samples[i] = std::sin(0.071f * static_cast<float>(i)) + (i % 29 == 0 ? 3.0f : 0.0f);
                }
                const float* x = samples.data() + taps - 1;
                std::vector<float> fast(static_cast<std::size_t>(count));
                std::vector<float> plain(static_cast<std::size_t>(count));
                directfir::run(h.data(), taps, x, fast.data(), count);
                directfir::runPlain(h.data(), taps, x, plain.data(), count);
                for (int j = 0; j < count; ++j) {
                    ASSERT_EQ(bitsOf(fast[static_cast<std::size_t>(j)]), bitsOf(plain[static_cast<std::size_t>(j)]))
                        << taps << " taps, output " << j << " of " << count;
                }
            }
        }
    });
}

} // namespace
