#pragma once

#include "common/ChorusBase.h"
#include "dsp4-math/LfoSine.h"

// The stereo chorus swept by two sine oscillators (ChorusBase tells the model).
class ChorusSine final : public ChorusBase {
public:
    ChorusSine(int blockSize, float sampleRate);

private:
    LfoSine left;
    LfoSine right;
};
