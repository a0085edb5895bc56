// The amp curves' stated values: every value, slope and row the amps give for their tube curves, each
// checked on the generated table as the amp evaluates it (in floats, or in double on widened rows), to
// the digits it is stated with. A curve's value at rest is stated where its stage removes it again, so
// a silent stage passes no DC.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CubicSplineIntegral.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "tables/fitted/Ac30TbStagesCurves.h"
#include "tables/fitted/Ampeg66B15StagesCurves.h"
#include "tables/fitted/BV59DorrickCurves.h"
#include "tables/fitted/BVWrennet57Curves.h"
#include "tables/fitted/CorlanSablinCurves.h"
#include "tables/fitted/CorvintCurves.h"
#include "tables/fitted/DR103StagesCurves.h"
#include "tables/fitted/DiezelVh4Ch3Curves.h"
#include "tables/fitted/DorrickStagesCurves.h"
#include "tables/fitted/DualRectifierCurves.h"
#include "tables/fitted/Grindel15StagesCurves.h"
#include "tables/fitted/HalvardCurves.h"
#include "tables/fitted/HiwattDR103CanModStagesCurves.h"
#include "tables/fitted/JCM800BVSCurves.h"
#include "tables/fitted/JubileeCurves.h"
#include "tables/fitted/JTM45Curves.h"
#include "tables/fitted/Kdz100SCurves.h"
#include "tables/fitted/Kelderan7W3StagesCurves.h"
#include "tables/fitted/MarkIICCurves.h"
#include "tables/fitted/KelderanReverbStagesCurves.h"
#include "tables/fitted/MarshallPlexiCurves.h"
#include "tables/fitted/MonsterLiteCurves.h"
#include "tables/fitted/Morvel57PowerAmpCurves.h"
#include "tables/fitted/OrangeRockerverb50MKIIICurves.h"
#include "tables/fitted/SLO100Curves.h"
#include "tables/fitted/UmbrinCurves.h"
#include "tables/fitted/Wrennet57StagesCurves.h"
#include "tables/BVAlcornTables.h"
#include "tables/DR103Tables.h"
#include "tables/Ga15RvtTables.h"
#include "tables/Jcm800Tables.h"
#include "tables/MarshallPlexiTables.h"
#include "tables/TubeCurves.h"
#include "tables/tests/StatedCurveValues.h"

