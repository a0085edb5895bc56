#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "BitPattern.h"
#include "FloatModes.h"

#include "dsp4-math/WideSpline.h"
#include "dsp4-math/kernels/PushPullCurves.h"

namespace {

// A fitted table's form: N - 1 rows over [lo, hi], then the rows below and above the range.
template <int N> struct Curve {
    float rows[N + 1][4];
    float scale;
    float lo;
    float hi;
};

// Rows of arbitrary cubics (the lanes must match calc on any rows, not only smooth ones), the same
// on every run.
template <int N> Curve<N> curveOf(float lo, float hi, float scale, unsigned seed) {
    Curve<N> curve{};
    unsigned state = seed;
    for (auto& row : curve.rows) {
        for (float& coefficient : row) {
            state = state * 1664525u + 1013904223u;
            coefficient = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
        }
    }
    curve.scale = scale;
    curve.lo = lo;
    curve.hi = hi;
    return curve;
}

const Curve<256> kWide = curveOf<256>(-3.5f, 3.5f, 0.8f, 1);
const Curve<50> kCoarse = curveOf<50>(-1.0f, 2.0f, 1.3f, 2);
const Curve<95> kFirst = curveOf<95>(-2.0f, 2.0f, 0.5f, 3);
const Curve<31> kSecond = curveOf<31>(-0.75f, 0.75f, 1.1f, 4);
const Curve<82> kPhaseA = curveOf<82>(-1.5f, 1.5f, 0.3f, 5);
const Curve<69> kPhaseB = curveOf<69>(-1.25f, 1.75f, 0.4f, 6);
const Curve<71> kOutputA = curveOf<71>(-1.0f, 1.0f, 0.9f, 7);
const Curve<71> kOutputB = curveOf<71>(-1.0f, 1.0f, 0.7f, 8);

// Inputs that reach every kind of row: the range's ends and their neighbours, both end rows far
// out and at infinity, zero of both signs, tiny values, NaN, and a dense sweep over and past the
// range (an odd count, so the scalar tail runs too).
template <int N> std::vector<float> probesFor(const Curve<N>& curve) {
    const float inf = std::numeric_limits<float>::infinity();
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
        probes.push_back(curve.lo - 0.25f * span + 1.5f * span * static_cast<float>(i) / (2.0f * 997.0f));
    }
    // Every segment boundary, where the truncation decides the row.
    for (int k = 0; k < N; ++k) {
        probes.push_back(curve.lo + span * static_cast<float>(k) / static_cast<float>(N - 1));
    }
    return probes;
}

// Each test runs the plain forms (the reference), the two-lane forms, the four-lane (Wide) ones, those with their rows
// fetched a quad ahead (Ahead) and the eight-lane ones (Eight, in pieces with every row found first; the four-lane ones
// where the processor has no AVX-512); the probe count leaves a tail for each and spans several of the eight-lane
// forms' pieces.
template <int N> void expectSpanMatchesCalc(const Curve<N>& curve) {
    WideSpline<N> spline(curve);
    const std::vector<float> probes = probesFor(curve);
    std::vector<float> expected(probes.size());
    for (std::size_t i = 0; i < probes.size(); ++i) {
        expected[i] = static_cast<float>(spline.calc(probes[i]));
    }
    for (const int form : {0, 1, 2, 3, 4}) {
        std::vector<float> span = probes;
        if (form == 4) {
            spline.processSpanPlain(span.data(), static_cast<int>(span.size()));
        } else if (form == 3) {
            spline.processSpanEight(span.data(), static_cast<int>(span.size()));
        } else if (form == 2) {
            spline.processSpanWideAhead(span.data(), static_cast<int>(span.size()));
        } else if (form == 1) {
            spline.processSpanWide(span.data(), static_cast<int>(span.size()));
        } else {
            spline.processSpan(span.data(), static_cast<int>(span.size()));
        }
        for (std::size_t i = 0; i < span.size(); ++i) {
            EXPECT_EQ(bitsOf(span[i]), bitsOf(expected[i])) << "probe " << i << ", form " << form;
        }
    }
}

