#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/PolyPitchShifter/PolyPitchShifterSetters.h"

// Stand-in of the PolyPitchShifter algorithm until its DSP body is written: the generated setters and
// the per-sample process its units' block hook calls (amp/EffectBlockStandIns.h).
class PolyPitchShifter : public amp::PerSampleStandIn<PolyPitchShifterSetters> {
public:
    using PerSampleStandIn::PerSampleStandIn;
};