namespace {

// A curve as its amp evaluates it, and the slope of the row it uses at x.
struct Curve {
    // Takes and returns double whatever the amp uses inside. The builders below narrow the input
    // to float first, so a stated x with more digits than a float holds is rounded before the
    // curve sees it.
    std::function<double(double)> value;
    // Left empty by the piecewise builders. Calling an empty std::function throws, so
    // expectStated() tests it before use.
    std::function<double(double)> slope;
    // Lets a test chain curves like functions, for example a tube curve applied to a splitter
    // curve's output at rest.
    double operator()(double x) const { return value(x); }
};
using Curves = std::map<std::string, Curve>;

// One stated value: the curve's output (or its slope) at x, and half a unit in its last stated digit.
struct Stated {
    // Must match a key of the Curves map exactly; the lookup in expectStated() stops at the first
    // name it cannot find.
    const char* curve;
    double x;
    double value;
    // An absolute tolerance, written by hand for each entry. A figure such as -146.5 has one
    // decimal and gets 0.05, while a bare 0 gets 0.5. A few entries are held tighter or looser
    // than their digits, where a stage's constant or the word "about" calls for it.
    double within;
    // Defaults to false, so an entry of four fields checks a value; a fifth field of true turns
    // the same entry into a check of the slope. The entries that do so are all at x = 0.
    bool slope = false;
};

// A row holds a, b, c, d of a x^3 + b x^2 + c x + d, in x itself and not in the distance from a
// knot. The derivative 3a x^2 + 2b x + c is evaluated in nested form and then scaled. With a =
// -1.71242, b = 0.210668, c = -11.3651 and x = 1 it gives -5.13726 + 0.421336 - 11.3651 =
// -16.081024 times the scale. The caller must pass the row that belongs to x, as no range is
// tested here.
template <int N> double rowSlope(const tables::FittedSpline<N>& c, int row, double x) {
    const float* r = c.rows[row];
    // The double literals 3.0 and 2.0 widen the float coefficients, so the slope carries no float
    // rounding beyond that of the stored row. The fourth coefficient drops out of a derivative.
    return ((3.0 * r[0] * x + 2.0 * r[1]) * x + r[2]) * c.scale;
}

// Builds the curve for amps that run the spline in floats. The slope lambda keeps a reference to
// c, which must outlive the returned Curve; the tests pass the tables themselves, which live at
// namespace scope.
template <int N> Curve floatSpline(const tables::FittedSpline<N>& c) {
    // Shared ownership, because std::function needs a copyable callable and the Curve is copied
    // again into the map. Both lambdas and their copies then use one spline object, freed with the
    // last of them.
    auto spline = std::make_shared<CubicSpline<N, float>>(c.rows, c.scale, c.lo, c.hi);
    // Input and arithmetic stay in float as in the amp; the result is widened just for the
    // comparison. Evaluating in double here would hide the rounding that some of the stated rest
    // values include.
    return {[spline](double x) { return static_cast<double>(spline->calc(static_cast<float>(x))); },
            [spline, &c](double x) { return rowSlope(c, spline->rowFor(static_cast<float>(x)), x); }};
}

// The amps that evaluate a spline in double widen its float rows.
template <int N> Curve doubleSpline(const tables::FittedSpline<N>& c) {
    using Rows = std::vector<typename CubicSpline<N, double>::Row>;
    // Sized for N + 1 rows, not N. SLO100's fourth triode, read with N = 255, has 256 rows, of
    // which 254 and 255 serve input below and above its range.
    auto rows = std::make_shared<Rows>(N + 1);
    // The bound is inclusive for the same reason: stopping at N - 1 would leave the row above the
    // range at zero, and inputs beyond the top would read 0.
    for (int r = 0; r <= N; ++r) {
        for (int k = 0; k < 4; ++k) {
            (*rows)[static_cast<std::size_t>(r)][k] = static_cast<double>(c.rows[r][k]);
        }
    }
    // The spline gets a bare pointer into the widened rows. The vector is therefore captured next
    // to the spline in the value lambda, so the rows stay alive as long as that lambda does.
    auto spline = std::make_shared<CubicSpline<N, double>>(rows->data(), static_cast<double>(c.scale),
                                                           static_cast<double>(c.lo), static_cast<double>(c.hi));
    // The cast to float and back rounds x as a float sample would be rounded; from there on the
    // cubic runs in double. The slope lambda picks its row with the unrounded x, which makes no
    // difference at 0, where the slopes are stated.
    return {[rows, spline](double x) { return spline->calc(static_cast<double>(static_cast<float>(x))); },
            [spline, &c](double x) { return rowSlope(c, spline->rowFor(x), x); }};
}

// Builds a curve of eight cubic rows evaluated in floats. Input outside lo..hi reads the value at
// the nearer end, which the Grindel15 test checks through this builder. There is no slope, so a
// slope entry for such a curve fails in expectStated().
Curve piecewise(const tables::FittedPiecewiseCubic<8>& c) {
    auto curve = std::make_shared<PiecewiseCubic>(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    return {[curve](double x) { return static_cast<double>(curve->calc(static_cast<float>(x))); }, nullptr};
}

// The stages that evaluate a piecewise curve with calcPrecise() (the cubic in double).
Curve piecewisePrecise(const tables::FittedPiecewiseCubic<8>& c) {
    // Same rows, breakpoints and range as piecewise(); what differs is the call below, whose wider
    // arithmetic can change the last digits. Using the wrong one of the two can push a value
    // stated to six decimals out of its tolerance.
    auto curve = std::make_shared<PiecewiseCubic>(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    return {[curve](double x) { return static_cast<double>(curve->calcPrecise(static_cast<float>(x))); }, nullptr};
}

// For curves of ten rows, two more than the other piecewise form, with rows of their own for input
// beyond the range. Such input continues along an end row instead of holding the end value.
Curve piecewiseWithEnds(const tables::FittedPiecewiseCubic<10>& c) {
    // The tag argument selects the constructor for ten-row tables. It belongs together with
    // calcWithEnds() below.
    auto curve = std::make_shared<PiecewiseCubic>(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale,
                                                  c.lo, c.hi);
    return {[curve](double x) { return static_cast<double>(curve->calcWithEnds(static_cast<float>(x))); }, nullptr};
}

// Looks up each stated entry by name and compares it with the curve. Mismatched numbers are
// reported and the loop goes on, so one run shows all of them; a missing curve or slope ends the
// loop.
void expectStated(const Curves& curves, const std::vector<Stated>& stated) {
    for (const Stated& s : stated) {
        const auto found = curves.find(s.curve);
        // A fatal assertion in a helper returns from the helper, not from the test that called it.
        // After a misspelt name the rest of this list goes unchecked, while the calling test still
        // runs its later statements.
        ASSERT_NE(found, curves.end()) << s.curve;
        const Curve& f = found->second;
        if (s.slope) {
            // Catches a slope entry written for a piecewise curve, where calling the empty
            // function would throw instead of naming the curve.
            ASSERT_TRUE(f.slope) << s.curve;
            EXPECT_NEAR(f.slope(s.x), s.value, s.within) << s.curve << ": slope at " << s.x;
        } else {
            EXPECT_NEAR(f(s.x), s.value, s.within) << s.curve << " at " << s.x;
        }
    }
}

// A stated row is in the table exactly (as a float).
struct StatedRow {
    const char* curve;
    // Points at the four floats inside the table, so the check bypasses the curve's scale, range
    // and choice of row.
    const float* row;
    // Highest power first, the order in which the tables store a row.
    float a, b, c, d;
};

// Compares stored coefficients directly. This catches a wrong row that value checks could miss,
// such as an end row with a small error in its slope.
void expectRows(const std::vector<StatedRow>& rows) {
    for (const StatedRow& r : rows) {
        // Equality without tolerance works because both sides are floats: the decimal in the test
        // is rounded to the nearest float just as a literal in a table would be.
        EXPECT_EQ(r.row[0], r.a) << r.curve;
        EXPECT_EQ(r.row[1], r.b) << r.curve;
        EXPECT_EQ(r.row[2], r.c) << r.curve;
        EXPECT_EQ(r.row[3], r.d) << r.curve;
    }
}

TEST(StatedAmpCurves, Umbrin) {
    const Curves curves{{"stage 1", piecewise(tables::kUmbrinPreampStage1Curve)},
                        {"stage 2", piecewise(tables::kUmbrinPreampStage2Curve)},
                        {"power A", piecewise(tables::kUmbrinPowerCurveA)},
                        {"power B", piecewise(tables::kUmbrinPowerCurveB)}};
    // The three entries of stage 2 at 2.5, 3.7 and 5.0 share one value, since they all fall on its
    // flat last row. The 0.0 of power A at -100 is given to no decimals and gets half a unit.
    expectStated(curves, {
                             {"stage 1", 0.0, 0.02, 0.005},
                             {"stage 1", 2.5, -146.5, 0.05},
                             {"stage 1", 5.0, -155.5, 0.05},
                             {"stage 2", -5.0, 157.6, 0.05},
                             {"stage 2", 0.0, -2.13, 0.005},
                             {"stage 2", 2.5, -113.1, 0.05},
                             {"stage 2", 3.7, -113.1, 0.05},
                             {"stage 2", 5.0, -113.1, 0.05},
                             {"power A", -100.0, 0.0, 0.5},
                             {"power A", 0.0, -3.813, 0.0005},
                             {"power B", 0.0, 3.847, 0.0005},
                         });
    // With the first three coefficients at 0 the row is a constant, so its fourth coefficient is
    // the output whatever x is. The three value checks allow 0.05, but this one pins -113.1 to the
    // exact float.
    expectRows({{"stage 2 row 7 (flat from 2.5 up)", tables::kUmbrinPreampStage2Curve.rows[7], 0.0f, 0.0f, 0.0f,
                 -113.1f}});
}

// Covers the preamp, the splitter and the tube pair, read in floats, then follows silence through
// splitter and tubes to the constant that the power amp removes.
TEST(StatedAmpCurves, DualRectifier) {
    const Curves curves{{"first", floatSpline(tables::kDualRectFirstCurve)},
                        {"stage A", floatSpline(tables::kDualRectStageACurve)},
                        {"stage B", floatSpline(tables::kDualRectStageBCurve)},
                        {"stage C", floatSpline(tables::kDualRectStageCCurve)},
                        {"splitter A", floatSpline(tables::kDualRectSplitterCurveA)},
                        {"splitter B", floatSpline(tables::kDualRectSplitterCurveB)},
                        {"tube A", floatSpline(tables::kDualRectTubeCurveA)},
                        {"tube B", floatSpline(tables::kDualRectTubeCurveB)}};
    // Points beyond a flat end appear in pairs: stage B gives 19.3 at -20 and -30, stage C 254.1
    // at -10 and -20. The rest values of the first stage and stage A are held to 1e-7, because the
    // constants added back cancel them to that precision; a looser match would leave DC in a
    // silent stage.
    expectStated(curves, {
                             {"first", -5.0, 48.6, 0.05},
                             {"first", -2.0, 43.0, 0.05},
                             {"first", -1.0, 28.0, 0.05},
                             // -0.0515 to four places; the stage adds 0.05149321 back.
                             {"first", 0.0, -0.05149321, 1e-7},
                             {"first", 1.0, -31.7, 0.05},
                             {"first", 2.0, -52.1, 0.05},
                             {"first", 4.0, -63.5, 0.05},
                             {"stage A", -5.0, 40.6, 0.05},
                             {"stage A", -1.0, 21.8, 0.05},
                             // -0.0166 to four places; the stage adds 0.016550327 back.
                             {"stage A", 0.0, -0.016550327, 1e-7},
                             {"stage A", 1.0, -22.7, 0.05},
                             {"stage A", 5.0, -44.3, 0.05},
                             {"stage B", -20.0, 19.3, 0.05},
                             {"stage B", -30.0, 19.3, 0.05},
                             {"stage B", 0.0, 0.0, 0.5},
                             {"stage B", 10.0, -16.2, 0.05},
                             {"stage B", 80.0, -132.0, 0.5},
                             {"stage B", 320.0, -238.9, 0.05},
                             {"stage C", -10.0, 254.1, 0.05},
                             {"stage C", -20.0, 254.1, 0.05},
                             {"stage C", -0.5, 38.8, 0.05},
                             // -0.45 to two places (the stage adds 0.45509684, its DC blocker takes the
                             // rest), with the slope about -80 there.
                             {"stage C", 0.0, -0.45, 0.005},
                             {"stage C", 0.0, -80.0, 1.0, true},
                             {"stage C", 0.5, -40.8, 0.05},
                             {"stage C", 10.0, -116.8, 0.05},
                             {"stage C", 150.0, -170.0, 0.5},
                             {"splitter A", 0.0, 0.0, 1e-6},
                             {"splitter B", 0.0, 0.0, 1e-6},
                             {"tube A", -53.2964935, -0.04, 0.005},
                             {"tube A", 0.0, -6.63, 1e-6},
                             {"tube A", 24.0, -30.25, 0.005},
                             {"tube A", 49.7278023, -54.0, 0.05},
                             {"tube B", -53.2622032, 0.04, 0.005},
                             {"tube B", 24.0, 30.26, 0.005},
                             {"tube B", 49.7235909, 54.0, 0.05},
                         });
    // The power amp subtracts 0.00135231 from the two tubes' sum at rest.
    const Curve& a = curves.at("tube A");
    const Curve& b = curves.at("tube B");
    // Silence goes through each splitter curve and then its tube. Tube A rests at -6.63, so tube B
    // must stand near 6.63135 for the sum to be 0.00135231. Floats of that size are 2^-21, about
    // 4.8e-7, apart, so the 2e-6 leaves room for a few steps of rounding.
    EXPECT_NEAR(a(curves.at("splitter A")(0.0)) + b(curves.at("splitter B")(0.0)), 0.00135231, 2e-6);
}

TEST(StatedAmpCurves, MonsterLiteAndRect2Triodes) {
    const Curves curves{{"T1", piecewise(tables::kMonsterLiteTriode1Curve)},
                        {"T2", piecewise(tables::kMonsterLiteTriode2Curve)},
                        {"T3", piecewise(tables::kMonsterLiteTriode3Curve)},
                        {"T4", piecewise(tables::kMonsterLiteTriode4Curve)}};
    // Each curve falls from 0.995 at -1 to -0.995 at +1 (times its scale) and gives its stage's output
    // offset at the stage's resting input 2b/a + 1.
    std::vector<Stated> stated{
        {"T1", 0.8660112, -0.6507553, 5e-8},
        {"T2", 0.6193743, 0.07482467, 5e-7}, // held to the step of its float row
        {"T3", 0.8296813, -0.4446658, 5e-8},
        {"T4", 0.8978088, -0.3754714, 5e-8},
    };
    // Reads the scales from the tables themselves, so the end values computed below fit whatever
    // scale is stored. A wrong scale would pass that loop, which is why the four scales are also
    // compared with fixed numbers at the end.
    const std::vector<std::pair<const char*, float>> scales{{"T1", tables::kMonsterLiteTriode1Curve.scale},
                                                            {"T2", tables::kMonsterLiteTriode2Curve.scale},
                                                            {"T3", tables::kMonsterLiteTriode3Curve.scale},
                                                            {"T4", tables::kMonsterLiteTriode4Curve.scale}};
    // Adds two entries per triode to the four rest values, making twelve in all. Both bounds
    // shrink with the scale, so the check is as strict for T4 as for T2.
    for (const auto& [name, scale] : scales) {
        // For T4 the expected value is 0.995 * 0.5011872, about 0.49868, and the tolerance 0.0005
        // * 0.5011872, about 0.00025: half a unit in the last digit of 0.995, carried through the
        // scale.
        stated.push_back({name, -1.0, 0.995 * scale, 0.0005 * scale});
        stated.push_back({name, 1.0, -0.995 * scale, 0.0005 * scale});
    }
    expectStated(curves, stated);
    // Exact float equality, independent of the curve checks. A change of scale also moves the rest
    // values above, so the two have to be changed together with the offset that the stage removes.
    EXPECT_EQ(tables::kMonsterLiteTriode1Curve.scale, 0.7943282f);
    EXPECT_EQ(tables::kMonsterLiteTriode2Curve.scale, 0.94406086f);
    EXPECT_EQ(tables::kMonsterLiteTriode3Curve.scale, 0.94406086f);
    EXPECT_EQ(tables::kMonsterLiteTriode4Curve.scale, 0.5011872f);
}

// Six curves read in double on widened rows. Rest values such as -4.0209841e-4 are given to eight
// figures, which asks for more precision than a float evaluation of these curves would reliably
// give.
TEST(StatedAmpCurves, MarshallPlexi) {
    const Curves curves{{"tube A", doubleSpline(tables::kMarshallPlexiPowerTubeCurveA)},
                        {"tube B", doubleSpline(tables::kMarshallPlexiPowerTubeCurveB)},
                        {"channel 1", doubleSpline(tables::kMarshallPlexiChannel1Curve)},
                        {"channel 2", doubleSpline(tables::kMarshallPlexiChannel2Curve)},
                        {"gain A", doubleSpline(tables::kMarshallPlexiGainCurveA)},
                        {"gain B", doubleSpline(tables::kMarshallPlexiGainCurveB)}};
    // The tolerances follow the figures and so differ widely within one curve: channel 1 is held
    // to 5e-9 at rest, where its value is about 0.05, but to 5e-6 at 3, where it is about -114.
    expectStated(curves, {
                             {"tube A", 0.0, 0.00704, 5e-6},
                             {"tube B", 0.0, 0.00054, 5e-6},
                             {"channel 1", 0.0, 4.9706753e-2, 5e-9},
                             {"channel 1", 3.0, -114.46422, 5e-6},
                             {"channel 2", 0.0, -4.0209841e-4, 5e-11},
                             {"channel 2", -4.0, 113.29283, 5e-6},
                             {"gain A", 0.0, -0.000016, 5e-10},
                             {"gain B", 0.0, 0.0240025, 5e-8},
                         });
    // At rest the gain stage's second curve sees the first one's rest value times 0.7032, and its output
    // is what the stage subtracts.
    const double rest = curves.at("gain B")(curves.at("gain A")(0.0) * 0.7032);
    // The rest value cannot be read from gain B alone. Gain A gives -1.6e-5, which becomes about
    // -1.125e-5 after the factor 0.7032, and on the steep gain B this moves the output from
    // 0.0240025 to 0.0243931. Dropping the factor or the first curve would leave the stage with a
    // DC offset.
    EXPECT_NEAR(rest, 2.4393141e-2, 5e-9);
}

// Two triodes, a phase pair and a power pair. The halves of each pair run in opposite directions,
// so their slopes at 0 have opposite signs: -0.9236 and 0.9632 for the phase curves, -0.4872 and
// 0.4829 for the power curves.
TEST(StatedAmpCurves, Kelderan7W3) {
    const Curves curves{{"triode A", doubleSpline(tables::kKelderan7W3TriodeACurve)},
                        {"triode B", doubleSpline(tables::kKelderan7W3TriodeBCurve)},
                        {"phase A", doubleSpline(tables::kKelderan7W3PhaseACurve)},
                        {"phase B", doubleSpline(tables::kKelderan7W3PhaseBCurve)},
                        {"power A", doubleSpline(tables::kKelderan7W3PowerACurve)},
                        {"power B", doubleSpline(tables::kKelderan7W3PowerBCurve)}};
    // Triode A is stated as plain 0 at rest and gets 0.5, so the tight hold on it near 0 comes
    // from its slope, -49.31. The power curves are almost shut off at their low ends, where
    // -0.00018931 and 0.00090417 are checked to 5e-9.
    expectStated(curves, {
                             {"triode A", -8.0, 84.999, 0.0005},
                             {"triode A", 0.0, 0.0, 0.5},
                             {"triode A", 8.0, -91.665, 0.0005},
                             {"triode A", 0.0, -49.31, 0.005, true},
                             {"triode B", -8.0, 44.675, 0.0005},
                             {"triode B", 0.0, 0.056431, 5e-7},
                             {"triode B", 8.0, -121.19, 0.005},
                             {"triode B", 0.0, -19.63, 0.005, true},
                             {"phase A", -74.196, 31.623, 0.0005},
                             {"phase A", 0.0, -0.00053873, 5e-9},
                             {"phase A", 65.79, -49.582, 0.0005},
                             {"phase A", 0.0, -0.9236, 5e-5, true},
                             {"phase B", -74.196, -34.933, 0.0005},
                             {"phase B", 0.0, -0.0094467, 5e-8},
                             {"phase B", 65.79, 44.417, 0.0005},
                             {"phase B", 0.0, 0.9632, 5e-5, true},
                             {"power A", -45.388912, -0.00018931, 5e-9},
                             {"power A", 0.0, -3.7235, 5e-5},
                             {"power A", 45.458134, -22.067, 0.0005},
                             {"power A", 0.0, -0.4872, 5e-5, true},
                             {"power B", -38.85175, 0.00090417, 5e-9},
                             {"power B", 0.0, 3.5511, 5e-5},
                             {"power B", 38.74728, 20.776, 0.0005},
                             {"power B", 0.0, 0.4829, 5e-5, true},
                         });
}

// Reads the amp's eight curves in double, then checks that phase and output curves, with the
// constants added after them, leave nothing at rest.
TEST(StatedAmpCurves, BV59Dorrick) {
    const Curves curves{{"bright", doubleSpline(tables::kBV59DorrickBrightTriodeCurve)},
                        {"normal", doubleSpline(tables::kBV59DorrickNormalTriodeCurve)},
                        {"driver 1", doubleSpline(tables::kBV59DorrickDriverCurve1)},
                        {"driver 2", doubleSpline(tables::kBV59DorrickDriverCurve2)},
                        {"phase A", doubleSpline(tables::kBV59DorrickPhaseCurveA)},
                        {"phase B", doubleSpline(tables::kBV59DorrickPhaseCurveB)},
                        {"output A", doubleSpline(tables::kBV59DorrickOutputCurveA)},
                        {"output B", doubleSpline(tables::kBV59DorrickOutputCurveB)}};
    // Driver 1 passes negative input nearly unchanged (-8.0001 at about -8, slope 0.9999 at 0) but
    // flattens positive input, giving 1.78 at 4 and 2.042 at 8. The two entries written as
    // expressions evaluate the end row by hand: -12.519426 - 0.026613 * 61.5009 is about
    // -14.15615, which agrees with the -14.1562 given just inside the range.
    expectStated(curves, {
                             {"bright", -5.0, 145.72, 0.005},
                             {"bright", 0.0, 0.0, 0.5},
                             {"bright", 4.0, -89.272, 0.0005},
                             {"bright", 0.0, -62.26, 0.005, true},
                             {"normal", -3.691434523307441, 113.29, 0.005},
                             {"normal", 0.0, -0.0004021, 5e-8},
                             {"normal", 4.455643269547892, -81.852, 0.0005},
                             {"normal", 0.0, -60.67, 0.005, true},
                             {"driver 1", -7.9995559432948244, -8.0001, 5e-5},
                             {"driver 1", 0.0, 0.0, 0.5},
                             {"driver 1", 1.0, 0.984, 0.0005},
                             {"driver 1", 4.0, 1.78, 0.005},
                             {"driver 1", 8.000444056705176, 2.042, 0.0005},
                             {"driver 1", 0.0, 0.9999, 5e-5, true},
                             {"driver 2", -8.0001332305, 159.57, 0.005},
                             {"driver 2", 0.0, 0.0000612, 5e-8},
                             {"driver 2", 0.98667345536, -41.694, 0.0005},
                             {"driver 2", 0.0, -41.91, 0.005, true},
                             {"phase A", -8.595767, 61.1498, 5e-5},
                             {"phase A", -1.0, 28.2997, 5e-5},
                             {"phase A", 0.0, -1.584234e-4, 5e-11},
                             {"phase A", 1.0, -28.5382, 5e-5},
                             {"phase A", 4.2478, -109.6286, 5e-5},
                             // At the range end (given to four places as 8.4956, which lies beyond it,
                             // where the row above holds).
                             {"phase A", 8.495559, -133.5364, 5e-5},
                             {"phase A", 8.4956, -90.570463 - 5.057454 * 8.4956, 1e-5},
                             {"phase B", -8.595767, -105.7545, 5e-5},
                             {"phase B", -1.0, -28.2512, 5e-5},
                             {"phase B", 0.0, -3.239312e-4, 5e-11},
                             {"phase B", 1.0, 28.1588, 5e-5},
                             {"phase B", 4.2478, 61.4935, 5e-5},
                             {"phase B", 8.495559, 61.5313, 5e-5},
                             {"output A", -63.48566, -0.0029, 5e-5},
                             {"output A", -31.7428, -0.0657, 5e-5},
                             {"output A", 0.0, -1.27636898, 5e-9},
                             {"output A", 30.5576, -9.0770, 5e-5},
                             {"output A", 61.11524, -14.1525, 5e-5},
                             {"output B", -64.01149, -0.0026, 5e-5},
                             {"output B", -32.0057, -0.0611, 5e-5},
                             {"output B", 0.0, -1.2242204, 5e-8},
                             {"output B", 30.7504, -8.9727, 5e-5},
                             {"output B", 61.50086, -14.1562, 5e-5},
                             {"output B", 61.5009, -12.519426 - 0.026613 * 61.5009, 1e-5},
                         });
    // The power amp adds the stated constants after each curve: at rest both halves give 0.
    const double halfA = curves.at("output A")(curves.at("phase A")(0.0) + 1.584234e-4) + 1.2763690;
    // The order matters: the phase curve's rest value is cancelled first, so the output curve is
    // read at practically 0 and gives -1.2242204, which the second constant cancels. Feeding it
    // the uncorrected phase output would shift its input by -3.239312e-4.
    const double halfB = curves.at("output B")(curves.at("phase B")(0.0) + 3.239312e-4) + 1.2242204;
    // The halves are checked separately. A check of their sum alone would let an error in one half
    // hide behind an opposite error in the other.
    EXPECT_NEAR(halfA, 0.0, 1e-7);
    EXPECT_NEAR(halfB, 0.0, 1e-7);
}

// Each half is a chain of two curves, and what is checked is the output of the whole chain, not
// the rest value of a single curve.
TEST(StatedAmpCurves, HalvardPowerAmpRestsAtZero) {
    const Curves curves{{"path A", piecewiseWithEnds(tables::kHalvardPowerACurve)},
                        {"path B", piecewiseWithEnds(tables::kHalvardPowerBCurve)},
                        {"bias A", piecewiseWithEnds(tables::kHalvardBiasACurve)},
                        {"bias B", piecewiseWithEnds(tables::kHalvardBiasBCurve)}};
    // The power amp adds 0.223064 to the two halves' sum: at rest that sum is 0.
    const double a = curves.at("bias A")(curves.at("path A")(0.0));
    // The path curve comes first and its output at 0 is the input of the bias curve. That output
    // need not be 0, so reading the bias curve at 0 would test a different point.
    const double b = curves.at("bias B")(curves.at("path B")(0.0));
    // The two bias outputs must add up to -0.223064 within 1e-6. Both are floats widened to
    // double, so the additions here bring no float rounding of their own.
    EXPECT_NEAR(a + b + 0.223064, 0.0, 1e-6);
}

// Checks stored rows and evaluates no curve, so neither the scales nor the ranges of these two
// tables are covered here.
TEST(StatedAmpCurves, CorlanSablin) {
    const auto& instrument = tables::kCorlanSablinInstrumentCurve;
    const auto& mic = tables::kCorlanSablinMicCurve;
    // Row 0 of the instrument curve is a constant and row 23 a straight line: at x = 10 it would
    // give -15.1571 - 71.37645 = -86.53355 before scaling. Row 0 of the microphone curve is a full
    // cubic, so a flat first row is no general rule for these tables.
    expectRows({{"instrument row 0", instrument.rows[0], 0.0f, 0.0f, 0.0f, 82.46424f},
                {"instrument row 23", instrument.rows[23], 0.0f, 0.0f, -1.51571f, -71.37645f},
                {"mic row 0", mic.rows[0], 0.28641f, 4.7561f, 26.13887f, 130.56062f}});
}

// Checks rows and values of the same three tables, which ties the stored coefficients to what the
// evaluated curves return.
TEST(StatedAmpCurves, BVWrennet57) {
    const auto& t1 = tables::kBVWrennet57Triode1Curve;
    const auto& t2 = tables::kBVWrennet57Triode2Curve;
    const auto& power = tables::kBVWrennet57PowerTubeCurve;
    // Each table is sampled in the middle and at its last two rows, which serve input below and
    // above the range. In triode 1 row 50 and triode 2 row 125 the fourth coefficient is the value
    // at 0: 0 and -0.000256906, the same rest values that the curves below must return.
    expectRows({{"triode 1 row 50", t1.rows[50], -2.27374e-13f, 1.94963e-14f, -28.8847f, 0.0f},
                {"triode 1 row 99", t1.rows[99], 0.0f, 0.0f, -0.612799f, 97.2381f},
                {"triode 1 row 100", t1.rows[100], 0.0f, 0.0f, -1.45557f, -89.2213f},
                {"triode 2 row 125", t2.rows[125], -1.71242f, 0.210668f, -11.3651f, -0.000256906f},
                {"triode 2 row 249", t2.rows[249], 0.0f, 0.0f, -0.554067f, 46.4866f},
                {"triode 2 row 250", t2.rows[250], 0.0f, 0.0f, -0.258253f, -54.7193f},
                {"power row 37", power.rows[37], 0.0121061f, 0.160182f, 0.211994f, 1.22644f},
                {"power row 74", power.rows[74], 0.0f, 0.0f, 0.00252649f, 5.91162f},
                {"power row 75", power.rows[75], 0.0f, 0.0f, -0.0194877f, -5.6805f}});
    const Curves curves{{"triode 1", doubleSpline(t1)}, {"triode 2", doubleSpline(t2)}, {"power", doubleSpline(power)}};
    // The outer points of triode 1 can be worked out from its end rows: 97.2381 + 0.612799 *
    // 8.9596 = 102.7285 and -89.2213 - 1.45557 * 9.167 = -102.5645. For the power curve, -5.6805 -
    // 0.0194877 * 37.17 gives -6.4049, stated as -6.405.
    expectStated(curves, {
                             {"triode 1", -8.9596, 102.7285, 5e-5},
                             {"triode 1", 0.0, 0.0, 5e-7},
                             {"triode 1", 9.167, -102.5645, 5e-5},
                             {"triode 2", -12.731591842591577, 53.5407, 5e-5},
                             {"triode 2", 0.0, -0.000256906, 5e-10},
                             {"triode 2", 12.576450506139436, -57.9673, 5e-5},
                             {"power", -48.28, 5.790, 0.0005},
                             {"power", 0.0, 0.0, 5e-7},
                             {"power", 37.17, -6.405, 0.0005},
                         });
}

TEST(StatedAmpCurves, Morvel57RestsWhereItsStagesRemoveIt) {
    // Each stage's curve (times its scale) at its resting input 2b/a + 1 is the output offset it
    // subtracts. Preamp 1 runs the shared preamp triode, preamp 2 and driver 1 the stated Morvel57 rows.
    const auto stated = [](const float (*rows)[4], const float* breakpoints, float scale) {
        // Takes rows, breakpoints and scale apart instead of a fitted table, because one set of
        // rows serves two stages with different scales.
        auto curve = std::make_shared<PiecewiseCubic>(rows, breakpoints, scale, 1.0f);
        return Curve{[curve](double x) { return static_cast<double>(curve->calc(static_cast<float>(x))); }, nullptr};
    };
    // Preamp 2 and driver 1 share rows and breakpoints and differ in scale, 0.668344 against
    // 0.944061. Driver 2 and the outputs come as fitted tables and are read with the cubic in
    // double, so swapping the builders would change what is tested.
    const Curves curves{
        {"preamp 1", stated(tables::kPreampTriodeCurveRows, tables::kPreampTriodeCurveBreakpoints, 0.944061f)},
        {"preamp 2", stated(tables::kMorvel57TriodeCurveRows, tables::kMorvel57TriodeCurveBreakpoints, 0.668344f)},
        {"driver 1", stated(tables::kMorvel57TriodeCurveRows, tables::kMorvel57TriodeCurveBreakpoints, 0.944061f)},
        {"driver 2", piecewisePrecise(tables::kMorvel57Driver2Curve)},
        {"output A", piecewisePrecise(tables::kMorvel57OutputACurve)},
        {"output B", piecewisePrecise(tables::kMorvel57OutputBCurve)}};
    // Dividing by the scale shows the shared rows at work: 0.165321 / 0.668344 is about 0.2474 at
    // 0.6049, and 0.158403 / 0.944061 about 0.1678 at 0.6401, lower because the curve falls. Both
    // outputs are read at one bias, yet have different offsets, 0.594016 and 0.578981, so their
    // constants must not be exchanged.
    expectStated(curves, {
                             {"preamp 1", 0.5061728, 0.05348, 5e-6},
                             {"preamp 2", 0.6049383, 0.165321, 5e-7},
                             {"driver 1", 0.6401067, 0.158403, 5e-7},
                             {"driver 2", 0.8679086, -0.631535, 5e-7},
                             {"output A", 0.179455, 0.594016, 5e-7},
                             {"output B", 0.179455, 0.578981, 5e-7},
                         });
}

// Six curves read in double. Their map keys repeat the table names, so a failure message names the
// table directly.
TEST(StatedAmpCurves, HiwattDR103CanMod) {
    const Curves curves{{"kHiwattDR103CanModBrightCurve", doubleSpline(tables::kHiwattDR103CanModBrightCurve)},
                        {"kHiwattDR103CanModNormalCurve", doubleSpline(tables::kHiwattDR103CanModNormalCurve)},
                        {"kHiwattDR103CanModThirdCurve", doubleSpline(tables::kHiwattDR103CanModThirdCurve)},
                        {"kHiwattDR103CanModPowerACurve", doubleSpline(tables::kHiwattDR103CanModPowerACurve)},
                        {"kHiwattDR103CanModPowerBCurve", doubleSpline(tables::kHiwattDR103CanModPowerBCurve)},
                        {"kHiwattDR103CanModPowerDCurve", doubleSpline(tables::kHiwattDR103CanModPowerDCurve)}};
    // The curves have a low point, rest, a high point and the slope at 0. Several are strongly
    // lopsided: the normal curve reaches 28.872 at -5.4901 but -234.41 at 5.926. Power B is the
    // one that rises, with a slope of 39.32, while the other five fall.
    expectStated(curves, {
                             {"kHiwattDR103CanModBrightCurve", -3.9202, 92.016, 0.0005},
                             {"kHiwattDR103CanModBrightCurve", 0.0, -0.000601, 5e-07},
                             {"kHiwattDR103CanModBrightCurve", 3.5956, -170.27, 0.005},
                             {"kHiwattDR103CanModBrightCurve", 0.0, -70.21, 0.005, true},
                             {"kHiwattDR103CanModNormalCurve", -5.4901, 28.872, 0.0005},
                             {"kHiwattDR103CanModNormalCurve", 0.0, 0.0083308, 5e-08},
                             {"kHiwattDR103CanModNormalCurve", 5.926, -234.41, 0.005},
                             {"kHiwattDR103CanModNormalCurve", 0.0, -46.56, 0.005, true},
                             {"kHiwattDR103CanModThirdCurve", -6.8768, 93.815, 0.0005},
                             {"kHiwattDR103CanModThirdCurve", 0.0, -0.0021569, 5e-08},
                             {"kHiwattDR103CanModThirdCurve", 6.7678, -134.54, 0.005},
                             {"kHiwattDR103CanModThirdCurve", 0.0, -28.89, 0.005, true},
                             {"kHiwattDR103CanModPowerACurve", -8.4834, 82.417, 0.0005},
                             {"kHiwattDR103CanModPowerACurve", 0.0, 0.000115, 5e-07},
                             {"kHiwattDR103CanModPowerACurve", 8.5432, -88.072, 0.0005},
                             {"kHiwattDR103CanModPowerACurve", 0.0, -21.18, 0.005, true},
                             {"kHiwattDR103CanModPowerBCurve", -11.581, -175.49, 0.005},
                             {"kHiwattDR103CanModPowerBCurve", 0.0, -0.0068, 5e-05},
                             {"kHiwattDR103CanModPowerBCurve", 8.6147, 137.34, 0.005},
                             {"kHiwattDR103CanModPowerBCurve", 0.0, 39.32, 0.005, true},
                             {"kHiwattDR103CanModPowerDCurve", -55.877, 462.94, 0.005},
                             {"kHiwattDR103CanModPowerDCurve", 0.0, -0.00077, 5e-06},
                             {"kHiwattDR103CanModPowerDCurve", 55.471, -462.89, 0.005},
                             {"kHiwattDR103CanModPowerDCurve", 0.0, -13.44, 0.005, true},
                         });
}

// Seventeen curves read in floats: a driver, a splitter pair, a tube pair and the blue, green and
// red groups. No slopes are stated here; the shape is held by points on both sides of 0.
TEST(StatedAmpCurves, Kdz100S) {
    const Curves curves{{"kKdz100SDriverCurve", floatSpline(tables::kKdz100SDriverCurve)},
                        {"kKdz100SSplitterCurveA", floatSpline(tables::kKdz100SSplitterCurveA)},
                        {"kKdz100SSplitterCurveB", floatSpline(tables::kKdz100SSplitterCurveB)},
                        {"kKdz100STubeCurveA", floatSpline(tables::kKdz100STubeCurveA)},
                        {"kKdz100STubeCurveB", floatSpline(tables::kKdz100STubeCurveB)},
                        {"kKdz100SBlueCurveP1", floatSpline(tables::kKdz100SBlueCurveP1)},
                        {"kKdz100SBlueCurveP2", floatSpline(tables::kKdz100SBlueCurveP2)},
                        {"kKdz100SBlueCurveP3", floatSpline(tables::kKdz100SBlueCurveP3)},
                        {"kKdz100SBlueCurveP4", floatSpline(tables::kKdz100SBlueCurveP4)},
                        {"kKdz100SGreenCurveG1", floatSpline(tables::kKdz100SGreenCurveG1)},
                        {"kKdz100SGreenCurveG2", floatSpline(tables::kKdz100SGreenCurveG2)},
                        {"kKdz100SGreenCurveG3", floatSpline(tables::kKdz100SGreenCurveG3)},
                        {"kKdz100SRedCurveR2", floatSpline(tables::kKdz100SRedCurveR2)},
                        {"kKdz100SRedCurveR3", floatSpline(tables::kKdz100SRedCurveR3)},
                        {"kKdz100SRedCurveR4", floatSpline(tables::kKdz100SRedCurveR4)},
                        {"kKdz100SRedCurveR5", floatSpline(tables::kKdz100SRedCurveR5)},
                        {"kKdz100SRedCurveR6", floatSpline(tables::kKdz100SRedCurveR6)}};
    // Rest values show how the digits set the tolerance: 0.00 is held to 0.005, the splitters' 0.0
    // to 0.05, and R6 with -0.0095 to 5e-05. R3 and R4 do not pass through 0, resting at 0.434 and
    // -0.497. Ranges differ a lot, from about 6 for G1 to about 120 for R6, so an x taken from one
    // curve may lie far outside another.
    expectStated(curves, {
                             {"kKdz100SDriverCurve", -8.0, 36.7, 0.05},
                             {"kKdz100SDriverCurve", 0.0, 0.0007, 5e-05},
                             {"kKdz100SDriverCurve", 1.6, -26.3, 0.05},
                             {"kKdz100SDriverCurve", 3.2, -55.5, 0.05},
                             {"kKdz100SDriverCurve", 8.0, -106.5, 0.05},
                             {"kKdz100SSplitterCurveA", -10.0, 87.2, 0.05},
                             {"kKdz100SSplitterCurveA", -2.0, 41.9, 0.05},
                             {"kKdz100SSplitterCurveA", 0.0, 0.0, 0.05},
                             {"kKdz100SSplitterCurveA", 2.0, -41.6, 0.05},
                             {"kKdz100SSplitterCurveA", 10.0, -91.4, 0.05},
                             {"kKdz100SSplitterCurveB", -10.0, -89.9, 0.05},
                             {"kKdz100SSplitterCurveB", -2.0, -43.3, 0.05},
                             {"kKdz100SSplitterCurveB", 0.0, 0.0, 0.05},
                             {"kKdz100SSplitterCurveB", 2.0, 42.5, 0.05},
                             {"kKdz100SSplitterCurveB", 10.0, 88.5, 0.05},
                             {"kKdz100STubeCurveA", -75.0, -0.012, 0.0005},
                             {"kKdz100STubeCurveA", 0.0, -4.92, 0.005},
                             {"kKdz100STubeCurveA", 30.0, -23.1, 0.05},
                             {"kKdz100STubeCurveA", 75.0, -56.0, 0.05},
                             {"kKdz100STubeCurveB", -75.0, 0.012, 0.0005},
                             {"kKdz100STubeCurveB", 0.0, 6.08, 0.005},
                             {"kKdz100STubeCurveB", 30.0, 25.9, 0.05},
                             {"kKdz100STubeCurveB", 75.0, 56.0, 0.05},
                             {"kKdz100SBlueCurveP1", -1.2, 69.2, 0.05},
                             {"kKdz100SBlueCurveP1", 0.0, 0.00, 0.005},
                             {"kKdz100SBlueCurveP1", 1.2, -66.4, 0.05},
                             {"kKdz100SBlueCurveP1", 2.4, -81.5, 0.05},
                             {"kKdz100SBlueCurveP1", 6.0, -98.2, 0.05},
                             {"kKdz100SBlueCurveP2", -4.8, 47.9, 0.05},
                             {"kKdz100SBlueCurveP2", -1.2, 31.9, 0.05},
                             {"kKdz100SBlueCurveP2", 0.0, 0.00, 0.005},
                             {"kKdz100SBlueCurveP2", 1.2, -37.5, 0.05},
                             {"kKdz100SBlueCurveP2", 2.4, -54.4, 0.05},
                             {"kKdz100SBlueCurveP2", 6.0, -66.0, 0.05},
                             {"kKdz100SBlueCurveP3", -4.0, 56.3, 0.05},
                             {"kKdz100SBlueCurveP3", 0.0, 0.00, 0.005},
                             {"kKdz100SBlueCurveP3", 4.0, -56.3, 0.05},
                             {"kKdz100SBlueCurveP3", 8.0, -69.2, 0.05},
                             {"kKdz100SBlueCurveP3", 20.0, -81.9, 0.05},
                             {"kKdz100SBlueCurveP4", -6.0, 18.7, 0.05},
                             {"kKdz100SBlueCurveP4", 0.0, 0.00, 0.005},
                             {"kKdz100SBlueCurveP4", 6.0, -20.5, 0.05},
                             {"kKdz100SGreenCurveG1", -1.2, 63.2, 0.05},
                             {"kKdz100SGreenCurveG1", 0.0, 0.00, 0.005},
                             {"kKdz100SGreenCurveG1", 1.2, -59.3, 0.05},
                             {"kKdz100SGreenCurveG1", 2.4, -78.6, 0.05},
                             {"kKdz100SGreenCurveG1", 6.0, -109.6, 0.05},
                             {"kKdz100SGreenCurveG2", -2.0, 74.4, 0.05},
                             {"kKdz100SGreenCurveG2", 0.0, 0.00, 0.005},
                             {"kKdz100SGreenCurveG2", 2.0, -80.7, 0.05},
                             {"kKdz100SGreenCurveG2", 4.0, -97.3, 0.05},
                             {"kKdz100SGreenCurveG2", 10.0, -124.8, 0.05},
                             {"kKdz100SGreenCurveG3", -12.0, 43.5, 0.05},
                             {"kKdz100SGreenCurveG3", 0.0, 0.00, 0.005},
                             {"kKdz100SGreenCurveG3", 12.0, -46.7, 0.05},
                             {"kKdz100SGreenCurveG3", 24.0, -76.5, 0.05},
                             {"kKdz100SGreenCurveG3", 60.0, -103.1, 0.05},
                             {"kKdz100SRedCurveR2", -1.2, 60.2, 0.05},
                             {"kKdz100SRedCurveR2", 0.0, -0.011, 0.0005},
                             {"kKdz100SRedCurveR2", 1.2, -60.7, 0.05},
                             {"kKdz100SRedCurveR2", 2.4, -71.1, 0.05},
                             {"kKdz100SRedCurveR2", 6.0, -81.0, 0.05},
                             {"kKdz100SRedCurveR3", -18.8, 49.2, 0.05},
                             {"kKdz100SRedCurveR3", -9.8, 37.5, 0.05},
                             {"kKdz100SRedCurveR3", 0.0, 0.434, 0.0005},
                             {"kKdz100SRedCurveR3", 8.1, -44.2, 0.05},
                             {"kKdz100SRedCurveR3", 17.1, -70.2, 0.05},
                             {"kKdz100SRedCurveR3", 44.0, -76.8, 0.05},
                             {"kKdz100SRedCurveR4", -1.16, 68.8, 0.05},
                             {"kKdz100SRedCurveR4", 0.0, -0.497, 0.0005},
                             {"kKdz100SRedCurveR4", 0.86, -52.4, 0.05},
                             {"kKdz100SRedCurveR4", 1.87, -76.8, 0.05},
                             {"kKdz100SRedCurveR4", 4.9, -102.0, 0.05},
                             {"kKdz100SRedCurveR5", -63.3, 114.5, 0.05},
                             {"kKdz100SRedCurveR5", -24.3, 77.0, 0.05},
                             {"kKdz100SRedCurveR5", 0.0, 0.006, 0.0005},
                             {"kKdz100SRedCurveR5", 14.7, -51.6, 0.05},
                             {"kKdz100SRedCurveR5", 27.7, -85.0, 0.05},
                             {"kKdz100SRedCurveR5", 66.7, -112.5, 0.05},
                             {"kKdz100SRedCurveR6", -118.5, 21.2, 0.05},
                             {"kKdz100SRedCurveR6", -46.9, 10.9, 0.05},
                             {"kKdz100SRedCurveR6", 0.0, -0.0095, 5e-05},
                             {"kKdz100SRedCurveR6", 48.6, -11.3, 0.05},
                             {"kKdz100SRedCurveR6", 120.2, -24.5, 0.05},
                         });
}

// Mixes two kinds of table: the splitters, stages and driver are splines read in double, while the
// tube pair is piecewise with end rows and read in floats.
TEST(StatedAmpCurves, DiezelVh4Ch3) {
    const Curves curves{{"kVh4Ch3SplitterCurveA", doubleSpline(tables::kVh4Ch3SplitterCurveA)},
                        {"kVh4Ch3SplitterCurveB", doubleSpline(tables::kVh4Ch3SplitterCurveB)},
                        {"kVh4Ch3TubeCurveA", piecewiseWithEnds(tables::kVh4Ch3TubeCurveA)},
                        {"kVh4Ch3TubeCurveB", piecewiseWithEnds(tables::kVh4Ch3TubeCurveB)},
                        {"kVh4Ch3Stage1Curve", doubleSpline(tables::kVh4Ch3Stage1Curve)},
                        {"kVh4Ch3Stage2Curve", doubleSpline(tables::kVh4Ch3Stage2Curve)},
                        {"kVh4Ch3Stage3Curve", doubleSpline(tables::kVh4Ch3Stage3Curve)},
                        {"kVh4Ch3DriverCurve", doubleSpline(tables::kVh4Ch3DriverCurve)}};
    // The long x values, such as -3.5012881404023974, are rounded to float by the builder. The
    // tubes rest at -4.5846 and 7.6199, which do not cancel but leave about 3.0353 in the pair's
    // sum; that remainder is checked more closely in the test that follows.
    expectStated(curves, {
                             {"kVh4Ch3SplitterCurveA", -3.5012881404023974, 35.5, 0.05},
                             {"kVh4Ch3SplitterCurveA", 0.0, 0.0046, 5e-05},
                             {"kVh4Ch3SplitterCurveA", 1.7, -29.7, 0.05},
                             {"kVh4Ch3SplitterCurveA", 4.3, -68.7, 0.05},
                             {"kVh4Ch3SplitterCurveA", 6.896487674677266, -83.3, 0.05},
                             {"kVh4Ch3SplitterCurveB", -3.4995191295448915, -23.3, 0.05},
                             {"kVh4Ch3SplitterCurveB", 0.0, 0.0002, 5e-05},
                             {"kVh4Ch3SplitterCurveB", 1.56, 20.1, 0.05},
                             {"kVh4Ch3SplitterCurveB", 4.09, 48.2, 0.05},
                             {"kVh4Ch3SplitterCurveB", 6.616854369606345, 57.35, 0.005},
                             {"kVh4Ch3TubeCurveA", -15.0, -1.32, 0.005},
                             {"kVh4Ch3TubeCurveA", 0.0, -4.5846, 5e-05},
                             {"kVh4Ch3TubeCurveA", 25.0, -20.5, 0.05},
                             {"kVh4Ch3TubeCurveA", 55.0, -51.0, 0.05},
                             {"kVh4Ch3TubeCurveB", -15.0, 2.41, 0.005},
                             {"kVh4Ch3TubeCurveB", 0.0, 7.6199, 5e-05},
                             {"kVh4Ch3TubeCurveB", 25.0, 27.1, 0.05},
                             {"kVh4Ch3TubeCurveB", 55.0, 54.1, 0.05},
                             {"kVh4Ch3Stage1Curve", -7.893269, 49.8, 0.05},
                             {"kVh4Ch3Stage1Curve", 0.0, -0.0027, 5e-05},
                             {"kVh4Ch3Stage1Curve", 0.585, -17.0, 0.05},
                             {"kVh4Ch3Stage1Curve", 4.82, -147.9, 0.05},
                             {"kVh4Ch3Stage1Curve", 9.062376, -253.86, 0.005},
                             {"kVh4Ch3Stage2Curve", -16.088, 106, 0.5},
                             {"kVh4Ch3Stage2Curve", -1.95, 42.6, 0.05},
                             {"kVh4Ch3Stage2Curve", 0.0, -0.0024, 5e-05},
                             {"kVh4Ch3Stage2Curve", 5.12, -73.5, 0.05},
                             {"kVh4Ch3Stage2Curve", 12.19, -93.8, 0.05},
                             {"kVh4Ch3Stage3Curve", -5.0, 82.2, 0.05},
                             {"kVh4Ch3Stage3Curve", -2.09, 75.0, 0.05},
                             {"kVh4Ch3Stage3Curve", 0.0, 0.012, 0.0005},
                             {"kVh4Ch3Stage3Curve", 0.82, -43.6, 0.05},
                             {"kVh4Ch3Stage3Curve", 3.73, -119, 0.5},
                             {"kVh4Ch3DriverCurve", -5.816, 85.3, 0.05},
                             {"kVh4Ch3DriverCurve", -2.42, 81.5, 0.05},
                             {"kVh4Ch3DriverCurve", 0.0, 0.0005, 5e-05},
                             {"kVh4Ch3DriverCurve", 0.98, -51.7, 0.05},
                             {"kVh4Ch3DriverCurve", 4.38, -118, 0.5},
                             {"kVh4Ch3DriverCurve", 7.784, -124.10, 0.005},
                         });
}

// DiezelVh4Ch3, JCM800BVS and Jubilee run one pair of power tubes: MarshallPlexi's phase curves, whose
// rows are stated in full. Each power amp subtracts the pair's output at rest, as its own halves feed it:
// JCM800BVS's phase splitter rests at 0.0069033 and 0.00045 (the float sum comes within half a step of
// 3.033304), Jubilee's at 0 (3.03525).
TEST(StatedAmpCurves, SharedPowerTubesAndTheirRests) {
    // Compares all forty coefficients of each tube curve with the shared phase rows. The amps that
    // use these rows depend on this match, so an edit to one table has to be made in the other
    // too.
    for (int k = 0; k < 10; ++k) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(tables::kVh4Ch3TubeCurveA.rows[k][i], tables::kMarshallPlexiPhaseCurveARows[k][i]) << k << " " << i;
            EXPECT_EQ(tables::kVh4Ch3TubeCurveB.rows[k][i], tables::kMarshallPlexiPhaseCurveBRows[k][i]) << k << " " << i;
        }
    }
    // Returns the evaluator itself rather than a Curve, so the sums below can be formed in float
    // without a detour through double.
    const auto tube = [](const tables::FittedPiecewiseCubic<10>& c) {
        return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo, c.hi);
    };
    const PiecewiseCubic tubeA = tube(tables::kVh4Ch3TubeCurveA), tubeB = tube(tables::kVh4Ch3TubeCurveB);
    // The splitters are read in double and their outputs stored as floats.
    const float bvsA = static_cast<float>(doubleSpline(tables::kJCM800BVSSplitterCurveA)(0.0));
    // The splitter is evaluated in double and rounded once to float before it reaches the tube.
    // Keeping the double would move the tube's input slightly and could change the last digit of
    // the sum.
    const float bvsB = static_cast<float>(doubleSpline(tables::kJCM800BVSSplitterCurveB)(0.0));
    const float bvsRest = tubeA.calcWithEnds(bvsA) + tubeB.calcWithEnds(bvsB);
    // Floats near 3.03 are 2^-22, about 2.4e-7, apart, so 5e-7 allows roughly two steps.
    EXPECT_NEAR(bvsRest, 3.033304f, 5e-7);
    const PiecewiseCubic jubileeA = tube(tables::kJubileeSplitterCurveA), jubileeB = tube(tables::kJubileeSplitterCurveB);
    // All four curves are read in float, splitter first and tube second. Unlike the pair above,
    // these splitters are piecewise tables with end rows, so no conversion from double takes
    // place.
    const float jubileeRest =
        tubeA.calcWithEnds(jubileeA.calcWithEnds(0.0f)) + tubeB.calcWithEnds(jubileeB.calcWithEnds(0.0f));
    // Here the tubes are driven from 0, and the sum agrees with -4.5846 + 7.6199 = 3.0353 from
    // their separate rest values. The JCM800BVS sum is lower by about 0.002 because its splitters
    // rest slightly above 0.
    EXPECT_NEAR(jubileeRest, 3.03525f, 5e-6);
}

