#include "reverb/acdLegacy/common/AcdVelmarBaseReverb.h"

#include "dsp4-utility/SourcePath.h"

AcdVelmarBaseReverb::AcdVelmarBaseReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate)
    : VelmarHallNetwork(config, blockSize, sampleRate, VLX_SOURCE_PATH, StartLevels::unityDry) {}
