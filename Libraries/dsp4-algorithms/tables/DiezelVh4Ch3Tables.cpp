/*
 * Turns the Presence, Deep and Gain knob positions into filter settings and levels. Where two
 * knobs act together, a grid cell holds c0 + c1 * presence + c2 * deep + c3 * presence * deep,
 * taken at the raw knob positions and not at offsets within the cell, so neighbouring cells must
 * agree along their shared edge or the setting jumps there. Where one knob acts alone, a
 * five-point list serves. The header's extern declarations must precede these definitions, as they
 * give the constants external linkage.
 */
#include "tables/DiezelVh4Ch3Tables.h"

namespace tables {

// One line per Deep cell, the four Presence cells in order, each c0, c1, c2, c3.
// clang-format off
const DeepPresenceGrid kVh4Ch3MidBellFreq{
    {{300.0f, 0.0f, 0.0f, 0.0f}, {300.0f, 0.0f, 0.0f, 0.0f}, {260.0f, 80.0f, 0.0f, 0.0f}, {260.0f, 80.0f, 0.0f, 0.0f}},
    {{300.0f, 0.0f, 0.0f, 0.0f}, {300.0f, 0.0f, 0.0f, 0.0f}, {260.0f, 80.0f, 0.0f, 0.0f}, {260.0f, 80.0f, 0.0f, 0.0f}},
    {{320.0f, 0.0f, -40.0f, 0.0f}, {320.0f, 0.0f, -40.0f, 0.0f}, {280.0f, 80.0f, -40.0f, 0.0f}, {160.0f, 240.0f, 200.0f, -320.0f}},
    {{290.0f, 0.0f, 0.0f, 0.0f}, {290.0f, 0.0f, 0.0f, 0.0f}, {130.0f, 320.0f, 160.0f, -320.0f}, {460.0f, -120.0f, -200.0f, 160.0f}},
};
// At Deep 0 and Presence 0.25 the second cell gives 1.52 - 8.08 * 0.25 = -0.5 dB, which is the
// first cell's constant. The deepest cut, -6.6 dB, falls where both knobs are at 1.
const DeepPresenceGrid kVh4Ch3MidBellGainDb{
    {{-0.5f, 0.0f, 0.0f, 0.0f}, {1.52f, -8.08f, 0.0f, 0.0f}, {-1.12f, -2.8f, 0.0f, 0.0f}, {-1.84f, -1.84f, 0.0f, 0.0f}},
    {{-0.5f, 0.0f, 0.0f, 0.0f}, {1.52f, -8.08f, 0.0f, 0.0f}, {-1.12f, -2.8f, 0.0f, 0.0f}, {-1.84f, -1.84f, 0.0f, 0.0f}},
    {{-1.1f, 0.0f, 1.2f, 0.0f}, {-1.04f, -0.24f, 5.12f, -15.68f}, {-1.36f, 0.4f, 0.48f, -6.4f}, {-0.52f, -0.72f, -2.64f, -2.24f}},
    {{0.7f, 0.0f, -1.2f, 0.0f}, {1.9f, -4.8f, 1.2f, -9.6f}, {-0.7f, 0.4f, -0.4f, -6.4f}, {-2.2f, 2.4f, -0.4f, -6.4f}},
};
// A c0 of 0 or -0.3 is not a Q by itself: with both knobs at 1 the last cell gives -0.3 + 0.4 +
// 0.8 = 0.9.
const DeepPresenceGrid kVh4Ch3MidBellQ{
    {{0.5f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f, 0.0f}},
    {{0.5f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f, 0.0f}, {0.6f, -0.2f, -0.4f, 0.8f}, {0.3f, 0.2f, 0.8f, -0.8f}},
    {{0.5f, 0.0f, 0.0f, 0.0f}, {0.7f, -0.8f, -0.4f, 1.6f}, {0.0f, 0.6f, 0.8f, -0.8f}, {1.5f, -1.4f, -1.6f, 2.4f}},
    {{0.5f, 0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, -0.8f, 3.2f}, {0.0f, 0.0f, 0.8f, 0.0f}, {-0.3f, 0.4f, 0.8f, 0.0f}},
};
// The third Deep row reaches zero at Deep 0.75 and so meets the all-zero row without a step: in
// its first cell 0.8 * 0.75 cancels -0.6.
const DeepPresenceGrid kVh4Ch3LowBellGainDb{
    {{0.0f, -1.2f, 0.0f, 0.0f}, {0.8f, -4.4f, 0.0f, 0.0f}, {-1.1f, -0.6f, -0.4f, 0.8f}, {-1.4f, -0.2f, -10.0f, 13.6f}},
    {{0.0f, -2.2f, 0.0f, 4.0f}, {1.5f, -8.2f, -2.8f, 15.2f}, {-2.4f, -0.4f, 4.8f, 0.0f}, {-7.5f, 6.4f, 14.4f, -12.8f}},
    {{0.0f, -0.6f, 0.0f, 0.8f}, {0.3f, -1.8f, -0.4f, 2.4f}, {-0.0f, -1.2f, 0.0f, 1.6f}, {-0.9f, 0.0f, 1.2f, 0.0f}},
    {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
};
// clang-format on

constexpr Vh4Ch3Schedule kVh4Ch3PresenceShelfAGainDb{0.0f, 0.72f, 3.75f, 4.9f, 8.15f};
// Entries 0 and 1 are equal, so between those two points the shelf differs in gain alone.
constexpr Vh4Ch3Schedule kVh4Ch3PresenceShelfAFreq{64.0f, 64.0f, 165.0f, 250.0f, 800.0f};
constexpr Vh4Ch3Schedule kVh4Ch3PresenceShelfAQ{0.75f, 0.75f, 0.5f, 0.5f, 0.32f};
constexpr Vh4Ch3Schedule kVh4Ch3PresenceShelfBGainDb{0.0f, 0.78f, 2.52f, 4.6f, 3.92f};
constexpr Vh4Ch3Schedule kVh4Ch3PresenceShelfBFreq{9000.0f, 9000.0f, 2050.0f, 2400.0f, 2500.0f};
constexpr Vh4Ch3Schedule kVh4Ch3PresenceShelfBQ{0.2f, 0.2f, 0.52f, 0.42f, 0.42f};
constexpr Vh4Ch3Schedule kVh4Ch3LowBellFreq{45.0f, 45.0f, 65.0f, 62.0f, 66.0f};
constexpr Vh4Ch3Schedule kVh4Ch3LowBellQ{0.4f, 0.4f, 0.72f, 0.9f, 0.9f};
constexpr Vh4Ch3Schedule kVh4Ch3DeepBellGainDb{0.0f, 0.2f, 7.3f, 12.4f, 17.5f};
constexpr Vh4Ch3Schedule kVh4Ch3DeepBellFreq{92.0f, 92.0f, 100.0f, 105.0f, 108.0f};
// Q rises along with the bell's gain, so the strongest boost is also the narrowest.
constexpr Vh4Ch3Schedule kVh4Ch3DeepBellQ{0.3f, 0.3f, 1.02f, 1.28f, 1.8f};
constexpr Vh4Ch3Schedule kVh4Ch3DeepShelfAGainDb{0.0f, 0.8f, 3.2f, 4.0f, 5.0f};
constexpr Vh4Ch3Schedule kVh4Ch3DeepShelfAFreq{30.0f, 30.0f, 150.0f, 152.0f, 138.0f};
constexpr Vh4Ch3Schedule kVh4Ch3DeepShelfAQ{0.7f, 0.7f, 0.9f, 0.98f, 0.9f};
constexpr Vh4Ch3Schedule kVh4Ch3DeepShelfBGainDb{0.0f, -0.5f, -3.0f, -3.0f, -3.9f};
constexpr Vh4Ch3Schedule kVh4Ch3DeepShelfBFreq{1400.0f, 1400.0f, 680.0f, 530.0f, 420.0f};
constexpr Vh4Ch3Schedule kVh4Ch3DeepShelfBQ{0.7f, 0.7f, 0.62f, 0.62f, 0.68f};
constexpr Vh4Ch3Schedule kVh4Ch3DeepDriveLevelDb{1.0f, 0.97f, 0.93f, 0.87f, 0.85f};
// Linear factors, not dB: entry 0 is about -89 dB, close to silence, and entry 4 about +16 dB.
constexpr Vh4Ch3Schedule kVh4Ch3GainInputLevel{3.4873858e-5f, 0.35277682f, 0.98287892f, 4.441197f, 6.346f};
constexpr Vh4Ch3Schedule kVh4Ch3GainLowShelfGainDb{-5.8f, -6.0f, -7.2f, -4.4f, 0.0f};
constexpr Vh4Ch3Schedule kVh4Ch3GainLowShelfFreq{190.0f, 190.0f, 180.0f, 180.0f, 180.0f};
constexpr Vh4Ch3Schedule kVh4Ch3GainLowShelfQ{2.6f, 2.6f, 2.6f, 2.6f, 2.5f};
// Not monotonic: the cut is smallest at half Gain, then deepens by 12.8 dB over the next quarter.
constexpr Vh4Ch3Schedule kVh4Ch3GainHighShelfGainDb{-2.0f, -1.3f, -0.3f, -13.1f, -16.0f};
constexpr Vh4Ch3Schedule kVh4Ch3GainHighShelfFreq{15000.0f, 15000.0f, 11000.0f, 11000.0f, 9000.0f};
constexpr Vh4Ch3Schedule kVh4Ch3GainHighShelfQ{1.0f, 1.0f, 1.5f, 1.0f, 2.3f};

} // namespace tables
