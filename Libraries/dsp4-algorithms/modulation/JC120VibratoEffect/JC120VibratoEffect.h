#pragma once

#include "modulation/common/JC120ModulationEffect.h"

// The JC120 vibrato on its own: the circuit in vibrato mode, its sine sweep set by the rate
// (0.62695..8.26 Hz) and the depth (0..1), with the split or mixed stereo output
// (JC120ModulationEffect).
class JC120VibratoEffect : public JC120ModulationEffect {
public:
    JC120VibratoEffect(int blockSize, float sampleRate) : JC120ModulationEffect(blockSize, sampleRate, true) {}

    void setRate(float hz, bool immediate) { core.setRate(hz, immediate); }
    void setDepth(float value, bool immediate) { core.setDepth(value, immediate); }
};
