#include "reverb/acdLegacy/common/AcdVelmarBaseReverb.h"

AcdVelmarBaseReverb::AcdVelmarBaseReverb(const tables::VelmarReverbConfig& config, int blockSize, float sampleRate)
    : VelmarHallNetwork(config, blockSize, sampleRate, __FILE__, StartLevels::unityDry) {}