// Eight spline curves read in floats: four preamp curves, a driver pair and a power pair.
TEST(StatedAmpCurves, OrangeRockerverb50MKIII) {
    const Curves curves{{"kOrangeRockerverbPreampCurve1", floatSpline(tables::kOrangeRockerverbPreampCurve1)},
                        {"kOrangeRockerverbPreampCurve2", floatSpline(tables::kOrangeRockerverbPreampCurve2)},
                        {"kOrangeRockerverbPreampCurve3", floatSpline(tables::kOrangeRockerverbPreampCurve3)},
                        {"kOrangeRockerverbPreampCurve4", floatSpline(tables::kOrangeRockerverbPreampCurve4)},
                        {"kOrangeRockerverbDriverCurve1", floatSpline(tables::kOrangeRockerverbDriverCurve1)},
                        {"kOrangeRockerverbDriverCurve2", floatSpline(tables::kOrangeRockerverbDriverCurve2)},
                        {"kOrangeRockerverbPowerCurve1", floatSpline(tables::kOrangeRockerverbPowerCurve1)},
                        {"kOrangeRockerverbPowerCurve2", floatSpline(tables::kOrangeRockerverbPowerCurve2)}};
    // For the preamp curves the entries give end points and the slope at 0, but no value at 0; the
    // driver and power curves state both. Driver curve 2 rises where driver curve 1 falls, with
    // slopes of 14.63 and -15.47. The entries at 8.0 depend on the spline following its end row
    // above the range instead of holding the last value.
    expectStated(curves, {
                             {"kOrangeRockerverbPreampCurve1", -2.25, 86.56, 0.005},
                             {"kOrangeRockerverbPreampCurve1", 0.0, -61.45, 0.005, true},
                             {"kOrangeRockerverbPreampCurve2", -2.0, 89.42, 0.005},
                             {"kOrangeRockerverbPreampCurve2", 0.0, -63.73, 0.005, true},
                             {"kOrangeRockerverbPreampCurve3", -2.5, 92.28, 0.005},
                             {"kOrangeRockerverbPreampCurve3", 0.0, -59.97, 0.005, true},
                             {"kOrangeRockerverbPreampCurve4", -6.640625, 48.79, 0.005},
                             {"kOrangeRockerverbPreampCurve4", 8.5, -84.06, 0.005},
                             {"kOrangeRockerverbPreampCurve4", 0.0, -13.88, 0.005, true},
                             {"kOrangeRockerverbDriverCurve1", -13.076, 47.85, 0.005},
                             {"kOrangeRockerverbDriverCurve1", 0.0, -0.0606, 5e-05},
                             {"kOrangeRockerverbDriverCurve1", 10.085, -60.25, 0.005},
                             {"kOrangeRockerverbDriverCurve1", 0.0, -15.47, 0.005, true},
                             {"kOrangeRockerverbDriverCurve2", -13.076, -45.03, 0.005},
                             {"kOrangeRockerverbDriverCurve2", 0.0, -0.0776, 5e-05},
                             {"kOrangeRockerverbDriverCurve2", 10.085, 48.79, 0.005},
                             {"kOrangeRockerverbDriverCurve2", 0.0, 14.63, 0.005, true},
                             {"kOrangeRockerverbPowerCurve1", -50.0, -0.0043, 5e-05},
                             {"kOrangeRockerverbPowerCurve1", 0.0, -6.214, 0.0005},
                             {"kOrangeRockerverbPowerCurve1", 50.0, -63.35, 0.005},
                             {"kOrangeRockerverbPowerCurve1", 0.0, -0.694, 0.0005, true},
                             {"kOrangeRockerverbPowerCurve2", -50.0, 0.0043, 5e-05},
                             {"kOrangeRockerverbPowerCurve2", 0.0, 6.145, 0.0005},
                             {"kOrangeRockerverbPowerCurve2", 50.0, 63.74, 0.005},
                             {"kOrangeRockerverbPowerCurve2", 0.0, 0.704, 0.0005, true},
                             // The values at the top of the first three preamp curves, -155.0, -206.0 and
                             // -212.1 to one place, are those of their stated rows above the range.
                             {"kOrangeRockerverbPreampCurve1", 8.0, -155.0, 0.05},
                             {"kOrangeRockerverbPreampCurve2", 8.0, -206.0, 0.05},
                             {"kOrangeRockerverbPreampCurve3", 8.0, -212.1, 0.05},
                         });
}

