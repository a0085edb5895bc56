#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/NoiseGate/NoiseGateSetters.h"

// Stand-in of the NoiseGate algorithm until its DSP body is written: the generated setters (the
// threshold and depth the finished algorithm hands to its gate core) and a stand-in of that core
// with its key and input work buffers, which the unit's block hook fills and runs
// (amp/EffectBlockStandIns.h). Called on the thread that owns the unit that owns it.
class NoiseGate : public NoiseGateSetters {
public:
    NoiseGate(int blockSize, float sampleRate) : NoiseGateSetters(blockSize, sampleRate), core(blockSize) {}

    amp::GateCoreStandIn& getCore() { return core; }

private:
    amp::GateCoreStandIn core;
};
