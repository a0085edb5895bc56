/*
 * Holds the span forms of WideSpline to its one-sample calc, bit for bit, for a plain span, one
 * scaled on both sides, and two curves chained. Each test builds its probes from the range of the
 * curve under test and works out the expected floats with calc alone. It then runs the two-lane
 * and the four-lane form in place on separate copies, so neither sees the other's output. A change
 * to calc's arithmetic must therefore be matched in every span form.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "common/WideSpline.h"
#include "tables/fitted/BluesDriverCurves.h"
#include "tables/fitted/OctaviaCurves.h"

namespace {

// Comparing bit patterns tells -0 from +0, which compare equal as floats, and lets a NaN match a
// NaN of the same bits, which a float comparison would refuse.
std::uint32_t bitsOf(float v) {
    std::uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Inputs that reach every kind of row: the range's ends and their neighbours, both end rows far
// out and at infinity, zero of both signs, tiny values, NaN, and a dense sweep over and past the
// range (an odd count, so the scalar tail runs too).
template <int N> std::vector<float> probesFor(const tables::FittedSpline<N>& curve) {
    const float inf = std::numeric_limits<float>::infinity();
    // 1e-40 lies below the smallest normal float (about 1.18e-38), so these two probes are
    // subnormal.
    std::vector<float> probes = {curve.lo,
                                 curve.hi,
                                 std::nextafter(curve.lo, -inf),
                                 std::nextafter(curve.lo, inf),
                                 std::nextafter(curve.hi, -inf),
                                 std::nextafter(curve.hi, inf),
                                 0.0f,
                                 -0.0f,
                                 1e-40f,
                                 -1e-40f,
                                 1e30f,
                                 -1e30f,
                                 inf,
                                 -inf,
                                 std::numeric_limits<float>::quiet_NaN()};
    const float span = curve.hi - curve.lo;
    for (int i = 0; i <= 2 * 997; ++i) {
        // Runs from a quarter span below lo to a quarter span above hi: i = 0 gives lo - 0.25
        // span, i = 997 the middle of the range, i = 1994 hi + 0.25 span.
        probes.push_back(curve.lo - 0.25f * span + 1.5f * span * static_cast<float>(i) / (2.0f * 997.0f));
    }
    // Every segment boundary, where the truncation decides the row.
    for (int k = 0; k < N; ++k) {
        // N points bound N - 1 equal segments, so k = 0 gives lo and k = N - 1 gives hi, to float
        // rounding.
        probes.push_back(curve.lo + span * static_cast<float>(k) / static_cast<float>(N - 1));
    }
    return probes;
}

// Each test runs the two-lane forms and the four-lane (Wide) ones; the probe count leaves a tail
// for both.
template <int N> void expectSpanMatchesCalc(const tables::FittedSpline<N>& curve) {
    WideSpline<N> spline(curve);
    const std::vector<float> probes = probesFor(curve);
    std::vector<float> expected(probes.size());
    for (std::size_t i = 0; i < probes.size(); ++i) {
        expected[i] = static_cast<float>(spline.calc(probes[i]));
    }
    for (const bool wide : {false, true}) {
        std::vector<float> span = probes;
        if (wide) {
            spline.processSpanWide(span.data(), static_cast<int>(span.size()));
        } else {
            spline.processSpan(span.data(), static_cast<int>(span.size()));
        }
        for (std::size_t i = 0; i < span.size(); ++i) {
            // The index in the message locates the input: 0 to 14 are the fixed probes, 15 to 2009
            // the sweep, and 2010 onwards the segment boundaries.
            EXPECT_EQ(bitsOf(span[i]), bitsOf(expected[i])) << "probe " << i << (wide ? " (wide)" : "");
        }
    }
}

TEST(WideSpline, SpanGivesCalcBitForBitOnEveryKindOfRow) {
    expectSpanMatchesCalc(tables::kBluesDriverSpline256);
    expectSpanMatchesCalc(tables::kBluesDriverSpline50);
    expectSpanMatchesCalc(tables::kOctaviaStage3Curve);
}

TEST(WideSpline, ScaledSpanScalesInFloatAroundCalcBitForBit) {
    WideSpline<256> spline(tables::kBluesDriverSpline256);
    const float inputScale = 0.37f;
    const float outputScale = 1.9f;
    std::vector<float> span = probesFor(tables::kBluesDriverSpline256);
    for (float& x : span) {
        // Dividing and multiplying back may miss the original probe by a rounding, so the expected
        // values start from the divided input, as the span forms do.
        x /= inputScale; // the probes as the curve sees them once scaled
    }
    std::vector<float> expected(span.size());
    for (std::size_t i = 0; i < span.size(); ++i) {
        // The order of roundings matters: the input is scaled in float, the curve's result is
        // narrowed to float, and only then multiplied by outputScale.
        expected[i] = static_cast<float>(spline.calc(span[i] * inputScale)) * outputScale;
    }
    for (const bool wide : {false, true}) {
        std::vector<float> out = span;
        if (wide) {
            spline.processSpanScaledWide(out.data(), static_cast<int>(out.size()), inputScale, outputScale);
        } else {
            spline.processSpanScaled(out.data(), static_cast<int>(out.size()), inputScale, outputScale);
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "probe " << i << (wide ? " (wide)" : "");
        }
    }
}

TEST(WideSpline, ChainedSpanGivesTheChainInDoubleBitForBit) {
    WideSpline<95> first(tables::kOctaviaStage1Curve);
    WideSpline<31> second(tables::kOctaviaStage2Curve);
    std::vector<float> span = probesFor(tables::kOctaviaStage1Curve);
    std::vector<float> expected(span.size());
    for (std::size_t i = 0; i < span.size(); ++i) {
        // The first curve's result enters the second unnarrowed; rounding it to float in between
        // could change the last bits.
        expected[i] = static_cast<float>(second.calc(first.calc(span[i])));
    }
    for (const bool wide : {false, true}) {
        std::vector<float> out = span;
        if (wide) {
            processSpanThroughWide(first, second, out.data(), static_cast<int>(out.size()));
        } else {
            processSpanThrough(first, second, out.data(), static_cast<int>(out.size()));
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "probe " << i << (wide ? " (wide)" : "");
        }
    }
}

} // namespace
