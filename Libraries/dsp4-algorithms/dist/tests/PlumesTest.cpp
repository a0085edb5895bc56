#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DriveTestKit.h"
#include "DriveTestSignals.h"
#include "DspMeasure.h"
#include "SaturatedInt.h"

#include "dist/Plumes/Blumes.h"
#include "dist/Plumes/Plumes.h"
#include "dist/Plumes/PlumesStages.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"
#include "common/WidenedSpline.h"
#include "tables/EndpointList.h"
#include "tables/PlumesTables.h"
#include "tables/fitted/PlumesCurves.h"

// Each stage runs over the length it was built for: the call takes the buffers alone.
static_assert(std::is_same_v<decltype(&ThirdOrderNetworkFilter::process), void (ThirdOrderNetworkFilter::*)(float*)>);
// The clipping switch is the shared mode curve clipper, held by each pedal under its own name.
static_assert(std::is_same_v<decltype(&ModeCurveClipper::process),
                             void (ModeCurveClipper::*)(float*, const float*, float)>);
static_assert(std::is_base_of_v<ModeCurveClipper, PlumesClipper>);
static_assert(std::is_same_v<decltype(&PlumesLevel::process), void (PlumesLevel::*)(float*)>);
// The pedals' knobs take the value and the init flag, the clipping switch its position alone.
static_assert(std::is_same_v<decltype(&Plumes::setGain), void (Plumes::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Plumes::setTone), void (Plumes::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Plumes::setLevel), void (Plumes::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Plumes::setMode), void (Plumes::*)(unsigned)>);
static_assert(std::is_same_v<decltype(&Blumes::setGain), void (Blumes::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Blumes::setTone), void (Blumes::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Blumes::setLevel), void (Blumes::*)(float, bool)>);
static_assert(std::is_same_v<decltype(&Blumes::setMode), void (Blumes::*)(unsigned)>);