TEST(WideSpline, SpanGivesCalcBitForBitOnEveryKindOfRow) {
    inEachFloatMode([&] {
        expectSpanMatchesCalc(kWide);
        expectSpanMatchesCalc(kCoarse);
        expectSpanMatchesCalc(kSecond);
    });
}

// The evaluation from the constants alone (the plain form of the kernels that hold only those)
// against calc, bit for bit: at every probe, and at the double just above it, which no float is.
template <int N> void expectConstantsGiveCalc(const Curve<N>& curve) {
    WideSpline<N> spline(curve);
    const wide_spline::CurveConstants constants = spline.constants();
    for (const float probe : probesFor(curve)) {
        const double above = std::nextafter(static_cast<double>(probe), std::numeric_limits<double>::infinity());
        for (const double x : {static_cast<double>(probe), above}) {
            const double expected = spline.calc(x);
            const double got = wide_spline::calc(constants, x);
            ASSERT_EQ(std::memcmp(&got, &expected, sizeof expected), 0) << "x " << x;
        }
    }
}

TEST(WideSpline, CalcFromTheConstantsGivesCalcBitForBit) {
    inEachFloatMode([&] {
        expectConstantsGiveCalc(kWide);
        expectConstantsGiveCalc(kCoarse);
        expectConstantsGiveCalc(kSecond);
    });
}

#if defined(__SSE2__)
// The lanes' float form against the float call operator, NaN (read as 0) included.
TEST(WideSpline, LanesFloatsTwoGiveTheCallOperatorBitForBit) {
    inEachFloatMode([&] {
        WideSpline<256> spline(kWide);
        const auto lanes = wide_spline::twoLanes(spline.constants());
        const std::vector<float> probes = probesFor(kWide);
        for (std::size_t i = 0; i + 1 < probes.size(); ++i) {
            const __m128 y = lanes.floatsTwo(_mm_set_ps(0.0f, 0.0f, probes[i + 1], probes[i]));
            EXPECT_EQ(bitsOf(_mm_cvtss_f32(y)), bitsOf(spline(probes[i]))) << "probe " << i;
            EXPECT_EQ(bitsOf(_mm_cvtss_f32(_mm_shuffle_ps(y, y, 1))), bitsOf(spline(probes[i + 1])))
                << "probe " << i + 1;
        }
    });
}
#endif

TEST(WideSpline, ScaledSpanScalesInFloatAroundCalcBitForBit) {
    inEachFloatMode([&] {
        WideSpline<256> spline(kWide);
        const float inputScale = 0.37f;
        const float outputScale = 1.9f;
        std::vector<float> span = probesFor(kWide);
        for (float& x : span) {
            x /= inputScale; // the probes as the curve sees them once scaled
        }
        std::vector<float> expected(span.size());
        for (std::size_t i = 0; i < span.size(); ++i) {
            expected[i] = static_cast<float>(spline.calc(span[i] * inputScale)) * outputScale;
        }
        for (const int form : {0, 1, 2, 3, 4}) {
            std::vector<float> out = span;
            if (form == 4) {
                spline.processSpanScaledPlain(out.data(), static_cast<int>(out.size()), inputScale, outputScale);
            } else if (form == 3) {
                spline.processSpanScaledEight(out.data(), static_cast<int>(out.size()), inputScale, outputScale);
            } else if (form == 2) {
                spline.processSpanScaledWideAhead(out.data(), static_cast<int>(out.size()), inputScale, outputScale);
            } else if (form == 1) {
                spline.processSpanScaledWide(out.data(), static_cast<int>(out.size()), inputScale, outputScale);
            } else {
                spline.processSpanScaled(out.data(), static_cast<int>(out.size()), inputScale, outputScale);
            }
            for (std::size_t i = 0; i < out.size(); ++i) {
                EXPECT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "probe " << i << ", form " << form;
            }
        }
    });
}

