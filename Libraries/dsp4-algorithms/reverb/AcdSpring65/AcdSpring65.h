#pragma once

#include "reverb/acdLegacy/common/AcdSpringBase.h"

// The 1965 amp's spring reverb on the legacy spring base (AcdSpringBase, over the shared spring
// network, tells the model, its limits and its threading) with the spring record; every control a
// 0..1 knob.
class AcdSpring65 : public AcdSpringBase {
public:
    AcdSpring65(int blockSize, float sampleRate);
};
