/*
 * Builds one constant voicing per cabinet from a private table of filter stages, bound to its
 * length and a level trim by voicing(). A row gives a stage kind, a gain in dB, a centre or corner
 * in Hz and a Q; high-pass and low-pass rows hold 0 dB. Thirty tables share one pattern and twelve
 * lower-pitched ones another: within a pattern they differ by a gain scale, a frequency scale, how
 * far along the pattern they run and which Sv rows they add. The other six have shapes of their
 * own. The row order is kept in the voicing.
 */
#include "tables/CabinetVoicings.h"

#include <cstddef>

// Four chains (57 Wrennet, AC30 Blue, Ampeg SVT 8x10, Pellum) and the two Drovin cabinets carry
// their cabinets' fixed voicings; the others are voiced here on the given stage kinds and counts: a
// low resonance, the midrange shape of the speaker and its cone break-up, then the treble
// roll-off.
namespace tables {

namespace {

// Two equal high-passes at Q 0.71 each lose about 3 dB at 200 Hz, so the pair is 6 dB down there
// and falls twice as steeply as one. The peaks at 5750, 7700 and 12500 Hz lie above the 5000 Hz
// low-pass and hold up what it takes away: a second-order analogue low-pass is about 8.2 dB down
// at 7700 Hz, and the peak there returns 8 dB. The two high shelves still remove up to 11 dB
// together.
constexpr CabStage kCabSim57WrennetStages[] = {
    {CabStageKind::Hp, 0.0f, 200.0f, 0.71f},         {CabStageKind::Hp, 0.0f, 200.0f, 0.71f},
    {CabStageKind::Peak, 5.0f, 135.0f, 2.0f},        {CabStageKind::Peak, -5.0f, 250.0f, 4.0f},
    {CabStageKind::HighShelf, -6.0f, 814.0f, 2.0f},  {CabStageKind::Peak, 3.0f, 357.0f, 1.0f},
    {CabStageKind::Peak, 3.0f, 1440.0f, 8.0f},       {CabStageKind::Peak, -2.0f, 1680.0f, 8.0f},
    {CabStageKind::Peak, -4.0f, 2050.0f, 8.0f},      {CabStageKind::Peak, 3.0f, 3600.0f, 8.0f},
    {CabStageKind::Peak, 4.0f, 4340.0f, 8.0f},       {CabStageKind::Peak, 7.0f, 5750.0f, 6.0f},
    {CabStageKind::Peak, 8.0f, 7700.0f, 5.0f},       {CabStageKind::Peak, -6.0f, 10500.0f, 6.0f},
    {CabStageKind::Peak, 6.0f, 12500.0f, 4.0f},      {CabStageKind::Lp, 0.0f, 5000.0f, 0.71f},
    {CabStageKind::HighShelf, -5.0f, 3000.0f, 4.0f},
};

// The gains follow the first one, g: g, -0.75g, -g, 0.5g, -0.5g, 0.75g, g, -0.75g, 0.5g, a shelf
// at -2.5g, the low-pass, -g, a shelf at -1.5g, then -0.5g, 0.25g and -0.5g, rounded to 0.1 dB.
// With g = 3.3 the first shelf comes to -8.25, stored as -8.3. Scaling all the gains together
// changes only the depth of the voicing; changing one alone changes its shape.
constexpr CabStage kCabSim65KelderanStages[] = {
    {CabStageKind::Peak, 3.3f, 114.0f, 2.0f},        {CabStageKind::Peak, -2.5f, 260.0f, 2.0f},
    {CabStageKind::Peak, -3.3f, 454.0f, 1.5f},       {CabStageKind::Peak, 1.7f, 920.0f, 2.0f},
    {CabStageKind::Peak, -1.7f, 1406.0f, 3.0f},      {CabStageKind::Peak, 2.5f, 2272.0f, 3.0f},
    {CabStageKind::Peak, 3.3f, 3354.0f, 3.0f},       {CabStageKind::Peak, -2.5f, 4544.0f, 4.0f},
    {CabStageKind::Peak, 1.7f, 5517.0f, 4.0f},       {CabStageKind::HighShelf, -8.3f, 6707.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 7356.0f, 0.71f},        {CabStageKind::Peak, -3.3f, 8438.0f, 4.0f},
    {CabStageKind::HighShelf, -5.0f, 9737.0f, 2.0f}, {CabStageKind::Peak, -1.7f, 703.0f, 2.0f},
    {CabStageKind::Peak, 0.8f, 1893.0f, 4.0f},       {CabStageKind::Peak, -1.7f, 3895.0f, 6.0f},
};

// The frequencies of this pattern keep fixed ratios too. kCabSim65KelderanStages is this table
// moved up by about 1.136: 5904 Hz becomes 6707 and 6476 Hz becomes 7356. The rows are not sorted
// by frequency: the last two go back to 619 Hz, between the 400 Hz cut and the 809 Hz boost, and
// to 1667 Hz.
constexpr CabStage kCabSim57SablinStages[] = {
    {CabStageKind::Peak, 3.9f, 100.0f, 2.0f},        {CabStageKind::Peak, -2.9f, 229.0f, 2.0f},
    {CabStageKind::Peak, -3.9f, 400.0f, 1.5f},       {CabStageKind::Peak, 1.9f, 809.0f, 2.0f},
    {CabStageKind::Peak, -1.9f, 1238.0f, 3.0f},      {CabStageKind::Peak, 2.9f, 2000.0f, 3.0f},
    {CabStageKind::Peak, 3.9f, 2952.0f, 3.0f},       {CabStageKind::Peak, -2.9f, 4000.0f, 4.0f},
    {CabStageKind::Peak, 1.9f, 4857.0f, 4.0f},       {CabStageKind::HighShelf, -9.7f, 5904.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6476.0f, 0.71f},        {CabStageKind::Peak, -3.9f, 7428.0f, 4.0f},
    {CabStageKind::HighShelf, -5.8f, 8571.0f, 2.0f}, {CabStageKind::Peak, -1.9f, 619.0f, 2.0f},
    {CabStageKind::Peak, 1.0f, 1667.0f, 4.0f},
};

// With g = 4.8 the pattern's ratios come out without rounding: 2.5 x 4.8 = 12.0 and 1.5 x 4.8 =
// 7.2 for the shelves. Far above both corners they take 19.2 dB together, before the low-pass
// between them is counted.
constexpr CabStage kCabSim65SablinStages[] = {
    {CabStageKind::Peak, 4.8f, 98.0f, 2.0f},         {CabStageKind::Peak, -3.6f, 223.0f, 2.0f},
    {CabStageKind::Peak, -4.8f, 391.0f, 1.5f},       {CabStageKind::Peak, 2.4f, 791.0f, 2.0f},
    {CabStageKind::Peak, -2.4f, 1210.0f, 3.0f},      {CabStageKind::Peak, 3.6f, 1954.0f, 3.0f},
    {CabStageKind::Peak, 4.8f, 2884.0f, 3.0f},       {CabStageKind::Peak, -3.6f, 3908.0f, 4.0f},
    {CabStageKind::Peak, 2.4f, 4745.0f, 4.0f},       {CabStageKind::HighShelf, -12.0f, 5769.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6327.0f, 0.71f},        {CabStageKind::Peak, -4.8f, 7258.0f, 4.0f},
    {CabStageKind::HighShelf, -7.2f, 8374.0f, 2.0f}, {CabStageKind::Peak, -2.4f, 605.0f, 2.0f},
    {CabStageKind::Peak, 1.2f, 1628.0f, 4.0f},       {CabStageKind::Peak, -2.4f, 3350.0f, 6.0f},
};

// The stored gains fit a g near 3.03 rather than the rounded 3.0: 2.5 x 3.03 gives the shelf's
// 7.6, where 2.5 x 3.0 would give 7.5. Recomputing the rows from the first entry as written
// therefore does not reproduce this table exactly.
constexpr CabStage kCabSim65MorvelStages[] = {
    {CabStageKind::Peak, 3.0f, 112.0f, 2.0f},        {CabStageKind::Peak, -2.3f, 256.0f, 2.0f},
    {CabStageKind::Peak, -3.0f, 448.0f, 1.5f},       {CabStageKind::Peak, 1.5f, 906.0f, 2.0f},
    {CabStageKind::Peak, -1.5f, 1385.0f, 3.0f},      {CabStageKind::Peak, 2.3f, 2238.0f, 3.0f},
    {CabStageKind::Peak, 3.0f, 3303.0f, 3.0f},       {CabStageKind::Peak, -2.3f, 4476.0f, 4.0f},
    {CabStageKind::Peak, 1.5f, 5435.0f, 4.0f},       {CabStageKind::HighShelf, -7.6f, 6607.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 7246.0f, 0.71f},        {CabStageKind::Peak, -3.0f, 8312.0f, 4.0f},
    {CabStageKind::HighShelf, -4.5f, 9590.0f, 2.0f}, {CabStageKind::Peak, -1.5f, 693.0f, 2.0f},
    {CabStageKind::Peak, 0.8f, 1865.0f, 4.0f},       {CabStageKind::Peak, -1.5f, 3836.0f, 6.0f},
};

// The treble falls in steps: a shelf at 6526 Hz, the low-pass at 7158 Hz, a 4.5 dB cut at 8211 Hz
// and a second shelf at 9474 Hz. The shelves alone add up to -17.9 dB, and the cut fills the gap
// between their corners.
constexpr CabStage kCabSim1x12QuenbyStages[] = {
    {CabStageKind::Peak, 4.5f, 111.0f, 2.0f},        {CabStageKind::Peak, -3.4f, 253.0f, 2.0f},
    {CabStageKind::Peak, -4.5f, 442.0f, 1.5f},       {CabStageKind::Peak, 2.2f, 895.0f, 2.0f},
    {CabStageKind::Peak, -2.2f, 1368.0f, 3.0f},      {CabStageKind::Peak, 3.4f, 2211.0f, 3.0f},
    {CabStageKind::Peak, 4.5f, 3263.0f, 3.0f},       {CabStageKind::Peak, -3.4f, 4421.0f, 4.0f},
    {CabStageKind::Peak, 2.2f, 5368.0f, 4.0f},       {CabStageKind::HighShelf, -11.2f, 6526.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 7158.0f, 0.71f},        {CabStageKind::Peak, -4.5f, 8211.0f, 4.0f},
    {CabStageKind::HighShelf, -6.7f, 9474.0f, 2.0f}, {CabStageKind::Peak, -2.2f, 684.0f, 2.0f},
    {CabStageKind::Peak, 1.1f, 1842.0f, 4.0f},       {CabStageKind::Peak, -2.2f, 3790.0f, 6.0f},
};

// The three equal shelves add up to -45 dB well above 9500 Hz and do the work of a low-pass, which
// this table does not have; the 15 dB cut at 7660 Hz starts the fall earlier. The two equal
// high-passes are about 6 dB down at 38.8 Hz. The last row is a peak at 0 dB, which passes its
// input unchanged yet still counts as one of the sixteen stages.
constexpr CabStage kCabSimAC30BlueStages[] = {
    {CabStageKind::SvHp, 0.0f, 38.8f, 0.71f},         {CabStageKind::SvHp, 0.0f, 38.8f, 0.71f},
    {CabStageKind::Peak, 12.0f, 76.0f, 2.0f},         {CabStageKind::Peak, -4.0f, 166.0f, 2.0f},
    {CabStageKind::Peak, 3.0f, 275.0f, 4.0f},         {CabStageKind::Peak, 1.0f, 500.0f, 2.0f},
    {CabStageKind::Peak, -3.0f, 757.0f, 4.0f},        {CabStageKind::Peak, -6.0f, 1090.0f, 6.0f},
    {CabStageKind::Peak, -6.0f, 1490.0f, 6.0f},       {CabStageKind::Peak, 3.0f, 2390.0f, 6.0f},
    {CabStageKind::Peak, 3.0f, 3360.0f, 8.0f},        {CabStageKind::HighShelf, -15.0f, 9500.0f, 4.0f},
    {CabStageKind::HighShelf, -15.0f, 9500.0f, 4.0f}, {CabStageKind::HighShelf, -15.0f, 9500.0f, 4.0f},
    {CabStageKind::Peak, -15.0f, 7660.0f, 3.0f},      {CabStageKind::Peak, 0.0f, 4650.0f, 0.71f},
};

// The leading high-pass shifts the pattern by one place, so its low resonance is row 1 here. As a
// second-order section the high-pass is still about 1 dB down at 102 Hz, which leaves about 2.1 dB
// of the 3.1 dB boost.
constexpr CabStage kCabSim59DorrickStages[] = {
    {CabStageKind::SvHp, 0.0f, 73.4f, 0.71f},        {CabStageKind::Peak, 3.1f, 102.0f, 2.0f},
    {CabStageKind::Peak, -2.3f, 232.0f, 2.0f},       {CabStageKind::Peak, -3.1f, 406.0f, 1.5f},
    {CabStageKind::Peak, 1.5f, 823.0f, 2.0f},        {CabStageKind::Peak, -1.5f, 1258.0f, 3.0f},
    {CabStageKind::Peak, 2.3f, 2032.0f, 3.0f},       {CabStageKind::Peak, 3.1f, 3000.0f, 3.0f},
    {CabStageKind::Peak, -2.3f, 4065.0f, 4.0f},      {CabStageKind::Peak, 1.5f, 4936.0f, 4.0f},
    {CabStageKind::HighShelf, -7.7f, 6000.0f, 2.0f}, {CabStageKind::Lp, 0.0f, 6581.0f, 0.71f},
    {CabStageKind::Peak, -3.1f, 7549.0f, 4.0f},      {CabStageKind::HighShelf, -4.6f, 8710.0f, 2.0f},
    {CabStageKind::Peak, -1.5f, 629.0f, 2.0f},       {CabStageKind::Peak, 0.8f, 1694.0f, 4.0f},
};

// The high-pass stands third, inside the pattern, so from there on each pattern row sits one place
// later than in a table without it. The 7395 Hz low-pass is the highest low-pass corner of all the
// tables here.
constexpr CabStage kCabSimJCM800Stages[] = {
    {CabStageKind::Peak, 4.9f, 114.0f, 2.0f},         {CabStageKind::Peak, -3.7f, 261.0f, 2.0f},
    {CabStageKind::SvHp, 0.0f, 63.6f, 0.71f},         {CabStageKind::Peak, -4.9f, 457.0f, 1.5f},
    {CabStageKind::Peak, 2.5f, 924.0f, 2.0f},         {CabStageKind::Peak, -2.5f, 1414.0f, 3.0f},
    {CabStageKind::Peak, 3.7f, 2284.0f, 3.0f},        {CabStageKind::Peak, 4.9f, 3371.0f, 3.0f},
    {CabStageKind::Peak, -3.7f, 4567.0f, 4.0f},       {CabStageKind::Peak, 2.5f, 5546.0f, 4.0f},
    {CabStageKind::HighShelf, -12.3f, 6742.0f, 2.0f}, {CabStageKind::Lp, 0.0f, 7395.0f, 0.71f},
    {CabStageKind::Peak, -4.9f, 8482.0f, 4.0f},       {CabStageKind::HighShelf, -7.4f, 9787.0f, 2.0f},
    {CabStageKind::Peak, -2.5f, 707.0f, 2.0f},        {CabStageKind::Peak, 1.2f, 1903.0f, 4.0f},
};

// The two high-passes have different corners, so the low end bends more gradually than with an
// equal pair: at 71.4 Hz the first is about 3 dB down and the second about 2.1 dB, 5.1 dB
// together. They take two of the sixteen places, and the pattern stops after its fourteenth row,
// the 656 Hz cut.
constexpr CabStage kCabSim4x12RectStages[] = {
    {CabStageKind::SvHp, 0.0f, 71.4f, 0.71f},        {CabStageKind::SvHp, 0.0f, 63.6f, 0.71f},
    {CabStageKind::Peak, 3.7f, 106.0f, 2.0f},        {CabStageKind::Peak, -2.8f, 242.0f, 2.0f},
    {CabStageKind::Peak, -3.7f, 424.0f, 1.5f},       {CabStageKind::Peak, 1.9f, 858.0f, 2.0f},
    {CabStageKind::Peak, -1.9f, 1313.0f, 3.0f},      {CabStageKind::Peak, 2.8f, 2120.0f, 3.0f},
    {CabStageKind::Peak, 3.7f, 3130.0f, 3.0f},       {CabStageKind::Peak, -2.8f, 4241.0f, 4.0f},
    {CabStageKind::Peak, 1.9f, 5149.0f, 4.0f},       {CabStageKind::HighShelf, -9.3f, 6260.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6866.0f, 0.71f},        {CabStageKind::Peak, -3.7f, 7876.0f, 4.0f},
    {CabStageKind::HighShelf, -5.6f, 9087.0f, 2.0f}, {CabStageKind::Peak, -1.9f, 656.0f, 2.0f},
};

// Runs the pattern to its nineteenth row. The last three continue it with 0.25g, -0.25g and
// -0.75g: a small lift at 137 Hz above the resonance, a small dip at 2321 Hz between the boosts at
// 1911 and 2821 Hz, and a cut at 5278 Hz just below the first shelf. The 6188 Hz low-pass is the
// lowest of this pattern.
constexpr CabStage kCabSim4x12RectifierStages[] = {
    {CabStageKind::Peak, 3.5f, 96.0f, 2.0f},         {CabStageKind::Peak, -2.6f, 218.0f, 2.0f},
    {CabStageKind::Peak, -3.5f, 382.0f, 1.5f},       {CabStageKind::Peak, 1.7f, 774.0f, 2.0f},
    {CabStageKind::Peak, -1.7f, 1183.0f, 3.0f},      {CabStageKind::Peak, 2.6f, 1911.0f, 3.0f},
    {CabStageKind::Peak, 3.5f, 2821.0f, 3.0f},       {CabStageKind::Peak, -2.6f, 3822.0f, 4.0f},
    {CabStageKind::Peak, 1.7f, 4641.0f, 4.0f},       {CabStageKind::HighShelf, -8.7f, 5642.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6188.0f, 0.71f},        {CabStageKind::Peak, -3.5f, 7098.0f, 4.0f},
    {CabStageKind::HighShelf, -5.2f, 8190.0f, 2.0f}, {CabStageKind::Peak, -1.7f, 592.0f, 2.0f},
    {CabStageKind::Peak, 0.9f, 1593.0f, 4.0f},       {CabStageKind::Peak, -1.7f, 3276.0f, 6.0f},
    {CabStageKind::Peak, 0.9f, 137.0f, 2.0f},        {CabStageKind::Peak, -0.9f, 2321.0f, 5.0f},
    {CabStageKind::Peak, -2.6f, 5278.0f, 5.0f},
};

// Nearly the frequencies of kCabSim4x12RectStages with gains about 1.35 times as large: the first
// shelf goes from -9.3 to -12.5 dB. The first high-pass sits at 59.8 Hz instead of 71.4, so more
// of the lowest octave remains, and the pattern runs one row further, to the 1774 Hz lift.
constexpr CabStage kCabSim4x12Rect2Stages[] = {
    {CabStageKind::SvHp, 0.0f, 59.8f, 0.71f},        {CabStageKind::SvHp, 0.0f, 63.6f, 0.71f},
    {CabStageKind::Peak, 5.0f, 106.0f, 2.0f},        {CabStageKind::Peak, -3.7f, 243.0f, 2.0f},
    {CabStageKind::Peak, -5.0f, 426.0f, 1.5f},       {CabStageKind::Peak, 2.5f, 861.0f, 2.0f},
    {CabStageKind::Peak, -2.5f, 1318.0f, 3.0f},      {CabStageKind::Peak, 3.7f, 2128.0f, 3.0f},
    {CabStageKind::Peak, 5.0f, 3142.0f, 3.0f},       {CabStageKind::Peak, -3.7f, 4257.0f, 4.0f},
    {CabStageKind::Peak, 2.5f, 5169.0f, 4.0f},       {CabStageKind::HighShelf, -12.5f, 6284.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6892.0f, 0.71f},        {CabStageKind::Peak, -5.0f, 7905.0f, 4.0f},
    {CabStageKind::HighShelf, -7.5f, 9121.0f, 2.0f}, {CabStageKind::Peak, -2.5f, 659.0f, 2.0f},
    {CabStageKind::Peak, 1.2f, 1774.0f, 4.0f},
};

// The high-pass corners are the pair of kCabSim4x12RectStages in the other order; linear sections
// in series give the same steady response either way. With g = 3.2 the ratios need no rounding:
// 2.4, 1.6, 8.0, 4.8 and 0.8.
constexpr CabStage kCabSim4x12KDZStages[] = {
    {CabStageKind::SvHp, 0.0f, 63.6f, 0.71f},        {CabStageKind::SvHp, 0.0f, 71.4f, 0.71f},
    {CabStageKind::Peak, 3.2f, 114.0f, 2.0f},        {CabStageKind::Peak, -2.4f, 261.0f, 2.0f},
    {CabStageKind::Peak, -3.2f, 456.0f, 1.5f},       {CabStageKind::Peak, 1.6f, 924.0f, 2.0f},
    {CabStageKind::Peak, -1.6f, 1412.0f, 3.0f},      {CabStageKind::Peak, 2.4f, 2282.0f, 3.0f},
    {CabStageKind::Peak, 3.2f, 3368.0f, 3.0f},       {CabStageKind::Peak, -2.4f, 4563.0f, 4.0f},
    {CabStageKind::Peak, 1.6f, 5541.0f, 4.0f},       {CabStageKind::HighShelf, -8.0f, 6736.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 7388.0f, 0.71f},        {CabStageKind::Peak, -3.2f, 8475.0f, 4.0f},
    {CabStageKind::HighShelf, -4.8f, 9779.0f, 2.0f}, {CabStageKind::Peak, -1.6f, 706.0f, 2.0f},
    {CabStageKind::Peak, 0.8f, 1901.0f, 4.0f},
};

// Compared with kCabSim4x12KDZStages the resonance moves down, from 114 to 101 Hz, while the
// high-pass corners move up, so the two now overlap. As second-order sections the high-passes take
// about 0.9 and 1.2 dB at 101 Hz, leaving about 2.0 dB of the 4.1 dB boost.
constexpr CabStage kCabSim4x12KDZ2Stages[] = {
    {CabStageKind::SvHp, 0.0f, 71.4f, 0.71f},        {CabStageKind::SvHp, 0.0f, 76.1f, 0.71f},
    {CabStageKind::Peak, 4.1f, 101.0f, 2.0f},        {CabStageKind::Peak, -3.0f, 231.0f, 2.0f},
    {CabStageKind::Peak, -4.1f, 405.0f, 1.5f},       {CabStageKind::Peak, 2.0f, 820.0f, 2.0f},
    {CabStageKind::Peak, -2.0f, 1253.0f, 3.0f},      {CabStageKind::Peak, 3.0f, 2025.0f, 3.0f},
    {CabStageKind::Peak, 4.1f, 2989.0f, 3.0f},       {CabStageKind::Peak, -3.0f, 4050.0f, 4.0f},
    {CabStageKind::Peak, 2.0f, 4918.0f, 4.0f},       {CabStageKind::HighShelf, -10.1f, 5978.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6557.0f, 0.71f},        {CabStageKind::Peak, -4.1f, 7521.0f, 4.0f},
    {CabStageKind::HighShelf, -6.1f, 8678.0f, 2.0f}, {CabStageKind::Peak, -2.0f, 627.0f, 2.0f},
    {CabStageKind::Peak, 1.0f, 1687.0f, 4.0f},       {CabStageKind::Peak, -2.0f, 3471.0f, 6.0f},
};

// The cuts at 221 and 388 Hz lie less than an octave apart and merge into one broad dip under the
// midrange. The last row, 1.2 dB at 1615 Hz, softens the step from the 1200 Hz cut to the 1938 Hz
// boost.
constexpr CabStage kCabSimUmbrinStages[] = {
    {CabStageKind::Peak, 4.7f, 97.0f, 2.0f},         {CabStageKind::Peak, -3.5f, 221.0f, 2.0f},
    {CabStageKind::Peak, -4.7f, 388.0f, 1.5f},       {CabStageKind::Peak, 2.4f, 784.0f, 2.0f},
    {CabStageKind::Peak, -2.4f, 1200.0f, 3.0f},      {CabStageKind::Peak, 3.5f, 1938.0f, 3.0f},
    {CabStageKind::Peak, 4.7f, 2860.0f, 3.0f},       {CabStageKind::Peak, -3.5f, 3875.0f, 4.0f},
    {CabStageKind::Peak, 2.4f, 4706.0f, 4.0f},       {CabStageKind::HighShelf, -11.8f, 5721.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6274.0f, 0.71f},        {CabStageKind::Peak, -4.7f, 7197.0f, 4.0f},
    {CabStageKind::HighShelf, -7.1f, 8304.0f, 2.0f}, {CabStageKind::Peak, -2.4f, 600.0f, 2.0f},
    {CabStageKind::Peak, 1.2f, 1615.0f, 4.0f},
};

// Fourteen pattern rows with three Sv rows among and after them. The bell of 5 dB at 95 Hz
// overlaps the 3 dB resonance at 111 Hz: together they lift more than either alone, but less than
// 8 dB because their centres differ. The high-passes at 69.2 and 64.7 Hz limit how far that lift
// reaches down.
constexpr CabStage kCabSim1x12EVStages[] = {
    {CabStageKind::Peak, 3.0f, 111.0f, 2.0f},        {CabStageKind::Peak, -2.3f, 253.0f, 2.0f},
    {CabStageKind::Peak, -3.0f, 443.0f, 1.5f},       {CabStageKind::Peak, 1.5f, 897.0f, 2.0f},
    {CabStageKind::SvHp, 0.0f, 69.2f, 0.71f},        {CabStageKind::Peak, -1.5f, 1372.0f, 3.0f},
    {CabStageKind::Peak, 2.3f, 2217.0f, 3.0f},       {CabStageKind::Peak, 3.0f, 3273.0f, 3.0f},
    {CabStageKind::Peak, -2.3f, 4434.0f, 4.0f},      {CabStageKind::Peak, 1.5f, 5384.0f, 4.0f},
    {CabStageKind::HighShelf, -7.5f, 6545.0f, 2.0f}, {CabStageKind::Lp, 0.0f, 7179.0f, 0.71f},
    {CabStageKind::Peak, -3.0f, 8234.0f, 4.0f},      {CabStageKind::HighShelf, -4.5f, 9501.0f, 2.0f},
    {CabStageKind::Peak, -1.5f, 686.0f, 2.0f},       {CabStageKind::SvBell, 5.0f, 95.0f, 0.9f},
    {CabStageKind::SvHp, 0.0f, 64.7f, 0.71f},
};

// The high-pass comes fourteenth, after the treble rows; in a linear chain its place does not
// alter the steady response. At the 112 Hz resonance it costs only about 0.4 dB, since its corner
// is most of an octave lower.
constexpr CabStage kCabSim1x12GrindelStages[] = {
    {CabStageKind::Peak, 4.6f, 112.0f, 2.0f},        {CabStageKind::Peak, -3.5f, 255.0f, 2.0f},
    {CabStageKind::Peak, -4.6f, 446.0f, 1.5f},       {CabStageKind::Peak, 2.3f, 903.0f, 2.0f},
    {CabStageKind::Peak, -2.3f, 1382.0f, 3.0f},      {CabStageKind::Peak, 3.5f, 2232.0f, 3.0f},
    {CabStageKind::Peak, 4.6f, 3295.0f, 3.0f},       {CabStageKind::Peak, -3.5f, 4464.0f, 4.0f},
    {CabStageKind::Peak, 2.3f, 5421.0f, 4.0f},       {CabStageKind::HighShelf, -11.6f, 6590.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 7228.0f, 0.71f},        {CabStageKind::Peak, -4.6f, 8291.0f, 4.0f},
    {CabStageKind::HighShelf, -6.9f, 9566.0f, 2.0f}, {CabStageKind::SvHp, 0.0f, 62.6f, 0.71f},
    {CabStageKind::Peak, -2.3f, 691.0f, 2.0f},
};

// The same nineteen rows as kCabSim4x12RectifierStages, moved up by about 1.02 and made 1.2 times
// as deep: the low-pass goes from 6188 to 6311 Hz and the first shelf from -8.7 to -10.4 dB.
constexpr CabStage kCabSim4x12FriedmanStages[] = {
    {CabStageKind::Peak, 4.2f, 97.0f, 2.0f},         {CabStageKind::Peak, -3.1f, 223.0f, 2.0f},
    {CabStageKind::Peak, -4.2f, 390.0f, 1.5f},       {CabStageKind::Peak, 2.1f, 789.0f, 2.0f},
    {CabStageKind::Peak, -2.1f, 1207.0f, 3.0f},      {CabStageKind::Peak, 3.1f, 1949.0f, 3.0f},
    {CabStageKind::Peak, 4.2f, 2877.0f, 3.0f},       {CabStageKind::Peak, -3.1f, 3898.0f, 4.0f},
    {CabStageKind::Peak, 2.1f, 4733.0f, 4.0f},       {CabStageKind::HighShelf, -10.4f, 5754.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6311.0f, 0.71f},        {CabStageKind::Peak, -4.2f, 7239.0f, 4.0f},
    {CabStageKind::HighShelf, -6.3f, 8353.0f, 2.0f}, {CabStageKind::Peak, -2.1f, 603.0f, 2.0f},
    {CabStageKind::Peak, 1.0f, 1624.0f, 4.0f},       {CabStageKind::Peak, -2.1f, 3341.0f, 6.0f},
    {CabStageKind::Peak, 1.0f, 139.0f, 2.0f},        {CabStageKind::Peak, -1.0f, 2367.0f, 5.0f},
    {CabStageKind::Peak, -3.1f, 5383.0f, 5.0f},
};

// Stops one row short of the nineteen in kCabSim4x12RectifierStages, so the pattern's extra cut
// below the first shelf is absent. The closing pair, plus and minus 0.8 dB at 143 and 2437 Hz, is
// a change of about 10 percent in amplitude at each centre.
constexpr CabStage kCabSim4x12UberStages[] = {
    {CabStageKind::Peak, 3.2f, 100.0f, 2.0f},        {CabStageKind::Peak, -2.4f, 229.0f, 2.0f},
    {CabStageKind::Peak, -3.2f, 401.0f, 1.5f},       {CabStageKind::Peak, 1.6f, 812.0f, 2.0f},
    {CabStageKind::Peak, -1.6f, 1242.0f, 3.0f},      {CabStageKind::Peak, 2.4f, 2007.0f, 3.0f},
    {CabStageKind::Peak, 3.2f, 2962.0f, 3.0f},       {CabStageKind::Peak, -2.4f, 4014.0f, 4.0f},
    {CabStageKind::Peak, 1.6f, 4874.0f, 4.0f},       {CabStageKind::HighShelf, -7.9f, 5925.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6498.0f, 0.71f},        {CabStageKind::Peak, -3.2f, 7454.0f, 4.0f},
    {CabStageKind::HighShelf, -4.7f, 8600.0f, 2.0f}, {CabStageKind::Peak, -1.6f, 621.0f, 2.0f},
    {CabStageKind::Peak, 0.8f, 1672.0f, 4.0f},       {CabStageKind::Peak, -1.6f, 3440.0f, 6.0f},
    {CabStageKind::Peak, 0.8f, 143.0f, 2.0f},        {CabStageKind::Peak, -0.8f, 2437.0f, 5.0f},
};

// Sits almost where kCabSim65KelderanStages does in frequency, with low-passes at 7367 and 7356
// Hz, but is about 1.5 times as deep: 3.3 dB becomes 5.0 and the first shelf's 8.3 dB becomes
// 12.4. Three more rows follow that table's sixteen.
constexpr CabStage kCabSim4x12SoldanoStages[] = {
    {CabStageKind::Peak, 5.0f, 114.0f, 2.0f},        {CabStageKind::Peak, -3.7f, 260.0f, 2.0f},
    {CabStageKind::Peak, -5.0f, 455.0f, 1.5f},       {CabStageKind::Peak, 2.5f, 921.0f, 2.0f},
    {CabStageKind::Peak, -2.5f, 1408.0f, 3.0f},      {CabStageKind::Peak, 3.7f, 2275.0f, 3.0f},
    {CabStageKind::Peak, 5.0f, 3358.0f, 3.0f},       {CabStageKind::Peak, -3.7f, 4550.0f, 4.0f},
    {CabStageKind::Peak, 2.5f, 5525.0f, 4.0f},       {CabStageKind::HighShelf, -12.4f, 6717.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 7367.0f, 0.71f},        {CabStageKind::Peak, -5.0f, 8450.0f, 4.0f},
    {CabStageKind::HighShelf, -7.4f, 9750.0f, 2.0f}, {CabStageKind::Peak, -2.5f, 704.0f, 2.0f},
    {CabStageKind::Peak, 1.2f, 1896.0f, 4.0f},       {CabStageKind::Peak, -2.5f, 3900.0f, 6.0f},
    {CabStageKind::Peak, 1.2f, 163.0f, 2.0f},        {CabStageKind::Peak, -1.2f, 2763.0f, 5.0f},
    {CabStageKind::Peak, -3.7f, 6283.0f, 5.0f},
};

// Outside both patterns. At Q 1.0 the low-pass is level with its pass band at 3070 Hz instead of 3
// dB down, and then falls. At 5000 Hz a second-order analogue section is about 7.3 dB down, and
// the 3 dB peak there brings that to about 4.3 dB. The 410 Hz cut is both the deepest and, at Q
// 0.78, the broadest row relative to its centre.
constexpr CabStage kCabSimAmpegSVT8x10Stages[] = {
    {CabStageKind::Peak, -7.0f, 120.0f, 4.0f},   {CabStageKind::HighShelf, 1.0f, 1000.0f, 4.0f},
    {CabStageKind::Peak, -14.0f, 410.0f, 0.78f}, {CabStageKind::Peak, -7.0f, 1880.0f, 2.0f},
    {CabStageKind::Peak, 3.0f, 5000.0f, 1.0f},   {CabStageKind::Lp, 0.0f, 3070.0f, 1.0f},
    {CabStageKind::SvHp, 0.0f, 50.0f, 0.707f},
};

// The lower pattern, again scaled by its first peak g: g, -4g/3, -2g, -g, 2g/3, then a low-pass.
// With g = 2.7 that gives -3.6, -5.4, -2.7 and 1.8 dB. The high-pass stands second and is about
// 0.6 dB down at 68 Hz, so about 2.1 dB of the resonance remains.
constexpr CabStage kCabSimPLNBrisa4x10Stages[] = {
    {CabStageKind::Peak, 2.7f, 68.0f, 2.0f},    {CabStageKind::SvHp, 0.0f, 42.0f, 0.71f},
    {CabStageKind::Peak, -3.6f, 219.0f, 1.0f},  {CabStageKind::Peak, -5.4f, 474.0f, 0.8f},
    {CabStageKind::Peak, -2.7f, 1321.0f, 2.0f}, {CabStageKind::Peak, 1.8f, 2641.0f, 1.5f},
    {CabStageKind::Lp, 0.0f, 3825.0f, 0.71f},
};

// Carries the lower pattern on past its low-pass with a shelf at -10g/3, then -2g/3, g/3, -g and a
// second shelf at -2g; g = 3.7 gives the 12.4 and 7.4 dB shelves, 19.8 dB together. Here the
// low-pass lies below both shelf corners, not between them as in the other pattern.
constexpr CabStage kCabSimDrovinV3_2x10Stages[] = {
    {CabStageKind::SvHp, 0.0f, 42.0f, 0.71f},   {CabStageKind::Peak, 3.7f, 75.0f, 2.0f},
    {CabStageKind::Peak, -4.9f, 240.0f, 1.0f},  {CabStageKind::Peak, -7.4f, 520.0f, 0.8f},
    {CabStageKind::Peak, -3.7f, 1450.0f, 2.0f}, {CabStageKind::Peak, 2.5f, 2900.0f, 1.5f},
    {CabStageKind::Lp, 0.0f, 4200.0f, 0.71f},   {CabStageKind::HighShelf, -12.4f, 5200.0f, 2.0f},
    {CabStageKind::Peak, -2.5f, 780.0f, 3.0f},  {CabStageKind::Peak, 1.2f, 115.0f, 2.0f},
    {CabStageKind::Peak, -3.7f, 2150.0f, 3.0f}, {CabStageKind::HighShelf, -7.4f, 7201.0f, 2.0f},
};

// The highest placed table of the lower pattern, about 1.089 times kCabSimDrovinV3_2x10Stages: 75
// Hz becomes 82 and 4200 Hz becomes 4575. Its high-pass is more than an octave under the resonance
// and costs only about 0.2 dB there.
constexpr CabStage kCabSimNeo8x10Stages[] = {
    {CabStageKind::SvHp, 0.0f, 37.7f, 0.71f},   {CabStageKind::Peak, 2.3f, 82.0f, 2.0f},
    {CabStageKind::Peak, -3.1f, 261.0f, 1.0f},  {CabStageKind::Peak, -4.7f, 566.0f, 0.8f},
    {CabStageKind::Peak, -2.3f, 1579.0f, 2.0f}, {CabStageKind::Peak, 1.6f, 3159.0f, 1.5f},
    {CabStageKind::Lp, 0.0f, 4575.0f, 0.71f},   {CabStageKind::HighShelf, -7.8f, 5664.0f, 2.0f},
    {CabStageKind::Peak, -1.6f, 850.0f, 3.0f},  {CabStageKind::Peak, 0.8f, 125.0f, 2.0f},
    {CabStageKind::Peak, -2.3f, 2342.0f, 3.0f}, {CabStageKind::HighShelf, -4.7f, 7843.0f, 2.0f},
};

// The longest table of the lower pattern, thirteen rows, because two high-passes come before the
// eleven pattern rows. They make the fall below 37 Hz twice as steep as one would, and together
// take about 0.7 dB from the 3.2 dB resonance at 73 Hz.
constexpr CabStage kCabSimAmpeg66B15Stages[] = {
    {CabStageKind::SvHp, 0.0f, 37.4f, 0.71f},         {CabStageKind::SvHp, 0.0f, 41.3f, 0.71f},
    {CabStageKind::Peak, 3.2f, 73.0f, 2.0f},          {CabStageKind::Peak, -4.2f, 234.0f, 1.0f},
    {CabStageKind::Peak, -6.3f, 508.0f, 0.8f},        {CabStageKind::Peak, -3.2f, 1417.0f, 2.0f},
    {CabStageKind::Peak, 2.1f, 2833.0f, 1.5f},        {CabStageKind::Lp, 0.0f, 4103.0f, 0.71f},
    {CabStageKind::HighShelf, -10.6f, 5080.0f, 2.0f}, {CabStageKind::Peak, -2.1f, 762.0f, 3.0f},
    {CabStageKind::Peak, 1.1f, 112.0f, 2.0f},         {CabStageKind::Peak, -3.2f, 2100.0f, 3.0f},
    {CabStageKind::HighShelf, -6.3f, 7034.0f, 2.0f},
};

// Ends the lower pattern at its first shelf, so the low-pass at 3850 Hz and the -11.5 dB shelf at
// 4767 Hz shape the whole treble. The 6.9 dB cut at 477 Hz is twice g and, at Q 0.8, broad enough
// to overlap the cut at 220 Hz.
constexpr CabStage kCabSimDorrickTV1x15Stages[] = {
    {CabStageKind::SvHp, 0.0f, 41.3f, 0.71f},   {CabStageKind::Peak, 3.4f, 69.0f, 2.0f},
    {CabStageKind::Peak, -4.6f, 220.0f, 1.0f},  {CabStageKind::Peak, -6.9f, 477.0f, 0.8f},
    {CabStageKind::Peak, -3.4f, 1329.0f, 2.0f}, {CabStageKind::Peak, 2.3f, 2658.0f, 1.5f},
    {CabStageKind::Lp, 0.0f, 3850.0f, 0.71f},   {CabStageKind::HighShelf, -11.5f, 4767.0f, 2.0f},
};

// Outside both patterns and without a low-pass: two equal shelves at 5000 Hz take 30 dB together
// and then level off. The cuts at 200, 367 and 562 Hz are listed out of frequency order; the broad
// one at 367 Hz, Q 1, joins the two narrower ones into a single low-mid dip.
constexpr CabStage kCabSimDrovin1x15Stages[] = {
    {CabStageKind::SvHp, 0.0f, 71.6f, 0.707f},        {CabStageKind::Peak, 1.0f, 100.0f, 2.0f},
    {CabStageKind::Peak, -5.0f, 562.0f, 3.0f},        {CabStageKind::Peak, -8.0f, 200.0f, 2.0f},
    {CabStageKind::Peak, -5.0f, 367.0f, 1.0f},        {CabStageKind::HighShelf, -15.0f, 5000.0f, 4.0f},
    {CabStageKind::HighShelf, -15.0f, 5000.0f, 4.0f},
};

// Stops at the pattern's twelfth row, just before the second shelf. Above the last cut at 8360 Hz
// the treble therefore depends on the low-pass and the single -11.9 dB shelf.
constexpr CabStage kCabSimDualPeregal2xD130Stages[] = {
    {CabStageKind::Peak, 4.7f, 113.0f, 2.0f},   {CabStageKind::Peak, -3.6f, 257.0f, 2.0f},
    {CabStageKind::Peak, -4.7f, 450.0f, 1.5f},  {CabStageKind::Peak, 2.4f, 911.0f, 2.0f},
    {CabStageKind::Peak, -2.4f, 1393.0f, 3.0f}, {CabStageKind::Peak, 3.6f, 2251.0f, 3.0f},
    {CabStageKind::Peak, 4.7f, 3323.0f, 3.0f},  {CabStageKind::Peak, -3.6f, 4502.0f, 4.0f},
    {CabStageKind::Peak, 2.4f, 5466.0f, 4.0f},  {CabStageKind::HighShelf, -11.9f, 6645.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 7288.0f, 0.71f},   {CabStageKind::Peak, -4.7f, 8360.0f, 4.0f},
};

constexpr CabStage kCabSimGa15RvtStages[] = {
    {CabStageKind::Peak, 4.0f, 98.0f, 2.0f},         {CabStageKind::Peak, -3.0f, 225.0f, 2.0f},
    {CabStageKind::Peak, -4.0f, 394.0f, 1.5f},       {CabStageKind::Peak, 2.0f, 796.0f, 2.0f},
    {CabStageKind::Peak, -2.0f, 1218.0f, 3.0f},      {CabStageKind::Peak, 3.0f, 1968.0f, 3.0f},
    {CabStageKind::Peak, 4.0f, 2905.0f, 3.0f},       {CabStageKind::Peak, -3.0f, 3935.0f, 4.0f},
    {CabStageKind::Peak, 2.0f, 4778.0f, 4.0f},       {CabStageKind::HighShelf, -10.0f, 5809.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6371.0f, 0.71f},        {CabStageKind::Peak, -4.0f, 7308.0f, 4.0f},
    {CabStageKind::HighShelf, -6.0f, 8433.0f, 2.0f}, {CabStageKind::Peak, -2.0f, 609.0f, 2.0f},
    {CabStageKind::Peak, 1.0f, 1640.0f, 4.0f},
};

// Lies within one percent of kCabSim57SablinStages in frequency, with low-passes at 6422 and 6476
// Hz, but is shallower, 3.3 dB against 3.9 for g. It also has the pattern's sixteenth row, a
// narrow cut at 3400 Hz between the 2928 Hz boost and the 3967 Hz cut.
constexpr CabStage kCabSim61SeprenSablinStages[] = {
    {CabStageKind::Peak, 3.3f, 99.0f, 2.0f},         {CabStageKind::Peak, -2.4f, 227.0f, 2.0f},
    {CabStageKind::Peak, -3.3f, 397.0f, 1.5f},       {CabStageKind::Peak, 1.6f, 803.0f, 2.0f},
    {CabStageKind::Peak, -1.6f, 1228.0f, 3.0f},      {CabStageKind::Peak, 2.4f, 1983.0f, 3.0f},
    {CabStageKind::Peak, 3.3f, 2928.0f, 3.0f},       {CabStageKind::Peak, -2.4f, 3967.0f, 4.0f},
    {CabStageKind::Peak, 1.6f, 4817.0f, 4.0f},       {CabStageKind::HighShelf, -8.1f, 5855.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6422.0f, 0.71f},        {CabStageKind::Peak, -3.3f, 7367.0f, 4.0f},
    {CabStageKind::HighShelf, -4.9f, 8500.0f, 2.0f}, {CabStageKind::Peak, -1.6f, 614.0f, 2.0f},
    {CabStageKind::Peak, 0.8f, 1653.0f, 4.0f},       {CabStageKind::Peak, -1.6f, 3400.0f, 6.0f},
};

// The shortest table of its pattern, ending at the first shelf and so without a low-pass. Far
// above 6680 Hz the response levels off about 12.5 dB down instead of continuing to fall.
constexpr CabStage kCabSim57TolliverStages[] = {
    {CabStageKind::Peak, 5.0f, 113.0f, 2.0f},   {CabStageKind::Peak, -3.7f, 259.0f, 2.0f},
    {CabStageKind::Peak, -5.0f, 452.0f, 1.5f},  {CabStageKind::Peak, 2.5f, 916.0f, 2.0f},
    {CabStageKind::Peak, -2.5f, 1401.0f, 3.0f}, {CabStageKind::Peak, 3.7f, 2262.0f, 3.0f},
    {CabStageKind::Peak, 5.0f, 3340.0f, 3.0f},  {CabStageKind::Peak, -3.7f, 4525.0f, 4.0f},
    {CabStageKind::Peak, 2.5f, 5495.0f, 4.0f},  {CabStageKind::HighShelf, -12.5f, 6680.0f, 2.0f},
};

// About 0.984 times the frequencies of kCabSim1x12QuenbyStages, with g down from 4.5 to 3.4 dB.
// The two high-passes in front leave room for fourteen pattern rows in the same count of sixteen,
// so that table's last two rows, at 1842 and 3790 Hz, have no counterpart here.
constexpr CabStage kCabSim2x12QuenbyStages[] = {
    {CabStageKind::SvHp, 0.0f, 64.7f, 0.71f},        {CabStageKind::SvHp, 0.0f, 72.5f, 0.71f},
    {CabStageKind::Peak, 3.4f, 109.0f, 2.0f},        {CabStageKind::Peak, -2.6f, 249.0f, 2.0f},
    {CabStageKind::Peak, -3.4f, 435.0f, 1.5f},       {CabStageKind::Peak, 1.7f, 880.0f, 2.0f},
    {CabStageKind::Peak, -1.7f, 1346.0f, 3.0f},      {CabStageKind::Peak, 2.6f, 2175.0f, 3.0f},
    {CabStageKind::Peak, 3.4f, 3210.0f, 3.0f},       {CabStageKind::Peak, -2.6f, 4350.0f, 4.0f},
    {CabStageKind::Peak, 1.7f, 5282.0f, 4.0f},       {CabStageKind::HighShelf, -8.6f, 6421.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 7042.0f, 0.71f},        {CabStageKind::Peak, -3.4f, 8078.0f, 4.0f},
    {CabStageKind::HighShelf, -5.1f, 9321.0f, 2.0f}, {CabStageKind::Peak, -1.7f, 673.0f, 2.0f},
};

// Close to kCabSim4x12FriedmanStages in frequency but shallower, with g 3.8 instead of 4.2. It
// adds the pattern's twentieth row, -0.5g at 9591 Hz, above the second shelf's corner, where the
// two shelves already add up to nearly -15.1 dB.
constexpr CabStage kCabSim4x12BFriedmanStages[] = {
    {CabStageKind::Peak, 3.8f, 96.0f, 2.0f},         {CabStageKind::Peak, -2.8f, 219.0f, 2.0f},
    {CabStageKind::Peak, -3.8f, 384.0f, 1.5f},       {CabStageKind::Peak, 1.9f, 776.0f, 2.0f},
    {CabStageKind::Peak, -1.9f, 1187.0f, 3.0f},      {CabStageKind::Peak, 2.8f, 1918.0f, 3.0f},
    {CabStageKind::Peak, 3.8f, 2832.0f, 3.0f},       {CabStageKind::Peak, -2.8f, 3836.0f, 4.0f},
    {CabStageKind::Peak, 1.9f, 4659.0f, 4.0f},       {CabStageKind::HighShelf, -9.4f, 5663.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6211.0f, 0.71f},        {CabStageKind::Peak, -3.8f, 7125.0f, 4.0f},
    {CabStageKind::HighShelf, -5.7f, 8221.0f, 2.0f}, {CabStageKind::Peak, -1.9f, 594.0f, 2.0f},
    {CabStageKind::Peak, 0.9f, 1599.0f, 4.0f},       {CabStageKind::Peak, -1.9f, 3288.0f, 6.0f},
    {CabStageKind::Peak, 0.9f, 137.0f, 2.0f},        {CabStageKind::Peak, -0.9f, 2329.0f, 5.0f},
    {CabStageKind::Peak, -2.8f, 5298.0f, 5.0f},      {CabStageKind::Peak, -1.9f, 9591.0f, 3.0f},
};

// The same g as kCabSimJCM800Stages at about 0.907 times its pattern frequencies: the 8482 Hz cut
// becomes 7696 Hz. The high-pass does not follow that scale, moving from 63.6 to 64.5 Hz, so it
// lies nearer the resonance. One row is added at the end, the cut at 3552 Hz.
constexpr CabStage kCabSimJCM8002Stages[] = {
    {CabStageKind::Peak, 4.9f, 104.0f, 2.0f},         {CabStageKind::Peak, -3.7f, 237.0f, 2.0f},
    {CabStageKind::SvHp, 0.0f, 64.5f, 0.71f},         {CabStageKind::Peak, -4.9f, 414.0f, 1.5f},
    {CabStageKind::Peak, 2.4f, 839.0f, 2.0f},         {CabStageKind::Peak, -2.4f, 1283.0f, 3.0f},
    {CabStageKind::Peak, 3.7f, 2072.0f, 3.0f},        {CabStageKind::Peak, 4.9f, 3059.0f, 3.0f},
    {CabStageKind::Peak, -3.7f, 4144.0f, 4.0f},       {CabStageKind::Peak, 2.4f, 5032.0f, 4.0f},
    {CabStageKind::HighShelf, -12.2f, 6117.0f, 2.0f}, {CabStageKind::Lp, 0.0f, 6709.0f, 0.71f},
    {CabStageKind::Peak, -4.9f, 7696.0f, 4.0f},       {CabStageKind::HighShelf, -7.3f, 8880.0f, 2.0f},
    {CabStageKind::Peak, -2.4f, 641.0f, 2.0f},        {CabStageKind::Peak, 1.2f, 1727.0f, 4.0f},
    {CabStageKind::Peak, -2.4f, 3552.0f, 6.0f},
};

// Outside both patterns, with neither a high-pass nor a low-pass. The deep peak cut at 20.647 Hz
// thins the bottom, but a peak returns to 0 dB away from its centre, so at the very lowest
// frequencies only the low shelf's +3 dB remains. At the top the two high shelves partly cancel:
// -15.988 + 6.5 leaves about -9.5 dB. The Sv rows at the end are broad corrections over the
// narrower peaks before them.
constexpr CabStage kCabSimPellumStages[] = {
    {CabStageKind::Peak, -19.5386f, 20.647f, 1.035f}, {CabStageKind::Peak, -1.861f, 38.259f, 1.29435f},
    {CabStageKind::Peak, 2.1571f, 73.186f, 0.6739f},  {CabStageKind::Peak, 2.278f, 230.97f, 2.99f},
    {CabStageKind::Peak, 3.84f, 291.04f, 1.62f},      {CabStageKind::Peak, 4.751f, 524.45f, 1.22f},
    {CabStageKind::Peak, 2.466f, 1097.91f, 1.571f},   {CabStageKind::Peak, 1.71f, 1399.36f, 1.19f},
    {CabStageKind::Peak, 2.723f, 2158.78f, 2.475f},   {CabStageKind::Peak, 10.636f, 3989.03f, 1.419f},
    {CabStageKind::Peak, -13.9f, 6579.03f, 0.848f},   {CabStageKind::Peak, -14.01f, 9559.03f, 0.608f},
    {CabStageKind::Peak, 1.8f, 2357.17f, 1.8f},       {CabStageKind::HighShelf, -15.988f, 12916.55f, 4.372f},
    {CabStageKind::Peak, -8.0f, 5610.0f, 10.0f},      {CabStageKind::Peak, -2.0f, 7700.0f, 10.0f},
    {CabStageKind::Peak, -8.0f, 11685.0f, 4.0f},      {CabStageKind::Peak, -1.0f, 160.0f, 2.0f},
    {CabStageKind::SvBell, 7.8f, 60.0f, 0.9f},        {CabStageKind::SvHighShelf, 6.5f, 4000.0f, 0.3f},
    {CabStageKind::SvLowShelf, 3.0f, 40.0f, 1.0f},    {CabStageKind::SvBell, 1.0f, 400.0f, 0.5f},
};

// The seventeenth and eighteenth rows are small and close to earlier ones: +1.1 dB at 149 Hz eases
// the step from the 104 Hz resonance to the 238 Hz cut, and -1.1 dB at 2525 Hz keeps the boosts at
// 2079 and 3069 Hz apart.
constexpr CabStage kCabSimJC120Stages[] = {
    {CabStageKind::Peak, 4.4f, 104.0f, 2.0f},        {CabStageKind::Peak, -3.3f, 238.0f, 2.0f},
    {CabStageKind::Peak, -4.4f, 416.0f, 1.5f},       {CabStageKind::Peak, 2.2f, 842.0f, 2.0f},
    {CabStageKind::Peak, -2.2f, 1287.0f, 3.0f},      {CabStageKind::Peak, 3.3f, 2079.0f, 3.0f},
    {CabStageKind::Peak, 4.4f, 3069.0f, 3.0f},       {CabStageKind::Peak, -3.3f, 4159.0f, 4.0f},
    {CabStageKind::Peak, 2.2f, 5050.0f, 4.0f},       {CabStageKind::HighShelf, -10.9f, 6139.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6733.0f, 0.71f},        {CabStageKind::Peak, -4.4f, 7723.0f, 4.0f},
    {CabStageKind::HighShelf, -6.6f, 8911.0f, 2.0f}, {CabStageKind::Peak, -2.2f, 644.0f, 2.0f},
    {CabStageKind::Peak, 1.1f, 1733.0f, 4.0f},       {CabStageKind::Peak, -2.2f, 3565.0f, 6.0f},
    {CabStageKind::Peak, 1.1f, 149.0f, 2.0f},        {CabStageKind::Peak, -1.1f, 2525.0f, 5.0f},
};

// Sixteen pattern rows, then four Sv rows that tilt the result. The +3 dB shelf at 3600 Hz works
// against the pattern's -11.1 and -6.7 dB shelves, leaving -14.8 dB far above them. The 5 dB bell
// at 95 Hz falls almost on the 96 Hz resonance, so their peaks add up to about 9.4 dB before the
// neighbouring rows are counted.
constexpr CabStage kCabSimPellumZuvStages[] = {
    {CabStageKind::Peak, 4.4f, 96.0f, 2.0f},         {CabStageKind::Peak, -3.3f, 219.0f, 2.0f},
    {CabStageKind::Peak, -4.4f, 383.0f, 1.5f},       {CabStageKind::Peak, 2.2f, 776.0f, 2.0f},
    {CabStageKind::Peak, -2.2f, 1186.0f, 3.0f},      {CabStageKind::Peak, 3.3f, 1916.0f, 3.0f},
    {CabStageKind::Peak, 4.4f, 2829.0f, 3.0f},       {CabStageKind::Peak, -3.3f, 3833.0f, 4.0f},
    {CabStageKind::Peak, 2.2f, 4654.0f, 4.0f},       {CabStageKind::HighShelf, -11.1f, 5658.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6205.0f, 0.71f},        {CabStageKind::Peak, -4.4f, 7118.0f, 4.0f},
    {CabStageKind::HighShelf, -6.7f, 8213.0f, 2.0f}, {CabStageKind::Peak, -2.2f, 593.0f, 2.0f},
    {CabStageKind::Peak, 1.1f, 1597.0f, 4.0f},       {CabStageKind::Peak, -2.2f, 3285.0f, 6.0f},
    {CabStageKind::SvBell, 5.0f, 95.0f, 0.9f},       {CabStageKind::SvHighShelf, 3.0f, 3600.0f, 0.3f},
    {CabStageKind::SvLowShelf, 2.0f, 45.0f, 1.0f},   {CabStageKind::SvBell, 1.0f, 440.0f, 0.5f},
};

// The only table that runs the pattern through all its 22 rows. The last two are slight, 0.25g at
// 537 Hz and -0.25g at 1136 Hz, and shape the midrange around the 878 Hz boost. With g = 3.0 the
// voicing is long but shallow.
constexpr CabStage kCabSimJubileeStages[] = {
    {CabStageKind::Peak, 3.0f, 108.0f, 2.0f},        {CabStageKind::Peak, -2.3f, 248.0f, 2.0f},
    {CabStageKind::Peak, -3.0f, 434.0f, 1.5f},       {CabStageKind::Peak, 1.5f, 878.0f, 2.0f},
    {CabStageKind::Peak, -1.5f, 1342.0f, 3.0f},      {CabStageKind::Peak, 2.3f, 2168.0f, 3.0f},
    {CabStageKind::Peak, 3.0f, 3200.0f, 3.0f},       {CabStageKind::Peak, -2.3f, 4336.0f, 4.0f},
    {CabStageKind::Peak, 1.5f, 5265.0f, 4.0f},       {CabStageKind::HighShelf, -7.6f, 6401.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 7020.0f, 0.71f},        {CabStageKind::Peak, -3.0f, 8053.0f, 4.0f},
    {CabStageKind::HighShelf, -4.6f, 9292.0f, 2.0f}, {CabStageKind::Peak, -1.5f, 671.0f, 2.0f},
    {CabStageKind::Peak, 0.8f, 1807.0f, 4.0f},       {CabStageKind::Peak, -1.5f, 3717.0f, 6.0f},
    {CabStageKind::Peak, 0.8f, 155.0f, 2.0f},        {CabStageKind::Peak, -0.8f, 2633.0f, 5.0f},
    {CabStageKind::Peak, -2.3f, 5988.0f, 5.0f},      {CabStageKind::Peak, -1.5f, 10840.0f, 3.0f},
    {CabStageKind::Peak, 0.8f, 537.0f, 3.0f},        {CabStageKind::Peak, -0.8f, 1136.0f, 4.0f},
};

constexpr CabStage kCabSim4x10AlcornStages[] = {
    {CabStageKind::Peak, 4.8f, 113.0f, 2.0f},        {CabStageKind::Peak, -3.6f, 259.0f, 2.0f},
    {CabStageKind::Peak, -4.8f, 453.0f, 1.5f},       {CabStageKind::Peak, 2.4f, 917.0f, 2.0f},
    {CabStageKind::Peak, -2.4f, 1403.0f, 3.0f},      {CabStageKind::Peak, 3.6f, 2266.0f, 3.0f},
    {CabStageKind::Peak, 4.8f, 3345.0f, 3.0f},       {CabStageKind::Peak, -3.6f, 4532.0f, 4.0f},
    {CabStageKind::Peak, 2.4f, 5503.0f, 4.0f},       {CabStageKind::HighShelf, -12.1f, 6690.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 7338.0f, 0.71f},        {CabStageKind::Peak, -4.8f, 8417.0f, 4.0f},
    {CabStageKind::HighShelf, -7.3f, 9712.0f, 2.0f}, {CabStageKind::Peak, -2.4f, 701.0f, 2.0f},
    {CabStageKind::Peak, 1.2f, 1888.0f, 4.0f},       {CabStageKind::Peak, -2.4f, 3885.0f, 6.0f},
    {CabStageKind::Peak, 1.2f, 162.0f, 2.0f},        {CabStageKind::Peak, -1.2f, 2752.0f, 5.0f},
    {CabStageKind::SvBell, 5.0f, 95.0f, 0.9f},       {CabStageKind::SvHighShelf, 3.0f, 3600.0f, 0.3f},
};

// Twenty pattern rows and two Sv rows make 22, one of the three longest tables. The bell at 95 Hz
// stacks on the 99 Hz resonance, close to 8.8 dB for the two, while the +3 dB shelf raises the sum
// of the treble shelves from -15.4 to -12.4 dB.
constexpr CabStage kCabSim3x10HalvardStages[] = {
    {CabStageKind::Peak, 3.8f, 99.0f, 2.0f},         {CabStageKind::Peak, -2.9f, 227.0f, 2.0f},
    {CabStageKind::Peak, -3.8f, 398.0f, 1.5f},       {CabStageKind::Peak, 1.9f, 805.0f, 2.0f},
    {CabStageKind::Peak, -1.9f, 1231.0f, 3.0f},      {CabStageKind::Peak, 2.9f, 1989.0f, 3.0f},
    {CabStageKind::Peak, 3.8f, 2936.0f, 3.0f},       {CabStageKind::Peak, -2.9f, 3978.0f, 4.0f},
    {CabStageKind::Peak, 1.9f, 4831.0f, 4.0f},       {CabStageKind::HighShelf, -9.6f, 5873.0f, 2.0f},
    {CabStageKind::Lp, 0.0f, 6441.0f, 0.71f},        {CabStageKind::Peak, -3.8f, 7388.0f, 4.0f},
    {CabStageKind::HighShelf, -5.8f, 8525.0f, 2.0f}, {CabStageKind::Peak, -1.9f, 616.0f, 2.0f},
    {CabStageKind::Peak, 1.0f, 1658.0f, 4.0f},       {CabStageKind::Peak, -1.9f, 3410.0f, 6.0f},
    {CabStageKind::Peak, 1.0f, 142.0f, 2.0f},        {CabStageKind::Peak, -1.0f, 2415.0f, 5.0f},
    {CabStageKind::Peak, -2.9f, 5494.0f, 5.0f},      {CabStageKind::Peak, -1.9f, 9946.0f, 3.0f},
    {CabStageKind::SvBell, 5.0f, 95.0f, 0.9f},       {CabStageKind::SvHighShelf, 3.0f, 3600.0f, 0.3f},
};

// The first six rows of the lower pattern plus a high-pass in second place. At 70 Hz the high-pass
// is about 0.5 dB down, so the resonance keeps about 2 dB. With no shelf, the 3925 Hz low-pass
// alone sets the treble slope.
constexpr CabStage kCabSimBass1x18Stages[] = {
    {CabStageKind::Peak, 2.5f, 70.0f, 2.0f},    {CabStageKind::SvHp, 0.0f, 41.2f, 0.71f},
    {CabStageKind::Peak, -3.4f, 224.0f, 1.0f},  {CabStageKind::Peak, -5.1f, 486.0f, 0.8f},
    {CabStageKind::Peak, -2.5f, 1355.0f, 2.0f}, {CabStageKind::Peak, 1.7f, 2710.0f, 1.5f},
    {CabStageKind::Lp, 0.0f, 3925.0f, 0.71f},
};

// About 1.07 times the frequencies of kCabSimDrovinV3_2x10Stages at nearly the same depth, but it
// ends at the first shelf. That leaves -12.5 dB of shelving above 5562 Hz, where the longer table
// reaches nearly 20 dB.
constexpr CabStage kCabSimVelmarPro2x15Stages[] = {
    {CabStageKind::SvHp, 0.0f, 41.2f, 0.71f},   {CabStageKind::Peak, 3.7f, 80.0f, 2.0f},
    {CabStageKind::Peak, -5.0f, 257.0f, 1.0f},  {CabStageKind::Peak, -7.5f, 556.0f, 0.8f},
    {CabStageKind::Peak, -3.7f, 1551.0f, 2.0f}, {CabStageKind::Peak, 2.5f, 3102.0f, 1.5f},
    {CabStageKind::Lp, 0.0f, 4493.0f, 0.71f},   {CabStageKind::HighShelf, -12.5f, 5562.0f, 2.0f},
};

// A shallow form of the lower pattern without shelves: g = 2.5 gives a largest cut of 4.9 dB at
// 545 Hz. The high-pass corner lies more than an octave below the 79 Hz resonance and hardly
// touches it.
constexpr CabStage kCabSimVelmarPro4x10Stages[] = {
    {CabStageKind::SvHp, 0.0f, 37.4f, 0.71f},   {CabStageKind::Peak, 2.5f, 79.0f, 2.0f},
    {CabStageKind::Peak, -3.3f, 251.0f, 1.0f},  {CabStageKind::Peak, -4.9f, 545.0f, 0.8f},
    {CabStageKind::Peak, -2.5f, 1519.0f, 2.0f}, {CabStageKind::Peak, 1.6f, 3038.0f, 1.5f},
    {CabStageKind::Lp, 0.0f, 4400.0f, 0.71f},
};

// The 46.3 Hz high-pass stands third and reaches into the 69 Hz resonance: about 0.8 dB is lost
// there, so 3.0 dB of boost becomes about 2.2. One shelf follows the low-pass, and the pattern
// ends there.
constexpr CabStage kCabSimVelmarPro8x10Stages[] = {
    {CabStageKind::Peak, 3.0f, 69.0f, 2.0f},    {CabStageKind::Peak, -3.9f, 220.0f, 1.0f},
    {CabStageKind::SvHp, 0.0f, 46.3f, 0.71f},   {CabStageKind::Peak, -5.9f, 477.0f, 0.8f},
    {CabStageKind::Peak, -3.0f, 1331.0f, 2.0f}, {CabStageKind::Peak, 2.0f, 2662.0f, 1.5f},
    {CabStageKind::Lp, 0.0f, 3856.0f, 0.71f},   {CabStageKind::HighShelf, -9.8f, 4774.0f, 2.0f},
};

// Outside both patterns. Two equal high-passes are 6 dB down together at 85 Hz, and the 3 dB peak
// at 102 Hz holds up the shoulder just above. A broad 15 dB cut at 533 Hz reaches well up the
// midrange, and the 2 dB peak at 1000 Hz works against its upper side. There is no low-pass: two
// shelves with nearly equal corners add up to -18 dB.
constexpr CabStage kCabSimDrovin1x10Stages[] = {
    {CabStageKind::Peak, 3.0f, 102.0f, 2.0f},        {CabStageKind::SvHp, 0.0f, 85.0f, 0.707f},
    {CabStageKind::SvHp, 0.0f, 85.0f, 0.707f},       {CabStageKind::Peak, -6.0f, 154.0f, 2.0f},
    {CabStageKind::Peak, -15.0f, 533.0f, 0.75f},     {CabStageKind::HighShelf, -9.0f, 5380.0f, 8.0f},
    {CabStageKind::HighShelf, -9.0f, 5180.0f, 4.0f}, {CabStageKind::Peak, 2.0f, 1000.0f, 2.0f},
};

// Close to the opening of kCabSimNeo8x10Stages in both frequency and depth, but it stops at the
// low-pass, so the treble has no shelf. The high-pass stands third and at 42.6 Hz rather than
// 37.7.
constexpr CabStage kCabSimDrovin1x12Stages[] = {
    {CabStageKind::Peak, 2.3f, 82.0f, 2.0f},    {CabStageKind::Peak, -3.0f, 261.0f, 1.0f},
    {CabStageKind::SvHp, 0.0f, 42.6f, 0.71f},   {CabStageKind::Peak, -4.5f, 566.0f, 0.8f},
    {CabStageKind::Peak, -2.3f, 1579.0f, 2.0f}, {CabStageKind::Peak, 1.5f, 3157.0f, 1.5f},
    {CabStageKind::Lp, 0.0f, 4573.0f, 0.71f},
};

constexpr CabStage kCabSimPLNOchrel2x10Stages[] = {
    {CabStageKind::Peak, 3.4f, 75.0f, 2.0f},   {CabStageKind::Peak, -4.5f, 241.0f, 1.0f},
    {CabStageKind::Peak, -6.8f, 522.0f, 0.8f}, {CabStageKind::Peak, -3.4f, 1455.0f, 2.0f},
    {CabStageKind::Peak, 2.3f, 2910.0f, 1.5f}, {CabStageKind::Lp, 0.0f, 4215.0f, 0.71f},
    {CabStageKind::SvHp, 0.0f, 47.0f, 0.71f},
};

// About 0.91 times the frequencies of kCabSimDrovinV3_2x10Stages: 5200 Hz becomes 4734. It has no
// high-pass. The twelfth row equals the first, and equal peaks in series add in dB, so the 68 Hz
// boost comes to 6.4 dB; editing only one of the two changes half of it.
constexpr CabStage kCabSimDrovinV3_1x10Stages[] = {
    {CabStageKind::Peak, 3.2f, 68.0f, 2.0f},          {CabStageKind::Peak, -4.3f, 218.0f, 1.0f},
    {CabStageKind::Peak, -6.4f, 473.0f, 0.8f},        {CabStageKind::Peak, -3.2f, 1320.0f, 2.0f},
    {CabStageKind::Peak, 2.1f, 2640.0f, 1.5f},        {CabStageKind::Lp, 0.0f, 3824.0f, 0.71f},
    {CabStageKind::HighShelf, -10.7f, 4734.0f, 2.0f}, {CabStageKind::Peak, -2.1f, 710.0f, 3.0f},
    {CabStageKind::Peak, 1.1f, 105.0f, 2.0f},         {CabStageKind::Peak, -3.2f, 1957.0f, 3.0f},
    {CabStageKind::HighShelf, -6.4f, 6555.0f, 2.0f},  {CabStageKind::Peak, 3.2f, 68.0f, 2.0f},
};

// A voicing of its stages and trim; a table longer than a cabinet's storage is refused here.
template <std::size_t kCount> constexpr CabinetVoicing voicing(const CabStage (&stages)[kCount], float trimDb) {
    // The count is deduced from the array's type, so a row added to a table reaches this check
    // without another edit. The longest tables here hold 22 stages, so a limit below 22 stops the
    // build.
    static_assert(kCount <= kCabinetVoicingMostStages, "a voicing holds at most kCabinetVoicingMostStages stages");
    // The length travels with the stages, as the tables run from 7 to 22 rows and carry no end
    // marker. Only the count is checked: gains, frequencies, Q and trim pass through as written.
    return {stages, kCount, trimDb};
}

} // namespace

// The trim is a level in dB apart from the stage gains: -5 dB is a factor of about 0.56.
const CabinetVoicing cabSim57Wrennet = voicing(kCabSim57WrennetStages, -5.0f);
const CabinetVoicing cabSim65Kelderan = voicing(kCabSim65KelderanStages, -7.0f);
const CabinetVoicing cabSim57Sablin = voicing(kCabSim57SablinStages, 0.0f);
const CabinetVoicing cabSim65Sablin = voicing(kCabSim65SablinStages, -3.0f);
const CabinetVoicing cabSim65Morvel = voicing(kCabSim65MorvelStages, -3.0f);
const CabinetVoicing cabSim1x12Quenby = voicing(kCabSim1x12QuenbyStages, -3.0f);
const CabinetVoicing cabSimAC30Blue = voicing(kCabSimAC30BlueStages, -12.0f);
const CabinetVoicing cabSim59Dorrick = voicing(kCabSim59DorrickStages, -8.0f);
const CabinetVoicing cabSimJCM800 = voicing(kCabSimJCM800Stages, -7.0f);
const CabinetVoicing cabSim4x12Rect = voicing(kCabSim4x12RectStages, -7.0f);
// A trim of 0 dB is a factor of 1, so the level is whatever the stages produce.
const CabinetVoicing cabSim4x12Rectifier = voicing(kCabSim4x12RectifierStages, 0.0f);
const CabinetVoicing cabSim4x12Rect2 = voicing(kCabSim4x12Rect2Stages, -7.0f);
const CabinetVoicing cabSim4x12KDZ = voicing(kCabSim4x12KDZStages, -7.0f);
const CabinetVoicing cabSim4x12KDZ2 = voicing(kCabSim4x12KDZ2Stages, -7.0f);
const CabinetVoicing cabSimUmbrin = voicing(kCabSimUmbrinStages, -12.0f);
const CabinetVoicing cabSim1x12EV = voicing(kCabSim1x12EVStages, 0.0f);
const CabinetVoicing cabSim1x12Grindel = voicing(kCabSim1x12GrindelStages, 0.0f);
const CabinetVoicing cabSim4x12Friedman = voicing(kCabSim4x12FriedmanStages, 0.0f);
const CabinetVoicing cabSim4x12Uber = voicing(kCabSim4x12UberStages, 0.0f);
const CabinetVoicing cabSim4x12Soldano = voicing(kCabSim4x12SoldanoStages, 0.0f);
const CabinetVoicing cabSimAmpegSVT8x10 = voicing(kCabSimAmpegSVT8x10Stages, 1.0f);
const CabinetVoicing cabSimPLNBrisa4x10 = voicing(kCabSimPLNBrisa4x10Stages, 0.0f);
const CabinetVoicing cabSimDrovinV3_2x10 = voicing(kCabSimDrovinV3_2x10Stages, 0.0f);
const CabinetVoicing cabSimNeo8x10 = voicing(kCabSimNeo8x10Stages, 0.0f);
const CabinetVoicing cabSimAmpeg66B15 = voicing(kCabSimAmpeg66B15Stages, -3.0f);
const CabinetVoicing cabSimDorrickTV1x15 = voicing(kCabSimDorrickTV1x15Stages, -2.5f);
const CabinetVoicing cabSimDrovin1x15 = voicing(kCabSimDrovin1x15Stages, 1.0f);
const CabinetVoicing cabSimDualPeregal2xD130 = voicing(kCabSimDualPeregal2xD130Stages, 0.0f);
// The largest reduction here: -19 dB is a factor of about 0.11.
const CabinetVoicing cabSimGa15Rvt = voicing(kCabSimGa15RvtStages, -19.0f);
const CabinetVoicing cabSim61SeprenSablin = voicing(kCabSim61SeprenSablinStages, -16.0f);
const CabinetVoicing cabSim57Tolliver = voicing(kCabSim57TolliverStages, -6.8f);
const CabinetVoicing cabSim2x12Quenby = voicing(kCabSim2x12QuenbyStages, -6.0f);
const CabinetVoicing cabSim4x12BFriedman = voicing(kCabSim4x12BFriedmanStages, 0.0f);
const CabinetVoicing cabSimJCM8002 = voicing(kCabSimJCM8002Stages, -7.0f);
const CabinetVoicing cabSimPellum = voicing(kCabSimPellumStages, 0.0f);
const CabinetVoicing cabSimJC120 = voicing(kCabSimJC120Stages, 0.0f);
const CabinetVoicing cabSimPellumZuv = voicing(kCabSimPellumZuvStages, 0.0f);
const CabinetVoicing cabSimJubilee = voicing(kCabSimJubileeStages, 0.0f);
const CabinetVoicing cabSim4x10Alcorn = voicing(kCabSim4x10AlcornStages, 0.0f);
const CabinetVoicing cabSim3x10Halvard = voicing(kCabSim3x10HalvardStages, 0.0f);
const CabinetVoicing cabSimBass1x18 = voicing(kCabSimBass1x18Stages, -2.0f);
const CabinetVoicing cabSimVelmarPro2x15 = voicing(kCabSimVelmarPro2x15Stages, -1.5f);
const CabinetVoicing cabSimVelmarPro4x10 = voicing(kCabSimVelmarPro4x10Stages, 2.0f);
const CabinetVoicing cabSimVelmarPro8x10 = voicing(kCabSimVelmarPro8x10Stages, -1.5f);
// The largest of the four positive trims, a factor of about 1.5.
const CabinetVoicing cabSimDrovin1x10 = voicing(kCabSimDrovin1x10Stages, 3.5f);
const CabinetVoicing cabSimDrovin1x12 = voicing(kCabSimDrovin1x12Stages, -2.0f);
const CabinetVoicing cabSimPLNOchrel2x10 = voicing(kCabSimPLNOchrel2x10Stages, 0.0f);
const CabinetVoicing cabSimDrovinV3_1x10 = voicing(kCabSimDrovinV3_1x10Stages, 0.0f);

} // namespace tables