// The fourth stage is read in double and the other four curves in floats; the next test uses the
// same widened rows for the antiderivatives of that stage.
TEST(StatedAmpCurves, SLO100) {
    const Curves curves{{"kSLO100Stage1Curve", floatSpline(tables::kSLO100Stage1Curve)},
                        {"kSLO100Stage2Curve", floatSpline(tables::kSLO100Stage2Curve)},
                        {"kSLO100Stage3Curve", floatSpline(tables::kSLO100Stage3Curve)},
                        {"kSLO100Stage4Curve", doubleSpline(tables::kSLO100Stage4Curve)},
                        {"kSLO100PowerCurve", floatSpline(tables::kSLO100PowerCurve)}};
    // Stage 3 is nearly straight around 0, about -1.59 per unit, and bends late: at 80 it gives
    // -104.6, where a straight line would give about -127. The power curve is the one that rises,
    // by about 12 per unit up to 3, and is almost flat beyond 4 on either side.
    expectStated(curves, {
                             {"kSLO100Stage1Curve", -2.0, 86.5, 0.05},
                             {"kSLO100Stage1Curve", -1.0, 57.3, 0.05},
                             {"kSLO100Stage1Curve", -0.5, 30.0, 0.05},
                             {"kSLO100Stage1Curve", 0.0, 0.0, 0.05},
                             {"kSLO100Stage1Curve", 0.5, -31.9, 0.05},
                             {"kSLO100Stage1Curve", 1.0, -56.1, 0.05},
                             {"kSLO100Stage1Curve", 2.0, -75.6, 0.05},
                             {"kSLO100Stage1Curve", 3.0, -85.2, 0.05},
                             {"kSLO100Stage1Curve", 4.0, -92.7, 0.05},
                             {"kSLO100Stage1Curve", 6.0, -106.0, 0.05},
                             {"kSLO100Stage2Curve", -1.0, 51.9, 0.05},
                             {"kSLO100Stage2Curve", 0.0, 0.035, 0.0005},
                             {"kSLO100Stage2Curve", 1.0, -67.5, 0.05},
                             {"kSLO100Stage2Curve", 2.0, -114.8, 0.05},
                             {"kSLO100Stage2Curve", 3.0, -124.2, 0.05},
                             {"kSLO100Stage2Curve", 4.0, -129.0, 0.05},
                             {"kSLO100Stage2Curve", 5.9, -135.7, 0.05},
                             {"kSLO100Stage3Curve", -20.0, 31.1, 0.05},
                             {"kSLO100Stage3Curve", -10.0, 15.9, 0.05},
                             {"kSLO100Stage3Curve", -1.0, 1.59, 0.005},
                             {"kSLO100Stage3Curve", 0.0, 0.0, 0.05},
                             {"kSLO100Stage3Curve", 1.0, -1.59, 0.005},
                             {"kSLO100Stage3Curve", 10.0, -15.8, 0.05},
                             {"kSLO100Stage3Curve", 20.0, -31.5, 0.05},
                             {"kSLO100Stage3Curve", 40.0, -62.2, 0.05},
                             {"kSLO100Stage3Curve", 80.0, -104.6, 0.05},
                             {"kSLO100Stage3Curve", 108.0, -114.4, 0.05},
                             {"kSLO100Stage4Curve", -2.0, 79.68, 0.005},
                             {"kSLO100Stage4Curve", -1.0, 65.99, 0.005},
                             {"kSLO100Stage4Curve", -0.5, 38.55, 0.005},
                             {"kSLO100Stage4Curve", 0.0, 0.0007, 5e-05},
                             {"kSLO100Stage4Curve", 0.5, -43.58, 0.005},
                             {"kSLO100Stage4Curve", 1.0, -80.22, 0.005},
                             {"kSLO100Stage4Curve", 2.0, -80.81, 0.005},
                             {"kSLO100PowerCurve", -7.0, -46.98, 0.005},
                             {"kSLO100PowerCurve", -4.0, -46.49, 0.005},
                             {"kSLO100PowerCurve", -3.0, -37.27, 0.005},
                             {"kSLO100PowerCurve", -2.0, -24.35, 0.005},
                             {"kSLO100PowerCurve", -1.0, -11.78, 0.005},
                             {"kSLO100PowerCurve", 0.0, 0.473, 0.0005},
                             {"kSLO100PowerCurve", 1.0, 12.57, 0.005},
                             {"kSLO100PowerCurve", 2.0, 24.70, 0.005},
                             {"kSLO100PowerCurve", 3.0, 36.89, 0.005},
                             {"kSLO100PowerCurve", 4.0, 47.75, 0.005},
                             {"kSLO100PowerCurve", 5.0, 48.32, 0.005},
                             {"kSLO100PowerCurve", 7.0, 48.51, 0.005},
                         });
}