namespace {

using drivetest::sine;
using dspmeasure::amplitudeAt;
using dspmeasure::peakOf;

constexpr float kRate = 44100.0f;
constexpr float kUpRate = 4.0f * kRate;
constexpr int kBlock = 64;
// The clipper's 8.37 through the tone network, whose treble gain reaches about 3.4 with the tone at 1,
// and the anti-aliasing filter's overshoot.
constexpr float kBound = 8.37f * 3.4f * 1.5f;

// The clippers here are built for blocks of 64 at four times: one call runs 256 samples, all alike.
constexpr int kClipperLength = 64 * 4;

float clip(PlumesClipper& clipper, float x, float dry, float blend) {
    std::array<float, kClipperLength> block;
    std::array<float, kClipperLength> dryBlock;
    block.fill(x);
    dryBlock.fill(dry);
    clipper.process(block.data(), dryBlock.data(), blend);
    return block[0];
}

// The clipper's pre-gain step: the product in double, kept as a float.
float preGained(float x, double preGain) {
    return static_cast<float>(static_cast<double>(x) * preGain);
}

// The clipper's output before its limits: the curve plus the dry share in double, kept as a float,
// times the post-gain in double, kept as a float.
float clipped(double curve, float share, double postGain) {
    const auto sum = static_cast<float>(curve + static_cast<double>(share));
    return static_cast<float>(static_cast<double>(sum) * postGain);
}

// Per voicing: where the curve meets its breaks and how far it swings, after the pre- and post-gains.
TEST(PlumesClipper, VoicingsShapeAndLimitTheirInput) {
    struct Case {
        unsigned mode;
        float x;
        float expected;
        float tolerance;
    };
    // Each to half a unit of its last printed digit, times the post-gain.
    const Case cases[] = {
        {0, 3.6913702f / 0.6f, 1.197f * 1.41f, 0.0005f * 1.41f},   // LEDs at the upper break
        {0, -3.4086463f / 0.6f, -1.202f * 1.41f, 0.0005f * 1.41f}, // and at the lower one
        {0, 2499.9f / 0.6f, 1.86f * 1.41f, 0.005f * 1.41f},        // near the ends of the range
        {0, -2499.9f / 0.6f, -1.88f * 1.41f, 0.005f * 1.41f},
        {1, 1.0f, 0.86f * 1.085f, 1e-3f},                          // the op-amp is the identity inside
        {1, 11.999f / 0.86f, 7.027f * 1.085f, 0.0005f * 1.085f},   // and bends to 7.027 at 12
        {1, -11.999f / 0.86f, -7.027f * 1.085f, 0.0005f * 1.085f},
        {1, 100.0f, 7.02f * 1.085f, 0.02f},                        // beyond its range it holds its end value
        {2, 3.6913702f, 0.421f * 0.9f, 0.0005f * 0.9f},            // silicon: no pre-gain, at the upper break
        {2, -3.4410908f, -0.845f * 0.9f, 0.0005f * 0.9f},
        {2, -2499.9f, -1.50f * 0.9f, 0.005f * 0.9f},
        {2, 2499.9f, 0.74f * 0.9f, 0.005f * 0.9f},
    };
    PlumesClipper clipper(64, 48000.0f, 4);
    for (const Case& c : cases) {
        clipper.setMode(c.mode);
        EXPECT_NEAR(clip(clipper, c.x, 0.0f, 0.0f), c.expected, c.tolerance) << c.mode << " " << c.x;
        // The pieces meet at the breaks: a step across a break moves the output by little.
    }
    for (unsigned mode : {0u, 1u, 2u}) {
        clipper.setMode(mode);
        for (float x = -30.0f; x < 30.0f; x += 0.001f) {
            EXPECT_LT(std::fabs(clip(clipper, x + 0.001f, 0.0f, 0.0f) - clip(clipper, x, 0.0f, 0.0f)), 0.02f)
                << mode << " " << x;
        }
        // Whatever the input and the dry share, the output stays in [-8.06, 8.37].
        for (float x : {1e6f, -1e6f, 50.0f, -50.0f}) {
            const float y = clip(clipper, x, x, 1.0f);
            EXPECT_LE(y, 8.37f);
            EXPECT_GE(y, -8.06f);
        }
        EXPECT_EQ(clip(clipper, 1e6f, 1e6f, 1.0f), 8.37f) << mode;
        EXPECT_EQ(clip(clipper, -1e6f, -1e6f, 1.0f), -8.06f) << mode;
    }
    // The dry share (a float product) is added to the curve in double and kept as a float, then the
    // post-gain product is formed in double and kept as a float.
    struct DryCase {
        unsigned mode;
        double preGain;
        float x;
        float dry;
        float blend;
        CubicSpline<128, double> piece;
        double postGain;
    };
    DryCase dryCases[] = {
        {0, 0.6, 1.3f, 0.37f, 0.3f, widened_spline::splineOf<128, tables::kPlumesLedMiddleCurve>(), 1.41},
        {1, 0.86, 1.0f, 0.5f, 0.4f, widened_spline::splineOf<128, tables::kPlumesOpAmpMiddleCurve>(), 1.085},
        {1, 0.86, -2.7f, 0.913f, 0.71f, widened_spline::splineOf<128, tables::kPlumesOpAmpMiddleCurve>(), 1.085},
        {2, 1.0, 0.77f, -0.29f, 1.0f, widened_spline::splineOf<128, tables::kPlumesSiliconMiddleCurve>(), 0.9},
    };
    for (DryCase& c : dryCases) {
        clipper.setMode(c.mode);
        const double curve = c.piece.evaluate(static_cast<double>(preGained(c.x, c.preGain)));
        EXPECT_EQ(clip(clipper, c.x, c.dry, c.blend), clipped(curve, c.blend * c.dry, c.postGain)) << c.mode << " " << c.x;
    }
    // Across a sweep of inputs, dry samples and blends, every output is the one those steps give:
    // the pre-gain product, the sum and the post-gain product each kept as a float on the way.
    const double sweepPreGain[] = {0.6, 0.86, 1.0};
    const double sweepPostGain[] = {1.41, 1.085, 0.9};
    const CubicSpline<128, double> sweepPieces[] = {
        widened_spline::splineOf<128, tables::kPlumesLedMiddleCurve>(),
        widened_spline::splineOf<128, tables::kPlumesOpAmpMiddleCurve>(),
        widened_spline::splineOf<128, tables::kPlumesSiliconMiddleCurve>(),
    };
    for (unsigned mode : {0u, 1u, 2u}) {
        clipper.setMode(mode);
        int mismatches = 0;
        for (float x = -2.9f; x < 2.9f; x += 0.0137f) {
            const float dry = 0.731f * x - 0.113f;
            const float blend = 0.377f;
            const float curveInput = preGained(x, sweepPreGain[mode]);
            const float expected = clipped(sweepPieces[mode].evaluate(static_cast<double>(curveInput)), blend * dry,
                                           sweepPostGain[mode]);
            mismatches += clip(clipper, x, dry, blend) != expected ? 1 : 0;
        }
        EXPECT_EQ(mismatches, 0) << "mode " << mode;
    }
    for (unsigned mode : {3u, 7u, static_cast<unsigned>(-1)}) {
        clipper.setMode(mode);
        EXPECT_EQ(clipper.getMode(), 2u);
    }
}

// The curves' own figures at their breaks and the op-amp's at its range ends, to their three
// places: the clipper's output over the voicing's post-gain, with no dry share.
TEST(PlumesClipper, TheCurvesPassTheirFiguresAtTheBreaks) {
    struct Case {
        unsigned mode;
        float curveInput; // after the pre-gain
        float figure;
    };
    const Case cases[] = {
        {0, -3.4086463f, -1.202f}, {0, 3.6913702f, 1.197f},   {1, -11.999765f, -7.027f},
        {1, 11.999775f, 7.027f},   {2, -3.4410908f, -0.845f}, {2, 3.6913702f, 0.421f},
    };
    const float preGain[] = {0.6f, 0.86f, 1.0f};
    const float postGain[] = {1.41f, 1.085f, 0.9f};
    PlumesClipper clipper(64, 48000.0f, 4);
    for (const Case& c : cases) {
        clipper.setMode(c.mode);
        const float y = clip(clipper, c.curveInput / preGain[c.mode], 0.0f, 0.0f) / postGain[c.mode];
        EXPECT_NEAR(y, c.figure, 5e-4f) << c.mode << " at " << c.curveInput;
    }
}

// The breaks are compared in double: a sample whose pre-gain product is the first float at or above
// a break is read by the piece whose range starts there, the middle piece at the lower break, the upper
// piece at the upper one. Each case's input is a float whose pre-gain product is that float exactly
// (no float reaches either of the op-amp's breaks through its 0.86); the expected output is that
// piece's cubic there.
TEST(PlumesClipper, ASampleOnABreakTakesThePieceStartingThere) {
    struct Case {
        const char* name;
        unsigned mode;
        double preGain;
        double breakAt;
        CubicSpline<128, double> piece;
        double postGain;
    };
    Case cases[] = {
        {"LEDs, middle from the lower break", 0, 0.6, -3.4086463,
         widened_spline::splineOf<128, tables::kPlumesLedMiddleCurve>(), 1.41},
        {"LEDs, upper from the upper break", 0, 0.6, 3.6913702,
         widened_spline::splineOf<128, tables::kPlumesLedUpperCurve>(), 1.41},
        {"silicon, middle from the lower break", 2, 1.0, -3.4410908,
         widened_spline::splineOf<128, tables::kPlumesSiliconMiddleCurve>(), 0.9},
        {"silicon, upper from the upper break", 2, 1.0, 3.6913702,
         widened_spline::splineOf<128, tables::kPlumesSiliconUpperCurve>(), 0.9},
    };
    PlumesClipper clipper(64, 48000.0f, 4);
    for (Case& c : cases) {
        // The first float at or above the break.
        auto target = static_cast<float>(c.breakAt);
        if (static_cast<double>(target) < c.breakAt) {
            target = std::nextafter(target, 1e9f);
        }
        // A float near target / preGain whose pre-gain product is target.
        auto x = static_cast<float>(static_cast<double>(target) / c.preGain);
        float below = x;
        float above = x;
        for (int step = 0; step < 8 && preGained(x, c.preGain) != target; ++step) {
            below = std::nextafter(below, -1e9f);
            above = std::nextafter(above, 1e9f);
            x = preGained(below, c.preGain) == target ? below : (preGained(above, c.preGain) == target ? above : x);
        }
        ASSERT_EQ(preGained(x, c.preGain), target) << c.name;
        clipper.setMode(c.mode);
        EXPECT_EQ(clip(clipper, x, 0.0f, 0.0f), clipped(c.piece.evaluate(static_cast<double>(target)), 0.0f, c.postGain))
            << c.name;
    }
}

// Either side of each of the six breaks: of the two neighbouring inputs whose products with the
// pre-gain straddle the break, the one landing at or above it is read by the piece above and the one
// landing below by the piece below. This also places the op-amp's two breaks, which no float input
// reaches exactly through its 0.86.
TEST(PlumesClipper, EachSideOfABreakTakesItsOwnPiece) {
    using Spline = CubicSpline<128, double>;
    struct Case {
        const char* name;
        unsigned mode;
        double preGain;
        double breakAt;
        Spline below;
        Spline above;
        double postGain;
    };
    Case cases[] = {
        {"LEDs, lower break", 0, 0.6, -3.4086463, widened_spline::splineOf<128, tables::kPlumesLedLowerCurve>(),
         widened_spline::splineOf<128, tables::kPlumesLedMiddleCurve>(), 1.41},
        {"LEDs, upper break", 0, 0.6, 3.6913702, widened_spline::splineOf<128, tables::kPlumesLedMiddleCurve>(),
         widened_spline::splineOf<128, tables::kPlumesLedUpperCurve>(), 1.41},
        {"op-amp, lower break", 1, 0.86, -3.7780492,
         widened_spline::splineOf<128, tables::kPlumesOpAmpLowerCurve>(),
         widened_spline::splineOf<128, tables::kPlumesOpAmpMiddleCurve>(), 1.085},
        {"op-amp, upper break", 1, 0.86, 3.638938, widened_spline::splineOf<128, tables::kPlumesOpAmpMiddleCurve>(),
         widened_spline::splineOf<128, tables::kPlumesOpAmpUpperCurve>(), 1.085},
        {"silicon, lower break", 2, 1.0, -3.4410908,
         widened_spline::splineOf<128, tables::kPlumesSiliconLowerCurve>(),
         widened_spline::splineOf<128, tables::kPlumesSiliconMiddleCurve>(), 0.9},
        {"silicon, upper break", 2, 1.0, 3.6913702,
         widened_spline::splineOf<128, tables::kPlumesSiliconMiddleCurve>(),
         widened_spline::splineOf<128, tables::kPlumesSiliconUpperCurve>(), 0.9},
    };
    PlumesClipper clipper(64, 48000.0f, 4);
    for (Case& c : cases) {
        // The smallest input whose product is at or above the break (compared in double), and the float
        // below it.
        auto high = static_cast<float>(c.breakAt / c.preGain);
        while (static_cast<double>(preGained(high, c.preGain)) < c.breakAt) {
            high = std::nextafter(high, 1e9f);
        }
        while (static_cast<double>(preGained(std::nextafter(high, -1e9f), c.preGain)) >= c.breakAt) {
            high = std::nextafter(high, -1e9f);
        }
        const float low = std::nextafter(high, -1e9f);
        const float atHigh = preGained(high, c.preGain);
        const float atLow = preGained(low, c.preGain);
        ASSERT_GE(static_cast<double>(atHigh), c.breakAt) << c.name;
        ASSERT_LT(static_cast<double>(atLow), c.breakAt) << c.name;
        clipper.setMode(c.mode);
        EXPECT_EQ(clip(clipper, high, 0.0f, 0.0f), clipped(c.above.evaluate(static_cast<double>(atHigh)), 0.0f, c.postGain))
            << c.name << ", above";
        EXPECT_EQ(clip(clipper, low, 0.0f, 0.0f), clipped(c.below.evaluate(static_cast<double>(atLow)), 0.0f, c.postGain))
            << c.name << ", below";
    }
}

// The op-amp voicing is the identity up to about +-5 at the curve, across both breaks. Its outer pieces
// are cubics in the absolute input whose terms, where they bend onto +-7.027, run into the hundreds and
// cancel to a few volts: evaluated in double, a step of 1e-5 at the curve's input moves the output by
// the slope times the step, where in float the rounding of those terms alone moved it by up to 1e-3.
// Each probe sits inside one of the 127 segments of its piece, away from the joins.
TEST(PlumesClipper, OpAmpVoicingIsTheIdentityInsideAndFreeOfRoundingNoise) {
    struct Piece {
        double lo;
        double hi;
    };
    const Piece pieces[] = {{-11.999765, -3.7780492}, {-3.7780492, 3.638938}, {3.638938, 11.999775}};
    constexpr double kPreGain = 0.86;
    constexpr double kPostGain = 1.085;
    constexpr double kStep = 1e-5;
    // The steepest a piece rises within a segment (the last segments, where the pieces bend onto their
    // limits, reach about 2).
    constexpr double kSteepest = 2.5;
    PlumesClipper clipper(64, 48000.0f, 4);
    clipper.setMode(1);
    for (const Piece& p : pieces) {
        const double h = (p.hi - p.lo) / 127.0;
        for (int k = 0; k < 127; ++k) {
            for (double f : {0.2, 0.5, 0.8}) {
                const float x = static_cast<float>((p.lo + (k + f) * h) / kPreGain);
                const float next = static_cast<float>((p.lo + (k + f) * h + kStep) / kPreGain);
                const double moved = std::fabs(clip(clipper, next, 0.0f, 0.0f) - clip(clipper, x, 0.0f, 0.0f));
                // The float inputs and the pre-gain round the step by a few 1e-7.
                EXPECT_LE(moved, kSteepest * (kStep + 1e-6) * kPostGain) << "piece from " << p.lo << ", segment " << k;
            }
        }
    }
    for (double u = -4.5; u <= 4.5; u += 0.001) {
        const float x = static_cast<float>(u / kPreGain);
        const double identity = static_cast<double>(x * static_cast<float>(kPreGain)) * kPostGain;
        EXPECT_NEAR(clip(clipper, x, 0.0f, 0.0f), identity, 1e-5) << "at the curve " << u;
    }
}

// The signal through a filter built for calls of 256 samples, call by call; the last, shorter part
// runs through a full call whose tail is padding.
void runInCalls(ThirdOrderNetworkFilter& filter, std::vector<float>& v) {
    std::array<float, 256> call{};
    for (std::size_t i = 0; i < v.size(); i += call.size()) {
        const std::size_t n = std::min(call.size(), v.size() - i);
        std::copy(v.begin() + static_cast<std::ptrdiff_t>(i), v.begin() + static_cast<std::ptrdiff_t>(i + n), call.begin());
        filter.process(call.data());
        std::copy(call.begin(), call.begin() + static_cast<std::ptrdiff_t>(n), v.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

double gainAt(ThirdOrderNetworkFilter& filter, float freqHz) {
    std::vector<float> v = sine(static_cast<int>(kUpRate), freqHz, kUpRate, 1.0f);
    runInCalls(filter, v);
    return amplitudeAt(v, freqHz, kUpRate, v.size() / 2);
}

double dcGain(ThirdOrderNetworkFilter& filter) {
    std::vector<float> v(static_cast<std::size_t>(kUpRate), 1.0f);
    runInCalls(filter, v);
    return v.back();
}

// The gain networks block DC and reach their design mid-band gains; the tone networks pass DC at
// 2.177e8 / 2.3947e8.
TEST(PlumesNetworks, GainNetworksBlockDcAndReachTheirMidBandGains) {
    struct Case {
        bool blumes;
        float u;
        float freqHz;
        double midBand;
    };
    const Case cases[] = {
        {true, 0.0f, 2000.0f, 18.4},
        {true, 1.0f, 460.0f, 371.0},
        {false, 0.0f, 2000.0f, 11.0},
        {false, 1.0f, 700.0f, 194.0},
    };
    for (const Case& c : cases) {
        BlumesGainFilter blumes(256, kUpRate);
        PlumesGainFilter plumes(256, kUpRate);
        ThirdOrderNetworkFilter& f = c.blumes ? static_cast<ThirdOrderNetworkFilter&>(blumes) : plumes;
        f.setControl(c.u, true);
        EXPECT_NEAR(gainAt(f, c.freqHz) / c.midBand, 1.0, 0.3) << c.blumes << " " << c.u;
        EXPECT_NEAR(dcGain(f), 0.0, 1e-3) << c.blumes << " " << c.u;
    }
    for (float u : {0.0f, 0.5f, 1.0f}) {
        BlumesToneFilter blumes(256, kUpRate);
        PlumesToneFilter plumes(256, kUpRate);
        blumes.setControl(u, true);
        plumes.setControl(u, true);
        EXPECT_NEAR(dcGain(blumes), 2.177e8 / 2.3947e8, 1e-5) << u;
        EXPECT_NEAR(dcGain(plumes), 2.177e8 / 2.3947e8, 1e-5) << u;
    }
}

// Each network's response is its analog prototype through the bilinear map s = 2 fs (1 - 1/z) /
// (1 + 1/z) with no pre-warping, at the control as set: the gain at 100 Hz to 20 kHz within 0.01 %.
TEST(PlumesNetworks, TheResponsesAreThePrototypesThroughTheBilinearMap) {
    const double pi = 3.14159265358979323846;
    const auto prototype = [&](const ThirdOrderNetwork& h, double u, double hz) {
        const std::complex<double> zInverse = std::polar(1.0, -2.0 * pi * hz / kUpRate);
        const std::complex<double> s = 2.0 * static_cast<double>(kUpRate) * (1.0 - zInverse) / (1.0 + zInverse);
        const std::complex<double> n = ((h.n3.at(u) * s + h.n2.at(u)) * s + h.n1.at(u)) * s + h.n0.at(u);
        const std::complex<double> d = ((h.d3.at(u) * s + h.d2.at(u)) * s + h.d1.at(u)) * s + h.d0.at(u);
        return std::abs(n / d);
    };
    const auto check = [&](auto make, const char* name) {
        for (const float u : {0.0f, 0.5f, 1.0f}) {
            for (const float hz : {100.0f, 1000.0f, 8000.0f, 20000.0f}) {
                auto filter = make();
                filter.setControl(u, true);
                const double expected = prototype(filter.getNetwork(), u, hz);
                EXPECT_NEAR(gainAt(filter, hz) / expected, 1.0, 1e-4) << name << " control " << u << " at " << hz;
            }
        }
    };
    check([] { return BlumesGainFilter(256, kUpRate); }, "Blumes gain");
    check([] { return PlumesGainFilter(256, kUpRate); }, "Plumes gain");
    check([] { return BlumesToneFilter(256, kUpRate); }, "Blumes tone");
    check([] { return PlumesToneFilter(256, kUpRate); }, "Plumes tone");
}

// The gain networks' mid-band gain N2/D2 runs from about 18 (control 0) to 371 (control 1) in Blumes
// and from about 11 to 194 in Plumes: each ratio of the networks' own terms within half a unit of its
// figure's last digit, save Plumes' at control 1. Its terms, held exactly below, give 194.52, so its
// round "about 194" lies 0.52 off them; that one is held within a unit, the terms being what binds.
TEST(PlumesNetworks, GainNetworksMidBandGainsAreTheirFigures) {
    const BlumesGainFilter blumes(256, kUpRate);
    const PlumesGainFilter plumes(256, kUpRate);
    const struct {
        const ThirdOrderNetwork& network;
        double u;
        double figure;
        double tolerance;
    } cases[] = {{blumes.getNetwork(), 0.0, 18.0, 0.5},
                 {blumes.getNetwork(), 1.0, 371.0, 0.5},
                 {plumes.getNetwork(), 0.0, 11.0, 0.5},
                 {plumes.getNetwork(), 1.0, 194.0, 1.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(c.network.n2.at(c.u) / c.network.d2.at(c.u), c.figure, c.tolerance) << c.figure;
    }
}

// A call of a network, rebuilt sample for sample: one step of the control's 3.2 ms glide (counted in
// calls), the coefficients from its quadratics through the bilinear map with k = 2 x the oversampled
// rate and the normaliser A = D3 k^3 + D2 k^2 + D1 k + D0, then transposed direct form II in double.
// Bit for bit over calls while the control glides, for a gain and a tone network.
template <typename Filter> void expectTheCallIsItsSteps(const char* name) {
    constexpr int kLength = 256;
    Filter filter(kLength, kUpRate);
    const ThirdOrderNetwork& h = filter.getNetwork();
    SmoothedValue control(0.5f, TimeConstantSec{0.0032f}, kUpRate / static_cast<float>(kLength));
    const double k = 2.0 * static_cast<double>(kUpRate), k2 = k * k, k3 = k * k * k;
    double s1 = 0.0, s2 = 0.0, s3 = 0.0;
    const std::vector<float> in = sine(8 * kLength, 1500.0f, kUpRate, 0.3f);
    filter.setControl(0.9f, false);
    control.setTarget(0.9f, false);
    for (int call = 0; call < 8; ++call) {
        std::vector<float> got(in.begin() + call * kLength, in.begin() + (call + 1) * kLength);
        filter.process(got.data());
        const double u = control.process();
        const double n0 = h.n0.at(u), n1 = h.n1.at(u), n2 = h.n2.at(u), n3 = h.n3.at(u);
        const double d0 = h.d0.at(u), d1 = h.d1.at(u), d2 = h.d2.at(u), d3 = h.d3.at(u);
        const double a = d3 * k3 + d2 * k2 + d1 * k + d0;
        const double b0 = (n3 * k3 + n2 * k2 + n1 * k + n0) / a;
        const double b1 = (-3.0 * n3 * k3 - n2 * k2 + n1 * k + 3.0 * n0) / a;
        const double b2 = (3.0 * n3 * k3 - n2 * k2 - n1 * k + 3.0 * n0) / a;
        const double b3 = (-n3 * k3 + n2 * k2 - n1 * k + n0) / a;
        const double a1 = (-3.0 * d3 * k3 - d2 * k2 + d1 * k + 3.0 * d0) / a;
        const double a2 = (3.0 * d3 * k3 - d2 * k2 - d1 * k + 3.0 * d0) / a;
        const double a3 = (-d3 * k3 + d2 * k2 - d1 * k + d0) / a;
        for (int i = 0; i < kLength; ++i) {
            const double x = in[static_cast<std::size_t>(call * kLength + i)];
            const double y = b0 * x + s1;
            s1 = b1 * x - a1 * y + s2;
            s2 = b2 * x - a2 * y + s3;
            s3 = b3 * x - a3 * y;
            ASSERT_EQ(got[static_cast<std::size_t>(i)], static_cast<float>(y)) << name << " call " << call << " " << i;
        }
    }
}

TEST(PlumesNetworks, ACallIsItsGlideCoefficientsAndRecurrence) {
    expectTheCallIsItsSteps<BlumesGainFilter>("Blumes gain");
    expectTheCallIsItsSteps<PlumesGainFilter>("Plumes gain");
    expectTheCallIsItsSteps<BlumesToneFilter>("Blumes tone");
    expectTheCallIsItsSteps<PlumesToneFilter>("Plumes tone");
}

// Every quadratic of the four networks, c0, c1 and c2, as the voicing lists them: the gain networks'
// N0 = 0, N1 = 0.01, N3 = D3 and D0 = 1, the tone networks' N3 = 0, N0 = 2.177e8 and D0 = 2.3947e8.
TEST(PlumesNetworks, EveryCoefficientIsTheListedQuadratic) {
    using Q = ThirdOrderNetwork::Quadratic;
    const BlumesGainFilter blumesGain(256, kUpRate);
    const PlumesGainFilter plumesGain(256, kUpRate);
    const BlumesToneFilter blumesTone(256, kUpRate);
    const PlumesToneFilter plumesTone(256, kUpRate);
    const struct {
        const char* name;
        const ThirdOrderNetwork& network;
        ThirdOrderNetwork listed; // n0, n1, n2, n3, d0, d1, d2, d3
    } cases[] = {
        {"Blumes gain",
         blumesGain.getNetwork(),
         {Q{0, 0, 0}, Q{0.01, 0, 0}, Q{4.9702632e-04, 9.7905482e-03, 0}, Q{7.1064000e-11, 1.4802480e-09, 0},
          Q{1, 0, 0}, Q{1.2702632e-02, 5.4824000e-05, 0}, Q{2.7033426e-05, 6.9626480e-07, 0},
          Q{7.1064000e-11, 1.4802480e-09, 0}}},
        {"Plumes gain",
         plumesGain.getNetwork(),
         {Q{0, 0, 0}, Q{0.01, 0, 0}, Q{5.1726320e-05, 9.7954824e-04, 0}, Q{1.2370400e-11, 2.5767280e-10, 0},
          Q{1, 0, 0}, Q{1.0472632e-02, 5.4824000e-05, 0}, Q{4.7275570e-06, 5.7400728e-07, 0},
          Q{1.2370400e-11, 2.5767280e-10, 0}}},
        {"Blumes tone",
         blumesTone.getNetwork(),
         {Q{2.177e8, 0, 0}, Q{40243.15, 2.7759362e+06, -2.6540242e+06}, Q{2.2529337e-03, 0.14862535, -0.14862535},
          Q{0, 0, 0}, Q{2.3947e8, 0, 0}, Q{170968.86, 2.7975146e+06, -2.9194266e+06},
          Q{0.89465461, 58.545193, -58.55202}, Q{4.9564542e-08, 3.2697578e-06, -3.2697578e-06}}},
        {"Plumes tone",
         plumesTone.getNetwork(),
         {Q{2.177e8, 0, 0}, Q{33777.461, 2.3298036e+06, -2.2274846e+06}, Q{1.8908551e-03, 0.12473914, -0.12473914},
          Q{0, 0, 0}, Q{2.3947e8, 0, 0}, Q{148182.21, 2.3479141e+06, -2.4502331e+06},
          Q{1.3589083, 89.230868, -89.236598}, Q{7.5634205e-08, 4.9895656e-06, -4.9895656e-06}}},
    };
    const char* const names[] = {"N0", "N1", "N2", "N3", "D0", "D1", "D2", "D3"};
    for (const auto& c : cases) {
        const Q* got[] = {&c.network.n0, &c.network.n1, &c.network.n2, &c.network.n3,
                          &c.network.d0, &c.network.d1, &c.network.d2, &c.network.d3};
        const Q* listed[] = {&c.listed.n0, &c.listed.n1, &c.listed.n2, &c.listed.n3,
                             &c.listed.d0, &c.listed.d1, &c.listed.d2, &c.listed.d3};
        for (int j = 0; j < 8; ++j) {
            EXPECT_EQ(got[j]->c0, listed[j]->c0) << c.name << " " << names[j];
            EXPECT_EQ(got[j]->c1, listed[j]->c1) << c.name << " " << names[j];
            EXPECT_EQ(got[j]->c2, listed[j]->c2) << c.name << " " << names[j];
        }
    }
}

template <typename Pedal> std::vector<float> run(Pedal& pedal, const std::vector<float>& in, int block = kBlock) {
    bool sidesAlike = false;
    std::vector<float> out = drivetest::runStereo(pedal, in, static_cast<std::size_t>(block), sidesAlike);
    EXPECT_TRUE(sidesAlike);
    return out;
}

template <typename Pedal> void setAll(Pedal& pedal, float gain, float tone, float level, int mode) {
    pedal.setGain(gain, true);
    pedal.setTone(tone, true);
    pedal.setLevel(level, true);
    pedal.setMode(mode);
}

template <typename Pedal> void checkFamilyProperties() {
    // Bounded at every level, a +40 dB sine included, in every mode; the unset pedal already sounds.
    for (int mode : {0, 1, 2}) {
        for (float db : {-40.0f, 0.0f, 40.0f}) {
            Pedal pedal(kBlock, kRate);
            setAll(pedal, 1.0f, 1.0f, 1.0f, mode);
            EXPECT_LT(peakOf(run(pedal, sine(22050, 220.0f, kRate, std::pow(10.0f, db / 20.0f)))), kBound) << db;
        }
    }
    Pedal unset(kBlock, kRate);
    EXPECT_GT(peakOf(run(unset, sine(8192, 440.0f, kRate, 0.5f))), 0.01f);

    // Silence after loud playing settles to silence.
    Pedal settle(kBlock, kRate);
    setAll(settle, 1.0f, 0.5f, 1.0f, 0);
    run(settle, drivetest::noise(22050, 3u));
    std::vector<float> tail = run(settle, std::vector<float>(44100, 0.0f));
    tail.erase(tail.begin(), tail.begin() + 33075);
    EXPECT_LT(peakOf(tail), 1e-4f);

    // The level jumps when immediate and glides otherwise (within a few milliseconds).
    const std::vector<float> in = sine(kBlock, 1000.0f, kRate, 0.05f);
    Pedal jump(kBlock, kRate);
    Pedal glide(kBlock, kRate);
    setAll(jump, 0.5f, 0.5f, 1.0f, 1);
    setAll(glide, 0.5f, 0.5f, 0.0f, 1);
    glide.setLevel(1.0f, false);
    for (int b = 0; b < 8; ++b) {
        run(jump, in);
        run(glide, in);
    }
    EXPECT_LT(peakOf(run(glide, in)), 0.999f * peakOf(run(jump, in)));
    for (int b = 0; b < 200; ++b) {
        run(jump, in);
        run(glide, in);
    }
    EXPECT_NEAR(peakOf(run(glide, in)), peakOf(run(jump, in)), 1e-3f);

    // With the controls settled, one block of 13 equals thirteen blocks of one sample.
    const std::vector<float> noise = drivetest::noise(13 * 40, 5u);
    Pedal whole(13, kRate);
    Pedal single(1, kRate);
    setAll(whole, 0.6f, 0.4f, 0.7f, 0);
    setAll(single, 0.6f, 0.4f, 0.7f, 0);
    const std::vector<float> a = run(whole, noise, 13);
    const std::vector<float> b = run(single, noise, 1);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_NEAR(a[i], b[i], 1e-4f) << i;
    }

    // Bounded and NaN-free under any setter values, on noise and on silence.
    const float inf = std::numeric_limits<float>::infinity();
    for (bool onNoise : {true, false}) {
        const std::vector<float> signal = onNoise ? drivetest::noise(4096, 12u) : std::vector<float>(4096, 0.0f);
        for (float v : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, -1.0f, 2.0f, 1e30f}) {
            for (bool immediate : {true, false}) {
                Pedal pedal(kBlock, kRate);
                pedal.setGain(v, immediate);
                pedal.setTone(v, immediate);
                pedal.setLevel(v, immediate);
                pedal.setMode(std::isfinite(v) ? saturatedInt(v) : -7);
                EXPECT_LT(peakOf(run(pedal, signal)), kBound) << v;
            }
        }
    }
    // NaN acts as 0, 1.5 as 1, -0.2 as 0.
    const std::vector<float> probe = sine(8192, 440.0f, kRate, 0.2f);
    Pedal nanKnobs(kBlock, kRate);
    Pedal zeroKnobs(kBlock, kRate);
    Pedal overKnobs(kBlock, kRate);
    Pedal oneKnobs(kBlock, kRate);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    setAll(nanKnobs, nan, -0.2f, nan, 0);
    setAll(zeroKnobs, 0.0f, 0.0f, 0.0f, 0);
    setAll(overKnobs, 1.5f, 1.5f, 1.5f, 9);
    setAll(oneKnobs, 1.0f, 1.0f, 1.0f, 2);
    EXPECT_EQ(run(nanKnobs, probe), run(zeroKnobs, probe));
    EXPECT_EQ(run(overKnobs, probe), run(oneKnobs, probe));
    Pedal underKnobs(kBlock, kRate); // every knob below 0 acts as 0
    Pedal zeroAgain(kBlock, kRate);
    setAll(underKnobs, -0.5f, -2.0f, -1.0f, 0);
    setAll(zeroAgain, 0.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ(run(underKnobs, probe), run(zeroAgain, probe));

    Pedal quiet(kBlock, kRate);
    setAll(quiet, 0.5f, 0.5f, 0.5f, 1);
    std::vector<float> l(kBlock, 0.1f), r(kBlock, -0.1f), outL(kBlock), outR(kBlock);
    AllocationCounter allocations;
    quiet.setGain(0.9f, false);
    quiet.process(l.data(), r.data(), outL.data(), outR.data());
    EXPECT_EQ(allocations.count(), 0u);
}

// The 5 Hz DC blocker and the four 3.2 ms glides (the two networks' once a block, the level and the dry
// share once a sample), each told apart from a neighbouring figure.
template <typename Drive> void expectBlockerAndGlides(const Drive& drive) {
    const auto pole = [&](float hz) { return OnePoleHpf(hz, kRate, kBlock).pole(); };
    EXPECT_EQ(drive.getDcBlocker().pole(), pole(5.0f));
    EXPECT_NE(drive.getDcBlocker().pole(), pole(4.5f));
    EXPECT_NE(drive.getDcBlocker().pole(), pole(5.5f));

    const auto glide = [](float seconds, float rate) {
        return SmoothedValue(TimeConstantSec{seconds}, rate).getInputWeight();
    };
    const float blockRate = kRate / static_cast<float>(kBlock);
    const struct {
        const char* what;
        const SmoothedValue& smoother;
        float rate;
    } glides[] = {{"gain network", drive.getGainFilter().getControl(), blockRate},
                  {"tone network", drive.getToneFilter().getControl(), blockRate},
                  {"level", drive.getLevelStage().getLevel(), kRate},
                  {"dry share", drive.getBlendSmoother(), kRate}};
    for (const auto& g : glides) {
        EXPECT_EQ(g.smoother.getInputWeight(), glide(0.0032f, g.rate)) << g.what;
        EXPECT_NE(g.smoother.getInputWeight(), glide(0.00315f, g.rate)) << g.what;
        EXPECT_NE(g.smoother.getInputWeight(), glide(0.00325f, g.rate)) << g.what;
    }
}

// Blumes maps gain through "t30", tone through "t15rs" and level through "t50"; the dry share
// follows the mapped gain: none up to 0.1, then 0.3 at 0.2, 0.6 at 0.3 and all of it from 0.4.
// Its DC blocker sits at 5 Hz; every knob glides with 3.2 ms: the networks' controls and the
// dry share a step a block (the share's smoother built for the sample rate), the level a step a
// sample.
TEST(Blumes, KnobMapsBlendDcBlockerAndGlides) {
    constexpr float kFs = 44100.0f;
    constexpr int kN = 64;
    Blumes blumes(kN, kFs);
    const auto share = [](float v) {
        const float points[] = {0.0f, 0.0f, 0.3f, 0.6f, 1.0f};
        if (v >= 0.4f) {
            return 1.0f;
        }
        const float at = v / 0.1f;
        const int i = static_cast<int>(at);
        return points[i] + (points[i + 1] - points[i]) * (at - static_cast<float>(i));
    };
    const StandardTaper t30("t30"), t15rs("t15rs"), t50("t50");
    int onTheRamp = 0;
    for (float knob : {0.0f, 0.2f, 0.45f, 0.55f, 0.62f, 0.7f, 1.0f}) {
        blumes.setGain(knob, true);
        blumes.setTone(knob, true);
        blumes.setLevel(knob, true);
        const float gain = t30.calc(knob);
        EXPECT_FLOAT_EQ(blumes.getGainFilter().getControl().getTarget(), gain) << knob;
        EXPECT_FLOAT_EQ(blumes.getToneFilter().getControl().getTarget(), t15rs.calc(knob)) << knob;
        EXPECT_FLOAT_EQ(blumes.getLevelStage().getLevel().getTarget(), t50.calc(knob)) << knob;
        EXPECT_NEAR(blumes.getBlendSmoother().getTarget(), share(gain), 1e-6f) << knob << " gain " << gain;
        onTheRamp += gain > 0.1f && gain < 0.4f ? 1 : 0;
    }
    EXPECT_GE(onTheRamp, 2); // knobs whose mapped gain lies between the share's ends
    for (auto [v, expected] : {std::pair{0.1f, 0.0f}, std::pair{0.2f, 0.3f}, std::pair{0.3f, 0.6f},
                               std::pair{0.4f, 1.0f}, std::pair{0.25f, 0.45f}}) {
        EXPECT_NEAR(share(v), expected, 1e-6f) << v; // the helper's own points
    }

    expectBlockerAndGlides(blumes);
}

// Plumes maps its three knobs through its eleven-point tables, straight between the points (the
// points themselves and the half-way knobs between a few of them); like Blumes its DC blocker sits
// at 5 Hz and every knob glides with 3.2 ms, the networks and the dry share a step a block, the
// level a step a sample.
TEST(Plumes, KnobMapsDcBlockerAndGlides) {
    constexpr float kFs = 44100.0f;
    constexpr int kN = 64;
    const double gain[] = {1.327886e-06, 9.029622e-03, 3.472932e-02, 5.607763e-02, 7.885598e-02, 0.1055158,
                           0.2408580,    0.4739530,    0.7477018,    0.9509704,    1.0};
    const double tone[] = {6.890216e-05, 1.727147e-02, 4.644005e-02, 8.158015e-02, 0.2636656, 0.4607258,
                           0.7009646,    0.9173174,    0.9425815,    0.9784107,    1.0};
    const double level[] = {2.378490e-05, 5.853154e-04, 9.906929e-02, 0.2165460, 0.3547053, 0.4519131,
                            0.5842813,    0.7290589,    0.8428128,    0.9927611, 1.0};
    const auto between = [](const double* points, double at) {
        const int i = std::min(static_cast<int>(at * 10.0), 9);
        const double f = at * 10.0 - i;
        return points[i] + (points[i + 1] - points[i]) * f;
    };
    Plumes plumes(kN, kFs);
    for (int k = 0; k <= 20; ++k) {
        const float knob = static_cast<float>(k) * 0.05f;
        plumes.setGain(knob, true);
        plumes.setTone(knob, true);
        plumes.setLevel(knob, true);
        const double at = static_cast<double>(knob);
        // Half a unit in the seventh figure, plus the float knob's own rounding along the slope.
        const auto tol = [](double v) { return 5e-7 * std::fabs(v) + 1e-8; };
        EXPECT_NEAR(plumes.getGainFilter().getControl().getTarget(), between(gain, at), tol(between(gain, at))) << knob;
        EXPECT_NEAR(plumes.getToneFilter().getControl().getTarget(), between(tone, at), tol(between(tone, at))) << knob;
        EXPECT_NEAR(plumes.getLevelStage().getLevel().getTarget(), between(level, at), tol(between(level, at))) << knob;
    }

    expectBlockerAndGlides(plumes);
}

// Plumes adds the whole dry signal at every gain: its blend map is 1 throughout.
TEST(Plumes, TheDryShareIsWholeAtEveryGain) {
    Plumes plumes(kBlock, kRate);
    for (float knob : {0.0f, 0.05f, 0.3f, 0.7f, 1.0f}) {
        plumes.setGain(knob, true);
        EXPECT_EQ(plumes.getBlendSmoother().getTarget(), 1.0f) << knob;
        EXPECT_EQ(plumes.getBlendSmoother().getCurrent(), 1.0f) << knob;
    }
}

// As built, before any setter: the gain and tone networks' controls, the level and the dry share
// all stand at 0.5 (before their maps), and the clipper is in mode 0 (an unset pedal plays as one
// given mode 0 alone, and apart from mode 1).
template <typename Pedal> void checkBuiltControls(const char* name) {
    const Pedal pedal(kBlock, kRate);
    const struct {
        const char* what;
        const SmoothedValue& smoother;
    } controls[] = {{"gain network", pedal.getGainFilter().getControl()},
                    {"tone network", pedal.getToneFilter().getControl()},
                    {"level", pedal.getLevelStage().getLevel()},
                    {"dry share", pedal.getBlendSmoother()}};
    for (const auto& c : controls) {
        EXPECT_EQ(c.smoother.getTarget(), 0.5f) << name << " " << c.what;
        EXPECT_EQ(c.smoother.getCurrent(), 0.5f) << name << " " << c.what;
    }
    const std::vector<float> probe = sine(4096, 440.0f, kRate, 0.3f);
    Pedal unset(kBlock, kRate), modeZero(kBlock, kRate), modeOne(kBlock, kRate);
    modeZero.setMode(0);
    modeOne.setMode(1);
    const std::vector<float> heard = run(unset, probe);
    EXPECT_EQ(heard, run(modeZero, probe)) << name;
    EXPECT_NE(heard, run(modeOne, probe)) << name;
    // Four times up and down through the order-12 pair built for the pedal's block size: the
    // short-block form below 9 samples.
    for (const int block : {kBlock, 9, 8, 1}) {
        Pedal sized(block, kRate);
        drivetest::expectSamplerOf(sized.getOversampler(), block, 4, 12, name);
    }
}

TEST(Plumes, BuiltControlsStandAtHalfAndTheModeAtZero) {
    checkBuiltControls<Plumes>("Plumes");
    checkBuiltControls<Blumes>("Blumes");
}

// The block of either pedal is its eleven steps, rebuilt from fresh parts built as the pedal builds
// them: the mono mix, one step of the dry share, the 5 Hz DC blocker, four times up through the order-12
// filter, the dry copy taken there (before the gain network), the gain network, the clipper with that
// copy, the tone network, back down, the level (a step of its glide, then the sample times it, sample by
// sample), both outputs alike. Bit for bit over several blocks,
// set as built and then while gain, tone and level glide.
// A pedal's four knob maps: gain, tone and level to their stages' controls, and the gain's value to the
// dry share.
struct KnobMaps {
    std::function<float(float)> gain, tone, level, blend;
};

TaperPiecewiseLinear tableTaper(const std::array<float, 11>& points) {
    TaperPiecewiseLinear t;
    t.init(tables::endpoints(points));
    return t;
}

template <typename Pedal, typename GainFilter, typename ToneFilter>
void expectBlockIsItsSteps(const char* name, const KnobMaps& maps) {
    constexpr int kFactor = 4;
    constexpr int kLength = kBlock * kFactor;
    Pedal blumes(kBlock, kRate);
    blumes.setMode(1);
    SmoothedValue share(0.5f, TimeConstantSec{0.0032f}, kRate);
    OnePoleHpf dcBlocker(5.0f, kRate, kBlock);
    UpDownSampler oversampler(kBlock, kFactor, 12);
    GainFilter gainFilter(kLength, kRate * kFactor);
    PlumesClipper clipper(kBlock, kRate, kFactor);
    clipper.setMode(1);
    ToneFilter toneFilter(kLength, kRate * kFactor);
    // The level from its figures: 0.5, a 3.2 ms glide at the sample rate, stepped before each sample
    // takes it.
    SmoothedValue level(0.5f, TimeConstantSec{0.0032f}, kRate);

    const std::vector<float> left = sine(16 * kBlock, 330.0f, kRate, 0.9f);
    const std::vector<float> right = sine(16 * kBlock, 1210.0f, kRate, 0.4f);
    std::vector<float> mono(kBlock), up(kLength), dry(kLength), outL(kBlock), outR(kBlock);
    for (int b = 0; b < 16; ++b) {
        if (b == 4) {
            // The three knobs glide from here, each stage set through the pedal's map.
            blumes.setGain(0.8f, false);
            blumes.setTone(0.3f, false);
            blumes.setLevel(0.6f, false);
            gainFilter.setControl(maps.gain(0.8f), false);
            share.setTarget(maps.blend(maps.gain(0.8f)), false);
            toneFilter.setControl(maps.tone(0.3f), false);
            level.setTarget(maps.level(0.6f), false);
        }
        const float* inL = left.data() + b * kBlock;
        const float* inR = right.data() + b * kBlock;
        blumes.process(inL, inR, outL.data(), outR.data());
        for (int i = 0; i < kBlock; ++i) {
            mono[i] = (inL[i] + inR[i]) * 0.5f;
        }
        const float blend = share.process();
        dcBlocker.processRange(mono.data(), mono.data() + kBlock, mono.data());
        oversampler.getUpsampler().upsample(mono.data(), up.data(), kBlock, kFactor);
        oversampler.getUpFilter()->process(up.data(), up.data() + kLength, up.data());
        dry = up;
        gainFilter.process(up.data());
        clipper.process(up.data(), dry.data(), blend);
        toneFilter.process(up.data());
        oversampler.getDownFilter()->process(up.data(), up.data() + kLength, up.data());
        oversampler.getDownsampler().downsample(up.data(), mono.data(), kBlock, kFactor);
        for (int i = 0; i < kBlock; ++i) {
            mono[i] *= level.process();
        }
        EXPECT_EQ(outL, mono) << name << " block " << b;
        EXPECT_EQ(outR, mono) << name << " block " << b;
    }
}

TEST(Blumes, TheBlockIsItsSteps) {
    const TaperPiecewiseLinear blumesBlend = tableTaper(tables::kBlumesBlendTaper);
    expectBlockIsItsSteps<Blumes, BlumesGainFilter, BlumesToneFilter>(
        "Blumes",
        {[](float k) { return StandardTaper("t30").calc(k); }, [](float k) { return StandardTaper("t15rs").calc(k); },
         [](float k) { return StandardTaper("t50").calc(k); }, [&](float v) { return blumesBlend.calc(v); }});
    const TaperPiecewiseLinear gain = tableTaper(tables::kPlumesGainTaper), tone = tableTaper(tables::kPlumesToneTaper),
                               level = tableTaper(tables::kPlumesLevelTaper),
                               blend = tableTaper(tables::kPlumesBlendTaper);
    expectBlockIsItsSteps<Plumes, PlumesGainFilter, PlumesToneFilter>(
        "Plumes", {[&](float k) { return gain.calc(k); }, [&](float k) { return tone.calc(k); },
                   [&](float k) { return level.calc(k); }, [&](float v) { return blend.calc(v); }});
}

TEST(Plumes, FamilyProperties) {
    checkFamilyProperties<Plumes>();
}

TEST(Blumes, FamilyProperties) {
    checkFamilyProperties<Blumes>();
}

// Every knob jumps with the init flag and glides without it.
TEST(Plumes, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    drive_test::expectEachFlagJumpsOrGlides<Plumes>(
        "Plumes",
        [](int blockSize) {
            auto d = std::make_shared<Plumes>(blockSize, drive_test::kRate);
            d->setGain(0.4f, true);
            d->setTone(0.4f, true);
            d->setLevel(0.4f, true);
            return d;
        },
        drive_test::stereoRun<Plumes>, kBlock,
        {{"gain", [](Plumes& d, bool f) { d.setGain(0.9f, f); }},
         {"tone", [](Plumes& d, bool f) { d.setTone(0.9f, f); }},
         {"level", [](Plumes& d, bool f) { d.setLevel(0.9f, f); }}});
}

// Every flagged knob jumps with the init flag and glides without it.
TEST(Blumes, EveryKnobJumpsWithTheFlagAndGlidesWithout) {
    drive_test::expectEachFlagJumpsOrGlides<Blumes>(
        "Blumes",
        [](int blockSize) {
            auto d = std::make_shared<Blumes>(blockSize, drive_test::kRate);
            d->setGain(0.4f, true);
            d->setTone(0.4f, true);
            d->setLevel(0.4f, true);
            return d;
        },
        drive_test::stereoRun<Blumes>, kBlock,
        {{"gain", [](Blumes& d, bool f) { d.setGain(0.9f, f); }},
         {"tone", [](Blumes& d, bool f) { d.setTone(0.9f, f); }},
         {"level", [](Blumes& d, bool f) { d.setLevel(0.9f, f); }}});
}

} // namespace
