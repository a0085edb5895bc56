/*
 * Compares stored filter and equaliser tables, entry by entry, with numbers typed out here, so a
 * change to one side alone fails with the table and position named. Listed numbers are doubles,
 * rounded to float before an exact comparison. The knob laws go through the shared listing check,
 * which fetches the stored table when the test runs. The sweep curves and equaliser bands use
 * local structs that point at the stored data, because they hold rows of several numbers rather
 * than one flat list.
 */
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "tables/EnvelopeFilterTables.h"
#include "tables/PalomarEqTables.h"
#include "tables/tests/ListedTables.h"

// The envelope filters' sweep curves and knob laws and the modelling-line equalisers' bands, each
// against a hand-kept listing of the voicing.
namespace {

using tables::tabletest::ListedList;

// Built during static initialisation, so an entry carries a function that fetches its stored table
// later. Order and count must both match the stored table: a length mismatch ends the shared check
// at that table and leaves the later ones uncompared.
const std::vector<ListedList> kFilterListing = {
    LISTED(kKorgA2SensitivityGainTaper, {0.5, 1, 1.5, 2.2, 3.2, 3.9, 4.6, 5.1, 5.5, 6.1, 7.3}),
    LISTED(kKorgA2FcHzTaper, {140, 175, 375, 590, 810, 1125, 2250, 2950, 3850, 4800, 5800}),
    LISTED(kKorgA2FcGainTaper, {3, 3, 3, 3, 2.2, 1.5, 1, 0.66, 0.5, 0.45, 0.4}),
    LISTED(kKorgA2OutputLevelTaper, {1.7, 1.55, 1.42, 1.33, 1.22, 1.15, 1.08, 1.02, 0.96, 0.92, 0.87}),
    LISTED(kKorgA2HighBellGainDbTaper, {-10, -5, 1, 2.5, 4, 6.5, 8, 10, 13, 16, 23}),
    LISTED(kKorgA2MainBellGainDbTaper, {0, 1.4, 3.33, 5, 7, 9, 11.25, 14, 17.7, 22.75, 33.2}),
    LISTED(kKorgA2MainBellQTaper, {0.5, 0.7, 0.75, 0.82, 0.88, 0.95, 1.1, 1.25, 1.6, 2.2, 4}),
    LISTED(kKorgA2AttackSecTaper, {0.6, 0.111, 0.05, 0.03, 0.01}),
    LISTED(kKorgA2ReleaseExtensionSecTaper, {0, 0.015, 0.055, 0.08, 0.1}),
    LISTED(kKorgA2AttackShapingTaper, {0, 0.1, 0.35, 0.38, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}),
    LISTED(kKorgA2ReleaseSecTaper, {2, 0.5, 0.1, 0.01, 0.001}),
    LISTED(kMicroTronIVPeakTaper, {0, 0.31, 1}),
};

TEST(FilterTablesReadBack, EveryListedKnobLawIsTheStoredTable) {
    tables::tabletest::expectListingsAreStored({&kFilterListing});
}

// A piecewise cubic as listed: its seven breakpoints and its eight rows (a, b, c, d of
// ((a x + b) x + c) x + d).
struct ListedCurve {
    const char* name;
    // Points at rows of four floats and carries no length. The test reads eight rows and seven
    // breakpoints unchecked, so the stored arrays must be at least that long.
    const float (*rows)[4];
    const float* breakpoints;
    double listedRows[8][4];
    double listedBreakpoints[7];
};

// The breakpoints separate neighbouring rows. In the upward envelope filter row 0 is a flat 192,
// and row 1 at breakpoint 0.2 gives -120.50 + 853.76 - 1346.01 + 804.75, again 192. The test
// compares the numbers and does not evaluate these joins, so a changed coefficient has to be
// checked for continuity separately.
TEST(FilterTablesReadBack, TheSweepCurvesAreTheListedRows) {
    const ListedCurve curves[] = {
        {"auto-wah sweep",
         tables::kKorgA2SweepRows,
         tables::kKorgA2SweepBreakpoints,
         {{4.7683716e-07, 0, 0, 2250},
          {3411354.5, -363794.8, 6252.49, 2220.443},
          {-24081.451, 10836.653, -5444.887, 2298.1628},
          {1994.3342, -1695.1841, -3561.2463, 2214.102},
          {-74847.52, 106293.62, -54069.74, 10077.405},
          {3553921.5, -5406372.5, 2737019.5, -460896.88},
          {3333333.2, -5233333.5, 2736000, -476140},
          {2.9802322e-08, -4.8279762e-08, 2.6071072e-08, 140}},
         {0.01, 0.05, 0.2, 0.45, 0.5, 0.52, 0.54}},
        {"envelope filter up",
         tables::kMicroTronIVUpRows,
         tables::kMicroTronIVUpBreakpoints,
         {{0, 0, 0, 192},
          {-15062.845, 21343.99, -6730.055, 804.75415},
          {-1745694.8, 1810663.8, -613051.3, 68389.41},
          {64988.117, -97036.54, 52413.1, -8370.93},
          {-13943.355, 22483.66, -7908.4966, 1776.2527},
          {607.11694, -2755.9912, 4538.039, 522.5592},
          {-395.06174, 1688.8889, -2014.8148, 3734.5679},
          {0, 0, 0, 3300}},
         {0.2, 0.3, 0.38, 0.5, 0.8, 1.4, 2}},
        {"envelope filter down",
         tables::kMicroTronIVDownRows,
         tables::kMicroTronIVDownBreakpoints,
         {{5418.719, -2541.8718, 0, 3300},
          {74835.07, -55188.473, 8446.829, 2912.3667},
          {84252.45, -89307.6, 26375.613, 350.18384},
          {135869.56, -171195.66, 66250, -5809.7827},
          {4170.2793, -4028.2422, -2142.9456, 3057.2485},
          {612.73145, -850.38635, -397.02286, 1448.147},
          {-11.162229, 75.33712, -168.88037, 907.4674},
          {0.12407033, 0.67273694, -7.3863206, 792.75446}},
         {0.1, 0.3, 0.38, 0.5, 0.8, 1.1, 1.9}},
    };
    for (const ListedCurve& curve : curves) {
        for (std::size_t r = 0; r < 8; ++r) {
            for (std::size_t k = 0; k < 4; ++k) {
                // Without the cast the stored float would be widened to double and differ from a
                // literal such as -5444.887, which has no exact float.
                EXPECT_EQ(curve.rows[r][k], static_cast<float>(curve.listedRows[r][k]))
                    << curve.name << " row " << r << ", coefficient " << k;
            }
        }
        for (std::size_t b = 0; b < 7; ++b) {
            EXPECT_EQ(curve.breakpoints[b], static_cast<float>(curve.listedBreakpoints[b]))
                << curve.name << " breakpoint " << b;
        }
    }
}

// Each band's starting gain (dB), centre (Hz) and Q.
TEST(FilterTablesReadBack, TheEqualiserBandsAreTheListedBands) {
    struct ListedBands {
        const char* name;
        const tables::PalomarEqBand* stored;
        std::size_t size;
        // One inner list per band, in the order gain, centre, Q; the comparisons below index it as
        // 0, 1 and 2.
        std::vector<std::vector<double>> listed;
    };
    const ListedBands equalisers[] = {
        {"five-band",
         tables::kPalomarFiveBandEqBands.data(),
         tables::kPalomarFiveBandEqBands.size(),
         {{0, 80, 1.171}, {0, 240, 1.938}, {0, 750, 2.128}, {0, 2200, 0.6733}, {0, 6600, 1}}},
        {"seven-band",
         tables::kPalomarSevenBandEqBands.data(),
         tables::kPalomarSevenBandEqBands.size(),
         {{0, 95.64, 1.25},
          {0, 204.35, 1.3},
          {0, 393.99, 1.3},
          {0, 790.37, 1.5},
          {0, 1550.04, 1.3},
          {0, 3304.71, 1.35},
          {0, 6600, 0.7}}},
        {"parametric",
         tables::kPalomarPEQBands.data(),
         tables::kPalomarPEQBands.size(),
         {{0, 100, 0.7}, {0, 700, 0.6}, {0, 2500, 0.3}}},
    };
    for (const ListedBands& eq : equalisers) {
        // Must come before the loop, which indexes the listing by the stored size. A mismatch
        // leaves the test at once, so later equalisers and the two frequency limits go unchecked.
        ASSERT_EQ(eq.size, eq.listed.size()) << eq.name;
        for (std::size_t b = 0; b < eq.size; ++b) {
            EXPECT_EQ(eq.stored[b].gainDb, static_cast<float>(eq.listed[b][0])) << eq.name << " band " << b;
            EXPECT_EQ(eq.stored[b].freqHz, static_cast<float>(eq.listed[b][1])) << eq.name << " band " << b;
            EXPECT_EQ(eq.stored[b].q, static_cast<float>(eq.listed[b][2])) << eq.name << " band " << b;
        }
    }
    EXPECT_EQ(tables::kPalomarPEQMidFreqMinHz, 200.0f);
    EXPECT_EQ(tables::kPalomarPEQMidFreqMaxHz, 2000.0f);
}

} // namespace
