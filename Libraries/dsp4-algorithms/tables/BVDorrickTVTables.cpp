/*
 * Supplies the values of two wiper tapers and five mid EQ lists, each sampled at five evenly
 * spaced knob positions.
 */
#include "tables/BVDorrickTVTables.h"

namespace tables {

// The last entry exceeds the model's 0.9 limit, so the wiper stops moving near knob 0.94.
const std::vector<float> kBVDorrickTVGainTaper{0.0004f, 0.056f, 0.29f, 0.56f, 1.0f};
const std::vector<float> kBVDorrickTVTrebleTaper{0.015f, 0.056f, 0.25f, 0.49f, 0.95f};
const std::vector<float> kBVDorrickTVMidFreqTaper{750.0f, 950.0f, 1100.0f, 1150.0f, 1340.0f};
const std::vector<float> kBVDorrickTVMidGainTaper{-3.0f, -1.37f, -0.94f, -0.7f, -0.22f};
const std::vector<float> kBVDorrickTVMidQTaper{0.8f, 0.55f, 0.5f, 0.45f, 0.8f};
const std::vector<float> kBVDorrickTVLowMidFreqTaper{420.0f, 300.0f, 300.0f, 300.0f, 290.0f};
const std::vector<float> kBVDorrickTVLowMidGainTaper{1.15f, 0.33f, 0.1f, 0.1f, 0.23f};

} // namespace tables
