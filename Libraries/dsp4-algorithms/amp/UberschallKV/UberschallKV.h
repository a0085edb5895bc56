#pragma once

#include "amp/Ubershall/Uberschall.h"

// The Uberschall without its output EQ, scaled by 4/33 (0.121212125, its nearest float) instead of 0.08446215.
class UberschallKV : public UberschallAmp<UberschallKVPowerSupply> {
public:
    UberschallKV(int blockSize, float sampleRate, float fullScale)
        : UberschallAmp(blockSize, sampleRate, fullScale, {"RUVO_UberschallKV", false, 0.121212125f}) {}
};
