/*
 * Checks that the double splines inside the amp stages end exactly where their curves do. Each
 * stage is built but never run; its spline ends are copied into a list of cases, beside the same
 * range written as double literals and the float range of the fitted table. One loop then compares
 * them without tolerance, spline against literal in double and literal rounded to float against
 * table, which ties spline and table to one written range.
 */
#include <gtest/gtest.h>

#include "amp/BVWrennet57/BVWrennet57.h"
#include "amp/JCM800BVS/JCM800BVS.h"
#include "amp/MarshallPlexi/MarshallPlexiPreamp.h"
#include "amp/common/DiezelVh4Ch3PowerAmp.h"
#include "amp/common/JTM45PowerAmp.h"
#include "amp/common/JTM45Stages.h"
#include "amp/common/MarshallPlexiPowerAmp.h"
#include "tables/fitted/BVWrennet57Curves.h"
#include "tables/fitted/DiezelVh4Ch3Curves.h"
#include "tables/fitted/JCM800BVSCurves.h"
#include "tables/fitted/JTM45Curves.h"
#include "tables/fitted/MarshallPlexiCurves.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kBlock = 64;

// A double spline as built, the range it must span in double, and its fitted table's float range.
struct RangeCase {
    const char* name;
    double lower, upper;
    double lo, hi;
    float tableLo, tableHi;
};

// A template because splines and tables may differ in type from stage to stage; it needs only
// lower() and upper() on one and lo and hi on the other. The braces fill RangeCase by position, so
// the order here must follow the member order: swapping two doubles would still compile.
template <class Spline, class Table>
RangeCase caseOf(const char* name, const Spline& spline, double lo, double hi, const Table& table) {
    return {name, spline.lower(), spline.upper(), lo, hi, table.lo, table.hi};
}

// Each amp stage's double spline spans its curve's range as a double, not as the float its fitted
// table carries (up to half a float step off); each table was fitted for its range to a float's
// precision, so the double range rounds to the table's.
TEST(DoubleCurveRanges, TheAmpStagesDoubleSplinesSpanTheirRangesInDouble) {
    const DiezelVh4Ch3PowerAmp diezel(kBlock, kRate);
    const MarshallPlexiPowerAmp plexiPower(kBlock, kRate);
    const MarshallPlexiChannel1Stage plexi1(kBlock, kRate);
    const MarshallPlexiChannel2Stage plexi2(kBlock, kRate);
    const MarshallPlexiGainStage plexiGain(kBlock, kRate);
    const JTM45DriverStage jtmDriver(kBlock, kRate);
    const JTM45HeadPowerAmp jtmPower(kBlock, kRate);
    const BVWrennet57Preamp wrennet(kBlock, kRate);
    const JCM800BVSPowerAmp jcm(kBlock, kRate);
    // The literals are not interchangeable between amps. -3.5012881404023974, -3.50128814 and
    // -3.5012881 are three different doubles, so each row needs the digits its own stage was built
    // with.
    const RangeCase cases[] = {
        caseOf("Vh4Ch3 splitter A", diezel.getSplitterCurveA(), -3.5012881404023974, 6.896487674677266,
                   tables::kVh4Ch3SplitterCurveA),
        caseOf("Vh4Ch3 splitter B", diezel.getSplitterCurveB(), -3.4995191295448915, 6.616854369606345,
                   tables::kVh4Ch3SplitterCurveB),
        caseOf("Plexi tube A", plexiPower.getTubeCurveA(), -3.50128814, 6.89648767,
                   tables::kMarshallPlexiPowerTubeCurveA),
        caseOf("Plexi tube B", plexiPower.getTubeCurveB(), -3.49951913, 6.61685437,
                   tables::kMarshallPlexiPowerTubeCurveB),
        caseOf("Plexi channel 1", plexi1.getCurve(), -2.65169341, 2.60634342, tables::kMarshallPlexiChannel1Curve),
        caseOf("Plexi channel 2", plexi2.getCurve(), -3.69143452, 4.45564327, tables::kMarshallPlexiChannel2Curve),
        caseOf("Plexi gain A", plexiGain.getCurveA(), -12.9316101, 9.10064242, tables::kMarshallPlexiGainCurveA),
        caseOf("Plexi gain B", plexiGain.getCurveB(), -19.5372608, 1.03210406, tables::kMarshallPlexiGainCurveB),
        caseOf("JTM45 driver 1", jtmDriver.getCurve1(), -7.9995559, 8.0004441, tables::kJTM45DriverCurve1),
        caseOf("JTM45 driver 2", jtmDriver.getCurve2(), -8.0001332, 0.98667346, tables::kJTM45DriverCurve2),
        caseOf("JTM45 inverter A", jtmPower.getInverterCurveA(), -6.5998943, 10.616874,
                   tables::kJTM45InverterCurveA),
        caseOf("JTM45 inverter B", jtmPower.getInverterCurveB(), -8.1998297, 9.1998974,
                   tables::kJTM45InverterCurveB),
        caseOf("JTM45 tube A", jtmPower.getTubeCurveA(), -85.9368, 44.311795, tables::kJTM45OutputTubeCurveA),
        caseOf("JTM45 tube B", jtmPower.getTubeCurveB(), -85.9363, 44.311826, tables::kJTM45OutputTubeCurveB),
        caseOf("Wrennet57 triode 2", wrennet.getTriode2Curve(), -12.731591842591577, 12.576450506139436,
                    tables::kBVWrennet57Triode2Curve),
        caseOf("JCM800BVS splitter A", jcm.getSplitterCurveA(), -3.5012881, 6.8964877,
                   tables::kJCM800BVSSplitterCurveA),
        caseOf("JCM800BVS splitter B", jcm.getSplitterCurveB(), -3.4995191, 6.6168544,
                   tables::kJCM800BVSSplitterCurveB),
    };
    for (const RangeCase& c : cases) {
        // Equality is exact on purpose: a spline built from float ends could miss by half a float
        // step, about 3.8e-6 near -85.9368, which a loose tolerance would let through.
        EXPECT_EQ(c.lower, c.lo) << c.name;
        EXPECT_EQ(c.upper, c.hi) << c.name;
        // Near 6.9 floats lie about 4.8e-7 apart, so 6.896487674677266 has no float of its own;
        // the cast picks the nearest one, and that must be the table's end.
        EXPECT_EQ(static_cast<float>(c.lo), c.tableLo) << c.name;
        EXPECT_EQ(static_cast<float>(c.hi), c.tableHi) << c.name;
    }
}

} // namespace