// SLO100's end rows, and its fourth triode's antiderivatives (integrated from the low end of its range
// on the rows widened to double, as its stage builds them): the polynomials they continue as below the
// range, each coefficient to its stated digits.
TEST(StatedAmpCurves, SLO100EndRowsAndFourthTriodeAntiderivatives) {
    // In these tables the last row but one serves input below the range and the last row input
    // above it. They agree with the values of the test before: stage 1 at 6 gives -7.758 * 6 -
    // 59.45 = -105.998, stated as -106.0, and the power curve at 7 gives 0.0256 * 7 + 48.33 =
    // 48.5092, stated as 48.51.
    expectRows({
        {"kSLO100Stage1Curve below", tables::kSLO100Stage1Curve.rows[20], 0.0f, 0.0f, 0.0f, 88.85f},
        {"kSLO100Stage1Curve above", tables::kSLO100Stage1Curve.rows[21], 0.0f, 0.0f, -7.758f, -59.45f},
        {"kSLO100Stage2Curve below", tables::kSLO100Stage2Curve.rows[32], 0.0f, 0.0f, 0.0561f, 73.98f},
        {"kSLO100Stage2Curve above", tables::kSLO100Stage2Curve.rows[33], 0.0f, 0.0f, -3.511f, -114.95f},
        {"kSLO100Stage3Curve below", tables::kSLO100Stage3Curve.rows[36], 0.0f, 0.0f, 0.0f, 34.61f},
        {"kSLO100Stage3Curve above", tables::kSLO100Stage3Curve.rows[37], 0.0f, 0.0f, -0.1421f, -99.04f},
        {"kSLO100Stage4Curve below", tables::kSLO100Stage4Curve.rows[254], 0.0f, 0.0f, 0.0f, 79.782745f},
        {"kSLO100Stage4Curve above", tables::kSLO100Stage4Curve.rows[255], 0.0f, 0.0f, 0.0f, -80.811378f},
        {"kSLO100PowerCurve below", tables::kSLO100PowerCurve.rows[52], 0.0f, 0.0f, 0.0068f, -46.93f},
        {"kSLO100PowerCurve above", tables::kSLO100PowerCurve.rows[53], 0.0f, 0.0f, 0.0256f, 48.33f},
    });

    const auto& c = tables::kSLO100Stage4Curve;
    // 256 rows for N = 255, both end rows included. The vector is declared before f1 and f2, so it
    // outlives them, whatever they keep of the pointer handed to them.
    std::vector<CubicSpline<255, double>::Row> rows(256);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < 4; ++k) {
            rows[r][k] = static_cast<double>(c.rows[r][k]);
        }
    }
    const double lo = c.lo, hi = c.hi;
    // Checks the limits first, because they enter the antiderivatives directly: a shifted lo would
    // change the constant terms expected below.
    EXPECT_NEAR(lo, -9.993908, 5e-7);
    EXPECT_NEAR(hi, 9.997957, 5e-7);
    // The first antiderivative is 0 at lo. Below the range the curve is the constant 79.782745, so
    // F1 is 79.782745 * (x + 9.993908), whose constant term is 79.782745 * 9.993908, about
    // 797.3414.
    CubicSplineAD<255, double> f1(rows.data(), lo, hi);
    // The second antiderivative integrates F1 from the same point. Below the range it is 39.891373
    // * (x + 9.993908)^2, which expands to the three stated coefficients: 39.891373, 797.341411
    // and 3984.278327.
    CubicSplineAD2<255, double> f2(rows.data(), lo, hi);
    // The quadratic through three points below the range: x^2, x and constant coefficients.
    struct Beyond {
        const char* what;
        // A base-class pointer lets one loop handle both antiderivatives. It does not own them; f1
        // and f2 are locals that live to the end of the test.
        ICubicSpline<double>* curve;
        double x0;
        // Expected coefficients of a x^2 + b x + c. This c is the constant term and has nothing to
        // do with the table reference of the same name outside the struct.
        double a, b, c;
    };
    const Beyond beyond[] = {
        {"F1 below", &f1, -12.0, 0.0, 79.782745, 797.341411},
        {"F2 below", &f2, -12.0, 39.891373, 797.341411, 3984.278327},
    };
    for (const Beyond& e : beyond) {
        // The step leads away from the range, so the points -12, -14 and -16 all lie below -9.99
        // on one and the same polynomial. A positive step would carry the third point to -8,
        // inside the range, and the fit would mix two rows.
        const double step = -2.0;
        const double x[3] = {e.x0, e.x0 + step, e.x0 + 2.0 * step};
        const double y[3] = {e.curve->calc(x[0]), e.curve->calc(x[1]), e.curve->calc(x[2])};
        // Slope of the chord between two points. For a quadratic it equals a (x0 + x1) + b, which
        // for F2 is 39.891373 * -26 + 797.341411, about -239.834.
        const double d01 = (y[1] - y[0]) / (x[1] - x[0]);
        const double d12 = (y[2] - y[1]) / (x[2] - x[1]);
        // The second divided difference is the leading coefficient. For F2 the chords are about
        // -239.834 and -399.400, and their difference of -159.565 over -4 gives 39.891. For F1
        // both chords are 79.782745, so a comes out as 0.
        const double a = (d12 - d01) / (x[2] - x[0]);
        // Takes the share of a out of the first chord, which leaves the linear coefficient.
        const double b = d01 - a * (x[0] + x[1]);
        EXPECT_NEAR(a, e.a, 5e-7) << e.what;
        EXPECT_NEAR(b, e.b, 5e-7) << e.what;
        // What remains of the first value after the quadratic and linear terms is the constant,
        // which is where the starting point of the integration shows.
        EXPECT_NEAR(y[0] - a * x[0] * x[0] - b * x[0], e.c, 5e-7) << e.what;
    }
}

