#pragma once

#include "reverb/acdLegacy/common/AcdSpringBaseNew.h"

// The newer 1965 spring model on the two-tank spring base (AcdSpringBaseNew tells the model, its
// limits and its threading) with the two-tank record; every control a 0..1 knob.
class AcdSpring65New : public AcdSpringBaseNew {
public:
    AcdSpring65New(int blockSize, float sampleRate);
};
