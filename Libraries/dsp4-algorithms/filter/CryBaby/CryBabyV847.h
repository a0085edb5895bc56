#pragma once

#include "filter/CryBaby/CryBaby.h"

// The wah core with its second fixed voicing: 412.126 Hz at the heel to 1595.99 Hz at the toe.
class CryBabyV847 : public CryBaby {
public:
    CryBabyV847(int blockSize, float sampleRate) : CryBaby(blockSize, sampleRate, 1) {}
};
