#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/POG/POGSetters.h"

// Stand-in of the POG algorithm until its DSP body is written: the generated setters and
// the per-sample process its units' block hook calls (amp/EffectBlockStandIns.h).
class POG : public amp::PerSampleStandIn<POGSetters> {
public:
    using PerSampleStandIn::PerSampleStandIn;
};
