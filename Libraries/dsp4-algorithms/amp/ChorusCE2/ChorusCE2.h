#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/ChorusCE2/ChorusCE2Setters.h"

// Stand-in of the ChorusCE2 algorithm until its DSP body is written: the generated setters and
// the mono buffer its units' block hook works in place on (amp/EffectBlockStandIns.h).
class ChorusCE2 : public amp::InPlaceMonoStandIn<ChorusCE2Setters> {
public:
    using InPlaceMonoStandIn::InPlaceMonoStandIn;
};