// Seven curves read in double, followed by two checks of whole chains at rest: the two driver
// curves in series, and inverter plus output tube for each half of the power amp.
TEST(StatedAmpCurves, JTM45) {
    const Curves curves{{"kJTM45InputCurve", doubleSpline(tables::kJTM45InputCurve)},
                        {"kJTM45DriverCurve1", doubleSpline(tables::kJTM45DriverCurve1)},
                        {"kJTM45DriverCurve2", doubleSpline(tables::kJTM45DriverCurve2)},
                        {"kJTM45InverterCurveA", doubleSpline(tables::kJTM45InverterCurveA)},
                        {"kJTM45InverterCurveB", doubleSpline(tables::kJTM45InverterCurveB)},
                        {"kJTM45OutputTubeCurveA", doubleSpline(tables::kJTM45OutputTubeCurveA)},
                        {"kJTM45OutputTubeCurveB", doubleSpline(tables::kJTM45OutputTubeCurveB)}};
    // The input curve's rest value of 5.6621374e-15 is a tiny remainder, yet it is held to 5e-23,
    // half a unit in its eighth figure. Both output tube curves fall, unlike the inverter pair
    // that drives them, where A falls and B rises.
    expectStated(curves, {
                             {"kJTM45InputCurve", -5.0, 145.72, 0.005},
                             {"kJTM45InputCurve", -2.75, 136.18, 0.005},
                             {"kJTM45InputCurve", 0.0, 5.6621374e-15, 5e-23},
                             {"kJTM45InputCurve", 1.75, -73.80, 0.005},
                             {"kJTM45InputCurve", 4.0, -89.27, 0.005},
                             {"kJTM45DriverCurve1", -7.9995559, -8.0001, 5e-05},
                             {"kJTM45DriverCurve1", -4.0, -3.99984, 5e-06},
                             {"kJTM45DriverCurve1", 0.0, -9.39441e-8, 5e-14},
                             {"kJTM45DriverCurve1", 4.0, 1.78348, 5e-06},
                             {"kJTM45DriverCurve1", 8.0004441, 2.04196, 5e-06},
                             {"kJTM45DriverCurve2", -8.0001332, 159.565, 0.0005},
                             {"kJTM45DriverCurve2", -1.26, 51.89, 0.005},
                             {"kJTM45DriverCurve2", 0.0, 6.12192e-5, 5e-11},
                             {"kJTM45DriverCurve2", 0.98667346, -41.69, 0.005},
                             {"kJTM45InverterCurveA", -2.2956823, 12.2528, 5e-05},
                             {"kJTM45InverterCurveA", 0.0, -4.85923e-4, 5e-10},
                             {"kJTM45InverterCurveA", 6.3126633, -42.008, 0.0005},
                             {"kJTM45InverterCurveB", -3.8498979, -19.9786, 5e-05},
                             // 1.70861e-4 to six figures, to the digits of the head's offset.
                             {"kJTM45InverterCurveB", 0.0, 1.7086102e-4, 5e-12},
                             {"kJTM45InverterCurveB", 4.8498974, 31.1873, 5e-05},
                             {"kJTM45OutputTubeCurveA", -85.9368, 321.042, 0.0005},
                             {"kJTM45OutputTubeCurveA", -53.374651, 314.963, 5e-4},
                             // -3.15056e-3 and -7.01452e-3 to six figures, to the digits of the offsets.
                             {"kJTM45OutputTubeCurveA", 0.0, -3.1505649e-3, 5e-11},
                             {"kJTM45OutputTubeCurveA", 11.749649, -68.4858, 5e-05},
                             {"kJTM45OutputTubeCurveB", -85.9363, 321.104, 0.0005},
                             {"kJTM45OutputTubeCurveB", 0.0, -7.0145163e-3, 5e-11},
                             {"kJTM45OutputTubeCurveB", 11.749994, -68.4832, 5e-05},
                             {"kJTM45InverterCurveA", -6.5998943, 35.6375, 5e-5},
                             {"kJTM45InverterCurveA", 10.616874, -75.2282, 5e-5},
                             {"kJTM45InverterCurveB", -8.1998297, -39.8948, 5e-5},
                             {"kJTM45InverterCurveB", 9.1998974, 55.1778, 5e-5},
                             {"kJTM45OutputTubeCurveA", 44.311795, -321.101, 5e-4},
                             {"kJTM45OutputTubeCurveB", 44.311826, -321.039, 5e-4},
                             {"kJTM45OutputTubeCurveB", -53.374269, 314.870, 5e-4},
                         });
    // The driver stage subtracts 6.5156909e-5, the two curves' output for silence (the first curve's
    // output stored as a float).
    EXPECT_NEAR(curves.at("kJTM45DriverCurve2")(static_cast<float>(curves.at("kJTM45DriverCurve1")(0.0))), 6.5156909e-5,
                5e-13);
    // The power amp adds the stated constants after the inverter halves and the output tubes (the head's),
    // in floats: at rest both halves give exactly 0.
    const auto atRest = [&](const char* inverter, float inverterRest, const char* tube, float tubeRest) {
        // The inverter output is rounded to float before its constant is added, and the sum is
        // formed in float. The order of rounding matters, because the result is compared with 0
        // exactly.
        const float drive = static_cast<float>(curves.at(inverter)(0.0)) + inverterRest;
        // The tube is evaluated in double and rounded once, then its constant is added in float.
        // Without that rounding a remainder far below float precision could stay behind and the
        // equality would fail.
        return static_cast<float>(curves.at(tube)(drive)) + tubeRest;
    };
    // The constants have the opposite sign of the rest values they cancel: inverter A rests at
    // -4.85923e-4 and gets a positive constant, inverter B rests at 1.7086102e-4 and gets a
    // negative one.
    EXPECT_EQ(atRest("kJTM45InverterCurveA", 4.85923e-4f, "kJTM45OutputTubeCurveA", 3.1505649e-3f), 0.0f);
    EXPECT_EQ(atRest("kJTM45InverterCurveB", -1.7086102e-4f, "kJTM45OutputTubeCurveB", 7.0145163e-3f), 0.0f);
}

// The push-pull power tubes that Rect2, Jcm800, Kdz3, Quenby and Plexi87 share (their rows are fixed
// and held digit for digit): the power amp subtracts each curve's value at the resting bias, so that value
// must be the output offset of Rect2's stages, -0.111678 and -0.124874.
TEST(StatedAmpCurves, PushPullPowerTubes) {
    const auto tube = [](const tables::Jcm800CurveRows& rows) {
        // Adds the scale and the range of -1..1 to rows that carry neither. The scale belongs to
        // the stated values: 0.995 * 0.841395 = 0.837188, the size of both curves at their ends.
        auto curve = std::make_shared<PiecewiseCubic>(rows, tables::kJcm800CurveBreakpoints, 0.841395f, -1.0f, 1.0f);
        return Curve{[curve](double x) { return static_cast<double>(curve->calc(static_cast<float>(x))); }, nullptr};
    };
    const Curves curves{{"A", tube(tables::kJcm800PowerCurveA)}, {"B", tube(tables::kJcm800PowerCurveB)}};
    // The two tubes are close but not the same: they differ at rest, at plus and minus 0.5, and in
    // the sixth decimal at -1. Exchanging the curves fails this test at rest, where -0.111678 and
    // -0.124874 are held to 5e-7.
    expectStated(curves, {
                             {"A", 0.0, -0.111678, 5e-7},
                             {"B", 0.0, -0.124874, 5e-7},
                             {"A", -1.0, 0.837188, 5e-7},
                             {"A", 1.0, -0.837188, 5e-7},
                             {"B", -1.0, 0.837189, 5e-7},
                             {"B", 1.0, -0.837188, 5e-7},
                             {"A", -0.5, 0.734, 5e-4},
                             {"A", 0.5, -0.724, 5e-4},
                             {"B", -0.5, 0.732, 5e-4},
                             {"B", 0.5, -0.726, 5e-4},
                         });
}