// The two curves one after the other with the first one's value rounded to float between them:
// each form gives two single-curve passes' bits.
TEST(WideSpline, SpanAfterGivesTwoFloatPassesBitForBit) {
    inEachFloatMode([&] {
        WideSpline<95> first(kFirst);
        WideSpline<31> second(kSecond);
        std::vector<float> span = probesFor(kFirst);
        std::vector<float> expected = span;
        first.processSpanPlain(expected.data(), static_cast<int>(expected.size()));
        second.processSpanPlain(expected.data(), static_cast<int>(expected.size()));
        for (const int form : {0, 1}) {
            std::vector<float> out = span;
            if (form == 1) {
                processSpanAfterWide(first, second, out.data(), static_cast<int>(out.size()));
            } else {
                processSpanAfterPlain(first, second, out.data(), static_cast<int>(out.size()));
            }
            for (std::size_t i = 0; i < out.size(); ++i) {
                EXPECT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "probe " << i << ", form " << form;
            }
        }
    });
}

TEST(WideSpline, ChainedSpanGivesTheChainInDoubleBitForBit) {
    inEachFloatMode([&] {
        WideSpline<95> first(kFirst);
        WideSpline<31> second(kSecond);
        std::vector<float> span = probesFor(kFirst);
        std::vector<float> expected(span.size());
        for (std::size_t i = 0; i < span.size(); ++i) {
            expected[i] = static_cast<float>(second.calc(first.calc(span[i])));
        }
        for (const int form : {0, 1, 2}) {
            std::vector<float> out = span;
            if (form == 2) {
                processSpanThroughPlain(first, second, out.data(), static_cast<int>(out.size()));
            } else if (form == 1) {
                processSpanThroughWide(first, second, out.data(), static_cast<int>(out.size()));
            } else {
                processSpanThrough(first, second, out.data(), static_cast<int>(out.size()));
            }
            for (std::size_t i = 0; i < out.size(); ++i) {
                EXPECT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "probe " << i << ", form " << form;
            }
        }
    });
}

// A stage with state between the curves (here a one-pole recursion on the rounded curve values)
// must see its samples in their order in both forms: a lane form that took the pair's second sample
// first, or read a sample before the stage had written the one before it, gives other bits.
TEST(WideSpline, SpanAroundAStatefulStageGivesThePlainFormBitForBit) {
    inEachFloatMode([&] {
        WideSpline<95> first(kFirst);
        WideSpline<31> second(kSecond);
        const std::vector<float> probes = probesFor(kFirst);
        const auto middleFrom = [](float& state) {
            return [&state](float x) {
                state = 0.7f * state + 0.25f * (x == x ? x : 0.0f);
                return state;
            };
        };
        std::vector<float> expected = probes;
        float plainState = 0.0f;
        processSpanAroundPlain(first, second, expected.data(), static_cast<int>(expected.size()),
                               middleFrom(plainState));
        std::vector<float> out = probes;
        float laneState = 0.0f;
        processSpanAround(first, second, out.data(), static_cast<int>(out.size()), middleFrom(laneState));
        EXPECT_EQ(bitsOf(laneState), bitsOf(plainState));
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "probe " << i;
        }
    });
}

// The push-pull pair against its plain form, over both phase curves' ranges (NaN read as 0, the
// rest offsets added in float after each curve); an odd count leaves a plain tail.
TEST(PushPullCurves, RunGivesThePlainFormBitForBit) {
    inEachFloatMode([&] {
        WideSpline<82> phaseA(kPhaseA);
        WideSpline<69> phaseB(kPhaseB);
        WideSpline<71> outputA(kOutputA);
        WideSpline<71> outputB(kOutputB);
        const auto a = pushpullcurves::half(phaseA, 1.584234e-4f, outputA, 1.2763690f);
        const auto b = pushpullcurves::half(phaseB, -3.239312e-4f, outputB, 0.2242204f);
        std::vector<float> probes = probesFor(kPhaseA);
        const std::vector<float> more = probesFor(kPhaseB);
        probes.insert(probes.end(), more.begin(), more.end());
        probes.push_back(0.5f);
        std::vector<float> expected = probes;
        pushpullcurves::runPlain(a, b, expected.data(), static_cast<int>(expected.size()));
        std::vector<float> out = probes;
        pushpullcurves::run(a, b, out.data(), static_cast<int>(out.size()));
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "probe " << i << " (" << probes[i] << ")";
        }
    });
}

