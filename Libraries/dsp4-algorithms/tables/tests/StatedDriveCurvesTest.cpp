// The drives' transfer curves against every row, value and slope stated of them: one list per family,
// each entry with its own digits, checked against the generated tables as the stages evaluate them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "tables/fitted/BigFuzzCurves.h"
#include "tables/fitted/BluesBreakerCurves.h"
#include "tables/fitted/BluesDriverCurves.h"
#include "tables/fitted/BVSpring63ConvCurves.h"
#include "tables/fitted/CryBabyCurves.h"
#include "tables/fitted/DS1Curves.h"
#include "tables/fitted/EPBoosterCurves.h"
#include "tables/fitted/Greenbox10Curves.h"
#include "tables/fitted/JRockettDudeCurves.h"
#include "tables/fitted/KingOfToneCurves.h"
#include "tables/fitted/KlonCentaurCurves.h"
#include "tables/fitted/LightspeedCurves.h"
#include "tables/fitted/MarrekCurves.h"
#include "tables/fitted/NobelsOdr1Curves.h"
#include "tables/fitted/ObsessiveDriveCurves.h"
#include "tables/fitted/OctaviaCurves.h"
#include "tables/fitted/PalladiumCurves.h"
#include "tables/fitted/PlumesCurves.h"
#include "tables/fitted/RackPreampCurves.h"
#include "tables/fitted/RangemasterCurves.h"
#include "tables/fitted/RatCurves.h"
#include "tables/fitted/RockmanCurves.h"
#include "tables/fitted/SD1Curves.h"
#include "tables/fitted/SwordFuzzCurves.h"
#include "tables/fitted/TimmyV3Curves.h"
#include "tables/fitted/TubeDriverCurves.h"
#include "tables/fitted/TubeScreamerCurves.h"
#include "tables/fitted/ZenDriveCurves.h"
#include "tables/DelayReverbTables.h"
#include "tables/RangerTables.h"
#include "tables/TubeScreamerTables.h"
#include "tables/tests/StatedCurveValues.h"