// Each curve's end values, its value and slope at 0; the class-AB output tubes are evaluated in double.
TEST(StatedAmpCurves, MarkIIC) {
    namespace ct = tables::curvetest;
    // The order counts. The range loop further down pairs curves[k] with ranges[k], and the final
    // sum takes the class-A outputs as curves[8] and curves[9], so a new curve may only be
    // inserted if those places are adjusted as well.
    const std::vector<ct::Curve> curves = {
        ct::curveOf("V1", tables::kMarkIICV1Curve),           ct::curveOf("V2", tables::kMarkIICV2Curve),
        ct::curveOf("V3", tables::kMarkIICV3Curve),           ct::curveOf("V4", tables::kMarkIICV4Curve),
        ct::curveOf("V5", tables::kMarkIICV5Curve),           ct::curveOf("V6", tables::kMarkIICV6Curve),
        ct::curveOf("A", tables::kMarkIICPhaseCurveA),        ct::curveOf("B", tables::kMarkIICPhaseCurveB),
        ct::curveOf("C class A", tables::kMarkIICClassAOutputCurveC),
        ct::curveOf("D class A", tables::kMarkIICClassAOutputCurveD),
        ct::preciseCurveOf("C class AB", tables::kMarkIICClassABOutputCurveC),
        ct::preciseCurveOf("D class AB", tables::kMarkIICClassABOutputCurveD)};
    const struct {
        const char* curve;
        double lo, hi;
        // Kept as text rather than numbers, so that trailing zeros survive: "-44.860" states three
        // decimals, which a double could not tell from -44.86. "0" in turn claims no decimals at
        // all.
        const char *atLo, *atZero, *slope, *atHi;
    } stated[] = {
        {"V1", -4, 4, "53.496", "0", "-44.860", "-67.971"},
        {"V2", -12, 12, "77.149", "0", "-47.022", "-153.80"},
        {"V3", -20, 20, "100.64", "0", "-15.066", "-170.45"},
        {"V4", -80, 80, "64.675", "0", "-4.5574", "-244.17"},
        {"V5", -80, 80, "72.811", "0", "-1.5929", "-82.396"},
        {"V6", -150, 150, "129.57", "0", "-2.5396", "-215.09"},
        {"A", -6, 6, "79.999", "0", "-22.160", "-80.115"},
        {"B", -6, 6, "-84.923", "0", "22.528", "78.804"},
        {"C class A", -81.11295, 79.650635, "-0.04937", "-4.621", "-0.17207", "-20.897"},
        {"D class A", -81.11247, 79.651344, "0.049363", "4.401", "0.16678", "20.897"},
        {"C class AB", -120, 120, "-0.039517", "-5.691", "-0.2055", "-53.196"},
        {"D class AB", -120, 120, "0.039503", "5.431", "0.19762", "53.217"},
    };
    std::vector<ct::Stated> values;
    // Turns each row into four entries, three values and one slope, so the twelve curves give
    // forty-eight checks.
    for (const auto& s : stated) {
        values.push_back(ct::value(s.curve, s.lo, s.atLo));
        values.push_back(ct::value(s.curve, 0.0, s.atZero));
        values.push_back(ct::slope(s.curve, 0.0, s.slope));
        values.push_back(ct::value(s.curve, s.hi, s.atHi));
    }
    ct::expectStatedValues(curves, values);
    // The ranges each curve clamps its input to, to the digits they are given in.
    const struct {
        const char* curve;
        float lo, hi;
        // A tolerance of 0.0 turns EXPECT_NEAR into an exact comparison, used for limits that are
        // whole numbers. The class-A limits are given to five decimals and get 5e-6.
        double loFigure, hiFigure, tolerance;
    } ranges[] = {
        {"V1", tables::kMarkIICV1Curve.lo, tables::kMarkIICV1Curve.hi, -4, 4, 0.0},
        {"V2", tables::kMarkIICV2Curve.lo, tables::kMarkIICV2Curve.hi, -12, 12, 0.0},
        {"V3", tables::kMarkIICV3Curve.lo, tables::kMarkIICV3Curve.hi, -20, 20, 0.0},
        {"V4", tables::kMarkIICV4Curve.lo, tables::kMarkIICV4Curve.hi, -80, 80, 0.0},
        {"V5", tables::kMarkIICV5Curve.lo, tables::kMarkIICV5Curve.hi, -80, 80, 0.0},
        {"V6", tables::kMarkIICV6Curve.lo, tables::kMarkIICV6Curve.hi, -150, 150, 0.0},
        {"A", tables::kMarkIICPhaseCurveA.lo, tables::kMarkIICPhaseCurveA.hi, -6, 6, 0.0},
        {"B", tables::kMarkIICPhaseCurveB.lo, tables::kMarkIICPhaseCurveB.hi, -6, 6, 0.0},
        {"C class A", tables::kMarkIICClassAOutputCurveC.lo, tables::kMarkIICClassAOutputCurveC.hi, -81.11295,
         79.65063, 5e-6},
        {"D class A", tables::kMarkIICClassAOutputCurveD.lo, tables::kMarkIICClassAOutputCurveD.hi, -81.11247,
         79.65134, 5e-6},
        {"C class AB", tables::kMarkIICClassABOutputCurveC.lo, tables::kMarkIICClassABOutputCurveC.hi, -120, 120, 0.0},
        {"D class AB", tables::kMarkIICClassABOutputCurveD.lo, tables::kMarkIICClassABOutputCurveD.hi, -120, 120, 0.0},
    };
    // Runs over the ranges and takes the curve at the same position, so both lists must have the
    // same order and the curve list must be at least as long.
    for (std::size_t k = 0; k < std::size(ranges); ++k) {
        const auto& r = ranges[k];
        EXPECT_NEAR(r.lo, r.loFigure, r.tolerance) << r.curve;
        EXPECT_NEAR(r.hi, r.hiFigure, r.tolerance) << r.curve;
        // Past either end the curve holds its end value.
        const ct::Curve& c = curves[k];
        // For V1 this compares the curve at -9 with the curve at -4. Exact equality is right,
        // since a clamped input leads to the same float computation.
        EXPECT_EQ(c.value(r.lo - 5.0f), c.value(r.lo)) << r.curve;
        EXPECT_EQ(c.value(r.hi + 5.0f), c.value(r.hi)) << r.curve;
    }
    // The class-A loop adds 0.21962811 to C(0) + D(0): it cancels them as nearly as floats near 4.5
    // allow (their sum is a multiple of 2^-21).
    EXPECT_NEAR(curves[8].value(0.0f) + curves[9].value(0.0f) + 0.21962811f, 0.0, std::ldexp(1.0, -22));
}

// Every Corvint curve passes through 0 at 0 with its stated slope there; the power tube also states two
// values, the Red chain's fourth triode its peak near -3.
TEST(StatedAmpCurves, Corvint) {
    namespace ct = tables::curvetest;
    // Thirteen curves, named by the chain and stage they serve. The names here must match those in
    // the slope list below, which is what ties a figure to its table.
    const std::vector<ct::Curve> curves = {
        ct::curveOf("power", tables::kCorvintPowerTubeCurve),     ct::curveOf("input", tables::kCorvintInputTriodeCurve),
        ct::curveOf("blue 2", tables::kCorvintBlueStage2Curve),   ct::curveOf("blue 3", tables::kCorvintBlueStage3Curve),
        ct::curveOf("last", tables::kCorvintLastTriodeCurve),     ct::curveOf("green 1", tables::kCorvintGreenStage1Curve),
        ct::curveOf("green 2", tables::kCorvintGreenStage2Curve), ct::curveOf("green 3", tables::kCorvintGreenStage3Curve),
        ct::curveOf("red 2", tables::kCorvintRedStage2Curve),     ct::curveOf("red 3", tables::kCorvintRedStage3Curve),
        ct::curveOf("red 4", tables::kCorvintRedStage4Curve),     ct::curveOf("red 5", tables::kCorvintRedStage5Curve),
        ct::curveOf("red 6", tables::kCorvintRedStage6Curve)};
    // One slope for each of the thirteen curves. The power tube is the one that rises; the triodes
    // all fall, from -61.15 for red 4 to -0.620 for green 3.
    const std::pair<const char*, const char*> slopes[] = {
        {"power", "10.08"},  {"input", "-50.05"},  {"blue 2", "-41.93"}, {"blue 3", "-23.17"}, {"last", "-3.81"},
        {"green 1", "-45.50"}, {"green 2", "-48.93"}, {"green 3", "-0.620"}, {"red 2", "-55.24"}, {"red 3", "-5.58"},
        {"red 4", "-61.15"}, {"red 5", "-4.84"},   {"red 6", "-0.840"}};
    // Starts with the three extra values; the loop then adds a zero and a slope for each curve,
    // making twenty-nine entries.
    std::vector<ct::Stated> stated = {ct::value("power", 0.5, "5.01"), ct::value("power", 2.5, "26.5"),
                                      ct::value("red 4", -3.0, "110.4")};
    for (const auto& s : slopes) {
        // The written zeros matter: seven decimals demand a far closer match than the plain "0"
        // used for other amps, so a small offset at rest is noticed.
        stated.push_back(ct::value(s.first, 0.0, "0.0000000"));
        stated.push_back(ct::slope(s.first, 0.0, s.second));
    }
    ct::expectStatedValues(curves, stated);
    // The range is not symmetric about 0, so neither limit can be derived from the other and both
    // are compared as exact floats.
    EXPECT_EQ(tables::kCorvintBlueStage2Curve.lo, -5.9982905f);
    EXPECT_EQ(tables::kCorvintBlueStage2Curve.hi, 5.9917774f);
}

// A tube stage subtracts its curve's output at its resting bias 2 b / a + 1 (grid span a, resting grid
// b): that output is the offset each amp states for the stage, to the digits it carries.
TEST(StatedAmpCurves, TubeStagesRestAtTheirStatedOffsets) {
    const struct {
        const char* stage;
        // A reference, so each row points to the table itself. The same table can be listed under
        // the amp that borrows it, as with the DR103 curve in the Ac30Tb rows.
        const tables::FittedPiecewiseCubic<8>& curve;
        float span, grid;
        // Text, because the number of digits written here decides the tolerance: "-0.5872850" is
        // held to 5e-8 and "-0.4057" to 5e-5.
        const char* offset;
    } stages[] = {
        {"Dorrick59 preamp 1", tables::kDorrick59PreampStage1Curve, 5.0f, -1.9452f, "0.000142"},
        {"Dorrick59 preamp 2", tables::kDorrick59PreampStage2Curve, 13.0f, -1.27739f, "-0.5872850"},
        {"Dorrick59 preamp 3", tables::kDorrick59PreampStage3Curve, 15.0f, -1.73972f, "-0.1703280"},
        {"Dorrick59 drive A", tables::kDorrick59DriveACurve, 18.0f, -1.7363f, "-0.402294"},
        {"Dorrick59 drive B", tables::kDorrick59DriveBCurve, 18.0f, -1.7363f, "-0.4057"},
        {"Dorrick59 output", tables::kDorrick59OutputCurve, 68.0f, -47.9452f, "0.495808"},
        {"DorrickTVKV preamp 1", tables::kDorrickTVKVPreampStage1Curve, 8.0f, -2.04794f, "0.0856952"},
        {"DorrickTVKV preamp 2", tables::kDorrickTVKVPreampStage2Curve, 8.1f, -2.09931f, "0.0906080"},
        {"Ac30Tb V2", tables::kAc30TbPreampStage2Curve, 14.0f, -1.38013f, "-0.47149"},
        {"Ac30Tb V3 (DR103 preamp 3)", tables::kDR103PreampStage3Curve, 10.0f, -1.27739f, "-0.112527"},
        {"Ac30Tb A", tables::kAc30TbPhaseInverterACurve, 20.0f, -1.24797f, "-0.622953"},
        {"Ac30Tb B", tables::kAc30TbPhaseInverterBCurve, 20.0f, -1.23732f, "-0.640001"},
        {"Ac30Tb C", tables::kAc30TbPowerTubeCCurve, 40.0f, -10.39f, "0.415586"},
        {"Ac30Tb D", tables::kAc30TbPowerTubeDCurve, 40.0f, -10.698f, "0.448216"},
        {"DR103 preamp 2", tables::kDR103PreampStage2Curve, 14.0f, -1.38013f, "-0.353567"},
        {"Wrennet57 preamp 1", tables::kWrennet57PreampStage1Curve, 5.0f, -1.4315f, "0.354793"},
        {"Wrennet57 preamp 2", tables::kWrennet57PreampStage2Curve, 8.0f, -1.38013f, "0.305026"},
        {"Wrennet57 power", tables::kWrennet57PowerStageCurve, 50.0f, -9.43835f, "-0.065384"},
    };
    for (const auto& s : stages) {
        const PiecewiseCubic curve(s.curve.rows, s.curve.breakpoints, s.curve.scale, s.curve.lo, s.curve.hi);
        // Maps a grid from -a to 0 onto the curve's input from -1 to 1. Dorrick59 preamp 1 has 2 *
        // -1.9452 / 5 + 1 = 0.22192, the Wrennet57 power stage 2 * -9.43835 / 50 + 1 = 0.622466.
        // It is computed in float, so the curve is read at a rounded bias.
        const float bias = 2.0f * s.grid / s.span + 1.0f;
        // The factor just above 1 lets a result pass that lies exactly half a unit away, where the
        // rounding of decimal text to double could otherwise tip the comparison.
        EXPECT_NEAR(curve.calc(bias), std::strtod(s.offset, nullptr), tables::curvetest::halfUnitOf(s.offset) * (1 + 1e-9))
            << s.stage;
    }
    // DR103's own telling values of its preamp curves (with their factors) and its lower output tube,
    // whose rows are the stated C103B rows.
    namespace ct = tables::curvetest;
    // P2 and P3 end at opposite values of equal size but stay close to the upper one at 0, as with
    // 0.675922 against 0.704406 for P2. The middle of the input range is therefore far from the
    // middle of the output.
    ct::expectStatedValues({ct::curveOf("P2", tables::kDR103PreampStage2Curve),
                            ct::curveOf("P3", tables::kDR103PreampStage3Curve),
                            ct::curveOf("Ampeg tube", tables::kAmpeg66B15TubeCurve)},
                           {ct::value("P2", -1.0, "0.704406"), ct::value("P2", 0.0, "0.675922"),
                            ct::value("P2", 1.0, "-0.704406"), ct::value("P3", -1.0, "0.498681"),
                            ct::value("P3", 0.0, "0.480092"), ct::value("P3", 1.0, "-0.498681"),
                            ct::value("Ampeg tube", 0.0, "-0.26")});
    // The first triode and the upper output tube are held as constant rows. (At +1 the first triode's rows
    // give -0.665002 exactly, but evaluated in floats as the stage does they give -0.6650025.)
    ct::expectStatedValues(
        {ct::rowsCurveOf("P1", tables::kDR103PreampStage1Rows, tables::kDR103PreampBreakpoints.data(), 0.668344f, -1.0f,
                         1.0f),
         ct::rowsCurveOf("A", tables::kDR103PowerStageARows, tables::kDR103PowerBreakpoints.data(), 0.841395f, -1.0f,
                         1.0f)},
        {ct::value("P1", -1.0, "0.665002"), ct::value("P1", 0.0, "0.506168"),
         ct::value("A", -1.0, "0.837188"), ct::value("A", 0.0, "-0.111678"), ct::value("A", 1.0, "-0.837188")});
    // Output tube B is compared row by row with the shared Jcm800 curve, so the values checked for
    // that curve in the push-pull test hold for this table as well, given the same breakpoints and
    // scale.
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(tables::kDR103PowerStageBRows[k][i], tables::kJcm800PowerCurveB[k][i]) << k << " " << i;
        }
    }
}

