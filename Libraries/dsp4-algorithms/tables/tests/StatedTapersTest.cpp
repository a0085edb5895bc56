// The knob tapers whose points are stated figures, each against its stored list to half a unit in the
// figure's last digit: the blues breaker's measured pot curves at their telling knob positions, the
// JRockettDude level and treble tapers, the Palladium tone stack's six pot laws and its boost
// section's seven laws, the halo delay's six breakpoint tapers and ZenDrive's seven knob laws.
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "dsp4-math/TaperPiecewiseLinear.h"
#include "tables/BluesBreakerTables.h"
#include "tables/DelayReverbTables.h"
#include "tables/EndpointList.h"
#include "tables/JRockettDudeTables.h"
#include "tables/PalladiumTables.h"
#include "tables/ZenDriveTables.h"
#include "tables/tests/StatedCurveValues.h"

namespace {

using tables::curvetest::halfUnitOf;

// One row of the comparison table: a stored list, the figures stated for it, and which entries
// those figures belong to. Rows with unlike list lengths share this one type, so a single loop can
// check them all.
struct Listed {
    // Used only in failure messages, to tell which row of the table went wrong.
    const char* taper;
    std::vector<float> stored;
    // When this is filled, figure k belongs to entry at[k], so it needs at least as many indices
    // as there are figures; the loop does not check that. When it is empty, figure k belongs to
    // entry k.
    std::vector<std::size_t> at; // the entries stated, in order (empty: every entry)
    // Kept as text because the tolerance depends on how many digits are written: "1.0" and "1" are
    // the same number, but half a unit in the last digit is 0.05 for one and 0.5 for the other.
    std::vector<const char*> figures;
};

// Arrays of different N are different types, so each list is copied into a vector to fit the one
// field in Listed. N is deduced from the table, and the copy therefore has the table's real
// length, which the size check relies on.
template <std::size_t N> std::vector<float> all(const std::array<float, N>& list) {
    return std::vector<float>(list.begin(), list.end());
}

// Compares raw table entries with the figures and does no interpolation, so a failure here points
// at a stored number or a stated figure, not at the taper class.
TEST(StatedTapers, EveryStatedPointIsStored) {
    // The blues breaker's curves: 31 entries at knob k/30; the figures at knob 0, 0.1, 0.2, 0.3, 0.5,
    // 0.7, 0.8, 0.9 and 1.
    const std::vector<std::size_t> telling = {0, 3, 6, 9, 15, 21, 24, 27, 30};
    // Points are compared one by one, and nothing requires a list to rise or to stay within 0 to
    // 1. Some don't: the blues breaker gain falls from 1.0 at entry 27 to 0.9954233 at entry 30,
    // and the halo makeup goes 1, 3.5, 1.85. Repeated values are still listed once per entry,
    // since the figure's place in the row decides which entry it is held against.
    const std::vector<Listed> tapers = {
        {"BluesBreaker gain",
         all(tables::kBluesBreakerGainTaper),
         telling,
         {"3.432494e-6", "1.029748e-3", "3.478261e-3", "0.051373", "0.1735698", "0.3627002", "0.6544622", "1.0",
          "0.9954233"}},
        {"BluesBreaker tone",
         all(tables::kBluesBreakerToneTaper),
         telling,
         {"4.407714e-5", "2.170799e-3", "0.06986226", "0.2264463", "0.5057851", "0.7581267", "0.8892562", "0.9966942",
          "1.0"}},
        {"BluesBreaker volume",
         all(tables::kBluesBreakerVolumeTaper),
         telling,
         {"5.018821e-6", "1.276035e-3", "3.262233e-3", "0.03647428", "0.1452949", "0.3358846", "0.6787955", "0.9974906",
          "1.0"}},
        {"JRockettDude level",
         all(tables::kJRockettDudeLevelTaper),
         {},
         {"0", "0.04910064", "0.20272228", "0.3192485", "0.43381497", "0.57134533", "0.72264731", "0.87856036", "1"}},
        {"JRockettDude treble cutoff",
         all(tables::kJRockettDudeTrebleCutoff),
         {},
         {"420", "530", "840", "1720", "22039"}},
        {"JRockettDude treble gain",
         all(tables::kJRockettDudeTrebleGain),
         {},
         {"0.52481", "0.52481", "0.52481", "0.52481", "0.52481"}},
        {"Palladium bass",
         all(tables::kPalladiumBassLaw),
         {},
         {"0.00001", "0.031", "0.1933", "0.353", "0.5", "0.626", "0.767", "0.9424", "0.9999"}},
        {"Palladium treble",
         all(tables::kPalladiumTrebleLaw),
         {},
         {"0.001", "0.027", "0.21", "0.343", "0.5", "0.63", "0.79", "0.935", "0.9999"}},
        {"Palladium mid gain",
         all(tables::kPalladiumMidGainLaw),
         {},
         {"0.001", "0.07", "0.228", "0.38", "0.5", "0.665", "0.78", "0.9211", "0.9765"}},
        {"Palladium mid frequency",
         all(tables::kPalladiumMidFreqLaw),
         {},
         {"0.15", "0.24", "0.51", "0.787", "0.86", "0.915", "0.965", "0.9875", "0.9999"}},
        {"Palladium presence",
         all(tables::kPalladiumPresenceLaw),
         {},
         {"0.001", "0.065", "0.22", "0.38", "0.545", "0.636", "0.78", "0.9375", "0.98"}},
        {"Palladium level",
         all(tables::kPalladiumLevelLaw),
         {},
         {"0.001", "0.0125", "0.0275", "0.079", "0.145", "0.22", "0.5007", "0.767", "0.98"}},
        {"Palladium boost knob",
         all(tables::kPalladiumBoostKnobLaw),
         {},
         {"0.0079", "0.027", "0.0487", "0.1213", "0.206", "0.2923", "0.6608", "0.9051", "0.98"}},
        {"Palladium boost gain",
         all(tables::kPalladiumBoostGainLaw),
         {},
         {"0.0495", "0.1698", "0.2917", "0.4121", "0.5309", "0.6683", "0.7943", "0.8913", "1.0"}},
        {"Palladium boost low-pass",
         all(tables::kPalladiumBoostLowPassLaw),
         {},
         {"22000", "22000", "22000", "21000", "18000", "18000", "8000", "4750", "4750"}},
        {"Palladium boost low shelf",
         all(tables::kPalladiumBoostLowShelfLaw),
         {},
         {"13.5", "11.75", "9", "4.5", "4.3", "3.3", "1.3", "1.3", "1.3"}},
        {"Palladium boost high shelf",
         all(tables::kPalladiumBoostHighShelfLaw),
         {},
         {"5.2", "5.2", "5.2", "5.2", "5.2", "5.2", "5.2", "9.2", "9.2"}},
        {"Palladium boost mid shelf",
         all(tables::kPalladiumBoostMidShelfLaw),
         {},
         {"4.7", "3.5", "3.5", "3.5", "2.25", "2.25", "2.25", "2.65", "2.65"}},
        {"Palladium boost high-pass",
         all(tables::kPalladiumBoostHighPassLaw),
         {},
         {"352", "352", "352", "352", "352", "352", "352", "352", "298"}},
        {"Halo depth",
         all(tables::kHaloDepthTaper),
         {},
         {"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3", "0.35", "0.4", "0.45", "0.5"}},
        {"Halo rate",
         all(tables::kHaloRateTaper),
         {},
         {"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.5", "0.7", "0.8", "0.9", "1"}},
        {"Halo drive",
         all(tables::kHaloSaturationDriveTaper),
         {},
         {"0.1", "0.28", "0.46", "0.64", "0.82", "1", "1.4", "1.8", "2.2", "2.6", "3"}},
        {"Halo blend",
         all(tables::kHaloSaturationBlendTaper),
         {},
         {"0", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
        {"Halo makeup",
         all(tables::kHaloSaturationMakeupTaper),
         {},
         {"1", "3.5", "1.85", "1.2", "0.85", "0.6", "0.55", "0.5", "0.5", "0.4", "0.35"}},
        {"Halo tone",
         all(tables::kHaloToneTaper),
         {},
         {"0", "0.03", "0.06", "0.09", "0.12", "0.15", "0.4", "0.6", "0.7", "0.85", "1"}},
        {"ZenDrive gain",
         all(tables::kZenDriveGainLaw),
         {},
         {"2.0790021e-06", "0.015634095", "0.16507277", "0.30166319", "0.39958420", "0.50769234", "0.62224531",
          "0.76507276", "0.86278588", "0.98336798", "1"}},
        {"ZenDrive tone",
         all(tables::kZenDriveToneLaw),
         {},
         {"2.7210885e-05", "0.018", "0.088", "0.234", "0.35", "0.494", "0.635", "0.718", "0.864", "0.991", "1"}},
        {"ZenDrive volume",
         all(tables::kZenDriveVolumeLaw),
         {},
         {"1.4573991e-05", "0.059977580", "0.16165920", "0.28486547", "0.43049327", "0.49551570", "0.62668163",
          "0.73654711", "0.87219733", "0.98878926", "1"}},
        {"ZenDrive blend",
         all(tables::kZenDriveBlendLaw),
         {},
         {"0", "0", "0.3", "0.6", "1", "1", "1", "1", "1", "1", "1"}},
        {"ZenDrive voice",
         all(tables::kZenDriveVoiceLaw),
         {},
         {"0.00010330579", "0.024173554", "0.11683884", "0.23202479", "0.36673555", "0.49793389", "0.64462811",
          "0.78719008", "0.91735536", "0.99586779", "1"}},
        {"ZenDrive voice shelf",
         all(tables::kZenDriveVoiceShelfLaw),
         {},
         {"-3.1", "-3.1", "-3.1", "-2.9", "-3.0", "-2.7", "-2.9", "-3.3", "-3.0", "-2.0", "-0.8"}},
        {"ZenDrive volume shelf",
         all(tables::kZenDriveVolumeShelfLaw),
         {},
         {"0", "0", "0", "-1.5", "-1.75", "-2.75", "-2.5", "-2.0", "-0.75", "-0.5", "0"}},
    };
    for (const Listed& t : tapers) {
        // A row without indices claims to state the whole list, so a point added to or dropped
        // from the table must fail even if the remaining values agree. Rows with indices state
        // only some entries, 9 of 31 for the blues breaker, and their lengths can't be compared
        // this way.
        if (t.at.empty()) {
            // Being an ASSERT, a mismatch ends the whole test, and the rows after this one are not
            // looked at.
            ASSERT_EQ(t.stored.size(), t.figures.size()) << t.taper << ", its number of points";
        }
        for (std::size_t k = 0; k < t.figures.size(); ++k) {
            // For a blues breaker row, k = 4 gives entry 15, which is knob 15/30 = 0.5; for a row
            // without indices, k = 4 is simply entry 4.
            const std::size_t entry = t.at.empty() ? k : t.at[k];
            // Guards the read of stored below. Rows without indices have already passed the size
            // check, so this matters for the indexed ones, where a shortened table would leave
            // entry 30 past the end.
            ASSERT_LT(entry, t.stored.size()) << t.taper;
            // Within half a unit of the figure's last digit, and no further from it than the float
            // nearest the figure can lie (a figure of few digits, "0.5" or "1", is stored as itself).
            const double expected = std::strtod(t.figures[k], nullptr);
            // The smaller of the two limits applies. For "0.5" half a unit would be 0.05, far too
            // loose, so the relative limit of 5e-7 decides; for "3.432494e-6" half a unit is
            // 5e-13, below the relative 3.4e-12, and it decides. A figure of "0" makes the bound
            // 0, so the stored entry must be exactly zero.
            const double bound = std::fmin(halfUnitOf(t.figures[k]), 1e-6 * std::fabs(expected));
            // An EXPECT, so one wrong point is reported and the remaining points and rows are
            // still checked.
            EXPECT_NEAR(t.stored[entry], expected, bound)
                << t.taper << ", point " << entry << ", stated " << t.figures[k];
        }
    }
}

// Palladium's boost gain is the gain law read at the knob law's value: 0.0571 at boost 0, 0.2488 at 0.5
// and 0.9826 at 1, each to half a unit in its last digit.
TEST(StatedTapers, PalladiumBoostGainRunsBothLawsInSeries) {
    TaperPiecewiseLinear knobLaw;
    TaperPiecewiseLinear gainLaw;
    // Both tapers are given their laws before the loop calls calc on them.
    knobLaw.init(tables::endpoints(tables::kPalladiumBoostKnobLaw));
    gainLaw.init(tables::endpoints(tables::kPalladiumBoostGainLaw));
    // These knobs fall on the first, middle and last of the knob law's nine points, giving 0.0079,
    // 0.206 and 0.98, so only the gain law has to interpolate.
    const struct {
        float knob;
        const char* figure;
    } cases[] = {{0.0f, "0.0571"}, {0.5f, "0.2488"}, {1.0f, "0.9826"}};
    for (const auto& c : cases) {
        // The order of the two laws matters. At boost 0.5 the knob law gives 0.206; with the gain
        // law's points 1/8 apart that is position 1.648, and 0.1698 + 0.648 * (0.2917 - 0.1698) =
        // 0.24879, which rounds to 0.2488. Only the half-unit bound is used here, because the
        // figures are rounded results: 0.24879 is about 9e-6 from 0.2488, which a relative limit
        // of 1e-6 would reject.
        EXPECT_NEAR(gainLaw.calc(knobLaw.calc(c.knob)), std::strtod(c.figure, nullptr), halfUnitOf(c.figure))
            << "boost " << c.knob;
    }
}

} // namespace