namespace {

using namespace tables;
using namespace tables::curvetest;

// The table's type picks the wideCurveOf overload for double rows, so stated rows are compared as
// doubles with no rounding to float. With 256 points there are 255 segments, rows 0 to 254; row
// 255 is the line read below the range and row 256 the one above. The slope at 1.0 lies far
// outside 0.31, so it is row 256's linear coefficient, -0.08413219, which meets the stated
// -0.0841322 to within 5e-8.
TEST(StatedDriveCurves, BigFuzz) {
    const std::vector<Curve> curves = {wideCurveOf("transfer", kBigFuzzTransferCurve)};
    // Rows are compared exactly, while values and slopes get half a unit of their last digit. At
    // 0.31 the line -0.08413219 x 0.31 - 0.2206913 gives -0.24677, which meets "-0.2468" to within
    // 0.00005.
    expectStatedValues(curves, {
        row("transfer", 0, 0, 2.3459e-12, -0.08413219, 0.2206913),
        row("transfer", 126, 4.540288e5, -63.94076, -31.05527, 0.0141821),
        row("transfer", 127, 4.427136e6, 0, -48.51528, 0),
        row("transfer", 128, 4.540288e5, 63.94076, -31.05527, -0.0141821),
        row("transfer", 255, 0, 0, -0.08413219, 0.2206913),
        row("transfer", 256, 0, 0, -0.08413219, -0.2206913),
        // Odd symmetry: row 254 is row 0's mirror image.
        row("transfer", 254, 0, -2.3459e-12, -0.08413219, -0.2206913),
        slope("transfer", 0.0, "-48.515"),
        value("transfer", 0.01, "-0.1427"),
        value("transfer", 0.31, "-0.2468"),
        slope("transfer", 1.0, "-0.0841322"),
    });
    // Its 256 points span -0.31 .. 0.31 at scale 1.
    EXPECT_EQ(kBigFuzzTransferCurve.lo, -0.31f);
    EXPECT_EQ(kBigFuzzTransferCurve.hi, 0.31f);
    EXPECT_EQ(kBigFuzzTransferCurve.scale, 1.0f);
    // The coefficients are doubles, and the curve is odd about 0 everywhere, not only in the stated rows.
    static_assert(std::is_same_v<std::remove_cv_t<decltype(kBigFuzzTransferCurve)>, FittedSplineDouble<256>>);
    // Row k and row 254 - k cover mirrored stretches of the input. Negating both input and output
    // of a cubic keeps its cubic and linear coefficients and flips the sign of the square and
    // constant ones, which is what the comparison asks for. The middle row, 127, is paired with
    // itself, so it passes only with a zero square term and a zero constant. The end rows 255 and
    // 256 stay out of the loop; the list above states them as a mirrored pair.
    for (int k = 0; k <= 254; ++k) {
        const double* r = kBigFuzzTransferCurve.rows[k];
        const double* m = kBigFuzzTransferCurve.rows[254 - k];
        // The comparison is exact, with no tolerance. A zero coefficient passes whatever its sign,
        // because 0.0 and -0.0 compare equal.
        EXPECT_TRUE(r[0] == m[0] && r[1] == -m[1] && r[2] == m[2] && r[3] == -m[3]) << "rows " << k << ", " << 254 - k;
    }
}

// Two kinds of table meet here: the rail clipper is a spline with evenly spaced points and a line
// past each end, while the clipping curves are 8-row piecewise cubics whose input is clamped to
// the table's range. The test first checks stated figures, then shapes and ranges, and last the
// behaviour between the figures on dense scans.
TEST(StatedDriveCurves, BluesBreaker) {
    // The names are only keys that the stated entries look up with strcmp. An entry whose name is
    // missing here stops the list at a fatal assertion, so a new entry needs its curve added to
    // this vector.
    const std::vector<Curve> curves = {curveOf("rail", kBluesBreakerRailClipper), curveOf("0", kBluesBreakerClipCurve0),
                                       curveOf("5", kBluesBreakerClipCurve5), curveOf("9", kBluesBreakerClipCurve9),
                                       curveOf("10", kBluesBreakerClipCurve10)};
    // With 33 points the rail's segments are rows 0 to 31, and rows 32 and 33 are its lines below
    // and above the range. Trailing zeros in a figure count: "-0.7820" has four decimals and is
    // held to 0.00005, where "-0.782" would be held to 0.0005. Dropping a zero therefore loosens
    // the check tenfold.
    expectStatedValues(curves, {
        row("rail", 32, 0, 0, 1.245988e-3, -3.064536),
        row("rail", 33, 0, 0, -7.480849e-3, 3.95059),
        value("rail", 0.0, "0.0058"),
        value("rail", 1.0, "1.0049"),
        value("rail", 3.0, "3.0024"),
        value("rail", 4.0, "3.914"),
        value("rail", 4.5, "3.917"),
        value("rail", -2.0, "-2.032"),
        value("rail", -3.5, "-3.068"),
        value("0", 0.01, "-0.0205"),
        value("0", 0.1, "-0.2053"),
        value("0", 0.5, "-0.6598"),
        value("0", 1.0, "-0.7977"),
        value("0", 2.0, "-0.9368"),
        value("0", 4.5, "-1.1678"),
        value("5", 0.01, "-0.0388"),
        value("5", 0.1, "-0.3544"),
        value("5", 0.5, "-0.7820"),
        value("5", 1.0, "-0.9190"),
        value("5", 2.0, "-1.0996"),
        value("5", 4.5, "-1.4531"),
        value("9", 0.01, "-0.1288"),
        value("9", 0.1, "-0.6863"),
        value("9", 0.5, "-1.0229"),
        value("9", 1.0, "-1.2592"),
        value("9", 2.0, "-1.6629"),
        value("9", 4.5, "-2.5884"),
        value("10", 0.01, "-0.2342"),
        value("10", 0.1, "-0.8218"),
        value("10", 0.5, "-1.2747"),
        value("10", 1.0, "-1.6922"),
        value("10", 2.0, "-2.4648"),
        value("10", 4.5, "-2.9762"),
    });
    // The rail clipper's 33 points span -3.5988505 .. 4.7449274 (8.343778 wide); the clipping curves
    // run over 0 .. 4.5 (the last over 0 .. 4.5031843), each cut at its seven breakpoints.
    EXPECT_EQ(kBluesBreakerRailClipper.lo, -3.5988505f);
    EXPECT_EQ(kBluesBreakerRailClipper.hi, 4.7449274f);
    // The width is subtracted in float before it is compared. Near 8.34 neighbouring floats lie
    // about 9.5e-7 apart, so a bound of 5e-7 leaves room for one or two floats at most.
    EXPECT_NEAR(kBluesBreakerRailClipper.hi - kBluesBreakerRailClipper.lo, 8.343778, 5e-7);
    {
        // Curves 0 to 5 share one set of breakpoints; the curves from 6 up have their own. The
        // position in the outer list is the curve's number, so the order must match the table
        // pointers below.
        const std::vector<float> usual{0.03f, 0.18f, 0.3f, 0.6f, 1.25f, 2.0f, 2.95f};
        const std::vector<std::vector<float>> breakpoints{
            usual, usual, usual, usual, usual, usual,
            {0.03f, 0.12f, 0.25f, 0.6f, 1.25f, 2.0f, 2.95f},
            {0.03f, 0.11f, 0.26f, 0.6f, 1.25f, 2.0f, 2.95f},
            {0.03f, 0.09f, 0.26f, 0.6f, 1.25f, 2.0f, 2.95f},
            {0.03f, 0.09f, 0.26f, 0.6f, 1.25f, 2.0f, 2.95f},
            {0.03f, 0.18f, 0.3f, 1.5f, 2.3f, 2.6f, 2.95f}};
        // Pointers are enough here since the tables outlive the test, and the array keeps each
        // table at the index of its curve number, which the loop uses for the breakpoints and for
        // the messages.
        const FittedPiecewiseCubic<8>* const tables[] = {
            &kBluesBreakerClipCurve0, &kBluesBreakerClipCurve1, &kBluesBreakerClipCurve2, &kBluesBreakerClipCurve3,
            &kBluesBreakerClipCurve4, &kBluesBreakerClipCurve5, &kBluesBreakerClipCurve6, &kBluesBreakerClipCurve7,
            &kBluesBreakerClipCurve8, &kBluesBreakerClipCurve9, &kBluesBreakerClipCurve10};
        // The bound of 11 is the length of both lists, so adding a curve means extending the
        // breakpoints, the pointers and this bound together.
        for (std::size_t k = 0; k < 11; ++k) {
            // Comparing the seven breakpoints as a vector reports a mismatch once per curve with
            // the whole set printed. The floats must match exactly, since a shifted breakpoint
            // would hand inputs to a row that was fitted for the neighbouring stretch.
            EXPECT_EQ(std::vector<float>(tables[k]->breakpoints, tables[k]->breakpoints + 7), breakpoints[k])
                << "curve " << k;
            EXPECT_EQ(tables[k]->lo, 0.0f) << "curve " << k;
            // Only the last curve ends past 4.5. The scans further down depend on this: they run
            // to each table's own end, and they compare neighbouring curves only up to 4.5.
            EXPECT_EQ(tables[k]->hi, k == 10 ? 4.5031843f : 4.5f) << "curve " << k;
            EXPECT_EQ(tables[k]->scale, 1.0f) << "curve " << k;
        }
    }
    // The rail clipper follows y = x within 0.006 from -1 to 3, between its figures too.
    const Curve rail = curveOf("rail", kBluesBreakerRailClipper);
    // The scan takes 40001 inputs, 0.0001 apart. A segment of this 33-point table is 8.343778 /
    // 32, about 0.26 wide, so each one inside the span gets some 2600 samples and a bulge between
    // two points can't slip through. The bound is tight: the figures stated above already show
    // 0.0058 at 0 and 1.0049 at 1.
    for (int k = 0; k <= 40000; ++k) {
        const float x = -1.0f + 4.0f * static_cast<float>(k) / 40000.0f;
        // ASSERT ends the test at the first miss, so a bad stretch gives one message and not
        // thousands.
        ASSERT_NEAR(rail.value(x), x, 0.006) << "rail at " << x;
    }
    // Every clipping curve is within 0.0003 of 0 at 0 and negative above it.
    const std::vector<Curve> clipCurves = {
        curveOf("0", kBluesBreakerClipCurve0), curveOf("1", kBluesBreakerClipCurve1),
        curveOf("2", kBluesBreakerClipCurve2), curveOf("3", kBluesBreakerClipCurve3),
        curveOf("4", kBluesBreakerClipCurve4), curveOf("5", kBluesBreakerClipCurve5),
        curveOf("6", kBluesBreakerClipCurve6), curveOf("7", kBluesBreakerClipCurve7),
        curveOf("8", kBluesBreakerClipCurve8), curveOf("9", kBluesBreakerClipCurve9),
        curveOf("10", kBluesBreakerClipCurve10)};
    // This pass reads the curves through the float evaluator, the way the stage does. It asks only
    // for the sign and the rest value, which float rounding can't upset; the finer shape checks
    // below work in double.
    for (const Curve& c : clipCurves) {
        EXPECT_NEAR(c.value(0.0f), 0.0, 0.0003) << "curve " << c.name;
        // The scan starts at 0.001, not at 0, because at 0 the curve may stand a little on either
        // side of zero, as the check before allows. From there it goes in steps of 0.001 up to
        // 4.5.
        for (int k = 1; k <= 4500; ++k) {
            const float x = static_cast<float>(k) / 1000.0f;
            ASSERT_LT(c.value(x), 0.0) << "curve " << c.name << " at " << x;
        }
    }
    // The clipping curves as their rows give them, each cubic worked in double (the stage's float
    // evaluation adds rounding of a few units in the last place, which near the flat top of the last
    // curve is larger than the curve's own fall).
    const std::vector<const FittedPiecewiseCubic<8>*> clipTables = {
        &kBluesBreakerClipCurve0, &kBluesBreakerClipCurve1, &kBluesBreakerClipCurve2, &kBluesBreakerClipCurve3,
        &kBluesBreakerClipCurve4, &kBluesBreakerClipCurve5, &kBluesBreakerClipCurve6, &kBluesBreakerClipCurve7,
        &kBluesBreakerClipCurve8, &kBluesBreakerClipCurve9, &kBluesBreakerClipCurve10};
    // Works one given row in double, whatever row the input belongs to, so two neighbouring rows
    // can be read at the same input. The cubic is taken in the input itself and not in the
    // distance from the segment's start. The scale is left out, which holds only because it was
    // checked to be 1 above.
    const auto segment = [](const FittedPiecewiseCubic<8>& t, int s, double x) {
        const float* r = t.rows[s];
        return ((r[0] * x + r[1]) * x + r[2]) * x + r[3];
    };
    // Looks a value up the way the piecewise curves do: clamp first, then find the row. An input
    // equal to a breakpoint stays in the row below it, as the test is strictly greater: in curve 0
    // an input of 2.0 stops at row 5, 2.5 goes on to row 6 and 4.0 to row 7.
    const auto curveAt = [&segment](const FittedPiecewiseCubic<8>& t, double x) {
        x = std::fmin(std::fmax(x, static_cast<double>(t.lo)), static_cast<double>(t.hi));
        int s = 0;
        // The limit of 7 keeps the index inside the seven breakpoints, and an input past the last
        // one ends in row 7.
        while (s < 7 && x > t.breakpoints[s]) {
            ++s;
        }
        return segment(t, s, x);
    };
    for (std::size_t k = 0; k < clipTables.size(); ++k) {
        const FittedPiecewiseCubic<8>& t = *clipTables[k];
        // Continuous: at every breakpoint the segments on its two sides meet.
        for (int b = 0; b < 7; ++b) {
            // Breakpoint b is the border between rows b and b + 1, so both are read at exactly
            // that input. A gap here would be a step in the output each time the signal crosses
            // the breakpoint.
            const double x = t.breakpoints[b];
            EXPECT_NEAR(segment(t, b, x), segment(t, b + 1, x), 1e-4)
                << "curve " << k << " continuous at its breakpoint " << x;
        }
        // Falling with rising input over the whole range (the last curve's runs to 4.5031843), and
        // steeper with rising index: below the curve before it at every input above 0, the higher gain
        // position clipping harder.
        double previous = curveAt(t, 0.0);
        // The steps are 0.0001 wide, and the last, 4.5032, is cut to the table's end. For the
        // curves that end at 4.5 the final steps therefore read the same input again, which passes
        // because the comparison below allows equal neighbours.
        for (int i = 1; i <= 45032; ++i) {
            const double x = std::fmin(i / 10000.0, static_cast<double>(t.hi));
            const double v = curveAt(t, x);
            // Equal neighbours are allowed, so a flat stretch passes while the smallest rise
            // between two samples fails.
            ASSERT_LE(v, previous) << "curve " << k << " falls with rising input, at " << x;
            previous = v;
            // Curve 0 has no predecessor to compare with. Above 4.5 only the last curve goes on,
            // and the one before it would answer with its clamped end value, so the comparison
            // stops there.
            if (k > 0 && x <= 4.5) {
                // This comparison is strict and starts at 0.0001. At 0 itself the curves all sit
                // close to zero and their order says nothing.
                ASSERT_LT(v, curveAt(*clipTables[k - 1], x))
                    << "curve " << k << " steeper than curve " << k - 1 << ", at " << x;
            }
        }
    }
}

// The spring reverb's tube driver and recovery stages: their end rows and their (approximate) outputs at 0.
TEST(StatedDriveCurves, BVSpring63Conv) {
    // The drivers have 128 points and the recovery stage 256, so their lines below and above the
    // range are rows 127 and 128, and rows 255 and 256.
    const std::vector<Curve> curves = {curveOf("driver 1", kBVSpring63ConvDriverCurve1),
                                       curveOf("driver 2", kBVSpring63ConvDriverCurve2),
                                       curveOf("driver 3", kBVSpring63ConvDriverCurve3),
                                       curveOf("recovery", kBVSpring63ConvRecoveryCurve)};
    // The outputs at 0 are given with different precision, and each is held to its own: "-0.00014"
    // to 0.000005 but "0.003" to 0.0005. Driver 1 is flat below its range, its row 127 having only
    // a constant, so the value at -100 has to be that constant.
    expectStatedValues(curves, {
        row("driver 1", 127, 0, 0, 0, 8.86846924),
        row("driver 1", 128, 0, 0, -0.103720285, -9.60887527),
        row("driver 2", 127, 0, 0, 0.232265636, 86.9356384),
        row("driver 2", 128, 0, 0, -1.26642776, -96.1328506),
        row("driver 3", 127, 0, 0, -0.0117361574, 5.08495092),
        row("driver 3", 128, 0, 0, 0.000860357366, -6.49671984),
        row("recovery", 255, 0, 0, 0.202499762, 3.60299039),
        row("recovery", 256, 0, 0, -0.0248037986, -145.396942),
        value("driver 1", 0.0, "-0.00014"),
        value("driver 2", 0.0, "0.003"),
        value("driver 3", 0.0, "0.0001"),
        value("recovery", 0.0, "0.004"),
        value("driver 1", -100.0, "8.86846924"),
    });
}

// The curves are named by their number of points, which also gives the indices of the end rows:
// 255 and 256, 49 and 50, 99 and 100. The table rows are floats widened to double, so the stated
// rows are still compared after rounding to float.
TEST(StatedDriveCurves, BluesDriver) {
    const std::vector<Curve> curves = {wideCurveOf("256", kBluesDriverSpline256), wideCurveOf("50", kBluesDriverSpline50),
                                       wideCurveOf("100", kBluesDriverSpline100)};
    // The end rows have only a linear term and a constant: past its range each saturator goes on
    // as a straight line of small positive slope, for example 0.296503 per unit below the
    // 256-point curve. The scan at the end of the test relies on those slopes being positive.
    expectStatedValues(curves, {
        slope("256", 0.0, "12.49"),
        value("256", 0.1, "1.2568"),
        value("256", -0.1, "-1.2335"),
        value("256", 0.5, "4.2313"),
        value("256", -0.5, "-4.3350"),
        row("256", 255, 0, 0, 0.296503, -4.21539),
        row("256", 256, 0, 0, 0.351552, 4.08382),
        slope("50", 0.0, "1.466"),
        value("50", 0.5, "0.6400"),
        value("50", -0.5, "-0.6251"),
        value("50", 1.0, "0.8100"),
        row("50", 49, 0, 0, 0.132789, -0.661824),
        row("50", 50, 0, 0, 0.0951553, 0.722112),
        slope("100", 0.0, "15.98"),
        value("100", 0.1, "1.6212"),
        value("100", -0.1, "-1.5461"),
        value("100", 0.5, "4.5644"),
        row("100", 99, 0, 0, 0.0368295, -3.98612),
        row("100", 100, 0, 0, 0.369869, 4.40042),
    });
    // The three saturators' domains.
    EXPECT_EQ(kBluesDriverSpline256.lo, -0.8361470f);
    EXPECT_EQ(kBluesDriverSpline256.hi, 0.8197130f);
    EXPECT_EQ(kBluesDriverSpline50.lo, -1.2814589f);
    EXPECT_EQ(kBluesDriverSpline50.hi, 1.2861128f);
    EXPECT_EQ(kBluesDriverSpline100.lo, -0.4894900f);
    EXPECT_EQ(kBluesDriverSpline100.hi, 0.5647900f);
    // The braced list holds copies of the three scales. With a scale of 1, the rows and the stated
    // values are in the same units.
    for (const float scale : {kBluesDriverSpline256.scale, kBluesDriverSpline50.scale, kBluesDriverSpline100.scale}) {
        EXPECT_EQ(scale, 1.0f);
    }
    // Each is a monotonic saturator: it never falls, across its domain and on past either end, where
    // its end lines rise too.
    const struct {
        // The references point into the vector above, which must therefore stay unchanged while
        // this array is in use.
        const Curve& curve;
        float lo, hi;
    } domains[] = {{curves[0], kBluesDriverSpline256.lo, kBluesDriverSpline256.hi},
                   {curves[1], kBluesDriverSpline50.lo, kBluesDriverSpline50.hi},
                   {curves[2], kBluesDriverSpline100.lo, kBluesDriverSpline100.hi}};
    for (const auto& d : domains) {
        // The scan begins half a domain width below the range and ends the same distance above it.
        // For the 256-point curve the width is 1.65586, so it runs from about -1.6641 to 1.6476,
        // and about half of the samples fall on the end lines.
        const float from = d.lo - 0.5f * (d.hi - d.lo);
        const float to = d.hi + 0.5f * (d.hi - d.lo);
        double last = d.curve.value(from);
        // Successive samples are compared in double and in rising order. The joins between the end
        // lines and the first and last segments lie inside the scan, so a downward step there
        // larger than the rise between two samples fails as well.
        for (int i = 1; i <= 20000; ++i) {
            const float x = from + (to - from) * static_cast<float>(i) / 20000.0f;
            const double y = d.curve.value(x);
            // Greater or equal lets a flat stretch pass; only a fall fails.
            ASSERT_GE(y, last) << "curve " << d.curve.name << " falls at " << x;
            last = y;
        }
    }
}

// These three tables have 8 rows and no end rows, so the input is clamped. The booster's values at
// 2.0 and -2.0 are therefore those at 1.0 and -1.0, and the diodes at 3.0 read the value at 2.59.
TEST(StatedDriveCurves, DS1) {
    const std::vector<Curve> curves = {curveOf("booster", kDS1BoosterCurve), curveOf("rails", kDS1RailsCurve),
                                       curveOf("diodes", kDS1DiodeCurve)};
    // A slope at 0 comes from the row below 0: in all three tables 0 is the fourth breakpoint, and
    // since 0 > 0 is false the search stops at row 3. In the rails, rows 2 to 4 are one straight
    // line split at -2.5 and 0, while rows 0 and 7 are the flat limits; the rows between, 1, 5 and
    // 6, are the bends and are left to the fit.
    expectStatedValues(curves, {
        slope("booster", 0.0, "50.43"),
        value("booster", 0.01, "0.5268"),
        value("booster", 0.05, "2.4560"),
        value("booster", 0.1, "3.6400"),
        value("booster", 1.0, "3.9140"),
        value("booster", 2.0, "3.9140"),
        value("booster", -0.01, "-0.5621"),
        value("booster", -0.05, "-3.1709"),
        value("booster", -0.2, "-4.2130"),
        value("booster", -1.0, "-4.2390"),
        value("booster", -2.0, "-4.2390"),
        // y = x - 0.0021 between -4.2 and 2.5, flat at 3.0005 above 3 and at -4.4991 below -4.5.
        row("rails", 0, 0, 0, 0, -4.4991),
        row("rails", 2, 0, 0, 1, -0.0021),
        row("rails", 3, 0, 0, 1, -0.0021),
        row("rails", 4, 0, 0, 1, -0.0021),
        row("rails", 7, 0, 0, 0, 3.0005),
        value("rails", -5.0, "-4.4991"),
        value("rails", 5.0, "3.0005"),
        slope("diodes", 0.0, "0.61"),
        value("diodes", 0.5, "0.3448"),
        value("diodes", 1.0, "0.5390"),
        value("diodes", 2.0, "0.6111"),
        value("diodes", 2.59, "0.6250"),
        value("diodes", 3.0, "0.6250"),
        value("diodes", -0.5, "-0.3267"),
        value("diodes", -1.0, "-0.5164"),
        value("diodes", -2.0, "-0.5952"),
        value("diodes", -2.828, "-0.6100"),
        value("diodes", -3.0, "-0.6100"),
    });
    // Each curve's range and its seven breakpoints.
    const struct {
        const char* name;
        const FittedPiecewiseCubic<8>& table;
        float lo, hi;
        // Seven breakpoints separate eight rows. They are in rising order, which the row search
        // needs because it stops at the first breakpoint that isn't below the input.
        std::vector<float> breakpoints;
    } shapes[] = {
        {"booster", kDS1BoosterCurve, -1.0f, 1.0f, {-0.2f, -0.095f, -0.08f, 0.0f, 0.05f, 0.1f, 0.15f}},
        {"rails", kDS1RailsCurve, -4.8f, 4.8f, {-4.5f, -4.2f, -2.5f, 0.0f, 2.5f, 2.75f, 3.0f}},
        {"diodes", kDS1DiodeCurve, -2.828f, 2.59f, {-1.75f, -1.1f, -0.75f, 0.0f, 0.75f, 1.1f, 1.75f}},
    };
    // Ranges, scale and breakpoints must match exactly as floats. The range matters as much as the
    // rows here, because the clamp decides which level the curve holds for a larger input.
    for (const auto& shape : shapes) {
        EXPECT_EQ(shape.table.lo, shape.lo) << shape.name;
        EXPECT_EQ(shape.table.hi, shape.hi) << shape.name;
        EXPECT_EQ(shape.table.scale, 1.0f) << shape.name;
        EXPECT_EQ(std::vector<float>(shape.table.breakpoints, shape.table.breakpoints + 7), shape.breakpoints)
            << shape.name;
    }
}

// The table holds the transfer negated and the scale of -1 turns it back. Stated rows are compared
// as stored, whereas values and slopes include the scale. At 20, row 128 gives -11.588378, which
// becomes the stated 11.588378; at 0, row 67's linear coefficient of -1.0001265 becomes a slope of
// 1.0001.
TEST(StatedDriveCurves, KlonCentaur) {
    const std::vector<Curve> curves = {curveOf("transfer", kKlonCentaurTransferCurve)};
    // A figure with an exponent is held just as tightly in proportion: "1.3242644e-7" has seven
    // decimals and a power of -7, so its bound is 5e-15. A larger rest value would fail even
    // though it is far below anything else in the list.
    expectStatedValues(curves, {
        row("transfer", 0, -1.1368684e-13, -5.2245673e-12, -6.3673026e-5, 10.164145),
        row("transfer", 67, 0.0001976276, -3.2454634e-5, -1.0001265, -1.3242644e-7),
        row("transfer", 126, 0.0012017733, -0.045880299, 0.58169854, -14.036437),
        row("transfer", 127, 0, 0, -6.3672946e-5, 10.164145),
        row("transfer", 128, 0, 0, -7.1720407e-14, -11.588378),
        value("transfer", 0.0, "1.3242644e-7"),
        value("transfer", 5.0, "5.00117"),
        value("transfer", 10.0, "10.00405"),
        value("transfer", 20.0, "11.588378"),
        slope("transfer", 0.0, "1.0001"),
        value("transfer", -15.318594, "-10.165"),
    });
    // 128 breakpoints over [-15.318594, 13.5], the rows read with an output scale of -1.
    static_assert(std::is_same_v<std::remove_cv_t<decltype(kKlonCentaurTransferCurve)>, FittedSpline<128>>);
    // With 128 points the segments are rows 0 to 126, and rows 127 and 128 take over below this
    // end and above the other. Changing an end moves the evenly spaced breakpoints, so each row
    // would be read over a stretch it wasn't fitted for.
    EXPECT_EQ(kKlonCentaurTransferCurve.lo, -15.318594f);
    EXPECT_EQ(kKlonCentaurTransferCurve.hi, 13.5f);
    EXPECT_EQ(kKlonCentaurTransferCurve.scale, -1.0f);
}

// The gain stage has 63 points, which makes row 61 its last segment and rows 62 and 63 its end
// lines. The two clip curves have 127 points, with the last segment in row 125 and the end lines
// in rows 126 and 127.
TEST(StatedDriveCurves, KingOfTone) {
    const std::vector<Curve> curves = {curveOf("gain stage", kKingOfToneGainStageCurve),
                                       curveOf("curve 1", kKingOfToneClipCurve1),
                                       curveOf("curve 2", kKingOfToneClipCurve2)};
    // Even the tiny coefficients are compared exactly after rounding to float, and 1.059608e-19 is
    // still well inside float's normal range. Below 0 both clip curves go on as a line of slope
    // -0.99999219 through 0. Above its range curve 2 reads row 127: at 30.5 that is -1.5746469e-6
    // x 30.5 - 2.5076907, or -2.50774, the same level that curve 1 holds.
    expectStatedValues(curves, {
        row("gain stage", 0, -6.9817496e-10, 2.8588653e-7, 1.2503901e-4, -2.5370193),
        row("gain stage", 31, -6.0519434e-10, -5.5320768e-8, 0.99998081, 1.059608e-19),
        row("gain stage", 61, 1.324227e-12, 1.8017697e-11, -9.2994351e-10, 2.5366905),
        row("gain stage", 62, 0, 0, 1.2301214e-4, -2.5370226),
        row("gain stage", 63, 0, 0, -7.5515427e-10, 2.5366905),
        row("curve 1", 0, 0, -5.3468341e-13, -0.99999219, 0),
        row("curve 1", 125, -1.6286563e-9, 2.0736747e-8, -8.6902659e-8, -2.5077388),
        row("curve 1", 126, 0, 0, -0.99999219, 0),
        row("curve 1", 127, 0, 0, 7.8719697e-10, -2.5077388),
        row("curve 2", 0, 7.1054274e-15, 7.2912876e-10, -0.99999219, 0),
        row("curve 2", 125, 2.6135172e-6, -0.00023999655, 0.0073445411, -2.5826428),
        row("curve 2", 126, 0, 0, -0.99999219, 0),
        row("curve 2", 127, 0, 0, -1.5746469e-6, -2.5076907),
        value("curve 2", 2.0, "-1.7787"),
        value("curve 2", 5.0, "-1.9991"),
        value("curve 2", 10.0, "-2.197"),
        value("curve 2", 20.0, "-2.4885"),
        value("curve 2", 30.5, "-2.5077"),
    });
    // Each curve's interval (its outer rows take over past it) and its scale of 1.
    const struct {
        const char* name;
        // The first three numbers are copied from the tables and the next two are the ends they
        // must equal. The scale has no expected column because it is 1 for all three.
        float lo, hi, scale;
        float wantLo, wantHi;
    } ranges[] = {
        {"gain stage", kKingOfToneGainStageCurve.lo, kKingOfToneGainStageCurve.hi, kKingOfToneGainStageCurve.scale, -3.5f, 3.5f},
        {"curve 1", kKingOfToneClipCurve1.lo, kKingOfToneClipCurve1.hi, kKingOfToneClipCurve1.scale, 0.0f, 4.5f},
        {"curve 2", kKingOfToneClipCurve2.lo, kKingOfToneClipCurve2.hi, kKingOfToneClipCurve2.scale, 0.0f, 30.5f},
    };
    // Exact equality is right for the ends, since both sides are floats written from the same
    // decimal figures.
    for (const auto& r : ranges) {
        EXPECT_EQ(r.lo, r.wantLo) << r.name;
        EXPECT_EQ(r.hi, r.wantHi) << r.name;
        EXPECT_EQ(r.scale, 1.0f) << r.name;
    }
}

TEST(StatedDriveCurves, JRockettDude) {
    const std::vector<Curve> curves = {wideCurveOf("lower", kJRockettDudeLowerPiece),
                                       wideCurveOf("drive middle", kJRockettDudeDriveMiddlePiece),
                                       wideCurveOf("drive upper", kJRockettDudeDriveUpperPiece),
                                       wideCurveOf("deep middle", kJRockettDudeDeepMiddlePiece),
                                       wideCurveOf("deep upper", kJRockettDudeDeepUpperPiece),
                                       wideCurveOf("output", kJRockettDudeOutputCurve)};
    // Rows are stated as stored, but values include the scale of 1.26. At 3000 the drive upper
    // piece's row 512 gives -2.0788159e-5 x 3000 - 0.69295077 = -0.7553153, and times 1.26 that is
    // the stated -0.951697. Likewise the drive middle piece at -20 is read from its end row 255:
    // 0.5250783 x 1.26 = 0.661599.
    expectStatedValues(curves, {
        row("lower", 0, 4.3368087e-18, 3.9003523e-14, -3.8303541e-5, 1.3890461),
        row("lower", 510, 9.2057976e-7, 1.9476602e-5, -0.0046736027, 0.90482791),
        row("lower", 511, 0, 0, -3.8303658e-5, 1.389046),
        row("lower", 512, 0, 0, -0.0039203542, 0.92144794),
        value("lower", -3000.0, "1.894986"),
        value("lower", -100.0, "1.457521"),
        value("lower", -25.01, "1.284565"),
        row("drive middle", 0, 1.3103957e-5, 1.4179324e-4, -0.0058370568, 0.41821502),
        row("drive middle", 127, 3.5976564, 0.065860517, -0.99258637, -1.78305e-5),
        row("drive middle", 254, 1.3186568e-5, -1.4242272e-4, -0.0058490121, -0.41811512),
        row("drive middle", 255, 0, 0, -0.0047417343, 0.43024361),
        row("drive middle", 256, 0, 0, -0.0047516072, -0.43014498),
        value("drive middle", 0.0, "-2.2e-5"),
        value("drive middle", 1.0, "-0.448025"),
        value("drive middle", 5.0, "-0.559723"),
        value("drive middle", 9.98, "-0.601733"),
        value("drive middle", -10.0, "0.601853"),
        value("drive middle", -20.0, "0.661599"),
        // NobelsOdr1's clipping stage shares the drive pieces and holds these values of them too.
        value("drive middle", -2.0, "0.5001"),
        value("drive middle", -1.0, "0.4480"),
        value("drive middle", -0.5, "0.3806"),
        value("drive middle", -0.1, "0.1234"),
        value("drive middle", 0.1, "-0.1234"),
        value("drive middle", 0.5, "-0.3806"),
        value("drive middle", 2.0, "-0.5001"),
        value("drive upper", 10.0, "-0.6018"),
        row("drive upper", 0, 3.4219027e-6, -1.9360118e-5, -0.0049499525, -0.42963863),
        row("drive upper", 510, 3.0707512e-13, -2.3351769e-10, -2.7678081e-5, -0.67847037),
        row("drive upper", 511, 0, 0, -0.0043139119, -0.43451318),
        row("drive upper", 512, 0, 0, -2.0788159e-5, -0.69295077),
        value("drive upper", 9.98, "-0.601733"),
        value("drive upper", 20.0, "-0.642827"),
        value("drive upper", 100.0, "-0.736426"),
        value("drive upper", 1000.0, "-0.874632"),
        value("drive upper", 3000.0, "-0.951697"),
        row("deep middle", 0, 4.4541675e-6, 1.9972264e-4, -0.0023754518, 0.90483934),
        row("deep middle", 255, 0.85668872, 0.02529224, -0.9918132, -1.7128734e-5),
        row("deep middle", 510, 2.701931e-6, -9.772819e-5, -0.0041959617, -0.89569488),
        row("deep middle", 511, 0, 0, -0.0040073315, 0.91927264),
        row("deep middle", 512, 0, 0, -0.0040204441, -0.91894531),
        value("deep middle", 0.0, "-2.2e-5"),
        value("deep middle", 1.0, "-0.780137"),
        value("deep middle", 10.0, "-1.166089"),
        value("deep middle", 24.98, "-1.284414"),
        value("deep middle", -25.01, "1.284565"),
        row("deep upper", 0, 9.2290582e-7, -1.9484245e-5, -0.0046790864, -0.90472007),
        row("deep upper", 510, -8.6736174e-19, 7.7355953e-15, -3.8303295e-5, -1.3890472),
        row("deep upper", 511, 0, 0, -0.0039248385, -0.92133353),
        row("deep upper", 512, 0, 0, -3.8303272e-5, -1.3890472),
        value("deep upper", 24.98, "-1.284414"),
        value("deep upper", 100.0, "-1.45752"),
        value("deep upper", 3000.0, "-1.894986"),
        row("output", 0, -7.1932963e-10, 2.9061187e-7, 1.2508091e-4, -2.5370833),
        row("output", 49, -3.2392577e-7, -5.3546786e-8, 0.99998088, -2.556852e-11),
        row("output", 98, 0, 0, 0, 2.5367544),
        row("output", 99, 0, 0, 1.2314294e-4, -2.5370865),
        row("output", 100, 0, 0, 0, 2.5367544),
        value("output", 1.0, "0.999981"),
        value("output", 2.0, "1.999962"),
        value("output", 3.294, "2.536754"),
        value("output", 10.0, "2.536754"),
    });
    // Each piece's interval (the outer rows take over past it), the pieces read at a scale of 1.26
    // and the output curve at 1.
    const struct {
        const char* name;
        float lo, hi, scale;
        // Unlike the ranges in the KingOfTone test these need an expected scale for each entry,
        // because the output curve is read at 1 and the clipping pieces at 1.26.
        float wantLo, wantHi, wantScale;
    } ranges[] = {
        {"lower", kJRockettDudeLowerPiece.lo, kJRockettDudeLowerPiece.hi, kJRockettDudeLowerPiece.scale, -3000.0f, -25.01f, 1.26f},
        {"drive middle", kJRockettDudeDriveMiddlePiece.lo, kJRockettDudeDriveMiddlePiece.hi,
         kJRockettDudeDriveMiddlePiece.scale, -10.0f, 9.98f, 1.26f},
        {"drive upper", kJRockettDudeDriveUpperPiece.lo, kJRockettDudeDriveUpperPiece.hi,
         kJRockettDudeDriveUpperPiece.scale, 9.98f, 3000.0f, 1.26f},
        {"deep middle", kJRockettDudeDeepMiddlePiece.lo, kJRockettDudeDeepMiddlePiece.hi,
         kJRockettDudeDeepMiddlePiece.scale, -25.01f, 24.98f, 1.26f},
        {"deep upper", kJRockettDudeDeepUpperPiece.lo, kJRockettDudeDeepUpperPiece.hi, kJRockettDudeDeepUpperPiece.scale,
         24.98f, 3000.0f, 1.26f},
        {"output", kJRockettDudeOutputCurve.lo, kJRockettDudeOutputCurve.hi, kJRockettDudeOutputCurve.scale, -3.294f,
         3.294f, 1.0f},
    };
    // The upper end of one piece and the lower end of the next are written with the same literal,
    // so exact equality also shows that there is no gap or overlap between them, for example at
    // 9.98 and at 24.98.
    for (const auto& r : ranges) {
        EXPECT_EQ(r.lo, r.wantLo) << r.name;
        EXPECT_EQ(r.hi, r.wantHi) << r.name;
        EXPECT_EQ(r.scale, r.wantScale) << r.name;
    }
}

// NobelsOdr1's own lower piece and output curve; its middle and upper pieces are JRockettDude's.
TEST(StatedDriveCurves, NobelsOdr1) {
    // Two of the four tables belong to JRockettDude and are only read here under other names. A
    // change to either of those pieces therefore has to satisfy both tests.
    const std::vector<Curve> curves = {wideCurveOf("lower", kNobelsOdr1LowerPiece),
                                       wideCurveOf("middle", kJRockettDudeDriveMiddlePiece),
                                       wideCurveOf("upper", kJRockettDudeDriveUpperPiece),
                                       wideCurveOf("output", kNobelsOdr1OutputCurve)};
    // The lower piece's values mirror the shared upper piece's at the same distance from 0: 0.9517
    // at -3000 against -0.9517 at 3000. At -10 the figure 0.6018 is also where the middle piece
    // begins.
    expectStatedValues(curves, {
        value("lower", -3000.0, "0.9517"),
        value("lower", -1000.0, "0.8746"),
        value("lower", -100.0, "0.7364"),
        value("lower", -10.0, "0.6018"),
        value("middle", 1.0, "-0.4480"),
        value("upper", 100.0, "-0.7364"),
        value("upper", 1000.0, "-0.8746"),
        value("upper", 3000.0, "-0.9517"),
        // The output curve flattens to about +2.5368 and -2.5375 at the ends of its domain.
        value("output", 3.294, "2.5368"),
        value("output", -3.294, "-2.5375"),
    });
    // The output curve is the identity to within 0.01 % up to |x| = 2.
    const Curve& output = curves.back();
    // The loop leaves out 0, where a bound in proportion to the input would be zero and demand an
    // exact result. At 0.01 the output may differ by 1e-6, at 2 by 0.0002.
    for (int k = 1; k <= 200; ++k) {
        for (const float x : {0.01f * static_cast<float>(k), -0.01f * static_cast<float>(k)}) {
            EXPECT_NEAR(output.value(x), x, 1e-4 * std::fabs(x)) << "output at " << x;
        }
    }
    // Beyond the domain its end rows hold the curve's level at each end: the float the stage keeps of
    // the curve is the same past the end as at it, below as well as above.
    const float bottom = static_cast<float>(output.value(-3.294f));
    // The wide evaluator returns a double, so the levels are rounded to float before they are
    // compared. Tiny differences between the last segment and the end row that disappear in that
    // rounding are accepted.
    const float top = static_cast<float>(output.value(3.294f));
    // The inputs go far out because a slight slope only shows at a distance. The matching row of
    // JRockettDude's output curve has a slope of 1.2314294e-4 and would give about -2.66 at -1000,
    // where this curve has to stay at its level of about -2.5375.
    for (const float x : {-3.2940001f, -3.3f, -10.0f, -1000.0f}) {
        EXPECT_EQ(static_cast<float>(output.value(x)), bottom) << "output at " << x;
    }
    for (const float x : {3.2940001f, 3.3f, 10.0f, 1000.0f}) {
        EXPECT_EQ(static_cast<float>(output.value(x)), top) << "output at " << x;
    }
    // Inside the domain it is JRockettDude's output curve, row for row; only the row below differs.
    for (int k = 0; k <= 100; ++k) {
        // Row 99 is the line below the range, as the table has 100 points. It is the one row in
        // which this curve differs from the shared one, so it is left out, while row 100, the line
        // above, must still match.
        if (k == 99) {
            continue;
        }
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(kNobelsOdr1OutputCurve.rows[k][c], kJRockettDudeOutputCurve.rows[k][c]) << "row " << k;
        }
    }
    EXPECT_EQ(kNobelsOdr1OutputCurve.lo, -3.294f);
    EXPECT_EQ(kNobelsOdr1OutputCurve.hi, 3.294f);
    EXPECT_EQ(kNobelsOdr1OutputCurve.scale, 1.0f);
    // Past each end of its range the lower piece's end row continues it as a line: it meets the piece
    // there (to half a unit in the fourth place, as its values are stated) with the piece's end slope
    // (to a part in a hundred), and stays straight however far out, so a hotter sample reads on along
    // the curve rather than falling away.
    const Curve& lower = curves.front();
    // For each end this holds the end itself, one input inside the range and three beyond it. The
    // two nearer points beyond define the end row's line, and the farthest tests that line.
    const struct {
        float end;
        float inward;  // a unit inside the range
        float out[3];  // beyond it, the last far out
    } ends[] = {{-3000.0f, -2999.0f, {-3000.5f, -3500.0f, -1e5f}}, {-10.0f, -10.01f, {-9.999f, -9.5f, 50.0f}}};
    // The checks use only values read through the evaluator and not the rows, so they hold for
    // what a stage would get and need no knowledge of which row is the end row.
    for (const auto& e : ends) {
        const double end = e.end, inward = e.inward, x0 = e.out[0], x1 = e.out[1], x2 = e.out[2];
        // The slope just inside the range, taken as a difference quotient. The distance is 1 at
        // -3000, where the curve is nearly straight, and 0.01 at -10, where it bends more. At -10
        // both differences change sign, so the quotient keeps the right one.
        const double inner = (lower.value(e.inward) - lower.value(e.end)) / (inward - end);
        const double a = lower.value(e.out[0]), b = lower.value(e.out[1]), far = lower.value(e.out[2]);
        // The slope of the end row's line, from the two nearer points beyond the end.
        const double line = (b - a) / (x1 - x0);
        // Follows the end row's line back to the end of the range and compares it with the curve
        // there. A difference would be a jump in the output as the input crosses the end.
        EXPECT_NEAR(a + line * (end - x0), lower.value(e.end), 5e-5) << "lower piece at " << e.end;
        // The bound is relative to the size of the slope, which is negative because the piece
        // falls with rising input; hence the absolute value.
        EXPECT_NEAR(line, inner, 1e-2 * std::fabs(inner)) << "lower piece at " << e.end;
        // The third point must lie on the line through the first two, to a billionth of its value.
        // A square or cubic term in the end row would grow quickly with the distance, out to -1e5
        // on one side and 50 on the other, and fail here.
        EXPECT_NEAR(far, a + line * (x2 - x0), 1e-9 * std::fabs(far)) << "lower piece at " << e.end;
    }
    // Its own lower piece runs over -3000..-10 (512 points) at the pieces' scale of 1.26.
    static_assert(std::is_same_v<std::remove_cv_t<decltype(kNobelsOdr1LowerPiece)>, FittedSpline<512>>);
    // The number of points is part of the table's type, so this check fails at build time. It also
    // fixes the numbering used in the row comparison above, where 99 and 100 are the end rows.
    static_assert(std::is_same_v<std::remove_cv_t<decltype(kNobelsOdr1OutputCurve)>, FittedSpline<100>>);
    EXPECT_EQ(kNobelsOdr1LowerPiece.lo, -3000.0f);
    EXPECT_EQ(kNobelsOdr1LowerPiece.hi, -10.0f);
    EXPECT_EQ(kNobelsOdr1LowerPiece.scale, 1.26f);
}