// Seven spline curves read in floats: three preamp curves, a driver pair and a power pair.
TEST(StatedAmpCurves, KelderanReverb) {
    const Curves curves{{"kKelderanReverbPreamp1Curve", floatSpline(tables::kKelderanReverbPreamp1Curve)},
                        {"kKelderanReverbPreamp2Curve", floatSpline(tables::kKelderanReverbPreamp2Curve)},
                        {"kKelderanReverbPreamp3Curve", floatSpline(tables::kKelderanReverbPreamp3Curve)},
                        {"kKelderanReverbDriverACurve", floatSpline(tables::kKelderanReverbDriverACurve)},
                        {"kKelderanReverbDriverBCurve", floatSpline(tables::kKelderanReverbDriverBCurve)},
                        {"kKelderanReverbPowerACurve", floatSpline(tables::kKelderanReverbPowerACurve)},
                        {"kKelderanReverbPowerBCurve", floatSpline(tables::kKelderanReverbPowerBCurve)}};
    // The first five curves state a plain 0 at rest, held to 0.5, so near 0 their slopes are the
    // closer check. The power curves rest at -4.3885 and 4.3706, which leaves -0.0179 in their
    // sum, and are practically shut off at -50, where 0.000 is held to 0.0005.
    expectStated(curves, {
                             {"kKelderanReverbPreamp1Curve", -7.2106247, 43.887, 0.0005},
                             {"kKelderanReverbPreamp1Curve", 0.0, 0, 0.5},
                             {"kKelderanReverbPreamp1Curve", 8.1154385, -94.31, 0.005},
                             {"kKelderanReverbPreamp1Curve", 0.0, -43.12, 0.005, true},
                             {"kKelderanReverbPreamp2Curve", -4.303061, 87.308, 0.0005},
                             {"kKelderanReverbPreamp2Curve", 0.0, 0, 0.5},
                             {"kKelderanReverbPreamp2Curve", 4.2252226, -146.59, 0.005},
                             {"kKelderanReverbPreamp2Curve", 0.0, -59.40, 0.005, true},
                             {"kKelderanReverbPreamp3Curve", -3.2377539, 90.436, 0.0005},
                             {"kKelderanReverbPreamp3Curve", 0.0, 0, 0.5},
                             {"kKelderanReverbPreamp3Curve", 3.7227066, -155.84, 0.005},
                             {"kKelderanReverbPreamp3Curve", 0.0, -61.93, 0.005, true},
                             {"kKelderanReverbDriverACurve", -94.948471, 42.676, 0.0005},
                             {"kKelderanReverbDriverACurve", 0.0, 0, 0.5},
                             {"kKelderanReverbDriverACurve", 94.185287, -56.57, 0.005},
                             {"kKelderanReverbDriverACurve", 0.0, -0.975, 0.0005, true},
                             {"kKelderanReverbDriverBCurve", -94.948471, -44.47, 0.005},
                             {"kKelderanReverbDriverBCurve", 0.0, 0, 0.5},
                             {"kKelderanReverbDriverBCurve", 94.185287, 91.52, 0.005},
                             {"kKelderanReverbDriverBCurve", 0.0, 0.9685, 5e-05, true},
                             {"kKelderanReverbPowerACurve", -50.0, 0.000, 0.0005},
                             {"kKelderanReverbPowerACurve", 0.0, -4.3885, 5e-05},
                             {"kKelderanReverbPowerACurve", 50.0, -28.00, 0.005},
                             {"kKelderanReverbPowerACurve", 0.0, -0.4335, 5e-05, true},
                             {"kKelderanReverbPowerBCurve", -50.0, 0.000, 0.0005},
                             {"kKelderanReverbPowerBCurve", 0.0, 4.3706, 5e-05},
                             {"kKelderanReverbPowerBCurve", 50.0, 28.06, 0.005},
                             {"kKelderanReverbPowerBCurve", 0.0, 0.4331, 5e-05, true},
                         });
}

// BVAlcorn's power amp and Alcorn's (the same rows at Alcorn's own output scales). At rest BVAlcorn's
// output tubes give -0.98118 and +0.92926 at 0, which its feedback offset of 0.0519205 cancels. (Alcorn's
// -102.648 for its inverter A at +20 comes from the row above the range rounded to -116.73; the full row,
// -116.7301, gives -102.64852.)
TEST(StatedAmpCurves, BVAlcornAndAlcornPowerAmps) {
    namespace ct = tables::curvetest;
    // Takes the scale as an argument of its own instead of the one stored with the curve, so the
    // same rows can be checked for both amps.
    const auto curve = [](const char* name, const tables::BVAlcornPowerCurve& c, float scale) {
        return ct::rowsCurveOf(name, c.rows, c.breakpoints, scale, c.lo, c.hi, true);
    };
    const auto& a2 = tables::kBVAlcornPowerA2;
    const auto& b2 = tables::kBVAlcornPowerB2;
    // Uses the stored scale, about 0.691. The same rows at 0.8 give -1.13537 and 1.07529 further
    // down, and both pairs of figures have the same ratio, so a change to the rows shows up in
    // both lists.
    ct::expectStatedValues({curve("BVAlcorn A2", a2, a2.scale), curve("BVAlcorn B2", b2, b2.scale)},
                           {ct::value("BVAlcorn A2", 0.0, "-0.98118"), ct::value("BVAlcorn B2", 0.0, "0.92926")});
    // In figures, -0.98118 + 0.92926 = -0.05192, which the offset brings to 0. Five-digit values
    // cannot show this to 1e-6, so the curves are evaluated again here and summed directly.
    EXPECT_NEAR(PiecewiseCubic(PiecewiseCubic::kWithEndRows, a2.rows, a2.breakpoints, a2.scale, a2.lo, a2.hi)
                        .calcWithEnds(0.0f) +
                    PiecewiseCubic(PiecewiseCubic::kWithEndRows, b2.rows, b2.breakpoints, b2.scale, b2.lo, b2.hi)
                        .calcWithEnds(0.0f) +
                    0.0519205,
                0.0, 1e-6);

    // Alcorn's scales, 0.85 for the inverters and 0.8 for the outputs, replace the stored ones.
    // The inverters run in opposite directions, with slopes of -14.114 and 15.368, and the outputs
    // end at equal and opposite values of 12.957.
    ct::expectStatedValues(
        {curve("inverter A", tables::kBVAlcornPowerA1, 0.85f), curve("inverter B", tables::kBVAlcornPowerB1, 0.85f),
         curve("output A", tables::kBVAlcornPowerA2, 0.8f), curve("output B", tables::kBVAlcornPowerB2, 0.8f)},
        {
            ct::value("inverter A", -25.0, "123.225"),
            ct::slope("inverter A", 0.0, "-14.114"),
            ct::value("inverter B", -25.0, "-114.525"),
            ct::value("inverter B", 20.0, "113.637"),
            ct::slope("inverter B", 0.0, "15.368"),
            ct::value("output A", -70.0, "-0.005"),
            ct::value("output A", 0.0, "-1.13537"),
            ct::value("output A", 70.0, "-12.957"),
            ct::value("output B", -70.0, "0.005"),
            ct::value("output B", 0.0, "1.07529"),
            ct::value("output B", 70.0, "12.957"),
        });
}

// Ga15Rvt's curves are held as constant rows; the values they run through.
TEST(StatedAmpCurves, Ga15Rvt) {
    namespace ct = tables::curvetest;
    // These tables carry neither scale nor range, so the lambda supplies a scale of 1 and a range
    // symmetric about 0. The limit has to fit the table: 5 for the triode and the splitter, 80 for
    // the power tubes.
    const auto curve = [](const char* name, const float (*rows)[4], const std::array<float, 8>& breakpoints,
                          float limit) { return ct::rowsCurveOf(name, rows, breakpoints.data(), 1.0f, -limit, limit); };
    // The triode is level at 69.2 from -5 to -1.6 but still falls on the positive side, from -69.5
    // at 1.25 to -123.0 at 5. The power tubes rest at -3.638 and 3.650, so their sum keeps 0.012
    // at rest, while at 80 they are equal and opposite.
    ct::expectStatedValues(
        {curve("triode", tables::kGa15RvtTriodeRows, tables::kGa15RvtTriodeBreakpoints, 5.0f),
         curve("splitter A", tables::kGa15RvtSplitterARows, tables::kGa15RvtSplitterABreakpoints, 5.0f),
         curve("power A", tables::kGa15RvtPowerARows, tables::kGa15RvtPowerABreakpoints, 80.0f),
         curve("power B", tables::kGa15RvtPowerBRows, tables::kGa15RvtPowerBBreakpoints, 80.0f)},
        {
            ct::value("triode", -5.0, "69.2"),
            ct::value("triode", -1.6, "69.2"),
            ct::value("triode", 0.0, "0"),
            ct::value("triode", 1.25, "-69.5"),
            ct::value("triode", 5.0, "-123.0"),
            ct::value("splitter A", -5.0, "14.08"),
            ct::value("splitter A", 0.0, "0"),
            ct::value("splitter A", 5.0, "-32.87"),
            ct::value("power A", 0.0, "-3.638"),
            ct::value("power A", 80.0, "-18.35"),
            ct::value("power B", 0.0, "3.650"),
            ct::value("power B", 80.0, "18.35"),
        });
}

// The Grindel15 tube stages: each curve's input range is the stage's input limit (a sample beyond it
// is evaluated at the limit) and its output scale is the stage's: the four preamp triodes -5..5 x 1,
// -40..40 x 0.50119, -10..10 x 0.56234 and -10..10 x 1, the output tube -20..20 x 1.
TEST(StatedAmpCurves, Grindel15StageRangesAndScales) {
    // One stage and what its table must carry. The limit stands for both ends, as these ranges are
    // symmetric, and the reference ties the case to the table itself.
    struct Case {
        const char* name;
        const tables::FittedPiecewiseCubic<8>& curve;
        float limit;
        float scale;
    };
    const Case cases[] = {
        {"preamp stage 1", tables::kGrindel15PreampStage1Curve, 5.0f, 1.0f},
        {"preamp stage 2", tables::kGrindel15PreampStage2Curve, 40.0f, 0.50119f},
        {"preamp stage 3", tables::kGrindel15PreampStage3Curve, 10.0f, 0.56234f},
        {"preamp stage 4", tables::kGrindel15PreampStage4Curve, 10.0f, 1.0f},
        {"output tube", tables::kGrindel15PowerCurve, 20.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Range and scale are compared as exact floats, since a stage that relies on the curve to
        // limit its input has no second place where a wrong limit would be noticed.
        EXPECT_EQ(c.curve.lo, -c.limit) << c.name;
        EXPECT_EQ(c.curve.hi, c.limit) << c.name;
        EXPECT_EQ(c.curve.scale, c.scale) << c.name;
        const Curve f = piecewise(c.curve);
        // For preamp stage 1 with its limit of 5, this reads the curve at 7.5 and 20 and expects
        // the value at 5. Two distances show that the curve holds its end value instead of
        // continuing along its last row, which could pass unnoticed just past the end.
        for (double beyond : {1.5, 4.0}) {
            // Exact equality: a clamped input reaches the same float computation, so a difference
            // in the last bit would already mean that the input was not limited.
            EXPECT_EQ(f(beyond * c.limit), f(c.limit)) << c.name << " above its range";
            EXPECT_EQ(f(-beyond * c.limit), f(-c.limit)) << c.name << " below its range";
        }
        // Inside the range the curve still moves: the range is where the stage limits.
        EXPECT_NE(f(0.5 * c.limit), f(c.limit)) << c.name;
    }
}

} // namespace
