// The curve, network and voicing chain's kernel against its plain form: the one-pass form against
// the stages in turn, bit for bit, over spans on carried state.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BitPattern.h"
#include "FloatModes.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/kernels/CurveNetworkChain.h"

namespace {

// A soft clipper of seven interior segments over [-1.5, 1.5], its end rows lines.
constexpr int kPoints = 8;
struct ClipCurve {
    double rows[kPoints + 1][4];
    double scale;

    explicit ClipCurve(double s) : scale(s) {
        for (int r = 0; r < kPoints - 1; ++r) {
            const double c = -1.5 + 3.0 * (r + 0.5) / (kPoints - 1);
            rows[r][0] = -0.08 - 0.01 * r;
            rows[r][1] = 0.02 * c;
            rows[r][2] = 1.0 - 0.1 * c * c;
            rows[r][3] = 0.003 * r;
        }
        rows[kPoints - 1][0] = 0.0; // below lo
        rows[kPoints - 1][1] = 0.0;
        rows[kPoints - 1][2] = 0.05;
        rows[kPoints - 1][3] = -0.9;
        rows[kPoints][0] = 0.0; // above hi
        rows[kPoints][1] = 0.0;
        rows[kPoints][2] = 0.04;
        rows[kPoints][3] = 0.95;
    }

    curvenetworkchain::Curve curve() const {
        using Spline = CubicSpline<kPoints, double>;
        return {rows,
                1.5,
                -1.5,
                static_cast<double>(Spline::kInteriorSegments) / 3.0,
                scale,
                Spline::kInteriorSegments - 1,
                Spline::kAboveRow,
                Spline::kBelowRow};
    }
};

// One chain's stages: three curves, a third-order low-pass network (poles at 0.7, 0.8 and 0.9,
// a0 = 2) and five sections (peaks and shelves of a voicing, stable), each with its own state.
struct Chain {
    ClipCurve before;
    ClipCurve after;
    ClipCurve last;
    curvenetworkchain::Network network;
    BiQuadDouble sections[5];
    BiQuadDouble* const of[5] = {&sections[0], &sections[1], &sections[2], &sections[3], &sections[4]};

    explicit Chain(double scale) : before(scale), after(1.0), last(scale) {
        network.b = {0.004, 0.012, 0.012, 0.004};
        network.a = {2.0, -4.8, 3.82, -1.008};
        network.inverse = 0.5;
        const double c[5][BiQuadDouble::kNumCoefficients] = {{-1.9, 0.91, 0.95, -1.85, 1.02},
                                                             {-1.2, 0.5, 0.4, -1.0, 0.9},
                                                             {-0.3, 0.1, 0.2, 0.3, 0.4},
                                                             {-1.98, 0.981, 0.99, -1.97, 1.001},
                                                             {0.1, -0.2, 0.05, 0.1, 0.6}};
        for (int j = 0; j < 5; ++j) {
            sections[j].setCoefficients(c[j]);
        }
    }

    void run(float* span, int samples, bool plain) {
        const curvenetworkchain::Curve first = before.curve();
        const curvenetworkchain::Curve second = after.curve();
        const curvenetworkchain::Curve third = last.curve();
        const curvenetworkchain::Stages stages{first, network, second, of, 0.75f, third};
        if (plain) {
            curvenetworkchain::runPlain(stages, span, samples);
        } else {
            curvenetworkchain::run(stages, span, samples);
        }
    }
};

// Spans shorter than, as long as and past the voicing's stagger, of whole fours and not, one after
// another on the same state, loud enough to reach both end rows of the curves; the curves' scale 1
// (where the one pass drops its products by the scale) and not.
TEST(CurveNetworkChain, TheOnePassGivesTheStagesInTurnBitForBit) {
    inEachFloatMode([&] {
        for (const double scale : {1.0, 0.93}) {
            Chain fast(scale);
            Chain plain(scale);
            int at = 0;
            for (const int n : {0, 4, 8, 12, 3, 16, 20, 256, 24, 7, 64, 512, 2, 40}) {
                std::vector<float> span(static_cast<std::size_t>(n));
                for (int i = 0; i < n; ++i) {
                    const float t = static_cast<float>(at + i);
                    span[static_cast<std::size_t>(i)] =
                        1.2f * std::sin(0.013f * t) + 0.5f * std::sin(0.41f * t) + ((at + i) % 37 == 0 ? 3.0f : 0.0f);
                }
                at += n;
                std::vector<float> expected = span;
                plain.run(expected.data(), n, true);
                fast.run(span.data(), n, false);
                for (int i = 0; i < n; ++i) {
                    ASSERT_EQ(bitsOf(span[static_cast<std::size_t>(i)]), bitsOf(expected[static_cast<std::size_t>(i)]))
                        << "scale " << scale << ", span of " << n << ", sample " << i;
                }
            }
        }
    });
}

} // namespace