// The 40 points give 39 segments, rows 0 to 38, with the end lines in rows 39 and 40. The segments
// are 5.7782 / 39, about 0.148 wide, so the input 0 lies 18.08 segments from the lower end and is
// read from row 18, whose linear coefficient of -2.308404 is the stated slope of -2.31.
TEST(StatedDriveCurves, CryBaby) {
    const std::vector<Curve> curves = {curveOf("transfer", kCryBabyTransferCurve)};
    // The end rows agree with the values stated at the ends: row 39 at -2.67816 gives 0.006362896
    // x -2.67816 + 4.24766 = 4.2306, and row 40 at 3.10004 gives -3.2803. These meet "4.23" and
    // "-3.28" to half a unit in the second decimal.
    expectStatedValues(curves, {
        row("transfer", 0, -5.1791976e-06, 0.00014145843, 0.0072320364, 4.2488737),
        row("transfer", 18, 0.19265337, 0.3229417, -2.308404, -1.2046466e-05),
        row("transfer", 38, 0.09310066, -0.7866168, 2.166323, -5.210113),
        row("transfer", 39, 0, 0, 0.006362896, 4.24766),
        row("transfer", 40, 0, 0, -0.026602874, -3.1978686),
        // Silence gives 0.000006 after the stage's -0.5: the curve's rest value is -0.000012.
        value("transfer", 0.0, "-0.000012"),
        // Inverting and saturating: about +4.23 at the lower end, a slope of about -2.31 at 0 and
        // about -3.28 at the upper end.
        value("transfer", -2.67816, "4.23"),
        slope("transfer", 0.0, "-2.31"),
        value("transfer", 3.10004, "-3.28"),
    });
    // The fitted rows are continuous with the stated ones: every segment meets its neighbours at the
    // 40 breakpoints, and the lines below and above the range meet the end segments.
    const FittedSpline<40>& t = kCryBabyTransferCurve;
    // Its 40 breakpoints span -2.67816..3.10004 (width 5.7782), at a scale of 1.
    EXPECT_EQ(t.lo, -2.67816f);
    EXPECT_EQ(t.hi, 3.10004f);
    // The upper end is widened before the subtraction, so the width is worked in double and only
    // the rounding of the two stored ends remains.
    EXPECT_NEAR(static_cast<double>(t.hi) - t.lo, 5.7782, 5e-5);
    EXPECT_EQ(t.scale, 1.0f);
    // Reads any row at any input in double, without a row search, so that two neighbouring rows
    // can be compared at their common border. The scale isn't applied, as it was just checked to
    // be 1.
    const auto rowAt = [&t](int k, double x) {
        const float* r = t.rows[k];
        return ((r[0] * x + r[1]) * x + r[2]) * x + r[3];
    };
    const double lo = t.lo;
    const double width = static_cast<double>(t.hi) - lo;
    // The points are evenly spaced, so breakpoint j lies at lo + width x j / 39. Breakpoint 18,
    // for example, is at about -0.0113, where rows 17 and 18 must agree. The loop covers the inner
    // breakpoints 1 to 38; the two outer ones border on end rows and are compared below.
    for (int j = 1; j < 39; ++j) {
        const double x = lo + width * j / 39.0;
        EXPECT_NEAR(rowAt(j - 1, x), rowAt(j, x), 1e-4) << "transfer continuous at breakpoint " << j << ", " << x;
    }
    // The end rows follow the segments in the table, so the neighbours here aren't adjacent by
    // number: row 39 borders on row 0, and row 40 on row 38.
    EXPECT_NEAR(rowAt(39, lo), rowAt(0, lo), 1e-4) << "transfer continuous at its lower end";
    EXPECT_NEAR(rowAt(40, t.hi), rowAt(38, t.hi), 1e-4) << "transfer continuous at its upper end";
}

