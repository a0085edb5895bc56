#include "reverb/acdLegacy/common/AcdVelmarBaseReverb.h"

#include "dsp4-utility/SourcePath.h"

namespace {
// The lines of this file's reports: Dwell, Diffuse, a dry level below and above its range.
constexpr VelmarHallNetwork::ReportLines kReportLines{207, 225, 121, 125};
} // namespace

AcdVelmarBaseReverb::AcdVelmarBaseReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate)
    : VelmarHallNetwork(config, blockSize, sampleRate, VLX_SOURCE_PATH, kReportLines, StartLevels::unityDry) {}
