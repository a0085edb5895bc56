/*
 * Hands the large hall's record, block size and sample rate to AcdVelmarBaseReverb.
 */
#include "reverb/AcdVelmarLargeHall/AcdVelmarLargeHall.h"

#include "tables/VelmarReverbConfigs.h"

AcdVelmarLargeHall::AcdVelmarLargeHall(int blockSize, float sampleRate)
    : AcdVelmarBaseReverb(tables::kAcdVelmarLargeHallConfig, blockSize, sampleRate) {}
