#include "tables/KelderanReverb68Tables.h"

namespace tables {

constexpr std::array<float, 10> kKelderanReverb68TrebShelfGainDbTaper{-1.75f, -1.6f, -1.2f, -1.7f, -0.7f,
                                                                      0.0f,   0.0f,  0.0f,  0.0f,  0.0f};
constexpr std::array<float, 10> kKelderanReverb68TrebShelfFreqTaper{2300.0f, 2800.0f, 3800.0f, 3800.0f, 3800.0f,
                                                                    3800.0f, 3800.0f, 3800.0f, 3800.0f, 3800.0f};
constexpr std::array<float, 10> kKelderanReverb68TrebShelfQTaper{3.0f, 3.0f, 3.5f, 3.5f, 3.5f,
                                                                 3.5f, 3.5f, 3.5f, 3.5f, 3.5f};

} // namespace tables
