/*
 * Supplies the constants of a family of modulation effects: knob curves, filter sweeps section by
 * section, saturating cubic curves and two-index grids. The vectors at the top are filled at run
 * time during static initialisation; everything after them is constexpr. For the phaser the order
 * matters: the section counts come first, the lists for each setting follow, static_asserts
 * compare each list's length with its count, and the section tables then gather the lists by mode
 * group and stage setting. A changed section count has to be carried through all of these.
 */
#include "tables/ModulationTables.h"

namespace tables {

// These vectors allocate, so they are built before main rather than at compile time, and the order
// between source files is not fixed. A static object elsewhere that read one in its constructor
// could find it not yet built.
const std::vector<float> kChorusCE5RateTaper{0.257f, 0.777f, 1.354f, 2.729f, 5.747f};
const std::vector<float> kChorusCE5DepthScaleTaper{1.0f, 0.8f};
const std::vector<float> kChorusCE5HighpassCutoffTaper{97.76f, 185.1f, 381.41f, 615.39f, 976.0f};
// At the last entry this low-pass sits below the high-pass (517.63 against 976 Hz), so the two
// lists are not the lower and upper edges of one band.
const std::vector<float> kChorusCE5LowpassCutoffTaper{8880.0f, 5440.0f, 3200.0f, 966.4f, 517.63f};

// The outer entries are reciprocals, so the two ends scale by the same ratio in opposite
// directions, and the middle 1 changes nothing.
const std::vector<float> kTorvaneRampScaleTaper{1.0f / 3.0f, 1.0f, 3.0f};
// 0.333333f is a different float from 1.0f / 3.0f, lower by about 3e-7, so merging the two lists
// would shift one effect's low end slightly.
const std::vector<float> kStereoPannerRampScaleTaper{0.333333f, 1.0f, 3.0f};

// Starting at 0.0001 rather than 0 keeps a period or a logarithm taken from the rate finite.
const std::vector<float> kPhaserPH3StandardRateTaper{0.0001f, 0.25f, 0.6f, 3.93f, 22.0f};
// Differs from the standard list only in its second entry, 0.14 for 0.25, which makes the lower
// part of the control slower.
const std::vector<float> kPhaserPH3StepRateTaper{0.0001f, 0.14f, 0.6f, 3.93f, 22.0f};
// Half the standard rate at entries 1, 2 and 4 (0.125, 0.3 and 11), but 1.3 at entry 3, which is
// less than half of 3.93.
const std::vector<float> kPhaserPH3FallRiseRateTaper{0.0001f, 0.125f, 0.3f, 1.3f, 11.0f};
// The entries are whole and odd, but a value interpolated between them need not be (7.5 lies
// between 11 and 3), so a whole step count takes rounding.
const std::vector<float> kPhaserPH3StepCountTaper{13.0f, 13.0f, 11.0f, 3.0f, 3.0f};
const std::vector<float> kPhaserPH3RateScaleTaper{1.0f, 1.0f, 0.5f};
const std::vector<float> kPhaserPH3FallRiseControlTaper{0.0f, 0.75f, 1.0f};

// The count does not always grow with the setting: in group 0 setting 3 has three sections, fewer
// than setting 2's five. The section tables below refer to lists of unequal length, so this count
// is what bounds a loop over them.
constexpr int kPhaserPH3SectionCounts[kPhaserPH3ModeGroups][kPhaserPH3StageSettings] = {{2, 4, 5, 3}, {2, 4, 5, 6}};

namespace {

// One list per table, mode group and stage setting, section 0 first, each as long as the setting
// drives sections.
constexpr float kRestHz00[] = {375, 375};
// Sections may share a frequency, as 1 and 2 do here at 900 Hz. The lists are ordered by section
// number, so they must not be sorted or stripped of duplicates.
constexpr float kRestHz01[] = {384, 900, 900, 3500};
constexpr float kRestHz02[] = {375, 750, 1300, 4500, 11000};
constexpr float kRestHz03[] = {1000, 1100, 4500};
// Group 1's rest frequencies are also the corner points of its sweeps, so a change here has to be
// repeated in the start and end lists of the same setting.
constexpr float kRestHz10[] = {200, 2000};
constexpr float kRestHz11[] = {50, 300, 1000, 5000};
constexpr float kRestHz12[] = {50, 200, 500, 2000, 5000};
constexpr float kRestHz13[] = {50, 150, 300, 700, 2000, 5000};

// This setting's two sections have the same rest, sweep and Q values, so they move together.
constexpr float kSweepStartHz00[] = {80, 80};
// Sections 2 and 3 start below sections 0 and 1, 250 against 530 Hz, and section 2 ends above them
// all at 7000 Hz, so the sections cross during the sweep.
constexpr float kSweepStartHz01[] = {530, 530, 250, 250};
constexpr float kSweepStartHz02[] = {75, 450, 750, 4000, 11500};
constexpr float kSweepStartHz03[] = {469.5f, 469.5f, 469.5f};
// Section 0 starts at 20 Hz and section 1 at section 0's rest of 200 Hz. The three lists below
// follow the same pattern, for example 20, 50, 300, 1000 against rests of 50, 300, 1000, 5000.
constexpr float kSweepStartHz10[] = {20, 200};
constexpr float kSweepStartHz11[] = {20, 50, 300, 1000};
constexpr float kSweepStartHz12[] = {20, 50, 200, 500, 2000};
constexpr float kSweepStartHz13[] = {20, 50, 150, 300, 700, 2000};

constexpr float kSweepEndHz00[] = {4200, 4200};
constexpr float kSweepEndHz01[] = {1950, 4750, 7000, 4200};
constexpr float kSweepEndHz02[] = {2100, 4600, 8000, 13000, 17000};
constexpr float kSweepEndHz03[] = {4750, 7050, 14000};
// Section 0 ends on section 1's rest of 2000 Hz and section 1, with none above it, on 15000 Hz, so
// the two ranges overlap from 200 to 2000 Hz.
constexpr float kSweepEndHz10[] = {2000, 15000};
constexpr float kSweepEndHz11[] = {300, 1000, 5000, 18000};
constexpr float kSweepEndHz12[] = {200, 500, 2000, 5000, 10000};
// Each section of this setting ends its sweep on its own rest frequency: it sweeps from the rest of
// the section below up to its own rest and no further, so the twelve-stage Fall and Rise sweep stays
// below 5 kHz, where the other settings carry each section on to the next one's rest. This is the
// setting's own voicing, the one a twelve-stage Fall or Rise sweep is heard with.
constexpr float kSweepEndHz13[] = {50, 150, 300, 700, 2000, 5000};

constexpr float kSweepStartQ00[] = {0.45f, 0.45f};
// Sections 2 and 3 start very broad at Q 0.07 and reach 1 at the end of the sweep, while 0 and 1
// hold 0.5.
constexpr float kSweepStartQ01[] = {0.5f, 0.5f, 0.07f, 0.07f};
constexpr float kSweepStartQ02[] = {0.55f, 0.55f, 0.63f, 0.85f, 1.35f};
constexpr float kSweepStartQ03[] = {0.5f, 0.5f, 0.3f};
// In group 1 only the last section changes its Q, from 1.5 at the start to 1 at the end.
constexpr float kSweepStartQ10[] = {1, 1.5f};
constexpr float kSweepStartQ11[] = {1, 1, 1, 1.5f};
constexpr float kSweepStartQ12[] = {1, 1, 1, 1, 1.5f};
constexpr float kSweepStartQ13[] = {1, 1, 1, 1, 1, 1.5f};

constexpr float kSweepEndQ00[] = {0.5f, 0.5f};
constexpr float kSweepEndQ01[] = {0.5f, 0.5f, 1, 1};
constexpr float kSweepEndQ02[] = {0.85f, 1, 2.5f, 4, 5};
// Unlike the other sections of group 0, section 0 broadens here, from 0.5 to 0.28, while the two
// above it sharpen to 2 and 3.25.
constexpr float kSweepEndQ03[] = {0.28f, 2, 3.25f};
constexpr float kSweepEndQ10[] = {1, 1};
constexpr float kSweepEndQ11[] = {1, 1, 1, 1};
constexpr float kSweepEndQ12[] = {1, 1, 1, 1, 1};
constexpr float kSweepEndQ13[] = {1, 1, 1, 1, 1, 1};

// Takes the list by reference so that its length N is deduced from the type; by value it would
// decay to a pointer and the length would be lost. The list stays unnamed because its contents do
// not matter.
template <std::size_t N> constexpr bool drives(const float (&)[N], int group, int setting) {
    return static_cast<int>(N) == kPhaserPH3SectionCounts[group][setting];
}

// Ties each list to the count of its setting: kRestHz13 has six entries and the count for group 1,
// setting 3 is 6. With too few, a loop of six would read past the end; with too many, values would
// go unused. Either stops the build.
static_assert(drives(kRestHz00, 0, 0) && drives(kRestHz01, 0, 1) && drives(kRestHz02, 0, 2) &&
              drives(kRestHz03, 0, 3) && drives(kRestHz10, 1, 0) && drives(kRestHz11, 1, 1) &&
              drives(kRestHz12, 1, 2) && drives(kRestHz13, 1, 3));
static_assert(drives(kSweepStartHz00, 0, 0) && drives(kSweepStartHz01, 0, 1) && drives(kSweepStartHz02, 0, 2) &&
              drives(kSweepStartHz03, 0, 3) && drives(kSweepStartHz10, 1, 0) && drives(kSweepStartHz11, 1, 1) &&
              drives(kSweepStartHz12, 1, 2) && drives(kSweepStartHz13, 1, 3));
static_assert(drives(kSweepEndHz00, 0, 0) && drives(kSweepEndHz01, 0, 1) && drives(kSweepEndHz02, 0, 2) &&
              drives(kSweepEndHz03, 0, 3) && drives(kSweepEndHz10, 1, 0) && drives(kSweepEndHz11, 1, 1) &&
              drives(kSweepEndHz12, 1, 2) && drives(kSweepEndHz13, 1, 3));
static_assert(drives(kSweepStartQ00, 0, 0) && drives(kSweepStartQ01, 0, 1) && drives(kSweepStartQ02, 0, 2) &&
              drives(kSweepStartQ03, 0, 3) && drives(kSweepStartQ10, 1, 0) && drives(kSweepStartQ11, 1, 1) &&
              drives(kSweepStartQ12, 1, 2) && drives(kSweepStartQ13, 1, 3));
// The asserts compare lengths only. Which list goes into which cell is set by hand in the tables
// below, where the two digits of a name must match its row and column.
static_assert(drives(kSweepEndQ00, 0, 0) && drives(kSweepEndQ01, 0, 1) && drives(kSweepEndQ02, 0, 2) &&
              drives(kSweepEndQ03, 0, 3) && drives(kSweepEndQ10, 1, 0) && drives(kSweepEndQ11, 1, 1) &&
              drives(kSweepEndQ12, 1, 2) && drives(kSweepEndQ13, 1, 3));

} // namespace

// The row is the mode group and the column the stage setting. A cell refers to a list instead of
// copying it, which lets the lengths differ, and the lists have static storage, so they last for
// the whole program. Cell [1][2] leads to kRestHz12, five sections from 50 to 5000 Hz.
constexpr PhaserPH3SectionTable kPhaserPH3SectionRestHz = {
    {kRestHz00, kRestHz01, kRestHz02, kRestHz03},
    {kRestHz10, kRestHz11, kRestHz12, kRestHz13},
};
// Pairs with the end table cell by cell: in [1][0] section 1 sweeps from 200 to 15000 Hz, around
// its rest of 2000 Hz.
constexpr PhaserPH3SectionTable kPhaserPH3SectionSweepStartHz = {
    {kSweepStartHz00, kSweepStartHz01, kSweepStartHz02, kSweepStartHz03},
    {kSweepStartHz10, kSweepStartHz11, kSweepStartHz12, kSweepStartHz13},
};
// In group 1 a section sweeps from the rest frequency of the section below it to that of the section
// above it, the last section ending on a top frequency of its setting (15, 18 and 10 kHz), but for
// setting 3, whose sections end on their own rest frequencies.
constexpr PhaserPH3SectionTable kPhaserPH3SectionSweepEndHz = {
    {kSweepEndHz00, kSweepEndHz01, kSweepEndHz02, kSweepEndHz03},
    {kSweepEndHz10, kSweepEndHz11, kSweepEndHz12, kSweepEndHz13},
};
constexpr PhaserPH3SectionTable kPhaserPH3SectionSweepStartQ = {
    {kSweepStartQ00, kSweepStartQ01, kSweepStartQ02, kSweepStartQ03},
    {kSweepStartQ10, kSweepStartQ11, kSweepStartQ12, kSweepStartQ13},
};
// Together with the start table, cell [0][2] takes section 4 from Q 1.35 to 5 while its frequency
// goes from 11500 to 17000 Hz.
constexpr PhaserPH3SectionTable kPhaserPH3SectionSweepEndQ = {
    {kSweepEndQ00, kSweepEndQ01, kSweepEndQ02, kSweepEndQ03},
    {kSweepEndQ10, kSweepEndQ11, kSweepEndQ12, kSweepEndQ13},
};

// Every row runs the same rates but for one point of row 0.
constexpr float kUniVibeRateTable[kUniVibeRateRows][kUniVibeRateColumns] = {
    {0.8f, 0.88f, 1.12f, 1.45f, 2.18f, 3.125f, 4.3f, 6.1f, 8.3f},
    {0.8f, 0.88f, 1.12f, 1.45f, 2.2f, 3.125f, 4.3f, 6.1f, 8.3f},
    {0.8f, 0.88f, 1.12f, 1.45f, 2.2f, 3.125f, 4.3f, 6.1f, 8.3f},
    {0.8f, 0.88f, 1.12f, 1.45f, 2.2f, 3.125f, 4.3f, 6.1f, 8.3f},
    {0.8f, 0.88f, 1.12f, 1.45f, 2.2f, 3.125f, 4.3f, 6.1f, 8.3f},
    {0.8f, 0.88f, 1.12f, 1.45f, 2.2f, 3.125f, 4.3f, 6.1f, 8.3f}};
// Slow through the middle: from entry 2 to entry 6 it climbs only from 0.4 to 0.58.
constexpr std::array<float, 11> kUniVibeVoicingTaper{0, 0.2f, 0.4f, 0.44f, 0.48f, 0.5f, 0.58f, 0.65f, 0.7f, 0.9f, 1};
// Lies below taper B at entries 1 to 4 and above it at 5 and from 7 to 9, so the two cross and
// neither is a scaled copy of the other.
constexpr std::array<float, 11> kUniVibeSpeedTaperA{0,     0.06f, 0.125f, 0.237f, 0.35f, 0.5f,
                                                    0.55f, 0.67f, 0.79f,  0.89f,  1};
constexpr std::array<float, 11> kUniVibeSpeedTaperB{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.45f, 0.55f, 0.65f, 0.76f, 0.88f, 1};
constexpr std::array<float, 11> kUniVibeIntensityTaperA{0,     0.15f, 0.3f,  0.4f, 0.51f, 0.62f,
                                                        0.69f, 0.74f, 0.82f, 0.9f, 1};
// The last step, from 0.7 to 1, is three times the largest step before it, so the top of the knob
// acts strongly. Taper A lies above this one at every inner entry.
constexpr std::array<float, 11> kUniVibeIntensityTaperB{0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.55f, 0.6f, 0.65f, 0.7f, 1};
// The lowest entry is a factor of 0.001, not silence, and the first step covers 55 of the 60 dB.
constexpr std::array<float, 3> kUniVibeVolumeTaperDb{-60.0f, -5.0f, 0.0f};

constexpr std::array<float, 11> kSmallStoneStage12PlainHz{
    70.3125f, 87.8906f, 111.3281f, 146.4844f, 181.6406f, 234.375f, 304.6875f, 375.0f, 474.6094f, 638.6719f, 773.4375f};
// Has ten points where the other three frequency lists have eleven, so with even spacing entry 5
// stands at 5/9 here and at 5/10 there. One index or step size cannot serve both.
constexpr std::array<float, 10> kSmallStoneStage34PlainHz{445.3125f,  544.9219f,  691.4062f,  867.1875f,  1177.7344f,
                                                          1517.5781f, 1863.2812f, 2414.0625f, 3058.5938f, 4810.5469f};
// Sweeps wider than the plain list in both directions: 52.7 to 1037.1 Hz, nearly 20 to 1, against
// 70.3 to 773.4 Hz, 11 to 1.
constexpr std::array<float, 11> kSmallStoneStage12ColourHz{52.7344f,  70.011f,   97.1323f,  131.1991f,
                                                           182.9321f, 240.2344f, 329.7496f, 441.5192f,
                                                           590.8832f, 774.1611f, 1037.1094f};
constexpr std::array<float, 11> kSmallStoneStage34ColourHz{298.8281f,  517.1868f,  614.3688f,  897.5589f,
                                                           1138.2406f, 1494.1406f, 2046.8401f, 2361.6104f,
                                                           3629.3962f, 4912.1113f, 6041.0156f};
// The last step runs from 1.81 to 16.78 Hz, so a point linearly halfway along it is already about
// 9.3 Hz, while the first five entries stay below 0.6 Hz.
constexpr std::array<float, 7> kSmallStoneRateKnobHz{0.165f, 0.215f, 0.342f, 0.393f, 0.58f, 1.81f, 16.78f};

// Rows hold c3, c2, c1, c0, followed by the breakpoints and, last, the two ends of the fitted
// range. Rows 3 and 4 meet at 0 with the same slope of -0.5236 and no constant, so zero in gives
// zero out and the sign is turned. Row 8 below -3.2 and row 9 above 2.8 are straight lines, so the
// curve keeps moving outside the range: at 2.8 rows 7 and 9 both give about -0.6898.
constexpr FittedPiecewiseCubic<10> kKdzFlangerInputCurve{{{0.0011975481f, -0.0055025965f, -0.20227633f, 0.16955514f},
                                                          {-0.024584886f, -0.13243748f, -0.40062666f, 0.074334562f},
                                                          {0.054987073f, -0.13938573f, -0.52732497f, 0.016343554f},
                                                          {0.58922255f, 0.18585545f, -0.52356511f, 0.0f},
                                                          {0.96292549f, -0.52808267f, -0.52356511f, 0.0f},
                                                          {-0.17459223f, 0.52970791f, -0.72821742f, -0.019931775f},
                                                          {-0.029532719f, 0.15620051f, -0.43306711f, -0.085727341f},
                                                          {-7.3613366e-05f, 0.0061954511f, -0.18655616f, -0.21440189f},
                                                          {0.0f, 0.0f, -0.13027105f, 0.30438426f},
                                                          {0.0f, 0.0f, -0.15359302f, -0.25974229f}},
                                                         {-2.0f, -0.7f, -0.4f, 0.0f, 0.5f, 1.1f, 2.0f, 2.8f},
                                                         1.0f,
                                                         -3.2f,
                                                         2.8f};
// Keeps the sign, with a slope of 1.0336 at 0, and holds -5.836 below -6.5 and 5.238 above 6.5, so
// it limits unevenly. The narrow rows near the knees need their full digits: at 5 the terms of row
// 5 exceed a thousand and cancel to about 4.85, where row 4 ends.
constexpr FittedPiecewiseCubic<10> kKdzFlangerFeedbackCurve{{{0.00029372165f, 0.0060434844f, 0.041336078f, -5.7420959f},
                                                             {-0.66778463f, -10.358761f, -53.343403f, -96.97435f},
                                                             {-3.6966751f, -54.540291f, -266.79807f, -438.14792f},
                                                             {-0.0025643175f, -0.026939323f, 1.033632f, 0.0f},
                                                             {-0.00089917367f, -0.0080502369f, 1.033632f, 0.0f},
                                                             {-3.63936f, 55.942825f, -285.59058f, 489.15668f},
                                                             {-0.29665905f, 4.6486096f, -24.032511f, 46.127476f},
                                                             {0.00033309709f, -0.0072072167f, 0.051473763f, 5.1165166f},
                                                             {0.0f, 0.0f, 0.0f, -5.8361063f},
                                                             {0.0f, 0.0f, 0.0f, 5.2380681f}},
                                                            {-5.5f, -5.25f, -4.75f, 0.0f, 5.0f, 5.4f, 5.75f, 6.5f},
                                                            1.0f,
                                                            -6.5f,
                                                            6.5f};
constexpr FittedPiecewiseCubic<10> kKdzFlangerOutputCurve{{{0.0f, 0.0f, 0.0f, 5.1331096f},
                                                           {0.30419055f, 1.0772502f, 1.1784647f, 5.5036368f},
                                                           {72.77449f, 273.22757f, 338.276f, 142.87236f},
                                                           {0.26008627f, -0.023925824f, -4.2653346f, 0.0f},
                                                           {0.31938478f, -0.79289818f, -4.2653346f, 0.0f},
                                                           {628.37366f, -2218.6306f, 2604.9561f, -1022.7062f},
                                                           {1.9807158f, -4.0166235f, 0.015319648f, -3.4847057f},
                                                           {0.0f, 0.0f, 0.0f, -5.9110169f},
                                                           {0.0f, 0.0f, 0.0f, 5.1331096f},
                                                           {0.0f, 0.0f, 0.0f, -5.9110169f}},
                                                          {-1.5f, -1.38f, -1.2f, 0.0f, 1.15f, 1.23f, 1.35f, 2.0f},
                                                          1.0f,
                                                          -2.0f,
                                                          2.0f};

// The odd entries are the midpoints of their neighbours, for example 2.5756 between 2.4531 and
// 2.6982, so they add no bend to a linear reading. When an even entry changes, the ones beside it
// must be worked out again.
constexpr std::array<float, 11> kVibratoVB2RateToKnob{2.4530528f,  2.5756116f,  2.6981704f, 3.6886787f,
                                                      4.6791868f,  5.3821511f,  6.0851150f, 8.1739826f,
                                                      10.2628498f, 12.6425171f, 15.0221844f};
// The two deviation tables: all 121 entries of each to 0.1 Hz, and six rows (up 1, 5 and 10, down 0,
// 5 and 10) to six significant figures, which the unit's wet path is measured by. Each entry of those
// rows meets both precisions: it lies within half a unit of the last digit of its longer value and
// within 0.05 Hz of its 0.1 Hz value (up 1 d3 is 7408.948 for 7408.95 and 7408.9, down 10 d8 9894.852
// for 9894.85 and 9894.9). One entry cannot meet both: up 5 d5 is 15010.4 to six figures
// and 15010.3 in the full table, and no value lies within 0.05 of each; it keeps the full table's
// 15010.3, the table being the algorithm's constant and the six rows a measurement taken from it.
constexpr float kVibratoVB2DeviationUp[11][11] = {
    {0.0f, 136.5f, 1485.8f, 7520.7f, 15410.6f, 20208.6f, 29553.4f, 36391.9f, 42444.9f, 46784.5f, 47522.6f},
    {0.0f, 554.388f, 1506.27f, 7408.948f, 14239.2f, 19378.8f, 26791.8f, 34463.6f, 41742.5f, 45223.9f, 46904.6f},
    {0.0f, 763.3f, 1526.7f, 7297.2f, 13067.8f, 18549.0f, 24030.2f, 32535.2f, 41040.2f, 43663.3f, 46286.5f},
    {0.0f, 709.4f, 1418.8f, 7189.4f, 12032.9f, 17514.2f, 22046.8f, 28686.6f, 37191.5f, 39814.7f, 42472.6f},
    {0.0f, 655.5f, 1311.0f, 6154.5f, 10998.1f, 15530.8f, 20063.4f, 26703.2f, 33342.9f, 36000.8f, 38658.7f},
    {0.0f, 624.695f, 1249.39f, 5634.14f, 10477.7f, 15010.3f, 19053.8f, 25693.6f, 31603.2f, 33521.2f, 35439.2f},
    {0.0f, 593.9f, 1187.8f, 5572.6f, 9957.3f, 14000.8f, 18044.2f, 23953.9f, 29863.5f, 31456.1f, 33048.6f},
    {0.0f, 506.6f, 1013.1f, 3929.4f, 8314.2f, 12357.6f, 14787.1f, 20696.8f, 24368.7f, 25961.2f, 27179.2f},
    {0.0f, 419.2f, 838.5f, 3754.8f, 6671.0f, 9100.5f, 11530.0f, 15202.0f, 18873.9f, 20091.8f, 21309.8f},
    {0.0f, 353.9f, 707.7f, 3624.0f, 5607.1f, 7385.6f, 9815.1f, 13487.0f, 15778.2f, 16996.2f, 17563.9f},
    {0.0f, 288.508f, 577.016f, 2560.07f, 4543.12f, 6321.61f, 8100.1f, 10391.3f, 12682.5f, 13250.3f, 13818.0f}};
// Kept apart from the up table because the two differ most at large values: the last entry of row
// 0 is 24262.4 here and 47522.6 there, while column 1 is nearly the same in both from row 1 on.
// Column 0 is 0 in both, so the first setting gives no deviation.
constexpr float kVibratoVB2DeviationDown[11][11] = {
    {0.0f, 122.617f, 1393.86f, 6321.86f, 11551.9f, 14250.8f, 18513.1f, 21024.3f, 22879.6f, 24040.2f, 24262.4f},
    {0.0f, 554.4f, 1412.0f, 6039.7f, 10818.4f, 13677.9f, 17319.1f, 20153.6f, 22660.3f, 23618.4f, 24107.4f},
    {0.0f, 763.3f, 1430.1f, 5757.5f, 10084.8f, 13104.9f, 16125.0f, 19283.0f, 22441.0f, 23196.6f, 23952.3f},
    {0.0f, 709.4f, 1337.0f, 5103.4f, 9430.8f, 12113.0f, 15133.1f, 18070.5f, 21228.4f, 22094.8f, 22850.5f},
    {0.0f, 655.5f, 1243.9f, 5010.3f, 8776.7f, 11459.0f, 14141.3f, 17078.6f, 20015.9f, 20882.3f, 21748.6f},
    {0.0f, 624.695f, 1176.53f, 4942.96f, 8427.09f, 10948.9f, 13631.1f, 16568.5f, 19349.6f, 20078.5f, 20807.4f},
    {0.0f, 593.9f, 1109.2f, 4593.3f, 8077.4f, 10599.2f, 13121.0f, 15902.2f, 18683.4f, 19285.0f, 19886.6f},
    {0.0f, 506.6f, 953.9f, 3400.3f, 6884.4f, 9406.2f, 11132.5f, 13346.7f, 16127.9f, 16729.5f, 17366.6f},
    {0.0f, 419.2f, 798.6f, 3245.0f, 5691.3f, 7417.7f, 9144.0f, 11358.2f, 13572.5f, 14209.6f, 14846.7f},
    {0.0f, 353.9f, 670.8f, 3117.2f, 4866.0f, 6235.0f, 7961.4f, 10175.6f, 11733.7f, 12106.6f, 12743.8f},
    {0.0f, 288.508f, 543.068f, 2291.84f, 4040.62f, 5409.68f, 6778.74f, 8336.8f, 9894.852f, 10267.8f, 10640.8f}};
// Digital filter coefficients hold for one sample rate, 88200 Hz by the name. Run at half that
// rate, the same numbers would put every corner at half its frequency.
constexpr float kVibratoVB2BiquadSosFilterCoefs88200[5][5] = {
    {-0.80696785f, 0.49678439f, -0.0012326374f, -0.0025883380f, -0.0014146547f},
    {-0.61296028f, 0.52821344f, 0.89607853f, 1.9264076f, 1.0f},
    {0.29321432f, -0.55927014f, 0.92071670f, 1.9207168f, 1.0f},
    {-1.9688637f, 0.96893269f, 0.84613121f, -1.8461372f, 1.0f},
    {-1.9990749f, 0.99907494f, 0.99995208f, -1.9999521f, 1.0f}};

// Each entry is more than twice the depths at the same index in the next two lists, so a delay
// swung down from it by twice the depth stays positive: 8.5 ms less 2 * 2.5 ms leaves 3.5 ms.
constexpr std::array<float, 5> kElectricMistressMaxDelaySec{0.0031f, 0.0039f, 0.0057f, 0.0076f, 0.0085f};
// Must not exceed the maximum depth at the same index. At entry 0 the two are equal at 0.6 ms, so
// there is no span between them there.
constexpr std::array<float, 5> kElectricMistressMinDepthSec{0.0006f, 0.0007f, 0.0013f, 0.0018f, 0.0021f};
constexpr std::array<float, 5> kElectricMistressMaxDepthSec{0.0006f, 0.0008f, 0.0014f, 0.0022f, 0.0025f};
// Stays below 1, so with no other gain in the loop the repeats die away; at 0.6953 the third is
// down to about a third.
constexpr std::array<float, 3> kElectricMistressFeedbackGain{0.0f, 0.2975f, 0.6953f};
// Forms pairs with the drive list below: 1 with 1, then 0.88 with 1.1 and 0.69 with 1.5, the knee
// falling as the drive rises.
constexpr std::array<float, 3> kElectricMistressRateKnee{1.0f, 0.88f, 0.69f};
constexpr std::array<float, 3> kElectricMistressRateDrive{1.0f, 1.1f, 1.5f};
constexpr std::array<float, 2> kElectricMistressOffset{0.0f, 0.05f};
constexpr std::array<float, 2> kElectricMistressSlowKnee{1.0f, 0.95f};
constexpr std::array<float, 2> kElectricMistressSlowDrive{1.0f, 1.01f};
// Every delay here is under the 8.5 ms maximum above, so a delay line long enough for that one
// also holds these.
constexpr std::array<float, 5> kElectricMistressMatrixDelaySec{0.00087f, 0.00176f, 0.00433f, 0.00656f, 0.00786f};

// The lowest rate takes 100 s for a cycle and the highest about 0.15 s.
constexpr std::array<float, 5> kTriStereoChorusRateHz{0.01f, 0.044f, 0.4f, 1.6f, 6.66f};

// Both curves start at 0 dB; at the far end the wet signal drops to a factor of about 0.60 and the
// dry one only to about 0.92.
constexpr std::array<float, 2> kDimensionChorusWetCurveDb{0.0f, -4.4f};
constexpr std::array<float, 2> kDimensionChorusDryCurveDb{0.0f, -0.7f};
// Shares its index with the minimum delays and rates below, and each maximum must stay above its
// minimum. Entry 1 spans 4.17 to 9.22 ms, a swing of about 2.5 ms either side of 6.7 ms.
constexpr std::array<double, 10> kDimensionChorusMaxDelayMs{7.65, 9.22, 8.14, 8.71, 8.47, 8.01, 8.71, 8.72, 8.77, 8.42};
constexpr std::array<double, 10> kDimensionChorusMinDelayMs{4.73, 4.17, 4.71, 4.69, 4.33, 4.53, 4.87, 4.47, 4.40, 5.03};
// The values rise and fall from entry to entry, so this is no knob curve. Entry 1's 0.2622 Hz is a
// cycle of about 3.8 s.
constexpr std::array<float, 10> kDimensionChorusRateHz{0.2765f, 0.2622f, 0.5547f, 0.7715f, 0.2627f,
                                                       0.3691f, 0.3991f, 0.3566f, 0.3838f, 0.6234f};

} // namespace tables
