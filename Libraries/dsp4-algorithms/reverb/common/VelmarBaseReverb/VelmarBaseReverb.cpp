#include "reverb/common/VelmarBaseReverb/VelmarBaseReverb.h"

#include "dsp4-utility/SourcePath.h"

namespace {
// The lines of this file's reports: Dwell, Diffuse, a dry level below and above its range.
constexpr VelmarHallNetwork::ReportLines kReportLines{220, 238, 128, 132};
} // namespace

namespace rvb {

VelmarBaseReverb::VelmarBaseReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate)
    : VelmarHallNetwork(config, blockSize, sampleRate, VLX_SOURCE_PATH, kReportLines, StartLevels::recordGains) {}

void VelmarBaseReverb::setWetLevelDb(float db, int flag) {
    VelmarHallNetwork::setWetLevelDb(db, flag);
}

void VelmarBaseReverb::reset() {
    VelmarHallNetwork::reset();
}

} // namespace rvb
