#include "tables/BVDorrickTVTables.h"

namespace tables {

constexpr std::array<float, 5> kBVDorrickTVGainTaper{0.0004f, 0.056f, 0.29f, 0.56f, 1.0f};
constexpr std::array<float, 5> kBVDorrickTVTrebleTaper{0.015f, 0.056f, 0.25f, 0.49f, 0.95f};
constexpr std::array<float, 5> kBVDorrickTVMidFreqTaper{750.0f, 950.0f, 1100.0f, 1150.0f, 1340.0f};
constexpr std::array<float, 5> kBVDorrickTVMidGainTaper{-3.0f, -1.37f, -0.94f, -0.7f, -0.22f};
constexpr std::array<float, 5> kBVDorrickTVMidQTaper{0.8f, 0.55f, 0.5f, 0.45f, 0.8f};
constexpr std::array<float, 5> kBVDorrickTVLowMidFreqTaper{420.0f, 300.0f, 300.0f, 300.0f, 290.0f};
constexpr std::array<float, 5> kBVDorrickTVLowMidGainTaper{1.15f, 0.33f, 0.1f, 0.1f, 0.23f};

} // namespace tables
