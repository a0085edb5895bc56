#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/ChorusCE2/ChorusCE2BSetters.h"

// Stand-in of the ChorusCE2B algorithm until its DSP body is written: the generated setters and
// the mono buffer its units' block hook works in place on (amp/EffectBlockStandIns.h).
class ChorusCE2B : public amp::InPlaceMonoStandIn<ChorusCE2BSetters> {
public:
    using InPlaceMonoStandIn::InPlaceMonoStandIn;
};