// The two stages' curves are named by a letter and their number in the list. Only the first has
// rows stated; the others are held by their slope through 0 and their domain.
TEST(StatedDriveCurves, Marrek) {
    const std::vector<Curve> curves = {
        curveOf("A0", kMarrekStageACurve0), curveOf("A1", kMarrekStageACurve1), curveOf("A2", kMarrekStageACurve2),
        curveOf("A3", kMarrekStageACurve3), curveOf("A4", kMarrekStageACurve4), curveOf("B0", kMarrekStageBCurve0),
        curveOf("B1", kMarrekStageBCurve1), curveOf("B2", kMarrekStageBCurve2), curveOf("B3", kMarrekStageBCurve3),
        curveOf("B4", kMarrekStageBCurve4), curveOf("B5", kMarrekStageBCurve5), curveOf("B6", kMarrekStageBCurve6),
        curveOf("B7", kMarrekStageBCurve7), curveOf("B8", kMarrekStageBCurve8)};
    // The digits set how firmly each slope is held: "-2.55" to 0.005, "-59" to 0.5. In "-2.8e2"
    // the last digit stands for tens, since one decimal and a power of 2 leave 10, so the bound is
    // 5 and slopes from -285 to -275 pass. Writing it as "-280" would demand 0.5 instead.
    expectStatedValues(curves, {
        row("A0", 0, 0.040149, 0.19504, 0.27958, 3.0710),
        row("A0", 17, 0, 0, -2.5471, 0),
        row("A0", 34, 0, 0, -0.023008, 2.9249),
        row("A0", 35, 0, 0, -0.023130, -2.9287),
        // The slopes through 0, growing along each channel's list; the last, about -280, is given to
        // its two leading digits (as -6.7 and -59 are), so to the tens.
        slope("A0", 0.0, "-2.55"), slope("A1", 0.0, "-4.33"), slope("A2", 0.0, "-8.18"), slope("A3", 0.0, "-16.5"),
        slope("A4", 0.0, "-34.3"), slope("B0", 0.0, "-1.03"), slope("B1", 0.0, "-1.29"), slope("B2", 0.0, "-2.25"),
        slope("B3", 0.0, "-6.7"), slope("B4", 0.0, "-13.4"), slope("B5", 0.0, "-27.8"), slope("B6", 0.0, "-59"),
        slope("B7", 0.0, "-128"), slope("B8", 0.0, "-2.8e2"),
    });
    // Each curve's domain, to half a unit of its figures' last digit.
    const struct {
        const char* name;
        float tableLo, tableHi;
        // The expected ends are doubles because they are rounded figures to be met within a bound,
        // unlike the exact floats compared in other tests.
        double lo, hi;
    } domains[] = {
        {"A0", kMarrekStageACurve0.lo, kMarrekStageACurve0.hi, -1.951, 1.9489},
        {"A1", kMarrekStageACurve1.lo, kMarrekStageACurve1.hi, -1.301, 1.2989},
        {"A2", kMarrekStageACurve2.lo, kMarrekStageACurve2.hi, -0.976, 0.9739},
        {"A3", kMarrekStageACurve3.lo, kMarrekStageACurve3.hi, -0.651, 0.6489},
        {"A4", kMarrekStageACurve4.lo, kMarrekStageACurve4.hi, -0.326, 0.3239},
        {"B0", kMarrekStageBCurve0.lo, kMarrekStageBCurve0.hi, -4.501, 5.499},
        {"B1", kMarrekStageBCurve1.lo, kMarrekStageBCurve1.hi, -4.001, 4.9989},
        {"B2", kMarrekStageBCurve2.lo, kMarrekStageBCurve2.hi, -3.501, 4.4989},
        {"B3", kMarrekStageBCurve3.lo, kMarrekStageBCurve3.hi, -2.001, 2.9989},
        {"B4", kMarrekStageBCurve4.lo, kMarrekStageBCurve4.hi, -1.501, 2.4989},
        {"B5", kMarrekStageBCurve5.lo, kMarrekStageBCurve5.hi, -1.001, 1.9989},
        {"B6", kMarrekStageBCurve6.lo, kMarrekStageBCurve6.hi, -0.501, 1.4989},
        {"B7", kMarrekStageBCurve7.lo, kMarrekStageBCurve7.hi, -0.501, 1.4989},
        {"B8", kMarrekStageBCurve8.lo, kMarrekStageBCurve8.hi, -0.501, 1.4989},
    };
    for (const auto& d : domains) {
        EXPECT_NEAR(d.tableLo, d.lo, 5e-4) << d.name;
        // The upper ends have four decimals, except B0's 5.499 with three, which gets the wider
        // bound. Testing d.hi for equality is reliable because it is compared with the same
        // literal that the entry was written with.
        EXPECT_NEAR(d.tableHi, d.hi, d.hi == 5.499 ? 5e-4 : 5e-5) << d.name;
    }
}

// The three curves together cover one transfer, split at -2.1102698 and 2.2053978. Each value is
// stated on the piece whose range contains the input, apart from the inputs at -3000 and 3000,
// which lie beyond the outer ends.
TEST(StatedDriveCurves, ZenDrive) {
    const std::vector<Curve> curves = {wideCurveOf("lower", kZenDriveLowerCurve), wideCurveOf("middle", kZenDriveMiddleCurve),
                                       wideCurveOf("upper", kZenDriveUpperCurve)};
    // A figure without a decimal point is held to half a whole unit, so "0" admits values up to
    // 0.5 either way. For the zero output beyond the outer ends it is therefore the exact row
    // checks, all four coefficients zero, that carry the statement. The lower curve's row 127 is
    // the one below its range and the upper curve's row 128 the one above.
    expectStatedValues(curves, {
        value("lower", -1000.0, "-1.476"),
        value("lower", -100.0, "-1.073"),
        value("lower", -10.0, "-0.842"),
        value("middle", -2.11, "-0.766"),
        value("middle", -1.0, "-0.704"),
        value("middle", -0.5, "-0.463"),
        value("middle", 0.0, "0"),
        slope("middle", 0.0, "0.861"),
        value("middle", 0.5, "0.338"),
        value("middle", 1.0, "0.484"),
        value("middle", 2.2, "0.595"),
        value("upper", 10.0, "0.723"),
        value("upper", 100.0, "1.100"),
        value("upper", 1000.0, "1.820"),
        // Beyond the outer ends the rows are zero: such an input contributes nothing.
        row("lower", 127, 0, 0, 0, 0),
        row("upper", 128, 0, 0, 0, 0),
        value("lower", -3000.0, "0"),
        value("upper", 3000.0, "0"),
    });
    // The three ranges, each end to half a unit of its last digit.
    EXPECT_NEAR(kZenDriveLowerCurve.lo, -2599.7966, 5e-5);
    // Near 2.11 neighbouring floats are about 2.4e-7 apart, so at most one float can lie within
    // 5e-8 of the figure. As the lower piece's end and the middle piece's start both have to meet
    // it, they must be the same float, and the pieces join without a gap.
    EXPECT_NEAR(kZenDriveLowerCurve.hi, -2.1102698, 5e-8);
    EXPECT_NEAR(kZenDriveMiddleCurve.lo, -2.1102698, 5e-8);
    EXPECT_NEAR(kZenDriveMiddleCurve.hi, 2.2053978, 5e-8);
    EXPECT_NEAR(kZenDriveUpperCurve.lo, 2.2053978, 5e-8);
    EXPECT_NEAR(kZenDriveUpperCurve.hi, 2103.6843, 5e-5);
}

