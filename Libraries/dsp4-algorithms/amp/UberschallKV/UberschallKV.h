#pragma once

#include "amp/Ubershall/Uberschall.h"

// The Uberschall without its output EQ, scaled by 0.12121212 instead of 0.08446215.
class UberschallKV : public UberschallAmp {
public:
    UberschallKV(int blockSize, float sampleRate, float fullScale)
        : UberschallAmp(blockSize, sampleRate, fullScale,
                        {"RUVO_UberschallKV", false, 0.12121212f, tables::kUberschallKVPowerSupplyGain}) {}
};
