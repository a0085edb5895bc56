#include "tables/RatTables.h"

namespace tables {

constexpr std::array<float, 7> kRatDriveGainTaper{1.0f, 4.01415f, 10.8f, 18.855f, 38.46211f, 95.06635f, 220.4855f};
constexpr std::array<float, 7> kRatPeakGainDbTaper{1.0f, 15.803f, 19.241f, 19.743f, 17.74f, 8.78f, 7.5f};
constexpr std::array<float, 7> kRatPeakFreqTaper{10465.0f, 5229.17f, 2383.0f, 1786.86f, 1288.746f, 762.821f, 552.885f};
constexpr std::array<float, 7> kRatPeakQTaper{0.64f, 0.232f, 0.504f, 0.8784f, 0.947f, 1.271f, 1.6f};
constexpr std::array<float, 7> kRatFilterCutoffTaper{20000.0f, 8500.0f, 5000.0f, 3526.0f, 1800.0f, 1000.0f, 425.0f};
constexpr std::array<float, 7> kRatVolumeTaper{0.0f, 0.0114f, 0.0477f, 0.08f, 0.2895f, 0.495f, 0.95f};

} // namespace tables
