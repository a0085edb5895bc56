/*
 * Holds the Jubilee channels' control rows and sag settings as constants, and expands a tone-stack
 * shape of eight corners and a centre into the full node grid at compile time.
 */
#include "tables/JubileeTables.h"

#include "tables/ToneStackGrid.h"

namespace tables {

// clang-format off
constexpr float kJubileeGainTable[5][5] = {
    {0.0009439163f, 4.763444e-18f, 0.02542164f, 720.0f, 3080.0f},
    {0.115f, 0.115f, 0.78f, 10.0f, 1100.0f},
    {0.2847495f, 0.8514598f, 0.9001343f, 660.0f, 1060.0f},
    {0.5527366f, 0.9236993f, 0.9459571f, 616.0f, 976.0f},
    {0.9559808f, 0.9559808f, 0.9559808f, 204.0f, 2008.0f},
};
// The low gain hardly moves, staying between 0.373 and 0.378, while the high gain climbs from
// 0.439 to 1.065.
constexpr float kJubileePresenceTable[5][5] = {
    {0.3732215f, 0.4457536f, 0.4386773f, 76.0f, 1264.0f},
    {0.3772023f, 0.4610978f, 0.4519787f, 100.0f, 1284.0f},
    {0.3766482f, 0.4902794f, 0.4767977f, 132.0f, 1504.0f},
    {0.3776218f, 0.5653107f, 0.5391215f, 240.0f, 1792.0f},
    {0.3768042f, 0.340803f, 1.064828f, 1020.0f, 888.0f},
};
// clang-format on

constexpr JubileeSagRow kJubileeSagRows[3] = {
    {0.068f, 0.142f, 44.0f, 2.0f},
    {0.068f, 0.142f, 40.0f, 2.0f},
    {0.068f, 0.142f, 30.0f, 2.0f},
};

// [bass][treble][mid] at knob 0 or 1.
constexpr ToneStackGridShape kJubileeToneShape{
    {{{{0.0164921f, 0.113527f, 0.0f, 112.0f, 1368.0f}, {0.02f, 0.4f, 0.0f, 100.0f, 1300.0f}},
      {{0.034919f, 0.0f, 0.28741f, 2208.0f, 3440.0f}, {0.03f, 0.3f, 0.3f, 1500.0f, 3000.0f}}},
     {{{0.657908f, 0.0f, 0.0f, 120.0f, 1608.0f}, {0.6f, 0.45f, 0.0f, 100.0f, 1400.0f}},
      {{0.62f, 0.0f, 0.3f, 900.0f, 2600.0f}, {0.532498f, 0.205927f, 0.264169f, 76.0f, 1056.0f}}}},
    {0.221955f, 0.139051f, 0.132471f, 68.0f, 1360.0f}};

// Five floats for each of 125 nodes. The centre node 222 starts at (50 + 10 + 2) x 5 = 310, and
// the corner 400 at 100 x 5 = 500. Edit the shape, not single nodes, as the blend spreads a
// corner's change.
constexpr std::array<float, 625> kJubileeToneStack = toneStackGrid(kJubileeToneShape);

} // namespace tables
