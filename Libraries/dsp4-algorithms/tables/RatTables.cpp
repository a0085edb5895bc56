/*
 * Knob curves for one distortion pedal, seven evenly spaced points each.
 */
#include "tables/RatTables.h"

namespace tables {

const std::vector<float> kRatDriveGainTaper{1.0f, 4.01415f, 10.8f, 18.855f, 38.46211f, 95.06635f, 220.4855f};
const std::vector<float> kRatPeakGainDbTaper{1.0f, 15.803f, 19.241f, 19.743f, 17.74f, 8.78f, 7.5f};
const std::vector<float> kRatPeakFreqTaper{10465.0f, 5229.17f, 2383.0f, 1786.86f, 1288.746f, 762.821f, 552.885f};
const std::vector<float> kRatPeakQTaper{0.64f, 0.232f, 0.504f, 0.8784f, 0.947f, 1.271f, 1.6f};
const std::vector<float> kRatFilterCutoffTaper{20000.0f, 8500.0f, 5000.0f, 3526.0f, 1800.0f, 1000.0f, 425.0f};
const std::vector<float> kRatVolumeTaper{0.0f, 0.0114f, 0.0477f, 0.08f, 0.2895f, 0.495f, 0.95f};

} // namespace tables
