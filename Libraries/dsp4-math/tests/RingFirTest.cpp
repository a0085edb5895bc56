// The ring FIR's eight-lane form against its plain sums, bit for bit, over three turns of the ring
// (the wrap in each group of eight and at none) in runs that end anywhere in a stretch, in place,
// for the plates' 128 taps and a ring of two groups; inputs with denormal products among them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/kernels/RingFir.h"

namespace {

template <int Taps> void expectPlainBitsAtEveryPosition() {
    std::vector<float> c(static_cast<std::size_t>(Taps));
    std::uint32_t noise = 2463534242u;
    const auto next = [&noise] {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(static_cast<std::int32_t>(noise)) * 4.6566e-10f;
    };
    for (int i = 0; i < Taps; ++i) {
        c[static_cast<std::size_t>(i)] = next() * std::exp(-0.05f * static_cast<float>(i));
    }
    const int length = 3 * Taps + 5;
    std::vector<float> x(static_cast<std::size_t>(length));
    for (int n = 0; n < length; ++n) {
        x[static_cast<std::size_t>(n)] = n % 11 == 3 ? next() * 1e-36f : next();
    }
    std::vector<float> ringFast(static_cast<std::size_t>(Taps), 0.0f);
    std::vector<float> ringPlain(static_cast<std::size_t>(Taps), 0.0f);
    std::vector<float> fast = x; // in place, as the plates run it
    std::vector<float> plain(static_cast<std::size_t>(length));
    int positionFast = 0;
    int positionPlain = 0;
    const int runs[] = {1, 7, 8, 13, 2, Taps, 1, 30};
    int at = 0;
    for (int r = 0; at < length; ++r) {
        const int count = std::min(runs[r % 8], length - at);
        const std::size_t k = static_cast<std::size_t>(at);
        ringfir::run<Taps>(c.data(), ringFast.data(), positionFast, fast.data() + k, fast.data() + k, count);
        ringfir::runPlain<Taps>(c.data(), ringPlain.data(), positionPlain, x.data() + k, plain.data() + k, count);
        at += count;
        ASSERT_EQ(positionFast, positionPlain) << Taps << " taps, after " << at;
    }
    for (int n = 0; n < length; ++n) {
        const std::size_t k = static_cast<std::size_t>(n);
        ASSERT_EQ(bitsOf(fast[k]), bitsOf(plain[k])) << Taps << " taps, output " << n;
    }
    EXPECT_EQ(ringFast, ringPlain);
}

TEST(RingFir, TheLanesGiveThePlainSumsBitForBit) {
    inEachFloatMode([] {
        expectPlainBitsAtEveryPosition<128>();
        expectPlainBitsAtEveryPosition<16>();
    });
}

} // namespace
