#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/Bramlet/BramletSetters.h"

// Stand-in of the Bramlet algorithm until its DSP body is written: the generated setters and
// the mono buffer its units' block hook works in place on (amp/EffectBlockStandIns.h).
class Bramlet : public amp::InPlaceMonoStandIn<BramletSetters> {
public:
    using InPlaceMonoStandIn::InPlaceMonoStandIn;
};
