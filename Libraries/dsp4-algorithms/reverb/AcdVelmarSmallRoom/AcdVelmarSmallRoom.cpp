/*
 * Hands the small room's record, block size and sample rate to AcdVelmarBaseReverb.
 */
#include "reverb/AcdVelmarSmallRoom/AcdVelmarSmallRoom.h"

#include "tables/VelmarReverbConfigs.h"

AcdVelmarSmallRoom::AcdVelmarSmallRoom(int blockSize, float sampleRate)
    : AcdVelmarBaseReverb(tables::kAcdVelmarSmallRoomConfig, blockSize, sampleRate) {}
