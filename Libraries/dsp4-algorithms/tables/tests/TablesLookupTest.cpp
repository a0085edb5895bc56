// The tables as their readers look them up: values at the positions the algorithms use, the shapes the
// readers rely on, the scalar constants, and finite results for any input.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/AC30CutTaper.h"
#include "tables/AC30Tables.h"
#include "tables/BluesBreakerTables.h"
#include "tables/BVDorrickTVTables.h"
#include "tables/BVDrovinV3Tables.h"
#include "tables/BVWrennet57Tables.h"
#include "tables/DiezelVh4Ch3Tables.h"
#include "tables/DualRectifierTables.h"
#include "tables/EndpointList.h"
#include "tables/HalvardTables.h"
#include "tables/JCM800BVSTables.h"
#include "tables/JTM45Tables.h"
#include "tables/KelderanReverb68Tables.h"
#include "tables/SablinReverb68CustomTables.h"
#include "tables/tests/TaperLookup.h"

namespace {

using namespace tables;

using tabletest::List;
using tabletest::lookUp;

// Gathers the one-dimensional lists, each with its name, for the finite-value test at the end. A
// list missing here is not put through that test's odd inputs; the Halvard and BluesBreaker
// tapers, for example, are read only by the tests that name them. The two-dimensional grids do not
// belong here, since they are read by evalBilinearGrid and that test names them itself.
const std::vector<List>& allLists() {
    // The vector is built at the first call and kept, so the reference returned below stays valid.
    // The finite-value test asks for it once per input, and a plain local would dangle.
    static const std::vector<List> lists{
        LIST(kAC30BrilliantBassTaper),
        LIST(kAC30CutTaper),
        LIST(kAC30UnitRange),
        LIST(kAC30BrilliantShelfFreq),
        LIST(kAC30BrilliantLpfFreq),
        LIST(kAC30BrilliantTrebleTaper),
        LIST(kAC30BrilliantVolumeTaper),
        LIST(kAC30NormalVolumeTaper),
        LIST(kKelderanReverb68TrebShelfGainDbTaper),
        LIST(kKelderanReverb68TrebShelfFreqTaper),
        LIST(kKelderanReverb68TrebShelfQTaper),
        LIST(kSablin68VolTable1),
        LIST(kSablin68VolPeakFreq),
        LIST(kSablin68VolPeakGainDb),
        LIST(kSablin68VolPeakQ),
        LIST(kSablin68VolPeak2GainDb),
        LIST(kSablin68VolTable6),
        LIST(kSablin68VolTable7),
        LIST(kJCM800BVSBassTaper),
        LIST(kJCM800BVSPresenceBellGainDb),
        LIST(kJCM800BVSPresenceInputGain),
        LIST(kJCM800BVSPresenceHighShelfGainDb),
        LIST(kJCM800BVSMasterShelfGain),
        LIST(kJCM800BVSMasterPeakFreq),
        LIST(kJCM800BVSMasterPeakDepth),
        LIST(kJCM800BVSMasterTaper),
        LIST(kJCM800BVSMidOutputGain),
        LIST(kJCM800BVSMidTaper),
        LIST(kJCM800BVSLowTrebleWeightA),
        LIST(kJCM800BVSLowTrebleWeightB),
        LIST(kJCM800BVSPreampTaper),
        LIST(kJCM800BVSPresenceLowShelfFreq),
        LIST(kJCM800BVSPresenceLowShelfGainDb),
        LIST(kJCM800BVSTrebleOutputGain),
        LIST(kJCM800BVSTrebleTaper),
        LIST(kDualRectBassShelfGainDb),
        LIST(kDualRectBassTaper),
        LIST(kDualRectGainTaper),
        LIST(kDualRectGainLevel),
        LIST(kDualRectTable4),
        LIST(kDualRectPowerShelfGainDb),
        LIST(kDualRectTable6),
        LIST(kDualRectPowerTopShelfFreq),
        LIST(kDualRectPowerTopShelfGainDb),
        LIST(kDualRectTable9),
        LIST(kDualRectGainShelfFreq),
        LIST(kDualRectGainShelfGainDb),
        LIST(kDualRectGainShelfQ),
        LIST(kDualRectGainLowShelfGainDb),
        LIST(kDualRectGainSubShelfGainDb),
        LIST(kDualRectMasterTaper),
        LIST(kDualRectMidShelfGainDb),
        LIST(kDualRectMidTaper),
        LIST(kDualRectPresenceShelfGainDb),
        LIST(kDualRectPresenceTaper),
        LIST(kDualRectTrebleLevel),
        LIST(kDualRectTrebleShelfGainDb),
        LIST(kDualRectTrebleTaper),
        LIST(kBVDrovinV3BassTaper),
        LIST(kBVDrovinV3MidLoTaper),
        LIST(kBVDrovinV3MidHiTaper),
        LIST(kBVDrovinV3TrebTaper),
        LIST(kBVDrovinV3BassShelfTaper),
        LIST(kBVDrovinV3BassSubTaper),
        LIST(kBVDrovinV3BassLowTaper),
        LIST(kBVDrovinV3MidHiShelfTaper),
        LIST(kBVDrovinV3MidHiPeakTaper),
        LIST(kBVDrovinV3MidLoShelfTaper),
        LIST(kBVDrovinV3MidLoPeakTaper),
        LIST(kBVDrovinV3TrebPeakTaper),
        LIST(kBVDorrickTVGainTaper),
        LIST(kBVDorrickTVTrebleTaper),
        LIST(kBVDorrickTVMidFreqTaper),
        LIST(kBVDorrickTVMidGainTaper),
        LIST(kBVDorrickTVMidQTaper),
        LIST(kBVDorrickTVLowMidFreqTaper),
        LIST(kBVDorrickTVLowMidGainTaper),
        LIST(kBVWrennet57Peak12kGainTaper),
        LIST(kBVWrennet57Peak12kQTaper),
        LIST(kBVWrennet57Peak5kFreqTaper),
        LIST(kBVWrennet57Peak5kGainTaper),
        LIST(kBVWrennet57ShelfGainTaper),
        LIST(kBVWrennet57ShelfQTaper),
    };
    return lists;
}

// Half a unit in the last digit of a figure written as text ("0.116388306" gives 5e-10,
// "6.8949994e-05" gives 5e-13).
double halfUnitInLastDigit(const std::string& figure) {
    // Without an exponent this is npos, and substr(0, npos) then takes the whole text as the
    // mantissa.
    const std::size_t exponentAt = figure.find_first_of("eE");
    const std::string mantissa = figure.substr(0, exponentAt);
    // The text after the letter is read with its sign: "6.8949994e-05" gives -5.
    const int exponent = exponentAt == std::string::npos ? 0 : std::stoi(figure.substr(exponentAt + 1));
    const std::size_t point = mantissa.find('.');
    // Counts the characters after the point, so written zeros matter: "720.0" has one place and
    // "720" none. A sign in front does not change the count, because the point's own position is
    // subtracted.
    const int places = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    // For "6.8949994e-05" there are 7 places and exponent -5, so the result is 0.5 x 10^-12. A
    // figure without a point, such as "-2", gives 0.5.
    return 0.5 * std::pow(10.0, exponent - places);
}

// A figure holds to half a unit in its last written digit: the value, rounded to the figure's
// places, reads as the figure. A figure written with few digits (1.0, 0.5) keeps the bound of
// 5e-6 relative where that one is the tighter. A figure written with more digits than a float
// holds (0.87272911, where floats lie 6e-8 apart) is met only by the float nearest it.
void expectFigure(float actual, const char* figure, const char* what) {
    const double expected = std::strtod(figure, nullptr);
    // The exact match comes first because a figure with more digits than a float can hold leaves a
    // tolerance smaller than the float spacing. A NaN is unequal to everything, so it goes on to
    // EXPECT_NEAR and fails there.
    if (actual == static_cast<float>(expected)) {
        return;
    }
    // Takes the tighter bound. For "0.4249832" that is the digit bound, 5e-8 against about 2.1e-6;
    // for "-0.35" it is the relative one, about 1.75e-6 against 0.005. The added 1e-12 keeps the
    // bound above zero for a figure of "0.0", which in effect must be met exactly.
    const double tolerance = std::min(halfUnitInLastDigit(figure), 5e-6 * std::fabs(expected) + 1e-12);
    // The bound is widened by one part in 10^12 only, so a value exactly half a unit away still
    // reads as the figure despite the binary form of the decimal text.
    EXPECT_NEAR(static_cast<double>(actual), expected, tolerance * (1.0 + 1e-12)) << what << " (" << figure << ")";
}

// Reads single lists at chosen positions, and chains of two lists where a reader first tapers the
// knob and then uses the result as the position in a second list. The figures are kept as text
// because their written digits set the tolerance.
TEST(TablesLookup, BreakpointListsGiveTheFiguresTheirReadersUse) {
    struct Case {
        const char* what;
        float value;
        const char* expected; // the figure, as written
    };
    // Used twice below: as a figure of its own and as the position at which the shelf frequency is
    // read. An error in the taper therefore shows up in both cases.
    const float brilliantVolume = lookUp(kAC30BrilliantVolumeTaper, 0.7f);
    const float brilliantTreble = lookUp(kAC30BrilliantTrebleTaper, 0.5f);
    // The BVDrovinV3 pot positions at the knobs' ends, where the gain lists are read (0.02 and 0.96 for
    // Bass, 0.03 and 0.95 for MidLo, 0.08 and 0.9 for MidHi).
    const float drovinBass0 = lookUp(kBVDrovinV3BassTaper, 0.0f), drovinBass1 = lookUp(kBVDrovinV3BassTaper, 1.0f);
    // The gain lists have their centre at entry 1, so a position p below 0.5 keeps 1 - 2p of the
    // first entry. MidLo 0 gives p = 0.03 and so 0.94 of it: -1.4 dB becomes the -1.316 dB
    // expected below.
    const float drovinMidLo0 = lookUp(kBVDrovinV3MidLoTaper, 0.0f), drovinMidLo1 = lookUp(kBVDrovinV3MidLoTaper, 1.0f);
    // At the top, p = 0.9 lies 0.8 of the way from the centre to the last entry, which turns 0.7
    // dB into the 0.56 dB expected at MidHi 1.
    const float drovinMidHi0 = lookUp(kBVDrovinV3MidHiTaper, 0.0f), drovinMidHi1 = lookUp(kBVDrovinV3MidHiTaper, 1.0f);
    // Many positions are the floors and ceilings at which a reader holds its control, such as
    // 0.0001 or 0.9999, because the end segments are where a wrong entry or length is easily
    // missed. The Kelderan cases cover a list that is not monotonic: the gain is -1.325 at 0.25
    // but -1.55 at 0.3.
    const Case cases[] = {
        {"AC30 Brilliant volume at 0.5", lookUp(kAC30BrilliantVolumeTaper, 0.5f), "0.10228341"},
        {"AC30 shelf at the volume position of 0.5", lookUp(kAC30BrilliantShelfFreq, 0.10228341f), "16000.0"},
        {"AC30 volume at 0.7", brilliantVolume, "0.4249832"},
        {"AC30 shelf at the volume position of 0.7", lookUp(kAC30BrilliantShelfFreq, brilliantVolume), "13625.252"},
        {"AC30 treble at 0.5", brilliantTreble, "0.102"},
        {"AC30 low-pass at the treble position of 0.5", lookUp(kAC30BrilliantLpfFreq, brilliantTreble), "36124.0"},
        {"AC30 low-pass at the treble position of 0.9",
         lookUp(kAC30BrilliantLpfFreq, lookUp(kAC30BrilliantTrebleTaper, 0.9f)), "20520.0"},
        {"AC30 bass at 0.5", lookUp(kAC30BrilliantBassTaper, 0.5f), "0.087"},
        {"AC30 Normal volume at its floor 0.001", lookUp(kAC30NormalVolumeTaper, 0.001f), "0.000015856282"},
        {"AC30 Normal volume at 0.5", lookUp(kAC30NormalVolumeTaper, 0.5f), "0.10728341"},
        {"AC30 Normal volume at its ceiling 0.999", lookUp(kAC30NormalVolumeTaper, 0.999f), "1.0"},
        {"AC30 cut at 0.5", lookUp(kAC30CutTaper, 0.5f), "0.116388306"},
        {"AC30 cut at its floor 1e-7", lookUp(kAC30CutTaper, 1e-7f), "0.0000000032359038"},
        {"AC30 cut at its ceiling 0.999999", lookUp(kAC30CutTaper, 0.999999f), "1.0"},
        {"Kelderan gain at 0.5", lookUp(kKelderanReverb68TrebShelfGainDbTaper, 0.5f), "-0.35"},
        {"Kelderan gain at 0.1", lookUp(kKelderanReverb68TrebShelfGainDbTaper, 0.1f), "-1.615"},
        {"Kelderan frequency at 0.1", lookUp(kKelderanReverb68TrebShelfFreqTaper, 0.1f), "2750.0"},
        {"Kelderan gain in its dip at 0.3", lookUp(kKelderanReverb68TrebShelfGainDbTaper, 0.3f), "-1.55"},
        {"Kelderan gain at 0.25", lookUp(kKelderanReverb68TrebShelfGainDbTaper, 0.25f), "-1.325"},
        {"Sablin peak 1 gain at the volume floor", lookUp(kSablin68VolPeakGainDb, 0.0001f), "-2.00028"},
        {"Sablin peak 2 gain at the volume floor", lookUp(kSablin68VolPeak2GainDb, 0.0001f), "0.50008"},
        {"Sablin peak 1 frequency at 0.3", lookUp(kSablin68VolPeakFreq, 0.3f), "12300.0"},
        {"Sablin peak 2 gain at 0.125", lookUp(kSablin68VolPeak2GainDb, 0.125f), "0.6"},
        {"JCM800 master taper at the floor 0.0001", lookUp(kJCM800BVSMasterTaper, 0.0001f), "6.8949994e-05"},
        {"JCM800 master shelf at the floor", lookUp(kJCM800BVSMasterShelfGain, 0.0001f), "0.89122725"},
        {"JCM800 bass at the floor 1e-10", lookUp(kJCM800BVSBassTaper, 1e-10f), "1.05208e-10"},
        {"JCM800 treble taper at the ceiling 0.9999", lookUp(kJCM800BVSTrebleTaper, 0.9999f), "0.9998981"},
        // MasterVolume 1, held at 0.9999: 0.995 + (0.999 - 0.995) x 0.999.
        {"JCM800 master taper at the ceiling 0.9999", lookUp(kJCM800BVSMasterTaper, 0.9999f), "0.998996"},
        {"JCM800 weight A at Mid 0.15", lookUp(kJCM800BVSLowTrebleWeightA, 0.15f), "0.325"},
        {"JCM800 weight B at Mid 0.15", lookUp(kJCM800BVSLowTrebleWeightB, 0.15f), "0.24"},
        {"JCM800 presence input gain at 0.25", lookUp(kJCM800BVSPresenceInputGain, 0.25f), "1.7789508"},
        {"JCM800 presence bell at 0.45", lookUp(kJCM800BVSPresenceBellGainDb, 0.45f), "-0.25"},
        {"DualRect gain shelf frequency at 0.5625", lookUp(kDualRectGainShelfFreq, 0.5625f), "6500.0"},
        {"DualRect gain level at 0.5625", lookUp(kDualRectGainLevel, 0.5625f), "5.531167"},
        {"DualRect gain taper at 0.5625", lookUp(kDualRectGainTaper, 0.5625f), "0.0664"},
        {"DualRect gain shelf gain at 0.5625", lookUp(kDualRectGainShelfGainDb, 0.5625f), "-0.75"},
        {"DualRect gain shelf Q at 0.5625", lookUp(kDualRectGainShelfQ, 0.5625f), "0.707"},
        {"DualRect 275 Hz shelf gain at 0.5625", lookUp(kDualRectGainLowShelfGainDb, 0.5625f), "-9.25"},
        {"DualRect 30 Hz shelf gain at 0.5625", lookUp(kDualRectGainSubShelfGainDb, 0.5625f), "-14.5"},
        {"DualRect gain shelf frequency at 0.6", lookUp(kDualRectGainShelfFreq, 0.6f), "4999.999"},
        {"DualRect gain shelf gain at 0.6", lookUp(kDualRectGainShelfGainDb, 0.6f), "0.60000086"},
        {"DualRect gain taper at 0.8", lookUp(kDualRectGainTaper, 0.8f), "0.56222004"},
        {"DualRect gain level at 0.8", lookUp(kDualRectGainLevel, 0.8f), "9.89917"},
        {"DualRect presence shelf at 0.3", lookUp(kDualRectPresenceShelfGainDb, 0.3f), "-1.8999999"},
        {"DualRect treble shelf at 0.3", lookUp(kDualRectTrebleShelfGainDb, 0.3f), "-0.89999986"},
        {"DualRect mid shelf at 0.3", lookUp(kDualRectMidShelfGainDb, 0.3f), "-0.95"},
        {"BVDrovinV3 bass taper at 0.125", lookUp(kBVDrovinV3BassTaper, 0.125f), "0.16"},
        {"BVDrovinV3 31.5 Hz at p 0.16", lookUp(kBVDrovinV3BassSubTaper, 0.16f), "-1.7"},
        {"BVDrovinV3 150 Hz at p 0.16", lookUp(kBVDrovinV3BassLowTaper, 0.16f), "1.428"},
        {"BVDrovinV3 900 Hz shelf at p 0.16", lookUp(kBVDrovinV3BassShelfTaper, 0.16f), "-0.544"},
        {"BVDrovinV3 150 Hz at p 0.96", lookUp(kBVDrovinV3BassLowTaper, 0.96f), "-2.116"},
        {"BVDrovinV3 47.5 Hz at p 0.08", lookUp(kBVDrovinV3MidHiPeakTaper, 0.08f), "-0.3192"},
        {"BVDrovinV3 treble taper at 0.1", lookUp(kBVDrovinV3TrebTaper, 0.1f), "0.12"},
        {"BVDrovinV3 31.5 Hz at Bass 0", lookUp(kBVDrovinV3BassSubTaper, drovinBass0), "-2.4"},
        {"BVDrovinV3 150 Hz at Bass 0", lookUp(kBVDrovinV3BassLowTaper, drovinBass0), "2.016"},
        {"BVDrovinV3 900 Hz shelf at Bass 0", lookUp(kBVDrovinV3BassShelfTaper, drovinBass0), "-0.768"},
        {"BVDrovinV3 31.5 Hz at Bass 1", lookUp(kBVDrovinV3BassSubTaper, drovinBass1), "2.3"},
        {"BVDrovinV3 900 Hz shelf at Bass 1", lookUp(kBVDrovinV3BassShelfTaper, drovinBass1), "0.828"},
        {"BVDrovinV3 37 Hz at MidLo 0", lookUp(kBVDrovinV3MidLoPeakTaper, drovinMidLo0), "-1.316"},
        {"BVDrovinV3 1050 Hz shelf at MidLo 0", lookUp(kBVDrovinV3MidLoShelfTaper, drovinMidLo0), "-0.799"},
        {"BVDrovinV3 37 Hz at MidLo 1", lookUp(kBVDrovinV3MidLoPeakTaper, drovinMidLo1), "1.17"},
        {"BVDrovinV3 1050 Hz shelf at MidLo 1", lookUp(kBVDrovinV3MidLoShelfTaper, drovinMidLo1), "0.45"},
        {"BVDrovinV3 6250 Hz shelf at MidHi 0", lookUp(kBVDrovinV3MidHiShelfTaper, drovinMidHi0), "-0.84"},
        {"BVDrovinV3 47.5 Hz at MidHi 1", lookUp(kBVDrovinV3MidHiPeakTaper, drovinMidHi1), "0.36"},
        {"BVDrovinV3 6250 Hz shelf at MidHi 1", lookUp(kBVDrovinV3MidHiShelfTaper, drovinMidHi1), "0.56"},
        {"BVDrovinV3 10250 Hz at Treb 0", lookUp(kBVDrovinV3TrebPeakTaper, lookUp(kBVDrovinV3TrebTaper, 0.0f)), "-0.8"},
        {"BVDrovinV3 10250 Hz at Treb 1", lookUp(kBVDrovinV3TrebPeakTaper, lookUp(kBVDrovinV3TrebTaper, 1.0f)), "0.8"},
        {"BVDorrickTV gain at 0.9", lookUp(kBVDorrickTVGainTaper, 0.9f), "0.824"},
        {"BVDorrickTV gain at 0.95", lookUp(kBVDorrickTVGainTaper, 0.95f), "0.912"},
        {"BVDorrickTV upper mid frequency at 0.1", lookUp(kBVDorrickTVMidFreqTaper, 0.1f), "830.0"},
        {"BVDorrickTV upper mid gain at 0.1", lookUp(kBVDorrickTVMidGainTaper, 0.1f), "-2.348"},
        {"BVDorrickTV upper mid Q at 0.1", lookUp(kBVDorrickTVMidQTaper, 0.1f), "0.7"},
        {"BVDorrickTV lower mid frequency at 0.1", lookUp(kBVDorrickTVLowMidFreqTaper, 0.1f), "372.0"},
        {"BVDorrickTV lower mid gain at 0.1", lookUp(kBVDorrickTVLowMidGainTaper, 0.1f), "0.822"},
        {"BVWrennet57 shelf gain at 0.25", lookUp(kBVWrennet57ShelfGainTaper, 0.25f), "6.25"},
        {"BVWrennet57 shelf Q at 0.25", lookUp(kBVWrennet57ShelfQTaper, 0.25f), "1.875"},
        {"BVWrennet57 12 kHz gain at 0.25", lookUp(kBVWrennet57Peak12kGainTaper, 0.25f), "0.375"},
        {"BVWrennet57 second peak at 0.25", lookUp(kBVWrennet57Peak5kFreqTaper, 0.25f), "6000.0"},
        {"BVWrennet57 second peak gain at 0.25", lookUp(kBVWrennet57Peak5kGainTaper, 0.25f), "-0.075"},
        {"Halvard bass at its floor 0.0001", lookUp(kHalvardBassTaper, 0.0001f), "0.0001048825"},
        {"Halvard bass at its ceiling 0.999", lookUp(kHalvardBassTaper, 0.999f), "0.87272911"},
    };
    for (const Case& c : cases) {
        // The label travels with the value, so a failure names the table and position even though
        // the lookup was done earlier, while the array was being built.
        expectFigure(c.value, c.expected, c.what);
    }
}

// The shapes the readers rely on: tapers that never fall and where they start and end, and the lists
// whose length is not the family's usual one.
TEST(TablesLookup, TapersRiseBetweenTheirStatedEnds) {
    struct Taper {
        const char* name;
        // A copy of the table's entries. The tables differ in length and so in type, and the
        // vector lets one struct and one loop handle them.
        std::vector<float> entries;
        float first;
        float last;
    };
    // The ends are not always 0 and 1. The BVDrovinV3 bass taper runs from 0.02 to 0.96, for
    // instance, so the gain lists read through it are never read at their own first or last entry.
    // Lists that dip, such as the Kelderan gain, must stay out of this array.
    const Taper tapers[] = {
        {"kAC30BrilliantBassTaper", endpoints(kAC30BrilliantBassTaper), 0.0f, 1.0f},
        {"kAC30BrilliantTrebleTaper", endpoints(kAC30BrilliantTrebleTaper), 0.0f, 1.0f},
        {"kAC30BrilliantVolumeTaper", endpoints(kAC30BrilliantVolumeTaper), 0.0005278711f, 1.0f},
        {"kAC30NormalVolumeTaper", endpoints(kAC30NormalVolumeTaper), 0.0f, 1.0f},
        {"kAC30CutTaper", endpoints(kAC30CutTaper), 0.0f, 1.0f},
        {"kJCM800BVSBassTaper", endpoints(kJCM800BVSBassTaper), 1e-10f, 0.9999f},
        {"kJCM800BVSMidTaper", endpoints(kJCM800BVSMidTaper), 1e-10f, 0.99999f},
        {"kJCM800BVSTrebleTaper", endpoints(kJCM800BVSTrebleTaper), 1e-10f, 0.9999f},
        {"kJCM800BVSMasterTaper", endpoints(kJCM800BVSMasterTaper), 5e-05f, 0.999f},
        {"kJCM800BVSPreampTaper", endpoints(kJCM800BVSPreampTaper), 0.002f, 0.9999f},
        {"kDualRectBassTaper", endpoints(kDualRectBassTaper), 1e-10f, 0.9999f},
        {"kDualRectMidTaper", endpoints(kDualRectMidTaper), 1e-10f, 0.9999f},
        {"kDualRectTrebleTaper", endpoints(kDualRectTrebleTaper), 1e-10f, 0.9999f},
        {"kDualRectMasterTaper", endpoints(kDualRectMasterTaper), 1e-10f, 0.9999f},
        {"kDualRectPresenceTaper", endpoints(kDualRectPresenceTaper), 1e-10f, 0.9999f},
        {"kDualRectGainTaper", endpoints(kDualRectGainTaper), 1e-10f, 1.0f},
        {"kBVDrovinV3BassTaper", endpoints(kBVDrovinV3BassTaper), 0.02f, 0.96f},
        {"kBVDrovinV3MidLoTaper", endpoints(kBVDrovinV3MidLoTaper), 0.03f, 0.95f},
        {"kBVDrovinV3MidHiTaper", endpoints(kBVDrovinV3MidHiTaper), 0.08f, 0.9f},
        {"kBVDrovinV3TrebTaper", endpoints(kBVDrovinV3TrebTaper), 0.0f, 1.0f},
        {"kBVDorrickTVGainTaper", endpoints(kBVDorrickTVGainTaper), 0.0004f, 1.0f},
        {"kBVDorrickTVTrebleTaper", endpoints(kBVDorrickTVTrebleTaper), 0.015f, 0.95f},
    };
    for (const Taper& t : tapers) {
        // Exact comparison is right here because the entry is read straight from the table with no
        // interpolation, and the literal rounds to the same float.
        EXPECT_EQ(t.entries.front(), t.first) << t.name;
        EXPECT_EQ(t.entries.back(), t.last) << t.name;
        // Starts at 1 so that k - 1 stays inside the list. Equal neighbours pass, so a taper may
        // have flat stretches but no falling step.
        for (std::size_t k = 1; k < t.entries.size(); ++k) {
            EXPECT_LE(t.entries[k - 1], t.entries[k]) << t.name << " falls at entry " << k;
        }
    }
    // Lengths that differ from their neighbours': ninths, a five-entry list among nines, elevenths.
    EXPECT_EQ(kJCM800BVSMasterShelfGain.size(), 10u);
    // Five entries put the breakpoints at quarters, so this list must not be read with the eighths
    // of its nine-entry neighbours.
    EXPECT_EQ(kDualRectMidShelfGainDb.size(), 5u);
    // 32 entries make 31 segments. A lost or added entry would shift the inner breakpoints while
    // leaving both ends correct, so the end checks above would not notice it.
    EXPECT_EQ(kAC30CutTaper.size(), 32u);
    EXPECT_EQ(kAC30BrilliantLpfFreq.size(), 3u);
    EXPECT_EQ(kBVWrennet57ShelfGainTaper.size(), 12u);
    // Every correction gain of the BVDrovinV3 second stage is flat at the centre.
    for (const auto* list : {&kBVDrovinV3BassShelfTaper, &kBVDrovinV3BassSubTaper, &kBVDrovinV3BassLowTaper,
                             &kBVDrovinV3MidHiShelfTaper, &kBVDrovinV3MidHiPeakTaper, &kBVDrovinV3MidLoShelfTaper,
                             &kBVDrovinV3MidLoPeakTaper, &kBVDrovinV3TrebPeakTaper}) {
        // Entry 1 of these lists is the one at position 0.5. It must be exactly 0 so that a pot
        // position of 0.5 leaves the signal uncorrected.
        EXPECT_EQ((*list)[1], 0.0f);
    }
    // The BVWrennet57 volume EQ rests at its top: every table holds one value from 10/11 to 1, and the
    // 12 kHz peak is back at 0 dB (transparent) from 8/11 on.
    for (const auto* list : {&kBVWrennet57Peak12kGainTaper, &kBVWrennet57Peak12kQTaper, &kBVWrennet57Peak5kFreqTaper,
                             &kBVWrennet57Peak5kGainTaper, &kBVWrennet57ShelfGainTaper, &kBVWrennet57ShelfQTaper}) {
        // With 12 entries, 0.95 falls at 10.45, between entries 10 and 11. The result equals entry
        // 10 only if both entries hold the same value.
        EXPECT_EQ(lookUp(*list, 0.95f), (*list)[10]);
        // Position 1 reads the last entry, so this ties entry 11 to entry 10 directly.
        EXPECT_EQ(lookUp(*list, 1.0f), (*list)[10]);
    }
    // 0.75 x 11 = 8.25, so the first volume lies just past entry 8, where the 12 kHz peak's gain
    // has returned to 0. The other three follow the flat stretch up to the end.
    for (const float volume : {0.75f, 0.8f, 0.95f, 1.0f}) {
        EXPECT_EQ(lookUp(kBVWrennet57Peak12kGainTaper, volume), 0.0f) << "volume " << volume;
    }
}

// Reads the 6 x 6 JTM45 grids at the start positions, at the corners, outside the range, and on
// and next to a node. Together the cases cover interpolation, the hold at the upper end and the
// clamp.
TEST(TablesLookup, TheVolumeNetworkGivesTheStatedSettings) {
    struct Case {
        const char* what;
        // A reference, so the grid itself is read and not copied into the case.
        const VolumeNetworkGrid& table;
        // The first grid argument; normal is the second. The clamp case (-0.5, 2) uses different
        // values for the two, so an exchange of the arguments would show.
        float bright;
        float normal;
        const char* expected; // the figure, as written
    };
    // Six nodes lie 0.2 apart, so 0.5 falls at 2.5 on both axes, the middle of a cell, and each
    // start figure is the mean of four nodes. Position 1 is read at 0.99999, or 4.99995 in node
    // units, which is why the shelf 1 frequency there is 999.99 and not a round number. The last
    // two cases step across a node: 0.19999 lies 0.00005 of a cell below it and the value moves by
    // just 0.24 Hz, so the cells join without a jump.
    const Case cases[] = {
        {"gain at the start positions", kVolNetGain, 0.5f, 0.5f, "0.21526329"},
        {"low shelf gain at the start", kVolNetLowShelfGain, 0.5f, 0.5f, "-0.65"},
        {"low shelf Q at the start", kVolNetLowShelfQ, 0.5f, 0.5f, "2.5"},
        {"shelf 1 gain at the start", kVolNetHighShelf1Gain, 0.5f, 0.5f, "-3.875"},
        {"shelf 1 frequency at the start", kVolNetHighShelf1Freq, 0.5f, 0.5f, "1612.5"},
        {"shelf 1 Q at the start", kVolNetHighShelf1Q, 0.5f, 0.5f, "2.225"},
        {"shelf 2 gain at the start", kVolNetHighShelf2Gain, 0.5f, 0.5f, "2.975"},
        {"shelf 2 frequency at the start", kVolNetHighShelf2Freq, 0.5f, 0.5f, "5662.5"},
        {"shelf 2 Q at the start", kVolNetHighShelf2Q, 0.5f, 0.5f, "3.15"},
        {"low shelf frequency at the start", kVolNetLowShelfFreq, 0.5f, 0.5f, "20.0"},
        {"peak gain at the start", kVolNetPeakGain, 0.5f, 0.5f, "0.0"},
        {"peak frequency at the start", kVolNetPeakFreq, 0.5f, 0.5f, "4715.0"},
        {"peak Q at the start", kVolNetPeakQ, 0.5f, 0.5f, "1.47"},
        {"gain with both at 0", kVolNetGain, 0.0f, 0.0f, "4.216965e-06"},
        {"shelf 1 frequency with both at 0", kVolNetHighShelf1Freq, 0.0f, 0.0f, "3050.0"},
        {"peak frequency with both at 0", kVolNetPeakFreq, 0.0f, 0.0f, "720.0"},
        {"shelf 1 frequency with both at 1 (read at 0.99999)", kVolNetHighShelf1Freq, 1.0f, 1.0f, "999.99"},
        {"shelf 1 gain with both at 1", kVolNetHighShelf1Gain, 1.0f, 1.0f, "-6.0075967e-05"},
        {"peak frequency with both at 1", kVolNetPeakFreq, 1.0f, 1.0f, "4400.0376"},
        {"gain with both at 1", kVolNetGain, 1.0f, 1.0f, "2.1701653"},
        {"shelf 1 gain clamped from (-0.5, 2)", kVolNetHighShelf1Gain, -0.5f, 2.0f, "-40.99995"},
        {"shelf 1 frequency on the node (0.2, 0.2)", kVolNetHighShelf1Freq, 0.2f, 0.2f, "1250.0"},
        {"shelf 1 frequency just below a cell border", kVolNetHighShelf1Freq, 0.19999f, 0.5f, "2900.24"},
        {"shelf 1 frequency on the cell border", kVolNetHighShelf1Freq, 0.2f, 0.5f, "2900.0"},
    };
    for (const Case& c : cases) {
        // The 6 is the number of nodes along one side, not the number of cells; the grid has five
        // cells each way.
        expectFigure(evalBilinearGrid(6, c.table, c.bright, c.normal), c.expected, c.what);
    }
    // The output gain grows strictly along each control at the nodes.
    for (int i = 0; i <= 5; ++i) {
        // j stops at 4 because each step compares node j with node j + 1, while i visits all six
        // nodes of the control that is held still.
        for (int j = 0; j < 5; ++j) {
            // For j = 4 the upper position is 1, which is read at 0.99999, slightly short of the
            // last node. The strict comparison still has to hold there.
            const float at = static_cast<float>(j) / 5.0f, next = static_cast<float>(j + 1) / 5.0f;
            const float n = static_cast<float>(i) / 5.0f;
            EXPECT_LT(evalBilinearGrid(6, kVolNetGain, at, n), evalBilinearGrid(6, kVolNetGain, next, n)) << i << j;
            // The same step with the arguments exchanged, so growth is checked along the normal
            // control as well. The failure text prints i and j without a space: 23 means i = 2 and
            // j = 3.
            EXPECT_LT(evalBilinearGrid(6, kVolNetGain, n, at), evalBilinearGrid(6, kVolNetGain, n, next)) << i << j;
        }
    }
}

TEST(TablesLookup, TheDeepPresenceGridsGiveTheStatedSettings) {
    struct Case {
        const char* what;
        const DeepPresenceGrid& table;
        // Presence is the first grid argument and deep the second, the order in which the loop
        // below passes them.
        float presence;
        float deep;
        const char* expected; // the figure, as written
    };
    // The frequency cases show the interpolation: presence 0.6 lies at 2.4 in node units, so the
    // value goes 0.4 of the way from 300 to 320 Hz and gives 308. Presence 1 is held at 0.99999,
    // or 3.99996, which leaves it 0.00004 x 20 = 0.0008 Hz short of 340.
    const Case cases[] = {
        {"low bell at the start", kVh4Ch3LowBellGainDb, 0.5f, 0.5f, "-0.20000002"},
        {"mid bell gain at the start", kVh4Ch3MidBellGainDb, 0.5f, 0.5f, "-2.52"},
        {"mid bell frequency at the start", kVh4Ch3MidBellFreq, 0.5f, 0.5f, "300.0"},
        {"mid bell Q at the start", kVh4Ch3MidBellQ, 0.5f, 0.5f, "0.50000006"},
        {"mid bell gain at 0, 0", kVh4Ch3MidBellGainDb, 0.0f, 0.0f, "-0.5"},
        {"mid bell gain at 1, 1 (read at 0.99999)", kVh4Ch3MidBellGainDb, 1.0f, 1.0f, "-6.599892"},
        {"mid bell Q at 1, 1", kVh4Ch3MidBellQ, 1.0f, 1.0f, "0.89998806"},
        {"mid bell frequency at presence 1, deep 0", kVh4Ch3MidBellFreq, 1.0f, 0.0f, "339.9992"},
        {"mid bell frequency at presence 1, deep 0.5", kVh4Ch3MidBellFreq, 1.0f, 0.5f, "339.9992"},
        {"mid bell gain at presence 1, deep 0.5", kVh4Ch3MidBellGainDb, 1.0f, 0.5f, "-3.6799817"},
        {"mid bell Q at presence 1, deep 0.5", kVh4Ch3MidBellQ, 1.0f, 0.5f, "0.5000021"},
        {"low bell at presence 1, deep 0.5", kVh4Ch3LowBellGainDb, 1.0f, 0.5f, "-0.29999995"},
        {"low bell at presence 0.6, deep 0.2", kVh4Ch3LowBellGainDb, 0.6f, 0.2f, "-1.4440001"},
        {"mid bell gain at presence 0.6, deep 0.2", kVh4Ch3MidBellGainDb, 0.6f, 0.2f, "-2.8000002"},
        {"mid bell frequency at presence 0.6, deep 0.2", kVh4Ch3MidBellFreq, 0.6f, 0.2f, "308.0"},
        {"mid bell gain at presence 0.3, deep 0.8", kVh4Ch3MidBellGainDb, 0.3f, 0.8f, "-0.8840002"},
        {"mid bell Q at presence 0.3, deep 0.8", kVh4Ch3MidBellQ, 0.3f, 0.8f, "0.528"},
        {"mid bell gain below 0", kVh4Ch3MidBellGainDb, -3.0f, -1.0f, "-0.5"},
    };
    for (const Case& c : cases) {
        expectFigure(evalBilinearGrid(5, c.table, c.presence, c.deep), c.expected, c.what);
    }
    // The low bell is flat from Deep 0.75 up and the mid bell's Q never falls below 0.5.
    for (int i = 0; i <= 40; ++i) {
        // 41 points a side give ten steps per cell, so the sweep lands on every node as well as
        // between them.
        for (int j = 0; j <= 40; ++j) {
            const float p = static_cast<float>(j) / 40.0f, d = static_cast<float>(i) / 40.0f;
            // The margin of 1e-6 allows for float rounding in the interpolation, since the stored
            // minimum is 0.5 itself.
            EXPECT_GE(evalBilinearGrid(5, kVh4Ch3MidBellQ, p, d), 0.5f - 1e-6f) << p << " " << d;
            // 30 / 40 is exactly 0.75 in a float, so the row of nodes at 0.75 is included. The
            // gain is exactly 0 from there up only if the node rows at Deep 0.75 and 1 are both
            // zero.
            if (d >= 0.75f) {
                EXPECT_EQ(evalBilinearGrid(5, kVh4Ch3LowBellGainDb, p, d), 0.0f) << p << " " << d;
            }
        }
    }
}

// Checks the weight in two steps, as a reader uses it: Mid selects a and b from the two lists, and
// the treble position then blends them.
TEST(TablesLookup, TheLowTrebleCorrectionWeightFollowsTrebleAndMid) {
    // Read near the Mid floor, where the correction is active. From Mid 0.2 up both weights are 0
    // and the treble cases could not tell right from wrong.
    const float a = lookUp(kJCM800BVSLowTrebleWeightA, 0.0001f);
    const float b = lookUp(kJCM800BVSLowTrebleWeightB, 0.0001f);
    struct Case {
        float treble;
        double expected;
    };
    // Up to 0.0999 the weight runs from a to b, so 0.05 gives about their mean. Above that it is b
    // x (1 - (treble - 0.0999)), which at 0.19989 is still about 0.9 b, and from 0.1999 on it is
    // 0. A treble below the range, or NaN, gives a.
    const Case cases[] = {
        {0.0001f, 0.001 * b + 0.999 * a},
        {0.05f, 0.5 * (a + b)},
        {0.0999f, b},
        {0.19989f, b * (1.0 - 0.09999)},
        {0.1999f, 0.0},
        {0.5f, 0.0},
        {-1.0f, a},
        {std::nanf(""), a},
    };
    for (const Case& c : cases) {
        // The bound of 2e-4 absorbs the small offsets in the expected formulas, such as 0.05 being
        // treated as the exact middle of the first range.
        EXPECT_NEAR(lowTrebleCorrectionWeight(c.treble, a, b), c.expected, 2e-4) << c.treble;
    }
    // From Mid 0.2 up both weights are 0, so the correction is off whatever the treble.
    EXPECT_EQ(lowTrebleCorrectionWeight(0.0001f, lookUp(kJCM800BVSLowTrebleWeightA, 0.2f),
                                        lookUp(kJCM800BVSLowTrebleWeightB, 0.2f)),
              0.0f);
}

// Figures given in decibels or as steps for lists stored as linear factors: the JCM800BVS master
// shelf's amplitudes (A = 10^(dB / 40)), the DualRectifier input and treble factors (20 log10) and the
// master pot taper's steps from its second to its eighth entry. Each holds to half a unit of its last
// written digit.
TEST(TablesLookup, LinearListsReadAsTheirDecibelsAndSteps) {
    struct Case {
        const char* what;
        double value;
        const char* figure;
    };
    // The inverse of A = 10^(dB / 40): an amplitude of about 0.891 gives -2. The argument must be
    // above 0, as the logarithm of 0 is not finite.
    const auto db40 = [](float a) { return 40.0 * std::log10(static_cast<double>(a)); };
    const auto db20 = [](float a) { return 20.0 * std::log10(static_cast<double>(a)); };
    // A vector rather than an array, because the loops below add the cases for the longer lists.
    std::vector<Case> cases = {
        {"JCM800 master shelf at 0", db40(kJCM800BVSMasterShelfGain[0]), "-2"},
        {"JCM800 master shelf at 1/9", db40(kJCM800BVSMasterShelfGain[1]), "-2.5"},
        {"JCM800 master shelf at 2/9", db40(kJCM800BVSMasterShelfGain[2]), "-3.5"},
    };
    // Entries 3 to 9 share one figure, -4 dB, or an amplitude of about 0.794. The bound follows
    // the table's length, so an entry added at the end would be checked against -4 dB too.
    for (std::size_t k = 3; k < kJCM800BVSMasterShelfGain.size(); ++k) {
        cases.push_back({"JCM800 master shelf from 3/9", db40(kJCM800BVSMasterShelfGain[k]), "-4"});
    }
    // The number of digits written sets how closely an entry is checked: "12" allows 0.5 dB either
    // way, "15.64" only 0.005 dB. Adding or dropping a digit here changes the strictness of the
    // test.
    const char* const inputDb[] = {"12", "12", "15", "15", "14", "15.64", "18.18", "22", "20"};
    // The 9 must match both the figures above and the table's length, since k indexes the two side
    // by side.
    for (std::size_t k = 0; k < 9; ++k) {
        cases.push_back({"DualRect input factor", db20(kDualRectGainLevel[k]), inputDb[k]});
    }
    const char* const trebleDb[] = {"0", "0", "0", "0", "0", "0", "0.25", "0.75", "0.75"};
    for (std::size_t k = 0; k < 9; ++k) {
        cases.push_back({"DualRect treble factor", db20(kDualRectTrebleLevel[k]), trebleDb[k]});
    }
    // Starts at 2 so the first ratio is entry 2 over entry 1. The first entry is 1e-10, and a
    // ratio to it would be enormous. The six ratios formed here end at the eighth entry.
    for (std::size_t k = 2; k < 8; ++k) {
        const float step = kDualRectMasterTaper[k] / kDualRectMasterTaper[k - 1];
        cases.push_back({"DualRect master step", step, "1.8004"});
        // The same step in decibels: 20 log10(1.8004) is about 5.107, which lies within 0.05 of
        // 5.1.
        cases.push_back({"DualRect master step, dB", db20(step), "5.1"});
    }
    for (const Case& c : cases) {
        // Uses the digit bound alone and not expectFigure, whose relative bound would shrink to
        // almost nothing for a figure of "0" and refuse a factor that is only near 0 dB.
        EXPECT_NEAR(c.value, std::strtod(c.figure, nullptr), halfUnitInLastDigit(c.figure) * (1.0 + 1e-12))
            << c.what << " (" << c.figure << ")";
    }
}

// Below Gain 0.099 the BluesBreaker gain taper stays under the gain stages' 0.001 floor (its first three
// entries lie below it), so they all receive 0.001 there; the taper crosses the floor at 0.099.
TEST(TablesLookup, TheBluesBreakerGainTaperCrossesTheStagesFloorAtGain0_099) {
    constexpr float kStageFloor = 0.001f;
    // 0.0985 and 0.0995 lie half a unit of the last digit on either side of 0.099, so together the
    // two checks fix the crossing to the three places stated.
    EXPECT_LT(lookUp(kBluesBreakerGainTaper, 0.0985f), kStageFloor);
    EXPECT_GT(lookUp(kBluesBreakerGainTaper, 0.0995f), kStageFloor);
}

// BVDorrickTV's tone-stack model holds the gain wiper at 0.9 at most: the taper passes 0.9 at
// Gain 0.9432 (0.75 + 0.25 x 0.34 / 0.44, in its last segment), and from there on the wiper the
// model uses no longer moves. Half a unit of the last digit either side brackets the crossing.
TEST(TablesLookup, TheDorrickTVGainTaperReachesTheWiperHoldAtGain0_9432) {
    constexpr float kWiperHold = 0.9f;
    // Traced through the last segment: (0.94315 - 0.75) / 0.25 = 0.7726, and 0.56 + 0.44 x 0.7726
    // is about 0.89994, just under the hold.
    EXPECT_LT(lookUp(kBVDorrickTVGainTaper, 0.94315f), kWiperHold);
    // At 0.94325 the same sum gives about 0.90012, just over it.
    EXPECT_GT(lookUp(kBVDorrickTVGainTaper, 0.94325f), kWiperHold);
    // The last segment starts at 0.56, below the hold. As the taper never falls, the crossing must
    // lie inside that segment.
    EXPECT_LT(lookUp(kBVDorrickTVGainTaper, 0.75f), kWiperHold);
    // The taper itself goes on to 1. The hold at 0.9 belongs to the model that reads it and must
    // not be built into the table.
    EXPECT_EQ(lookUp(kBVDorrickTVGainTaper, 1.0f), 1.0f);
}

// Whatever reaches a lookup, infinities and NaN included, the result is finite.
TEST(TablesLookup, AnyInputGivesAFiniteValue) {
    const float inf = std::numeric_limits<float>::infinity();
    // Besides NaN of both signs and the infinities, the set has finite values far outside the
    // range, the held upper position 0.99999, negative zero and the smallest positive float.
    const float inputs[] = {std::nanf(""),
                            -std::nanf(""),
                            inf,
                            -inf,
                            -1e30f,
                            1e30f,
                            -0.5f,
                            2.0f,
                            0.99999f,
                            1.0f,
                            0.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            0.5f};
    for (float x : inputs) {
        // Every input is paired with every other one, 196 pairs, so a bad value on one axis is
        // also met with a normal one on the other.
        for (float y : inputs) {
            for (const VolumeNetworkGrid* grid :
                 {&kVolNetGain, &kVolNetHighShelf1Freq, &kVolNetHighShelf1Gain, &kVolNetHighShelf1Q,
                  &kVolNetHighShelf2Freq, &kVolNetHighShelf2Gain, &kVolNetHighShelf2Q, &kVolNetLowShelfFreq,
                  &kVolNetLowShelfGain, &kVolNetLowShelfQ, &kVolNetPeakFreq, &kVolNetPeakGain, &kVolNetPeakQ}) {
                EXPECT_TRUE(std::isfinite(evalBilinearGrid(6, *grid, x, y))) << x << " " << y;
            }
            for (const DeepPresenceGrid* grid :
                 {&kVh4Ch3MidBellFreq, &kVh4Ch3MidBellGainDb, &kVh4Ch3MidBellQ, &kVh4Ch3LowBellGainDb}) {
                EXPECT_TRUE(std::isfinite(evalBilinearGrid(5, *grid, x, y))) << x << " " << y;
            }
        }
        // A node count that does not match the table still reads inside it.
        for (unsigned gridPoints : {0u, 1u, 2u, 100u}) {
            // The count is unsigned, so for 0 an unguarded gridPoints - 1 would wrap to a huge
            // number, while 100 claims far more nodes than the table has. A finite result shows
            // that a value came back, not that it is a meaningful one for such a count.
            EXPECT_TRUE(std::isfinite(evalBilinearGrid(gridPoints, kVolNetGain, x, x))) << gridPoints;
        }
        EXPECT_TRUE(std::isfinite(lowTrebleCorrectionWeight(x, 1.0f, 0.775f))) << x;
        for (const List& list : allLists()) {
            // A new object for each list, so no state from the previous list can hide a failure.
            // init must come before calc, as it supplies the entries that calc reads.
            TaperPiecewiseLinear taper;
            taper.init(list.entries);
            EXPECT_TRUE(std::isfinite(taper.calc(x))) << list.name << " at " << x;
        }
    }
    // NaN reads as position 0, infinities as the ends.
    EXPECT_EQ(evalBilinearGrid(6, kVolNetHighShelf1Freq, std::nanf(""), std::nanf("")), 3050.0f);
    // Compared with the result at 1 rather than with a stored node, because the upper end is read
    // at 0.99999 and gives slightly less than the full way to the last node.
    EXPECT_EQ(evalBilinearGrid(6, kVolNetHighShelf1Freq, inf, inf),
              evalBilinearGrid(6, kVolNetHighShelf1Freq, 1.0f, 1.0f));
    // Minus infinity ends at position 0 on both axes, so the result is the stored corner value
    // without any interpolation error, and exact comparison holds.
    EXPECT_EQ(evalBilinearGrid(5, kVh4Ch3MidBellGainDb, -inf, -inf), -0.5f);
}

} // namespace