// A CubicSpline<N, double> over the same rows widened, read through double_curve (and as a
// push-pull half), against WideSpline's own forms: the same bits, form for form.
template <int N> struct Widened {
    explicit Widened(const Curve<N>& c) {
        for (int r = 0; r <= N; ++r) {
            for (int k = 0; k < 4; ++k) {
                rows[r][k] = c.rows[r][k];
            }
        }
    }
    double rows[N + 1][4];
};

template <int N> CubicSpline<N, double> splineOver(const Widened<N>& w, const Curve<N>& c) {
    return CubicSpline<N, double>(w.rows, static_cast<double>(c.scale), c.lo, c.hi);
}

TEST(DoubleCurve, GivesWideSplinesBitsFormForForm) {
    inEachFloatMode([&] {
        const Widened<95> firstRows(kFirst);
        const Widened<31> secondRows(kSecond);
        const CubicSpline<95, double> first = splineOver(firstRows, kFirst);
        const CubicSpline<31, double> second = splineOver(secondRows, kSecond);
        WideSpline<95> wideFirst(kFirst);
        WideSpline<31> wideSecond(kSecond);
        const std::vector<float> probes = probesFor(kFirst);
        for (const float x : probes) {
            ASSERT_EQ(bitsOf(double_curve::at(first, x)), bitsOf(wideFirst(x))) << x;
            const double wide = wideFirst.inDouble(x);
            const double own = double_curve::inDouble(first, x);
            ASSERT_EQ(std::memcmp(&wide, &own, sizeof wide), 0) << x;
        }
        std::vector<float> expected = probes;
        wideFirst.processSpanWide(expected.data(), static_cast<int>(expected.size()));
        std::vector<float> out = probes;
        double_curve::spanWide(first, out.data(), static_cast<int>(out.size()));
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "span, probe " << i;
        }
        const auto middleFrom = [](float& state) {
            return [&state](float x) {
                state = 0.7f * state + 0.25f * (x == x ? x : 0.0f);
                return state;
            };
        };
        float wideState = 0.0f;
        float ownState = 0.0f;
        expected = probes;
        processSpanAround(wideFirst, wideSecond, expected.data(), static_cast<int>(expected.size()),
                          middleFrom(wideState));
        out = probes;
        double_curve::spanAround(first, second, out.data(), static_cast<int>(out.size()), middleFrom(ownState));
        EXPECT_EQ(bitsOf(ownState), bitsOf(wideState));
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "around, probe " << i;
        }

        const Widened<82> phaseARows(kPhaseA);
        const Widened<69> phaseBRows(kPhaseB);
        const Widened<71> outputARows(kOutputA);
        const Widened<71> outputBRows(kOutputB);
        const CubicSpline<82, double> phaseA = splineOver(phaseARows, kPhaseA);
        const CubicSpline<69, double> phaseB = splineOver(phaseBRows, kPhaseB);
        const CubicSpline<71, double> outputA = splineOver(outputARows, kOutputA);
        const CubicSpline<71, double> outputB = splineOver(outputBRows, kOutputB);
        WideSpline<82> widePhaseA(kPhaseA);
        WideSpline<69> widePhaseB(kPhaseB);
        WideSpline<71> wideOutputA(kOutputA);
        WideSpline<71> wideOutputB(kOutputB);
        std::vector<float> pair = probesFor(kPhaseA);
        pair.push_back(0.5f);
        expected = pair;
        pushpullcurves::run(pushpullcurves::half(widePhaseA, 1.584234e-4f, wideOutputA, 1.2763690f),
                            pushpullcurves::half(widePhaseB, -3.239312e-4f, wideOutputB, 0.2242204f), expected.data(),
                            static_cast<int>(expected.size()));
        out = pair;
        pushpullcurves::run(pushpullcurves::half(phaseA, 1.584234e-4f, outputA, 1.2763690f),
                            pushpullcurves::half(phaseB, -3.239312e-4f, outputB, 0.2242204f), out.data(),
                            static_cast<int>(out.size()));
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_EQ(bitsOf(out[i]), bitsOf(expected[i])) << "push-pull, probe " << i;
        }
    });
}

