#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"

#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SVLpf.h"

namespace {

constexpr float kRate = 44100.0f;

// Nine differently tuned filters (shelves, bells and low-passes from 45 Hz to 18 kHz); the first K
// are used, so chains of one, two and more vectors and a part-filled last vector all run.
struct Filters {
    SVHighShelf shelf600{3.0f, 600.0f, 0.707f, kRate};
    SVLowShelf shelf700{0.75f, 700.0f, 0.707f, kRate};
    SVLpf lowPass16k{0.0f, 16000.0f, 0.707f, kRate};
    SVLowShelf shelf45{-2.0f, 45.0f, 0.707f, kRate};
    SVBell bell60{2.0f, 60.0f, 2.11f, kRate};
    SVLpf lowPass18k{0.0f, 18000.0f, 0.707f, kRate};
    SVHighShelf shelf1410{-4.0f, 1410.0f, 0.9f, kRate};
    SVBell bell190{0.5f, 190.0f, 1.58f, kRate};
    SVBell bell3k{-6.0f, 3000.0f, 4.0f, kRate};
    SVCore* all[9] = {&shelf600, &shelf700, &lowPass16k, &shelf45, &bell60, &lowPass18k, &shelf1410, &bell190, &bell3k};
};

float signalAt(int i) {
    return 0.7f * std::sin(0.021f * static_cast<float>(i)) + 0.25f * std::sin(1.3f * static_cast<float>(i)) +
           ((i % 61) == 0 ? -1.2f : 0.0f);
}

// The chain against each filter's own pass in turn (then the gain pass), over spans shorter than,
// equal to and longer than the skew, one after another on the same states.
template <int K> void expectChainMatchesPasses(bool scaled) {
    constexpr float kGain = 1.122f;
    Filters chained;
    Filters passes;
    SVCore* chain[K];
    for (int j = 0; j < K; ++j) {
        chain[j] = chained.all[j];
    }
    int at = 0;
    for (const int n : {0, 1, 2, 3, 5, 7, 8, 9, 64, 4, 300, 1, 31}) {
        std::vector<float> span(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            span[static_cast<std::size_t>(i)] = signalAt(at + i);
        }
        at += n;
        std::vector<float> expected = span;
        for (int j = 0; j < K; ++j) {
            passes.all[j]->processInPlace(expected.data(), n);
        }
        if (scaled) {
            for (float& y : expected) {
                y *= kGain;
            }
            processSVChainScaled(chain, span.data(), n, kGain);
        } else {
            processSVChain(chain, span.data(), n);
        }
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(bitsOf(span[static_cast<std::size_t>(i)]), bitsOf(expected[static_cast<std::size_t>(i)]))
                << K << " filters, span of " << n << ", sample " << i;
        }
    }
    for (int j = 0; j < 9; ++j) {
        const SVCore::LaneForm c = chained.all[j]->getLaneForm();
        const SVCore::LaneForm p = passes.all[j]->getLaneForm();
        EXPECT_EQ(bitsOf(c.ic1eq), bitsOf(p.ic1eq)) << "filter " << j;
        EXPECT_EQ(bitsOf(c.ic2eq), bitsOf(p.ic2eq)) << "filter " << j;
    }
}

TEST(SVChain, GivesTheFiltersPassesInTurnBitForBitOverAnySpan) {
    for (const bool scaled : {false, true}) {
        expectChainMatchesPasses<1>(scaled);
        expectChainMatchesPasses<3>(scaled);
        expectChainMatchesPasses<4>(scaled);
        expectChainMatchesPasses<8>(scaled);
        expectChainMatchesPasses<9>(scaled);
    }
}

} // namespace
