/*
 * Sends one signal through two identically built sets of biquad sections, one set driven by the
 * chain functions and the other section after section, and requires equal output bits and equal
 * final states. The signal position and the filter states run on from span to span, so a state
 * left wrong by one span shows in the next. Both sets therefore have to see the same spans in the
 * same order. The helpers are templates because the chain functions get no section count argument
 * and take it from the type of the pointer array.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"

#include "dsp4-math/BiQuadDoubleChain.h"
#include "dsp4-math/BiQuadSeries.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/BqPeakDouble.h"

namespace {

constexpr double kRate = 352800.0;

// Five differently tuned sections (shelves and peaks with poles near and far from the unit circle),
// the first K of them used.
struct Sections {
    BqHighShelfDouble shelf1{24.09, 40.2, 2.88, kRate};
    BqPeakDouble peak1{-0.15, 1600.0, 0.5, kRate};
    BqHighShelfDouble shelf2{-11.2, 8600.0, 1.9, kRate};
    BqPeakDouble peak2{5.05, 32.5, 0.55, kRate};
    BqLowShelfDouble lowShelf{1.0, 500.0, 1.5, kRate};
    // The pointers refer to this object's own members, so a copied Sections would still point into
    // its source. Each set is built in place for that reason.
    BiQuadDouble* all[5] = {&shelf1, &peak1, &shelf2, &peak2, &lowShelf};
};

// A loud, uneven signal that drives the sections' state far from rest.
float signalAt(int i) {
    // Both sines are 0 at i = 0, so the first sample is exactly 1.5; the same jump returns at 97,
    // 194 and 291.
    return 0.8f * std::sin(0.013f * static_cast<float>(i)) + 0.3f * std::sin(0.71f * static_cast<float>(i)) +
           ((i % 97) == 0 ? 1.5f : 0.0f);
}

// The chain against processSample in turn; with scaled, the last result times a gain; with twoBehind,
// the schedule with each section two samples behind the one before.
template <int K> void expectChainMatchesSampleSteps(bool scaled, bool twoBehind) {
    constexpr float kGain = 0.0626205f;
    Sections chained;
    Sections stepped;
    // K must not exceed 5, the length of all.
    BiQuadDouble* chain[K];
    for (int j = 0; j < K; ++j) {
        chain[j] = chained.all[j];
    }
    // Spans shorter than, equal to and longer than the skew, one after another on the same state.
    const int lengths[] = {0, 1, 2, 3, 4, 5, 6, 9, 64, 3, 200, 1, 33};
    // Counts the samples of the spans so far, so the signal goes on where the last span ended; the
    // lengths add up to 331.
    int at = 0;
    for (const int n : lengths) {
        std::vector<float> span(static_cast<std::size_t>(n));
        std::vector<float> expected(span.size());
        for (int i = 0; i < n; ++i) {
            span[static_cast<std::size_t>(i)] = signalAt(at + i);
            float x = span[static_cast<std::size_t>(i)];
            for (int j = 0; j < K; ++j) {
                // The result returns to a float before the next section reads it, so the chain
                // must round at the same places to match.
                x = stepped.all[j]->processSample(x);
            }
            // The gain follows the last section and never enters a section's state, so the states
            // are comparable with and without it.
            expected[static_cast<std::size_t>(i)] = scaled ? x * kGain : x;
        }
        at += n;
        if (scaled) {
            twoBehind ? processDoubleChainScaledTwoBehind(chain, span.data(), n, kGain)
                      : processDoubleChainScaled(chain, span.data(), n, kGain);
        } else {
            twoBehind ? processDoubleChainTwoBehind(chain, span.data(), n) : processDoubleChain(chain, span.data(), n);
        }
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(bitsOf(span[static_cast<std::size_t>(i)]), bitsOf(expected[static_cast<std::size_t>(i)]))
                << K << " sections" << (twoBehind ? " two behind" : "") << ", span of " << n << ", sample " << i;
        }
    }
    // Compares five states whatever K is: the sections from K on must still be as constructed,
    // which shows that the chain wrote to no section outside its array.
    for (int j = 0; j < 5; ++j) {
        double c[2];
        double s[2];
        chained.all[j]->getState(c[0], c[1]);
        stepped.all[j]->getState(s[0], s[1]);
        EXPECT_EQ(c[0], s[0]) << "section " << j;
        EXPECT_EQ(c[1], s[1]) << "section " << j;
    }
}

TEST(BiQuadDoubleChain, GivesTheSampleStepsInTurnBitForBitOverAnySpan) {
    for (const bool twoBehind : {false, true}) {
        for (const bool scaled : {false, true}) {
            expectChainMatchesSampleSteps<1>(scaled, twoBehind);
            expectChainMatchesSampleSteps<2>(scaled, twoBehind);
            expectChainMatchesSampleSteps<3>(scaled, twoBehind);
            expectChainMatchesSampleSteps<5>(scaled, twoBehind);
        }
    }
}

// Six single-precision sections, the first K used: one vector, a full one and a part-filled second.
template <int K> void expectFloatChainMatchesPasses() {
    struct FloatSections {
        BqLowShelf lowShelf{7.0f, 400.0f, 0.5f, 176400.0f};
        BqHighShelf highShelf{-8.0f, 4200.0f, 0.5f, 176400.0f};
        BqPeak peak1{6.0f, 800.0f, 2.0f, 176400.0f};
        BqPeak peak2{-3.0f, 12000.0f, 0.7f, 176400.0f};
        BqLowShelf lowShelf2{-4.0f, 60.0f, 0.7f, 176400.0f};
        BqHighShelf highShelf2{2.0f, 9000.0f, 1.1f, 176400.0f};
        BiQuad* all[6] = {&lowShelf, &highShelf, &peak1, &peak2, &lowShelf2, &highShelf2};
    };
    FloatSections chained;
    FloatSections passes;
    BiQuadSection<float>* chain[K];
    for (int j = 0; j < K; ++j) {
        chain[j] = chained.all[j];
    }
    int at = 0;
    for (const int n : {0, 1, 2, 3, 4, 5, 6, 9, 64, 3, 200, 1, 33}) {
        std::vector<float> span(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            span[static_cast<std::size_t>(i)] = signalAt(at + i);
        }
        at += n;
        // The copy has to be taken before processBiQuadSeries overwrites span in place.
        std::vector<float> expected = span;
        for (int j = 0; j < K; ++j) {
            // Here one section finishes the whole span before the next begins, so no section
            // depends on a later one's progress.
            passes.all[j]->process(expected.data(), expected.data() + n, expected.data());
        }
        processBiQuadSeries(chain, span.data(), n);
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(bitsOf(span[static_cast<std::size_t>(i)]), bitsOf(expected[static_cast<std::size_t>(i)]))
                << K << " float sections, span of " << n << ", sample " << i;
        }
    }
    // The six states include those of the sections from K on, which neither side has run.
    for (int j = 0; j < 6; ++j) {
        float c[2];
        float p[2];
        chained.all[j]->getState(c[0], c[1]);
        passes.all[j]->getState(p[0], p[1]);
        EXPECT_EQ(bitsOf(c[0]), bitsOf(p[0])) << "section " << j;
        EXPECT_EQ(bitsOf(c[1]), bitsOf(p[1])) << "section " << j;
    }
}

TEST(BiQuadDoubleChain, TheFloatChainGivesTheSectionsPassesInTurnBitForBit) {
    expectFloatChainMatchesPasses<1>();
    expectFloatChainMatchesPasses<2>();
    expectFloatChainMatchesPasses<4>();
    expectFloatChainMatchesPasses<6>();
}

} // namespace
