#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/MicroTronIV/MicroTronIVSetters.h"

// Stand-in of the MicroTronIV algorithm until its DSP body is written: the generated setters and
// the per-sample process its units' block hook calls (amp/EffectBlockStandIns.h).
class MicroTronIV : public amp::PerSampleStandIn<MicroTronIVSetters> {
public:
    using PerSampleStandIn::PerSampleStandIn;
};
