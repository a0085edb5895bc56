/*
 * Gives the booster's filter settings by Gain: while the boost shelf climbs from 4.645 to 17.643
 * dB, the output low shelf cuts deeper, down to -8 dB.
 */
#include "tables/EPBoosterTables.h"

namespace tables {

const std::vector<float> kEPBoosterBellQ{0.53f, 0.53f, 0.6f, 0.6f, 0.55f};
const std::vector<float> kEPBoosterOutputGainDb{-1.6f, -1.75f, -1.75f};
const std::vector<float> kEPBoosterShelfFreq{3.2f, 3.2f, 5.85f, 6.8f, 7.88f};
const std::vector<float> kEPBoosterShelfGainDb{4.645f, 7.16f, 14.0f, 15.8f, 17.643f};
const std::vector<float> kEPBoosterLowShelfFreq{10.0f, 20.0f, 25.0f};
const std::vector<float> kEPBoosterLowShelfGainDb{-2.5f, -5.5f, -8.0f};

} // namespace tables
