#pragma once

#include "dsp4-math/LfoTriangle.h"
#include "modulation/Flanger/FlangerBase.h"

// The stereo flanger swept by two triangle oscillators (FlangerBase tells the model).
class FlangerTriangle final : public FlangerBase {
public:
    FlangerTriangle(int blockSize, float sampleRate);

private:
    LfoTriangle left;
    LfoTriangle right;
};
