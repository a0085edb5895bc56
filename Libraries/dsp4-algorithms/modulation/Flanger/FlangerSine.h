#pragma once

#include "dsp4-math/LfoSine.h"
#include "modulation/Flanger/FlangerBase.h"

// The stereo flanger swept by two sine oscillators (FlangerBase tells the model).
class FlangerSine final : public FlangerBase {
public:
    FlangerSine(int blockSize, float sampleRate);

private:
    LfoSine left;
    LfoSine right;
};
