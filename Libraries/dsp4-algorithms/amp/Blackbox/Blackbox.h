#pragma once

#include "amp/EffectBlockStandIns.h"
#include "amp/Blackbox/BlackboxSetters.h"

// Stand-in of the Blackbox algorithm until its DSP body is written: the generated setters and
// the mono buffer its units' block hook works in place on (amp/EffectBlockStandIns.h).
class Blackbox : public amp::InPlaceMonoStandIn<BlackboxSetters> {
public:
    using InPlaceMonoStandIn::InPlaceMonoStandIn;
};