TEST(StatedDriveCurves, Greenbox10) {
    // The order of this vector matters beyond the names: the scan below pairs entry k with
    // clipTables[k] to find its range, and curves.back() is taken as the output curve. A new clip
    // curve has to be put before the output entry and in the same place in the other lists.
    const std::vector<Curve> curves = {
        curveOf("0", kGreenbox10ClipCurve0), curveOf("1", kGreenbox10ClipCurve1), curveOf("2", kGreenbox10ClipCurve2),
        curveOf("3", kGreenbox10ClipCurve3), curveOf("4", kGreenbox10ClipCurve4), curveOf("5", kGreenbox10ClipCurve5),
        curveOf("6", kGreenbox10ClipCurve6), curveOf("7", kGreenbox10ClipCurve7), curveOf("8", kGreenbox10ClipCurve8),
        curveOf("9", kGreenbox10ClipCurve9), curveOf("10", kGreenbox10ClipCurve10),
        curveOf("output", kGreenbox10OutputCurve)};
    // Each clip curve gets its two end rows and six values, spread over small, medium and large
    // inputs on both sides of 0. The clip curves have 256 points and the output curve 128, hence
    // the end rows 255 and 256, and 127 and 128. The output curve is flat above its range but
    // keeps a slight slope below it.
    expectStatedValues(curves, {
        row("0", 255, 0, 0, -0.0010842843, 0.43730372),
        row("0", 256, 0, 0, -0.0004914319, -0.44034),
        value("0", -10.0, "0.448"),
        value("0", -1.0, "0.352"),
        value("0", -0.1, "0.088"),
        value("0", 0.1, "-0.088"),
        value("0", 1.0, "-0.351"),
        value("0", 10.0, "-0.445"),
        row("1", 255, 0, 0, -0.0009532777, 0.44677958),
        row("1", 256, 0, 0, -0.000557493, -0.4484614),
        value("1", -10.0, "0.456"),
        value("1", -1.0, "0.353"),
        value("1", -0.1, "0.087"),
        value("1", 0.1, "-0.087"),
        value("1", 1.0, "-0.352"),
        value("1", 10.0, "-0.454"),
        row("2", 255, 0, 0, -0.0006489229, 0.44804713),
        row("2", 256, 0, 0, -0.00019855538, -0.4524267),
        value("2", -10.0, "0.450"),
        value("2", -1.0, "0.342"),
        value("2", -0.1, "0.090"),
        value("2", 0.1, "-0.090"),
        value("2", 1.0, "-0.342"),
        value("2", 10.0, "-0.449"),
        row("3", 255, 0, 0, -0.000050108, 0.45742553),
        row("3", 256, 0, 0, -0.00015902387, -0.45218903),
        value("3", -10.0, "0.443"),
        value("3", -1.0, "0.328"),
        value("3", -0.1, "0.089"),
        value("3", 0.1, "-0.089"),
        value("3", 1.0, "-0.327"),
        value("3", 10.0, "-0.443"),
        row("4", 255, 0, 0, -0.0004883383, 0.44605166),
        row("4", 256, 0, 0, -0.00009890414, -0.452774),
        value("4", -10.0, "0.439"),
        value("4", -1.0, "0.324"),
        value("4", -0.1, "0.092"),
        value("4", 0.1, "-0.092"),
        value("4", 1.0, "-0.323"),
        value("4", 10.0, "-0.438"),
        row("5", 255, 0, 0, -0.00027023256, 0.45011866),
        row("5", 256, 0, 0, -0.0001728378, -0.4496745),
        value("5", -10.0, "0.432"),
        value("5", -1.0, "0.318"),
        value("5", -0.1, "0.095"),
        value("5", 0.1, "-0.094"),
        value("5", 1.0, "-0.316"),
        value("5", 10.0, "-0.432"),
        row("6", 255, 0, 0, -0.000038052105, 0.4562864),
        row("6", 256, 0, 0, -0.00009503928, -0.45143625),
        value("6", -10.0, "0.427"),
        value("6", -1.0, "0.310"),
        value("6", -0.1, "0.077"),
        value("6", 0.1, "-0.076"),
        value("6", 1.0, "-0.308"),
        value("6", 10.0, "-0.427"),
        row("7", 255, 0, 0, -0.0002395929, 0.44718593),
        row("7", 256, 0, 0, -0.000030866715, -0.453218),
        value("7", -10.0, "0.416"),
        value("7", -1.0, "0.295"),
        value("7", -0.1, "0.098"),
        value("7", 0.1, "-0.096"),
        value("7", 1.0, "-0.293"),
        value("7", 10.0, "-0.416"),
        row("8", 255, 0, 0, -0.000117967786, 0.44910634),
        row("8", 256, 0, 0, -0.000046360394, -0.45118394),
        value("8", -10.0, "0.398"),
        value("8", -1.0, "0.281"),
        value("8", -0.1, "0.087"),
        value("8", 0.1, "-0.081"),
        value("8", 1.0, "-0.277"),
        value("8", 10.0, "-0.398"),
        row("9", 255, 0, 0, -0.000064212174, 0.45164618),
        row("9", 256, 0, 0, -0.000050658084, -0.44985947),
        value("9", -10.0, "0.390"),
        value("9", -1.0, "0.274"),
        value("9", -0.1, "0.078"),
        value("9", 0.1, "-0.070"),
        value("9", 1.0, "-0.270"),
        value("9", 10.0, "-0.389"),
        row("10", 255, 0, 0, -0.00008485296, 0.45223916),
        row("10", 256, 0, 0, -0.000005397443, -0.45662695),
        value("10", -10.0, "0.391"),
        value("10", -1.0, "0.275"),
        value("10", -0.1, "0.077"),
        value("10", 0.1, "-0.069"),
        value("10", 1.0, "-0.271"),
        value("10", 10.0, "-0.390"),
        row("output", 127, 0, 0, 0.00012866645, -2.5370617),
        row("output", 128, 0, 0, 0, 2.5367541),
    });
    // The morphed curves rest at most about 0.004 at 0.
    for (const Curve& c : curves) {
        // The loop takes in the output curve along with the clip curves, so its rest value is held
        // to the same limit.
        EXPECT_LE(std::fabs(c.value(0.0f)), 0.0045f) << "curve " << c.name;
    }
    // Each clip curve falls across its whole range and saturates near the diodes' 0.45, never past
    // 0.461 (its largest end value) on either side.
    const FittedSpline<256>* const clipTables[] = {
        &kGreenbox10ClipCurve0, &kGreenbox10ClipCurve1, &kGreenbox10ClipCurve2, &kGreenbox10ClipCurve3,
        &kGreenbox10ClipCurve4, &kGreenbox10ClipCurve5, &kGreenbox10ClipCurve6, &kGreenbox10ClipCurve7,
        &kGreenbox10ClipCurve8, &kGreenbox10ClipCurve9, &kGreenbox10ClipCurve10};
    for (std::size_t k = 0; k < std::size(clipTables); ++k) {
        const Curve& c = curves[k];
        // Each scan runs over the table's own range, since the ranges differ widely, from about
        // 10.6 on either side for curve 0 to about 97.6 for curve 10.
        const float lo = clipTables[k]->lo;
        const float hi = clipTables[k]->hi;
        float last = c.value(lo);
        // 4000 steps over 255 segments give some 15 samples in each segment, whatever the range's
        // width.
        for (int i = 1; i <= 4000; ++i) {
            const float x = lo + (hi - lo) * static_cast<float>(i) / 4000.0f;
            const float y = c.value(x);
            // Equal neighbours are allowed, as the tails are so flat that two samples may round to
            // the same float.
            ASSERT_LE(y, last) << "curve " << c.name << " rises at " << x;
            // The limit leaves little room: curve 10 at its lower end follows -0.00008485296 x
            // -97.57178 + 0.45223916, which is 0.4605.
            ASSERT_LE(std::fabs(y), 0.461f) << "curve " << c.name << " at " << x;
            last = y;
        }
    }
    // The output-swing curve passes its input between -2 and 2 and limits softly beyond: it rises over
    // its whole range, never past the end rows' levels (-2.5370617 below, 2.5367541 above), and meets
    // each end row where the range ends.
    {
        // The output curve is the last entry, so this line depends on it staying there.
        const Curve& swing = curves.back();
        for (int i = -200; i <= 200; ++i) {
            const float x = 0.01f * static_cast<float>(i);
            ASSERT_NEAR(swing.value(x), x, 0.005) << "output curve at " << x;
        }
        // The lower end is the starting value, and the loop then climbs in steps of 0.01 to 4.5,
        // checking direction and both limits at each sample.
        double last = swing.value(-4.5f);
        for (int i = 1; i <= 900; ++i) {
            const float x = -4.5f + 0.01f * static_cast<float>(i);
            const double y = swing.value(x);
            ASSERT_GE(y, last) << "output curve falls at " << x;
            // The lower limit is worked out at -4.5 because the row below the range slopes:
            // 0.00012866645 x -4.5 - 2.5370617 is -2.53764. The upper row is flat, so its constant
            // serves as it is. Both limits get a margin of 0.001.
            ASSERT_GE(y, 0.00012866645 * -4.5 - 2.5370617 - 1e-3) << "output curve at " << x;
            ASSERT_LE(y, 2.5367541 + 1e-3) << "output curve at " << x;
            last = y;
        }
        // A curve that cut off hard at 2 would pass the identity check and the rise check. At 3
        // the output must already be above 2.3, which rules that out.
        EXPECT_GT(swing.value(3.0f), 2.3) << "the curve limits softly, not at 2";
        // nextafter gives the first float past the range, which is read from the end row, while
        // 4.5 itself is the last input of the range. The two inputs are practically equal, so a
        // difference in output is a step at the join.
        EXPECT_NEAR(swing.value(4.5f), swing.value(std::nextafter(4.5f, 5.0f)), 1e-3);
        EXPECT_NEAR(swing.value(-4.5f), swing.value(std::nextafter(-4.5f, -5.0f)), 1e-3);
    }
    // Each curve's input range (its end rows take over past it) and its scale of 1.
    struct Range {
        const FittedSpline<256>* curve;
        float lo, hi;
    };
    // Curves 3 and 6 are the two whose ranges aren't symmetric about 0, so their ends can't be
    // derived from one another and have to be kept as separate figures.
    const Range ranges[] = {
        {&kGreenbox10ClipCurve0, -10.5507145f, 10.5507145f}, {&kGreenbox10ClipCurve1, -12.616678f, 12.616678f},
        {&kGreenbox10ClipCurve2, -17.003286f, 17.003286f},   {&kGreenbox10ClipCurve3, -24.824318f, 22.06606f},
        {&kGreenbox10ClipCurve4, -25.704144f, 25.704144f},   {&kGreenbox10ClipCurve5, -30.307665f, 30.307665f},
        {&kGreenbox10ClipCurve6, -39.336166f, 34.96548f},    {&kGreenbox10ClipCurve7, -45.63667f, 45.63667f},
        {&kGreenbox10ClipCurve8, -74.52616f, 74.52616f},     {&kGreenbox10ClipCurve9, -93.37341f, 93.37341f},
        {&kGreenbox10ClipCurve10, -97.57178f, 97.57178f},
    };
    // The range has to match exactly, as the evenly spaced points are laid out between its ends
    // and a change would shift the rows along the input.
    for (std::size_t k = 0; k < std::size(ranges); ++k) {
        EXPECT_EQ(ranges[k].curve->lo, ranges[k].lo) << "clip curve " << k;
        EXPECT_EQ(ranges[k].curve->hi, ranges[k].hi) << "clip curve " << k;
        EXPECT_EQ(ranges[k].curve->scale, 1.0f) << "clip curve " << k;
    }
    EXPECT_EQ(kGreenbox10OutputCurve.lo, -4.5f);
    EXPECT_EQ(kGreenbox10OutputCurve.hi, 4.5f);
    EXPECT_EQ(kGreenbox10OutputCurve.scale, 1.0f);
}

// Both rail curves: unit slope inverting through the middle, about +13.03 below about -13 and about
// -11.81 above about +12.5, and nearly constant outside [-20, 20].
TEST(StatedDriveCurves, RackPreamp) {
    // Both are 256-knot splines at scale 1 over [-20, 20].
    static_assert(std::is_same_v<std::decay_t<decltype(kRackPreampDriveCurve)>, tables::FittedSpline<256>>);
    static_assert(std::is_same_v<std::decay_t<decltype(kRackPreampClipCurve)>, tables::FittedSpline<256>>);
    // Taking the tables by pointer lets one loop serve both without copying them. It works because
    // the two have the same type, as checked just before.
    for (const auto* table : {&kRackPreampDriveCurve, &kRackPreampClipCurve}) {
        EXPECT_EQ(table->lo, -20.0f);
        EXPECT_EQ(table->hi, 20.0f);
        EXPECT_EQ(table->scale, 1.0f);
    }
    const std::vector<Curve> curves = {curveOf("drive", kRackPreampDriveCurve), curveOf("clip", kRackPreampClipCurve)};
    // The list is built in loops because both curves are held to the same figures: 13 entries
    // each, 26 in all. The entries keep only pointers to the curve name and the figure, which is
    // fine here because string literals last for the whole program.
    std::vector<Stated> stated;
    for (const char* curve : {"drive", "clip"}) {
        // The inputs run from just past the bend to 25 outside the range, so the flat part is read
        // both from segments and from the end row. All must meet 13.03 to 0.005.
        for (double x : {-14.0, -16.0, -20.0, -25.0}) {
            stated.push_back(value(curve, x, "13.03"));
        }
        for (double x : {12.5, 16.0, 20.0, 25.0}) {
            stated.push_back(value(curve, x, "-11.81"));
        }
        // The slope is given as the whole number -1, so its bound is 0.5 and slopes from -1.5 to
        // -0.5 meet it.
        for (double x : {-12.0, -6.0, 0.0, 6.0, 11.0}) {
            stated.push_back(slope(curve, x, "-1"));
        }
    }
    expectStatedValues(curves, stated);
}

// Three separate curves share one test. Their end rows differ in number with the size of each
// table: 126 and 127 for the Rangemaster, 172 and 173 for the rat and 255 and 256 for the sword.
TEST(StatedDriveCurves, RangemasterRatAndSwordFuzz) {
    const std::vector<Curve> curves = {curveOf("rangemaster", kRangemasterTransferCurve),
                                       curveOf("rat", kRatRailCurve), curveOf("sword", kSwordFuzzClipCurve)};
    // The Rangemaster curve is strongly uneven: it is steep at 0 with a slope of -76, flat at
    // 5.593 for inputs from -0.06 down, and still falling slowly at 0.2. Below its range row 126
    // is a constant, while row 127 above it keeps a slope of -0.030754, so large positive inputs
    // go on lowering the output.
    expectStatedValues(curves, {
        slope("rangemaster", 0.0, "-76"),
        value("rangemaster", -0.06, "5.593"),
        value("rangemaster", -0.08, "5.593"),
        value("rangemaster", -0.1, "5.593"),
        value("rangemaster", 0.0718, "-2.244"),
        value("rangemaster", 0.2, "-2.4375"),
        row("rangemaster", 126, 0, 0, 0, 5.59304),
        row("rangemaster", 127, 0, 0, -0.030754, -2.431553),
        row("rat", 172, 0, 0, 0.0000354, -3.52136),
        row("rat", 173, 0, 0, 0.0000382, 3.48048),
        value("sword", 2.5, "2.487"),
        value("sword", 2.6, "2.528"),
        row("sword", 255, 0, 0, 0.0001216, -2.537093),
        row("sword", 256, 0, 0, 0, 2.536754),
    });
    // The splines' knots and domains: the Rangemaster's 127 knots over [-0.11948954, 0.22309874], the
    // SwordFuzz clipper's 256 over [-4.5, 4.5], each at output scale 1.
    static_assert(std::is_same_v<std::remove_cv_t<decltype(kRangemasterTransferCurve)>, FittedSpline<127>>);
    static_assert(std::is_same_v<std::remove_cv_t<decltype(kSwordFuzzClipCurve)>, FittedSpline<256>>);
    EXPECT_EQ(kRangemasterTransferCurve.lo, -0.11948954f);
    EXPECT_EQ(kRangemasterTransferCurve.hi, 0.22309874f);
    EXPECT_EQ(kRangemasterTransferCurve.scale, 1.0f);
    EXPECT_EQ(kSwordFuzzClipCurve.lo, -4.5f);
    EXPECT_EQ(kSwordFuzzClipCurve.hi, 4.5f);
    EXPECT_EQ(kSwordFuzzClipCurve.scale, 1.0f);
    // The rail curve is the identity between about -3.45 and +3.45: it follows y = x over that span,
    // between its knots too, within 0.003 (the fit's 0.002 at the knots, and about 0.001 of single-precision
    // rounding, since the rows are cubics in |x| evaluated near 3.45), and only then bends onto the rails.
    const Curve rat = curveOf("rat", kRatRailCurve);
    // 69001 inputs, 0.0001 apart. The input is worked in double and rounded to float when the
    // curve is called; that rounding is around 1e-7 and disappears in the bound of 0.003.
    for (int k = 0; k <= 69000; ++k) {
        const double x = -3.45 + 6.9 * static_cast<double>(k) / 69000.0;
        ASSERT_NEAR(rat.value(x), x, 0.003) << "rat rail at " << x;
    }
}

// The clipper's transfer is split into three pieces, a narrow one around 0 where it is steepest
// and one on each side. Each figure is stated on the piece that holds the input, so 0.005 belongs
// to the middle and 0.01 already to the upper one.
TEST(StatedDriveCurves, SD1) {
    const std::vector<Curve> curves = {curveOf("lower", kSD1ClipLowerCurve), curveOf("middle", kSD1ClipMiddleCurve),
                                       curveOf("upper", kSD1ClipUpperCurve), curveOf("output", kSD1OutputCurve)};
    // The inputs at -4.0 and 4.0 lie past the outer pieces' ends at 3.2526913, and those at -5.0
    // and 5.0 past the output curve's ends, so these figures test the end rows. The two sides of
    // the clipper aren't mirror images: 0.429 at 0.005 against -0.334 at -0.005.
    expectStatedValues(curves, {
        value("lower", -0.01, "-0.418"),
        value("lower", -0.1, "-0.725"),
        value("lower", -0.5, "-1.239"),
        value("lower", -1.0, "-1.774"),
        value("lower", -2.0, "-2.822"),
        value("lower", -4.0, "-3.0332"),
        value("middle", 0.005, "0.429"),
        value("middle", -0.005, "-0.334"),
        value("upper", 0.01, "0.501"),
        value("upper", 0.1, "0.762"),
        value("upper", 0.5, "1.263"),
        value("upper", 1.0, "1.797"),
        value("upper", 2.0, "2.837"),
        value("upper", 4.0, "3.0468"),
        slope("output", 0.0, "0.92"),  // about 0.92 through 0
        value("output", 1.0, "0.9315"),
        value("output", 2.0, "1.887"),
        value("output", -5.0, "-2.0699"),
        value("output", 5.0, "2.0692"),
    });
    // The pieces meet at +-0.0090510, the outer pieces end at +-3.2526913; all four curves have scale 1.
    EXPECT_EQ(kSD1ClipLowerCurve.lo, -3.2526913f);
    // The lower piece's upper end and the middle piece's lower end are checked against the same
    // float, and the same is done on the positive side. An input between two pieces' ranges can't
    // occur while these hold.
    EXPECT_EQ(kSD1ClipLowerCurve.hi, -0.0090510f);
    EXPECT_EQ(kSD1ClipMiddleCurve.lo, -0.0090510f);
    EXPECT_EQ(kSD1ClipMiddleCurve.hi, 0.0090510f);
    EXPECT_EQ(kSD1ClipUpperCurve.lo, 0.0090510f);
    EXPECT_EQ(kSD1ClipUpperCurve.hi, 3.2526913f);
    EXPECT_EQ(kSD1OutputCurve.lo, -3.9891553f);
    EXPECT_EQ(kSD1OutputCurve.hi, 3.9932375f);
    // A scale other than 1 on one piece would make it step against its neighbour at the join, so
    // all are checked.
    for (float scale : {kSD1ClipLowerCurve.scale, kSD1ClipMiddleCurve.scale, kSD1ClipUpperCurve.scale,
                        kSD1OutputCurve.scale}) {
        EXPECT_EQ(scale, 1.0f);
    }
}

