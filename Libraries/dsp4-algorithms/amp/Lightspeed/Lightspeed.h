#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/Lightspeed/LightspeedSetters.h"

// Stand-in of the Lightspeed algorithm until its DSP body is written: the generated setters and
// the mono buffer its units' block hook works in place on (amp/EffectBlockStandIns.h).
class Lightspeed : public amp::InPlaceMonoStandIn<LightspeedSetters> {
public:
    using InPlaceMonoStandIn::InPlaceMonoStandIn;
};
