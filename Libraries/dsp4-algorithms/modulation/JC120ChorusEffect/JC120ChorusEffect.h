#pragma once

#include "modulation/common/JC120ModulationEffect.h"

// The JC120 chorus on its own: the circuit in chorus mode (a fixed triangle sweep, no rate or
// depth), with the split or mixed stereo output (JC120ModulationEffect).
class JC120ChorusEffect : public JC120ModulationEffect {
public:
    JC120ChorusEffect(int blockSize, float sampleRate) : JC120ModulationEffect(blockSize, sampleRate, false) {}
};
