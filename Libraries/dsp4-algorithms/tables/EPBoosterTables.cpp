#include "tables/EPBoosterTables.h"

namespace tables {

constexpr std::array<float, 5> kEPBoosterBellQ{0.53f, 0.53f, 0.6f, 0.6f, 0.55f};
constexpr std::array<float, 3> kEPBoosterOutputGainDb{-1.6f, -1.75f, -1.75f};
constexpr std::array<float, 5> kEPBoosterShelfFreq{3.2f, 3.2f, 5.85f, 6.8f, 7.88f};
constexpr std::array<float, 5> kEPBoosterShelfGainDb{4.645f, 7.16f, 14.0f, 15.8f, 17.643f};
constexpr std::array<float, 3> kEPBoosterLowShelfFreq{10.0f, 20.0f, 25.0f};
constexpr std::array<float, 3> kEPBoosterLowShelfGainDb{-2.5f, -5.5f, -8.0f};

} // namespace tables
