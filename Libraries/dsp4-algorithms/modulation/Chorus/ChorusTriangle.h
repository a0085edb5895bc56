#pragma once

#include "common/ChorusBase.h"
#include "dsp4-math/LfoTriangle.h"

// The stereo chorus swept by two triangle oscillators (ChorusBase tells the model).
class ChorusTriangle final : public ChorusBase {
public:
    ChorusTriangle(int blockSize, float sampleRate);

private:
    LfoTriangle left;
    LfoTriangle right;
};
