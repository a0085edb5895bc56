#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/NoiseGate/NoiseGatePalomarSetters.h"

// The effect gate's algorithm is named as the amp bases' built-in gate (the finished
// ::NoiseGatePalomar of dynamicRange/NoiseGate/NoiseGate.h, a different class built from the
// sample rate alone), so its stand-in lives in the namespace `effect`; both keep their names.
namespace effect {

// Stand-in of the effect gate's algorithm until its DSP body is written: the generated preset,
// threshold and depth setters, the key and input work buffers of blockSize samples the unit's
// block hook fills, and the keyed process (amp/EffectBlockStandIns.h). Called on the thread that
// owns the unit that owns it.
class NoiseGatePalomar : public amp::KeyedGateStandIn<NoiseGatePalomarSetters> {
public:
    using KeyedGateStandIn::KeyedGateStandIn;
};

} // namespace effect