// Both shapers are evaluated on their rows widened to double.
TEST(StatedDriveCurves, EPBooster) {
    // Both tables have 250 points, so rows 249 and 250 are their lines below and above the range.
    const std::vector<Curve> curves = {wideCurveOf("A", kEPBoosterShaperA), wideCurveOf("B", kEPBoosterShaperB)};
    // Shaper A isn't monotonic above 0: it gives 1.534 at 5, 1.396 at 20 and 1.418 at 62.4, so a
    // scan for steady rise, as used for other curves, would fail here. Shaper B limits only
    // downwards. Above its range row 250 goes on with a slope of 0.996154783, nearly passing the
    // input through.
    expectStatedValues(curves, {
        row("A", 249, 0, 0, 0.00434844272, -12.938976),
        row("A", 250, 0, 0, 0.00260750477, 1.25500103),
        value("A", 0.5, "0.494"),
        value("A", 1.0, "0.937"),
        value("A", 2.0, "1.480"),
        value("A", 5.0, "1.534"),
        value("A", 20.0, "1.396"),
        value("A", 62.4, "1.418"),
        value("A", -2.0, "-2.063"),
        value("A", -5.0, "-4.540"),
        value("A", -10.0, "-8.536"),
        value("A", -20.0, "-12.714"),
        value("A", -50.0, "-13.133"),
        row("B", 249, 0, 0, -0.00651309476, -7.31723095),
        row("B", 250, 0, 0, 0.996154783, 0.0000019502263),
        value("B", -4.0, "-3.978"),
        value("B", -1.0, "-0.996"),
        value("B", 0.0, "0"),
        value("B", 0.6, "0.598"),
        value("B", -8.0, "-7.248"),
        value("B", -10.2, "-7.251"),
    });
    EXPECT_EQ(kEPBoosterShaperA.lo, -61.264664f);
    EXPECT_EQ(kEPBoosterShaperA.hi, 62.40337f);
    EXPECT_EQ(kEPBoosterShaperB.lo, -10.2109995f);
    EXPECT_EQ(kEPBoosterShaperB.hi, 0.6592369f);
    // The ranges' widths, 123.668034 and 10.870236.
    EXPECT_NEAR(static_cast<double>(kEPBoosterShaperA.hi) - kEPBoosterShaperA.lo, 123.668034, 5e-7);
    // Widening before the subtraction matters for these bounds, above all for shaper A: near
    // 123.67 floats lie about 7.6e-6 apart, far more than the 5e-7 allowed, so a width rounded to
    // float could miss the figure.
    EXPECT_NEAR(static_cast<double>(kEPBoosterShaperB.hi) - kEPBoosterShaperB.lo, 10.870236, 5e-7);
    EXPECT_EQ(kEPBoosterShaperA.scale, 1.0f);
    EXPECT_EQ(kEPBoosterShaperB.scale, 1.0f);
}

// The stages' ranges are small, and inputs outside them are read from the end lines. The stated
// slopes at -5.0 and 5.0, and at -1.0 and 1.0 for stage 3, are the slopes of those lines.
TEST(StatedDriveCurves, Octavia) {
    const std::vector<Curve> curves = {wideCurveOf("stage 1", kOctaviaStage1Curve), wideCurveOf("stage 2", kOctaviaStage2Curve),
                                       wideCurveOf("stage 3", kOctaviaStage3Curve), wideCurveOf("octave", kOctaviaOctaveCurve)};
    // Each figure sits near a place where the curve changes character: the ends of the range, 0
    // and the turning point. Stage 1 at -2.63 and 1.45 is already just past its ends at
    // -2.62524634 and 1.44933767. Stage 2 is flat above its range, giving 1.9622 at 3.0 as at its
    // end, but keeps a slope of 0.584 below.
    expectStatedValues(curves, {
        value("stage 1", -2.63, "1.91"),
        value("stage 1", 0.0, "0"),
        value("stage 1", 0.5, "-0.80"),
        value("stage 1", 1.45, "-1.72"),
        slope("stage 1", -5.0, "-0.3156"),
        slope("stage 1", 5.0, "-0.1600"),
        value("stage 2", 2.3536945, "1.9622"),  // the ceiling, reached at the top of the range
        value("stage 2", 3.0, "1.9622"),
        value("stage 2", 0.0, "0"),  // slope 1 through 0
        slope("stage 2", 0.0, "1"),
        slope("stage 2", -5.0, "0.584"),
        value("stage 3", -0.053, "3.49"),
        value("stage 3", 0.0, "0"),
        value("stage 3", 0.05, "-1.63"),
        value("stage 3", 0.14, "-1.906"),
        slope("stage 3", -1.0, "-0.6246"),
        slope("stage 3", 1.0, "-0.1845"),
        value("octave", 0.0, "0.951"),
        value("octave", 0.405, "0.305"),
        value("octave", -1.0, "3.05"),
        value("octave", 1.0, "1.03"),
        value("octave", 2.0, "3.07"),
        slope("octave", -5.0, "-2.107"),
        slope("octave", 5.0, "2.405"),
    });
    // The octave curve's minimum, 0.305, lies at 0.405 (each to half a unit in its third decimal).
    const Curve& octave = curves[3];
    // The search covers 0.3 to 0.5 in steps of 0.00001, fifty times finer than the 0.0005 allowed
    // for the position. It starts from the value at 0.3, so a curve that only rose over this
    // stretch would report 0.3 and fail.
    double lowest = octave.value(0.3f);
    float at = 0.3f;
    for (int i = 1; i <= 20000; ++i) {
        const float x = 0.3f + 0.2f * static_cast<float>(i) / 20000.0f;
        // Strictly less keeps the first of several equal samples, which matters near the bottom of
        // the curve, where neighbouring values are almost the same.
        if (octave.value(x) < lowest) {
            lowest = octave.value(x);
            at = x;
        }
    }
    // halfUnitOf gives 0.0005 for both figures, the same rule as for the stated list, applied here
    // to the position and to the depth of the minimum.
    EXPECT_NEAR(at, 0.405, halfUnitOf("0.405")) << "octave, where its minimum lies";
    EXPECT_NEAR(lowest, 0.305, halfUnitOf("0.305")) << "octave, its minimum";
    // Each curve's range, where the stages' inputs leave it for the end lines (as floats).
    EXPECT_EQ(kOctaviaStage1Curve.lo, -2.62524634f);
    EXPECT_EQ(kOctaviaStage1Curve.hi, 1.44933767f);
    EXPECT_EQ(kOctaviaStage2Curve.lo, -1.51431164f);
    EXPECT_EQ(kOctaviaStage2Curve.hi, 2.35369450f);
    EXPECT_EQ(kOctaviaStage3Curve.lo, -0.05326920f);
    EXPECT_EQ(kOctaviaStage3Curve.hi, 0.14180644f);
    EXPECT_EQ(kOctaviaOctaveCurve.lo, -2.80017374f);
    EXPECT_EQ(kOctaviaOctaveCurve.hi, 3.77425232f);
    // The loop goes over pointers to the scales, so it reads the tables' own fields.
    for (const auto* scale : {&kOctaviaStage1Curve.scale, &kOctaviaStage2Curve.scale, &kOctaviaStage3Curve.scale,
                              &kOctaviaOctaveCurve.scale}) {
        EXPECT_EQ(*scale, 1.0f);
    }
}

TEST(StatedDriveCurves, Plumes) {
    // The indices are used below: entries 3 and 4 are the lower and upper op-amp pieces. The
    // op-amp's middle piece isn't in this list because no figure is stated for it; it is built
    // separately for the identity check.
    const std::vector<Curve> curves = {
        wideCurveOf("led lower", kPlumesLedLowerCurve),       wideCurveOf("led middle", kPlumesLedMiddleCurve),
        wideCurveOf("led upper", kPlumesLedUpperCurve),       wideCurveOf("op-amp lower", kPlumesOpAmpLowerCurve),
        wideCurveOf("op-amp upper", kPlumesOpAmpUpperCurve),  wideCurveOf("silicon lower", kPlumesSiliconLowerCurve),
        wideCurveOf("silicon middle", kPlumesSiliconMiddleCurve), wideCurveOf("silicon upper", kPlumesSiliconUpperCurve)};
    // At each join of the LED and silicon curves the same figure is stated for both pieces, such
    // as -1.202 at -3.41, so a step between them of more than 0.001 fails. The silicon curve is
    // uneven, -0.845 at its lower join against 0.421 at the upper, while the LED's joins are
    // nearly symmetric.
    expectStatedValues(curves, {
        value("led lower", -3.41, "-1.202"),
        value("led middle", -3.41, "-1.202"),
        value("led middle", 3.69, "1.197"),
        value("led upper", 3.69, "1.197"),
        value("op-amp lower", -12.0, "-7.027"),
        value("op-amp upper", 12.0, "7.027"),
        value("silicon lower", -3.44, "-0.845"),
        value("silicon middle", -3.44, "-0.845"),
        value("silicon middle", 3.69, "0.421"),
        value("silicon upper", 3.69, "0.421"),
        // The LEDs and the diodes rise slowly to their values at the ends of the range.
        value("led lower", -2499.9514, "-1.88"),
        value("led upper", 2499.9531, "1.86"),
        value("silicon lower", -2499.9517, "-1.50"),
        value("silicon upper", 2499.9531, "0.74"),
    });
    // The op-amp voicing is the identity up to about +-5, read from the piece the clipper reads there.
    const Curve opAmpMiddle = wideCurveOf("op-amp middle", kPlumesOpAmpMiddleCurve);
    for (int k = -500; k <= 500; ++k) {
        const float x = 0.01f * static_cast<float>(k);
        // The pieces are chosen by their lower ends, from the top down: the upper piece from its
        // own lower end, else the middle from its own, else the lower. An input exactly on a join
        // is thus read from the piece above it.
        const Curve& piece = x >= kPlumesOpAmpUpperCurve.lo ? curves[4]
                             : x >= kPlumesOpAmpMiddleCurve.lo ? opAmpMiddle
                                                                : curves[3];
        // The bound is absolute, 0.0001 over the whole span from -5 to 5. By 12 the op-amp is
        // limiting and gives 7.027.
        EXPECT_NEAR(piece.value(x), x, 1e-4) << "op-amp at " << x;
    }
}

TEST(StatedDriveCurves, Lightspeed) {
    // The three pieces have 128 points each, so rows 127 and 128 are the rows outside each range.
    // Since they are zero in all three, choosing the wrong piece for an input gives silence and
    // not a rough continuation, which makes the exact joins below important.
    const std::vector<Curve> curves = {wideCurveOf("lower", kLightspeedLowerCurve), wideCurveOf("middle", kLightspeedMiddleCurve),
                                       wideCurveOf("upper", kLightspeedUpperCurve)};
    // The middle curve's rest value is stated as "3e-7", with no decimals and a power of -7, so it
    // is held to 5e-8. The inputs -3.5342903 and 3.6913702 are the ends of the middle piece itself
    // and are still read from its segments, not from the zero rows.
    expectStatedValues(curves, {
        value("lower", -1000.0, "-1.3951"),
        value("lower", -100.0, "-1.1752"),
        value("lower", -10.0, "-0.9278"),
        value("middle", -3.5342903, "-0.8475"),
        value("middle", -2.0, "-0.7761"),
        value("middle", -1.0, "-0.6578"),
        value("middle", -0.5, "-0.4506"),
        value("middle", 0.0, "3e-7"),
        value("middle", 0.5, "0.4858"),
        value("middle", 1.0, "0.8484"),
        value("middle", 2.0, "1.1031"),
        value("middle", 3.6913702, "1.2411"),
        value("upper", 10.0, "1.3636"),
        value("upper", 100.0, "1.7449"),
        value("upper", 1000.0, "2.0754"),
        // Two all-zero rows below and above each segment's range: a segment read past its range gives 0.
        row("lower", 127, 0, 0, 0, 0), row("lower", 128, 0, 0, 0, 0),
        row("middle", 127, 0, 0, 0, 0), row("middle", 128, 0, 0, 0, 0),
        row("upper", 127, 0, 0, 0, 0), row("upper", 128, 0, 0, 0, 0),
    });
    // The segments' domains, end to end, each read at a scale of 1.
    const struct {
        const FittedSpline<128>* curve;
        float lo, hi;
    } domains[] = {{&kLightspeedLowerCurve, -2499.9512f, -3.5342903f},
                   {&kLightspeedMiddleCurve, -3.5342903f, 3.6913702f},
                   {&kLightspeedUpperCurve, 3.6913702f, 2499.9531f}};
    // Each inner end appears twice in the list, once as the end of one piece and once as the start
    // of the next, and both must equal the same float.
    for (std::size_t k = 0; k < std::size(domains); ++k) {
        EXPECT_EQ(domains[k].curve->lo, domains[k].lo) << "segment " << k;
        EXPECT_EQ(domains[k].curve->hi, domains[k].hi) << "segment " << k;
        EXPECT_EQ(domains[k].curve->scale, 1.0f) << "segment " << k;
    }
}

