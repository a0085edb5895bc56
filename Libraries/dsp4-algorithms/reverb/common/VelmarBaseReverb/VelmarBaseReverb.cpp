#include "reverb/common/VelmarBaseReverb/VelmarBaseReverb.h"

#include "dsp4-utility/SourcePath.h"

namespace rvb {

VelmarBaseReverb::VelmarBaseReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate)
    : VelmarHallNetwork(config, blockSize, sampleRate, VLX_SOURCE_PATH, StartLevels::recordGains) {}

void VelmarBaseReverb::setWetLevelDb(float db, bool immediate) {
    VelmarHallNetwork::setWetLevelDb(db, immediate);
}

void VelmarBaseReverb::reset() {
    VelmarHallNetwork::reset();
}

} // namespace rvb
