#pragma once

#include "amp/AcousticSim/AcousticSim.h"

// The acoustic simulator of the KV unit: AcousticSim with an output gain about 2.9 dB higher.
class AcousticSimKV : public AcousticSim {
public:
    AcousticSimKV(int blockSize, float sampleRate, float fullScale)
        : AcousticSim(blockSize, sampleRate, fullScale, 2.4118316f) {}
};