// Each Palladium curve: its slope at 0 and the limits it keeps beyond its range.
TEST(StatedDriveCurves, Palladium) {
    // The boost is evaluated in double and the other five in float, so the stated figures are
    // checked with the arithmetic given to each. The shape checks further down use their own list,
    // with all six in double.
    const std::vector<Curve> curves = {curveOf("preamp", kPalladiumPreampCurve), wideCurveOf("boost", kPalladiumBoostCurve),
                                       curveOf("resonance", kPalladiumResonanceCurve),
                                       curveOf("resonance saturation", kPalladiumResonanceSaturation),
                                       curveOf("gain", kPalladiumGainCurve),
                                       curveOf("gain saturation", kPalladiumGainSaturation)};
    // The outer inputs lie well past the ranges, about three times out for most, so these values
    // are the limits held by the end rows. The slopes are held to their digits: "531" to 0.5,
    // "0.185" to 0.0005.
    expectStatedValues(curves, {
        slope("preamp", 0.0, "10.87"), value("preamp", -6.0, "-10.69"), value("preamp", 6.0, "11.66"),
        slope("boost", 0.0, "6.71"), value("boost", -18.0, "-5.338"), value("boost", 18.0, "5.371"),
        slope("resonance", 0.0, "64.4"), value("resonance", -1.0, "-10.22"), value("resonance", 1.0, "10.48"),
        slope("resonance saturation", 0.0, "0.813"), value("resonance saturation", -33.0, "-0.594"),
        value("resonance saturation", 33.0, "0.594"),
        slope("gain", 0.0, "531"), value("gain", -1.0, "-11.99"), value("gain", 1.0, "11.31"),
        slope("gain saturation", 0.0, "0.185"), value("gain saturation", -39.0, "-0.63"),
        value("gain saturation", 39.0, "0.63"),
    });
    // Their input ranges, to half a unit of each range's last digit.
    const struct {
        const char* name;
        // The bound is a column of its own because the ranges are given with different precision,
        // from whole units for the preamp to four decimals for the gain.
        double lo, hi, within;
        double tableLo, tableHi;
    } ranges[] = {
        {"preamp", -2.0, 2.0, 0.5, kPalladiumPreampCurve.lo, kPalladiumPreampCurve.hi},
        {"boost", -6.0, 6.0, 0.5, kPalladiumBoostCurve.lo, kPalladiumBoostCurve.hi},
        {"resonance", -0.214, 0.209, 5e-4, kPalladiumResonanceCurve.lo, kPalladiumResonanceCurve.hi},
        {"resonance saturation", -11.0, 11.0, 0.5, kPalladiumResonanceSaturation.lo, kPalladiumResonanceSaturation.hi},
        {"gain", -0.0363, 0.0331, 5e-5, kPalladiumGainCurve.lo, kPalladiumGainCurve.hi},
        {"gain saturation", -13.0, 13.0, 0.5, kPalladiumGainSaturation.lo, kPalladiumGainSaturation.hi},
    };
    for (const auto& r : ranges) {
        EXPECT_NEAR(r.tableLo, r.lo, r.within) << r.name;
        EXPECT_NEAR(r.tableHi, r.hi, r.within) << r.name;
    }
    // Each rises from its lower to its upper limit through 0: at 0 it stands within a thousandth of
    // its swing of 0, below 0 it is negative and above it positive, and across its range and on past
    // either end it never falls (by more than 2e-5 of its swing: where it lies flat against a limit
    // the fit meets the limit row to that). The shape is the table's: its rows are read in double
    // here, since in float the cubic's terms, taken at the input itself, cancel to a few units in
    // their last place where the curve lies flat.
    const std::vector<Curve> shapes = {wideCurveOf("preamp", kPalladiumPreampCurve),
                                       wideCurveOf("boost", kPalladiumBoostCurve),
                                       wideCurveOf("resonance", kPalladiumResonanceCurve),
                                       wideCurveOf("resonance saturation", kPalladiumResonanceSaturation),
                                       wideCurveOf("gain", kPalladiumGainCurve),
                                       wideCurveOf("gain saturation", kPalladiumGainSaturation)};
    // The index k is used for both lists, so the entries in shapes and ranges must stay in the
    // same order. A swap would scan a curve over another one's range.
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        const Curve& c = shapes[k];
        const double lo = ranges[k].tableLo;
        const double hi = ranges[k].tableHi;
        // The swing is the distance between the two limits, read at three times the range's ends.
        // It makes the bounds fit each curve: the preamp swings about 22.35, so it may stand 0.022
        // off at 0 and may fall by at most 0.00045 between samples.
        const double swing = c.value(static_cast<float>(3.0 * hi)) - c.value(static_cast<float>(3.0 * lo));
        EXPECT_NEAR(c.value(0.0f), 0.0, 1e-3 * swing) << c.name << " at 0";
        // The scan goes half as far again as the range on both sides, -3 to 3 for a preamp range
        // of -2 to 2, so the joins with the end rows are covered.
        const double from = 1.5 * lo;
        const double to = 1.5 * hi;
        double last = c.value(static_cast<float>(from));
        for (int i = 1; i <= 20000; ++i) {
            const auto x = static_cast<float>(from + (to - from) * i / 20000.0);
            const double y = c.value(x);
            ASSERT_GE(y, last - 2e-5 * swing) << "curve " << c.name << " falls at " << x;
            // The sign is checked only outside a narrow band around 0, a thousandth of the upper
            // end on either side. Inside it a small rest offset may move the crossing away from 0.
            if (x < -1e-3 * hi) {
                ASSERT_LT(y, 0.0) << "curve " << c.name << " at " << x;
            } else if (x > 1e-3 * hi) {
                ASSERT_GT(y, 0.0) << "curve " << c.name << " at " << x;
            }
            last = y;
        }
    }

    // Where each curve first reaches 90 % of its upper limit, found on a fine scan up from 0. The three
    // saturations (boost 3.5, resonance saturation 4.7, gain saturation 8.5) to half a unit of their last
    // digit. The three steep curves cannot reach 90 % before the straight line of their slope at 0 does
    // (0.9 x limit / slope: 0.9654, 0.14646 and 0.01917), which lies past or on their round figures
    // (0.96, 0.146, 0.019); they are held within 2 % of them.
    const struct {
        const char* name;
        // The limit, the input expected at 90 % of it and the bound for that input. The limits
        // repeat the figures stated at the top of this test and have to be changed together with
        // them.
        double upper, at, within;
    } ninety[] = {
        {"preamp", 11.66, 0.96, 0.02 * 0.96},
        {"boost", 5.371, 3.5, 0.05},
        {"resonance", 10.48, 0.146, 0.02 * 0.146},
        {"resonance saturation", 0.594, 4.7, 0.05},
        {"gain", 11.31, 0.019, 0.02 * 0.019},
        {"gain saturation", 0.63, 8.5, 0.05},
    };
    for (const auto& n : ninety) {
        // Finds the curve by comparing the text of the names. The result is dereferenced at once,
        // so each name in this list must also appear in curves.
        const Curve& c = *std::find_if(curves.begin(), curves.end(),
                                       [&](const Curve& k) { return std::string(k.name) == n.name; });
        // The step is a hundred-thousandth of the expected input, so the scan is equally fine for
        // the gain at 0.019 and for its saturation at 8.5. The overshoot of one step is far below
        // each bound.
        const double step = n.at * 1e-5;
        double x = 0.0;
        // The second condition ends the scan at four times the expected input. A curve that
        // doesn't reach the level then stops there, and the comparison below fails instead of the
        // loop running on.
        while (c.value(static_cast<float>(x)) < 0.9 * n.upper && x < 4.0 * n.at) {
            x += step;
        }
        EXPECT_NEAR(x, n.at, n.within) << n.name << " reaches 90 % of " << n.upper;
    }
}

TEST(StatedDriveCurves, TubeScreamer) {
    // These curves are read in float with 512 points each. They are numbered, and the number is
    // also the index of the curve's rest offset in the array checked below.
    const std::vector<Curve> curves = {curveOf("0", kTubeScreamerClipCurve0), curveOf("1", kTubeScreamerClipCurve1),
                                       curveOf("2", kTubeScreamerClipCurve2)};
    // The output at 0 matters more than the other figures, because the stage subtracts a stored
    // offset there and any difference is left as a constant level at rest. That is why it is
    // stated again with six decimals and held to 5e-7, while the other values are held to 0.00005
    // or less strictly. The inputs at 2.9175 are the ends of the range.
    expectStatedValues(curves, {
        value("0", -2.9175, "-2.344"),
        value("0", -1.0, "-1.5588"),
        value("0", -0.1, "-0.5165"),
        value("0", -0.01, "-0.1161"),
        value("0", 0.0, "-0.0075"),
        value("0", 0.01, "0.0947"),
        value("0", 0.1, "0.4796"),
        value("0", 1.0, "1.5067"),
        value("0", 2.9175, "3.007"),
        value("0", 0.0, "-0.007503"),  // the rest offset the stage subtracts
        value("1", -2.9175, "-2.433"),
        value("1", -1.0, "-1.5748"),
        value("1", -0.1, "-0.5487"),
        value("1", -0.01, "-0.2118"),
        value("1", 0.0, "-0.0063"),
        value("1", 0.01, "0.1830"),
        value("1", 0.1, "0.4845"),
        value("1", 1.0, "1.4903"),
        value("1", 2.9175, "2.987"),
        value("1", 0.0, "-0.006339"),  // the rest offset the stage subtracts
        value("2", -2.9175, "-2.24"),
        value("2", -1.0, "-1.5099"),
        value("2", -0.1, "-0.5041"),
        value("2", -0.01, "-0.2920"),
        // Curve 2's four-place value at 0 would be 0.0086, but its point at 0 is its rest offset
        // 0.008549 (which rounds to 0.0085): the offset the stage subtracts must cancel the curve's
        // value at rest, so that silence in gives silence out.
        value("2", 0.01, "0.3153"),
        value("2", 0.1, "0.5324"),
        value("2", 1.0, "1.5449"),
        value("2", 2.9175, "3.01"),
        value("2", 0.0, "0.008549"),  // the rest offset the stage subtracts
    });
    // The offsets the stage copies and subtracts, as stored.
    EXPECT_EQ(kTubeScreamerCurveRestOffsets, (std::array<float, 3>{-0.007503f, -0.006339f, 0.008549f}));
    // Each curve's 512 points (511 segments) span -2.9175 .. 2.9175 at output scale 1.
    for (const auto* curve : {&kTubeScreamerClipCurve0, &kTubeScreamerClipCurve1, &kTubeScreamerClipCurve2}) {
        // The check is worked out from the loop variable's type, with pointer and const removed.
        // One type covers all three tables, since a braced list in a range-based for must have
        // elements of one type.
        static_assert(std::is_same_v<std::remove_cv_t<std::remove_pointer_t<decltype(curve)>>, FittedSpline<512>>);
        EXPECT_EQ(curve->lo, -2.9175f);
        EXPECT_EQ(curve->hi, 2.9175f);
        EXPECT_EQ(curve->scale, 1.0f);
    }
}

TEST(StatedDriveCurves, TubeDriver) {
    // These tables have 10 rows, so curveOf picks the overload that doesn't clamp. An input below
    // the range reads row 8 and one above it row 9: -5.0 lies below the common lower end of -2.41,
    // and 30.0 above all four upper ends.
    const std::vector<Curve> curves = {curveOf("12AX7 first", kTubeDriver12AX7FirstCurve), curveOf("12AX7 second", kTubeDriver12AX7SecondCurve), curveOf("12AT7 first", kTubeDriver12AT7FirstCurve), curveOf("12AT7 second", kTubeDriver12AT7SecondCurve)};
    // At 0 the search stops at row 3, because 0 is the fourth breakpoint and isn't greater than
    // itself. The rest values of about -0.006 to -0.007 therefore come from the segment below 0.
    expectStatedValues(curves, {
        value("12AX7 first", -5.0, "1.3718"),
        value("12AX7 first", 0.0, "-0.0071"),
        value("12AX7 first", 1.0, "-4.6006"),
        value("12AX7 first", 30.0, "-16.7676"),
        value("12AX7 second", -5.0, "2.2439"),
        value("12AX7 second", 0.0, "-0.0063"),
        value("12AX7 second", 1.0, "-5.0542"),
        value("12AX7 second", 30.0, "-15.9059"),
        value("12AT7 first", -5.0, "2.9851"),
        value("12AT7 first", 0.0, "-0.0063"),
        value("12AT7 first", 1.0, "-5.0991"),
        value("12AT7 first", 30.0, "-17.4958"),
        value("12AT7 second", -5.0, "4.8783"),
        value("12AT7 second", 0.0, "-0.0062"),
        value("12AT7 second", 1.0, "-5.1697"),
        value("12AT7 second", 30.0, "-15.5678"),
    });
    // Each curve's range and its seven breakpoints, the fourth the operating point 0.
    const struct {
        const char* name;
        const FittedPiecewiseCubic<10>& curve;
        float lo, hi;
        float breakpoints[7];
    } ranges[] = {
        {"12AX7 first", kTubeDriver12AX7FirstCurve, -2.41f, 18.59f, {-2.4f, -1.0f, -0.4f, 0.0f, 0.7f, 3.75f, 10.0f}},
        {"12AX7 second", kTubeDriver12AX7SecondCurve, -2.41f, 12.9998f, {-1.5f, -0.8f, -0.5f, 0.0f, 2.5f, 5.5f, 9.0f}},
        {"12AT7 first", kTubeDriver12AT7FirstCurve, -2.41f, 9.9989f, {-1.25f, -0.8f, -0.5f, 0.0f, 1.2f, 2.8f, 4.5f}},
        {"12AT7 second", kTubeDriver12AT7SecondCurve, -2.41f, 6.998f, {-1.5f, -1.0f, -0.5f, 0.0f, 1.5f, 3.1f, 4.5f}},
    };
    // The ranges are checked together with the breakpoints because the end rows take over at the
    // range's ends and not at the outer breakpoints. In the first 12AX7 curve row 0 covers only
    // the stretch from -2.41 to -2.4.
    for (const auto& r : ranges) {
        EXPECT_EQ(r.curve.lo, r.lo) << r.name;
        EXPECT_EQ(r.curve.hi, r.hi) << r.name;
        EXPECT_EQ(r.curve.scale, 1.0f) << r.name;
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(r.curve.breakpoints[k], r.breakpoints[k]) << r.name << " breakpoint " << k;
        }
    }
}

TEST(StatedDriveCurves, ObsessiveDrive) {
    // The ranges the four splines are built over (all at scale 1): the gain curve symmetric, the
    // clipper's middle curve up to the joins and the outer curves from just past them.
    struct Range {
        // The entries hold references to the tables, so the loop below copies no rows.
        const char* name;
        const tables::FittedSpline<256>& curve;
        float lo, hi;
    };
    // The middle curve ends at 2.0310369 and the outer ones begin at 2.1505096, which leaves a gap
    // of about 0.119 on each side. It is bridged by the outer curves' end rows, and the two loops
    // at the end of the test check both sides of that bridge.
    for (const Range& r : {Range{"gain", kObsessiveDriveGainCurve, -14.849242f, 14.849242f},
                           Range{"lower", kObsessiveDriveClipLowerCurve, -14.336731f, -2.1505096f},
                           Range{"middle", kObsessiveDriveClipMiddleCurve, -2.0310369f, 2.0310369f},
                           Range{"upper", kObsessiveDriveClipUpperCurve, 2.1505096f, 14.336731f}}) {
        EXPECT_EQ(r.curve.lo, r.lo) << r.name;
        EXPECT_EQ(r.curve.hi, r.hi) << r.name;
        EXPECT_EQ(r.curve.scale, 1.0f) << r.name;
    }
    const std::vector<Curve> curves = {curveOf("gain", kObsessiveDriveGainCurve),
                                       curveOf("lower", kObsessiveDriveClipLowerCurve),
                                       curveOf("middle", kObsessiveDriveClipMiddleCurve),
                                       curveOf("upper", kObsessiveDriveClipUpperCurve)};
    // The gain curve is flat from about 5 on: the inputs 5 and 8 lie inside the range and 20
    // outside, and all give 2.6284, so the segments and the end row hold the same level. The two
    // directions differ, with -2.3273 below. The clipper's outer curves are stated at -20 and 20,
    // beyond their far ends.
    expectStatedValues(curves, {
        value("gain", 0.0, "0"),  // slope about 0.69 through 0
        slope("gain", 0.0, "0.69"),
        value("gain", 0.1, "0.0689"),
        value("gain", 1.0, "0.6926"),
        value("gain", 2.0, "1.399"),
        value("gain", -5.0, "-2.3273"),  // reached by |x| about 5 and held beyond
        value("gain", 5.0, "2.6284"),
        value("gain", -8.0, "-2.3273"),
        value("gain", 8.0, "2.6284"),
        value("gain", -20.0, "-2.3273"),
        value("gain", 20.0, "2.6284"),
        value("middle", 0.1, "0.0903"),
        value("middle", 0.5, "0.394"),
        value("middle", 1.0, "0.452"),
        value("middle", 2.0, "0.482"),
        value("middle", -1.0, "-0.455"),
        value("middle", -2.0, "-0.484"),
        value("lower", -20.0, "-0.4865"),
        value("upper", 20.0, "0.5204"),
    });
    // The clipper reads the lower curve below -2.0310369 and the upper one above 2.0310369, so each
    // outer curve's row past its range carries the gap up to the middle curve's end: the joined curve
    // is continuous there to the clipper's three decimals (a step would click each time the signal
    // crosses it).
    const Curve& lower = curves[1];
    const Curve& middle = curves[2];
    const Curve& upper = curves[3];
    // The first of two checks on the gap: its inner side, where the middle curve hands over to an
    // outer one.
    for (const float join : {-2.0310369f, 2.0310369f}) {
        const Curve& outer = join < 0.0f ? lower : upper;
        // The next float away from 0, which is the first input that the clipper takes from the
        // outer curve. It lies in the gap, so the outer curve answers with its end row.
        const float beyond = std::nextafter(join, join < 0.0f ? -10.0f : 10.0f);
        EXPECT_NEAR(outer.value(beyond), middle.value(join), 5e-4) << "clipper continuous at " << join;
    }
    // The gap's far side, where the outer curve changes from its end row to its own segments. Both
    // readings come from the same table here, the first from the float on the side of 0 and the
    // second from the float on the other side.
    for (const float edge : {-2.1505096f, 2.1505096f}) {
        const Curve& outer = edge < 0.0f ? lower : upper;
        const float inside = std::nextafter(edge, edge < 0.0f ? -10.0f : 10.0f);
        EXPECT_NEAR(outer.value(std::nextafter(edge, 0.0f)), outer.value(inside), 5e-4)
            << "clipper continuous at its outer range's end " << edge;
    }
}

