#pragma once

#include "filter/CryBaby/CryBaby.h"

// The wah core with its first fixed voicing: 520.685 Hz at the heel to 2348.44 Hz at the toe.
class CryBabyGCB95 : public CryBaby {
public:
    CryBabyGCB95(int blockSize, float sampleRate) : CryBaby(blockSize, sampleRate, 0) {}
};
