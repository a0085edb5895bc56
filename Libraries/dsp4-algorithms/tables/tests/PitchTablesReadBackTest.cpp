// The pitch algorithms' integer tables against their listings: the granular arpeggiator's scale slices (first
// index, entry count and values of each), the harmonic selector's multipliers and note sequences, and the
// diatonic shifters' scale patterns, each entry for entry.
#include <array>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "tables/GranularArpTables.h"
#include "tables/PitchTables.h"

namespace {

// One row of the arpeggiator listing. The scale number is the position looked up in
// kArpScaleFirstIndex and kArpScaleEntries, while firstIndex and entries mark the stretch of the
// flat table kArpScaleSteps that belongs to it. The item text serves the failure messages.
struct ListedSlice {
    int scale;
    const char* item;
    int firstIndex;
    // Written out beside values, so a value dropped or doubled in the typed list shows up as a
    // size mismatch.
    int entries;
    std::vector<int> values;
};

TEST(PitchTablesReadBack, EveryArpeggioScaleSliceIsStoredAsListed) {
    // The rows follow the order of the slices in the flat table, not the scale number: scale 4
    // stands before scale 3. From the second row on, firstIndex is the one above plus its entries
    // (0 + 29 = 29, 29 + 21 = 50), and the last slice ends at 536 + 29 = 565. A change to one
    // slice length moves the first index of all slices after it.
    const std::vector<ListedSlice> slices = {
        {2, "Major", 0, 29, {-24, -22, -20, -19, -17, -15, -13, -12, -10, -8, -7, -5, -3, -1, 0,
                             2,   4,   5,   7,   9,   11,  12,  14,  16,  17, 19, 21, 23, 24}},
        {4, "Maj Pentatonic", 29, 21, {-24, -22, -20, -17, -15, -12, -10, -8, -5, -3, 0,
                                       2,   4,   7,   9,   12,  14,  16,  19, 21, 24}},
        {3, "Minor", 50, 29, {-24, -22, -21, -19, -17, -16, -14, -12, -10, -9, -7, -5, -4, -2, 0,
                              2,   3,   5,   7,   8,   10,  12,  14,  15,  17, 19, 20, 22, 24}},
        {5, "Min Pentatonic", 79, 21, {-24, -21, -19, -17, -14, -12, -9, -7, -5, -3, 0,
                                       3,   5,   7,   10,  12,  15,  17, 19, 22, 24}},
        {6, "Octaves", 100, 5, {-24, -12, 0, 12, 24}},
        {7, "Fifths", 105, 5, {-17, -5, 0, 7, 19}},
        {8, "Octaves Fifths", 110, 9, {-24, -17, -12, -5, 0, 7, 12, 19, 24}},
        {9, "Circle of Fifths", 119, 9, {-28, -21, -14, -7, 0, 7, 14, 21, 28}},
        {10, "Fourths", 128, 5, {-19, -7, 0, 5, 17}},
        {11, "Octaves + 4ths", 133, 9, {-24, -19, -12, -7, 0, 5, 12, 17, 24}},
        {12, "Circle of 4ths", 142, 9, {-20, -15, -10, -5, 0, 5, 10, 15, 20}},
        {13, "Oct+4ths+5ths", 151, 13, {-24, -19, -17, -12, -7, -5, 0, 5, 7, 12, 17, 19, 24}},
        {14, "Maj Chord", 164, 12, {-24, -20, -17, -12, -8, -5, 0, 4, 7, 12, 16, 19}},
        {15, "Min Chord", 176, 12, {-24, -21, -17, -12, -9, -5, 0, 3, 7, 12, 15, 19}},
        {16, "Maj7 Chord", 188, 16, {-24, -20, -17, -13, -12, -8, -5, -1, 0, 4, 7, 11, 12, 16, 19, 23}},
        {17, "Min7 Chord", 204, 16, {-24, -21, -17, -14, -12, -9, -5, -2, 0, 3, 7, 10, 12, 15, 19, 22}},
        {18, "Dom7 Chord", 220, 16, {-24, -20, -17, -14, -12, -8, -5, -2, 0, 4, 7, 10, 12, 16, 19, 22}},
        {19, "MinMaj7 Chord", 236, 16, {-24, -21, -17, -13, -12, -9, -5, -1, 0, 3, 7, 11, 12, 15, 19, 23}},
        {20, "Sus2 Chord", 252, 12, {-24, -22, -17, -12, -10, -5, 0, 2, 7, 12, 14, 19}},
        {21, "Sus4 Chord", 264, 12, {-24, -20, -17, -12, -8, -5, 0, 5, 7, 12, 16, 19}},
        {22, "Maj7Flat5 Chrd", 276, 16, {-24, -20, -18, -13, -12, -8, -6, -1, 0, 4, 6, 11, 12, 16, 18, 23}},
        {23, "Maj7Sus2 Chord", 292, 16, {-24, -22, -17, -13, -12, -10, -5, -1, 0, 2, 7, 11, 12, 14, 19, 23}},
        {24, "Maj11 Chord", 308, 16, {-24, -20, -19, -13, -12, -8, -7, -1, 0, 4, 5, 11, 12, 16, 17, 23}},
        {25, "Maj11Sus4 Chrd", 324, 16, {-24, -19, -17, -13, -12, -7, -5, -1, 0, 5, 7, 11, 12, 17, 19, 23}},
        {26, "Min11 Chord", 340, 16, {-24, -21, -17, -14, -12, -9, -5, -2, 0, 3, 7, 10, 12, 15, 19, 22}},
        {27, "Maj13 Chord", 356, 16, {-24, -20, -15, -13, -12, -8, -3, -1, 0, 4, 9, 11, 12, 16, 21, 23}},
        {28, "Min13 Chord", 372, 16, {-24, -21, -16, -14, -12, -9, -4, -2, 0, 3, 8, 10, 12, 15, 20, 22}},
        {29, "Min2Sharp5 Crd", 388, 16, {-24, -23, -21, -16, -12, -11, -9, -4, 0, 1, 3, 8, 12, 13, 15, 20}},
        {30, "Dom11Add6 Chrd", 404, 16, {-24, -19, -15, -14, -12, -7, -3, -2, 0, 5, 9, 10, 12, 17, 21, 22}},
        {31, "Dorian", 420, 29, {-24, -22, -21, -19, -17, -15, -14, -12, -10, -9, -7, -5, -3, -2, 0,
                                 2,   3,   5,   7,   9,   10,  12,  14,  15,  17, 19, 21, 22, 24}},
        {32, "Phrygian", 449, 29, {-24, -23, -21, -19, -17, -16, -14, -12, -11, -9, -7, -5, -4, -2, 0,
                                   1,   3,   5,   7,   8,   10,  12,  13,  15,  17, 19, 20, 22, 24}},
        {33, "Lydian", 478, 29, {-24, -22, -20, -18, -17, -15, -13, -12, -10, -8, -6, -5, -3, -1, 0,
                                 2,   4,   6,   7,   9,   11,  12,  14,  16,  18, 19, 21, 23, 24}},
        {34, "Mixolydian", 507, 29, {-24, -22, -20, -19, -17, -15, -14, -12, -10, -8, -7, -5, -3, -2, 0,
                                     2,   4,   5,   7,   9,   10,  12,  14,  16,  17, 19, 21, 22, 24}},
        {35, "Locrian", 536, 29, {-24, -23, -21, -19, -18, -16, -14, -12, -11, -9, -7, -6, -4, -2, 0,
                                  1,   3,   5,   6,   8,   10,  12,  13,  15,  17, 18, 20, 22, 24}},
    };
    std::size_t covered = 0;
    for (const ListedSlice& s : slices) {
        const auto scale = static_cast<std::size_t>(s.scale);
        EXPECT_EQ(tables::kArpScaleFirstIndex[scale], s.firstIndex) << s.item;
        EXPECT_EQ(tables::kArpScaleEntries[scale], s.entries) << s.item;
        // An ASSERT, since the loop below runs over the listed values: with a wrong count it would
        // compare entries of the next slice, so the test ends here instead.
        ASSERT_EQ(s.values.size(), static_cast<std::size_t>(s.entries)) << s.item;
        for (std::size_t k = 0; k < s.values.size(); ++k) {
            // For Minor, entry 0 reads kArpScaleSteps[50], which must be -24, and entry 14 reads
            // index 64, the 0 in the middle of the slice.
            EXPECT_EQ(tables::kArpScaleSteps[static_cast<std::size_t>(s.firstIndex) + k], s.values[k])
                << s.item << " entry " << k;
        }
        // The listed lengths add up to 565. As the first indices checked above leave no gap
        // between slices, a total equal to the table's size also shows that nothing follows the
        // last slice.
        covered += s.values.size();
    }
    // The slices tile the whole table; "None" and "Chromatic" own none.
    EXPECT_EQ(covered, tables::kArpScaleSteps.size());
    // Scales 0 and 1 still have a place in both index tables, so a scale number can be used as it
    // is, without a shift. Their first index of -1 is no usable position: a reader has to look at
    // the entry count of 0 before it adds an offset.
    for (std::size_t scale : {0u, 1u}) {
        EXPECT_EQ(tables::kArpScaleFirstIndex[scale], -1) << scale;
        EXPECT_EQ(tables::kArpScaleEntries[scale], 0) << scale;
    }
}

TEST(PitchTablesReadBack, TheHarmonicSelectorsMultiplesAndSequencesAreStoredAsListed) {
    // Exact comparison is sound here because 0.5, 1, 2, 3 and 5 have exact float representations.
    EXPECT_EQ(tables::kFreqoutMultipliers, (std::array<float, 5>{0.5f, 1.0f, 2.0f, 3.0f, 5.0f}));
    using Sequence = std::array<int, tables::kFreqoutSequenceSteps>;
    // Sequence takes its length from the table's own constant. A shorter constant would not
    // compile against the 20 values written here; a longer one would fill the tail with zeros and
    // the comparison would fail unless the table held zeros there too.
    EXPECT_EQ(tables::kFreqoutLowStrong, (Sequence{2, 1, 2, 1, 1, 3, 2, 2, 3, 1, 2, 2, 3, 3, 1, 2, 2, 2, 2, 3}))
        << "low, strong";
    EXPECT_EQ(tables::kFreqoutLowWeak, (Sequence{1, 1, 2, 1, 1, 1, 2, 1, 2, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 2}))
        << "low, weak";
    EXPECT_EQ(tables::kFreqoutHighStrong, (Sequence{4, 2, 3, 2, 4, 2, 2, 2, 3, 2, 2, 3, 3, 3, 4, 2, 3, 3, 2, 3}))
        << "high, strong";
    EXPECT_EQ(tables::kFreqoutHighWeak, (Sequence{1, 1, 3, 1, 3, 1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1, 2, 1, 1}))
        << "high, weak";
}

TEST(PitchTablesReadBack, TheDiatonicScalePatternsAreStoredAsListed) {
    using Pattern = std::array<int, tables::kScaleDegrees>;
    // The position in this list is the scale index, so reordering the rows breaks the test even if
    // the patterns themselves are right. Each pattern starts at 0 and rises in semitones, staying
    // below the octave at 12.
    const std::array<Pattern, tables::kNumScales> listed = {{
        {0, 2, 4, 5, 7, 9, 11}, // Major
        {0, 2, 3, 5, 7, 9, 10}, // Dorian
        {0, 1, 3, 5, 7, 8, 10}, // Phrygian
        {0, 2, 4, 6, 7, 9, 11}, // Lydian
        {0, 2, 4, 5, 7, 9, 10}, // Mixolydian
        {0, 2, 3, 5, 7, 8, 10}, // Minor
        {0, 1, 3, 5, 6, 8, 10}, // Locrian
        {0, 2, 3, 5, 7, 8, 11}, // Harmonic Minor
        {0, 2, 3, 5, 7, 9, 11}, // Melodic Minor
    }};
    for (std::size_t s = 0; s < listed.size(); ++s) {
        // Compares a whole seven-step pattern at once; the message gives the row number, to be
        // matched with the names beside the list.
        EXPECT_EQ(tables::kDiatonicScaleSteps[s], listed[s]) << "scale " << s;
    }
}

} // namespace
