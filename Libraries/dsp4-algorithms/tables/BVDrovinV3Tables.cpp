#include "tables/BVDrovinV3Tables.h"

namespace tables {

constexpr std::array<float, 5> kBVDrovinV3BassTaper{0.02f, 0.3f, 0.5f, 0.68f, 0.96f};
constexpr std::array<float, 5> kBVDrovinV3MidLoTaper{0.03f, 0.3f, 0.5f, 0.68f, 0.95f};
constexpr std::array<float, 5> kBVDrovinV3MidHiTaper{0.08f, 0.3f, 0.5f, 0.68f, 0.9f};
constexpr std::array<float, 5> kBVDrovinV3TrebTaper{0.0f, 0.3f, 0.5f, 0.68f, 1.0f};
const std::vector<float> kBVDrovinV3BassShelfTaper{-0.8f, 0.0f, 0.9f};
const std::vector<float> kBVDrovinV3BassSubTaper{-2.5f, 0.0f, 2.5f};
const std::vector<float> kBVDrovinV3BassLowTaper{2.1f, 0.0f, -2.3f};
const std::vector<float> kBVDrovinV3MidHiShelfTaper{-1.0f, 0.0f, 0.7f};
const std::vector<float> kBVDrovinV3MidHiPeakTaper{-0.38f, 0.0f, 0.45f};
const std::vector<float> kBVDrovinV3MidLoShelfTaper{-0.85f, 0.0f, 0.5f};
const std::vector<float> kBVDrovinV3MidLoPeakTaper{-1.4f, 0.0f, 1.3f};
const std::vector<float> kBVDrovinV3TrebPeakTaper{-0.8f, 0.0f, 0.8f};

} // namespace tables
