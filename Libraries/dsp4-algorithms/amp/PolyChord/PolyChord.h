#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/PolyChord/PolyChordSetters.h"

// Stand-in of the PolyChord algorithm until its DSP body is written: the generated setters and
// the per-sample process its units' block hook calls (amp/EffectBlockStandIns.h).
class PolyChord : public amp::PerSampleStandIn<PolyChordSetters> {
public:
    using PerSampleStandIn::PerSampleStandIn;
};