TEST(StatedDriveCurves, Rockman) {
    // Both curves give a gain that falls as the input rises, held in 8 rows with the input clamped
    // to the range.
    const std::vector<Curve> curves = {curveOf("clean", kRockmanCleanCompressorCurve),
                                       curveOf("edge", kRockmanDriveCompressorCurve)};
    // Whole-number figures such as "210" and "45" are held to 0.5 and those with two decimals to
    // 0.005. The flat start of the edge curve is pinned more firmly by its row 0, whose four
    // coefficients must match exactly.
    expectStatedValues(curves, {
        value("clean", 0.0, "210"),
        value("clean", 0.01, "121.6"),
        value("clean", 0.015, "93.04"),
        value("clean", 0.03, "56.42"),
        value("clean", 0.04, "47.96"),
        value("clean", 0.06, "31.59"),
        value("clean", 0.08, "26.76"),
        value("clean", 0.11, "19.51"),
        value("clean", 0.138, "16.04"),
        value("edge", 0.0, "45"),
        value("edge", 0.02, "45"),
        value("edge", 0.03, "44.82"),
        value("edge", 0.05, "35.73"),
        value("edge", 0.06, "31.38"),
        value("edge", 0.08, "26.60"),
        value("edge", 0.1, "21.81"),
        value("edge", 0.12, "17.30"),
        value("edge", 0.138, "15.46"),
        row("edge", 0, 0, 0, 0, 45),  // flat at 45 up to the first breakpoint
    });
    // Both curves are continuous: at each breakpoint the rows on either side give the same gain, to a
    // hundred-thousandth of it (the rows' rounding to float; a step there would click as the envelope
    // crosses it).
    const struct {
        const char* name;
        const FittedPiecewiseCubic<8>& curve;
    } tables[] = {{"clean", kRockmanCleanCompressorCurve}, {"edge", kRockmanDriveCompressorCurve}};
    for (const auto& t : tables) {
        // Works a given row in double with the scale included, so that neighbouring rows can be
        // compared in the units of the gain.
        const auto at = [&](int k, double x) {
            const float* r = t.curve.rows[k];
            return (((r[0] * x + r[1]) * x + r[2]) * x + r[3]) * t.curve.scale;
        };
        for (int k = 0; k < 7; ++k) {
            const double x = t.curve.breakpoints[k];
            // The bound follows the gain: at 45 it is 0.00045, at 16 only 0.00016. An absolute
            // bound would be too loose at the low end or too tight at the high one.
            EXPECT_NEAR(at(k, x), at(k + 1, x), 1e-5 * std::fabs(at(k, x))) << t.name << " continuous at " << x;
        }
    }
}

// The pieces hold the negated transfer; the clipper negates it back.
TEST(StatedDriveCurves, TimmyV3) {
    // Two sets of three pieces each. The names carry the set's number, since both sets use the
    // same piece names.
    const std::vector<Curve> curves = {curveOf("1 lower", kTimmyV3ClipSet1Lower), curveOf("1 middle", kTimmyV3ClipSet1Middle),
                                       curveOf("1 upper", kTimmyV3ClipSet1Upper), curveOf("2 lower", kTimmyV3ClipSet2Lower),
                                       curveOf("2 middle", kTimmyV3ClipSet2Middle), curveOf("2 upper", kTimmyV3ClipSet2Upper)};
    // Because the stored transfer is negated, a positive input has a negative figure. Set 1 is
    // symmetric in its stated values, while set 2 matches it for positive inputs and limits sooner
    // for negative ones: at -1.0 it gives 0.7212 where set 1 gives 0.9982.
    expectStatedValues(curves, {
        value("1 middle", 0.1, "-0.1"), value("1 middle", 0.5, "-0.49999"), value("1 middle", 1.0, "-0.9982"),
        value("1 middle", 2.0, "-1.4946"), value("1 middle", 5.0, "-1.6607"),
        value("1 middle", -0.1, "0.1"), value("1 middle", -0.5, "0.49999"), value("1 middle", -1.0, "0.9982"),
        value("1 middle", -2.0, "1.4946"), value("1 middle", -5.0, "1.6607"),
        value("1 upper", 10.0, "-1.7404"), value("1 upper", 100.0, "-1.9587"), value("1 upper", 3000.0, "-2.2826"),
        value("1 lower", -10.0, "1.7404"), value("1 lower", -100.0, "1.9587"), value("1 lower", -3000.0, "2.2826"),
        value("2 middle", 0.1, "-0.1"), value("2 middle", 0.5, "-0.49999"), value("2 middle", 1.0, "-0.9982"),
        value("2 middle", 2.0, "-1.4946"), value("2 middle", 5.0, "-1.6607"),
        value("2 middle", -1.0, "0.7212"), value("2 middle", -2.0, "0.7859"),
        value("2 lower", -10.0, "0.8746"), value("2 lower", -3000.0, "1.1413"),
        value("2 upper", 10.0, "-1.7404"), value("2 upper", 100.0, "-1.9587"), value("2 upper", 3000.0, "-2.2826"),
    });
}

// Ranger's transistor curve is held as constant rows; its offset removes the curve's value at rest, and
// with the offset removed it gives +1.46 at -1.
TEST(StatedDriveCurves, Ranger) {
    // The curve has 8 rows, so rowsCurveOf clamps its input to -1 to 1. The scale just under 1 is
    // applied to values and slopes, but not to the rows as they are compared.
    const Curve curve = rowsCurveOf("Ranger", kRangerCurveRows, kRangerCurveBreakpoints, 0.9999999f, -1.0f, 1.0f);
    // At 0 the search stops at row 2, as 0 isn't greater than a breakpoint of -0.0. That row's
    // constant, -0.459807, is the curve's value at rest and cancels against the offset.
    EXPECT_NEAR(curve.value(0.0f) - kRangerCurveOffset, 0.0, 1e-6);
    // At -1 row 0 gives -4.832034 + 9.130593 - 3.765083 + 0.466524 = 1.0, and taking away the
    // offset of -0.4598069 makes it 1.4598, within 0.005 of 1.46.
    EXPECT_NEAR(curve.value(-1.0f) - kRangerCurveOffset, 1.46, halfUnitOf("1.46"));
    EXPECT_EQ(kRangerCurveOffset, -0.4598069f);
    // Rows 2 and 3 differ only in their cubic coefficient. With the same constant, linear and
    // square terms they meet at 0 with equal value, slope and curvature, so the curve passes its
    // rest point smoothly.
    expectStatedValues({curve}, {
                                    row("Ranger", 0, 4.832034, 9.130593, 3.765083, 0.466524),
                                    row("Ranger", 1, -3.057638, -2.703916, -2.152172, -0.519685),
                                    row("Ranger", 2, 0.774562, 0.170234, -1.433634, -0.459807),
                                    row("Ranger", 3, 0.505081, 0.170234, -1.433634, -0.459807),
                                    row("Ranger", 4, 12.34646, -10.48701, 1.763538, -0.779524),
                                    row("Ranger", 5, -9.414531, 15.62618, -8.681737, 0.613179),
                                    row("Ranger", 6, -5.394025, 9.595422, -5.666357, 0.110616),
                                    row("Ranger", 7, 0.142617, -0.370534, 0.313216, -1.085299),
                                    slope("Ranger", 0.0, "-1.43"),
                                });
    // The third breakpoint is written as -0.0, but it would compare equal to 0.0 as well, so the
    // sign isn't tested.
    const float breakpoints[7] = {-0.5f, -0.25f, -0.0f, 0.3f, 0.4f, 0.5f, 0.6f};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(kRangerCurveBreakpoints[k], breakpoints[k]) << "Ranger breakpoint " << k;
    }
    // From 0.5 up the curve, offset removed, stays at about -0.54.
    for (int k = 0; k <= 50; ++k) {
        // The 51 inputs from 0.5 to 1.0 pass through rows 5, 6 and 7. At 0.5 row 5 gives about
        // -0.99796 and at 1.0 row 7 gives -1.0; less the offset these are -0.5382 and -0.5402,
        // both within 0.005 of -0.54.
        const float x = 0.5f + 0.01f * static_cast<float>(k);
        EXPECT_NEAR(curve.value(x) - kRangerCurveOffset, -0.54, halfUnitOf("-0.54")) << "Ranger at " << x;
    }
}

// The delays' saturation curves, held as constant rows and clamped to their limits.
TEST(StatedDelayCurves, DM2EchoMachineAndEchoplex) {
    // The breakpoints of these tables are std::array, hence data(), while the rows are passed as
    // plain arrays. The limits are given here and not read from a table, so the checks past the
    // clamp hold for these limits.
    const std::vector<Curve> curves = {
        rowsCurveOf("DM2", kDM2SoftClipRows, kDM2SoftClipBreakpoints.data(), 1.0f, -4.0f, 4.0f),
        rowsCurveOf("EchoMachine", kEchoMachineSoftClipRows, kEchoMachineSoftClipBreakpoints.data(), 1.0f, -4.0f,
                    4.0f),
        rowsCurveOf("Echoplex", kEchoplexPreampRows, kEchoplexPreampBreakpoints.data(), 1.0f, -3.5f, 3.5f)};
    // The limits follow from the end rows read at the clamped input. For the DM2 at -4, row 0
    // gives 0.332264 - 0.393327 - 0.415472 - 0.623465 = -1.1. In rows 3 and 4 the constant is zero
    // and the linear coefficient the same, so the curve passes through 0 with one slope, 0.8586,
    // on both sides.
    expectStatedValues(curves, {
                                   row("DM2", 0, -5.191628e-3, -0.02458294, 0.1038679, -0.6234654),
                                   row("DM2", 1, -0.0410791, -0.1572956, 3.666755e-3, -0.5801167),
                                   row("DM2", 2, 1.429766, 3.951773, 3.80927, 0.5872622),
                                   row("DM2", 3, -1.031723, -0.7844821, 0.8586494, 0),
                                   row("DM2", 4, -0.3582027, 0.3495533, 0.8586494, 0),
                                   row("DM2", 5, -0.594174, 1.724822, -1.183974, 0.9033259),
                                   row("DM2", 6, 0.01206299, -0.1370656, 0.4646376, 0.5810552),
                                   row("DM2", 7, -1.056902e-3, 1.03733e-3, 0.04243267, 0.9813138),
                                   slope("DM2", 0.0, "0.8586"),
                                   value("DM2", -4.0, "-1.1"),
                                   value("DM2", -2.0, "-0.888"),
                                   value("DM2", -1.0, "-0.7"),
                                   value("DM2", -0.75, "-0.65"),
                                   value("DM2", 1.0, "0.85"),
                                   value("DM2", 1.4, "0.996"),
                                   value("DM2", 2.25, "1.07"),
                                   value("DM2", 4.0, "1.1"),
                                   slope("EchoMachine", 0.0, "1.66"),
                                   value("EchoMachine", -4.0, "-0.444"),
                                   value("EchoMachine", 4.0, "0.444"),
                                   value("EchoMachine", -0.1, "-0.166"),
                                   value("EchoMachine", 0.1, "0.166"),
                                   value("EchoMachine", -0.35, "-0.3275"),
                                   value("EchoMachine", 0.35, "0.3275"),
                                   value("EchoMachine", -1.0, "-0.405"),
                                   value("EchoMachine", 0.8, "0.398"),
                                   // Past the clamp at ±4 the curve stays at its ends; the end rows
                                   // themselves would go on to about ±0.43 at ±6.
                                   value("EchoMachine", -6.0, "-0.444"),
                                   value("EchoMachine", 6.0, "0.444"),
                                   slope("Echoplex", 0.0, "-3.933"),
                                   value("Echoplex", -3.5, "8.24"),
                                   value("Echoplex", -2.43, "8.19"),
                                   value("Echoplex", -2.15, "7.89"),
                                   value("Echoplex", -1.45, "5.65"),
                                   value("Echoplex", 0.0, "0"),
                                   value("Echoplex", 1.45, "-5.76"),
                                   value("Echoplex", 1.86, "-7.21"),
                                   value("Echoplex", 2.15, "-7.62"),
                                   value("Echoplex", 3.5, "-7.87"),
                               });
    // The echo machine's and the Echoplex preamp's rows, each on the clamped input itself.
    expectStatedValues(curves, {
                                   row("EchoMachine", 0, 2.586661e-4, 6.661328e-3, 0.04087465, -0.370528),
                                   row("EchoMachine", 1, 0.03321747, 0.2179115, 0.3644985, -0.2251955),
                                   row("EchoMachine", 2, -1.2069, 0.7218086, 1.17297, -0.05712803),
                                   row("EchoMachine", 3, -66.75992, -6.675992, 1.66, 0),
                                   row("EchoMachine", 4, -66.75992, 6.675992, 1.66, 0),
                                   row("EchoMachine", 5, -0.5100662, -1.105067, 1.228716, 0.05468911),
                                   row("EchoMachine", 6, -0.06086246, -0.1554915, 0.3989311, 0.2095313),
                                   row("EchoMachine", 7, 4.43229e-4, -8.392603e-3, 0.04586583, 0.3664517),
                                   row("Echoplex", 0, -0.01333877, -0.1674999, -0.6822993, 7.332361),
                                   row("Echoplex", 1, 7.087061, 46.16431, 98.70882, 77.15108),
                                   row("Echoplex", 2, 2.861454, 14.05612, 19.24224, 12.72234),
                                   row("Echoplex", 3, 0.1848018, 0.2428013, -3.933408, 5.049819e-5),
                                   row("Echoplex", 4, 0.146063, -0.2374281, -3.933408, 5.049819e-5),
                                   row("Echoplex", 5, 8.298279, -39.09775, 57.34142, -31.99767),
                                   row("Echoplex", 6, 5.596628, -30.92827, 54.99084, -38.504),
                                   row("Echoplex", 7, -0.01245134, 0.2497725, -1.290818, -5.873789),
                               });
    // The echo machine's rows 3 and 4 are mirror images about 0, but its breakpoints aren't: the
    // last on the positive side is 0.8 against -1.0 on the other, so the outer rows can't be
    // derived from each other.
    const float echoMachineBreaks[7] = {-1.0f, -0.35f, -0.1f, 0.0f, 0.1f, 0.35f, 0.8f};
    const float echoplexBreaks[7] = {-2.43f, -2.15f, -1.45f, 0.0f, 1.45f, 1.86f, 2.15f};
    for (int k = 0; k < 7; ++k) {
        // The breakpoints are std::array, which is indexed by size_t; the conversion is explicit
        // to keep signed and unsigned apart.
        const auto i = static_cast<std::size_t>(k);
        EXPECT_EQ(kEchoMachineSoftClipBreakpoints[i], echoMachineBreaks[k]) << "EchoMachine breakpoint " << k;
        EXPECT_EQ(kEchoplexPreampBreakpoints[i], echoplexBreaks[k]) << "Echoplex breakpoint " << k;
    }
    // The DM2 curve's row boundaries.
    const float dm2Breaks[7] = {-2.0f, -1.0f, -0.75f, 0.0f, 1.0f, 1.4f, 2.25f};
    // The breakpoints are compared one at a time so that a failure names the row boundary that
    // moved.
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(kDM2SoftClipBreakpoints[static_cast<std::size_t>(k)], dm2Breaks[k]) << "DM2 breakpoint " << k;
    }
}

// Checks the rule on which the other tests' bounds rest. The cases cover plain decimals, an
// exponent, trailing zeros and a figure without a point. For "-2.2e-5" one decimal and a power of
// -5 make the last digit worth 1e-6, half of which is 5e-7; "1.100" counts its zeros and gives
// 0.0005.
TEST(StatedDriveCurves, PrecisionIsHalfAUnitOfTheFiguresLastDigit) {
    const struct {
        const char* figure;
        double half;
    } cases[] = {{"-0.1427", 5e-5}, {"10.00405", 5e-6}, {"-2.2e-5", 5e-7}, {"0.999981", 5e-7}, {"1.100", 5e-4}, {"0", 0.5}};
    for (const auto& c : cases) {
        // The result comes from std::pow and need not be the exact double of the literal, so it is
        // compared to a billionth of its size. expectStatedValues widens its bounds by the same
        // proportion.
        EXPECT_NEAR(halfUnitOf(c.figure), c.half, c.half * 1e-9) << c.figure;
    }
}

} // namespace