#if DSP4_AVX2_VARIANTS
// Four probes through calcFourEach with each lane holding another curve's constants and rows (as
// a piecewise feedback picks a piece per sample); out[k] must be that curve's calc of probe k.
__attribute__((target("avx2"))) void calcMixedLanes(const wide_spline::CurveConstants* const (&curves)[4],
                                                    const float* probes, double* out) {
    const wide_spline::FourLanes lanes[4] = {wide_spline::fourLanes(*curves[0]), wide_spline::fourLanes(*curves[1]),
                                             wide_spline::fourLanes(*curves[2]), wide_spline::fourLanes(*curves[3])};
    alignas(32) double v[4][7];
    for (int k = 0; k < 4; ++k) {
        const __m256d* members[7] = {&lanes[k].hi,           &lanes[k].lo,       &lanes[k].factor,  &lanes[k].scale,
                                     &lanes[k].lastInterior, &lanes[k].aboveRow, &lanes[k].belowRow};
        for (int m = 0; m < 7; ++m) {
            v[k][m] = _mm256_cvtsd_f64(*members[m]);
        }
    }
    __m256d of[7];
    for (int m = 0; m < 7; ++m) {
        of[m] = _mm256_set_pd(v[3][m], v[2][m], v[1][m], v[0][m]);
    }
    wide_spline::FourLanes mixed{};
    mixed.hi = of[0];
    mixed.lo = of[1];
    mixed.factor = of[2];
    mixed.scale = of[3];
    mixed.lastInterior = of[4];
    mixed.aboveRow = of[5];
    mixed.belowRow = of[6];
    const double(*const rows[4])[4] = {lanes[0].rows, lanes[1].rows, lanes[2].rows, lanes[3].rows};
    _mm256_storeu_pd(out, wide_spline::calcFourEach(mixed, rows, _mm256_cvtps_pd(_mm_loadu_ps(probes))));
}

TEST(WideSpline, LanesOfDifferentCurvesEachGiveTheirCurvesCalc) {
    if (!dsp4HasAvx2()) {
        GTEST_SKIP() << "no AVX2";
    }
    inEachFloatMode([&] {
        WideSpline<95> first(kFirst);
        WideSpline<31> second(kSecond);
        WideSpline<256> third(kWide);
        const wide_spline::CurveConstants constants[3] = {first.constants(), second.constants(), third.constants()};
        const auto calc = [&](int curve, float x) {
            return curve == 0 ? first.calc(x) : (curve == 1 ? second.calc(x) : third.calc(x));
        };
        // Probes of all three curves' ranges; the lanes' curves rotate so every lane meets every curve.
        std::vector<float> probes = probesFor(kFirst);
        const std::vector<float> more = probesFor(kWide);
        probes.insert(probes.end(), more.begin(), more.end());
        for (std::size_t at = 0; at + 4 <= probes.size(); at += 4) {
            int picks[4];
            const wide_spline::CurveConstants* curves[4];
            for (int k = 0; k < 4; ++k) {
                picks[k] = static_cast<int>((at / 4 + static_cast<std::size_t>(k)) % 3);
                curves[k] = &constants[picks[k]];
            }
            double out[4];
            calcMixedLanes(curves, probes.data() + at, out);
            for (int k = 0; k < 4; ++k) {
                const double expected = calc(picks[k], probes[at + static_cast<std::size_t>(k)]);
                ASSERT_EQ(std::memcmp(&out[k], &expected, sizeof expected), 0)
                    << "probe " << at + static_cast<std::size_t>(k) << " curve " << picks[k];
            }
        }
    });
}
#endif

} // namespace
