#include "tables/JRockettDudeTables.h"

namespace tables {

constexpr std::array<float, 5> kJRockettDudeDeepGainDb{23.4f, 25.1f, 22.5f, 24.2f, 24.0f};
constexpr std::array<float, 5> kJRockettDudeDeepHpfFreq{1.0f, 12.0f, 62.0f, 105.0f, 280.0f};
constexpr std::array<float, 5> kJRockettDudeDeepShelfFreq{670.0f, 820.0f, 1170.0f, 2280.0f, 2280.0f};
constexpr std::array<float, 5> kJRockettDudeDeepShelfGainDb{-19.1f, -21.5f, -9.9f, -8.2f, 0.0f};
constexpr std::array<float, 5> kJRockettDudeDeepShelfQ{2.0f, 1.4f, 1.7f, 1.8f, 1.8f};

} // namespace tables
