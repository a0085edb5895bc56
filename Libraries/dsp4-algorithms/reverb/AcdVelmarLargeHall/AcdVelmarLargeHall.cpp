#include "reverb/AcdVelmarLargeHall/AcdVelmarLargeHall.h"

AcdVelmarLargeHall::AcdVelmarLargeHall(int blockSize, float sampleRate)
    : VelmarHallNetwork(tables::kAcdVelmarLargeHallConfig, blockSize, sampleRate,
                        "Libraries/dsp4-algorithms/reverb/acdLegacy/common/AcdVelmarBaseReverb") {}
