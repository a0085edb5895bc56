#include "reverb/AcdVelmarSmallRoom/AcdVelmarSmallRoom.h"

AcdVelmarSmallRoom::AcdVelmarSmallRoom(int blockSize, float sampleRate)
    : VelmarHallNetwork(tables::kAcdVelmarSmallRoomConfig, blockSize, sampleRate,
                        "Libraries/dsp4-algorithms/reverb/acdLegacy/common/AcdVelmarBaseReverb") {}
